#include "events/eventsgrid.h"

#include "app/model/appsettings.h"
#include "events/model/eventsgridmodel.h"
#include "widgets/gridcolumns.h"

#include <QHeaderView>
#include <QTreeView>

namespace Module1 {

void FillEventsGrid(QTreeView *grid, const Recordset &events, Connection &connection, qint32 SelectedPartyID,
                    const QString &dateFormat, const QString &gridTimeFormat)
{
    auto *model = qobject_cast<EventsGridModel *>(grid->model());
    if (!model)
        return;
    const bool grouping = AppSettings::groupEvents();
    const QHash<qint32, EventsGridModel::Honours> honours = EventsGridModel::readHonours(connection);

    grid->setUpdatesEnabled(false);
    model->showEvents(events, honours, grouping, dateFormat, gridTimeFormat);
    grid->collapseAll();
    GridColumns::sizeToContents(grid);

    QModelIndex current = model->indexOfParty(SelectedPartyID);
    if (current.isValid() && current.parent().isValid())
        grid->expand(current.parent());
    if (!current.isValid())
        current = model->firstRow();
    if (current.isValid()) {
        grid->setCurrentIndex(current);
        grid->scrollTo(current);
    }
    grid->setUpdatesEnabled(true);
}

} // namespace Module1
