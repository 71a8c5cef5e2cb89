#include "platform/connection.h"

#include "platform/dberror.h"
#include "platform/dbvalue.h"
#include "platform/jetfunctions.h"
#include "platform/sqliteerror.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>

#include <sqlite3.h>

// One shared QSqlDatabase per database file, opened by the first handle and closed with the last.
// SQLite would otherwise answer "database is locked" whenever one screen holds a read while a
// dialog writes.
namespace DbSessions {

struct Session
{
    QString path;
    QString connectionName;
    sqlite3 *handle = nullptr;
    int users = 0;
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

Session *acquire(const QString &filePath)
{
    const QString key = sessionKey(filePath);
    if (Session *existing = sessions().value(key)) {
        ++existing->users;
        return existing;
    }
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
                opened = applyConnectionSettings(db);
            }
            if (!opened)
                db.close();
        }
    }
    if (!opened) {
        QSqlDatabase::removeDatabase(name);
        return nullptr;
    }
    auto *session = new Session{key, name, handle, 1};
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

DbError sqliteError(sqlite3 *handle, const QString &detail, const QString &sql, int fallbackCode)
{
    int code = handle ? sqlite3_extended_errcode(handle) : 0;
    if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE)
        code = fallbackCode;
    const QString text = detail.isEmpty() && handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : detail;
    const QString message = text + QStringLiteral(" [") + sql.simplified().left(200) + QLatin1Char(']');
    const int primary = code & 0xff;
    DbError::Kind kind = DbError::Kind::General;
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY
        || text.contains(QLatin1String("UNIQUE constraint failed")))
        kind = DbError::Kind::DuplicateKey;
    else if (primary == SQLITE_CONSTRAINT)
        kind = DbError::Kind::Constraint;
    else if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        kind = DbError::Kind::Busy;
    return DbError(kind, message, code);
}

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
    m_session = DbSessions::acquire(m_filePath);
    return m_session != nullptr;
}

void Connection::close()
{
    if (!m_session)
        return;
    while (!m_savepoints.isEmpty()) {
        try {
            rollbackTrans();
        } catch (const DbError &) {
            m_savepoints.removeLast();
        }
    }
    DbSessions::release(m_session);
    m_session = nullptr;
}

sqlite3 *Connection::nativeHandle() const
{
    return m_session ? m_session->handle : nullptr;
}

void Connection::requireOpen() const
{
    if (!m_session)
        throw DbError(DbError::Kind::NotOpen, QStringLiteral("The database connection is not open: ") + m_filePath);
}

template <typename Consume>
void Connection::run(const QString &sql, const QVariantList &params, Consume &&consume)
{
    requireOpen();
    QSqlQuery q(QSqlDatabase::database(m_session->connectionName, false));
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw errorFrom(m_session->handle, q.lastError(), sql);
    for (const QVariant &value : params)
        q.addBindValue(DbValue::toStorage(value));
    if (!q.exec())
        throw errorFrom(m_session->handle, q.lastError(), sql);
    consume(q);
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
    m_lastInsertId = sqlite3_last_insert_rowid(m_session->handle);
    return changed;
}

Recordset Connection::query(const QString &sql, const QVariantList &params)
{
    QStringList fields;
    QList<QVariantList> rows;
    run(sql, params, [&](QSqlQuery &q) {
        const QSqlRecord record = q.record();
        const int count = record.count();
        fields.reserve(count);
        for (int i = 0; i < count; ++i)
            fields << record.fieldName(i);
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
    return Recordset(std::move(fields), std::move(rows));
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

int Connection::beginTrans()
{
    requireOpen();
    const QString name = QStringLiteral("kv%1_%2").arg(m_id).arg(m_savepoints.size() + 1);
    execute(QStringLiteral("SAVEPOINT ") + name);
    m_savepoints << name;
    return int(m_savepoints.size());
}

void Connection::commitTrans()
{
    requireOpen();
    if (m_savepoints.isEmpty())
        throw DbError(DbError::Kind::General, QStringLiteral("No transaction is active."));
    execute(QStringLiteral("RELEASE ") + m_savepoints.last());
    m_savepoints.removeLast();
}

void Connection::rollbackTrans()
{
    requireOpen();
    if (m_savepoints.isEmpty())
        throw DbError(DbError::Kind::General, QStringLiteral("No transaction is active."));
    const QString name = m_savepoints.takeLast();
    execute(QStringLiteral("ROLLBACK TO ") + name);
    execute(QStringLiteral("RELEASE ") + name);
}
