#pragma once

#include "platform/modelapi.h"

#include "platform/storedrowsmodel.h"

#include <QList>

#include <functional>

KELVORA_MODEL_API_BEGIN

// A grid over a list of rows it is handed whole, optionally with a totals row after them (only
// when there is a row to total).
template <class Row>
class RowsTableModel : public StoredRowsModel<Row>
{
public:
    enum class Totals { None, AfterRows };

    RowsTableModel(Totals totals, QStringList headings, QObject *parent = nullptr)
        : StoredRowsModel<Row>(std::move(headings), parent), m_totals(totals)
    {
        this->setRowHeadings(StoredRowsModel<Row>::RowHeadings::None);
    }

    void setRows(QList<Row> rows) { this->showRows(std::move(rows)); }
    const QList<Row> &rows() const { return this->m_rows; }
    bool isTotalRow(int row) const { return m_totals == Totals::AfterRows && !this->m_rows.isEmpty() && row == this->m_rows.size(); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        if (parent.isValid() || this->m_rows.isEmpty())
            return 0;
        return int(this->m_rows.size()) + (m_totals == Totals::AfterRows ? 1 : 0);
    }

private:
    Totals m_totals;
};

// Rows with a tick column and a name column that the user changes in place. The screen decides
// about both: false refuses (the cell shows the stored value again). The other columns and the
// totals row are read only.
template <class Row>
class TickAndNameModel : public RowsTableModel<Row>
{
public:
    using Totals = typename RowsTableModel<Row>::Totals;

    TickAndNameModel(Totals totals, QStringList headings, int tickColumn, int nameColumn, QObject *parent)
        : RowsTableModel<Row>(totals, std::move(headings), parent), m_tickColumn(tickColumn), m_nameColumn(nameColumn)
    {
    }

    std::function<bool(int row, bool ticked)> onTick;
    std::function<bool(int row, const QString &name)> onRename;

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (this->isTotalRow(index.row()))
            return base;
        if (index.column() == m_tickColumn)
            return base | Qt::ItemIsUserCheckable;
        if (index.column() == m_nameColumn)
            return base | Qt::ItemIsEditable;
        return base;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override
    {
        const int row = index.row();
        if (!index.isValid() || row >= this->m_rows.size())
            return false;
        bool stored = false;
        if (index.column() == m_tickColumn && role == Qt::CheckStateRole) {
            const bool ticked = Qt::CheckState(value.toInt()) == Qt::Checked;
            stored = onTick && onTick(row, ticked);
            if (stored && row < this->m_rows.size())
                keepTick(this->m_rows[row], ticked);
        } else if (index.column() == m_nameColumn && role == Qt::EditRole) {
            stored = onRename && onRename(row, value.toString());
        } else {
            return false;
        }
        if (row < this->m_rows.size())
            emit this->dataChanged(index, index); // a refused value shows the stored one again
        return stored;
    }

protected:
    // Keeps an accepted tick in the row; by default the rows are read again after a change.
    virtual void keepTick(Row &row, bool ticked)
    {
        Q_UNUSED(row);
        Q_UNUSED(ticked);
    }

private:
    int m_tickColumn;
    int m_nameColumn;
};

KELVORA_MODEL_API_END
