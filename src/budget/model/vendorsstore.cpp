/*
 * Reads and changes the vendor quotes of an event, each one a worksheet row that joins a business
 * to a category. The reads copy recordset rows into plain structs. The writes each run in a
 * transaction, and when the selected quote changes the master budget is posted on the same
 * connection, so both are committed together. The business that settleBusiness finds is what
 * attachVendor takes, with id 0 between them standing for a business not stored yet.
 */
#include "budget/model/vendorsstore.h"

#include "budget/model/budgetmodel.h"
#include "budget/model/masterbudgetrollup.h"
#include "platform/connection.h"
#include "platform/dbvalue.h"
#include "platform/transaction.h"

namespace VendorsStore {

QList<Category> vendorCategories(Connection &c, qint32 partyId)
{
    // USERLOCALE is not one of SQLite's built-in collations, so the connection must have it
    // registered or the query fails. CategoryID settles the order of categories with equal names.
    const Recordset rows = c.query(QStringLiteral("SELECT CategoryID, Category FROM ExpenseCategories "
                                                  "WHERE VendorRequired <> 0 AND PartyID = ? ORDER BY Category COLLATE USERLOCALE, CategoryID"),
                                   {partyId});
    QList<Category> categories;
    for (const Recordset::Row row : rows.records())
        categories.append({row["CategoryID"].toInt(), DbValue::toText(row["Category"])});
    return categories;
}

QList<Vendor> eventVendors(Connection &c, qint32 partyId)
{
    // A worksheet row is tied to the event only through its category, hence the join to
    // ExpenseCategories. The result has one row per quote, not per business: a business that
    // quotes for two categories of the event appears twice, with different assignment ids.
    const Recordset rows = c.query(
        QStringLiteral("SELECT w.BusinessAssignmentID, b.BusinessID, w.CategoryID, b.BusinessName, w.Selected, b.Address, b.City, "
                       "b.State, b.PostalCode, b.Country, b.BusinessPhone, b.Fax, b.WWW, b.Notes, b.IsVisible "
                       "FROM BusinessPartyAssignments w JOIN Businesses b ON b.BusinessID = w.BusinessID "
                       "JOIN ExpenseCategories e ON e.CategoryID = w.CategoryID "
                       "WHERE w.WorksheetType = ? AND e.PartyID = ? ORDER BY b.BusinessName, w.BusinessAssignmentID"),
        {WorksheetType::VendorQuote, partyId});
    QList<Vendor> vendors;
    vendors.reserve(rows.recordCount());
    for (const Recordset::Row row : rows.records()) {
        Vendor v;
        v.assignmentId = row["BusinessAssignmentID"].toInt();
        v.businessId = row["BusinessID"].toInt();
        v.categoryId = row["CategoryID"].toInt();
        v.name = DbValue::toText(row["BusinessName"]);
        v.selected = DbValue::toBool(row["Selected"]);
        v.address = DbValue::toText(row["Address"]);
        v.city = DbValue::toText(row["City"]);
        v.state = DbValue::toText(row["State"]);
        v.postalCode = DbValue::toText(row["PostalCode"]);
        v.country = DbValue::toText(row["Country"]);
        v.phone = DbValue::toText(row["BusinessPhone"]);
        v.fax = DbValue::toText(row["Fax"]);
        v.www = DbValue::toText(row["WWW"]);
        v.notes = DbValue::toText(row["Notes"]);
        v.visible = DbValue::toBool(row["IsVisible"]);
        vendors.append(v);
    }
    return vendors;
}

QList<Quote> categoryQuotes(Connection &c, qint32 categoryId)
{
    // The name alone would leave the order of two businesses with the same name open; the
    // worksheet id fixes it, as in eventVendors.
    const Recordset rows = c.query(QStringLiteral("SELECT w.BusinessAssignmentID, b.BusinessName, w.Selected "
                                                  "FROM BusinessPartyAssignments w JOIN Businesses b ON b.BusinessID = w.BusinessID "
                                                  "WHERE w.CategoryID = ? AND w.WorksheetType = ? ORDER BY b.BusinessName, w.BusinessAssignmentID"),
                                   {categoryId, WorksheetType::VendorQuote});
    QList<Quote> quotes;
    for (const Recordset::Row row : rows.records())
        quotes.append({row["BusinessAssignmentID"].toInt(), DbValue::toText(row["BusinessName"]), DbValue::toBool(row["Selected"])});
    return quotes;
}

void setContractVendor(Connection &c, qint32 assignmentId, qint32 categoryId)
{
    Transaction transaction(c);
    // One statement both sets the new choice and clears the old one, so no two quotes of the
    // category stay selected. With quotes 4, 7 and 9, an assignmentId of 7 gives 0, -1, 0; an id
    // of 0 matches none of them and gives 0, 0, 0.
    c.execute(QStringLiteral("UPDATE BusinessPartyAssignments SET Selected = CASE WHEN BusinessAssignmentID = ? THEN -1 ELSE 0 END "
                             "WHERE CategoryID = ? AND WorksheetType = ?"),
              {assignmentId, categoryId, WorksheetType::VendorQuote});
    MasterBudgetRollUp functions;
    // Runs after the update and on the same connection, so that it reads the new selection and its
    // postings belong to this transaction.
    functions.UpdateMasterBudget(categoryId, false, true, c);
    transaction.commit();
}

DeletedVendor deleteVendor(Connection &c, qint32 assignmentId)
{
    DeletedVendor deleted;
    Transaction transaction(c);
    // The category, the selection and the business are read first, because the worksheet row that
    // holds them is deleted below.
    const Recordset rows = c.query(QStringLiteral("SELECT w.CategoryID, w.Selected, w.BusinessID, b.IsVisible "
                                                  "FROM BusinessPartyAssignments w JOIN Businesses b ON b.BusinessID = w.BusinessID "
                                                  "WHERE w.BusinessAssignmentID = ?"),
                                   {assignmentId});
    // An unknown id returns with found still false, before anything has been changed.
    if (rows.isEmpty())
        return deleted;
    deleted.found = true;
    deleted.categoryId = rows.at(0, 0).toInt();
    deleted.wasContract = DbValue::toBool(rows.at(0, 1));
    const qint32 businessId = rows.at(0, 2).toInt();
    // The worksheet must go before the business is looked at: the NOT EXISTS test below would
    // otherwise find this very row and keep the business. A business that is visible, or has
    // IsBudget or IsActual set, stays even without worksheets.
    c.execute(QStringLiteral("DELETE FROM BusinessPartyAssignments WHERE BusinessAssignmentID = ?"), {assignmentId});
    // a business known only as a vendor goes with its last worksheet
    if (!DbValue::toBool(rows.at(0, 3)))
        c.execute(QStringLiteral("DELETE FROM Businesses WHERE BusinessID = ? AND IsBudget = 0 AND IsActual = 0 "
                                 "AND NOT EXISTS (SELECT 1 FROM BusinessPartyAssignments WHERE BusinessID = ?)"),
                  {businessId, businessId});
    // Only the loss of the selected quote calls for a new posting. It has to follow the deletion,
    // so that the deleted quote no longer counts.
    if (deleted.wasContract) {
        MasterBudgetRollUp functions;
        functions.UpdateMasterBudget(deleted.categoryId, false, true, c);
    }
    transaction.commit();
    return deleted;
}

void deleteCategory(Connection &c, qint32 categoryId)
{
    Transaction transaction(c);
    // An id that no longer exists matches no row, and the transaction then commits without a
    // change.
    c.execute(QStringLiteral("DELETE FROM ExpenseCategories WHERE CategoryID = ?"), {categoryId});
    transaction.commit();
}

VendorBusiness settleBusiness(Connection &c, qint32 chosenBusinessId, const QString &typedName)
{
    // A chosen id takes precedence over the typed text, and the name returned is the stored one.
    // If the lookup gives no valid name, for instance because the business has been deleted
    // meanwhile, the search goes on by the typed name.
    if (chosenBusinessId > 0) {
        const QVariant name = c.scalar(QStringLiteral("SELECT BusinessName FROM Businesses WHERE BusinessID = ?"), {chosenBusinessId});
        if (name.isValid())
            return {chosenBusinessId, DbValue::toText(name)};
    }
    const QString trimmed = typedName.trimmed();
    // Looking the name up before settling for a new business avoids a second row of the same name.
    // The stored name is returned with the id, not the typed one.
    const Recordset found = c.query(QStringLiteral("SELECT BusinessID, BusinessName FROM Businesses WHERE BusinessName = ?"), {trimmed});
    if (!found.isEmpty())
        return {found.at(0, 0).toInt(), DbValue::toText(found.at(0, 1))};
    // Id 0 tells attachVendor to insert the business. Typing "  Rose Hall " when no such business
    // exists gives id 0 and the name "Rose Hall". Blank text is not refused here and comes back as
    // an empty name.
    return {0, trimmed};
}

bool quotesFor(Connection &c, qint32 businessId, qint32 categoryId)
{
    // A business that is not stored yet cannot have a worksheet, so the query is spared.
    if (businessId == 0)
        return false;
    return c.scalar(QStringLiteral("SELECT count(*) FROM BusinessPartyAssignments WHERE BusinessID = ? AND CategoryID = ? "
                                   "AND WorksheetType = ?"),
                    {businessId, categoryId, WorksheetType::VendorQuote})
               .toInt()
           > 0;
}

qint32 attachVendor(Connection &c, qint32 categoryId, const VendorBusiness &business, bool visible)
{
    // The business, its worksheet and the copied items share this transaction, so a failure while
    // copying leaves no business or empty worksheet behind. Whether the business already quotes
    // for the category is not checked here; quotesFor answers that beforehand.
    Transaction transaction(c);
    qint32 businessId = business.businessId;
    if (businessId == 0) {
        c.execute(QStringLiteral("INSERT INTO Businesses (BusinessName, IsVisible) VALUES (?, ?)"), {business.name, visible ? -1 : 0});
        // The id has to be fetched before the next insert, which replaces the connection's last
        // insert id.
        businessId = qint32(c.lastInsertId());
    }
    c.execute(QStringLiteral("INSERT INTO BusinessPartyAssignments (BusinessID, CategoryID, WorksheetType) VALUES (?, ?, ?)"),
              {businessId, categoryId, WorksheetType::VendorQuote});
    // This is now the worksheet's id, no longer the business's; the copied items are attached to
    // it.
    const qint32 worksheetId = qint32(c.lastInsertId());
    BudgetModel::copyBudgetItems(c, categoryId, worksheetId);
    transaction.commit();
    return worksheetId;
}

} // namespace VendorsStore
