#include "platform/userfolders.h"

#include <QDir>
#include <QStandardPaths>

QString documentsFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return QDir::homePath();
    return folder;
}
