// The "Add an Event" dialog through its objects, with scripted prompts.

#include "eventsfixture.h"

#include "app/model/currentcontext.h"
#include "events/frmaddevent.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

// The database side of a test. It is declared before the dialog in each test, so the rows exist
// when the dialog loads and the database outlives the dialog.
struct AddEventDb : EventsDb
{
    CurrentContext current;

    // The user's own family with children (first names, oldest first).
    void children(const QStringList &firstNames)
    {
        // The true flag makes this household the user's own family, the one whose children the
        // dialog lists.
        const qint32 family = household({}, QStringLiteral("Family"), true);
        // Type 2 is a child. Birthdays run one year apart from 2012, so for David, Miriam and Noa
        // they are 2012, 2013 and 2014, which makes the list order predictable.
        for (int i = 0; i < firstNames.size(); ++i)
            person(family, 2, QString(), firstNames[i], QStringLiteral("Levy"), QString(), QString(), false,
                   QDate(2012 + i, 1, 1));
    }
};

// Opens the dialog as a screen would, load before show, and finds its controls by object name.
// Page 0 is the ceremony page with the children, page 1 the one for other events; the page number
// is part of the control names, such as cboEventType(1).
struct AddEventDialog
{
    frmAddEvent dialog;
    // Has to stay below dialog: members are initialised in declaration order, and this one calls
    // load() on it. Messages given while loading are therefore already recorded when the
    // constructor ends.
    bool loaded = dialog.load();

    AddEventDialog() { dialog.show(); }
    QTabWidget *tabs() { return eventsControl<QTabWidget>(dialog, "tabEvents"); }
    QListWidget *list() { return eventsControl<QListWidget>(dialog, "lstChildren"); }
    QComboBox *picker(int page) { return eventsControl<QComboBox>(dialog, QStringLiteral("cboEventType(%1)").arg(page)); }
    QLineEdit *name(int page) { return eventsControl<QLineEdit>(dialog, QStringLiteral("txtPartyName(%1)").arg(page)); }
    QPushButton *ok() { return eventsControl<QPushButton>(dialog, "cmdButton(0)"); }
    void tick(const QString &child)
    {
        // Ticks each row whose text begins with the given name. A name that matches no row ticks
        // nothing and reports nothing.
        for (int row = 0; row < list()->count(); ++row) {
            if (list()->item(row)->text().startsWith(child))
                list()->item(row)->setCheckState(Qt::Checked);
        }
    }
    // Chooses an entry as the user does.
    void choose(int page, const QString &text)
    {
        const int index = picker(page)->findText(text);
        // A failed check marks the test as failed but returns only from choose, so the calling
        // test runs on with the picker unchanged.
        QVERIFY2(index >= 0, qPrintable(text));
        picker(page)->setCurrentIndex(index);
        // setCurrentIndex does not send activated, which Qt keeps for a choice made by the user.
        // The dialog reacts to the choice, so the signal is sent by hand.
        emit picker(page)->activated(index);
    }
};

} // namespace

// proposal checks the naming rule alone. The other tests go through the dialog and then look at
// its controls, the recorded prompts and the stored rows.
class AddEventTest : public QObject
{
    Q_OBJECT
private slots:
    void proposal_data()
    {
        QTest::addColumn<QStringList>("children");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("expected");
        // Each first name is the entry up to its blank, gets 's and is joined with " and " before
        // the type.
        QTest::newRow("two children") << QStringList{"David Levy", "Miriam Levy"} << "Bat Mitzvah" << "David's and Miriam's Bat Mitzvah";
        // A name ending in s takes the apostrophe alone, so James gives James' while Sarah gives
        // Sarah's. The next row shows the same for a capital S and for three names.
        QTest::newRow("a final s") << QStringList{"James Levy", "Sarah Levy"} << "Bar Mitzvah" << "James' and Sarah's Bar Mitzvah";
        QTest::newRow("a final capital S") << QStringList{"JAMES LEVY", "Ann Levy", "Eli Levy"} << "B'nai Mitzvah"
                                           << "JAMES' and Ann's and Eli's B'nai Mitzvah";
        // An entry with no blank is used whole.
        QTest::newRow("an entry without a blank") << QStringList{"Noa", "Tal Levy"} << "Bar Mitzvah" << "Noa's and Tal's Bar Mitzvah";
        // A single child gives an empty text, which the dialog test below sees as no proposal.
        QTest::newRow("one child") << QStringList{"David Levy"} << "Bar Mitzvah" << "";
    }
    void proposal()
    {
        QFETCH(QStringList, children);
        QFETCH(QString, type);
        QFETCH(QString, expected);
        QCOMPARE(AddEvent::proposedName(children, type), expected);
    }

