#pragma once

#include "platform/modelapi.h"

#include <QList>
#include <QString>

KELVORA_MODEL_API_BEGIN

class Connection;

// Marks that work derived from some tables is up to date with them, so that a repeat that would
// derive the same again is skipped. Marks live in the session's temporary schema, never in the file:
// a new session starts without any. Each watch has temporary triggers that forget all its marks when
// one of its rows is added, deleted or changed in a watched column, in the same transaction as the
// change (a change rolled back leaves the marks rolled back with it). A mark also keeps the file's
// schema and data versions, so that a change to the tables themselves or a write through another
// connection counts as a change too.
namespace ChangeMarks {

struct WatchedTable
{
    QString table;
    QString updatedColumns; // the columns whose change counts, as for UPDATE OF; empty: any update
    QString addedWhen;      // the condition on NEW under which an added row counts; empty: every one
    bool additions = true;  // whether an added row counts
    bool deletions = true;  // whether a deleted row counts
};

// A table of which every added or deleted row counts, and an update of the columns named.
WatchedTable everyRowAnd(const char *table, const char *updatedColumns);

// Whether `key` is marked for `watch` and nothing watched changed since.
bool holds(Connection &connection, const QString &watch, const QString &key);

// Marks `key` for `watch`, with its triggers on the tables made where they are missing. Meant for
// the caller's transaction, after the work the mark stands for.
void mark(Connection &connection, const QString &watch, const QString &key, const QList<WatchedTable> &tables);

} // namespace ChangeMarks

KELVORA_MODEL_API_END
