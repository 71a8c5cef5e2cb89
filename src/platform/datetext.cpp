#include "platform/datetext.h"

#include "platform/localetext.h"
#include "platform/module3.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <unicode/ucal.h>
#include <unicode/udatpg.h>

#include <cstring>

namespace {

QString dateTextQtFormat(const QString &pattern)
{
    return Module3::toQtFormat(pattern.isEmpty() ? DateText::defaultDatePattern() : pattern);
}

// The Gregorian year of a year typed in the locale's era; one typed with two digits is from 1930
// to 2029 (30 and on the last century, below 30 this one, in the era's years alike). The one home
// of the two-digit year's rule: every way a date is read comes here for its year.
int dateTextFullYear(int year, qsizetype digits)
{
    const int era = DateText::eraYears(QLocale());
    if (digits <= 2) {
        const int earliest = 1930 + era;
        year += earliest / 100 * 100;
        if (year < earliest)
            year += 100;
    }
    return year - era;
}

// The order in which a Qt date format names the day, the month and the year ('d', 'M', 'y'); empty
// when it lacks one of them. Quoted text and weekday names ("ddd", "dddd") do not count.
QString dateTextFieldOrder(const QString &qtFormat)
{
    QString order;
    bool quoted = false;
    for (qsizetype i = 0; i < qtFormat.size(); ++i) {
        const QChar c = qtFormat.at(i);
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            continue;
        }
        if (quoted || (c != QLatin1Char('d') && c != QLatin1Char('M') && c != QLatin1Char('y')))
            continue;
        qsizetype run = 1;
        while (i + run < qtFormat.size() && qtFormat.at(i + run) == c)
            ++run;
        i += run - 1;
        if (c == QLatin1Char('d') && run > 2)
            continue; // a weekday name
        if (!order.contains(c))
            order += c;
    }
    return order.size() == 3 ? order : QString();
}

// A date typed as three numbers in the pattern's order of day, month and year, whatever the
// pattern writes the month as: "14/03/1978", "14-3-78" or "14.03.1978" for "dd MMM yyyy".
QDate dateTextNumericDate(const QString &text, const QString &qtFormat)
{
    const QString order = dateTextFieldOrder(qtFormat);
    static const QRegularExpression numbers(QStringLiteral("^(\\d{1,4})[/.\\- ]+(\\d{1,4})[/.\\- ]+(\\d{1,4})$"));
    const QRegularExpressionMatch match = numbers.match(text);
    if (order.isEmpty() || !match.hasMatch())
        return QDate();
    int day = 0, month = 0, year = 0;
    for (int i = 0; i < 3; ++i) {
        const QString part = match.captured(i + 1);
        const QChar field = order.at(i);
        if (field == QLatin1Char('y')) {
            if (part.size() == 3)
                return QDate();
            year = dateTextFullYear(part.toInt(), part.size());
        } else if (part.size() > 2) {
            return QDate();
        } else if (field == QLatin1Char('d')) {
            day = part.toInt();
        } else {
            month = part.toInt();
        }
    }
    return QDate(year, month, day);
}

// A date in one Qt format, typed in 0-9 or in the locale's digits, with the locale's month names
// or the English ones.
QDate dateTextFromString(const QString &t, const QString &format)
{
    const QDate d = QDate::fromString(LocaleText::latinDigits(t), LocaleText::plainSymbol(format));
    return d.isValid() ? d : QLocale().toDate(t, format);
}

// A date in the Qt format, with single digits for a numeric month and day, and a two-digit year for
// a format with four.
QDate dateTextInPattern(const QString &t, const QString &full)
{
    QDate d = dateTextFromString(t, full);
    if (d.isValid())
        return d;
    QString loose = full;
    // Single digits for a numeric month and day; a month or weekday name stays as it is.
    static const QRegularExpression twoDigitMonth(QStringLiteral("(?<!M)MM(?!M)"));
    static const QRegularExpression twoDigitDay(QStringLiteral("(?<!d)dd(?!d)"));
    loose.replace(twoDigitMonth, QStringLiteral("M")).replace(twoDigitDay, QStringLiteral("d"));
    d = dateTextFromString(t, loose);
    if (d.isValid())
        return d;
    if (loose.contains(QLatin1String("yyyy"))) {
        // A two-digit year, read as Qt reads it (19yy); dateTextFromTyped gives it its century.
        loose.replace(QLatin1String("yyyy"), QLatin1String("yy"));
        d = dateTextFromString(t, loose);
    }
    return d;
}

