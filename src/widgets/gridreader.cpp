#include "widgets/gridreader.h"

#include "widgets/qtprivatenames.h"
#include "widgets/readerroles.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QFocusEvent>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

// The grids' reader answers what Qt 6.4 (as Debian 12 ships it) and its AT-SPI bridge (Qt Gui's
// Linux accessibility adaptor, which turns Qt's accessibility events into the bus's) leave out or
// tell wrongly of the program's tables, lists and trees. Each workaround below names the behaviour
// it answers and, after "Can go", what tells that it is no longer needed;
// tests/utilities/tst_gridreader.cpp (and over the bus, tst_gridreader_atspi) holds what a reader
// must hear.

namespace {

// A heading as a reader reads it: the words its model gives a reader, else the words the header
// shows where it shows (none where it is hidden), on one line where the grid shows two
// ("Balance\nDue"). A grid that hides its header may still say what its columns hold (the data rows
// of the import under the column names chosen above them).
QString gridReaderHeading(const QAbstractItemModel &model, int section, Qt::Orientation orientation, bool shown)
{
    QString words = model.headerData(section, orientation, Qt::AccessibleTextRole).toString();
    if (words.isEmpty() && shown)
        words = model.headerData(section, orientation, Qt::DisplayRole).toString();
    return words.simplified();
}

class GridTableReader;

// Where a grid's header lies: the visual order of the shown columns (or rows) and whether the
// grid shows the header at all.
struct ShownSections
{
    QList<int> logical; // logical section of each shown one, in the order shown
    bool headed = false;
};

ShownSections shownSections(const QHeaderView *header, int count)
{
    ShownSections shown;
    shown.headed = header && !header->isHidden();
    for (int visual = 0; visual < count; ++visual) {
        const int logical = header ? header->logicalIndex(visual) : visual;
        if (logical >= 0 && !(header && header->isSectionHidden(logical)))
            shown.logical << logical;
    }
    return shown;
}

// Where a grid's rows lie: the first cell of each shown row, in the order shown, and whether the
// grid shows row headings.
struct ShownRows
{
    QModelIndexList first;
    bool headed = false;

    int indexOf(const QModelIndex &cell) const { return cell.isValid() ? int(first.indexOf(cell.siblingAtColumn(0))) : -1; }
};

// The items a tree shows under the parent, in the order shown: each row (from first to last, every
// row where last is -1) that is not hidden, then the items of its branch where it is open.
void addShownTreeRows(const QTreeView &tree, const QModelIndex &parent, QModelIndexList &shown, int first = 0, int last = -1)
{
    const QAbstractItemModel *rows = tree.model();
    const int end = last < 0 ? rows->rowCount(parent) - 1 : last;
    for (int row = first; row <= end; ++row) {
        if (tree.isRowHidden(row, parent))
            continue;
        const QModelIndex item = rows->index(row, 0, parent);
        shown << item;
        if (tree.isExpanded(item))
            addShownTreeRows(tree, item, shown);
    }
}

QModelIndexList shownTreeRows(const QTreeView &tree)
{
    QModelIndexList shown;
    if (tree.model())
        addShownTreeRows(tree, tree.rootIndex(), shown);
    return shown;
}

QHeaderView *columnHeaderOf(const QAbstractItemView *view)
{
    if (const auto *tree = qobject_cast<const QTreeView *>(view))
        return tree->header();
    const auto *table = qobject_cast<const QTableView *>(view);
    return table ? table->horizontalHeader() : nullptr;
}

QHeaderView *rowHeaderOf(const QAbstractItemView *view)
{
    const auto *table = qobject_cast<const QTableView *>(view);
    return table ? table->verticalHeader() : nullptr;
}

// A part of a grid with no children of its own (a heading, a cell): the grid is its parent, and a
// reader cannot change its text.
class GridPartReader : public QAccessibleInterface
{
public:
    explicit GridPartReader(QAbstractItemView *view) : m_view(view) {}

    QObject *object() const override { return nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_view); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString &) override {}

protected:
    QPointer<QAbstractItemView> m_view;
};

// One heading of the grid's header: a column's or a row's.
class GridHeaderReader final : public GridPartReader
{
public:
    GridHeaderReader(QAbstractItemView *view, Qt::Orientation orientation, int section)
        : GridPartReader(view), m_orientation(orientation), m_section(section)
    {
    }

    bool isValid() const override
    {
        const QAbstractItemModel *rows = m_view ? m_view->model() : nullptr;
        return rows && m_section >= 0
               && m_section < (m_orientation == Qt::Horizontal ? rows->columnCount(m_view->rootIndex()) : rows->rowCount(m_view->rootIndex()));
    }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return QString();
        const QHeaderView *header = this->header();
        return gridReaderHeading(*m_view->model(), m_section, m_orientation, header && !header->isHidden());
    }
    QRect rect() const override
    {
        const QHeaderView *header = this->header();
        if (!header || !isValid())
            return QRect();
        const QPoint corner = header->mapToGlobal(QPoint(0, 0));
        const int at = header->sectionViewportPosition(m_section);
        const int size = header->sectionSize(m_section);
        return m_orientation == Qt::Horizontal ? QRect(corner.x() + at, corner.y(), size, header->height())
                                               : QRect(corner.x(), corner.y() + at, header->width(), size);
    }
    QAccessible::Role role() const override
    {
        return m_orientation == Qt::Horizontal ? QAccessible::ColumnHeader : QAccessible::RowHeader;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        const QHeaderView *header = this->header();
        state.invisible = !header || !header->isVisible(); // a heading given to a reader alone
        return state;
    }

    Qt::Orientation orientation() const { return m_orientation; }
    int section() const { return m_section; }

private:
    QHeaderView *header() const { return m_orientation == Qt::Horizontal ? columnHeaderOf(m_view) : rowHeaderOf(m_view); }

    Qt::Orientation m_orientation;
    int m_section;
};

// The corner above the row headings, where a grid shows both headers: a heading of nothing, which a
// reader counts among the column headings as it counts the corner among the grid's children.
class GridCornerReader final : public GridPartReader
{
public:
    explicit GridCornerReader(QAbstractItemView *view) : GridPartReader(view) {}

