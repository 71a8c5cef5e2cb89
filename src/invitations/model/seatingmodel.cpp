/*
 * Loads a party's attending guests and its tables into keyed collections and writes the seating
 * back. Both loads append to what the collection holds, without emptying it first. A loaded
 * table's seats are built from its seat count with guest 0 in each one, so after loading, who sits
 * where is known only from the table and seat numbers on the guests. Saving goes the same way: the
 * guests carry the assignment, and the tables store just their name and seat count.
 */
#include "invitations/model/seatingmodel.h"

#include "platform/connection.h"
#include "platform/preparedstatement.h"
#include "platform/transaction.h"

#include <QStringList>

namespace SeatingKeys {
QString guest(qint32 guestId)
{
    return QStringLiteral("GST") + QString::number(guestId);
}
QString table(qint32 tableId)
{
    // Two digits is a minimum width, not a limit: table 3 gives TBL03 and table 120 gives TBL120.
    // Up to 99 the keys therefore sort as text in the order of the numbers.
    return QStringLiteral("TBL") + QStringLiteral("%1").arg(tableId, 2, 10, QLatin1Char('0'));
}
QString seat(qint32 tableId, int seatId)
{
    // A seat's key begins with the key of its table, so the same seat number at two tables gives
    // two different keys.
    return table(tableId) + QStringLiteral("SET") + QStringLiteral("%1").arg(seatId, 2, 10, QLatin1Char('0'));
}
QString household(qint32 groupId)
{
    return QStringLiteral("GRP") + QString::number(groupId);
}
} // namespace SeatingKeys

::Seat *Seats::Add(qint16 seatId, qint32 guestId, const QString &key)
{
    // When the key is already used, append returns null and the new seat is freed with it. An
    // empty key is never refused.
    auto s = std::make_unique<::Seat>();
    s->SeatID = seatId;
    s->GuestID = guestId;
    return append(std::move(s), key);
}

QPair<QString, QString> seatingGuestNames(const QString &title, const QString &first, const QString &last,
                                          const QString &suffix)
{
    QStringList parts;
    // Each part is trimmed and blank ones are dropped before joining, so a missing part leaves no
    // double space. Title "Dr", a blank first name, last name "Reed" and suffix "Jr" give "Dr Reed
    // Jr" for the guest and "Reed Jr" for the household.
    for (const QString &part : {title, first, last, suffix}) {
        if (!part.trimmed().isEmpty())
            parts.append(part.trimmed());
    }
    QStringList group;
    for (const QString &part : {last, suffix}) {
        if (!part.trimmed().isEmpty())
            group.append(part.trimmed());
    }
    return {parts.join(QLatin1Char(' ')), group.join(QLatin1Char(' '))};
}

CGuest *CGuests::Add(qint32 groupId, const QString &groupName, qint32 guestId, const QString &guestName,
                     qint32 tableId, const QString &tableName, qint32 seat, const QString &category,
                     const QString &key)
{
    // The table and seat are recorded on the guest alone; no seat of a table is marked as taken
    // here.
    auto g = std::make_unique<CGuest>();
    g->GroupID = groupId;
    g->GroupName = groupName;
    g->GuestID = guestId;
    g->GuestName = guestName;
    g->TableID = tableId;
    g->TableName = tableName;
    g->Seat = seat;
    g->Category = category;
    return append(std::move(g), key);
}