// The locale's AM and PM texts as "AM" and "PM", which a Qt format's "AP" reads in any locale.
QString timeTextWithLatinMarkers(const QString &text)
{
    const QLocale locale;
    QString am = LocaleText::plainSymbol(locale.amText()), pm = LocaleText::plainSymbol(locale.pmText());
    if (am.isEmpty() || pm.isEmpty() || am.compare(pm, Qt::CaseInsensitive) == 0)
        return text;
    QString out = text;
    // the longer first, should one of them hold the other
    if (am.size() >= pm.size())
        out.replace(am, QStringLiteral("AM"), Qt::CaseInsensitive).replace(pm, QStringLiteral("PM"), Qt::CaseInsensitive);
    else
        out.replace(pm, QStringLiteral("PM"), Qt::CaseInsensitive).replace(am, QStringLiteral("AM"), Qt::CaseInsensitive);
    return out;
}

// Whether a Qt time format has an AM/PM section (outside its quoted texts).
bool timeTextHasMarker(const QString &qtFormat)
{
    bool quoted = false;
    for (const QChar c : qtFormat) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('a') || c == QLatin1Char('A')))
            return true;
    }
    return false;
}

// A time typed with its AM or PM first ("PM 5:30", "PM5:30"), with it last ("5:30 PM"); any other
// text as it is.
QString timeTextMarkerLast(const QString &text)
{
    for (const QLatin1String marker : {QLatin1String("AM"), QLatin1String("PM")}) {
        if (text.startsWith(marker, Qt::CaseInsensitive) && text.size() > 2 && !text.at(2).isLetter())
            return text.mid(2).trimmed() + QLatin1Char(' ') + text.left(2);
    }
    return text;
}

// A Qt time format with its AM/PM marker moved after the time, as timeTextMarkerLast moves a typed
// one: "AP h:mm" gives "h:mm AP", "APh:mm" "h:mm AP".
QString timeTextPatternMarkerLast(const QString &qtFormat)
{
    if (!qtFormat.startsWith(QLatin1String("AP"), Qt::CaseInsensitive))
        return qtFormat;
    return qtFormat.mid(2).trimmed() + QLatin1Char(' ') + qtFormat.left(2);
}

// The word a locale writes after an hour of its 24-hour clock ("Uhr" in German, "h" in French,
// "時" in Japanese), as its own pattern of an hour alone gives it; empty where it writes none.
QString timeTextHourWord(const QLocale &locale)
{
    thread_local QString askedFor;
    thread_local QString word;
    const QString name = locale.name();
    if (name == askedFor)
        return word;
    askedFor = name;
    word.clear();
    UErrorCode status = U_ZERO_ERROR;
    UDateTimePatternGenerator *generator = udatpg_open(name.toLatin1().constData(), &status);
    if (U_FAILURE(status))
        return word;
    const UChar skeleton[] = {u'H'};
    UChar pattern[64];
    const int32_t length = udatpg_getBestPattern(generator, skeleton, 1, pattern, 64, &status);
    udatpg_close(generator);
    if (U_FAILURE(status) || length <= 0 || length > 64)
        return word;
    bool quoted = false;
    for (const QChar c : QString::fromUtf16(reinterpret_cast<const char16_t *>(pattern), length)) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (quoted || !(c.isLetter() && c.unicode() < 128))
            word += c;
    }
    word = word.trimmed();
    return word;
}

// A time typed with "." or the locale's hour word between its hours and minutes ("11.00",
// "11 Uhr 30"), or with the hour word after it ("11 Uhr", "11.30 Uhr"), written with ":" as every
// locale's 24-hour form reads it; any other text as it stands.
QString timeTextWithColon(const QString &text)
{
    QString out = text;
    if (!out.contains(QLatin1Char(':'))) {
        static const QRegularExpression point(QStringLiteral("(?<![\\d.])(\\d{1,2})\\.(\\d{2})(?![\\d.])"));
        out.replace(point, QStringLiteral("\\1:\\2"));
    }
    const QString word = timeTextHourWord(QLocale());
    if (word.isEmpty())
        return out;
    const QString escaped = QRegularExpression::escape(word);
    const QRegularExpression between(QStringLiteral("(?<![\\d:])(\\d{1,2})\\s*") + escaped + QStringLiteral("\\s*(\\d{2})(?![\\d:])"),
                                     QRegularExpression::CaseInsensitiveOption);
    out.replace(between, QStringLiteral("\\1:\\2"));
    const QRegularExpression hourAlone(QStringLiteral("(?<![\\d:])(\\d{1,2})\\s*") + escaped + QStringLiteral("(?!\\w)"),
                                       QRegularExpression::CaseInsensitiveOption);
    out.replace(hourAlone, QStringLiteral("\\1:00"));
    const QRegularExpression afterTime(QStringLiteral("(\\d:\\d{2})\\s*") + escaped + QStringLiteral("(?!\\w)"),
                                       QRegularExpression::CaseInsensitiveOption);
    out.replace(afterTime, QStringLiteral("\\1"));
    return out.trimmed();
}

