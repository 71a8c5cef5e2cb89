/*
 * Builds a guest list grouped by party. The constructor lays out the bands; reportStart then runs
 * one query for the printed rows, one for the guests of the parties in those rows and one for head
 * counts per party, and keeps the last two in hashes. While pages are formatted nothing is
 * queried: the party header selects its party's household table and shows the counts, and each
 * detail row looks its household up in that table. The detail therefore relies on its party's
 * header having been formatted first. reportEnd empties the hashes.
 */
#include "reports_lib/rptguestlist.h"

#include "platform/connection.h"
#include "platform/localetext.h"
#include "platform/preparedstatement.h"
#include "platform/sqltext.h"
#include "reports_lib/definitions.h"
#include "reports_lib/financecommon.h"
#include "reports_lib/guestreports.h"
#include "reports_lib/partyblock.h"
#include "reports_lib/reportcontrols.h"

#include <QSet>

using Engine::Field;
using Engine::Label;

namespace {

// The counts join leaves out the Parties table, so a filter has to pass through countFilter before
// it is combined with this text.
const QString guestListCountsFrom = QStringLiteral(
    "FROM (GroupIDs INNER JOIN GuestNames ON GroupIDs.GroupID = GuestNames.GroupID) INNER JOIN Invitees ON "
    "GuestNames.GuestID = Invitees.GuestID ");

// The default height of 270 fits a one-line caption; a caption with a line break passes a larger
// one.
Label *guestListHeading(Engine::Section &section, const QString &name, const QString &caption, double left, double width,
                        double height = 270)
{
    Label *label = ReportControls::addHeading(section, name, caption, left, 90, width);
    label->height = height;
    return label;
}

} // namespace

// The join yields a row for each invited guest of a household; the condition Primary = -1 keeps
// the primary invitee's. PartyDetails is matched on household and party both, since a household
// invited to two parties has labels for each.
QString RptGuestList::householdsQuery(const QString &sqlWhere, const QString &sqlOrderBy)
{
    // Both tables have a Notes column: each gets its own name.
    const QString selectFrom = QStringLiteral(
        "SELECT [Parties].[PartyID], [Parties].[PartyName], [Parties].[GivenBy], [Parties].[Date], [Parties].[Time], "
        "[Parties].[Address], [Parties].[City], [Parties].[State], [Parties].[PostalCode], [Parties].[Country], "
        "[Parties].[Notes] AS PartyNotes, [PartyDetails].[FormalLabel], [PartyDetails].[CasualLabel], [GroupIDs].[HPhone], "
        "[GroupIDs].[Notes] AS GroupNotes, [GroupIDs].[Category], [PartyDetails].[GroupID] AS HouseholdID "
        "FROM Parties INNER JOIN (((GroupIDs INNER JOIN GuestNames ON GroupIDs.GroupID = GuestNames.GroupID) "
        "INNER JOIN PartyDetails ON GroupIDs.GroupID = PartyDetails.GroupID) "
        "INNER JOIN Invitees ON GuestNames.GuestID = Invitees.GuestID) ON "
        "(Parties.PartyID = Invitees.PartyID) AND (Parties.PartyID = PartyDetails.PartyID) ");
    // The party comes first, so each party's households stay together under one header.
    QString order = QStringLiteral("ORDER BY ") + GuestReports::partyOrder();
    // The caller's columns only order households within a party. When there are none, no comma is
    // added, which would leave the ORDER BY unfinished.
    const QString callers = GuestReports::sortColumns(sqlOrderBy);
    if (!callers.isEmpty())
        order += QStringLiteral(", ") + callers;
    return composeQuery(selectFrom, sqlWhere, QStringLiteral("Invitees.[Primary] = -1"), order);
}

// Example: Parties.PartyID = 5 AND GroupIDs.Category = 'Parties.A' becomes PartyID = 5 AND
// GroupIDs.Category = 'Parties.A'. The quoted value is data and has to stay as it is.
QString RptGuestList::countFilter(const QString &sqlWhere)
{
    QList<SqlText::Piece> pieces = SqlText::splitAtLiterals(sqlWhere);
    for (SqlText::Piece &piece : pieces)
        if (!piece.literal)
            piece.text.remove(QStringLiteral("Parties."), Qt::CaseSensitive);
    return SqlText::joinPieces(pieces);
}

