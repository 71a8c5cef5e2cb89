/*
 * Presents rows held in memory (m_rows of the base models) to the grids; nothing here reads or
 * writes the database itself. BusinessRowsModel maps each grid column to a field of the row and
 * passes edits to the onEdit callback, changing its own copy only once the callback accepts.
 * BusinessCategoriesModel lays one business's ticks over categories that must already be loaded.
 * VendorComparisonModel shows a pivoted table shifted by one blank column and works out its total
 * row on request.
 */
#include "budget/model/businessgridmodels.h"

#include "platform/dberror.h"

#include <QFont>
#include <QGuiApplication>
#include <QLocale>
#include <QPalette>

// The base class is initialised before m_columns, so the headings are read from the columns before
// these are moved away.
BusinessRowsModel::BusinessRowsModel(QList<Column> columns, QObject *parent)
    : RowsTableModel(Totals::None, columnHeadings(columns, &Column::caption), parent), m_columns(std::move(columns))
{
}

int BusinessRowsModel::columnOf(const QString &key) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).key == key)
            return i;
    return -1;
}

// A row or field index out of range gives an invalid QVariant, so callers can pass the -1 of a
// failed search as the row.
QVariant BusinessRowsModel::field(int row, int fieldIndex) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).value(fieldIndex) : QVariant();
}

int BusinessRowsModel::findRow(int fieldIndex, const QVariant &value) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        const QVariant cell = m_rows.at(row).value(fieldIndex);
        // Comparing as text lets an integer match the same number held in another type. Null and
        // empty text both read as "", so the null test keeps them apart.
        if (cell.isNull() == value.isNull() && cell.toString() == value.toString())
            return row;
    }
    return -1;
}

QVariant BusinessRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    // The grid column and the field it shows can have different positions, so row data must always
    // be reached through Column::field.
    const QVariant value = m_rows.at(index.row()).value(m_columns.at(index.column()).field);
    // A displayText callback receives the raw value, Null included, and has to handle it; only the
    // default turns Null into empty text.
    if (role == Qt::DisplayRole)
        return displayText ? displayText(index.column(), value) : (value.isNull() ? QString() : value.toString());
    // The editor starts from the formatted text, so onEdit may get text in that format back. Code
    // that needs the raw value asks for UserRole.
    if (role == Qt::EditRole)
        return displayText ? displayText(index.column(), value) : (value.isNull() ? QString() : value.toString());
    if (role == Qt::UserRole)
        return value;
    return QVariant();
}

Qt::ItemFlags BusinessRowsModel::flags(const QModelIndex &index) const
{
    // The validity test comes first so that an invalid index, whose column is -1, never reaches
    // m_columns.
    return rowFlags(index, index.isValid() && m_columns.at(index.column()).editable);
}

bool BusinessRowsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.row() >= m_rows.size())
        return false;
    const int row = index.row();
    // Without a callback every edit is refused.
    const bool stored = onEdit && onEdit(row, index.column(), value);
    // The callback can change the model's rows while it runs, so the row is checked again before
    // it is written to. The copy takes the value as entered, not as read back from the database.
    if (stored && row < m_rows.size() && !m_rows.at(row).isEmpty())
        m_rows[row][m_columns.at(index.column()).field] = value;
    emit dataChanged(index, index); // a refused value shows the stored one again
    return stored;
}

// ---------------------------------------------------------------------------------------------

BusinessCategoriesModel::BusinessCategoriesModel(QObject *parent)
    : TickAndNameModel(Totals::None, {QStringLiteral("CategoryID"), QStringLiteral("Assign"), QStringLiteral("Category Name")}, Assign,
                       CategoryName, parent)
{
}

// Sets every tick anew: a category missing from the list is unticked, and an id with no row here
// is ignored.
void BusinessCategoriesModel::setAssigned(const QList<qint32> &categoryIds)
{
    for (Row &row : m_rows)
        row.assigned = categoryIds.contains(row.id);
    // With no rows the last index would be row -1, so nothing is signalled.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, Assign), index(int(m_rows.size()) - 1, Assign));
}

