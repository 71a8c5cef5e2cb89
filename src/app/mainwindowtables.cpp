/*
 * Holds the main window's bars, screens and tool calls as constant tables, with small lookups over
 * them. The tables are joined by name alone: a navigation button finds its row through
 * findNavigation, the row names a screen and a tool mask, the mask bits stand for tool bar
 * buttons, and screen and tool together find the member to call through findDispatch. Captions and
 * help ids sit in a separate table keyed by screen. The tables are function-local statics returned
 * by const reference, so their rows keep their addresses while the program runs. The compiler does
 * not compare the strings, so a renamed button or screen must be changed wherever it is spelled.
 */
#include "app/mainwindowtables.h"

#include <algorithm>

namespace MainWindowTables {

namespace {

using SP = QStyle::StandardPixmap;

} // namespace

// Buttons here hold only what the bar shows; what a click opens is found by passing the button's
// name to findNavigation. Each of the 22 names has one row in navigation(), so a button added here
// needs a row there too, or the lookup gives nullptr.
const QList<NavPage> &navigationPages()
{
    // Built once, at the first call, which C++ guarantees even when several threads arrive
    // together. The order inside a page matters: moving btnEvents down its list would change the
    // default screen of the Events page.
    static const QList<NavPage> pages{
        {"tbrContacts",
         "Contacts",
         {{"btnMyFamily", "My Family", SP::SP_DirHomeIcon},
          {"btnFamilyandFriends", "Family and Friends", SP::SP_FileDialogContentsView},
          {"btnBusinesses", "Businesses", SP::SP_DriveNetIcon}}},
        {"tbrParties",
         "Events",
         {{"btnEvents", "Events", SP::SP_FileDialogInfoView},
          {"btnInvite", "Invite People to Events", SP::SP_DialogApplyButton},
          {"btnRSVPs", "RSVPs", SP::SP_DialogYesButton},
          {"btnTableAssignments", "Table Assignments", SP::SP_FileDialogListView},
          {"btnFinances", "Event Finances", SP::SP_DriveHDIcon},
          {"btnWeddingPros", "Event Professionals", SP::SP_DirLinkIcon},
          {"btnGiftsReceived", "Gifts Received", SP::SP_ArrowDown},
          {"btnGiftsGiven", "Thank You Gifts", SP::SP_ArrowUp}}},
        {"tbrTime",
         "Tasks",
         {{"btnCalendar", "Monthly Calendar", SP::SP_FileDialogDetailedView},
          {"btnCheckLists", "Checklists", SP::SP_DialogApplyButton}}},
        {"tbrGreetingCards",
         "Holiday Cards",
         {{"btnCardManagement", "Holiday Card Management", SP::SP_FileDialogContentsView},
          {"btnOccasions", "Holiday Card Occasions", SP::SP_FileIcon}}},
        {"tbrPrinting",
         "Printing",
         {{"btnReports", "Reports", SP::SP_FileDialogDetailedView},
          {"btnEnvelopes", "Envelopes", SP::SP_FileIcon},
          {"btnLabels", "Labels", SP::SP_FileDialogListView},
          {"btnStationery", "Stationery", SP::SP_FileLinkIcon}}},
        {"tbrUtilities",
         "Utilities",
         {{"btnBackupAndRestore", "Backup and Restore", SP::SP_DriveFDIcon},
          {"btnOptions", "Options", SP::SP_FileDialogInfoView},
          {"btnImport", "Import Data", SP::SP_DialogOpenButton}}},
    };
    return pages;
}

// One row per navigation button, not per screen: btnMyFamily and btnFamilyandFriends both open
// frmGuests and differ in what is set on it, in the mask (4 against 6) and in the tool tips. A
// search by screen name would therefore be ambiguous.
const QList<Navigation> &navigation()
{
    using B = SetBefore;
    using A = SetAfter;
    // The masks are sums of ToolMask bits written as plain numbers. For btnWeddingPros 270 = 256 +
    // 8 + 4 + 2, which is Internet, Detail, EMail and AddDelete, the five tools its tool tips
    // name. For btnEnvelopes 146 = 128 + 16 + 2, which is Print, InviteAll and AddDelete. A tool
    // added to a screen needs its bit here, not just a tool tip. The last field is separate from
    // the mask: btnGiftsGiven has the AddDelete bit and still holds false there.
    static const QList<Navigation> rows{
        {"btnMyFamily", "frmGuests", B::MyFamily, A::MyFamilyView, 4, {{"btnEMail", "Send an E-Mail"}}, false},
        {"btnFamilyandFriends",
         "frmGuests",
         B::Nothing,
         A::NotMyFamily,
         6,
         {{"btnAdd", "Add Family or Friends"}, {"btnDelete", "Delete Family or Friends"}, {"btnEMail", "Send an E-Mail"}},
         true},
        {"btnBusinesses",
         "frmBusinesses",
         B::Nothing,
         A::Nothing,
         262,
         {{"btnAdd", "Add a Business"}, {"btnDelete", "Delete a Business"}, {"btnEMail", "Send an E-Mail"}},
         true},
        {"btnEvents",
         "frmEvents",
         B::DateTime,
         A::Nothing,
         226,
         {{"btnAdd", "Add an Event"},
          {"btnDelete", "Delete an Event"},
          {"btnMenu", "Edit the Menu"},
          {"btnTimeLine", "Edit the Time Line for the Event"}},
         true},
        {"btnInvite",
         "frmInvite",
         B::Nothing,
         A::Nothing,
         16,
         {{"btnInviteAll", "Invite all"}, {"btnUnInviteAll", "Uninvite All"}},
         false},
        {"btnRSVPs", "frmRSVPs", B::DateTime, A::Nothing, 32, {}, false},
        {"btnGiftsReceived", "frmGifts", B::Nothing, A::Nothing, 0, {}, false},
        {"btnGiftsGiven",
         "frmGiftsGiven",
         B::Nothing,
         A::Nothing,
         2,
         {{"btnAdd", "Add a Thank You Gift"}, {"btnDelete", "Delete a Thank You Gift"}},
         false},
        {"btnFinances",
         "frmMasterBudget",
         B::Nothing,
         A::Nothing,
         2,
         {{"btnAdd", "Add a Category"}, {"btnDelete", "Delete a Category"}},
         true},
        {"btnWeddingPros",
         "frmWedPros",
         B::Nothing,
         A::Nothing,
         270,
         {{"btnAdd", "Add a Party Professional"},
          {"btnDelete", "Delete a Party Professional"},
          {"btnEMail", "E-Mail a Party Professional"},
          {"btnDetail", "Edit Quote Details"},
          {"btnInternet", "Visit WEB site"}},
         false},
        {"btnCheckLists",
         "frmCheckLists",
         B::DateTimeGrid,
         A::Nothing,
         130,
         {{"btnAdd", "Add a Checklist or an Item to a Checklist"},
          {"btnDelete", "Delete a Checklist or an Item from a Checklist"}},
         false},
        {"btnCalendar", "frmMonthlyCalendar", B::Nothing, A::Nothing, 128, {}, false},
        {"btnEnvelopes",
         "frmEnvelopes",
         B::Nothing,
         A::Nothing,
         146,
         {{"btnAdd", "Add Envelope Name"},
          {"btnDelete", "Delete Envelope Name"},
          {"btnInviteAll", "Select all"},
          {"btnUnInviteAll", "De-Select All"},
          {"btnPrint", "Print Envelopes"}},
         false},
        {"btnLabels",
         "frmLabels",
         B::Nothing,
         A::Nothing,
         146,
         {{"btnAdd", "Add Label name"},
          {"btnDelete", "Delete Label Name"},
          {"btnInviteAll", "Select All"},
          {"btnUnInviteAll", "De-Select All"},
          {"btnPrint", "Print Labels"}},
         false},
        {"btnStationery",
         "frmStationery",
         B::Nothing,
         A::Nothing,
         130,
         {{"btnAdd", "Add Stationery"}, {"btnDelete", "Delete Stationery"}, {"btnPrint", "Print Stationery"}},
         false},
        {"btnTableAssignments",
         "frmTablesAssign",
         B::Nothing,
         A::Nothing,
         2,
         {{"btnAdd", "Add a Table"}, {"btnDelete", "Delete a Table"}},
         false},
        {"btnReports", "frmReports", B::Nothing, A::Nothing, 128, {{"btnPrint", "Print Report"}}, false},
        {"btnBackupAndRestore", "frmBackupAndRestore", B::Nothing, A::Nothing, 0, {}, false},
        {"btnOptions", "frmOptions", B::Nothing, A::Nothing, 0, {}, false},
        {"btnImport", "frmImport", B::Nothing, A::Nothing, 0, {}, false},
        {"btnOccasions", "frmCards", B::Nothing, A::Nothing, 258, {}, false},
        {"btnCardManagement", "frmCardManager", B::Nothing, A::Nothing, 128, {}, false},
    };
    return rows;
}

// Searches from the first row; button names occur once, so the order of the rows does not affect
// the result. The pointer leads into the static list: a caller may keep it but must not delete it,
// and has to test for nullptr before reading the row.
const Navigation *findNavigation(const QString &button)
{
    for (const Navigation &row : navigation()) {
        // QLatin1String wraps the literal without building a QString. The whole name has to match,
        // so "btnmyfamily" finds nothing.
        if (button == QLatin1String(row.button))
            return &row;
    }
    return nullptr;
}

namespace {

// What a screen is called and where its help is, apart from how it is opened. The pointers are not
// owned, so they must lead to string literals or other storage that lives as long as the table.
struct ScreenInfo
{
    const char *screen;
    const char *caption;
    // 0 stands for no help page.
    int helpId;
};

// The row order shows outside, because screens() returns the names in it. The 22 rows are the 21
// different screens that navigation() opens plus frmOverview, which has no navigation row.
const QList<ScreenInfo> &screenInfo()
{
    static const QList<ScreenInfo> rows{
        {"frmOverview", "Home", 1003},
        {"frmGuests", "Family and Friends", 1005},
        {"frmBusinesses", "Businesses", 1006},
        {"frmEvents", "Events", 1016},
        {"frmInvite", "Invite People to Events", 1017},
        {"frmRSVPs", "RSVPs", 1018},
        {"frmTablesAssign", "Table Assignments", 1019},
        {"frmMasterBudget", "Event Finances", 1020},
        {"frmWedPros", "Event Professionals", 1021},
        {"frmGifts", "Gifts Received", 1022},
        {"frmGiftsGiven", "Thank You Gifts", 0},
        {"frmCheckLists", "Checklists", 1009},
        {"frmMonthlyCalendar", "Monthly Calendar", 1025},
        {"frmCardManager", "Holiday Card Management", 1061},
        {"frmCards", "Holiday Card Occasions", 1062},
        {"frmReports", "Reports", 1028},
        {"frmEnvelopes", "Envelopes", 1029},
        {"frmLabels", "Labels", 1030},
        {"frmStationery", "Stationery", 1031},
        {"frmBackupAndRestore", "Backup and Restore", 1032},
        {"frmOptions", "Options", 1033},
        {"frmImport", "Import Data", 1034},
    };
    return rows;
}

// Shared by screenCaption and helpContextId, which each turn nullptr into a fallback of their own.
const ScreenInfo *findScreen(const QString &screen)
{
    for (const ScreenInfo &row : screenInfo()) {
        if (screen == QLatin1String(row.screen))
            return &row;
    }
    return nullptr;
}

} // namespace

QString screenCaption(const QString &screen)
{
    const ScreenInfo *info = findScreen(screen);
    // An unknown name comes back unchanged as its own caption: "frmGuests" gives "Family and
    // Friends", while "frmOther" gives "frmOther". Captions are read as Latin-1, one byte to a
    // character, so a letter outside ASCII typed into a UTF-8 source would come out garbled.
    return info ? QString::fromLatin1(info->caption) : screen;
}

QStringList screens()
{
    QStringList names;
    // The names are copied into a new list at each call, so a caller may change its list without
    // touching the table.
    for (const ScreenInfo &row : screenInfo())
        names << QString::fromLatin1(row.screen);
    return names;
}

int helpContextId(const QString &screen)
{
    const ScreenInfo *info = findScreen(screen);
    // 0 covers two cases that the caller cannot tell apart: a screen without a help page, such as
    // frmGiftsGiven, and a name that is not in the table.
    return info ? info->helpId : 0;
}

QList<int> helpContextIds()
{
    // The screens' pages, then the two dialogs with Help buttons of their own (time line, quote).
    QList<int> ids;
    for (const ScreenInfo &row : screenInfo()) {
        // frmGiftsGiven is the one row with 0; letting it in would put an id without a page at the
        // head of the sorted list.
        if (row.helpId != 0)
            ids << row.helpId;
    }
    // These two have no screen row to come from, so the help id of a further dialog has to be
    // added here by hand.
    ids << 1014 << 1041;
    // Up to here the ids follow the row order, where 1009 comes after 1022. Sorting puts 1014
    // between 1009 and 1016, and 1041 between 1034 and 1061. Duplicates would stay in, so each id
    // should be entered once.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Names are not unique here: lblSpacer stands seven times, so a search by name suits the tools but
// not the separators. The buttons with a blank tool tip all have a mask bit, and the texts for
// them are in the navigation() rows, where they differ by screen.
const QList<ToolBarItem> &toolBarItems()
{
    using K = ToolKind;
    // The mask bits are plain numbers equal to those in maskBits(), so a tool moved to another bit
    // has to be changed in both tables. SP_CustomBase lies past Qt's own icons and fills the field
    // for labels, which have no picture.
    static const QList<ToolBarItem> items{
        {"lblBanner", K::Label, "", "", 0, SP::SP_CustomBase},
        {"btnTarnwick", K::Button, "Tarnwick", "Visit Tarnwick's web site", 0, SP::SP_ComputerIcon},
        {"btnHome", K::Button, "Home", "Go to home page", 0, SP::SP_DirHomeIcon},
        {"lblFiller", K::Label, "", "", 0, SP::SP_CustomBase},
        {"btnAdd", K::Button, "Add", "", 2, SP::SP_FileDialogNewFolder},
        {"btnDelete", K::Button, "Delete", "", 2, SP::SP_TrashIcon},
        {"lblSpacer", K::Label, "", "", 0, SP::SP_CustomBase},
        {"btnEMail", K::Button, "E-Mail", "", 4, SP::SP_MessageBoxInformation},
        {"btnInternet", K::Button, "Visit Web Site", "", 256, SP::SP_DriveNetIcon},
        {"lblSpacer", K::Label, "", "", 0, SP::SP_CustomBase},
        {"btnDetail", K::Button, "Quote Details", "", 8, SP::SP_FileDialogDetailedView},
        {"lblSpacer", K::Label, "", "", 0, SP::SP_CustomBase},
        {"btnInviteAll", K::Button, "Select All", "", 16, SP::SP_DialogYesButton},
        {"btnUnInviteAll", K::Button, "De-Select All", "", 16, SP::SP_DialogNoButton},
        {"lblSpacer", K::Label, "", "", 0, SP::SP_CustomBase},
        {"btnMenu", K::Button, "Menu", "Menu Selections", 32, SP::SP_FileDialogListView},
        {"lblSpacer", K::Label, "", "", 0, SP::SP_CustomBase},
        {"btnTimeLine", K::Button, "Time Line", "Party Time Line", 32, SP::SP_BrowserReload},
        {"lblSpacer", K::Label, "", "", 0, SP::SP_CustomBase},
        {"btnPrint", K::Button, "Print", "", 128, SP::SP_FileIcon},
        {"lblSpacer", K::Label, "", "", 0, SP::SP_CustomBase},
        {"btnHelp", K::DropDown, "Help", "Help", 0, SP::SP_DialogHelpButton},
        {"btnExit", K::Button, "Exit", "Exit Kelvora", 0, SP::SP_DialogCloseButton},
    };
    return items;
}

// Expands a mask into tools: 146 contains AddDelete, InviteAll and Print, which gives btnAdd,
// btnDelete, btnInviteAll, btnUnInviteAll and btnPrint. Tools with bit 0 in toolBarItems(), such
// as btnHome, have no entry, since no mask governs them.
const QList<MaskBit> &maskBits()
{
    static const QList<MaskBit> bits{
        {ToolMask::AddDelete, {"btnAdd", "btnDelete"}},
        {ToolMask::EMail, {"btnEMail"}},
        {ToolMask::Detail, {"btnDetail"}},
        {ToolMask::InviteAll, {"btnInviteAll", "btnUnInviteAll"}},
        {ToolMask::TimeLineMenu, {"btnTimeLine", "btnMenu"}},
        {ToolMask::Print, {"btnPrint"}},
        {ToolMask::Internet, {"btnInternet"}},
    };
    return bits;
}

const QList<StatusItem> &statusBarItems()
{
    static const QList<StatusItem> items{
        {"lblDaysLeft", "", "Number of days until your ceremony"},
        {"lblSpacer", "", ""},
        {"lblCaps", "Caps", "Caps Lock status"},
        {"lblNums", "Num", "Num Lock Status"},
        {"lblInsert", "Insert", "Insert mode status"},
    };
    return items;
}

// The four tools of subBndPrintOverview recur in dispatch() under frmOverview, each with its own
// print member. The two of subBndHelp have no row there, so findDispatch gives nullptr for them on
// every screen.
const QList<DropDownBand> &dropDownBands()
{
    static const QList<DropDownBand> bands{
        {"subBndHelp", "Help", {{"btnHelp", "Help"}, {"btnAbout", "About Kelvora?"}}},
        {"subBndPrintOverview",
         "",
         {{"btnBirthdays", "Upcoming Birthdays"},
          {"btnAnniversaries", "Upcoming Anniversaries"},
          {"btnTasks", "Upcoming Tasks"},
          {"btnUpcomingHol", "Upcoming Holiday Cards"}}},
    };
    return bands;
}

// The key is the pair of screen and tool, because one tool does different things by screen: btnAdd
// calls Add on frmGuests but AddTable on frmTablesAssign, and btnInviteAll calls InviteAll on
// frmInvite but SelectAll on frmLabels. A pair should stand once only, as findDispatch stops at
// its first match.
const QList<Dispatch> &dispatch()
{
    using M = ScreenMember;
    static const QList<Dispatch> rows{
        {"frmOverview", "btnBirthdays", M::PrintUpcomingBirthdays},
        {"frmOverview", "btnAnniversaries", M::PrintUpcomingAnniversaries},
        {"frmOverview", "btnTasks", M::PrintUpcomingTasks},
        {"frmOverview", "btnUpcomingHol", M::PrintUpcomingHolidays},

        {"frmGuests", "btnAdd", M::Add},
        {"frmGuests", "btnDelete", M::Delete},
        {"frmGuests", "btnEMail", M::email},

        {"frmEvents", "btnAdd", M::Add},
        {"frmEvents", "btnDelete", M::Delete},
        {"frmEvents", "btnMenu", M::MenuSelections},
        {"frmEvents", "btnTimeLine", M::TimeLine},
        {"frmEvents", "btnEventJournal", M::PrintEventJournal},
        {"frmEvents", "btnEventNotes", M::PrintEventNotes},
        {"frmEvents", "btnAliyot", M::PrintEventAliyot},
        {"frmEvents", "btnCandleLighting", M::PrintEventCandlelightingList},
        {"frmEvents", "btnRoles", M::PrintEventRoles},
        {"frmEvents", "btnFoodVolunteers", M::PrintEventFoodVolunteers},

        {"frmInvite", "btnInviteAll", M::InviteAll},
        {"frmInvite", "btnUnInviteAll", M::UnInviteAll},

        {"frmRSVPs", "btnMenu", M::MenuSelections},
        {"frmRSVPs", "btnTimeLine", M::TimeLine},

        {"frmTablesAssign", "btnAdd", M::AddTable},
        {"frmTablesAssign", "btnDelete", M::DeleteTable},

        {"frmGiftsGiven", "btnAdd", M::Add},
        {"frmGiftsGiven", "btnDelete", M::Delete},

        {"frmMasterBudget", "btnAdd", M::Add},
        {"frmMasterBudget", "btnDelete", M::Delete},

        {"frmWedPros", "btnAdd", M::Add},
        {"frmWedPros", "btnDelete", M::Delete},
        {"frmWedPros", "btnEMail", M::email},
        {"frmWedPros", "btnDetail", M::Details},
        {"frmWedPros", "btnInternet", M::VisitWebSite},

        {"frmCheckLists", "btnAdd", M::Add},
        {"frmCheckLists", "btnDelete", M::Delete},
        {"frmCheckLists", "btnPrint", M::PrintTasks},

        {"frmMonthlyCalendar", "btnPrint", M::PrintCalendar},

        {"frmStationery", "btnAdd", M::Add},
        {"frmStationery", "btnDelete", M::Delete},
        {"frmStationery", "btnPrint", M::PrintStationery},

        {"frmReports", "btnPrint", M::PreviewReport},

        {"frmEnvelopes", "btnAdd", M::Add},
        {"frmEnvelopes", "btnDelete", M::Delete},
        {"frmEnvelopes", "btnInviteAll", M::SelectAll},
        {"frmEnvelopes", "btnUnInviteAll", M::UnSelectAll},
        {"frmEnvelopes", "btnPrint", M::PrintEnvelope},

        {"frmLabels", "btnAdd", M::Add},
        {"frmLabels", "btnDelete", M::Delete},
        {"frmLabels", "btnInviteAll", M::SelectAll},
        {"frmLabels", "btnUnInviteAll", M::UnSelectAll},
        {"frmLabels", "btnPrint", M::PrintLabels},

        {"frmCards", "btnAdd", M::Add},
        {"frmCards", "btnDelete", M::Delete},
        {"frmCards", "btnInternet", M::VisitWebSite},

        {"frmCardManager", "btnPrint", M::PrintData},

        {"frmBusinesses", "btnAdd", M::Add},
        {"frmBusinesses", "btnDelete", M::Delete},
        {"frmBusinesses", "btnEMail", M::email},
        {"frmBusinesses", "btnInternet", M::VisitWebSite},
    };
    return rows;
}

// nullptr means that the screen has no member for the tool, which is a normal answer for tools
// such as btnHome or btnExit. A caller must test for it before reading the member.
const Dispatch *findDispatch(const QString &screen, const QString &tool)
{
    for (const Dispatch &row : dispatch()) {
        if (screen == QLatin1String(row.screen) && tool == QLatin1String(row.tool))
            return &row;
    }
    return nullptr;
}

} // namespace MainWindowTables
