#include "names/czeffunctions.h"

#include "names/households.h"
#include "names/namebuilder.h"
#include "names/namescontext.h"
#include "platform/preparedstatement.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/insertbatch.h"
#include "platform/prompts.h"
#include "platform/transaction.h"
#include "schema/schema.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

using NameBuilder::Member;

namespace {

DbError missingValue(const QString &what)
{
    return DbError(DbError::Kind::General, QStringLiteral("Invalid use of Null (") + what + QLatin1Char(')'));
}

DbError noRow(const QString &what)
{
    return DbError(DbError::Kind::General, QStringLiteral("No current record (") + what + QLatin1Char(')'));
}

// The set-up tables of the envelope, label and stationery owners.
struct SetupTables
{
    QString setup; // EnvelopeSetup
    QString key;   // EnvelopeID
    QString text;  // EnvelopeText
};

std::optional<SetupTables> setupTables(NameOwner paperType)
{
    switch (paperType) {
    case NameOwner::Envelope:
        return SetupTables{QStringLiteral("EnvelopeSetup"), QStringLiteral("EnvelopeID"), QStringLiteral("EnvelopeText")};
    case NameOwner::Label:
        return SetupTables{QStringLiteral("LabelSetup"), QStringLiteral("LabelSetupID"), QStringLiteral("LabelText")};
    case NameOwner::Stationery:
        return SetupTables{QStringLiteral("StationerySetup"), QStringLiteral("StationeryID"), QStringLiteral("StationeryText")};
    case NameOwner::Party:
    case NameOwner::Database:
        break;
    }
    return std::nullopt;
}

// Lists of more households than this are read by scanning the tables and keeping the listed
// households; shorter ones through the indexes.
constexpr qsizetype scanFromHouseholds = 100;

// The people of a set of households, each household's members in the order every builder reads
// them: by type, the oldest child first. The stored Age is what the order is defined by; the
// birthday (oldest first) and the key settle the rows it leaves equal, which are all of them as long
// as nothing writes Age. One query reads them all.
struct People
{
    std::vector<Member> members; // by household, then in reading order
    std::vector<qint32> groups;  // the household of each
    QHash<qint32, int> index;    // GuestID -> position; made for the readers of invitations alone

    // `where` selects the households ("WHERE n.GroupID = ?"); empty reads everyone.
    People(Connection &c, const QString &where, const QVariantList &params)
        : People(c, QStringLiteral("SELECT ") + columns(QStringLiteral("n.GCName"), QStringLiteral("0"))
                        + QStringLiteral(" FROM GuestNames n ") + where,
                 params, true)
    {
    }

    // The members a merge row under the configuration names, of the households of the party: the
    // people it invites (events and the family-and-friends list), the primary invitee first, then
    // the others in the reading order; or every member of its households (card lists). The members
    // the configuration leaves out (children, "Guest Of" placeholders) are not read, nor the
    // casual names of formal names.
    static People forMergeRows(Connection &c, qint32 partyId, bool invitedOnly, const NameConfiguration &config)
    {
        const QString casual = config.has(NameOption::FormalFirstNames) ? QStringLiteral("NULL") : QStringLiteral("n.GCName");
        QString sql = invitedOnly
                          ? QStringLiteral("SELECT ") + columns(casual, QStringLiteral("CASE WHEN i.[Primary] <> 0 THEN 0 ELSE 1 END"))
                                + QStringLiteral(" FROM Invitees i JOIN GuestNames n ON n.GuestID = i.GuestID "
                                                 "WHERE i.PartyID = ? AND n.GroupID IS NOT NULL")
                          : QStringLiteral("SELECT ") + columns(casual, QStringLiteral("0"))
                                + QStringLiteral(" FROM GuestNames n "
                                                 "WHERE n.GroupID IN (SELECT GroupID FROM PartyDetails WHERE PartyID = ?)");
        if (!config.has(NameOption::IncludeChildren))
            sql += QStringLiteral(" AND n.Type IS NOT ") + QString::number(Households::Child);
        if (config.has(NameOption::ExcludeGuestOf))
            sql += QStringLiteral(" AND n.GuestOf = 0");
        return People(c, sql, {partyId}, false);
    }

private:
    // The columns every reader reads: GroupID, GuestID, Type, the five name texts (the casual name
    // as given), GuestOf, Age, Birthday and the rank given, which goes before the type.
    static QString columns(const QString &casualName, const QString &rank)
    {
        return QStringLiteral("n.GroupID, n.GuestID, n.Type, n.GTitle, n.GFName, ") + casualName
               + QStringLiteral(", n.GLName, n.GSuffix, n.GuestOf, n.Age, n.Birthday, ") + rank;
    }

