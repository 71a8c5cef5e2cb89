#include "widgets/gridcolumns.h"

#include "platform/storedrowsmodel.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTreeView>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace {

int gridLastShownColumn(const QHeaderView &header)
{
    for (int visual = header.count() - 1; visual >= 0; --visual) {
        const int logical = header.logicalIndex(visual);
        if (!header.isSectionHidden(logical))
            return logical;
    }
    return -1;
}

// What decides a cell's width besides its delegate: the value it shows, whether it has a check box
// and the room its view gives it before it (a tree's indentation). A cell with a font, a picture or
// a size of its own, or a value with no text form, has no look: it is measured on its own.
struct GridCellLook
{
    const QAbstractItemDelegate *delegate = nullptr;
    int type = 0;
    bool check = false;
    int indent = 0;
    QString text;

    bool operator==(const GridCellLook &other) const = default;
};

size_t qHash(const GridCellLook &look, size_t seed = 0)
{
    return qHashMulti(seed, quintptr(look.delegate), look.type, look.check, look.indent, look.text);
}

std::optional<GridCellLook> gridCellLook(const QAbstractItemView &view, const QModelIndex &index, int indent)
{
    std::array<QModelRoleData, 5> roles{QModelRoleData(Qt::DisplayRole), QModelRoleData(Qt::CheckStateRole),
                                        QModelRoleData(Qt::FontRole), QModelRoleData(Qt::DecorationRole),
                                        QModelRoleData(Qt::SizeHintRole)};
    index.model()->multiData(index, roles);
    if (roles[2].data().isValid() || roles[3].data().isValid() || roles[4].data().isValid())
        return std::nullopt;
    const QVariant &shown = roles[0].data();
    if (shown.isValid() && !shown.canConvert<QString>())
        return std::nullopt;
    return GridCellLook{view.itemDelegateForIndex(index), shown.typeId(), roles[1].data().isValid(), indent, shown.toString()};
}

// The width of a plain text's letters, their advances summed one by one: within a pixel or two of
// the shaped text for letters of the Latin alphabets (kerning moves a pair a little, a ligature only
// narrows). Nothing for any other letter, a mark, a tab or a line break: such a text is measured in
// full.
class GridLetterWidths
{
public:
    explicit GridLetterWidths(const QFont &font) : m_metrics(font) { m_advances.fill(-1); }

    std::optional<int> width(const QString &text)
    {
        int sum = 0;
        for (const QChar letter : text) {
            if (letter.unicode() >= m_advances.size())
                return std::nullopt;
            int &advance = m_advances[letter.unicode()];
            if (advance < 0) {
                if (!letter.isPrint())
                    return std::nullopt;
                advance = m_metrics.horizontalAdvance(letter);
            }
            sum += advance;
        }
        return sum;
    }

private:
    QFontMetrics m_metrics;
    std::array<int, 0x0250> m_advances; // of the letters up to U+024F, each found once; -1 until then
};

// The width one column's cells need, as the view's own sizing measures them, for the cells given one
// by one: each look once (a date or a number repeats often), and of the plain texts in the view's
// own delegate only those whose letters, with the room before them, come within a margin of the
// widest's (a list of names lays out a handful, not a thousand).
class GridColumnMeasure
{
public:
    explicit GridColumnMeasure(const QAbstractItemView &view)
        : m_view(view), m_letters(view.font()),
          m_plainDelegate(view.itemDelegate() && view.itemDelegate()->metaObject() == &QStyledItemDelegate::staticMetaObject
                              ? view.itemDelegate()
                              : nullptr)
    {
    }

    // A cell and the room its view gives it before its contents (a tree's indentation).
    void add(const QModelIndex &index, int indent)
    {
        if (std::optional<GridCellLook> look = gridCellLook(m_view, index, indent)) {
            if (m_looksMeasured.contains(*look))
                return;
            if (m_plainDelegate && look->delegate == m_plainDelegate && look->type == QMetaType::QString) {
                if (const std::optional<int> sum = m_letters.width(look->text)) {
                    const int letters = *sum + indent;
                    m_texts.push_back({index, look->check, indent, letters});
                    m_widestLetters[look->check] = std::max(m_widestLetters[look->check], letters);
                    m_looksMeasured.insert(std::move(*look));
                    return;
                }
            }
            m_looksMeasured.insert(std::move(*look));
        }
        m_width = std::max(m_width, m_view.sizeHintForIndex(index).width() + indent);
    }

