/*
 * Prints one event's expense categories as a table of amounts with a totals line. At start the
 * rows are read, withAllocations adds the distributed share to each, shareColumns fits the columns
 * to the figures, and the finished rows go to the data control. As lines are formatted,
 * formatDetail rounds the amounts and adds them to m_shown, from which printTotals fills the
 * footer. The totals therefore depend on every line having been formatted first.
 */
#include "reports_lib/rptmasterbudget.h"

#include "platform/connection.h"
#include "reports_lib/columnshare.h"
#include "reports_lib/definitions.h"
#include "reports_lib/financecommon.h"
#include "reports_lib/reportcontrols.h"

#include <QLocale>

using Engine::Field;

// The six amount columns share the width by what their lines and totals show, taking it from the
// category names, which wrap.
void RptMasterBudget::shareColumns(const Recordset &rows)
{
    using ColumnShare::BandKind;
    const QList<qint64> actual = ColumnShare::amountsOf(rows, QStringLiteral("Actual"));
    const QList<qint64> payments = ColumnShare::amountsOf(rows, QStringLiteral("PaymentsMade"));
    const QList<qint64> budget = ColumnShare::amountsOf(rows, QStringLiteral("Budget"));
    // Balance and over/under are not columns of the query, so they are worked out here to measure
    // their width. The lists come from the same rows and share one index: 500 actual, 200 paid and
    // 450 budgeted give a balance of 300 and an overrun of 50.
    QList<qint64> balance;
    QList<qint64> overUnder;
    for (qsizetype row = 0; row < actual.size(); ++row) {
        balance << actual.at(row) - payments.at(row);
        overUnder << actual.at(row) - budget.at(row);
    }
    const std::pair<const char *, QList<qint64>> columns[] = {{"Fundara", ColumnShare::amountsOf(rows, QStringLiteral("Allocated"))},
                                                              {"Budget", budget},
                                                              {"Actual", actual},
                                                              {"Payments", payments},
                                                              {"Balance", balance},
                                                              {"OverUnder", overUnder}};
    QList<ColumnShare::Demand> demands;
    // The name is the middle of a control name: "Budget" leads to cncBudget in the detail and
    // cncBudgetTtl in the footer. Renaming a control in the constructor means changing the list
    // above too.
    for (const auto &[name, lines] : columns) {
        demands.append({control<Field>(QStringLiteral("cnc%1").arg(QLatin1String(name))), ColumnShare::amountTexts(lines)});
        demands.append({control<Field>(QStringLiteral("cnc%1Ttl").arg(QLatin1String(name))), ColumnShare::totalTexts(lines)});
    }
    const QList<ColumnShare::Band> bands{{90, BandKind::Words, 1080},   {2160, BandKind::Figures}, {3600, BandKind::Figures},
                                         {5040, BandKind::Figures},     {6480, BandKind::Figures}, {7920, BandKind::Figures},
                                         {9270, BandKind::Figures}};
    constexpr double right = 10710;
    double reach = right;
    // figures too wide for a portrait page even at the smallest size turn the page
    if (ColumnShare::shortfall(bands, right, reach, demands) > 0) {
        turnToLandscape();
        // reach is a right edge rather than a width, hence the added 90, the left edge of the
        // first column.
        reach = ContractReport::landscapeWidth + 90;
    }
    // The first group has to be the one the constructor adds, whose footer holds the total fields;
    // a group added ahead of it would put the wrong footer here.
    const Engine::Report::Group &summary = groups().front();
    ColumnShare::share({&pageHeader(), &detail(), summary.footer}, bands, right, reach, demands);
}

const QString &RptMasterBudget::categoriesQuery()
{
    static const QString sql = QStringLiteral(
        "SELECT spCategories.Category, spCategories.ABudget, spCategories.Budget, spCategories.Actual, "
        "spCategories.PaymentsMade FROM spCategories WHERE spCategories.EventID = ? ORDER BY spCategories.Category COLLATE USERLOCALE");
    return sql;
}

