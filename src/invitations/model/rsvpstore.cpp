#include "invitations/model/rsvpstore.h"

#include "invitations/model/invitationstore.h"
#include "platform/connection.h"
#include "platform/dbvalue.h"
#include "platform/nameorder.h"
#include "platform/preparedstatement.h"
#include "platform/recordset.h"
#include "platform/transaction.h"

#include <algorithm>
#include <utility>

namespace {

QLatin1String rsvpTextColumnName(RsvpStore::TextColumn column)
{
    using T = RsvpStore::TextColumn;
    switch (column) {
    case T::ALocation: return QLatin1String("ALocation");
    case T::ACarrier: return QLatin1String("ACarrier");
    case T::DLocation: return QLatin1String("DLocation");
    case T::DCarrier: return QLatin1String("DCarrier");
    case T::Hotel: return QLatin1String("Hotel");
    case T::ACarrierNo: return QLatin1String("ACarrierNo");
    case T::DCarrierNo: return QLatin1String("DCarrierNo");
    case T::AccNote: return QLatin1String("AccNote");
    case T::RSVPNote: break;
    }
    return QLatin1String("RSVPNote");
}

QLatin1String rsvpDateColumnName(RsvpStore::DateColumn column)
{
    using D = RsvpStore::DateColumn;
    switch (column) {
    case D::ADate: return QLatin1String("ADate");
    case D::DDate: return QLatin1String("DDate");
    case D::CheckInDate: return QLatin1String("CheckInDate");
    case D::CheckOutDate: break;
    }
    return QLatin1String("CheckOutDate");
}

// The texts of a query's Value column, without its nulls.
QStringList rsvpDistinctTexts(Connection &c, const QString &sql)
{
    const Recordset rows = c.query(sql);
    QStringList out;
    for (const Recordset::Row row : rows.records()) {
        const QVariant value = row["Value"];
        if (!value.isNull())
            out << value.toString();
    }
    return out;
}

} // namespace

