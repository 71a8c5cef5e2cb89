#include "platform/busycursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QList>

namespace {

bool busyCursorHasGui()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

// The cursors the lifts in place took down, the top of the stack first within each lift's share.
QList<QCursor> &liftedCursors()
{
    static QList<QCursor> cursors;
    return cursors;
}

} // namespace

BusyCursor::BusyCursor()
{
    if (busyCursorHasGui())
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor()
{
    if (!busyCursorHasGui())
        return;
    // Ending while a box has its cursor lifted: the lift must not put it back.
    QList<QCursor> &lifted = liftedCursors();
    if (!QGuiApplication::overrideCursor() && !lifted.isEmpty()) {
        for (qsizetype i = 0; i < lifted.size(); ++i) {
            if (lifted.at(i).shape() == Qt::WaitCursor) {
                lifted.removeAt(i);
                return;
            }
        }
        return;
    }
    QGuiApplication::restoreOverrideCursor();
}

CursorLift::CursorLift() : m_below(int(liftedCursors().size()))
{
    if (!busyCursorHasGui())
        return;
    while (const QCursor *cursor = QGuiApplication::overrideCursor()) {
        liftedCursors().append(*cursor);
        QGuiApplication::restoreOverrideCursor();
    }
}

CursorLift::~CursorLift()
{
    QList<QCursor> &lifted = liftedCursors();
    // The bottom of the stack was taken down last: it goes back first.
    while (lifted.size() > m_below) {
        const QCursor cursor = lifted.takeLast();
        if (busyCursorHasGui())
            QGuiApplication::setOverrideCursor(cursor);
    }
}
