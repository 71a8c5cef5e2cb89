#pragma once

#include "platform/modelapi.h"

#include <QtGlobal>

#include <optional>

KELVORA_MODEL_API_BEGIN

class Connection;

namespace Schema {

// Gives every stationery document without a name (of the event given, or of every event) the name
// of its kind, "Place Card"; a second such document of one kind in one event gets the first free
// "Place Card (2)", "Place Card (3)", ... Files written before documents were named get their names
// at start-up.
void nameUnnamedStationery(Connection &c, std::optional<qint32> partyId = std::nullopt);

} // namespace Schema

KELVORA_MODEL_API_END
