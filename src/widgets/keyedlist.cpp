#include "widgets/keyedlist.h"

#include <QListWidget>
#include <QSignalBlocker>

#include <algorithm>

namespace KeyedList {

void fill(QListWidget *list, const QStringList &texts, const QList<qint32> &keys)
{
    list->setUpdatesEnabled(false);
    list->clear();
    list->addItems(texts);
    {
        // The keys change nothing the list shows.
        const QSignalBlocker quiet(list->model());
        for (int row = 0; row < int(std::min(texts.size(), keys.size())); ++row)
            list->item(row)->setData(Qt::UserRole, keys.at(row));
    }
    list->setUpdatesEnabled(true);
}

} // namespace KeyedList