QString RptGuestList::countsQuery(const QString &countFilter)
{
    // Count skips nulls, and a CASE without ELSE gives null, so each CASE counts just its own
    // guests. Types 0, 1, 2 and 2 give 4 guests, 2 adults and 2 children. A guest whose Type is
    // null or above 2 is in NumGuests alone, so the two parts need not add up to the total.
    return composeQuery(QStringLiteral("SELECT Invitees.PartyID, Count(1) AS NumGuests, "
                                       "Count(CASE WHEN GuestNames.Type < 2 THEN 1 END) AS NumAdults, "
                                       "Count(CASE WHEN GuestNames.Type = 2 THEN 1 END) AS NumChildren ")
                            + guestListCountsFrom,
                        countFilter, QString(), QStringLiteral("GROUP BY Invitees.PartyID"));
}

QString RptGuestList::contactText(const QString &homePhone, const QList<QPair<QString, QString>> &addresses)
{
    QString lines;
    for (const auto &address : addresses)
        appendAddressLines(lines, address.first, address.second);
    return contactText(homePhone, lines);
}

// Without a home phone the text starts with the first e-mail line, so no lone " (H)" is printed.
// With neither phone nor addresses it is empty.
QString RptGuestList::contactText(const QString &homePhone, const QString &addressLines)
{
    if (homePhone.isEmpty())
        return addressLines;
    return homePhone + QStringLiteral(" (H)\r\n") + addressLines;
}

// Adds to the text already there, so calling it guest by guest builds the household's whole block.
// A guest with both addresses adds two lines, one with a single address adds one, and one with
// none leaves the text unchanged.
void RptGuestList::appendAddressLines(QString &text, const QString &personal, const QString &business)
{
    if (!personal.isEmpty())
        text += personal + QStringLiteral(" (PE)\r\n");
    if (!business.isEmpty())
        text += business + QStringLiteral(" (BE)\r\n");
}

RptGuestList::RptGuestList()
    : ContractReport(QStringLiteral("rptGuestList"), ReportDefinitions::properties(QStringLiteral("rptGuestList")), false)
{
    using namespace FinanceReports;
    using namespace ReportControls;
    documentNameText = QStringLiteral("Gift Report");
    reportHeader().height = 0;
    pageHeader().height = 810;
    addTitles(pageHeader());

    // The group breaks on PartyID, so the rows must arrive with each party's together;
    // householdsQuery sees to that by sorting on the party first.
    const Group party = addGroup(QStringLiteral("ghPartyName"), QStringLiteral("gfPartyName"), QStringLiteral("PartyID"));
    party.header->height = 1725;
    party.header->repeatOnNewPage = true;
    PartyBlock::Layout block;
    block.givenByLabel = {165, 195, 1050};
    block.givenBy = {1260, 195, 3330};
    block.locationLabel = {165, 540, 1050};
    block.address = {1260, 540, 3330};
    block.notesLabel = {165, 1275, 1050};
    block.notes = {1275, 1320, 8760};
    block.notesHeight = 270;
    block.dateLabel = {4755, 195, 645};
    block.date = {5385, 195, 1185};
    block.timeLabel = {4770, 540, 630};
    block.time = {5400, 540, 1200};
    PartyBlock::add(*party.header, block);
    // The query returns the party's notes as PartyNotes, because the household's notes are in the
    // same row; the block's field is bound to that name.
    party.header->control<Field>(QStringLiteral("txtPNotes"))->dataField = QStringLiteral("PartyNotes");
    addHeading(*party.header, QStringLiteral("lblNumInvitees"), QStringLiteral("Total # Invitees:"), 6705, 195, 1890);
    // The three count fields have no data field: their values are not in the report's rows, and
    // formatPartyHeader sets them.
    addText(*party.header, QStringLiteral("txtNumInvitees"), QString(), 8610, 195, 1440);
    addHeading(*party.header, QStringLiteral("lblAdults"), QStringLiteral("# Adults:"), 6720, 540, 1890);
    addText(*party.header, QStringLiteral("txtAdults"), QString(), 8610, 540, 1440);
    addHeading(*party.header, QStringLiteral("lblChildren"), QStringLiteral("# Children:"), 6720, 855, 1890);
    addText(*party.header, QStringLiteral("txtChildren"), QString(), 8610, 855, 1440);
    party.footer->height = 0;

    // This group has no field to break on. It carries the column headings below the party header
    // and repeats them on new pages.
    const Group headings = addGroup(QStringLiteral("ghDetail"), QStringLiteral("gfDetail"));
    headings.header->height = 1005;
    headings.header->repeatOnNewPage = true;
    guestListHeading(*headings.header, QStringLiteral("lblGuest"), QStringLiteral("Guest"), 90, 3150);
    guestListHeading(*headings.header, QStringLiteral("lblNumber"), QStringLiteral("# in\nParty"), 3330, 690, 540);
    guestListHeading(*headings.header, QStringLiteral("lblCasualNames"), QStringLiteral("Casual Names"), 4050, 2340);
    guestListHeading(*headings.header, QStringLiteral("lblContact"), QStringLiteral("Phone Numbers\nE-Mail"), 6480, 2160, 810);
    guestListHeading(*headings.header, QStringLiteral("lblCategory"), QStringLiteral("Category"), 8730, 1980);
    headings.header->add<Engine::Line>(QStringLiteral("Line1"))->set(90, 945, 10710, 945);
    headings.footer->height = 0;

    detail().height = 765;
    addText(detail(), QStringLiteral("txtGAddress"), QStringLiteral("FormalLabel"), 90, 90, 3150); // under its heading
    // Unbound like txtContact below: formatDetail fills both from the guests gathered per
    // household.
    addText(detail(), QStringLiteral("txtNumber"), QString(), 3330, 90, 540);
    addText(detail(), QStringLiteral("txtCasualNames"), QStringLiteral("CasualLabel"), 4050, 90, 2340);
    addText(detail(), QStringLiteral("txtContact"), QString(), 6480, 90, 2250);
    addText(detail(), QStringLiteral("txtCategory"), QStringLiteral("Category"), 8730, 90, 1980);
    // The notes sit on a second line, 450 down in the 765 high band, below the row's other fields.
    addText(detail(), QStringLiteral("txtGNote"), QStringLiteral("GroupNotes"), 810, 450, 9885);
    detail().onFormat = [this] { formatDetail(); };

    addStandardFooter();
}

