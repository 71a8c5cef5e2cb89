#pragma once

#include "reports_lib/contract.h"

// The printed lists of one event's details, one code and five layouts: the journal (rptJournal),
// the notes (rptEventNotes), the candle-lighting list (rptCandleLighting), the food volunteers
// (rptFoodVolunteers) and the aliyot (rptAliyot). The query is the caller's SQL, unchanged: the
// lists choose, sort and filter nothing themselves. The candle and aliyah headers break on
// CandleID and AliyahID, so each candle or aliyah heads its own guests.
class RptEventList final : public ContractReport
{
public:
    // One of the five definition names, with the properties it declares besides the seven shared
    // ones.
    RptEventList(const QString &definitionName, const QStringList &declared);
    static bool isEventList(const QString &definitionName);

protected:
    void reportStart() override;

private:
    void layOutJournal();
    void layOutNotes();
    void layOutCandles();
    void layOutFoodVolunteers();
    void layOutAliyot();
};
