/*
 * Posts one category's figures to the master budget over a connection of its own, which is kept
 * open with its prepared statements between calls. A call first drops a session that no longer
 * fits the current database, then creates one if needed and runs the statements. A database error
 * ends in a message to the user and is not passed on, so the caller cannot tell that the posting
 * failed.
 */
#include "names/czeffunctions.h"

#include "budget/budgetmodel.h"
#include "platform/busycursor.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/prompts.h"

struct CZefFunctions::RollUpSession
{
    explicit RollUpSession(QString path) : databasePath(std::move(path)) {}

    QString databasePath;
    CDBConnection db; // its own handle: the roll-up joins no caller's transaction
    // Members are initialised in the order they are declared, and the statements need the
    // connection, so this must stay below db.
    BudgetModel::RollUp statements{db.DBConnection()};
};

CZefFunctions::~CZefFunctions()
{
    delete m_rollUp;
}

void CZefFunctions::UpdateMasterBudget(qint32 lngCategoryID, bool Budget, bool VendorRequired)
{
    BusyCursor busy;
    try {
        const QString path = CDBConnection::databasePath();
        // The session is given up when the database path has changed or its connection has been
        // closed; its statements would otherwise work on the former file or on no open connection.
        // The pointer is cleared at once, so that if creating the new session throws, the next
        // call starts afresh and nothing is deleted twice.
        if (m_rollUp && (m_rollUp->databasePath != path || !m_rollUp->db.DBConnection().isOpen())) {
            delete m_rollUp;
            m_rollUp = nullptr;
        }
        if (!m_rollUp) {
            m_rollUp = new RollUpSession(path);
        }
        m_rollUp->statements.run(lngCategoryID, Budget, VendorRequired);
    } catch (const DbError &error) {
        Prompts::current().message(QStringLiteral("An unexpected error has occurred in CZefFunction.UpdateMasterBudget: \n")
                                       + BudgetModel::errorDescription(error),
                                   Prompts::Buttons::Ok, Prompts::Icon::Warning);
    }
}
