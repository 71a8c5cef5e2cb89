#pragma once

#include "platform/modelapi.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

KELVORA_MODEL_API_BEGIN

// Dates and times as text in the program's display patterns (Module3's letters: "MM/dd/yyyy",
// "h:nn AP"); an empty pattern is the default one. The date and time boxes show and read their
// text with these, and so do the models that show dates in a grid. Texts are written as the
// user's locale writes them (its digits, month names and AM/PM texts) and read in those or in
// 0-9, English month names and AM/PM.
namespace DateText {

// The years the locale's calendar counts ahead of the Gregorian one where the locale writes its
// dates in another era: 543 where it writes the Buddhist era (th_TH: 14/03/2570 is 14 March 2027),
// else 0. Dates are shown and read in that era; what is stored stays Gregorian.
int eraYears(const QLocale &locale);
// A date in a Qt date format as the user's locale writes it, in its era.
QString localeDate(const QDate &date, const QString &qtFormat);

const QString &defaultDatePattern();
const QString &defaultTimePattern();

// The text of a date in a display pattern; empty for a null date.
QString formatDate(const QDate &date, const QString &pattern);
// The date a text names: in the display pattern (single-digit days and months, and two-digit
// years for patterns with four, are accepted), in ISO form ("yyyy-MM-dd"), or as three numbers in
// the pattern's order of day, month and year parted by '/', '-', '.' or blanks (the locale's
// numeric short date, also for a pattern that names the month); a null date when it names none.
QDate parseDate(const QString &text, const QString &pattern);
// The message for a text that names no date, with the forms the pattern takes.
QString dateRefusal(const QString &pattern);

// The text of a time in a display pattern; empty for a null time.
QString formatTime(const QTime &time, const QString &pattern);
// The time a text names in the display pattern (a single-digit hour is accepted), as a 24-hour
// time or as a 12-hour time with AM or PM ("6:00 PM", "6:00pm", "6 PM"), with or without
// seconds; a null time when it names none.
QTime parseTime(const QString &text, const QString &pattern);
// The warning for a text that is no time, naming the forms a time is typed in.
QString timeRefusal(const QString &pattern);

} // namespace DateText

KELVORA_MODEL_API_END
