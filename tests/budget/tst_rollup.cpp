/*
 * Checks how worksheet items, rates and instalments become the Budget, Actual and PaymentsMade
 * amounts of an expense category. Most tests build rows with BudgetFixture, run the roll-up of a
 * category or the posting of one worksheet, and compare the stored amounts as whole
 * ten-thousandths. Categories often start with 7.77, 8.88 and 9.99, so that an amount wrongly left
 * alone or wrongly overwritten stands out. Further tests make the database refuse a write and
 * check that nothing was kept, and the last one covers the copy of budget items into an
 * actual-costs worksheet.
 */
#include "budget/model/budgetmodel.h"
#include "budget/model/businessesstore.h"
#include "budget/model/masterbudgetrollup.h"
#include "budget/model/vendorsstore.h"
#include "budgetfixture.h"
#include "platform/dberror.h"
#include "support/scriptedprompts.h"
#include "widgets/notices.h"

#include <QTest>

namespace {

// Items as "price|qty|flags": x taxed, p tipped, b purchased.
void addRollupItems(BudgetFixture &t, qint32 worksheetId, const QStringList &items)
{
    // Numbers the items from 1 so that their names differ within a worksheet. Price and quantity
    // must be present, as at() does not tolerate a short list, while value(2) yields an empty
    // string when the flags are left off.
    int n = 0;
    for (const QString &spec : items) {
        const QStringList parts = spec.split(QLatin1Char('|'));
        const QString flags = parts.value(2);
        t.item(worksheetId, QStringLiteral("Item %1").arg(++n), parts.at(0), parts.at(1).toLongLong(), flags.contains(QLatin1Char('x')),
               flags.contains(QLatin1Char('p')), flags.contains(QLatin1Char('b')));
    }
}

// Instalments as "amount[p]|..." for Deposit, Pay1, Pay2 and Balance; p marks it paid.
void setRollupInstalments(BudgetFixture &t, qint32 worksheetId, const QString &spec)
{
    // An empty text leaves the instalment columns as the fixture created them. Any other text must
    // have four parts, as the loop reads each of them.
    if (spec.isEmpty())
        return;
    const QStringList parts = spec.split(QLatin1Char('|'));
    const char *columns[4][2] = {{"Deposit", "DepositPaid"}, {"Pay1", "Pay1Paid"}, {"Pay2", "Pay2Paid"}, {"Balance", "BalancePaid"}};
    for (int i = 0; i < 4; ++i) {
        QString amount = parts.at(i);
        const bool paid = amount.endsWith(QLatin1Char('p'));
        if (paid)
            amount.chop(1);
        // Column names cannot be bound as parameters, so they are put into the statement from the
        // fixed table above; the values are bound. "200p" for the first part stores Deposit 200
        // and DepositPaid -1.
        t.c.execute(QStringLiteral("UPDATE BusinessPartyAssignments SET %1 = ?, %2 = ? WHERE BusinessAssignmentID = ?")
                        .arg(QLatin1String(columns[i][0]), QLatin1String(columns[i][1])),
                    {QVariant::fromValue(*Money::parse(amount)), paid ? -1 : 0, worksheetId});
    }
}

// Gives an expected amount in the stored scale, for instance "1.49" as 14900, so comparisons are
// exact and involve no floating point. The text must parse, because the result is dereferenced
// unchecked.
qint64 rollupTenThousandths(const QString &text)
{
    return Money::parse(text)->tenThousandths();
}

} // namespace