// The Qt formats a time is read in: the display pattern, with single-digit hours; the locale's own
// short and long times (without the long one's time zone) with and without seconds; and the
// 24-hour clock.
QStringList timeTextCandidates(const QString &pattern)
{
    const QString full = Module3::toQtFormat(pattern.isEmpty() ? DateText::defaultTimePattern() : pattern);
    QStringList candidates{full};
    const QLocale locale;
    for (const QLocale::FormatType type : {QLocale::ShortFormat, QLocale::LongFormat}) {
        const QString own = Module3::fromQtFormat(locale.timeFormat(type));
        candidates << Module3::toQtFormat(own) << Module3::toQtFormat(Module3::withoutSeconds(own));
    }
    candidates << QStringLiteral("H:mm") << QStringLiteral("H:mm:ss");
    const qsizetype count = candidates.size();
    for (qsizetype i = 0; i < count; ++i) {
        // a single-digit hour where the pattern writes two
        QString loose = candidates.at(i);
        loose.replace(QLatin1String("hh"), QLatin1String("h")).replace(QLatin1String("HH"), QLatin1String("H"));
        candidates << loose;
    }
    candidates.removeDuplicates();
    return candidates;
}

// A Qt date format with its years written out as the era's years: runs of 'y' outside quotes become
// the quoted year ("yyyy" '2570', "yy" '70').
QString dateTextWithEraYear(const QString &qtFormat, int year)
{
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < qtFormat.size(); ++i) {
        const QChar c = qtFormat.at(i);
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted || c != QLatin1Char('y')) {
            out += c;
            continue;
        }
        qsizetype run = 1;
        while (i + run < qtFormat.size() && qtFormat.at(i + run) == QLatin1Char('y'))
            ++run;
        i += run - 1;
        const QString digits = run <= 2 ? QStringLiteral("%1").arg(year % 100, 2, 10, QLatin1Char('0')) : QString::number(year);
        out += QLatin1Char('\'') + LocaleText::withLocaleDigits(digits) + QLatin1Char('\'');
    }
    return out;
}

// A date read from a text, given as Qt's reading of its numbers: the year as typed in the locale's
// era, with its century where it was typed with two digits.
QDate dateTextFromTyped(const QDate &read, const QString &typed)
{
    if (!read.isValid())
        return read;
    static const QRegularExpression fullYear(QStringLiteral("\\d{3,}"));
    const bool full = fullYear.match(LocaleText::latinDigits(typed)).hasMatch();
    return QDate(dateTextFullYear(full ? read.year() : read.year() % 100, full ? 4 : 2), read.month(), read.day());
}

} // namespace

namespace DateText {

int eraYears(const QLocale &locale)
{
    // Asked for every date shown or read: the last locale's answer is kept.
    thread_local QString asked;
    thread_local int years = 0;
    const QString name = locale.name();
    if (name != asked) {
        years = 0;
        UErrorCode status = U_ZERO_ERROR;
        UCalendar *calendar = ucal_open(nullptr, 0, name.toLatin1().constData(), UCAL_DEFAULT, &status);
        if (U_SUCCESS(status)) {
            const char *type = ucal_getType(calendar, &status);
            if (U_SUCCESS(status) && type && std::strcmp(type, "buddhist") == 0)
                years = 543;
        }
        if (calendar)
            ucal_close(calendar);
        asked = name;
    }
    return years;
}

QString localeDate(const QDate &date, const QString &qtFormat)
{
    const QLocale locale;
    const int era = eraYears(locale);
    return locale.toString(date, era == 0 ? qtFormat : dateTextWithEraYear(qtFormat, date.year() + era));
}

const QString &defaultDatePattern()
{
    static const QString pattern = QStringLiteral("MM/dd/yyyy");
    return pattern;
}

const QString &defaultTimePattern()
{
    static const QString pattern = QStringLiteral("h:nn AP");
    return pattern;
}

QString formatDate(const QDate &date, const QString &pattern)
{
    return date.isValid() ? localeDate(date, dateTextQtFormat(pattern)) : QString();
}

QDate parseDate(const QString &text, const QString &pattern)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QDate();
    const QString full = dateTextQtFormat(pattern);
    if (const QDate d = dateTextInPattern(t, full); d.isValid())
        return dateTextFromTyped(d, t);
    const QString digits = LocaleText::latinDigits(t);
    if (const QDate d = QDate::fromString(digits, Qt::ISODate); d.isValid())
        return d; // ISO dates are Gregorian
    return dateTextNumericDate(digits, full);
}

