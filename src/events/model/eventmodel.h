#pragma once

#include "platform/modelapi.h"

#include <QList>
#include <QString>
#include <QVariant>

KELVORA_MODEL_API_BEGIN

class Connection;
class CurrentContext;

// What the rows of Parties mean for the event lists. Events are the rows of every type but the
// three special ones (holiday-card occasions, the family-and-friends list, the greeting-card
// list), which no event list ever shows.
namespace EventModel {

// The three special event types, as the current context finds them.
struct SpecialTypes
{
    qint32 holidayCard = 0;
    qint32 familyAndFriends = 0;
    qint32 greetingCard = 0;

    static SpecialTypes of(CurrentContext &context);
    // "Parties.EventTypeID <> ? AND ..." for the three types, and its values.
    static QString excludedCondition();
    QVariantList values() const { return {holidayCard, familyAndFriends, greetingCard}; }
};

// An event's name in lists: the name, " - " and the date in the display pattern, or "(No Date)".
QString listName(const QString &partyName, const QVariant &date, const QString &dateFormat);

// The honoured children's ids as Parties.HonorGuestIDs keeps them: each followed by "|"; empty
// for none.
QString honorGuestIdsText(const QList<qint32> &guestIds);

} // namespace EventModel

KELVORA_MODEL_API_END
