#pragma once

#include "reports_lib/contract.h"

#include <QHash>
#include <QPair>

class Connection;

// The guest list of events: for each party a header with its details and the head counts of its
// invited guests, the column headings, then one row per invited household (its primary invitee's
// row) with its formal name, the number of its guests invited, its casual name, home phone and
// e-mail addresses, category and, with DisplayNotes, its notes. Party header and headings repeat
// on every page a party goes on to.
class RptGuestList final : public ContractReport
{
public:
    RptGuestList();
    ~RptGuestList() override;

    void reportStart() override;
    void reportEnd() override;

    // The households' query: the caller's filter and the primary-invitee condition, ordered by the
    // party (date, name, key) and then by the caller's sort columns.
    static QString householdsQuery(const QString &sqlWhere, const QString &sqlOrderBy);
    // The caller's filter with "Parties." taken out of its text outside the literals, for the
    // counts, which read no Parties table.
    static QString countFilter(const QString &sqlWhere);
    // The counts of every party the filter leaves guests in, a row each: PartyID, NumGuests,
    // NumAdults, NumChildren.
    static QString countsQuery(const QString &countFilter);
    // The contact text of a household: the home phone marked " (H)", then each invited guest's
    // personal (" (PE)") and business (" (BE)") e-mail addresses, head first, each with a line end.
    static QString contactText(const QString &homePhone, const QList<QPair<QString, QString>> &addresses);
    // The same, the e-mail lines made already.
    static QString contactText(const QString &homePhone, const QString &addressLines);

private:
    struct Household
    {
        int guests = 0;
        QString addressLines; // the contact text's e-mail lines, guests by type
    };
    static void appendAddressLines(QString &text, const QString &personal, const QString &business);

    void formatPartyHeader();
    void formatDetail();
    void readHouseholds(Connection &connection, const Recordset &rows);

    struct PartyCounts
    {
        QString invitees, adults, children;
    };
    void readPartyCounts(Connection &connection);
    PartyCounts countsOfParty(qint64 partyId) const;

    QHash<qint64, PartyCounts> m_partyCounts;
    qint64 m_partyId = 0;
    // By party, then household: a row is looked up in its party's table, as large for a report of
    // every event as for one event (one table of every household of every event made each look-up
    // a cache miss once it outgrew the processor's caches).
    using PartyHouseholds = QHash<qint64, Household>;
    QHash<qint64, PartyHouseholds> m_households;
    const PartyHouseholds *m_partyHouseholds = nullptr; // the current party's
};
