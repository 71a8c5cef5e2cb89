#pragma once

#include "platform/modelapi.h"

#include <QString>

KELVORA_MODEL_API_BEGIN

// Replacing a file safely: a complete copy is forced to the disk, then renamed over the file, and
// the folder entry is forced to the disk, so the path holds either the old file or the new one.
// Failures throw DbError with the file's name and the system's reason.
namespace FileSwap {

// Forces a file's content, or a folder's entries, to the disk.
void syncToDisk(const QString &path, bool folder);
// Renames from over to (one step on one file system) and forces the folder entry to the disk. It
// throws only when the rename fails: once it is done, to holds the new file even if the folder
// entry could not be forced to the disk.
void renameOver(const QString &from, const QString &to);
// Writes bytes, forced to the disk, to a new file beside path whose name no other writer uses at the
// same time (path, a random part, ".saving"), and returns its name; every short write is a failure,
// which leaves nothing behind.
QString writeNewFileBeside(const QString &path, const QByteArray &bytes);
// Tests: forcing to the disk the entries of a folder whose path contains pathPart fails as a failing
// disk does; an empty part lifts the fault.
void failFolderSyncForTesting(const QByteArray &pathPart);
// Tests: files written by writeNewFileBeside whose path contains pathPart take at most room more bytes,
// beyond which a write fails as on a full disk; an empty part lifts the limit.
void limitRoomForTesting(const QByteArray &pathPart, qint64 room);
// Throws the DbError for a failed file operation: what, the file and errno's reason (a full disk is
// told as such).
[[noreturn]] void fileFailure(const QString &what, const QString &path, int error);

} // namespace FileSwap

KELVORA_MODEL_API_END