    // sql reads the columns above.
    People(Connection &c, const QString &sql, const QVariantList &params, bool withIndex)
    {
        // The order's keys apart from the members, so that the sort moves small rows. A birthday is
        // a date and time text (the column's check), so its bytes sort as its characters.
        struct Key
        {
            qint32 group;
            int rank;
            int type;
            bool hasAge;
            qint32 age;
            qint32 birthdayAt; // in birthdays; -1 when there is none
            qint32 birthdaySize;
            qint32 guestId;
            qint32 row;
        };
        std::vector<Key> keys;
        std::vector<Member> read;
        std::string birthdays;
        keys.reserve(1024);
        read.reserve(1024);
        PreparedStatement rows(c, sql);
        rows.start(params);
        RepeatedTexts texts;
        while (rows.next()) {
            Key key{rows.integer(0), rows.integer(11), rows.integer(2), !rows.isNull(9), rows.integer(9), -1, 0,
                    rows.integer(1), qint32(read.size())};
            if (!rows.isNull(10)) {
                const QByteArrayView birthday = rows.utf8(10);
                key.birthdayAt = qint32(birthdays.size());
                key.birthdaySize = qint32(birthday.size());
                birthdays.append(birthday.data(), size_t(birthday.size()));
            }
            Member &m = read.emplace_back();
            m.guestId = key.guestId;
            m.type = key.type;
            m.title = texts.text(rows, 3);
            m.firstName = texts.text(rows, 4);
            m.casualName = texts.text(rows, 5);
            m.lastName = texts.text(rows, 6);
            m.suffix = texts.text(rows, 7);
            m.guestOf = rows.integer(8) != 0;
            keys.push_back(key);
        }
        const auto birthdayOf = [&birthdays](const Key &k) {
            return std::string_view(birthdays).substr(size_t(k.birthdayAt), size_t(k.birthdaySize));
        };
        // By household, rank, type, stored age (highest first, none last), birthday (none last), key.
        const auto readingOrder = [&birthdayOf](const Key &a, const Key &b) {
            if (a.group != b.group)
                return a.group < b.group;
            if (a.rank != b.rank)
                return a.rank < b.rank;
            if (a.type != b.type)
                return a.type < b.type;
            if (a.hasAge != b.hasAge)
                return a.hasAge;
            if (a.hasAge && a.age != b.age)
                return a.age > b.age;
            if ((a.birthdayAt < 0) != (b.birthdayAt < 0))
                return a.birthdayAt >= 0;
            if (a.birthdayAt >= 0) {
                const std::string_view x = birthdayOf(a), y = birthdayOf(b);
                if (x != y)
                    return x < y;
            }
            return a.guestId < b.guestId;
        };
        // People entered household by household mostly come in that order already: looking costs a
        // pass, sorting them again several.
        if (!std::is_sorted(keys.begin(), keys.end(), readingOrder))
            std::sort(keys.begin(), keys.end(), readingOrder);
        members.reserve(keys.size());
        groups.reserve(keys.size());
        if (withIndex)
            index.reserve(qsizetype(keys.size()));
        for (const Key &key : keys) {
            if (withIndex)
                index.insert(key.guestId, int(members.size()));
            groups.push_back(key.group);
            members.push_back(std::move(read[size_t(key.row)]));
        }
    }
};

// Invitations of people, ordered as the builders read a household's invited members: by household
// and party, the primary invitee first, then in the people's reading order.
struct Invitation
{
    qint32 group;
    qint32 party;
    int notPrimary;
    int person; // position in People
    bool operator<(const Invitation &o) const
    {
        return std::tie(group, party, notPrimary, person) < std::tie(o.group, o.party, o.notPrimary, o.person);
    }
};

// The invitations of the known people among the rows "PartyID, GuestID, Primary" of the query.
std::vector<Invitation> readInvitations(Connection &c, const QString &sql, const QVariantList &params, const People &people)
{
    std::vector<Invitation> invitations;
    PreparedStatement rows(c, sql);
    rows.start(params);
    while (rows.next()) {
        const auto it = people.index.constFind(rows.integer(1));
        if (it != people.index.cend())
            invitations.push_back({people.groups[size_t(*it)], rows.integer(0), rows.integer(2) != 0 ? 0 : 1, *it});
    }
    std::sort(invitations.begin(), invitations.end());
    return invitations;
}

// Address columns from `first` on: Address, City, State, PostalCode, Country. The columns after the
// street repeat from household to household: each distinct text is made once in texts.
NameBuilder::Address readAddress(const PreparedStatement &row, int first, RepeatedTexts &texts)
{
    NameBuilder::Address a;
    std::optional<QString> *columns[] = {&a.street, &a.city, &a.state, &a.postalCode, &a.country};
    for (int i = 0; i < 5; ++i)
        if (!row.isNull(first + i))
            *columns[i] = i == 0 ? row.text(first) : texts.text(row, first + i);
    return a;
}

// Households with their address, by GroupID.
struct HouseholdAddresses
{
    std::vector<std::pair<qint32, NameBuilder::Address>> rows;

    HouseholdAddresses(Connection &c, const QString &where, const QVariantList &params)
    {
        PreparedStatement read(c, QStringLiteral("SELECT GroupID, Address, City, State, PostalCode, Country FROM GroupIDs ") + where
                                      + QStringLiteral(" ORDER BY GroupID"));
        read.start(params);
        RepeatedTexts texts;
        while (read.next())
            rows.emplace_back(read.integer(0), readAddress(read, 1, texts));
    }
    const NameBuilder::Address *find(qint32 groupId) const
    {
        const auto it = std::lower_bound(rows.begin(), rows.end(), groupId,
                                         [](const auto &row, qint32 id) { return row.first < id; });
        return it != rows.end() && it->first == groupId ? &it->second : nullptr;
    }
};

// GroupIDs with the households' printed address lines as Lines (see NameBuilder::printedAddress).
QString mergeAddressLinesSql()
{
    return QStringLiteral(
        "(SELECT GroupID, Country, CASE WHEN Street IS NULL THEN CityLine WHEN CityLine = '' THEN Street "
        "ELSE Street || char(13, 10) || CityLine END AS Lines "
        "FROM (SELECT GroupID, Country, Street, coalesce(City, '') "
        "|| coalesce(CASE WHEN City IS NULL THEN State ELSE ',  ' || State END, '') "
        "|| coalesce(CASE WHEN City IS NULL AND State IS NULL THEN PostalCode ELSE '  ' || PostalCode END, '') AS CityLine "
        "FROM (SELECT GroupID, Country, "
        "CASE WHEN trim(Address) <> '' THEN Address END AS Street, CASE WHEN trim(City) <> '' THEN City END AS City, "
        "CASE WHEN trim(State) <> '' THEN State END AS State, "
        "CASE WHEN trim(PostalCode) <> '' THEN PostalCode END AS PostalCode FROM GroupIDs)))");
}

QString idListJson(const QList<qint32> &ids)
{
    QString json = QStringLiteral("[");
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (i > 0)
            json += QLatin1Char(',');
        json += QString::number(ids.at(i));
    }
    return json + QLatin1Char(']');
}

