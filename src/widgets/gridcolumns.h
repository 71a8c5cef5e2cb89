#pragma once

#include "widgets/screensapi.h"

KELVORA_SCREENS_API_BEGIN

class QAbstractItemView;
class QHeaderView;
class QTableView;
class QTreeView;

// Column widths and headings that keep a grid's headings whole.
namespace GridColumns {

// Sets a column's width, widened where its heading needs more.
void setWidthKeepingHeading(QTableView *grid, int column, int width);

// Sizes the shown columns to their headings and cells, as QTableView::resizeColumnsToContents()
// does for a grid on the screen; a grid not shown yet measures its first rows, not every row.
void sizeToContents(QTableView *grid);

// Sizes a tree's shown columns to their headings and cells, as QTreeView::resizeColumnToContents()
// does: the same widths, a text that repeats measured once and of the names only the widest.
void sizeToContents(QTreeView *tree);

// Sizes the shown columns to their headings and cells the first time; later widens a column that
// needs more, never narrowing one: a grid that shows one record after another keeps its columns in
// their places.
void widenToContents(QTableView *grid);

// From now on, a column of figures (its cells aligned right) that a change of the grid's model
// touches is widened, never narrowed, to its widest cell: a figure typed, or a total the change
// computes, after the columns were sized shows whole. Called once the grid has its model.
void widenForFigures(QTableView *grid);

// The last shown column fills the rest of the grid's width, never narrower than its heading and cells
// need; where the grid is too narrow for that it scrolls sideways instead of cutting the column.
// Called again after the columns are sized to their contents.
void fillWithLastColumn(QTableView *grid);

// A list or tree at least as wide as its entries need (within the bounds given), so that a name is
// not cut where the screen has room for it.
void widenToEntries(QAbstractItemView *view, int least, int most);

// A horizontal header's sections stay at least as wide as their headings need, whatever sets one
// narrower later (a width from a smaller font, a model reset, a font change); one the user narrows
// by hand stays as left.
void keepHeadingWhole(QHeaderView *header);

// One rule for every grid of the program: a heading keeps its font when the selection reaches its
// column (a bold heading is wider than the room its column was given, and was cut), and every
// header keeps its headings whole (keepHeadingWhole).
void keepHeadingsWhole();

} // namespace GridColumns

KELVORA_SCREENS_API_END
