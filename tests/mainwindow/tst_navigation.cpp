#include "mainwindowfixture.h"

#include "platform/dberror.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QHelpEvent>
#include <QKeySequence>
#include <QFile>
#include <QMdiArea>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QToolTip>

using Tips = QList<QPair<QString, QString>>;
Q_DECLARE_METATYPE(Tips)

namespace {

QStringList split(const char *names)
{
    return QString::fromLatin1(names).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

int childWindows(frmMDI &window)
{
    return int(window.findChild<QMdiArea *>(QStringLiteral("mdiArea"))->subWindowList().size());
}

// Opens a screen the way the user does: the navigation button, or the Home tool for the home page.
void open(frmMDI &window, const QString &entry)
{
    window.abrMDI_ToolClick(entry == QLatin1String("frmOverview") ? QStringLiteral("btnHome") : entry);
}

QToolButton *printButton(frmMDI &window)
{
    return qobject_cast<QToolButton *>(window.findChild<QToolBar *>(QStringLiteral("bndToolBar"))->widgetForAction(window.tool(QStringLiteral("btnPrint"))));
}

} // namespace

class NavigationTest : public QObject
{
    Q_OBJECT

private slots:
    void navigationButtonOpensItsScreen_data();
    void navigationButtonOpensItsScreen();
    void secondClickReopens();
    void screenThatWillNotClose();
    void myFamilyThenFamilyAndFriends();
    void formatsAreSetBeforeTheScreenLoads();
    void toolTipsOutliveTheirScreen();
    void toolDescribedToAReaderByItsScreen_data();
    void toolDescribedToAReaderByItsScreen();
    void pageChangeOpensThePagesFirstScreen();
    void pageShownWithoutItsScreen();
    void barsWorkFromTheKeyboard();
    void f6MovesAmongScreenAndBars_data();
    void f6MovesAmongScreenAndBars();
    void escapeLeavesABar();
    void arrowsAcrossABarKeepTheFocus_data();
    void arrowsAcrossABarKeepTheFocus();
    void toolsByTheirKeys_data();
    void toolsByTheirKeys();
    void printKeyDropsTheMenuDown();
    void toolTipsShowTheKeys_data();
    void toolTipsShowTheKeys();
    void navigationButtonsAreHeardAsButtons();
    void enableAndDisableShowTheTool();
    void toolDispatch_data();
    void toolDispatch();
    void helpOpensTheScreensPage_data();
    void helpOpensTheScreensPage();
    void helpPagesShipWithTheProgram();
    void homeTool();
    void printToolAfterTheEventsScreen_data();
    void printToolAfterTheEventsScreen();
    void eventsPrintMenuOpening();
    void aboutTool();
    void exitTool();
    void makersWebSite();
    void noBrowser_data();
    void noBrowser();
    void failingScreenLoad_data();
    void failingScreenLoad();
    void copyAndPaste_data();
    void copyAndPaste();
};

void NavigationTest::navigationButtonOpensItsScreen_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QStringList>("tools");
    QTest::addColumn<Tips>("tips");
    QTest::addColumn<bool>("enablesAdd");

    const auto tip = [](const char *tool, const char *text) { return qMakePair(QString::fromLatin1(tool), QString::fromLatin1(text)); };
    QTest::newRow("btnMyFamily") << "frmGuests" << split("btnEMail") << Tips{tip("btnEMail", "Send an E-Mail")} << false;
    QTest::newRow("btnFamilyandFriends") << "frmGuests" << split("btnAdd btnDelete btnEMail")
                                         << Tips{tip("btnAdd", "Add Family or Friends"), tip("btnDelete", "Delete Family or Friends"),
                                                 tip("btnEMail", "Send an E-Mail")}
                                         << true;
    QTest::newRow("btnBusinesses") << "frmBusinesses" << split("btnAdd btnDelete btnEMail btnInternet")
                                   << Tips{tip("btnAdd", "Add a Business"), tip("btnDelete", "Delete a Business"),
                                           tip("btnEMail", "Send an E-Mail")}
                                   << true;
    QTest::newRow("btnEvents") << "frmEvents" << split("btnAdd btnDelete btnMenu btnTimeLine btnPrint")
                               << Tips{tip("btnAdd", "Add an Event"), tip("btnDelete", "Delete an Event"), tip("btnMenu", "Edit the Menu"),
                                       tip("btnTimeLine", "Edit the Time Line for the Event")}
                               << true;
    QTest::newRow("btnInvite") << "frmInvite" << split("btnInviteAll btnUnInviteAll")
                               << Tips{tip("btnInviteAll", "Invite all"), tip("btnUnInviteAll", "Uninvite All")} << false;
    QTest::newRow("btnRSVPs") << "frmRSVPs" << split("btnMenu btnTimeLine") << Tips{} << false;
    QTest::newRow("btnTableAssignments") << "frmTablesAssign" << split("btnAdd btnDelete")
                                         << Tips{tip("btnAdd", "Add a Table"), tip("btnDelete", "Delete a Table")} << false;
    QTest::newRow("btnFinances") << "frmMasterBudget" << split("btnAdd btnDelete")
                                 << Tips{tip("btnAdd", "Add a Category"), tip("btnDelete", "Delete a Category")} << true;
    QTest::newRow("btnWeddingPros") << "frmWedPros" << split("btnAdd btnDelete btnEMail btnInternet btnDetail")
                                    << Tips{tip("btnAdd", "Add a Party Professional"), tip("btnDelete", "Delete a Party Professional"),
                                            tip("btnEMail", "E-Mail a Party Professional"), tip("btnDetail", "Edit Quote Details"),
                                            tip("btnInternet", "Visit WEB site")}
                                    << false;
    QTest::newRow("btnGiftsReceived") << "frmGifts" << QStringList() << Tips{} << false;
    QTest::newRow("btnGiftsGiven") << "frmGiftsGiven" << split("btnAdd btnDelete")
                                   << Tips{tip("btnAdd", "Add a Thank You Gift"), tip("btnDelete", "Delete a Thank You Gift")} << false;
    QTest::newRow("btnCalendar") << "frmMonthlyCalendar" << split("btnPrint") << Tips{} << false;
    QTest::newRow("btnCheckLists") << "frmCheckLists" << split("btnAdd btnDelete btnPrint")
                                   << Tips{tip("btnAdd", "Add a Checklist or an Item to a Checklist"),
                                           tip("btnDelete", "Delete a Checklist or an Item from a Checklist")}
                                   << false;
    QTest::newRow("btnCardManagement") << "frmCardManager" << split("btnPrint") << Tips{} << false;
    QTest::newRow("btnOccasions") << "frmCards" << split("btnAdd btnDelete btnInternet") << Tips{} << false;
    QTest::newRow("btnReports") << "frmReports" << split("btnPrint") << Tips{tip("btnPrint", "Print Report")} << false;
    QTest::newRow("btnEnvelopes") << "frmEnvelopes" << split("btnAdd btnDelete btnInviteAll btnUnInviteAll btnPrint")
                                  << Tips{tip("btnAdd", "Add Envelope Name"), tip("btnDelete", "Delete Envelope Name"),
                                          tip("btnInviteAll", "Select all"), tip("btnUnInviteAll", "De-Select All"),
                                          tip("btnPrint", "Print Envelopes")}
                                  << false;
    QTest::newRow("btnLabels") << "frmLabels" << split("btnAdd btnDelete btnInviteAll btnUnInviteAll btnPrint")
                               << Tips{tip("btnAdd", "Add Label name"), tip("btnDelete", "Delete Label Name"),
                                       tip("btnInviteAll", "Select All"), tip("btnUnInviteAll", "De-Select All"),
                                       tip("btnPrint", "Print Labels")}
                               << false;
    QTest::newRow("btnStationery") << "frmStationery" << split("btnAdd btnDelete btnPrint")
                                   << Tips{tip("btnAdd", "Add Stationery"), tip("btnDelete", "Delete Stationery"),
                                           tip("btnPrint", "Print Stationery")}
                                   << false;
    QTest::newRow("btnBackupAndRestore") << "frmBackupAndRestore" << QStringList() << Tips{} << false;
    QTest::newRow("btnOptions") << "frmOptions" << QStringList() << Tips{} << false;
    QTest::newRow("btnImport") << "frmImport" << QStringList() << Tips{} << false;
}

