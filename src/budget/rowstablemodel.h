#pragma once

#include <QAbstractTableModel>
#include <QList>

// A table model over a list of rows it is handed whole, optionally with a totals row after them
// (only when there is a row to total).
template <class Row>
class RowsTableModel : public QAbstractTableModel
{
public:
    enum class Totals { None, AfterRows };

    explicit RowsTableModel(Totals totals, QObject *parent = nullptr) : QAbstractTableModel(parent), m_totals(totals) {}

    void setRows(QList<Row> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    const QList<Row> &rows() const { return m_rows; }
    bool isTotalRow(int row) const { return m_totals == Totals::AfterRows && !m_rows.isEmpty() && row == m_rows.size(); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        if (parent.isValid() || m_rows.isEmpty())
            return 0;
        return int(m_rows.size()) + (m_totals == Totals::AfterRows ? 1 : 0);
    }

protected:
    QList<Row> m_rows;

private:
    Totals m_totals;
};
