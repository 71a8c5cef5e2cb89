// bench_gifts_report [--scale N] [database]: "Gifts by Party" over every event of a copy of the
// benchmark database, laid out by the report engine and written to PDF. The copy is made to track
// gifts on every event, and every invited household gets a gift and two other gifts (the database
// holds no OtherGifts rows). Baseline, in the same run and in turn with it: bare SQL reads of the same
// rows (the households and their other gifts) and the report's texts drawn into a PDF by a bare
// QPainter loop. Prints rows, pages and pages per second, and last "ratio <median of the pairwise
// ratios of report over baseline>".
#include "benchsupport.h"

#include "platform/connection.h"
#include "platform/printer.h"
#include "reportdoc/renderer.h"
#include "reports_lib/engine.h"
#include "reports_lib/report.h"
#include "widgets/notices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The gifts of the households of every event that tracks gifts, from their primary invitees.
const QString giftsBenchHouseholdsSql = QStringLiteral(
    "SELECT Parties.PartyName, Parties.GivenBy, Parties.Date, Parties.Time, Parties.Theme, "
    "Parties.Address, Parties.City, Parties.State, Parties.PostalCode, Parties.Country, "
    "Parties.EstGuests, Parties.Style, Parties.Colors, Parties.FoodService, Parties.Notes, "
    "PartyDetails.FormalLabel, PartyDetails.CasualLabel, PartyDetails.GReceived, "
    "PartyDetails.GDateReceived, PartyDetails.GThankYou, PartyDetails.GDateThankYou, "
    "PartyDetails.GDescription, PartyDetails.MonetaryGift, PartyDetails.PartyID, Parties.PartyID, "
    "PartyDetails.GroupID, PartyDetails.PartyGroupID, Invitees.[Primary] FROM ((Parties INNER JOIN "
    "(GroupIDs INNER JOIN PartyDetails ON GroupIDs.GroupID = PartyDetails.GroupID) ON Parties.PartyID = "
    "PartyDetails.PartyID) INNER JOIN GuestNames ON GroupIDs.GroupID = GuestNames.GroupID) INNER JOIN "
    "Invitees ON (Parties.PartyID = Invitees.PartyID) AND (GuestNames.GuestID = Invitees.GuestID)  Where "
    "Parties.TrackGifts = -1  and Invitees.[Primary] = -1 ORDER BY Parties.PartyName, Parties.PartyID, "
    "GuestNames.GLName COLLATE USERLOCALE, GuestNames.GSuffix COLLATE USERLOCALE, GuestNames.GFName "
    "COLLATE USERLOCALE");

// The other gifts of the same households.
const QString giftsBenchOtherGiftsSql = QStringLiteral(
    "SELECT PartyGroupID, IFNULL(CAST(Qty AS TEXT), '') || ' ' || IFNULL(Item, '') || IFNULL(' - ' || "
    "Description, '') AS Gift FROM OtherGifts WHERE PartyGroupID IN (SELECT PartyDetails.PartyGroupID "
    "FROM ((Parties INNER JOIN (GroupIDs INNER JOIN PartyDetails ON GroupIDs.GroupID = "
    "PartyDetails.GroupID) ON Parties.PartyID = PartyDetails.PartyID) INNER JOIN GuestNames ON "
    "GroupIDs.GroupID = GuestNames.GroupID) INNER JOIN Invitees ON (Parties.PartyID = Invitees.PartyID) "
    "AND (GuestNames.GuestID = Invitees.GuestID)  Where Parties.TrackGifts = -1  and Invitees.[Primary] "
    "= -1 ) ORDER BY PartyGroupID, OtherGiftID");

constexpr int giftsBenchRounds = 5;
const QString giftsBenchFilter = QStringLiteral(" Where Parties.TrackGifts = -1 ");

// Every event tracks gifts; every invited household of an event has a gift and two other gifts.
void giftsBenchWriteGifts(Connection &c)
{
    c.execute(QStringLiteral("BEGIN"));
    c.execute(QStringLiteral("UPDATE Parties SET TrackGifts = -1 WHERE PartyID IN (SELECT DISTINCT PartyID FROM PartyDetails) "
                             "AND PartyID <> 2"));
    c.execute(QStringLiteral("UPDATE PartyDetails SET GDescription = IFNULL(GDescription, 'Silver candlesticks'), "
                             "GReceived = -1, GDateReceived = IFNULL(GDateReceived, '2025-11-02 00:00:00') "
                             "WHERE PartyID IN (SELECT PartyID FROM Parties WHERE TrackGifts = -1)"));
    for (const char *gift : {"(1, 'Kiddush cup', 'sterling')", "(2, 'Picture frame', NULL)"}) {
        c.execute(QStringLiteral("INSERT INTO OtherGifts (PartyGroupID, Qty, Item, Description) "
                                 "SELECT PartyGroupID, g.column1, g.column2, g.column3 FROM PartyDetails, (VALUES %1) AS g "
                                 "WHERE PartyID IN (SELECT PartyID FROM Parties WHERE TrackGifts = -1)")
                      .arg(QLatin1String(gift)));
    }
    c.execute(QStringLiteral("COMMIT"));
}

