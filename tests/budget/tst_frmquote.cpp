/*
 * Drives the quote dialog frmQuote the way a user does, then compares the screen, the scripted
 * prompts and the database rows. A test typically builds a QuoteFixture, opens the dialog on one
 * of its worksheets, types into controls found by object name, ends with OK, Cancel or the close
 * box, and reads the result back with SQL. Edits reach the database while the dialog is open, so
 * OK keeps them and Cancel undoes them, and either way the category amounts are posted afterwards.
 * Amounts are stored as whole ten-thousandths, so 2500000 is 250.00. A test's locale must be set
 * before its dialog is created.
 */
#include "budget/frmquote.h"
#include "platform/numbervalidator.h"
#include "budget/model/quoteitemsmodel.h"
#include "budget/model/quotestore.h"
#include "budgetfixture.h"
#include "platform/shell.h"
#include "support/drawntexts.h"
#include "support/fulldisk.h"
#include "support/localetyping.h"
#include "support/scriptedprompts.h"
#include "widgets/dateeditors.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <limits>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

// The amount is written as a plain decimal that parse can read, such as "2.40". The result is
// formatted in the default locale at the time of the call, so a test that changes the locale must
// do so before it asks for an expected text.
QString quoteCurrency(const char *amount)
{
    return Money::parse(QString::fromLatin1(amount))->toCurrencyString(QLocale());
}

// Stands in for the platform shell while it lives: the constructor installs it and the destructor
// leaves no shell installed. Only one can be in force at a time, and it must outlive the clicks
// whose addresses it is to record.
class RecordingQuoteShell final : public Shell
{
public:
    RecordingQuoteShell() { Shell::install(this); }
    ~RecordingQuoteShell() override { Shell::install(nullptr); }
    bool openUrl(const QUrl &url) override
    {
        urls << url;
        // Reports success, so the caller carries on as if the page had opened although nothing was
        // launched.
        return true;
    }
    QList<QUrl> urls;
};

// Flowers of one event: a budget worksheet taxed at 10 with Roses 2.00 x 12 (taxed) and Vases
// 4.00 x 3; an actual-costs worksheet with Roses 2.50 x 12 (purchased); quotes from Bloom (the
// contract vendor) and Petal.
struct QuoteFixture
{
    // The second argument of worksheet is the type: 0 for the budget, 1 for the actual costs, 2
    // for a vendor's quote. The flag given here marks the category itself as needing a vendor; the
    // dialog is told separately through open, so a test passes the same value to both.
    QuoteFixture(bool vendorRequired = false)
    {
        flowers = t.category(QStringLiteral("Flowers"), vendorRequired);
        // These three amounts equal no worksheet total of the fixture. A column that still holds
        // 7.77, 8.88 or 9.99 was therefore not posted, and a column that was posted is sure to
        // differ.
        t.setAmounts(flowers, QStringLiteral("7.77"), QStringLiteral("8.88"), QStringLiteral("9.99"));
        budget = t.worksheet(flowers, 0, 10);
        t.item(budget, QStringLiteral("Roses"), QStringLiteral("2"), 12, true);
        t.item(budget, QStringLiteral("Vases"), QStringLiteral("4"), 3);
        actual = t.worksheet(flowers, 1, 10);
        t.item(actual, QStringLiteral("Roses"), QStringLiteral("2.5"), 12, false, false, true);
        bloom = t.worksheet(flowers, 2, 0, 0, t.business(QStringLiteral("Bloom")), true);
        t.item(bloom, QStringLiteral("Roses"), QStringLiteral("3"), 12);
        petal = t.worksheet(flowers, 2, 0, 0, t.business(QStringLiteral("Petal")), false);
        t.item(petal, QStringLiteral("Roses"), QStringLiteral("1"), 12);
    }
    // A worksheet of 0 leaves the choice to colKey; another value names the quote to open. The
    // dialog is shown only if Open succeeded, and control comes back at once, so the test can go
    // on working the controls.
    bool open(frmQuote &q, const QString &colKey, bool vendorRequired, qint32 worksheet = 0)
    {
        const bool opened = q.Open(t.partyId, QStringLiteral("Flowers"), flowers, vendorRequired, colKey, worksheet);
        if (opened)
            q.show();
        return opened;
    }
    // Every column of the worksheet rows and item rows of the category, as one text.
    QString snapshot()
    {
        // Both tables are read in a fixed order, because two snapshots are compared as plain text.
        // ExpenseCategories is left out: its amounts are posted even after Cancel, so they may
        // change while the worksheets must not.
        QString text;
        for (const char *sql : {"SELECT * FROM BusinessPartyAssignments ORDER BY 1", "SELECT * FROM ExpenseItems ORDER BY 1, 2"}) {
            const Recordset rows = t.c.query(QString::fromLatin1(sql));
            for (const QVariantList &row : rows.rows())
                for (const QVariant &v : row)
                    text += v.toString() + QLatin1Char('|');
        }
        return text;
    }
    BudgetFixture t;
    qint32 flowers, budget, actual, bloom, petal;
};

// Controls go by object names with an index in brackets. Of the buttons, cmdButtons(0) adds an
// item, (1) deletes the current one, (2) is OK, (3) Cancel and (4) Help.
template <typename T>
T *quoteControl(frmQuote &q, const char *name)
{
    return budgetControl<T>(q, QString::fromLatin1(name));
}

// The cast holds because the grid shows the items model directly. For the same reason an index
// made from this model can be handed to the grid, and a row number means the same in both; a proxy
// model in between would break both uses.
QuoteItemsModel *quoteItems(frmQuote &q)
{
    return qobject_cast<QuoteItemsModel *>(quoteControl<QTableView>(q, "vsfItems")->model());
}

// Types one character at a time, so the validator and whatever the dialog does on each change run
// for every intermediate text. Typing "8.25" passes through "8", which is why a later refused text
// can leave 8 stored. An empty text only focuses the field and selects its contents; it deletes
// nothing.
void typeInto(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClicks(field, QString(c));
        else
            field->insert(QString(c)); // what a keyboard's key for it types (the test keyboard has none)
    }
}

// Makes a locale the user's for the life of a test.
struct QuoteLocale
{
    // The default locale is read by each QLocale() built without a name, so this must come before
    // the fixture and the dialog. Declared first in a test, it is also destroyed last, after the
    // dialog is gone.
    explicit QuoteLocale(const QString &name) { QLocale::setDefault(QLocale(name)); }
    ~QuoteLocale() { QLocale::setDefault(previous); }
    // Initialised before the constructor's body runs, so it captures the default locale as it was
    // before setDefault replaces it. Assigning it in the body after that call would save the wrong
    // one.
    QLocale previous;
};

// The column name becomes part of the SQL text while the worksheet is bound as a parameter, so
// callers pass literal column names only. The value comes back as stored, in ten-thousandths for
// an amount.
qint64 quoteColumn(QuoteFixture &f, const char *column, qint32 worksheet)
{
    return f.t.value(QStringLiteral("SELECT %1 FROM BusinessPartyAssignments WHERE BusinessAssignmentID = ?").arg(QLatin1String(column)),
                     {worksheet})
        .toLongLong();
}

} // namespace

