#pragma once

#include <QList>
#include <QObject>

class QAbstractButton;
class QToolBar;
class QToolBox;

// Keyboard use of the main window's bars. The tool bar's buttons and the navigation bar's page
// headings and page buttons take the focus with Tab; Enter and Space press the focused one; the
// arrow keys move the focus along its bar (Left and Right on the tool bar, Up and Down on the
// navigation bar, from the headings into the open page's buttons and on).
class BarKeyboard final : public QObject
{
public:
    // Makes the bars' buttons (all present by now) keyboard buttons.
    BarKeyboard(QToolBar *toolBar, QToolBox *pages, QObject *parent);

    // The buttons the arrow keys move between, in their order on the bar: those shown and enabled.
    QList<QAbstractButton *> toolBarButtons() const;
    QList<QAbstractButton *> navigationButtons() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void takeKeys(QAbstractButton *button);

    QToolBar *m_toolBar;
    QToolBox *m_pages;
};
