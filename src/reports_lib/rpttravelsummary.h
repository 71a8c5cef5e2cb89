#pragma once

#include "reports_lib/contract.h"
#include "reports_lib/partyreport.h"
#include "reports_lib/guestreports.h"
#include "reports_lib/rptguesthotel.h"

#include <memory>

class Connection;

// rptTravelSummary, "Guest Travel Summary": per party its block and the answer counts of the whole
// party, then per attending household that arrives on a date or checks in to a hotel its heading
// (formal name, attending members, the answer's note when there is one) and three panels side by
// side: its arrival, its stay (hotel, dates, the rooms of srptRooms, the note) and its departure.
class RptTravelSummary final : public PartyReport
{
public:
    RptTravelSummary();

    // One row per party and household the filter admits, party by party, each party's by the
    // lowest last name, then suffix, of its attending guests.
    static QString statement(const QString &sqlWhere);

protected:
    void reportStart() override;
    void formatParty() override;

private:
    void formatHousehold();
    void formatPanels();

    SrptRooms *m_rooms = nullptr;
    SrptRooms::Rooms m_roomsOf;                // read once
    GuestReports::HouseholdCounts m_attending; // read once
};
