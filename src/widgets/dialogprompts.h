#pragma once

#include "widgets/screensapi.h"

KELVORA_SCREENS_API_BEGIN

class QWidget;

// The program's prompts: Qt message boxes and file, font, colour and input dialogs. They answer
// Prompts::current() from the time the program loads unless a test installed other prompts.
namespace DialogPrompts {

// The window dialogs are centred on (the main window once it exists).
void setParentWindow(QWidget *window);
// The window the dialogs open above: the modal window in front, else the parent window.
QWidget *dialogParent();

} // namespace DialogPrompts

KELVORA_SCREENS_API_END
