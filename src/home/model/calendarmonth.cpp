/*
 * Collects a month's entries with one UNION statement, spreads them over a grid of weeks and days,
 * and lays that grid out as a printed page. weekdayPosition and fWeekNum turn a date into its
 * column and row for both layOut and indexOf, so an entry lands in the cell laid out for its day.
 * layOut must run before addEntries, since it sets the month and creates the cells, and running it
 * again drops the earlier entries. printedMonth takes its texts from the model through cellText,
 * so it needs a filled model but no database.
 */
#include "home/model/calendarmonth.h"

#include "app/model/currentcontext.h"
#include "platform/connection.h"
#include "platform/dbvalue.h"
#include "platform/localetext.h"
#include "reportdoc/textmetrics.h"

#include <algorithm>

namespace CalendarMonth {

qint32 holidayCardTypeId(Connection &connection)
{
    // The current context answers without a query here; the database is asked only when there is
    // no context. Flags in these tables use -1 for true.
    if (CurrentContext *context = CurrentContext::instance())
        return context->HolidayCardEventTypeID();
    return connection.scalar(QStringLiteral("SELECT EventTypeID FROM EventTypes WHERE IsHolidayCard = -1")).toInt();
}

int weekdayPosition(const QDate &date, Qt::DayOfWeek firstDay)
{
    // Qt counts Monday as 1 and Sunday as 7. Adding 7 keeps the remainder from going negative:
    // with weeks starting on Sunday, a Monday gives (1 - 7 + 7) % 7 + 1 = 2 and a Sunday gives 1.
    return (date.dayOfWeek() - int(firstDay) + 7) % 7 + 1;
}

int fWeekNum(const QDate &date, Qt::DayOfWeek firstDay)
{
    // The column of the 1st tells how many cells precede the month. If the 1st is a Friday and
    // weeks start on Sunday, offset is 6: day 2 gives n = 7 and row 1, day 3 gives n = 8 and row
    // 2, and day 31 gives n = 36 and row 6.
    const int offset = weekdayPosition(QDate(date.year(), date.month(), 1), firstDay);
    const int n = offset + date.day() - 1;
    return (n - 1) / 7 + 1;
}

namespace {

// The parts of the other sources; each takes the month's first and last date. Birthdays and
// anniversaries come every year from the stored date, each on the day it falls in the month's year
// (29 February in a common year on 1 March), from the year of the date itself on.
const char *const calendarBirthdaysPart =
    "UNION SELECT trim(trim(GFName || ' ' || GLName) || ' ' || GSuffix) || ' Birthday (' "
    "|| LocaleDigits(DateDiff('yyyy', Birthday, NextDate)) || ')' AS Task, NextDate AS DueDate "
    "FROM (SELECT GFName, GLName, GSuffix, Birthday, NextOccurrence(Birthday, ?) AS NextDate FROM GuestNames "
    "WHERE Birthday IS NOT NULL) WHERE NextDate <= ? AND Birthday <= NextDate ";
// Only the first line of a label is used, because CR LF separates the entries in a cell's text. A
// label without CR LF is taken whole. The two parameters are the month's first day, for
// NextOccurrence, and its last day as the upper limit.
const char *const calendarAnniversariesPart =
    "UNION SELECT CASE WHEN instr(Label, char(13) || char(10)) = 0 THEN Label "
    "ELSE substr(Label, 1, instr(Label, char(13) || char(10)) - 1) END || ' Anniversary' "
    "|| '(' || LocaleDigits(DateDiff('yyyy', Anniversary, NextDate)) || ')' AS Task, NextDate "
    "FROM (SELECT Label, Anniversary, NextOccurrence(Anniversary, ?) AS NextDate FROM GroupIDs "
    "WHERE Anniversary IS NOT NULL) WHERE NextDate <= ? AND Anniversary <= NextDate ";
// This part and the events part take the same three parameters and differ only in = and <> on the
// type, so one parameter list serves either. A party with a null EventTypeID matches neither of
// them.
const char *const calendarHolidayCardsPart =
    "UNION SELECT PartyName || ' Holiday Card' AS Task, Parties.Date AS DueDate FROM Parties "
    "WHERE EventTypeID = ? AND Parties.Date >= ? AND Parties.Date <= ? ";
// An event shows on its day, also when it has a task list.
const char *const calendarEventsPart =
    "UNION SELECT PartyName AS Task, Parties.Date AS DueDate FROM Parties "
    "WHERE EventTypeID <> ? AND Parties.Date >= ? AND Parties.Date <= ? ";

} // namespace

Statement BuildCalendarSQL(Connection &connection, const QDate &first, const QDate &last, Show filter,
                           const QString &gridTimeFormat, qint32 holidayCardEventTypeId)
{
    Statement s;
    s.sql = QStringLiteral("SELECT TaskSubject || ':' || Task || CASE WHEN TimeDue IS NULL THEN '' "
                           "ELSE '(' || Format(TimeDue, ?) || ')' END AS CalendarEntry, DueDate FROM TaskList "
                           "WHERE DueDate >= ? AND DueDate <= ? ");
    // Parameters are bound by position. The time format comes first because its mark stands in the
    // select list, ahead of the two dates.
    s.params << gridTimeFormat << first << last;
    // The filter applies to tasks alone. It has to be added before the UNION parts, or the
    // condition would attach to the last of them instead of the TaskList query. Show::All adds
    // nothing.
    if (filter == Show::ToDo)
        s.sql += QStringLiteral("AND Done = 0 ");
    else if (filter == Show::Completed)
        s.sql += QStringLiteral("AND Done = -1 ");

    const Recordset types = connection.query(
        QStringLiteral("SELECT EventType, EventTypeID, SourceTable FROM EventTypes WHERE IncludeOnCalendar = -1"));
    // Several types may share the source "Parties" and so add the same events part more than once.
    // UNION drops the repeated rows, and with them any entries that agree in both text and date. A
    // type with another source adds nothing.
    for (const QVariantList &type : types.rows()) {
        // Compared exactly, letter case included.
        const QString source = DbValue::toText(type.at(2));
        if (source == QLatin1String("Birthdays")) {
            s.sql += QLatin1String(calendarBirthdaysPart);
            s.params << first << last;
        } else if (source == QLatin1String("Anniversaries")) {
            s.sql += QLatin1String(calendarAnniversariesPart);
            s.params << first << last;
        } else if (source == QLatin1String("Parties")) {
            // The type's own id chooses the part, while the parameter is always the holiday-card
            // id: the events part uses it to leave those occasions out.
            const bool holidayCards = type.at(1).toInt() == holidayCardEventTypeId;
            s.sql += QLatin1String(holidayCards ? calendarHolidayCardsPart : calendarEventsPart);
            s.params << holidayCardEventTypeId << first << last;
        }
    }
    return s;
}

QList<Entry> readEntries(Connection &connection, const QDate &month, Show filter, const QString &gridTimeFormat,
                         qint32 holidayCardEventTypeId)
{
    const QDate first(month.year(), month.month(), 1);
    // Going by way of the next month's first day gives the right length for each month: 1 February
    // 2024 becomes 1 March and then 29 February.
    const QDate last = first.addMonths(1).addDays(-1);
    const Statement s = BuildCalendarSQL(connection, first, last, filter, gridTimeFormat, holidayCardEventTypeId);
    const Recordset rows = connection.query(s.sql, s.params);
    QList<Entry> entries;
    for (const QVariantList &row : rows.rows()) {
        const QDate date = DbValue::toDate(row.at(1));
        if (date.isValid())
            entries.append({date, DbValue::toText(row.at(0))});
    }
    return entries;
}

QStringList fittedLines(const QStringList &lines, int fits)
{
    if (lines.size() <= fits)
        return lines;
    // With room for one line the first line is kept rather than the mark, so a day still shows its
    // number. The max matters because mid treats a negative length as everything to the end.
    if (fits <= 1)
        return lines.mid(0, std::max(fits, 0));
    // Ten lines with room for 4 become the first 3 and the mark.
    QStringList shown = lines.mid(0, fits - 1);
    shown << moreMark;
    return shown;
}

} // namespace CalendarMonth