// Rounds before subtracting, so the result agrees with the figures printed beside it. With two
// decimals, 10.006 actual and 4.994 paid print as 10.01 and 4.99 and give 5.02, where the raw
// difference of 5.012 would print as 5.01. A positive over/under means more was spent than
// budgeted.
RptMasterBudget::Differences RptMasterBudget::differences(Money actual, Money payments, Money budget)
{
    const Money shownActual = actual.roundedToMinorUnit();
    return {shownActual - payments.roundedToMinorUnit(), shownActual - budget.roundedToMinorUnit()};
}

RptMasterBudget::RptMasterBudget() : ContractReport(QStringLiteral("rptMasterBudget"), ReportDefinitions::properties(QStringLiteral("rptMasterBudget")), false)
{
    using namespace FinanceReports;
    using namespace ReportControls;
    addTitles(pageHeader());
    pageHeader().height = 1440;
    addHeadingRow(pageHeader(), 1080,
                  {{"lblPageHeader", "Expense Category", 90, 2070}, {"lblFundara", "Fundara", 2160, 1440, 1},
                   {"lblBudget", "Budget", 3600, 1440, 1},          {"Label1", "Actual", 5040, 1440, 1},
                   {"lblPayments", "Payments", 6480, 1440, 1},      {"lblBalance", "Balance", 7920, 1350, 1},
                   {"Label2", "Over/(Under)", 9270, 1440, 1}});
    pageHeader().add<Engine::Line>(QStringLiteral("Line1"))->set(90, 1380, 10710, 1380);

    const Group summary = addGroup(QStringLiteral("ghSummary"), QStringLiteral("gfSummary"));
    summary.header->height = 0;

    detail().height = 300;
    addText(detail(), QStringLiteral("txtCategory"), QStringLiteral("Category"), 90, 0, 2070);
    addAmount(detail(), QStringLiteral("cncFundara"), QStringLiteral("Allocated"), 2160, 0, 1440);
    addAmount(detail(), QStringLiteral("cncBudget"), QStringLiteral("Budget"), 3600, 0, 1440);
    addAmount(detail(), QStringLiteral("cncActual"), QStringLiteral("Actual"), 5040, 0, 1440);
    addAmount(detail(), QStringLiteral("cncPayments"), QStringLiteral("PaymentsMade"), 6480, 0, 1440);
    // Balance and over/under name no data field, because formatDetail computes them.
    addAmount(detail(), QStringLiteral("cncBalance"), QString(), 7920, 0, 1350);
    addAmount(detail(), QStringLiteral("cncOverUnder"), QString(), 9360, 0, 1350);
    detail().onFormat = [this] { formatDetail(); };

    summary.footer->height = 480;
    summary.footer->add<Engine::Line>(QStringLiteral("Line3"))->set(2160, 60, 10710, 60);
    addHeading(*summary.footer, QStringLiteral("lblTotal"), QStringLiteral("Totals:"), 720, 150, 1440);
    // Left and width repeat those of the detail fields, so each total stands under its column.
    const struct
    {
        const char *name;
        double left;
        double width;
    } totals[] = {{"cncFundaraTtl", 2160, 1440}, {"cncBudgetTtl", 3600, 1440}, {"cncActualTtl", 5040, 1440},
                  {"cncPaymentsTtl", 6480, 1440}, {"cncBalanceTtl", 7920, 1350}, {"cncOverUnderTtl", 9360, 1350}};
    // the totals are set as the footer prints (printTotals)
    for (const auto &t : totals) {
        Field *total = addAmount(*summary.footer, QString::fromLatin1(t.name), QString(), t.left, 150, t.width);
        total->font.bold = true;
    }
    summary.footer->onBeforePrint = [this] { printTotals(); };

    addStandardFooter();
}

