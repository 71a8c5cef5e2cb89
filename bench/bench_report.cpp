// bench_report [--scale N] [database]: a grouped report of 2,000 households (times the scale) laid
// out by the report engine and written to PDF, against a bare QPainter loop that draws the same
// texts at the same places into a PDF of the same pages; the two run in turn, round after round.
// Without a database it makes one of its own (the households in 12 categories); with one (the
// benchmark database) it reads its first households. Prints pages per second of each (medians) and,
// last, "ratio <median of engine time / bare loop time of each round>".
#include "benchsupport.h"

#include "platform/connection.h"
#include "reportdoc/renderer.h"
#include "reportdoc/textmetrics.h"
#include "reports_lib/engine.h"
#include "schema/schema.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace Engine;

namespace {

// Rows at scale 1. main multiplies this by the scale and uses the product twice: as the number of
// households makeDatabase writes and as the LIMIT of the report's query, so a larger database
// given on the command line adds no rows.
constexpr int reportRowsAtScale1 = 2000;
// Rounds that count; the warm-up run in main comes on top of them.
constexpr int reportRounds = 7;

// Returns the path of the new database, or an empty string when the schema could not be created,
// which main turns into exit code 1.
QString makeDatabase(const QString &folder, int rowCount)
{
    const QString path = folder + QStringLiteral("/bench_report.mdb");
    const QString problem = Schema::createDatabase(path);
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        return QString();
    }
    Connection c(path);
    // One transaction around all the inserts: without it every INSERT would be committed by
    // itself, which is far slower in SQLite.
    c.beginTrans();
    const char *categories[] = {"Family", "Friends", "Work", "School", "Synagogue", "Neighbours",
                                "Camp", "Sports", "Music", "Travel", "Cousins", "Old friends"};
    const char *cities[] = {"Boston", "Newton", "Brookline", "Chicago", "Denver", "Austin"};
    for (int i = 1; i <= rowCount; ++i) {
        // Row 1 becomes category 7 (Sports), city 1 (Newton), zip 02101, phone 617-555-1001,
        // Household 0001. As 7 and 12 share no factor, 12 rows in a row take 12 different
        // categories, so the query's sort has to gather each category from the whole table. The
        // zero padding keeps text order equal to number order up to row 9999.
        c.execute(QStringLiteral("INSERT INTO GroupIDs (GroupID, Category, City, State, PostalCode, HPhone, LookUp) "
                                 "VALUES (?, ?, ?, 'MA', ?, ?, ?)"),
                  {i, QString::fromLatin1(categories[(i * 7) % 12]), QString::fromLatin1(cities[i % 6]),
                   QStringLiteral("0%1").arg(2100 + i % 300), QStringLiteral("617-555-%1").arg(1000 + i),
                   QStringLiteral("Household %1").arg(i, 4, 10, QLatin1Char('0'))});
    }
    c.commitTrans();
    return path;
}

// Adds a one-line field at the top edge of the section, bound to the column. The field is returned
// so that the caller can go on setting it up, as the category's bold font and the count's summary
// are below.
Field *field(Section &section, const char *name, const char *column, double left, double width)
{
    auto *f = section.add<Field>(QString::fromLatin1(name));
    f->dataField = QString::fromLatin1(column);
    f->left = left;
    f->top = 0;
    f->width = width;
    f->height = 270;
    return f;
}

