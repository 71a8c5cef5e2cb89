#pragma once

#include "platform/modelapi.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

KELVORA_MODEL_API_BEGIN

// Literals for the SQL fragments handed to the reports library (filters and sort orders), which
// travel as text: quoted text with embedded quotes doubled, dates as storage text, yes/no as -1/0.
// Everywhere else values are bound, never written into SQL.
namespace SqlText {

QString text(const QString &value);   // 'O''Brien'
QString date(const QDate &value);     // '2027-03-14 00:00:00'
QString dateTime(const QDateTime &value);
QString identifier(const QString &name); // "my ""table"""
inline QString yesNo(bool value) { return value ? QStringLiteral("-1") : QStringLiteral("0"); }

// A fragment cut at its literals: the text between them as it stands, and each single-quoted
// literal as its value (quotes removed, doubled quotes undoubled). A double-quoted name stays in
// the text between, so a quote inside it starts no literal; a literal left open runs to the end.
struct Piece
{
    QString text;
    bool literal = false;
};
QList<Piece> splitAtLiterals(const QString &fragment);
// The fragment again: the text between as it stands, each literal written by text().
QString joinPieces(const QList<Piece> &pieces);

// A filter's conditions: what follows its leading WHERE (any case, blanks before it), as it stands;
// a filter without the keyword is all conditions. " Where a = 1 " gives " a = 1 ".
QString conditions(const QString &filter);

// The first word of a statement, blanks and comments before it skipped: "create" of
// " /* new */ create table T (ID)"; empty when there is none.
QStringView firstWord(const QString &statement);

} // namespace SqlText

KELVORA_MODEL_API_END
