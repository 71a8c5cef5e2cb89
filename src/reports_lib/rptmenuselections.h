#pragma once

#include "platform/recordset.h"
#include "reports_lib/contract.h"
#include "reports_lib/partyreport.h"
#include "reports_lib/fedsubreport.h"

#include <QHash>

#include <memory>

class Connection;
class SrptMenuSelectionsSummary;

// rptMenuSelections, "Guest Menu Selections": per party its block, food service style, the
// numbers of attending adults, children and invitees and the menu summary; then every attending
// guest whose choice names an item of the party's own menu, with that item, by last name.
class RptMenuSelections final : public PartyReport
{
public:
    RptMenuSelections();

    // The listed guests the filter admits, party by party, each party's by last name and suffix.
    static QString statement(const QString &sqlWhere);

protected:
    void reportStart() override;
    void formatParty() override;

private:
    void formatGuest();

    SrptMenuSelectionsSummary *m_summary = nullptr;
    QHash<qint64, Recordset> m_summaryOf; // by party, read once
    QStringList m_summaryFields;
};

// srptMenuSelectionsSummary: a party's attending guests counted per menu item text (items of
// equal text on one line); items nobody attending chose are left out.
class SrptMenuSelectionsSummary final : public FedSubReport
{
public:
    SrptMenuSelectionsSummary();

    // (PartyID, MenuItem, CountOfMenu) of the parties the condition on Invitees selects (empty: all).
    static Recordset summaryRows(Connection &connection, const QString &partyCondition, const QVariantList &params);
    // Each party's lines of the rows summaryRows read.
    static QHash<qint64, Recordset> byParty(const Recordset &rows);

protected:
    Recordset ownRows(Connection &connection) override;
};
