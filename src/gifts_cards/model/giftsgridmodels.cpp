/*
 * Backs two editable grids, one for the items of a household and one for the thank-you gifts of a
 * guest at an event. Loading remembers the keys and fetches the rows through GiftsStore; adding,
 * editing and removing then go through the same store on the remembered connection. Both grids
 * refuse edits to key columns and write one cell at a time. They differ after a write: the item
 * grid copies the converted value into its row, while the thank-you grid reads the gifts again and
 * takes over the stored row.
 */
#include "gifts_cards/model/giftsgridmodels.h"

#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/localetext.h"
#include "platform/money.h"

#include <QLocale>

namespace {

// A Null becomes an empty text and anything else passes through unchanged, so display and editor
// both start from a usable value.
QVariant giftsCellText(const QVariant &value)
{
    return value.isNull() ? QVariant(QString()) : value;
}

} // namespace

// Items of one household.

OtherGiftsModel::OtherGiftsModel(QObject *parent)
    : StoredRowsModel({QStringLiteral("PartyGroupID"), QStringLiteral("Item"), QStringLiteral("Manufacturer"),
                       QStringLiteral("Description"), QStringLiteral("Qty"), QStringLiteral("ReturnQty"), QStringLiteral("Store"),
                       QStringLiteral("OtherGiftID")},
                      parent)
{
}

void OtherGiftsModel::load(Connection *connection, qint64 partyGroupId)
{
    // The key is kept because addItem needs it for new rows.
    m_partyGroupId = partyGroupId;
    // Household 0 means none is chosen, so reload is given no connection and has nothing to query.
    reload(partyGroupId != 0 ? connection : nullptr, [partyGroupId](Connection &c) { return GiftsStore::otherGifts(c, partyGroupId); });
    // Set again after reload, which may have been given null; the model then holds the caller's
    // connection even with no household chosen.
    m_connection = connection;
}

void OtherGiftsModel::clear()
{
    // With the key at 0 addItem refuses, even if a connection is still set.
    m_partyGroupId = 0;
    showNone();
}

int OtherGiftsModel::addItem()
{
    // Returns -1 when there is no household to add to. Otherwise the item is stored before
    // appendRow is called, so an insert that throws adds no row to the grid.
    if (!m_connection || m_partyGroupId == 0)
        return -1;
    return appendRow(GiftsStore::addOtherGift(*m_connection, m_partyGroupId));
}

void OtherGiftsModel::removeItem(int row)
{
    // The row's OtherGiftID is what identifies the record to delete; its position in the grid
    // means nothing to the store.
    if (m_connection)
        removeStoredRow(row, [this](const GiftsStore::OtherGift &gift) {
            GiftsStore::deleteOtherGift(*m_connection, gift.otherGiftId);
        });
}

QVariant OtherGiftsModel::data(const QModelIndex &index, int role) const
{
    // Quantities stand right.
    if (index.isValid() && role == Qt::TextAlignmentRole && (index.column() == Qty || index.column() == ReturnQty))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const GiftsStore::OtherGift &gift = m_rows[index.row()];
    switch (index.column()) {
    case PartyGroupID: return gift.partyGroupId;
    case Item: return giftsCellText(gift.item);
    case Manufacturer: return giftsCellText(gift.manufacturer);
    case Description: return giftsCellText(gift.description);
    // Quantities edit as text, so an emptied cell can be told apart.
    case Qty: return role == Qt::EditRole ? QVariant(LocaleText::number(gift.qty)) : QVariant(gift.qty);
    case ReturnQty: return role == Qt::EditRole ? QVariant(LocaleText::number(gift.returnQty)) : QVariant(gift.returnQty);
    case Store: return giftsCellText(gift.store);
    case OtherGiftID: return gift.otherGiftId;
    default: return {};
    }
}

Qt::ItemFlags OtherGiftsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // An edited PartyGroupID would move the item to another household.
    return index.column() == PartyGroupID || index.column() == OtherGiftID ? base : base | Qt::ItemIsEditable;
}

