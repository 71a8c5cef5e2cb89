#include "home/model/history.h"

#include "home/model/reminders.h"
#include "platform/connection.h"
#include "platform/dberror.h"

namespace {

// The history's edited field as the occurrence row names it.
QString historyColumnOf(const QString &field)
{
    if (field == QLatin1String("Called"))
        return QStringLiteral("Called");
    if (field == QLatin1String("Gift Sent"))
        return QStringLiteral("GiftSent");
    if (field == QLatin1String("Date Sent"))
        return QStringLiteral("DateGiftSent");
    if (field == QLatin1String("Gift Description"))
        return QStringLiteral("GiftDescription");
    return QString();
}

} // namespace

namespace History {

QString title(qint32 type, const QString &name)
{
    switch (type) {
    case Birthdays: return QStringLiteral("Bithday History for ") + name;
    case Anniversaries: return QStringLiteral("Anniversary History for ") + name;
    case HolidayCards: return QStringLiteral("Holiday Card History for ") + name;
    default: return QString();
    }
}

Recordset load(Connection &c, qint32 type, qint32 id, const QString &name)
{
    switch (type) {
    case Birthdays:
        return c.query(QStringLiteral("SELECT GuestNames.GuestID, Birthdays.Birthday, "
                                      "DateDiff('yyyy', GuestNames.Birthday, Birthdays.Birthday) AS Age, Birthdays.Called, "
                                      "Birthdays.GiftSent AS [Gift Sent], Birthdays.DateGiftSent AS [Date Sent], "
                                      "Birthdays.GiftDescription AS [Gift Description] "
                                      "FROM GuestNames INNER JOIN Birthdays ON GuestNames.GuestID = Birthdays.GuestID "
                                      "WHERE GuestNames.GuestID = ? ORDER BY Birthdays.Birthday DESC"),
                       {id});
    case Anniversaries:
        return c.query(QStringLiteral("SELECT GroupIDs.GroupID, Anniversaries.Anniversary, "
                                      "DateDiff('yyyy', GroupIDs.Anniversary, Anniversaries.Anniversary) AS [Anniversary #], "
                                      "Anniversaries.Called, Anniversaries.GiftSent AS [Gift Sent], "
                                      "Anniversaries.DateGiftSent AS [Date Sent], Anniversaries.GiftDescription AS [Gift Description] "
                                      "FROM GroupIDs INNER JOIN Anniversaries ON GroupIDs.GroupID = Anniversaries.GroupID "
                                      "WHERE Anniversaries.GroupID = ? ORDER BY Anniversaries.Anniversary DESC"),
                       {id});
    case HolidayCards:
        return c.query(QStringLiteral("SELECT Parties.Date AS Date, "
                                      "Sum(CASE WHEN PartyDetails.SendCard <> 0 THEN 1 ELSE 0 END) AS [Cards Sent], "
                                      "Sum(CASE WHEN PartyDetails.ReceivedCard <> 0 THEN 1 ELSE 0 END) AS [Cards Received] "
                                      "FROM Parties INNER JOIN PartyDetails ON Parties.PartyID = PartyDetails.PartyID "
                                      "WHERE Parties.PartyName = ? GROUP BY Parties.Date ORDER BY Parties.Date DESC"),
                       {name});
    default: return Recordset();
    }
}

QVariant save(Connection &c, qint32 type, qint32 id, const QDate &occurrence, const QString &field, const QVariant &value)
{
    const QString column = historyColumnOf(field);
    if (column.isEmpty() || (type != Birthdays && type != Anniversaries))
        throw DbError(DbError::Kind::General, QStringLiteral("That column cannot be changed."));
    if (column == QLatin1String("GiftDescription")) {
        // As typed: the history does not trim.
        const QString text = value.toString().isNull() ? QStringLiteral("") : value.toString();
        c.execute(type == Birthdays ? QStringLiteral("UPDATE Birthdays SET GiftDescription = ? WHERE GuestID = ? AND Birthday = ?")
                                    : QStringLiteral("UPDATE Anniversaries SET GiftDescription = ? WHERE GroupID = ? AND Anniversary = ?"),
                  {text, id, occurrence});
        return text;
    }
    return Reminders::saveOccurrence(c, type, id, occurrence, column, value);
}

} // namespace History
