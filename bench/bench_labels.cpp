// bench_labels [--scale N] [benchmark database]: the merged addresses of every household of the
// family-and-friends list (2,000 at scale 1), rebuilt by the merge builder as the labels screen does
// for a new label set-up, then printed by rptLabels to a PDF of 30-up Letter label sheets, against a
// bare QPainter loop that draws the same lines at the same places into a PDF of the same pages; the
// print and the loop run in turn, round after round. It also prints once in a fresh process of its
// own and reports that print's time and the process's peak memory (getrusage ru_maxrss).
// Without a database one is made with make_bench_db (beside this program) at the scale in a
// temporary folder. The database given is not changed: the benchmark works on a copy.
#include "benchsupport.h"
#include "names/czeffunctions.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "reportdoc/renderer.h"
#include "reportdoc/textmetrics.h"
#include "reports_lib/report.h"
#include "widgets/notices.h"
#include "widgets/toldonce.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

#include <memory>
#include <vector>

namespace {

constexpr int labelRounds = 7;

QTextStream out(stdout);
QTextStream err(stderr);

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// The labels screen's print command for the set-up on label sheet 1 (the 30-up address sheet),
// starting at the first label.
std::unique_ptr<IReportObject> labelsReport(const QString &database, qint32 setupId)
{
    Connection c(database);
    const Recordset sheet = c.query(QStringLiteral("SELECT * FROM LabelDefinitions WHERE LabelID = 1"));
    Report factory;
    std::unique_ptr<IReportObject> report = factory.GetNewReport(QStringLiteral("rptLabels"));
    const QList<QPair<QString, QVariant>> properties = {
        {QStringLiteral("Envelopes"), false},
        {QStringLiteral("StartRow"), 1},
        {QStringLiteral("StartCol"), 1},
        {QStringLiteral("PaperSetupID"), setupId},
        {QStringLiteral("ConnectionString"), database},
        {QStringLiteral("PaperWidth"), sheet.value(QStringLiteral("Width"))},
        {QStringLiteral("PaperHeight"), sheet.value(QStringLiteral("Height"))},
        {QStringLiteral("TMargin"), sheet.value(QStringLiteral("TopMargin"))},
        {QStringLiteral("LMargin"), sheet.value(QStringLiteral("LeftMargin"))},
        {QStringLiteral("NumberAcross"), sheet.value(QStringLiteral("NumberAcross"))},
        {QStringLiteral("LabelWidth"), sheet.value(QStringLiteral("LabelWidth"))},
        {QStringLiteral("LabelHeight"), sheet.value(QStringLiteral("LabelHeight"))},
        {QStringLiteral("HPitch"), sheet.value(QStringLiteral("HPitch"))},
        {QStringLiteral("VPitch"), sheet.value(QStringLiteral("VPitch"))},
        {QStringLiteral("LAlignment"), 0},
        {QStringLiteral("FontName"), QStringLiteral("Arial")},
        {QStringLiteral("FontBold"), false},
        {QStringLiteral("FontItalic"), false},
        {QStringLiteral("FontSize"), 10},
        {QStringLiteral("FontColor"), 0}};
    for (const auto &[name, value] : properties) {
        if (!report->setProperty(name, value)) {
            err << "rptLabels refused " << name << '\n';
            return nullptr;
        }
    }
    return report;
}

// Prints the set-up once: query, layout and PDF. Returns the milliseconds taken, or -1; the time to
// the page model (query and layout) goes to layoutMs when given.
double printOnce(const QString &database, qint32 setupId, const QString &pdf, int *sheets = nullptr,
                 std::vector<double> *layoutMs = nullptr)
{
    QElapsedTimer timer;
    timer.start();
    const auto report = labelsReport(database, setupId);
    if (!report || !report->run()) {
        err << "the labels did not print: " << (report ? report->errorText() : QString()) << '\n';
        return -1;
    }
    if (layoutMs)
        layoutMs->push_back(double(timer.nsecsElapsed()) / 1e6);
    const QString problem = ReportDoc::writePdf(report->document(), pdf);
    if (!problem.isEmpty()) {
        err << problem << '\n';
        return -1;
    }
    if (sheets)
        *sheets = report->document().pageCount();
    return double(timer.nsecsElapsed()) / 1e6;
}

// One line of text where the renderer draws it.
struct Placed
{
    QPointF baseline;
    QString text;
};

QList<QList<Placed>> linesOf(const ReportDoc::Document &document)
{
    QList<QList<Placed>> pages;
    for (const ReportDoc::Page &page : document.pages) {
        QList<Placed> placed;
        for (const ReportDoc::Item &item : page.items) {
            const auto *text = std::get_if<ReportDoc::TextItem>(&item);
            if (!text)
                continue;
            const QFontMetricsF &metrics = ReportDoc::twipsMetrics(text->font);
            const double block = metrics.lineSpacing() * double(text->lines.size() - 1) + metrics.height();
            double top = text->rect.top() + (text->rect.height() - block) / 2;
            for (const QString &line : text->lines) {
                placed.append(Placed{QPointF(text->rect.left(), top + metrics.ascent()), line});
                top += metrics.lineSpacing();
            }
        }
        pages.append(placed);
    }
    return pages;
}

double bareLoop(const QList<QList<Placed>> &pages, const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    QPdfWriter writer(path);
    writer.setResolution(1440);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter(&writer);
    ReportDoc::FontSpec spec;
    spec.name = QStringLiteral("Arial");
    painter.setFont(ReportDoc::twipsFont(spec));
    bool first = true;
    for (const QList<Placed> &page : pages) {
        if (!first)
            writer.newPage();
        first = false;
        for (const Placed &p : page)
            painter.drawText(p.baseline, p.text);
    }
    painter.end();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The child process: one print, then its figures on one line.
int printChild(const QString &database, qint32 setupId, const QString &pdf)
{
    const double before = peakMegabytes();
    int sheets = 0;
    const double ms = printOnce(database, setupId, pdf, &sheets);
    if (ms < 0)
        return 1;
    out << "child " << ms << ' ' << peakMegabytes() << ' ' << before << ' ' << sheets << '\n';
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args.at(1) == QLatin1String("--print-once"))
        return printChild(args.at(2), args.at(3).toInt(), args.at(4));

    const Bench::Arguments parsed = Bench::arguments(args);
    if (!parsed.valid)
        return Bench::usage(QStringLiteral("bench_labels"));
    QTemporaryDir work;
    const QString database = work.filePath(QStringLiteral("KelvoraDB.mdb"));
    if (!Bench::prepareDatabase(parsed.database, database, QStringLiteral("bench_labels"), parsed.scale))
        return 1;

    CDBConnection::setDataFolderProvider([path = work.path()] { return path; });
    Bench::QuietPrompts prompts;
    Prompts::install(&prompts);

    // A new label set-up of the family-and-friends list, its merge rows rebuilt as the screen does.
    qint32 setupId = 0;
    int addresses = 0;
    double rebuildMs = 0;
    try {
        Connection c(database);
        Bench::DatabaseContext context(c);
        const qint32 list = context.FamilyAndFriendsPartyID();
        c.execute(QStringLiteral("INSERT INTO LabelSetup (PartyID, LabelTypeID) VALUES (?, 99)"), {list});
        setupId = qint32(c.lastInsertId());
        CZefFunctions builder(context);
        rebuildMs = Bench::elapsedMs([&] { builder.GetMergeNames(list, setupId, NameOwner::Label, ListKind::FamilyAndFriends); });
        addresses = c.scalar(QStringLiteral("SELECT count(*) FROM LabelText WHERE LabelSetupID = ?"), {setupId}).toInt();
        if (addresses == 0 || prompts.failures > 0) {
            err << "bench_labels: the merge builder wrote no rows or reported an error\n";
            return 1;
        }
    } catch (const DbError &e) {
        err << "bench_labels: " << e.message() << '\n';
        return 1;
    }

    // One print in a fresh process: its time and the peak memory of the whole process.
    QProcess child;
    QElapsedTimer childTimer;
    childTimer.start();
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--print-once"), database, QString::number(setupId), work.filePath(QStringLiteral("child.pdf"))});
    child.waitForFinished(600000);
    const double childWall = double(childTimer.nsecsElapsed()) / 1e6;
    const QStringList figures = QString::fromUtf8(child.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
    if (child.exitCode() != 0 || figures.size() != 5) {
        err << "bench_labels: the printing process failed: " << child.readAllStandardError() << '\n';
        return 1;
    }

    int sheets = 0;
    QList<QList<Placed>> lines;
    std::vector<double> layoutMs;
    const auto engine = [&] {
        const double ms = printOnce(database, setupId, work.filePath(QStringLiteral("labels.pdf")), &sheets, &layoutMs);
        if (ms < 0)
            qFatal("the labels did not print");
        return ms;
    };
    const auto bare = [&] { return bareLoop(lines, work.filePath(QStringLiteral("bare.pdf"))); };
    {
        const auto report = labelsReport(database, setupId);
        if (!report || !report->run())
            return 1;
        lines = linesOf(report->document());
    }
    // The labels screen prints with its own connection to the database open, so a print finds the
    // database open and its schema read; the rounds print the same way.
    Connection screenConnection(database);
    engine(); // the first print loads the fonts for both sides
    layoutMs.clear();
    const Bench::Paired result = Bench::alternate(labelRounds, engine, bare);

    out.setRealNumberNotation(QTextStream::FixedNotation);
    out.setRealNumberPrecision(1);
    out << "addresses " << addresses << ", sheets " << sheets << " (30-up Letter), medians of " << result.rounds
        << " rounds, print and bare loop in turn\n";
    out << "merge rows rebuilt by the builder for the new set-up: " << rebuildMs << " ms\n";
    out << "rptLabels (query, layout, PDF): " << result.productMs << " ms, " << sheets / result.productMs * 1e3
        << " sheets/s; query and layout to the page model " << Bench::median(layoutMs) << " ms\n";
    out << "bare QPainter loop (same lines, same places): " << result.baselineMs << " ms, "
        << sheets / result.baselineMs * 1e3 << " sheets/s\n";
    out << "one print in a fresh process: " << figures.at(1).toDouble() << " ms, process " << childWall
        << " ms from start to exit; peak memory " << figures.at(2).toDouble() << " MB (before printing "
        << figures.at(3).toDouble() << " MB)\n";
    out << "goal: the print at most 1.2 times its loop; a fresh print of 2,000 addresses under 300 ms\n";
    out.setRealNumberPrecision(2);
    out << "ratio " << result.ratio << '\n';
    return 0;
}
