#pragma once

#include "platform/modelapi.h"

#include <QtGlobal>

KELVORA_MODEL_API_BEGIN

class Connection;

namespace SessionChanges {

// The rows inserted, updated or deleted through the connection's session since it opened (every
// handle that shares it); 0 when closed. The same count at two readings: nothing was written in
// between.
qint64 total(const Connection &c);

} // namespace SessionChanges

KELVORA_MODEL_API_END
