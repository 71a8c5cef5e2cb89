/*
 * Writes values as SQL literals, and takes filter text apart and puts it together again.
 * splitAtLiterals() undoes the quoting that text() applies and joinPieces() applies it again, so
 * the pieces can be changed in between without regard to quotes. conditions() and firstWord() look
 * only at the start of their text.
 */
#include "platform/sqltext.h"

#include "platform/dbvalue.h"

#include <QRegularExpression>

#include <algorithm>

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
    // NULL is written without quotes, as the keyword; quoted, it would be a string of four
    // letters.
    return value.isValid() ? text(DbValue::dateText(value)) : QStringLiteral("NULL");
}

QString dateTime(const QDateTime &value)
{
    const QString stored = DbValue::dateTimeText(value);
    return stored.isEmpty() ? QStringLiteral("NULL") : text(stored);
}

// Pieces keep the order of the fragment: "a'b" = 'O''Brien' gives the text "a'b" = and then the
// literal O'Brien. Empty text between literals adds no piece, but an empty literal does, so that
// joinPieces() can write it again.
QList<Piece> splitAtLiterals(const QString &fragment)
{
    QList<Piece> pieces;
    QString between;
    const qsizetype size = fragment.size();
    qsizetype i = 0;
    while (i < size) {
        const QChar c = fragment.at(i);
        if (c == QLatin1Char('"')) {
            // a quoted name, its doubled quotes included, belongs to the text between
            qsizetype end = i + 1;
            while (end < size) {
                if (fragment.at(end) == QLatin1Char('"')) {
                    // A doubled quote is part of the name, so both characters are stepped over;
                    // stopping at the first would end the name too early.
                    if (end + 1 < size && fragment.at(end + 1) == QLatin1Char('"')) {
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            // In a name left open, end stops at size; the limit keeps the copy within the
            // fragment, and i then passes size and ends the loop.
            between += fragment.mid(i, std::min(end + 1, size) - i);
            i = end + 1;
            continue;
        }
        if (c != QLatin1Char('\'')) {
            between += c;
            ++i;
            continue;
        }
        // The text gathered so far goes in before the literal, or the order would be lost.
        if (!between.isEmpty())
            pieces.append({between, false});
        between.clear();
        QString value;
        ++i;
        while (i < size) {
            if (fragment.at(i) == QLatin1Char('\'')) {
                if (i + 1 < size && fragment.at(i + 1) == QLatin1Char('\'')) {
                    value += QLatin1Char('\'');
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            value += fragment.at(i);
            ++i;
        }
        pieces.append({value, true});
    }
    if (!between.isEmpty())
        pieces.append({between, false});
    return pieces;
}

QString joinPieces(const QList<Piece> &pieces)
{
    QString fragment;
    for (const Piece &piece : pieces)
        fragment += piece.literal ? text(piece.text) : piece.text;
    return fragment;
}

QString conditions(const QString &filter)
{
    // The word boundary leaves a filter such as "wherever = 1" whole. The match is anchored at the
    // start, so its length is also the position where the conditions begin.
    static const QRegularExpression keyword(QStringLiteral("^\\s*where\\b"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = keyword.match(filter);
    return match.hasMatch() ? filter.mid(match.capturedLength()) : filter;
}

namespace {

// The position after blanks and comments from `from` on.
qsizetype sqlTextSkipBlanks(const QString &sql, qsizetype from)
{
    const qsizetype n = sql.size();
    qsizetype i = from;
    while (i < n) {
        if (sql.at(i).isSpace()) {
            ++i;
        } else if (sql.at(i) == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            while (i < n && sql.at(i) != u'\n')
                ++i;
        } else if (sql.at(i) == u'/' && i + 1 < n && sql.at(i + 1) == u'*') {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else {
            break;
        }
    }
    return i;
}

} // namespace

QStringView firstWord(const QString &statement)
{
    const qsizetype start = sqlTextSkipBlanks(statement, 0);
    qsizetype end = start;
    while (end < statement.size() && (statement.at(end).isLetterOrNumber() || statement.at(end) == u'_'))
        ++end;
    // The view points into the statement's own characters, so the string must outlive the result.
    return QStringView(statement).mid(start, end - start);
}

} // namespace SqlText