// Returns -1 when no row has the id.
int BusinessCategoriesModel::rowOf(qint32 categoryId) const
{
    for (int row = 0; row < m_rows.size(); ++row)
        if (m_rows.at(row).id == categoryId)
            return row;
    return -1;
}

int BusinessCategoriesModel::rowNamed(const QString &name) const
{
    for (int row = 0; row < m_rows.size(); ++row)
        if (m_rows.at(row).name == name)
            return row;
    return -1;
}

QVariant BusinessCategoriesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const Row &row = m_rows.at(index.row());
    // The tick is given only as a check state; for the display and edit roles the Assign column
    // falls to the default below and shows no text.
    if (index.column() == Assign && role == Qt::CheckStateRole)
        return row.assigned ? Qt::Checked : Qt::Unchecked;
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    switch (index.column()) {
    case CategoryID: return row.id;
    case CategoryName: return row.name;
    default: return QVariant();
    }
}

// ---------------------------------------------------------------------------------------------

VendorComparisonModel::VendorComparisonModel(QObject *parent)
    : RowsTableModel(Totals::AfterRows, {QString(), QStringLiteral("Item")}, parent)
{
}

void VendorComparisonModel::setComparison(const QStringList &fields, const QList<QVariantList> &rows)
{
    QStringList headings{QString(), QStringLiteral("Item")};
    // Starts at 1 because field 0 is the item, which already has its fixed heading. Field f heads
    // column f + 1, and mid(2) cuts the two-character prefix, so a field "x-Acme" is headed
    // "Acme".
    for (int f = 1; f < fields.size(); ++f)
        headings << fields.at(f).mid(2);
    showRows(rows, headings);
}

void VendorComparisonModel::clear()
{
    showRows({});
}

// Adds up the rows anew on each call, so no stored total can go stale. The sum can throw DbError
// when it leaves the range of amounts; data() catches that, and other callers must expect it.
Money VendorComparisonModel::total(int column) const
{
    Money sum;
    for (const QVariantList &row : m_rows) {
        // Rows have no field for the blank column, so column 2 reads field 1. Amounts of 125000
        // and 5000 add up to 130000 ten-thousandths, or 13.00; a Null adds nothing.
        const QVariant value = row.value(column - 1);
        if (!value.isNull())
            sum += Money::fromTenThousandths(value.toLongLong());
    }
    return sum;
}

QVariant VendorComparisonModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int column = index.column();
    const bool totals = isTotalRow(index.row());
    // Item names stand left; amounts, all with their currency's decimals, right, so that they line up on their
    // decimal point.
    if (role == Qt::TextAlignmentRole && column >= 1)
        return int((column == 1 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    // Handled before the range check on m_rows, because the total row lies below the last item and
    // has no entry there.
    if (totals) {
        if (role == Qt::FontRole) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        if (role == Qt::BackgroundRole)
            return QGuiApplication::palette().brush(QPalette::Button);
        if (role == Qt::ForegroundRole)
            return QGuiApplication::palette().brush(QPalette::ButtonText);
        // Qt's views do not expect exceptions from data(), so a failed sum has to end here.
        try {
            if (role == Qt::DisplayRole && column >= 2)
                return total(column).toCurrencyString(QLocale());
            if (role == Qt::UserRole && column >= 2)
                return QVariant::fromValue(total(column));
        } catch (const DbError &) {
            return QVariant(); // a total beyond the range of amounts shows empty rather than wrong
        }
        return QVariant();
    }
    if (column == 0 || index.row() >= m_rows.size())
        return QVariant();
    const QVariant value = m_rows.at(index.row()).value(column - 1);
    // Amounts come out as Money, while item names and Nulls are passed on as they are.
    if (role == Qt::UserRole)
        return column >= 2 && !value.isNull() ? QVariant::fromValue(Money::fromTenThousandths(value.toLongLong())) : value;
    if (role != Qt::DisplayRole)
        return QVariant();
    // An item the vendor does not quote stays blank and so differs from one quoted at zero.
    if (value.isNull())
        return QString();
    if (column == 1)
        return value.toString();
    return Money::fromTenThousandths(value.toLongLong()).toCurrencyString(QLocale());
}
