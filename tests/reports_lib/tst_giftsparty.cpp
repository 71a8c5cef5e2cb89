// The gifts by party report, run by its catalogue name over rows written directly, read from the
// page model and, end to end, from a PDF.

#include "fixtures.h"

#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/datetext.h"
#include "platform/localetext.h"
#include "platform/module3.h"
#include "platform/printer.h"
#include "report_ui/model/reportexport.h"
#include "reportdoc/renderer.h"
#include "reports_lib/report.h"
#include "support/languageorder.h"
#include "support/testsupport.h"
#include "support/xlsxsheet.h"

#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Added to an offset in every textsAt() call, because those offsets count from the margin:
// giftsMargin + 6660 looks for texts at 7380.
constexpr double giftsMargin = 720; // the page's left margin: texts are placed on the page

// Two parties (named alike or not) with their households:
//   first:  Adler  no amount, other gifts "2 Vase - crystal" and a Null quantity "Candle"
//           Cohen  0.10, "Towels"
//           Levy   25.00, "Book" and "1 Mug", received 5/3/2027, thanked without a date
//           Feld   invited without a primary invitee: not listed
//   second: Baker 0.10, Dayan 0.10, Eban Null
struct GiftsDb
{
    // Order matters here: db has to be declared before c, whose initializer calls it, and members
    // are destroyed in reverse, so the connection goes before the fixture whose databasePath() the
    // reports are given.
    TestDatabase fixture;
    CDBConnection db;
    Connection &c = db.DBConnection();
    FakePrinterBackend printers;
    qint32 first = 0;
    qint32 second = 0;

    // Writes both parties. With sameName the second one shares the first one's name, so only the
    // party's identity can keep the two groups apart.
    explicit GiftsDb(bool sameName)
    {
        // Letter paper, 8.5 by 11 inches, at 1440 units to the inch: 12240 by 15840. A layout
        // taken from this printer does not depend on the machine running the test.
        printers.addPrinter({QStringLiteral("Letter printer"), {{QStringLiteral("Letter"), 1, QSizeF(12240, 15840)}}, {}, 1});
        first = party(13, QStringLiteral("Avi's Bar Mitzvah"), QStringLiteral("The Levys"), QStringLiteral("2027-05-01 00:00:00"));
        // An event's name is unique among events, so its namesake is a holiday-card occasion.
        second = sameName ? party(6, QStringLiteral("Avi's Bar Mitzvah"), QStringLiteral("The Cohens"), QStringLiteral("2027-05-02 00:00:00"))
                          : party(13, QStringLiteral("Sunday Brunch"), QStringLiteral("The Cohens"), QStringLiteral("2027-05-02 00:00:00"));
        // Amounts are integers in ten-thousandths of a currency unit: 1000 is 0.10 and 250000 is
        // 25.00. Adler's 0 and Eban's Null are two separate cases, and the tests expect no amount
        // line for either.
        const qint64 adler = household(first, QStringLiteral("Adler"), QVariant(), QVariant::fromValue(qint64(0)));
        otherGift(adler, 2, QStringLiteral("Vase"), QStringLiteral("crystal"));
        otherGift(adler, QVariant(), QStringLiteral("Candle"), QVariant());
        household(first, QStringLiteral("Cohen"), QStringLiteral("Towels"), QVariant::fromValue(qint64(1000)));
        const qint64 levy = household(first, QStringLiteral("Levy"), QStringLiteral("Book"), QVariant::fromValue(qint64(250000)));
        otherGift(levy, 1, QStringLiteral("Mug"), QVariant());
        // GDateThankYou stays unset, so the thank-you mark and its date can be seen to be
        // independent: the box is ticked with no date beside it.
        c.execute(QStringLiteral("UPDATE PartyDetails SET GReceived = -1, GDateReceived = '2027-05-03 00:00:00', GThankYou = -1 "
                                 "WHERE PartyGroupID = ?"),
                  {levy});
        // The 99.00 is there to show up in the totals: if Feld were counted without being listed,
        // the first footer would read $124.10 instead of $25.10.
        household(first, QStringLiteral("Feld"), QStringLiteral("Clock"), QVariant::fromValue(qint64(990000)), false);
        // Written in reverse of the expected order, so a listing in insertion order would give
        // Eban, Dayan, Baker and fail.
        household(second, QStringLiteral("Eban"), QStringLiteral("Card"), QVariant());
        household(second, QStringLiteral("Dayan"), QStringLiteral("Wine"), QVariant::fromValue(qint64(1000)));
        household(second, QStringLiteral("Baker"), QStringLiteral("Flowers"), QVariant::fromValue(qint64(1000)));
    }

