#pragma once

#include "widgets/screensapi.h"

#include <QObject>

KELVORA_SCREENS_API_BEGIN

class QAbstractItemView;
class QKeyEvent;
class QWidget;

// The keys every window of the program shares, in one application-wide filter:
// - a grid, list or tree is left by Ctrl+Tab and Ctrl+Shift+Tab, by Tab on its last cell and
//   Shift+Tab on its first, and by Tab at once when it is empty;
// - Return and Enter press the focused push or tool button, in dialogs too where the dialog would
//   not (a tool button, a push button that is never the default; the default button stays the
//   default);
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

    // Whether the key belongs to the focused grid cell editor rather than to its screen: Alt+Up and
    // Alt+Down on a drop-down being edited in a cell open its list, as on any drop-down.
    static bool keyForCellEditor(const QWidget *focused, const QKeyEvent &key);

    // The grid whose cell the focused widget is editing, or null.
    static QAbstractItemView *editedGrid(QWidget *focused);

    // Stores what the focused grid cell editor holds and closes it, as leaving the cell does; false
    // when the cell refused the text and its editor stays open. True when no cell is being edited.
    static bool endCellEdit(QWidget *focused);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ProgramKeys(QObject *parent);

    bool tabInGrid(QWidget *receiver, const QKeyEvent &key);
    static bool returnOnButton(QWidget *receiver, const QKeyEvent &key);
    static bool keyOnLink(QWidget *receiver, const QKeyEvent &key);
    static bool editingKeyOfOtherLayout(QWidget *receiver, const QKeyEvent &key);
    // Left and Right on a tab list go to the next tab that shows, passing the hidden ones.
    static bool arrowOnTabList(QWidget *receiver, const QKeyEvent &key);
    static void makeLinksKeyboardReachable(QWidget *widget);
};

KELVORA_SCREENS_API_END
