#pragma once

#include "platform/money.h"
#include "reports_lib/contract.h"

// The items of one kind of worksheet (budget, or actual costs) category by category: each item
// with its tax and tip boxes, and after each category its sub total, tax and tip at its
// worksheet's rates, and grand total; the report's totals at the end.
class RptBudgetDetail final : public ContractReport
{
public:
    RptBudgetDetail();

    void reportStart() override;

    // The items the filter admits, of worksheets of the type (bound); type 1 only in categories
    // that need no vendor. By category, then its id, then item.
    static QString itemsQuery(const QString &sqlWhere, int worksheetType);
    // "Tax (8.25%):" for a rate of 8.25 per cent.
    static QString rateCaption(const QString &kind, PercentRate rate);

    // The sums of a category or of the report: amounts, and tax and tip on each shown amount.
    struct Sums
    {
        Money subTotal;
        Money tax;
        Money tip;
        // The three as the footer prints them, each to the cent, added: the printed figures add up.
        Money grandTotal() const { return subTotal.roundedToCents() + tax.roundedToCents() + tip.roundedToCents(); }
        // One item: its amount, and its tax and tip at the rates when its boxes are ticked.
        void add(Money amount, bool taxed, bool tipped, PercentRate taxRate, PercentRate tipRate);
        Sums &operator+=(const Sums &other);
        // The three as printed, each to the cent (what the report's totals add).
        Sums printed() const { return {subTotal.roundedToCents(), tax.roundedToCents(), tip.roundedToCents()}; }
    };

private:
    void formatDetail();
    void printCategoryTotals();
    void printReportTotals();

    Sums m_category;
    Sums m_report;
    PercentRate m_taxRate;
    PercentRate m_tipRate;
};
