#pragma once

#include "platform/recordset.h"
#include "reports_lib/contract.h"

// rptPartyAttendance, "Guest Party Attendance": one line per guest who attends a party, by
// category and name, with the number of parties the guest attends and a ticked box under each of
// them. The party columns are laid out at report start, one per party name (at most 14); ten or
// more turn the page to landscape.
class RptPartyAttendance final : public ContractReport
{
public:
    RptPartyAttendance();

    static constexpr int maxColumns = 14;
    static constexpr double firstColumnLeft = 2970;
    static constexpr double boxOffset = 150;
    static constexpr double columnStep = 640; // from a check box to the next column

    // The attendance rows the filter (empty, or a WHERE clause over GuestPartyAttendance) admits,
    // by category, name and guest.
    static QString statement(const QString &sqlWhere);
    // The crosstab of those rows: one row per guest with Category, Name and TotalOfAttending (the
    // guest's rows that attend), then one column per party name ascending (the column "<>" of a
    // Null name first), holding 1 where the guest attends and Null elsewhere; of more than
    // maxColumns + 1 party names only the first maxColumns + 1, enough to lay the report out and
    // to tell that some parties are not shown.
    static Recordset crosstab(const Recordset &attendance);
    static const QString &tooManyColumnsMessage();

protected:
    void reportStart() override;

private:
    void addColumns(const QStringList &columnNames);
};
