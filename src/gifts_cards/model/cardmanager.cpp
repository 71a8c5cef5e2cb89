/*
 * Keeps the card marks of households for each occasion: whether to send a card, when it was
 * mailed, whether one came, and the sent and received marks of an earlier occasion of the same
 * name. loadTracker first gives the listed households their PartyDetails rows and last-year marks,
 * then reads the list; sendCardBy turns those marks and the occasion's three boxes into new send
 * marks. The functions that change a household's marks or mailing date create a missing row first,
 * so they do not depend on an earlier load.
 */
#include "gifts_cards/model/cardmanager.h"

#include "names/households.h"
#include "platform/changemarks.h"
#include "platform/connection.h"
#include "platform/dbvalue.h"
#include "platform/nameorder.h"
#include "platform/preparedstatement.h"
#include "platform/recordset.h"
#include "platform/sqltext.h"
#include "platform/transaction.h"

namespace {

// The families of the category, as a condition on GroupIDs g and its bound value.
QString managerCategoryCondition(const std::optional<QString> &category)
{
    // A household is listed once it has a named member.
    const QString named = Households::namedHouseholdSql(QStringLiteral("g.GroupID"));
    // With a category the text holds a placeholder of its own; managerCategoryValue must return
    // the value for it, and callers bind that value at the matching position.
    return category ? QStringLiteral("g.Category = ? AND ") + named : named;
}

QVariantList managerCategoryValue(const std::optional<QString> &category)
{
    return category ? QVariantList{*category} : QVariantList{};
}

// Adds the row only if it is absent, so that the UPDATE that follows has one to change; an
// existing row is untouched.
void managerEnsureRow(Connection &c, qint32 partyId, qint32 groupId)
{
    c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID) SELECT ?, ? "
                             "WHERE NOT EXISTS (SELECT 1 FROM PartyDetails WHERE PartyID = ? AND GroupID = ?)"),
              {partyId, groupId, partyId, groupId});
}

// The column name goes into the SQL text and only the value is bound, so column must be a fixed
// name from the code, as the setters below pass. The shared transaction keeps a new row from being
// committed without its value.
void managerSetColumn(Connection &c, qint32 partyId, qint32 groupId, const QString &column, const QVariant &value)
{
    Transaction transaction(c);
    managerEnsureRow(c, partyId, groupId);
    c.execute(QStringLiteral("UPDATE PartyDetails SET %1 = ? WHERE PartyID = ? AND GroupID = ?").arg(column), {value, partyId, groupId});
    transaction.commit();
}

const QString managerWatch = QStringLiteral("CardTracker");

// What a load's rows and last-year marks are made from: the households, their named members, the
// occasions' names and dates (the comparison occasion) and the card marks.
QList<ChangeMarks::WatchedTable> managerSources()
{
    // SendCard and ReceivedCard are listed because those of the earlier occasion become this one's
    // last-year marks. DateMailed is not, as no mark is worked out from it.
    const auto watched = ChangeMarks::everyRowAnd;
    return {watched("PartyDetails", "PartyID, GroupID, SendCard, ReceivedCard, SentCardLastYear, ReceivedCardLastYear"),
            watched("GroupIDs", "GroupID, Category"), watched("GuestNames", "GuestID, GroupID, GuestOf, GFName, GLName"),
            watched("Parties", "PartyID, PartyName, [Date]")};
}

// The occasion and the category (none: every household) a load wrote the rows and marks of.
QString managerMarkKey(qint32 partyId, const std::optional<QString> &category)
{
    // Occasion 7 gives "7" for every household and "7 category Family" for one category, so
    // loading one category is not taken for loading the whole list.
    return category ? QStringLiteral("%1 category %2").arg(partyId).arg(*category) : QString::number(partyId);
}

