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

// Opens the web address, exactly as typed, in the desktop's browser. Reports "Could not find
// associated Browser" when the desktop has none and "Web Page not Opened" when it failed.
void OpenWebPage(const QString &address);
// The "Could not find associated Browser" message (title "Browser Not Found").
void ReportNoBrowser();

// The free space of the disk that holds the path, in kilobytes (not rounded), or -1 when it cannot
// be read. Never throws.
double GetFreeDiskSpaceKB(const QString &path);

} // namespace Module1

KELVORA_MODEL_API_END
