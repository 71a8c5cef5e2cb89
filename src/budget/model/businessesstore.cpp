/*
 * Holds the SQL for business contacts, their categories, contact persons and journal, as free
 * functions that take the connection and keep no state between calls. Reads copy a Recordset into
 * plain lists or structs by column position, so the order of each SELECT list matters to the code
 * after it. The writes are mostly single statements, but addBusiness looks before it writes and
 * deleteBusiness joins its steps in one transaction. A DbError passes through to the caller,
 * except that addCategoryPlaceholder turns a duplicate key into a false result.
 */
#include "budget/model/businessesstore.h"

#include "budget/model/budgetmodel.h"
#include "budget/model/masterbudgetrollup.h"
#include "platform/clock.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/dbvalue.h"
#include "platform/transaction.h"

namespace {

// Indexed by the Column enum, so both must keep the same order: Column::City is 3 and picks
// "City". The SELECT list in business() follows this order too.
const char *const businessesColumnNames[9] = {"BusinessPhone", "Fax", "Address", "City", "State", "PostalCode", "Country", "WWW", "Notes"};

// The index is not checked, so the column must be one of the nine enumerators.
QString businessesColumnName(BusinessesStore::Column column)
{
    return QString::fromLatin1(businessesColumnNames[int(column)]);
}

// Expects the id in the first column of the query and the name in the second; further columns are
// ignored. The order of the rows is kept.
QList<BusinessesStore::Entry> businessesEntries(const Recordset &rows)
{
    QList<BusinessesStore::Entry> entries;
    entries.reserve(rows.recordCount());
    for (const QVariantList &row : rows.rows())
        entries.append({row.at(0).toInt(), DbValue::toText(row.at(1))});
    return entries;
}

// Only the grids' own columns are written, never a name taken from elsewhere.
void businessesRequireField(const QStringList &fields, const QString &field)
{
    // The first two names in each list are the row's keys (BusinessID with ContactID or EntryID),
    // and mid(2) leaves them out, so a key cannot be overwritten. "Phone" passes for a contact,
    // while "ContactID" and, as letter case counts, "phone" throw.
    if (!fields.mid(2).contains(field))
        throw DbError(DbError::Kind::General, QStringLiteral("This column cannot be edited."));
}

} // namespace

