// The two seating reports run by the factory's names with the catalogue's properties, read from the
// page model and, end to end, from a PDF; and the catalogue's criteria of their forms.

#include "fixtures.h"

#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/printer.h"
#include "platform/recordset.h"
#include "reportdoc/renderer.h"
#include "reports_lib/report.h"
#include "support/testsupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// The page model's positions include the page margin, so the tests add this to a column's offset
// before looking texts up with textsAt. At 1440 units to the inch, the scale in which the Letter
// sheet below is 12240 by 15840, it is half an inch.
constexpr double seatingReportsMargin = 720; // texts are placed on the page

// A spring party in Riverside with its tables, households and guests, and a Letter printer.
struct SeatingReportsDb
{
    TestDatabase fixture;
    // Members are built in this order and destroyed in reverse: the test database exists before
    // the connection object, and c refers into db, so db has to stay declared above it.
    CDBConnection db;
    Connection &c = db.DBConnection();
    FakePrinterBackend printers;
    qint32 spring = 0;
    // Key of the single menu item. Guests created without it get a null MenuID, which the guest
    // report prints as an empty menu text.
    qint32 chicken = 0;

    // The party has to be inserted first, because the menu row carries its key.
    SeatingReportsDb()
    {
        printers.addPrinter({QStringLiteral("Letter printer"), {{QStringLiteral("Letter"), 1, QSizeF(12240, 15840)}}, {}, 1});
        spring = party(QStringLiteral("Spring Party"));
        c.execute(QStringLiteral("INSERT INTO Menu (PartyID, MenuItem) VALUES (?, 'Chicken')"), {spring});
        chicken = qint32(c.lastInsertId());
    }

