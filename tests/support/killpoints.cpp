/*
 * Tests that an action killed in the middle of its database work leaves the database either as it
 * was or as the finished action makes it. killTest() runs the action in a forked child, whose
 * SQLite file layer counts writes, syncs and truncates, first to the end to learn their number and
 * then again with a SIGKILL before a chosen one. That second run also copies the folder at earlier
 * points, so that one run serves many kill points. The child reports through a file in the folder,
 * and the parent then rolls back the journal in each folder and compares every table with its
 * state before and after the action.
 */
#include "support/killpoints.h"

#include "platform/cdbconnection.h"
#include "platform/connection.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <sqlite3.h>

#include <csignal>
#include <exception>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// ---------------------------------------------------------------------------------------------
// The counting file layer, registered as the default only in the child.

struct KillLayer
{
    sqlite3_vfs *real = nullptr;
    sqlite3_vfs vfs{};
    // Counted from 1. With 0 no operation matches, and the child runs to its end.
    int killAt = 0;
    int operations = 0;
    // Earlier points at which the data folder's files are copied as a kill there would leave them.
    QList<int> copyAt;
    // The data folder the child works in, and the folder that receives one numbered subfolder for
    // each point of copyAt.
    QString folder;
    QString copies;
};

KillLayer &killLayer()
{
    // Filled in by the child after the fork, so the parent's instance keeps its defaults and each
    // run starts afresh.
    static KillLayer layer;
    return layer;
}

// The files of the folder as they are now, into a folder of the copies named after the point.
void copyKillPointFiles(const KillLayer &layer, int point)
{
    const QDir from(layer.folder);
    const QDir to(QDir(layer.copies).filePath(QString::number(point)));
    QDir().mkpath(to.path());
    // Files only, without subfolders: the copies may lie in a folder inside this one and are not
    // copied into each other. QFile does not go through SQLite, so the copying adds nothing to the
    // count.
    for (const QString &name : from.entryList(QDir::Files | QDir::Hidden))
        QFile::copy(from.filePath(name), to.filePath(name));
}

// The next write, sync or truncate: the child dies before it when it is the chosen one.
void countKillPointOperation()
{
    KillLayer &layer = killLayer();
    // Counted before the operation reaches the real file: a kill at 5 leaves four operations done
    // and the fifth not begun.
    ++layer.operations;
    // SIGKILL cannot be caught, so no destructor, rollback or flush runs after it, as in a real
    // kill.
    if (layer.operations == layer.killAt)
        std::raise(SIGKILL);
    // Only the first entry is compared, so the points must be in ascending order. One that the
    // count has already passed would hold back those behind it.
    if (!layer.copyAt.isEmpty() && layer.copyAt.first() == layer.operations)
        copyKillPointFiles(layer, layer.copyAt.takeFirst());
}

// Our file: the real one follows it in the same allocation.
struct KillLayerFile
{
    // Must stay the first member, since SQLite's pointer to it is cast back to the whole.
    sqlite3_file base;
    sqlite3_file *real() { return reinterpret_cast<sqlite3_file *>(this + 1); }
};

sqlite3_file *realKillLayerFile(sqlite3_file *f)
{
    return reinterpret_cast<KillLayerFile *>(f)->real();
}

