#pragma once

#include "platform/modelapi.h"

#include <QString>

#include <memory>

KELVORA_MODEL_API_BEGIN

class Connection;
struct sqlite3;

// Start-up compaction of the database file: the file is copied, compacted, into a work file
// beside it, the copy is checked (it opens and its DBInfo row reads), and the copy then takes the
// database's place by one rename. The database is never deleted first, so at every moment the
// path holds either the old file or the complete new one. From the copy to the rename the file is
// locked exclusively, so no other connection writes to it meanwhile.
//
// Failures throw DbError: kind Busy when another connection holds the file (nothing is changed
// then), General for anything else. Only the process that holds the instance lock may compact.
class Compaction
{
public:
    // Compacts through a connection of its own.
    Compaction(QString databasePath, QString workPath);
    // Compacts through the program's connection, which has read the schema already (one of its own
    // when that one is not open). The compaction takes the connection over and closes it when it
    // releases the lock; should other handles share its session, the session is given back first in
    // the normal locking mode with its own busy timeout and cache size. The connection must have no
    // transaction and no statement running.
    Compaction(std::unique_ptr<Connection> connection, QString workPath);
    // Releases the lock; a work file that did not take the database's place is removed.
    ~Compaction();
    Compaction(const Compaction &) = delete;
    Compaction &operator=(const Compaction &) = delete;

    // Locks the database exclusively, writes the compacted copy to the work file, forces it to
    // the disk and checks it. The lock is held until replaceDatabase() or the end of the object.
    void compactIntoWorkFile();
    // Renames the checked copy over the database file and forces the folder entry to the disk.
    void replaceDatabase();
    // Releases the lock (the object's end does it too, without telling a failure). A borrowed
    // connection that cannot be given back in the normal locking mode throws DbError; the
    // compaction lets go of it all the same.
    void unlock();

    // compactIntoWorkFile(), replaceDatabase() and unlock() in one.
    static void run(const QString &databasePath, const QString &workPath);

    // Reads DBInfo.DatabaseVersion from a database file through a connection of its own, read only.
    // Throws DbError (Busy when the file is locked, General when it is not a database, lacks the
    // DBInfo table or its row).
    static QString readVersion(const QString &path, int busyTimeoutMs = 250);
    // Writes the compacted copy of the database open on db to the file path (SQLite's VACUUM INTO,
    // which refuses a file that exists). Throws DbError.
    static void copyInto(sqlite3 *db, const QString &path);

private:
    void openOwnConnection();
    void lockWithBorrowedConnection();
    void lockExclusively();
    void giveBackBorrowedConnection(sqlite3 *db);

    QString m_databasePath;
    QString m_workPath;
    sqlite3 *m_db = nullptr;
    std::unique_ptr<Connection> m_lent;
    sqlite3 *m_borrowed = nullptr; // the lent connection's handle
    int m_borrowedBusyTimeoutMs = 0;
    int m_borrowedCacheSize = 0;
    bool m_copied = false;
    bool m_replaced = false;
};

KELVORA_MODEL_API_END
