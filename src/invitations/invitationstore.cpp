/*
 * Loads an event's guest list as households of member cells and writes the invitations back. A
 * person's invitation is an Invitees row, and a household with somebody invited also has a
 * PartyDetails row, which the writers here add and remove along with the invitations. The loader
 * fills the cells and their invited flags in the fixed order the grid shows. The writers take
 * those cells: one saves a single household by comparing it with the stored rows, while two others
 * change whole lists at once, trusting the flags they are handed and sending ids as JSON arrays to
 * set-based statements. Each writer does its work in one transaction, committed at the end.
 */
#include "invitations/invitationstore.h"

#include "names/households.h"
#include "platform/connection.h"
#include "platform/dbvalue.h"
#include "platform/nameorder.h"
#include "platform/prompts.h"
#include "platform/preparedstatement.h"
#include "platform/recordset.h"
#include "platform/transaction.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// A database NULL becomes an empty string, so SaveFamilyRow can test the gift description with
// isEmpty alone.
QString inviteNamePart(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// Title, first, last name and suffix (columns 2 to 5 of the row), the parts that hold a name
// joined by single blanks.
QString inviteMemberName(const PreparedStatement &row)
{
    QStringList parts;
    for (int column = 2; column <= 5; ++column) {
        const QString part = row.text(column).trimmed();
        // Blank parts are left out before joining, so "Dr.", "", "Lee", "" gives "Dr. Lee" without
        // a double blank. A member with no part at all gives an empty text, which the writers
        // treat as a cell to pass over.
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QLatin1Char(' '));
}

// A household's place in the list: its last name's key, then its member cells' from left to
// right, each made once.
struct InviteHouseholdKeys
{
    // The key has no default constructor, so the struct has to be built with this field already
    // filled, as inviteHouseholdKeys does.
    QCollatorSortKey lastName;
    std::vector<QCollatorSortKey> members;
};

// Building a collation key costs far more than comparing two, so the keys are made once per
// household here and not inside the sort's comparisons.
InviteHouseholdKeys inviteHouseholdKeys(const InvitationStore::Household &household)
{
    InviteHouseholdKeys keys{NameOrder::sortKey(household.lastName), {}};
    keys.members.reserve(size_t(household.members.size()));
    for (const InvitationStore::MemberCell &member : household.members)
        keys.members.push_back(NameOrder::sortKey(member.text));
    return keys;
}

// Ascending by last name, then by the member cells from left to right, a missing cell first.
bool inviteHouseholdBefore(const InviteHouseholdKeys &a, const InviteHouseholdKeys &b)
{
    // compare returns a negative, zero or positive number; zero falls through to the member cells.
    if (const int byName = a.lastName.compare(b.lastName))
        return byName < 0;
    const size_t n = std::min(a.members.size(), b.members.size());
    for (size_t i = 0; i < n; ++i)
        if (const int byMember = a.members[i].compare(b.members[i]))
            return byMember < 0;
    return a.members.size() < b.members.size();
}

// Sorts positions instead of households, so the keys stay where they are and position i means the
// same household in both lists. For last names C, A, B the order becomes 1, 2, 0.
void sortInvitedHouseholds(QList<InvitationStore::Household> &households)
{
    std::vector<InviteHouseholdKeys> keys;
    keys.reserve(size_t(households.size()));
    for (const InvitationStore::Household &household : std::as_const(households))
        keys.push_back(inviteHouseholdKeys(household));
    std::vector<qsizetype> order(size_t(households.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    // Households with equal keys keep the order they came in, which for the loader is ascending
    // group id.
    std::stable_sort(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) {
        return inviteHouseholdBefore(keys[size_t(a)], keys[size_t(b)]);
    });
    QList<InvitationStore::Household> sorted;
    sorted.reserve(households.size());
    // Each position occurs once in the order, so no household is moved from twice.
    for (const qsizetype index : order)
        sorted.append(std::move(households[index]));
    households = std::move(sorted);
}

// Takes the household's gifts for this event off the registry counts: with Rcvd at 5 and two gift
// rows of 2 and 1, Rcvd becomes 2. ReturnQty is lowered the same way. The gifts are found through
// PartyDetails, so this has to run before the household's row there is deleted, and only once per
// removal, since a second run would subtract again.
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

// Ids 3 and 7 become "[3,7]" and an empty list "[]". The whole list is then one bound parameter
// for json_each, however many ids it holds.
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

// The text is both the entry shown in the list and the value households() compares with to leave
// out the category filter, so the two must stay the same string.
QString allCategories()
{
    return QStringLiteral("All Family and Friends");
}

QStringList categories(Connection &c)
{
    // UNION drops categories found in both the pick list and the households, and the final ORDER
    // BY sorts the combined result.
    const Recordset rows = c.query(QStringLiteral("SELECT Value FROM PickLists WHERE ListType = 'Category' AND EventTypeID = 0 "
                                                  "UNION SELECT DISTINCT Category FROM GroupIDs ORDER BY Value"));
    QStringList out;
    for (const QVariantList &row : rows.rows()) {
        if (!row.at(0).isNull())
            out << row.at(0).toString();
    }
    // Added after the sorted rows, so it stands last whatever its place in the alphabet.
    out << allCategories();
    return out;
}

QList<Household> households(Connection &c, qint32 partyId, const QString &category)
{
    // Decides both the extra SQL condition and the extra parameter below; the two must agree or
    // the placeholders and values no longer match.
    const bool byCategory = category != allCategories();
    // The column order is relied on by number further down: 0 group, 1 guest, 2 to 5 the name
    // parts read by inviteMemberName, 6 the type, and 7 the invited mark added after these.
    const QString columns = QStringLiteral("SELECT GuestNames.GroupID AS GroupID, GuestNames.GuestID AS GuestID, "
                                           "GuestNames.GTitle AS GTitle, GuestNames.GFName AS GFName, "
                                           "GuestNames.GLName AS GLName, GuestNames.GSuffix AS GSuffix, "
                                           "GuestNames.Type AS Type, ");
    // A household nobody in it is named yet (the user's own family before it is filled in) is no guest.
    const QString listCondition = QStringLiteral(" AND ") + Households::namedHouseholdSql(QStringLiteral("GroupIDs.GroupID"))
        + (byCategory ? QStringLiteral(" AND GroupIDs.Category = ?") : QString());
    // One pass over the households: a member's Invitees row of this event, when there is one, marks
    // the member invited (the key of Invitees is the event and the person, so at most one row joins).
    const QString sql = columns
        + QStringLiteral("Invitees.GuestID AS Invited FROM GroupIDs INNER JOIN GuestNames ON GroupIDs.GroupID = GuestNames.GroupID "
                         "LEFT JOIN Invitees ON Invitees.GuestID = GuestNames.GuestID AND Invitees.PartyID = ? WHERE 1")
        + listCondition + QStringLiteral(" ORDER BY GroupID, Type, GLName, GFName, GuestID");
    // Values go in placeholder order: the event in the join comes before the category in the
    // condition.
    QVariantList params{partyId};
    if (byCategory)
        params << category;
    // Read row by row: a view of every household holds tens of thousands of people.
    PreparedStatement row(c, sql);
    row.start(params);

    QList<Household> out;
    qint32 currentGroup = 0;
    while (row.next()) {
        const qint32 groupId = row.integer(0);
        const int type = row.integer(6);
        // A new household starts when the group id changes, which works because the rows are
        // ordered by group. The test for an empty list makes the first row open one even if its id
        // equals the starting value 0.
        if (out.isEmpty() || groupId != currentGroup) {
            currentGroup = groupId;
            Household household;
            household.groupId = groupId;
            // Rows are ordered by type within a group, so a type 0 member, if there is one, is the
            // row that opens the household. Otherwise the last name is left unset.
            if (type == 0)
                household.lastName = row.text(4);
            out.append(household);
        }
        Household &household = out.last();
        // Ann of type 0 followed by Ben of type 2 gives the cells Ann, blank, Ben. With another
        // person already in the second cell the size is 2 and no blank is added.
        if (type == 2 && household.members.size() == 1)
            household.members.append(MemberCell{}); // no significant other: children start in the third cell
        // The left join leaves column 7 NULL when the person has no Invitees row for this event,
        // so not NULL means invited.
        household.members.append(MemberCell{inviteMemberName(row), row.integer(1), !row.isNull(7)});
    }
    // The SQL order served to group the rows; the order shown comes from this sort.
    sortInvitedHouseholds(out);
    return out;
}

// Works out all changes in memory first, then writes them with a few statements for the whole
// list. An invited flag on entry is taken to mean that the row exists in Invitees: a set flag
// leads to an update, a clear one to an insert.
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
            // Noted before the flag is overwritten below, since it later decides between update
            // and insert.
            stored << member.invited;
            if (!member.invited && !member.text.trimmed().isEmpty()) {
                member.invited = true;
                household.changed = true;
            }
        }
        // Also true for a household that came in already marked as changed, so its rows are
        // written even if this call invited nobody new in it.
        if (!household.changed)
            continue;
        // The rows SaveFamilyRow writes for a household whose members are all invited.
        int primaryColumn = -1;
        // The first named, invited cell from the left is the Primary one.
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
            // With Ann already stored and Ben new, Ann goes to the kept Primary list and Ben to
            // the new others.
            if (stored[i])
                (primary ? keptPrimary : keptOthers) << member.guestId;
            else
                (primary ? newPrimary : newOthers) << member.guestId;
        }
    }

    Transaction transaction(c);
    // A household that already has its row keeps it untouched, along with the RSVP and gift data
    // in it.
    if (!newGroups.isEmpty())
        c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID) SELECT ?, j.value FROM json_each(?) AS j "
                                 "WHERE NOT EXISTS (SELECT 1 FROM PartyDetails WHERE PartyID = ? AND GroupID = j.value)"),
                  {partyId, inviteIdsJson(newGroups), partyId});
    // One pass for the Primary members and one for the rest; true is stored as -1 and false as 0.
    for (const bool primary : {true, false}) {
        const QList<qint32> &added = primary ? newPrimary : newOthers;
        if (!added.isEmpty())
            c.execute(QStringLiteral("INSERT INTO Invitees (PartyID, GuestID, [Primary]) SELECT ?, value, ? FROM json_each(?)"),
                      {partyId, primary ? -1 : 0, inviteIdsJson(added)});
        const QList<qint32> &kept = primary ? keptPrimary : keptOthers;
        // The comparison with the wanted value leaves rows that are already right unwritten.
        if (!kept.isEmpty())
            c.execute(QStringLiteral("UPDATE Invitees SET [Primary] = ? WHERE PartyID = ? AND [Primary] <> ? "
                                     "AND GuestID IN (SELECT value FROM json_each(?))"),
                      {primary ? -1 : 0, partyId, primary ? -1 : 0, inviteIdsJson(kept)});
    }
    transaction.commit();
}

