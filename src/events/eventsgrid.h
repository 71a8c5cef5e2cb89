#pragma once

#include "events/honoureeheading.h"

#include <QList>
#include <QStandardItemModel>
#include <QString>

class Connection;
class QTreeView;
class Recordset;

// The model of an events grid: five columns (the name in column 0, then the keys "EventDate",
// "DaysUntil", "StartTime", "EndTime"), event rows carrying their PartyID, and, when the events are
// grouped, heading rows (bold, button-face colour, no PartyID) as parents of the events of the
// same honoured children. Events before the first heading stand at the top level.
class EventsGridModel : public QStandardItemModel
{
    Q_OBJECT
public:
    static constexpr int PartyIdRole = Qt::UserRole + 1;
    static constexpr int ColumnKeyRole = Qt::UserRole + 2;

    // firstColumnKey names column 0 ("EventName" on the events screen).
    explicit EventsGridModel(const QString &firstColumnKey, QObject *parent = nullptr);

    // The column of a key; -1 when none has it.
    int columnOfKey(const QString &key) const;
    // The PartyID of a row; 0 for a heading row or an invalid index.
    static qint32 partyIdOf(const QModelIndex &index);
    // The row of the event, or an invalid index.
    QModelIndex indexOfParty(qint32 partyId) const;
    // The first event row at or below the index in display order (a heading gives its first event);
    // an invalid index when none follows.
    QModelIndex firstEventFrom(const QModelIndex &index) const;
    // The first row in display order.
    QModelIndex firstRow() const { return index(0, 0); }
    // Removes the event's row, and its heading when no event is left under it.
    void removeEvent(qint32 partyId);
};

namespace Module1 {

// Lists the events of the record set (fields PartyID, PartyName, Date, DaysUntil, Time, EndTime, in
// display order) in the grid, whose model must be an EventsGridModel. With grouping on
// ("Options/GroupEvents"), a heading stands before each run of events of the same honoured
// children; the outline is collapsed but for the heading above the selected event. The selected
// event becomes the current row; with SelectedPartyID 0, or one that is not listed, the first row
// does. The honour rows of all events are read in one query. Dates show in dateFormat, times in
// gridTimeFormat.
void FillEventsGrid(QTreeView *grid, const Recordset &events, Connection &connection, qint32 SelectedPartyID,
                    const QString &dateFormat, const QString &gridTimeFormat);

} // namespace Module1