class RollUpTest : public QObject
{
    Q_OBJECT
private slots:
    // Each row describes the one worksheet that counts; rollUp() surrounds it with others that
    // must not. Rates are in per cent, and an item pays tax or tip only if its own flag asks for
    // it.
    void rollUp_data()
    {
        QTest::addColumn<bool>("budget");
        QTest::addColumn<bool>("vendorRequired");
        QTest::addColumn<int>("worksheetType");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<double>("tax");
        QTest::addColumn<double>("tip");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("instalments");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("paid"); // empty: the budget mode writes no PaymentsMade
        // 100 x 2 = 200, plus 10 per cent is 220. A rate taken as a fraction would give 2200.
        QTest::newRow("budget, rates in per cent") << true << false << 0 << false << 10.0 << 0.0 << QStringList{"100|2|x"} << ""
                                                   << "220" << "";
        // Without items the sum must come out as 0 and replace the earlier 7.77, not leave it
        // standing.
        QTest::newRow("budget without items writes 0") << true << false << 0 << false << 10.0 << 0.0 << QStringList{} << "" << "0" << "";
        // The tip rate of 15 has no effect here because the item carries only the tax flag.
        QTest::newRow("tax flag under a rate of 0") << true << false << 0 << false << 0.0 << 15.0 << QStringList{"100|1|x"} << ""
                                                    << "100" << "";
        // The tax is summed before it is rounded: 0.125 + 0.01 = 0.135 becomes 0.14, and 1.35 +
        // 0.14 = 1.49. Rounding item by item would give 0.12 + 0.01 and a total of 1.48.
        QTest::newRow("budget: the tax sum to the cent") << true << true << 0 << false << 10.0 << 0.0
                                                         << QStringList{"1.25|1|x", "0.10|1|x"} << "" << "1.49" << "";
        // 50 x 2 with 8 per cent tax is 108, and 30 with 15 per cent tip is 34.50, together
        // 142.50. Only the second item is marked purchased, so 34.50 is paid, its tip included.
        QTest::newRow("actual costs, purchased items paid") << false << false << 1 << true << 8.0 << 15.0
                                                            << QStringList{"50|2|x", "30|1|pb"} << "" << "142.50" << "34.50";
        QTest::newRow("actual costs without items") << false << false << 1 << true << 8.0 << 15.0 << QStringList{} << "" << "0" << "0";
        // For a quote, payments come from the instalments marked paid, 200 + 100 = 300. The item's
        // purchased flag plays no part, otherwise 1000 would be paid.
        QTest::newRow("contract quote, paid instalments") << false << true << 2 << true << 0.0 << 0.0
                                                          << QStringList{"500|2|b"} << "200p|300|100p|400" << "1000" << "300";
        QTest::newRow("contract quote, balance counts when paid") << false << true << 2 << true << 0.0 << 0.0
                                                                  << QStringList{"500|2|"} << "0|0|0|1000p" << "1000" << "1000";
        // A quote that is not the contract counts for nothing, not even its paid deposit of 200.
        // Both amounts are stored as 0.
        QTest::newRow("no contract quote gives 0, not Null") << false << true << 2 << false << 0.0 << 0.0
                                                             << QStringList{"500|2|b"} << "200p|0|0|0" << "0" << "0";
    }
    void rollUp()
    {
        QFETCH(bool, budget);
        QFETCH(bool, vendorRequired);
        QFETCH(int, worksheetType);
        QFETCH(bool, selected);
        QFETCH(double, tax);
        QFETCH(double, tip);
        QFETCH(QStringList, items);
        QFETCH(QString, instalments);
        QFETCH(QString, total);
        QFETCH(QString, paid);

        BudgetFixture t;
        ScriptedPrompts prompts;
        const qint32 flowers = t.category(QStringLiteral("Flowers"), vendorRequired);
        // Start values that no row expects as a result. Afterwards each one shows whether its
        // column was written or left alone.
        t.setAmounts(flowers, QStringLiteral("7.77"), QStringLiteral("8.88"), QStringLiteral("9.99"));
        const qint32 vendor = t.business(QStringLiteral("Bloom"));
        // Worksheets that must not count: every other type, a quote that is not the contract, and
        // the same kind in another category.
        for (int type : {0, 1}) {
            // The type under test is skipped here, since its worksheet is created further down.
            // The noise item carries all three flags and a price of 1000, so including it by
            // mistake would change both the total and the payments.
            if (type != worksheetType)
                t.item(t.worksheet(flowers, type, 10, 10), QStringLiteral("Noise"), QStringLiteral("1000"), 1, true, true, true);
        }
        // When quotes are under test, this one differs from the counted one in its vendor and its
        // missing contract flag. Its paid instalments would add 20 to PaymentsMade if they slipped
        // in.
        const qint32 other = t.worksheet(flowers, 2, 10, 10, t.business(QStringLiteral("Other")), false);
        t.item(other, QStringLiteral("Noise"), QStringLiteral("1000"), 1, true, true, true);
        setRollupInstalments(t, other, QStringLiteral("5p|5p|5p|5p"));
        const qint32 elsewhere = t.category(QStringLiteral("Cake"), vendorRequired);
        t.item(t.worksheet(elsewhere, worksheetType, 10, 10, worksheetType == 2 ? vendor : 0, true), QStringLiteral("Noise"),
               QStringLiteral("1000"), 1, true, true, true);

        const qint32 sheet = t.worksheet(flowers, worksheetType, tax, tip, worksheetType == 2 ? vendor : 0, selected);
        addRollupItems(t, sheet, items);
        setRollupInstalments(t, sheet, instalments);

        MasterBudgetRollUp().UpdateMasterBudget(flowers, budget, vendorRequired);

        QCOMPARE(prompts.texts(), QStringList());
        // Budget mode may change Budget alone of the two amounts checked here. The other mode
        // writes Actual and PaymentsMade and must leave Budget at 7.77.
        if (budget) {
            QCOMPARE(t.amount(flowers, "Budget").toLongLong(), rollupTenThousandths(total));
            QCOMPARE(t.amount(flowers, "Actual").toLongLong(), rollupTenThousandths(QStringLiteral("8.88")));
        } else {
            QCOMPARE(t.amount(flowers, "Actual").toLongLong(), rollupTenThousandths(total));
            QCOMPARE(t.amount(flowers, "PaymentsMade").toLongLong(), rollupTenThousandths(paid));
            QCOMPARE(t.amount(flowers, "Budget").toLongLong(), rollupTenThousandths(QStringLiteral("7.77")));
        }
        // The other category has a worksheet of the same type but was not asked for, so its Budget
        // is still 0.
        QCOMPARE(t.amount(elsewhere, "Budget").toLongLong(), qint64(0));
    }

