#pragma once

#include "platform/dberror.h"
#include "platform/localetext.h"
#include "platform/modelapi.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

#include <utility>

KELVORA_MODEL_API_BEGIN

class Connection;

// What every grid over stored rows shares, however it keeps them: the column headings it was
// given, flags, and the cell edit whose failure the grid signals (editFailed) while the cell keeps
// its stored value and setData answers false. The model reports nothing itself: the screen that
// shows the grid connects the signal to the way it reports failures.
class StoredGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    StoredGridModel(QStringList headings, QObject *parent) : QAbstractTableModel(parent), m_headings(std::move(headings)) {}

    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_headings.size());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override
    {
        if (orientation == Qt::Horizontal) {
            if (role == Qt::DisplayRole)
                return m_headings.value(section);
            return role == Qt::TextAlignmentRole && m_centred ? QVariant(int(Qt::AlignCenter)) : QVariant();
        }
        if (m_rowHeadings == RowHeadings::Numbered) // in the locale's digits, as every figure shows
            return role == Qt::DisplayRole ? QVariant(LocaleText::number(section + 1))
                                           : QAbstractTableModel::headerData(section, orientation, role);
        return QVariant();
    }

    // For each of the first `rows` rows (at most the rows held), the first row whose cell in the
    // column shows the same: the same text of the same kind of value, with a check box or without,
    // and nothing else of its own (font, picture, size); a row shown unlike every earlier one names
    // itself. Empty where the model does not tell (the default): a grid sizing its columns then
    // measures every row's cell, where otherwise it measures one row of each look.
    virtual QList<int> rowsShownAlike(int column, int rows) const
    {
        Q_UNUSED(column);
        Q_UNUSED(rows);
        return {};
    }

signals:
    // A cell edit failed in the data layer and wrote nothing; the cell keeps its stored value.
    void editFailed(const DbError &failure);

protected:
    enum class RowHeadings { None, Numbered };
    // Headings centred; by default no row headings, as the event editors' grids show them.
    void centreHeadings(RowHeadings rows = RowHeadings::None)
    {
        m_centred = true;
        m_rowHeadings = rows;
    }
    // Rows numbered in their headings (as by default) or not headed at all.
    void setRowHeadings(RowHeadings rows) { m_rowHeadings = rows; }

    // Shows another heading over a column.
    void setHeading(int section, const QString &heading)
    {
        if (section < 0 || section >= m_headings.size())
            return;
        m_headings[section] = heading;
        emit headerDataChanged(Qt::Horizontal, section, section);
    }

    // Puts other headings, as many as the grid's columns, in place of the ones shown: only between
    // beginResetModel and endResetModel, since the columns come and go with them.
    void replaceHeadings(QStringList headings) { m_headings = std::move(headings); }

    Qt::ItemFlags rowFlags(const QModelIndex &index, bool editable) const
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        return editable ? base | Qt::ItemIsEditable : base;
    }

    // Runs a cell's write and keep; a failure is signalled (editFailed) and answers false, success
    // tells the views of the cell.
    template <class Write>
    bool storeEdit(const QModelIndex &index, Write write)
    {
        try {
            write();
        } catch (const DbError &failure) {
            emit editFailed(failure);
            return false;
        }
        emit dataChanged(index, index);
        return true;
    }

private:
    QStringList m_headings;
    bool m_centred = false;
    RowHeadings m_rowHeadings = RowHeadings::Numbered;
};

// The headings of a grid whose columns are described in a list, each column's from its member.
template <class Column>
QStringList columnHeadings(const QList<Column> &columns, QString Column::*heading)
{
    QStringList headings;
    headings.reserve(columns.size());
    for (const Column &column : columns)
        headings << column.*heading;
    return headings;
}

// A grid model over rows read whole from the database on a connection, one Row each. The derived
// model shows and edits the cells; a finished edit is written at once on the connection. The base
// holds the rows, reloads them, appends the row a store just added and removes the row whose stored
// copy it deletes.
template <class Row>
class StoredRowsModel : public StoredGridModel
{
public:
    StoredRowsModel(QStringList headings, QObject *parent) : StoredGridModel(std::move(headings), parent) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : int(m_rows.size()); }

