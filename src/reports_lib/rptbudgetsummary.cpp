/*
 * Sets the budget of each expense category against its actual cost, with the difference and the
 * totals. reportStart fills a temporary work table with the party's items, has the database total
 * them by category and worksheet type, and turns the types into columns, giving one row per
 * category. For each row formatDetail has line() pick the two figures, prints them and adds them,
 * rounded, to the running totals that the footer prints at the end. Those totals are cleared at
 * each start.
 */
#include "reports_lib/rptbudgetsummary.h"

#include "platform/connection.h"
#include "platform/pivot.h"
#include "platform/worksheettype.h"
#include "reports_lib/definitions.h"
#include "reports_lib/financecommon.h"
#include "reports_lib/reportcontrols.h"

using Engine::Field;

namespace {

// sumsQuery spells this name out in its own text, so the two must be changed together.
const QString &budgetSummaryTable()
{
    static const QString name = QStringLiteral("BUDGET_REPORT");
    return name;
}

} // namespace

// Each column that workTableFill names must be declared here. Category ignores case, so names that
// differ only in the case of plain Latin letters are grouped as one; and as no category id is
// kept, two categories of the same name also share a line.
const QString &RptBudgetSummary::workTableColumns()
{
    static const QString columns = QStringLiteral(
        "PartyID INTEGER, Category TEXT COLLATE NOCASE, VendorRequired INTEGER, WorksheetType INTEGER, "
        "PaidBy TEXT COLLATE NOCASE, Tax INTEGER, Tip INTEGER, Item TEXT COLLATE NOCASE, Qty INTEGER, Price INTEGER, "
        "Total INTEGER, TotalTax INTEGER, TotalTip INTEGER, TaxRate REAL, TipRate REAL, GrandTotal INTEGER");
    return columns;
}

// The placeholders are, in order, the party, the budget type, the type for categories that need a
// vendor and the type for the others. Budget items all come in; items of the other two types only
// from a selected assignment, and only of the one type that fits the category. The text starts at
// the column list, so the table's name has to be put before it.
const QString &RptBudgetSummary::workTableFill()
{
    static const QString sql = QStringLiteral(
        "(PartyID, Category, VendorRequired, WorksheetType, PaidBy, Tax, Tip, Item, Qty, Price, Total, TotalTax, "
        "TotalTip, TaxRate, TipRate, GrandTotal) "
        "SELECT ExpenseCategories.PartyID, ExpenseCategories.Category, ExpenseCategories.VendorRequired, "
        "BusinessPartyAssignments.WorksheetType, ExpenseItems.PaidBy, ExpenseItems.Tax, ExpenseItems.Tip, "
        "ExpenseItems.Item, ExpenseItems.Qty, ExpenseItems.Price, "
        "ItemTotal(ExpenseItems.Price, ExpenseItems.Qty), "
        "ItemRateAmount(ExpenseItems.Price, ExpenseItems.Qty, ExpenseItems.Tax, BusinessPartyAssignments.Tax), "
        "ItemRateAmount(ExpenseItems.Price, ExpenseItems.Qty, ExpenseItems.Tip, BusinessPartyAssignments.Tip), "
        "BusinessPartyAssignments.Tax, BusinessPartyAssignments.Tip, "
        "ItemGrandTotal(ExpenseItems.Price, ExpenseItems.Qty, ExpenseItems.Tax, ExpenseItems.Tip, "
        "BusinessPartyAssignments.Tax, BusinessPartyAssignments.Tip) "
        "FROM (ExpenseCategories INNER JOIN BusinessPartyAssignments "
        "ON ExpenseCategories.CategoryID = BusinessPartyAssignments.CategoryID) "
        "INNER JOIN ExpenseItems ON BusinessPartyAssignments.BusinessAssignmentID = ExpenseItems.BusinessAssignmentID "
        "WHERE ExpenseCategories.PartyID = ? AND (BusinessPartyAssignments.WorksheetType = ? "
        "OR (BusinessPartyAssignments.Selected = -1 AND BusinessPartyAssignments.WorksheetType = "
        "CASE WHEN ExpenseCategories.VendorRequired <> 0 THEN ? ELSE ? END))");
    return sql;
}

