// bench_vendors [--scale N] [benchmark database]: the business contacts and party vendors screens as
// the user gets them. The main window's navigation opens the businesses screen (created, loaded,
// shown and painted offscreen) and its filter is switched to the business category with the most
// businesses and back; then it opens the party vendors screen on the event with the most quotes and
// shows the comparison of its category with the most quotes. Each step is compared with the same
// rows read bare and shown in bare Qt widgets (a list, a tree and a table filled with the same texts,
// shown and painted), which is what any screen of them has to do. The two sides run in turn, round
// after round. Without a database one is made with make_bench_db (beside this
// program) at the scale in a temporary folder. The database given is not changed: the benchmark works
// on a copy.
#include "app/frmmdi.h"
#include "benchsupport.h"
#include "budget/businessgrids.h"
#include "budget/frmwedpros.h"
#include "budget/model/businessgridmodels.h"
#include "platform/cdbconnection.h"
#include "platform/clock.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/prompts.h"
#include "platform/settings.h"
#include "programscreens.h"
#include "widgets/notices.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <map>
#include <vector>

namespace {

QTextStream out(stdout);
QTextStream err(stderr);

// Counts the rounds Bench::alternate is asked for. The warming run of each side in main comes on
// top of these, and its samples are cleared before the rounds start.
constexpr int vendorsRounds = 7;

// The bare widgets the baseline shows the same texts in: a list of businesses, a tree of vendor
// categories and vendors, and a table (a business's contacts, or the comparison of quotes).
struct VendorsBareWidgets
{
    QWidget window;
    // The three widgets start without a parent. The layout built in the constructor puts them
    // under window, which then owns and deletes them, so nothing here deletes them by hand.
    QListWidget *list = new QListWidget;
    QTreeWidget *tree = new QTreeWidget;
    QTableWidget *table = new QTableWidget;
    VendorsBareWidgets()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(list);
        layout->addWidget(tree);
        layout->addWidget(table);
        window.resize(1280, 800);
        window.show();
    }
    // repaint() paints at once, whereas update() would only queue a paint event. The painting
    // therefore falls inside the timed step, and processEvents then delivers what filling the
    // widgets has posted, such as layout requests.
    void paint()
    {
        window.repaint();
        QCoreApplication::processEvents();
    }
    // The recordset's rows as the table's rows, each value as text.
    void fillTable(const Recordset &rows)
    {
        // clear() drops the items but keeps the table's dimensions, so both counts are set again
        // for each recordset. The column count comes from the first row; an empty recordset has no
        // first row to measure and gets no columns.
        table->clear();
        table->setRowCount(rows.recordCount());
        table->setColumnCount(rows.isEmpty() ? 0 : int(rows.rows().first().size()));
        for (int r = 0; r < rows.recordCount(); ++r)
            for (int col = 0; col < table->columnCount(); ++col)
                table->setItem(r, col, new QTableWidgetItem(rows.at(r, col).toString()));
    }
};

// The rows the businesses screen reads to show a list and its first business, read bare and shown.
void vendorsBareBusinessList(Connection &c, qint32 categoryId, VendorsBareWidgets &shown)
{
    // A categoryId of 0 means no filter and reads all visible businesses. A positive id goes
    // through the link table, as a business can belong to several categories.
    const Recordset list = categoryId > 0
                               ? c.query(QStringLiteral("SELECT b.BusinessID, b.BusinessName FROM Businesses b "
                                                        "JOIN CategoriesToBusinesses l ON l.BusinessID = b.BusinessID "
                                                        "WHERE b.IsBudget = 0 AND b.IsActual = 0 AND b.IsVisible <> 0 "
                                                        "AND l.BusinessCategoryID = ? ORDER BY b.BusinessName"),
                                         {categoryId})
                               : c.query(QStringLiteral("SELECT BusinessID, BusinessName FROM Businesses "
                                                        "WHERE IsBudget = 0 AND IsActual = 0 AND IsVisible <> 0 ORDER BY BusinessName"));
    shown.list->clear();
    for (int r = 0; r < list.recordCount(); ++r)
        shown.list->addItem(list.at(r, 1).toString());
    // Only the list's first business has its details read. Three of the four results are dropped,
    // because running and fetching the queries is the cost to measure; the contacts alone are put
    // in the table. An empty list skips the block, having no id to ask for.
    if (!list.isEmpty()) {
        const QVariant first = list.at(0, 0);
        c.query(QStringLiteral("SELECT * FROM Businesses WHERE BusinessID = ?"), {first});
        shown.fillTable(c.query(QStringLiteral("SELECT * FROM BusinessContacts WHERE BusinessID = ? ORDER BY ContactName"), {first}));
        c.query(QStringLiteral("SELECT BusinessCategoryID FROM CategoriesToBusinesses WHERE BusinessID = ?"), {first});
        c.query(QStringLiteral("SELECT * FROM BusinessJournal WHERE BusinessID = ? ORDER BY EntryDate DESC"), {first});
    }
    shown.paint();
}

