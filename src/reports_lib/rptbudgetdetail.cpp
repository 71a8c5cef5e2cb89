/*
 * Lists worksheet items under their categories and adds up sub total, tax, tip and grand total.
 * The constructor lays out the sections and hooks the handlers; reportStart clears the sums, runs
 * the query, fits the column widths to the rows and then hands the same rows to the report. From
 * there each formatted row adds to the category's figures, the category footer prints them, moves
 * them into the report's sums and clears them, and the report footer prints those sums. The
 * figures come out right only if each category's footer runs once, after its own rows and before
 * the next category's.
 */
#include "reports_lib/rptbudgetdetail.h"

#include "platform/connection.h"
#include "reports_lib/columnshare.h"
#include "reports_lib/definitions.h"
#include "reports_lib/financecommon.h"
#include "reports_lib/reportcontrols.h"
#include "reports_lib/reportformat.h"
#include "reportdoc/textmetrics.h"

#include <algorithm>
#include <cmath>

using Engine::Field;
using Engine::Label;

namespace {

// A null rate becomes the default PercentRate, with no conversion from a number.
PercentRate budgetDetailRate(const QVariant &value)
{
    return value.isNull() ? PercentRate() : PercentRate::fromPercent(value.toDouble());
}

// The prefix picks the footer: "txt" gives txtSubTtl and "txtRpt" gives txtRptSubTtl. These names
// must match the ones addBudgetDetailFooter builds.
void budgetDetailTotals(Engine::Report &report, const QString &prefix, const RptBudgetDetail::Sums &sums)
{
    using FinanceReports::fieldAmount;
    report.control<Field>(prefix + QStringLiteral("SubTtl"))->setValue(fieldAmount(sums.subTotal));
    report.control<Field>(prefix + QStringLiteral("TaxTtl"))->setValue(fieldAmount(sums.tax));
    report.control<Field>(prefix + QStringLiteral("TipTtl"))->setValue(fieldAmount(sums.tip));
    report.control<Field>(prefix + QStringLiteral("GrandTtl"))->setValue(fieldAmount(sums.grandTotal()));
}

// The four lines of a footer: captions at 6930, amounts at 8190; names prefixed (txt/lbl or
// txtRpt/lblRpt).
void addBudgetDetailFooter(Engine::Section &footer, const QString &labelPrefix, const QString &fieldPrefix,
                           const QStringList &captions)
{
    using namespace FinanceReports;
    using namespace ReportControls;
    footer.add<Engine::Line>(labelPrefix + QStringLiteral("Line"))->set(90, 60, 10620, 60);
    const QStringList kinds = {QStringLiteral("SubTtl"), QStringLiteral("TaxTtl"), QStringLiteral("TipTtl"),
                               QStringLiteral("Total")};
    // The first three lines stand 270 apart and the last 360, which sets the grand total off from
    // the figures it adds.
    const double tops[] = {180, 450, 720, 1080};
    // The captions are read by index, so the list must hold four. The last line is named unevenly:
    // its label ends in Total, its field in GrandTtl.
    for (int i = 0; i < 4; ++i) {
        Label *label = addHeading(footer, labelPrefix + kinds.at(i), captions.at(i), 6930, tops[i], 1260, 1);
        // addHeading makes every label bold, so this takes the bold away again from all but the
        // grand total.
        label->font.bold = i == 3;
        Field *amount = addAmount(footer, fieldPrefix + (i == 3 ? QStringLiteral("GrandTtl") : kinds.at(i)), QString(),
                                  8190, tops[i], 1350);
        amount->font.bold = i == 3;
    }
    footer.height = 1440;
}

// The item, description, price, quantity and amount columns share the width by what the rows and
// their totals show: a price or an amount takes the width it needs from the item and the
// description.
void shareBudgetDetailColumns(RptBudgetDetail &report, const Recordset &rows)
{
    const Engine::Report::Group &category = report.groups().front();
    // The two largest rates are added even when they come from different rows: 8 in one and 15 in
    // another give 23, no less than the combined rate of any single row.
    const double rates = ColumnShare::largestRate(rows, QStringLiteral("TaxRate")) + ColumnShare::largestRate(rows, QStringLiteral("TipRate"));
    const QList<qint64> lines = ColumnShare::amountsOf(rows, QStringLiteral("Amount"));
    const QStringList totals = ColumnShare::totalTexts(lines, rates);
    QList<ColumnShare::Demand> demands{
        {report.control<Field>(QStringLiteral("txtPrice")), ColumnShare::amountTexts(ColumnShare::amountsOf(rows, QStringLiteral("Price")))},
        {report.control<Field>(QStringLiteral("txtQty")), ColumnShare::countTexts(rows, QStringLiteral("Qty"))},
        {report.control<Field>(QStringLiteral("txtAmount")), ColumnShare::amountTexts(lines)}};
    // All eight total fields, four in each footer, ask for room for the same texts, so the column
    // fits the report's totals as well as a category's.
    for (const char *total : {"SubTtl", "TaxTtl", "TipTtl", "GrandTtl"}) {
        for (const char *prefix : {"txt", "txtRpt"})
            demands.append({report.control<Field>(QLatin1String(prefix) + QLatin1String(total)), totals});
    }
    // Header, rows and both footers are shared in one call so that headings, figures and totals
    // stay in line with each other.
    RptBudgetDetail::shareItemColumns({category.header, &report.detail(), category.footer, &report.reportFooter()}, 9540, 10620, demands);
}

} // namespace

