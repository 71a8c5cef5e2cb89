/*
 * Keeps display texts in three hashes, where a lookup inserts a null string for a new key and that
 * null marks the text as still to be made. Lookups check the locale first, so a text made for an
 * earlier locale is not returned.
 */
#include "platform/shownvaluetexts.h"

#include "platform/datetext.h"
#include "platform/localetext.h"

void ShownValueTexts::setDatePattern(const QString &pattern)
{
    m_datePattern = pattern;
    m_dates.clear();
}

void ShownValueTexts::setTimePattern(const QString &pattern)
{
    m_timePattern = pattern;
    m_times.clear();
}

void ShownValueTexts::forget()
{
    m_dates.clear();
    m_times.clear();
    m_numbers.clear();
}

void ShownValueTexts::followLocale()
{
    // A default-constructed QLocale is the application's current default, so the comparison
    // notices a change.
    if (const QLocale locale; locale != m_locale) {
        forget();
        m_locale = locale;
    }
}

QString ShownValueTexts::date(const QDate &date)
{
    if (!date.isValid())
        return QString();
    followLocale();
    // Taken after followLocale(), which may clear the hash and would leave this reference
    // dangling.
    QString &text = m_dates[date.toJulianDay()];
    if (text.isNull())
        text = DateText::formatDate(date, m_datePattern);
    return text;
}

QString ShownValueTexts::time(const QTime &time)
{
    if (!time.isValid())
        return QString();
    followLocale();
    QString &text = m_times[time.msecsSinceStartOfDay()];
    if (text.isNull())
        text = DateText::formatTime(time, m_timePattern);
    return text;
}

QString ShownValueTexts::number(qint64 value)
{
    followLocale();
    QString &text = m_numbers[value];
    if (text.isNull())
        text = LocaleText::number(value);
    return text;
}
