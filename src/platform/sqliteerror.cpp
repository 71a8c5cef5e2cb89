/*
 * Turns SQLite result codes into DbError values in two steps: the code and the engine's text give
 * a kind, then the kind, or the primary code where the kind names no cause, selects the sentence
 * for the user. sqliteError() reads the failure from the handle, while sqliteFailure() takes a
 * code its caller already holds and sqliteCheck() throws what that builds. The engine's text goes
 * into the detail together with the statement or context.
 */
#include "platform/sqliteerror.h"

#include "version.h"

#include <sqlite3.h>

namespace {

DbError::Kind sqliteErrorKind(int code, const QString &text)
{
    // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
    // 0xff is 5, SQLITE_BUSY.
    const int primary = code & 0xff;
    // Must come before the primary code is tested, since both extended codes reduce to
    // SQLITE_CONSTRAINT and would end as Constraint. The text is searched because a trigger that
    // raises this message reports a different extended code.
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY
        || text.contains(QLatin1String("UNIQUE constraint failed")))
        return DbError::Kind::DuplicateKey;
    if (primary == SQLITE_CONSTRAINT)
        return DbError::Kind::Constraint;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return DbError::Kind::Busy;
    return DbError::Kind::General;
}

QString sqliteEngineText(sqlite3 *handle, int code)
{
    // sqlite3_errmsg() tells of the handle's latest call, so it has to be read before another call
    // is made on the handle. Without a handle only the general text for the code is left.
    return handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString::fromUtf8(sqlite3_errstr(code));
}

} // namespace

QString databaseInUseText()
{
    return QStringLiteral("The ") + Version::productNameText()
           + QStringLiteral(" database is in use by another program.  Close that program and try again.");
}

QString diskFullText()
{
    return QStringLiteral("The disk is full.  Free some space on the disk and try again.");
}

QString readOnlyDatabaseText()
{
    return QStringLiteral("The ") + Version::productNameText()
           + QStringLiteral(" database cannot be changed because its file or folder is read-only.  "
                            "Check their permissions and try again.");
}

QString damagedDatabaseText()
{
    return QStringLiteral("The ") + Version::productNameText()
           + QStringLiteral(" database file is damaged or belongs to another program.  Restore it from a backup.");
}

QString changesNotSavedText(const QString &cause)
{
    return QStringLiteral("Your changes were not saved.  ") + cause;
}

QString sqliteDescription(int code, DbError::Kind kind)
{
    const QString product = Version::productNameText();
    switch (kind) {
    case DbError::Kind::Busy:
        return databaseInUseText();
    case DbError::Kind::DuplicateKey:
        return QStringLiteral("This entry already exists.  Enter a different one.");
    case DbError::Kind::Constraint:
        return QStringLiteral("A value could not be saved because it is missing, too long or not allowed.  "
                              "Check the entries and try again.");
    // These kinds name no cause, so the primary code chooses the sentence below.
    case DbError::Kind::General:
    case DbError::Kind::NotOpen:
        break;
    }
    // Masked so that extended codes find their case: SQLITE_IOERR_READ is 266, and 266 & 0xff is
    // 10, SQLITE_IOERR.
    switch (code & 0xff) {
    case SQLITE_FULL:
        return diskFullText();
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return damagedDatabaseText();
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return readOnlyDatabaseText();
    case SQLITE_CANTOPEN:
        return QStringLiteral("The ") + product
               + QStringLiteral(" database could not be opened.  Check the data folder on the Options screen.");
    case SQLITE_IOERR:
        return QStringLiteral("The ") + product
               + QStringLiteral(" database could not be read or written.  Check the disk and try again.");
    case SQLITE_NOMEM:
        return QStringLiteral("There is not enough memory.  Close other programs and try again.");
    default:
        return QStringLiteral("The ") + product + QStringLiteral(" database could not complete the request.  Close ")
               + product + QStringLiteral(" and start it again; if this happens again, restore your latest backup.");
    }
}

DbError sqliteError(sqlite3 *handle, const QString &detail, const QString &sql, int fallbackCode)
{
    int code = handle ? sqlite3_extended_errcode(handle) : 0;
    // These three codes mean success, so the handle tells nothing of the failure and the caller's
    // code takes over. If that is 0 too, sqliteDescription() gives its default sentence, unless
    // the text makes the kind DuplicateKey.
    if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE)
        code = fallbackCode;
    const QString text = detail.isEmpty() && handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : detail;
    const DbError::Kind kind = sqliteErrorKind(code, text);
    // Blanks in the statement are collapsed and it is cut to 200 characters, which keeps the
    // detail short for long statements.
    return DbError(kind, sqliteDescription(code, kind),
                   text + QStringLiteral(" [") + sql.simplified().left(200) + QLatin1Char(']'), code);
}

DbError sqliteFailure(sqlite3 *handle, int code, const QString &context)
{
    const QString text = sqliteEngineText(handle, code);
    const DbError::Kind kind = sqliteErrorKind(code, text);
    return DbError(kind, sqliteDescription(code, kind),
                   context.isEmpty() ? text : text + QStringLiteral(" (") + context + QLatin1Char(')'), code);
}

void sqliteCheck(sqlite3 *handle, int code, const QString &context)
{
    if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW)
        throw sqliteFailure(handle, code, context);
}

// The calls in the braced list have all run, from left to right, before this loop starts, so a
// failure does not stop the later ones. SQLITE_ROW and SQLITE_DONE count as failures here, unlike
// in sqliteCheck().
int sqliteFirstFailure(std::initializer_list<int> codes)
{
    for (const int code : codes) {
        if (code != SQLITE_OK)
            return code;
    }
    return SQLITE_OK;
}
