#pragma once

#include "platform/modelapi.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

KELVORA_MODEL_API_BEGIN

struct sqlite3;

// The date and text functions the program's SQL calls that SQLite lacks, with the old engine's
// rules: DateDiff counts the boundaries crossed between two dates (so 'yyyy' from 31 Dec to 1 Jan is 1),
// DateAdd clamps to the end of a shorter month, Format knows the patterns the program uses.
namespace Jet {

enum class Interval { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };

// "yyyy", "q", "m", "y", "d", "w", "ww", "h", "n", "s" in any letter case.
std::optional<Interval> parseInterval(const QString &code);

// A date and the second of its day, as DateDiff counts them.
struct Moment
{
    QDate date;
    qint64 secondOfDay = 0;
};

qint64 dateDiff(Interval interval, const QDateTime &from, const QDateTime &to);
qint64 dateDiff(Interval interval, const Moment &from, const Moment &to);
QDateTime dateAdd(Interval interval, qint64 number, const QDateTime &date);

// Format(value, pattern) for date patterns ("MM/DD/YYYY", "mmm d, yyyy", "h:nn AM/PM"),
// digit patterns ("00", "0.00", "#,##0") and "Currency" (value in ten-thousandths, as every
// money value in SQL is). A null value gives a null result.
QVariant format(const QVariant &value, const QString &pattern);

// Registers DateDiff, DateAdd, Format, Now and Space on a connection, NextOccurrence(date, today),
// the next occurrence of a yearly date (YearlyDate), and LocaleDigits(value), a number or a text
// that Format wrote as the program shows it: its digits 0-9 in the digits of the user's locale
// (LocaleText::withLocaleDigits). Now reads the program's clock. SQLite's result code of the first
// registration that failed, SQLITE_OK when none did.
int registerFunctions(sqlite3 *db);

} // namespace Jet

KELVORA_MODEL_API_END
