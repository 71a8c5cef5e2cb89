/*
 * Carries the main window's place from one run to the next. lastPlace parses the stored text,
 * startingPlace takes that result or centres a window of the wanted size, and remember writes the
 * text that lastPlace reads. keptWithin corrects a rectangle against the screen. Rectangles are
 * the window's inside, so the frame counts separately in each fit.
 */
#include "app/model/windowplacement.h"

#include "platform/settings.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace WindowPlacement {

namespace {

bool fitsWithFrame(const QRect &available, const QMargins &frame, const QRect &inside)
{
    return inside.isValid() && available.contains(inside.marginsAdded(frame));
}

} // namespace

Place startingPlace(const QRect &available, const QMargins &frame, const QSize &wanted, const std::optional<Place> &last)
{
    if (last && fitsWithFrame(available, frame, last->rect))
        return *last;
    const QRect room = available.marginsRemoved(frame);
    // With 1000x800 available at 0,0 and a frame of 10 left, 30 top, 10 right and 10 bottom, the
    // room is 980x760: a wanted 1200x600 becomes 980x600 at 10,110.
    const QSize size(std::max(1, std::min(wanted.width(), room.width())), std::max(1, std::min(wanted.height(), room.height())));
    QRect rect(QPoint(), size);
    rect.moveCenter(room.center());
    // The maximised state survives even when the remembered rectangle is refused.
    return {rect, last && last->maximised};
}

QRect keptWithin(const QRect &available, const QMargins &frame, const QRect &inside, qreal scale)
{
    // Each logical value told may be half a logical pixel short of the screen's, and the window's
    // place and size set again are rounded to the screen's pixels: the frame is taken as that much
    // wider, the bottom and right edge with the size's rounding too.
    const auto reserve = [scale](qreal screenPixels) { return scale == 1 ? 0 : int(std::ceil(0.5 + screenPixels / scale)); };
    // At a scale of 1.25 this adds 1 at the left and top and 2 at the right and bottom.
    const QMargins margins = frame + QMargins(reserve(0.5), reserve(0.5), reserve(1), reserve(1));
    if (fitsWithFrame(available, margins, inside))
        return inside;
    const QRect room = available.marginsRemoved(margins);
    const QSize size(std::max(1, std::min(inside.width(), room.width())), std::max(1, std::min(inside.height(), room.height())));
    // QRect::right() is the last column inside, hence the + 1. The inner max keeps the upper bound
    // from falling below the lower, which std::clamp requires.
    const int x = std::clamp(inside.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width()));
    const int y = std::clamp(inside.y(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height()));
    return QRect(QPoint(x, y), size);
}

std::optional<Place> lastPlace()
{
    const QStringList parts = Settings::text(Settings::Keys::mainWindowPlace, QString()).split(QLatin1Char(','));
    // An empty setting splits into one empty part and ends here.
    if (parts.size() != 4)
        return std::nullopt;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    const QRect rect(values[0], values[1], values[2], values[3]);
    if (!rect.isValid())
        return std::nullopt;
    bool maximised = false;
    // An unreadable flag costs only the maximised state; the rectangle is still used.
    try {
        maximised = Settings::yesNo(Settings::Keys::mainWindowMaximized, false);
    } catch (const Settings::ConversionError &) {
        maximised = false;
    }
    return Place{rect, maximised};
}

Settings::Saved remember(const Place &place)
{
    const QRect &r = place.rect;
    return Settings::setTexts({{Settings::Keys::mainWindowPlace,
                         QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())},
                        {Settings::Keys::mainWindowMaximized, Settings::yesNoText(place.maximised)}});
}

} // namespace WindowPlacement
