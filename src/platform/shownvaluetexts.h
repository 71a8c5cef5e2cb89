#pragma once

#include "platform/modelapi.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <QString>
#include <QTime>

KELVORA_MODEL_API_BEGIN

// The texts dates, times and whole numbers show as, in the display patterns and the user's locale,
// each made once per value: a grid of hundreds of rows shows a few dozen dates, times and ages, and
// asks for a cell's text each time it measures or paints it. Made again after a pattern is set or
// when the locale has changed; an invalid date or time shows nothing.
class ShownValueTexts
{
public:
    void setDatePattern(const QString &pattern);
    void setTimePattern(const QString &pattern);
    QString date(const QDate &date);
    QString time(const QTime &time);
    QString number(qint64 value);
    void forget();

private:
    void followLocale();

    QString m_datePattern;
    QString m_timePattern;
    QHash<qint64, QString> m_dates;   // by Julian day
    QHash<qint64, QString> m_times;   // by milliseconds since midnight
    QHash<qint64, QString> m_numbers;
    QLocale m_locale;
};

KELVORA_MODEL_API_END
