/*
 * Builds small reports in code, runs them through the report engine and checks the finished
 * document item by item: places, sums, page breaks, events, formats and errors. Larger layouts are
 * classes shared by several cases, the others are put together inside the case that needs them.
 * Rows come from a database filled by addFixtureFamily() or from a recordset handed straight to
 * the data control. Sections, controls and handlers have to be set before run(), which calls the
 * handlers and makes the pages; document() and errorText() are read afterwards. Expected positions
 * are in twips: the page margin plus the heights above and the control's own offset.
 */
#include "fixtures.h"

#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "reportdoc/richdocument.h"
#include "reportdoc/textmetrics.h"
#include "reports_lib/engine.h"
#include "reports_lib/reportformat.h"
#include "support/testsupport.h"

#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

using Engine::CheckBox;
using Engine::Field;
using Engine::Image;
using Engine::Label;
using Engine::LayoutAction;
using Engine::Line;
using Engine::RichTextBox;
using Engine::Section;
using Engine::SubReport;
using Engine::SummaryRunning;
using Engine::SummaryType;
using Fixture::field;
using Fixture::label;

namespace {

// Half an inch at 1,440 twips to the inch. A control's place on the page is this plus its place in
// the section and the heights of the sections above.
const double margin = 720; // the engine's default page margins

// Households grouped by category, then city, then a heading group without a break column; ages
// summed per city, per category and over the report, and run down the detail.
class GroupedReport : public Engine::Report
{
public:
    explicit GroupedReport(const QString &database) : Engine::Report(QStringLiteral("fixGrouped"))
    {
        dataControl().connectionString = database;
        // The order of the rows must match the nesting of the groups, category before city: a
        // group starts whenever its value changes from one row to the next, so unsorted rows would
        // open the same group again.
        dataControl().source = QStringLiteral(
            "SELECT g.Category, g.City, g.LookUp, n.Age FROM GroupIDs g JOIN GuestNames n ON n.GroupID = g.GroupID "
            "WHERE n.Type = 0 ORDER BY g.Category, g.City, g.LookUp");
        // The first group added is the outermost one. The arguments are the names of header and
        // footer, then the column whose change starts a new group.
        const Group category = addGroup(QStringLiteral("ghCategory"), QStringLiteral("gfCategory"),
                                         QStringLiteral("Category"));
        category.header->height = 300;
        field(*category.header, QStringLiteral("txtCategory"), QStringLiteral("Category"), 0, 0, 3000);
        // A subtotal in the header of the very group it sums: it prints before the rows it counts,
        // so the engine must know them ahead.
        Field *ahead = field(*category.header, QStringLiteral("txtCategoryAhead"), QStringLiteral("Age"), 6000, 0, 1000);
        ahead->summaryType = SummaryType::SubTotal;
        ahead->summaryGroup = QStringLiteral("ghCategory");

        const Group city = addGroup(QStringLiteral("ghCity"), QStringLiteral("gfCity"), QStringLiteral("City"));
        city.header->height = 300;
        field(*city.header, QStringLiteral("txtCity"), QStringLiteral("City"), 300, 0, 3000);
        // Without a break column the group never starts by itself; its header comes again whenever
        // the city around it starts.
        const Group headings = addGroup(QStringLiteral("ghHeadings"), QStringLiteral("gfHeadings"));
        headings.header->height = 300;
        label(*headings.header, QStringLiteral("lblName"), QStringLiteral("Name"), 600, 0, 2000);

        detail().height = 300;
        // The fields stand at left edges of their own, from 3000 for the age to 9000 for the
        // total, so a case can read one column of figures back by its position.
        field(detail(), QStringLiteral("txtLookUp"), QStringLiteral("LookUp"), 600, 0, 2000);
        field(detail(), QStringLiteral("txtAge"), QStringLiteral("Age"), 3000, 0, 800);
        // Adds up row by row over the whole report: ages 10, 20, 30 show as 10, 30, 60, and it
        // goes on through the group breaks.
        Field *running = field(detail(), QStringLiteral("txtRunning"), QStringLiteral("Age"), 4000, 0, 800);
        running->summaryType = SummaryType::GrandTotal;
        running->summaryRunning = SummaryRunning::All;
        // Adds up row by row too, but starts again with each category, so the fourth row shows its
        // own 40 and not 100.
        Field *inCategory = field(detail(), QStringLiteral("txtRunCategory"), QStringLiteral("Age"), 5000, 0, 800);
        inCategory->summaryType = SummaryType::SubTotal;
        inCategory->summaryRunning = SummaryRunning::Group;
        inCategory->summaryGroup = QStringLiteral("ghCategory");

        city.footer->height = 300;
        Field *citySum = field(*city.footer, QStringLiteral("txtCitySum"), QStringLiteral("Age"), 7000, 0, 800);
        citySum->summaryType = SummaryType::SubTotal;
        citySum->summaryGroup = QStringLiteral("ghCity");
        category.footer->height = 300;
        Field *categorySum = field(*category.footer, QStringLiteral("txtCategorySum"), QStringLiteral("Age"), 8000, 0, 800);
        categorySum->summaryType = SummaryType::SubTotal;
        categorySum->summaryGroup = QStringLiteral("ghCategory");
        reportFooter().height = 300;
        Field *total = field(reportFooter(), QStringLiteral("txtTotal"), QStringLiteral("Age"), 9000, 0, 800);
        total->summaryType = SummaryType::GrandTotal;
    }
};

// Rows given directly: one text column "Name".
Recordset names(const QStringList &values)
{
    // An empty list of values gives a recordset that has its column but no rows, which the cases
    // about missing data use.
    QList<QVariantList> rows;
    for (const QString &v : values)
        rows.append(QVariantList{v});
    return Recordset(QStringList{QStringLiteral("Name")}, rows);
}

// Numbers run from 1 without leading zeros: lettered(3) is "Row 1", "Row 2", "Row 3".
QStringList lettered(int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out.append(QStringLiteral("Row %1").arg(i + 1));
    return out;
}

// A report whose start and no-data events can be told to cancel.
class EventReport : public Engine::Report
{
public:
    EventReport() : Engine::Report(QStringLiteral("fixEvents"))
    {
        pageHeader().height = 300;
        label(pageHeader(), QStringLiteral("lblTitle"), QStringLiteral("Title"), 0, 0, 2000);
        detail().height = 300;
        field(detail(), QStringLiteral("txtName"), QStringLiteral("Name"), 0, 0, 2000);
    }
    void reportStart() override
    {
        // The event is noted before the cancel, so a cancelled run still shows how far it came.
        events.append(QStringLiteral("start"));
        if (cancelAtStart)
            cancel();
    }
    void noData() override
    {
        events.append(QStringLiteral("nodata"));
        if (cancelAtNoData)
            cancel();
    }
    void reportEnd() override { events.append(QStringLiteral("end")); }
    void pageStart() override { events.append(QStringLiteral("page")); }

