/*
 * Prepares a party-by-party run and closes its side connection at the end; side() may be used from
 * the end of startParties until reportEnd.
 */
#include "reports_lib/partyreport.h"

#include "platform/connection.h"
#include "reports_lib/financecommon.h"
#include "reports_lib/guestreports.h"
#include "reports_lib/partyblock.h"

PartyReport::~PartyReport() = default;

void PartyReport::startParties(const QString &dateFormat, const QString &timeFormat)
{
    standardStart();
    Engine::Section &party = *section(QStringLiteral("ghPartyName"));
    // Must precede appendFormat: it assigns the header's handler and would discard formatParty.
    PartyBlock::fillOnFormat(*this, party, dateFormat, timeFormat);
    GuestReports::appendFormat(party, [this] { formatParty(); });
    m_side = std::make_unique<Connection>(dataControl().connectionString);
    FinanceReports::requireOpen(*m_side);
}

void PartyReport::reportEnd()
{
    m_side.reset();
}
