/*
 * Prints seating plans by table and by guest, each from a UNION whose branches separate attending
 * guests with a seat from those with a table but no seat; the plan by table adds a branch for
 * tables where nobody is seated. At start a report opens a second connection for the answer counts
 * and sets its statement as the data source. Party headers are then filled through that connection
 * and detail names are put together from the row's name parts. At the end the connection is
 * closed.
 */
#include "reports_lib/rptseating.h"

#include "platform/connection.h"
#include "reports_lib/financecommon.h"
#include "reports_lib/guestreports.h"
#include "reports_lib/partyblock.h"
#include "reports_lib/reportcontrols.h"

using Engine::Field;
using Engine::Label;
using Engine::Section;

namespace {

// The party columns both statements start with.
const QString seatingReportParty = QStringLiteral(
    "Parties.PartyID AS PartyID, Parties.PartyName AS PartyName, Parties.GivenBy AS GivenBy, Parties.[Date] AS [Date], "
    "Parties.[Time] AS [Time], Parties.Address AS Address, Parties.City AS City, Parties.State AS State, "
    "Parties.PostalCode AS PostalCode, Parties.Style AS Style, Parties.FoodService AS FoodService, ");

// The attending guests with a table of their party, their menu choice when they made one.
const QString seatingReportGuestsFrom = QStringLiteral(
    "FROM Parties INNER JOIN (GuestNames INNER JOIN ((Invitees INNER JOIN Tables ON (Invitees.PartyID = Tables.PartyID) "
    "AND (Invitees.TableID = Tables.TableID)) LEFT JOIN Menu ON Invitees.MenuID = Menu.MenuID) "
    "ON GuestNames.GuestID = Invitees.GuestID) ON Parties.PartyID = Invitees.PartyID ");

// GuestID isn't printed, but UNION drops equal rows: without it, two unseated guests of one party
// with the same name and menu choice would merge into one line. The text ends without comma or
// blank, so whoever appends to it must add the separator.
const QString seatingReportNameParts = QStringLiteral(
    "Menu.MenuItem AS MenuItem, GuestNames.GTitle AS GTitle, GuestNames.GFName AS GFName, GuestNames.GLName AS GLName, "
    "GuestNames.GSuffix AS GSuffix, Invitees.GuestID AS GuestID");

// These two conditions differ only in the seat test, so an attending guest with a seat number
// falls into exactly one branch. Seat 0 means a table but no seat, and -1 is the stored yes.
const QString seatingReportSeated = QStringLiteral("Invitees.Seat <> 0 And Invitees.Attending = -1");
const QString seatingReportUnseated = QStringLiteral("Invitees.Seat = 0 And Invitees.Attending = -1");

// Positions that differ between the two party headers. Pairs are left and top, triples left, top
// and width; the counts have one left edge for their labels, four row tops and one left edge for
// the numbers. Both reports fill this by position, so moving a member here silently moves controls
// in both.
struct SeatingReportHeaderPlaces
{
    double givenByLabel[2], locationLabel[2], dateLabel[2], timeLabel[2];
    double givenBy[3], address[3], date[3], time[3];
    double countLabels;
    double countTops[4];
    double counts;
};

// Builds the controls the two party headers have in common. fillPartyHeader() later looks for
// txtAddress by name, so the names matter as well as the places.
void seatingReportPartyHeader(Section &header, const SeatingReportHeaderPlaces &p)
{
    ReportControls::addHeading(header, QStringLiteral("lblGivenBy"), QStringLiteral("Given By:"), p.givenByLabel[0], p.givenByLabel[1], 1035);
    ReportControls::addHeading(header, QStringLiteral("lblLocation"), QStringLiteral("Location:"), p.locationLabel[0], p.locationLabel[1],
                       1035);
    ReportControls::addHeading(header, QStringLiteral("lblDate"), QStringLiteral("Date:"), p.dateLabel[0], p.dateLabel[1], 630);
    ReportControls::addHeading(header, QStringLiteral("lblTime"), QStringLiteral("Time:"), p.timeLabel[0], p.timeLabel[1], 630);
    ReportControls::addText(header, QStringLiteral("txtGivenBy"), QStringLiteral("GivenBy"), p.givenBy[0], p.givenBy[1], p.givenBy[2]);
    // Bound to the street alone, but fillPartyHeader() replaces the text with the full location
    // including city, state and postal code; hence the explicit height of 540.
    ReportControls::addText(header, QStringLiteral("txtAddress"), QStringLiteral("Address"), p.address[0], p.address[1], p.address[2],
                       540);
    // No output format: the stored date and time print in the user's patterns.
    ReportControls::addText(header, QStringLiteral("txtDate"), QStringLiteral("Date"), p.date[0], p.date[1], p.date[2]);
    ReportControls::addText(header, QStringLiteral("txtTime"), QStringLiteral("Time"), p.time[0], p.time[1], p.time[2]);
    GuestReports::addAnswerCounts(header, p.countLabels, p.counts, {p.countTops[0], p.countTops[1], p.countTops[2], p.countTops[3]});
}

} // namespace

