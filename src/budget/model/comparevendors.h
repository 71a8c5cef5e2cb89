#pragma once

#include "platform/modelapi.h"
#include "platform/recordset.h"

KELVORA_MODEL_API_BEGIN

class Connection;

// The comparison of the vendors' quotes of one expense category: a field "Item", then one field
// per vendor quoting in the category, named "2-" and the vendor's business name, holding that
// vendor's line for the item (price × quantity with its tax and tip, in ten-thousandths, to the minor unit
// as WorksheetFigures::addLine gives it, so that a vendor's lines add up to its quote's total), or
// Null where the vendor does not quote the item. Items are sorted by name, vendors by name.
Recordset CompareVendors(Connection &connection, qint32 categoryId);

KELVORA_MODEL_API_END
