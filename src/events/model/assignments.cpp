/*
 * Reads and writes which guest of a party holds which candle, aliyah or role. The mode picks the
 * Invitees column, so one set of guest queries serves the three kinds, and 0 in that column means
 * the guest holds nothing. Item and guest lists are read through readEntries; guest lists are then
 * sorted in memory, because their order follows the shown name. The free function assign hands
 * over to Assigner, which makes sure of the household's row and the guest's invitation before it
 * elects the primary invitee, with the same two statements electPrimary uses.
 */
#include "events/model/assignments.h"

#include "names/households.h"
#include "platform/connection.h"
#include "platform/nameorder.h"
#include "platform/preparedstatement.h"
#include "platform/transaction.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The Invitees column that says which item of the mode a guest holds.
QString assignmentsColumn(Assignments::Mode mode)
{
    // A column name cannot be bound as a parameter, so callers splice this one into their SQL.
    // Roles leaves the switch and takes the return below it.
    switch (mode) {
    case Assignments::Candles: return QStringLiteral("CandleID");
    case Assignments::Aliyot: return QStringLiteral("AliyahID");
    case Assignments::Roles: break;
    }
    return QStringLiteral("RoleID");
}

// The household's primary invitee of the party, and the statement that makes it the only one.
const QString assignmentsFirstInvitee =
    QStringLiteral("SELECT Invitees.GuestID FROM GuestNames INNER JOIN Invitees ON GuestNames.GuestID = Invitees.GuestID "
                   "WHERE GuestNames.GroupID = ? AND Invitees.PartyID = ? "
                   "ORDER BY GuestNames.Type, GuestNames.Birthday, GuestNames.GFName COLLATE USERLOCALE, GuestNames.GuestID LIMIT 1");
// The two CASE expressions must stay alike: the last condition leaves out rows that already hold
// the right value. With guest 7 elected and guest 9 still at -1, guest 7 goes to -1 and guest 9 to
// 0 in one statement, and a second run changes no row. The elected id is bound twice, first and
// last.
const QString assignmentsPrimaryUpdate =
    QStringLiteral("UPDATE Invitees SET [Primary] = CASE WHEN GuestID = ? THEN -1 ELSE 0 END "
                   "WHERE PartyID = ? AND GuestID IN (SELECT GuestID FROM GuestNames WHERE GroupID = ?) "
                   "AND [Primary] <> CASE WHEN GuestID = ? THEN -1 ELSE 0 END");

// The start of a SELECT that each caller completes from FROM on. The id comes first and the text
// second, as readEntries expects. trim drops the blank left by an empty suffix: 'Levi', 'Dan' and
// '' give "Levi, Dan".
const QString assignmentsGuestName = QStringLiteral("SELECT GuestNames.GuestID, "
                                                    "trim(GLName || ', ' || GFName || ' ' || GSuffix) AS GuestName ");

// Guests read by GuestID in list order: by last name, then by shown name, as the user's language
// sorts, letter case aside, equal names by GuestID; one sort key per name rather than the collation
// at every comparison.
QList<Assignments::Entry> byShownName(QList<Assignments::Entry> entries)
{
    NameOrder::sortByNameThenText(entries, [](const Assignments::Entry &entry) { return NameOrder::namedEntry(entry.text); });
    return entries;
}

} // namespace

