#pragma once

#include "platform/money.h"
#include "platform/worksheettype.h"
#include "reports_lib/contract.h"

#include <vector>

namespace ColumnShare {
struct Demand;
} // namespace ColumnShare

// The items of one kind of worksheet (budget, or actual costs) category by category: each item
// with its tax and tip boxes, and after each category its worksheet's figures (sub total, tax and
// tip at its rates, and grand total); the report's totals at the end.
class RptBudgetDetail final : public ContractReport
{
public:
    RptBudgetDetail();

    void reportStart() override;

    // The items the filter admits, of worksheets of the type (bound); actual costs only in categories
    // that need no vendor. By category, then its id, then item.
    static QString itemsQuery(const QString &sqlWhere, WorksheetType worksheetType);
    // "Tax (8.25%):" for a rate of 8.25 per cent.
    static QString rateCaption(const QString &kind, PercentRate rate);
    // The caption shown in its label, on one line: the label widens to the left for a caption
    // that a locale's figures make longer ("Tax (১৫.০০%):" in bn_BD), its right edge kept.
    static void showRateCaption(Engine::Label &label, const QString &kind, PercentRate rate);

    // The items' columns of a worksheet (tax and tip, item, description, price, quantity, amount,
    // then the payer from paidByLeft to right) in sections, sharing their width by demands: the
    // price, quantity and amount take theirs from the item and the description.
    static void shareItemColumns(const std::vector<Engine::Section *> &sections, double paidByLeft, double right,
                                 const QList<ColumnShare::Demand> &demands);

    // The report's totals: the categories' figures as their footers print them, added.
    struct Sums
    {
        Money subTotal;
        Money tax;
        Money tip;
        Money grandTotal() const { return subTotal + tax + tip; }
        Sums &operator+=(const WorksheetFigures &category);
    };

private:
    void formatDetail();
    void printCategoryTotals();
    void printReportTotals();

    WorksheetFigures m_category;
    Sums m_report;
    PercentRate m_taxRate;
    PercentRate m_tipRate;
};
