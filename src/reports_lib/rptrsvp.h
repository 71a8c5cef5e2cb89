#pragma once

#include "platform/recordset.h"
#include "reports_lib/contract.h"
#include "reports_lib/fedsubreport.h"
#include "reports_lib/partyreport.h"
#include "reports_lib/guestreports.h"

#include <QHash>
#include <QPair>

#include <memory>
#include <optional>

class Connection;
class SrptRSVPDetail;

// What the two RSVP reports share: the titles and footer, and per party its block with the answer
// counts (of the filter's household category, or the whole party when the filter names none).
class RsvpPartyReport : public PartyReport
{
protected:
    RsvpPartyReport(const QString &definitionName, double partyHeaderHeight);

    // The start steps with the party block in the report's patterns, and the filter's category.
    void startParties();
    // After the counts of a party are shown (the report is on its first row).
    virtual void partyShown(qint64 partyId) { Q_UNUSED(partyId) }

private:
    void formatParty() override;

    std::optional<QString> m_category;
};

// rptRSVP, "RSVPs - One-line": per party its block and answer counts, then one line per invited
// household (its primary invitee's row): the names of its invited guests by last name, whether
// it answered, how many of its guests attend, its note and category. The counts cover the
// filter's household category, or the whole party when the filter names none.
class RptRSVP final : public RsvpPartyReport
{
public:
    RptRSVP();

    // The household rows the filter admits, party by party, each party's by the primary invitee's
    // trimmed last name, suffix and first name.
    static QString statement(const QString &sqlWhere);

protected:
    void reportStart() override;
    void partyShown(qint64 partyId) override;

private:
    void formatHousehold();

    // The current party's invited guests by household: (last, first) in print order, and how many attend.
    QHash<qint64, QPair<QList<QPair<QString, QString>>, int>> m_members;
};

// rptRSVPDetail, "RSVPs - Detailed": per party its block and answer counts, then per invited
// household its line (last name and suffix, answered, note, category), the primary invitee's box
// captioned with the full name, and srptRSVPDetail with the household's other invited guests.
class RptRSVPDetail final : public RsvpPartyReport
{
public:
    RptRSVPDetail();

    // The household rows the filter admits, party by party, each party's in the caller's order.
    static QString statement(const QString &sqlWhere, const QString &sqlOrderBy);

protected:
    void reportStart() override;

private:
    void formatHousehold();

    SrptRSVPDetail *m_members = nullptr;
    Recordset m_others; // the other invited guests of every listed household, read once
    QHash<QPair<qint64, qint64>, QList<QVariantList>> m_othersOf; // by (party, household)
};

// srptRSVPDetail: the invited guests of one household and party other than its primary invitee,
// by type, each a box ticked when attending and captioned with the full name.
class SrptRSVPDetail final : public FedSubReport
{
public:
    SrptRSVPDetail();

    // The other invited guests of the households the filter admits, with their PartyID and GroupID
    // (condition: the report's own, joined to the filter); by party, household and type.
    static QString statement(const QString &sqlWhere, const QString &condition);

protected:
    Recordset ownRows(Connection &connection) override;

private:
};