    // The roll-up and the worksheet dialog's posting store the same figure: the sub-total, the tax
    // sum and the tip sum each to the cent (ties to even), added.
    void rollUpAgainstPosting_data()
    {
        QTest::addColumn<double>("tax");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("stored");
        QTest::newRow("tax sum 0.135") << 10.0 << QStringList{"1.25|1|x", "0.10|1|x"} << "1.49";
        // Shows the tie rule: a tax of exactly 0.125 goes to the even cent, 0.12, and gives 1.37.
        // Rounding halves up would give 1.38.
        QTest::newRow("tax sum of exactly 0.125") << 10.0 << QStringList{"1.25|1|x"} << "1.37";
        // 19.99 x 3 = 59.97, and its tax of 4.947525 becomes 4.95, so 64.92 is stored.
        QTest::newRow("19.99 x 3 at 8.25") << 8.25 << QStringList{"19.99|3|x"} << "64.92";
        // The sub-total is rounded too: 1.005 is a tie and goes to 1.00, the tax of 0.01005 to
        // 0.01, together 1.01.
        QTest::newRow("a sub-total of a half cent") << 1.0 << QStringList{"1.005|1|x"} << "1.01";
        QTest::newRow("a discount keeps its tax's sign") << 10.0 << QStringList{"-10|1|x"} << "-11";
        QTest::newRow("no items") << 10.0 << QStringList{} << "0";
    }
    void rollUpAgainstPosting()
    {
        QFETCH(double, tax);
        QFETCH(QStringList, items);
        QFETCH(QString, stored);
        BudgetFixture t;
        const qint32 flowers = t.category(QStringLiteral("Flowers"));
        const qint32 sheet = t.worksheet(flowers, 0, tax);
        addRollupItems(t, sheet, items);
        BudgetModel::rollUp(t.c, flowers, true, false);
        QCOMPARE(t.amount(flowers, "Budget").toLongLong(), rollupTenThousandths(stored));
        // Overwrites the roll-up's result, so the second comparison can pass only if the posting
        // writes the figure itself.
        t.setAmounts(flowers, QStringLiteral("7.77"), QStringLiteral("8.88"), QStringLiteral("9.99"));
        BudgetModel::postWorksheet(t.c, flowers, sheet, WorksheetType::Budget, false);
        QCOMPARE(t.amount(flowers, "Budget").toLongLong(), rollupTenThousandths(stored));
    }