namespace Assignments {

QList<Entry> readEntries(Connection &c, const QString &sql, const QVariantList &params)
{
    // The query must give an integer id in column 0 and the text in column 1. Entries keep the
    // order of the rows, so any order has to come from the SQL or from a later sort.
    PreparedStatement rows(c, sql);
    rows.start(params);
    QList<Entry> entries;
    while (rows.next())
        entries.append({rows.integer(0), rows.text(1)});
    return entries;
}

Captions captions(Mode mode)
{
    switch (mode) {
    case Candles:
        return {QStringLiteral("Candle Lighting Assignments"), QStringLiteral("Candle No.:"), QStringLiteral("Accompanying Song:"),
                QStringLiteral("Candles Notes:")};
    case Aliyot:
        return {QStringLiteral("Aliyah Assignments"), QStringLiteral("Aliyah No.:"), QStringLiteral("Aliyah:"),
                QStringLiteral("Aliyah Notes:")};
    // A role has only a name, so its last two captions stay empty; itemTexts, writeSong and
    // writeNotes likewise do nothing for Roles.
    case Roles: break;
    }
    return {QStringLiteral("Roles / Honors Assignments"), QStringLiteral("Role / Honor:"), QString(), QString()};
}

QList<Entry> items(Connection &c, Mode mode, qint32 partyId, qint32 eventTypeId)
{
    // partyId counts for candles and aliyot only, eventTypeId for roles only: roles belong to the
    // event type and are shared by its parties. The id at the end of each ORDER BY gives equal
    // numbers or names a fixed order.
    switch (mode) {
    case Candles:
        return readEntries(
            c, QStringLiteral("SELECT CandleID, CandleNo FROM CandleLighting WHERE PartyID = ? ORDER BY CandleNo, CandleID"), {partyId});
    case Aliyot:
        return readEntries(
            c, QStringLiteral("SELECT AliyahID, AliyahNo FROM Aliyot WHERE PartyID = ? ORDER BY AliyahNo, AliyahID"), {partyId});
    case Roles: break;
    }
    return readEntries(
        c, QStringLiteral("SELECT RoleID, RoleName FROM EventTypeRoles WHERE EventTypeID = ? ORDER BY RoleName, RoleID"), {eventTypeId});
}

QList<Entry> notAssigned(Connection &c, Mode mode, qint32 partyId, FilterKind kind, const QString &value)
{
    // A guest whose column is Null is listed as well, since Null <> 0 is not true and the subquery
    // leaves that row out. The only placeholder in this text is the party's, and each case below
    // puts the text at the end of its WHERE, so partyId is bound last.
    const QString holders = QStringLiteral("GuestNames.GuestID NOT IN (SELECT GuestID FROM Invitees WHERE %1 <> 0 AND PartyID = ?) "
                                           "AND GuestOf = 0 AND %2")
                                .arg(assignmentsColumn(mode), Households::namedPersonSql(QStringLiteral("GuestNames")));
    QString sql = assignmentsGuestName;
    QVariantList params;
    switch (kind) {
    case FilterKind::NotFiltered:
        sql += QStringLiteral("FROM GuestNames WHERE ") + holders;
        params << partyId;
        break;
    case FilterKind::Category:
        // The category belongs to the household, hence the join. Its placeholder stands before the
        // one in holders, which is why value goes into params ahead of partyId.
        sql += QStringLiteral("FROM GroupIDs INNER JOIN GuestNames ON GroupIDs.GroupID = GuestNames.GroupID WHERE Category = ? AND ")
               + holders;
        params << value << partyId;
        break;
    case FilterKind::LastName:
        sql += QStringLiteral("FROM GuestNames WHERE GLName = ? AND ") + holders;
        params << value << partyId;
        break;
    }
    return byShownName(readEntries(c, sql + QStringLiteral(" ORDER BY GuestNames.GuestID"), params));
}

QList<Entry> assigned(Connection &c, Mode mode, qint32 partyId, qint32 itemId)
{
    // An itemId of 0 would list the party's invitees who hold nothing in this mode, because 0 is
    // the stored value for no item.
    const QString sql = assignmentsGuestName
                        + QStringLiteral("FROM GuestNames INNER JOIN Invitees ON GuestNames.GuestID = Invitees.GuestID "
                                         "WHERE Invitees.PartyID = ? AND Invitees.%1 = ? ORDER BY GuestNames.GuestID")
                              .arg(assignmentsColumn(mode));
    return byShownName(readEntries(c, sql, {partyId, itemId}));
}

QStringList filterValues(Connection &c, FilterKind kind)
{
    QStringList values;
    if (kind == FilterKind::NotFiltered)
        return values;
    const Recordset rows = c.query(kind == FilterKind::Category
                                       ? QStringLiteral("SELECT DISTINCT Category AS Value FROM GroupIDs ORDER BY Category COLLATE USERLOCALE")
                                       : QStringLiteral("SELECT DISTINCT GLName AS Value FROM GuestNames ORDER BY GLName COLLATE USERLOCALE"));
    for (const Recordset::Row row : rows.records()) {
        const QVariant value = row["Value"];
        values << (value.isNull() ? QString() : value.toString());
    }
    // An empty table still gives one blank value to choose. NotFiltered has returned before this
    // point with a list that is really empty.
    if (values.isEmpty())
        values << QString();
    return values;
}

bool listsBefore(const QString &a, const QString &b)
{
    // Strictly less, as std::upper_bound requires; equal names must give false in both directions.
    return NameOrder::compareEntries(a, b) < 0;
}

int insertionRow(const QStringList &list, const QString &text)
{
    // The list must already be in listsBefore order. A name equal to others goes after them:
    // "Levi" into "Adler", "Levi", "Levi" gives row 3, and an empty list gives row 0.
    const auto at = std::upper_bound(list.begin(), list.end(), text, listsBefore);
    return int(at - list.begin());
}

ItemTexts itemTexts(Connection &c, Mode mode, qint32 itemId)
{
    if (mode == Roles)
        return {};
    const Recordset rows = c.query(mode == Candles ? QStringLiteral("SELECT Song, CandleNotes FROM CandleLighting WHERE CandleID = ?")
                                                   : QStringLiteral("SELECT Aliyah, AliyahNote FROM Aliyot WHERE AliyahID = ?"),
                                   {itemId});
    // An id without a row gives the same empty texts as a role does.
    if (rows.isEmpty())
        return {};
    return {rows.at(0, 0).toString(), rows.at(0, 1).toString()};
}

void writeSong(Connection &c, Mode mode, qint32 itemId, const QString &text)
{
    if (mode == Roles)
        return;
    // One UPDATE takes effect as a whole, so no Transaction is opened here, unlike in deleteItem,
    // where two statements belong together.
    c.execute(mode == Candles ? QStringLiteral("UPDATE CandleLighting SET Song = ? WHERE CandleID = ?")
                              : QStringLiteral("UPDATE Aliyot SET Aliyah = ? WHERE AliyahID = ?"),
              {text, itemId});
}

void writeNotes(Connection &c, Mode mode, qint32 itemId, const QString &text)
{
    if (mode == Roles)
        return;
    c.execute(mode == Candles ? QStringLiteral("UPDATE CandleLighting SET CandleNotes = ? WHERE CandleID = ?")
                              : QStringLiteral("UPDATE Aliyot SET AliyahNote = ? WHERE AliyahID = ?"),
              {text, itemId});
}

int nextNumber(const QList<Entry> &items)
{
    // Each entry is compared with its own position, so the list must be in number order, as items
    // returns it. The texts 1, 2, 4 give 3, the texts 1, 2, 3 give 4, and an empty list gives 1.
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i).text != QString::number(i + 1))
            return i + 1;
    }
    return int(items.size()) + 1;
}

