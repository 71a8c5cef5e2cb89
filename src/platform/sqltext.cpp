#include "platform/sqltext.h"

#include "platform/dbvalue.h"

namespace SqlText {

QString text(const QString &value)
{
    QString escaped = value;
    escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

QString identifier(const QString &name)
{
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString date(const QDate &value)
{
    return value.isValid() ? text(DbValue::dateText(value)) : QStringLiteral("NULL");
}

QString dateTime(const QDateTime &value)
{
    return value.isValid() ? text(DbValue::dateTimeText(value)) : QStringLiteral("NULL");
}

} // namespace SqlText