    // Adds a party and returns its id, which household() and the reports' Where clauses take.
    // Everything but the event type, name, giver and date is the same for each party.
    qint32 party(int eventTypeId, const QString &name, const QString &givenBy, const QString &date)
    {
        // The time is stored on the day 1899-12-30, so only its 18:30 part counts. The blanks
        // around Newton are deliberate: the address is expected to print as "Newton, MA 02458".
        c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName, GivenBy, [Date], [Time], Theme, Address, City, State, "
                                 "PostalCode) VALUES (?, ?, ?, ?, '1899-12-30 18:30:00', 'Stars', "
                                 "'12 Elm Street', ' Newton ', 'MA', '02458')"),
                  {eventTypeId, name, givenBy, date});
        return qint32(c.lastInsertId());
    }
    // Writes one household as four linked rows: the group, its guest, the guest's invitation and
    // the gift details. Returns the PartyDetails key, which otherGift() and the tests' UPDATE
    // statements use as PartyGroupID; it is not the GroupID created first.
    qint64 household(qint32 partyId, const QString &lastName, const QVariant &description, const QVariant &amount, bool primary = true)
    {
        c.execute(QStringLiteral("INSERT INTO GroupIDs (Category) VALUES ('Family')"));
        // Each new key has to be read before the next INSERT, since lastInsertId() then refers to
        // the newer row.
        const qint64 groupId = c.lastInsertId();
        c.execute(QStringLiteral("INSERT INTO GuestNames (GroupID, Type, GFName, GLName) VALUES (?, 0, 'Sam', ?)"), {groupId, lastName});
        const qint64 guestId = c.lastInsertId();
        // Marks are stored as -1 for yes and 0 for no. A household whose only guest has 0 here has
        // no primary invitee, which keeps it off the report.
        c.execute(QStringLiteral("INSERT INTO Invitees (PartyID, GuestID, [Primary]) VALUES (?, ?, ?)"), {partyId, guestId, primary ? -1 : 0});
        c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID, FormalLabel, CasualLabel, GDescription, MonetaryGift) "
                                 "VALUES (?, ?, ?, ?, ?, ?)"),
                  {partyId, groupId, QStringLiteral("The %1 Family").arg(lastName), QStringLiteral("Sam %1").arg(lastName), description,
                   amount});
        return c.lastInsertId();
    }
    // Takes the key returned by household(). Quantity and description may be Null: the fixture
    // uses a Null quantity for the candle and a Null description for the mug.
    void otherGift(qint64 partyGroupId, const QVariant &qty, const QString &item, const QVariant &description)
    {
        c.execute(QStringLiteral("INSERT INTO OtherGifts (PartyGroupID, Qty, Item, Description) VALUES (?, ?, ?, ?)"),
                  {partyGroupId, qty, item, description});
    }

    // The report as the report catalogue configures it, with the screens' date and time patterns
    // (the default ones unless given).
    std::unique_ptr<IReportObject> report(const QString &sqlWhere = QString(), const QString &timeFormat = QStringLiteral("h:nn AP"),
                                          const QString &dateFormat = QStringLiteral("MM/dd/yyyy"))
    {
        ::Report factory;
        // The catalogue name selects the report, so a renamed entry stops the run here. qFatal is
        // used because QVERIFY returns without a value and so cannot stand in a function that
        // returns one.
        std::unique_ptr<IReportObject> object = factory.GetNewReport(QStringLiteral("Gifts by Party"));
        if (!object)
            qFatal("No gifts report");
        // The report gets the database's path rather than the connection c, so rows must be
        // written before run() reads them. The tests declare the GiftsDb before the report, which
        // makes the database and the printers outlive it.
        const QList<QPair<QString, QVariant>> properties{{QStringLiteral("TimeFormat"), timeFormat},
                                                        {QStringLiteral("DateFormat"), dateFormat},
                                                        {QStringLiteral("ConnectionString"), fixture.databasePath()},
                                                        {QStringLiteral("SQLWhere"), sqlWhere},
                                                        {QStringLiteral("SQLOrderBy"), QString()},
                                                        {QStringLiteral("Criteria"), QStringLiteral("All parties")},
                                                        {QStringLiteral("ReportName"), QStringLiteral("Gifts by Party")}};
        // setProperty() returning false ends the run at once, so a misspelt or dropped property
        // cannot leave a test running on a default value.
        for (const auto &property : properties) {
            if (!object->setProperty(property.first, property.second))
                qFatal("No property %s", qPrintable(property.first));
        }
        object->setPrinter(ReportPrinter(printers));
        return object;
    }
};

