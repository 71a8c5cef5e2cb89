/*
 * Copies a query's rows into the grid by position, cut or padded to the column list, then serves
 * them by index to views and by key to callers. Display text passes through DbValue::toText, while
 * the edit role and cell() give the stored value.
 */
#include "contacts/model/emailgridmodel.h"

#include "platform/dbvalue.h"
#include "platform/recordset.h"

// The headings are taken before columns is moved from, since the base class is initialised ahead
// of the members.
EMailGridModel::EMailGridModel(QList<Column> columns, QObject *parent)
    : StoredRowsModel(columnHeadings(columns, &Column::heading), parent), m_columns(std::move(columns))
{
    setRowHeadings(RowHeadings::None); // the fixed column carries no text
}

int EMailGridModel::column(const QString &key) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].key.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant EMailGridModel::cell(int row, const QString &key) const
{
    const int col = column(key);
    if (row < 0 || row >= m_rows.size() || col < 0)
        return QVariant();
    return m_rows[row].value(col);
}

void EMailGridModel::setRows(const Recordset &rows)
{
    QList<QVariantList> shown;
    for (const QVariantList &source : rows.rows()) {
        QVariantList row;
        // value() gives an invalid QVariant past the end, so a short source row is padded and
        // extra fields are dropped.
        for (int i = 0; i < m_columns.size(); ++i)
            row << source.value(i);
        shown << row;
    }
    showRows(std::move(shown));
}

QVariant EMailGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    const QVariant value = m_rows[index.row()].value(index.column());
    return role == Qt::DisplayRole ? QVariant(DbValue::toText(value)) : value;
}