int killLayerClose(sqlite3_file *f)
{
    sqlite3_file *real = realKillLayerFile(f);
    return real->pMethods->xClose(real);
}
int killLayerRead(sqlite3_file *f, void *buffer, int amount, sqlite3_int64 offset)
{
    sqlite3_file *real = realKillLayerFile(f);
    return real->pMethods->xRead(real, buffer, amount, offset);
}
int killLayerWrite(sqlite3_file *f, const void *buffer, int amount, sqlite3_int64 offset)
{
    // Each file opened through the layer counts, the journal as well as the database, and the
    // operation is counted whether or not the real write succeeds. Reads, locks and closes change
    // no file contents and are not counted.
    countKillPointOperation();
    sqlite3_file *real = realKillLayerFile(f);
    return real->pMethods->xWrite(real, buffer, amount, offset);
}
int killLayerTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    countKillPointOperation();
    sqlite3_file *real = realKillLayerFile(f);
    return real->pMethods->xTruncate(real, size);
}
int killLayerSync(sqlite3_file *f, int flags)
{
    countKillPointOperation();
    sqlite3_file *real = realKillLayerFile(f);
    return real->pMethods->xSync(real, flags);
}
int killLayerFileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    sqlite3_file *real = realKillLayerFile(f);
    return real->pMethods->xFileSize(real, size);
}
int killLayerLock(sqlite3_file *f, int level)
{
    sqlite3_file *real = realKillLayerFile(f);
    return real->pMethods->xLock(real, level);
}
int killLayerUnlock(sqlite3_file *f, int level)
{
    sqlite3_file *real = realKillLayerFile(f);
    return real->pMethods->xUnlock(real, level);
}
int killLayerCheckReservedLock(sqlite3_file *f, int *result)
{
    sqlite3_file *real = realKillLayerFile(f);
    return real->pMethods->xCheckReservedLock(real, result);
}
int killLayerFileControl(sqlite3_file *f, int op, void *argument)
{
    sqlite3_file *real = realKillLayerFile(f);
    return real->pMethods->xFileControl(real, op, argument);
}
int killLayerSectorSize(sqlite3_file *f)
{
    sqlite3_file *real = realKillLayerFile(f);
    return real->pMethods->xSectorSize(real);
}
int killLayerDeviceCharacteristics(sqlite3_file *f)
{
    sqlite3_file *real = realKillLayerFile(f);
    return real->pMethods->xDeviceCharacteristics(real);
}

// Version 1 of the file methods: the rollback journal the program uses needs no shared memory.
const sqlite3_io_methods killLayerMethods = {
    1,
    killLayerClose,
    killLayerRead,
    killLayerWrite,
    killLayerTruncate,
    killLayerSync,
    killLayerFileSize,
    killLayerLock,
    killLayerUnlock,
    killLayerCheckReservedLock,
    killLayerFileControl,
    killLayerSectorSize,
    killLayerDeviceCharacteristics,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

int killLayerOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
{
    KillLayer &layer = killLayer();
    auto *file = reinterpret_cast<KillLayerFile *>(f);
    // Tells SQLite that there is nothing to close, until the real open has set methods of its own.
    file->base.pMethods = nullptr;
    const int code = layer.real->xOpen(layer.real, name, file->real(), flags, outFlags);
    if (file->real()->pMethods)
        file->base.pMethods = &killLayerMethods;
    return code;
}

void installKillLayer(int killAt, const QList<int> &copyAt, const QString &folder, const QString &copies)
{
    KillLayer &layer = killLayer();
    layer.real = sqlite3_vfs_find(nullptr);
    // The copy keeps the real layer's other methods. Deleting a journal, for one, goes straight to
    // the real layer and is not a kill point.
    layer.vfs = *layer.real;
    layer.vfs.zName = "kelvora-test-kill-points";
    // Room for our part and, right behind it, for the real file that real() points to.
    layer.vfs.szOsFile = int(sizeof(KillLayerFile)) + layer.real->szOsFile;
    layer.vfs.xOpen = killLayerOpen;
    layer.vfs.pNext = nullptr;
    layer.killAt = killAt;
    layer.operations = 0;
    layer.copyAt = copyAt;
    layer.folder = folder;
    layer.copies = copies;
    // Made the default, so that connections which name no file layer are counted too.
    sqlite3_vfs_register(&layer.vfs, 1);
}

// ---------------------------------------------------------------------------------------------
// The child.

constexpr const char *killPointsReport = "killpoints.report";

// Leaves through _exit, so that the exit handlers and static destructors inherited from the test
// program do not run a second time in the child. Since _exit flushes nothing, the report is closed
// first.
[[noreturn]] void finishKillPointChild(const QString &folder, const QByteArray &report, int code)
{
    QFile file(QDir(folder).filePath(QString::fromLatin1(killPointsReport)));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(report);
        file.close();
    }
    _exit(code);
}