void NavigationTest::navigationButtonOpensItsScreen()
{
    QFETCH(QString, screen);
    QFETCH(QStringList, tools);
    QFETCH(Tips, tips);
    QFETCH(bool, enablesAdd);

    MainWindowFixture f;
    frmMDI &window = f.loaded();
    QVERIFY(!window.findChild<QStatusBar *>(QStringLiteral("bndStatus"))->isHidden()); // there from the start
    window.SetSliderVisible(false); // as the home page leaves it
    window.DisableTool(QStringLiteral("btnAdd"));

    // A click on the page button, wherever it arrives from: the bar's tool click.
    window.findChild<QAction *>(QString::fromLatin1(QTest::currentDataTag()))->trigger();

    QCOMPARE(window.activeScreenName(), screen);
    QCOMPARE(childWindows(window), 1);
    QVERIFY(f.prompts.shown.isEmpty());
    QCOMPARE(f.visibleScreenTools(), tools);
    for (const auto &[tool, text] : tips)
        QCOMPARE(window.tool(tool)->toolTip(), text);
    QCOMPARE(window.tool(QStringLiteral("btnAdd"))->isEnabled(), enablesAdd);
    for (const char *fixed : {"btnTarnwick", "btnHome", "btnHelp", "btnExit"})
        QVERIFY(window.tool(QString::fromLatin1(fixed))->isVisible());
    QVERIFY(!window.findChild<QToolBar *>(QStringLiteral("bndToolBar"))->isHidden());
    QVERIFY(window.findChild<QStatusBar *>(QStringLiteral("bndStatus"))->isHidden());
    QVERIFY(window.isSliderVisible());
    QVERIFY(!QApplication::overrideCursor());
}

void NavigationTest::secondClickReopens()
{
    MainWindowFixture f;
    frmMDI &window = f.loaded();
    window.abrMDI_ToolClick(QStringLiteral("btnEvents"));
    QPointer<ChildScreen> first = window.activeScreen();
    ScreenLog::entries().clear();
    window.abrMDI_ToolClick(QStringLiteral("btnEvents"));

    QVERIFY(!first); // the first instance is gone
    QCOMPARE(window.activeScreenName(), QStringLiteral("frmEvents"));
    QCOMPARE(childWindows(window), 1);
    const QStringList loadsAndCloses = ScreenLog::entries().filter(QRegularExpression(QStringLiteral("Form_Load|closed")));
    QCOMPARE(loadsAndCloses, QStringList({QStringLiteral("frmEvents: closed"), QStringLiteral("frmEvents: Form_Load")}));
}

void NavigationTest::screenThatWillNotClose()
{
    MainWindowFixture f;
    frmMDI &window = f.loaded();
    window.abrMDI_ToolClick(QStringLiteral("btnEvents"));
    RecordingScreen::refuseClose = true;
    ScreenLog::entries().clear();

    // Neither a page button nor Home opens a second screen beside it.
    window.abrMDI_ToolClick(QStringLiteral("btnReports"));
    window.abrMDI_ToolClick(QStringLiteral("btnHome"));
    QCOMPARE(window.activeScreenName(), QStringLiteral("frmEvents"));
    QCOMPARE(childWindows(window), 1);
    QCOMPARE(ScreenLog::entries(), QStringList({QStringLiteral("frmEvents: refused to close"),
                                                QStringLiteral("frmEvents: refused to close")}));
    QVERIFY(!QApplication::overrideCursor());
    RecordingScreen::refuseClose = false;
}

void NavigationTest::myFamilyThenFamilyAndFriends()
{
    MainWindowFixture f;
    frmMDI &window = f.loaded();

    window.abrMDI_ToolClick(QStringLiteral("btnMyFamily"));
    ChildScreen *myFamily = window.activeScreen();
    QCOMPARE(myFamily->findChild<QLabel *>(QStringLiteral("lblCaption"))->text(), QStringLiteral("My Family"));
    QVERIFY(myFamily->findChild<QWidget *>(QStringLiteral("cboShowCtgry"))->isHidden());
    QVERIFY(myFamily->findChild<QWidget *>(QStringLiteral("lstPGuests"))->isHidden());
    QCOMPARE(ScreenLog::entries(), QStringList({QStringLiteral("frmOverview: closed"), QStringLiteral("frmGuests: IsMyFamily=true"),
                                                QStringLiteral("frmGuests: Form_Load")}));

    ScreenLog::entries().clear();
    window.abrMDI_ToolClick(QStringLiteral("btnFamilyandFriends"));
    ChildScreen *everyone = window.activeScreen();
    QVERIFY(!everyone->findChild<QWidget *>(QStringLiteral("lstPGuests"))->isHidden());
    QCOMPARE(everyone->findChild<QLabel *>(QStringLiteral("lblCaption"))->text(), QStringLiteral("Family and Friends"));
    QCOMPARE(ScreenLog::entries(), QStringList({QStringLiteral("frmGuests: closed"), QStringLiteral("frmGuests: Form_Load"),
                                                QStringLiteral("frmGuests: IsMyFamily=false")}));
}

