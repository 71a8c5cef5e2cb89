/*
 * Reads and writes the worksheets kept in BusinessPartyAssignments, on a connection the caller
 * passes in. The lookups find a worksheet by its id, or by its category and type, and give nullopt
 * when there is none; the header can then be read whole and saved one column at a time. No state
 * is kept between calls and no transaction is opened here, so grouping several saves is up to the
 * caller.
 */
#include "budget/model/quotestore.h"

#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/worksheettype.h"

#include <cstring>

namespace {

// The header columns the screen writes: the only names an UPDATE is made of.
constexpr const char *quoteHeaderColumns[] = {"DeliveryDate", "DeliveryTime", "DeliveryAddress", "CancellationPolicy", "Notes",
                                              "Tax", "Tip", "Deposit", "DepositDue", "DepositPaid", "Pay1", "Pay1Due",
                                              "Pay1Paid", "Pay2", "Pay2Due", "Pay2Paid", "Balance", "BalanceDue", "BalancePaid"};

// Matches the exact spelling, letter case included, so "tax" is not found; a null pointer finds
// nothing. The table's own string is returned, so the caller's text never becomes part of a
// statement.
const char *knownQuoteHeaderColumn(const char *column)
{
    for (const char *known : quoteHeaderColumns) {
        if (column && std::strcmp(known, column) == 0)
            return known;
    }
    return nullptr;
}

// Reads record 0 without checking that it exists, so callers must rule out an empty result first.
// The query must name these four columns.
QuoteStore::VendorWorksheet vendorWorksheetOf(const Recordset &row)
{
    return {row.at(0, QStringLiteral("BusinessAssignmentID")).toInt(), row.at(0, QStringLiteral("BusinessName")).toString(),
            row.at(0, QStringLiteral("Selected")).toInt() != 0, row.at(0, QStringLiteral("CategoryID")).toInt()};
}

} // namespace

namespace QuoteStore {

// The inner join means that a worksheet without a matching business is reported as nullopt, just
// like an id that does not exist.
std::optional<VendorWorksheet> vendorWorksheet(Connection &c, qint32 businessAssignmentId)
{
    const Recordset row = c.query(QStringLiteral("SELECT w.BusinessAssignmentID, b.BusinessName, w.Selected, w.CategoryID FROM Businesses b "
                                                 "JOIN BusinessPartyAssignments w ON b.BusinessID = w.BusinessID "
                                                 "WHERE w.BusinessAssignmentID = ?"),
                                  {businessAssignmentId});
    if (row.isEmpty())
        return std::nullopt;
    return vendorWorksheetOf(row);
}

// Ordered by id so that the choice is steady when a category has several worksheets of the type.
std::optional<qint32> categoryWorksheet(Connection &c, qint32 categoryId, qint32 worksheetType)
{
    const QVariant id = c.scalar(QStringLiteral("SELECT BusinessAssignmentID FROM BusinessPartyAssignments "
                                                "WHERE CategoryID = ? AND WorksheetType = ? ORDER BY BusinessAssignmentID"),
                                 {categoryId, worksheetType});
    if (!id.isValid())
        return std::nullopt;
    return id.toInt();
}

// Only Selected = -1 matches here, while vendorWorksheetOf takes any value but zero as selected.
// If more than one quote is selected, the one with the lowest id is used.
std::optional<VendorWorksheet> selectedVendorWorksheet(Connection &c, qint32 categoryId)
{
    const Recordset row = c.query(QStringLiteral("SELECT w.BusinessAssignmentID, b.BusinessName, w.Selected, w.CategoryID FROM Businesses b "
                                                 "JOIN BusinessPartyAssignments w ON b.BusinessID = w.BusinessID "
                                                 "WHERE w.CategoryID = ? AND w.WorksheetType = ? AND w.Selected = -1 "
                                                 "ORDER BY w.BusinessAssignmentID"),
                                  {categoryId, WorksheetType::VendorQuote});
    if (row.isEmpty())
        return std::nullopt;
    return vendorWorksheetOf(row);
}

// Selects the same columns that saveHeaderColumn accepts, so a column added to one belongs in the
// other. An unknown id gives an empty recordset.
Recordset header(Connection &c, qint32 businessAssignmentId)
{
    return c.query(QStringLiteral("SELECT DeliveryDate, DeliveryTime, DeliveryAddress, CancellationPolicy, Notes, Tax, Tip, "
                                  "Deposit, DepositDue, DepositPaid, Pay1, Pay1Due, Pay1Paid, Pay2, Pay2Due, Pay2Paid, "
                                  "Balance, BalanceDue, BalancePaid FROM BusinessPartyAssignments WHERE BusinessAssignmentID = ?"),
                   {businessAssignmentId});
}

// Gathers the names from all worksheets of the party's categories, each distinct value once,
// leaving out Null and blank ones.
QStringList paidByValues(Connection &c, qint32 partyId)
{
    const Recordset values = c.query(QStringLiteral("SELECT DISTINCT e.PaidBy FROM ExpenseCategories c "
                                                    "JOIN BusinessPartyAssignments w ON c.CategoryID = w.CategoryID "
                                                    "JOIN ExpenseItems e ON w.BusinessAssignmentID = e.BusinessAssignmentID "
                                                    "WHERE c.PartyID = ? AND e.PaidBy IS NOT NULL AND e.PaidBy <> '' ORDER BY e.PaidBy"),
                                     {partyId});
    QStringList list;
    for (const QVariantList &value : values.rows())
        list << value.at(0).toString();
    return list;
}

// A column name cannot be bound as a parameter as the value and id are, so it is placed in the
// statement's text, and only after the lookup has found it. An unknown name throws before any SQL
// runs.
void saveHeaderColumn(Connection &c, qint32 businessAssignmentId, const char *column, const QVariant &value)
{
    const char *known = knownQuoteHeaderColumn(column);
    if (!known)
        throw DbError(DbError::Kind::General, QStringLiteral("That column cannot be changed."));
    c.execute(QStringLiteral("UPDATE BusinessPartyAssignments SET %1 = ? WHERE BusinessAssignmentID = ?").arg(QLatin1String(known)),
              {value, businessAssignmentId});
}

} // namespace QuoteStore
