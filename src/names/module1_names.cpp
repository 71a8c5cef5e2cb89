#include "names/module1_names.h"

#include "names/namebuilder.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/dbvalue.h"
#include "platform/preparedstatement.h"

#include <algorithm>
#include <utility>

namespace Module1 {

namespace {

// " " and the text without its trailing blanks; nothing for a text of blanks only.
void appendAfterBlank(QString &entry, const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    if (end == 0)
        return;
    entry += QLatin1Char(' ');
    entry += QStringView(text).left(end);
}

// The entry of a household: "Last Suffix, First", and " and " with its significant other's first
// name (and last name, where it differs) when it has one; a partner without a name adds nothing, so
// that no entry ends with "and".
QString adultEntryText(const QString &lastName, const QString &suffix, const QString &firstName, bool hasPartner,
                       const QString &partnerFirstName, const QString &partnerLastName)
{
    // Built in one text: the list of every household makes twenty thousand of them.
    QString entry;
    entry.reserve(lastName.size() + suffix.size() + firstName.size() + 3);
    entry += lastName;
    appendAfterBlank(entry, suffix);
    entry += QLatin1Char(',');
    appendAfterBlank(entry, firstName);
    if (!hasPartner)
        return entry;
    QString partnerName = partnerFirstName.trimmed().isEmpty() ? QString() : partnerFirstName;
    if (partnerLastName != lastName && !partnerLastName.trimmed().isEmpty())
        partnerName += (partnerName.isEmpty() ? QString() : QStringLiteral(" ")) + partnerLastName;
    return partnerName.isEmpty() ? entry : entry + QStringLiteral(" and ") + partnerName;
}

// Keeps a name's bytes after those kept before; its length, -1 for a Null.
int keepPart(std::string &bytes, QByteArrayView part)
{
    if (!part.data())
        return -1;
    bytes.append(part.data(), size_t(part.size()));
    return int(part.size());
}

} // namespace

namespace {

// The heads of the households and their significant others, household after household.
QString adultNameSql(const QString &category, bool isMyFamily, QVariantList &params)
{
    QString sql = QStringLiteral(
        "SELECT GuestNames.GroupID AS ID, GuestNames.Type, GuestNames.GLName, GuestNames.GSuffix, GuestNames.GFName "
        "FROM GroupIDs INNER JOIN GuestNames ON GroupIDs.GroupID = GuestNames.GroupID "
        "WHERE Type <= 1 AND GuestOf = 0 AND MyFamily = ? ");
    params = QVariantList{isMyFamily ? -1 : 0};
    if (category != QLatin1String("*?~")) {
        sql += QStringLiteral("AND Category = ? ");
        params << category;
    }
    return sql + QStringLiteral("ORDER BY GuestNames.GroupID, GuestNames.Type");
}

} // namespace

void AdultNameList::addHousehold(qint32 groupId, QByteArrayView lastName, QByteArrayView suffix, QByteArrayView firstName)
{
    Household household;
    household.groupId = groupId;
    household.lastName = m_lastNames.id(lastName);
    household.bytesAt = m_bytes.size();
    household.suffix = keepPart(m_bytes, suffix);
    household.firstName = keepPart(m_bytes, firstName);
    m_households.push_back(household);
}

void AdultNameList::addPartner(QByteArrayView firstName, QByteArrayView lastName)
{
    Household &household = m_households.back();
    household.hasPartner = true;
    household.partnerFirstName = keepPart(m_bytes, firstName);
    household.partnerLastName = keepPart(m_bytes, lastName);
}

QString AdultNameList::part(size_t at, int length) const
{
    return length < 0 ? QString() : QString::fromUtf8(m_bytes.data() + at, length);
}

QString AdultNameList::entry(qsizetype household) const
{
    const Household &h = at(household);
    // The parts follow one another from bytesAt; a Null takes no bytes.
    size_t next = h.bytesAt;
    const auto nextPart = [this, &next](int length) {
        const QString text = part(next, length);
        next += size_t(std::max(length, 0));
        return text;
    };
    const QString suffix = nextPart(h.suffix);
    const QString firstName = nextPart(h.firstName);
    const QString partnerFirstName = nextPart(h.partnerFirstName);
    const QString partnerLastName = nextPart(h.partnerLastName);
    return adultEntryText(lastName(h.lastName), suffix, firstName, h.hasPartner, partnerFirstName, partnerLastName);
}

// Read row by row, without a Recordset: the list of every household is the screen's largest read.
AdultNameList ReadAdultNames(Connection &connection, const QString &category, bool isMyFamily)
{
    QVariantList params;
    PreparedStatement rows(connection, adultNameSql(category, isMyFamily, params));
    rows.start(params);
    AdultNameList households;
    bool more = rows.next();
    while (more) {
        const QByteArrayView lastName = rows.utf8(2);
        if (!lastName.data() && rows.isNull(2))
            throw DbError(DbError::Kind::General, QStringLiteral("Invalid use of Null (last name)"));
        households.addHousehold(rows.integer(0), lastName, rows.utf8(3), rows.utf8(4));
        more = rows.next();
        // The row after the head joins it when it is a significant other.
        if (more && rows.integer(1) == 1) {
            households.addPartner(rows.utf8(4), rows.utf8(2));
            more = rows.next();
        }
    }
    return households;
}

QList<AdultName> AdultNames(Connection &connection, const QString &category, bool isMyFamily)
{
    const AdultNameList list = ReadAdultNames(connection, category, isMyFamily);
    QList<AdultName> names;
    names.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i)
        names.append(AdultName{list.entry(i), list.at(i).groupId, list.lastName(list.at(i).lastName).trimmed()});
    return names;
}