void NavigationTest::formatsAreSetBeforeTheScreenLoads()
{
    MainWindowFixture f;
    frmMDI &window = f.loaded();
    const QString date = QStringLiteral("DateFormat=") + window.DateFormat();
    const QString time = QStringLiteral("TimeFormat=") + window.TimeFormat();
    const QString grid = QStringLiteral("GridTimeFormat=") + window.GridTimeFormat();
    QCOMPARE(window.DateFormat(), QStringLiteral("MM/dd/yyyy"));

    const QList<std::pair<const char *, QStringList>> cases{
        {"btnEvents", {date, time, QStringLiteral("Form_Load")}},
        {"btnRSVPs", {date, time, QStringLiteral("Form_Load")}},
        {"btnCheckLists", {date, time, grid, QStringLiteral("Form_Load")}},
        {"btnReports", {QStringLiteral("Form_Load")}},
    };
    for (const auto &[button, expected] : cases) {
        ScreenLog::entries().clear();
        window.abrMDI_ToolClick(QString::fromLatin1(button));
        QStringList seen;
        for (const QString &entry : ScreenLog::entries()) {
            if (!entry.endsWith(QLatin1String(": closed")))
                seen << entry.section(QStringLiteral(": "), 1);
        }
        QCOMPARE(seen, expected);
    }
}

void NavigationTest::toolTipsOutliveTheirScreen()
{
    MainWindowFixture f;
    frmMDI &window = f.loaded();
    window.abrMDI_ToolClick(QStringLiteral("btnEvents"));
    window.abrMDI_ToolClick(QStringLiteral("btnRSVPs"));
    QCOMPARE(window.tool(QStringLiteral("btnMenu"))->toolTip(), QStringLiteral("Edit the Menu"));
    QCOMPARE(window.tool(QStringLiteral("btnTimeLine"))->toolTip(), QStringLiteral("Edit the Time Line for the Event"));

    window.abrMDI_ToolClick(QStringLiteral("btnEnvelopes"));
    window.abrMDI_ToolClick(QStringLiteral("btnCalendar"));
    QCOMPARE(window.tool(QStringLiteral("btnPrint"))->toolTip(), QStringLiteral("Print Envelopes"));
    QCOMPARE(window.tool(QStringLiteral("btnExit"))->toolTip(), QStringLiteral("Exit Kelvora")); // the program's own name
}

// The tool tip an earlier screen left stays on screen, but a reader hears the tool described for
// the screen shown: as that screen names it, else by its designed tool tip, else by its caption.
void NavigationTest::toolDescribedToAReaderByItsScreen_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("description");
    QTest::newRow("the calendar's Print after Labels") << "btnLabels" << "btnCalendar" << "btnPrint" << "Print";
    QTest::newRow("the RSVPs' Menu after Events") << "btnEvents" << "btnRSVPs" << "btnMenu" << "Menu Selections";
    QTest::newRow("the occasions' Add after Stationery") << "btnStationery" << "btnOccasions" << "btnAdd" << "Add";
}

void NavigationTest::toolDescribedToAReaderByItsScreen()
{
    QFETCH(QString, before);
    QFETCH(QString, screen);
    QFETCH(QString, tool);
    QFETCH(QString, description);
    MainWindowFixture f;
    frmMDI &window = f.loaded();
    window.abrMDI_ToolClick(before);
    window.abrMDI_ToolClick(screen);
    auto *button = window.findChild<QToolBar *>(QStringLiteral("bndToolBar"))->findChild<QToolButton *>(tool);
    QVERIFY(button && window.tool(tool)->isVisible());
    QAccessibleInterface *read = QAccessible::queryAccessibleInterface(button);
    QVERIFY(read);
    QCOMPARE(read->text(QAccessible::Description), description);
}

void NavigationTest::pageChangeOpensThePagesFirstScreen()
{
    MainWindowFixture f;
    frmMDI &window = f.loaded();
    QCOMPARE(window.findChild<QAction *>(QStringLiteral("btnInvite"))->text(), QStringLiteral("Invite\nFamily and Friends\nto Events"));

    window.ChangeChildBand(3);
    QCOMPARE(window.currentPage(), 3);
    QCOMPARE(window.activeScreenName(), QStringLiteral("frmCardManager")); // its first button, not the occasions
    QVERIFY(window.findChild<QAction *>(QStringLiteral("btnCardManagement"))->isChecked());

    // The user's own page change.
    window.SetSliderVisible(false);
    window.findChild<QToolBox *>(QStringLiteral("tbrSlider"))->setCurrentIndex(2);
    QCOMPARE(window.activeScreenName(), QStringLiteral("frmMonthlyCalendar"));
    QVERIFY(window.isSliderVisible());

    QVERIFY_THROWS_EXCEPTION(std::exception, window.ChangeChildBand(6));
    QVERIFY_THROWS_EXCEPTION(std::exception, window.ChangeChildBand(-1));
    QCOMPARE(window.activeScreenName(), QStringLiteral("frmMonthlyCalendar"));
}

// ShowChildBand makes the page current as ChangeChildBand does but leaves the open screen open.
void NavigationTest::pageShownWithoutItsScreen()
{
    MainWindowFixture f;
    frmMDI &window = f.loaded();
    window.SetSliderVisible(false);
    window.ShowChildBand(1);
    QCOMPARE(window.currentPage(), 1);
    QVERIFY(window.isSliderVisible());
    QVERIFY(window.findChild<QAction *>(QStringLiteral("btnEvents"))->isChecked());
    QCOMPARE(window.activeScreenName(), QStringLiteral("frmOverview"));
    QVERIFY_THROWS_EXCEPTION(std::exception, window.ShowChildBand(6));
    QCOMPARE(window.currentPage(), 1);
}

