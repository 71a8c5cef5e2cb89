/*
 * Compacts a SQLite database by writing a fresh copy beside it and renaming that copy over the
 * original. The steps run in a fixed order: lock the database, copy it, force the copy to disk,
 * check it, give it the permissions, rename it, then release the lock. The connection to the old
 * file stays open until after the rename, so other connections cannot write changes that the copy
 * would lack. Failures are thrown as DbError, and the destructor then closes the connection and
 * clears away an unused copy.
 */
#include "app/compaction.h"

#include "platform/dberror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// How long the compaction waits for another connection to let go of the file.
constexpr int lockWaitMs = 1000;

DbError compactSqliteError(sqlite3 *db, int code, const QString &context)
{
    // The low byte of an extended result code is its primary code: SQLITE_BUSY_RECOVERY is 261,
    // and 261 & 255 gives 5, SQLITE_BUSY. The error itself carries the full code.
    const int primary = code & 0xff;
    const QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
    const DbError::Kind kind = (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) ? DbError::Kind::Busy
                                                                                    : DbError::Kind::General;
    return DbError(kind, context.isEmpty() ? text : text + QStringLiteral(" (") + context + QLatin1Char(')'), code);
}

void compactCheck(sqlite3 *db, int code, const QString &context = QString())
{
    // Stepping a statement reports success as a row or as done, so these two pass as well as
    // SQLITE_OK.
    if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW)
        throw compactSqliteError(db, code, context);
}

[[noreturn]] void compactFileError(const QString &what, const QString &path, int error)
{
    throw DbError(DbError::Kind::General,
                  what + QStringLiteral(" ") + QDir::toNativeSeparators(path) + QStringLiteral(": ")
                      + QString::fromLocal8Bit(std::strerror(error)),
                  0);
}

// Forces a file's (or folder's) content to the disk.
void compactSyncToDisk(const QString &path, bool folder)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), folder ? (O_RDONLY | O_DIRECTORY) : O_RDONLY);
    if (fd < 0)
        compactFileError(QStringLiteral("Cannot open"), path, errno);
    const int result = ::fsync(fd);
    // Saved before the close, which may overwrite errno.
    const int error = errno;
    ::close(fd);
    if (result != 0)
        compactFileError(QStringLiteral("Cannot write to the disk"), path, error);
}

void execute(sqlite3 *db, const char *sql)
{
    char *message = nullptr;
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    // The message is a copy that the caller must free. compactCheck reads the same text from the
    // connection, so it is not needed here.
    sqlite3_free(message);
    compactCheck(db, code);
}

} // namespace

Compaction::Compaction(QString databasePath, QString workPath)
    : m_databasePath(std::move(databasePath)), m_workPath(std::move(workPath))
{
}

Compaction::~Compaction()
{
    // The connection is closed first. The work file is removed only if this object may have made
    // it and it has not become the database.
    unlock();
    if (m_copied && !m_replaced)
        QFile::remove(m_workPath);
}

void Compaction::unlock()
{
    if (m_db) {
        sqlite3_close_v2(m_db);
        // Cleared so that a second call does nothing: run() unlocks explicitly, and the destructor
        // does so again.
        m_db = nullptr;
    }
}

QString Compaction::readVersion(const QString &path, int busyTimeoutMs)
{
    sqlite3 *db = nullptr;
    const QByteArray native = QFile::encodeName(path);
    int code = sqlite3_open_v2(native.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    // SQLite can hand back a connection even when opening fails, and it must be closed too. The
    // closer copies the pointer, so it has to stand after the open and before the first check that
    // can throw.
    struct Closer
    {
        sqlite3 *db;
        ~Closer() { sqlite3_close_v2(db); }
    } closer{db};
    compactCheck(db, code);
    sqlite3_busy_timeout(db, busyTimeoutMs);
    sqlite3_stmt *statement = nullptr;
    code = sqlite3_prepare_v2(db, "SELECT DatabaseVersion FROM DBInfo", -1, &statement, nullptr);
    compactCheck(db, code);
    code = sqlite3_step(statement);
    QString version;
    if (code == SQLITE_ROW) {
        // The text belongs to the statement and is gone once it is finalized, hence the copy into
        // a QString. A NULL version gives an empty string, while a table without rows is an error.
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
        version = text ? QString::fromUtf8(text) : QString();
    }
    sqlite3_finalize(statement);
    if (code == SQLITE_DONE)
        throw DbError(DbError::Kind::General,
                      QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    compactCheck(db, code);
    return version;
}

void Compaction::compactIntoWorkFile()
{
    const QByteArray native = QFile::encodeName(m_databasePath);
    int code = sqlite3_open_v2(native.constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
    compactCheck(m_db, code);
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, lockWaitMs);

    // In exclusive locking mode the connection keeps the exclusive lock that the empty write
    // transaction takes, through the copy and the check, until it is closed after the rename. A
    // journal left by a program that broke off is rolled back first.
    execute(m_db, "PRAGMA locking_mode = EXCLUSIVE");
    execute(m_db, "BEGIN EXCLUSIVE");
    // VACUUM cannot run inside a transaction, so this one is ended first; the locking mode is what
    // keeps the lock afterwards.
    execute(m_db, "COMMIT");

    sqlite3_stmt *statement = nullptr;
    // The path is bound as a parameter, so quotes in it need no escaping.
    code = sqlite3_prepare_v2(m_db, "VACUUM INTO ?1", -1, &statement, nullptr);
    compactCheck(m_db, code);
    const QByteArray work = QFile::encodeName(m_workPath);
    sqlite3_bind_text(statement, 1, work.constData(), int(work.size()), SQLITE_TRANSIENT);
    // From here on a work file may exist that is ours to remove (unless one was there already, which
    // makes the copy fail and is left alone).
    m_copied = !QFileInfo::exists(m_workPath);
    code = sqlite3_step(statement);
    // Finalized before the check, so that a throw does not leave the statement open.
    sqlite3_finalize(statement);
    compactCheck(m_db, code);

    // The content must be on the disk before the rename, or a power failure could leave the
    // database's name on an incomplete file. Reading the version then shows that the copy opens
    // and has its DBInfo row.
    compactSyncToDisk(m_workPath, false);
    readVersion(m_workPath);
    // The copy takes the place of the database with the database's permissions.
    const QFileDevice::Permissions permissions = QFile::permissions(m_databasePath);
    if (permissions && !QFile::setPermissions(m_workPath, permissions))
        compactFileError(QStringLiteral("Cannot set the permissions of"), m_workPath, EPERM);
}

void Compaction::replaceDatabase()
{
    const QByteArray from = QFile::encodeName(m_workPath);
    const QByteArray to = QFile::encodeName(m_databasePath);
    // A rename within one file system swaps the file in one step, so a reader finds either the old
    // database or the new one. It fails across file systems, which leaves the original in place.
    if (std::rename(from.constData(), to.constData()) != 0)
        compactFileError(QStringLiteral("Cannot replace"), m_databasePath, errno);
    m_replaced = true;
    // Syncing the folder makes the new name itself durable. An error here is reported although the
    // replacement has already taken place.
    compactSyncToDisk(QFileInfo(m_databasePath).absolutePath(), true);
}

void Compaction::run(const QString &databasePath, const QString &workPath)
{
    Compaction compaction(databasePath, workPath);
    compaction.compactIntoWorkFile();
    compaction.replaceDatabase();
    compaction.unlock();
}
