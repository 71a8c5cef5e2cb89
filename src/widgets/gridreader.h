#pragma once

#include "widgets/screensapi.h"

KELVORA_SCREENS_API_BEGIN

// What a screen reader is told of the program's tables and flat lists, in one place: only the
// columns the screen shows (a hidden key column is no column to it), header cells only where the
// grid shows its header (a list has none), also over a grid without rows, and each tick cell as a
// check box that is checked or not, named by its column where it shows no words. The grid tells
// which cell is current only while it has the focus.
namespace GridReader {

// Puts the program's reading of grids in front of the toolkit's own; once is enough, again is harmless.
void install();

} // namespace GridReader

KELVORA_SCREENS_API_END
