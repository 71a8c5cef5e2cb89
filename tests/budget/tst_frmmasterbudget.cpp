/*
 * Drives the master budget screen inside a real main window and checks the grid, its model and the
 * database behind it. A test puts its rows in through BudgetFixture, opens the screen with
 * BudgetScreenFixture::open(), then acts by key, mouse, toolbar or model.setData and compares what
 * the screen shows with what was stored. Prompts are answered by a script and modal dialogs by a
 * handler, and both must be set up before the action that raises them. Raw amounts are
 * ten-thousandths, so 384000 stands for 38.40.
 */
#include "app/frmmdi.h"
#include "budget/frmmasterbudget.h"
#include "budgetfixture.h"
#include "budget/model/masterbudgetmodel.h"
#include "platform/module3.h"
#include "platform/settings.h"
#include "support/scriptedprompts.h"
#include "widgets/frmviewoptions.h"

#include <QApplication>
#include <QComboBox>
#include <QStyle>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QScrollBar>
#include <QTest>

#include <memory>

namespace {

// The main window on a fresh database with the budget's screens, opened on "Event Finances".
struct BudgetScreenFixture
{
    // The locale patterns, the tip setting and the screen registration have to be in place before
    // the window is built and loaded. The prompt list is emptied last, so that a test sees just
    // the messages raised after startup.
    BudgetScreenFixture()
    {
        LocalePatterns::install(&patterns);
        Settings::setText(Settings::Keys::showTipsAtStartup, QStringLiteral("0"));
        registerBudgetScreens();
        window = std::make_unique<frmMDI>();
        window->MDIForm_Load();
        prompts.shown.clear();
    }
    // The window goes first, while the hooks it may use are still set. The process-wide hooks are
    // then cleared by hand, since they would otherwise carry over into the next test, and the
    // installed pointer to patterns would outlive the member it points to.
    ~BudgetScreenFixture()
    {
        window.reset();
        ChildScreens::setFactory(QStringLiteral("frmMasterBudget"), {});
        frmViewOptions::setFunction({});
        LocalePatterns::install(nullptr);
    }
    // Opens the screen the way a user does, through the slider button. Tests store their rows
    // before calling this, so that the screen finds them when it opens.
    frmMasterBudget &open()
    {
        window->ClickSlider(QStringLiteral("btnFinances"));
        auto *screen = qobject_cast<frmMasterBudget *>(window->activeScreen());
        // A reference cannot stand for a missing screen, so the run is aborted here instead of
        // failing later on a null pointer.
        if (!screen)
            qFatal("the master budget did not open");
        return *screen;
    }

