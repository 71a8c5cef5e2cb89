#include "app/frmmdi.h"

#include "app/barkeyboard.h"
#include "app/dialogkeeper.h"
#include "app/programkeys.h"

#include "app/model/appsettings.h"
#include "app/model/backuprestore.h"
#include "app/frmbackupandrestore.h"
#include "app/frmsplash.h"
#include "app/frmtip.h"
#include "app/submain.h"
#include "app/mainwindowtables.h"
#include "app/model/windowplacement.h"
#include "app/module1_web.h"
#include "names/czeffunctions.h"
#include "names/households.h"
#include "platform/busycursor.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/module3.h"
#include "platform/prompts.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "platform/twips.h"
#include "version.h"
#include "widgets/dialogprompts.h"
#include "widgets/gridcolumns.h"
#include "widgets/gridreader.h"
#include "widgets/notices.h"
#include "widgets/readerroles.h"
#include "widgets/toldonce.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDockWidget>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <stdexcept>

using namespace MainWindowTables;

namespace {

frmMDI *theWindow = nullptr;

QString latin(const char *text)
{
    return QString::fromLatin1(text);
}

// A look-up in the bar that finds nothing, as the bar control reports it.
[[noreturn]] void notFound(const QString &what)
{
    throw std::invalid_argument(QStringLiteral("Invalid key: %1").arg(what).toStdString());
}

// Lets pending window messages run in the middle of a screen change: paints, layouts and queued
// work, but no clicks or keys, so the change cannot be entered again halfway.
void processPendingEvents()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Shows the default pointer while it lives, over any hourglass below it.
class DefaultPointer
{
public:
    DefaultPointer() { QGuiApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~DefaultPointer() { QGuiApplication::restoreOverrideCursor(); }
    DefaultPointer(const DefaultPointer &) = delete;
    DefaultPointer &operator=(const DefaultPointer &) = delete;
};

// A page button of the navigation bar: a large button that follows its tool's caption, whose lines
// the captions separate with line breaks.
class PageButton final : public QToolButton
{
public:
    PageButton(QAction *action, QWidget *parent) : QToolButton(parent), m_action(action)
    {
        setObjectName(action->objectName());
        setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        setIconSize(QSize(24, 24)); // a page of eight buttons fits a screen 720 pixels high
        setAutoRaise(true);
        setCheckable(true); // down while its screen shows
        ReaderRoles::readAsPushButton(this);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(this, &QToolButton::clicked, this, [this] {
            follow(); // the button shows the tool's state, not its own toggling
            m_action->trigger();
        });
        connect(action, &QAction::changed, this, [this] { follow(); });
        follow();
    }

private:
    void follow()
    {
        setText(m_action->text());
        setIcon(m_action->icon());
        setChecked(m_action->isChecked());
        setEnabled(m_action->isEnabled());
        setVisible(m_action->isVisible());
    }

    QAction *m_action;
};

// A page of the navigation bar, which tells when the room it is given changes.
class PageScroller final : public QScrollArea
{
public:
    explicit PageScroller(std::function<void()> resized) : m_resized(std::move(resized)) {}

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QScrollArea::resizeEvent(event);
        m_resized();
    }

private:
    std::function<void()> m_resized;
};

} // namespace

frmMDI::frmMDI(QWidget *parent) : QMainWindow(parent)
{
    theWindow = this;
    setObjectName(QStringLiteral("frmMDI"));
    setWindowTitle(Version::productNameText());
    placeOnScreen();
    GridColumns::keepHeadingsWhole();
    ProgramKeys::install(); // before the bars, whose buttons a screen reader hears through it
    DialogKeeper::keepDialogsOnScreen(*this);

    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    // A screen larger than the window's room (a small screen, a larger scale or font) scrolls
    // within it: the window itself always fits the screen.
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdiArea);

    buildToolBar();
    buildNavigationBar();
    buildStatusBar();
    buildShortcuts();
    m_barKeyboard = new BarKeyboard(m_toolBar, m_pages, [this] { focusScreen(); }, this);
    buildToolKeys();
    buildAreaKeys();
    DialogPrompts::setParentWindow(this);
}

// The window opens as the user last left it when that still fits the screen, else at its own size
// within the screen's available area. The frame is not known before the first showing: a title bar
// and thin borders are allowed for.
void frmMDI::placeOnScreen()
{
    const QScreen *shownOn = screen();
    if (!shownOn)
        return;
    const WindowPlacement::Place place =
        WindowPlacement::startingPlace(shownOn->availableGeometry(), DialogKeeper::assumedFrame(*this), QSize(1280, 800), WindowPlacement::lastPlace());
    setGeometry(place.rect);
    m_placedSize = place.rect.size();
    if (place.maximised)
        setWindowState(windowState() | Qt::WindowMaximized);
}

