#pragma once

#include "widgets/screensapi.h"

#include <QString>

KELVORA_SCREENS_API_BEGIN

class Connection;
class QListWidget;

namespace Module1 {

// Fills a list with the entries of Module1::AdultNames (the GroupID as each entry's data,
// Qt::UserRole) on the caller's open connection. partyId is not used (its caller passes 0);
// category "*?~" means every category; isMyFamily lists the user's own family instead of family and
// friends. On an error the list keeps what it held and a message says what went wrong.
void GetAdultNames(QListWidget &list, Connection &connection, qint32 partyId, const QString &category,
                   bool isMyFamily = false);

} // namespace Module1

KELVORA_SCREENS_API_END
