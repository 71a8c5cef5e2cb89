#include "platform/module3.h"

#include "platform/servicehook.h"

#include <QLocale>

#include <algorithm>

namespace {

const SystemLocalePatterns systemPatterns;
constinit ServiceHook<const LocalePatterns> localePatternsHook(systemPatterns);

QString lastOf(const QStringList &patterns)
{
    if (patterns.isEmpty())
        throw NoLocalePatternError();
    return patterns.last();
}

// Copies a quoted literal ('...', with '' for a quote) starting at i; returns the index after it.
qsizetype copyQuoted(const QString &in, qsizetype i, QString &out)
{
    out += in.at(i++);
    while (i < in.size()) {
        const QChar c = in.at(i++);
        out += c;
        if (c == QLatin1Char('\'')) {
            if (i < in.size() && in.at(i) == QLatin1Char('\'')) {
                out += in.at(i++);
                continue;
            }
            break;
        }
    }
    return i;
}

// What only belongs to a time zone: the blanks and commas that part it from the rest.
bool isZoneSeparator(QChar c)
{
    return c.isSpace() || c == QLatin1Char(',') || c == QChar(0x060C) || c == QChar(0x200F) || c == QChar(0x200E);
}

bool isOpeningBracket(QChar c)
{
    return c == QLatin1Char('(') || c == QLatin1Char('[') || c == QChar(0xFF08);
}

QChar closingBracketOf(QChar c)
{
    return c == QLatin1Char('(') ? QLatin1Char(')') : c == QLatin1Char('[') ? QLatin1Char(']') : QChar(0xFF09);
}

// A Qt format without its time zone ("t", "tt", ...): the zone goes with the brackets around it and
// the blanks and commas that part it from the rest, so "H:mm:ss (t)", "HH:mm:ss, t" and
// "t HH:mm:ss" all keep their times alone. Quoted text stays as it is.
QString withoutTimeZone(const QString &format)
{
    QString out = format;
    qsizetype i = 0;
    while (i < out.size()) {
        if (out.at(i) == QLatin1Char('\'')) {
            QString skipped;
            i = copyQuoted(out, i, skipped);
            continue;
        }
        if (out.at(i) != QLatin1Char('t')) {
            ++i;
            continue;
        }
        qsizetype from = i, to = i;
        while (to < out.size() && out.at(to) == QLatin1Char('t'))
            ++to;
        // [from, to) is the zone; widen it over blanks, then over brackets that hold nothing else.
        for (;;) {
            while (from > 0 && out.at(from - 1).isSpace())
                --from;
            while (to < out.size() && out.at(to).isSpace())
                ++to;
            if (from > 0 && to < out.size() && isOpeningBracket(out.at(from - 1))
                && out.at(to) == closingBracketOf(out.at(from - 1))) {
                --from;
                ++to;
                continue;
            }
            break;
        }
        if (to == out.size()) {
            while (from > 0 && isZoneSeparator(out.at(from - 1)))
                --from;
        } else if (from == 0) {
            while (to < out.size() && isZoneSeparator(out.at(to)))
                ++to;
        } else if (std::any_of(out.cbegin() + from, out.cbegin() + to, [](QChar c) { return c.isSpace(); })) {
            // between two parts of the time: one blank stays between them
            out.replace(from, to - from, QLatin1Char(' '));
            i = from + 1;
            continue;
        }
        out.remove(from, to - from);
        i = from;
    }
    return out;
}

// "A"/"a" (with a "P"/"p" after it) is Qt's AM/PM marker; a "B" is a day period that some of Qt's
// locale data passes on unconverted and that would show as a letter: it is the marker too.
bool isQtMarkerLetter(QChar c)
{
    return c == QLatin1Char('A') || c == QLatin1Char('a') || c == QLatin1Char('B');
}

bool hasQtMarker(const QString &format)
{
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && isQtMarkerLetter(c))
            return true;
    }
    return false;
}

} // namespace

const LocalePatterns &LocalePatterns::current()
{
    return localePatternsHook.current();
}

void LocalePatterns::install(const LocalePatterns *patterns)
{
    localePatternsHook.install(patterns);
}

QLocale SystemLocalePatterns::locale() const
{
    return m_locale ? *m_locale : QLocale::system();
}

