#include "app/model/compaction.h"

#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/fileswap.h"
#include "platform/sqliteerror.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <sqlite3.h>

#include <cerrno>
#include <utility>

namespace {

// How long the compaction waits for another connection to let go of the file.
constexpr int compactionLockWaitMs = 1000;

void compactionExecute(sqlite3 *db, const char *sql)
{
    char *message = nullptr;
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    sqlite3_free(message);
    sqliteCheck(db, code);
}

// SQLite's default page cache (2 MB), which the compaction's own connection has too. The copy takes
// the source connection's cache size for itself, and with a large cache the copy of a whole file
// fills two caches of its size: memory taken from the system page by page, which costs more than
// reading the file.
constexpr int compactionCacheSize = -2000;

int compactionPragmaValue(sqlite3 *db, const char *pragma)
{
    sqlite3_stmt *statement = nullptr;
    sqliteCheck(db, sqlite3_prepare_v2(db, pragma, -1, &statement, nullptr));
    const int code = sqlite3_step(statement);
    const int value = code == SQLITE_ROW ? sqlite3_column_int(statement, 0) : 0;
    sqlite3_finalize(statement);
    sqliteCheck(db, code);
    return value;
}

void compactionSetCacheSize(sqlite3 *db, int size)
{
    const QByteArray sql = "PRAGMA cache_size = " + QByteArray::number(size);
    compactionExecute(db, sql.constData());
}

} // namespace

Compaction::Compaction(QString databasePath, QString workPath)
    : m_databasePath(std::move(databasePath)), m_workPath(std::move(workPath))
{
}

Compaction::Compaction(std::unique_ptr<Connection> connection, QString workPath)
    : m_databasePath(connection->filePath()), m_workPath(std::move(workPath)), m_lent(std::move(connection)),
      m_borrowed(m_lent->nativeHandle())
{
}

Compaction::~Compaction()
{
    try {
        unlock();
    } catch (const DbError &) {
        // Only where an earlier failure ends the compaction, which is the one told: the connection
        // is closed all the same, and with it its lock.
    }
    if (m_copied && !m_replaced)
        QFile::remove(m_workPath);
}

void Compaction::unlock()
{
    sqlite3 *db = std::exchange(m_db, nullptr);
    // The connection is let go of whatever giving it back does: a failure leaves its session to the
    // handles that share it and is told.
    const auto release = qScopeGuard([this, db] {
        if (db && db != m_borrowed)
            sqlite3_close_v2(db);
        m_lent.reset(); // closing the session's last handle releases the lock
    });
    if (db && db == m_borrowed && m_lent->sharesSession())
        giveBackBorrowedConnection(db);
}

// Back in the normal locking mode a connection lets go of its lock only the next time it reads the
// file, so it reads once here: the schema version in the file's header, which needs no reading of
// the schema (the copy made the connection forget it). It does not wait: a connection that has to
// wait for the file holds no lock on it, so a busy file is no failure there.
void Compaction::giveBackBorrowedConnection(sqlite3 *db)
{
    compactionExecute(db, "PRAGMA main.locking_mode = NORMAL");
    sqlite3_busy_timeout(db, 0);
    char *message = nullptr;
    const int code = sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, &message);
    sqlite3_free(message);
    sqlite3_busy_timeout(db, m_borrowedBusyTimeoutMs);
    if ((code & 0xff) != SQLITE_BUSY)
        sqliteCheck(db, code);
    compactionSetCacheSize(db, m_borrowedCacheSize);
}

void Compaction::copyInto(sqlite3 *db, const QString &path)
{
    sqlite3_stmt *statement = nullptr;
    sqliteCheck(db, sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &statement, nullptr));
    const QByteArray native = QFile::encodeName(path);
    int code = sqlite3_bind_text(statement, 1, native.constData(), int(native.size()), SQLITE_TRANSIENT);
    if (code == SQLITE_OK)
        code = sqlite3_step(statement);
    sqlite3_finalize(statement);
    sqliteCheck(db, code, path);
}

