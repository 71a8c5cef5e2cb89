/*
 * Runs a grouped guest report against a test database, writes it as PDF and reads the result back
 * with outside tools. GuestAgesReport lays out its sections in the constructor and composes its
 * query when the report starts. The tests check the paper chosen when no printer is registered,
 * the figures printed under several locales, and the text and picture of a two-page report. A
 * report must have its locale and printer in place before it runs, and only a report that ran is
 * handed to writePdf. The default locale is shared by the whole process, so a test that changes it
 * must put it back.
 */
#include "fixtures.h"

#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "reportdoc/renderer.h"
#include "reports_lib/contract.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using Engine::CheckBox;
using Engine::Field;
using Engine::Label;
using Engine::Line;
using Engine::SummaryRunning;
using Engine::SummaryType;
using Fixture::field;
using Fixture::label;

namespace {

// A guest list by category with the shared titles and page footer: headings, a rotated label,
// a check box, running and group sums, page n of m.
class GuestAgesReport final : public ContractReport
{
public:
    // Builds the fixed layout and sets the values the run needs. The database path goes in as the
    // ConnectionString property, while ReportName and Criteria come out as the two title lines
    // that fixtureReportToPdfAndBack looks for.
    explicit GuestAgesReport(const QString &database) : ContractReport(QStringLiteral("fixGuestAges"), {})
    {
        addTitles(pageHeader());
        // Set after addTitles, so this height stands whatever that call does to the section. It
        // leaves room for the line at 1,410.
        pageHeader().height = 1500;
        // Its box ends at 810 + 600 = 1,410, level with the line under the headings.
        Label *side = label(pageHeader(), QStringLiteral("lblSide"), QStringLiteral("Ages"), 9900, 810, 540, 600);
        side->angle = 900;
        side->font.bold = true;
        // The left edges repeat those of the detail fields further down, so a column moved in one
        // place must be moved in the other. They are written as doubles because every tuple in the
        // list must have the same type.
        for (const auto &[name, caption, left, alignment] : {std::tuple{"lblHouse", "Household", 360.0, 0},
                                                             std::tuple{"lblCity", "City", 3060.0, 0},
                                                             std::tuple{"lblAway", "Out of Town", 5040.0, 0},
                                                             std::tuple{"lblAge", "Age", 6840.0, 1},
                                                             std::tuple{"lblRunning", "Running", 8100.0, 1}}) {
            // The Age and Running headings get the 900 width of their fields, so heading and
            // figures share both edges: 6,840 to 7,740 and 8,100 to 9,000.
            Label *heading = label(pageHeader(), QString::fromLatin1(name), QString::fromLatin1(caption), left, 1080,
                                   alignment == 1 ? 900 : 1600);
            heading->font.bold = true;
            heading->alignment = alignment;
        }
        pageHeader().add<Line>(QStringLiteral("lineHead"))->set(90, 1410, 10710, 1410);
        addStandardFooter();
        static_cast<void>(setProperty(QStringLiteral("ConnectionString"), database));
        static_cast<void>(setProperty(QStringLiteral("ReportName"), QStringLiteral("Guest Ages by Category")));
        static_cast<void>(setProperty(QStringLiteral("Criteria"), QStringLiteral("Every household")));

        // A group is a run of rows with the same Category, which is why the query sorts by that
        // column first.
        const Group category = addGroup(QStringLiteral("ghCategory"), QStringLiteral("gfCategory"),
                                         QStringLiteral("Category"));
        category.header->height = 400;
        category.header->backColor = QColor(220, 220, 220);
        Field *name = field(*category.header, QStringLiteral("txtCategory"), QStringLiteral("Category"), 90, 60, 4000, 300);
        name->font.bold = true;
        name->font.size = 11;
        detail().height = 300;
        field(detail(), QStringLiteral("txtLookUp"), QStringLiteral("LookUp"), 360, 0, 2600);
        field(detail(), QStringLiteral("txtCity"), QStringLiteral("City"), 3060, 0, 1900);
        auto *away = detail().add<CheckBox>(QStringLiteral("chkAway"));
        away->dataField = QStringLiteral("OutOfTown");
        away->left = 5040;
        away->width = 300;
        away->height = 270;
        Field *age = field(detail(), QStringLiteral("txtAge"), QStringLiteral("Age"), 6840, 0, 900);
        age->alignment = 1;
        // Prints Age a second time, but as a sum over the whole report so far, which a new
        // category does not reset. Ages of 10, 20 and 30 would show as 10, 30 and 60.
        Field *running = field(detail(), QStringLiteral("txtRunning"), QStringLiteral("Age"), 8100, 0, 900);
        running->alignment = 1;
        running->summaryType = SummaryType::GrandTotal;
        running->summaryRunning = SummaryRunning::All;
        category.footer->height = 420;
        label(*category.footer, QStringLiteral("lblSum"), QStringLiteral("Category total:"), 4400, 60, 2300)->alignment = 1;
        Field *sum = field(*category.footer, QStringLiteral("txtSum"), QStringLiteral("Age"), 6840, 60, 900);
        sum->alignment = 1;
        sum->font.bold = true;
        sum->summaryType = SummaryType::SubTotal;
        // Ties the sum to its group by the header's name, so it must stay equal to the name given
        // to addGroup above.
        sum->summaryGroup = QStringLiteral("ghCategory");
    }