// Appends the name as a JSON string: quotes, backslashes and control characters escaped, the rest
// as it is (the statement reads the text as UTF-8 like any bound text). A name holding a NUL
// character, which a JSON string does not bring back whole, is not appended: false.
bool appendPartyNameJson(QString &json, const QString &name)
{
    const qsizetype start = json.size();
    json += QLatin1Char('"');
    for (const QChar ch : name) {
        if (ch == QLatin1Char('"') || ch == QLatin1Char('\\')) {
            json += QLatin1Char('\\');
            json += ch;
        } else if (ch.unicode() >= 0x20) {
            json += ch;
        } else if (ch.unicode() != 0) {
            json += QStringLiteral("\\u%1").arg(ch.unicode(), 4, 16, QLatin1Char('0'));
        } else {
            json.truncate(start);
            return false;
        }
    }
    json += QLatin1Char('"');
    return true;
}

// Writes PartyDetails.FormalLabel (formal) or CasualLabel for each (PartyGroupID, label), in one
// statement that reads the labels from a JSON object keyed by PartyGroupID: an UPDATE run once a row
// costs more than the row itself. The rows go in key order, so that the table is walked from one row
// to the next instead of being searched for each. A label the JSON text cannot hold is written by a
// statement of its own.
void writePartyNames(Connection &connection, bool formal, std::vector<std::pair<qint32, QString>> names)
{
    const QString column = formal ? QStringLiteral("FormalLabel") : QStringLiteral("CasualLabel");
    std::sort(names.begin(), names.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QString json;
    std::vector<std::pair<qint32, QString>> apart;
    for (const auto &[partyGroupId, label] : names) {
        const qsizetype start = json.size();
        json += json.isEmpty() ? QLatin1String("{\"") : QLatin1String(",\"");
        json += QString::number(partyGroupId);
        json += QLatin1String("\":");
        if (!appendPartyNameJson(json, label)) {
            json.truncate(start);
            apart.emplace_back(partyGroupId, label);
        }
    }
    if (!json.isEmpty())
        PreparedStatement(connection, QStringLiteral("UPDATE PartyDetails SET ") + column
                                          + QStringLiteral(" = j.value FROM json_each(?) j "
                                                           "WHERE PartyDetails.PartyGroupID = CAST(j.key AS INTEGER)"))
            .run({json + QLatin1Char('}')});
    if (apart.empty())
        return;
    PreparedStatement update(connection, QStringLiteral("UPDATE PartyDetails SET ") + column + QStringLiteral(" = ? WHERE PartyGroupID = ?"));
    for (const auto &[partyGroupId, label] : apart)
        update.run({label, partyGroupId});
}

// The invitations of the members of the households that households (a condition on GuestNames n)
// picks.
QString inviteMembersSql(const QString &households)
{
    return QStringLiteral("INSERT INTO Invitees (PartyID, GuestID, [Primary]) "
                          "SELECT ?, n.GuestID, CASE WHEN n.Type = 0 THEN -1 ELSE 0 END "
                          "FROM GuestNames n WHERE ")
           + households
           + QStringLiteral(" AND (n.Type = 0 OR n.GuestOf = 0) AND NOT EXISTS "
                            "(SELECT 1 FROM Invitees i WHERE i.PartyID = ? AND i.GuestID = n.GuestID)");
}

// Invites the members of the households (a JSON list of GroupIDs) to the party: every person who
// is nobody's guest, the primary person as the primary invitee; an invitation already there keeps
// its flag.
void inviteMembers(Connection &c, qint32 partyId, const QString &households)
{
    PreparedStatement(c, inviteMembersSql(QStringLiteral("n.GroupID IN (SELECT value FROM json_each(?))")))
        .run({partyId, households, partyId});
}

// The same for the households whose keys run from first to last, household after household as
// inviteMembers takes a list of them in that order: the range is read along the index instead of a
// look-up for each household.
void inviteMembersOfKeys(Connection &c, qint32 partyId, qint32 first, qint32 last)
{
    PreparedStatement(c, inviteMembersSql(QStringLiteral("n.GroupID BETWEEN ? AND ?"))
                             + QStringLiteral(" ORDER BY n.GroupID, n.Type, n.GuestID"))
        .run({partyId, first, last, partyId});
}

// Separator and children format of an owner's row; a missing value is an error.
NameConfiguration readSeparatorTexts(Connection &connection, const QString &sql, const QVariantList &params,
                                     const QString &owner)
{
    const Recordset rs = connection.query(sql, params);
    if (rs.isEmpty())
        throw noRow(owner);
    const QVariant sep = rs.at(0, QStringLiteral("Separator"));
    const QVariant kids = rs.at(0, QStringLiteral("ShowChildNamesAs"));
    if (sep.isNull())
        throw missingValue(QStringLiteral("Separator of ") + owner);
    if (kids.isNull())
        throw missingValue(QStringLiteral("ShowChildNamesAs of ") + owner);
    NameConfiguration config;
    config.separator = sep.toString();
    config.childrenFormat = kids.toString();
    return config;
}

// The households of a list with their addresses, and their people. A long list is read whole and
// filtered by its users; a short one through the indexes.
struct HouseholdReads
{
    bool scan;
    HouseholdAddresses households;
    People people;

    HouseholdReads(Connection &c, const QList<qint32> &ids)
        : scan(ids.size() > scanFromHouseholds),
          households(c, scan ? QString() : QStringLiteral("WHERE GroupID IN (SELECT value FROM json_each(?))"), params(ids)),
          people(c, scan ? QString() : QStringLiteral("WHERE n.GroupID IN (SELECT value FROM json_each(?))"), params(ids))
    {
    }
    QVariantList params(const QList<qint32> &ids) const { return scan ? QVariantList() : QVariantList{idListJson(ids)}; }
};

// Stores the Label and LookUp of each listed household with members, through one UPDATE prepared once.
void storeHouseholdLabels(const QList<qint32> &GroupIDs, const NameConfiguration &config, const HouseholdReads &reads,
                          Connection &c, const std::function<void(int)> &progress)
{
    // Each household's members: a run of people, who are read grouped by household.
    QHash<qint32, std::pair<size_t, size_t>> runs; // GroupID -> [first, end)
    const People &people = reads.people;
    for (size_t i = 0; i < people.groups.size(); ++i) {
        auto it = runs.find(people.groups[i]);
        if (it == runs.end())
            runs.insert(people.groups[i], {i, i + 1});
        else
            it->second = i + 1;
    }

    const NameBuilder::Builder builder(NameBuilder::Variant::HouseholdLabel, config);
    PreparedStatement update(c, QStringLiteral("UPDATE GroupIDs SET Label = ?, LookUp = ? WHERE GroupID = ?"));
    int done = 0;
    for (const qint32 id : GroupIDs) {
        const NameBuilder::Address *address = reads.households.find(id);
        const auto run = runs.constFind(id);
        if (address && run != runs.cend()) {
            const std::span<const Member> members(people.members.data() + run->first, run->second - run->first);
            if (const auto built = builder.build(members, *address))
                update.run({built->label, NameBuilder::lookUpForColumn(built->lookUp, QStringLiteral("GroupIDs")), id});
        }
        if (progress)
            progress(++done);
    }
}

// Rebuilds the formal or casual names (or both) of the households in every party they belong to.
void storePartyNames(const QList<qint32> &GroupIDs, bool formal, bool casual, const HouseholdReads &reads, Connection &c)
{
    const QString ids = idListJson(GroupIDs);
    const QString inList = QStringLiteral(" IN (SELECT value FROM json_each(?))");
    // By party, the builders of the formal and the casual names; none while a value is missing.
    struct PartyBuilders
    {
        std::optional<NameBuilder::Builder> formal, casual;
    };
    QHash<qint32, PartyBuilders> builders;
    PreparedStatement parties(c, QStringLiteral("SELECT PartyID, LabelConfiguration1, LabelConfiguration2, Separator, "
                                                "ShowChildNamesAs FROM Parties"));
    parties.start();
    while (parties.next()) {
        const auto builder = [&parties](int column) -> std::optional<NameBuilder::Builder> {
            if (parties.isNull(column) || parties.isNull(3) || parties.isNull(4))
                return std::nullopt;
            return NameBuilder::Builder(NameBuilder::Variant::PartyName,
                                        NameConfiguration{parties.integer(column), parties.text(3), parties.text(4)});
        };
        builders.insert(parties.integer(0), {builder(1), builder(2)});
    }
    const PartyBuilders noBuilders;

    const bool scan = reads.scan;
    const QSet<qint32> listed(GroupIDs.cbegin(), GroupIDs.cend());
    const QVariantList params = scan ? QVariantList() : QVariantList{ids};
    const HouseholdAddresses &households = reads.households;
    const People &people = reads.people;
    const std::vector<Invitation> invitations = readInvitations(
        c,
        scan ? QStringLiteral("SELECT PartyID, GuestID, [Primary] FROM Invitees")
             : QStringLiteral("SELECT i.PartyID, i.GuestID, i.[Primary] FROM Invitees i "
                              "JOIN GuestNames n ON n.GuestID = i.GuestID WHERE n.GroupID")
                 + inList,
        params, people);

    // PartyGroupID and name, formal and casual: a name not rebuilt stays as stored.
    std::vector<std::pair<qint32, QString>> formalNames, casualNames;
    std::vector<Member> members;
    size_t inv = 0;
    struct PartyRow
    {
        qint32 group;
        qint32 party;
        qint32 partyGroup;
        bool operator<(const PartyRow &o) const { return std::tie(group, party) < std::tie(o.group, o.party); }
    };
    std::vector<PartyRow> partyRows;
    PreparedStatement rows(c, QStringLiteral("SELECT PartyGroupID, GroupID, PartyID FROM PartyDetails ")
                                  + (scan ? QString() : QStringLiteral("WHERE GroupID") + inList));
    rows.start(params);
    while (rows.next())
        if (!scan || listed.contains(rows.integer(1)))
            partyRows.push_back({rows.integer(1), rows.integer(2), rows.integer(0)});
    std::sort(partyRows.begin(), partyRows.end());

    for (const PartyRow &row : partyRows) {
        const auto found = builders.constFind(row.party);
        const PartyBuilders &party = found != builders.cend() ? *found : noBuilders;
        if ((formal && !party.formal) || (casual && !party.casual))
            throw missingValue(QStringLiteral("name configuration of party %1").arg(row.party));
        members.clear();
        while (inv < invitations.size()
               && std::tie(invitations[inv].group, invitations[inv].party) < std::tie(row.group, row.party))
            ++inv;
        for (; inv < invitations.size() && invitations[inv].group == row.group && invitations[inv].party == row.party; ++inv)
            members.push_back(people.members[size_t(invitations[inv].person)]);
        const NameBuilder::Address *address = households.find(row.group);
        const auto rebuild = [&](const NameBuilder::Builder &builder, std::vector<std::pair<qint32, QString>> &into) {
            if (auto built = builder.build(members, address ? *address : NameBuilder::Address()))
                into.emplace_back(row.partyGroup, std::move(built->label));
        };
        if (formal)
            rebuild(*party.formal, formalNames);
        if (casual)
            rebuild(*party.casual, casualNames);
    }
    if (formal)
        writePartyNames(c, true, std::move(formalNames));
    if (casual)
        writePartyNames(c, false, std::move(casualNames));
}

} // namespace

