// bench_startup [--scale N] [benchmark database]: the program's start as the user waits for it, as a
// whole process. The program (this executable run again as "--program": the calls of the program's
// main, offscreen, on a data folder holding a copy of the database) is started and timed until its
// main window is first painted; the splash's prescribed wait is taken off (the program's clock lets
// it pass at once and says how long it was). Against a bare floor, run in turn round after round:
// a Qt program ("--floor") that opens the same file, compacts it into a copy (a plain VACUUM INTO, as
// the start compacts it), runs the reads the program's start ran (captured
// once through a trace of every connection it opened, their values bound) and paints a window of the
// main window's size. Both are timed from the process's start to the paint, seen by this process
// when the started one says so on its output. Without a database one is made with make_bench_db
// (beside this program) at the scale in a temporary folder.
#include "app/frmmdi.h"
#include "app/model/singleinstance.h"
#include "app/submain.h"
#include "benchsupport.h"
#include "platform/cdbconnection.h"
#include "platform/clock.h"
#include "platform/itemtotalfunctions.h"
#include "platform/jetfunctions.h"
#include "platform/memorytuning.h"
#include "platform/nameorder.h"
#include "platform/prompts.h"
#include "platform/settings.h"
#include "programscreens.h"
#include "widgets/notices.h"
#include "widgets/textdirectionstyle.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWidget>

#include <sqlite3.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace {

QTextStream out(stdout);
QTextStream err(stderr);

constexpr int startupRounds = 5;

// The system's clock, except that its waits pass at once: the time they would have taken is added
// to what the clock reads and counted, to be taken off the start.
class WaitlessClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime().addMSecs(m_skipped); }
    void sleep(qint64 milliseconds) const override { m_skipped += milliseconds; }
    qint64 skipped() const { return m_skipped; }

private:
    mutable qint64 m_skipped = 0;
};

// The reads every connection of the process runs, with their values bound.
std::mutex tracedLock;
QStringList traced;

int traceReads(unsigned, void *, void *statement, void *text)
{
    if (qstrncmp(static_cast<const char *>(text), "--", 2) == 0)
        return 0; // inside a trigger
    auto *stmt = static_cast<sqlite3_stmt *>(statement);
    if (!sqlite3_stmt_readonly(stmt) || sqlite3_column_count(stmt) == 0)
        return 0;
    if (char *sql = sqlite3_expanded_sql(stmt)) {
        const std::lock_guard<std::mutex> hold(tracedLock);
        traced << QString::fromUtf8(sql);
        sqlite3_free(sql);
    }
    return 0;
}

int traceEveryConnection(sqlite3 *db, const char **, const sqlite3_api_routines *)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, traceReads, nullptr);
    return SQLITE_OK;
}

// Says "painted" once the watched kind of window is first painted.
class FirstPaint final : public QObject
{
public:
    explicit FirstPaint(std::function<bool(QWidget *)> isWindow) : m_isWindow(std::move(isWindow)) {}
    QWidget *painted = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!painted && event->type() == QEvent::Paint && watched->isWidgetType()) {
            QWidget *window = static_cast<QWidget *>(watched)->window();
            if (m_isWindow(window)) {
                painted = window;
                QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(QWidget *)> m_isWindow;
};

// The program: main's calls, on the data folder given; the reads it ran written to traceFile when
// one is given.
int runProgram(QApplication &app, const QString &folder, const QString &traceFile)
{
    if (!traceFile.isEmpty())
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(traceEveryConnection));
    QApplication::setApplicationName(QStringLiteral("Kelvora"));
    QApplication::setOrganizationName(QStringLiteral("Kelvora"));
    TextDirectionStyle::install();
    Settings::useStoreFile(folder + QStringLiteral("/settings.ini"));
    // No tip of the day and no backup question at the end: nobody is there to answer them.
    Settings::setTexts({{Settings::Keys::dataPath, folder},
                        {Settings::Keys::showTipsAtStartup, QStringLiteral("0")},
                        {Settings::Keys::promptForBackup, QStringLiteral("0")}});
    WaitlessClock clock;
    Clock::install(&clock);
    Bench::QuietPrompts prompts;
    Prompts::install(&prompts);

    registerProgramScreens();
    MDIHost mainWindow;
    SingleInstance instance(folder, QStringLiteral("KelvoraBench"));
    FirstPaint watch([](QWidget *window) { return qobject_cast<frmMDI *>(window) != nullptr; });
    app.installEventFilter(&watch);
    const SubMain::Result started = SubMain::Main(mainWindow, instance);
    if (started.ended)
        return 1;
    if (!watch.painted)
        app.exec();
    out << "painted " << watch.painted->width() << ' ' << watch.painted->height() << ' ' << clock.skipped() << Qt::endl;
    if (!traceFile.isEmpty()) {
        QFile file(traceFile);
        if (file.open(QIODevice::WriteOnly)) {
            const std::lock_guard<std::mutex> hold(tracedLock);
            file.write(traced.join(QLatin1Char('\x1e')).toUtf8());
        }
    }
    Clock::install(nullptr);
    Prompts::install(nullptr);
    return prompts.failures > 0 ? 2 : 0;
}