// ---------------------------------------------------------------------------------------------

CalendarMonthModel::CalendarMonthModel(QObject *parent) : QAbstractTableModel(parent)
{
}

void CalendarMonthModel::layOut(const QDate &month, Qt::DayOfWeek firstDay, const QStringList &weekdayNames)
{
    beginResetModel();
    // Any day of the month may be passed in; the 1st is what month() then returns.
    m_month = QDate(month.year(), month.month(), 1);
    m_firstDay = firstDay;
    m_headings.clear();
    // The names start with Monday, so the first day's index is its Qt number less 1. For Sunday
    // that is 6, and the next column wraps to 0, Monday. A list that is too short gives empty
    // headings.
    for (int c = 0; c < 7; ++c)
        m_headings << weekdayNames.value((int(firstDay) - 1 + c) % 7);
    m_cells.clear();
    const int days = m_month.daysInMonth();
    for (int day = 1; day <= days; ++day) {
        const QDate date(m_month.year(), m_month.month(), day);
        const int row = CalendarMonth::fWeekNum(date, firstDay) - 1;
        // Days come in ascending order, so rows are added as the weeks are reached, each with
        // seven cells whose day is 0 until set. A 28-day February that begins on the first day of
        // the week has just 4 rows.
        while (m_cells.size() <= row)
            m_cells.append(QList<Cell>(7));
        m_cells[row][CalendarMonth::weekdayPosition(date, firstDay) - 1].day = day;
    }
    endResetModel();
}

