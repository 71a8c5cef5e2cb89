#pragma once

#include "platform/money.h"
#include "reports_lib/contract.h"

// The master budget summary of one event: per expense category its Fundara share, budget, actual
// cost, payments made, the balance due and how far it is over or under budget, with totals.
class RptMasterBudget final : public ContractReport
{
public:
    RptMasterBudget();

    void reportStart() override;

    // The categories of the event (EventID bound), by name.
    static const QString &categoriesQuery();

    // The balance and over/under of the shown (rounded to the minor unit) actual, payments and budget.
    struct Differences
    {
        Money balance;
        Money overUnder;
    };
    static Differences differences(Money actual, Money payments, Money budget);

    // The categories with their allocated share ("Allocated") as printed: the ABudget shares in the
    // minor unit, distributed so that they add up to the allocated budget in it.
    static Recordset withAllocations(const Recordset &categories);

private:
    void shareColumns(const Recordset &rows);
    void formatDetail();
    void printTotals();

    // The Fundara, budget, actual and payments figures as printed (in the minor unit), summed for the totals.
    Money m_shown[4];
};
