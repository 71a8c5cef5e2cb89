/*
 * Keeps a party's time line as a table model over the Music table, with the whole list of stages
 * held in memory. The TimeLine functions do the SQL, and the model wraps them with the begin and
 * end calls that tell attached views about new, removed or reloaded rows. Failures of adding and
 * removing reach the caller as exceptions, while a failed cell edit is handed to onFailure. The
 * party given to load() is the one that later additions use.
 */
#include "events/timeline.h"

#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/dbvalue.h"

#include <optional>

namespace {

// setColumn() looks up the database column here by its enum value, so a column added to the enum
// needs its name at the same position.
const char *const timeLineColumnNames[TimeLine::ColumnCount] = {"PartyID", "EventOrder", "EventTime", "Event",
                                                                "Song",    "SungBy",     "TimelineNotes"};
// headerData() reads this by section number; the empty first text belongs to PartyID.
const char *const timeLineHeadings[TimeLine::ColumnCount] = {"", "Event Order", "Event Time", "Event Description",
                                                             "Accompanying Song", "Sung By", "Notes"};

TimeLine::Stage timeLineStage(const Recordset &rows, int row)
{
    TimeLine::Stage stage;
    stage.musicId = rows.at(row, QStringLiteral("MusicID")).toLongLong();
    stage.partyId = rows.at(row, QStringLiteral("PartyID")).toInt();
    const QVariant order = rows.at(row, QStringLiteral("EventOrder"));
    // An order that was never set stays null instead of turning into 0, which would be shown as a
    // number.
    stage.eventOrder = order.isNull() ? QVariant() : QVariant(order.toLongLong());
    stage.time = DbValue::toTime(rows.at(row, QStringLiteral("EventTime")));
    stage.event = DbValue::toText(rows.at(row, QStringLiteral("Event")));
    stage.song = DbValue::toText(rows.at(row, QStringLiteral("Song")));
    stage.sungBy = DbValue::toText(rows.at(row, QStringLiteral("SungBy")));
    stage.notes = DbValue::toText(rows.at(row, QStringLiteral("TimelineNotes")));
    return stage;
}

// Serves both display and the comparison in setData(), so it must return a value of the same kind
// as timeLineStored() makes for that column.
QVariant timeLineValue(const TimeLine::Stage &stage, int column)
{
    switch (column) {
    case TimeLine::PartyID: return stage.partyId;
    case TimeLine::EventOrder: return stage.eventOrder;
    case TimeLine::EventTime: return stage.time.isValid() ? QVariant(stage.time) : QVariant();
    case TimeLine::Description: return stage.event;
    case TimeLine::Song: return stage.song;
    case TimeLine::SungBy: return stage.sungBy;
    case TimeLine::TimelineNotes: return stage.notes;
    default: return QVariant();
    }
}

// Updates the copy in memory only; setData() calls it once the database has accepted the value.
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
    // The outcome is threefold: a value to store, a null to store (an invalid QVariant inside the
    // optional), or nullopt, on which setData() leaves the cell alone. An order of blanks only is
    // stored as null.
    if (column == TimeLine::EventOrder) {
        const QString text = value.toString().trimmed();
        if (value.isNull() || text.isEmpty())
            return QVariant();
        // toInt() refuses text that is not wholly a number and numbers beyond 32 bits: " 7 " was
        // trimmed and gives 7, while "7a" and "3000000000" give nullopt.
        bool ok = false;
        const qint32 order = text.toInt(&ok);
        return ok ? std::optional<QVariant>(QVariant(qint64(order))) : std::nullopt;
    }
    if (column == TimeLine::EventTime) {
        // Clearing the cell is allowed and stores null; a value that is present but no valid time
        // is refused.
        if (value.isNull() || !value.isValid())
            return QVariant();
        const QTime time = value.toTime();
        return time.isValid() ? std::optional<QVariant>(QVariant(time)) : std::nullopt;
    }
    return QVariant(value.toString());
}

} // namespace

