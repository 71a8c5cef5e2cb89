/*
 * Puts a yearly date on a person or household and brings that owner's coming occurrence rows into
 * line with it. Both store functions take the same path: normalise the date given, read the stored
 * one, work out the next occurrence, and return early when there is nothing to write. Otherwise
 * writeDate does the SQL for either kind, steered by a DateKind that supplies the table and column
 * names.
 */
#include "contacts/model/nextoccurrence.h"

#include "names/households.h"
#include "platform/clock.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/dbvalue.h"
#include "platform/transaction.h"
#include "platform/yearlydate.h"

#include <QVariant>

namespace NextOccurrence {

namespace {

// Turns an invalid date into nullopt, so that "no date" has a single form and compares equal to an
// empty stored value.
std::optional<QDate> validDate(const std::optional<QDate> &date)
{
    if (date && date->isValid())
        return date;
    return std::nullopt;
}

std::optional<QDate> storedDate(const QVariant &value)
{
    const QDate date = DbValue::toDate(value);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// The columns of one kind of yearly date.
struct DateKind
{
    const char *ownerTable;      // the person's or household's table
    const char *ownerKey;        // its key column
    const char *ownerColumn;     // the date column on it
    const char *occurrenceTable; // the table of occurrences
    const char *occurrenceDate;  // the date column there
};

// These names are pasted into the SQL text, since a table or column cannot be bound to a "?"; they
// must stay fixed identifiers, in the field order of DateKind.
const DateKind birthdays{"GuestNames", "GuestID", "Birthday", "Birthdays", "Birthday"};
const DateKind anniversaries{"GroupIDs", "GroupID", "Anniversary", "Anniversaries", "Anniversary"};

// Writes the date on its owner and replaces the coming occurrence rows, all or nothing.
void writeDate(Connection &connection, const DateKind &kind, qint32 key, const std::optional<QDate> &date,
               const QDate &today, const QDate &next)
{
    const QString ownerTable = QLatin1String(kind.ownerTable);
    const QString ownerKey = QLatin1String(kind.ownerKey);
    const QString occurrenceTable = QLatin1String(kind.occurrenceTable);
    const QString occurrenceDate = QLatin1String(kind.occurrenceDate);
    Transaction transaction(connection);
    connection.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(ownerTable, QLatin1String(kind.ownerColumn), ownerKey),
                       {date ? QVariant(*date) : QVariant(), key});
    // A coming row that is already on the new occurrence stays, with whatever was tracked on it (a
    // birth year corrected, or another part of the program that added the row first).
    const QVariant kept = next.isValid() ? QVariant(next) : QVariant();
    // IS NOT matters when the date is cleared: kept is then Null, and "<> NULL" would match no
    // row, whereas IS NOT matches every dated one. With today 10 May and the next occurrence 3
    // June, a row on 20 August goes, while those on 3 June and 2 March stay.
    connection.execute(
        QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 >= ? AND %3 IS NOT ?").arg(occurrenceTable, ownerKey, occurrenceDate),
        {key, today, kept});
    // A cleared date has no next occurrence and adds no row. NOT EXISTS prevents a duplicate of
    // the row the DELETE spared; key and next are bound twice, for the SELECT and for the check.
    if (next.isValid())
        connection.execute(QStringLiteral("INSERT INTO %1 (%2, %3) SELECT ?, ? WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ?)")
                               .arg(occurrenceTable, ownerKey, occurrenceDate),
                           {key, next, key, next});
    transaction.commit();
}

} // namespace

QDate nextOccurrence(const QDate &date, const QDate &today)
{
    return YearlyDate::nextOccurrence(date, today);
}

std::optional<QString> futureDateRefusal(YearlyKind kind, const QDate &date, const QDate &today)
{
    if (!date.isValid() || date <= today)
        return std::nullopt;
    return kind == YearlyKind::Birthday
               ? QStringLiteral("A birthday cannot be later than today.  Please re-enter the birthday.")
               : QStringLiteral("An anniversary cannot be later than today.  Please re-enter the anniversary.");
}

StoredBirthday storeBirthday(Connection &connection, qint32 guestId, std::optional<QDate> birthday)
{
    const std::optional<QDate> date = validDate(birthday);
    const Recordset person =
        connection.query(QStringLiteral("SELECT Birthday, GuestOf FROM GuestNames WHERE GuestID = ?"), {guestId});
    if (person.isEmpty())
        throw DbError(DbError::Kind::General, QStringLiteral("There is no person %1.").arg(guestId));
    const std::optional<QDate> stored = storedDate(person.at(0, 0));
    const bool placeholder = DbValue::toBool(person.at(0, 1));
    // Read once, so that the age, the next occurrence and the limit for deleting rows agree even
    // if midnight passes meanwhile.
    const QDate today = Clock::current().today();

    StoredBirthday result;
    // For a placeholder the result describes the date already stored, not the one passed in.
    const std::optional<QDate> kept = placeholder ? stored : date;
    if (kept)
        result.nextOccurrence = nextOccurrence(*kept, today);
    result.age = kept ? Households::ageOn(*kept, today) : std::nullopt;
    // The result is filled in before this return, so the caller gets the occurrence and age even
    // when nothing is written.
    if (placeholder || kept == stored)
        return result;
    writeDate(connection, birthdays, guestId, kept, today, result.nextOccurrence);
    // Set only after writeDate has returned; a failed statement throws past it.
    result.changed = true;
    return result;
}

StoredAnniversary storeAnniversary(Connection &connection, qint32 groupId, std::optional<QDate> anniversary)
{
    const std::optional<QDate> date = validDate(anniversary);
    const Recordset household = connection.query(QStringLiteral("SELECT Anniversary FROM GroupIDs WHERE GroupID = ?"), {groupId});
    if (household.isEmpty())
        throw DbError(DbError::Kind::General, QStringLiteral("There is no household %1.").arg(groupId));
    const std::optional<QDate> stored = storedDate(household.at(0, 0));
    const QDate today = Clock::current().today();

    StoredAnniversary result;
    if (date)
        result.nextOccurrence = nextOccurrence(*date, today);
    // Two empty optionals compare equal, so clearing an anniversary that was never set writes
    // nothing; an empty one against a date differs and goes on to the write.
    if (date == stored)
        return result;
    writeDate(connection, anniversaries, groupId, date, today, result.nextOccurrence);
    result.changed = true;
    return result;
}

} // namespace NextOccurrence