[[noreturn]] void runKillPointChild(const QString &folder, const KillPoints::Action &action, int killAt,
                                    const QList<int> &copyAt, const QString &copies)
{
    // Installed before the action opens anything: a file opened earlier would not be counted.
    installKillLayer(killAt, copyAt, folder, copies);
    CDBConnection::setDataFolderProvider([folder] { return folder; });
    // No exception may get past this function, or the child would unwind into its copy of the test
    // program and go on running tests.
    try {
        action.run();
    } catch (const std::exception &error) {
        finishKillPointChild(folder, QByteArray("failed: ") + error.what(), 3);
    } catch (...) {
        finishKillPointChild(folder, "failed", 3);
    }
    // Reached only when no kill happened. The number becomes ChildRun::operations in the parent.
    finishKillPointChild(folder, QByteArray::number(killLayer().operations), 0);
}

// The failure text in endKillPointChild() says "a minute", so the two change together.
constexpr qint64 killPointsPatience = 60000; // ms a child may take

pid_t startKillPointChild(const QString &folder, const KillPoints::Action &action, int killAt, const QList<int> &copyAt,
                          const QString &copies)
{
    // A report from an earlier run must not be taken for this child's.
    QFile::remove(QDir(folder).filePath(QString::fromLatin1(killPointsReport)));
    const pid_t child = fork();
    // The child never returns from this call. The parent goes on with the child's process id, or
    // with -1 when the fork failed.
    if (child == 0)
        runKillPointChild(folder, action, killAt, copyAt, copies);
    return child;
}

// How the child ended, from its status (ended false: it is still running and is killed now).
KillPoints::ChildRun endKillPointChild(pid_t child, bool ended, int status, const QString &folder, int killAt)
{
    KillPoints::ChildRun result;
    if (!ended) {
        kill(child, SIGKILL);
        // Waits for the killed child so that it does not remain as a zombie.
        waitpid(child, &status, 0);
        result.failure = QStringLiteral("the action did not end within a minute");
        return result;
    }
    if (WIFSIGNALED(status)) {
        // A SIGKILL is the expected end only when one was asked for: with killAt 0 the same
        // signal, sent from elsewhere, is a failure.
        result.killed = killAt > 0 && WTERMSIG(status) == SIGKILL;
        if (!result.killed)
            result.failure = QStringLiteral("the child died of signal %1").arg(WTERMSIG(status));
        return result;
    }
    QFile report(QDir(folder).filePath(QString::fromLatin1(killPointsReport)));
    const QByteArray text = report.open(QIODevice::ReadOnly) ? report.readAll() : QByteArray("no report");
    report.close();
    // Removed so that the folder holds only what the action left when it is checked.
    QFile::remove(report.fileName());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        result.failure = QString::fromUtf8(text);
        return result;
    }
    result.operations = text.toInt();
    return result;
}

// ---------------------------------------------------------------------------------------------
// The parent's look at a database file, on a plain SQLite handle of its own.

class KillPointsDatabase
{
public:
    // Opened without SQLITE_OPEN_CREATE, so a missing database is a failure and not a new empty
    // one.
    explicit KillPointsDatabase(const QString &path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            m_failure = QStringLiteral("cannot open %1").arg(path);
    }
    ~KillPointsDatabase() { sqlite3_close(m_db); }
    KillPointsDatabase(const KillPointsDatabase &) = delete;
    KillPointsDatabase &operator=(const KillPointsDatabase &) = delete;

    const QString &failure() const { return m_failure; }

