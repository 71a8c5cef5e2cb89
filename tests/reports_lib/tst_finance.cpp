/*
 * Runs the finance and business-directory reports against small databases and checks what they
 * print, what their fields hold, and what lands in work tables, PDFs and spreadsheets. A typical
 * test fills a database through one connection, builds a report by its catalogue name in
 * FinanceRun, runs it, then reads the finished document back as columns by left edge or as rows
 * joined by "|". Expected money texts are formatted in the default locale, so a test that changes
 * the locale does so before it works them out. Tests that need figures while a report is being
 * laid out wrap its section callbacks, which has to happen before the run. Other tests call the
 * static text helpers of the reports or the SQL amount functions directly.
 */
#include "financefixture.h"
#include "budget/model/businessgridmodels.h"
#include "fixtures.h"
#include "support/localetyping.h"

#include "reportdoc/textmetrics.h"

#include "app/model/dataversion.h"
#include "app/submain.h"
#include "budget/model/budgetmodel.h"
#include "budget/businessgrids.h"
#include "budget/model/comparevendors.h"
#include "budget/frmquote.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/module3.h"
#include "report_ui/model/reportexport.h"
#include "reportdoc/renderer.h"
#include "reports_lib/financecommon.h"
#include "reports_lib/report.h"
#include "reports_lib/rptbudgetdetail.h"
#include "reports_lib/rptbudgetsummary.h"
#include "reports_lib/rptbusinesses.h"
#include "reports_lib/rptmasterbudget.h"
#include "reports_lib/rptpayment.h"
#include "reports_lib/rptvendorsummary.h"
#include "reports_lib/rptwpdetail.h"
#include "schema/schema.h"
#include "support/scriptedprompts.h"
#include "support/testsupport.h"
#include "support/xlsxsheet.h"

#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

using namespace FinanceFixture;

namespace {

// The locale is looked up at the time of the call, so the same amount gives another text once a
// test has changed the default locale. Expected texts must therefore be built under the locale the
// report runs in.
QString currency(Money amount)
{
    return amount.toCurrencyString(QLocale());
}

// Lets a test state an expected figure in whole units, as in 4500 * 1.2575 for 5658.75. The double
// is turned into Money first, so the text takes the same road as a report's own amounts.
QString currencyOf(double units)
{
    return currency(Money::fromUnits(units));
}

// A report by its catalogue name with its properties set by name as the catalogue sets them: the
// ids first, then the common ones.
struct FinanceRun
{
    // Owns the report, and with it the document that document(), column() and rows() read.
    // References and item pointers taken from that document end with this struct.
    std::unique_ptr<IReportObject> object;
    FakePrinterBackend printers;

    // Leaves the report ready to run but not yet run, so that a test can still wrap section
    // callbacks or change properties. The factory is a local that is gone when the constructor
    // returns; the report lives on in object.
    FinanceRun(const QString &reportName, const QString &database, const QVariantMap &ids,
               const QString &sqlWhere = QString())
    {
        Report factory;
        object = factory.GetNewReport(reportName);
        m_reportName = reportName;
        Q_ASSERT(object);
        // A QVariantMap is walked in key order, not in the order written at the call: PartyID is
        // set before WorkSheetType wherever it stands in the braces.
        for (auto it = ids.cbegin(); it != ids.cend(); ++it)
            setOrFail(it.key(), it.value());
        setOrFail(QStringLiteral("TimeFormat"), QStringLiteral("h:nn AMPM"));
        setOrFail(QStringLiteral("DateFormat"), QStringLiteral("m/d/yyyy"));
        setOrFail(QStringLiteral("ConnectionString"), database);
        setOrFail(QStringLiteral("SQLWhere"), sqlWhere);
        setOrFail(QStringLiteral("SQLOrderBy"), QString());
        setOrFail(QStringLiteral("Criteria"), QStringLiteral("Fixture criteria"));
        setOrFail(QStringLiteral("ReportName"), reportName);
        // Letter paper in twips: 8.5 x 1440 = 12240 wide and 11 x 1440 = 15840 high. The positions
        // the tests expect, such as the landscape logo's right edge worked out from 15840, rest on
        // this paper size.
        printers.addPrinter({QStringLiteral("Letter printer"), {{QStringLiteral("Letter"), 1, QSizeF(12240, 15840)}}, {}, 1});
        object->setPrinter(ReportPrinter(printers));
    }
    // The property is set outside the assertion, so it is still set in a build where Q_ASSERT
    // compiles to nothing; the attribute keeps such a build from warning about the unused result.
    // In a debug build a name the report does not declare stops the test here.
    void setOrFail(const QString &name, const QVariant &value)
    {
        [[maybe_unused]] const bool declared = object->setProperty(name, value);
        Q_ASSERT(declared);
    }
    // Gives access to the engine's side of the report: controls, sections, data and printer. The
    // cast's result is dereferenced as it comes, so this is only for objects that are also an
    // Engine::Report.
    Engine::Report &report() { return *dynamic_cast<Engine::Report *>(object.get()); }
    // Runs the report and shows its notes, as the screen that runs it does.
    bool run()
    {
        // The result is kept first because the notes are read after the run and are told whether
        // or not it succeeded. A test that expects a message puts up its ScriptedPrompts before
        // this call.
        const bool ran = object->run();
        for (const Notice &note : object->notes())
            tellThroughPrompts(note);
        return ran;
    }
    const ReportDoc::Document &document() const { return object->document(); }
    // The texts of a column, by its left edge within the print width.
    // The texts of a column, by its left edge within the print width, without the shared title,
    // criteria and "Date Printed:".
    QStringList column(double left) const
    {
        // Callers give the edge as the report's design has it; 720 twips, half an inch, is the
        // left margin that turns it into a position on the page. column(90) thus reads the texts
        // standing at 810.
        QStringList texts = Fixture::textsAt(document(), 720 + left);
        // The title is recognised by its exact text, so m_reportName has to be the name the report
        // really ran under. When that name is empty, this test drops empty texts instead.
        texts.removeIf([&](const QString &text) {
            return text == m_reportName || text == QLatin1String("Fixture criteria")
                   || text.startsWith(QLatin1String("Date Printed:"));
        });
        return texts;
    }
    // The texts of each line of the pages, left to right, joined by "|" (empty texts left out).
    QStringList rows() const
    {
        // Rows follow one another page by page, so a heading repeated on a second page turns up
        // again in the list. Tests mostly look for a row anywhere in it, or for one that starts
        // with given texts.
        QStringList out;
        for (const ReportDoc::Page &page : document().pages) {
            // a line: the texts whose tops lie within a few points of its first (a figure printed
            // smaller stands a little lower, on the line's baseline)
            std::vector<const ReportDoc::TextItem *> all;
            // Only texts count here; lines, boxes and pictures are passed over. Because empty
            // texts are dropped too, an empty cell leaves no gap: a payment without an amount
            // reads "Payment 1|No", not "Payment 1||No".
            for (const ReportDoc::Item &item : page.items) {
                const auto *text = std::get_if<ReportDoc::TextItem>(&item);
                if (text && !text->text.isEmpty())
                    all.push_back(text);
            }
            // Lines can only be gathered in one pass when the texts come from top to bottom. The
            // stable sort keeps texts of equal height in the order the page holds them.
            std::stable_sort(all.begin(), all.end(), [](const auto *a, const auto *b) { return a->rect.top() < b->rect.top(); });
            std::vector<std::vector<const ReportDoc::TextItem *>> lines;
            for (const auto *text : all) {
                // The distance is taken from the first text of the line, not from the one before,
                // so small steps cannot chain two lines into one. With tops 1000, 1050 and 1070
                // the second joins the first (50 apart), while the third opens a new line (70
                // apart), though only 20 below the second.
                if (lines.empty() || text->rect.top() - lines.back().front()->rect.top() > 60)
                    lines.emplace_back();
                lines.back().push_back(text);
            }
            for (auto &texts : lines) {
                // Within a line the order by top is of no more use; the texts are put in reading
                // order so that expected rows can be written as the eye sees them.
                std::stable_sort(texts.begin(), texts.end(),
                                 [](const auto *a, const auto *b) { return a->rect.left() < b->rect.left(); });
                QStringList parts;
                for (const auto *text : texts)
                    parts << text->text;
                out << parts.join(QLatin1Char('|'));
            }
        }
        return out;
    }
    // The title that column() filters out. A test that sets another ReportName after construction
    // has to change this as well, as businessDirectory does.
    QString m_reportName;
};

// Goes through a real PDF and an outside tool, so it shows what a reader of the file gets and not
// only what the document model holds. A failed write gives a null string, which then fails the
// caller's search for its line.
QString pdfText(const ReportDoc::Document &document)
{
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("report.pdf"));
    // writePdf answers with an error text, so an empty answer means success.
    if (!ReportDoc::writePdf(document, pdf).isEmpty())
        return QString();
    QProcess process;
    // The layout option keeps the figures of one printed line on one line of text, which
    // pdfHasLine depends on; the final "-" sends the text to standard output. The temporary
    // directory, and the PDF in it, is removed only on return, after the output has been read.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The amount a report's field holds.
Money fieldMoney(Engine::Report &report, const char *name)
{
    // Fields hold amounts as whole ten-thousandths, so 216500 comes back as 21.65. No display
    // rounding takes part, which lets a test compare exactly. A value that is Null reads as 0, and
    // the name has to be that of a Field control in the report.
    return Money::fromTenThousandths(report.control<Engine::Field>(QString::fromLatin1(name))->value().toLongLong());
}

// The pdftotext line that holds all the texts, in that order, apart only by blanks.
bool pdfHasLine(const QString &text, const QStringList &parts)
{
    // Currency texts contain characters with a meaning in a pattern, such as the dollar sign and
    // the decimal point, so each part is escaped before they are joined.
    QStringList escaped;
    for (const QString &part : parts)
        escaped << QRegularExpression::escape(part);
    // The match may lie anywhere in the text, so further figures before or after the listed ones
    // do not matter. The master budget test uses that: it lists the first four totals and leaves
    // out those that follow.
    return QRegularExpression(escaped.join(QStringLiteral("\\s+")), QRegularExpression::MultilineOption)
        .match(text)
        .hasMatch();
}

// The small fixture of the budget reports. Event 10 "Sam's Bar Mitzvah":
//   Catering    vendors: budget 40 x 100 (tax 8.25, tip 15); quotes of Tom's Catering (chosen,
//               45 x 100, tax 7.75, tip 18) and Bella Catering (39.99 x 100)
//   Flowers     no vendor: budget 3.3333 x 2.5 taxed at 8.25; actual costs 3.3333 x 3 taxed at 8.25
//   Invitations no vendor: budget 10 x 2 taxed at 8.25 (21.65), no actual costs
//   Music       vendors: budget 1500, two quotes, none chosen
// Event 11 "Dana's Bat Mitzvah": Catering, budget 500.
struct BudgetFixture
{
    // The ids of the categories, kept for tests that roll them up or add further worksheets to
    // them. They are 0 only until the constructor has run; otherCatering belongs to event 11, the
    // others to event 10.
    qint32 catering = 0, flowers = 0, invitations = 0, music = 0, otherCatering = 0;

    // Writes everything through the given connection and keeps no reference to it. The worksheet
    // types used are 0 for a budget, 1 for actual costs and 2 for a vendor's quote; the flag after
    // the type marks the worksheet that counts as the actual.
    explicit BudgetFixture(Connection &c)
    {
        addEvent(c, 10, QStringLiteral("Sam's Bar Mitzvah"));
        addEvent(c, 11, QStringLiteral("Dana's Bat Mitzvah"));
        const qint32 toms = addBusiness(c, QStringLiteral("Tom's Catering"));
        const qint32 bella = addBusiness(c, QStringLiteral("Bella Catering"));
        const qint32 band = addBusiness(c, QStringLiteral("The Band"));
        const qint32 dj = addBusiness(c, QStringLiteral("DJ Dana"));

        catering = addCategory(c, 10, QStringLiteral("Catering"), true);
        // The one variable is used again for each worksheet in turn, so an item always goes to the
        // worksheet made on the line before it.
        qint32 w = addWorksheet(c, catering, budgetBusiness, 0, false, 8.25, 15);
        // 40 x 100 = 4000, with 330 tax at 8.25 % and 600 tip at 15 %: a budget of 4930.
        addItem(c, w, QStringLiteral("Dinner"), Money::fromCents(4000), 100, true, true);
        w = addWorksheet(c, catering, toms, 2, true, 7.75, 18);
        // 45 x 100 = 4500, with 348.75 tax and 810 tip: 5658.75. This is the quote marked as
        // chosen, so it is also the category's actual amount.
        addItem(c, w, QStringLiteral("Dinner"), Money::fromCents(4500), 100, true, true);
        w = addWorksheet(c, catering, bella, 2, false, 7.75, 18);
        // 39.99 x 100 = 3999, which with tax and tip comes to 5028.74 in print. It must show in
        // the quote comparison but never in the category's actual amount.
        addItem(c, w, QStringLiteral("Dinner"), Money::fromCents(3999), 100, true, true);

        flowers = addCategory(c, 10, QStringLiteral("Flowers"), false);
        w = addWorksheet(c, flowers, budgetBusiness, 0, false, 8.25, 0);
        // A price with four decimals and a broken quantity. The amount functions count the
        // quantity 2.5 as 2, as itemFunctions shows, so the line comes to 6.6666 before tax and
        // not 8.33325.
        addItem(c, w, QStringLiteral("Centerpieces"), Money::fromTenThousandths(33333), 2.5, true, false);
        w = addWorksheet(c, flowers, actualBusiness, 1, true, 8.25, 0);
        addItem(c, w, QStringLiteral("Centerpieces"), Money::fromTenThousandths(33333), 3, true, false);

        invitations = addCategory(c, 10, QStringLiteral("Invitations"), false);
        w = addWorksheet(c, invitations, budgetBusiness, 0, false, 8.25, 0);
        addItem(c, w, QStringLiteral("Cards"), Money::fromCents(1000), 2, true, false);

        music = addCategory(c, 10, QStringLiteral("Music"), true);
        w = addWorksheet(c, music, budgetBusiness, 0, false, 0, 0);
        // The three Music worksheets have no tax or tip, and neither quote is chosen. The category
        // therefore has a budget but an actual of 0, although quotes exist.
        addItem(c, w, QStringLiteral("Evening"), Money::fromCents(150000), 1, false, false);
        w = addWorksheet(c, music, band, 2, false, 0, 0);
        addItem(c, w, QStringLiteral("Evening"), Money::fromCents(200000), 1, false, false);
        w = addWorksheet(c, music, dj, 2, false, 0, 0);
        addItem(c, w, QStringLiteral("Evening"), Money::fromCents(120000), 1, false, false);

        // Carries the same name as a category of event 10, so that a report which mixes up the
        // events shows "Catering" twice.
        otherCatering = addCategory(c, 11, QStringLiteral("Catering"), false);
        w = addWorksheet(c, otherCatering, budgetBusiness, 0, false, 0, 0);
        addItem(c, w, QStringLiteral("Lunch"), Money::fromCents(50000), 1, false, false);
    }
};

// Budget, actual and over/under per category name, from the report's lines.
struct SummaryLines
{
    // The four lists run side by side: the same index in each is the same printed line. That holds
    // while each category prints a text in all four columns.
    QStringList categories;
    QStringList budget;
    QStringList actual;
    QStringList overUnder;
    // The numbers are the left edges of the four columns in the report's design. The headings have
    // to go from every list, or the figures would be one place off from the names; figures of a
    // totals line stay in, behind those of the last category, where no category index reaches
    // them.
    explicit SummaryLines(const FinanceRun &run)
        : categories(run.column(180)), budget(run.column(3510)), actual(run.column(6210)), overUnder(run.column(8730))
    {
        // the headings and the totals line stand in the same columns
        categories.removeAll(QStringLiteral("Expense Category"));
        budget.removeAll(QStringLiteral("Budget"));
        actual.removeAll(QStringLiteral("Actual"));
        overUnder.removeAll(QStringLiteral("Over/(Under)"));
    }
    // Gives -1 for a name that was not printed, which is no valid index for the figure lists. The
    // test compares the whole list of categories before it uses this.
    int row(const QString &category) const { return int(categories.indexOf(category)); }
};

} // namespace