    bool cancelAtStart = false;
    bool cancelAtNoData = false;
    // The events in the order the engine called them. The list is never emptied, so a second run
    // that fired events would make it longer.
    QStringList events;
};

// Households with a sub-report listing each one's people, run anew for every household.
class PeopleSubReport : public Engine::Report
{
public:
    // The household arrives through a declared property. GroupID is merely stored and read at the
    // start of a run, while ConnectionString is passed on to the data control as soon as it is
    // set.
    PeopleSubReport() : Engine::Report(QStringLiteral("fixPeople"))
    {
        declareProperty(QStringLiteral("GroupID"));
        declareProperty(QStringLiteral("ConnectionString"),
                        [this](const QVariant &v) { dataControl().connectionString = v.toString(); });
        detail().height = 240;
        field(detail(), QStringLiteral("txtFirst"), QStringLiteral("GFName"), 0, 0, 1500, 240);
    }
    // Called again for each run, so the query is built from the GroupID set just before. Reading
    // it as a number keeps the statement well formed: a value that is not a number becomes 0.
    void reportStart() override
    {
        ++runs;
        dataControl().source = QStringLiteral("SELECT GFName FROM GuestNames WHERE GroupID = %1 ORDER BY Type, GuestID")
                                   .arg(property(QStringLiteral("GroupID")).toInt());
    }
    // Counts the starts, so a case can tell that the sub-report really ran for each household.
    int runs = 0;
};

class HouseholdsReport : public Engine::Report
{
public:
    explicit HouseholdsReport(const QString &database) : Engine::Report(QStringLiteral("fixHouseholds"))
    {
        dataControl().connectionString = database;
        dataControl().source = QStringLiteral("SELECT GroupID, LookUp FROM GroupIDs ORDER BY LookUp");
        detail().height = 400;
        field(detail(), QStringLiteral("txtLookUp"), QStringLiteral("LookUp"), 0, 0, 2000);
        // The holder is 250 high while a person takes 240, so two people are enough to make it
        // grow, and three make the section of 400 grow by more than its spare room.
        auto *holder = detail().add<SubReport>(QStringLiteral("subPeople"));
        holder->left = 2500;
        holder->top = 0;
        holder->width = 3000;
        holder->height = 250;
        auto child = std::make_unique<PeopleSubReport>();
        // The plain pointer is taken before the report is moved into the holder, which owns it
        // from then on. It stays usable as long as the holder keeps that report.
        people = child.get();
        holder->setReport(std::move(child));
        // Runs for each household before its sub-report does, so the sub-report starts with the
        // row's own GroupID. An exception here ends the run with its text as the error, which
        // turns an undeclared property into a failed case.
        detail().onFormat = [this] {
            if (!people->setProperty(QStringLiteral("GroupID"), fieldValue(QStringLiteral("GroupID"))))
                throw std::runtime_error("GroupID is not declared");
        };
    }
    // The connection is the same for all rows, so it is handed down once, before the first row is
    // laid out.
    void reportStart() override
    {
        if (!people->setProperty(QStringLiteral("ConnectionString"), dataControl().connectionString))
            throw std::runtime_error("ConnectionString is not declared");
    }
    PeopleSubReport *people = nullptr;
};

} // namespace

// Qt Test runs each private slot as a case, with a slot of the same name and "_data" supplying its
// rows. Reports are made anew in the cases, since a report that has run does not run again.
class EngineTest : public QObject
{
    Q_OBJECT
private slots:
    // Called by Qt Test before the cases. The expected dates, times and currency texts are written
    // the United States way and would depend on the machine's settings otherwise.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void groupsBreakInOrderAndHeadersWithoutBreakRepeat()
    {
        TestDatabase db;
        CDBConnection connection;
        // Judging by the results below, the heads are Adler 10 and Baker 20 in Boston and Cohen 30
        // in Chicago for Family, Dayan 40 in Chicago and Eban 50 in Denver for Friends, and Feld
        // 60 in Austin for Work.
        addFixtureFamily(connection.DBConnection());
        GroupedReport report(db.databasePath());
        QVERIFY2(report.run(), qPrintable(report.errorText()));
        const ReportDoc::Document &doc = report.document();
        QCOMPARE(doc.pageCount(), 1);

        // Category, city, heading and household lines in the order they print.
        QStringList order;
        const QStringList wanted = {QStringLiteral("Family"), QStringLiteral("Friends"), QStringLiteral("Work"),
                                    QStringLiteral("Boston"), QStringLiteral("Chicago"), QStringLiteral("Denver"),
                                    QStringLiteral("Austin"), QStringLiteral("Name"), QStringLiteral("Adler"),
                                    QStringLiteral("Baker"), QStringLiteral("Cohen"), QStringLiteral("Dayan"),
                                    QStringLiteral("Eban"), QStringLiteral("Feld")};
        // The figures are left out of the comparison; headings and names stay in the order the
        // document holds them.
        for (const QString &text : Fixture::texts(doc)) {
            if (wanted.contains(text))
                order.append(text);
        }
        // Chicago follows Chicago across the category break: the inner group starts again.
        QCOMPARE(order.join(QLatin1Char(' ')),
                 QStringLiteral("Family Boston Name Adler Baker Chicago Name Cohen Friends Chicago Name Dayan Denver "
                                "Name Eban Work Austin Name Feld"));

        // Each section starts where the one before it ended.
        const std::optional<ReportDoc::TextItem> family = Fixture::find(doc, QStringLiteral("Family"));
        const std::optional<ReportDoc::TextItem> adler = Fixture::find(doc, QStringLiteral("Adler"));
        QVERIFY(family && adler);
        QCOMPARE(family->rect.top(), margin);
        // Three headers of 300 come before the first row: category, city and headings, so 900 in
        // all.
        QCOMPARE(adler->rect.top(), margin + 900);
        QCOMPARE(adler->rect.left(), margin + 600);
    }

    void sumsOverGroupsRunningAndReport()
    {
        TestDatabase db;
        CDBConnection connection;
        addFixtureFamily(connection.DBConnection());
        GroupedReport report(db.databasePath());
        QVERIFY2(report.run(), qPrintable(report.errorText()));
        const ReportDoc::Document &doc = report.document();
        QCOMPARE(Fixture::textsAt(doc, margin + 3000).join(QLatin1Char(',')), QStringLiteral("10,20,30,40,50,60"));
        // The running sums: 10+20+30+40+50+60 ends at 210 over the report. By category the figure
        // returns to 40 with Friends and to 60 with Work.
        QCOMPARE(Fixture::textsAt(doc, margin + 4000).join(QLatin1Char(',')), QStringLiteral("10,30,60,100,150,210"));
        QCOMPARE(Fixture::textsAt(doc, margin + 5000).join(QLatin1Char(',')), QStringLiteral("10,30,60,40,90,60"));
        // Five city sums for four city names: Boston has 10+20, and Chicago shows 30 under Family
        // and 40 under Friends, being two groups.
        QCOMPARE(Fixture::textsAt(doc, margin + 7000).join(QLatin1Char(',')), QStringLiteral("30,30,40,50,60"));
        // By category 10+20+30 = 60, then 40+50 = 90, then 60 alone.
        QCOMPARE(Fixture::textsAt(doc, margin + 8000).join(QLatin1Char(',')), QStringLiteral("60,90,60"));
        QCOMPARE(Fixture::textsAt(doc, margin + 9000).join(QLatin1Char(',')), QStringLiteral("210"));
        // A group total in the group's header already knows the whole group.
        QCOMPARE(Fixture::textsAt(doc, margin + 6000).join(QLatin1Char(',')), QStringLiteral("60,90,60"));
    }

    void hiddenSectionIsAbsentAndTakesNoSpace()
    {
        TestDatabase db;
        CDBConnection connection;
        addFixtureFamily(connection.DBConnection());
        GroupedReport report(db.databasePath());
        // A section is found by the name given to addGroup() and has to be hidden before the run
        // lays it out.
        report.section(QStringLiteral("gfCity"))->visible = false;
        report.section(QStringLiteral("ghHeadings"))->visible = false;
        QVERIFY2(report.run(), qPrintable(report.errorText()));
        const ReportDoc::Document &doc = report.document();
        QVERIFY(Fixture::textsAt(doc, margin + 7000).isEmpty());
        QVERIFY(!Fixture::texts(doc).contains(QStringLiteral("Name")));
        // Family, Boston, Adler, Baker: the city footer and headings leave no gap.
        QCOMPARE(Fixture::find(doc, QStringLiteral("Adler"))->rect.top(), margin + 600);
        QCOMPARE(Fixture::find(doc, QStringLiteral("Chicago"))->rect.top(), margin + 1200);
        // The category sums still count every row.
        QCOMPARE(Fixture::textsAt(doc, margin + 8000).join(QLatin1Char(',')), QStringLiteral("60,90,60"));
    }

    void breakOnExpression()
    {
        TestDatabase db;
        CDBConnection connection;
        addFixtureFamily(connection.DBConnection());
        // Gives two households the same first letter. Without the new name each letter would stand
        // over one row, and the case would not show that "A" prints once for two.
        connection.DBConnection().execute(QStringLiteral("UPDATE GroupIDs SET LookUp = 'Avner' WHERE GroupID = 2"));
        Engine::Report report(QStringLiteral("fixLetters"));
        report.dataControl().connectionString = db.databasePath();
        report.dataControl().source = QStringLiteral("SELECT LookUp FROM GroupIDs ORDER BY LookUp");
        // A break value starting with "=" is worked out for each row. The letters A, A, C, D, E, F
        // then give five headers for six rows.
        const auto letter = report.addGroup(QStringLiteral("ghNameChar"), QStringLiteral("gfNameChar"),
                                            QStringLiteral("=Left(LookUp, 1)"));
        letter.header->height = 300;
        field(*letter.header, QStringLiteral("txtNameChar"), QStringLiteral("=Left(LookUp, 1)"), 0, 0, 540);
        report.detail().height = 300;
        field(report.detail(), QStringLiteral("txtLookUp"), QStringLiteral("LookUp"), 600, 0, 2000);
        QVERIFY2(report.run(), qPrintable(report.errorText()));
        QCOMPARE(Fixture::texts(report.document()).join(QLatin1Char(' ')),
                 QStringLiteral("A Adler Avner C Cohen D Dayan E Eban F Feld"));
    }

