#pragma once

// Supplies the main window with the screens of its Utilities bar: Backup and Restore and Options.
void registerUtilityScreens();
