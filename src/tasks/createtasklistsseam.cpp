/*
 * Creates an event's task list through a replaceable function: one set with setCreateTaskLists
 * runs first and gets no ask callback, otherwise the check lists are used.
 */
#include "tasks/createtasklists.h"

namespace {

Module1::CreateTaskListsFunction &installedTaskListsFunction()
{
    static Module1::CreateTaskListsFunction function;
    return function;
}

} // namespace

namespace Module1 {

qint32 CreateTaskLists(const QVariant &EventDate, qint32 EventTypeID, qint32 PartyID, Connection &cnn, const Ask &ask)
{
    if (installedTaskListsFunction())
        return installedTaskListsFunction()(EventDate, EventTypeID, PartyID, cnn);
    return createTaskListsFromCheckLists(EventDate, EventTypeID, PartyID, cnn, ask);
}

void setCreateTaskLists(CreateTaskListsFunction function)
{
    // Setting an empty function brings the default path back.
    installedTaskListsFunction() = std::move(function);
}

} // namespace Module1
