#pragma once

#include "widgets/screensapi.h"

KELVORA_SCREENS_API_BEGIN

// Supplies the main window with every screen the program has.
void registerProgramScreens();

KELVORA_SCREENS_API_END
