#pragma once

#include "reports_lib/contract.h"

#include <memory>

class Connection;

// A report that prints party by party under the group header ghPartyName: as the header formats,
// its party block is filled and then the report's own party formatting runs. During a run a second
// connection serves the report's look-ups.
class PartyReport : public ContractReport
{
public:
    ~PartyReport() override;

protected:
    using ContractReport::ContractReport;

    // The start steps, the party block in the patterns given (empty: the user's) and the side
    // connection (throws the engine's DbError when it does not open).
    void startParties(const QString &dateFormat, const QString &timeFormat);
    void reportEnd() override;
    // Runs as each party header formats, after its block is filled.
    virtual void formatParty() = 0;

    Connection &side() const { return *m_side; }

private:
    std::unique_ptr<Connection> m_side;
};
