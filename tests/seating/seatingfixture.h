#pragma once

#include "events/eventsfixture.h"

#include "platform/recordset.h"

// An event with three tables and a fourth in another event:
//   Spring: table 1 "Head" (8 seats), 2 "Cousins" (4), 3 "Kids" (2); Autumn: table 5 "Other" (6).
//   Adler, "Friends": Ruth (head, 40) at 1/3, Sam (partner, 38) unseated.
//   Peretz, "friends": Noam (head, 45), Dana (partner, 43), Lia (child, 8), all unseated.
//   Cohen, no category: Eli (head, 70) at 2/1; Mira (head, 68) does not attend, stored at 2/2.
struct SeatingDb : EventsDb
{
    qint32 spring = 0;
    qint32 autumn = 0;
    qint32 ruth = 0, sam = 0, noam = 0, dana = 0, lia = 0, eli = 0, mira = 0;
    qint32 adler = 0, peretz = 0, cohen = 0;

    SeatingDb()
    {
        spring = party(QStringLiteral("Spring"));
        autumn = party(QStringLiteral("Autumn"));
        table(spring, 1, QStringLiteral("Head"), 8);
        table(spring, 2, QStringLiteral("Cousins"), 4);
        table(spring, 3, QStringLiteral("Kids"), 2);
        table(autumn, 5, QStringLiteral("Other"), 6);
        adler = household({}, QStringLiteral("Friends"));
        peretz = household({}, QStringLiteral("friends"));
        cohen = household({}, QString());
        c.execute(QStringLiteral("UPDATE GroupIDs SET Category = NULL WHERE GroupID = ?"), {cohen});
        ruth = guest(spring, adler, 0, 40, QStringLiteral("Ruth"), QStringLiteral("Adler"), true, 1, 3);
        sam = guest(spring, adler, 1, 38, QStringLiteral("Sam"), QStringLiteral("Adler"), true, 0, 0);
        lia = guest(spring, peretz, 2, 8, QStringLiteral("Lia"), QStringLiteral("Peretz"), true, 0, 0);
        noam = guest(spring, peretz, 0, 45, QStringLiteral("Noam"), QStringLiteral("Peretz"), true, 0, 0);
        dana = guest(spring, peretz, 1, 43, QStringLiteral("Dana"), QStringLiteral("Peretz"), true, 0, 0);
        eli = guest(spring, cohen, 0, 70, QStringLiteral("Eli"), QStringLiteral("Cohen"), true, 2, 1);
        mira = guest(spring, cohen, 0, 68, QStringLiteral("Mira"), QStringLiteral("Cohen"), false, 2, 2);
    }

    void table(qint32 partyId, qint32 tableId, const QString &name, int seats)
    {
        c.execute(QStringLiteral("INSERT INTO Tables (PartyID, TableID, TableName, NumSeats) VALUES (?, ?, ?, ?)"),
                  {partyId, tableId, name, seats});
    }

    qint32 guest(qint32 partyId, qint32 groupId, int type, int age, const QString &first, const QString &last,
                 bool attending, qint32 tableId, qint32 seat)
    {
        const qint32 guestId = person(groupId, type, QString(), first, last);
        c.execute(QStringLiteral("UPDATE GuestNames SET Age = ? WHERE GuestID = ?"), {age, guestId});
        partyGroup(partyId, groupId);
        c.execute(QStringLiteral("INSERT INTO Invitees (PartyID, GuestID, Attending, TableID, Seat) VALUES (?, ?, ?, ?, ?)"),
                  {partyId, guestId, attending ? -1 : 0, tableId, seat});
        return guestId;
    }

    void seatAt(qint32 partyId, qint32 guestId, const QVariant &tableId, const QVariant &seat)
    {
        c.execute(QStringLiteral("UPDATE Invitees SET TableID = ?, Seat = ? WHERE PartyID = ? AND GuestID = ?"),
                  {tableId, seat, partyId, guestId});
    }

    // Every stored row of Tables and Invitees' seating, as text, to compare before and after.
    QString stored()
    {
        QString out;
        const Recordset tables = c.query(QStringLiteral("SELECT PartyID, TableID, TableName, NumSeats FROM Tables "
                                                        "ORDER BY PartyID, TableID"));
        for (const auto &row : tables.rows())
            out += row.value(0).toString() + '/' + row.value(1).toString() + '/' + row.value(2).toString() + '/'
                   + row.value(3).toString() + ';';
        const Recordset invitees = c.query(QStringLiteral("SELECT PartyID, GuestID, TableID, Seat FROM Invitees "
                                                          "ORDER BY PartyID, GuestID"));
        for (const auto &row : invitees.rows())
            out += row.value(0).toString() + ':' + row.value(1).toString() + '=' + row.value(2).toString() + '/'
                   + row.value(3).toString() + ';';
        return out;
    }

    QPair<int, int> storedSeat(qint32 partyId, qint32 guestId)
    {
        const Recordset r = c.query(QStringLiteral("SELECT TableID, Seat FROM Invitees WHERE PartyID = ? AND GuestID = ?"),
                                    {partyId, guestId});
        return {r.rows().value(0).value(0).toInt(), r.rows().value(0).value(1).toInt()};
    }
};
