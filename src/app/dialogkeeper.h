#pragma once

#include "widgets/screensapi.h"

#include <QMargins>

KELVORA_SCREENS_API_BEGIN

class QObject;
class QWidget;

namespace DialogKeeper {

// Keeps every dialog of the application within the available area of its screen for as long as
// owner lives (see dialogkeeper.cpp for the moments it acts in).
void keepDialogsOnScreen(QObject &owner);

// The frame the window manager has put around a window: null while it has framed none, while what
// the window system tells of it is not yet consistent, and where windows have no frame.
QMargins frameOf(const QWidget &window);

// The frame a window is taken to get before the window manager tells it: a title bar and thin borders.
QMargins assumedFrame(const QWidget &window);

} // namespace DialogKeeper

KELVORA_SCREENS_API_END