// Gives the listed families their rows for the occasion and stores their last-year marks, each as
// one statement; skipped when a load in this session did so and nothing they come from changed since.
void managerWriteRowsAndMarks(Connection &c, qint32 partyId, const std::optional<QString> &category, const QString &condition,
                              const QVariantList &categoryValue)
{
    Transaction transaction(c);
    const QString key = managerMarkKey(partyId, category);
    if (ChangeMarks::holds(c, managerWatch, key)) {
        transaction.commit();
        return;
    }
    const qint32 earlier = CardManager::comparisonOccasion(c, partyId);
    c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID) SELECT ?, g.GroupID FROM GroupIDs g WHERE %1 "
                             "AND NOT EXISTS (SELECT 1 FROM PartyDetails d WHERE d.PartyID = ? AND d.GroupID = g.GroupID)")
                  .arg(condition),
              QVariantList{partyId} + categoryValue + QVariantList{partyId});
    // Only the marks that changed are written.
    const QString sentLastYear = QStringLiteral("IFNULL((SELECT e.SendCard FROM PartyDetails e "
                                                "WHERE e.PartyID = ? AND e.GroupID = PartyDetails.GroupID), 0)");
    const QString receivedLastYear = QStringLiteral("IFNULL((SELECT e.ReceivedCard FROM PartyDetails e "
                                                    "WHERE e.PartyID = ? AND e.GroupID = PartyDetails.GroupID), 0)");
    // %1 and %2 each appear twice, so earlier is bound twice before the occasion and category and
    // twice after them. IS NOT compares NULL like a value, so a mark that is still NULL is set to
    // 0 when the earlier occasion has nothing for the household.
    c.execute(QStringLiteral("UPDATE PartyDetails SET SentCardLastYear = %1, ReceivedCardLastYear = %2 "
                             "WHERE PartyID = ? AND GroupID IN (SELECT g.GroupID FROM GroupIDs g WHERE %3) "
                             "AND (SentCardLastYear IS NOT %1 OR ReceivedCardLastYear IS NOT %2)")
                  .arg(sentLastYear, receivedLastYear, condition),
              QVariantList{earlier, earlier, partyId} + categoryValue + QVariantList{earlier, earlier});
    // Comes after both writes because PartyDetails is itself one of the sources, and before the
    // commit so that rows and record are stored together.
    ChangeMarks::mark(c, managerWatch, key, managerSources());
    transaction.commit();
}

} // namespace