RptGuestList::~RptGuestList() = default;

// Everything is read here, while the local connection is open; the format handlers use only the
// record set and the hashes.
void RptGuestList::reportStart()
{
    standardStart();
    Connection connection(dataControl().connectionString);
    FinanceReports::requireOpen(connection);
    const Recordset rows = connection.query(householdsQuery(sqlWhere(), sqlOrderBy()));
    readHouseholds(connection, rows);
    readPartyCounts(connection);

    Engine::Section &header = *section(QStringLiteral("ghPartyName"));
    PartyBlock::fillOnFormat(*this, header, dateFormat(), keptTimeFormat(timeFormat()));
    // Appended instead of assigned to onFormat, so that the handler filling the party block still
    // runs.
    GuestReports::appendFormat(header, [this] { formatPartyHeader(); });
    control<Field>(QStringLiteral("txtGNote"))->visible = property(QStringLiteral("DisplayNotes")).toBool();
    dataControl().setRecordset(rows);
}

// The current-party pointer points into m_households, so it is reset before the hash is cleared.
void RptGuestList::reportEnd()
{
    m_partyCounts.clear();
    m_partyHouseholds = nullptr;
    m_households.clear();
}

void RptGuestList::readHouseholds(Connection &connection, const Recordset &rows)
{
    // "# in Party" and the e-mail addresses of every listed household, in one read.
    m_partyHouseholds = nullptr;
    m_households.clear();
    // A party has a row for each household listed; the set reduces these to one key per party for
    // the IN list.
    QSet<qint64> parties;
    const int partyColumn = rows.fieldIndex(QStringLiteral("PartyID"));
    for (const QVariantList &row : rows.rows())
        parties.insert(row.at(partyColumn).toLongLong());
    // Without rows there is no key to put in the IN list, and the household tables stay empty.
    if (parties.isEmpty())
        return;
    QStringList keys;
    for (const qint64 id : parties)
        keys << QString::number(id);
    // Stepped through rather than read into a record set: a guest list of every event holds three
    // guests for every household listed, and only their count and e-mail addresses are kept.
    PreparedStatement guests(
        connection,
        QStringLiteral("SELECT Invitees.PartyID, GuestNames.GroupID, GuestNames.PersonalEMail, GuestNames.BusinessEMail "
                       "FROM GuestNames INNER JOIN Invitees ON GuestNames.GuestID = Invitees.GuestID "
                       "WHERE Invitees.PartyID IN (%1) ORDER BY Invitees.PartyID, GuestNames.GroupID, GuestNames.Type, GuestNames.GuestID")
            .arg(keys.join(QLatin1Char(','))));
    guests.start();
    // The rows come ordered by party and household: the tables of the row before serve again.
    qint64 partyId = -1;
    qint64 groupId = -1;
    PartyHouseholds *party = nullptr;
    Household *household = nullptr;
    while (guests.next()) {
        const qint64 rowParty = guests.integer64(0);
        const qint64 rowGroup = guests.integer64(1);
        // The null pointer marks the first row, so no party key is mistaken for the starting -1.
        // Adding a party may move the hash's entries, but the old pointer is replaced in the same
        // step.
        if (!party || rowParty != partyId) {
            partyId = rowParty;
            party = &m_households[partyId];
            // The next party can begin with the household the last one ended with. Without this
            // reset its guests would be added to the previous party's entry.
            household = nullptr;
        }
        if (!household || rowGroup != groupId) {
            groupId = rowGroup;
            household = &(*party)[groupId];
        }
        // Counts each of the household's guests invited to this party, with or without an e-mail
        // address. The caller's filter is not applied here, whereas the header's counts do follow
        // it.
        ++household->guests;
        appendAddressLines(household->addressLines, guests.text(2), guests.text(3));
    }
}