    // The posting of one worksheet: what it writes by the worksheet's type and the category's flag.
    void posting_data()
    {
        QTest::addColumn<int>("worksheetType");
        QTest::addColumn<bool>("vendorRequired");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("instalments");
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("paid");
        // With the rates of 8.25 and 0.5 per cent used by posting(), tax and tip on 0.03 both
        // round to 0. The total is 0.03 + 10 = 10.03, of which the purchased 0.03 is paid.
        QTest::newRow("actual costs: the purchased items' figures")
            << 1 << false << QStringList{"0.03|1|xpb", "10|1|"} << "" << "10.03" << "0.03";
        // The prices are added before rounding: 0.335 + 0.335 = 0.67, the tax of 0.0276 becomes
        // 0.03 and the tip of 0.0017 becomes 0, making 0.70. Rounding each price first would give
        // 0.34 twice and 0.71. Payments use the same steps, so a fully purchased worksheet leaves
        // no odd cent open.
        QTest::newRow("actual costs: every item purchased pays the whole total")
            << 1 << false << QStringList{"0.335|1|xb", "0.335|1|pb"} << "" << "0.70" << "0.70";
        QTest::newRow("quote of a vendor category: paid instalments") << 2 << true << QStringList{"500|2|b"} << "200p|300|100p|400"
                                                                      << "1000" << "300";
        // With no instalments set, nothing counts as paid, although the quote's 500 is posted as
        // the actual cost.
        QTest::newRow("quote without a schedule") << 2 << true << QStringList{"500|1|"} << "" << "500" << "0";
    }
    void posting()
    {
        QFETCH(int, worksheetType);
        QFETCH(bool, vendorRequired);
        QFETCH(QStringList, items);
        QFETCH(QString, instalments);
        QFETCH(QString, actual);
        QFETCH(QString, paid);
        BudgetFixture t;
        const qint32 flowers = t.category(QStringLiteral("Flowers"), vendorRequired);
        t.setAmounts(flowers, QStringLiteral("7.77"), QStringLiteral("8.88"), QStringLiteral("9.99"));
        const qint32 sheet = t.worksheet(flowers, worksheetType, 8.25, 0.5, worksheetType == 2 ? t.business(QStringLiteral("Bloom")) : 0, true);
        addRollupItems(t, sheet, items);
        setRollupInstalments(t, sheet, instalments);
        BudgetModel::postWorksheet(t.c, flowers, sheet, WorksheetType(worksheetType), vendorRequired);
        QCOMPARE(t.amount(flowers, "Actual").toLongLong(), rollupTenThousandths(actual));
        QCOMPARE(t.amount(flowers, "PaymentsMade").toLongLong(), rollupTenThousandths(paid));
        // Neither actual costs nor a quote may touch the budget figure.
        QCOMPARE(t.amount(flowers, "Budget").toLongLong(), rollupTenThousandths(QStringLiteral("7.77")));
    }

