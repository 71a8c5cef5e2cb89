#include "platform/sqliteerror.h"

#include <sqlite3.h>

namespace {

DbError::Kind sqliteErrorKind(int code, const QString &text)
{
    const int primary = code & 0xff;
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY
        || text.contains(QLatin1String("UNIQUE constraint failed")))
        return DbError::Kind::DuplicateKey;
    if (primary == SQLITE_CONSTRAINT)
        return DbError::Kind::Constraint;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return DbError::Kind::Busy;
    return DbError::Kind::General;
}

QString sqliteErrorText(sqlite3 *handle, int code)
{
    return handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString::fromUtf8(sqlite3_errstr(code));
}

} // namespace

DbError sqliteError(sqlite3 *handle, const QString &detail, const QString &sql, int fallbackCode)
{
    int code = handle ? sqlite3_extended_errcode(handle) : 0;
    if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE)
        code = fallbackCode;
    const QString text = detail.isEmpty() && handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : detail;
    const QString message = text + QStringLiteral(" [") + sql.simplified().left(200) + QLatin1Char(']');
    return DbError(sqliteErrorKind(code, text), message, code);
}

DbError sqliteFailure(sqlite3 *handle, int code, const QString &context)
{
    const QString text = sqliteErrorText(handle, code);
    const QString message = context.isEmpty() ? text : text + QStringLiteral(" (") + context + QLatin1Char(')');
    return DbError(sqliteErrorKind(code, text), message, code);
}

void sqliteCheck(sqlite3 *handle, int code, const QString &context)
{
    if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW)
        throw sqliteFailure(handle, code, context);
}
