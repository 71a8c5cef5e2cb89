// bench_compaction [--scale N] [database]: the start-up compaction of the benchmark database
// (version read, exclusive lock, VACUUM INTO the work file, flush to disk, check, rename over the
// database) against a plain VACUUM INTO of the same file, the two in turn round after round. Without
// a path it builds the benchmark database with make_bench_db (beside this program) at the scale
// first. The given file is never changed: both work on a copy. Prints the figures, then
// "ratio <median of start-up / plain of each round>".
#include "app/submain.h"
#include "benchsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

namespace {

constexpr int compactionRounds = 9;

// A plain VACUUM INTO through a connection of its own; returns milliseconds.
double plainVacuum(const QString &database, const QString &target)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(database).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        qFatal("cannot open %s", qPrintable(database));
    const QByteArray sql = "VACUUM INTO '" + QFile::encodeName(target).replace('\'', "''") + "'";
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        qFatal("VACUUM INTO failed: %s", sqlite3_errmsg(db));
    sqlite3_close(db);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    QFile::remove(target);
    return ms;
}

// The database steps of start-up, with compaction; returns milliseconds.
double startupCompaction(const QString &database, const QString &workFile)
{
    QElapsedTimer timer;
    timer.start();
    SubMain::Result result;
    SubMain::prepareDatabase(database, workFile, true, result);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (!result.compacted)
        qFatal("start-up did not compact the database");
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const Bench::Arguments args = Bench::arguments(QCoreApplication::arguments());
    if (!args.valid)
        return Bench::usage(QStringLiteral("bench_compaction"));
    QTemporaryDir work;
    if (!work.isValid())
        qFatal("no temporary folder");

    const QString database = work.filePath(QStringLiteral("KelvoraDB.mdb"));
    const QString workFile = work.filePath(QStringLiteral("temp.mdb"));
    const QString plainTarget = work.filePath(QStringLiteral("plain.mdb"));
    if (!Bench::prepareDatabase(args.database, database, QStringLiteral("bench_compaction"), args.scale))
        return 1;

    // One of each first, so both find the file in the page cache.
    plainVacuum(database, plainTarget);
    startupCompaction(database, workFile);

    const Bench::Paired result = Bench::alternate(compactionRounds, [&] { return startupCompaction(database, workFile); },
                                                  [&] { return plainVacuum(database, plainTarget); });
    out << "database: " << (args.database.isEmpty() ? QStringLiteral("made at scale %1").arg(args.scale) : args.database)
        << " (" << QFileInfo(database).size() << " bytes)\n";
    out << "rounds: " << result.rounds << ", start-up and plain in turn, medians\n";
    out << "plain VACUUM INTO: " << QString::number(result.baselineMs, 'f', 1) << " ms\n";
    out << "start-up compaction: " << QString::number(result.productMs, 'f', 1) << " ms\n";
    out << "ratio " << QString::number(result.ratio, 'f', 3) << "\n";
    return 0;
}
