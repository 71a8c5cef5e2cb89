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
    m_rows.clear();
    QList<int> sources;
    for (const Column &c : m_columns)
        sources << rows.fieldIndex(c.field);
    m_rows.reserve(rows.recordCount());
    for (const QVariantList &row : rows.rows()) {
        QVariantList values;
        values.reserve(m_columns.size());
        for (int i = 0; i < m_columns.size(); ++i) {
            const QVariant raw = sources[i] >= 0 ? row.at(sources[i]) : QVariant();
            switch (m_columns[i].kind) {
            case Kind::Date: {
                const QDate d = DbValue::toDate(raw);
                values << (d.isValid() ? QVariant(d) : QVariant());
                break;
            }
            case Kind::Time: {
                const QTime t = DbValue::toTime(raw);
                values << (t.isValid() ? QVariant(t) : QVariant());
                break;
            }
            case Kind::Check: values << DbValue::toBool(raw); break;
            case Kind::Text: values << DbValue::toText(raw); break;
            case Kind::Number: values << raw; break;
            }
        }
        m_rows << values;
    }
    endResetModel();
}

void HomeGridModel::setDateFormat(const QString &pattern)
{
    m_dateFormat = pattern;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void HomeGridModel::setTimeFormat(const QString &pattern)
{
    m_timeFormat = pattern;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int HomeGridModel::columnOf(const QString &field) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant HomeGridModel::value(int row, const QString &field) const
{
    const int c = columnOf(field);
    if (row < 0 || row >= m_rows.size() || c < 0)
        return QVariant();
    return m_rows[row].at(c);
}

int HomeGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int HomeGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant HomeGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const Column &c = m_columns.at(index.column());
    const QVariant &v = m_rows[index.row()].at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        switch (c.kind) {
        case Kind::Check: return QVariant();
        case Kind::Date: return DateText::formatDate(v.toDate(), m_dateFormat);
        case Kind::Time: return DateText::formatTime(v.toTime(), m_timeFormat);
        case Kind::Number: return v.isNull() ? QString() : QString::number(v.toLongLong());
        case Kind::Text: return v;
        }
        return v;
    case Qt::EditRole:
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
    if (c.shaded || !m_writer)
        return f;
    if (c.kind == Kind::Check)
        return f | Qt::ItemIsUserCheckable;
    return f | Qt::ItemIsEditable;
}

bool HomeGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    const Column &c = m_columns.at(index.column());
    QVariant wanted;
    if (c.kind == Kind::Check) {
        if (role != Qt::CheckStateRole)
            return false;
        wanted = value.toInt() == Qt::Checked;
    } else {
        if (role != Qt::EditRole)
            return false;
        wanted = value;
    }
    try {
        m_rows[index.row()][index.column()] = m_writer(index.row(), c.field, wanted);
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
    if (parent.isValid() || row < 0 || count <= 0 || row + count > m_rows.size())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    m_rows.remove(row, count);
    endRemoveRows();
    return true;
}
