#pragma once

#include "platform/modelapi.h"

#include <QList>
#include <QString>

KELVORA_MODEL_API_BEGIN

class Connection;

namespace Module1 {

// One honoured child as the headings name it.
struct HonoureeName
{
    QString firstName;
    QString suffix;
    QString gender; // "M" is male; anything else, the empty text included, is not
};

// The heading of the events of honoured children: each child's first name and suffix, with "'"
// after a first name ending in a lower-case "s" and "'s" after any other, joined by "and", then
// "Bar Mitzvah Events " (all male), "Bat Mitzvah Events " (none male) or "B'nai Mitzvah Events "
// (both). Empty for no children.
QString honoreeHeading(const QList<HonoureeName> &children);
// The select-list column "Gender" of an honoured child in a statement that joins GuestNames and
// Parties: the child's own, else the kind of the event's type ("M" for a Bar Mitzvah, "F" for a Bat
// Mitzvah), since neither the event's dialog nor the family screen asks for it.
QString honoureeGenderColumn();
// The heading of one event's honoured children, in the order their rows were written.
QString GetHonoreeHeading(qint32 PartyID, Connection &connection);

} // namespace Module1

KELVORA_MODEL_API_END