void RptBudgetDetail::shareItemColumns(const std::vector<Engine::Section *> &sections, double paidByLeft, double right,
                                       const QList<ColumnShare::Demand> &demands)
{
    using ColumnShare::BandKind;
    // The starting points repeat the left edges the constructor gives the columns, so a column
    // moved there has to be moved here too. The tick boxes and the payer are fixed bands; only the
    // bands between them trade width.
    ColumnShare::share(sections,
                       {{90, BandKind::Fixed},
                        {810, BandKind::Words, 1440},
                        {3510, BandKind::Words, 1440},
                        {6570, BandKind::Figures},
                        {7650, BandKind::Figures},
                        {8280, BandKind::Figures},
                        {paidByLeft, BandKind::Fixed}},
                       right, right, demands);
}

// The grand total is not kept here but worked out from the three sums, so it agrees with them:
// 100.00, 8.25 and 15.00 give 123.25.
RptBudgetDetail::Sums &RptBudgetDetail::Sums::operator+=(const WorksheetFigures &category)
{
    subTotal += category.subTotal();
    tax += category.tax();
    tip += category.tip();
    return *this;
}

// The one placeholder in the condition takes the worksheet type, which the caller must bind. Tax
// and Tip are the item's own flags, while TaxRate and TipRate are the percentages of the
// assignment it belongs to. Sorting by CategoryID after the name keeps two categories of the same
// name apart, so that the group on CategoryID does not break up. The inner joins leave out
// categories without items.
QString RptBudgetDetail::itemsQuery(const QString &sqlWhere, WorksheetType worksheetType)
{
    QString condition = QStringLiteral("BusinessPartyAssignments.WorkSheetType = ?");
    if (worksheetType == WorksheetType::ActualCosts)
        condition += QStringLiteral(" AND ExpenseCategories.VendorRequired = 0");
    return composeQuery(
        QStringLiteral("SELECT ExpenseCategories.CategoryID, ExpenseCategories.Category, ExpenseItems.Tax AS Tax, "
                       "ExpenseItems.Tip AS Tip, ExpenseItems.Item, ExpenseItems.Description, ExpenseItems.Price, "
                       "ExpenseItems.Qty, ItemTotal(ExpenseItems.Price, ExpenseItems.Qty) AS Amount, ExpenseItems.PaidBy, "
                       "BusinessPartyAssignments.Tax AS TaxRate, BusinessPartyAssignments.Tip AS TipRate "
                       "FROM (ExpenseCategories INNER JOIN BusinessPartyAssignments "
                       "ON ExpenseCategories.CategoryID = BusinessPartyAssignments.CategoryID) "
                       "INNER JOIN ExpenseItems ON BusinessPartyAssignments.BusinessAssignmentID = "
                       "ExpenseItems.BusinessAssignmentID "),
        sqlWhere, condition,
        QStringLiteral("ORDER BY ExpenseCategories.Category COLLATE USERLOCALE, ExpenseCategories.CategoryID, ExpenseItems.Item"));
}

