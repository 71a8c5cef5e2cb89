// bench_names [--scale N] [benchmark database]: rebuilds the formal and casual party names of every
// household and the merge rows of one envelope set-up holding all of them (the family-and-friends
// list), and compares the time with bulk SQL UPDATEs of the same rows, the two sides in turn round
// after round. Without a database one is made with make_bench_db (beside this program) at the scale
// in a temporary folder. The database given is not changed: the benchmark works on a copy.
#include "benchdata.h"
#include "benchsupport.h"
#include "contacts/model/guestsstore.h"
#include "names/czeffunctions.h"
#include "names/namescontext.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/preparedstatement.h"
#include "platform/prompts.h"
#include "platform/transaction.h"
#include "widgets/toldonce.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <vector>

namespace {

QTextStream out(stdout);
QTextStream err(stderr);

// The builders' name forms written out in SQL. A name part is a trimmed column of the household's
// row (pt, pf, pl, ps the primary person's title, first, last name and suffix, qt ... the
// partner's); the texts are those of the builders for every option but the children's forms, which
// the benchmark database's configurations leave out (a run compares every row with the builders').

QString optionSet(int option)
{
    return QStringLiteral("(cfg & %1) <> 0").arg(option);
}

// The text built so far, trimmed, then a blank and the part; an empty part adds nothing.
QString addPart(const QString &text, const QString &part)
{
    return QStringLiteral("(CASE WHEN %2 = '' THEN trim(%1) ELSE trim(%1) || ' ' || %2 END)").arg(text, part);
}

// Two parts joined by the separator; an empty side leaves the separator out.
QString joinParts(const QString &left, const QString &right)
{
    return QStringLiteral("(CASE WHEN trim(%2) = '' THEN trim(%1) WHEN trim(%1) = '' THEN trim(%2) "
                          "ELSE trim(%1) || ' ' || sep || ' ' || trim(%2) END)")
        .arg(left, right);
}

// Title, first name, last name and suffix of one person, as the configuration asks.
QString personPart(const QString &who)
{
    const QString t = who + QLatin1Char('t'), f = who + QLatin1Char('f'), l = who + QLatin1Char('l'), s = who + QLatin1Char('s');
    const QString names = QStringLiteral("(CASE WHEN %1 THEN (CASE WHEN %2 THEN %3 ELSE %4 END) ELSE %5 END)")
                              .arg(optionSet(16), optionSet(32), addPart(t, f), t, f);
    const QString withLast = QStringLiteral("(CASE WHEN %1 THEN %2 ELSE %3 END)").arg(optionSet(128), addPart(names, l), names);
    return QStringLiteral("(CASE WHEN %1 THEN %2 ELSE %3 END)").arg(optionSet(256), addPart(withLast, s), withLast);
}

QString lastAndSuffix(const QString &line)
{
    const QString withLast = QStringLiteral("(CASE WHEN %1 THEN %2 ELSE %3 END)").arg(optionSet(128), addPart(line, QStringLiteral("pl")), line);
    return QStringLiteral("(CASE WHEN %1 THEN %2 ELSE %3 END)").arg(optionSet(256), addPart(withLast, QStringLiteral("ps")), withLast);
}

// The name line of a household row of "parts" (head and partner being the two person parts).
QString nameLine()
{
    const QString titled = QStringLiteral("(CASE WHEN %1 THEN %2 ELSE %3 END)");
    const QString bothTitles = QStringLiteral("pt || ' ' || sep || ' ' || qt");
    const QString shortForm = QStringLiteral("(CASE WHEN pt <> '' AND qt <> '' THEN (CASE WHEN %1 THEN %2 ELSE %3 END) ELSE %4 END)")
                                  .arg(optionSet(32), addPart(bothTitles, QStringLiteral("pf")), bothTitles,
                                       joinParts(titled.arg(optionSet(32), addPart(QStringLiteral("pt"), QStringLiteral("pf")), QStringLiteral("pt")),
                                                 titled.arg(optionSet(32), addPart(QStringLiteral("qt"), QStringLiteral("qf")), QStringLiteral("qt"))));
    return QStringLiteral("CASE WHEN NOT %1 AND NOT %2 THEN '' "
                          "WHEN %1 AND %3 AND couple AND NOT withGuest AND pl = ql THEN %4 "
                          "WHEN NOT %1 AND %2 AND pl = ql THEN %5 "
                          "WHEN NOT couple THEN trim(head) "
                          "WHEN withGuest THEN trim(head) || ' ' || sep || ' Guest' "
                          "WHEN %6 AND pl <> ql THEN trim(head) || char(13, 10) || partner "
                          "ELSE %7 END")
        .arg(optionSet(16), optionSet(32), optionSet(64), lastAndSuffix(shortForm),
             lastAndSuffix(joinParts(QStringLiteral("pf"), QStringLiteral("qf"))), optionSet(512),
             joinParts(QStringLiteral("head"), QStringLiteral("partner")));
}

// The households' rows with their name lines, from the members' rows `members` gives (pg, cfg, sep,
// the member's key, type, guest flag and Primary, age, birthday, the names, the household's address
// columns). The members in the builders' order (the primary invitee first, then by type, the
// oldest first, the key) are one integer per member, so that a household's first member is its
// least and its last partner the greatest of its partners: the primary person is the first, the
// partner the last partner after it ("and Guest" for a "Guest Of" row); children and "Guest Of"
// rows are left out where the configuration does. With `withKeys` the members' keys in that order.
QString householdLinesSql(const QString &members, bool withKeys)
{
    const QString order = QStringLiteral(
        "((coalesce(isPrimary, 0) = 0) << 60) | (type << 58) | ((age IS NULL) << 57) "
        "| ((255 - min(max(coalesce(age, 255), 0), 255)) << 49) | ((birthday IS NULL) << 48) "
        "| (coalesce(CAST(julianday(birthday) - 2415020.5 AS INTEGER), 0) << 31) | id");
    return QStringLiteral(
               "WITH mk AS MATERIALIZED (SELECT *, %1 AS k FROM (%2) WHERE (type <> 2 OR %3) AND (NOT guest OR NOT %4)), "
               "first AS (SELECT pg, min(k) AS pk, cfg, sep, street, city, state, postal, country, t AS pt, f AS pf, l AS pl, "
               "s AS ps, type = 1 AS pPartner, type = 1 AND guest AS pGuest, sum(type = 1) AS partners, "
               "sum(type = 1 AND guest) AS guests FROM mk GROUP BY pg), "
               "last AS (SELECT pg, max(k) AS qk, guest AS qGuest, t AS qt0, f AS qf0, l AS ql0, s AS qs0 FROM mk WHERE type = 1 GROUP BY pg), "
               "h AS (SELECT first.*, partners - pPartner > 0 AS couple, guests - pGuest > 0 AS withGuest, "
               "CASE WHEN qk > pk AND NOT qGuest THEN qt0 ELSE '' END AS qt, CASE WHEN qk > pk AND NOT qGuest THEN qf0 ELSE '' END AS qf, "
               "CASE WHEN qk > pk THEN CASE WHEN qGuest THEN sep || ' Guest' ELSE ql0 END ELSE '' END AS ql, "
               "CASE WHEN qk > pk AND NOT qGuest THEN qs0 ELSE '' END AS qs, %5 AS ids "
               "FROM first LEFT JOIN last ON last.pg = first.pg), "
               "parts AS MATERIALIZED (SELECT *, %6 AS head, trim(%7) AS partner FROM h), "
               "lines AS MATERIALIZED (SELECT *, %8 AS line FROM parts) ")
        .arg(order, members, optionSet(2048), optionSet(1024),
             withKeys ? QStringLiteral("(SELECT group_concat(id, ';') FROM (SELECT id FROM mk WHERE mk.pg = first.pg ORDER BY k))")
                      : QStringLiteral("NULL"),
             personPart(QStringLiteral("p")), personPart(QStringLiteral("q")), nameLine());
}

// One member row: the names trimmed, the first name formal or casual (a member without a casual
// name goes by the first name).
QString memberColumns(const QString &configuration)
{
    return QStringLiteral("d.PartyGroupID AS pg, %1 AS cfg, n.GuestID AS id, coalesce(n.Type, 0) AS type, n.GuestOf <> 0 AS guest, "
                          "i.[Primary] AS isPrimary, n.Age AS age, n.Birthday AS birthday, trim(n.GTitle) AS t, "
                          "CASE WHEN (%1 & 4) <> 0 OR trim(n.GCName) = '' THEN trim(n.GFName) ELSE trim(n.GCName) END AS f, "
                          "trim(n.GLName) AS l, trim(n.GSuffix) AS s")
        .arg(configuration);
}

// Every party row's name of the parties' own configuration (LabelConfiguration1 or 2): pg, label.
QString partyNamesSql(const QString &configuration)
{
    return householdLinesSql(QStringLiteral("SELECT %1, p.Separator AS sep, NULL AS street, NULL AS city, NULL AS state, "
                                            "NULL AS postal, NULL AS country FROM PartyDetails d JOIN Parties p ON p.PartyID = d.PartyID "
                                            "CROSS JOIN GuestNames n ON n.GroupID = d.GroupID "
                                            "CROSS JOIN Invitees i ON i.PartyID = d.PartyID AND i.GuestID = n.GuestID")
                                 .arg(memberColumns(QStringLiteral("p.") + configuration)),
                             false)
        + QStringLiteral("SELECT pg, line AS label FROM lines WHERE trim(line) <> '' AND trim(line) <> trim(sep)");
}

// The merge rows of an envelope set-up (bound: the set-up, the party): pg, label with the printed
// address and the country, look-up name, the members' keys; all trimmed.
QString mergeRowsSql()
{
    const QString present = QStringLiteral("CASE WHEN trim(g.%1) <> '' THEN g.%1 ELSE '' END AS %2");
    const QString members =
        QStringLiteral("SELECT %1, e.Separator AS sep, %2, %3, %4, %5, g.Country AS country FROM PartyDetails d "
                       "JOIN EnvelopeSetup e ON e.EnvelopeID = ? JOIN GroupIDs g ON g.GroupID = d.GroupID "
                       "JOIN Invitees i ON i.PartyID = d.PartyID "
                       "JOIN GuestNames n ON n.GuestID = i.GuestID AND n.GroupID = d.GroupID WHERE d.PartyID = ?")
            .arg(memberColumns(QStringLiteral("e.LabelConfiguration")), present.arg(QStringLiteral("Address"), QStringLiteral("street")),
                 present.arg(QStringLiteral("City"), QStringLiteral("city")), present.arg(QStringLiteral("State"), QStringLiteral("state")),
                 present.arg(QStringLiteral("PostalCode"), QStringLiteral("postal")));
    const QString cityLine = QStringLiteral(
        "city || CASE WHEN state = '' THEN '' WHEN city = '' THEN state ELSE ',  ' || state END "
        "|| CASE WHEN postal = '' THEN '' WHEN city = '' AND state = '' THEN postal ELSE '  ' || postal END");
    const QString address = QStringLiteral("CASE WHEN street = '' THEN %1 WHEN (%1) = '' THEN street ELSE street || char(13, 10) || %1 END")
                                .arg(cityLine);
    return householdLinesSql(members, true)
        + QStringLiteral("SELECT pg, trim(line || CASE WHEN NOT %1 OR (%2) = '' THEN '' ELSE char(13, 10) || (%2) END "
                         "|| CASE WHEN NOT %1 OR NOT %3 OR trim(coalesce(country, '')) = '' THEN '' ELSE char(13, 10) || trim(country) END) AS label, "
                         "trim(trim(pl || ' ' || ps) || ', ' || pf) AS lookUp, ids AS guestIds "
                         "FROM lines WHERE trim(line) <> '' AND trim(line) <> trim(sep)")
              .arg(optionSet(32768), address, optionSet(65536));
}

} // namespace