// Tab reaches the tool bar and the navigation bar; Enter and Space press the focused button; the
// arrow keys move along a bar; the navigation pages change from their headings.
void NavigationTest::barsWorkFromTheKeyboard()
{
    MainWindowFixture f;
    frmMDI &window = f.loaded();
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *bar = window.findChild<QToolBar *>(QStringLiteral("bndToolBar"));
    auto *pages = window.findChild<QToolBox *>(QStringLiteral("tbrSlider"));
    const QList<QAbstractButton *> headings = pages->findChildren<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(headings.size(), pages->count());

    // Tab from the tool bar's Home button round the window.
    auto *home = qobject_cast<QToolButton *>(bar->widgetForAction(window.tool(QStringLiteral("btnHome"))));
    home->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), home);
    bool toolBar = false, heading = false, pageButton = false;
    for (int i = 0; i < 120 && !(toolBar && heading && pageButton); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focused = QApplication::focusWidget();
        toolBar |= focused != home && bar->isAncestorOf(focused);
        heading |= headings.contains(focused);
        pageButton |= pages->isAncestorOf(focused) && !headings.contains(focused);
    }
    QVERIFY(toolBar);
    QVERIFY(heading);
    QVERIFY(pageButton);

    // Along the tool bar with the arrows.
    home->setFocus(Qt::TabFocusReason);
    QTest::keyClick(home, Qt::Key_Right);
    QVERIFY(QApplication::focusWidget() != home && bar->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget(), home);

    // A page from its heading, by Space and by Enter; Down moves into its buttons, Enter opens one.
    QTest::keyClick(headings.at(2), Qt::Key_Space);
    QCOMPARE(window.currentPage(), 2);
    headings.at(4)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(headings.at(4), Qt::Key_Return);
    QCOMPARE(window.currentPage(), 4);
    QCOMPARE(window.activeScreenName(), QStringLiteral("frmReports")); // the page's first screen
    headings.at(4)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(headings.at(4), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("btnEnvelopes"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    QCOMPARE(window.activeScreenName(), QStringLiteral("frmEnvelopes"));

    // Enter on the tool bar's Home button goes home.
    home->setFocus(Qt::TabFocusReason);
    QTest::keyClick(home, Qt::Key_Enter);
    QCOMPARE(window.activeScreenName(), QStringLiteral("frmOverview"));
}

namespace {

// The window shown and active, with the focus in the open screen's editor.
RecordingScreen *activeWithFocusInScreen(frmMDI &window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    if (!QTest::qWaitForWindowActive(&window))
        return nullptr;
    auto *screen = qobject_cast<RecordingScreen *>(window.activeScreen());
    if (screen)
        screen->editor->setFocus(Qt::OtherFocusReason);
    return screen;
}

// Where the focus is: "screen", "tool bar", "navigation bar" or "elsewhere".
QString focusArea(frmMDI &window)
{
    QWidget *focused = QApplication::focusWidget();
    if (!focused)
        return QStringLiteral("nowhere");
    if (window.activeScreen() && window.activeScreen()->isAncestorOf(focused))
        return QStringLiteral("screen");
    if (window.findChild<QToolBar *>(QStringLiteral("bndToolBar"))->isAncestorOf(focused))
        return QStringLiteral("tool bar");
    if (window.findChild<QToolBox *>(QStringLiteral("tbrSlider"))->isAncestorOf(focused))
        return QStringLiteral("navigation bar");
    return QStringLiteral("elsewhere");
}

void pressOnFocused(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused);
    QTest::keyClick(focused, key, modifiers);
}

} // namespace

// F6 goes screen, tool bar, navigation bar and round again, Shift+F6 the other way; a hidden bar is
// passed over (the home page hides the navigation bar).
void NavigationTest::f6MovesAmongScreenAndBars_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QStringList>("areas"); // after each press
    const QStringList all{"tool bar", "navigation bar", "screen", "tool bar"};
    QTest::newRow("events, F6") << "btnEvents" << false << all;
    QTest::newRow("events, Shift+F6") << "btnEvents" << true << QStringList{"navigation bar", "tool bar", "screen", "navigation bar"};
    QTest::newRow("home, F6") << "frmOverview" << false << QStringList{"tool bar", "screen", "tool bar"};
}

void NavigationTest::f6MovesAmongScreenAndBars()
{
    QFETCH(QString, entry);
    QFETCH(bool, backwards);
    QFETCH(QStringList, areas);
    MainWindowFixture f;
    frmMDI &window = f.loaded();
    open(window, entry);
    if (entry == QLatin1String("frmOverview"))
        window.SetSliderVisible(false); // as the home page does
    RecordingScreen *screen = activeWithFocusInScreen(window);
    QVERIFY(screen);
    QCOMPARE(focusArea(window), QStringLiteral("screen"));
    QStringList seen;
    for (qsizetype i = 0; i < areas.size(); ++i) {
        pressOnFocused(Qt::Key_F6, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        seen << focusArea(window);
    }
    QCOMPARE(seen, areas);
    // Back in the screen, the focus is where it was.
    while (focusArea(window) != QLatin1String("screen"))
        pressOnFocused(Qt::Key_F6);
    QCOMPARE(QApplication::focusWidget(), screen->editor);
}

// Escape in either bar takes the focus back to where it was in the screen; the navigation bar is
// entered at the open screen's button.
void NavigationTest::escapeLeavesABar()
{
    MainWindowFixture f;
    frmMDI &window = f.loaded();
    window.ChangeChildBand(1);
    window.findChild<QAction *>(QStringLiteral("btnRSVPs"))->trigger(); // as its click does
    QCOMPARE(window.activeScreenName(), QStringLiteral("frmRSVPs"));
    RecordingScreen *screen = activeWithFocusInScreen(window);
    QVERIFY(screen);
    for (int presses : {1, 2}) {
        for (int i = 0; i < presses; ++i)
            pressOnFocused(Qt::Key_F6);
        QCOMPARE(focusArea(window), presses == 1 ? QStringLiteral("tool bar") : QStringLiteral("navigation bar"));
        if (presses == 2)
            QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("btnRSVPs"));
        pressOnFocused(Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), screen->editor);
    }
    // From the navigation bar with the keys alone: up to the Events button and Return opens its screen.
    pressOnFocused(Qt::Key_F6);
    pressOnFocused(Qt::Key_F6);
    pressOnFocused(Qt::Key_Up);
    pressOnFocused(Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("btnEvents"));
    pressOnFocused(Qt::Key_Return);
    QCOMPARE(window.activeScreenName(), QStringLiteral("frmEvents"));
    QCOMPARE(focusArea(window), QStringLiteral("screen")); // the screen opened takes the focus
}

// The arrows move along a bar; the two across it leave the focus where it is.
void NavigationTest::arrowsAcrossABarKeepTheFocus_data()
{
    QTest::addColumn<int>("presses"); // of F6 from the screen
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("tool bar, Up") << 1 << Qt::Key_Up;
    QTest::newRow("tool bar, Down") << 1 << Qt::Key_Down;
    QTest::newRow("navigation bar, Left") << 2 << Qt::Key_Left;
    QTest::newRow("navigation bar, Right") << 2 << Qt::Key_Right;
}

void NavigationTest::arrowsAcrossABarKeepTheFocus()
{
    QFETCH(int, presses);
    QFETCH(Qt::Key, key);
    MainWindowFixture f;
    frmMDI &window = f.loaded();
    open(window, QStringLiteral("btnEvents"));
    QVERIFY(activeWithFocusInScreen(window));
    for (int i = 0; i < presses; ++i)
        pressOnFocused(Qt::Key_F6);
    QWidget *onBar = QApplication::focusWidget();
    pressOnFocused(key);
    QCOMPARE(QApplication::focusWidget(), onBar);
}

