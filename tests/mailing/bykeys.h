#pragma once

// Driving the program by keys alone, as a user without a mouse does: every key goes to the widget
// that has the focus (or to the menu that is open).

#include <QStringList>
#include <Qt>

#include <functional>

class QAbstractItemView;
class QDialog;
class QProcess;
class QWidget;
class frmMDI;
struct MailingFixture;

// Where the keyboard's keys go: the open menu or drop-down list, else the focused widget, else the
// active window itself.
QWidget *whereKeysGo();
// The focused widget's object name, or a plain button's caption.
QString focusedName();
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Work done after each key of press, type and pressUntilFocused has reached its widget (a listener
// on the accessibility bus catching up with what the key changed); none when empty.
void afterEachKey(std::function<void()> work);
// Each letter to whatever has the focus by then (the first may open an editor).
void type(const QString &text);
// Presses the key until the focus is on the widget of that name (or, for a page heading, that
// caption); false when it never gets there.
bool pressUntilFocused(Qt::Key key, const QString &name, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
bool focusIn(const QWidget *area);
// F6 until the focus is in the navigation bar.
bool toNavigationBar(frmMDI &window);
// Out of the home page (which hides the navigation bar) by its first link, to My Family.
bool leaveHomeByItsFirstLink(frmMDI &window);
// Opens the screen of the navigation button through the bar, by keys (the page's heading first
// when the button is on another page), and goes into the screen; beforeOpening, when given, runs
// with the focus on the button, just before the key that opens the screen.
bool openByKeys(frmMDI &window, const QString &button, const std::function<void()> &beforeOpening = {});
// Runs the work on the modal dialog that the next key opens, once it is up.
void onNextDialog(const std::function<void(QDialog &)> &work);
// The main window active again once a dialog has closed, as the window manager makes it.
void afterDialog(QWidget &window);
// The program's start over the fixture's database: the main window loaded, shown and active.
bool startAsTheUserDoes(MailingFixture &f);
// The main window shown and active on Noa's tracked event with the Adlers invited, the program's
// screens registered.
void showWithAnEvent(MailingFixture &f);
// A "Flowers" expense category of the event with its budget worksheet, for the worksheet dialog.
qint32 flowersBudgetCategory(MailingFixture &f, qint32 partyId);
// Starts the listener that hears this program's focus on the accessibility bus (atspi_focus.py with
// its options) and waits until it can read its first line; the reason when the bus's client library
// is missing, else empty.
QString startFocusListener(QProcess &listener, const QStringList &options);
// Waits until the program has settled (the focus settled in the grid the keys brought it to, the
// telling of its current item done) and the listener has taken in all the program told the bus so
// far: the listener answers a sync once it has caught up. False when it gave no answer within the
// time.
bool listenerCaughtUp(QProcess &listener, int milliseconds = 30000);
// The navigation bar's buttons, each opening its screen.
QStringList screenButtons();
// The name a reader is given of the view's current item: that of its cell the reader is told has
// the focus; empty where none has.
QString currentItemName(const QAbstractItemView &view);