void CalendarMonthModel::addEntries(const QList<CalendarMonth::Entry> &entries)
{
    for (const CalendarMonth::Entry &entry : entries) {
        // A date outside the month laid out gives an invalid index, and its entry is dropped.
        const QModelIndex at = indexOf(entry.date);
        if (at.isValid())
            m_cells[at.row()][at.column()].entries.append(entry.text);
    }
    // Whole cells are sorted after everything is appended, so entries from an earlier call are put
    // in order with the new ones. QString compares by character code here, so capitals come before
    // small letters.
    for (QList<Cell> &week : m_cells) {
        for (Cell &cell : week)
            std::stable_sort(cell.entries.begin(), cell.entries.end());
    }
    if (!m_cells.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, 6));
}

QString CalendarMonthModel::cellText(int row, int column) const
{
    if (row < 0 || row >= m_cells.size() || column < 0 || column > 6)
        return QString();
    const Cell &cell = m_cells[row][column];
    if (cell.day == 0)
        return QString();
    QString text = QLatin1Char(' ') + LocaleText::number(cell.day);
    // Each entry has a CR LF on both sides, which leaves a blank line between two entries: day 5
    // with A and B reads " 5", "A", an empty line, "B".
    for (const QString &entry : cell.entries)
        text += QStringLiteral("\r\n") + entry + QStringLiteral("\r\n");
    return text;
}

QModelIndex CalendarMonthModel::indexOf(const QDate &date) const
{
    // Needed because fWeekNum counts within the date's own month: without this test a day of
    // another month would be given a cell of this one.
    if (date.year() != m_month.year() || date.month() != m_month.month())
        return QModelIndex();
    return index(CalendarMonth::fWeekNum(date, m_firstDay) - 1, CalendarMonth::weekdayPosition(date, m_firstDay) - 1);
}

int CalendarMonthModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_cells.size());
}

int CalendarMonthModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 7;
}

QVariant CalendarMonthModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    switch (role) {
    // Views break lines at a plain LF. Only the returned copy is changed; the text from cellText
    // keeps its CR LF.
    case Qt::DisplayRole: return cellText(index.row(), index.column()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    case Qt::TextAlignmentRole: return int(Qt::AlignLeft | Qt::AlignTop);
    default: return QVariant();
    }
}

QVariant CalendarMonthModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return heading(section);
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags CalendarMonthModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// ---------------------------------------------------------------------------------------------