QStringList SystemLocalePatterns::shortDatePatterns() const
{
    return {Module3::fromQtFormat(locale().dateFormat(QLocale::ShortFormat))};
}

QStringList SystemLocalePatterns::timePatterns() const
{
    // The long time format is the one with seconds, as the platform's time patterns are.
    return {Module3::fromQtFormat(locale().timeFormat(QLocale::LongFormat))};
}

QString SystemLocalePatterns::shortTimePattern() const
{
    return Module3::fromQtFormat(locale().timeFormat(QLocale::ShortFormat));
}

Qt::DayOfWeek SystemLocalePatterns::firstDayOfWeek() const
{
    return locale().firstDayOfWeek();
}

QStringList SystemLocalePatterns::weekdayNames() const
{
    const QLocale l = locale();
    QStringList names;
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
        names << l.standaloneDayName(day, QLocale::LongFormat);
    return names;
}

QStringList SystemLocalePatterns::monthNames() const
{
    const QLocale l = locale();
    QStringList names;
    for (int month = 1; month <= 12; ++month)
        names << l.standaloneMonthName(month, QLocale::LongFormat);
    return names;
}

QStringList FixedLocalePatterns::englishWeekdayNames()
{
    return {QStringLiteral("Monday"), QStringLiteral("Tuesday"), QStringLiteral("Wednesday"), QStringLiteral("Thursday"),
            QStringLiteral("Friday"), QStringLiteral("Saturday"), QStringLiteral("Sunday")};
}

QStringList FixedLocalePatterns::englishMonthNames()
{
    return {QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),     QStringLiteral("April"),
            QStringLiteral("May"),     QStringLiteral("June"),     QStringLiteral("July"),      QStringLiteral("August"),
            QStringLiteral("September"), QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
}

namespace Module3 {

QString GetShortDateFormat()
{
    return lastOf(LocalePatterns::current().shortDatePatterns());
}

QString GetTimeFormat()
{
    return lastOf(LocalePatterns::current().timePatterns());
}

namespace {

// Whether a pattern (the rules' letters) has a letter outside its quoted text.
bool patternHasField(const QString &pattern, QChar letter)
{
    bool quoted = false;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && c == letter)
            return true;
    }
    return false;
}

} // namespace

QString GetHoursAndMinutesFormat()
{
    const QString timePattern = GetTimeFormat();
    const QString shortTime = LocalePatterns::current().shortTimePattern();
    const bool hoursAndMinutes = (patternHasField(shortTime, QLatin1Char('H')) || patternHasField(shortTime, QLatin1Char('h')))
                                 && patternHasField(shortTime, QLatin1Char('m'));
    if (hoursAndMinutes && !patternHasField(shortTime, QLatin1Char('s')))
        return shortTime;
    return withoutSeconds(timePattern);
}

QString widenDateFormat(const QString &shortDatePattern)
{
    QString format = shortDatePattern;
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    if (!format.contains(QLatin1String("MM")))
        format.replace(QLatin1Char('M'), QLatin1String("MM"));
    if (!format.contains(QLatin1String("dd")))
        format.replace(QLatin1Char('d'), QLatin1String("dd"));
    return format;
}

