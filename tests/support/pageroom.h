#pragma once

#include <QLayout>
#include <QScrollArea>

#include <algorithm>

// The room between the lowest control of a scrolling page and the foot of what its scroll area
// shows, in pixels: negative where the page reaches below it.
inline int roomBelowLastControl(const QScrollArea &page)
{
    const QWidget *viewport = page.viewport();
    int lowest = 0;
    for (const QWidget *control : page.widget()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (control->isVisible())
            lowest = std::max(lowest, control->mapTo(viewport, QPoint(0, control->height())).y());
    }
    return viewport->height() - lowest;
}

// The room a page may leave below its last control: its layout's margin and a line.
inline int roomAllowedBelowLastControl(const QScrollArea &page)
{
    const QWidget *content = page.widget();
    const int margin = content->layout() ? content->layout()->contentsMargins().bottom() : 0;
    return margin + content->fontMetrics().height();
}
