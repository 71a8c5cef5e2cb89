#pragma once

#include "platform/modelapi.h"
#include "platform/storedrowsmodel.h"

#include <QList>
#include <QString>
#include <QTime>
#include <QVariant>


KELVORA_MODEL_API_BEGIN

class Connection;
class DbError;

// A party's time line: its Music rows, one per stage, read and written on the caller's connection
// (inside the time line editor's transaction).
namespace TimeLine {

// The grid's columns, in order.
enum Column { PartyID, EventOrder, EventTime, Description, Song, SungBy, TimelineNotes, ColumnCount };

struct Stage
{
    qint64 musicId = 0;
    qint32 partyId = 0;
    QVariant eventOrder; // a number, or null
    QTime time;          // null for none
    QString event;
    QString song;
    QString sungBy;
    QString notes;
};

// The party's stages by EventOrder (rows of equal order as they were added).
QList<Stage> load(Connection &c, qint32 partyId);
// Adds a stage with the party, this order, no time and empty texts.
Stage addStage(Connection &c, qint32 partyId, int eventOrder);
void deleteStage(Connection &c, qint64 musicId);
// Writes one column of a stage: a number or null for EventOrder, a QTime or null for EventTime,
// text for the others.
void setColumn(Connection &c, qint64 musicId, Column column, const QVariant &value);

// The stage (counted from 0) to make current after the stage `removed` of `count` stages is
// removed: none (-1) when it was the only one; the stage before it when it was the last; otherwise
// the stage that moves up into its place.
int rowAfterRemoval(int count, int removed);

} // namespace TimeLine

// The stages of one party for the time line grid, read eagerly. A finished cell edit is written to
// its Music row by MusicID at once.
class TimeLineModel : public StoredRowsModel<TimeLine::Stage>
{
    Q_OBJECT
public:
    TimeLineModel(Connection &connection, QObject *parent = nullptr);

    void load(qint32 partyId);
    const QList<TimeLine::Stage> &stages() const { return m_rows; }
    // Appends a stage whose order is the number of stages plus one; returns its row.
    int addStage();
    // Deletes the stage of the row; returns the row to make current afterwards, or -1.
    int removeStage(int row);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override { return rowFlags(index, index.column() != TimeLine::PartyID); }
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    // Every cell whose text an edit changes, before it is written.
    void cellEdited(int column);

private:
    qint32 m_partyId = 0;
};

KELVORA_MODEL_API_END
