// The time line editor offscreen on the fixture's connection, with scripted prompts.

#include "editorsfixture.h"

#include "app/model/gridrows.h"
#include "events/frmtimeline.h"
#include "events/model/timeline.h"
#include "support/recordingshell.h"

#include <QHeaderView>
#include <QTest>

namespace {

// Drives the time line dialog through its grid and its buttons, then checks the Music rows, the
// prompts shown and the dialog's own state. Rows must be inserted before the dialog helper is
// built, because its constructor loads them. Fixture and dialog use one connection, so a query
// here also sees what the dialog has written but not yet committed; transactionDepth and dump tell
// a commit from a rollback. Buttons are addressed by index: 0 adds, 1 deletes, 2 is OK, 3 is
// Cancel and 4 opens the help.
struct TimeLineFixture : EditorsDb
{
    // Stages with these orders, each named "Stage <order>".
    void stages(const QList<int> &orders)
    {
        // Only three columns are given, the rest take the table's defaults. A test that needs a
        // time sets it with an UPDATE afterwards, still before the dialog loads.
        for (const int order : orders)
            c.execute(QStringLiteral("INSERT INTO Music (PartyID, EventOrder, Event) VALUES (?, ?, ?)"),
                      {partyId, order, QStringLiteral("Stage %1").arg(order)});
    }
    // Gives the orders as text, sorted, with duplicates kept: stages 1, 3 and 3 come back as "1",
    // "3", "3", so a comparison also checks the number of rows.
    QStringList orders()
    {
        QStringList out;
        const Recordset rows = c.query(QStringLiteral("SELECT EventOrder FROM Music WHERE PartyID = ? ORDER BY EventOrder, MusicID"),
                                       {partyId});
        for (const QVariantList &row : rows.rows())
            out << row.at(0).toString();
        return out;
    }
};

// The tests declare the fixture before this object, so the dialog is destroyed first, while the
// connection it was loaded on still exists. Keep that order in new tests.
struct TimeLineDialog
{
    frmTimeLine dialog;
    // The result of load is kept for the test to check, since a QVERIFY in the constructor would
    // leave only the constructor and let the test run on.
    bool loaded;

    explicit TimeLineDialog(TimeLineFixture &f)
    {
        // Both formats are set before load, so they are in place when the rows are first read.
        dialog.setTimeFormat(QStringLiteral("h:nn AP"));
        dialog.setGridTimeFormat(QStringLiteral("h:nn AMPM"));
        loaded = dialog.load(f.partyId, QStringLiteral("Levy Bar Mitzvah"), f.c);
        dialog.show();
        // Keyboard focus belongs to the active window, so the dialog is made active for the cell
        // editors opened later.
        QApplication::setActiveWindow(&dialog);
    }
    EventGridView *grid() { return eventsControl<EventGridView>(dialog, "grdTimeLine"); }
    // Columns are counted in the model, the hidden PartyID included. The index is made anew on
    // each call, because one kept from before an Add or Delete may no longer be valid.
    QModelIndex cell(int row, int column) { return grid()->model()->index(row, column); }
    // A click on a disabled button does nothing in Qt, so a test that cares whether a button is
    // enabled has to ask for that separately.
    void click(int button)
    {
        editorsButton(dialog, button)->click();
        editorsSettle();
    }
};

} // namespace

// A slot whose name ends in _data feeds the slot of the same name, which runs once for each of its
// rows. Fixture and dialog are locals of the slot, so they are built anew for each run.
class TimeLineTest : public QObject
{
    Q_OBJECT
private slots:
    // The grid shows the stages by order with the headings; Add appends the next order.
    void addAfterFiveStages()
    {
        TimeLineFixture f;
        f.stages({1, 2, 3, 4, 5});
        TimeLineDialog d(f);
        QVERIFY(d.loaded);
        QCOMPARE(d.dialog.windowTitle(), QStringLiteral("Time Line for Levy Bar Mitzvah"));
        QVERIFY(d.grid()->isColumnHidden(TimeLine::PartyID));
        QStringList headings;
        for (int column = TimeLine::EventOrder; column < TimeLine::ColumnCount; ++column)
            headings << d.grid()->model()->headerData(column, Qt::Horizontal).toString();
        QCOMPARE(headings, (QStringList{"Event Order", "Event Time", "Event Description", "Accompanying Song", "Sung By", "Notes"}));
        // Every heading shows whole.
        for (int column = TimeLine::EventOrder; column < TimeLine::ColumnCount; ++column)
            QVERIFY2(d.grid()->columnWidth(column) >= d.grid()->horizontalHeader()->sectionSizeHint(column), qPrintable(headings.at(column - 1)));
        d.click(0);
        QCOMPARE(f.orders(), (QStringList{"1", "2", "3", "4", "5", "6"}));
        // Rows count from 0, so 5 is the sixth stage: Add also makes the new row current.
        QCOMPARE(d.grid()->currentIndex().row(), 5);
        // In SQLite a Null joined with || makes the whole result Null. The expected text therefore
        // shows that Event, Song and SungBy were stored as empty strings, while EventTime, the one
        // column wrapped in ifnull, is Null.
        QCOMPARE(f.text(QStringLiteral("SELECT PartyID || '/' || ifnull(EventTime, 'none') || '/' || Event || Song || SungBy "
                                       "FROM Music WHERE EventOrder = 6")),
                 QStringLiteral("%1/none/").arg(f.partyId));
        // Adding a stage counts as a change by itself, before anything is typed into it.
        QVERIFY(d.dialog.isChanged());
    }