// Households by category: title and column headings on every page, a category header, one line a
// household, a count per category, page n of m.
class HouseholdsReport final : public Report
{
public:
    // Only describes the report; main has to call run() before there is a document.
    HouseholdsReport(const QString &database, int rowCount) : Report(QStringLiteral("benchHouseholds"))
    {
        dataControl().connectionString = database;
        // The inner SELECT takes the first households by GroupID and the outer one sorts them.
        // With a single SELECT the LIMIT would apply after the sort and keep whole categories from
        // the start of the alphabet instead. One is 1 on each row, so that its sum is the number
        // of households.
        dataControl().source = QStringLiteral(
            "SELECT Category, LookUp, City, State, PostalCode, HPhone, 1 AS One FROM "
            "(SELECT * FROM GroupIDs ORDER BY GroupID LIMIT %1) ORDER BY Category, LookUp")
                                   .arg(rowCount);
        pageHeader().height = 800;
        auto *title = pageHeader().add<Label>(QStringLiteral("lblReportName"));
        title->caption = QStringLiteral("Households by Category");
        title->font.size = 14;
        title->font.bold = true;
        title->width = 10800;
        title->height = 360;
        title->alignment = 2;
        const char *headings[] = {"Household", "City", "State", "Zip", "Phone"};
        // The same left edges as the detail fields below; move a column in both places or the
        // headings no longer stand over their values.
        const double lefts[] = {360, 3000, 5200, 6000, 7400};
        for (int i = 0; i < 5; ++i) {
            auto *h = pageHeader().add<Label>(QString::fromLatin1(headings[i]));
            h->caption = QString::fromLatin1(headings[i]);
            h->font.bold = true;
            h->left = lefts[i];
            h->top = 480;
            h->width = 1800;
            h->height = 270;
        }
        const Group category = addGroup(QStringLiteral("ghCategory"), QStringLiteral("gfCategory"),
                                         QStringLiteral("Category"));
        category.header->height = 360;
        field(*category.header, "txtCategory", "Category", 0, 4000)->font.bold = true;
        detail().height = 270;
        field(detail(), "txtLookUp", "LookUp", 360, 2500);
        field(detail(), "txtCity", "City", 3000, 2100);
        field(detail(), "txtState", "State", 5200, 700);
        field(detail(), "txtZip", "PostalCode", 6000, 1300);
        field(detail(), "txtPhone", "HPhone", 7400, 1800);
        category.footer->height = 360;
        Field *count = field(*category.footer, "txtCount", "One", 7400, 1800);
        // Sums the ones of a category. With the generated 2,000 rows Sports holds rows 1, 13, ...
        // 1993, so its footer shows 167. The group is named by its header, so this string must
        // match the one given to addGroup.
        count->summaryType = SummaryType::SubTotal;
        count->summaryGroup = QStringLiteral("ghCategory");
        pageFooter().height = 400;
        auto *number = pageFooter().add<Field>(QStringLiteral("txtPage"));
        number->makePageNumber();
        // The three boxes of "n of m" touch: 4770 + 450 = 5220 and 5220 + 360 = 5580. Together
        // they end at 6030, centred on 5400, the middle of the 10800 wide title.
        number->left = 4770;
        number->width = 450;
        number->height = 270;
        number->alignment = 1;
        auto *of = pageFooter().add<Label>(QStringLiteral("lblOf"));
        of->caption = QStringLiteral("of");
        of->left = 5220;
        of->width = 360;
        of->height = 270;
        of->alignment = 2;
        auto *total = pageFooter().add<Field>(QStringLiteral("txtPages"));
        total->makePageCount();
        total->left = 5580;
        total->width = 450;
        total->height = 270;
    }
};

struct Placed
{
    QPointF baseline;
    QString text;
    ReportDoc::FontSpec font;
};

// The texts of the laid-out pages with the point each is drawn at (left aligned, first line).
QList<QList<Placed>> textsOf(const ReportDoc::Document &document)
{
    QList<QList<Placed>> pages;
    for (const ReportDoc::Page &page : document.pages) {
        QList<Placed> placed;
        for (const ReportDoc::Item &item : page.items) {
            if (const auto *text = std::get_if<ReportDoc::TextItem>(&item)) {
                // QPainter draws text from a point on its baseline while the item holds a box, so
                // the font's ascent is added: a box top of 480 and an ascent of 200 give y = 680.
                const double ascent = ReportDoc::twipsMetrics(text->font).ascent();
                placed.append(Placed{QPointF(text->rect.left(), text->rect.top() + ascent), text->text, text->font});
            }
        }
        pages.append(placed);
    }
    return pages;
}

