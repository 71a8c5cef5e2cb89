#pragma once

#include "support/bridgekeycopies.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

// Where a user's keys for a widget go: its window shown and active, the widget given the focus
// unless the focus is in it already. Null when the window cannot be shown or made active.
inline QWidget *keyTarget(QWidget &widget)
{
    QWidget *window = widget.window();
    if (!window->isVisible()) {
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            return nullptr;
    }
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return nullptr;
    if (QApplication::focusWidget() != &widget && !widget.isAncestorOf(QApplication::focusWidget()))
        widget.setFocus();
    return QApplication::focusWidget();
}

// One character typed into the widget that has the focus, as a keyboard sends it: one of 0-127 by
// its key; any other (a Persian digit, an Arabic decimal point, a Hebrew letter) as the key of a
// layout of its script gives it, a key event carrying its text with the character (upper case) as
// its key code.
inline void typeCharacter(QWidget *focused, QChar c)
{
    const BridgeKeyCopies bridged;
    if (c.unicode() < 128)
        QTest::keyClick(focused, c.toLatin1());
    else
        QTest::sendKeyEvent(QTest::Click, focused, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

// A key pressed and released in the widget that has the focus, as a keyboard sends it.
inline void clickKey(QWidget *focused, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const BridgeKeyCopies bridged;
    QTest::keyClick(focused, key, modifiers);
}

// Text typed, or a key pressed, as a user does it while working in the widget.
inline void typeKeys(QWidget &widget, const QString &text)
{
    QWidget *focused = keyTarget(widget);
    QVERIFY(focused);
    for (const QChar c : text)
        typeCharacter(focused, c);
}

inline void pressKey(QWidget &widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *focused = keyTarget(widget);
    QVERIFY(focused);
    clickKey(focused, Qt::Key(key), modifiers);
}
