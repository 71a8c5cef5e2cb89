/*
 * SQL functions that compute an item's amounts through itemTotal and return them as whole
 * ten-thousandths. The three scalar functions share itemFunctionTotals for reading arguments and
 * itemFunctionResult for handing back the amount or an error. The aggregate collects items in
 * memory that SQLite keeps between its step and final calls. Exceptions derived from
 * std::exception are turned into SQL errors before control returns to the engine.
 */
#include "platform/itemtotalfunctions.h"

#include "platform/money.h"
#include "platform/sqliteerror.h"

#include <sqlite3.h>

#include <new>

namespace {

// A real number loses its fraction: 2.7 is read as 2.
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

// Reads only price and quantity, the first two arguments of every function here; flags and rates
// are passed in because their positions differ.
ItemTotal itemFunctionTotals(sqlite3_value **argv, bool taxed, bool tipped, PercentRate taxRate, PercentRate tipRate)
{
    return itemTotal(Money::fromTenThousandths(itemFunctionWhole(argv[0])), itemFunctionWhole(argv[1]), taxed, tipped,
                     taxRate, tipRate);
}

// The amount as the function's result; an amount beyond the range fails the statement with the
// range message (no exception may cross the engine).
template <typename Compute>
void itemFunctionResult(sqlite3_context *context, Compute compute)
{
    try {
        // The arguments are read and the amount computed inside the try block, so an overflow in
        // either step is reported too.
        sqlite3_result_int64(context, compute().tenThousandths());
    } catch (const std::exception &) {
        // SQLite copies the message, so the temporary byte array may go after the call.
        sqlite3_result_error(context, Money::outOfRangeMessage().toUtf8().constData(), -1);
    }
}

void sqlItemTotal(sqlite3_context *context, int, sqlite3_value **argv)
{
    itemFunctionResult(context, [argv] { return itemFunctionTotals(argv, false, false, {}, {}).total; });
}

void sqlItemRateAmount(sqlite3_context *context, int, sqlite3_value **argv)
{
    // The tax part of itemTotal serves whatever rate the caller passes; the tip stays off.
    itemFunctionResult(context, [argv] {
        return itemFunctionTotals(argv, itemFunctionFlag(argv[2]), false, itemFunctionRate(argv[3]), {}).tax.rounded();
    });
}

void sqlItemGrandTotal(sqlite3_context *context, int, sqlite3_value **argv)
{
    itemFunctionResult(context, [argv] {
        return itemFunctionTotals(argv, itemFunctionFlag(argv[2]), itemFunctionFlag(argv[3]), itemFunctionRate(argv[4]),
                                  itemFunctionRate(argv[5]))
            .grandTotalRounded();
    });
}

// The running figures of a WorksheetTotal aggregate, in the engine's zeroed aggregate memory.
struct WorksheetTotalState
{
    bool started;
    bool failed;
    WorksheetFigures figures;
};

WorksheetTotalState *worksheetTotalState(sqlite3_context *context, bool create)
{
    // The first call with a size allocates zeroed memory, and later calls for the same group
    // return it. With size 0 nothing is allocated, so the result is null when no row was stepped.
    auto *state = static_cast<WorksheetTotalState *>(sqlite3_aggregate_context(context, create ? int(sizeof(WorksheetTotalState)) : 0));
    if (state && !state->started) {
        // Zeroed bytes are no constructed object, so the figures are built in place once. SQLite
        // frees the memory without running a destructor, so WorksheetFigures must not come to need
        // one.
        new (&state->figures) WorksheetFigures();
        state->started = true;
    }
    return state;
}

void sqlWorksheetTotalStep(sqlite3_context *context, int, sqlite3_value **argv)
{
    WorksheetTotalState *state = worksheetTotalState(context, true);
    if (!state) {
        sqlite3_result_error_nomem(context);
        return;
    }
    // After one failed item the sum is meaningless; later rows are skipped and the final call
    // reports the error.
    if (state->failed)
        return;
    try {
        state->figures.add(itemFunctionTotals(argv, itemFunctionFlag(argv[2]), itemFunctionFlag(argv[3]), itemFunctionRate(argv[4]),
                                              itemFunctionRate(argv[5])));
    } catch (const std::exception &) {
        state->failed = true;
    }
}

void sqlWorksheetTotalFinal(sqlite3_context *context)
{
    WorksheetTotalState *state = worksheetTotalState(context, false);
    if (state && state->failed) {
        sqlite3_result_error(context, Money::outOfRangeMessage().toUtf8().constData(), -1);
        return;
    }
    // A group without rows gives the amount of Money(), not Null. The total is taken inside
    // itemFunctionResult because adding up may also leave the range.
    itemFunctionResult(context, [state] { return state ? state->figures.total() : Money(); });
}

} // namespace

namespace ItemTotalFunctions {

int registerFunctions(sqlite3 *db)
{
    const int pure = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // All the registrations run before the first failure is picked, so a failed one does not keep
    // the later ones from being made.
    return sqliteFirstFailure({
        sqlite3_create_function_v2(db, "ItemTotal", 2, pure, nullptr, sqlItemTotal, nullptr, nullptr, nullptr),
        sqlite3_create_function_v2(db, "ItemRateAmount", 4, pure, nullptr, sqlItemRateAmount, nullptr, nullptr, nullptr),
        sqlite3_create_function_v2(db, "ItemGrandTotal", 6, pure, nullptr, sqlItemGrandTotal, nullptr, nullptr, nullptr),
        sqlite3_create_function_v2(db, "WorksheetTotal", 6, pure, nullptr, nullptr, sqlWorksheetTotalStep, sqlWorksheetTotalFinal,
                                   nullptr),
    });
}

} // namespace ItemTotalFunctions
