/*
 * Lists each party's attending guests with the menu item they chose, under a header with guest
 * counts and a per-item summary. The summary lines of all parties are read once at start and split
 * by party; formatParty looks up the current party's lines and feeds them to the nested report,
 * while the counts come from a query per party. The guest list and the summary join the party's
 * menu and the counts do not, so a guest without a matching choice is counted but not listed.
 */
#include "reports_lib/rptmenuselections.h"

#include "names/households.h"
#include "platform/connection.h"
#include "platform/localetext.h"
#include "reports_lib/definitions.h"
#include "reports_lib/financecommon.h"
#include "reports_lib/guestreports.h"
#include "reports_lib/partyblock.h"
#include "reports_lib/reportcontrols.h"

using Engine::Field;
using Engine::Section;

RptMenuSelections::RptMenuSelections()
    : PartyReport(QStringLiteral("rptMenuSelections"), ReportDefinitions::properties(QStringLiteral("rptMenuSelections")), false)
{
    using ReportControls::addHeading;
    using ReportControls::addText;
    addTitles(pageHeader(), 10710);
    addStandardFooter();

    // Breaking on PartyID keeps parties of equal name apart, but it needs each party's rows to
    // arrive together, which is up to the order in statement.
    const Group party = addGroup(QStringLiteral("ghPartyName"), QStringLiteral("gfPartyName"), QStringLiteral("PartyID"));
    Section &header = *party.header;
    header.height = 1800;
    PartyBlock::Layout layout;
    layout.givenByLabel = {180, 195, 990};
    layout.locationLabel = {165, 540, 990};
    layout.dateLabel = {4755, 195, 630};
    layout.timeLabel = {4770, 540, 630};
    layout.notesLabel = {4230, 1260, 1080};
    layout.givenBy = {1260, 195, 3420};
    layout.address = {1260, 540, 3420};
    layout.date = {5400, 180, 2070};
    layout.time = {5400, 540, 2070};
    layout.notes = {5400, 1260, 5040};
    layout.notesHeight = 270;
    PartyBlock::add(header, layout);
    addHeading(header, QStringLiteral("lblAdults"), QStringLiteral("# Adults:"), 7560, 180, 1305);
    addHeading(header, QStringLiteral("lblChildren"), QStringLiteral("# Children:"), 7560, 540, 1305);
    addHeading(header, QStringLiteral("lblNumInvitees"), QStringLiteral("# Invitees:"), 7560, 900, 1305);
    addText(header, QStringLiteral("txtAdults"), QString(), 8910, 180, 1140);
    addText(header, QStringLiteral("txtChildren"), QString(), 8910, 540, 1140);
    addText(header, QStringLiteral("txtNumInvitees"), QString(), 8910, 900, 1140);
    // The summary's row starts below the location, which grows to the lines it has and pushes the
    // row down with it.
    header.control<Field>(QStringLiteral("txtAddress"))->canGrow = true;
    addHeading(header, QStringLiteral("lblMealSummary"), QStringLiteral("Meal Selection Summary:"), 180, 1125, 2790);
    addHeading(header, QStringLiteral("lblFoodService"), QStringLiteral("Food Service Style:"), 3150, 1125, 2250);
    addText(header, QStringLiteral("txtFoodService"), QStringLiteral("FoodService"), 5400, 1125, 2070);
    auto *summary = header.add<Engine::SubReport>(QStringLiteral("srptSummary"));
    summary->left = 180;
    summary->top = 1485;
    summary->width = 2790;
    summary->height = 270;
    auto sub = std::make_unique<SrptMenuSelectionsSummary>();
    // The pointer is taken before the move empties sub. The sub-report control then owns the
    // nested report, and m_summary only refers to it.
    m_summary = sub.get();
    summary->setReport(std::move(sub));

    const Group headings = addGroup(QStringLiteral("ghDetail"), QStringLiteral("gfDetail"));
    headings.header->height = 420;
    addHeading(*headings.header, QStringLiteral("lblGuest"), QStringLiteral("Guest"), 75, 90, 2820);
    addHeading(*headings.header, QStringLiteral("lblMenuSelection"), QStringLiteral("Menu Selection"), 2970, 90, 2070);

    detail().height = 285;
    addText(detail(), QStringLiteral("txtName"), QString(), 90, 0, 2790);
    addText(detail(), QStringLiteral("txtMenuSelections"), QStringLiteral("MenuItem"), 2955, 0, 2085);
    detail().onFormat = [this] { formatGuest(); };
}

// Menu is joined on the party as well as the item, so an item of another party's menu does not
// match. The joins are inner: a party without a listed guest yields no row at all. Party order
// leads the sort to keep a party's rows together for the PartyID group.
QString RptMenuSelections::statement(const QString &sqlWhere)
{
    return composeQuery(QStringLiteral("SELECT Parties.PartyID, Parties.PartyName, Parties.GivenBy, Parties.Date, Parties.Time, "
                                       "Parties.Address, Parties.City, Parties.State, Parties.PostalCode, Parties.Style, "
                                       "Parties.FoodService, Parties.Notes, Menu.MenuItem, GuestNames.GTitle, GuestNames.GFName, "
                                       "GuestNames.GLName, GuestNames.GSuffix "
                                       "FROM Parties INNER JOIN Invitees ON Parties.PartyID = Invitees.PartyID "
                                       "INNER JOIN GuestNames ON GuestNames.GuestID = Invitees.GuestID "
                                       "INNER JOIN Menu ON Invitees.MenuID = Menu.MenuID AND Invitees.PartyID = Menu.PartyID "),
                        sqlWhere, QStringLiteral("Invitees.Attending = -1"),
                        QStringLiteral("ORDER BY ") + GuestReports::partyOrder()
                            + QStringLiteral(", GuestNames.GLName COLLATE USERLOCALE, GuestNames.GSuffix COLLATE USERLOCALE"));
}