constexpr double householdWriteGoal = 3.0;
// Each part of the rebuild against writing its texts precomputed: what the builders add is the
// reading of the people and the making of the texts.
constexpr double namesGoal = 3.0;
constexpr double mergeGoal = 3.0;
constexpr int householdWrites = 30;

struct HouseholdWrite
{
    double productMs = 0; // per household
    double baselineMs = 0;
    double ratio = 0;
};

// A household whose last name the family screen changes: its head, its partner of the same last
// name (0 when none).
struct RenamedHousehold
{
    qint32 group = 0;
    qint32 head = 0;
    qint32 partner = 0;
    QString base;
};

// One household after another, as the family screen writes a changed last name: the head's, the
// partner's of the same name and the children's in one transaction, then, on leaving the household,
// its label and its formal and casual names rebuilt in one more. The floor: the same rows written by
// statements prepared once, with the texts the screen writes, in the same two transactions: a
// durable commit costs more than all the statements of a household.
HouseholdWrite measureHouseholdWrites(Connection &c, NamesContext &context, CZefFunctions &zef)
{
    std::vector<RenamedHousehold> renamed;
    const Recordset rows = c.query(
        QStringLiteral("SELECT h.GroupID, h.GuestID, coalesce((SELECT p.GuestID FROM GuestNames p WHERE p.GroupID = h.GroupID AND p.Type = 1 "
                       "AND p.GuestOf = 0 AND p.GLName = h.GLName COLLATE BINARY), 0), h.GLName FROM GuestNames h WHERE h.Type = 0 "
                       "ORDER BY h.GroupID LIMIT ?"),
        {householdWrites});
    for (const QVariantList &row : rows.rows())
        renamed.push_back({row.at(0).toInt(), row.at(1).toInt(), row.at(2).toInt(), row.at(3).toString()});
    const NameConfiguration labels{context.GroupLabelConfig(), context.GroupSeparator(), context.GroupShowChildNameAs()};
    CDBConnection screenConnection;

    // Each side changes what the other wrote: the screen gives every head "<name>-Cohen", the floor
    // gives back the names and texts the households had (SQLite leaves a row written with the
    // values it holds untouched, with no page to write).
    const auto rebuild = [&](const RenamedHousehold &h) {
        zef.UpdateHouseholdTexts(h.group, labels, true, true, screenConnection.DBConnection());
    };
    struct Texts
    {
        QVariant label, lookUp;
        std::vector<std::array<QVariant, 3>> partyRows; // PartyGroupID, formal, casual
    };
    std::vector<Texts> texts;
    for (const RenamedHousehold &h : renamed) {
        rebuild(h);
        const Recordset household = c.query(QStringLiteral("SELECT Label, LookUp FROM GroupIDs WHERE GroupID = ?"), {h.group});
        Texts t{household.at(0, 0), household.at(0, 1), {}};
        for (const QVariantList &row :
             c.query(QStringLiteral("SELECT PartyGroupID, FormalLabel, CasualLabel FROM PartyDetails WHERE GroupID = ?"), {h.group}).rows())
            t.partyRows.push_back({row.at(0), row.at(1), row.at(2)});
        texts.push_back(std::move(t));
    }
    const auto product = [&] {
        return Bench::elapsedMs([&] {
                   for (const RenamedHousehold &h : renamed) {
                       const QString name = h.base + QStringLiteral("-Cohen");
                       {
                           Transaction transaction(c);
                           GuestsStore::setPersonColumn(c, h.head, GuestsStore::PersonColumn::GLName, name);
                           if (h.partner)
                               GuestsStore::setPersonColumn(c, h.partner, GuestsStore::PersonColumn::GLName, name);
                           GuestsStore::renameChildren(c, h.group, h.base, name);
                           transaction.commit();
                       }
                       rebuild(h);
                   }
               })
            / double(renamed.size());
    };
    const qint32 list = context.FamilyAndFriendsPartyID();
    const auto baseline = [&] {
        return Bench::elapsedMs([&] {
                   PreparedStatement name(c, QStringLiteral("UPDATE GuestNames SET GLName = ? WHERE GuestID = ?"));
                   PreparedStatement childNames(c, QStringLiteral("UPDATE GuestNames SET GLName = ? WHERE GroupID = ? AND Type = 2 "
                                                                  "AND GLName = ? COLLATE BINARY"));
                   PreparedStatement label(c, QStringLiteral("UPDATE GroupIDs SET Label = ?, LookUp = ? WHERE GroupID = ?"));
                   PreparedStatement listed(c, QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID) SELECT ?, ? WHERE NOT EXISTS "
                                                              "(SELECT 1 FROM PartyDetails WHERE PartyID = ? AND GroupID = ?)"));
                   PreparedStatement invited(c, QStringLiteral("INSERT INTO Invitees (PartyID, GuestID, [Primary]) SELECT ?, n.GuestID, "
                                                               "CASE WHEN n.Type = 0 THEN -1 ELSE 0 END FROM GuestNames n WHERE n.GroupID = ? "
                                                               "AND (n.Type = 0 OR n.GuestOf = 0) AND NOT EXISTS "
                                                               "(SELECT 1 FROM Invitees i WHERE i.PartyID = ? AND i.GuestID = n.GuestID)"));
                   PreparedStatement formal(c, QStringLiteral("UPDATE PartyDetails SET FormalLabel = ? WHERE PartyGroupID = ?"));
                   PreparedStatement casual(c, QStringLiteral("UPDATE PartyDetails SET CasualLabel = ? WHERE PartyGroupID = ?"));
                   for (size_t i = 0; i < renamed.size(); ++i) {
                       const RenamedHousehold &h = renamed[i];
                       const Texts &t = texts[i];
                       {
                           Transaction transaction(c);
                           name.run({h.base, h.head});
                           if (h.partner)
                               name.run({h.base, h.partner});
                           childNames.run({h.base, h.group, h.base + QStringLiteral("-Cohen")});
                           transaction.commit();
                       }
                       // Leaving the household: its label and names in one transaction.
                       Transaction transaction(c);
                       label.run({t.label, t.lookUp, h.group});
                       for (int column = 1; column <= 2; ++column) {
                           listed.run({list, h.group, list, h.group});
                           invited.run({list, h.group, list});
                           for (const auto &row : t.partyRows)
                               (column == 1 ? formal : casual).run({row[column], row[0]});
                       }
                       transaction.commit();
                   }
               })
            / double(renamed.size());
    };
    const Bench::Paired paired = Bench::alternate(7, product, baseline);
    return {paired.productMs, paired.baselineMs, paired.ratio};
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const Bench::Arguments args = Bench::arguments(QCoreApplication::arguments());
    if (!args.valid)
        return Bench::usage(QStringLiteral("bench_names"));
    QTemporaryDir work;
    if (!work.isValid()) {
        err << "bench_names: no temporary folder\n";
        return 1;
    }
    const QString database = work.filePath(QString::fromLatin1(CDBConnection::databaseFileName));
    if (!Bench::prepareDatabase(args.database, database, QStringLiteral("bench_names"), args.scale))
        return 1;
    CDBConnection::setDataFolderProvider([path = work.path()] { return path; });
    Bench::QuietPrompts prompts;
    Prompts::install(&prompts);

    try {
        CDBConnection db;
        Connection &c = db.DBConnection();
        Bench::DatabaseContext context(c);
        const qint32 list = context.FamilyAndFriendsPartyID();
        QList<qint32> households;
        const Recordset groups = c.query(QStringLiteral("SELECT GroupID FROM GroupIDs ORDER BY GroupID"));
        for (const QVariantList &row : groups.rows())
            households << row.at(0).toInt();

        // An envelope set-up of the family-and-friends list, with the shipped default configuration.
        QVariant envelope = c.scalar(QStringLiteral("SELECT EnvelopeID FROM EnvelopeSetup WHERE PartyID = ? ORDER BY EnvelopeID"), {list});
        if (!envelope.isValid()) {
            c.execute(QStringLiteral("INSERT INTO EnvelopeSetup (PartyID, EnvelopeTypeID) "
                                     "SELECT ?, min(EnvelopeTypeID) FROM EnvelopeTypes"),
                      {list});
            envelope = c.lastInsertId();
        }
        const qint32 envelopeId = envelope.toInt();
        const qint32 options = c.scalar(QStringLiteral("SELECT LabelConfiguration FROM EnvelopeSetup WHERE EnvelopeID = ?"), {envelopeId}).toInt();

        // The database invites no "Guest Of" person: on this copy each is invited to the events of
        // its household, so that the names of the form "... and Guest" are written too.
        const int guestInvitations =
            c.execute(QStringLiteral("INSERT INTO Invitees (PartyID, GuestID, [Primary]) SELECT d.PartyID, n.GuestID, 0 "
                                     "FROM PartyDetails d JOIN GuestNames n ON n.GroupID = d.GroupID "
                                     "WHERE n.GuestOf <> 0 AND n.Type <> 0 AND d.PartyID <> ? "
                                     "AND NOT EXISTS (SELECT 1 FROM Invitees i WHERE i.PartyID = d.PartyID AND i.GuestID = n.GuestID)"),
                      {list});

        CZefFunctions zef(context);
        const auto names = [&] {
            zef.UpdateFamilyNames(households, PartyNameForm::Formal);
            zef.UpdateFamilyNames(households, PartyNameForm::Casual);
        };
        const auto merge = [&] { zef.GetMergeNames(list, envelopeId, NameOwner::Envelope, ListKind::FamilyAndFriends); };
        names(); // the first run puts missing members on the list; later runs only rebuild
        merge();

        const int partyRows = c.scalar(QStringLiteral("SELECT count(*) FROM PartyDetails")).toInt();
        const int mergeRows = c.scalar(QStringLiteral("SELECT count(*) FROM EnvelopeText WHERE EnvelopeID = ?"), {envelopeId}).toInt();

        // The baseline: the product's statements written out. The households are put on the list
        // and their members invited (nothing to add after the first run, as in the builders), then
        // for each rebuild one bulk UPDATE of the rows it writes, in a transaction of its own, with
        // the texts SQL makes from the people's names as the builders make them.
        const auto listEveryone = [&] {
            c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID) SELECT ?, g.GroupID FROM GroupIDs g "
                                     "WHERE NOT EXISTS (SELECT 1 FROM PartyDetails d WHERE d.PartyID = ? AND d.GroupID = g.GroupID)"),
                      {list, list});
            c.execute(QStringLiteral("INSERT INTO Invitees (PartyID, GuestID, [Primary]) "
                                     "SELECT ?, n.GuestID, CASE WHEN n.Type = 0 THEN -1 ELSE 0 END FROM GuestNames n "
                                     "WHERE (n.Type = 0 OR n.GuestOf = 0) "
                                     "AND NOT EXISTS (SELECT 1 FROM Invitees i WHERE i.PartyID = ? AND i.GuestID = n.GuestID)"),
                      {list, list});
        };
        const auto bulkPartyNames = [&](const char *column, const char *configuration) {
            c.beginTrans();
            c.execute(QStringLiteral("UPDATE PartyDetails SET %1 = x.label FROM (%2) x WHERE PartyDetails.PartyGroupID = x.pg")
                          .arg(QLatin1String(column), partyNamesSql(QLatin1String(configuration))));
            c.commitTrans();
        };
        const auto bulkNames = [&] {
            c.beginTrans();
            listEveryone();
            c.commitTrans();
            bulkPartyNames("FormalLabel", "LabelConfiguration1");
            c.beginTrans();
            listEveryone();
            c.commitTrans();
            bulkPartyNames("CasualLabel", "LabelConfiguration2");
        };
        const auto bulkMerge = [&] {
            c.beginTrans();
            c.execute(QStringLiteral("UPDATE EnvelopeText SET LookUp = x.lookUp, Label = x.label, GuestID = x.guestIds FROM (%1) x "
                                     "WHERE EnvelopeText.EnvelopeID = ? AND EnvelopeText.Freeze = 0 "
                                     "AND EnvelopeText.PartyGroupID = x.pg")
                          .arg(mergeRowsSql()),
                      {envelopeId, list, envelopeId});
            c.execute(QStringLiteral("UPDATE EnvelopeText SET [Print] = -1 WHERE EnvelopeID = ? AND Freeze = 0 AND [Print] IS NOT -1"),
                      {envelopeId});
            c.commitTrans();
        };

        // The floor: the builders' texts precomputed (read after the builders' run, outside any
        // time) and written as the builders write them: the households listed, then each column's
        // rows by a statement prepared once in a transaction of its own, then the merge rows in one.
        std::vector<std::tuple<qint64, QString, QString>> partyTexts;           // PartyGroupID, formal, casual
        std::vector<std::tuple<qint64, QString, QString, QString>> mergeTexts; // EnvelopeTextID, look-up, label, people
        const auto readBuiltTexts = [&] {
            partyTexts.clear();
            mergeTexts.clear();
            for (const QVariantList &row : c.query(QStringLiteral("SELECT PartyGroupID, FormalLabel, CasualLabel FROM PartyDetails")).rows())
                partyTexts.emplace_back(row.at(0).toLongLong(), row.at(1).toString(), row.at(2).toString());
            for (const QVariantList &row : c.query(QStringLiteral("SELECT EnvelopeTextID, LookUp, Label, GuestID FROM EnvelopeText "
                                                                  "WHERE EnvelopeID = ? AND Freeze = 0"),
                                                   {envelopeId}).rows())
                mergeTexts.emplace_back(row.at(0).toLongLong(), row.at(1).toString(), row.at(2).toString(), row.at(3).toString());
        };
        const auto writePartyNames = [&](const char *column, int text) {
            c.beginTrans();
            listEveryone();
            c.commitTrans();
            c.beginTrans();
            PreparedStatement update(c, QStringLiteral("UPDATE PartyDetails SET %1 = ? WHERE PartyGroupID = ?").arg(QLatin1String(column)));
            for (const auto &row : partyTexts)
                update.run({text == 1 ? std::get<1>(row) : std::get<2>(row), std::get<0>(row)});
            c.commitTrans();
        };
        const auto writtenNames = [&] {
            writePartyNames("FormalLabel", 1);
            writePartyNames("CasualLabel", 2);
        };
        const auto writtenMerge = [&] {
            c.beginTrans();
            PreparedStatement update(c, QStringLiteral("UPDATE EnvelopeText SET LookUp = ?, Label = ?, GuestID = ? WHERE EnvelopeTextID = ?"));
            for (const auto &row : mergeTexts)
                update.run({std::get<1>(row), std::get<2>(row), std::get<3>(row), std::get<0>(row)});
            c.execute(QStringLiteral("UPDATE EnvelopeText SET [Print] = -1 WHERE EnvelopeID = ? AND Freeze = 0 AND [Print] IS NOT -1"),
                      {envelopeId});
            c.commitTrans();
        };

        // Each side starts from cleared texts (outside its time) and its rows are read after it:
        // the floor's rows must be the builders' rows, or the run fails.
        const auto clearTexts = [&] {
            c.beginTrans();
            c.execute(QStringLiteral("UPDATE PartyDetails SET FormalLabel = '', CasualLabel = ''"));
            c.execute(QStringLiteral("UPDATE EnvelopeText SET Label = '', LookUp = '', GuestID = '' WHERE EnvelopeID = ?"), {envelopeId});
            c.commitTrans();
        };
        const auto writtenRows = [&] {
            QStringList rows;
            for (const QVariantList &row : c.query(QStringLiteral("SELECT PartyGroupID, FormalLabel, CasualLabel FROM PartyDetails "
                                                                  "ORDER BY PartyGroupID")).rows())
                rows << QStringLiteral("party row %1: formal \"%2\", casual \"%3\"").arg(row.at(0).toString(), row.at(1).toString(), row.at(2).toString());
            for (const QVariantList &row : c.query(QStringLiteral("SELECT EnvelopeTextID, PartyGroupID, GuestID, LookUp, Label, [Print] "
                                                                  "FROM EnvelopeText WHERE EnvelopeID = ? ORDER BY EnvelopeTextID"),
                                                   {envelopeId}).rows())
                rows << QStringLiteral("merge row %1 of party row %2: people \"%3\", look-up \"%4\", label \"%5\", print %6")
                            .arg(row.at(0).toString(), row.at(1).toString(), row.at(2).toString(), row.at(3).toString(),
                                 row.at(4).toString(), row.at(5).toString());
            return rows;
        };
        QStringList builderRows;
        int mismatches = 0;
        const auto compareWithBuilders = [&] {
            const QStringList floorRows = writtenRows();
            if (floorRows == builderRows)
                return;
            ++mismatches;
            err << "bench_names: the floor's rows differ from the builders' (" << floorRows.size() << " against "
                << builderRows.size() << " rows)\n";
            int shown = 0;
            for (qsizetype i = 0; i < std::max(floorRows.size(), builderRows.size()) && shown < 5; ++i) {
                const QString f = floorRows.value(i), b = builderRows.value(i);
                if (f != b) {
                    err << "  builders: " << b << "\n  floor:    " << f << '\n';
                    ++shown;
                }
            }
        };

        out << "households: " << households.size() << ", their party rows: " << partyRows << " (" << guestInvitations
            << " \"Guest Of\" invitations added), merge rows of envelope set-up " << envelopeId << " (configuration " << options
            << "): " << mergeRows << '\n';
        // Builders and floor in turn, each part on its own; prints the medians, returns the larger
        // of the parts' ratios. Before the rounds, the texts SQL makes written out are checked
        // against the builders' once.
        const auto measure = [&](const QString &state, bool withMarks) {
            clearTexts();
            names();
            merge();
            builderRows = writtenRows();
            readBuiltTexts();
            clearTexts();
            const double sqlMs = Bench::elapsedMs([&] {
                bulkNames();
                bulkMerge();
            });
            compareWithBuilders();
            std::vector<double> namesRuns, mergeRuns, floorNamesRuns, floorMergeRuns;
            const auto product = [&] {
                clearTexts();
                namesRuns.push_back(Bench::elapsedMs(names));
                mergeRuns.push_back(Bench::elapsedMs(merge));
                return namesRuns.back() + mergeRuns.back();
            };
            const auto baseline = [&] {
                clearTexts();
                floorNamesRuns.push_back(Bench::elapsedMs(writtenNames));
                floorMergeRuns.push_back(Bench::elapsedMs(writtenMerge));
                compareWithBuilders();
                return floorNamesRuns.back() + floorMergeRuns.back();
            };
            Bench::alternate(7, product, baseline);
            std::vector<double> namesRatios, mergeRatios;
            for (size_t i = 0; i < namesRuns.size() && i < floorNamesRuns.size(); ++i) {
                namesRatios.push_back(namesRuns[i] / floorNamesRuns[i]);
                mergeRatios.push_back(mergeRuns[i] / floorMergeRuns[i]);
            }
            const double namesRatio = Bench::median(namesRatios);
            const double mergeRatio = Bench::median(mergeRatios);
            out << state << ":\n";
            out << QStringLiteral("  formal and casual names of every household: %1 ms (the same texts written: %2 ms); ratio %3 "
                                  "(goal at most %4)\n")
                       .arg(Bench::median(namesRuns), 0, 'f', 1)
                       .arg(Bench::median(floorNamesRuns), 0, 'f', 1)
                       .arg(namesRatio, 0, 'f', 2)
                       .arg(namesGoal, 0, 'f', 1);
            out << QStringLiteral("  merge rows of the set-up: %1 ms (the same texts written: %2 ms); ratio %3 (goal at most %4)\n")
                       .arg(Bench::median(mergeRuns), 0, 'f', 1)
                       .arg(Bench::median(floorMergeRuns), 0, 'f', 1)
                       .arg(mergeRatio, 0, 'f', 2)
                       .arg(mergeGoal, 0, 'f', 1);
            out << QStringLiteral("  the same texts made in SQL written out (checked against the builders' once): %1 ms\n").arg(sqlMs, 0, 'f', 1);
            out << QStringLiteral("  medians of 7 rounds, builders and the texts written in turn, every run writing every row\n");
            const double ratio = std::max(namesRatio, mergeRatio);
            out << QStringLiteral("  ratio (%1) %2\n").arg(withMarks ? QStringLiteral("with the marks") : QStringLiteral("without marks"))
                       .arg(ratio, 0, 'f', 2);
            out.flush();
            return ratio;
        };
        const double plainRatio = measure(QStringLiteral("a session without change marks"), false);
        const int triggers = Bench::markAsHomePageAndRsvpList(c, BenchData::referenceDate, list);
        const double sessionRatio =
            measure(QStringLiteral("with the home page and the RSVP list opened first (%1 triggers of their change marks)").arg(triggers), true);
        const HouseholdWrite write = measureHouseholdWrites(c, context, zef);
        // The rebuild once more, so that the copy ends with the builders' texts.
        names();
        merge();

        out << QStringLiteral("one household written on the family screen, its last name changed (the head's, the partner's "
                              "and the children's) and its label and names rebuilt, with the marks' triggers: %1 ms "
                              "(its bare statements: %2 ms); ratio %3 (goal at most %4)\n")
                   .arg(write.productMs, 0, 'f', 2)
                   .arg(write.baselineMs, 0, 'f', 2)
                   .arg(write.ratio, 0, 'f', 2)
                   .arg(householdWriteGoal, 0, 'f', 1);
        out << "goal: each part within its goal of the same texts written at 20,000 households, in both states; the last line is "
               "the largest ratio\n";
        if (mismatches > 0) {
            err << "bench_names: in " << mismatches << " rounds the floor wrote other texts than the builders\n";
            return 1;
        }
        if (prompts.failures > 0) {
            err << "bench_names: the builders reported " << prompts.failures << " errors\n";
            return 1;
        }
        out << QStringLiteral("ratio %1\n").arg(std::max(plainRatio, sessionRatio), 0, 'f', 2);
    } catch (const DbError &error) {
        err << "bench_names: " << error.message() << '\n';
        return 1;
    }
    Prompts::install(nullptr);
    return 0;
}