QString RptBudgetDetail::rateCaption(const QString &kind, PercentRate rate)
{
    // From the exact rate: a double product would show 8.875 % as 8.87 %.
    return kind + QStringLiteral(" (") + rate.toText(QLocale()) + QStringLiteral("%):");
}

// The label only ever grows, and it keeps its new size for the categories that follow. With left
// 6930 and width 1260 the right edge is 8190; a caption needing 1500 moves left to 6690. A caption
// wider than the space up to that edge stops at 0 and gets only that space.
void RptBudgetDetail::showRateCaption(Engine::Label &label, const QString &kind, PercentRate rate)
{
    label.caption = rateCaption(kind, rate);
    const double needed = std::ceil(ReportDoc::lineWidth(label.caption, label.font)) + 30;
    if (needed > label.width) {
        const double right = label.left + label.width;
        label.left = std::max(0.0, right - needed);
        label.width = right - label.left;
    }
}

RptBudgetDetail::RptBudgetDetail()
    : ContractReport(QStringLiteral("rptBudgetDetail"), ReportDefinitions::properties(QStringLiteral("rptBudgetDetail")),
                     false)
{
    using namespace FinanceReports;
    using namespace ReportControls;
    addTitles(pageHeader());
    pageHeader().height = 810;

    // The category and its headings, again on each page the category goes on to.
    const Group category = addGroup(QStringLiteral("ghSummary"), QStringLiteral("gfSummary"), QStringLiteral("CategoryID"));
    // Without this the rows on a following page would stand there without their category and
    // column headings.
    category.header->repeatOnNewPage = true;
    category.header->height = 1020;
    Field *name = addText(*category.header, QStringLiteral("txtCategory"), QStringLiteral("Category"), 90, 180, 9990);
    name->font.bold = true;
    name->font.size = 12;
    // The name is set in 12 point, so it gets more than the 270 that addText gives by default.
    name->height = 360;
    addHeadingRow(*category.header, 720,
                  {{"lblTax", "Tax", 90, 360},          {"lblTip", "Tip", 450, 360},
                   {"lblitem", "Item", 810, 2700},      {"lblDescription", "Description", 3510, 3060},
                   {"lblPrice", "Price", 6570, 1080, 1}, {"lblQty", "Qty.", 7650, 540, 1},
                   {"lblAmount", "Amount", 8280, 1170, 1}, {"lblPaidBy", "Paid By", 9540, 1080}});

    detail().height = 300;
    addTaxAndTipBoxes(detail(), QStringLiteral("Tax"), QStringLiteral("Tip"));
    addText(detail(), QStringLiteral("txtItem"), QStringLiteral("Item"), 810, 0, 2700);
    addText(detail(), QStringLiteral("txtDescription"), QStringLiteral("Description"), 3510, 0, 3060);
    addAmount(detail(), QStringLiteral("txtPrice"), QStringLiteral("Price"), 6570, 0, 1080);
    // a little short of the amount, so that a quantity and a wide amount never read as one number
    addText(detail(), QStringLiteral("txtQty"), QStringLiteral("Qty"), 7650, 0, 540)->alignment = 1;
    addAmount(detail(), QStringLiteral("txtAmount"), QStringLiteral("Amount"), 8280, 0, 1170);
    addText(detail(), QStringLiteral("txtPaidBy"), QStringLiteral("PaidBy"), 9540, 0, 1080);
    // The handlers hold a pointer to this report, so it must stay in place for as long as its
    // sections can call them.
    detail().onFormat = [this] { formatDetail(); };

    // The plain tax and tip captions here are placeholders: printCategoryTotals replaces them with
    // captions that show the rates.
    addBudgetDetailFooter(*category.footer, QStringLiteral("lbl"), QStringLiteral("txt"),
                          {QStringLiteral("Sub Total:"), QStringLiteral("Tax:"), QStringLiteral("Tip:"),
                           QStringLiteral("Grand Total:")});
    category.footer->onBeforePrint = [this] { printCategoryTotals(); };
    // These captions stay without a rate, since the categories added up here can each have their
    // own.
    addBudgetDetailFooter(reportFooter(), QStringLiteral("lblRpt"), QStringLiteral("txtRpt"),
                          {QStringLiteral("Sub Total:"), QStringLiteral("Tax:"), QStringLiteral("Tip:"),
                           QStringLiteral("Grand Total:")});
    reportFooter().onBeforePrint = [this] { printReportTotals(); };

    addStandardFooter();
}

