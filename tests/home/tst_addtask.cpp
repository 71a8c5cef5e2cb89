// The add task dialog: its lists, OK, the row it adds and a save that fails.

#include "homefixture.h"

#include "home/frmaddtask.h"
#include "widgets/dateeditors.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// An event "Summer Party" with a task due later, a task of no event, and an event whose tasks are all past.
struct AddTaskDb : HomeDb
{
    qint32 summer = party(QStringLiteral("Summer Party"));
    qint32 old = party(QStringLiteral("Old Party"));
    std::unique_ptr<frmAddTask> dialog;

    AddTaskDb()
    {
        c.execute(QStringLiteral("INSERT INTO TaskList (PartyID, TaskSubject, Task, DueDate, AssignedTo) VALUES "
                                 "(?, 'Summer Party', 'Book hall', '2027-01-05 00:00:00', 'Dad'), "
                                 "(?, 'Old Party', 'Book band', '2026-12-11 00:00:00', ''), "
                                 "(0, 'Groceries', 'Buy milk', NULL, 'Mom'), "
                                 "(?, 'Summer Party', 'Due today', '2026-12-12 00:00:00', 'Dad')"),
                  {summer, old, summer});
        dialog = std::make_unique<frmAddTask>();
        dialog->load();
        dialog->show();
    }

    template <typename T>
    T *control(const char *name) { return homeControl<T>(*dialog, QString::fromLatin1(name)); }
    QPushButton *ok() { return control<QPushButton>("cmdButton(0)"); }
    QStringList entries(const char *combo)
    {
        QStringList out;
        auto *box = control<QComboBox>(combo);
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i) + QLatin1Char('#') + box->itemData(i).toString();
        return out;
    }
    QString added(qint32 taskId)
    {
        return column(QStringLiteral("SELECT PartyID, TaskSubject, Task, DueDate, TimeDue, AssignedTo, Done FROM TaskList "
                                     "WHERE TaskID = ?"),
                      {taskId})
            .join(QLatin1Char(';'));
    }
};

} // namespace

class AddTaskTest : public QObject
{
    Q_OBJECT
private slots:
    // Subjects of tasks due today or later or undated, one per event, carrying its key; the
    // assignees with the empty one first.
    void lists()
    {
        AddTaskDb f;
        QCOMPARE(f.entries("cboSubject"),
                 (QStringList{"Groceries#0", QStringLiteral("Summer Party#%1").arg(f.summer)}));
        QCOMPARE(f.entries("cboAssignedTo"), (QStringList{"#", "Dad#", "Mom#"}));
        QCOMPARE(f.dialog->windowTitle(), QStringLiteral("Add a Task"));
        QVERIFY(f.control<QComboBox>("cboSubject")->currentText().isEmpty());
    }

    void okEnabled_data()
    {
        QTest::addColumn<QString>("task");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks") << "   \n " << false;
        QTest::newRow("text") << " x " << true;
    }
    void okEnabled()
    {
        QFETCH(QString, task);
        QFETCH(bool, enabled);
        AddTaskDb f;
        QVERIFY(!f.ok()->isEnabled());
        f.control<QPlainTextEdit>("txtTask")->setPlainText(task);
        QCOMPARE(f.ok()->isEnabled(), enabled);
    }

