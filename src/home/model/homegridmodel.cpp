#include "home/model/homegridmodel.h"

#include "platform/dbvalue.h"

#include <QBrush>
#include <QHash>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>

namespace {

QStringList homeGridHeadings(const QList<HomeGridModel::Column> &columns)
{
    QStringList headings;
    headings.reserve(columns.size());
    for (const HomeGridModel::Column &c : columns)
        headings << c.heading;
    return headings;
}

} // namespace

HomeGridModel::HomeGridModel(QList<Column> columns, QObject *parent)
    : StoredRowsModel(homeGridHeadings(columns), parent), m_columns(std::move(columns))
{
    centreHeadings(RowHeadings::Numbered);
}

void HomeGridModel::setRows(const Recordset &rows)
{
    // A column the statement does not return reads no value, in a place past the fields read
    // that an edit of its cells can fill.
    m_fields.clear();
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        const int field = rows.fieldIndex(m_columns[i].field);
        m_fields << (field >= 0 ? field : int(rows.fields().size() + i));
    }
    m_shownTexts.forget();
    showRows(rows.rows()); // shared with the record set, not copied
}

const QVariant &HomeGridModel::readValue(int row, int column) const
{
    static const QVariant none;
    const QVariantList &fields = m_rows.at(row);
    const int field = m_fields.at(column);
    return field < fields.size() ? fields.at(field) : none;
}

QVariant HomeGridModel::storedValue(int row, int column) const
{
    const QVariant &read = readValue(row, column);
    switch (m_columns.at(column).kind) {
    case Kind::Date: {
        const QDate date = DbValue::toDate(read);
        return date.isValid() ? QVariant(date) : QVariant();
    }
    case Kind::Time: {
        const QTime time = DbValue::toTime(read);
        return time.isValid() ? QVariant(time) : QVariant();
    }
    case Kind::Check: return QVariant(DbValue::toBool(read));
    case Kind::Text: return QVariant(DbValue::toText(read));
    case Kind::Number: return read;
    }
    return read;
}

QList<int> HomeGridModel::rowsShownAlike(int column, int rows) const
{
    rows = std::clamp(rows, 0, rowCount());
    QList<int> firsts(rows, 0);
    if (column < 0 || column >= m_columns.size() || m_columns.at(column).kind == Kind::Check)
        return firsts;
    // Each value's first row, one added to it (none yet: 0).
    QHash<QString, int> texts;
    QHash<qint64, int> numbers;
    int firstWithout = -1;
    for (int row = 0; row < rows; ++row) {
        const QVariant &read = readValue(row, column);
        int *first = nullptr;
        if (read.isNull()) {
            if (firstWithout < 0)
                firstWithout = row;
            firsts[row] = firstWithout;
            continue;
        }
        switch (read.typeId()) {
        case QMetaType::QString: first = &texts[read.toString()]; break;
        case QMetaType::LongLong:
        case QMetaType::Int: first = &numbers[read.toLongLong()]; break;
        default: break; // an edited value: its row stands alone
        }
        if (first && *first == 0)
            *first = row + 1;
        firsts[row] = first ? *first - 1 : row;
    }
    return firsts;
}

QString HomeGridModel::shownText(Kind kind, const QVariant &value) const
{
    switch (kind) {
    case Kind::Date: return m_shownTexts.date(value.toDate());
    case Kind::Time: return m_shownTexts.time(value.toTime());
    case Kind::Number: return value.isNull() ? QString() : m_shownTexts.number(value.toLongLong());
    case Kind::Check:
    case Kind::Text: break;
    }
    return QString();
}

void HomeGridModel::showAllChanged()
{
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void HomeGridModel::setDateFormat(const QString &pattern)
{
    m_shownTexts.setDatePattern(pattern);
    showAllChanged();
}

void HomeGridModel::setTimeFormat(const QString &pattern)
{
    m_shownTexts.setTimePattern(pattern);
    showAllChanged();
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
    if (row < 0 || row >= rowCount() || c < 0)
        return QVariant();
    return storedValue(row, c);
}

QVariant HomeGridModel::data(const QModelIndex &index, int role) const
{
    if (!holdsRow(index))
        return QVariant();
    const Column &c = m_columns.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        switch (c.kind) {
        case Kind::Check: return QVariant();
        case Kind::Date:
        case Kind::Time:
        case Kind::Number: return shownText(c.kind, storedValue(index.row(), index.column()));
        case Kind::Text: return storedValue(index.row(), index.column());
        }
        return QVariant();
    case Qt::EditRole:
        return c.kind == Kind::Check ? QVariant() : storedValue(index.row(), index.column());
    case Qt::CheckStateRole:
        if (c.kind == Kind::Check)
            return DbValue::toBool(readValue(index.row(), index.column())) ? Qt::Checked : Qt::Unchecked;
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

Qt::ItemFlags HomeGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Column &c = m_columns.at(index.column());
    const bool editable = !c.shaded && m_writer;
    if (editable && c.kind == Kind::Check)
        return rowFlags(index, false) | Qt::ItemIsUserCheckable;
    return rowFlags(index, editable);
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
    return storeEdit(index, [this, &index, &c, &wanted] {
        const QVariant stored = m_writer(index.row(), c.field, wanted);
        QVariantList &fields = m_rows[index.row()];
        const int field = m_fields.at(index.column());
        if (fields.size() <= field)
            fields.resize(field + 1);
        fields[field] = stored;
    });
}

bool HomeGridModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || count <= 0 || row + count > rowCount())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    m_rows.remove(row, count);
    endRemoveRows();
    return true;
}