    // -1 when no cell was given.
    int width() const
    {
        int width = m_width;
        for (const Text &text : m_texts) {
            const int widest = m_widestLetters[text.check];
            if (text.letters >= widest - std::max(8, widest / 8))
                width = std::max(width, m_view.sizeHintForIndex(text.index).width() + text.indent);
        }
        return width;
    }

private:
    // A text of the view's own delegate that need not be measured in full unless its letters come
    // near the widest's.
    struct Text
    {
        QModelIndex index;
        bool check = false;
        int indent = 0;
        int letters = 0;
    };

    const QAbstractItemView &m_view;
    GridLetterWidths m_letters;
    const QAbstractItemDelegate *m_plainDelegate;
    QSet<GridCellLook> m_looksMeasured;
    std::vector<Text> m_texts;
    std::array<int, 2> m_widestLetters{-1, -1}; // without and with a check box
    int m_width = -1;
};

// The width a column's cells need. A shown grid measures the rows in view and a bounded number
// around them (its header's resize precision); a grid not shown yet would measure every row, so it
// measures as many rows from its first instead.
int gridCellsWidth(const QTableView &grid, int column)
{
    if (grid.isVisible())
        return static_cast<const QAbstractItemView &>(grid).sizeHintForColumn(column);
    const QAbstractItemModel *model = grid.model();
    if (!model)
        return -1;
    const int rows = model->rowCount(grid.rootIndex());
    const int precision = grid.horizontalHeader()->resizeContentsPrecision();
    const int measured = precision < 0 ? rows : std::min(rows, std::max(1, precision));
    // Of rows a stored grid shows alike, one row each (a panel of a thousand birthdays shows a few
    // dozen dates): the first not hidden, unless a delegate of its own measures another.
    const auto *stored = grid.rootIndex().isValid() ? nullptr : qobject_cast<const StoredGridModel *>(model);
    const QList<int> alike = stored ? stored->rowsShownAlike(column, measured) : QList<int>();
    std::vector<const QAbstractItemDelegate *> measuredBy(alike.size(), nullptr);
    GridColumnMeasure measure(grid);
    for (int row = 0; row < measured; ++row) {
        if (grid.isRowHidden(row))
            continue;
        const QModelIndex index = model->index(row, column, grid.rootIndex());
        const int first = row < alike.size() ? alike[row] : -1;
        if (first >= 0 && first <= row) {
            const QAbstractItemDelegate *delegate = grid.itemDelegateForIndex(index);
            const QAbstractItemDelegate *&measuredFirst = measuredBy[std::size_t(first)];
            if (delegate && measuredFirst == delegate)
                continue;
            measuredFirst = delegate;
        }
        measure.add(index, 0);
    }
    const int width = measure.width();
    return width < 0 ? -1 : (grid.showGrid() ? width + 1 : width);
}

// The rows a tree shows one under another, in order: its top-level rows and the rows of every
// expanded one, hidden rows and theirs left out, each with its depth. Stops once more than `most`
// are found (-1: no bound); false then.
bool gridTreeRowsInView(const QTreeView &tree, const QModelIndex &parent, int depth, int most,
                        std::vector<std::pair<QModelIndex, int>> &rows)
{
    const QAbstractItemModel *model = tree.model();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        if (tree.isRowHidden(row, parent))
            continue;
        const QModelIndex index = model->index(row, 0, parent);
        if (most >= 0 && qsizetype(rows.size()) >= most)
            return false;
        rows.emplace_back(index, depth);
        if (tree.isExpanded(index) && !gridTreeRowsInView(tree, index, depth + 1, most, rows))
            return false;
    }
    return true;
}

// The width a tree's column needs, as the tree measures it: every row in view, a row spanning the
// columns left out, the cells of the tree's own column with their indentation. A tree with more
// rows in view than its header's resize precision measures the rows near those on screen: that is
// left to the tree.
int gridTreeCellsWidth(const QTreeView &tree, int column)
{
    const QAbstractItemModel *model = tree.model();
    if (!model)
        return -1;
    const int precision = tree.header()->resizeContentsPrecision();
    std::vector<std::pair<QModelIndex, int>> rows;
    if (precision == 0 || !gridTreeRowsInView(tree, tree.rootIndex(), 0, precision, rows))
        return static_cast<const QAbstractItemView &>(tree).sizeHintForColumn(column);
    if (rows.empty())
        return -1;
    const int treeColumn = tree.treePosition() >= 0 ? tree.treePosition() : tree.header()->logicalIndex(0);
    const int rootIndent = tree.rootIsDecorated() ? 1 : 0;
    GridColumnMeasure measure(tree);
    for (const auto &[index, depth] : rows) {
        if (tree.isFirstColumnSpanned(index.row(), index.parent()))
            continue;
        measure.add(index.siblingAtColumn(column), column == treeColumn ? (depth + rootIndent) * tree.indentation() : 0);
    }
    return std::max(0, measure.width());
}

