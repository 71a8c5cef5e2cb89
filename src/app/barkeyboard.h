#pragma once

#include "widgets/screensapi.h"

#include <QList>
#include <QObject>

#include <functional>

KELVORA_SCREENS_API_BEGIN

class QAbstractButton;
class QAction;
class QToolBar;
class QToolBox;

// Keyboard use of the main window's bars. The tool bar's buttons and the navigation bar's page
// headings and page buttons take the focus with Tab; Enter and Space press the focused one; the
// arrow keys move the focus along its bar (Left and Right on the tool bar, Up and Down on the
// navigation bar, from the headings into the open page's buttons and on; the other two leave the
// focus where it is); Escape leaves the bar for the screen. A tool that has a key shows it in its
// tool tip.
class BarKeyboard final : public QObject
{
public:
    // Makes the bars' buttons (all present by now) keyboard buttons; leaveBar takes the focus back to
    // the screen.
    BarKeyboard(QToolBar *toolBar, QToolBox *pages, std::function<void()> leaveBar, QObject *parent);

    // The name of the QAction property that holds a tool's key (a QKeySequence).
    static constexpr const char *toolKeyProperty = "toolKey";
    // A tool's tool tip as its button shows it: with the tool's key, when it has one, in brackets.
    static QString toolTipShown(const QAction &tool);

    // The buttons the arrow keys move between, in their order on the bar: those shown and enabled.
    QList<QAbstractButton *> toolBarButtons() const;
    QList<QAbstractButton *> navigationButtons() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void takeKeys(QAbstractButton *button);

    bool showToolTip(QAbstractButton *button, QEvent *event);

    QToolBar *m_toolBar;
    QToolBox *m_pages;
    std::function<void()> m_leaveBar;
};

KELVORA_SCREENS_API_END
