// The guest reports (answers, menus, party figures) run by the factory's names with the report
// catalogue's properties over a small fixture of households invited to two parties, read from the
// page model, from their exports and, end to end, from a PDF.

#include "fixtures.h"

#include "events/model/eventprinting.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/module3.h"
#include "platform/printer.h"
#include "report_ui/model/reportexport.h"
#include "reportdoc/renderer.h"
#include "reports_lib/guestreports.h"
#include "reports_lib/reportformat.h"
#include "reports_lib/report.h"
#include "reports_lib/rptweddingparty.h"
#include "support/scriptedprompts.h"
#include "support/testsupport.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <tuple>

namespace {

using GuestNamePairs = QList<QPair<QString, QString>>;

// Households over two parties (and a third without invitations):
//   Smith   "Mom's side"  John (head, primary), Jane (declined at the bat mitzvah), Mary Jones (child);
//                         at the bat mitzvah answered, at the kiddush not
//   Smith   "Family"      Sam (head), sara smith (significant other, the primary); bat mitzvah, both come
//   O'Brien ""            Dan (head), his Guest Of placeholder; bat mitzvah unanswered, kiddush both come
//   Cohen   "Friends"     David, written in Hebrew; kiddush, comes
//   Adler   Null          Zoe (child); kiddush, unanswered
// Roles: John usher and Jane candle lighter at the bat mitzvah (the Smiths at 12 Oak Road, Newton,
// with a home phone; John with phones and e-mails), Dan candle lighter (no address) and David
// usher (a city and a country) at the kiddush.
// Menus: the bat mitzvah offers Chicken twice and Fish, the kiddush Pasta.
// Formal names "The Smiths" (both Smith households), "The O'Briens", "The Cohens", "The Adlers".
// Travel and hotels:
//   bat mitzvah  Smiths (Mom's side)  arrive 30/04 by Delta; Marriott 30/04 to 04/05, three rooms
//                Smiths (Family)      Hilton 29/04 to 04/05, one room
//                O'Briens             an empty hotel name with a room
//   kiddush      O'Briens             arrive at 14:05; Marriott 30/04 to 04/05, no rooms
//                Adlers               Hilton 30/04, one room (nobody attends)
//                Cohens               Hilton without dates; leave 04/05 at 09:15 by El Al, asking a ride
struct GuestReportsDb
{
    // Members are built top down and destroyed bottom up, so the test database exists before the
    // connection member and outlives it, and the reference c can bind to db only because db is
    // declared above it. Keep this order when adding members.
    TestDatabase fixture;
    CDBConnection db;
    Connection &c = db.DBConnection();
    // Reports are laid out for the paper of this fake printer, so no test depends on a printer
    // installed on the machine.
    FakePrinterBackend printers;
    qint64 batMitzvah = 0;
    qint64 kiddush = 0;
    qint64 emptyParty = 0;

    GuestReportsDb()
    {
        // The one sheet size is Letter in twips, 1440 to the inch: 12240 by 15840 is 8.5 by 11
        // inches. Width checks further down start from these figures, such as 12240 - 720 - 10 for
        // portrait and 15840 - 720 - 10 for landscape, so another paper size here would shift them
        // all.
        printers.addPrinter({QStringLiteral("Letter printer"), {{QStringLiteral("Letter"), 1, QSizeF(12240, 15840)}}, {}, 1});
        // Dates and times are stored as text in one full pattern. A time of day carries the day
        // 1899-12-30, and a date carries midnight; several tests therefore check that neither 1899
        // nor 00:00 reaches the printed page.
        batMitzvah = party(QStringLiteral("Noa's Bat Mitzvah"), QStringLiteral("2027-05-01 00:00:00"), QStringLiteral("1899-12-30 18:30:00"));
        kiddush = party(QStringLiteral("Kiddush"), QStringLiteral("2027-05-02 00:00:00"), QStringLiteral("1899-12-30 10:00:00"));
        // No household is invited to this party. It must be missing from the RSVP reports, yet
        // appear in the party statistics with zeros, and its Null time covers a party without an
        // hour.
        emptyParty = party(QStringLiteral("Brunch"), QStringLiteral("2027-05-03 00:00:00"), QVariant());
        const qint64 chicken = menu(batMitzvah, QStringLiteral("Chicken"));
        const qint64 fish = menu(batMitzvah, QStringLiteral("Fish"));
        // A second menu row with the same text but its own MenuID. John takes the first and Mary
        // this one, so a summary grouped by ID would print two lines of 1 where the tests expect a
        // single Chicken line with 2.
        const qint64 chickenAgain = menu(batMitzvah, QStringLiteral("Chicken"));
        const qint64 pasta = menu(kiddush, QStringLiteral("Pasta"));

        const qint64 smiths = household(QStringLiteral("Mom's side"));
        // The second argument is the guest's type: 0 for the head, 1 for the partner, 2 for a
        // child. Types and ages agree here, so Mary (type 2, age 10) is the one child of the bat
        // mitzvah in the adult and child counts.
        const qint64 john = guest(smiths, 0, QStringLiteral("John"), QStringLiteral("Smith"), 45);
        const qint64 jane = guest(smiths, 1, QStringLiteral("Jane"), QStringLiteral("Smith"), 43);
        const qint64 mary = guest(smiths, 2, QStringLiteral("Mary"), QStringLiteral("Jones"), 10);
        invitation(batMitzvah, smiths, true, QStringLiteral("Can't wait"));
        invite(batMitzvah, john, true, true, chicken);
        // Jane declined but still has a menu choice stored. It must not count: the tests expect
        // Fish to total 1, from Sam, and not 2.
        invite(batMitzvah, jane, false, false, fish);
        invite(batMitzvah, mary, false, true, chickenAgain);
        // The same household is also invited to the kiddush but neither answers nor attends there.
        // This gives a party where three invitees add nothing to the attendees, and shows whether
        // a report mixes up a household's two invitations.
        invitation(kiddush, smiths, false);
        for (qint64 g : {john, jane, mary})
            invite(kiddush, g, g == john, false);

        const qint64 family = household(QStringLiteral("Family"));
        const qint64 sam = guest(family, 0, QStringLiteral("Sam"), QStringLiteral("Smith"), 30);
        // The lower-case name is deliberate. Sara shares a household with Sam Smith, and the name
        // lines are expected to keep "Smith" and "smith" apart.
        const qint64 sara = guest(family, 1, QStringLiteral("sara"), QStringLiteral("smith"), 29);
        invitation(batMitzvah, family, true);
        invite(batMitzvah, sam, false, true, fish);
        // Sara is the primary invitee although Sam is the head, so sorting by type alone would put
        // the wrong person first in the detailed RSVP report. She attends without a menu choice,
        // so the menu report counts her but does not list her.
        invite(batMitzvah, sara, true, true);

        const qint64 obriens = household(QStringLiteral(""));
        const qint64 dan = guest(obriens, 0, QStringLiteral("Dan"), QStringLiteral("O'Brien"), 50);
        // The placeholder guest has a Null age and the GuestOf flag. The statistics expect it
        // among the adults: the six invited adults of the bat mitzvah are John, Jane, Sam, sara,
        // Dan and this guest.
        const qint64 guestOf = guest(obriens, 1, QStringLiteral("Guest"), QStringLiteral("O'Brien"), QVariant(), true);
        invitation(batMitzvah, obriens, false);
        invite(batMitzvah, dan, true, false);
        invite(batMitzvah, guestOf, false, false);
        invitation(kiddush, obriens, true);
        // Dan is thereby counted at the kiddush but not listed in the menu report, and his choice
        // must not raise the bat mitzvah's Chicken total from 2 to 3.
        invite(kiddush, dan, true, true, chicken); // a choice from the other party's menu
        invite(kiddush, guestOf, false, true, pasta);

        const qint64 cohens = household(QStringLiteral("Friends"));
        const qint64 david = guest(cohens, 0, QStringLiteral("דוד"), QStringLiteral("כהן"), 60);
        invitation(kiddush, cohens, true);
        invite(kiddush, david, true, true, pasta);

        // The Null category here and the empty one of the O'Briens must end up on one "(Not
        // Categorized)" line. At the kiddush that line counts 3 invited: Dan, his guest and Zoe.
        const qint64 adlers = household(QVariant());
        // A child is the only member and the primary invitee, so this household has no guest of
        // type 0. Anything that looks up a household by its head alone would miss it.
        const qint64 zoe = guest(adlers, 2, QStringLiteral("Zoe"), QStringLiteral("Adler"), 8);
        invitation(kiddush, adlers, false);
        invite(kiddush, zoe, true, false);

        // Roles: an usher and a candle lighter at each party, one of them declined; Mary's role
        // names no role, Sam has none.
        const qint64 usher = role(QStringLiteral("Usher"));
        const qint64 candles = role(QStringLiteral("Candle Lighter"));
        // The tuples are party, guest and role. The role belongs to the Invitees row, that is to a
        // guest at one party, so the invitations above must already be inserted when the loop runs
        // its updates; an update that matches no row would change nothing.
        const std::tuple<qint64, qint64, QVariant> roles[] = {{batMitzvah, john, usher}, {batMitzvah, jane, candles},
                                                              {batMitzvah, mary, 999},   {kiddush, dan, candles},
                                                              {kiddush, david, usher}};
        for (const auto &[partyId, guestId, roleId] : roles)
            c.execute(QStringLiteral("UPDATE Invitees SET RoleID = ? WHERE PartyID = ? AND GuestID = ?"), {roleId, partyId, guestId});
        // The blanks around the address are there to be trimmed: the roles report must print "12
        // Oak Road" flush. Only this Smith household gets an address, so an address or home phone
        // beside anyone else would come from a wrong join.
        c.execute(QStringLiteral("UPDATE GroupIDs SET Address = ' 12 Oak Road ', City = 'Newton', State = 'MA', PostalCode = '02458', "
                                 "HPhone = '617-555-0100' WHERE GroupID = ?"),
                  {smiths});
        c.execute(QStringLiteral("UPDATE GroupIDs SET City = 'חיפה', Country = 'Israel' WHERE GroupID = ?"), {cohens});
        // John's work phone and business e-mail make one line; Jane's empty and Null columns none
        c.execute(QStringLiteral("UPDATE GuestNames SET WPhone = '555-0101', PMPhone = '555-0102', BusinessEMail = '555-0101', "
                                 "PersonalEMail = 'john@example.com' WHERE GuestID = ?"),
                  {john});
        // An empty text and a Null are stored side by side because both must be left out of the
        // contact lines; the business mobile number is the single line that remains.
        c.execute(QStringLiteral("UPDATE GuestNames SET WPhone = '', FPhone = NULL, BMPhone = '555-0199' WHERE GuestID = ?"), {jane});

        // Both Smith households share one formal name on purpose. A report that grouped by the
        // name alone would merge them, while the travel summary is expected to print two headings,
        // each with its own rooms.
        const QList<QPair<qint64, const char *>> formalNames = {
            {smiths, "The Smiths"}, {family, "The Smiths"}, {obriens, "The O'Briens"}, {cohens, "The Cohens"}, {adlers, "The Adlers"}};
        // The formal name sits on the invitation rows, so this runs after the last invitation()
        // call and names a household at each party it is invited to.
        for (const auto &[group, name] : formalNames)
            c.execute(QStringLiteral("UPDATE PartyDetails SET FormalLabel = ? WHERE GroupID = ?"), {QString::fromUtf8(name), group});
        travel(batMitzvah, smiths,
               QStringLiteral("ADate = '2027-04-30 00:00:00', ACarrier = 'Delta', Hotel = 'Marriott', "
                              "CheckInDate = '2027-04-30 00:00:00', CheckOutDate = '2027-05-04 00:00:00', AccNote = 'Sea view'"));
        // The three rooms differ in type, nights and smoking flag, so the hotel report's columns
        // can be checked row by row: nights 3, 2, 1 and ticks on, off, on for King, Queen and
        // Suite.
        room(batMitzvah, smiths, QStringLiteral("King"), 3, true);
        room(batMitzvah, smiths, QStringLiteral("Queen"), 2, false);
        room(batMitzvah, smiths, QStringLiteral("Suite"), 1, true);
        travel(batMitzvah, family,
               QStringLiteral("Hotel = 'Hilton', CheckInDate = '2027-04-29 00:00:00', CheckOutDate = '2027-05-04 00:00:00'"));
        room(batMitzvah, family, QStringLiteral("Double"), 5, false);
        // An empty hotel name together with a room: the room type Twin appears nowhere else, so
        // finding that word in a report shows that a household without a hotel was listed.
        travel(batMitzvah, obriens, QStringLiteral("Hotel = ''"));
        room(batMitzvah, obriens, QStringLiteral("Twin"), 1, false);
        // An arrival time without an arrival date. The arrival report must accept the time alone
        // as a sign of arrival, and the date column has nothing to print.
        travel(kiddush, obriens,
               QStringLiteral("ATime = '1899-12-30 14:05:00', Hotel = 'Marriott', CheckInDate = '2027-04-30 00:00:00', "
                              "CheckOutDate = '2027-05-04 00:00:00'"));
        // Nobody of this household attends. The hotel report still lists it with 0 in the party,
        // while the travel summary leaves it out.
        travel(kiddush, adlers, QStringLiteral("Hotel = 'Hilton', CheckInDate = '2027-04-30 00:00:00'"));
        room(kiddush, adlers, QStringLiteral("Single"), 2, true);
        // This household only leaves: it has departure data and a hotel, but no check-in and no
        // arrival date. The departure report must list it; the arrival report and the travel
        // summary must not, whatever its ride flag says.
        travel(kiddush, cohens,
               QStringLiteral("Hotel = 'Hilton', DDate = '2027-05-04 00:00:00', DTime = '1899-12-30 09:15:00', "
                              "DCarrier = 'El Al', Pickup = -1"));
    }