    void pageNumberOfPageCountOnEveryPage()
    {
        Engine::Report report(QStringLiteral("fixPages"));
        report.dataControl().setRecordset(names(lettered(30)));
        report.pageHeader().height = 500;
        report.pageFooter().height = 500;
        Field *number = field(report.pageFooter(), QStringLiteral("Field3"), QString(), 4770, 0, 450);
        // Field3 and txtPageTtl have no data column; they are told to show the page's number and
        // the count of pages. The count is not known while the first pages are made, yet it must
        // stand on those too.
        number->makePageNumber();
        label(report.pageFooter(), QStringLiteral("lblOf"), QStringLiteral("of"), 5220, 0, 360);
        Field *count = field(report.pageFooter(), QStringLiteral("txtPageTtl"), QString(), 5580, 0, 450);
        count->makePageCount();
        report.detail().height = 1000;
        field(report.detail(), QStringLiteral("txtName"), QStringLiteral("Name"), 0, 0, 2000);
        QVERIFY2(report.run(), qPrintable(report.errorText()));
        const ReportDoc::Document &doc = report.document();
        // 15,840 high, 720 margins, 500 header and footer: 13 rows a page.
        QCOMPARE(doc.pageCount(), 3);
        for (int i = 0; i < 3; ++i) {
            const ReportDoc::Page &page = doc.pages.at(i);
            const QStringList texts = page.texts();
            const ReportDoc::TextItem *of = page.findText(QStringLiteral("of"));
            QVERIFY(of);
            // The footer stands at the bottom of the page whatever the rows leave free: on the
            // last page, with four rows, its top is 14620 as on the others.
            QCOMPARE(of->rect.top(), 15840 - 720 - 500.0);
            QStringList footer;
            // Picks the texts that stand level with "of", within one twip, which gives the three
            // parts of the footer from left to right.
            for (const ReportDoc::Item &item : page.items) {
                const auto *t = std::get_if<ReportDoc::TextItem>(&item);
                if (t && qAbs(t->rect.top() - of->rect.top()) < 1)
                    footer.append(t->text);
            }
            QCOMPARE(footer.join(QLatin1Char(' ')), QStringLiteral("%1 of 3").arg(i + 1));
        }
        // The first row of the second page starts below the margin and the page header, which
        // takes its room there again.
        QCOMPARE(Fixture::find(doc, QStringLiteral("Row 14"))->rect.top(), margin + 500);
        int page = -1;
        // The last argument receives the page found, counted from 0. Row 27 = 2 * 13 + 1 is the
        // first row of the third page.
        Fixture::find(doc, QStringLiteral("Row 27"), &page);
        QCOMPARE(page, 2);
    }

    // Pages are stored as they are finished and read back one at a time, from memory or from the
    // temporary file they go to past a size, each with the page count known only at the end.
    void pagesReadBackInAnyOrder_data()
    {
        QTest::addColumn<QList<int>>("order"); // 0-based pages, as a reader asks for them
        QTest::addColumn<qint64>("memoryLimit"); // bytes of pages held in memory; 0: the report's own pages
        // Going backwards and asking twice shows that reading a page neither uses it up nor
        // depends on the one read before.
        QTest::newRow("in order") << QList<int>{0, 1, 2, 3, 4} << qint64(0);
        QTest::newRow("backwards") << QList<int>{4, 3, 2, 1, 0} << qint64(0);
        QTest::newRow("scattered, some twice") << QList<int>{2, 0, 4, 4, 1, 3, 0} << qint64(0);
        // A limit of one byte is less than a page takes, so pages have to go to the file; 3000
        // bytes is meant to leave some in memory and some in the file.
        QTest::newRow("all from the file, backwards") << QList<int>{4, 3, 2, 1, 0} << qint64(1);
        QTest::newRow("file and memory, scattered") << QList<int>{3, 0, 4, 1, 2, 3} << qint64(3000);
    }
    void pagesReadBackInAnyOrder()
    {
        QFETCH(QList<int>, order);
        QFETCH(qint64, memoryLimit);
        Engine::Report report(QStringLiteral("fixPages"));
        // Four full pages of 13 rows make 52, which leaves 9 rows on the fifth.
        const int rows = 61;
        report.dataControl().setRecordset(names(lettered(rows)));
        report.pageHeader().height = 500;
        report.pageFooter().height = 500;
        field(report.pageFooter(), QStringLiteral("Field3"), QString(), 4770, 0, 450)->makePageNumber();
        label(report.pageFooter(), QStringLiteral("lblOf"), QStringLiteral("of"), 5220, 0, 360);
        field(report.pageFooter(), QStringLiteral("txtPageTtl"), QString(), 5580, 0, 450)->makePageCount();
        report.detail().height = 1000;
        field(report.detail(), QStringLiteral("txtName"), QStringLiteral("Name"), 0, 0, 2000);
        QVERIFY2(report.run(), qPrintable(report.errorText()));

        ReportDoc::PageList pages = report.document().pages;
        // With a limit given, the finished pages are copied one by one into a list of its own with
        // that limit. The loop reads the report's list, so both ways of storing must give the same
        // pages.
        if (memoryLimit > 0) {
            pages = ReportDoc::PageList(memoryLimit);
            for (const ReportDoc::Page &page : report.document().pages)
                pages.append(page);
        }
        QCOMPARE(pages.size(), 5); // 13 rows a page
        for (int index : order) {
            QStringList expected;
            // Page index 1 holds rows 14 to 26. On index 4 the count of rows cuts the range to 53
            // to 61, so the loop does not expect rows that do not exist.
            for (int row = 13 * index + 1; row <= std::min(rows, 13 * index + 13); ++row)
                expected.append(QStringLiteral("Row %1").arg(row));
            // The page header is given no texts, so the rows are followed directly by the footer,
            // "2", "of", "5" on index 1.
            expected << QString::number(index + 1) << QStringLiteral("of") << QStringLiteral("5");
            const ReportDoc::Page page = pages.at(index);
            QCOMPARE(page.texts(), expected);
            QCOMPARE(page.size, QSizeF(12240, 15840));
        }
    }