// Qt Test runs each private slot as a test and takes its rows from the slot of the same name
// ending in _data. The tests share no state: each builds its own fixture, so they can be run
// singly or in another order.
class QuoteTest : public QObject
{
    Q_OBJECT
private slots:
    // The worksheets the quote screen finds, the "Paid By" list of the event, and the header
    // columns it writes: only those, each in its own worksheet.
    void quoteStoreFindsAndWritesWorksheets()
    {
        BudgetFixture f;
        const qint32 tent = f.category(QStringLiteral("Tent"), true);
        const qint32 band = f.category(QStringLiteral("Band"));
        const qint32 acme = f.business(QStringLiteral("Acme"));
        const qint32 bloom = f.business(QStringLiteral("Bloom"));
        const qint32 budget = f.worksheet(tent, 0);
        const qint32 acmeQuote = f.worksheet(tent, 2, 0, 0, acme);
        const qint32 bloomQuote = f.worksheet(tent, 2, 0, 0, bloom, true);
        f.item(budget, QStringLiteral("Poles"), QStringLiteral("10"), 1);
        // This statement has no WHERE and must run before Drums is added. At this point Poles is
        // the only item, so it alone gets 'Us'; run later, it would give Drums the same payer
        // until the next update.
        f.c.execute(QStringLiteral("UPDATE ExpenseItems SET PaidBy = 'Us'"));
        f.item(f.worksheet(band, 1), QStringLiteral("Drums"), QStringLiteral("5"), 1);
        f.c.execute(QStringLiteral("UPDATE ExpenseItems SET PaidBy = 'Grandma' WHERE Item = 'Drums'"));

        const auto acmeSheet = QuoteStore::vendorWorksheet(f.c, acmeQuote);
        QVERIFY(acmeSheet);
        QCOMPARE(acmeSheet->businessName, QStringLiteral("Acme"));
        QCOMPARE(acmeSheet->categoryId, tent);
        QVERIFY(!acmeSheet->selected);
        // An identifier no worksheet has gives an empty result rather than an error. The checks
        // below expect the same for a category without an actual-costs worksheet and for one
        // without a selected vendor.
        QVERIFY(!QuoteStore::vendorWorksheet(f.c, bloomQuote + 100));
        QCOMPARE(QuoteStore::categoryWorksheet(f.c, tent, 0), std::optional<qint32>(budget));
        QVERIFY(!QuoteStore::categoryWorksheet(f.c, tent, 1));
        const auto selected = QuoteStore::selectedVendorWorksheet(f.c, tent);
        QVERIFY(selected);
        QCOMPARE(selected->businessAssignmentId, bloomQuote);
        QVERIFY(!QuoteStore::selectedVendorWorksheet(f.c, band));
        // Grandma pays for an item of Band and Us for one of Tent, so the list is gathered over
        // the whole event and not over one category. It comes back in alphabetical order, though
        // Us was entered first.
        QCOMPARE(QuoteStore::paidByValues(f.c, f.partyId), (QStringList{"Grandma", "Us"}));

        QuoteStore::saveHeaderColumn(f.c, acmeQuote, "Notes", QStringLiteral("Call first"));
        QCOMPARE(QuoteStore::header(f.c, acmeQuote).value(QStringLiteral("Notes")).toString(), QStringLiteral("Call first"));
        // The same column of the other quote must still be null, which shows that the write was
        // limited to the one worksheet.
        QVERIFY(QuoteStore::header(f.c, bloomQuote).value(QStringLiteral("Notes")).isNull());
        // Selected decides which quote is the contract, so the header writer refuses it with a
        // DbError. The next call begins with a permitted name but carries more SQL after it: the
        // whole text has to match a writable column, not just its start.
        QVERIFY_THROWS_EXCEPTION(DbError, QuoteStore::saveHeaderColumn(f.c, acmeQuote, "Selected", -1));
        QVERIFY_THROWS_EXCEPTION(DbError, QuoteStore::saveHeaderColumn(f.c, acmeQuote, "Notes = 'x', Selected", -1));
        QCOMPARE(f.count(QStringLiteral("SELECT Selected FROM BusinessPartyAssignments WHERE BusinessAssignmentID = ?"), {acmeQuote}), 0);
    }

    // The rows pair the column the user clicked with whether the category needs a vendor. Actual
    // and Payments lead to the actual-costs worksheet without a vendor and to the selected
    // vendor's quote with one; Budget leads to the budget in both cases.
    void opens_data()
    {
        QTest::addColumn<QString>("colKey");
        QTest::addColumn<bool>("vendorRequired");
        QTest::addColumn<QString>("sheet"); // which quote when colKey is empty
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("paymentPage");
        QTest::addColumn<int>("currentPage");
        QTest::addColumn<QString>("posted"); // the columns changed on Cancel: Budget, Actual/PaymentsMade or none
        // Roses 2.00 x 12 is 24.00, Vases 4.00 x 3 is 12.00, and 10% tax on the Roses alone is
        // 2.40, together 38.40. Only the Budget column is posted, so 8.88 and 9.99 remain.
        QTest::newRow("budget") << "Budget" << false << "" << "Budget for Flowers" << false << 0 << "38.40/8.88/9.99";
        QTest::newRow("budget of a vendor category") << "Budget" << true << "" << "Budget for Flowers" << false << 0 << "38.40/8.88/9.99";
        // Roses 2.50 x 12 is 30.00 and untaxed. The item is marked purchased, so the same 30.00
        // also counts as paid.
        QTest::newRow("actual costs") << "Actual" << false << "" << "Actual Costs for Flowers" << false << 0 << "7.77/30/30";
        QTest::newRow("payments without a vendor") << "Payments" << false << "" << "Actual Costs for Flowers" << false << 0
                                                   << "7.77/30/30";
        // Bloom's Roses at 3.00 x 12 make 36.00. No payment of the quote is marked as paid, so
        // PaymentsMade becomes 0 rather than keeping 9.99.
        QTest::newRow("actual of the contract vendor") << "Actual" << true << "" << "Quote from Bloom for Flowers" << true << 0
                                                       << "7.77/36/0";
        QTest::newRow("payments of the contract vendor") << "Payments" << true << "" << "Quote from Bloom for Flowers" << true << 1
                                                         << "7.77/36/0";
        QTest::newRow("the contract vendor's quote") << "" << true << "bloom" << "Quote from Bloom for Flowers" << true << 0
                                                     << "7.77/36/0";
        // Petal is not the contract vendor, so its 12.00 must not reach the category and all three
        // fixture amounts stay.
        QTest::newRow("another vendor's quote posts nothing") << "" << true << "petal" << "Quote from Petal for Flowers" << true << 0
                                                              << "7.77/8.88/9.99";
    }
    void opens()
    {
        QFETCH(QString, colKey);
        QFETCH(bool, vendorRequired);
        QFETCH(QString, sheet);
        QFETCH(QString, caption);
        QFETCH(bool, paymentPage);
        QFETCH(int, currentPage);
        QFETCH(QString, posted);
        QuoteFixture f(vendorRequired);
        ScriptedPrompts prompts;
        frmQuote q;
        // The data rows are written before a fixture exists, so they can only name a quote; the
        // name is turned into this fixture's identifier here. An empty name becomes 0, which
        // leaves the choice to colKey.
        QVERIFY(f.open(q, colKey, vendorRequired, sheet == QLatin1String("bloom") ? f.bloom : sheet == QLatin1String("petal") ? f.petal : 0));
        QCOMPARE(q.windowTitle(), caption);
        QCOMPARE(quoteControl<QLabel>(q, "lblTotals(0)")->text(), QStringLiteral("Sub-Total for Flowers:"));
        QCOMPARE(quoteControl<QLabel>(q, "lblTotals(2)")->text(), QStringLiteral("Total for Flowers"));
        auto *tabs = quoteControl<QTabWidget>(q, "tabQuote");
        QCOMPARE(tabs->isTabVisible(1), paymentPage);
        QCOMPARE(tabs->currentIndex(), currentPage);
        // Opening may fill fields and compute totals, but none of that may count as a change by
        // the user. Otherwise the close box would ask about saving a worksheet nobody touched.
        QVERIFY(!q.isChanged());
        quoteControl<QPushButton>(q, "cmdButtons(3)")->click();
        // Close with a capital C is the dialog's own method and tells whether the changes were
        // kept, which is false after Cancel. The amounts are compared only after this call.
        QVERIFY(!q.Close());
        const QStringList amounts = posted.split(QLatin1Char('/'));
        QCOMPARE(f.t.amount(f.flowers, "Budget").toLongLong(), Money::parse(amounts.at(0))->tenThousandths());
        QCOMPARE(f.t.amount(f.flowers, "Actual").toLongLong(), Money::parse(amounts.at(1))->tenThousandths());
        QCOMPARE(f.t.amount(f.flowers, "PaymentsMade").toLongLong(), Money::parse(amounts.at(2))->tenThousandths());
        QCOMPARE(prompts.texts(), QStringList());
    }

    // Each row damages the fixture with one SQL statement so that the worksheet the column asks
    // for can't be found: either no quote is selected any more, or the budget worksheet is gone.
    void worksheetsThatCannotOpen_data()
    {
        QTest::addColumn<QString>("colKey");
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QString>("message");
        QTest::newRow("no contract vendor")
            << "Actual" << "UPDATE BusinessPartyAssignments SET Selected = 0 WHERE WorksheetType = 2"
            << "You must first select a prefered event vendor for Flowers before you can view the actual quote!  To do this, click on "
               "the Event Vendors icon on the left and then select the event vendor that you will use for this expense category.";
        QTest::newRow("no budget worksheet") << "Budget" << "DELETE FROM BusinessPartyAssignments WHERE WorksheetType = 0"
                                             << "The worksheet of Flowers could not be found.  It may have been deleted; close this "
                                                "screen and open it again.";
    }
    void worksheetsThatCannotOpen()
    {
        QFETCH(QString, colKey);
        QFETCH(QString, setUp);
        QFETCH(QString, message);
        QuoteFixture f(true);
        ScriptedPrompts prompts;
        f.t.c.execute(setUp);
        // Edit must return false after a single message, and Budget and Actual must keep the
        // fixture's values: a worksheet that never opened has nothing to post.
        QVERIFY(!frmQuote::Edit(f.t.partyId, QStringLiteral("Flowers"), f.flowers, true, colKey));
        QCOMPARE(prompts.texts(), QStringList{message});
        QCOMPARE(f.t.amount(f.flowers, "Budget").toLongLong(), Money::parse(QStringLiteral("7.77"))->tenThousandths());
        QCOMPARE(f.t.amount(f.flowers, "Actual").toLongLong(), Money::parse(QStringLiteral("8.88"))->tenThousandths());
        // nothing was left open: another handle's transaction commits
        f.t.c.beginTrans();
        f.t.c.execute(QStringLiteral("UPDATE ExpenseCategories SET Budget = 0"));
        f.t.c.commitTrans();
    }

