#pragma once

#include "platform/modelapi.h"
#include "platform/money.h"
#include "platform/worksheettype.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

KELVORA_MODEL_API_BEGIN

class Connection;
class DbError;
class PreparedStatement;

// The budget of an event, callable without a window. An event's expense categories
// (ExpenseCategories) each hold worksheets (BusinessPartyAssignments): exactly one budget
// worksheet (owned by the budget pseudo-business, Selected 0), an actual-costs worksheet while the
// category needs no vendor (owned by the actual pseudo-business, Selected -1), and one quote per
// vendor considered, of which at most one, the contract vendor's, has Selected -1. A worksheet's
// lines are ExpenseItems, unique by name within it. Deleting a category or a worksheet deletes what
// hangs on it through the database's cascades.
//
// The category's Budget, Actual and PaymentsMade are stored sums of worksheets, written only by the
// roll-up (CZefFunctions::UpdateMasterBudget) and the worksheet dialog's posting. Every value is
// bound; failures throw DbError.
namespace BudgetModel {

// The pseudo-businesses that own the budget and the actual-costs worksheets: the running program's
// context's, else read from the database.
qint32 budgetBusinessId(Connection &c);
qint32 actualBusinessId(Connection &c);

// A worksheet's figures (WorksheetFigures) and, for an actual-costs worksheet, those of its items
// that count as paid: the dialog shows them, and the posting and the roll-up store them.
struct WorksheetSums
{
    WorksheetFigures figures;
    WorksheetFigures paidItems;
    void add(const ItemTotal &item, bool countsAsPaid);
    Money grandTotal() const { return figures.total(); }
    Money paid() const { return paidItems.total(); }
};

// The payment schedule of a quote.
struct Instalments
{
    Money amounts[4];  // Deposit, Pay1, Pay2, Balance
    bool paid[4] = {}; // DepositPaid, Pay1Paid, Pay2Paid, BalancePaid
    // The instalments marked paid.
    Money paidTotal() const;
};

// The worksheet's balance: the grand total less the deposit and the two payments, paid or not.
Money balanceOf(Money grandTotal, Money deposit, Money pay1, Money pay2);

// Recomputes one category's stored amounts from its worksheets: with budget, Budget from the budget
// worksheet; otherwise Actual and PaymentsMade from the actual-costs worksheet (vendorRequired
// false: PaymentsMade sums its purchased items) or from the contract vendor's quote (vendorRequired
// true: PaymentsMade sums its paid instalments). Nothing found gives 0. Three statements at most,
// the write last; an empty price, quantity or applied rate fails before anything is written.
void rollUp(Connection &c, qint32 categoryId, bool budget, bool vendorRequired);

// The roll-up's statements prepared once on a handle, for roll-ups in a row.
class RollUp
{
public:
    explicit RollUp(Connection &c);
    ~RollUp();
    RollUp(const RollUp &) = delete;
    RollUp &operator=(const RollUp &) = delete;
    void run(qint32 categoryId, bool budget, bool vendorRequired);

private:
    std::unique_ptr<PreparedStatement> m_items;
    std::unique_ptr<PreparedStatement> m_instalments;
    std::unique_ptr<PreparedStatement> m_budget;
    std::unique_ptr<PreparedStatement> m_actual;
};

// The worksheet dialog's posting of one worksheet into its category: the budget worksheet's total as
// Budget; the actual-costs worksheet's total as Actual with its purchased items as PaymentsMade; a
// quote's total as Actual with, for a vendor category, its paid instalments as PaymentsMade.
void postWorksheet(Connection &c, qint32 categoryId, qint32 worksheetId, WorksheetType worksheetType, bool vendorRequired);

// Copies the category's budget worksheet items (Tax, Tip, Item and Description only) onto another
// worksheet, in one statement.
void copyBudgetItems(Connection &c, qint32 categoryId, qint32 worksheetId);

// The number of the event's categories with this name, letter case ignored, leaving one out.
int categoriesNamed(Connection &c, qint32 partyId, const QString &name, qint32 exceptCategoryId = 0);
// Adds a category with its budget worksheet and, when it needs no vendor, its actual-costs
// worksheet, all or nothing. Returns the new CategoryID.
qint32 addCategory(Connection &c, qint32 partyId, const QString &name, bool vendorRequired);
// Adds the category's actual-costs worksheet with the budget worksheet's items; returns its id.
qint32 addActualCostsWorksheet(Connection &c, qint32 categoryId);
// Switches the category between being bought from a vendor and having its own actual-costs
// worksheet (added at the first switch) and posts its amounts anew, all or nothing.
void setVendorRequired(Connection &c, qint32 categoryId, bool vendorRequired);
void renameCategory(Connection &c, qint32 categoryId, const QString &name);

struct WorksheetOwner
{
    qint32 worksheetId = 0;
    QString businessName;
};
// Every worksheet of the category (budget, actual costs and quotes) with its business's name.
QList<WorksheetOwner> categoryWorksheets(Connection &c, qint32 categoryId);
QString worksheetBusinessName(Connection &c, qint32 worksheetId);
// Adds an item with only its name; a name the worksheet has throws DbError's DuplicateKey.
void addItem(Connection &c, qint32 worksheetId, const QString &item);
void deleteItem(Connection &c, qint32 worksheetId, const QString &item);
// Writes one column of an item row (by its rowid); a new name the worksheet has throws DuplicateKey.
void renameItem(Connection &c, qint64 itemRowId, const QString &item);
void setItemColumn(Connection &c, qint64 itemRowId, QLatin1String column, const QVariant &value);

// A plain sentence for a database failure, for the messages of these screens (no SQL text).
QString errorDescription(const DbError &error);

} // namespace BudgetModel

KELVORA_MODEL_API_END
