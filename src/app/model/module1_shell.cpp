/*
 * Answers how much space is left on a disk through a replaceable source, by default one built on
 * QStorageInfo; GetFreeDiskSpaceKB asks whichever source is installed and turns an unreadable
 * answer or an exception into -1.
 */
#include "app/model/module1_shell.h"

#include "platform/servicehook.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

// The path itself when it exists, else its nearest existing folder.
QString existingAncestor(const QString &path)
{
    QFileInfo info(path);
    // A path that names a file, or nothing at all, starts from the folder that would hold it.
    QDir dir = info.exists() && info.isDir() ? QDir(info.absoluteFilePath()) : info.absoluteDir();
    while (!dir.exists()) {
        if (!dir.cdUp())
            break;
    }
    return dir.absolutePath();
}

class StorageSpace final : public DiskSpaceSource
{
public:
    std::optional<qint64> freeBytes(const QString &path) override
    {
        if (path.trimmed().isEmpty())
            return std::nullopt;
        const QStorageInfo storage(existingAncestor(path));
        if (!storage.isValid() || !storage.isReady())
            return std::nullopt;
        const qint64 bytes = storage.bytesAvailable();
        if (bytes < 0)
            return std::nullopt;
        return bytes;
    }
    QString diskName(const QString &path) override
    {
        const QStorageInfo storage(existingAncestor(path));
        return storage.isValid() ? QDir::toNativeSeparators(storage.rootPath()) : QDir::toNativeSeparators(path);
    }
};

StorageSpace storageSpace;
// constinit has the hook bound to its default before start-up code in other source files can run.
constinit ServiceHook<DiskSpaceSource> diskSpaceHook(storageSpace);

} // namespace

DiskSpaceSource &DiskSpaceSource::current()
{
    return diskSpaceHook.current();
}

void DiskSpaceSource::install(DiskSpaceSource *source)
{
    diskSpaceHook.install(source);
}

namespace Module1 {

double GetFreeDiskSpaceKB(const QString &path)
{
    try {
        const std::optional<qint64> bytes = DiskSpaceSource::current().freeBytes(path);
        if (!bytes)
            return -1;
        // 1536 bytes give 1.5; a full disk gives 0, which stays distinct from the -1 of failure.
        return double(*bytes) / 1024.0;
    } catch (...) {
        return -1;
    }
}

} // namespace Module1
