#pragma once

#include "platform/modelapi.h"

#include <QString>
#include <QStringList>

KELVORA_MODEL_API_BEGIN

// The database schema and the shipped rows, built from the SQL files compiled into the program.
namespace Schema {

// The schema files in the order they run (resource paths).
QStringList sqlFiles();

// Creates a new database file at path with every table, index, view, trigger and shipped row.
// Returns an empty text on success, else what went wrong (the half-made file is removed).
QString createDatabase(const QString &path);

// The most characters a text column holds (its length check in the schema), 0 for a column
// without one. Table and column names are matched without regard to case.
int columnLength(const QString &table, const QString &column);

// The version of the stored data, held in the file's user version: a file of an earlier one is
// brought up to it when the program opens it (DataVersion). New files are made at this version.
//   1: every expense category's amounts posted by the one computation of a worksheet's figures
//   2: a household with a member marked attending has its answer received
//   3: the index of an event's card counts (ix_PartyDetails_PartyID_Cards)
inline constexpr int dataVersion = 3;

// The kind marker of a database of this program, held in DBInfo.DatabaseName.
inline constexpr const char *databaseKind = "Nimbrel";

} // namespace Schema

KELVORA_MODEL_API_END
