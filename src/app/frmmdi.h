#pragma once

#include "app/childscreen.h"
#include "app/model/currentcontext.h"
#include "app/submain.h"
#include "widgets/screensapi.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

KELVORA_SCREENS_API_BEGIN

class BarKeyboard;
class QAction;
class QActionGroup;
class QDockWidget;
class QIcon;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
namespace MainWindowTables {
struct ToolTipText;
}
class QToolBox;
class QToolButton;

// The main window: it holds one child screen at a time, the navigation bar that opens the screens
// (bndSlider, six pages of buttons), the tool bar shared by all screens (bndToolBar) with its
// drop-down menus, the status bar (bndStatus), and the program's current context.
//
// Every click on a tool arrives at abrMDI_ToolClick. An error that a screen raises there (or while
// the navigation opens it) is reported in a message box and the window stays usable.
class frmMDI : public QMainWindow, public CurrentContext
{
    Q_OBJECT
public:
    explicit frmMDI(QWidget *parent = nullptr);
    ~frmMDI() override;

    // The program's main window (null before it exists).
    static frmMDI *instance();

    // The load handler: runs once, when start-up loads the window. Sets up the context (help file,
    // formats), finishes the bars, closes the splash, puts every household on the family-and-friends
    // list, offers the tip of the day and opens the home page; without a database file it opens the
    // options screen of the Utilities page instead. An error is reported with the step it came in.
    void MDIForm_Load();

    // Navigation bar.
    // Opens the screen of the named page button (closing the open one first) and shows its tools.
    void ClickSlider(const QString &strToolName);
    // Makes page Index (0 Contacts ... 5 Utilities) the current page, which opens its first screen.
    // An index outside 0 to 5 throws.
    void ChangeChildBand(qint32 Index);
    // Makes page Index the current page as ChangeChildBand does (the navigation bar shown, the page's
    // first button selected) without opening its first screen: for a caller that opens a screen of
    // that page itself. An index outside 0 to 5 throws.
    void ShowChildBand(qint32 Index);
    int currentPage() const;
    bool isSliderVisible() const;
    void SetSliderVisible(bool visible);

    // Tool bar. Both make the tool visible; a name the tool bar does not hold throws.
    void EnableTool(const QString &ToolName);
    void DisableTool(const QString &ToolName);
    // The tool of bndToolBar with that name; throws when there is none.
    QAction *tool(const QString &ToolName) const;
    // The label of bndStatus with that name (lblDaysLeft, ...); throws when there is none.
    QLabel *statusTool(const QString &ToolName) const;
    // Lays the bars out again after a change.
    void RecalcLayout();

    // Drop-down bands. A screen may add a band of its own (its tools are dispatched like every other
    // tool) and hang it from a tool of the tool bar.
    struct BandTool
    {
        qint32 id;
        QString name;
        QString caption;
    };
    // Adds a band; throws when one of that name exists.
    QMenu *AddBand(const QString &name, const QString &caption, const QList<BandTool> &tools);
    // Removes a band; a tool that dropped it down becomes a plain button again.
    void RemoveBand(const QString &name);
    // The band of that name, or null.
    QMenu *band(const QString &name) const;
    // Makes the band the tool's drop-down (an empty name or a band that does not exist: a plain button).
    void SetToolDropDown(const QString &toolName, const QString &bandName);
    QString ToolDropDown(const QString &toolName) const;

    // Tool dispatch.
    // A click on the named tool: page buttons open their screen; Tarnwick, Home, Exit and About are
    // the window's own; Help opens the active screen's help page; any other tool calls the member of
    // the active screen that the dispatch table names (nothing when it names none).
    void abrMDI_ToolClick(const QString &toolName);
    // A drop-down band is opening.
    void abrMDI_BandOpen(const QString &bandName);
    // A key pressed with the bar's key handling: with Ctrl (bit 2 of Shift) held, C (67) copies the
    // focused control's selected text and V (86) replaces it with the clipboard's text.
    void abrMDI_ShortcutKey(qint16 KeyCode, qint16 Shift);

