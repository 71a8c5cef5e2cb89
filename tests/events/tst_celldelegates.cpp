// The refusing cell delegates in a plain grid, with scripted prompts.

#include "events/eventgridview.h"
#include "support/scriptedprompts.h"
#include "widgets/dateeditors.h"

#include <QApplication>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>

namespace {

// Checks the grid's time and date-time cell delegates by typing into real editors and reading back
// what reached the model, which prompts were raised and whether the cell is still open. The grid
// tests build a model, view and delegate, open a cell, end the edit with a key or a move, let
// pending events run, and only then compare. ScriptedPrompts stands ready before any edit, so a
// refusal's text can be read afterwards. The last test calls the date-time parser directly, with
// no widget involved.
void cellDelegatesSettle()
{
    // Reopening a refused cell can depend on queued events, and handling one event may queue
    // another, so several passes run before anything is checked.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

// Qt Test pairs each test with the function of the same name ending in _data and runs it once per
// row. Every run builds its own objects, so no state passes between rows.
class CellDelegatesTest : public QObject
{
    Q_OBJECT
private slots:
    // What a typed text leaves in a time cell: how it ends (a key or a move to another cell),
    // with the refusal on or off.
    void timeCell_data()
    {
        QTest::addColumn<bool>("refuses");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("refused");
        // Must equal the time that timeCell() puts in the cell: a row expecting this value expects
        // that nothing was written.
        const QVariant before = QTime(9, 0);
        QTest::newRow("a time, Enter") << true << "7:05 PM" << "enter" << QVariant(QTime(19, 5)) << false;
        QTest::newRow("a 24-hour time, Tab") << true << "19:05" << "tab" << QVariant(QTime(19, 5)) << false;
        // Blank text is a valid way to clear the cell: the model ends up with an invalid variant,
        // and no prompt appears.
        QTest::newRow("emptied") << true << "  " << "enter" << QVariant() << false;
        QTest::newRow("Escape") << true << "7:05 PM" << "escape" << before << false;
        QTest::newRow("no time, Enter") << true << "later" << "enter" << before << true;
        QTest::newRow("no time, Tab") << true << "later" << "tab" << before << true;
        QTest::newRow("no time, another cell") << true << "later" << "move" << before << true;
        // With the refusal off, bad text is dropped silently: 9:00 stays stored and the editor
        // closes without a message.
        QTest::newRow("no time, refusal off") << false << "later" << "enter" << before << false;
        QTest::newRow("no time, refusal off, another cell") << false << "later" << "move" << before << false;
    }
    void timeCell()
    {
        QFETCH(bool, refuses);
        QFETCH(QString, typed);
        QFETCH(QString, ending);
        QFETCH(QVariant, stored);
        QFETCH(bool, refused);
        ScriptedPrompts prompts;
        QStandardItemModel model(2, 2);
        model.setData(model.index(0, 0), QTime(9, 0), Qt::EditRole);
        EventGridView view;
        TimeCellDelegate delegate;
        delegate.setDisplayFormat(QStringLiteral("h:nn AMPM"));
        delegate.setRefusesInvalidText(refuses);
        delegate.setRefusalMessage(QStringLiteral("Not a time."));
        // The view does not take ownership of the delegate, which therefore has to live as long as
        // the view is used.
        view.setItemDelegateForColumn(0, &delegate);
        view.setModel(&model);
        view.show();
        QApplication::setActiveWindow(&view);
        QCOMPARE(delegate.displayText(QTime(19, 5), QLocale()), QStringLiteral("7:05 PM"));
        const QModelIndex cell = model.index(0, 0);
        view.setCurrentIndex(cell);
        view.edit(cell);
        auto *editor = qobject_cast<QLineEdit *>(view.openEditor());
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("9:00 AM"));
        // Replaces the whole "9:00 AM" at once; nothing is committed until the ending below.
        editor->setText(typed);
        // Any ending other than the three key names moves the current cell to row 1, column 1, so
        // the edit ends by leaving the cell.
        if (ending == QLatin1String("enter"))
            QTest::keyClick(editor, Qt::Key_Return);
        else if (ending == QLatin1String("tab"))
            QTest::keyClick(editor, Qt::Key_Tab);
        else if (ending == QLatin1String("escape"))
            QTest::keyClick(editor, Qt::Key_Escape);
        else
            view.setCurrentIndex(model.index(1, 1));
        cellDelegatesSettle();
        const QVariant now = model.data(cell, Qt::EditRole);
        // Validity is compared on its own because an invalid variant still converts to a QTime,
        // which would hide the difference between an emptied cell and a stored time.
        QCOMPARE(now.isValid(), stored.isValid());
        if (stored.isValid())
            QCOMPARE(now.toTime(), stored.toTime());
        QCOMPARE(prompts.texts(), refused ? QStringList{"Not a time."} : QStringList());
        // After a refusal both conditions must hold, the editor open and its cell current; in the
        // accepted, cancelled and silently dropped cases the expression must be false.
        QCOMPARE(view.isEditing() && view.currentIndex() == cell, refused);
        if (refused)
            QCOMPARE(qobject_cast<QLineEdit *>(view.openEditor())->text(), typed);
    }

    // A refused time or date and time names an example in the patterns the user types, one the
    // cell reads back.
    void refusalNamesAnExample_data()
    {
        QTest::addColumn<QString>("datePattern"); // empty: a time cell
        QTest::addColumn<QString>("timePattern");
        QTest::addColumn<QString>("example");
        QTest::addColumn<QString>("message");
        const QString badTime = QStringLiteral("You did not enter a valid time.  Please re-enter a valid time.\nType a time such as ");
        const QString badMoment = QStringLiteral("Invalid date/time format.  Please enter a valid date and time.\n"
                                                 "Type a date and time such as ");
        QTest::newRow("12-hour time") << "" << "h:nn AP" << "6:30 PM" << badTime + "6:30 PM or 18:30.";
        QTest::newRow("24-hour time") << "" << "HH:nn" << "18:30" << badTime + "18:30 or 6:30 PM.";
        // The 14th cannot be mistaken for a month, so an example read with day and month swapped
        // would not give the expected date.
        QTest::newRow("American date and time") << "MM/dd/yyyy" << "h:nn AMPM" << "03/14/1978 6:30 PM" << badMoment + "03/14/1978 6:30 PM.";
        QTest::newRow("German date and time") << "dd.MM.yyyy" << "HH:nn" << "14.03.1978 18:30" << badMoment + "14.03.1978 18:30.";
    }
    void refusalNamesAnExample()
    {
        QFETCH(QString, datePattern);
        QFETCH(QString, timePattern);
        QFETCH(QString, example);
        QFETCH(QString, message);
        ScriptedPrompts prompts;
        QStandardItemModel model(1, 1);
        EventGridView view;
        TimeCellDelegate times;
        times.setDisplayFormat(timePattern);
        DateTimeCellDelegate moments;
        moments.setDateFormat(datePattern);
        moments.setTimeFormat(timePattern);
        // The cast gives both branches the common base type, so the reference binds to one of the
        // two delegates without copying it. An empty date pattern picks the time delegate.
        RefusingCellDelegate &delegate = datePattern.isEmpty() ? static_cast<RefusingCellDelegate &>(times) : moments;
        view.setItemDelegateForColumn(0, &delegate);
        view.setModel(&model);
        view.show();
        QApplication::setActiveWindow(&view);
        const QModelIndex cell = model.index(0, 0);
        view.setCurrentIndex(cell);
        view.edit(cell);
        auto *editor = qobject_cast<QLineEdit *>(view.openEditor());
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("later"));
        QTest::keyClick(editor, Qt::Key_Return);
        cellDelegatesSettle();
        QCOMPARE(prompts.texts(), QStringList{message});

        // The example, typed in the reopened cell, is stored.
        editor = qobject_cast<QLineEdit *>(view.openEditor());
        // The editor is fetched again after the refusal, since the reopened cell may hold a
        // different widget from the first one.
        QVERIFY(editor);
        // The refused "later" is still in the editor; selecting it makes the typed example replace
        // it instead of being appended.
        editor->selectAll();
        QTest::keyClicks(editor, example);
        QTest::keyClick(editor, Qt::Key_Return);
        cellDelegatesSettle();
        // Still the one prompt from the first attempt, so the example was accepted without a
        // second message.
        QCOMPARE(prompts.texts().size(), 1);
        const QVariant stored = model.data(cell, Qt::EditRole);
        if (datePattern.isEmpty())
            QCOMPARE(stored.toTime(), QTime(18, 30));
        else
            QCOMPARE(stored.toDateTime(), QDateTime(QDate(1978, 3, 14), QTime(18, 30)));
    }

