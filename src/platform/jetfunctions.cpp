/*
 * Date arithmetic and text formatting with the rules of an older engine, first as C++ functions on
 * Qt values, then as SQL functions built on them. An SQL callback converts its arguments, calls
 * the C++ side and sets a result or an error on the context. Dates return to SQL as text,
 * differences as whole numbers. DateDiff and NextOccurrence read text in the stored date form from
 * its bytes and fall back to DbValue for other values. A connection knows these functions only
 * after registerFunctions has run on it.
 */
#include "platform/jetfunctions.h"

#include "platform/clock.h"
#include "platform/datetext.h"
#include "platform/dbvalue.h"
#include "platform/localetext.h"
#include "platform/money.h"
#include "platform/sqliteerror.h"
#include "platform/yearlydate.h"

#include <QLocale>

#include <sqlite3.h>

#include <cmath>

namespace Jet {

namespace {

// C++ division cuts toward zero, which would put the seconds just before and just after day zero
// into the same hour. Here -1 / 3600 gives -1 and 1 / 3600 gives 0. The divisor must not be 0.
qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

qint64 secondsSinceDayZero(const QDate &date, qint64 secondOfDay)
{
    // Every calendar day counts 86400 seconds, so no change to or from summer time enters a
    // difference.
    return DbValue::dayZero.daysTo(date) * 86400 + secondOfDay;
}

int quarterOf(const QDate &date)
{
    // May gives (5 - 1) / 3 + 1 = 2.
    return (date.month() - 1) / 3 + 1;
}

// Sundays from day zero (itself a Saturday), counting the week boundaries the old engine counts.
qint64 weekIndex(const QDate &date)
{
    const qint64 days = DbValue::dayZero.daysTo(date);
    // Day 0 gives 0, days 1 to 7 give 1 and day 8 gives 2. Before day zero the floor keeps the
    // steps even: day -6 gives 0 and day -7 gives -1.
    return floorDiv(days + 6, 7); // day zero + 1 is the first Sunday
}

} // namespace

std::optional<Interval> parseInterval(const QString &code)
{
    // Blanks around the code and its case do not matter, so "M" is a month as "m" is; minutes are
    // "n". An unknown code gives no value, which readInterval turns into an SQL error.
    const QString c = code.trimmed().toLower();
    if (c == QLatin1String("yyyy")) return Interval::Year;
    if (c == QLatin1String("q")) return Interval::Quarter;
    if (c == QLatin1String("m")) return Interval::Month;
    if (c == QLatin1String("y")) return Interval::DayOfYear;
    if (c == QLatin1String("d")) return Interval::Day;
    if (c == QLatin1String("w")) return Interval::Weekday;
    if (c == QLatin1String("ww")) return Interval::Week;
    if (c == QLatin1String("h")) return Interval::Hour;
    if (c == QLatin1String("n")) return Interval::Minute;
    if (c == QLatin1String("s")) return Interval::Second;
    return std::nullopt;
}

qint64 dateDiff(Interval interval, const QDateTime &from, const QDateTime &to)
{
    // Milliseconds are dropped before the difference is taken: 10:00:00.900 to 10:00:01.100 counts
    // as one second.
    return dateDiff(interval, Moment{from.date(), from.time().msecsSinceStartOfDay() / 1000},
                    Moment{to.date(), to.time().msecsSinceStartOfDay() / 1000});
}

qint64 dateDiff(Interval interval, const Moment &from, const Moment &to)
{
    const QDate &a = from.date;
    const QDate &b = to.date;
    const auto seconds = [](const Moment &m) { return secondsSinceDayZero(m.date, m.secondOfDay); };
    switch (interval) {
    case Interval::Year:
        // Counts the year boundaries crossed, not full years: 31 December to 1 January gives 1.
        return b.year() - a.year();
    case Interval::Quarter:
        // Quarters are numbered through the years so that a change of year needs no special case:
        // the fourth of 2023 is 8096 and the first of 2024 is 8097, a difference of 1.
        return (qint64(b.year()) * 4 + quarterOf(b)) - (qint64(a.year()) * 4 + quarterOf(a));
    case Interval::Month:
        return (qint64(b.year()) * 12 + b.month()) - (qint64(a.year()) * 12 + a.month());
    case Interval::DayOfYear:
    case Interval::Day:
        return a.daysTo(b);
    case Interval::Weekday:
        return a.daysTo(b) / 7; // whole weeks, truncated toward zero
    case Interval::Week:
        // Counts the Sundays reached, where Weekday counts spans of seven days: from a Saturday to
        // the next day this gives 1 and Weekday gives 0.
        return weekIndex(b) - weekIndex(a);
    case Interval::Hour:
        // Each side is floored before subtracting, so the clock hours crossed are counted:
        // 10:59:59 to 11:00:00 gives 1. Dividing the difference instead would give 0.
        return floorDiv(seconds(to), 3600) - floorDiv(seconds(from), 3600);
    case Interval::Minute:
        return floorDiv(seconds(to), 60) - floorDiv(seconds(from), 60);
    case Interval::Second:
        return seconds(to) - seconds(from);
    }
    return 0;
}

QDateTime dateAdd(Interval interval, qint64 number, const QDateTime &date)
{
    const QTime time = date.time();
    const QDateTime wall = DbValue::wallClock(date.date(), time); // hours and minutes count on the wall
    switch (interval) {
    case Interval::Year:
        // A day the target month lacks becomes its last day: 29 February 2024 plus one year is 28
        // February 2025. The month and quarter cases act alike, so 31 January plus one month stays
        // in February.
        return DbValue::wallClock(date.date().addYears(int(number)), time);
    case Interval::Quarter:
        return DbValue::wallClock(date.date().addMonths(int(number * 3)), time);
    case Interval::Month:
        return DbValue::wallClock(date.date().addMonths(int(number)), time);
    case Interval::DayOfYear:
    case Interval::Day:
    case Interval::Weekday:
        // Weekday adds plain calendar days and skips no weekend. That differs from dateDiff, where
        // the same interval counts whole weeks.
        return DbValue::wallClock(date.date().addDays(number), time);
    case Interval::Week:
        return DbValue::wallClock(date.date().addDays(number * 7), time);
    case Interval::Hour:
        // Seconds carry into the date: 23:30 plus one hour is 00:30 on the next day.
        return wall.addSecs(number * 3600);
    case Interval::Minute:
        return wall.addSecs(number * 60);
    case Interval::Second:
        return wall.addSecs(number);
    }
    return wall;
}

namespace {

// One such letter anywhere, in either case, is enough. It matters only for values that are not
// numbers, since format does not ask otherwise.
bool isDatePattern(const QString &pattern)
{
    for (const QChar ch : pattern) {
        const QChar c = ch.toLower();
        if (c == QLatin1Char('y') || c == QLatin1Char('m') || c == QLatin1Char('d') || c == QLatin1Char('h')
            || c == QLatin1Char('n') || c == QLatin1Char('s'))
            return true;
    }
    return false;
}

// Copies the quoted text starting at the quote at `at` without its quotes; in single quotes two
// quotes are one, and a pair with nothing between is a quote. Returns the index after the closing
// quote.
int jetCopyQuoted(const QString &pattern, int at, QString &out)
{
    const QChar quote = pattern.at(at);
    const bool single = quote == QLatin1Char('\'');
    int i = at + 1;
    // Two single quotes in a row at the start are a literal quote, not an empty text, so this is
    // settled before the loop looks for a closing quote.
    if (single && i < pattern.size() && pattern.at(i) == quote) {
        out += quote;
        return i + 1;
    }
    for (; i < pattern.size(); ++i) {
        if (pattern.at(i) != quote) {
            out += pattern.at(i);
        } else if (single && i + 1 < pattern.size() && pattern.at(i + 1) == quote) {
            // A doubled quote inside single quotes stands for one and does not end the text:
            // 'o''clock' comes out as o'clock.
            out += quote;
            ++i;
        } else {
            return i + 1;
        }
    }
    // Without a closing quote the text runs to the end of the pattern, and the returned index ends
    // the caller's loop as well.
    return i;
}

// The letter must be given in lower case; the pattern's own case is ignored, so "Mm" is a run of
// 2.
int runLength(const QString &pattern, int at, QChar letter)
{
    int n = 0;
    while (at + n < pattern.size() && pattern.at(at + n).toLower() == letter)
        ++n;
    return n;
}

// Walks the pattern from left to right; each pass consumes one quoted text, one half-day marker,
// one run of a letter or one plain character, and moves the index past it. Month and day names
// come from the C locale and so are English, while the year's era and the AMPM marker follow the
// user's locale.
QString formatDate(const QDateTime &value, const QString &pattern)
{
    const QLocale c = QLocale::c();
    const QDate date = value.date();
    const QTime time = value.time();
    // The whole pattern is searched beforehand because the marker usually follows the hour it
    // changes: in "h:nn AM/PM" the hour is written before the marker is reached.
    const bool twelveHour = pattern.contains(QLatin1String("AM/PM"), Qt::CaseInsensitive)
                            || pattern.contains(QLatin1String("A/P"), Qt::CaseInsensitive)
                            || pattern.contains(QLatin1String("AMPM"), Qt::CaseInsensitive);
    QString out;
    // Tells whether an m means minutes. An hour sets it and a colon keeps it, while a space or
    // another field clears it. In "yyyy-mm-dd hh:mm" the first mm is therefore the month and the
    // second the minutes.
    bool afterHour = false;
    for (int i = 0; i < pattern.size();) {
        const QChar ch = pattern.at(i);
        const QChar lower = ch.toLower();
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            // Quoted text stands as it is, as the user's patterns write it ("HH.nn 'h'"): in single
            // quotes as the program's patterns quote (two of them for a quote), or in double quotes
            // as the old engine's patterns do.
            i = jetCopyQuoted(pattern, i, out);
            afterHour = false;
            continue;
        }
        // The markers are tested before the letter runs; otherwise the M in them would be written
        // as a month or as minutes.
        if (pattern.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            // The case of the marker's first letter decides the case of the output: "am/pm" gives
            // "pm" at 15:00.
            const bool upper = pattern.at(i).isUpper();
            const QString marker = time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            out += upper ? marker : marker.toLower();
            i += 5;
            continue;
        }
        if (pattern.mid(i, 4).compare(QLatin1String("AMPM"), Qt::CaseInsensitive) == 0) {
            // The designator of the program's time patterns (the grid time format): the user's
            // locale's, as the screens show it ("ص" in ar_KW).
            const QLocale user;
            // in capitals, as Qt's "AP" writes it on the screens ("PM" for hi_IN's "pm")
            out += (time.hour() < 12 ? user.amText() : user.pmText()).toUpper();
            i += 4;
            continue;
        }
        if (pattern.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
            const bool upper = pattern.at(i).isUpper();
            const QString marker = time.hour() < 12 ? QStringLiteral("A") : QStringLiteral("P");
            out += upper ? marker : marker.toLower();
            i += 3;
            continue;
        }
        const int n = runLength(pattern, i, lower);
        if (lower == QLatin1Char('y')) {
            // in the era the user's locale writes its years in (th_TH's Buddhist era)
            const int year = date.year() + DateText::eraYears(QLocale());
            // One or two letters give two digits, three or more give at least four: 2005 is "05"
            // for "yy" and "2005" for "yyyy".
            out += n >= 3 ? QString::number(year).rightJustified(4, QLatin1Char('0'))
                          : QString::number(year % 100).rightJustified(2, QLatin1Char('0'));
            i += n;
        } else if (lower == QLatin1Char('m') && afterHour && n <= 2) {
            // Only one or two letters can be minutes; three or more are a month name even right
            // after an hour.
            out += n == 2 ? QString::number(time.minute()).rightJustified(2, QLatin1Char('0'))
                          : QString::number(time.minute());
            afterHour = false;
            i += n;
        } else if (lower == QLatin1Char('m')) {
            if (n >= 4) out += c.monthName(date.month());
            else if (n == 3) out += c.monthName(date.month(), QLocale::ShortFormat);
            else if (n == 2) out += QString::number(date.month()).rightJustified(2, QLatin1Char('0'));
            else out += QString::number(date.month());
            i += n;
        } else if (lower == QLatin1Char('d')) {
            if (n >= 4) out += c.dayName(date.dayOfWeek());
            else if (n == 3) out += c.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else if (n == 2) out += QString::number(date.day()).rightJustified(2, QLatin1Char('0'));
            else out += QString::number(date.day());
            i += n;
        } else if (lower == QLatin1Char('h')) {
            int hour = time.hour();
            if (twelveHour) {
                // Hours 0 and 12 both leave 0 here and are written as 12; 13 becomes 1.
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            out += n >= 2 ? QString::number(hour).rightJustified(2, QLatin1Char('0')) : QString::number(hour);
            afterHour = true;
            i += n;
            continue;
        } else if (lower == QLatin1Char('n')) {
            // This letter means minutes wherever it stands, so a pattern using it does not depend
            // on afterHour.
            out += n >= 2 ? QString::number(time.minute()).rightJustified(2, QLatin1Char('0'))
                          : QString::number(time.minute());
            i += n;
        } else if (lower == QLatin1Char('s')) {
            out += n >= 2 ? QString::number(time.second()).rightJustified(2, QLatin1Char('0'))
                          : QString::number(time.second());
            i += n;
        } else {
            out += ch;
            ++i;
            // The colon in "hh:mm" must not end the hour's effect, or the minutes would be written
            // as the month.
            if (ch != QLatin1Char(':'))
                afterHour = false;
            continue;
        }
        if (lower != QLatin1Char('h'))
            afterHour = false;
    }
    return out;
}

QString formatNumber(double number, const QString &pattern)
{
    const int point = pattern.indexOf(QLatin1Char('.'));
    const QString wholePart = point < 0 ? pattern : pattern.left(point);
    const QString fractionPart = point < 0 ? QString() : pattern.mid(point + 1);
    const int decimals = int(fractionPart.count(QLatin1Char('0')) + fractionPart.count(QLatin1Char('#')));
    const int minimumDigits = int(wholePart.count(QLatin1Char('0')));
    const bool grouped = wholePart.contains(QLatin1Char(','));

    const double factor = std::pow(10.0, decimals);
    // Rounding the absolute value sends halves away from zero on both sides: with "0", 2.5 gives 3
    // and -2.5 gives -3.
    const double rounded = std::round(std::fabs(number) * factor) / factor;
    QString text = QString::number(rounded, 'f', decimals);
    QString whole = text.section(QLatin1Char('.'), 0, 0);
    QString fraction = decimals > 0 ? text.section(QLatin1Char('.'), 1, 1) : QString();
    // Optional decimals (#) drop trailing zeros beyond the required ones.
    const int required = int(fractionPart.count(QLatin1Char('0')));
    // With "0.0#" one decimal is required: 1.5 is first written as 1.50 and cut to 1.5, while 2
    // ends as 2.0.
    while (fraction.size() > required && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    // Without a 0 before the point a lone zero is left out: 0.5 with "#.00" gives ".50".
    if (whole == QLatin1String("0") && minimumDigits == 0)
        whole.clear();
    // Padding comes before grouping, so added zeros are grouped too: 7 with "0,000" gives "0,007".
    whole = whole.rightJustified(minimumDigits, QLatin1Char('0'));
    if (grouped) {
        // Going from right to left keeps the positions still to come valid: 1234567 becomes
        // 1234,567 and then 1,234,567.
        for (int i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, QLatin1Char(','));
    }
    QString out = whole;
    if (!fraction.isEmpty())
        out += QLatin1Char('.') + fraction;
    // The sign follows the rounded value: -0.001 with "0.00" gives "0.00", not "-0.00".
    if (number < 0 && rounded != 0.0)
        out.prepend(QLatin1Char('-'));
    return out;
}

} // namespace

QVariant format(const QVariant &value, const QString &pattern)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    // Tested before isDatePattern, since the word contains letters that would make it a date
    // pattern for a text value. The value is read as a whole number and passed to
    // DbValue::toMoney.
    if (pattern.compare(QLatin1String("Currency"), Qt::CaseInsensitive) == 0)
        return DbValue::toMoney(value.toLongLong()).toCurrencyString(QLocale());
    // A number is never taken for a date, even with a date pattern; it goes on to formatNumber.
    const bool numeric = value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int
                         || value.typeId() == QMetaType::Double;
    if (!numeric && isDatePattern(pattern)) {
        const QDateTime date = DbValue::toDateTime(value);
        if (date.isValid())
            return formatDate(date, pattern);
        // Text that cannot be read as the pattern asks is returned unchanged, here for dates and
        // below for numbers, instead of raising an error.
        return value.toString();
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        return value.toString();
    return formatNumber(number, pattern);
}

// ---- SQLite glue ---------------------------------------------------------------------------

namespace {

// Keeps SQLite's storage class, which format relies on to tell numbers from text. A blob is read
// as UTF-8 text.
QVariant argument(sqlite3_value *arg)
{
    switch (sqlite3_value_type(arg)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_value_int64(arg)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(arg));
    case SQLITE_NULL:
        return QVariant();
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(arg)),
                                          sqlite3_value_bytes(arg)));
    }
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
// Makes SQLite copy the text before the result call returns. resultText and resultStoredDate both
// pass local buffers, which are gone by the time the engine reads the result.
const sqlite3_destructor_type copyText = SQLITE_TRANSIENT;
#pragma GCC diagnostic pop

