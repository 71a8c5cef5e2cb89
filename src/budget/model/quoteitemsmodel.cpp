/*
 * Shows one worksheet's items and stores each edited cell at once. An edit runs from setData to
 * store, which checks the value, tries it against the range of the worksheet's totals where it
 * affects them, writes it to the database and only then changes the row in memory, so a refused or
 * failed edit leaves the row as it was. Refusals pass through warn, which signals them or, while
 * storeTyped runs, collects them. The range check uses the rates last given to setRates, so these
 * must follow the worksheet's own.
 */
#include "budget/model/quoteitemsmodel.h"

#include "budget/model/budgetmodel.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/localetext.h"
#include "platform/numbervalidator.h"

#include <QGuiApplication>
#include <QLocale>
#include <QPalette>

namespace {

// Qty is a Long column.
constexpr qint64 quoteQuantityMinimum = std::numeric_limits<qint32>::min();
constexpr qint64 quoteQuantityMaximum = std::numeric_limits<qint32>::max();

} // namespace

// The text is made on the first call and kept from then on, which is what lets a reference be
// returned.
const QString &QuoteItemsModel::numericMessage()
{
    static const QString text = numericValueRequiredText();
    return text;
}

// The headings are matched to the Column enum by position. Only a pointer to the connection is
// kept, so the connection must outlive the model's use of it.
QuoteItemsModel::QuoteItemsModel(Connection &connection, QObject *parent)
    : StoredRowsModel({QStringLiteral("BusinessASsignmentID"), QStringLiteral("Tax"), QStringLiteral("Tip"), QStringLiteral("Item"),
                       QStringLiteral("Description"), QStringLiteral("Unit Price"), QStringLiteral("Qty."), QStringLiteral("Total"),
                       QStringLiteral("Paid By"), QStringLiteral("Purchased")},
                      parent)
{
    m_connection = &connection;
    centreHeadings();
}

void QuoteItemsModel::load(qint32 worksheetId)
{
    m_worksheetId = worksheetId;
    // The rowid is read along with the cells because later edits address an item by it, not by its
    // name, which may change. Flags count as set for any value but zero.
    reload(m_connection, [worksheetId](Connection &c) {
        const Recordset rows = c.query(QStringLiteral("SELECT rowid AS RowID, Tax, Tip, Item, Description, Price, Qty, PaidBy, "
                                                      "Purchased FROM ExpenseItems WHERE BusinessAssignmentID = ? ORDER BY Item"),
                                       {worksheetId});
        QList<Row> items;
        items.reserve(rows.recordCount());
        for (const Recordset::Row r : rows.records()) {
            Row row;
            row.rowId = r["RowID"].toLongLong();
            row.tax = r["Tax"].toInt() != 0;
            row.tip = r["Tip"].toInt() != 0;
            row.item = r["Item"].toString();
            row.description = r["Description"].toString();
            row.price = Money::fromTenThousandths(r["Price"].toLongLong());
            row.qty = r["Qty"].toLongLong();
            row.paidBy = r["PaidBy"].toString();
            row.purchased = r["Purchased"].toInt() != 0;
            items << row;
        }
        return items;
    });
}

// Nothing is checked or redrawn here: the Total column leaves out tax and tip, so no cell depends
// on the rates. They take effect at the next edit that has its totals checked.
void QuoteItemsModel::setRates(PercentRate tax, PercentRate tip)
{
    m_taxRate = tax;
    m_tipRate = tip;
}

std::optional<BudgetModel::WorksheetSums> QuoteItemsModel::worksheetSums(PercentRate tax, PercentRate tip) const
{
    return worksheetSums(m_rows, tax, tip);
}

// Works on a list passed in, so that totalsFitWith can try out rows that are not yet stored. The
// two totals are called for their range check alone: lines that fit one by one may still add up to
// too much, and the DbError this raises becomes nullopt here instead of reaching a later caller.
std::optional<BudgetModel::WorksheetSums> QuoteItemsModel::worksheetSums(const QList<Row> &rows, PercentRate tax, PercentRate tip)
{
    try {
        BudgetModel::WorksheetSums sums;
        for (const Row &row : rows)
            sums.add(itemTotal(row.price, row.qty, row.tax, row.tip, tax, tip), row.purchased);
        (void)sums.grandTotal();
        (void)sums.paid();
        return sums;
    } catch (const DbError &) {
        return std::nullopt;
    }
}

void QuoteItemsModel::warn(const QString &text)
{
    const Notice notice{text, NoticeIcon::Warning, QString()};
    if (m_heldRefusals)
        m_heldRefusals->append(notice);
    else
        emit refused(notice);
}