// Once the frame is known (the window manager may have put it where the inside was asked for),
// the window is moved, or made smaller, so that the frame too lies within the available area.
void frmMDI::keepFrameOnScreen()
{
    const QScreen *shownOn = screen();
    if (m_frameKept || !shownOn || !isVisible() || isMaximized() || isFullScreen())
        return;
    const QRect inside = geometry();
    const QMargins frame = DialogKeeper::frameOf(*this);
    if (frame.isNull()) {
        // Not framed yet: a window manager may tell the frame only after the window shows, without
        // moving it, and on a busy machine seconds later, so it is asked again for a while. Where
        // windows have no frame it stays as placed.
        if (QGuiApplication::platformName() != QLatin1String("offscreen") && m_frameWaits++ < 600)
            QTimer::singleShot(50, this, [this] { keepFrameOnScreen(); });
        return;
    }
    m_frameKept = true; // from now on the user places it
    if (size() != m_placedSize)
        return; // sized on purpose since it was placed
    const QRect kept = WindowPlacement::keptWithin(shownOn->availableGeometry(), frame, inside, devicePixelRatioF());
    if (kept != inside)
        setGeometry(kept);
}

frmMDI::~frmMDI()
{
    // The pages go with the window: their removal is no page change.
    QObject::disconnect(m_pages, nullptr, this, nullptr);
    if (m_child) {
        m_mdiArea->removeSubWindow(m_child);
        delete m_child;
    }
    if (theWindow == this)
        theWindow = nullptr;
}

QList<QIcon> frmMDI::imlTaskType() const
{
    return {style()->standardIcon(QStyle::SP_FileIcon), style()->standardIcon(QStyle::SP_DirHomeIcon)};
}

frmMDI *frmMDI::instance()
{
    return theWindow;
}

// ---------------------------------------------------------------------------------------------
// The bars

void frmMDI::buildNavigationBar()
{
    m_slider = new QDockWidget(this);
    m_slider->setObjectName(QStringLiteral("bndSlider"));
    m_slider->setWindowTitle(QStringLiteral("Navigation"));
    m_slider->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_slider->setTitleBarWidget(new QWidget(m_slider));

    m_pages = new QToolBox(m_slider);
    m_pages->setObjectName(QStringLiteral("tbrSlider"));
    ReaderRoles::tellOpenPage(m_pages);
    for (const NavPage &page : navigationPages()) {
        auto *pageWidget = new QWidget;
        pageWidget->setObjectName(latin(page.name));
        auto *column = new QVBoxLayout(pageWidget);
        column->setContentsMargins(2, 2, 2, 2);
        column->setSpacing(2);
        auto *group = new QActionGroup(pageWidget);
        group->setExclusive(true);
        QList<QAction *> buttons;
        for (const NavButton &button : page.buttons) {
            auto *action = new QAction(style()->standardIcon(button.icon), latin(button.caption), pageWidget);
            action->setObjectName(latin(button.name));
            action->setCheckable(true);
            group->addAction(action);
            const QString name = action->objectName();
            connect(action, &QAction::triggered, this, [this, name] { guarded([this, name] { abrMDI_ToolClick(name); }); });
            column->addWidget(new PageButton(action, pageWidget));
            buttons << action;
        }
        column->addStretch();
        auto *scroller = new PageScroller([this] { fitNavigationButtons(); });
        scroller->setObjectName(latin(page.name) + QStringLiteral("Scroller"));
        scroller->setWidget(pageWidget);
        scroller->setWidgetResizable(true);
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_pages->addItem(scroller, latin(page.caption));
        m_pageButtons << buttons;
        m_pageGroups << group;
    }
    // The user's page changes; the program's go through ChangeChildBand.
    connect(m_pages, &QToolBox::currentChanged, this,
            [this](int index) { guarded([this, index] { abrMDI_ChildBandChange(index); }); });
    connect(m_pages, &QToolBox::currentChanged, this, [this] { fitNavigationButtons(); });

    m_slider->setWidget(m_pages);
    addDockWidget(Qt::LeftDockWidgetArea, m_slider);
    fitNavigationWidth();
}

// The pages' buttons show their texts under their icons where the tallest page fits the room the
// bar gives the page shown (after each change of it), else beside smaller icons, in about half the
// height: on a short screen (a panel, a larger scale) every button of a page stays in view.
void frmMDI::fitNavigationButtons()
{
    const QWidget *shown = m_pages ? m_pages->currentWidget() : nullptr;
    if (!shown || !shown->isVisible())
        return;
    if (m_tallestPage == 0) { // measured once the buttons have their style, before any is made compact
        for (int i = 0; i < m_pages->count(); ++i) {
            QWidget *page = qobject_cast<QScrollArea *>(m_pages->widget(i))->widget();
            page->ensurePolished();
            m_tallestPage = std::max(m_tallestPage, page->sizeHint().height());
        }
    }
    const bool compact = shown->height() < m_tallestPage;
    if (compact == m_compactButtons)
        return;
    m_compactButtons = compact;
    for (auto *button : m_pages->findChildren<PageButton *>()) {
        button->setToolButtonStyle(compact ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextUnderIcon);
        button->setIconSize(compact ? QSize(16, 16) : QSize(24, 24));
    }
    fitNavigationWidth();
}

void frmMDI::fitNavigationWidth()
{
    // As wide as the widest page with its scroll bar, on every page: the screen beside it does not
    // move when the page changes.
    int widest = 150;
    for (int i = 0; i < m_pages->count(); ++i) {
        if (const auto *scroller = qobject_cast<QScrollArea *>(m_pages->widget(i)))
            widest = std::max(widest, scroller->widget()->sizeHint().width() + scroller->verticalScrollBar()->sizeHint().width());
    }
    const int frame = 2 * m_pages->frameWidth() + 2 * m_slider->style()->pixelMetric(QStyle::PM_DockWidgetFrameWidth, nullptr, m_slider);
    m_slider->setFixedWidth(widest + frame);
}

