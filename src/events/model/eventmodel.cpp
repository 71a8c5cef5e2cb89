/*
 * Supplies an event's display name, its honour guests' ids as text, and the condition leaving out
 * three event types.
 */
#include "events/model/eventmodel.h"

#include "app/model/currentcontext.h"
#include "platform/datetext.h"
#include "platform/dbvalue.h"

namespace EventModel {

SpecialTypes SpecialTypes::of(CurrentContext &context)
{
    return {context.HolidayCardEventTypeID(), context.FamilyAndFriendsEventTypeID(), context.GreetingCardEventTypeID()};
}

// Each of the three placeholders needs a bound id, such as those SpecialTypes::of reads.
QString SpecialTypes::excludedCondition()
{
    return QStringLiteral("Parties.EventTypeID <> ? AND Parties.EventTypeID <> ? AND Parties.EventTypeID <> ?");
}

QString listName(const QString &partyName, const QVariant &date, const QString &dateFormat)
{
    const QDate d = DbValue::toDate(date);
    return partyName + QStringLiteral(" - ") + (d.isValid() ? DateText::formatDate(d, dateFormat) : QStringLiteral("(No Date)"));
}

// Ids 4 and 17 give "4|17|": the bar closes each id rather than separating them.
QString honorGuestIdsText(const QList<qint32> &guestIds)
{
    QString text = QStringLiteral(""); // the empty text, never Null
    for (const qint32 id : guestIds)
        text += QString::number(id) + QLatin1Char('|');
    return text;
}

} // namespace EventModel
