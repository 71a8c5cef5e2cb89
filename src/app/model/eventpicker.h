#pragma once

#include "platform/modelapi.h"

#include <QDateTime>

#include <optional>

KELVORA_MODEL_API_BEGIN

class Connection;
class Recordset;

// What an event picker lists, without a window.
namespace EventPicker {

// The tracking an event must have to be listed; Any lists every one.
enum class Tracked { Any, Invitations, Budget, Gifts };

struct Listing
{
    bool events = true; // the user's events (every type but the three below); false: the holiday-card lists
    qint32 holidayCardType = 0;
    qint32 familyAndFriendsType = 0;
    qint32 greetingCardType = 0;
    std::optional<QDateTime> from; // past entries hidden: none dated before this (undated ones stay)
    Tracked tracked = Tracked::Any;
    bool byName = false; // by name, then date; else by date, then name
};

// The entries (PartyID, PartyName, Date) in the listing's order. Throws DbError.
Recordset entries(Connection &c, const Listing &listing);

} // namespace EventPicker

KELVORA_MODEL_API_END