// ---- shared

RptSeating::RptSeating(const QString &definitionName, const QStringList &declared) : ContractReport(definitionName, declared) {}

// Defined here rather than in the header, because destroying the unique_ptr needs the complete
// Connection type, which the header only declares.
RptSeating::~RptSeating() = default;

// The counts get a connection of their own, made from the report's connection string, so that
// string must be set before reportStart(). A repeated call replaces and closes the earlier
// connection.
void RptSeating::openCounts()
{
    m_counts = std::make_unique<Connection>(dataControl().connectionString);
    FinanceReports::requireOpen(*m_counts);
}

void RptSeating::reportEnd()
{
    // Once this has run, fillPartyHeader() finds no connection and leaves the counts out.
    m_counts.reset();
}

// Works on the current row, so callers check hasRows() first.
void RptSeating::fillPartyHeader(Section &header)
{
    if (auto *address = header.control<Field>(QStringLiteral("txtAddress")))
        address->setText(PartyBlock::location(fieldValue(QStringLiteral("Address")), fieldValue(QStringLiteral("City")),
                                              fieldValue(QStringLiteral("State")), fieldValue(QStringLiteral("PostalCode"))));
    // No category is passed, so the counts cover the whole party, including invited guests who
    // have no table and don't appear in the list.
    if (m_counts)
        GuestReports::showAnswerCounts(
            header, GuestReports::answerCounts(*m_counts, fieldValue(QStringLiteral("PartyID")).toLongLong(), std::nullopt));
}

// Shared by both details. It reads the name parts from the row, so each statement must supply
// GTitle, GFName, GLName and GSuffix; for a table without seated guests all four are null.
void RptSeating::fillName()
{
    if (!hasRows())
        return;
    control<Field>(QStringLiteral("txtName"))
        ->setText(GuestReports::displayName(fieldValue(QStringLiteral("GTitle")), fieldValue(QStringLiteral("GFName")),
                                                fieldValue(QStringLiteral("GLName")), fieldValue(QStringLiteral("GSuffix"))));
}

// ---- by table