// Sizes the last shown column of its grid whenever the grid's width changes. What the column's
// cells need is measured once for the rows the grid holds, not at every resize (a grid being shown
// and laid out is resized several times, and measuring a thousand rows lays out their texts): the
// measure is taken again once the rows, their texts or the grid's font change.
class GridLastColumnFiller final : public QObject
{
public:
    explicit GridLastColumnFiller(QTableView *grid) : QObject(grid), m_grid(grid), m_viewport(grid->viewport())
    {
        grid->horizontalHeader()->setStretchLastSection(false);
        m_viewport->installEventFilter(this);
        grid->installEventFilter(this);
    }

    // Called by the screen after it sized the columns; so also when the grid's model was replaced.
    void fit()
    {
        watchModel();
        QHeaderView *header = m_grid->horizontalHeader();
        const int last = gridLastShownColumn(*header);
        if (last < 0 || m_fitting)
            return;
        m_fitting = true;
        const int others = header->length() - header->sectionSize(last);
        const int wanted = std::max(header->sectionSizeHint(last), cellsWidth(last));
        header->resizeSection(last, std::max(wanted, m_grid->viewport()->width() - others));
        m_fitting = false;
    }

protected:
    // The viewport is compared with the one watched from the start, not asked of the grid: the
    // viewport still has events while the grid is being destroyed around it.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && watched == m_viewport)
            fit();
        else if (event->type() == QEvent::FontChange && watched == m_grid)
            forgetWidth();
        return QObject::eventFilter(watched, event);
    }

private:
    int cellsWidth(int column)
    {
        if (m_measuredColumn != column) {
            m_cellsWidth = gridCellsWidth(*m_grid, column);
            m_measuredColumn = column;
        }
        return m_cellsWidth;
    }

    void forgetWidth() { m_measuredColumn = -1; }

    void watchModel()
    {
        QAbstractItemModel *model = m_grid->model();
        if (model == m_model)
            return;
        if (m_model)
            disconnect(m_model, nullptr, this, nullptr);
        m_model = model;
        forgetWidth();
        if (!model)
            return;
        connect(model, &QAbstractItemModel::modelReset, this, &GridLastColumnFiller::forgetWidth);
        connect(model, &QAbstractItemModel::layoutChanged, this, &GridLastColumnFiller::forgetWidth);
        connect(model, &QAbstractItemModel::rowsInserted, this, &GridLastColumnFiller::forgetWidth);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &GridLastColumnFiller::forgetWidth);
        connect(model, &QAbstractItemModel::rowsMoved, this, &GridLastColumnFiller::forgetWidth);
        connect(model, &QAbstractItemModel::dataChanged, this, &GridLastColumnFiller::forgetWidth);
        connect(model, &QAbstractItemModel::columnsInserted, this, &GridLastColumnFiller::forgetWidth);
        connect(model, &QAbstractItemModel::columnsRemoved, this, &GridLastColumnFiller::forgetWidth);
        connect(model, &QAbstractItemModel::columnsMoved, this, &GridLastColumnFiller::forgetWidth);
    }

    QTableView *m_grid;
    QObject *m_viewport;
    QPointer<QAbstractItemModel> m_model;
    int m_measuredColumn = -1; // the column m_cellsWidth was measured for, -1 when none is valid
    int m_cellsWidth = -1;
    bool m_fitting = false;
};

// Widens its grid's figure columns when the grid's model changes them.
class GridFigureWidener final : public QObject
{
public:
    GridFigureWidener(QTableView *grid, QAbstractItemModel *model) : QObject(grid), m_grid(grid), m_model(model)
    {
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                    if (topLeft.parent() == m_grid->rootIndex())
                        widen(topLeft.row(), bottomRight.row(), topLeft.column(), bottomRight.column());
                });
        connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &parent, int first, int last) {
            if (parent == m_grid->rootIndex())
                widen(first, last, 0, m_model->columnCount(parent) - 1);
        });
        connect(model, &QAbstractItemModel::modelReset, this, [this] { widenEveryRow(); });
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] { widenEveryRow(); });
    }

    bool watches(const QAbstractItemModel *model) const { return m_model == model; }

