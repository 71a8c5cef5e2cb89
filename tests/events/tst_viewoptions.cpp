// The view options dialog on a temporary settings store, driven through its controls.

#include "eventsfixture.h"

#include "platform/settings.h"
#include "support/scriptedprompts.h"
#include "widgets/frmviewoptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

using Stored = QMap<QString, QString>;

// Runs the view options dialog against known stored options and compares what is stored
// afterwards. A test fills the Options section, queues a zero timer and calls SetOptions, which
// blocks while the dialog is open; the timer's function then reads or changes the controls and
// closes the dialog. The fixture object has to exist before any option is stored. The last test
// needs no timer, as it puts a function in the dialog's place.
void storeOptions(const Stored &values)
{
    for (auto it = values.begin(); it != values.end(); ++it)
        Settings::setText(QStringLiteral("Options"), it.key(), it.value());
}

// Reads five known keys and leaves out those that are not stored, using "<unset>" as the fallback
// text. A missing key thus differs from one stored as "0" or as empty text, which lets the tests
// check that a key was not written at all.
Stored readOptions()
{
    Stored out;
    for (const char *key : {"HidePastEvents", "SortEvents", "GroupEvents", "HidePastHolidays", "SortHolidays"}) {
        const QString value = Settings::text(QStringLiteral("Options"), QString::fromLatin1(key), QStringLiteral("<unset>"));
        if (value != QLatin1String("<unset>"))
            out.insert(QString::fromLatin1(key), value);
    }
    return out;
}

} // namespace

class ViewOptionsTest : public QObject
{
    Q_OBJECT
private slots:
    // What the dialog shows for what is stored, and what OK then writes.
    void loadAndConfirm_data()
    {
        // Cast to ListKind by the test: 2 is the events list, 1 the holiday list.
        QTest::addColumn<int>("kind");
        QTest::addColumn<Stored>("before");
        QTest::addColumn<QString>("sortCaption");
        QTest::addColumn<QString>("sortShown");
        QTest::addColumn<QString>("hideCaption");
        QTest::addColumn<bool>("hideTicked");
        QTest::addColumn<bool>("groupShown");
        QTest::addColumn<bool>("groupTicked");
        QTest::addColumn<Stored>("after");
        // With nothing stored, hiding is off, the first sort entry is chosen and grouping is on.
        // OK writes all three although no control was touched.
        QTest::newRow("events, nothing stored")
            << 2 << Stored{} << "Sort Events by:" << "Date - Event Name" << "Hide Past Events:" << false << true << true
            << Stored{{"HidePastEvents", "0"}, {"SortEvents", "0"}, {"GroupEvents", "-1"}};
        // The holiday list has no grouping: the box is hidden and OK writes two keys, not three.
        QTest::newRow("holidays, nothing stored")
            << 1 << Stored{} << "Sort Holidays by:" << "Date - Holiday Name" << "Hide Past Holidays:" << false << false
            << false << Stored{{"HidePastHolidays", "0"}, {"SortHolidays", "0"}};
        // A tick is written as -1 whichever of the two accepted forms was read. SortEvents stays
        // "1" because it is the index of the chosen entry, not a tick.
        QTest::newRow("a stored 1 reads ticked and is written -1")
            << 2 << Stored{{"HidePastEvents", "1"}, {"SortEvents", "1"}, {"GroupEvents", "0"}} << "Sort Events by:"
            << "Event Name - Date" << "Hide Past Events:" << true << true << false
            << Stored{{"HidePastEvents", "-1"}, {"SortEvents", "1"}, {"GroupEvents", "0"}};
        // There are two entries, so index 5 points at none. The dialog falls back to entry 0, and
        // OK then replaces the stored 5 with 0.
        QTest::newRow("a sort index out of range shows the first entry")
            << 2 << Stored{{"SortEvents", "5"}, {"GroupEvents", "-1"}} << "Sort Events by:" << "Date - Event Name"
            << "Hide Past Events:" << false << true << true
            << Stored{{"HidePastEvents", "0"}, {"SortEvents", "0"}, {"GroupEvents", "-1"}};
        // The stored 2 reads as not ticked, so OK turns it into 0. GroupEvents belongs to the
        // other list and comes through as it was.
        QTest::newRow("a number other than 1 and -1 is not ticked")
            << 1 << Stored{{"HidePastHolidays", "2"}, {"GroupEvents", "0"}} << "Sort Holidays by:"
            << "Date - Holiday Name" << "Hide Past Holidays:" << false << false << false
            << Stored{{"HidePastHolidays", "0"}, {"SortHolidays", "0"}, {"GroupEvents", "0"}};
        QTest::newRow("holidays leave the events' keys alone")
            << 1 << Stored{{"HidePastHolidays", "-1"}, {"SortHolidays", "1"}, {"HidePastEvents", "-1"}}
            << "Sort Holidays by:" << "Holiday Name - Date" << "Hide Past Holidays:" << true << false << false
            << Stored{{"HidePastHolidays", "-1"}, {"SortHolidays", "1"}, {"HidePastEvents", "-1"}};
    }
    void loadAndConfirm()
    {
        QFETCH(int, kind);
        QFETCH(Stored, before);
        QFETCH(QString, sortCaption);
        QFETCH(QString, sortShown);
        QFETCH(QString, hideCaption);
        QFETCH(bool, hideTicked);
        QFETCH(bool, groupShown);
        QFETCH(bool, groupTicked);
        QFETCH(Stored, after);
        TestDatabase fixture;
        storeOptions(before);
        // The values are only collected inside the timer's function and compared after SetOptions
        // returns, because a failing QCOMPARE in there would leave just that function and not the
        // test. If the expected dialog never came up, the title stays empty and the first
        // comparison fails.
        struct Shown
        {
            QString title, sortCaption, sortShown, hideCaption;
            int sortEntries = 0;
            bool hideTicked = false, groupShown = false, groupTicked = false;
        } shown;
        QTimer::singleShot(0, [&shown] {
            auto *dialog = qobject_cast<frmViewOptions *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shown.title = dialog->windowTitle();
            shown.sortCaption = eventsControl<QLabel>(*dialog, "lblSortBy")->text();
            shown.sortShown = eventsControl<QComboBox>(*dialog, "cboSortBy")->currentText();
            shown.sortEntries = eventsControl<QComboBox>(*dialog, "cboSortBy")->count();
            shown.hideCaption = eventsControl<QCheckBox>(*dialog, "chkHide")->text();
            shown.hideTicked = eventsControl<QCheckBox>(*dialog, "chkHide")->isChecked();
            // isVisible is true only while the dialog itself is on screen, so it has to be read
            // here, before the click that closes it.
            shown.groupShown = eventsControl<QCheckBox>(*dialog, "chkGroup")->isVisible();
            shown.groupTicked = eventsControl<QCheckBox>(*dialog, "chkGroup")->isChecked();
            eventsControl<QPushButton>(*dialog, "cmdButton(0)")->click();
        });
        QVERIFY(frmViewOptions::SetOptions(ListKind(kind)));
        QCOMPARE(shown.title, QStringLiteral("View Options"));
        QCOMPARE(shown.sortCaption, sortCaption);
        QCOMPARE(shown.sortShown, sortShown);
        QCOMPARE(shown.sortEntries, 2);
        QCOMPARE(shown.hideCaption, hideCaption);
        QCOMPARE(shown.hideTicked, hideTicked);
        QCOMPARE(shown.groupShown, groupShown);
        // The tick of a hidden box is not compared; the false in those rows merely fills the
        // column.
        if (groupShown)
            QCOMPARE(shown.groupTicked, groupTicked);
        QCOMPARE(readOptions(), after);
    }

