#pragma once

#include "widgets/screensapi.h"

#include <QString>

KELVORA_SCREENS_API_BEGIN

class Connection;
class QTreeView;
class Recordset;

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

KELVORA_SCREENS_API_END
