#pragma once

#include "events/model/honoureeheading.h"
#include "platform/modelapi.h"

#include <QHash>
#include <QList>
#include <QStandardItemModel>
#include <QString>

KELVORA_MODEL_API_BEGIN

class Connection;
class Recordset;

// The model of an events grid: five columns (the name in column 0, then the keys "EventDate",
// "DaysUntil", "StartTime", "EndTime"), event rows carrying their PartyID, and, when the events are
// grouped, heading rows (bold, button-face colour, no PartyID) as parents of the events of the
// same honoured children. Events before the first heading stand at the top level. A tree of
// rows that are never edited, so it stands on Qt's item model rather than the stored-rows base.
class EventsGridModel : public QStandardItemModel
{
    Q_OBJECT
public:
    static constexpr int PartyIdRole = Qt::UserRole + 1;
    static constexpr int ColumnKeyRole = Qt::UserRole + 2;

    // firstColumnKey names column 0 ("EventName" on the events screen).
    explicit EventsGridModel(const QString &firstColumnKey, QObject *parent = nullptr);

    // The honoured children of one event: their GuestIDs, each followed by "|" (what groups the
    // events), and their names for the heading.
    struct Honours
    {
        QString key;
        QList<Module1::HonoureeName> names;
    };
    // Every event's honoured children in the order their rows were written, in one query.
    static QHash<qint32, Honours> readHonours(Connection &connection);
    // Shows the events of the record set (fields PartyID, PartyName, Date, DaysUntil, Time,
    // EndTime, in display order) in place of the rows shown; with grouping, a heading stands
    // before each run of events of the same honoured children. Dates show in dateFormat, times in
    // timeFormat.
    void showEvents(const Recordset &events, const QHash<qint32, Honours> &honours, bool grouping,
                    const QString &dateFormat, const QString &timeFormat);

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

KELVORA_MODEL_API_END