void vendorsBareBusinessesOpening(Connection &c, VendorsBareWidgets &shown)
{
    // These three results are dropped as well: the reads count, their texts are not shown. The
    // list that follows is the unfiltered one.
    c.query(QStringLiteral("SELECT BusinessCategoryID, BusinessCategoryName FROM BusinessCategories ORDER BY BusinessCategoryName"));
    c.query(QStringLiteral("SELECT DISTINCT City FROM Businesses ORDER BY City"));
    c.query(QStringLiteral("SELECT DISTINCT State FROM Businesses ORDER BY State"));
    vendorsBareBusinessList(c, 0, shown);
}

// The rows the party vendors screen reads for the comparison of a category, read bare and shown as
// a table of items down and vendors across.
void vendorsBareComparison(Connection &c, qint32 categoryId, VendorsBareWidgets &shown)
{
    c.query(QStringLiteral("SELECT w.BusinessAssignmentID, b.BusinessName, w.Selected FROM BusinessPartyAssignments w "
                           "JOIN Businesses b ON b.BusinessID = w.BusinessID WHERE w.CategoryID = ? AND w.WorksheetType = 2"),
            {categoryId});
    const Recordset quotes = c.query(
        QStringLiteral("SELECT b.BusinessName, e.Item, e.Price, e.Qty, e.Tax, e.Tip, w.Tax, w.Tip FROM BusinessPartyAssignments w "
                       "JOIN Businesses b ON b.BusinessID = w.BusinessID "
                       "LEFT JOIN ExpenseItems e ON e.BusinessAssignmentID = w.BusinessAssignmentID "
                       "WHERE w.CategoryID = ? AND w.WorksheetType = 2"),
        {categoryId});
    // Each map gives a name its position in order of first appearance. The size is taken before
    // the insertion and emplace leaves a known key alone, so the vendors A, B, A get A = 0 and B =
    // 1. An assignment without expense items comes through the LEFT JOIN with a null item and
    // counts under the empty text.
    std::map<QString, int> vendors;
    std::map<QString, int> items;
    for (int r = 0; r < quotes.recordCount(); ++r) {
        vendors.emplace(quotes.at(r, 0).toString(), int(vendors.size()));
        items.emplace(quotes.at(r, 1).toString(), int(items.size()));
    }
    shown.table->clear();
    shown.table->setRowCount(int(items.size()));
    // Column 0 holds the item names, so the vendor numbered 0 stands in column 1.
    shown.table->setColumnCount(int(vendors.size()) + 1);
    for (const auto &[item, row] : items)
        shown.table->setItem(row, 0, new QTableWidgetItem(item));
    // Prices are read as whole ten-thousandths: 1250000 is shown as 125.00. When a vendor has the
    // same item twice, the later setItem replaces the earlier cell.
    for (int r = 0; r < quotes.recordCount(); ++r)
        shown.table->setItem(items[quotes.at(r, 1).toString()], vendors[quotes.at(r, 0).toString()] + 1,
                             new QTableWidgetItem(QString::number(quotes.at(r, 2).toLongLong() / 10000.0, 'f', 2)));
    shown.paint();
}