// A tool the screen shows works by its key from inside the screen, as its click does; a hidden or a
// disabled tool does nothing.
void NavigationTest::toolsByTheirKeys_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("disable"); // a tool the screen disables first
    QTest::addColumn<QString>("member");  // empty: nothing is called

    const auto row = [](const char *name, const char *entry, QKeySequence key, const char *disable, const char *member) {
        QTest::newRow(name) << QString::fromLatin1(entry) << key << QString::fromLatin1(disable) << QString::fromLatin1(member);
    };
    row("Add", "btnFamilyandFriends", QKeySequence(Qt::CTRL | Qt::Key_N), "", "Add");
    row("Delete", "btnBusinesses", QKeySequence(Qt::CTRL | Qt::Key_D), "", "Delete");
    row("E-Mail", "btnMyFamily", QKeySequence(Qt::ALT | Qt::Key_M), "", "email");
    row("Web Site", "btnWeddingPros", QKeySequence(Qt::ALT | Qt::Key_W), "", "VisitWebSite");
    row("Quote Details", "btnWeddingPros", QKeySequence(Qt::ALT | Qt::Key_Q), "", "Details");
    row("Select All", "btnInvite", QKeySequence(Qt::ALT | Qt::Key_S), "", "InviteAll");
    row("De-Select All", "btnLabels", QKeySequence(Qt::ALT | Qt::Key_D), "", "UnSelectAll");
    row("Menu", "btnRSVPs", QKeySequence(Qt::ALT | Qt::Key_U), "", "MenuSelections");
    row("Time Line", "btnEvents", QKeySequence(Qt::ALT | Qt::Key_I), "", "TimeLine");
    row("Print", "btnCalendar", QKeySequence(Qt::CTRL | Qt::Key_P), "", "PrintCalendar");
    row("Add hidden", "btnRSVPs", QKeySequence(Qt::CTRL | Qt::Key_N), "", "");
    row("Print hidden", "btnGiftsGiven", QKeySequence(Qt::CTRL | Qt::Key_P), "", "");
    row("Delete disabled", "btnStationery", QKeySequence(Qt::CTRL | Qt::Key_D), "btnDelete", "");
}

void NavigationTest::toolsByTheirKeys()
{
    QFETCH(QString, entry);
    QFETCH(QKeySequence, key);
    QFETCH(QString, disable);
    QFETCH(QString, member);
    MainWindowFixture f;
    frmMDI &window = f.loaded();
    open(window, entry);
    if (!disable.isEmpty())
        window.DisableTool(disable);
    RecordingScreen *screen = activeWithFocusInScreen(window);
    QVERIFY(screen);
    ScreenLog::entries().clear();
    pressOnFocused(Qt::Key(key[0].key()), key[0].keyboardModifiers());
    QCOMPARE(ScreenLog::members(), member.isEmpty() ? QStringList() : QStringList{member});
    QCOMPARE(QApplication::focusWidget(), screen->editor); // the key leaves the focus where it was
}

// Where Print drops a menu down, Ctrl+P drops it down with its first command ready for Return;
// F1 opens the screen's help page.
void NavigationTest::printKeyDropsTheMenuDown()
{
    MainWindowFixture f;
    frmMDI &window = f.loaded();
    open(window, QStringLiteral("btnEvents"));
    QVERIFY(activeWithFocusInScreen(window));
    ScreenLog::entries().clear();
    pressOnFocused(Qt::Key_P, Qt::ControlModifier);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QCOMPARE(menu->objectName(), QStringLiteral("subBandPrint"));
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    // The menu opened as from a click: the events screen prepared it first.
    QCOMPARE(ScreenLog::members(), (QStringList{QStringLiteral("HideMenus"), QStringLiteral("PrintEventNotes")}));

    pressOnFocused(Qt::Key_F1);
    QCOMPARE(f.shell.urls.size(), 1);
    QVERIFY2(f.shell.urls.first().toLocalFile().endsWith(QLatin1String("/1016.html")), qPrintable(f.shell.urls.first().toString()));
}

// The tool tips that the screens give the tools are shown with the tools' keys.
void NavigationTest::toolTipsShowTheKeys_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Add") << "btnEvents" << "btnAdd" << "Add an Event (Ctrl+N)";
    QTest::newRow("Delete") << "btnEvents" << "btnDelete" << "Delete an Event (Ctrl+D)";
    QTest::newRow("Time Line") << "btnEvents" << "btnTimeLine" << "Edit the Time Line for the Event (Alt+I)";
    QTest::newRow("Print") << "btnEnvelopes" << "btnPrint" << "Print Envelopes (Ctrl+P)";
    QTest::newRow("Help") << "btnEvents" << "btnHelp" << "Help (F1)";
    QTest::newRow("Home") << "btnEvents" << "btnHome" << "Go to home page (Alt+Home)";
    QTest::newRow("no key") << "btnEvents" << "btnTarnwick" << "Visit Tarnwick's web site";
}

void NavigationTest::toolTipsShowTheKeys()
{
    QFETCH(QString, entry);
    QFETCH(QString, tool);
    QFETCH(QString, shown);
    MainWindowFixture f;
    frmMDI &window = f.loaded();
    open(window, entry);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *bar = window.findChild<QToolBar *>(QStringLiteral("bndToolBar"));
    QWidget *button = bar->widgetForAction(window.tool(tool));
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(button, &help);
    QCOMPARE(QToolTip::text(), shown);
    QToolTip::hideText();

    // A screen reader has the key as the button's shortcut, without hovering.
    QAccessibleInterface *heard = QAccessible::queryAccessibleInterface(button);
    const QString key = shown.endsWith(QLatin1Char(')')) ? shown.section(QLatin1Char('('), -1).chopped(1) : QString();
    QCOMPARE(heard->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()).value(0), key);
    QCOMPARE(heard->text(QAccessible::Accelerator), key);
}

