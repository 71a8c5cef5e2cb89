#include "invitations/invitationstore.h"

#include "names/households.h"
#include "platform/connection.h"
#include "platform/dbvalue.h"
#include "platform/prompts.h"
#include "platform/recordset.h"
#include "platform/transaction.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace {

QString inviteNamePart(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// Title, first, last name and suffix, the parts that hold a name joined by single blanks.
QString inviteMemberName(const QVariantList &row)
{
    QStringList parts;
    for (int column = 2; column <= 5; ++column) {
        const QString part = inviteNamePart(row.at(column)).trimmed();
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QLatin1Char(' '));
}

// Ascending by last name, then by the member cells from left to right.
bool inviteHouseholdBefore(const InvitationStore::Household &a, const InvitationStore::Household &b)
{
    const int byName = QString::compare(a.lastName, b.lastName, Qt::CaseInsensitive);
    if (byName != 0)
        return byName < 0;
    const qsizetype n = std::max(a.members.size(), b.members.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QString left = i < a.members.size() ? a.members[i].text : QString();
        const QString right = i < b.members.size() ? b.members[i].text : QString();
        const int byMember = QString::compare(left, right, Qt::CaseInsensitive);
        if (byMember != 0)
            return byMember < 0;
    }
    return false;
}

void giveRegistryGiftsBack(Connection &c, qint32 partyId, qint32 groupId)
{
    c.execute(QStringLiteral("UPDATE Registry SET Rcvd = Rcvd - IFNULL((SELECT SUM(IFNULL(GiftsGiven.Qty, 0)) "
                             "FROM GiftsGiven INNER JOIN PartyDetails ON PartyDetails.PartyGroupID = GiftsGiven.PartyGroupID "
                             "WHERE GiftsGiven.GiftID = Registry.GiftID AND PartyDetails.PartyID = ? AND PartyDetails.GroupID = ?), 0), "
                             "ReturnQty = ReturnQty - IFNULL((SELECT SUM(IFNULL(GiftsGiven.ReturnQty, 0)) "
                             "FROM GiftsGiven INNER JOIN PartyDetails ON PartyDetails.PartyGroupID = GiftsGiven.PartyGroupID "
                             "WHERE GiftsGiven.GiftID = Registry.GiftID AND PartyDetails.PartyID = ? AND PartyDetails.GroupID = ?), 0) "
                             "WHERE GiftID IN (SELECT GiftsGiven.GiftID FROM GiftsGiven INNER JOIN PartyDetails "
                             "ON PartyDetails.PartyGroupID = GiftsGiven.PartyGroupID "
                             "WHERE PartyDetails.PartyID = ? AND PartyDetails.GroupID = ?)"),
              {partyId, groupId, partyId, groupId, partyId, groupId});
}

QString inviteIdsJson(const QList<qint32> &ids)
{
    QStringList parts;
    parts.reserve(ids.size());
    for (const qint32 id : ids)
        parts << QString::number(id);
    return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
}

} // namespace