    // Cancel and the close box keep what is stored and answer false.
    void leaveWithoutConfirming_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Cancel") << false;
        QTest::newRow("close box") << true;
    }
    void leaveWithoutConfirming()
    {
        QFETCH(bool, closeBox);
        TestDatabase fixture;
        // Ticks are stored here as "1", while OK would write "-1" or "0". A write that should not
        // happen therefore shows up even if the tick itself had stayed the same.
        const Stored before{{"HidePastEvents", "1"}, {"SortEvents", "1"}};
        storeOptions(before);
        QTimer::singleShot(0, [closeBox] {
            auto *dialog = qobject_cast<frmViewOptions *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // All three controls are moved away from what was stored, so leaving the dialog has
            // real changes to discard.
            eventsControl<QCheckBox>(*dialog, "chkHide")->setChecked(false);
            eventsControl<QCheckBox>(*dialog, "chkGroup")->setChecked(false);
            eventsControl<QComboBox>(*dialog, "cboSortBy")->setCurrentIndex(0);
            if (closeBox)
                dialog->close();
            else
                eventsControl<QPushButton>(*dialog, "cmdButton(1)")->click();
        });
        QVERIFY(!frmViewOptions::SetOptions(ListKind::Events));
        QCOMPARE(readOptions(), before);
    }

    // Callers' tests script the answer without a window.
    void scriptedAnswer()
    {
        TestDatabase fixture;
        QList<qint32> asked;
        // SetOptions now hands the kind to this function and returns its answer. No timer is
        // queued, so a real dialog opening here would wait with nobody to close it.
        frmViewOptions::setFunction([&asked](qint32 kind) {
            asked << kind;
            return kind == 2;
        });
        QVERIFY(frmViewOptions::SetOptions(ListKind::Events));
        QVERIFY(!frmViewOptions::SetOptions(ListKind::HolidayCards));
        // The function is static state that would carry over into later tests, and it refers to
        // the local list asked, so it is cleared before that list goes away.
        frmViewOptions::setFunction({});
        QCOMPARE(asked, (QList<qint32>{2, 1}));
        // A scripted true is only an answer: no option is written for it.
        QVERIFY(readOptions().isEmpty());
    }
};

QObject *createViewOptionsTest()
{
    return new ViewOptionsTest;
}

#include "tst_viewoptions.moc"
