// bench_finance_reports [--scale N] [database]: the finance reports over the benchmark database,
// each laid out by the report engine and written to PDF: the budget summary of every event,
// "Party Vendors - Estimates" over every vendor worksheet, the quote comparison of every category
// of the event with the most categories (its column message answered by the quiet prompts) and
// both layouts of the business directory. Baseline, in the same run and in turn with them: bare SQL
// reads of the same rows and the same texts drawn by a bare QPainter loop into a PDF file per report,
// as the reports are written. Prints rows, pages, time to the page model and to PDF of each, and
// last "ratio <median of the pairwise ratios of all the reports' time over all their baselines>".
#include "benchsupport.h"

#include "platform/connection.h"
#include "reportdoc/renderer.h"
#include "reports_lib/engine.h"
#include "reports_lib/report.h"
#include "widgets/notices.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

// Every vendor worksheet with its items.
const QString financeBenchWorksheetsSql = QStringLiteral(
    "SELECT Businesses.BusinessID, Businesses.BusinessName, Businesses.Address, Businesses.City, "
    "Businesses.State, Businesses.PostalCode, Businesses.Country, Businesses.BusinessPhone, "
    "Businesses.WWW, Businesses.Fax, BusinessPartyAssignments.BusinessAssignmentID, "
    "BusinessPartyAssignments.DeliveryDate, BusinessPartyAssignments.DeliveryTime, "
    "BusinessPartyAssignments.Tax AS WorksheetTax, BusinessPartyAssignments.Tip AS WorksheetTip, "
    "BusinessPartyAssignments.DeliveryAddress, BusinessPartyAssignments.CancellationPolicy, "
    "BusinessPartyAssignments.Notes, BusinessPartyAssignments.Deposit, "
    "BusinessPartyAssignments.DepositDue, BusinessPartyAssignments.DepositPaid, "
    "BusinessPartyAssignments.Pay1, BusinessPartyAssignments.Pay1Due, BusinessPartyAssignments.Pay1Paid, "
    "BusinessPartyAssignments.Pay2, BusinessPartyAssignments.Pay2Due, BusinessPartyAssignments.Pay2Paid, "
    "BusinessPartyAssignments.Balance, BusinessPartyAssignments.BalanceDue, "
    "BusinessPartyAssignments.BalancePaid, ExpenseCategories.Category, ExpenseItems.Item, "
    "ExpenseItems.Tax AS ItemTax, ExpenseItems.Tip AS ItemTip, ExpenseItems.Description, "
    "ExpenseItems.Qty, ExpenseItems.Price, CASE WHEN ExpenseItems.Item IS NULL THEN NULL ELSE "
    "ItemTotal(ExpenseItems.Price, ExpenseItems.Qty) END AS Amount, ExpenseItems.PaidBy, "
    "ExpenseItems.Purchased FROM Businesses INNER JOIN (ExpenseCategories INNER JOIN "
    "(BusinessPartyAssignments LEFT JOIN ExpenseItems ON BusinessPartyAssignments.BusinessAssignmentID = "
    "ExpenseItems.BusinessAssignmentID) ON ExpenseCategories.CategoryID = "
    "BusinessPartyAssignments.CategoryID) ON Businesses.BusinessID = BusinessPartyAssignments.BusinessID "
    "WHERE Businesses.IsActual=0 AND Businesses.IsBudget = 0 Order By ExpenseCategories.Category, "
    "Businesses.BusinessName, BusinessPartyAssignments.BusinessAssignmentID, ExpenseItems.Item");

// The visible vendors by name.
const QString financeBenchDirectoryByNameSql = QStringLiteral(
    "SELECT Businesses.BusinessID, Businesses.BusinessName, Businesses.Address, Businesses.City, "
    "Businesses.State, Businesses.PostalCode, Businesses.Country, Businesses.BusinessPhone, "
    "Businesses.Fax, Businesses.WWW, upper(substr(Businesses.BusinessName, 1, 1)) AS NameChar FROM "
    "Businesses WHERE Businesses.IsVisible = -1 AND Businesses.IsBudget = 0 AND Businesses.IsActual = 0 "
    "ORDER BY Businesses.BusinessName");

