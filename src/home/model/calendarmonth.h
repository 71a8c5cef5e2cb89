#pragma once

#include "platform/modelapi.h"
#include "reportdoc/pagemodel.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <utility>

KELVORA_MODEL_API_BEGIN

class Connection;

// The monthly calendar without a window: where a day stands in its month's grid, the statement of
// the month's entries, the month as a grid of day cells, and the month as a printed page.
namespace CalendarMonth {

// The holiday-card event type: the current context's, else the one the database marks. Throws DbError.
qint32 holidayCardTypeId(Connection &connection);

// The show filter: every task, the tasks to do, the tasks completed.
enum class Show { All = 0, ToDo = 1, Completed = 2 };

// A date's place in its week, 1 to 7, counted from the first day of the week.
int weekdayPosition(const QDate &date, Qt::DayOfWeek firstDay);
// The week row (1 to 6) of a date in the grid of its own month.
int fWeekNum(const QDate &date, Qt::DayOfWeek firstDay);

struct Statement
{
    QString sql;
    QVariantList params;
};
// The month's entries (columns CalendarEntry and DueDate): the tasks due in the month by the show
// filter, and for each included event type (EventTypes.IncludeOnCalendar) whose SourceTable is
// exactly "Birthdays", "Anniversaries" or "Parties" its birthdays and anniversaries of every year,
// holiday-card occasions or other events, joined with UNION. Reads the included types.
Statement BuildCalendarSQL(Connection &connection, const QDate &first, const QDate &last, Show filter,
                           const QString &gridTimeFormat, qint32 holidayCardEventTypeId);

// One entry of a day.
struct Entry
{
    QDate date;
    QString text;
};
// Runs the month's statement; entries with no date are left out, a Null text is an empty entry.
QList<Entry> readEntries(Connection &connection, const QDate &month, Show filter, const QString &gridTimeFormat,
                         qint32 holidayCardEventTypeId);

} // namespace CalendarMonth

// A month as a grid: seven columns from the first day of the week, headed by the weekday names, and
// one row per week the month touches. A day cell's text is a blank and the day's number, then CR LF,
// the entry and CR LF for each of its entries, which stand in the order of their texts. Cells
// outside the month are empty.
class CalendarMonthModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit CalendarMonthModel(QObject *parent = nullptr);

    // weekdayNames: full names, Monday first.
    void layOut(const QDate &month, Qt::DayOfWeek firstDay, const QStringList &weekdayNames);
    void addEntries(const QList<CalendarMonth::Entry> &entries);

    const QDate &month() const { return m_month; }
    int weekRows() const { return int(m_cells.size()); }
    // The cell's text as stored (entries between CR LF); row and column of the week grid.
    QString cellText(int row, int column) const;
    QString heading(int column) const { return m_headings.value(column); }
    // The cell of a day of the month.
    QModelIndex indexOf(const QDate &date) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    struct Cell
    {
        int day = 0; // 0: outside the month
        QStringList entries;
    };
    QDate m_month;
    Qt::DayOfWeek m_firstDay = Qt::Sunday;
    QStringList m_headings;
    QList<QList<Cell>> m_cells; // week rows of seven cells
};

namespace CalendarMonth {

// The month on one landscape page of the given size (twips) with margins of 720 twips: the title at
// its top, then the grid's lines, headings and cell texts. The document carries the title.
ReportDoc::Document printedMonth(const CalendarMonthModel &model, const QString &title, const QSizeF &pageSize);

// A day's lines in a cell that holds fits lines: all of them when they fit, else the first that fit
// with the last place taken by moreMark, so that the day shows that it holds more.
QStringList fittedLines(const QStringList &lines, int fits);
inline const QString moreMark = QStringLiteral("(more...)");

} // namespace CalendarMonth

KELVORA_MODEL_API_END
