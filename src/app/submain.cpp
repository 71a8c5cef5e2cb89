#include "app/submain.h"

#include "app/model/appsettings.h"
#include "app/model/backuprestore.h"
#include "app/model/compaction.h"
#include "app/model/dataversion.h"
#include "app/frmsplash.h"
#include "app/model/programend.h"
#include "app/model/singleinstance.h"
#include "platform/busycursor.h"
#include "platform/cdbconnection.h"
#include "platform/clock.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/prompts.h"
#include "platform/settings.h"
#include "platform/sqliteerror.h"
#include "platform/transaction.h"
#include "schema/stationerynames.h"
#include "version.h"
#include "widgets/notices.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <optional>

namespace SubMain {

namespace {

// The failure's text as the end of a sentence: one full stop, also after a text that has its own.
QString subMainSentence(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.endsWith(QLatin1Char('.')) || trimmed.endsWith(QLatin1Char('!')) || trimmed.endsWith(QLatin1Char('?')))
        return trimmed + QStringLiteral("  ");
    return trimmed + QStringLiteral(".  ");
}

// The database file vanished between being found and being opened.
class DatabaseFileMissing : public std::runtime_error
{
public:
    DatabaseFileMissing() : std::runtime_error("File not found") {}
};

void showCritical(const QString &text)
{
    Notices::tellFailure(text, Prompts::Icon::Critical, Version::productNameText());
}

QString databaseFileName()
{
    return QString::fromLatin1(CDBConnection::databaseFileName);
}

// DBInfo.DatabaseVersion through the program's own connection.
QString readDatabaseVersion(Connection &connection)
{
    try {
        return DataVersion::recordedText(connection);
    } catch (const DbError &error) {
        // No settings table or row: not a database of this program, as far as the user can tell.
        if (error.kind() == DbError::Kind::Busy)
            throw;
        throw DbError(error.kind(), damagedDatabaseText(), error.detail(), error.nativeCode());
    }
}

// Stationery documents of files written before documents were named take their kinds' names.
void nameUnnamedDocuments(Connection &connection)
{
    Transaction transaction(connection);
    Schema::nameUnnamedStationery(connection);
    transaction.commit();
}

// The stored data of a file written by an earlier version brought up to date. It is whole or not
// done: a file it cannot bring up to date stays as it was, the start goes on and the next one tries
// again; a file another connection holds is left to the caller, as for the version.
void bringDataUpToDate(Connection &connection)
{
    try {
        DataVersion::bringUpToDate(connection);
    } catch (const DbError &error) {
        if (error.kind() == DbError::Kind::Busy)
            throw;
    }
}

// The version, then the data of an earlier version brought up to date and the names of unnamed
// documents, through the program's connection (each opening reads the whole schema); when it
// cannot open the file, a direct read says why (locked, not a database, ...).
QString readVersionAndNameDocuments(Connection &connection)
{
    if (!connection.isOpen())
        return Compaction::readVersion(connection.filePath());
    const QString version = readDatabaseVersion(connection);
    bringDataUpToDate(connection);
    nameUnnamedDocuments(connection);
    return version;
}

// Until the clock's whole seconds are the given number past those of the start reading: sleeps for
// the time left, then reads the clock again (it may have been set back or forward meanwhile). No
// window messages run.
void waitUntilSecondsPast(const QDateTime &started, qint64 seconds)
{
    const Clock &clock = Clock::current();
    const qint64 start = started.toSecsSinceEpoch();
    const qint64 endMs = (start + seconds) * 1000;
    for (QDateTime now = started; now.toSecsSinceEpoch() - start < seconds; now = clock.now())
        clock.sleep(std::clamp(endMs - now.toMSecsSinceEpoch(), qint64(1), seconds * 1000));
}

// A step that failed on a data folder or database file that cannot be written (a read-only folder
// or file system, a file that another user owns) says so, whatever the engine called it.
bool databaseCanBeChanged(const QString &databasePath)
{
    const QFileInfo file(databasePath);
    return file.isWritable() && QFileInfo(file.absolutePath()).isWritable();
}

void throwWhenReadOnly(const QString &databasePath, const QString &detail)
{
    if (databaseCanBeChanged(databasePath))
        return;
    throw DbError(DbError::Kind::General, readOnlyDatabaseText(), detail, 0);
}

} // namespace