void frmMDI::buildToolBar()
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("bndToolBar"));
    m_toolBar->setWindowTitle(QStringLiteral("Tool Bar"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setIconSize(QSize(24, 24));
    m_toolBar->toggleViewAction()->setEnabled(false);
    addToolBar(Qt::TopToolBarArea, m_toolBar);

    // The bands that are always there: the Help menu and the home page's print menu.
    for (const DropDownBand &dropDown : dropDownBands()) {
        QList<BandTool> tools;
        for (const Tool &t : dropDown.tools)
            tools.append({0, latin(t.name), latin(t.caption)});
        AddBand(latin(dropDown.name), latin(dropDown.caption), tools);
    }

    for (const ToolBarItem &item : toolBarItems()) {
        const QString name = latin(item.name);
        QAction *action = nullptr;
        if (item.kind == ToolKind::Label) {
            auto *label = new QLabel(m_toolBar);
            label->setObjectName(name);
            label->setFixedWidth(name == QLatin1String("lblSpacer") ? 8 : 4);
            action = m_toolBar->addWidget(label);
        } else {
            action = m_toolBar->addAction(style()->standardIcon(item.icon), latin(item.caption));
            action->setToolTip(latin(item.toolTip));
            if (item.kind == ToolKind::Button)
                connect(action, &QAction::triggered, this, [this, name] { guarded([this, name] { abrMDI_ToolClick(name); }); });
        }
        action->setObjectName(name);
        m_tools << action;
        if (QWidget *button = m_toolBar->widgetForAction(action)) {
            button->setObjectName(name);
            ReaderRoles::tellToolTipChanges(button);
        }
    }
    SetToolDropDown(QStringLiteral("btnHelp"), QStringLiteral("subBndHelp"));
}

void frmMDI::buildStatusBar()
{
    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("bndStatus"));
    bar->setWindowTitle(QStringLiteral("Status Bar"));
    bar->setSizeGripEnabled(false);
    for (const StatusItem &item : statusBarItems()) {
        auto *label = new QLabel(latin(item.caption), bar);
        label->setObjectName(latin(item.name));
        label->setToolTip(latin(item.toolTip));
        const bool stretch = label->objectName() == QLatin1String("lblDaysLeft");
        bar->addPermanentWidget(label, stretch ? 1 : 0);
        m_statusTools << label;
    }
    setStatusBar(bar);
}

void frmMDI::buildShortcuts()
{
    // Ctrl+C and Ctrl+V, with any of Shift and Alt held as well.
    const QList<std::pair<Qt::Key, qint16>> keys{{Qt::Key_C, 67}, {Qt::Key_V, 86}};
    const QList<std::pair<Qt::KeyboardModifiers, qint16>> shifts{
        {Qt::ControlModifier, 2},
        {Qt::ControlModifier | Qt::ShiftModifier, 3},
        {Qt::ControlModifier | Qt::AltModifier, 6},
        {Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, 7},
    };
    for (const auto &[key, code] : keys) {
        for (const auto &[modifiers, shift] : shifts) {
            auto *shortcut = new QShortcut(QKeySequence(modifiers | key), this);
            shortcut->setContext(Qt::WindowShortcut);
            const qint16 keyCode = code;
            const qint16 shiftState = shift;
            connect(shortcut, &QShortcut::activated, this,
                    [this, keyCode, shiftState] { abrMDI_ShortcutKey(keyCode, shiftState); });
        }
    }
}

namespace {

// The tools' keys: Qt's standard key where there is one, Ctrl+N and Ctrl+D for Add and Delete (the
// grids take Insert and Delete themselves), and elsewhere Alt with the letter the caption underlines.
struct ToolKey
{
    const char *tool;
    QKeySequence key;
    const char *underlined; // the caption with its letter marked, or null
};

const QList<ToolKey> &toolKeys()
{
    static const QList<ToolKey> keys{
        {"btnHome", QKeySequence(Qt::ALT | Qt::Key_Home), nullptr},
        {"btnAdd", QKeySequence(Qt::CTRL | Qt::Key_N), nullptr},
        {"btnDelete", QKeySequence(Qt::CTRL | Qt::Key_D), nullptr},
        {"btnEMail", QKeySequence(Qt::ALT | Qt::Key_M), "E-&Mail"},
        {"btnInternet", QKeySequence(Qt::ALT | Qt::Key_W), "Visit &Web Site"},
        {"btnDetail", QKeySequence(Qt::ALT | Qt::Key_Q), "&Quote Details"},
        {"btnInviteAll", QKeySequence(Qt::ALT | Qt::Key_S), "&Select All"},
        {"btnUnInviteAll", QKeySequence(Qt::ALT | Qt::Key_D), "&De-Select All"},
        {"btnMenu", QKeySequence(Qt::ALT | Qt::Key_U), "Men&u"},
        {"btnTimeLine", QKeySequence(Qt::ALT | Qt::Key_I), "T&ime Line"},
        {"btnPrint", QKeySequence(QKeySequence::Print), nullptr},
        {"btnHelp", QKeySequence(QKeySequence::HelpContents), nullptr},
        {"btnExit", QKeySequence(QKeySequence::Quit), nullptr},
    };
    return keys;
}

} // namespace

