/*
 * Backs up the live database into one compacted file and restores it from such a file. Both ways
 * follow one pattern: build a checked work file beside the target, then rename it over the target,
 * so a failure before the rename leaves the old file as it was. writeBackup and restoreFrom wrap
 * the inner functions to reword the error of a full disk. Destructors clean up after a throw:
 * WorkFile deletes an unfinished copy and BackupSqliteHandle closes its database. step() is called
 * ahead of the stages, so that a hook can stop the work at a chosen one.
 */
#include "app/model/backuprestore.h"

#include "app/model/compaction.h"
#include "app/model/module1_shell.h"
#include "platform/cdbconnection.h"
#include "platform/dberror.h"
#include "platform/fileswap.h"
#include "platform/localetext.h"
#include "platform/sqliteerror.h"
#include "platform/userfolders.h"
#include "version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <cmath>
#include <sys/stat.h>

namespace BackupRestore {

namespace {

// The hook is a static inside a function, so it exists at its first use whatever the order in
// which the program's statics are built. The reference lets setFailureHook replace it.
std::function<void(Step)> &failureHook()
{
    static std::function<void(Step)> hook;
    return hook;
}

// A hook that throws leaves by the same cleanup path as a real failure of the stage that follows.
void step(Step s)
{
    if (failureHook())
        failureHook()(s);
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// A raw SQLite handle that closes itself.
struct BackupSqliteHandle
{
    sqlite3 *db = nullptr;
    BackupSqliteHandle() = default;
    BackupSqliteHandle(const QString &path, int flags)
    {
        const QByteArray name = QFile::encodeName(path);
        const int code = sqlite3_open_v2(name.constData(), &db, flags, nullptr);
        if (code != SQLITE_OK) {
            // SQLite may hand out a handle even when the open fails. The error is read from it
            // before it is closed, and it is closed here because the destructor does not run for
            // an object whose constructor throws.
            const DbError failure = sqliteFailure(db, code, native(path));
            sqlite3_close_v2(db);
            db = nullptr;
            throw failure;
        }
        // Extended codes let isDamagedOrForeign tell a short read from other input errors.
        sqlite3_extended_result_codes(db, 1);
        // A locked file is tried for up to a second before SQLite reports it as busy.
        sqlite3_busy_timeout(db, 1000);
    }
    ~BackupSqliteHandle() { close(); }
    BackupSqliteHandle(const BackupSqliteHandle &) = delete;
    BackupSqliteHandle &operator=(const BackupSqliteHandle &) = delete;
    void close()
    {
        if (db)
            sqlite3_close_v2(db);
        // Cleared so that the destructor does nothing after an explicit close().
        db = nullptr;
    }
    void exec(const char *sql)
    {
        char *message = nullptr;
        const int code = sqlite3_exec(db, sql, nullptr, nullptr, &message);
        // Freed ahead of the check, so that a throw there cannot leak it; freeing a null message
        // is allowed.
        sqlite3_free(message);
        sqliteCheck(db, code);
    }
};

// A free name for a work file beside the target (the file itself is not left behind). The pattern
// is the one removeLeftOverWorkFiles() looks for.
QString workFileBeside(const QString &target)
{
    const QFileInfo info(target);
    // The work file shares the target's folder so that the later rename stays within one file
    // system. Qt replaces XXXXXX with six characters: for "family.bak" the name may be
    // ".family.bak.k3QxZp.part".
    QTemporaryFile probe(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX.part"));
    probe.setAutoRemove(true);
    if (!probe.open())
        throw DbError(DbError::Kind::General, QStringLiteral("Cannot write to the folder ") + native(info.absolutePath())
                                                  + QStringLiteral(": ") + probe.errorString());
    return probe.fileName(); // removed when probe goes
}

// Removes the work file unless it was taken into place.
struct WorkFile
{
    QString path;
    bool kept = false;
    ~WorkFile()
    {
        // Runs on return and on a throw alike. The callers set kept only after the rename, when
        // the path no longer holds a work file.
        if (!kept && !path.isEmpty())
            QFile::remove(path);
    }
};

QString canonicalOrAbsolute(const QString &path)
{
    const QFileInfo info(path);
    // Qt gives an empty canonical path for a file that does not exist, hence the second way below.
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // A file that does not exist yet: its folder's real path and its name.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + QLatin1Char('/') + info.fileName();
}

// Steps 1 to 3 of a restore: the backup, read only, compacted into the work file, marked and
// checked. Throws NotOurDatabase for a database of another program.
void copyBackupForRestore(const QString &backupPath, const QString &workPath, const QString &live)
{
    // 1. The backup, read only, compacted into a work file beside the live database.
    {
        step(Step::CompactRestore);
        // Opened read only, so the user's backup stays unchanged; the marker is updated in the
        // work file.
        BackupSqliteHandle source(backupPath, SQLITE_OPEN_READONLY);
        Compaction::copyInto(source.db, workPath);
    }

    // 2. The marker of the copy: "Nimbrel", or "Daybrim!" which becomes "Nimbrel".
    {
        step(Step::MarkRestore);
        BackupSqliteHandle copy(workPath, SQLITE_OPEN_READWRITE);
        sqlite3_stmt *statement = nullptr;
        int code = sqlite3_prepare_v2(copy.db, "Select DatabaseName,DatabaseVersion from DBInfo", -1, &statement, nullptr);
        if (code != SQLITE_OK) {
            // No DBInfo table (or no such column): a database of another kind.
            const QString text = QString::fromUtf8(sqlite3_errmsg(copy.db));
            // SQLite reports both cases with its general error code, so the message text has to
            // tell a foreign database from a real failure.
            if (text.startsWith(QLatin1String("no such table")) || text.startsWith(QLatin1String("no such column")))
                throw NotOurDatabase();
            throw sqliteFailure(copy.db, code);
        }
        code = sqlite3_step(statement);
        QString name;
        bool isNull = true;
        if (code == SQLITE_ROW && sqlite3_column_type(statement, 0) != SQLITE_NULL) {
            isNull = false;
            // Copied now, because SQLite's text pointer is no longer valid once the statement is
            // finalized.
            name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        }
        // Finalized before the throws below, which would otherwise leak the statement, and before
        // the UPDATE, so that no read is still open on the table.
        sqlite3_finalize(statement);
        if (code != SQLITE_ROW && code != SQLITE_DONE)
            throw sqliteFailure(copy.db, code);
        // An empty table, a null name and any other name are refused. Only the first row is looked
        // at, and case counts.
        if (code == SQLITE_DONE || isNull || (name != QLatin1String("Nimbrel") && name != QLatin1String("Daybrim!")))
            throw NotOurDatabase();
        copy.exec("UPDATE DBInfo SET DatabaseName = 'Nimbrel'");
    }

    // 3. The copy checked and forced to the disk.
    {
        step(Step::CheckRestore);
        BackupSqliteHandle copy(workPath, SQLITE_OPEN_READONLY);
        sqlite3_stmt *statement = nullptr;
        // quick_check returns the single row "ok" when it finds nothing wrong and otherwise rows
        // that describe the problems, so the first row decides.
        sqliteCheck(copy.db, sqlite3_prepare_v2(copy.db, "PRAGMA quick_check", -1, &statement, nullptr));
        const int code = sqlite3_step(statement);
        const QString result = code == SQLITE_ROW
                                   ? QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)))
                                   : QString();
        sqlite3_finalize(statement);
        sqliteCheck(copy.db, code);
        if (result != QLatin1String("ok"))
            throw NotOurDatabase();
        copy.close();
        Compaction::readVersion(workPath);
        FileSwap::syncToDisk(workPath, false);
        const QFileDevice::Permissions permissions = QFile::permissions(live);
        // Qt gives no permissions for a missing live file, and the copy then keeps its own.
        // Otherwise it takes over those of the live file with read and write for the owner added:
        // 0444 becomes 0644.
        if (permissions)
            QFile::setPermissions(workPath, permissions | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    }
}

// A file that is no database or a damaged one, as SQLite reports it while reading.
bool isDamagedOrForeign(const DbError &error)
{
    const int code = error.nativeCode();
    // The low byte of an extended code is its primary code. A short read is 522, whose low byte is
    // 10, the code shared by all input and output errors, so it is compared whole; otherwise a
    // failing disk would pass for a foreign file.
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || code == SQLITE_IOERR_SHORT_READ;
}

} // namespace

void setFailureHook(std::function<void(Step)> hook)
{
    // An empty function switches the hook off.
    failureHook() = std::move(hook);
}

NotOurDatabase::NotOurDatabase()
    : std::runtime_error((QStringLiteral("The file is not a ") + Version::productNameText()
                          + QStringLiteral(" database.  Unable to restore this file."))
                             .toStdString())
{
}

void removeLeftOverWorkFiles(const QString &target)
{
    const QFileInfo info(target);
    QDir folder(info.absolutePath());
    // The six question marks match the characters that workFileBeside has filled in; "-journal" is
    // what SQLite appends to name the journal of a work file. The leading dot hides these files on
    // Unix, so the filter has to ask for hidden ones.
    const QString stem = QLatin1Char('.') + info.fileName() + QStringLiteral(".??????.part");
    const QStringList leftOver = folder.entryList({stem, stem + QStringLiteral("-journal")},
                                                  QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : leftOver)
        folder.remove(name);
}

QString liveDatabasePath()
{
    return CDBConnection::databasePath();
}

QString proposedBackupPath()
{
    const QString name = QString::fromLatin1(CDBConnection::databaseFileName);
    // Cuts four characters, a dot and three letters: "abcd.xyz" gives "abcd.bak". A
    // databaseFileName with an extension of another length would need another cut.
    return CDBConnection::dataFolder() + QLatin1Char('/') + name.left(name.size() - 4) + QStringLiteral(".bak");
}

QString safetyCopyPath()
{
    return CDBConnection::dataFolder() + QStringLiteral("/Nimbrelbak.tmp");
}

bool namesLiveDatabase(const QString &path)
{
    if (path.trimmed().isEmpty())
        return false;
    const QFileInfo file(path);
    const QFileInfo live(liveDatabasePath());
    if (file.exists() && live.exists()) {
        // Also a hard link or another spelling of the same file.
        struct stat a {};
        struct stat b {};
        // Device and inode number together identify a file. If either call fails, the resolved
        // paths are compared instead.
        if (::stat(QFile::encodeName(file.absoluteFilePath()).constData(), &a) == 0
            && ::stat(QFile::encodeName(live.absoluteFilePath()).constData(), &b) == 0)
            return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    }
    return canonicalOrAbsolute(path) == canonicalOrAbsolute(liveDatabasePath());
}

QString liveDatabaseRefusal(const QString &path)
{
    return QStringLiteral("The file ") + native(path) + QStringLiteral(" is the ") + Version::productNameText()
           + QStringLiteral(" database itself.  Please choose another file.");
}

QString withBackupExtension(const QString &path)
{
    return withExtension(path, QStringLiteral("bak"));
}

Space checkSpace(const QString &backupPath)
{
    const QFileInfo live(liveDatabasePath());
    if (!live.isFile())
        throw DbError(DbError::Kind::General, QStringLiteral("File not found: ") + native(live.absoluteFilePath()));
    Space space;
    space.drive = DiskSpaceSource::current().diskName(backupPath);
    const double freeKB = Module1::GetFreeDiskSpaceKB(backupPath);
    space.freeKB = freeKB < 0 ? -1 : qint64(std::nearbyint(freeKB)); // halves to even
    // Rounded like the free space: 2560 bytes are 2.5 KB and count as 2, while 3584 bytes are 3.5
    // KB and count as 4.
    space.neededKB = qint64(std::nearbyint(double(live.size()) / 1024.0));
    // -1 stands for unknown free space and counts as enough, so that a backup can still be tried.
    space.room = space.freeKB == -1 || space.neededKB <= space.freeKB;
    return space;
}

QString notEnoughSpaceText(const Space &space, bool askDifferentDisk)
{
    const QLocale locale;
    return QStringLiteral("There is not enough disk space available to backup your database on drive ") + space.drive
           + QStringLiteral(" (") + LocaleText::groupedWhole(space.freeKB, locale) + QStringLiteral(" KB free).") + QStringLiteral("You need ")
           + LocaleText::groupedWhole(space.neededKB, locale)
           + (askDifferentDisk ? QStringLiteral(" KB of disk space to backup your data. Would you like to try a different disk?")
                               : QStringLiteral(" KB of disk space to backup your data. "));
}

namespace {

void writeBackupCopy(const QString &backupPath)
{
    removeLeftOverWorkFiles(backupPath);
    if (namesLiveDatabase(backupPath))
        throw DbError(DbError::Kind::General, liveDatabaseRefusal(backupPath));
    const QString live = liveDatabasePath();
    if (!QFileInfo(live).isFile())
        throw DbError(DbError::Kind::General, QStringLiteral("File not found: ") + native(live));

    // Declared before the compaction and so destroyed after it.
    WorkFile work{workFileBeside(backupPath)};
    // The compaction removes its work file when it ends, unless the file has been renamed by then.
    Compaction compaction(live, work.path);
    step(Step::CompactBackup);
    compaction.compactIntoWorkFile(); // copied, forced to the disk and checked
    compaction.unlock();
    step(Step::ReplaceBackup);
    // An existing backup stays whole up to this point.
    FileSwap::renameOver(work.path, backupPath);
    work.kept = true;
}

void restoreFromCopy(const QString &backupPath)
{
    removeLeftOverWorkFiles(liveDatabasePath());
    if (namesLiveDatabase(backupPath))
        throw DbError(DbError::Kind::General, liveDatabaseRefusal(backupPath));
    const QFileInfo backup(backupPath);
    if (!backup.exists())
        throw DbError(DbError::Kind::General, QStringLiteral("File not found: ") + native(backupPath));
    if (!backup.isFile()) // a device, a pipe or a folder, itself or behind a link: never read
        throw NotOurDatabase();
    const QString live = liveDatabasePath();

    WorkFile work{workFileBeside(live)};
    try {
        copyBackupForRestore(backupPath, work.path, live);
    } catch (const DbError &error) {
        // Damage that SQLite reports gets the same answer as a wrong marker.
        if (isDamagedOrForeign(error))
            throw NotOurDatabase();
        throw;
    }

    // 4. The live database locked against every other connection (a journal left behind is rolled
    // back first), its safety copy made, and the checked copy renamed over it.
    BackupSqliteHandle lock;
    const QString safety = safetyCopyPath();
    bool safetyMade = false;
    try {
        // Without a live database there is nothing to lock or copy, and the rename alone puts the
        // restored file in place.
        if (QFileInfo(live).isFile()) {
            step(Step::LockLive);
            BackupSqliteHandle opened(live, SQLITE_OPEN_READWRITE);
            // Moves the open handle to lock, which outlives this block; opened is left with null
            // and closes nothing.
            std::swap(lock.db, opened.db);
            // In exclusive mode SQLite does not give up its file lock when a transaction ends, so
            // an empty transaction is enough to take it. BEGIN EXCLUSIVE fails if another
            // connection still holds a lock after the one-second wait.
            lock.exec("PRAGMA locking_mode = EXCLUSIVE");
            lock.exec("BEGIN EXCLUSIVE");
            lock.exec("COMMIT");

            step(Step::SafetyCopy);
            // QFile::copy refuses to write over an existing file.
            QFile::remove(safety);
            // Set before the copy, so that the catch block removes a half-written one too.
            safetyMade = true;
            QFile original(live);
            if (!original.copy(safety))
                throw DbError(DbError::Kind::General,
                              QStringLiteral("The database was not restored: its safety copy could not be written to ")
                                  + native(QFileInfo(safety).absolutePath())
                                  + QStringLiteral(".  The disk may be full; nothing was changed."),
                              QStringLiteral("Cannot copy ") + native(live) + QStringLiteral(" to ") + native(safety)
                                  + QStringLiteral(": ") + original.errorString(),
                              0);
        }
        step(Step::ReplaceLive);
        FileSwap::renameOver(work.path, live);
        work.kept = true;
    } catch (...) {
        // The live database is as it was: the safety copy is not needed.
        if (safetyMade)
            QFile::remove(safety);
        // work.kept is still false on this path, so the work file is deleted as well.
        throw;
    }
    lock.close();
    QFile::remove(safety);
}

// A disk that filled up is told as such; other failures pass unchanged.
void rethrowDiskFull(const DbError &error, const QString &whatWasNotDone)
{
    // Returns normally when the disk is not full, so callers need the bare throw after it. The
    // reworded error keeps the kind, detail and code of the first.
    if (error.isDiskFull())
        throw DbError(error.kind(),
                      QStringLiteral("The disk is full.  ") + whatWasNotDone
                          + QStringLiteral(" and nothing was changed.  Free some space on the disk and try again."),
                      error.detail(), error.nativeCode());
}

} // namespace

void writeBackup(const QString &backupPath)
{
    try {
        writeBackupCopy(backupPath);
    } catch (const DbError &error) {
        rethrowDiskFull(error, QStringLiteral("The backup was not made"));
        throw;
    }
}

void restoreFrom(const QString &backupPath)
{
    try {
        restoreFromCopy(backupPath);
    } catch (const DbError &error) {
        rethrowDiskFull(error, QStringLiteral("The database was not restored"));
        throw;
    }
}

} // namespace BackupRestore
