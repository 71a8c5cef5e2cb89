/*
 * Lays out and fills a guest travel report: a block per party, a heading per household, and
 * arrival, stay and departure panels beneath it. The constructor builds the bands and ties text
 * controls to columns by name, so those names must match the aliases and columns that statement()
 * selects. At start, attendance counts and rooms are read into two lookups and the query becomes
 * the data source. While the report runs, the format handlers take PartyID and GroupID from the
 * current record and use the pair to pick that household's entries from the lookups.
 */
#include "reports_lib/rpttravelsummary.h"

#include "platform/connection.h"
#include "platform/localetext.h"
#include "reports_lib/definitions.h"
#include "reports_lib/financecommon.h"
#include "reports_lib/partyblock.h"
#include "reports_lib/reportcontrols.h"

using Engine::Field;
using Engine::Label;
using Engine::Section;

RptTravelSummary::RptTravelSummary()
    : PartyReport(QStringLiteral("rptTravelSummary"), ReportDefinitions::properties(QStringLiteral("rptTravelSummary")), false)
{
    using ReportControls::addHeading;
    using ReportControls::addText;
    addTitles(pageHeader());
    addStandardFooter();

    // Grouping on the key rather than the name keeps two parties of the same name in separate
    // blocks.
    const Group party = addGroup(QStringLiteral("ghPartyName"), QStringLiteral("gfPartyName"), QStringLiteral("PartyID"));
    party.header->height = 1665;
    GuestReports::addPartyBlockWithCounts(*party.header, 5565, 6870, 8790);

    // One heading per household within its party: the invitation's own key names the pair, so two
    // households of one formal name stay apart.
    const Group household = addGroup(QStringLiteral("ghDetail"), QStringLiteral("gfDetail"), QStringLiteral("PartyGroupID"));
    Section &heading = *household.header;
    heading.height = 1080;
    heading.add<Engine::Line>(QStringLiteral("Line3"))->set(120, 36, 120 + 10728, 36);
    addHeading(heading, QStringLiteral("lblGuest"), QStringLiteral("Guest"), 90, 90, 780);
    addText(heading, QStringLiteral("txtNames"), QStringLiteral("FormalLabel"), 900, 90, 3240)->font.bold = true;
    addHeading(heading, QStringLiteral("lblRSVPTtl"), QStringLiteral("# in Party:"), 4590, 90, 1035);
    // Bound to no column: formatHousehold writes the attending count here for each household.
    addText(heading, QStringLiteral("txtNumber"), QString(), 5670, 90, 480);
    addText(heading, QStringLiteral("txtRSVPNote"), QStringLiteral("RSVPNote"), 96, 420, 10680);
    for (const auto &[name, caption, left] : {std::tuple{"lblArrival", "Arrival", 60.0},
                                              std::tuple{"lblRoomType", "Accomodations", 3480.0},
                                              std::tuple{"lblDeparture", "Departure", 7536.0}}) {
        Label *label = addHeading(heading, QString::fromLatin1(name), QString::fromLatin1(caption), left, 780, 2250);
        label->font.underline = true;
    }

    // The three panels; no date or time has an output format.
    detail().height = 1620;
    // One row per label and text pair: the label's control name and caption, then the text's
    // control name and data column. The lefts keep the panels apart: arrival texts end at 3390
    // (1140 + 2250) before the stay panel's 3510, and the hotel ends at 7380 (4320 + 3060) before
    // the departure panel's 7470.
    const struct
    {
        const char *label;
        const char *caption;
        double labelLeft;
        const char *field;
        const char *column;
        double fieldLeft;
        double top;
        double width;
    } panels[] = {
        {"lblADate", "Date:", 90, "Field6", "ADate", 720, 120, 1000},
        {"lblATime", "Time:", 1800, "Field7", "ATime", 2340, 120, 1000},
        {"lblALocation", "Location:", 90, "Field8", "ALocation", 1140, 420, 2250},
        {"lblACarrier", "Carrier:", 90, "Field9", "ACarrier", 1140, 720, 2250},
        {"Label16", "Carrier No.:", 90, "Field10", "ACarrierNo", 1140, 1020, 2250},
        {"lblHotel", "Hotel:", 3510, "Field4", "Hotel", 4320, 120, 3060},
        {"Label6", "Check-in:", 3510, "txtTDate", "CheckInDate", 4356, 420, 1000},
        {"Label7", "Check-out:", 5400, "txtCheckOutDate", "CheckOutDate", 6396, 420, 1000},
        {"lblDDate", "Date:", 7470, "txtDDate", "DDate", 8100, 120, 1000},
        {"lblDTime", "Time:", 9180, "txtDTime", "DTime", 9720, 120, 1000},
        {"lblDLocation", "Location:", 7470, "Field13", "DLocation", 8520, 420, 2250},
        {"lblDCarrier", "Carrier:", 7470, "Field14", "DCarrier", 8520, 720, 2250},
        {"lblDCarrierNo", "Carrier No.:", 7470, "Field15", "DCarrierNo", 8520, 1020, 2250},
    };
    // A label's width is the gap up to its text, so moving a text also resizes its label: for
    // ADate that is 720 - 90 = 630.
    for (const auto &p : panels) {
        addHeading(detail(), QString::fromLatin1(p.label), QString::fromLatin1(p.caption), p.labelLeft, p.top,
                   p.fieldLeft - p.labelLeft);
        addText(detail(), QString::fromLatin1(p.field), QString::fromLatin1(p.column), p.fieldLeft, p.top, p.width);
    }
    ReportControls::addCheckBox(detail(), QStringLiteral("chkPickUp"), QStringLiteral("Pickup"), 90, 1320, 2250)->caption =
        QStringLiteral("Requires Pickup");
    ReportControls::addCheckBox(detail(), QStringLiteral("chkDropoff"), QStringLiteral("DropOff"), 7455, 1305, 2250)->caption =
        QStringLiteral("Requires Dropp-off");
    // Column heads for the room lines. They sit at 720, the sub-report starts at 990 and is 270
    // high, so as laid out it ends at 1260, above the accommodation note at 1320.
    addHeading(detail(), QStringLiteral("Label8"), QStringLiteral("Room Type"), 3510, 720, 1710);
    addHeading(detail(), QStringLiteral("Label9"), QStringLiteral("# Nights"), 5220, 720, 900);
    addHeading(detail(), QStringLiteral("Label10"), QStringLiteral("Non-Smoking?"), 6120, 720, 1350);
    // The three panels share the page's width: their texts a size smaller than the headings'.
    for (const auto &control : detail().controls) {
        // This reaches just the controls already added to the detail, so the place of the loop
        // among the add calls decides which texts get the smaller size.
        if (auto *text = dynamic_cast<Engine::TextControl *>(control.get()))
            text->font.size = 9;
    }
    auto *rooms = detail().add<Engine::SubReport>(QStringLiteral("srptRooms"));
    rooms->left = 3510;
    rooms->top = 990;
    rooms->width = 3870;
    rooms->height = 270;
    auto sub = std::make_unique<SrptRooms>();
    // The control takes over the sub-report in setReport; this plain pointer is kept so that
    // formatPanels can hand it rows, and it must not be deleted here.
    m_rooms = sub.get();
    rooms->setReport(std::move(sub));
    addText(detail(), QStringLiteral("txtAccNote"), QStringLiteral("AccNote"), 3510, 1320, 3870);
    detail().onFormat = [this] { formatPanels(); };
    heading.onFormat = [this] { formatHousehold(); };
}

