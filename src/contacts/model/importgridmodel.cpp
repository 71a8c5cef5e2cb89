#include "contacts/model/importgridmodel.h"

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

void ImportRowsFilter::setFrozenCount(int count)
{
    m_count = count;
    invalidateFilter();
}

bool ImportRowsFilter::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    return m_frozen ? sourceRow < m_count : sourceRow >= m_count;
}