    // A stage's description shows whole where its column's own width is too narrow for it, and
    // the other columns keep theirs.
    void entriesShowWhole()
    {
        TimeLineFixture f;
        f.c.execute(QStringLiteral("INSERT INTO Music (PartyID, EventOrder, Event, SungBy) VALUES (?, 1, ?, '')"),
                    {f.partyId, QStringLiteral("Welcome and Toasts by the Grandparents")});
        TimeLineDialog d(f);
        QVERIFY(d.loaded);
        const QModelIndex description = d.cell(0, TimeLine::Description);
        // The width of the bare text in the grid's font. The column must be wider than this, not
        // equal, since a cell also needs room around its text.
        const int needed = d.grid()->fontMetrics().horizontalAdvance(description.data().toString());
        QVERIFY2(d.grid()->columnWidth(TimeLine::Description) > needed,
                 qPrintable(QStringLiteral("%1 px for a text of %2").arg(d.grid()->columnWidth(TimeLine::Description)).arg(needed)));
        // SungBy was inserted empty, so no entry widens it: its width is 64, or the heading's
        // width where that is larger. A heading needing 50 gives 64, one needing 80 gives 80.
        QCOMPARE(d.grid()->columnWidth(TimeLine::SungBy), std::max(64, d.grid()->horizontalHeader()->sectionSizeHint(TimeLine::SungBy)));
    }

    // The row made current after a removal (counted from 0), for the time line and for the grids
    // that share the menu's rule.
    void rowChoice_data()
    {
        // The time line stays at the same position, or goes to the new last row if the removed one
        // was last: removing row 1 of 3 gives 1, removing row 2 of 3 gives 1. The shared rule goes
        // to the row before, but not below 0: row 1 gives 0, row 2 gives 1. Both answer -1 when
        // nothing is left.
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("timeLine");
        QTest::addColumn<int>("shared");
        QTest::newRow("the only row") << 1 << 0 << -1 << -1;
        QTest::newRow("the first of three") << 3 << 0 << 0 << 0;
        QTest::newRow("the middle of three") << 3 << 1 << 1 << 0;
        QTest::newRow("the last of three") << 3 << 2 << 1 << 1;
        QTest::newRow("the second of five") << 5 << 1 << 1 << 0;
    }
    // Both functions are static and take the count as it was before the removal, so neither a
    // dialog nor a database is needed.
    void rowChoice()
    {
        QFETCH(int, count);
        QFETCH(int, removed);
        QFETCH(int, timeLine);
        QFETCH(int, shared);
        QCOMPARE(TimeLine::rowAfterRemoval(count, removed), timeLine);
        QCOMPARE(GridRows::rowAfterRemoval(count, removed), shared);
    }