// Filters texts down to those in keep, preserving the order and repeats of texts; the order of
// keep has no effect. For example, texts b, x, a, b with keep a, b gives b, a, b. A value listed
// in keep but missing from the expected result therefore asserts that it was not printed.
QStringList giftsOnly(const QStringList &texts, const QStringList &keep)
{
    QStringList out;
    for (const QString &text : texts) {
        if (keep.contains(text))
            out << text;
    }
    return out;
}

// Writes the document as a PDF and returns the text pdftotext reads from it, with -layout keeping
// the columns side by side and "-" sending the text to standard output. The temporary folder lives
// until the function returns, so the file is still there while the tool reads it.
QString giftsPdfText(const ReportDoc::Document &document)
{
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("gifts.pdf"));
    // writePdf() returns an error text, empty on success. A failed write gives an empty string
    // here, which then matches none of the caller's patterns.
    if (!ReportDoc::writePdf(document, pdf).isEmpty())
        return QString();
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

// Tests of the finished report. Each builds its own GiftsDb, adds rows where needed, runs the
// report and checks the document, or a spreadsheet or PDF written from it. QtTest calls a slot
// once for every row of the slot named like it with _data, so column names and QFETCH names must
// agree. As the class has Q_OBJECT in a .cpp file, the .moc include at the end has to stay.
class GiftsPartyTest : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this once before the first test. Expected texts such as "$25.10" are written
    // for US English, whatever the machine's own locale is.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void householdsInTheLanguagesOrder_data()
    {
        // The argument names the list column and has to match the QFETCH of lastNames below; the
        // locale column comes from the helper as well.
        addLanguageOrderRows("lastNames");
    }
    // A party's households as the user's language sorts their names.
    void householdsInTheLanguagesOrder()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, lastNames);
        const DefaultLocale language(locale);
        GiftsDb t(false);
        // A third party beside the two of the fixture. The report runs over all three, and the
        // filter at the end picks out this one's households.
        const qint32 party = t.party(13, QStringLiteral("Zoe's Bat Mitzvah"), QStringLiteral("The Zanders"), QStringLiteral("2027-06-01 00:00:00"));
        QStringList expected;
        // The names arrive in the expected order and are inserted backwards, so the comparison can
        // only hold if the report sorts them.
        for (auto name = lastNames.crbegin(); name != lastNames.crend(); ++name)
            t.household(party, *name, QStringLiteral("Book"), QVariant::fromValue(qint64(10000)));
        for (const QString &name : std::as_const(lastNames))
            expected << QStringLiteral("The %1 Family").arg(name);
        const auto report = t.report();
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        QCOMPARE(giftsOnly(Fixture::texts(report->document()), expected), expected);
    }

    void partiesPrintTheirHouseholdsAndRunningTotals_data()
    {
        // The same expectations hold for both rows: a report that grouped by party name would
        // merge the namesakes and lose a header and a footer.
        QTest::addColumn<bool>("sameName");
        QTest::newRow("two parties") << false;
        QTest::newRow("two parties of one name") << true;
    }
    void partiesPrintTheirHouseholdsAndRunningTotals()
    {
        QFETCH(bool, sameName);
        GiftsDb f(sameName);
        auto report = f.report();
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        const ReportDoc::Document &document = report->document();
        const QStringList texts = Fixture::texts(document);

        // Households by their primary invitee, each party under its own header; amounts only when
        // not 0; the footers' total runs over the whole report.
        QCOMPARE(giftsOnly(Fixture::textsAt(document, giftsMargin + 0),
                           {"The Adler Family", "The Cohen Family", "The Levy Family", "The Feld Family", "The Baker Family",
                            "The Dayan Family", "The Eban Family"}),
                 (QStringList{"The Adler Family", "The Cohen Family", "The Levy Family", "The Baker Family", "The Dayan Family",
                              "The Eban Family"}));
        // Amounts and footers share this column. The first party gives 0.10 + 25.00 = 25.10; the
        // second adds 0.10 + 0.10 to that, so its footer reads 25.30 and not 0.20.
        QCOMPARE(Fixture::textsAt(document, giftsMargin + 6660),
                 (QStringList{"$0.10", "$25.00", "$25.10", "$0.10", "$0.10", "$25.30"}));
        QCOMPARE(texts.count(QStringLiteral("Given By:")), 2);
        QCOMPARE(texts.count(QStringLiteral("Total Monetary Gifts:")), 2);

        // Other gifts one per line under the description, a Null quantity as empty text.
        QCOMPARE(giftsOnly(Fixture::textsAt(document, giftsMargin + 5040),
                           {"2 Vase - crystal\r\n Candle", "Towels", "Book\r\n1 Mug", "Monetary Gift:", "Flowers", "Wine", "Card"}),
                 (QStringList{"2 Vase - crystal\r\n Candle", "Towels", "Monetary Gift:", "Book\r\n1 Mug", "Monetary Gift:",
                              "Flowers", "Monetary Gift:", "Wine", "Monetary Gift:", "Card"}));

        // The party block: the theme, the location's two lines, the date and time in the patterns.
        QVERIFY2(texts.contains(QStringLiteral("12 Elm Street\r\nNewton, MA 02458")), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY(texts.contains(QStringLiteral("Theme:")));
        QVERIFY(texts.contains(QStringLiteral("Stars")));
        QVERIFY(texts.contains(QStringLiteral("05/01/2027")));
        QVERIFY(texts.contains(QStringLiteral("6:30 PM")));
        // A received date in the default date form beside its box.
        QVERIFY(texts.contains(QStringLiteral("05/03/2027")));
    }

    // Nothing drawn covers anything else: the received and thank-you dates beside their boxes, the
    // other gifts with their descriptions, the amounts. A date prints whole on one line, also in a
    // locale's own short date, widened as the screens show it (hu_HU "2027. 03. 13.").
    void noFieldOverlapsAnother_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("datePattern"); // the user's short date; empty: the locale's own
        QTest::addColumn<QString>("received");
        QTest::addColumn<QString>("thanked");
        QTest::addColumn<QStringList>("dates"); // as printed: the short date widened as the screens show it
        // The pattern has single letters, yet two digits are expected for month and day: May 3
        // prints as 05/03/2027.
        QTest::newRow("one-digit months and days") << "en_US" << "M/d/yyyy" << "2027-05-03 00:00:00" << "2027-06-01 00:00:00"
                                                   << QStringList{"05/03/2027", "06/01/2027"};
        QTest::newRow("two-digit months and days") << "en_US" << "M/d/yyyy" << "2027-12-28 00:00:00" << "2027-12-30 00:00:00"
                                                   << QStringList{"12/28/2027", "12/30/2027"};
        QTest::newRow("year first") << "en_US" << "yyyy-MM-dd" << "2027-12-28 00:00:00" << "2027-12-30 00:00:00"
                                    << QStringList{"2027-12-28", "2027-12-30"};
        // These rows leave the pattern and the dates empty, so the test takes the locale's own
        // short date and works out the expected texts itself.
        for (const char *locale : {"bn_BD", "my_MM", "hu_HU", "ko_KR", "fa_IR", "th_TH", "ja_JP", "de_CH"})
            QTest::addRow("%s", locale) << QString::fromLatin1(locale) << QString() << "2027-03-13 00:00:00" << "2027-12-28 00:00:00"
                                        << QStringList();
    }
    void noFieldOverlapsAnother()
    {
        QFETCH(QString, locale);
        QFETCH(QString, datePattern);
        QFETCH(QString, received);
        QFETCH(QString, thanked);
        QFETCH(QStringList, dates);
        const DefaultLocale language(locale);
        // Keeps the patterns in force so that they can be put back at the end. install() takes a
        // pointer, so both candidates are locals that live for the whole test.
        const LocalePatterns &before = LocalePatterns::current();
        const FixedLocalePatterns fixed({datePattern}, {QStringLiteral("h:mm:ss tt")});
        const SystemLocalePatterns own{QLocale(locale)};
        // The cast gives the two branches a common type; pointers to two different derived classes
        // would not compile in one conditional.
        LocalePatterns::install(datePattern.isEmpty() ? static_cast<const LocalePatterns *>(&own) : &fixed);
        // Runs on an early return from a failed check too. Being declared after fixed and own, it
        // is destroyed before them, so the old patterns are back before either object goes away.
        const auto restore = qScopeGuard([&before] { LocalePatterns::install(&before); });
        // Has to follow install(), as the formats are derived from the patterns in force.
        const Module3::DateTimeFormats formats = Module3::formatsFromLocale();
        if (dates.isEmpty()) {
            // Uses the same format the report is given, so for these rows the test checks that the
            // date stays whole, not how it is spelt. left(10) cuts "2027-03-13 00:00:00" down to
            // the ISO date.
            for (const QString &stored : {received, thanked})
                dates << DateText::formatDate(QDate::fromString(stored.left(10), Qt::ISODate), formats.dateFormat);
        }
        GiftsDb f(false);
        // A long name, a long gift line and an amount of 1,800.00 fill the columns more than the
        // fixture's rows do, to provoke an overlap.
        const qint64 stern = f.household(f.first, QStringLiteral("Sternberg-Rosenthal"), QStringLiteral("Candlesticks"),
                                         QVariant::fromValue(qint64(18000000)));
        f.otherGift(stern, 1, QStringLiteral("Kiddush cup"), QStringLiteral("Silver, 6 inch"));
        // No WHERE clause, so every household gets both dates and each listed one has two to
        // print.
        f.c.execute(QStringLiteral("UPDATE PartyDetails SET GReceived = -1, GDateReceived = ?, GThankYou = -1, GDateThankYou = ?"),
                    {received, thanked});
        auto report = f.report(QStringLiteral(" Where Parties.PartyID = %1 ").arg(f.first), formats.timeFormat, formats.dateFormat);
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        const QStringList texts = Fixture::texts(report->document());
        // The quantity is expected in the locale's own digits, so the 1 is formatted rather than
        // written out.
        const QString gifts = QStringLiteral("Candlesticks\r\n%1 Kiddush cup - Silver, 6 inch").arg(LocaleText::number(1));
        QVERIFY2(texts.contains(gifts), qPrintable(texts.join(QLatin1Char('|'))));
        int datesShown = 0;
        for (const ReportDoc::Page &page : report->document().pages) {
            // each date whole on one line beside its box
            for (const ReportDoc::Item &item : page.items) {
                // get_if gives null for items of another kind, such as check boxes, which are
                // passed over.
                const auto *text = std::get_if<ReportDoc::TextItem>(&item);
                if (text && dates.contains(text->text)) {
                    QCOMPARE(text->lines, QStringList{text->text});
                    ++datesShown;
                }
            }
            const QStringList overlaps = Fixture::overlaps(page);
            QVERIFY2(overlaps.isEmpty(), qPrintable(overlaps.join(QLatin1Char('\n'))));
        }
        // Adler, Cohen, Levy and Sternberg-Rosenthal with two dates each make 8. Feld has the
        // dates too but is not listed. Without this count the loop would pass even if no date were
        // printed.
        QCOMPARE(datesShown, 2 * 4); // the four households of the party
    }

    // The spreadsheet of a report of several pages is a table to compute with: the report's and the
    // page's headings once at the top, no page footings, a name of two lines in one cell and the
    // party's time a time of day in the user's form.
    void spreadsheetOfSeveralPages()
    {
        KELVORA_NEEDS_TOOL("unzip");
        GiftsDb f(false);
        const qint64 arndt = f.household(f.first, QStringLiteral("Arndt"), QStringLiteral("Bowl"), QVariant());
        // household() builds the label from the last name, so the two-line one is set afterwards.
        // It is stored with CR LF and expected in the cell with a plain LF.
        f.c.execute(QStringLiteral("UPDATE PartyDetails SET FormalLabel = ? WHERE PartyGroupID = ?"),
                    {QStringLiteral("Thomas and Susanne\r\nArndt"), arndt});
        // Forty more households make the report run over several pages. The numbers are padded to
        // two digits, Guest00 to Guest39, which keeps text order and number order the same.
        for (int i = 0; i < 40; ++i)
            f.household(f.first, QStringLiteral("Guest%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Gift"), QVariant());
        auto report = f.report(QStringLiteral(" Where Parties.PartyID = %1 ").arg(f.first));
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        // A precondition: on a single page, headings would appear once anyway and the checks below
        // would show nothing.
        QVERIFY(report->document().pageCount() >= 3);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("gifts.xlsx"));
        QCOMPARE(ReportExport::writeXlsx(report->document(), path), QString());
        const XlsxSheet sheet = readXlsxSheet(path);
        QStringList values;
        QString timeCell;
        for (auto it = sheet.cells.cbegin(); it != sheet.cells.cend(); ++it) {
            values << it.value().value;
            // Finds the time by its number format, since its position is not fixed here. The cell
            // must hold a number: a time written as text would leave timeCell empty.
            if (it.value().number && xlsxCellFormat(path, it.key()) == QLatin1String("h:mm AM/PM"))
                timeCell = it.key();
        }
        for (const char *once : {"Gifts by Party", "All parties", "Guest's Address", "Given By:", "Thomas and Susanne\nArndt"})
            QVERIFY2(values.count(QString::fromUtf8(once)) == 1, once);
        QVERIFY(values.contains(QStringLiteral("The Guest39 Family")));
        QVERIFY2(!values.contains(QStringLiteral("Date Printed:")), qPrintable(values.join(QLatin1Char('|'))));
        QVERIFY2(!values.contains(QStringLiteral("of")), qPrintable(values.join(QLatin1Char('|')))); // "1 of 3"
        // 6:30 PM: the part of the day gone
        QVERIFY2(!timeCell.isEmpty(), qPrintable(values.join(QLatin1Char('|'))));
        // Spreadsheets keep a time as a fraction of a day: 18:30 is 18.5 / 24, about 0.7708. A
        // date stored along with it would add a whole part.
        QCOMPARE(sheet.cells.value(timeCell).value.toDouble(), 18.5 / 24);
    }

    // The party's time in the locale's own patterns, as the screens pass them: printed as the
    // screens show it (a quoted word of the pattern as a word, one AM/PM text), and in the sheet a
    // time of day.
    void partyTimeAsTheScreensShowIt_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char *name : {"fr_CH", "fr_CA", "fr_BE", "bg_BG", "nn_NO", "hi_IN", "en_IN", "ko_KR", "ar_KW", "ja_JP", "zh_TW",
                                 "th_TH", "es_ES", "en_US"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void partyTimeAsTheScreensShowIt()
    {
        KELVORA_NEEDS_TOOL("unzip");
        QFETCH(QString, locale);
        const DefaultLocale language(locale);
        const LocalePatterns &before = LocalePatterns::current();
        const SystemLocalePatterns patterns{QLocale(locale)};
        LocalePatterns::install(&patterns);
        const auto restore = qScopeGuard([&before] { LocalePatterns::install(&before); });
        const Module3::DateTimeFormats formats = Module3::formatsFromLocale();
        const QString onScreen = DateText::formatTime(QTime(18, 30), formats.timeFormat);
        // Quotes in a pattern only mark literal words and must not reach the output. This checks
        // the expected text itself before the report is compared with it.
        QVERIFY2(!onScreen.contains(QLatin1Char('\'')), qPrintable(onScreen));
        GiftsDb f(false);
        auto report = f.report(QStringLiteral(" Where Parties.PartyID = %1 ").arg(f.first), formats.timeFormat, formats.dateFormat);
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        const QStringList texts = Fixture::texts(report->document());
        QVERIFY2(texts.contains(onScreen), qPrintable(onScreen + QStringLiteral(" not in ") + texts.join(QLatin1Char('|'))));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("gifts.xlsx"));
        QCOMPARE(ReportExport::writeXlsx(report->document(), path), QString());
        const XlsxSheet sheet = readXlsxSheet(path);
        QStringList values;
        bool timeCell = false;
        for (auto it = sheet.cells.cbegin(); it != sheet.cells.cend(); ++it) {
            values << it.value().value;
            // Looks for the value in any numeric cell and ignores the number format. The
            // comparison is exact, so the sheet has to carry enough digits to give back the same
            // double.
            timeCell = timeCell || (it.value().number && it.value().value.toDouble() == 18.5 / 24);
        }
        QVERIFY2(timeCell, qPrintable(values.join(QLatin1Char('|'))));
    }

    void checkBoxesShowTheStoredMarks()
    {
        GiftsDb f(false);
        auto report = f.report(QStringLiteral(" Where Parties.PartyID = %1 ").arg(f.first));
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        QList<bool> marks;
        for (const ReportDoc::Page &page : report->document().pages) {
            for (const ReportDoc::Item &item : page.items) {
                if (const auto *box = std::get_if<ReportDoc::CheckBoxItem>(&item))
                    marks << box->checked;
            }
        }
        // Adler, Cohen, Levy: received and thank-you boxes in turn.
        QCOMPARE(marks, (QList<bool>{false, false, false, false, true, true}));
        // Limited to the first party, the running total ends at 25.10.
        QCOMPARE(Fixture::textsAt(report->document(), giftsMargin + 6660), (QStringList{"$0.10", "$25.00", "$25.10"}));
    }

    void giftsPrintToPdf()
    {
        KELVORA_NEEDS_TOOL("pdftotext");
        GiftsDb f(false);
        auto report = f.report();
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        const QString text = giftsPdfText(report->document());
        // Spacing is matched with \s+ because the layout mode pads columns freely. The vase and
        // mug patterns demand a line break before the next gift, and the last one spans the text
        // to fix the order: first total, second party, second total.
        for (const char *pattern :
             {"Given By:\\s+The Levys\\s+Date:\\s+05/01/2027\\s+Theme:\\s+Stars",
              "Guest's Address\\s+Given By\\s+Gift Description\\s+Rcvd.\\s+Thankyou",
              "The Adler Family\\s+Sam Adler\\s+2 Vase - crystal[^\\n]*\\n\\s+Candle",
              "Book[^\\n]*\\n\\s+1 Mug",
              "Total Monetary Gifts:\\s+\\$25\\.10[\\s\\S]*Given By:\\s+The Cohens[\\s\\S]*Total Monetary Gifts:\\s+\\$25\\.30"}) {
            const QRegularExpression expression(QString::fromLatin1(pattern));
            QVERIFY2(expression.match(text).hasMatch(), qPrintable(QString::fromLatin1(pattern) + QStringLiteral("\n") + text));
        }
        // No line for the household without an amount.
        QCOMPARE(text.count(QRegularExpression(QStringLiteral("Monetary Gift:"))), 4);
    }
};

// Gives other sources a way to create the test without seeing its class. The object has no parent,
// so deleting it is up to the caller.
QObject *createGiftsPartyTest()
{
    return new GiftsPartyTest;
}

#include "tst_giftsparty.moc"
