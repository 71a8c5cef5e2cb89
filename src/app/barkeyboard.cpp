/*
 * Turns the buttons of two bars into keyboard controls through one event filter that they share.
 * The constructor installs the filter on the buttons it finds; from then on a key press or tool
 * tip request for one of them passes through eventFilter before the button sees it. The lists of
 * reachable buttons are built anew for an arrow key that moves along the bar, so hiding a button
 * or opening another page needs no call here. Both bars are held as plain pointers and must exist
 * as long as the filter is in use.
 */
#include "app/barkeyboard.h"

#include <QAbstractButton>
#include <QAction>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QToolTip>

namespace {

bool barButtonUsable(const QAbstractButton *button)
{
    // The null test comes first because callers pass the result of a qobject_cast, which is null
    // for a tool bar item that is no tool button, such as a separator.
    return button && button->isVisible() && button->isEnabled();
}

// The headings of the navigation pages, in page order (the tool box makes them as its children).
QList<QAbstractButton *> pageHeadings(const QToolBox *pages)
{
    return pages->findChildren<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

BarKeyboard::BarKeyboard(QToolBar *toolBar, QToolBox *pages, std::function<void()> leaveBar, QObject *parent)
    : QObject(parent), m_toolBar(toolBar), m_pages(pages), m_leaveBar(std::move(leaveBar))
{
    for (QAction *action : toolBar->actions())
        takeKeys(qobject_cast<QToolButton *>(toolBar->widgetForAction(action)));
    for (QAbstractButton *heading : pageHeadings(pages))
        takeKeys(heading);
    // Closed pages are covered too: the filter is installed once, and a page may be opened later.
    for (int i = 0; i < pages->count(); ++i) {
        for (QToolButton *button : pages->widget(i)->findChildren<QToolButton *>())
            takeKeys(button);
    }
}

void BarKeyboard::takeKeys(QAbstractButton *button)
{
    if (!button)
        return;
    // Tab focus leaves out focus by mouse, so a click on a bar button does not take the focus away
    // from the screen.
    button->setFocusPolicy(Qt::TabFocus);
    button->installEventFilter(this);
}

QList<QAbstractButton *> BarKeyboard::toolBarButtons() const
{
    QList<QAbstractButton *> out;
    for (QAction *action : m_toolBar->actions()) {
        auto *button = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(action));
        if (barButtonUsable(button))
            out << button;
    }
    return out;
}

QList<QAbstractButton *> BarKeyboard::navigationButtons() const
{
    QList<QAbstractButton *> out;
    const QList<QAbstractButton *> headings = pageHeadings(m_pages);
    // The open page's buttons follow straight after its heading. With three pages and the second
    // one open with two buttons, the list is heading 0, heading 1, the two buttons, heading 2.
    for (int i = 0; i < m_pages->count(); ++i) {
        if (i < headings.size() && barButtonUsable(headings.at(i)))
            out << headings.at(i);
        if (i != m_pages->currentIndex())
            continue;
        for (QToolButton *button : m_pages->widget(i)->findChildren<QToolButton *>()) {
            if (barButtonUsable(button))
                out << button;
        }
    }
    return out;
}

QString BarKeyboard::toolTipShown(const QAction &tool)
{
    const auto key = tool.property(toolKeyProperty).value<QKeySequence>();
    if (key.isEmpty() || tool.toolTip().isEmpty())
        return tool.toolTip();
    return QStringLiteral("%1 (%2)").arg(tool.toolTip(), key.toString(QKeySequence::NativeText));
}

// True means the tip was dealt with, which keeps the button from showing its own tip without the
// key. False, for a button off the tool bar or without a default action, leaves the tip to the
// button.
bool BarKeyboard::showToolTip(QAbstractButton *button, QEvent *event)
{
    auto *toolButton = qobject_cast<QToolButton *>(button);
    const QAction *tool = toolButton ? toolButton->defaultAction() : nullptr;
    if (!tool || !m_toolBar->isAncestorOf(button))
        return false;
    const QString text = toolTipShown(*tool);
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text, button);
    return true;
}

bool BarKeyboard::eventFilter(QObject *watched, QEvent *event)
{
    auto *button = qobject_cast<QAbstractButton *>(watched);
    if (event->type() == QEvent::ToolTip && button && showToolTip(button, event))
        return true;
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Ctrl and Alt combinations pass on untouched, so a shortcut such as Alt+Left is not taken for
    // a move along the bar.
    if (!button || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return QObject::eventFilter(watched, event);

    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        button->click();
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        if (m_leaveBar)
            m_leaveBar();
        return true;
    }
    const bool onToolBar = m_toolBar->isAncestorOf(button);
    int step = 0;
    switch (key->key()) {
    case Qt::Key_Left: step = onToolBar ? -1 : 0; break;
    case Qt::Key_Right: step = onToolBar ? 1 : 0; break;
    case Qt::Key_Up: step = onToolBar ? 0 : -1; break;
    case Qt::Key_Down: step = onToolBar ? 0 : 1; break;
    default: break;
    }
    const bool arrow = key->key() == Qt::Key_Left || key->key() == Qt::Key_Right || key->key() == Qt::Key_Up || key->key() == Qt::Key_Down;
    // A key that is no arrow, such as Space, goes on to the button, which handles it itself.
    if (step == 0)
        return arrow || QObject::eventFilter(watched, event); // an arrow across the bar keeps the focus on it
    const QList<QAbstractButton *> along = onToolBar ? toolBarButtons() : navigationButtons();
    // indexOf gives -1 when the button is no longer among the usable ones. There is no wrapping:
    // at index 0 with step -1 the target is -1, so the focus stays. The key is consumed all the
    // same, which keeps out the button's own arrow handling.
    const qsizetype at = along.indexOf(button);
    if (at >= 0 && at + step >= 0 && at + step < along.size())
        along.at(at + step)->setFocus(Qt::TabFocusReason);
    return true;
}
