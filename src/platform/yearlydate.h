#pragma once

#include "platform/modelapi.h"

#include <QDate>

KELVORA_MODEL_API_BEGIN

// Dates that come back every year (birthdays, anniversaries): only their month and day count.
namespace YearlyDate {

// Where the yearly date falls in the year; a day the month lacks (29 February in a common year)
// falls on the first day of the next month.
QDate occurrenceIn(int year, const QDate &date);

// The day on or after `today` on which the yearly date falls: this year's when it is today or
// later, else next year's. Null when either date is null.
QDate nextOccurrence(const QDate &date, const QDate &today);

} // namespace YearlyDate

KELVORA_MODEL_API_END
