#include "tasks/createtasklists.h"

#include "platform/busycursor.h"
#include "platform/clock.h"
#include "platform/connection.h"
#include "platform/dbvalue.h"
#include "platform/prompts.h"
#include "platform/transaction.h"
#include "tasks/taskgeneration.h"

#include <stdexcept>

namespace {

QString taskListsEventName(Connection &cnn, qint32 partyId)
{
    const Recordset found = cnn.query(QStringLiteral("SELECT PartyName FROM Parties WHERE PartyID = ?"), {partyId});
    if (found.isEmpty())
        throw std::runtime_error("The event no longer exists.");
    return DbValue::toText(found.at(0, 0));
}

int taskListsCount(Connection &cnn, qint32 partyId)
{
    return cnn.scalar(QStringLiteral("SELECT count(1) AS NumRecs FROM TaskList WHERE PartyID = ?"), {partyId}).toInt();
}

void deleteEventTasks(Connection &cnn, qint32 partyId)
{
    cnn.execute(QStringLiteral("DELETE FROM TaskList WHERE PartyID = ?"), {partyId});
}

// The type's lists in Subject order, each with its default tasks in the order of their offsets.
QList<TaskGeneration::CheckList> readCheckLists(Connection &cnn, qint32 eventTypeId)
{
    const Recordset lists = cnn.query(
        QStringLiteral("SELECT ListID, Subject, AddPartyDate FROM DefCheckLists WHERE EventTypeID = ? ORDER BY Subject, ListID"),
        {eventTypeId});
    QList<TaskGeneration::CheckList> out;
    for (const QVariantList &list : lists.rows()) {
        TaskGeneration::CheckList checkList;
        checkList.subject = DbValue::toText(list.at(1));
        checkList.addPartyDate = DbValue::toBool(list.at(2));
        const Recordset tasks = cnn.query(QStringLiteral("SELECT Item, Month, Week, Day, SortOrder FROM DefEventTypeTasks "
                                                         "WHERE ListID = ? "
                                                         "ORDER BY Month, Week, Day, SortOrder, DefEventTypeTaskID"),
                                          {list.at(0)});
        for (const QVariantList &task : tasks.rows())
            checkList.tasks.append({DbValue::toText(task.at(0)), task.at(1).toInt(), task.at(2).toInt(), task.at(3).toInt(),
                                    task.at(4).toInt()});
        out.append(checkList);
    }
    return out;
}

void writeGeneratedTasks(Connection &cnn, qint32 eventTypeId, qint32 partyId, const QString &eventName, const QDate &eventDate)
{
    const QList<TaskGeneration::Row> rows =
        TaskGeneration::generate(Clock::current().today(), eventDate, readCheckLists(cnn, eventTypeId));
    for (const TaskGeneration::Row &row : rows) {
        cnn.execute(QStringLiteral("INSERT INTO TaskList (EventTypeID, PartyID, TaskSubject, Task, DueDate, TimeDue, SortOrder, Done) "
                                   "VALUES (?, ?, ?, ?, ?, NULL, ?, 0)"),
                    {eventTypeId, partyId, eventName, row.kind == TaskGeneration::Row::Kind::Header ? QVariant() : QVariant(row.task),
                     row.due.isValid() ? QVariant(row.due) : QVariant(), row.sortOrder});
    }
}

QString programName()
{
    return Prompts::defaultTitle();
}

Module1::TaskListsQuestion taskListsRemovalQuestion()
{
    return {{QStringLiteral("You have cleared the event date!  ") + programName() +
                 QStringLiteral(" can remove your task list(s).  Do you want to remove the task lists?"),
             NoticeIcon::Warning, NoticeButtons::YesNoCancel}};
}

Module1::TaskListsQuestion taskListsPassedMessage()
{
    return {{programName() + QStringLiteral(" cannot create your checklists because the date you "
                                            "have indicated as your event date has already passed!"),
             NoticeIcon::None, NoticeButtons::Ok},
            true};
}

Module1::TaskListsQuestion taskListsRecalculationQuestion()
{
    return {{QStringLiteral("You have changed the date of your event.  ") + programName() +
                 QStringLiteral(" can re-calculate the task list due dates.  "
                                "Any changes you have made to the task list will be lost, and any "
                                "checked off items will no longer be checked.  Do you want ") +
                 programName() + QStringLiteral(" to re-calculate the task list due dates?"),
             NoticeIcon::Question, NoticeButtons::YesNoCancel}};
}

bool taskListsDateCleared(const QVariant &eventDate)
{
    return eventDate.toString().trimmed().isEmpty();
}

QDate taskListsEventDate(const QVariant &eventDate)
{
    const bool typed = eventDate.metaType().id() == QMetaType::QDate || eventDate.metaType().id() == QMetaType::QDateTime;
    const QDate date = typed ? eventDate.toDate() : DbValue::toDate(eventDate);
    if (!date.isValid())
        throw std::runtime_error("The event date is not a valid date.");
    return date;
}

void writeTaskLists(Connection &cnn, const QVariant &eventDate, qint32 eventTypeId, qint32 partyId,
                    Module1::TaskListsAnswer answer)
{
    using Answer = Module1::TaskListsAnswer;
    if (answer == Answer::Cancel || answer == Answer::No)
        return;
    if (taskListsDateCleared(eventDate)) {
        if (answer == Answer::Yes)
            deleteEventTasks(cnn, partyId);
        return;
    }
    const QString eventName = taskListsEventName(cnn, partyId);
    const QDate date = taskListsEventDate(eventDate);
    if (Clock::current().today() > date)
        return; // refused: no task list is made for a date gone by
    if (answer == Answer::Yes)
        deleteEventTasks(cnn, partyId);
    writeGeneratedTasks(cnn, eventTypeId, partyId, eventName, date);
}

} // namespace

namespace Module1 {

std::optional<TaskListsQuestion> taskListsQuestion(const QVariant &EventDate, qint32 PartyID, Connection &cnn)
{
    taskListsEventName(cnn, PartyID); // an event that is gone is told before anything is asked
    if (taskListsDateCleared(EventDate)) {
        if (taskListsCount(cnn, PartyID) > 0)
            return taskListsRemovalQuestion();
        return std::nullopt;
    }
    if (Clock::current().today() > taskListsEventDate(EventDate))
        return taskListsPassedMessage();
    if (taskListsCount(cnn, PartyID) > 0)
        return taskListsRecalculationQuestion();
    return std::nullopt;
}

TaskListsAnswer taskListsAnswer(const TaskListsQuestion &question, NoticeAnswer answer)
{
    if (question.refusal)
        return TaskListsAnswer::Cancel;
    switch (answer) {
    case NoticeAnswer::Yes: return TaskListsAnswer::Yes;
    case NoticeAnswer::No: return TaskListsAnswer::No;
    default: return TaskListsAnswer::Cancel;
    }
}

// Everything the call writes happens in one transaction, so a failure leaves the event's tasks as
// they were; the events screen then keeps the stored date.
void CreateTaskLists(const QVariant &EventDate, qint32 EventTypeID, qint32 PartyID, Connection &cnn, TaskListsAnswer answer)
{
    const BusyCursor busy;
    try {
        Transaction transaction(cnn);
        writeTaskLists(cnn, EventDate, EventTypeID, PartyID, answer);
        transaction.commit();
    } catch (const DbError &error) {
        throw TaskListsFailure(error);
    } catch (const std::exception &error) {
        throw TaskListsFailure(QString::fromUtf8(error.what()));
    }
}

} // namespace Module1
