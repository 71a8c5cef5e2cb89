#pragma once

#include "platform/modelapi.h"

KELVORA_MODEL_API_BEGIN

namespace GridRows {

// The data row (counted from 0) to make current after the data row `removed` of `count` data rows
// is removed, as the menu, hotel room and table grids choose it, before the removal: none (-1) when
// it is the only row; the row that moves up into first place when the first row goes; the new last
// row when the last row goes; otherwise the row above the removed one.
int rowAfterRemoval(int count, int removed);

} // namespace GridRows

KELVORA_MODEL_API_END