void vendorsBareVendorsOpening(Connection &c, qint32 partyId, VendorsBareWidgets &shown)
{
    const Recordset categories = c.query(QStringLiteral("SELECT CategoryID, Category FROM ExpenseCategories "
                                                        "WHERE VendorRequired <> 0 AND PartyID = ? ORDER BY Category"),
                                         {partyId});
    const Recordset vendors =
        c.query(QStringLiteral("SELECT w.BusinessAssignmentID, b.BusinessID, w.CategoryID, b.* FROM BusinessPartyAssignments w "
                               "JOIN Businesses b ON b.BusinessID = w.BusinessID JOIN ExpenseCategories e ON e.CategoryID = w.CategoryID "
                               "WHERE w.WorksheetType = 2 AND e.PartyID = ?"),
                {partyId});
    shown.tree->clear();
    // Maps a CategoryID to its tree node, so the vendors can be hung below it in whatever order
    // the second query returns them. The tree owns the nodes.
    std::map<qint32, QTreeWidgetItem *> nodes;
    for (int r = 0; r < categories.recordCount(); ++r)
        nodes[categories.at(r, 0).toInt()] = new QTreeWidgetItem(shown.tree, {categories.at(r, 1).toString()});
    const int name = vendors.isEmpty() ? 0 : vendors.fieldIndex(QStringLiteral("BusinessName"));
    for (int r = 0; r < vendors.recordCount(); ++r) {
        // The vendor query does not ask for VendorRequired, so it can return a category that has
        // no node. find() skips such a row, where operator[] would add a null node to the map.
        const auto node = nodes.find(vendors.at(r, 2).toInt());
        if (node != nodes.end())
            new QTreeWidgetItem(node->second, {vendors.at(r, name).toString()});
    }
    shown.tree->expandAll();
    // The first category's comparison belongs to the opening, so its reads and its filling are
    // part of this step's time.
    if (!categories.isEmpty())
        vendorsBareComparison(c, categories.at(0, 0).toInt(), shown);
    c.query(QStringLiteral("SELECT DISTINCT City FROM Businesses ORDER BY City"));
    c.query(QStringLiteral("SELECT DISTINCT State FROM Businesses ORDER BY State"));
    shown.paint();
}

// Finds a control of the active screen by type and object name. It throws instead of returning
// null, so callers use the result unchecked, and a missing screen or control ends the run through
// main's handler for DbError.
template <typename T>
T *vendorsControl(frmMDI &window, const char *name)
{
    ChildScreen *screen = window.activeScreen();
    T *control = screen ? screen->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    if (!control)
        throw DbError(DbError::Kind::General, QStringLiteral("the screen has no %1").arg(QLatin1String(name)));
    return control;
}

// The times of one step in milliseconds, one entry per round and side. The printed figures are the
// medians of these lists.
struct VendorsStep
{
    std::vector<double> product;
    std::vector<double> bare;
    void clear()
    {
        product.clear();
        bare.clear();
    }
};