namespace TimeLine {

QList<Stage> load(Connection &c, qint32 partyId)
{
    // MusicID as second key gives stages of equal order a fixed sequence from one load to the
    // next.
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
    // The returned Stage mirrors the inserted row without a second query: its time stays invalid
    // and its texts empty, as the defaults of the struct.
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
    // PartyID is the first enum value, so this refuses it and anything below it, and the upper
    // test keeps the index inside the name table.
    if (column <= PartyID || column >= ColumnCount)
        return;
    // Only the column name goes into the SQL text; the value is converted to its storage form and
    // bound.
    c.execute(QStringLiteral("UPDATE Music SET %1 = ? WHERE MusicID = ?").arg(QLatin1String(timeLineColumnNames[column])),
              {DbValue::toStorage(value), musicId});
}

int rowAfterRemoval(int count, int removed)
{
    // With 3 stages, removing 2 gives 1, removing 0 gives 0, and a position of 3 gives -1.
    if (count < 2 || removed < 0 || removed >= count)
        return -1;
    return removed == count - 1 ? removed - 1 : removed;
}

} // namespace TimeLine

// The connection is used by every later load and edit, so it must outlive the model.
TimeLineModel::TimeLineModel(Connection &connection, QObject *parent) : QAbstractTableModel(parent), m_connection(connection)
{
}

void TimeLineModel::load(qint32 partyId)
{
    beginResetModel();
    m_partyId = partyId;
    m_stages = TimeLine::load(m_connection, partyId);
    endResetModel();
}

int TimeLineModel::addStage()
{
    // The row number is the size before adding: with 3 stages the new one gets row 3 and order 4.
    const int row = int(m_stages.size());
    // Inserted in the database before beginInsertRows(), so that an exception cannot leave views
    // waiting for endInsertRows().
    const TimeLine::Stage stage = TimeLine::addStage(m_connection, m_partyId, row + 1);
    beginInsertRows(QModelIndex(), row, row);
    m_stages << stage;
    endInsertRows();
    return row;
}

int TimeLineModel::removeStage(int row)
{
    if (row < 0 || row >= m_stages.size())
        return -1;
    // Worked out while the list still has its old size, which rowAfterRemoval() expects.
    const int next = TimeLine::rowAfterRemoval(int(m_stages.size()), row);
    // Deleted in the database first: if this throws, the list and the views still show the stage.
    TimeLine::deleteStage(m_connection, m_stages.at(row).musicId);
    beginRemoveRows(QModelIndex(), row, row);
    m_stages.removeAt(row);
    endRemoveRows();
    return next;
}

int TimeLineModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a table have no children; the same holds for
    // columnCount().
    return parent.isValid() ? 0 : int(m_stages.size());
}

int TimeLineModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : TimeLine::ColumnCount;
}

QVariant TimeLineModel::data(const QModelIndex &index, int role) const
{
    // Covers an index kept from before rows were removed, which would otherwise read past the end
    // of the list.
    if (!index.isValid() || index.row() >= m_stages.size())
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return timeLineValue(m_stages.at(index.row()), index.column());
    return QVariant();
}

QVariant TimeLineModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The range test has to come before the heading is looked up by section. Row headers get no
    // text from here.
    if (orientation != Qt::Horizontal || section < 0 || section >= TimeLine::ColumnCount)
        return QVariant();
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(timeLineHeadings[section]);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return QVariant();
}

Qt::ItemFlags TimeLineModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // PartyID can be selected but not edited, matching the refusal in setData().
    return index.column() == TimeLine::PartyID ? base : base | Qt::ItemIsEditable;
}

bool TimeLineModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= m_stages.size() || index.column() == TimeLine::PartyID)
        return false;
    const std::optional<QVariant> stored = timeLineStored(index.column(), value);
    if (!stored)
        return false; // no number: the cell keeps its value
    TimeLine::Stage &stage = m_stages[index.row()];
    const QVariant before = timeLineValue(stage, index.column());
    // Without the null test, clearing an order of 0 might pass for no change. Leaving an editor
    // with the same value returns true and reports nothing.
    if (before == *stored && before.isNull() == stored->isNull())
        return true;
    // Called before the write, so an edit is reported even if storing it then fails. The callback
    // must not reload or resize the list, because `stage` refers into it.
    if (onCellChanged)
        onCellChanged(index.column());
    // setData() is normally called by a view's delegate, and an exception must not travel through
    // Qt's event handling; the error goes to onFailure and the edit is refused.
    try {
        TimeLine::setColumn(m_connection, stage.musicId, TimeLine::Column(index.column()), *stored);
    } catch (const DbError &error) {
        if (onFailure)
            onFailure(error);
        return false;
    }
    // Reached only after a successful write, so the list never shows a value the database refused.
    // The row keeps its place even when its EventOrder changed; the next load() sorts it.
    timeLineKeep(stage, index.column(), *stored);
    emit dataChanged(index, index);
    return true;
}
