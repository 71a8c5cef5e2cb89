#pragma once

// Supplies the main window with every screen the program has.
void registerProgramScreens();
