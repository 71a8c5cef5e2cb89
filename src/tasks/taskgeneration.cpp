/*
 * Turns default check lists into dated task rows, with no database involved. For each list,
 * generate() splits the tasks by month offset, dating one group forward from today and the other
 * from the event date. The last overdue date is carried through all the lists as a floor, so the
 * order of the lists affects the due dates.
 */
#include "tasks/taskgeneration.h"

#include <algorithm>
#include <optional>

namespace TaskGeneration {

namespace {

bool overdueOrder(const DefaultTask &a, const DefaultTask &b)
{
    if (a.month != b.month)
        return a.month < b.month;
    if (a.week != b.week)
        return a.week < b.week;
    if (a.day != b.day)
        return a.day < b.day;
    return a.sortOrder < b.sortOrder;
}

// Larger offsets come first, month -1 before month -3, but sortOrder still ascends among equal
// offsets.
bool upcomingOrder(const DefaultTask &a, const DefaultTask &b)
{
    if (a.month != b.month)
        return a.month > b.month;
    if (a.week != b.week)
        return a.week > b.week;
    if (a.day != b.day)
        return a.day > b.day;
    return a.sortOrder < b.sortOrder;
}

Row taskRow(const DefaultTask &task, const QDate &due)
{
    return {Row::Kind::Task, task.item, due, task.sortOrder};
}

// Overdue tasks start today and move on one day whenever the week offset differs from the last one
// recorded; a change of month records the month but not the week.
void addOverdueTasks(QList<DefaultTask> tasks, const QDate &today, const QDate &eventDate, std::optional<QDate> &floor,
                     QList<Row> &rows)
{
    if (tasks.isEmpty())
        return;
    std::stable_sort(tasks.begin(), tasks.end(), overdueOrder);
    int step = 0;
    int lastMonth = tasks.first().month;
    int lastWeek = tasks.first().week;
    for (const DefaultTask &task : tasks) {
        // Month/week offsets -5/0, -5/1 and -4/0 fall due today, tomorrow and the day after.
        if (task.week != lastWeek) {
            if (task.month != lastMonth) {
                lastMonth = task.month;
            } else {
                lastWeek = task.week;
            }
            ++step;
        }
        QDate due = today.addDays(step);
        if (due > eventDate)
            due = today.addDays(1);
        rows.append(taskRow(task, due));
        floor = due;
    }
}

void addUpcomingTasks(QList<DefaultTask> tasks, const QDate &eventDate, const std::optional<QDate> &floor, QList<Row> &rows)
{
    std::stable_sort(tasks.begin(), tasks.end(), upcomingOrder);
    for (const DefaultTask &task : tasks) {
        // Months go first because addMonths clamps to the month's end: 31 March with month -1 and
        // week -1 gives the end of February, then seven days earlier.
        QDate due = eventDate.addMonths(task.month).addDays(7 * qint64(task.week)).addDays(task.day);
        // Without an overdue task so far there is no floor; a date equal to it stays.
        if (floor && due < *floor)
            due = floor->addDays(1);
        rows.append(taskRow(task, due));
    }
}

} // namespace

int monthCount(const QDate &today, const QDate &eventDate)
{
    // From 31 January to 1 February counts as 1.
    return 12 * eventDate.year() + eventDate.month() - (12 * today.year() + today.month());
}

QList<Row> generate(const QDate &today, const QDate &eventDate, const QList<CheckList> &lists)
{
    const int months = monthCount(today, eventDate);
    std::optional<QDate> floor; // kept from one list to the next
    QList<Row> rows;
    for (const CheckList &list : lists) {
        rows.append({Row::Kind::Header, QString(), QDate(), QVariant()});
        QList<DefaultTask> overdue;
        QList<DefaultTask> upcoming;
        // With 3 months left, month -4 is overdue and month -3 is still upcoming.
        for (const DefaultTask &task : list.tasks)
            (task.month < -months ? overdue : upcoming).append(task);
        addOverdueTasks(overdue, today, eventDate, floor, rows);
        addUpcomingTasks(upcoming, eventDate, floor, rows);
        if (list.addPartyDate)
            rows.append({Row::Kind::EventDate, list.subject, eventDate, QVariant()});
    }
    return rows;
}

} // namespace TaskGeneration
