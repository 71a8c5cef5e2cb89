#pragma once

#include "platform/modelapi.h"
#include "platform/notice.h"

#include <QString>

KELVORA_MODEL_API_BEGIN

class DbError;

namespace EventErrors {

// "Error: " + the failure's description, as the events screens report a database failure that has
// no message of its own (the engine's code stays in the failure's detail, never in the message).
QString message(const DbError &error);
// The failure's description alone.
QString description(const DbError &error);
// message(error) as a critical box with OK shows it.
Notice notice(const DbError &error);

} // namespace EventErrors

KELVORA_MODEL_API_END
