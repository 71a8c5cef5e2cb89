/*
 * Reads households and their people from GroupIDs and GuestNames into structs, and supplies the
 * age and name rules that go with them. The readers run one query on the caller's connection and
 * copy the result column by column, so a new field needs a place both in the SELECT and in the
 * copying code. The age rule stands twice, once over QDate and once as SQL text, and the two must
 * change together. The SQL builders run nothing: they paste their argument into a fragment as it
 * is, so it has to be a column or alias named by the code, not entered text.
 */
#include "names/households.h"

#include "names/namebuilder.h"
#include "platform/clock.h"
#include "platform/connection.h"
#include "platform/dbvalue.h"

namespace Households {

namespace {

QString text(const Recordset &rs, int row, const char *field)
{
    return DbValue::toText(rs.at(row, QLatin1String(field)));
}

} // namespace

std::optional<Household> readHousehold(Connection &connection, qint32 groupId)
{
    const Recordset rs = connection.query(QStringLiteral(
        "SELECT GroupID, MyFamily, Category, Address, City, State, PostalCode, Country, OutOfTown, HPhone, "
        "Anniversary, Notes, Label, LookUp FROM GroupIDs WHERE GroupID = ?"), {groupId});
    if (rs.isEmpty())
        return std::nullopt;
    Household h;
    h.GroupID = rs.at(0, QStringLiteral("GroupID")).toInt();
    h.MyFamily = DbValue::toBool(rs.at(0, QStringLiteral("MyFamily")));
    h.Category = text(rs, 0, "Category");
    h.Address = text(rs, 0, "Address");
    h.City = text(rs, 0, "City");
    h.State = text(rs, 0, "State");
    h.PostalCode = text(rs, 0, "PostalCode");
    h.Country = text(rs, 0, "Country");
    h.OutOfTown = DbValue::toBool(rs.at(0, QStringLiteral("OutOfTown")));
    h.HPhone = text(rs, 0, "HPhone");
    h.Anniversary = DbValue::toDate(rs.at(0, QStringLiteral("Anniversary")));
    h.Notes = text(rs, 0, "Notes");
    h.Label = text(rs, 0, "Label");
    // A null is not assigned, so LookUp keeps its initial value, while a stored empty text is
    // copied as it stands.
    const QVariant lookUp = rs.at(0, QStringLiteral("LookUp"));
    if (!lookUp.isNull())
        h.LookUp = lookUp.toString();
    return h;
}

// With no PartyDetails rows for the party, every household comes back. The rows' GroupID must not
// be null, since NOT IN holds for no household once its list contains a null.
QList<qint32> notOnFamilyAndFriends(Connection &connection, qint32 familyAndFriendsPartyId)
{
    const Recordset rows = connection.query(QStringLiteral("SELECT GroupID FROM GroupIDs WHERE GroupID NOT IN "
                                                           "(SELECT GroupID FROM PartyDetails WHERE PartyID = ?)"),
                                            {familyAndFriendsPartyId});
    QList<qint32> households;
    for (const QVariantList &row : rows.rows())
        households << row.at(0).toInt();
    return households;
}

QList<Person> readPeople(Connection &connection, qint32 groupId)
{
    // Within a Type the higher stored Age comes first; equal ages put known birthdays before
    // missing ones, the earlier first, and GuestID settles the remaining ties so that the order is
    // the same on each read.
    const Recordset rs = connection.query(QStringLiteral(
        "SELECT GuestID, GroupID, Type, GuestOf, GTitle, GFName, GLName, GSuffix, GCName, Gender, Birthday, Age, "
        "HebrewName, Sect, WPhone, BMPhone, PMPhone, FPhone, PersonalEMail, BusinessEMail "
        "FROM GuestNames WHERE GroupID = ? "
        "ORDER BY Type, Age DESC, Birthday IS NULL, Birthday, GuestID"), {groupId});
    QList<Person> people;
    people.reserve(rs.recordCount());
    for (int r = 0; r < rs.recordCount(); ++r) {
        Person p;
        p.GuestID = rs.at(r, QStringLiteral("GuestID")).toInt();
        p.GroupID = rs.at(r, QStringLiteral("GroupID")).toInt();
        p.Type = rs.at(r, QStringLiteral("Type")).toInt();
        p.GuestOf = DbValue::toBool(rs.at(r, QStringLiteral("GuestOf")));
        p.GTitle = text(rs, r, "GTitle");
        p.GFName = text(rs, r, "GFName");
        p.GLName = text(rs, r, "GLName");
        p.GSuffix = text(rs, r, "GSuffix");
        p.GCName = text(rs, r, "GCName");
        p.Gender = text(rs, r, "Gender");
        p.Birthday = DbValue::toDate(rs.at(r, QStringLiteral("Birthday")));
        const QVariant storedAge = rs.at(r, QStringLiteral("Age"));
        if (!storedAge.isNull())
            p.Age = storedAge.toInt();
        p.HebrewName = text(rs, r, "HebrewName");
        p.Sect = text(rs, r, "Sect");
        p.WPhone = text(rs, r, "WPhone");
        p.BMPhone = text(rs, r, "BMPhone");
        p.PMPhone = text(rs, r, "PMPhone");
        p.FPhone = text(rs, r, "FPhone");
        p.PersonalEMail = text(rs, r, "PersonalEMail");
        p.BusinessEMail = text(rs, r, "BusinessEMail");
        people << p;
    }
    return people;
}

// Fills a Person without storing it. GuestOf has to be set, because GFName is never empty here and
// namedHouseholdSql would otherwise count the placeholder as a named person.
Person guestOfPlaceholder(qint32 groupId, const QString &title, const QString &firstName, const QString &lastName,
                          const QString &suffix)
{
    using NameBuilder::trimBlanks;
    Person p;
    p.GroupID = groupId;
    p.Type = SignificantOther;
    p.GuestOf = true;
    // "Guest Of Mr. Eli", or "Guest Of Eli" without a title: one blank between the parts.
    QString of = QStringLiteral("Guest Of");
    for (const QString &part : {trimBlanks(title), trimBlanks(firstName)})
        if (!part.isEmpty())
            of += QLatin1Char(' ') + part;
    p.GFName = of;
    // The outer trim drops the joining blank when either part is empty: "Levi" with no suffix
    // gives "Levi", and two empty parts give an empty name.
    p.GLName = trimBlanks(trimBlanks(lastName) + QLatin1Char(' ') + trimBlanks(suffix));
    p.GCName = QStringLiteral("Guest");
    return p;
}

std::optional<int> ageOn(const QDate &birthday, const QDate &day)
{
    if (!birthday.isValid() || !day.isValid())
        return std::nullopt;
    int years = day.year() - birthday.year();
    // The year counts only once the birthday is reached: born 2000-06-15, the age is 23 on
    // 2024-06-14 and 24 the day after. A birthday later than the day gives a negative number, not
    // nullopt.
    if (day.month() < birthday.month() || (day.month() == birthday.month() && day.day() < birthday.day()))
        --years;
    return years;
}

std::optional<int> age(const QDate &birthday)
{
    return ageOn(birthday, Clock::current().today());
}

QString ageSql(const QString &birthdayColumn)
{
    // Stored dates are 'YYYY-MM-DD HH:MM:SS': the year, then 'MM-DD' compared as text.
    return QStringLiteral("(CAST(substr(Now(), 1, 4) AS INTEGER) - CAST(substr(%1, 1, 4) AS INTEGER) "
                          "- (substr(Now(), 6, 5) < substr(%1, 6, 5)))")
        .arg(birthdayColumn);
}

QString namedPersonSql(const QString &guestNames)
{
    return QStringLiteral("(trim(coalesce(%1.GFName, '')) <> '' OR trim(coalesce(%1.GLName, '')) <> '')").arg(guestNames);
}

QString namedHouseholdSql(const QString &groupKey)
{
    // Pass groupKey qualified with the outer table, as in GroupIDs.GroupID: a bare GroupID would
    // bind to the inner "named" row and compare it with itself.
    return QStringLiteral("EXISTS (SELECT 1 FROM GuestNames named WHERE named.GroupID = %1 AND named.GuestOf = 0 AND %2)")
        .arg(groupKey, namedPersonSql(QStringLiteral("named")));
}

} // namespace Households