    // Makes one change of each kind, a header rate, a cell, an added item and a deleted item, and
    // expects Cancel to undo them together. The worksheets must match the snapshot exactly, while
    // the category's Budget is still posted from the restored items as 38.40.
    void cancelLeavesEverythingAsItWas()
    {
        QuoteFixture f;
        ScriptedPrompts prompts;
        const QString before = f.snapshot();
        frmQuote q;
        QVERIFY(f.open(q, QStringLiteral("Budget"), false));
        typeInto(quoteControl<QLineEdit>(q, "dblTax"), QStringLiteral("20"));
        QuoteItemsModel *items = quoteItems(q);
        QVERIFY(items->setData(items->index(0, QuoteItemsModel::UnitPrice), QStringLiteral("5")));
        // The handler has to be registered before the click. The click returns only once the modal
        // dialog has closed, so code after it would come too late to fill in the dialog.
        onNextModal([](QWidget &dialog) {
            budgetControl<QLineEdit>(dialog, QStringLiteral("txtItem"))->setText(QStringLiteral("Cake"));
            // The snapshot reads the items of all worksheets, so a row that chkAll caused to be
            // added outside the budget worksheet would also show up after Cancel.
            budgetControl<QCheckBox>(dialog, QStringLiteral("chkAll"))->setChecked(true);
            budgetControl<QPushButton>(dialog, QStringLiteral("cmdButton(0)"))->click();
        });
        quoteControl<QPushButton>(q, "cmdButtons(0)")->click();
        QCOMPARE(items->rowCount(), 3);
        auto *grid = quoteControl<QTableView>(q, "vsfItems");
        // The delete button works on the grid's current row, so the row is chosen first. It is
        // looked up by name because the item just added may have moved it.
        grid->setCurrentIndex(items->index(items->rowOfItem(QStringLiteral("Vases")), QuoteItemsModel::Item));
        onNextModal([](QWidget &dialog) { budgetControl<QPushButton>(dialog, QStringLiteral("cmdButton(0)"))->click(); });
        quoteControl<QPushButton>(q, "cmdButtons(1)")->click();
        QCOMPARE(items->rowCount(), 2);
        quoteControl<QPushButton>(q, "cmdButtons(3)")->click();
        QVERIFY(!q.Close());
        QCOMPARE(f.snapshot(), before);
        QCOMPARE(prompts.texts(), QStringList());
        // the posting after Cancel stands on its own: it is there for every later handle
        f.t.db.DBConnection().close();
        // A second handle, opened after the fixture's connection was closed, sees only what was
        // committed. Reading through the old connection could not tell a committed posting from a
        // pending one.
        CDBConnection again;
        QCOMPARE(again.DBConnection().scalar(QStringLiteral("SELECT Budget FROM ExpenseCategories WHERE CategoryID = ?"), {f.flowers}).toLongLong(),
                 Money::parse(QStringLiteral("38.40"))->tenThousandths());
    }