    // Inserts a party that differs from others only by name and returns its key. The time is
    // stored as a full timestamp on 1899-12-30, so a report has to print only the time part, 6:30
    // PM.
    qint32 party(const QString &name)
    {
        c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName, GivenBy, [Date], [Time], Address, City, State, "
                                 "PostalCode, Notes) VALUES (13, ?, 'The Adlers', '2027-05-01 00:00:00', '1899-12-30 18:30:00', "
                                 "'4 Main Street', 'Riverside', 'CA', '92501', 'Dairy dessert')"),
                  {name});
        return qint32(c.lastInsertId());
    }
    // The caller picks the TableID, and it is unique only within a party:
    // emptyFilterListsEveryParty gives a second party its own table 1 beside Spring's.
    void table(qint32 partyId, qint32 tableId, const QString &name, int seats)
    {
        c.execute(QStringLiteral("INSERT INTO Tables (PartyID, TableID, TableName, NumSeats) VALUES (?, ?, ?, ?)"),
                  {partyId, tableId, name, seats});
    }
    // A household of one guest invited to the party.
    qint32 guest(qint32 partyId, const QString &first, const QString &last, bool attending, qint32 tableId, qint32 seat,
                 const QVariant &menu = QVariant(), const QString &title = QString(), const QString &suffix = QString())
    {
        // A new household is made on each call, so the number of calls is both the invitation
        // count and the invitee count that partyHeader expects.
        c.execute(QStringLiteral("INSERT INTO GroupIDs (Category) VALUES ('Friends')"));
        // Read before the next insert, since lastInsertId reports the latest row; the guest and
        // the invitation below both need the household's key.
        const qint64 group = c.lastInsertId();
        c.execute(QStringLiteral("INSERT INTO GuestNames (GroupID, Type, GTitle, GFName, GLName, GSuffix) VALUES (?, 0, ?, ?, ?, ?)"),
                  {group, title, first, last, suffix});
        const qint32 guestId = qint32(c.lastInsertId());
        c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID) VALUES (?, ?)"), {partyId, group});
        // Attending is stored as -1 for yes and 0 for no. Seat 0 stands for a guest who has no
        // seat yet, even when a TableID is given.
        c.execute(QStringLiteral("INSERT INTO Invitees (PartyID, GuestID, Attending, TableID, Seat, MenuID) VALUES (?, ?, ?, ?, ?, ?)"),
                  {partyId, guestId, attending ? -1 : 0, tableId, seat, menu});
        return guestId;
    }

    // Head (table 1, 10 seats) with guests at 2, 9 and 10; Cousins empty; a table without a name
    // with one guest; a second "Head" (table 4) with one guest; Quiet whose only guest stopped
    // attending; two equal not-seated guests; one guest at table 0 and one not attending.
    void seatingPlan()
    {
        table(spring, 1, QStringLiteral("Head"), 10);
        table(spring, 2, QStringLiteral("Cousins"), 6);
        // An empty name is stored here and the table report prints it as "Unseated". It is
        // expected first in the list, where the empty name sorts, not after "Quiet", where the
        // printed word would go.
        table(spring, 3, QString(), 4);
        table(spring, 4, QStringLiteral("Head"), 8);
        table(spring, 5, QStringLiteral("Quiet"), 4);
        // Seats at Head are entered as 10, 9, 2, so a report that kept the order of entry would
        // not pass the check for 2, 9, 10.
        guest(spring, QStringLiteral("Ruth"), QStringLiteral("Adler"), true, 1, 10, chicken, QStringLiteral("Mrs."));
        guest(spring, QStringLiteral("Sam"), QStringLiteral("Adler"), true, 1, 9, QVariant(), QString(), QStringLiteral("Jr."));
        guest(spring, QStringLiteral("Eli"), QStringLiteral("Cohen"), true, 1, 2, chicken);
        guest(spring, QStringLiteral("Noa"), QStringLiteral("Baker"), true, 3, 1);
        guest(spring, QStringLiteral("Tal"), QStringLiteral("Dayan"), true, 4, 1);
        // Gil keeps his table and seat although he is not attending, so Quiet must still be
        // listed, but with an empty guest line.
        guest(spring, QStringLiteral("Gil"), QStringLiteral("Eban"), false, 5, 1);
        // Avi Levy is entered twice with identical values. Both rows must come out, so a report
        // statement that merged equal rows would lose one.
        guest(spring, QStringLiteral("Avi"), QStringLiteral("Levy"), true, 1, 0, chicken);
        guest(spring, QStringLiteral("Avi"), QStringLiteral("Levy"), true, 1, 0, chicken);
        // Zev attends and is therefore one of the 8 attendees in the header, yet with TableID 0 he
        // appears in neither list.
        guest(spring, QStringLiteral("Zev"), QStringLiteral("Feld"), true, 0, 0);
        guest(spring, QStringLiteral("Mira"), QStringLiteral("Gold"), false, 2, 3);
    }

    // The report as the catalogue configures it.
    std::unique_ptr<IReportObject> report(const QString &name, const QString &sqlWhere)
    {
        ::Report factory;
        // The factory is needed only for this call; the returned pointer owns the report. Tests
        // declare it after the SeatingReportsDb, so the report is destroyed before the database
        // and printers it was set up with.
        std::unique_ptr<IReportObject> r = factory.GetNewReport(name);
        // QVERIFY returns without a value and so cannot be used in a function that returns one. A
        // wrong report name ends the whole test program here instead.
        if (!r)
            qFatal("No report %s", qPrintable(name));
        const QList<QPair<QString, QVariant>> properties{{QStringLiteral("TimeFormat"), QStringLiteral("h:nn AP")},
                                                         {QStringLiteral("DateFormat"), QStringLiteral("MM/dd/yyyy")},
                                                         {QStringLiteral("ConnectionString"), fixture.databasePath()},
                                                         {QStringLiteral("SQLWhere"), sqlWhere},
                                                         {QStringLiteral("SQLOrderBy"), QString()},
                                                         {QStringLiteral("Criteria"), QStringLiteral("Party Name: Spring Party")},
                                                         {QStringLiteral("ReportName"), name}};
        // setProperty returns false for a name the report does not accept, so a property renamed
        // on one side only stops the run at once with that name.
        for (const auto &property : properties) {
            if (!r->setProperty(property.first, property.second))
                qFatal("No property %s", qPrintable(property.first));
        }
        // The fake Letter printer gives the report its paper size, so page breaks do not depend on
        // the printers installed on the machine.
        r->setPrinter(ReportPrinter(printers));
        return r;
    }
    // The filter brings its own leading space and Where keyword, for example " Where
    // Parties.PartyID = 1" for key 1. An empty string in its place means no filter at all.
    QString springOnly() const { return QStringLiteral(" Where Parties.PartyID = %1").arg(spring); }
};

