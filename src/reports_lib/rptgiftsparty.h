#pragma once

#include "reports_lib/contract.h"

#include <QHash>

// rptGiftsParty, "Gifts by Party": each party's particulars (the party block, with the theme in
// place of the notes), then one line per invited household reached through its primary invitee:
// its formal and casual labels, its gift description followed by its other gifts one per line,
// the received and thank-you boxes with their dates, and its monetary gift when it is not 0. Each
// party ends with the running total of monetary gifts from the start of the report.
class RptGiftsParty final : public ContractReport
{
public:
    // declared: the properties the definition declares besides the seven shared ones.
    explicit RptGiftsParty(const QStringList &declared);

    // The statement for a filter (a WHERE clause over the joined tables, or empty).
    static QString statement(const QString &sqlWhere);
    // The other gifts of the households the filter lists, one text per gift ("2 Vase - crystal"),
    // with their PartyGroupID, in the order they were added.
    static QString otherGiftsStatement(const QString &sqlWhere);

protected:
    void reportStart() override;

private:
    void formatHousehold();

    QHash<qint64, QString> m_otherGifts; // joined texts by PartyGroupID
};
