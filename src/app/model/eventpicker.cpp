/*
 * Builds one SELECT over the Parties table from a Listing and runs it, assembling the text from
 * fixed pieces while type ids and the date go separately as values, in the order of their ? marks.
 */
#include "app/model/eventpicker.h"

#include "platform/connection.h"

namespace {

// The condition of each tracking, from this fixed table only.
QString trackedCondition(EventPicker::Tracked tracked)
{
    switch (tracked) {
    case EventPicker::Tracked::Invitations: return QStringLiteral("AND TrackInvitations = -1 ");
    case EventPicker::Tracked::Budget: return QStringLiteral("AND TrackBudget = -1 ");
    case EventPicker::Tracked::Gifts: return QStringLiteral("AND TrackGifts = -1 ");
    case EventPicker::Tracked::Any: break;
    }
    return QString();
}

} // namespace

namespace EventPicker {

Recordset entries(Connection &c, const Listing &listing)
{
    QString sql = QStringLiteral("SELECT PartyID, PartyName, [Date] FROM Parties ");
    QVariantList values;
    // Both branches open the WHERE, so each later condition can start with AND.
    if (listing.events) {
        sql += QStringLiteral("WHERE Parties.EventTypeID <> ? AND Parties.EventTypeID <> ? AND Parties.EventTypeID <> ? ");
        values << listing.holidayCardType << listing.familyAndFriendsType << listing.greetingCardType;
    } else {
        sql += QStringLiteral("WHERE Parties.EventTypeID = ? ");
        values << listing.holidayCardType;
    }
    // In SQL a comparison with NULL is not true, so undated entries need the second test to stay;
    // the brackets keep the OR from undoing the type condition.
    if (listing.from) {
        sql += QStringLiteral("AND ([Date] >= ? OR [Date] IS NULL) ");
        values << *listing.from;
    }
    sql += trackedCondition(listing.tracked);
    sql += listing.byName ? QStringLiteral("ORDER BY PartyName ASC, Date ASC") : QStringLiteral("ORDER BY Date ASC, PartyName ASC");
    return c.query(sql, values);
}

} // namespace EventPicker
