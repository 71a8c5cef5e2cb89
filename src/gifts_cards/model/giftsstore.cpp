/*
 * Reads and writes the gift columns of PartyDetails and the rows of OtherGifts and ThankyouGifts,
 * on a connection that the caller passes in; nothing is kept between calls. Readers turn each row
 * into a plain struct, and the two name lists share one helper that builds and sorts their
 * entries. An edited cell goes from its text through the quantity, price or text rules to a column
 * value, and the UPDATE runs once those rules accept it. Column names for these updates come from
 * tables indexed by the column enums, so an enum and its table must change together.
 */
#include "gifts_cards/model/giftsstore.h"

#include "platform/connection.h"
#include "platform/dbvalue.h"
#include "platform/money.h"
#include "platform/nameorder.h"
#include "platform/recordset.h"
#include "platform/transaction.h"

#include <QLocale>
#include <QSet>

#include <limits>

namespace {

// A null QVariant can still be valid, as a typed null is. Turning it into an invalid one gives the
// structs a single form for an absent value.
QVariant giftsNullable(const QVariant &value)
{
    return value.isNull() ? QVariant() : value;
}

// Null and an empty text become the same here, so this suits names and notes but not the cells
// that must keep Null apart.
QString giftsTextOf(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// A text cell's value: Null when it holds nothing but blanks.
QVariant giftsTextValue(const QString &text)
{
    // The trim serves the test alone: " oak " is kept with its blanks, while "  " becomes Null.
    return text.trimmed().isEmpty() ? QVariant() : QVariant(text);
}

// The result has two levels: no value means the text was refused, a value is what to store.
// Callers must test the optional before they write.
std::optional<QVariant> giftsQuantityValue(const QString &text)
{
    const QString trimmed = text.trimmed();
    // An emptied quantity cell counts as 0, not as a refusal, so clearing the cell is a valid
    // edit.
    if (trimmed.isEmpty())
        return QVariant(qint64(0));
    // a Long column: the locale's reading, bounded to what the column holds
    const std::optional<qint64> number =
        parseQuantity(trimmed, QLocale(), std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    if (!number)
        return std::nullopt;
    // The number travels as qint64, like the 0 for an empty text, though its limits are those of a
    // 32-bit column.
    return QVariant(*number);
}

// Entries of rows holding EntryID and the names GLName, GSuffix and GFName.
QList<GiftsStore::Entry> giftsEntries(const Recordset &rows)
{
    // The queries behind these entries have no ORDER BY; the order comes from the sort below,
    // which compares the finished list names. The key stays in the same struct as its text, so
    // sorting can't part them.
    QList<GiftsStore::Entry> entries;
    for (const Recordset::Row row : rows.records()) {
        entries.append(GiftsStore::Entry{row["EntryID"].toLongLong(),
                        GiftsStore::listName(giftsTextOf(row["GLName"]), giftsTextOf(row["GSuffix"]), giftsTextOf(row["GFName"]))});
    }
    NameOrder::collateEntriesBy(entries, [](const GiftsStore::Entry &entry) { return entry.text; });
    return entries;
}

// The Text of every row of a query.
QStringList giftsDistinctTexts(Connection &c, const QString &sql)
{
    // The query must name its column Text, since the loop reads the field by that alias. Order and
    // uniqueness are left to the SQL.
    const Recordset rows = c.query(sql);
    QStringList values;
    for (const Recordset::Row row : rows.records())
        values << row["Text"].toString();
    return values;
}

} // namespace

namespace GiftsStore {

// The suffix belongs to the last name, before the comma. With "Smith", "Jr." and "John" the first
// branch gives "Smith Jr., John"; a suffix of blanks counts as none and gives "Smith, John".
QString listName(const QString &lastName, const QString &suffix, const QString &firstName)
{
    const QString suffixText = suffix.trimmed();
    if (!suffixText.isEmpty())
        return lastName.trimmed() + QLatin1Char(' ') + suffixText + QStringLiteral(", ") + firstName.trimmed();
    return lastName.trimmed() + QStringLiteral(", ") + firstName.trimmed();
}

// The entry's key is the PartyGroupID, which the other household functions take, while its text is
// the name of the primary invitee. Invitees is joined on party and guest together, so an
// invitation to another party can't bring a household in. A household without a primary invitee is
// not listed.
QList<Entry> invitedHouseholds(Connection &c, qint32 partyId)
{
    return giftsEntries(c.query(QStringLiteral("SELECT PartyDetails.PartyGroupID AS EntryID, GuestNames.GLName, GuestNames.GSuffix, GuestNames.GFName "
                                               "FROM ((GroupIDs INNER JOIN PartyDetails ON GroupIDs.GroupID = PartyDetails.GroupID) "
                                               "INNER JOIN GuestNames ON GroupIDs.GroupID = GuestNames.GroupID) "
                                               "INNER JOIN Invitees ON (PartyDetails.PartyID = Invitees.PartyID) "
                                               "AND (GuestNames.GuestID = Invitees.GuestID) "
                                               "WHERE PartyDetails.PartyID = ? AND Invitees.[Primary] = -1"),
                                {partyId}));
}

std::optional<HouseholdGift> householdGift(Connection &c, qint64 partyGroupId)
{
    const Recordset rows = c.query(QStringLiteral("SELECT GReceived, GDateReceived, GThankYou, GDateThankYou, MonetaryGift, GNote "
                                                  "FROM PartyDetails WHERE PartyGroupID = ?"),
                                   {partyGroupId});
    // An absent row is told apart from a row whose gift columns are empty: the first gives no
    // value, the second a HouseholdGift.
    if (rows.isEmpty())
        return std::nullopt;
    const Recordset::Row row = rows.record(0);
    HouseholdGift gift;
    gift.received = DbValue::toBool(row["GReceived"]);
    gift.dateReceived = DbValue::toDate(row["GDateReceived"]);
    gift.thankYou = DbValue::toBool(row["GThankYou"]);
    gift.dateThankYou = DbValue::toDate(row["GDateThankYou"]);
    // Null leaves monetaryGift without a value, so an amount never entered stays distinct from a
    // stored 0.
    if (const QVariant monetary = row["MonetaryGift"]; !monetary.isNull())
        gift.monetaryGift = DbValue::toMoney(monetary);
    gift.note = giftsTextOf(row["GNote"]);
    return gift;
}

void setReceived(Connection &c, qint64 partyGroupId, bool received)
{
    c.execute(QStringLiteral("UPDATE PartyDetails SET GReceived = ? WHERE PartyGroupID = ?"), {received, partyGroupId});
}

void setThankYou(Connection &c, qint64 partyGroupId, bool thankYou)
{
    c.execute(QStringLiteral("UPDATE PartyDetails SET GThankYou = ? WHERE PartyGroupID = ?"), {thankYou, partyGroupId});
}

void setDate(Connection &c, qint64 partyGroupId, GiftDate which, const QDate &date)
{
    // A placeholder can stand for a value but not for a column name, hence two whole statements to
    // choose from.
    const QString sql = which == GiftDate::Received ? QStringLiteral("UPDATE PartyDetails SET GDateReceived = ? WHERE PartyGroupID = ?")
                                                    : QStringLiteral("UPDATE PartyDetails SET GDateThankYou = ? WHERE PartyGroupID = ?");
    c.execute(sql, {date.isValid() ? QVariant(DbValue::dateText(date)) : QVariant(), partyGroupId});
}

// The amount and the received mark are written in one transaction, so the mark can't be committed
// without its amount. Setting the amount back to 0 leaves GReceived as it is; nothing here unmarks
// a gift.
bool setMonetaryGift(Connection &c, qint64 partyGroupId, Money amount)
{
    Transaction transaction(c);
    c.execute(QStringLiteral("UPDATE PartyDetails SET MonetaryGift = ? WHERE PartyGroupID = ?"),
              {amount.tenThousandths(), partyGroupId});
    int ticked = 0;
    if (!amount.isZero())
        ticked = c.execute(QStringLiteral("UPDATE PartyDetails SET GReceived = -1 WHERE PartyGroupID = ? AND GReceived = 0"),
                           {partyGroupId});
    transaction.commit();
    return ticked > 0;
}

void setNote(Connection &c, qint64 partyGroupId, const QString &note)
{
    c.execute(QStringLiteral("UPDATE PartyDetails SET GNote = ? WHERE PartyGroupID = ?"), {note.trimmed(), partyGroupId});
}

// OtherGiftID gives the order, so editing an item's text does not move its row on the next load. A
// Null quantity is read as 0, since toLongLong gives 0 for null.
QList<OtherGift> otherGifts(Connection &c, qint64 partyGroupId)
{
    const Recordset rows = c.query(QStringLiteral("SELECT OtherGiftID, PartyGroupID, Item, Manufacturer, Description, Qty, ReturnQty, Store "
                                                  "FROM OtherGifts WHERE PartyGroupID = ? ORDER BY OtherGiftID"),
                                   {partyGroupId});
    QList<OtherGift> gifts;
    for (const Recordset::Row row : rows.records()) {
        gifts.append(OtherGift{row["OtherGiftID"].toLongLong(), row["PartyGroupID"].toLongLong(), giftsNullable(row["Item"]),
                               giftsNullable(row["Manufacturer"]), giftsNullable(row["Description"]), row["Qty"].toLongLong(),
                               row["ReturnQty"].toLongLong(), giftsNullable(row["Store"])});
    }
    return gifts;
}

// The struct is built by hand instead of being read back. Its defaults must therefore match the
// INSERT: quantities 0 and the four texts Null.
OtherGift addOtherGift(Connection &c, qint64 partyGroupId)
{
    Transaction transaction(c);
    c.execute(QStringLiteral("INSERT INTO OtherGifts (PartyGroupID, Qty, ReturnQty) VALUES (?, 0, 0)"), {partyGroupId});
    OtherGift gift;
    // The key must be taken straight after the INSERT, before another statement runs on this
    // connection.
    gift.otherGiftId = c.lastInsertId();
    gift.partyGroupId = partyGroupId;
    c.execute(QStringLiteral("UPDATE PartyDetails SET GReceived = -1 WHERE PartyGroupID = ?"), {partyGroupId});
    transaction.commit();
    return gift;
}

void deleteOtherGift(Connection &c, qint64 otherGiftId)
{
    c.execute(QStringLiteral("DELETE FROM OtherGifts WHERE OtherGiftID = ?"), {otherGiftId});
}

// This holds the rule for a cell without touching the database, so a caller can learn beforehand
// what a text would store. For ReturnQty "" gives 0 and "two" gives no value; for Store "" gives
// Null.
std::optional<QVariant> otherGiftValue(ItemColumn column, const QString &text)
{
    if (column == ItemColumn::Qty || column == ItemColumn::ReturnQty)
        return giftsQuantityValue(text);
    return giftsTextValue(text);
}

bool setOtherGiftValue(Connection &c, qint64 otherGiftId, ItemColumn column, const QVariant &value)
{
    // The entries follow the order of ItemColumn, which is used as the index. ThankYouColumn puts
    // Description before Manufacturer, so the two tables are not interchangeable.
    static const char *const names[] = {"Item", "Manufacturer", "Description", "Qty", "ReturnQty", "Store"};
    const std::optional<QVariant> stored = otherGiftValue(column, value.isNull() ? QString() : value.toString());
    if (!stored)
        return false;
    // Only a name from the table above is put into the SQL text; the value and the key are bound.
    c.execute(QStringLiteral("UPDATE OtherGifts SET %1 = ? WHERE OtherGiftID = ?").arg(QLatin1String(names[int(column)])),
              {*stored, otherGiftId});
    return true;
}

QStringList manufacturers(Connection &c)
{
    // Comparing TRIM of Null with '' gives Null, not true, so this one condition drops both Null
    // and blank names.
    return giftsDistinctTexts(c, QStringLiteral("SELECT DISTINCT Manufacturer AS Text FROM OtherGifts "
                                                "WHERE TRIM(Manufacturer) <> '' ORDER BY Manufacturer"));
}

QStringList stores(Connection &c)
{
    return giftsDistinctTexts(c, QStringLiteral("SELECT DISTINCT Store AS Text FROM OtherGifts WHERE TRIM(Store) <> '' ORDER BY Store"));
}

// The key here is the GuestID, not the PartyGroupID, as thank-you gifts belong to a guest. The
// guest needs an invitation to the party and a group with a PartyDetails row for that same party.
// A Null RoleID fails the test > 0, just as 0 does.
QList<Entry> guestsWithRoles(Connection &c, qint32 partyId)
{
    return giftsEntries(c.query(QStringLiteral("SELECT GuestNames.GuestID AS EntryID, GuestNames.GLName, GuestNames.GSuffix, GuestNames.GFName "
                                               "FROM ((GroupIDs INNER JOIN GuestNames ON GroupIDs.GroupID = GuestNames.GroupID) "
                                               "INNER JOIN (PartyDetails INNER JOIN Invitees ON PartyDetails.PartyID = Invitees.PartyID) "
                                               "ON (GuestNames.GuestID = Invitees.GuestID) AND (GroupIDs.GroupID = PartyDetails.GroupID)) "
                                               "WHERE Invitees.RoleID > 0 AND PartyDetails.PartyID = ?"),
                                {partyId}));
}

QList<ThankYouGift> thankYouGifts(Connection &c, qint64 guestId, qint32 partyId)
{
    // GiftID breaks ties, so gifts with the same Item keep a steady order between loads.
    const Recordset rows = c.query(QStringLiteral("SELECT GiftID, GuestID, PartyID, Item, Description, Manufacturer, Qty, UnitPrice "
                                                  "FROM ThankyouGifts WHERE GuestID = ? AND PartyID = ? ORDER BY Item, GiftID"),
                                   {guestId, partyId});
    QList<ThankYouGift> gifts;
    for (const Recordset::Row row : rows.records()) {
        gifts.append(ThankYouGift{row["GiftID"].toLongLong(), row["GuestID"].toLongLong(), row["PartyID"].toLongLong(),
                                  giftsNullable(row["Item"]), giftsNullable(row["Description"]), giftsNullable(row["Manufacturer"]),
                                  giftsNullable(row["Qty"]), DbValue::toMoney(row["UnitPrice"])});
    }
    return gifts;
}

QStringList givenItems(Connection &c)
{
    const Recordset rows = c.query(QStringLiteral("SELECT Item FROM ThankyouGifts WHERE TRIM(Item) <> '' ORDER BY Item, GiftID"));
    QStringList items;
    // The set compares exact texts while the list keeps the query's order. Rows "Vase", "Vase",
    // "vase" give "Vase", "vase".
    QSet<QString> seen;
    for (const Recordset::Row row : rows.records()) {
        const QString item = row["Item"].toString();
        if (!seen.contains(item)) {
            seen.insert(item);
            items << item;
        }
    }
    return items;
}

qint64 addThankYouGift(Connection &c, qint64 guestId, qint32 partyId, const QString &item, bool copyEarlier)
{
    if (copyEarlier) {
        // COLLATE BINARY makes the match exact whatever collation the column has, and the lowest
        // GiftID wins when several gifts share the Item. With no match, control falls through to
        // the plain INSERT below.
        const Recordset earlier = c.query(QStringLiteral("SELECT Item, Description, Manufacturer, UnitPrice FROM ThankyouGifts "
                                                         "WHERE Item = ? COLLATE BINARY ORDER BY GiftID LIMIT 1"),
                                          {item});
        if (!earlier.isEmpty()) {
            const Recordset::Row row = earlier.record(0);
            const QVariant unitPrice = row["UnitPrice"];
            c.execute(QStringLiteral("INSERT INTO ThankyouGifts (GuestID, PartyID, Item, Description, Manufacturer, Qty, UnitPrice) "
                                     "VALUES (?, ?, ?, ?, ?, 1, ?)"),
                      {guestId, partyId, row["Item"], row["Description"], row["Manufacturer"],
                       unitPrice.isNull() ? QVariant(qint64(0)) : unitPrice});
            return c.lastInsertId();
        }
    }
    c.execute(QStringLiteral("INSERT INTO ThankyouGifts (GuestID, PartyID, Item, Qty, UnitPrice) VALUES (?, ?, ?, 1, 0)"),
              {guestId, partyId, item});
    return c.lastInsertId();
}

void deleteThankYouGift(Connection &c, qint64 giftId)
{
    c.execute(QStringLiteral("DELETE FROM ThankyouGifts WHERE GiftID = ?"), {giftId});
}

bool setThankYouValue(Connection &c, qint64 giftId, ThankYouColumn column, const QVariant &value)
{
    // The order is that of ThankYouColumn, which indexes this table.
    static const char *const names[] = {"Item", "Description", "Manufacturer", "Qty", "UnitPrice"};
    const QString text = value.isNull() ? QString() : value.toString();
    QVariant stored;
    if (column == ThankYouColumn::Qty) {
        const std::optional<QVariant> quantity = giftsQuantityValue(text);
        if (!quantity)
            return false;
        stored = *quantity;
    } else if (column == ThankYouColumn::UnitPrice) {
        // A Money value must be recognised before its text is looked at: toString gives an empty
        // text for a custom type without a string conversion, and that would be stored as 0. Other
        // values are parsed in the user's locale.
        const std::optional<Money> price = value.typeId() == qMetaTypeId<Money>() ? value.value<Money>()
                                           : text.trimmed().isEmpty()           ? Money()
                                                                                : Money::parse(text, QLocale());
        // A price that can't be parsed leaves before the UPDATE, so the stored price stays
        // unchanged.
        if (!price)
            return false;
        stored = price->tenThousandths();
    } else {
        stored = giftsTextValue(text);
    }
    c.execute(QStringLiteral("UPDATE ThankyouGifts SET %1 = ? WHERE GiftID = ?").arg(QLatin1String(names[int(column)])),
              {stored, giftId});
    return true;
}

} // namespace GiftsStore
