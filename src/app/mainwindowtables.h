#pragma once

#include "app/childscreen.h"
#include "widgets/screensapi.h"

#include <QList>
#include <QString>
#include <QStyle>

KELVORA_SCREENS_API_BEGIN

// The main window's bar as data: the navigation pages and their buttons, what each button opens,
// the tools of the tool bar and the status bar, the drop-down bands, which member each tool calls
// on which screen, and the screens' help pages.
namespace MainWindowTables {

struct Tool
{
    const char *name;
    const char *caption;
};

// Navigation bar (bndSlider): six pages of buttons, each button opening one screen.
struct NavButton
{
    const char *name;
    const char *caption; // before the main window's load replaces the three long ones
    QStyle::StandardPixmap icon;
};
struct NavPage
{
    const char *name;
    const char *caption;
    QList<NavButton> buttons; // the first is the page's default screen
};
const QList<NavPage> &navigationPages();

// What a button sets on its screen by name.
enum class SetBefore {
    Nothing,
    MyFamily,       // IsMyFamily = true
    DateTime,       // DateFormat, TimeFormat
    DateTimeGrid,   // DateFormat, TimeFormat, GridTimeFormat
};
enum class SetAfter {
    Nothing,
    MyFamilyView,   // caption "My Family", category picker and household list hidden
    NotMyFamily,    // IsMyFamily = false
};

struct ToolTipText
{
    const char *tool;
    const char *text;
};

// One navigation button's row.
struct Navigation
{
    const char *button;
    const char *screen;
    SetBefore before;
    SetAfter after;
    qint32 mask;
    QList<ToolTipText> toolTips;
    bool enableAdd;
};
const QList<Navigation> &navigation();
const Navigation *findNavigation(const QString &button); // case-sensitive; nullptr when none

// The screens' window captions.
QString screenCaption(const QString &screen);
// Every screen the navigation and the Home tool open, in a fixed order.
QStringList screens();

// Tool bar (bndToolBar), left to right.
enum class ToolKind { Label, Button, DropDown };
struct ToolBarItem
{
    const char *name;
    ToolKind kind;
    const char *caption;
    const char *toolTip;
    qint32 maskBit; // 0: always shown
    QStyle::StandardPixmap icon;
};
const QList<ToolBarItem> &toolBarItems();
// The bits of a screen's tool mask (a navigation row's mask is their sum).
namespace ToolMask {
enum : qint32 {
    None = 0,
    AddDelete = 2,
    EMail = 4,
    Detail = 8,
    InviteAll = 16,
    TimeLineMenu = 32,
    Print = 128,
    Internet = 256,
};
} // namespace ToolMask

// The screen tools by mask bit, in the order their visibility is set.
struct MaskBit
{
    qint32 bit;
    QList<const char *> tools;
};
const QList<MaskBit> &maskBits();

// Status bar (bndStatus), left to right.
struct StatusItem
{
    const char *name;
    const char *caption;
    const char *toolTip;
};
const QList<StatusItem> &statusBarItems();

// The drop-down bands that are always there.
struct DropDownBand
{
    const char *name;
    const char *caption;
    QList<Tool> tools;
};
const QList<DropDownBand> &dropDownBands();

// Which member a tool calls on which screen.
struct Dispatch
{
    const char *screen;
    const char *tool;
    ScreenMember member;
};
const QList<Dispatch> &dispatch();
const Dispatch *findDispatch(const QString &screen, const QString &tool);

// The help context id of a screen; 0 when it has none.
int helpContextId(const QString &screen);
// Every help context id of the program (screens and dialogs).
QList<int> helpContextIds();

} // namespace MainWindowTables

KELVORA_SCREENS_API_END
