#pragma once

#include "platform/modelapi.h"
#include "platform/recordset.h"

#include <functional>

KELVORA_MODEL_API_BEGIN

// Turns rows of (row keys..., column key, value) into one row per distinct row key with one
// column per distinct column key, as a crosstab query does: row keys keep the order in which they
// first appear, column keys are sorted ascending (text without regard to case; a Null key makes the
// column "<>", which comes first), and a cell with no source row is Null. Several source rows for one cell are combined by `combine` (default: sum).
struct PivotSpec
{
    QStringList rowKeyFields;
    QString columnKeyField;
    QString valueField;
    std::function<QVariant(const QVariant &sofar, const QVariant &next)> combine;
    // At most this many columns after the row keys, the first in their order (0: every one); rows
    // whose cells all fall beyond them still make their row.
    int columnLimit = 0;
};

Recordset pivot(const Recordset &source, const PivotSpec &spec);

KELVORA_MODEL_API_END