    // What a text names in a date pattern and a time pattern, a date pattern with blanks included.
    void dateTimeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("datePattern");
        QTest::addColumn<QDateTime>("value");
        const QString us = QStringLiteral("MM/dd/yyyy");
        const QString dotted = QStringLiteral("dd. MM. yyyy");
        QTest::newRow("date and time") << "12/24/2026 6:30 PM" << us << QDateTime(QDate(2026, 12, 24), QTime(18, 30));
        QTest::newRow("a date alone") << "12/24/2026" << us << QDateTime(QDate(2026, 12, 24), QTime(0, 0));
        // A time without a date is placed on 1899-12-30.
        QTest::newRow("a time alone") << "6:30 PM" << us << QDateTime(QDate(1899, 12, 30), QTime(18, 30));
        // Splitting at the first blank would leave only "24." as the date. The date must take "24.
        // 12. 2026" and leave "18:30", which is read although the time pattern is a 12-hour one.
        QTest::newRow("blanks in the date") << "24. 12. 2026 18:30" << dotted << QDateTime(QDate(2026, 12, 24), QTime(18, 30));
        // Text left over after a good date makes the whole result invalid; the date is not kept on
        // its own.
        QTest::newRow("a word after the date") << "12/24/2026 soon" << us << QDateTime();
        QTest::newRow("no date") << "13/45/2026" << us << QDateTime();
    }
    void dateTimeText()
    {
        QFETCH(QString, text);
        QFETCH(QString, datePattern);
        QFETCH(QDateTime, value);
        QCOMPARE(DateTimeCellDelegate::parse(text, datePattern, QStringLiteral("h:nn AMPM")), value);
    }
};

QObject *createCellDelegatesTest()
{
    return new CellDelegatesTest;
}

#include "tst_celldelegates.moc"
