#pragma once

#include "platform/modelapi.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

KELVORA_MODEL_API_BEGIN

// The task rows an event receives from the default check lists of its type, worked out without a
// database: CreateTaskLists reads the lists, hands them here and writes the rows in the order given.
namespace TaskGeneration {

struct DefaultTask
{
    QString item;
    int month = 0;
    int week = 0;
    int day = 0;
    int sortOrder = 0;
};

struct CheckList
{
    QString subject;
    bool addPartyDate = false;
    QList<DefaultTask> tasks; // in any order; equal offsets keep this order among themselves
};

struct Row
{
    enum class Kind { Header, Task, EventDate };
    Kind kind = Kind::Task;
    QString task;       // null on a header row
    QDate due;          // null on a header row
    QVariant sortOrder; // the default task's; null on the other kinds
};

// The number of calendar-month boundaries from today to the event date (days of month play no part).
int monthCount(const QDate &today, const QDate &eventDate);

// The rows in the order they are to be added (lists in the order given, which is Subject order):
// per list its header row, the overdue tasks (their month already gone by) spread from today, the
// upcoming tasks at their offsets, raised past the last overdue date given so far, and, for a list
// with addPartyDate, one row due on the event date. eventDate is not before today.
QList<Row> generate(const QDate &today, const QDate &eventDate, const QList<CheckList> &lists);

} // namespace TaskGeneration

KELVORA_MODEL_API_END
