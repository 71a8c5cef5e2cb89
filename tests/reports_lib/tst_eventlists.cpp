// The event detail lists and the party time line, run by the factory's names with the events
// screen's queries and properties, read from the page model and, end to end, from a PDF.

#include "fixtures.h"

#include "events/model/eventprinting.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/module3.h"
#include "platform/printer.h"
#include "reportdoc/renderer.h"
#include "reports_lib/partyblock.h"
#include "reports_lib/report.h"
#include "reports_lib/rptmusic.h"
#include "support/testsupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

using EventPrinting::List;

// Twips, 1440 to the inch, so this is half an inch. The sheet in the printer below uses the same
// unit. Tests add a column's offset to it, as in eventListsMargin + 90, to pick out the texts that
// start at that position.
constexpr double eventListsMargin = 720; // the page's left margin: texts are placed on the page

// A database with one event and its lists, and a Letter printer.
struct EventListsDb
{
    // Members are initialised in this order and destroyed in reverse, so db closes before the
    // fixture goes. The tests declare their report after this object, so the report is destroyed
    // while the database and printers it was set up with still exist.
    TestDatabase fixture;
    CDBConnection db;
    // Bound to what db returns, so db has to stay declared above it.
    Connection &c = db.DBConnection();
    FakePrinterBackend printers;
    // Set by the constructor. guest(), candle() and printed() work on this party, while party()
    // and timeLine() can serve a second one.
    qint32 partyId = 0;

    EventListsDb()
    {
        // 12240 by 15840 twips is 8.5 by 11 inches.
        printers.addPrinter({QStringLiteral("Letter printer"), {{QStringLiteral("Letter"), 1, QSizeF(12240, 15840)}}, {}, 1});
        // Date and time of day sit in separate columns: the date has a midnight time, and the time
        // has the base day 1899-12-30. The time line prints them as 05/01/2027 and 6:30 PM.
        partyId = party(QStringLiteral("Noa's Bat Mitzvah"), QStringLiteral("2027-05-01 00:00:00"), QStringLiteral("1899-12-30 18:30:00"));
    }