namespace InvitationStore {

QString allCategories()
{
    return QStringLiteral("All Family and Friends");
}

QStringList categories(Connection &c)
{
    const Recordset rows = c.query(QStringLiteral("SELECT Value FROM PickLists WHERE ListType = 'Category' AND EventTypeID = 0 "
                                                  "UNION SELECT DISTINCT Category FROM GroupIDs ORDER BY Value"));
    QStringList out;
    for (const QVariantList &row : rows.rows()) {
        if (!row.at(0).isNull())
            out << row.at(0).toString();
    }
    out << allCategories();
    return out;
}

QList<Household> households(Connection &c, qint32 partyId, const QString &category)
{
    const bool byCategory = category != allCategories();
    const QString columns = QStringLiteral("SELECT GuestNames.GroupID AS GroupID, GuestNames.GuestID AS GuestID, "
                                           "GuestNames.GTitle AS GTitle, GuestNames.GFName AS GFName, "
                                           "GuestNames.GLName AS GLName, GuestNames.GSuffix AS GSuffix, "
                                           "GuestNames.Type AS Type, ");
    // A household nobody in it is named yet (the user's own family before it is filled in) is no guest.
    const QString listCondition = QStringLiteral(" AND ") + Households::namedHouseholdSql(QStringLiteral("GroupIDs.GroupID"))
        + (byCategory ? QStringLiteral(" AND GroupIDs.Category = ?") : QString());
    const QString sql = columns
        + QStringLiteral("Invitees.GuestID AS Invited FROM GroupIDs INNER JOIN GuestNames ON GroupIDs.GroupID = GuestNames.GroupID "
                         "INNER JOIN Invitees ON GuestNames.GuestID = Invitees.GuestID WHERE Invitees.PartyID = ?")
        + listCondition + QStringLiteral(" UNION ") + columns
        + QStringLiteral("NULL AS Invited FROM GroupIDs INNER JOIN GuestNames ON GroupIDs.GroupID = GuestNames.GroupID "
                         "WHERE GuestNames.GuestID NOT IN (SELECT Invitees.GuestID FROM Invitees WHERE Invitees.PartyID = ?)")
        + listCondition + QStringLiteral(" ORDER BY GroupID, Type, GLName, GFName");
    QVariantList params{partyId};
    if (byCategory)
        params << category;
    params << partyId;
    if (byCategory)
        params << category;
    const Recordset rows = c.query(sql, params);

    QList<Household> out;
    qint32 currentGroup = 0;
    for (const QVariantList &row : rows.rows()) {
        const qint32 groupId = row.at(0).toInt();
        const int type = row.at(6).toInt();
        if (out.isEmpty() || groupId != currentGroup) {
            currentGroup = groupId;
            Household household;
            household.groupId = groupId;
            if (type == 0)
                household.lastName = inviteNamePart(row.at(4));
            out.append(household);
        }
        Household &household = out.last();
        if (type == 2 && household.members.size() == 1)
            household.members.append(MemberCell{}); // no significant other: children start in the third cell
        household.members.append(MemberCell{inviteMemberName(row), row.at(1).toInt(), !row.at(7).isNull()});
    }
    std::stable_sort(out.begin(), out.end(), inviteHouseholdBefore);
    return out;
}

void InviteAll(Connection &c, qint32 partyId, QList<Household> &households)
{
    QList<qint32> newGroups;   // households whose PartyDetails row may be missing
    QList<qint32> newPrimary;  // members to insert as Primary
    QList<qint32> newOthers;   // members to insert as not Primary
    QList<qint32> keptPrimary; // stored members that become Primary
    QList<qint32> keptOthers;  // stored members that stop being Primary
    for (Household &household : households) {
        QList<bool> stored;
        for (MemberCell &member : household.members) {
            stored << member.invited;
            if (!member.invited && !member.text.trimmed().isEmpty()) {
                member.invited = true;
                household.changed = true;
            }
        }
        if (!household.changed)
            continue;
        // The rows SaveFamilyRow writes for a household whose members are all invited.
        int primaryColumn = -1;
        for (int i = 0; i < household.members.size() && primaryColumn < 0; ++i) {
            if (!household.members[i].text.isEmpty() && household.members[i].invited)
                primaryColumn = i;
        }
        if (primaryColumn < 0)
            continue;
        newGroups << household.groupId;
        for (int i = 0; i < household.members.size(); ++i) {
            const MemberCell &member = household.members[i];
            if (member.text.isEmpty() || !member.invited)
                continue;
            const bool primary = i == primaryColumn;
            if (stored[i])
                (primary ? keptPrimary : keptOthers) << member.guestId;
            else
                (primary ? newPrimary : newOthers) << member.guestId;
        }
    }

    Transaction transaction(c);
    if (!newGroups.isEmpty())
        c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID) SELECT ?, j.value FROM json_each(?) AS j "
                                 "WHERE NOT EXISTS (SELECT 1 FROM PartyDetails WHERE PartyID = ? AND GroupID = j.value)"),
                  {partyId, inviteIdsJson(newGroups), partyId});
    for (const bool primary : {true, false}) {
        const QList<qint32> &added = primary ? newPrimary : newOthers;
        if (!added.isEmpty())
            c.execute(QStringLiteral("INSERT INTO Invitees (PartyID, GuestID, [Primary]) SELECT ?, value, ? FROM json_each(?)"),
                      {partyId, primary ? -1 : 0, inviteIdsJson(added)});
        const QList<qint32> &kept = primary ? keptPrimary : keptOthers;
        if (!kept.isEmpty())
            c.execute(QStringLiteral("UPDATE Invitees SET [Primary] = ? WHERE PartyID = ? AND [Primary] <> ? "
                                     "AND GuestID IN (SELECT value FROM json_each(?))"),
                      {primary ? -1 : 0, partyId, primary ? -1 : 0, inviteIdsJson(kept)});
    }
    transaction.commit();
}

QString removalQuestion(const QString &lastName, bool answered, bool gifts)
{
    QString text = QStringLiteral("The ") + lastName + QStringLiteral(" party has ");
    if (answered)
        text += QStringLiteral("already RSVPd ");
    if (gifts)
        text += answered ? QStringLiteral("and sent gifts ") : QStringLiteral("sent gifts ");
    text += QStringLiteral("for this event/party.  ");
    text += QStringLiteral("If you remove them from your invitation list, you will lose their ");
    if (answered)
        text += QStringLiteral("RSVP information ");
    if (gifts)
        text += answered ? QStringLiteral("and gift information ") : QStringLiteral("gift information ");
    text += QStringLiteral("for this event.  Do you want to continue? ");
    return text;
}

