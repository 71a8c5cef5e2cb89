/*
 * Asks SQLite for a connection's running count of changed rows, which includes those changed by
 * triggers.
 */
#include "platform/sessionchanges.h"

#include "platform/connection.h"

#include <sqlite3.h>

namespace SessionChanges {

qint64 total(const Connection &c)
{
    sqlite3 *handle = c.nativeHandle();
    return handle ? sqlite3_total_changes64(handle) : 0;
}

} // namespace SessionChanges