    // Each row holds the SQL that makes the roll-up fail, the message expected for it, and the SQL
    // that removes the cause. The updates need no WHERE clause, because the test creates a single
    // worksheet with a single item.
    void failuresKeepTheAmounts_data()
    {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("repair");
        QTest::newRow("the update refused")
            << "CREATE TRIGGER injected BEFORE UPDATE ON ExpenseCategories BEGIN SELECT RAISE(ABORT, 'injected'); END"
            << "A value could not be saved because it is missing, too long or not allowed.  Check the entries and try again."
            << "DROP TRIGGER injected";
        // The repair writes 100000, which is 10 in ten-thousandths and so the item's original
        // price.
        QTest::newRow("an empty price") << "UPDATE ExpenseItems SET Price = NULL"
                                        << "An item of the worksheet has no price, quantity or rate.  Enter 0 where there is none."
                                        << "UPDATE ExpenseItems SET Price = 100000";
        QTest::newRow("an empty applied rate") << "UPDATE BusinessPartyAssignments SET Tax = NULL"
                                               << "An item of the worksheet has no price, quantity or rate.  Enter 0 where there is none."
                                               << "UPDATE BusinessPartyAssignments SET Tax = 10";
    }
    void failuresKeepTheAmounts()
    {
        QFETCH(QString, setUp);
        QFETCH(QString, description);
        QFETCH(QString, repair);
        BudgetFixture t;
        ScriptedPrompts prompts;
        const qint32 flowers = t.category(QStringLiteral("Flowers"));
        t.setAmounts(flowers, QStringLiteral("7.77"), QStringLiteral("8.88"), QStringLiteral("9.99"));
        t.item(t.worksheet(flowers, 0, 10), QStringLiteral("Roses"), QStringLiteral("10"), 1, true);
        // Runs after the amounts are set, because setAmounts would itself run into a trigger that
        // refuses updates of the category.
        t.c.execute(setUp);
        MasterBudgetRollUp functions;
        try {
            functions.UpdateMasterBudget(flowers, true, false);
            QFAIL("the roll-up was stored");
        } catch (const DbError &error) {
            // The error names the failing function first and then gives the cause in words for the
            // user. It arrives as an exception, and the roll-up puts up no message of its own.
            QCOMPARE(error.description(), QStringLiteral("An unexpected error has occurred in CZefFunction.UpdateMasterBudget: \n") + description);
        }
        QCOMPARE(t.amount(flowers, "Budget").toLongLong(), rollupTenThousandths(QStringLiteral("7.77")));
        // the same instance rolls up again once the cause is gone
        t.c.execute(repair);
        functions.UpdateMasterBudget(flowers, true, false);
        QVERIFY(prompts.texts().isEmpty());
        // 10 plus 10 per cent tax is 11. The failed attempt must leave nothing behind in the
        // object or the connection that would stop this second one.
        QCOMPARE(t.amount(flowers, "Budget").toLongLong(), rollupTenThousandths(QStringLiteral("11")));
    }

