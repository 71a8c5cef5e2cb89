#include "home/model/homegridmodel.h"

#include "platform/datetext.h"
#include "platform/dbvalue.h"
#include "platform/localetext.h"

#include <QBrush>
#include <QGuiApplication>
#include <QPalette>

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
    : StoredCellsModel(homeGridHeadings(columns), parent), m_columns(std::move(columns))
{
    centreHeadings(RowHeadings::Numbered);
}

void HomeGridModel::setRows(const Recordset &rows)
{
    const qsizetype columns = m_columns.size();
    QList<int> sources;
    for (const Column &c : m_columns)
        sources << rows.fieldIndex(c.field);
    QList<QVariant> cells;
    cells.reserve(qsizetype(rows.recordCount()) * columns);
    for (const QVariantList &row : rows.rows()) {
        for (qsizetype i = 0; i < columns; ++i) {
            const QVariant raw = sources[i] >= 0 ? row.at(sources[i]) : QVariant();
            switch (m_columns[i].kind) {
            case Kind::Date: {
                const QDate d = DbValue::toDate(raw);
                cells << (d.isValid() ? QVariant(d) : QVariant());
                break;
            }
            case Kind::Time: {
                const QTime t = DbValue::toTime(raw);
                cells << (t.isValid() ? QVariant(t) : QVariant());
                break;
            }
            case Kind::Check: cells << QVariant(DbValue::toBool(raw)); break;
            case Kind::Text: cells << QVariant(DbValue::toText(raw)); break;
            case Kind::Number: cells << raw; break;
            }
        }
    }
    forgetShownTexts();
    showCells(std::move(cells));
}

void HomeGridModel::forgetShownTexts() const
{
    for (QHash<qint64, QString> &texts : m_shownTexts)
        texts.clear();
}

QString HomeGridModel::shownText(Kind kind, const QVariant &value) const
{
    if (const QLocale locale; locale != m_shownLocale) {
        forgetShownTexts();
        m_shownLocale = locale;
    }
    switch (kind) {
    case Kind::Date: {
        const QDate date = value.toDate();
        if (!date.isValid())
            return QString();
        QString &text = m_shownTexts[0][date.toJulianDay()];
        if (text.isNull())
            text = DateText::formatDate(date, m_dateFormat);
        return text;
    }
    case Kind::Time: {
        const QTime time = value.toTime();
        if (!time.isValid())
            return QString();
        QString &text = m_shownTexts[1][time.msecsSinceStartOfDay()];
        if (text.isNull())
            text = DateText::formatTime(time, m_timeFormat);
        return text;
    }
    case Kind::Number: {
        if (value.isNull())
            return QString();
        QString &text = m_shownTexts[2][value.toLongLong()];
        if (text.isNull())
            text = LocaleText::number(value.toLongLong());
        return text;
    }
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
    m_dateFormat = pattern;
    m_shownTexts[0].clear();
    showAllChanged();
}

void HomeGridModel::setTimeFormat(const QString &pattern)
{
    m_timeFormat = pattern;
    m_shownTexts[1].clear();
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
    return cell(row, c);
}

QVariant HomeGridModel::data(const QModelIndex &index, int role) const
{
    if (!holdsCell(index))
        return QVariant();
    const Column &c = m_columns.at(index.column());
    const QVariant &v = cell(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
        switch (c.kind) {
        case Kind::Check: return QVariant();
        case Kind::Date:
        case Kind::Time:
        case Kind::Number: return shownText(c.kind, v);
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
    return storeEdit(index, [this, &index, &c, &wanted] { cell(index.row(), index.column()) = m_writer(index.row(), c.field, wanted); });
}
