/*
 * Carries amounts between money columns and report fields as whole ten-thousandths, and supplies a
 * connection check, a rebuild of temporary tables and ready-made amount and check box controls.
 */
#include "reports_lib/financecommon.h"

#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/money.h"
#include "platform/transaction.h"
#include "reports_lib/reportcontrols.h"

#include <tuple>

namespace FinanceReports {

void requireOpen(const Connection &connection)
{
    if (!connection.isOpen())
        throw DbError(DbError::Kind::NotOpen, QStringLiteral("The database \"%1\" could not be opened.")
                                                  .arg(connection.connectionString()));
}

// Binds params but puts name, columns and insertSelect into the SQL as plain text, so these three
// must be valid SQL already. The "temp." prefix keeps the drop and the insert off a table of the
// same name in the database file. The commit comes last, so a step that throws never reaches it.
void rebuildWorkTable(Connection &connection, const QString &name, const QString &columns, const QString &insertSelect,
                      const QVariantList &params)
{
    Transaction transaction(connection);
    connection.execute(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(name));
    connection.execute(QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(name, columns));
    connection.execute(QStringLiteral("INSERT INTO temp.%1 ").arg(name) + insertSelect, params);
    transaction.commit();
}

// Reads the column as an integer: 125000 becomes an amount of 12.50. fieldAmount goes the opposite
// way.
Money amountOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return Money();
    return Money::fromTenThousandths(value.toLongLong());
}

QVariant fieldAmount(Money amount)
{
    return QVariant(qlonglong(amount.tenThousandths()));
}

void addTaxAndTipBoxes(Engine::Section &detail, const QString &taxColumn, const QString &tipColumn)
{
    for (const auto &[box, column, left] : {std::tuple{"chkTax", taxColumn, 180.0}, std::tuple{"chkTip", tipColumn, 540.0}})
        ReportControls::addCheckBox(detail, QString::fromLatin1(box), column, left, 30, 195, 195);
}

Engine::Field *addAmount(Engine::Section &section, const QString &name, const QString &dataField, double left,
                         double top, double width)
{
    Engine::Field *field = ReportControls::addText(section, name, dataField, left, top, width);
    field->outputFormat = QStringLiteral("Currency");
    field->alignment = 1;
    return field;
}

} // namespace FinanceReports