    // Delete removes the current stage and its row, keeps the other orders, and the next Add takes
    // the count plus one; Delete is disabled once no stage is left and enabled again by Add.
    void deleteStages_data()
    {
        QTest::addColumn<QList<int>>("stages");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<int>("current");
        QTest::addColumn<QStringList>("afterAdd");
        // Two stages are left, so Add takes 2 + 1 = 3 even where a 3 already exists. This gives
        // the duplicate in the first two cases and closes the gap in the third; with no stage
        // left, Add starts again at 1.
        QTest::newRow("the middle") << QList<int>{1, 2, 3} << 1 << QStringList{"1", "3"} << 1 << QStringList{"1", "3", "3"};
        QTest::newRow("the first") << QList<int>{1, 2, 3} << 0 << QStringList{"2", "3"} << 0 << QStringList{"2", "3", "3"};
        QTest::newRow("the last") << QList<int>{1, 2, 3} << 2 << QStringList{"1", "2"} << 1 << QStringList{"1", "2", "3"};
        QTest::newRow("the only one") << QList<int>{1} << 0 << QStringList{} << -1 << QStringList{"1"};
    }
    void deleteStages()
    {
        QFETCH(QList<int>, stages);
        QFETCH(int, row);
        QFETCH(QStringList, left);
        QFETCH(int, current);
        QFETCH(QStringList, afterAdd);
        TimeLineFixture f;
        f.stages(stages);
        TimeLineDialog d(f);
        // Delete is enabled straight after the load, before the test has chosen a row.
        QVERIFY(editorsButton(d.dialog, 1)->isEnabled());
        // Delete acts on the grid's current row, so the row under test has to be made current
        // before the click.
        d.grid()->setCurrentIndex(d.cell(row, TimeLine::Description));
        d.click(1);
        QCOMPARE(f.orders(), left);
        // An invalid index reports row -1, which is what the grid has once the only stage is gone.
        QCOMPARE(d.grid()->currentIndex().row(), current);
        QCOMPARE(editorsButton(d.dialog, 1)->isEnabled(), !left.isEmpty());
        d.click(0);
        QCOMPARE(f.orders(), afterAdd);
        QVERIFY(editorsButton(d.dialog, 1)->isEnabled());
    }

    // Here Delete starts out disabled because the load found no stage; deleteStages covers the
    // case where the last one is removed while the dialog is open.
    void deleteDisabledWithoutStages()
    {
        TimeLineFixture f;
        TimeLineDialog d(f);
        QVERIFY(!editorsButton(d.dialog, 1)->isEnabled());
    }

