/*
 * Finds a folder to propose for saved files and completes the names chosen there.
 */
#include "platform/userfolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString documentsFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // mkpath also succeeds when the folder already exists, so home is used only when the location
    // is unknown or cannot be made.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return QDir::homePath();
    return folder;
}

QString withExtension(const QString &path, const QString &extension, const QStringList &alsoTaken)
{
    if (path.isEmpty())
        return path;
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.compare(extension, Qt::CaseInsensitive) == 0 || alsoTaken.contains(suffix, Qt::CaseInsensitive))
        return path;
    return path + QLatin1Char('.') + extension;
}