// The filter is placed between FROM and GROUP BY, so it must be empty or a whole WHERE clause on
// the work table's columns. Each total is worked out from the prices, quantities, flags and rates
// of the group's items, not by adding up their GrandTotal values.
QString RptBudgetSummary::sumsQuery(const QString &sqlWhere)
{
    return QStringLiteral("SELECT BUDGET_REPORT.VendorRequired, BUDGET_REPORT.Category, BUDGET_REPORT.WorksheetType, "
                          "WorksheetTotal(BUDGET_REPORT.Price, BUDGET_REPORT.Qty, BUDGET_REPORT.Tax, BUDGET_REPORT.Tip, "
                          "BUDGET_REPORT.TaxRate, BUDGET_REPORT.TipRate) AS SumOfGrandTotal FROM temp.BUDGET_REPORT ")
           + sqlWhere
           + QStringLiteral(" GROUP BY BUDGET_REPORT.VendorRequired, BUDGET_REPORT.Category, BUDGET_REPORT.WorksheetType "
                            "ORDER BY BUDGET_REPORT.VendorRequired, BUDGET_REPORT.Category COLLATE USERLOCALE, BUDGET_REPORT.WorksheetType");
}

Recordset RptBudgetSummary::crosstab(const Recordset &sums)
{
    const QString vendorRequired = QStringLiteral("VendorRequired");
    const QString category = QStringLiteral("Category");
    const Recordset table = pivot(sums, {{vendorRequired, category}, QStringLiteral("WorksheetType"),
                                         QStringLiteral("SumOfGrandTotal"), {}});
    // The row total of every type, after the row headings.
    QStringList fields = table.fields();
    // Position 2 follows the two row headings. The name here and the value in each row must go in
    // at the same place, or the amounts would stand under the wrong types.
    fields.insert(2, QStringLiteral("Total Of GrandTotal"));
    QList<QVariantList> rows;
    rows.reserve(table.recordCount());
    // Each row is a copy, so the pivoted table stays as it was. The total is taken before it is
    // inserted and so does not count itself: 100 and 120 give a row of 220, 100, 120.
    for (QVariantList row : table.rows()) {
        Money total;
        for (int column = 2; column < row.size(); ++column)
            total += FinanceReports::amountOf(row.at(column));
        row.insert(2, FinanceReports::fieldAmount(total));
        rows << row;
    }
    return Recordset(fields, rows);
}

RptBudgetSummary::Line RptBudgetSummary::line(const Recordset &crosstab, int row)
{
    // The type columns are named by number and exist only for types found in the data, so a
    // missing one counts as zero.
    auto column = [&](const char *name) {
        const QString field = QString::fromLatin1(name);
        return crosstab.hasField(field) ? FinanceReports::amountOf(crosstab.at(row, field)) : Money();
    };
    Line result;
    result.budget = column("0");
    // The actual figure is column 2 for a category that needs a vendor and column 1 for any other,
    // the same split that workTableFill makes.
    result.actual = crosstab.at(row, QStringLiteral("VendorRequired")).toLongLong() != 0 ? column("2") : column("1");
    // Both sides are rounded before subtracting, so the difference matches the printed figures.
    // With two decimals, 10.006 against 10.004 prints as 10.01 and 10.00, and the difference is
    // 0.01; unrounded it would be 0.002 and show as nothing.
    result.overUnder = result.actual.roundedToMinorUnit() - result.budget.roundedToMinorUnit();
    return result;
}

