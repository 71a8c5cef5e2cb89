/*
 * Builds and runs the query behind the events list, and makes the text of the filter entry for the
 * honoured children. load() grows the statement and its list of values side by side, so a
 * condition with a "?" must add its value at the same step. The order it asks for when grouping is
 * the one EventsGridModel::showEvents() builds its headings from.
 */
#include "events/model/eventslist.h"

#include "app/model/appsettings.h"
#include "events/model/honoureeheading.h"
#include "platform/clock.h"
#include "platform/connection.h"

#include <QSet>

namespace EventsList {

Options fromSettings(Show show, const EventModel::SpecialTypes &special)
{
    Options options;
    options.hidePast = AppSettings::hidePastEvents();
    options.sort = AppSettings::sortEvents();
    options.group = AppSettings::groupEvents();
    options.show = show;
    // Read once, so that the days until an event and the hiding of past events are measured from
    // the same moment.
    options.now = Clock::current().now();
    options.special = special;
    return options;
}

// With grouping and sort 0 this gives "ORDER BY Parties.HonorGuestIDs, Parties.Date ASC,
// Parties.PartyName ASC". The ids come first so that events of the same children are neighbours;
// an empty text sorts ahead of any ids.
QString orderClause(bool group, qint32 sort)
{
    const QString byDate = QStringLiteral("Parties.Date ASC, Parties.PartyName ASC");
    const QString byName = QStringLiteral("Parties.PartyName ASC, Parties.Date ASC");
    return QStringLiteral("ORDER BY ") + (group ? QStringLiteral("Parties.HonorGuestIDs, ") : QString())
        + (sort == 0 ? byDate : byName);
}

Recordset load(Connection &c, const Options &options)
{
    QString sql = QStringLiteral(
        "SELECT Parties.EventTypeID, Parties.PartyID, Parties.PartyName, Parties.GivenBy, Parties.Date, Parties.Time, "
        "Parties.EndTime, DateDiff('d', ?, Parties.Date) AS DaysUntil, Parties.AddToTaskList, Parties.Theme, "
        "Parties.Address, Parties.City, Parties.State, Parties.PostalCode, Parties.Country, Parties.EstGuests, "
        "Parties.Style, Parties.Colors, Parties.FoodService, Parties.Notes, Parties.HonorGuestIDs, "
        "Parties.TrackInvitations, Parties.TrackBudget, Parties.TrackGifts, Parties.TrackHonors, Parties.TrackVolFood, "
        "Parties.CandleLighting FROM Parties WHERE ");
    // The values follow the marks in the text: now for DaysUntil, the three special types, then
    // now again if past events are hidden. That makes four values, or five.
    QVariantList values{options.now};
    sql += EventModel::SpecialTypes::excludedCondition();
    values << options.special.values();
    if (options.hidePast) {
        // The brackets are needed: without them the OR would let undated events past the
        // conditions before it.
        sql += QStringLiteral(" AND (Parties.Date >= ? OR Parties.Date IS NULL)");
        values << options.now;
    }
    switch (options.show) {
    case Show::All: break;
    case Show::Other: sql += QStringLiteral(" AND (Parties.HonorGuestIDs IS NULL OR Parties.HonorGuestIDs = '')"); break;
    // A null is not "<> ''" in SQL, so events with null ids drop out here, while the case above
    // has to ask for null by name.
    case Show::Honoured: sql += QStringLiteral(" AND Parties.HonorGuestIDs <> ''"); break;
    }
    sql += QLatin1Char(' ') + orderClause(options.group, options.sort);
    return c.query(sql, values);
}

QString honouredEntryText(Connection &c)
{
    const Recordset rows = c.query(QStringLiteral(
        "SELECT GuestNames.GuestID, GuestNames.GFName, GuestNames.GSuffix, %1 "
        "FROM (Parties INNER JOIN PartyGuestHonorIDs ON Parties.PartyID = PartyGuestHonorIDs.PartyID) "
        "INNER JOIN GuestNames ON PartyGuestHonorIDs.GuestID = GuestNames.GuestID ORDER BY PartyGuestHonorIDs.rowid")
        .arg(Module1::honoureeGenderColumn()));
    // A child honoured by several events has a row for each, and the first one decides its place:
    // ids 12, 7, 12 give 12, then 7.
    QSet<qint32> named;
    QList<Module1::HonoureeName> children;
    for (const Recordset::Row row : rows.records()) {
        const qint32 guestId = row["GuestID"].toInt();
        if (named.contains(guestId))
            continue;
        named.insert(guestId);
        children.append({row["GFName"].toString(), row["GSuffix"].toString(), row["Gender"].toString()});
    }
    return Module1::honoreeHeading(children);
}

} // namespace EventsList
