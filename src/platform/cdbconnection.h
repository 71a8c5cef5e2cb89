#pragma once

#include "platform/modelapi.h"

#include <QString>

#include <functional>
#include <memory>

KELVORA_MODEL_API_BEGIN

class Connection;

// What every screen and operation creates to reach the database: creating it opens a connection to
// KelvoraDB.mdb in the data folder. A missing, locked or damaged file gives no message; the
// connection is then closed and the holder's first statement fails.
class CDBConnection
{
public:
    CDBConnection();
    // A connection to an explicit file (tools, tests, restore checks).
    explicit CDBConnection(const QString &databaseFile);
    ~CDBConnection();
    CDBConnection(const CDBConnection &) = delete;
    CDBConnection &operator=(const CDBConnection &) = delete;

    Connection &DBConnection() const { return *m_connection; }

    static constexpr const char *databaseFileName = "KelvoraDB.mdb";
    // The data folder: the main window's, else the settings store's "Options/DataPath".
    static QString dataFolder();
    // The data folder + "/KelvoraDB.mdb".
    static QString databasePath();
    // The main window hands its data folder here once it exists; an empty provider result falls
    // back to the settings store.
    static void setDataFolderProvider(std::function<QString()> provider);

private:
    std::unique_ptr<Connection> m_connection;
};

KELVORA_MODEL_API_END
