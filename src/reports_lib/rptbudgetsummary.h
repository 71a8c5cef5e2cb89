#pragma once

#include "platform/money.h"
#include "platform/recordset.h"
#include "reports_lib/contract.h"

// The budget summary of one party: per expense category its budget, its actual cost and the
// difference, and their totals. The items are copied with their figures into the work table
// BUDGET_REPORT, whose crosstab by worksheet type the report lists.
class RptBudgetSummary final : public ContractReport
{
public:
    RptBudgetSummary();

    void reportStart() override;

    // The statement that fills BUDGET_REPORT with the party's items (bound: the PartyID, then the
    // worksheet types of a budget, a quote and an actual-costs worksheet): every budget item, and the
    // items of the chosen quote (categories that require vendors) or of the actual-costs worksheet
    // (the others).
    static const QString &workTableFill();
    static const QString &workTableColumns();
    // The crosstab's source: per category and worksheet type, the worksheet's total of the work
    // table's rows that the filter admits (as SumOfGrandTotal).
    static QString sumsQuery(const QString &sqlWhere);
    // The crosstab of those sums: VendorRequired, Category, "Total Of GrandTotal", then a column
    // "0", "1", "2" for each worksheet type present. Rows keep the order of the sums.
    static Recordset crosstab(const Recordset &sums);

    // One line's figures: the budget and actual cost as the crosstab holds them, and the
    // difference of the two as shown (rounded to the minor unit).
    struct Line
    {
        Money budget;
        Money actual;
        Money overUnder;
    };
    static Line line(const Recordset &crosstab, int row);

private:
    void formatDetail();
    void printTotals();

    Money m_budgetShown;
    Money m_actualShown;
};
