#pragma once

#include "reports_lib/engine.h"

#include <QString>
#include <QVariantList>

class Connection;
class Money;

// What the finance reports share: their connection onto the caller's database, the work tables
// they rebuild at start, and the amount columns they lay out.
namespace FinanceReports {

// Throws the engine's DbError when the connection string names no database that opens.
void requireOpen(const Connection &connection);

// Replaces the TEMP work table `name` of the shared session (never one in the database file): a
// table left from an earlier run is dropped, the table is created with the declared columns and
// filled with the rows of insertSelect, all in one transaction. The table stays until the next
// run replaces it.
void rebuildWorkTable(Connection &connection, const QString &name, const QString &columns, const QString &insertSelect,
                      const QVariantList &params);

// An amount read from a money column (ten-thousandths); Null or missing counts as 0.
Money amountOf(const QVariant &value);
// The amount as a field holds it: ten-thousandths, shown through the "Currency" format.
QVariant fieldAmount(Money amount);

// The Tax and Tip boxes (chkTax, chkTip) at the start of a budget item's line, bound to the columns given.
void addTaxAndTipBoxes(Engine::Section &detail, const QString &taxColumn, const QString &tipColumn);
// A right-aligned amount in "Currency", bound to dataField (empty: filled by a handler).
Engine::Field *addAmount(Engine::Section &section, const QString &name, const QString &dataField, double left,
                         double top, double width);

} // namespace FinanceReports
