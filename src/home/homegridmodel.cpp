/*
 * Holds the grid's cells in one flat list and serves them to a view. The cell of a row and column
 * stands at row * column count + column, and every method that reads, stores or removes cells
 * counts on that. setRows converts the raw values once by the kind of their column, and data
 * formats them on request. flags decides what may be edited, setData enforces it, and the cell
 * then takes the value that the writer returns.
 */
#include "home/homegridmodel.h"

#include "platform/datetext.h"
#include "platform/dbvalue.h"

#include <QBrush>
#include <QGuiApplication>
#include <QPalette>

HomeGridModel::HomeGridModel(QList<Column> columns, QObject *parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns))
{
}

void HomeGridModel::setRows(const Recordset &rows)
{
    beginResetModel();
    const qsizetype columns = m_columns.size();
    QList<int> sources;
    // Field positions are looked up once for all rows. A field the recordset lacks has a negative
    // position, and its cells are converted from an empty value below.
    for (const Column &c : m_columns)
        sources << rows.fieldIndex(c.field);
    m_cells.clear();
    m_cells.reserve(qsizetype(rows.recordCount()) * columns);
    for (const QVariantList &row : rows.rows()) {
        for (qsizetype i = 0; i < columns; ++i) {
            const QVariant raw = sources[i] >= 0 ? row.at(sources[i]) : QVariant();
            // Each kind must append exactly one value, also when there is none, or all later cells
            // would shift to the wrong column.
            switch (m_columns[i].kind) {
            case Kind::Date: {
                const QDate d = DbValue::toDate(raw);
                // An invalid date is stored as an empty variant, so a caller of value can test for
                // no value without knowing the column's kind. Times are treated alike.
                m_cells << (d.isValid() ? QVariant(d) : QVariant());
                break;
            }
            case Kind::Time: {
                const QTime t = DbValue::toTime(raw);
                m_cells << (t.isValid() ? QVariant(t) : QVariant());
                break;
            }
            case Kind::Check: m_cells << QVariant(DbValue::toBool(raw)); break;
            case Kind::Text: m_cells << QVariant(DbValue::toText(raw)); break;
            case Kind::Number: m_cells << raw; break;
            }
        }
    }
    // Set before the reset ends, because views ask for rowCount as soon as they hear of it.
    m_rowCount = rows.recordCount();
    endResetModel();
}

void HomeGridModel::setDateFormat(const QString &pattern)
{
    m_dateFormat = pattern;
    // The cells hold dates, not text, so a new pattern only needs a repaint. Without rows there is
    // no valid index to report.
    if (m_rowCount > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void HomeGridModel::setTimeFormat(const QString &pattern)
{
    m_timeFormat = pattern;
    if (m_rowCount > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int HomeGridModel::columnOf(const QString &field) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        // Letter case is ignored, and the first match wins if two columns name the same field.
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant HomeGridModel::value(int row, const QString &field) const
{
    const int c = columnOf(field);
    if (row < 0 || row >= m_rowCount || c < 0)
        return QVariant();
    // With 5 columns, column 3 of row 2 is at 2 * 5 + 3 = 13.
    return m_cells.at(qsizetype(row) * m_columns.size() + c);
}

int HomeGridModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent gets 0.
    return parent.isValid() ? 0 : m_rowCount;
}

int HomeGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant HomeGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rowCount)
        return QVariant();
    const Column &c = m_columns.at(index.column());
    const QVariant &v = m_cells.at(qsizetype(index.row()) * m_columns.size() + index.column());
    switch (role) {
    case Qt::DisplayRole:
        // A check column shows no text because its state goes out under CheckStateRole. A null
        // number becomes empty text instead of 0, and other numbers are shown whole.
        switch (c.kind) {
        case Kind::Check: return QVariant();
        case Kind::Date: return DateText::formatDate(v.toDate(), m_dateFormat);
        case Kind::Time: return DateText::formatTime(v.toTime(), m_timeFormat);
        case Kind::Number: return v.isNull() ? QString() : QString::number(v.toLongLong());
        case Kind::Text: return v;
        }
        return v;
    case Qt::EditRole:
        // The editor gets the stored QDate or QTime, not the formatted text.
        return c.kind == Kind::Check ? QVariant() : v;
    case Qt::CheckStateRole:
        if (c.kind == Kind::Check)
            return v.toBool() ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    case Qt::BackgroundRole:
        if (c.shaded)
            return QGuiApplication::palette().brush(QPalette::Button);
        return QVariant();
    case Qt::TextAlignmentRole:
        if (c.kind == Kind::Number)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    default: return QVariant();
    }
}

QVariant HomeGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
        return m_columns[section].heading;
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags HomeGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const Column &c = m_columns.at(index.column());
    // Without a writer the whole grid is read only, whatever the columns say.
    if (c.shaded || !m_writer)
        return f;
    // Checkable but not editable: a click toggles the box and reaches setData with CheckStateRole,
    // and no text editor opens.
    if (c.kind == Kind::Check)
        return f | Qt::ItemIsUserCheckable;
    return f | Qt::ItemIsEditable;
}

bool HomeGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // setData can be called without asking flags first, so the test is made here too. Since flags
    // grants these two bits only when a writer is set, m_writer can be called below.
    if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    const Column &c = m_columns.at(index.column());
    QVariant wanted;
    if (c.kind == Kind::Check) {
        if (role != Qt::CheckStateRole)
            return false;
        // Only the full Checked state counts as true; a partial check is written as false.
        wanted = value.toInt() == Qt::Checked;
    } else {
        if (role != Qt::EditRole)
            return false;
        wanted = value;
    }
    try {
        // The returned value is stored without the conversions of setRows, so a writer should
        // return the type the column holds, such as a QDate for a date. If it throws, the
        // assignment does not happen and the old value stays.
        m_cells[qsizetype(index.row()) * m_columns.size() + index.column()] = m_writer(index.row(), c.field, wanted);
    } catch (const std::exception &error) {
        if (m_reporter)
            m_reporter(error);
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

bool HomeGridModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || count <= 0 || row + count > m_rowCount)
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    // Removing 3 rows from row 2 on with 5 columns takes out 15 cells from position 10, while the
    // view is told of rows 2 to 4, both included.
    m_cells.remove(qsizetype(row) * m_columns.size(), qsizetype(count) * m_columns.size());
    m_rowCount -= count;
    endRemoveRows();
    return true;
}
