#pragma once

#include "platform/recordset.h"
#include "reports_lib/contract.h"
#include "reports_lib/partyreport.h"
#include "reports_lib/fedsubreport.h"

#include <QHash>

#include <memory>

class Connection;
class SrptGuestCtgrySummary;
class SrptMenuSelectionsSummary;

// rptPartyStats, "Party Statistics": per party its particulars, the households invited and
// answered, the invited and attending guests by household category, the meal choices, and the
// invited and attending adults and children with their totals and the attending guests with a
// meal. Each party's block is kept on one page where it fits.
class RptPartyStats final : public PartyReport
{
public:
    RptPartyStats();

    // The parties the filter (a WHERE clause over Parties, or empty) admits, in date order.
    static QString statement(const QString &sqlWhere);

protected:
    void reportStart() override;
    void formatParty() override;

private:
    void formatSummaries();
    void formatFigures();

    qint64 m_partyId = 0;
    SrptGuestCtgrySummary *m_invited = nullptr;
    SrptGuestCtgrySummary *m_attending = nullptr;
    SrptMenuSelectionsSummary *m_meals = nullptr;
    QHash<qint64, Recordset> m_invitedOf;
    QHash<qint64, Recordset> m_attendingOf;
    QHash<qint64, Recordset> m_mealsOf;
    QStringList m_categoryFields;
    QStringList m_mealFields;
};

// srptGuestCtgrySummary: a party's invitees (its attending ones when Attending) counted per
// household category; households without a category, Null or empty, on one "(Not Categorized)" line.
class SrptGuestCtgrySummary final : public FedSubReport
{
public:
    SrptGuestCtgrySummary();

    // (PartyID, Category, CountOfCategory) of the parties the condition on Invitees selects (empty:
    // all), an empty Category standing for the households without one.
    static Recordset summaryRows(Connection &connection, bool attending, const QString &partyCondition,
                                 const QVariantList &params);

protected:
    Recordset ownRows(Connection &connection) override;
};
