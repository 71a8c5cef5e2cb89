// Start-up compaction killed with SIGKILL at random moments, 50 times: after every kill the
// database opens, passes the integrity check and holds every row with its key.
#include "apptestsupport.h"

#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/settings.h"
#include "schema/schema.h"
#include "support/scriptedprompts.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>

#include <sqlite3.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

constexpr int killCount = 50;

// The benchmark database: a copy of the file KELVORA_BENCH_DB names, else one that make_bench_db
// builds (when it does so within half a minute), else a sizeable database made here.
QString makeDatabase(const QString &path)
{
    const QString benchmark = qEnvironmentVariable("KELVORA_BENCH_DB");
    if (!benchmark.isEmpty())
        return QFile::copy(benchmark, path) ? QStringLiteral("copy of the benchmark database")
                                            : QStringLiteral("cannot copy ") + benchmark;
    const QString generator = QStringLiteral(KELVORA_MAKE_BENCH_DB);
    if (QFile::exists(generator)) {
        QProcess make;
        make.start(generator, {path});
        if (make.waitForFinished(30000) && make.exitStatus() == QProcess::NormalExit && make.exitCode() == 0
            && QFile::exists(path))
            return QStringLiteral("benchmark database");
        make.kill();
        make.waitForFinished();
        QFile::remove(path);
        qInfo("make_bench_db gave no database in time: making one here");
    }
    const QString problem = Schema::createDatabase(path);
    if (!problem.isEmpty())
        return problem;
    CDBConnection db(path);
    AppTest::addHouseholds(db.DBConnection(), 6000);
    return QStringLiteral("generated database");
}

// Opens the database as the program would (a journal left by the kill is rolled back) and checks it.
QString checkDatabase(const QString &path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const QString error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return QStringLiteral("does not open: ") + error;
    }
    sqlite3_stmt *s = nullptr;
    QString result;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) != SQLITE_OK)
        result = QString::fromUtf8(sqlite3_errmsg(db));
    else if (sqlite3_step(s) != SQLITE_ROW)
        result = QString::fromUtf8(sqlite3_errmsg(db));
    else
        result = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    sqlite3_close(db);
    return result;
}

} // namespace

class CompactionCrashTest : public QObject
{
    Q_OBJECT
private slots:
    void killedDuringStartUpCompaction()
    {
        QTemporaryDir dataFolder;
        QTemporaryDir instanceFolder;
        const QString database = QDir(dataFolder.path()).filePath(QStringLiteral("KelvoraDB.mdb"));
        const QString workFile = QDir(dataFolder.path()).filePath(QStringLiteral("temp.mdb"));
        const QString settings = QDir(instanceFolder.path()).filePath(QStringLiteral("settings.ini"));
        const QString made = makeDatabase(database);
        QVERIFY2(made.endsWith(QLatin1String("database")), qPrintable(made));
        Settings::useStoreFile(settings);
        Settings::setText(Settings::Keys::dataPath, dataFolder.path());
        Settings::useStoreFile(QString());
        const QByteArray rows = AppTest::databaseDigest(database);
        qInfo("%s of %lld bytes", qPrintable(made), QFileInfo(database).size());

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const QStringList arguments{QStringLiteral("compact-loop"), instanceFolder.path(), settings};

        // How long the program takes to its first completed start, and each start after it, to spread
        // the kills over them.
        qint64 firstStartMs = 0;
        qint64 cycleMs = 0;
        {
            QProcess probe;
            probe.setProcessEnvironment(environment);
            QElapsedTimer timer;
            timer.start();
            probe.start(AppTest::helperProgram(), arguments);
            QByteArray output;
            while (output.count("cycle") < 3 && probe.waitForReadyRead(30000)) {
                output += probe.readAllStandardOutput();
                if (firstStartMs == 0 && output.contains("cycle"))
                    firstStartMs = timer.elapsed();
            }
            cycleMs = qMax<qint64>(1, (timer.elapsed() - firstStartMs) / 2);
            probe.kill();
            probe.waitForFinished();
            QVERIFY2(output.count("cycle") >= 3, output.constData());
            QCOMPARE(checkDatabase(database), QStringLiteral("ok"));
            QCOMPARE(AppTest::databaseDigest(database), rows);
        }
        qInfo("first start after %lld ms, then one every %lld ms", firstStartMs, cycleMs);

        QElapsedTimer loop;
        loop.start();
        QRandomGenerator random(20261212);
        // The database must be at its path at every moment: it is never deleted or moved away, only
        // replaced by a rename. The folder's deletions and moves are watched to see it.
        struct Watch
        {
            int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            ~Watch() { ::close(fd); }
        } watched;
        const int watch = watched.fd;
        QVERIFY(watch >= 0);
        QVERIFY(::inotify_add_watch(watch, QFile::encodeName(dataFolder.path()).constData(),
                                    IN_DELETE | IN_MOVED_FROM) >= 0);
        const auto databaseTakenAway = [watch] {
            int times = 0;
            alignas(inotify_event) char buffer[4096];
            ssize_t length;
            while ((length = ::read(watch, buffer, sizeof buffer)) > 0) {
                for (ssize_t at = 0; at < length;) {
                    const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                    if (event->len > 0 && qstrcmp(event->name, "KelvoraDB.mdb") == 0)
                        ++times;
                    at += ssize_t(sizeof(inotify_event)) + event->len;
                }
            }
            return times;
        };
        int killsWithWorkFile = 0;
        int startsCompleted = 0;
        for (int kill = 0; kill < killCount; ++kill) {
            QProcess program;
            program.setProcessEnvironment(environment);
            program.start(AppTest::helperProgram(), arguments);
            QVERIFY(program.waitForStarted());
            // A third of the kills land anywhere in the first start, a third as soon as the work file
            // appears, a third anywhere in the start after a completed one: each waits on what it needs
            // to see, however slow the machine.
            QByteArray output;
            if (kill % 3 == 0) {
                QThread::msleep(ulong(random.bounded(firstStartMs)));
            } else if (kill % 3 == 1) {
                QElapsedTimer waited;
                waited.start();
                while (!QFile::exists(workFile) && program.state() == QProcess::Running && waited.elapsed() < 30000)
                    QThread::usleep(200);
            } else {
                while (!output.contains("cycle") && program.waitForReadyRead(30000))
                    output += program.readAllStandardOutput();
                QVERIFY2(output.contains("cycle"), "the program never completed a start");
                QThread::msleep(ulong(random.bounded(cycleMs)));
            }
            program.kill(); // SIGKILL
            QVERIFY(program.waitForFinished(30000));
            output += program.readAllStandardOutput();
            QVERIFY2(!output.contains("message") && !output.contains("failed") && !output.contains("not "),
                     output.constData());
            startsCompleted += int(output.count("cycle"));
            if (QFile::exists(workFile))
                ++killsWithWorkFile;

            QCOMPARE(databaseTakenAway(), 0);
            QCOMPARE(checkDatabase(database), QStringLiteral("ok"));
            QCOMPARE(AppTest::databaseDigest(database), rows);
        }
        qInfo("%d kills in %lld ms: %d left a half-made work file, %d starts completed", killCount, loop.elapsed(),
              killsWithWorkFile, startsCompleted);
        // The kills landed both in the copy and after completed swaps.
        QVERIFY(killsWithWorkFile > 0);
        QVERIFY(startsCompleted >= killCount / 3);
    }
};

QTEST_MAIN(CompactionCrashTest)

#include "tst_compaction_crash.moc"
