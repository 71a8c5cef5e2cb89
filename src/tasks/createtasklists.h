#pragma once

#include "platform/dberror.h"
#include "platform/modelapi.h"
#include "platform/question.h"

#include <QVariant>

#include <optional>

KELVORA_MODEL_API_BEGIN

class Connection;

namespace Module1 {

// The task list of an event follows its date: the events screen asks the question
// taskListsQuestion offers for the new date before any work, then gives the date (CreateTaskLists
// inside EventEditing::giveDate) with the answer. EventDate is the new date, or an empty text when
// the date was cleared.

// What the user decided about the event's task list, as the work takes it.
enum class TaskListsAnswer {
    NotAsked, // the event has no tasks: a date generates them, a cleared date leaves nothing to do
    Yes,      // remove the tasks (date cleared), or delete and generate them again (date changed)
    No,       // keep the tasks as they are
    Cancel,   // refuse the new date; also the answer to the message that the date has passed
};

// What giving the date asks first.
struct TaskListsQuestion
{
    Question question;
    // The date has already passed: the box only tells so (OK), and the date is refused.
    bool refusal = false;
};

// The question for the new date: whether to remove the task lists (date cleared) or recalculate
// their due dates (date changed) when the event has tasks, the message when the date has already
// passed, none otherwise. Reads only; throws when the event no longer exists or the date is no date.
std::optional<TaskListsQuestion> taskListsQuestion(const QVariant &EventDate, qint32 PartyID, Connection &cnn);
// The work's answer from the button the user chose.
TaskListsAnswer taskListsAnswer(const TaskListsQuestion &question, NoticeAnswer answer);

// A failure of the task list's work, which the events screen reports in the task list's own words
// (its description, OK only) while the date stays refused.
class TaskListsFailure final : public DbError
{
public:
    explicit TaskListsFailure(const DbError &cause) : DbError(cause) {}
    explicit TaskListsFailure(const QString &description) : DbError(Kind::General, description) {}
};

// Generates the event's task list from the default check lists of its type, deletes its tasks
// first (Yes) or removes them (date cleared, Yes), as answered; Cancel, No and a cleared date not
// asked about write nothing. Every statement runs on cnn, in one transaction; a failure throws
// TaskListsFailure and leaves the event's tasks as they were.
void CreateTaskLists(const QVariant &EventDate, qint32 EventTypeID, qint32 PartyID, Connection &cnn, TaskListsAnswer answer);

} // namespace Module1

KELVORA_MODEL_API_END
