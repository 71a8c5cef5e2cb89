/*
 * Gives a sub-report its recordset: rows handed over through useRows win, otherwise reportStart
 * opens a connection, checks it and reads its own.
 */
#include "reports_lib/fedsubreport.h"

#include "platform/connection.h"
#include "reports_lib/financecommon.h"

void FedSubReport::useRows(const Recordset &rows)
{
    dataControl().setRecordset(rows);
    m_given = true;
}

void FedSubReport::reportStart()
{
    if (m_given)
        return;
    Connection connection(dataControl().connectionString);
    FinanceReports::requireOpen(connection);
    dataControl().setRecordset(ownRows(connection));
}
