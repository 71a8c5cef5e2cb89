#include "platform/cdbconnection.h"

#include "platform/connection.h"
#include "platform/settings.h"

namespace {

std::function<QString()> &dataFolderProvider()
{
    static std::function<QString()> provider;
    return provider;
}

} // namespace

CDBConnection::CDBConnection() : m_connection(std::make_unique<Connection>(databasePath()))
{
}

CDBConnection::CDBConnection(const QString &databaseFile) : m_connection(std::make_unique<Connection>(databaseFile))
{
}

CDBConnection::~CDBConnection() = default;

QString CDBConnection::dataFolder()
{
    QString folder;
    if (dataFolderProvider())
        folder = dataFolderProvider()();
    if (folder.isEmpty())
        folder = Settings::text(QStringLiteral("Options"), QStringLiteral("DataPath"), QString());
    return folder;
}

QString CDBConnection::databasePath()
{
    QString folder = dataFolder();
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        folder.chop(1);
    return folder + QLatin1Char('/') + QLatin1String(databaseFileName);
}

void CDBConnection::setDataFolderProvider(std::function<QString()> provider)
{
    dataFolderProvider() = std::move(provider);
}
