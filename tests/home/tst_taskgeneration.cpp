// The task lists generated from the default check lists, as a pure function and through
// CreateTaskLists after its questions.

#include "homefixture.h"

#include "tasks/createtasklists.h"
#include "tasks/taskgeneration.h"
#include "widgets/notices.h"

#include <QTest>

using TaskGeneration::CheckList;
using TaskGeneration::DefaultTask;

namespace {

using GenerationLists = QList<CheckList>;

// "[header]", "item yyyy-MM-dd" and, for the event-date row, "=subject yyyy-MM-dd".
QStringList generationTexts(const QList<TaskGeneration::Row> &rows)
{
    // Each row becomes one string, so a failed comparison shows kind, text and date together. A
    // header gives only its marker, and the order of the rows is checked because the list keeps
    // it.
    QStringList out;
    for (const TaskGeneration::Row &row : rows) {
        switch (row.kind) {
        // A header's own text and date are left out, so expectations written with this helper
        // check only where a header stands.
        case TaskGeneration::Row::Kind::Header: out << QStringLiteral("[header]"); break;
        case TaskGeneration::Row::Kind::Task: out << row.task + QLatin1Char(' ') + row.due.toString(Qt::ISODate); break;
        // The equals sign keeps an event-date row apart from a task that has the same text and
        // date.
        case TaskGeneration::Row::Kind::EventDate:
            out << QLatin1Char('=') + row.task + QLatin1Char(' ') + row.due.toString(Qt::ISODate);
            break;
        }
    }
    return out;
}

// Offsets are counted from the event date and negative values lie before it, so month -1 with week
// 1 means one month back and then seven days on.
DefaultTask generationTask(const char *item, int month, int week = 0, int day = 0, int sortOrder = 0)
{
    return {QString::fromLatin1(item), month, week, day, sortOrder};
}

// A type of its own with the given lists (Subject, AddPartyDate, tasks).
struct GenerationDb : HomeDb
{
    // The base part is constructed before this initializer runs, so newType() can already use the
    // inherited members. Lists, events and generation all use this one type, which keeps a test
    // apart from check lists that belong to other types.
    qint32 type = newType();
    qint32 partyId = 0;

    qint32 newType()
    {
        c.execute(QStringLiteral("INSERT INTO EventTypes (EventType) VALUES ('Checked type')"));
        return qint32(c.lastInsertId());
    }
    qint32 list(const QString &subject, bool addPartyDate = false)
    {
        // The list hangs on this fixture's type, and the returned id is what defaultTask() needs
        // to attach tasks to it.
        c.execute(QStringLiteral("INSERT INTO DefCheckLists (EventTypeID, Subject, AddPartyDate) VALUES (?, ?, ?)"),
                  {type, subject, addPartyDate});
        return qint32(c.lastInsertId());
    }
    void defaultTask(qint32 listId, const QString &item, int month, int week = 0, int day = 0)
    {
        // SortOrder is fixed at 1, which is the 1 that writtenRows() expects to find again in the
        // generated task row.
        c.execute(QStringLiteral("INSERT INTO DefEventTypeTasks (ListID, Item, Month, Week, Day, SortOrder) VALUES (?, ?, ?, ?, ?, 1)"),
                  {listId, item, month, week, day});
    }
    qint32 event(const QString &name, const QVariant &date, qint32 eventType)
    {
        // The date may be a Null variant. The tests insert events undated and then pass the new
        // date to generationGiveDate(), as the screen would.
        c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName, [Date]) VALUES (?, ?, ?)"), {eventType, name, date});
        return qint32(c.lastInsertId());
    }
    QStringList rows(qint32 party)
    {
        // TaskID sets the order but is not selected, so expected rows can be written without
        // knowing the generated ids. Done is included, so a snapshot taken before a call also
        // shows a lost check mark.
        return column(QStringLiteral("SELECT PartyID, EventTypeID, TaskSubject, Task, DueDate, TimeDue, SortOrder, Done "
                                     "FROM TaskList WHERE PartyID = ? ORDER BY TaskID"),
                      {party});
    }
    int taskCount(qint32 party) { return count(QStringLiteral("SELECT COUNT(*) FROM TaskList WHERE PartyID = ?"), {party}); }
};

