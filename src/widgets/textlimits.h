#pragma once

#include "widgets/screensapi.h"

KELVORA_SCREENS_API_BEGIN

class QAbstractItemView;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QString;
class QWidget;

// Text boxes hold no more than their columns. The limit counts UTF-16 units as QLineEdit does (so a
// box never takes more characters than its column holds), and a character that needs two of them
// is never cut in half: a half would be stored as a replacement character.
namespace TextLimits {

// Sets the box's maximum length and keeps its text free of a half character when typing or
// pasting reaches the limit.
void limit(QLineEdit *edit, int maxLength);
// The same for a box of several lines: text typed or pasted beyond the limit is cut off.
void limit(QPlainTextEdit *edit, int maxLength);

// Limits the box to what the column of the table holds (its length in the schema) and, when a
// text pasted into it (by the keys or the box's menu, the window system's selection by the middle
// button, or dropped on it) was cut to fit, tells once which field it was and to how many
// characters; field is the name the user knows the box by. A column without a length leaves the
// box as it is.
void limitToColumn(QLineEdit *edit, const QString &field, const QString &table, const QString &column);

// The same for a box whose own limit is below its column's, or whose column is known only later
// (field: its name to the user).
void limit(QLineEdit *edit, int maxLength, const QString &field);
// The same for a box named by its caption, which may change (the field is named as it reads then).
void limit(QLineEdit *edit, int maxLength, const QLabel *caption);
// The same for a box of several lines.
void limitToColumn(QPlainTextEdit *edit, const QString &field, const QString &table, const QString &column);
void limit(QPlainTextEdit *edit, int maxLength, const QString &field);

// The same for the text box a grid's delegate made to edit a cell (any other editor is left as it is).
void limitEditorToColumn(QWidget *editor, const QString &field, const QString &table, const QString &column);
// The cells of the view's column edit in text boxes limited so (the column's delegate is replaced).
void limitColumn(QAbstractItemView *view, int viewColumn, const QString &field, const QString &table, const QString &column);

// The text without any half of a character (an unpaired surrogate).
QString withoutHalfCharacters(const QString &text);

} // namespace TextLimits

KELVORA_SCREENS_API_END