// The held list is a local, so m_heldRefusals must be null again before this returns, or the next
// refusal would be written to a list that is gone. Only the first refusal comes back. No notice
// does not by itself prove a store: a cell that setData turns away without a message, such as the
// key or a tick column, gives none either. The other signals of an edit are still sent.
std::optional<Notice> QuoteItemsModel::storeTyped(const QModelIndex &index, const QString &text)
{
    QList<Notice> refusals;
    m_heldRefusals = &refusals;
    const bool stored = setData(index, text, Qt::EditRole);
    m_heldRefusals = nullptr;
    if (stored || refusals.isEmpty())
        return std::nullopt;
    return refusals.first();
}

// The change is tried on a copy of the rows, so m_rows stays as it is whatever the outcome. The
// whole worksheet is summed because one row that fits alone can still push a total out of range.
// It must run before the write, as nothing here undoes one.
bool QuoteItemsModel::totalsFitWith(int rowIndex, const Row &changed)
{
    QList<Row> rows = m_rows;
    rows[rowIndex] = changed;
    if (worksheetSums(rows, m_taxRate, m_tipRate))
        return true;
    warn(Money::outOfRangeMessage());
    return false;
}

// Gives the first match in the order shown. An empty list gives -1.
int QuoteItemsModel::rowOfItem(const QString &item) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).item.compare(item, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString QuoteItemsModel::columnKey(int column)
{
    static const char *keys[ColumnCount] = {"BusinessASsignmentID", "Tax", "Tip", "Item", "Description", "UnitPrice",
                                            "Qty", "Total", "PaidBy", "Purchased"};
    return column >= 0 && column < ColumnCount ? QString::fromLatin1(keys[column]) : QString();
}

QVariant QuoteItemsModel::data(const QModelIndex &index, int role) const
{
    if (!holdsRow(index))
        return QVariant();
    const Row &row = m_rows.at(index.row());
    const int column = index.column();
    // Columns without a tick return an invalid variant, so that a view draws no check box in them.
    if (role == Qt::CheckStateRole) {
        switch (column) {
        case Tax: return row.tax ? Qt::Checked : Qt::Unchecked;
        case Tip: return row.tip ? Qt::Checked : Qt::Unchecked;
        case Purchased: return row.purchased ? Qt::Checked : Qt::Unchecked;
        default: return QVariant();
        }
    }
    if (role == Qt::BackgroundRole && column == Total)
        return QGuiApplication::palette().brush(QPalette::Button);
    if (role == Qt::ForegroundRole && column == Total)
        return QGuiApplication::palette().brush(QPalette::ButtonText);
    if (role == Qt::TextAlignmentRole && (column == UnitPrice || column == Qty || column == Total))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    const bool editing = role == Qt::EditRole;
    switch (column) {
    case Key: return m_worksheetId;
    case Item: return row.item;
    case Description: return row.description;
    // The editor gets the plain edit text and the cell the currency text, both in the user's
    // locale.
    case UnitPrice: return editing ? row.price.toEditString(QLocale()) : row.price.toCurrencyString(QLocale());
    case Qty: return LocaleText::number(row.qty);
    // Price times quantity alone: 12.50 with a quantity of 3 shows 37.50 whether or not Tax and
    // Tip are ticked. A product out of range shows an empty cell.
    case Total: {
        const std::optional<Money> total = row.price.checkedTimes(row.qty);
        return total ? total->toCurrencyString(QLocale()) : QString();
    }
    case PaidBy: return row.paidBy;
    default: return QVariant();
    }
}

Qt::ItemFlags QuoteItemsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Tick columns are checkable but not editable, so views change them through CheckStateRole,
    // the only role setData takes for them.
    switch (index.column()) {
    case Tax:
    case Tip:
    case Purchased: return base | Qt::ItemIsUserCheckable;
    case Item:
    case Description:
    case UnitPrice:
    case Qty:
    case PaidBy: return base | Qt::ItemIsEditable;
    default: return base; // the key and the computed Total are never edited
    }
}

bool QuoteItemsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!holdsRow(index))
        return false;
    const int column = index.column();
    const bool checkColumn = column == Tax || column == Tip || column == Purchased;
    // A tick column takes only CheckStateRole and the others only EditRole; a mismatch is dropped
    // before any signal, so it does not count as an edit.
    if ((checkColumn && role != Qt::CheckStateRole) || (!checkColumn && role != Qt::EditRole))
        return false;
    // The order is fixed: the edit is announced before the store is tried, so refused edits count
    // too, and cellStored comes last, when the row and the views already hold the new value.
    emit cellEdited();
    const bool stored = store(index.row(), column, value);
    // a refused value shows the stored one again; a stored price or quantity changes the Total too
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1));
    if (stored)
        emit cellStored(index.row(), column);
    return stored;
}