RptTableAssign::RptTableAssign(const QStringList &declared) : RptSeating(QStringLiteral("rptTableAssign"), declared)
{
    addTitles(pageHeader(), 10530);
    addStandardFooter();

    // The rows are sorted by table name before party. If a filter admits parties A and B and both
    // have a Table 1 and a Table 2, they arrive as A, B, A, B and this group breaks four times,
    // which is why the format step below counts the headers.
    const Group party = addGroup(QStringLiteral("ghPartyName"), QStringLiteral("gfPartyName"), QStringLiteral("PartyName"));
    party.header->height = 1620;
    seatingReportPartyHeader(*party.header, {{180, 195},
                                             {165, 540},
                                             {4935, 195},
                                             {4950, 540},
                                             {1260, 195, 3540},
                                             {1260, 540, 3525},
                                             {5565, 195, 1125},
                                             {5580, 540, 1155},
                                             6870,
                                             {195, 540, 900, 1260},
                                             8790});
    party.header->onFormat = [this, header = party.header] {
        // Returning before the counter changes means a header without a party doesn't use up the
        // one that prints.
        if (!hasRows() || fieldValue(QStringLiteral("PartyID")).isNull())
            return;
        // Only the first party header of a run prints.
        if (m_partyHeaders != 0) {
            // The section stays hidden for the rest of the run; reportStart() makes it visible
            // again.
            header->visible = false;
            return;
        }
        fillPartyHeader(*header);
        ++m_partyHeaders;
    };

    // One group per table of a party; "Not Seated" per party. Its heading stays with its first guest
    // and repeats on each page the table continues on.
    const Group table = addGroup(QStringLiteral("ghTable"), QStringLiteral("gfTable"), QStringLiteral("TableKey"));
    // The break is on TableKey rather than on the name, see statement() for how the key is formed.
    table.header->height = 780;
    table.header->keepTogether = Engine::KeepTogether::FirstDetail;
    table.header->repeatOnNewPage = true;
    ReportControls::addHeading(*table.header, QStringLiteral("lblTable"), QStringLiteral("Table:"), 90, 90, 780);
    ReportControls::addText(*table.header, QStringLiteral("txtTableName"), QStringLiteral("TableName"), 900, 90, 1980)->font.bold = true;
    ReportControls::addHeading(*table.header, QStringLiteral("lblNumSeats"), QStringLiteral("# Seats:"), 2880, 90, 780);
    ReportControls::addText(*table.header, QStringLiteral("txtNumSeats"), QStringLiteral("NumSeats"), 3690, 90, 450);
    ReportControls::addHeadingRow(*table.header, 465,
                                  {{"lblGuest", "Guest", 360, 2700},
                                   {"lblSeat", "Seat", 3255, 540},
                                   {"lblMenuSelection", "Menu Selection", 4230, 3555}});
    // Replaces an empty table name only. The group of guests without a seat already arrives with
    // the name "Not Seated" from the statement, so it isn't affected.
    table.header->onFormat = [this] {
        Field *name = control<Field>(QStringLiteral("txtTableName"));
        if (name->text().isEmpty())
            name->setText(QStringLiteral("Unseated"));
    };

    detail().height = 285;
    ReportControls::addText(detail(), QStringLiteral("txtName"), QString(), 360, 0, 2655);
    // Shows the two-digit text from the statement, so seat 3 prints as 03.
    ReportControls::addText(detail(), QStringLiteral("txtSeat"), QStringLiteral("FormatSeats"), 3285, 0, 450);
    ReportControls::addText(detail(), QStringLiteral("txtMenuSelection"), QStringLiteral("MenuItem"), 4215, 15, 3540);
    // Bound to the name parts but kept invisible; the name the reader sees is the one fillName()
    // writes to txtName.
    const char *hidden[4][2] = {{"txtTitle", "GTitle"}, {"txtFName", "GFName"}, {"txtLName", "GLName"}, {"txtSuffix", "GSuffix"}};
    for (const auto &part : hidden)
        ReportControls::addText(detail(), QString::fromLatin1(part[0]), QString::fromLatin1(part[1]), 8000, 0, 500)->visible = false;
    detail().onFormat = [this] { fillName(); };
}