    void detailInColumnsWithPositionsSkipped()
    {
        Engine::Report report(QStringLiteral("fixColumns"));
        report.dataControl().setRecordset(names({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                                 QStringLiteral("D"), QStringLiteral("E")}));
        // A page with room for four rows in each column.
        report.pageSettings().setPaperSize(256);
        report.pageSettings().setPaperWidth(12240);
        report.pageSettings().setPaperHeight(720 + 4000 + 720);
        Section &detail = report.detail();
        detail.height = 1000;
        // The next column starts 3000 + 600 = 3600 further right. Three columns and two gaps take
        // 10200, within the 10800 between the margins.
        detail.columnCount = 3;
        detail.columnWidth = 3000;
        detail.columnSpacing = 600;
        field(detail, QStringLiteral("txtName"), QStringLiteral("Name"), 180, 0, 2820);
        int passes = 0;
        int toSkip = 2;
        // The first two passes leave their position empty and keep the row for the next one, so A
        // is formatted three times. The handler sets the action just for those passes, and the
        // later rows print, so the action does not last beyond its pass.
        detail.onFormat = [&] {
            ++passes;
            if (toSkip > 0) {
                --toSkip;
                detail.layoutAction = LayoutAction::NextPositionNoPrint;
            }
        };
        QVERIFY2(report.run(), qPrintable(report.errorText()));
        const ReportDoc::Document &doc = report.document();
        QCOMPARE(doc.pageCount(), 1);
        QCOMPARE(passes, 7); // once per row and once more per skipped position
        QCOMPARE(Fixture::texts(doc), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                                   QStringLiteral("D"), QStringLiteral("E")}));
        struct Where
        {
            const char *text;
            double left;
            double top;
        };
        // With two positions skipped, A is third and B fourth in the first column. C starts the
        // second column at the top margin, at left 720 + 3600 + 180: margin, column step and the
        // field's own offset.
        const Where expected[] = {{"A", 720 + 180, 720 + 2000},
                                  {"B", 720 + 180, 720 + 3000},
                                  {"C", 720 + 3600 + 180, 720},
                                  {"D", 720 + 3600 + 180, 720 + 1000},
                                  {"E", 720 + 3600 + 180, 720 + 2000}};
        for (const Where &w : expected) {
            const std::optional<ReportDoc::TextItem> item = Fixture::find(doc, QString::fromLatin1(w.text));
            QVERIFY(item);
            QCOMPARE(item->rect.topLeft(), QPointF(w.left, w.top));
            QCOMPARE(item->rect.width(), 2820.0);
        }
    }

    void subReportRunsForEveryRow()
    {
        TestDatabase db;
        CDBConnection connection;
        addFixtureFamily(connection.DBConnection());
        HouseholdsReport report(db.databasePath());
        QVERIFY2(report.run(), qPrintable(report.errorText()));
        // The fixture has six households, so six runs of the one sub-report object.
        QCOMPARE(report.people->runs, 6);
        const ReportDoc::Document &doc = report.document();
        QCOMPARE(Fixture::texts(doc).join(QLatin1Char(' ')),
                 QStringLiteral("Adler Ann Avi Baker Ben Cohen Cara Carl Cleo Dayan Dan Eban Eve Feld Finn"));
        // The people stand beside their household, one under the other; three people make the
        // household's section taller than its 400 twips.
        const std::optional<ReportDoc::TextItem> cohen = Fixture::find(doc, QStringLiteral("Cohen"));
        const std::optional<ReportDoc::TextItem> cleo = Fixture::find(doc, QStringLiteral("Cleo"));
        const std::optional<ReportDoc::TextItem> dayan = Fixture::find(doc, QStringLiteral("Dayan"));
        // The sub-report's controls count from the holder's corner: 2500 in from the margin and
        // level with the household's name.
        QCOMPARE(Fixture::find(doc, QStringLiteral("Cara"))->rect.topLeft(), QPointF(margin + 2500, cohen->rect.top()));
        QCOMPARE(cleo->rect.top(), cohen->rect.top() + 480);
        // Three people take 3 * 240 = 720 in a holder of 250, so the section of 400 grows by the
        // 470 that are missing, to 870.
        QCOMPARE(dayan->rect.top(), cohen->rect.top() + 400 + (720 - 250));
        // Adler has two people, 480 high, so the first section ends at 400 + 230 = 630 below the
        // margin.
        QCOMPARE(Fixture::find(doc, QStringLiteral("Baker"))->rect.top(), margin + 400 + (480 - 250));
    }

    void rotatedLabel()
    {
        Engine::Report report(QStringLiteral("fixRotated"));
        report.dataControl().setRecordset(names({QStringLiteral("x")}));
        report.pageHeader().height = 2700;
        // The last four numbers are left, top, width and height: a box much taller than it is
        // wide.
        Label *party = label(report.pageHeader(), QStringLiteral("lblPartyName1"), QStringLiteral("Bar Mitzvah"),
                             2970, 1170, 540, 1530);
        // A quarter turn, as the layout along the box's height shows. Unturned, the caption would
        // have to fit a width of 540.
        party->angle = 900;
        QVERIFY2(report.run(), qPrintable(report.errorText()));
        const std::optional<ReportDoc::TextItem> item = Fixture::find(report.document(), QStringLiteral("Bar Mitzvah"));
        QVERIFY(item);
        QCOMPARE(item->angle, 900);
        // The item keeps the box as it was designed; the turn is carried by the angle alone, so a
        // renderer must not expect the sides to be swapped.
        QCOMPARE(item->rect, QRectF(margin + 2970, margin + 1170, 540, 1530));
        // Laid out along the box's height, so the words stay on one line.
        QCOMPARE(item->lines, QStringList{QStringLiteral("Bar Mitzvah")});
    }

    void fieldThatGrowsPushesWhatIsBelow()
    {
        Engine::Report report(QStringLiteral("fixGrow"));
        report.dataControl().setRecordset(Recordset(
            QStringList{QStringLiteral("Notes")},
            {QVariantList{QStringLiteral("one\r\ntwo\r\nthree")}, QVariantList{QStringLiteral("short")}}));
        Section &detail = report.detail();
        detail.height = 700;
        // Two fields show the same three-line text in boxes of 270. This one may grow, the one at
        // 6000 may not, which sets growing against cutting within one row.
        Field *notes = field(detail, QStringLiteral("txtNotes"), QStringLiteral("Notes"), 0, 90, 3000, 270);
        label(detail, QStringLiteral("lblBelow"), QStringLiteral("below"), 0, 450, 1000);
        label(detail, QStringLiteral("lblBeside"), QStringLiteral("beside"), 4000, 90, 1000);
        Field *fixed = field(detail, QStringLiteral("txtFixed"), QStringLiteral("Notes"), 6000, 90, 3000, 270);
        fixed->canGrow = false;
        QVERIFY2(report.run(), qPrintable(report.errorText()));
        const ReportDoc::Document &doc = report.document();
        const ReportDoc::Page &page = doc.pages.first();

        const ReportDoc::FontSpec font = notes->font;
        // The height of three lines is one full line plus two line spacings, since spacing lies
        // between lines and not after the last.
        const double three = ReportDoc::textHeight(font) + 2 * ReportDoc::lineSpacing(font);
        const double growth = three - 270;
        // Makes sure the text really is too tall for 270 in the font used; otherwise the checks
        // below would prove nothing.
        QVERIFY(growth > 0);
        QList<const ReportDoc::TextItem *> grown;
        for (const ReportDoc::Item &item : page.items) {
            if (const auto *t = std::get_if<ReportDoc::TextItem>(&item); t && t->text == QStringLiteral("one\r\ntwo\r\nthree"))
                grown.append(t);
        }
        // The items come in the order the controls were added, so the first is the growing field
        // and the second the fixed one.
        QCOMPARE(grown.size(), 2);
        QCOMPARE(grown[0]->lines.size(), 3);
        QCOMPARE(grown[0]->rect.height(), three);
        QCOMPARE(grown[1]->lines, QStringList{QStringLiteral("one")}); // cannot grow: the lines that fit
        const ReportDoc::TextItem *below = page.findText(QStringLiteral("below"));
        // What lies under the growing field moves down by exactly what it gained. The label beside
        // it starts level with it and stays. findText() gives the first match, so both are those
        // of the first row.
        QCOMPARE(below->rect.top(), margin + 450 + growth);
        QCOMPARE(page.findText(QStringLiteral("beside"))->rect.top(), margin + 90);
        // The next row starts below the grown section.
        QCOMPARE(page.findText(QStringLiteral("short"))->rect.top(), margin + 700 + growth + 90);
    }

    void sectionTallerThanAPageGoesOn()
    {
        QStringList lines;
        for (int i = 1; i <= 150; ++i)
            lines.append(QStringLiteral("Journal line %1").arg(i));
        Engine::Report report(QStringLiteral("fixLong"));
        // One row of 150 lines that cannot fit a page, and a short one after it to show that the
        // run goes on properly behind the split section.
        report.dataControl().setRecordset(Recordset(QStringList{QStringLiteral("Entry")},
                                                    {QVariantList{lines.join(QStringLiteral("\r\n"))},
                                                     QVariantList{QStringLiteral("Next entry")}}));
        report.pageFooter().height = 300;
        label(report.pageFooter(), QStringLiteral("lblFooter"), QStringLiteral("footer"), 0, 0, 2000);
        report.detail().height = 300;
        // The colour adds a filled box behind each part of the section, so the split can be
        // checked for the background as well as for the text.
        report.detail().backColor = QColor(240, 240, 240);
        field(report.detail(), QStringLiteral("txtEntry"), QStringLiteral("Entry"), 0, 0, 6000);
        QVERIFY(report.run());
        const ReportDoc::Document &doc = report.document();
        QVERIFY(doc.pageCount() >= 3);
        QStringList printed;
        for (const ReportDoc::Page &page : doc.pages) {
            for (const ReportDoc::Item &item : page.items) {
                const auto *t = std::get_if<ReportDoc::TextItem>(&item);
                if (!t)
                    continue;
                // The footer is checked for its place and then left out, so that printed holds the
                // journal's lines and nothing else.
                if (t->text == QStringLiteral("footer")) {
                    QCOMPARE(t->rect.top(), 15840 - 720 - 300.0);
                    continue;
                }
                // Nothing runs into the page footer.
                QVERIFY(t->rect.bottom() <= 15840 - 720 - 300 + 0.5);
                printed += t->lines;
                // each part's text is what it shows (an export of texts holds every line once)
                QCOMPARE(t->text, t->lines.join(QStringLiteral("\r\n")));
            }
            for (const ReportDoc::Item &item : page.items) {
                if (const auto *b = std::get_if<ReportDoc::BoxItem>(&item))
                    QVERIFY(b->rect.bottom() <= 15840 - 720 - 300 + 0.5);
            }
        }
        // The same lines in the same order means that no line was lost or printed twice where the
        // section went over a page.
        QCOMPARE(printed, lines + QStringList{QStringLiteral("Next entry")});
    }

    void startCancelNoDataAndEmptyRun()
    {
        {
            EventReport report;
            report.dataControl().setRecordset(names({QStringLiteral("a")}));
            report.cancelAtStart = true;
            // A cancel makes run() return false but sets no error text, so a caller can tell it
            // from a failure. The no-data event does not follow.
            QVERIFY(!report.run());
            QCOMPARE(report.document().pageCount(), 0);
            QCOMPARE(report.events, QStringList{QStringLiteral("start")});
            QVERIFY(report.errorText().isEmpty());
        }
        {
            EventReport report;
            report.dataControl().setRecordset(names({}));
            report.cancelAtNoData = true;
            // The start event still comes first; a cancel in the second event leaves no page
            // behind either.
            QVERIFY(!report.run());
            QCOMPARE(report.document().pageCount(), 0);
            QCOMPARE(report.events, (QStringList{QStringLiteral("start"), QStringLiteral("nodata")}));
        }
        {
            // Without rows and without a cancel: one page with its headers and footers.
            EventReport report;
            report.dataControl().setRecordset(names({}));
            // Having no rows does not count as a failure: run() returns true unless a handler
            // cancels. The no-data event comes before the first page starts.
            QVERIFY(report.run());
            QCOMPARE(report.document().pageCount(), 1);
            QCOMPARE(report.document().pages.first().texts(), QStringList{QStringLiteral("Title")});
            QCOMPARE(report.events, (QStringList{QStringLiteral("start"), QStringLiteral("nodata"),
                                                 QStringLiteral("page"), QStringLiteral("end")}));
            // The second call returns true at once without firing an event, so the list keeps its
            // four entries.
            QVERIFY(report.run()); // a second run changes nothing
            QCOMPARE(report.events.size(), 4);
        }
    }

    void errorInHandlerEndsTheRun()
    {
        EventReport report;
        report.dataControl().setRecordset(names({QStringLiteral("a")}));
        // The exception must not leave run(): its text becomes the error, and no page of the
        // broken run remains.
        report.detail().onFormat = [] { throw std::runtime_error("broken handler"); };
        QVERIFY(!report.run());
        QCOMPARE(report.errorText(), QStringLiteral("broken handler"));
        QCOMPARE(report.document().pageCount(), 0);

        // The query is first tried during run(), so setting a bad source raises nothing by itself.
        Engine::Report bad(QStringLiteral("fixBadQuery"));
        TestDatabase db;
        bad.dataControl().connectionString = db.databasePath();
        bad.dataControl().source = QStringLiteral("SELECT Nothing FROM NoSuchTable");
        QVERIFY(!bad.run());
        // In the user's words: neither the statement nor the engine's message.
        QVERIFY2(bad.errorText().contains(QStringLiteral("could not complete the request")), qPrintable(bad.errorText()));
        QVERIFY(!bad.errorText().contains(QStringLiteral("NoSuchTable")));
    }

    void pageSettings_data()
    {
        QTest::addColumn<int>("paperSize");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSizeF>("page");
        QTest::newRow("letter") << 1 << 0.0 << 0.0 << 1 << QSizeF(12240, 15840);
        QTest::newRow("legal") << 5 << 0.0 << 0.0 << 0 << QSizeF(12240, 20160);
        // The width and height of a known size change places under orientation 2, here 11906 by
        // 16838 into 16838 by 11906.
        QTest::newRow("A4 landscape") << 9 << 0.0 << 0.0 << 2 << QSizeF(16838, 11906);
        QTest::newRow("envelope #10") << 20 << 0.0 << 0.0 << 1 << QSizeF(5940, 13680);
        // A custom size is taken as given: orientation 2 does not swap 13680 by 5940, unlike the
        // A4 row above. A fraction of a twip, as in the next row, is kept too.
        QTest::newRow("custom 256") << 256 << 13680.0 << 5940.0 << 2 << QSizeF(13680, 5940);
        QTest::newRow("custom, portrait as given") << 300 << 5000.0 << 7000.4 << 1 << QSizeF(5000, 7000.4);
    }
    void pageSettings()
    {
        QFETCH(int, paperSize);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(int, orientation);
        QFETCH(QSizeF, page);
        // The report start may still change the page.
        class PaperReport : public Engine::Report
        {
        public:
            PaperReport() : Engine::Report(QStringLiteral("fixPaper")) {}
            void reportStart() override
            {
                // Set here and not before the run, to show that the page's size is not fixed until
                // the start event is over.
                pageSettings().setPaperSize(paper);
                // A width of 0 marks the rows with a known paper size, whose measures must come
                // from the size and not from these two.
                if (width > 0) {
                    pageSettings().setPaperWidth(width);
                    pageSettings().setPaperHeight(height);
                }
                pageSettings().orientation = orientation;
            }
            int paper = 1;
            double width = 0;
            double height = 0;
            int orientation = 0;
        } report;
        report.paper = paperSize;
        report.width = width;
        report.height = height;
        report.orientation = orientation;
        report.dataControl().setRecordset(names({QStringLiteral("x")}));
        QVERIFY(report.run());
        QCOMPARE(report.document().pages.first().size, page);
    }

    void controlsAddedAtRunTimeByKind()
    {
        class CrosstabReport : public Engine::Report
        {
        public:
            CrosstabReport() : Engine::Report(QStringLiteral("fixCrosstab")) { detail().height = 360; }
            void reportStart() override
            {
                // The controls are made while the report starts, as when their number depends on
                // the data: one heading and one check box for each party.
                const QStringList parties = {QStringLiteral("Bris"), QStringLiteral("Kiddush")};
                pageHeader().height = 600;
                double edge = 2970;
                for (int i = 0; i < parties.size(); ++i) {
                    // add() makes a control from the name of its kind and hands it back as the
                    // base type. The cast is not checked, so the name and the type in the cast
                    // must agree.
                    auto *heading = static_cast<Label *>(pageHeader().controls.add(QStringLiteral("DDActiveReports2.Label")));
                    heading->name = QStringLiteral("lblPartyName%1").arg(i);
                    heading->caption = parties.at(i);
                    heading->left = edge;
                    heading->width = 540;
                    heading->height = 600;
                    auto *box = static_cast<CheckBox *>(detail().controls.add(QStringLiteral("DDActiveReports2.CheckBox")));
                    box->name = QStringLiteral("chkAttendance%1").arg(i);
                    // The party's name is also the name of its column in the recordset, which ties
                    // the box to its data.
                    box->dataField = parties.at(i);
                    box->left = edge + 150;
                    box->width = 300;
                    box->height = 300;
                    edge += 790;
                }
                auto *total = static_cast<Field *>(detail().controls.add(QStringLiteral("DDActiveReports2.Field")));
                total->name = QStringLiteral("txtTotal");
                total->dataField = QStringLiteral("Total");
                total->width = 900;
                total->height = 300;
                // A kind the engine does not know gives null and adds nothing, so the detail's
                // count stays at three.
                unknownKind = detail().controls.add(QStringLiteral("DDActiveReports2.Shape")) == nullptr;
            }
            bool unknownKind = false;
        } report;
        report.dataControl().setRecordset(Recordset(
            QStringList{QStringLiteral("Bris"), QStringLiteral("Kiddush"), QStringLiteral("Total")},
            {QVariantList{-1, 0, 1}, QVariantList{0, -1, 1}}));
        QVERIFY(report.run());
        QVERIFY(report.unknownKind);
        QCOMPARE(report.detail().controls.count(), 3);
        QCOMPARE(report.detail().controls.item(1)->name, QStringLiteral("chkAttendance1"));
        // Controls are found by name whatever the case of its letters.
        QVERIFY(report.control<CheckBox>(QStringLiteral("CHKATTENDANCE0")));
        const ReportDoc::Page &page = report.document().pages.first();
        QList<bool> ticks;
        for (const ReportDoc::Item &item : page.items) {
            if (const auto *box = std::get_if<ReportDoc::CheckBoxItem>(&item))
                ticks.append(box->checked);
        }
        // Row by row and from left to right: -1, 0 for the first row, then 0, -1. Any tick in the
        // wrong column would change the list.
        QCOMPARE(ticks, (QList<bool>{true, false, false, true}));
        QCOMPARE(Fixture::texts(report.document()),
                 (QStringList{QStringLiteral("Bris"), QStringLiteral("Kiddush"), QStringLiteral("1"), QStringLiteral("1")}));
    }

    void pageHeaderShowsTextsKnownWhenThePageIsComplete()
    {
        class DirectoryReport : public Engine::Report
        {
        public:
            DirectoryReport() : Engine::Report(QStringLiteral("fixDirectory"))
            {
                // The two labels start empty and are filled while the page is being made; the
                // header must therefore take its texts when the page is complete and not when it
                // begins.
                pageHeader().height = 400;
                from = label(pageHeader(), QStringLiteral("lblFrom"), QString(), 0, 0, 3690);
                to = label(pageHeader(), QStringLiteral("lblTo"), QString(), 5940, 0, 3600);
                detail().height = 1000;
                // A hidden field prints nothing but still takes the row's value, so the handlers
                // can read it.
                key = field(detail(), QStringLiteral("txtPageHeader"), QStringLiteral("Name"), 0, 0, 100);
                key->visible = false;
                field(detail(), QStringLiteral("txtName"), QStringLiteral("Name"), 0, 0, 3000);
                // Overwrites the label with each row printed, so the last row of the page is the
                // one that stays.
                detail().onBeforePrint = [this] { to->caption = key->text(); };
            }
            // When a page starts, the field already holds the row about to go on it: on the second
            // page that is Row 15, not Row 14.
            void pageStart() override { from->caption = key->text(); }
            Label *from;
            Label *to;
            Field *key;
        } report;
        report.dataControl().setRecordset(names(lettered(20)));
        QVERIFY(report.run());
        const ReportDoc::Document &doc = report.document();
        QCOMPARE(doc.pageCount(), 2); // 14,000 twips of body: 14 rows, then 6
        // The label and the name field share the left edge of the margin, so the first row is read
        // twice there. The hidden field adds no third one.
        QCOMPARE(Fixture::textsAt(doc, margin).mid(0, 2), (QStringList{QStringLiteral("Row 1"), QStringLiteral("Row 1")}));
        // Row 14 occurs in the header and in the body; findText() gives the first, which is the
        // header's right-hand label.
        QCOMPARE(doc.pages[0].findText(QStringLiteral("Row 14"))->rect.left(), margin + 5940);
        QCOMPARE(doc.pages[1].items.size() > 2, true);
        // Kept in a local, because the pointers below go into its items. The header's labels are
        // the first two items, though their texts were settled last.
        const ReportDoc::Page second = doc.pages[1];
        const ReportDoc::TextItem *from2 = std::get_if<ReportDoc::TextItem>(&second.items[0]);
        const ReportDoc::TextItem *to2 = std::get_if<ReportDoc::TextItem>(&second.items[1]);
        QCOMPARE(from2->text, QStringLiteral("Row 15"));
        QCOMPARE(to2->text, QStringLiteral("Row 20"));
        QCOMPARE(to2->rect.top(), margin);
    }

    void outputFormats_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        const QVariant noon = QStringLiteral("2027-03-14 12:05:00");
        // A whole number of type qlonglong is an amount in ten-thousandths: 12345678 stands for
        // 1234.5678, shown as 1,234.57. A negative amount stands in parentheses without a minus
        // sign.
        QTest::newRow("currency from ten-thousandths") << QVariant(qlonglong(12345678)) << "Currency" << "$1,234.57";
        QTest::newRow("negative currency") << QVariant(qlonglong(-25000)) << "Currency" << "($2.50)";
        QTest::newRow("grouped whole") << QVariant(1234567.4) << "#,##0" << "1,234,567";
        QTest::newRow("two digits") << QVariant(7) << "00" << "07";
        // A time of midnight is taken as no time, so just the date shows; any other time is added
        // after it.
        QTest::newRow("general date, date only") << QVariant(QStringLiteral("2027-03-14 00:00:00")) << "General Date" << "03/14/2027";
        QTest::newRow("general date with time") << noon << "General Date" << "03/14/2027 12:05 PM";
        QTest::newRow("no format shows a date as general date") << noon << "" << "03/14/2027 12:05 PM";
        // 30 December 1899 is day zero of this way of storing dates, so a value on it is a time
        // alone and its date is not shown.
        QTest::newRow("time alone") << QVariant(QStringLiteral("1899-12-30 19:30:00")) << "" << "7:30 PM";
        QTest::newRow("medium time") << QVariant(QStringLiteral("1899-12-30 19:30:00")) << "Medium Time" << "7:30 PM";
        // "nn" stands for minutes, while "mm" in the date patterns stands for the month.
        QTest::newRow("time pattern with AMPM") << QVariant(QStringLiteral("1899-12-30 09:05:00")) << "h:nn AMPM" << "9:05 AM";
        QTest::newRow("date pattern") << noon << "mm/dd/yyyy" << "03/14/2027";
        QTest::newRow("Qt date") << QVariant(QDate(2027, 3, 14)) << "MM/DD/YYYY" << "03/14/2027";
        // Any stored -1 means true, as in the check boxes' data.
        QTest::newRow("yes") << QVariant(-1) << "Yes/No" << "Yes";
        QTest::newRow("no") << QVariant(0) << "Yes/No" << "No";
        QTest::newRow("percent") << QVariant(0.0825) << "Percent" << "8.25%";
        // The named formats round as a pattern does: halves away from zero, no minus on nothing.
        QTest::newRow("fixed, a half up") << QVariant(0.125) << "Fixed" << "0.13";
        QTest::newRow("fixed, a negative half down") << QVariant(-0.125) << "Fixed" << "-0.13";
        // The value rounds to zero, and the sign must go with it: not "-0.00".
        QTest::newRow("standard, a negative that rounds to nothing") << QVariant(-0.001) << "Standard" << "0.00";
        QTest::newRow("standard, grouped and rounded") << QVariant(1234567.895) << "Standard" << "1,234,567.90";
        // The value is multiplied by a hundred before it is rounded: 0.00125 becomes 0.125 and
        // then 0.13.
        QTest::newRow("percent, a half up") << QVariant(0.00125) << "Percent" << "0.13%";
        QTest::newRow("null") << QVariant() << "Currency" << "";
        QTest::newRow("text stays") << QVariant(QStringLiteral("Kiddush")) << "" << "Kiddush";
    }
    void outputFormats()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(QString, text);
        QCOMPARE(ReportFormat::apply(value, format), text);
    }

    // A field's text read once (as when it is measured) and again after its value, its format or its
    // text changed (as when a handler replaces it before it is placed).
    void fieldTextFollowsChanges_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QVariant>("changeTo");
        QTest::addColumn<QString>("text");
        QTest::newRow("format given afterwards") << QVariant(qlonglong(12345678)) << "" << "format" << QVariant("Currency")
                                                 << "$1,234.57";
        // Without a format the stored number shows as it is, undivided: 25000 and not 2.50.
        QTest::newRow("format taken away") << QVariant(qlonglong(25000)) << "Currency" << "format" << QVariant("") << "25000";
        QTest::newRow("new value") << QVariant(5) << "00" << "value" << QVariant(7) << "07";
        QTest::newRow("new value of another kind") << QVariant(qlonglong(25000)) << "Currency" << "value"
                                                   << QVariant(QStringLiteral("Kiddush")) << "Kiddush";
        // Clearing the value must clear the text too; a Null is not the same as 0, which would
        // show "No".
        QTest::newRow("value cleared") << QVariant(-1) << "Yes/No" << "value" << QVariant() << "";
        QTest::newRow("text set") << QVariant(qlonglong(25000)) << "Currency" << "text" << QVariant("By hand") << "By hand";
    }
    void fieldTextFollowsChanges()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(QString, change);
        QFETCH(QVariant, changeTo);
        QFETCH(QString, text);
        Field field;
        field.outputFormat = format;
        field.setValue(value);
        // This first reading matters: if the field keeps the text it worked out, the change below
        // must make it work the text out again.
        QCOMPARE(field.text(), ReportFormat::apply(value, format));
        if (change == QLatin1String("format"))
            field.outputFormat = changeTo.toString();
        else if (change == QLatin1String("value"))
            field.setValue(changeTo);
        else
            field.setText(changeTo.toString());
        QCOMPARE(field.text(), text);
        if (change == QLatin1String("text")) {
            // A text set by hand lasts until the next value. Setting the same value as before must
            // bring the formatted text back, so the value may not be passed over as unchanged.
            field.setValue(value);
            QCOMPARE(field.text(), ReportFormat::apply(value, format));
        }
    }

    // A growing field is measured when its section is laid out; a value its section's handler
    // replaces after that is the one printed.
    void valueReplacedBeforePrintingIsPrinted()
    {
        Engine::Report report(QStringLiteral("fixReplaced"));
        report.dataControl().setRecordset(names(lettered(3)));
        report.detail().height = 300;
        Field *name = field(report.detail(), QStringLiteral("txtName"), QStringLiteral("Name"), 0, 0, 2000);
        // Fields may grow unless told otherwise. The case depends on it, since a growing field has
        // its text read for measuring before the handler runs.
        QVERIFY(name->canGrow);
        // Each row loads its own value before this runs, so " seen" is added once per row and does
        // not pile up.
        report.detail().onBeforePrint = [name] { name->setValue(name->value().toString() + QStringLiteral(" seen")); };
        QVERIFY(report.run());
        QCOMPARE(Fixture::texts(report.document()),
                 (QStringList{QStringLiteral("Row 1 seen"), QStringLiteral("Row 2 seen"), QStringLiteral("Row 3 seen")}));
    }

    void currencySumStaysExact()
    {
        Engine::Report report(QStringLiteral("fixMoney"));
        QList<QVariantList> rows;
        // Ten amounts of 1000 ten-thousandths make exactly 10000, or $1.00. Ten times 0.1 added as
        // floating-point numbers would fall just short of 1.
        for (int i = 0; i < 10; ++i)
            rows.append(QVariantList{qlonglong(1000)}); // 0.10 each
        report.dataControl().setRecordset(Recordset(QStringList{QStringLiteral("Price")}, rows));
        report.reportFooter().height = 300;
        Field *sum = field(report.reportFooter(), QStringLiteral("txtSum"), QStringLiteral("Price"), 0, 0, 2000);
        sum->summaryType = SummaryType::GrandTotal;
        sum->outputFormat = QStringLiteral("Currency");
        QVERIFY(report.run());
        QVERIFY(Fixture::texts(report.document()).contains(QStringLiteral("$1.00")));
        // The sum has to stay a whole number of the same type as the amounts, for that is what the
        // Currency format divides by ten thousand.
        QCOMPARE(sum->value().typeId(), int(QMetaType::LongLong));
    }

    // A figure too wide for its box prints whole on one line: in the free space beside it (its
    // aligned edge kept; a field showing nothing leaves its space free), else in a smaller font,
    // clear of a control beside it, down to 8 points; one still too wide at 8 points takes the
    // width it needs, never cut. A text is wrapped as before.
    void figureTakesRoomOrASmallerFont_data()
    {
        QTest::addColumn<QString>("neighbour");
        QTest::addColumn<double>("neighbourLeft");
        QTest::addColumn<qlonglong>("amount"); // ten-thousandths
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("smaller");
        QTest::addColumn<double>("inkFrom"); // the least left edge of the figure's ink
        QTest::addColumn<double>("inkTo");   // its right edge
        // In ten-thousandths this is -9,999,999.99, far too wide for the field's 900 twips; the
        // parentheses of the negative amount add to it.
        const qlonglong widest = -99999999900;
        const QString widestShown = QStringLiteral("($9,999,999.99)");
        // The field runs from 3000 to 3900 and is aligned right, so 3900 is the edge that must
        // hold while the figure spreads to the left.
        QTest::newRow("free space beside") << QString() << 0.0 << widest << widestShown << false << 0.0 << 3900.0;
        // The neighbour covers 1800 to 3000. The ink may start at 3060 at the earliest, which
        // leaves 60 twips clear of it.
        QTest::newRow("a label beside") << QStringLiteral("Grand Total:") << 1800.0 << qlonglong(-99999900) << "($9,999.99)" << true << 3060.0
                                        << 3900.0;
        QTest::newRow("a figure beside") << QStringLiteral("=9999") << 1800.0 << qlonglong(-99999900) << "($9,999.99)" << true << 3060.0
                                         << 3900.0;
        // Something that starts on the right of the field does not hinder a figure that spreads to
        // the left, so the font stays as it is.
        QTest::newRow("a figure after it") << QStringLiteral("=9999") << 3900.0 << widest << widestShown << false << 0.0 << 3900.0;
        // The neighbour stands in the way but its column is empty; the figure may use its space,
        // and the font need not shrink.
        QTest::newRow("an empty field beside") << QStringLiteral("@Nothing") << 1800.0 << widest << widestShown << false << 0.0 << 3900.0;
        // at 8 points it still needs more than the 840 twips clear of the label
        QTest::newRow("too wide at 8 points") << QStringLiteral("Grand Total:") << 1800.0 << widest << widestShown << true << 0.0 << 3900.0;
    }
    void figureTakesRoomOrASmallerFont()
    {
        QFETCH(QString, neighbour);
        QFETCH(double, neighbourLeft);
        QFETCH(qlonglong, amount);
        QFETCH(QString, shown);
        QFETCH(bool, smaller);
        QFETCH(double, inkFrom);
        QFETCH(double, inkTo);
        Engine::Report report(QStringLiteral("fixFigures"));
        report.dataControl().setRecordset(
            Recordset(QStringList{QStringLiteral("Amount"), QStringLiteral("Note"), QStringLiteral("Nothing")},
                      {QVariantList{amount, QStringLiteral("Hotel and Transportation"), QString()}}));
        report.detail().height = 300;
        Field *box = field(report.detail(), QStringLiteral("txtAmount"), QStringLiteral("Amount"), 3000, 0, 900);
        box->outputFormat = QStringLiteral("Currency");
        box->alignment = 1;
        // A text in a narrow field, to show that the one-line rule is for figures: the last check
        // of the case wants it wrapped.
        field(report.detail(), QStringLiteral("txtNote"), QStringLiteral("Note"), 6000, 0, 600);
        // The first sign says what to place beside the figure: "@" a field on the named column,
        // "=" an expression, nothing at all for an empty string, and otherwise a label with that
        // caption.
        if (neighbour.startsWith(QLatin1Char('@')))
            field(report.detail(), QStringLiteral("txtNothing"), neighbour.mid(1), neighbourLeft, 0, 1200);
        else if (neighbour.startsWith(QLatin1Char('=')))
            field(report.detail(), QStringLiteral("txtCount"), QStringLiteral("=") + neighbour.mid(1), neighbourLeft, 0, 1200)->alignment = 1;
        else if (!neighbour.isEmpty())
            label(report.detail(), QStringLiteral("lblTotal"), neighbour, neighbourLeft, 0, 1200)->alignment = 1;
        QVERIFY2(report.run(), qPrintable(report.errorText()));
        const ReportDoc::Page page = report.document().pages.first();
        const ReportDoc::TextItem *figure = page.findText(shown);
        QVERIFY(figure);
        QCOMPARE(figure->lines, QStringList{figure->text});
        QCOMPARE(figure->figure, ReportDoc::FigureKind::Amount);
        // The amount travels with the item as a number in whole units, so -99999900 arrives as
        // -9999.99.
        QCOMPARE(figure->figureValue, double(amount) / 10000);
        QCOMPARE(figure->font.size < box->font.size, smaller);
        QVERIFY2(figure->font.size >= ReportDoc::smallestWholeWordSize, qPrintable(QString::number(figure->font.size)));
        // The box may be wider than the figure in it. As the text is aligned right, its ink begins
        // at the right edge less the measured width.
        const double inkWidth = ReportDoc::lineWidth(figure->text, figure->font);
        const double inkLeft = figure->rect.right() - inkWidth;
        QVERIFY2(inkLeft >= margin + inkFrom, qPrintable(QString::number(inkLeft)));
        // The hundredth of a twip allows for rounding in the two measurements.
        QVERIFY2(figure->rect.width() >= inkWidth - 0.01, "the box holds the whole figure");
        QCOMPARE(figure->rect.right(), margin + inkTo);
        QVERIFY(page.findText(QStringLiteral("Hotel and Transportation"))->lines.size() > 1);
    }

    void stopKeepsThePagesMade()
    {
        Engine::Report report(QStringLiteral("fixStop"));
        report.dataControl().setRecordset(names(lettered(100)));
        report.detail().height = 1000;
        field(report.detail(), QStringLiteral("txtName"), QStringLiteral("Name"), 0, 0, 2000);
        int rows = 0;
        report.detail().onFormat = [&] {
            // The call comes while the 20th row is being formatted. That row is still printed, 14
            // on the first page and 6 on the second, and no further one is begun.
            if (++rows == 20)
                report.stop();
        };
        // A stopped run counts as done: it returns true and keeps its pages, where a cancel
        // returns false and leaves none.
        QVERIFY(report.run());
        QCOMPARE(report.document().pageCount(), 2);
        QVERIFY(Fixture::texts(report.document()).contains(QStringLiteral("Row 20")));
        QVERIFY(!Fixture::texts(report.document()).contains(QStringLiteral("Row 21")));
    }

    void pageHandlerFollowsEveryFinishedPage_data()
    {
        QTest::addColumn<QString>("action"); // what the handler does at the page "at"
        QTest::addColumn<int>("at");
        QTest::addColumn<QList<int>>("calls");
        QTest::addColumn<bool>("reportFooter");
        // 100 rows of 1,000 twips: 14 a page, 8 pages, the report footer on the last.
        QTest::newRow("left alone") << "none" << 0 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8} << true;
        // The row in hand goes on the next page; then the run ends without the report footer.
        QTest::newRow("stopped after page 3") << "stop" << 3 << QList<int>{1, 2, 3, 4} << false;
        QTest::newRow("stopped after the last page") << "stop" << 8 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8} << true;
        QTest::newRow("a run started inside") << "run" << 2 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8} << true;
        // The handler is no longer called after page 2, but the run itself goes on to the end,
        // with all eight pages and the report footer.
        QTest::newRow("the handler removed inside") << "remove" << 2 << QList<int>{1, 2} << true;
    }
    void pageHandlerFollowsEveryFinishedPage()
    {
        QFETCH(QString, action);
        QFETCH(int, at);
        QFETCH(QList<int>, calls);
        QFETCH(bool, reportFooter);
        Engine::Report report(QStringLiteral("fixPageHandler"));
        report.dataControl().setRecordset(names(lettered(100)));
        report.detail().height = 1000;
        field(report.detail(), QStringLiteral("txtName"), QStringLiteral("Name"), 0, 0, 2000);
        report.reportFooter().height = 300;
        label(report.reportFooter(), QStringLiteral("lblEnd"), QStringLiteral("End of report"), 0, 0, 2000);
        QList<int> seen;
        // What the document held at the moment of each call; compared with calls below, it shows
        // that the count passed in and the document agree.
        QList<int> pagesThen;
        bool innerRun = true;
        // The handler acts once, at the page named by the row, and merely notes the others. In two
        // of the rows it changes the report that is calling it: it starts a run inside the run, or
        // takes itself away.
        report.setPageHandler([&](int count) {
            seen.append(count);
            pagesThen.append(report.document().pageCount());
            if (count != at)
                return;
            if (action == QLatin1String("stop"))
                report.stop();
            else if (action == QLatin1String("run"))
                innerRun = report.run();
            else if (action == QLatin1String("remove"))
                report.setPageHandler({});
        });
        QVERIFY2(report.run(), qPrintable(report.errorText()));
        QCOMPARE(seen, calls);
        QCOMPARE(pagesThen, calls); // each finished page is in the document when the handler hears of it
        // When the handler is removed, its last call says 2 although the run made 8 pages; in the
        // other rows the last call names the final count.
        QCOMPARE(report.document().pageCount(), action == QLatin1String("remove") ? 8 : calls.last());
        QCOMPARE(Fixture::texts(report.document()).contains(QStringLiteral("End of report")), reportFooter);
        QCOMPARE(innerRun, action != QLatin1String("run")); // the run inside did nothing
    }

    void checkBoxImageLineAndRichText()
    {
        Engine::Report report(QStringLiteral("fixKinds"));
        // Two rows, one true and one false, so each kind of control must appear twice and just the
        // first check box be ticked.
        report.dataControl().setRecordset(Recordset(QStringList{QStringLiteral("Done")},
                                                    {QVariantList{-1}, QVariantList{0}}));
        Section &detail = report.detail();
        detail.height = 1200;
        detail.backColor = QColor(128, 128, 128);
        auto *box = detail.add<CheckBox>(QStringLiteral("chkDone"));
        box->dataField = QStringLiteral("Done");
        box->caption = QStringLiteral("Done");
        box->left = 90;
        box->width = 1500;
        box->height = 270;
        auto *picture = detail.add<Image>(QStringLiteral("Image1"));
        // The picture is three times as wide as it is high and its box is not, so the sizing makes
        // a difference. A new QImage has undefined pixels until it is filled.
        picture->picture = QImage(30, 10, QImage::Format_RGB32);
        picture->picture.fill(Qt::red);
        // This mode must arrive in the document as Zoom, which the loop below checks.
        picture->sizeMode = 2;
        picture->left = 2000;
        picture->width = 1000;
        picture->height = 540;
        // A flat line near the bottom of the section of 1200, from left to right at 1100. It lies
        // below the rich text, so it shows how far that grew.
        detail.add<Line>(QStringLiteral("Line1"))->set(0, 1100, 4680, 1100);
        auto *rich = detail.add<RichTextBox>(QStringLiteral("rtfDocument"));
        // Two paragraphs of 12 points (\\fs24 counts half points), the second word of the first
        // one bold. They need more than the box's height of 300.
        rich->content = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 Dear \\b Guest\\b0\\par Welcome}");
        rich->left = 4000;
        rich->width = 3000;
        rich->height = 300;
        QVERIFY(report.run());
        const ReportDoc::Page &page = report.document().pages.first();
        int boxes = 0, images = 0, lines = 0, rich_ = 0, fills = 0;
        bool firstTicked = false;
        double lineY = 0;
        for (const ReportDoc::Item &item : page.items) {
            if (const auto *b = std::get_if<ReportDoc::CheckBoxItem>(&item)) {
                if (boxes++ == 0)
                    firstTicked = b->checked;
            } else if (const auto *i = std::get_if<ReportDoc::ImageItem>(&item)) {
                ++images;
                QCOMPARE(i->sizing, ReportDoc::ImageSizing::Zoom);
            } else if (const auto *l = std::get_if<ReportDoc::LineItem>(&item)) {
                // Keeps the height of the first row's line alone; the second row's line lies a
                // section lower and would always pass the last check.
                if (lines++ == 0)
                    lineY = l->from.y();
            } else if (const auto *r = std::get_if<ReportDoc::RichTextItem>(&item)) {
                ++rich_;
                const QTextDocument &body = r->document->body();
                QVERIFY(body.toPlainText().contains(QStringLiteral("Welcome")));
                const QTextCursor guest = body.find(QStringLiteral("Guest"));
                // find() gives a null cursor when the word is missing, so that is asked first.
                // Otherwise the cursor stands at the end of the match, and charFormat() describes
                // the letter before it, the last one of "Guest".
                QVERIFY(!guest.isNull() && guest.charFormat().fontWeight() == QFont::Bold);
            } else if (const auto *f = std::get_if<ReportDoc::BoxItem>(&item)) {
                // Counts the boxes with the section's colour, one behind each row.
                fills += f->fill == QColor(128, 128, 128) ? 1 : 0;
            }
        }
        QCOMPARE(boxes, 2);
        QVERIFY(firstTicked);
        QCOMPARE(images, 2);
        QCOMPARE(rich_, 2);
        QCOMPARE(fills, 2);
        // The rich text of two paragraphs grows its section, and the line under it moves down.
        QVERIFY(lineY > margin + 1100);
    }
};

// The class is declared in no header, so it is made through this function; the object has no
// parent and belongs to the caller.
QObject *createEngineTest() { return new EngineTest; }

#include "tst_engine.moc"
