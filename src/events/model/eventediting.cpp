/*
 * Writes the fields of one event to its Parties row and keeps the rows that depend on it in step,
 * such as its tasks, its candles and the candle ids of its guests. Functions that need several
 * statements open a Transaction, and these nest: rename and giveDate call updateEventTask inside
 * their own. Flags are stored as -1 and 0, and an invalid date or time as Null. The attend task is
 * found by its text, so callers pass the name it was written under together with the new values.
 */
#include "events/model/eventediting.h"

#include "platform/connection.h"
#include "platform/localetext.h"
#include "platform/recordset.h"
#include "platform/transaction.h"

namespace {

// Column names cannot be bound as parameters, so saveText and columnValues splice in a name from
// this fixed list. A value outside the enum falls through to Notes.
const char *eventEditingTextColumn(EventEditing::TextColumn column)
{
    using C = EventEditing::TextColumn;
    switch (column) {
    case C::GivenBy: return "GivenBy";
    case C::Theme: return "Theme";
    case C::Address: return "Address";
    case C::PostalCode: return "PostalCode";
    case C::Country: return "Country";
    case C::Colors: return "Colors";
    case C::Notes: return "Notes";
    case C::City: return "City";
    case C::State: return "State";
    case C::Style: return "Style";
    case C::FoodService: return "FoodService";
    }
    return "Notes";
}

// Builds the Task text both for storing a row and for finding it again. The match is on the whole
// text, so with another prefix the rows already stored would no longer be found.
QString eventEditingAttend(const QString &name)
{
    return QStringLiteral("Attend ") + name;
}

// Blanks only: tabs and line breaks inside a text are the user's.
QString eventEditingTrimBlanks(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && text.at(end - 1) == QLatin1Char(' '))
        --end;
    // "  Blue Room " gives "Blue Room". With blanks only, the first loop runs start up to end, and
    // the result is an empty string that is not a null QString.
    return start == end ? QStringLiteral("") : text.mid(start, end - start);
}

} // namespace

