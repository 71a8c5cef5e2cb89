/*
 * Answers a grid's questions about one party's expense categories and adds the database calls that
 * read and delete them. The cells come from m_rows, and below those rows stands a totals row that
 * has no entry of its own there, so data() must settle it before it looks up a row. Sums are
 * worked out afresh on each request, so no stored total can go stale. An amount that is Null in
 * the database stays empty in its cell but counts as zero in a sum.
 */
#include "budget/model/masterbudgetmodel.h"

#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/transaction.h"

#include <QFont>
#include <QGuiApplication>
#include <QLocale>
#include <QPalette>

namespace {

// The five money columns stand side by side in the Column enum, so one range test finds them and
// column - Budget is the index into a row's amounts. A column put between them would break both.
bool masterBudgetIsMoney(int column)
{
    return column >= MasterBudgetModel::Budget && column <= MasterBudgetModel::OverUnder;
}

// A totals cell; a total beyond the range of amounts shows empty rather than wrong.
QString masterBudgetTotalText(const MasterBudgetModel &model, int column)
{
    try {
        return model.total(column).toCurrencyString(QLocale());
    } catch (const DbError &) {
        return QString();
    }
}

} // namespace

MasterBudgetModel::MasterBudgetModel(QObject *parent)
    : TickAndNameModel(Totals::AfterRows,
                       {QString(), QString(), QStringLiteral("Party\nVendor?"), QStringLiteral("Category"), QStringLiteral("Budget"),
                        QStringLiteral("Actual"), QStringLiteral("Payments"), QStringLiteral("Balance\nDue"),
                        QStringLiteral("Amount Over/\n(Under) Budget")},
                       VendorRequired, Category, parent)
{
    centreHeadings();
}

// The column must be a money column, as nothing here checks it: Payments is 6 and Budget 4, so it
// reads amounts[2], while Category would read before the array.
Money MasterBudgetModel::total(int column) const
{
    Money sum;
    for (const Row &row : m_rows)
        sum += row.amounts[column - Budget].value_or(Money());
    return sum;
}

// The keys are matched to the Column enum by position, so both must change together. A column
// outside the enum gives an empty string.
QString MasterBudgetModel::columnKey(int column)
{
    static const char *keys[ColumnCount] = {"", "CategoryID", "VendorRequired", "Category", "Budget", "Actual", "Payments",
                                            "BalanceDue", "OverUnder"};
    return column >= 0 && column < ColumnCount ? QString::fromLatin1(keys[column]) : QString();
}

QVariant MasterBudgetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int column = index.column();
    const bool totals = isTotalsRow(index.row());
    if (role == Qt::FontRole && totals) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    // Money cells have the button shade in the category rows too, but only the totals row takes
    // the button's text colour below.
    if (role == Qt::BackgroundRole && (totals || masterBudgetIsMoney(column)))
        return QGuiApplication::palette().brush(QPalette::Button);
    if (role == Qt::ForegroundRole && totals)
        return QGuiApplication::palette().brush(QPalette::ButtonText);
    if (role == Qt::TextAlignmentRole && masterBudgetIsMoney(column))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    // Each path in this block returns, because the totals row's number is one past the last entry
    // of m_rows and the at() below would fail on it.
    if (totals) {
        if (role != Qt::DisplayRole)
            return QVariant();
        if (column == Category)
            return QStringLiteral("Totals:");
        if (masterBudgetIsMoney(column))
            return masterBudgetTotalText(*this, column);
        return QVariant();
    }
    const Row &row = m_rows.at(index.row());
    if (role == Qt::CheckStateRole && column == VendorRequired)
        return row.vendorRequired ? Qt::Checked : Qt::Unchecked;
    // Gives the amount itself rather than its text, so a caller need not parse a formatted string;
    // an empty amount gives an invalid variant.
    if (role == Qt::UserRole && masterBudgetIsMoney(column))
        return row.amounts[column - Budget] ? QVariant::fromValue(*row.amounts[column - Budget]) : QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    switch (column) {
    case CategoryID: return row.categoryId;
    case Category: return row.category;
    default: break;
    }
    if (masterBudgetIsMoney(column)) {
        const std::optional<Money> &amount = row.amounts[column - Budget];
        return amount ? amount->toCurrencyString(QLocale()) : QString();
    }
    return QVariant();
}

QVariant MasterBudgetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::ToolTipRole && section == VendorRequired)
        return QStringLiteral("Get Quotes from Party Professionals?");
    return TickAndNameModel::headerData(section, orientation, role);
}

namespace {

// Keeps Null apart from a stored zero. The number is in ten-thousandths, so 125000 becomes 12.50.
std::optional<Money> masterBudgetAmount(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    return Money::fromTenThousandths(value.toLongLong());
}

} // namespace

// The database works out the two differences, so each is Null when either of its operands is. With
// Budget 500, Actual 620 and PaymentsMade 200, BalanceDue is 420 and OverUnder 120. CategoryID
// settles the order of categories whose names sort alike.
QList<MasterBudgetModel::Row> MasterBudgetModel::readCategories(Connection &c, qint32 partyId)
{
    const Recordset categories =
        c.query(QStringLiteral("SELECT CategoryID, VendorRequired, Category, Budget, Actual, PaymentsMade, "
                               "Actual - PaymentsMade AS BalanceDue, Actual - Budget AS OverUnder "
                               "FROM ExpenseCategories WHERE PartyID = ? ORDER BY Category COLLATE USERLOCALE, CategoryID"),
                {partyId});
    QList<Row> rows;
    for (const QVariantList &r : categories.rows()) {
        Row row;
        row.categoryId = r.at(0).toInt();
        row.vendorRequired = r.at(1).toInt() != 0;
        row.category = r.at(2).toString();
        // The amounts follow three leading columns and are selected in the order of the enum: i =
        // 3 reads field 6, BalanceDue.
        for (int i = 0; i < 5; ++i)
            row.amounts[i] = masterBudgetAmount(r.at(3 + i));
        rows << row;
    }
    return rows;
}

void MasterBudgetModel::deleteCategory(Connection &c, qint32 categoryId)
{
    Transaction transaction(c);
    c.execute(QStringLiteral("DELETE FROM ExpenseCategories WHERE CategoryID = ?"), {categoryId});
    transaction.commit();
}
