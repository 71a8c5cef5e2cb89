#include "reports_lib/rptguestadinfo.h"

#include "platform/connection.h"
#include "platform/localetext.h"
#include "reports_lib/definitions.h"
#include "reports_lib/financecommon.h"
#include "reports_lib/guestreports.h"
#include "reports_lib/partyblock.h"
#include "reports_lib/reportcontrols.h"

using Engine::Field;
using Engine::Label;
using Engine::Section;

RptGuestADInfo::RptGuestADInfo()
    : ContractReport(QStringLiteral("rptGuestADInfo"), ReportDefinitions::properties(QStringLiteral("rptGuestADInfo")), false)
{
    using ReportControls::addHeading;
    using ReportControls::addText;
    addTitles(pageHeader(), 10710);
    addStandardFooter();

    const Group party = addGroup(QStringLiteral("ghPartyName"), QStringLiteral("gfPartyName"), QStringLiteral("PartyID"));
    party.header->height = 1260;
    PartyBlock::Layout layout;
    layout.givenByLabel = {180, 195, 990};
    layout.locationLabel = {165, 540, 990};
    layout.notesLabel = {5916, 900, 720};
    layout.dateLabel = {5916, 192, 720};
    layout.timeLabel = {5916, 540, 720};
    layout.givenBy = {1260, 192, 4500};
    layout.address = {1260, 540, 4500};
    layout.notes = {6660, 900, 4000};
    layout.notesHeight = 270;
    layout.date = {6660, 180, 2000};
    layout.time = {6660, 540, 2000};
    PartyBlock::add(*party.header, layout);

    const Group lines = addGroup(QStringLiteral("ghDetail"), QStringLiteral("gfDetail"));
    Section &headings = *lines.header;
    headings.height = 600;
    const QList<Label *> columns = ReportControls::addHeadingRow(
        headings, 60,
        {{"lblGuest", "Guest", 90, 2190},         {"lblRSVPTtl", "# in Party", 2310, 600},
         {"lblTDate", "Date", 2970, 1080},         {"lblTTime", "Time", 4080, 960},
         {"lblLocation", "Location", 5070, 1110}, {"lblCarrier", "Carrier", 6210, 1140},
         {"lblCarrierNo", "Carrier No.", 7380, 870}, {"lblHotel", "Hotel", 8280, 1560},
         {"lblRide", "Pickup?", 9870, 900}});
    for (Label *label : columns) {
        label->height = 480;
        label->verticalAlignment = 2;
    }
    headings.onFormat = [this] {
        if (property(QStringLiteral("Mode")).toInt() == 1)
            control<Engine::Label>(QStringLiteral("lblRide"))->caption = QStringLiteral("Dropoff?");
    };

    detail().height = 300;
    addText(detail(), QStringLiteral("txtNames"), QStringLiteral("FormalLabel"), 0, 15, 2280);
    addText(detail(), QStringLiteral("txtNumber"), QString(), 2310, 15, 600)->alignment = 1;
    addText(detail(), QStringLiteral("txtTDate"), QStringLiteral("TDate"), 2970, 15, 1080)->outputFormat = QStringLiteral("General Date");
    addText(detail(), QStringLiteral("txtTTime"), QStringLiteral("TTime"), 4080, 15, 960)->outputFormat = QStringLiteral("Medium Time");
    addText(detail(), QStringLiteral("txtTLocation"), QStringLiteral("TLocation"), 5070, 15, 1110);
    addText(detail(), QStringLiteral("txtTCarrier"), QStringLiteral("TCarrier"), 6210, 15, 1140);
    addText(detail(), QStringLiteral("txtCarrierNo"), QStringLiteral("TCarrierNo"), 7380, 15, 870);
    addText(detail(), QStringLiteral("txtHotel"), QStringLiteral("Hotel"), 8280, 15, 1560);
    ReportControls::addCheckBox(detail(), QStringLiteral("chkRide"), QStringLiteral("Ride"), 10170, 15, 390);
    detail().onFormat = [this] { formatHousehold(); };

    lines.footer->height = 420;
    addHeading(*lines.footer, QStringLiteral("Label6"), QStringLiteral("Total:"), 900, 90, 1170);
    addText(*lines.footer, QStringLiteral("txtTotal"), QString(), 2160, 90, 900);
    lines.footer->onFormat = [this] { control<Field>(QStringLiteral("txtTotal"))->setText(LocaleText::number(m_total)); };
}

QString RptGuestADInfo::statement(bool arrival, const QString &sqlWhere, const QString &sqlOrderBy)
{
    const QString d = arrival ? QStringLiteral("A") : QStringLiteral("D");
    const QString ride = arrival ? QStringLiteral("Pickup") : QStringLiteral("DropOff");
    const QString callerSort = GuestReports::sortColumns(sqlOrderBy);
    return composeQuery(
        QStringLiteral("SELECT Parties.PartyName, Parties.GivenBy, Parties.Date, Parties.Time, Parties.Address, Parties.City, "
                       "Parties.State, Parties.PostalCode, Parties.Country, Parties.Notes, PartyDetails.FormalLabel, "
                       "PartyDetails.%1Date AS TDate, PartyDetails.%1Time AS TTime, PartyDetails.%1Location AS TLocation, "
                       "PartyDetails.%1Carrier AS TCarrier, PartyDetails.%1CarrierNo AS TCarrierNo, PartyDetails.Hotel, "
                       "PartyDetails.%2 AS Ride, Parties.PartyID, PartyDetails.GroupID "
                       "FROM Parties INNER JOIN PartyDetails ON Parties.PartyID = PartyDetails.PartyID "
                       "INNER JOIN GroupIDs ON GroupIDs.GroupID = PartyDetails.GroupID "
                       "INNER JOIN GuestNames ON GroupIDs.GroupID = GuestNames.GroupID "
                       "INNER JOIN Invitees ON GuestNames.GuestID = Invitees.GuestID AND Invitees.PartyID = Parties.PartyID ")
            .arg(d, ride),
        sqlWhere,
        QStringLiteral("Invitees.[Primary] = -1 and (PartyDetails.%1Date IS NOT NULL or PartyDetails.%1Time IS NOT NULL "
                       "or PartyDetails.%1Carrier <> '' or PartyDetails.%1CarrierNo <> '' or PartyDetails.%1Location <> '')")
            .arg(d),
        QStringLiteral("ORDER BY ") + GuestReports::partyOrder() + (callerSort.isEmpty() ? QString() : QStringLiteral(", ") + callerSort));
}

void RptGuestADInfo::reportStart()
{
    standardStart();
    PartyBlock::fillOnFormat(*this, *section(QStringLiteral("ghPartyName")), dateFormat(), timeFormat());
    Connection side(dataControl().connectionString);
    FinanceReports::requireOpen(side);
    // Every household's attending members per party in one read.
    m_attending = GuestReports::attendingByHousehold(side);
    m_total = 0;
    dataControl().source = statement(property(QStringLiteral("Mode")).toInt() == 0, sqlWhere(), sqlOrderBy());
}

void RptGuestADInfo::formatHousehold()
{
    if (!hasRows())
        return;
    const qint64 count = m_attending.value(
        {fieldValue(QStringLiteral("PartyID")).toLongLong(), fieldValue(QStringLiteral("GroupID")).toLongLong()});
    control<Field>(QStringLiteral("txtNumber"))->setText(LocaleText::number(count));
    m_total += count;
}
