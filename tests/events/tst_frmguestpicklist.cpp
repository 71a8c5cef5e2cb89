// The guest picker ("Select Guests") through its objects, with scripted prompts.

#include "eventsfixture.h"

#include "events/frmguestpicklist.h"
#include "events/model/guestpicker.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Drives the guest picker against a seeded database and checks what the user sees and what ends up
// in FoodVolunteers. PickerDb supplies one party and two households of guests, and PickerDialog
// opens the picker on that party and works its controls by name. A test builds the database first,
// then the dialog, acts through clicks and selections, and compares the list texts, button states,
// dialog result and stored rows. The sort order is checked on GuestPicker directly, and the modal
// entry point Display through actions queued beforehand.
struct PickerDb : EventsDb
{
    qint32 partyId = party(QStringLiteral("Shabbat Dinner"));
    // Members are initialised in declaration order, so both households must stay above the people
    // who are created with their ids.
    qint32 friends = household({}, QStringLiteral("Friends"));
    qint32 shul = household({}, QStringLiteral("Shul"));
    qint32 avi = person(friends, 0, QString(), QStringLiteral("Avi"), QStringLiteral("Baron"));
    qint32 dina = person(friends, 1, QString(), QStringLiteral("Dina"), QStringLiteral("Baron"));
    // The second argument sets the guest's standing in the household: those given 2, Noa and Eli,
    // are listed only once children are included, while 0 and 1 are listed from the start.
    qint32 noa = person(friends, 2, QString(), QStringLiteral("Noa"), QStringLiteral("Baron"));
    qint32 kate = person(shul, 0, QString(), QStringLiteral("Kate"), QStringLiteral("O'Neil"));
    // The closing true keeps this guest out of the picker: no expected list names her, with or
    // without children.
    qint32 placeholder = person(shul, 1, QString(), QStringLiteral("Guest Of Kate"), QStringLiteral("O'Neil"), QString(), QString(), true);
    qint32 eli = person(shul, 2, QString(), QStringLiteral("Eli"), QStringLiteral("O'Neil"));

    QList<qint32> volunteers()
    {
        QList<qint32> ids;
        // Ordering by FoodItemID gives the rows in the order they were added, which lets a test
        // check the insertion order as well as the set of guests.
        const Recordset rows = c.query(QStringLiteral("SELECT GuestID FROM FoodVolunteers WHERE PartyID = ? ORDER BY FoodItemID"), {partyId});
        for (const QVariantList &row : rows.rows())
            ids << row.at(0).toInt();
        return ids;
    }
};

struct PickerDialog
{
    frmGuestPicklist dialog;
    bool loaded;

    // load() runs while loaded is initialised, so dialog must stay declared before it. A test
    // reads loaded afterwards, as a constructor cannot return the outcome.
    explicit PickerDialog(PickerDb &f) : dialog(f.partyId), loaded(dialog.load()) { dialog.show(); }
    QListWidget *guests() { return eventsControl<QListWidget>(dialog, "lstGuests"); }
    QComboBox *by() { return eventsControl<QComboBox>(dialog, "cboFilterBy"); }
    QComboBox *values() { return eventsControl<QComboBox>(dialog, "cboFilterValue"); }
    // cmdButtons(0) is the button that adds the selected guests, cmdButtons(1) the one that leaves
    // without adding.
    QPushButton *button(const char *name) { return eventsControl<QPushButton>(dialog, QLatin1String(name)); }
    QCheckBox *children() { return eventsControl<QCheckBox>(dialog, "chkIncludeChildren"); }
    QStringList texts()
    {
        QStringList out;
        for (int row = 0; row < guests()->count(); ++row)
            out << guests()->item(row)->text();
        return out;
    }
    void select(const QStringList &names)
    {
        // The picker opens with one row already selected, so without this an empty names list
        // would still leave a guest chosen.
        guests()->clearSelection();
        for (const QString &name : names) {
            const QList<QListWidgetItem *> found = guests()->findItems(name, Qt::MatchExactly);
            // A failed check returns from this helper only; the calling test is marked failed but
            // runs on.
            QVERIFY2(!found.isEmpty(), qPrintable(name));
            found.first()->setSelected(true);
        }
    }
    void chooseKind(int kind)
    {
        by()->setCurrentIndex(kind);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is
        // sent by hand to reach the dialog as a real pick would.
        emit by()->activated(kind);
    }
};

} // namespace