    // The proposal follows the ceremony picker; a typed name survives a type change and
    // "-- Select Event Type --" empties it.
    void proposing()
    {
        AddEventDb f;
        // Noa stays unticked throughout, so a proposal that named her would show that ticks are
        // ignored.
        f.children({QStringLiteral("David"), QStringLiteral("Miriam"), QStringLiteral("Noa")});
        AddEventDialog d;
        QVERIFY(d.loaded);
        QCOMPARE(d.list()->count(), 3);
        QCOMPARE(d.list()->item(0)->text(), QStringLiteral("David Levy"));
        // The pickers start differently: the ceremony one on its "no type" entry, the other with
        // nothing chosen.
        QCOMPARE(d.picker(0)->currentText(), QStringLiteral("-- Select Event Type --"));
        QCOMPARE(d.picker(1)->currentIndex(), -1);
        d.tick(QStringLiteral("David"));
        d.choose(0, QStringLiteral("Bat Mitzvah"));
        QCOMPARE(d.name(0)->text(), QString()); // one child: no proposal
        QVERIFY(!d.ok()->isEnabled());
        d.tick(QStringLiteral("Miriam"));
        // The name box is still empty here, so the proposal may fill it. OK becomes enabled with
        // it, as type and name are now both there.
        d.choose(0, QStringLiteral("Bar Mitzvah"));
        QCOMPARE(d.name(0)->text(), QStringLiteral("David's and Miriam's Bar Mitzvah"));
        QVERIFY(d.ok()->isEnabled());
        d.name(0)->setText(QStringLiteral("Our Big Day"));
        // The box holds a typed text now, so the new type must not overwrite it.
        d.choose(0, QStringLiteral("Bat Mitzvah"));
        QCOMPARE(d.name(0)->text(), QStringLiteral("Our Big Day"));
        d.choose(0, QStringLiteral("-- Select Event Type --"));
        QCOMPARE(d.name(0)->text(), QString());
        QVERIFY(!d.ok()->isEnabled());
        // Emptying the name also ends the protection of the typed text: the next type brings a
        // proposal again, built from the ticks that were kept.
        d.choose(0, QStringLiteral("B'nai Mitzvah"));
        QCOMPARE(d.name(0)->text(), QStringLiteral("David's and Miriam's B'nai Mitzvah"));
        QVERIFY(f.prompts.texts().isEmpty());
    }