void frmMDI::buildToolKeys()
{
    for (const ToolKey &toolKey : toolKeys()) {
        QAction *action = tool(latin(toolKey.tool));
        action->setProperty(BarKeyboard::toolKeyProperty, QVariant::fromValue(toolKey.key));
        if (QToolButton *button = toolButton(action->objectName()))
            ReaderRoles::tellKey(button, toolKey.key);
        if (toolKey.underlined) {
            action->setIconText(latin(toolKey.underlined));
            // The button underlines the letter; the key itself is the window's, which leaves the
            // focus where it is.
            QToolButton *button = toolButton(action->objectName());
            button->setShortcut(QKeySequence());
            connect(action, &QAction::changed, button, [button] { button->setShortcut(QKeySequence()); });
        }
        auto *shortcut = new QShortcut(toolKey.key, this);
        shortcut->setContext(Qt::WindowShortcut);
        const QString name = action->objectName();
        connect(shortcut, &QShortcut::activated, this, [this, name] { guarded([this, name] { useToolByKey(name); }); });
        // Only a tool that is there takes its key: elsewhere the key stays the screen's (Alt+I is
        // Import File on the import screen, Time Line where the tool is shown).
        const auto follow = [shortcut, action] { shortcut->setEnabled(action->isVisible() && action->isEnabled()); };
        connect(action, &QAction::changed, shortcut, follow);
        follow();
    }
}

void frmMDI::useToolByKey(const QString &toolName)
{
    QAction *action = tool(toolName);
    if (m_toolBar->isHidden() || !action->isVisible() || !action->isEnabled())
        return;
    if (toolName == QLatin1String("btnHelp")) {
        abrMDI_ToolClick(toolName); // the screen's help page, not the Help menu
        return;
    }
    QToolButton *button = toolButton(toolName);
    QMenu *menu = button ? button->menu() : nullptr;
    if (!menu) {
        action->trigger();
        return;
    }
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
    for (QAction *item : menu->actions()) {
        if (item->isVisible() && item->isEnabled()) {
            menu->setActiveAction(item);
            break;
        }
    }
}

void frmMDI::buildAreaKeys()
{
    for (const auto &[key, step] : {std::pair{QKeySequence(Qt::Key_F6), 1}, std::pair{QKeySequence(Qt::SHIFT | Qt::Key_F6), -1}}) {
        auto *shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WindowShortcut);
        const int by = step;
        connect(shortcut, &QShortcut::activated, this, [this, by] { moveFocusAmongAreas(by); });
    }
    // Where the focus was in the screen, for the way back to it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && m_child && m_child->isAncestorOf(now))
            m_screenFocus = now;
    });
}