void RptMenuSelections::reportStart()
{
    startParties(dateFormat(), timeFormat());
    // Every party's summary in one read, handed to the sub-report party by party.
    const Recordset summaries = SrptMenuSelectionsSummary::summaryRows(side(), QString(), {});
    // Kept so that a party without lines can still be given a recordset with the right columns.
    // The read does not use the filter, so the hash may also hold parties that are not printed.
    m_summaryFields = summaries.fields();
    m_summaryOf = SrptMenuSelectionsSummary::byParty(summaries);
    [[maybe_unused]] const bool declared =
        m_summary->setProperty(QStringLiteral("ConnectionString"), dataControl().connectionString);
    dataControl().source = statement(sqlWhere());
}

void RptMenuSelections::formatParty()
{
    if (!hasRows())
        return;
    const qint64 partyId = fieldValue(QStringLiteral("PartyID")).toLongLong();
    // Without a GROUP BY one row comes back even if nobody attends; the sums would then be null,
    // which Coalesce turns into 0. Each comparison yields 1 or 0, so its sum is a count. A type
    // above Child, or null, raises only the first number: two guests below Child, one equal and
    // one above give 4 invitees, 2 adults and 1 child.
    const Recordset counts = side().query(
        QStringLiteral("SELECT Count(*), Coalesce(Sum(GuestNames.Type < ?), 0), Coalesce(Sum(GuestNames.Type = ?), 0) "
                       "FROM Invitees INNER JOIN GuestNames ON GuestNames.GuestID = Invitees.GuestID "
                       "WHERE Invitees.PartyID = ? AND Invitees.Attending = -1"),
        {Households::Child, Households::Child, partyId});
    control<Field>(QStringLiteral("txtNumInvitees"))->setText(LocaleText::number(counts.at(0, 0).toLongLong()));
    control<Field>(QStringLiteral("txtAdults"))->setText(LocaleText::number(counts.at(0, 1).toLongLong()));
    control<Field>(QStringLiteral("txtChildren"))->setText(LocaleText::number(counts.at(0, 2).toLongLong()));
    [[maybe_unused]] const bool declared = m_summary->setProperty(QStringLiteral("PartyID"), partyId);
    m_summary->useRows(m_summaryOf.value(partyId, Recordset(m_summaryFields, {})));
}

void RptMenuSelections::formatGuest()
{
    if (!hasRows())
        return;
    // The name is put together from four columns, so all of them have to stay in the SELECT of
    // statement.
    control<Field>(QStringLiteral("txtName"))
        ->setText(GuestReports::displayName(fieldValue(QStringLiteral("GTitle")), fieldValue(QStringLiteral("GFName")),
                                            fieldValue(QStringLiteral("GLName")), fieldValue(QStringLiteral("GSuffix"))));
}

// ---- the menu summary

SrptMenuSelectionsSummary::SrptMenuSelectionsSummary()
    : FedSubReport(QStringLiteral("srptMenuSelectionsSummary"),
                     {QStringLiteral("ConnectionString"), QStringLiteral("SQLWhere"), QStringLiteral("SQLOrderBy"),
                      QStringLiteral("PartyID")},
                     false)
{
    detail().height = 270;
    // MenuItem and CountOfMenu are the aliases summaryRows gives its columns; both places have to
    // change together.
    ReportControls::addText(detail(), QStringLiteral("txtMeal"), QStringLiteral("MenuItem"), 180, 0, 1980);
    Field *count = ReportControls::addText(detail(), QStringLiteral("txtCount"), QStringLiteral("CountOfMenu"), 2340, 0, 810);
    count->alignment = 1;
}

// Groups by the item's text and not by MenuID: two items both called Soup, chosen by 3 and 2
// guests, make one line of 5. The condition goes into the SQL as written, with the values for its
// placeholders passed in params, as ownRows does.
Recordset SrptMenuSelectionsSummary::summaryRows(Connection &connection, const QString &partyCondition, const QVariantList &params)
{
    return connection.query(
        QStringLiteral("SELECT Invitees.PartyID AS PartyID, Min(Menu.MenuItem) AS MenuItem, Count(Invitees.MenuID) AS CountOfMenu "
                       "FROM Invitees INNER JOIN Menu ON Invitees.PartyID = Menu.PartyID AND Invitees.MenuID = Menu.MenuID "
                       "WHERE Invitees.Attending = -1%1 "
                       "GROUP BY Invitees.PartyID, Menu.MenuItem ORDER BY Invitees.PartyID, Menu.MenuItem")
            .arg(partyCondition.isEmpty() ? QString() : QStringLiteral(" AND ") + partyCondition),
        params);
}

// Takes the party from column 0, so PartyID must stay first in the SELECT of summaryRows. Lines
// keep their order within a party, and a party without lines gets no entry.
QHash<qint64, Recordset> SrptMenuSelectionsSummary::byParty(const Recordset &rows)
{
    QHash<qint64, QList<QVariantList>> lines;
    for (const QVariantList &row : rows.rows())
        lines[row.at(0).toLongLong()] << row;
    QHash<qint64, Recordset> out;
    for (auto it = lines.cbegin(); it != lines.cend(); ++it)
        out.insert(it.key(), Recordset(rows.fields(), it.value()));
    return out;
}

// Reads just the party in the PartyID property, with the same columns and order as that party's
// part of byParty, so both ways of getting the rows give the same lines.
Recordset SrptMenuSelectionsSummary::ownRows(Connection &connection)
{
    return summaryRows(connection, QStringLiteral("Invitees.PartyID = ?"), {property(QStringLiteral("PartyID")).toLongLong()});
}
