#pragma once

#include "platform/modelapi.h"

#include <QList>
#include <QString>

#include <optional>

KELVORA_MODEL_API_BEGIN

class Connection;
class Recordset;

// Creates a new event with all its default data: the Parties row with its type, name and honoured
// children; its stationery documents copied from the qualifying templates; one envelope and one
// label set-up per default paper type; its master budget (a category per default category of the
// type, each with a budget worksheet, an actual-costs worksheet unless vendors are to be compared,
// and the default items on each); and its time line. No task rows (they come when the event gets a
// date).
//
// Everything runs in one transaction: a failure leaves no row of the event anywhere. A name another
// event already has raises the data layer's duplicate-key DbError.
namespace EventSeeding {

struct NewEvent
{
    qint32 eventTypeId = 0;
    QString name;             // already trimmed
    QList<qint32> honourees;  // GuestIDs, oldest child first
    qint32 budgetBusinessId = 0;
    qint32 actualBusinessId = 0;
};

// Returns the new PartyID.
qint32 seed(Connection &c, const NewEvent &event);

// What the add-event dialog offers. The children of the user's own family, oldest first (GuestID,
// ChildName: first name, last name and suffix joined by blanks).
Recordset familyChildren(Connection &c);
// The event types (EventTypeID, EventType) by name: the children's ceremonies, and the other
// events one plans (no card occasion, nor the family-and-friends list).
Recordset ceremonyTypes(Connection &c);
Recordset otherEventTypes(Connection &c, qint32 holidayCardTypeId);

} // namespace EventSeeding

KELVORA_MODEL_API_END
