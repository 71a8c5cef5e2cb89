#include "schema/schema.h"

#include "platform/jetfunctions.h"
#include "platform/sqltext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <sqlite3.h>

namespace Schema {

namespace {

class Database
{
public:
    explicit Database(const QString &path)
    {
        const QByteArray name = QFile::encodeName(path);
        if (sqlite3_open_v2(name.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            m_error = QStringLiteral("cannot create ") + path;
        else if (Jet::registerFunctions(m_db) != SQLITE_OK)
            m_error = QStringLiteral("cannot register the functions of the schema on ") + path;
    }
    ~Database() { sqlite3_close_v2(m_db); }
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    bool ok() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }

    bool exec(const QString &sql, const QString &where)
    {
        char *message = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_exec(m_db, utf8.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
            m_error = where + QStringLiteral(": ") + QString::fromUtf8(message ? message : "unknown error");
            sqlite3_free(message);
            return false;
        }
        return true;
    }

    // Rows of a query as text, for reading the catalogue of the new file.
    QList<QStringList> rows(const QString &sql)
    {
        QList<QStringList> result;
        sqlite3_stmt *statement = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(m_db, utf8.constData(), -1, &statement, nullptr) != SQLITE_OK) {
            m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
            return result;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i)
                row << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, i)));
            result << row;
        }
        sqlite3_finalize(statement);
        return result;
    }

private:
    sqlite3 *m_db = nullptr;
    QString m_error;
};

// Yes/no columns hold -1 for true; a 1 written by any statement is turned into -1 at once, so every
// reader that compares with -1 sees it.
QString yesNoTriggers(const QString &table, const QStringList &columns)
{
    QStringList anyOne, assignments, names;
    for (const QString &c : columns) {
        anyOne << QStringLiteral("NEW.%1 = 1").arg(SqlText::identifier(c));
        assignments << QStringLiteral("%1 = CASE WHEN %1 = 1 THEN -1 ELSE %1 END").arg(SqlText::identifier(c));
        names << SqlText::identifier(c);
    }
    const QString body = QStringLiteral(" WHEN %1 BEGIN UPDATE %2 SET %3 WHERE rowid = NEW.rowid; END;\n")
                             .arg(anyOne.join(QStringLiteral(" OR ")), SqlText::identifier(table), assignments.join(QStringLiteral(", ")));
    return QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2").arg(SqlText::identifier(QStringLiteral("yn_ins_") + table), SqlText::identifier(table))
           + body
           + QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3")
                 .arg(SqlText::identifier(QStringLiteral("yn_upd_") + table), names.join(QStringLiteral(", ")), SqlText::identifier(table))
           + body;
}

bool addYesNoTriggers(Database &db)
{
    const auto tables = db.rows(QStringLiteral(
        "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"));
    for (const QStringList &table : tables) {
        QStringList yesNo;
        for (const QStringList &column : db.rows(QStringLiteral("PRAGMA table_info(%1)").arg(SqlText::identifier(table.at(0)))))
            if (column.value(2).compare(QLatin1String("YESNO"), Qt::CaseInsensitive) == 0)
                yesNo << column.value(1);
        if (!yesNo.isEmpty() && !db.exec(yesNoTriggers(table.at(0), yesNo), table.at(0)))
            return false;
    }
    return true;
}

} // namespace

QStringList sqlFiles()
{
    QStringList files;
    const QDir dir(QStringLiteral(":/schema"));
    for (const QString &name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        files << dir.filePath(name);
    return files;
}

QString createDatabase(const QString &path)
{
    if (QFile::exists(path))
        return QStringLiteral("%1 exists already").arg(path);
    QString problem;
    {
        Database db(path);
        if (!db.ok())
            return db.error();
        bool ok = db.exec(QStringLiteral("PRAGMA foreign_keys = ON; PRAGMA journal_mode = DELETE; BEGIN;"), path);
        for (const QString &file : sqlFiles()) {
            if (!ok)
                break;
            QFile in(file);
            if (!in.open(QIODevice::ReadOnly)) {
                problem = QStringLiteral("cannot read ") + file;
                ok = false;
                break;
            }
            ok = db.exec(QString::fromUtf8(in.readAll()), QFileInfo(file).fileName());
        }
        ok = ok && addYesNoTriggers(db);
        if (ok) {
            const auto broken = db.rows(QStringLiteral("PRAGMA foreign_key_check"));
            if (!broken.isEmpty()) {
                problem = QStringLiteral("shipped rows break a relation: ") + broken.first().join(QLatin1Char(' '));
                ok = false;
            }
        }
        ok = ok && db.exec(QStringLiteral("PRAGMA user_version = %1; COMMIT; VACUUM;").arg(dataVersion), path);
        if (!ok && problem.isEmpty())
            problem = db.error();
    }
    if (!problem.isEmpty())
        QFile::remove(path);
    return problem;
}

namespace {

// Every length check of the schema's tables, by "table.column" in small letters.
QHash<QString, int> readColumnLengths()
{
    static const QRegularExpression tableStart(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?(\\w+)"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression lengthCheck(QStringLiteral("CHECK\\s*\\(\\s*length\\((\\w+)\\)\\s*<=\\s*(\\d+)\\s*\\)"),
                                                QRegularExpression::CaseInsensitiveOption);
    QHash<QString, int> lengths;
    for (const QString &path : sqlFiles()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QString table;
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            if (const QRegularExpressionMatch start = tableStart.match(line); start.hasMatch())
                table = start.captured(1).toLower();
            for (QRegularExpressionMatchIterator checks = lengthCheck.globalMatch(line); checks.hasNext();) {
                const QRegularExpressionMatch check = checks.next();
                if (!table.isEmpty())
                    lengths.insert(table + QLatin1Char('.') + check.captured(1).toLower(), check.captured(2).toInt());
            }
        }
    }
    return lengths;
}

} // namespace

int columnLength(const QString &table, const QString &column)
{
    static const QHash<QString, int> lengths = readColumnLengths();
    return lengths.value(table.toLower() + QLatin1Char('.') + column.toLower());
}

} // namespace Schema
