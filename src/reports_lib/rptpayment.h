#pragma once

#include "platform/money.h"
#include "reports_lib/contract.h"

// The instalments owed to the chosen vendors, one line per instalment of each selected worksheet,
// by due date, with their grand total.
class RptPayment final : public ContractReport
{
public:
    RptPayment();

    void reportStart() override;

    // The caller's filter for one instalment: the whole words Paid, From and To outside literals
    // become that instalment's paid and due columns (prefix "Deposit", "Pay1", "Pay2" or "Balance").
    static QString rewrittenFilter(const QString &sqlWhere, const QString &prefix);
    // The branch filter: the conditions of the rewritten copy (without its WHERE).
    static QString branchFilter(const QString &sqlWhere, const QString &prefix);
    // The four branches, each with its filter, by due date (undated last), vendor and branch.
    static QString scheduleQuery(const QString &sqlWhere);

private:
    // The instalments as printed (in the minor unit), summed for the grand total.
    Money m_shownTotal;
};
