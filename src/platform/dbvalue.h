#pragma once

#include "platform/modelapi.h"
#include "platform/money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

KELVORA_MODEL_API_BEGIN

// The one converter between C++ values and what the database columns hold:
// dates as 'YYYY-MM-DD HH:MM:SS' text (a time alone on day zero 1899-12-30), yes/no as -1/0,
// money as whole ten-thousandths.
namespace DbValue {

inline const QDate dayZero{1899, 12, 30};

// A stored date and time as it reads on the wall: a local date-time, or, where daylight-saving time
// skips that wall time in the user's zone (midnight of the day it starts, in some zones), the same
// fields outside local time, so the value still exists and keeps its date and time. Every
// date-time read from or built for storage is one of these.
QDateTime wallClock(const QDate &date, const QTime &time);
// Typed text read in a Qt date-time format as a wall time (see wallClock); invalid when it is none.
QDateTime parseWallClock(const QString &text, const QString &format);

QString dateText(const QDate &date);          // 'YYYY-MM-DD 00:00:00'; a null date gives a null text
QString dateTimeText(const QDateTime &value); // 'YYYY-MM-DD HH:MM:SS' (seconds kept, milliseconds dropped)
QString timeText(const QTime &time);          // '1899-12-30 HH:MM:SS'

// What a bound value becomes in the database: bool → -1/0, QDate/QDateTime/QTime → date text,
// Money → ten-thousandths, an invalid QVariant or null date → NULL. Anything else is passed as it is.
QVariant toStorage(const QVariant &value);

// Readers. A NULL column gives the null/invalid value; a date column's text (or a date-only
// 'YYYY-MM-DD') is parsed; yes/no is true for any non-zero number.
QDateTime toDateTime(const QVariant &value);
QDate toDate(const QVariant &value);
QTime toTime(const QVariant &value);
bool toBool(const QVariant &value);
Money toMoney(const QVariant &value);
QString toText(const QVariant &value); // NULL gives an empty text

// A date or date-time column value parsed from storage text; invalid when the text is not one.
QDateTime parseStorageText(const QString &text);
// The date and time of a text in a stored form ('YYYY-MM-DD HH:MM:SS' or 'YYYY-MM-DD'), read
// without the format parser and without a time zone; false when the text is in neither form.
bool storedFields(const QString &text, QDate &date, QTime &time);

} // namespace DbValue

KELVORA_MODEL_API_END