void vendorsPrint(const QString &what, const VendorsStep &step)
{
    out << QStringLiteral("%1: %2 ms (the same rows read bare and shown in bare widgets: %3 ms)\n")
               .arg(what)
               .arg(Bench::median(step.product), 0, 'f', 1)
               .arg(Bench::median(step.bare), 0, 'f', 1);
}

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so the variable has to be
    // set before that. A value the user has already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Bench::Arguments args = Bench::arguments(QCoreApplication::arguments());
    if (!args.valid)
        return Bench::usage(QStringLiteral("bench_vendors"));
    QTemporaryDir work;
    if (!work.isValid()) {
        err << "bench_vendors: no temporary folder\n";
        return 1;
    }
    // The copy carries the file name CDBConnection expects and lies in the folder that is later
    // passed to setAppDataPath.
    const QString database = work.filePath(QString::fromLatin1(CDBConnection::databaseFileName));
    if (!Bench::prepareDatabase(args.database, database, QStringLiteral("bench_vendors"), args.scale))
        return 1;
    // From here the settings file, the prompts and the clock are replaced for this process; the
    // end of main puts them back. The clock stands still, so the date is the same in each round
    // and each run.
    Settings::useStoreFile(work.filePath(QStringLiteral("settings.ini")));
    Bench::QuietPrompts prompts;
    Prompts::install(&prompts);
    const FixedClock clock(QDateTime(QDate(2026, 1, 15), QTime(10, 0)));
    Clock::install(&clock);
    registerProgramScreens();

    int status = 0;
    try {
        // The window and the connection live inside the try block, so they are destroyed before
        // the prompts and the clock are uninstalled below.
        frmMDI window;
        window.setAppDataPath(work.path());
        window.resize(1280, 800);
        window.show();
        QCoreApplication::processEvents();

        CDBConnection db;
        Connection &c = db.DBConnection();
        const Recordset busiest = c.query(QStringLiteral("SELECT l.BusinessCategoryID, k.BusinessCategoryName, count(*) "
                                                         "FROM CategoriesToBusinesses l JOIN BusinessCategories k "
                                                         "ON k.BusinessCategoryID = l.BusinessCategoryID "
                                                         "GROUP BY l.BusinessCategoryID ORDER BY count(*) DESC LIMIT 1"));
        // Without any categorised business the id stays 0, which vendorsBareBusinessList takes as
        // no filter.
        const qint32 categoryId = busiest.isEmpty() ? 0 : busiest.at(0, 0).toInt();
        const QString categoryName = busiest.isEmpty() ? QString() : busiest.at(0, 1).toString();
        const int businesses = c.scalar(QStringLiteral("SELECT count(*) FROM Businesses WHERE IsVisible <> 0 AND IsBudget = 0 "
                                                       "AND IsActual = 0")).toInt();

        const Recordset busiestEvent = c.query(QStringLiteral("SELECT e.PartyID, count(*) FROM BusinessPartyAssignments w "
                                                              "JOIN ExpenseCategories e ON e.CategoryID = w.CategoryID "
                                                              "WHERE w.WorksheetType = 2 GROUP BY e.PartyID ORDER BY count(*) DESC LIMIT 1"));
        const qint32 partyId = busiestEvent.isEmpty() ? 0 : busiestEvent.at(0, 0).toInt();
        const Recordset busiestCategory = c.query(QStringLiteral("SELECT w.CategoryID, count(*) FROM BusinessPartyAssignments w "
                                                                 "JOIN ExpenseCategories e ON e.CategoryID = w.CategoryID "
                                                                 "WHERE w.WorksheetType = 2 AND e.PartyID = ? "
                                                                 "GROUP BY w.CategoryID ORDER BY count(*) DESC LIMIT 1"),
                                                  {partyId});
        const qint32 comparedId = busiestCategory.isEmpty() ? 0 : busiestCategory.at(0, 0).toInt();
        const int quotes = busiestCategory.isEmpty() ? 0 : busiestCategory.at(0, 1).toInt();
        const int eventQuotes = busiestEvent.isEmpty() ? 0 : busiestEvent.at(0, 1).toInt();

        VendorsStep opening, switching, vendorsOpening, comparing;
        int compared = 0;
        int listed = 0;
        // Chooses a filter as a user would. Qt emits activated only for a choice made by the user,
        // not for setCurrentIndex, so the signal is sent by hand; processEvents then lets the list
        // be painted within the timed step.
        const auto chooseFilter = [&](const QString &text) {
            auto *filter = vendorsControl<QComboBox>(window, "cboShowCategory");
            const int index = filter->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
            filter->setCurrentIndex(index);
            emit filter->activated(index);
            QCoreApplication::processEvents();
        };
        // One round of the program's side. Closing screens and looking up controls stay outside
        // the timed parts. The sum of the four steps is returned for Bench::alternate to compare
        // with the baseline's sum.
        const auto product = [&] {
            Bench::closeOpenScreens(window);
            const double openMs = Bench::elapsedMs([&] {
                window.ClickSlider(QStringLiteral("btnBusinesses"));
                QCoreApplication::processEvents();
            });
            listed = vendorsControl<QListWidget>(window, "lstBusinesses")->count();
            // Two switches are timed, to the category and back to all businesses, so half of the
            // time is one switch.
            const double switchMs = Bench::elapsedMs([&] {
                chooseFilter(categoryName);
                chooseFilter(QStringLiteral("All Businesses"));
            }) / 2;
            opening.product.push_back(openMs);
            switching.product.push_back(switchMs);

            Bench::closeOpenScreens(window);
            window.setEventID(partyId);
            const double vendorsMs = Bench::elapsedMs([&] {
                window.ClickSlider(QStringLiteral("btnWeddingPros"));
                QCoreApplication::processEvents();
            });
            auto *vendors = qobject_cast<frmWedPros *>(window.activeScreen());
            // Category nodes are found under the letter C and the CategoryID, such as C12. The
            // check also makes sure that a child exists, because the next step selects one.
            QTreeWidgetItem *category = vendors ? vendors->node(QStringLiteral("C%1").arg(comparedId)) : nullptr;
            if (!category || category->childCount() == 0)
                throw DbError(DbError::Kind::General, QStringLiteral("the party vendors screen shows no vendors of the category"));
            auto *tree = vendorsControl<QTreeWidget>(window, "tvwVendors");
            // A vendor is selected first, outside the timing. Selecting the category is then a
            // real change of the current item; QTreeWidget does not signal a change when the item
            // is current already.
            tree->setCurrentItem(category->child(0));
            QCoreApplication::processEvents();
            const double compareMs = Bench::elapsedMs([&] {
                tree->setCurrentItem(category);
                QCoreApplication::processEvents();
            });
            compared = vendors->comparison().columnCount() - 2;
            vendorsOpening.product.push_back(vendorsMs);
            comparing.product.push_back(compareMs);
            return openMs + switchMs + vendorsMs + compareMs;
        };
        VendorsBareWidgets bare;
        bare.window.hide();
        // One round of the bare side, with the same steps, the same halving and the same kind of
        // sum as the product side. The program's screens are closed first, and the bare window is
        // shown only while this side runs.
        const auto baseline = [&] {
            Bench::closeOpenScreens(window);
            bare.window.show();
            const double openMs = Bench::elapsedMs([&] { vendorsBareBusinessesOpening(c, bare); });
            const double switchMs = Bench::elapsedMs([&] {
                vendorsBareBusinessList(c, categoryId, bare);
                vendorsBareBusinessList(c, 0, bare);
            }) / 2;
            opening.bare.push_back(openMs);
            switching.bare.push_back(switchMs);
            const double vendorsMs = Bench::elapsedMs([&] { vendorsBareVendorsOpening(c, partyId, bare); });
            const double compareMs = Bench::elapsedMs([&] { vendorsBareComparison(c, comparedId, bare); });
            bare.window.hide();
            vendorsOpening.bare.push_back(vendorsMs);
            comparing.bare.push_back(compareMs);
            return openMs + switchMs + vendorsMs + compareMs;
        };
        product(); // the first run fills the caches of both sides
        baseline();
        // The warming run has recorded its times like any other round, so they are removed before
        // the measured rounds.
        opening.clear();
        switching.clear();
        vendorsOpening.clear();
        comparing.clear();
        const Bench::Paired both = Bench::alternate(vendorsRounds, product, baseline);

        out << "businesses: " << businesses << ", listed on opening: " << listed << ", filter \"" << categoryName << "\"\n";
        vendorsPrint(QStringLiteral("opening the businesses screen through the navigation, shown and painted"), opening);
        vendorsPrint(QStringLiteral("switching its filter, list painted"), switching);
        out << "event with the most quotes: " << eventQuotes << " quotes; compared category: " << quotes << " quotes, " << compared
            << " vendor columns\n";
        vendorsPrint(QStringLiteral("opening the party vendors screen on that event, shown and painted"), vendorsOpening);
        vendorsPrint(QStringLiteral("showing the category's comparison"), comparing);
        out << "medians of " << both.rounds << " rounds, screens and bare widgets in turn; goal: under 200 ms each step, ratio at most 3\n";
        Bench::closeOpenScreens(window);
        // A message from a screen means that it may not have shown what was timed, so the ratio is
        // withheld and the exit status becomes 1.
        if (prompts.failures > 0) {
            err << "bench_vendors: the screens reported " << prompts.failures << " messages\n";
            status = 1;
        } else {
            out << QStringLiteral("ratio %1\n").arg(both.ratio, 0, 'f', 2);
        }
    } catch (const DbError &error) {
        err << "bench_vendors: " << error.message() << '\n';
        status = 1;
    }
    // The installed prompts and clock are locals of main, so the pointers to them are taken back
    // before those objects go.
    Clock::install(nullptr);
    Prompts::install(nullptr);
    Settings::useStoreFile(QString());
    return status;
}
