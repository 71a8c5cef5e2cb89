#pragma once

#include "widgets/screensapi.h"

#include <QList>
#include <QStringList>

KELVORA_SCREENS_API_BEGIN

class QListWidget;

// A list of names whose rows each keep a record's key.
namespace KeyedList {

// Shows the texts in the list, row after row, each row keeping its key (Qt::UserRole); no row
// current. The rows go in at once and the keys without a change signal per row: a list of tens of
// thousands fills in a fraction of the time that inserting them one by one takes.
void fill(QListWidget *list, const QStringList &texts, const QList<qint32> &keys);

} // namespace KeyedList

KELVORA_SCREENS_API_END