// For "Lee" with both flags set it reads "The Lee party has already RSVPd and sent gifts for this
// event/party." and then names RSVP and gift information as what will be lost. The "and" appears
// only when both apply. SaveFamilyRow asks it when at least one flag is set.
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

// Brings one household's stored rows in line with its cells: first the household row and the
// choice of Primary, then each named cell against the stored invitations, last the clean-up when
// nobody is left invited. Returns true when the last removal question was answered no, so that the
// stored invitation was kept although the cell is not invited.
bool SaveFamilyRow(Connection &c, qint32 partyId, qint32 groupId, const QString &lastName,
                   const QList<MemberCell> &members, bool skipQuestion)
{
    Transaction transaction(c);
    int primaryColumn = -1;
    int invitedCount = 0;
    for (int i = 0; i < members.size(); ++i) {
        if (members[i].text.isEmpty() || !members[i].invited)
            continue;
        // The first named, invited cell becomes Primary and makes sure the household row exists
        // before the invitations are written.
        if (primaryColumn < 0) {
            primaryColumn = i;
            c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID) SELECT ?, ? WHERE NOT EXISTS "
                                     "(SELECT 1 FROM PartyDetails WHERE PartyID = ? AND GroupID = ?)"),
                      {partyId, groupId, partyId, groupId});
        }
        // Counted over all cells before any removal, because the question below depends on whether
        // anybody stays.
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
        // Neither invited nor stored, so there is nothing to remove and nothing to ask.
        if (!stored)
            continue;
        // With skipQuestion set, the member's row is deleted without a prompt and the registry
        // counts are left as they are.
        if (!skipQuestion) {
            const Recordset answer = c.query(QStringLiteral("SELECT RSVPd, GReceived, GDescription FROM PartyDetails "
                                                            "WHERE PartyID = ? AND GroupID = ?"),
                                             {partyId, groupId});
            if (!answer.isEmpty()) {
                answered = answered || DbValue::toBool(answer.at(0, 0));
                gifts = gifts || DbValue::toBool(answer.at(0, 1)) || !inviteNamePart(answer.at(0, 2)).isEmpty();
            }
            // While another member stays invited, the household row with its RSVP and gift data
            // stays too, so nothing is lost and no question is needed.
            if (invitedCount == 0 && (answered || gifts)) {
                if (!Prompts::current().askYesNo(removalQuestion(lastName, answered, gifts))) {
                    refused = true;
                    continue;
                }
                refused = false;
                // The subtraction covers the whole household, so it runs for the first confirmed
                // member and not again for the next.
                if (!givenBack)
                    giveRegistryGiftsBack(c, partyId, groupId);
                givenBack = true;
            }
        }
        c.execute(QStringLiteral("DELETE FROM Invitees WHERE PartyID = ? AND GuestID = ?"), {partyId, member.guestId});
    }

    // No Primary column means that no named cell is invited. After a refusal the household's row
    // has to stay with the invitation that was kept.
    if (primaryColumn < 0 && !refused) {
        // no invited member outlives its household's row, not even one without a name, which no cell shows
        c.execute(QStringLiteral("DELETE FROM Invitees WHERE PartyID = ? AND GuestID IN (SELECT GuestID FROM GuestNames WHERE GroupID = ?)"),
                  {partyId, groupId});
        c.execute(QStringLiteral("DELETE FROM PartyDetails WHERE PartyID = ? AND GroupID = ?"), {partyId, groupId});
    }
    transaction.commit();
    return refused;
}