private:
    void widenEveryRow()
    {
        const int rows = m_model->rowCount(m_grid->rootIndex());
        if (rows > 0)
            widen(0, rows - 1, 0, m_model->columnCount(m_grid->rootIndex()) - 1);
    }

    // A few rows are measured one by one; more, as the grid measures a column.
    void widen(int firstRow, int lastRow, int firstColumn, int lastColumn)
    {
        if (m_grid->model() != m_model)
            return;
        const QModelIndex root = m_grid->rootIndex();
        for (int column = std::max(0, firstColumn); column <= lastColumn; ++column) {
            if (m_grid->isColumnHidden(column) || !holdsFigures(m_model->index(firstRow, column, root)))
                continue;
            int needed = m_grid->horizontalHeader()->sectionSizeHint(column);
            if (lastRow - firstRow < 8) {
                for (int row = firstRow; row <= lastRow; ++row)
                    needed = std::max(needed, m_grid->sizeHintForIndex(m_model->index(row, column, root)).width() +
                                                  (m_grid->showGrid() ? 1 : 0));
            } else {
                needed = std::max(needed, gridCellsWidth(*m_grid, column));
            }
            if (needed > m_grid->columnWidth(column))
                m_grid->setColumnWidth(column, needed);
        }
    }

    static bool holdsFigures(const QModelIndex &index)
    {
        const QVariant alignment = index.data(Qt::TextAlignmentRole);
        return alignment.isValid() && (Qt::Alignment(alignment.toInt()) & Qt::AlignRight);
    }

    QTableView *m_grid;
    QPointer<QAbstractItemModel> m_model;
};