// The filter goes into all three branches, and the one for empty tables joins just Parties and
// Tables. A filter naming a column of GuestNames or Invitees would therefore make the whole
// statement fail.
QString RptTableAssign::statement(const QString &sqlWhere)
{
    // Party 7 and table 12 give "7|12". The bar keeps the ids apart: party 1 with table 23 is
    // "1|23" and party 12 with table 3 is "12|3", which would both be "123" without it.
    const QString key = QStringLiteral("Parties.PartyID || '|' || Tables.TableID AS TableKey ");
    // UNION matches columns by position and takes their names from this first branch, so a column
    // added here must be added to the other two at the same place. In the empty branch the seven
    // nulls after NumSeats stand for FormatSeats and the six columns of seatingReportNameParts.
    // FormatSeats is padded because it is sorted as text: "03" comes before "12", where a plain
    // "3" would come after it.
    const QString seated =
        QStringLiteral("SELECT ") + seatingReportParty
        + QStringLiteral("Tables.TableName AS TableName, Tables.NumSeats AS NumSeats, printf('%02d', Invitees.Seat) AS FormatSeats, ")
        + seatingReportNameParts + QStringLiteral(", Tables.TableID AS TableID, ") + key + seatingReportGuestsFrom;
    // A table at which no attending guest has a seat is listed empty, whatever its name.
    const QString empty = QStringLiteral("UNION SELECT ") + seatingReportParty
                          + QStringLiteral("Tables.TableName, Tables.NumSeats, Null, Null, Null, Null, Null, Null, Null, "
                                           "Tables.TableID, Parties.PartyID || '|' || Tables.TableID "
                                           "FROM Parties INNER JOIN Tables ON Parties.PartyID = Tables.PartyID ");
    // Reusing the seated condition keeps this branch the exact opposite of the first. A table
    // whose attending guests all have seat 0 is listed here as empty, and those guests appear
    // under "Not Seated".
    const QString emptyCondition =
        QStringLiteral("NOT EXISTS (SELECT 1 FROM Invitees WHERE Invitees.PartyID = Tables.PartyID AND Invitees.TableID = "
                       "Tables.TableID AND ")
        + seatingReportSeated + QLatin1Char(')');
    // The key stops after the bar, "7|" for party 7, so the unseated guests of a party form one
    // group whichever table they were given. TableID is null for the same reason: a real id would
    // split them in the sort.
    const QString unseated = QStringLiteral("UNION SELECT ") + seatingReportParty + QStringLiteral("'Not Seated', Null, Null, ")
                             + seatingReportNameParts + QStringLiteral(", Null, Parties.PartyID || '|' ") + seatingReportGuestsFrom;
    // Only the last part carries an ORDER BY, since SQL allows it just once, at the end of a
    // UNION, where it sorts the combined rows. PartyID and TableID follow the name so that the
    // rows of two tables with one name don't mix and TableKey breaks once for each.
    return composeQuery(seated, sqlWhere, seatingReportSeated, QString())
           + composeQuery(empty, sqlWhere, emptyCondition, QString())
           + composeQuery(unseated, sqlWhere, seatingReportUnseated,
                          QStringLiteral("ORDER BY TableName COLLATE USERLOCALE, PartyID, TableID, FormatSeats"));
}

void RptTableAssign::reportStart()
{
    // Undoes what formatting the header left behind. Without these two lines a second run of the
    // same report object would print no party header at all.
    m_partyHeaders = 0;
    section(QStringLiteral("ghPartyName"))->visible = true;
    standardStart();
    openCounts();
    dataControl().source = statement(sqlWhere());
}

// ---- by guest