using Module1::TaskListsAnswer;

// Gives the event the date as the events screen does: the question first, through the prompts, then
// the work with the answer.
TaskListsAnswer generationGiveDate(GenerationDb &f, const QVariant &date, qint32 party)
{
    // NotAsked remains when there is no question for the date, for instance on an event's first
    // date. Otherwise the reply to the prompt is translated by taskListsAnswer(), which also turns
    // the Ok of the passed-date message into Cancel.
    TaskListsAnswer answer = TaskListsAnswer::NotAsked;
    if (const std::optional<Module1::TaskListsQuestion> question = Module1::taskListsQuestion(date, party, f.c))
        answer = Module1::taskListsAnswer(*question, Notices::ask(question->question));
    // The work is called whatever the answer was, so No and Cancel test that CreateTaskLists
    // itself leaves the rows alone. The event must be of type f.type, because that type is passed
    // along with it.
    Module1::CreateTaskLists(date, f.type, party, f.c, answer);
    return answer;
}

// The texts are compared character for character with the prompts shown, double spaces included.
// createTaskLists() also uses them to tell which buttons and icon to expect.
const QString generationRemoveQuestion = QStringLiteral(
    "You have cleared the event date!  Kelvora can remove your task list(s).  Do you want to remove the task lists?");
const QString generationRecalculateQuestion = QStringLiteral(
    "You have changed the date of your event.  Kelvora can re-calculate the task list due dates.  Any changes you have "
    "made to the task list will be lost, and any checked off items will no longer be checked.  Do you want Kelvora to "
    "re-calculate the task list due dates?");
const QString generationPassedMessage = QStringLiteral(
    "Kelvora cannot create your checklists because the date you have indicated as your event date has already passed!");

} // namespace

