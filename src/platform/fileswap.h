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
// Renames from over to (one step on one file system) and forces the folder entry to the disk.
void renameOver(const QString &from, const QString &to);
// Writes bytes as the whole content of path (created or emptied first) and forces them to the disk;
// every short write is a failure.
void writeWholeFile(const QString &path, const QByteArray &bytes);
// Tests: files written by writeWholeFile whose path contains pathPart take at most room more bytes,
// beyond which a write fails as on a full disk; an empty part lifts the limit.
void limitRoomForTesting(const QByteArray &pathPart, qint64 room);
// Throws the DbError for a failed file operation: what, the file and errno's reason (a full disk is
// told as such).
[[noreturn]] void fileFailure(const QString &what, const QString &path, int error);

} // namespace FileSwap

KELVORA_MODEL_API_END
