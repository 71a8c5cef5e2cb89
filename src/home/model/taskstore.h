#pragma once

#include "platform/modelapi.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

KELVORA_MODEL_API_BEGIN

class Connection;

// Single tasks of the task list as the add task dialog reads and writes them.
namespace TaskStore {

// A subject in use: an event's (or no event's, PartyID 0) subject among the tasks due today or
// later or without a due date.
struct Subject
{
    QString text;
    qint32 partyId = 0;
};

// Every distinct assignee, the empty one included, in order.
QStringList assignees(Connection &connection);
// Every distinct pair of event and subject among the tasks due on or after today or undated, by subject.
QList<Subject> subjects(Connection &connection, const QDate &today);

struct NewTask
{
    qint32 partyId = 0;
    QString subject;
    QString task;
    QDate dueDate;  // null: no due date
    QTime timeDue;  // null: no time
    QString assignedTo;
};

// Adds the task in one statement, texts trimmed; returns its TaskID. Failures throw.
qint32 add(Connection &connection, const NewTask &task);

} // namespace TaskStore

KELVORA_MODEL_API_END
