/*
 * Turns the quote worksheets of a category into a cross table with a row per item and a column per
 * vendor. A joined query delivers the vendors' items, each row is reduced to item, vendor and
 * amount, and pivot() spreads the vendors into fields. Rows without an item travel through the
 * pivot so that their vendors get a field, and are dropped afterwards.
 */
#include "budget/comparevendors.h"

#include "platform/connection.h"
#include "platform/dbvalue.h"
#include "platform/money.h"
#include "platform/pivot.h"

namespace {

constexpr int quoteWorksheet = 2;

// One item's total on a worksheet: price × quantity plus tax and tip at the worksheet's rates,
// each rounded to the ten-thousandth.
Money itemGrandTotal(const Recordset &items, int row)
{
    const Money total = DbValue::toMoney(items.at(row, QStringLiteral("Price"))).times(items.at(row, QStringLiteral("Qty")).toLongLong());
    // Tax and tip are both taken from the bare total, not from each other: 30.00 at 8 percent tax
    // and 15 percent tip gives 30.00 + 2.40 + 4.50 = 36.90, which the caller stores as 369000.
    Money grand = total;
    if (DbValue::toBool(items.at(row, QStringLiteral("Taxed"))))
        grand += total.percentOf(items.at(row, QStringLiteral("TaxRate")).toDouble());
    if (DbValue::toBool(items.at(row, QStringLiteral("Tipped"))))
        grand += total.percentOf(items.at(row, QStringLiteral("TipRate")).toDouble());
    return grand;
}

} // namespace

Recordset CompareVendors(Connection &connection, qint32 categoryId)
{
    // Every quoting vendor appears, also one whose quote has no items yet (its row has a Null item).
    const Recordset items = connection.query(QStringLiteral(
        "SELECT w.WorksheetType || '-' || b.BusinessName AS Vendor, e.Item, e.Price, e.Qty, "
        "e.Tax AS Taxed, e.Tip AS Tipped, w.Tax AS TaxRate, w.Tip AS TipRate "
        "FROM BusinessPartyAssignments w "
        "JOIN Businesses b ON b.BusinessID = w.BusinessID "
        "LEFT JOIN ExpenseItems e ON e.BusinessAssignmentID = w.BusinessAssignmentID "
        "WHERE w.CategoryID = ? AND w.WorksheetType = ? "
        "ORDER BY e.Item, b.BusinessName"),
        {categoryId, quoteWorksheet});

    QList<QVariantList> amounts;
    amounts.reserve(items.recordCount());
    for (int row = 0; row < items.recordCount(); ++row) {
        const QVariant item = items.at(row, QStringLiteral("Item"));
        const QVariant amount = item.isNull() ? QVariant() : QVariant(itemGrandTotal(items, row).tenThousandths());
        amounts << QVariantList{item, items.at(row, QStringLiteral("Vendor")), amount};
    }
    const Recordset table = pivot(Recordset({QStringLiteral("Item"), QStringLiteral("Vendor"), QStringLiteral("Amount")}, amounts),
                                  {{QStringLiteral("Item")}, QStringLiteral("Vendor"), QStringLiteral("Amount"), {}});

    QList<QVariantList> rows;
    // Only rows are filtered here; the fields stay as pivoted, so a vendor without items keeps its
    // column with no amounts in it.
    for (const QVariantList &row : table.rows())
        if (!row.first().isNull())
            rows << row;
    return Recordset(table.fields(), rows);
}
