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
// Throws the DbError for a failed file operation: what, the file and errno's reason (a full disk is
// told as such).
[[noreturn]] void fileFailure(const QString &what, const QString &path, int error);

} // namespace FileSwap

KELVORA_MODEL_API_END
