/*
 * Builds the comparison of a category's vendor quotes, with items down and vendors across. One
 * query fetches flat item lines, each is turned into an amount by the running figures of its own
 * quote, and pivot() spreads the amounts over one column per vendor. Amounts are in
 * ten-thousandths, the unit VendorComparisonModel reads.
 */
#include "budget/model/comparevendors.h"

#include "platform/connection.h"
#include "platform/dbvalue.h"
#include "platform/money.h"
#include "platform/pivot.h"
#include "platform/worksheettype.h"

#include <QHash>

namespace {

// One item's totals on a worksheet.
ItemTotal compareVendorsItem(const Recordset &items, int row)
{
    // The item says whether it is taxed or tipped, but the rates belong to the worksheet; the
    // query's aliases keep the equally named columns apart.
    return itemTotal(DbValue::toMoney(items.at(row, QStringLiteral("Price"))), items.at(row, QStringLiteral("Qty")).toLongLong(),
                     DbValue::toBool(items.at(row, QStringLiteral("Taxed"))), DbValue::toBool(items.at(row, QStringLiteral("Tipped"))),
                     PercentRate::fromPercent(items.at(row, QStringLiteral("TaxRate")).toDouble()),
                     PercentRate::fromPercent(items.at(row, QStringLiteral("TipRate")).toDouble()));
}

} // namespace

Recordset CompareVendors(Connection &connection, qint32 categoryId)
{
    // Every quoting vendor appears, also one whose quote has no items yet (its row has a Null item).
    const Recordset items = connection.query(QStringLiteral(
        "SELECT w.BusinessAssignmentID, w.WorksheetType || '-' || b.BusinessName AS Vendor, e.Item, e.Price, e.Qty, "
        "e.Tax AS Taxed, e.Tip AS Tipped, w.Tax AS TaxRate, w.Tip AS TipRate "
        "FROM BusinessPartyAssignments w "
        "JOIN Businesses b ON b.BusinessID = w.BusinessID "
        "LEFT JOIN ExpenseItems e ON e.BusinessAssignmentID = w.BusinessAssignmentID "
        "WHERE w.CategoryID = ? AND w.WorksheetType = ? "
        "ORDER BY e.Item, b.BusinessName"),
        {categoryId, WorksheetType::VendorQuote});

    // Each cell is its item's line of the quote's figures, so a quote's cells add up to its total.
    QHash<qint32, WorksheetFigures> quotes;
    QList<QVariantList> amounts;
    amounts.reserve(items.recordCount());
    for (int row = 0; row < items.recordCount(); ++row) {
        const QVariant item = items.at(row, QStringLiteral("Item"));
        // Rows are sorted by item, so the quotes' lines come interleaved; the hash finds each
        // quote's figures again and creates them at its first line.
        WorksheetFigures &quote = quotes[items.at(row, QStringLiteral("BusinessAssignmentID")).toInt()];
        // A row without an item adds no line to the figures but is still passed on, so that its
        // vendor gets a column.
        const QVariant amount = item.isNull() ? QVariant() : QVariant(quote.addLine(compareVendorsItem(items, row)).tenThousandths());
        amounts << QVariantList{item, items.at(row, QStringLiteral("Vendor")), amount};
    }
    const Recordset table = pivot(Recordset({QStringLiteral("Item"), QStringLiteral("Vendor"), QStringLiteral("Amount")}, amounts),
                                  {{QStringLiteral("Item")}, QStringLiteral("Vendor"), QStringLiteral("Amount"), {}});

    QList<QVariantList> rows;
    // The Null-item row is dropped only after the pivot; dropped earlier, a vendor without items
    // would vanish from the fields.
    for (const QVariantList &row : table.rows())
        if (!row.first().isNull())
            rows << row;
    return Recordset(table.fields(), rows);
}