CZefFunctions::CZefFunctions() : m_context(NamesContext::current())
{
}

CZefFunctions::CZefFunctions(NamesContext &context) : m_context(&context)
{
}

CZefFunctions::~CZefFunctions() = default;

void CZefFunctions::CreateLabelForGroup(qint32 GroupID, qint32 Options, const QString &Separator,
                                        const QString &ShowChildNamesAs, CDBConnection &cnnDB)
{
    CreateLabelsForGroups({GroupID}, NameConfiguration{Options, Separator, ShowChildNamesAs}, cnnDB.DBConnection());
}

void CZefFunctions::CreateLabelsForGroups(const QList<qint32> &GroupIDs, const NameConfiguration &config, Connection &c,
                                          const std::function<void(int)> &progress)
{
    if (GroupIDs.isEmpty())
        return;
    storeHouseholdLabels(GroupIDs, config, HouseholdReads(c, GroupIDs), c, progress);
}


void CZefFunctions::GetMergeNames(qint32 PartyID, qint32 PaperID, NameOwner PaperType, qint32 enmEventType)
{
    CDBConnection db;
    Connection &c = db.DBConnection();
    Recordset rs;
    QString owner;
    if (PaperType == NameOwner::Party) {
        const QString column = PaperID == PartyNameForm::Formal ? QStringLiteral("LabelConfiguration1") : QStringLiteral("LabelConfiguration2");
        rs = c.query(QStringLiteral("SELECT ") + column + QStringLiteral(" AS Configuration FROM Parties WHERE PartyID = ?"), {PartyID});
        owner = QStringLiteral("the party's ") + column;
    } else if (const auto tables = setupTables(PaperType)) {
        rs = c.query(QStringLiteral("SELECT LabelConfiguration AS Configuration FROM ") + tables->setup + QStringLiteral(" WHERE ")
                         + tables->key + QStringLiteral(" = ?"),
                     {PaperID});
        owner = tables->setup + QStringLiteral(".LabelConfiguration");
    } else {
        throw DbError(DbError::Kind::General, QStringLiteral("Unknown name owner code %1").arg(qint32(PaperType)));
    }
    if (rs.isEmpty())
        throw noRow(owner);
    const QVariant configuration = rs.at(0, QStringLiteral("Configuration"));
    if (configuration.isNull())
        throw missingValue(owner);
    const qint32 options = configuration.toInt();

    // A party's own names are always one per household, whatever else its configuration says: every
    // invited household has them from the moment it is invited.
    if (PaperType == NameOwner::Party || (options & qint32(NameOption::PerHousehold)))
        MergeGroupNames(c, PartyID, PaperID, options, PaperType, enmEventType);
    else if (options & qint32(NameOption::PerPerson))
        MergeGuestNames(c, PartyID, PaperID, options, PaperType);
}

