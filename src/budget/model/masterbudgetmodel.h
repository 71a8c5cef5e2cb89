#pragma once

#include "budget/model/rowstablemodel.h"
#include "platform/modelapi.h"
#include "platform/money.h"

#include <optional>

KELVORA_MODEL_API_BEGIN

class Connection;

struct MasterBudgetRow
{
    qint32 categoryId = 0;
    bool vendorRequired = false;
    QString category;
    std::optional<Money> amounts[5]; // Budget, Actual, Payments, BalanceDue, OverUnder; empty when Null
};

// The categories of one event with their stored amounts, the balance due and the amount over or
// under budget, and a totals row after them (when there is a category).
class MasterBudgetModel : public TickAndNameModel<MasterBudgetRow>
{
    Q_OBJECT
public:
    enum Column { Blank, CategoryID, VendorRequired, Category, Budget, Actual, Payments, BalanceDue, OverUnder, ColumnCount };
    using Row = MasterBudgetRow;

    explicit MasterBudgetModel(QObject *parent = nullptr);

    const QList<Row> &categories() const { return m_rows; }
    int categoryCount() const { return int(m_rows.size()); }
    bool isTotalsRow(int row) const { return isTotalRow(row); }
    // The totals row's sum of a money column (empty amounts count as 0).
    Money total(int column) const;
    static bool hasButton(int column) { return column == Budget || column == Actual || column == Payments; }
    static QString columnKey(int column);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The event's categories in the user's order of names, read with their amounts. Throws DbError.
    static QList<Row> readCategories(Connection &c, qint32 partyId);
    // Deletes the category with its worksheets and items (the database's cascades), in one
    // transaction. Throws DbError.
    static void deleteCategory(Connection &c, qint32 categoryId);
};

KELVORA_MODEL_API_END
