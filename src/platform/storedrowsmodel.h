#pragma once

#include "platform/modelapi.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

#include <exception>
#include <functional>
#include <utility>

KELVORA_MODEL_API_BEGIN

class Connection;

// A grid model over rows read whole from the database on a connection, under the column headings it
// was given. The derived model shows and edits the cells; a finished edit is written at once on the
// connection, and a write that fails is told to onFailure (its one owner) while the cell keeps its
// stored value. The base holds the rows and their flags, reloads them, appends the row a store just
// added and removes the row whose stored copy it deletes. Failure is what onFailure is told of.
template <class Row, class Failure = std::exception>
class StoredRowsModel : public QAbstractTableModel
{
public:
    StoredRowsModel(QStringList headings, QObject *parent) : QAbstractTableModel(parent), m_headings(std::move(headings)) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_headings.size());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return m_headings.value(section);
        if (!m_centredHeadings)
            return QAbstractTableModel::headerData(section, orientation, role);
        if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return QVariant();
    }

    std::function<void(const Failure &error)> onFailure;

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

    // Shows no rows and forgets the connection.
    void showNone()
    {
        beginResetModel();
        m_connection = nullptr;
        m_rows.clear();
        endResetModel();
    }

    // Headings centred and no row headings, as the event editors' grids show them.
    void centreHeadings() { m_centredHeadings = true; }

    bool holdsRow(const QModelIndex &index) const { return index.isValid() && index.row() < m_rows.size(); }

    Qt::ItemFlags rowFlags(const QModelIndex &index, bool editable) const
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        return editable ? base | Qt::ItemIsEditable : base;
    }

    // Appends a row already stored; returns its row.
    int appendRow(Row row)
    {
        const int at = int(m_rows.size());
        beginInsertRows(QModelIndex(), at, at);
        m_rows.append(std::move(row));
        endInsertRows();
        return at;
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
        beginRemoveRows(QModelIndex(), row, row);
        m_rows.removeAt(row);
        endRemoveRows();
        return next;
    }

    // The same where the grid chooses no row afterwards.
    template <class DeleteStored>
    void removeStoredRow(int row, DeleteStored deleteStored)
    {
        removeStoredRow(row, [](int, int) { return -1; }, deleteStored);
    }

    // Runs a cell's write and keep; a failure goes to onFailure and answers false, success tells
    // the views of the cell.
    template <class Write>
    bool storeEdit(const QModelIndex &index, Write write)
    {
        try {
            write();
        } catch (const Failure &error) {
            if (onFailure)
                onFailure(error);
            return false;
        }
        emit this->dataChanged(index, index);
        return true;
    }

    Connection *m_connection = nullptr;
    QList<Row> m_rows;

private:
    QStringList m_headings;
    bool m_centredHeadings = false;
};

KELVORA_MODEL_API_END