qint32 addNumbered(Connection &c, Mode mode, qint32 partyId, int number)
{
    Transaction transaction(c);
    // Every mode but Aliyot lands in CandleLighting, so a role has to be added through addRole.
    c.execute(mode == Aliyot ? QStringLiteral("INSERT INTO Aliyot (PartyID, AliyahNo) VALUES (?, ?)")
                             : QStringLiteral("INSERT INTO CandleLighting (PartyID, CandleNo) VALUES (?, ?)"),
              {partyId, number});
    // Taken directly after the INSERT, because a further insert on this connection would replace
    // it.
    const qint32 id = qint32(c.lastInsertId());
    transaction.commit();
    return id;
}

qint32 addRole(Connection &c, qint32 eventTypeId, const QString &name)
{
    Transaction transaction(c);
    c.execute(QStringLiteral("INSERT INTO EventTypeRoles (EventTypeID, RoleName) VALUES (?, ?)"), {eventTypeId, name});
    const qint32 id = qint32(c.lastInsertId());
    transaction.commit();
    return id;
}

void deleteItem(Connection &c, Mode mode, qint32 itemId)
{
    if (mode == Roles)
        return;
    // Guests are released before the item goes, and both steps share one transaction, so no
    // invitee is left pointing at a deleted item.
    Transaction transaction(c);
    if (mode == Candles) {
        c.execute(QStringLiteral("UPDATE Invitees SET CandleID = 0 WHERE CandleID = ?"), {itemId});
        c.execute(QStringLiteral("DELETE FROM CandleLighting WHERE CandleID = ?"), {itemId});
    } else {
        c.execute(QStringLiteral("UPDATE Invitees SET AliyahID = 0 WHERE AliyahID = ?"), {itemId});
        c.execute(QStringLiteral("DELETE FROM Aliyot WHERE AliyahID = ?"), {itemId});
    }
    transaction.commit();
}