    bool isValid() const override { return m_view; }
    QString text(QAccessible::Text) const override { return QString(); }
    QRect rect() const override
    {
        const QHeaderView *columns = columnHeaderOf(m_view);
        const QHeaderView *rows = rowHeaderOf(m_view);
        if (!columns || !rows)
            return QRect();
        return QRect(rows->mapToGlobal(QPoint(0, 0)) - QPoint(0, columns->height()), QSize(rows->width(), columns->height()));
    }
    QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
    QAccessible::State state() const override { return QAccessible::State(); }
};

// One cell of the grid, by its model index.
class GridCellReader final : public GridPartReader, public QAccessibleTableCellInterface
{
public:
    GridCellReader(QAbstractItemView *view, const QModelIndex &index) : GridPartReader(view), m_index(index) {}

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface *>(this) : nullptr;
    }
    bool isValid() const override { return m_view && m_index.isValid(); }
    QString text(QAccessible::Text t) const override;
    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        const QRect shown = m_view->visualRect(m_index);
        return QRect(m_view->viewport()->mapToGlobal(shown.topLeft()), shown.size());
    }
    // A tick is a check box, which a reader tells as checked or not. Qt 6.4's table cells are
    // cells whatever their model's check state, and its bridge tells no cell's checkable state.
    // Can go when a cell with a check state reaches the bus as a check box, checked or not.
    QAccessible::Role role() const override
    {
        if (isValid() && checkable())
            return QAccessible::CheckBox;
        if (qobject_cast<const QTreeView *>(m_view))
            return QAccessible::TreeItem;
        return qobject_cast<const QListView *>(m_view) ? QAccessible::ListItem : QAccessible::Cell;
    }
    QAccessible::State state() const override;

    bool isSelected() const override { return isValid() && m_view->selectionModel() && m_view->selectionModel()->isSelected(m_index); }
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override;
    int columnIndex() const override;
    int rowIndex() const override;
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

    QModelIndex index() const { return m_index; }

private:
    GridTableReader *grid() const;
    // The cell's tick: a cell whose model says how its tick stands; the user may change it where the
    // model lets them (a tick the program keeps is read-only).
    bool checkable() const { return m_index.data(Qt::CheckStateRole).isValid(); }
    bool userCheckable() const { return checkable() && (m_index.flags() & Qt::ItemIsUserCheckable); }

    QPersistentModelIndex m_index;
};

// Whether the focus is settling in the object's window (GridReader::SettlingFocus): its moves are
// told once it has settled.
bool focusSettlingIn(const QObject *object);

// Tells the toolkit's own handler (and through it the bus) the event.
void passOn(QAccessibleEvent *event);

// A tree's branch opened or closed (by Left and Right, or a click) is told as its item's change;
// Qt 6.4's tree tells only the rows that came or went, and its bridge forwards no change of an
// expanded or collapsed state. Can go when a branch opened by Right reaches the bus as its item's
// expanded state.
void tellBranchesOf(QAbstractItemView *view);

QAccessible::Role gridRole(const QAbstractItemView *view)
{
    if (qobject_cast<const QTreeView *>(view))
        return QAccessible::Tree;
    return qobject_cast<const QListView *>(view) ? QAccessible::List : QAccessible::Table;
}

