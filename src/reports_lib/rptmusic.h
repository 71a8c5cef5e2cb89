#pragma once

#include "platform/recordset.h"
#include "reports_lib/contract.h"

// rptMusic, "Party Time Line": each party's particulars (the party block), then its time-line
// entries: the timed ones by time (equal times by event order), each one without a time in its
// place by event order, right after the step before it. The caller's SQLWhere is inserted into the
// statement unchanged; with several parties each prints under one header.
class RptMusic final : public ContractReport
{
public:
    // declared: the properties the definition declares besides the seven shared ones.
    explicit RptMusic(const QStringList &declared);

    // The statement for a filter (a WHERE clause over Parties and Music, or empty): each party's
    // entries together, in event order.
    static QString statement(const QString &sqlWhere);
    // The statement's rows in the time line's order.
    static Recordset inTimeLineOrder(const Recordset &entries);

protected:
    void reportStart() override;
};
