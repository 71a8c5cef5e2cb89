/*
 * Builds two RSVP listings from one join of parties, households and invited guests, cut to one row
 * per household by keeping the primary invitee. At start the household category is taken from the
 * filter and the main statement becomes the data source. A party header shows its answer counts
 * and then calls partyShown(), where the one-line report loads that party's guests into a hash.
 * The detailed report instead loads the other guests of the listed households at start and hands
 * them to its sub-report. Household lines are then filled by lookup, so those hashes must be ready
 * before a line is formatted.
 */
#include "reports_lib/rptrsvp.h"

#include "platform/connection.h"
#include "platform/localetext.h"
#include "reports_lib/definitions.h"
#include "reports_lib/financecommon.h"
#include "reports_lib/partyblock.h"
#include "reports_lib/reportcontrols.h"

using Engine::CheckBox;
using Engine::Field;
using Engine::Section;

namespace {

// From the party to its invited households and their invited guests of that party.
const QString rsvpFrom = QStringLiteral(
    "FROM Parties INNER JOIN PartyDetails ON Parties.PartyID = PartyDetails.PartyID "
    "INNER JOIN GroupIDs ON GroupIDs.GroupID = PartyDetails.GroupID "
    "INNER JOIN GuestNames ON GroupIDs.GroupID = GuestNames.GroupID "
    "INNER JOIN Invitees ON GuestNames.GuestID = Invitees.GuestID AND Invitees.PartyID = Parties.PartyID ");

// The alias FullName is the field name that RptRSVPDetail::formatHousehold() and the sub-report's
// detail read, so rename it in all three places. The blanks are fixed: first name Ann and last
// name Lee with empty title and suffix give " Ann Lee ".
const QString rsvpFullName = QStringLiteral(
    "GuestNames.GTitle || ' ' || GuestNames.GFName || ' ' || GuestNames.GLName || ' ' || GuestNames.GSuffix AS FullName");

} // namespace

// ---- what both share

RsvpPartyReport::RsvpPartyReport(const QString &definitionName, double partyHeaderHeight)
    : PartyReport(definitionName, ReportDefinitions::properties(definitionName), false)
{
    documentNameText = QStringLiteral("Gift Report");
    addTitles(pageHeader());
    addStandardFooter();

    // Breaks when PartyID changes, so both main statements must select PartyID and sort by
    // GuestReports::partyOrder() before anything else. A sort that scattered a party's rows would
    // start its block again.
    const Group party = addGroup(QStringLiteral("ghPartyName"), QStringLiteral("gfPartyName"), QStringLiteral("PartyID"));
    party.header->height = partyHeaderHeight;
    GuestReports::addPartyBlockWithCounts(*party.header, 5565, 6870, 8790);
}

// Both reports call this first in reportStart(), before the detailed one uses side(). The category
// is worked out once per run, and formatParty() applies it to the counts of each party.
void RsvpPartyReport::startParties()
{
    // The class name in front is needed, because this method without parameters hides the
    // inherited one of the same name.
    PartyReport::startParties(dateFormat(), timeFormat());
    m_category = GuestReports::categoryCondition(sqlWhere());
}

// Fills the counts for the party of the current row, then passes that party's id to partyShown().
// With no rows there is no party to count, so the block is left as it was built.
void RsvpPartyReport::formatParty()
{
    if (!hasRows())
        return;
    const qint64 partyId = fieldValue(QStringLiteral("PartyID")).toLongLong();
    GuestReports::showAnswerCounts(*section(QStringLiteral("ghPartyName")),
                                   GuestReports::answerCounts(side(), partyId, m_category));
    partyShown(partyId);
}

// ---- the one-line report

