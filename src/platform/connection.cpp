#include "platform/connection.h"

#include "platform/dberror.h"
#include "platform/dbvalue.h"
#include "platform/itemtotalfunctions.h"
#include "platform/nameorder.h"
#include "platform/jetfunctions.h"
#include "platform/sqliteerror.h"
#include "platform/sqltext.h"
#include "platform/statementcache.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <limits>

#include <sqlite3.h>

// One shared SQLite handle per database file, opened by the first handle and closed with the last.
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
    Session(QString filePath, sqlite3 *openHandle) : path(std::move(filePath)), handle(openHandle), statements(openHandle)
    {
    }

    QString path;
    sqlite3 *handle = nullptr;
    int users = 1;
    QList<SavepointLevel> levels; // outermost first
    // SQLite ended the transaction and its levels could not be begun again: nothing is stored until
    // they are.
    bool levelsLost = false;
    StatementCache statements; // finalised with the session, before its handle closes
    // Each note about the temporary schema, with that schema's version when it was noted.
    QHash<QString, qint64> temporarySchemaNotes;
};

namespace {

QHash<QString, Session *> &sessions()
{
    static QHash<QString, Session *> all;
    return all;
}

QString sessionKey(const QString &filePath)
{
    const QFileInfo info(filePath);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// How long a statement waits for another program's lock before it fails as busy.
constexpr int connectionBusyTimeoutMs = 2000;

// The file opened for reading and writing as it is: without SQLITE_OPEN_CREATE a missing file is
// never created, and a write-protected one opens for reading only. The handle is used by one
// thread, so SQLite need not lock it; its result codes are the extended ones from the start.
int openDatabaseFile(const QString &path, sqlite3 *&handle)
{
    constexpr int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_PRIVATECACHE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    handle = nullptr;
    const int code = sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, flags, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_close_v2(handle); // a failed open may still hand back a handle to free
        handle = nullptr;
    }
    return code;
}

// The functions, collations and settings every statement of the program relies on; SQLite's reason
// when they cannot be applied.
int prepareDatabaseHandle(sqlite3 *handle)
{
    sqlite3_extended_result_codes(handle, 1);
    sqlite3_busy_timeout(handle, connectionBusyTimeoutMs);
    // A registration that failed would show later as "no such function": the file is not opened.
    if (const int failed = sqliteFirstFailure({Jet::registerFunctions(handle), ItemTotalFunctions::registerFunctions(handle),
                                               NameOrder::registerCollation(handle)});
        failed != SQLITE_OK)
        return failed;
    // A cache that holds a family's whole file and statement journals in memory: with SQLite's
    // 2 MB default a long write transaction (an import, a large rebuild) spills to disk and every
    // statement then takes milliseconds. The probe fails on a file that is not a database.
    const int code = sqlite3_exec(handle,
                                  "PRAGMA foreign_keys = ON; PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL; "
                                  "PRAGMA cache_size = -32768; PRAGMA temp_store = MEMORY; "
                                  "SELECT count(*) FROM sqlite_schema;",
                                  nullptr, nullptr, nullptr);
    return code == SQLITE_OK ? SQLITE_OK : sqlite3_extended_errcode(handle);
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

    sqlite3 *handle = nullptr;
    failure = openDatabaseFile(key, handle);
    if (failure == SQLITE_OK)
        failure = prepareDatabaseHandle(handle);
    if (failure != SQLITE_OK) {
        sqlite3_close_v2(handle);
        return nullptr;
    }
    auto *session = new Session(key, handle);
    sessions().insert(key, session);
    return session;
}

void release(Session *session)
{
    if (!session || --session->users > 0)
        return;
    sessions().remove(session->path);
    sqlite3 *handle = session->handle;
    delete session; // finalises the kept statements first
    sqlite3_close_v2(handle);
}

} // namespace DbSessions

namespace {

int nextHandleId = 0;

} // namespace

Connection::Connection(QString filePath) : m_filePath(std::move(filePath)), m_id(++nextHandleId)
{
    open();
}

Connection::~Connection()
{
    close();
}

bool Connection::pathFits(const QString &filePath)
{
    const sqlite3_vfs *files = sqlite3_vfs_find(nullptr);
    const QByteArray journal = QFile::encodeName(QFileInfo(filePath).absoluteFilePath()) + "-journal";
    return files && journal.size() < files->mxPathname;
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
// rollback; reads are harmless.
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
    m_session->temporarySchemaNotes.clear();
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

namespace {

// Whether Qt's SQLite driver, which bound the values before, bound the stored value as Null.
bool connectionBindsNull(const QVariant &stored)
{
    if (stored.isNull())
        return true;
    switch (stored.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString *>(stored.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(stored.constData())->isNull();
    default:
        return false;
    }
}

// Binds a value in its stored form as that driver did: integers and reals as numbers, bytes as a
// blob, any other value as its text. The bytes bound are kept in `kept` while the statement may
// read them.
int connectionBind(sqlite3_stmt *statement, int index, const QVariant &given, QVarLengthArray<QByteArray, 8> &kept)
{
    const QVariant stored = DbValue::toStorage(given);
    if (connectionBindsNull(stored))
        return sqlite3_bind_null(statement, index);
    switch (stored.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(statement, index, stored.toLongLong());
    case QMetaType::Bool:
        return sqlite3_bind_int(statement, index, stored.toBool() ? 1 : 0);
    case QMetaType::Double:
        return sqlite3_bind_double(statement, index, stored.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray &bytes = kept.emplace_back(stored.toByteArray());
        return sqlite3_bind_blob(statement, index, bytes.constData(), int(bytes.size()), SQLITE_STATIC);
    }
    default:
        break;
    }
    const QByteArray &text = kept.emplace_back(stored.toString().toUtf8());
    return sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_STATIC);
}

// A column of the current row as that driver read it: a Null as a null text.
QVariant connectionColumnValue(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB: {
        const auto *bytes = static_cast<const char *>(sqlite3_column_blob(statement, column));
        return QVariant(QByteArray(bytes, sqlite3_column_bytes(statement, column)));
    }
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(statement, column)));
    }
    }
}

