#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The part of a message that a user could not act on: an SQL keyword, a bracketed statement or an
// engine's own words. Empty when the message reads as plain sentences.
inline QString technicalPartOf(const QString &text)
{
    static const QRegularExpression sql(
        QStringLiteral("\\b(SELECT|INSERT|UPDATE|DELETE|FROM|WHERE|VALUES|PRAGMA|SAVEPOINT|RELEASE|ROLLBACK|VACUUM|"
                       "CREATE|DROP|BEGIN|COMMIT)\\b"));
    static const QRegularExpression bracketed(QStringLiteral("\\[[^\\]]*\\]"));
    for (const QRegularExpression *pattern : {&sql, &bracketed}) {
        const QRegularExpressionMatch match = pattern->match(text);
        if (match.hasMatch())
            return match.captured(0);
    }
    static const QStringList engineWords{
        QStringLiteral("database is locked"),       QStringLiteral("no such table"),
        QStringLiteral("no such column"),           QStringLiteral("constraint failed"),
        QStringLiteral("file is not a database"),   QStringLiteral("disk image is malformed"),
        QStringLiteral("database or disk is full"), QStringLiteral("Failure to write block"),
        QStringLiteral("Unknown error"),            QStringLiteral("connection is not open"),
        QStringLiteral("sqlite")};
    for (const QString &words : engineWords) {
        if (text.contains(words, Qt::CaseInsensitive))
            return words;
    }
    return QString();
}
