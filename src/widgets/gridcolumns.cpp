#include "widgets/gridcolumns.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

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

// Sizes the last shown column of its grid whenever the grid's width changes.
class GridLastColumnFiller final : public QObject
{
public:
    explicit GridLastColumnFiller(QTableView *grid) : QObject(grid), m_grid(grid)
    {
        grid->horizontalHeader()->setStretchLastSection(false);
        grid->viewport()->installEventFilter(this);
    }

    void fit()
    {
        QHeaderView *header = m_grid->horizontalHeader();
        const int last = gridLastShownColumn(*header);
        if (last < 0 || m_fitting)
            return;
        m_fitting = true;
        const int others = header->length() - header->sectionSize(last);
        const int wanted = std::max(header->sectionSizeHint(last), static_cast<const QAbstractItemView *>(m_grid)->sizeHintForColumn(last));
        header->resizeSection(last, std::max(wanted, m_grid->viewport()->width() - others));
        m_fitting = false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_grid->viewport() && event->type() == QEvent::Resize)
            fit();
        return QObject::eventFilter(watched, event);
    }

private:
    QTableView *m_grid;
    bool m_fitting = false;
};

// Turns off the bold heading of the selected columns on every header as it is first shown.
class GridPlainHeadings final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish) {
            if (auto *header = qobject_cast<QHeaderView *>(watched))
                header->setHighlightSections(false);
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

void keepHeadingsPlain()
{
    static QPointer<GridPlainHeadings> installed;
    if (!qApp || installed)
        return;
    installed = new GridPlainHeadings(qApp);
    qApp->installEventFilter(installed);
}

} // namespace GridColumns
