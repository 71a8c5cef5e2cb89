#pragma once

#include "widgets/screensapi.h"

KELVORA_SCREENS_API_BEGIN

class QLineEdit;
class QPlainTextEdit;
class QString;

// Text boxes hold no more than their columns. The limit counts UTF-16 units as QLineEdit does (so a
// box never takes more characters than its column holds), and a character that needs two of them
// is never cut in half: a half would be stored as a replacement character.
namespace TextLimits {

// Sets the box's maximum length and keeps its text free of a half character when typing or
// pasting reaches the limit.
void limit(QLineEdit *edit, int maxLength);
// The same for a box of several lines: text typed or pasted beyond the limit is cut off.
void limit(QPlainTextEdit *edit, int maxLength);

// The text without any half of a character (an unpaired surrogate).
QString withoutHalfCharacters(const QString &text);

} // namespace TextLimits

KELVORA_SCREENS_API_END
