#include "home/model/taskstore.h"

#include "platform/connection.h"
#include "platform/dbvalue.h"

namespace TaskStore {

QStringList assignees(Connection &connection)
{
    const Recordset rows = connection.query(QStringLiteral("SELECT DISTINCT AssignedTo FROM TaskList ORDER BY AssignedTo"));
    QStringList out;
    for (const QVariantList &row : rows.rows())
        out << DbValue::toText(row.at(0));
    return out;
}

QList<Subject> subjects(Connection &connection, const QDate &today)
{
    const Recordset rows = connection.query(QStringLiteral("SELECT DISTINCT PartyID, TaskSubject FROM TaskList "
                                                           "WHERE DueDate >= ? OR DueDate IS NULL "
                                                           "ORDER BY TaskSubject, PartyID"),
                                            {today});
    QList<Subject> out;
    for (const QVariantList &row : rows.rows())
        out.append({DbValue::toText(row.at(1)), row.at(0).toInt()});
    return out;
}

qint32 add(Connection &connection, const NewTask &task)
{
    connection.execute(QStringLiteral("INSERT INTO TaskList (PartyID, TaskSubject, Task, DueDate, TimeDue, AssignedTo) "
                                      "VALUES (?, ?, ?, ?, ?, ?)"),
                       {task.partyId, task.subject.trimmed(), task.task.trimmed(),
                        task.dueDate.isValid() ? QVariant(task.dueDate) : QVariant(),
                        task.timeDue.isValid() ? QVariant(task.timeDue) : QVariant(), task.assignedTo.trimmed()});
    return qint32(connection.lastInsertId());
}

} // namespace TaskStore
