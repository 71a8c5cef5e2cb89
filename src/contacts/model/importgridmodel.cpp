/*
 * Shows the import grid in two views without copying a cell. The table model reaches grid rows and
 * columns by adding 1 to its own, and a proxy for each view shifts the row by a fixed offset. An
 * edit passes from the proxy through setData into the grid and comes back as dataChanged, which
 * the proxy repeats in its own rows. After the grid is changed as a whole, reset() must be called;
 * its two signals reset the proxies too.
 */
#include "contacts/model/importgridmodel.h"

#include <algorithm>

QVariant ImportGridModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return m_grid.text(index.row() + 1, index.column() + 1);
}

QVariant ImportGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    return orientation == Qt::Horizontal ? m_grid.text(0, section + 1) : m_grid.text(section + 1, 0);
}

Qt::ItemFlags ImportGridModel::flags(const QModelIndex &index) const
{
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool ImportGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid())
        return false;
    const QString text = value.toString();
    // An editor closed on the same text is no edit: neither signal goes out.
    if (text == m_grid.text(index.row() + 1, index.column() + 1))
        return false;
    m_grid.setText(index.row() + 1, index.column() + 1, text);
    emit dataChanged(index, index);
    emit edited(index.row() + 1, index.column() + 1);
    return true;
}

void ImportGridModel::reset()
{
    beginResetModel();
    endResetModel();
}

void ImportRowsFilter::setSourceModel(QAbstractItemModel *source)
{
    beginResetModel();
    // Otherwise a former source would go on resetting this proxy and reporting its cells as
    // changed.
    if (sourceModel())
        disconnect(sourceModel(), nullptr, this, nullptr);
    QAbstractProxyModel::setSourceModel(source);
    // The grid's model changes as a whole or a cell at a time.
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, &ImportRowsFilter::beginResetModel);
    connect(source, &QAbstractItemModel::modelReset, this, &ImportRowsFilter::endResetModel);
    connect(source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) {
                // With an offset of 2, a change to source rows 0 to 4 becomes rows 0 to 2 here. A
                // change to source row 1 alone gives last = -1, so no change of cells is reported.
                const int first = std::max(topLeft.row() - offset(), 0);
                const int last = std::min(bottomRight.row() - offset(), rowCount() - 1);
                if (first <= last)
                    emit dataChanged(index(first, topLeft.column()), index(last, bottomRight.column()), roles);
                if (!m_frozen && topLeft.row() < offset()) // a name chosen or written above the rows
                    emit headerDataChanged(Qt::Horizontal, topLeft.column(), bottomRight.column());
            });
    endResetModel();
}

void ImportRowsFilter::setFrozenCount(int count)
{
    if (count == m_count)
        return;
    beginResetModel();
    m_count = count;
    endResetModel();
}

int ImportRowsFilter::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !sourceModel())
        return 0;
    const int rows = sourceModel()->rowCount();
    // With 10 source rows and a count of 3, the frozen part has 3 rows and the other 7. A count
    // above the source's rows leaves the lower part empty, not negative.
    return m_frozen ? std::min(m_count, rows) : std::max(rows - m_count, 0);
}

int ImportRowsFilter::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !sourceModel() ? 0 : sourceModel()->columnCount();
}

QModelIndex ImportRowsFilter::index(int row, int column, const QModelIndex &parent) const
{
    return hasIndex(row, column, parent) ? createIndex(row, column) : QModelIndex();
}

QModelIndex ImportRowsFilter::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!proxyIndex.isValid() || !sourceModel())
        return {};
    return sourceModel()->index(proxyIndex.row() + offset(), proxyIndex.column());
}

QModelIndex ImportRowsFilter::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid())
        return {};
    // A row of the other part falls outside this one's range, and index() then gives an invalid
    // index: with a count of 3, source row 1 becomes -2 below, and source row 5 lies past the
    // frozen rows.
    return index(sourceIndex.row() - offset(), sourceIndex.column());
}

QVariant ImportRowsFilter::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!sourceModel())
        return {};
    if (role == Qt::AccessibleTextRole && orientation == Qt::Horizontal && !m_frozen)
        return columnHeading(section);
    return sourceModel()->headerData(orientation == Qt::Vertical ? section + offset() : section, orientation, role);
}

QString ImportRowsFilter::columnHeading(int column) const
{
    // The topmost cell with words wins; one holding only blanks is passed over.
    for (int row = 0; row < offset(); ++row) {
        const QString words = sourceModel()->index(row, column).data(Qt::DisplayRole).toString().simplified();
        if (!words.isEmpty())
            return words;
    }
    return sourceModel()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}
