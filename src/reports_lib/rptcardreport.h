#pragma once

#include "reports_lib/contract.h"

// rptCardReport, "Card Manager": the card list of one holiday-card occasion, one line per household
// by its sort name with its send, mailed, received and last year's marks, and a totals line that
// counts the ticked boxes of each column over the whole report.
class RptCardReport final : public ContractReport
{
public:
    // declared: the properties the definition declares besides the seven shared ones.
    explicit RptCardReport(const QStringList &declared);

    // The statement for a filter ("Where PartyID = 12 And Category = 'O''Neil'", or empty).
    static QString statement(const QString &sqlWhere);

protected:
    void reportStart() override;

private:
    void countTicks();
};