void RptMasterBudget::reportStart()
{
    standardStart();
    // Without this a second run of the same report would add its lines to the totals of the first.
    for (Money &shown : m_shown)
        shown = Money();
    Connection connection(dataControl().connectionString);
    FinanceReports::requireOpen(connection);
    const Recordset rows = withAllocations(connection.query(categoriesQuery(), {property(QStringLiteral("EventID")).toLongLong()}));
    // Needs the Allocated column, so it gets the result of withAllocations and not the query's own
    // rows.
    shareColumns(rows);
    dataControl().setRecordset(rows);
}

// Rounds the shares together, not one by one: three of 10.004 would each round to 10.00 and add up
// to 30.00, while their total of 30.012 is 30.01 in the minor unit. The distributed amounts are
// matched back to the rows by position, so the row order must not change in between.
Recordset RptMasterBudget::withAllocations(const Recordset &categories)
{
    QList<Money> shares;
    const int share = categories.fieldIndex(QStringLiteral("ABudget"));
    for (int row = 0; row < categories.recordCount(); ++row)
        shares << FinanceReports::amountOf(categories.at(row, share));
    const QList<Money> allocated = Money::distributedToMinorUnit(shares, QLocale());
    QList<QVariantList> rows = categories.rows();
    for (qsizetype row = 0; row < rows.size(); ++row)
        rows[row] << FinanceReports::fieldAmount(allocated.at(row));
    return Recordset(categories.fields() + QStringList{QStringLiteral("Allocated")}, rows);
}

// Adds to m_shown on each call, so it has to run once per row; a repeat would count that row
// twice.
void RptMasterBudget::formatDetail()
{
    if (!hasRows())
        return;
    using FinanceReports::amountOf;
    // each line as printed, and so in a spreadsheet's cells too: the allocated share as distributed,
    // the other amounts in the minor unit
    const char *columns[4] = {"Allocated", "Budget", "Actual", "PaymentsMade"};
    // These positions are also the indexes of m_shown: 0 share, 1 budget, 2 actual, 3 payments.
    // printTotals relies on the same order.
    const char *fields[4] = {"cncFundara", "cncBudget", "cncActual", "cncPayments"};
    for (int i = 0; i < 4; ++i) {
        const Money printed = amountOf(fieldValue(QString::fromLatin1(columns[i]))).roundedToMinorUnit();
        control<Field>(QString::fromLatin1(fields[i]))->setValue(FinanceReports::fieldAmount(printed));
        m_shown[i] += printed;
    }
    const Differences d = differences(amountOf(fieldValue(QStringLiteral("Actual"))),
                                      amountOf(fieldValue(QStringLiteral("PaymentsMade"))),
                                      amountOf(fieldValue(QStringLiteral("Budget"))));
    control<Field>(QStringLiteral("cncBalance"))->setValue(FinanceReports::fieldAmount(d.balance));
    control<Field>(QStringLiteral("cncOverUnder"))->setValue(FinanceReports::fieldAmount(d.overUnder));
}

void RptMasterBudget::printTotals()
{
    // every total adds the printed figures above it; the balance and over/under of the printed totals
    // are then the sums of the printed ones too
    const char *names[4] = {"cncFundaraTtl", "cncBudgetTtl", "cncActualTtl", "cncPaymentsTtl"};
    for (int i = 0; i < 4; ++i)
        control<Field>(QString::fromLatin1(names[i]))->setValue(FinanceReports::fieldAmount(m_shown[i]));
    // The arguments are actual, payments, budget, which is not the order of m_shown. Rounding
    // again changes nothing, as the sums are already in the minor unit.
    const Differences d = differences(m_shown[2], m_shown[3], m_shown[1]);
    control<Field>(QStringLiteral("cncBalanceTtl"))->setValue(FinanceReports::fieldAmount(d.balance));
    control<Field>(QStringLiteral("cncOverUnderTtl"))->setValue(FinanceReports::fieldAmount(d.overUnder));
}
