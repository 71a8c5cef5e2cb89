/*
 * Lists the persons who can be picked and stores the picked ones as a party's food volunteers.
 * guests() builds one SELECT from a shared column list and a filter, reads it in GuestID order and
 * then sorts the rows in memory by name ranks. addVolunteers() takes plain ids and writes them in
 * one transaction. Neither keeps state between calls.
 */
#include "events/model/guestpicker.h"

#include "names/households.h"
#include "platform/connection.h"
#include "platform/nameorder.h"
#include "platform/preparedstatement.h"
#include "platform/transaction.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace GuestPicker {

QList<Assignments::Entry> guests(Connection &c, Assignments::FilterKind kind, const QString &value, bool includeChildren)
{
    // The name parts are read joined for display, where trim drops the blank an empty suffix
    // leaves ("Cohen, David " becomes "Cohen, David"), and again apart as sort keys.
    QString sql = QStringLiteral("SELECT GuestNames.GuestID, trim(GLName || ', ' || GFName || ' ' || GSuffix) AS GuestName, "
                                 "GLName, GFName, GSuffix ");
    QVariantList params;
    // Values bind by position: Child goes in before the filter's value, as "Type <> ?" stands
    // before "Category = ?" or "GLName = ?" in the statement.
    if (!includeChildren)
        params << Households::Child;
    const QString children = (includeChildren ? QString() : QStringLiteral("AND Type <> ? ")) + QStringLiteral("AND ")
                             + Households::namedPersonSql(QStringLiteral("GuestNames")) + QLatin1Char(' ');
    switch (kind) {
    case Assignments::FilterKind::NotFiltered:
        sql += QStringLiteral("FROM GuestNames WHERE GuestOf = 0 ") + children;
        break;
    case Assignments::FilterKind::Category:
        sql += QStringLiteral("FROM GroupIDs INNER JOIN GuestNames ON GroupIDs.GroupID = GuestNames.GroupID WHERE GuestOf = 0 ")
               + children + QStringLiteral("AND Category = ? ");
        params << value;
        break;
    case Assignments::FilterKind::LastName:
        sql += QStringLiteral("FROM GuestNames WHERE GuestOf = 0 ") + children + QStringLiteral("AND GLName = ? ");
        params << value;
        break;
    }
    // By last name, first name and suffix as the user's language sorts each, equal ones by GuestID:
    // each distinct name ranked once, the persons then sorted by their three ranks.
    struct Row
    {
        Assignments::Entry entry;
        int last, first, suffix; // the names' ids, then their ranks
    };
    std::vector<Row> rows;
    NameOrder::Ranking names;
    PreparedStatement read(c, sql + QStringLiteral("ORDER BY GuestNames.GuestID"));
    read.start(params);
    while (read.next())
        rows.push_back(Row{{read.integer(0), read.text(1)}, names.add(read.text(2)), names.add(read.text(3)), names.add(read.text(4))});
    // Ranking comes after the last add() and before the first rankOf(), since a name's place
    // depends on all the others.
    names.rank();
    for (Row &row : rows) {
        row.last = names.rankOf(row.last);
        row.first = names.rankOf(row.first);
        row.suffix = names.rankOf(row.suffix);
    }
    // Ranks (2, 0, 1) come before (2, 1, 0). Full ties keep the query's GuestID order only because
    // this sort is stable.
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        return std::tie(a.last, a.first, a.suffix) < std::tie(b.last, b.first, b.suffix);
    });
    QList<Assignments::Entry> entries;
    entries.reserve(qsizetype(rows.size()));
    for (Row &row : rows)
        entries.append(std::move(row.entry));
    return entries;
}

qint32 addVolunteers(Connection &c, qint32 partyId, const QList<qint32> &guestIds)
{
    // Leaving here opens no transaction and keeps last() below from meeting an empty list.
    if (guestIds.isEmpty())
        return 0;
    Transaction transaction(c);
    for (const qint32 guestId : guestIds)
        c.execute(QStringLiteral("INSERT INTO FoodVolunteers (PartyID, GuestID) VALUES (?, ?)"), {partyId, guestId});
    transaction.commit();
    return guestIds.last();
}

} // namespace GuestPicker