void resultText(sqlite3_context *context, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(context, utf8.constData(), int(utf8.size()), copyText);
}

// The digits at t[from, from + count) as a number; -1 when any is no digit.
int jetDigits(const unsigned char *t, int from, int count)
{
    int n = 0;
    for (int i = from; i < from + count; ++i) {
        if (t[i] < '0' || t[i] > '9')
            return -1;
        n = n * 10 + (t[i] - '0');
    }
    return n;
}

// A text argument in a stored form, 'YYYY-MM-DD HH:MM:SS' or 'YYYY-MM-DD', read from its bytes:
// reading it through QString and QDateTime costs more than the rest of a query over every person.
std::optional<Moment> jetStoredMoment(sqlite3_value *arg)
{
    // An empty return is no error; it only sends readMoment to the general reading.
    if (sqlite3_value_type(arg) != SQLITE_TEXT)
        return std::nullopt;
    const unsigned char *t = sqlite3_value_text(arg);
    const int size = sqlite3_value_bytes(arg);
    // The length is tested first, so the positions read here and below lie within the text: 10
    // characters for a date, 19 with a time.
    if ((size != 10 && size != 19) || t[4] != '-' || t[7] != '-')
        return std::nullopt;
    const QDate date(jetDigits(t, 0, 4), jetDigits(t, 5, 2), jetDigits(t, 8, 2));
    if (!date.isValid())
        return std::nullopt;
    if (size == 10)
        return Moment{date, 0};
    if (t[10] != ' ' || t[13] != ':' || t[16] != ':')
        return std::nullopt;
    // A part with a character that is no digit arrives as -1, which no time accepts; 24:00:00 is
    // refused as well.
    const QTime time(jetDigits(t, 11, 2), jetDigits(t, 14, 2), jetDigits(t, 17, 2));
    if (!time.isValid())
        return std::nullopt;
    return Moment{date, time.msecsSinceStartOfDay() / 1000};
}

