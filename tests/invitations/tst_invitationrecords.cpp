// The keys, cascades and loose table references that the invitation records rely on.

#include "events/eventsfixture.h"

#include "platform/dberror.h"

#include <QTest>

// Writes rows straight through SQL and checks how the database itself answers: by refusing them,
// by deleting dependent rows along with their parent, or by accepting a reference that leads
// nowhere. Each test builds its own EventsDb, so none depends on rows or ids left by another.
class InvitationRecordsTest : public QObject
{
    Q_OBJECT
private slots:
    void oneHouseholdRowPerParty()
    {
        EventsDb db;
        const qint32 partyId = db.party(QStringLiteral("Party"));
        const qint32 groupId = db.household();
        db.partyGroup(partyId, groupId);
        // The earlier partyGroup call has already stored this pair, so the second row must be
        // refused with an error, not silently ignored or merged.
        QVERIFY_THROWS_EXCEPTION(DbError, db.c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID) VALUES (?, ?)"),
                                                       {partyId, groupId}));
        QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM PartyDetails WHERE PartyID = ?"), {partyId}), 1);
    }

    void householdRowTakesItsDetailsButNotItsGuests()
    {
        EventsDb db;
        const qint32 partyId = db.party(QStringLiteral("Party"));
        const qint32 groupId = db.household();
        const qint32 guestId = db.person(groupId, 0, QString(), QStringLiteral("Ann"), QStringLiteral("Levy"));
        db.invite(partyId, guestId, true);
        const qint32 partyGroupId = db.partyGroup(partyId, groupId);
        db.c.execute(QStringLiteral("INSERT INTO HotelRooms (PartyGroupID, RoomType) VALUES (?, 'King')"), {partyGroupId});
        db.c.execute(QStringLiteral("INSERT INTO GiftsGiven (GiftID, PartyGroupID, Qty) VALUES (1, ?, 1)"), {partyGroupId});
        db.c.execute(QStringLiteral("INSERT INTO EnvelopeSetup (PartyID, EnvelopeTypeID) VALUES (?, 1)"), {partyId});
        // Read before the next INSERT, which would replace the connection's last id with its own.
        const qint32 envelopeId = qint32(db.c.lastInsertId());
        db.c.execute(QStringLiteral("INSERT INTO EnvelopeText (EnvelopeID, PartyGroupID, Label) VALUES (?, ?, 'x')"),
                     {envelopeId, partyGroupId});

        db.c.execute(QStringLiteral("DELETE FROM PartyDetails WHERE PartyGroupID = ?"), {partyGroupId});

        // SQL cannot bind a table name as a parameter, so it is put into the text while the id
        // stays bound.
        for (const char *table : {"HotelRooms", "GiftsGiven", "EnvelopeText"})
            QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PartyGroupID = ?").arg(QLatin1String(table)),
                              {partyGroupId}),
                     0);
        // An invitation is found by party and guest, not by PartyGroupID, so it must outlive the
        // household's row.
        QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Invitees WHERE PartyID = ? AND GuestID = ?"), {partyId, guestId}), 1);
    }

    void guestMayNameATableThatIsNotThere()
    {
        EventsDb db;
        const qint32 partyId = db.party(QStringLiteral("Party"));
        const qint32 guestId = db.person(db.household(), 0, QString(), QStringLiteral("Ann"), QStringLiteral("Levy"));
        // No table was created here; a foreign key enforced on TableID would make this insert
        // throw.
        db.c.execute(QStringLiteral("INSERT INTO Invitees (PartyID, GuestID, TableID, Seat) VALUES (?, ?, 7, 1)"), {partyId, guestId});
        // The helper returns the query's single number, here the stored TableID 7 and not a number
        // of rows.
        QCOMPARE(db.count(QStringLiteral("SELECT TableID FROM Invitees WHERE GuestID = ?"), {guestId}), 7);
    }
};

QObject *createInvitationRecordsTest()
{
    return new InvitationRecordsTest;
}

#include "tst_invitationrecords.moc"
