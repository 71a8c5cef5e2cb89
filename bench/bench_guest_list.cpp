// bench_guest_list [--scale N] [database]: "Guest List - with notes" over every event of the
// benchmark database, laid out by the report engine and written to PDF. Baseline, in the same run
// and in turn with it: the bare SQL reads of the same rows, every party's counts (one grouped read,
// as the report reads them) and the guests' e-mail addresses, and the same texts drawn into a PDF
// by a bare QPainter loop. Prints rows, pages, the times and pages per second, the page model's
// time per row with and without the bare SQL reads' time per row, and last
// "ratio <median of the pairwise ratios>".
#include "benchsupport.h"

#include "platform/connection.h"
#include "platform/preparedstatement.h"
#include "reportdoc/renderer.h"
#include "reports_lib/engine.h"
#include "reports_lib/report.h"
#include "widgets/notices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

// The report's households: one row per event and household, from its primary invitee.
const QString guestListBenchHouseholdsSql = QStringLiteral(
    "SELECT [Parties].[PartyID], [Parties].[PartyName], [Parties].[GivenBy], [Parties].[Date], "
    "[Parties].[Time], [Parties].[Address], [Parties].[City], [Parties].[State], [Parties].[PostalCode], "
    "[Parties].[Country], [Parties].[Notes] AS PartyNotes, [PartyDetails].[FormalLabel], "
    "[PartyDetails].[CasualLabel], [GroupIDs].[HPhone], [GroupIDs].[Notes] AS GroupNotes, "
    "[GroupIDs].[Category], [PartyDetails].[GroupID] AS HouseholdID FROM Parties INNER JOIN (((GroupIDs "
    "INNER JOIN GuestNames ON GroupIDs.GroupID = GuestNames.GroupID) INNER JOIN PartyDetails ON "
    "GroupIDs.GroupID = PartyDetails.GroupID) INNER JOIN Invitees ON GuestNames.GuestID = "
    "Invitees.GuestID) ON (Parties.PartyID = Invitees.PartyID) AND (Parties.PartyID = "
    "PartyDetails.PartyID)  Where Invitees.[Primary] = -1 ORDER BY Parties.Date, Parties.PartyName, "
    "Parties.PartyID");

// The guests, adults and children invited to each event.
const QString guestListBenchCountsSql = QStringLiteral(
    "SELECT Invitees.PartyID, Count(1) AS NumGuests, Count(CASE WHEN GuestNames.Type < 2 THEN 1 END) AS "
    "NumAdults, Count(CASE WHEN GuestNames.Type = 2 THEN 1 END) AS NumChildren FROM (GroupIDs INNER JOIN "
    "GuestNames ON GroupIDs.GroupID = GuestNames.GroupID) INNER JOIN Invitees ON GuestNames.GuestID = "
    "Invitees.GuestID  GROUP BY Invitees.PartyID");

// The guests of the listed events, stepped through with every value taken, as the report reads
// them for its households' counts and e-mail addresses.
qint64 guestListBenchReadGuests(Connection &c, const Recordset &households)
{
    QSet<qint64> parties;
    const int partyColumn = households.fieldIndex(QStringLiteral("PartyID"));
    for (const QVariantList &row : households.rows())
        parties.insert(row.at(partyColumn).toLongLong());
    QStringList keys;
    for (const qint64 id : parties)
        keys << QString::number(id);
    PreparedStatement guests(
        c, QStringLiteral("SELECT Invitees.PartyID, GuestNames.GroupID, GuestNames.PersonalEMail, GuestNames.BusinessEMail "
                          "FROM GuestNames INNER JOIN Invitees ON GuestNames.GuestID = Invitees.GuestID "
                          "WHERE Invitees.PartyID IN (%1) ORDER BY Invitees.PartyID, GuestNames.GroupID, GuestNames.Type, "
                          "GuestNames.GuestID")
               .arg(keys.join(QLatin1Char(','))));
    guests.start();
    qint64 read = 0;
    while (guests.next())
        read += guests.integer64(0) + guests.integer64(1) + guests.text(2).size() + guests.text(3).size();
    return read;
}

