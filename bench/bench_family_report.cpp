// bench_family_report [--scale N] [database]: "Family And Friends" over every household of the
// benchmark database, laid out by the report engine and written to PDF. Baseline, in the same run
// and in turn with it: the households and all their contacts read set-based and the same texts
// drawn into a PDF by a bare QPainter loop. Prints households, pages, the times and pages per
// second, and last "ratio <median of the pairwise ratios>".
#include "benchsupport.h"

#include "platform/connection.h"
#include "reportdoc/renderer.h"
#include "reports_lib/engine.h"
#include "reports_lib/report.h"
#include "widgets/notices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

// The named households with their heads, by the heads' names.
const QString familyBenchHouseholdsSql = QStringLiteral(
    "SELECT GroupIDs.GroupID, GroupIDs.Label, GroupIDs.Category, GroupIDs.HPhone, GuestNames.GLName, "
    "NameSection(GuestNames.GLName) AS NameChar FROM GroupIDs INNER JOIN GuestNames ON GroupIDs.GroupID "
    "= GuestNames.GroupID  Where GuestNames.Type = 0 AND EXISTS (SELECT 1 FROM GuestNames named WHERE "
    "named.GroupID = GroupIDs.GroupID AND named.GuestOf = 0 AND (trim(coalesce(named.GFName, '')) <> '' "
    "OR trim(coalesce(named.GLName, '')) <> '')) ORDER BY GuestNames.GLName COLLATE USERLOCALE, "
    "GuestNames.GFName COLLATE USERLOCALE");

// Every member's phone numbers and e-mail addresses, one row each.
const QString familyBenchContactsSql = QStringLiteral(
    "SELECT GroupID, Type, trim(GFName || ' ' || GSuffix) AS Name, '(W) ' || GuestNames.WPhone AS "
    "Contact, 1 AS Channel FROM GuestNames WHERE GuestNames.WPhone <> '' AND 1 = 1 UNION SELECT GroupID, "
    "Type, trim(GFName || ' ' || GSuffix) AS Name, '(PM) ' || GuestNames.PMPhone AS Contact, 2 AS "
    "Channel FROM GuestNames WHERE GuestNames.PMPhone <> '' AND 1 = 1 UNION SELECT GroupID, Type, "
    "trim(GFName || ' ' || GSuffix) AS Name, '(WM) ' || GuestNames.BMPhone AS Contact, 3 AS Channel FROM "
    "GuestNames WHERE GuestNames.BMPhone <> '' AND 1 = 1 UNION SELECT GroupID, Type, trim(GFName || ' ' "
    "|| GSuffix) AS Name, '(F) ' || GuestNames.FPhone AS Contact, 4 AS Channel FROM GuestNames WHERE "
    "GuestNames.FPhone <> '' AND 1 = 1 UNION SELECT GroupID, Type, trim(GFName || ' ' || GSuffix) AS "
    "Name, '(H) ' || GuestNames.PersonalEMail AS Contact, 5 AS Channel FROM GuestNames WHERE "
    "GuestNames.PersonalEMail <> '' AND 1 = 1 UNION SELECT GroupID, Type, trim(GFName || ' ' || GSuffix) "
    "AS Name, '(W) ' || GuestNames.BusinessEMail AS Contact, 6 AS Channel FROM GuestNames WHERE "
    "GuestNames.BusinessEMail <> '' AND 1 = 1 ORDER BY GroupID, Type, Name COLLATE USERLOCALE, Channel");