namespace EventEditing {

void saveText(Connection &c, qint32 partyId, TextColumn column, const QString &text)
{
    c.execute(QStringLiteral("UPDATE Parties SET %1 = ? WHERE PartyID = ?").arg(QLatin1String(eventEditingTextColumn(column))),
              {eventEditingTrimBlanks(text), partyId});
}

QStringList columnValues(Connection &c, TextColumn column)
{
    // arg replaces each %1, so the one column serves as value, condition and order. The values
    // come from all events; Null is left out, but an empty text can appear.
    const Recordset values = c.query(QStringLiteral("SELECT DISTINCT %1 AS Value FROM Parties WHERE %1 IS NOT NULL ORDER BY %1")
                                         .arg(QLatin1String(eventEditingTextColumn(column))));
    QStringList texts;
    texts.reserve(values.recordCount());
    for (const Recordset::Row row : values.records())
        texts << row["Value"].toString();
    return texts;
}

void saveEstGuests(Connection &c, qint32 partyId, qint64 guests)
{
    c.execute(QStringLiteral("UPDATE Parties SET EstGuests = ? WHERE PartyID = ?"), {guests, partyId});
}

void saveDate(Connection &c, qint32 partyId, const QDate &date)
{
    c.execute(QStringLiteral("UPDATE Parties SET [Date] = ? WHERE PartyID = ?"), {date.isValid() ? QVariant(date) : QVariant(), partyId});
}

void saveTime(Connection &c, qint32 partyId, int index, const QTime &time)
{
    // Index 0 writes [Time]; any other index writes EndTime.
    c.execute(QStringLiteral("UPDATE Parties SET %1 = ? WHERE PartyID = ?").arg(index == 0 ? QLatin1String("[Time]") : QLatin1String("EndTime")),
              {time.isValid() ? QVariant(time) : QVariant(), partyId});
}

void updateEventTask(Connection &c, qint32 partyId, const QString &taskName, const AttendTask &now)
{
    Transaction transaction(c);
    // taskName is the name the task was stored under. If it matches no row, the updates change
    // nothing.
    if (now.name != taskName) {
        c.execute(QStringLiteral("UPDATE TaskList SET TaskSubject = ? WHERE PartyID = ? AND TaskSubject = ?"),
                  {now.name, partyId, taskName});
        c.execute(QStringLiteral("UPDATE TaskList SET Task = ? WHERE PartyID = ? AND Task = ?"),
                  {eventEditingAttend(now.name), partyId, eventEditingAttend(taskName)});
    }
    // Must follow the renaming, because it looks for the task under its new name. From "Party" to
    // "Gala", "Attend Party" first becomes "Attend Gala", and that row then gets the date and
    // time.
    c.execute(QStringLiteral("UPDATE TaskList SET DueDate = ?, TimeDue = ? WHERE PartyID = ? AND Task = ?"),
              {now.date.isValid() ? QVariant(now.date) : QVariant(), now.time.isValid() ? QVariant(now.time) : QVariant(),
               partyId, eventEditingAttend(now.name)});
    transaction.commit();
}

void rename(Connection &c, qint32 partyId, const QString &taskName, const AttendTask &now, bool onTaskList)
{
    // Encloses the transaction of updateEventTask, so a failure there takes back the new PartyName
    // as well.
    Transaction transaction(c);
    c.execute(QStringLiteral("UPDATE Parties SET PartyName = ? WHERE PartyID = ?"), {now.name, partyId});
    if (onTaskList)
        updateEventTask(c, partyId, taskName, now);
    transaction.commit();
}

void giveDate(Connection &c, qint32 partyId, qint32 eventTypeId, const QString &taskName, const AttendTask &now, bool onTaskList,
              Module1::TaskListsAnswer taskLists)
{
    // Cancel is handled before anything is written, so the date and the tasks both stay as they
    // were.
    if (taskLists == Module1::TaskListsAnswer::Cancel)
        return;
    Transaction transaction(c);
    // Runs before saveDate, so the Parties row still holds the former date during this call. A
    // missing date is passed as an empty text here, while saveDate stores Null for it.
    Module1::CreateTaskLists(now.date.isValid() ? QVariant(now.date) : QVariant(QString()), eventTypeId, partyId, c, taskLists);
    saveDate(c, partyId, now.date);
    if (onTaskList)
        updateEventTask(c, partyId, taskName, now);
    transaction.commit();
}

void saveTracking(Connection &c, qint32 partyId, Tracking column, bool on)
{
    c.execute(QStringLiteral("UPDATE Parties SET %1 = ? WHERE PartyID = ?").arg(QLatin1String(trackingField(column))),
              {on ? -1 : 0, partyId});
}

const char *trackingField(Tracking column)
{
    switch (column) {
    case Tracking::Invitations: return "TrackInvitations";
    case Tracking::Budget: return "TrackBudget";
    case Tracking::Gifts: return "TrackGifts";
    case Tracking::Honors: return "TrackHonors";
    case Tracking::VolFood: return "TrackVolFood";
    }
    return "TrackInvitations";
}

std::optional<TypeFlags> typeFlags(Connection &c, qint32 eventTypeId)
{
    const Recordset flags = c.query(QStringLiteral("SELECT AliyotRequired, IsMitzvahEvent FROM EventTypes WHERE EventTypeID = ?"),
                                    {eventTypeId});
    // An unknown event type gives nullopt, which callers can tell from a type with both flags off.
    if (flags.isEmpty())
        return std::nullopt;
    // Any value other than 0 counts as set, so -1 and 1 read the same. The order follows the
    // columns of the SELECT.
    return TypeFlags{flags.at(0, 0).toInt() != 0, flags.at(0, 1).toInt() != 0};
}

void addCandles(Connection &c, qint32 partyId)
{
    Transaction transaction(c);
    // Candles are added only when the party has none, so a repeated call keeps the existing ones
    // with their songs and notes. The flag on the Parties row is set either way.
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM CandleLighting WHERE PartyID = ?"), {partyId}).toInt() == 0) {
        // n starts at 1 and adds x + 1 while x is below 14, so the last row comes from 13 + 1 and
        // the party gets candles 1 to 14.
        c.execute(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 14) "
                                 "INSERT INTO CandleLighting (PartyID, CandleNo) SELECT ?, x FROM n"),
                  {partyId});
    }
    c.execute(QStringLiteral("UPDATE Parties SET CandleLighting = -1 WHERE PartyID = ?"), {partyId});
    transaction.commit();
}

