#pragma once

#include "widgets/screensapi.h"

#include <QHash>
#include <QString>
#include <QWidget>

#include <functional>

KELVORA_SCREENS_API_BEGIN

class QBoxLayout;
class QHBoxLayout;
class QLabel;

// The public members of the child screens that the main window's tool bar calls. Which tool calls
// which member on which screen is the main window's dispatch table; the screen carries the member out.
enum class ScreenMember {
    Add,
    Delete,
    email,
    Details,
    VisitWebSite,
    InviteAll,
    UnInviteAll,
    SelectAll,
    UnSelectAll,
    MenuSelections,
    TimeLine,
    AddTable,
    DeleteTable,
    // Home page (run without history: IncludeHistory false).
    PrintUpcomingBirthdays,
    PrintUpcomingAnniversaries,
    PrintUpcomingTasks,
    PrintUpcomingHolidays,
    // Events screen.
    PrintEventJournal,
    PrintEventNotes,
    PrintEventAliyot,
    PrintEventCandlelightingList,
    PrintEventRoles,
    PrintEventFoodVolunteers,
    HideMenus, // the events print menu is opening: show its lists that the event has
    // Printing members of the other screens.
    PrintTasks, // run without history (IncludeHistory false)
    PrintCalendar,
    PrintStationery,
    PreviewReport,
    PrintEnvelope,
    PrintLabels,
    PrintData,
};

// The member's name as the screens spell it ("PrintUpcomingBirthdays").
QString memberName(ScreenMember member);

// A screen that the main window holds as its one child window. Its objectName is the screen's name
// ("frmEvents"), by which the main window finds its tool members and its help page. Properties that
// the main window sets by name before or after showing ("DateFormat", "TimeFormat", "GridTimeFormat",
// "IsMyFamily") are Qt properties of the screen; a screen without such a property ignores them.
// Closing the screen runs its closeEvent; a screen that ignores the event stays open.
class ChildScreen : public QWidget
{
    Q_OBJECT
public:
    explicit ChildScreen(const QString &screenName, QWidget *parent = nullptr);

    QString screenName() const { return objectName(); }

    // The coloured heading across the top of a screen ("lblHeader"), added to the layout.
    static QLabel *addHeader(QBoxLayout *layout, QWidget *screen, const QString &caption);
    // Puts a screen's event picker in its heading, after the caption ("Gifts Received for the:"),
    // in the program's own font; returns the heading's row for what else the band carries.
    static QHBoxLayout *addHeaderPicker(QLabel *header, QWidget *picker);

    // The screen's load: runs once when the main window shows it, after the properties set before
    // showing. An error passes to the main window, which then discards the screen.
    virtual void Form_Load() {}
    // Carries out a member that the tool bar calls; a screen ignores members it does not have.
    virtual void callMember(ScreenMember member);

    // The last state the screen gave a tool of the main window (true when never set).
    bool toolEnabled(const QString &toolName) const { return m_tools.value(toolName, true); }

protected:
    // Enables or disables the main window's tool (when a main window runs) and keeps the state.
    void setTool(const QString &toolName, bool enabled);

private:
    QHash<QString, bool> m_tools;
};

// Where the main window gets the screens of the subsystems, each supplied by its subsystem when the
// program starts (registerProgramScreens).
namespace ChildScreens {

using Factory = std::function<ChildScreen *()>;

// Supplies the screen of that name (its factory returns a new instance each time); an empty factory
// takes it back.
void setFactory(const QString &screenName, Factory factory);
// A new instance of the screen, with its caption as window title. Throws std::invalid_argument when
// no screen of that name was supplied.
ChildScreen *create(const QString &screenName);

} // namespace ChildScreens

KELVORA_SCREENS_API_END