RptRSVP::RptRSVP() : RsvpPartyReport(QStringLiteral("rptRSVP"), 1635)
{

    // This group has no key field; its header only carries the column headings above the household
    // lines.
    const Group headings = addGroup(QStringLiteral("ghDetail"), QStringLiteral("gfDetail"));
    headings.header->height = 720;
    const QList<Engine::Label *> columns = ReportControls::addHeadingRow(*headings.header, 375,
                                                                         {{"lblGuest", "Guest", 105, 3150},
                                                                          {"lblRSVPd", "RSVPd", 3405, 900},
                                                                          {"lblNumber", "# Attending", 4590, 1080},
                                                                          {"lblRSVPNote", "RSVP Note", 5730, 2700},
                                                                          {"lblCategory", "Category", 8535, 2145}});
    // "# Attending" takes two lines.
    columns.at(2)->top = 90;
    // Columns are reached by their position in the list above, so index 2 must stay "# Attending".
    // Raised from 375 to 90 and 555 high, it ends at 645, inside the header's 720.
    columns.at(2)->height = 555;

    detail().height = 390;
    // Bound to no field, like txtNumber below: formatHousehold() writes both from the loaded
    // guests, since the row itself holds only the household's data.
    ReportControls::addText(detail(), QStringLiteral("txtNames"), QString(), 0, 90, 3240);
    ReportControls::addCheckBox(detail(), QStringLiteral("chkRSVP"), QStringLiteral("RSVPd"), 3675, 90, 375);
    ReportControls::addText(detail(), QStringLiteral("txtNumber"), QString(), 4680, 90, 810);
    ReportControls::addText(detail(), QStringLiteral("txtRSVPNote"), QStringLiteral("RSVPNote"), 5685, 90, 2700);
    ReportControls::addText(detail(), QStringLiteral("txtCategory"), QStringLiteral("Category"), 8550, 90, 2145);
    Field *group = ReportControls::addText(detail(), QStringLiteral("txtGroupID"), QStringLiteral("GroupID"), 0, 90, 0);
    group->visible = false;
    detail().onFormat = [this] { formatHousehold(); };
}

QString RptRSVP::statement(const QString &sqlWhere)
{
    // The join yields a row per invited guest; the condition on Primary, stored as -1 for yes,
    // leaves one per household. The brackets are there because PRIMARY is an SQL keyword.
    // Collation is named on each trimmed term, as the result of a function doesn't carry one over
    // from its column.
    return composeQuery(QStringLiteral("SELECT PartyDetails.PartyID, Parties.PartyName, Parties.GivenBy, Parties.Date, Parties.Time, "
                                       "Parties.Address, Parties.City, Parties.State, Parties.PostalCode, Parties.Notes, "
                                       "PartyDetails.GroupID, PartyDetails.RSVPd, PartyDetails.RSVPNote, GroupIDs.Category ")
                            + rsvpFrom,
                        sqlWhere, QStringLiteral("Invitees.[Primary] = -1"),
                        QStringLiteral("ORDER BY ") + GuestReports::partyOrder()
                            + QStringLiteral(", trim(GuestNames.GLName) COLLATE USERLOCALE, trim(GuestNames.GSuffix) COLLATE USERLOCALE, "
                                           "trim(GuestNames.GFName) COLLATE USERLOCALE"));
}

void RptRSVP::reportStart()
{
    startParties();
    // The caller's sort order isn't used here; the order is fixed in statement().
    dataControl().source = statement(sqlWhere());
}

// The party's invited guests by household, read once for the party. A guest without a last name (a
// partner entered by first name) goes under the household head's last name, beside the head.
void RptRSVP::partyShown(qint64 partyId)
{
    // A blank last name becomes null through nullif, so coalesce moves on to the head (Type 0) of
    // the household, and to an empty text if there is none. With Ann Lee as head, a guest entered
    // as just Tom gets LastName "Lee" and sorts among the Lees, where Type, Age and GuestID
    // decide. The report's filter isn't applied: guests of households it leaves out are loaded
    // too, but no line asks for them.
    const Recordset guests = side().query(
        QStringLiteral("SELECT GuestNames.GroupID, "
                       "coalesce(nullif(trim(GuestNames.GLName), ''), "
                       "(SELECT Head.GLName FROM GuestNames AS Head WHERE Head.GroupID = GuestNames.GroupID AND Head.Type = 0), '') "
                       "AS LastName, GuestNames.GFName, Invitees.Attending "
                       "FROM GuestNames INNER JOIN Invitees ON GuestNames.GuestID = Invitees.GuestID "
                       "WHERE Invitees.PartyID = ? "
                       "ORDER BY GuestNames.GroupID, LastName COLLATE USERLOCALE, GuestNames.Type, GuestNames.Age, GuestNames.GuestID"),
        {partyId});
    // A household can be invited to several parties under the same GroupID. Without clearing, its
    // names and attendance from the last party would be added to this one's.
    m_members.clear();
    for (const QVariantList &guest : guests.rows()) {
        auto &household = m_members[guest.at(0).toLongLong()];
        // Appending keeps the query's order, which is the order in which the names are printed.
        // The indexes 1, 2 and 3 follow its SELECT list.
        household.first.append({guest.at(1).toString(), guest.at(2).toString()});
        // Any nonzero value counts as attending, so the stored -1 adds one; a null converts to 0
        // and adds nothing.
        if (guest.at(3).toLongLong() != 0)
            ++household.second;
    }
}

