#pragma once

#include "gifts_cards/model/giftsstore.h"
#include "platform/modelapi.h"
#include "platform/storedrowsmodel.h"

KELVORA_MODEL_API_BEGIN

class Connection;

// The items of one household for the gifts received grid, read eagerly: PartyGroupID (read-only),
// Item, Manufacturer, Description, Qty, ReturnQty, Store, then the row's own key OtherGiftID,
// which the grid keeps hidden. Rows are found by that key, never by their values. A finished edit
// is written to its row at once; a quantity that is no whole number leaves the cell as it was, and
// a write that fails is signalled (editFailed).
class OtherGiftsModel : public StoredRowsModel<GiftsStore::OtherGift>
{
    Q_OBJECT
public:
    enum Column { PartyGroupID, Item, Manufacturer, Description, Qty, ReturnQty, Store, OtherGiftID, ColumnCount };

    explicit OtherGiftsModel(QObject *parent = nullptr);

    // Loads the household's items on the connection (0: no household, no rows).
    void load(Connection *connection, qint64 partyGroupId);
    void clear();
    qint64 partyGroupId() const { return m_partyGroupId; }
    const QList<GiftsStore::OtherGift> &items() const { return m_rows; }
    // Adds an item (and marks the gift received); returns its row.
    int addItem();
    // Deletes the item of the row.
    void removeItem(int row);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    qint64 m_partyGroupId = 0;
};

// The thank-you gifts of one guest at one event, in Item order: GiftID, GuestID and PartyID
// (read-only), Item, Description, Manufacturer, Qty and UnitPrice (an amount). Rows are found by
// GiftID; a finished edit is written at once (a failed write is signalled: editFailed).
class ThankYouGiftsModel : public StoredRowsModel<GiftsStore::ThankYouGift>
{
    Q_OBJECT
public:
    enum Column { GiftID, GuestID, PartyID, Item, Description, Manufacturer, Qty, UnitPrice, ColumnCount };

    explicit ThankYouGiftsModel(QObject *parent = nullptr);

    void load(Connection *connection, qint64 guestId, qint32 partyId);
    void clear();
    bool isBound() const { return m_connection != nullptr; }
    const QList<GiftsStore::ThankYouGift> &gifts() const { return m_rows; }
    void removeGift(int row);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    qint64 m_guestId = 0;
    qint32 m_partyId = 0;
};

KELVORA_MODEL_API_END