// An odd number of rounds makes the median a time that was really measured, not a mean of two.
constexpr int familyRounds = 5;

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is constructed, which is when Qt reads it. An empty value is treated
    // like an unset one.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // Fixes the default locale, so text formatted through it does not vary with the machine's
    // regional settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const Bench::Arguments args = Bench::arguments(QCoreApplication::arguments());
    if (!args.valid)
        return Bench::usage(QStringLiteral("bench_family_report"));
    QTemporaryDir work;
    const QString database = work.filePath(QStringLiteral("KelvoraDB.mdb"));
    if (!Bench::prepareDatabase(args.database, database, QStringLiteral("bench_family_report"), args.scale))
        return 1;
    Bench::QuietPrompts prompts(false);
    Prompts::install(&prompts);
    FakePrinterBackend printers;
    // The size is Letter, 8.5 by 11 inches, at 1440 units to the inch: 8.5 * 1440 = 12240 and 11 *
    // 1440 = 15840. A made-up printer keeps the paper the same on machines with other printers or
    // none.
    printers.addPrinter({QStringLiteral("Letter printer"), {{QStringLiteral("Letter"), 1, QSizeF(12240, 15840)}}, {}, 1});
    // Serves the baseline's reads only; the report is given the database path through its
    // ConnectionString property.
    Connection c(database);
    const QString productPdf = work.filePath(QStringLiteral("product.pdf"));
    const QString barePdf = work.filePath(QStringLiteral("bare.pdf"));

    // The last document laid out, written by the report side and drawn by the baseline. The
    // baseline therefore needs a report run before it.
    ReportDoc::Document pages;
    int households = 0;
    std::vector<double> modelMs;
    // Builds a new report from the factory each time, so creating it and setting its properties
    // are part of the measured time. Properties and printer must be set before run. A failure ends
    // the program through qFatal, so no figures are printed for a broken report.
    const auto product = [&] {
        QElapsedTimer timer;
        timer.start();
        Report factory;
        const auto report = factory.GetNewReport(QStringLiteral("Family And Friends"));
        const QList<QPair<QString, QVariant>> properties{
            {QStringLiteral("TimeFormat"), QStringLiteral("h:nn AP")}, {QStringLiteral("DateFormat"), QStringLiteral("MM/dd/yyyy")},
            {QStringLiteral("ConnectionString"), database},          {QStringLiteral("SQLWhere"), QString()},
            {QStringLiteral("SQLOrderBy"), QString()},               {QStringLiteral("Criteria"), QString()},
            {QStringLiteral("ReportName"), QStringLiteral("Family And Friends")}};
        for (const auto &property : properties)
            static_cast<void>(report->setProperty(property.first, property.second));
        report->setPrinter(ReportPrinter(printers));
        if (!report->run())
            qFatal("the report failed: %s", qPrintable(report->errorText()));
        // Taken midway on a timer that keeps running: 300 ms here and 420 ms at the return mean
        // that about 120 ms went into the PDF and the steps after it.
        modelMs.push_back(Bench::msSince(timer));
        // Returns the problem as text; an empty text means that the PDF was written.
        const QString problem = ReportDoc::writePdf(report->document(), productPdf);
        if (!problem.isEmpty())
            qFatal("%s", qPrintable(problem));
        // The cast reaches the engine's own report class, whose data control holds the recordset;
        // its rows are the households printed.
        households = dynamic_cast<Engine::Report *>(report.get())->dataControl().recordset().recordCount();
        pages = report->document();
        return Bench::msSince(timer);
    };
    const auto baseline = [&] {
        QElapsedTimer timer;
        timer.start();
        const Recordset rows = c.query(familyBenchHouseholdsSql);
        const Recordset contacts = c.query(familyBenchContactsSql);
        if (rows.recordCount() + contacts.recordCount() < 0)
            qFatal("no rows");
        // Draws the texts of the report's own pages, so both PDFs carry the same text while the
        // baseline spends no time on layout.
        Bench::drawPageTexts({&pages}, barePdf);
        return Bench::msSince(timer);
    };
    product(); // the first run loads the fonts for both sides
    // Drops the warm-up's time, so the page model median covers the measured rounds only.
    modelMs.clear();
    // Taking turns spreads slow spells of the machine over both sides instead of loading them on
    // one.
    const Bench::Paired result = Bench::alternate(familyRounds, product, baseline);
    std::printf("medians of %d rounds, report and baseline in turn\n", result.rounds);
    // The rate is based on the time including the PDF: 500 pages in 2000 ms are 250 pages/s.
    std::printf("%d households, %d pages: page model %.1f ms, with PDF %.1f ms (%.0f pages/s)\n", households, pages.pageCount(),
                Bench::median(modelMs), result.productMs, pages.pageCount() * 1000.0 / result.productMs);
    std::printf("baseline (set-based reads and QPainter loop) %.1f ms\n", result.baselineMs);
    std::printf("messages shown: %d\n", prompts.failures);
    // Can differ from the quotient of the two medians printed above. Pairs of 300/100, 200/100 and
    // 400/200 ms have ratios 3, 2 and 2, so the median is 2, while the medians 300 and 100 would
    // give 3.
    std::printf("ratio %.2f\n", result.ratio);
    // The prompts object is a local of main, so it is uninstalled before it is destroyed.
    Prompts::install(nullptr);
    return 0;
}