void RptRSVP::formatHousehold()
{
    if (!hasRows())
        return;
    // Depends on partyShown() having run for this row's party. A household missing from the hash
    // yields an empty name list and a count of 0, and value() adds no entry for it.
    const auto household = m_members.value(fieldValue(QStringLiteral("GroupID")).toLongLong());
    control<Field>(QStringLiteral("txtNames"))->setText(GuestReports::namesText(household.first));
    control<Field>(QStringLiteral("txtNumber"))->setText(LocaleText::number(household.second));
}

// ---- the detailed report

RptRSVPDetail::RptRSVPDetail() : RsvpPartyReport(QStringLiteral("rptRSVPDetail"), 1590)
{

    // Again a group without a key, there for the column headings.
    const Group headings = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"));
    headings.header->height = 450;
    headings.footer->height = 360;
    ReportControls::addHeadingRow(*headings.header, 90,
                                  {{"lblLastName", "Last Name", 90, 2115},
                                   {"lblRSVPd", "RSVPd", 2250, 900},
                                   {"lblNote", "RSVP Note / Attendance", 3420, 4680},
                                   {"lblCategory", "Category", 8190, 2430}});

    // One line per household within its party: the invitation's own key names the pair.
    const Group household = addGroup(QStringLiteral("ghDetail"), QStringLiteral("gfDetail"), QStringLiteral("PartyGroupID"));
    household.header->height = 285;
    ReportControls::addText(*household.header, QStringLiteral("txtLName"), QStringLiteral("Name"), 90, 0, 2115);
    ReportControls::addCheckBox(*household.header, QStringLiteral("chkRSVP"), QStringLiteral("RSVPd"), 2745, 0, 375);
    ReportControls::addText(*household.header, QStringLiteral("txtGNote"), QStringLiteral("RSVPNote"), 3420, 0, 4680);
    ReportControls::addText(*household.header, QStringLiteral("txtCategory"), QStringLiteral("Category"), 8190, 0, 2430);

    // The primary invitee's box stands at the top and the sub-report below it from 252 to 504,
    // within the 588 of the detail. As the statement returns one row per household, this detail
    // prints once under each household header.
    detail().height = 588;
    ReportControls::addCheckBox(detail(), QStringLiteral("chkAttendeesName"), QStringLiteral("Attending"), 3420, 0, 4680);
    auto *members = detail().add<Engine::SubReport>(QStringLiteral("srptMembers"));
    members->left = 3360;
    members->top = 252;
    members->width = 4704;
    members->height = 252;
    auto sub = std::make_unique<SrptRSVPDetail>();
    // Take the plain pointer before the move, since sub is null afterwards. The sub-report control
    // receives ownership; m_members just refers to the object and must not be deleted here.
    m_members = sub.get();
    members->setReport(std::move(sub));
    detail().onFormat = [this] { formatHousehold(); };
}

QString RptRSVPDetail::statement(const QString &sqlWhere, const QString &sqlOrderBy)
{
    // The caller's columns come after the party order, so they sort households within a party and
    // can't split its group. When there are none, the comma is left out too, or the ORDER BY would
    // end in a comma and fail.
    const QString callerSort = GuestReports::sortColumns(sqlOrderBy);
    return composeQuery(QStringLiteral("SELECT PartyDetails.PartyID, PartyDetails.PartyGroupID, Parties.PartyName, Parties.GivenBy, "
                                       "Parties.Date, Parties.Time, Parties.Address, Parties.City, Parties.State, Parties.PostalCode, "
                                       "Parties.Notes, GroupIDs.GroupID, GroupIDs.Category, "
                                       "GuestNames.GLName || ' ' || GuestNames.GSuffix AS Name, PartyDetails.RSVPd, "
                                       "PartyDetails.RSVPNote, ")
                            + rsvpFullName + QStringLiteral(", Invitees.Attending ") + rsvpFrom,
                        sqlWhere, QStringLiteral("Invitees.[Primary] = -1"),
                        QStringLiteral("ORDER BY ") + GuestReports::partyOrder()
                            + (callerSort.isEmpty() ? QString() : QStringLiteral(", ") + callerSort));
}

