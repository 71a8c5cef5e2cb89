#pragma once

#include "reports_lib/contract.h"

// rptMusic, "Party Time Line": each party's particulars (the party block), then its time-line
// entries by time (entries without a time first) and then by event order. The caller's SQLWhere is
// inserted into the statement unchanged; with several parties each prints under one header.
class RptMusic final : public ContractReport
{
public:
    // declared: the properties the definition declares besides the seven shared ones.
    explicit RptMusic(const QStringList &declared);

    // The statement for a filter (a WHERE clause over Parties and Music, or empty).
    static QString statement(const QString &sqlWhere);

protected:
    void reportStart() override;
};
