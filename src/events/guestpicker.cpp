/*
 * Reads the guests that can be picked and stores picked ones as a party's food volunteers. guests
 * assembles one query from the filter kind and the children switch, then sorts the names for
 * display; addVolunteers inserts a list of guest ids inside one transaction.
 */
#include "events/guestpicker.h"

#include "names/households.h"
#include "platform/connection.h"
#include "platform/nameorder.h"
#include "platform/transaction.h"

namespace GuestPicker {

QList<Assignments::Entry> guests(Connection &c, Assignments::FilterKind kind, const QString &value, bool includeChildren)
{
    // With an empty suffix the name would end in a blank, which trim removes.
    QString sql = QStringLiteral("SELECT GuestNames.GuestID, trim(GLName || ', ' || GFName || ' ' || GSuffix) AS GuestName ");
    QVariantList params;
    if (!includeChildren)
        params << Households::Child;
    // This begins with AND, so it has to follow a WHERE condition in each branch. Its placeholder
    // also comes before the branch's own, which is why the type enters params first: a last name
    // filter without children binds Child, then value.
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
    const Recordset rows = c.query(sql + QStringLiteral("ORDER BY GLName, GFName, GSuffix, GuestNames.GuestID"), params);
    QList<Assignments::Entry> entries;
    entries.reserve(rows.recordCount());
    // In SQL, joining with a NULL part gives NULL; such a guest is kept, with an empty text.
    for (const QVariantList &row : rows.rows())
        entries.append({row.at(0).toInt(), row.at(1).isNull() ? QString() : row.at(1).toString()});
    // The database's order is by character codes beyond ASCII; the list is in the user's language's.
    NameOrder::sortUnlessSortedBy(entries, [](const Assignments::Entry &entry) { return entry.text; });
    return entries;
}

qint32 addVolunteers(Connection &c, qint32 partyId, const QList<qint32> &guestIds)
{
    if (guestIds.isEmpty())
        return 0;
    Transaction transaction(c);
    for (const qint32 guestId : guestIds)
        c.execute(QStringLiteral("INSERT INTO FoodVolunteers (PartyID, GuestID) VALUES (?, ?)"), {partyId, guestId});
    // Reached only when each insert has succeeded, since a throwing execute leaves the function
    // first. The result is the last id in the caller's order, or 0 for an empty list.
    transaction.commit();
    return guestIds.last();
}

} // namespace GuestPicker
