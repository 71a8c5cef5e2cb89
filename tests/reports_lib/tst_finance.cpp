#include "financefixture.h"
#include "fixtures.h"

#include "app/module3.h"
#include "budget/budgetmodel.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "reportdoc/renderer.h"
#include "reports_lib/report.h"
#include "reports_lib/rptbudgetsummary.h"
#include "reports_lib/rptmasterbudget.h"
#include "support/testsupport.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace FinanceFixture;

namespace {

QString currency(Money amount)
{
    return amount.toCurrencyString(QLocale());
}

QString currencyOf(double units)
{
    return currency(Money::fromUnits(units));
}

// A report by its catalogue name with its properties set by name as the catalogue sets them: the
// ids first, then the common ones.
struct FinanceRun
{
    std::unique_ptr<IReportObject> object;
    FakePrinterBackend printers;

    FinanceRun(const QString &reportName, const QString &database, const QVariantMap &ids,
               const QString &sqlWhere = QString())
    {
        Report factory;
        object = factory.GetNewReport(reportName);
        m_reportName = reportName;
        Q_ASSERT(object);
        for (auto it = ids.cbegin(); it != ids.cend(); ++it)
            setOrFail(it.key(), it.value());
        setOrFail(QStringLiteral("TimeFormat"), QStringLiteral("h:nn AMPM"));
        setOrFail(QStringLiteral("DateFormat"), QStringLiteral("m/d/yyyy"));
        setOrFail(QStringLiteral("ConnectionString"), database);
        setOrFail(QStringLiteral("SQLWhere"), sqlWhere);
        setOrFail(QStringLiteral("SQLOrderBy"), QString());
        setOrFail(QStringLiteral("Criteria"), QStringLiteral("Fixture criteria"));
        setOrFail(QStringLiteral("ReportName"), reportName);
        printers.addPrinter({QStringLiteral("Letter printer"), {{QStringLiteral("Letter"), 1, QSizeF(12240, 15840)}}, {}, 1});
        object->setPrinter(ReportPrinter(printers));
    }
    void setOrFail(const QString &name, const QVariant &value)
    {
        [[maybe_unused]] const bool declared = object->setProperty(name, value);
        Q_ASSERT(declared);
    }
    Engine::Report &report() { return *dynamic_cast<Engine::Report *>(object.get()); }
    bool run() { return object->run(); }
    const ReportDoc::Document &document() const { return object->document(); }
    // The texts of a column, by its left edge within the print width.
    // The texts of a column, by its left edge within the print width, without the shared title,
    // criteria and "Date Printed:".
    QStringList column(double left) const
    {
        QStringList texts = Fixture::textsAt(document(), 720 + left);
        texts.removeIf([&](const QString &text) {
            return text == m_reportName || text == QLatin1String("Fixture criteria")
                   || text.startsWith(QLatin1String("Date Printed:"));
        });
        return texts;
    }
    QString m_reportName;
};

QString pdfText(const ReportDoc::Document &document)
{
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("report.pdf"));
    if (!ReportDoc::writePdf(document, pdf).isEmpty())
        return QString();
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The amount a report's field holds.
Money fieldMoney(Engine::Report &report, const char *name)
{
    return Money::fromTenThousandths(report.control<Engine::Field>(QString::fromLatin1(name))->value().toLongLong());
}

bool hasPdfTools()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// The pdftotext line that holds all the texts, in that order, apart only by blanks.
bool pdfHasLine(const QString &text, const QStringList &parts)
{
    QStringList escaped;
    for (const QString &part : parts)
        escaped << QRegularExpression::escape(part);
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
    qint32 catering = 0, flowers = 0, invitations = 0, music = 0, otherCatering = 0;

    explicit BudgetFixture(Connection &c)
    {
        addEvent(c, 10, QStringLiteral("Sam's Bar Mitzvah"));
        addEvent(c, 11, QStringLiteral("Dana's Bat Mitzvah"));
        const qint32 toms = addBusiness(c, QStringLiteral("Tom's Catering"));
        const qint32 bella = addBusiness(c, QStringLiteral("Bella Catering"));
        const qint32 band = addBusiness(c, QStringLiteral("The Band"));
        const qint32 dj = addBusiness(c, QStringLiteral("DJ Dana"));

        catering = addCategory(c, 10, QStringLiteral("Catering"), true);
        qint32 w = addWorksheet(c, catering, budgetBusiness, 0, false, 8.25, 15);
        addItem(c, w, QStringLiteral("Dinner"), Money::fromCents(4000), 100, true, true);
        w = addWorksheet(c, catering, toms, 2, true, 7.75, 18);
        addItem(c, w, QStringLiteral("Dinner"), Money::fromCents(4500), 100, true, true);
        w = addWorksheet(c, catering, bella, 2, false, 7.75, 18);
        addItem(c, w, QStringLiteral("Dinner"), Money::fromCents(3999), 100, true, true);

        flowers = addCategory(c, 10, QStringLiteral("Flowers"), false);
        w = addWorksheet(c, flowers, budgetBusiness, 0, false, 8.25, 0);
        addItem(c, w, QStringLiteral("Centerpieces"), Money::fromTenThousandths(33333), 2.5, true, false);
        w = addWorksheet(c, flowers, actualBusiness, 1, true, 8.25, 0);
        addItem(c, w, QStringLiteral("Centerpieces"), Money::fromTenThousandths(33333), 3, true, false);

        invitations = addCategory(c, 10, QStringLiteral("Invitations"), false);
        w = addWorksheet(c, invitations, budgetBusiness, 0, false, 8.25, 0);
        addItem(c, w, QStringLiteral("Cards"), Money::fromCents(1000), 2, true, false);

        music = addCategory(c, 10, QStringLiteral("Music"), true);
        w = addWorksheet(c, music, budgetBusiness, 0, false, 0, 0);
        addItem(c, w, QStringLiteral("Evening"), Money::fromCents(150000), 1, false, false);
        w = addWorksheet(c, music, band, 2, false, 0, 0);
        addItem(c, w, QStringLiteral("Evening"), Money::fromCents(200000), 1, false, false);
        w = addWorksheet(c, music, dj, 2, false, 0, 0);
        addItem(c, w, QStringLiteral("Evening"), Money::fromCents(120000), 1, false, false);

        otherCatering = addCategory(c, 11, QStringLiteral("Catering"), false);
        w = addWorksheet(c, otherCatering, budgetBusiness, 0, false, 0, 0);
        addItem(c, w, QStringLiteral("Lunch"), Money::fromCents(50000), 1, false, false);
    }
};

// Budget, actual and over/under per category name, from the report's lines.
struct SummaryLines
{
    QStringList categories;
    QStringList budget;
    QStringList actual;
    QStringList overUnder;
    explicit SummaryLines(const FinanceRun &run)
        : categories(run.column(180)), budget(run.column(3510)), actual(run.column(6210)), overUnder(run.column(8730))
    {
        // the headings and the totals line stand in the same columns
        categories.removeAll(QStringLiteral("Expense Category"));
        budget.removeAll(QStringLiteral("Budget"));
        actual.removeAll(QStringLiteral("Actual"));
        overUnder.removeAll(QStringLiteral("Over/(Under)"));
    }
    int row(const QString &category) const { return int(categories.indexOf(category)); }
};

} // namespace

class FinanceTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<FixedLocalePatterns> m_patterns;

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        m_patterns = std::make_unique<FixedLocalePatterns>(QStringList{QStringLiteral("M/d/yyyy")},
                                                           QStringList{QStringLiteral("h:mm:ss tt")});
        LocalePatterns::install(m_patterns.get());
    }
    void cleanupTestCase() { LocalePatterns::install(nullptr); }

    // The item figures of the statements are the roll-up's: exact products, each figure rounded
    // once, the grand total from the exact sum.
    void itemFunctions_data()
    {
        QTest::addColumn<QVariant>("price");
        QTest::addColumn<QVariant>("qty");
        QTest::addColumn<int>("taxFlag");
        QTest::addColumn<int>("tipFlag");
        QTest::addColumn<QVariant>("taxRate");
        QTest::addColumn<QVariant>("tipRate");
        QTest::addColumn<qlonglong>("total");
        QTest::addColumn<qlonglong>("tax");
        QTest::addColumn<qlonglong>("grand");
        QTest::newRow("the report's own example") << QVariant(100000) << QVariant(2) << -1 << 0 << QVariant(8.25)
                                                  << QVariant(15.0) << 200000LL << 16500LL << 216500LL;
        QTest::newRow("tax rounds half to even") << QVariant(33333) << QVariant(3) << -1 << -1 << QVariant(8.25)
                                                 << QVariant(15.0) << 99999LL << 8250LL << 123249LL;
        QTest::newRow("flag off: no tax") << QVariant(100000) << QVariant(2) << 0 << 0 << QVariant(8.25)
                                          << QVariant(15.0) << 200000LL << 0LL << 200000LL;
        QTest::newRow("Null rate counts 0") << QVariant(100000) << QVariant(1) << -1 << -1 << QVariant()
                                            << QVariant() << 100000LL << 0LL << 100000LL;
        QTest::newRow("Null price and quantity count 0") << QVariant() << QVariant() << -1 << -1 << QVariant(8.25)
                                                         << QVariant(7.75) << 0LL << 0LL << 0LL;
        // sum of the rounded parts 0.0002 + 0.0002 = 0.0004 + 0.0005 total; from the exact sum 0.0008
        QTest::newRow("grand total from the exact sum") << QVariant(5) << QVariant(1) << -1 << -1 << QVariant(30.0)
                                                        << QVariant(30.0) << 5LL << 2LL << 8LL;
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
        TestDatabase db;
        CDBConnection connection;
        Connection &c = connection.DBConnection();
        const Recordset row = c.query(QStringLiteral("SELECT ItemTotal(?, ?), ItemRateAmount(?, ?, ?, ?), "
                                                     "ItemGrandTotal(?, ?, ?, ?, ?, ?)"),
                                      {price, qty, price, qty, taxFlag, taxRate, price, qty, taxFlag, tipFlag, taxRate, tipRate});
        QCOMPARE(row.at(0, 0).toLongLong(), total);
        QCOMPARE(row.at(0, 1).toLongLong(), tax);
        QCOMPARE(row.at(0, 2).toLongLong(), grand);
    }

    void budgetSummaryLines()
    {
        TestDatabase db;
        CDBConnection connection;
        Connection &c = connection.DBConnection();
        const BudgetFixture f(c);
        FinanceRun run(QStringLiteral("Party Finances - Budget Summary"), db.databasePath(),
                       {{QStringLiteral("PartyID"), 10}}, QStringLiteral(" Where BUDGET_REPORT.PartyID = 10 "));
        QVERIFY2(run.run(), qPrintable(run.object->errorText()));
        const SummaryLines lines(run);
        // vendor categories first, then by name
        QCOMPARE(lines.categories, (QStringList{QStringLiteral("Catering"), QStringLiteral("Music"),
                                                QStringLiteral("Flowers"), QStringLiteral("Invitations")}));
        // the report's example item: 10 x 2 with tax at 8.25 is 21.65; no actual costs give 0
        const int invitations = lines.row(QStringLiteral("Invitations"));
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
            const bool vendors = category == f.catering || category == f.music;
            BudgetModel::rollUp(c, category, true, vendors);
            BudgetModel::rollUp(c, category, false, vendors);
        }
        const Recordset stored = c.query(QStringLiteral("SELECT Category, Budget, Actual FROM ExpenseCategories "
                                                        "WHERE PartyID = 10"));
        const Recordset &crosstab = run.report().dataControl().recordset();
        QCOMPARE(crosstab.recordCount(), stored.recordCount());
        for (int i = 0; i < stored.recordCount(); ++i) {
            const QString name = stored.at(i, 0).toString();
            int row = 0;
            while (row < crosstab.recordCount() && crosstab.at(row, QStringLiteral("Category")).toString() != name)
                ++row;
            QVERIFY2(row < crosstab.recordCount(), qPrintable(name));
            const RptBudgetSummary::Line line = RptBudgetSummary::line(crosstab, row);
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
        QTest::newRow("the chosen party") << 10 << 6 << QStringList{QStringLiteral("Catering"), QStringLiteral("Music"),
                                                                    QStringLiteral("Flowers"), QStringLiteral("Invitations")};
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
        c.execute(QStringLiteral("CREATE TEMP TABLE BUDGET_REPORT (Category TEXT, Other INTEGER)"));
        c.execute(QStringLiteral("INSERT INTO BUDGET_REPORT VALUES ('Left over', 1)"));
        QStringList pages;
        for (int pass = 0; pass < 2; ++pass) {
            FinanceRun run(QStringLiteral("Party Finances - Budget Summary"), db.databasePath(),
                           {{QStringLiteral("PartyID"), partyId}});
            QVERIFY2(run.run(), qPrintable(run.object->errorText()));
            QCOMPARE(SummaryLines(run).categories, categories);
            QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM temp.BUDGET_REPORT")).toInt(), rows);
            QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM temp.BUDGET_REPORT WHERE PartyID <> ?"), {partyId}).toInt(), 0);
            // a second run gives the same pages
            const QString texts = Fixture::texts(run.document()).join(QLatin1Char('|'));
            if (pass == 1)
                QCOMPARE(texts, pages.first());
            pages << texts;
        }
        QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM main.sqlite_master WHERE name = 'BUDGET_REPORT'")).toInt(), 0);
    }

    void masterBudgetLines()
    {
        TestDatabase db;
        CDBConnection connection;
        Connection &c = connection.DBConnection();
        addEvent(c, 10, QStringLiteral("Sam's Bar Mitzvah"));
        addEvent(c, 11, QStringLiteral("Dana's Bat Mitzvah"));
        auto category = [&](qint32 party, const char *name, qint64 budget, qint64 actual, qint64 payments) {
            c.execute(QStringLiteral("INSERT INTO ExpenseCategories (PartyID, Category, Budget, Actual, PaymentsMade) "
                                     "VALUES (?, ?, ?, ?, ?)"),
                      {party, QString::fromLatin1(name), budget * 10000, actual * 10000, payments * 10000});
        };
        category(10, "photography", 1000, 1200, 500);
        category(10, "Catering", 1000, 800, 0);
        category(11, "Flowers", 300, 300, 300);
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
            QCOMPARE(run.column(9360).mid(0), (QStringList{currencyOf(-200), currencyOf(200), currencyOf(0)}));
            QCOMPARE(run.column(5040), (QStringList{QStringLiteral("Actual"), currencyOf(800), currencyOf(1200), currencyOf(2000)}));
        }
    }

    // On a generated fixture of a few hundred items every printed total is what it sums, to the
    // ten-thousandth on the fields and to the cent in the PDF.
    void moneyTotals()
    {
        TestDatabase db;
        CDBConnection connection;
        Connection &c = connection.DBConnection();
        addEvent(c, 10, QStringLiteral("Sam's Bar Mitzvah"));
        QRandomGenerator random(32);
        const double rates[] = {8.25, 7.75, 0, 6.625};
        QMap<QString, Money> budgets, actuals;
        QList<qint32> vendors;
        for (int v = 0; v < 3; ++v)
            vendors << addBusiness(c, QStringLiteral("Vendor %1").arg(v));
        int items = 0;
        for (int k = 0; k < 12; ++k) {
            const QString name = QStringLiteral("Category %1").arg(k, 2, 10, QLatin1Char('0'));
            const bool vendorRequired = k % 2 == 0;
            const qint32 category = addCategory(c, 10, name, vendorRequired);
            struct Sheet { qint32 business; int type; bool selected; };
            QList<Sheet> sheets{{budgetBusiness, 0, false}};
            if (vendorRequired) {
                for (int v = 0; v < 3; ++v)
                    sheets << Sheet{vendors.at(v), 2, k % 4 == 0 ? v == 1 : false};
            } else {
                sheets << Sheet{actualBusiness, 1, true};
            }
            for (const Sheet &sheet : sheets) {
                const double tax = rates[random.bounded(4)];
                const double tip = rates[random.bounded(4)];
                const qint32 worksheet = addWorksheet(c, category, sheet.business, sheet.type, sheet.selected, tax, tip);
                const int count = 4 + int(random.bounded(6));
                for (int i = 0; i < count; ++i, ++items) {
                    const Money price = Money::fromTenThousandths(random.bounded(1, 5000000));
                    const qint64 qty = random.bounded(1, 25);
                    const bool taxed = random.bounded(2) == 1;
                    const bool tipped = random.bounded(2) == 1;
                    addItem(c, worksheet, QStringLiteral("Item %1").arg(i), price, qty, taxed, tipped);
                    const Money grand = grandTotalOf(price, qty, taxed, tipped, tax, tip);
                    if (sheet.type == 0)
                        budgets[name] += grand;
                    else if (sheet.selected)
                        actuals[name] += grand;
                }
            }
        }
        QVERIFY(items > 200);

        FinanceRun run(QStringLiteral("Party Finances - Budget Summary"), db.databasePath(), {{QStringLiteral("PartyID"), 10}});
        // the values the report gives its fields, line by line
        Engine::Report &report = run.report();
        Money budgetShown, actualShown;
        int lines = 0;
        auto field = [&](const char *name) { return fieldMoney(report, name); };
        const auto format = report.detail().onFormat;
        report.detail().onFormat = [&] {
            format();
            const QString name = report.fieldValue(QStringLiteral("Category")).toString();
            QCOMPARE(field("cncBudget"), budgets.value(name));
            QCOMPARE(field("cncActual"), actuals.value(name));
            QCOMPARE(field("cncOverUnder"), actuals.value(name).roundedToCents() - budgets.value(name).roundedToCents());
            budgetShown += budgets.value(name).roundedToCents();
            actualShown += actuals.value(name).roundedToCents();
            ++lines;
        };
        const auto totals = report.section(QStringLiteral("gfSummary"))->onBeforePrint;
        report.section(QStringLiteral("gfSummary"))->onBeforePrint = [&] {
            totals();
            QCOMPARE(field("cncBudgetTtl"), budgetShown);
            QCOMPARE(field("cncActualTtl"), actualShown);
            QCOMPARE(field("cncOverUnderTtl"), actualShown - budgetShown);
        };
        QVERIFY2(run.run(), qPrintable(run.object->errorText()));
        QCOMPARE(lines, 12);
        if (!hasPdfTools())
            QSKIP("poppler-utils (pdftotext) is not installed");
        const QString text = pdfText(run.document());
        QVERIFY2(pdfHasLine(text, {QStringLiteral("Totals:"), currency(budgetShown), currency(actualShown),
                                   currency(actualShown - budgetShown)}),
                 qPrintable(text));

        // The master budget's totals are the sums of the stored amounts.
        Money stored[4];
        const Recordset ids = c.query(QStringLiteral("SELECT CategoryID FROM ExpenseCategories"));
        for (const QVariantList &id : ids.rows()) {
            Money amounts[3];
            for (Money &amount : amounts)
                amount = Money::fromTenThousandths(random.bounded(0, 90000000));
            c.execute(QStringLiteral("UPDATE ExpenseCategories SET PercentBgt = ?, Budget = ?, Actual = ?, PaymentsMade = ? "
                                     "WHERE CategoryID = ?"),
                      {double(random.bounded(0, 2000)) / 100, qlonglong(amounts[0].tenThousandths()), qlonglong(amounts[1].tenThousandths()),
                       qlonglong(amounts[2].tenThousandths()), id.at(0)});
            for (int i = 0; i < 3; ++i)
                stored[i + 1] += amounts[i];
        }
        stored[0] = Money::fromTenThousandths(
            c.scalar(QStringLiteral("SELECT sum(ABudget) FROM spCategories WHERE EventID = 10")).toLongLong());
        FinanceRun master(QStringLiteral("Master Budget Summary"), db.databasePath(), {{QStringLiteral("EventID"), 10}});
        Engine::Report &masterReport = master.report();
        const auto masterTotals = masterReport.section(QStringLiteral("gfSummary"))->onBeforePrint;
        masterReport.section(QStringLiteral("gfSummary"))->onBeforePrint = [&] {
            masterTotals();
            QCOMPARE(fieldMoney(masterReport, "cncFundaraTtl"), stored[0]);
            QCOMPARE(fieldMoney(masterReport, "cncBudgetTtl"), stored[1]);
            QCOMPARE(fieldMoney(masterReport, "cncActualTtl"), stored[2]);
            QCOMPARE(fieldMoney(masterReport, "cncPaymentsTtl"), stored[3]);
            QCOMPARE(fieldMoney(masterReport, "cncBalanceTtl"), stored[2].roundedToCents() - stored[3].roundedToCents());
            QCOMPARE(fieldMoney(masterReport, "cncOverUnderTtl"), stored[2].roundedToCents() - stored[1].roundedToCents());
        };
        QVERIFY2(master.run(), qPrintable(master.object->errorText()));
        const QString masterText = pdfText(master.document());
        QVERIFY2(pdfHasLine(masterText, {QStringLiteral("Totals:"), currency(stored[0]), currency(stored[1]),
                                         currency(stored[2]), currency(stored[3])}),
                 qPrintable(masterText));
    }
};

QTEST_MAIN(FinanceTest)

#include "tst_finance.moc"
