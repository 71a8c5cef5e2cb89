/*
 * Drives the event professionals screen through its widgets and checks both what it shows and what
 * it writes to the budget database. VendorsScreen fills the database in its constructor; a test
 * may add or change rows after that, then calls openScreen(), which sets the pointer that
 * control(), tree(), click() and treeLines() go through. Tree nodes are addressed by key: C with a
 * category id, or V with a worksheet's assignment id. After an action the tests read the widgets
 * or the tables, and call saving().flush() first where a change may still be waiting to be saved.
 */
#include "app/saveonleaving.h"
#include "budget/businessgrids.h"
#include "budget/frmwedpros.h"
#include "budget/model/businessgridmodels.h"
#include "businessesfixture.h"

#include <QCheckBox>
#include <QLocale>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

namespace {

// An event with the vendor categories Flowers (Acme and Bloom quoting, Bloom's quote without the
// centrepieces) and Music (Acme), a category bought without a vendor, and another event where Acme
// quotes too.
struct VendorsScreen : BusinessesWindow
{
    // Builds the rows in a fixed order that the tests rely on: Acme's Flowers quote is created
    // before Bloom's, so lists ordered by assignment id start with Acme. The screen is not opened
    // here, which leaves each test free to alter the data first.
    VendorsScreen()
    {
        acme = t.business(QStringLiteral("Acme"));
        bloom = t.business(QStringLiteral("Bloom"));
        flowers = t.category(QStringLiteral("Flowers"), true);
        music = t.category(QStringLiteral("Music"), true);
        t.category(QStringLiteral("Invitations"), false);
        const qint32 budget = t.worksheet(flowers, 0);
        t.item(budget, QStringLiteral("Bouquets"), QStringLiteral("0"), 1);
        // Worksheet type 2 is a vendor's quote; the 10 is its tax rate in per cent. Only the
        // bouquets are taxed: 20 x 5 = 100 plus 10 makes 110, the centrepieces add 35.50 x 2 = 71,
        // and the quote totals 181.
        acmeFlowers = t.worksheet(flowers, 2, 10, 0, acme);
        t.item(acmeFlowers, QStringLiteral("Bouquets"), QStringLiteral("20"), 5, true);
        t.item(acmeFlowers, QStringLiteral("Centrepieces"), QStringLiteral("35.50"), 2);
        // Bloom's rates are 0, so its quote is simply 18 x 5 = 90.
        bloomFlowers = t.worksheet(flowers, 2, 0, 0, bloom);
        t.item(bloomFlowers, QStringLiteral("Bouquets"), QStringLiteral("18"), 5);
        acmeMusic = t.worksheet(music, 2, 0, 0, acme);
        otherParty = t.party(QStringLiteral("Zoe's Bat Mitzvah"));
        // This quote is Bloom's and sits in a category also called Flowers, but under the second
        // event. It shows whether the screen selects by event and not by vendor or category name.
        otherQuote = t.worksheet(t.category(QStringLiteral("Flowers"), true, otherParty), 2, 0, 0, bloom);
        // Acme gets a web address, notes and a city while Bloom keeps none, so moving from one to
        // the other reveals fields or tools left over from the previous vendor.
        t.c.execute(QStringLiteral("UPDATE Businesses SET WWW = 'acme.example', Notes = 'Acme notes', City = 'Haifa' WHERE BusinessID = ?"),
                    {acme});
    }
    // Call this after the last change to the data that the screen should load. Until then the
    // screen pointer is null, and the helpers below dereference it.
    frmWedPros &openScreen()
    {
        screen = &open<frmWedPros>("btnWeddingPros");
        return *screen;
    }
    template <typename T = QWidget>
    T *control(const char *name) { return budgetControl<T>(*screen, QString::fromLatin1(name)); }
    QTreeWidget *tree() { return control<QTreeWidget>("tvwVendors"); }
    // Selects the node by making it the tree's current item, without a mouse event. An unknown key
    // ends the whole test run through qFatal, because going on would pass a null item to the tree.
    void click(const QString &key)
    {
        QTreeWidgetItem *node = screen->node(key);
        if (!node)
            qFatal("no node %s", qPrintable(key));
        tree()->setCurrentItem(node);
    }
    // The tree as "key:text" lines, children indented.
    QStringList treeLines()
    {
        QStringList lines;
        for (int i = 0; i < tree()->topLevelItemCount(); ++i) {
            QTreeWidgetItem *category = tree()->topLevelItem(i);
            lines << category->data(0, Qt::UserRole).toString() + QLatin1Char(':') + category->text(0);
            for (int j = 0; j < category->childCount(); ++j)
                lines << QStringLiteral("  ") + category->child(j)->data(0, Qt::UserRole).toString() + QLatin1Char(':')
                             + category->child(j)->text(0);
        }
        return lines;
    }
    // Collects the enabled toolbar buttons in the order of the list below, not in toolbar order,
    // so expected lists must name them in this same order.
    QStringList tools()
    {
        QStringList enabled;
        for (const char *tool : {"btnAdd", "btnDelete", "btnEMail", "btnDetail", "btnInternet"})
            if (toolEnabled(tool))
                enabled << QString::fromLatin1(tool);
        return enabled;
    }
    // Reads the contract flags of a category's quotes, oldest assignment first; for Flowers that
    // is Acme, then Bloom. Set is stored as -1, so {0, -1} means that Bloom holds the contract.
    // Worksheets of other types are left out.
    QList<int> selectedFlags(qint32 categoryId)
    {
        QList<int> flags;
        const Recordset rows = t.c.query(QStringLiteral("SELECT Selected FROM BusinessPartyAssignments WHERE CategoryID = ? "
                                                        "AND WorksheetType = 2 ORDER BY BusinessAssignmentID"),
                                         {categoryId});
        for (const QVariantList &row : rows.rows())
            flags << row.at(0).toInt();
        return flags;
    }
    // Formats with the default locale, so the expected texts follow the machine's settings instead
    // of assuming one currency format. The amount must be parseable, since the result is
    // dereferenced unchecked.
    static QString currency(const char *amount) { return Money::parse(QString::fromLatin1(amount))->toCurrencyString(QLocale()); }