// The grid itself: its shown cells in rows, under their column headings where the header shows,
// each row after its row heading where that shows. A tree's rows are the items it shows, each
// open branch's items after their parent's.
class GridTableReader final : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit GridTableReader(QAbstractItemView *view) : QAccessibleWidget(view, gridRole(view)) { tellBranchesOf(view); }
    ~GridTableReader() override
    {
        QObject::disconnect(m_headingRenames);
        forgetChildren();
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QAbstractItemView *view() const { return static_cast<QAbstractItemView *>(widget()); }

    ShownSections columns() const
    {
        const QAbstractItemModel *rows = view()->model();
        if (const auto *list = qobject_cast<const QListView *>(view())) {
            ShownSections shown; // a list shows one column, unheaded
            if (rows && list->modelColumn() < rows->columnCount(view()->rootIndex()))
                shown.logical << list->modelColumn();
            return shown;
        }
        return shownSections(columnHeaderOf(view()), rows ? rows->columnCount(view()->rootIndex()) : 0);
    }
    ShownRows rows() const
    {
        ShownRows shown;
        const QAbstractItemModel *rows = view()->model();
        if (!rows)
            return shown;
        if (const auto *tree = qobject_cast<const QTreeView *>(view())) {
            shown.first = shownTreeRows(*tree);
            return shown;
        }
        const ShownSections sections = shownSections(rowHeaderOf(view()), rows->rowCount(view()->rootIndex()));
        const auto *list = qobject_cast<const QListView *>(view());
        for (const int row : sections.logical) {
            if (!(list && list->isRowHidden(row)))
                shown.first << rows->index(row, 0, view()->rootIndex());
        }
        shown.headed = sections.headed;
        return shown;
    }

    // The model index of the shown cell; invalid past the grid.
    QModelIndex modelIndex(int row, int column) const
    {
        const ShownRows shownRows = rows();
        const ShownSections shownColumns = columns();
        if (!view()->model() || row < 0 || column < 0 || row >= shownRows.first.size() || column >= shownColumns.logical.size())
            return QModelIndex();
        return shownRows.first[row].siblingAtColumn(shownColumns.logical[column]);
    }
    // The cell's place among the shown: its row and column there, or -1 where it does not show.
    int shownRow(const QModelIndex &index) const { return rows().indexOf(index); }
    int shownColumn(const QModelIndex &index) const { return columns().logical.indexOf(index.column()); }
    // The cells of the item's row are met as new objects from now on, read afresh: a reader keeps
    // the states it heard of an object, and Qt 6.4's bridge tells no change of a branch's expanded
    // or collapsed state (see tellBranchesOf).
    void forgetRow(const QModelIndex &item)
    {
        for (auto cell = m_cells.begin(); cell != m_cells.end();) {
            if (!cell.key().isValid() || cell.key().parent() != item.parent() || cell.key().row() != item.row()) {
                ++cell;
                continue;
            }
            QAccessible::deleteAccessibleInterface(cell.value());
            cell = m_cells.erase(cell);
        }
    }
    // The cell where it shows, else the first shown cell of its row: a whole row selected names
    // its hidden key first.
    QModelIndex shownCellOfRow(const QModelIndex &index) const
    {
        const ShownSections shownColumns = columns();
        if (!index.isValid() || shownColumns.logical.contains(index.column()) || shownColumns.logical.isEmpty())
            return index;
        return index.siblingAtColumn(shownColumns.logical.first());
    }

    // The child number of a shown cell, as childCount and child count them; -1 for one that does not show.
    int childNumber(const QModelIndex &index) const
    {
        const ShownSections shownColumns = columns();
        const ShownRows shownRows = rows();
        const int row = shownRows.indexOf(index);
        const int column = shownColumns.logical.indexOf(index.column());
        if (!index.isValid() || row < 0 || column < 0)
            return -1;
        const int width = int(shownColumns.logical.size()) + (shownRows.headed ? 1 : 0);
        return (row + (shownColumns.headed ? 1 : 0)) * width + column + (shownRows.headed ? 1 : 0);
    }

    QAccessibleInterface *cellInterface(const QModelIndex &index) const
    {
        if (!index.isValid())
            return nullptr;
        const QPersistentModelIndex key(index);
        if (const auto known = m_cells.constFind(key); known != m_cells.constEnd()) {
            if (QAccessibleInterface *cell = QAccessible::accessibleInterface(known.value()); cell && cell->isValid())
                return cell;
        }
        auto *cell = new GridCellReader(view(), index);
        m_cells.insert(key, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }
    QAccessibleInterface *cornerInterface() const
    {
        if (!m_corner)
            m_corner = QAccessible::registerAccessibleInterface(new GridCornerReader(view()));
        return QAccessible::accessibleInterface(m_corner);
    }
    QAccessibleInterface *headerInterface(Qt::Orientation orientation, int section) const
    {
        followHeadingRenames();
        const quint64 key = (quint64(orientation) << 32) | quint32(section);
        if (const auto known = m_headers.constFind(key); known != m_headers.constEnd())
            return QAccessible::accessibleInterface(known.value());
        auto *header = new GridHeaderReader(view(), orientation, section);
        m_headers.insert(key, QAccessible::registerAccessibleInterface(header));
        return header;
    }
    // The headings of the sections first to last that a reader was given are told renamed.
    void tellHeadingsRenamed(Qt::Orientation orientation, int first, int last) const
    {
        for (auto known = m_headers.constBegin(); known != m_headers.constEnd(); ++known) {
            const auto *heading = dynamic_cast<const GridHeaderReader *>(QAccessible::accessibleInterface(known.value()));
            if (!heading || heading->orientation() != orientation || heading->section() < first || heading->section() > last)
                continue;
            QAccessibleEvent renamed(QAccessible::accessibleInterface(known.value()), QAccessible::NameChanged);
            passOn(&renamed);
        }
    }

    // QAccessibleInterface
    int childCount() const override
    {
        if (!view()->model())
            return 0;
        const ShownSections shownColumns = columns();
        const ShownRows shownRows = rows();
        return int(shownRows.first.size() + (shownColumns.headed ? 1 : 0))
               * int(shownColumns.logical.size() + (shownRows.headed ? 1 : 0));
    }
    QAccessibleInterface *child(int number) const override
    {
        if (number < 0 || number >= childCount())
            return nullptr;
        const ShownSections shownColumns = columns();
        const ShownRows shownRows = rows();
        const int width = int(shownColumns.logical.size()) + (shownRows.headed ? 1 : 0);
        const int row = number / width - (shownColumns.headed ? 1 : 0);
        const int column = number % width - (shownRows.headed ? 1 : 0);
        if (row < 0 && column < 0)
            return cornerInterface();
        if (row < 0)
            return headerInterface(Qt::Horizontal, shownColumns.logical[column]);
        if (column < 0)
            return headerInterface(Qt::Vertical, shownRows.first[row].row());
        return cellInterface(shownRows.first[row].siblingAtColumn(shownColumns.logical[column]));
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child || child->parent() != this)
            return -1;
        if (dynamic_cast<const GridCornerReader *>(child))
            return 0;
        if (const auto *cell = dynamic_cast<const GridCellReader *>(child))
            return childNumber(cell->index());
        const auto *header = dynamic_cast<const GridHeaderReader *>(child);
        if (!header)
            return -1;
        const ShownSections shownColumns = columns();
        const ShownRows shownRows = rows();
        const int vertical = shownRows.headed ? 1 : 0;
        // A heading the header does not show (a reader's alone) is no child.
        if (!(header->orientation() == Qt::Horizontal ? shownColumns.headed : shownRows.headed))
            return -1;
        if (header->orientation() == Qt::Horizontal) {
            const int column = shownColumns.logical.indexOf(header->section());
            return column < 0 ? -1 : column + vertical;
        }
        const auto sameRow = [header](const QModelIndex &first) { return first.row() == header->section(); };
        const int row = int(std::find_if(shownRows.first.cbegin(), shownRows.first.cend(), sameRow) - shownRows.first.cbegin());
        if (row == shownRows.first.size())
            return -1;
        return (row + (shownColumns.headed ? 1 : 0)) * (int(shownColumns.logical.size()) + vertical);
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint at = view()->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex index = view()->indexAt(at);
        return childNumber(index) >= 0 ? cellInterface(index) : nullptr;
    }

    // QAccessibleTableInterface
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QString columnDescription(int column) const override
    {
        const ShownSections shownColumns = columns();
        if (column < 0 || column >= shownColumns.logical.size())
            return QString();
        return gridReaderHeading(*view()->model(), shownColumns.logical[column], Qt::Horizontal, shownColumns.headed);
    }
    QString rowDescription(int row) const override
    {
        const ShownRows shownRows = rows();
        if (row < 0 || row >= shownRows.first.size() || !rowHeaderOf(view()))
            return QString();
        return gridReaderHeading(*view()->model(), shownRows.first[row].row(), Qt::Vertical, shownRows.headed);
    }
    // Whether the column (or row) has a heading a reader hears: the header shows it, or the model
    // gives a reader words for it where the header is hidden.
    bool heads(Qt::Orientation orientation, int section) const
    {
        const QHeaderView *header = orientation == Qt::Horizontal ? columnHeaderOf(view()) : rowHeaderOf(view());
        if (!header || !view()->model())
            return false;
        if (orientation == Qt::Horizontal ? columns().headed : rows().headed)
            return true;
        return !gridReaderHeading(*view()->model(), section, orientation, false).isEmpty();
    }
    int columnCount() const override { return int(columns().logical.size()); }
    int rowCount() const override { return int(rows().first.size()); }
    QList<QAccessibleInterface *> selectedCells() const override
    {
        QList<QAccessibleInterface *> cells;
        for (const QModelIndex &index : shownSelection())
            cells << cellInterface(index);
        return cells;
    }
    int selectedCellCount() const override { return int(shownSelection().size()); }
    QList<int> selectedColumns() const override
    {
        return whereSelected(columnCount(), [this](int column) { return isColumnSelected(column); });
    }
    int selectedColumnCount() const override { return int(selectedColumns().size()); }
    QList<int> selectedRows() const override
    {
        return whereSelected(rowCount(), [this](int row) { return isRowSelected(row); });
    }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    bool isColumnSelected(int column) const override
    {
        const QModelIndex top = modelIndex(0, column);
        return top.isValid() && view()->selectionModel() && view()->selectionModel()->isColumnSelected(top.column(), top.parent());
    }
    bool isRowSelected(int row) const override
    {
        const QModelIndex first = modelIndex(row, 0);
        return first.isValid() && view()->selectionModel() && view()->selectionModel()->isRowSelected(first.row(), first.parent());
    }
    bool selectRow(int row) override { return selectShown(modelIndex(row, 0), QItemSelectionModel::Rows, true); }
    bool selectColumn(int column) override { return selectShown(modelIndex(0, column), QItemSelectionModel::Columns, true); }
    bool unselectRow(int row) override { return selectShown(modelIndex(row, 0), QItemSelectionModel::Rows, false); }
    bool unselectColumn(int column) override { return selectShown(modelIndex(0, column), QItemSelectionModel::Columns, false); }
    QAccessibleInterface *cellAt(int row, int column) const override { return cellInterface(modelIndex(row, column)); }
    // Rows and columns came or went: the cells that are gone are forgotten; the others keep their
    // interfaces, which follow their model indexes.
    void modelChange(QAccessibleTableModelChangeEvent *) override { forgetGoneChildren(); }

private:
    // The shown rows or columns, of the count, that are selected.
    template <class IsSelected>
    static QList<int> whereSelected(int count, IsSelected isSelected)
    {
        QList<int> selected;
        for (int i = 0; i < count; ++i) {
            if (isSelected(i))
                selected << i;
        }
        return selected;
    }
    QModelIndexList shownSelection() const
    {
        QModelIndexList shown;
        if (!view()->selectionModel())
            return shown;
        for (const QModelIndex &index : view()->selectionModel()->selectedIndexes()) {
            if (childNumber(index) >= 0)
                shown << index;
        }
        return shown;
    }
    bool selectShown(const QModelIndex &index, QItemSelectionModel::SelectionFlag whole, bool select)
    {
        if (!index.isValid() || !view()->selectionModel() || view()->selectionMode() == QAbstractItemView::NoSelection)
            return false;
        QItemSelectionModel::SelectionFlags how = whole | (select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
        if (select && view()->selectionMode() == QAbstractItemView::SingleSelection)
            how |= QItemSelectionModel::Clear;
        view()->selectionModel()->select(index, how);
        return true;
    }
    void forgetGoneChildren()
    {
        for (auto cell = m_cells.begin(); cell != m_cells.end();) {
            if (cell.key().isValid()) {
                ++cell;
                continue;
            }
            QAccessible::deleteAccessibleInterface(cell.value());
            cell = m_cells.erase(cell);
        }
        for (const QAccessible::Id id : std::as_const(m_headers))
            QAccessible::deleteAccessibleInterface(id);
        m_headers.clear();
    }
    void forgetChildren()
    {
        if (m_corner)
            QAccessible::deleteAccessibleInterface(m_corner);
        m_corner = 0;
        for (const QAccessible::Id id : std::as_const(m_cells))
            QAccessible::deleteAccessibleInterface(id);
        for (const QAccessible::Id id : std::as_const(m_headers))
            QAccessible::deleteAccessibleInterface(id);
        m_cells.clear();
        m_headers.clear();
    }

    // A heading's new words are its new name (a column of the import named by the mapping chosen
    // above it). Qt 6.4 tells no change of a header's text. Followed from the first heading handed
    // out, on whatever model the grid has by then (a grid's reader may be made before its model).
    // Can go when a header's new text reaches the bus as its heading's new name.
    void followHeadingRenames() const
    {
        QAbstractItemModel *rows = view()->model();
        if (!rows || rows == m_headingsOf)
            return;
        m_headingsOf = rows;
        QAbstractItemView *grid = view();
        QObject::disconnect(m_headingRenames);
        const auto tellRenamed = [grid, rows](Qt::Orientation orientation, int first, int last) {
            auto *table = dynamic_cast<GridTableReader *>(QAccessible::queryAccessibleInterface(grid));
            if (table && grid->model() == rows)
                table->tellHeadingsRenamed(orientation, first, last);
        };
        m_headingRenames = QObject::connect(rows, &QAbstractItemModel::headerDataChanged, grid, tellRenamed);
    }

    mutable QHash<QPersistentModelIndex, QAccessible::Id> m_cells;
    mutable QHash<quint64, QAccessible::Id> m_headers;
    mutable QAccessible::Id m_corner = 0;
    mutable QPointer<QAbstractItemModel> m_headingsOf;
    mutable QMetaObject::Connection m_headingRenames;
};

GridTableReader *GridCellReader::grid() const
{
    return m_view ? dynamic_cast<GridTableReader *>(QAccessible::queryAccessibleInterface(m_view)) : nullptr;
}

QString GridCellReader::text(QAccessible::Text t) const
{
    if (!isValid())
        return QString();
    if (t == QAccessible::Description)
        return m_index.data(Qt::AccessibleDescriptionRole).toString();
    if (t != QAccessible::Name)
        return QString();
    QString words = m_index.data(Qt::AccessibleTextRole).toString();
    if (words.isEmpty())
        words = m_index.data(Qt::DisplayRole).toString();
    if (!words.trimmed().isEmpty() || !m_view->model())
        return words;
    const QString heading = m_view->model()->headerData(m_index.column(), Qt::Horizontal).toString();
    // A tick alone says what it ticks by its column's heading.
    if (checkable())
        return heading;
    // A cell of a column without a heading that shows nothing (a row's marker before its fields) is
    // named by its row: the words of the row's first other shown cell that has any.
    const GridTableReader *table = grid();
    if (!heading.trimmed().isEmpty() || !table)
        return words;
    for (const int column : table->columns().logical) {
        const QModelIndex other = QModelIndex(m_index).siblingAtColumn(column);
        if (column == m_index.column())
            continue;
        QString rowWords = other.data(Qt::AccessibleTextRole).toString();
        if (rowWords.isEmpty())
            rowWords = other.data(Qt::DisplayRole).toString();
        if (!rowWords.trimmed().isEmpty())
            return rowWords;
    }
    return words;
}

QAccessible::State GridCellReader::state() const
{
    QAccessible::State state;
    if (!isValid())
        return state;
    QRect shownArea = m_view->viewport()->rect();
    shownArea.moveTopLeft(m_view->viewport()->mapToGlobal(QPoint(0, 0)));
    state.invisible = !m_view->isVisible() || !shownArea.intersects(rect());
    const Qt::ItemFlags flags = m_index.flags();
    state.disabled = !(flags & Qt::ItemIsEnabled);
    state.selected = isSelected();
    state.focused = m_view->hasFocus() && m_view->currentIndex() == QModelIndex(m_index);
    state.checkable = checkable();
    state.checked = state.checkable && m_index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    state.checkStateMixed = state.checkable && m_index.data(Qt::CheckStateRole).toInt() == Qt::PartiallyChecked;
    state.editable = flags & Qt::ItemIsEditable;
    state.readOnly = state.checkable && !userCheckable();
    // Every cell of a tree's row tells whether the row's branch is open, as its first cell does.
    if (const auto *tree = qobject_cast<const QTreeView *>(m_view)) {
        const QModelIndex item = QModelIndex(m_index).siblingAtColumn(0);
        state.expandable = tree->model()->hasChildren(item);
        state.expanded = state.expandable && tree->isExpanded(item);
        state.collapsed = state.expandable && !state.expanded;
    }
    if (flags & Qt::ItemIsSelectable) {
        state.selectable = true;
        state.focusable = true;
        state.multiSelectable = m_view->selectionMode() == QAbstractItemView::MultiSelection;
        state.extSelectable = m_view->selectionMode() == QAbstractItemView::ExtendedSelection;
    }
    return state;
}

QList<QAccessibleInterface *> GridCellReader::columnHeaderCells() const
{
    const GridTableReader *table = grid();
    if (!table || !isValid() || !table->heads(Qt::Horizontal, m_index.column()))
        return {};
    return {table->headerInterface(Qt::Horizontal, m_index.column())};
}

QList<QAccessibleInterface *> GridCellReader::rowHeaderCells() const
{
    const GridTableReader *table = grid();
    if (!table || !isValid() || !table->heads(Qt::Vertical, m_index.row()))
        return {};
    return {table->headerInterface(Qt::Vertical, m_index.row())};
}

int GridCellReader::columnIndex() const
{
    const GridTableReader *table = grid();
    return table && isValid() ? table->shownColumn(m_index) : -1;
}

int GridCellReader::rowIndex() const
{
    const GridTableReader *table = grid();
    return table && isValid() ? table->shownRow(m_index) : -1;
}

// The grids the program reads its own way: its tables, flat lists and trees, not the lists inside a
// combo box's popup, which the toolkit reads as part of the box (under a Qt that renames the popup's
// private class the list would be read as one of the program's grids).
QAbstractItemView *readableGrid(QObject *object)
{
    auto *view = qobject_cast<QAbstractItemView *>(object);
    if (!view || !(qobject_cast<QTableView *>(view) || qobject_cast<QListView *>(view) || qobject_cast<QTreeView *>(view)))
        return nullptr;
    if (QtPrivateNames::isComboBoxPopup(view->parent()))
        return nullptr;
    return view;
}

QAccessibleInterface *gridReaderFactory(const QString &, QObject *object)
{
    QAbstractItemView *view = readableGrid(object);
    return view ? new GridTableReader(view) : nullptr;
}

// The cell a toolkit event about a grid's cell names, from its child number as Qt 6.4's table
// counts them: every column, hidden ones too, with a header row and row-heading column where the
// grid has the headers. Needed as long as the program reads the grids its own way, counting only
// what shows.
QModelIndex toolkitCell(const QAbstractItemView &view, int child)
{
    const QAbstractItemModel *rows = view.model();
    if (!rows || child < 0)
        return QModelIndex();
    if (const auto *list = qobject_cast<const QListView *>(&view))
        return rows->index(child, list->modelColumn(), view.rootIndex());
    if (const auto *tree = qobject_cast<const QTreeView *>(&view)) {
        // A tree counts the items it shows, after a row for its header even where that is hidden.
        const int width = rows->columnCount();
        const QModelIndexList shown = shownTreeRows(*tree);
        const int row = width > 0 ? child / width - 1 : -1;
        return row >= 0 && row < shown.size() ? shown[row].siblingAtColumn(child % width) : QModelIndex();
    }
    const int vertical = rowHeaderOf(&view) ? 1 : 0;
    const int width = rows->columnCount(view.rootIndex()) + vertical;
    return rows->index(child / width - (columnHeaderOf(&view) ? 1 : 0), child % width - vertical, view.rootIndex());
}

// The handler the toolkit had before this one, if any: it takes the events after this one.
QAccessible::UpdateHandler toolkitHandler = nullptr;

void passOn(QAccessibleEvent *event)
{
    ReaderRoles::passOn(toolkitHandler, event);
}


// The most cells of one change that are told one by one; a larger change (a grid filled anew) is
// read afresh by a reader that meets it.
constexpr int gridReaderMostToldCells = 64;

// Cells whose value changed (a tick, a text typed or put there by the program) are told each as its
// own change, its name and, for a tick, its checked state: a reader that keeps what it heard says
// the new value at once and on return. Qt 6.4's table tells the grid's model change alone, which
// its bridge tells as no change of any cell. Can go when a cell whose model data changed reaches
// the bus as that cell's new name (and checked state).
void tellChangedCell(const QAbstractItemView &view, const GridTableReader &table, const QModelIndex &cell)
{
    const int child = table.childNumber(cell);
    if (child < 0)
        return;
    QAccessibleEvent named(const_cast<QAbstractItemView *>(&view), QAccessible::NameChanged);
    named.setChild(child);
    passOn(&named);
    if (cell.data(Qt::CheckStateRole).isValid()) {
        QAccessible::State ticked;
        ticked.checked = true;
        QAccessibleStateChangeEvent told(const_cast<QAbstractItemView *>(&view), ticked);
        told.setChild(child);
        passOn(&told);
    }
}

// A tree's changed items are told from its model (tellBranchesOf): Qt 6.4's change names a row by
// its number under a parent it does not give.
void tellChangedCells(const QAbstractItemView &view, const GridTableReader &table, const QAccessibleTableModelChangeEvent &change)
{
    if (change.modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged || !view.model() || qobject_cast<const QTreeView *>(&view))
        return;
    const int rows = change.lastRow() - change.firstRow() + 1;
    const int columns = change.lastColumn() - change.firstColumn() + 1;
    if (rows <= 0 || columns <= 0 || rows * columns > gridReaderMostToldCells)
        return;
    for (int row = change.firstRow(); row <= change.lastRow(); ++row) {
        for (int column = change.firstColumn(); column <= change.lastColumn(); ++column)
            tellChangedCell(view, table, view.model()->index(row, column, view.rootIndex()));
    }
}

// The items of the rows first to last under the parent that show, with the shown items of their
// open branches: none where the parent's own branch is closed.
QModelIndexList shownTreeRowsAmong(const QTreeView &tree, const QModelIndex &parent, int first, int last)
{
    QModelIndexList shown;
    const QAbstractItemModel *rows = tree.model();
    if (!rows || (parent != tree.rootIndex() && (!tree.isExpanded(parent) || !shownTreeRows(tree).contains(parent))))
        return shown;
    addShownTreeRows(tree, parent, shown, first, last);
    return shown;
}

// A tree's items that came or went (rows added or removed, a branch opened or closed) are told as
// its children added or removed, each shown cell of their rows: a reader that keeps the tree's
// children learns of them. Qt 6.4's tree tells the rows' numbers alone, under a parent it does not
// name, which its bridge tells as no child added or removed. Can go when an item added to a tree's
// open branch reaches the bus as the tree's child added.
void tellRowsComeOrGone(QTreeView &tree, const QModelIndexList &items, QAccessible::Event change)
{
    auto *table = dynamic_cast<GridTableReader *>(QAccessible::queryAccessibleInterface(&tree));
    if (!table || items.size() > gridReaderMostToldCells)
        return; // a tree filled anew is read afresh
    const QList<int> columns = table->columns().logical;
    for (const QModelIndex &item : items) {
        for (const int column : columns) {
            QAccessibleInterface *cell = table->cellInterface(item.siblingAtColumn(column));
            if (!cell)
                continue;
            QAccessibleEvent told(cell, change);
            passOn(&told);
        }
    }
}

void tellBranchesOf(QAbstractItemView *view)
{
    auto *tree = qobject_cast<QTreeView *>(view);
    if (!tree)
        return;
    // The item whose branch opened or closed, or came or went, is a new object to a reader: it reads
    // its state afresh where it meets it, and hears it at once where the item has the focus.
    const auto tell = [tree](const QModelIndex &item) {
        auto *table = dynamic_cast<GridTableReader *>(QAccessible::queryAccessibleInterface(tree));
        if (!table || !item.isValid())
            return;
        table->forgetRow(item);
        const int child = table->childNumber(table->shownCellOfRow(item));
        if (child < 0)
            return;
        QAccessible::State branch;
        branch.expanded = true;
        branch.collapsed = true;
        QAccessibleStateChangeEvent changed(tree, branch);
        changed.setChild(child);
        passOn(&changed);
        if (!tree->hasFocus() || tree->currentIndex().siblingAtColumn(0) != item.siblingAtColumn(0) || focusSettlingIn(tree))
            return;
        QAccessibleEvent focus(tree, QAccessible::Focus);
        focus.setChild(child);
        passOn(&focus);
    };
    QObject::connect(tree, &QTreeView::expanded, tree, [tree, tell](const QModelIndex &item) {
        tell(item);
        QModelIndexList opened;
        addShownTreeRows(*tree, item, opened);
        tellRowsComeOrGone(*tree, opened, QAccessible::ObjectCreated);
    });
    QObject::connect(tree, &QTreeView::collapsed, tree, [tree, tell](const QModelIndex &item) {
        tell(item);
        QModelIndexList closed; // the items the branch showed, its own open branches' too
        addShownTreeRows(*tree, item, closed);
        tellRowsComeOrGone(*tree, closed, QAccessible::ObjectDestroyed);
    });
    QAbstractItemModel *rows = tree->model();
    if (!rows)
        return;
    QObject::connect(rows, &QAbstractItemModel::rowsInserted, tree, [tree, tell](const QModelIndex &parent, int first, int last) {
        tellRowsComeOrGone(*tree, shownTreeRowsAmong(*tree, parent, first, last), QAccessible::ObjectCreated);
        if (parent.isValid() && tree->model() && tree->model()->rowCount(parent) == last - first + 1)
            tell(parent); // its first items: the branch can open
    });
    QObject::connect(rows, &QAbstractItemModel::rowsAboutToBeRemoved, tree, [tree](const QModelIndex &parent, int first, int last) {
        tellRowsComeOrGone(*tree, shownTreeRowsAmong(*tree, parent, first, last), QAccessible::ObjectDestroyed);
    });
    QObject::connect(rows, &QAbstractItemModel::rowsRemoved, tree, [tree, tell](const QModelIndex &parent) {
        if (parent.isValid() && tree->model() && tree->model()->rowCount(parent) == 0)
            tell(parent); // its last item gone: nothing to open
    });
    // An item renamed under another (a seat given its guest, a count under its branch): Qt 6.4
    // tells the row's number alone, which in a tree names no item. Can go when its model change of
    // a tree names the parent.
    QObject::connect(rows, &QAbstractItemModel::dataChanged, tree, [tree](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
        auto *table = dynamic_cast<GridTableReader *>(QAccessible::queryAccessibleInterface(tree));
        if (!table || !topLeft.isValid() || (bottomRight.row() - topLeft.row() + 1) * (bottomRight.column() - topLeft.column() + 1) > gridReaderMostToldCells)
            return;
        for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
            for (int column = topLeft.column(); column <= bottomRight.column(); ++column)
                tellChangedCell(*tree, *table, topLeft.siblingAtRow(row).siblingAtColumn(column));
        }
    });
}