namespace CardManager {

QStringList categories(Connection &c)
{
    const Recordset rows = c.query(QStringLiteral("SELECT DISTINCT Category FROM GroupIDs ORDER BY Category COLLATE USERLOCALE"));
    QStringList out;
    for (const Recordset::Row row : rows.records()) {
        const QVariant category = row["Category"];
        out << (category.isNull() ? QString() : category.toString());
    }
    return out;
}

qint32 comparisonOccasion(Connection &c, qint32 partyId)
{
    return c.scalar(QStringLiteral("SELECT p.PartyID FROM Parties p INNER JOIN Parties o ON p.PartyName = o.PartyName "
                                   "WHERE o.PartyID = ? AND p.[Date] < o.[Date] ORDER BY p.[Date], p.PartyID LIMIT 1"),
                    {partyId})
        .toInt();
}

QList<Family> loadTracker(Connection &c, qint32 partyId, const std::optional<QString> &category)
{
    const QString condition = managerCategoryCondition(category);
    const QVariantList categoryValue = managerCategoryValue(category);
    managerWriteRowsAndMarks(c, partyId, category, condition, categoryValue);
    // Read straight into the families: a list of every household is long.
    PreparedStatement rows(c, QStringLiteral("SELECT g.GroupID, g.LookUp, d.SendCard, d.DateMailed, d.ReceivedCard, "
                                             "d.SentCardLastYear, d.ReceivedCardLastYear FROM GroupIDs g "
                                             "LEFT JOIN PartyDetails d ON d.GroupID = g.GroupID AND d.PartyID = ? "
                                             "WHERE %1 ORDER BY g.GroupID")
                                  .arg(condition));
    // Any nonzero number counts as set, so 1 and -1 read alike. NULL, which the LEFT JOIN also
    // gives for a household without a row, reads as not set.
    const auto mark = [&rows](int column) { return !rows.isNull(column) && rows.real(column) != 0.0; };
    QList<Family> families;
    rows.start(QVariantList{partyId} + categoryValue);
    while (rows.next()) {
        Family family;
        family.groupId = rows.integer(0);
        family.lookUp = rows.text(1);
        family.sendCard = mark(2);
        family.dateMailed = rows.isNull(3) ? QDate() : DbValue::toDate(rows.text(3));
        family.receivedCard = mark(4);
        family.sentLastYear = mark(5);
        family.receivedLastYear = mark(6);
        families.append(std::move(family));
    }
    NameOrder::collateEntriesBy(families, [](const Family &family) { return family.lookUp; });
    return families;
}

// toAll decides alone. With both other boxes set either mark is enough: sentLastYear false and
// receivedLastYear true give true, while toSame alone gives false for the same marks. With no box
// set the answer is false, so applySendTo then clears the send marks.
bool sendCardBy(bool toAll, bool toSame, bool toReceived, bool sentLastYear, bool receivedLastYear)
{
    if (toAll)
        return true;
    if (toSame && toReceived)
        return sentLastYear || receivedLastYear;
    if (toSame)
        return sentLastYear;
    if (toReceived)
        return receivedLastYear;
    return false;
}

SendTo sendTo(Connection &c, qint32 partyId)
{
    const Recordset rows = c.query(QStringLiteral("SELECT SendToAll, SendToSame, SendToReceived FROM Parties WHERE PartyID = ?"), {partyId});
    if (rows.isEmpty())
        return {};
    const Recordset::Row row = rows.record(0);
    return {DbValue::toBool(row["SendToAll"]), DbValue::toBool(row["SendToSame"]), DbValue::toBool(row["SendToReceived"])};
}

SendTo setSendTo(Connection &c, qint32 partyId, SendTo boxes)
{
    // The box for all excludes the other two: all and same together are stored as true, false,
    // false. boxes is a copy, so the caller learns what was stored from the return value.
    if (boxes.all) {
        boxes.same = false;
        boxes.received = false;
    }
    c.execute(QStringLiteral("UPDATE Parties SET SendToAll = ?, SendToSame = ?, SendToReceived = ? WHERE PartyID = ?"),
              {boxes.all, boxes.same, boxes.received, partyId});
    return boxes;
}

// Works out sendCard anew for each family passed, replacing marks set through setSendCard;
// households outside the list keep theirs. The last-year marks must already be in families, as
// loadTracker fills them.
void applySendTo(Connection &c, qint32 partyId, QList<Family> &families, SendTo boxes)
{
    Transaction transaction(c);
    for (Family &family : families) {
        family.sendCard = sendCardBy(boxes.all, boxes.same, boxes.received, family.sentLastYear, family.receivedLastYear);
        managerEnsureRow(c, partyId, family.groupId);
        c.execute(QStringLiteral("UPDATE PartyDetails SET SendCard = ? WHERE PartyID = ? AND GroupID = ?"),
                  {family.sendCard, partyId, family.groupId});
    }
    transaction.commit();
}

void setSendCard(Connection &c, qint32 partyId, qint32 groupId, bool send)
{
    managerSetColumn(c, partyId, groupId, QStringLiteral("SendCard"), send);
}

void setReceivedCard(Connection &c, qint32 partyId, qint32 groupId, bool received)
{
    managerSetColumn(c, partyId, groupId, QStringLiteral("ReceivedCard"), received);
}

void setDateMailed(Connection &c, qint32 partyId, qint32 groupId, const QDate &date)
{
    // An invalid date is stored as NULL, which totals counts as not sent.
    managerSetColumn(c, partyId, groupId, QStringLiteral("DateMailed"), date.isValid() ? QVariant(DbValue::dateText(date)) : QVariant());
}

// rows holds positions in families, not GroupIDs. With four families and rows 0, 2 and 5, where
// family 2 has no send mark, only family 0 is stamped, since 5 is out of range.
QList<qint32> stampDateMailed(Connection &c, qint32 partyId, QList<Family> &families, const QList<int> &rows, const QDate &date)
{
    QList<qint32> stamped;
    Transaction transaction(c);
    for (const int row : rows) {
        if (row < 0 || row >= families.size() || !families[row].sendCard)
            continue;
        managerEnsureRow(c, partyId, families[row].groupId);
        c.execute(QStringLiteral("UPDATE PartyDetails SET DateMailed = ? WHERE PartyID = ? AND GroupID = ?"),
                  {date.isValid() ? QVariant(DbValue::dateText(date)) : QVariant(), partyId, families[row].groupId});
        stamped << families[row].groupId;
    }
    transaction.commit();
    // The list in memory follows only after the commit, so an exception while writing leaves its
    // dates as they were.
    for (const int row : rows) {
        if (row >= 0 && row < families.size() && families[row].sendCard)
            families[row].dateMailed = date;
    }
    return stamped;
}

Totals totals(Connection &c, qint32 partyId, qint64 listedFamilies)
{
    // Covers the occasion's rows of every category, while listedFamilies is taken from the caller
    // as it is. SUM over no rows is NULL, hence IFNULL; ABS turns a sum of -3 into 3.
    const Recordset rows = c.query(QStringLiteral("SELECT IFNULL(ABS(SUM(SendCard)), 0) AS TotalCards, "
                                                  "IFNULL(SUM(CASE WHEN DateMailed IS NULL THEN 0 ELSE 1 END), 0) AS Sent, "
                                                  "IFNULL(ABS(SUM(ReceivedCard)), 0) AS Received FROM PartyDetails WHERE PartyID = ?"),
                                   {partyId});
    Totals t;
    t.families = listedFamilies;
    if (!rows.isEmpty()) {
        const Recordset::Row row = rows.record(0);
        t.totalCards = row["TotalCards"].toLongLong();
        t.sent = row["Sent"].toLongLong();
        t.received = row["Received"].toLongLong();
    }
    t.toSend = t.totalCards - t.sent;
    return t;
}

QString reportFilter(qint32 partyId, const std::optional<QString> &category)
{
    QString filter = QStringLiteral("Where PartyID = %1").arg(partyId);
    // The filter is plain text without placeholders, so the category is quoted by SqlText::text
    // instead of bound. An empty category still adds this condition; only an absent one leaves
    // "Where PartyID = 7" alone.
    if (category)
        filter += QStringLiteral(" And Category = ") + SqlText::text(*category);
    return filter;
}

} // namespace CardManager
