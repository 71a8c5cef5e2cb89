#pragma once

#include "platform/listkind.h"
#include "widgets/screensapi.h"

#include <QFlags>
#include <QString>
#include <Qt>

#include <exception>
#include <functional>

KELVORA_SCREENS_API_BEGIN

class QComboBox;
class QLineEdit;
class QListWidget;
class QWidget;

// Shared helpers of the entry screens' lists and combo boxes.
//
// Selecting an item from code raises the same notification as the user's choice: for a combo box
// its activated(index) signal, for a list its itemClicked(item) signal. Screens connect to those.
namespace Module1 {

// Completion while typing in an editable combo box, called when a key is released. Letters, the
// main keyboard's digits, "." and "'" complete from the first item that begins with the text left
// of the caret (or of the selection) letter for letter, letter case aside by the locale's case rules
// (NameOrder::typedPrefixLength: "O" completes no "Österreicher"); without a match the text is cut
// back to that part. Keypad keys and keys held with Ctrl or Alt complete nothing. True when it completed the text
// from an item.
bool AutoCompleteCombo(QComboBox *combo, int key, Qt::KeyboardModifiers modifiers);
// The completion itself, whatever the key: from the text left of the caret (or of the selection);
// an empty one completes nothing.
bool CompleteComboFromItems(QComboBox *combo);
// Completes on the release of each key that the watched widget (the combo box itself, the default,
// or its text box) took as typed text: a letter of any script, a main-keyboard digit, "." or "'".
// What is typed after a completion replaces the completed rest, whatever key the keyboard's layout
// reports on its release ("M" gives "Mr.", then "." gives "M.").
void AutoCompleteWhileTyping(QComboBox *combo, QWidget *watched = nullptr);
// The same for a text box completed from a separate list; Backspace only moves the list's selection
// to the first item that begins with the whole text. Without a match the list has no selection.
void AutoCompleteListBox(QLineEdit *textBox, QListWidget *listBox, int key, Qt::KeyboardModifiers modifiers);
// Adds the text unless an item equal to it, letter case included, is listed. A combo whose
// "sorted" property is true receives it in its place (letter case ignored).
void AddComboItemIfMissing(QComboBox *combo, const QString &text);
// Selects the item equal to the text, ignoring case; the selection stays when there is none.
void SelectComboMatch(QComboBox *combo, const QString &text);

// Which events an event picker lists, by what the events track: one flag lists the events that
// track it; AnyEvent, no flag or several flags list every event.
enum class EventTracking : qint32 { AnyEvent = 1, Invitations = 2, Budget = 4, Gifts = 8 };
Q_DECLARE_FLAGS(EventFilter, EventTracking)
Q_DECLARE_OPERATORS_FOR_FLAGS(EventFilter)

// Fills the combo with the user's events (ListKind::Events) or the holiday-card lists (any other
// kind), as the view options say (hide past entries, sort order), with the tracking filter, and
// selects the current event (or the first item). Each item carries the party id as its
// Qt::UserRole data. Database errors pass to the caller.
void FillEventCombo(QComboBox *combo, ListKind kind, EventFilter filter);
// The events' view options opened from an event picker: when the user keeps them, the picker is
// filled again as FillEventCombo(picker, ListKind::Events, filter) fills it, a failure going to
// report. False when the user cancelled.
bool ChangeEventViewOptions(QComboBox *picker, EventFilter filter, const std::function<void(const std::exception &)> &report);

} // namespace Module1

KELVORA_SCREENS_API_END
