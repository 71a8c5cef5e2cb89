#include "platform/fileswap.h"

#include "platform/dberror.h"
#include "platform/sqliteerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace FileSwap {

namespace {

struct RoomLimit
{
    QByteArray pathPart;
    qint64 room = 0;
};

RoomLimit &roomLimit()
{
    static RoomLimit limit;
    return limit;
}

// How many of count bytes the disk takes for path; the rest fail as on a full disk.
qint64 bytesThatFit(const QByteArray &path, qint64 count)
{
    RoomLimit &limit = roomLimit();
    if (limit.pathPart.isEmpty() || !path.contains(limit.pathPart))
        return count;
    const qint64 fits = std::min(count, std::max<qint64>(limit.room, 0));
    limit.room -= fits;
    return fits;
}

} // namespace

void limitRoomForTesting(const QByteArray &pathPart, qint64 room)
{
    roomLimit() = RoomLimit{pathPart, room};
}

namespace {

// Writes bytes to the file open as fd, forces them to the disk and closes it; every short write is
// a failure, told with path.
void writeAndClose(int fd, const QString &path, const QByteArray &name, const QByteArray &bytes)
{
    qint64 done = 0;
    int error = 0;
    while (done < bytes.size() && error == 0) {
        const qint64 fits = bytesThatFit(name, bytes.size() - done);
        const ssize_t written = fits > 0 ? ::write(fd, bytes.constData() + done, size_t(fits)) : 0;
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            error = errno;
        else if (written == 0)
            error = ENOSPC;
        else
            done += written;
    }
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        fileFailure(QStringLiteral("Cannot write"), path, error);
}

QByteArray &failingFolderSync()
{
    static QByteArray pathPart;
    return pathPart;
}

} // namespace

void failFolderSyncForTesting(const QByteArray &pathPart)
{
    failingFolderSync() = pathPart;
}

QString writeNewFileBeside(const QString &path, const QByteArray &bytes)
{
    for (;;) {
        const QString temporary = path + QLatin1Char('.')
                                  + QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".saving");
        const QByteArray name = QFile::encodeName(temporary);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue; // another save's file: pick another name
        if (fd < 0)
            fileFailure(QStringLiteral("Cannot create"), temporary, errno);
        try {
            writeAndClose(fd, temporary, name, bytes);
        } catch (...) {
            QFile::remove(temporary);
            throw;
        }
        return temporary;
    }
}

void fileFailure(const QString &what, const QString &path, int error)
{
    const QString text = what + QLatin1Char(' ') + QDir::toNativeSeparators(path) + QStringLiteral(": ")
                         + QString::fromLocal8Bit(std::strerror(error));
    if (error == ENOSPC || error == EDQUOT)
        throw DbError(DbError::Kind::General, diskFullText(), text, DbError::diskFullCode);
    throw DbError(DbError::Kind::General, text);
}

void syncToDisk(const QString &path, bool folder)
{
    const QByteArray name = QFile::encodeName(path);
    if (folder && !failingFolderSync().isEmpty() && name.contains(failingFolderSync()))
        fileFailure(QStringLiteral("Cannot write to the disk"), path, EIO);
    const int fd = ::open(name.constData(), folder ? (O_RDONLY | O_DIRECTORY) : O_RDONLY);
    if (fd < 0)
        fileFailure(QStringLiteral("Cannot open"), path, errno);
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (result != 0)
        fileFailure(QStringLiteral("Cannot write to the disk"), path, error);
}

void renameOver(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (std::rename(source.constData(), target.constData()) != 0)
        fileFailure(QStringLiteral("Cannot replace"), to, errno);
    // From here on the path holds the new file: a failure to force the folder entry to the disk
    // only leaves it to the system's own write-back. Reporting it as a failed swap would make the
    // caller act on the old file, which is no longer there.
    try {
        syncToDisk(QFileInfo(to).absolutePath(), true);
    } catch (const DbError &) {
    }
}

} // namespace FileSwap
