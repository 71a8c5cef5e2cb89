// bench_card_manager [--scale N] [database]: the holiday card manager's tracker load for "All" with
// its totals, on a copy of the benchmark database given two occasions of one name a year apart
// (the database holds none), the earlier with marks on a third of the households. Measured: the
// first load of the later occasion (it writes every household's row and the last-year marks) and a
// repeated load, which finds every row and mark in place. Baseline, in the same run and in turn
// with them: the bare SQL of the same work. First, in one transaction the insert of the missing
// rows and the update of the marks that differ, then the read of the listed families with both
// occasions' marks and the read of the totals; repeated, only what the repeated load does: the check
// that its mark still holds, then the same two reads. Prints the medians, the first load's ratio, and last
// "ratio <median of the pairwise ratios of the repeated load over the repeated bare SQL>".
#include "benchsupport.h"

#include "gifts_cards/model/cardmanager.h"
#include "platform/connection.h"
#include "platform/preparedstatement.h"
#include "platform/recordset.h"
#include "platform/transaction.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

constexpr int managerBenchRounds = 7;

struct ManagerBenchOccasions
{
    qint32 earlier = 0;
    qint32 later = 0;
};

ManagerBenchOccasions managerBenchWriteOccasions(Connection &c)
{
    ManagerBenchOccasions o;
    const qint32 type = c.scalar(QStringLiteral("SELECT EventTypeID FROM EventTypes WHERE IsHolidayCard = -1")).toInt();
    Transaction transaction(c);
    c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName, [Date]) VALUES (?, 'Bench Hanukkah', '2024-12-25 00:00:00')"),
              {type});
    o.earlier = qint32(c.lastInsertId());
    c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName, [Date]) VALUES (?, 'Bench Hanukkah', '2025-12-14 00:00:00')"),
              {type});
    o.later = qint32(c.lastInsertId());
    c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID, SendCard, DateMailed, ReceivedCard) "
                             "SELECT ?, GroupID, -1, '2024-12-10 00:00:00', CASE WHEN GroupID % 2 = 0 THEN -1 ELSE 0 END "
                             "FROM GroupIDs WHERE GroupID % 3 = 0"),
              {o.earlier});
    transaction.commit();
    return o;
}

void managerBenchForget(Connection &c, qint32 partyId)
{
    c.execute(QStringLiteral("DELETE FROM PartyDetails WHERE PartyID = ?"), {partyId});
}

double managerBenchLoad(Connection &c, qint32 partyId, qint64 &families)
{
    return Bench::elapsedMs([&] {
        const QList<CardManager::Family> listed = CardManager::loadTracker(c, partyId, std::nullopt);
        families = CardManager::totals(c, partyId, listed.size()).families;
    });
}

// A household is listed once a member who is nobody's guest gives a first or last name.
const QString managerBenchNamedHousehold = QStringLiteral(
    "EXISTS (SELECT 1 FROM GuestNames named WHERE named.GroupID = g.GroupID AND named.GuestOf = 0 "
    "AND (trim(coalesce(named.GFName, '')) <> '' OR trim(coalesce(named.GLName, '')) <> ''))");

// The bare reads of a load: the listed families with both occasions' marks, each value read as the
// product reads it, and the totals.
void managerBenchBareReads(Connection &c, qint32 later)
{
    const QString named = managerBenchNamedHousehold;
    PreparedStatement rows(c, QStringLiteral("SELECT g.GroupID, g.LookUp, d.SendCard, d.DateMailed, d.ReceivedCard, "
                                             "d.SentCardLastYear, d.ReceivedCardLastYear FROM GroupIDs g "
                                             "LEFT JOIN PartyDetails d ON d.GroupID = g.GroupID AND d.PartyID = ? "
                                             "WHERE %1 ORDER BY g.LookUp")
                                  .arg(named));
    rows.start({later});
    qint64 read = 0;
    while (rows.next()) {
        read += rows.integer(0) + rows.text(1).size() + rows.text(3).size();
        for (const int mark : {2, 4, 5, 6})
            read += rows.integer(mark);
    }
    const Recordset totals = c.query(QStringLiteral("SELECT SUM(SendCard), COUNT(DateMailed), SUM(ReceivedCard) "
                                                    "FROM PartyDetails WHERE PartyID = ?"),
                                     {later});
    if (read == 0 || totals.recordCount() != 1)
        qFatal("no rows");
}