// The joins give one row per attending guest, and the grouping folds them into one per invitation:
// three attending guests of a household become a single record. Min() supplies its sort key, so
// guests named Adams and Baker place the household under Adams. PartyGroupID comes last to give
// households with equal names a fixed order. A household with neither an arrival date nor a
// check-in date is left out, even when it has a departure date.
QString RptTravelSummary::statement(const QString &sqlWhere)
{
    // Each household once per party among its attending guests' rows.
    return composeQuery(
        QStringLiteral("SELECT PartyDetails.PartyID AS PartyID, PartyDetails.PartyGroupID, Parties.PartyName, Parties.GivenBy, "
                       "Parties.Date, Parties.Time, Parties.Address, Parties.City, Parties.State, Parties.PostalCode, "
                       "Parties.Notes, PartyDetails.GroupID, PartyDetails.FormalLabel, PartyDetails.ADate, PartyDetails.ATime, "
                       "PartyDetails.ALocation, PartyDetails.ACarrier, PartyDetails.ACarrierNo, PartyDetails.Pickup, "
                       "PartyDetails.Hotel, PartyDetails.CheckInDate, PartyDetails.CheckOutDate, PartyDetails.AccNote, "
                       "PartyDetails.DDate, PartyDetails.DTime, PartyDetails.DLocation, PartyDetails.DCarrier, "
                       "PartyDetails.DCarrierNo, PartyDetails.DropOff, PartyDetails.RSVPNote "
                       "FROM Parties INNER JOIN PartyDetails ON Parties.PartyID = PartyDetails.PartyID "
                       "INNER JOIN GroupIDs ON GroupIDs.GroupID = PartyDetails.GroupID "
                       "INNER JOIN GuestNames ON GroupIDs.GroupID = GuestNames.GroupID "
                       "INNER JOIN Invitees ON GuestNames.GuestID = Invitees.GuestID AND Invitees.PartyID = Parties.PartyID "),
        sqlWhere,
        QStringLiteral("(PartyDetails.ADate IS NOT NULL or PartyDetails.CheckInDate IS NOT NULL) and Invitees.Attending = -1"),
        QStringLiteral("GROUP BY Parties.PartyID, PartyDetails.PartyGroupID ORDER BY ") + GuestReports::partyOrder()
            + QStringLiteral(", Min(GuestNames.GLName) COLLATE USERLOCALE, Min(GuestNames.GSuffix) COLLATE USERLOCALE, PartyDetails.PartyGroupID"));
}