QString GetInvitedGroupNames(qint32 partyGroupId, Connection &connection)
{
    using NameBuilder::trimBlanks;
    const Recordset rs = connection.query(QStringLiteral(
        "SELECT n.GTitle, n.GFName, n.GLName, n.Type "
        "FROM PartyDetails d JOIN GuestNames n ON n.GroupID = d.GroupID "
        "JOIN Invitees i ON i.PartyID = d.PartyID AND i.GuestID = n.GuestID "
        "WHERE trim(n.GFName) <> '' AND d.PartyGroupID = ? "
        "ORDER BY n.Type, n.GLName COLLATE USERLOCALE, n.GuestID"), {partyGroupId});

    QString first;
    QString last;
    QString partnerFirst;
    QString partnerLast;
    QString children;
    for (const QVariantList &row : rs.rows()) {
        const QString firstName = DbValue::toText(row.at(1));
        const QString lastName = DbValue::toText(row.at(2));
        switch (row.at(3).toInt()) {
        case 0:
            first = firstName;
            last = lastName;
            break;
        case 1:
            partnerFirst = trimBlanks(firstName);
            partnerLast = trimBlanks(lastName);
            break;
        default:
            children += trimBlanks(firstName) + QStringLiteral(", ");
            break;
        }
    }

    QString couple;
    if (!last.isEmpty() && !partnerLast.isEmpty() && last == partnerLast)
        couple = first + QStringLiteral(" and ") + partnerFirst + QLatin1Char(' ') + last;
    else if (!last.isEmpty() && !partnerLast.isEmpty())
        couple = first + QLatin1Char(' ') + last + QStringLiteral(" and ") + partnerFirst + QLatin1Char(' ') + partnerLast;
    else if (partnerLast.isEmpty())
        couple = first + QLatin1Char(' ') + last;
    else
        couple = partnerFirst + QLatin1Char(' ') + partnerLast;

    if (children.isEmpty())
        return couple;
    children.chop(2);
    if (trimBlanks(couple).isEmpty())
        return children;
    return couple + QStringLiteral(" and ") + children;
}

} // namespace Module1