bool SaveFamilyRow(Connection &c, qint32 partyId, qint32 groupId, const QString &lastName,
                   const QList<MemberCell> &members, bool skipQuestion)
{
    Transaction transaction(c);
    int primaryColumn = -1;
    int invitedCount = 0;
    for (int i = 0; i < members.size(); ++i) {
        if (members[i].text.isEmpty() || !members[i].invited)
            continue;
        if (primaryColumn < 0) {
            primaryColumn = i;
            c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID) SELECT ?, ? WHERE NOT EXISTS "
                                     "(SELECT 1 FROM PartyDetails WHERE PartyID = ? AND GroupID = ?)"),
                      {partyId, groupId, partyId, groupId});
        }
        ++invitedCount;
    }

    // The household's stored invitations, read once: each member's row is then written by key only
    // when it has to change. CROSS JOIN keeps the household's few people as the outer loop instead
    // of every invitation of the party.
    QHash<qint32, bool> storedPrimary;
    const Recordset storedRows = c.query(QStringLiteral("SELECT Invitees.GuestID, Invitees.[Primary] FROM GuestNames CROSS JOIN "
                                                        "Invitees ON Invitees.GuestID = GuestNames.GuestID "
                                                        "WHERE Invitees.PartyID = ? AND GuestNames.GroupID = ?"),
                                         {partyId, groupId});
    for (const QVariantList &row : storedRows.rows())
        storedPrimary.insert(row.at(0).toInt(), DbValue::toBool(row.at(1)));

    bool refused = false;
    bool answered = false;
    bool gifts = false;
    bool givenBack = false;
    for (int i = 0; i < members.size(); ++i) {
        const MemberCell &member = members[i];
        // An empty cell is passed over: a member without any name may stand before named children.
        if (member.text.isEmpty())
            continue;
        const auto storedRow = storedPrimary.constFind(member.guestId);
        const bool stored = storedRow != storedPrimary.cend();
        if (member.invited) {
            const int primary = i == primaryColumn ? -1 : 0;
            if (!stored)
                c.execute(QStringLiteral("INSERT INTO Invitees (PartyID, GuestID, [Primary]) VALUES (?, ?, ?)"),
                          {partyId, member.guestId, primary});
            else if (storedRow.value() != (primary != 0))
                c.execute(QStringLiteral("UPDATE Invitees SET [Primary] = ? WHERE PartyID = ? AND GuestID = ?"),
                          {primary, partyId, member.guestId});
            continue;
        }
        if (!stored)
            continue;
        if (!skipQuestion) {
            const Recordset answer = c.query(QStringLiteral("SELECT RSVPd, GReceived, GDescription FROM PartyDetails "
                                                            "WHERE PartyID = ? AND GroupID = ?"),
                                             {partyId, groupId});
            if (!answer.isEmpty()) {
                answered = answered || DbValue::toBool(answer.at(0, 0));
                gifts = gifts || DbValue::toBool(answer.at(0, 1)) || !inviteNamePart(answer.at(0, 2)).isEmpty();
            }
            if (invitedCount == 0 && (answered || gifts)) {
                if (!Prompts::current().askYesNo(removalQuestion(lastName, answered, gifts))) {
                    refused = true;
                    continue;
                }
                refused = false;
                if (!givenBack)
                    giveRegistryGiftsBack(c, partyId, groupId);
                givenBack = true;
            }
        }
        c.execute(QStringLiteral("DELETE FROM Invitees WHERE PartyID = ? AND GuestID = ?"), {partyId, member.guestId});
    }

    if (primaryColumn < 0 && !refused) {
        // no invited member outlives its household's row, not even one without a name, which no cell shows
        c.execute(QStringLiteral("DELETE FROM Invitees WHERE PartyID = ? AND GuestID IN (SELECT GuestID FROM GuestNames WHERE GroupID = ?)"),
                  {partyId, groupId});
        c.execute(QStringLiteral("DELETE FROM PartyDetails WHERE PartyID = ? AND GroupID = ?"), {partyId, groupId});
    }
    transaction.commit();
    return refused;
}

void UnInviteAll(Connection &c, qint32 partyId, QList<Household> &households)
{
    Transaction transaction(c);
    for (Household &household : households) {
        for (MemberCell &member : household.members) {
            if (member.invited && !member.text.trimmed().isEmpty()) {
                member.invited = false;
                household.changed = true;
            }
        }
        if (household.changed)
            SaveFamilyRow(c, partyId, household.groupId, household.lastName, household.members, true);
    }
    transaction.commit();
}

} // namespace InvitationStore
