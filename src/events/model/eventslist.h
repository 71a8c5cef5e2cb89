#pragma once

#include "events/model/eventmodel.h"
#include "platform/modelapi.h"

#include <QDateTime>
#include <QString>

KELVORA_MODEL_API_BEGIN

class Connection;
class Recordset;

// The events screen's list and show filter, without a window.
namespace EventsList {

// The show filter's entries: "All Events", "Other Events" (events that honour nobody), and the
// entry of the honoured children (events that honour someone).
enum class Show { All, Other, Honoured };

struct Options
{
    bool hidePast = false; // hide events dated before now (undated ones stay)
    qint32 sort = 0;       // 0 by date then name, any other by name then date
    bool group = false;    // honoured children first
    Show show = Show::All;
    QDateTime now;
    EventModel::SpecialTypes special;
};

// The options as the settings store holds them, with the clock's now and the context's types.
Options fromSettings(Show show, const EventModel::SpecialTypes &special);

// The ORDER BY clause of the list.
QString orderClause(bool group, qint32 sort);

// The events with every column the screen shows (EventTypeID, PartyID, PartyName, GivenBy, Date,
// Time, EndTime, DaysUntil, AddToTaskList, Theme, Address, City, State, PostalCode, Country,
// EstGuests, Style, Colors, FoodService, Notes, HonorGuestIDs and the six option columns).
Recordset load(Connection &c, const Options &options);

// The text of the honoured-children entry: every child that an event honours, once, in the order
// the honour rows were written, as a heading names them; empty when no event honours anyone.
QString honouredEntryText(Connection &c);

} // namespace EventsList

KELVORA_MODEL_API_END
