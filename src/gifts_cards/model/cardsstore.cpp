/*
 * Reads and writes holiday-card occasions as Parties rows, keeping no state between calls: each
 * function works on the connection it is given. Reads go through small converters that turn Null
 * texts into empty ones, and list entries get their label from the same date pattern helper. Edits
 * go out one column at a time, keyed by PartyID. Adding an occasion takes two calls in order,
 * since the PartyID returned by the insert is what the default envelope and label set-ups are
 * stored under. A database error ends the call that met it, except while adding those set-ups,
 * where errors are gathered and returned.
 */
#include "gifts_cards/model/cardsstore.h"

#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/dbvalue.h"
#include "platform/module3.h"

#include <QLocale>

namespace {

// A Null column becomes an empty text, so callers need no separate test for it.
QString cardsText(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// The user's short-date pattern as the screens show dates (four-digit years, two-digit months and
// days, as the occasion's date box beside the list), or the program's own when the locale reports none.
QString cardsShortDatePattern()
{
    // Asking the locale for its pattern may throw; the fixed pattern then stands in, so a list can
    // still be labelled.
    try {
        return Module3::widenDateFormat(Module3::GetShortDateFormat());
    } catch (const std::exception &) {
        return QStringLiteral("MM/dd/yyyy");
    }
}

// The TypeID of every row of a query.
QList<qint64> cardsTypeIds(Connection &c, const QString &sql)
{
    // Both type tables name their key differently, so the SQL passed in must alias it as TypeID.
    const Recordset rows = c.query(sql);
    QList<qint64> ids;
    for (const Recordset::Row row : rows.records())
        ids << row["TypeID"].toLongLong();
    return ids;
}

} // namespace

namespace CardsStore {

QString occasionText(const QString &name, const QDate &date)
{
    // The pattern is first translated to Qt's format letters. With MM/dd/yyyy, 5 December 2026
    // gives "Name - 12/05/2026"; an invalid date leaves nothing after the dash.
    return name + QStringLiteral(" - ") + QLocale().toString(date, Module3::toQtFormat(cardsShortDatePattern()));
}

QList<Occasion> occasions(Connection &c, qint32 holidayCardTypeId, bool hidePast, qint32 sort, const QDateTime &now)
{
    QString sql = QStringLiteral("SELECT PartyID, PartyName, [Date] FROM Parties WHERE EventTypeID = ? ");
    // The values must stay in the order of the question marks: the event type first, then the
    // moment for hidePast if that clause is added.
    QVariantList values{holidayCardTypeId};
    if (hidePast) {
        sql += QStringLiteral("AND [Date] >= ? ");
        values << DbValue::dateTimeText(now);
    }
    // The sort order is chosen from two fixed texts, so any sort value other than 0 means by name.
    sql += sort == 0 ? QStringLiteral("ORDER BY [Date] DESC, PartyName ASC") : QStringLiteral("ORDER BY PartyName ASC, [Date] DESC");
    const Recordset rows = c.query(sql, values);
    QList<Occasion> list;
    for (const Recordset::Row row : rows.records()) {
        Occasion occasion;
        occasion.partyId = row["PartyID"].toInt();
        occasion.name = cardsText(row["PartyName"]);
        occasion.date = DbValue::toDate(row["Date"]);
        occasion.text = occasionText(occasion.name, occasion.date);
        list.append(occasion);
    }
    return list;
}

std::optional<Details> details(Connection &c, qint32 partyId)
{
    const Recordset rows = c.query(QStringLiteral("SELECT PartyName, [Date], CardDescription, Store, Qty, Cost, WEBSite, Notes "
                                                  "FROM Parties WHERE PartyID = ?"),
                                   {partyId});
    // An unknown PartyID gives no details at all, which the caller can tell apart from an occasion
    // whose fields are all empty.
    if (rows.isEmpty())
        return std::nullopt;
    const Recordset::Row row = rows.record(0);
    Details d;
    d.name = cardsText(row["PartyName"]);
    d.date = DbValue::toDate(row["Date"]);
    d.cardDescription = cardsText(row["CardDescription"]);
    d.store = cardsText(row["Store"]);
    // A Null quantity reads as 0.
    d.qty = row["Qty"].toLongLong();
    d.cost = DbValue::toMoney(row["Cost"]);
    d.webSite = cardsText(row["WEBSite"]);
    d.notes = cardsText(row["Notes"]);
    return d;
}

QList<HistoryRow> history(Connection &c, const QString &name)
{
    // The left join keeps a date that has no family rows; its sums are then Null and IFNULL makes
    // them 0. ABS makes the count independent of the sign a mark is stored with: three marks of -1
    // sum to -3 and are reported as 3. Grouping is by name and date, so Parties rows sharing both
    // come back as one line with their families added together.
    const Recordset rows = c.query(
        QStringLiteral("SELECT Parties.[Date] AS [Date], IFNULL(ABS(SUM(PartyDetails.SendCard)), 0) AS ToSend, "
                       "SUM(CASE WHEN PartyDetails.DateMailed IS NULL THEN 0 ELSE 1 END) AS Sent, "
                       "IFNULL(ABS(SUM(PartyDetails.ReceivedCard)), 0) AS Received "
                       "FROM Parties LEFT JOIN PartyDetails ON Parties.PartyID = PartyDetails.PartyID "
                       "WHERE Parties.PartyName = ? GROUP BY Parties.PartyName, Parties.[Date] ORDER BY Parties.[Date] DESC"),
        {name});
    QList<HistoryRow> lines;
    for (const Recordset::Row row : rows.records()) {
        HistoryRow line;
        line.date = DbValue::toDate(row["Date"]);
        line.toSend = row["ToSend"].toLongLong();
        // A date without family rows counts its one joined Null row as not mailed.
        line.sent = row["Sent"].toLongLong();
        line.received = row["Received"].toLongLong();
        lines.append(line);
    }
    return lines;
}

void setName(Connection &c, qint32 partyId, const QString &name)
{
    c.execute(QStringLiteral("UPDATE Parties SET PartyName = ? WHERE PartyID = ?"), {name.trimmed(), partyId});
}

void setDate(Connection &c, qint32 partyId, const QDate &date)
{
    c.execute(QStringLiteral("UPDATE Parties SET [Date] = ? WHERE PartyID = ?"), {DbValue::dateText(date), partyId});
}

void setText(Connection &c, qint32 partyId, TextColumn column, const QString &text)
{
    // A column name cannot be bound as a parameter, so it is taken from this fixed list by the
    // enum's number. The list must keep the order of TextColumn: WebSite is 2 and picks "WEBSite".
    static const char *const names[] = {"CardDescription", "Store", "WEBSite", "Notes"};
    c.execute(QStringLiteral("UPDATE Parties SET %1 = ? WHERE PartyID = ?").arg(QLatin1String(names[int(column)])),
              {text.trimmed(), partyId});
}

void setQty(Connection &c, qint32 partyId, qint64 qty)
{
    c.execute(QStringLiteral("UPDATE Parties SET Qty = ? WHERE PartyID = ?"), {qty, partyId});
}

void setCost(Connection &c, qint32 partyId, Money cost)
{
    // The price is bound as a whole number of ten-thousandths, so 12.50 is written as 125000 and
    // no rounding of fractions comes in.
    c.execute(QStringLiteral("UPDATE Parties SET Cost = ? WHERE PartyID = ?"), {cost.tenThousandths(), partyId});
}

void deleteOccasion(Connection &c, qint32 partyId)
{
    c.execute(QStringLiteral("DELETE FROM Parties WHERE PartyID = ?"), {partyId});
}

QStringList occasionNames(Connection &c, qint32 holidayCardTypeId)
{
    // DISTINCT removes repeats, but without ORDER BY the order of the names is not fixed; a Null
    // name comes back as an empty entry.
    const Recordset rows = c.query(QStringLiteral("SELECT DISTINCT PartyName FROM Parties WHERE EventTypeID = ?"), {holidayCardTypeId});
    QStringList names;
    for (const Recordset::Row row : rows.records())
        names << cardsText(row["PartyName"]);
    return names;
}

qint32 addOccasion(Connection &c, qint32 holidayCardTypeId, const QString &name, const QDate &date)
{
    c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName, [Date]) VALUES (?, ?, ?)"),
              {holidayCardTypeId, name, DbValue::dateText(date)});
    // The new key has to be read on the same connection before another insert replaces it.
    return qint32(c.lastInsertId());
}

