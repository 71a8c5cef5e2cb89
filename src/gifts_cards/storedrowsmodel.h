#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

#include <exception>
#include <functional>

class Connection;

// A grid model of the gifts and cards screens: rows read whole from the database on a connection,
// under the column headings it was given. The derived model shows and edits the cells; a finished
// edit is written at once on the connection, and a write that fails is told to onFailure while the
// cell keeps its stored value.
template <class Row>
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
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        return m_headings.value(section);
    }

    std::function<void(const std::exception &error)> onFailure;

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

    Connection *m_connection = nullptr;
    QList<Row> m_rows;

private:
    QStringList m_headings;
};
