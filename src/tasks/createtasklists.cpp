#include "tasks/createtasklists.h"

#include "platform/busycursor.h"
#include "platform/clock.h"
#include "platform/connection.h"
#include "platform/dbvalue.h"
#include "platform/transaction.h"
#include "tasks/taskgeneration.h"

#include <stdexcept>

namespace {

// Prompts answers as the numbers the events screen reads.
constexpr qint32 taskListsYes = 6;
constexpr qint32 taskListsNo = 7;
constexpr qint32 taskListsCancel = 2;

qint32 taskListsAnswerCode(Prompts::Answer answer)
{
    switch (answer) {
    case Prompts::Answer::Yes: return taskListsYes;
    case Prompts::Answer::No: return taskListsNo;
    default: return taskListsCancel;
    }
}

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

qint32 removeTaskLists(Connection &cnn, qint32 partyId, const Ask &ask)
{
    if (taskListsCount(cnn, partyId) <= 0)
        return 0;
    const qint32 answer = taskListsAnswerCode(ask(
        {QStringLiteral("You have cleared the event date!  ") + programName() +
             QStringLiteral(" can remove your task list(s).  Do you want to remove the task lists?"),
         Prompts::Icon::Warning, QString()},
        Prompts::Buttons::YesNoCancel));
    if (answer == taskListsYes) {
        Transaction transaction(cnn);
        deleteEventTasks(cnn, partyId);
        transaction.commit();
    }
    return answer;
}

qint32 dateTaskLists(Connection &cnn, const QDate &eventDate, qint32 eventTypeId, qint32 partyId, const QString &eventName,
                     const Ask &ask)
{
    if (Clock::current().today() > eventDate) {
        ask({programName() + QStringLiteral(" cannot create your checklists because the date you "
                                            "have indicated as your event date has already passed!"),
             Prompts::Icon::None, QString()},
            Prompts::Buttons::Ok);
        return taskListsCancel;
    }
    qint32 result = 0;
    if (taskListsCount(cnn, partyId) > 0) {
        result = taskListsAnswerCode(ask(
            {QStringLiteral("You have changed the date of your event.  ") + programName() +
                 QStringLiteral(" can re-calculate the task list due dates.  "
                                "Any changes you have made to the task list will be lost, and any "
                                "checked off items will no longer be checked.  Do you want ") +
                 programName() + QStringLiteral(" to re-calculate the task list due dates?"),
             Prompts::Icon::Question, QString()},
            Prompts::Buttons::YesNoCancel));
        if (result != taskListsYes)
            return result;
    }
    Transaction transaction(cnn);
    if (result == taskListsYes)
        deleteEventTasks(cnn, partyId);
    writeGeneratedTasks(cnn, eventTypeId, partyId, eventName, eventDate);
    transaction.commit();
    return result;
}

QDate taskListsEventDate(const QVariant &eventDate)
{
    if (eventDate.metaType().id() == QMetaType::QDate || eventDate.metaType().id() == QMetaType::QDateTime)
        return eventDate.toDate();
    return DbValue::toDate(eventDate);
}

} // namespace

// Everything the call writes happens in one transaction, so a failure leaves the event's tasks as
// they were; the result is then 2 and the events screen keeps the stored date.
qint32 Module1::createTaskListsFromCheckLists(const QVariant &EventDate, qint32 EventTypeID, qint32 PartyID, Connection &cnn,
                                              const Ask &ask)
{
    BusyCursor busy;
    try {
        const QString eventName = taskListsEventName(cnn, PartyID);
        if (EventDate.toString().trimmed().isEmpty())
            return removeTaskLists(cnn, PartyID, ask);
        const QDate eventDate = taskListsEventDate(EventDate);
        if (!eventDate.isValid())
            throw std::runtime_error("The event date is not a valid date.");
        return dateTaskLists(cnn, eventDate, EventTypeID, PartyID, eventName, ask);
    } catch (const std::exception &error) {
        ask({QString::fromStdString(error.what()), Prompts::Icon::None, QString()}, Prompts::Buttons::Ok);
        return taskListsCancel;
    }
}