// Turns off the bold heading of the selected columns on every header as it is first shown.
// Keeps a header's sections at least as wide as their headings need, whatever set one narrower: a
// width in twips from a smaller font, a model reset that gives every section the default size, a
// font changed after the widths were set. A section the user narrows by hand stays as left. The
// check runs once the event loop turns, after the screen has set its widths.
class GridHeadingKeeper final : public QObject
{
public:
    explicit GridHeadingKeeper(QHeaderView *header) : QObject(header), m_header(header)
    {
        connect(header, &QHeaderView::sectionResized, this, [this](int logical, int, int) {
            if (m_pressed)
                m_userSized.insert(logical);
            else
                schedule();
        });
        connect(header, &QHeaderView::sectionCountChanged, this, &GridHeadingKeeper::schedule);
        header->installEventFilter(this);
        header->viewport()->installEventFilter(this);
        schedule();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            m_pressed = watched == m_header->viewport();
            break;
        case QEvent::MouseButtonRelease:
            m_pressed = false;
            break;
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::Show:
            if (watched == m_header)
                schedule();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void schedule()
    {
        watchModel();
        if (m_pending)
            return;
        m_pending = true;
        QMetaObject::invokeMethod(this, [this] { keepWhole(); }, Qt::QueuedConnection);
    }

    void watchModel()
    {
        QAbstractItemModel *model = m_header->model();
        if (model == m_model)
            return;
        if (m_model)
            disconnect(m_model, nullptr, this, nullptr);
        m_model = model;
        m_userSized.clear();
        if (!model)
            return;
        connect(model, &QAbstractItemModel::modelReset, this, [this] {
            m_userSized.clear();
            schedule();
        });
        connect(model, &QAbstractItemModel::headerDataChanged, this, &GridHeadingKeeper::schedule);
        connect(model, &QAbstractItemModel::layoutChanged, this, &GridHeadingKeeper::schedule);
    }

    void keepWhole()
    {
        m_pending = false;
        watchModel();
        if (!m_model || m_header->orientation() != Qt::Horizontal || m_header->isHidden())
            return;
        const int last = gridLastShownColumn(*m_header);
        for (int logical = 0; logical < m_header->count(); ++logical) {
            const int size = m_header->sectionSize(logical);
            const QHeaderView::ResizeMode mode = m_header->sectionResizeMode(logical);
            const bool sizedByQt = mode == QHeaderView::Stretch || mode == QHeaderView::ResizeToContents
                                   || (logical == last && m_header->stretchLastSection());
            if (m_header->isSectionHidden(logical) || size == 0 || m_userSized.contains(logical) || sizedByQt)
                continue;
            const int needed = m_header->sectionSizeHint(logical);
            if (needed > size)
                m_header->resizeSection(logical, needed);
        }
    }

    QHeaderView *m_header;
    QPointer<QAbstractItemModel> m_model;
    QSet<int> m_userSized;
    bool m_pressed = false;
    bool m_pending = false;
};

// The program's rule for every grid's headings: each keeps its font when the selection reaches its
// column (a bold heading is wider than the room its column was given, and was cut), and its
// column never narrower than it needs.
class GridWholeHeadings final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish) {
            if (auto *header = qobject_cast<QHeaderView *>(watched)) {
                header->setHighlightSections(false);
                GridColumns::keepHeadingWhole(header);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

namespace GridColumns {

void setWidthKeepingHeading(QTableView *grid, int column, int width)
{
    grid->setColumnWidth(column, std::max(width, grid->horizontalHeader()->sectionSizeHint(column)));
}

void sizeToContents(QTableView *grid)
{
    if (!grid->model())
        return;
    grid->ensurePolished();
    QHeaderView *header = grid->horizontalHeader();
    for (int column = 0; column < grid->model()->columnCount(grid->rootIndex()); ++column) {
        if (grid->isColumnHidden(column))
            continue;
        const int needed = std::max(header->sectionSizeHint(column), gridCellsWidth(*grid, column));
        header->resizeSection(column, std::clamp(needed, header->minimumSectionSize(), header->maximumSectionSize()));
    }
}

void sizeToContents(QTreeView *tree)
{
    if (!tree->model())
        return;
    tree->ensurePolished();
    QHeaderView *header = tree->header();
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        const int cells = gridTreeCellsWidth(*tree, column);
        header->resizeSection(column, std::max(cells, header->isHidden() ? 0 : header->sectionSizeHint(column)));
    }
}

void widenToContents(QTableView *grid)
{
    if (!grid->model())
        return;
    // The first time, the columns take their contents' widths, narrower than the default ones too.
    static const char *const sized = "kelvoraColumnsSized";
    if (!grid->property(sized).toBool()) {
        grid->resizeColumnsToContents();
        grid->setProperty(sized, true);
        return;
    }
    QHeaderView *header = grid->horizontalHeader();
    for (int column = 0; column < grid->model()->columnCount(); ++column) {
        if (grid->isColumnHidden(column))
            continue;
        const int needed = std::max(header->sectionSizeHint(column),
                                    static_cast<const QAbstractItemView *>(grid)->sizeHintForColumn(column));
        if (needed > grid->columnWidth(column))
            grid->setColumnWidth(column, needed);
    }
}

void widenForFigures(QTableView *grid)
{
    QAbstractItemModel *model = grid->model();
    if (!model)
        return;
    for (QObject *child : grid->children()) {
        if (const auto *widener = dynamic_cast<GridFigureWidener *>(child); widener && widener->watches(model))
            return;
    }
    new GridFigureWidener(grid, model);
}

void fillWithLastColumn(QTableView *grid)
{
    GridLastColumnFiller *filler = nullptr;
    for (QObject *child : grid->children()) {
        if (!filler)
            filler = dynamic_cast<GridLastColumnFiller *>(child);
    }
    if (!filler)
        filler = new GridLastColumnFiller(grid);
    filler->fit();
}

void widenToEntries(QAbstractItemView *view, int least, int most)
{
    const int entries = view->sizeHintForColumn(0);
    const int needed = entries + 2 * view->frameWidth() + view->verticalScrollBar()->sizeHint().width();
    view->setMinimumWidth(std::clamp(needed, least, most));
}

void keepHeadingWhole(QHeaderView *header)
{
    if (header->orientation() != Qt::Horizontal)
        return;
    for (QObject *child : header->children()) {
        if (dynamic_cast<GridHeadingKeeper *>(child))
            return;
    }
    new GridHeadingKeeper(header);
}

void keepHeadingsWhole()
{
    static QPointer<GridWholeHeadings> installed;
    if (!qApp || installed)
        return;
    installed = new GridWholeHeadings(qApp);
    qApp->installEventFilter(installed);
}

} // namespace GridColumns
