#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Literals for the SQL fragments handed to the reports library (filters and sort orders), which
// travel as text: quoted text with embedded quotes doubled, dates as storage text, yes/no as -1/0.
// Everywhere else values are bound, never written into SQL.
namespace SqlText {

QString text(const QString &value);   // 'O''Brien'
QString date(const QDate &value);     // '2027-03-14 00:00:00'
QString dateTime(const QDateTime &value);
QString identifier(const QString &name); // "my ""table"""
inline QString yesNo(bool value) { return value ? QStringLiteral("-1") : QStringLiteral("0"); }

} // namespace SqlText
