#pragma once

// The focus a screen reader is told, as the program tells it: a recorder of the accessibility
// layer's focus events that stands behind the program's own reading of grids, which hands it what
// it tells a reader (a grid's focus held until it settles, a window's settling moves left out),
// and passes each event on to the platform's bridge, as the program's reading does without it.

#include <QAccessible>
#include <QPointer>
#include <QStringList>

namespace HeardFocus {

struct Told
{
    QPointer<QObject> object;
    QString name; // the name of what was told: a grid's cell, else the field
};

inline QList<Told> &told()
{
    static QList<Told> heard;
    return heard;
}

inline void record(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::Focus) {
        QAccessibleInterface *about = event->accessibleInterface();
        told().append({event->object(), about ? about->text(QAccessible::Name) : QString()});
    }
    // Qt 6.4 tells the bridge only where no handler is installed: on, with none for the moment.
    const QAccessible::UpdateHandler taking = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(taking);
}

// Puts the recorder behind the program's reading; false where that reading is in already (a screen
// shown before), so that the recorder would hear the toolkit's own events instead. Only where a
// reader listens (the accessibility bus) does the toolkit tell its events.
inline bool install()
{
    static bool installed = false;
    if (installed)
        return true;
    const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler(record);
    if (before) {
        QAccessible::installUpdateHandler(before);
        return false;
    }
    installed = true;
    return true;
}

// What was told the focus since the last clear: "object name: told name" each.
inline QStringList names()
{
    QStringList heard;
    for (const Told &focus : std::as_const(told()))
        heard << (focus.object ? focus.object->objectName() : QStringLiteral("(gone)")) + QStringLiteral(": ") + focus.name;
    return heard;
}

} // namespace HeardFocus