    // Times typed into the Event Time cell: any time is written on day zero, an emptied cell
    // stores Null, a text that is no time is refused with its message and the cell stays in edit.
    void timeEntry_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("refused");
        // Both ways of writing half past seven in the evening end as the same stored text, date
        // included, so the form typed leaves no trace.
        QTest::newRow("the edit pattern") << "7:30 PM" << "1899-12-30 19:30:00" << false;
        QTest::newRow("a 24-hour time") << "19:30" << "1899-12-30 19:30:00" << false;
        // Midnight is stored as a full date and time, which keeps it apart from the Null of an
        // emptied cell.
        QTest::newRow("midnight") << "12:00 AM" << "1899-12-30 00:00:00" << false;
        QTest::newRow("emptied") << "" << "<null>" << false;
        // In the refused cases the expected value is the 09:00 that the test stores beforehand,
        // which means the bad text never reached the row.
        QTest::newRow("no time") << "soon" << "1899-12-30 09:00:00" << true;
        QTest::newRow("an hour past 23") << "25:10" << "1899-12-30 09:00:00" << true;
    }
    void timeEntry()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, refused);
        TimeLineFixture f;
        f.stages({1});
        // No WHERE is needed, as the single stage is the only row. It runs before the dialog is
        // built, so the load picks the time up.
        f.c.execute(QStringLiteral("UPDATE Music SET EventTime = '1899-12-30 09:00:00'"));
        TimeLineDialog d(f);
        // Shows that the grid starts from the stored 9:00, so a different value later can only
        // come from the typing.
        QCOMPARE(d.cell(0, TimeLine::EventTime).data(Qt::DisplayRole).toTime(), QTime(9, 0));
        editorsType(d.grid(), d.cell(0, TimeLine::EventTime), typed);
        QCOMPARE(f.text(QStringLiteral("SELECT EventTime FROM Music")), stored);
        // One string with a line break in it, so exactly one prompt is expected, not two.
        const QStringList message{"You did not enter a valid time.  Please re-enter a valid time.\nType a time such as 6:30 PM or 18:30."};
        QCOMPARE(f.prompts.texts(), refused ? message : QStringList());
        QCOMPARE(d.grid()->isEditing(), refused);
        // After a refusal the editor must still hold the typed text, for example "25:10", so that
        // it can be corrected instead of typed again.
        if (refused) {
            QCOMPARE(d.grid()->currentIndex(), d.cell(0, TimeLine::EventTime));
            QCOMPARE(qobject_cast<QLineEdit *>(d.grid()->openEditor())->text(), typed);
        }
        QVERIFY(!d.dialog.isChanged()); // a time alone is no change
    }

    // OK with a time that is no time in the open cell: the message, the cell stays open with the
    // text, and nothing is committed or closed.
    void okWithATimeThatIsNoTime()
    {
        TimeLineFixture f;
        f.stages({1});
        f.c.execute(QStringLiteral("UPDATE Music SET EventTime = '1899-12-30 09:00:00'"));
        TimeLineDialog d(f);
        d.grid()->setCurrentIndex(d.cell(0, TimeLine::EventTime));
        // The cell is opened and typed into by hand because its editor must still be open when OK
        // is clicked; the checks after editorsType elsewhere rely on the entry having been
        // finished.
        d.grid()->edit(d.cell(0, TimeLine::EventTime));
        auto *editor = qobject_cast<QLineEdit *>(d.grid()->openEditor());
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("25:99"));
        d.click(2);
        // The comparison is with a list of one: OK on an open cell must bring up the message once,
        // not a second time as the dialog tries to close.
        QCOMPARE(f.prompts.texts(), QStringList{"You did not enter a valid time.  Please re-enter a valid time.\n"
                                                "Type a time such as 6:30 PM or 18:30."});
        QVERIFY(d.dialog.isVisible());
        QVERIFY(d.grid()->isEditing());
        QCOMPARE(qobject_cast<QLineEdit *>(d.grid()->openEditor())->text(), QStringLiteral("25:99"));
        QVERIFY(f.c.transactionDepth() > 0);
        // This connection would also see an uncommitted write, so the old time here means the bad
        // text was not written at all, not merely left uncommitted.
        QCOMPARE(f.text(QStringLiteral("SELECT EventTime FROM Music")), QStringLiteral("1899-12-30 09:00:00"));
    }

    // A time changed alone closes on Cancel without a question and is rolled back.
    void timeOnlyCancel()
    {
        TimeLineFixture f;
        f.stages({1});
        // Taken before the dialog opens, so it is the state that a rollback has to bring back.
        const QString before = f.dump();
        TimeLineDialog d(f);
        editorsType(d.grid(), d.cell(0, TimeLine::EventTime), QStringLiteral("8:15 PM"));
        // The new time is already in the row before any button is clicked: cells are written as
        // they are edited, inside the dialog's transaction, and Cancel has to undo them there.
        QCOMPARE(f.text(QStringLiteral("SELECT EventTime FROM Music")), QStringLiteral("1899-12-30 20:15:00"));
        d.click(3);
        // The dialog asks only when isChanged is true, and a time alone leaves that false.
        QVERIFY(f.prompts.shown.isEmpty());
        QVERIFY(!d.dialog.isVisible());
        QCOMPARE(d.dialog.result(), int(QDialog::Rejected));
        QCOMPARE(f.dump(), before);
        // Matching data is not enough: a transaction left open would still hold its lock, so the
        // depth must be back at 0 as well.
        QCOMPARE(f.c.transactionDepth(), 0);
    }

    // With a changed text, Cancel and the close box ask; No keeps the dialog open with the
    // transaction, Yes rolls back; OK after a No commits.
    void cancelQuestion_data()
    {
        QTest::addColumn<bool>("closeBox");
        // Holds one answer, for the one question that each case expects.
        QTest::addColumn<QList<Prompts::Answer>>("answers");
        QTest::addColumn<bool>("thenOk");
        QTest::addColumn<bool>("kept");
        QTest::newRow("Cancel, Yes") << false << QList<Prompts::Answer>{Prompts::Answer::Yes} << false << false;
        QTest::newRow("Cancel, No, then OK") << false << QList<Prompts::Answer>{Prompts::Answer::No} << true << true;
        QTest::newRow("close box, Yes") << true << QList<Prompts::Answer>{Prompts::Answer::Yes} << false << false;
        QTest::newRow("close box, No, then OK") << true << QList<Prompts::Answer>{Prompts::Answer::No} << true << true;
    }
    void cancelQuestion()
    {
        QFETCH(bool, closeBox);
        QFETCH(QList<Prompts::Answer>, answers);
        QFETCH(bool, thenOk);
        QFETCH(bool, kept);
        TimeLineFixture f;
        f.stages({1});
        const QString before = f.dump();
        TimeLineDialog d(f);
        editorsType(d.grid(), d.cell(0, TimeLine::Song), QStringLiteral("Siman Tov"));
        QVERIFY(d.dialog.isChanged());
        // The question is asked inside close() or the click, which return only once it is
        // answered, so the answer has to be in place first.
        f.prompts.answers = answers;
        if (closeBox)
            d.dialog.close();
        else
            d.click(3);
        QCOMPARE(f.prompts.texts(), QStringList{"You have made changes.  Are you sure that you want to cancel and lose the "
                                                "changes that you have made?"});
        // After No the dialog is still open and OK can follow; after Yes it is gone and there is
        // no button left to click.
        QCOMPARE(d.dialog.isVisible(), thenOk);
        if (thenOk)
            d.click(2);
        QVERIFY(!d.dialog.isVisible());
        QCOMPARE(f.c.transactionDepth(), 0);
        if (kept)
            QCOMPARE(f.text(QStringLiteral("SELECT Song FROM Music")), QStringLiteral("Siman Tov"));
        else
            QCOMPARE(f.dump(), before);
    }

    // The order, texts and notes are written by the stage's key, the order as a number.
    void cellWrites()
    {
        TimeLineFixture f;
        f.stages({1, 2});
        TimeLineDialog d(f);
        // Order 7 still sorts after the other stage's 1, so row 1 stands for the same stage in the
        // edits that follow.
        editorsType(d.grid(), d.cell(1, TimeLine::EventOrder), QStringLiteral("7"));
        editorsType(d.grid(), d.cell(1, TimeLine::Description), QStringLiteral("Hora"));
        editorsType(d.grid(), d.cell(1, TimeLine::SungBy), QStringLiteral("The band"));
        editorsType(d.grid(), d.cell(1, TimeLine::TimelineNotes), QStringLiteral("Chairs \"up\""));
        d.click(2);
        // typeof tells the number 7 from the text '7'. The row is found by not being "Stage 1", as
        // its own description has been changed, and the quotation marks in the notes must come
        // back unaltered.
        QCOMPARE(f.text(QStringLiteral("SELECT typeof(EventOrder) || ':' || EventOrder || '|' || Event || '|' || SungBy || '|' "
                                       "|| TimelineNotes FROM Music WHERE Event <> 'Stage 1'")),
                 QStringLiteral("integer:7|Hora|The band|Chairs \"up\""));
        // The other stage is checked too, since an update with too wide a condition would have
        // renamed it as well.
        QCOMPARE(f.text(QStringLiteral("SELECT Event FROM Music WHERE EventOrder = 1")), QStringLiteral("Stage 1"));
    }

    // A text the database refuses is told once, in plain words, and the cell shows the stored one.
    void refusedCellWrite()
    {
        TimeLineFixture f;
        f.stages({1});
        // A TEMP trigger exists only on the connection that made it, so it works here because the
        // dialog writes through the same one. It fires on updates of Song alone, and ABORT undoes
        // the failing statement while leaving the open transaction in place.
        f.c.execute(QStringLiteral("CREATE TEMP TRIGGER timeline_refuses_song BEFORE UPDATE OF Song ON Music "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        const QString before = f.dump();
        TimeLineDialog d(f);
        editorsType(d.grid(), d.cell(0, TimeLine::Song), QStringLiteral("Siman Tov"));
        QCOMPARE(f.prompts.shown.size(), 1);
        QVERIFY2(f.prompts.texts().at(0).startsWith(QLatin1String("Error: ")), qPrintable(f.prompts.texts().at(0)));
        // The prompt must not show the user the SQL statement that failed.
        QVERIFY(!f.prompts.texts().at(0).contains(QLatin1String("UPDATE")));
        QVERIFY(d.cell(0, TimeLine::Song).data().toString().isEmpty());
        // Compared while the dialog is still open, so the refused write itself left nothing
        // behind; no rollback has helped.
        QCOMPARE(f.dump(), before);
    }

    void help()
    {
        TimeLineFixture f;
        // Set up before the click, so that the address the dialog asks to open lands in its list,
        // where the test can read it.
        RecordingShell shell;
        TimeLineDialog d(f);
        d.click(4);
        QCOMPARE(shell.urls.size(), 1);
        QVERIFY2(shell.urls.at(0).toLocalFile().endsWith(QLatin1String("/help/1014.html")), qPrintable(shell.urls.at(0).toString()));
        QVERIFY(d.dialog.isVisible());
    }
};

// The test class is local to this source file, so this function is the way to it from outside. The
// object has no parent, so whoever calls this owns it.
QObject *createTimeLineTest()
{
    return new TimeLineTest;
}

#include "tst_frmtimeline.moc"