// Returns milliseconds.
double bareLoop(const QList<QList<Placed>> &pages, const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    QPdfWriter writer(path);
    // 1440 dots per inch make one painter unit one twip, so the laid-out coordinates are used
    // unscaled; the zero margins below put the origin at the paper's corner.
    writer.setResolution(1440);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter(&writer);
    const QFont regular = ReportDoc::twipsFont(ReportDoc::FontSpec());
    ReportDoc::FontSpec boldSpec;
    boldSpec.bold = true;
    const QFont bold = ReportDoc::twipsFont(boldSpec);
    bool first = true;
    for (const QList<Placed> &page : pages) {
        // The writer starts with a page already open; calling newPage() for the first one too
        // would leave a blank page in front.
        if (!first)
            writer.newPage();
        first = false;
        for (const Placed &p : page) {
            painter.setFont(p.font.bold ? bold : regular);
            painter.drawText(p.baseline, p.text);
        }
    }
    // end() finishes the document, so it must come before the clock is read.
    painter.end();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QApplication is constructed, which loads the platform plugin. A platform
    // already chosen in the environment is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const Bench::Arguments args = Bench::arguments(QCoreApplication::arguments());
    if (!args.valid)
        return Bench::usage(QStringLiteral("bench_report"));
    const int rowCount = reportRowsAtScale1 * args.scale;
    QTemporaryDir work;
    QString database = args.database;
    if (database.isEmpty())
        database = makeDatabase(work.path(), rowCount);
    if (database.isEmpty() || !QFileInfo(database).isFile()) {
        std::fprintf(stderr, "no database\n");
        return 1;
    }

    std::vector<double> layouts;
    int pages = 0;
    // Filled by the engine side and read by the bare side, so the engine has to run first.
    ReportDoc::Document laidOut;
    // One timer read twice: after run() for query and layout, after writePdf for the whole. Both
    // readings come before the document is copied, so the copy is not counted. A failure ends the
    // program through qFatal.
    const auto engine = [&] {
        QElapsedTimer timer;
        timer.start();
        HouseholdsReport report(database, rowCount);
        if (!report.run())
            qFatal("the report failed: %s", qPrintable(report.errorText()));
        layouts.push_back(double(timer.nsecsElapsed()) / 1e6);
        const QString problem = ReportDoc::writePdf(report.document(), work.filePath(QStringLiteral("engine.pdf")));
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (!problem.isEmpty())
            qFatal("%s", qPrintable(problem));
        pages = report.document().pageCount();
        laidOut = report.document();
        return ms;
    };
    // textsOf is evaluated before bareLoop starts its timer, so collecting the texts costs the
    // bare side nothing.
    const auto bare = [&] { return bareLoop(textsOf(laidOut), work.filePath(QStringLiteral("bare.pdf"))); };
    engine(); // the first run loads the fonts for both sides
    // Drops the warm-up's time, so that the layout median covers the counted rounds only.
    layouts.clear();
    const Bench::Paired result = Bench::alternate(reportRounds, engine, bare);
    const double layout = Bench::median(layouts);
    std::printf("rows up to %d, pages %d, medians of %d rounds, engine and bare loop in turn\n", rowCount, pages, result.rounds);
    // Times are in milliseconds, hence the factor 1e3: 50 pages in 200 ms are 250 pages/s and 4
    // ms/page.
    std::printf("engine: query and layout %.1f ms, with PDF %.1f ms, %.1f pages/s, %.3f ms/page\n", layout,
                result.productMs, pages / result.productMs * 1e3, result.productMs / pages);
    std::printf("bare QPainter loop: %.1f ms, %.1f pages/s, %.3f ms/page\n", result.baselineMs,
                pages / result.baselineMs * 1e3, result.baselineMs / pages);
    std::printf("ratio %.2f\n", result.ratio);
    return 0;
}
