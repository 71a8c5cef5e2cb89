#pragma once

#include "events/model/assignments.h"
#include "platform/modelapi.h"

#include <QList>
#include <QString>

KELVORA_MODEL_API_BEGIN

class Connection;

// The rules of the guest picker, without a window. Failures throw DbError.
namespace GuestPicker {

// The persons of every household (never the "Guest Of" placeholders), children only when included,
// filtered by the household's category or the last name (the value as typed), by last name, first
// name and suffix.
QList<Assignments::Entry> guests(Connection &c, Assignments::FilterKind kind, const QString &value, bool includeChildren);

// One FoodVolunteers row of the party for each guest, in the order given, in one transaction (a
// failure leaves none). The last guest's id, or 0 when there is none.
qint32 addVolunteers(Connection &c, qint32 partyId, const QList<qint32> &guestIds);

} // namespace GuestPicker

KELVORA_MODEL_API_END