    // The one child screen, or null.
    ChildScreen *activeScreen() const;
    // Whether the window itself is closing (its screen closes as part of that).
    bool isClosing() const { return m_closing; }
    QString activeScreenName() const;

    // The task-kind images (imlTaskType): 0 "Task", a task of no event; 1 "Party", a task of an event.
    QList<QIcon> imlTaskType() const;

    // The maker's web page that the Tarnwick tool opens.
    static constexpr const char *makerWebAddress = "https://www.tarnwick.example/";
    // The help page of a context id, beside the program.
    QString helpPage(int contextId) const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void placeOnScreen();
    void keepFrameOnScreen();
    void buildNavigationBar();
    void fitNavigationWidth();
    void fitNavigationButtons();
    void buildToolBar();
    void buildStatusBar();
    void buildShortcuts();
    void buildToolKeys();
    void buildAreaKeys();

    // A tool's key: the tool works as its click does, a drop-down tool drops its band down; a tool
    // that is hidden or disabled does nothing.
    void useToolByKey(const QString &toolName);
    // F6 and Shift+F6: the focus moves to the next (step 1) or previous (-1) of the screen, the tool
    // bar and the navigation bar, leaving out a bar that is hidden.
    void moveFocusAmongAreas(int step);
    // The focus goes back to the screen: where it last was there, else to its first field.
    void focusScreen();
    void keepFocusInWindow();

    void ShowTools(qint32 mask);
    void SetToolTip(const QString &toolName, const QString &text);
    void SetSliderToolCaption(const QString &pageName, const QString &buttonName, const QString &caption);
    void ShowBand(const QString &bandName);
    void abrMDI_ChildBandChange(int pageIndex);

    void loadWithDatabase();
    void loadWithoutDatabase();

    // Opens a screen as the child window: created, loaded, maximised and brought to the front. An
    // error while it loads discards it and passes on.
    ChildScreen *openScreen(const QString &screenName, const std::function<void(ChildScreen &)> &beforeLoad = {});
    // Closes the child screen; false when it refused to close.
    bool closeActiveChild();
    void goHome();
    void openHelp(int contextId);

    QString bandOfTool(const QString &toolName) const;
    QAction *navigationButton(const QString &pageName, const QString &buttonName) const;
    QToolButton *toolButton(const QString &toolName) const;
    void describeToolsForReaders(const QList<MainWindowTables::ToolTipText> &screenTips);
    void applyDropDown(const QString &toolName);
    void guarded(const std::function<void()> &work);

    QMdiArea *m_mdiArea = nullptr;
    QPointer<QMdiSubWindow> m_child;
    QDockWidget *m_slider = nullptr;
    QToolBox *m_pages = nullptr;
    QList<QList<QAction *>> m_pageButtons;
    QList<QActionGroup *> m_pageGroups;
    int m_tallestPage = 0;         // the height the tallest page takes with texts under the icons
    bool m_compactButtons = false; // the pages' texts stand beside their icons
    QToolBar *m_toolBar = nullptr;
    QList<QAction *> m_tools;
    QList<QLabel *> m_statusTools;
    QList<QMenu *> m_bands;
    QHash<QString, QString> m_dropDowns; // band by tool
    bool m_frameKept = false; // the window was kept within the screen once its frame was known
    QSize m_placedSize;       // the size the window was placed at when it opened
    int m_frameWaits = 0;     // times the frame was asked for before it was known
    bool m_closing = false;
    BarKeyboard *m_barKeyboard = nullptr;
    QPointer<QWidget> m_screenFocus; // the last widget of the screen that had the focus
};

// The main window as start-up drives it.
class MDIHost final : public MainWindowHost
{
public:
    explicit MDIHost(frmMDI &window) : m_window(&window) {}
    // Builds the main window only when it loads, so that the splash shows before its widgets are
    // made.
    MDIHost();
    ~MDIHost() override;
    void load() override;
    void show() override;
    // Another start asked for the window: restore it if minimised and bring it to the front.
    void activate();

private:
    std::unique_ptr<frmMDI> m_own;
    frmMDI *m_window = nullptr;
};

KELVORA_SCREENS_API_END
