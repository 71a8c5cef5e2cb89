#include "budget/frmadditems.h"
#include "budget/frmeditcategories.h"
#include "budgetfixture.h"
#include "platform/dberror.h"
#include "platform/transaction.h"
#include "support/scriptedprompts.h"
#include "widgets/frmmemo.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

enum class Close { Ok, Cancel, Escape, Frame };

void closeDialog(QWidget &dialog, Close how)
{
    switch (how) {
    case Close::Ok: budgetControl<QPushButton>(dialog, QStringLiteral("cmdButton(0)"))->click(); break;
    case Close::Cancel: budgetControl<QPushButton>(dialog, QStringLiteral("cmdButton(1)"))->click(); break;
    case Close::Escape: QTest::keyClick(&dialog, Qt::Key_Escape); break;
    case Close::Frame: dialog.close(); break;
    }
}

// Types into the item dialog, ticks or clears its box and closes it.
void answerItemDialog(const QString &name, bool all, Close how = Close::Ok)
{
    onNextModal([=](QWidget &dialog) {
        auto *text = budgetControl<QLineEdit>(dialog, QStringLiteral("txtItem"));
        if (text->isEnabled())
            text->setText(name);
        budgetControl<QCheckBox>(dialog, QStringLiteral("chkAll"))->setChecked(all);
        closeDialog(dialog, how);
    });
}

// A category with a budget worksheet, an actual-costs worksheet and two quotes.
struct FourWorksheets
{
    explicit FourWorksheets(BudgetFixture &t)
    {
        category = t.category(QStringLiteral("Flowers"));
        budget = t.worksheet(category, 0);
        actual = t.worksheet(category, 1);
        bloom = t.worksheet(category, 2, 0, 0, t.business(QStringLiteral("Bloom")));
        petal = t.worksheet(category, 2, 0, 0, t.business(QStringLiteral("Petal & Stem")));
    }
    qint32 category, budget, actual, bloom, petal;
};

int itemRows(BudgetFixture &t, const QString &item, qint32 worksheet = 0)
{
    return t.count(QStringLiteral("SELECT count(*) FROM ExpenseItems WHERE Item = ? AND (? = 0 OR BusinessAssignmentID = ?)"),
                   {item, worksheet, worksheet});
}

} // namespace

