#pragma once

#include "widgets/screensapi.h"

#include <QAccessible>
#include <QString>

KELVORA_SCREENS_API_BEGIN

// A text as a screen reader reads it by character, word, sentence, line or paragraph, for the
// program's own text interfaces (a report's page shown as a picture, the designer's page): the
// piece of the kind at, before or after an offset, with where it starts and ends. A line (or
// paragraph) runs to its line break and takes it; a word or sentence takes what follows it up to
// the next.
namespace ReaderText {

// The text from start to end (-1: the end), each within the text.
QString range(const QString &text, int startOffset, int endOffset);
QString at(const QString &text, int offset, QAccessible::TextBoundaryType kind, int *startOffset, int *endOffset);
QString before(const QString &text, int offset, QAccessible::TextBoundaryType kind, int *startOffset, int *endOffset);
QString after(const QString &text, int offset, QAccessible::TextBoundaryType kind, int *startOffset, int *endOffset);

// A text interface read through the functions above from the whole text the object gives.
class TextByPieces : public QAccessibleTextInterface
{
public:
    QString text(int startOffset, int endOffset) const override { return range(wholeText(), startOffset, endOffset); }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType kind, int *startOffset, int *endOffset) const override
    {
        return at(wholeText(), offset, kind, startOffset, endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType kind, int *startOffset, int *endOffset) const override
    {
        return before(wholeText(), offset, kind, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType kind, int *startOffset, int *endOffset) const override
    {
        return after(wholeText(), offset, kind, startOffset, endOffset);
    }
    int characterCount() const override { return int(wholeText().size()); }

protected:
    // The whole text, one character per offset.
    virtual QString wholeText() const = 0;
};

} // namespace ReaderText

KELVORA_SCREENS_API_END
