#pragma once

#include "widgets/screensapi.h"

#include <QList>

KELVORA_SCREENS_API_BEGIN

class QFormLayout;
class QLabel;
class QString;

// An event's attendance totals as two panels of counts: the households' (invitations, received,
// outstanding) and the guests' (invitees, attending, not attending, outstanding). The counts are
// the labels "lblValue(0)" to "lblValue(6)", in the order of the attendance summary.
class AttendanceTotals
{
public:
    // Adds the count rows to the panels' layouts; invitationsCaption heads the first row.
    void addRows(QFormLayout *households, QFormLayout *guests, const QString &invitationsCaption);
    // Shows the counts, a missing one as 0.
    void show(const QList<qint32> &counts);

private:
    QLabel *m_values[7] = {};
};

KELVORA_SCREENS_API_END