// The navigation bar's buttons are heard as buttons to press, the one of the open screen too.
void NavigationTest::navigationButtonsAreHeardAsButtons()
{
    MainWindowFixture f;
    frmMDI &window = f.loaded();
    open(window, QStringLiteral("btnEvents"));
    auto *pages = window.findChild<QToolBox *>(QStringLiteral("tbrSlider"));
    const QList<QToolButton *> buttons = pages->currentWidget()->findChildren<QToolButton *>();
    QVERIFY(!buttons.isEmpty());
    for (QToolButton *button : buttons) {
        QAccessibleInterface *heard = QAccessible::queryAccessibleInterface(button);
        QCOMPARE(heard->role(), QAccessible::Button);
        QVERIFY(!heard->state().checkable);
        QCOMPARE(heard->text(QAccessible::Name), button->text().simplified().remove(QLatin1Char('&')));
        QVERIFY(heard->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }
}

void NavigationTest::enableAndDisableShowTheTool()
{
    MainWindowFixture f;
    frmMDI &window = f.loaded();
    window.abrMDI_ToolClick(QStringLiteral("btnGiftsReceived")); // mask 0: no screen tool
    QVERIFY(!window.tool(QStringLiteral("btnDelete"))->isVisible());

    window.DisableTool(QStringLiteral("btnDelete"));
    QVERIFY(window.tool(QStringLiteral("btnDelete"))->isVisible());
    QVERIFY(!window.tool(QStringLiteral("btnDelete"))->isEnabled());
    window.EnableTool(QStringLiteral("btnInternet"));
    QVERIFY(window.tool(QStringLiteral("btnInternet"))->isVisible());
    QVERIFY(window.tool(QStringLiteral("btnInternet"))->isEnabled());

    // The next navigation's mask decides visibility again; enabling stays as the screens left it.
    window.abrMDI_ToolClick(QStringLiteral("btnTableAssignments"));
    QVERIFY(window.tool(QStringLiteral("btnDelete"))->isVisible());
    QVERIFY(!window.tool(QStringLiteral("btnDelete"))->isEnabled());
    QVERIFY(!window.tool(QStringLiteral("btnInternet"))->isVisible());

    QVERIFY_THROWS_EXCEPTION(std::exception, window.EnableTool(QStringLiteral("btnNothing")));
    QVERIFY_THROWS_EXCEPTION(std::exception, window.DisableTool(QStringLiteral("btnNothing")));
}

void NavigationTest::toolDispatch_data()
{
    QTest::addColumn<QString>("entry"); // navigation button, or frmOverview for the Home tool
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("member"); // empty: nothing is called

    const auto row = [](const char *entry, const char *tool, const char *member) {
        QTest::addRow("%s %s", entry, tool) << QString::fromLatin1(entry) << QString::fromLatin1(tool) << QString::fromLatin1(member);
    };
    row("frmOverview", "btnBirthdays", "PrintUpcomingBirthdays");
    row("frmOverview", "btnAnniversaries", "PrintUpcomingAnniversaries");
    row("frmOverview", "btnTasks", "PrintUpcomingTasks");
    row("frmOverview", "btnUpcomingHol", "PrintUpcomingHolidays");
    row("frmOverview", "btnAdd", "");
    row("btnFamilyandFriends", "btnAdd", "Add");
    row("btnFamilyandFriends", "btnDelete", "Delete");
    row("btnFamilyandFriends", "btnEMail", "email");
    row("btnMyFamily", "btnEMail", "email");
    row("btnEvents", "btnAdd", "Add");
    row("btnEvents", "btnDelete", "Delete");
    row("btnEvents", "btnMenu", "MenuSelections");
    row("btnEvents", "btnTimeLine", "TimeLine");
    row("btnEvents", "btnEventJournal", "PrintEventJournal");
    row("btnEvents", "btnEventNotes", "PrintEventNotes");
    row("btnEvents", "btnAliyot", "PrintEventAliyot");
    row("btnEvents", "btnCandleLighting", "PrintEventCandlelightingList");
    row("btnEvents", "btnRoles", "PrintEventRoles");
    row("btnEvents", "btnFoodVolunteers", "PrintEventFoodVolunteers");
    row("btnEvents", "btnPrint", "");
    row("btnInvite", "btnInviteAll", "InviteAll");
    row("btnInvite", "btnUnInviteAll", "UnInviteAll");
    row("btnRSVPs", "btnMenu", "MenuSelections");
    row("btnRSVPs", "btnTimeLine", "TimeLine");
    row("btnRSVPs", "btnAdd", "");
    row("btnTableAssignments", "btnAdd", "AddTable");
    row("btnTableAssignments", "btnDelete", "DeleteTable");
    row("btnGiftsReceived", "btnAdd", "");
    row("btnGiftsReceived", "btnPrint", "");
    row("btnGiftsGiven", "btnAdd", "Add");
    row("btnGiftsGiven", "btnDelete", "Delete");
    row("btnFinances", "btnAdd", "Add");
    row("btnFinances", "btnDelete", "Delete");
    row("btnWeddingPros", "btnAdd", "Add");
    row("btnWeddingPros", "btnDelete", "Delete");
    row("btnWeddingPros", "btnEMail", "email");
    row("btnWeddingPros", "btnDetail", "Details");
    row("btnWeddingPros", "btnInternet", "VisitWebSite");
    row("btnCheckLists", "btnAdd", "Add");
    row("btnCheckLists", "btnDelete", "Delete");
    row("btnCheckLists", "btnPrint", "PrintTasks");
    row("btnCalendar", "btnPrint", "PrintCalendar");
    row("btnStationery", "btnAdd", "Add");
    row("btnStationery", "btnDelete", "Delete");
    row("btnStationery", "btnPrint", "PrintStationery");
    row("btnReports", "btnPrint", "PreviewReport");
    row("btnEnvelopes", "btnAdd", "Add");
    row("btnEnvelopes", "btnDelete", "Delete");
    row("btnEnvelopes", "btnInviteAll", "SelectAll");
    row("btnEnvelopes", "btnUnInviteAll", "UnSelectAll");
    row("btnEnvelopes", "btnPrint", "PrintEnvelope");
    row("btnLabels", "btnAdd", "Add");
    row("btnLabels", "btnDelete", "Delete");
    row("btnLabels", "btnInviteAll", "SelectAll");
    row("btnLabels", "btnUnInviteAll", "UnSelectAll");
    row("btnLabels", "btnPrint", "PrintLabels");
    row("btnBackupAndRestore", "btnAdd", "");
    row("btnOptions", "btnPrint", "");
    row("btnImport", "btnDelete", "");
    row("btnOccasions", "btnAdd", "Add");
    row("btnOccasions", "btnDelete", "Delete");
    row("btnOccasions", "btnInternet", "VisitWebSite");
    row("btnCardManagement", "btnPrint", "PrintData");
    row("btnBusinesses", "btnAdd", "Add");
    row("btnBusinesses", "btnDelete", "Delete");
    row("btnBusinesses", "btnEMail", "email");
    row("btnBusinesses", "btnInternet", "VisitWebSite");
}

void NavigationTest::toolDispatch()
{
    QFETCH(QString, entry);
    QFETCH(QString, tool);
    QFETCH(QString, member);

    MainWindowFixture f;
    frmMDI &window = f.loaded();
    open(window, entry);
    ScreenLog::entries().clear();

    // The tool as the bar raises it: the tool bar's or the drop-down band's action of that name.
    const QList<QAction *> actions = window.findChildren<QAction *>(tool);
    QCOMPARE(actions.size(), 1);
    QAction *action = actions.first();
    action->trigger();

    QCOMPARE(ScreenLog::members(), member.isEmpty() ? QStringList() : QStringList{member});
    QVERIFY(f.shell.urls.isEmpty());
    QVERIFY(f.prompts.shown.isEmpty());
}

void NavigationTest::helpOpensTheScreensPage_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("contextId"); // 0: Help does nothing

    const QList<std::pair<const char *, int>> rows{
        {"frmOverview", 1003},         {"btnMyFamily", 1005},        {"btnFamilyandFriends", 1005},
        {"btnBusinesses", 1006},       {"btnEvents", 1016},          {"btnInvite", 1017},
        {"btnRSVPs", 1018},            {"btnTableAssignments", 1019}, {"btnFinances", 1020},
        {"btnWeddingPros", 1021},      {"btnGiftsReceived", 1022},   {"btnGiftsGiven", 0},
        {"btnCheckLists", 1009},       {"btnCalendar", 1025},        {"btnReports", 1028},
        {"btnEnvelopes", 1029},        {"btnLabels", 1030},          {"btnStationery", 1031},
        {"btnBackupAndRestore", 1032}, {"btnOptions", 1033},         {"btnImport", 1034},
        {"btnCardManagement", 1061},   {"btnOccasions", 1062},
    };
    for (const auto &[entry, id] : rows)
        QTest::newRow(entry) << QString::fromLatin1(entry) << id;
}

