/*
 * Finds a Qt plugin by the interface id in its metadata and hands out its root object, from which
 * createReport takes a new factory. load remembers the library it found for each folder; a failed
 * search is not remembered, so the next call scans again.
 */
#include "reportdoc/reportslibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>

namespace ReportsLibrary {

IReportsLibrary *load(const QString &folder, QString *error)
{
    // The absolute path is the key, so a relative and a full path to one folder share an entry.
    const QString where = QDir(folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder).absolutePath();
    static QHash<QString, IReportsLibrary *> loaded;
    if (IReportsLibrary *library = loaded.value(where))
        return library;

    QString problem = QStringLiteral("The reports library was not found in %1.").arg(where);
    const QDir dir(where);
    for (const QString &entry : dir.entryList(QDir::Files)) {
        const QString path = dir.filePath(entry);
        if (!QLibrary::isLibrary(path))
            continue;
        QPluginLoader loader(path);
        if (loader.metaData().value(QStringLiteral("IID")).toString() != QLatin1String(KelvoraReports_iid))
            continue;
        QObject *root = loader.instance();
        auto *library = root ? qobject_cast<IReportsLibrary *>(root) : nullptr;
        if (library) {
            loaded.insert(where, library);
            return library;
        }
        // The scan goes on after a failure; if nothing loads, the last problem is the one
        // reported.
        problem = QStringLiteral("The reports library %1 could not be loaded: %2").arg(path, loader.errorString());
    }
    if (error)
        *error = problem;
    return nullptr;
}

std::unique_ptr<IReportFactory> createReport(const QString &folder, QString *error)
{
    IReportsLibrary *library = load(folder, error);
    return library ? library->createReport() : nullptr;
}

} // namespace ReportsLibrary
