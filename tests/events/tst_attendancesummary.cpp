// The attendance summary of a party on fixture invitations.

#include "eventsfixture.h"

#include "events/model/attendancesummary.h"

#include <QTest>

using Counts = QList<qint32>;

class AttendanceSummaryTest : public QObject
{
    Q_OBJECT
private slots:
    void counts_data()
    {
        QTest::addColumn<QString>("party");
        QTest::addColumn<QString>("category");
        QTest::addColumn<Counts>("expected");
        // Spring: Friends answered (Ann attending, Ben not), Friends not answered (Cy marked attending,
        // Di not), Family answered with nobody attending (Ed, Flo), 'Friends "A"' not answered (Gus),
        // O'Neil cousins answered (Hal attending). Quiet has no invitations.
        QTest::newRow("party 0") << "none" << "" << Counts{0, 0, 0, 0, 0, 0, 0, 99};
        QTest::newRow("party without invitations") << "Quiet" << "" << Counts{0, 0, 0, 0, 0, 0, 0, 99};
        QTest::newRow("every household") << "Spring" << "" << Counts{5, 3, 2, 8, 2, 3, 2, 99};
        QTest::newRow("attending but not answered counts as invited only")
            << "Spring" << "Friends" << Counts{2, 1, 1, 4, 1, 1, 1, 99};
        QTest::newRow("answered, nobody attending") << "Spring" << "Family" << Counts{1, 1, 0, 2, 0, 2, 0, 99};
        QTest::newRow("unknown category") << "Spring" << "Neighbours" << Counts{0, 0, 0, 0, 0, 0, 0, 99};
        QTest::newRow("category with double quotes") << "Spring" << "Friends \"A\"" << Counts{1, 0, 1, 1, 0, 0, 1, 99};
        QTest::newRow("category with an apostrophe") << "Spring" << "O'Neil cousins" << Counts{1, 1, 0, 1, 1, 0, 0, 99};
    }
    void counts()
    {
        QFETCH(QString, party);
        QFETCH(QString, category);
        QFETCH(Counts, expected);
        EventsDb f;
        const qint32 spring = f.party(QStringLiteral("Spring"));
        const qint32 quiet = f.party(QStringLiteral("Quiet"));
        f.invitedHousehold(spring, QStringLiteral("Friends"), {"Ann", "Ben"}, true, {true, false});
        f.invitedHousehold(spring, QStringLiteral("Friends"), {"Cy", "Di"}, false, {true, false});
        f.invitedHousehold(spring, QStringLiteral("Family"), {"Ed", "Flo"}, true, {false, false});
        f.invitedHousehold(spring, QStringLiteral("Friends \"A\""), {"Gus"}, false, {false});
        f.invitedHousehold(spring, QStringLiteral("O'Neil cousins"), {"Hal"}, true, {true});
        // A guest of the party whose household has no row for it counts nowhere.
        const qint32 stray = f.household({}, QStringLiteral("Friends"));
        const qint32 strayGuest = f.person(stray, 0, QString(), QStringLiteral("Ike"), QStringLiteral("Roth"));
        f.c.execute(QStringLiteral("INSERT INTO Invitees (PartyID, GuestID, Attending) VALUES (?, ?, -1)"), {spring, strayGuest});
        // Other parties' invitations do not count.
        f.invitedHousehold(f.party(QStringLiteral("Other")), QStringLiteral("Friends"), {"Jo"}, true, {true});

        const qint32 partyId = party == QLatin1String("Spring") ? spring : party == QLatin1String("Quiet") ? quiet : 0;
        Counts results(8, 99);
        AttendanceSummary(partyId, results, f.db, category);
        QCOMPARE(results, expected);
    }
};

QObject *createAttendanceSummaryTest()
{
    return new AttendanceSummaryTest;
}

#include "tst_attendancesummary.moc"
