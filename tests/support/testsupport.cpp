#include "support/testsupport.h"

#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/settings.h"
#include "schema/schema.h"
#include "support/scriptedprompts.h"

#include <QFile>

#include <sqlite3.h>

#include <stdexcept>

namespace {

// The schema is built once per test process; every fixture starts from a copy of that file.
QString testDatabaseTemplate()
{
    static QTemporaryDir folder;
    static const QString path = folder.filePath(QStringLiteral("template.mdb"));
    static const QString problem = folder.isValid() ? Schema::createDatabase(path) : QStringLiteral("cannot create a temporary folder");
    if (!problem.isEmpty())
        throw std::runtime_error(problem.toStdString());
    return path;
}

} // namespace

bool missingMayBeSkipped()
{
    return qEnvironmentVariable("KELVORA_ALLOW_MISSING") == QLatin1String("1");
}

bool transactionOpenOn(const Connection &c)
{
    sqlite3 *handle = c.nativeHandle();
    return handle && !sqlite3_get_autocommit(handle);
}

TestDatabase::TestDatabase(const QDateTime &now) : m_clock(now)
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    if (!QFile::copy(testDatabaseTemplate(), databasePath()))
        throw std::runtime_error("cannot copy the new database");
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
