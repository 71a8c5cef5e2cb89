#pragma once

#include "contacts/model/nameimportgrid.h"
#include "platform/modelapi.h"

#include <QAbstractTableModel>
#include <QAbstractProxyModel>

KELVORA_MODEL_API_BEGIN

// The name import's grid seen through a table model: model row r is grid row r + 1, model column c
// grid column c + 1; the heading row and the number column are the view's headers. It edits the
// grid in memory (nothing is stored until the import), so it stands on no stored-rows base.
class ImportGridModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ImportGridModel(NameImportGrid &grid, QObject *parent) : QAbstractTableModel(parent), m_grid(grid) {}

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_grid.rows() - 1; }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_grid.cols() - 1; }
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    // Shows the grid afresh after it was changed as a whole.
    void reset();

signals:
    // After the user changed the cell's text (row and col of the grid).
    void edited(int row, int col);

private:
    NameImportGrid &m_grid;
};

// The rows one of the two views of the import grid shows: the frozen rows at the top, or the rows
// below them. The rows are the grid's own moved by the frozen count, so the view of a file of
// millions of rows keeps no table of them. The rows below show no headings: a reader hears each
// column's heading as what the frozen rows say it holds (Qt::AccessibleTextRole).
class ImportRowsFilter final : public QAbstractProxyModel
{
    Q_OBJECT
public:
    ImportRowsFilter(bool frozen, QObject *parent) : QAbstractProxyModel(parent), m_frozen(frozen) {}
    void setSourceModel(QAbstractItemModel *source) override;
    void setFrozenCount(int count);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &) const override { return {}; }
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    // The source row of the first row shown.
    int offset() const { return m_frozen ? 0 : m_count; }
    // What the data column holds as the frozen rows above it say: the column name chosen in the
    // mapping row, else the file's own name for it, else the heading shown above it ("Column 2").
    QString columnHeading(int column) const;

    bool m_frozen;
    int m_count = 1;
};

KELVORA_MODEL_API_END
