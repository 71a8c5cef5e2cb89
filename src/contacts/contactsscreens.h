#pragma once

// Supplies the main window with the screens of family and friends.
void registerContactsScreens();
