#pragma once

#include "platform/modelapi.h"

#include <QString>

KELVORA_MODEL_API_BEGIN

class Connection;

// Attendance totals need working out again only when an invitation, an answer, a household's
// category or a household's members changed: a screen that shows them marks what it computed under a
// key of its own and asks before it computes again.
namespace AttendanceChanges {

// Whether nothing the totals count changed since `key` was marked.
bool unchangedSince(Connection &connection, const QString &key);
// Marks `key` as computed from the rows as they are now.
void markComputed(Connection &connection, const QString &key);

} // namespace AttendanceChanges

KELVORA_MODEL_API_END