    // A role of the parties' event kind.
    qint64 role(const QString &name)
    {
        // The event type matches the default of party(), so the roles belong to the same kind of
        // event as the fixture's parties. The new id must be read before the next insert on this
        // connection replaces it.
        c.execute(QStringLiteral("INSERT INTO EventTypeRoles (EventTypeID, RoleName) VALUES (13, ?)"), {name});
        return c.lastInsertId();
    }

    // A party of the "Other Event" kind (6: a holiday-card occasion).
    qint64 party(const QString &name, const QVariant &date, const QVariant &time, int eventType = 13)
    {
        // All parties get the same host, address and style, so counting the caption "Given By:" in
        // a report counts its party headers. The city has blanks around it and the postal code is
        // Null, to exercise the address layout; true is stored as -1, here and in the helpers
        // below.
        c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName, GivenBy, [Date], [Time], Address, City, State, PostalCode, "
                                 "Notes, Style, FoodService, MenuSelectionRequired) VALUES (?, ?, 'The Levys', ?, ?, '12 Elm Street', "
                                 "' Newton ', 'MA', NULL, 'Kosher', 'Formal', 'Buffet', -1)"),
                  {eventType, name, date, time});
        return c.lastInsertId();
    }
    qint64 menu(qint64 partyId, const QString &item)
    {
        c.execute(QStringLiteral("INSERT INTO Menu (PartyID, MenuItem) VALUES (?, ?)"), {partyId, item});
        return c.lastInsertId();
    }
    qint64 household(const QVariant &category)
    {
        c.execute(QStringLiteral("INSERT INTO GroupIDs (Category) VALUES (?)"), {category});
        return c.lastInsertId();
    }
    qint64 guest(qint64 group, int type, const QString &first, const QString &last, const QVariant &age, bool guestOf = false)
    {
        // Age is a QVariant so that a caller can store Null. The method returns the GuestID, which
        // invite() and the updates of single guests need.
        c.execute(QStringLiteral("INSERT INTO GuestNames (GroupID, Type, GuestOf, GFName, GLName, Age) VALUES (?, ?, ?, ?, ?, ?)"),
                  {group, type, guestOf ? -1 : 0, first, last, age});
        return c.lastInsertId();
    }
    void invitation(qint64 partyId, qint64 group, bool answered, const QString &note = QString())
    {
        // Writes the household's invitation only; the guests are added one by one with invite(). A
        // test may therefore have invitees without an invitation row, as the role tests do.
        c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID, RSVPd, RSVPNote) VALUES (?, ?, ?, ?)"),
                  {partyId, group, answered ? -1 : 0, note});
    }
    void invite(qint64 partyId, qint64 guestId, bool primary, bool attending, const QVariant &menuId = QVariant())
    {
        // A default QVariant stores Null as the menu choice. The item is not checked against the
        // party's own menu, which is what lets the fixture give Dan an item of another party.
        c.execute(QStringLiteral("INSERT INTO Invitees (PartyID, GuestID, [Primary], Attending, MenuID) VALUES (?, ?, ?, ?, ?)"),
                  {partyId, guestId, primary ? -1 : 0, attending ? -1 : 0, menuId});
    }

    // Sets travel and hotel columns (assignments: "Column = value, ...") of an invitation.
    void travel(qint64 partyId, qint64 group, const QString &assignments)
    {
        // Column names cannot be bound as parameters and the set of columns differs from call to
        // call, so the assignments are pasted in as SQL. Callers pass literals and must double any
        // quote inside a value. The invitation has to exist, or the update matches no row.
        c.execute(QStringLiteral("UPDATE PartyDetails SET ") + assignments + QStringLiteral(" WHERE PartyID = ? AND GroupID = ?"),
                  {partyId, group});
    }
    void room(qint64 partyId, qint64 group, const QString &type, int nights, bool nonSmoking)
    {
        // A room hangs on the invitation's PartyGroupID, which the SELECT looks up from party and
        // household. Without that invitation the SELECT yields nothing and no room is stored,
        // without an error, so call invitation() first.
        c.execute(QStringLiteral("INSERT INTO HotelRooms (PartyGroupID, RoomType, NumNights, NonSmoking) "
                                 "SELECT PartyGroupID, ?, ?, ? FROM PartyDetails WHERE PartyID = ? AND GroupID = ?"),
                  {type, nights, nonSmoking ? -1 : 0, partyId, group});
    }

    // The report of a catalogue entry, configured in the catalogue's order.
    std::unique_ptr<IReportObject> report(const QString &name, const QString &sqlWhere, const QString &sqlOrderBy = QString(),
                                          const QString &dateFormat = QStringLiteral("mm/dd/yyyy"))
    {
        ::Report factory;
        std::unique_ptr<IReportObject> object = factory.GetNewReport(name);
        // A wrong report name ends the whole run here. The test macros return from the calling
        // function without a value, so they do not fit in a helper that returns an object.
        if (!object)
            qFatal("No report %s", qPrintable(name));
        // These patterns are told apart from the installed user patterns by their look. With them
        // the bat mitzvah prints as 05/01/2027 and 6:30 PM, whereas a report that uses the user's
        // patterns prints 01/05/2027 and 18:30.
        const QList<QPair<QString, QVariant>> properties = {{QStringLiteral("TimeFormat"), QStringLiteral("h:nn AP")},
                                                            {QStringLiteral("DateFormat"), dateFormat},
                                                            {QStringLiteral("ConnectionString"), fixture.databasePath()},
                                                            {QStringLiteral("SQLWhere"), sqlWhere},
                                                            {QStringLiteral("SQLOrderBy"), sqlOrderBy},
                                                            {QStringLiteral("Criteria"), QStringLiteral("Fixture criteria")},
                                                            {QStringLiteral("ReportName"), name}};
        for (const auto &property : properties) {
            if (!object->setProperty(property.first, property.second))
                qFatal("No property %s", qPrintable(property.first));
        }
        // The printer is set last, and a test may set another one on the returned report before it
        // calls run(), as the attendance test does to choose the starting orientation.
        object->setPrinter(ReportPrinter(printers));
        return object;
    }
};

// Parties of the given names (a null name: a party without one), each attended by the one guest
// of a household of its own, which answered; all removed again when it goes.
struct AttendanceParties
{
    GuestReportsDb &db;
    // Holds the parties created here and not those joined through attend(), so the destructor
    // leaves the shared fixture's parties in place.
    QList<qint64> parties;
    qint64 group = 0;

    AttendanceParties(GuestReportsDb &database, const QStringList &names, const QString &category = QStringLiteral("Neighbours"),
                      const QString &last = QStringLiteral("Levi"), const QString &first = QStringLiteral("Rina"))
        : db(database)
    {
        group = db.household(category);
        const qint64 guestId = db.guest(group, 0, first, last, 40);
        // Party number i is dated day i + 1 of January 2029, padded to two digits: the first is
        // 2029-01-01, the twentieth 2029-01-20. The dates are valid for up to 31 names. A null
        // name becomes a Null PartyName, which differs from an empty one.
        for (int i = 0; i < names.size(); ++i) {
            db.c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName, [Date]) VALUES (13, ?, ?)"),
                         {names.at(i).isNull() ? QVariant() : QVariant(names.at(i)), QStringLiteral("2029-01-%1 00:00:00").arg(i + 1, 2, 10, QLatin1Char('0'))});
            parties << db.c.lastInsertId();
            db.invitation(parties.last(), group, true);
            db.invite(parties.last(), guestId, true, true);
        }
    }
    // Also invited to an existing party, answered and attending.
    void attend(qint64 partyId)
    {
        // The household has exactly one guest, so the first row of the query is the right one and
        // its id need not be kept as a member.
        const qint64 guestId = db.c.query(QStringLiteral("SELECT GuestID FROM GuestNames WHERE GroupID = ?"), {group}).at(0, 0).toLongLong();
        db.invitation(partyId, group, true);
        db.invite(partyId, guestId, true, true);
    }
    ~AttendanceParties()
    {
        // The invitees are found through GuestNames, so they must go before the guests do.
        // Deleting by guest and household also removes what attend() added to the fixture's
        // parties; otherwise the next test would count one more household there.
        db.c.execute(QStringLiteral("DELETE FROM Invitees WHERE GuestID IN (SELECT GuestID FROM GuestNames WHERE GroupID = ?)"), {group});
        db.c.execute(QStringLiteral("DELETE FROM PartyDetails WHERE GroupID = ?"), {group});
        for (qint64 partyId : parties)
            db.c.execute(QStringLiteral("DELETE FROM Parties WHERE PartyID = ?"), {partyId});
        db.c.execute(QStringLiteral("DELETE FROM GuestNames WHERE GroupID = ?"), {group});
        db.c.execute(QStringLiteral("DELETE FROM GroupIDs WHERE GroupID = ?"), {group});
    }
    // The condition starts with " Where ", the form in which the other tests write their filters.
    // Limiting by household keeps the fixture's own attendance out of the columns under test.
    QString filter() const { return QStringLiteral(" Where GuestPartyAttendance.GroupID = %1 ").arg(group); }
};

// The document as pdftotext -layout reads it back.
QString guestReportsPdfText(const ReportDoc::Document &document)
{
    // The directory and the PDF vanish when the function returns, so the text is read completely
    // before that. A failed export gives an empty text, which then fails the caller's checks for
    // content.
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("report.pdf"));
    if (!ReportDoc::writePdf(document, pdf).isEmpty())
        return QString();
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The numbers that follow a caption in the text, in order (one per party block).
QList<int> guestReportsFigures(const QString &text, const QString &caption)
{
    QList<int> figures;
    // The caption is escaped because it may hold characters special to a pattern. A caption counts
    // only when blanks and then digits follow: "Chicken" beside a guest's name gives nothing,
    // while the summary line "Chicken 2" gives 2. A caption that is missing altogether gives an
    // empty list.
    QRegularExpressionMatchIterator it =
        QRegularExpression(QRegularExpression::escape(caption) + QStringLiteral("\\s+(\\d+)")).globalMatch(text);
    while (it.hasNext())
        figures << it.next().captured(1).toInt();
    return figures;
}

// Whether a line of the text holds the parts in this order, separated by blanks.
bool guestReportsHasLine(const QString &text, const QStringList &parts)
{
    QStringList escaped;
    for (const QString &part : parts)
        escaped << QRegularExpression::escape(part);
    // Other text may stand before the first part and between two parts, but a blank must adjoin
    // each part: {"The Smiths", "2", "Delta"} matches a line with a date between the 2 and the
    // carrier. Nothing is demanded after the last part, so a short number matches as the start of
    // a longer one.
    return QRegularExpression(QStringLiteral("^.*") + escaped.join(QStringLiteral("\\s+(?:.*\\s)?")), QRegularExpression::MultilineOption)
        .match(text)
        .hasMatch();
}

// The left of the print area on the page model: the footer's "Date Printed:" stands 180 twips in.
double guestReportsMargin(const ReportDoc::Document &document)
{
    // Column checks add a control's offset to this value, so they hold wherever the page margin
    // lies. The footer is looked up on the first page only; without it the result is -1, and the
    // column checks built on it then find the wrong place or nothing.
    for (const ReportDoc::Item &item : document.pages.first().items) {
        const auto *text = std::get_if<ReportDoc::TextItem>(&item);
        if (text && text->text.startsWith(QLatin1String("Date Printed:")))
            return text->rect.left() - 180;
    }
    return -1;
}

// The ticks of the check boxes whose square starts within width of left, page after page, top to bottom.
QList<bool> guestReportsTicksAt(const ReportDoc::Document &document, double left, double width)
{
    QList<bool> ticks;
    for (const ReportDoc::Page &page : document.pages) {
        std::vector<const ReportDoc::CheckBoxItem *> found;
        for (const ReportDoc::Item &item : page.items) {
            const auto *box = std::get_if<ReportDoc::CheckBoxItem>(&item);
            // Half a twip of slack on the left absorbs rounding, and the right end is excluded, so
            // neighbouring columns do not share a box. Each page is sorted by itself before its
            // ticks are added, because items need not be stored from top to bottom.
            if (box && box->rect.left() >= left - 0.5 && box->rect.left() < left + width)
                found.push_back(box);
        }
        std::stable_sort(found.begin(), found.end(), [](const auto *a, const auto *b) { return a->rect.top() < b->rect.top(); });
        for (const auto *box : found)
            ticks << box->checked;
    }
    return ticks;
}

// The words that follow a caption in the text, in order.
QStringList guestReportsWordsAfter(const QString &text, const QString &caption)
{
    QStringList words;
    // Unlike in the figures helper, the gap may hold blanks and tabs but no line end, so a caption
    // with nothing beside it gives no word. One word is taken: "Hotel:  Hilton" gives "Hilton".
    QRegularExpressionMatchIterator it = QRegularExpression(QRegularExpression::escape(caption) + QStringLiteral("[ \\t]+(\\S+)")).globalMatch(text);
    while (it.hasNext())
        words << it.next().captured(1);
    return words;
}

} // namespace

// Each test builds a report through GuestReportsDb, runs it, and reads the result as PDF text, as
// page items or as an export. The database is built once and shared, so a test that adds or alters
// rows must undo what later tests would notice. Exact counts, such as four invitations at the
// kiddush, depend on that.
class GuestReportsTest : public QObject
{
    Q_OBJECT
private:
    // The installed locale patterns are a plain pointer into this object, so it has to live until
    // cleanupTestCase() uninstalls it.
    std::unique_ptr<FixedLocalePatterns> m_patterns;
    std::unique_ptr<GuestReportsDb> m_db;

