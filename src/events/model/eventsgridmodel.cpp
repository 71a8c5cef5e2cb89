/*
 * Turns a record set of events into the rows of a tree, and finds and removes rows in it.
 * readHonours() supplies the honoured children by event; showEvents() walks the events once, opens
 * a heading when the children change and hangs the following events under it. The lookups rest on
 * the PartyID kept in column 0 of an event row. A heading carries none, which reads as 0, so 0
 * means "no event" throughout.
 */
#include "events/model/eventsgridmodel.h"

#include "platform/connection.h"
#include "platform/dbvalue.h"
#include "platform/shownvaluetexts.h"

#include <QFont>
#include <QGuiApplication>
#include <QPalette>

namespace {

// The fields of the events' rows, found once, and the texts of their dates, times and days, made
// once per value: a grid of hundreds of events shows a few dozen times.
class EventsGridRowMaker
{
public:
    EventsGridRowMaker(const Recordset &events, const QString &dateFormat, const QString &timeFormat)
        : m_events(events), m_partyId(field("PartyID")), m_name(field("PartyName")), m_date(field("Date")),
          m_days(field("DaysUntil")), m_time(field("Time")), m_endTime(field("EndTime"))
    {
        m_texts.setDatePattern(dateFormat);
        m_texts.setTimePattern(timeFormat);
    }

    qint32 partyId(int row) const { return m_events.at(row, m_partyId).toInt(); }

    // The cells must stand in the order of the captions set in the model's constructor. The items
    // are new and belong to nobody until the caller appends them to the model or to a heading.
    QList<QStandardItem *> cells(int row)
    {
        const auto cell = [](const QString &text) {
            auto *item = new QStandardItem(text);
            item->setEditable(false);
            return item;
        };
        QList<QStandardItem *> cells{cell(m_events.at(row, m_name).toString()), cell(dateText(row)), cell(daysText(row)),
                                     cell(timeText(row, m_time)), cell(timeText(row, m_endTime))};
        // Column 0 alone carries the id; partyIdOf() goes there from any cell of the row.
        cells.first()->setData(partyId(row), EventsGridModel::PartyIdRole);
        return cells;
    }

private:
    // The column of a field; one the statement does not return is refused as reading it would be.
    int field(const char *name) const
    {
        // A missing field is let pass when there are no rows, as nothing will then be read from
        // it. With rows, reading it by name raises the usual error here, before any cell is made.
        const int column = m_events.fieldIndex(QLatin1String(name));
        if (column < 0 && m_events.recordCount() > 0)
            m_events.at(0, QLatin1String(name)); // throws
        return column;
    }

    QString dateText(int row) { return m_texts.date(DbValue::toDate(m_events.at(row, m_date))); }

    // Kept by the stored text: reading a time from it is most of the work.
    QString timeText(int row, int column)
    {
        const QVariant stored = m_events.at(row, column);
        // Values that are not text are converted each time; the store below is keyed by text.
        if (stored.typeId() != QMetaType::QString)
            return m_texts.time(DbValue::toTime(stored));
        // A text not met before gets a null entry here, and null marks it as still to be made. The
        // reference stays good because nothing else is inserted before it is returned.
        QString &text = m_timeTexts[stored.toString()];
        if (text.isNull())
            text = m_texts.time(DbValue::toTime(stored));
        return text;
    }

    QString daysText(int row)
    {
        // An undated event shows a blank. Without the test, null would turn into 0, the value of
        // an event that is today.
        const QVariant days = m_events.at(row, m_days);
        return days.isNull() ? QString() : m_texts.number(days.toLongLong());
    }

    // Held by reference, so the record set must outlive the row maker. It is declared before the
    // column numbers because field() reads it while they are being initialised.
    const Recordset &m_events;
    const int m_partyId, m_name, m_date, m_days, m_time, m_endTime;
    ShownValueTexts m_texts;
    QHash<QString, QString> m_timeTexts; // by the stored text
};

// Builds all five cells so that the colour runs across the whole row, with the text in the first.
// No PartyID is set, which is how the lookups tell a heading from an event.
QList<QStandardItem *> eventsGridHeadingRow(const QString &text)
{
    QList<QStandardItem *> cells;
    const QBrush face = QGuiApplication::palette().brush(QPalette::Button);
    for (int column = 0; column < 5; ++column) {
        auto *item = new QStandardItem(column == 0 ? text : QString());
        item->setEditable(false);
        item->setBackground(face);
        cells << item;
    }
    QFont bold = cells.first()->font();
    bold.setBold(true);
    cells.first()->setFont(bold);
    return cells;
}

} // namespace

EventsGridModel::EventsGridModel(const QString &firstColumnKey, QObject *parent) : QStandardItemModel(0, 5, parent)
{
    const QString captions[5] = {QStringLiteral("Event Name"), QStringLiteral("Event Date"), QStringLiteral("Days Until"),
                                 QStringLiteral("Start Time"), QStringLiteral("End Time")};
    // The captions and keys are matched by position, and that position is the column.
    // columnOfKey() looks up the key, so a caption can change without affecting callers.
    const QString keys[5] = {firstColumnKey, QStringLiteral("EventDate"), QStringLiteral("DaysUntil"),
                             QStringLiteral("StartTime"), QStringLiteral("EndTime")};
    for (int column = 0; column < 5; ++column) {
        setHeaderData(column, Qt::Horizontal, captions[column]);
        setHeaderData(column, Qt::Horizontal, keys[column], ColumnKeyRole);
        setHeaderData(column, Qt::Horizontal, Qt::AlignCenter, Qt::TextAlignmentRole);
    }
}