QList<DbError> addDefaultSetups(Connection &c, qint32 partyId)
{
    QList<DbError> failures;
    // Runs one kind of set-up: reads the type keys, then inserts a row for each. If the types
    // cannot be read, that one error is recorded and this kind is skipped, while the next call
    // still runs. With three types and a failure on the second, the first and third are stored and
    // one error is returned.
    const auto each = [&](const QString &typesSql, const QString &insertSql) {
        QList<qint64> types;
        try {
            types = cardsTypeIds(c, typesSql);
        } catch (const DbError &error) {
            failures << error;
            return;
        }
        for (const qint64 type : types) {
            try {
                c.execute(insertSql, {partyId, type});
            } catch (const DbError &error) {
                failures << error;
            }
        }
    };
    each(QStringLiteral("SELECT EnvelopeTypeID AS TypeID FROM EnvelopeTypes WHERE DefaultCards = -1"),
         QStringLiteral("INSERT INTO EnvelopeSetup (PartyID, EnvelopeTypeID) VALUES (?, ?)"));
    each(QStringLiteral("SELECT LabelTypeID AS TypeID FROM LabelTypes WHERE DefaultCards = -1"),
         QStringLiteral("INSERT INTO LabelSetup (PartyID, LabelTypeID) VALUES (?, ?)"));
    return failures;
}

} // namespace CardsStore
