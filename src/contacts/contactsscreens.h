#pragma once

#include "widgets/screensapi.h"

KELVORA_SCREENS_API_BEGIN

// Supplies the main window with the screens of family and friends.
void registerContactsScreens();

KELVORA_SCREENS_API_END
