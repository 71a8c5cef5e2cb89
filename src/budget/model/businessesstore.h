#pragma once

#include "platform/modelapi.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

KELVORA_MODEL_API_BEGIN

class Connection;

// The reads and writes of the business contacts (Businesses, BusinessContacts, BusinessJournal,
// BusinessCategories, CategoriesToBusinesses), callable without a window. A business is listed
// when it is visible and neither of the two pseudo-businesses that own the budget and actual-costs
// worksheets. Every value is bound; column names come only from the fixed lists below. Failures
// throw DbError (a name another row has: its DuplicateKey kind).
namespace BusinessesStore {

struct Entry
{
    qint32 id = 0;
    QString name;
};

// The business categories by name.
QList<Entry> businessCategories(Connection &c);
// The listed businesses by name: all of them (categoryId 0 or less) or those of one business category.
QList<Entry> listedBusinesses(Connection &c, qint32 categoryId);

// Columns of Businesses that the screens' fields write.
enum class Column { BusinessPhone, Fax, Address, City, State, PostalCode, Country, WWW, Notes };

struct Details
{
    qint32 id = 0;
    QString name;
    QString values[9]; // by Column; a Null column as empty text
    const QString &value(Column column) const { return values[int(column)]; }
};
// The business's row, or nothing when it is gone.
std::optional<Details> business(Connection &c, qint32 businessId);

// Writes the name as given; a name another business has throws DuplicateKey.
void rename(Connection &c, qint32 businessId, const QString &name);
void setColumn(Connection &c, qint32 businessId, Column column, const QString &value);
// The distinct values of City or State over all businesses, in order; Null gives an empty entry.
QStringList distinctValues(Connection &c, Column column);

// What adding a business by name from the business dialog came to.
struct AddResult
{
    enum Outcome { Added, MadeVisible, AlreadyListed } outcome = Added;
    QString storedName; // the business's name as stored
};
// Looks the (trimmed) name up without regard to letter case: none gives a new visible business, a
// hidden one is made visible, a listed one is left alone.
AddResult addBusiness(Connection &c, const QString &name);

// The usage lines of the delete question: one per worksheet of the business, "event (date) for
// category", the date in the given Qt format (empty when the event has none).
QStringList usageLines(Connection &c, qint32 businessId, const QString &qtDateFormat);
// The delete question for a business with these usage lines.
QString deleteQuestion(const QString &name, const QStringList &usage);
// The vendor categories in which the business's quote is the contract vendor.
QList<qint32> contractCategories(Connection &c, qint32 businessId);
// Deletes the business with everything that hangs on it (the database's cascades) and re-posts the
// categories whose contract vendor it was, in one transaction. Returns those categories.
QList<qint32> deleteBusiness(Connection &c, qint32 businessId);

// Business categories.
inline constexpr const char *newCategoryName = "New Category";
// Adds a "New Category" row unless one of that name exists; returns whether it added one.
bool addCategoryPlaceholder(Connection &c);
void renameCategory(Connection &c, qint32 categoryId, const QString &name);
void deleteCategory(Connection &c, qint32 categoryId);
// The business's categories.
QList<qint32> assignedCategories(Connection &c, qint32 businessId);
void setAssigned(Connection &c, qint32 businessId, qint32 categoryId, bool assigned);

// Contacts: the rows of a business as the grids show them (BusinessID, ContactID, ContactName,
// JobTitle, EMail, Phone, Mobile, Fax, Pager), optionally by name.
inline constexpr const char *newContactName = "<New Contact>";
QList<QVariantList> contacts(Connection &c, qint32 businessId, bool byName);
inline const QStringList contactFields = {QStringLiteral("BusinessID"), QStringLiteral("ContactID"), QStringLiteral("ContactName"),
                                          QStringLiteral("JobTitle"),   QStringLiteral("EMail"),     QStringLiteral("Phone"),
                                          QStringLiteral("Mobile"),     QStringLiteral("Fax"),       QStringLiteral("Pager")};
// Adds a "<New Contact>"; a business that has one already throws DuplicateKey.
void addContactPlaceholder(Connection &c, qint32 businessId);
// Writes one column (one of contactFields from ContactName on); a name the business has throws DuplicateKey.
void setContactField(Connection &c, qint32 contactId, const QString &field, const QVariant &value);
void deleteContact(Connection &c, qint32 contactId);

// Journal: the business's entries newest first (BusinessID, EntryID, EntryDate, Subject, Entry).
inline constexpr const char *newJournalEntry = "<New Journal Entry>";
QList<QVariantList> journal(Connection &c, qint32 businessId);
inline const QStringList journalFields = {QStringLiteral("BusinessID"), QStringLiteral("EntryID"), QStringLiteral("EntryDate"),
                                          QStringLiteral("Subject"), QStringLiteral("Entry")};
// Adds an entry dated now (the clock's); returns its EntryID.
qint32 addJournalEntry(Connection &c, qint32 businessId);
void setJournalField(Connection &c, qint32 entryId, const QString &field, const QVariant &value);
void deleteJournalEntry(Connection &c, qint32 entryId);

// "An unexpected error has occurred:" with the failure's description (its number stays in its detail).
QString unexpectedError(const QString &description);

} // namespace BusinessesStore

KELVORA_MODEL_API_END