void RptTravelSummary::reportStart()
{
    // The party's date and time in the user's patterns, as every date and time of this report.
    startParties(QString(), QString());
    // Every household's attending members and every invitation's rooms, each in one read.
    m_attending = GuestReports::attendingByHousehold(side());
    m_roomsOf = SrptRooms::readAll(side());
    // The caller's filter narrows the records here, while the two lookups above are read without
    // it and may hold households that are not printed.
    dataControl().source = statement(sqlWhere());
}

// The counts of the whole party, whatever the filter.
void RptTravelSummary::formatParty()
{
    // Without a current record there is no PartyID to count by, so the block is left as it is.
    if (!hasRows())
        return;
    GuestReports::showAnswerCounts(*section(QStringLiteral("ghPartyName")),
                                   GuestReports::answerCounts(side(), fieldValue(QStringLiteral("PartyID")).toLongLong(), std::nullopt));
}

// Completes the heading with what a bound column can't give: the count from m_attending, and
// whether the note is shown.
void RptTravelSummary::formatHousehold()
{
    if (!hasRows())
        return;
    const qint64 partyId = fieldValue(QStringLiteral("PartyID")).toLongLong();
    const qint64 groupId = fieldValue(QStringLiteral("GroupID")).toLongLong();
    control<Field>(QStringLiteral("txtNumber"))->setText(LocaleText::number(m_attending.value({partyId, groupId})));
    const QVariant note = fieldValue(QStringLiteral("RSVPNote"));
    // Visibility is set both ways for every household because the same control serves them all;
    // setting it just to hide would keep the note hidden for the households that follow. Null and
    // empty text both count as no note.
    control<Field>(QStringLiteral("txtRSVPNote"))->visible = !note.isNull() && !note.toString().isEmpty();
}

// The bound texts fill themselves from the record. What remains is the room list, which has to be
// switched to the current household before the sub-report is laid out in this band.
void RptTravelSummary::formatPanels()
{
    if (!hasRows())
        return;
    m_rooms->bind(dataControl().connectionString,
                  m_roomsOf.of(fieldValue(QStringLiteral("PartyID")).toLongLong(), fieldValue(QStringLiteral("GroupID")).toLongLong()));
}