void assign(Connection &c, Mode mode, qint32 partyId, qint32 guestId, qint32 itemId)
{
    // Prepares all the statements for a single use; a caller with many guests keeps one Assigner
    // instead.
    Assigner(c, mode).assign(partyId, guestId, itemId);
}

// The statements of one connection and one mode. The mode's column is written into invite and
// update when they are built, so another mode needs another Assigner.
struct Assigner::Statements
{
    Statements(Connection &c, Mode mode)
        : group(c, QStringLiteral("SELECT GroupID FROM GuestNames WHERE GuestID = ?")),
          hasDetails(c, QStringLiteral("SELECT count(1) FROM PartyDetails WHERE PartyID = ? AND GroupID = ?")),
          addDetails(c, QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID) VALUES (?, ?)")),
          invited(c, QStringLiteral("SELECT count(1) FROM Invitees WHERE PartyID = ? AND GuestID = ?")),
          invite(c, QStringLiteral("INSERT INTO Invitees (PartyID, GuestID, %1) VALUES (?, ?, ?)").arg(assignmentsColumn(mode))),
          update(c, QStringLiteral("UPDATE Invitees SET %1 = ? WHERE PartyID = ? AND GuestID = ?").arg(assignmentsColumn(mode))),
          first(c, assignmentsFirstInvitee), primary(c, assignmentsPrimaryUpdate)
    {
    }
    PreparedStatement group, hasDetails, addDetails, invited, invite, update, first, primary;
};

Assigner::Assigner(Connection &c, Mode mode) : m_connection(c), m_statements(std::make_unique<Statements>(c, mode))
{
}

// Defaulted here, where Statements is a complete type, because unique_ptr must know the full type
// to delete it.
Assigner::~Assigner() = default;

// The election comes last because assignmentsFirstInvitee sees only guests with an Invitees row: a
// guest invited by this very call can then take over as the household's primary invitee. When the
// query finds nobody, the flags stay as they are.
void Assigner::assign(qint32 partyId, qint32 guestId, qint32 itemId)
{
    Statements &s = *m_statements;
    // Gives the first column of the first row, or nothing when there is no row or the value is
    // Null. The value is copied out before reset, since it is read from the running statement.
    const auto scalar = [](PreparedStatement &statement, const QVariantList &values) -> std::optional<qint32> {
        statement.start(values);
        const std::optional<qint32> value = statement.next() && !statement.isNull(0) ? std::optional<qint32>(statement.integer(0))
                                                                                      : std::nullopt;
        statement.reset();
        return value;
    };
    Transaction transaction(m_connection);
    const std::optional<qint32> groupId = scalar(s.group, {guestId});
    const QVariant group = groupId ? QVariant(*groupId) : QVariant();
    if (scalar(s.hasDetails, {partyId, group}).value_or(0) == 0)
        s.addDetails.run({partyId, group});
    // A guest already invited keeps the row, and with it the items of the other modes; only this
    // mode's column changes. The item is bound first in the update, as SET stands before WHERE.
    if (scalar(s.invited, {partyId, guestId}).value_or(0) == 0)
        s.invite.run({partyId, guestId, itemId});
    else
        s.update.run({itemId, partyId, guestId});
    // The household's primary invitee elected again, as electPrimary does.
    if (const std::optional<qint32> head = scalar(s.first, {group, partyId}))
        s.primary.run({*head, partyId, group, *head});
    transaction.commit();
}

void remove(Connection &c, Mode mode, qint32 partyId, qint32 guestId)
{
    // The row itself stays, so the household's set of invitees is unchanged and no new election is
    // needed.
    c.execute(QStringLiteral("UPDATE Invitees SET %1 = 0 WHERE PartyID = ? AND GuestID = ?").arg(assignmentsColumn(mode)),
              {partyId, guestId});
}

void electPrimary(Connection &c, qint32 partyId, qint32 groupId)
{
    const QVariant first = c.scalar(assignmentsFirstInvitee, {groupId, partyId});
    // No value means that nobody of this household is invited to the party, so there is no flag to
    // set.
    if (!first.isValid())
        return;
    c.execute(assignmentsPrimaryUpdate, {first, partyId, groupId, first});
}

} // namespace Assignments