    qint32 party(const QString &name, const QVariant &date, const QVariant &time)
    {
        // The blanks around Newton and the NULL postal code are deliberate input: the time line
        // test expects "Newton, MA", trimmed and with nothing after the state.
        c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName, GivenBy, [Date], [Time], Address, City, State, PostalCode, "
                                 "Notes) VALUES (13, ?, 'The Levys', ?, ?, '12 Elm Street', ' Newton ', 'MA', NULL, 'Kosher')"),
                  {name, date, time});
        return qint32(c.lastInsertId());
    }
    // Adds a guest in a new group of their own and invites them to partyId. The result is the
    // GuestID, not a key of Invitees, so callers link the invitation to a candle or an aliyah with
    // WHERE GuestID = ?.
    qint32 guest(const QString &first, const QString &hebrew = QString(), const QString &sect = QString())
    {
        c.execute(QStringLiteral("INSERT INTO GroupIDs (Category) VALUES ('Family')"));
        // Read before the next INSERT, which replaces the connection's last key. The same holds
        // for the guest's key below.
        const qint64 groupId = c.lastInsertId();
        c.execute(QStringLiteral("INSERT INTO GuestNames (GroupID, Type, GFName, GLName, HebrewName, Sect) VALUES (?, 0, ?, 'Levy', ?, ?)"),
                  {groupId, first, hebrew, sect});
        const qint32 guestId = qint32(c.lastInsertId());
        c.execute(QStringLiteral("INSERT INTO Invitees (PartyID, GuestID) VALUES (?, ?)"), {partyId, guestId});
        return guestId;
    }
    // Adds a candle and invites one new guest for each lighter, linked through Invitees.CandleID.
    // An empty list leaves a candle without guests. The notes carry the number, so a test can tell
    // which candle a text came from.
    qint32 candle(int number, const QString &song, const QStringList &lighters)
    {
        c.execute(QStringLiteral("INSERT INTO CandleLighting (PartyID, CandleNo, Song, CandleNotes) VALUES (?, ?, ?, ?)"),
                  {partyId, number, song, QStringLiteral("Notes of candle %1").arg(number)});
        // Must be taken before the loop, because guest() inserts rows of its own.
        const qint32 id = qint32(c.lastInsertId());
        // guest(first) runs while the parameter list is built, so the invitation already exists
        // when the UPDATE looks for it.
        for (const QString &first : lighters)
            c.execute(QStringLiteral("UPDATE Invitees SET CandleID = ?, Relationship = 'Cousin' WHERE GuestID = ?"), {id, guest(first)});
        return id;
    }
    // Each entry is an event order and a time. An invalid QVariant makes a step without a time,
    // and the text is derived from the order: order 3 gives "Stage 3".
    void timeLine(qint32 party, const QList<QPair<int, QVariant>> &entries)
    {
        for (const auto &entry : entries)
            c.execute(QStringLiteral("INSERT INTO Music (PartyID, EventOrder, EventTime, Event) VALUES (?, ?, ?, ?)"),
                      {party, entry.first, entry.second, QStringLiteral("Stage %1").arg(entry.first)});
    }

    // The report of an events-screen print command, configured as the screen configures it.
    std::unique_ptr<IReportObject> printed(List list)
    {
        // The report name and its properties both come from EventPrinting, so a test using this
        // also checks that the names it produces are ones the report accepts.
        const EventPrinting::Command command = EventPrinting::command(list, partyId);
        return configured(command.reportName, EventPrinting::properties(command, {QStringLiteral("h:nn AP"), QStringLiteral("MM/dd/yyyy")},
                                                                        fixture.databasePath(), QStringLiteral("Noa's Bat Mitzvah")));
    }
    // The time line as the report catalogue configures it.
    std::unique_ptr<IReportObject> timeLineReport(const QString &sqlWhere)
    {
        // The filter goes in as a complete clause with its leading blank, such as " WHERE
        // Parties.PartyID = 1". An empty string leaves the list unfiltered, which the two-party
        // test relies on.
        return configured(QStringLiteral("Party Time Line"),
                          {{QStringLiteral("TimeFormat"), QStringLiteral("h:nn AP")},
                           {QStringLiteral("DateFormat"), QStringLiteral("MM/dd/yyyy")},
                           {QStringLiteral("ConnectionString"), fixture.databasePath()},
                           {QStringLiteral("SQLWhere"), sqlWhere},
                           {QStringLiteral("SQLOrderBy"), QString()},
                           {QStringLiteral("Criteria"), QStringLiteral("All parties")},
                           {QStringLiteral("ReportName"), QStringLiteral("Party Time Line")}});
    }
    // Creates a report by name, applies the properties in list order and attaches the fake printer
    // last. An unknown report or property name ends the whole test program through qFatal, so the
    // callers use the result without a null check.
    std::unique_ptr<IReportObject> configured(const QString &name, const QList<QPair<QString, QVariant>> &properties)
    {
        ::Report factory;
        std::unique_ptr<IReportObject> report = factory.GetNewReport(name);
        if (!report)
            qFatal("No report %s", qPrintable(name));
        for (const auto &property : properties) {
            // A refused property stops here with its name. Otherwise the report would run without
            // that setting and fail later with a less telling difference.
            if (!report->setProperty(property.first, property.second))
                qFatal("No property %s", qPrintable(property.first));
        }
        report->setPrinter(ReportPrinter(printers));
        return report;
    }
};

