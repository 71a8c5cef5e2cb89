#pragma once

#include "platform/modelapi.h"

#include <QString>

KELVORA_MODEL_API_BEGIN

class Connection;

// What the program does once to the stored data of a file written by an earlier version, when it
// opens the file: each step brings the data to the next version (Schema::dataVersion), all of them
// in one transaction with the new version written last, so that a file is wholly brought up to date
// or left as it was.
namespace DataVersion {

// The file's data version: 0 for a file written before versions were kept.
int of(Connection &c);

// The version text the file records in its settings row (DBInfo.DatabaseVersion). Throws DbError,
// where the file has no settings row or table too.
QString recordedText(Connection &c);

// Brings the data up to the current version; nothing to do for a current file. Throws DbError.
void bringUpToDate(Connection &c);

// A step that brings the data to a version, run on the connection inside the transaction of
// bringUpToDate. Throws DbError.
using Step = void (*)(Connection &c);
// Adds the step that brings the data to the version (from 1 to Schema::dataVersion), for a step that
// belongs to a subsystem above this one: the subsystem adds it as the model library loads. True.
bool addStep(int version, Step step);

} // namespace DataVersion

KELVORA_MODEL_API_END