void frmMDI::moveFocusAmongAreas(int step)
{
    // 0 the screen, 1 the tool bar, 2 the navigation bar.
    const QWidget *focused = QApplication::focusWidget();
    int area = 0;
    if (focused && m_toolBar->isAncestorOf(focused))
        area = 1;
    else if (focused && m_slider->isAncestorOf(focused))
        area = 2;
    for (int tried = 0; tried < 3; ++tried) {
        area = (area + step + 3) % 3;
        QWidget *target = nullptr;
        if (area == 1 && !m_toolBar->isHidden()) {
            target = m_barKeyboard->toolBarButtons().value(0);
        } else if (area == 2 && !m_slider->isHidden()) {
            // The page's selected button, else the page's heading.
            const QList<QAbstractButton *> along = m_barKeyboard->navigationButtons();
            for (QAbstractButton *button : along) {
                if (button->isChecked() && m_pages->currentWidget()->isAncestorOf(button))
                    target = button;
            }
            if (!target && !along.isEmpty())
                target = along.value(std::min<qsizetype>(m_pages->currentIndex(), along.size() - 1));
        } else if (area == 0 && m_child) {
            focusScreen();
            return;
        }
        if (target) {
            target->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void frmMDI::focusScreen()
{
    if (!m_child)
        return;
    QWidget *screen = m_child->widget();
    QWidget *last = m_screenFocus;
    if (last && screen->isAncestorOf(last) && last->isVisible() && last->isEnabled()) {
        last->setFocus(Qt::OtherFocusReason); // not as by Tab: a text box keeps its caret
        setAttribute(Qt::WA_KeyboardFocusChange); // but its focus shows, as after a Tab
        return;
    }
    // The first field in the screen's tab order.
    for (QWidget *w = screen->nextInFocusChain(); w && w != screen; w = w->nextInFocusChain()) {
        if (screen->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    screen->setFocus(Qt::OtherFocusReason);
}

QAction *frmMDI::tool(const QString &ToolName) const
{
    for (QAction *action : m_tools) {
        if (action->objectName() == ToolName)
            return action;
    }
    notFound(ToolName);
}

QLabel *frmMDI::statusTool(const QString &ToolName) const
{
    for (QLabel *label : m_statusTools) {
        if (label->objectName() == ToolName)
            return label;
    }
    notFound(ToolName);
}

QToolButton *frmMDI::toolButton(const QString &toolName) const
{
    return qobject_cast<QToolButton *>(m_toolBar->widgetForAction(tool(toolName)));
}

void frmMDI::RecalcLayout()
{
    m_toolBar->updateGeometry();
    if (QStatusBar *bar = findChild<QStatusBar *>(QStringLiteral("bndStatus")))
        bar->updateGeometry();
    m_slider->updateGeometry();
}

void frmMDI::ShowTools(qint32 mask)
{
    for (const MaskBit &bit : maskBits()) {
        for (const char *name : bit.tools)
            tool(latin(name))->setVisible((mask & bit.bit) != 0);
    }
}

void frmMDI::EnableTool(const QString &ToolName)
{
    QAction *action = tool(ToolName);
    action->setVisible(true);
    action->setEnabled(true);
}

void frmMDI::DisableTool(const QString &ToolName)
{
    QAction *action = tool(ToolName);
    action->setVisible(true);
    action->setEnabled(false);
}

void frmMDI::SetToolTip(const QString &toolName, const QString &text)
{
    tool(toolName)->setToolTip(text);
}

// A tool keeps on screen the tool tip the last screen that named it gave (nothing restores a
// designed one); a reader hears each tool described for the screen shown: as the screen names
// it, else by its designed tool tip or, without one, its caption.
void frmMDI::describeToolsForReaders(const QList<MainWindowTables::ToolTipText> &screenTips)
{
    for (const ToolBarItem &item : toolBarItems()) {
        if (item.kind != ToolKind::Button)
            continue;
        QString description = *item.toolTip ? latin(item.toolTip) : latin(item.caption);
        for (const ToolTipText &tip : screenTips) {
            if (qstrcmp(tip.tool, item.name) == 0)
                description = latin(tip.text);
        }
        if (QToolButton *button = toolButton(latin(item.name)))
            button->setAccessibleDescription(description);
    }
}

QMenu *frmMDI::AddBand(const QString &name, const QString &caption, const QList<BandTool> &tools)
{
    if (band(name))
        throw std::invalid_argument(QStringLiteral("A band named %1 exists already").arg(name).toStdString());
    auto *menu = new QMenu(caption, this);
    menu->setObjectName(name);
    for (const BandTool &t : tools) {
        QAction *action = menu->addAction(t.caption);
        action->setObjectName(t.name);
        action->setData(t.id);
        const QString toolName = t.name;
        connect(action, &QAction::triggered, this,
                [this, toolName] { guarded([this, toolName] { abrMDI_ToolClick(toolName); }); });
    }
    connect(menu, &QMenu::aboutToShow, this, [this, name] { guarded([this, name] { abrMDI_BandOpen(name); }); });
    m_bands << menu;
    return menu;
}

void frmMDI::RemoveBand(const QString &name)
{
    QMenu *menu = band(name);
    if (!menu)
        notFound(name);
    m_bands.removeOne(menu);
    // A tool that dropped this band down works as a plain button from now on.
    for (auto it = m_dropDowns.begin(); it != m_dropDowns.end();) {
        if (it.value() == name) {
            const QString toolName = it.key();
            it = m_dropDowns.erase(it);
            applyDropDown(toolName);
        } else {
            ++it;
        }
    }
    menu->deleteLater();
}

QMenu *frmMDI::band(const QString &name) const
{
    for (QMenu *menu : m_bands) {
        if (menu->objectName() == name)
            return menu;
    }
    return nullptr;
}

void frmMDI::SetToolDropDown(const QString &toolName, const QString &bandName)
{
    tool(toolName); // the tool must exist
    if (bandName.isEmpty())
        m_dropDowns.remove(toolName);
    else
        m_dropDowns.insert(toolName, bandName);
    applyDropDown(toolName);
}

QString frmMDI::ToolDropDown(const QString &toolName) const
{
    return m_dropDowns.value(toolName);
}

void frmMDI::applyDropDown(const QString &toolName)
{
    QToolButton *button = toolButton(toolName);
    if (!button)
        return;
    // A drop-down name whose band is gone leaves a plain button.
    QMenu *menu = band(m_dropDowns.value(toolName));
    button->setMenu(menu);
    button->setPopupMode(menu ? QToolButton::InstantPopup : QToolButton::DelayedPopup);
}

void frmMDI::ShowBand(const QString &bandName)
{
    // The bands without pages: the tool bar, the status bar and the drop-down bands. A drop-down band
    // still drops down from its tool whatever its own visibility, so only the two bars change.
    m_toolBar->setVisible(bandName == QLatin1String("bndToolBar"));
    statusBar()->setVisible(bandName == QLatin1String("bndStatus"));
    RecalcLayout();
}

// ---------------------------------------------------------------------------------------------
// Navigation

QAction *frmMDI::navigationButton(const QString &pageName, const QString &buttonName) const
{
    const QList<NavPage> &pages = navigationPages();
    for (qsizetype p = 0; p < pages.size(); ++p) {
        if (pageName != QLatin1String(pages[p].name))
            continue;
        for (QAction *action : m_pageButtons[p]) {
            if (action->objectName() == buttonName)
                return action;
        }
        notFound(buttonName);
    }
    notFound(pageName);
}

void frmMDI::SetSliderToolCaption(const QString &pageName, const QString &buttonName, const QString &caption)
{
    navigationButton(pageName, buttonName)->setText(caption);
    fitNavigationWidth();
}

int frmMDI::currentPage() const
{
    return m_pages->currentIndex();
}

bool frmMDI::isSliderVisible() const
{
    return !m_slider->isHidden();
}

void frmMDI::SetSliderVisible(bool visible)
{
    m_slider->setVisible(visible);
}

void frmMDI::ChangeChildBand(qint32 Index)
{
    if (Index < 0 || Index >= m_pages->count())
        throw std::out_of_range("Subscript out of range");
    {
        const QSignalBlocker quiet(m_pages);
        m_pages->setCurrentIndex(Index);
    }
    // The page's default screen opens also when the page was current already.
    abrMDI_ChildBandChange(Index);
}

void frmMDI::ShowChildBand(qint32 Index)
{
    if (Index < 0 || Index >= m_pages->count())
        throw std::out_of_range("Subscript out of range");
    {
        const QSignalBlocker quiet(m_pages);
        m_pages->setCurrentIndex(Index);
    }
    SetSliderVisible(true);
    RecalcLayout();
    m_pageButtons.at(Index).first()->setChecked(true);
}

void frmMDI::abrMDI_ChildBandChange(int pageIndex)
{
    SetSliderVisible(true);
    RecalcLayout();
    QAction *first = m_pageButtons.at(pageIndex).first();
    ClickSlider(first->objectName());
    first->setChecked(true);
}

void frmMDI::ClickSlider(const QString &strToolName)
{
    const BusyCursor hourglass;
    // The old screen closing and the new one opening pass the focus through fields of both on the
    // way to where it settles: a reader hears only that.
    const GridReader::SettlingFocus settling(this);
    // A screen opened from the navigation bar takes the focus, by key as by click: the user works
    // in it next and the bar is F6 away. A user on the tool bar stays there.
    QWidget *focused = QApplication::focusWidget();
    const QPointer<QWidget> onToolBar = focused && m_toolBar->isAncestorOf(focused) ? focused : nullptr;
    const bool fromNavigation = focused && m_slider->isAncestorOf(focused);
    if (!closeActiveChild())
        return; // the open screen stays, the one child
    processPendingEvents();

    if (const Navigation *row = findNavigation(strToolName)) {
        const SetBefore before = row->before;
        ChildScreen *screen = openScreen(latin(row->screen), [this, before](ChildScreen &s) {
            switch (before) {
            case SetBefore::Nothing: break;
            case SetBefore::MyFamily: s.setProperty("IsMyFamily", true); break;
            case SetBefore::DateTimeGrid:
                s.setProperty("DateFormat", DateFormat());
                s.setProperty("TimeFormat", TimeFormat());
                s.setProperty("GridTimeFormat", GridTimeFormat());
                break;
            case SetBefore::DateTime:
                s.setProperty("DateFormat", DateFormat());
                s.setProperty("TimeFormat", TimeFormat());
                break;
            }
        });
        switch (row->after) {
        case SetAfter::Nothing: break;
        case SetAfter::NotMyFamily: screen->setProperty("IsMyFamily", false); break;
        case SetAfter::MyFamilyView:
            if (auto *caption = screen->findChild<QLabel *>(QStringLiteral("lblCaption")))
                caption->setText(QStringLiteral("My Family"));
            for (const char *hidden : {"cboShowCtgry", "lstPGuests"}) {
                if (auto *widget = screen->findChild<QWidget *>(latin(hidden)))
                    widget->hide();
            }
            break;
        }
        ShowBand(QStringLiteral("bndToolBar"));
        ShowTools(row->mask);
        for (const ToolTipText &tip : row->toolTips)
            SetToolTip(latin(tip.tool), latin(tip.text));
        describeToolsForReaders(row->toolTips);
        if (row->enableAdd)
            EnableTool(QStringLiteral("btnAdd"));
    }

    processPendingEvents();
    processPendingEvents();
    SetSliderVisible(true);
    RecalcLayout();
    processPendingEvents();
    if (onToolBar && onToolBar->isVisible() && onToolBar->isEnabled())
        onToolBar->setFocus(Qt::OtherFocusReason);
    else if (fromNavigation)
        focusScreen();
    else
        keepFocusInWindow();
}

void frmMDI::keepFocusInWindow()
{
    // A focus that went with the closed screen goes to the new one; one on a bar stays there.
    const QWidget *focused = QApplication::focusWidget();
    if (!focused || !isAncestorOf(focused))
        focusScreen();
}

ChildScreen *frmMDI::openScreen(const QString &screenName, const std::function<void(ChildScreen &)> &beforeLoad)
{
    std::unique_ptr<ChildScreen> screen(ChildScreens::create(screenName));
    if (beforeLoad)
        beforeLoad(*screen);
    ChildScreen *raw = screen.get();
    QMdiSubWindow *window = m_mdiArea->addSubWindow(screen.release(), Qt::FramelessWindowHint);
    window->setObjectName(screenName + QStringLiteral("Window"));
    window->setWindowTitle(raw->windowTitle());
    window->setAttribute(Qt::WA_DeleteOnClose, false); // closeActiveChild deletes it
    // The screen's fields take the focus, never its window: a reader would be told the window
    // as the focus each time Tab comes round the screen.
    window->setFocusPolicy(Qt::NoFocus);
    m_child = window;
    // A screen's load reads several things: a failure they all meet (a damaged file) is told once.
    const ToldOnce loading;
    try {
        raw->Form_Load();
    } catch (...) {
        m_child = nullptr;
        m_mdiArea->removeSubWindow(window);
        delete window;
        throw;
    }
    window->showMaximized();
    window->raise();
    m_mdiArea->setActiveSubWindow(window);
    return raw;
}

bool frmMDI::closeActiveChild()
{
    QMdiSubWindow *window = m_child;
    if (!window)
        return true;
    if (!window->close())
        return false;
    m_child = nullptr;
    m_mdiArea->removeSubWindow(window);
    delete window;
    return true;
}

ChildScreen *frmMDI::activeScreen() const
{
    return m_child ? qobject_cast<ChildScreen *>(m_child->widget()) : nullptr;
}

QString frmMDI::activeScreenName() const
{
    const ChildScreen *screen = activeScreen();
    return screen ? screen->screenName() : QString();
}

// ---------------------------------------------------------------------------------------------
// Tool dispatch and help

QString frmMDI::bandOfTool(const QString &toolName) const
{
    for (const QList<QAction *> &page : m_pageButtons) {
        for (const QAction *action : page) {
            if (action->objectName() == toolName)
                return m_slider->objectName();
        }
    }
    for (const QAction *action : m_tools) {
        if (action->objectName() == toolName)
            return m_toolBar->objectName();
    }
    for (const QLabel *label : m_statusTools) {
        if (label->objectName() == toolName)
            return statusBar()->objectName();
    }
    for (const QMenu *menu : m_bands) {
        for (const QAction *action : menu->actions()) {
            if (action->objectName() == toolName)
                return menu->objectName();
        }
    }
    return QString();
}

void frmMDI::abrMDI_ToolClick(const QString &toolName)
{
    if (bandOfTool(toolName) == QLatin1String("bndSlider")) {
        ClickSlider(toolName);
        return;
    }

    if (toolName == QLatin1String("btnTarnwick")) {
        Module1::OpenWebPage(latin(makerWebAddress));
        return;
    }
    if (toolName == QLatin1String("btnHome")) {
        goHome();
        return;
    }
    if (toolName == QLatin1String("btnExit")) {
        close();
        return;
    }
    if (toolName == QLatin1String("btnAbout")) {
        frmSplash::Display(true);
        return;
    }

    ChildScreen *screen = activeScreen();
    if (!screen)
        return;
    if (toolName == QLatin1String("btnHelp")) {
        if (const int id = helpContextId(screen->screenName()))
            openHelp(id);
        return;
    }
    if (const Dispatch *row = findDispatch(screen->screenName(), toolName))
        screen->callMember(row->member);
}

void frmMDI::abrMDI_BandOpen(const QString &bandName)
{
    if (bandName != QLatin1String("subBandPrint"))
        return;
    ChildScreen *screen = activeScreen();
    if (screen && screen->screenName() == QLatin1String("frmEvents"))
        screen->callMember(ScreenMember::HideMenus);
}

void frmMDI::abrMDI_ShortcutKey(qint16 KeyCode, qint16 Shift)
{
    if ((Shift & 2) == 0)
        return;
    QWidget *focus = QApplication::focusWidget();
    if (auto *combo = qobject_cast<QComboBox *>(focus))
        focus = combo->lineEdit();
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(focus))
        focus = spin->findChild<QLineEdit *>();
    QClipboard *clipboard = QGuiApplication::clipboard();

    if (KeyCode == 67) {
        QString selected;
        if (auto *line = qobject_cast<QLineEdit *>(focus))
            selected = line->selectedText();
        else if (auto *text = qobject_cast<QTextEdit *>(focus))
            selected = text->textCursor().selection().toPlainText();
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(focus))
            selected = plain->textCursor().selection().toPlainText();
        else
            return; // a control without selectable text
        clipboard->clear();
        clipboard->setText(selected);
    } else if (KeyCode == 86) {
        const QString pasted = clipboard->text();
        if (auto *line = qobject_cast<QLineEdit *>(focus)) {
            if (!line->isReadOnly())
                line->insert(pasted);
        } else if (auto *text = qobject_cast<QTextEdit *>(focus)) {
            if (!text->isReadOnly())
                text->insertPlainText(pasted);
        } else if (auto *plain = qobject_cast<QPlainTextEdit *>(focus)) {
            if (!plain->isReadOnly())
                plain->insertPlainText(pasted);
        }
    }
}

void frmMDI::goHome()
{
    if (!closeActiveChild())
        return;
    ShowTools(ToolMask::Print);
    openScreen(QStringLiteral("frmOverview"));
    RecalcLayout();
    keepFocusInWindow();
}

QString frmMDI::helpPage(int contextId) const
{
    return QFileInfo(HelpFileName()).absolutePath() + QStringLiteral("/help/") + QString::number(contextId)
           + QStringLiteral(".html");
}

void frmMDI::openHelp(int contextId)
{
    // Whenever the page did not open (nothing opens web pages, or the opener failed) the user is
    // told so.
    if (!Shell::current().canOpenWebPages() || !Shell::current().openUrl(QUrl::fromLocalFile(helpPage(contextId))))
        Module1::ReportNoBrowser();
}

void frmMDI::guarded(const std::function<void()> &work)
{
    try {
        work();
    } catch (const std::exception &error) {
        Notices::tellFailure(QStringLiteral("An unexpected error has occurred: "), error, Prompts::Icon::Critical,
                             Version::productNameText());
    }
}

void frmMDI::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    ProgramKeys::install(); // after the window area's own key filter, which it installs when shown
    QTimer::singleShot(0, this, [this] { keepFrameOnScreen(); });
}

void frmMDI::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    if (!m_frameKept && isVisible())
        keepFrameOnScreen();
}

void frmMDI::closeEvent(QCloseEvent *event)
{
    // Closing the window closes its screen first; a screen that refuses keeps the window open.
    m_closing = true;
    if (!closeActiveChild()) {
        m_closing = false;
        event->ignore();
        return;
    }
    event->accept();
    Notices::showAny(WindowPlacement::remember({normalGeometry(), isMaximized()}).failure);
    // With the screens closed, the backup the settings ask for is offered, of a database the
    // program could work on.
    if (SubMain::databaseUsable(databaseFilePath()))
        BackupRestore::exitBackup();
}

// ---------------------------------------------------------------------------------------------
// Load

void frmMDI::MDIForm_Load()
{
    // The opening is one action: its steps that fail alike (a full disk) tell it once.
    const ToldOnce opening;
    qint32 step = 0;
    try {
        initialiseAtLoad(QCoreApplication::applicationDirPath());

        ++step; // 1
        const QString shortDate = Module3::GetShortDateFormat();

        ++step; // 2
        setFormats(Module3::deriveFormats(shortDate, Module3::GetHoursAndMinutesFormat()));

        ++step; // 3
        SetSliderToolCaption(QStringLiteral("tbrParties"), QStringLiteral("btnInvite"),
                             QStringLiteral("Invite\nFamily and Friends\nto Events"));
        SetSliderToolCaption(QStringLiteral("tbrGreetingCards"), QStringLiteral("btnOccasions"),
                             QStringLiteral("Holiday Card\nOccasions"));
        SetSliderToolCaption(QStringLiteral("tbrGreetingCards"), QStringLiteral("btnCardManagement"),
                             QStringLiteral("Holiday Card\nManagement"));

        ++step; // 4
        ShowTools(ToolMask::Print);

        ++step; // 5
        RecalcLayout();

        ++step; // 6
        frmSplash::closeSplash();

        ++step; // 7
        // The file by its own name: DBName's spelling differs in letter case. A database that
        // start-up could not use (a read-only folder, a path too long) was told there: the window
        // opens on Options as for a missing one.
        if (SubMain::databaseUsable(databaseFilePath()))
            loadWithDatabase();
        else
            loadWithoutDatabase();
    } catch (const std::exception &error) {
        Notices::tellFailure(QStringLiteral("An unexpected error has occured: MDIFormLoad - Line ") + QString::number(step)
                                 + QLatin1Char('\n'),
                             error, Prompts::Icon::Critical, Version::productNameText());
    }
}

void frmMDI::loadWithDatabase()
{
    std::optional<DbError> failure; // shown once the busy cursor is gone
    {
        // Every household that the family-and-friends list does not hold yet joins it, with its
        // formal and casual names.
        const BusyCursor hourglass;
        QList<qint32> households;
        {
            CDBConnection db;
            households = Households::notOnFamilyAndFriends(db.DBConnection(), FamilyAndFriendsPartyID());
        }
        CZefFunctions names(*this);
        // The second paper's names would fail alike after a failure (a full disk).
        try {
            CZefFunctions::FailedParts failed = names.UpdateFamilyNames(households, PartyNameForms::Formal);
            if (failed.isEmpty())
                failed = names.UpdateFamilyNames(households, PartyNameForms::Casual);
            if (!failed.isEmpty())
                failure = failed.first();
        } catch (const DbError &error) {
            failure = error;
        }
    }
    if (failure)
        Notices::warn(*failure);

    if (AppSettings::showTipsAtStartup() > 0) {
        const DefaultPointer pointer;
        frmTip tip(this);
        tip.exec();
    }

    ShowTools(ToolMask::None);
    // The family-and-friends screen is loaded once and closed at once.
    openScreen(QStringLiteral("frmGuests"));
    closeActiveChild();
    ShowTools(ToolMask::Print);
    openScreen(QStringLiteral("frmOverview"));
    RecalcLayout();
}

void frmMDI::loadWithoutDatabase()
{
    ChangeChildBand(5);
    const QWidget *measured = activeScreen() ? static_cast<const QWidget *>(activeScreen()) : this;
    const int twips200 = int(Twips(200).pixels(logicalDpiX()));
    const int width = QFontMetrics(measured->font()).horizontalAdvance(m_pages->itemText(0)) + twips200;
    resizeDocks({m_slider}, {width}, Qt::Horizontal);
    RecalcLayout();
    SetSliderVisible(true);
    abrMDI_ToolClick(QStringLiteral("btnOptions"));
}

// ---------------------------------------------------------------------------------------------

MDIHost::MDIHost() = default;

MDIHost::~MDIHost() = default;

void MDIHost::load()
{
    if (!m_window) {
        m_own = std::make_unique<frmMDI>();
        m_window = m_own.get();
    }
    m_window->MDIForm_Load();
}

void MDIHost::show()
{
    if (m_window)
        m_window->show();
}

void MDIHost::activate()
{
    if (!m_window || !m_window->isVisible())
        return;
    m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->raise();
    m_window->activateWindow();
}
