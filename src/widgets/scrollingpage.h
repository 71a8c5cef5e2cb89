#pragma once

#include "widgets/screensapi.h"

#include <QScrollArea>

KELVORA_SCREENS_API_BEGIN

// A page of a dialog that scrolls where the screen is too low for it: it asks for the page's whole
// size, and makes do with a few lines of it, so that the dialog can be made as small as a low
// screen in large fonts needs. It scrolls up and down only, never cutting the page's width, unless
// told that the page may scroll sideways too (a page whose lines cannot break).
class ScrollingPage final : public QScrollArea
{
public:
    enum class Scrolls { UpAndDown, BothWays };

    ScrollingPage(QWidget *page, QWidget *parent, Scrolls scrolls = Scrolls::UpAndDown);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

KELVORA_SCREENS_API_END