    // The report's PDF text; fails the test when the run fails.
    QString pdfOf(IReportObject &report)
    {
        // The error text is returned as the report's text, so a failed run shows its reason in the
        // message of the check that then fails, instead of an unexplained empty page.
        if (!report.run())
            return QStringLiteral("run failed: ") + report.errorText();
        return guestReportsPdfText(report.document());
    }

private slots:
    void initTestCase()
    {
        KELVORA_NEEDS_TOOL("pdftotext");
        // The month and day names in the expected texts are English, so the default locale is
        // fixed before any report runs. One test looks for dates shaped like "01 May 2027".
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Day first here, month first in the reports' DateFormat property: 30/04/2027 on a page
        // proves that the user's pattern was used, 05/01/2027 that the property was. The seconds
        // in the time pattern let the travel summary show that it drops them.
        m_patterns = std::make_unique<FixedLocalePatterns>(QStringList{QStringLiteral("dd/MM/yyyy")},
                                                           QStringList{QStringLiteral("HH:mm:ss")});
        LocalePatterns::install(m_patterns.get());
        m_db = std::make_unique<GuestReportsDb>();
    }
    void cleanupTestCase()
    {
        // The database goes first, while the patterns are still installed; then the pointer is
        // cleared before the test object, and the patterns with it, is destroyed.
        m_db.reset();
        LocalePatterns::install(nullptr);
    }

    // ---- shared pieces

    void namesText_data()
    {
        // Each pair is last name, then first name. The rows give the guests in the order in which
        // they are to be printed.
        QTest::addColumn<GuestNamePairs>("guests");
        QTest::addColumn<QString>("expected");
        using Names = GuestNamePairs;
        QTest::newRow("by last name") << Names{{"Jones", "Mary"}, {"Smith", "John"}, {"Smith", "Jane"}}
                                      << "Jones: Mary\r\nSmith: John, Jane";
        QTest::newRow("letter case makes a new line") << Names{{"Smith", "Sam"}, {"smith", "sara"}} << "Smith: Sam\r\nsmith: sara";
        QTest::newRow("one guest") << Names{{"O'Brien", "Dan"}} << "O'Brien: Dan";
        // An empty last name still gives the ": " and an empty first name still takes its place
        // before the comma. The one-line report's test of a partner without a last name looks for
        // lines that begin this way and expects none.
        QTest::newRow("empty names") << Names{{"", ""}, {"", "Al"}} << ": , Al";
        QTest::newRow("nobody") << Names{} << "";
    }
    void namesText()
    {
        QFETCH(GuestNamePairs, guests);
        QFETCH(QString, expected);
        QCOMPARE(GuestReports::namesText(guests), expected);
    }

    void categoryCondition_data()
    {
        // The function returns an optional, so the found column tells "no category condition"
        // apart from a condition on an empty category, as in the last row.
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("category");
        QTest::newRow("empty filter") << "" << false << "";
        QTest::newRow("no category") << " Where Parties.PartyID = 3 " << false << "";
        QTest::newRow("last") << " Where Parties.PartyID = 3 and Category = 'Family' " << true << "Family";
        // The doubled quote in the SQL literal must come back as one, and the value must end at
        // its closing quote rather than at the end of the filter.
        QTest::newRow("followed by another condition")
            << " Where Category = 'Mom''s side' and PartyDetails.RSVPd = -1 " << true << "Mom's side";
        // The words "Category = " stand inside another literal here. A plain text search would
        // stop there and return x; the expected answer is the real condition behind it.
        QTest::newRow("after another quoted value")
            << " Where Parties.PartyName = 'Category = ''x''' and GroupIDs.Category = 'Friends' " << true << "Friends";
        QTest::newRow("any letter case") << " where category='Work' " << true << "Work";
        // Only the household's category narrows the counts, so a column of the same name under
        // GuestPartyAttendance must not be taken for it.
        QTest::newRow("another table's category") << " Where GuestPartyAttendance.Category = 'Family' " << false << "";
        QTest::newRow("another comparison") << " Where Category <> 'Family' " << false << "";
        QTest::newRow("an empty category") << " Where Category = '' " << true << "";
    }
    void categoryCondition()
    {
        QFETCH(QString, filter);
        QFETCH(bool, found);
        QFETCH(QString, category);
        const std::optional<QString> condition = GuestReports::categoryCondition(filter);
        QCOMPARE(condition.has_value(), found);
        if (found)
            QCOMPARE(*condition, category);
    }

    void displayName_data()
    {
        QTest::addColumn<QVariantList>("parts");
        QTest::addColumn<QString>("expected");
        // The parts are title, first name, last name and suffix, joined by single blanks. A part
        // that is empty or Null must not leave a second blank behind.
        QTest::newRow("all") << QVariantList{"Dr.", "Ann", "Lee", "Jr."} << "Dr. Ann Lee Jr.";
        QTest::newRow("empty and null left out") << QVariantList{"", "Ann", QVariant(), "III"} << "Ann III";
        QTest::newRow("nothing") << QVariantList{"", "", "", QVariant()} << "";
    }
    void displayName()
    {
        QFETCH(QVariantList, parts);
        QFETCH(QString, expected);
        QCOMPARE(GuestReports::displayName(parts.at(0), parts.at(1), parts.at(2), parts.at(3)), expected);
    }

    // ---- the one-line RSVP report

    // An empty filter covers both invited parties, one header each, in date order; the names of a
    // household by last name, letter case telling names apart; the counts of the whole party.
    void rsvpEmptyFilter()
    {
        auto report = m_db->report(QStringLiteral("RSVPs - One-line"), QString());
        const QString text = pdfOf(*report);
        // The caption stands once in each party header, so its count is the number of parties
        // printed. The third party has no invitations and must not appear, which the check for its
        // date 05/03/2027 confirms.
        QCOMPARE(text.count(QLatin1String("Given By:")), 2);
        QVERIFY2(text.indexOf(QLatin1String("05/01/2027")) < text.indexOf(QLatin1String("05/02/2027")), qPrintable(text));
        QVERIFY2(!text.contains(QLatin1String("05/03/2027")), qPrintable(text));
        QVERIFY2(guestReportsHasLine(text, {"6:30 PM"}), qPrintable(text));
        // Mary's last name sorts before Smith, so her line comes first and carries the household's
        // other columns. The 2 is the number attending, John and Mary, not the three invited.
        QVERIFY2(guestReportsHasLine(text, {"Jones: Mary", "2", "Can't wait", "Mom's side"}), qPrintable(text));
        QVERIFY2(guestReportsHasLine(text, {"Smith: John, Jane"}), qPrintable(text));
        QVERIFY2(guestReportsHasLine(text, {"Smith: Sam", "2", "Family"}), qPrintable(text));
        QVERIFY2(guestReportsHasLine(text, {"smith: sara"}), qPrintable(text));
        QVERIFY2(guestReportsHasLine(text, {"O'Brien: Dan, Guest", "0"}), qPrintable(text));
        // Bat mitzvah: Smiths, Family and O'Briens make 3 invitations, two of them answered, with
        // 3 + 2 + 2 = 7 invitees, of whom John, Mary, Sam and sara attend. Kiddush: 4 invitations,
        // two answered, 3 + 2 + 1 + 1 = 7 invitees, of whom Dan, his guest and David attend.
        QCOMPARE(guestReportsFigures(text, QStringLiteral("# Invitations:")), (QList<int>{3, 4}));
        QCOMPARE(guestReportsFigures(text, QStringLiteral("# RSVPs:")), (QList<int>{2, 2}));
        QCOMPARE(guestReportsFigures(text, QStringLiteral("# Invitees:")), (QList<int>{7, 7}));
        QCOMPARE(guestReportsFigures(text, QStringLiteral("# Attendees:")), (QList<int>{4, 3}));
        // the household written in Hebrew, on the page model
        QVERIFY(Fixture::find(report->document(), QStringLiteral("כהן: דוד")));
    }

    // A partner entered without a last name prints beside the household's head, under the head's
    // last name, not on a line of its own above it.
    void rsvpPartnerWithoutLastName()
    {
        GuestReportsDb &db = *m_db;
        QList<qint64> added;
        // The guard captures the list by reference and runs however the test ends, including on a
        // failed check. These households must be gone afterwards, since later tests expect four
        // invitations at the kiddush again. Each group is recorded right after it is created, so a
        // test that stops halfway still removes it.
        const auto removeAdded = qScopeGuard([&] {
            for (const qint64 group : std::as_const(added))
                db.c.execute(QStringLiteral("DELETE FROM GroupIDs WHERE GroupID = ?"), {group});
        });
        const QList<std::tuple<QString, QString, QVariant>> households{
            {QStringLiteral("Tremblay"), QStringLiteral("Jean-François"), QStringLiteral("Geneviève")},
            {QStringLiteral("Işık"), QStringLiteral("İsmail"), QStringLiteral("Ayşe")}};
        for (const auto &[last, head, partner] : households) {
            const qint64 group = db.household(QStringLiteral("Friends"));
            added << group;
            const qint64 first = db.guest(group, 0, head, last, 40);
            const qint64 second = db.guest(group, 1, partner.toString(), QString(), 38);
            // The two households cover two ways of having no last name: one partner keeps what
            // guest() stores for a null string, the other has the column set to Null outright.
            // Both must print alike. The names also carry letters outside ASCII, including the
            // dotted and dotless Turkish i.
            if (last == QLatin1String("Işık"))
                db.c.execute(QStringLiteral("UPDATE GuestNames SET GLName = NULL WHERE GuestID = ?"), {second});
            db.invitation(db.kiddush, group, true);
            db.invite(db.kiddush, first, true, true);
            db.invite(db.kiddush, second, false, true);
        }
        auto report = db.report(QStringLiteral("RSVPs - One-line"), QStringLiteral(" Where Parties.PartyID = %1 ").arg(db.kiddush));
        const QString text = pdfOf(*report);
        QVERIFY(Fixture::find(report->document(), QStringLiteral("Tremblay: Jean-François, Geneviève")));
        QVERIFY2(guestReportsHasLine(text, {QStringLiteral("Işık: İsmail, Ayşe")}), qPrintable(text));
        // A line that begins with ": " would be a guest printed under an empty last name, which is
        // how a partner without one would look if the head's name were not used.
        QVERIFY2(!QRegularExpression(QStringLiteral("^\\s*: "), QRegularExpression::MultilineOption).match(text).hasMatch(), qPrintable(text));
    }