void CZefFunctions::MergeGroupNames(Connection &c, qint32 PartyID, qint32 PaperID, qint32 Options, NameOwner PaperType,
                                    qint32 enmEventType)
{
    const bool partyNames = PaperType == NameOwner::Party;
    const auto tables = setupTables(PaperType);
    if (!partyNames && !tables)
        return;
    Transaction transaction(c);

    NameConfiguration config =
        partyNames ? readSeparatorTexts(c, QStringLiteral("SELECT Separator, ShowChildNamesAs FROM Parties WHERE PartyID = ?"),
                                        {PartyID}, QStringLiteral("the party"))
                   : readSeparatorTexts(c, QStringLiteral("SELECT Separator, ShowChildNamesAs FROM ") + tables->setup
                                               + QStringLiteral(" WHERE ") + tables->key + QStringLiteral(" = ?"),
                                        {PaperID}, tables->setup);
    config.options = Options;

    // Every unfrozen row is replaced: a household that still qualifies gets its row rewritten in
    // place (new texts, Print back to its column default), the others lose theirs, new ones get a
    // new row. A household that keeps a frozen row gets no second one.
    // The set-up's rows are read once, the frozen and the unfrozen ones.
    QHash<qint32, qint64> unfrozen; // PartyGroupID -> rowid
    std::vector<qint64> surplus;    // unfrozen rows beyond one per household
    QSet<qint32> frozen;            // PartyGroupIDs
    QVariant printDefault;
    if (!partyNames) {
        PreparedStatement existing(c, QStringLiteral("SELECT PartyGroupID, rowid, Freeze FROM ") + tables->text
                                          + QStringLiteral(" WHERE ") + tables->key + QStringLiteral(" = ?"));
        existing.start({PaperID});
        while (existing.next()) {
            const qint32 partyGroupId = existing.integer(0);
            const qint64 rowId = existing.integer64(1);
            if (existing.integer(2) != 0)
                frozen.insert(partyGroupId);
            else if (unfrozen.contains(partyGroupId))
                surplus.push_back(rowId);
            else
                unfrozen.insert(partyGroupId, rowId);
        }
        printDefault = c.scalar(QStringLiteral("SELECT CAST(dflt_value AS INTEGER) FROM pragma_table_info(?) WHERE name = 'Print'"),
                                {tables->text});
    }

    QString householdSql = QStringLiteral(
        "SELECT d.PartyGroupID, d.GroupID, g.Address, g.City, g.State, g.PostalCode, g.Country "
        "FROM PartyDetails d JOIN GroupIDs g ON g.GroupID = d.GroupID WHERE d.PartyID = ?");
    // On a holiday-card occasion envelopes and labels go to the households that get a card.
    if (!partyNames && enmEventType == ListKind::HolidayCards && PaperType != NameOwner::Stationery)
        householdSql += QStringLiteral(" AND d.SendCard = -1");
    householdSql += QStringLiteral(" ORDER BY d.GroupID");

    // Events and the family-and-friends list name the invited members, the primary invitee
    // first; card lists name every member of the household. Each household's members are a run of
    // the people read, who come grouped by household.
    const bool invitedOnly = enmEventType == ListKind::Events || enmEventType == ListKind::FamilyAndFriends;
    const People people = People::forMergeRows(c, PartyID, invitedOnly, config);
    struct Run
    {
        qint32 group;
        size_t first;
        size_t end;
    };
    std::vector<Run> runs; // by GroupID
    for (size_t i = 0; i < people.groups.size(); ++i) {
        if (runs.empty() || runs.back().group != people.groups[i])
            runs.push_back({people.groups[i], i, i});
        runs.back().end = i + 1;
    }

    std::vector<std::pair<qint32, QString>> names;          // owner 16: PartyGroupID, label
    std::vector<std::pair<qint32, NameBuilder::Result>> rows; // set-ups: PartyGroupID, texts
    if (partyNames)
        names.reserve(runs.size());
    else
        rows.reserve(runs.size());
    const NameBuilder::Builder builder(NameBuilder::Variant::MergeRow, config);
    PreparedStatement households(c, householdSql);
    households.start({PartyID});
    RepeatedTexts addressTexts;
    size_t r = 0;
    while (households.next()) {
        if (frozen.contains(households.integer(0)))
            continue;
        const qint32 groupId = households.integer(1);
        while (r < runs.size() && runs[r].group < groupId)
            ++r;
        if (r == runs.size() || runs[r].group != groupId)
            continue;
        const std::span<const Member> members(people.members.data() + runs[r].first, runs[r].end - runs[r].first);
        auto built = builder.build(members, readAddress(households, 2, addressTexts));
        if (!built)
            continue;
        if (partyNames)
            names.emplace_back(households.integer(0), std::move(built->label));
        else
            rows.emplace_back(households.integer(0), std::move(*built));
    }

    if (partyNames) {
        writePartyNames(c, PaperID == PartyNameForm::Formal, std::move(names));
    } else {
        PreparedStatement insert(c, QStringLiteral("INSERT INTO ") + tables->text + QStringLiteral(" (") + tables->key
                                        + QStringLiteral(", PartyGroupID, LookUp, Label, GuestID) VALUES (?, ?, ?, ?, ?)"));
        PreparedStatement rewrite(c, QStringLiteral("UPDATE ") + tables->text
                                         + QStringLiteral(" SET LookUp = ?, Label = ?, GuestID = ? WHERE rowid = ?"));
        // Each row's values are bound from one array rather than a list made for the row.
        std::array<QVariant, 5> values;
        for (auto &[partyGroupId, texts] : rows) {
            texts.lookUp = NameBuilder::lookUpForColumn(texts.lookUp, tables->text);
            const auto old = unfrozen.constFind(partyGroupId);
            if (old != unfrozen.cend()) {
                values = {std::move(texts.lookUp), std::move(texts.label), std::move(texts.guestIds), *old, QVariant()};
                rewrite.run(values.data(), 4);
                unfrozen.erase(old);
            } else {
                values = {PaperID, partyGroupId, std::move(texts.lookUp), std::move(texts.label), std::move(texts.guestIds)};
                insert.run(values.data(), 5);
            }
        }
        PreparedStatement remove(c, QStringLiteral("DELETE FROM ") + tables->text + QStringLiteral(" WHERE rowid = ?"));
        for (const qint64 rowId : std::as_const(unfrozen))
            remove.run({rowId});
        for (const qint64 rowId : surplus)
            remove.run({rowId});
        // The unfrozen rows left are the ones just written: each prints again. Written only where
        // it changed, in one statement, so the column's trigger runs for those rows alone.
        c.execute(QStringLiteral("UPDATE ") + tables->text + QStringLiteral(" SET [Print] = ? WHERE ") + tables->key
                      + QStringLiteral(" = ? AND Freeze = 0 AND [Print] IS NOT ?"),
                  {printDefault, PaperID, printDefault});
    }
    transaction.commit();
}

