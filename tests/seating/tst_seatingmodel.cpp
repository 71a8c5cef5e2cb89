// The seating model: its load, its keyed collections and its save in one transaction.

#include "seatingfixture.h"

#include "invitations/model/seatingmodel.h"
#include "platform/dberror.h"

#include <QTest>

// Rows from a _data slot are fed one by one to the slot of the same name, which reads them with
// QFETCH. Tests that need stored rows build a SeatingDb of their own, so what one test writes
// cannot reach the next.
class SeatingModelTest : public QObject
{
    Q_OBJECT
private slots:
    // The names are compared as one ordered list, so a guest too many, a guest missing or a
    // changed sort order fails here.
    void loadsAttendingGuestsByTypeThenAge()
    {
        SeatingDb f;
        CGuests guests;
        guests.Load(f.c, f.spring);
        QStringList names;
        for (const CGuest *g : guests)
            names << g->GuestName;
        // Mira does not attend.
        QCOMPARE(names, (QStringList{QStringLiteral("Ruth Adler"), QStringLiteral("Noam Peretz"), QStringLiteral("Eli Cohen"),
                                     QStringLiteral("Sam Adler"), QStringLiteral("Dana Peretz"),
                                     QStringLiteral("Lia Peretz")}));
        // Positions in the collection count from 1, so Item(1) is the first name of the list
        // above, Ruth.
        QCOMPARE(guests.Item(1)->GuestID, f.ruth);
        QCOMPARE(guests.Item(SeatingKeys::guest(f.lia))->GroupName, QStringLiteral("Peretz"));
        // The category keeps the letter case it was stored with: "Friends" and "friends" stay two
        // different texts, and a guest without one gives an empty string.
        QCOMPARE(guests.Item(SeatingKeys::guest(f.ruth))->Category, QStringLiteral("Friends"));
        QCOMPARE(guests.Item(SeatingKeys::guest(f.noam))->Category, QStringLiteral("friends"));
        QCOMPARE(guests.Item(SeatingKeys::guest(f.eli))->Category, QString());
    }