// The left joins keep an honour row whose guest is gone: its id still counts in the key, but no
// name is added. Children 12 and 7, with 7 gone, give the key "12|7|" and one name. The key
// depends on order, so "7|12|" would be another group.
QHash<qint32, EventsGridModel::Honours> EventsGridModel::readHonours(Connection &c)
{
    const Recordset rows = c.query(
        QStringLiteral("SELECT PartyGuestHonorIDs.PartyID, PartyGuestHonorIDs.GuestID, GuestNames.GFName, GuestNames.GSuffix, "
                       "%1 FROM (PartyGuestHonorIDs LEFT JOIN GuestNames ON PartyGuestHonorIDs.GuestID = GuestNames.GuestID) "
                       "LEFT JOIN Parties ON Parties.PartyID = PartyGuestHonorIDs.PartyID ORDER BY PartyGuestHonorIDs.rowid")
            .arg(Module1::honoureeGenderColumn()));
    QHash<qint32, Honours> out;
    for (const Recordset::Row row : rows.records()) {
        Honours &honours = out[row["PartyID"].toInt()];
        honours.key += QString::number(row["GuestID"].toInt()) + QLatin1Char('|');
        const QVariant firstName = row["GFName"];
        const QVariant suffix = row["GSuffix"];
        if (!firstName.isNull() || !suffix.isNull())
            honours.names.append({firstName.toString(), suffix.toString(), row["Gender"].toString()});
    }
    return out;
}

// With grouping, the events must come with those that honour nobody first and equal keys together,
// as EventsList::orderClause() sorts them. Keys "", "12|", "12|", "7|" give one top-level event, a
// heading with two events and a heading with one. An event without a key does not close the open
// heading, so one coming later would land under it.
void EventsGridModel::showEvents(const Recordset &events, const QHash<qint32, Honours> &honours, bool grouping,
                                 const QString &dateFormat, const QString &timeFormat)
{
    removeRows(0, rowCount());
    EventsGridRowMaker rows(events, dateFormat, timeFormat);
    const Honours none;
    // Starts null, which Qt compares as equal to empty, so leading events without honoured
    // children count as no change.
    QString previousKey;
    QStandardItem *heading = nullptr;
    for (int row = 0; row < events.recordCount(); ++row) {
        const auto found = honours.constFind(rows.partyId(row));
        const Honours &eventHonours = found != honours.cend() ? *found : none;
        const bool keyChanged = eventHonours.key != previousKey;
        if (keyChanged)
            previousKey = eventHonours.key;
        if (grouping && keyChanged && !eventHonours.key.isEmpty()) {
            const QList<QStandardItem *> headingRow = eventsGridHeadingRow(Module1::honoreeHeading(eventHonours.names));
            appendRow(headingRow);
            heading = headingRow.first();
        }
        const QList<QStandardItem *> cells = rows.cells(row);
        if (heading)
            heading->appendRow(cells);
        else
            appendRow(cells);
    }
}

int EventsGridModel::columnOfKey(const QString &key) const
{
    for (int column = 0; column < columnCount(); ++column) {
        if (headerData(column, Qt::Horizontal, ColumnKeyRole).toString() == key)
            return column;
    }
    return -1;
}

qint32 EventsGridModel::partyIdOf(const QModelIndex &index)
{
    return index.isValid() ? index.siblingAtColumn(0).data(PartyIdRole).toInt() : 0;
}

// 0 is refused because it stands for "no event". The search has to be recursive, since grouped
// events are children of their headings, and it stops at the first hit.
QModelIndex EventsGridModel::indexOfParty(qint32 partyId) const
{
    if (partyId == 0)
        return QModelIndex();
    const QModelIndexList found =
        match(index(0, 0), PartyIdRole, partyId, 1, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? QModelIndex() : found.first();
}

QModelIndex EventsGridModel::firstEventFrom(const QModelIndex &start) const
{
    if (!start.isValid())
        return QModelIndex();
    // Ids and child rows hang on column 0, so the walk stays there whichever cell it was given.
    QModelIndex at = start.siblingAtColumn(0);
    while (at.isValid()) {
        if (partyIdOf(at) != 0)
            return at;
        if (hasChildren(at)) {
            at = index(0, 0, at);
            continue;
        }
        // The next row in display order: the next sibling, else the parent's next sibling.
        QModelIndex next = at.sibling(at.row() + 1, 0);
        QModelIndex up = at.parent();
        // Climbs until some ancestor has a next sibling. From the last row under top-level row 0,
        // next becomes top-level row 1; if there is no such row, next stays invalid and the outer
        // loop ends.
        while (!next.isValid() && up.isValid()) {
            next = up.sibling(up.row() + 1, 0);
            up = up.parent();
        }
        at = next;
    }
    return QModelIndex();
}

void EventsGridModel::removeEvent(qint32 partyId)
{
    const QModelIndex at = indexOfParty(partyId);
    if (!at.isValid())
        return;
    // Taken before the removal, which makes the event's own index invalid. It is invalid for a
    // top-level event, and removeRow() then works on the top level.
    const QModelIndex heading = at.parent();
    removeRow(at.row(), heading);
    if (heading.isValid() && rowCount(heading) == 0)
        removeRow(heading.row());
}