constexpr int guestListRounds = 5;

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const Bench::Arguments args = Bench::arguments(QCoreApplication::arguments());
    if (!args.valid)
        return Bench::usage(QStringLiteral("bench_guest_list"));
    QTemporaryDir work;
    const QString database = work.filePath(QStringLiteral("KelvoraDB.mdb"));
    if (!Bench::prepareDatabase(args.database, database, QStringLiteral("bench_guest_list"), args.scale))
        return 1;
    Bench::QuietPrompts prompts(false);
    Prompts::install(&prompts);
    FakePrinterBackend printers;
    printers.addPrinter({QStringLiteral("Letter printer"), {{QStringLiteral("Letter"), 1, QSizeF(12240, 15840)}}, {}, 1});
    Connection c(database);
    const QString productPdf = work.filePath(QStringLiteral("product.pdf"));
    const QString barePdf = work.filePath(QStringLiteral("bare.pdf"));

    ReportDoc::Document pages;
    int households = 0;
    std::vector<double> modelMs, sqlMs;
    const auto product = [&] {
        QElapsedTimer timer;
        timer.start();
        Report factory;
        const auto report = factory.GetNewReport(QStringLiteral("Guest List - with notes"));
        const QList<QPair<QString, QVariant>> properties{
            {QStringLiteral("TimeFormat"), QStringLiteral("h:nn AP")}, {QStringLiteral("DateFormat"), QStringLiteral("MM/dd/yyyy")},
            {QStringLiteral("ConnectionString"), database},          {QStringLiteral("SQLWhere"), QString()},
            {QStringLiteral("SQLOrderBy"), QString()},               {QStringLiteral("Criteria"), QString()},
            {QStringLiteral("ReportName"), QStringLiteral("Guest List - with notes")}};
        for (const auto &property : properties)
            static_cast<void>(report->setProperty(property.first, property.second));
        report->setPrinter(ReportPrinter(printers));
        if (!report->run())
            qFatal("the report failed: %s", qPrintable(report->errorText()));
        modelMs.push_back(Bench::msSince(timer));
        const QString problem = ReportDoc::writePdf(report->document(), productPdf);
        if (!problem.isEmpty())
            qFatal("%s", qPrintable(problem));
        households = dynamic_cast<Engine::Report *>(report.get())->dataControl().recordset().recordCount();
        pages = report->document();
        return Bench::msSince(timer);
    };
    const auto baseline = [&] {
        QElapsedTimer timer;
        timer.start();
        const Recordset rows = c.query(guestListBenchHouseholdsSql);
        qint64 values = rows.recordCount();
        values += c.query(guestListBenchCountsSql).recordCount();
        values += guestListBenchReadGuests(c, rows);
        if (values < 0)
            qFatal("no rows");
        sqlMs.push_back(Bench::msSince(timer));
        Bench::drawPageTexts({&pages}, barePdf);
        return Bench::msSince(timer);
    };
    product(); // the first run loads the fonts for both sides
    modelMs.clear();
    const Bench::Paired result = Bench::alternate(guestListRounds, product, baseline);
    std::printf("medians of %d rounds, report and baseline in turn\n", result.rounds);
    std::printf("%d rows (households of every event), %d pages: page model %.1f ms, with PDF %.1f ms (%.0f pages/s)\n", households, pages.pageCount(),
                Bench::median(modelMs), result.productMs, pages.pageCount() * 1000.0 / result.productMs);
    std::printf("baseline (set-based reads and QPainter loop) %.1f ms\n", result.baselineMs);
    // What the page model adds to reading its rows: the goal is a time per row that stays flat as
    // the rows grow.
    const double modelMedian = Bench::median(modelMs);
    const double sqlMedian = Bench::median(sqlMs);
    std::printf("page model per row %.1f us; its bare SQL reads %.1f ms (%.1f us per row); the page model less its SQL reads "
                "%.1f us per row\n",
                modelMedian * 1000 / households, sqlMedian, sqlMedian * 1000 / households, (modelMedian - sqlMedian) * 1000 / households);
    std::printf("messages shown: %d\n", prompts.failures);
    std::printf("ratio %.2f\n", result.ratio);
    Prompts::install(nullptr);
    return 0;
}