struct GiftsBenchRun
{
    int rows = 0;
    int pages = 0;
    ReportDoc::Document document;
};

// The whole print: the report as the catalogue configures it, laid out and written to PDF.
double giftsBenchReport(GiftsBenchRun &run, const QString &database, const QString &pdf, FakePrinterBackend &printers)
{
    QElapsedTimer timer;
    timer.start();
    Report factory;
    const auto object = factory.GetNewReport(QStringLiteral("Gifts by Party"));
    const QList<QPair<QString, QVariant>> properties{{QStringLiteral("TimeFormat"), QStringLiteral("h:nn AP")},
                                                    {QStringLiteral("DateFormat"), QStringLiteral("MM/dd/yyyy")},
                                                    {QStringLiteral("ConnectionString"), database},
                                                    {QStringLiteral("SQLWhere"), giftsBenchFilter},
                                                    {QStringLiteral("SQLOrderBy"), QString()},
                                                    {QStringLiteral("Criteria"), QStringLiteral("Every event")},
                                                    {QStringLiteral("ReportName"), QStringLiteral("Gifts by Party")}};
    for (const auto &property : properties)
        static_cast<void>(object->setProperty(property.first, property.second));
    object->setPrinter(ReportPrinter(printers));
    if (!object->run())
        qFatal("Gifts by Party failed: %s", qPrintable(object->errorText()));
    const QString problem = ReportDoc::writePdf(object->document(), pdf);
    if (!problem.isEmpty())
        qFatal("%s", qPrintable(problem));
    const double ms = Bench::msSince(timer);
    run.rows = dynamic_cast<Engine::Report *>(object.get())->dataControl().recordset().recordCount();
    run.pages = object->document().pageCount();
    run.document = object->document();
    return ms;
}

// The bare reads of the same rows and the report's texts drawn page by page.
double giftsBenchBare(const ReportDoc::Document &document, Connection &c, const QString &pdf)
{
    QElapsedTimer timer;
    timer.start();
    const Recordset households = c.query(giftsBenchHouseholdsSql);
    const Recordset others = c.query(giftsBenchOtherGiftsSql);
    if (households.recordCount() + others.recordCount() < 0)
        qFatal("no rows");
    Bench::drawPageTexts({&document}, pdf);
    return Bench::msSince(timer);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const Bench::Arguments args = Bench::arguments(QCoreApplication::arguments());
    if (!args.valid)
        return Bench::usage(QStringLiteral("bench_gifts_report"));
    QTemporaryDir work;
    const QString database = work.filePath(QStringLiteral("KelvoraDB.mdb"));
    if (!Bench::prepareDatabase(args.database, database, QStringLiteral("bench_gifts_report"), args.scale))
        return 1;
    Bench::QuietPrompts prompts(false);
    Prompts::install(&prompts);
    FakePrinterBackend printers;
    printers.addPrinter({QStringLiteral("Letter printer"), {{QStringLiteral("Letter"), 1, QSizeF(12240, 15840)}}, {}, 1});
    Connection c(database);
    giftsBenchWriteGifts(c);

    const QString productPdf = work.filePath(QStringLiteral("product.pdf"));
    const QString barePdf = work.filePath(QStringLiteral("bare.pdf"));
    GiftsBenchRun run;
    giftsBenchReport(run, database, productPdf, printers); // the first run loads the fonts for both sides
    const Bench::Paired result = Bench::alternate(
        giftsBenchRounds, [&] { return giftsBenchReport(run, database, productPdf, printers); },
        [&] { return giftsBenchBare(run.document, c, barePdf); });
    std::printf("medians of %d rounds, report and baseline in turn\n", result.rounds);
    std::printf("%d households, %d pages: report to PDF %.1f ms (%.0f pages/s), bare reads and QPainter loop %.1f ms\n",
                run.rows, run.pages, result.productMs, run.pages / (result.productMs / 1000.0), result.baselineMs);
    std::printf("messages shown: %d\n", prompts.failures);
    std::printf("ratio %.2f\n", result.ratio);
    Prompts::install(nullptr);
    return 0;
}
