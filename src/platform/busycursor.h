#pragma once

#include "platform/modelapi.h"

KELVORA_MODEL_API_BEGIN

// Shows the busy cursor while it lives, on every path out of the scope, errors included.
class BusyCursor
{
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

KELVORA_MODEL_API_END
