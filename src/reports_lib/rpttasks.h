#pragma once

#include "reports_lib/contract.h"

// The task list: done box, subject and task, due date, due time and the person assigned, from the
// caller's task list statement ("SQL") or, without one, from the caller's filter in due order.
class RptChecklist final : public ContractReport
{
public:
    RptChecklist();
    void reportStart() override;

    // The computed subject-and-task column in place of the statement's subject and task columns.
    static QString withSubjectTask(const QString &sql);
    // The report's own query around the caller's filter.
    static QString ownQuery(const QString &sqlWhere);
};

// Upcoming birthdays or, with Birthdays false, anniversaries, with their tracking columns; the
// card or gift box carries the date it was sent.
class RptBDaysAnniv final : public ContractReport
{
public:
    RptBDaysAnniv();
    void reportStart() override;

private:
    void formatDetail();
};

// Upcoming holiday-card occasions with their card counts.
class RptUpcomingHolidays final : public ContractReport
{
public:
    RptUpcomingHolidays();
    void reportStart() override;
};
