// bench_compaction [database]: the start-up compaction of the benchmark database (version read,
// exclusive lock, VACUUM INTO the work file, flush to disk, check, rename over the database) against
// a plain VACUUM INTO of the same file, in the same run. Without a path it builds the benchmark
// database with make_bench_db (beside this program) first. The given file is never changed: both
// work on a copy. Prints the figures, then "ratio <start-up / plain>".
#include "app/submain.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int rounds = 9;

double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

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
    QTemporaryDir work;
    if (!work.isValid())
        qFatal("no temporary folder");

    QString source = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (source.isEmpty()) {
        source = work.filePath(QStringLiteral("bench.mdb"));
        const QString generator = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("make_bench_db"));
        out << "building the benchmark database with " << generator << "\n";
        out.flush();
        if (QProcess::execute(generator, {source}) != 0 || !QFile::exists(source))
            qFatal("make_bench_db failed");
    }
    if (!QFileInfo(source).isFile())
        qFatal("no database at %s", qPrintable(source));

    const QString database = work.filePath(QStringLiteral("KelvoraDB.mdb"));
    const QString workFile = work.filePath(QStringLiteral("temp.mdb"));
    const QString plainTarget = work.filePath(QStringLiteral("plain.mdb"));
    if (!QFile::copy(source, database))
        qFatal("cannot copy %s", qPrintable(source));
    QFile::setPermissions(database, QFile::permissions(database) | QFileDevice::WriteOwner);

    // One of each first, so both find the file in the page cache.
    plainVacuum(database, plainTarget);
    startupCompaction(database, workFile);

    std::vector<double> plain;
    std::vector<double> startup;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            plain.push_back(plainVacuum(database, plainTarget));
            startup.push_back(startupCompaction(database, workFile));
        } else {
            startup.push_back(startupCompaction(database, workFile));
            plain.push_back(plainVacuum(database, plainTarget));
        }
    }

    const double plainMs = medianOf(plain);
    const double startupMs = medianOf(startup);
    out << "database: " << source << " (" << QFileInfo(database).size() << " bytes)\n";
    out << "rounds: " << rounds << " of each, medians\n";
    out << "plain VACUUM INTO: " << QString::number(plainMs, 'f', 1) << " ms\n";
    out << "start-up compaction: " << QString::number(startupMs, 'f', 1) << " ms\n";
    out << "ratio " << QString::number(startupMs / plainMs, 'f', 3) << "\n";
    return 0;
}
