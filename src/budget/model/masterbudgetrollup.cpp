#include "budget/model/masterbudgetrollup.h"

#include "app/model/dataversion.h"
#include "budget/model/budgetmodel.h"
#include "platform/busycursor.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/recordset.h"
#include "platform/transaction.h"

// The roll-up's statements, prepared on the connection they were first asked for and kept while
// that connection's session stays the same.
struct MasterBudgetRollUp::Session
{
    explicit Session(Connection &c) : connection(&c), session(c.nativeHandle()), statements(c) {}

    const Connection *connection;
    const sqlite3 *session;
    BudgetModel::RollUp statements;
};

MasterBudgetRollUp::MasterBudgetRollUp() = default;
MasterBudgetRollUp::~MasterBudgetRollUp() = default;

void MasterBudgetRollUp::UpdateMasterBudget(qint32 lngCategoryID, bool Budget, bool VendorRequired)
{
    BusyCursor busy;
    try {
        CDBConnection db;
        Connection &c = db.DBConnection();
        Transaction transaction(c);
        UpdateMasterBudget(lngCategoryID, Budget, VendorRequired, c);
        transaction.commit();
    } catch (const DbError &error) {
        DbError rollUpFailed(error.kind(),
                             QStringLiteral("An unexpected error has occurred in CZefFunction.UpdateMasterBudget: \n")
                                 + BudgetModel::errorDescription(error),
                             error.detail(), error.nativeCode());
        throw rollUpFailed;
    }
}

void MasterBudgetRollUp::UpdateMasterBudget(qint32 lngCategoryID, bool Budget, bool VendorRequired, Connection &c)
{
    if (m_session && (m_session->connection != &c || m_session->session != c.nativeHandle()))
        m_session.reset();
    if (!m_session)
        m_session = std::make_unique<Session>(c);
    m_session->statements.run(lngCategoryID, Budget, VendorRequired);
}

namespace {

// The data's version 1: the amounts of every category were posted before one computation gave a
// worksheet's figures everywhere, so a report that works them out anew could differ from the stored
// ones by a cent. Each category's Budget, Actual and PaymentsMade are posted again from its
// worksheets.
void postEveryWorksheetAgain(Connection &c)
{
    const Recordset categories =
        c.query(QStringLiteral("SELECT CategoryID, VendorRequired FROM ExpenseCategories ORDER BY CategoryID"));
    MasterBudgetRollUp rollUp;
    for (const QVariantList &category : categories.rows()) {
        const qint32 id = category.at(0).toInt();
        const bool vendorRequired = category.at(1).toInt() != 0;
        for (const bool budget : {true, false}) {
            try {
                rollUp.UpdateMasterBudget(id, budget, vendorRequired, c);
            } catch (const DbError &error) {
                // A worksheet that no roll-up can post (an item without a price, an amount out of
                // range) fails before it writes: its category keeps the amounts it has, as it does
                // wherever else it is rolled up. A failure of the engine ends the step.
                if (error.nativeCode() != 0)
                    throw;
            }
        }
    }
}

// The budget adds its step to bringing a file's data up to date as the model library loads.
[[maybe_unused]] const bool worksheetPostingAdded = DataVersion::addStep(1, postEveryWorksheetAgain);

} // namespace