// Asks no question itself. The changed marks stay set on return.
void UnInviteAll(Connection &c, qint32 partyId, QList<Household> &households)
{
    // Every named member of a marked household ends un-invited, so, as SaveFamilyRow does for a
    // household with nobody invited, its invitations and its household row go: a few set-based
    // statements for all of them.
    QList<qint32> removed;
    for (Household &household : households) {
        for (MemberCell &member : household.members) {
            if (member.invited && !member.text.trimmed().isEmpty()) {
                member.invited = false;
                household.changed = true;
            }
        }
        // A household marked earlier is included even if no cell is invited now: if its last
        // member was cleared beforehand, its rows may still be stored.
        if (household.changed)
            removed << household.groupId;
    }
    // Nothing to remove, so no transaction is opened.
    if (removed.isEmpty())
        return;
    const QString groups = inviteIdsJson(removed);
    Transaction transaction(c);
    // Goes by group and not by the cells' guest ids, so unnamed members' invitations are removed
    // as well.
    c.execute(QStringLiteral("DELETE FROM Invitees WHERE PartyID = ? AND GuestID IN "
                             "(SELECT GuestID FROM GuestNames WHERE GroupID IN (SELECT value FROM json_each(?)))"),
              {partyId, groups});
    c.execute(QStringLiteral("DELETE FROM PartyDetails WHERE PartyID = ? AND GroupID IN (SELECT value FROM json_each(?))"),
              {partyId, groups});
    transaction.commit();
}

} // namespace InvitationStore