namespace RsvpStore {

QString allCategories()
{
    return QStringLiteral("All");
}

QStringList categories(Connection &c)
{
    // Unlike the invitation screen's list (InvitationStore::categories): every event type's pick
    // list, a missing category as one empty entry, and "All" sorted among the categories.
    QStringList out;
    for (const QVariant &value : InvitationStore::categoryValues(c, InvitationStore::CategoryPickList::EveryEventType)) {
        const QString text = DbValue::toText(value);
        if (!out.contains(text))
            out << text;
    }
    out << allCategories();
    NameOrder::sort(out);
    return out;
}

QString householdText(const QString &lastName, const QString &suffix, const QString &firstName)
{
    const QStringView last = QStringView(lastName).trimmed();
    const QStringView trimmedSuffix = QStringView(suffix).trimmed();
    const QStringView first = QStringView(firstName).trimmed();
    QString text;
    text.reserve(last.size() + trimmedSuffix.size() + first.size() + 3);
    text += last;
    if (!trimmedSuffix.isEmpty()) {
        text += QLatin1Char(' ');
        text += trimmedSuffix;
    }
    text += QLatin1String(", ");
    text += first;
    return text;
}

QString householdText(const QVariant &lastName, const QVariant &suffix, const QVariant &firstName)
{
    return householdText(DbValue::toText(lastName), DbValue::toText(suffix), DbValue::toText(firstName));
}

QList<HouseholdEntry> households(Connection &c, qint32 partyId, const QString &category)
{
    QString sql = QStringLiteral("SELECT PartyDetails.PartyGroupID, GuestNames.GFName, GuestNames.GLName, GuestNames.GSuffix "
                                 "FROM GroupIDs INNER JOIN PartyDetails ON GroupIDs.GroupID = PartyDetails.GroupID "
                                 "INNER JOIN GuestNames ON GroupIDs.GroupID = GuestNames.GroupID "
                                 "INNER JOIN Invitees ON PartyDetails.PartyID = Invitees.PartyID "
                                 "AND GuestNames.GuestID = Invitees.GuestID "
                                 "WHERE PartyDetails.PartyID = ? AND Invitees.[Primary] = -1");
    QVariantList params{partyId};
    if (!category.isEmpty()) {
        sql += QStringLiteral(" AND GroupIDs.Category = ?");
        params << category;
    }
    // Read row by row: the list of every household of a large event holds tens of thousands.
    PreparedStatement row(c, sql);
    row.start(params);
    std::vector<NameOrder::NamedEntry> read; // each household's last name and its entry's text
    std::vector<qint32> keys;
    while (row.next()) {
        QString lastName = row.text(2).trimmed();
        QString text = householdText(lastName, row.text(3), row.text(1));
        const qsizetype restAt = lastName.size();
        read.push_back({std::move(lastName), std::move(text), restAt});
        keys.push_back(row.integer(0));
    }
    // By last name, then by the entry: "Wood, Abigail" before "Wood-Ward, Ben", as every list has it.
    QList<HouseholdEntry> out;
    out.reserve(qsizetype(read.size()));
    for (const qsizetype index : NameOrder::orderByNameThenText(read))
        out.append({std::move(read[size_t(index)].text), keys[size_t(index)]});
    return out;
}

QList<Guest> guests(Connection &c, qint32 partyId, qint32 partyGroupId)
{
    const Recordset rows = c.query(
        QStringLiteral("SELECT Invitees.GuestID, IFNULL(GuestNames.GTitle, '') || ' ' || IFNULL(GuestNames.GFName, '') || ' ' "
                       "|| IFNULL(GuestNames.GLName, '') || ' ' || IFNULL(GuestNames.GSuffix, '') AS Name, "
                       "Invitees.Attending, Invitees.MenuID "
                       // From the household's row to its people to their invitations: the planner
                       // otherwise walks every invitation of the event.
                       "FROM PartyDetails CROSS JOIN GuestNames ON GuestNames.GroupID = PartyDetails.GroupID "
                       "CROSS JOIN Invitees ON Invitees.GuestID = GuestNames.GuestID AND Invitees.PartyID = ? "
                       "WHERE PartyDetails.PartyGroupID = ? "
                       "ORDER BY GuestNames.Type, GuestNames.GFName COLLATE USERLOCALE, GuestNames.GLName COLLATE USERLOCALE"),
        {partyId, partyGroupId});
    QList<Guest> out;
    for (const Recordset::Row row : rows.records())
        out.append({row["GuestID"].toInt(), row["Name"].toString(), DbValue::toBool(row["Attending"]), row["MenuID"]});
    return out;
}

bool menuRequired(Connection &c, qint32 partyId)
{
    return DbValue::toBool(c.scalar(QStringLiteral("SELECT MenuSelectionRequired FROM Parties WHERE PartyID = ?"), {partyId}));
}

QList<MenuItem> menuItems(Connection &c, qint32 partyId)
{
    const Recordset rows = c.query(QStringLiteral("SELECT MenuID, MenuItem FROM Menu WHERE PartyID = ? ORDER BY MenuItem"), {partyId});
    QList<MenuItem> out;
    for (const Recordset::Row row : rows.records())
        out.append({row["MenuID"].toInt(), DbValue::toText(row["MenuItem"])});
    return out;
}

void setAttending(Connection &c, qint32 partyId, qint32 guestId, bool attending)
{
    c.execute(QStringLiteral("UPDATE Invitees SET Attending = ? WHERE PartyID = ? AND GuestID = ?"), {attending, partyId, guestId});
}

void setAttendingAnswered(Connection &c, qint32 partyId, qint32 partyGroupId, qint32 guestId, bool attending)
{
    Transaction transaction(c);
    setAnswered(c, partyId, partyGroupId, true);
    setAttending(c, partyId, guestId, attending);
    transaction.commit();
}

void setMenu(Connection &c, qint32 partyId, qint32 guestId, const QVariant &menuId)
{
    c.execute(QStringLiteral("UPDATE Invitees SET MenuID = ? WHERE PartyID = ? AND GuestID = ?"),
              {menuId.isNull() ? QVariant() : QVariant(menuId.toInt()), partyId, guestId});
}

void setAnswered(Connection &c, qint32 partyId, qint32 partyGroupId, bool answered)
{
    Transaction transaction(c);
    if (!answered) {
        c.execute(QStringLiteral("UPDATE Invitees SET Attending = 0 WHERE PartyID = ? AND GuestID IN "
                                 "(SELECT GuestNames.GuestID FROM GuestNames INNER JOIN PartyDetails "
                                 "ON PartyDetails.GroupID = GuestNames.GroupID WHERE PartyDetails.PartyGroupID = ?)"),
                  {partyId, partyGroupId});
    }
    c.execute(QStringLiteral("UPDATE PartyDetails SET RSVPd = ? WHERE PartyGroupID = ?"), {answered, partyGroupId});
    transaction.commit();
}

Details details(Connection &c, qint32 partyGroupId)
{
    const Recordset rows = c.query(QStringLiteral("SELECT RSVPd, Hotel, CheckInDate, CheckOutDate, AccNote, ADate, ATime, "
                                                  "ALocation, ACarrier, ACarrierNo, Pickup, DDate, DTime, DLocation, DCarrier, "
                                                  "DCarrierNo, DropOff, RSVPNote FROM PartyDetails WHERE PartyGroupID = ?"),
                                   {partyGroupId});
    Details d;
    if (rows.isEmpty())
        return d;
    const Recordset::Row row = rows.record(0);
    using DbValue::toText;
    d.found = true;
    d.answered = DbValue::toBool(row["RSVPd"]);
    d.hotel = toText(row["Hotel"]);
    d.checkIn = DbValue::toDate(row["CheckInDate"]);
    d.checkOut = DbValue::toDate(row["CheckOutDate"]);
    d.hotelNotes = toText(row["AccNote"]);
    d.arrivalDate = DbValue::toDate(row["ADate"]);
    d.arrivalTime = DbValue::toTime(row["ATime"]);
    d.arrivalLocation = toText(row["ALocation"]);
    d.arrivalCarrier = toText(row["ACarrier"]);
    d.arrivalCarrierNo = toText(row["ACarrierNo"]);
    d.pickup = DbValue::toBool(row["Pickup"]);
    d.departureDate = DbValue::toDate(row["DDate"]);
    d.departureTime = DbValue::toTime(row["DTime"]);
    d.departureLocation = toText(row["DLocation"]);
    d.departureCarrier = toText(row["DCarrier"]);
    d.departureCarrierNo = toText(row["DCarrierNo"]);
    d.dropOff = DbValue::toBool(row["DropOff"]);
    d.rsvpNote = toText(row["RSVPNote"]);
    return d;
}

void saveText(Connection &c, qint32 partyGroupId, TextColumn column, const QString &text)
{
    c.execute(QStringLiteral("UPDATE PartyDetails SET %1 = ? WHERE PartyGroupID = ?").arg(rsvpTextColumnName(column)),
              {text.isNull() ? QStringLiteral("") : text, partyGroupId});
}

void saveDate(Connection &c, qint32 partyGroupId, DateColumn column, const QDate &date)
{
    c.execute(QStringLiteral("UPDATE PartyDetails SET %1 = ? WHERE PartyGroupID = ?").arg(rsvpDateColumnName(column)),
              {date.isValid() ? QVariant(date) : QVariant(), partyGroupId});
}

void saveTime(Connection &c, qint32 partyGroupId, TimeColumn column, const QTime &time)
{
    c.execute(QStringLiteral("UPDATE PartyDetails SET %1 = ? WHERE PartyGroupID = ?")
                  .arg(column == TimeColumn::ATime ? QLatin1String("ATime") : QLatin1String("DTime")),
              {time.isValid() ? QVariant(time) : QVariant(), partyGroupId});
}

void saveFlag(Connection &c, qint32 partyGroupId, FlagColumn column, bool on)
{
    c.execute(QStringLiteral("UPDATE PartyDetails SET %1 = ? WHERE PartyGroupID = ?")
                  .arg(column == FlagColumn::Pickup ? QLatin1String("Pickup") : QLatin1String("DropOff")),
              {on, partyGroupId});
}

TravelLists travelLists(Connection &c)
{
    TravelLists lists;
    lists.locations = rsvpDistinctTexts(c, QStringLiteral("SELECT DISTINCT ALocation AS Value FROM PartyDetails "
                                                          "UNION SELECT DISTINCT DLocation FROM PartyDetails"));
    lists.carriers = rsvpDistinctTexts(c, QStringLiteral("SELECT DISTINCT ACarrier AS Value FROM PartyDetails "
                                                         "UNION SELECT DISTINCT DCarrier FROM PartyDetails"));
    lists.hotels = rsvpDistinctTexts(c, QStringLiteral("SELECT DISTINCT Hotel AS Value FROM PartyDetails"));
    return lists;
}

QStringList roomTypes()
{
    return {QStringLiteral("Double"), QStringLiteral("Queen"), QStringLiteral("King"), QStringLiteral("Jr. Suite"),
            QStringLiteral("Suite"), QStringLiteral("Executive Suite"), QStringLiteral("Presidential Suite")};
}

QList<Room> rooms(Connection &c, qint32 partyGroupId)
{
    const Recordset rows = c.query(QStringLiteral("SELECT HotelRoomID, RoomType, NumNights, NonSmoking FROM HotelRooms "
                                                  "WHERE PartyGroupID = ? ORDER BY HotelRoomID"),
                                   {partyGroupId});
    QList<Room> out;
    for (const Recordset::Row row : rows.records())
        out.append({row["HotelRoomID"].toInt(), DbValue::toText(row["RoomType"]), row["NumNights"], DbValue::toBool(row["NonSmoking"])});
    return out;
}

Room addRoom(Connection &c, qint32 partyGroupId)
{
    Room room{0, QStringLiteral("King"), 1, true};
    c.execute(QStringLiteral("INSERT INTO HotelRooms (PartyGroupID, RoomType, NumNights, NonSmoking) VALUES (?, ?, ?, ?)"),
              {partyGroupId, room.roomType, room.nights, room.nonSmoking});
    room.hotelRoomId = qint32(c.lastInsertId());
    return room;
}

void deleteRoom(Connection &c, qint32 hotelRoomId)
{
    c.execute(QStringLiteral("DELETE FROM HotelRooms WHERE HotelRoomID = ?"), {hotelRoomId});
}

void updateRoom(Connection &c, qint32 hotelRoomId, RoomColumn column, const QVariant &value)
{
    switch (column) {
    case RoomColumn::RoomType:
        c.execute(QStringLiteral("UPDATE HotelRooms SET RoomType = ? WHERE HotelRoomID = ?"), {value.toString(), hotelRoomId});
        break;
    case RoomColumn::NumNights:
        c.execute(QStringLiteral("UPDATE HotelRooms SET NumNights = ? WHERE HotelRoomID = ?"),
                  {value.isNull() ? QVariant() : QVariant(value.toInt()), hotelRoomId});
        break;
    case RoomColumn::NonSmoking:
        c.execute(QStringLiteral("UPDATE HotelRooms SET NonSmoking = ? WHERE HotelRoomID = ?"), {value.toBool(), hotelRoomId});
        break;
    }
}

} // namespace RsvpStore
