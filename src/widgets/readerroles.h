#pragma once

#include "widgets/screensapi.h"

KELVORA_SCREENS_API_BEGIN

class QAbstractButton;
class QAccessibleEvent;
class QKeySequence;
class QLabel;
class QString;
class QToolBox;
class QWidget;

// What a screen reader is told a button or a link is, where the toolkit would tell it wrong: a
// button that stays down to show where the user is, heard as a button to press (not a check box);
// the key that uses a tool, told as its shortcut; a label that opens something, heard as a link;
// a drop-down list with nothing chosen, heard without a value (not as its caption), and an editable
// one named by its caption, what is typed its value.
namespace ReaderRoles {

// Puts the program's reading of the buttons and links below in front of the toolkit's own; once is
// enough, again is harmless. A label showing one link is heard as a link without being told. A tab
// list's children are the tabs it shows.
void install();

// Hands an event that one of the program's readings took on to the handler that was in before it
// (before), else to the platform's bridge.
void passOn(void (*before)(QAccessibleEvent *), QAccessibleEvent *event);

// The button is heard as a push button that can be pressed, whether it shows itself down or not;
// while it stays down to show where the user is, it is named "<caption> (current screen)", and
// renamed as it goes up or down (a reader that keeps what it heard learns a new name, not a new
// lasting state); call before it shows.
void readAsPushButton(QAbstractButton *button);

// The heading of the tool box's page shown is named "<caption> (open page)", the others by their
// caption, each renamed when the page shown changes: a reader that keeps what it heard learns a
// new name, while it would keep an expanded or collapsed state as first heard; call before it shows.
void tellOpenPage(QToolBox *pages);

// Each change of the widget's tool tip, which a reader hears as its description, is told as a new
// description (a tool bar's button described anew for each screen); again is harmless.
void tellToolTipChanges(QWidget *widget);

// The key that uses the button, told as its shortcut; call before it shows.
void tellKey(QAbstractButton *button, const QKeySequence &key);

// The target of the text's one link; empty when it has none or several.
QString onlyLink(const QString &text);

// The label, which the user presses to open something, is heard as a link; call before it shows.
void readAsLink(QLabel *label);

// The widget shows the text as a picture (a report's page): a reader is given the text itself, as a
// read-only document to read by character, word, sentence and line with a caret it moves, the
// caret at the start. Call before it shows, and again for each new text, which is told as the
// widget's text replaced.
void showText(QWidget *widget, const QString &text);

} // namespace ReaderRoles

KELVORA_SCREENS_API_END
