#include "platform/module3.h"

#include "platform/servicehook.h"

#include <QLocale>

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

bool hasQtMarker(const QString &format)
{
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('A') || c == QLatin1Char('a')))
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

QStringList SystemLocalePatterns::shortDatePatterns() const
{
    return {Module3::fromQtFormat(QLocale::system().dateFormat(QLocale::ShortFormat))};
}

QStringList SystemLocalePatterns::timePatterns() const
{
    // The long time format is the one with seconds, as the platform's time patterns are.
    return {Module3::fromQtFormat(QLocale::system().timeFormat(QLocale::LongFormat))};
}

Qt::DayOfWeek SystemLocalePatterns::firstDayOfWeek() const
{
    return QLocale::system().firstDayOfWeek();
}

QStringList SystemLocalePatterns::weekdayNames() const
{
    QStringList names;
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
        names << QLocale::system().standaloneDayName(day, QLocale::LongFormat);
    return names;
}

QStringList SystemLocalePatterns::monthNames() const
{
    QStringList names;
    for (int month = 1; month <= 12; ++month)
        names << QLocale::system().standaloneMonthName(month, QLocale::LongFormat);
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

DateTimeFormats deriveFormats(const QString &shortDatePattern, const QString &timePattern)
{
    DateTimeFormats formats;
    formats.dateFormat = widenDateFormat(shortDatePattern);
    formats.gridTimeFormat = timePattern;
    formats.gridTimeFormat.replace(QLatin1String("tt"), QLatin1String("AMPM"));
    formats.gridTimeFormat.remove(QLatin1String(":ss"));
    formats.timeFormat = timePattern;
    formats.timeFormat.replace(QLatin1Char('m'), QLatin1Char('n'));
    formats.timeFormat.replace(QLatin1String("tt"), QLatin1String("AP"));
    formats.timeFormat.remove(QLatin1String(":ss"));
    return formats;
}

DateTimeFormats formatsFromLocale()
{
    const QString shortDate = GetShortDateFormat();
    return deriveFormats(shortDate, GetTimeFormat());
}

QString fromQtFormat(const QString &qtFormat)
{
    const bool marker = hasQtMarker(qtFormat);
    QString out;
    qsizetype i = 0;
    while (i < qtFormat.size()) {
        const QChar c = qtFormat.at(i);
        if (c == QLatin1Char('\'')) {
            i = copyQuoted(qtFormat, i, out);
        } else if (c == QLatin1Char('A') || c == QLatin1Char('a')) {
            ++i;
            if (i < qtFormat.size() && (qtFormat.at(i) == QLatin1Char('P') || qtFormat.at(i) == QLatin1Char('p')))
                ++i;
            out += QLatin1String("tt");
        } else if (c == QLatin1Char('t')) {
            // The time zone: dropped with the blanks before it.
            while (i < qtFormat.size() && qtFormat.at(i) == QLatin1Char('t'))
                ++i;
            while (!out.isEmpty() && out.back().isSpace())
                out.chop(1);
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
