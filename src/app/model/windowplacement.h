#pragma once

#include "platform/modelapi.h"
#include "platform/settings.h"

#include <QMargins>
#include <QRect>

#include <optional>

KELVORA_MODEL_API_BEGIN

// Where the main window opens: as the user last left it (place, size, maximised) when that still
// fits the screen's available area, otherwise at the size it asks for, made small enough to fit
// that area with its frame, and centred in it.
namespace WindowPlacement {

struct Place
{
    QRect rect; // the window's inside, without its frame
    bool maximised = false;
    bool operator==(const Place &) const = default;
};

Place startingPlace(const QRect &available, const QMargins &frame, const QSize &wanted, const std::optional<Place> &last);

// The window's inside moved, and made smaller where it must, so that with its frame it lies within
// the available area: a window manager may put the frame where the inside was asked for, pushing
// the window down by its title bar. At a scale other than 1 (the window's device pixel ratio) the
// place, size and frame told in logical pixels are rounded from the screen's: the window is kept
// far enough inside that it lies within the area in the screen's pixels too.
QRect keptWithin(const QRect &available, const QMargins &frame, const QRect &inside, qreal scale = 1);

// The place kept in the settings store at the last closing; none when nothing usable is kept.
std::optional<Place> lastPlace();
Settings::Saved remember(const Place &place);

} // namespace WindowPlacement

KELVORA_MODEL_API_END