void CZefFunctions::MergeGuestNames(Connection &c, qint32 PartyID, qint32 PaperID, qint32 Options, NameOwner PaperType)
{
    const auto tables = setupTables(PaperType);
    if (!tables)
        return; // the party's own names have no per-person form
    const NameConfiguration config{Options, QString(), QString()};

    QStringList parts;
    if (config.has(NameOption::Titles))
        parts << QStringLiteral("n.GTitle");
    if (config.has(NameOption::FirstNames))
        parts << (config.has(NameOption::FormalFirstNames) ? QStringLiteral("n.GFName") : QStringLiteral("n.GCName"));
    if (config.has(NameOption::LastNames))
        parts << QStringLiteral("n.GLName");
    if (config.has(NameOption::Suffixes))
        parts << QStringLiteral("n.GSuffix");
    if (parts.isEmpty())
        parts << QStringLiteral("n.GLName");
    const QString name = QStringLiteral("trim(") + parts.join(QStringLiteral(" || ' ' || ")) + QLatin1Char(')');
    QString label = name;
    if (config.has(NameOption::Address)) {
        label += QStringLiteral(" || CASE WHEN g.Lines = '' THEN '' ELSE char(13, 10) || g.Lines END");
        if (config.has(NameOption::Country))
            label += QStringLiteral(" || CASE WHEN coalesce(g.Country, '') = '' THEN '' ELSE char(13, 10) || g.Country END");
    }

    // A person who gives no name gets no row.
    QString selection = QStringLiteral(" WHERE d.PartyID = ? AND ") + name + QStringLiteral(" <> ''");
    if (!config.has(NameOption::IncludeChildren))
        selection += QStringLiteral(" AND coalesce(n.Type, 0) <> 2");
    if (config.has(NameOption::ExcludeGuestOf))
        selection += QStringLiteral(" AND n.GuestOf = 0");
    // A person named by a frozen row of the set-up gets no second row.
    selection += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM ") + tables->text + QStringLiteral(" t WHERE t.") + tables->key
        + QStringLiteral(" = ? AND ';' || t.GuestID || ';' LIKE '%;' || n.GuestID || ';%')");

    const QString insert = QStringLiteral("INSERT INTO ") + tables->text + QStringLiteral(" (") + tables->key
        + QStringLiteral(", PartyGroupID, GuestID, LookUp, Label) SELECT ?, d.PartyGroupID, CAST(n.GuestID AS TEXT), "
                         "substr(trim(n.GLName || ' ' || n.GSuffix || ', ' || n.GFName), 1, ?), ")
        + label
        + QStringLiteral(" FROM PartyDetails d JOIN ") + mergeAddressLinesSql() + QStringLiteral(" g ON g.GroupID = d.GroupID "
                         "JOIN GuestNames n ON n.GroupID = d.GroupID "
                         "JOIN Invitees i ON i.PartyID = d.PartyID AND i.GuestID = n.GuestID")
        + selection + QStringLiteral(" ORDER BY n.GLName COLLATE USERLOCALE, n.GSuffix COLLATE USERLOCALE, n.GFName COLLATE USERLOCALE");

    Transaction transaction(c);
    c.execute(QStringLiteral("DELETE FROM ") + tables->text + QStringLiteral(" WHERE ") + tables->key
                  + QStringLiteral(" = ? AND Freeze = 0"),
              {PaperID});
    // The look-up name, a sort key, as its column holds it: the names stay whole in the label.
    const int lookUpLength = Schema::columnLength(tables->text, QStringLiteral("LookUp"));
    c.execute(insert, {PaperID, lookUpLength > 0 ? lookUpLength : std::numeric_limits<int>::max(), PartyID, PaperID});
    transaction.commit();
}

