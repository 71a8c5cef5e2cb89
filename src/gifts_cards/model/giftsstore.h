#pragma once

#include "platform/modelapi.h"
#include "platform/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

KELVORA_MODEL_API_BEGIN

class Connection;

// The gifts that invited households gave for an event (the gift columns of PartyDetails and the
// OtherGifts items) and the thank-you gifts the family gives to guests with roles, callable without
// a window. Database failures throw DbError; writes of several statements run in one transaction.
namespace GiftsStore {

// One entry of a list: its key (PartyGroupID or GuestID) and its text.
struct Entry
{
    qint64 id = 0;
    QString text;
};

// "Smith Jr., John" with a suffix, "Smith, John" without; each part trimmed.
QString listName(const QString &lastName, const QString &suffix, const QString &firstName);

// The households invited to the party, one per primary invitee, by their list names.
QList<Entry> invitedHouseholds(Connection &c, qint32 partyId);

// The gift columns of a household's PartyDetails row.
struct HouseholdGift
{
    bool received = false;
    QDate dateReceived;
    bool thankYou = false;
    QDate dateThankYou;
    std::optional<Money> monetaryGift; // none when Null
    QString note;
};
// The row's gift columns; none when the row does not exist.
std::optional<HouseholdGift> householdGift(Connection &c, qint64 partyGroupId);

enum class GiftDate { Received, ThankYou };

void setReceived(Connection &c, qint64 partyGroupId, bool received);
void setThankYou(Connection &c, qint64 partyGroupId, bool thankYou);
// A null date stores Null.
void setDate(Connection &c, qint64 partyGroupId, GiftDate which, const QDate &date);
// Stores the amount; an amount that is not 0 also marks the gift received. True when it did so
// (the gift was not marked received before).
bool setMonetaryGift(Connection &c, qint64 partyGroupId, Money amount);
// Stores the note without its leading and trailing blanks.
void setNote(Connection &c, qint64 partyGroupId, const QString &note);

// One OtherGifts row. Texts are Null (an invalid QVariant) when absent.
struct OtherGift
{
    qint64 otherGiftId = 0;
    qint64 partyGroupId = 0;
    QVariant item;
    QVariant manufacturer;
    QVariant description;
    qint64 qty = 0;
    qint64 returnQty = 0;
    QVariant store;
};
// The columns of an item that the grid edits, in the grid's order after PartyGroupID.
enum class ItemColumn { Item, Manufacturer, Description, Qty, ReturnQty, Store };

// The household's items in the order they were added.
QList<OtherGift> otherGifts(Connection &c, qint64 partyGroupId);
// Adds an item with Qty and ReturnQty 0 and marks the gift received, together. Returns the new row.
OtherGift addOtherGift(Connection &c, qint64 partyGroupId);
void deleteOtherGift(Connection &c, qint64 otherGiftId);
// Stores one cell: a text column takes a trimmed-empty text as Null, a quantity a number (an empty
// text as 0). A quantity that is no whole number is refused: false, nothing stored.
bool setOtherGiftValue(Connection &c, qint64 otherGiftId, ItemColumn column, const QVariant &value);
// The value a text gives in the column (Null for an empty text; for a quantity 0 for an empty
// text), or none when a quantity's text is no whole number.
std::optional<QVariant> otherGiftValue(ItemColumn column, const QString &text);

// Every manufacturer and every store named in OtherGifts over all events, sorted, without blanks.
QStringList manufacturers(Connection &c);
QStringList stores(Connection &c);

// Thank-you gifts.

// The party's invited guests whose invitation carries a role (RoleID > 0), by their list names.
QList<Entry> guestsWithRoles(Connection &c, qint32 partyId);

struct ThankYouGift
{
    qint64 giftId = 0;
    qint64 guestId = 0;
    qint64 partyId = 0;
    QVariant item;
    QVariant description;
    QVariant manufacturer;
    QVariant qty;
    Money unitPrice;
};
enum class ThankYouColumn { Item, Description, Manufacturer, Qty, UnitPrice };

// The guest's gifts for the party in Item order.
QList<ThankYouGift> thankYouGifts(Connection &c, qint64 guestId, qint32 partyId);
// Every item given before, once per distinct text (letter case counts), in Item order; Null and
// blank items are left out.
QStringList givenItems(Connection &c);
// Adds a gift of the item with Qty 1. When copyEarlier, Description, Manufacturer and UnitPrice
// come from the first earlier gift whose Item is exactly the text (letter case included); otherwise
// (or without such a gift) it is a new item at price 0. Returns the new GiftID.
qint64 addThankYouGift(Connection &c, qint64 guestId, qint32 partyId, const QString &item, bool copyEarlier);
void deleteThankYouGift(Connection &c, qint64 giftId);
// Stores one cell as setOtherGiftValue does; UnitPrice takes an amount (an empty text as 0).
bool setThankYouValue(Connection &c, qint64 giftId, ThankYouColumn column, const QVariant &value);

} // namespace GiftsStore

KELVORA_MODEL_API_END