void NavigationTest::helpOpensTheScreensPage()
{
    QFETCH(QString, entry);
    QFETCH(int, contextId);

    MainWindowFixture f;
    frmMDI &window = f.loaded();
    open(window, entry);
    ScreenLog::entries().clear();

    // Help from the Help menu.
    QMenu *helpMenu = window.band(QStringLiteral("subBndHelp"));
    QVERIFY(helpMenu);
    helpMenu->findChild<QAction *>(QStringLiteral("btnHelp"))->trigger();

    const QList<QUrl> expected = contextId == 0 ? QList<QUrl>()
                                                : QList<QUrl>{QUrl::fromLocalFile(QCoreApplication::applicationDirPath()
                                                                                  + QStringLiteral("/help/%1.html").arg(contextId))};
    QCOMPARE(f.shell.urls, expected);
    QVERIFY(ScreenLog::members().isEmpty());
}

void NavigationTest::helpPagesShipWithTheProgram()
{
    // Every context id the program opens help at: the screens' and the time-line and quote dialogs'.
    const QList<int> ids{1003, 1005, 1006, 1009, 1014, 1016, 1017, 1018, 1019, 1020, 1021, 1022,
                         1025, 1028, 1029, 1030, 1031, 1032, 1033, 1034, 1041, 1061, 1062};
    QCOMPARE(MainWindowTables::helpContextIds(), ids);
    const QString source = qEnvironmentVariable("KELVORA_SOURCE_DIR") + QStringLiteral("/src/app/help/");
    const QString shipped = QStringLiteral(KELVORA_BUILD_ROOT "/help/");
    for (const int id : ids) {
        const QString name = QString::number(id) + QStringLiteral(".html");
        QFile page(source + name);
        QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.fileName()));
        const QString text = QString::fromUtf8(page.readAll());
        QVERIFY2(text.contains(QLatin1String("<title>Kelvora Help - ")) && text.contains(QLatin1String("<h1>")), qPrintable(name));
        QVERIFY2(text.count(QLatin1String("<p>")) >= 1 && text.size() > 400, qPrintable(name));
        QFile copy(shipped + name);
        QVERIFY2(copy.open(QIODevice::ReadOnly), qPrintable(copy.fileName()));
        QCOMPARE(QString::fromUtf8(copy.readAll()), text);
    }
}

void NavigationTest::homeTool()
{
    MainWindowFixture f;
    frmMDI &window = f.loaded();
    window.abrMDI_ToolClick(QStringLiteral("btnEnvelopes"));
    ScreenLog::entries().clear();
    window.tool(QStringLiteral("btnHome"))->trigger();

    QCOMPARE(window.activeScreenName(), QStringLiteral("frmOverview"));
    QCOMPARE(childWindows(window), 1);
    QCOMPARE(f.visibleScreenTools(), QStringList{QStringLiteral("btnPrint")});
    QCOMPARE(ScreenLog::entries(), QStringList({QStringLiteral("frmEnvelopes: closed"), QStringLiteral("frmOverview: Form_Load")}));
    // Home, then Print: the home page's four print commands.
    QToolButton *print = printButton(window);
    QVERIFY(print->menu());
    QStringList commands;
    for (QAction *action : print->menu()->actions())
        commands << action->objectName();
    QCOMPARE(commands, split("btnBirthdays btnAnniversaries btnTasks btnUpcomingHol"));
    QCOMPARE(print->popupMode(), QToolButton::InstantPopup);
}

void NavigationTest::printToolAfterTheEventsScreen_data()
{
    QTest::addColumn<QString>("before");
    QTest::newRow("events screen") << "btnEvents";
    QTest::newRow("home page") << "frmOverview";
}

void NavigationTest::printToolAfterTheEventsScreen()
{
    QFETCH(QString, before);
    MainWindowFixture f;
    frmMDI &window = f.loaded();
    open(window, before);
    QVERIFY(printButton(window)->menu());

    window.abrMDI_ToolClick(QStringLiteral("btnReports"));
    QToolButton *print = printButton(window);
    QVERIFY(!print->menu());
    QVERIFY(window.ToolDropDown(QStringLiteral("btnPrint")).isEmpty());
    QVERIFY(!window.band(QStringLiteral("subBandPrint")));
    ScreenLog::entries().clear();
    print->click();
    QCOMPARE(ScreenLog::members(), QStringList{QStringLiteral("PreviewReport")});
}

void NavigationTest::eventsPrintMenuOpening()
{
    MainWindowFixture f;
    frmMDI &window = f.loaded();
    window.abrMDI_ToolClick(QStringLiteral("btnEvents"));
    ScreenLog::entries().clear();
    window.abrMDI_BandOpen(QStringLiteral("subBndHelp"));
    QVERIFY(ScreenLog::members().isEmpty());
    window.abrMDI_BandOpen(QStringLiteral("subBandPrint"));
    QCOMPARE(ScreenLog::members(), QStringList{QStringLiteral("HideMenus")});
}

void NavigationTest::aboutTool()
{
    MainWindowFixture f;
    frmMDI &window = f.loaded();
    window.abrMDI_ToolClick(QStringLiteral("btnReports"));
    ModalWatcher watcher;
    window.band(QStringLiteral("subBndHelp"))->findChild<QAction *>(QStringLiteral("btnAbout"))->trigger();
    QCOMPARE(watcher.shown, QStringList{QStringLiteral("frmSplash")});
    QCOMPARE(window.activeScreenName(), QStringLiteral("frmReports"));
    QVERIFY(f.shell.urls.isEmpty());
}