// Runs again whenever the header repeats on a new page; it only looks values up, so repeating it
// changes nothing.
void RptGuestList::formatPartyHeader()
{
    if (!hasRows())
        return;
    m_partyId = fieldValue(QStringLiteral("PartyID")).toLongLong();
    const auto households = m_households.constFind(m_partyId);
    // The pointer stays good for the whole run, because m_households is not changed between
    // readHouseholds and reportEnd.
    m_partyHouseholds = households == m_households.cend() ? nullptr : &*households;
    const PartyCounts counts = countsOfParty(m_partyId);
    control<Field>(QStringLiteral("txtNumInvitees"))->setText(counts.invitees);
    control<Field>(QStringLiteral("txtAdults"))->setText(counts.adults);
    control<Field>(QStringLiteral("txtChildren"))->setText(counts.children);
}

void RptGuestList::readPartyCounts(Connection &connection)
{
    // Every party's counts in one read, though the header repeats on every page.
    m_partyCounts.clear();
    // The columns are read by position, so their order in countsQuery must stay PartyID, guests,
    // adults, children.
    const Recordset counts = connection.query(countsQuery(countFilter(sqlWhere())));
    for (const QVariantList &row : counts.rows())
        m_partyCounts.insert(row.at(0).toLongLong(), {LocaleText::number(row.at(1).toLongLong()), LocaleText::number(row.at(2).toLongLong()),
                                                      LocaleText::number(row.at(3).toLongLong())});
}

// A party without a counts row shows 0 in all three fields, not blanks or the figures of the party
// before.
RptGuestList::PartyCounts RptGuestList::countsOfParty(qint64 partyId) const
{
    const auto known = m_partyCounts.constFind(partyId);
    if (known != m_partyCounts.cend())
        return *known;
    const QString none = LocaleText::number(0);
    return {none, none, none};
}

void RptGuestList::formatDetail()
{
    if (!hasRows())
        return;
    const qint64 group = fieldValue(QStringLiteral("HouseholdID")).toLongLong();
    // Starts with no guests and no addresses, which is what prints when the household is not
    // found.
    Household household;
    if (m_partyHouseholds) {
        const auto found = m_partyHouseholds->constFind(group);
        if (found != m_partyHouseholds->cend())
            household = *found;
    }
    control<Field>(QStringLiteral("txtNumber"))->setText(LocaleText::number(household.guests));
    // A null home phone becomes an empty string here, and contactText then leaves out its line.
    control<Field>(QStringLiteral("txtContact"))
        ->setText(contactText(fieldValue(QStringLiteral("HPhone")).toString(), household.addressLines));
}
