#pragma once

#include "platform/modelapi.h"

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

// The place kept in the settings store at the last closing; none when nothing usable is kept.
std::optional<Place> lastPlace();
void remember(const Place &place);

} // namespace WindowPlacement

KELVORA_MODEL_API_END