    // Every row of the statement, each column as its text (Null as a marker).
    QList<QStringList> rows(const QString &sql)
    {
        // A failed statement gives the rows read so far and sets failure(). Later successes do not
        // clear it, so a caller can run several statements and ask once at the end.
        QList<QStringList> out;
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
            m_failure = QString::fromUtf8(sqlite3_errmsg(m_db)) + QStringLiteral(": ") + sql;
            return out;
        }
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            QStringList row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                // A null pointer means Null here, while an empty text comes as a pointer to an
                // empty string, so the two stay apart.
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, i));
                row << (text ? QString::fromUtf8(text) : QStringLiteral("<null>"));
            }
            out << row;
        }
        if (rc != SQLITE_DONE)
            m_failure = QString::fromUtf8(sqlite3_errmsg(m_db)) + QStringLiteral(": ") + sql;
        sqlite3_finalize(statement);
        return out;
    }

    // A digest of every row of the table: each value's type and bytes.
    QByteArray digest(const QString &table)
    {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        sqlite3_stmt *statement = nullptr;
        const QString quoted = QLatin1Char('"') + table + QLatin1Char('"');
        // The fixed order makes the digest depend on the rows and not on where they lie in the
        // file. A failure of this first statement is not recorded, since the second may succeed.
        if (sqlite3_prepare_v2(m_db, ("SELECT * FROM " + quoted + " ORDER BY rowid").toUtf8().constData(), -1, &statement, nullptr)
            != SQLITE_OK) {
            sqlite3_finalize(statement);
            statement = nullptr;
            // a table without rowid reads in key order
            if (sqlite3_prepare_v2(m_db, ("SELECT * FROM " + quoted).toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
                m_failure = QString::fromUtf8(sqlite3_errmsg(m_db));
                return {};
            }
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                // The type goes in ahead of the bytes: the integer 1 is hashed as "11|" and the
                // text "1" as "31|", so a value that changed only its type is noticed.
                const char type = char('0' + sqlite3_column_type(statement, i));
                hash.addData(QByteArrayView(&type, 1));
                // Asked for before the size, as SQLite advises, because the call may convert the
                // value. It gives null for Null and for an empty blob, which their types tell
                // apart.
                const void *bytes = sqlite3_column_blob(statement, i);
                const int size = sqlite3_column_bytes(statement, i);
                if (bytes)
                    hash.addData(QByteArrayView(static_cast<const char *>(bytes), size));
                // Marks where a value ends: the texts "ab" and "c" give "3ab|3c|", while "a" and
                // "bc" give "3a|3bc|".
                hash.addData(QByteArrayView("|", 1));
            }
            hash.addData(QByteArrayView("\n", 1));
        }
        sqlite3_finalize(statement);
        return hash.result();
    }

private:
    sqlite3 *m_db = nullptr;
    QString m_failure;
};

// The keys rows refer to by name, with the table that holds them.
struct KillPointsKey
{
    // The column has the same name in the owner's table and in the tables that refer to it, and
    // inspect() relies on this in its query.
    const char *column;
    const char *owner;
};
constexpr KillPointsKey killPointsKeys[] = {
    {"PartyID", "Parties"},         {"GroupID", "GroupIDs"},     {"GuestID", "GuestNames"},
    {"PartyGroupID", "PartyDetails"}, {"BusinessID", "Businesses"}, {"BusinessAssignmentID", "BusinessPartyAssignments"},
};

QStringList killPointsTables(KillPointsDatabase &db)
{
    QStringList tables;
    // Leaves out the statistics that ANALYZE writes. Other tables of SQLite's own, such as
    // sqlite_sequence, stay in and are compared like the program's.
    for (const QStringList &row : db.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                         "AND name NOT LIKE 'sqlite_stat%' ORDER BY name")))
        tables << row.at(0);
    return tables;
}

QString killPointsDifference(const QMap<QString, QByteArray> &now, const QMap<QString, QByteArray> &before,
                             const QMap<QString, QByteArray> &after)
{
    QStringList fromBefore;
    QStringList fromAfter;
    // In a half-written database a table can be in both lists, when it matches neither state. A
    // table that one of the states lacks has an empty digest there and so counts as different.
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        if (before.value(it.key()) != it.value())
            fromBefore << it.key();
        if (after.value(it.key()) != it.value())
            fromAfter << it.key();
    }
    return QStringLiteral("tables changed from before: %1; tables not yet as after: %2")
        .arg(fromBefore.join(QStringLiteral(", ")), fromAfter.join(QStringLiteral(", ")));
}

QByteArray killPointsFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opens the database as the next start would: a hot journal left by the kill is rolled back.
void rollBackKillPointsJournal(const QString &path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

bool copyKillPointsFixture(const QString &fixture, const QString &folder)
{
    QDir dir(folder);
    // Clears out the last run's files, a leftover journal among them, which would otherwise be
    // applied to the fresh copy. QFile::copy also refuses to overwrite an existing file.
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
        dir.remove(name);
    return QFile::copy(fixture, dir.filePath(QString::fromLatin1(CDBConnection::databaseFileName)));
}

} // namespace

