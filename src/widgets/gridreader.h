#pragma once

#include "widgets/screensapi.h"

KELVORA_SCREENS_API_BEGIN

class QWidget;

// What a screen reader is told of the program's tables, flat lists and trees, in one place: only
// the columns the screen shows (a hidden key column is no column to it), header cells only where
// the grid shows its header (a list has none, nor a tree whose header is hidden) or where its model
// gives a reader the words of a heading the grid does not show (Qt::AccessibleTextRole of its
// header data), each heading told renamed when its words change, also over a grid without rows,
// and each tick cell as a check box that is checked or not, named by its column where it shows no
// words. A tree's rows are the items it shows, each telling whether its branch can open
// and is open. The grid tells which cell is current only while it has the focus, that cell again
// after the grid itself where the user's keys bring the focus in, and each cell whose
// value changes as the cell's own change. A field named by a caption is told its new name when the
// caption's words change.
namespace GridReader {

// Puts the program's reading of grids in front of the toolkit's own; once is enough, again is harmless.
void install();

// Whether the focus has settled wherever the keys brought it into a grid: every telling of a current
// item that waits for that has been told (or dropped). What a reader hears of the grids is complete
// only then.
bool settled();

// While one lives, the moves of the focus within the window are not told a reader: the program
// passes the focus through fields on the way to where it settles (a screen opening, a refused value
// taking the focus back after its alert). When the last one of the window ends, the reader is told
// once where the focus has landed, if it moved (to another field, or to another item of the grid
// it is in): in a grid, its current item.
class SettlingFocus
{
public:
    explicit SettlingFocus(QWidget *window);
    ~SettlingFocus();
    SettlingFocus(const SettlingFocus &) = delete;
    SettlingFocus &operator=(const SettlingFocus &) = delete;

private:
    const QWidget *m_window;
};

} // namespace GridReader

KELVORA_SCREENS_API_END
