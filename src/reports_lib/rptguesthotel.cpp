#include "reports_lib/rptguesthotel.h"

#include "platform/connection.h"
#include "platform/localetext.h"
#include "reports_lib/definitions.h"
#include "reports_lib/financecommon.h"
#include "reports_lib/partyblock.h"
#include "reports_lib/reportcontrols.h"

using Engine::Field;
using Engine::Label;
using Engine::Section;

// ---- the rooms of a household

SrptRooms::SrptRooms()
    : ContractReport(QStringLiteral("srptRooms"),
                     {QStringLiteral("ConnectionString"), QStringLiteral("SQLWhere"), QStringLiteral("SQLOrderBy")}, false)
{
    detail().height = 270;
    ReportControls::addText(detail(), QStringLiteral("txtRoomType"), QStringLiteral("RoomType"), 90, 0, 2070);
    Field *nights = ReportControls::addText(detail(), QStringLiteral("txtNumRooms"), QStringLiteral("NumNights"), 2250, 0, 450);
    nights->outputFormat = QStringLiteral("#,##0");
    nights->alignment = 1;
    ReportControls::addCheckBox(detail(), QStringLiteral("chkSmoking"), QStringLiteral("NonSmoking"), 3330, 0, 450);
}

SrptRooms::Rooms::Rooms(const Recordset &rows) : m_fields(rows.fields())
{
    for (const QVariantList &row : rows.rows())
        m_rows[{row.at(0).toLongLong(), row.at(1).toLongLong()}] << row;
}

Recordset SrptRooms::Rooms::of(qint64 partyId, qint64 groupId) const
{
    return Recordset(m_fields, m_rows.value({partyId, groupId}));
}

SrptRooms::Rooms SrptRooms::readAll(Connection &connection)
{
    return Rooms(connection.query(
        QStringLiteral("SELECT PartyDetails.PartyID AS PartyID, PartyDetails.GroupID AS GroupID, HotelRooms.RoomType, "
                       "HotelRooms.NumNights, HotelRooms.NonSmoking "
                       "FROM PartyDetails INNER JOIN HotelRooms ON PartyDetails.PartyGroupID = HotelRooms.PartyGroupID "
                       "ORDER BY HotelRooms.HotelRoomID")));
}

void SrptRooms::bind(const QString &connectionString, const Recordset &rooms)
{
    dataControl().connectionString = connectionString;
    dataControl().setRecordset(rooms);
}

// ---- the hotel report

RptGuestHotel::RptGuestHotel()
    : ContractReport(QStringLiteral("rptGuestHotel"), ReportDefinitions::properties(QStringLiteral("rptGuestHotel")), false)
{
    using ReportControls::addHeading;
    using ReportControls::addText;
    addTitles(pageHeader(), 10710);
    addStandardFooter();

    const Group party = addGroup(QStringLiteral("ghPartyName"), QStringLiteral("gfPartyName"), QStringLiteral("PartyID"));
    party.header->height = 1170;
    PartyBlock::Layout layout;
    layout.givenByLabel = {90, 180, 1080};
    layout.locationLabel = {90, 540, 1080};
    layout.dateLabel = {4680, 195, 720};
    layout.timeLabel = {4680, 540, 720};
    layout.notesLabel = {6660, 195, 720};
    layout.givenBy = {1260, 195, 3330};
    layout.address = {1260, 540, 3330};
    layout.date = {5400, 195, 1170};
    layout.time = {5400, 540, 1170};
    layout.notes = {7380, 180, 3420};
    layout.notesHeight = 630;
    PartyBlock::add(*party.header, layout);
    party.header->control<Field>(QStringLiteral("txtPNotes"))->name = QStringLiteral("txtNotes");

    // One heading per hotel of a party, with the column headings under it.
    const Group hotel = addGroup(QStringLiteral("ghDetail"), QStringLiteral("gfDetail"), QStringLiteral("Hotel"));
    Section &headings = *hotel.header;
    headings.height = 990;
    addHeading(headings, QStringLiteral("lblHotel"), QStringLiteral("Hotel:"), 90, 90, 1080);
    addText(headings, QStringLiteral("txtHotel"), QStringLiteral("Hotel"), 1260, 90, 7290)->font.bold = true;
    const QList<Label *> columns = ReportControls::addHeadingRow(headings, 450,
                                                                 {{"lblGuest", "Guest", 96, 3150},
                                                                  {"lblRSVPTtl", "# in Party", 3420, 600},
                                                                  {"lblCheckIn", "Check-in Date", 4056, 990},
                                                                  {"lblRoomType", "Room Type", 5136, 1700},
                                                                  {"lblNumNights", "# Nights", 6930, 900},
                                                                  {"lblNonSmoking", "Non Smoking?", 7920, 1080},
                                                                  {"lblRide", "Check-out Date", 9276, 1080}});
    for (Label *label : columns) {
        label->height = 480;
        label->verticalAlignment = 2;
    }

    detail().height = 720;
    addText(detail(), QStringLiteral("txtNames"), QStringLiteral("FormalLabel"), 90, 0, 3150);
    addText(detail(), QStringLiteral("txtNumber"), QString(), 3420, 0, 480)->alignment = 1;
    addText(detail(), QStringLiteral("txtTDate"), QStringLiteral("CheckInDate"), 4050, 0, 1080);
    auto *rooms = detail().add<Engine::SubReport>(QStringLiteral("srptRooms"));
    rooms->left = 5130;
    rooms->width = 4050;
    rooms->height = 270;
    auto sub = std::make_unique<SrptRooms>();
    m_rooms = sub.get();
    rooms->setReport(std::move(sub));
    addText(detail(), QStringLiteral("txtCheckOutDate"), QStringLiteral("CheckOutDate"), 9270, 0, 1080);
    addText(detail(), QStringLiteral("txtRSVPNote"), QStringLiteral("RSVPNote"), 3420, 450, 6930);
    detail().onFormat = [this] { formatHousehold(); };

    hotel.footer->height = 360;
    hotel.footer->add<Engine::Line>(QStringLiteral("Line3"))->set(90, 180, 90 + 10620, 180);
}