RptGuestTables::RptGuestTables(const QStringList &declared) : RptSeating(QStringLiteral("rptGuestTables"), declared)
{
    addTitles(pageHeader(), 10620);
    addStandardFooter();

    const Group party = addGroup(QStringLiteral("ghPartyName"), QStringLiteral("gfPartyName"), QStringLiteral("PartyName"));
    party.header->height = 1860;
    // Same controls as in the plan by table with other places; the order of the values is that of
    // SeatingReportHeaderPlaces.
    seatingReportPartyHeader(*party.header, {{180, 105},
                                             {165, 450},
                                             {5430, 105},
                                             {5430, 450},
                                             {1170, 105, 4050},
                                             {1170, 450, 4050},
                                             {6120, 105, 1155},
                                             {6120, 450, 1155},
                                             7560,
                                             {105, 450, 810, 1125},
                                             9150});
    ReportControls::addHeading(*party.header, QStringLiteral("lblNotes"), QStringLiteral("Notes:"), 180, 1488, 900);
    // Stands below the last row of counts, which starts at 1125, hence the taller header of 1860.
    // Of the two seating statements only this report's selects Notes.
    ReportControls::addText(*party.header, QStringLiteral("txtNotes"), QStringLiteral("Notes"), 1176, 1488, 9156);
    // There is no counter here as in RptTableAssign: the header is filled and printed whenever the
    // party name changes from one row to the next.
    party.header->onFormat = [this, header = party.header] {
        if (hasRows())
            fillPartyHeader(*header);
    };

    // A group without a key field, used for the column headings above the guests.
    const Group headings = addGroup(QStringLiteral("ghDetail"), QStringLiteral("gfDetail"));
    headings.header->height = 420;
    const QList<Label *> columns = ReportControls::addHeadingRow(*headings.header, 105,
                                                                 {{"lblGuest", "Guest", 90, 3060},
                                                                  {"lblTable", "Table", 3330, 1980},
                                                                  {"lblSeat", "Seat", 5490, 630},
                                                                  {"lblMenuSelection", "Menu Selection", 6240, 3840}});
    columns.at(1)->top = 90; // the table's heading stands a little higher

    detail().height = 285;
    ReportControls::addText(detail(), QStringLiteral("txtName"), QString(), 90, 0, 3060);
    ReportControls::addText(detail(), QStringLiteral("txtTable"), QStringLiteral("TableName"), 3330, 0, 1980);
    // Takes the seat number as stored; no padded text is needed because this list isn't sorted by
    // seat.
    ReportControls::addText(detail(), QStringLiteral("txtSeat"), QStringLiteral("Seat"), 5490, 0, 630);
    ReportControls::addText(detail(), QStringLiteral("txtMenuSelection"), QStringLiteral("MenuItem"), 6240, 0, 3840);
    detail().onFormat = [this] { fillName(); };
}

QString RptGuestTables::statement(const QString &sqlWhere)
{
    // There are two branches and none for empty tables, as each line here stands for a guest. The
    // filter may also name columns of GuestNames, Invitees and Menu, because both branches use the
    // same join.
    const QString seated = QStringLiteral("SELECT ") + seatingReportParty
                           + QStringLiteral("Parties.Notes AS Notes, Tables.TableName AS TableName, Tables.NumSeats AS NumSeats, "
                                            "Invitees.Seat AS Seat, ")
                           + seatingReportNameParts + QLatin1Char(' ') + seatingReportGuestsFrom;
    // The literal and the two nulls take the places of TableName, NumSeats and Seat in the first
    // branch. "Not Seated" still means that the guest has a table: the join to Tables is an inner
    // one, so an attending guest without a table is in neither branch.
    const QString unseated = QStringLiteral("UNION SELECT ") + seatingReportParty
                             + QStringLiteral("Parties.Notes, 'Not Seated', Null, Null, ") + seatingReportNameParts
                             + QLatin1Char(' ') + seatingReportGuestsFrom;
    // The sort uses the column names of the first branch and covers both, so guests without a seat
    // stand among the others by name rather than at the end. Party isn't part of it: guests of
    // several parties are mixed by last name.
    return composeQuery(seated, sqlWhere, seatingReportSeated, QString())
           + composeQuery(unseated, sqlWhere, seatingReportUnseated,
                          QStringLiteral("ORDER BY GLName COLLATE USERLOCALE, GSuffix COLLATE USERLOCALE, GFName COLLATE USERLOCALE"));
}

// Nothing has to be reset for a second run, since this report's party header never hides itself.
void RptGuestTables::reportStart()
{
    openCounts();
    standardStart();
    dataControl().source = statement(sqlWhere());
}