    // Completes the setup at the start of a run, when the properties set in the constructor can be
    // used for the query.
    void reportStart() override
    {
        standardStart();
        printWidth = 10800;
        // The inner join gives one row for each guest of Type 0, so a household without such a
        // guest is not printed. The spaces that end the two pieces of the SELECT keep the joined
        // words apart.
        dataControl().source = composeQuery(
            QStringLiteral("SELECT g.Category, g.City, g.LookUp, g.OutOfTown, n.Age FROM GroupIDs g "
                           "JOIN GuestNames n ON n.GroupID = g.GroupID "),
            sqlWhere(), QStringLiteral("n.Type = 0"), QStringLiteral("ORDER BY g.Category, g.LookUp"));
    }
};

// Runs a program and returns what it wrote to standard output. The arguments go over as a list
// without a shell, so paths with spaces need no quotes. A program that cannot start gives an empty
// string, which the checks on its text or pictures then catch.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Waits at most a minute; a process still running after that is killed when the QProcess goes
    // out of scope.
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class PdfTest : public QObject
{
    Q_OBJECT
private slots:
    // Fixes the locale for the whole class, so results do not depend on the settings of the
    // machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // This test program loads the model library alone, so the system's printers never register: a
    // report still lays out on the usual paper of the user's locale, with no printer, and writes PDF.
    void reportRunsWhereNoPrinterIsRegistered_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("paper");
        QTest::addColumn<double>("width");
        QTest::newRow("en_US Letter") << QStringLiteral("en_US") << 1 << 12240.0;
        QTest::newRow("de_DE A4") << QStringLiteral("de_DE") << 9 << 11906.0;
    }