// The visible vendors by category.
const QString financeBenchDirectoryByCategorySql = QStringLiteral(
    "SELECT BusinessCategories.BusinessCategoryName, Businesses.BusinessID, Businesses.BusinessName, "
    "Businesses.Address, Businesses.City, Businesses.State, Businesses.PostalCode, Businesses.Country, "
    "Businesses.BusinessPhone, Businesses.Fax, Businesses.WWW, upper(substr(Businesses.BusinessName, 1, "
    "1)) AS NameChar FROM Businesses LEFT JOIN (CategoriesToBusinesses INNER JOIN BusinessCategories ON "
    "BusinessCategories.BusinessCategoryID = CategoriesToBusinesses.BusinessCategoryID) ON "
    "Businesses.BusinessID = CategoriesToBusinesses.BusinessID WHERE Businesses.IsVisible = -1 AND "
    "Businesses.IsBudget = 0 AND Businesses.IsActual = 0 ORDER BY "
    "BusinessCategories.BusinessCategoryName, Businesses.BusinessName");

// Rounds handed to Bench::alternate. The warm-up call of product() in main comes on top of these
// and is left out of the medians.
constexpr int financeRounds = 5;

// One report to print. The properties sit in a QVariantMap, so runWorkload sets them in key order,
// not in the order they were written here.
struct FinanceRun
{
    QString reportName;
    QVariantMap properties;
};

// A set of reports timed together, with the SQL reads that stand against them. runWorkload fills
// the measured fields and bareWorkload uses the documents among them, so a workload has to be run
// once before its baseline means anything.
struct Workload
{
    // The defaults allow a workload to start with a title alone and gain its runs and queries in a
    // loop, as the per-event and per-category ones do in main.
    Workload(QString name, QList<FinanceRun> reports = {}, QStringList reads = {})
        : title(std::move(name)), runs(std::move(reports)), baselineQueries(std::move(reads))
    {
    }
    QString title;
    QList<FinanceRun> runs;
    QStringList baselineQueries; // read in full by the baseline
    // measured
    int rows = 0;
    int pages = 0;
    // One entry for each call of runWorkload, summed over the workload's reports. The entries of
    // pdfMs contain this time too, so the two must not be added together.
    std::vector<double> modelMs;
    std::vector<double> pdfMs;
    // The pages of the latest run only, in the order of runs. The baseline draws its texts from
    // them.
    QList<ReportDoc::Document> documents;
};

// One run of every report of the workload: returns its milliseconds to PDF.
double runWorkload(Workload &w, const QString &database, const QString &pdf, FakePrinterBackend &printers)
{
    double model = 0;
    double total = 0;
    int rows = 0;
    int pages = 0;
    // Without this the documents of earlier rounds would pile up, and the baseline would draw more
    // pages in each round than the reports produced.
    w.documents.clear();
    for (const FinanceRun &run : w.runs) {
        // A fresh timer for each report, started before the factory, so creating the object and
        // setting its properties count as report time.
        QElapsedTimer timer;
        timer.start();
        Report factory;
        const auto object = factory.GetNewReport(run.reportName);
        for (auto it = run.properties.cbegin(); it != run.properties.cend(); ++it)
            static_cast<void>(object->setProperty(it.key(), it.value()));
        // Set after the run's own properties, so the database path and report name given here come
        // last even if the map holds the same keys.
        static_cast<void>(object->setProperty(QStringLiteral("ConnectionString"), database));
        static_cast<void>(object->setProperty(QStringLiteral("ReportName"), run.reportName));
        object->setPrinter(ReportPrinter(printers));
        // A failed report ends the whole benchmark, so no time of a partly built report gets into
        // the medians.
        if (!object->run())
            qFatal("%s failed: %s", qPrintable(run.reportName), qPrintable(object->errorText()));
        // The timer is read here but not restarted. If it shows 40 ms now and 55 ms after the PDF,
        // model grows by 40 and total by 55, which puts 15 ms on writing the PDF.
        model += Bench::msSince(timer);
        const QString problem = ReportDoc::writePdf(object->document(), pdf);
        if (!problem.isEmpty())
            qFatal("%s", qPrintable(problem));
        total += Bench::msSince(timer);
        // The counts and the kept document are taken after the last reading of the timer, so they
        // add nothing to the measured time.
        rows += dynamic_cast<Engine::Report *>(object.get())->dataControl().recordset().recordCount();
        pages += object->document().pageCount();
        w.documents.append(object->document());
    }
    w.modelMs.push_back(model);
    w.pdfMs.push_back(total);
    // Assigned rather than added to: each round replaces the counts, so the printed rows and pages
    // are those of one round.
    w.rows = rows;
    w.pages = pages;
    return total;
}

