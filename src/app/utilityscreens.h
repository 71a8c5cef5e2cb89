#pragma once

#include "widgets/screensapi.h"

KELVORA_SCREENS_API_BEGIN

// Supplies the main window with the screens of its Utilities bar: Backup and Restore and Options.
void registerUtilityScreens();

KELVORA_SCREENS_API_END