QString withoutSeconds(const QString &timePattern)
{
    const auto isField = [](QChar c) {
        return c == QLatin1Char('H') || c == QLatin1Char('h') || c == QLatin1Char('m') || c == QLatin1Char('s')
               || c == QLatin1Char('t') || c == QLatin1Char('\'');
    };
    qsizetype start = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < timePattern.size() && start < 0; ++i) {
        if (timePattern.at(i) == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && timePattern.at(i) == QLatin1Char('s'))
            start = i;
    }
    if (start < 0)
        return timePattern;
    qsizetype end = start;
    while (end < timePattern.size() && timePattern.at(end) == QLatin1Char('s'))
        ++end;
    qsizetype after = end; // the literal after the seconds, up to the next part
    while (after < timePattern.size() && !isField(timePattern.at(after)))
        ++after;
    const QString following = timePattern.mid(end, after - end).trimmed();
    QString out = timePattern;
    // A quoted word after the seconds is theirs where a word names the minutes too ("HH 'h' mm
    // 'min' ss 's'"); else it names the whole time ("HH.mm:ss 'h'") and stays.
    if (following.isEmpty() && after < timePattern.size() && timePattern.at(after) == QLatin1Char('\'')) {
        qsizetype minutes = -1; // just after the minutes' letters
        bool inQuote = false;
        for (qsizetype i = 0; i < start; ++i) {
            if (timePattern.at(i) == QLatin1Char('\''))
                inQuote = !inQuote;
            else if (!inQuote && timePattern.at(i) == QLatin1Char('m'))
                minutes = i + 1;
        }
        while (minutes >= 0 && minutes < start && timePattern.at(minutes).isSpace())
            ++minutes;
        if (minutes >= 0 && minutes < start && timePattern.at(minutes) == QLatin1Char('\'')) {
            QString skipped;
            const qsizetype wordEnd = copyQuoted(timePattern, after, skipped);
            qsizetype from = start;
            while (from > 0 && timePattern.at(from - 1).isSpace())
                --from;
            out.remove(from, wordEnd - from);
            return out.trimmed();
        }
    }
    if (!following.isEmpty() && following.at(0).isLetter()) {
        // a word names the seconds: it goes with them, and so do the blanks before them
        qsizetype wordEnd = end;
        while (wordEnd < after && timePattern.at(wordEnd).isSpace())
            ++wordEnd;
        while (wordEnd < after && !timePattern.at(wordEnd).isSpace())
            ++wordEnd;
        qsizetype from = start;
        while (from > 0 && timePattern.at(from - 1).isSpace())
            --from;
        out.remove(from, wordEnd - from);
    } else {
        // a separator parts the seconds from the minutes: it goes with them
        qsizetype from = start;
        while (from > 0 && !isField(timePattern.at(from - 1)))
            --from;
        out.remove(from, end - from);
    }
    return out.trimmed();
}

QString replacedOutsideQuotes(const QString &pattern, const QString &from, const QString &to)
{
    QString out;
    qsizetype i = 0;
    while (i < pattern.size()) {
        if (pattern.at(i) == QLatin1Char('\'')) {
            i = copyQuoted(pattern, i, out);
        } else if (!from.isEmpty() && QStringView(pattern).mid(i).startsWith(from)) {
            out += to;
            i += from.size();
        } else {
            out += pattern.at(i++);
        }
    }
    return out;
}

DateTimeFormats deriveFormats(const QString &shortDatePattern, const QString &timePattern)
{
    DateTimeFormats formats;
    formats.dateFormat = widenDateFormat(shortDatePattern);
    const QString hoursAndMinutes = withoutSeconds(timePattern);
    formats.gridTimeFormat = replacedOutsideQuotes(hoursAndMinutes, QStringLiteral("tt"), QStringLiteral("AMPM"));
    formats.timeFormat = replacedOutsideQuotes(
        replacedOutsideQuotes(hoursAndMinutes, QStringLiteral("m"), QStringLiteral("n")), QStringLiteral("tt"), QStringLiteral("AP"));
    return formats;
}

DateTimeFormats formatsFromLocale()
{
    const QString shortDate = GetShortDateFormat();
    return deriveFormats(shortDate, GetHoursAndMinutesFormat());
}

QString fromQtFormat(const QString &qtFormat)
{
    const QString format = withoutTimeZone(qtFormat);
    const bool marker = hasQtMarker(format);
    QString out;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            i = copyQuoted(format, i, out);
        } else if (isQtMarkerLetter(c)) {
            ++i;
            if (i < format.size() && (format.at(i) == QLatin1Char('P') || format.at(i) == QLatin1Char('p')))
                ++i;
            out += QLatin1String("tt");
        } else if (c == QLatin1Char('h') && !marker) {
            out += QLatin1Char('H');
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
    return out.trimmed();
}

QString toQtFormat(const QString &pattern)
{
    QString out;
    qsizetype i = 0;
    const auto startsWith = [&](const char *token) { return QStringView(pattern).mid(i).startsWith(QLatin1String(token)); };
    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\'')) {
            i = copyQuoted(pattern, i, out);
        } else if (startsWith("AMPM")) {
            out += QLatin1String("AP");
            i += 4;
        } else if (startsWith("AP") || startsWith("tt")) {
            out += QLatin1String("AP");
            i += 2;
        } else if (c == QLatin1Char('t')) {
            out += QLatin1String("AP");
            ++i;
        } else if (c == QLatin1Char('n')) {
            out += QLatin1Char('m');
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

} // namespace Module3