// Writes the document as a PDF and reads its text back with pdftotext. The result is empty when
// the PDF can't be written or the tool doesn't start, and a pattern then fails to match. The
// temporary folder goes away on return, so the output is collected first.
QString eventListsPdfText(const ReportDoc::Document &document)
{
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("list.pdf"));
    // writePdf answers with an error text, so an empty answer means success.
    if (!ReportDoc::writePdf(document, pdf).isEmpty())
        return QString();
    QProcess process;
    // With -layout, words printed on one row stay on one line of text, which lets a pattern follow
    // a row across its columns. The final "-" sends the text to standard output.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The texts in order with the ones in keep only.
QStringList eventListsOnly(const QStringList &texts, const QStringList &keep)
{
    // Repeats are kept, since the tests count on them: a heading that is printed for two groups
    // must appear twice, each time before its own guests.
    QStringList out;
    for (const QString &text : texts) {
        if (keep.contains(text))
            out << text;
    }
    return out;
}

} // namespace

// Each slot with a _data partner runs once per row of that partner. The tests that need a database
// build their own EventListsDb, so rows inserted by one never reach another. partyLocation and
// timeLineOrder call the functions directly and need no database.
class EventListsTest : public QObject
{
    Q_OBJECT
private slots:
    // Fixes the default locale for the process, so results don't depend on the settings of the
    // machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void eachCandleHeadsItsOwnGuests()
    {
        EventListsDb f;
        // Candle 2 goes in before candle 1, so insertion order can't pass for number order. Candle
        // 3 has no guests, and the expected lists below have neither a heading nor notes for it.
        f.candle(2, QStringLiteral("Siman Tov"), {QStringLiteral("Noa")});
        f.candle(1, QStringLiteral("Siman Tov"), {QStringLiteral("Avi"), QStringLiteral("Dina")});
        f.candle(3, QStringLiteral("Unlit"), {});
        auto report = f.printed(List::CandleLighting);
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        const QStringList texts = Fixture::texts(report->document());
        QCOMPARE(eventListsOnly(Fixture::textsAt(report->document(), eventListsMargin + 90), {"Candle No.:", "Name", "Avi", "Dina", "Noa", "Unlit"}),
                 (QStringList{"Candle No.:", "Name", "Avi", "Dina", "Candle No.:", "Name", "Noa"}));
        QCOMPARE(Fixture::textsAt(report->document(), eventListsMargin + 1290), (QStringList{"1", "Notes of candle 1", "2", "Notes of candle 2"}));
        // Both candles have the same song, so a report that grouped by song would merge them and
        // print it once.
        QCOMPARE(texts.count(QStringLiteral("Siman Tov")), 2);
        QVERIFY(texts.contains(QStringLiteral("Notes of candle 1")));
        QVERIFY(texts.contains(QStringLiteral("Candle Lighting List")));
        QVERIFY(texts.contains(QStringLiteral("Noa's Bat Mitzvah")));
    }

    void eachAliyahHeadsItsOwnGuests()
    {
        EventListsDb f;
        for (int number : {1, 2}) {
            // Both aliyot get the same description, and their guests share Hebrew name and sect.
            // Number and first name are what tell the two groups apart.
            f.c.execute(QStringLiteral("INSERT INTO Aliyot (PartyID, AliyahNo, Aliyah, AliyahNote) VALUES (?, ?, 'Rishon', NULL)"),
                        {f.partyId, number});
            // Taken before guest() inserts its rows, as the UPDATE below needs the key of the
            // aliyah.
            const qint64 aliyah = f.c.lastInsertId();
            const qint32 guest = f.guest(number == 1 ? QStringLiteral("Avi") : QStringLiteral("Ari"), QStringLiteral("Avraham"),
                                         QStringLiteral("Levi"));
            f.c.execute(QStringLiteral("UPDATE Invitees SET AliyahID = ? WHERE GuestID = ?"), {aliyah, guest});
        }
        auto report = f.printed(List::Aliyot);
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        const QStringList texts = Fixture::texts(report->document());
        QCOMPARE(Fixture::textsAt(report->document(), eventListsMargin + 2160), (QStringList{"Name", "Avi", "Name", "Ari"}));
        // Filtered, because other texts may start at this position too.
        QCOMPARE(eventListsOnly(Fixture::textsAt(report->document(), eventListsMargin + 1290), {"1", "2"}), (QStringList{"1", "2"}));
        QCOMPARE(texts.count(QStringLiteral("Aliyah No.:")), 2);
        QVERIFY(texts.contains(QStringLiteral("Aliyot")));
    }

