#pragma once

#include <QObject>

class QAbstractItemView;
class QKeyEvent;
class QWidget;

// The keys every window of the program shares, in one application-wide filter:
// - a grid, list or tree is left by Ctrl+Tab and Ctrl+Shift+Tab, by Tab on its last cell and
//   Shift+Tab on its first, and by Tab at once when it is empty;
// - Return and Enter press the focused push or tool button outside dialogs, as they do in dialogs
//   (where the default button stays the default);
// - the program's links take the focus with Tab and follow on Return or Space;
// - Ctrl with a letter of a layout without Latin letters (Hebrew alone, say) selects all, copies,
//   cuts, pastes, undoes and redoes as the Latin letter of the same key does.
class ProgramKeys final : public QObject
{
public:
    // Installs the filter on the application, in front of the filters installed before; a later
    // call puts it in front again.
    static void install();

    // A grid whose screen gives Tab and Shift+Tab on its last cell a step of its own: the filter
    // leaves them there to the screen (Ctrl+Tab still leaves the grid).
    static void keepOwnTabAtEnds(QAbstractItemView &view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ProgramKeys(QObject *parent);

    bool tabInGrid(QWidget *receiver, const QKeyEvent &key);
    static bool returnOnButton(QWidget *receiver, const QKeyEvent &key);
    static bool keyOnLink(QWidget *receiver, const QKeyEvent &key);
    static bool editingKeyOfOtherLayout(QWidget *receiver, const QKeyEvent &key);
    static void makeLinksKeyboardReachable(QWidget *widget);
};
