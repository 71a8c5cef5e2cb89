#include "platform/dbvalue.h"

namespace DbValue {

QDateTime wallClock(const QDate &date, const QTime &time)
{
    QDateTime local(date, time);
    if (local.isValid() || !date.isValid() || !time.isValid())
        return local;
    return QDateTime(date, time, Qt::UTC);
}

QDateTime parseWallClock(const QString &text, const QString &format)
{
    const QDateTime local = QDateTime::fromString(text, format);
    if (local.isValid())
        return local;
    // the local reading fails for a wall time that daylight-saving time skips: read it outside local time
    const QDateTime wall = QDateTime::fromString(text + QStringLiteral(" UTC"), format + QStringLiteral(" t"));
    return wall.isValid() ? wallClock(wall.date(), wall.time()) : QDateTime();
}

QString dateText(const QDate &date)
{
    if (!date.isValid())
        return QString();
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

QString dateTimeText(const QDateTime &value)
{
    // A local reading that daylight-saving time skips is no valid instant but keeps its fields.
    if (!value.date().isValid() || !value.time().isValid())
        return QString();
    // the wall-clock fields, never converted: a local reading and its wall-clock twin store alike
    return value.date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + value.time().toString(QStringLiteral("HH:mm:ss"));
}

QString timeText(const QTime &time)
{
    if (!time.isValid())
        return QString();
    return QStringLiteral("1899-12-30 ") + time.toString(QStringLiteral("HH:mm:ss"));
}

QVariant toStorage(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? -1 : 0;
    case QMetaType::QDate:
        return dateText(value.toDate());
    case QMetaType::QDateTime:
        return dateTimeText(value.toDateTime());
    case QMetaType::QTime:
        return timeText(value.toTime());
    default:
        break;
    }
    if (value.typeId() == qMetaTypeId<Money>())
        return value.value<Money>().tenThousandths();
    return value;
}

namespace {

// The digits at text[from, from + count) as a number; -1 when any is no digit.
int dbValueDigits(const QString &text, int from, int count)
{
    int n = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// The stored forms 'YYYY-MM-DD HH:MM:SS' and 'YYYY-MM-DD' read without the format parser, which
// costs more than the rest of a query on passes over thousands of rows. False when the text is in
// neither form.
bool dbValueQuickFields(const QString &t, QDate &date, QTime &time)
{
    if ((t.size() != 19 && t.size() != 10) || t.at(4) != QLatin1Char('-') || t.at(7) != QLatin1Char('-'))
        return false;
    date = QDate(dbValueDigits(t, 0, 4), dbValueDigits(t, 5, 2), dbValueDigits(t, 8, 2));
    if (!date.isValid())
        return false;
    if (t.size() == 10) {
        time = QTime(0, 0);
        return true;
    }
    if (t.at(10) != QLatin1Char(' ') || t.at(13) != QLatin1Char(':') || t.at(16) != QLatin1Char(':'))
        return false;
    time = QTime(dbValueDigits(t, 11, 2), dbValueDigits(t, 14, 2), dbValueDigits(t, 17, 2));
    return time.isValid();
}

QDateTime dbValueQuickParse(const QString &t)
{
    QDate date;
    QTime time;
    return dbValueQuickFields(t, date, time) ? wallClock(date, time) : QDateTime();
}

} // namespace

bool storedFields(const QString &text, QDate &date, QTime &time)
{
    return dbValueQuickFields(text, date, time);
}

QDateTime parseStorageText(const QString &text)
{
    if (const QDateTime quick = dbValueQuickParse(text); quick.isValid())
        return quick;
    const QString t = text.trimmed();
    if (t.size() == 19 && (t.at(10) == QLatin1Char(' ') || t.at(10) == QLatin1Char('T'))) {
        const QDate date = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
        const QTime time = QTime::fromString(t.mid(11), QStringLiteral("HH:mm:ss"));
        return date.isValid() && time.isValid() ? wallClock(date, time) : QDateTime();
    }
    if (t.size() == 10) {
        const QDate date = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
        if (date.isValid())
            return wallClock(date, QTime(0, 0));
    }
    return QDateTime();
}

QDateTime toDateTime(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QDateTime();
    switch (value.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime at = value.toDateTime();
        return at.date().isValid() && at.time().isValid() ? wallClock(at.date(), at.time()) : QDateTime();
    }
    case QMetaType::QDate:
        return wallClock(value.toDate(), QTime(0, 0));
    case QMetaType::QTime:
        return wallClock(dayZero, value.toTime());
    default:
        return parseStorageText(value.toString());
    }
}

QDate toDate(const QVariant &value)
{
    // A stored text's date without building a date-time in the local time zone.
    if (value.typeId() == QMetaType::QString) {
        QDate date;
        QTime time;
        if (dbValueQuickFields(value.toString(), date, time))
            return date;
    }
    return toDateTime(value).date();
}

QTime toTime(const QVariant &value)
{
    return toDateTime(value).time();
}

bool toBool(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && number != 0.0;
}

Money toMoney(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return Money();
    if (value.typeId() == qMetaTypeId<Money>())
        return value.value<Money>();
    return Money::fromTenThousandths(value.toLongLong());
}

QString toText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    return value.toString();
}

} // namespace DbValue