namespace KillPoints {

ChildRun runInChild(const QString &folder, const Action &action, int killAt, const QList<int> &copyAt, const QString &copies)
{
    const pid_t child = startKillPointChild(folder, action, killAt, copyAt, copies);
    if (child < 0)
        return {false, 0, QStringLiteral("fork failed")};
    int status = 0;
    QElapsedTimer waited;
    waited.start();
    pid_t ended;
    // waitpid has no time limit of its own, so it is polled without blocking until the child ends
    // or its time is up. A result still 0 after the loop means that the child is running.
    while ((ended = waitpid(child, &status, WNOHANG)) == 0 && waited.elapsed() < killPointsPatience)
        QThread::usleep(200);
    return endKillPointChild(child, ended != 0, status, folder, killAt);
}

QList<int> spread(int operations, int limit)
{
    QList<int> points;
    // With few operations each one is a kill point. With none the list is empty.
    if (operations <= limit) {
        for (int i = 1; i <= operations; ++i)
            points << i;
        return points;
    }
    for (int i = 0; i < limit; ++i) {
        // Spaced evenly with the first and the last operation included: 10 operations with a limit
        // of 4 give 1, 4, 7 and 10. The limit must be at least 2 here because of the division, and
        // the 64-bit product keeps large counts from overflowing.
        const int point = 1 + int((qint64(operations - 1) * i) / (limit - 1));
        if (points.isEmpty() || points.last() != point)
            points << point;
    }
    return points;
}

Inspection inspect(const QString &databasePath)
{
    Inspection found;
    KillPointsDatabase db(databasePath);
    if (!db.failure().isEmpty()) {
        found.problems << db.failure();
        return found;
    }
    // the first read rolls a hot journal back, as the next start would
    const QList<QStringList> integrity = db.rows(QStringLiteral("PRAGMA integrity_check"));
    // A whole database answers with the single row "ok". Otherwise only the first row of the
    // answer is reported.
    if (integrity != QList<QStringList>{{QStringLiteral("ok")}})
        found.problems << QStringLiteral("integrity_check: ") + integrity.value(0).join(QLatin1Char(' '));
    // Covers the foreign keys declared in the schema. The search by column name below also finds
    // broken references that no declaration covers.
    for (const QStringList &row : db.rows(QStringLiteral("PRAGMA foreign_key_check")))
        found.problems << QStringLiteral("foreign_key_check: ") + row.join(QLatin1Char(' '));
    for (const QString &table : killPointsTables(db)) {
        found.contents.insert(table, db.digest(table));
        // In a row of table_info, 1 is the column's name and 2 its declared type.
        for (const QStringList &column : db.rows(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table))) {
            // a key column holds integers; a text column of the same name holds lists of them
            if (column.at(2).compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) != 0)
                continue;
            for (const KillPointsKey &key : killPointsKeys) {
                const QString owner = QString::fromLatin1(key.owner);
                // In the owner's table the column is the key itself and not a reference.
                if (table == owner || column.at(1).compare(QLatin1String(key.column), Qt::CaseInsensitive) != 0)
                    continue;
                // Null and 0 both stand for no reference. With 1 to 4 in the owner's table, rows
                // holding Null, 0, 3 and 5 give a count of 1, for the 5.
                const QList<QStringList> orphans = db.rows(
                    QStringLiteral("SELECT count(*) FROM \"%1\" WHERE %2 IS NOT NULL AND %2 <> 0 AND %2 NOT IN (SELECT %2 FROM %3)")
                        .arg(table, column.at(1), owner));
                if (orphans.value(0).value(0) != QLatin1String("0"))
                    found.problems << QStringLiteral("%1 rows of %2 name no %3 row by %4")
                                          .arg(orphans.value(0).value(0), table, owner, column.at(1));
            }
        }
    }
    // Asked last, so that a statement that failed anywhere above is reported as a problem too.
    if (!db.failure().isEmpty())
        found.problems << db.failure();
    return found;
}

