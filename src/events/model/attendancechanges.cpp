/*
 * Remembers under a caller's key that attendance totals were computed, and later tells whether
 * that still holds; both calls share one watch name.
 */
#include "events/model/attendancechanges.h"

#include "platform/changemarks.h"

namespace AttendanceChanges {

namespace {

const QString attendanceWatch = QStringLiteral("AttendanceTotals");

QList<ChangeMarks::WatchedTable> attendanceSources()
{
    // These are the columns AttendanceSummary joins, filters and sums on; a column added there
    // belongs here too.
    const auto watched = ChangeMarks::everyRowAnd;
    return {watched("PartyDetails", "PartyID, GroupID, RSVPd"), watched("Invitees", "PartyID, GuestID, Attending"),
            watched("GuestNames", "GuestID, GroupID"), watched("GroupIDs", "GroupID, Category")};
}

} // namespace

bool unchangedSince(Connection &connection, const QString &key)
{
    return ChangeMarks::holds(connection, attendanceWatch, key);
}

void markComputed(Connection &connection, const QString &key)
{
    ChangeMarks::mark(connection, attendanceWatch, key, attendanceSources());
}

} // namespace AttendanceChanges