class BudgetDialogsTest : public QObject
{
    Q_OBJECT
private slots:
    void addToEveryWorksheetSkipsTheDuplicate()
    {
        BudgetFixture t;
        ScriptedPrompts prompts;
        FourWorksheets w(t);
        t.item(w.petal, QStringLiteral("Cake"), QStringLiteral("40"), 1);
        answerItemDialog(QStringLiteral("Cake"), true);
        QCOMPARE(frmAddItems::Add(QStringLiteral("Flowers"), w.category, w.budget, t.c), QStringLiteral("Cake"));
        QCOMPARE(itemRows(t, QStringLiteral("Cake")), 4);
        QCOMPARE(t.value(QStringLiteral("SELECT Price FROM ExpenseItems WHERE BusinessAssignmentID = ?"), {w.petal}).toLongLong(), qint64(400000));
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Petal & Stem already has an item named Cake  Duplicates are not aloud, "
                                                             "so it will not be added for this vendor.")});
        QCOMPARE(prompts.shown.first().icon, Prompts::Icon::Warning);
    }

    // Inside the quote's transaction, a worksheet that refuses the item: the others still get it,
    // unless the failure ended the whole transaction, which took the quote's earlier changes and
    // the worksheets before with it: then none does.
    void addToEveryWorksheetWhenOneFails_data()
    {
        QTest::addColumn<QString>("undoing"); // what the failure undoes: the statement or the transaction
        QTest::addColumn<int>("cakes");       // the worksheets with the item after OK
        QTest::newRow("the statement") << "ABORT" << 3;
        QTest::newRow("the transaction") << "ROLLBACK" << 0;
    }
    void addToEveryWorksheetWhenOneFails()
    {
        QFETCH(QString, undoing);
        QFETCH(int, cakes);
        BudgetFixture t;
        ScriptedPrompts prompts;
        FourWorksheets w(t);
        // The first worksheet (the lowest key) refuses.
        t.c.execute(QStringLiteral("CREATE TEMP TRIGGER refuseCake BEFORE INSERT ON ExpenseItems WHEN NEW.BusinessAssignmentID = %1 "
                                   "BEGIN SELECT RAISE(%2, 'refused'); END")
                        .arg(w.budget)
                        .arg(undoing));
        Transaction quote(t.c);
        answerItemDialog(QStringLiteral("Cake"), true);
        QCOMPARE(frmAddItems::Add(QStringLiteral("Flowers"), w.category, w.budget, t.c), QStringLiteral("Cake"));
        QCOMPARE(prompts.shown.size(), 1);
        quote.commit();
        QCOMPARE(itemRows(t, QStringLiteral("Cake"), w.budget), 0);
        QCOMPARE(itemRows(t, QStringLiteral("Cake")), cakes);
    }

    void addToOneWorksheet_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("trimmed") << "  Cake " << "Cake" << QStringList{};
        QTest::newRow("a double quote") << "Say \"cheese\"" << "Say \"cheese\"" << QStringList{};
        QTest::newRow("a name the worksheet has, letter case aside")
            << "ROSES" << "ROSES"
            << QStringList{"Bloom already has an item named ROSES  Duplicates are not aloud, so it will not be added for this vendor."};
    }
    void addToOneWorksheet()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QStringList, messages);
        BudgetFixture t;
        ScriptedPrompts prompts;
        FourWorksheets w(t);
        t.item(w.bloom, QStringLiteral("Roses"), QStringLiteral("2"), 12);
        answerItemDialog(typed, false);
        QCOMPARE(frmAddItems::Add(QStringLiteral("Flowers"), w.category, w.bloom, t.c), stored);
        QCOMPARE(prompts.texts(), messages);
        QCOMPARE(itemRows(t, stored, w.bloom), 1);
        QCOMPARE(t.count(QStringLiteral("SELECT count(*) FROM ExpenseItems")), messages.isEmpty() ? 2 : 1);
    }

    void deleteItems_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("all");
        QTest::addColumn<int>("left");
        QTest::newRow("from every worksheet") << "Roses" << true << 0;
        QTest::newRow("from the one shown") << "Roses" << false << 2;
        QTest::newRow("a name with a double quote") << "Say \"cheese\"" << false << 2;
    }
    void deleteItems()
    {
        QFETCH(QString, item);
        QFETCH(bool, all);
        QFETCH(int, left);
        BudgetFixture t;
        ScriptedPrompts prompts;
        FourWorksheets w(t);
        for (qint32 sheet : {w.budget, w.bloom, w.petal})
            t.item(sheet, item, QStringLiteral("1"), 1);
        t.item(w.bloom, QStringLiteral("Vases"), QStringLiteral("1"), 1);
        const qint32 other = t.worksheet(t.category(QStringLiteral("Cake")), 0);
        t.item(other, item, QStringLiteral("1"), 1);
        answerItemDialog(QString(), all);
        QVERIFY(frmAddItems::Delete(QStringLiteral("Flowers"), w.category, w.bloom, item, t.c));
        QCOMPARE(prompts.texts(), QStringList());
        QCOMPARE(itemRows(t, item, w.bloom), 0);
        QCOMPARE(itemRows(t, item) - itemRows(t, item, other), left);
        QCOMPARE(itemRows(t, QStringLiteral("Vases")), 1);
    }

    void closingWithoutOkWritesNothing_data()
    {
        QTest::addColumn<int>("how");
        QTest::addColumn<bool>("deleting");
        for (bool deleting : {false, true}) {
            const char *kind = deleting ? "delete" : "add";
            QTest::addRow("%s, Cancel", kind) << int(Close::Cancel) << deleting;
            QTest::addRow("%s, Esc", kind) << int(Close::Escape) << deleting;
            QTest::addRow("%s, window frame", kind) << int(Close::Frame) << deleting;
        }
    }
    void closingWithoutOkWritesNothing()
    {
        QFETCH(int, how);
        QFETCH(bool, deleting);
        BudgetFixture t;
        ScriptedPrompts prompts;
        FourWorksheets w(t);
        t.item(w.budget, QStringLiteral("Roses"), QStringLiteral("1"), 1);
        // a use that ended with OK and the box ticked comes first
        answerItemDialog(QStringLiteral("Vases"), true);
        QCOMPARE(frmAddItems::Add(QString(), w.category, w.budget, t.c), QStringLiteral("Vases"));
        const int rows = t.count(QStringLiteral("SELECT count(*) FROM ExpenseItems"));
        answerItemDialog(QStringLiteral("Cake"), true, Close(how));
        if (deleting)
            QVERIFY(!frmAddItems::Delete(QString(), w.category, w.budget, QStringLiteral("Roses"), t.c));
        else
            QCOMPARE(frmAddItems::Add(QString(), w.category, w.budget, t.c), QString());
        QCOMPARE(t.count(QStringLiteral("SELECT count(*) FROM ExpenseItems")), rows);
    }

    void addItemNeedsANonBlankName()
    {
        BudgetFixture t;
        FourWorksheets w(t);
        bool okEnabledForBlanks = true;
        QString title;
        onNextModal([&](QWidget &dialog) {
            title = dialog.windowTitle();
            budgetControl<QLineEdit>(dialog, QStringLiteral("txtItem"))->setText(QStringLiteral("   "));
            okEnabledForBlanks = budgetControl<QPushButton>(dialog, QStringLiteral("cmdButton(0)"))->isEnabled();
            closeDialog(dialog, Close::Cancel);
        });
        QCOMPARE(frmAddItems::Add(QString(), w.category, w.budget, t.c), QString());
        QVERIFY(!okEnabledForBlanks);
        QCOMPARE(title, QStringLiteral("Add Expense Item"));
    }

    void addCategory_data()
    {
        QTest::addColumn<QStringList>("typed"); // one OK each; a refused one keeps the dialog open
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("stored"); // empty: nothing added
        QTest::addColumn<QString>("worksheets");
        QTest::newRow("trimmed, bought from a vendor") << QStringList{" Flowers "} << true << QStringList{} << "Flowers" << "0:1:0";
        QTest::newRow("no vendor: an actual-costs worksheet too") << QStringList{"Flowers"} << false << QStringList{} << "Flowers"
                                                                  << "0:1:0 1:2:-1";
        QTest::newRow("a name the event has") << QStringList{"Music"} << true
                                              << QStringList{"You already have an expense category named Music. "} << "" << "";
        QTest::newRow("another letter case") << QStringList{" MUSIC"} << true
                                             << QStringList{"You already have an expense category named MUSIC. "} << "" << "";
        QTest::newRow("blanks, then a name")
            << QStringList{"   ", "Cake"} << true
            << QStringList{"An expense category may not be blank.  Please enter an expense category or select cancel to stop adding."}
            << "Cake" << "0:1:0";
    }
    void addCategory()
    {
        QFETCH(QStringList, typed);
        QFETCH(bool, ticked);
        QFETCH(QStringList, messages);
        QFETCH(QString, stored);
        QFETCH(QString, worksheets);
        BudgetFixture t;
        ScriptedPrompts prompts;
        t.category(QStringLiteral("Music"));
        t.category(QStringLiteral("Flowers"), false, t.party(QStringLiteral("Another event")));
        QString title;
        bool tickedAtFirst = false;
        onNextModal([&, typed, ticked](QWidget &dialog) {
            title = dialog.windowTitle();
            tickedAtFirst = budgetControl<QCheckBox>(dialog, QStringLiteral("chkVRqrd"))->isChecked();
            budgetControl<QCheckBox>(dialog, QStringLiteral("chkVRqrd"))->setChecked(ticked);
            for (const QString &name : typed) {
                budgetControl<QLineEdit>(dialog, QStringLiteral("txtCtgry"))->setText(name);
                closeDialog(dialog, Close::Ok);
            }
            if (dialog.isVisible())
                closeDialog(dialog, Close::Cancel);
        });
        qint32 id = -7;
        QCOMPARE(frmEditCategories::Add(t.partyId, id), !stored.isEmpty());
        QCOMPARE(title, QStringLiteral("Add Expense Category"));
        QVERIFY(tickedAtFirst);
        QCOMPARE(prompts.texts(), messages);
        if (stored.isEmpty()) {
            QCOMPARE(id, -7);
            QCOMPARE(t.count(QStringLiteral("SELECT count(*) FROM ExpenseCategories WHERE PartyID = ?"), {t.partyId}), 1);
            return;
        }
        QCOMPARE(t.value(QStringLiteral("SELECT Category FROM ExpenseCategories WHERE CategoryID = ? AND PartyID = ?"), {id, t.partyId})
                     .toString(),
                 stored);
        QCOMPARE(t.value(QStringLiteral("SELECT VendorRequired FROM ExpenseCategories WHERE CategoryID = ?"), {id}).toInt(), ticked ? -1 : 0);
        QCOMPARE(t.value(QStringLiteral("SELECT group_concat(WorksheetType || ':' || BusinessID || ':' || Selected, ' ') FROM "
                                        "(SELECT * FROM BusinessPartyAssignments WHERE CategoryID = ? ORDER BY WorksheetType)"),
                         {id})
                     .toString(),
                 worksheets);
        QCOMPARE(t.count(QStringLiteral("SELECT count(*) FROM ExpenseItems")), 0);
    }

    void closingTheCategoryDialogAddsNothing_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("Cancel") << int(Close::Cancel);
        QTest::newRow("Esc") << int(Close::Escape);
        QTest::newRow("window frame") << int(Close::Frame);
    }
    void closingTheCategoryDialogAddsNothing()
    {
        QFETCH(int, how);
        BudgetFixture t;
        qint32 id = 0;
        onNextModal([](QWidget &dialog) {
            budgetControl<QLineEdit>(dialog, QStringLiteral("txtCtgry"))->setText(QStringLiteral("Cake"));
            closeDialog(dialog, Close::Ok);
        });
        QVERIFY(frmEditCategories::Add(t.partyId, id));
        const qint32 first = id;
        onNextModal([how](QWidget &dialog) {
            budgetControl<QLineEdit>(dialog, QStringLiteral("txtCtgry"))->setText(QStringLiteral("Flowers"));
            closeDialog(dialog, Close(how));
        });
        QVERIFY(!frmEditCategories::Add(t.partyId, id));
        QCOMPARE(id, first);
        QCOMPARE(t.count(QStringLiteral("SELECT count(*) FROM ExpenseCategories")), 1);
    }

    void aFailedWriteLeavesNoCategory()
    {
        BudgetFixture t;
        t.c.execute(QStringLiteral("CREATE TRIGGER injected BEFORE INSERT ON BusinessPartyAssignments "
                                   "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
        onNextModal([](QWidget &dialog) {
            budgetControl<QLineEdit>(dialog, QStringLiteral("txtCtgry"))->setText(QStringLiteral("Cake"));
            closeDialog(dialog, Close::Ok);
        });
        qint32 id = 0;
        QVERIFY_THROWS_EXCEPTION(DbError, frmEditCategories::Add(t.partyId, id));
        QCOMPARE(id, 0);
        QCOMPARE(t.count(QStringLiteral("SELECT count(*) FROM ExpenseCategories")), 0);
    }

    void editMemo_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("selectedWhole");
        QTest::addColumn<int>("how");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("after");
        QTest::newRow("blanks only, OK") << "   " << false << int(Close::Ok) << true << "";
        QTest::newRow("placeholder, OK") << "<New Journal Entry>" << true << int(Close::Ok) << true << "<New Journal Entry>";
        QTest::newRow("any text starting <New") << "<New x" << true << int(Close::Ok) << true << "<New x";
        QTest::newRow("other letter case") << "<new x" << false << int(Close::Ok) << true << "<new x";
        QTest::newRow("without the bracket") << "New x" << false << int(Close::Ok) << true << "New x";
        QTest::newRow("blanks at the ends go, line breaks stay")
            << "  \nDear  Ruth \n " << false << int(Close::Ok) << true << "\nDear  Ruth \n";
        for (int how : {int(Close::Cancel), int(Close::Escape), int(Close::Frame)})
            QTest::addRow("closed without OK (%d)", how) << "  Dear Ruth  " << false << how << false << "  Dear Ruth  ";
    }
    void editMemo()
    {
        QFETCH(QString, text);
        QFETCH(bool, selectedWhole);
        QFETCH(int, how);
        QFETCH(bool, result);
        QFETCH(QString, after);
        bool wasSelected = !selectedWhole;
        int caret = -1;
        QString title;
        onNextModal([&](QWidget &dialog) {
            title = dialog.windowTitle();
            auto *memo = budgetControl<QPlainTextEdit>(dialog, QStringLiteral("txtMemo"));
            wasSelected = memo->textCursor().selectedText().size() == text.size() && !text.isEmpty()
                          && memo->textCursor().hasSelection();
            caret = memo->textCursor().position();
            closeDialog(dialog, Close(how));
        });
        QString value = text;
        QCOMPARE(frmMemo::EditMemo(value, QStringLiteral("Journal Entry")), result);
        QCOMPARE(value, after);
        QCOMPARE(wasSelected, selectedWhole);
        if (!selectedWhole)
            QCOMPARE(caret, int(text.size()));
        QCOMPARE(title, QStringLiteral("Edit Journal Entry"));
    }

    void memoEnterPressesOkAndCtrlEnterBreaksTheLine()
    {
        onNextModal([](QWidget &dialog) {
            auto *memo = budgetControl<QPlainTextEdit>(dialog, QStringLiteral("txtMemo"));
            QTest::keyClicks(memo, QStringLiteral("one"));
            QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
            QTest::keyClicks(memo, QStringLiteral("two"));
            QTest::keyClick(memo, Qt::Key_Return);
        });
        QString value = QStringLiteral("Dear Ruth,");
        QVERIFY(frmMemo::EditMemo(value, QStringLiteral("Task")));
        QCOMPARE(value, QStringLiteral("Dear Ruth,one\ntwo"));
    }
};

QObject *createBudgetDialogsTest() { return new BudgetDialogsTest; }

#include "tst_budgetdialogs.moc"