    // OK follows the page in front: its picker must have a type and its name a non-blank text.
    void okState_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("enabled");
        // With a single child there is no proposal, so the name under test is the one the row
        // gives.
        QTest::newRow("ceremony complete") << 0 << "Bar Mitzvah" << "Ben's Day" << true;
        QTest::newRow("ceremony without type") << 0 << "" << "Ben's Day" << false;
        QTest::newRow("ceremony, blanks only") << 0 << "Bar Mitzvah" << "   " << false;
        QTest::newRow("other complete") << 1 << "Wedding" << "Our Wedding" << true;
        QTest::newRow("other without type") << 1 << "" << "Our Wedding" << false;
        QTest::newRow("other, type back to none") << 1 << "-- Select Event Type --" << "Our Wedding" << false;
    }
    void okState()
    {
        QFETCH(int, page);
        QFETCH(QString, type);
        QFETCH(QString, name);
        QFETCH(bool, enabled);
        AddEventDb f;
        f.children({QStringLiteral("Ben")});
        AddEventDialog d;
        // The other page is complete, so OK shows the page in front alone decides.
        const int other = 1 - page;
        // Completing the other page first means that an OK state taken from the wrong page would
        // show as enabled in the rows that expect false.
        d.choose(other, other == 0 ? QStringLiteral("Bar Mitzvah") : QStringLiteral("Wedding"));
        d.name(other)->setText(QStringLiteral("Complete"));
        d.tabs()->setCurrentIndex(page);
        // An empty type means that the picker is left as it opened.
        if (!type.isEmpty())
            d.choose(page, type);
        // Set after the type, because going back to "-- Select Event Type --" can empty the name.
        // In the last row the name is thus present and only the type is lacking.
        d.name(page)->setText(name);
        QCOMPARE(d.ok()->isEnabled(), enabled);
        // Switching pages alone has to work out OK again, without any edit.
        d.tabs()->setCurrentIndex(other);
        QVERIFY(d.ok()->isEnabled());
    }

    // Without children: the message, the first page disabled, the focus on the other picker; an
    // event can still be added there, with the name stored trimmed.
    void withoutChildren()
    {
        AddEventDb f;
        AddEventDialog d;
        // Already recorded here, because load() runs while the AddEventDialog is built.
        QCOMPARE(f.prompts.texts(), QStringList{"You have not added your children to your family.  You must have children added "
                                              "before you can start planning their Mitzvah!"});
        QVERIFY(!d.tabs()->isTabEnabled(0));
        QCOMPARE(d.tabs()->currentIndex(), 1);
        QApplication::setActiveWindow(&d.dialog);
        // Retried, since activating a window may need some turns of the event loop before the
        // focus arrives.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(d.picker(1)));
        // The other picker offers neither this type nor the ceremonies, which belong to page 0.
        QCOMPARE(d.picker(1)->findText(QStringLiteral("Holiday Cards")), -1);
        QCOMPARE(d.picker(1)->findText(QStringLiteral("Bar Mitzvah")), -1);
        d.choose(1, QStringLiteral("Other Event"));
        d.name(1)->setText(QStringLiteral("  Spring Picnic "));
        d.ok()->click();
        QVERIFY(!d.dialog.isVisible());
        // After OK the dialog's result is the new PartyID. The last part is empty because nobody
        // is honoured; in SQL a null there would make the whole joined text null, so HonorGuestIDs
        // has to be an empty text.
        QCOMPARE(f.text(QStringLiteral("SELECT PartyName || '/' || EventTypeID || '/' || HonorGuestIDs FROM Parties WHERE PartyID = ?"),
                        {d.dialog.result()}),
                 QStringLiteral("Spring Picnic/13/"));
    }

    // A taken name: the message, the box emptied and focused, the dialog open; a new name then
    // succeeds with the ticked children as honourees, also from the other page.
    void takenName()
    {
        AddEventDb f;
        f.children({QStringLiteral("David"), QStringLiteral("Miriam")});
        f.party(QStringLiteral("Spring Picnic"));
        AddEventDialog d;
        QApplication::setActiveWindow(&d.dialog);
        // The tick is made on page 0 and the event is added from page 1, so the ticks have to
        // count whichever page is in front.
        d.tick(QStringLiteral("Miriam"));
        d.tabs()->setCurrentIndex(1);
        d.choose(1, QStringLiteral("Other Event"));
        d.name(1)->setText(QStringLiteral("Spring Picnic"));
        d.ok()->click();
        QCOMPARE(f.prompts.texts(), QStringList{"You already have an event named Spring Picnic.  Please enter another name for this event."});
        QVERIFY(d.dialog.isVisible());
        QCOMPARE(d.name(1)->text(), QString());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(d.name(1)));
        // The result stays 0 until an event is really stored.
        QCOMPARE(d.dialog.result(), 0);
        d.name(1)->setText(QStringLiteral("Summer Picnic"));
        d.ok()->click();
        QVERIFY(!d.dialog.isVisible());
        // count returns the single number a query selects, so it can read an id as well.
        const qint32 miriam = f.count(QStringLiteral("SELECT GuestID FROM GuestNames WHERE GFName = 'Miriam'"));
        // Each id is followed by a bar, also the last one: a guest with id 7 alone is stored as
        // "7|".
        QCOMPARE(f.text(QStringLiteral("SELECT HonorGuestIDs FROM Parties WHERE PartyID = ?"), {d.dialog.result()}),
                 QStringLiteral("%1|").arg(miriam));
    }

    // A failure of the seeding: its message, the dialog open with the entries, nothing stored, and
    // the next OK starts afresh.
    void failedSeeding()
    {
        AddEventDb f;
        f.children({QStringLiteral("David")});
        // Lets the storing of an event fail when it inserts into Music, so the test can see
        // whether what was written before is undone.
        f.c.execute(QStringLiteral("CREATE TRIGGER add_event_test_fails BEFORE INSERT ON Music BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        AddEventDialog d;
        d.choose(0, QStringLiteral("Bar Mitzvah"));
        d.name(0)->setText(QStringLiteral("David's Day"));
        d.ok()->click();
        QCOMPARE(f.prompts.texts().size(), 1);
        QVERIFY(d.dialog.isVisible());
        QCOMPARE(d.name(0)->text(), QStringLiteral("David's Day"));
        QCOMPARE(d.dialog.result(), 0);
        // The doubled quote is SQL's way to write the apostrophe in David's. A row left here would
        // also make the second OK meet its own name as taken.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Parties WHERE PartyName = 'David''s Day'")), 0);
        f.c.execute(QStringLiteral("DROP TRIGGER add_event_test_fails"));
        // Nothing is entered again: the kept type and name have to be enough.
        d.ok()->click();
        QVERIFY(!d.dialog.isVisible());
        QVERIFY(d.dialog.result() > 0);
    }

    // Add returns the new event's id after OK, 0 after Cancel.
    void add_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    void add()
    {
        QFETCH(bool, confirm);
        AddEventDb f;
        f.children({QStringLiteral("David")});
        // Queued before Add is called, because Add does not return until its dialog is closed. The
        // timer fires in the dialog's own event loop and acts as the user there.
        QTimer::singleShot(0, [confirm] {
            auto *dialog = qobject_cast<frmAddEvent *>(QApplication::activeModalWidget());
            // Without the expected dialog the lambda does nothing, and the checks after Add
            // decide.
            if (!dialog)
                return;
            auto *picker = eventsControl<QComboBox>(*dialog, "cboEventType(0)");
            picker->setCurrentIndex(picker->findText(QStringLiteral("Bar Mitzvah")));
            // Sent by hand for the same reason as in choose.
            emit picker->activated(picker->currentIndex());
            eventsControl<QLineEdit>(*dialog, "txtPartyName(0)")->setText(QStringLiteral("David's Day"));
            eventsControl<QPushButton>(*dialog, confirm ? "cmdButton(0)" : "cmdButton(1)")->click();
        });
        const qint32 partyId = frmAddEvent::Add();
        const int stored = f.count(QStringLiteral("SELECT COUNT(*) FROM Parties WHERE PartyName = 'David''s Day'"));
        // Cancel is pressed with the form completely filled in, so it shows that the entries alone
        // store nothing.
        QCOMPARE(stored, confirm ? 1 : 0);
        if (confirm)
            QCOMPARE(f.count(QStringLiteral("SELECT PartyID FROM Parties WHERE PartyName = 'David''s Day'")), partyId);
        else
            QCOMPARE(partyId, 0);
    }
};

// The object has no parent, so the caller takes it over.
QObject *createAddEventTest()
{
    return new AddEventTest;
}

#include "tst_frmaddevent.moc"
