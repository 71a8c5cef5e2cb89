#pragma once

#include "widgets/screensapi.h"

#include <QList>

KELVORA_SCREENS_API_BEGIN

class QAbstractButton;
class QCalendarWidget;
class QObject;
class QToolBox;
class QToolButton;

// Qt's private children and classes that the program reaches by their names, which are no
// interface, in one place (the print dialog's have theirs in printdialogworkarounds.h). Each was
// written against Qt 6.4, as Debian 12 ships it, and says what tells that it can go. A Qt that
// renames one gives nothing here and the program goes on without the workaround; the tests
// (tests/utilities, tst_helpers) find each in a real widget, so that the renaming fails there.
namespace QtPrivateNames {

// The headings of a tool box's pages, in the order of the pages: QToolBox offers no access to them,
// its direct children of the object name "qt_toolbox_toolboxbutton". Can go when QToolBox gives its
// page headings (or tells the open page to a reader itself).
QList<QAbstractButton *> toolBoxPageHeadings(const QToolBox &pages);

// The month view's year button ("qt_calendar_yearbutton"): QCalendar has no Buddhist era, and the
// program writes the era's year on it. Can go when QCalendar offers the Buddhist calendar, which the
// month view is then given.
QToolButton *calendarYearButton(const QCalendarWidget &calendar);

// Whether the object is the frame of a combo box's popup list: Qt names no public type for it, the
// private class QComboBoxPrivateContainer, known by its class name alone. Needed as long as the
// program reads grids its own way and must leave the popup's list to the box.
bool isComboBoxPopup(const QObject *object);

} // namespace QtPrivateNames

KELVORA_SCREENS_API_END
