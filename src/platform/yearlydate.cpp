/*
 * Places a month and day in a given year and finds its next return.
 */
#include "platform/yearlydate.h"

namespace YearlyDate {

QDate occurrenceIn(int year, const QDate &date)
{
    const QDate exact(year, date.month(), date.day());
    // 29 February 2023 is invalid, so 1 February plus one month gives 1 March.
    return exact.isValid() ? exact : QDate(year, date.month(), 1).addMonths(1);
}

QDate nextOccurrence(const QDate &date, const QDate &today)
{
    if (!date.isValid() || !today.isValid())
        return QDate();
    const QDate thisYear = occurrenceIn(today.year(), date);
    return thisYear >= today ? thisYear : occurrenceIn(today.year() + 1, date);
}

} // namespace YearlyDate
