/*
 * Loads and edits the stages of a party's time line and shows them in a grid. Rows of the Music
 * table become Stage values, and TimeLineModel serves cells from those. An edit goes the other
 * way: the typed value is converted or refused, compared with the present one, announced, written
 * to its one database column and only then kept in the Stage. The helpers at the top translate
 * between column numbers and Stage fields, so they must change together with the Column enum.
 */
#include "events/model/timeline.h"

#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/dbvalue.h"
#include "platform/money.h"

#include <QLocale>

#include <limits>
#include <optional>

namespace {

// Indexed by the Column enum, so the order must match it. The names are those of the Music table:
// Description, for one, is stored in "Event".
const char *const timeLineColumnNames[TimeLine::ColumnCount] = {"PartyID", "EventOrder", "EventTime", "Event",
                                                                "Song",    "SungBy",     "TimelineNotes"};
// In the same order as the names above; the PartyID column has no heading.
const char *const timeLineHeadings[TimeLine::ColumnCount] = {"", "Event Order", "Event Time", "Event Description",
                                                             "Accompanying Song", "Sung By", "Notes"};

QStringList timeLineHeadingList()
{
    QStringList headings;
    for (const char *heading : timeLineHeadings)
        headings << QString::fromLatin1(heading);
    return headings;
}

TimeLine::Stage timeLineStage(const Recordset &rows, int row)
{
    TimeLine::Stage stage;
    stage.musicId = rows.at(row, QStringLiteral("MusicID")).toLongLong();
    stage.partyId = rows.at(row, QStringLiteral("PartyID")).toInt();
    const QVariant order = rows.at(row, QStringLiteral("EventOrder"));
    // Null is kept apart from 0, and numbers are held as 64-bit, the same type that
    // timeLineStored() yields.
    stage.eventOrder = order.isNull() ? QVariant() : QVariant(order.toLongLong());
    stage.time = DbValue::toTime(rows.at(row, QStringLiteral("EventTime")));
    stage.event = DbValue::toText(rows.at(row, QStringLiteral("Event")));
    stage.song = DbValue::toText(rows.at(row, QStringLiteral("Song")));
    stage.sungBy = DbValue::toText(rows.at(row, QStringLiteral("SungBy")));
    stage.notes = DbValue::toText(rows.at(row, QStringLiteral("TimelineNotes")));
    return stage;
}

QVariant timeLineValue(const TimeLine::Stage &stage, int column)
{
    switch (column) {
    case TimeLine::PartyID: return stage.partyId;
    case TimeLine::EventOrder: return stage.eventOrder;
    // A stage without a time gives a null value, which leaves the cell empty and lets setData()
    // recognise clearing an empty cell as no change.
    case TimeLine::EventTime: return stage.time.isValid() ? QVariant(stage.time) : QVariant();
    case TimeLine::Description: return stage.event;
    case TimeLine::Song: return stage.song;
    case TimeLine::SungBy: return stage.sungBy;
    case TimeLine::TimelineNotes: return stage.notes;
    default: return QVariant();
    }
}

// The reverse of timeLineValue(), for a value that timeLineStored() has accepted. A null time
// becomes an invalid QTime; PartyID is not editable and falls to the default.
void timeLineKeep(TimeLine::Stage &stage, int column, const QVariant &value)
{
    switch (column) {
    case TimeLine::EventOrder: stage.eventOrder = value; break;
    case TimeLine::EventTime: stage.time = value.toTime(); break;
    case TimeLine::Description: stage.event = value.toString(); break;
    case TimeLine::Song: stage.song = value.toString(); break;
    case TimeLine::SungBy: stage.sungBy = value.toString(); break;
    case TimeLine::TimelineNotes: stage.notes = value.toString(); break;
    default: break;
    }
}

// The value an edit stores in a column; an invalid QVariant for a text that is no number.
std::optional<QVariant> timeLineStored(int column, const QVariant &value)
{
    // Two results must not be confused: an optional holding an invalid QVariant means "store
    // null", while nullopt means "refuse the edit". A blank order gives the first.
    if (column == TimeLine::EventOrder) {
        const QString text = value.toString().trimmed();
        if (value.isNull() || text.isEmpty())
            return QVariant();
        // The text is read by the rules of the default locale and limited to the range of a 32-bit
        // integer, though the result is carried as 64-bit.
        const std::optional<qint64> order
            = parseQuantity(text, QLocale(), std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
        return order ? std::optional<QVariant>(QVariant(*order)) : std::nullopt;
    }
    // An empty value clears the time; one that does not convert to a valid QTime is refused.
    if (column == TimeLine::EventTime) {
        if (value.isNull() || !value.isValid())
            return QVariant();
        const QTime time = value.toTime();
        return time.isValid() ? std::optional<QVariant>(QVariant(time)) : std::nullopt;
    }
    // Other columns take the text as typed, blanks at either end included.
    return QVariant(value.toString());
}

} // namespace

namespace TimeLine {

QList<Stage> load(Connection &c, qint32 partyId)
{
    const Recordset rows = c.query(QStringLiteral("SELECT MusicID, PartyID, EventOrder, EventTime, Event, Song, SungBy, "
                                                  "TimelineNotes FROM Music WHERE PartyID = ? ORDER BY EventOrder, MusicID"),
                                   {partyId});
    QList<Stage> stages;
    for (int row = 0; row < rows.recordCount(); ++row)
        stages << timeLineStage(rows, row);
    return stages;
}

Stage addStage(Connection &c, qint32 partyId, int eventOrder)
{
    c.execute(QStringLiteral("INSERT INTO Music (PartyID, EventOrder, Event, Song, SungBy, TimelineNotes) "
                             "VALUES (?, ?, '', '', '', '')"),
              {partyId, eventOrder});
    // Built from the arguments instead of being read back. lastInsertId() has to be asked before
    // anything else is inserted on this connection.
    Stage stage;
    stage.musicId = c.lastInsertId();
    stage.partyId = partyId;
    stage.eventOrder = qint64(eventOrder);
    return stage;
}

void deleteStage(Connection &c, qint64 musicId)
{
    c.execute(QStringLiteral("DELETE FROM Music WHERE MusicID = ?"), {musicId});
}

void setColumn(Connection &c, qint64 musicId, Column column, const QVariant &value)
{
    // Guards the array access below and keeps a stage from being moved to another party; such a
    // column is ignored without an error.
    if (column <= PartyID || column >= ColumnCount)
        return;
    // A column name cannot be bound as a parameter, so it is put into the text, taken from the
    // fixed table and never from input. The value and the id are bound.
    c.execute(QStringLiteral("UPDATE Music SET %1 = ? WHERE MusicID = ?").arg(QLatin1String(timeLineColumnNames[column])),
              {DbValue::toStorage(value), musicId});
}

int rowAfterRemoval(int count, int removed)
{
    // Of 5 stages, removing 4 gives 3 and removing 2 gives 2. A position outside the list gives
    // -1, as does removing the only stage.
    if (count < 2 || removed < 0 || removed >= count)
        return -1;
    return removed == count - 1 ? removed - 1 : removed;
}

} // namespace TimeLine

// The connection is kept as a pointer and must live longer than the model.
TimeLineModel::TimeLineModel(Connection &connection, QObject *parent)
    : StoredRowsModel(timeLineHeadingList(), parent)
{
    m_connection = &connection;
    centreHeadings();
}

void TimeLineModel::load(qint32 partyId)
{
    // addStage() takes the party from here, so load() has to come before it.
    m_partyId = partyId;
    reload(m_connection, [partyId](Connection &c) { return TimeLine::load(c, partyId); });
}

int TimeLineModel::addStage()
{
    // The order comes from the number of rows, not from the highest order in use, so it can equal
    // an existing one; load() then places the two by MusicID.
    return appendRow(TimeLine::addStage(*m_connection, m_partyId, int(m_rows.size()) + 1));
}

int TimeLineModel::removeStage(int row)
{
    // The stage is deleted by its MusicID, which stays right when the rows on screen are no longer
    // in the order of the table.
    return removeStoredRow(row, TimeLine::rowAfterRemoval,
                           [this](const TimeLine::Stage &stage) { TimeLine::deleteStage(*m_connection, stage.musicId); });
}

QVariant TimeLineModel::data(const QModelIndex &index, int role) const
{
    if (!holdsRow(index) || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return timeLineValue(m_rows.at(index.row()), index.column());
}

bool TimeLineModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !holdsRow(index) || index.column() == TimeLine::PartyID)
        return false;
    const std::optional<QVariant> stored = timeLineStored(index.column(), value);
    if (!stored)
        return false; // no number: the cell keeps its value
    TimeLine::Stage &stage = m_rows[index.row()];
    const QVariant before = timeLineValue(stage, index.column());
    // The null test keeps an empty order and an order of 0 apart, whatever the comparison of the
    // two values says. An unchanged cell counts as success but is neither announced nor written.
    if (before == *stored && before.isNull() == stored->isNull())
        return true;
    // `stage` refers into m_rows from here on, so a slot must not reload the model or change its
    // number of rows.
    emit cellEdited(index.column());
    // Writing before keeping means that a write that throws leaves the Stage as it was.
    return storeEdit(index, [this, &stage, &index, &stored] {
        TimeLine::setColumn(*m_connection, stage.musicId, TimeLine::Column(index.column()), *stored);
        timeLineKeep(stage, index.column(), *stored);
    });
}
