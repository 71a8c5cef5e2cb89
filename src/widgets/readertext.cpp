#include "widgets/readertext.h"

#include <QString>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <utility>

namespace {

// Where the piece of the text of the kind that holds the offset begins and ends: a line (or
// paragraph) with its line break, a word or sentence with the blanks after it, a letter.
std::pair<int, int> readerTextPiece(const QString &text, int offset, QAccessible::TextBoundaryType kind)
{
    const int length = int(text.size());
    if (kind == QAccessible::NoBoundary)
        return {0, length};
    if (kind == QAccessible::LineBoundary || kind == QAccessible::ParagraphBoundary) {
        const int start = offset > 0 ? int(text.lastIndexOf(QLatin1Char('\n'), offset - 1)) + 1 : 0;
        const int lineBreak = int(text.indexOf(QLatin1Char('\n'), offset));
        return {start, lineBreak < 0 ? length : lineBreak + 1};
    }
    const QTextBoundaryFinder::BoundaryType finderKind = kind == QAccessible::WordBoundary       ? QTextBoundaryFinder::Word
                                                         : kind == QAccessible::SentenceBoundary ? QTextBoundaryFinder::Sentence
                                                                                                 : QTextBoundaryFinder::Grapheme;
    QTextBoundaryFinder finder(finderKind, text);
    // A word begins where a word starts; the blanks and marks after it belong to it.
    const auto begins = [&finder, finderKind] {
        return finderKind != QTextBoundaryFinder::Word || finder.boundaryReasons().testFlag(QTextBoundaryFinder::StartOfItem);
    };
    finder.setPosition(offset + 1);
    int start = int(finder.toPreviousBoundary());
    while (start > 0 && !begins())
        start = int(finder.toPreviousBoundary());
    finder.setPosition(offset);
    int end = int(finder.toNextBoundary());
    while (end > 0 && end < length && !begins())
        end = int(finder.toNextBoundary());
    return {std::max(start, 0), end < 0 ? length : end};
}

QString readerTextNothing(int offset, int *startOffset, int *endOffset)
{
    *startOffset = *endOffset = std::max(offset, 0);
    return QString();
}

QString readerTextOf(const QString &all, std::pair<int, int> bounds, int *startOffset, int *endOffset)
{
    *startOffset = bounds.first;
    *endOffset = bounds.second;
    return all.mid(bounds.first, bounds.second - bounds.first);
}

} // namespace

namespace ReaderText {

QString range(const QString &text, int startOffset, int endOffset)
{
    startOffset = std::clamp(startOffset, 0, int(text.size()));
    endOffset = endOffset < 0 ? int(text.size()) : std::clamp(endOffset, startOffset, int(text.size()));
    return text.mid(startOffset, endOffset - startOffset);
}

QString at(const QString &text, int offset, QAccessible::TextBoundaryType kind, int *startOffset, int *endOffset)
{
    // At the end of the text, the last line (or word) is the one the caret stands after.
    if (offset == text.size() && offset > 0 && kind != QAccessible::CharBoundary && text.back() != QLatin1Char('\n'))
        --offset;
    if (offset < 0 || offset >= text.size())
        return readerTextNothing(offset, startOffset, endOffset);
    return readerTextOf(text, readerTextPiece(text, offset, kind), startOffset, endOffset);
}

QString before(const QString &text, int offset, QAccessible::TextBoundaryType kind, int *startOffset, int *endOffset)
{
    if (offset <= 0 || offset > text.size())
        return readerTextNothing(0, startOffset, endOffset);
    const int at = offset == text.size() ? offset : readerTextPiece(text, offset, kind).first;
    if (at <= 0)
        return readerTextNothing(0, startOffset, endOffset);
    return readerTextOf(text, readerTextPiece(text, at - 1, kind), startOffset, endOffset);
}

QString after(const QString &text, int offset, QAccessible::TextBoundaryType kind, int *startOffset, int *endOffset)
{
    if (offset < 0 || offset >= text.size())
        return readerTextNothing(int(text.size()), startOffset, endOffset);
    const int next = readerTextPiece(text, offset, kind).second;
    if (next >= text.size())
        return readerTextNothing(int(text.size()), startOffset, endOffset);
    return readerTextOf(text, readerTextPiece(text, next, kind), startOffset, endOffset);
}

} // namespace ReaderText
