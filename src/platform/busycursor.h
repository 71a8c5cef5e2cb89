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

// Takes every cursor set over the program's own down while it lives and puts them back after: a
// box or dialog shown in the middle of long work shows the ordinary pointer. A busy scope that ends
// meanwhile is not put back.
class CursorLift
{
public:
    CursorLift();
    ~CursorLift();
    CursorLift(const CursorLift &) = delete;
    CursorLift &operator=(const CursorLift &) = delete;

private:
    int m_below; // the cursors lifted by outer lifts, which stay down after this one
};

KELVORA_MODEL_API_END
