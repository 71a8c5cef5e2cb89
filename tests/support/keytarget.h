#pragma once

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

// Text typed, or a key pressed, as a user does it while working in the widget. A character beyond
// Latin-1 (a Persian digit, an Arabic decimal point) comes as its keyboard sends it: a key event
// carrying its text.
inline void typeKeys(QWidget &widget, const QString &text)
{
    QWidget *focused = keyTarget(widget);
    QVERIFY(focused);
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(focused, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, focused, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

inline void pressKey(QWidget &widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *focused = keyTarget(widget);
    QVERIFY(focused);
    QTest::keyClick(focused, Qt::Key(key), modifiers);
}