RptBudgetSummary::RptBudgetSummary() : ContractReport(QStringLiteral("rptBudgetSummary"), ReportDefinitions::properties(QStringLiteral("rptBudgetSummary")), false)
{
    using namespace FinanceReports;
    using namespace ReportControls;
    addTitles(pageHeader());
    pageHeader().height = 1260;
    addHeadingRow(pageHeader(), 900,
                  {{"lblPageHeader", "Expense Category", 180, 3330},
                   {"lblBudget", "Budget", 3510, 2700, 1},
                   {"Label1", "Actual", 6210, 2520, 1},
                   {"Label2", "Over/(Under)", 8730, 1890, 1}});
    pageHeader().add<Engine::Line>(QStringLiteral("Line1"))->set(180, 1200, 10620, 1200);

    // One group over the whole report, so its footer prints once after the last line.
    const Group summary = addGroup(QStringLiteral("ghSummary"), QStringLiteral("gfSummary"));
    summary.header->height = 0;

    detail().height = 300;
    addText(detail(), QStringLiteral("txtCategory"), QStringLiteral("Category"), 180, 0, 3330);
    // The amounts have no data field, because the type columns vary with the data; formatDetail
    // fills them. Each column starts where the last one ends, 3510 + 2700 = 6210 and so on up to
    // 10620, and the headings and totals use the same places.
    addAmount(detail(), QStringLiteral("cncBudget"), QString(), 3510, 0, 2700);
    addAmount(detail(), QStringLiteral("cncActual"), QString(), 6210, 0, 2520);
    addAmount(detail(), QStringLiteral("cncOverUnder"), QString(), 8730, 0, 1890);
    detail().onFormat = [this] { formatDetail(); };

    summary.footer->height = 480;
    summary.footer->add<Engine::Line>(QStringLiteral("Line3"))->set(3510, 60, 10620, 60);
    addHeading(*summary.footer, QStringLiteral("lblTotal"), QStringLiteral("Totals:"), 1170, 150, 2250);
    addAmount(*summary.footer, QStringLiteral("cncBudgetTtl"), QString(), 3510, 150, 2700)->font.bold = true;
    addAmount(*summary.footer, QStringLiteral("cncActualTtl"), QString(), 6210, 150, 2520)->font.bold = true;
    addAmount(*summary.footer, QStringLiteral("cncOverUnderTtl"), QString(), 8730, 150, 1890)->font.bold = true;
    summary.footer->onBeforePrint = [this] { printTotals(); };

    addStandardFooter();
}

void RptBudgetSummary::reportStart()
{
    m_budgetShown = Money();
    m_actualShown = Money();
    standardStart();
    Connection connection(dataControl().connectionString);
    FinanceReports::requireOpen(connection);
    // The values follow the order of the placeholders in workTableFill. The table is temporary and
    // belongs to this connection, so the query below has to run on the same one.
    FinanceReports::rebuildWorkTable(connection, budgetSummaryTable(), workTableColumns(), workTableFill(),
                                     {property(QStringLiteral("PartyID")).toLongLong(), WorksheetType::Budget,
                                      WorksheetType::VendorQuote, WorksheetType::ActualCosts});
    dataControl().setRecordset(crosstab(connection.query(sumsQuery(sqlWhere()))));
}

void RptBudgetSummary::formatDetail()
{
    if (!hasRows())
        return;
    const Recordset &rows = dataControl().recordset();
    const Line figures = line(rows, rows.position());
    control<Field>(QStringLiteral("cncBudget"))->setValue(FinanceReports::fieldAmount(figures.budget));
    control<Field>(QStringLiteral("cncActual"))->setValue(FinanceReports::fieldAmount(figures.actual));
    control<Field>(QStringLiteral("cncOverUnder"))->setValue(FinanceReports::fieldAmount(figures.overUnder));
    // Rounded amounts are added so that the totals equal the sum of the printed lines: three lines
    // of 0.333 print as 0.33 and total 0.99, where the exact sum would show 1.00.
    m_budgetShown += figures.budget.roundedToMinorUnit();
    m_actualShown += figures.actual.roundedToMinorUnit();
}

void RptBudgetSummary::printTotals()
{
    control<Field>(QStringLiteral("cncBudgetTtl"))->setValue(FinanceReports::fieldAmount(m_budgetShown));
    control<Field>(QStringLiteral("cncActualTtl"))->setValue(FinanceReports::fieldAmount(m_actualShown));
    // Every line's difference is made from the same rounded amounts, so subtracting the totals
    // gives the sum of the differences printed above.
    control<Field>(QStringLiteral("cncOverUnderTtl"))->setValue(FinanceReports::fieldAmount(m_actualShown - m_budgetShown));
}