// Returns the document's text after a round trip through a PDF. If the PDF cannot be written the
// result is empty, so the caller's pattern checks fail.
QString seatingReportsPdfText(const ReportDoc::Document &document)
{
    // The directory and the PDF in it are deleted when the function returns, so pdftotext has to
    // finish reading before then.
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("seating.pdf"));
    if (!ReportDoc::writePdf(document, pdf).isEmpty())
        return QString();
    QProcess process;
    // The final "-" sends the text to standard output, and -layout keeps the cells of a row on one
    // line, which the row patterns in printsToPdf depend on.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

const QString byTable = QStringLiteral("Table Assignments By Table");
const QString byGuest = QStringLiteral("Table Assignments By Guest");

} // namespace

// Qt Test runs the private slots as tests and feeds a slot from the one with the same name plus
// _data. The tests work on a SeatingReportsDb of their own, so rows added in one do not disturb
// the counts in another.
class SeatingReportsTest : public QObject
{
    Q_OBJECT
private slots:
    // Pins the default locale so that sorting and formatting do not follow the settings of the
    // machine running the tests.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // textsAt returns the texts at one horizontal position in page order, so a column of the
    // report can be compared as a list.
    void tableReportGroupsByTable()
    {
        SeatingReportsDb f;
        f.seatingPlan();
        auto report = f.report(byTable, f.springOnly());
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        const ReportDoc::Document &doc = report->document();
        // Table names in text order, each table of a party its own group, "Not Seated" among them.
        QCOMPARE(Fixture::textsAt(doc, seatingReportsMargin + 900),
                 (QStringList{"Unseated", "Cousins", "Head", "Head", "Not Seated", "Quiet"}));
        // Runs parallel to the table names above. The seat counts 10 and 8 show that the two
        // tables called Head stay apart, and "Not Seated" has no count because it is no real
        // table.
        QCOMPARE(Fixture::textsAt(doc, seatingReportsMargin + 3690), (QStringList{"4", "6", "10", "8", "", "4"}));
        QStringList names = Fixture::textsAt(doc, seatingReportsMargin + 360);
        // The column heading "Guest" is printed at the same position as the names, so it is taken
        // out before they are compared.
        names.removeAll(QStringLiteral("Guest"));
        // Read by group: Noa at the unnamed table, an empty line for Cousins, three guests at Head
        // by seat, Tal at the second Head, both Avis as not seated, and an empty line for Quiet.
        QCOMPARE(names, (QStringList{"Noa Baker", "", "Eli Cohen", "Sam Adler Jr.", "Mrs. Ruth Adler", "Tal Dayan", "Avi Levy",
                                     "Avi Levy", ""}));
        QStringList seats = Fixture::textsAt(doc, seatingReportsMargin + 3285);
        // One entry for each name above. Seats are padded to two digits here, while the guest
        // report prints them unpadded; empty tables and seat 0 print nothing.
        QCOMPARE(seats, (QStringList{"01", "", "02", "09", "10", "01", "", "", ""}));
        const QStringList texts = Fixture::texts(doc);
        // Ruth, Eli and the two Avis have the menu item, which makes four.
        QCOMPARE(texts.count(QStringLiteral("Chicken")), 4);
        QVERIFY(!texts.contains(QStringLiteral("Zev Feld")));
        QVERIFY(!texts.contains(QStringLiteral("Gil Eban")));
        QVERIFY(!texts.contains(QStringLiteral("Mira Gold")));
        // The party header is printed once, although the party has six table groups.
        QCOMPARE(texts.count(QStringLiteral("Given By:")), 1);
    }