QStringList killTest(const QString &fixtureDatabase, const Action &action, int limit)
{
    QStringList failures;
    QTemporaryDir work;
    if (!work.isValid() || !copyKillPointsFixture(fixtureDatabase, work.path()))
        return {QStringLiteral("cannot copy the fixture")};
    const QString database = QDir(work.path()).filePath(QString::fromLatin1(CDBConnection::databaseFileName));
    // Problems the fixture already has would turn up again at every kill point and be blamed on
    // the action.
    const Inspection fixture = inspect(fixtureDatabase);
    if (!fixture.problems.isEmpty())
        return {QStringLiteral("the fixture: ") + fixture.problems.join(QStringLiteral("; "))};
    const QMap<QString, QByteArray> &before = fixture.contents;

    const ChildRun whole = runInChild(work.path(), action, 0);
    if (!whole.failure.isEmpty())
        return {QStringLiteral("the uninterrupted run failed: ") + whole.failure};
    // Comes before the file's bytes are read for afterBytes, because the inspection may itself
    // change the file by rolling a journal back.
    const Inspection after = inspect(database);
    // A file that is byte for byte the fixture or the file after the uninterrupted run (both checked
    // whole) needs no look of its own.
    const QByteArray beforeBytes = killPointsFileBytes(fixtureDatabase);
    const QByteArray afterBytes = killPointsFileBytes(database);
    // If nothing changed, before and after are the same and the comparison would prove nothing. An
    // action with its own check may do its work outside the tables, so it is let through.
    if (after.contents == before && !action.check)
        return {QStringLiteral("the uninterrupted run changed nothing")};
    for (const QString &problem : after.problems)
        failures << QStringLiteral("after the uninterrupted run: ") + problem;
    if (action.check) {
        const QString problem = action.check(work.path());
        if (!problem.isEmpty())
            failures << QStringLiteral("after the uninterrupted run: ") + problem;
    }

    // One more run, killed just before the last kill point; before each earlier one it copies the
    // folder's files as a kill there would leave them (the action runs the same way every time).
    QList<int> points = spread(whole.operations, limit);
    // The last point is always the run's final operation. There must be at least one point to
    // take, so the action has to make at least one counted operation.
    const int last = points.takeLast();
    const QString copies = QDir(work.path()).filePath(QStringLiteral("copies"));
    if (!copyKillPointsFixture(fixtureDatabase, work.path()))
        return failures << QStringLiteral("cannot copy the fixture");
    const ChildRun killed = runInChild(work.path(), action, last, points, copies);
    // A run that ended by itself has no failure text but was not killed either: it made fewer
    // operations than the first run, so the points do not fit it.
    if (!killed.failure.isEmpty() || !killed.killed)
        return failures << QStringLiteral("the run to kill at operation %1 was not killed: %2").arg(last).arg(killed.failure);
    // The work folder stands for the last point, because the child died there, and each earlier
    // point has its copy. Points 1, 4, 7 and 10 are checked in the order 7, 4, 1, 10.
    QList<QPair<int, QString>> left{{last, work.path()}};
    for (const int point : points)
        left.prepend({point, QDir(copies).filePath(QString::number(point))});
    for (const auto &[point, folder] : left) {
        const QString where = QStringLiteral("killed before operation %1 of %2: ").arg(point).arg(whole.operations);
        const QString file = QDir(folder).filePath(QString::fromLatin1(CDBConnection::databaseFileName));
        if (!QFile::exists(file)) {
            failures << where + QStringLiteral("no database");
            continue;
        }
        // Must come before the bytes are read: with its journal still waiting, the file can hold a
        // mixture of old and new pages that the next start would undo.
        rollBackKillPointsJournal(file);
        const QByteArray bytes = killPointsFileBytes(file);
        // The bytes only save time. A file that differs in them, through its header or page
        // layout, can still hold the same rows, and its digests then decide.
        const Inspection now = bytes == beforeBytes  ? Inspection{before, {}}
                               : bytes == afterBytes ? after
                                                     : inspect(file);
        for (const QString &problem : now.problems)
            failures << where + problem;
        // Every table must match the same one of the two states. Some tables as before and others
        // as after mean that the action's changes were not made in one transaction.
        if (now.contents != before && now.contents != after.contents)
            failures << where + QStringLiteral("half-written: ") + killPointsDifference(now.contents, before, after.contents);
        if (action.check) {
            // Runs on the folder after the rollback, so the action's own check sees the database
            // as the next start would.
            const QString problem = action.check(folder);
            if (!problem.isEmpty())
                failures << where + problem;
        }
    }
    return failures;
}

} // namespace KillPoints
