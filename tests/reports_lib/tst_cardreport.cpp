// The card manager report over rows written directly: the households in look-up order with their
// marks, the totals line counting ticked boxes, the category filter with quotes, and the ticks kept
// by the PDF, text and spreadsheet exports.

#include "fixtures.h"

#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/printer.h"
#include "platform/sqltext.h"
#include "report_ui/model/reportexport.h"
#include "reportdoc/renderer.h"
#include "reports_lib/report.h"
#include "support/testsupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One occasion with five households: (look-up, category, send, mailed, received, sent last year,
// received last year).
struct CardReportDb
{
    TestDatabase fixture;
    CDBConnection db;
    Connection &c = db.DBConnection();
    FakePrinterBackend printers;
    qint32 occasion = 0;

    struct Row
    {
        const char *lookUp;
        const char *category;
        bool send, mailed, received, sentLast, receivedLast;
    };

    explicit CardReportDb(const QList<Row> &rows)
    {
        printers.addPrinter({QStringLiteral("Letter printer"), {{QStringLiteral("Letter"), 1, QSizeF(12240, 15840)}}, {}, 1});
        c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName, [Date]) VALUES (6, 'Hanukkah', '2026-12-14 00:00:00')"));
        occasion = qint32(c.lastInsertId());
        for (const Row &row : rows) {
            c.execute(QStringLiteral("INSERT INTO GroupIDs (LookUp, Category) VALUES (?, ?)"),
                      {QString::fromUtf8(row.lookUp), QString::fromUtf8(row.category)});
            const qint64 groupId = c.lastInsertId();
            c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID, SendCard, DateMailed, ReceivedCard, SentCardLastYear, "
                                     "ReceivedCardLastYear) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                      {occasion, groupId, row.send, row.mailed ? QVariant(QStringLiteral("2026-12-01 00:00:00")) : QVariant(),
                       row.received, row.sentLast, row.receivedLast});
        }
    }

    std::unique_ptr<IReportObject> report(const QString &sqlWhere)
    {
        ::Report factory;
        std::unique_ptr<IReportObject> object = factory.GetNewReport(QStringLiteral("Card Manager"));
        const QList<QPair<QString, QVariant>> properties{{QStringLiteral("PartyID"), occasion},
                                                        {QStringLiteral("TimeFormat"), QStringLiteral("h:nn AP")},
                                                        {QStringLiteral("DateFormat"), QStringLiteral("MM/dd/yyyy")},
                                                        {QStringLiteral("ConnectionString"), fixture.databasePath()},
                                                        {QStringLiteral("SQLWhere"), sqlWhere},
                                                        {QStringLiteral("Criteria"), QStringLiteral("Hanukkah - 12/14/2026")},
                                                        {QStringLiteral("ReportName"), QStringLiteral("Card Manager Report")}};
        for (const auto &property : properties) {
            if (!object->setProperty(property.first, property.second))
                qFatal("No property %s", qPrintable(property.first));
        }
        object->setPrinter(ReportPrinter(printers));
        return object;
    }
    QString filter(const QString &category = QString()) const
    {
        QString where = QStringLiteral("Where PartyID = %1").arg(occasion);
        if (!category.isNull())
            where += QStringLiteral(" And Category = ") + SqlText::text(category);
        return where;
    }
};

const QList<CardReportDb::Row> cardFiveHouseholds = {
    {"Levy", "Family", true, true, true, false, true},
    {"Adler", "Friends", true, false, false, true, false},
    {"O'Neil \"Bob\"", "O'Neil \"Bob\"", false, false, true, false, false},
    {"Cohen", "Family", true, true, false, true, true},
    {"Baker", "Friends", false, false, false, false, false},
};

// The households listed: the texts at the names' place but the heading and the page footer.
QStringList cardNames(const ReportDoc::Document &document)
{
    QStringList out = Fixture::textsAt(document, 720 + 180);
    out.removeAll(QStringLiteral("Name"));
    out.removeIf([](const QString &text) { return text.startsWith(QStringLiteral("Date Printed")); });
    return out;
}

// The texts of the footer's totals (the last texts at their places), left to right.
QStringList cardTotals(const ReportDoc::Document &document)
{
    QStringList out;
    for (double left : {3960.0, 6480.0, 7740.0, 9090.0})
        out << Fixture::textsAt(document, 720 + left).value(Fixture::textsAt(document, 720 + left).size() - 1);
    return out;
}

} // namespace

class CardReportTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void listsHouseholdsByLookUpWithCountedTotals()
    {
        CardReportDb f(cardFiveHouseholds);
        auto report = f.report(f.filter());
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        QCOMPARE(cardNames(report->document()), (QStringList{"Adler", "Baker", "Cohen", "Levy", "O'Neil \"Bob\""}));
        QCOMPARE(cardTotals(report->document()), (QStringList{"3", "2", "2", "2"}));
        QVERIFY(Fixture::texts(report->document()).contains(QStringLiteral("Totals:")));
        // Mailed dates in the default date form.
        QStringList dates = Fixture::textsAt(report->document(), 720 + 4950);
        dates.removeAll(QString());
        QCOMPARE(dates, (QStringList{"Date Mailed", "12/01/2026", "12/01/2026"}));
    }

    void noTicksGiveZeroTotals()
    {
        CardReportDb f({{"Adler", "Friends", false, false, false, false, false}, {"Baker", "Friends", false, true, false, false, false}});
        auto report = f.report(f.filter());
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        QCOMPARE(cardTotals(report->document()), (QStringList{"0", "0", "0", "0"}));
    }

    // A category filter, "All" among them as a category of that name, prints only its households.
    void categoryFilterPrintsItsHouseholds_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("both kinds of quotes") << "O'Neil \"Bob\"" << QStringList{"O'Neil \"Bob\""};
        QTest::newRow("a category named All") << "All" << QStringList{"Baker"};
    }
    void categoryFilterPrintsItsHouseholds()
    {
        QFETCH(QString, category);
        QFETCH(QStringList, listed);
        QList<CardReportDb::Row> rows = cardFiveHouseholds;
        rows[4].category = "All";
        CardReportDb f(rows);
        auto report = f.report(f.filter(category));
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        QCOMPARE(cardNames(report->document()).join(QLatin1Char('|')), listed.join(QLatin1Char('|')));
    }

    void exportsKeepTheTicks()
    {
        CardReportDb f(cardFiveHouseholds);
        auto report = f.report(f.filter());
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        ReportExport::TextOptions options;
        options.fieldDelimiter = QStringLiteral("|");
        const QStringList lines = ReportExport::textOf(report->document(), options).split(QLatin1Char('\n'));
        const auto lineOf = [&](const QString &name) {
            for (const QString &line : lines)
                if (line.startsWith(name + QLatin1Char('|')))
                    return line;
            return QString();
        };
        // Levy: sent, received and received last year ticked; Baker nothing.
        QCOMPARE(lineOf(QStringLiteral("Levy")).count(QStringLiteral("|X")), 3);
        QVERIFY(lineOf(QStringLiteral("Levy")).contains(QStringLiteral("12/01/2026")));
        QVERIFY(!lineOf(QStringLiteral("Baker")).isEmpty());
        QCOMPARE(lineOf(QStringLiteral("Baker")).count(QStringLiteral("|X")), 0);
        QTemporaryDir out;
        const QString xlsx = out.filePath(QStringLiteral("cards.xlsx"));
        QCOMPARE(ReportExport::writeXlsx(report->document(), xlsx), QString());
        QVERIFY(QFileInfo(xlsx).size() > 0);
    }

    void printsToPdf()
    {
        KELVORA_NEEDS_TOOL("pdftotext");
        CardReportDb f(cardFiveHouseholds);
        auto report = f.report(f.filter());
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("cards.pdf"));
        QCOMPARE(ReportDoc::writePdf(report->document(), pdf), QString());
        QProcess process;
        process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        process.waitForFinished(60000);
        const QString text = QString::fromUtf8(process.readAllStandardOutput());
        // The last-year headings print whole, on two lines each.
        QCOMPARE(text.count(QStringLiteral("Last Year")), 2);
        for (const char *pattern : {"Card Manager Report", "Hanukkah - 12/14/2026", "Send\\s+Received", "Totals:\\s+3\\s+2\\s+2\\s+2"}) {
            QVERIFY2(QRegularExpression(QString::fromLatin1(pattern)).match(text).hasMatch(),
                     qPrintable(QString::fromLatin1(pattern) + QLatin1Char('\n') + text));
        }
    }
};

QObject *createCardReportTest()
{
    return new CardReportTest;
}

#include "tst_cardreport.moc"
