#pragma once

#include "platform/modelapi.h"

#include <QList>
#include <QString>

KELVORA_MODEL_API_BEGIN

class CDBConnection;

// The attendance totals of the events and RSVP screens for one party, in Results: households
// invited and answered, and guests invited, attending, not attending and without an answer. A guest
// counts only when its household has the party's row; Category, when given, keeps the households of
// that category. Throws DbError.
void AttendanceSummary(qint32 lngPartyID, QList<qint32> &Results, CDBConnection &cnnDB, const QString &Category = QString());

KELVORA_MODEL_API_END
