/*
 * Writes single columns, people and whole households, and reads back the lists and people the
 * screen shows, as free functions over the caller's connection. insertPerson() and deletePerson()
 * open no transaction of their own, so that addHousehold() and replaceByPlaceholder() can combine
 * them inside inTransaction(). Between calls only the city and state lists are remembered;
 * places() checks them against a change mark before it hands them out. readPeople() sorts a
 * household's rows into roles, and labelIsCurrent() compares such rows with the stored label
 * without a query.
 */
#include "contacts/model/guestsstore.h"

#include "names/namebuilder.h"
#include "platform/changemarks.h"
#include "platform/connection.h"
#include "platform/dbvalue.h"
#include "platform/nameorder.h"
#include "platform/transaction.h"

#include <algorithm>

namespace GuestsStore {

namespace {

// A column name cannot be a bound parameter, so it has to go into the SQL text, and these switches
// are what limits it to known names. A new enumerator needs its case here: without one the null
// string at the end leaves the UPDATE with no column name.
QString columnName(HouseholdColumn column)
{
    switch (column) {
    case HouseholdColumn::Category: return QStringLiteral("Category");
    case HouseholdColumn::Address: return QStringLiteral("Address");
    case HouseholdColumn::City: return QStringLiteral("City");
    case HouseholdColumn::State: return QStringLiteral("State");
    case HouseholdColumn::PostalCode: return QStringLiteral("PostalCode");
    case HouseholdColumn::Country: return QStringLiteral("Country");
    case HouseholdColumn::OutOfTown: return QStringLiteral("OutOfTown");
    case HouseholdColumn::HPhone: return QStringLiteral("HPhone");
    case HouseholdColumn::Notes: return QStringLiteral("Notes");
    case HouseholdColumn::Anniversary: return QStringLiteral("Anniversary");
    }
    return QString();
}

QString columnName(PersonColumn column)
{
    switch (column) {
    case PersonColumn::GTitle: return QStringLiteral("GTitle");
    case PersonColumn::GFName: return QStringLiteral("GFName");
    case PersonColumn::GLName: return QStringLiteral("GLName");
    case PersonColumn::GSuffix: return QStringLiteral("GSuffix");
    case PersonColumn::GCName: return QStringLiteral("GCName");
    case PersonColumn::Gender: return QStringLiteral("Gender");
    case PersonColumn::Birthday: return QStringLiteral("Birthday");
    case PersonColumn::HebrewName: return QStringLiteral("HebrewName");
    case PersonColumn::GuestOf: return QStringLiteral("GuestOf");
    case PersonColumn::WPhone: return QStringLiteral("WPhone");
    case PersonColumn::BMPhone: return QStringLiteral("BMPhone");
    case PersonColumn::PMPhone: return QStringLiteral("PMPhone");
    case PersonColumn::FPhone: return QStringLiteral("FPhone");
    case PersonColumn::PersonalEMail: return QStringLiteral("PersonalEMail");
    case PersonColumn::BusinessEMail: return QStringLiteral("BusinessEMail");
    }
    return QString();
}

// Takes the first field of each row, in query order. Null becomes a null QString and stored empty
// text an empty one, so isNull() still tells them apart.
QStringList texts(const Recordset &rs)
{
    QStringList out;
    out.reserve(rs.recordCount());
    for (const QVariantList &row : rs.rows())
        out << (row.at(0).isNull() ? QString() : row.at(0).toString());
    return out;
}

// Runs work in a transaction of its own: committed when it returns, rolled back when it throws.
template <typename Work>
auto inTransaction(Connection &c, Work &&work)
{
    Transaction transaction(c);
    if constexpr (std::is_void_v<decltype(work())>) {
        work();
        transaction.commit();
    } else {
        // The result is held until the commit has succeeded, so a caller never receives the id of
        // a row that was rolled back.
        auto result = work();
        transaction.commit();
        return result;
    }
}

} // namespace

// A value equal to the stored one, letter case included, is not written again: leaving an editor
// unchanged changes nothing, and the screen sees that nothing was written.
void setHouseholdColumn(Connection &c, qint32 groupId, HouseholdColumn column, const QVariant &value)
{
    // IS NOT compares Null like a value: with <>, a Null column could never be given its first
    // text, nor a text be set to Null. COLLATE BINARY lets a change from 'smith' to 'Smith'
    // through even if the column's own collation ignores case. Both %1 markers take the same name,
    // and ?1 is bound once for both of its uses.
    c.execute(QStringLiteral("UPDATE GroupIDs SET %1 = ?1 WHERE GroupID = ?2 AND %1 IS NOT ?1 COLLATE BINARY").arg(columnName(column)),
              {value, groupId});
}

void setPersonColumn(Connection &c, qint32 guestId, PersonColumn column, const QVariant &value)
{
    c.execute(QStringLiteral("UPDATE GuestNames SET %1 = ?1 WHERE GuestID = ?2 AND %1 IS NOT ?1 COLLATE BINARY").arg(columnName(column)),
              {value, guestId});
}

QStringList categories(Connection &c)
{
    return texts(c.query(QStringLiteral("SELECT Value FROM Picklists WHERE ListType = 'Category' "
                                        "UNION SELECT DISTINCT Category FROM GroupIDs ORDER BY Value COLLATE USERLOCALE")));
}

QStringList cities(Connection &c)
{
    // No collation is named, so the column's own decides the order and which spellings DISTINCT
    // merges. places() selects the same way and has to be changed together with this and states().
    return texts(c.query(QStringLiteral("SELECT DISTINCT City FROM GroupIDs ORDER BY City")));
}

QStringList states(Connection &c)
{
    return texts(c.query(QStringLiteral("SELECT DISTINCT State FROM GroupIDs ORDER BY State")));
}

namespace {

// The lists last read, the file they were read from, and the mark that says no household was
// added, deleted or given another city or state since (in the session that read them).
struct KnownPlaces
{
    QString file;
    Places lists;
};
// One copy serves the whole process, whichever connection asks, which is why the file path is
// stored beside the lists.
KnownPlaces &knownPlaces()
{
    static KnownPlaces known;
    return known;
}
const QString placesWatch = QStringLiteral("Places");
const QString placesKey = QStringLiteral("lists");

} // namespace

Places places(Connection &c)
{
    // The screen reads the lists at every opening; they are read again only after a change.
    KnownPlaces &known = knownPlaces();
    // The check, the read and the new mark share one transaction, so that the mark stands for the
    // same state of the table that the lists came from.
    Transaction transaction(c);
    // Both tests are needed: the path rules out lists from another database file, the mark rules
    // out lists older than the last change.
    if (known.file == c.filePath() && ChangeMarks::holds(c, placesWatch, placesKey)) {
        transaction.commit();
        return known.lists;
    }
    // The households' rows are wide (addresses, notes, labels): their two short columns are read once
    // into a work table, and each list made from it as its own statement makes it from the rows.
    const Recordset rows = c.query(QStringLiteral(
        "WITH Places AS MATERIALIZED (SELECT City, State FROM GroupIDs) "
        "SELECT DISTINCT 0 AS Kind, City AS Value FROM Places UNION ALL SELECT DISTINCT 1, State FROM Places "
        "ORDER BY Kind, Value"));
    // Kind tells the two lists apart in the single result: 0 is a city, 1 a state. Ordering by
    // Kind and then Value leaves each list sorted as it is appended.
    Places out;
    for (const QVariantList &row : rows.rows())
        (row.at(0).toInt() == 0 ? out.cities : out.states) << (row.at(1).isNull() ? QString() : row.at(1).toString());
    // The watched columns must cover all that the query above reads. A further column added there
    // but not here would let changed values go unnoticed.
    ChangeMarks::mark(c, placesWatch, placesKey, {ChangeMarks::everyRowAnd("GroupIDs", "City, State")});
    transaction.commit();
    // Remembered only after the commit, so a failure on the way leaves the earlier entry
    // untouched.
    known = {c.filePath(), out};
    return out;
}

QStringList headLastNames(Connection &c)
{
    // Type 0 is the primary person. Null names are left out, but an empty stored name still gives
    // an entry.
    return texts(c.query(QStringLiteral("SELECT DISTINCT GLName FROM GuestNames WHERE GLName IS NOT NULL AND Type = 0 "
                                        "ORDER BY GLName COLLATE USERLOCALE")));
}

qint32 ensureMyFamily(Connection &c)
{
    // Looked up outside a transaction, so that the usual call, with the family already there,
    // writes nothing. The join demands a primary person too; a family row without one falls
    // through to the repair below. With several matches the lowest GroupID wins.
    const QVariant found = c.scalar(QStringLiteral(
        "SELECT g.GroupID FROM GroupIDs g JOIN GuestNames n ON n.GroupID = g.GroupID "
        "WHERE n.Type = 0 AND g.MyFamily = -1 ORDER BY g.GroupID LIMIT 1"));
    if (found.isValid())
        return found.toInt();
    return inTransaction(c, [&c] {
        // A family row left without its primary person gets one; otherwise both are made.
        QVariant groupId = c.scalar(QStringLiteral("SELECT GroupID FROM GroupIDs WHERE MyFamily = -1 ORDER BY GroupID LIMIT 1"));
        if (!groupId.isValid()) {
            c.execute(QStringLiteral("INSERT INTO GroupIDs (MyFamily) VALUES (-1)"));
            groupId = c.lastInsertId();
        }
        // Only GroupID is given and the rest is left to the column defaults. The lookup above
        // finds this person next time only if Type defaults to 0.
        c.execute(QStringLiteral("INSERT INTO GuestNames (GroupID) VALUES (?)"), {groupId});
        return groupId.toInt();
    });
}

Households::Person placeholder(qint32 groupId, const QString &title, const QString &firstName, const QString &lastName,
                               const QString &suffix)
{
    Households::Person p = Households::guestOfPlaceholder(groupId, title, firstName, lastName, suffix);
    // Cut first, then trimmed, because the cut can expose a blank: if the 50th character is a
    // blank after a letter, 49 characters are stored.
    p.GFName = trimBlanks(p.GFName.left(50));
    p.GLName = trimBlanks(p.GLName.left(50));
    return p;
}

qint32 insertPerson(Connection &c, const Households::Person &p)
{
    // p.GuestID is not used; the database assigns the id. It must be read straight after this
    // statement, before another insert on the connection replaces it.
    c.execute(QStringLiteral("INSERT INTO GuestNames (GroupID, Type, GuestOf, GTitle, GFName, GLName, GSuffix, GCName) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
              {p.GroupID, p.Type, p.GuestOf, p.GTitle, p.GFName, p.GLName, p.GSuffix, p.GCName});
    return qint32(c.lastInsertId());
}

void setPlaceholderNames(Connection &c, qint32 guestId, const Households::Person &p)
{
    // GuestOf is not touched, so the row stays a placeholder.
    c.execute(QStringLiteral("UPDATE GuestNames SET GFName = ?, GLName = ? WHERE GuestID = ?"), {p.GFName, p.GLName, guestId});
}

void makePlaceholderReal(Connection &c, const Households::Person &p)
{
    // Clearing GuestOf is what makes the person real: readPeople() lists only rows without it
    // among the members. The row keeps its GuestID, and its title and suffix stay as stored.
    c.execute(QStringLiteral("UPDATE GuestNames SET GFName = ?, GLName = ?, GCName = ?, GuestOf = 0 WHERE GuestID = ?"),
              {p.GFName, p.GLName, p.GCName, p.GuestID});
}

void deletePerson(Connection &c, qint32 guestId)
{
    c.execute(QStringLiteral("DELETE FROM GuestNames WHERE GuestID = ?"), {guestId});
}

qint32 replaceByPlaceholder(Connection &c, qint32 guestId, const Households::Person &placeholder)
{
    // If the insert fails, the rollback brings the deleted person back. The insert names no
    // GuestID, so callers must go on with the returned one and drop the old.
    return inTransaction(c, [&] {
        deletePerson(c, guestId);
        return insertPerson(c, placeholder);
    });
}

int invitationCount(Connection &c, qint32 guestId)
{
    // count() gives a row even when nothing matches, so a person without invitations yields 0.
    return c.scalar(QStringLiteral(
        "SELECT count(1) FROM Invitees i JOIN Parties p ON p.PartyID = i.PartyID "
        "JOIN EventTypes t ON t.EventTypeID = p.EventTypeID "
        "WHERE i.GuestID = ? AND t.IsFamilyAndFriends = 0"), {guestId}).toInt();
}

void renameChildren(Connection &c, qint32 groupId, const QString &oldName, const QString &newName)
{
    // Only children who shared the old name follow the change: when 'Cole' becomes 'Ross', a child
    // named 'Cole' is renamed, while one named 'Lane' or 'COLE' is not. A Null last name never
    // equals oldName.
    c.execute(QStringLiteral("UPDATE GuestNames SET GLName = ? WHERE GroupID = ? AND Type = ? AND GLName = ? COLLATE BINARY"),
              {newName, groupId, Households::Child, oldName});
}

qint32 addHousehold(Connection &c, const NewHousehold &h)
{
    return inTransaction(c, [&] {
        c.execute(QStringLiteral("INSERT INTO GroupIDs (Category) VALUES (?)"), {h.category});
        // Read before insertPerson() runs, since its insert changes the connection's last id.
        const auto groupId = qint32(c.lastInsertId());
        Households::Person head;
        head.GroupID = groupId;
        head.Type = Households::Primary;
        head.GTitle = h.title;
        head.GFName = h.firstName;
        head.GLName = h.lastName;
        head.GSuffix = h.suffix;
        head.GCName = h.casualName;
        insertPerson(c, head);
        Households::Person partner;
        // A title, suffix or casual name alone does not make a partner: 'Dr.' with both names
        // empty gives the placeholder, and the title is not stored.
        if (!h.partnerFirstName.isEmpty() || !h.partnerLastName.isEmpty()) {
            partner.GroupID = groupId;
            partner.Type = Households::SignificantOther;
            partner.GTitle = h.partnerTitle;
            partner.GFName = h.partnerFirstName;
            partner.GLName = h.partnerLastName;
            partner.GSuffix = h.partnerSuffix;
            partner.GCName = h.partnerCasualName;
        } else {
            partner = placeholder(groupId, h.title, h.firstName, h.lastName, h.suffix);
        }
        insertPerson(c, partner);
        return groupId;
    });
}

void deleteHousehold(Connection &c, qint32 groupId)
{
    inTransaction(c, [&] { c.execute(QStringLiteral("DELETE FROM GroupIDs WHERE GroupID = ?"), {groupId}); });
}

HouseholdPeople readPeople(Connection &c, qint32 groupId)
{
    HouseholdPeople out;
    out.all = Households::readPeople(c, groupId);
    for (const Households::Person &p : std::as_const(out.all)) {
        // The first row of each role wins. A second primary person or partner gets no slot of its
        // own but still appears in all and, if real, in members.
        if (p.Type == Households::Primary && !out.primary)
            out.primary = p;
        else if (p.Type == Households::SignificantOther && !out.partner)
            out.partner = p;
        else if (p.Type == Households::Child)
            out.children << p;
        // Independent of the role chain above: a placeholder can be the partner, yet it is never a
        // member.
        if (!p.GuestOf)
            out.members << p;
    }
    // Children by their stored age (which nothing fills), then by first name.
    std::stable_sort(out.children.begin(), out.children.end(), [](const Households::Person &a, const Households::Person &b) {
        // Children without an age come before those with one, so none, 4 and 9 stand in that
        // order; the name decides only between equal ages or two missing ones.
        if (a.Age != b.Age)
            return !a.Age || (b.Age && *a.Age < *b.Age);
        return NameOrder::compare(a.GFName, b.GFName) < 0;
    });
    std::stable_sort(out.members.begin(), out.members.end(), [](const Households::Person &a, const Households::Person &b) {
        if (a.Type != b.Type)
            return a.Type < b.Type;
        // A result other than 0 settles the order; last names are compared only when the first
        // names tie. Rows equal in everything keep their order from all, as the sort is stable.
        if (const int f = NameOrder::compare(a.GFName, b.GFName))
            return f < 0;
        return NameOrder::compare(a.GLName, b.GLName) < 0;
    });
    return out;
}

bool labelIsCurrent(const NameConfiguration &labels, const Households::Household &household,
                    const QList<Households::Person> &people)
{
    std::vector<NameBuilder::Member> members;
    members.reserve(size_t(people.size()));
    // The members are handed over in the order received, so the caller should pass
    // HouseholdPeople::all, which has the builders' order and includes the placeholder.
    for (const Households::Person &p : people) {
        NameBuilder::Member m;
        m.guestId = p.GuestID;
        m.type = p.Type;
        m.title = p.GTitle;
        m.firstName = p.GFName;
        m.casualName = p.GCName;
        m.lastName = p.GLName;
        m.suffix = p.GSuffix;
        m.guestOf = p.GuestOf;
        members.push_back(std::move(m));
    }
    // A column's empty text and its Null are told apart as the builders read them.
    const auto column = [](const QString &text) { return text.isNull() ? std::optional<QString>() : std::optional<QString>(text); };
    const NameBuilder::Address address{column(household.Address), column(household.City), column(household.State),
                                       column(household.PostalCode), column(household.Country)};
    const auto built = NameBuilder::build(NameBuilder::Variant::HouseholdLabel, labels, members, address);
    if (!built)
        return true; // the rebuild writes nothing
    // A Null LookUp counts as out of date. The built look-up is first put into the form its column
    // holds, so that like is compared with like.
    return built->label == household.Label && household.LookUp
        && NameBuilder::lookUpForColumn(built->lookUp, QStringLiteral("GroupIDs")) == *household.LookUp;
}

QString memberText(const Households::Person &p)
{
    return trimBlanks(p.GFName + QLatin1Char(' ') + p.GSuffix);
}

QString trimBlanks(const QString &text)
{
    // Shares the name builders' rule, so that text trimmed here and text trimmed there agree.
    return NameBuilder::trimBlanks(text);
}

QString streetForStorage(const QString &editorText)
{
    QString text = editorText;
    // Existing CR LF pairs are reduced to LF first; otherwise the second step would turn them into
    // CR CR LF. Mixed input such as A CR LF B LF C ends with CR LF in both places.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    // Trimming comes before the line break test, since blanks after the last break would hide it:
    // '12 Elm', a break and two blanks become '12 Elm'. With two final breaks, one stays.
    text = trimBlanks(text);
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    return text;
}

QString streetForEditor(const QString &stored)
{
    // Works on a copy; a CR without an LF after it is left as it is.
    QString text = stored;
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

} // namespace GuestsStore