    // Members are built in this order and destroyed in reverse, so the database is there before
    // all the others and goes last.
    BudgetFixture t; // first: the database the main window opens
    ScriptedPrompts prompts;
    FixedLocalePatterns patterns{{QStringLiteral("M/d/yyyy")}, {QStringLiteral("h:mm:ss tt")}};
    std::unique_ptr<frmMDI> window;
};

QTableView *budgetGrid(frmMasterBudget &screen)
{
    return budgetControl<QTableView>(screen, QStringLiteral("vsfBudget"));
}

// A point inside the cell: at the given distance from its right edge.
QPoint cellPoint(frmMasterBudget &screen, int row, int column, int fromRight)
{
    // visualRect answers in viewport coordinates, the same ones clickGrid and toolTipAt are given.
    // QRect::right() is the last pixel inside the cell, so a distance of 0 still hits it.
    const QRect cell = budgetGrid(screen)->visualRect(screen.model().index(row, column));
    return QPoint(cell.right() - fromRight, cell.center().y());
}

// Sends a press and a release straight to the viewport, where an item view receives its mouse
// events. sendEvent delivers at once and does not take ownership, which is why both events can
// live on the stack. A modal dialog opened by the click runs before this returns.
void clickGrid(frmMasterBudget &screen, const QPoint &point)
{
    QWidget *viewport = budgetGrid(screen)->viewport();
    QMouseEvent press(QEvent::MouseButtonPress, point, viewport->mapToGlobal(point), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, point, viewport->mapToGlobal(point), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
}

// The category names in grid order, without the totals row.
QStringList categoryNames(frmMasterBudget &screen)
{
    QStringList names;
    for (const MasterBudgetModel::Row &row : screen.model().categories())
        names << row.category;
    return names;
}

// Gives an empty name when nothing is current and also on the totals row, whose index equals
// categoryCount(); without that check at() would run past the end of the list.
QString currentName(frmMasterBudget &screen)
{
    const QModelIndex current = budgetGrid(screen)->currentIndex();
    if (!current.isValid() || current.row() >= screen.model().categoryCount())
        return QString();
    return screen.model().categories().at(current.row()).category;
}

} // namespace

class MasterBudgetTest : public QObject
{
    Q_OBJECT
private slots:
    // The event's categories by name with their amounts; a deleted category
    // takes its worksheets with it and leaves the others.
    void categoriesReadAndDeletedThroughTheModel()
    {
        // No window is needed here: the model's static functions work on the connection alone.
        BudgetFixture f;
        const qint32 tent = f.category(QStringLiteral("Tent"), true);
        const qint32 band = f.category(QStringLiteral("Band"));
        // A category of another event, which must not be among the rows read.
        f.category(QStringLiteral("Flowers"), false, f.party(QStringLiteral("Other")));
        // Budget 125, actual 100 and payments 25 give a balance due of 100 - 25 = 75 and an
        // over/under of 100 - 125 = -25.
        f.c.execute(QStringLiteral("UPDATE ExpenseCategories SET Budget = 1250000, Actual = 1000000, PaymentsMade = 250000 "
                                   "WHERE CategoryID = ?"),
                    {tent});
        f.worksheet(tent, 1);
        const QList<MasterBudgetModel::Row> rows = MasterBudgetModel::readCategories(f.c, f.partyId);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).categoryId, band);
        QCOMPARE(rows.at(1).category, QStringLiteral("Tent"));
        QVERIFY(rows.at(1).vendorRequired);
        // An empty amount is read as zero, so this helper cannot tell the two apart.
        const auto amount = [&rows](int row, int column) { return rows.at(row).amounts[column].value_or(Money()).tenThousandths(); };
        QCOMPARE(amount(1, 0), 1250000);
        QCOMPARE(amount(1, 3), 750000); // balance due
        QCOMPARE(amount(1, 4), -250000); // under budget
        MasterBudgetModel::deleteCategory(f.c, tent);
        QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM BusinessPartyAssignments WHERE CategoryID = ?"), {tent}), 0);
        QCOMPARE(MasterBudgetModel::readCategories(f.c, f.partyId).size(), 1);
    }

    // A cell's "..." button is wide enough for its dots with the style's button margins around them.
    void cellButtonHoldsItsDots()
    {
        const int dots = QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("..."));
        const int margins = 2 * QApplication::style()->pixelMetric(QStyle::PM_ButtonMargin);
        // On failure the message gives the width of the dots, the margins and the button width.
        QVERIFY2(dots + margins <= frmMasterBudget::buttonWidth() - 2,
                 qPrintable(QStringLiteral("%1 + %2 of %3").arg(dots).arg(margins).arg(frmMasterBudget::buttonWidth())));
    }

    // Follows two categories from their stored amounts to the cells and the totals row. Flowers
    // has 100, 120.50 and 20, which makes 120.50 - 20 = 100.50 due and 120.50 - 100 = 20.50 over
    // budget.
    void showsTheCategoriesWithTotals()
    {
        BudgetScreenFixture f;
        const qint32 flowers = f.t.category(QStringLiteral("Flowers"));
        f.t.setAmounts(flowers, QStringLiteral("100"), QStringLiteral("120.5"), QStringLiteral("20"));
        const qint32 cake = f.t.category(QStringLiteral("Cake"), true);
        f.t.setAmounts(cake, QStringLiteral("50"), QStringLiteral("40"), QStringLiteral("40"));
        // NULL is not the same as 0 here: the total counts Cake's actual cost as nothing, while
        // its balance due cell has no value at all.
        f.t.c.execute(QStringLiteral("UPDATE ExpenseCategories SET Actual = NULL WHERE CategoryID = ?"), {cake});
        f.t.category(QStringLiteral("Elsewhere"), false, f.t.party(QStringLiteral("Another"), false));
        frmMasterBudget &screen = f.open();
        QCOMPARE(budgetControl<QLabel>(screen, QStringLiteral("lblHeader(0)"))->text(), QStringLiteral("Finances for:"));
        // Two events exist, but the one made with false is not offered.
        QCOMPARE(budgetControl<QComboBox>(screen, QStringLiteral("cboParties"))->count(), 1);
        MasterBudgetModel &model = screen.model();
        QCOMPARE(categoryNames(screen), (QStringList{QStringLiteral("Cake"), QStringLiteral("Flowers")}));
        QCOMPARE(model.rowCount(), 3);
        // The totals row follows the last category, so with two categories its index is 2.
        QVERIFY(model.isTotalsRow(2));
        QCOMPARE(model.index(2, MasterBudgetModel::Category).data().toString(), QStringLiteral("Totals:"));
        QCOMPARE(model.total(MasterBudgetModel::Budget), Money::fromCents(15000));
        QCOMPARE(model.total(MasterBudgetModel::Actual), Money::fromCents(12050)); // an empty amount counts as 0
        QCOMPARE(model.total(MasterBudgetModel::Payments), Money::fromCents(6000));
        QCOMPARE(model.index(1, MasterBudgetModel::BalanceDue).data(Qt::UserRole).value<Money>(), Money::fromCents(10050));
        QCOMPARE(model.index(1, MasterBudgetModel::OverUnder).data(Qt::UserRole).value<Money>(), Money::fromCents(2050));
        QVERIFY(!model.index(0, MasterBudgetModel::BalanceDue).data(Qt::UserRole).isValid());
        QCOMPARE(model.headerData(MasterBudgetModel::VendorRequired, Qt::Horizontal).toString(), QStringLiteral("Party\nVendor?"));
        QCOMPARE(model.headerData(MasterBudgetModel::BalanceDue, Qt::Horizontal).toString(), QStringLiteral("Balance\nDue"));
        QCOMPARE(model.headerData(MasterBudgetModel::OverUnder, Qt::Horizontal).toString(), QStringLiteral("Amount Over/\n(Under) Budget"));
        QCOMPARE(model.index(0, MasterBudgetModel::VendorRequired).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QVERIFY(screen.toolEnabled(QStringLiteral("btnAdd")));
        QVERIFY(screen.toolEnabled(QStringLiteral("btnDelete")));
        // The first category by name is current after opening, although Flowers was stored first.
        QCOMPARE(currentName(screen), QStringLiteral("Cake"));
    }

    // The categories in the order of the user's language.
    void categoriesInTheLanguagesOrder_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("ordered");
        // By code point Ё would come before Е and Latin letters before Cyrillic ones. Russian
        // order puts Ё between Е and Ж, and the Latin name last.
        QTest::newRow("ru_RU") << "ru_RU"
                               << QStringList{QString::fromUtf8("Еда"), QString::fromUtf8("Ёлка"), QString::fromUtf8("Жильё"),
                                              QStringLiteral("Cake")};
        // By code point Ä would land after Z; German sorts it with A.
        QTest::newRow("de_DE") << "de_DE" << QStringList{QString::fromUtf8("Ärzte"), QStringLiteral("Blumen"), QStringLiteral("Zelte")};
        QTest::newRow("he_IL") << "he_IL" << QStringList{QString::fromUtf8("אוכל"), QString::fromUtf8("תזמורת"), QStringLiteral("Cake")};
    }
    void categoriesInTheLanguagesOrder()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, ordered);
        // Declared before the fixture, so the window is both built and torn down while this locale
        // object exists.
        const DefaultLocale language(locale);
        BudgetScreenFixture f;
        // The names are stored in reverse, so rows left in the order of insertion would fail.
        for (auto name = ordered.crbegin(); name != ordered.crend(); ++name)
            f.t.category(*name);
        QCOMPARE(categoryNames(f.open()), ordered);
    }

    // A figure typed in a worksheet opened from the grid, and the totals it changes, show whole in
    // the user's locale: the money columns widen to them.
    void typedFiguresShowWhole_data() { figureLocaleRows(); }
    void typedFiguresShowWhole()
    {
        QFETCH(QString, locale);
        const DefaultLocale user(locale);
        BudgetScreenFixture f;
        const qint32 flowers = f.t.category(QStringLiteral("Flowers"));
        f.t.item(f.t.worksheet(flowers, 0), QStringLiteral("Bouquets"), QStringLiteral("10"), 1);
        f.t.setAmounts(flowers, QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("0"));
        f.t.category(QStringLiteral("Cake"));
        frmMasterBudget &screen = f.open();
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        QTableView *grid = budgetGrid(screen);
        // Looked up by name, because Cake sorts ahead of Flowers.
        const int row = categoryNames(screen).indexOf(QStringLiteral("Flowers"));
        grid->setFocus();
        grid->setCurrentIndex(screen.model().index(row, MasterBudgetModel::Budget));
        // Set before the key press: the worksheet is modal, so keyClick does not return until it
        // has closed.
        onNextModal([](QWidget &worksheet) {
            typeWorksheetPrice(worksheet, 0, widestTypedAmount());
        });
        QTest::keyClick(grid, Qt::Key_Return);
        QCoreApplication::processEvents();
        // The typed price, 9,999,999.99 for a quantity of one, is posted back as the category's
        // budget.
        QCOMPARE(f.t.amount(flowers, "Budget").toLongLong(), qint64(99999999900));
        // All five money columns are checked, since the new budget changes the over/under figure
        // and the totals as well as the cell it was typed for.
        const QStringList cut = cellsNotDrawnWhole(*grid, {MasterBudgetModel::Budget, MasterBudgetModel::Actual, MasterBudgetModel::Payments,
                                                           MasterBudgetModel::BalanceDue, MasterBudgetModel::OverUnder});
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1String(" | "))));
        QVERIFY(f.prompts.shown.isEmpty());
    }

    // With a family's amounts the grid fits the smallest window in every locale, its long
    // headings over two lines, and it opens at its start.
    void gridFitsTheWindow_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char *name : {"en_US", "fa_IR", "hi_IN"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void gridFitsTheWindow()
    {
        QFETCH(QString, locale);
        const DefaultLocale user(locale);
        BudgetScreenFixture f;
        const qint32 flowers = f.t.category(QStringLiteral("Flowers"));
        f.t.setAmounts(flowers, QStringLiteral("250000"), QStringLiteral("123456.78"), QStringLiteral("50000"));
        f.window->resize(1024, 560); // the smallest screen the program is made for
        frmMasterBudget &screen = f.open();
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        QCoreApplication::processEvents();
        QTableView *grid = budgetGrid(screen);
        // Adds up the row header, if visible, and the columns that are not hidden. The sum has to
        // fit the viewport, so that no sideways scrolling is needed.
        int width = grid->verticalHeader()->isVisible() ? grid->verticalHeader()->width() : 0;
        for (int column = 0; column < screen.model().columnCount(); ++column)
            width += grid->isColumnHidden(column) ? 0 : grid->columnWidth(column);
        QVERIFY2(width <= grid->viewport()->width(), qPrintable(QStringLiteral("%1 of %2").arg(width).arg(grid->viewport()->width())));
        QCOMPARE(grid->horizontalScrollBar()->value(), grid->horizontalScrollBar()->minimum());
    }

    // Without categories there is no totals row either, so the model is empty. Nothing can be
    // deleted, but a category can be added.
    void anEventWithoutCategories()
    {
        BudgetScreenFixture f;
        frmMasterBudget &screen = f.open();
        QCOMPARE(screen.model().rowCount(), 0);
        QVERIFY(!screen.toolEnabled(QStringLiteral("btnDelete")));
        QVERIFY(screen.toolEnabled(QStringLiteral("btnAdd")));
    }

    void noBudgetTrackingEvent()
    {
        BudgetScreenFixture f;
        // Without a WHERE clause this switches tracking off for every event, so the list of events
        // starts empty.
        f.t.c.execute(QStringLiteral("UPDATE Parties SET TrackBudget = 0"));
        frmMasterBudget &screen = f.open();
        QCOMPARE(f.prompts.texts(),
                 QStringList{QStringLiteral("You do not have any events that you have indicated that you want to track a budget.")});
        // A partyId of 0 means that no event is chosen, and both tools are off.
        QCOMPARE(screen.partyId(), 0);
        QVERIFY(!screen.toolEnabled(QStringLiteral("btnAdd")));
        QVERIFY(!screen.toolEnabled(QStringLiteral("btnDelete")));
        // the view options answered yes: every event is listed
        frmViewOptions::setFunction([](qint32 kind) { return kind == 2; });
        // The click asks the function just set, and the list is read again: the untracked event
        // appears and adding becomes possible. The fixture's destructor clears the function.
        QTest::mouseClick(budgetControl<QLabel>(screen, QStringLiteral("lblViewOptions")), Qt::LeftButton);
        QCOMPARE(budgetControl<QComboBox>(screen, QStringLiteral("cboParties"))->count(), 1);
        QVERIFY(screen.toolEnabled(QStringLiteral("btnAdd")));
    }

    // The category after the deleted one becomes current, or the one before it if the last was
    // deleted. After deleting a lone category nothing is current, which currentName gives as an
    // empty string.
    void deleteMakesTheNeighbourCurrent_data()
    {
        QTest::addColumn<QStringList>("categories");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QString>("current");
        QTest::newRow("the last") << QStringList{"A", "B", "C"} << "C" << "B";
        QTest::newRow("the first") << QStringList{"A", "B", "C"} << "A" << "B";
        QTest::newRow("one in the middle") << QStringList{"A", "B", "C"} << "B" << "C";
        QTest::newRow("a lone category") << QStringList{"A"} << "A" << "";
    }
    void deleteMakesTheNeighbourCurrent()
    {
        QFETCH(QStringList, categories);
        QFETCH(QString, deleted);
        QFETCH(QString, current);
        BudgetScreenFixture f;
        // Every category gets a worksheet with one item, so the item count at the end shows that
        // the deletion reached down to the items of that category and no further.
        for (const QString &name : categories)
            f.t.item(f.t.worksheet(f.t.category(name), 0), QStringLiteral("Item"), QStringLiteral("1"), 1);
        frmMasterBudget &screen = f.open();
        // The test names are already in alphabetical order, so a name's place in the list is also
        // its row in the grid.
        budgetGrid(screen)->setCurrentIndex(screen.model().index(int(categories.indexOf(deleted)), MasterBudgetModel::Category));
        // Queued before the tool click, because the question is asked while the click is being
        // handled.
        f.prompts.answers << Prompts::Answer::Yes;
        f.window->abrMDI_ToolClick(QStringLiteral("btnDelete"));
        QCOMPARE(f.prompts.texts(), QStringList{QStringLiteral("Are you sure that you want to delete the ") + deleted + QStringLiteral("?")});
        QVERIFY(!categoryNames(screen).contains(deleted));
        QCOMPARE(currentName(screen), current);
        QCOMPARE(f.t.count(QStringLiteral("SELECT count(*) FROM ExpenseItems")), int(categories.size()) - 1);
        // The tool stays on as long as a category is left.
        QCOMPARE(screen.toolEnabled(QStringLiteral("btnDelete")), categories.size() > 1);
    }

    void deleteActsOnCategoriesOnly()
    {
        BudgetScreenFixture f;
        f.t.category(QStringLiteral("Flowers"));
        frmMasterBudget &screen = f.open();
        budgetGrid(screen)->setCurrentIndex(screen.model().index(1, MasterBudgetModel::Category)); // the totals row
        // With the totals row current the call must do nothing, not even ask; no answer is queued
        // for it.
        screen.Delete();
        QCOMPARE(f.prompts.texts(), QStringList());
        QCOMPARE(screen.model().categoryCount(), 1);
    }

    // With one category, row 0 is Flowers and row 1 the totals. A point 3 pixels from the right
    // edge lies on the button, and one at buttonWidth() + 4 lies just left of it.
    void cellButtons_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("fromRight");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<bool>("opens");
        QTest::newRow("the budget button") << 0 << int(MasterBudgetModel::Budget) << 3 << "Budget details for Flowers" << true;
        QTest::newRow("the actual button") << 0 << int(MasterBudgetModel::Actual) << 3 << "Actual details for Flowers" << true;
        QTest::newRow("the payments button") << 0 << int(MasterBudgetModel::Payments) << 3 << "Payments for Flowers" << true;
        QTest::newRow("beside the button") << 0 << int(MasterBudgetModel::Budget) << frmMasterBudget::buttonWidth() + 4 << "" << false;
        QTest::newRow("the totals row") << 1 << int(MasterBudgetModel::Budget) << 3 << "" << false;
        QTest::newRow("a cell without a button") << 0 << int(MasterBudgetModel::BalanceDue) << 3 << "" << false;
    }
    // Checks the hit test and the click at the same point: where toolTipAt reports a button a
    // worksheet has to open, and elsewhere none may.
    void cellButtons()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, fromRight);
        QFETCH(QString, tip);
        QFETCH(bool, opens);
        BudgetScreenFixture f;
        const qint32 flowers = f.t.category(QStringLiteral("Flowers"));
        f.t.worksheet(flowers, 0);
        f.t.worksheet(flowers, 1);
        frmMasterBudget &screen = f.open();
        // Done before the point is worked out, since the cell's place depends on the size of the
        // screen.
        screen.resize(1000, 400);
        const QPoint point = cellPoint(screen, row, column, fromRight);
        bool onButton = false;
        QCOMPARE(screen.toolTipAt(point, &onButton), tip);
        QCOMPARE(onButton, opens);
        QString caption;
        bool shown = false;
        // The handler notes the caption, then clicks a button in the dialog so that the modal loop
        // can end. It writes to locals by reference, so the click has to be over before they go
        // out of scope.
        onNextModal([&](QWidget &dialog) {
            shown = true;
            caption = dialog.windowTitle();
            budgetControl<QPushButton>(dialog, QStringLiteral("cmdButtons(3)"))->click();
        });
        clickGrid(screen, point);
        QCoreApplication::processEvents();
        QCOMPARE(shown, opens);
        // The payments button opens the same Actual Costs worksheet as the actual button; only the
        // budget column has a worksheet of its own.
        if (opens)
            QCOMPARE(caption, column == MasterBudgetModel::Budget ? QStringLiteral("Budget for Flowers") : QStringLiteral("Actual Costs for Flowers"));
        QCOMPARE(screen.model().headerData(MasterBudgetModel::VendorRequired, Qt::Horizontal, Qt::ToolTipRole).toString(),
                 QStringLiteral("Get Quotes from Party Professionals?"));
    }

    // Once a category needs no vendor, it gets a worksheet of type 1 with the items of its budget
    // worksheet. Names, descriptions and tax and tip flags are copied, but prices and quantities
    // start at 0.
    void switchingVendorRequiredOff()
    {
        BudgetScreenFixture f;
        const qint32 flowers = f.t.category(QStringLiteral("Flowers"), true);
        const qint32 budget = f.t.worksheet(flowers, 0, 10);
        f.t.item(budget, QStringLiteral("Roses"), QStringLiteral("2"), 12, true, false, false, QStringLiteral("red"));
        f.t.item(budget, QStringLiteral("Vases"), QStringLiteral("4"), 3, false, true);
        // These amounts match no worksheet on purpose, so the checks below can tell that they were
        // posted anew.
        f.t.setAmounts(flowers, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"));
        frmMasterBudget &screen = f.open();
        MasterBudgetModel &model = screen.model();
        QVERIFY(model.setData(model.index(0, MasterBudgetModel::VendorRequired), Qt::Unchecked, Qt::CheckStateRole));
        // Lets events queued by the change run before the database is read.
        QCoreApplication::processEvents();
        QCOMPARE(f.t.value(QStringLiteral("SELECT VendorRequired FROM ExpenseCategories WHERE CategoryID = ?"), {flowers}).toInt(), 0);
        // Joins each item into one string. ifnull is needed because in SQLite joining with NULL
        // makes the whole result NULL, as it would for the vases without a description.
        const Recordset items = f.t.c.query(QStringLiteral(
            "SELECT e.Item || '/' || ifnull(e.Description, '-') || '/' || e.Tax || '/' || e.Tip || '/' || e.Price || '/' || e.Qty "
            "FROM ExpenseItems e JOIN BusinessPartyAssignments w ON w.BusinessAssignmentID = e.BusinessAssignmentID "
            "WHERE w.CategoryID = ? AND w.WorksheetType = 1 AND w.BusinessID = 2 AND w.Selected = -1 ORDER BY e.Item"),
            {flowers});
        QCOMPARE(items.recordCount(), 2);
        QCOMPARE(items.at(0, 0).toString(), QStringLiteral("Roses/red/-1/0/0/0"));
        QCOMPARE(items.at(1, 0).toString(), QStringLiteral("Vases/-/0/-1/0/0"));
        // re-posted: the budget from its worksheet, the actual costs from the new one
        QCOMPARE(f.t.amount(flowers, "Budget").toLongLong(), qint64(384000));
        QCOMPARE(f.t.amount(flowers, "Actual").toLongLong(), qint64(0));
        QCOMPARE(model.categories().first().vendorRequired, false);
        QCOMPARE(f.prompts.texts(), QStringList());
    }

    void switchingVendorRequiredOn_data()
    {
        QTest::addColumn<bool>("contract");
        QTest::addColumn<qint64>("actual");
        QTest::addColumn<qint64>("paid");
        // The quote of 2 at 500 gives an actual cost of 1,000.00. Payments are 200.00, the deposit
        // marked as paid; the 10.00 in Pay1 has no such mark and is left out.
        QTest::newRow("with a contract vendor") << true << qint64(10000000) << qint64(2000000);
        // A quote without a contract does not count, and neither do the 5.00 of roses on the
        // actual worksheet, so both amounts drop to 0.
        QTest::newRow("without one") << false << qint64(0) << qint64(0);
    }
    void switchingVendorRequiredOn()
    {
        QFETCH(bool, contract);
        QFETCH(qint64, actual);
        QFETCH(qint64, paid);
        BudgetScreenFixture f;
        const qint32 flowers = f.t.category(QStringLiteral("Flowers"));
        f.t.worksheet(flowers, 0);
        f.t.item(f.t.worksheet(flowers, 1), QStringLiteral("Roses"), QStringLiteral("5"), 1, false, false, true);
        const qint32 quote = f.t.worksheet(flowers, 2, 0, 0, f.t.business(QStringLiteral("Bloom")), contract);
        f.t.item(quote, QStringLiteral("Roses"), QStringLiteral("500"), 2);
        f.t.c.execute(QStringLiteral("UPDATE BusinessPartyAssignments SET Deposit = 2000000, DepositPaid = -1, Pay1 = 100000 "
                                     "WHERE BusinessAssignmentID = ?"),
                      {quote});
        frmMasterBudget &screen = f.open();
        MasterBudgetModel &model = screen.model();
        // setData returns true when the change is accepted; the stored flag is then -1, not 1.
        QVERIFY(model.setData(model.index(0, MasterBudgetModel::VendorRequired), Qt::Checked, Qt::CheckStateRole));
        QCoreApplication::processEvents();
        QCOMPARE(f.t.value(QStringLiteral("SELECT VendorRequired FROM ExpenseCategories WHERE CategoryID = ?"), {flowers}).toInt(), -1);
        QCOMPARE(f.t.amount(flowers, "Actual").toLongLong(), actual);
        QCOMPARE(f.t.amount(flowers, "PaymentsMade").toLongLong(), paid);
        QCOMPARE(model.categories().first().amounts[1].value_or(Money()).tenThousandths(), actual);
        // The worksheet of type 1 is kept, though its item no longer makes up the actual cost.
        QCOMPARE(f.t.count(QStringLiteral("SELECT count(*) FROM BusinessPartyAssignments WHERE WorksheetType = 1")), 1);
    }

    // A new name is trimmed, must not be blank and must differ from the other categories without
    // regard to case. The category's own name is left out of that comparison, so a change of case
    // alone goes through. A refused name leaves the old one stored.
    void renames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("trimmed") << " Blooms " << "Blooms" << QStringList{};
        QTest::newRow("a name another category has") << "cake" << "Flowers"
                                                     << QStringList{"You already have an expense category named cake. "};
        QTest::newRow("blank") << "  " << "Flowers" << QStringList{"An expense category may not be blank.  Please enter a name for it."};
        QTest::newRow("another letter case of its own") << "FLOWERS" << "FLOWERS" << QStringList{};
    }
    void renames()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QStringList, messages);
        BudgetScreenFixture f;
        const qint32 flowers = f.t.category(QStringLiteral("Flowers"));
        f.t.category(QStringLiteral("Cake"));
        frmMasterBudget &screen = f.open();
        MasterBudgetModel &model = screen.model();
        // The result is not checked, as some rows expect a refusal; the prompts and the stored
        // name decide.
        model.setData(model.index(categoryNames(screen).indexOf(QStringLiteral("Flowers")), MasterBudgetModel::Category), typed);
        QCoreApplication::processEvents();
        QCOMPARE(f.prompts.texts(), messages);
        QCOMPARE(f.t.value(QStringLiteral("SELECT Category FROM ExpenseCategories WHERE CategoryID = ?"), {flowers}).toString(), stored);
        // The grid has to show the stored name again after a refusal, not the one typed.
        QVERIFY(categoryNames(screen).contains(stored));
    }

    void addMakesTheNewCategoryCurrent()
    {
        BudgetScreenFixture f;
        f.t.category(QStringLiteral("Flowers"));
        frmMasterBudget &screen = f.open();
        // Fills in and confirms the dialog that the tool click below opens, so it has to be set
        // first.
        onNextModal([](QWidget &dialog) {
            budgetControl<QLineEdit>(dialog, QStringLiteral("txtCtgry"))->setText(QStringLiteral("Cake"));
            budgetControl<QPushButton>(dialog, QStringLiteral("cmdButton(0)"))->click();
        });
        f.window->abrMDI_ToolClick(QStringLiteral("btnAdd"));
        QCOMPARE(categoryNames(screen), (QStringList{QStringLiteral("Cake"), QStringLiteral("Flowers")}));
        // Cake sorts ahead of Flowers and takes row 0, and the new category is current there
        // without being clicked.
        QCOMPARE(currentName(screen), QStringLiteral("Cake"));
    }
};

// The class is defined in this source file alone, so a test runner gets the object as a plain
// QObject. It is created without a parent, which leaves deleting it to the caller.
QObject *createMasterBudgetTest() { return new MasterBudgetTest; }

#include "tst_frmmasterbudget.moc"