// A caption's new words are its field's new name (a reader names the field by its buddy caption,
// and kept the old words: "Backup data to file" after the box became the restore's), and a tab bar's
// current tab is its name. Qt 6.4 names a field by its buddy but tells the change of the caption's
// text as the caption's alone. Can go when a buddy's new text reaches the bus as its field's new
// name.
void tellNamesFollowing(QAccessibleEvent *event)
{
    if (event->type() != QAccessible::NameChanged || event->child() >= 0)
        return;
    const auto *caption = qobject_cast<const QLabel *>(event->object());
    if (caption && caption->buddy() && caption->buddy()->accessibleName().isEmpty()) {
        QAccessibleEvent named(caption->buddy(), QAccessible::NameChanged);
        passOn(&named);
    }
}

// Tells the reader the grid's current item as the focus: the first shown item made current where
// none is, which the grid then tells itself. False where the grid has no item to tell.
bool tellCurrentItem(QAbstractItemView &view)
{
    auto *table = dynamic_cast<GridTableReader *>(QAccessible::queryAccessibleInterface(&view));
    if (!table || !view.selectionModel())
        return false;
    if (!view.currentIndex().isValid()) {
        const QModelIndex first = table->modelIndex(0, 0);
        if (!first.isValid() || !(first.flags() & Qt::ItemIsEnabled))
            return false;
        view.selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
        return view.currentIndex() == first;
    }
    const int child = table->childNumber(table->shownCellOfRow(view.currentIndex()));
    if (child < 0)
        return false;
    QAccessibleEvent told(&view, QAccessible::Focus);
    told.setChild(child);
    passOn(&told);
    return true;
}