    void reportRunsWhereNoPrinterIsRegistered()
    {
        QFETCH(QString, locale);
        QFETCH(int, paper);
        QFETCH(double, width);
        // Must come before the report is built, because the paper is chosen by the locale.
        QLocale::setDefault(QLocale(locale));
        // A failed check returns from the function at once; the guard restores the usual locale on
        // that path too, so later tests are not affected.
        const auto usualLocale = qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); });
        // Declared before the connection, so it is destroyed after it.
        TestDatabase db;
        CDBConnection connection;
        addFixtureFamily(connection.DBConnection());
        GuestAgesReport report(db.databasePath());
        const ReportPrinter &printer = report.printer();
        QVERIFY(!printer.hasPrinter());
        QCOMPARE(int(printer.paperSize()), paper);
        // A4 is 210 mm wide, which at 1,440 units to the inch is 11,905.5 and not a whole number;
        // Letter is exactly 8.5 x 1,440 = 12,240.
        QCOMPARE(std::round(printer.paperWidth()), width);
        QCOMPARE(PrinterBackend::current().printerChoices(), QStringList{PdfOutput::name()});
        QVERIFY2(report.run(), qPrintable(report.errorText()));
        QCOMPARE(report.document().pageCount(), 1);
        QTemporaryDir out;
        // writePdf returns an error text, so an empty string means success.
        QCOMPARE(ReportDoc::writePdf(report.document(), out.filePath(QStringLiteral("no-printer.pdf"))), QString());
    }

    // The number formats print a figure as the locale writes it: its digits, its group separator
    // and grouping (none for a four-digit number in es_ES, Indian groups in hi_IN), its decimal point.
    void numberFormatsPrintAsTheLocaleWrites_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("printed");
        // Three decimals make rounding visible: two places give .89, and no places turn 567.891
        // into 568.
        const double large = 1234567.891;
        QTest::newRow("de_CH Standard") << "de_CH" << "Standard" << large << QStringLiteral("1’234’567.89");
        QTest::newRow("de_CH Fixed") << "de_CH" << "Fixed" << large << "1234567.89";
        QTest::newRow("es_ES Standard") << "es_ES" << "Standard" << large << "1.234.567,89";
        // The same locale and format as the row above, yet without a separator: the grouping
        // depends on the number of digits, and five digits in the next row have it again.
        QTest::newRow("es_ES four digits stay ungrouped") << "es_ES" << "Standard" << 1234.5 << "1234,50";
        QTest::newRow("es_ES five digits are grouped") << "es_ES" << "#,##0" << 12345.0 << "12.345";
        QTest::newRow("es_ES Fixed") << "es_ES" << "Fixed" << -1234.5 << "-1234,50";
        QTest::newRow("hi_IN pattern") << "hi_IN" << "#,##0" << large << "12,34,568";
        QTest::newRow("hi_IN decimals in a pattern") << "hi_IN" << "#,##0.00" << large << "12,34,567.89";
        QTest::newRow("fa_IR Standard") << "fa_IR" << "Standard" << large << QStringLiteral("۱٬۲۳۴٬۵۶۷٫۸۹");
        QTest::newRow("fa_IR Fixed") << "fa_IR" << "Fixed" << 0.5 << QStringLiteral("۰٫۵۰");
        QTest::newRow("ar_KW pattern") << "ar_KW" << "#,##0" << large << QStringLiteral("١٬٢٣٤٬٥٦٨");
        QTest::newRow("ar_KW two digits") << "ar_KW" << "00" << 7.0 << QStringLiteral("٠٧");
    }
    void numberFormatsPrintAsTheLocaleWrites()
    {
        KELVORA_NEEDS_TOOL("pdftotext");
        QFETCH(QString, locale);
        QFETCH(QString, format);
        QFETCH(double, value);
        QFETCH(QString, printed);
        // Has to be in force before the report runs and stay so until the end, since the figure is
        // formatted by the default locale.
        const DefaultLocale inLocale(locale);
        Engine::Report report(QStringLiteral("fixFigure"));
        report.detail().height = 300;
        Field *figure = field(report.detail(), QStringLiteral("txtFigure"), QStringLiteral("Figure"), 0, 0, 3000);
        figure->outputFormat = format;
        // One row with one column, named like the data field of the figure above, so the page
        // holds this number and nothing else.
        report.dataControl().setRecordset(Recordset(QStringList{QStringLiteral("Figure")}, {QVariantList{value}}));
        QVERIFY2(report.run(), qPrintable(report.errorText()));
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("figure.pdf"));
        QCOMPARE(ReportDoc::writePdf(report.document(), pdf), QString());
        QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        // Locales written from right to left can add invisible direction marks (U+200E, U+061C),
        // which are dropped so that only visible characters are compared. Trimming removes the
        // line end and the form feed that pdftotext puts after the page.
        QCOMPARE(text.remove(QChar(0x200e)).remove(QChar(0x061c)).trimmed(), printed);
    }

    void fixtureReportToPdfAndBack()
    {
        KELVORA_NEEDS_TOOL("pdftotext");
        KELVORA_NEEDS_TOOL("pdftoppm");
        TestDatabase db;
        CDBConnection connection;
        Connection &c = connection.DBConnection();
        addFixtureFamily(c);
        // Enough households for a second page.
        for (int i = 1; i <= 40; ++i) {
            // GroupID runs from 101 to 140 and links each household to its one guest, aged 21 to
            // 60. The number in the name is padded to two digits so that sorting as text keeps 02
            // before 10.
            c.execute(QStringLiteral("INSERT INTO GroupIDs (GroupID, Category, City, LookUp) VALUES (?, 'Neighbours', 'Newton', ?)"),
                      {100 + i, QStringLiteral("Neighbour %1").arg(i, 2, 10, QLatin1Char('0'))});
            c.execute(QStringLiteral("INSERT INTO GuestNames (GroupID, Type, GFName, Age) VALUES (?, 0, 'N', ?)"),
                      {100 + i, 20 + i});
        }
        // Declared before the report, so it outlives the report that is given a printer made from
        // it.
        FakePrinterBackend printers; // a Letter printer, whatever this machine has
        printers.addPrinter({QStringLiteral("Letter printer"), {{QStringLiteral("Letter"), 1, QSizeF(12240, 15840)}}, {}, 1});
        GuestAgesReport report(db.databasePath());
        // Has to come before run(), which lays the pages out on this printer's paper.
        report.setPrinter(ReportPrinter(printers));
        QVERIFY2(report.run(), qPrintable(report.errorText()));
        QCOMPARE(report.document().pageCount(), 2);

        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("guest-ages.pdf"));
        QCOMPARE(ReportDoc::writePdf(report.document(), pdf), QString());

        // With -layout the columns of a row stay on one line, as the patterns below expect; the
        // last "-" sends the text to standard output.
        const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // pdftotext ends each page with a form feed, so two pages give three pieces, the last one
        // empty. That is why the check below asks for at least two.
        const QStringList pages = text.split(QLatin1Char('\f'));
        QVERIFY(pages.size() >= 2);
        // The multiline option lets ^ and $ match at each line of the page, not just at its start
        // and end.
        auto hasLine = [&](const QString &page, const QString &pattern) {
            return QRegularExpression(pattern, QRegularExpression::MultilineOption).match(page).hasMatch();
        };
        QVERIFY2(hasLine(pages[0], QStringLiteral("^\\s*Guest Ages by Category\\s*$")), qPrintable(pages[0]));
        QVERIFY(hasLine(pages[0], QStringLiteral("^\\s*Every household\\s*$")));
        QVERIFY(hasLine(pages[0], QStringLiteral("Household\\s+City\\s+Out of Town\\s+Age\\s+Running")));
        QVERIFY(hasLine(pages[0], QStringLiteral("^\\s*Family\\s*$")));
        // Nothing stands between the city and the age, because the check box is drawn and leaves
        // no text.
        QVERIFY(hasLine(pages[0], QStringLiteral("Adler\\s+Boston\\s+10\\s+10\\s*$")));
        // The running sum has reached 60 at the last guest of Family, the same figure as the
        // category total below it.
        QVERIFY(hasLine(pages[0], QStringLiteral("Cohen\\s+Chicago\\s+30\\s+60\\s*$")));
        QVERIFY(hasLine(pages[0], QStringLiteral("Category total:\\s+60\\s*$")));
        QVERIFY(hasLine(pages[0], QStringLiteral("Date Printed: 12/12/2026\\s+1\\s+of\\s+2")));
        QVERIFY(hasLine(pages[1], QStringLiteral("Date Printed: 12/12/2026\\s+2\\s+of\\s+2")));
        // The forty neighbours add 21 + 22 + ... + 60 = 1,620. With the 60 of Family that makes
        // 1,680, and the other guests up to and including Feld bring the last 150. The sum thus
        // runs on across categories and the page break.
        QVERIFY(hasLine(pages[1], QStringLiteral("Feld\\s+Austin\\s+60\\s+1830\\s*$")));

        const QString prefix = out.filePath(QStringLiteral("page"));
        run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                         QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                         QStringLiteral("1"), pdf, prefix});
        // pdftoppm adds the page number to the prefix itself, so the picture is found by pattern
        // and not by a fixed name.
        const QStringList pictures = QDir(out.path()).entryList({QStringLiteral("page*.png")});
        QCOMPARE(pictures.size(), 1);
        const QString picture = out.filePath(pictures.first());
        const QImage image(picture);
        // Letter is 8.5 by 11 inches: 8.5 x 60 = 510 and 11 x 60 = 660. A picture that could not
        // be loaded has size 0 by 0 and fails here, before its pixels are read.
        QCOMPARE(image.size(), QSize(510, 660)); // Letter at 60 dots per inch
        // Not a blank page: the text darkens it.
        int dark = 0;
        for (int y = 0; y < image.height(); ++y) {
            // The category band has a gray value of 220 and does not count as dark, so the band
            // alone cannot pass the check. The limit of 500 is about 0.15 percent of the 336,600
            // pixels.
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        }
        QVERIFY(dark > 500);

        // When the variable names a folder, the PDF is left there to look at; otherwise it goes
        // away with the temporary folder. A failed check returns earlier, so just a PDF that
        // passed is copied.
        const QByteArray keep = qgetenv("KELVORA_KEEP_OUTPUT");
        if (!keep.isEmpty()) {
            const QString folder = QString::fromLocal8Bit(keep);
            // QFile::copy does not overwrite, so the file of an earlier run has to go first.
            QFile::remove(QDir(folder).filePath(QStringLiteral("guest-ages.pdf")));
            QFile::copy(pdf, QDir(folder).filePath(QStringLiteral("guest-ages.pdf")));
        }
    }
};

// Gives code outside a way to create the test without seeing the class; the caller owns the
// object.
QObject *createPdfTest() { return new PdfTest; }

#include "tst_pdf.moc"
