#include "home/createtasklists.h"

// The task list generation comes with the tasks screen; until then giving an event a date asks
// nothing and writes nothing.
qint32 Module1::createTaskListsFromCheckLists(const QVariant &, qint32, qint32, Connection &)
{
    return 0;
}
