#include "platform/itemtotalfunctions.h"

#include "platform/money.h"

#include <sqlite3.h>

namespace {

qint64 itemFunctionWhole(sqlite3_value *value)
{
    return sqlite3_value_type(value) == SQLITE_NULL ? 0 : sqlite3_value_int64(value);
}

bool itemFunctionFlag(sqlite3_value *value)
{
    return itemFunctionWhole(value) != 0;
}

PercentRate itemFunctionRate(sqlite3_value *value)
{
    return sqlite3_value_type(value) == SQLITE_NULL ? PercentRate() : PercentRate::fromPercent(sqlite3_value_double(value));
}

ItemTotal itemFunctionTotals(sqlite3_value **argv, bool taxed, bool tipped, PercentRate taxRate, PercentRate tipRate)
{
    return itemTotal(Money::fromTenThousandths(itemFunctionWhole(argv[0])), itemFunctionWhole(argv[1]), taxed, tipped,
                     taxRate, tipRate);
}

void sqlItemTotal(sqlite3_context *context, int, sqlite3_value **argv)
{
    sqlite3_result_int64(context, itemFunctionTotals(argv, false, false, {}, {}).total.tenThousandths());
}

void sqlItemRateAmount(sqlite3_context *context, int, sqlite3_value **argv)
{
    const ItemTotal item = itemFunctionTotals(argv, itemFunctionFlag(argv[2]), false, itemFunctionRate(argv[3]), {});
    sqlite3_result_int64(context, item.tax.rounded().tenThousandths());
}

void sqlItemGrandTotal(sqlite3_context *context, int, sqlite3_value **argv)
{
    const ItemTotal item = itemFunctionTotals(argv, itemFunctionFlag(argv[2]), itemFunctionFlag(argv[3]),
                                              itemFunctionRate(argv[4]), itemFunctionRate(argv[5]));
    sqlite3_result_int64(context, item.grandTotalRounded().tenThousandths());
}

} // namespace

namespace ItemTotalFunctions {

void registerFunctions(sqlite3 *db)
{
    const int pure = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(db, "ItemTotal", 2, pure, nullptr, sqlItemTotal, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "ItemRateAmount", 4, pure, nullptr, sqlItemRateAmount, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "ItemGrandTotal", 6, pure, nullptr, sqlItemGrandTotal, nullptr, nullptr, nullptr);
}

} // namespace ItemTotalFunctions