    // Tables are listed as the user's language sorts their names, as the seating screen lists them.
    void tableReportInTheLanguagesOrder_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("tables");
        // By character code É would come after Z; in the language's order it sorts with E, ahead
        // of "Friends".
        const QStringList latin{QString::fromUtf8("Émile's"), "Friends", "Zoo"};
        const QStringList hebrew{QString::fromUtf8("בית הכנסת"), QString::fromUtf8("חברים"), QString::fromUtf8("שולחן המשפחה")};
        QTest::newRow("en_US") << "en_US" << latin + hebrew;
        QTest::newRow("de_DE") << "de_DE" << latin + hebrew;
        // Within each script the order stays the same; under Hebrew the Hebrew names come ahead of
        // the Latin ones.
        QTest::newRow("he_IL") << "he_IL" << hebrew + latin;
    }
    void tableReportInTheLanguagesOrder()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, tables);
        // Held in a named variable up to the end of the test, because the locale has to be in
        // force while the report runs.
        const DefaultLocale language(locale);
        SeatingReportsDb f;
        // Tables are entered backwards, so for en_US "Émile's" gets TableID 6, the highest. A
        // report listing by TableID would print exactly the reverse of what is expected.
        QStringList entered = tables;
        std::reverse(entered.begin(), entered.end());
        for (int i = 0; i < entered.size(); ++i) {
            // Numbering starts at 1 because TableID 0 means no table, as with Zev in seatingPlan.
            f.table(f.spring, i + 1, entered.at(i), 4);
            f.guest(f.spring, QStringLiteral("Guest%1").arg(i), QStringLiteral("Adler"), true, i + 1, 1);
        }
        auto report = f.report(byTable, f.springOnly());
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        QCOMPARE(Fixture::textsAt(report->document(), seatingReportsMargin + 900), tables);
    }

    // The party header's counts and particulars, in both reports.
    void partyHeader_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("by table") << byTable;
        QTest::newRow("by guest") << byGuest;
    }
    void partyHeader()
    {
        QFETCH(QString, name);
        SeatingReportsDb f;
        f.seatingPlan();
        auto report = f.report(name, f.springOnly());
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        const QStringList texts = Fixture::texts(report->document());
        const int invitations = int(texts.indexOf(QStringLiteral("# Invitations:")));
        QVERIFY(invitations >= 0);
        // seatingPlan calls guest ten times, giving 10 invitations and 10 invitees; no RSVP is
        // recorded; and eight of the ten attend, Zev included.
        for (const auto &[field, value] : {std::pair{"txtNumInvitations", "10"}, {"txtRSVPs", "0"}, {"txtInvitees", "10"},
                                           {"txtAttendees", "8"}}) {
            // The counts are read from their named controls, because "10" is also a seat number on
            // the page and finding it there would prove nothing.
            const Engine::Field *count = dynamic_cast<Engine::Report &>(*report).control<Engine::Field>(QString::fromLatin1(field));
            QVERIFY(count);
            QCOMPARE(count->text(), QString::fromLatin1(value));
        }
        // Street and city form one text with a line break inside it, so they must match as a
        // whole.
        QVERIFY(texts.contains(QStringLiteral("4 Main Street\r\nRiverside, CA 92501")));
        // The fed locale's patterns, never the stored text.
        QVERIFY2(texts.contains(QStringLiteral("05/01/2027")), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY(texts.contains(QStringLiteral("6:30 PM")));
        // 1899 is the date part of the stored time and must not reach the page.
        QVERIFY(!texts.join(QLatin1Char('|')).contains(QStringLiteral("1899")));
    }

    void guestReportListsByName()
    {
        SeatingReportsDb f;
        f.seatingPlan();
        // Records an RSVP for Eli's household alone, which moves txtRSVPs from 0 to the 1 checked
        // further down.
        f.c.execute(QStringLiteral("UPDATE PartyDetails SET RSVPd = -1 WHERE PartyID = ? AND GroupID = "
                                   "(SELECT GroupID FROM GuestNames WHERE GFName = 'Eli')"),
                    {f.spring});
        auto report = f.report(byGuest, f.springOnly());
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        const ReportDoc::Document &doc = report->document();
        const QStringList guests{"Mrs. Ruth Adler", "Sam Adler Jr.", "Noa Baker", "Eli Cohen", "Tal Dayan", "Avi Levy"};
        QStringList names;
        // Other texts share this position, so only known guest names are kept. Listing Avi Levy
        // once is enough to let both of his rows through.
        for (const QString &text : Fixture::textsAt(doc, seatingReportsMargin + 90))
            if (guests.contains(text))
                names << text;
        // Sorted by last name, then first name: Ruth before Sam Adler, with her title "Mrs."
        // playing no part in the order.
        QCOMPARE(names, (QStringList{"Mrs. Ruth Adler", "Sam Adler Jr.", "Noa Baker", "Eli Cohen", "Tal Dayan", "Avi Levy", "Avi Levy"}));
        // The first entry is the column heading, and the rest follow the names above. Noa's
        // unnamed table is left empty here, where the table report prints "Unseated".
        QCOMPARE(Fixture::textsAt(doc, seatingReportsMargin + 3330),
                 (QStringList{"Table", "Head", "Head", "", "Head", "Head", "Not Seated", "Not Seated"}));
        QCOMPARE(Fixture::textsAt(doc, seatingReportsMargin + 5490), (QStringList{"Seat", "10", "9", "1", "2", "1", "", ""}));
        QCOMPARE(Fixture::textsAt(doc, seatingReportsMargin + 6240),
                 (QStringList{"Menu Selection", "Chicken", "", "", "Chicken", "", "Chicken", "Chicken"}));
        QCOMPARE(dynamic_cast<Engine::Report &>(*report).control<Engine::Field>(QStringLiteral("txtRSVPs"))->text(),
                 QStringLiteral("1"));
        QVERIFY(Fixture::texts(doc).contains(QStringLiteral("Dairy dessert")));
    }

    // An empty filter runs and lists the rows of every party.
    void emptyFilterListsEveryParty_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("by table") << byTable;
        QTest::newRow("by guest") << byGuest;
    }
    void emptyFilterListsEveryParty()
    {
        QFETCH(QString, name);
        SeatingReportsDb f;
        f.seatingPlan();
        const qint32 autumn = f.party(QStringLiteral("Autumn Party"));
        // Harvest shares TableID 1 with Spring's Head, so the two can be told apart only by party.
        f.table(autumn, 1, QStringLiteral("Harvest"), 4);
        f.guest(autumn, QStringLiteral("Omer"), QStringLiteral("Katz"), true, 1, 2);
        auto report = f.report(name, QString());
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        const QStringList texts = Fixture::texts(report->document());
        QVERIFY(texts.contains(QStringLiteral("Omer Katz")));
        QVERIFY(texts.contains(QStringLiteral("Tal Dayan")));
    }

    // A table of more guests than a page holds: its name and headings again at the top of the next
    // page, and no table name alone at the foot of a page.
    void longTableRepeatsItsHeading()
    {
        SeatingReportsDb f;
        f.table(f.spring, 1, QStringLiteral("Alpha"), 2);
        f.table(f.spring, 2, QStringLiteral("Big"), 99);
        f.table(f.spring, 3, QStringLiteral("Zed"), 2);
        f.guest(f.spring, QStringLiteral("Ann"), QStringLiteral("First"), true, 1, 1);
        // Sixty guests at one table overflow a page. Alpha before it makes Big start below the
        // top, and Zed after it puts another table heading behind the long one.
        for (int seat = 1; seat <= 60; ++seat)
            f.guest(f.spring, QStringLiteral("Guest%1").arg(seat), QStringLiteral("Big"), true, 2, seat);
        f.guest(f.spring, QStringLiteral("Zoe"), QStringLiteral("Last"), true, 3, 1);
        auto report = f.report(byTable, f.springOnly());
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        const ReportDoc::Document &doc = report->document();
        QVERIFY(doc.pageCount() >= 2);
        // Each table name on a page, with a guest of that table under it on the same page.
        const QList<QPair<QString, QString>> tables{{"Alpha", "Ann First"}, {"Big", "Guest"}, {"Zed", "Zoe Last"}};
        // Counts the pages that show the name "Big"; two or more prove that the heading was
        // repeated after a page break.
        int bigPages = 0;
        for (const ReportDoc::Page &page : doc.pages) {
            const QStringList texts = page.texts();
            for (const auto &[table, guest] : tables) {
                if (!texts.contains(table))
                    continue;
                bigPages += table == QLatin1String("Big") ? 1 : 0;
                // Names are matched by their start, so "Guest" finds "Guest1 Big". The bare word
                // is excluded because it is the column heading, which would otherwise count as a
                // guest.
                const bool guestThere = std::any_of(texts.cbegin(), texts.cend(), [&](const QString &text) {
                    return text.startsWith(guest) && text != QLatin1String("Guest");
                });
                QVERIFY2(guestThere, qPrintable(table));
            }
        }
        QVERIFY(bigPages >= 2);
    }

    void printsToPdf_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("patterns");
        // Gaps are matched with \s+ because the layout mode of pdftotext fills the space between
        // columns with a varying number of blanks.
        QTest::newRow("by table") << byTable
                                  << QStringList{"Given By:\\s+The Adlers\\s+Date:\\s+05/01/2027\\s+# Invitations:\\s+10",
                                                 "Riverside, CA 92501", "Table:\\s+Head\\s+# Seats:\\s+10",
                                                 "Eli Cohen\\s+02\\s+Chicken", "Table:\\s+Unseated"};
        QTest::newRow("by guest") << byGuest
                                  << QStringList{"# RSVPs:\\s+0", "Guest\\s+Table\\s+Seat\\s+Menu Selection",
                                                 "Avi Levy\\s+Not Seated\\s+Chicken", "Sam Adler Jr.\\s+Head\\s+9"};
    }
    void printsToPdf()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, patterns);
        KELVORA_NEEDS_TOOL("pdftotext");
        SeatingReportsDb f;
        f.seatingPlan();
        auto report = f.report(name, f.springOnly());
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        const QString text = seatingReportsPdfText(report->document());
        for (const QString &pattern : patterns)
            QVERIFY2(text.contains(QRegularExpression(pattern)), qPrintable(pattern + QStringLiteral("\n") + text));
    }

    // The shipped catalogue asks these two reports for the party alone.
    void catalogueAsksForThePartyOnly()
    {
        SeatingReportsDb f;
        // Each form must have exactly one criterion, a party field ending in its operator, so that
        // the chosen key completes it just as springOnly does.
        for (const qint32 form : {8, 9}) {
            const Recordset rows = f.c.query(QStringLiteral("SELECT LabelName, ReportFieldName FROM ReportParams WHERE FormID = ?"),
                                             {form});
            QCOMPARE(rows.rows().size(), 1);
            QCOMPARE(rows.rows().first().value(1).toString(), QStringLiteral("Parties.PartyID ="));
        }
    }
};

// The class is local to this source file, so other code gets the test through this function. The
// object has no parent, which leaves its deletion to the caller.
QObject *createSeatingReportsTest()
{
    return new SeatingReportsTest;
}

#include "tst_seatingreports.moc"