QString RptGuestHotel::statement(const QString &sqlWhere, const QString &sqlOrderBy)
{
    const QString callerSort = GuestReports::sortColumns(sqlOrderBy);
    // Equal hotel names of another letter case sort side by side, each text kept together.
    return composeQuery(
        QStringLiteral("SELECT Parties.PartyName, Parties.GivenBy, Parties.Date, Parties.Time, Parties.Address, Parties.City, "
                       "Parties.State, Parties.PostalCode, Parties.Country, Parties.Notes, PartyDetails.Hotel, "
                       "PartyDetails.FormalLabel, PartyDetails.CheckInDate, PartyDetails.CheckOutDate, Parties.PartyID, "
                       "PartyDetails.RSVPNote, PartyDetails.GroupID "
                       "FROM Parties INNER JOIN PartyDetails ON Parties.PartyID = PartyDetails.PartyID "
                       "INNER JOIN GroupIDs ON GroupIDs.GroupID = PartyDetails.GroupID "
                       "INNER JOIN GuestNames ON GroupIDs.GroupID = GuestNames.GroupID "
                       "INNER JOIN Invitees ON GuestNames.GuestID = Invitees.GuestID AND Invitees.PartyID = Parties.PartyID "),
        sqlWhere, QStringLiteral("Invitees.[Primary] = -1 and PartyDetails.Hotel <> ''"),
        QStringLiteral("ORDER BY ") + GuestReports::partyOrder() + QStringLiteral(", PartyDetails.Hotel, PartyDetails.Hotel COLLATE BINARY")
            + (callerSort.isEmpty() ? QString() : QStringLiteral(", ") + callerSort));
}

void RptGuestHotel::reportStart()
{
    standardStart();
    PartyBlock::fillOnFormat(*this, *section(QStringLiteral("ghPartyName")), dateFormat(), timeFormat());
    Connection side(dataControl().connectionString);
    FinanceReports::requireOpen(side);
    // Every household's attending members and every invitation's rooms, each in one read.
    m_attending = GuestReports::attendingByHousehold(side);
    m_roomsOf = SrptRooms::readAll(side);
    dataControl().source = statement(sqlWhere(), sqlOrderBy());
}

void RptGuestHotel::formatHousehold()
{
    if (!hasRows())
        return;
    const qint64 partyId = fieldValue(QStringLiteral("PartyID")).toLongLong();
    const qint64 groupId = fieldValue(QStringLiteral("GroupID")).toLongLong();
    control<Field>(QStringLiteral("txtNumber"))->setText(LocaleText::number(m_attending.value({partyId, groupId})));
    m_rooms->bind(dataControl().connectionString, m_roomsOf.of(partyId, groupId));
    const QVariant note = fieldValue(QStringLiteral("RSVPNote"));
    control<Field>(QStringLiteral("txtRSVPNote"))->visible = !note.isNull() && !note.toString().isEmpty();
}
