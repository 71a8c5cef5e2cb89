#pragma once

#include "platform/modelapi.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

KELVORA_MODEL_API_BEGIN

class Connection;

// The answers to one event's invitations, callable without a window: the invited households of a
// category, the members of one household with their attendance and menu choice, the household's
// travel and hotel details and its rooms. Every value is bound; failures throw DbError.
namespace RsvpStore {

// The category entry that covers every household.
QString allCategories();

// The pick-list categories and every category a household uses, sorted with "All" in its place.
// A missing value gives an empty entry (once).
QStringList categories(Connection &c);

// One entry of the household list: its primary invitee's name and the household's PartyGroupID.
struct HouseholdEntry
{
    QString text;
    qint32 partyGroupId = 0;
};

// "Cohen Jr., David": the trimmed last name, a blank and the trimmed suffix when there is one, then
// ", " and the trimmed first name. A missing part counts as empty.
QString householdText(const QString &lastName, const QString &suffix, const QString &firstName);
QString householdText(const QVariant &lastName, const QVariant &suffix, const QVariant &firstName);

// The households invited to the party (those of the category unless it is empty), by their
// primary invitee, in alphabetical order.
QList<HouseholdEntry> households(Connection &c, qint32 partyId, const QString &category);

// One invited member of a household: the guest's name as the grid shows it (title, first name,
// last name and suffix, each part followed by one blank except the last), whether it attends and
// its menu choice (null while none).
struct Guest
{
    qint32 guestId = 0;
    QString name;
    bool attending = false;
    QVariant menuId;
};

// The household's members invited to the party: head, significant other, then children, each group
// by first and last name.
QList<Guest> guests(Connection &c, qint32 partyId, qint32 partyGroupId);

struct MenuItem
{
    qint32 menuId = 0;
    QString text;
};

// Whether the party's guests choose from its menu.
bool menuRequired(Connection &c, qint32 partyId);
// The party's menu items by name.
QList<MenuItem> menuItems(Connection &c, qint32 partyId);

void setAttending(Connection &c, qint32 partyId, qint32 guestId, bool attending);
// A member's attendance given where the household has not answered: the answer is recorded with it,
// in one transaction, so that the member is counted as a reply.
void setAttendingAnswered(Connection &c, qint32 partyId, qint32 partyGroupId, qint32 guestId, bool attending);
// A null menuId clears the choice.
void setMenu(Connection &c, qint32 partyId, qint32 guestId, const QVariant &menuId);
// Records whether the household answered; an answer taken back also marks every invited member of
// the household as not attending, in the same transaction.
void setAnswered(Connection &c, qint32 partyId, qint32 partyGroupId, bool answered);

// The household's travel, hotel and note details (found false when it has no row).
struct Details
{
    bool found = false;
    bool answered = false;
    QDate arrivalDate, departureDate, checkIn, checkOut;
    QTime arrivalTime, departureTime;
    QString arrivalLocation, arrivalCarrier, arrivalCarrierNo;
    QString departureLocation, departureCarrier, departureCarrierNo;
    QString hotel, hotelNotes, rsvpNote;
    bool pickup = false;
    bool dropOff = false;
};
Details details(Connection &c, qint32 partyGroupId);

// The text columns of the details, in the order of the screen's combo boxes, carrier numbers and notes.
enum class TextColumn { ALocation, ACarrier, DLocation, DCarrier, Hotel, ACarrierNo, DCarrierNo, AccNote, RSVPNote };
enum class DateColumn { ADate, DDate, CheckInDate, CheckOutDate };
enum class TimeColumn { ATime, DTime };
enum class FlagColumn { Pickup, DropOff };

// Writes the text as given (an empty text stays empty, never Null).
void saveText(Connection &c, qint32 partyGroupId, TextColumn column, const QString &text);
// A null date or time stores Null; a date is stored at midnight, a time on day zero.
void saveDate(Connection &c, qint32 partyGroupId, DateColumn column, const QDate &date);
void saveTime(Connection &c, qint32 partyGroupId, TimeColumn column, const QTime &time);
void saveFlag(Connection &c, qint32 partyGroupId, FlagColumn column, bool on);

// The values stored in every household's details, for the screen's lists: arrival and departure
// locations together, the carriers together, the hotels. Missing values give no entry.
struct TravelLists
{
    QStringList locations, carriers, hotels;
};
TravelLists travelLists(Connection &c);

// The suggestions of the rooms grid's "Room Type" column.
QStringList roomTypes();

struct Room
{
    qint32 hotelRoomId = 0;
    QString roomType;
    QVariant nights; // a whole number, or null
    bool nonSmoking = false;
};
QList<Room> rooms(Connection &c, qint32 partyGroupId);
// A new room of type "King" for one night, non-smoking; returns it.
Room addRoom(Connection &c, qint32 partyGroupId);
void deleteRoom(Connection &c, qint32 hotelRoomId);
enum class RoomColumn { RoomType, NumNights, NonSmoking };
// value: text for the type, a whole number or null for the nights, bool for non-smoking.
void updateRoom(Connection &c, qint32 hotelRoomId, RoomColumn column, const QVariant &value);

} // namespace RsvpStore

KELVORA_MODEL_API_END