CZefFunctions::FailedParts CZefFunctions::UpdateFamilyNames(qint32 GroupID, PartyNameForm form)
{
    return UpdateFamilyNames(QList<qint32>{GroupID}, form);
}

CZefFunctions::FailedParts CZefFunctions::UpdateFamilyNames(const QList<qint32> &GroupIDs, PartyNameForm form)
{
    if (GroupIDs.isEmpty())
        return {};
    CDBConnection db;
    Connection &c = db.DBConnection();
    Transaction transaction(c);
    listOnFamilyAndFriends(GroupIDs, c);
    // The list stays when the names fail; the names are written all or none.
    FailedParts failed;
    try {
        Transaction namesTransaction(c);
        const bool formal = form == PartyNameForm::Formal;
        storePartyNames(GroupIDs, formal, !formal, HouseholdReads(c, GroupIDs), c);
        namesTransaction.commit();
    } catch (const DbError &error) {
        // A failure that ended the whole transaction took the listing with it.
        if (error.endedTransaction())
            throw;
        failed << error;
    }
    transaction.commit();
    return failed;
}

CZefFunctions::FailedParts CZefFunctions::UpdateHouseholdTexts(qint32 GroupID, const NameConfiguration &labels, bool formal,
                                                               bool casual, Connection &c)
{
    const QList<qint32> ids{GroupID};
    FailedParts failed;
    const auto ownPart = [&](const std::function<void()> &work) {
        try {
            Transaction part(c);
            work();
            part.commit();
        } catch (const DbError &error) {
            // The parts are independent, but after a failure that ended the whole transaction the
            // parts left would be stored without the ones before: the whole call stops.
            if (error.endedTransaction())
                throw;
            failed << error;
        }
    };
    Transaction transaction(c);
    const HouseholdReads reads(c, ids);
    ownPart([&] { storeHouseholdLabels(ids, labels, reads, c, {}); });
    if (formal || casual) {
        // As UpdateFamilyNames: the listing stays when a name fails.
        ownPart([&] {
            listOnFamilyAndFriends(ids, c);
            if (formal)
                ownPart([&] { storePartyNames(ids, true, false, reads, c); });
            if (casual)
                ownPart([&] { storePartyNames(ids, false, true, reads, c); });
        });
    }
    transaction.commit();
    return failed;
}