    qint32 acme = 0, bloom = 0, flowers = 0, music = 0, acmeFlowers = 0, bloomFlowers = 0, acmeMusic = 0, otherParty = 0, otherQuote = 0;
    frmWedPros *screen = nullptr;
};

// Compared character for character, including the double spaces between sentences and the ending,
// so a change to the screen's wording has to be repeated here.
const QString noVendorCategories = QStringLiteral(
    "You do not have any expense categories that require an event professional.  Before you can add event professionals you must "
    "add an expense category that requires an event professional.  You can add expense categories only on the Master Budget "
    "screen, .");

} // namespace

// Each private slot is run by Qt Test as a test of its own, and a slot ending in _data supplies
// the rows for the slot of the same name. Every test builds a new VendorsScreen, so none depends
// on what another one changed.
class WedProsTest : public QObject
{
    Q_OBJECT
private slots:
    void theTreeHoldsTheEventsCategoriesAndVendors()
    {
        VendorsScreen f;
        // The lower-case name checks that vendors sort without regard to case: by character code
        // "Acme" would come before "aardvark band". It is also added last, so an order by
        // assignment id would put it after Acme as well.
        f.t.worksheet(f.music, 2, 0, 0, f.t.business(QStringLiteral("aardvark band")));
        frmWedPros &screen = f.openScreen();
        QCOMPARE(screen.windowTitle(), QStringLiteral("Event Professionals"));
        // The band's quote is the newest assignment, so the largest id is the one its node key
        // must carry.
        const qint32 aardvark = f.t.value(QStringLiteral("SELECT max(BusinessAssignmentID) FROM BusinessPartyAssignments")).toInt();
        QCOMPARE(f.treeLines(), (QStringList{QStringLiteral("C%1:Flowers").arg(f.flowers), QStringLiteral("  V%1:Acme").arg(f.acmeFlowers),
                                             QStringLiteral("  V%1:Bloom").arg(f.bloomFlowers), QStringLiteral("C%1:Music").arg(f.music),
                                             QStringLiteral("  V%1:aardvark band").arg(aardvark),
                                             QStringLiteral("  V%1:Acme").arg(f.acmeMusic)}));
        QVERIFY(!screen.node(QStringLiteral("V%1").arg(f.otherQuote)));
        // The first category is selected on opening. As no quote holds a contract yet, the
        // contract combo reads Undecided.
        QCOMPARE(f.tree()->currentItem(), screen.node(QStringLiteral("C%1").arg(f.flowers)));
        QCOMPARE(f.control<QTabWidget>("vstWeddingPros")->currentIndex(), 0);
        QCOMPARE(f.control<QComboBox>("cboSelect")->currentText(), QStringLiteral("Undecided"));
        QCOMPARE(f.tools(), (QStringList{QStringLiteral("btnAdd"), QStringLiteral("btnDelete"), QStringLiteral("btnEMail")}));
        QVERIFY(f.prompts.shown.isEmpty());
    }

