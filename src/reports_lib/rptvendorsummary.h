#pragma once

#include "platform/money.h"
#include "platform/recordset.h"
#include "reports_lib/contract.h"

#include <vector>

// The worksheets of the chosen expense categories side by side: one row per item name, one
// column per worksheet's business (budget, actual costs, then the vendors by name), each cell the
// item's total with tax and tip, and the column totals. The items go through the work table
// VENDOR_SUMMARY; the columns are added when the report starts, at most eight.
class RptVendorSummary final : public ContractReport
{
public:
    static constexpr int maxColumns = 8;

    RptVendorSummary();

    void reportStart() override;

    static const QString &workTableColumns();
    // The statement that fills VENDOR_SUMMARY with the items the filter admits.
    static QString workTableFill(const QString &sqlWhere);
    // The crosstab of the work table: Item, then a column "<type>-<business name>" per worksheet's
    // business, ascending without regard to case; one row per item, ascending.
    static Recordset crosstab(const Recordset &sums);
    // The work table's items (Item, Vendor as "<type>-<business name>", Amount, TotalTax, TotalTip)
    // by item, then vendor.
    static const QString &itemsQuery();
    // Those items as the crosstab's source (Item, Vendor, TheValue): each cell its item's line of
    // its worksheet's figures (WorksheetFigures::addLine), so a column adds up to its worksheet's total.
    static Recordset itemLines(const Recordset &items);
    // The heading of a column: its name after the first "-".
    static QString columnHeading(const QString &columnName);
    // The message shown when there are more columns than the page holds.
    static const QString &tooManyColumnsMessage();

private:
    void addColumns(const QStringList &columnNames);
    void shareColumns(const Recordset &table);
    void addRowToTotals();
    void printTotals();

    std::vector<Money> m_totals;
    int m_columns = 0;
};
