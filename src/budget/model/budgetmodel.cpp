/*
 * Turns worksheet rows into the stored Budget, Actual and PaymentsMade of an expense category, and
 * adds or edits the categories, worksheets and items behind them. Item rows pass through one
 * reader, which turns them into totals; these gather in a WorksheetSums, and an UPDATE of the
 * category comes last. RollUp picks the worksheets by type and Selected flag, while postWorksheet
 * takes one worksheet by its id. The item edits leave the category's stored amounts as they were,
 * so a roll-up or a posting has to follow them. Steps that must succeed together run inside a
 * Transaction that is committed at the end.
 */
#include "budget/model/budgetmodel.h"

#include "app/model/currentcontext.h"
#include "budget/model/masterbudgetrollup.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/preparedstatement.h"
#include "platform/transaction.h"

namespace BudgetModel {

namespace {

// The flag is a column name, which cannot be bound as a parameter, so it goes into the SQL text;
// pass only fixed names here. Truth is stored as -1, and the lowest BusinessID wins if several
// rows carry the flag.
qint32 budgetPseudoBusiness(Connection &c, const char *flag)
{
    return c.scalar(QStringLiteral("SELECT BusinessID FROM Businesses WHERE %1 = -1 ORDER BY BusinessID").arg(QLatin1String(flag)))
        .toInt();
}

DbError budgetEmptyValue()
{
    return DbError(DbError::Kind::General,
                   QStringLiteral("An item of the worksheet has no price, quantity or rate.  Enter 0 where there is none."));
}

// Reads the items of the statement (Price, Qty, Tax, Tip, the worksheet's Tax and Tip rates,
// Purchased, in that order) and hands each one's totals to consume.
template <typename Consume>
void forEachBudgetItem(PreparedStatement &items, const QVariantList &params, Consume &&consume)
{
    // Columns are read by position, so every SELECT passed in must keep the order Price, Qty, Tax,
    // Tip, Tax rate, Tip rate, Purchased.
    items.start(params);
    while (items.next()) {
        const bool taxed = items.integer(2) != 0;
        const bool tipped = items.integer(3) != 0;
        // A rate may be empty as long as the item does not apply it: an untaxed item passes
        // without a Tax rate, a taxed one throws. The throw stops the whole sum, so callers must
        // not write before the loop has ended.
        if (items.isNull(0) || items.isNull(1) || (taxed && items.isNull(4)) || (tipped && items.isNull(5)))
            throw budgetEmptyValue();
        // Prices are stored as whole ten-thousandths, so 125000 stands for 12.5.
        const ItemTotal item = itemTotal(Money::fromTenThousandths(items.integer64(0)), items.integer64(1), taxed, tipped,
                                         PercentRate::fromPercent(items.real(4)), PercentRate::fromPercent(items.real(5)));
        consume(item, items.integer(6) != 0);
    }
}

// Amount and paid flag alternate, in the order of the Instalments arrays; budgetReadInstalments
// depends on these pairs.
const QString &budgetInstalmentColumns()
{
    static const QString columns = QStringLiteral("Deposit, DepositPaid, Pay1, Pay1Paid, Pay2, Pay2Paid, Balance, BalancePaid");
    return columns;
}

// The first row of the statement as instalments; nullopt when it gives no row.
std::optional<Instalments> budgetReadInstalments(PreparedStatement &row, const QVariantList &params)
{
    row.start(params);
    if (!row.next())
        return std::nullopt;
    Instalments result;
    for (int i = 0; i < 4; ++i) {
        // Instalment i sits in columns 2i and 2i + 1: for i = 2 these are columns 4 and 5, Pay2
        // and Pay2Paid. An empty amount counts as 0, unlike an empty price, which is an error.
        result.amounts[i] = Money::fromTenThousandths(row.isNull(2 * i) ? 0 : row.integer64(2 * i));
        result.paid[i] = row.integer(2 * i + 1) != 0;
    }
    // Only the first row is wanted, so the statement is reset here rather than left open in the
    // middle of its result.
    row.reset();
    return result;
}

const QString &budgetItemsOfCategory()
{
    static const QString sql = QStringLiteral(
        "SELECT e.Price, e.Qty, e.Tax, e.Tip, w.Tax, w.Tip, e.Purchased "
        "FROM BusinessPartyAssignments w JOIN ExpenseItems e ON e.BusinessAssignmentID = w.BusinessAssignmentID "
        "WHERE w.CategoryID = ? AND w.WorksheetType = ? AND w.Selected = ?");
    return sql;
}

const QString &budgetWriteBudgetSql()
{
    static const QString sql = QStringLiteral("UPDATE ExpenseCategories SET Budget = ? WHERE CategoryID = ?");
    return sql;
}

// The parameters are bound in the order Actual, PaymentsMade, CategoryID.
const QString &budgetWriteActualSql()
{
    static const QString sql = QStringLiteral("UPDATE ExpenseCategories SET Actual = ?, PaymentsMade = ? WHERE CategoryID = ?");
    return sql;
}

qint32 budgetInsertWorksheet(Connection &c, qint32 categoryId, qint32 businessId, WorksheetType type, bool selected)
{
    c.execute(QStringLiteral("INSERT INTO BusinessPartyAssignments (CategoryID, BusinessID, WorksheetType, Selected) VALUES (?, ?, ?, ?)"),
              {categoryId, businessId, qint32(type), selected ? -1 : 0});
    // The id must be fetched before another INSERT on this connection replaces it.
    return qint32(c.lastInsertId());
}

} // namespace

// A running CurrentContext supplies the id; without one, each call queries the database.
// actualBusinessId follows the same pattern.
qint32 budgetBusinessId(Connection &c)
{
    if (CurrentContext *context = CurrentContext::instance())
        return context->BudgetBusinessID();
    return budgetPseudoBusiness(c, "IsBudget");
}

qint32 actualBusinessId(Connection &c)
{
    if (CurrentContext *context = CurrentContext::instance())
        return context->ActualBusinessID();
    return budgetPseudoBusiness(c, "IsActual");
}

// A paid item is added to both sums, so the grand total covers paid and unpaid items alike.
void WorksheetSums::add(const ItemTotal &item, bool countsAsPaid)
{
    figures.add(item);
    if (countsAsPaid)
        paidItems.add(item);
}

// With amounts 200, 300, 300 and 200, of which the first and third are marked paid, the result is
// 500.
Money Instalments::paidTotal() const
{
    Money sum;
    for (int i = 0; i < 4; ++i)
        if (paid[i])
            sum += amounts[i];
    return sum;
}

// A total of 1000 with a deposit of 200 and two payments of 300 leaves 200. The result goes below
// zero when the three exceed the total.
Money balanceOf(Money grandTotal, Money deposit, Money pay1, Money pay2)
{
    return grandTotal - deposit - pay1 - pay2;
}

// The instalments query binds the worksheet type before the category, and takes the lowest
// worksheet id if more than one quote is selected.
RollUp::RollUp(Connection &c)
    : m_items(std::make_unique<PreparedStatement>(c, budgetItemsOfCategory())),
      m_instalments(std::make_unique<PreparedStatement>(
          c, QStringLiteral("SELECT ") + budgetInstalmentColumns()
                 + QStringLiteral(" FROM BusinessPartyAssignments WHERE WorksheetType = ? AND Selected = -1 AND CategoryID = ? "
                                  "ORDER BY BusinessAssignmentID LIMIT 1"))),
      m_budget(std::make_unique<PreparedStatement>(c, budgetWriteBudgetSql())),
      m_actual(std::make_unique<PreparedStatement>(c, budgetWriteActualSql()))
{
}

// Defined here because the header only declares PreparedStatement, and unique_ptr needs the
// complete type to delete it.
RollUp::~RollUp() = default;

void RollUp::run(qint32 categoryId, bool budget, bool vendorRequired)
{
    // a read that an error stopped half-way holds nothing open until the next roll-up
    struct Finish
    {
        RollUp &rollUp;
        ~Finish()
        {
            rollUp.m_items->reset();
            rollUp.m_instalments->reset();
        }
    } finish{*this};

    // The budget flag takes precedence, and vendorRequired then has no effect. The budget
    // worksheet is stored with Selected 0 and the other kinds count only at -1, so quotes that
    // were not chosen stay out of the sum.
    const WorksheetType type = budget ? WorksheetType::Budget : (vendorRequired ? WorksheetType::VendorQuote : WorksheetType::ActualCosts);
    const qint32 selected = type == WorksheetType::Budget ? 0 : -1;
    WorksheetSums sums;
    forEachBudgetItem(*m_items, {categoryId, qint32(type), selected},
                      [&](const ItemTotal &item, bool purchased) { sums.add(item, type == WorksheetType::ActualCosts && purchased); });
    if (type == WorksheetType::Budget) {
        m_budget->run({sums.grandTotal().tenThousandths(), categoryId});
        return;
    }
    // This is zero for a quote, whose items are never added as paid; its paid instalments replace
    // it below, or zero if no quote is selected.
    Money paid = sums.paid();
    if (type == WorksheetType::VendorQuote) {
        const auto instalments = budgetReadInstalments(*m_instalments, {WorksheetType::VendorQuote, categoryId});
        paid = instalments ? instalments->paidTotal() : Money();
    }
    m_actual->run({sums.grandTotal().tenThousandths(), paid.tenThousandths(), categoryId});
}

// Prepares all four statements for a single run; keep a RollUp object instead when going through
// many categories.
void rollUp(Connection &c, qint32 categoryId, bool budget, bool vendorRequired)
{
    RollUp(c).run(categoryId, budget, vendorRequired);
}

// The worksheet is summed whether or not it is selected, and its type is taken from the caller.
// The items must match both ids: a worksheet of another category yields no items, and a total of
// zero is then written to categoryId.
void postWorksheet(Connection &c, qint32 categoryId, qint32 worksheetId, WorksheetType worksheetType, bool vendorRequired)
{
    WorksheetSums sums;
    PreparedStatement items(c, QStringLiteral("SELECT e.Price, e.Qty, e.Tax, e.Tip, w.Tax, w.Tip, e.Purchased "
                                              "FROM BusinessPartyAssignments w JOIN ExpenseItems e ON e.BusinessAssignmentID = w.BusinessAssignmentID "
                                              "WHERE w.CategoryID = ? AND w.BusinessAssignmentID = ?"));
    forEachBudgetItem(items, {categoryId, worksheetId},
                      [&](const ItemTotal &item, bool purchased) { sums.add(item, worksheetType == WorksheetType::ActualCosts && purchased); });
    Money paid = sums.paid();
    if (vendorRequired) {
        PreparedStatement schedule(c, QStringLiteral("SELECT ") + budgetInstalmentColumns()
                                          + QStringLiteral(" FROM BusinessPartyAssignments WHERE BusinessAssignmentID = ?"));
        const auto instalments = budgetReadInstalments(schedule, {worksheetId});
        paid = instalments ? instalments->paidTotal() : Money();
    }
    if (worksheetType == WorksheetType::Budget)
        PreparedStatement(c, budgetWriteBudgetSql()).run({sums.grandTotal().tenThousandths(), categoryId});
    else
        PreparedStatement(c, budgetWriteActualSql()).run({sums.grandTotal().tenThousandths(), paid.tenThousandths(), categoryId});
}

// Price, Qty, PaidBy and Purchased are not copied and take the table's defaults. Item names are
// unique within a worksheet, so the target must not already hold one of the copied names.
void copyBudgetItems(Connection &c, qint32 categoryId, qint32 worksheetId)
{
    c.execute(QStringLiteral("INSERT INTO ExpenseItems (BusinessAssignmentID, Tax, Tip, Item, Description) "
                             "SELECT ?, e.Tax, e.Tip, e.Item, e.Description "
                             "FROM BusinessPartyAssignments w JOIN ExpenseItems e ON e.BusinessAssignmentID = w.BusinessAssignmentID "
                             "WHERE w.CategoryID = ? AND w.WorksheetType = ?"),
              {worksheetId, categoryId, WorksheetType::Budget});
}

// Leaving one category out lets it keep its own name: changing category 7 from "Flowers" to
// "flowers" with 7 as the exception does not count itself. NOCASE ignores case for the ASCII
// letters only.
int categoriesNamed(Connection &c, qint32 partyId, const QString &name, qint32 exceptCategoryId)
{
    return c.scalar(QStringLiteral("SELECT count(*) FROM ExpenseCategories WHERE PartyID = ? AND Category = ? COLLATE NOCASE "
                                   "AND CategoryID <> ?"),
                    {partyId, name, exceptCategoryId})
        .toInt();
}

qint32 addCategory(Connection &c, qint32 partyId, const QString &name, bool vendorRequired)
{
    const qint32 budgetOwner = budgetBusinessId(c);
    // A vendor category gets no actual-costs worksheet, so the owner is not looked up and the 0 is
    // never stored.
    const qint32 actualOwner = vendorRequired ? 0 : actualBusinessId(c);
    Transaction transaction(c);
    c.execute(QStringLiteral("INSERT INTO ExpenseCategories (PartyID, Category, VendorRequired) VALUES (?, ?, ?)"),
              {partyId, name, vendorRequired ? -1 : 0});
    const auto categoryId = qint32(c.lastInsertId());
    budgetInsertWorksheet(c, categoryId, budgetOwner, WorksheetType::Budget, false);
    if (!vendorRequired)
        budgetInsertWorksheet(c, categoryId, actualOwner, WorksheetType::ActualCosts, true);
    transaction.commit();
    return categoryId;
}

// The worksheet is created as selected so that the roll-up finds it. The category's amounts are
// not posted here; setVendorRequired does that after the call.
qint32 addActualCostsWorksheet(Connection &c, qint32 categoryId)
{
    const qint32 owner = actualBusinessId(c);
    Transaction transaction(c);
    const qint32 worksheetId = budgetInsertWorksheet(c, categoryId, owner, WorksheetType::ActualCosts, true);
    copyBudgetItems(c, categoryId, worksheetId);
    transaction.commit();
    return worksheetId;
}

QList<WorksheetOwner> categoryWorksheets(Connection &c, qint32 categoryId)
{
    // The inner join leaves out a worksheet whose business row does not exist.
    const Recordset rows = c.query(QStringLiteral("SELECT w.BusinessAssignmentID, b.BusinessName FROM Businesses b "
                                                  "JOIN BusinessPartyAssignments w ON b.BusinessID = w.BusinessID "
                                                  "WHERE w.CategoryID = ? ORDER BY w.BusinessAssignmentID"),
                                   {categoryId});
    QList<WorksheetOwner> result;
    for (const QVariantList &row : rows.rows())
        result.append({row.at(0).toInt(), row.at(1).toString()});
    return result;
}

QString worksheetBusinessName(Connection &c, qint32 worksheetId)
{
    return c.scalar(QStringLiteral("SELECT b.BusinessName FROM Businesses b JOIN BusinessPartyAssignments w ON b.BusinessID = w.BusinessID "
                                   "WHERE w.BusinessAssignmentID = ?"),
                    {worksheetId})
        .toString();
}

void addItem(Connection &c, qint32 worksheetId, const QString &item)
{
    c.execute(QStringLiteral("INSERT INTO ExpenseItems (BusinessAssignmentID, Item) VALUES (?, ?)"), {worksheetId, item});
}

void deleteItem(Connection &c, qint32 worksheetId, const QString &item)
{
    c.execute(QStringLiteral("DELETE FROM ExpenseItems WHERE BusinessAssignmentID = ? AND Item = ?"), {worksheetId, item});
}

void renameItem(Connection &c, qint64 itemRowId, const QString &item)
{
    c.execute(QStringLiteral("UPDATE ExpenseItems SET Item = ? WHERE rowid = ?"), {item, itemRowId});
}

void setItemColumn(Connection &c, qint64 itemRowId, QLatin1String column, const QVariant &value)
{
    static const QStringList columns{QStringLiteral("Tax"), QStringLiteral("Tip"), QStringLiteral("Description"), QStringLiteral("Price"),
                                     QStringLiteral("Qty"), QStringLiteral("PaidBy"), QStringLiteral("Purchased")};
    // The column name becomes part of the SQL text, so only names from this list get through. Item
    // is not among them; renameItem changes it.
    if (!columns.contains(column))
        throw DbError(DbError::Kind::General, QStringLiteral("An item has no column ") + column + QLatin1Char('.'));
    c.execute(QStringLiteral("UPDATE ExpenseItems SET %1 = ? WHERE rowid = ?").arg(column), {value, itemRowId});
}

// The flag, the added worksheet and the new amounts share one transaction, so a roll-up that
// throws, for instance on an empty price, also undoes the flag. addActualCostsWorksheet opens its
// own Transaction inside this one.
void setVendorRequired(Connection &c, qint32 categoryId, bool vendorRequired)
{
    Transaction transaction(c);
    c.execute(QStringLiteral("UPDATE ExpenseCategories SET VendorRequired = ? WHERE CategoryID = ?"), {vendorRequired ? -1 : 0, categoryId});
    MasterBudgetRollUp functions;
    // An actual-costs worksheet stays in place while the category is bought from a vendor.
    // Switching back finds it with its items, and no second one is added.
    if (c.scalar(QStringLiteral("SELECT count(*) FROM BusinessPartyAssignments WHERE CategoryID = ? AND WorksheetType = ?"),
                 {categoryId, WorksheetType::ActualCosts})
            .toInt()
        == 0) {
        addActualCostsWorksheet(c, categoryId);
        functions.UpdateMasterBudget(categoryId, false, false, c);
        functions.UpdateMasterBudget(categoryId, true, false, c);
    } else {
        functions.UpdateMasterBudget(categoryId, false, vendorRequired, c);
    }
    transaction.commit();
}

// Does not look for duplicates; categoriesNamed gives a caller the count to test first.
void renameCategory(Connection &c, qint32 categoryId, const QString &name)
{
    c.execute(QStringLiteral("UPDATE ExpenseCategories SET Category = ? WHERE CategoryID = ?"), {name, categoryId});
}

QString errorDescription(const DbError &error)
{
    return error.description();
}

} // namespace BudgetModel
