#pragma once

#include "platform/recordset.h"

class Connection;

// The comparison of the vendors' quotes of one expense category: a field "Item", then one field
// per vendor quoting in the category, named "2-" and the vendor's business name, holding that
// vendor's total for the item (price × quantity with its tax and tip, in ten-thousandths), or Null
// where the vendor does not quote the item. Items are sorted by name, vendors by name.
Recordset CompareVendors(Connection &connection, qint32 categoryId);