// Where the user's keys bring the focus into a grid (Tab, Shift+Tab, a caption's letter, F6), the
// reader hears the grid and then its current item: the toolkit tells the grid alone (after the
// item, where it made its first item current) and nothing more until the item moves, which in a
// grid of one row it never does. Where a grid takes the focus back from its own cell editor (the
// edit ended, or went on to the next cell's editor), the reader hears only where the focus ends:
// that editor, else the cell; not the grid and the cell on the way. Where the focus comes to a
// grid from another window (a dialog or an alert closed, a dialog opening on its grid), the reader
// hears the grid's current item alone: where in the grid the user is. What is told waits until the
// focus settles, and only while the grid still has it: a screen that opens may pass the focus
// through its grid on the way to a field. Qt 6.4's table tells the focus of the view and of its
// current index as the index moves, nothing as the view is entered again. Can go when entering a
// grid of one row by Tab tells its current cell.
class GridEntries final : public QObject
{
public:
    using QObject::QObject;

    static GridEntries *installed;

    // Whether the event is the focus of a grid whose telling waits until the focus settles, or of
    // a field the focus came back to from a menu.
    bool holds(const QAccessibleEvent &event)
    {
        if (event.type() != QAccessible::Focus)
            return false;
        if (m_backFromMenu && event.object() == m_backFromMenu) {
            m_backFromMenuHeld = true;
            return true;
        }
        return m_held && event.object() == m_held && (event.child() >= 0 || m_holdGrid);
    }