    // The counts cover the filter's category wherever it stands in the filter.
    void rsvpCountsOfCategory_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QList<int>>("counts"); // invitations, RSVPs, invitees, attendees of the first party
        QTest::addColumn<int>("parties");
        // The same party counted in whole and by category. Mom's side has one answered invitation
        // for 3 guests, of whom John and Mary attend; Family has one for 2, and both attend. %1 is
        // filled with the bat mitzvah's id when the test runs.
        QTest::newRow("no category") << QStringLiteral(" Where Parties.PartyID = %1 ") << QList<int>{3, 2, 7, 4} << 1;
        QTest::newRow("category followed by another condition")
            << QStringLiteral(" Where Category = 'Mom''s side' and Parties.PartyID = %1 ") << QList<int>{1, 1, 3, 2} << 1;
        QTest::newRow("category last") << QStringLiteral(" Where Parties.PartyID = %1 and GroupIDs.Category = 'Family' ")
                                       << QList<int>{1, 1, 2, 2} << 1;
    }
    void rsvpCountsOfCategory()
    {
        QFETCH(QString, filter);
        QFETCH(QList<int>, counts);
        QFETCH(int, parties);
        auto report = m_db->report(QStringLiteral("RSVPs - One-line"), filter.arg(m_db->batMitzvah));
        const QString text = pdfOf(*report);
        QCOMPARE(text.count(QLatin1String("Given By:")), parties);
        // value(0) gives 0 when the caption was not found, so a failed run shows up as a wrong
        // number instead of an access outside the list.
        QCOMPARE(guestReportsFigures(text, QStringLiteral("# Invitations:")).value(0), counts[0]);
        QCOMPARE(guestReportsFigures(text, QStringLiteral("# RSVPs:")).value(0), counts[1]);
        QCOMPARE(guestReportsFigures(text, QStringLiteral("# Invitees:")).value(0), counts[2]);
        QCOMPARE(guestReportsFigures(text, QStringLiteral("# Attendees:")).value(0), counts[3]);
    }

    // ---- the detailed RSVP report

    // A household invited to both parties, filtered by its category only, lists its other guests
    // once per party, after its primary invitee.
    void rsvpDetailByCategory()
    {
        // The filter names no party, so the household's guests match at both. Joining them by
        // household alone would list them twice in each party; a count of 2 for each name means
        // once per party.
        auto report = m_db->report(QStringLiteral("RSVPs - Detailed"), QStringLiteral(" Where Category = 'Mom''s side' "),
                                   QStringLiteral("ORDER BY Name"));
        const QString text = pdfOf(*report);
        QCOMPARE(text.count(QLatin1String("Given By:")), 2);
        for (const char *name : {"John Smith", "Jane Smith", "Mary Jones"})
            QCOMPARE(text.count(QLatin1String(name)), 2);
        // indexOf finds the first occurrence, so the order is checked in the first party's block:
        // John as the primary invitee, then his partner, then the child.
        const qsizetype john = text.indexOf(QLatin1String("John Smith"));
        const qsizetype jane = text.indexOf(QLatin1String("Jane Smith"));
        const qsizetype mary = text.indexOf(QLatin1String("Mary Jones"));
        QVERIFY2(john < jane && jane < mary, qPrintable(text));
        QVERIFY2(guestReportsHasLine(text, {"Smith", "Can't wait", "Mom's side"}), qPrintable(text));
        // John and Mary attend the bat mitzvah and nobody of the household attends the kiddush,
        // hence 2 and 0. The counts follow the category in the filter, as they do in the one-line
        // report.
        QCOMPARE(guestReportsFigures(text, QStringLiteral("# Invitations:")), (QList<int>{1, 1}));
        QCOMPARE(guestReportsFigures(text, QStringLiteral("# Attendees:")), (QList<int>{2, 0}));
    }

    // Every party's households; the primary invitee's box first whatever its type; boxes keep
    // their ticks in the text and spreadsheet exports.
    void rsvpDetailEmptyFilter()
    {
        auto report = m_db->report(QStringLiteral("RSVPs - Detailed"), QString());
        const QString text = pdfOf(*report);
        QCOMPARE(text.count(QLatin1String("Given By:")), 2);
        QCOMPARE(guestReportsFigures(text, QStringLiteral("# Attendees:")), (QList<int>{4, 3}));
        // Sara is the partner by type but the primary invitee, so her box must come before that of
        // Sam, the head.
        const qsizetype sara = text.indexOf(QLatin1String("sara smith"));
        const qsizetype sam = text.indexOf(QLatin1String("Sam Smith"));
        QVERIFY2(sara >= 0 && sara < sam, qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("Guest O'Brien")), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("Zoe Adler")), qPrintable(text));

        const QString exported = ReportExport::textOf(report->document(), {});
        // A ticked box becomes an X before the name in the text export. It is enough that one line
        // matches, because John, for example, attends one party and not the other; Jane and Zoe
        // attend none, so a line must begin with the bare name.
        for (const char *attending : {"John Smith", "Mary Jones", "sara smith", "Sam Smith", "Guest O'Brien"})
            QVERIFY2(QRegularExpression(QStringLiteral("^\\s*X\\s+") + QLatin1String(attending), QRegularExpression::MultilineOption)
                         .match(exported)
                         .hasMatch(),
                     qPrintable(exported));
        for (const char *absent : {"Jane Smith", "Zoe Adler"})
            QVERIFY2(QRegularExpression(QStringLiteral("^\\s*") + QLatin1String(absent), QRegularExpression::MultilineOption)
                         .match(exported)
                         .hasMatch(),
                     qPrintable(exported));

        QTemporaryDir out;
        const QString xlsx = out.filePath(QStringLiteral("rsvp.xlsx"));
        // writeXlsx returns an error text, empty on success. The sheet is then unpacked to
        // standard output, and boolean cells with the value 1 are counted in its XML, which shows
        // that ticks are exported as true values and not as text.
        QCOMPARE(ReportExport::writeXlsx(report->document(), xlsx), QString());
        KELVORA_NEEDS_TOOL("unzip");
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/worksheets/sheet1.xml")});
        unzip.waitForFinished(60000);
        // ticked: four answered households, and four attending guests at one party and three at the other
        QCOMPARE(QString::fromUtf8(unzip.readAllStandardOutput()).count(QStringLiteral("t=\"b\"><v>1</v>")), 4 + 4 + 3);
    }

    // ---- the menu selections report

    // Every party with a listed guest under its own header; guests without a choice or with another
    // party's item are not listed but counted; two items of equal text make one summary line.
    void menuSelections()
    {
        auto report = m_db->report(QStringLiteral("Guest Menu Selections"), QString());
        const QString text = pdfOf(*report);
        QCOMPARE(text.count(QLatin1String("Given By:")), 2);
        // The counts take in all who attend, listed or not. Bat mitzvah: John, Sam and sara are
        // the adults and Mary the child, 4 together. Kiddush: Dan, his guest and David, 3 adults
        // and no child.
        QCOMPARE(guestReportsFigures(text, QStringLiteral("# Adults:")), (QList<int>{3, 3}));
        QCOMPARE(guestReportsFigures(text, QStringLiteral("# Children:")), (QList<int>{1, 0}));
        QCOMPARE(guestReportsFigures(text, QStringLiteral("# Invitees:")), (QList<int>{4, 3}));
        QVERIFY2(guestReportsHasLine(text, {"Food Service Style:", "Buffet"}), qPrintable(text));
        // Within the bat mitzvah the order goes by last name and then first name, so Jones comes
        // before the two Smiths and John before Sam. The O'Briens' guest follows although O sorts
        // before S, because he belongs to the later party.
        const QList<qsizetype> at = {text.indexOf(QLatin1String("Mary Jones")), text.indexOf(QLatin1String("John Smith")),
                                     text.indexOf(QLatin1String("Sam Smith")), text.indexOf(QLatin1String("Guest O'Brien"))};
        QVERIFY2(at[0] >= 0 && at[0] < at[1] && at[1] < at[2] && at[2] < at[3], qPrintable(text));
        QVERIFY2(guestReportsHasLine(text, {"Mary Jones", "Chicken"}), qPrintable(text));
        QVERIFY2(guestReportsHasLine(text, {"Sam Smith", "Fish"}), qPrintable(text));
        // Each is left out for a reason of its own: Jane chose Fish but declined, sara attends
        // without a choice, Dan chose an item of the other party's menu, and Zoe does not attend.
        for (const char *absent : {"Jane Smith", "sara smith", "Dan O'Brien", "Zoe Adler"})
            QVERIFY2(!text.contains(QLatin1String(absent)), absent);
        // the summaries: one Chicken line with both items' choosers, Pasta for the two who chose it
        QCOMPARE(guestReportsFigures(text, QStringLiteral("Chicken")), (QList<int>{2}));
        QCOMPARE(guestReportsFigures(text, QStringLiteral("Fish")), (QList<int>{1}));
        QCOMPARE(guestReportsFigures(text, QStringLiteral("Pasta")), (QList<int>{2}));
        QVERIFY(Fixture::find(report->document(), QStringLiteral("דוד כהן")));
    }

    // The party's date keeps to one line in the RSVP headers, also with a month name.
    void partyDateOnOneLine_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("one-line") << "RSVPs - One-line";
        QTest::newRow("detailed") << "RSVPs - Detailed";
    }
    void partyDateOnOneLine()
    {
        QFETCH(QString, name);
        auto report = m_db->report(name, QString());
        // Replaces the pattern that report() has already set; the property can be set again until
        // the report runs. "dd mmm yyyy" is a wider form, such as 01 May 2027.
        QVERIFY(report->setProperty(QStringLiteral("DateFormat"), QStringLiteral("dd mmm yyyy")));
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        static const QRegularExpression partyDate(QStringLiteral("^\\d\\d [A-Z][a-z]{2} \\d{4}$"));
        int dates = 0;
        for (const ReportDoc::Page &page : report->document().pages)
            for (const ReportDoc::Item &item : page.items) {
                const auto *text = std::get_if<ReportDoc::TextItem>(&item);
                if (!text || !partyDate.match(text->text).hasMatch())
                    continue;
                ++dates;
                // lines holds the text as it was broken for its box. A single entry equal to the
                // whole text means that it was not wrapped.
                QCOMPARE(text->lines, QStringList{text->text});
            }
        // Without this check the test would pass if no date were found at all, because the
        // comparison above would then not run.
        QVERIFY(dates > 0);
    }

    // A location of three lines pushes the meal summary's row down instead of running under it.
    void menuSelectionsClearTheLocation()
    {
        // char(13, 10) is a carriage return and a line feed, so the address has two lines and the
        // city line makes the third.
        m_db->c.execute(QStringLiteral("UPDATE Parties SET Address = 'Temple Beth El' || char(13, 10) || '12 Elm Street' WHERE PartyID = ?"),
                        {m_db->batMitzvah});
        auto report = m_db->report(QStringLiteral("Guest Menu Selections"),
                                   QStringLiteral(" Where Parties.PartyID = %1 ").arg(m_db->batMitzvah));
        const bool ran = report->run();
        // The address is put back straight after the run and before the result is checked, because
        // a failed check leaves the function and later tests read the same party.
        m_db->c.execute(QStringLiteral("UPDATE Parties SET Address = '12 Elm Street' WHERE PartyID = ?"), {m_db->batMitzvah});
        QVERIFY2(ran, qPrintable(report->errorText()));
        // A copy of the page, kept for the rest of the test because location points into its
        // items.
        const ReportDoc::Page first = report->document().pages.first();
        const ReportDoc::TextItem *location = nullptr;
        for (const ReportDoc::Item &item : first.items) {
            const auto *text = std::get_if<ReportDoc::TextItem>(&item);
            if (text && text->text.startsWith(QLatin1String("Temple Beth El")))
                location = text;
        }
        QVERIFY(location);
        QCOMPARE(location->lines.size(), 3);
        for (const char *below : {"Meal Selection Summary:", "Food Service Style:", "Buffet"}) {
            const std::optional<ReportDoc::TextItem> item = Fixture::find(report->document(), QLatin1String(below));
            QVERIFY2(item, below);
            // The top of each item must lie at or below the bottom of the location's box, that is,
            // the row has moved down by the location's full height.
            QVERIFY2(item->rect.top() >= location->rect.bottom(), below);
        }
    }

    void menuSelectionsOfOneParty()
    {
        // The menu condition narrows the listed guests to those with Chicken, but the figures
        // below still cover everyone who attends: Fish stays 1 and the invitees stay 4.
        auto report = m_db->report(QStringLiteral("Guest Menu Selections"),
                                   QStringLiteral(" Where Parties.PartyID = %1 and Menu.MenuItem = 'Chicken' ").arg(m_db->batMitzvah));
        const QString text = pdfOf(*report);
        QCOMPARE(text.count(QLatin1String("Given By:")), 1);
        QVERIFY2(text.contains(QLatin1String("John Smith")), qPrintable(text));
        QVERIFY2(!text.contains(QLatin1String("Sam Smith")), qPrintable(text));
        // the summary and the counts cover the whole party
        QCOMPARE(guestReportsFigures(text, QStringLiteral("Fish")), (QList<int>{1}));
        QCOMPARE(guestReportsFigures(text, QStringLiteral("# Invitees:")), (QList<int>{4}));
    }

    // ---- the party statistics report

    // Every party, the one without invitations with zeros and no summary lines; the category lines
    // add up to the invited and attending totals, households without a category on one line.
    void partyStatistics()
    {
        // an empty filter: the fixture's parties and the two card parties every database holds
        QCOMPARE(pdfOf(*m_db->report(QStringLiteral("Party Statistics"), QString())).count(QLatin1String("Given By:")), 5);
        auto report = m_db->report(QStringLiteral("Party Statistics"), QStringLiteral(" Where Parties.EventTypeID = 13 "));
        const QString text = pdfOf(*report);
        QCOMPARE(text.count(QLatin1String("Given By:")), 3);
        QCOMPARE(guestReportsFigures(text, QStringLiteral("# Invitations Sent:")), (QList<int>{3, 4, 0}));
        QCOMPARE(guestReportsFigures(text, QStringLiteral("# RSVPs Received:")), (QList<int>{2, 2, 0}));
        // invited then attending on each line; the meal total beside the first
        QCOMPARE(guestReportsFigures(text, QStringLiteral("# Adults:")), (QList<int>{6, 3, 5, 3, 0, 0}));
        QCOMPARE(guestReportsFigures(text, QStringLiteral("# Children:")), (QList<int>{1, 1, 2, 0, 0, 0}));
        // Three totals per party. For the bat mitzvah they are 3 meals chosen by those attending
        // (John, Mary, Sam), 7 invited and 4 attending. Sara attends without a choice, which is
        // why the meals are one fewer than the guests.
        QCOMPARE(guestReportsFigures(text, QStringLiteral("Total:")), (QList<int>{3, 7, 4, 3, 7, 3, 0, 0, 0}));
        QVERIFY2(guestReportsHasLine(text, {"Style:", "Formal"}), qPrintable(text));

        // the summaries' columns on the page model, party after party
        const ReportDoc::Document &document = report->document();
        // The left edge of the print area is taken from the footer text, 180 twips in. The column
        // checks below add the left of each list and then the offset of the control within it.
        const double margin = report->document().pages.first().findText(QStringLiteral("Date Printed: 12/12/2026"))->rect.left() - 180;
        // Three lists stand side by side: invited by category at 165, attending by category at
        // 3780 and the menu items at 7665. Invited at the bat mitzvah, 2 + 2 + 3 = 7, and at the
        // kiddush, 3 + 1 + 3 = 7, match the totals. A category nobody attends from has no line in
        // the second list.
        QCOMPARE(Fixture::textsAt(document, margin + 165 + 60),
                 (QStringList{"(Not Categorized)", "Family", "Mom's side", "(Not Categorized)", "Friends", "Mom's side"}));
        QCOMPARE(Fixture::textsAt(document, margin + 165 + 2460), (QStringList{"2", "2", "3", "3", "1", "3"}));
        QCOMPARE(Fixture::textsAt(document, margin + 3780 + 60), (QStringList{"Family", "Mom's side", "(Not Categorized)", "Friends"}));
        QCOMPARE(Fixture::textsAt(document, margin + 3780 + 2460), (QStringList{"2", "2", "2", "1"}));
        QCOMPARE(Fixture::textsAt(document, margin + 7665 + 180), (QStringList{"Chicken", "Fish", "Pasta"}));
    }

    // A party's date in a long pattern prints whole within its box, wrapped or smaller, over no
    // other text ("Style:" beside it).
    void longPartyDatePrintsWithinItsBox_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char *name : {"en_US", "ru_RU", "he_IL", "de_DE"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void longPartyDatePrintsWithinItsBox()
    {
        QFETCH(QString, locale);
        const DefaultLocale language(locale);
        const QString pattern = QStringLiteral("dddd, mmmm d, yyyy");
        // The dates are read before they are changed and written back by the guard, since nearly
        // every other test relies on them. The party without a time or invitations is included, so
        // all three are restored.
        const Recordset stored = m_db->c.query(QStringLiteral("SELECT PartyID, [Date] FROM Parties WHERE EventTypeID = 13"));
        const auto restore = qScopeGuard([&] {
            for (const QVariantList &row : stored.rows())
                m_db->c.execute(QStringLiteral("UPDATE Parties SET [Date] = ? WHERE PartyID = ?"), {row.at(1), row.at(0)});
        });
        // A Wednesday at the end of September: in English the pattern gives "Wednesday, September
        // 29, 2027", long in both the day and the month name.
        m_db->c.execute(QStringLiteral("UPDATE Parties SET [Date] = '2027-09-29 00:00:00' WHERE EventTypeID = 13"));
        auto report = m_db->report(QStringLiteral("Party Statistics"), QStringLiteral(" Where Parties.EventTypeID = 13 "), QString(), pattern);
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        // The expected text is formatted under the same default locale and pattern as the
        // report's, so no translated day and month names need to be written out here.
        const QString date = ReportFormat::apply(QStringLiteral("2027-09-29 00:00:00"), pattern);
        int dates = 0;
        for (const ReportDoc::Page &page : report->document().pages) {
            for (const ReportDoc::Item &item : page.items) {
                const auto *text = std::get_if<ReportDoc::TextItem>(&item);
                if (!text || text->text != date)
                    continue;
                ++dates;
                // The text may be broken into lines, but joining them with blanks must give the
                // date back, so no word may be cut off or split.
                QCOMPARE(text->lines.join(QLatin1Char(' ')), date); // whole, its words on one or more lines
            }
            const QStringList overlaps = Fixture::overlaps(page);
            QVERIFY2(overlaps.isEmpty(), qPrintable(overlaps.join(QLatin1Char('\n'))));
        }
        // One date for each of the three parties. Otherwise a date that did not print whole would
        // simply not be found and the loop would pass over it.
        QCOMPARE(dates, 3);
    }

    // ---- the guests with roles report

    void addressBlock_data()
    {
        QTest::addColumn<QVariantList>("parts"); // address, city, state, postal code, country
        QTest::addColumn<QString>("expected");
        // The address has a line of its own, then city, state and postal code, then the country,
        // with CR LF between lines. A comma follows the city only if something comes after it, and
        // two blanks stand before the postal code.
        QTest::newRow("every part, trimmed") << QVariantList{" 12 Oak Road ", "Newton ", " MA", "02458", "USA"}
                                             << "12 Oak Road\r\nNewton, MA  02458\r\nUSA";
        QTest::newRow("a city alone, no comma after it") << QVariantList{QVariant(), " Newton ", "", QVariant(), ""} << "Newton";
        QTest::newRow("state and postal code without a city")
            << QVariantList{"", QVariant(), "MA", "02458", QVariant()} << "MA  02458";
        QTest::newRow("the country on the next line") << QVariantList{"", "Haifa", "", "", "Israel"} << "Haifa\r\nIsrael";
        QTest::newRow("a country alone") << QVariantList{"", "", "", "", " Israel "} << "Israel";
        QTest::newRow("the address alone") << QVariantList{"12 Oak Road", "", "", "", ""} << "12 Oak Road";
        QTest::newRow("the address and a country") << QVariantList{"12 Oak Road", "", "", "", "Israel"} << "12 Oak Road\r\nIsrael";
        // A part made only of blanks counts as empty, since the parts are trimmed first; no empty
        // lines may be left over.
        QTest::newRow("nothing") << QVariantList{QVariant(), QVariant(), "  ", QVariant(), ""} << "";
    }
    void addressBlock()
    {
        QFETCH(QVariantList, parts);
        QFETCH(QString, expected);
        QCOMPARE(GuestReports::addressBlock(parts.at(0), parts.at(1), parts.at(2), parts.at(3), parts.at(4)), expected);
    }

    void contactLines_data()
    {
        QTest::addColumn<QVariantList>("columns"); // work phone, personal mobile, business mobile, fax, e-mails
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("every column tagged")
            << QVariantList{"1", "2", "3", "4", "a@home", "a@work"}
            << QStringList{"(W) 1", "(PM) 2", "(WM) 3", "(F) 4", "(H) a@home", "(W) a@work"};
        // The work phone and the business e-mail share the tag (W), so the same value in both
        // makes the same line, and it is printed once. The fixture gives John such a pair to check
        // this in the report.
        QTest::newRow("equal lines once") << QVariantList{"555", "", "", "", "", "555"} << QStringList{"(W) 555"};
        QTest::newRow("empty and Null left out") << QVariantList{QVariant(), "", "7", QVariant(), "", QVariant()}
                                                 << QStringList{"(WM) 7"};
        QTest::newRow("none") << QVariantList{QVariant(), QVariant(), "", "", QVariant(), ""} << QStringList{};
    }
    void contactLines()
    {
        QFETCH(QVariantList, columns);
        QFETCH(QStringList, expected);
        QCOMPARE(SrptIndividualContact::contactLines(columns.at(0), columns.at(1), columns.at(2), columns.at(3), columns.at(4),
                                                     columns.at(5)),
                 expected);
    }

    // Every party's role holders, attending or not, by role under a grey band across the page;
    // each with name and address, the home phone and the own contact lines.
    void rolesEmptyFilter()
    {
        auto report = m_db->report(QStringLiteral("Guests with Roles"), QString(), QStringLiteral("ORDER BY GuestNames.GFName"));
        const QString text = pdfOf(*report);
        QVERIFY2(text.contains(QLatin1String("Guests with Roles")), qPrintable(text));
        const ReportDoc::Document &document = report->document();
        const QStringList all = Fixture::texts(document);
        // Candle lighters exist at both parties, Jane at one and Dan at the other, but the role
        // must have a single heading: the report groups by role and not by party.
        QCOMPARE(all.filter(QRegularExpression(QStringLiteral("^(Candle Lighter|Usher)$"))),
                 (QStringList{"Candle Lighter", "Usher"}));
        const QString smithsAddress = QStringLiteral("\r\n12 Oak Road\r\nNewton, MA  02458");
        // The expected order is by role, then by first name as the sort asks: Dan and Jane under
        // Candle Lighter, John and then David under Usher. The Hebrew first name sorts after the
        // Latin ones. Name and address form one text, which is why each entry is compared whole.
        const QStringList entries = {QStringLiteral("Dan O'Brien"), QStringLiteral("Jane Smith") + smithsAddress,
                                     QStringLiteral("John Smith") + smithsAddress, QStringLiteral("דוד כהן\r\nחיפה\r\nIsrael")};
        QList<qsizetype> at;
        for (const QString &entry : entries) {
            at << all.indexOf(entry);
            QVERIFY2(at.last() >= 0, qPrintable(entry + QLatin1Char('\n') + all.join(QLatin1Char('|'))));
        }
        QVERIFY2(std::is_sorted(at.begin(), at.end()), qPrintable(all.join(QLatin1Char('|'))));
        QVERIFY(all.indexOf(QStringLiteral("Usher")) < at[2]);
        // Mary has a RoleID that matches no role, and Sam and Zoe have none, so they must all be
        // missing although they are invited.
        for (const char *absent : {"Mary", "Sam", "Zoe"})
            QVERIFY2(!text.contains(QLatin1String(absent)), absent);
        // The caption is printed for each of the four role holders, but the number appears twice,
        // for Jane and John, whose household is the only one with a home phone.
        QCOMPARE(all.count(QStringLiteral("Home Phone:")), 4);
        QCOMPARE(all.count(QStringLiteral("617-555-0100")), 2);
        // John's lines, his work phone and business e-mail as one; Jane's business mobile alone
        QCOMPARE(all.filter(QRegularExpression(QStringLiteral("^\\("))),
                 (QStringList{"(WM) 555-0199", "(W) 555-0101", "(PM) 555-0102", "(H) john@example.com"}));
        QVERIFY2(guestReportsHasLine(text, {"Home Phone:", "617-555-0100"}), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("(H) john@example.com")), qPrintable(text));
    }

    // The events screen's roles command lists its own party's role holders; the catalogue's
    // conditions narrow the list.
    void rolesFiltered_data()
    {
        QTest::addColumn<bool>("eventsScreen");
        QTest::addColumn<QString>("filter"); // %1: the kiddush
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("events screen") << true << QString() << QStringList{"Roles / Honors", "Dan O'Brien", "דוד כהן"}
                                       << QStringList{"John Smith", "Jane Smith"};
        QTest::newRow("catalogue, attending") << false << " Where Invitees.Attending = -1 "
                                              << QStringList{"Dan O'Brien", "דוד כהן", "John Smith"} << QStringList{"Jane Smith"};
        // Two conditions at once: of the two candle lighters, only Jane holds the role outside the
        // kiddush. The heading Usher must disappear too, so no role may print without a holder.
        QTest::newRow("catalogue, a role of the other party") << false << " Where Invitees.PartyID <> %1 and "
                                                                           "EventTypeRoles.RoleName = 'Candle Lighter' "
                                                              << QStringList{"Jane Smith"}
                                                              << QStringList{"Dan O'Brien", "John Smith", "Usher"};
    }
    void rolesFiltered()
    {
        QFETCH(bool, eventsScreen);
        QFETCH(QString, filter);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, absent);
        std::unique_ptr<IReportObject> report;
        if (eventsScreen) {
            // This path takes the report name and all its properties from the events screen's own
            // code instead of report(), so it also checks that the report accepts each property
            // that code sets.
            const EventPrinting::Command command = EventPrinting::command(EventPrinting::List::Roles, qint32(m_db->kiddush));
            report = ::Report().GetNewReport(command.reportName);
            QVERIFY(report);
            const auto properties = EventPrinting::properties(command, {QStringLiteral("h:nn AP"), QStringLiteral("mm/dd/yyyy")},
                                                              m_db->fixture.databasePath(), QStringLiteral("Kiddush"));
            for (const auto &[name, value] : properties)
                QVERIFY2(report->setProperty(name, value), qPrintable(name));
            report->setPrinter(ReportPrinter(m_db->printers));
        } else {
            // The id is put in with replace() because not every row has a %1; arg() would warn
            // about a missing placeholder. A copy is edited, since replace() changes the string it
            // is called on.
            report = m_db->report(QStringLiteral("Guests with Roles"), QString(filter).replace(QLatin1String("%1"), QString::number(m_db->kiddush)));
        }
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        const QStringList all = Fixture::texts(report->document());
        const QString joined = all.join(QLatin1Char('|'));
        for (const QString &name : listed)
            QVERIFY2(joined.contains(name), qPrintable(name + QLatin1Char('\n') + joined));
        for (const QString &name : absent)
            QVERIFY2(!joined.contains(name), qPrintable(name + QLatin1Char('\n') + joined));
    }

    // An honour given to one person of a couple prints that person, by the single title that a
    // title written for the couple gives ("Mr. and Mrs." for the head, its second title for the
    // partner); the other partner is not named.
    void roleOfOnePartnerPrintsThatPerson_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<QString>("absent");
        QTest::newRow("the head") << 0 << "Mr. David Goldberg" << "Ruth";
        QTest::newRow("the partner") << 1 << "Mrs. Ruth Goldberg" << "David";
    }
    void roleOfOnePartnerPrintsThatPerson()
    {
        QFETCH(int, type);
        QFETCH(QString, printed);
        QFETCH(QString, absent);
        Connection &c = m_db->c;
        const qint64 gala = m_db->party(QStringLiteral("Gala"), QStringLiteral("2027-06-01 00:00:00"), QVariant());
        const qint64 group = m_db->household(QStringLiteral("Couple"));
        const qint64 role = m_db->role(QStringLiteral("Chuppah Pole Holder"));
        // Invitees go first and the household last, so no step has to find rows through others
        // already deleted. The party and the role are removed as well, which keeps the lists of
        // later tests as the fixture defines them.
        const auto cleanUp = qScopeGuard([&] {
            c.execute(QStringLiteral("DELETE FROM Invitees WHERE PartyID = ?"), {gala});
            c.execute(QStringLiteral("DELETE FROM EventTypeRoles WHERE RoleID = ?"), {role});
            c.execute(QStringLiteral("DELETE FROM Parties WHERE PartyID = ?"), {gala});
            c.execute(QStringLiteral("DELETE FROM GuestNames WHERE GroupID = ?"), {group});
            c.execute(QStringLiteral("DELETE FROM GroupIDs WHERE GroupID = ?"), {group});
        });
        const qint64 david = m_db->guest(group, 0, QStringLiteral("David"), QStringLiteral("Goldberg"), 50);
        const qint64 ruth = m_db->guest(group, 1, QStringLiteral("Ruth"), QStringLiteral("Goldberg"), 50);
        // Both partners carry the couple's title, once with "and" and once with "&". The report
        // must split either form: the head gets "Mr." and the partner "Mrs.".
        c.execute(QStringLiteral("UPDATE GuestNames SET GTitle = ? WHERE GuestID = ?"), {QStringLiteral("Mr. and Mrs."), david});
        c.execute(QStringLiteral("UPDATE GuestNames SET GTitle = ? WHERE GuestID = ?"), {QStringLiteral("Mr. & Mrs."), ruth});
        const qint64 holder = type == 0 ? david : ruth;
        // Both are invited and attend, but only the holder gets a role. The other partner is thus
        // in the data and would show up if the report printed the household rather than the
        // person.
        m_db->invite(gala, david, true, true);
        m_db->invite(gala, ruth, false, true);
        c.execute(QStringLiteral("UPDATE Invitees SET RoleID = ? WHERE PartyID = ? AND GuestID = ?"),
                  {role, gala, holder});
        auto report = m_db->report(QStringLiteral("Guests with Roles"), QStringLiteral(" Where Invitees.PartyID = %1 ").arg(gala));
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        const QString joined = Fixture::texts(report->document()).join(QLatin1Char('|'));
        // The texts are joined with bars, so a bar on both sides means that the entry is exactly
        // this name. The household has no address that could follow it.
        QVERIFY2(joined.contains(QLatin1Char('|') + printed + QLatin1Char('|')), qPrintable(joined));
        QVERIFY2(!joined.contains(absent), qPrintable(joined));
        QVERIFY2(!joined.contains(QLatin1String("Mrs. and")) && !joined.contains(QLatin1String(" and Mrs.")), qPrintable(joined));
    }

    // Many role holders: the titles on the first page alone, the entries in both columns, each
    // role's band across both.
    void rolesOverPages()
    {
        Connection &c = m_db->c;
        const qint64 gala = m_db->party(QStringLiteral("Gala"), QStringLiteral("2027-06-01 00:00:00"), QVariant());
        const qint64 group = m_db->household(QStringLiteral("Crew"));
        const auto cleanUp = qScopeGuard([&] {
            c.execute(QStringLiteral("DELETE FROM Invitees WHERE PartyID = ?"), {gala});
            c.execute(QStringLiteral("DELETE FROM Parties WHERE PartyID = ?"), {gala});
            c.execute(QStringLiteral("DELETE FROM GuestNames WHERE GroupID = ?"), {group});
            c.execute(QStringLiteral("DELETE FROM GroupIDs WHERE GroupID = ?"), {group});
        });
        const qint64 greeter = m_db->role(QStringLiteral("Greeter"));
        // Forty entries are too many for one page even in two columns. The numbers are padded to
        // two digits to give names of equal length, Helper00 to Helper39.
        for (int i = 0; i < 40; ++i) {
            const qint64 guestId = m_db->guest(group, 0, QStringLiteral("Helper%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Crew"), 20);
            m_db->invite(gala, guestId, i == 0, true);
            c.execute(QStringLiteral("UPDATE Invitees SET RoleID = ? WHERE PartyID = ? AND GuestID = ?"), {greeter, gala, guestId});
        }
        auto report = m_db->report(QStringLiteral("Guests with Roles"), QStringLiteral(" Where Invitees.PartyID = %1 ").arg(gala));
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        const ReportDoc::Document &document = report->document();
        QVERIFY(document.pageCount() >= 2);
        for (int page = 0; page < document.pageCount(); ++page) {
            const QStringList texts = document.pages.at(page).texts();
            QCOMPARE(texts.contains(QStringLiteral("Guests with Roles")), page == 0);
            QCOMPARE(texts.contains(QStringLiteral("Fixture criteria")), page == 0);
        }
        // the band: grey, across the print width (both columns)
        const ReportDoc::Page &first = document.pages.first();
        // The list holds one role, so a grey box on the first page can be taken for that role's
        // band; the heading must lie inside it.
        const ReportDoc::BoxItem *band = nullptr;
        for (const ReportDoc::Item &item : first.items) {
            if (const auto *box = std::get_if<ReportDoc::BoxItem>(&item); box && box->fill == QColor(128, 128, 128))
                band = box;
        }
        QVERIFY(band);
        // 12240 - 720 - 10 = 11510 twips, the width available on the upright Letter sheet of the
        // fake printer. Half of it, 5755, is where the second column begins.
        const double printWidth = 12240 - 720 - 10;
        QCOMPARE(band->rect.width(), printWidth);
        const ReportDoc::TextItem *heading = first.findText(QStringLiteral("Greeter"));
        QVERIFY(heading && band->rect.contains(heading->rect.center()));
        // entries in the left and in the right column of the first page, below the band
        const double left = band->rect.left();
        const QStringList leftColumn = Fixture::textsAt(document, left + 90).filter(QStringLiteral("Helper"));
        const QStringList rightColumn = Fixture::textsAt(document, left + printWidth / 2 + 90).filter(QStringLiteral("Helper"));
        QVERIFY2(!leftColumn.isEmpty() && !rightColumn.isEmpty(), qPrintable(rightColumn.join(QLatin1Char('|'))));
        // The two columns are searched over all pages, so the sum of 40 shows that each helper was
        // printed and that none stands at another position.
        QCOMPARE(leftColumn.size() + rightColumn.size(), 40);
        const std::optional<ReportDoc::TextItem> right = Fixture::find(document, rightColumn.first());
        // The entries of the right column must also end within the print width, not merely start
        // in it.
        QVERIFY(right->rect.right() <= band->rect.right());
    }

    // ---- the party attendance report

    // A filter that leaves no guest still prints the footer with the date it was printed.
    void attendanceWithoutRowsDated()
    {
        auto object = m_db->report(QStringLiteral("Guest Party Attendance"),
                                   QStringLiteral(" Where GuestPartyAttendance.Name = 'Nobody At All' "));
        const QString pdf = pdfOf(*object);
        QVERIFY2(guestReportsHasLine(pdf, {"Date Printed: 12/12/2026"}), qPrintable(pdf));
    }

    // Every attended party a column, by name; every guest a line by category and name, ticked
    // under the parties attended; the rotated party names stay rotated in RTF, the ticks in text.
    void attendanceEmptyFilter()
    {
        auto object = m_db->report(QStringLiteral("Guest Party Attendance"), QString());
        const QString pdf = pdfOf(*object);
        QVERIFY2(pdf.contains(QLatin1String("Attending")) && pdf.contains(QLatin1String("Kiddush")), qPrintable(pdf));
        // The cast reaches the report's controls and printer, which the common interface does not
        // show. On a reference it throws if the object is of another type.
        auto &report = dynamic_cast<Engine::Report &>(*object);
        // 1 is portrait and 2 landscape. Two party columns fit on an upright page.
        QCOMPARE(report.printer().orientation(), 1);
        QCOMPARE(report.control<Engine::Label>(QStringLiteral("lblPartyName0"))->caption, QStringLiteral("Kiddush"));
        QCOMPARE(report.control<Engine::Label>(QStringLiteral("lblPartyName1"))->caption, QStringLiteral("Noa's Bat Mitzvah"));
        // The fixture's third party has no attendees, so it gets no column and no third label is
        // created.
        QVERIFY(!report.control(QStringLiteral("lblPartyName2")));

        const ReportDoc::Document &document = report.document();
        QCOMPARE(document.pageCount(), 1);
        const ReportDoc::Page &page = document.pages.first();
        const ReportDoc::TextItem *john = page.findText(QStringLiteral("Smith, John"));
        QVERIFY(john);
        const double margin = john->rect.left() - 90;
        // The order goes by category first: the O'Briens' empty one, Family, Friends, then Mom's
        // side. Only those who attend some party have a line, so Jane and Zoe are missing.
        const QStringList names = {"O'Brien, Dan", "O'Brien, Guest", "Smith, Sam", "smith, sara", "כהן, דוד", "Jones, Mary", "Smith, John"};
        QCOMPARE(Fixture::textsAt(document, margin + 90),
                 QStringList({"Guest Party Attendance", "Fixture criteria", "Note: Parties with no attendees are not included."}) + names);
        // The number beside each name is how many parties the guest attends, one for every guest
        // of the fixture.
        QCOMPARE(Fixture::textsAt(document, margin + 2430), QStringList(names.size(), QStringLiteral("1")));
        // the boxes of each line, left to right: visible, and ticked under the party attended
        const QList<QList<bool>> ticked = {{true, false}, {true, false}, {false, true}, {false, true},
                                           {true, false}, {false, true}, {false, true}};
        for (int row = 0; row < names.size(); ++row) {
            const ReportDoc::TextItem *name = page.findText(names.at(row));
            QList<const ReportDoc::CheckBoxItem *> boxes;
            for (const ReportDoc::Item &item : page.items) {
                const auto *box = std::get_if<ReportDoc::CheckBoxItem>(&item);
                // A box belongs to a line when its top is 90 twips above that of the name, with
                // one twip allowed for rounding. There must be two, one per party, whether ticked
                // or not.
                if (box && qAbs(box->rect.top() - (name->rect.top() - 90)) < 1)
                    boxes << box;
            }
            QCOMPARE(boxes.size(), 2);
            std::sort(boxes.begin(), boxes.end(), [](auto *a, auto *b) { return a->rect.left() < b->rect.left(); });
            // The party columns begin at 2970 and are 790 apart, and each box is set 150 into its
            // column, so the second box stands at 2970 + 790 + 150 = 3910 from the margin.
            QCOMPARE(boxes.at(0)->rect.left(), margin + 2970 + 150);
            QCOMPARE(boxes.at(1)->rect.left(), margin + 2970 + 790 + 150);
            for (int column = 0; column < 2; ++column) {
                QVERIFY(boxes.at(column)->rect.width() > 0 && boxes.at(column)->rect.height() > 0);
                QCOMPARE(boxes.at(column)->checked, ticked.at(row).at(column));
            }
        }
        // the footer's date, as every report prints it
        QVERIFY(page.findText(QStringLiteral("Date Printed: 12/12/2026")));

        const QString text = ReportExport::textOf(document, {});
        // Returns the length of the line up to its X, or -1 if the line is not name, 1, X. That
        // length stands for the tick's column: John's bat mitzvah tick must end further right than
        // Dan's kiddush tick, which shows that the text export keeps the columns apart.
        const auto tickAt = [&text](const QString &name) {
            const QRegularExpressionMatch line =
                QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(name) + QStringLiteral("\\s+1\\s+X\\s*$"),
                                   QRegularExpression::MultilineOption)
                    .match(text.split(QLatin1Char('\n')).filter(name).value(0).trimmed());
            return line.hasMatch() ? line.captured(0).length() : -1;
        };
        QVERIFY2(tickAt(QStringLiteral("O'Brien, Dan")) > 0, qPrintable(text));
        QVERIFY2(tickAt(QStringLiteral("Smith, John")) > tickAt(QStringLiteral("O'Brien, Dan")) + 2, qPrintable(text));

        QTemporaryDir out;
        const QString rtfPath = out.filePath(QStringLiteral("attendance.rtf"));
        QCOMPARE(ReportExport::writeRtf(document, rtfPath), QString());
        QFile rtfFile(rtfPath);
        QVERIFY(rtfFile.open(QIODevice::ReadOnly));
        // Counts the turned captions, so a party name that is missing from the file fails the test
        // as well as one that lies flat. A guest's name is checked too, to show that not
        // everything is turned.
        int turned = 0;
        for (const QByteArray &shape : rtfFile.readAll().split('\n')) {
            const bool rotated = shape.contains("{\\sn rotation}{\\sv 17694720}");
            if (shape.contains("Kiddush") || shape.contains("Noa's Bat")) {
                QVERIFY2(rotated, shape.constData());
                ++turned;
            } else if (shape.contains("Smith, John")) {
                QVERIFY(!rotated);
            }
        }
        QCOMPARE(turned, 2);
    }

    // The party columns laid out by their number: the orientation, the titles' width, the message
    // beyond 14 and a column of guests without a party name left out.
    void attendanceColumns_data()
    {
        QTest::addColumn<QStringList>("parties");
        QTest::addColumn<int>("startOrientation");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("message");
        QTest::addColumn<QStringList>("laidOut"); // lblPartyName0, 1, ... (empty: none of that number)
        // The numbers are padded so that sorting as text gives the numeric order: "Party 02" comes
        // before "Party 10".
        const auto named = [](int count) {
            QStringList names;
            for (int i = 1; i <= count; ++i)
                names << QStringLiteral("Party %1").arg(i, 2, 10, QLatin1Char('0'));
            return names;
        };
        // With no party at all the layout is left alone: the starting orientation 2 stays, and the
        // titles keep their narrow width.
        QTest::newRow("none") << QStringList{} << 2 << 2 << false << QStringList{};
        // The limit lies between 9 and 10 columns. Each row starts in the opposite orientation, so
        // the report must really set the right one rather than keep what it was given.
        QTest::newRow("9 columns") << named(9) << 2 << 1 << false << named(9);
        QTest::newRow("10 columns") << named(10) << 1 << 2 << false << named(10);
        QTest::newRow("14 columns") << named(14) << 1 << 2 << false << named(14);
        // Up to 14 columns fit. From 15 on the first 14 are laid out, the rest are dropped, and a
        // single message is given.
        QTest::newRow("15 columns") << named(15) << 1 << 2 << true << named(14);
        QTest::newRow("20 columns") << named(20) << 1 << 2 << true << named(14);
        // The null string is a party without a name. It gets no visible column but uses up a
        // number and counts towards the 14, so of the 14 named parties only 13 are laid out and
        // the message appears.
        QTest::newRow("<> and 14 names") << QStringList{QString()} + named(14) << 1 << 2 << true << QStringList{QString()} + named(13);
        QTest::newRow("<> and 15 names") << QStringList{QString()} + named(15) << 1 << 2 << true << QStringList{QString()} + named(13);
        // The parties are created out of order on purpose. The report sorts them, with the
        // nameless one first, even ahead of a name that begins with a digit.
        QTest::newRow("<> beside 1st Birthday") << QStringList{"Party 01", "1st Birthday", QString()} << 2 << 1 << false
                                                << QStringList{QString(), "1st Birthday", "Party 01"};
        // One nameless and nine named parties make ten, enough for landscape, although only nine
        // columns are seen.
        QTest::newRow("<> counted for landscape") << QStringList{QString()} + named(9) << 1 << 2 << false
                                                  << QStringList{QString()} + named(9);
    }
    void attendanceColumns()
    {
        QFETCH(QStringList, parties);
        QFETCH(int, startOrientation);
        QFETCH(int, orientation);
        QFETCH(bool, message);
        QFETCH(QStringList, laidOut);
        AttendanceParties rows(*m_db, parties);
        ScriptedPrompts prompts;
        auto object = m_db->report(QStringLiteral("Guest Party Attendance"), rows.filter());
        ReportPrinter printer(m_db->printers);
        printer.setOrientation(startOrientation);
        object->setPrinter(printer);
        QVERIFY2(object->run(), qPrintable(object->errorText()));
        auto &report = dynamic_cast<Engine::Report &>(*object);
        QCOMPARE(report.printer().orientation(), orientation);
        // The titles are widened only when the page is landscape and there are columns to span;
        // the row without parties stays at 10620 even in landscape.
        const double titleWidth = orientation == 2 && !parties.isEmpty() ? 14400 : 10620;
        QCOMPARE(report.control<Engine::Label>(QStringLiteral("lblReportName"))->width, titleWidth);
        QCOMPARE(report.control<Engine::Label>(QStringLiteral("lblCriteria"))->width, titleWidth);
        const QList<Notice> notes = object->notes();
        QCOMPARE(notes.size(), message ? 1 : 0);
        if (message) {
            QCOMPARE(notes.first().text,
                     QStringLiteral("You have more parties than can be displyed on the report.  Some parties will not be shown."));
            QCOMPARE(notes.first().title, QStringLiteral("Kelvora Reports"));
        }
        double left = 2970;
        // Runs past the limit of 14 so that numbers 14 and 15 are seen to be missing. value()
        // gives a null string beyond the end of the list, which means that no control is expected
        // under that number.
        for (int i = 0; i < 16; ++i) {
            const auto *label = report.control<Engine::Label>(QStringLiteral("lblPartyName%1").arg(i));
            const auto *box = report.control<Engine::CheckBox>(QStringLiteral("chkAttendance%1").arg(i));
            const QString caption = laidOut.value(i);
            QCOMPARE(bool(label), !caption.isNull());
            QCOMPARE(bool(box), !caption.isNull());
            // The running left position is not advanced here, so a nameless party leaves no gap:
            // in the rows with one, label 1 stands at 2970, where label 0 would have stood.
            if (!label)
                continue;
            QCOMPARE(label->caption, caption);
            QCOMPARE(label->left, left);
            QCOMPARE(label->angle, 900);
            QCOMPARE(box->left, left + 150);
            // The box is bound to the column whose name is the party's, so the caption and the
            // field it reads have to be the same text.
            QCOMPARE(box->dataField, caption);
            // The box must be visible and fit into the 790 wide column and the line of 360 twips.
            QVERIFY(box->width > 0 && box->width <= 540 && box->height > 0 && box->top + box->height <= 360);
            left += 790;
        }
        // in landscape the logo ends 50 twips inside the printable width
        const auto *logo = report.control<Engine::Image>(QStringLiteral("imgLogo"));
        // In landscape the right edge must be at 15840 - 720 - 10 - 50 = 15060 twips. This also
        // holds for the row without parties, which stays landscape; in portrait the logo keeps its
        // left at 7380.
        if (orientation == 2)
            QCOMPARE(logo->left + logo->width, 15840 - 720 - 10 - 50.0);
        else
            QCOMPARE(logo->left, 7380.0);
    }

    // Two guests of one name and category keep a line each, each with the parties they attend.
    void attendanceGuestsOfOneName()
    {
        // No party of its own, just a second John Smith in the same category as the fixture's.
        // Unlike him he attends both parties, so merging the two would give one line with a wrong
        // number.
        AttendanceParties other(*m_db, {}, QStringLiteral("Mom's side"), QStringLiteral("Smith"), QStringLiteral("John"));
        other.attend(m_db->batMitzvah);
        other.attend(m_db->kiddush);
        auto object = m_db->report(QStringLiteral("Guest Party Attendance"), QStringLiteral(" Where GuestPartyAttendance.Category = 'Mom''s side' "));
        QVERIFY2(object->run(), qPrintable(object->errorText()));
        const ReportDoc::Document &document = object->document();
        const double margin = document.pages.first().findText(QStringLiteral("Jones, Mary"))->rect.left() - 90;
        // The first three texts in this column are the title, the criteria and the note, so they
        // are skipped.
        QCOMPARE(Fixture::textsAt(document, margin + 90).mid(3), (QStringList{"Jones, Mary", "Smith, John", "Smith, John"}));
        QStringList totals = Fixture::textsAt(document, margin + 2430);
        // The two John Smiths cannot be told apart by name, so which comes first is left open and
        // the totals are compared sorted: Mary 1, one John 1, the other 2.
        std::sort(totals.begin(), totals.end());
        QCOMPARE(totals, (QStringList{"1", "1", "2"}));
    }

    // ---- the arrival and departure report

    // Which households qualify, the ride column's heading by mode, and the running total after
    // each party.
    void arrivalsAndDepartures_data()
    {
        QTest::addColumn<QString>("reportName");
        QTest::addColumn<QString>("ride");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("absent");
        // The total runs on from party to party instead of starting again: the arrivals give 2
        // after the bat mitzvah and 2 + 2 = 4 after the kiddush.
        QTest::addColumn<QList<int>>("totals");
        // arrivals: the Smiths by date (bat mitzvah, 2 attending), the O'Briens by a time alone
        // (kiddush, 2); the Cohens' ride flag alone and the Adlers' empty carrier texts do not count
        QTest::newRow("arrival") << "Guest Arrival Information" << "Pickup?" << QStringList{"The Smiths", "The O'Briens"}
                                 << QStringList{"The Cohens", "The Adlers", "Dropoff?"} << QList<int>{2, 4};
        // departures: the Cohens by a carrier (kiddush, 1)
        QTest::newRow("departure") << "Guest Departure Information" << "Dropoff?" << QStringList{"The Cohens", "El Al"}
                                   << QStringList{"The Smiths", "The O'Briens", "Pickup?"} << QList<int>{1};
    }
    void arrivalsAndDepartures()
    {
        QFETCH(QString, reportName);
        QFETCH(QString, ride);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, absent);
        QFETCH(QList<int>, totals);
        Connection &c = m_db->c;
        // Rebuilds the formal names from the last name of each household's head, or of its child
        // where there is no head. They come out as the fixture set them, like the travel values
        // below, so nothing has to be put back afterwards.
        c.execute(QStringLiteral("UPDATE PartyDetails SET FormalLabel = 'The ' || (SELECT CASE GLName WHEN 'Smith' THEN 'Smiths' "
                                 "WHEN 'O''Brien' THEN 'O''Briens' WHEN 'כהן' THEN 'Cohens' ELSE 'Adlers' END FROM GuestNames "
                                 "WHERE GuestNames.GroupID = PartyDetails.GroupID AND Type IN (0, 2) ORDER BY Type LIMIT 1)"));
        c.execute(QStringLiteral("UPDATE PartyDetails SET ADate = '2027-04-30 00:00:00', ACarrier = 'Delta' WHERE PartyID = ? AND "
                                 "GroupID = (SELECT GroupID FROM GuestNames WHERE GFName = 'John')"),
                  {m_db->batMitzvah});
        c.execute(QStringLiteral("UPDATE PartyDetails SET ATime = '1899-12-30 14:05:00' WHERE PartyID = ? AND "
                                 "GroupID = (SELECT GroupID FROM GuestNames WHERE GFName = 'Dan')"),
                  {m_db->kiddush});
        c.execute(QStringLiteral("UPDATE PartyDetails SET Pickup = -1, DCarrier = 'El Al' WHERE PartyID = ? AND "
                                 "GroupID = (SELECT GroupID FROM GuestNames WHERE GFName = 'דוד')"),
                  {m_db->kiddush});
        // New against the fixture, which left these columns unset: empty texts must count as no
        // travel data, just as Null does, or the Adlers would be listed as arriving.
        c.execute(QStringLiteral("UPDATE PartyDetails SET ACarrier = '', ACarrierNo = '', ALocation = '', DLocation = '' WHERE PartyID = ? "
                                 "AND GroupID = (SELECT GroupID FROM GuestNames WHERE GFName = 'Zoe')"),
                  {m_db->kiddush});
        auto report = m_db->report(reportName, QString(), QStringLiteral("ORDER BY PartyDetails.FormalLabel"));
        const QString text = pdfOf(*report);
        QVERIFY2(text.contains(ride), qPrintable(text));
        for (const QString &name : listed)
            QVERIFY2(text.contains(name), qPrintable(name + QLatin1Char('\n') + text));
        for (const QString &name : absent)
            QVERIFY2(!text.contains(name), qPrintable(name + QLatin1Char('\n') + text));
        QCOMPARE(text.count(QLatin1String("Given By:")), totals.size());
        QCOMPARE(guestReportsFigures(text, QStringLiteral("Total:")), totals);
        // The date is day first, so it comes from the installed patterns and not from the
        // DateFormat property; the O'Briens' time must print without the 1899 day it is stored
        // with.
        if (reportName.contains(QLatin1String("Arrival"))) {
            // the date alone in the user's pattern, the time as a medium time, no stored text
            QVERIFY2(guestReportsHasLine(text, {"The Smiths", "2", "30/04/2027", "Delta"}), qPrintable(text));
            QVERIFY2(guestReportsHasLine(text, {"The O'Briens", "2", "14:05"}), qPrintable(text.mid(text.indexOf(QLatin1String("The O'B")) - 200)));
            QVERIFY2(!text.contains(QLatin1String("1899")), qPrintable(text));
        }
    }

    // A total beyond a 16-bit counter prints whole.
    void arrivalTotalBeyondSixteenBits()
    {
        Connection &c = m_db->c;
        const qint64 partyId = m_db->party(QStringLiteral("Convention"), QStringLiteral("2028-01-01 00:00:00"), QVariant());
        const qint64 group = m_db->household(QStringLiteral("Crowd"));
        // 33000 lies above 32767, the largest value of a signed 16-bit number. The recursive query
        // makes the guests in one statement, which is far quicker than as many calls of guest().
        // Guest 1 becomes the primary invitee in the next statement.
        c.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 33000) "
                                 "INSERT INTO GuestNames (GroupID, Type, GFName, GLName) SELECT ?, 1, 'Guest ' || i, 'Crowd' FROM n"),
                  {group});
        c.execute(QStringLiteral("INSERT INTO Invitees (PartyID, GuestID, [Primary], Attending) "
                                 "SELECT ?, GuestID, CASE WHEN GFName = 'Guest 1' THEN -1 ELSE 0 END, -1 FROM GuestNames WHERE GroupID = ?"),
                  {partyId, group});
        c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID, RSVPd, FormalLabel, ADate) VALUES (?, ?, -1, 'The Crowd', "
                                 "'2027-12-31 00:00:00')"),
                  {partyId, group});
        const auto cleanup = qScopeGuard([&] {
            c.execute(QStringLiteral("DELETE FROM Parties WHERE PartyID = ?"), {partyId});
            c.execute(QStringLiteral("DELETE FROM GroupIDs WHERE GroupID = ?"), {group});
        });
        auto report = m_db->report(QStringLiteral("Guest Arrival Information"), QStringLiteral(" Where Parties.PartyID = %1 ").arg(partyId));
        const QString text = pdfOf(*report);
        QCOMPARE(guestReportsFigures(text, QStringLiteral("Total:")), (QList<int>{33000}));
        QVERIFY2(guestReportsHasLine(text, {"The Crowd", "33000"}), qPrintable(text));
    }

    // Occasions of one name each get their header, and a block that would cross a page foot
    // starts on the next page.
    void partyStatisticsPages()
    {
        // Five parties share one name and differ in date, 10 to 14 September, so grouping by name
        // would give one header instead of five. Their event type 6 keeps them out of reports
        // filtered to type 13. They are left in the database, and without invitations they do not
        // enter the reports tested below.
        for (int i = 0; i < 5; ++i)
            m_db->party(QStringLiteral("New Year Cards"), QStringLiteral("2027-09-%1 00:00:00").arg(10 + i), QVariant(), 6);
        // the taller block of the bat mitzvah first, so the second occasion's block reaches the page foot
        auto report = m_db->report(QStringLiteral("Party Statistics"),
                                   QStringLiteral(" Where Parties.PartyName = 'New Year Cards' or Parties.PartyID = %1 ").arg(m_db->batMitzvah));
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        int headers = 0;
        for (const ReportDoc::Page &page : report->document().pages) {
            const QStringList texts = page.texts();
            const int onPage = int(texts.count(QStringLiteral("Given By:")));
            headers += onPage;
            // A complete block has three totals. If a block were split over two pages, one page
            // would hold a header with fewer than three and the other totals without a header.
            QCOMPARE(int(texts.count(QStringLiteral("Total:"))), 3 * onPage);
        }
        QCOMPARE(headers, 1 + 5);
        // Without a second page the check above would prove nothing about blocks at a page foot.
        QVERIFY(report->document().pageCount() > 1);
    }

    // ---- the hotel report

    // Every party with a household at a hotel under one header; per hotel its heading; per
    // household its attending members, its dates in the user's date pattern, one line per room and
    // its note on a second line only when it has one. An empty hotel name is not listed, rooms or not.
    void hotelReport()
    {
        auto report = m_db->report(QStringLiteral("Guest Hotel Information"), QString(), QStringLiteral("ORDER BY PartyDetails.FormalLabel"));
        const QString text = pdfOf(*report);
        QCOMPARE(text.count(QLatin1String("Given By:")), 2);
        QVERIFY2(text.indexOf(QLatin1String("05/01/2027")) < text.indexOf(QLatin1String("05/02/2027")), qPrintable(text));
        QVERIFY2(guestReportsHasLine(text, {"6:30 PM"}), qPrintable(text));
        // Hotels are in order of name within each party. At the kiddush the Adlers and the Cohens
        // share the Hilton, so they must come under one heading.
        QCOMPARE(guestReportsWordsAfter(text, QStringLiteral("Hotel:")), (QStringList{"Hilton", "Marriott", "Hilton", "Marriott"}));
        // The two Smith households differ in hotel, check-in date and rooms, so these two lines
        // show that each household is printed with its own data. The party header uses the
        // DateFormat property, these columns the user's pattern.
        QVERIFY2(guestReportsHasLine(text, {"The Smiths", "2", "30/04/2027", "King", "3", "04/05/2027"}), qPrintable(text));
        QVERIFY2(guestReportsHasLine(text, {"The Smiths", "2", "29/04/2027", "Double", "5", "04/05/2027"}), qPrintable(text));
        QVERIFY2(guestReportsHasLine(text, {"The Adlers", "0", "30/04/2027", "Single", "2"}), qPrintable(text));
        for (const char *absent : {"Twin", "00:00", "1899", "2027-"})
            QVERIFY2(!text.contains(QLatin1String(absent)), absent);

        const ReportDoc::Document &document = report->document();
        const double margin = guestReportsMargin(document);
        // the rooms beside their households, with nights and non-smoking ticks
        // (the footer's "of" and the party's notes share those columns)
        QStringList types = Fixture::textsAt(document, margin + 5130 + 90);
        types.removeAll(QStringLiteral("of"));
        // Double belongs to the Smiths at the Hilton, the next three to those at the Marriott, and
        // Single to the Adlers. The Cohens and the O'Briens have hotels without rooms and add
        // nothing here.
        QCOMPARE(types, (QStringList{"Double", "King", "Queen", "Suite", "Single"}));
        QStringList nights = Fixture::textsAt(document, margin + 5130 + 2250);
        nights.removeAll(QStringLiteral("Kosher"));
        QCOMPARE(nights, (QStringList{"5", "3", "2", "1", "2"}));
        QCOMPARE(guestReportsTicksAt(document, margin + 5130 + 3330, 450), (QList<bool>{false, true, false, true, true}));
        // attending members, and the one note under its household's line
        QCOMPARE(Fixture::textsAt(document, margin + 3420),
                 (QStringList{"# in Party", "2", "# in Party", "2", "Can't wait", "# in Party", "0", "1", "# in Party", "2"}));
        // The first household with this check-in date is the Smiths at the Marriott, since the one
        // at the Hilton checks in on the 29th. The note is theirs, so it must stand lower.
        const std::optional<ReportDoc::TextItem> smiths = Fixture::find(document, QStringLiteral("30/04/2027"));
        const std::optional<ReportDoc::TextItem> note = Fixture::find(document, QStringLiteral("Can't wait"));
        QVERIFY(smiths && note && note->rect.top() > smiths->rect.top());
    }

    // Each hotel of a party has one heading whatever the caller's sort, which orders the households
    // within their hotel.
    void hotelHeadings_data()
    {
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QStringList>("households"); // the kiddush's
        QTest::newRow("none") << QString() << QStringList();
        // Adler (Hilton), O'Brien (Marriott), then the Cohens' Hebrew name (Hilton)
        QTest::newRow("last name") << "ORDER BY GuestNames.GLName" << QStringList{"The Adlers", "The Cohens", "The O'Briens"};
        QTest::newRow("formal name descending")
            << "ORDER BY PartyDetails.FormalLabel DESC" << QStringList{"The Cohens", "The Adlers", "The O'Briens"};
        QTest::newRow("party name and hotel, as the catalogue offers")
            << "ORDER BY Parties.PartyName, PartyDetails.Hotel, GuestNames.GLName" << QStringList{"The Adlers", "The Cohens", "The O'Briens"};
    }
    void hotelHeadings()
    {
        QFETCH(QString, sort);
        QFETCH(QStringList, households);
        auto report = m_db->report(QStringLiteral("Guest Hotel Information"), QString(), sort);
        const QString text = pdfOf(*report);
        QCOMPARE(text.count(QLatin1String("Given By:")), 2);
        QCOMPARE(guestReportsWordsAfter(text, QStringLiteral("Hotel:")), (QStringList{"Hilton", "Marriott", "Hilton", "Marriott"}));
        if (!households.isEmpty()) {
            // The text is cut at the kiddush's date, so the positions are measured in that party's
            // block alone.
            const QString kiddush = text.mid(text.indexOf(QLatin1String("05/02/2027")));
            QList<qsizetype> at;
            for (const QString &household : households)
                at << kiddush.indexOf(household);
            QVERIFY2(at[0] >= 0 && at[0] < at[1] && at[1] < at[2], qPrintable(kiddush));
        }
    }

    // ---- the travel summary

    // Every party with an attending household that arrives on a date or checks in, under one
    // header with the counts of the whole party; households that only leave, or of which nobody
    // attends, are absent; two households of one formal name get a heading each with their own
    // rooms; every date and time in the user's patterns, without seconds.
    void travelSummary()
    {
        auto report = m_db->report(QStringLiteral("Guest Travel Summary"), QString(), QStringLiteral("ORDER BY PartyDetails.FormalLabel DESC"));
        const QString text = pdfOf(*report);
        QCOMPARE(text.count(QLatin1String("Given By:")), 2);
        // This report prints the party's own date in the user's pattern too, day first, unlike the
        // hotel report's header.
        QCOMPARE(text.count(QLatin1String("01/05/2027")), 1);
        QCOMPARE(text.count(QLatin1String("02/05/2027")), 1);
        QVERIFY2(text.indexOf(QLatin1String("01/05/2027")) < text.indexOf(QLatin1String("02/05/2027")), qPrintable(text));
        QVERIFY2(guestReportsHasLine(text, {"Date:", "01/05/2027"}), qPrintable(text));
        // The installed time pattern has seconds, which must be dropped: 18:30 is expected, and
        // both ":00:00" and "PM" are ruled out below.
        QVERIFY2(guestReportsHasLine(text, {"Time:", "18:30"}), qPrintable(text));
        QVERIFY2(guestReportsHasLine(text, {"Time:", "10:00"}), qPrintable(text));
        for (const char *absent : {"1899", "2027-", ":00:00", "18:30:00", "PM", "The Cohens", "The Adlers", "El Al", "Twin"})
            QVERIFY2(!text.contains(QLatin1String(absent)), absent);
        QCOMPARE(guestReportsFigures(text, QStringLiteral("# Invitations:")), (QList<int>{3, 4}));
        QCOMPARE(guestReportsFigures(text, QStringLiteral("# RSVPs:")), (QList<int>{2, 2}));
        QCOMPARE(guestReportsFigures(text, QStringLiteral("# Invitees:")), (QList<int>{7, 7}));
        QCOMPARE(guestReportsFigures(text, QStringLiteral("# Attendees:")), (QList<int>{4, 3}));
        // Both Smith households are listed at the bat mitzvah. The O'Briens appear once, at the
        // kiddush: at the bat mitzvah nobody of theirs attends and they have no travel dates.
        QCOMPARE(text.count(QLatin1String("The Smiths")), 2);
        QCOMPARE(text.count(QLatin1String("The O'Briens")), 1);
        // John and Mary, Sam and sara, Dan and his guest: each listed household has two who
        // attend.
        QCOMPARE(guestReportsFigures(text, QStringLiteral("# in Party:")), (QList<int>{2, 2, 2}));
        QCOMPARE(text.count(QLatin1String("Can't wait")), 1);
        QVERIFY2(guestReportsHasLine(text, {"Date:", "30/04/2027", "Hotel:", "Marriott"}), qPrintable(text));
        QVERIFY2(guestReportsHasLine(text, {"Carrier:", "Delta"}), qPrintable(text));
        QVERIFY2(guestReportsHasLine(text, {"Check-in:", "29/04/2027", "Check-out:", "04/05/2027"}), qPrintable(text));
        QVERIFY2(guestReportsHasLine(text, {"Time:", "14:05", "Hotel:", "Marriott"}), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("Sea view")), qPrintable(text));
        QCOMPARE(text.count(QLatin1String("Accomodations")), 3);
        QCOMPARE(text.count(QLatin1String("Requires Dropp-off")), 3);

        const ReportDoc::Document &document = report->document();
        const double margin = guestReportsMargin(document);
        // each household's own rooms under its heading: Mary Jones's household first (by its
        // lowest last name), then Sam and sara's; its note below its rooms
        QCOMPARE(Fixture::textsAt(document, margin + 3510 + 90), (QStringList{"King", "Queen", "Suite", "Double"}));
        const std::optional<ReportDoc::TextItem> first = Fixture::find(document, QStringLiteral("Sea view"));
        const std::optional<ReportDoc::TextItem> suite = Fixture::find(document, QStringLiteral("Suite"));
        QVERIFY(first && suite && first->rect.top() > suite->rect.top());
    }

    // The party's counts cover the whole party whatever the filter admits; the filter's own
    // households are listed with all their attending members.
    void travelSummaryCounts_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("smiths");
        // The filter picks the households but leaves the party's counts whole: 3, 2, 7 and 4 in
        // every row. The one-line RSVP report differs, as its counts shrink with the category.
        QTest::newRow("category") << " Where Category = 'Family' " << 1;
        // The filter matches Mary alone, yet her household must still show 2 in its party, so the
        // number may not be counted from the filtered rows.
        QTest::newRow("a guest of the household") << " where GuestNames.GFName = 'Mary' " << 1;
        QTest::newRow("the party") << " Where Parties.PartyID = %1 " << 2;
    }
    void travelSummaryCounts()
    {
        QFETCH(QString, filter);
        QFETCH(int, smiths);
        // Only the last row has a placeholder to fill; the other filters are passed on as they
        // are.
        auto report = m_db->report(QStringLiteral("Guest Travel Summary"), filter.contains(QLatin1String("%1")) ? filter.arg(m_db->batMitzvah) : filter);
        const QString text = pdfOf(*report);
        QCOMPARE(text.count(QLatin1String("Given By:")), 1);
        QCOMPARE(text.count(QLatin1String("The Smiths")), smiths);
        // Parentheses give a list of smiths entries, each 2; braces would make a list of the two
        // numbers instead.
        QCOMPARE(guestReportsFigures(text, QStringLiteral("# in Party:")), QList<int>(smiths, 2));
        QCOMPARE(guestReportsFigures(text, QStringLiteral("# Invitations:")), (QList<int>{3}));
        QCOMPARE(guestReportsFigures(text, QStringLiteral("# RSVPs:")), (QList<int>{2}));
        QCOMPARE(guestReportsFigures(text, QStringLiteral("# Invitees:")), (QList<int>{7}));
        QCOMPARE(guestReportsFigures(text, QStringLiteral("# Attendees:")), (QList<int>{4}));
    }

    // A household of three attending guests is listed once, with its three.
    void travelSummaryOneLinePerHousehold()
    {
        Connection &c = m_db->c;
        const qint64 partyId = m_db->party(QStringLiteral("Shabbat Dinner"), QStringLiteral("2027-06-05 00:00:00"), QVariant());
        const qint64 group = m_db->household(QStringLiteral("Friends"));
        const auto cleanup = qScopeGuard([&] {
            c.execute(QStringLiteral("DELETE FROM Parties WHERE PartyID = ?"), {partyId});
            c.execute(QStringLiteral("DELETE FROM GroupIDs WHERE GroupID = ?"), {group});
        });
        // The invitation must exist before the next line sets the formal name and the arrival date
        // on it.
        m_db->invitation(partyId, group, true);
        m_db->travel(partyId, group, QStringLiteral("FormalLabel = 'The Levis', ADate = '2027-06-04 00:00:00'"));
        // Ari is the head and the primary invitee, the other two are of type 1. Three matching
        // guests would give three headings if the report took one per guest rather than one per
        // household.
        for (const char *first : {"Ari", "Bina", "Chen"})
            m_db->invite(partyId, m_db->guest(group, first[0] == 'A' ? 0 : 1, QString::fromLatin1(first), QStringLiteral("Levi"), 40), first[0] == 'A', true);
        auto report = m_db->report(QStringLiteral("Guest Travel Summary"), QStringLiteral(" Where Parties.PartyID = %1 ").arg(partyId));
        const QString text = pdfOf(*report);
        QCOMPARE(text.count(QLatin1String("The Levis")), 1);
        QCOMPARE(guestReportsFigures(text, QStringLiteral("# in Party:")), (QList<int>{3}));
        QCOMPARE(guestReportsFigures(text, QStringLiteral("# Attendees:")), (QList<int>{3}));
    }
};

// Supplies main(), which runs the private slots in the order of their declaration. The class is
// declared in a .cpp file, so the moc output has to be included at the end.
QTEST_MAIN(GuestReportsTest)

#include "tst_guestreports.moc"
