#pragma once

#include "reports_lib/contract.h"

class Connection;

// A sub-report whose parent reads the rows of all its runs at once and hands each run its share;
// run without rows handed to it, it reads its own at its start on a connection of its own.
class FedSubReport : public ContractReport
{
public:
    using ContractReport::ContractReport;

    // Rows read by the parent take the place of the sub-report's own query.
    void useRows(const Recordset &rows);

protected:
    void reportStart() override;
    // The rows of a run that was handed none, read on an open connection.
    virtual Recordset ownRows(Connection &connection) = 0;

private:
    bool m_given = false;
};