void CGuests::Load(Connection &c, qint32 partyId)
{
    // The table's name is looked up in any party, this one's row first, as a guest stored at a
    // table only another party has is loaded with it (the screen then finds no such table and
    // unseats the guest). This party's row is found by its key; only a guest whose table this
    // party lacks is looked up in every party's tables, so the load grows with the party alone.
    PreparedStatement rows(
        c, QStringLiteral(
               "SELECT GroupIDs.GroupID, GroupIDs.Category, GuestNames.GuestID, GuestNames.GTitle, "
               "GuestNames.GFName, GuestNames.GLName, GuestNames.GSuffix, Invitees.TableID, Invitees.Seat, "
               "CASE WHEN Invitees.TableID IS NULL OR Invitees.TableID = 0 THEN 0 "
               " WHEN EXISTS (SELECT 1 FROM Tables t WHERE t.PartyID = Invitees.PartyID AND t.TableID = Invitees.TableID) THEN 1 "
               " ELSE EXISTS (SELECT 1 FROM Tables t WHERE t.TableID = Invitees.TableID) END, "
               "CASE WHEN Invitees.TableID IS NULL OR Invitees.TableID = 0 THEN NULL "
               " WHEN EXISTS (SELECT 1 FROM Tables t WHERE t.PartyID = Invitees.PartyID AND t.TableID = Invitees.TableID) "
               " THEN (SELECT t.TableName FROM Tables t WHERE t.PartyID = Invitees.PartyID AND t.TableID = Invitees.TableID) "
               " ELSE (SELECT t.TableName FROM Tables t WHERE t.TableID = Invitees.TableID ORDER BY t.PartyID LIMIT 1) END "
               "FROM (GroupIDs INNER JOIN GuestNames ON GroupIDs.GroupID = GuestNames.GroupID) "
               "INNER JOIN Invitees ON GuestNames.GuestID = Invitees.GuestID "
               "WHERE Invitees.Attending = -1 AND Invitees.PartyID = ? "
               "ORDER BY GuestNames.Type, GuestNames.Age, GuestNames.GuestID"));
    rows.start({partyId});
    while (rows.next()) {
        const auto names = seatingGuestNames(rows.text(3), rows.text(4), rows.text(5), rows.text(6));
        const qint32 storedTable = rows.isNull(7) ? 0 : rows.integer(7);
        // Column 9 tells whether the stored table exists in any party. If table 5 is stored but no
        // party has it, the guest is loaded with table 0, seat 0 and no table name. If the table
        // is found but the seat is null, the table is kept and the seat becomes 0.
        const bool tableFound = storedTable != 0 && rows.integer(9) != 0;
        const qint32 guestId = rows.integer(2);
        // The household name comes from this guest's own last name and suffix, so guests sharing a
        // GroupID can carry different household names.
        Add(rows.integer(0), names.second, guestId, names.first, tableFound ? storedTable : 0,
            tableFound ? rows.text(10) : QString(), tableFound && !rows.isNull(8) ? rows.integer(8) : 0,
            rows.isNull(1) ? QString() : rows.text(1), SeatingKeys::guest(guestId));
    }
}

void CGuests::Unload(Connection &c, qint32 partyId) const
{
    PreparedStatement update(c, QStringLiteral("UPDATE Invitees SET TableID = ?, Seat = ? "
                                               "WHERE PartyID = ? AND GuestID = ?"));
    for (const CGuest *g : *this) {
        // The seat number alone decides whether a guest counts as seated: one with table 4 and
        // seat 0 is written as 0 and 0. Guests outside the collection keep their stored values.
        const bool seated = g->Seat != 0;
        update.run({seated ? g->TableID : 0, seated ? g->Seat : 0, partyId, g->GuestID});
    }
}

CTable *CTables::Add(qint32 tableId, const QString &tableName, qint16 numSeats, const QString &key)
{
    auto t = std::make_unique<CTable>();
    t->TableID = tableId;
    t->TableName = tableName;
    t->NumSeats = numSeats;
    // Seats are numbered from 1, and a count of zero or less gives a table without seats. The
    // counter is an int because a qint16 could not step past a count of 32767 to end the loop.
    for (int seat = 1; seat <= numSeats; ++seat)
        t->Seats.Add(qint16(seat), 0, SeatingKeys::seat(tableId, seat));
    return append(std::move(t), key);
}

void CTables::Load(Connection &c, qint32 partyId)
{
    // Unload inserts the tables in collection order, so reading them by rowid brings them back in
    // that order.
    PreparedStatement rows(c, QStringLiteral("SELECT TableID, TableName, NumSeats FROM Tables WHERE PartyID = ? "
                                             "ORDER BY rowid"));
    rows.start({partyId});
    while (rows.next()) {
        const qint32 tableId = rows.integer(0);
        // A null seat count is taken as 0, giving a table without seats.
        Add(tableId, rows.text(1), qint16(rows.isNull(2) ? 0 : rows.integer(2)), SeatingKeys::table(tableId));
    }
}

void CTables::Unload(Connection &c, qint32 partyId) const
{
    // Deleting first also removes the rows of tables that are no longer in the model. Until the
    // inserts have run the party has no stored tables, which is why both must share the caller's
    // transaction.
    c.execute(QStringLiteral("DELETE FROM Tables WHERE PartyID = ?"), {partyId});
    PreparedStatement insert(c, QStringLiteral("INSERT INTO Tables (PartyID, TableID, TableName, NumSeats) "
                                               "VALUES (?, ?, ?, ?)"));
    for (const CTable *t : *this)
        insert.run({partyId, t->TableID, t->TableName, int(t->NumSeats)});
}

void saveSeating(Connection &c, qint32 partyId, CTables &tables, const CGuests &guests)
{
    Transaction transaction(c);
    tables.Unload(c, partyId);
    guests.Unload(c, partyId);
    transaction.commit();
    // Reached only after the commit, since a failure earlier throws past it. Clearing frees the
    // tables and their seats, so pointers to them must not be used after a successful save; the
    // guests are left in place.
    tables.clear();
}