bool OtherGiftsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Asking flags here keeps the rule on key columns in one place and enforces it for callers
    // that set data without an editor.
    if (!index.isValid() || role != Qt::EditRole || !m_connection || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // Store columns are counted from Item, so Item gives 0 and the grid column after it 1.
    // ItemColumn must therefore list its values in the grid's order.
    const auto column = GiftsStore::ItemColumn(index.column() - Item);
    // Checks and converts the input before anything is written. No value means the input is
    // refused: the cell keeps its content and no error is signalled. A null input is treated as an
    // empty text.
    const std::optional<QVariant> stored = GiftsStore::otherGiftValue(column, value.isNull() ? QString() : value.toString());
    if (!stored)
        return false;
    GiftsStore::OtherGift &gift = m_rows[index.row()];
    try {
        // Written before the row is touched, so a failure leaves the grid showing the previous
        // value.
        GiftsStore::setOtherGiftValue(*m_connection, gift.otherGiftId, column, *stored);
    } catch (const DbError &failure) {
        Q_EMIT editFailed(failure);
        return false;
    }
    // The row takes the converted value rather than the typed one, which keeps it equal to what
    // was sent to the database without another query.
    switch (column) {
    case GiftsStore::ItemColumn::Item: gift.item = *stored; break;
    case GiftsStore::ItemColumn::Manufacturer: gift.manufacturer = *stored; break;
    case GiftsStore::ItemColumn::Description: gift.description = *stored; break;
    case GiftsStore::ItemColumn::Qty: gift.qty = stored->toLongLong(); break;
    case GiftsStore::ItemColumn::ReturnQty: gift.returnQty = stored->toLongLong(); break;
    case GiftsStore::ItemColumn::Store: gift.store = *stored; break;
    }
    Q_EMIT dataChanged(index, index);
    return true;
}

// Thank-you gifts of one guest.

ThankYouGiftsModel::ThankYouGiftsModel(QObject *parent)
    : StoredRowsModel({QStringLiteral("GiftID"), QStringLiteral("GuestID"), QStringLiteral("PartyID"), QStringLiteral("Item"),
                       QStringLiteral("Description"), QStringLiteral("Manufacturer"), QStringLiteral("Qty"), QStringLiteral("UnitPrice")},
                      parent)
{
}

void ThankYouGiftsModel::load(Connection *connection, qint64 guestId, qint32 partyId)
{
    // Both keys are kept because setData needs them to read the gifts again after an edit.
    m_guestId = guestId;
    m_partyId = partyId;
    reload(connection, [guestId, partyId](Connection &c) { return GiftsStore::thankYouGifts(c, guestId, partyId); });
}

void ThankYouGiftsModel::clear()
{
    // The keys are dropped with the rows, so no later read can use those of the previous guest.
    m_guestId = 0;
    m_partyId = 0;
    showNone();
}

void ThankYouGiftsModel::removeGift(int row)
{
    if (m_connection)
        removeStoredRow(row, [this](const GiftsStore::ThankYouGift &gift) {
            GiftsStore::deleteThankYouGift(*m_connection, gift.giftId);
        });
}

QVariant ThankYouGiftsModel::data(const QModelIndex &index, int role) const
{
    // Quantities and amounts stand right, the amounts lined up on their decimal point.
    if (index.isValid() && role == Qt::TextAlignmentRole && (index.column() == Qty || index.column() == UnitPrice))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const GiftsStore::ThankYouGift &gift = m_rows[index.row()];
    switch (index.column()) {
    case GiftID: return gift.giftId;
    case GuestID: return gift.guestId;
    case PartyID: return gift.partyId;
    case Item: return giftsCellText(gift.item);
    case Description: return giftsCellText(gift.description);
    case Manufacturer: return giftsCellText(gift.manufacturer);
    // A Null quantity is shown blank, which keeps it distinct from a stored 0.
    case Qty: return gift.qty.isNull() ? QVariant(QString()) : QVariant(gift.qty.toString());
    case UnitPrice:
        // The editor gets the amount in its editing form, while the resting cell shows it as
        // currency; both follow the default locale.
        return role == Qt::EditRole ? gift.unitPrice.toEditString(QLocale()) : gift.unitPrice.toCurrencyString(QLocale());
    default: return {};
    }
}

Qt::ItemFlags ThankYouGiftsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The test below relies on the keys being the first columns, GiftID, GuestID and PartyID; a
    // key column placed after PartyID would become editable.
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Edited keys would move the gift to another guest or event.
    return index.column() <= PartyID ? base : base | Qt::ItemIsEditable;
}

bool ThankYouGiftsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !m_connection || !(flags(index) & Qt::ItemIsEditable))
        return false;
    GiftsStore::ThankYouGift &gift = m_rows[index.row()];
    // Counted from Item as in the item grid, so ThankYouColumn must follow the grid's order too.
    const auto column = GiftsStore::ThankYouColumn(index.column() - Item);
    try {
        // False means the value was not accepted; the row stays as it was and editFailed is not
        // sent.
        if (!GiftsStore::setThankYouValue(*m_connection, gift.giftId, column, value))
            return false;
        // The stored values are read back so the row shows what the database holds.
        for (const GiftsStore::ThankYouGift &stored : GiftsStore::thankYouGifts(*m_connection, m_guestId, m_partyId)) {
            // The query returns all gifts of the guest at the event, so the edited one is picked
            // by its key. Since gift refers to the model's own row, the assignment replaces that
            // row.
            if (stored.giftId == gift.giftId)
                gift = stored;
        }
    } catch (const DbError &failure) {
        Q_EMIT editFailed(failure);
        return false;
    }
    // The whole row was replaced, so every column is announced and not just the edited cell.
    Q_EMIT dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(ColumnCount - 1));
    return true;
}
