#pragma once

#include "platform/modelapi.h"

#include <QString>

#include <functional>
#include <stdexcept>

KELVORA_MODEL_API_BEGIN

// Backups of the database file and restores from them, shared by the backup and restore screen and
// the backup offered when the program closes.
//
// A backup is a compacted copy of the live database written to a work file beside its target; the
// copy is checked and only then renamed over the target, so an old backup stays as it was until a
// complete new one takes its place. A restore never writes to the backup file: it compacts it into a
// work file beside the live database, marks and checks that copy, locks the live database, keeps a
// safety copy of it and renames the checked copy over it. Whatever fails, the live database is the
// one it was before.
namespace BackupRestore {

// The steps a test can make fail (failure hook).
enum class Step {
    CompactBackup,     // backup: the compacted copy into the work file beside the target
    ReplaceBackup,     // backup: the checked copy renamed over the target
    CompactRestore,    // restore: the backup compacted into the work file beside the live database
    MarkRestore,       // restore: the marker read and rewritten in the copy
    CheckRestore,      // restore: the copy checked
    LockLive,          // restore: the live database locked
    SafetyCopy,        // restore: the live database copied to the safety copy
    ReplaceLive,       // restore: the copy renamed over the live database
};
// Called before each step; a hook that throws fails the step. An empty hook removes it.
void setFailureHook(std::function<void(Step)> hook);

// A restore source that is not a database of this program.
class NotOurDatabase : public std::runtime_error
{
public:
    NotOurDatabase();
};

// Paths.
QString liveDatabasePath();
// KelvoraDB.bak in the data folder.
QString proposedBackupPath();
// The safety copy of a restore, in the data folder.
QString safetyCopyPath();
// Whether the path names the live database file (also through another spelling or a link).
bool namesLiveDatabase(const QString &path);
// "The file ... is the database itself..." refusal text.
QString liveDatabaseRefusal(const QString &path);
// The path with ".bak" added when its name has no extension.
QString withBackupExtension(const QString &path);

// The free-space rule for a backup to the path. Throws when the live database file is missing.
struct Space
{
    bool room = true;
    QString drive;
    qint64 freeKB = -1;   // -1: could not be read
    qint64 neededKB = 0;
};
Space checkSpace(const QString &backupPath);
// The not-enough-space message; askDifferentDisk adds the question of the browse and the exit backup.
QString notEnoughSpaceText(const Space &space, bool askDifferentDisk);

// Writes a compacted copy of the live database to the path, replacing a file there only when the
// new copy is complete and checked. Throws DbError with a description on failure.
void writeBackup(const QString &backupPath);

// Puts a compacted copy of the backup in place of the live database. Throws NotOurDatabase when
// the file is not a database of this program (its marker is neither "Nimbrel" nor "Daybrim!", or
// it has no settings row), DbError with a description for any other failure.
void restoreFrom(const QString &backupPath);

// Removes the work files that an interrupted backup or restore left beside the target (the hidden
// ".<name>.XXXXXX.part" files and their journals).
void removeLeftOverWorkFiles(const QString &target);

} // namespace BackupRestore

KELVORA_MODEL_API_END
