#pragma once

#include "platform/modelapi.h"

KELVORA_MODEL_API_BEGIN

struct sqlite3;

// The worksheet item figures as SQL functions, so statements that list items read the same
// amounts the budget roll-up stores (itemTotal in platform/money.h). Amounts in and out are
// ten-thousandths; a quantity is read as the roll-up reads it (a whole number); rates are per cent
// and a Null rate, price or quantity counts as 0. Each figure is exact, rounded once to the
// ten-thousandth, ties to even:
//   ItemTotal(Price, Qty)                                     Price × Qty
//   ItemRateAmount(Price, Qty, Flag, Rate)                    Total × Rate / 100 when Flag is set, else 0
//   ItemGrandTotal(Price, Qty, TaxFlag, TipFlag, TaxRate, TipRate)  Total + tax + tip, from the exact sum
// and one aggregate, the total of the items it is given as one worksheet (WorksheetFigures):
//   WorksheetTotal(Price, Qty, TaxFlag, TipFlag, TaxRate, TipRate)  sub-total, tax and tip, each to the minor unit, added
namespace ItemTotalFunctions {

// SQLite's result code of the first registration that failed, SQLITE_OK when none did.
int registerFunctions(sqlite3 *db);

} // namespace ItemTotalFunctions

KELVORA_MODEL_API_END