    // An action that calls for the roll-up commits with it or not at all: when the roll-up fails,
    // the change that called for it is not kept either.
    void actionsRollBackWithTheirRollUp_data()
    {
        // The number selects the call in the switch of the test below; 2 is handled by its default
        // branch.
        QTest::addColumn<int>("action");
        QTest::newRow("contract vendor chosen") << 0;
        QTest::newRow("contract vendor's quote deleted") << 1;
        QTest::newRow("business deleted") << 2;
    }
    void actionsRollBackWithTheirRollUp()
    {
        QFETCH(int, action);
        BudgetFixture t;
        const qint32 flowers = t.category(QStringLiteral("Flowers"), true);
        const qint32 bloom = t.business(QStringLiteral("Bloom"));
        const qint32 contract = t.worksheet(flowers, 2, 0, 0, bloom, true);
        t.item(contract, QStringLiteral("Roses"), QStringLiteral("3"), 12);
        const qint32 petal = t.worksheet(flowers, 2, 0, 0, t.business(QStringLiteral("Petal")), false);
        t.item(petal, QStringLiteral("Roses"), QStringLiteral("2"), 12);
        // Joins the contents of the four tables into one text, in a fixed row order, so a single
        // comparison detects a change in any row or column of them.
        const auto stored = [&t] {
            QString text;
            for (const char *sql : {"SELECT * FROM Businesses ORDER BY 1", "SELECT * FROM BusinessPartyAssignments ORDER BY 1",
                                    "SELECT * FROM ExpenseItems ORDER BY 1, 2", "SELECT * FROM ExpenseCategories ORDER BY 1"}) {
                const Recordset rows = t.c.query(QString::fromLatin1(sql));
                for (const QVariantList &row : rows.rows())
                    for (const QVariant &v : row)
                        text += v.toString() + QLatin1Char('|');
            }
            return text;
        };
        const QString before = stored();
        // The trigger fires only for updates that name Actual, so the action's own writes go
        // through and just the roll-up after them is refused. It is created after the snapshot and
        // after the rows are set up.
        t.c.execute(QStringLiteral("CREATE TRIGGER refuse_rollup BEFORE UPDATE OF Actual ON ExpenseCategories "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        // The macro takes an expression, so the switch is wrapped in a lambda that is called on
        // the spot. Each action concerns the contract of Flowers: moving it to Petal, deleting
        // Bloom's quote, or deleting Bloom itself.
        QVERIFY_THROWS_EXCEPTION(DbError, [&] {
            switch (action) {
            case 0: VendorsStore::setContractVendor(t.c, petal, flowers); break;
            case 1: VendorsStore::deleteVendor(t.c, contract); break;
            default: BusinessesStore::deleteBusiness(t.c, bloom); break;
            }
        }());
        QCOMPARE(stored(), before);
        // A depth of 0 shows that the failed action also closed its transaction, so later
        // statements do not end up inside it.
        QCOMPARE(t.c.transactionDepth(), 0);
    }

    void copiesTheBudgetItemsWithoutPrices()
    {
        BudgetFixture t;
        const qint32 flowers = t.category(QStringLiteral("Flowers"), true);
        const qint32 budget = t.worksheet(flowers, 0);
        t.item(budget, QStringLiteral("Roses"), QStringLiteral("10"), 12, true, false, true, QStringLiteral("red"));
        t.item(budget, QStringLiteral("Vases"), QStringLiteral("4"), 3, false, true);
        // An item in another category's budget; the count of 2 below shows that it was not copied.
        t.item(t.worksheet(t.category(QStringLiteral("Cake")), 0), QStringLiteral("Cake"), QStringLiteral("1"), 1);
        const qint32 actual = BudgetModel::addActualCostsWorksheet(t.c, flowers);
        // Joins each item's columns into one text. ifnull is needed because in SQLite joining with
        // a Null makes the whole result Null, and Vases has no description.
        const Recordset rows = t.c.query(QStringLiteral("SELECT Item || '/' || ifnull(Description, '-') || '/' || Tax || '/' || Tip "
                                                        "|| '/' || Price || '/' || Qty || '/' || Purchased FROM ExpenseItems "
                                                        "WHERE BusinessAssignmentID = ? ORDER BY Item"),
                                         {actual});
        QCOMPARE(rows.recordCount(), 2);
        // Name, description and the tax and tip flags are carried over. Price and quantity start
        // at 0, and the purchased flag that Roses had in the budget is cleared.
        QCOMPARE(rows.at(0, 0).toString(), QStringLiteral("Roses/red/-1/0/0/0/0"));
        QCOMPARE(rows.at(1, 0).toString(), QStringLiteral("Vases/-/0/-1/0/0/0"));
        QCOMPARE(t.value(QStringLiteral("SELECT BusinessID || '/' || Selected || '/' || WorksheetType FROM BusinessPartyAssignments "
                                        "WHERE BusinessAssignmentID = ?"),
                         {actual})
                     .toString(),
                 QStringLiteral("2/-1/1"));
    }
};

// Gives a runner its instance of the class, which is defined only in this source file. The object
// has no parent and belongs to the caller.
QObject *createRollUpTest() { return new RollUpTest; }

#include "tst_rollup.moc"