    void names_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("guestName");
        QTest::addColumn<QString>("groupName");
        QTest::newRow("all four") << "Dr." << "Ruth" << "Adler" << "Jr." << "Dr. Ruth Adler Jr." << "Adler Jr.";
        QTest::newRow("no title") << "" << "Ruth" << "Adler" << "" << "Ruth Adler" << "Adler";
        QTest::newRow("no last name") << "" << "Ruth" << "" << "" << "Ruth" << "";
        // Empty parts are skipped together with their blank: "Mr." and "III" alone give "Mr. III",
        // and the group name, made of last name and suffix, is just "III".
        QTest::newRow("suffix without last name") << "Mr." << "" << "" << "III" << "Mr. III" << "III";
        QTest::newRow("nothing") << "" << "" << "" << "" << "" << "";
        QTest::newRow("outer blanks") << " Ms. " << " Ruth" << "Adler " << "" << "Ms. Ruth Adler" << "Adler";
    }
    void names()
    {
        QFETCH(QString, title);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, suffix);
        QFETCH(QString, guestName);
        QFETCH(QString, groupName);
        SeatingDb f;
        const qint32 id = f.guest(f.spring, f.adler, 2, 5, first, last, true, 0, 0);
        // The guest is inserted with first and last name; title and suffix go in by this update,
        // which has to come before Load reads the row.
        f.c.execute(QStringLiteral("UPDATE GuestNames SET GTitle = ?, GSuffix = ? WHERE GuestID = ?"), {title, suffix, id});
        CGuests guests;
        guests.Load(f.c, f.spring);
        const CGuest *g = guests.Item(SeatingKeys::guest(id));
        QVERIFY(g);
        QCOMPARE(g->GuestName, guestName);
        QCOMPARE(g->GroupName, groupName);
    }

    // A stored seat counts only with a table that exists. With table 0, Null or 77 the stored seat
    // is dropped and both numbers load as 0, while table 5 of another party is kept with its name.
    // The columns are QVariant so that an empty one can stand for Null.
    void storedTable_data()
    {
        QTest::addColumn<QVariant>("tableId");
        QTest::addColumn<QVariant>("seat");
        QTest::addColumn<int>("loadedTable");
        QTest::addColumn<int>("loadedSeat");
        QTest::addColumn<QString>("tableName");
        QTest::newRow("table 0") << QVariant(0) << QVariant(4) << 0 << 0 << "";
        QTest::newRow("table Null") << QVariant() << QVariant(4) << 0 << 0 << "";
        QTest::newRow("own table") << QVariant(2) << QVariant(3) << 2 << 3 << "Cousins";
        QTest::newRow("own table, seat Null") << QVariant(2) << QVariant() << 2 << 0 << "Cousins";
        QTest::newRow("table no party has") << QVariant(77) << QVariant(3) << 0 << 0 << "";
        QTest::newRow("table only another party has") << QVariant(5) << QVariant(4) << 5 << 4 << "Other";
    }
    void storedTable()
    {
        QFETCH(QVariant, tableId);
        QFETCH(QVariant, seat);
        QFETCH(int, loadedTable);
        QFETCH(int, loadedSeat);
        QFETCH(QString, tableName);
        SeatingDb f;
        f.seatAt(f.spring, f.sam, tableId, seat);
        CGuests guests;
        guests.Load(f.c, f.spring);
        const CGuest *g = guests.Item(SeatingKeys::guest(f.sam));
        QCOMPARE(g->TableID, loadedTable);
        QCOMPARE(g->Seat, loadedSeat);
        QCOMPARE(g->TableName, tableName);
    }

    void addMakesNumberedFreeSeats_data()
    {
        QTest::addColumn<int>("seats");
        QTest::addColumn<QStringList>("keys");
        // The seat number is padded to two digits, so seat 1 of table 7 has the key TBL07SET01 and
        // seat 12 has TBL07SET12.
        QStringList twelve;
        for (int s = 1; s <= 12; ++s)
            twelve << QStringLiteral("TBL07SET%1").arg(s, 2, 10, QLatin1Char('0'));
        QTest::newRow("no seats") << 0 << QStringList();
        QTest::newRow("twelve") << 12 << twelve;
    }
    void addMakesNumberedFreeSeats()
    {
        QFETCH(int, seats);
        QFETCH(QStringList, keys);
        CTables tables;
        CTable *t = tables.Add(7, QStringLiteral("Table 07"), qint16(seats), SeatingKeys::table(7));
        QCOMPARE(tables.Item(QStringLiteral("TBL07")), t);
        QCOMPARE(t->Seats.Count(), keys.size());
        for (int i = 0; i < keys.size(); ++i) {
            // The key list counts from 0 and the collection from 1: index 0 is checked against
            // keyAt(1) and SeatID 1. GuestID 0 marks a free seat.
            QCOMPARE(t->Seats.keyAt(i + 1), keys[i]);
            QCOMPARE(t->Seats.Item(keys[i])->SeatID, i + 1);
            QCOMPARE(t->Seats.Item(keys[i])->GuestID, 0);
        }
    }

    // Asking for a table that is not there gives null and shows no prompt, whether the collection
    // is empty, the key was removed or the position is past the end.
    void itemGivesNullSilently()
    {
        SeatingDb f;
        CTables tables;
        QVERIFY(!tables.Item(QStringLiteral("TBL01")));
        QVERIFY(!tables.Item(1));
        tables.Load(f.c, f.spring);
        QCOMPARE(tables.Count(), 3);
        tables.Remove(QStringLiteral("TBL02"));
        QVERIFY(!tables.Item(QStringLiteral("TBL02")));
        QVERIFY(!tables.Item(9));
        QVERIFY(f.prompts.shown.isEmpty());
    }

    void saveWithoutChangesRewritesTheSameRows()
    {
        SeatingDb f;
        const QString before = f.stored();
        CGuests guests;
        CTables tables;
        guests.Load(f.c, f.spring);
        tables.Load(f.c, f.spring);
        saveSeating(f.c, f.spring, tables, guests);
        QCOMPARE(f.stored(), before);
        // A save that succeeds empties the table collection; one that fails leaves it filled, as
        // the failing test below checks.
        QCOMPARE(tables.Count(), 0);
    }

    void saveAfterDeletingEveryTable()
    {
        SeatingDb f;
        CGuests guests;
        CTables tables;
        guests.Load(f.c, f.spring);
        tables.Load(f.c, f.spring);
        // Removal goes by position 1 until the count is 0, so it does not depend on how the
        // remaining tables are numbered.
        while (tables.Count() > 0)
            tables.Remove(1);
        for (CGuest *g : guests) {
            g->TableID = 0;
            g->Seat = 0;
        }
        saveSeating(f.c, f.spring, tables, guests);
        QCOMPARE(f.c.scalar(QStringLiteral("SELECT COUNT(*) FROM Tables WHERE PartyID = ?"), {f.spring}).toInt(), 0);
        // The save replaces the tables of its own party; the autumn party's table must survive it.
        QCOMPARE(f.c.scalar(QStringLiteral("SELECT COUNT(*) FROM Tables WHERE PartyID = ?"), {f.autumn}).toInt(), 1);
        for (qint32 id : {f.ruth, f.sam, f.noam, f.dana, f.lia, f.eli})
            QCOMPARE(f.storedSeat(f.spring, id), qMakePair(0, 0));
        // Mira does not attend, so she is not among the loaded guests and her stored table and
        // seat stay 2 and 2.
        QCOMPARE(f.storedSeat(f.spring, f.mira), qMakePair(2, 2));
    }

    void saveFailingHalfWayChangesNothing_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::newRow("a guest's update") << "BEFORE UPDATE ON Invitees WHEN NEW.GuestID = %1";
        // The test fills %1 with Dana's id in both rows. This trigger does not depend on a guest,
        // so "%1 > 0" merely uses the place up with a condition that holds.
        QTest::newRow("a table's insert") << "BEFORE INSERT ON Tables WHEN NEW.TableID = 2 AND %1 > 0";
    }
    void saveFailingHalfWayChangesNothing()
    {
        QFETCH(QString, trigger);
        SeatingDb f;
        CGuests guests;
        CTables tables;
        guests.Load(f.c, f.spring);
        tables.Load(f.c, f.spring);
        // Changes the save would store: Sam seated, table 3 gone.
        guests.Item(SeatingKeys::guest(f.sam))->TableID = 1;
        guests.Item(SeatingKeys::guest(f.sam))->Seat = 1;
        tables.Remove(QStringLiteral("TBL03"));
        // The trigger is created after both loads, and its ABORT makes the save fail part of the
        // way through with a DbError.
        f.c.execute(QStringLiteral("CREATE TRIGGER seating_fails ") + trigger.arg(f.dana)
                    + QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        const QString before = f.stored();
        QVERIFY_THROWS_EXCEPTION(DbError, saveSeating(f.c, f.spring, tables, guests));
        QCOMPARE(f.stored(), before);
        // Three tables were loaded and one removed; the failed save keeps those two in memory, and
        // depth 0 shows that its transaction was ended.
        QCOMPARE(tables.Count(), 2);
        QCOMPARE(f.c.transactionDepth(), 0);
    }
};

// The class is defined in this source file, so other code gets the test object through this
// function. It has no parent, and the caller has to delete it.
QObject *createSeatingModelTest()
{
    return new SeatingModelTest;
}

#include "tst_seatingmodel.moc"