// A date as its stored text, 'YYYY-MM-DD 00:00:00', written without the format writer.
void resultStoredDate(sqlite3_context *context, const QDate &date)
{
    // Only years of one to four digits fit the fixed template below; others go through DbValue.
    if (date.year() < 1 || date.year() > 9999)
        return resultText(context, DbValue::dateText(date));
    char text[] = "0000-00-00 00:00:00";
    // Fills the places from the right and leaves leading zeros: put(5, 2, 3) writes "03" for
    // March.
    const auto put = [&text](int at, int digits, int number) {
        for (int i = at + digits - 1; i >= at; --i, number /= 10)
            text[i] = char('0' + number % 10);
    };
    put(0, 4, date.year());
    put(5, 2, date.month());
    put(8, 2, date.day());
    // The length leaves out the terminating zero, which gives 19 characters.
    sqlite3_result_text(context, text, int(sizeof text) - 1, copyText);
}

// On failure the error is already set on the context, so a caller that gets false has only to
// return. readMoment and readInterval keep the same rule.
bool readDate(sqlite3_context *context, sqlite3_value *arg, const char *function, QDateTime &out)
{
    out = DbValue::toDateTime(argument(arg));
    if (out.isValid())
        return true;
    const QByteArray message = QByteArray(function) + ": not a date";
    sqlite3_result_error(context, message.constData(), -1);
    return false;
}

