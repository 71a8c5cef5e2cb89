// The RSVP screen through its controls: the household list and its states, the totals per category,
// "RSVP Received?", the guest grid with attendance and menu choices, the keyboard moves, and the
// travel, hotel and room details written when they are left.

#include "invitationsfixture.h"
#include "platform/numbervalidator.h"

#include "app/model/dataversion.h"
#include "app/saveonleaving.h"
#include "events/frmmenu.h"
#include "events/model/attendancesummary.h"
#include "invitations/frmrsvps.h"
#include "invitations/model/rsvpgridmodels.h"
#include "invitations/model/rsvpstore.h"
#include "reports_lib/guestreports.h"
#include "schema/schema.h"
#include "support/unreadablemarks.h"
#include "widgets/dateeditors.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

// Chooses an entry the way a user would. Setting the index in code changes the selection, but Qt
// emits activated() only for a choice made by the user, so the signal is sent by hand for the
// handlers connected to it.
void rsvpChoose(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text);
    // findText() gives -1 for a text that is not listed, and setCurrentIndex(-1) would quietly
    // clear the selection. Stopping here names the missing entry instead of letting a later check
    // fail for an unclear reason.
    if (index < 0)
        qFatal("No entry %s", qPrintable(text));
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

// Gives the entries from top to bottom, so a comparison with a fixed list checks the order as well
// as the contents.
QStringList rsvpListTexts(QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Runs the event loop three times, so that work queued by a handler, and work queued by that in
// turn, is done before the test looks at the result. It does not wait for timers that are due
// later.
void rsvpSettle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

// Drives the screen through its named controls and compares what it shows with what the database
// holds. Qt Test calls a slot once for each row of the matching _data slot, and the tests that
// need a database create their RsvpDb as a local, so no row sees changes left by another. Data
// prepared through the fixture before openRsvps() is what the screen finds when it opens; data
// changed afterwards tests how it follows changes made elsewhere.
class RsvpScreenTest : public QObject
{
    Q_OBJECT

    // The RSVP fixture: the Adler household (David, Ruth, Sam), Baker (Sara) and Cohen (Mark) invited
    // to the tracked party; Dayan not invited.
    struct RsvpDb : InviteDb
    {
        // PartyGroupID keys of the three households for the tracked event. They identify rows of
        // PartyDetails and are what householdKey() is compared with; the household's own id, such
        // as adler, is a different number space.
        qint32 adlerRow = 0, bakerRow = 0, cohenRow = 0;
        RsvpDb()
        {
            // One guest in each household is invited with true: David, Sara and Mark. Theirs are
            // the names the household list shows, so the list reads "Adler, David", "Baker, Sara",
            // "Cohen, Mark". With Ruth and Sam this makes three households and five guests, the
            // figures the expected totals start from.
            invite(tracked, david, true);
            invite(tracked, ruth);
            invite(tracked, sam);
            invite(tracked, sara, true);
            invite(tracked, mark, true);
            adlerRow = partyGroup(tracked, adler);
            bakerRow = partyGroup(tracked, baker);
            cohenRow = partyGroup(tracked, cohen);
        }
        // Opens the screen through the main window's own command. Call it after the database has
        // been prepared, because the screen selects and loads its first household while opening.
        frmRSVPs &openRsvps()
        {
            window->ClickSlider(QStringLiteral("btnRSVPs"));
            // The cast gives null when another screen is the active one, so a switch that did not
            // happen stops the test here and not at the first control looked up.
            auto *screen = qobject_cast<frmRSVPs *>(window->activeScreen());
            if (!screen)
                qFatal("The RSVP screen did not open");
            return *screen;
        }
        // Writes the answer straight to the table, past the screen, so none of the handling of
        // "RSVP Received?" runs. This lets a test set up states such as an unanswered household
        // with an attending member. An answer of true reads back as -1 through answered().
        void answer(qint32 partyGroupId, bool answered)
        {
            c.execute(QStringLiteral("UPDATE PartyDetails SET RSVPd = ? WHERE PartyGroupID = ?"), {answered, partyGroupId});
        }
        // Marks one guest for the tracked event only, again without the screen's handling: the
        // household's answer stays as it was.
        void attend(qint32 guestId, bool attending)
        {
            c.execute(QStringLiteral("UPDATE Invitees SET Attending = ? WHERE GuestID = ? AND PartyID = ?"), {attending, guestId, tracked});
        }
        // Returns the stored flag itself, -1 for attending and 0 for not attending. It is not a
        // number of guests, though it is read with count().
        int attending(qint32 guestId)
        {
            return count(QStringLiteral("SELECT Attending FROM Invitees WHERE GuestID = ? AND PartyID = ?"), {guestId, tracked});
        }
        int answered(qint32 partyGroupId)
        {
            return count(QStringLiteral("SELECT RSVPd FROM PartyDetails WHERE PartyGroupID = ?"), {partyGroupId});
        }
        // Reads one column as text. A column name cannot be bound as an SQL parameter, so it is
        // put into the statement, while the key is bound. Null comes back as "<null>" and an empty
        // text as an empty string, which lets the tests tell the two apart.
        QString detail(const char *column, qint32 partyGroupId)
        {
            return text(QStringLiteral("SELECT %1 FROM PartyDetails WHERE PartyGroupID = ?").arg(QLatin1String(column)), {partyGroupId});
        }
    };

    // The controls are looked up anew by their names at each call, so a test holds no pointer of
    // its own unless it needs one.
    static QListWidget *list(frmRSVPs &s) { return eventsControl<QListWidget>(s, QStringLiteral("lstInvitees")); }
    static QCheckBox *rsvpBox(frmRSVPs &s) { return eventsControl<QCheckBox>(s, QStringLiteral("chkRSVP")); }
    // Reads the seven figures in the order of their labels: households invited, answered and not
    // answered, then guests invited, attending, not attending and outstanding. For the untouched
    // fixture that is 3, 0, 3 and 5, 0, 0, 5.
    static QStringList totals(frmRSVPs &s)
    {
        QStringList out;
        for (int i = 0; i < 7; ++i)
            out << eventsControl<QLabel>(s, QStringLiteral("lblValue(%1)").arg(i))->text();
        return out;
    }
    // Makes the household current in code. The keyboard focus does not move, so no field is left
    // and nothing that is written on leaving gets written; use clickHousehold() where that
    // matters.
    static void selectHousehold(frmRSVPs &s, const QString &text)
    {
        QListWidget *households = list(s);
        const QList<QListWidgetItem *> found = households->findItems(text, Qt::MatchExactly);
        if (found.isEmpty())
            qFatal("No household %s", qPrintable(text));
        households->setCurrentItem(found.first());
    }
    // Clicks the household's entry, as the user chooses another household.
    static void clickHousehold(frmRSVPs &s, const QString &text)
    {
        QListWidget *households = list(s);
        const QList<QListWidgetItem *> found = households->findItems(text, Qt::MatchExactly);
        if (found.isEmpty())
            qFatal("No household %s", qPrintable(text));
        // visualItemRect() is in the coordinates of the viewport, so the click must be sent to the
        // viewport and not to the list widget. A real click also takes the focus out of the field
        // being edited, which sets off its check and its write before the household changes.
        QTest::mouseClick(households->viewport(), Qt::LeftButton, {}, households->visualItemRect(found.first()).center());
        rsvpSettle();
    }

private slots:
    // The parts are passed as QVariant because a database column can be Null; the last row uses an
    // invalid QVariant for that. There the comma stays even without a last name, giving ", David".
    void householdText_data()
    {
        QTest::addColumn<QVariant>("last");
        QTest::addColumn<QVariant>("suffix");
        QTest::addColumn<QVariant>("first");
        QTest::addColumn<QString>("expected");
        QTest::newRow("suffix") << QVariant("Cohen") << QVariant("Jr.") << QVariant("David") << "Cohen Jr., David";
        QTest::newRow("no suffix") << QVariant("Cohen") << QVariant("") << QVariant("David") << "Cohen, David";
        QTest::newRow("suffix of blanks") << QVariant("Cohen") << QVariant("   ") << QVariant("David") << "Cohen, David";
        QTest::newRow("outer blanks trimmed") << QVariant(" Cohen ") << QVariant(" Sr. ") << QVariant(" David ") << "Cohen Sr., David";
        QTest::newRow("missing parts") << QVariant() << QVariant() << QVariant("David") << ", David";
    }
    // householdText() is called without a store object, so this test needs no database and no
    // window.
    void householdText()
    {
        QFETCH(QVariant, last);
        QFETCH(QVariant, suffix);
        QFETCH(QVariant, first);
        QFETCH(QString, expected);
        QCOMPARE(RsvpStore::householdText(last, suffix, first), expected);
    }

    // The guests' grid keeps its columns in place from one household to the next: the Attending box
    // stands where it stood for the household with the longest name.
    void guestColumnsKeepTheirPlace()
    {
        RsvpDb f;
        // A name much longer than the others in the fixture. If the columns were sized to the
        // household shown, Attending would stand further right for this one than for "Sara Baker".
        const qint32 long_ = f.household({}, QStringLiteral("Friends"));
        f.invite(f.tracked, f.person(long_, 0, QStringLiteral("Mrs."), QStringLiteral("Elisheva Bracha"), QStringLiteral("Abramowitz-Rosenberg")),
                 true);
        frmRSVPs &s = f.openRsvps();
        auto *guests = eventsControl<QTableView>(s, QStringLiteral("vsfRSVPDetail"));
        QList<int> places;
        // Visits each household in turn and notes where the Attending column starts. The events
        // are processed before the position is read, so that a layout change still pending would
        // be seen.
        for (int row = 0; row < list(s)->count(); ++row) {
            list(s)->setCurrentRow(row);
            QCoreApplication::processEvents();
            places << guests->columnViewportPosition(RsvpGuestModel::Attending);
        }
        // Sorting puts the long name at row 0, so places.first() is the position it needs and the
        // loop measures the shorter names against it.
        QCOMPARE(rsvpListTexts(list(s)).first(), QStringLiteral("Abramowitz-Rosenberg, Elisheva Bracha"));
        for (qsizetype i = 1; i < places.size(); ++i)
            QCOMPARE(places.at(i), places.first());
    }

    // Households are listed alphabetically by their primary invitee, whatever order the rows come in.
    void householdListAlphabetical()
    {
        RsvpDb f;
        // These two households are added after the fixture's own, so a list left in the order of
        // the rows would end with them.
        const qint32 zeller = f.household({}, QStringLiteral("Friends"));
        f.invite(f.tracked, f.person(zeller, 0, QString(), QStringLiteral("David"), QStringLiteral("Cohen"), QStringLiteral("Jr.")), true);
        // The lower-case "baum" tells an alphabetical order from one by character code, which
        // would put it after "Cohen". Its suffix of two blanks must leave no trace in the text
        // shown.
        const qint32 lower = f.household({}, QStringLiteral("Friends"));
        f.invite(f.tracked, f.person(lower, 0, QString(), QStringLiteral("Anna"), QStringLiteral("baum"), QStringLiteral("  ")), true);
        frmRSVPs &s = f.openRsvps();
        QCOMPARE(rsvpListTexts(list(s)), (QStringList{"Adler, David", "Baker, Sara", "baum, Anna", "Cohen Jr., David", "Cohen, Mark"}));
        // Opening the screen selects the first entry of the sorted list, and the household loaded
        // is the one belonging to that entry.
        QCOMPARE(list(s)->currentRow(), 0);
        QCOMPARE(s.householdKey(), f.adlerRow);
    }

    // Each listed household, chosen in any order, is the household of its row.
    void householdListRowsKeepTheirHouseholds()
    {
        RsvpDb f;
        const qint32 zeller = f.household({}, QStringLiteral("Friends"));
        f.invite(f.tracked, f.person(zeller, 0, QString(), QStringLiteral("David"), QStringLiteral("Cohen"), QStringLiteral("Jr.")), true);
        const qint32 lower = f.household({}, QStringLiteral("Friends"));
        f.invite(f.tracked, f.person(lower, 0, QString(), QStringLiteral("Anna"), QStringLiteral("baum")), true);
        frmRSVPs &s = f.openRsvps();
        // The keys are written in the sorted order of the list: Adler, Baker, baum, Cohen Jr.,
        // Cohen. The two added households therefore stand in the middle, although their rows were
        // created last, and a key paired with the wrong text would show.
        const QList<qint32> keys{f.adlerRow, f.bakerRow, f.partyGroup(f.tracked, lower), f.partyGroup(f.tracked, zeller), f.cohenRow};
        QCOMPARE(list(s)->count(), keys.size());
        // Row 0 is already current after opening, so the walk begins elsewhere and jumps about,
        // visiting each of the five rows once. Both the household loaded and the key kept with the
        // entry under Qt::UserRole must match.
        for (int row : {4, 2, 0, 3, 1}) {
            list(s)->setCurrentRow(row);
            QCOMPARE(s.householdKey(), keys.at(row));
            QCOMPARE(list(s)->item(row)->data(Qt::UserRole).toInt(), keys.at(row));
        }
    }

    // The three states: no event tracks invitations, an event without households, a household chosen.
    void screenStates_data()
    {
        QTest::addColumn<bool>("tracked");
        QTest::addColumn<bool>("invited");
        QTest::addColumn<bool>("pickerEnabled");
        QTest::addColumn<int>("households");
        QTest::addColumn<bool>("listEnabled");
        QTest::addColumn<bool>("detailsEnabled");
        QTest::addColumn<int>("guestRows");
        QTest::addColumn<QString>("names");
        QTest::addColumn<QStringList>("values");
        const QStringList zeros{"0", "0", "0", "0", "0", "0", "0"};
        // With no event to pick, the picker and the category box are disabled but the empty list
        // stays enabled. An event without households gives the opposite: the boxes are usable and
        // the list is not. In both cases the details are disabled and the seven totals read zero,
        // not blank.
        QTest::newRow("no event") << false << true << false << 0 << true << false << 0 << "" << zeros;
        QTest::newRow("event without households") << true << false << true << 0 << false << false << 0 << "" << zeros;
        // The first household is loaded at once, so three guest rows show. Nobody has answered: 3
        // households are 0 answered plus 3 not, and all 5 guests count as outstanding.
        QTest::newRow("household chosen") << true << true << true << 3 << true << true << 3 << "David and Ruth Adler and Sam"
                                          << QStringList{"3", "0", "3", "5", "0", "0", "5"};
    }
    void screenStates()
    {
        QFETCH(bool, tracked);
        QFETCH(bool, invited);
        RsvpDb f;
        // Clearing the flag on every event leaves none for the picker. This and the deletion below
        // come before the screen opens, because the state is the one it opens in.
        if (!tracked)
            f.c.execute(QStringLiteral("UPDATE Parties SET TrackInvitations = 0"));
        if (!invited)
            f.c.execute(QStringLiteral("DELETE FROM PartyDetails"));
        frmRSVPs &s = f.openRsvps();
        QFETCH(bool, pickerEnabled);
        QFETCH(int, households);
        QFETCH(bool, listEnabled);
        QFETCH(bool, detailsEnabled);
        QFETCH(int, guestRows);
        QFETCH(QString, names);
        QFETCH(QStringList, values);
        QCOMPARE(eventsControl<QComboBox>(s, QStringLiteral("cboParties"))->isEnabled(), pickerEnabled);
        QCOMPARE(eventsControl<QComboBox>(s, QStringLiteral("cboShowCtgry"))->isEnabled(), pickerEnabled);
        // The options link must stay usable in every state. With no event tracked it is the way
        // back to a usable screen, as optionsAfterNoEvent() shows.
        QVERIFY(eventsControl<QLabel>(s, QStringLiteral("lblViewOptions"))->isEnabled());
        QCOMPARE(list(s)->count(), households);
        QCOMPARE(list(s)->isEnabled(), listEnabled);
        QCOMPARE(rsvpBox(s)->isEnabled(), detailsEnabled);
        QVERIFY(!rsvpBox(s)->isChecked());
        auto *tabs = eventsControl<QTabWidget>(s, QStringLiteral("tabRSVPInfo"));
        QCOMPARE(tabs->isEnabled(), detailsEnabled);
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(s.guestModel().rowCount(), guestRows);
        QCOMPARE(eventsControl<QLabel>(s, QStringLiteral("lblInvitees"))->text(), names);
        QCOMPARE(totals(s), values);
        QVERIFY(f.prompts.shown.isEmpty());
    }

    // Options and OK bring the events that do not track invitations, and the controls, back.
    void optionsAfterNoEvent()
    {
        RsvpDb f;
        f.c.execute(QStringLiteral("UPDATE Parties SET TrackInvitations = 0"));
        frmRSVPs &s = f.openRsvps();
        // Takes the place of the options dialog, which would otherwise wait for a user; returning
        // true stands for OK.
        frmViewOptions::setFunction([](qint32) { return true; });
        auto *options = eventsControl<QLabel>(s, QStringLiteral("lblViewOptions"));
        // Emitting the signal does what a click on the link would do, without having to find the
        // link's place within the label.
        Q_EMIT options->linkActivated(QStringLiteral("#"));
        auto *picker = eventsControl<QComboBox>(s, QStringLiteral("cboParties"));
        // Both events of the fixture are offered now, though neither tracks invitations. The
        // picker keeps the event's id as item data, so the tracked event is found by id and then
        // chosen by its text.
        QCOMPARE(picker->count(), 2);
        QVERIFY(picker->isEnabled());
        QVERIFY(eventsControl<QComboBox>(s, QStringLiteral("cboShowCtgry"))->isEnabled());
        rsvpChoose(picker, picker->itemText(picker->findData(f.tracked)));
        QCOMPARE(list(s)->count(), 3);
        QVERIFY(rsvpBox(s)->isEnabled());
    }

    // Loading the list again after a change made elsewhere (another screen, an import) shows the
    // summary's counts as they are now, and a load with nothing changed shows them as before.
    void totalsFollowChangesBetweenLoads_data()
    {
        QTest::addColumn<QString>("change");
        // The ids are not known until the fixture exists, so :row, :guest and :household are only
        // marks in the text that the test replaces. In these statements -1 stands for true.
        QTest::newRow("nothing") << "";
        QTest::newRow("a household answered") << "UPDATE PartyDetails SET RSVPd = -1 WHERE PartyGroupID = :row";
        QTest::newRow("a guest attending") << "UPDATE Invitees SET Attending = -1 WHERE GuestID = :guest";
        QTest::newRow("a household no longer invited") << "DELETE FROM PartyDetails WHERE PartyGroupID = :row";
        QTest::newRow("an invitation withdrawn") << "DELETE FROM Invitees WHERE GuestID = :guest";
        QTest::newRow("a household moved to another category") << "UPDATE GroupIDs SET Category = 'Work' WHERE GroupID = :household";
    }
    void totalsFollowChangesBetweenLoads()
    {
        QFETCH(QString, change);
        RsvpDb f;
        f.answer(f.cohenRow, true);
        frmRSVPs &s = f.openRsvps();
        QComboBox *category = eventsControl<QComboBox>(s, QStringLiteral("cboShowCtgry"));
        rsvpChoose(category, QStringLiteral("Friends"));
        const QStringList before = totals(s);
        // The change is made after the screen has loaded and through SQL alone, so the screen gets
        // no word of it from its own controls.
        if (!change.isEmpty())
            f.c.execute(QString(change)
                            .replace(QStringLiteral(":row"), QString::number(f.adlerRow))
                            .replace(QStringLiteral(":guest"), QString::number(f.david))
                            .replace(QStringLiteral(":household"), QString::number(f.adler)));
        // Going to All and back makes the screen load again and end on the category the earlier
        // totals were read for, so the two lists can be compared figure by figure.
        rsvpChoose(category, QStringLiteral("All"));
        rsvpChoose(category, QStringLiteral("Friends"));
        QList<qint32> counts;
        // The expected figures are counted afresh from the database after the change. The test
        // therefore asks for agreement with the summary and does not fix numbers of its own.
        AttendanceSummary(f.tracked, counts, f.db, QStringLiteral("Friends"));
        QStringList expected;
        for (const qint32 n : counts)
            expected << QString::number(n);
        QCOMPARE(totals(s), expected);
        // Every change in the table must alter at least one figure. Without this check, a change
        // that moved nothing would let totals kept from the earlier load pass as up to date.
        if (change.isEmpty())
            QCOMPARE(totals(s), before);
        else
            QVERIFY(totals(s) != before);
    }

    // The totals are kept while a mark says nothing they count changed. A look at that mark that
    // fails so that SQLite ends the session's open transaction (here the test's handle's) lost that
    // transaction's changes: the user is told, not shown the totals as if nothing happened.
    void aFailedLookAtTheTotalsMarkThatEndedATransactionIsTold()
    {
        RsvpDb f;
        frmRSVPs &s = f.openRsvps();
        QComboBox *category = eventsControl<QComboBox>(s, QStringLiteral("cboShowCtgry"));
        // Both categories are loaded once beforehand, so totals for Friends have already been
        // shown when it is chosen again below and the look at the mark matters.
        rsvpChoose(category, QStringLiteral("Friends"));
        rsvpChoose(category, QStringLiteral("All"));
        UnreadableChangeMarks marks(f.c);
        // Drops whatever was shown so far, so the single message counted below can only come from
        // the failed look.
        f.prompts.shown.clear();

        // The transaction is opened and given a change before the marks are armed. The failure
        // then meets a transaction that has something to lose, which is what the user must be told
        // about.
        f.c.beginTrans();
        f.c.execute(QStringLiteral("UPDATE Parties SET PartyName = 'Gala' WHERE PartyID = ?"), {f.untracked});
        marks.arm();
        rsvpChoose(category, QStringLiteral("Friends"));
        f.c.commitTrans();
        // By the time of commitTrans() the transaction is gone, so the new name was not kept: the
        // event is still called "Picnic", not "Gala". This proves that the loss really happened
        // and that the message is due.
        QCOMPARE(f.text(QStringLiteral("SELECT PartyName FROM Parties WHERE PartyID = ?"), {f.untracked}), QStringLiteral("Picnic"));
        QCOMPARE(f.prompts.texts().size(), 1);
        QVERIFY2(f.prompts.texts().first().contains(QStringLiteral("not saved")), qPrintable(f.prompts.texts().first()));
    }

    // The totals for a category equal the summary's counts for it, the list holds exactly the
    // households counted, and both panels carry the category's name.
    void totalsPerCategory_data()
    {
        // The category names with a double quote and an apostrophe would break, or change the
        // meaning of, a filter built by pasting the name between quotes. "Wedding Party" has no
        // household here, so it covers an empty list.
        QTest::addColumn<QString>("category");
        QTest::addColumn<QStringList>("households");
        QTest::newRow("All") << "All" << QStringList{"Adler, David", "Baker, Sara", "Cohen, Mark"};
        QTest::newRow("Friends") << "Friends" << QStringList{"Adler, David"};
        QTest::newRow("double quote") << "Friends \"A\"" << QStringList{"Baker, Sara"};
        QTest::newRow("apostrophe") << "O'Neil cousins" << QStringList{"Cohen, Mark"};
        QTest::newRow("Wedding Party") << "Wedding Party" << QStringList{};
    }
    void totalsPerCategory()
    {
        QFETCH(QString, category);
        QFETCH(QStringList, households);
        RsvpDb f;
        // Two of the three households answer, so the categories differ. Friends has 1 household, 1
        // answered, 0 open and 3 guests with 1 attending, 2 not and 0 outstanding; All has 3, 2, 1
        // and 5, 2, 2, 1.
        f.answer(f.adlerRow, true);
        f.attend(f.david, true);
        f.answer(f.cohenRow, true);
        f.attend(f.mark, true);
        frmRSVPs &s = f.openRsvps();
        rsvpChoose(eventsControl<QComboBox>(s, QStringLiteral("cboShowCtgry")), category);
        QCOMPARE(rsvpListTexts(list(s)), households);
        QList<qint32> counts;
        // The box shows "All" for no filter, while the summary expects an empty category for that.
        // Passing the word itself would ask for a category called All.
        AttendanceSummary(f.tracked, counts, f.db, category == QLatin1String("All") ? QString() : category);
        QStringList expected;
        for (const qint32 n : counts)
            expected << QString::number(n);
        QCOMPARE(totals(s), expected);
        // The first count is the number of households, so it ties the totals to the entries listed
        // and not only to the summary.
        QCOMPARE(counts.at(0), households.size());
        QCOMPARE(eventsControl<QLabel>(s, QStringLiteral("lblSummary(0)"))->text(), category);
        QCOMPARE(eventsControl<QLabel>(s, QStringLiteral("lblSummary(1)"))->text(), category);
    }

    // Clearing "RSVP Received?" takes every member's attendance back; ticking it changes none.
    void rsvpBox_data()
    {
        QTest::addColumn<bool>("answeredBefore");
        QTest::addColumn<int>("rsvpdAfter");
        QTest::addColumn<QList<int>>("attendingAfter"); // David, Ruth, Sam
        QTest::addColumn<QStringList>("values");
        // David is marked attending before either row starts. Clearing the box sets him back to 0,
        // and the household's three guests become outstanding again with Sara and Mark, making 5.
        // Ticking it keeps his -1: 1 attending, Ruth and Sam 2 not attending, and the other two
        // households' 2 guests outstanding.
        QTest::newRow("cleared") << true << 0 << QList<int>{0, 0, 0} << QStringList{"3", "0", "3", "5", "0", "0", "5"};
        QTest::newRow("ticked") << false << -1 << QList<int>{-1, 0, 0} << QStringList{"3", "1", "2", "5", "1", "2", "2"};
    }
    void rsvpBox()
    {
        QFETCH(bool, answeredBefore);
        QFETCH(int, rsvpdAfter);
        QFETCH(QList<int>, attendingAfter);
        QFETCH(QStringList, values);
        RsvpDb f;
        f.answer(f.adlerRow, answeredBefore);
        f.attend(f.david, true);
        frmRSVPs &s = f.openRsvps();
        QCOMPARE(rsvpBox(s)->isChecked(), answeredBefore);
        rsvpBox(s)->click();
        QCOMPARE(f.answered(f.adlerRow), rsvpdAfter);
        QCOMPARE((QList<int>{f.attending(f.david), f.attending(f.ruth), f.attending(f.sam)}), attendingAfter);
        // The grid's own rows must follow as well. Checking only the table would miss a screen
        // that still shows David as attending after the answer was taken back.
        QCOMPARE(s.guestModel().guests().at(0).attending, attendingAfter.at(0) != 0);
        QCOMPARE(totals(s), values);
    }

    // Loading a household sets the box from its answer, which runs the box's handling for it.
    void loadSetsRsvpBox_data()
    {
        QTest::addColumn<bool>("firstAnswered");
        QTest::addColumn<bool>("secondAnswered");
        QTest::addColumn<int>("saraAttending");
        // Sara is marked attending in both rows. Going from an answered household to hers,
        // unanswered, turns the box from ticked to unticked, and that alone takes her attendance
        // back in the database. So merely choosing a household can write. In rsvpBox() the
        // unanswered household is the first one loaded, the box does not change, and David's -1
        // stays.
        QTest::newRow("answered after unanswered") << false << true << -1;
        QTest::newRow("unanswered after answered") << true << false << 0;
    }
    void loadSetsRsvpBox()
    {
        QFETCH(bool, firstAnswered);
        QFETCH(bool, secondAnswered);
        QFETCH(int, saraAttending);
        RsvpDb f;
        f.answer(f.adlerRow, firstAnswered);
        f.answer(f.bakerRow, secondAnswered);
        f.attend(f.sara, true);
        frmRSVPs &s = f.openRsvps();
        QCOMPARE(rsvpBox(s)->isChecked(), firstAnswered);
        selectHousehold(s, QStringLiteral("Baker, Sara"));
        QCOMPARE(s.householdKey(), f.bakerRow);
        QCOMPARE(rsvpBox(s)->isChecked(), secondAnswered);
        QCOMPARE(f.answered(f.bakerRow), secondAnswered ? -1 : 0);
        QCOMPARE(f.answered(f.adlerRow), firstAnswered ? -1 : 0);
        QCOMPARE(f.attending(f.sara), saraAttending);
        // Exactly one of the two households is answered in either row, so the figure is 1 both
        // times and loading must not have changed it.
        QCOMPARE(totals(s).at(1), QStringLiteral("1"));
    }

    // The attendance box of a member: in a household not answered yet, a member marked attending, or
    // an attending member cleared, is a reply and ticks "RSVP Received?".
    void attendingToggle_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::addColumn<bool>("wasAttending");
        QTest::addColumn<int>("rsvpdAfter");
        QTest::addColumn<QStringList>("values");
        // Clearing a member is an answer too: the household counts as answered, its 3 guests as
        // not attending, and only Sara and Mark as outstanding. Hence 5 = 0 + 3 + 2.
        QTest::newRow("unanswered, attending member cleared") << false << true << -1 << QStringList{"3", "1", "2", "5", "0", "3", "2"};
        QTest::newRow("unanswered, member ticked") << false << false << -1 << QStringList{"3", "1", "2", "5", "1", "2", "2"};
        QTest::newRow("answered, member ticked") << true << false << -1 << QStringList{"3", "1", "2", "5", "1", "2", "2"};
    }
    void attendingToggle()
    {
        QFETCH(bool, answered);
        QFETCH(bool, wasAttending);
        QFETCH(int, rsvpdAfter);
        QFETCH(QStringList, values);
        RsvpDb f;
        f.answer(f.adlerRow, answered);
        f.attend(f.david, wasAttending);
        frmRSVPs &s = f.openRsvps();
        auto *grid = eventsControl<QTableView>(s, QStringLiteral("vsfRSVPDetail"));
        // Row 0 is David, the head of the household. The click goes to the middle of the cell, and
        // the same index is read afterwards to see the tick the grid shows once the write is done.
        const QModelIndex cell = s.guestModel().index(0, RsvpGuestModel::Attending);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        rsvpSettle();
        QCOMPARE(f.attending(f.david), wasAttending ? 0 : -1);
        QCOMPARE(cell.data(Qt::CheckStateRole).toInt(), wasAttending ? int(Qt::Unchecked) : int(Qt::Checked));
        QCOMPARE(f.answered(f.adlerRow), rsvpdAfter);
        // The box on the screen must agree with the stored answer, which the click on the member
        // changed without the box being touched.
        QCOMPARE(rsvpBox(s)->isChecked(), rsvpdAfter != 0);
        QCOMPARE(totals(s), values);
    }

    // Whatever the order of the clicks on the members' boxes and "RSVP Received?", every invitee is
    // counted once as attending, not attending or outstanding, and the screen, the events screen's
    // totals and the RSVP reports give the same figures.
    void totalsAddUpInEveryPlace_data()
    {
        QTest::addColumn<QStringList>("clicks"); // "David", "Ruth", "Sam": the member's box; "RSVP": the household's box
        QTest::addColumn<int>("attending");
        QTest::addColumn<int>("answered");
        // The two numbers are the attending members among the Adlers and whether the household is
        // answered at the end. In "member after the answer was taken back", David's tick answers
        // it, the box clears both, and Sam's tick answers it again, giving 1 and 1. In the row
        // with three "RSVP" clicks the box ends ticked, and Ruth on and off leaves 0 attending but
        // still answered.
        QTest::newRow("member ticked") << QStringList{"David"} << 1 << 1;
        QTest::newRow("two ticked, one cleared") << QStringList{"David", "Ruth", "David"} << 1 << 1;
        QTest::newRow("answer first, then a member") << QStringList{"RSVP", "Sam"} << 1 << 1;
        QTest::newRow("answer taken back after a member") << QStringList{"Ruth", "RSVP"} << 0 << 0;
        QTest::newRow("member after the answer was taken back") << QStringList{"David", "RSVP", "Sam"} << 1 << 1;
        QTest::newRow("answer, back, answer, member twice") << QStringList{"RSVP", "RSVP", "RSVP", "Ruth", "Ruth"} << 0 << 1;
        QTest::newRow("every member") << QStringList{"Sam", "Ruth", "David"} << 3 << 1;
    }
    void totalsAddUpInEveryPlace()
    {
        QFETCH(QStringList, clicks);
        QFETCH(int, attending);
        QFETCH(int, answered);
        RsvpDb f;
        // A second household that is answered and attends makes sure the totals cover the whole
        // event and not just the household being clicked.
        f.answer(f.bakerRow, true);
        f.attend(f.sara, true);
        frmRSVPs &s = f.openRsvps();
        QCOMPARE(s.householdKey(), f.adlerRow);
        auto *grid = eventsControl<QTableView>(s, QStringLiteral("vsfRSVPDetail"));
        const QStringList members{"David", "Ruth", "Sam"};
        for (const QString &click : clicks) {
            if (click == QLatin1String("RSVP")) {
                // The box is worked with the space bar, so the sequences mix keyboard and mouse.
                rsvpBox(s)->setFocus();
                QTest::keyClick(rsvpBox(s), Qt::Key_Space);
            } else {
                // The names in members stand in the order of the grid's rows, so the position of a
                // name is its row.
                const QModelIndex cell = s.guestModel().index(int(members.indexOf(click)), RsvpGuestModel::Attending);
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
            }
            // Each step is finished before the next one starts, since whether a click counts as a
            // reply depends on the state the last one left.
            rsvpSettle();
        }
        QCOMPARE(f.prompts.texts(), QStringList());
        QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM Invitees WHERE PartyID = ? AND Attending = -1 AND GuestID IN (?, ?, ?)"),
                         {f.tracked, f.david, f.ruth, f.sam}),
                 attending);
        QCOMPARE(f.answered(f.adlerRow), answered ? -1 : 0);
        QCOMPARE(rsvpBox(s)->isChecked(), answered != 0);

        // households invited, answered, not answered; guests invited, attending, not attending, outstanding
        QList<int> shown;
        for (const QString &value : totals(s))
            shown << value.toInt();
        // Every household is either answered or not, and every guest is in exactly one of three
        // groups. For "member ticked" the seven figures are 3, 2, 1 and 5, 2, 2, 1: David and Sara
        // attend, Ruth and Sam do not, and Mark is outstanding.
        QCOMPARE(shown.at(0), shown.at(1) + shown.at(2));
        QCOMPARE(shown.at(3), shown.at(4) + shown.at(5) + shown.at(6));
        QCOMPARE(shown.at(4), attending + 1); // Sara answered and attends
        QList<qint32> events;
        AttendanceSummary(f.tracked, events, f.db); // the events screen's totals of the event
        QCOMPARE(events, shown);
        // The report has four of the seven figures, so they are compared with positions 0, 1, 3
        // and 4: households, answers, guests and attending.
        const GuestReports::AnswerCounts report = GuestReports::answerCounts(f.c, f.tracked, std::nullopt);
        QCOMPARE((QList<qint64>{report.invitations, report.rsvps, report.invitees, report.attendees}),
                 (QList<qint64>{shown.at(0), shown.at(1), shown.at(3), shown.at(4)}));
    }

    // A file written while a member could be marked attending without a reply: opening it gives
    // each household with an attending member its answer, and then the totals add up.
    void earlierFileCountsAttendingMembers_data()
    {
        QTest::addColumn<int>("version"); // the file's data version
        QTest::addColumn<int>("adlerAnswer");
        // The same data is opened twice. Marked as version 1, the file gets the missing answer;
        // marked with the current version, it is left alone and the household stays unanswered.
        QTest::newRow("written before") << 1 << -1;
        QTest::newRow("written since") << Schema::dataVersion << 0;
    }
    void earlierFileCountsAttendingMembers()
    {
        QFETCH(int, version);
        QFETCH(int, adlerAnswer);
        RsvpDb f;
        f.attend(f.ruth, true); // the Adlers' answer not received
        f.answer(f.bakerRow, true);
        f.attend(f.sara, true);
        f.c.execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
        DataVersion::bringUpToDate(f.c);
        // Only the Adlers gain an answer, because Ruth attends. Baker keeps the answer it had,
        // Cohen has no attending member and stays at 0, and Ruth's own mark survives.
        QCOMPARE(f.answered(f.adlerRow), adlerAnswer);
        QCOMPARE(f.answered(f.bakerRow), -1);
        QCOMPARE(f.answered(f.cohenRow), 0);
        QCOMPARE(f.attending(f.ruth), -1);
        // The sums are checked only for the file that was brought up to date. The other one still
        // holds an attending member in an unanswered household, the very state the step removes.
        if (version < Schema::dataVersion) {
            frmRSVPs &s = f.openRsvps();
            QList<int> shown;
            for (const QString &value : totals(s))
                shown << value.toInt();
            QCOMPARE(shown.at(3), shown.at(4) + shown.at(5) + shown.at(6));
            QCOMPARE(shown.at(4), 2); // Ruth and Sara
        }
    }

    // A name cell opens no editor; the grid shows the members head first with the blank of an empty part.
    void guestGridRows()
    {
        RsvpDb f;
        frmRSVPs &s = f.openRsvps();
        QStringList names;
        for (const RsvpStore::Guest &guest : s.guestModel().guests())
            names << guest.name;
        // The parts are joined with a blank between them even when one is empty: no suffix leaves
        // a blank at the end, and Sam, who has no title, begins with one.
        QCOMPARE(names, (QStringList{"Mr. David Adler ", "Mrs. Ruth Adler ", " Sam Adler "}));
        auto *grid = eventsControl<QTableView>(s, QStringLiteral("vsfRSVPDetail"));
        const QModelIndex name = s.guestModel().index(0, RsvpGuestModel::GuestName);
        // Tries both ways into an editor, the call and the F2 key. indexWidget() would return an
        // editor opened on the cell, so null means that neither worked.
        grid->setCurrentIndex(name);
        grid->edit(name);
        QTest::keyClick(grid, Qt::Key_F2);
        QVERIFY(!grid->indexWidget(name));
        // The fixture's event does not require a menu choice, so the column is hidden.
        // menuColumn() covers an event that does.
        QVERIFY(grid->isColumnHidden(RsvpGuestModel::MenuSelection));

        // A screen reader meets the two columns that show, and hears the tick whether set or not.
        QAccessibleTableInterface *heard = QAccessible::queryAccessibleInterface(grid)->tableInterface();
        // The model has a third column, the hidden menu choice, but a screen reader must not count
        // it. Cell (0, 1) is then the Attending box.
        QCOMPARE(heard->columnCount(), 2);
        QCOMPARE(heard->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("Mr. David Adler "));
        QAccessibleInterface *attending = heard->cellAt(0, 1);
        QCOMPARE(attending->tableCellInterface()->columnHeaderCells().value(0)->text(QAccessible::Name),
                 grid->model()->headerData(RsvpGuestModel::Attending, Qt::Horizontal).toString());
        QVERIFY(attending->state().checkable);
        QCOMPARE(bool(attending->state().checked), s.guestModel().guests().at(0).attending);
        // Each tick is named by its guest: a reader going down the column hears whose it is.
        QCOMPARE(attending->text(QAccessible::Name), QStringLiteral("Mr. David Adler, Attending?"));
        // The spoken name is trimmed before the column's title is added: the grid's " Sam Adler "
        // becomes "Sam Adler, Attending?".
        QCOMPARE(heard->cellAt(2, 1)->text(QAccessible::Name), QStringLiteral("Sam Adler, Attending?"));
    }

    // A menu item chosen from the drop-down is stored at once; the Menu command shows or hides the
    // column as the editor leaves the event's flag, without reading the rows again.
    void menuColumn()
    {
        RsvpDb f;
        // The flag is set before the screen opens, so the column shows from the start.
        f.c.execute(QStringLiteral("UPDATE Parties SET MenuSelectionRequired = -1 WHERE PartyID = ?"), {f.tracked});
        f.c.execute(QStringLiteral("INSERT INTO Menu (PartyID, MenuItem) VALUES (?, 'Salmon')"), {f.tracked});
        // The id must be read straight after the first insert, because the second one replaces it.
        const qint32 salmon = qint32(f.c.lastInsertId());
        f.c.execute(QStringLiteral("INSERT INTO Menu (PartyID, MenuItem) VALUES (?, 'Beef')"), {f.tracked});
        frmRSVPs &s = f.openRsvps();
        auto *grid = eventsControl<QTableView>(s, QStringLiteral("vsfRSVPDetail"));
        QVERIFY(!grid->isColumnHidden(RsvpGuestModel::MenuSelection));
        const QModelIndex cell = s.guestModel().index(1, RsvpGuestModel::MenuSelection);
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        auto *editor = grid->findChild<QComboBox *>(QStringLiteral("menuSelectionEditor"));
        QVERIFY(editor);
        // The drop-down sorts by name: Beef comes first although it was added second. The entry
        // for Salmon is therefore looked up by its id and not by the order of adding.
        QCOMPARE(editor->itemText(0), QStringLiteral("Beef"));
        const int index = editor->findData(salmon);
        editor->setCurrentIndex(index);
        // As in rsvpChoose(), the signal stands for the user's choice. It stores the id of the
        // menu item and closes the editor, while the cell shows the item's name.
        Q_EMIT editor->activated(index);
        rsvpSettle();
        QCOMPARE(f.prompts.texts(), QStringList());
        QCOMPARE(f.count(QStringLiteral("SELECT MenuID FROM Invitees WHERE GuestID = ? AND PartyID = ?"), {f.ruth, f.tracked}), salmon);
        QCOMPARE(cell.data().toString(), QStringLiteral("Salmon"));
        QVERIFY(!grid->indexWidget(cell));

        // A name changed behind the screen's back serves as a marker. If the Menu command made the
        // grid read its rows again, "Changed" would show; the last check of this test finds the
        // old name.
        f.c.execute(QStringLiteral("UPDATE GuestNames SET GFName = 'Changed' WHERE GuestID = ?"), {f.david});
        for (const bool required : {false, true}) {
            // The Menu command opens a modal dialog and does not return until it is closed. The
            // timer is therefore set first and fires inside the dialog's own event loop, where it
            // sets the flag and presses the button that closes it. Starting from required, false
            // and then true give one change each way.
            QTimer::singleShot(0, [required] {
                auto *dialog = qobject_cast<frmMenu *>(QApplication::activeModalWidget());
                if (!dialog)
                    qFatal("The menu editor did not open");
                dialog->findChild<QCheckBox *>(QStringLiteral("chkSelectionRequired"))->setChecked(required);
                dialog->findChild<QAbstractButton *>(QStringLiteral("cmdButtons(2)"))->click();
            });
            f.window->abrMDI_ToolClick(QStringLiteral("btnMenu"));
            QCOMPARE(grid->isColumnHidden(RsvpGuestModel::MenuSelection), !required);
        }
        QCOMPARE(s.guestModel().guests().at(0).name, QStringLiteral("Mr. David Adler "));
    }

    // A write the database refuses: the cell shows what is stored, the totals stay, the user is told.
    void failedWriteShowsStored()
    {
        RsvpDb f;
        frmRSVPs &s = f.openRsvps();
        const QStringList before = totals(s);
        // The trigger makes SQLite refuse any update of Attending. It is created after the screen
        // has opened, so only the toggle below meets it.
        f.c.execute(QStringLiteral("CREATE TRIGGER refuse_attending BEFORE UPDATE OF Attending ON Invitees "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        // Row 2 is Sam. The refusal must come back as false, and the tick, the stored value and
        // the totals must all stay as they were.
        QVERIFY(!s.toggleAttending(2));
        QCOMPARE(s.guestModel().index(2, RsvpGuestModel::Attending).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QCOMPARE(f.attending(f.sam), 0);
        QCOMPARE(totals(s), before);
        QCOMPARE(f.prompts.shown.size(), 1);
        // One message in plain words is expected; the text of the SQL statement must not reach the
        // user.
        QVERIFY(f.prompts.shown.first().text.startsWith(QStringLiteral("Error: ")));
        QVERIFY(!f.prompts.shown.first().text.contains(QStringLiteral("UPDATE")));
    }

    // Alt+Up and Alt+Down move between households, not past either end, and leave the focus in place.
    void altKeys_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        // The three households are rows 0 to 2. At either end the key changes nothing: it neither
        // wraps round nor clears the selection.
        QTest::newRow("up on the first") << 0 << int(Qt::Key_Up) << 0;
        QTest::newRow("down on the last") << 2 << int(Qt::Key_Down) << 2;
        QTest::newRow("down") << 0 << int(Qt::Key_Down) << 1;
        QTest::newRow("up") << 2 << int(Qt::Key_Up) << 1;
    }
    void altKeys()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        RsvpDb f;
        frmRSVPs &s = f.openRsvps();
        list(s)->setCurrentRow(from);
        // The key is pressed inside a travel field, so the screen has to act on it while another
        // control has the focus, and that field must still have it afterwards.
        auto *number = eventsControl<QLineEdit>(s, QStringLiteral("txtCarrierNo(0)"));
        number->setFocus();
        rsvpSettle();
        QTest::keyClick(number, Qt::Key(key), Qt::AltModifier);
        rsvpSettle();
        QCOMPARE(list(s)->currentRow(), to);
        QCOMPARE(QApplication::focusWidget(), number);
    }

    // A location typed with outer blanks is stored trimmed and offered once in both location lists;
    // a blank box stores the empty text; a carrier number keeps its blanks.
    void travelTexts()
    {
        RsvpDb f;
        frmRSVPs &s = f.openRsvps();
        auto *arrival = eventsControl<QComboBox>(s, QStringLiteral("cboTravel(0)"));
        auto *departure = eventsControl<QComboBox>(s, QStringLiteral("cboTravel(2)"));
        auto *carrier = eventsControl<QComboBox>(s, QStringLiteral("cboTravel(1)"));
        auto *number = eventsControl<QLineEdit>(s, QStringLiteral("txtCarrierNo(0)"));
        // A field is written when it loses the focus, so each setFocus() below also stores the
        // field before it. The last one goes to the list, which stores the carrier number.
        arrival->setFocus();
        arrival->setEditText(QStringLiteral("  Newark  "));
        departure->setFocus();
        departure->setEditText(QStringLiteral("Newark"));
        carrier->setFocus();
        carrier->setEditText(QStringLiteral("   "));
        number->setFocus();
        number->setText(QStringLiteral(" UA 12 "));
        list(s)->setFocus();
        rsvpSettle();
        QCOMPARE(f.detail("ALocation", f.adlerRow), QStringLiteral("Newark"));
        QCOMPARE(f.detail("DLocation", f.adlerRow), QStringLiteral("Newark"));
        // The three blanks were trimmed to an empty text. Null would read as "<null>" here, so the
        // check also shows that the column does not hold Null.
        QCOMPARE(f.detail("ACarrier", f.adlerRow), QString());
        QCOMPARE(f.detail("ACarrierNo", f.adlerRow), QStringLiteral(" UA 12 "));
        // "Newark" was typed into two boxes, once with blanks round it, and each list holds it
        // once. The blank carrier has added no entry to its own list.
        for (QComboBox *box : {arrival, departure})
            QCOMPARE(box->findText(QStringLiteral("Newark")) >= 0 && box->count() == 1, true);
        QCOMPARE(carrier->count(), 0);
    }

    // Dates and times typed in the screen's patterns are stored as dates at midnight and times on day
    // zero, an emptied field stores Null, and a text that is none is refused with the focus kept and
    // the household switch it interrupted not made.
    void dateAndTimeFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed"); // "%date" / "%time": a valid value in the field's pattern
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("message");
        const QString badDate = QStringLiteral("You did not enter a valid date.  Please re-enter a valid date.\n"
                                               "Type a date such as 14 Mar 1978 or 14/3/78.");
        const QString badTime = QStringLiteral("You did not enter a valid time.  Please re-enter a valid time.\n"
                                               "Type a time such as 18:30 or 6:30 PM.");
        // "%date" and "%time" are filled in by the test, because the pattern of a field is known
        // only once the field exists. A date is stored with the time 00:00:00, and a time with the
        // day 1899-12-30.
        QTest::newRow("arrival date") << "dtmADate" << "ADate" << "%date" << "2027-05-14 00:00:00" << "";
        QTest::newRow("check-out date") << "dtmCheckInOut(1)" << "CheckOutDate" << "%date" << "2027-05-14 00:00:00" << "";
        QTest::newRow("emptied date") << "dtmDDate" << "DDate" << "" << "<null>" << "";
        QTest::newRow("departure time") << "dtmDTime" << "DTime" << "%time" << "1899-12-30 14:30:00" << "";
        QTest::newRow("emptied time") << "dtmATime" << "ATime" << "" << "<null>" << "";
        // For a refused text the stored value is the one the test put there beforehand, so the row
        // shows that nothing was overwritten.
        QTest::newRow("no date") << "dtmCheckInOut(0)" << "CheckInDate" << "Friday" << "2027-01-01 00:00:00" << badDate;
        QTest::newRow("no time") << "dtmATime" << "ATime" << "noonish" << "1899-12-30 09:00:00" << badTime;
    }
    void dateAndTimeFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        RsvpDb f;
        // Gives most of the fields a value first. Otherwise an emptied field storing Null, or a
        // refused text leaving the old value, could not be told from a field that was never
        // written.
        f.c.execute(QStringLiteral("UPDATE PartyDetails SET ADate = '2027-01-01 00:00:00', DDate = '2027-01-01 00:00:00', "
                                   "CheckInDate = '2027-01-01 00:00:00', ATime = '1899-12-30 09:00:00', "
                                   "DTime = '1899-12-30 09:00:00' WHERE PartyGroupID = ?"),
                    {f.adlerRow});
        frmRSVPs &s = f.openRsvps();
        // The check-in and check-out fields are on the second tab. It must be shown first, because
        // a field on a hidden page cannot take the focus or be typed into.
        eventsControl<QTabWidget>(s, QStringLiteral("tabRSVPInfo"))->setCurrentIndex(field.startsWith(QLatin1String("dtmCheck")) ? 1 : 0);
        rsvpSettle();
        auto *editor = eventsControl<QLineEdit>(s, field);
        QString text = typed;
        if (auto *date = qobject_cast<DateField *>(editor); date && typed == QLatin1String("%date"))
            text = DateField::format(QDate(2027, 5, 14), date->displayFormat());
        if (auto *time = qobject_cast<TimeField *>(editor); time && typed == QLatin1String("%time"))
            text = TimeField::format(QTime(14, 30), time->displayFormat());
        editor->setFocus();
        // Clears the field by keyboard before typing. With an empty text nothing is typed after
        // that, which is the case of the emptied field.
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, text);
        // The click on another household is what takes the focus from the field. The field is
        // checked first, and only if its text is accepted may the household change.
        clickHousehold(s, QStringLiteral("Baker, Sara"));
        QCOMPARE(f.detail(column.toLatin1().constData(), f.adlerRow), stored);
        if (message.isEmpty()) {
            QVERIFY(f.prompts.shown.isEmpty());
            QCOMPARE(s.householdKey(), f.bakerRow);
        } else {
            // A single warning, the first household still loaded and still marked in the list, and
            // the focus back in the field: the interrupted switch must leave no half-changed
            // screen.
            QCOMPARE(f.prompts.texts(), QStringList{message});
            QCOMPARE(f.prompts.shown.first().icon, Prompts::Icon::Warning);
            QCOMPARE(s.householdKey(), f.adlerRow);
            QCOMPARE(list(s)->currentItem()->text(), QStringLiteral("Adler, David"));
            QCOMPARE(QApplication::focusWidget(), editor);
        }
    }

    // A date that is none keeps the focus and cancels the tab switch, the move or the close it set off.
    void refusedDateCancelsWhatItInterrupted_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("tab strip") << "tab";
        QTest::newRow("Alt+Down") << "alt";
        QTest::newRow("close") << "close";
    }
    void refusedDateCancelsWhatItInterrupted()
    {
        QFETCH(QString, action);
        RsvpDb f;
        frmRSVPs &s = f.openRsvps();
        auto *tabs = eventsControl<QTabWidget>(s, QStringLiteral("tabRSVPInfo"));
        auto *date = eventsControl<QLineEdit>(s, QStringLiteral("dtmADate"));
        QTest::mouseClick(date, Qt::LeftButton); // the screen's window active, the field focused
        rsvpSettle();
        QTest::keyClicks(date, QStringLiteral("Friday"));
        // Three ways of leaving the field: a click on the second tab, the key for the next
        // household, and opening another screen, which would close this one. Each has to be undone
        // or held back by the refused date.
        if (action == QLatin1String("tab")) {
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
        } else if (action == QLatin1String("alt")) {
            QTest::keyClick(date, Qt::Key_Down, Qt::AltModifier);
        } else {
            f.window->ClickSlider(QStringLiteral("btnInvite"));
        }
        rsvpSettle();
        QCOMPARE(f.prompts.texts(), QStringList{QStringLiteral("You did not enter a valid date.  Please re-enter a valid date.\n"
                                               "Type a date such as 14 Mar 1978 or 14/3/78.")});
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(list(s)->currentRow(), 0);
        QCOMPARE(f.window->activeScreen(), &s);
        QCOMPARE(QApplication::focusWidget(), date);
        // The refused text stays in the field for the user to correct, while the database still
        // has no date.
        QCOMPARE(date->text(), QStringLiteral("Friday"));
        QCOMPARE(f.detail("ADate", f.adlerRow), QStringLiteral("<null>"));
    }

    // "Requires Pickup?" ticked and then another household chosen is stored for the first.
    void pickupStoredForShownHousehold()
    {
        RsvpDb f;
        frmRSVPs &s = f.openRsvps();
        auto *pickup = eventsControl<QCheckBox>(s, QStringLiteral("chkTravel(0)"));
        // The box is stored when it is left, and it is the click on the other household that
        // leaves it. Written after the switch, the tick would land on Cohen's row; the checks
        // below look at both rows.
        pickup->setFocus();
        pickup->click();
        clickHousehold(s, QStringLiteral("Cohen, Mark"));
        QCOMPARE(s.householdKey(), f.cohenRow);
        QCOMPARE(f.detail("Pickup", f.adlerRow), QStringLiteral("-1"));
        QCOMPARE(f.detail("Pickup", f.cohenRow), QStringLiteral("0"));
        // The box now shows the second household's own value, not the tick just made.
        QVERIFY(!pickup->isChecked());
    }

    // Alt+Down while a cell is being edited stores what was typed there before the next household
    // shows, and the grid keeps the focus; on a drop-down cell it opens the list instead.
    void altDownStoresTheCellBeingEdited()
    {
        RsvpDb f;
        frmRSVPs &s = f.openRsvps();
        eventsControl<QTabWidget>(s, QStringLiteral("tabRSVPInfo"))->setCurrentIndex(1); // the rooms
        // Adding a room puts the focus in the grid on the new row, with one night as its default.
        // The Right key then moves from the room type to the nights, where F2 opens a text editor.
        eventsControl<QPushButton>(s, QStringLiteral("cmdRooms(0)"))->click();
        auto *grid = eventsControl<QTableView>(s, QStringLiteral("vsfRooms"));
        QCOMPARE(QApplication::focusWidget(), grid);
        QTest::keyClick(grid, Qt::Key_Right);
        QTest::keyClick(grid, Qt::Key_F2);
        QWidget *editor = QApplication::focusWidget();
        QVERIFY(editor && editor != grid);
        // Selecting everything first makes the typed 4 replace the 1 and not join it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("4"));
        QTest::keyClick(editor, Qt::Key_Down, Qt::AltModifier);
        rsvpSettle();
        QCOMPARE(list(s)->currentRow(), 1);
        // The 4 belongs to the first household although the second one is already shown: the cell
        // was stored before the switch.
        QCOMPARE(f.count(QStringLiteral("SELECT NumNights FROM HotelRooms WHERE PartyGroupID = ?"), {f.adlerRow}), 4);
        QCOMPARE(QApplication::focusWidget(), grid);

        // A text the cell refuses keeps the household shown and the text in the cell.
        list(s)->setCurrentRow(0);
        grid->setFocus();
        grid->setCurrentIndex(s.roomsModel().index(0, RsvpRoomsModel::NumNights));
        QTest::keyClick(grid, Qt::Key_F2);
        editor = QApplication::focusWidget();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("abc"));
        QTest::keyClick(editor, Qt::Key_Down, Qt::AltModifier);
        rsvpSettle();
        QCOMPARE(f.prompts.texts(), QStringList{numericValueRequiredText(NumberValidator::Kind::Quantity)});
        QCOMPARE(list(s)->currentRow(), 0);
        // The focused editor is looked up again, since the pointer from before need not be the
        // widget that has the focus after the refusal.
        auto *kept = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(kept);
        QCOMPARE(kept->text(), QStringLiteral("abc"));
        QCOMPARE(f.count(QStringLiteral("SELECT NumNights FROM HotelRooms WHERE PartyGroupID = ?"), {f.adlerRow}), 4);
        // Escape gives up the refused text, so leaving the cell in the next part raises no second
        // message.
        QTest::keyClick(kept, Qt::Key_Escape);
        f.prompts.shown.clear();

        list(s)->setCurrentRow(0);
        grid->setFocus();
        grid->setCurrentIndex(s.roomsModel().index(0, RsvpRoomsModel::RoomType));
        QTest::keyClick(grid, Qt::Key_F2);
        QVERIFY(QApplication::focusWidget() != grid);
        // Alt+Down is also the key with which a combo box opens its list. While a drop-down cell
        // is being edited, that meaning wins and the household stays.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
        QVERIFY(QApplication::activePopupWidget());
        QCOMPARE(list(s)->currentRow(), 0);
        QApplication::activePopupWidget()->close();
    }

    // Add Room and Delete Room: the new room and which room is current after each.
    void rooms()
    {
        RsvpDb f;
        frmRSVPs &s = f.openRsvps();
        auto *add = eventsControl<QPushButton>(s, QStringLiteral("cmdRooms(0)"));
        auto *remove = eventsControl<QPushButton>(s, QStringLiteral("cmdRooms(1)"));
        auto *grid = eventsControl<QTableView>(s, QStringLiteral("vsfRooms"));
        QVERIFY(remove->isEnabled());
        remove->click(); // no room: nothing removed
        QCOMPARE(s.roomsModel().rowCount(), 0);
        // Each new room gets the same defaults, King, one night and non-smoking, and becomes the
        // current row, so after three the current row is 2.
        for (int i = 0; i < 3; ++i)
            add->click();
        QCOMPARE(grid->window()->focusWidget(), grid); // the new room's first cell takes what is typed next
        QCOMPARE(grid->currentIndex().column(), int(RsvpRoomsModel::RoomType));
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM HotelRooms WHERE PartyGroupID = ? AND RoomType = 'King' "
                                        "AND NumNights = 1 AND NonSmoking = -1"),
                         {f.adlerRow}),
                 3);
        QCOMPARE(grid->currentIndex().row(), 2);
        // Keeps a copy of the list, because the model's own list changes with the removals below
        // and the ids are needed to tell which room went.
        const QList<RsvpStore::Room> made = s.roomsModel().rooms();
        grid->setCurrentIndex(s.roomsModel().index(1, RsvpRoomsModel::RoomType));
        remove->click();
        rsvpSettle();
        QCOMPARE(s.roomsModel().rowCount(), 2);
        QCOMPARE(s.roomsModel().rooms().at(0).hotelRoomId, made.at(0).hotelRoomId);
        QCOMPARE(s.roomsModel().rooms().at(1).hotelRoomId, made.at(2).hotelRoomId);
        // The middle room of three was removed, so the third one moves up to row 1 and is current.
        // Deleting again therefore removes that room, and the next click the first one.
        QCOMPARE(grid->currentIndex().row(), 1);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM HotelRooms WHERE HotelRoomID = ?"), {made.at(1).hotelRoomId}), 0);
        remove->click();
        remove->click();
        rsvpSettle();
        QCOMPARE(s.roomsModel().rowCount(), 0);
        // After the last room is gone the button is disabled, and adding a room enables it again.
        QVERIFY(!remove->isEnabled());
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM HotelRooms")), 0);
        add->click();
        QVERIFY(remove->isEnabled());
        QCOMPARE(grid->currentIndex().row(), 0);
    }
};

// The class is declared in this .cpp, so the function is how other code gets an instance, as a
// plain QObject. It has no parent, so the caller has to see to its deletion.
QObject *createRsvpScreenTest()
{
    return new RsvpScreenTest;
}

#include "tst_frmrsvps.moc"