QString missingDatabaseMessage(const QString &databasePath)
{
    const QString where = databasePath.isEmpty()
                              ? QStringLiteral(" The Kelvora database was not found because no data folder has been chosen.")
                              : QStringLiteral(" The Kelvora database was not found at the following location: ")
                                    + QStringLiteral("\n\n") + databasePath;
    return where + QStringLiteral("\n\n")
           + QStringLiteral("Please specify the directory where the database is located on the Options screen.");
}

QString unopenableDatabaseMessage(const QString &databasePath)
{
    return QStringLiteral(" The Kelvora database cannot be opened at the following location, because its path is longer "
                          "than the database can take: ")
           + QStringLiteral("\n\n") + databasePath + QStringLiteral("\n\n")
           + QStringLiteral("Please specify the directory where the database is located on the Options screen.");
}

QString readOnlyDatabaseMessage(const QString &databasePath)
{
    return QStringLiteral(" The Kelvora database cannot be used at the following location, because its file or folder is "
                          "read-only: ")
           + QStringLiteral("\n\n") + databasePath + QStringLiteral("\n\n")
           + QStringLiteral("Please specify the directory where the database is located on the Options screen.");
}

bool databaseUsable(const QString &databasePath)
{
    return QFileInfo(databasePath).isFile() && Connection::pathFits(databasePath) && databaseCanBeChanged(databasePath);
}

void prepareDatabase(const QString &databasePath, const QString &workPath, bool mayCompact, Result &result)
{
    int &step = result.step;

    // A work file here is a copy that an earlier start did not finish: the database beside it is
    // whole, since it is only ever replaced by a complete, checked copy.
    if (mayCompact) {
        QFile leftOver(workPath);
        if (QFileInfo::exists(workPath) && !leftOver.remove())
            throw std::runtime_error(leftOver.errorString().toStdString());
        QFile::remove(workPath + QStringLiteral("-journal")); // the engine's journal of that copy
        BackupRestore::removeLeftOverWorkFiles(databasePath); // those of a backup or restore broken off
    }

    std::optional<Compaction> compaction;
    try {
        ++step; // 9
        ++step; // 10
        ++step; // 11
        ++step; // 12
        QFile database(databasePath);
        if (!database.exists())
            throw DatabaseFileMissing();

        ++step; // 13: a read-only file is made writable.
        const QFileDevice::Permissions permissions = database.permissions();
        if (!(permissions & QFileDevice::WriteOwner)
            && !database.setPermissions(permissions | QFileDevice::WriteOwner | QFileDevice::WriteUser))
            throw DbError(DbError::Kind::General, readOnlyDatabaseText(),
                          database.errorString() + QStringLiteral(" (") + databasePath + QLatin1Char(')'), 0);

        ++step; // 14: the version, then the compacted copy.
        // The program's connection reads the version and is then handed to the compaction, so the
        // schema is read once for both.
        auto connection = std::make_unique<Connection>(databasePath);
        result.databaseVersion = readVersionAndNameDocuments(*connection);
        if (mayCompact) {
            compaction.emplace(std::move(connection), workPath);
            compaction->compactIntoWorkFile();
        }

        ++step; // 15: the database is not deleted: the copy replaces it in one step.

        ++step; // 16
        if (mayCompact) {
            compaction->replaceDatabase();
            result.compacted = true;
        }

        ++step; // 17: the rename took the work file away.

        ++step; // 18: the lock is released as the connection closes.
        if (compaction)
            compaction->unlock();
        compaction.reset();
    } catch (const DbError &e) {
        // Another connection holds the file: start without compaction and without a message.
        if (e.kind() == DbError::Kind::Busy)
            return;
        throwWhenReadOnly(databasePath, e.detail());
        throw;
    } catch (const DatabaseFileMissing &) {
        throw;
    } catch (const std::exception &e) {
        throwWhenReadOnly(databasePath, QString::fromUtf8(e.what()));
        throw;
    }
}

