/*
 * Posts one category's figures to the master budget through statements that stay prepared between
 * calls. The overload without a connection opens one, wraps the work in a transaction and passes
 * it to the overload that takes a connection. That one keeps the prepared statements in m_rollUp
 * and makes new ones when the connection or its native handle has changed.
 */
#include "names/czeffunctions.h"

#include "budget/model/budgetmodel.h"
#include "platform/busycursor.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/transaction.h"

// The roll-up's statements, prepared on the connection they were first asked for and kept while
// that connection's session stays the same.
struct CZefFunctions::RollUpSession
{
    explicit RollUpSession(Connection &c) : connection(&c), session(c.nativeHandle()), statements(c) {}

    const Connection *connection;
    const sqlite3 *session;
    BudgetModel::RollUp statements;

    static void end(RollUpSession *session) { delete session; }
};

void CZefFunctions::UpdateMasterBudget(qint32 lngCategoryID, bool Budget, bool VendorRequired)
{
    BusyCursor busy;
    try {
        CDBConnection db;
        Connection &c = db.DBConnection();
        Transaction transaction(c);
        UpdateMasterBudget(lngCategoryID, Budget, VendorRequired, c);
        transaction.commit();
    } catch (const DbError &error) {
        // The new error keeps the kind, detail and native code of the caught one, so a caller that
        // branches on them still can; only the text gains the prefix.
        DbError rollUpFailed(error.kind(),
                             QStringLiteral("An unexpected error has occurred in CZefFunction.UpdateMasterBudget: \n")
                                 + BudgetModel::errorDescription(error),
                             error.detail(), error.nativeCode());
        throw rollUpFailed;
    }
}

void CZefFunctions::UpdateMasterBudget(qint32 lngCategoryID, bool Budget, bool VendorRequired, Connection &c)
{
    // Both are compared because the same Connection object can come to hold another native handle,
    // and prepared statements belong to the handle they were made on.
    if (m_rollUp && (m_rollUp->connection != &c || m_rollUp->session != c.nativeHandle()))
        m_rollUp.reset();
    if (!m_rollUp)
        m_rollUp = {new RollUpSession(c), &RollUpSession::end};
    m_rollUp->statements.run(lngCategoryID, Budget, VendorRequired);
}