    // Whether a telling waits for the focus to settle.
    bool holding() const { return !m_held.isNull() || !m_backFromMenu.isNull(); }

    // Where the grid's telling waits for the focus to settle, that telling is its current item
    // alone; false where it does not wait.
    bool toldByItemAlone(const QAbstractItemView &view)
    {
        if (m_held != &view)
            return false;
        m_holdGrid = true;
        return true;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
            if (!m_byKey) { // until the key has done its work
                m_byKey = true;
                QTimer::singleShot(0, this, [this] { m_byKey = false; });
            }
            break;
        case QEvent::FocusOut:
            if (watched->isWidgetType())
                m_leaving = static_cast<QWidget *>(watched);
            break;
        case QEvent::FocusIn: {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (watched->isWidgetType() && (reason == Qt::MenuBarFocusReason || reason == Qt::PopupFocusReason))
                backFromMenu(static_cast<QWidget *>(watched));
            else if (QAbstractItemView *view = readableGrid(watched))
                entered(*view, reason);
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    void entered(QAbstractItemView &view, Qt::FocusReason reason)
    {
        const bool fromOwnEditor = m_leaving && view.viewport()->isAncestorOf(m_leaving);
        const bool byKeys = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason
                            || (m_byKey && reason == Qt::OtherFocusReason);
        const bool fromAnotherWindow = reason == Qt::ActiveWindowFocusReason || (m_leaving && m_leaving->window() != view.window());
        if (!fromOwnEditor && !byKeys && !fromAnotherWindow)
            return;
        m_held = &view;
        m_holdGrid = fromOwnEditor || fromAnotherWindow;
        // Long enough for a screen's own moves of the focus that follow on the entry, short enough
        // to come before the user's next key.
        constexpr int settlingMilliseconds = 100;
        QTimer::singleShot(settlingMilliseconds, this, [this] { settle(); });
    }
    // The focus given back to a field as a menu closes is told once the menu's command has run,
    // and only where that opened no dialog: the reader hears the dialog's field, not the field
    // under it on the way (the designer's page before its Page Setup). Qt 6.4's menu bar gives the
    // focus back as its menu closes, before the command that the user chose runs.
    void backFromMenu(QWidget *field)
    {
        m_backFromMenu = field;
        m_backFromMenuHeld = false;
        QTimer::singleShot(0, this, [this] { settleBackFromMenu(); });
    }
    void settleBackFromMenu()
    {
        const QPointer<QWidget> field = m_backFromMenu;
        const bool held = m_backFromMenuHeld;
        m_backFromMenu = nullptr;
        m_backFromMenuHeld = false;
        if (!held || !field || !field->hasFocus() || !field->isVisible())
            return;
        const QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != field->window())
            return; // the command's dialog has the focus, and tells it
        if (QAbstractItemView *view = readableGrid(field); view && tellCurrentItem(*view))
            return;
        QAccessibleEvent told(field.data(), QAccessible::Focus);
        passOn(&told);
    }
    void settle()
    {
        const QPointer<QAbstractItemView> view = m_held;
        m_held = nullptr;
        m_holdGrid = false;
        if (!view || !view->hasFocus() || !view->isVisible() || tellCurrentItem(*view))
            return;
        // A grid without an item to tell (no rows yet) is told itself: its own focus was held for
        // the item, and the focus would otherwise land on it unheard.
        QAccessibleEvent told(view.data(), QAccessible::Focus);
        passOn(&told);
    }

    bool m_byKey = false;
    QPointer<QWidget> m_leaving;
    QPointer<QAbstractItemView> m_held;
    bool m_holdGrid = false;
    QPointer<QWidget> m_backFromMenu;
    bool m_backFromMenuHeld = false; // its focus was told by the toolkit, and held
};

GridEntries *GridEntries::installed = nullptr;

// The windows whose moves of the focus are not told while they settle (GridReader::SettlingFocus),
// each with the focus it had when its first settling began.
struct SettlingWindow
{
    const QWidget *key;
    QPointer<QWidget> window;
    QPointer<QWidget> before;
    QPersistentModelIndex beforeItem; // where the focus was in a grid
    int settlings = 0;
};

// The current item of the grid that has the focus, if any.
QPersistentModelIndex focusedGridItem()
{
    const auto *view = qobject_cast<const QAbstractItemView *>(QApplication::focusWidget());
    return view ? QPersistentModelIndex(view->currentIndex()) : QPersistentModelIndex();
}

QList<SettlingWindow> &settlingWindows()
{
    static QList<SettlingWindow> windows;
    return windows;
}

bool focusSettlingIn(const QObject *object)
{
    const auto *widget = qobject_cast<const QWidget *>(object);
    if (!widget)
        return false;
    const QWidget *window = widget->window();
    return std::any_of(settlingWindows().cbegin(), settlingWindows().cend(), [window](const SettlingWindow &w) { return w.window == window; });
}

// The focus told once where it has landed in the window that settled: in another field, or on
// another item of the same grid (the item it was on gone, a row seated).
void tellSettledFocus(const QWidget *window, const QWidget *before, const QPersistentModelIndex &beforeItem)
{
    QWidget *now = QApplication::focusWidget();
    if (!now || now->window() != window || !now->isVisible())
        return;
    if (now == before) {
        auto *view = readableGrid(now);
        if (view && view->currentIndex().isValid() && QPersistentModelIndex(view->currentIndex()) != beforeItem)
            tellCurrentItem(*view);
        return;
    }
    if (QAbstractItemView *view = readableGrid(now)) {
        if (GridEntries::installed && GridEntries::installed->toldByItemAlone(*view))
            return; // told once the entry settles
        if (tellCurrentItem(*view))
            return;
    }
    QAccessibleEvent told(now, QAccessible::Focus);
    passOn(&told);
}

// An event about one of the program's grids names its cell as the reader counts them; a grid that
// does not have the focus does not tell its current cell.
void readGridEvent(QAccessibleEvent *event)
{
    tellNamesFollowing(event);
    if (event->type() == QAccessible::Focus && focusSettlingIn(event->object()))
        return;
    if (GridEntries::installed && GridEntries::installed->holds(*event))
        return;
    // Any other item view too tells its current cell only while it has the focus (a refresh moves
    // the cell), but for the list a combo box pops up, while it is up: a closed one's item is not
    // where the focus is (Tab round a screen whose one field is a combo box told it).
    const auto *anyView = qobject_cast<const QAbstractItemView *>(event->object());
    if (anyView && event->type() == QAccessible::Focus && event->child() >= 0
        && (!anyView->isVisible() || (!anyView->hasFocus() && anyView->window()->windowType() != Qt::Popup)))
        return;
    QAbstractItemView *view = readableGrid(event->object());
    auto *table = view ? dynamic_cast<GridTableReader *>(QAccessible::queryAccessibleInterface(view)) : nullptr;
    if (!table) {
        passOn(event);
        return;
    }
    if (event->child() < 0) {
        passOn(event);
        if (event->type() == QAccessible::TableModelChanged)
            tellChangedCells(*view, *table, *static_cast<QAccessibleTableModelChangeEvent *>(event));
        return;
    }
    const bool focus = event->type() == QAccessible::Focus;
    if (focus && !view->hasFocus())
        return;
    const QModelIndex cell = focus ? view->currentIndex() : toolkitCell(*view, event->child());
    const int child = table->childNumber(table->shownCellOfRow(cell));
    if (child < 0)
        return;
    if (event->type() == QAccessible::StateChanged) {
        QAccessibleStateChangeEvent told(view, static_cast<QAccessibleStateChangeEvent *>(event)->changedStates());
        told.setChild(child);
        passOn(&told);
        return;
    }
    // Events of other kinds carry more than a cell (a value, a text): they go on as they came.
    static const QList<QAccessible::Event> aboutACell{QAccessible::Focus,           QAccessible::Selection,
                                                      QAccessible::SelectionAdd,    QAccessible::SelectionRemove,
                                                      QAccessible::SelectionWithin, QAccessible::NameChanged,
                                                      QAccessible::DescriptionChanged};
    if (!aboutACell.contains(event->type())) {
        passOn(event);
        return;
    }
    QAccessibleEvent told(view, event->type());
    told.setChild(child);
    passOn(&told);
}

} // namespace

