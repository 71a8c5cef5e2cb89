#pragma once

#include "platform/modelapi.h"
#include "platform/recordset.h"

#include <QString>
#include <QStringList>
#include <QVariant>

KELVORA_MODEL_API_BEGIN

class DbError;
struct sqlite3;
struct sqlite3_stmt;
namespace DbSessions { struct Session; }

// A handle onto the process's one shared session with a database file. Handles are independent:
// closing or reopening one never affects another, and each keeps its own transactions
// (savepoints, which nest) and its own last inserted key. Values are always bound, never
// spliced into the SQL text; the session prepares each statement text once and keeps it for the
// next run. Failures throw DbError.
class Connection
{
public:
    explicit Connection(QString filePath);
    ~Connection();
    // Whether a database file at this path can be opened as far as its name goes: the absolute
    // path, and its journal's beside it, within the longest the file layer takes (SQLite refuses
    // longer ones whatever the file system allows).
    static bool pathFits(const QString &filePath);
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Opens the file again with the same settings; a missing or unreadable file leaves it closed.
    // Returns whether it is open.
    bool open();
    // Closes this handle, rolling back any transaction it still holds.
    void close();
    bool isOpen() const { return m_session != nullptr; }
    // Whether other handles use this handle's session, which then stays open when this one closes.
    bool sharesSession() const;
    // The text that names the database for another component (the reports library).
    QString connectionString() const { return m_filePath; }
    const QString &filePath() const { return m_filePath; }

    // Runs a statement that returns no rows; returns the number of rows changed.
    int execute(const QString &sql, const QVariantList &params = QVariantList());
    // Runs a query and reads all of its rows.
    Recordset query(const QString &sql, const QVariantList &params = QVariantList());
    // The first column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString &sql, const QVariantList &params = QVariantList());
    // The key of the last row a statement of this handle inserted; statements that insert no row
    // (and other handles' inserts) leave it as it is.
    qint64 lastInsertId() const { return m_lastInsertId; }

    // Transactions nest; each level commits or rolls back on its own. The session runs one handle's
    // transaction at a time: while one is open, another handle can read but cannot begin a
    // transaction or write (its rows would vanish with the other's rollback), and a handle commits
    // or rolls back only its own innermost level. Refusals throw DbError before any statement runs.
    // A level stays open until its commit or rollback succeeds; closing rolls back what is left.
    // A failure that makes SQLite end the whole transaction (a full disk, an I/O error, a lock
    // timeout) is thrown with DbError::endedTransaction() set, and every level is begun again at
    // once: the changes made before it are gone, and those made after it stay in a transaction
    // that each level can still commit or roll back.
    int beginTrans();
    void commitTrans();
    void rollbackTrans();
    int transactionDepth() const;

    // Notes about the session's temporary schema, for work that makes temporary tables or triggers
    // once per session: a note holds until the session closes, anything in the temporary schema is
    // made or dropped after it was noted (by any statement, on any handle of the session) or a
    // transaction is rolled back.
    bool hasTemporarySchemaNote(const QString &note);
    void noteTemporarySchema(const QString &note);

    // The underlying SQLite handle (for compaction and backups); null when closed.
    sqlite3 *nativeHandle() const;

private:
    friend class PreparedStatement;
    void requireOpen() const;
    void requireOwnInnermostLevel() const;
    bool anotherHandleHoldsTransaction() const;
    void refuseWriteDuringAnotherTransaction(sqlite3_stmt *statement) const;
    void watchForInsert();
    void keepInsertedKey();
    qint64 temporarySchemaVersion();
    void afterStatement(const QString &sql);
    void rollBackOwnLevelsForClosing();
    // After a failed statement: when SQLite has ended the transaction, begins its levels again and
    // says so in the failure.
    DbError afterFailure(DbError error);
    // Begins every level of the session again; false (and the levels marked lost) when that failed.
    bool beginLevelsAgain();
    // Before a statement: levels that could not be begun again are tried once more, else refused.
    void requireLevelsBegun();
    void dropLostInnermostLevel();
    template <typename Consume>
    void run(const QString &sql, const QVariantList &params, Consume &&consume);

    QString m_filePath;
    DbSessions::Session *m_session = nullptr;
    qint64 m_lastInsertId = 0;
    int m_openFailure = 0; // SQLite's reason when the file could not be opened
    int m_id;
};

KELVORA_MODEL_API_END
