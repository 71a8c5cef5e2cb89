// The invitation screen through its controls: saving a household on each toggle, the two whole-list
// commands, the grid, and the party names rebuilt when a changed party is left.

#include "invitationsfixture.h"

#include "contacts/model/guestsstore.h"
#include "invitations/model/invitationstore.h"
#include "names/households.h"

#include <QAccessible>
#include <QComboBox>
#include <QTableView>
#include <QToolButton>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <sqlite3.h>

namespace {

void chooseIn(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text);
    if (index < 0)
        qFatal("No entry %s", qPrintable(text));
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

// Each household as "last name|cell|cell", an invited member's cell marked with "*".
QStringList householdRows(const QList<InvitationStore::Household> &households)
{
    QStringList rows;
    for (const InvitationStore::Household &household : households) {
        QStringList cells{household.lastName};
        for (const InvitationStore::MemberCell &member : household.members)
            cells << member.text + (member.invited ? QStringLiteral("*") : QString());
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// The cell of the guest in the screen's grid.
QModelIndex cellOf(frmInvite &screen, qint32 guestId)
{
    const auto &rows = screen.households();
    for (int row = 0; row < rows.size(); ++row)
        for (int i = 0; i < rows[row].members.size(); ++i)
            if (rows[row].members[i].guestId == guestId && !rows[row].members[i].text.isEmpty())
                return screen.grid()->model()->index(row, i + 2);
    return {};
}

// What a screen reader hears of the cell's tick: "checked", "not checked", or "" where it has none.
QString heardTick(frmInvite &screen, const QModelIndex &index)
{
    QAccessibleInterface *cell = QAccessible::queryAccessibleInterface(screen.grid())->tableInterface()->cellAt(index.row(), index.column());
    if (!cell || !cell->state().checkable)
        return QString();
    return cell->state().checked ? QStringLiteral("checked") : QStringLiteral("not checked");
}

void clickCell(frmInvite &screen, const QModelIndex &index)
{
    QTableView *grid = screen.grid();
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}

// Clicks the main window's button of the tool, as the user does.
void clickTool(frmMDI &window, const char *name)
{
    const QAction *action = window.tool(QString::fromLatin1(name));
    for (QToolButton *button : window.findChildren<QToolButton *>()) {
        if (button->defaultAction() == action && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    qFatal("No button for the tool %s", name);
}

void choosePartyIn(QComboBox *combo, qint32 partyId)
{
    const int index = combo->findData(partyId);
    if (index < 0)
        qFatal("No party %d", partyId);
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

} // namespace

class InviteScreenTest : public QObject
{
    Q_OBJECT

    // "David*,Ruth": the party's invited guests of the household by first name, * marking Primary.
    static QString invitedOf(InviteDb &db, qint32 partyId, qint32 groupId)
    {
        const Recordset rows = db.c.query(QStringLiteral("SELECT GuestNames.GFName, Invitees.[Primary] FROM Invitees INNER JOIN "
                                                         "GuestNames ON GuestNames.GuestID = Invitees.GuestID "
                                                         "WHERE Invitees.PartyID = ? AND GuestNames.GroupID = ? "
                                                         "ORDER BY GuestNames.Type, GuestNames.GFName"),
                                          {partyId, groupId});
        QStringList out;
        for (const QVariantList &row : rows.rows())
            out << row.at(0).toString() + (row.at(1).toInt() != 0 ? QStringLiteral("*") : QString());
        return out.join(QLatin1Char(','));
    }

    static qint32 guestNamed(InviteDb &db, const QString &first)
    {
        return db.c.scalar(QStringLiteral("SELECT GuestID FROM GuestNames WHERE GFName = ?"), {first}).toInt();
    }

private slots:
    // Each row: the Adler household as stored, members toggled in turn, the answers to questions,
    // then what is stored, the counts and the question asked.
    void toggleSavesHousehold_data()
    {
        QTest::addColumn<QStringList>("invitedBefore"); // first one Primary
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("giftDescription");
        QTest::addColumn<QStringList>("toggles");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QString>("invitedAfter");
        QTest::addColumn<bool>("householdKept");
        QTest::addColumn<int>("invitations");
        QTest::addColumn<int>("invitees");
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("registryReceived");

        const QString both = QStringLiteral(
            "The Adler party has already RSVPd and sent gifts for this event/party.  If you remove them from your invitation "
            "list, you will lose their RSVP information and gift information for this event.  Do you want to continue? ");
        const QString answeredOnly = QStringLiteral(
            "The Adler party has already RSVPd for this event/party.  If you remove them from your invitation list, you will "
            "lose their RSVP information for this event.  Do you want to continue? ");
        const QString giftsOnly = QStringLiteral(
            "The Adler party has sent gifts for this event/party.  If you remove them from your invitation list, you will lose "
            "their gift information for this event.  Do you want to continue? ");

        QTest::newRow("first member invited") << QStringList{} << false << QString() << QStringList{"David"} << QList<bool>{}
                                              << "David*" << true << 1 << 1 << QString() << 5;
        QTest::newRow("head invited after the partner")
            << QStringList{"Ruth"} << false << QString() << QStringList{"David"} << QList<bool>{} << "David*,Ruth" << true << 1 << 2
            << QString() << 5;
        QTest::newRow("head invited and un-invited again")
            << QStringList{"Ruth"} << false << QString() << QStringList{"David", "David"} << QList<bool>{} << "Ruth*" << true << 1
            << 1 << QString() << 5;
        QTest::newRow("one of two of an answered household")
            << QStringList{"David", "Ruth"} << true << QString() << QStringList{"Ruth"} << QList<bool>{} << "David*" << true << 1
            << 1 << QString() << 5;
        QTest::newRow("last member, no answer, no gift")
            << QStringList{"David"} << false << QString() << QStringList{"David"} << QList<bool>{} << "" << false << 0 << 0
            << QString() << 5;
        QTest::newRow("answered and gifts, No") << QStringList{"David"} << true << "Vase" << QStringList{"David"}
                                                << QList<bool>{false} << "David*" << true << 1 << 1 << both << 5;
        QTest::newRow("answered and gifts, Yes") << QStringList{"David"} << true << "Vase" << QStringList{"David"}
                                                 << QList<bool>{true} << "" << false << 0 << 0 << both << 3;
        QTest::newRow("answered only, Yes") << QStringList{"David"} << true << QString() << QStringList{"David"}
                                            << QList<bool>{true} << "" << false << 0 << 0 << answeredOnly << 3;
        QTest::newRow("gifts only, No") << QStringList{"David"} << false << "Vase" << QStringList{"David"} << QList<bool>{false}
                                        << "David*" << true << 1 << 1 << giftsOnly << 5;
    }
    void toggleSavesHousehold()
    {
        QFETCH(QStringList, invitedBefore);
        QFETCH(bool, answered);
        QFETCH(QString, giftDescription);
        QFETCH(QStringList, toggles);
        QFETCH(QList<bool>, answers);
        QFETCH(QString, invitedAfter);
        QFETCH(bool, householdKept);
        QFETCH(int, invitations);
        QFETCH(int, invitees);
        QFETCH(QString, question);
        QFETCH(int, registryReceived);

        InviteDb db;
        for (int i = 0; i < invitedBefore.size(); ++i)
            db.invite(db.tracked, guestNamed(db, invitedBefore[i]), i == 0);
        db.c.execute(QStringLiteral("INSERT INTO Registry (GiftID, Rcvd, ReturnQty) VALUES (1, 5, 1)"));
        if (!invitedBefore.isEmpty()) {
            const qint32 partyGroupId = db.partyGroup(db.tracked, db.adler);
            db.c.execute(QStringLiteral("UPDATE PartyDetails SET RSVPd = ?, GDescription = ?, Hotel = 'Inn' WHERE PartyGroupID = ?"),
                         {answered ? -1 : 0, giftDescription, partyGroupId});
            db.c.execute(QStringLiteral("INSERT INTO HotelRooms (PartyGroupID, RoomType) VALUES (?, 'King')"), {partyGroupId});
            db.c.execute(QStringLiteral("INSERT INTO GiftsGiven (GiftID, PartyGroupID, Qty, ReturnQty) VALUES (1, ?, 2, NULL)"),
                         {partyGroupId});
        }
        frmInvite &screen = db.open();
        for (const bool yes : answers)
            db.prompts.answers << (yes ? Prompts::Answer::Yes : Prompts::Answer::No);

        for (const QString &first : toggles)
            clickCell(screen, cellOf(screen, guestNamed(db, first)));

        QCOMPARE(invitedOf(db, db.tracked, db.adler), invitedAfter);
        const Recordset household = db.c.query(QStringLiteral("SELECT RSVPd, Hotel, FormalLabel FROM PartyDetails "
                                                              "WHERE PartyID = ? AND GroupID = ?"),
                                               {db.tracked, db.adler});
        QCOMPARE(!household.isEmpty(), householdKept);
        if (householdKept && invitedBefore.isEmpty()) {
            QCOMPARE(household.at(0, 0).toInt(), 0);
            QVERIFY(household.at(0, 1).isNull());
        }
        if (householdKept && !invitedBefore.isEmpty())
            QCOMPARE(household.at(0, 1).toString(), QStringLiteral("Inn"));
        QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM HotelRooms")), householdKept && !invitedBefore.isEmpty() ? 1 : 0);
        QCOMPARE(db.count(QStringLiteral("SELECT Rcvd FROM Registry WHERE GiftID = 1")), registryReceived);
        QCOMPARE(screen.invitations(), invitations);
        QCOMPARE(screen.invitees(), invitees);
        QCOMPARE(InviteDb::label(screen, "lblStatValue0"), QString::number(invitations));
        QCOMPARE(InviteDb::label(screen, "lblStatValue1"), QString::number(invitees));
        QCOMPARE(db.prompts.texts(), question.isEmpty() ? QStringList{} : QStringList{question});
        // The ticks show, and a screen reader hears, what is stored.
        for (const qint32 guestId : {db.david, db.ruth, db.sam}) {
            const bool stored = db.count(QStringLiteral("SELECT COUNT(*) FROM Invitees WHERE PartyID = ? AND GuestID = ?"),
                                         {db.tracked, guestId})
                > 0;
            const QModelIndex cell = cellOf(screen, guestId);
            QCOMPARE(screen.households()[cell.row()].members[cell.column() - 2].invited, stored);
            QCOMPARE(heardTick(screen, cell), stored ? QStringLiteral("checked") : QStringLiteral("not checked"));
        }
    }

    // The invitation paths that ask do so before their save begins: no box waits for the user while
    // a transaction is open on the database.
    void askedBeforeTheSave_data()
    {
        QTest::addColumn<bool>("wholeList"); // Un-invite all, else a click on the member's cell
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("invitedAfter");
        QTest::newRow("removal confirmed") << false << int(Prompts::Answer::Yes) << "";
        QTest::newRow("removal refused") << false << int(Prompts::Answer::No) << "David*";
        QTest::newRow("un-invite all") << true << int(Prompts::Answer::Yes) << "";
    }
    void askedBeforeTheSave()
    {
        QFETCH(bool, wholeList);
        QFETCH(int, answer);
        QFETCH(QString, invitedAfter);
        InviteDb db;
        db.invite(db.tracked, db.david, true);
        db.c.execute(QStringLiteral("UPDATE PartyDetails SET RSVPd = -1 WHERE PartyGroupID = ?"), {db.partyGroup(db.tracked, db.adler)});
        frmInvite &screen = db.open();
        db.prompts.transactionOpen = [&db] { return transactionOpenOn(db.c); };
        db.prompts.answers << Prompts::Answer(answer);
        if (wholeList)
            clickTool(*db.window, "btnUnInviteAll");
        else
            clickCell(screen, cellOf(screen, db.david));
        QCOMPARE(db.prompts.texts().size(), 1);
        QCOMPARE(db.prompts.shownInTransaction, QStringList{});
        QCOMPARE(invitedOf(db, db.tracked, db.adler), invitedAfter);
    }

    void inviteAllAndUnInviteAllKeepToTheCategory()
    {
        InviteDb db;
        db.invite(db.tracked, db.sara, true);
        db.invite(db.tracked, db.ruth, true);
        frmInvite &screen = db.open();
        chooseIn(eventsControl<QComboBox>(screen, QStringLiteral("cboShow")), QStringLiteral("Friends"));
        QCOMPARE(screen.invitees(), 1);

        screen.InviteAll();
        QCOMPARE(invitedOf(db, db.tracked, db.adler), QStringLiteral("David*,Ruth,Sam"));
        QCOMPARE(heardTick(screen, cellOf(screen, db.sam)), QStringLiteral("checked"));
        QCOMPARE(screen.invitations(), 1);
        QCOMPARE(screen.invitees(), 3);

        const QString question = QStringLiteral("If you un-invite all of your guests, you will lose any RSVP and gift information "
                                                "for each family or couple.  Do you want to continue?");
        db.prompts.answers << Prompts::Answer::No;
        screen.UnInviteAll();
        QCOMPARE(db.prompts.texts(), QStringList{question});
        QCOMPARE(invitedOf(db, db.tracked, db.adler), QStringLiteral("David*,Ruth,Sam"));
        QCOMPARE(InviteDb::label(screen, "lblStatValue1"), QStringLiteral("3"));

        db.c.execute(QStringLiteral("UPDATE PartyDetails SET RSVPd = -1 WHERE GroupID = ?"), {db.adler});
        db.prompts.answers << Prompts::Answer::Yes;
        screen.UnInviteAll();
        QCOMPARE(db.prompts.texts().size(), 2); // no question per household
        QCOMPARE(invitedOf(db, db.tracked, db.adler), QString());
        QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM PartyDetails WHERE PartyID = ? AND GroupID = ?"), {db.tracked, db.adler}), 0);
        QCOMPARE(invitedOf(db, db.tracked, db.baker), QStringLiteral("Sara*"));
        QCOMPARE(InviteDb::label(screen, "lblStatValue0"), QStringLiteral("0"));
        QCOMPARE(InviteDb::label(screen, "lblStatValue1"), QStringLiteral("0"));
    }

    // Invite all over every household: each named member invited once, Primary on the first member of
    // its row (a child invited alone gives it up), one household row each, whatever was stored or
    // toggled before; another party's invitations stay.
    void inviteAllOverEveryHousehold()
    {
        InviteDb db;
        db.invite(db.tracked, db.tom, true);
        db.invite(db.tracked, db.david, true);
        db.invite(db.tracked, db.ruth);
        db.invite(db.untracked, db.dana, true);
        frmInvite &screen = db.open();
        clickCell(screen, cellOf(screen, db.david)); // Ruth becomes Primary; the row is marked
        QCOMPARE(invitedOf(db, db.tracked, db.adler), QStringLiteral("Ruth*"));

        screen.InviteAll();
        QCOMPARE(invitedOf(db, db.tracked, db.adler), QStringLiteral("David*,Ruth,Sam"));
        QCOMPARE(invitedOf(db, db.tracked, db.baker), QStringLiteral("Sara*,Tom"));
        QCOMPARE(invitedOf(db, db.tracked, db.cohen), QStringLiteral("Mark*,Guest"));
        QCOMPARE(invitedOf(db, db.tracked, db.dayan), QStringLiteral("Dana*"));
        QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM PartyDetails WHERE PartyID = ?"), {db.tracked}), 4);
        QCOMPARE(db.count(QStringLiteral("SELECT COUNT(DISTINCT GroupID) FROM PartyDetails WHERE PartyID = ?"), {db.tracked}), 4);
        QCOMPARE(invitedOf(db, db.untracked, db.dayan), QStringLiteral("Dana*"));
        QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Invitees WHERE PartyID = ?"), {db.untracked}), 1);
        for (const InvitationStore::Household &household : screen.households()) {
            for (const InvitationStore::MemberCell &member : household.members)
                QCOMPARE(member.invited, !member.text.isEmpty());
        }
        QCOMPARE(screen.invitations(), 4);
        QCOMPARE(screen.invitees(), 8);
        QCOMPARE(InviteDb::label(screen, "lblStatValue1"), QStringLiteral("8"));
        QVERIFY(db.prompts.shown.isEmpty());
    }

    // A child stored without any name sorts before the named children: a toggle and Invite all still
    // save the named child after it.
    void namedChildAfterNamelessChildIsSaved_data()
    {
        QTest::addColumn<bool>("wholeList");
        QTest::newRow("toggle") << false;
        QTest::newRow("invite all") << true;
    }
    void namedChildAfterNamelessChildIsSaved()
    {
        QFETCH(bool, wholeList);
        InviteDb db;
        const qint32 nameless = db.person(db.adler, 2, QString(), QString(), QString());
        db.invite(db.tracked, db.david, true);
        frmInvite &screen = db.open();
        if (wholeList)
            screen.InviteAll();
        else
            clickCell(screen, cellOf(screen, db.sam));
        QCOMPARE(invitedOf(db, db.tracked, db.adler), wholeList ? QStringLiteral("David*,Ruth,Sam") : QStringLiteral("David*,Sam"));
        QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Invitees WHERE PartyID = ? AND GuestID = ?"), {db.tracked, nameless}), 0);
        const QModelIndex sam = cellOf(screen, db.sam);
        QVERIFY(screen.households()[sam.row()].members[sam.column() - 2].invited);
        QVERIFY(db.prompts.shown.isEmpty());
    }

    // A household save that fails part way leaves the household as stored and the grid showing it.
    void failedSaveLeavesHouseholdAsStored_data()
    {
        QTest::addColumn<bool>("wholeList");
        QTest::newRow("toggle") << false;
        QTest::newRow("invite all") << true;
    }
    // Another program holds the database (even reads wait): one command, one message, and the grid
    // still shows what is stored.
    void heldDatabaseGivesOneMessage_data()
    {
        QTest::addColumn<bool>("inviteAll");
        QTest::newRow("Invite all") << true;
        QTest::newRow("Un-invite all") << false;
    }
    void heldDatabaseGivesOneMessage()
    {
        QFETCH(bool, inviteAll);
        InviteDb db;
        db.invite(db.tracked, db.ruth, true);
        frmInvite &screen = db.open();
        chooseIn(eventsControl<QComboBox>(screen, QStringLiteral("cboShow")), QStringLiteral("Friends"));
        const int households = int(screen.households().size());
        QVERIFY(households > 0);
        sqlite3_busy_timeout(db.c.nativeHandle(), 20); // the wait for the other program, shortened
        sqlite3 *other = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(db.fixture.databasePath()).constData(), &other), SQLITE_OK);
        QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        if (inviteAll) {
            screen.InviteAll();
        } else {
            db.prompts.answers << Prompts::Answer::Yes;
            screen.UnInviteAll();
        }
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        QCOMPARE(db.prompts.shown.size(), inviteAll ? 1 : 2);
        // the plain sentence, without the engine's number
        QVERIFY(db.prompts.texts().last().startsWith(QStringLiteral("Error: ")));
        QVERIFY(!QRegularExpression(QStringLiteral(" - \\d+$")).match(db.prompts.texts().last()).hasMatch());
        QCOMPARE(screen.households().size(), households);
        const QModelIndex ruth = cellOf(screen, db.ruth);
        QVERIFY(screen.households()[ruth.row()].members[ruth.column() - 2].invited);
        const QModelIndex sam = cellOf(screen, db.sam);
        QVERIFY(!screen.households()[sam.row()].members[sam.column() - 2].invited);
        QCOMPARE(screen.invitees(), 1);
        QCOMPARE(invitedOf(db, db.tracked, db.adler), QStringLiteral("Ruth*"));
    }

    // A member whose name parts are all empty shows in no cell; its invitation goes with its
    // household's.
    void namelessMemberGoesWithItsHousehold_data()
    {
        QTest::addColumn<bool>("wholeList");
        QTest::newRow("the head un-invited") << false;
        QTest::newRow("Un-invite all") << true;
    }
    void namelessMemberGoesWithItsHousehold()
    {
        QFETCH(bool, wholeList);
        InviteDb db;
        const qint32 nameless = db.person(db.baker, 2, QString(), QString(), QString());
        db.invite(db.tracked, db.sara, true);
        db.invite(db.tracked, nameless);
        frmInvite &screen = db.open();
        chooseIn(eventsControl<QComboBox>(screen, QStringLiteral("cboShow")), QStringLiteral("Friends \"A\""));
        if (wholeList) {
            db.prompts.answers << Prompts::Answer::Yes;
            screen.UnInviteAll();
        } else {
            clickCell(screen, cellOf(screen, db.sara));
        }
        QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM Invitees WHERE PartyID = ?"), {db.tracked}), 0);
        QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM PartyDetails WHERE PartyID = ?"), {db.tracked}), 0);
    }

    void failedSaveLeavesHouseholdAsStored()
    {
        QFETCH(bool, wholeList);
        InviteDb db;
        db.invite(db.tracked, db.ruth, true);
        db.c.execute(QStringLiteral("CREATE TRIGGER refuse_sam BEFORE INSERT ON Invitees WHEN NEW.GuestID = %1 "
                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                         .arg(db.sam));
        frmInvite &screen = db.open();
        chooseIn(eventsControl<QComboBox>(screen, QStringLiteral("cboShow")), QStringLiteral("Friends"));
        if (wholeList) {
            screen.InviteAll();
        } else {
            clickCell(screen, cellOf(screen, db.sam));
        }
        QCOMPARE(invitedOf(db, db.tracked, db.adler), QStringLiteral("Ruth*"));
        QCOMPARE(db.prompts.shown.size(), 1);
        QVERIFY(db.prompts.texts().first().startsWith(QStringLiteral("Error: ")));
        const QModelIndex sam = cellOf(screen, db.sam);
        QVERIFY(!screen.households()[sam.row()].members[sam.column() - 2].invited);
        const QModelIndex david = cellOf(screen, db.david);
        QVERIFY(!screen.households()[david.row()].members[david.column() - 2].invited);
        QCOMPARE(screen.invitees(), 1);
        QCOMPARE(db.c.transactionDepth(), 0);
    }

    // The user's own family before anyone in it is named (only its "Guest Of" placeholder) is no
    // guest: it is not listed and Invite all leaves it out, until its head gets a name.
    void unnamedFamilyIsNoGuest()
    {
        InviteDb db;
        const qint32 mine = GuestsStore::ensureMyFamily(db.c);
        GuestsStore::insertPerson(db.c, Households::guestOfPlaceholder(mine, QString(), QString(), QString(), QString()));
        frmInvite &screen = db.open();
        QCOMPARE(screen.households().size(), 4);
        screen.InviteAll();
        QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM PartyDetails WHERE PartyID = ?"), {db.tracked}), 4);
        QCOMPARE(invitedOf(db, db.tracked, mine), QString());
        QCOMPARE(screen.invitations(), 4);

        db.c.execute(QStringLiteral("UPDATE GuestNames SET GFName = 'Leah', GLName = 'Stern' WHERE GroupID = ? AND Type = 0"), {mine});
        QCOMPARE(InvitationStore::households(db.c, db.tracked, InvitationStore::allCategories()).size(), 5);
    }

    // A member's cell joins the parts of its name that it has with one blank each.
    void memberCellsJoinTheirNames_data()
    {
        QTest::addColumn<QStringList>("name"); // title, first, last, suffix
        QTest::addColumn<QString>("cell");
        QTest::newRow("a partner without a first name") << QStringList{"Mrs.", "", "Ben-David", ""} << "Mrs. Ben-David";
        QTest::newRow("every part") << QStringList{"Mr.", "Ori", "Ben-David", "Jr."} << "Mr. Ori Ben-David Jr.";
        QTest::newRow("no title, blanks around") << QStringList{"", " Ori ", "Ben-David", ""} << "Ori Ben-David";
        QTest::newRow("a title and a suffix only") << QStringList{"Dr.", "", "", "III"} << "Dr. III";
    }
    void memberCellsJoinTheirNames()
    {
        QFETCH(QStringList, name);
        QFETCH(QString, cell);
        InviteDb db;
        const qint32 g = db.household({}, QStringLiteral("Imported"));
        db.person(g, 0, QStringLiteral("Mr."), QStringLiteral("Ori"), QStringLiteral("Ben-David"));
        const qint32 member = db.person(g, 1, name.at(0), name.at(1), name.at(2), name.at(3));
        QString shown = QStringLiteral("<none>");
        for (const InvitationStore::Household &household : InvitationStore::households(db.c, db.tracked, QStringLiteral("Imported")))
            for (const InvitationStore::MemberCell &m : household.members)
                if (m.guestId == member)
                    shown = m.text;
        QCOMPARE(shown, cell);
    }

    void householdWithoutPartnerLeavesThirdCellEmpty()
    {
        InviteDb db;
        frmInvite &screen = db.open();
        const QModelIndex tom = cellOf(screen, db.tom);
        QCOMPARE(tom.column(), 4);
        const QModelIndex empty = tom.siblingAtColumn(3);
        QCOMPARE(empty.data().toString(), QString());
        QTableView *grid = screen.grid();
        grid->setCurrentIndex(empty.siblingAtColumn(1));
        clickCell(screen, empty);
        grid->setCurrentIndex(empty);
        QTest::keyClick(grid, Qt::Key_Space);
        QCOMPARE(screen.invitees(), 0);
        QCOMPARE(heardTick(screen, empty), QString());
        QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Invitees WHERE PartyID = ?"), {db.tracked}), 0);

        // A press on a member cell toggles it without moving the current cell; space toggles too.
        const QModelIndex lastName = tom.siblingAtColumn(1);
        grid->setCurrentIndex(lastName);
        clickCell(screen, tom);
        QCOMPARE(grid->currentIndex(), lastName);
        QCOMPARE(invitedOf(db, db.tracked, db.baker), QStringLiteral("Tom*"));
        grid->setCurrentIndex(cellOf(screen, db.sara));
        QCOMPARE(heardTick(screen, cellOf(screen, db.sara)), QStringLiteral("not checked"));
        QTest::keyClick(grid, Qt::Key_Space);
        QCOMPARE(invitedOf(db, db.tracked, db.baker), QStringLiteral("Sara*,Tom"));
        QCOMPARE(heardTick(screen, cellOf(screen, db.sara)), QStringLiteral("checked"));
        QCOMPARE(grid->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Accompanied By"));
    }

    void categoriesFilterByTheirExactText_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QStringList>("lastNames");
        QTest::newRow("all") << "All Family and Friends" << QStringList{"Adler", "Baker", "Cohen", "Dayan"};
        QTest::newRow("double quote") << "Friends \"A\"" << QStringList{"Baker"};
        QTest::newRow("apostrophe") << "O'Neil cousins" << QStringList{"Cohen"};
        QTest::newRow("wedding party") << "Wedding Party" << QStringList{"Dayan"};
        QTest::newRow("no household") << "Neighbours" << QStringList{};
    }
    void categoriesFilterByTheirExactText()
    {
        QFETCH(QString, category);
        QFETCH(QStringList, lastNames);
        InviteDb db;
        db.c.execute(QStringLiteral("INSERT INTO Picklists (ListType, Value, EventTypeID) VALUES ('Category', 'Neighbours', 0)"));
        db.invite(db.tracked, db.dana, true);
        db.invite(db.tracked, db.mark, true);
        frmInvite &screen = db.open();
        auto *show = eventsControl<QComboBox>(screen, QStringLiteral("cboShow"));
        QCOMPARE(show->itemText(show->count() - 1), QStringLiteral("All Family and Friends"));
        chooseIn(show, category);
        QStringList shown;
        for (const auto &household : screen.households())
            shown << household.lastName;
        QCOMPARE(shown, lastNames);
        QCOMPARE(db.toolEnabled("btnInviteAll"), !lastNames.isEmpty());
        QCOMPARE(db.toolEnabled("btnUnInviteAll"), !lastNames.isEmpty());
        QCOMPARE(screen.grid()->model()->rowCount(), lastNames.size());
        QVERIFY(screen.grid()->model()->columnCount() >= 4);
        if (lastNames.isEmpty())
            QCOMPARE(InviteDb::label(screen, "lblStatValue0"), QStringLiteral("0"));
    }

    // Showing the category again after a change made elsewhere (another screen, an import) shows
    // the households as they are now; with nothing changed, as before.
    void viewFollowsChangesBetweenViews_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("nothing") << "";
        QTest::newRow("a last name") << "UPDATE GuestNames SET GLName = 'Zuckerman' WHERE GuestID = :david";
        QTest::newRow("a first name") << "UPDATE GuestNames SET GFName = 'Dov' WHERE GuestID = :david";
        QTest::newRow("a title") << "UPDATE GuestNames SET GTitle = 'Dr.' WHERE GuestID = :david";
        QTest::newRow("a suffix") << "UPDATE GuestNames SET GSuffix = 'Jr.' WHERE GuestID = :david";
        QTest::newRow("a type") << "UPDATE GuestNames SET Type = 2 WHERE GuestID = :ruth";
        QTest::newRow("everybody a guest of another") << "UPDATE GuestNames SET GuestOf = -1 WHERE GroupID = :adler";
        QTest::newRow("a person moved") << "UPDATE GuestNames SET GroupID = :baker WHERE GuestID = :sam";
        QTest::newRow("a person added") << "INSERT INTO GuestNames (GroupID, Type, GFName, GLName) VALUES (:adler, 2, 'Eli', 'Adler')";
        QTest::newRow("a person deleted") << "DELETE FROM GuestNames WHERE GuestID = :sam";
        QTest::newRow("a household deleted") << "DELETE FROM GroupIDs WHERE GroupID = :adler";
        QTest::newRow("a household moved to the category") << "UPDATE GroupIDs SET Category = 'Friends' WHERE GroupID = :baker";
        QTest::newRow("an invitation") << "INSERT INTO Invitees (PartyID, GuestID) VALUES (:party, :sam)";
    }
    void viewFollowsChangesBetweenViews()
    {
        QFETCH(QString, change);
        InviteDb db;
        db.invite(db.tracked, db.david, true);
        frmInvite &screen = db.open();
        auto *show = eventsControl<QComboBox>(screen, QStringLiteral("cboShow"));
        const auto shown = [&screen] { return householdRows(screen.households()); };
        chooseIn(show, QStringLiteral("Friends"));
        const QStringList before = shown();
        if (!change.isEmpty()) {
            QString sql = change;
            for (const auto &[name, id] : {std::pair{":david", db.david}, {":ruth", db.ruth}, {":sam", db.sam}, {":baker", db.baker},
                                           {":adler", db.adler}, {":party", db.tracked}})
                sql.replace(QLatin1String(name), QString::number(id));
            db.c.execute(sql);
        }
        chooseIn(show, QStringLiteral("Friends"));
        QCOMPARE(shown(), householdRows(InvitationStore::households(db.c, db.tracked, QStringLiteral("Friends"))));
        if (change.isEmpty())
            QCOMPARE(shown(), before);
        else
            QVERIFY(shown() != before);
    }

    // The households of a view are put in the order of the user's language again when it changed.
    void viewFollowsTheLanguage()
    {
        InviteDb db;
        const qint32 household = db.household({}, QStringLiteral("Friends"));
        db.person(household, 0, QString(), QStringLiteral("Eva"), QString::fromUtf8("\u00d6ztürk"));
        db.person(db.household({}, QStringLiteral("Friends")), 0, QString(), QStringLiteral("Ida"), QStringLiteral("Pohl"));
        const auto lastNames = [](frmInvite &screen) {
            QStringList names;
            for (const InvitationStore::Household &shown : screen.households())
                names << shown.lastName;
            return names;
        };
        frmInvite &screen = db.open();
        auto *show = eventsControl<QComboBox>(screen, QStringLiteral("cboShow"));
        {
            const DefaultLocale language(QStringLiteral("de_DE"));
            chooseIn(show, QStringLiteral("Friends"));
            QCOMPARE(lastNames(screen), (QStringList{"Adler", QString::fromUtf8("\u00d6ztürk"), "Pohl"}));
        }
        const DefaultLocale language(QStringLiteral("sv_SE"));
        chooseIn(show, QStringLiteral("Friends"));
        QCOMPARE(lastNames(screen), (QStringList{"Adler", "Pohl", QString::fromUtf8("\u00d6ztürk")}));
    }

    void noTrackedEventThenOptionsListsTheOthers()
    {
        InviteDb db;
        db.c.execute(QStringLiteral("UPDATE Parties SET TrackInvitations = 0"));
        frmInvite &screen = db.open();
        QCOMPARE(db.prompts.texts(), QStringList{"You do not have any events setup that require tracking invitations."});
        auto *parties = eventsControl<QComboBox>(screen, QStringLiteral("cboParty"));
        QCOMPARE(parties->count(), 0);
        QVERIFY(!db.toolEnabled("btnInviteAll"));
        QVERIFY(eventsControl<QComboBox>(screen, QStringLiteral("cboShow"))->count() > 1);

        frmViewOptions::setFunction([](qint32 kind) { return kind == 2; });
        auto *options = eventsControl<QLabel>(screen, QStringLiteral("lblViewOptions"));
        Q_EMIT options->linkActivated(QStringLiteral("#"));
        QVERIFY(parties->findData(db.untracked) >= 0);
        QVERIFY(parties->findData(db.tracked) >= 0);
        QVERIFY(screen.shownParty() != 0);
        QCOMPARE(screen.households().size(), 4);
        QVERIFY(db.toolEnabled("btnInviteAll"));
    }

    // What leaving the shown party does to its stored names, by what came before.
    void leavingRebuildsNamesOfChangedParty_data()
    {
        QTest::addColumn<bool>("toggle");
        QTest::addColumn<int>("leave"); // 0 other party, 1 close, 2 category then category again
        QTest::newRow("changed, other party") << true << 0;
        QTest::newRow("changed, closed") << true << 1;
        QTest::newRow("unchanged, other party") << false << 0;
        QTest::newRow("changed, category twice") << true << 2;
    }
    void leavingRebuildsNamesOfChangedParty()
    {
        QFETCH(bool, toggle);
        QFETCH(int, leave);
        InviteDb db;
        db.c.execute(QStringLiteral("UPDATE Parties SET TrackInvitations = -1"));
        db.invite(db.tracked, db.sara, true);
        const QString sentinel = QStringLiteral("sentinel");
        auto setSentinel = [&] {
            db.c.execute(QStringLiteral("UPDATE PartyDetails SET FormalLabel = ?, CasualLabel = ? WHERE PartyID = ?"),
                         {sentinel, sentinel, db.tracked});
        };
        setSentinel();
        frmInvite &screen = db.open();
        auto *parties = eventsControl<QComboBox>(screen, QStringLiteral("cboParty"));
        choosePartyIn(parties, db.tracked);
        if (toggle)
            clickCell(screen, cellOf(screen, db.david));
        setSentinel();
        auto *show = eventsControl<QComboBox>(screen, QStringLiteral("cboShow"));
        switch (leave) {
        case 0: choosePartyIn(parties, db.untracked); break;
        case 1: db.window->activeScreen()->close(); break;
        default: chooseIn(show, QStringLiteral("Friends")); break;
        }
        const QString formal = db.text(QStringLiteral("SELECT FormalLabel FROM PartyDetails WHERE PartyID = ? AND GroupID = ?"),
                                       {db.tracked, db.adler});
        const QString casual = db.text(QStringLiteral("SELECT CasualLabel FROM PartyDetails WHERE PartyID = ? AND GroupID = ?"),
                                       {db.tracked, db.baker});
        if (toggle) {
            QVERIFY(formal != sentinel && !formal.isEmpty());
            QVERIFY(casual != sentinel);
        } else {
            QCOMPARE(db.text(QStringLiteral("SELECT FormalLabel FROM PartyDetails WHERE PartyID = ? AND GroupID = ?"),
                             {db.tracked, db.baker}),
                     sentinel);
        }
        if (leave == 2) {
            setSentinel();
            chooseIn(show, QStringLiteral("All Family and Friends"));
            QCOMPARE(db.text(QStringLiteral("SELECT FormalLabel FROM PartyDetails WHERE PartyID = ? AND GroupID = ?"),
                             {db.tracked, db.adler}),
                     sentinel);
        }
    }
};

QObject *createInviteScreenTest()
{
    return new InviteScreenTest;
}

#include "tst_frminvite.moc"
