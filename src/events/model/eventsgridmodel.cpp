#include "events/model/eventsgridmodel.h"

#include "platform/connection.h"
#include "platform/datetext.h"
#include "platform/dbvalue.h"
#include "platform/localetext.h"

#include <QFont>
#include <QGuiApplication>
#include <QPalette>

namespace {

QList<QStandardItem *> eventsGridEventRow(const Recordset &events, int row, const QString &dateFormat,
                                          const QString &timeFormat)
{
    const auto cell = [](const QString &text) {
        auto *item = new QStandardItem(text);
        item->setEditable(false);
        return item;
    };
    const QVariant days = events.at(row, QStringLiteral("DaysUntil"));
    QList<QStandardItem *> cells{
        cell(events.at(row, QStringLiteral("PartyName")).toString()),
        cell(DateText::formatDate(DbValue::toDate(events.at(row, QStringLiteral("Date"))), dateFormat)),
        cell(days.isNull() ? QString() : LocaleText::number(days.toLongLong())),
        cell(DateText::formatTime(DbValue::toTime(events.at(row, QStringLiteral("Time"))), timeFormat)),
        cell(DateText::formatTime(DbValue::toTime(events.at(row, QStringLiteral("EndTime"))), timeFormat)),
    };
    cells.first()->setData(events.at(row, QStringLiteral("PartyID")).toInt(), EventsGridModel::PartyIdRole);
    return cells;
}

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
    const QString keys[5] = {firstColumnKey, QStringLiteral("EventDate"), QStringLiteral("DaysUntil"),
                             QStringLiteral("StartTime"), QStringLiteral("EndTime")};
    for (int column = 0; column < 5; ++column) {
        setHeaderData(column, Qt::Horizontal, captions[column]);
        setHeaderData(column, Qt::Horizontal, keys[column], ColumnKeyRole);
        setHeaderData(column, Qt::Horizontal, Qt::AlignCenter, Qt::TextAlignmentRole);
    }
}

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

void EventsGridModel::showEvents(const Recordset &events, const QHash<qint32, Honours> &honours, bool grouping,
                                 const QString &dateFormat, const QString &timeFormat)
{
    removeRows(0, rowCount());
    QString previousKey;
    QStandardItem *heading = nullptr;
    for (int row = 0; row < events.recordCount(); ++row) {
        const Honours eventHonours = honours.value(events.at(row, QStringLiteral("PartyID")).toInt());
        const bool keyChanged = eventHonours.key != previousKey;
        if (keyChanged)
            previousKey = eventHonours.key;
        if (grouping && keyChanged && !eventHonours.key.isEmpty()) {
            const QList<QStandardItem *> headingRow = eventsGridHeadingRow(Module1::honoreeHeading(eventHonours.names));
            appendRow(headingRow);
            heading = headingRow.first();
        }
        const QList<QStandardItem *> cells = eventsGridEventRow(events, row, dateFormat, timeFormat);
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
    const QModelIndex heading = at.parent();
    removeRow(at.row(), heading);
    if (heading.isValid() && rowCount(heading) == 0)
        removeRow(heading.row());
}
