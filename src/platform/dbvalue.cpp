#include "platform/dbvalue.h"

namespace DbValue {

namespace {
const QString storageFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
}

QString dateText(const QDate &date)
{
    if (!date.isValid())
        return QString();
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

QString dateTimeText(const QDateTime &value)
{
    if (!value.isValid())
        return QString();
    return value.toString(storageFormat);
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

QDateTime parseStorageText(const QString &text)
{
    const QString t = text.trimmed();
    if (t.size() == 19) {
        QDateTime result = QDateTime::fromString(t, storageFormat);
        if (result.isValid())
            return result;
        return QDateTime::fromString(t, QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    }
    if (t.size() == 10) {
        const QDate date = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
        if (date.isValid())
            return QDateTime(date, QTime(0, 0));
    }
    return QDateTime();
}

QDateTime toDateTime(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QDateTime();
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QDate:
        return QDateTime(value.toDate(), QTime(0, 0));
    case QMetaType::QTime:
        return QDateTime(dayZero, value.toTime());
    default:
        return parseStorageText(value.toString());
    }
}

QDate toDate(const QVariant &value)
{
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
