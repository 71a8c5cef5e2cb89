#pragma once

#include "platform/dberror.h"

struct sqlite3;

// The DbError for SQLite's last failure on a handle: its extended code decides the kind (a unique
// index, a key or a trigger's "UNIQUE constraint failed" refusal is DuplicateKey). detail is the
// message when the caller has one (else SQLite's own), sql names the statement.
DbError sqliteError(sqlite3 *handle, const QString &detail, const QString &sql, int fallbackCode = 0);
