#include "platform/fileswap.h"

#include "platform/dberror.h"
#include "platform/sqliteerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace FileSwap {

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
    syncToDisk(QFileInfo(to).absolutePath(), true);
}

} // namespace FileSwap