// The bare SQL of a first load: in one transaction the rows and marks written where they are missing
// or differ, then the reads.
double managerBenchBareFirst(Connection &c, const ManagerBenchOccasions &o)
{
    const QString named = managerBenchNamedHousehold;
    return Bench::elapsedMs([&] {
        Transaction transaction(c);
        c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID) SELECT ?, g.GroupID FROM GroupIDs g WHERE %1 "
                                 "AND NOT EXISTS (SELECT 1 FROM PartyDetails d WHERE d.PartyID = ? AND d.GroupID = g.GroupID)")
                      .arg(named),
                  {o.later, o.later});
        c.execute(QStringLiteral("UPDATE PartyDetails SET SentCardLastYear = e.SendCard, ReceivedCardLastYear = e.ReceivedCard "
                                 "FROM (SELECT d.GroupID, IFNULL(p.SendCard, 0) AS SendCard, IFNULL(p.ReceivedCard, 0) AS ReceivedCard "
                                 "FROM PartyDetails d LEFT JOIN PartyDetails p ON p.PartyID = ? AND p.GroupID = d.GroupID "
                                 "WHERE d.PartyID = ?) e "
                                 "WHERE PartyDetails.PartyID = ? AND PartyDetails.GroupID = e.GroupID "
                                 "AND (PartyDetails.SentCardLastYear IS NOT e.SendCard OR PartyDetails.ReceivedCardLastYear IS NOT e.ReceivedCard)"),
                  {o.earlier, o.later, o.later});
        transaction.commit();
        managerBenchBareReads(c, o.later);
    });
}

// The bare SQL of a repeated load, which finds its rows and marks in place and so writes nothing: in
// one transaction the check that the session's mark of the last load still holds (the marks table
// exists, the file's schema and data versions, the mark's row), then the reads.
double managerBenchBareRepeat(Connection &c, qint32 later)
{
    return Bench::elapsedMs([&] {
        Transaction transaction(c);
        c.scalar(QStringLiteral("SELECT 1 FROM temp.sqlite_master WHERE type = 'table' AND name = 'ChangeMarks'"));
        const QVariant schemaVersion = c.scalar(QStringLiteral("PRAGMA main.schema_version"));
        const QVariant dataVersion = c.scalar(QStringLiteral("PRAGMA main.data_version"));
        c.scalar(QStringLiteral("SELECT 1 FROM temp.ChangeMarks WHERE Watch = 'CardTracker' AND MarkKey = ? "
                                "AND SchemaVersion = ? AND DataVersion = ?"),
                 {QString::number(later), schemaVersion, dataVersion});
        transaction.commit();
        managerBenchBareReads(c, later);
    });
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const Bench::Arguments args = Bench::arguments(QCoreApplication::arguments());
    if (!args.valid)
        return Bench::usage(QStringLiteral("bench_card_manager"));
    QTemporaryDir work;
    const QString database = work.filePath(QStringLiteral("KelvoraDB.mdb"));
    if (!Bench::prepareDatabase(args.database, database, QStringLiteral("bench_card_manager"), args.scale))
        return 1;
    Connection c(database);
    const ManagerBenchOccasions occasions = managerBenchWriteOccasions(c);

    qint64 families = 0;
    std::vector<double> repeats, bareRepeats;
    const Bench::Paired first = Bench::alternate(
        managerBenchRounds,
        [&] {
            managerBenchForget(c, occasions.later);
            const double ms = managerBenchLoad(c, occasions.later, families);
            repeats.push_back(managerBenchLoad(c, occasions.later, families));
            return ms;
        },
        [&] {
            managerBenchForget(c, occasions.later);
            const double ms = managerBenchBareFirst(c, occasions);
            bareRepeats.push_back(managerBenchBareRepeat(c, occasions.later));
            return ms;
        });
    std::vector<double> repeatRatios;
    for (size_t i = 0; i < repeats.size(); ++i)
        repeatRatios.push_back(repeats[i] / bareRepeats[i]);
    std::printf("medians of %d rounds, tracker loads and bare SQL in turn\n", first.rounds);
    std::printf("%lld households listed\n", static_cast<long long>(families));
    std::printf("first load %.1f ms, bare SQL %.1f ms, ratio %.2f\n", first.productMs, first.baselineMs, first.ratio);
    std::printf("repeated load %.1f ms, bare SQL %.1f ms\n", Bench::median(repeats), Bench::median(bareRepeats));
    std::printf("ratio %.2f\n", Bench::median(repeatRatios));
    return 0;
}
