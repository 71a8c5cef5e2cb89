#pragma once

#include "platform/modelapi.h"
#include "platform/notice.h"

#include <QString>

#include <functional>

KELVORA_MODEL_API_BEGIN

class NameImportGrid;

// Writing the import grid's data rows as households: each row one GroupIDs row with its head
// (GuestNames Type 0) and, when the row names one, its significant other (Type 1), all in one
// transaction, which may begin by deleting the existing family and friends (the user's own family
// stays). After the commit every household without a look-up name gets its names and label, and a
// message sums up what was added. Every message comes back with the result.
namespace NameImport {

struct Result
{
    bool written = false; // the transaction was committed
    int skipped = 0;
    int singles = 0;
    int couples = 0;
    int people = 0;
    // Seconds spent writing (delete, inserts and commit) and labelling afterwards.
    double writeSeconds = 0;
    double labelSeconds = 0;
    // What the user reads afterwards: why nothing was imported (a warning) or the import's summary.
    Notice notice;
};

// progress receives the status panel's percentage (0 to 100, and 0 again at the end).
Result importGrid(const NameImportGrid &grid, bool firstRowHasNames, bool deleteExisting,
                  const std::function<void(int)> &progress);
Result importGrid(const NameImportGrid &grid, bool firstRowHasNames, bool deleteExisting);

// The summary message of an import.
QString summaryText(const Result &result);

} // namespace NameImport

KELVORA_MODEL_API_END
