#pragma once

#include "platform/modelapi.h"

#include <QtGlobal>

#include <memory>

KELVORA_MODEL_API_BEGIN

class Connection;

// The master budget's roll-up: an expense category's stored Budget, or its Actual and
// PaymentsMade, computed again from its worksheets. An instance keeps the roll-up's statements
// prepared on the last connection it ran on (a screen that rolls up many categories prepares them
// once), so it must not outlive that connection.
class MasterBudgetRollUp
{
public:
    MasterBudgetRollUp();
    ~MasterBudgetRollUp();
    MasterBudgetRollUp(const MasterBudgetRollUp &) = delete;
    MasterBudgetRollUp &operator=(const MasterBudgetRollUp &) = delete;

    // Recomputes one expense category's stored Budget (Budget true) or Actual and PaymentsMade in a
    // transaction of its own. A failure leaves the amounts as they were and throws DbError, its
    // description the roll-up's own message.
    void UpdateMasterBudget(qint32 lngCategoryID, bool Budget, bool VendorRequired);
    // The same on the caller's connection, inside the caller's transaction, so that the change that
    // calls for the roll-up and the roll-up commit together. A failure throws DbError and leaves the
    // rollback to the caller.
    void UpdateMasterBudget(qint32 lngCategoryID, bool Budget, bool VendorRequired, Connection &c);

private:
    struct Session;
    std::unique_ptr<Session> m_session;
};

KELVORA_MODEL_API_END