    void journalDatesFollowTheUsersPatterns()
    {
        // install() is given the address of this local object, so another set has to be installed
        // before the function returns.
        FixedLocalePatterns patterns({QStringLiteral("dd/MM/yyyy")}, {QStringLiteral("HH:mm")});
        LocalePatterns::install(&patterns);
        EventListsDb f;
        // Three cases: a day with a time prints both, midnight prints the day alone, and the base
        // day 1899-12-30 prints the time alone.
        for (const char *stamp : {"2026-03-05 14:30:00", "2026-03-06 00:00:00", "1899-12-30 09:15:00"})
            f.c.execute(QStringLiteral("INSERT INTO Journal (PartyID, EntryDate, Subject, Entry) VALUES (?, ?, 'Caterer', 'Called')"),
                        {f.partyId, QString::fromLatin1(stamp)});
        auto report = f.printed(List::Journal);
        // The outcome and the dates are stored and checked later. A failing QVERIFY2 or QCOMPARE
        // returns at once, and would then leave the local patterns installed.
        const bool ran = report->run();
        const QStringList dates = Fixture::textsAt(report->document(), eventListsMargin + 180);
        // Static, so it outlives this function and stays valid for the tests that follow.
        static const FixedLocalePatterns usual({QStringLiteral("M/d/yyyy")}, {QStringLiteral("h:mm:ss tt")});
        LocalePatterns::install(&usual); // as main installs them for the other tests
        QVERIFY2(ran, qPrintable(report->errorText()));
        // Inserted last, 09:15 comes first because its stored day is in 1899. The day-first dates
        // and 24-hour times show that the installed patterns win over the "MM/dd/yyyy" and "h:nn
        // AP" that printed() passes.
        QCOMPARE(dates, (QStringList{"Date and Time", "09:15", "05/03/2026 14:30", "06/03/2026", "Date Printed: 12/12/2026"}));
    }

    // The party block's location: a part that is missing takes its separator with it, and a
    // missing street its line break ("Location:" beside "Montréal", no blank line above it).
    void partyLocation_data()
    {
        // A part can be missing as an invalid QVariant or as an empty string, and the rows mix
        // both, since the result must be the same.
        QTest::addColumn<QVariant>("street");
        QTest::addColumn<QVariant>("city");
        QTest::addColumn<QVariant>("state");
        QTest::addColumn<QVariant>("postal");
        QTest::addColumn<QString>("expected");
        const QVariant street(QStringLiteral("1 Main St"));
        QTest::newRow("all") << street << QVariant("Teaneck") << QVariant("NJ") << QVariant("07666") << "1 Main St\r\nTeaneck, NJ 07666";
        // The comma belongs between city and state, so without a state only a blank is left before
        // the postal code.
        QTest::newRow("no state") << street << QVariant("Teaneck") << QVariant() << QVariant("07666") << "1 Main St\r\nTeaneck 07666";
        QTest::newRow("city alone") << street << QVariant("Teaneck") << QVariant("") << QVariant() << "1 Main St\r\nTeaneck";
        QTest::newRow("no city") << street << QVariant() << QVariant("NJ") << QVariant("07666") << "1 Main St\r\nNJ 07666";
        QTest::newRow("no street") << QVariant() << QVariant(QStringLiteral("Montréal")) << QVariant("") << QVariant() << QStringLiteral("Montréal");
        QTest::newRow("an empty street") << QVariant("") << QVariant(QStringLiteral("東京")) << QVariant() << QVariant() << QStringLiteral("東京");
        QTest::newRow("street alone") << street << QVariant() << QVariant() << QVariant("") << "1 Main St";
    }
    void partyLocation()
    {
        QFETCH(QVariant, street);
        QFETCH(QVariant, city);
        QFETCH(QVariant, state);
        QFETCH(QVariant, postal);
        QFETCH(QString, expected);
        QCOMPARE(PartyBlock::location(street, city, state, postal), expected);
    }