void CZefFunctions::UpdateFamilyNamesAndLabels(const QList<qint32> &GroupIDs, const NameConfiguration &labels, Connection &c,
                                               const std::function<void(int)> &progress)
{
    if (GroupIDs.isEmpty())
        return;
    listOnFamilyAndFriends(GroupIDs, c);
    const HouseholdReads reads(c, GroupIDs);
    storePartyNames(GroupIDs, true, true, reads, c);
    storeHouseholdLabels(GroupIDs, labels, reads, c, progress);
}

void CZefFunctions::listOnFamilyAndFriends(const QList<qint32> &GroupIDs, Connection &c)
{
    const QString ids = idListJson(GroupIDs);
    const QString inList = QStringLiteral(" IN (SELECT value FROM json_each(?))");
    const qint32 list = m_context ? m_context->FamilyAndFriendsPartyID() : 0;
    c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID) SELECT ?, g.GroupID FROM GroupIDs g "
                             "WHERE g.GroupID")
                  + inList
                  + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM PartyDetails d WHERE d.PartyID = ? AND d.GroupID = g.GroupID)"),
              {list, ids, list});
    inviteMembers(c, list, ids);
}

qint32 CZefFunctions::familyListId() const
{
    return m_context ? m_context->FamilyAndFriendsPartyID() : 0;
}

namespace {

// The list rows of new households go in this many to a statement.
constexpr int newHouseholdRowsPerStatement = 64;

} // namespace

struct NewHouseholdNames::Pending
{
    explicit Pending(Connection &c)
        : rows(c, QStringLiteral("PartyDetails"),
               {QStringLiteral("PartyID"), QStringLiteral("GroupID"), QStringLiteral("FormalLabel"), QStringLiteral("CasualLabel")},
               newHouseholdRowsPerStatement)
    {
    }
    // The builders of the households' labels and of the list's formal and casual names; none of the
    // names while a value of their configuration is missing.
    std::optional<NameBuilder::Builder> labels, formal, casual;
    InsertBatch rows; // each household's row on the list with both names
    // The households listed, as runs of keys in a row (an import's are one run, whatever its size).
    std::vector<std::pair<qint32, qint32>> households;
};

NewHouseholdNames::NewHouseholdNames(Connection &c, const NameConfiguration &labels, qint32 familyListId)
    : m_connection(c), m_list(familyListId), m_pending(std::make_unique<Pending>(c))
{
    m_pending->labels.emplace(NameBuilder::Variant::HouseholdLabel, labels);
    PreparedStatement party(c, QStringLiteral("SELECT LabelConfiguration1, LabelConfiguration2, Separator, ShowChildNamesAs "
                                              "FROM Parties WHERE PartyID = ?"));
    party.start({familyListId});
    if (party.next()) {
        const auto config = [&party](int column) -> std::optional<NameBuilder::Builder> {
            if (party.isNull(column) || party.isNull(2) || party.isNull(3))
                return std::nullopt;
            return NameBuilder::Builder(NameBuilder::Variant::PartyName,
                                        NameConfiguration{party.integer(column), party.text(2), party.text(3)});
        };
        m_pending->formal = config(0);
        m_pending->casual = config(1);
    }
    party.reset();
}

NewHouseholdNames::~NewHouseholdNames() = default;

std::optional<NameBuilder::Result> NewHouseholdNames::label(std::span<const Member> members, const NameBuilder::Address &address) const
{
    if (members.empty())
        return std::nullopt;
    return m_pending->labels->build(members, address);
}

void NewHouseholdNames::list(qint32 groupId, std::span<const Member> members, const NameBuilder::Address &address)
{
    Pending &p = *m_pending;
    if (!p.formal || !p.casual)
        throw missingValue(QStringLiteral("name configuration of party %1").arg(m_list));
    // Members who are somebody's guest are not invited, so they give no party name either.
    const auto isInvited = [](const Member &m) { return m.type == 0 || !m.guestOf; };
    const bool everyoneInvited = std::all_of(members.begin(), members.end(), isInvited);
    std::vector<Member> invitedOnly;
    if (!everyoneInvited)
        std::copy_if(members.begin(), members.end(), std::back_inserter(invitedOnly), isInvited);
    const std::span<const Member> invited = everyoneInvited ? members : std::span<const Member>(invitedOnly);
    const auto name = [&](const NameBuilder::Builder &builder) {
        const auto built = builder.build(invited, address);
        return built ? QVariant(built->label) : QVariant();
    };
    QVariantList row;
    row.reserve(4);
    row << m_list << groupId << name(*p.formal) << name(*p.casual);
    p.rows.add(std::move(row));
    if (!p.households.empty() && p.households.back().second != std::numeric_limits<qint32>::max()
        && groupId == p.households.back().second + 1)
        p.households.back().second = groupId;
    else
        p.households.emplace_back(groupId, groupId);
}

void NewHouseholdNames::writeFullStatements()
{
    m_pending->rows.writeFullStatements();
}

void NewHouseholdNames::write()
{
    Pending &p = *m_pending;
    if (p.households.empty())
        return;
    const std::vector<std::pair<qint32, qint32>> runs = std::exchange(p.households, {});
    p.rows.writeAll();
    if (runs.size() == 1) {
        inviteMembersOfKeys(m_connection, m_list, runs.front().first, runs.front().second);
        return;
    }
    QList<qint32> households;
    for (const auto &[first, last] : runs) {
        for (qint64 key = first; key <= last; ++key)
            households << qint32(key);
    }
    inviteMembers(m_connection, m_list, idListJson(households));
}
