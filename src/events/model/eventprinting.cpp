/*
 * Composes what the events screen's print commands hand to a report, without running a query or
 * opening a window. command() turns a list and an event id into a report name, a query text with
 * its bound value, and a title; properties() then flattens that result, together with the formats,
 * connection string and criteria, into name and value pairs. The event id travels as a bound value
 * beside the query and is not written into its text.
 */
#include "events/model/eventprinting.h"

namespace EventPrinting {

QString journalQuery()
{
    return QStringLiteral("SELECT PartyID, EntryID, EntryDate, Subject, Entry FROM Journal WHERE Journal.PartyID = ? "
                          "ORDER BY EntryDate");
}

Command command(List list, qint32 partyId)
{
    // One value serves all six lists because each query text has exactly one "?". A query with a
    // second "?" needs its own list, in the order of its marks.
    const QVariantList event{partyId};
    switch (list) {
    case List::Journal: return {QStringLiteral("rptJournal"), QStringLiteral("SQL"), journalQuery(), event, QStringLiteral("Event Journal")};
    case List::Notes:
        return {QStringLiteral("rptEventNotes"), QStringLiteral("SQL"), QStringLiteral("SELECT Parties.Notes FROM Parties WHERE PartyID = ?"),
                event, QStringLiteral("Notes")};
    // The text here is a bare condition with a leading blank, not a whole SELECT, so it goes out
    // under "SQLWhere". properties() uses whichever name stands in queryProperty.
    case List::Roles:
        return {QStringLiteral("Guests with Roles"), QStringLiteral("SQLWhere"), QStringLiteral(" WHERE Invitees.PartyID = ?"), event,
                QStringLiteral("Roles / Honors")};
    case List::CandleLighting:
        // The inner joins drop a candle that no invitee is assigned to, and give one row per
        // invitee where several share it. CandleID as second sort key keeps the rows of one candle
        // together when two candles have the same number.
        return {QStringLiteral("CandleLighting"), QStringLiteral("SQL"),
                QStringLiteral("SELECT CandleLighting.PartyID, CandleLighting.CandleID, CandleLighting.CandleNo, GuestNames.GFName, "
                               "Invitees.PhoneticSpelling, Invitees.Relationship, CandleLighting.Song, CandleLighting.CandleNotes "
                               "FROM CandleLighting INNER JOIN Invitees ON CandleLighting.CandleID = Invitees.CandleID "
                               "INNER JOIN GuestNames ON GuestNames.GuestID = Invitees.GuestID "
                               "INNER JOIN GroupIDs ON GroupIDs.GroupID = GuestNames.GroupID "
                               "WHERE CandleLighting.PartyID = ? ORDER BY CandleLighting.CandleNo, CandleLighting.CandleID"),
                event, QStringLiteral("Candle Lighting List")};
    case List::FoodVolunteers:
        // trim takes off the blank left by an empty suffix: "Lee", "Ann" and "" give "Lee, Ann".
        // USERLOCALE is not a built-in collation, so the connection that runs the query must know
        // it.
        return {QStringLiteral("rptFoodVolunteers"), QStringLiteral("SQL"),
                QStringLiteral("SELECT FoodItemID, PartyID, FoodVolunteers.GuestID, "
                               "trim(GLName || ', ' || GFName || ' ' || GSuffix) AS GuestName, FoodItem, FoodQty, FoodNotes "
                               "FROM FoodVolunteers INNER JOIN GuestNames ON FoodVolunteers.GuestID = GuestNames.GuestID "
                               "WHERE PartyID = ? ORDER BY GLName COLLATE USERLOCALE, GFName COLLATE USERLOCALE, GSuffix COLLATE USERLOCALE"),
                event, QStringLiteral("Food Volunteers")};
    // Leaves the switch for the return below it, so the function ends in a return on each path.
    // With no default label, the compiler can warn when a new list has no case.
    case List::Aliyot: break;
    }
    return {QStringLiteral("rptAliyot"), QStringLiteral("SQL"),
            QStringLiteral("SELECT Aliyot.PartyID, Aliyot.AliyahID, Aliyot.AliyahNo, Aliyot.Aliyah, GuestNames.Sect, GuestNames.GFName, "
                           "GuestNames.HebrewName, Aliyot.AliyahNote "
                           "FROM GroupIDs INNER JOIN GuestNames ON GroupIDs.GroupID = GuestNames.GroupID "
                           "INNER JOIN Invitees ON GuestNames.GuestID = Invitees.GuestID "
                           "INNER JOIN Aliyot ON Invitees.AliyahID = Aliyot.AliyahID WHERE Aliyot.PartyID = ? "
                           "ORDER BY Aliyot.AliyahNo, Aliyot.AliyahID"),
            event, QStringLiteral("Aliyot")};
}

QList<QPair<QString, QVariant>> properties(const Command &command, const Formats &formats, const QString &connectionString,
                                           const QString &criteria)
{
    // A list rather than a map, because the order of the pairs counts. The "ReportName" pair
    // carries the title; command.reportName is not among the pairs, so the caller needs it
    // separately to pick the report.
    return {{QStringLiteral("TimeFormat"), formats.timeFormat},
            {QStringLiteral("DateFormat"), formats.dateFormat},
            {QStringLiteral("ConnectionString"), connectionString},
            {command.queryProperty, command.query},
            {QStringLiteral("SQLParameters"), command.parameters},
            {QStringLiteral("Criteria"), criteria},
            {QStringLiteral("ReportName"), command.title}};
}

} // namespace EventPrinting
