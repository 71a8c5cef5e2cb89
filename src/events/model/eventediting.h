#pragma once

#include "platform/modelapi.h"
#include "tasks/createtasklists.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

KELVORA_MODEL_API_BEGIN

class Connection;

// The saves of the events screen's detail editors and commands, without a window. Each runs on
// the caller's connection; the ones that write more than one statement run in one transaction, so
// a failure leaves the event as it was. Failures throw DbError (a name another event has: the
// duplicate-key kind).
namespace EventEditing {

// The columns the text fields and combo boxes write.
enum class TextColumn { GivenBy, Theme, Address, PostalCode, Country, Colors, Notes, City, State, Style, FoodService };

// Writes the text with leading and trailing blanks removed (the empty text, never Null).
void saveText(Connection &c, qint32 partyId, TextColumn column, const QString &text);
// The values the events have in the column, each once, in order, Null left out: the choices of
// the City and State pickers.
QStringList columnValues(Connection &c, TextColumn column);
// Writes the estimated number of guests from the field's digits; an empty field stores 0.
void saveEstGuests(Connection &c, qint32 partyId, qint64 guests);
// Writes the date (a null date stores Null).
void saveDate(Connection &c, qint32 partyId, const QDate &date);
// Writes the start (index 0) or end (index 1) time (a null time stores Null).
void saveTime(Connection &c, qint32 partyId, int index, const QTime &time);

// The attend task of an event on the task list: "Attend " + the name, due on the event's date at
// its start time.
struct AttendTask
{
    QString name;
    QDate date;
    QTime time;
};

// Brings the tasks of an event on the task list in line with it: when the name differs from the
// name the tasks carry (exact comparison), their subjects and the attend task take the new name;
// then the attend task takes the date and time. In one transaction.
void updateEventTask(Connection &c, qint32 partyId, const QString &taskName, const AttendTask &now);
// Renames the event and, when it is on the task list, its tasks as updateEventTask does. In one
// transaction.
void rename(Connection &c, qint32 partyId, const QString &taskName, const AttendTask &now, bool onTaskList);

// Gives the event a new date (a null date clears it) with everything that follows from it, in one
// transaction: its task list generated, recalculated or removed as the user answered the task
// list's question (Module1::taskListsQuestion, asked before), the date, and, when the event is on
// the task list, its tasks brought in line as updateEventTask does. On Cancel nothing is written.
// A failure of the task list throws Module1::TaskListsFailure, any other DbError; either leaves the
// event and its tasks as they were.
void giveDate(Connection &c, qint32 partyId, qint32 eventTypeId, const QString &taskName, const AttendTask &now, bool onTaskList,
              Module1::TaskListsAnswer taskLists);

// The tracking columns the option boxes write.
enum class Tracking { Invitations, Budget, Gifts, Honors, VolFood };
void saveTracking(Connection &c, qint32 partyId, Tracking column, bool on);
// The column of Parties a tracking box shows and writes ("TrackInvitations", ...).
const char *trackingField(Tracking column);

// What an event's type asks of its details: an Aliyot list, and (a mitzvah event) candle lighting.
struct TypeFlags
{
    bool aliyotRequired = false;
    bool mitzvahEvent = false;
};
// The flags of the event type; none when there is no such type.
std::optional<TypeFlags> typeFlags(Connection &c, qint32 eventTypeId);

// Ticking "Candle Lighting?": the 14 candles, numbered 1 to 14, unless the event has candle rows
// already, and the flag.
void addCandles(Connection &c, qint32 partyId);
// The event's guests who light a candle.
qint32 candleHolders(Connection &c, qint32 partyId);
// Clearing it: the guests' candles, the candle rows and the flag.
void removeCandles(Connection &c, qint32 partyId);

// Ticking "Add this event to the task list": the attend task when the event has no task row, and
// the flag; clearing it: every task row of the event, and the flag.
void setOnTaskList(Connection &c, qint32 partyId, bool on, const AttendTask &task);

// Deletes the event with its task rows (its other rows go by the database's cascades) and the
// businesses known only as its vendors (hidden from the business contacts, quoting for no other
// event), as deleting their last quote on the party vendors screen does.
void deleteEvent(Connection &c, qint32 partyId);

// The status bar's countdown: "N days left until the " + name, or "No date selected for the " +
// name.
QString countdown(const QDate &today, const QDate &date, const QString &name);

} // namespace EventEditing

KELVORA_MODEL_API_END
