#pragma once

#include "platform/modelapi.h"
#include "platform/notice.h"

#include <QVariant>

#include <functional>

KELVORA_MODEL_API_BEGIN

class Connection;

namespace Module1 {

// Generates the task list of an event from the default check lists of its type when the events
// screen gives the event a date, or offers to remove it when the date is cleared. EventDate is the
// new date, or an empty text when the date was cleared. Every statement runs on cnn; the questions,
// and the messages (with OK) when the date has passed or the work failed, go to ask. The result is
// the user's answer to the question asked (6 yes, 7 no, 2 cancel, also 2 when the date has already
// passed), or 0 when nothing was asked.
qint32 CreateTaskLists(const QVariant &EventDate, qint32 EventTypeID, qint32 PartyID, Connection &cnn, const Ask &ask);

// The generation itself (createtasklists.cpp), which CreateTaskLists calls unless a test installed
// a function of its own.
qint32 createTaskListsFromCheckLists(const QVariant &EventDate, qint32 EventTypeID, qint32 PartyID, Connection &cnn,
                                     const Ask &ask);

// Tests script the answer and see the arguments; an empty function restores the generation.
using CreateTaskListsFunction =
    std::function<qint32(const QVariant &EventDate, qint32 EventTypeID, qint32 PartyID, Connection &cnn)>;
void setCreateTaskLists(CreateTaskListsFunction function);

} // namespace Module1

KELVORA_MODEL_API_END