namespace BusinessesStore {

QList<Entry> businessCategories(Connection &c)
{
    const Recordset rows = c.query(
        QStringLiteral("SELECT BusinessCategoryID, BusinessCategoryName FROM BusinessCategories ORDER BY BusinessCategoryName"));
    return businessesEntries(rows);
}

// Both branches apply the same visibility conditions, so a change to what counts as listed has to
// be made in both. BusinessID as the second sort key keeps the order stable among equal names.
QList<Entry> listedBusinesses(Connection &c, qint32 categoryId)
{
    // Without a category the link table is not joined, so a business in several categories appears
    // once and one in no category still appears.
    if (categoryId <= 0) {
        const Recordset rows = c.query(QStringLiteral("SELECT BusinessID, BusinessName FROM Businesses "
                                                      "WHERE IsBudget = 0 AND IsActual = 0 AND IsVisible <> 0 "
                                                      "ORDER BY BusinessName, BusinessID"));
        return businessesEntries(rows);
    }
    const Recordset rows = c.query(QStringLiteral("SELECT b.BusinessID, b.BusinessName FROM Businesses b "
                                                  "JOIN CategoriesToBusinesses l ON l.BusinessID = b.BusinessID "
                                                  "WHERE b.IsBudget = 0 AND b.IsActual = 0 AND b.IsVisible <> 0 "
                                                  "AND l.BusinessCategoryID = ? ORDER BY b.BusinessName, b.BusinessID"),
                                   {categoryId});
    return businessesEntries(rows);
}

std::optional<Details> business(Connection &c, qint32 businessId)
{
    const Recordset rows = c.query(QStringLiteral("SELECT BusinessID, BusinessName, BusinessPhone, Fax, Address, City, State, "
                                                  "PostalCode, Country, WWW, Notes FROM Businesses WHERE BusinessID = ?"),
                                   {businessId});
    // Tells a missing business apart from one whose fields are all empty.
    if (rows.isEmpty())
        return std::nullopt;
    Details details;
    details.id = rows.at(0, 0).toInt();
    details.name = DbValue::toText(rows.at(0, 1));
    // Id and name take result columns 0 and 1, so value i is in column 2 + i: City, Column 3, is
    // read from column 5.
    for (int i = 0; i < 9; ++i)
        details.values[i] = DbValue::toText(rows.at(0, 2 + i));
    return details;
}

// An id that no row has matches nothing, so no data changes.
void rename(Connection &c, qint32 businessId, const QString &name)
{
    c.execute(QStringLiteral("UPDATE Businesses SET BusinessName = ? WHERE BusinessID = ?"), {name, businessId});
}

void setColumn(Connection &c, qint32 businessId, Column column, const QString &value)
{
    // A placeholder can stand for a value but not for a column name, so the name is put into the
    // text and only the value and id are bound.
    c.execute(QStringLiteral("UPDATE Businesses SET %1 = ? WHERE BusinessID = ?").arg(businessesColumnName(column)), {value, businessId});
}

QStringList distinctValues(Connection &c, Column column)
{
    const QString name = businessesColumnName(column);
    // The one arg() call fills both %1 markers, so the sort column is always the selected one.
    // Hidden businesses and the pseudo-businesses are not filtered out.
    const Recordset rows = c.query(QStringLiteral("SELECT DISTINCT %1 FROM Businesses ORDER BY %1").arg(name));
    QStringList values;
    for (const QVariantList &row : rows.rows())
        values << DbValue::toText(row.at(0));
    return values;
}

// The outcome tells the caller which of three paths was taken: insert, unhide or no write at all.
AddResult addBusiness(Connection &c, const QString &name)
{
    const Recordset found = c.query(QStringLiteral("SELECT BusinessID, BusinessName, IsVisible FROM Businesses WHERE BusinessName = ?"), {name});
    if (found.isEmpty()) {
        // The list queries test IsVisible <> 0, so -1 counts as visible.
        c.execute(QStringLiteral("INSERT INTO Businesses (BusinessName, IsVisible) VALUES (?, -1)"), {name});
        return {AddResult::Added, name};
    }
    // The spelling in the row can differ from the one passed in when the column compares without
    // letter case, so the caller gets the name to look for in its list.
    const QString stored = DbValue::toText(found.at(0, 1));
    if (DbValue::toBool(found.at(0, 2)))
        return {AddResult::AlreadyListed, stored};
    c.execute(QStringLiteral("UPDATE Businesses SET IsVisible = -1 WHERE BusinessID = ?"), {found.at(0, 0)});
    return {AddResult::MadeVisible, stored};
}

QStringList usageLines(Connection &c, qint32 businessId, const QString &qtDateFormat)
{
    // The inner joins leave out a worksheet whose category or party is gone. The worksheet type is
    // not tested, so every type counts as usage. USERLOCALE applies to Category alone, as COLLATE
    // binds only to the term before it.
    const Recordset rows = c.query(QStringLiteral("SELECT p.PartyName, p.Date, e.Category FROM BusinessPartyAssignments w "
                                                  "JOIN ExpenseCategories e ON e.CategoryID = w.CategoryID "
                                                  "JOIN Parties p ON p.PartyID = e.PartyID "
                                                  "WHERE w.BusinessID = ? ORDER BY p.PartyName, p.Date, e.Category COLLATE USERLOCALE"),
                                   {businessId});
    QStringList lines;
    for (const QVariantList &row : rows.rows()) {
        const QDate date = DbValue::toDate(row.at(1));
        // A party "Gala" with category "Catering" gives "Gala (12.05.2024) for Catering" under the
        // format dd.MM.yyyy, and "Gala () for Catering" without a valid date.
        const QString line = DbValue::toText(row.at(0)) + QStringLiteral(" (") + (date.isValid() ? date.toString(qtDateFormat) : QString())
                             + QStringLiteral(") for ") + DbValue::toText(row.at(2));
        // An empty party name or category would leave a space at the start or end of the line.
        lines << line.trimmed();
    }
    return lines;
}

QString deleteQuestion(const QString &name, const QStringList &usage)
{
    const QString question = QStringLiteral("Are you sure that you want delete ") + name + QStringLiteral(" from your business contacts?");
    QString list;
    for (const QString &line : usage)
        list += line + QStringLiteral("\r\n");
    // With no usage, or only blank lines, the list holds nothing but line breaks, and the warning
    // about lost quotes is left out.
    if (list.trimmed().isEmpty())
        return question;
    return question + QStringLiteral("\r\n\r\n") + QStringLiteral("You have currently added ") + name
           + QStringLiteral(" as a party vendor for the events listed below.  ")
           + QStringLiteral("You will lose all information concerning their quotes: ") + QStringLiteral("\r\n") + list;
}

QList<qint32> contractCategories(Connection &c, qint32 businessId)
{
    // DISTINCT gives a category once even if several selected quotes of the business belong to it,
    // so deleteBusiness re-posts it once.
    const Recordset rows = c.query(QStringLiteral("SELECT DISTINCT w.CategoryID FROM BusinessPartyAssignments w "
                                                  "JOIN ExpenseCategories e ON e.CategoryID = w.CategoryID "
                                                  "WHERE w.BusinessID = ? AND w.WorksheetType = ? AND w.Selected <> 0 "
                                                  "AND e.VendorRequired <> 0"),
                                   {businessId, WorksheetType::VendorQuote});
    QList<qint32> ids;
    for (const QVariantList &row : rows.rows())
        ids << row.at(0).toInt();
    return ids;
}

QList<qint32> deleteBusiness(Connection &c, qint32 businessId)
{
    // An exception from the delete or from a re-post leaves the function before commit() is
    // reached.
    Transaction transaction(c);
    // Must be read before the DELETE: the assignment rows that lead to these categories go with
    // the business, and the query would then find none.
    const QList<qint32> categories = contractCategories(c, businessId);
    c.execute(QStringLiteral("DELETE FROM Businesses WHERE BusinessID = ?"), {businessId});
    // Runs after the DELETE and on the same connection, so each category is posted from what is
    // left without this vendor.
    MasterBudgetRollUp functions;
    for (qint32 categoryId : categories)
        functions.UpdateMasterBudget(categoryId, false, true, c);
    transaction.commit();
    return categories;
}

bool addCategoryPlaceholder(Connection &c)
{
    try {
        c.execute(QStringLiteral("INSERT INTO BusinessCategories (BusinessCategoryName) VALUES (?)"), {QString::fromLatin1(newCategoryName)});
    } catch (const DbError &error) {
        // A taken name is an expected result here, for example when the last placeholder has not
        // been renamed yet. Any other failure is rethrown unchanged.
        if (error.isDuplicateKey())
            return false;
        throw;
    }
    return true;
}

void renameCategory(Connection &c, qint32 categoryId, const QString &name)
{
    c.execute(QStringLiteral("UPDATE BusinessCategories SET BusinessCategoryName = ? WHERE BusinessCategoryID = ?"), {name, categoryId});
}

void deleteCategory(Connection &c, qint32 categoryId)
{
    c.execute(QStringLiteral("DELETE FROM BusinessCategories WHERE BusinessCategoryID = ?"), {categoryId});
}

QList<qint32> assignedCategories(Connection &c, qint32 businessId)
{
    // There is no ORDER BY, so callers may test the ids for membership but not rely on their
    // order.
    const Recordset rows = c.query(QStringLiteral("SELECT BusinessCategoryID FROM CategoriesToBusinesses WHERE BusinessID = ?"), {businessId});
    QList<qint32> ids;
    for (const QVariantList &row : rows.rows())
        ids << row.at(0).toInt();
    return ids;
}

// Can be repeated without harm: OR IGNORE passes over a link that the table's key already holds,
// and deleting a missing link removes nothing. The caller need not know the previous state.
void setAssigned(Connection &c, qint32 businessId, qint32 categoryId, bool assigned)
{
    if (assigned)
        c.execute(QStringLiteral("INSERT OR IGNORE INTO CategoriesToBusinesses (BusinessID, BusinessCategoryID) VALUES (?, ?)"),
                  {businessId, categoryId});
    else
        c.execute(QStringLiteral("DELETE FROM CategoriesToBusinesses WHERE BusinessCategoryID = ? AND BusinessID = ?"), {categoryId, businessId});
}

QList<QVariantList> contacts(Connection &c, qint32 businessId, bool byName)
{
    // The selected columns stand in the same order as contactFields, so a field's position in that
    // list is also its index in each row. ContactID settles the order of names that compare equal.
    const Recordset rows = c.query(QStringLiteral("SELECT BusinessID, ContactID, ContactName, JobTitle, EMail, Phone, Mobile, Fax, Pager "
                                                  "FROM BusinessContacts WHERE BusinessID = ? ORDER BY ")
                                       + (byName ? QStringLiteral("ContactName COLLATE USERLOCALE, ContactID") : QStringLiteral("ContactID")),
                                   {businessId});
    return rows.rows();
}

void addContactPlaceholder(Connection &c, qint32 businessId)
{
    // Unlike addCategoryPlaceholder, a duplicate key is not caught here and reaches the caller as
    // DbError.
    c.execute(QStringLiteral("INSERT INTO BusinessContacts (BusinessID, ContactName) VALUES (?, ?)"),
              {businessId, QString::fromLatin1(newContactName)});
}

void setContactField(Connection &c, qint32 contactId, const QString &field, const QVariant &value)
{
    // Has to come before the UPDATE is built, because the field name becomes part of the SQL text.
    businessesRequireField(contactFields, field);
    c.execute(QStringLiteral("UPDATE BusinessContacts SET %1 = ? WHERE ContactID = ?").arg(field), {value, contactId});
}

void deleteContact(Connection &c, qint32 contactId)
{
    c.execute(QStringLiteral("DELETE FROM BusinessContacts WHERE ContactID = ?"), {contactId});
}

QList<QVariantList> journal(Connection &c, qint32 businessId)
{
    // EntryID puts the higher id first among entries with the same date, and the column order
    // matches journalFields.
    const Recordset rows = c.query(QStringLiteral("SELECT BusinessID, EntryID, EntryDate, Subject, Entry FROM BusinessJournal "
                                                  "WHERE BusinessID = ? ORDER BY EntryDate DESC, EntryID DESC"),
                                   {businessId});
    return rows.rows();
}

qint32 addJournalEntry(Connection &c, qint32 businessId)
{
    // Subject is not named, so it takes the column's default.
    c.execute(QStringLiteral("INSERT INTO BusinessJournal (BusinessID, EntryDate, Entry) VALUES (?, ?, ?)"),
              {businessId, DbValue::dateTimeText(Clock::current().now()), QString::fromLatin1(newJournalEntry)});
    // Must follow the INSERT directly on the same connection, since a further insert would replace
    // the id.
    return qint32(c.lastInsertId());
}

void setJournalField(Connection &c, qint32 entryId, const QString &field, const QVariant &value)
{
    businessesRequireField(journalFields, field);
    // The value passes through toStorage first, unlike in setContactField; EntryDate is among the
    // fields that can be written here.
    c.execute(QStringLiteral("UPDATE BusinessJournal SET %1 = ? WHERE EntryID = ?").arg(field), {DbValue::toStorage(value), entryId});
}

void deleteJournalEntry(Connection &c, qint32 entryId)
{
    c.execute(QStringLiteral("DELETE FROM BusinessJournal WHERE EntryID = ?"), {entryId});
}

QString unexpectedError(const QString &description)
{
    return QStringLiteral("An unexpected error has occurred:") + QStringLiteral("\n") + description;
}

} // namespace BusinessesStore
