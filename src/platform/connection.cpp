#include "platform/connection.h"

#include "platform/dberror.h"
#include "platform/dbvalue.h"
#include "platform/itemtotalfunctions.h"
#include "platform/nameorder.h"
#include "platform/jetfunctions.h"
#include "platform/sqliteerror.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QUrl>

#include <algorithm>
#include <limits>

#include <sqlite3.h>

// One shared QSqlDatabase per database file, opened by the first handle and closed with the last.
// SQLite would otherwise answer "database is locked" whenever one screen holds a read while a
// dialog writes.
namespace DbSessions {

// One open transaction level (a savepoint) and the handle that began it.
struct SavepointLevel
{
    QString name;
    int owner = 0;
};

struct Session
{
    QString path;
    QString connectionName;
    sqlite3 *handle = nullptr;
    int users = 0;
    QList<SavepointLevel> levels; // outermost first
    // SQLite ended the transaction and its levels could not be begun again: nothing is stored until
    // they are.
    bool levelsLost = false;
};

namespace {

QHash<QString, Session *> &sessions()
{
    static QHash<QString, Session *> all;
    return all;
}

int nextConnectionNumber = 0;

QString sessionKey(const QString &filePath)
{
    const QFileInfo info(filePath);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

bool applyConnectionSettings(QSqlDatabase &db)
{
    QSqlQuery q(db);
    // A cache that holds a family's whole file and statement journals in memory: with SQLite's
    // 2 MB default a long write transaction (an import, a large rebuild) spills to disk and every
    // statement then takes milliseconds. The probe fails on a file that is not a database.
    for (const char *statement : {"PRAGMA foreign_keys = ON", "PRAGMA journal_mode = DELETE",
                                  "PRAGMA synchronous = FULL", "PRAGMA cache_size = -32768",
                                  "PRAGMA temp_store = MEMORY", "SELECT count(*) FROM sqlite_schema"}) {
        if (!q.exec(QString::fromLatin1(statement)))
            return false;
        while (q.next()) {
        }
    }
    return true;
}

sqlite3 *driverHandle(const QSqlDatabase &db)
{
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.data());
}

} // namespace

// The session for the file, opened when it has none; null when the file cannot be opened, with
// failure set to SQLite's reason.
Session *acquire(const QString &filePath, int &failure)
{
    const QString key = sessionKey(filePath);
    if (Session *existing = sessions().value(key)) {
        ++existing->users;
        return existing;
    }
    failure = SQLITE_CANTOPEN;
    if (!QFileInfo(key).isFile())
        return nullptr;

    QString name;
    do
        name = QStringLiteral("kelvora-db-%1").arg(++nextConnectionNumber);
    while (QSqlDatabase::contains(name));
    bool opened = false;
    sqlite3 *handle = nullptr;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        // mode=rw: a missing file is never created.
        db.setDatabaseName(QUrl::fromLocalFile(key).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=2000"));
        if (db.open()) {
            handle = driverHandle(db);
            if (handle) {
                sqlite3_extended_result_codes(handle, 1);
                Jet::registerFunctions(handle);
                ItemTotalFunctions::registerFunctions(handle);
                NameOrder::registerCollation(handle);
                opened = applyConnectionSettings(db);
                if (!opened)
                    failure = sqlite3_extended_errcode(handle);
            }
            if (!opened)
                db.close();
        } else if (const int code = db.lastError().nativeErrorCode().toInt()) {
            failure = code;
        }
    }
    if (!opened) {
        QSqlDatabase::removeDatabase(name);
        return nullptr;
    }
    failure = SQLITE_OK;
    auto *session = new Session{key, name, handle, 1, {}};
    sessions().insert(key, session);
    return session;
}

void release(Session *session)
{
    if (!session || --session->users > 0)
        return;
    sessions().remove(session->path);
    const QString name = session->connectionName;
    delete session;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace DbSessions

namespace {

int nextHandleId = 0;

DbError errorFrom(sqlite3 *handle, const QSqlError &error, const QString &sql)
{
    const QString detail = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return sqliteError(handle, detail, sql, error.nativeErrorCode().toInt());
}

} // namespace

Connection::Connection(QString filePath) : m_filePath(std::move(filePath)), m_id(++nextHandleId)
{
    open();
}

Connection::~Connection()
{
    close();
}

bool Connection::open()
{
    if (m_session)
        return true;
    m_session = DbSessions::acquire(m_filePath, m_openFailure);
    return m_session != nullptr;
}

void Connection::close()
{
    if (!m_session)
        return;
    rollBackOwnLevelsForClosing();
    DbSessions::release(m_session);
    m_session = nullptr;
}

// Innermost first; a level whose rollback fails is left to the next outer one, whose rollback
// undoes it too. Should the outermost fail as well, the whole transaction is rolled back.
void Connection::rollBackOwnLevelsForClosing()
{
    QList<DbSessions::SavepointLevel> &levels = m_session->levels;
    while (!levels.isEmpty() && levels.last().owner == m_id) {
        try {
            rollbackTrans();
        } catch (const DbError &) {
            levels.removeLast();
        }
    }
    levels.removeIf([this](const DbSessions::SavepointLevel &level) { return level.owner == m_id; });
    if (levels.isEmpty())
        m_session->levelsLost = false;
    if (levels.isEmpty() && m_session->handle && !sqlite3_get_autocommit(m_session->handle)) {
        try {
            execute(QStringLiteral("ROLLBACK"));
        } catch (const DbError &) {
            // nothing more can be done here; closing the session's last handle ends it
        }
    }
}

bool Connection::sharesSession() const
{
    return m_session && m_session->users > 1;
}

sqlite3 *Connection::nativeHandle() const
{
    return m_session ? m_session->handle : nullptr;
}

void Connection::requireOpen() const
{
    if (m_session)
        return;
    // Held by another program: the user can act on that; anything else reads as not open.
    const DbError reason = sqliteFailure(nullptr, m_openFailure ? m_openFailure : SQLITE_CANTOPEN, m_filePath);
    if (reason.kind() == DbError::Kind::Busy)
        throw reason;
    throw DbError(DbError::Kind::NotOpen, reason.description(),
                  QStringLiteral("The database connection is not open: ") + reason.detail(), reason.nativeCode());
}

bool Connection::anotherHandleHoldsTransaction() const
{
    const QList<DbSessions::SavepointLevel> &levels = m_session->levels;
    return std::any_of(levels.cbegin(), levels.cend(),
                       [this](const DbSessions::SavepointLevel &level) { return level.owner != m_id; });
}

namespace {

DbError writeDuringAnotherTransactionError()
{
    return DbError(DbError::Kind::General,
                   QStringLiteral("The change cannot be saved while another part of the program has a transaction open "
                                  "on this database. Finish that work first, then try again."));
}

} // namespace

// A write outside this handle's own transaction would join the other handle's and vanish with its
// rollback; reads are harmless. Only this rare case pays for the extra prepare.
void Connection::refuseWriteDuringAnotherTransaction(const QString &sql) const
{
    if (transactionDepth() > 0 || !anotherHandleHoldsTransaction())
        return;
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(m_session->handle, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return; // running it reports the fault
    }
    const bool writes = statement && !sqlite3_stmt_readonly(statement);
    sqlite3_finalize(statement);
    if (writes)
        throw writeDuringAnotherTransactionError();
}

void Connection::refuseWriteDuringAnotherTransaction(sqlite3_stmt *statement) const
{
    requireOpen();
    if (transactionDepth() == 0 && anotherHandleHoldsTransaction() && statement && !sqlite3_stmt_readonly(statement))
        throw writeDuringAnotherTransactionError();
}

namespace {

// No real row has this key: seeing it after a statement means the statement inserted nothing.
constexpr qint64 connectionNoInsertMark = std::numeric_limits<qint64>::min();

} // namespace

void Connection::watchForInsert()
{
    sqlite3_set_last_insert_rowid(m_session->handle, connectionNoInsertMark);
}

void Connection::keepInsertedKey()
{
    const qint64 key = sqlite3_last_insert_rowid(m_session->handle);
    if (key != connectionNoInsertMark)
        m_lastInsertId = key;
}

DbError Connection::afterFailure(DbError error)
{
    if (!m_session || m_session->levels.isEmpty() || m_session->levelsLost || !sqlite3_get_autocommit(m_session->handle))
        return error;
    beginLevelsAgain();
    error.setEndedTransaction(changesNotSavedText(error.description()));
    return error;
}

bool Connection::beginLevelsAgain()
{
    DbSessions::Session &session = *m_session;
    session.levelsLost = false;
    for (const DbSessions::SavepointLevel &level : std::as_const(session.levels)) {
        const QByteArray sql = (QStringLiteral("SAVEPOINT ") + level.name).toUtf8();
        if (sqlite3_exec(session.handle, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            if (!sqlite3_get_autocommit(session.handle))
                sqlite3_exec(session.handle, "ROLLBACK", nullptr, nullptr, nullptr);
            session.levelsLost = true;
            return false;
        }
    }
    return true;
}

void Connection::requireLevelsBegun()
{
    requireOpen();
    if (!m_session->levelsLost || beginLevelsAgain())
        return;
    DbError refusal = sqliteFailure(m_session->handle, sqlite3_extended_errcode(m_session->handle));
    refusal.setEndedTransaction(changesNotSavedText(refusal.description()));
    throw refusal;
}

template <typename Consume>
void Connection::run(const QString &sql, const QVariantList &params, Consume &&consume)
{
    requireLevelsBegun();
    refuseWriteDuringAnotherTransaction(sql);
    QSqlQuery q(QSqlDatabase::database(m_session->connectionName, false));
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw afterFailure(errorFrom(m_session->handle, q.lastError(), sql));
    for (const QVariant &value : params)
        q.addBindValue(DbValue::toStorage(value));
    watchForInsert();
    if (!q.exec()) {
        keepInsertedKey();
        throw afterFailure(errorFrom(m_session->handle, q.lastError(), sql));
    }
    keepInsertedKey();
    try {
        consume(q);
    } catch (DbError &error) {
        throw afterFailure(std::move(error));
    }
}

int Connection::execute(const QString &sql, const QVariantList &params)
{
    int changed = 0;
    run(sql, params, [&](QSqlQuery &q) {
        while (q.next()) {
        }
        changed = q.numRowsAffected();
        if (q.lastError().isValid())
            throw errorFrom(m_session->handle, q.lastError(), sql);
    });
    return changed;
}

namespace {

// The table each result column was read from, as SQLite's column metadata tells it.
QStringList connectionResultTables(const QSqlQuery &q, int count)
{
    QStringList tables;
    const QVariant handle = q.result() ? q.result()->handle() : QVariant();
    sqlite3_stmt *statement = nullptr;
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3_stmt*") == 0)
        statement = *static_cast<sqlite3_stmt *const *>(handle.constData());
    for (int i = 0; i < count; ++i) {
        const char *table = statement ? sqlite3_column_table_name(statement, i) : nullptr;
        tables << (table ? QString::fromUtf8(table) : QString());
    }
    return tables;
}

} // namespace

Recordset Connection::query(const QString &sql, const QVariantList &params)
{
    QStringList fields;
    QStringList tables;
    QList<QVariantList> rows;
    run(sql, params, [&](QSqlQuery &q) {
        const QSqlRecord record = q.record();
        const int count = record.count();
        fields.reserve(count);
        for (int i = 0; i < count; ++i)
            fields << record.fieldName(i);
        tables = connectionResultTables(q, count);
        while (q.next()) {
            QVariantList row;
            row.reserve(count);
            for (int i = 0; i < count; ++i)
                row << q.value(i);
            rows << std::move(row);
        }
        if (q.lastError().isValid())
            throw errorFrom(m_session->handle, q.lastError(), sql);
    });
    return Recordset(std::move(fields), std::move(tables), std::move(rows));
}

QVariant Connection::scalar(const QString &sql, const QVariantList &params)
{
    QVariant result;
    run(sql, params, [&](QSqlQuery &q) {
        if (q.next())
            result = q.value(0);
        if (q.lastError().isValid())
            throw errorFrom(m_session->handle, q.lastError(), sql);
    });
    return result;
}

int Connection::transactionDepth() const
{
    if (!m_session)
        return 0;
    const QList<DbSessions::SavepointLevel> &levels = m_session->levels;
    return int(std::count_if(levels.cbegin(), levels.cend(),
                             [this](const DbSessions::SavepointLevel &level) { return level.owner == m_id; }));
}

int Connection::beginTrans()
{
    requireOpen();
    if (anotherHandleHoldsTransaction())
        throw DbError(DbError::Kind::General,
                      QStringLiteral("A new transaction cannot start while another part of the program has one open on "
                                     "this database. Finish that work first, then try again."));
    const int depth = transactionDepth() + 1;
    const QString name = QStringLiteral("kv%1_%2").arg(m_id).arg(depth);
    execute(QStringLiteral("SAVEPOINT ") + name);
    m_session->levels.append({name, m_id});
    return depth;
}

void Connection::requireOwnInnermostLevel() const
{
    requireOpen();
    if (transactionDepth() == 0)
        throw DbError(DbError::Kind::General, QStringLiteral("No transaction is active."));
    if (m_session->levels.last().owner != m_id)
        throw DbError(DbError::Kind::General,
                      QStringLiteral("This transaction cannot end before the one another part of the program started "
                                     "inside it."));
}

void Connection::commitTrans()
{
    requireOwnInnermostLevel();
    execute(QStringLiteral("RELEASE ") + m_session->levels.last().name);
    m_session->levels.removeLast();
}

void Connection::rollbackTrans()
{
    requireOwnInnermostLevel();
    const QString name = m_session->levels.last().name;
    if (m_session->levelsLost && !beginLevelsAgain()) {
        dropLostInnermostLevel();
        return;
    }
    try {
        execute(QStringLiteral("ROLLBACK TO ") + name);
    } catch (const DbError &error) {
        // SQLite ended the transaction: what the rollback was to undo is undone already.
        if (!error.endedTransaction())
            throw;
        if (m_session->levelsLost) {
            dropLostInnermostLevel();
            return;
        }
    }
    execute(QStringLiteral("RELEASE ") + name);
    m_session->levels.removeLast();
}

// A level SQLite ended and that could not be begun again holds nothing to undo.
void Connection::dropLostInnermostLevel()
{
    m_session->levels.removeLast();
    m_session->levelsLost = !m_session->levels.isEmpty();
}
