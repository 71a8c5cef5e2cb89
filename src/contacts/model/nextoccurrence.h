#pragma once

#include "platform/modelapi.h"

#include <QDate>
#include <QString>

#include <optional>

KELVORA_MODEL_API_BEGIN

class Connection;

// Birthdays and anniversaries as the family-and-friends screen stores them. Besides the date on the
// person (GuestNames.Birthday) or household (GroupIDs.Anniversary), each keeps one row for its coming
// occurrence in Birthdays or Anniversaries, on which the home page lists it and the user records
// calls and gifts. Storing a date replaces only the rows dated today or later: an occurrence that has
// passed stays with its tracking, whatever year it fell in.
namespace NextOccurrence {

// The day on or after `today` on which a yearly date falls: this year's when it is today or later,
// else next year's. 29 February falls on 1 March in a common year (the day a person born then
// becomes a year older).
QDate nextOccurrence(const QDate &date, const QDate &today);

// The warning for a birthday or an anniversary later than today, which has not been yet; nothing
// for a date on or before today and for no date.
enum class YearlyKind { Birthday, Anniversary };
std::optional<QString> futureDateRefusal(YearlyKind kind, const QDate &date, const QDate &today);

struct StoredBirthday
{
    bool changed = false;   // the date differed from the stored one and was written
    QDate nextOccurrence;   // the birthday's coming occurrence (null without a birthday)
    std::optional<int> age; // whole years completed today; nullopt without a birthday
};

struct StoredAnniversary
{
    bool changed = false; // the date differed from the stored one and was written
    QDate nextOccurrence; // the anniversary's coming occurrence (null without one)
};

// Stores a person's birthday (head, significant other or child) as the field now holds it; nullopt
// (or an invalid date) clears it. When it equals the stored birthday nothing is written. Otherwise,
// in one transaction: GuestNames.Birthday is set, the person's Birthdays rows dated today or later
// are deleted, except one already on the next occurrence, which keeps its tracking, and the row of
// the next occurrence is added when it is missing. The "Guest Of" placeholder never gets a
// birthday: storing one for it writes nothing. Dates compare as days. "Today" is the program clock's.
// Throws DbError when the person does not exist or a statement fails; nothing is then written.
StoredBirthday storeBirthday(Connection &connection, qint32 guestId, std::optional<QDate> birthday);

// The same for a household's anniversary (GroupIDs.Anniversary and the Anniversaries rows).
StoredAnniversary storeAnniversary(Connection &connection, qint32 groupId, std::optional<QDate> anniversary);

} // namespace NextOccurrence

KELVORA_MODEL_API_END
