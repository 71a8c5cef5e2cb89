// bench_names [--scale N] [benchmark database]: rebuilds the formal and casual party names of every
// household and the merge rows of one envelope set-up holding all of them (the family-and-friends
// list), and compares the time with bulk SQL UPDATEs of the same rows, the two sides in turn round
// after round. Without a database one is made with make_bench_db (beside this program) at the scale
// in a temporary folder. The database given is not changed: the benchmark works on a copy.
#include "benchsupport.h"
#include "names/czeffunctions.h"
#include "names/namescontext.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/prompts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <vector>

namespace {

QTextStream out(stdout);
QTextStream err(stderr);

} // namespace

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

        CZefFunctions zef(context);
        const auto names = [&] {
            zef.UpdateFamilyNames(households, 1);
            zef.UpdateFamilyNames(households, 2);
        };
        const auto merge = [&] { zef.GetMergeNames(list, envelopeId, NameOwner::Envelope, ListKind::FamilyAndFriends); };
        names(); // the first run puts missing members on the list; later runs only rebuild
        merge();

        const int partyRows = c.scalar(QStringLiteral("SELECT count(*) FROM PartyDetails")).toInt();
        const int mergeRows = c.scalar(QStringLiteral("SELECT count(*) FROM EnvelopeText WHERE EnvelopeID = ?"), {envelopeId}).toInt();

        // The baseline: for each rebuild, one bulk UPDATE of the rows it writes, in a transaction of
        // its own, with texts SQL makes from the people's names.
        const auto bulkPartyNames = [&](const char *column, const char *firstName) {
            c.beginTrans();
            c.execute(QStringLiteral("UPDATE PartyDetails SET %1 = (SELECT trim(n.GTitle || ' ' || n.%2 || ' ' || n.GLName) "
                                     "FROM GuestNames n WHERE n.GroupID = PartyDetails.GroupID AND n.Type = 0)")
                          .arg(QLatin1String(column), QLatin1String(firstName)));
            c.commitTrans();
        };
        const auto bulkNames = [&] {
            bulkPartyNames("FormalLabel", "GFName");
            bulkPartyNames("CasualLabel", "GCName");
        };
        const auto bulkMerge = [&] {
            c.beginTrans();
            c.execute(QStringLiteral(
                          "UPDATE EnvelopeText SET "
                          "Label = (SELECT trim(n.GTitle || ' ' || n.GFName || ' ' || n.GLName) || char(13, 10) || g.Address "
                          "FROM PartyDetails d JOIN GroupIDs g ON g.GroupID = d.GroupID JOIN GuestNames n ON n.GroupID = d.GroupID "
                          "WHERE d.PartyGroupID = EnvelopeText.PartyGroupID AND n.Type = 0), "
                          "LookUp = (SELECT n.GLName || ', ' || n.GFName FROM PartyDetails d JOIN GuestNames n ON n.GroupID = d.GroupID "
                          "WHERE d.PartyGroupID = EnvelopeText.PartyGroupID AND n.Type = 0) "
                          "WHERE EnvelopeID = ?"),
                      {envelopeId});
            c.commitTrans();
        };

        std::vector<double> namesRuns, mergeRuns, bulkNamesRuns, bulkMergeRuns;
        const auto product = [&] {
            namesRuns.push_back(Bench::elapsedMs(names));
            mergeRuns.push_back(Bench::elapsedMs(merge));
            return namesRuns.back() + mergeRuns.back();
        };
        const auto baseline = [&] {
            bulkNamesRuns.push_back(Bench::elapsedMs(bulkNames));
            bulkMergeRuns.push_back(Bench::elapsedMs(bulkMerge));
            return bulkNamesRuns.back() + bulkMergeRuns.back();
        };
        const Bench::Paired both = Bench::alternate(7, product, baseline);
        const double namesMs = Bench::median(namesRuns);
        const double mergeMs = Bench::median(mergeRuns);
        const double bulkNamesMs = Bench::median(bulkNamesRuns);
        const double bulkMergeMs = Bench::median(bulkMergeRuns);
        // The rebuild once more, so that the copy ends with the builders' texts.
        names();
        merge();

        out << "households: " << households.size() << ", their party rows: " << partyRows
            << ", merge rows of envelope set-up " << envelopeId << " (configuration " << options << "): " << mergeRows << '\n';
        out << QStringLiteral("formal and casual names of every household: %1 ms (a bulk UPDATE of each column: %2 ms, %3x)\n")
                   .arg(namesMs, 0, 'f', 1).arg(bulkNamesMs, 0, 'f', 1).arg(namesMs / bulkNamesMs, 0, 'f', 2);
        out << QStringLiteral("merge rows of the set-up: %1 ms (bulk UPDATE of its rows: %2 ms, %3x)\n")
                   .arg(mergeMs, 0, 'f', 1).arg(bulkMergeMs, 0, 'f', 1).arg(mergeMs / bulkMergeMs, 0, 'f', 2);
        out << "medians of " << both.rounds << " rounds, builders and bulk UPDATEs in turn, every run writing every row; "
               "goal: within 2.5x of the bulk UPDATEs at 20,000 households\n";
        if (prompts.failures > 0) {
            err << "bench_names: the builders reported " << prompts.failures << " errors\n";
            return 1;
        }
        out << QStringLiteral("ratio %1\n").arg(both.ratio, 0, 'f', 2);
    } catch (const DbError &error) {
        err << "bench_names: " << error.message() << '\n';
        return 1;
    }
    Prompts::install(nullptr);
    return 0;
}