void NavigationTest::exitTool()
{
    MainWindowFixture f;
    frmMDI &window = f.loaded();
    window.show();
    window.abrMDI_ToolClick(QStringLiteral("btnEvents"));

    RecordingScreen::refuseClose = true;
    window.tool(QStringLiteral("btnExit"))->trigger();
    QVERIFY(window.isVisible()); // the screen would not close
    QCOMPARE(window.activeScreenName(), QStringLiteral("frmEvents"));

    RecordingScreen::refuseClose = false;
    window.tool(QStringLiteral("btnExit"))->trigger();
    QVERIFY(!window.isVisible());
    QVERIFY(!window.activeScreen());
    QVERIFY(ScreenLog::entries().contains(QStringLiteral("frmEvents: closed")));
}

void NavigationTest::makersWebSite()
{
    MainWindowFixture f;
    frmMDI &window = f.loaded();
    window.tool(QStringLiteral("btnTarnwick"))->trigger();
    QCOMPARE(f.shell.urls, QList<QUrl>{QUrl(QString::fromLatin1(frmMDI::makerWebAddress))});
    QVERIFY(f.prompts.shown.isEmpty());

    f.shell.succeeds = false;
    window.tool(QStringLiteral("btnTarnwick"))->trigger();
    QCOMPARE(f.prompts.texts(), QStringList{QStringLiteral("Web Page not Opened")});
    QCOMPARE(f.prompts.shown.first().title, QStringLiteral("URL Failed"));
    QVERIFY(ScreenLog::members().isEmpty());
}

void NavigationTest::noBrowser_data()
{
    QTest::addColumn<QString>("entry"); // the screen open first, if any
    QTest::addColumn<QString>("tool");
    QTest::addColumn<bool>("openerFails"); // a browser is found, but the page does not open
    QTest::newRow("help on the family screen") << "btnFamilyandFriends" << "btnHelp" << false;
    QTest::newRow("help on the home page") << "frmOverview" << "btnHelp" << false;
    QTest::newRow("maker's web site") << QString() << "btnTarnwick" << false;
    QTest::newRow("help, the opener fails") << "frmOverview" << "btnHelp" << true;
}

// Where nothing opens web pages, the user is told so and nothing is started; help that did not
// open is told the same way.
void NavigationTest::noBrowser()
{
    QFETCH(QString, entry);
    QFETCH(QString, tool);
    QFETCH(bool, openerFails);
    MainWindowFixture f;
    frmMDI &window = f.loaded();
    if (!entry.isEmpty())
        open(window, entry);
    f.shell.hasBrowser = openerFails;
    f.shell.succeeds = !openerFails;
    f.prompts.shown.clear();

    if (tool == QLatin1String("btnHelp"))
        window.band(QStringLiteral("subBndHelp"))->findChild<QAction *>(tool)->trigger();
    else
        window.tool(tool)->trigger();

    QCOMPARE(f.prompts.texts(), QStringList{QStringLiteral("Could not find associated Browser")});
    QCOMPARE(f.prompts.shown.first().title, QStringLiteral("Browser Not Found"));
    QCOMPARE(f.shell.urls.size(), openerFails ? 1 : 0);
}

// A screen that fails to load, or that the program never supplied, is reported and leaves no
// screen open; the next one opens.
void NavigationTest::failingScreenLoad_data()
{
    QTest::addColumn<bool>("supplied");
    QTest::addColumn<QString>("message");
    QTest::newRow("load fails") << true << "An unexpected error has occurred: Load failed on purpose";
    QTest::newRow("no screen supplied") << false << "An unexpected error has occurred: No screen is named frmEvents.";
}

void NavigationTest::failingScreenLoad()
{
    QFETCH(bool, supplied);
    QFETCH(QString, message);
    MainWindowFixture f;
    frmMDI &window = f.loaded();
    window.abrMDI_ToolClick(QStringLiteral("btnReports"));

    if (supplied)
        RecordingScreen::failLoad = true;
    else
        ChildScreens::setFactory(QStringLiteral("frmEvents"), {});
    window.findChild<QAction *>(QStringLiteral("btnEvents"))->trigger();
    QCOMPARE(f.prompts.texts(), QStringList{message});
    QVERIFY(!window.activeScreen());
    QCOMPARE(childWindows(window), 0);
    QVERIFY(!QApplication::overrideCursor()); // the hourglass went with the error
    QVERIFY(!window.band(QStringLiteral("subBandPrint")));

    RecordingScreen::failLoad = false;
    window.findChild<QAction *>(QStringLiteral("btnLabels"))->trigger();
    QCOMPARE(window.activeScreenName(), QStringLiteral("frmLabels"));
}

void NavigationTest::copyAndPaste_data()
{
    QTest::addColumn<int>("keyCode");
    QTest::addColumn<int>("shift");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("text");

    // The editor holds "Kelvora planner" with "planner" selected; the clipboard holds "old".
    QTest::newRow("Ctrl+C") << 67 << 2 << "planner" << "Kelvora planner";
    QTest::newRow("Ctrl+Shift+C") << 67 << 3 << "planner" << "Kelvora planner";
    QTest::newRow("Ctrl+Alt+Shift+C") << 67 << 7 << "planner" << "Kelvora planner";
    QTest::newRow("C alone") << 67 << 0 << "old" << "Kelvora planner";
    QTest::newRow("Shift+C") << 67 << 1 << "old" << "Kelvora planner";
    QTest::newRow("Ctrl+V") << 86 << 2 << "old" << "Kelvora old";
    QTest::newRow("Ctrl+Shift+V") << 86 << 3 << "old" << "Kelvora old";
    QTest::newRow("Alt+V") << 86 << 4 << "old" << "Kelvora planner";
    QTest::newRow("Ctrl+X") << 88 << 2 << "old" << "Kelvora planner";
}

void NavigationTest::copyAndPaste()
{
    QFETCH(int, keyCode);
    QFETCH(int, shift);
    QFETCH(QString, clipboard);
    QFETCH(QString, text);

    MainWindowFixture f;
    frmMDI &window = f.loaded();
    window.abrMDI_ToolClick(QStringLiteral("btnReports"));
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QLineEdit *editor = window.activeScreen()->findChild<QLineEdit *>(QStringLiteral("txtEditor"));
    editor->setText(QStringLiteral("Kelvora planner"));
    editor->setSelection(8, 7);
    editor->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), editor);
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));

    window.abrMDI_ShortcutKey(qint16(keyCode), qint16(shift));

    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    QCOMPARE(editor->text(), text);
}

QObject *createNavigationTest()
{
    return new NavigationTest;
}

#include "tst_navigation.moc"