// Returns true also when an item's name is unchanged and nothing was written. Each case changes
// the row in memory only after its write has succeeded, so the grid never runs ahead of the
// database.
bool QuoteItemsModel::store(int rowIndex, int column, const QVariant &value)
{
    Row &row = m_rows[rowIndex];
    switch (column) {
    case Tax:
    case Tip:
    case Purchased: {
        // Only a full tick counts as set; a partly checked state clears the flag.
        const bool checked = Qt::CheckState(value.toInt()) == Qt::Checked;
        const char *name = column == Tax ? "Tax" : column == Tip ? "Tip" : "Purchased";
        Row changed = row;
        (column == Tax ? changed.tax : column == Tip ? changed.tip : changed.purchased) = checked;
        // Flags need the check as well, since Tax and Tip change the item's line and Purchased
        // goes into the sums with it.
        if (!totalsFitWith(rowIndex, changed))
            return false;
        // A tick is written as -1 and its absence as 0.
        if (!storeColumn(row, name, checked ? -1 : 0))
            return false;
        (column == Tax ? row.tax : column == Tip ? row.tip : row.purchased) = checked;
        return true;
    }
    case UnitPrice: {
        const QString text = value.toString().trimmed();
        // An emptied cell means a price of zero and is no error; only text that does not parse is
        // refused.
        const std::optional<Money> price = text.isEmpty() ? Money() : Money::parse(text, QLocale());
        if (!price) {
            warn(numericMessage());
            return false;
        }
        Row changed = row;
        changed.price = *price;
        if (!totalsFitWith(rowIndex, changed))
            return false;
        if (!storeColumn(row, "Price", QVariant::fromValue(*price)))
            return false;
        row.price = *price;
        return true;
    }
    case Qty: {
        const QString text = value.toString().trimmed();
        // Blank counts as 0 here too. The limits keep the quantity within 32 bits, although the
        // row holds it in 64: 2147483647 is accepted and 2147483648 is not.
        const std::optional<qint64> qty = text.isEmpty() ? qint64(0) : parseQuantity(text, QLocale(), quoteQuantityMinimum, quoteQuantityMaximum);
        if (!qty) {
            warn(numericValueRequiredText(NumberValidator::Kind::Quantity));
            return false;
        }
        Row changed = row;
        changed.qty = *qty;
        if (!totalsFitWith(rowIndex, changed))
            return false;
        if (!storeColumn(row, "Qty", *qty))
            return false;
        row.qty = *qty;
        return true;
    }
    case Item: {
        const QString name = value.toString().trimmed();
        // Leaving the name as it is needs no write. The comparison respects letter case, so
        // changing "cake" to "Cake" goes on to the rename.
        if (name == row.item)
            return true;
        if (name.isEmpty()) {
            warn(QStringLiteral("An expense item may not be blank."));
            return false;
        }
        // size() counts UTF-16 units, so a character outside the basic plane, such as most emoji,
        // counts as two. A name of exactly 75 units passes.
        if (name.size() > QuoteItemsModel::itemNameLength) {
            warn(QStringLiteral("An expense item may have at most %1 characters.").arg(QuoteItemsModel::itemNameLength));
            return false;
        }
        // The rename has its own handler rather than storeColumn's, so that a duplicate name gets
        // a message that says so. No totals check is needed, as a name does not enter the sums.
        try {
            BudgetModel::renameItem(*m_connection, row.rowId, name);
        } catch (const DbError &error) {
            warn(error.isDuplicateKey() ? QStringLiteral("This worksheet already has an item named ") + name
                                                        + QStringLiteral(".  Item names must differ within a worksheet.")
                                                  : BudgetModel::errorDescription(error));
            if (error.endedTransaction())
                emit transactionEnded();
            return false;
        }
        row.item = name;
        return true;
    }
    // Unlike an item's name, these texts may be blank.
    case Description:
    case PaidBy: {
        const QString text = value.toString().trimmed();
        if (text.size() > QuoteItemsModel::textLength) {
            warn(QStringLiteral("This column holds at most %1 characters.").arg(QuoteItemsModel::textLength));
            return false;
        }
        if (!storeColumn(row, column == Description ? "Description" : "PaidBy", text))
            return false;
        (column == Description ? row.description : row.paidBy) = text;
        return true;
    }
    default: return false;
    }
}

// Writes one cell and reports success; the caller then updates the row. On failure the warning
// goes out first, then transactionEnded if the error ended the transaction. While storeTyped holds
// back the warning, that signal is still sent at once.
bool QuoteItemsModel::storeColumn(Row &row, const char *column, const QVariant &value)
{
    try {
        BudgetModel::setItemColumn(*m_connection, row.rowId, QLatin1String(column), value);
    } catch (const DbError &error) {
        warn(BudgetModel::errorDescription(error));
        if (error.endedTransaction())
            emit transactionEnded();
        return false;
    }
    return true;
}
