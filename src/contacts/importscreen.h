#pragma once

#include "widgets/screensapi.h"

KELVORA_SCREENS_API_BEGIN

// Makes the main window open the import screen (frmImport) for its "Import Data" tool.
void registerImportScreen();

KELVORA_SCREENS_API_END