QString dateRefusal(const QString &pattern)
{
    const QDate example(1978, 3, 14);
    QStringList forms{formatDate(example, pattern)};
    // The numbers alone in the pattern's order, as short as they may be typed.
    const QString order = dateTextFieldOrder(dateTextQtFormat(pattern));
    if (!order.isEmpty()) {
        static const QRegularExpression separators(QStringLiteral("[/.\\-]"));
        const QRegularExpressionMatch separator = separators.match(pattern);
        QStringList numbers;
        for (const QChar field : order)
            numbers << LocaleText::number(field == QLatin1Char('d')   ? example.day()
                                          : field == QLatin1Char('M') ? example.month()
                                                                      : (example.year() + eraYears(QLocale())) % 100);
        const QString numeric = numbers.join(separator.hasMatch() ? separator.captured(0) : QStringLiteral("/"));
        if (!forms.contains(numeric))
            forms << numeric;
    }
    QString typeAs = QStringLiteral("Type a date such as ") + forms.join(QStringLiteral(" or "));
    if (!typeAs.endsWith(QLatin1Char('.'))) // a date pattern may end in a point ("14.3.78.")
        typeAs += QLatin1Char('.');
    return QStringLiteral("You did not enter a valid date.  Please re-enter a valid date.") + QLatin1Char('\n') + typeAs;
}

QString formatTime(const QTime &time, const QString &pattern)
{
    return time.isValid()
               ? QLocale().toString(time, Module3::toQtFormat(pattern.isEmpty() ? DateText::defaultTimePattern() : pattern))
               : QString();
}

namespace {

// The time a text names (t as typed, digits the same in 0-9 with AM and PM), read as parseTime
// reads it but for the "." and hour word it takes.
QTime timeTextRead(const QString &t, const QString &digits, const QString &pattern)
{
    const QString markerLast = timeTextMarkerLast(digits);
    for (const QString &candidate : timeTextCandidates(pattern)) {
        const QString plain = LocaleText::plainSymbol(candidate);
        QTime time = QTime::fromString(digits, plain);
        // Qt 6.4's own parser reads past its text on some locales' AM/PM sections (ee_GH
        // "ŊDI ga 11:00" in "AP 'ga' h:mm"); the markers are read as AM and PM above and below.
        // Can go when QLocale reads back the times it writes in ee_GH's own short format. No test
        // tells it: under Qt 6.4 the call itself reads past the end of its text (the sanitizer
        // build reports a heap overflow inside QDateTimeParser), so the program never makes it.
        if (!time.isValid() && !timeTextHasMarker(candidate))
            time = QLocale().toTime(t, candidate);
        if (!time.isValid())
            time = QTime::fromString(markerLast, timeTextPatternMarkerLast(plain));
        if (time.isValid())
            return time;
    }
    // The 12-hour form, whatever the pattern: the hour, optional minutes and seconds, then AM or PM
    // with or without a blank before it.
    static const QRegularExpression twelveHour(QStringLiteral("^(\\d{1,2})(?::(\\d{2}))?(?::(\\d{2}))?\\s*([AaPp])\\.?[Mm]\\.?$"));
    const QRegularExpressionMatch match = twelveHour.match(markerLast);
    if (!match.hasMatch())
        return QTime();
    const int hour = match.captured(1).toInt();
    if (hour < 1 || hour > 12)
        return QTime();
    const bool pm = match.captured(4).compare(QLatin1String("p"), Qt::CaseInsensitive) == 0;
    return QTime(hour % 12 + (pm ? 12 : 0), match.captured(2).toInt(), match.captured(3).toInt());
}

} // namespace

QTime parseTime(const QString &text, const QString &pattern)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QTime();
    // In 0-9 or the locale's digits, with AM and PM or the locale's own markers, each before or
    // after the time.
    const QString digits = timeTextWithLatinMarkers(LocaleText::latinDigits(t));
    const QTime time = timeTextRead(t, digits, pattern);
    if (time.isValid())
        return time;
    // "11.00" and "11 Uhr", where neither is the locale's own way of writing a time
    const QString withColon = timeTextWithColon(digits);
    return withColon == digits ? QTime() : timeTextRead(withColon, withColon, pattern);
}

QString timeRefusal(const QString &pattern)
{
    const QTime example(18, 30);
    QStringList forms{formatTime(example, pattern)};
    for (const QString &form : {formatTime(example, QStringLiteral("h:nn AP")), formatTime(example, QStringLiteral("H:nn"))})
        if (!forms.contains(form))
            forms << form;
    QString typeAs = QStringLiteral("Type a time such as ") + forms.join(QStringLiteral(" or "));
    if (!typeAs.endsWith(QLatin1Char('.'))) // es_ES writes "6:30 p. m."
        typeAs += QLatin1Char('.');
    return QStringLiteral("You did not enter a valid time.  Please re-enter a valid time.") + QLatin1Char('\n') + typeAs;
}

} // namespace DateText