// The bare reads of the workload's rows and the same texts drawn page by page.
double bareWorkload(const Workload &w, Connection &c, const QString &pdf)
{
    // One timer spans the reads and the drawing, as the figure for a report spans its data, layout
    // and PDF.
    QElapsedTimer timer;
    timer.start();
    qint64 values = 0;
    for (const QString &sql : w.baselineQueries) {
        const Recordset rows = c.query(sql);
        values += rows.recordCount();
    }
    // A file per report, as the reports are written: each file embeds its fonts again.
    for (const ReportDoc::Document &document : w.documents)
        Bench::drawPageTexts({&document}, pdf);
    if (values < 0)
        qFatal("no rows");
    return Bench::msSince(timer);
}

// Takes the first column of each row, in the order the query gives; further columns are ignored. A
// query without rows gives an empty list, and the loops over it in main then add no reports.
QList<qint64> financeIds(Connection &c, const QString &sql)
{
    QList<qint64> ids;
    const Recordset rows = c.query(sql);
    for (const QVariantList &row : rows.rows())
        ids << row.at(0).toLongLong();
    return ids;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt chooses its platform plugin while QApplication is constructed, so this has to come first.
    // A value already set in the environment is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // Fixes the default locale, so that text formatted with it does not vary with the settings of
    // the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const Bench::Arguments args = Bench::arguments(QCoreApplication::arguments());
    if (!args.valid)
        return Bench::usage(QStringLiteral("bench_finance_reports"));
    // Holds the database and both PDF files and removes them when it is destroyed. It is declared
    // before the connection, so the connection is destroyed first.
    QTemporaryDir work;
    const QString database = work.filePath(QStringLiteral("KelvoraDB.mdb"));
    if (!Bench::prepareDatabase(args.database, database, QStringLiteral("bench_finance_reports"), args.scale))
        return 1;
    Bench::QuietPrompts prompts(false);
    // Prompts holds a pointer to this local object, which is why main installs nullptr again
    // before returning.
    Prompts::install(&prompts);
    FakePrinterBackend printers;
    printers.addPrinter({QStringLiteral("Letter printer"), {{QStringLiteral("Letter"), 1, QSizeF(12240, 15840)}}, {}, 1});
    // Serves the id lookups and the baseline reads. The reports are given the database path
    // instead.
    Connection c(database);

    QList<Workload> workloads;
    {
        Workload w(QStringLiteral("budget summary of every event"));
        // DISTINCT because an event has a row for each of its categories: an event with 12 of them
        // still gets one report and one baseline read. An event without categories gets neither.
        for (const qint64 party : financeIds(c, QStringLiteral("SELECT DISTINCT PartyID FROM ExpenseCategories ORDER BY PartyID"))) {
            w.runs << FinanceRun{QStringLiteral("Party Finances - Budget Summary"), {{QStringLiteral("PartyID"), party}}};
            w.baselineQueries << QStringLiteral(
                                     "SELECT ec.VendorRequired, ec.Category, w.WorksheetType, e.Price, e.Qty, e.Tax, e.Tip, w.Tax, w.Tip "
                                     "FROM ExpenseCategories ec JOIN BusinessPartyAssignments w ON w.CategoryID = ec.CategoryID "
                                     "JOIN ExpenseItems e ON e.BusinessAssignmentID = w.BusinessAssignmentID WHERE ec.PartyID = %1 "
                                     "ORDER BY ec.VendorRequired, ec.Category")
                                     .arg(party);
        }
        workloads << w;
    }
    // No properties are set, so no filter narrows the report, matching the baseline query over all
    // vendor worksheets.
    workloads << Workload(QStringLiteral("vendor estimates over every vendor worksheet"),
                          {FinanceRun{QStringLiteral("Party Vendors - Estimates"), {}}},
                          {financeBenchWorksheetsSql, QStringLiteral("SELECT * FROM BusinessContacts")});
    {
        Workload w(QStringLiteral("quote comparison of every category of one event"));
        // Yields at most one id. With events of 4, 9 and 6 categories it is the one with 9; a tie
        // is left to the database.
        const QList<qint64> party = financeIds(
            c, QStringLiteral("SELECT PartyID FROM ExpenseCategories GROUP BY PartyID ORDER BY count(*) DESC LIMIT 1"));
        // value(0) gives 0 for an empty list where at(0) would be out of range. The list is empty
        // only when ExpenseCategories has no rows, so this query then finds none either and the
        // workload stays without reports.
        for (const qint64 category : financeIds(c, QStringLiteral("SELECT CategoryID FROM ExpenseCategories WHERE PartyID = %1")
                                                       .arg(party.value(0)))) {
            // The report takes the whole clause, keyword included. For category 7 the text reads
            // Where ExpenseCategories.CategoryID = 7, with a space at either end.
            const QString filter = QStringLiteral(" Where ExpenseCategories.CategoryID = %1 ").arg(category);
            w.runs << FinanceRun{QStringLiteral("Party Vendors - Quote Comparison"), {{QStringLiteral("SQLWhere"), filter}}};
            w.baselineQueries << QStringLiteral(
                                     "SELECT e.Item, w.WorksheetType, b.BusinessName, e.Price, e.Qty, e.Tax, e.Tip, w.Tax, w.Tip "
                                     "FROM BusinessPartyAssignments w JOIN Businesses b ON b.BusinessID = w.BusinessID "
                                     "JOIN ExpenseItems e ON e.BusinessAssignmentID = w.BusinessAssignmentID "
                                     "WHERE w.CategoryID = %1 ORDER BY e.Item")
                                     .arg(category);
        }
        workloads << w;
    }
    for (const bool byName : {true, false}) {
        const QString name = byName ? QStringLiteral("Businesses by Business Name") : QStringLiteral("Businesses by Business Category");
        // The name is both the printed title and the key passed to GetNewReport, so rewording the
        // title here would ask for another report.
        workloads << Workload(name, {FinanceRun{name, {}}},
                              {(byName ? financeBenchDirectoryByNameSql : financeBenchDirectoryByCategorySql), QStringLiteral("SELECT * FROM BusinessContacts")});
    }

    const QString productPdf = work.filePath(QStringLiteral("product.pdf"));
    const QString barePdf = work.filePath(QStringLiteral("bare.pdf"));
    const auto product = [&] {
        double ms = 0;
        for (Workload &w : workloads)
            ms += runWorkload(w, database, productPdf, printers);
        return ms;
    };
    const auto baseline = [&] {
        double ms = 0;
        for (const Workload &w : workloads)
            ms += bareWorkload(w, c, barePdf);
        return ms;
    };
    // It also fills the documents of every workload, which the baseline draws from, so it must
    // stay ahead of Bench::alternate.
    product(); // the first run loads the fonts for both sides
    // Drops only the times of the warm-up, which would otherwise count in the medians. The
    // documents and counts stay.
    for (Workload &w : workloads) {
        w.modelMs.clear();
        w.pdfMs.clear();
    }
    const Bench::Paired result = Bench::alternate(financeRounds, product, baseline);
    std::printf("medians of %d rounds, reports and baselines in turn\n", result.rounds);
    for (const Workload &w : workloads)
        std::printf("%s: %d reports, %d rows, %d pages, page model %.1f ms, with PDF %.1f ms\n", qPrintable(w.title),
                    int(w.runs.size()), w.rows, w.pages, Bench::median(w.modelMs), Bench::median(w.pdfMs));
    std::printf("all reports %.1f ms, baselines (bare reads and QPainter loop) %.1f ms\n", result.productMs,
                result.baselineMs);
    std::printf("messages shown: %d\n", prompts.failures);
    // The median of the ratios, not the ratio of the medians above. Pairs of 200/100, 300/200 and
    // 330/110 ms give 2.0, 1.5 and 3.0, so 2.00 is printed, while the medians 300 and 110 would
    // give 2.73.
    std::printf("ratio %.2f\n", result.ratio);
    Prompts::install(nullptr);
    return 0;
}