    // The column asked says whether the question may appear, and kept whether the change must be
    // stored. An addition is tested without any cell edit, because it has to count as a change by
    // itself.
    void closeBox_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("kept");
        QTest::newRow("no change") << "" << int(Prompts::Answer::Yes) << false << false;
        QTest::newRow("an edit, Yes") << "edit" << int(Prompts::Answer::Yes) << true << true;
        QTest::newRow("an edit, No") << "edit" << int(Prompts::Answer::No) << true << false;
        QTest::newRow("an addition alone, Yes") << "add" << int(Prompts::Answer::Yes) << true << true;
        QTest::newRow("an addition alone, No") << "add" << int(Prompts::Answer::No) << true << false;
    }
    void closeBox()
    {
        QFETCH(QString, change);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, kept);
        QuoteFixture f;
        ScriptedPrompts prompts;
        // The answer is queued in each row, even where no question is expected; there the empty
        // list of prompts further down proves that it was not used.
        prompts.answers << Prompts::Answer(answer);
        frmQuote q;
        QVERIFY(f.open(q, QStringLiteral("Budget"), false));
        if (change == QLatin1String("edit")) {
            QuoteItemsModel *items = quoteItems(q);
            QVERIFY(items->setData(items->index(0, QuoteItemsModel::Description), QStringLiteral("Cake")));
        } else if (change == QLatin1String("add")) {
            onNextModal([](QWidget &dialog) {
                budgetControl<QLineEdit>(dialog, QStringLiteral("txtItem"))->setText(QStringLiteral("Cake"));
                budgetControl<QPushButton>(dialog, QStringLiteral("cmdButton(0)"))->click();
            });
            quoteControl<QPushButton>(q, "cmdButtons(0)")->click();
        }
        // The lower-case close is the widget's own and acts as the window's close box, which may
        // ask. The upper-case Close on the next line reports what came of it, so the order of the
        // two matters.
        q.close();
        QCOMPARE(q.Close(), kept);
        QCOMPARE(prompts.texts(),
                 asked ? QStringList{QStringLiteral("You have made changes.  Would you like to save the changes that you have made?")}
                       : QStringList());
        // An edit puts Cake in Description and an addition puts it in Item. Counting both lets one
        // query serve all the rows.
        const int changed = f.t.count(QStringLiteral("SELECT count(*) FROM ExpenseItems WHERE Item = 'Cake' OR Description = 'Cake'"));
        QCOMPARE(changed, kept ? 1 : 0);
    }

    // A save that fails (the disk is full) keeps the worksheet open for another try, after OK and
    // after the close box's Yes alike. The failure undid the edit, so the worksheet shows what is
    // stored: the second try stores what it shows, and Close says whether anything was saved (the
    // close box, with nothing changed since, saves nothing).
    void failedSaveKeepsTheWorksheetOpen_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("OK") << false;
        QTest::newRow("close box, Yes") << true;
    }
    void failedSaveKeepsTheWorksheetOpen()
    {
        QFETCH(bool, closeBox);
        // Declared before the fixture, so it is in place before the fixture's first write and
        // outlives its connection. With the largest limit there is, the writes go through until
        // fill is called.
        FullDisk disk(QString::fromLatin1(CDBConnection::databaseFileName), std::numeric_limits<qint64>::max());
        QuoteFixture f;
        ScriptedPrompts prompts;
        frmQuote q;
        QVERIFY(f.open(q, QStringLiteral("Budget"), false));
        QuoteItemsModel *items = quoteItems(q);
        QVERIFY(items->setData(items->index(0, QuoteItemsModel::Description), QStringLiteral("Cake")));
        const auto save = [&] {
            // Assigned rather than appended, so each attempt starts with exactly one Yes, whatever
            // the attempt before left over. Only the close box asks the question it is meant for.
            prompts.answers = {Prompts::Answer::Yes};
            if (closeBox)
                q.close();
            else
                QTest::mouseClick(quoteControl<QPushButton>(q, "cmdButtons(2)"), Qt::LeftButton);
            QCoreApplication::processEvents();
        };
        disk.fill();
        save();
        QVERIFY(disk.refused());
        QVERIFY(q.isVisible());
        // The list is filtered rather than compared whole, because by the close box the question
        // about saving comes before the disk message.
        QVERIFY(!prompts.texts().filter(QStringLiteral("The disk is full.")).isEmpty());
        // The fixture's item has no description, so an empty cell means that the model was read
        // again after the rollback and no longer shows Cake.
        QCOMPARE(items->index(0, QuoteItemsModel::Description).data().toString(), QString());
        disk.makeRoom();
        save();
        QVERIFY(!q.isVisible());
        // After the failure there is no edit left. OK still counts as a save, so Close returns
        // true; the close box finds nothing changed and Close returns false. In both cases Cake is
        // not in the database.
        QCOMPARE(q.Close(), !closeBox);
        QCOMPARE(f.t.count(QStringLiteral("SELECT count(*) FROM ExpenseItems WHERE Description = 'Cake'")), 0);
        // A failed save followed by a good one must leave the count of open transactions at zero,
        // or later changes on this connection would sit in a transaction nobody ends.
        QCOMPARE(f.t.c.transactionDepth(), 0);
    }

    // With a total of 1000.00, a deposit of 250 and a first payment of 300 leave a balance of
    // 450.00. Ticking the deposit as paid moves nothing in the balance, since it is reckoned from
    // the payments scheduled, but it does decide what is posted to PaymentsMade.
    void balanceFollowsTheTotalAndPayments()
    {
        QuoteFixture f(true);
        f.t.c.execute(QStringLiteral("UPDATE ExpenseItems SET Price = 10000000, Qty = 1 WHERE BusinessAssignmentID = ?"), {f.bloom});
        frmQuote q;
        QVERIFY(f.open(q, QStringLiteral("Payments"), true));
        QCOMPARE(quoteControl<QLineEdit>(q, "cncGTtl")->text(), quoteCurrency("1000"));
        typeInto(quoteControl<QLineEdit>(q, "cncPayment(0)"), QStringLiteral("250"));
        typeInto(quoteControl<QLineEdit>(q, "cncPayment(1)"), QStringLiteral("300"));
        QCOMPARE(quoteControl<QLineEdit>(q, "cncBalance")->text(), quoteCurrency("450"));
        quoteControl<QCheckBox>(q, "chkPayment(0)")->click();
        QCOMPARE(quoteControl<QLineEdit>(q, "cncBalance")->text(), quoteCurrency("450"));
        quoteControl<QPushButton>(q, "cmdButtons(2)")->click();
        QVERIFY(q.Close());
        const Recordset row = f.t.c.query(QStringLiteral("SELECT Deposit, Pay1, Balance, DepositPaid FROM BusinessPartyAssignments "
                                                         "WHERE BusinessAssignmentID = ?"),
                                          {f.bloom});
        QCOMPARE(row.at(0, 0).toLongLong(), qint64(2500000));
        QCOMPARE(row.at(0, 1).toLongLong(), qint64(3000000));
        QCOMPARE(row.at(0, 2).toLongLong(), qint64(4500000));
        // A ticked box is stored as -1, not 1, so SQL that looks for paid rows must not compare
        // with 1.
        QCOMPARE(row.at(0, 3).toInt(), -1);
        // posted: the contract quote's total and its paid deposit
        QCOMPARE(f.t.amount(f.flowers, "Actual").toLongLong(), qint64(10000000));
        // Only the ticked deposit of 250.00 counts. The 300.00 is entered but not marked paid, so
        // it lowers the balance and stays out of the payments made.
        QCOMPARE(f.t.amount(f.flowers, "PaymentsMade").toLongLong(), qint64(2500000));
    }

    // The tax and the tip have fields of the same captions: a reader hears each by its group.
    void ratesAndTotalsHeardByTheirGroup()
    {
        QuoteFixture f(true);
        frmQuote q;
        QVERIFY(f.open(q, QStringLiteral("Budget"), false));
        const QList<std::pair<const char *, const char *>> fields{
            {"dblTax", "Tax rate (%)"}, {"cncTaxTtl", "Tax total"}, {"dblTip", "Tip rate (%)"}, {"cncTipTtl", "Tip total"}};
        for (const auto &[name, heard] : fields) {
            // Asks through the same interface a screen reader uses. Qt owns the returned object,
            // so it is not deleted here.
            QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(quoteControl<QLineEdit>(q, name));
            QVERIFY2(reader, name);
            QCOMPARE(reader->text(QAccessible::Name), QString::fromLatin1(heard));
        }
    }

    // Covers texts that are stored, some of them after conversion, and texts that are refused. An
    // empty number counts as 0, whereas letters keep the old value and give a message. Item names
    // are trimmed, and compared without regard to case: "roses" collides with Roses.
    void cellEdits_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // the Vases row's column afterwards
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("an empty quantity stores 0") << int(QuoteItemsModel::Qty) << "" << "0" << QStringList{};
        QTest::newRow("letters in the quantity")
            << int(QuoteItemsModel::Qty) << "abc" << "3" << QStringList{numericValueRequiredText(NumberValidator::Kind::Quantity)};
        QTest::newRow("a unit price") << int(QuoteItemsModel::UnitPrice) << "12.5" << "125000" << QStringList{};
        QTest::newRow("an empty unit price stores 0") << int(QuoteItemsModel::UnitPrice) << "" << "0" << QStringList{};
        QTest::newRow("letters in the unit price")
            << int(QuoteItemsModel::UnitPrice) << "a lot" << "40000" << QStringList{numericValueRequiredText()};
        QTest::newRow("a name the worksheet has")
            << int(QuoteItemsModel::Item) << "roses" << "Vases"
            << QStringList{"This worksheet already has an item named roses.  Item names must differ within a worksheet."};
        QTest::newRow("a blank name") << int(QuoteItemsModel::Item) << "  " << "Vases" << QStringList{"An expense item may not be blank."};
        QTest::newRow("a new name, trimmed") << int(QuoteItemsModel::Item) << " Urns " << "Urns" << QStringList{};
    }
    void cellEdits()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QStringList, messages);
        QuoteFixture f;
        ScriptedPrompts prompts;
        frmQuote q;
        QVERIFY(f.open(q, QStringLiteral("Budget"), false));
        QuoteItemsModel *items = quoteItems(q);
        const QModelIndex cell = items->index(1, column);
        items->setData(cell, typed);
        QCOMPARE(prompts.texts(), messages);
        // Holds for the refused texts too: an attempted edit marks the worksheet as changed even
        // when the stored value stays the same.
        QVERIFY(q.isChanged());
        // Maps the model's column numbers to database columns by position, so it must follow the
        // order of the model's column enumeration. The two empty entries are columns no data row
        // uses, Total being one of them.
        const char *names[] = {"", "Tax", "Tip", "Item", "Description", "Price", "Qty", "", "PaidBy", "Purchased"};
        QCOMPARE(f.t.value(QStringLiteral("SELECT %1 FROM ExpenseItems WHERE rowid = ?").arg(QLatin1String(names[column])),
                           {items->items().at(1).rowId})
                     .toString(),
                 stored);
        // the row's Total and the totals follow what is stored
        const QuoteItemsModel::Row &row = items->items().at(1);
        QCOMPARE(items->index(1, QuoteItemsModel::Total).data().toString(), row.price.times(row.qty).toCurrencyString(QLocale()));
        // The 26.40 is the untouched Roses row with its tax, 24.00 + 2.40. Vases is untaxed, so
        // its price times quantity is simply added: a price of 12.5 gives 37.50 and a total of
        // 63.90, a quantity of 0 leaves 26.40.
        const Money expected = Money::fromCents(2640) + row.price.times(row.qty);
        QCOMPARE(quoteControl<QLineEdit>(q, "cncTtl")->text(), expected.toCurrencyString(QLocale()));
        QVERIFY(!(items->flags(items->index(1, QuoteItemsModel::Total)) & Qt::ItemIsEditable));
    }

    // A cell text the worksheet refuses stays where the user can correct it, whether Return or OK
    // ended the edit: after the message the cell opens again with the text, a Return there keeps
    // the dialog open, and the corrected text is stored.
    void refusedCellOpensAgainWithItsText_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("byOk"); // OK pressed with the editor open, rather than Return in it
        QTest::addColumn<QString>("corrected");
        QTest::addColumn<QString>("stored"); // the Vases row's column afterwards
        const QString numeric = numericValueRequiredText();
        QTest::newRow("price, no number") << int(QuoteItemsModel::UnitPrice) << "12x" << numeric << false << "12.5" << "125000";
        QTest::newRow("price, no number, OK") << int(QuoteItemsModel::UnitPrice) << "12x" << numeric << true << "12.5" << "125000";
        QTest::newRow("quantity, no number") << int(QuoteItemsModel::Qty) << "five" << numericValueRequiredText(NumberValidator::Kind::Quantity)
                                             << false << "5" << "5";
        // The price itself fits, but 400 trillion x 3 is 1,200 trillion, and a signed 64-bit count
        // of ten-thousandths ends near 922 trillion. The refusal thus comes from the row's total
        // and not from reading the number.
        QTest::newRow("price whose total leaves the range")
            << int(QuoteItemsModel::UnitPrice) << "400000000000000" << Money::outOfRangeMessage() << false << "7" << "70000";
        QTest::newRow("blank item name") << int(QuoteItemsModel::Item) << "  " << "An expense item may not be blank." << true
                                         << "Urns" << "Urns";
    }
    // Refuses the same text twice before correcting it. The second round shows that the reopened
    // editor really takes the Return key; if the dialog got it instead, the default button could
    // close the worksheet with the text lost.
    void refusedCellOpensAgainWithItsText()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(bool, byOk);
        QFETCH(QString, corrected);
        QFETCH(QString, stored);
        QuoteFixture f;
        ScriptedPrompts prompts;
        frmQuote q;
        QVERIFY(f.open(q, QStringLiteral("Budget"), false));
        QVERIFY(QTest::qWaitForWindowExposed(&q));
        auto *grid = quoteControl<QTableView>(q, "vsfItems");
        const QModelIndex cell = grid->model()->index(1, column);
        // Closing an editor and opening it again depends on the event loop, so several passes are
        // run before the state is looked at. Checking straight after the key press could catch the
        // moment between the two editors.
        const auto settle = [] {
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
        };
        // Finds the cell's editor through the keyboard focus, and gives null if something other
        // than a line edit has it. It is called anew each time because a reopened cell may have a
        // different editor object.
        const auto openEditor = [] { return qobject_cast<QLineEdit *>(QApplication::focusWidget()); };
        grid->setFocus();
        grid->setCurrentIndex(cell);
        QTest::keyClick(grid, Qt::Key_F2);
        QVERIFY(openEditor());
        openEditor()->selectAll();
        QTest::keyClicks(openEditor(), typed);
        // A programmatic click does not move the focus, so the editor is still open when the
        // dialog handles OK. The dialog itself must end the edit and stay open if the text is
        // refused.
        if (byOk)
            quoteControl<QPushButton>(q, "cmdButtons(2)")->click();
        else
            QTest::keyClick(openEditor(), Qt::Key_Return);
        settle();
        QCOMPARE(prompts.texts(), QStringList{message});
        QVERIFY(q.isVisible());
        QVERIFY(openEditor());
        QCOMPARE(openEditor()->text(), typed);
        QCOMPARE(grid->currentIndex(), cell);

        // The next Return goes to the cell, which refuses the text again; the dialog stays open.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        settle();
        QCOMPARE(prompts.texts(), (QStringList{message, message}));
        QVERIFY(q.isVisible());
        QVERIFY(openEditor());
        QCOMPARE(openEditor()->text(), typed);

        openEditor()->selectAll();
        QTest::keyClicks(openEditor(), corrected);
        QTest::keyClick(openEditor(), Qt::Key_Return);
        settle();
        // Still the two messages from before: the corrected text was taken without a third.
        QCOMPARE(prompts.texts().size(), 2);
        QVERIFY(q.isVisible());
        const char *names[] = {"", "Tax", "Tip", "Item", "Description", "Price", "Qty", "", "PaidBy", "Purchased"};
        QCOMPARE(f.t.value(QStringLiteral("SELECT %1 FROM ExpenseItems WHERE rowid = ?").arg(QLatin1String(names[column])),
                           {quoteItems(q)->items().at(1).rowId})
                     .toString(),
                 stored);
    }

    // In the dialog's usual size the amounts and the headings of the narrow columns show whole.
    void narrowColumnsShowTheirTexts()
    {
        QuoteFixture f(true);
        // A price of 10,200.00 with quantity 1 gives wide figures in both the price and the total
        // column. The size set below is fixed so that the widths don't depend on the screen.
        f.t.c.execute(QStringLiteral("UPDATE ExpenseItems SET Price = 102000000, Qty = 1 WHERE BusinessAssignmentID = ?"), {f.bloom});
        frmQuote q;
        QVERIFY(f.open(q, QStringLiteral("Payments"), true));
        q.resize(900, 520);
        QCoreApplication::processEvents();
        auto *grid = quoteControl<QTableView>(q, "vsfItems");
        for (const int column : {int(QuoteItemsModel::UnitPrice), int(QuoteItemsModel::Total), int(QuoteItemsModel::Qty)}) {
            QVERIFY2(grid->columnWidth(column) >= grid->horizontalHeader()->sectionSizeHint(column),
                     qPrintable(grid->model()->headerData(column, Qt::Horizontal).toString()));
            // QTableView declares sizeHintForColumn as protected while its base class has it
            // public. The cast to the base makes the call compile, and being virtual it still runs
            // the table's version.
            QVERIFY2(grid->columnWidth(column) >= static_cast<const QAbstractItemView *>(grid)->sizeHintForColumn(column),
                     qPrintable(grid->model()->headerData(column, Qt::Horizontal).toString()));
        }
        QVERIFY(grid->model()->data(grid->model()->index(0, QuoteItemsModel::Total)).toString().contains(QStringLiteral("10,200")));
    }

    // A figure typed after the worksheet opened, and the total it makes, show whole in the user's
    // locale: their columns widen to them.
    void typedFiguresShowWhole_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("American") << "en_US";
        QTest::newRow("German") << "de_DE";
        QTest::newRow("Russian") << "ru_RU";
        QTest::newRow("Hebrew") << "he_IL";
    }
    // Compares what the grid paints with the full text from the model. A column that is too narrow
    // makes the view draw a shortened text with an ellipsis, and then the full one is missing from
    // the list.
    void typedFiguresShowWhole()
    {
        QFETCH(QString, locale);
        const QuoteLocale user(locale);
        QuoteFixture f;
        ScriptedPrompts prompts;
        frmQuote q;
        QVERIFY(f.open(q, QStringLiteral("Budget"), false));
        q.show();
        QVERIFY(QTest::qWaitForWindowExposed(&q));
        auto *grid = quoteControl<QTableView>(q, "vsfItems");
        const QModelIndex price = grid->model()->index(1, QuoteItemsModel::UnitPrice);
        grid->setCurrentIndex(price);
        grid->edit(price);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        // Writes the number as the locale does but without grouping, which leaves digits and the
        // decimal mark as the keys to type. With quantity 3, the row's total becomes
        // 29,999,999.97, wider than the price.
        QTest::keyClicks(editor, QLocale().toString(9999999.99, 'f', 2).remove(QLocale().groupSeparator()));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(f.t.value(QStringLiteral("SELECT Price FROM ExpenseItems WHERE rowid = ?"), {quoteItems(q)->items().at(1).rowId})
                     .toLongLong(),
                 qint64(99999999900));
        QStringList shown;
        for (const DrawnTexts::Text &text : DrawnTexts::of(*grid->viewport()))
            shown << text.text;
        for (const int column : {int(QuoteItemsModel::UnitPrice), int(QuoteItemsModel::Total)}) {
            const QString text = grid->model()->index(1, column).data().toString();
            QVERIFY2(shown.contains(text), qPrintable(text + QStringLiteral(" among ") + shown.join(QLatin1Char('|'))));
        }
        for (const char *name : {"cncSubTtl", "cncTaxTtl", "cncTaxTip", "cncTtl"}) {
            auto *field = quoteControl<QLineEdit>(q, name);
            // A line edit does not shorten its text, it scrolls it, so nothing drawn would reveal
            // the cut. The text's width is measured instead, with 4 pixels kept free inside the
            // field.
            QVERIFY2(field->fontMetrics().horizontalAdvance(field->text()) <= field->contentsRect().width() - 4,
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name), field->text())));
        }
        QVERIFY(prompts.texts().isEmpty());
    }

    // As the dialog opens, in the user's locale, every cell of the item grid shows its text whole:
    // no amount and no item name drawn shortened.
    void itemCellsWholeAsOpened_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("German") << "de_DE";
        QTest::newRow("American") << "en_US";
    }
    // Long names, a payer on each row and four-figure amounts compete for the width at the same
    // time. Widening one column must not cut another.
    void itemCellsWholeAsOpened()
    {
        QFETCH(QString, locale);
        const QuoteLocale user(locale);
        QuoteFixture f(true);
        f.t.item(f.bloom, QStringLiteral("Blumenschmuck für die Tische"), QStringLiteral("1000"), 1, true, false, false,
                 QStringLiteral("Rosen"));
        f.t.item(f.bloom, QStringLiteral("Hochzeitsbogen mit Pfingstrosen"), QStringLiteral("1250.50"), 1, true, true, false,
                 QStringLiteral("Aufbau inbegriffen"));
        f.t.c.execute(QStringLiteral("UPDATE ExpenseItems SET PaidBy = 'Brauteltern' WHERE BusinessAssignmentID = ?"), {f.bloom});
        frmQuote q;
        QVERIFY(f.open(q, QString(), true, f.bloom));
        QCoreApplication::processEvents();
        // Room for the columns may not be gained by growing the dialog beyond the usable part of
        // the screen.
        QVERIFY(q.screen()->availableGeometry().contains(q.frameGeometry()));
        auto *grid = quoteControl<QTableView>(q, "vsfItems");
        const QList<DrawnTexts::Text> drawn = DrawnTexts::of(*grid->viewport());
        QStringList shown;
        for (const DrawnTexts::Text &text : drawn)
            shown << text.text;
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            for (const int column : {int(QuoteItemsModel::Item), int(QuoteItemsModel::UnitPrice), int(QuoteItemsModel::Total),
                                     int(QuoteItemsModel::Qty), int(QuoteItemsModel::PaidBy)}) {
                const QString text = grid->model()->index(row, column).data().toString();
                QVERIFY2(shown.contains(text), qPrintable(text + QStringLiteral(" among ") + shown.join(QLatin1Char('|'))));
            }
        }
        // A fixed amount, 1250.50, checked apart from the model. The loop above compares the grid
        // with the model's own texts and would also pass if both showed a wrong figure.
        QVERIFY(shown.contains(Money::fromTenThousandths(12505000).toCurrencyString(QLocale())));
    }

    // A discount of -10.00 taxed at 10% carries a tax of -1.00, giving -11.00. The sign has to
    // survive in the fields and in the posted Budget, with no total held at zero.
    void negativeTotalsShowAsPosted()
    {
        QuoteFixture f;
        f.t.c.execute(QStringLiteral("DELETE FROM ExpenseItems WHERE BusinessAssignmentID = ?"), {f.budget});
        f.t.item(f.budget, QStringLiteral("Discount"), QStringLiteral("-10"), 1, true);
        frmQuote q;
        QVERIFY(f.open(q, QStringLiteral("Budget"), false));
        QCOMPARE(quoteControl<QLineEdit>(q, "cncTaxTtl")->text(), quoteCurrency("-1"));
        QCOMPARE(quoteControl<QLineEdit>(q, "cncTtl")->text(), quoteCurrency("-11"));
        quoteControl<QPushButton>(q, "cmdButtons(2)")->click();
        q.Close();
        QCOMPARE(f.t.amount(f.flowers, "Budget").toLongLong(), qint64(-110000));
    }

    // The tax applies to the 24.00 of Roses only: 8.25% of it is 1.98, and 36.00 + 1.98 is 37.98.
    // The rate is read from the database before any button is pressed, which shows that it is
    // written while typing.
    void rateChangeRecomputesAndStores()
    {
        QuoteFixture f;
        frmQuote q;
        QVERIFY(f.open(q, QStringLiteral("Budget"), false));
        QCOMPARE(quoteControl<QLineEdit>(q, "cncTaxTtl")->text(), quoteCurrency("2.40"));
        typeInto(quoteControl<QLineEdit>(q, "dblTax"), QStringLiteral("8.25"));
        QCOMPARE(quoteControl<QLineEdit>(q, "cncTaxTtl")->text(), quoteCurrency("1.98"));
        QCOMPARE(quoteControl<QLineEdit>(q, "cncTtl")->text(), quoteCurrency("37.98"));
        QCOMPARE(f.t.value(QStringLiteral("SELECT Tax FROM BusinessPartyAssignments WHERE BusinessAssignmentID = ?"), {f.budget}).toDouble(),
                 8.25);
        QVERIFY(q.isChanged());
    }

    // The payment fields take what the user's locale writes, refuse the keystrokes no amount can
    // hold, and never take unreadable text for 0: leaving the field refuses it, nothing is stored.
    void paymentFieldsInLocales_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");       // the field's text afterwards
        QTest::addColumn<qint64>("deposit");      // stored afterwards (it was 100.00)
        QTest::addColumn<bool>("refusedOnLeaving");
        QTest::newRow("en_US amount") << "en_US" << "250.5" << "250.5" << qint64(2505000) << false;
        QTest::newRow("en_US letters are not typed") << "en_US" << "5x" << "5" << qint64(50000) << false;
        // The deposit is stored as each readable text appears, so "1" and then "12" were saved
        // before the comma made the text unreadable. That is why 12.00 remains, neither the former
        // 100.00 nor 1,234.00.
        QTest::newRow("en_US a comma for a point") << "en_US" << "12,34" << "12,34" << qint64(120000) << true;
        // The tenth digit is not accepted, so the field stops at 900000000, stored as
        // 9000000000000 ten-thousandths.
        QTest::newRow("en_US beyond the limit") << "en_US" << "9000000001" << "900000000" << qint64(9000000000000) << false;
        QTest::newRow("de_DE its display") << "de_DE" << QStringLiteral("250,00\u00A0\u20AC") << QStringLiteral("250,00\u00A0\u20AC")
                                          << qint64(2500000) << false;
        QTest::newRow("de_DE letters are not typed") << "de_DE" << "5x" << "5" << qint64(50000) << false;
        QTest::newRow("de_DE a point for a comma") << "de_DE" << "12.50" << "12.50" << qint64(120000) << true;
        QTest::newRow("fr_FR grouped by a space") << "fr_FR" << "1 250,5" << "1 250,5" << qint64(12505000) << false;
        QTest::newRow("fr_FR the keypad's point") << "fr_FR" << "12.5" << "12.5" << qint64(125000) << false;
        QTest::newRow("fr_FR a misplaced space") << "fr_FR" << "12 50" << "12 50" << qint64(120000) << true;
    }
    void paymentFieldsInLocales()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(qint64, deposit);
        QFETCH(bool, refusedOnLeaving);
        const QuoteLocale user(locale);
        QuoteFixture f(true);
        ScriptedPrompts prompts;
        f.t.c.execute(QStringLiteral("UPDATE ExpenseItems SET Price = 10000000, Qty = 1 WHERE BusinessAssignmentID = ?"), {f.bloom});
        f.t.c.execute(QStringLiteral("UPDATE BusinessPartyAssignments SET Deposit = 1000000 WHERE BusinessAssignmentID = ?"), {f.bloom});
        frmQuote q;
        QVERIFY(f.open(q, QStringLiteral("Payments"), true));
        // Leaving a field is noticed through its focus events, and these reach a widget only in
        // the active window. Without this the move to the next field might check nothing.
        QApplication::setActiveWindow(&q);
        auto *field = quoteControl<QLineEdit>(q, "cncPayment(0)");
        typeInto(field, typed);
        QCOMPARE(field->text(), shown);
        quoteControl<QLineEdit>(q, "cncPayment(1)")->setFocus();
        QCOMPARE(prompts.texts(), refusedOnLeaving ? QStringList{numericValueRequiredText()} : QStringList());
        if (refusedOnLeaving)
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(field));
        else // shown again as amounts are shown
            QCOMPARE(field->text(), Money::fromTenThousandths(deposit).toCurrencyString(QLocale()));
        QCOMPARE(quoteColumn(f, "Deposit", f.bloom), deposit);
        // the balance is the total less what is stored, never less a misread text
        QCOMPARE(quoteColumn(f, "Balance", f.bloom), qint64(10000000) - deposit);
    }

    // A rate typed in the user's locale is the rate stored and shown; any other text is not taken.
    void ratesInLocales_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        // the budget worksheet's Tax afterwards (it was 10): a refused text keeps what its last
        // readable form stored, and the field keeps the focus until it reads
        QTest::addColumn<double>("stored");
        QTest::addColumn<bool>("refusedOnLeaving");
        QTest::addColumn<QString>("shown"); // the field's text once left
        QTest::newRow("en_US rate") << "en_US" << "8.25" << 8.25 << false << "8.25";
        QTest::newRow("en_US a comma for a point") << "en_US" << "8,25" << 8.0 << true << "8,25";
        QTest::newRow("de_DE rate") << "de_DE" << "8,25" << 8.25 << false << "8,25";
        QTest::newRow("de_DE a point for a comma") << "de_DE" << "8.25" << 8.0 << true << "8.25";
        QTest::newRow("fr_FR rate") << "fr_FR" << "6,625" << 6.625 << false << "6,625";
        // The digits are typed as 0-9, but once the field is left the rate appears in the locale's
        // own digits with two decimals. Fields that compare or read back this text must therefore
        // accept both kinds of digit.
        QTest::newRow("mr_IN typed in 0-9") << "mr_IN" << "10" << 10.0 << false << "१०.००";
        QTest::newRow("fa_IR typed in 0-9") << "fa_IR" << "7.5" << 7.5 << false << "۷٫۵۰";
    }
    // Checks the rate in three places that must agree: the field's text, the stored column and the
    // tax computed from it. After a refusal only the field differs, still showing the text to be
    // corrected.
    void ratesInLocales()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(double, stored);
        QFETCH(bool, refusedOnLeaving);
        QFETCH(QString, shown);
        const QuoteLocale user(locale);
        QuoteFixture f;
        ScriptedPrompts prompts;
        frmQuote q;
        QVERIFY(f.open(q, QStringLiteral("Budget"), false));
        QApplication::setActiveWindow(&q);
        auto *tax = quoteControl<QLineEdit>(q, "dblTax");
        typeInto(tax, typed);
        // While the field has the focus the text stays as typed. It is put into the locale's form
        // only on leaving, so the cursor is not moved under the user's hands.
        QCOMPARE(tax->text(), typed);
        quoteControl<QLineEdit>(q, "dblTip")->setFocus();
        QCOMPARE(prompts.texts(), refusedOnLeaving ? QStringList{numericValueRequiredText(NumberValidator::Kind::Rate)} : QStringList());
        QCOMPARE(tax->text(), shown);
        QCOMPARE(f.t.value(QStringLiteral("SELECT Tax FROM BusinessPartyAssignments WHERE BusinessAssignmentID = ?"), {f.budget}).toDouble(),
                 stored);
        // Roses 2.00 x 12 taxed: the tax shown is the stored rate's
        const Money expectedTax = ExactMoney::percentOf(Money::fromCents(2400), PercentRate::fromPercent(stored)).roundedToMinorUnit();
        QCOMPARE(quoteControl<QLineEdit>(q, "cncTaxTtl")->text(), expectedTax.toCurrencyString(QLocale()));
    }

    // The price cell in a locale that writes decimals with a comma: its edit text reads back as
    // the same price, and a point typed for the comma is refused rather than read a hundred times larger.
    void priceCellInLocales_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed"); // empty: the cell's own edit text
        QTest::addColumn<qint64>("stored"); // the Vases price afterwards (it was 4.00)
        QTest::newRow("de_DE unchanged edit text") << "de_DE" << "" << qint64(40000);
        QTest::newRow("de_DE a point for a comma") << "de_DE" << "12.50" << qint64(40000);
        QTest::newRow("de_DE decimals") << "de_DE" << "12,5" << qint64(125000);
        QTest::newRow("en_US a comma for a point") << "en_US" << "12,34" << qint64(40000);
        QTest::newRow("en_US grouped") << "en_US" << "1,234.5" << qint64(12345000);
        QTest::newRow("fr_FR unchanged edit text") << "fr_FR" << "" << qint64(40000);
        QTest::newRow("fr_FR grouped by a space") << "fr_FR" << "1 234,5" << qint64(12345000);
    }
    // Sets the cell through the model, without an editor. The rows with an empty text write back
    // what the cell offers for editing, and this round trip must neither change the price nor
    // raise a message.
    void priceCellInLocales()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(qint64, stored);
        const QuoteLocale user(locale);
        QuoteFixture f;
        ScriptedPrompts prompts;
        frmQuote q;
        QVERIFY(f.open(q, QStringLiteral("Budget"), false));
        QuoteItemsModel *items = quoteItems(q);
        const QModelIndex cell = items->index(1, QuoteItemsModel::UnitPrice);
        items->setData(cell, typed.isEmpty() ? cell.data(Qt::EditRole) : QVariant(typed));
        QCOMPARE(f.t.value(QStringLiteral("SELECT Price FROM ExpenseItems WHERE rowid = ?"), {items->items().at(1).rowId}).toLongLong(), stored);
        // A message is expected exactly where a typed text left the price at 4.00. Reading "12.50"
        // in de_DE with the point as a grouping mark would give 1250, so that text must be refused
        // and not converted.
        QCOMPARE(prompts.texts().isEmpty(), stored != 40000 || typed.isEmpty());
    }

    // A price and a tax rate typed with real keys as a family in each locale types them are stored;
    // the text the worksheet then shows, changed in its last digit, reads back.
    void figuresTypedInLocales_data()
    {
        // Supplies the locale and form columns that the test fetches, so the list of locales is
        // kept in one place for the tests that use it.
        LocaleTyping::addRows(true);
    }
    void figuresTypedInLocales()
    {
        QFETCH(QString, locale);
        QFETCH(int, form);
        const QuoteLocale user(locale);
        QuoteFixture f;
        ScriptedPrompts prompts;
        frmQuote q;
        QVERIFY(f.open(q, QStringLiteral("Budget"), false));
        QVERIFY(QTest::qWaitForWindowExposed(&q));
        auto *grid = quoteControl<QTableView>(q, "vsfItems");
        // The row's identifier is taken once, before any edit, so both price queries read the same
        // database row whatever the grid does in between.
        const qint64 rowId = quoteItems(q)->items().at(1).rowId;
        const auto price = [&] { return f.t.value(QStringLiteral("SELECT Price FROM ExpenseItems WHERE rowid = ?"), {rowId}).toLongLong(); };
        const auto tax = [&] {
            return f.t.value(QStringLiteral("SELECT Tax FROM BusinessPartyAssignments WHERE BusinessAssignmentID = ?"), {f.budget}).toDouble();
        };
        const QModelIndex cell = grid->model()->index(1, QuoteItemsModel::UnitPrice);
        const auto editPrice = [&] {
            grid->setFocus();
            grid->setCurrentIndex(cell);
            grid->edit(cell);
            return qobject_cast<QLineEdit *>(QApplication::focusWidget());
        };
        QLineEdit *editor = editPrice();
        QVERIFY(editor);
        editor->selectAll();
        typeKeys(*editor, LocaleTyping::typed(QStringLiteral("1250.50"), LocaleTyping::Form(form)));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(price(), qint64(12505000));
        // The first editor was finished with Return, so its pointer must not be used again; the
        // second edit gets its own from editPrice.
        editor = editPrice();
        QVERIFY(editor);
        // The editor now shows 1250.50 in the locale's form, and its last digit becomes 5:
        // 1250.55, stored as 12505500. This works only if the edit text ends in the second
        // decimal.
        LocaleTyping::replaceLastDigit(*editor, 5);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(price(), qint64(12505500));

        auto *rate = quoteControl<QLineEdit>(q, "dblTax");
        rate->setFocus();
        rate->selectAll();
        typeKeys(*rate, LocaleTyping::typed(QStringLiteral("9.25"), LocaleTyping::Form(form)));
        QTest::keyClick(rate, Qt::Key_Tab);
        QCOMPARE(tax(), 9.25);
        // After Tab the field shows 9.25 in the locale's form. Replacing the final digit by 0
        // makes it 9.20, which must read back as 9.2.
        LocaleTyping::replaceLastDigit(*rate, 0);
        QTest::keyClick(rate, Qt::Key_Tab);
        QCOMPARE(tax(), 9.2);
        QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(QLatin1Char('|'))));
    }

    // Reopening a quote recomputes its balance from the stored payments, so the schedule still adds
    // up to the total exactly.
    void reopeningKeepsTheScheduleExact_data()
    {
        QTest::addColumn<qint64>("deposit");
        // A deposit of 333.3333 leaves 666.6667. Rounding either part to cents would make the four
        // columns add up to something other than 1000.00; the second row does the same with
        // 100.0050 and 899.9950.
        QTest::newRow("a third") << qint64(3333333);
        QTest::newRow("half a cent") << qint64(1000050);
    }
    void reopeningKeepsTheScheduleExact()
    {
        QFETCH(qint64, deposit);
        QuoteFixture f(true);
        // The price is changed by SQL behind the dialog's back, so the stored Balance does not fit
        // the new total of 1000.00. Opening the quote and pressing OK has to put it right.
        f.t.c.execute(QStringLiteral("UPDATE ExpenseItems SET Price = 10000000, Qty = 1 WHERE BusinessAssignmentID = ?"), {f.bloom});
        f.t.c.execute(QStringLiteral("UPDATE BusinessPartyAssignments SET Deposit = ?, Pay1 = 0, Pay2 = 0 WHERE BusinessAssignmentID = ?"),
                      {deposit, f.bloom});
        frmQuote q;
        QVERIFY(f.open(q, QStringLiteral("Payments"), true));
        quoteControl<QPushButton>(q, "cmdButtons(2)")->click();
        q.Close();
        QCOMPARE(quoteColumn(f, "Deposit", f.bloom), deposit);
        QCOMPARE(quoteColumn(f, "Deposit", f.bloom) + quoteColumn(f, "Pay1", f.bloom) + quoteColumn(f, "Pay2", f.bloom)
                     + quoteColumn(f, "Balance", f.bloom),
                 qint64(10000000));
    }

    // A price, quantity or rate whose totals would leave the range is refused with the plain message
    // and nothing is stored.
    void totalsBeyondTheRangeAreRefused_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString range = Money::outOfRangeMessage();
        QTest::newRow("a price times its quantity") << int(QuoteItemsModel::UnitPrice) << "400000000000000" << range;
        QTest::newRow("a quantity beyond the column") << int(QuoteItemsModel::Qty) << "9223372036854775807"
                                                     << numericValueRequiredText(NumberValidator::Kind::Quantity);
        QTest::newRow("a quantity times its price") << int(QuoteItemsModel::Qty) << "2000000000" << range;
        // 300 trillion x 3 is 900 trillion, which still fits. Adding the 99 trillion of taxed
        // Roses passes the limit near 922 trillion, so the check must cover the worksheet's sum
        // and not only the edited row.
        QTest::newRow("a total of several lines") << int(QuoteItemsModel::UnitPrice) << "300000000000000" << range;
    }
    void totalsBeyondTheRangeAreRefused()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QuoteFixture f;
        ScriptedPrompts prompts;
        // Roses at 90 trillion x 1 (taxed at 10%) and Vases at 4.00 x 3
        f.t.c.execute(QStringLiteral("UPDATE ExpenseItems SET Price = ?, Qty = 1 WHERE BusinessAssignmentID = ? AND Item = 'Roses'"),
                      {qint64(900000000000000000), f.budget});
        // Vases now costs 50,000,000.00, and with its quantity of 3 the row comes to
        // 150,000,000.00. A quantity of 2000000000 at that price is far beyond the range.
        f.t.c.execute(QStringLiteral("UPDATE ExpenseItems SET Price = 500000000000 WHERE BusinessAssignmentID = ? AND Item = 'Vases'"), {f.budget});
        const auto items = [&f] {
            QString text;
            for (const QVariantList &row : f.t.c.query(QStringLiteral("SELECT * FROM ExpenseItems ORDER BY 1, 2")).rows())
                for (const QVariant &v : row)
                    text += v.toString() + QLatin1Char('|');
            return text;
        };
        const QString before = items();
        frmQuote q;
        QVERIFY(f.open(q, QStringLiteral("Budget"), false));
        const QString shownTotal = quoteControl<QLineEdit>(q, "cncTtl")->text();
        QuoteItemsModel *model = quoteItems(q);
        model->setData(model->index(1, column), typed);
        QCOMPARE(prompts.texts(), QStringList{message});
        // The shown total must be the one from before the attempt: a refused edit may not leave
        // the totals half recomputed.
        QCOMPARE(quoteControl<QLineEdit>(q, "cncTtl")->text(), shownTotal);
        quoteControl<QPushButton>(q, "cmdButtons(2)")->click();
        q.Close();
        QCOMPARE(items(), before);
        // Roses with 10% tax is 99 trillion, plus 150,000,000 for Vases: 99,000,150,000,000.00,
        // posted to the last digit. The figure is too large for a double to hold each step
        // exactly, so it is compared as an integer.
        QCOMPARE(f.t.amount(f.flowers, "Budget").toLongLong(), qint64(990001500000000000));
    }

    // A rate whose tax would leave the range is refused with the plain message, and the stored rate shows again.
    void aRateBeyondTheRangeIsRefused()
    {
        QuoteFixture f;
        ScriptedPrompts prompts;
        f.t.c.execute(QStringLiteral("UPDATE ExpenseItems SET Price = ?, Qty = 1 WHERE BusinessAssignmentID = ? AND Item = 'Roses'"),
                      {qint64(900000000000000000), f.budget});
        frmQuote q;
        QVERIFY(f.open(q, QStringLiteral("Budget"), false));
        auto *tax = quoteControl<QLineEdit>(q, "dblTax");
        // typed key by key: 100% still fits (180 trillion), 1000% would not (990 trillion)
        typeInto(tax, QStringLiteral("1000"));
        QCOMPARE(prompts.texts(), QStringList{Money::outOfRangeMessage()});
        // The field goes back to the last rate that fitted, 100, which was stored when the third
        // key was typed. It is not the 10 the worksheet was opened with.
        QCOMPARE(tax->text(), QLocale().toString(100.0, 'f', 2));
        QCOMPARE(f.t.value(QStringLiteral("SELECT Tax FROM BusinessPartyAssignments WHERE BusinessAssignmentID = ?"), {f.budget}).toDouble(),
                 100.0);
    }

    // Leaves four fields in turn, each move of the focus saving or refusing the one before. An
    // emptied date is stored as null, an emptied address as an empty text, and an impossible date
    // is not stored at all.
    void fieldsSavedWhenLeft()
    {
        QuoteFixture f(true);
        ScriptedPrompts prompts;
        f.t.c.execute(QStringLiteral("UPDATE BusinessPartyAssignments SET DepositDue = '2027-01-05 00:00:00', "
                                     "DeliveryAddress = '1 Main St' WHERE BusinessAssignmentID = ?"),
                      {f.bloom});
        frmQuote q;
        QVERIFY(f.open(q, QStringLiteral("Payments"), true));
        QApplication::setActiveWindow(&q);
        auto *due = quoteControl<DateField>(q, "dtmPayment(0)");
        // With an empty text this only gives the field the focus and selects its contents; clear
        // on the next line empties it. The focus is needed so that moving on to the address counts
        // as leaving the date.
        typeInto(due, QString());
        due->clear();
        auto *address = quoteControl<QPlainTextEdit>(q, "txtGeneral(0)");
        address->setFocus();
        address->clear();
        auto *delivery = quoteControl<DateField>(q, "dtmDeliveryDate");
        typeInto(delivery, QStringLiteral("13/45/2027"));
        quoteControl<QLineEdit>(q, "cncPayment(2)")->setFocus();
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("You did not enter a valid date.  Please re-enter a valid date.\n"
                                               "Type a date such as 03/14/1978 or 3/14/78.")});
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(delivery));
        const Recordset row = f.t.c.query(QStringLiteral("SELECT DepositDue IS NULL, DeliveryAddress, DeliveryDate IS NULL "
                                                         "FROM BusinessPartyAssignments WHERE BusinessAssignmentID = ?"),
                                          {f.bloom});
        QCOMPARE(row.at(0, 0).toInt(), 1);
        QCOMPARE(row.at(0, 1).toString(), QString());
        // Null and empty text both give an empty QString, so the comparison above can't tell them
        // apart. This check does.
        QVERIFY(!row.at(0, 1).isNull());
        QCOMPARE(row.at(0, 2).toInt(), 1);
    }

    // After a deletion the selection stays on the same row number, now holding the next item, or
    // moves up when the last row went. Deleting B from A, B, C selects row 1, now C; deleting C
    // also selects row 1, now B.
    void deletingRows_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<int>("currentRow"); // -1: none left
        QTest::newRow("the only row") << QStringList{"A"} << "A" << -1;
        QTest::newRow("the last of several") << QStringList{"A", "B", "C"} << "C" << 1;
        QTest::newRow("one in the middle") << QStringList{"A", "B", "C"} << "B" << 1;
    }
    void deletingRows()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, deleted);
        QFETCH(int, currentRow);
        QuoteFixture f;
        f.t.c.execute(QStringLiteral("DELETE FROM ExpenseItems WHERE BusinessAssignmentID = ?"), {f.budget});
        for (const QString &item : items)
            f.t.item(f.budget, item, QStringLiteral("1"), 1, true);
        frmQuote q;
        QVERIFY(f.open(q, QStringLiteral("Budget"), false));
        QuoteItemsModel *model = quoteItems(q);
        auto *grid = quoteControl<QTableView>(q, "vsfItems");
        grid->setCurrentIndex(model->index(model->rowOfItem(deleted), QuoteItemsModel::Item));
        onNextModal([](QWidget &dialog) { budgetControl<QPushButton>(dialog, QStringLiteral("cmdButton(0)"))->click(); });
        quoteControl<QPushButton>(q, "cmdButtons(1)")->click();
        QCOMPARE(model->rowOfItem(deleted), -1);
        // With no row left there is nothing to delete, so the button must be disabled as well.
        QCOMPARE(quoteControl<QPushButton>(q, "cmdButtons(1)")->isEnabled(), currentRow >= 0);
        if (currentRow >= 0) {
            QCOMPARE(grid->currentIndex().row(), currentRow);
            // The checks that follow concern the empty worksheet only, where each total has to
            // return to zero rather than keep the figure of the deleted item.
            return;
        }
        for (const char *total : {"cncTaxTtl", "cncTipTtl", "cncSubTtl", "cncTaxTip", "cncTtl", "cncGTtl"})
            QCOMPARE(quoteControl<QLineEdit>(q, total)->text(), quoteCurrency("0"));
    }

    // Tab in the last cell would normally wrap round inside the table and trap a keyboard user
    // there. The focus must move on to the tax rate instead, and the current cell returns to the
    // first row, ready for the next visit.
    void tabOnTheLastCellGoesToTheTaxRate()
    {
        QuoteFixture f;
        frmQuote q;
        QVERIFY(f.open(q, QStringLiteral("Budget"), false));
        QApplication::setActiveWindow(&q);
        QuoteItemsModel *model = quoteItems(q);
        auto *grid = quoteControl<QTableView>(q, "vsfItems");
        grid->setFocus();
        grid->setCurrentIndex(model->index(model->rowCount() - 1, QuoteItemsModel::Purchased));
        QTest::keyClick(grid, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(quoteControl<QLineEdit>(q, "dblTax")));
        QCOMPARE(grid->currentIndex().row(), 0);
    }

    // Roses 2.50 x 12 is 30.00, and ticking its tax makes it 33.00. Without the purchased mark
    // nothing counts as paid; with it, the payment posted is the full 33.00 including the tax, not
    // the bare 30.00.
    void purchasedItemsCountAsPaid()
    {
        QuoteFixture f;
        frmQuote q;
        QVERIFY(f.open(q, QStringLiteral("Actual"), false));
        QuoteItemsModel *items = quoteItems(q);
        QVERIFY(items->setData(items->index(0, QuoteItemsModel::Purchased), Qt::Unchecked, Qt::CheckStateRole));
        QVERIFY(items->setData(items->index(0, QuoteItemsModel::Tax), Qt::Checked, Qt::CheckStateRole));
        quoteControl<QPushButton>(q, "cmdButtons(2)")->click();
        QVERIFY(q.Close());
        QCOMPARE(f.t.amount(f.flowers, "Actual").toLongLong(), qint64(330000));
        QCOMPARE(f.t.amount(f.flowers, "PaymentsMade").toLongLong(), qint64(0));
        // A second dialog opens the same worksheet, so the tax mark it counts with must have come
        // from the database and not from the first dialog's model.
        frmQuote again;
        QVERIFY(f.open(again, QStringLiteral("Actual"), false));
        items = quoteItems(again);
        QVERIFY(items->setData(items->index(0, QuoteItemsModel::Purchased), Qt::Checked, Qt::CheckStateRole));
        quoteControl<QPushButton>(again, "cmdButtons(2)")->click();
        QVERIFY(again.Close());
        QCOMPARE(f.t.amount(f.flowers, "PaymentsMade").toLongLong(), qint64(330000));
    }

    // The recording shell is installed before the dialog opens, so the help page is only noted.
    // The dialog must stay open, as Help is no way of closing it.
    void helpOpensItsPage()
    {
        QuoteFixture f;
        RecordingQuoteShell shell;
        frmQuote q;
        QVERIFY(f.open(q, QStringLiteral("Budget"), false));
        quoteControl<QPushButton>(q, "cmdButtons(4)")->click();
        QCOMPARE(shell.urls.size(), 1);
        QVERIFY(shell.urls.first().toLocalFile().endsWith(QStringLiteral("/help/1041.html")));
        QVERIFY(q.isVisible());
    }
};

// Lets the test runner create the test without seeing its class, which is declared only here. The
// object has no parent, so the caller takes it over.
QObject *createQuoteTest() { return new QuoteTest; }

#include "tst_frmquote.moc"