    // The subject as chosen, completed by the type-ahead or typed decides the event; texts are
    // trimmed, blank date and time are Null.
    void added_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("expected");
        QTest::newRow("chosen") << QString() << 1 << "" << "" << "%1|Summer Party|Call caterer|<null>|<null>|Aunt Sue|0";
        QTest::newRow("type-ahead") << "Sum" << -1 << "1/3/2027" << "" << "%1|Summer Party|Call caterer|2027-01-03 00:00:00|<null>|Aunt Sue|0";
        QTest::newRow("typed") << "  Garden " << -1 << "" << "6:30 PM" << "0|Garden|Call caterer|<null>|1899-12-30 18:30:00|Aunt Sue|0";
        QTest::newRow("chosen, then changed") << " Summer" << 1 << "" << "" << "0|Summer Party Summer|Call caterer|<null>|<null>|Aunt Sue|0";
    }
    void added()
    {
        QFETCH(QString, typed);
        QFETCH(int, chosen);
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QString, expected);
        AddTaskDb f;
        auto *subject = f.control<QComboBox>("cboSubject");
        if (chosen >= 0)
            subject->setCurrentIndex(chosen);
        if (!typed.isEmpty()) {
            subject->setFocus();
            subject->lineEdit()->end(false);
            QTest::keyClicks(subject, typed);
        }
        f.control<QPlainTextEdit>("txtTask")->setPlainText(QStringLiteral("  Call caterer \n"));
        f.control<DateField>("dtmDate")->setText(date);
        f.control<TimeField>("dtmTime")->setText(time);
        f.control<QComboBox>("cboAssignedTo")->setEditText(QStringLiteral(" Aunt Sue "));
        f.ok()->click();
        QVERIFY(f.dialog->result() > 0);
        QVERIFY(!f.dialog->isVisible());
        QCOMPARE(f.added(f.dialog->result()), expected.arg(f.summer));
        QVERIFY(f.prompts.texts().isEmpty());
    }

    // A long task pasted into its box is cut to what the column holds, told once, and added so.
    void pastedTaskCutToItsColumn()
    {
        AddTaskDb f;
        QString pasted;
        for (int i = 0; pasted.size() < 300; ++i)
            pasted += QString::number(i % 10);
        QApplication::clipboard()->setText(pasted);
        auto *task = f.control<QPlainTextEdit>("txtTask");
        task->setFocus();
        QTest::keyClick(task, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.prompts.texts(),
                 QStringList{QStringLiteral("The text pasted into Task was cut to 255 characters, as many as the field holds.")});
        f.control<QComboBox>("cboSubject")->setCurrentIndex(1);
        f.ok()->click();
        QVERIFY(f.dialog->result() > 0);
        QCOMPARE(f.column(QStringLiteral("SELECT Task FROM TaskList WHERE TaskID = ?"), {f.dialog->result()}), QStringList{pasted.left(255)});
        QCOMPARE(f.prompts.texts().size(), 1);
    }

    void closeBox()
    {
        AddTaskDb f;
        const int before = f.count(QStringLiteral("SELECT COUNT(*) FROM TaskList"));
        f.control<QPlainTextEdit>("txtTask")->setPlainText(QStringLiteral("Call caterer"));
        f.dialog->close();
        QCOMPARE(f.dialog->result(), 0);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM TaskList")), before);
    }

    // A failed save tells why and keeps the dialog open with what was typed; a later save succeeds.
    void failedSave()
    {
        AddTaskDb f;
        f.c.execute(QStringLiteral("CREATE TRIGGER addTaskFails BEFORE INSERT ON TaskList WHEN NEW.Task = 'Call caterer' "
                                   "BEGIN SELECT RAISE(ABORT, 'The task could not be saved'); END"));
        f.control<QPlainTextEdit>("txtTask")->setPlainText(QStringLiteral("Call caterer"));
        f.ok()->click();
        QCOMPARE(f.prompts.texts().size(), 1);
        QVERIFY(f.prompts.texts().first().startsWith(QLatin1String("The following error was encountered: ")));
        QCOMPARE(f.prompts.shown.first().icon, Prompts::Icon::Critical);
        QVERIFY(f.dialog->isVisible());
        QCOMPARE(f.dialog->result(), 0);
        QCOMPARE(f.control<QPlainTextEdit>("txtTask")->toPlainText(), QStringLiteral("Call caterer"));
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM TaskList WHERE Task = 'Call caterer'")), 0);
        f.c.execute(QStringLiteral("DROP TRIGGER addTaskFails"));
        f.ok()->click();
        QVERIFY(f.dialog->result() > 0);
        QVERIFY(!f.dialog->isVisible());
    }

    // A date that is no date is refused with the date fields' message; nothing is added.
    void invalidDate()
    {
        AddTaskDb f;
        f.control<QPlainTextEdit>("txtTask")->setPlainText(QStringLiteral("Call caterer"));
        f.control<DateField>("dtmDate")->setText(QStringLiteral("13/45/2027"));
        f.ok()->click();
        QCOMPARE(f.prompts.texts(), QStringList{QStringLiteral("You did not enter a valid date.  Please re-enter a valid date.\n"
                                               "Type a date such as 03/14/1978 or 3/14/78.")});
        QCOMPARE(f.dialog->result(), 0);
        QVERIFY(f.dialog->isVisible());
    }
};

QObject *createAddTaskTest()
{
    return new AddTaskTest;
}

#include "tst_addtask.moc"