void RptRSVPDetail::reportStart()
{
    startParties();
    // The property names set here and in formatHousehold() must match those listed in
    // SrptRSVPDetail's constructor.
    [[maybe_unused]] bool declared = m_members->setProperty(QStringLiteral("ConnectionString"), dataControl().connectionString);
    declared = m_members->setProperty(QStringLiteral("SQLWhere"), sqlWhere());
    // Every listed household's other guests in one read, handed to the sub-report household by household.
    m_others = side().query(SrptRSVPDetail::statement(sqlWhere(), QStringLiteral("Invitees.[Primary] = 0")));
    // Emptied so that a second run doesn't add to the first one's lists. The key is built from
    // columns 0 and 1, so PartyID and GroupID must stay the first two columns of
    // SrptRSVPDetail::statement().
    m_othersOf.clear();
    for (const QVariantList &guest : m_others.rows())
        m_othersOf[{guest.at(0).toLongLong(), guest.at(1).toLongLong()}] << guest;
    dataControl().source = statement(sqlWhere(), sqlOrderBy());
}

// Prepares the box and the sub-report for the current household, without a query of its own for
// the other guests.
void RptRSVPDetail::formatHousehold()
{
    if (!hasRows())
        return;
    control<CheckBox>(QStringLiteral("chkAttendeesName"))->caption = fieldValue(QStringLiteral("FullName")).toString();
    const qint64 partyId = fieldValue(QStringLiteral("PartyID")).toLongLong();
    const qint64 groupId = fieldValue(QStringLiteral("GroupID")).toLongLong();
    // These are the two values SrptRSVPDetail::ownRows() binds, kept in step with the rows given
    // below.
    [[maybe_unused]] bool declared = m_members->setProperty(QStringLiteral("GroupID"), groupId);
    declared = m_members->setProperty(QStringLiteral("PartyID"), partyId);
    // The pair is looked up with both ids because one household may have different guests or
    // answers at another party. A household with no other guests gets an empty recordset with the
    // same fields, which replaces the rows of the household before it.
    m_members->useRows(Recordset(m_others.fields(), m_othersOf.value({partyId, groupId})));
}

// ---- the other guests of a household

SrptRSVPDetail::SrptRSVPDetail()
    : FedSubReport(QStringLiteral("srptRSVPDetail"),
                     {QStringLiteral("ConnectionString"), QStringLiteral("SQLWhere"), QStringLiteral("SQLOrderBy"),
                      QStringLiteral("PartyID"), QStringLiteral("GroupID")},
                     false)
{
    detail().height = 330;
    ReportControls::addCheckBox(detail(), QStringLiteral("chkAttending"), QStringLiteral("Attending"), 63, 45, 3864, 252);
    // The caption comes from the row, while the tick is bound to Attending. Without rows the
    // caption is left alone.
    detail().onFormat = [this] {
        if (hasRows())
            control<CheckBox>(QStringLiteral("chkAttending"))->caption = fieldValue(QStringLiteral("FullName")).toString();
    };
}

QString SrptRSVPDetail::statement(const QString &sqlWhere, const QString &condition)
{
    // Serves two uses through its condition: the guests of all listed households for
    // RptRSVPDetail::reportStart(), or a single household for ownRows(). GuestID closes the sort,
    // so guests of equal type keep a fixed order.
    return composeQuery(QStringLiteral("SELECT Invitees.PartyID AS PartyID, GuestNames.GroupID AS GroupID, PartyDetails.RSVPd, ")
                            + rsvpFullName + QStringLiteral(", Invitees.Attending ") + rsvpFrom,
                        sqlWhere, condition,
                        QStringLiteral("ORDER BY Invitees.PartyID, GuestNames.GroupID, GuestNames.Type, GuestNames.GuestID"));
}

Recordset SrptRSVPDetail::ownRows(Connection &connection)
{
    // The values are bound by position, GroupID first and PartyID second, the reverse of the key
    // used in RptRSVPDetail. Change the condition and the list together.
    return connection.query(
        statement(sqlWhere(), QStringLiteral("GuestNames.GroupID = ? and Invitees.PartyID = ? and Invitees.[Primary] = 0")),
        {property(QStringLiteral("GroupID")).toLongLong(), property(QStringLiteral("PartyID")).toLongLong()});
}
