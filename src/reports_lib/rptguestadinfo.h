#pragma once

#include "reports_lib/contract.h"
#include "reports_lib/guestreports.h"

// rptGuestADInfo, "Guest Arrival Information" (Mode 0) and "Guest Departure Information" (any
// other Mode): per party its block, then one line per invited household whose travel in that
// direction has a date, a time, or a carrier, carrier number or location that is not empty text:
// its formal name, its attending members, the travel, its hotel and the ride it asked for; after
// each party's lines the running total of attending guests since the start of the report.
class RptGuestADInfo final : public ContractReport
{
public:
    RptGuestADInfo();

    // The households the filter admits, party by party, each party's in the caller's order.
    static QString statement(bool arrival, const QString &sqlWhere, const QString &sqlOrderBy);

protected:
    void reportStart() override;

private:
    void formatHousehold();

    GuestReports::HouseholdCounts m_attending; // read once
    qint64 m_total = 0;
};
