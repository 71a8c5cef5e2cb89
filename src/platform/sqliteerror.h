#pragma once

#include "platform/dberror.h"
#include "platform/modelapi.h"

#include <initializer_list>

KELVORA_MODEL_API_BEGIN

struct sqlite3;

// The one mapping of SQLite's failures to DbError. The extended result code decides the kind (a
// unique index, a key or a trigger's "UNIQUE constraint failed" refusal is DuplicateKey; a locked
// file is Busy) and the description the user reads; the engine's message and the statement or file
// go to the detail.

// SQLite's last failure on a handle: detail is the engine's message when the caller has it (else
// SQLite's own is taken), sql names the statement; fallbackCode serves when the handle holds no
// failure.
DbError sqliteError(sqlite3 *handle, const QString &detail, const QString &sql, int fallbackCode = 0);
// The failure that result code code of a call on handle reports (handle may be null, for instance
// when opening failed); context, when given, names the file or step in the detail.
DbError sqliteFailure(sqlite3 *handle, int code, const QString &context = QString());
// Throws sqliteFailure() unless code is SQLITE_OK, SQLITE_ROW or SQLITE_DONE.
void sqliteCheck(sqlite3 *handle, int code, const QString &context = QString());
// The first of the result codes of several calls that is not SQLITE_OK; SQLITE_OK when all are.
int sqliteFirstFailure(std::initializer_list<int> codes);

// What the user reads for a failure with SQLite result code code of the given kind.
QString sqliteDescription(int code, DbError::Kind kind);
// "The Kelvora database is in use by another program.  Close that program and try again."
QString databaseInUseText();
// The sentence for a disk that filled up.
QString diskFullText();
// The sentence for a database file or data folder that cannot be written.
QString readOnlyDatabaseText();
// The sentence for a database file that is damaged or is no database of this program.
QString damagedDatabaseText();
// What the user reads when a failure with the given description undid every change not yet saved.
QString changesNotSavedText(const QString &cause);

KELVORA_MODEL_API_END
