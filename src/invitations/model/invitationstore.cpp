#include "invitations/model/invitationstore.h"

#include "names/households.h"
#include "platform/changemarks.h"
#include "platform/dberror.h"
#include "platform/connection.h"
#include "platform/dbvalue.h"
#include "platform/nameorder.h"
#include "platform/preparedstatement.h"
#include "platform/recordset.h"
#include "platform/transaction.h"

#include <QHash>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <initializer_list>
#include <numeric>
#include <vector>

namespace {

QString inviteNamePart(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// One person of a household as read, with what orders it among the household's people of its type.
struct InvitePersonRow
{
    int typeRun = 0; // the people of one type, in the order of their types
    QString lastName;
    QString firstName;
    InvitationStore::MemberCell cell;
};

// Title, first, last name and suffix, the parts that hold a name joined by single blanks.
QString inviteMemberName(std::initializer_list<QStringView> parts)
{
    QString name;
    name.reserve(48);
    for (const QStringView part : parts) {
        const QStringView trimmed = part.trimmed();
        if (trimmed.isEmpty())
            continue;
        if (!name.isEmpty())
            name += QLatin1Char(' ');
        name += trimmed;
    }
    return name;
}

// UTF-16 puts the characters above U+FFFF (surrogate pairs) before U+E000 to U+FFFF; this moves
// the units so that they compare in the order of the characters' code points.
char16_t inviteCodePointOrder(char16_t unit)
{
    if (unit >= 0xE000)
        return char16_t(unit - 0x800);
    if (unit >= 0xD800)
        return char16_t(unit + 0x2000);
    return unit;
}

char16_t inviteFoldAscii(char16_t unit)
{
    return unit >= u'A' && unit <= u'Z' ? char16_t(unit + (u'a' - u'A')) : unit;
}

// Below 0, 0 or above 0 as the database's NOCASE collation orders the names (the columns' own):
// by code points with only the ASCII letters' case aside, a name before the longer names it begins.
int inviteCompareNoCase(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = inviteFoldAscii(a[i].unicode());
        const char16_t y = inviteFoldAscii(b[i].unicode());
        if (x != y)
            return inviteCodePointOrder(x) < inviteCodePointOrder(y) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The people of one household, read by type and GuestID, put in their cells' order: by type,
// then by last name, first name and GuestID.
void orderHouseholdPeople(std::vector<InvitePersonRow> &people)
{
    std::stable_sort(people.begin(), people.end(), [](const InvitePersonRow &a, const InvitePersonRow &b) {
        if (a.typeRun != b.typeRun)
            return a.typeRun < b.typeRun;
        if (const int byLast = inviteCompareNoCase(a.lastName, b.lastName))
            return byLast < 0;
        return inviteCompareNoCase(a.firstName, b.firstName) < 0;
    });
}

// The households' places in the list: ascending by last name, then by the member cells from left
// to right, a missing cell first; households that come out equal keep their order. A column is
// keyed only among the households that the columns before it left equal (most are told apart by
// the last name and the first cell), each distinct text of a column once.
void sortInvitedHouseholds(QList<InvitationStore::Household> &households)
{
    const auto columns = [&households](qsizetype index) { return households[index].members.size() + 1; };
    const auto text = [&households](qsizetype index, qsizetype column) -> const QString & {
        const InvitationStore::Household &household = households[index];
        return column == 0 ? household.lastName : household.members[column - 1].text;
    };
    std::vector<qsizetype> order(size_t(households.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::vector<std::pair<size_t, size_t>> runs; // [first, last) of order still equal in the columns so far
    if (order.size() > 1)
        runs.emplace_back(0, order.size());
    std::vector<std::pair<int, qsizetype>> ranked; // a text's id, then its rank, and the household
    for (qsizetype column = 0; !runs.empty(); ++column) {
        NameOrder::Ranking ranking;
        ranked.assign(order.size(), {-1, 0});
        for (const auto &[first, last] : runs) {
            for (size_t at = first; at < last; ++at)
                ranked[at] = {column < columns(order[at]) ? ranking.add(text(order[at], column)) : -1, order[at]};
        }
        ranking.rank();
        std::vector<std::pair<size_t, size_t>> ties;
        for (const auto &[first, last] : runs) {
            const auto begin = ranked.begin() + std::ptrdiff_t(first);
            const auto end = ranked.begin() + std::ptrdiff_t(last);
            for (auto at = begin; at != end; ++at)
                at->first = at->first < 0 ? -1 : ranking.rankOf(at->first); // a missing cell first
            std::stable_sort(begin, end, [](const auto &a, const auto &b) { return a.first < b.first; });
            for (size_t at = first; at < last;) {
                size_t next = at + 1;
                while (next < last && ranked[next].first == ranked[at].first)
                    ++next;
                if (next - at > 1 && ranked[at].first >= 0)
                    ties.emplace_back(at, next);
                for (size_t i = at; i < next; ++i)
                    order[i] = ranked[i].second;
                at = next;
            }
        }
        runs = std::move(ties);
    }
    QList<InvitationStore::Household> sorted;
    sorted.reserve(households.size());
    for (const qsizetype index : order)
        sorted.append(std::move(households[index]));
    households = std::move(sorted);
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

// The household's stored invitations for the party, whether each is Primary by GuestID, read once:
// each member's row is then written by key only when it has to change. CROSS JOIN keeps the
// household's few people as the outer loop instead of every invitation of the party.
QHash<qint32, bool> storedInvitations(Connection &c, qint32 partyId, qint32 groupId)
{
    QHash<qint32, bool> storedPrimary;
    const Recordset storedRows = c.query(QStringLiteral("SELECT Invitees.GuestID, Invitees.[Primary] FROM GuestNames CROSS JOIN "
                                                        "Invitees ON Invitees.GuestID = GuestNames.GuestID "
                                                        "WHERE Invitees.PartyID = ? AND GuestNames.GroupID = ?"),
                                         {partyId, groupId});
    for (const Recordset::Row row : storedRows.records())
        storedPrimary.insert(row["GuestID"].toInt(), DbValue::toBool(row["Primary"]));
    return storedPrimary;
}

QString inviteIdsJson(const QList<qint32> &ids)
{
    QStringList parts;
    parts.reserve(ids.size());
    for (const qint32 id : ids)
        parts << QString::number(id);
    return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
}

// The GuestIDs of the party's invitations, ascending.
std::vector<qint32> inviteInvitedGuests(Connection &c, qint32 partyId)
{
    PreparedStatement row(c, QStringLiteral("SELECT GuestID FROM Invitees WHERE PartyID = ? ORDER BY GuestID"));
    row.start({partyId});
    std::vector<qint32> out;
    while (row.next())
        out.push_back(row.integer(0));
    return out;
}

// What the view's households are made of: a person's name, type and household, a household's
// category.
const QString inviteViewWatch = QStringLiteral("InvitationView");

QList<ChangeMarks::WatchedTable> inviteViewSources()
{
    return {ChangeMarks::WatchedTable{.table = QStringLiteral("GuestNames"),
                                      .updatedColumns = QStringLiteral("GuestID, GroupID, Type, GuestOf, GTitle, GFName, GLName, GSuffix"),
                                      .addedWhen = QString(),
                                      .additions = true,
                                      .deletions = true},
            ChangeMarks::WatchedTable{.table = QStringLiteral("GroupIDs"),
                                      .updatedColumns = QStringLiteral("GroupID, Category"),
                                      .addedWhen = QString(),
                                      .additions = true,
                                      .deletions = true}};
}

// The household of the people read, its cells in order: head, significant other (an empty cell
// when it has none), then children.
InvitationStore::Household inviteHouseholdOf(qint32 groupId, std::vector<InvitePersonRow> &people, const std::vector<int> &types)
{
    orderHouseholdPeople(people);
    InvitationStore::Household household;
    household.groupId = groupId;
    household.members.reserve(qsizetype(people.size()) + 1);
    for (InvitePersonRow &person : people) {
        const int type = types[size_t(person.typeRun)];
        if (household.members.isEmpty() && type == 0)
            household.lastName = person.lastName;
        if (type == 2 && household.members.size() == 1)
            household.members.append(InvitationStore::MemberCell{}); // no significant other: children start in the third cell
        household.members.append(std::move(person.cell));
    }
    return household;
}

} // namespace

namespace InvitationStore {

QString allCategories()
{
    return QStringLiteral("All Family and Friends");
}

QVariantList categoryValues(Connection &c, CategoryPickList pickList)
{
    const QString ofEventType = pickList == CategoryPickList::EventTypeZero ? QStringLiteral(" AND EventTypeID = 0") : QString();
    const Recordset rows = c.query(QStringLiteral("SELECT Value FROM PickLists WHERE ListType = 'Category'%1 UNION SELECT DISTINCT "
                                                  "Category FROM GroupIDs ORDER BY Value COLLATE USERLOCALE")
                                       .arg(ofEventType));
    QVariantList values;
    values.reserve(rows.recordCount());
    for (const QVariantList &row : rows.rows())
        values << row.at(0);
    return values;
}

QStringList categories(Connection &c)
{
    // The RSVP screen lists its categories otherwise (RsvpStore::categories): here no entry for a
    // missing category, and the entry for all households comes last.
    QStringList out;
    for (const QVariant &value : categoryValues(c, CategoryPickList::EventTypeZero)) {
        if (!value.isNull())
            out << value.toString();
    }
    out << allCategories();
    return out;
}

QList<Household> households(Connection &c, qint32 partyId, const QString &category)
{
    QList<Household> out = householdNames(c, category);
    markInvited(c, partyId, out);
    return out;
}

void markInvited(Connection &c, qint32 partyId, QList<Household> &households)
{
    const std::vector<qint32> invited = inviteInvitedGuests(c, partyId);
    // Only the households with somebody invited are written to (and so copied when shared).
    for (qsizetype row = 0; row < households.size(); ++row) {
        const QList<MemberCell> &members = std::as_const(households)[row].members;
        for (qsizetype cell = 0; cell < members.size(); ++cell) {
            const bool isInvited = std::binary_search(invited.cbegin(), invited.cend(), members[cell].guestId);
            if (isInvited != members[cell].invited)
                households[row].members[cell].invited = isInvited;
        }
    }
}

ViewHouseholds::ViewHouseholds()
{
    static quint64 serial = 0;
    m_key = QString::number(++serial);
}

QList<Household> ViewHouseholds::households(Connection &c, qint32 partyId, const QString &category)
{
    const QString language = QLocale().name();
    bool known = m_known && m_category == category && m_language == language;
    try {
        known = known && ChangeMarks::holds(c, inviteViewWatch, m_key);
    } catch (const DbError &error) {
        // A failure that ended the session's transaction took its earlier changes with it, and the
        // connection has begun it again: the caller must hear of it.
        if (error.endedTransaction())
            throw;
        known = false; // without the mark the households are read again, as they always may be
    }
    if (!known) {
        m_known = false;
        // Marked before the rows are read: a change in between forgets the mark. Inside a
        // transaction of its own a mark could outlive a change rolled back: none then.
        bool marked = false;
        if (c.transactionDepth() == 0) {
            try {
                ChangeMarks::mark(c, inviteViewWatch, m_key, inviteViewSources());
                marked = true;
            } catch (const DbError &error) {
                if (error.endedTransaction())
                    throw; // as above: another handle's transaction lost its changes
            }
        }
        m_names = householdNames(c, category);
        m_category = category;
        m_language = language;
        m_known = marked;
    }
    QList<Household> out = m_names;
    markInvited(c, partyId, out);
    return out;
}

QList<Household> householdNames(Connection &c, const QString &category)
{
    const bool byCategory = category != allCategories();
    // Whether the row names somebody who makes the household a guest: a household none of whose
    // rows does (the user's own family before it is filled in) is left out.
    const QString sql = QStringLiteral("SELECT GuestNames.GroupID, GuestNames.GuestID, GuestNames.GTitle, GuestNames.GFName, "
                                       "GuestNames.GLName, GuestNames.GSuffix, GuestNames.Type, (GuestNames.GuestOf = 0 AND ")
        + Households::namedPersonSql(QStringLiteral("GuestNames"))
        + QStringLiteral(") FROM GroupIDs INNER JOIN GuestNames ON GroupIDs.GroupID = GuestNames.GroupID")
        + (byCategory ? QStringLiteral(" WHERE GroupIDs.Category = ?") : QString())
        + QStringLiteral(" ORDER BY GuestNames.GroupID, GuestNames.Type, GuestNames.GuestID");
    QVariantList params;
    if (byCategory)
        params << category;
    // Read row by row: a view of every household holds tens of thousands of people. The order of
    // the people within a household by name is made here, a household at a time: in the statement
    // it sorted every person of the family.
    PreparedStatement row(c, sql);
    row.start(params);

    QList<Household> out;
    std::vector<InvitePersonRow> people;
    std::vector<int> types; // the type of each run of people
    qint32 currentGroup = 0;
    bool named = false;
    const auto endHousehold = [&] {
        if (!people.empty() && named)
            out.append(inviteHouseholdOf(currentGroup, people, types));
        people.clear();
        types.clear();
        named = false;
    };
    bool lastTypeNull = false;
    while (row.next()) {
        const qint32 groupId = row.integer(0);
        if (people.empty() || groupId != currentGroup) {
            endHousehold();
            currentGroup = groupId;
        }
        const bool typeNull = row.isNull(6);
        const int type = row.integer(6);
        if (types.empty() || type != types.back() || typeNull != lastTypeNull)
            types.push_back(type);
        lastTypeNull = typeNull;
        named = named || row.integer(7) != 0;
        const qint32 guestId = row.integer(1);
        const QString title = row.text(2);
        QString firstName = row.text(3);
        QString lastName = row.text(4);
        const QString suffix = row.text(5);
        QString name = inviteMemberName({title, firstName, lastName, suffix});
        people.push_back(InvitePersonRow{int(types.size()) - 1, std::move(lastName), std::move(firstName),
                                         MemberCell{std::move(name), guestId, false}});
    }
    endHousehold();
    sortInvitedHouseholds(out);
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

std::optional<RemovalQuestions> removalQuestions(Connection &c, qint32 partyId, qint32 groupId, const QString &lastName,
                                                 const QList<MemberCell> &members)
{
    if (std::any_of(members.cbegin(), members.cend(), [](const MemberCell &m) { return !m.text.isEmpty() && m.invited; }))
        return std::nullopt;
    const QHash<qint32, bool> stored = storedInvitations(c, partyId, groupId);
    QList<qint32> removed;
    for (const MemberCell &member : members) {
        if (!member.text.isEmpty() && !member.invited && stored.contains(member.guestId))
            removed << member.guestId;
    }
    if (removed.isEmpty())
        return std::nullopt;
    const Recordset answer = c.query(QStringLiteral("SELECT RSVPd, GReceived, GDescription FROM PartyDetails "
                                                    "WHERE PartyID = ? AND GroupID = ?"),
                                     {partyId, groupId});
    if (answer.isEmpty())
        return std::nullopt;
    const bool answered = DbValue::toBool(answer.at(0, 0));
    const bool gifts = DbValue::toBool(answer.at(0, 1)) || !inviteNamePart(answer.at(0, 2)).isEmpty();
    if (!answered && !gifts)
        return std::nullopt;
    return RemovalQuestions{{removalQuestion(lastName, answered, gifts), NoticeIcon::Question, NoticeButtons::YesNo}, removed};
}

bool SaveFamilyRow(Connection &c, qint32 partyId, qint32 groupId, const QList<MemberCell> &members,
                   const RemovalAnswers &removals)
{
    Transaction transaction(c);
    int primaryColumn = -1;
    for (int i = 0; i < members.size(); ++i) {
        if (members[i].text.isEmpty() || !members[i].invited)
            continue;
        if (primaryColumn < 0) {
            primaryColumn = i;
            c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID) SELECT ?, ? WHERE NOT EXISTS "
                                     "(SELECT 1 FROM PartyDetails WHERE PartyID = ? AND GroupID = ?)"),
                      {partyId, groupId, partyId, groupId});
        }
    }

    const QHash<qint32, bool> storedPrimary = storedInvitations(c, partyId, groupId);
    bool refused = false;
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
        // Removals are asked about only while nobody of the household stays invited.
        const auto answer = removals.constFind(member.guestId);
        if (primaryColumn < 0 && answer != removals.cend()) {
            if (answer.value() == Removal::Refused) {
                refused = true;
                continue;
            }
            refused = false;
            if (!givenBack)
                giveRegistryGiftsBack(c, partyId, groupId);
            givenBack = true;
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
        if (household.changed)
            removed << household.groupId;
    }
    if (removed.isEmpty())
        return;
    const QString groups = inviteIdsJson(removed);
    Transaction transaction(c);
    c.execute(QStringLiteral("DELETE FROM Invitees WHERE PartyID = ? AND GuestID IN "
                             "(SELECT GuestID FROM GuestNames WHERE GroupID IN (SELECT value FROM json_each(?)))"),
              {partyId, groups});
    c.execute(QStringLiteral("DELETE FROM PartyDetails WHERE PartyID = ? AND GroupID IN (SELECT value FROM json_each(?))"),
              {partyId, groups});
    transaction.commit();
}

} // namespace InvitationStore
