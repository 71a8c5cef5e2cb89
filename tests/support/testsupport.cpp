#include "support/testsupport.h"

#include "platform/cdbconnection.h"
#include "platform/settings.h"
#include "schema/schema.h"

#include <stdexcept>

TestDatabase::TestDatabase(const QDateTime &now) : m_clock(now)
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    const QString problem = Schema::createDatabase(databasePath());
    if (!problem.isEmpty())
        throw std::runtime_error(problem.toStdString());
    Settings::useStoreFile(m_dir.filePath(QStringLiteral("settings.ini")));
    Settings::setText(QStringLiteral("Options"), QStringLiteral("DataPath"), m_dir.path());
    Clock::install(&m_clock);
}

TestDatabase::~TestDatabase()
{
    Clock::install(nullptr);
    Settings::useStoreFile(QString());
}

QString TestDatabase::databasePath() const
{
    return m_dir.filePath(QString::fromLatin1(CDBConnection::databaseFileName));
}
