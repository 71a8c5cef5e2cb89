#include "names/czeffunctions.h"

#include "budget/budgetmodel.h"
#include "platform/busycursor.h"
#include "platform/cdbconnection.h"
#include "platform/dberror.h"
#include "platform/prompts.h"

void CZefFunctions::UpdateMasterBudget(qint32 lngCategoryID, bool Budget, bool VendorRequired)
{
    BusyCursor busy;
    try {
        CDBConnection db; // its own handle: the roll-up joins no caller's transaction
        BudgetModel::rollUp(db.DBConnection(), lngCategoryID, Budget, VendorRequired);
    } catch (const DbError &error) {
        Prompts::current().message(QStringLiteral("An unexpected error has occurred in CZefFunction.UpdateMasterBudget: \n")
                                       + BudgetModel::errorDescription(error),
                                   Prompts::Buttons::Ok, Prompts::Icon::Warning);
    }
}
