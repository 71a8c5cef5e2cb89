#pragma once

// Supplies the main window with every screen the program has, in place of the empty stand-ins.
void registerProgramScreens();