qint32 candleHolders(Connection &c, qint32 partyId)
{
    // Counts the guests whose candle removeCandles would take away.
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM Invitees WHERE CandleID <> 0 AND PartyID = ?"), {partyId}).toInt();
}

void removeCandles(Connection &c, qint32 partyId)
{
    Transaction transaction(c);
    // Guests let go of their candles before the rows are deleted; the shared transaction keeps
    // guests, candles and the event's flag in agreement if a step fails.
    c.execute(QStringLiteral("UPDATE Invitees SET CandleID = 0 WHERE PartyID = ?"), {partyId});
    c.execute(QStringLiteral("DELETE FROM CandleLighting WHERE PartyID = ?"), {partyId});
    c.execute(QStringLiteral("UPDATE Parties SET CandleLighting = 0 WHERE PartyID = ?"), {partyId});
    transaction.commit();
}

void setOnTaskList(Connection &c, qint32 partyId, bool on, const AttendTask &task)
{
    Transaction transaction(c);
    if (on) {
        // Any task of the party prevents the insert, not just the attend task, so switching on
        // twice adds no second row.
        if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM TaskList WHERE PartyID = ?"), {partyId}).toInt() == 0) {
            c.execute(QStringLiteral("INSERT INTO TaskList (PartyID, TaskSubject, Task, DueDate, TimeDue) VALUES (?, ?, ?, ?, ?)"),
                      {partyId, task.name, eventEditingAttend(task.name), task.date.isValid() ? QVariant(task.date) : QVariant(),
                       task.time.isValid() ? QVariant(task.time) : QVariant()});
        }
    } else {
        // Removes all tasks of the party, including those beyond the attend task.
        c.execute(QStringLiteral("DELETE FROM TaskList WHERE PartyID = ?"), {partyId});
    }
    c.execute(QStringLiteral("UPDATE Parties SET AddToTaskList = ? WHERE PartyID = ?"), {on ? -1 : 0, partyId});
    transaction.commit();
}

void deleteEvent(Connection &c, qint32 partyId)
{
    // The vendors are read before the deletes because the query reaches them through the party's
    // own expense categories. The list may include a business that also serves another event.
    Transaction transaction(c);
    // the businesses added as vendors of this event only (never shown among the business contacts)
    const Recordset vendors = c.query(QStringLiteral("SELECT DISTINCT b.BusinessID FROM Businesses b "
                                                     "JOIN BusinessPartyAssignments w ON w.BusinessID = b.BusinessID "
                                                     "JOIN ExpenseCategories e ON e.CategoryID = w.CategoryID "
                                                     "WHERE e.PartyID = ? AND b.IsVisible = 0 AND b.IsBudget = 0 AND b.IsActual = 0"),
                                      {partyId});
    c.execute(QStringLiteral("DELETE FROM TaskList WHERE PartyID = ?"), {partyId});
    c.execute(QStringLiteral("DELETE FROM Parties WHERE PartyID = ?"), {partyId});
    // The check runs after the party is deleted, for each vendor on its own: one that still has an
    // assignment elsewhere stays. The id is bound twice, for the DELETE and for the subquery.
    for (const Recordset::Row row : vendors.records())
        c.execute(QStringLiteral("DELETE FROM Businesses WHERE BusinessID = ? "
                                 "AND NOT EXISTS (SELECT 1 FROM BusinessPartyAssignments WHERE BusinessID = ?)"),
                  {row["BusinessID"], row["BusinessID"]});
    transaction.commit();
}

QString countdown(const QDate &today, const QDate &date, const QString &name)
{
    if (!date.isValid())
        return QStringLiteral("No date selected for the ") + name;
    // daysTo counts from today to the date: 10 June to 13 June gives 3, the day itself 0, and a
    // past date a negative number.
    return LocaleText::number(today.daysTo(date)) + QStringLiteral(" days left until the ") + name;
}

} // namespace EventEditing