class GuestPicklistTest : public QObject
{
    Q_OBJECT
private slots:
    void okAddsOneRowPerSelectedGuestInListOrder_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("added");
        QTest::newRow("nothing selected") << QStringList{} << QStringList{};
        QTest::newRow("one") << QStringList{"Baron, Dina"} << QStringList{"dina"};
        // Selected as Kate, Avi, Dina, but added as avi, dina, kate: the rows follow the list from
        // top to bottom, not the order of selection.
        QTest::newRow("three, chosen out of order") << QStringList{"O'Neil, Kate", "Baron, Avi", "Baron, Dina"}
                                                    << QStringList{"avi", "dina", "kate"};
    }
    void okAddsOneRowPerSelectedGuestInListOrder()
    {
        QFETCH(QStringList, selected);
        QFETCH(QStringList, added);
        PickerDb f;
        // The data function runs without a database, so its rows carry short names that are turned
        // into ids here.
        const QHash<QString, qint32> ids{{"avi", f.avi}, {"dina", f.dina}, {"kate", f.kate}};
        PickerDialog d(f);
        QVERIFY(d.loaded);
        d.select(selected);
        d.button("cmdButtons(0)")->click();
        QList<qint32> expected;
        for (const QString &name : added)
            expected << ids[name];
        QCOMPARE(f.volunteers(), expected);
        // The result is the id of the last guest added, Kate's in the three-guest row, and 0 when
        // nothing was selected. The dialog closes in both cases.
        QCOMPARE(d.dialog.result(), expected.isEmpty() ? 0 : expected.last());
        QVERIFY(!d.dialog.isVisible());
        QVERIFY(f.prompts.shown.isEmpty());
    }

    // The picker lists by last name, then first name, then suffix, each as the user's language sorts
    // it, letter case aside; people whose names are equal so keep the order they were added in.
    void guestsByLastFirstAndSuffix_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QStringList>("people"); // "last|first|suffix", added in this order
        QTest::addColumn<QList<int>>("order");   // the positions in people, as listed
        QTest::newRow("last name before first name, case aside")
            << QLocale(QLocale::English, QLocale::UnitedStates)
            << QStringList{"Ben David|Amy|", "ben|Zed|", "Ben|zed|", "Ben|Adam|Jr.", "Ben|Adam|", "BEN|ZED|"}
            << QList<int>{4, 3, 1, 2, 5, 0};
        // In German Ä sorts along with A, giving Arger, Ärger, Bär; a plain code point comparison
        // would put Ärger last.
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany)
                                << QStringList{"B\u00E4r|Eva|", "\u00C4rger|Eva|", "Arger|Eva|"} << QList<int>{2, 1, 0};
        // In Swedish Å is a letter after Z, so Åberg follows Zorn, the opposite of the German
        // treatment of an accented A.
        QTest::newRow("Swedish") << QLocale(QLocale::Swedish, QLocale::Sweden)
                                 << QStringList{"\u00C5berg|Eva|", "Zorn|Eva|", "Aberg|Eva|"} << QList<int>{2, 1, 0};
    }
    void guestsByLastFirstAndSuffix()
    {
        QFETCH(QLocale, locale);
        QFETCH(QStringList, people);
        QFETCH(QList<int>, order);
        // A default-constructed QLocale holds the current default, kept here to be put back after
        // the query.
        const QLocale before;
        QLocale::setDefault(locale);
        EventsDb f;
        const qint32 household = f.household();
        QList<qint32> ids;
        for (const QString &person : people) {
            // split keeps empty parts, so "Ben|Adam|" still yields three and parts.at(2) is an
            // empty suffix.
            const QStringList parts = person.split(QLatin1Char('|'));
            ids << f.person(household, 0, QString(), parts.at(1), parts.at(0), parts.at(2));
        }
        QList<qint32> expected;
        for (const int at : order)
            expected << ids.at(at);
        QList<qint32> listed;
        for (const Assignments::Entry &entry : GuestPicker::guests(f.c, Assignments::FilterKind::NotFiltered, QString(), true))
            listed << entry.id;
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave the changed locale to the tests that follow.
        QLocale::setDefault(before);
        QCOMPARE(listed, expected);
    }

    void childrenOnlyWhenIncluded()
    {
        PickerDb f;
        PickerDialog d(f);
        QCOMPARE(d.texts(), (QStringList{"Baron, Avi", "Baron, Dina", "O'Neil, Kate"}));
        QCOMPARE(d.guests()->selectedItems().size(), 1);
        // The check box rebuilds the list by itself; unlike a filter value it needs no click on
        // cmdApplyFilter.
        d.children()->click();
        QCOMPARE(d.texts(), (QStringList{"Baron, Avi", "Baron, Dina", "Baron, Noa", "O'Neil, Eli", "O'Neil, Kate"}));
    }

    void aFilterWaitsForApplyFilter_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QStringList>("filtered");
        // Shul also holds Eli and the placeholder, but with children left out only Kate remains.
        QTest::newRow("category chosen") << 1 << "Shul" << false << QStringList{"O'Neil, Kate"};
        QTest::newRow("last name typed") << 2 << "O'Neil" << true << QStringList{"O'Neil, Kate"};
        // The quote must be taken as part of the name: it matches nobody and gives an empty list,
        // with no guest to add and so the OK button disabled.
        QTest::newRow("last name with a quote typed") << 2 << "Ba\"ron" << true << QStringList{};
    }
    void aFilterWaitsForApplyFilter()
    {
        QFETCH(int, kind);
        QFETCH(QString, value);
        QFETCH(bool, typed);
        QFETCH(QStringList, filtered);
        PickerDb f;
        PickerDialog d(f);
        const QStringList all = d.texts();
        QVERIFY(!d.button("cmdApplyFilter")->isEnabled());
        d.chooseKind(kind);
        QVERIFY(d.button("cmdApplyFilter")->isEnabled());
        if (typed) {
            d.values()->setEditText(value);
        } else {
            const int index = d.values()->findText(value);
            QVERIFY(index >= 0);
            d.values()->setCurrentIndex(index);
            // As in chooseKind, the signal is emitted by hand because setting the index does not
            // send it.
            emit d.values()->activated(index);
        }
        // Neither the kind nor the value has touched the list yet; only the click below does.
        QCOMPARE(d.texts(), all);
        d.button("cmdApplyFilter")->click();
        QCOMPARE(d.texts(), filtered);
        QCOMPARE(d.button("cmdButtons(0)")->isEnabled(), !filtered.isEmpty());
        d.chooseKind(0); // "-- Not Filtered --" rebuilds at once
        QCOMPARE(d.texts(), all);
        QVERIFY(!d.button("cmdApplyFilter")->isEnabled());
    }

    void aFailedInsertLeavesNoRow()
    {
        PickerDb f;
        // The first insert finds the table empty and passes; the second counts one row and is
        // aborted. Avi's row has therefore been written when Dina's fails, and the empty table
        // checked below shows that it was undone too.
        f.c.execute(QStringLiteral("CREATE TEMP TRIGGER picker_fail_second BEFORE INSERT ON FoodVolunteers "
                                   "WHEN (SELECT count(*) FROM FoodVolunteers) >= 1 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        PickerDialog d(f);
        d.select({QStringLiteral("Baron, Avi"), QStringLiteral("Baron, Dina")});
        d.button("cmdButtons(0)")->click();
        QCOMPARE(f.volunteers(), QList<qint32>{});
        QCOMPARE(f.prompts.shown.size(), 1);
        QVERIFY(f.prompts.shown.first().text.startsWith(QStringLiteral("Error: ")));
        // After the failure the dialog stays open with its result still 0, so the caller is not
        // told of an added guest.
        QVERIFY(d.dialog.isVisible());
        QCOMPARE(d.dialog.result(), 0);
        f.c.execute(QStringLiteral("DROP TRIGGER picker_fail_second"));
    }

    void displayReturnsZeroUnlessOkAddedRows()
    {
        PickerDb f;
        // Display blocks until its dialog closes, so the action is queued first and runs from the
        // dialog's own event loop. An empty guest means pressing the button with nothing selected.
        const auto answer = [](const char *button, const QString &guest) {
            QTimer::singleShot(0, [button, guest] {
                auto *dialog = qobject_cast<frmGuestPicklist *>(QApplication::activeModalWidget());
                if (!dialog)
                    return;
                auto *list = eventsControl<QListWidget>(*dialog, "lstGuests");
                list->clearSelection();
                if (!guest.isEmpty())
                    list->findItems(guest, Qt::MatchExactly).first()->setSelected(true);
                eventsControl<QPushButton>(*dialog, QLatin1String(button))->click();
            });
        };
        answer("cmdButtons(0)", QStringLiteral("Baron, Dina"));
        QCOMPARE(frmGuestPicklist::Display(f.partyId), f.dina);
        // Avi is selected here, so the 0 comes from the button pressed and not from an empty
        // selection.
        answer("cmdButtons(1)", QStringLiteral("Baron, Avi"));
        QCOMPARE(frmGuestPicklist::Display(f.partyId), 0);
        answer("cmdButtons(0)", QString());
        QCOMPARE(frmGuestPicklist::Display(f.partyId), 0);
        // Of the three calls only the first left a row.
        QCOMPARE(f.volunteers(), QList<qint32>{f.dina});
    }
};

// The object has no parent, so it belongs to the caller.
QObject *createGuestPicklistTest()
{
    return new GuestPicklistTest;
}

#include "tst_frmguestpicklist.moc"