protected:
    // Shows the rows that read gives on the connection; no connection shows none. A read that
    // fails leaves the grid empty and passes the failure on.
    template <class Read>
    void reload(Connection *connection, Read read)
    {
        beginResetModel();
        m_connection = connection;
        m_rows.clear();
        try {
            if (connection)
                m_rows = read(*connection);
        } catch (...) {
            endResetModel();
            throw;
        }
        endResetModel();
    }

    // Shows these rows, already read, in place of the ones shown.
    void showRows(QList<Row> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }

    // The same under other headings, for grids whose columns follow their rows.
    void showRows(QList<Row> rows, QStringList headings)
    {
        beginResetModel();
        m_rows = std::move(rows);
        replaceHeadings(std::move(headings));
        endResetModel();
    }

    // Shows no rows and forgets the connection.
    void showNone()
    {
        beginResetModel();
        m_connection = nullptr;
        m_rows.clear();
        endResetModel();
    }

    bool holdsRow(const QModelIndex &index) const { return index.isValid() && index.row() < m_rows.size(); }

    // Appends a row already stored; returns its row.
    int appendRow(Row row)
    {
        const int at = int(m_rows.size());
        beginInsertRows(QModelIndex(), at, at);
        m_rows.append(std::move(row));
        endInsertRows();
        return at;
    }

    // Takes a row out of the grid only (its stored copy is gone or stays); false when there is none.
    bool dropRow(int row)
    {
        if (row < 0 || row >= m_rows.size())
            return false;
        beginRemoveRows(QModelIndex(), row, row);
        m_rows.removeAt(row);
        endRemoveRows();
        return true;
    }

    // Deletes the stored copy of the row (a deleteStored that throws keeps the row), then the row;
    // returns the row that nextRow(count, removed) makes current afterwards, or -1 for none.
    template <class DeleteStored>
    int removeStoredRow(int row, int (*nextRow)(int count, int removed), DeleteStored deleteStored)
    {
        if (row < 0 || row >= m_rows.size())
            return -1;
        const int next = nextRow(int(m_rows.size()), row);
        deleteStored(m_rows.at(row));
        dropRow(row);
        return next;
    }

    // The same where the grid chooses no row afterwards.
    template <class DeleteStored>
    void removeStoredRow(int row, DeleteStored deleteStored)
    {
        removeStoredRow(row, [](int, int) { return -1; }, deleteStored);
    }

    Connection *m_connection = nullptr;
    QList<Row> m_rows;
};

// The same grid with its cells kept row after row in one flat list, as many to a row as there
// are columns: one allocation for every row, for lists of thousands of rows read afresh often.
class StoredCellsModel : public StoredGridModel
{
public:
    StoredCellsModel(QStringList headings, QObject *parent) : StoredGridModel(headings, parent), m_width(headings.size())
    {
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_rowCount; }

    // Drops rows from the grid only (the caller has dealt with what they show).
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override
    {
        if (parent.isValid() || row < 0 || count <= 0 || row + count > m_rowCount)
            return false;
        beginRemoveRows(parent, row, row + count - 1);
        m_cells.remove(row * m_width, count * m_width);
        m_rowCount -= count;
        endRemoveRows();
        return true;
    }

protected:
    // Shows these cells, row after row, in place of the ones shown.
    void showCells(QList<QVariant> cells)
    {
        beginResetModel();
        m_rowCount = m_width > 0 ? int(cells.size() / m_width) : 0;
        m_cells = std::move(cells);
        endResetModel();
    }

    bool holdsCell(const QModelIndex &index) const { return index.isValid() && index.row() < m_rowCount; }
    const QVariant &cell(int row, int column) const { return m_cells.at(row * m_width + column); }
    QVariant &cell(int row, int column) { return m_cells[row * m_width + column]; }

private:
    using StoredGridModel::replaceHeadings; // the flat list is as wide as the first headings

    qsizetype m_width; // the columns
    QList<QVariant> m_cells;
    int m_rowCount = 0;
};

KELVORA_MODEL_API_END
