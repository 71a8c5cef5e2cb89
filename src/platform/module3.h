#pragma once

#include "platform/modelapi.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <Qt>

#include <optional>
#include <stdexcept>

KELVORA_MODEL_API_BEGIN

// The user's date and time patterns, in the letters the format rules below work on: y year, M
// month, d day, h hour (12-hour clock), H hour (24-hour clock), m minute, s second, tt the AM/PM
// marker, text in single quotes taken as it stands.
class LocalePatterns
{
public:
    virtual ~LocalePatterns() = default;
    // Every short-date pattern of the user's locale, in the order the platform reports them.
    virtual QStringList shortDatePatterns() const = 0;
    // Every time pattern of the user's locale, in the order the platform reports them.
    virtual QStringList timePatterns() const = 0;
    // The locale's short time pattern, hours and minutes as it writes them every day ("HH 'h' mm"
    // in French Canada, where its time pattern is "HH 'h' mm 'min' ss 's'"); empty where the
    // patterns have none, and the time pattern without its seconds serves.
    virtual QString shortTimePattern() const { return {}; }
    // The day on which the user's weeks begin.
    virtual Qt::DayOfWeek firstDayOfWeek() const = 0;
    // The full names of the weekdays, Monday first (seven names), and of the months, January first
    // (twelve names).
    virtual QStringList weekdayNames() const = 0;
    virtual QStringList monthNames() const = 0;

    // The patterns in use: the system locale's unless a test installed others.
    static const LocalePatterns &current();
    static void install(const LocalePatterns *patterns); // not owned; nullptr restores the system's
};

// The system locale's patterns (QLocale::system()), or those of the locale given, turned from Qt's
// letters into the rules'.
class SystemLocalePatterns final : public LocalePatterns
{
public:
    SystemLocalePatterns() = default;
    explicit SystemLocalePatterns(const QLocale &locale) : m_locale(locale) {}
    QStringList shortDatePatterns() const override;
    QStringList timePatterns() const override;
    QString shortTimePattern() const override;
    Qt::DayOfWeek firstDayOfWeek() const override;
    QStringList weekdayNames() const override;
    QStringList monthNames() const override;

private:
    QLocale locale() const;
    std::optional<QLocale> m_locale;
};

// Patterns a test gives. Without a first day and names: weeks from Sunday, English names; without
// a short time pattern, the time pattern without its seconds.
class FixedLocalePatterns final : public LocalePatterns
{
public:
    FixedLocalePatterns(QStringList shortDates, QStringList times, Qt::DayOfWeek firstDay = Qt::Sunday,
                        QStringList weekdays = englishWeekdayNames(), QStringList months = englishMonthNames())
        : m_shortDates(std::move(shortDates)), m_times(std::move(times)), m_firstDay(firstDay),
          m_weekdays(std::move(weekdays)), m_months(std::move(months))
    {
    }
    QStringList shortDatePatterns() const override { return m_shortDates; }
    QStringList timePatterns() const override { return m_times; }
    Qt::DayOfWeek firstDayOfWeek() const override { return m_firstDay; }
    QStringList weekdayNames() const override { return m_weekdays; }
    QStringList monthNames() const override { return m_months; }
    QString shortTimePattern() const override { return m_shortTime; }
    void setShortTimePattern(const QString &pattern) { m_shortTime = pattern; }

    static QStringList englishWeekdayNames();
    static QStringList englishMonthNames();

private:
    QStringList m_shortDates;
    QStringList m_times;
    Qt::DayOfWeek m_firstDay;
    QStringList m_weekdays;
    QStringList m_months;
    QString m_shortTime;
};

// The locale reported no pattern.
class NoLocalePatternError : public std::runtime_error
{
public:
    NoLocalePatternError() : std::runtime_error("Invalid procedure call or argument") {}
};

namespace Module3 {

// The user's short-date pattern: the last one the locale reports. Throws NoLocalePatternError when
// it reports none.
QString GetShortDateFormat();
// The user's time pattern: the last one the locale reports. Throws NoLocalePatternError.
QString GetTimeFormat();
// The pattern of a time of day in hours and minutes: the locale's short time pattern where it has
// one of hours and minutes, as the locale writes a time every day ("HH 'h' mm", "tt h:mm"), else
// the user's time pattern without its seconds. Throws NoLocalePatternError as GetTimeFormat does.
QString GetHoursAndMinutesFormat();

// The three display patterns that every screen and report uses.
struct DateTimeFormats
{
    QString dateFormat;     // the short-date pattern with four-digit years, two-digit months and days
    QString timeFormat;     // the time pattern, minutes as "n", the marker as "AP", without seconds
    QString gridTimeFormat; // the time pattern, the marker as "AMPM", without seconds
};

QString widenDateFormat(const QString &shortDatePattern);
// A time pattern without its seconds: with the separator before them ("HH:mm:ss tt" gives
// "HH:mm tt", "H.mm.ss" "H.mm") or, where a word names each part, with their word ("H時mm分ss秒"
// gives "H時mm分", "H นาฬิกา mm นาที ss วินาที" "H นาฬิกา mm นาที"). A time of day shows hours and
// minutes.
QString withoutSeconds(const QString &timePattern);
DateTimeFormats deriveFormats(const QString &shortDatePattern, const QString &timePattern);
// Reads the locale's patterns and derives the formats from them, times of day in hours and
// minutes as GetHoursAndMinutesFormat writes them. Throws NoLocalePatternError.
DateTimeFormats formatsFromLocale();

// A Qt date or time format (QLocale's letters) in the rules' letters: the AM/PM marker ("AP", "ap",
// "A", "a", and the day period "B" some locales carry) becomes "tt", the time zone ("t") goes with
// whatever only belongs to it (its brackets, and the blanks and commas that part it from the time),
// and a bare "h" (Qt's 24-hour hour when no marker is present) becomes "H".
QString fromQtFormat(const QString &qtFormat);

// The pattern with every `from` outside its quoted text replaced by `to` (exact letter case); text
// in single quotes stays as it is ("HH 'h' mm 'min'" keeps its "min" when its minutes become "n").
QString replacedOutsideQuotes(const QString &pattern, const QString &from, const QString &to);

// The one place where a display pattern (DateFormat, TimeFormat, GridTimeFormat or a locale
// pattern) becomes a Qt format for QDate/QTime/QDateTime::toString, QDateEdit and QTimeEdit:
// "n" minutes become "m", the markers "AMPM", "AP", "tt" and "t" become "AP".
QString toQtFormat(const QString &pattern);

} // namespace Module3

KELVORA_MODEL_API_END