bool readMoment(sqlite3_context *context, sqlite3_value *arg, const char *function, Moment &out)
{
    // The quick reading covers the stored forms; other text and numbers take the slower way, which
    // also sets the error.
    if (const std::optional<Moment> stored = jetStoredMoment(arg)) {
        out = *stored;
        return true;
    }
    QDateTime general;
    if (!readDate(context, arg, function, general))
        return false;
    out = Moment{general.date(), general.time().msecsSinceStartOfDay() / 1000};
    return true;
}

bool readInterval(sqlite3_context *context, sqlite3_value *arg, const char *function, Interval &out)
{
    const auto parsed = parseInterval(argument(arg).toString());
    if (parsed) {
        out = *parsed;
        return true;
    }
    const QByteArray message = QByteArray(function) + ": unknown interval";
    sqlite3_result_error(context, message.constData(), -1);
    return false;
}

bool anyNull(int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

void sqlDateDiff(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    // Null is settled first: a Null interval would otherwise read as an empty code and raise the
    // unknown interval error.
    if (anyNull(argc, argv))
        return sqlite3_result_null(context);
    Interval interval;
    Moment from, to;
    // The tests stop at the first failure, so the error names the first bad argument and neither
    // moment is used unread.
    if (!readInterval(context, argv[0], "DateDiff", interval) || !readMoment(context, argv[1], "DateDiff", from)
        || !readMoment(context, argv[2], "DateDiff", to))
        return;
    sqlite3_result_int64(context, dateDiff(interval, from, to));
}

void sqlDateAdd(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(context);
    Interval interval;
    QDateTime date;
    if (!readInterval(context, argv[0], "DateAdd", interval) || !readDate(context, argv[2], "DateAdd", date))
        return;
    // A fraction is cut toward zero: 1.9 adds 1 and -1.9 takes away 1.
    const double number = sqlite3_value_double(argv[1]);
    resultText(context, DbValue::dateTimeText(dateAdd(interval, qint64(std::trunc(number)), date)));
}

void sqlFormat(sqlite3_context *context, int, sqlite3_value **argv)
{
    // A Null pattern is read as an empty one and does not by itself make the result Null.
    const QVariant result = format(argument(argv[0]), argument(argv[1]).toString());
    if (result.isNull())
        return sqlite3_result_null(context);
    resultText(context, result.toString());
}

void sqlNow(sqlite3_context *context, int, sqlite3_value **)
{
    // The time is taken from the program's clock rather than from SQLite's own, so it follows
    // whatever Clock::current() gives.
    resultText(context, DbValue::dateTimeText(Clock::current().now()));
}

// The date of a date argument: its first ten characters when they are 'YYYY-MM-DD' (as every
// stored date begins), else the general reading.
QDate jetDateArgument(sqlite3_value *arg)
{
    // A longer text is accepted and what follows the tenth character is ignored, since only the
    // date matters. The length test comes before the bytes at 4 and 7 are read.
    if (sqlite3_value_type(arg) == SQLITE_TEXT && sqlite3_value_bytes(arg) >= 10) {
        const unsigned char *t = sqlite3_value_text(arg);
        if (t[4] == '-' && t[7] == '-') {
            const QDate date(jetDigits(t, 0, 4), jetDigits(t, 5, 2), jetDigits(t, 8, 2));
            if (date.isValid())
                return date;
        }
    }
    return DbValue::toDate(argument(arg));
}

// NextOccurrence(date, today): the yearly date's next occurrence as a date text; Null when either
// is Null or no date.
void sqlNextOccurrence(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(context);
    const QDate date = jetDateArgument(argv[0]);
    const QDate today = jetDateArgument(argv[1]);
    const QDate next = YearlyDate::nextOccurrence(date, today);
    // An unusable date ends as Null, where readDate would raise an error and stop the statement.
    if (!next.isValid())
        return sqlite3_result_null(context);
    resultStoredDate(context, next);
}

void sqlSpace(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(context);
    const qint64 n = sqlite3_value_int64(argv[0]);
    // A negative count gives an empty text and a huge one is cut to 100000. The bounds apply
    // before the cast, since a 64-bit count may not fit an int.
    resultText(context, QString(int(qBound(qint64(0), n, qint64(100000))), QLatin1Char(' ')));
}

void sqlLocaleDigits(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(context);
    // A number is turned into text first, so the result is text for numbers too.
    resultText(context, LocaleText::withLocaleDigits(argument(argv[0]).toString()));
}

} // namespace