namespace GridReader {

void install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(gridReaderFactory);
    toolkitHandler = QAccessible::installUpdateHandler(readGridEvent);
    if (qApp) {
        GridEntries::installed = new GridEntries(qApp);
        qApp->installEventFilter(GridEntries::installed);
    }
}

bool settled()
{
    return !GridEntries::installed || !GridEntries::installed->holding();
}

SettlingFocus::SettlingFocus(QWidget *window) : m_window(window)
{
    QList<SettlingWindow> &windows = settlingWindows();
    const auto found = std::find_if(windows.begin(), windows.end(), [this](const SettlingWindow &w) { return w.key == m_window; });
    if (found != windows.end())
        ++found->settlings;
    else
        windows.append({m_window, window, QApplication::focusWidget(), focusedGridItem(), 1});
}

SettlingFocus::~SettlingFocus()
{
    QList<SettlingWindow> &windows = settlingWindows();
    const auto found = std::find_if(windows.begin(), windows.end(), [this](const SettlingWindow &w) { return w.key == m_window; });
    if (found == windows.end() || --found->settlings > 0)
        return;
    const SettlingWindow settled = *found;
    windows.erase(found);
    if (settled.window && QAccessible::isActive())
        tellSettledFocus(settled.window, settled.before, settled.beforeItem);
}

} // namespace GridReader