void RptBudgetDetail::reportStart()
{
    // The sums are cleared first, or a second run of the same report would add to the figures of
    // the one before.
    m_category = WorksheetFigures();
    m_report = Sums();
    standardStart();
    const auto type = WorksheetType(property(QStringLiteral("WorkSheetType")).toInt());
    Connection connection(dataControl().connectionString);
    FinanceReports::requireOpen(connection);
    const Recordset rows = connection.query(itemsQuery(sqlWhere(), type), {type});
    // The widths are worked out from all the rows, before the report receives them and starts on
    // its lines.
    shareBudgetDetailColumns(*this, rows);
    dataControl().setRecordset(rows);
}

// Takes one row into the category's figures. The rates are overwritten with every row, so the
// footer's captions show those of the last row formatted. The Tax and Tip flags count as set for
// any value but zero, -1 as well as 1. The quantity passed on is 1: for 3 at 12.50 the Amount is
// already 37.50, and passing 3 again would make it 112.50.
void RptBudgetDetail::formatDetail()
{
    if (!hasRows())
        return;
    m_taxRate = budgetDetailRate(fieldValue(QStringLiteral("TaxRate")));
    m_tipRate = budgetDetailRate(fieldValue(QStringLiteral("TipRate")));
    // the item's amount is its price times its quantity already
    m_category.add(itemTotal(FinanceReports::amountOf(fieldValue(QStringLiteral("Amount"))), 1,
                             fieldValue(QStringLiteral("Tax")).toLongLong() != 0, fieldValue(QStringLiteral("Tip")).toLongLong() != 0,
                             m_taxRate, m_tipRate));
}

void RptBudgetDetail::printCategoryTotals()
{
    // The figures are copied into a Sums of their own so that both footers can be filled by the
    // same function.
    Sums category;
    category += m_category;
    budgetDetailTotals(*this, QStringLiteral("txt"), category);
    showRateCaption(*control<Label>(QStringLiteral("lblTaxTtl")), QStringLiteral("Tax"), m_taxRate);
    showRateCaption(*control<Label>(QStringLiteral("lblTipTtl")), QStringLiteral("Tip"), m_tipRate);
    // Adding must come before clearing: the report's totals are built only here, from whole
    // categories, and the next category has to start from nothing.
    m_report += m_category;
    m_category = WorksheetFigures();
}

void RptBudgetDetail::printReportTotals()
{
    // By now the last category's footer must have added its figures, because nothing is added up
    // here.
    budgetDetailTotals(*this, QStringLiteral("txtRpt"), m_report);
}