int registerFunctions(sqlite3 *db)
{
    // The deterministic flag lets SQLite reuse a result for equal arguments, so it may go only to
    // functions that depend on nothing else. Now reads the clock and therefore goes without it.
    const int pure = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // The number after each name is its argument count. SQLite refuses calls with another count,
    // which is why the callbacks index argv without checking argc.
    return sqliteFirstFailure({
        sqlite3_create_function_v2(db, "DateDiff", 3, pure, nullptr, sqlDateDiff, nullptr, nullptr, nullptr),
        sqlite3_create_function_v2(db, "DateAdd", 3, pure, nullptr, sqlDateAdd, nullptr, nullptr, nullptr),
        // the user's locale (AM/PM, era, currency) may change between two statements: not deterministic
        sqlite3_create_function_v2(db, "Format", 2, SQLITE_UTF8, nullptr, sqlFormat, nullptr, nullptr, nullptr),
        sqlite3_create_function_v2(db, "Now", 0, SQLITE_UTF8, nullptr, sqlNow, nullptr, nullptr, nullptr),
        sqlite3_create_function_v2(db, "Space", 1, pure, nullptr, sqlSpace, nullptr, nullptr, nullptr),
        sqlite3_create_function_v2(db, "NextOccurrence", 2, pure, nullptr, sqlNextOccurrence, nullptr, nullptr, nullptr),
        // the user's locale may change between two statements: not deterministic
        sqlite3_create_function_v2(db, "LocaleDigits", 1, SQLITE_UTF8, nullptr, sqlLocaleDigits, nullptr, nullptr, nullptr),
    });
}

} // namespace Jet