namespace CalendarMonth {

ReportDoc::Document printedMonth(const CalendarMonthModel &model, const QString &title, const QSizeF &pageSize)
{
    // In twips, 1440 to the inch, so the margin is half an inch. A page 15840 wide leaves 14400
    // for the grid, about 2057 for each day.
    constexpr double margin = 720;
    constexpr double padding = 45;
    ReportDoc::Document document;
    document.title = title;
    ReportDoc::Page page;
    page.size = pageSize;
    const double left = margin;
    const double width = pageSize.width() - 2 * margin;

    ReportDoc::TextItem heading;
    heading.font.size = 14;
    heading.font.bold = true;
    heading.text = title.trimmed();
    heading.lines = QStringList{heading.text};
    heading.rect = QRectF(left, margin, width, ReportDoc::textHeight(heading.font) + padding);
    heading.align = ReportDoc::HAlign::Center;
    page.items.append(heading);

    const double top = heading.rect.bottom() + 120;
    ReportDoc::FontSpec headingFont;
    headingFont.bold = true;
    headingFont.size = 9;
    const double headingHeight = ReportDoc::textHeight(headingFont) + 2 * padding;
    // A model that was never laid out has no weeks. Counting at least one avoids dividing by zero
    // below and prints an empty grid.
    const int weeks = std::max(1, model.weekRows());
    const double bottom = pageSize.height() - margin;
    // The weeks share the height left under the headings, so a month of 4 weeks gets taller rows
    // than one of 6.
    const double rowHeight = (bottom - top - headingHeight) / weeks;
    const double columnWidth = width / 7;

    ReportDoc::FontSpec cellFont;
    cellFont.size = 8;
    const double lineHeight = ReportDoc::lineSpacing(cellFont);
    for (int c = 0; c < 7; ++c) {
        ReportDoc::TextItem name;
        name.font = headingFont;
        name.text = model.heading(c);
        name.lines = QStringList{name.text};
        name.rect = QRectF(left + c * columnWidth, top, columnWidth, headingHeight);
        name.align = ReportDoc::HAlign::Center;
        name.valign = ReportDoc::VAlign::Middle;
        name.background = QColor(230, 230, 230);
        page.items.append(name);
    }
    for (int r = 0; r < weeks; ++r) {
        for (int c = 0; c < 7; ++c) {
            const QString text = model.cellText(r, c);
            // Days outside the month have no text and add no item; their boxes come from the grid
            // lines alone.
            if (text.isEmpty())
                continue;
            ReportDoc::TextItem cell;
            cell.font = cellFont;
            cell.text = text;
            cell.rect = QRectF(left + c * columnWidth + padding, top + headingHeight + r * rowHeight + padding,
                               columnWidth - 2 * padding, rowHeight - 2 * padding);
            // Part lines do not count, so room for 3.8 lines means 3. The minimum of 1 keeps the
            // day's number even in a very low row.
            const int fits = std::max(1, int(cell.rect.height() / lineHeight));
            // The item's text stays complete, while its lines hold only what fits in the cell,
            // ending in the mark if some were cut.
            cell.lines = fittedLines(ReportDoc::breakLines(text, cellFont, cell.rect.width()), fits);
            page.items.append(cell);
        }
    }
    // The grid's lines: the outline, a line under the headings and between the weeks and days.
    const double gridBottom = top + headingHeight + weeks * rowHeight;
    // Seven columns need eight vertical lines, so the loop includes 7.
    for (int c = 0; c <= 7; ++c) {
        ReportDoc::LineItem line;
        line.from = QPointF(left + c * columnWidth, top);
        line.to = QPointF(left + c * columnWidth, gridBottom);
        page.items.append(line);
    }
    for (int r = 0; r <= weeks + 1; ++r) {
        const double y = r == 0 ? top : top + headingHeight + (r - 1) * rowHeight;
        ReportDoc::LineItem line;
        line.from = QPointF(left, y);
        line.to = QPointF(left + width, y);
        page.items.append(line);
    }
    document.pages.append(page);
    return document;
}

} // namespace CalendarMonth