    // Timed steps by time; a step without a time right after the step before it in event order.
    void timeLineOrder_data()
    {
        QTest::addColumn<QStringList>("steps"); // "party:order@time", no time after "@" for an untimed step
        QTest::addColumn<QStringList>("printed");
        QTest::newRow("an untimed step after its step, not at the end")
            << QStringList{"1:1@13:00", "1:2@13:30", "1:3@14:10", "1:4@", "1:5@19:00"} << QStringList{"1:1", "1:2", "1:3", "1:4", "1:5"};
        // Step 3 has no time and travels with step 2 at 18:00. Step 4 has the same time but a
        // later order, so it follows the pair, and step 1 at 19:00 ends the line.
        QTest::newRow("its step moves by its time") << QStringList{"1:1@19:00", "1:2@18:00", "1:3@", "1:4@18:00"}
                                                    << QStringList{"1:2", "1:3", "1:4", "1:1"};
        // Steps 2 and 3 both hang on step 1, so the three move together behind step 4 at 17:00.
        QTest::newRow("untimed steps in a row") << QStringList{"1:1@18:00", "1:2@", "1:3@", "1:4@17:00"}
                                                << QStringList{"1:4", "1:1", "1:2", "1:3"};
        QTest::newRow("an untimed first step opens the line") << QStringList{"1:1@", "1:2@10:00", "1:3@09:00"}
                                                              << QStringList{"1:1", "1:3", "1:2"};
        QTest::newRow("equal times keep the event order") << QStringList{"1:1@12:00", "1:2@12:00", "1:3@11:00"}
                                                          << QStringList{"1:3", "1:1", "1:2"};
        // Times are compared within a party: party 1 stays first although its step is at 20:00 and
        // those of party 2 are in the morning.
        QTest::newRow("each party on its own") << QStringList{"1:1@20:00", "1:2@", "2:1@09:00", "2:2@08:00", "2:3@"}
                                               << QStringList{"1:1", "1:2", "2:2", "2:3", "2:1"};
    }
    void timeLineOrder()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, printed);
        QList<QVariantList> rows;
        for (const QString &step : steps) {
            const QString time = step.section(QLatin1Char('@'), 1);
            // The time has a colon of its own, so the order is cut out in two steps: "1:3@14:10"
            // gives "3@14:10" after the first colon, then "3" before the "@". An empty time
            // becomes an invalid QVariant, not a midnight stamp.
            rows << QVariantList{step.section(QLatin1Char(':'), 0, 0).toInt(), step.section(QLatin1Char(':'), 1).section(QLatin1Char('@'), 0, 0).toInt(),
                                 time.isEmpty() ? QVariant() : QVariant(QStringLiteral("1899-12-30 ") + time + QStringLiteral(":00"))};
        }
        const Recordset ordered =
            RptMusic::inTimeLineOrder(Recordset({QStringLiteral("PartyID"), QStringLiteral("EventOrder"), QStringLiteral("EventTime")}, rows));
        QStringList result;
        for (const QVariantList &row : ordered.rows())
            result << row.at(0).toString() + QLatin1Char(':') + row.at(1).toString();
        QCOMPARE(result, printed);
    }

    void timeLineOrdersByTimeThenEventOrder_data()
    {
        QTest::addColumn<bool>("twoParties");
        QTest::newRow("one party") << false;
        QTest::newRow("two parties") << true;
    }
    void timeLineOrdersByTimeThenEventOrder()
    {
        QFETCH(bool, twoParties);
        EventListsDb f;
        // Steps 2 and 4 share 18:00 and keep their event order, with the untimed step 3 between
        // them. Step 1 at 19:00 comes last, giving 2, 3, 4, 1.
        f.timeLine(f.partyId, {{1, QStringLiteral("1899-12-30 19:00:00")},
                               {2, QStringLiteral("1899-12-30 18:00:00")},
                               {3, QVariant()},
                               {4, QStringLiteral("1899-12-30 18:00:00")}});
        // This party has no time of day, and its two steps are entered against their time order,
        // so they print as 2, 1.
        const qint32 brunch = f.party(QStringLiteral("Sunday Brunch"), QStringLiteral("2027-05-02 00:00:00"), QVariant());
        f.timeLine(brunch, {{1, QStringLiteral("1899-12-30 17:00:00")}, {2, QStringLiteral("1899-12-30 11:00:00")}});
        auto report = f.timeLineReport(twoParties ? QString() : QStringLiteral(" WHERE Parties.PartyID = %1").arg(f.partyId));
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        const QStringList orders = Fixture::textsAt(report->document(), eventListsMargin + 90);
        // the untimed step 3 stays after step 2, the step before it
        const QStringList bat{"Event Order", "2", "3", "4", "1"};
        QCOMPARE(eventListsOnly(orders, {"Event Order", "1", "2", "3", "4"}),
                 (twoParties ? bat + QStringList{"Event Order", "2", "1"} : bat));
        const QStringList texts = Fixture::texts(report->document());
        // The label belongs to the party block, so its count shows how many parties were printed.
        QCOMPARE(texts.count(QStringLiteral("Given By:")), twoParties ? 2 : 1);
        QVERIFY2(texts.contains(QStringLiteral("12 Elm Street\r\nNewton, MA")), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY(texts.contains(QStringLiteral("05/01/2027")));
        // This is the start of the party, stored as 18:30. The 7:00 PM below is the time of step
        // 1.
        QVERIFY(texts.contains(QStringLiteral("6:30 PM")));
        QVERIFY(texts.contains(QStringLiteral("7:00 PM")));
    }

    void listsPrintToPdf_data()
    {
        // A List value as int, or -1 for the time line, which is configured by timeLineReport()
        // instead of an events-screen command.
        QTest::addColumn<int>("list");
        // Pages count from 0. Only the first colon separates, so the expression may contain colons
        // itself.
        QTest::addColumn<QStringList>("patterns"); // per page, "page:regular expression"
        // The column headings are expected again on the second page, together with the last entry.
        QTest::newRow("journal") << int(List::Journal)
                                 << QStringList{"0:^\\s*Event Journal\\s*$", "0:Date and Time\\s+Subject\\s+Journal Entry",
                                                "1:Date and Time\\s+Subject\\s+Journal Entry", "1:Entry 70"};
        QTest::newRow("notes") << int(List::Notes) << QStringList{"0:^\\s*Notes\\s*$", "0:Kosher"};
        // [\s\S]* is used because a dot doesn't match a line break, and the guests stand on lines
        // below the candle's heading.
        QTest::newRow("candles") << int(List::CandleLighting)
                                 << QStringList{"0:Candle No.:\\s+1\\s+Song:\\s+Siman Tov[\\s\\S]*Avi[\\s\\S]*Candle No.:\\s+2"};
        QTest::newRow("food volunteers") << int(List::FoodVolunteers)
                                         << QStringList{"0:Name\\s+Food Item Description\\s+Qty.\\s+Notes", "0:Levy, Avi\\s+Challah\\s+2"};
        QTest::newRow("aliyot") << int(List::Aliyot) << QStringList{"0:Aliyah No.:\\s+1\\s+Description:\\s+Rishon", "0:Levi\\s+Avi\\s+Avraham"};
        // Between 3 and "Stage 3" the pattern allows nothing but white space, so a time printed
        // for the untimed step would fail it.
        QTest::newRow("time line") << -1 << QStringList{"0:Given By:\\s+The Levys\\s+Date:\\s+05/01/2027", "0:2\\s+6:00 PM\\s+Stage 2\\n[\\s\\S]*3\\s+Stage 3"};
    }
    void listsPrintToPdf()
    {
        QFETCH(int, list);
        QFETCH(QStringList, patterns);
        KELVORA_NEEDS_TOOL("pdftotext");
        EventListsDb f;
        // Seventy entries are enough to run onto a second page. Each has its own day, from January
        // 2 to March 12, so entry 70 is the latest.
        for (int i = 1; i <= 70; ++i)
            f.c.execute(QStringLiteral("INSERT INTO Journal (PartyID, EntryDate, Subject, Entry) VALUES (?, ?, 'Call', ?)"),
                        {f.partyId, QDateTime(QDate(2026, 1, 1), QTime(9, 0)).addDays(i), QStringLiteral("Entry %1").arg(i)});
        f.candle(1, QStringLiteral("Siman Tov"), {QStringLiteral("Avi")});
        f.candle(2, QStringLiteral("Od Yishama"), {QStringLiteral("Dina")});
        // candle() returns the candle's key, so the guest it created is looked up by first name,
        // which is unique in this database.
        const qint32 avi = f.c.scalar(QStringLiteral("SELECT GuestID FROM GuestNames WHERE GFName = 'Avi'")).toInt();
        f.c.execute(QStringLiteral("INSERT INTO FoodVolunteers (PartyID, GuestID, FoodItem, FoodQty) VALUES (?, ?, 'Challah', '2')"),
                    {f.partyId, avi});
        f.c.execute(QStringLiteral("INSERT INTO Aliyot (PartyID, AliyahNo, Aliyah) VALUES (?, 1, 'Rishon')"), {f.partyId});
        f.c.execute(QStringLiteral("UPDATE GuestNames SET Sect = 'Levi', HebrewName = 'Avraham' WHERE GuestID = ?"), {avi});
        // lastInsertId() still refers to the Aliyot row, as the statement in between is an UPDATE.
        // An INSERT placed between them would link the guest to the wrong key.
        f.c.execute(QStringLiteral("UPDATE Invitees SET AliyahID = ? WHERE GuestID = ?"), {f.c.lastInsertId(), avi});
        f.timeLine(f.partyId, {{1, QStringLiteral("1899-12-30 19:00:00")}, {2, QStringLiteral("1899-12-30 18:00:00")}, {3, QVariant()}});
        auto report = list < 0 ? f.timeLineReport(QStringLiteral(" WHERE Parties.PartyID = %1").arg(f.partyId)) : f.printed(List(list));
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        // pdftotext ends each page with a form feed, so the index in this list is the page number
        // used by the patterns.
        const QStringList pages = eventListsPdfText(report->document()).split(QLatin1Char('\f'));
        for (const QString &pattern : patterns) {
            const int page = pattern.section(QLatin1Char(':'), 0, 0).toInt();
            // MultilineOption lets ^ and $ match at line ends, which the title patterns need to
            // find a line that holds nothing but the title.
            const QRegularExpression expression(pattern.section(QLatin1Char(':'), 1, -1), QRegularExpression::MultilineOption);
            // The page count is checked before at(), which requires a valid index. The failure
            // message uses value(), which gives an empty string for a page that doesn't exist.
            QVERIFY2(page < pages.size() && expression.match(pages.at(page)).hasMatch(),
                     qPrintable(pattern + QStringLiteral("\n") + pages.value(page)));
        }
    }
};

// The class is defined in this source file, so other code gets its instance through this function.
// The object has no parent, so deleting it is up to the caller.
QObject *createEventListsTest()
{
    return new EventListsTest;
}

#include "tst_eventlists.moc"
