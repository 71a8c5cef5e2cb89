#include "events/model/attendancesummary.h"

#include "platform/cdbconnection.h"
#include "platform/connection.h"

// Households invited and answered, and guests invited, attending, not attending and without an
// answer, of one party: two set-based statements instead of one per count. A guest counts only
// when its household has a PartyDetails row for the party; the category, when given, is bound.
void AttendanceSummary(qint32 lngPartyID, QList<qint32> &Results, CDBConnection &cnnDB, const QString &Category)
{
    Connection &c = cnnDB.DBConnection();
    const bool byCategory = !Category.isEmpty();
    const QString categoryCondition = byCategory ? QStringLiteral(" AND GroupIDs.Category = ?") : QString();
    QVariantList params{lngPartyID};
    if (byCategory)
        params << Category;

    const Recordset households = c.query(
        QStringLiteral("SELECT COUNT(*) AS Invited, COALESCE(SUM(PartyDetails.RSVPd = -1), 0) AS Answered "
                       "FROM GroupIDs INNER JOIN PartyDetails ON GroupIDs.GroupID = PartyDetails.GroupID "
                       "WHERE PartyDetails.PartyID = ?")
            + categoryCondition,
        params);
    // CROSS JOIN keeps the party's households as the outer loop: each household's people then come
    // from the GuestNames index at once, where starting from the invitations looked every guest's
    // person, household row and household up one by one.
    const Recordset guests = c.query(
        QStringLiteral("SELECT COUNT(*) AS Invited, "
                       "COALESCE(SUM(PartyDetails.RSVPd = -1 AND Invitees.Attending = -1), 0) AS Attending, "
                       "COALESCE(SUM(PartyDetails.RSVPd = -1 AND Invitees.Attending = 0), 0) AS NotAttending, "
                       "COALESCE(SUM(PartyDetails.RSVPd = 0 AND Invitees.Attending = 0), 0) AS Unanswered "
                       "FROM PartyDetails "
                       "CROSS JOIN GroupIDs ON GroupIDs.GroupID = PartyDetails.GroupID "
                       "CROSS JOIN GuestNames ON GuestNames.GroupID = GroupIDs.GroupID "
                       "CROSS JOIN Invitees ON Invitees.GuestID = GuestNames.GuestID "
                       "AND Invitees.PartyID = PartyDetails.PartyID "
                       "WHERE PartyDetails.PartyID = ?")
            + categoryCondition,
        params);

    while (Results.size() < 7)
        Results.append(0);
    Results[0] = households.at(0, 0).toInt();
    Results[1] = households.at(0, 1).toInt();
    Results[2] = Results[0] - Results[1];
    Results[3] = guests.at(0, 0).toInt();
    Results[4] = guests.at(0, 1).toInt();
    Results[5] = guests.at(0, 2).toInt();
    Results[6] = guests.at(0, 3).toInt();
}
