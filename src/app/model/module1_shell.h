#pragma once

#include "platform/modelapi.h"

#include <QString>

#include <optional>

KELVORA_MODEL_API_BEGIN

// Where the free space of a disk comes from. Tests install a source of their own.
class DiskSpaceSource
{
public:
    virtual ~DiskSpaceSource() = default;
    // Bytes free to the user on the disk that holds the path (a file or folder, which need not
    // exist yet: its nearest existing folder counts); nullopt when it cannot be read.
    virtual std::optional<qint64> freeBytes(const QString &path) = 0;
    // The name of that disk as the user sees it (its mount point).
    virtual QString diskName(const QString &path) = 0;

    static DiskSpaceSource &current();
    static void install(DiskSpaceSource *source); // not owned; nullptr restores the real one
};

namespace Module1 {

// The free space of the disk that holds the path, in kilobytes (not rounded), or -1 when it cannot
// be read. Never throws.
double GetFreeDiskSpaceKB(const QString &path);

} // namespace Module1

KELVORA_MODEL_API_END