void connectionTakeStatement(DbSessions::Session &session, const QString &sql, StatementCache::Lease &lease)
{
    const int code = session.statements.take(sql, lease);
    if (code == SQLITE_MISUSE)
        throw sqliteError(session.handle, QStringLiteral("Unable to execute multiple statements at a time"), sql, code);
    if (code != SQLITE_OK)
        throw sqliteError(session.handle, QString(), sql, code);
    if (!lease.statement())
        throw sqliteError(session.handle, QStringLiteral("No query"), sql, SQLITE_MISUSE);
}

void connectionBindValues(sqlite3 *handle, sqlite3_stmt *statement, const QVariantList &params,
                          QVarLengthArray<QByteArray, 8> &kept, const QString &sql)
{
    if (sqlite3_bind_parameter_count(statement) != params.size())
        throw sqliteError(handle, QStringLiteral("Parameter count mismatch"), sql, SQLITE_RANGE);
    for (int i = 0; i < params.size(); ++i) {
        if (const int code = connectionBind(statement, i + 1, params.at(i), kept); code != SQLITE_OK)
            throw sqliteError(handle, QString(), sql, code);
    }
}

} // namespace

// What SQLite prepared for the schema before is not kept past a change the program made to it, and
// notes about the temporary schema go with a rollback, which may have undone what they note (and
// taken the schema's version back to a number noted before).
void Connection::afterStatement(const QString &sql)
{
    const QStringView keyword = SqlText::firstWord(sql);
    const auto is = [&](const char *word) { return keyword.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; };
    if (is("CREATE") || is("DROP") || is("ALTER"))
        m_session->statements.clear();
    else if (is("ROLLBACK"))
        m_session->temporarySchemaNotes.clear();
}

// Runs the statement kept for the text (prepared when there is none): consume(statement, code)
// reads its rows from the first step's result code on, stepping on as far as it needs and leaving
// code at the last step's result.
template <typename Consume>
void Connection::run(const QString &sql, const QVariantList &params, Consume &&consume)
{
    requireLevelsBegun();
    try {
        QVarLengthArray<QByteArray, 8> kept; // outlives the lease, which clears the values bound
        StatementCache::Lease lease;
        connectionTakeStatement(*m_session, sql, lease);
        sqlite3_stmt *statement = lease.statement();
        refuseWriteDuringAnotherTransaction(statement);
        connectionBindValues(m_session->handle, statement, params, kept, sql);
        watchForInsert();
        int code = sqlite3_step(statement);
        consume(statement, code);
        keepInsertedKey();
        if (code != SQLITE_ROW && code != SQLITE_DONE) {
            lease.discard();
            throw sqliteError(m_session->handle, QString(), sql, code);
        }
    } catch (DbError &error) {
        throw afterFailure(std::move(error));
    }
    afterStatement(sql);
}

int Connection::execute(const QString &sql, const QVariantList &params)
{
    run(sql, params, [](sqlite3_stmt *statement, int &code) {
        while (code == SQLITE_ROW)
            code = sqlite3_step(statement);
    });
    return sqlite3_changes(m_session->handle);
}

Recordset Connection::query(const QString &sql, const QVariantList &params)
{
    QStringList fields;
    QStringList tables;
    QList<QVariantList> rows;
    run(sql, params, [&](sqlite3_stmt *statement, int &code) {
        // Read after the first step, which prepares the statement again after a change of the schema.
        const int count = sqlite3_column_count(statement);
        fields.reserve(count);
        tables.reserve(count);
        for (int i = 0; i < count; ++i) {
            // Qt's driver, which read the rows before, took the quotes out of the names.
            fields << QString::fromUtf8(sqlite3_column_name(statement, i)).remove(QLatin1Char('"'));
            const char *table = sqlite3_column_table_name(statement, i);
            tables << (table ? QString::fromUtf8(table) : QString());
        }
        while (code == SQLITE_ROW) {
            QVariantList row;
            row.reserve(count);
            for (int i = 0; i < count; ++i)
                row << connectionColumnValue(statement, i);
            rows << std::move(row);
            code = sqlite3_step(statement);
        }
    });
    return Recordset(std::move(fields), std::move(tables), std::move(rows));
}

QVariant Connection::scalar(const QString &sql, const QVariantList &params)
{
    QVariant result;
    run(sql, params, [&](sqlite3_stmt *statement, int code) {
        if (code == SQLITE_ROW)
            result = connectionColumnValue(statement, 0);
    });
    return result;
}

qint64 Connection::temporarySchemaVersion()
{
    return scalar(QStringLiteral("PRAGMA temp.schema_version")).toLongLong();
}

bool Connection::hasTemporarySchemaNote(const QString &note)
{
    requireOpen();
    const auto noted = m_session->temporarySchemaNotes.constFind(note);
    return noted != m_session->temporarySchemaNotes.cend() && noted.value() == temporarySchemaVersion();
}

void Connection::noteTemporarySchema(const QString &note)
{
    requireOpen();
    m_session->temporarySchemaNotes.insert(note, temporarySchemaVersion());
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