Result Main(MainWindowHost &mainWindow, SingleInstance &instance)
{
    Result result;
    int &step = result.step;
    std::optional<BusyCursor> hourglass;
    QString dataFolder;

    const auto endProgram = [&](int exitCode) {
        frmSplash::closeSplash();
        hourglass.reset();
        result.ended = true;
        result.exitCode = exitCode;
        ProgramEnd::now(exitCode);
    };

    try {
        // 0: one instance only.
        if (!instance.acquire() && Module1::ActivatePrevInstance(instance)) {
            result.ended = true;
            return result;
        }

        ++step; // 1
        hourglass.emplace();

        ++step; // 2
        frmSplash::Display(false);

        ++step; // 3: drawn in full before the wait, which lets no window messages run.
        if (frmSplash *splash = frmSplash::current())
            splash->paintNow();

        ++step; // 4
        const QDateTime started = Clock::current().now();

        ++step; // 5: until the clock's whole seconds are 3 past the start, asleep in between.
        waitUntilSecondsPast(started, 3);

        ++step; // 6: what a save broken off left beside the settings goes first.
        Settings::removeLeftOverSaves();
        dataFolder = AppSettings::dataFolder();

        ++step; // 7: with no data folder there is no path to look at.
        const QString databasePath = dataFolder.isEmpty() ? QString() : dataFolder + QLatin1Char('/') + databaseFileName();
        const QString workPath = dataFolder + QLatin1Char('/') + QLatin1String(workFileName);

        // Compaction replaces the file, so only the instance that holds the lock may do it.
        const bool mayCompact = instance.isPrimary();

        ++step; // 8
        if (databasePath.isEmpty() || !QFileInfo(databasePath).isFile()) {
            showCritical(missingDatabaseMessage(databasePath));
        } else if (!Connection::pathFits(databasePath)) {
            // As for a missing database: the main window opens, and its Options screen can mend it.
            showCritical(unopenableDatabaseMessage(databasePath));
        } else {
            try {
                prepareDatabase(databasePath, workPath, mayCompact, result);
            } catch (const DbError &) {
                // A data folder that cannot be written (a file system mounted read-only): as for a
                // missing database, the main window opens on Options, where another can be chosen.
                if (databaseCanBeChanged(databasePath))
                    throw;
                showCritical(readOnlyDatabaseMessage(databasePath));
            }
        }

        // The main window: its load closes the splash and sets the pointer back.
        mainWindow.load();

        ++step;
        frmSplash::closeSplash();

        ++step;
        hourglass.reset();
        mainWindow.show();
        return result;
    } catch (const DatabaseFileMissing &) {
        showCritical(QStringLiteral("The ") + Version::productNameText() + QStringLiteral(" database (") + dataFolder
                     + QLatin1Char('/') + databaseFileName() + QStringLiteral(") is missing.  ")
                     + QStringLiteral("You need to locate a valid file or backup and copy it to the above ")
                     + QStringLiteral("directory, and make sure that the file is named ") + databaseFileName()
                     + QLatin1Char('.'));
    } catch (const DbError &e) {
        showCritical(QStringLiteral("An unexpected error has occurred in Sub Main - Line ") + QString::number(step)
                     + QStringLiteral(" : ") + subMainSentence(e.message()));
    } catch (const std::exception &e) {
        showCritical(QStringLiteral("An unexpected error has occurred in Sub Main - Line ") + QString::number(step)
                     + QStringLiteral(" : ") + subMainSentence(QString::fromUtf8(e.what())));
    }
    endProgram(1);
    return result;
}

} // namespace SubMain