// Qt Test calls the private slots that take no arguments and return nothing; a slot with the same
// name plus "_data" fills the table whose rows the test is then called with, one call per row. The
// static helpers among the slots take parameters and so are not run as tests. Tests that need data
// make their own TestDatabase, so none relies on what another has stored.
class FinanceTest : public QObject
{
    Q_OBJECT
private:
    // Owned here because install() is handed a bare pointer: the patterns have to stay alive from
    // initTestCase until cleanupTestCase takes them out again.
    std::unique_ptr<FixedLocalePatterns> m_patterns;

private slots:
    // Runs once before the first test. Without a default locale set here the expected texts, such
    // as "$100.00" in the payment schedule, would depend on the machine's settings, and so would
    // the dates and times.
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        m_patterns = std::make_unique<FixedLocalePatterns>(QStringList{QStringLiteral("M/d/yyyy")},
                                                           QStringList{QStringLiteral("h:mm:ss tt")});
        LocalePatterns::install(m_patterns.get());
    }
    // Takes the pointer out while m_patterns still exists; the object itself goes later, with the
    // test class.
    void cleanupTestCase() { LocalePatterns::install(nullptr); }

    // The item figures of the statements are the roll-up's: exact products, each figure rounded
    // once, the grand total from the exact sum.
    void itemFunctions_data()
    {
        // Prices and results are ten-thousandths of a unit (100000 is 10.00), rates are
        // percentages, and a flag is -1 when set and 0 when not.
        QTest::addColumn<QVariant>("price");
        QTest::addColumn<QVariant>("qty");
        QTest::addColumn<int>("taxFlag");
        QTest::addColumn<int>("tipFlag");
        QTest::addColumn<QVariant>("taxRate");
        QTest::addColumn<QVariant>("tipRate");
        QTest::addColumn<qlonglong>("total");
        QTest::addColumn<qlonglong>("tax");
        QTest::addColumn<qlonglong>("grand");
        // 10.00 x 2 = 20.00 with 8.25 % tax of 1.65. The tip rate of 15 is given but its flag is
        // off, so the grand total is 21.65 and not 24.65.
        QTest::newRow("the report's own example") << QVariant(100000) << QVariant(2) << -1 << 0 << QVariant(8.25)
                                                  << QVariant(15.0) << 200000LL << 16500LL << 216500LL;
        // 3.3333 x 3 = 9.9999. In ten-thousandths the tax is 8249.9175, rounded to 8250, and the
        // tip 14999.85; the exact sum 99999 + 8249.9175 + 14999.85 = 123248.7675 rounds to 123249.
        QTest::newRow("tax rounds half to even") << QVariant(33333) << QVariant(3) << -1 << -1 << QVariant(8.25)
                                                 << QVariant(15.0) << 99999LL << 8250LL << 123249LL;
        // Both rates are set while both flags are off: the flag alone decides, so the grand total
        // stays at the item total.
        QTest::newRow("flag off: no tax") << QVariant(100000) << QVariant(2) << 0 << 0 << QVariant(8.25)
                                          << QVariant(15.0) << 200000LL << 0LL << 200000LL;
        // An empty QVariant reaches the statement as Null. The flags are on, so only the missing
        // rates make tax and tip 0; the functions must give a number here and not Null.
        QTest::newRow("Null rate counts 0") << QVariant(100000) << QVariant(1) << -1 << -1 << QVariant()
                                            << QVariant() << 100000LL << 0LL << 100000LL;
        QTest::newRow("Null price and quantity count 0") << QVariant() << QVariant() << -1 << -1 << QVariant(8.25)
                                                         << QVariant(7.75) << 0LL << 0LL << 0LL;
        // sum of the rounded parts 0.0002 + 0.0002 = 0.0004 + 0.0005 total; from the exact sum 0.0008
        QTest::newRow("grand total from the exact sum") << QVariant(5) << QVariant(1) << -1 << -1 << QVariant(30.0)
                                                        << QVariant(30.0) << 5LL << 2LL << 8LL;
        // If the fraction counted, 33333 x 2.5 would be 83332.5. The expected 66666 is twice the
        // price, so 2.5 is read as 2, and the item functions must agree with the roll-up about it.
        QTest::newRow("a quantity reads as the roll-up reads it") << QVariant(33333) << QVariant(2.5) << 0 << 0
                                                                  << QVariant(0.0) << QVariant(0.0) << 66666LL
                                                                  << 0LL << 66666LL;
    }
    void itemFunctions()
    {
        QFETCH(QVariant, price);
        QFETCH(QVariant, qty);
        QFETCH(int, taxFlag);
        QFETCH(int, tipFlag);
        QFETCH(QVariant, taxRate);
        QFETCH(QVariant, tipRate);
        QFETCH(qlonglong, total);
        QFETCH(qlonglong, tax);
        QFETCH(qlonglong, grand);
        // Stands before the connection so that it is destroyed after it: the database is still
        // there when the connection closes.
        TestDatabase db;
        CDBConnection connection;
        Connection &c = connection.DBConnection();
        // One row answers for all three functions. The placeholders are filled by position, so the
        // twelve values follow the three argument lists in turn: two for the total, four for the
        // tax, six for the grand total. The tip has no column of its own and is tested through the
        // grand total.
        const Recordset row = c.query(QStringLiteral("SELECT ItemTotal(?, ?), ItemRateAmount(?, ?, ?, ?), "
                                                     "ItemGrandTotal(?, ?, ?, ?, ?, ?)"),
                                      {price, qty, price, qty, taxFlag, taxRate, price, qty, taxFlag, tipFlag, taxRate, tipRate});
        QCOMPARE(row.at(0, 0).toLongLong(), total);
        QCOMPARE(row.at(0, 1).toLongLong(), tax);
        QCOMPARE(row.at(0, 2).toLongLong(), grand);
    }

    // A product beyond the range of amounts fails the statement with the plain message (it wrapped
    // round to a wrong amount before), and nothing leaves the engine but that failure.
    void itemFunctionsBeyondTheRange_data()
    {
        // Every literal fits a signed 64-bit number, whose limit is about 9.22e18, so it is the
        // calculation that overflows and not the reading of the statement. The total would be
        // 1e19; the tax, 200 % of 9e18, would be 1.8e19; the grand total, 9e18 plus twice its
        // half, is 1.8e19 as well.
        QTest::addColumn<QString>("sql");
        QTest::newRow("total") << "SELECT ItemTotal(10000000000000, 1000000)";
        QTest::newRow("tax") << "SELECT ItemRateAmount(9000000000000000000, 1, -1, 200.0)";
        QTest::newRow("grand total") << "SELECT ItemGrandTotal(9000000000000000000, 1, -1, -1, 50.0, 50.0)";
    }
    void itemFunctionsBeyondTheRange()
    {
        QFETCH(QString, sql);
        TestDatabase db;
        CDBConnection connection;
        // QFAIL is reached only when the statement returns normally, so an amount of any value
        // fails the test. The handler takes DbError alone; another kind of exception would leave
        // the test function.
        try {
            connection.DBConnection().query(sql);
            QFAIL("the statement gave an amount");
        } catch (const DbError &error) {
            // The message is looked for inside the detail because the database layer may put words
            // of its own around it. On failure the whole detail is printed.
            QVERIFY2(error.detail().contains(Money::outOfRangeMessage()), qPrintable(error.detail()));
        }
    }

    void budgetSummaryLines()
    {
        TestDatabase db;
        CDBConnection connection;
        Connection &c = connection.DBConnection();
        const BudgetFixture f(c);
        // The filter names the report's own work table, BUDGET_REPORT, and not the categories'
        // table as the filters of the other reports do.
        FinanceRun run(QStringLiteral("Party Finances - Budget Summary"), db.databasePath(),
                       {{QStringLiteral("PartyID"), 10}}, QStringLiteral(" Where BUDGET_REPORT.PartyID = 10 "));
        QVERIFY2(run.run(), qPrintable(run.object->errorText()));
        const SummaryLines lines(run);
        // vendor categories first, then by name
        QCOMPARE(lines.categories, (QStringList{QStringLiteral("Catering"), QStringLiteral("Music"),
                                                QStringLiteral("Flowers"), QStringLiteral("Invitations")}));
        // the report's example item: 10 x 2 with tax at 8.25 is 21.65; no actual costs give 0
        const int invitations = lines.row(QStringLiteral("Invitations"));
        // Invitations has a budget and nothing else, so over/under, which is actual minus budget,
        // comes out negative: 0 - 21.65.
        QCOMPARE(lines.budget.at(invitations), currencyOf(21.65));
        QCOMPARE(lines.actual.at(invitations), currencyOf(0));
        QCOMPARE(lines.overUnder.at(invitations), currencyOf(-21.65));
        // only the chosen quote counts: 4500 with 7.75 % tax and 18 % tip
        const int catering = lines.row(QStringLiteral("Catering"));
        QCOMPARE(lines.actual.at(catering), currencyOf(4500 * 1.2575));
        QCOMPARE(lines.budget.at(catering), currencyOf(4000 * 1.2325));
        // no quote chosen: an actual of 0
        QCOMPARE(lines.actual.at(lines.row(QStringLiteral("Music"))), currencyOf(0));
        // the other event's category is not there
        QCOMPARE(lines.categories.count(QStringLiteral("Catering")), 1);

        // Each line's figures before rounding for display are what the roll-up stores.
        for (const qint32 category : {f.catering, f.flowers, f.invitations, f.music}) {
            // The roll-up has to be told whether the category works with vendors, since that
            // decides where its actual amount comes from: the chosen quote or the actual costs. It
            // is called only now, after the report has run, so the report cannot simply have read
            // the amounts stored here.
            const bool vendors = category == f.catering || category == f.music;
            BudgetModel::rollUp(c, category, true, vendors);
            BudgetModel::rollUp(c, category, false, vendors);
        }
        const Recordset stored = c.query(QStringLiteral("SELECT Category, Budget, Actual FROM ExpenseCategories "
                                                        "WHERE PartyID = 10"));
        // A reference into the report's own data, valid as long as run is. It holds the figures
        // before they are rounded for print, which the printed columns can no longer show.
        const Recordset &crosstab = run.report().dataControl().recordset();
        QCOMPARE(crosstab.recordCount(), stored.recordCount());
        for (int i = 0; i < stored.recordCount(); ++i) {
            const QString name = stored.at(i, 0).toString();
            int row = 0;
            // The two record sets come in different orders, so the line is searched by name. When
            // there is none, row ends at the record count and the check after the loop names the
            // missing category.
            while (row < crosstab.recordCount() && crosstab.at(row, QStringLiteral("Category")).toString() != name)
                ++row;
            QVERIFY2(row < crosstab.recordCount(), qPrintable(name));
            const RptBudgetSummary::Line line = RptBudgetSummary::line(crosstab, row);
            // Compared in ten-thousandths: Flowers, with its price of 3.3333, would hide a
            // difference if both sides were first rounded to the cent.
            QCOMPARE(line.budget.tenThousandths(), stored.at(i, 1).toLongLong());
            QCOMPARE(line.actual.tenThousandths(), stored.at(i, 2).toLongLong());
        }
    }

    // The work table lives in the session only: one left from an earlier run, of another shape
    // and party, is replaced, the new one holds this run's rows, and the file holds no table.
    void budgetSummaryWorkTable_data()
    {
        QTest::addColumn<qint32>("partyId");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("categories");
        // Six rows fit the four budget items of event 10, the chosen catering quote and the actual
        // costs of Flowers, with one item each. The three quotes that were not chosen would make
        // it nine.
        QTest::newRow("the chosen party") << 10 << 6 << QStringList{QStringLiteral("Catering"), QStringLiteral("Music"),
                                                                    QStringLiteral("Flowers"), QStringLiteral("Invitations")};
        // An id of 0 selects no event. The run still has to succeed, with an empty work table and
        // no category lines.
        QTest::newRow("PartyID 0: no lines") << 0 << 0 << QStringList();
    }
    void budgetSummaryWorkTable()
    {
        QFETCH(qint32, partyId);
        QFETCH(int, rows);
        QFETCH(QStringList, categories);
        TestDatabase db;
        CDBConnection connection;
        Connection &c = connection.DBConnection();
        const BudgetFixture f(c);
        // Has the name of the report's work table but lacks PartyID, so merely emptying and
        // reusing it would not do: the count by PartyID further down would fail on it.
        c.execute(QStringLiteral("CREATE TEMP TABLE BUDGET_REPORT (Category TEXT, Other INTEGER)"));
        c.execute(QStringLiteral("INSERT INTO BUDGET_REPORT VALUES ('Left over', 1)"));
        QStringList pages;
        // The first pass meets the foreign table from above, the second the table left by the
        // first run. Both must end with the same rows, so nothing may pile up from run to run.
        for (int pass = 0; pass < 2; ++pass) {
            FinanceRun run(QStringLiteral("Party Finances - Budget Summary"), db.databasePath(),
                           {{QStringLiteral("PartyID"), partyId}});
            QVERIFY2(run.run(), qPrintable(run.object->errorText()));
            QCOMPARE(SummaryLines(run).categories, categories);
            // A temporary table in SQLite is visible only to the connection that made it. That
            // this query finds the rows means the report worked on the same connection as the
            // test.
            QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM temp.BUDGET_REPORT")).toInt(), rows);
            // No row of another event may be in the table, even though this run gives no SQLWhere:
            // the PartyID property alone has to limit it.
            QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM temp.BUDGET_REPORT WHERE PartyID <> ?"), {partyId}).toInt(), 0);
            // a second run gives the same pages
            const QString texts = Fixture::texts(run.document()).join(QLatin1Char('|'));
            if (pass == 1)
                QCOMPARE(texts, pages.first());
            pages << texts;
        }
        // The main schema lists what is stored in the file; temporary tables are kept in a list of
        // their own. A count of 0 means that the run has left the user's file without a new table.
        QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM main.sqlite_master WHERE name = 'BUDGET_REPORT'")).toInt(), 0);
    }

    void masterBudgetLines()
    {
        TestDatabase db;
        CDBConnection connection;
        Connection &c = connection.DBConnection();
        addEvent(c, 10, QStringLiteral("Sam's Bar Mitzvah"));
        addEvent(c, 11, QStringLiteral("Dana's Bat Mitzvah"));
        // Stores the amounts directly, with no worksheets behind them, because this report prints
        // what the category records hold. The arguments are whole units; the factor 10000 turns
        // them into the stored form.
        auto category = [&](qint32 party, const char *name, qint64 budget, qint64 actual, qint64 payments) {
            c.execute(QStringLiteral("INSERT INTO ExpenseCategories (PartyID, Category, Budget, Actual, PaymentsMade) "
                                     "VALUES (?, ?, ?, ?, ?)"),
                      {party, QString::fromLatin1(name), budget * 10000, actual * 10000, payments * 10000});
        };
        // Entered before Catering but expected after it, so the order in print cannot be the order
        // of entry.
        category(10, "photography", 1000, 1200, 500);
        category(10, "Catering", 1000, 800, 0);
        category(11, "Flowers", 300, 300, 300);
        // Event 10 is the real case. Event 0 must run without error and list nothing, although the
        // filter names event 11, which has a category.
        for (const qint32 event : {10, 0}) {
            // as the catalogue runs it: EventID from the party criterion; the filter has no effect
            FinanceRun run(QStringLiteral("Master Budget Summary"), db.databasePath(), {{QStringLiteral("EventID"), event}},
                           QStringLiteral(" Where spCategories.EventID = 11 "));
            QVERIFY2(run.run(), qPrintable(run.object->errorText()));
            QStringList categories = run.column(90);
            categories.removeAll(QStringLiteral("Expense Category"));
            if (event == 0) {
                QVERIFY(categories.isEmpty());
                continue;
            }
            QCOMPARE(categories, (QStringList{QStringLiteral("Catering"), QStringLiteral("photography")}));
            // balance = actual - payments, over/under = actual - budget
            QCOMPARE(run.column(7920).mid(1), (QStringList{currencyOf(800), currencyOf(700), currencyOf(1500)}));
            // mid(0) is the whole list, so no heading stands at this left edge. Catering is 200
            // under and photography 200 over, which cancel out in the total.
            QCOMPARE(run.column(9360).mid(0), (QStringList{currencyOf(-200), currencyOf(200), currencyOf(0)}));
            QCOMPARE(run.column(5040), (QStringList{QStringLiteral("Actual"), currencyOf(800), currencyOf(1200), currencyOf(2000)}));
        }
    }

    // Sam's Bar Mitzvah (event 10) with the vendor category "Caterer", whose budget worksheet and
    // contract quote (Zimmer) carry the same items ("price|qty|flags": x taxed, p tipped) at the
    // rates; earlier, when given, receives the sum of the items' grand totals. Returns the category.
    static qint32 addCatererWithItems(Connection &c, double tax, double tip, const QStringList &items, Money *earlier = nullptr)
    {
        // Made for an empty database: it adds the event itself, so it can be called only once for
        // a database.
        addEvent(c, 10, QStringLiteral("Sam's Bar Mitzvah"));
        const qint32 caterer = addCategory(c, 10, QStringLiteral("Caterer"), true);
        const qint32 budget = addWorksheet(c, caterer, budgetBusiness, 0, false, tax, tip);
        // The quote is made as chosen, which is what makes it the category's actual amount. With
        // equal items and rates on both worksheets, budget and actual must come out the same and
        // over/under must be 0.
        const qint32 quote = addWorksheet(c, caterer, addBusiness(c, QStringLiteral("Zimmer")), 2, true, tax, tip);
        int n = 0;
        for (const QString &spec : items) {
            const QStringList parts = spec.split(QLatin1Char('|'));
            // The result is dereferenced without a test, so a spec has to hold a readable amount.
            // Specs are written with a decimal point even for the German and French rows; the call
            // that reads printed text passes the locale instead.
            const Money price = *Money::parse(parts.at(0));
            // The third part has to be there even when it has no letters, as in "0.335|1|":
            // splitting keeps the empty last part, so at(2) stays in range.
            const bool taxed = parts.at(2).contains(QLatin1Char('x'));
            const bool tipped = parts.at(2).contains(QLatin1Char('p'));
            const QString name = QStringLiteral("Item %1").arg(++n);
            // The item goes to both worksheets with the same name, which lets the quote comparison
            // print the two figures side by side in one row.
            for (const qint32 sheet : {budget, quote})
                addItem(c, sheet, name, price, parts.at(1).toInt(), taxed, tipped);
            // Adds each item's grand total on its own, the way of summing that the stored amounts
            // must not follow. The amount is only added to, so the caller has to start it at zero.
            if (earlier)
                *earlier += grandTotalOf(price, parts.at(1).toInt(), taxed, tipped, tax, tip);
        }
        return caterer;
    }

    // The caterer's budget and actual amount, shown, in every budget and vendor report.
    static void checkCatererInEveryReport(const QString &database, const QString &shown)
    {
        // The detail reports choose their rows by this filter; the two summaries need the event's
        // id as a property instead, which is why each place carries both ids and filter.
        const QString party = QStringLiteral(" Where ExpenseCategories.PartyID = 10 ");
        // The text of zero in the present locale. It stands for the allocated share in the master
        // budget, as the category has no percentage, and for over/under in the summary.
        const QString zero = Money().toCurrencyString(QLocale());
        const struct
        {
            // One place where the figure is printed: the report, how it is limited to event 10,
            // and the beginning of the row that must show the amount. Columns after that beginning
            // are not looked at.
            const char *report;
            QVariantMap ids;
            QString sqlWhere;
            QString line;
        } places[] = {
            {"Master Budget Summary", {{QStringLiteral("EventID"), 10}}, QString(), QStringLiteral("Caterer|") + zero + QLatin1Char('|') + shown + QLatin1Char('|') + shown},
            {"Party Finances - Budget Summary", {{QStringLiteral("PartyID"), 10}}, QString(),
             QStringLiteral("Caterer|") + shown + QLatin1Char('|') + shown + QLatin1Char('|') + zero},
            {"Party Finances - Budget Worksheets", {}, party, QStringLiteral("Grand Total:|") + shown},
            {"Party Vendors - Estimates", {}, party, QStringLiteral("Grand Total:|") + shown},
            {"Party Vendors - Quote Comparison", {}, party, QStringLiteral("Total:|") + shown + QLatin1Char('|') + shown},
        };
        for (const auto &place : places) {
            FinanceRun run(QString::fromLatin1(place.report), database, place.ids, place.sqlWhere);
            QVERIFY2(run.run(), qPrintable(run.object->errorText()));
            const QStringList rows = run.rows();
            // One row that begins as expected is enough, wherever it stands. If none does, the
            // message lists the report's name and all its rows, so the figure printed instead can
            // be seen.
            QVERIFY2(std::any_of(rows.cbegin(), rows.cend(), [&](const QString &row) { return row.startsWith(place.line); }),
                     qPrintable(QLatin1String(place.report) + QLatin1Char('\n') + rows.join(QLatin1Char('\n'))));
        }
    }

    // Under a locale with digits of its own, every figure a finance report prints (amounts, rates,
    // quantities, the footer's date and page numbers) is in those digits.
    void reportsWriteOneDigitSystem_data()
    {
        QTest::addColumn<QString>("locale");
        // Persian and Marathi each write numbers with digits of their own, so a figure put
        // together without the locale shows up as a western digit.
        QTest::newRow("fa_IR") << "fa_IR";
        QTest::newRow("mr_IN") << "mr_IN";
    }
    void reportsWriteOneDigitSystem()
    {
        QFETCH(QString, locale);
        // A default-constructed QLocale is a copy of the present default, so this has to stand
        // before setDefault to remember the old one.
        const QLocale previous;
        QLocale::setDefault(QLocale(locale));
        // The checks below return from the function when they fail. The guard puts the locale back
        // on that way out too; otherwise the following tests would compare against texts of the
        // wrong language.
        const auto restore = qScopeGuard([&] { QLocale::setDefault(previous); });
        TestDatabase db;
        ScriptedPrompts prompts;
        CDBConnection connection;
        // Prices with cents and a quantity above a hundred, so that separators and longer numbers
        // get printed as well. Both rates are set, which brings percentages into the captions.
        addCatererWithItems(connection.DBConnection(), 9.0, 10.0, {QStringLiteral("1250.50|120|xp"), QStringLiteral("4028.45|1|x")});
        const QString party = QStringLiteral(" Where ExpenseCategories.PartyID = 10 ");
        for (const char *name : {"Party Finances - Budget Worksheets", "Party Vendors - Quote Comparison"}) {
            FinanceRun run(QString::fromLatin1(name), db.databasePath(), {}, party);
            QVERIFY2(run.run(), qPrintable(run.object->errorText()));
            const QStringList rows = run.rows();
            // The row is taken by value because the item's name is cut out of it before the check;
            // its "1" or "2" is a western digit and would fail the row without cause.
            for (QString row : rows) {
                // the fixture's item names ("Item 1") are text as the user typed it
                static const QRegularExpression itemName(QStringLiteral("Item \\d+"));
                row.remove(itemName);
                QVERIFY2(LocaleTyping::inLocaleDigits(row), qPrintable(QLatin1String(name) + QLatin1Char(' ') + row));
            }
            // Without rows the loop above checks nothing and would pass for an empty report.
            QVERIFY(!rows.isEmpty());
        }
    }

    // One worksheet's figure is the same in every place that shows it: the worksheet dialog, the
    // category as posted and as rolled up, the master budget, the party vendors screen's totals row
    // and the budget and vendor reports. The same items stand on the budget worksheet and on the
    // contract quote of one vendor category.
    void oneWorksheetOneFigure_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("tax");
        QTest::addColumn<double>("tip");
        QTest::addColumn<QStringList>("items"); // "price|qty|flags": x taxed, p tipped
        QTest::addColumn<QString>("subTotal");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("taxRateShown"); // the dialog's tax rate, as stored
        // 1.005 rounds to 1.00 with the half going to the even cent, and the tax of 0.01005 to
        // 0.01: 1.01. Rounding only the sum, 1.01505, would give 1.02.
        QTest::newRow("a half cent of sub-total under 1 % tax") << "en_US" << 1.0 << 0.0 << QStringList{"1.005|1|x"} << "1.00" << "1.01"
                                                                << "1.00";
        // The tip is 0.025, exactly half a cent. It goes to the even cent, 0.02, which gives 0.27;
        // rounding halves up would give 0.28.
        QTest::newRow("a half cent of tip") << "en_US" << 0.0 << 10.0 << QStringList{"0.25|1|p"} << "0.25" << "0.27" << "0.00";
        // The exact sum 1.005 rounds to 1.00. Three items shown as 0.34 each would add up to 1.02,
        // so this row also tests that the lines on the vendors screen are shown in a way that
        // meets the total.
        QTest::newRow("three items of a half cent each") << "en_US" << 0.0 << 0.0 << QStringList{"0.335|1|", "0.335|1|", "0.335|1|"}
                                                         << "1.00" << "1.00" << "0.00";
        // The taxes 0.125 and 0.010 are summed first: 0.135 rounds to 0.14, and 1.35 + 0.14 =
        // 1.49. Rounded one by one they would give 0.12 + 0.01 and a total of 1.48.
        QTest::newRow("tax sums past a half cent") << "en_US" << 10.0 << 0.0 << QStringList{"1.25|1|x", "0.10|1|x"} << "1.35"
                                                   << "1.49" << "10.00";
        // 8.875 % of 1500 is 133.125. The half cent goes to the even side, 133.12, and the total
        // is 1633.12. The dialog must show the rate with its third decimal, since 8.88 would not
        // lead to this tax.
        QTest::newRow("8.875 % tax") << "en_US" << 8.875 << 0.0 << QStringList{"1500|1|x"} << "1500" << "1633.12" << "8.875";
        // The sub-total is 5278.95; its tax at 5.5 % is 290.34225, so 290.34. Only the first item
        // is tipped: 402.845 becomes 402.84. Together 5972.13. Both locales write the decimal
        // comma, hence the rate as "5,50".
        for (const char *locale : {"de_DE", "fr_FR"})
            QTest::newRow(qPrintable(QStringLiteral("caterer, tax and tip, %1").arg(QLatin1String(locale))))
                << QString::fromLatin1(locale) << 5.5 << 10.0 << QStringList{"4028.45|1|xp", "1250.50|1|x"} << "5278.95"
                << "5972.13" << "5,50";
    }
    void oneWorksheetOneFigure()
    {
        QFETCH(QString, locale);
        QFETCH(double, tax);
        QFETCH(double, tip);
        QFETCH(QStringList, items);
        QFETCH(QString, subTotal);
        QFETCH(QString, total);
        QFETCH(QString, taxRateShown);
        const QLocale previous;
        QLocale::setDefault(QLocale(locale));
        const auto restore = qScopeGuard([&] { QLocale::setDefault(previous); });
        // Built after the default locale has been changed, so it is the text the screens and
        // reports of this row must show. The total in the table is written with a decimal point
        // whatever the locale.
        const QString shown = Money::parse(total)->toCurrencyString(QLocale());

        TestDatabase db;
        ScriptedPrompts prompts;
        CDBConnection connection;
        Connection &c = connection.DBConnection();
        const qint32 caterer = addCatererWithItems(c, tax, tip, items);

        {
            // Lives in a block of its own, so it is closed and destroyed before the database is
            // read for what it posted.
            frmQuote dialog;
            QVERIFY(dialog.Open(10, QStringLiteral("Caterer"), caterer, true, QStringLiteral("Actual"), 0));
            // The controls are found by object name, so renaming one in the dialog makes this
            // lookup return null. The sub-total is compared as a rounded currency text: 1.005 must
            // read as 1.00.
            QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("cncSubTtl"))->text(), Money::parse(subTotal)->toCurrencyString(QLocale()));
            QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("cncTtl"))->text(), shown);
            QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("cncGTtl"))->text(), shown);
            QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("dblTax"))->text(), taxRateShown);
            dialog.Close(); // posts the quote as the category's Actual
        }
        // Read before the roll-ups below, which write the same column: here it still is what
        // closing the dialog stored. The amount is kept already rounded to the cent, 1.01 and not
        // 1.01505.
        QCOMPARE(c.scalar(QStringLiteral("SELECT Actual FROM ExpenseCategories WHERE CategoryID = ?"), {caterer}).toLongLong(),
                 Money::parse(total)->tenThousandths());
        // The third argument chooses the column, true for Budget and false for Actual. The two
        // worksheets are equal, so both calls must store the same amount.
        BudgetModel::rollUp(c, caterer, true, true);
        BudgetModel::rollUp(c, caterer, false, true);
        for (const char *column : {"Budget", "Actual"})
            QCOMPARE(c.scalar(QStringLiteral("SELECT %1 FROM ExpenseCategories WHERE CategoryID = ?").arg(QLatin1String(column)),
                              {caterer})
                         .toLongLong(),
                     Money::parse(total)->tenThousandths());

        VendorComparisonModel comparison;
        const Recordset table = CompareVendors(c, caterer);
        comparison.setComparison(table.fields(), table.rows());
        // The model's last row is the totals row; column 2 is the one compared throughout this
        // part.
        QCOMPARE(comparison.data(comparison.index(comparison.rowCount() - 1, 2)).toString(), shown);
        Money lines;
        // Stops one short of the totals row and adds the figures as shown. The texts are in the
        // row's locale, so here, unlike for the table's own values, the locale goes to the parser.
        // The sum of what can be read on the screen must equal the total under it.
        for (int row = 0; row + 1 < comparison.rowCount(); ++row)
            lines += *Money::parse(comparison.data(comparison.index(row, 2)).toString(), QLocale());
        QCOMPARE(lines.toCurrencyString(QLocale()), shown);

        checkCatererInEveryReport(db.databasePath(), shown);
        // None of the screens and reports may have told or asked the user anything along the way.
        QCOMPARE(prompts.texts(), QStringList());
    }

    // A file whose categories the earlier version posted (each item's grand total summed, no data
    // version) is posted again once as the program opens it: the stored amounts are then what every
    // budget report works out, and each report prints them.
    void fileOfTheEarlierRule_data()
    {
        QTest::addColumn<double>("tax");
        QTest::addColumn<double>("tip");
        QTest::addColumn<QStringList>("items"); // "price|qty|flags": x taxed, p tipped
        QTest::addColumn<QString>("total");
        // The item's own grand total is 1.01505, stored as about 1.015, while the worksheet's
        // figure is 1.01.
        QTest::newRow("a half cent of sub-total under 1 % tax") << 1.0 << 0.0 << QStringList{"1.005|1|x"} << "1.01";
        // Item by item it is 1.375 + 0.11 = 1.485. The worksheet rounds the summed tax 0.135 to
        // 0.14 and comes to 1.49.
        QTest::newRow("taxes of two items past a half cent") << 10.0 << 0.0 << QStringList{"1.25|1|x", "0.10|1|x"} << "1.49";
        // The sub-total 5279.325 rounds to 5279.32, the tax 290.362875 to 290.36 and the tip
        // 402.8825 to 402.88, together 5972.56. Summing the items' grand totals gives 5972.5704,
        // which would print a cent more.
        QTest::newRow("caterer, tax and tip") << 5.5 << 10.0 << QStringList{"4028.45|1|xp", "1250.50|1|x", "0.125|3|xp"}
                                              << "5972.56";
    }
    void fileOfTheEarlierRule()
    {
        QFETCH(double, tax);
        QFETCH(double, tip);
        QFETCH(QStringList, items);
        QFETCH(QString, total);
        const Money expected = *Money::parse(total);
        const QString shown = expected.toCurrencyString(QLocale());

        TestDatabase db;
        ScriptedPrompts prompts;
        {
            // The connection is kept to this block so that it is closed before prepareDatabase
            // opens the same file.
            CDBConnection connection;
            Connection &c = connection.DBConnection();
            Money earlier; // the earlier posting: each item's grand total, summed
            const qint32 caterer = addCatererWithItems(c, tax, tip, items, &earlier);
            // Guards the test itself: for items where both ways of summing agree, the rest would
            // pass even if nothing were posted again.
            QVERIFY(earlier != expected);
            // Overwrites both amounts with the item-by-item sum, so the file looks as that posting
            // left it. The worksheets stay as they are, since the new amounts have to be worked
            // out from them.
            c.execute(QStringLiteral("UPDATE ExpenseCategories SET Budget = ?, Actual = ? WHERE CategoryID = ?"),
                      {earlier.tenThousandths(), earlier.tenThousandths(), caterer});
            // SQLite keeps this number in the file's header, and 0 is what a file has that never
            // set it. It is how the start of the program can tell that the amounts are due to be
            // posted again.
            c.execute(QStringLiteral("PRAGMA user_version = 0"));
        }

        QTemporaryDir work;
        SubMain::Result started;
        // Does to the file what the program does when it opens one. The test goes by the effect on
        // the database and does not look at the result in started.
        SubMain::prepareDatabase(db.databasePath(), work.filePath(QStringLiteral("temp.mdb")), false, started);

        CDBConnection connection;
        Connection &c = connection.DBConnection();
        // The version must have been raised together with the amounts; a file still at the old
        // number would be posted again at the next start.
        QCOMPARE(DataVersion::of(c), Schema::dataVersion);
        // No condition is needed in the statement: the database has just the one category.
        for (const char *column : {"Budget", "Actual"})
            QCOMPARE(c.scalar(QStringLiteral("SELECT %1 FROM ExpenseCategories").arg(QLatin1String(column))).toLongLong(),
                     expected.tenThousandths());
        checkCatererInEveryReport(db.databasePath(), shown);
        QCOMPARE(prompts.texts(), QStringList());
    }

    // On a generated fixture of a few hundred items every printed total is what it sums, to the
    // ten-thousandth on the fields and to the cent in the PDF.
    void moneyTotals()
    {
        TestDatabase db;
        CDBConnection connection;
        Connection &c = connection.DBConnection();
        addEvent(c, 10, QStringLiteral("Sam's Bar Mitzvah"));
        // The seed is constant, so each run draws the same numbers and a failure can be repeated.
        // Adding or moving a draw changes everything drawn after it.
        QRandomGenerator random(32);
        const double rates[] = {8.25, 7.75, 0, 6.625};
        // Keyed by the category's name, which is how the report's lines are found again. A
        // category with no chosen quote has no entry in actuals, and a lookup there yields empty
        // figures.
        QMap<QString, WorksheetFigures> budgets, actuals; // the figures of each category's worksheets
        // Adds up the instalments that the payment schedule has to list, each rounded as it
        // prints.
        Money instalments;
        // These figures run across all categories, because one column of the quote comparison
        // totals a vendor over everything the filter lets through.
        QMap<QString, WorksheetFigures> columns; // the quote comparison's columns by heading
        QList<qint32> vendors;
        for (int v = 0; v < 3; ++v)
            vendors << addBusiness(c, QStringLiteral("Vendor %1").arg(v));
        int items = 0;
        for (int k = 0; k < 12; ++k) {
            // The number is padded to two digits so that the order by name is the order by number;
            // "Category 10" would otherwise sort before "Category 2". The footers of the budget
            // worksheets are matched by position later and depend on this.
            const QString name = QStringLiteral("Category %1").arg(k, 2, 10, QLatin1Char('0'));
            const bool vendorRequired = k % 2 == 0;
            const qint32 category = addCategory(c, 10, name, vendorRequired);
            struct Sheet { qint32 business; int type; bool selected; };
            // Every category starts with a budget worksheet. Then come three quotes for the six
            // even-numbered categories, or one worksheet of actual costs for the odd ones: 6 x 4 +
            // 6 x 2 = 36 worksheets.
            QList<Sheet> sheets{{budgetBusiness, 0, false}};
            if (vendorRequired) {
                for (int v = 0; v < 3; ++v)
                    sheets << Sheet{vendors.at(v), 2, k % 4 == 0 ? v == 1 : false};
            } else {
                sheets << Sheet{actualBusiness, 1, true};
            }
            for (const Sheet &sheet : sheets) {
                // Rates are drawn for each worksheet, so the worksheets of one category may
                // differ. The choice includes 0 and a rate with three decimals.
                const double tax = rates[random.bounded(4)];
                const double tip = rates[random.bounded(4)];
                const qint32 worksheet = addWorksheet(c, category, sheet.business, sheet.type, sheet.selected, tax, tip);
                if (sheet.type == 2) {
                    // instalments: present, zero or Null; only the chosen quote's are listed
                    for (const char *column : {"Deposit", "Pay1", "Pay2", "Balance"}) {
                        const qint64 pick = random.bounded(0, 6);
                        // Of the six equal chances one gives Null and one gives 0; the other four
                        // give an amount from 0.0001 to 8999.9999, mostly with fractions of a cent
                        // so that rounding matters.
                        const QVariant amount = pick == 0 ? QVariant() : pick == 1 ? QVariant(0) : QVariant(random.bounded(1, 90000000));
                        // arg() replaces every "%1" in the text, so one call names both the
                        // amount's column and its due date's. The month is drawn from 1 to 9,
                        // which keeps the "0" in front of it correct.
                        c.execute(QStringLiteral("UPDATE BusinessPartyAssignments SET %1 = ?, %1Due = ? WHERE BusinessAssignmentID = ?")
                                      .arg(QLatin1String(column)),
                                  {amount, QStringLiteral("2027-0%1-01 00:00:00").arg(random.bounded(1, 10)), worksheet});
                        // Each amount is rounded before it is added, because the schedule's total
                        // must equal the printed lines. Amounts of quotes that were not chosen are
                        // stored but must not appear in it.
                        if (sheet.selected)
                            instalments += FinanceReports::amountOf(amount).roundedToMinorUnit();
                    }
                }
                // From four to nine items a worksheet, so 36 worksheets give between 144 and 324
                // in all.
                const int count = 4 + int(random.bounded(6));
                for (int i = 0; i < count; ++i, ++items) {
                    const Money price = Money::fromTenThousandths(random.bounded(1, 5000000));
                    const qint64 qty = random.bounded(1, 25);
                    const bool taxed = random.bounded(2) == 1;
                    const bool tipped = random.bounded(2) == 1;
                    addItem(c, worksheet, QStringLiteral("Item %1").arg(i), price, qty, taxed, tipped);
                    // The expected figures come from the same item calculation the program uses,
                    // on the values just stored. What is tested is how the reports gather and
                    // round them, while itemFunctions tests the single item against written
                    // numbers.
                    const ItemTotal figures = itemTotal(price, qty, taxed, tipped, PercentRate::fromPercent(tax), PercentRate::fromPercent(tip));
                    // The key is the heading the comparison prints over the column: "Budget",
                    // "Actual" or the vendor's name, rebuilt from the vendor's place in the list.
                    columns[sheet.type == 0   ? QStringLiteral("Budget")
                            : sheet.type == 1 ? QStringLiteral("Actual")
                                              : QStringLiteral("Vendor %1").arg(vendors.indexOf(sheet.business))]
                        .add(figures);
                    // Budget items go to the budget. From the rest only a selected worksheet
                    // counts as actual: the actual costs, or the chosen quote. Items of other
                    // quotes have gone into the comparison's columns alone.
                    if (sheet.type == 0)
                        budgets[name].add(figures);
                    else if (sheet.selected)
                        actuals[name].add(figures);
                }
            }
        }
        // Makes sure the drawn numbers really gave a fixture of some size; a changed seed or range
        // could shrink it unnoticed.
        QVERIFY(items > 200);

        // Only built here. The callbacks are put in place next, and run() is called after that.
        FinanceRun run(QStringLiteral("Party Finances - Budget Summary"), db.databasePath(), {{QStringLiteral("PartyID"), 10}});
        // the values the report gives its fields, line by line
        Engine::Report &report = run.report();
        Money budgetShown, actualShown;
        int lines = 0;
        auto field = [&](const char *name) { return fieldMoney(report, name); };
        // The report's own callback is copied out before it is replaced; the new one calls it
        // first. Without that call the fields would not be filled when they are compared.
        const auto format = report.detail().onFormat;
        report.detail().onFormat = [&] {
            format();
            const QString name = report.fieldValue(QStringLiteral("Category")).toString();
            // A failed comparison inside a callback leaves only the callback. The failure is
            // recorded all the same, while the report runs on.
            QCOMPARE(field("cncBudget"), budgets.value(name).total());
            QCOMPARE(field("cncActual"), actuals.value(name).total());
            QCOMPARE(field("cncOverUnder"), actuals.value(name).total() - budgets.value(name).total());
            // Adds the lines as the report reaches them, so the footer's check below compares with
            // the sum of what was really printed and not with everything stored.
            budgetShown += budgets.value(name).total();
            actualShown += actuals.value(name).total();
            ++lines;
        };
        // The totals are wrapped in the same way, before they are printed. By then all lines have
        // been through the detail callback, so both sums are complete.
        const auto totals = report.section(QStringLiteral("gfSummary"))->onBeforePrint;
        report.section(QStringLiteral("gfSummary"))->onBeforePrint = [&] {
            totals();
            QCOMPARE(field("cncBudgetTtl"), budgetShown);
            QCOMPARE(field("cncActualTtl"), actualShown);
            QCOMPARE(field("cncOverUnderTtl"), actualShown - budgetShown);
        };
        QVERIFY2(run.run(), qPrintable(run.object->errorText()));
        // Shows that the checks in the detail callback ran, once for each of the twelve
        // categories. Had the callback never been called, they would have passed in silence.
        QCOMPARE(lines, 12);
        // Asked for only now because the checks on the fields need no outside program; everything
        // from here on may call pdfText.
        KELVORA_NEEDS_TOOL("pdftotext");
        const QString text = pdfText(run.document());
        // The footer's field values have been checked already; this line is about the text made of
        // them, which must show the same three totals next to each other.
        QVERIFY2(pdfHasLine(text, {QStringLiteral("Totals:"), currency(budgetShown), currency(actualShown),
                                   currency(actualShown - budgetShown)}),
                 qPrintable(text));

        // The budget worksheets: each category footer sums its items, the report footer the categories.
        FinanceRun detail(QStringLiteral("Party Finances - Budget Worksheets"), db.databasePath(), {},
                          QStringLiteral(" Where ExpenseCategories.PartyID = 10 "));
        Engine::Report &detailReport = detail.report();
        // The same three fields serve every category in turn, so their values have to be collected
        // while the report runs. After the run only the last ones could still be read.
        QList<RptBudgetDetail::Sums> footers;
        const auto categoryTotals = detailReport.section(QStringLiteral("gfSummary"))->onBeforePrint;
        detailReport.section(QStringLiteral("gfSummary"))->onBeforePrint = [&] {
            categoryTotals();
            footers << RptBudgetDetail::Sums{fieldMoney(detailReport, "txtSubTtl"), fieldMoney(detailReport, "txtTaxTtl"),
                                             fieldMoney(detailReport, "txtTipTtl")};
            // The grand total is checked against the three parts on the same footer, so the
            // printed column adds up by itself.
            QCOMPARE(fieldMoney(detailReport, "txtGrandTtl"), footers.last().grandTotal());
        };
        QVERIFY2(detail.run(), qPrintable(detail.object->errorText()));
        // The walk below pairs the footers with the map by position, which makes sense only when
        // there is exactly one for each category.
        QCOMPARE(footers.size(), budgets.size());
        RptBudgetDetail::Sums whole;
        int footer = 0;
        for (auto it = budgets.cbegin(); it != budgets.cend(); ++it, ++footer) {
            QCOMPARE(footers.at(footer).subTotal, it->subTotal());
            QCOMPARE(footers.at(footer).tax, it->tax());
            QCOMPARE(footers.at(footer).tip, it->tip());
            QCOMPARE(footers.at(footer).grandTotal(), it->total());
            // Adds the figures category by category, as the report's own footer must do. The two
            // fields read after the loop stand once at the report's end, so they still hold their
            // values when the run is over.
            whole += *it;
        }
        QCOMPARE(fieldMoney(detailReport, "txtRptSubTtl"), whole.subTotal);
        QCOMPARE(fieldMoney(detailReport, "txtRptGrandTtl"), whole.grandTotal());
        const QString detailText = pdfText(detail.document());
        QVERIFY2(pdfHasLine(detailText, {QStringLiteral("Grand Total:"), currency(whole.grandTotal())}), qPrintable(detailText.right(3000)));

        // The payment schedule's grand total is the listed instalments.
        FinanceRun payments(QStringLiteral("Party Vendors - Payment Schedule"), db.databasePath(), {});
        QVERIFY2(payments.run(), qPrintable(payments.object->errorText()));
        QCOMPARE(fieldMoney(payments.report(), "txtTotal"), instalments);
        const QString paymentsText = pdfText(payments.document());
        QVERIFY2(pdfHasLine(paymentsText, {QStringLiteral("Grand Total:"), currency(instalments)}), qPrintable(paymentsText.right(3000)));

        // The vendor worksheets: each block's "Total:" is its instalments, its grand total the sub
        // total and the shown tax and tip; the sub total is its items.
        FinanceRun worksheets(QStringLiteral("Party Vendors - Estimates"), db.databasePath(), {},
                              QStringLiteral(" Where ExpenseCategories.PartyID = 10 "));
        Engine::Report &worksheetsReport = worksheets.report();
        // Counts the header's calls for the check after the run, and blockItems gathers the items
        // of the block being printed. Both live out here because the callbacks share them by
        // reference.
        int blocks = 0;
        Money blockItems;
        const auto block = worksheetsReport.section(QStringLiteral("ghCompanyInfo"))->onFormat;
        worksheetsReport.section(QStringLiteral("ghCompanyInfo"))->onFormat = [&] {
            block();
            // The four amounts belong to the record the report stands on. They are rounded before
            // they are added, so that the block's "Total:" meets the lines above it.
            Money paid;
            for (const char *column : {"Deposit", "Pay1", "Pay2", "Balance"})
                paid += FinanceReports::amountOf(worksheetsReport.fieldValue(QString::fromLatin1(column))).roundedToMinorUnit();
            QCOMPARE(fieldMoney(worksheetsReport, "txtPayTtl"), paid);
            // Starts the sum afresh for each vendor's block. This relies on the header being
            // formatted before the block's items.
            blockItems = Money();
            ++blocks;
        };
        const auto item = worksheetsReport.detail().onFormat;
        worksheetsReport.detail().onFormat = [&] {
            item();
            // Items are added unrounded. Only the finished sum is rounded, in the footer's check:
            // three amounts of 0.335 make 1.00, not 1.02.
            blockItems += FinanceReports::amountOf(worksheetsReport.fieldValue(QStringLiteral("Amount")));
        };
        const auto blockTotals = worksheetsReport.section(QStringLiteral("gfDetail"))->onBeforePrint;
        worksheetsReport.section(QStringLiteral("gfDetail"))->onBeforePrint = [&] {
            blockTotals();
            QCOMPARE(fieldMoney(worksheetsReport, "txtSubTtl"), blockItems.roundedToMinorUnit());
            // The opposite rule from the items: sub-total, tax and tip are each rounded first,
            // because these three are printed above the grand total and a reader would add them as
            // they stand.
            QCOMPARE(fieldMoney(worksheetsReport, "txtGrandTtl"),
                     blockItems.roundedToMinorUnit() + fieldMoney(worksheetsReport, "txtTaxTtl").roundedToMinorUnit()
                         + fieldMoney(worksheetsReport, "txtTipTtl").roundedToMinorUnit());
        };
        QVERIFY2(worksheets.run(), qPrintable(worksheets.object->errorText()));
        QCOMPARE(blocks, 18); // three quotes in each of the six vendor categories

        // The quote comparison's column totals are the figures of their items.
        QMap<QString, Money> columnSums;
        // Turns each column's gathered figures into the single amount the report prints under it.
        // Tax and tip of all the column's items are summed before they are rounded.
        for (auto column = columns.cbegin(); column != columns.cend(); ++column)
            columnSums[column.key()] = column->total();
        FinanceRun comparison(QStringLiteral("Party Vendors - Quote Comparison"), db.databasePath(), {},
                              QStringLiteral(" Where ExpenseCategories.PartyID = 10 "));
        QVERIFY2(comparison.run(), qPrintable(comparison.object->errorText()));
        Engine::Report &comparisonReport = comparison.report();
        QStringList totalTexts{QStringLiteral("Total:")};
        // Five columns: budget, actual costs and the three vendors. The expected sum is looked up
        // by the caption the column carries, so a column put under the wrong heading is found out.
        for (int i = 1; i <= 5; ++i) {
            const QString heading = comparisonReport.control<Engine::Label>(QStringLiteral("lblVendor%1").arg(i))->caption;
            QVERIFY2(columnSums.contains(heading), qPrintable(heading));
            QCOMPARE(fieldMoney(comparisonReport, qPrintable(QStringLiteral("txtTotal%1").arg(i))), columnSums.value(heading));
            // The texts are collected in the order of the columns, so the PDF has to show the
            // totals in that order on one line.
            totalTexts << currency(columnSums.value(heading));
        }
        const QString comparisonText = pdfText(comparison.document());
        QVERIFY2(pdfHasLine(comparisonText, totalTexts), qPrintable(comparisonText.right(3000)));

        // The master budget's totals are the sums of the stored amounts as printed.
        Money stored[4];
        const Recordset ids = c.query(QStringLiteral("SELECT CategoryID FROM ExpenseCategories"));
        // The stored amounts are replaced by random ones that have nothing to do with the
        // worksheets. This has to wait until the other reports are done, and it shows that the
        // master budget prints what is stored.
        for (const QVariantList &id : ids.rows()) {
            Money amounts[3];
            for (Money &amount : amounts)
                amount = Money::fromTenThousandths(random.bounded(0, 90000000));
            // The percentages lie between 0 and 19.99 and need not add up to 100.
            c.execute(QStringLiteral("UPDATE ExpenseCategories SET PercentBgt = ?, Budget = ?, Actual = ?, PaymentsMade = ? "
                                     "WHERE CategoryID = ?"),
                      {double(random.bounded(0, 2000)) / 100, qlonglong(amounts[0].tenThousandths()), qlonglong(amounts[1].tenThousandths()),
                       qlonglong(amounts[2].tenThousandths()), id.at(0)});
            for (int i = 0; i < 3; ++i)
                stored[i + 1] += amounts[i].roundedToMinorUnit();
        }
        // the allocated shares' total is their sum in the minor unit, as the lines are distributed
        for (const QVariantList &share : c.query(QStringLiteral("SELECT ABudget FROM spCategories WHERE EventID = 10")).rows())
            stored[0] += FinanceReports::amountOf(share.at(0));
        // Rounded once, after the exact shares have been added. Rounding each share first could
        // miss the printed lines, which are spread so that together they give just this sum.
        stored[0] = stored[0].roundedToMinorUnit();
        FinanceRun master(QStringLiteral("Master Budget Summary"), db.databasePath(), {{QStringLiteral("EventID"), 10}});
        Engine::Report &masterReport = master.report();
        const auto masterTotals = masterReport.section(QStringLiteral("gfSummary"))->onBeforePrint;
        masterReport.section(QStringLiteral("gfSummary"))->onBeforePrint = [&] {
            masterTotals();
            QCOMPARE(fieldMoney(masterReport, "cncFundaraTtl"), stored[0]);
            QCOMPARE(fieldMoney(masterReport, "cncBudgetTtl"), stored[1]);
            QCOMPARE(fieldMoney(masterReport, "cncActualTtl"), stored[2]);
            QCOMPARE(fieldMoney(masterReport, "cncPaymentsTtl"), stored[3]);
            // Balance is actual minus payments, and over/under is actual minus budget. Both are
            // taken from the totals printed beside them, so the last line can be worked out by
            // hand from its own columns.
            QCOMPARE(fieldMoney(masterReport, "cncBalanceTtl"), stored[2].roundedToMinorUnit() - stored[3].roundedToMinorUnit());
            QCOMPARE(fieldMoney(masterReport, "cncOverUnderTtl"), stored[2].roundedToMinorUnit() - stored[1].roundedToMinorUnit());
        };
        QVERIFY2(master.run(), qPrintable(master.object->errorText()));
        const QString masterText = pdfText(master.document());
        QVERIFY2(pdfHasLine(masterText, {QStringLiteral("Totals:"), currency(stored[0]), currency(stored[1]),
                                         currency(stored[2]), currency(stored[3])}),
                 qPrintable(masterText));
    }
    // The master budget's allocated shares of a budget of 100 (a third each, one a ten-thousandth
    // less) add up to the budget as printed: each line in the minor unit of the locale's currency,
    // the remainder with the largest fractions; the sheet's cells hold the printed figures.
    void allocationsAddUpToTheBudget_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QList<double>>("shares"); // as printed, in units
        // The exact shares are 33.3335, 33.3330 and 33.3335. Cut to cents they make 99.99; the
        // missing cent goes to one of the two with the fraction 0.35 of a cent, and One is the
        // first of them.
        QTest::newRow("en_US") << "en_US" << QList<double>{33.34, 33.33, 33.33};
        QTest::newRow("es_ES") << "es_ES" << QList<double>{33.34, 33.33, 33.33};
        // The yen has no minor unit in print. Three times 33 leaves 1 over, which goes to the
        // first share: 34.
        QTest::newRow("ja_JP") << "ja_JP" << QList<double>{34, 33, 33};
        // The Kuwaiti dinar has three decimals. Cut to those, the shares make 99.999, and the
        // remaining 0.001 again goes to the first.
        QTest::newRow("ar_KW") << "ar_KW" << QList<double>{33.334, 33.333, 33.333};
    }
    void allocationsAddUpToTheBudget()
    {
        // An .xlsx file is a zip archive, and its sheet is unpacked with this tool to be read
        // back.
        KELVORA_NEEDS_TOOL("unzip");
        QFETCH(QString, locale);
        QFETCH(QList<double>, shares);
        const DefaultLocale language(locale);
        TestDatabase db;
        CDBConnection connection;
        Connection &c = connection.DBConnection();
        addEvent(c, 30, QStringLiteral("Dana's Bat Mitzvah"));
        const struct
        {
            const char *name;
            qint64 budget;
            double percent;
        } categories[] = {{"One", 400000, 33.3335}, {"Three", 300000, 33.333}, {"Two", 300000, 33.3335}};
        for (const auto &category : categories) {
            const qint32 id = addCategory(c, 30, QString::fromLatin1(category.name), false);
            // The category is made first and given its amounts afterwards, since the helper that
            // adds it takes only the event, the name and the vendor flag.
            c.execute(QStringLiteral("UPDATE ExpenseCategories SET Budget = ?, PercentBgt = ? WHERE CategoryID = ?"),
                      {category.budget, category.percent, id});
        }
        FinanceRun run(QStringLiteral("Master Budget Summary"), db.databasePath(), {{QStringLiteral("EventID"), 30}});
        QVERIFY2(run.run(), qPrintable(run.object->errorText()));
        const QStringList rows = run.rows();
        // by name: One, Three, Two; the first of the equal fractions takes the remainder
        const QStringList lines{"One|" + currencyOf(shares.at(0)) + "|" + currencyOf(40), "Three|" + currencyOf(shares.at(1)) + "|" + currencyOf(30),
                                "Two|" + currencyOf(shares.at(2)) + "|" + currencyOf(30), "Totals:|" + currencyOf(100) + "|" + currencyOf(100)};
        for (const QString &line : lines)
            QVERIFY2(std::any_of(rows.cbegin(), rows.cend(), [&](const QString &row) { return row.startsWith(line); }),
                     qPrintable(line + QStringLiteral("\n--\n") + rows.join(QLatin1Char('\n'))));

        QTemporaryDir out;
        const QString xlsx = out.filePath(QStringLiteral("master.xlsx"));
        // Answers with an error text; empty means that the file was written.
        QCOMPARE(ReportExport::writeXlsx(run.document(), xlsx), QString());
        QStringList numbers;
        const XlsxSheet sheet = readXlsxSheet(xlsx);
        // Only cells stored as numbers count. A share written as text would look right on the
        // sheet but be missing here, and the check below would fail.
        for (const XlsxCell &cell : sheet.cells)
            if (cell.number)
                numbers << cell.value;
        // QString::number writes six significant digits, enough for 33.334; the helper brings the
        // text to the form in which the cells were read.
        for (const double share : shares)
            QVERIFY2(numbers.contains(xlsxNumberRead(QString::number(share))), qPrintable(numbers.join(QLatin1Char(' '))));
        // The unrounded share must not hide behind a cell that merely displays 33.34, since a sum
        // made in the spreadsheet would then differ from the printed one.
        QVERIFY2(!numbers.contains(QStringLiteral("33.3335")), qPrintable(numbers.join(QLatin1Char(' '))));
    }

    // A printed total adds the printed figures above it: each figure rounded to the cent as it
    // prints, never the total of the unrounded ones (half cents would make it a cent off).
    void printedTotalsAddUp_data()
    {
        // The expected texts are built here under the default locale set in initTestCase, the same
        // one the report of each row runs in.
        QTest::addColumn<QString>("reportName");
        QTest::addColumn<QStringList>("lines"); // lines of the report that must print
        // each category's footer, then the report's, which adds the categories' printed figures
        QTest::newRow("budget worksheets") << "Party Finances - Budget Worksheets"
                                           << QStringList{"Sub Total:|" + currencyOf(1), "Tax (1.00%):|" + currencyOf(0.01),
                                                          "Grand Total:|" + currencyOf(1.01), "Sub Total:|" + currencyOf(2),
                                                          "Grand Total:|" + currencyOf(2.02)};
        QTest::newRow("vendor worksheets") << "Party Vendors - Estimates"
                                           << QStringList{"Sub Total:|" + currencyOf(1), "Tax (1.00%):|" + currencyOf(0.01),
                                                          "Grand Total:|" + currencyOf(1.01)};
        // four instalments of 1.005 print 1.00 each
        QTest::newRow("payment schedule") << "Party Vendors - Payment Schedule" << QStringList{"Grand Total:|" + currencyOf(4)};
        // The first figure is the allocated share, 0 because no percentage is set. The others are
        // budget, actual and payments: 1.00 a line and 2.00 in total, where the exact sum would be
        // 2.01.
        QTest::newRow("master budget") << "Master Budget Summary"
                                       << QStringList{"One|" + currencyOf(0) + "|" + currencyOf(1) + "|" + currencyOf(1) + "|" + currencyOf(1),
                                                      "Totals:|" + currencyOf(0) + "|" + currencyOf(2) + "|" + currencyOf(2) + "|" + currencyOf(2)};
    }
    void printedTotalsAddUp()
    {
        QFETCH(QString, reportName);
        QFETCH(QStringList, lines);
        TestDatabase db;
        CDBConnection connection;
        Connection &c = connection.DBConnection();
        addEvent(c, 30, QStringLiteral("Dana's Bat Mitzvah"));
        const qint32 vendor = addBusiness(c, QStringLiteral("Vendor"));
        // 1.005 prints 1.00, its tax at 1% 0.01: the grand total prints 1.01 (1.015 unrounded would print 1.02)
        const Money halfCent = Money::fromTenThousandths(10050);
        // One set of data serves all four reports: worksheets for the budget and vendor reports,
        // instalments for the schedule and stored amounts for the master budget. Each holds the
        // same half cent.
        for (const char *name : {"One", "Two"}) {
            const qint32 category = addCategory(c, 30, QString::fromLatin1(name), true);
            addItem(c, addWorksheet(c, category, budgetBusiness, 0, false, 1, 0), QStringLiteral("Half"), halfCent, 1, true, false);
            const qint32 quote = addWorksheet(c, category, vendor, 2, true, 1, 0);
            addItem(c, quote, QStringLiteral("Half"), halfCent, 1, true, false);
            // Only two of the four instalments are set; the other two must not add a line to the
            // schedule.
            c.execute(QStringLiteral("UPDATE BusinessPartyAssignments SET Deposit = ?, Balance = ? WHERE BusinessAssignmentID = ?"),
                      {qint64(10050), qint64(10050), quote});
            // Stored unrounded on purpose. The master budget reads these columns directly, so the
            // rounding has to happen when it prints.
            c.execute(QStringLiteral("UPDATE ExpenseCategories SET Budget = ?, Actual = ?, PaymentsMade = ? WHERE CategoryID = ?"),
                      {qint64(10050), qint64(10050), qint64(10050), category});
        }
        // This report takes its event in another property than the rest, and setOrFail stops at a
        // name that is not declared. It also gets no filter, as its event comes from that property
        // alone.
        const bool master = reportName == QLatin1String("Master Budget Summary");
        FinanceRun run(reportName, db.databasePath(), {{master ? QStringLiteral("EventID") : QStringLiteral("PartyID"), 30}},
                       master ? QString() : QStringLiteral(" Where ExpenseCategories.PartyID = 30 "));
        QVERIFY2(run.run(), qPrintable(run.object->errorText()));
        const QStringList rows = run.rows();
        for (const QString &line : lines)
            QVERIFY2(std::any_of(rows.cbegin(), rows.cend(), [&](const QString &row) { return row.startsWith(line); }),
                     qPrintable(line + QStringLiteral("\n--\n") + rows.join(QLatin1Char('\n'))));
    }

    // ---- the budget worksheets

    // Alpha (tax 8.25) and Beta (tax 7.75) of event 20, each one taxed item: 100 and 50.
    static void addTwoRateCategories(Connection &c)
    {
        // Two categories of one event with different rates show whether a footer takes the rates
        // of its own category or those of the next or last one.
        addEvent(c, 20, QStringLiteral("Ari's Bar Mitzvah"));
        const qint32 alpha = addCategory(c, 20, QStringLiteral("Alpha"), false);
        // Alpha has a tip rate of 10 %, but the item is not marked for a tip: the caption has to
        // name the rate while the amount beside it stays 0.
        addItem(c, addWorksheet(c, alpha, budgetBusiness, 0, false, 8.25, 10), QStringLiteral("A1"), Money::fromCents(10000),
                1, true, false, QStringLiteral("Mom"));
        const qint32 beta = addCategory(c, 20, QStringLiteral("Beta"), false);
        addItem(c, addWorksheet(c, beta, budgetBusiness, 0, false, 7.75, 0), QStringLiteral("B1"), Money::fromCents(5000), 1,
                true, false);
    }

    void budgetDetailRatesAndFooters()
    {
        TestDatabase db;
        CDBConnection connection;
        Connection &c = connection.DBConnection();
        addTwoRateCategories(c);
        FinanceRun run(QStringLiteral("Party Finances - Budget Worksheets"), db.databasePath(), {},
                       QStringLiteral(" Where ExpenseCategories.PartyID = 20 "));
        QVERIFY2(run.run(), qPrintable(run.object->errorText()));
        // each category's footer: its own sub total, its own rates; then the report's totals
        const Money alphaTax = Money::fromTenThousandths(82500);
        const Money betaTax = Money::fromTenThousandths(38750);
        // The whole column in order: four captions with rates for each category, then the report's
        // own four. Those name no rate, since one figure there covers both.
        QCOMPARE(run.column(6930), (QStringList{QStringLiteral("Sub Total:"), QStringLiteral("Tax (8.25%):"),
                                                QStringLiteral("Tip (10.00%):"), QStringLiteral("Grand Total:"),
                                                QStringLiteral("Sub Total:"), QStringLiteral("Tax (7.75%):"),
                                                QStringLiteral("Tip (0.00%):"), QStringLiteral("Grand Total:"),
                                                QStringLiteral("Sub Total:"), QStringLiteral("Tax:"), QStringLiteral("Tip:"),
                                                QStringLiteral("Grand Total:")}));
        // The figures beside those captions. The report's tax is 8.25 + 3.88 = 12.13, although the
        // exact sum 12.125 would round to 12.12; the grand total follows with 162.13.
        QCOMPARE(run.column(8190),
                 (QStringList{currencyOf(100), currency(alphaTax), currencyOf(0), currency(Money::fromCents(10000) + alphaTax),
                              currencyOf(50), currency(betaTax), currencyOf(0), currency(Money::fromCents(5000) + betaTax),
                              // the report's totals add the categories' printed figures: 8.25 + 3.88
                              currencyOf(150), currency(alphaTax.roundedToMinorUnit() + betaTax.roundedToMinorUnit()), currencyOf(0),
                              currency(Money::fromCents(15000) + alphaTax.roundedToMinorUnit() + betaTax.roundedToMinorUnit())}));
        // the quantity as stored; the amount in "Currency"
        QVERIFY(run.column(7650).contains(QStringLiteral("1")));
        QVERIFY(run.column(8280).contains(currencyOf(50)));
    }

    void budgetDetailSelection_data()
    {
        QTest::addColumn<int>("worksheetType");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("categories");
        QTest::newRow("budget worksheets") << 0 << QStringLiteral(" Where ExpenseCategories.PartyID = 10 ")
                                           << QStringList{QStringLiteral("Catering"), QStringLiteral("Flowers"),
                                                          QStringLiteral("Invitations"), QStringLiteral("Music")};
        // Type 1 asks for actual costs. Catering gets such a worksheet in the test itself but is a
        // category with vendors, whose actual amount is its chosen quote, so only Flowers remains.
        QTest::newRow("actual costs: no vendor categories") << 1 << QStringLiteral(" Where ExpenseCategories.PartyID = 10 ")
                                                            << QStringList{QStringLiteral("Flowers")};
        // "Catering" is expected twice, from events 10 and 11, although the test sets PartyID to
        // 10 for this row too: the filter alone chooses the events.
        QTest::newRow("an empty filter runs") << 0 << QString()
                                              << QStringList{QStringLiteral("Catering"), QStringLiteral("Catering"),
                                                             QStringLiteral("Flowers"), QStringLiteral("Invitations"),
                                                             QStringLiteral("Music")};
    }
    void budgetDetailSelection()
    {
        QFETCH(int, worksheetType);
        QFETCH(QString, filter);
        QFETCH(QStringList, categories);
        TestDatabase db;
        CDBConnection connection;
        Connection &c = connection.DBConnection();
        const BudgetFixture f(c);
        // actual costs in a vendor category count nowhere
        addItem(c, addWorksheet(c, f.catering, actualBusiness, 1, true, 0, 0), QStringLiteral("Tips"), Money::fromCents(100), 1,
                false, false);
        // as the catalogue's "Party Finances - Actual Worksheets" sets it
        FinanceRun run(QStringLiteral("Party Finances - Budget Worksheets"), db.databasePath(),
                       {{QStringLiteral("PartyID"), 10}, {QStringLiteral("WorkSheetType"), worksheetType}}, filter);
        QVERIFY2(run.run(), qPrintable(run.object->errorText()));
        // The left edge where the category names stand. One column heading has the same edge and
        // has to be taken out before the lists can be compared.
        QStringList listed = run.column(90);
        listed.removeAll(QStringLiteral("Tax")); // the heading of the tax boxes
        QCOMPARE(listed, categories);
    }

    void budgetDetailLongCategoryRepeatsHeadings()
    {
        TestDatabase db;
        CDBConnection connection;
        Connection &c = connection.DBConnection();
        // One category that is too long for a page, to see what stands at the top of the pages
        // after the first.
        addEvent(c, 20, QStringLiteral("Ari's Bar Mitzvah"));
        const qint32 category = addCategory(c, 20, QStringLiteral("Long"), false);
        const qint32 worksheet = addWorksheet(c, category, budgetBusiness, 0, false, 8.25, 0);
        // Two patterns of ticks: every second item is taxed and every third tipped, so all four
        // combinations occur. Of 80 items that is 40 taxed, and 27 tipped (0, 3 up to 78). The
        // padded number keeps "Item 01" from matching another item.
        for (int i = 0; i < 80; ++i)
            addItem(c, worksheet, QStringLiteral("Item %1").arg(i, 2, 10, QLatin1Char('0')), Money::fromCents(100), 1, i % 2 == 0,
                    i % 3 == 0);
        FinanceRun run(QStringLiteral("Party Finances - Budget Worksheets"), db.databasePath(), {},
                       QStringLiteral(" Where ExpenseCategories.PartyID = 20 "));
        QVERIFY2(run.run(), qPrintable(run.object->errorText()));
        // Were everything to fit on one page, the loop below would prove nothing about repeated
        // headings.
        QVERIFY(run.document().pageCount() >= 2);
        for (const ReportDoc::Page &page : run.document().pages) {
            QVERIFY(page.findText(QStringLiteral("Long")));
            QVERIFY(page.findText(QStringLiteral("Description")));
        }
        // exported to text, the ticked boxes keep their marks
        const QString text = ReportExport::textOf(run.document(), {});
        // Item 00 is both taxed and tipped, so its line starts with two marks before the name.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\s*X\\s+X\\s+Item 00\\b"), QRegularExpression::MultilineOption)
                     .match(text)
                     .hasMatch(),
                 qPrintable(text.left(2000)));
        // Item 01 has neither tick, so its name is the first thing on its line: an empty box must
        // leave no mark.
        QVERIFY(QRegularExpression(QStringLiteral("^\\s*Item 01\\b"), QRegularExpression::MultilineOption).match(text).hasMatch());
        // and in the spreadsheet
        QTemporaryDir out;
        const QString xlsx = out.filePath(QStringLiteral("items.xlsx"));
        QCOMPARE(ReportExport::writeXlsx(run.document(), xlsx), QString());
        KELVORA_NEEDS_TOOL("unzip");
        // Prints one part of the archive to standard output, without unpacking files. If the tool
        // cannot read the file the text is empty and the count below is 0.
        auto part = [&](const char *name) {
            QProcess unzip;
            unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QString::fromLatin1(name)});
            unzip.waitForFinished(60000);
            return QString::fromUtf8(unzip.readAllStandardOutput());
        };
        // the ticks are true cells: 40 taxed and 27 tipped items
        QCOMPARE(part("xl/worksheets/sheet1.xml").count(QStringLiteral("t=\"b\"><v>1</v>")), 40 + 27);
    }

    // ---- the payment schedule

    void paymentFilterRewrite_data()
    {
        // The schedule lists four kinds of instalment, each with its own columns. The user's
        // filter speaks of Paid, From and To and has to be reworded for each kind; prefix names
        // the kind whose columns are meant.
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("branch");
        // The leading "Where" goes, as the result is a condition to be put into a larger
        // statement, and the blank behind it stays. Paid becomes the column of that kind,
        // DepositPaid.
        QTest::newRow("paid") << " Where Paid = 0 " << "Deposit" << " DepositPaid = 0 ";
        // From and To are two bounds on one column, so both turn into Pay1Due. The comparison
        // signs and the dates stay as they are.
        QTest::newRow("a due range") << " Where From >= '2027-01-01 00:00:00' and To <= '2027-02-01 00:00:00' " << "Pay1"
                                     << " Pay1Due >= '2027-01-01 00:00:00' and Pay1Due <= '2027-02-01 00:00:00' ";
        // The vendor's name consists of the very words that are replaced elsewhere. Inside quotes
        // they are data, while the Paid after them still has to be rewritten.
        QTest::newRow("values keep their words") << " Where Businesses.BusinessName = 'Paid From To' and Paid = -1 "
                                                 << "Balance"
                                                 << " Businesses.BusinessName = 'Paid From To' and BalancePaid = -1 ";
        // Two quotes in a row are one quote inside the text, not its end. Were the text taken to
        // end at "Tom", the word To behind it would be replaced.
        QTest::newRow("a doubled quote") << " Where Businesses.BusinessName = 'Tom''s To' " << "Pay2"
                                         << " Businesses.BusinessName = 'Tom''s To' ";
        // Topic and Tomorrow begin with To, and PaidBy with Paid; only a word that stands alone
        // may change.
        QTest::newRow("only whole words") << " Where Topic = 'x' and PaidBy = 'y' and Tomorrow = 1 " << "Pay2"
                                          << " Topic = 'x' and PaidBy = 'y' and Tomorrow = 1 ";
        // The keyword may open the text, and here the filter also ends without a blank. The result
        // starts with the blank that followed the keyword.
        QTest::newRow("the keyword without a blank before it") << "Where Paid = -1" << "Deposit" << " DepositPaid = -1";
        QTest::newRow("the keyword in capitals after two blanks") << "  WHERE To <= '2027-02-01 00:00:00'" << "Balance"
                                                                  << " BalanceDue <= '2027-02-01 00:00:00'";
    }
    void paymentFilterRewrite()
    {
        QFETCH(QString, filter);
        QFETCH(QString, prefix);
        QFETCH(QString, branch);
        QCOMPARE(RptPayment::branchFilter(filter, prefix), branch);
    }

    void paymentSchedule_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("lines");
        // The full list in the order of print: by due date, and the amount without a date at the
        // end. The time is shown only for the balance that is due at two in the afternoon; a due
        // time of midnight prints the date alone. The other rows pick their lines from this list.
        const QString all = QStringLiteral("From Scratch Bakery|Deposit|$100.00|01/05/2027;"
                                           "Tom's Flowers|Deposit|$50.00|01/10/2027;"
                                           "Tom's Flowers|Deposit|$50.00|01/10/2027;"
                                           "From Scratch Bakery|Payment 1|$200.00|02/01/2027;"
                                           "Tom's Flowers|Balance Due|$75.25|03/01/2027 2:00 PM;"
                                           "From Scratch Bakery|Balance Due|$300.00");
        const QStringList lines = all.split(QLatin1Char(';'));
        QTest::newRow("no filter") << QString() << lines;
        // Leaves out the first line, the bakery's deposit, the only instalment marked as paid.
        QTest::newRow("unpaid only") << " Where Paid = 0 " << QStringList{lines[1], lines[2], lines[3], lines[4], lines[5]};
        // The deposit of January 5 is a day too early and the balance of March 1 too late. The
        // bakery's balance has no date at all, and a comparison with Null is never true in SQL, so
        // it drops out as well.
        QTest::newRow("a due range") << " Where From >= '2027-01-06 00:00:00' and To <= '2027-02-28 00:00:00' "
                                     << QStringList{lines[1], lines[2], lines[3]};
        // The name starts with a word the filter's rewriting looks for. If it were changed inside
        // the quotes, no vendor would match and the list would be empty.
        QTest::newRow("a vendor with From in its name") << " Where Businesses.BusinessName = 'From Scratch Bakery' "
                                                        << QStringList{lines[0], lines[3], lines[5]};
        QTest::newRow("a vendor with a quote in its name") << " Where Businesses.BusinessName = 'Tom''s Flowers' "
                                                           << QStringList{lines[1], lines[2], lines[4]};
    }
    void paymentSchedule()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, lines);
        TestDatabase db;
        CDBConnection connection;
        Connection &c = connection.DBConnection();
        addEvent(c, 10, QStringLiteral("Sam's Bar Mitzvah"));
        const qint32 bakery = addBusiness(c, QStringLiteral("From Scratch Bakery"));
        const qint32 flowers = addBusiness(c, QStringLiteral("Tom's Flowers"));
        const qint32 cake = addCategory(c, 10, QStringLiteral("Cake"), true);
        const qint32 centerpieces = addCategory(c, 10, QStringLiteral("Centerpieces"), true);
        const qint32 bouquets = addCategory(c, 10, QStringLiteral("Bouquets"), true);
        // Fills the three columns of one instalment. A negative amount stands for Null and a null
        // pointer for no due date; cents times 100 are the stored ten-thousandths, and paid is
        // stored as -1 or 0.
        auto schedule = [&](qint32 worksheet, const char *column, qint64 cents, const char *due, bool paid) {
            const QString name = QString::fromLatin1(column);
            c.execute(QStringLiteral("UPDATE BusinessPartyAssignments SET %1 = ?, %1Due = ?, %1Paid = ? WHERE BusinessAssignmentID = ?")
                          .arg(name),
                      {cents < 0 ? QVariant() : QVariant(cents * 100), due ? QVariant(QString::fromLatin1(due)) : QVariant(),
                       paid ? -1 : 0, worksheet});
        };
        const qint32 b = addWorksheet(c, cake, bakery, 2, true, 0, 0);
        schedule(b, "Deposit", 10000, "2027-01-05 00:00:00", true);
        schedule(b, "Pay1", 20000, "2027-02-01 00:00:00", false);
        schedule(b, "Pay2", 0, "2027-02-15 00:00:00", false);  // zero: absent
        schedule(b, "Balance", 30000, nullptr, false);           // undated: last
        const qint32 notChosen = addWorksheet(c, cake, flowers, 2, false, 0, 0);
        // Due before everything else and not paid, so it would head the list if quotes that were
        // not chosen were let in.
        schedule(notChosen, "Deposit", 99900, "2027-01-01 00:00:00", false);
        for (const qint32 category : {centerpieces, bouquets}) {
            // two equal instalments of one vendor: two lines
            const qint32 w = addWorksheet(c, category, flowers, 2, true, 0, 0);
            // The deposits of the two categories agree in vendor, amount and date. A query that
            // merges equal rows would print only one of them.
            schedule(w, "Deposit", 5000, "2027-01-10 00:00:00", false);
            schedule(w, "Pay1", -1, "2027-01-20 00:00:00", false); // Null: absent
            if (category == bouquets)
                schedule(w, "Balance", 7525, "2027-03-01 14:00:00", false);
        }

        FinanceRun run(QStringLiteral("Party Vendors - Payment Schedule"), db.databasePath(), {}, filter);
        QVERIFY2(run.run(), qPrintable(run.object->errorText()));
        QStringList printed = run.rows();
        // Keeps the instalments' own lines by the name of the kind in them. The line of column
        // headings is dropped explicitly by its first text, and title, totals and footer contain
        // none of the kinds.
        printed.removeIf([](const QString &row) {
            return row.startsWith(QLatin1String("Party Vendor|"))
                   || (!row.contains(QLatin1String("|Deposit|")) && !row.contains(QLatin1String("|Payment "))
                       && !row.contains(QLatin1String("|Balance Due|")));
        });
        QCOMPARE(printed, lines);
        // the grand total is the listed amounts
        Money sum;
        for (const QString &line : lines)
            sum += *Money::parse(line.section(QLatin1Char('|'), 2, 2), QLocale());
        QVERIFY2(run.rows().contains(QStringLiteral("Grand Total:|") + currency(sum)), qPrintable(run.rows().join(QLatin1Char('\n'))));
    }
    // Each vendor name starts where its heading and the rule under the headings start, and nothing
    // drawn covers anything else, with long names and amounts of every width.
    void paymentScheduleLayout_data()
    {
        QTest::addColumn<QString>("vendor");
        QTest::addColumn<qint64>("cents");
        QTest::newRow("short name") << "Bloom" << qint64(5000);
        // The amount is $1,234,567.89. Together with a name of more than fifty letters it fills
        // the line from both sides, where texts would first run into each other.
        QTest::newRow("long name, large amount") << "Sternberg-Rosenthal Catering and Events of Greater Boston" << qint64(123456789);
    }
    void paymentScheduleLayout()
    {
        QFETCH(QString, vendor);
        QFETCH(qint64, cents);
        TestDatabase db;
        CDBConnection connection;
        Connection &c = connection.DBConnection();
        addEvent(c, 10, QStringLiteral("Sam's Bar Mitzvah"));
        const qint32 w = addWorksheet(c, addCategory(c, 10, QStringLiteral("Caterer"), true), addBusiness(c, vendor), 2, true, 0, 0);
        // Both instalments get an amount, so the vendor's name prints on two lines and the list of
        // left edges below must have two entries.
        c.execute(QStringLiteral("UPDATE BusinessPartyAssignments SET Deposit = ?, DepositDue = '2027-12-28 00:00:00', DepositPaid = -1, "
                                 "Balance = ?, BalanceDue = '2027-12-30 00:00:00' WHERE BusinessAssignmentID = ?"),
                  {cents * 100, cents * 100, w});
        FinanceRun run(QStringLiteral("Party Vendors - Payment Schedule"), db.databasePath(), {}, QString());
        QVERIFY2(run.run(), qPrintable(run.object->errorText()));
        // A copy of the page. The pointer to the heading, taken next, points into this copy and
        // not into the report's document.
        const ReportDoc::Page page = run.document().pages.first();
        const ReportDoc::TextItem *heading = page.findText(QStringLiteral("Party Vendor"));
        QVERIFY(heading);
        double ruleLeft = -1;
        QList<double> nameLefts;
        for (const ReportDoc::Item &item : page.items) {
            // Takes the first drawn line only: the negative start value says that none has been
            // found yet. The smaller of the two ends is its left edge, whichever way it was drawn.
            if (const auto *line = std::get_if<ReportDoc::LineItem>(&item); line && ruleLeft < 0)
                ruleLeft = std::min(line->from.x(), line->to.x());
            else if (const auto *text = std::get_if<ReportDoc::TextItem>(&item); text && text->text == vendor)
                nameLefts << text->rect.left();
        }
        // Compared as a list, so a missing or a third name fails as well as one that is out of
        // place.
        QCOMPARE(nameLefts, (QList<double>{heading->rect.left(), heading->rect.left()}));
        QCOMPARE(ruleLeft, heading->rect.left());
        const QStringList overlaps = Fixture::overlaps(page);
        QVERIFY2(overlaps.isEmpty(), qPrintable(overlaps.join(QLatin1Char('\n'))));
    }

    // ---- the business directory

    void addressBlock_data()
    {
        QTest::addColumn<QStringList>("parts"); // address, city, state, postal code, country
        QTest::addColumn<QString>("block");
        // The blanks around the street are trimmed. Here two blanks separate the state from the
        // postal code, unlike on the estimates, where it is one.
        QTest::newRow("street, city, state and code") << QStringList{" 1 Main St ", "Boston", "MA", "02110", ""}
                                                      << "Apex\n1 Main St\nBoston, MA  02110";
        QTest::newRow("a country only") << QStringList{"", "", "", "", "Canada"} << "Apex\nCanada";
        // Without a city the comma goes too, so the line does not start with a separator.
        QTest::newRow("a state without city") << QStringList{"", "", "MA", "02110", ""} << "Apex\nMA  02110";
        QTest::newRow("a city only") << QStringList{"", "Boston", "", "", ""} << "Apex\nBoston";
        QTest::newRow("everything and a country") << QStringList{"1 Main St", "Boston", "MA", "02110", "USA"}
                                                  << "Apex\n1 Main St\nBoston, MA  02110\nUSA";
        // A street of blanks only counts as missing, and the name stands alone with no line break
        // behind it.
        QTest::newRow("nothing") << QStringList{"  ", "", "", "", ""} << "Apex";
    }
    void addressBlock()
    {
        QFETCH(QStringList, parts);
        QFETCH(QString, block);
        QCOMPARE(RptBusinesses::addressBlock(QStringLiteral("Apex"), parts[0], parts[1], parts[2], parts[3], parts[4]), block);
    }

    // A vendor's address on the estimates: no lone separator of a missing part.
    void vendorAddressText_data()
    {
        // The parts are variants because database fields may be Null; Null, empty and blank values
        // must all count as missing.
        QTest::addColumn<QVariantList>("parts"); // address, city, state, postal code
        QTest::addColumn<QString>("text");
        QTest::newRow("every part") << QVariantList{"1 Main St", " Teaneck ", "NJ", "07666"} << "1 Main St\nTeaneck, NJ 07666";
        QTest::newRow("no city") << QVariantList{"1 Main St", "", "NJ", "07666"} << "1 Main St\nNJ 07666";
        // State is Null and the postal code a blank, so neither a comma nor a trailing blank may
        // follow the city.
        QTest::newRow("a city only") << QVariantList{"1 Main St", "Teaneck", QVariant(), " "} << "1 Main St\nTeaneck";
        QTest::newRow("no place") << QVariantList{"1 Main St", QVariant(), QVariant(), QVariant()} << "1 Main St";
        QTest::newRow("no street") << QVariantList{QVariant(), "Teaneck", "NJ", QVariant()} << "Teaneck, NJ";
    }
    void vendorAddressText()
    {
        QFETCH(QVariantList, parts);
        QFETCH(QString, text);
        QCOMPARE(RptWPDetail::addressText(parts.at(0), parts.at(1), parts.at(2), parts.at(3)), text);
    }

    void phoneText_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("fax");
        QTest::addColumn<QString>("text");
        QTest::newRow("phone and fax") << "555-1000" << "555-1001" << "555-1000  (Fax) 555-1001";
        QTest::newRow("phone only") << "555-1000" << " " << "555-1000";
        // The two blanks in front stay even though there is no phone number before them; the
        // directory test expects the same text in print.
        QTest::newRow("fax only") << "" << "555-1001" << "  (Fax) 555-1001";
    }
    void phoneText()
    {
        QFETCH(QString, phone);
        QFETCH(QString, fax);
        QFETCH(QString, text);
        QCOMPARE(RptBusinesses::phoneText(phone, fax), text);
    }

    static void addDirectory(Connection &c)
    {
        // Small but with one business for each case: Apex Events in two categories, bay Florist in
        // none, Bloom & Co in one, and Hidden Co in a category but not visible.
        c.execute(QStringLiteral("INSERT INTO BusinessCategories (BusinessCategoryID, BusinessCategoryName) VALUES "
                                 "(1, 'Music'), (2, 'Photography'), (3, 'Flowers')"));
        c.execute(QStringLiteral("INSERT INTO Businesses (BusinessID, BusinessName, IsVisible, Address, City, State, PostalCode, "
                                 "BusinessPhone, Fax) VALUES (10, 'Apex Events', -1, '1 Main St', 'Boston', 'MA', '02110', "
                                 "'555-1000', '555-1001')"));
        c.execute(QStringLiteral("INSERT INTO Businesses (BusinessID, BusinessName, IsVisible, Country, Fax) VALUES "
                                 "(11, 'bay Florist', -1, 'Canada', '555-2001')"));
        // Each visible business has at least one part of an address. Its printed block therefore
        // contains a line break, by which the test tells it from the other texts in the column.
        c.execute(QStringLiteral("INSERT INTO Businesses (BusinessID, BusinessName, IsVisible, City) VALUES "
                                 "(12, 'Bloom & Co', -1, 'Newton'), (13, 'Hidden Co', 0, 'Newton')"));
        c.execute(QStringLiteral("INSERT INTO CategoriesToBusinesses (BusinessID, BusinessCategoryID) VALUES (10, 1), (10, 2), "
                                 "(12, 3), (13, 3), (1, 1)"));
        // Ann has two filled channels and Bob one. Cy has a name and a title but no way to reach
        // him, so he must not be printed.
        c.execute(QStringLiteral("INSERT INTO BusinessContacts (BusinessID, ContactName, JobTitle, Phone, Mobile, Pager, Fax, EMail) "
                                 "VALUES (10, 'Ann', 'Owner', '555-1010', '', '', '', 'ann@apex.test'), "
                                 "(10, 'Bob', 'Chef', '', '555-1020', '', '', ''), (10, 'Cy', 'Nobody', '', '', '', '', '')"));
    }

    void businessDirectory_data()
    {
        QTest::addColumn<QString>("reportName");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QStringList>("entries");
        // The groups are first letters. "bay Florist" belongs under a capital B and stands before
        // "Bloom & Co", so neither grouping nor order may depend on upper and lower case.
        QTest::newRow("by name") << "Businesses by Business Name" << QStringList{"A", "B"}
                                 << QStringList{"Apex Events", "bay Florist", "Bloom & Co"};
        // Businesses without a category come first, under a heading of their own. Apex Events has
        // two categories and is printed under both.
        QTest::newRow("by category") << "Businesses by Business Category"
                                     << QStringList{"(No Category)", "Flowers", "Music", "Photography"}
                                     << QStringList{"bay Florist", "Bloom & Co", "Apex Events", "Apex Events"};
        // An empty name must give the layout by category: only the exact name of the other report
        // asks for the one by name.
        QTest::newRow("any other name") << "" << QStringList{"(No Category)", "Flowers", "Music", "Photography"}
                                        << QStringList{"bay Florist", "Bloom & Co", "Apex Events", "Apex Events"};
    }
    void businessDirectory()
    {
        QFETCH(QString, reportName);
        QFETCH(QStringList, groups);
        QFETCH(QStringList, entries);
        TestDatabase db;
        CDBConnection connection;
        Connection &c = connection.DBConnection();
        addDirectory(c);
        // The report is created under a name the catalogue has, and only then given the name under
        // test. The empty name of the third row could not be used to create it.
        FinanceRun run(QStringLiteral("Businesses by Business Name"), db.databasePath(), {});
        run.setOrFail(QStringLiteral("ReportName"), reportName);
        // Keeps the filter in column() in step with the title that is really printed.
        run.m_reportName = reportName;
        QVERIFY2(run.run(), qPrintable(run.object->errorText()));
        // Group headings, address blocks and contacts share this left edge, so they are told apart
        // by their text.
        QStringList shownGroups = run.column(90);
        QStringList shownEntries;
        for (const QString &text : shownGroups) {
            // Only address blocks contain a line break; the first line is the business's name.
            if (text.contains(QLatin1Char('\n'))) // an address block
                shownEntries << text.section(QLatin1Char('\n'), 0, 0);
        }
        // What is left after blocks, phone captions and contacts have been taken out are the group
        // headings. A new contact in the test data has to be added to this list.
        shownGroups.removeIf([](const QString &text) {
            return text.contains(QLatin1Char('\n')) || text == QLatin1String("Phone:") || text == QLatin1String("Ann")
                   || text == QLatin1String("Bob"); // the contacts stand in the same column
        });
        QCOMPARE(shownGroups, groups);
        QCOMPARE(shownEntries, entries);
        const QStringList texts = Fixture::texts(run.document());
        QVERIFY(texts.contains(QStringLiteral("Apex Events\n1 Main St\nBoston, MA  02110")));
        QVERIFY(texts.contains(QStringLiteral("bay Florist\nCanada")));
        QVERIFY(texts.contains(QStringLiteral("555-1000  (Fax) 555-1001")));
        QVERIFY(texts.contains(QStringLiteral("  (Fax) 555-2001")));
        // "Budget" and "Actual" are looked for because a directory must list real businesses only,
        // not the two that stand for budget and actual costs on the worksheets.
        for (const char *absent : {"Hidden Co", "Budget", "Actual", "Cy"})
            QVERIFY2(!texts.contains(QString::fromLatin1(absent)), absent);
        // contacts: name and title once, a line per filled channel
        const QStringList rows = run.rows();
        const qsizetype ann = rows.indexOf(QStringLiteral("Ann|Owner"));
        QVERIFY2(ann >= 0, qPrintable(rows.join(QLatin1Char('\n'))));
        // The three rows have to follow directly. Ann's empty channels leave no row between them,
        // and Bob starts right after her last one.
        QCOMPARE(rows.mid(ann + 1, 3), (QStringList{QStringLiteral("(W) 555-1010"), QStringLiteral("(E) ann@apex.test"),
                                                    QStringLiteral("Bob|Chef")}));
    }

    // A rate's caption shows the stored rate, not a double near it, with the decimals it has:
    // 8.875 % is "8.875%", so the tax beside it can be checked.
    void rateCaptionShowsTheStoredRate_data()
    {
        QTest::addColumn<qint64>("tenThousandths");
        QTest::addColumn<QString>("caption");
        // Rates are held in ten-thousandths of a percent: 82500 is 8.25 %.
        QTest::newRow("two decimals") << qint64(82500) << "Tax (8.25%):";
        QTest::newRow("three decimals") << qint64(88750) << "Tax (8.875%):";
        // 7.1249 has no exact binary form, so a caption made from the double could show other
        // digits. All four decimals have to appear as stored.
        QTest::newRow("four decimals") << qint64(71249) << "Tax (7.1249%):";
        // At least two decimals are printed even for a whole rate, and more only when the rate has
        // them.
        QTest::newRow("whole") << qint64(100000) << "Tax (10.00%):";
        QTest::newRow("none") << qint64(0) << "Tax (0.00%):";
    }
    void rateCaptionShowsTheStoredRate()
    {
        QFETCH(qint64, tenThousandths);
        QFETCH(QString, caption);
        QCOMPARE(RptBudgetDetail::rateCaption(QStringLiteral("Tax"), PercentRate::fromTenThousandths(tenThousandths)), caption);
        // The same caption must result when the rate arrives as a double, as the worksheets'
        // helpers pass it. A conversion that cut instead of rounding could lose the last digit
        // here.
        QCOMPARE(RptBudgetDetail::rateCaption(QStringLiteral("Tax"), PercentRate::fromPercent(tenThousandths / 10000.0)), caption);
    }

    // A long e-mail address keeps to one line with its "(E)"; one too long for any type size wraps
    // with its mark, never leaving it alone on a line.
    void businessDirectoryLongEMail_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("lines");
        // Long for its column, yet still to be printed on one line together with its mark.
        QTest::newRow("long") << "reservations.department@grand-ballroom-events.example" << 1;
        // A hundred and two characters without a blank to break at, so the text has to be split
        // inside the address.
        QTest::newRow("longer than any type") << QString(QLatin1Char('x')).repeated(90) + QStringLiteral("@example.org") << 2;
    }
    void businessDirectoryLongEMail()
    {
        QFETCH(QString, address);
        QFETCH(int, lines);
        TestDatabase db;
        CDBConnection connection;
        Connection &c = connection.DBConnection();
        c.execute(QStringLiteral("INSERT INTO Businesses (BusinessID, BusinessName, IsVisible) VALUES (10, 'Apex Events', -1)"));
        c.execute(QStringLiteral("INSERT INTO BusinessContacts (BusinessID, ContactName, JobTitle, Phone, Mobile, Pager, Fax, EMail) "
                                 "VALUES (10, 'Ann', 'Owner', '', '', '', '', ?)"),
                  {address});
        FinanceRun run(QStringLiteral("Businesses by Business Name"), db.databasePath(), {});
        QVERIFY2(run.run(), qPrintable(run.object->errorText()));
        // A copy that has to outlive the pointer found below, which points to one of its items.
        const ReportDoc::Page first = run.document().pages.first();
        const ReportDoc::TextItem *line = nullptr;
        for (const ReportDoc::Item &item : first.items) {
            const auto *text = std::get_if<ReportDoc::TextItem>(&item);
            // Matched by its end, because the mark stands in front of the address within the same
            // text.
            if (text && text->text.endsWith(address))
                line = text;
        }
        QVERIFY(line);
        QCOMPARE(line->lines.size(), lines);
        // The first line has to hold more than the four characters of "(E) ", so at least the
        // start of the address stands next to its mark.
        QVERIFY2(line->lines.first().startsWith(QStringLiteral("(E)")) && line->lines.first().size() > 4,
                 qPrintable(line->lines.join(QLatin1Char('|'))));
        if (lines == 1)
            QCOMPARE(line->text, QStringLiteral("(E) ") + address);
    }

    // Each page's heading names the first and the last entry printed on it.
    void businessDirectoryPageHeading()
    {
        TestDatabase db;
        CDBConnection connection;
        Connection &c = connection.DBConnection();
        // Ten names for each letter from A to F, all with the same street, which is how the
        // entries are recognised on the page. Numbers are padded, so the order by name is the
        // order of entry.
        for (int i = 0; i < 60; ++i)
            c.execute(QStringLiteral("INSERT INTO Businesses (BusinessName, IsVisible, Address, City, BusinessPhone) "
                                     "VALUES (?, -1, '1 Main St', 'Boston', '555-1000')"),
                      {QStringLiteral("%1 Business %2").arg(QChar(u'A' + i / 10)).arg(i, 2, 10, QLatin1Char('0'))});
        FinanceRun run(QStringLiteral("Businesses by Business Name"), db.databasePath(), {});
        QVERIFY2(run.run(), qPrintable(run.object->errorText()));
        // With three pages there is one whose heading depends on neither the first nor the last
        // entry of the whole list.
        QVERIFY(run.document().pageCount() >= 3);
        for (const ReportDoc::Page &page : run.document().pages) {
            QStringList names;
            const ReportDoc::TextItem *from = nullptr;
            const ReportDoc::TextItem *to = nullptr;
            for (const ReportDoc::Item &item : page.items) {
                const auto *text = std::get_if<ReportDoc::TextItem>(&item);
                if (!text)
                    continue;
                // An address block gives the name of an entry; the blocks are taken in the order
                // in which the page holds them.
                if (text->text.contains(QLatin1String("\n1 Main St")))
                    names << text->text.section(QLatin1Char('\n'), 0, 0);
                else if (qAbs(text->rect.left() - 720) < 0.5)
                    from = text;
                else if (qAbs(text->rect.left() - (720 + 5940)) < 0.5)
                    to = text;
            }
            QVERIFY(!names.isEmpty());
            // Tested before the pointers are used; on failure the first rows are shown to find out
            // where the heading went.
            QVERIFY2(from && to, qPrintable(run.rows().mid(0, 12).join(QLatin1Char('\n'))));
            QCOMPARE(from->text, names.first());
            QCOMPARE(to->text, names.last());
        }
    }

    // ---- the quote comparison

    void quoteComparisonColumns_data()
    {
        QTest::addColumn<int>("vendors");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<double>("titleWidth");
        QTest::addColumn<int>("messages");
        // Columns are budget, actual costs and the vendors, so three vendors make five.
        // Orientation 1 is upright, 2 is across.
        QTest::newRow("5 columns") << 3 << 1 << 10620.0 << 0;
        // From six columns on the page is turned. The title then spans the whole printable width:
        // 15840 less two margins of 720 is 14400.
        QTest::newRow("6 columns") << 4 << 2 << 14400.0 << 0;
        QTest::newRow("8 columns") << 6 << 2 << 14400.0 << 0;
        // Eight columns are the most that are printed. The ninth is left out, and the user is told
        // so once.
        QTest::newRow("9 columns") << 7 << 2 << 14400.0 << 1;
    }
    void quoteComparisonColumns()
    {
        QFETCH(int, vendors);
        QFETCH(int, orientation);
        QFETCH(double, titleWidth);
        QFETCH(int, messages);
        TestDatabase db;
        CDBConnection connection;
        Connection &c = connection.DBConnection();
        addEvent(c, 10, QStringLiteral("Sam's Bar Mitzvah"));
        const qint32 category = addCategory(c, 10, QStringLiteral("Catering"), true);
        addItem(c, addWorksheet(c, category, budgetBusiness, 0, false, 0, 0), QStringLiteral("Dinner"), Money::fromCents(1000), 1,
                false, false);
        addItem(c, addWorksheet(c, category, actualBusiness, 1, true, 0, 0), QStringLiteral("Dinner"), Money::fromCents(1100), 1,
                false, false);
        // The capital Z sorts before the small a by character code; the report must put "apple
        // Foods" first. The dash is there to show that the name is not split at it.
        QStringList names{QStringLiteral("Zed-Caterers"), QStringLiteral("apple Foods")};
        for (int v = 2; v < vendors; ++v)
            names << QStringLiteral("Vendor %1").arg(v);
        for (int v = 0; v < vendors; ++v) {
            // The first vendor is the one chosen, the same that comes last by name, so being
            // chosen must not move a column forward.
            const qint32 w = addWorksheet(c, category, addBusiness(c, names.at(v)), 2, v == 0, 8.25, 0);
            addItem(c, w, QStringLiteral("Dinner"), Money::fromCents(2000 + v), 1, true, false);
            // Only this vendor quotes a cake, 5.00 x 2 and without tax: 10.00. Its row thus has a
            // single filled cell, in the last column by name.
            if (v == 0)
                addItem(c, w, QStringLiteral("Cake"), Money::fromCents(500), 2, false, false);
        }
        ScriptedPrompts prompts;
        FinanceRun run(QStringLiteral("Party Vendors - Quote Comparison"), db.databasePath(),
                       {{QStringLiteral("EventID"), 10}, {QStringLiteral("Mode"), 0}},
                       QStringLiteral(" Where ExpenseCategories.PartyID = 10 and ExpenseCategories.Category = 'Catering' "));
        QVERIFY2(run.run(), qPrintable(run.object->errorText()));
        Engine::Report &report = run.report();
        QCOMPARE(report.printer().orientation(), orientation);
        QCOMPARE(report.control<Engine::Label>(QStringLiteral("lblReportName"))->width, titleWidth);
        // The note is told during FinanceRun::run and lands in prompts, which therefore has to
        // exist by then. Up to eight columns nothing may be shown.
        QCOMPARE(prompts.shown.size(), messages);
        if (messages) {
            QCOMPARE(prompts.shown.first().text, QStringLiteral("You have more wedding proffesionals than can be displyed on "
                                                                "the report.  Some wedding proffesionals will not be shown."));
            QCOMPARE(prompts.shown.first().title, QStringLiteral("Kelvora Reports"));
        }
        // budget, actual, then the vendors by name; a dash in a name stays
        QStringList headings;
        // Goes one past the last allowed column: a control that does not exist comes back as null
        // and is skipped, while a ninth label would lengthen the list and fail the comparison.
        for (int i = 1; i <= 9; ++i) {
            if (const auto *label = report.control<Engine::Label>(QStringLiteral("lblVendor%1").arg(i)))
                headings << label->caption;
        }
        QStringList expected = QStringList{QStringLiteral("Budget"), QStringLiteral("Actual")};
        QStringList sorted = names;
        // The same order without regard to case that the report has to use.
        std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        expected += sorted;
        // Cut to eight, so with seven vendors the last by name, the chosen one, is the column that
        // is missing.
        QCOMPARE(headings, expected.mid(0, 8));
        // the run-time controls have their places and sizes; the totals a top rule only
        for (int i = 1; i <= int(headings.size()); ++i) {
            const auto *total = report.control<Engine::Field>(QStringLiteral("txtTotal%1").arg(i));
            // The columns stand 1400 apart from 2970 on; the eighth thus starts at 12770. These
            // controls are made when the report runs, so their places come from code and not from
            // a fixed design.
            QCOMPARE(total->left, 2970.0 + 1400 * (i - 1));
            QVERIFY(total->height > 0);
            QVERIFY(total->borderTop.style != 0);
            QCOMPARE(total->borderBottom.style + total->borderLeft.style + total->borderRight.style, 0);
            QCOMPARE(report.control<Engine::Label>(QStringLiteral("lblVendor%1").arg(i))->borderBottom.style, 6);
        }
        const ReportDoc::Page &page = run.document().pages.first();
        const ReportDoc::TextItem *heading = page.findText(headings.first());
        // The heading is taller than it is wide, which leaves room for long vendor names; its
        // width of 1200 keeps 200 free before the next column.
        QVERIFY(heading && heading->rect.height() == 1620 && heading->rect.width() == 1200);
        // the cells: Dinner of the budget and of the chosen vendor with its tax
        const QStringList rows = run.rows();
        // Cake is quoted by Zed-Caterers alone, the ninth column when there are nine
        QVERIFY2(rows.contains(messages ? QStringLiteral("Cake") : QStringLiteral("Cake|") + currencyOf(10)),
                 qPrintable(rows.join(QLatin1Char('\n'))));
        // in landscape the logo ends 50 twips inside the printable width
        const auto *logo = report.control<Engine::Image>(QStringLiteral("imgLogo"));
        if (orientation == 2)
            QCOMPARE(logo->left + logo->width, 15840 - 720 - 10 - 50.0);
        else
            QCOMPARE(logo->left, 7380.0);
    }

    void quoteComparisonWorkTable()
    {
        TestDatabase db;
        CDBConnection connection;
        Connection &c = connection.DBConnection();
        const BudgetFixture f(c);
        // Has the name of the report's work table but only one of its columns, so the run has to
        // replace it and cannot merely empty it.
        c.execute(QStringLiteral("CREATE TEMP TABLE VENDOR_SUMMARY (Item TEXT)"));
        c.execute(QStringLiteral("INSERT INTO VENDOR_SUMMARY VALUES ('Left over')"));
        FinanceRun run(QStringLiteral("Party Vendors - Quote Comparison"), db.databasePath(), {},
                       QStringLiteral(" Where ExpenseCategories.PartyID = 10 and ExpenseCategories.Category = 'Catering' "));
        QVERIFY2(run.run(), qPrintable(run.object->errorText()));
        // the budget, the two quotes: one item each
        QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM temp.VENDOR_SUMMARY")).toInt(), 3);
        QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM temp.VENDOR_SUMMARY WHERE Item = 'Left over'")).toInt(), 0);
        // Budget first, then the vendors by name: Bella Catering with 5028.74 and Tom's Catering
        // with 5658.75. Each figure is the item with its tax and tip.
        QVERIFY(run.rows().contains(QStringLiteral("Dinner|") + currencyOf(4930) + QLatin1Char('|') + currencyOf(3999 * 1.2575)
                                    + QLatin1Char('|') + currencyOf(5658.75)));
        // Looks for both reports' work tables in the file itself; neither may be stored there.
        for (const char *table : {"VENDOR_SUMMARY", "BUDGET_REPORT"})
            QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM main.sqlite_master WHERE name = ?"), {QString::fromLatin1(table)})
                         .toInt(),
                     0);
    }
    // ---- the vendor worksheets

    void oneLineContact_data()
    {
        QTest::addColumn<QStringList>("parts"); // name, job title, phone, mobile, pager, fax, e-mail
        QTest::addColumn<QString>("line");
        // Three blanks separate the parts. The pager holds a single blank here and must be left
        // out just like the empty ones.
        QTest::newRow("work phone and e-mail") << QStringList{"Ann", "Owner", "555-1010", "", " ", "", "ann@zed.test"}
                                               << "Ann   (Owner)   (W) 555-1010   (E) ann@zed.test";
        QTest::newRow("no job title") << QStringList{"Bob", "", "", "555-1020", "", "", ""} << "Bob   (M) 555-1020";
        // Gives the order of the channels and their letters: work, mobile, pager, fax, e-mail.
        QTest::newRow("every channel") << QStringList{"Cy", "Chef", "1", "2", "3", "4", "5"}
                                       << "Cy   (Chef)   (W) 1   (M) 2   (P) 3   (F) 4   (E) 5";
        // With nothing else filled in, no blanks may trail behind the name.
        QTest::newRow("nothing but the name") << QStringList{"Dee", "", "", "", "", "", ""} << "Dee";
    }
    void oneLineContact()
    {
        QFETCH(QStringList, parts);
        QFETCH(QString, line);
        QCOMPARE(SrptOneLineBusContacts::oneLineContact(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5], parts[6]),
                 line);
    }

    // Event 10: Cake (Apple Cakes' empty quote; Zed Sweets chosen, tax 8.25) and Flowers (Zed
    // Sweets chosen, tax 7.75), so Zed Sweets is the last vendor of one category and the first of
    // the next. The budget worksheet of Cake has an item too.
    static void addVendorWorksheets(Connection &c)
    {
        addEvent(c, 10, QStringLiteral("Sam's Bar Mitzvah"));
        const qint32 apple = addBusiness(c, QStringLiteral("Apple Cakes"));
        const qint32 zed = addBusiness(c, QStringLiteral("Zed Sweets"));
        // Only Zed Sweets gets an address and contacts. Apple Cakes is left bare, so the report
        // has to print a block with nothing but a name.
        c.execute(QStringLiteral("UPDATE Businesses SET Address = '9 Elm St', City = 'Newton', State = 'MA', PostalCode = '02458' "
                                 "WHERE BusinessID = ?"),
                  {zed});
        c.execute(QStringLiteral("INSERT INTO BusinessContacts (BusinessID, ContactName, JobTitle, Phone, Mobile, Pager, Fax, EMail) "
                                 "VALUES (?, 'Ann', 'Owner', '555-1010', '', '', '', 'ann@zed.test'), "
                                 "(?, 'Bob', '', '', '555-1020', '', '', '')"),
                  {zed, zed});
        const qint32 cake = addCategory(c, 10, QStringLiteral("Cake"), true);
        const qint32 flowers = addCategory(c, 10, QStringLiteral("Flowers"), true);
        addItem(c, addWorksheet(c, cake, budgetBusiness, 0, false, 0, 0), QStringLiteral("Budget cake"), Money::fromCents(9000), 1,
                false, false);
        // A quote without any item. The vendor still has to get its block; a join that demands
        // items would lose it.
        addWorksheet(c, cake, apple, 2, false, 0, 0);
        const qint32 zedCake = addWorksheet(c, cake, zed, 2, true, 8.25, 0);
        addItem(c, zedCake, QStringLiteral("Cake"), Money::fromCents(10000), 1, true, false);
        // Amounts are in ten-thousandths: a deposit of 100 and a balance of 200 make 300, with the
        // first payment Null in between. The delivery time is stored with the date 1899-12-30, the
        // day zero of date values that carry only a time, and that date must not be printed.
        c.execute(QStringLiteral("UPDATE BusinessPartyAssignments SET Deposit = 1000000, DepositDue = '2027-01-10 00:00:00', "
                                 "DepositPaid = -1, Pay1 = NULL, Balance = 2000000, DeliveryDate = '2027-01-05 00:00:00', "
                                 "DeliveryTime = '1899-12-30 14:00:00' WHERE BusinessAssignmentID = ?"),
                  {zedCake});
        const qint32 zedFlowers = addWorksheet(c, flowers, zed, 2, true, 7.75, 0);
        addItem(c, zedFlowers, QStringLiteral("Roses"), Money::fromCents(5000), 1, true, false);
        // This block has a deposit only, so its payments come to 50. Sums carried over from the
        // block before would show up here as 350.
        c.execute(QStringLiteral("UPDATE BusinessPartyAssignments SET Deposit = 500000 WHERE BusinessAssignmentID = ?"),
                  {zedFlowers});
    }

    void vendorWorksheets_data()
    {
        QTest::addColumn<QString>("reportName");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("vendors");
        const QString party = QStringLiteral(" Where ExpenseCategories.PartyID = 10 ");
        // Three blocks, by category and then by vendor. The two of Zed Sweets follow each other
        // directly although they belong to different categories, so a new block must not depend on
        // the vendor's name changing.
        QTest::newRow("estimates") << "Party Vendors - Estimates" << party
                                   << QStringList{"Apple Cakes", "Zed Sweets", "Zed Sweets"};
        QTest::newRow("contact information") << "Party Vendors - Contact Information" << party
                                             << QStringList{"Apple Cakes", "Zed Sweets", "Zed Sweets"};
        // The condition is added behind the filter for the event. Apple Cakes is not chosen and
        // drops out, and with it the empty block.
        QTest::newRow("contract vendors") << "Party Vendors - Estimates" << party + QStringLiteral(" and Selected = -1")
                                          << QStringList{"Zed Sweets", "Zed Sweets"};
        // The same condition as the whole filter, starting with the keyword and no blank in front.
        QTest::newRow("contract vendors alone") << "Party Vendors - Estimates" << "Where Selected = -1 "
                                                << QStringList{"Zed Sweets", "Zed Sweets"};
        QTest::newRow("no filter") << "Party Vendors - Estimates" << QString()
                                   << QStringList{"Apple Cakes", "Zed Sweets", "Zed Sweets"};
    }
    void vendorWorksheets()
    {
        QFETCH(QString, reportName);
        QFETCH(QString, filter);
        QFETCH(QStringList, vendors);
        TestDatabase db;
        CDBConnection connection;
        Connection &c = connection.DBConnection();
        addVendorWorksheets(c);
        FinanceRun run(reportName, db.databasePath(), {{QStringLiteral("PartyID"), 10}}, filter);
        QVERIFY2(run.run(), qPrintable(run.object->errorText()));
        // the worksheet type is 2 whatever was set
        QCOMPARE(run.report().property(QStringLiteral("WorkSheetType")).toInt(), 2);
        // Other texts share this left edge, so the vendors are picked by how their names begin.
        // The list is in printed order and keeps repeated names.
        QCOMPARE(run.column(1890).filter(QRegularExpression(QStringLiteral("^(Apple|Zed)"))), vendors);
        const QStringList texts = Fixture::texts(run.document());
        // The budget worksheet lies in the same category and passes the filter, so it is the
        // worksheet type that has to keep its item out.
        QVERIFY(!texts.contains(QStringLiteral("Budget cake")));
        // The two reports share one layout: the estimates list the items with their totals, the
        // contact information leaves these out.
        const bool items = reportName.endsWith(QLatin1String("Estimates"));
        QCOMPARE(texts.count(QStringLiteral("Grand Total:")), items ? int(vendors.size()) : 0);
        QCOMPARE(texts.count(QStringLiteral("Description")), items ? int(vendors.size()) : 0);
        // Counts lines that start at the separator's left edge, 135 behind the margin. Only the
        // report without items draws one for each block; on the estimates there must be none.
        int separators = 0;
        for (const ReportDoc::Page &page : run.document().pages) {
            for (const ReportDoc::Item &item : page.items) {
                const auto *line = std::get_if<ReportDoc::LineItem>(&item);
                separators += line && qAbs(line->from.x() - (720 + 135)) < 0.5 ? 1 : 0;
            }
        }
        QCOMPARE(separators, items ? 0 : int(vendors.size()));

        // each of Zed's blocks has its own rates, payments and totals
        const QStringList rows = run.rows();
        const QString joined = rows.join(QLatin1Char('\n'));
        // the payments' totals (a Null instalment counts 0)
        QVERIFY2(rows.contains(currencyOf(300)), qPrintable(joined));
        QVERIFY2(rows.contains(currencyOf(50)), qPrintable(joined));
        QVERIFY2(rows.contains(QStringLiteral("Deposit|") + currencyOf(100) + QStringLiteral("|01/10/2027|Yes")), qPrintable(joined));
        QVERIFY2(rows.contains(QStringLiteral("Payment 1|No")), qPrintable(joined)); // a Null instalment prints empty
        // the delivery in the user's patterns
        QVERIFY2(rows.contains(QStringLiteral("Date:|01/05/2027|Time:|2:00 PM")), qPrintable(joined));
        QVERIFY(texts.contains(QStringLiteral("Ann   (Owner)   (W) 555-1010   (E) ann@zed.test")));
        QVERIFY(texts.contains(QStringLiteral("Bob   (M) 555-1020")));
        QVERIFY(texts.contains(QStringLiteral("9 Elm St\nNewton, MA 02458")));
        if (items) {
            // 8.25 % of 100 belongs to the cake's block, and 7.75 % of 50, rounded from 3.875 to
            // 3.88, to the flowers'. Were the rates read once for the vendor, both blocks would
            // show the same caption.
            QVERIFY2(rows.contains(QStringLiteral("Tax (8.25%):|") + currencyOf(8.25)), qPrintable(joined));
            QVERIFY2(rows.contains(QStringLiteral("Tax (7.75%):|") + currencyOf(3.88)), qPrintable(joined));
            QVERIFY2(rows.contains(QStringLiteral("Grand Total:|") + currencyOf(108.25)), qPrintable(joined));
            // 50 + 3.88: the grand total uses the tax as printed.
            QVERIFY2(rows.contains(QStringLiteral("Grand Total:|") + currencyOf(53.88)), qPrintable(joined));
        }
        if (vendors.first() == QLatin1String("Apple Cakes")) {
            // no address at all: no empty lines stand in its place, no separator stands alone
            QVERIFY(!texts.contains(QStringLiteral("\n")));
            QVERIFY(!texts.contains(QStringLiteral("\n,  ")));
        }
    }

    // The worksheets' texts neither run into each other nor wrap: "Amount" and "Due Date" stand
    // apart, and so do an amount and its payer, who keeps to one line.
    void vendorWorksheetsTextsStandApart()
    {
        TestDatabase db;
        CDBConnection connection;
        Connection &c = connection.DBConnection();
        addVendorWorksheets(c);
        // Every item gets the same long payer, so each line of items has a text next to its amount
        // that could touch it.
        c.execute(QStringLiteral("UPDATE ExpenseItems SET PaidBy = 'Grandparents'"));
        FinanceRun run(QStringLiteral("Party Vendors - Estimates"), db.databasePath(), {{QStringLiteral("PartyID"), 10}},
                       QStringLiteral(" Where ExpenseCategories.PartyID = 10 "));
        QVERIFY2(run.run(), qPrintable(run.object->errorText()));
        int payers = 0;
        for (const ReportDoc::Page &page : run.document().pages) {
            // Kept per page, since texts on different pages may have the same position without
            // meeting.
            QList<std::pair<QRectF, QString>> inked; // where each one-line text's ink lies
            for (const ReportDoc::Item &item : page.items) {
                const auto *text = std::get_if<ReportDoc::TextItem>(&item);
                // Texts of several lines are left out, so a payer's name that wrapped would not be
                // counted at the end either.
                if (!text || text->lines.size() != 1)
                    continue;
                // A text's box is often much wider than its letters, and neighbouring boxes say
                // nothing about the gap the eye sees. The measured width is therefore placed in
                // the box by the alignment: against the right edge, around the centre or at the
                // left.
                const double width = ReportDoc::textWidth(text->lines.first(), text->font);
                const double left = text->align == ReportDoc::HAlign::Right ? text->rect.right() - width
                                    : text->align == ReportDoc::HAlign::Center ? text->rect.center().x() - width / 2
                                                                               : text->rect.left();
                inked.append({QRectF(left, text->rect.top(), width, text->rect.height()), text->text});
                payers += text->text == QLatin1String("Grandparents") ? 1 : 0;
            }
            for (const auto &[a, aText] : inked)
                for (const auto &[b, bText] : inked) {
                    // Two texts share a row when they overlap in height by more than 60. Lines
                    // that follow closely may overlap a little less and are not compared.
                    const bool sameRow = a.top() < b.bottom() - 60 && b.top() < a.bottom() - 60;
                    // Only pairs with a to the left of b are tested, so each pair is looked at
                    // once. The elements are bound by reference, which lets the addresses tell
                    // whether both are the same text.
                    if (sameRow && a.left() < b.left() && &aText != &bText)
                        QVERIFY2(a.right() + 30 <= b.left(), qPrintable(aText + QStringLiteral(" | ") + bText));
                }
        }
        // Shows that the payers were printed and kept to one line; without them the distances
        // above would not include the case this test is about.
        QVERIFY(payers > 0);
    }
};

// Supplies main() with the application object that frmQuote needs as a widget. The class is
// declared in a source file, so the code made for its Q_OBJECT macro has to be included after it,
// at the end.
QTEST_MAIN(FinanceTest)

#include "tst_finance.moc"