QString Compaction::readVersion(const QString &path, int busyTimeoutMs)
{
    sqlite3 *db = nullptr;
    const QByteArray native = QFile::encodeName(path);
    int code = sqlite3_open_v2(native.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    struct Closer
    {
        sqlite3 *db;
        ~Closer() { sqlite3_close_v2(db); }
    } closer{db};
    sqliteCheck(db, code, path);
    sqlite3_busy_timeout(db, busyTimeoutMs);
    sqlite3_stmt *statement = nullptr;
    code = sqlite3_prepare_v2(db, "SELECT DatabaseVersion FROM DBInfo", -1, &statement, nullptr);
    if ((code & 0xff) == SQLITE_ERROR) // no DBInfo table: a database of another program
        throw DbError(DbError::Kind::General, damagedDatabaseText(), sqliteFailure(db, code, path).detail(), code);
    sqliteCheck(db, code, path);
    code = sqlite3_step(statement);
    QString version;
    if (code == SQLITE_ROW) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
        version = text ? QString::fromUtf8(text) : QString();
    }
    sqlite3_finalize(statement);
    if (code == SQLITE_DONE)
        throw DbError(DbError::Kind::General, damagedDatabaseText(),
                      QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."), 0);
    sqliteCheck(db, code, path);
    return version;
}

void Compaction::openOwnConnection()
{
    const QByteArray native = QFile::encodeName(m_databasePath);
    const int code = sqlite3_open_v2(native.constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
    sqliteCheck(m_db, code);
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, compactionLockWaitMs);
}

void Compaction::lockWithBorrowedConnection()
{
    m_db = m_borrowed;
    m_borrowedBusyTimeoutMs = compactionPragmaValue(m_db, "PRAGMA busy_timeout");
    m_borrowedCacheSize = compactionPragmaValue(m_db, "PRAGMA cache_size");
    sqlite3_busy_timeout(m_db, compactionLockWaitMs);
    compactionSetCacheSize(m_db, compactionCacheSize);
}

// In exclusive locking mode the connection keeps the exclusive lock that the empty write
// transaction takes, through the copy and the check, until it is closed or given back after the
// rename. A journal left by a program that broke off is rolled back first. Only the database file
// is put in that mode: the copy, a new file no one else knows, would otherwise keep its journal
// and write it to the disk twice more when it commits.
void Compaction::lockExclusively()
{
    compactionExecute(m_db, "PRAGMA main.locking_mode = EXCLUSIVE");
    compactionExecute(m_db, "BEGIN EXCLUSIVE");
    compactionExecute(m_db, "COMMIT");
}

void Compaction::compactIntoWorkFile()
{
    if (m_borrowed)
        lockWithBorrowedConnection();
    else
        openOwnConnection();
    lockExclusively();

    // From here on a work file may exist that is ours to remove (unless one was there already, which
    // makes the copy fail and is left alone).
    m_copied = !QFileInfo::exists(m_workPath);
    copyInto(m_db, m_workPath);

    FileSwap::syncToDisk(m_workPath, false);
    readVersion(m_workPath);
    // The copy takes the place of the database with the database's permissions.
    const QFileDevice::Permissions permissions = QFile::permissions(m_databasePath);
    if (permissions && !QFile::setPermissions(m_workPath, permissions))
        FileSwap::fileFailure(QStringLiteral("Cannot set the permissions of"), m_workPath, EPERM);
}

void Compaction::replaceDatabase()
{
    FileSwap::renameOver(m_workPath, m_databasePath);
    m_replaced = true;
}

void Compaction::run(const QString &databasePath, const QString &workPath)
{
    Compaction compaction(databasePath, workPath);
    compaction.compactIntoWorkFile();
    compaction.replaceDatabase();
    compaction.unlock();
}