    void theComparisonShowsEachVendorsAmounts()
    {
        VendorsScreen f;
        frmWedPros &screen = f.openScreen();
        const VendorComparisonModel &grid = screen.comparison();
        QCOMPARE(grid.columnCount(), 4);
        QCOMPARE(grid.headerData(0, Qt::Horizontal).toString(), QString());
        QCOMPARE(grid.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Item"));
        QCOMPARE(grid.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Acme"));
        QCOMPARE(grid.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Bloom"));
        QCOMPARE(grid.rowCount(), 3);
        // Item name, Acme, Bloom. Tax is included per item, so Acme's bouquets show 110 and not
        // 100. An item that a vendor did not quote shows an empty cell, not a zero, and the last
        // row holds the totals 181 and 90.
        const QStringList expected[3] = {{QStringLiteral("Bouquets"), VendorsScreen::currency("110"), VendorsScreen::currency("90")},
                                         {QStringLiteral("Centrepieces"), VendorsScreen::currency("71"), QString()},
                                         {QString(), VendorsScreen::currency("181"), VendorsScreen::currency("90")}};
        for (int row = 0; row < 3; ++row)
            for (int column = 1; column < 4; ++column)
                QCOMPARE(grid.index(row, column).data().toString(), expected[row][column - 1]);
        QVERIFY(grid.isTotalRow(2));
        QVERIFY(grid.index(2, 2).data(Qt::FontRole).value<QFont>().bold());
        QCOMPARE(grid.total(2), Money::fromCents(18100));
    }

    void everyComparisonAmountShowsWhole()
    {
        VendorsScreen f;
        // Larger amounts with thousands and cents make the columns work harder than the fixture's
        // own figures do.
        f.t.item(f.bloomFlowers, QStringLiteral("Chuppah"), QStringLiteral("11400"), 1);
        f.t.item(f.acmeFlowers, QStringLiteral("Chuppah"), QStringLiteral("9750.25"), 1);
        frmWedPros &screen = f.openScreen();
        auto *view = f.control<QTableView>("vsfCompare");
        const VendorComparisonModel &grid = screen.comparison();
        for (int row = 0; row < grid.rowCount(); ++row) {
            for (int column = 1; column < grid.columnCount(); ++column) {
                const QModelIndex cell = grid.index(row, column);
                const QVariant font = cell.data(Qt::FontRole);
                // Cells that supply their own font, such as the bold totals, are measured in it,
                // because bold text is wider; the others use the view's font. The text must be
                // strictly narrower than its column.
                const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : view->font());
                QVERIFY2(metrics.horizontalAdvance(cell.data().toString()) < view->columnWidth(column),
                         qPrintable(cell.data().toString()));
            }
        }
    }

    // A figure typed in a vendor's worksheet, and the totals it changes, show whole in the
    // comparison in the user's locale: its money columns widen to them.
    void typedFiguresShowWhole_data() { figureLocaleRows(); }
    void typedFiguresShowWhole()
    {
        QFETCH(QString, locale);
        // Set before the screen is built, so that the widgets are created and the figures
        // formatted under the row's locale.
        const DefaultLocale user(locale);
        VendorsScreen f;
        frmWedPros &screen = f.openScreen();
        f.click(QStringLiteral("V%1").arg(f.bloomFlowers));
        f.tree()->setFocus();
        // The handler has to be in place before the key press, as it does its typing while the
        // modal worksheet is open.
        onNextModal([](QWidget &worksheet) {
            typeWorksheetPrice(worksheet, 0, widestTypedAmount());
        });
        QTest::keyClick(f.tree(), Qt::Key_Q, Qt::AltModifier); // Quote Details
        QCoreApplication::processEvents();
        // Prices are stored in ten-thousandths, so 99999999900 stands for 9,999,999.99.
        QCOMPARE(f.t.count(QStringLiteral("SELECT count(*) FROM ExpenseItems WHERE BusinessAssignmentID = ? AND Price = 99999999900"),
                           {f.bloomFlowers}),
                 1);
        // Going back to the category brings up the comparison with the new figure. Columns 2 and 3
        // are the two vendors.
        f.click(QStringLiteral("C%1").arg(f.flowers));
        const QStringList cut = cellsNotDrawnWhole(*f.control<QTableView>("vsfCompare"), {2, 3});
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1String(" | "))));
        // Bloom's quantity is 5 and its tax rate 0: 9,999,999.99 x 5 = 49,999,999.95, or
        // 4999999995 cents.
        QCOMPARE(screen.comparison().total(3), Money::fromCents(4999999995));
        QVERIFY(f.prompts.shown.isEmpty());
    }

    // In a window of 1280 by 720 the tree shows its vendors' names whole; item names stand left and
    // amounts right, where they line up on their decimal point.
    void namesWholeAndAmountsLinedUp()
    {
        VendorsScreen f;
        f.t.worksheet(f.flowers, 2, 0, 0, f.t.business(QStringLiteral("Blooming Branches Florist")));
        f.t.worksheet(f.flowers, 2, 0, 0, f.t.business(QStringLiteral("Garden Gate Flowers")));
        frmWedPros &screen = f.openScreen();
        f.window->resize(1280, 720);
        QCoreApplication::processEvents();
        QTreeWidget *tree = f.tree();
        // QTreeView declares sizeHintForColumn protected, while QAbstractItemView has it public.
        // The call through the base class is still virtual, so the tree's own measurement is used.
        const int names = static_cast<const QAbstractItemView *>(tree)->sizeHintForColumn(0);
        QVERIFY2(names <= tree->viewport()->width(), qPrintable(QStringLiteral("%1 of %2").arg(names).arg(tree->viewport()->width())));
        const VendorComparisonModel &grid = screen.comparison();
        for (int row = 0; row < grid.rowCount(); ++row) {
            QCOMPARE(Qt::Alignment(grid.index(row, 1).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
            for (int column = 2; column < grid.columnCount(); ++column)
                QCOMPARE(Qt::Alignment(grid.index(row, column).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask,
                         Qt::AlignRight);
        }
    }

    // Covers two ways into the same state: opening the screen on such an event, and switching to
    // one while the screen is open. The tool buttons end up different in the two cases.
    void anEventWithoutVendorCategories()
    {
        VendorsScreen f;
        f.t.c.execute(QStringLiteral("UPDATE ExpenseCategories SET VendorRequired = 0"));
        frmWedPros &screen = f.openScreen();
        QCOMPARE(f.prompts.texts(), QStringList{noVendorCategories});
        QCOMPARE(f.prompts.shown.first().icon, Prompts::Icon::Information);
        QCOMPARE(f.tree()->topLevelItemCount(), 0);
        QVERIFY(!f.control<QTabWidget>("vstWeddingPros")->isTabEnabled(1));
        QCOMPARE(screen.comparison().rowCount(), 0);
        // loading enables the tools and controls after showing the event
        QCOMPARE(f.tools(), (QStringList{QStringLiteral("btnAdd"), QStringLiteral("btnDelete"), QStringLiteral("btnEMail")}));
        // choosing such an event afterwards leaves Add disabled; the contract controls do nothing without a node
        auto *picker = f.control<QComboBox>("cboParty");
        picker->setCurrentIndex(picker->findData(f.otherParty));
        f.t.c.execute(QStringLiteral("UPDATE ExpenseCategories SET VendorRequired = 0"));
        // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the
        // user, so the signal is sent by hand.
        emit picker->activated(picker->currentIndex());
        QVERIFY(!f.toolEnabled("btnAdd"));
        auto *box = f.control<QCheckBox>("chkContractSigned");
        // Clicks 6 pixels from the left edge, on the check mark's side, because a check box reacts
        // only to clicks on its indicator and label and may be wider than both.
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
        QVERIFY(screen.saving().flush());
        QCOMPARE(f.t.count(QStringLiteral("SELECT count(*) FROM BusinessPartyAssignments WHERE WorksheetType = 2 AND Selected <> 0")), 0);
    }

    // Both events are deleted before the screen opens. That leaves event id 0 and, unlike an event
    // without vendor categories, brings up no message.
    void noEventLeavesOnlyThePickerAndOptions()
    {
        VendorsScreen f;
        f.t.c.execute(QStringLiteral("DELETE FROM Parties WHERE PartyID IN (?, ?)"), {f.t.partyId, f.otherParty});
        frmWedPros &screen = f.openScreen();
        QVERIFY(f.prompts.shown.isEmpty());
        QVERIFY(f.tools().isEmpty());
        for (const char *name : {"tvwVendors", "vstWeddingPros", "cboSelect", "txtCoName", "grdContacts", "lblAdd", "chkContractSigned"})
            QVERIFY2(!f.control(name)->isEnabled(), name);
        for (const char *name : {"cboParty", "lblViewOptions", "lblHeader"})
            QVERIFY2(f.control(name)->isEnabled(), name);
        QCOMPARE(screen.eventId(), 0);
    }

    void showingNodesSetsTheTools()
    {
        VendorsScreen f;
        frmWedPros &screen = f.openScreen();
        f.click(QStringLiteral("V%1").arg(f.acmeFlowers));
        // A vendor node adds btnDetail, and also btnInternet when the business has a web address;
        // Acme has one, Bloom does not. A category node takes both away again.
        QCOMPARE(f.tools(), (QStringList{QStringLiteral("btnAdd"), QStringLiteral("btnDelete"), QStringLiteral("btnEMail"),
                                         QStringLiteral("btnDetail"), QStringLiteral("btnInternet")}));
        QCOMPARE(f.control<QTabWidget>("vstWeddingPros")->currentIndex(), 1);
        QCOMPARE(f.control<QLineEdit>("txtCoName")->text(), QStringLiteral("Acme"));
        QCOMPARE(f.control<QPlainTextEdit>("txtSPInfo(10)")->toPlainText(), QStringLiteral("Acme notes"));
        QCOMPARE(f.control<QComboBox>("cboSPInfo(0)")->currentText(), QStringLiteral("Haifa"));
        QCOMPARE(screen.businessId(), f.acme);
        f.click(QStringLiteral("V%1").arg(f.bloomFlowers));
        QCOMPARE(f.control<QPlainTextEdit>("txtSPInfo(10)")->toPlainText(), QString()); // B's own notes: none
        QVERIFY(!f.toolEnabled("btnInternet"));
        QVERIFY(f.toolEnabled("btnDetail"));
        f.click(QStringLiteral("C%1").arg(f.music));
        QCOMPARE(f.tools(), (QStringList{QStringLiteral("btnAdd"), QStringLiteral("btnDelete"), QStringLiteral("btnEMail")}));
        QCOMPARE(screen.businessId(), f.bloom); // a category keeps the last vendor's business
        QVERIFY(!f.control<QTabWidget>("vstWeddingPros")->isTabEnabled(1));
    }

    // Choosing a vendor in the combo must move the flag and also recalculate the category's
    // amounts, so the tables are read after each flush. The screen opens on Flowers, which is the
    // category being changed.
    void theContractComboSetsTheFlagsAndPosts()
    {
        VendorsScreen f;
        frmWedPros &screen = f.openScreen();
        // a left-over actual-costs worksheet keeps its flag
        const qint32 actual = f.t.worksheet(f.flowers, 1);
        auto *combo = f.control<QComboBox>("cboSelect");
        combo->setFocus();
        combo->setCurrentIndex(combo->findText(QStringLiteral("Bloom")));
        QVERIFY(screen.saving().flush());
        QCOMPARE(f.selectedFlags(f.flowers), (QList<int>{0, -1}));
        // count() returns the first value of the query, here the Selected flag itself and not a
        // number of rows.
        QCOMPARE(f.t.count(QStringLiteral("SELECT Selected FROM BusinessPartyAssignments WHERE BusinessAssignmentID = ?"), {actual}), -1);
        // Bloom's quote of 18 x 5 becomes the category's actual cost. Entry 0 of the combo is
        // Undecided, which later clears both flags and brings the amounts back to 0.
        QCOMPARE(f.t.amount(f.flowers, "Actual"), BudgetFixture::money("90"));
        combo->setCurrentIndex(0);
        QVERIFY(screen.saving().flush());
        QCOMPARE(f.selectedFlags(f.flowers), (QList<int>{0, 0}));
        QCOMPARE(f.t.amount(f.flowers, "Actual"), BudgetFixture::money("0"));
        QCOMPARE(f.t.amount(f.flowers, "PaymentsMade"), BudgetFixture::money("0"));
    }

    void contractSigned_data()
    {
        QTest::addColumn<bool>("keyboard");
        QTest::newRow("mouse") << false;
        QTest::newRow("keyboard") << true;
    }
    void contractSigned()
    {
        QFETCH(bool, keyboard);
        VendorsScreen f;
        frmWedPros &screen = f.openScreen();
        // Looks the box up anew at each use and drives it by mouse or space bar, depending on the
        // row. The tests below read the tables without a flush, so a toggle has to be stored at
        // once.
        const auto toggle = [&] {
            auto *box = f.control<QCheckBox>("chkContractSigned");
            if (keyboard)
                QTest::keyClick(box, Qt::Key_Space);
            else
                QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
        };
        f.click(QStringLiteral("V%1").arg(f.acmeFlowers));
        toggle();
        QCOMPARE(f.selectedFlags(f.flowers), (QList<int>{-1, 0}));
        QCOMPARE(f.t.amount(f.flowers, "Actual"), BudgetFixture::money("181"));
        f.click(QStringLiteral("C%1").arg(f.flowers));
        QCOMPARE(f.control<QComboBox>("cboSelect")->currentText(), QStringLiteral("Acme"));
        // ticked and cleared on a vendor without the contract: the holder loses it
        f.click(QStringLiteral("V%1").arg(f.bloomFlowers));
        QVERIFY(!f.control<QCheckBox>("chkContractSigned")->isChecked());
        // The first toggle gives Bloom the contract in place of Acme, the second takes it away
        // again. Acme does not get it back, so both flags end at 0 and the actual cost falls from
        // 181 to 0.
        toggle();
        toggle();
        QCOMPARE(f.selectedFlags(f.flowers), (QList<int>{0, 0}));
        QCOMPARE(f.t.amount(f.flowers, "Actual"), BudgetFixture::money("0"));
        // Bloom's node must still be the current one after the two saves.
        QCOMPARE(screen.assignmentId(), f.bloomFlowers);
    }

    void theOptionsRefillThePicker()
    {
        VendorsScreen f;
        f.openScreen();
        auto *picker = f.control<QComboBox>("cboParty");
        QCOMPARE(picker->count(), 2);
        f.t.party(QStringLiteral("Cousins' Picnic"));
        // The function answers for the options dialog. With true for kind 2 the picker is read
        // again and the new event appears, 2 becoming 3. With false throughout, the picker is left
        // alone, so Dinner is in the database but the count stays 3.
        frmViewOptions::setFunction([](qint32 kind) { return kind == 2; });
        f.control<LinkLabel>("lblViewOptions")->click();
        QCOMPARE(picker->count(), 3);
        frmViewOptions::setFunction([](qint32) { return false; });
        f.t.party(QStringLiteral("Dinner"));
        f.control<LinkLabel>("lblViewOptions")->click();
        QCOMPARE(picker->count(), 3);
    }
};

// The test class is defined only in this source file, so a runner gets its instance here. The
// object has no parent and belongs to the caller.
QObject *createWedProsTest()
{
    return new WedProsTest;
}

#include "tst_frmwedpros.moc"