// The floor: the same file opened, the reads run to their end, a window of the size painted.
int runFloor(QApplication &app, const QString &database, const QString &traceFile, int width, int height)
{
    QFile file(traceFile);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QStringList reads = QString::fromUtf8(file.readAll()).split(QLatin1Char('\x1e'), Qt::SkipEmptyParts);
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 1;
    // The start compacts the file: its floor is a plain copy of it compacted beside it.
    const QString compacted = database + QStringLiteral(".floor");
    QFile::remove(compacted);
    sqlite3_stmt *vacuum = nullptr;
    if (sqlite3_prepare_v2(db, "VACUUM INTO ?", -1, &vacuum, nullptr) == SQLITE_OK) {
        const QByteArray path = compacted.toUtf8();
        sqlite3_bind_text(vacuum, 1, path.constData(), int(path.size()), SQLITE_TRANSIENT);
        sqlite3_step(vacuum);
    }
    sqlite3_finalize(vacuum);
    QFile::remove(compacted);
    // The SQL functions and the collation the statements name (the engine's part, not the program's
    // queries).
    Jet::registerFunctions(db);
    ItemTotalFunctions::registerFunctions(db);
    NameOrder::registerCollation(db);
    qint64 taken = 0;
    for (const QString &sql : reads) {
        sqlite3_stmt *statement = nullptr;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK) {
            sqlite3_finalize(statement);
            continue;
        }
        const int columns = sqlite3_column_count(statement);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int i = 0; i < columns; ++i)
                taken += sqlite3_column_bytes(statement, i);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    QWidget window;
    window.resize(width, height);
    FirstPaint watch([&window](QWidget *w) { return w == &window; });
    app.installEventFilter(&watch);
    window.show();
    app.exec();
    out << "painted " << taken << Qt::endl;
    return 0;
}

struct Started
{
    double ms = 0;      // from the start to the paint
    QStringList fields; // the words after "painted"
};

// Starts this program with the arguments and times it until it says "painted".
Started timeProcess(const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(QCoreApplication::applicationFilePath(), arguments);
    Started started;
    QByteArray output;
    while (!output.contains('\n') && process.waitForReadyRead(120000))
        output += process.readAllStandardOutput();
    started.ms = Bench::msSince(timer);
    process.waitForFinished(120000);
    const QString line = QString::fromUtf8(output).section(QLatin1Char('\n'), 0, 0);
    if (process.exitCode() != 0 || !line.startsWith(QLatin1String("painted ")))
        throw std::runtime_error("a started process did not paint its window");
    started.fields = line.mid(8).split(QLatin1Char(' '));
    return started;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QStringList given = [&] {
        QStringList list;
        for (int i = 0; i < argc; ++i)
            list << QString::fromLocal8Bit(argv[i]);
        return list;
    }();
    if (given.size() >= 3 && given.at(1) == QLatin1String("--program")) {
        MemoryTuning::keepFreedMemoryForReuse();
        QApplication app(argc, argv);
        return runProgram(app, given.at(2), given.value(3));
    }
    QApplication app(argc, argv);
    if (given.size() >= 6 && given.at(1) == QLatin1String("--floor"))
        return runFloor(app, given.at(2), given.at(3), given.at(4).toInt(), given.at(5).toInt());

    const Bench::Arguments args = Bench::arguments(QCoreApplication::arguments());
    if (!args.valid)
        return Bench::usage(QStringLiteral("bench_startup"));
    QTemporaryDir work;
    if (!work.isValid()) {
        err << "bench_startup: no temporary folder\n";
        return 1;
    }
    const QString database = work.filePath(QString::fromLatin1(CDBConnection::databaseFileName));
    if (!Bench::prepareDatabase(args.database, database, QStringLiteral("bench_startup"), args.scale))
        return 1;
    const QString traceFile = work.filePath(QStringLiteral("reads.txt"));
    try {
        // The first start writes the day's occurrences and captures the reads; it is not counted.
        const Started first = timeProcess({QStringLiteral("--program"), work.path(), traceFile});
        const QString width = first.fields.value(0);
        const QString height = first.fields.value(1);
        std::vector<double> waits;
        const Bench::Paired paired = Bench::alternate(
            startupRounds,
            [&] {
                const Started s = timeProcess({QStringLiteral("--program"), work.path()});
                // The wait passed at once on the program's clock: its time is not in s.ms.
                waits.push_back(s.fields.value(2).toDouble());
                return s.ms;
            },
            [&] { return timeProcess({QStringLiteral("--floor"), database, traceFile, width, height}).ms; });
        QFile reads(traceFile);
        const int readCount = reads.open(QIODevice::ReadOnly) ? int(reads.readAll().count('\x1e')) + 1 : 0;
        out << "main window " << width << " by " << height << ", " << readCount << " reads captured at the start\n";
        out << QStringLiteral("start until the main window is painted, the splash's wait (%1 ms) taken off: %2 ms; "
                              "bare floor (the file opened and compacted, its reads run, a window painted): %3 ms\n")
                   .arg(Bench::median(waits), 0, 'f', 0)
                   .arg(paired.productMs, 0, 'f', 1)
                   .arg(paired.baselineMs, 0, 'f', 1);
        out << "medians of " << paired.rounds << " rounds, program and floor in turn; goal: ratio at most 1.5 at scale 10\n";
        out << QStringLiteral("ratio %1\n").arg(paired.ratio, 0, 'f', 2);
    } catch (const std::exception &error) {
        err << "bench_startup: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
