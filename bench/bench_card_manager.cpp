// bench_card_manager [--scale N] [database]: the holiday card manager's tracker load for "All" with
// its totals, on a copy of the benchmark database given two occasions of one name a year apart
// (the database holds none), the earlier with marks on a third of the households. Measured: the
// first load of the later occasion (it writes every household's row and the last-year marks) and a
// repeated load. Baseline, in the same run and in turn with the first load: the bare SQL of the same
// work (one read of the families with both occasions' marks, one insert of the missing rows, one
// update of the marks, in one transaction). Prints the medians, and last "ratio <median of the
// pairwise ratios of the first load over the baseline>".
#include "benchsupport.h"

#include "gifts_cards/cardmanager.h"
#include "platform/connection.h"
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

double managerBenchBare(Connection &c, const ManagerBenchOccasions &o)
{
    return Bench::elapsedMs([&] {
        Transaction transaction(c);
        c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID) SELECT ?, g.GroupID FROM GroupIDs g "
                                 "WHERE NOT EXISTS (SELECT 1 FROM PartyDetails d WHERE d.PartyID = ? AND d.GroupID = g.GroupID)"),
                  {o.later, o.later});
        c.execute(QStringLiteral("UPDATE PartyDetails SET SentCardLastYear = IFNULL((SELECT e.SendCard FROM PartyDetails e "
                                 "WHERE e.PartyID = ? AND e.GroupID = PartyDetails.GroupID), 0), "
                                 "ReceivedCardLastYear = IFNULL((SELECT e.ReceivedCard FROM PartyDetails e "
                                 "WHERE e.PartyID = ? AND e.GroupID = PartyDetails.GroupID), 0) WHERE PartyID = ?"),
                  {o.earlier, o.earlier, o.later});
        transaction.commit();
        const Recordset rows = c.query(QStringLiteral("SELECT g.GroupID, g.LookUp, d.SendCard, d.DateMailed, d.ReceivedCard, "
                                                      "e.SendCard, e.ReceivedCard FROM GroupIDs g "
                                                      "LEFT JOIN PartyDetails d ON d.GroupID = g.GroupID AND d.PartyID = ? "
                                                      "LEFT JOIN PartyDetails e ON e.GroupID = g.GroupID AND e.PartyID = ? ORDER BY g.LookUp"),
                                       {o.later, o.earlier});
        if (rows.recordCount() < 0)
            qFatal("no rows");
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
    std::vector<double> repeats;
    const Bench::Paired result = Bench::alternate(
        managerBenchRounds,
        [&] {
            managerBenchForget(c, occasions.later);
            const double first = managerBenchLoad(c, occasions.later, families);
            repeats.push_back(managerBenchLoad(c, occasions.later, families));
            return first;
        },
        [&] {
            managerBenchForget(c, occasions.later);
            return managerBenchBare(c, occasions);
        });
    std::printf("medians of %d rounds, tracker loads and bare SQL in turn\n", result.rounds);
    std::printf("%lld households listed: first load %.1f ms, repeated load %.1f ms, bare SQL %.1f ms\n",
                static_cast<long long>(families), result.productMs, Bench::median(repeats), result.baselineMs);
    std::printf("ratio %.2f\n", result.ratio);
    return 0;
}