// Qt Test runs the private slots as tests and takes the rows for a slot from the slot of the same
// name ending in _data. The first tests call the pure functions with fixed dates; the others build
// a fresh GenerationDb each and drive the question, the answer and the writing together.
class TaskGenerationTest : public QObject
{
    Q_OBJECT
private slots:
    void generate_data()
    {
        // Today is a column of its own and is passed to generate(), so these rows do not depend on
        // the clock.
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("eventDate");
        QTest::addColumn<GenerationLists>("lists");
        QTest::addColumn<QStringList>("expected");

        // The event is six calendar months away, so offsets of -11 and -12 months are all overdue.
        // The input starts with f to show that the rows are sorted. Dates start at today and move
        // on in steps: a and b share the 12th, c and d the 13th, while e and f get separate days
        // although both are at -11 months and 2 weeks.
        QTest::newRow("step rule") << QDate(2026, 12, 12) << QDate(2027, 6, 15)
                                   << GenerationLists{{QStringLiteral("L"), false,
                                                       {generationTask("f", -11, 2, 0, 2), generationTask("a", -12, 0, 0, 1),
                                                        generationTask("b", -12, 0, 0, 2), generationTask("c", -12, 1),
                                                        generationTask("d", -11, 1), generationTask("e", -11, 2, 0, 1)}}}
                                   << QStringList{"[header]", "a 2026-12-12", "b 2026-12-12", "c 2026-12-13",
                                                  "d 2026-12-13", "e 2026-12-14", "f 2026-12-15"};
        // With zero months left, a, b and c are overdue and use up the 12th and 13th. The task for
        // the day itself would fall on the 12th but is raised behind them to the 14th, which is
        // after the event.
        QTest::newRow("event today") << QDate(2026, 12, 12) << QDate(2026, 12, 12)
                                     << GenerationLists{{QStringLiteral("L"), false,
                                                         {generationTask("a", -2), generationTask("b", -1),
                                                          generationTask("c", -1, 1), generationTask("on the day", 0)}}}
                                     << QStringList{"[header]", "a 2026-12-12", "b 2026-12-12", "c 2026-12-13",
                                                    "on the day 2026-12-14"};
        // Three months are left, so -6 and -5 are overdue and -3 is not. List A ends its overdue
        // steps on 13 December, so a3, computed as 10 December, is raised to the 14th. List B
        // starts its overdue tasks at today again, and b2 goes from 11 to 13 December. The
        // upcoming tasks stand with the later month first, so a4 comes before a3.
        QTest::newRow("two lists, overdue from today again")
            << QDate(2026, 12, 12) << QDate(2027, 3, 10)
            << GenerationLists{{QStringLiteral("A"), false,
                                {generationTask("a1", -6), generationTask("a2", -6, 1), generationTask("a3", -3),
                                 generationTask("a4", -1)}},
                               {QStringLiteral("B"), false, {generationTask("b1", -5), generationTask("b2", -3, 0, 1)}}}
            << QStringList{"[header]",     "a1 2026-12-12", "a2 2026-12-13", "a4 2027-02-10", "a3 2026-12-14",
                           "[header]",     "b1 2026-12-12", "b2 2026-12-13"};
        // List B has no overdue task of its own, yet b1, computed as 10 December, still moves to
        // the 14th because list A's last overdue date was the 13th. The floor therefore carries
        // over from one list to the next, while b2 on 10 January lies above it and keeps its date.
        QTest::newRow("second list raised past the first list's floor")
            << QDate(2026, 12, 12) << QDate(2027, 3, 10)
            << GenerationLists{{QStringLiteral("A"), false, {generationTask("a1", -6), generationTask("a2", -6, 1)}},
                               {QStringLiteral("B"), false, {generationTask("b1", -3), generationTask("b2", -2)}}}
            << QStringList{"[header]", "a1 2026-12-12", "a2 2026-12-13", "[header]", "b2 2027-01-10", "b1 2026-12-14"};
        // February 2027 has no 31st, so the month step ends on the last day of the month instead
        // of running over into March.
        QTest::newRow("31 March, one month back") << QDate(2026, 12, 12) << QDate(2027, 3, 31)
                                                  << GenerationLists{{QStringLiteral("L"), false, {generationTask("a", -1)}}}
                                                  << QStringList{"[header]", "a 2027-02-28"};
        QTest::newRow("31 March of a leap year") << QDate(2026, 12, 12) << QDate(2028, 3, 31)
                                                 << GenerationLists{{QStringLiteral("L"), false, {generationTask("a", -1)}}}
                                                 << QStringList{"[header]", "a 2028-02-29"};
        // The count from 31 January to 1 February is one month, so a task at -1 month is not
        // overdue. Without any overdue task there is no floor, and the date stays at 1 January
        // although that is before today.
        QTest::newRow("month boundary, no floor") << QDate(2027, 1, 31) << QDate(2027, 2, 1)
                                                  << GenerationLists{{QStringLiteral("L"), false, {generationTask("a", -1)}}}
                                                  << QStringList{"[header]", "a 2027-01-01"};
        // The same task at -1 month, now beside one at -2 that is overdue and takes 31 January.
        // That sets a floor, and the computed 1 January is raised to the day after it, 1 February.
        QTest::newRow("month boundary under a floor")
            << QDate(2027, 1, 31) << QDate(2027, 2, 1)
            << GenerationLists{{QStringLiteral("L"), false, {generationTask("a", -1), generationTask("early", -2)}}}
            << QStringList{"[header]", "early 2027-01-31", "a 2027-02-01"};
        // Whether a task is overdue is decided by its month offset alone. Month 0 is not overdue,
        // so two weeks before 20 December stays 6 December, six days before today.
        QTest::newRow("upcoming date in the past kept") << QDate(2026, 12, 12) << QDate(2026, 12, 20)
                                                        << GenerationLists{{QStringLiteral("L"), false, {generationTask("a", 0, -2)}}}
                                                        << QStringList{"[header]", "a 2026-12-06"};
        // One month back from 30 June is 30 May, and another week and two days give 21 May.
        // Positive offsets lie after the event: two weeks and a day give 15 July, and that row
        // comes first because its month offset is higher.
        QTest::newRow("weeks and days after the months")
            << QDate(2026, 12, 12) << QDate(2027, 6, 30)
            << GenerationLists{{QStringLiteral("L"), false, {generationTask("a", -1, -1, -2), generationTask("thanks", 0, 2, 1)}}}
            << QStringList{"[header]", "thanks 2027-07-15", "a 2027-05-21"};
        // The row for the event itself carries the list's subject as its text, stands after the
        // list's tasks and appears only for a list that has the flag set.
        QTest::newRow("event date row") << QDate(2026, 12, 12) << QDate(2027, 6, 30)
                                        << GenerationLists{{QStringLiteral("Party Planning"), true, {generationTask("a", -1)}},
                                                           {QStringLiteral("Service"), false, {generationTask("b", -1)}}}
                                        << QStringList{"[header]", "a 2027-05-30", "=Party Planning 2027-06-30",
                                                       "[header]", "b 2027-05-30"};
        // Without lists there is not even a header.
        QTest::newRow("no lists") << QDate(2026, 12, 12) << QDate(2027, 6, 30) << GenerationLists{} << QStringList{};
    }
    void generate()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, eventDate);
        QFETCH(GenerationLists, lists);
        QFETCH(QStringList, expected);
        QCOMPARE(generationTexts(TaskGeneration::generate(today, eventDate, lists)), expected);
    }

    void monthCount()
    {
        // Only the calendar months count, not the days: one day across a month end is 1, nineteen
        // days within December are 0, and December 2026 to January 2028 is 13. The overdue rule in
        // generate() rests on this count.
        QCOMPARE(TaskGeneration::monthCount(QDate(2027, 1, 31), QDate(2027, 2, 1)), 1);
        QCOMPARE(TaskGeneration::monthCount(QDate(2026, 12, 12), QDate(2026, 12, 31)), 0);
        QCOMPARE(TaskGeneration::monthCount(QDate(2026, 12, 12), QDate(2028, 1, 1)), 13);
    }

    // Rows as written: keys, the event's name as subject, a Null time, the default's sort order.
    void writtenRows()
    {
        GenerationDb f;
        const qint32 planning = f.list(QStringLiteral("Planning"), true);
        f.defaultTask(planning, QStringLiteral("Book hall"), -1);
        // The event is stored without a date and has no tasks yet, so giving it a date writes the
        // rows at once without a question.
        const qint32 party = f.event(QStringLiteral("Summer Party"), QVariant(), f.type);
        QCOMPARE(generationGiveDate(f, QDate(2027, 6, 30), party), TaskListsAnswer::NotAsked);
        const QString keys = QStringLiteral("%1|%2|Summer Party|").arg(party).arg(f.type);
        // A header has neither text, date nor sort order. The task falls one month before 30 June
        // and keeps its default's sort order of 1. The event-date row takes the list's subject as
        // its task and has a Null sort order. All three start as not done.
        QCOMPARE(f.rows(party), (QStringList{keys + "<null>|<null>|<null>|<null>|0",
                                             keys + "Book hall|2027-05-30 00:00:00|<null>|1|0",
                                             keys + "Planning|2027-06-30 00:00:00|<null>|<null>|0"}));
        QVERIFY(f.prompts.texts().isEmpty());
    }

    // Per case: the event's tasks before the call (0 none, else 3 of its own), the argument, the
    // button the user chooses, then the answer the work takes, the questions asked and the rows left.
    void createTaskLists_data()
    {
        QTest::addColumn<int>("existing");
        QTest::addColumn<QVariant>("date");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("result"); // TaskListsAnswer
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<int>("left");
        // A blank string stands for a date field that the user has emptied, so a text of spaces
        // has to count as no date.
        const QVariant cleared = QVariant(QStringLiteral(" "));
        const QVariant later = QVariant(QDate(2027, 6, 30));
        const QStringList removal{generationRemoveQuestion};
        const QStringList recalc{generationRecalculateQuestion};
        // Removing needs a Yes. No and Cancel both keep the three tasks but are told apart in the
        // answer.
        QTest::newRow("cleared, Yes") << 3 << cleared << int(Prompts::Answer::Yes) << int(TaskListsAnswer::Yes) << removal << 0;
        QTest::newRow("cleared, No") << 3 << cleared << int(Prompts::Answer::No) << int(TaskListsAnswer::No) << removal << 3;
        QTest::newRow("cleared, Cancel") << 3 << cleared << int(Prompts::Answer::Cancel) << int(TaskListsAnswer::Cancel) << removal << 3;
        // With no tasks to remove nothing is asked, and the queued Yes remains unused.
        QTest::newRow("cleared without tasks") << 0 << cleared << int(Prompts::Answer::Yes) << int(TaskListsAnswer::NotAsked) << QStringList{} << 0;
        // 11 December is taken as passed and the 12th, further down, is not, so these rows hold
        // only while the current date is 12 December 2026. The message has just an Ok, and the
        // answer passed on to the work is Cancel.
        QTest::newRow("already passed") << 0 << QVariant(QDate(2026, 12, 11)) << int(Prompts::Answer::Ok) << int(TaskListsAnswer::Cancel)
                                        << QStringList{generationPassedMessage} << 0;
        QTest::newRow("passed, tasks kept") << 3 << QVariant(QDate(2026, 12, 11)) << int(Prompts::Answer::Ok) << int(TaskListsAnswer::Cancel)
                                            << QStringList{generationPassedMessage} << 3;
        // The three rows left are one header and the two default tasks of the list, written
        // without a question because the event had none.
        QTest::newRow("first date") << 0 << later << int(Prompts::Answer::Yes) << int(TaskListsAnswer::NotAsked) << QStringList{} << 3;
        QTest::newRow("dated today") << 0 << QVariant(QDate(2026, 12, 12)) << int(Prompts::Answer::Yes) << int(TaskListsAnswer::NotAsked) << QStringList{} << 3;
        // The old and the new rows are both three, so the count alone cannot show a replacement.
        // The checks at the end of createTaskLists() look at the contents for that reason.
        QTest::newRow("recalculate, Yes") << 3 << later << int(Prompts::Answer::Yes) << int(TaskListsAnswer::Yes) << recalc << 3;
        QTest::newRow("recalculate, No") << 3 << later << int(Prompts::Answer::No) << int(TaskListsAnswer::No) << recalc << 3;
        QTest::newRow("recalculate, Cancel") << 3 << later << int(Prompts::Answer::Cancel) << int(TaskListsAnswer::Cancel) << recalc << 3;
    }
    void createTaskLists()
    {
        QFETCH(int, existing);
        QFETCH(QVariant, date);
        QFETCH(int, answer);
        QFETCH(int, result);
        QFETCH(QStringList, asked);
        QFETCH(int, left);
        GenerationDb f;
        const qint32 listId = f.list(QStringLiteral("Planning"));
        // One task before the event and one after it make two generated tasks, which together with
        // the header give the 3 in the data rows.
        f.defaultTask(listId, QStringLiteral("Book hall"), -2);
        f.defaultTask(listId, QStringLiteral("Send thanks"), 1);
        const qint32 party = f.event(QStringLiteral("Summer Party"), QVariant(), f.type);
        // The event's own tasks are marked done, so rows that were rewritten would differ from the
        // snapshot in their check mark as well as in their text.
        for (int i = 0; i < existing; ++i)
            f.c.execute(QStringLiteral("INSERT INTO TaskList (PartyID, TaskSubject, Task, Done) VALUES (?, 'Summer Party', ?, -1)"),
                        {party, QStringLiteral("Own %1").arg(i)});
        // The snapshot has to be taken before the date is given, since it is what No and Cancel
        // must leave behind.
        const QStringList before = f.rows(party);
        // The reply must be queued before the call, because the question is asked inside
        // generationGiveDate().
        f.prompts.answers << Prompts::Answer(answer);
        QCOMPARE(int(generationGiveDate(f, date, party)), result);
        QCOMPARE(f.prompts.texts(), asked);
        for (const auto &shown : f.prompts.shown) {
            QCOMPARE(shown.title, QStringLiteral("Kelvora"));
            QVERIFY(!shown.busy); // the work shows the busy cursor, never over its questions
            // Both questions offer three buttons and differ in the icon: a warning for removal, a
            // plain question for recalculation. The else branch is the passed-date message, which
            // offers no choice.
            if (shown.text == generationRemoveQuestion) {
                QCOMPARE(shown.buttons, Prompts::Buttons::YesNoCancel);
                QCOMPARE(shown.icon, Prompts::Icon::Warning);
            } else if (shown.text == generationRecalculateQuestion) {
                QCOMPARE(shown.buttons, Prompts::Buttons::YesNoCancel);
                QCOMPARE(shown.icon, Prompts::Icon::Question);
            } else {
                QCOMPARE(shown.buttons, Prompts::Buttons::Ok);
                QCOMPARE(shown.icon, Prompts::Icon::None);
            }
        }
        QCOMPARE(f.taskCount(party), left);
        // NotAsked is left out here because a first date does write new rows.
        if (result == int(TaskListsAnswer::Cancel) || result == int(TaskListsAnswer::No))
            QCOMPARE(f.rows(party), before);
        // After a recalculation none of the event's own tasks may survive among the generated
        // ones. The test on left excludes the removal, where there are no rows at all.
        if (result == int(TaskListsAnswer::Yes) && left > 0)
            QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM TaskList WHERE PartyID = ? AND Task LIKE 'Own%'"), {party}), 0);
    }

    // A type without lists: nothing is made, and after a Yes the event has no tasks at all.
    void typeWithoutLists()
    {
        GenerationDb f;
        const qint32 party = f.event(QStringLiteral("Summer Party"), QVariant(), f.type);
        // The event has no tasks, so there is nothing to ask, and the type has no lists, so there
        // is nothing to write.
        QCOMPARE(generationGiveDate(f, QDate(2027, 6, 30), party), TaskListsAnswer::NotAsked);
        QCOMPARE(f.taskCount(party), 0);
        // One task put in by hand is enough to bring up the recalculate question for the next
        // date. Yes then deletes it, and no list supplies a replacement.
        f.c.execute(QStringLiteral("INSERT INTO TaskList (PartyID, Task) VALUES (?, 'Attend')"), {party});
        f.prompts.answers << Prompts::Answer::Yes;
        QCOMPARE(generationGiveDate(f, QDate(2027, 7, 30), party), TaskListsAnswer::Yes);
        QCOMPARE(f.taskCount(party), 0);
    }

    // Other events' tasks and tasks of no event stay untouched.
    void otherTasksKept()
    {
        GenerationDb f;
        f.defaultTask(f.list(QStringLiteral("Planning")), QStringLiteral("Book hall"), -2);
        const qint32 party = f.event(QStringLiteral("Summer Party"), QVariant(), f.type);
        const qint32 other = f.event(QStringLiteral("Winter Party"), QVariant(), f.type);
        // Three owners in one statement: another event, event 0 for a task of no event, and the
        // event under test.
        f.c.execute(QStringLiteral("INSERT INTO TaskList (PartyID, Task) VALUES (?, 'Theirs'), (0, 'Mine'), (?, 'Ours')"), {other, party});
        f.prompts.answers << Prompts::Answer::Yes;
        QCOMPARE(generationGiveDate(f, QDate(2027, 6, 30), party), TaskListsAnswer::Yes);
        // The header and the hall booking replace the event's single old task.
        QCOMPARE(f.taskCount(party), 2);
        // The two rows are the other event's task and the one stored under event 0. Deleting by
        // type instead of by event would lose the first, as both events share the type.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM TaskList WHERE PartyID <> ?"), {party}), 2);
    }

    // A failure after the Yes rolls everything back: the old tasks stay, and the failure says what
    // went wrong in the task list's own words.
    void failureRollsBack_data()
    {
        QTest::addColumn<QVariant>("date");
        QTest::addColumn<QString>("trigger");
        // The header's Task is Null and so does not match the WHEN condition, which lets it
        // through; the failure comes at the first real task. ABORT undoes only the failing
        // statement and leaves the transaction open, so bringing back what was there before is up
        // to the code under test.
        QTest::newRow("recalculation") << QVariant(QDate(2027, 6, 30))
                                       << QStringLiteral("BEFORE INSERT ON TaskList WHEN NEW.Task = 'Book hall' "
                                                         "BEGIN SELECT RAISE(ABORT, 'The task list could not be written'); END");
        // The trigger fires after a row has been deleted, so the removal fails in the middle of
        // its work and not before it starts.
        QTest::newRow("removal") << QVariant(QString())
                                 << QStringLiteral("AFTER DELETE ON TaskList "
                                                   "BEGIN SELECT RAISE(ABORT, 'The task list could not be removed'); END");
    }
    void failureRollsBack()
    {
        QFETCH(QVariant, date);
        QFETCH(QString, trigger);
        GenerationDb f;
        f.defaultTask(f.list(QStringLiteral("Planning")), QStringLiteral("Book hall"), -2);
        const qint32 party = f.event(QStringLiteral("Summer Party"), QVariant(), f.type);
        f.c.execute(QStringLiteral("INSERT INTO TaskList (PartyID, Task, Done) VALUES (?, 'Own', -1)"), {party});
        // The trigger comes last in the setup, and the snapshot after it holds the state that must
        // be found again after the failure.
        f.c.execute(QStringLiteral("CREATE TRIGGER generationFails ") + trigger);
        const QStringList before = f.rows(party);
        f.prompts.answers << Prompts::Answer::Yes;
        // The text stays empty when nothing is thrown, so the check below also fails if the error
        // was swallowed.
        QString failure;
        try {
            generationGiveDate(f, date, party);
        } catch (const Module1::TaskListsFailure &error) {
            failure = error.description();
        }
        // Both trigger messages contain these words, so one check covers both rows and shows that
        // the database's own message reaches the caller.
        QVERIFY2(failure.contains(QLatin1String("could not be")), qPrintable(failure));
        QCOMPARE(f.rows(party), before);
        // The one prompt is the question. The failure comes as an exception and is not shown as a
        // second prompt here.
        QCOMPARE(f.prompts.texts().size(), 1);
        // A transaction left open would hold back later writes, so the depth must be back at zero
        // after the exception.
        QCOMPARE(f.c.transactionDepth(), 0);
    }

    // The question for a date reads only, and tells an event that is gone before it asks anything.
    void questionOfAGoneEvent()
    {
        GenerationDb f;
        // No event is inserted in this test, so 9999 names none. Only taskListsQuestion() is
        // called: the error has to come from it, before any prompt and before CreateTaskLists
        // could start.
        QVERIFY_THROWS_EXCEPTION(std::exception, Module1::taskListsQuestion(QDate(2027, 6, 30), 9999, f.c));
        QVERIFY(f.prompts.shown.isEmpty());
    }
};

QObject *createTaskGenerationTest()
{
    // The object has no parent, so the caller owns it and has to delete it.
    return new TaskGenerationTest;
}

#include "tst_taskgeneration.moc"
