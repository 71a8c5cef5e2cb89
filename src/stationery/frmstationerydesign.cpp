/*
 * Runs a designer window: a rich text editor with menus and tool bars, used in mode 0 on one
 * document and in other modes on a grid of templates. Actions made by addTool carry a name that is
 * looked up in a command table when they are triggered, so commands can be connected after the
 * bars are built. Loading, saving and closing share the modified flags, a copy of the saved text
 * and a record with the page settings. EditStationery loads, shows the window and waits until it
 * is closed. Two small dialogs, for a template name and a table's size, follow at the end.
 */
#include "stationery/frmstationerydesign.h"

#include "page_setup/frmpagesetup.h"
#include "platform/busycursor.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/printer.h"
#include "platform/prompts.h"
#include "report_ui/frmpreview.h"
#include "report_ui/printdialogs.h"
#include "stationery/richtextcontrol.h"
#include "stationery/richtextdialogs.h"
#include "widgets/notices.h"
#include "widgets/textlimits.h"

#include <QAction>
#include <QLineEdit>
#include <QHeaderView>
#include <QTableWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The stored function starts as the modal exec and setPageSetupShow never stores an empty one,
// which lets PageSetup call it without a test.
frmStationeryDesign::PageSetupShow &designPageSetupShow()
{
    static frmStationeryDesign::PageSetupShow show = [](frmPageSetup &dialog) { dialog.exec(); };
    return show;
}

// The zoom tools, "btn30%" to "btn200%".
constexpr int designZoomPercents[] = {30, 50, 75, 100, 200};

// Captions and patterns alternate, separated by bars. This is not the form Qt's file dialogs take,
// so the strings go through frmPreview::qtFilter first.
const QString designDocumentFilter = QStringLiteral(
    "Microsoft Word (*.doc)|*.doc|Rich Text Format (*.rtf)|*.rtf|Hypertext Markup Language (*.htm)|*.htm|Text Documents (*.txt)|*.txt");
const QString designTextFilter = QStringLiteral("Text (*.txt)|*.txt|RTF Format (*.rtf)|*.rtf");

// The format of a file by the end of its name.
int designImportFormat(const QString &name)
{
    // Three letters cannot match HTML: "PAGE.HTML" ends in "TML", hence the extra test on four.
    // Upper-casing makes "letter.Rtf" count as RTF, and a name with no known ending is read as
    // plain text.
    const QString end = name.right(3).toUpper();
    if (end == QLatin1String("RTF"))
        return RichTextDocument::Rtf;
    if (end == QLatin1String("HTM") || name.right(4).toUpper() == QLatin1String("HTML"))
        return RichTextDocument::Html;
    if (end == QLatin1String("DOC"))
        return RichTextDocument::WordDoc;
    return RichTextDocument::PlainText;
}

} // namespace

// The order of construction matters: the editor exists before the bars that host its parts, and
// the event filter and the change signals come after buildBars because their handlers look up
// tools made there.
frmStationeryDesign::frmStationeryDesign(QWidget *parent)
    : QMainWindow(parent), m_editor(new RichTextControl), m_header(new QLabel), m_grid(new QTableWidget(0, 2))
{
    setObjectName(QStringLiteral("frmStationeryDesign"));
    setWindowTitle(QStringLiteral("Stationery Designer"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("vseDocument"));
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    m_grid->setObjectName(QStringLiteral("vsfTemplates"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Select"), QStringLiteral("Template Name")});
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setMaximumWidth(260);
    layout->addWidget(m_grid);
    // The m_filling test keeps row changes that come from a rebuild of the grid from being taken
    // for the user's.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (!m_filling)
            templateRowChanged(row);
    });
    connect(m_grid, &QTableWidget::cellClicked, this, &frmStationeryDesign::templateClicked);
    auto *column = new QVBoxLayout;
    m_header->setObjectName(QStringLiteral("lblHeader"));
    QFont big = m_header->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    m_header->setFont(big);
    m_header->setWordWrap(true); // a long event name takes a second line rather than widening the window past the screen
    // The highlight colour set below shows only when the label fills its own background.
    m_header->setAutoFillBackground(true);
    QPalette palette = m_header->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Highlight));
    palette.setColor(QPalette::WindowText, palette.color(QPalette::HighlightedText));
    m_header->setPalette(palette);
    column->addWidget(m_header);
    column->addWidget(m_editor->ruler());
    column->addWidget(m_editor, 1);
    layout->addLayout(column, 1);
    setCentralWidget(panel);
    buildBars();
    connectCommands();
    // Installed on the application, so the filter sees key releases whichever widget has the
    // focus. eventFilter itself limits its action to the time when this window is active.
    qApp->installEventFilter(this);
    // The flag records that something was touched, not that the text still differs;
    // hasUnsavedChanges compares the text as well.
    connect(m_editor, &RichTextControl::changed, this, [this]() { m_modified = true; });
    // Undo and Redo answer their keys whenever there is something to undo or redo.
    connect(&m_editor->document(), &RichTextDocument::undoStateChanged, this, [this]() {
        tool(QStringLiteral("btnUndo"))->setEnabled(m_editor->document().undoKind() != 0);
        tool(QStringLiteral("btnRedo"))->setEnabled(m_editor->document().redoKind() != 0);
    });
    connect(m_editor, &RichTextControl::caretMoved, this, &frmStationeryDesign::applyCaretRule);
}

frmStationeryDesign::~frmStationeryDesign()
{
    // Taken off before the members go, since the filter reads m_editor on key releases.
    qApp->removeEventFilter(this);
}

// An empty function puts the modal dialog back, which keeps the stored function callable.
void frmStationeryDesign::setPageSetupShow(PageSetupShow show)
{
    designPageSetupShow() = show ? std::move(show) : [](frmPageSetup &dialog) { dialog.exec(); };
}

// The name serves as object name, as key in m_tools and as key in m_commands. The command is
// looked up when the action is triggered, so connectCommands may register it later. Names must be
// unique: a second insert replaces the first action in m_tools, although that action would still
// run the command of the shared name.
QAction *frmStationeryDesign::addTool(const QString &name, const QString &caption, const QString &tip,
                                      const QString &description, const QList<QKeySequence> &keys)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(name);
    if (!tip.isEmpty())
        action->setToolTip(tip);
    if (!description.isEmpty())
        action->setStatusTip(description);
    if (!keys.isEmpty())
        action->setShortcuts(keys);
    connect(action, &QAction::triggered, this, [this, name]() { runCommand(name); });
    m_tools.insert(name, action);
    return action;
}

// aboutToShow is emitted just before the menu appears, so applyMenuRule can bring ticks, captions
// and enabled states up to date at the last moment. A band without a rule is left as it is.
QMenu *frmStationeryDesign::addBand(const QString &name, QMenu *menu)
{
    menu->setObjectName(name);
    m_bands.insert(name, menu);
    connect(menu, &QMenu::aboutToShow, this, [this, name]() { applyMenuRule(name); });
    return menu;
}

void frmStationeryDesign::buildBars()
{
    menuBar()->setObjectName(QStringLiteral("mnuMain"));
    // The File and Edit menus have to come before buildStandardBar, which puts several of their
    // actions on its bar again.
    buildFileMenu();
    buildEditMenu();
    buildViewMenu();
    buildInsertMenu();
    buildFormatMenu();
    buildTableMenu();
    QMenu *help = addMenuBand(menuBar()->addMenu(QStringLiteral("&Help")), QStringLiteral("btnHelp"),
                              QStringLiteral("mnuHelp"));
    // The menu has no entries, so its title is disabled.
    help->menuAction()->setEnabled(false);
    buildStandardBar();
    buildFormatAndStatusBars();
}

// Registers a menu twice: under the band name for its rule, and its title action under the tool
// name. EnableDocumentTools and tableMenuRule can then disable a whole menu by name as they would
// a single tool. The title action is not connected to runCommand.
QMenu *frmStationeryDesign::addMenuBand(QMenu *menu, const QString &toolName, const QString &bandName)
{
    addBand(bandName, menu);
    menu->menuAction()->setObjectName(toolName);
    m_tools.insert(toolName, menu->menuAction());
    return menu;
}

void frmStationeryDesign::buildFileMenu()
{
    QMenu *file = addMenuBand(menuBar()->addMenu(QStringLiteral("&File")), QStringLiteral("btnFile"),
                              QStringLiteral("mnuFile"));
    file->addAction(addTool(QStringLiteral("btnNew"), QStringLiteral("&New Template")));
    file->addAction(addTool(QStringLiteral("btnDeleteTemplate"), QStringLiteral("&Delete Template")));
    file->addSeparator();
    file->addAction(addTool(QStringLiteral("btnImport"), QStringLiteral("&Import...")));
    file->addAction(addTool(QStringLiteral("btnExport"), QStringLiteral("&Export...")));
    file->addSeparator();
    file->addAction(addTool(QStringLiteral("btnPrint"), QStringLiteral("&Print..."), QStringLiteral("Print"),
                            QStringLiteral("Prints the active document"),
                            {QKeySequence(QStringLiteral("Ctrl+P")), QKeySequence(QStringLiteral("Ctrl+Shift+F12"))}));
    file->addAction(addTool(QStringLiteral("btnPageSetup"), QStringLiteral("Page Setup")));
    file->addAction(addTool(QStringLiteral("btnPrintPreview"), QStringLiteral("P&rint Preview...")));
    file->addSeparator();
    file->addAction(addTool(QStringLiteral("btnExit"), QStringLiteral("E&xit")));
    tool(QStringLiteral("btnPrintPreview"))->setEnabled(false);
}

void frmStationeryDesign::buildEditMenu()
{
    QMenu *edit = addMenuBand(menuBar()->addMenu(QStringLiteral("&Edit")), QStringLiteral("btnEdit"),
                              QStringLiteral("mnuEdit"));
    // The shortcuts belong to the action and work without opening the menu. The button on the
    // standard bar is the same action, so it shares them.
    edit->addAction(addTool(QStringLiteral("btnUndo"), QStringLiteral("&Undo"), QStringLiteral("Undo"),
                            QStringLiteral("Reverses the last action"),
                            {QKeySequence(QStringLiteral("Ctrl+Z")), QKeySequence(QStringLiteral("Alt+Backspace"))}));
    // Redo takes the platform's standard key bindings, while the tools around it name their keys
    // outright.
    edit->addAction(addTool(QStringLiteral("btnRedo"), QStringLiteral("&Redo"), QStringLiteral("Redo"),
                            QStringLiteral("Repeats the last command"), QKeySequence::keyBindings(QKeySequence::Redo)));
    edit->addSeparator();
    edit->addAction(addTool(QStringLiteral("btnCut"), QStringLiteral("C&ut"), QStringLiteral("Cut"),
                            QStringLiteral("Cuts the selection and puts it on the clipboard"),
                            {QKeySequence(QStringLiteral("Ctrl+X")), QKeySequence(QStringLiteral("Shift+Del"))}));
    edit->addAction(addTool(QStringLiteral("btnCopy"), QStringLiteral("&Copy"), QStringLiteral("Copy"),
                            QStringLiteral("Copies the selection and puts it on the clipboard"),
                            {QKeySequence(QStringLiteral("Ctrl+C")), QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_0))}));
    edit->addAction(addTool(QStringLiteral("btnPaste"), QStringLiteral("&Paste"), QStringLiteral("Paste"),
                            QStringLiteral("Inserts the clipboard contents into the document"),
                            {QKeySequence(QStringLiteral("Ctrl+V"))}));
    edit->addAction(addTool(QStringLiteral("btnDelete"), QStringLiteral("&Delete"), QStringLiteral("Clear"),
                            QStringLiteral("Erases the selection")));
    edit->addSeparator();
    edit->addAction(addTool(QStringLiteral("btnSelectAll"), QStringLiteral("Select &All"), QStringLiteral("Select All"),
                            QStringLiteral("Selects the entire document"),
                            {QKeySequence(QStringLiteral("Ctrl+A")), QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_5))}));
    edit->addSeparator();
    edit->addAction(addTool(QStringLiteral("btnFind"), QStringLiteral("&Find..."), QStringLiteral("Find"),
                            QStringLiteral("Finds the specified text"), {QKeySequence(QStringLiteral("Ctrl+F"))}));
    edit->addAction(addTool(QStringLiteral("btnFindNext"), QStringLiteral("Find &Next"), QStringLiteral("Find Next"),
                            QStringLiteral("Repeats the last find operation"),
                            {QKeySequence(QStringLiteral("Shift+F4")), QKeySequence(QStringLiteral("Ctrl+Alt+Y"))}));
    edit->addAction(addTool(QStringLiteral("btnReplace"), QStringLiteral("&Replace..."), QStringLiteral("Replace"),
                            QStringLiteral("Finds the specified text and replaces it with different text"),
                            {QKeySequence(QStringLiteral("Ctrl+H"))}));
}

void frmStationeryDesign::buildViewMenu()
{
    QMenu *view = addMenuBand(menuBar()->addMenu(QStringLiteral("&View")), QStringLiteral("btnView"),
                              QStringLiteral("mnuView"));
    // These are separate checkable actions without an action group, so choosing one does not
    // untick the others. showViewMode writes all three ticks after a choice.
    for (const auto &[name, caption] : {std::pair{QStringLiteral("btnNormal"), QStringLiteral("&Normal")},
                                        std::pair{QStringLiteral("btnPageLayout"), QStringLiteral("&Page Layout")},
                                        std::pair{QStringLiteral("btnCenteredPageLayout"), QStringLiteral("&Centered Page Layout")}}) {
        QAction *action = addTool(name, caption);
        action->setCheckable(true);
        view->addAction(action);
    }
    // Agrees with the centred page view that open selects for a single document.
    tool(QStringLiteral("btnCenteredPageLayout"))->setChecked(true);
    view->addSeparator();
    view->addAction(addTool(QStringLiteral("btnHeadersAndFooters"), QStringLiteral("&Headers and Footers")));
    tool(QStringLiteral("btnHeadersAndFooters"))->setEnabled(false);
    view->addSeparator();
    // The ticks are starting values; the rule for this menu renews them from the state of the bars
    // when the menu opens.
    for (const auto &[name, caption] : {std::pair{QStringLiteral("btnToolBar"), QStringLiteral("&Tool Bar")},
                                        std::pair{QStringLiteral("btnParagraphBar"), QStringLiteral("P&aragraph Bar")},
                                        std::pair{QStringLiteral("btnRuler"), QStringLiteral("&Ruler")},
                                        std::pair{QStringLiteral("btnStatusBar"), QStringLiteral("&Status Bar")}}) {
        QAction *action = addTool(name, caption);
        action->setCheckable(true);
        action->setChecked(true);
        view->addAction(action);
    }
    view->addSeparator();
    QAction *control = addTool(QStringLiteral("btnControlCharacters"), QStringLiteral("C&ontrol Characters"));
    control->setCheckable(true);
    view->addAction(control);
    view->addSeparator();
    QMenu *zoom = addMenuBand(view->addMenu(QStringLiteral("&Zoom")), QStringLiteral("btnZoom"),
                              QStringLiteral("smnuZoom"));
    for (const int percent : designZoomPercents) {
        // For 75 this gives the name "btn75%" and the caption "&75%", whose ampersand makes 7 the
        // access key. connectCommands, showZoom and the rule for the Zoom menu build the same
        // name, so the pattern has to change in all of them together.
        QAction *action = addTool(QStringLiteral("btn%1%").arg(percent), QStringLiteral("&%1%").arg(percent));
        action->setCheckable(true);
        // Assumes a zoom of 100 at the start. The rule for the Zoom menu sets the tick from the
        // editor's real zoom when it opens.
        action->setChecked(percent == 100);
        zoom->addAction(action);
    }
}

void frmStationeryDesign::buildInsertMenu()
{
    QMenu *insert = addMenuBand(menuBar()->addMenu(QStringLiteral("&Insert")), QStringLiteral("btnInsert"),
                                QStringLiteral("mnuInsert"));
    insert->addAction(addTool(QStringLiteral("btnText"), QStringLiteral("&Text...")));
    insert->addSeparator();
    QMenu *fields = addMenuBand(insert->addMenu(QStringLiteral("&Fields")), QStringLiteral("btnFields"),
                                QStringLiteral("smnuFields"));
    fields->addAction(addTool(QStringLiteral("btnName"), QStringLiteral("Name Field")));
    fields->addAction(addTool(QStringLiteral("btnMenuSelection"), QStringLiteral("Menu Selection")));
    fields->addAction(addTool(QStringLiteral("btnTableName"), QStringLiteral("Table Name")));
    fields->addAction(addTool(QStringLiteral("btnSeatNumber"), QStringLiteral("Seat Number")));
    insert->addSeparator();
    QMenu *picture = addMenuBand(insert->addMenu(QStringLiteral("&Picture...")), QStringLiteral("btnPicture"),
                                 QStringLiteral("smnuPicture"));
    // The entry opens a submenu and does not come from addTool, so its tips are set on the menu's
    // own action.
    picture->menuAction()->setToolTip(QStringLiteral("Picture"));
    picture->menuAction()->setStatusTip(QStringLiteral("Inserts a picture file into the document"));
    picture->addAction(addTool(QStringLiteral("btnAtCaretPosition"), QStringLiteral("&At Caret Position...")));
    picture->addAction(addTool(QStringLiteral("btnAsFixedObject"), QStringLiteral("As &Fixed Object...")));
}

void frmStationeryDesign::buildFormatMenu()
{
    QMenu *format = addMenuBand(menuBar()->addMenu(QStringLiteral("F&ormat")), QStringLiteral("btnFormat"),
                                QStringLiteral("mnuFormat"));
    format->addAction(addTool(QStringLiteral("btnFont"), QStringLiteral("&Font..."), QStringLiteral("Font"),
                              QStringLiteral("Selects the font settings for the current selection"),
                              {QKeySequence(QStringLiteral("Ctrl+Shift+F"))}));
    tool(QStringLiteral("btnFont"))->setEnabled(false);
    format->addAction(addTool(QStringLiteral("btnColor"), QStringLiteral("&Color..."), QStringLiteral("Change color"),
                              QStringLiteral("Change the color of the current selection")));
    format->addAction(addTool(QStringLiteral("btnParagraph"), QStringLiteral("&Paragraph..."), QStringLiteral("Format paragraph"),
                              QStringLiteral("Formats current or selected paragraph")));
}

void frmStationeryDesign::buildTableMenu()
{
    QMenu *table = addMenuBand(menuBar()->addMenu(QStringLiteral("&Table")), QStringLiteral("btnTable"),
                               QStringLiteral("mnuTable"));
    QMenu *tableInsert = addMenuBand(table->addMenu(QStringLiteral("&Insert")), QStringLiteral("btnTableInsert"),
                                     QStringLiteral("smnuTableInsert"));
    tableInsert->addAction(addTool(QStringLiteral("btnInsertTable"), QStringLiteral("&Table")));
    tableInsert->addSeparator();
    tableInsert->addAction(addTool(QStringLiteral("btnInsertColLeft"), QStringLiteral("Column to the &Left")));
    tableInsert->addAction(addTool(QStringLiteral("btnInsertColRight"), QStringLiteral("Column to the &Right")));
    tableInsert->addSeparator();
    tableInsert->addAction(addTool(QStringLiteral("btnInsertRowAbove"), QStringLiteral("Row &Above")));
    tableInsert->addAction(addTool(QStringLiteral("btnInsertRowBelow"), QStringLiteral("Row &Below")));
    QMenu *tableDelete = addMenuBand(table->addMenu(QStringLiteral("&Delete")), QStringLiteral("btnTableDelete"),
                                     QStringLiteral("smnuTableDelete"));
    tableDelete->addAction(addTool(QStringLiteral("btnDeleteTable"), QStringLiteral("&Table")));
    tableDelete->addAction(addTool(QStringLiteral("btnDeleteColumn"), QStringLiteral("&Column")));
    tableDelete->addAction(addTool(QStringLiteral("btnDeleteRows"), QStringLiteral("&Rows")));
    QMenu *tableSelect = addMenuBand(table->addMenu(QStringLiteral("&Select")), QStringLiteral("btnSelect"),
                                     QStringLiteral("smnuTableSelect"));
    tableSelect->addAction(addTool(QStringLiteral("btnSelectTable"), QStringLiteral("&Table")));
    tableSelect->addAction(addTool(QStringLiteral("btnSelectRow"), QStringLiteral("&Row")));
    tableSelect->addAction(addTool(QStringLiteral("btnSelectCell"), QStringLiteral("&Cell")));
    // Ticked as a starting value; tableMenuRule replaces it with the editor's state when the Table
    // menu opens.
    QAction *grid = addTool(QStringLiteral("btnGridlines"), QStringLiteral("&Grid lines"));
    grid->setCheckable(true);
    grid->setChecked(true);
    table->addAction(grid);
    table->addAction(addTool(QStringLiteral("btnTableProperties"), QStringLiteral("&Properties...")));
}

// Open, Save and Print, the edit tools, and the date and time.
void frmStationeryDesign::buildStandardBar()
{
    m_standard = addToolBar(QStringLiteral("Standard"));
    m_standard->setObjectName(QStringLiteral("barStandard"));
    m_standard->addAction(addTool(QStringLiteral("btnOpen"), QStringLiteral("&Open..."), QStringLiteral("Open"),
                                  QStringLiteral("Opens an existing document"),
                                  {QKeySequence(QStringLiteral("Ctrl+O")), QKeySequence(QStringLiteral("Ctrl+F12")),
                                   QKeySequence(QStringLiteral("Ctrl+Alt+F12"))}));
    tool(QStringLiteral("btnOpen"))->setEnabled(false);
    m_standard->addAction(addTool(QStringLiteral("btnSave"), QStringLiteral("&Save"), QStringLiteral("Save"),
                                  QStringLiteral("Saves the active document"),
                                  {QKeySequence(QStringLiteral("Ctrl+S")), QKeySequence(QStringLiteral("Shift+F12")),
                                   QKeySequence(QStringLiteral("Alt+Shift+F12"))}));
    m_standard->addSeparator();
    // The same action object as in the File menu, so its enabled state and caption stay in step
    // between menu and bar.
    m_standard->addAction(tool(QStringLiteral("btnPrint")));
    m_standard->addSeparator();
    // A null entry stands for a separator. The names must already be registered, since the loop
    // fetches existing actions and makes none.
    const char *const standardTools[] = {"btnUndo", "btnRedo", nullptr, "btnCut", "btnCopy", "btnPaste", nullptr,
                                         "btnFind", "btnFindNext", "btnReplace", nullptr};
    for (const char *name : standardTools) {
        if (name)
            m_standard->addAction(tool(QLatin1String(name)));
        else
            m_standard->addSeparator();
    }
    m_standard->addAction(addTool(QStringLiteral("btnInsertDate"), QStringLiteral("&Date"), QStringLiteral("Date"),
                                  QStringLiteral("Insert today's date into the document"),
                                  {QKeySequence(QStringLiteral("Ctrl+Shift+D"))}));
    m_standard->addAction(addTool(QStringLiteral("btnInsertTime"), QStringLiteral("&Time"), QStringLiteral("Time"),
                                  QStringLiteral("Inserts current time into the document")));
    tool(QStringLiteral("btnInsertDate"))->setEnabled(false);
    tool(QStringLiteral("btnInsertTime"))->setEnabled(false);
}

// The editor's own button bar and status bar, hosted as tool bars of the window.
void frmStationeryDesign::buildFormatAndStatusBars()
{
    // The break starts a new row, so the format bar sits below the standard one.
    addToolBarBreak();
    m_format = addToolBar(QStringLiteral("Format"));
    m_format->setObjectName(QStringLiteral("barFormat"));
    // addWidget returns the action that wraps the editor's own bar. Registered as a tool, it lets
    // EnableDocumentTools disable the whole bar by name.
    QAction *hosted = m_format->addWidget(m_editor->buttonBar());
    hosted->setObjectName(QStringLiteral("toolFormat"));
    m_tools.insert(QStringLiteral("toolFormat"), hosted);
    m_status = new QToolBar(QStringLiteral("Status"));
    m_status->setObjectName(QStringLiteral("bndStatus"));
    addToolBar(Qt::BottomToolBarArea, m_status);
    QAction *status = m_status->addWidget(m_editor->statusBar());
    status->setObjectName(QStringLiteral("ctlStatusBar"));
    m_tools.insert(QStringLiteral("ctlStatusBar"), status);
}

QString frmStationeryDesign::headerText() const
{
    return m_header->text();
}

// Fills the window for one run and returns false after a failure, in which case EditStationery
// does not show it. m_loaded is set last, so a window whose loading failed closes without
// questions.
bool frmStationeryDesign::open(qint32 StationeryID, qint32 StationeryTypeID, qint32 EditMode, const QString &Party,
                               qint32 PartyID)
{
    BusyCursor busy;
    m_typeId = StationeryTypeID;
    // A fresh record, so page settings from an earlier call cannot remain in it.
    m_record = CDocument();
    m_record.setDocID(StationeryID);
    m_record.setDocTypeID(StationeryTypeID);
    m_mode = EditMode;
    m_deleteTemplateLocked = false;
    m_party = Party;
    m_partyId = PartyID;
    try {
        m_connection = std::make_unique<CDBConnection>();
        // The store works through the connection made one line before, so m_connection has to live
        // as long as the store is used.
        m_store = std::make_unique<StationeryDesignStore>(m_connection->DBConnection());
        m_documentName = m_store->documentName(StationeryID);
        // With the party "Spring Gala" and the document "Menu" the header reads "Spring Gala:
        // Menu"; without a party it is just "Menu".
        m_header->setText(m_party.isEmpty() ? m_documentName : m_party + QStringLiteral(": ") + m_documentName);
        m_editor->setPageName(m_documentName);
        if (m_mode != 0) {
            // Stored and chosen id start out equal. A tick on another template changes the chosen
            // one, and closeSequence offers the switch when the two differ.
            m_storedTemplateId = m_store->storedTemplateId(StationeryID);
            m_chosenTemplateId = m_storedTemplateId;
            m_templates = m_store->templates(StationeryTypeID);
            fillTemplateGrid();
            // Row 0 is the fallback when the stored template is not in the list: with the ids 4, 7
            // and 9 a stored 7 shows row 1, while a stored 5 shows row 0.
            int shown = 0;
            for (int i = 0; i < m_templates.size(); ++i) {
                if (m_templates.at(i).id == m_storedTemplateId)
                    shown = i;
            }
            // Runs the row-change steps, which load the template's content. They return at once in
            // mode 0, so m_mode has to be set before this point.
            if (!m_templates.isEmpty())
                makeTemplateCurrent(shown);
            setTemplateTools(!m_templates.isEmpty());
        } else {
            m_grid->hide();
            // loadRow fills both the editor's document and the record, and its result sets the
            // ruler's unit. When there is no row, the record keeps just its ids and
            // currentOrientation falls back to 1.
            m_row = m_store->documentRow(StationeryID);
            if (m_row)
                m_editor->setRulerUnit(m_store->loadRow(*m_row, m_editor->document(), m_record));
            m_editor->setViewMode(RichTextControl::CenteredPage);
        }
        // New Template and Delete Template are for template mode only.
        tool(QStringLiteral("btnNew"))->setEnabled(m_mode != 0);
        tool(QStringLiteral("btnDeleteTemplate"))->setEnabled(m_mode != 0 && !m_templates.isEmpty());
        // Loading can itself raise the modified flag, so the flags are cleared and the reference
        // text is taken after it.
        markSaved();
        m_loaded = true;
        return true;
    } catch (const std::exception &error) {
        showUnexpected(error);
        return false;
    }
}

void frmStationeryDesign::showTemplate(int row)
{
    if (row < 0 || row >= m_templates.size())
        return;
    // The row as stored now (Save and the row-change question write into it).
    const std::optional<StationeryPageRow> stored = m_store->templateRow(m_templates.at(row).id);
    if (!stored)
        return; // deleted meanwhile: the editor keeps its content
    // The list copy is renewed, so currentOrientation and currentRowId use what is stored now.
    // m_shownTemplate moves just here, once the row is known to exist; until then it names the
    // template whose content is still in the editor.
    m_templates[row] = *stored;
    m_shownTemplate = row;
    m_editor->setRulerUnit(m_store->loadRow(*stored, m_editor->document(), m_record));
    markSaved();
}

// Template grid ------------------------------------------------------------------------------

void frmStationeryDesign::fillTemplateGrid()
{
    // The blocker silences the grid's signals and m_filling closes the row handler as well, so a
    // rebuild is not mistaken for a user moving to another template.
    const QSignalBlocker quiet(m_grid);
    m_filling = true;
    m_grid->setRowCount(int(m_templates.size()));
    for (int row = 0; row < m_templates.size(); ++row) {
        auto *tick = new QTableWidgetItem;
        // Without ItemIsUserCheckable a click does not toggle the box by itself. templateClicked
        // sets the ticks, which keeps them in agreement with m_chosenTemplateId.
        tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        tick->setCheckState(m_templates.at(row).id == m_chosenTemplateId ? Qt::Checked : Qt::Unchecked);
        m_grid->setItem(row, 0, tick);
        auto *name = new QTableWidgetItem(m_templates.at(row).style);
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        name->setData(Qt::UserRole, m_templates.at(row).id);
        m_grid->setItem(row, 1, name);
    }
    m_filling = false;
}

// A row that is already current would raise no signal on being selected again, so its row-change
// steps are called directly. For another row the grid's signal runs them.
void frmStationeryDesign::makeTemplateCurrent(int row)
{
    if (row < 0 || row >= m_grid->rowCount())
        return;
    if (m_grid->currentRow() == row) {
        templateRowChanged(row);
        return;
    }
    m_grid->setCurrentCell(row, 1); // runs the row-change steps
}

void frmStationeryDesign::setTemplateTools(bool any)
{
    // Without templates there is nothing to edit, so the editor is hidden. btnNew is not among the
    // tools disabled here, so a first template can still be added.
    m_editor->setVisible(any);
    EnableDocumentTools(any);
    if (!any)
        m_deleteTemplateLocked = true;
    tool(QStringLiteral("btnDeleteTemplate"))->setEnabled(any && !m_deleteTemplateLocked);
}

// Leaves one template for another: it first settles the changes in the old one, then loads the new
// one. Until showTemplate runs, the editor's text, the record and m_shownTemplate still belong to
// the old template, although the grid already stands on the new row.
void frmStationeryDesign::templateRowChanged(int row)
{
    if (m_mode == 0 || row < 0 || row >= m_templates.size())
        return;
    // 1. Unsaved changes go into the template shown until now, when the user says so. A failed
    // write keeps that template shown with its content and the flag.
    if (hasUnsavedChanges() && m_editor->document().holdsContent() && m_shownTemplate >= 0) {
        const Prompts::Answer answer =
            Notices::message(QStringLiteral("You have made some changes to the document.  Would you like to save the changes?"),
                             Prompts::Buttons::YesNo, Prompts::Icon::Question);
        if (answer == Prompts::Answer::Yes) {
            try {
                ReportDoc::PageGeometry page = m_editor->document().page();
                if (m_record.MultiplePerPage()) // the template keeps its own page, not the label's
                    page = ReportDoc::PageGeometry{m_record.Width().value(),      m_record.Height().value(),
                                                   m_record.LeftMargin().value(), m_record.TopMargin().value(),
                                                   m_record.RightMargin().value(), m_record.BottomMargin().value()};
                // Written under the id of the template shown until now, not under that of the new
                // row.
                m_store->writeDocument(true, m_templates.at(m_shownTemplate).id, m_editor->document().rtf(), page);
            } catch (const std::exception &error) {
                showUnexpected(error);
                // The grid has already moved on, so it is set back with its signals blocked. An
                // ordinary move would run these steps again and repeat the question.
                const QSignalBlocker quiet(m_grid);
                m_grid->setCurrentCell(m_shownTemplate, 1);
                return;
            }
        }
    }
    // Reached after a successful write, after No, and when no question was needed; in each case
    // the old content is finished with.
    m_modified = false;
    try {
        showTemplate(row);
    } catch (const std::exception &error) {
        showUnexpected(error);
    }
    // Undo and Redo start disabled for the content just shown. The undo signal or the next caret
    // move turns them on again when the document has something to undo or redo.
    tool(QStringLiteral("btnUndo"))->setEnabled(false);
    tool(QStringLiteral("btnRedo"))->setEnabled(false);
    tool(QStringLiteral("btnPaste"))->setEnabled(m_editor->canPaste());
}

// A click in the Select column chooses a template for the document, while a click elsewhere just
// moves the row. Nothing is stored here: closeSequence asks about the choice and writes it.
void frmStationeryDesign::templateClicked(int row, int column)
{
    if (m_mode == 0 || column != 0 || row < 0 || row >= m_templates.size())
        return;
    // Grid row and list index are the same, which NewTemplate and DeleteTemplate have to maintain.
    // A click on the ticked row unticks it here and ticks it again below, so a click cannot leave
    // the grid without a choice.
    for (int other = 0; other < m_grid->rowCount(); ++other) {
        if (m_templates.at(other).id == m_chosenTemplateId)
            m_grid->item(other, 0)->setCheckState(Qt::Unchecked);
    }
    m_chosenTemplateId = m_templates.at(row).id;
    m_grid->item(row, 0)->setCheckState(Qt::Checked);
}

void frmStationeryDesign::NewTemplate()
{
    if (m_mode == 0)
        return;
    // An empty name means that there is no template to add.
    const QString name = frmAddTemplate::Add(this);
    if (name.isEmpty())
        return;
    try {
        m_store->addTemplate(m_typeId, name);
        // The grid again from the rows; the template shown keeps its place for the save question.
        const qint32 shownId = m_shownTemplate >= 0 ? m_templates.at(m_shownTemplate).id : 0;
        // Assigning the list makes m_shownTemplate meaningless, so the index is found again
        // through the id. If the shown template was row 1 and the new one sorts before it, the
        // shown one becomes row 2. Without a match the index stays -1.
        m_templates = m_store->templates(m_typeId);
        m_shownTemplate = -1;
        for (int i = 0; i < m_templates.size(); ++i) {
            if (m_templates.at(i).id == shownId)
                m_shownTemplate = i;
        }
        fillTemplateGrid();
        setTemplateTools(!m_templates.isEmpty());
        {
            // Selects the shown template silently, or row 0 when none was shown. The move to the
            // new template below is then a normal row change, which asks about unsaved changes.
            const QSignalBlocker quiet(m_grid);
            m_grid->setCurrentCell(std::max(0, m_shownTemplate), 1);
        }
        for (int i = 0; i < m_templates.size(); ++i) {
            // Compares the exact name as entered; when several templates share it, the first in
            // the list is shown.
            if (m_templates.at(i).style == name) {
                makeTemplateCurrent(i);
                break;
            }
        }
    } catch (const std::exception &error) {
        showUnexpected(error);
    }
}

void frmStationeryDesign::DeleteTemplate()
{
    const int row = m_grid->currentRow();
    if (m_mode == 0 || m_deleteTemplateLocked || row < 0 || row >= m_templates.size())
        return;
    if (!Notices::askYesNo(QStringLiteral("Are you sure that you want to delete the template named ") + m_templates.at(row).style
                           + QStringLiteral("?")))
        return;
    try {
        m_modified = false;
        if (m_templates.at(row).id == m_chosenTemplateId)
            m_chosenTemplateId = 0;
        m_store->deleteTemplate(m_templates.at(row).id);
        // The store has deleted the row by now. If it throws instead, this line is not reached and
        // the list and the grid keep their rows.
        m_templates.removeAt(row);
        // The editor's content belongs to the deleted row, and the indexes behind it have moved.
        // -1 keeps templateRowChanged from offering to save that content.
        m_shownTemplate = -1;
        {
            // Removing the current row makes the grid choose another, which would run the row
            // handler before this method has decided what to show.
            const QSignalBlocker quiet(m_grid);
            m_grid->removeRow(row);
        }
        // Shows the template that moved into the gap, or the last one when the gap was at the end.
        // Deleting row 2 of rows 0 to 2 leaves two rows and shows row 1; deleting row 0 shows the
        // new row 0.
        if (row < m_templates.size())
            makeTemplateCurrent(row);
        else if (!m_templates.isEmpty())
            makeTemplateCurrent(int(m_templates.size()) - 1);
        setTemplateTools(!m_templates.isEmpty());
    } catch (const std::exception &error) {
        showUnexpected(error);
    }
}

// Returns when the window has been closed, or at once when loading failed. The value is 0 in both
// cases, so it tells the caller nothing about the outcome.
qint32 frmStationeryDesign::EditStationery(qint32 StationeryID, qint32 StationeryTypeID, qint32 EditMode, const QString &Party,
                                           qint32 PartyID)
{
    if (open(StationeryID, StationeryTypeID, EditMode, Party, PartyID)) {
        // The designer can live on the caller's stack, as in runStationeryDesigner, and the loop
        // below reads it after the close. Closing must therefore hide the window and not delete
        // it.
        setAttribute(Qt::WA_DeleteOnClose, false);
        showMaximized();
        // The modal wait: the caller goes on once the close sequence has let the window close.
        QEventLoop loop;
        // WaitForMoreEvents sleeps until something arrives. An accepted close hides the window and
        // ends the loop; a refused one leaves it visible and the wait goes on.
        while (isVisible())
            loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
    return 0;
}

// Gives the id that the text is written to: the shown template's in template mode, the document's
// otherwise. 0 means that no template is shown, and Save writes nothing then.
qint32 frmStationeryDesign::currentRowId() const
{
    if (m_mode != 0)
        return m_shownTemplate >= 0 ? m_templates.at(m_shownTemplate).id : 0;
    return m_record.DocID();
}

// Template mode reads the list copy, which showTemplate and PageSetup keep current; mode 0 reads
// the loaded row. Without either the value is 1.
int frmStationeryDesign::currentOrientation() const
{
    if (m_mode != 0)
        return m_shownTemplate >= 0 ? m_templates.at(m_shownTemplate).orientation : 1;
    return m_row ? m_row->orientation : 1;
}

void frmStationeryDesign::showUnexpected(const std::exception &error)
{
    Notices::tellFailure(QStringLiteral("An unexpected error has occurred: "), error, Prompts::Icon::Warning);
}

void frmStationeryDesign::Save()
{
    try {
        const QString rtf = m_editor->document().rtf();
        if (m_modified && currentRowId() != 0) {
            ReportDoc::PageGeometry page = m_editor->document().page();
            // For labels the editor's page is a single label. With a sheet 12000 wide and labels
            // 4000 wide the document reports 4000, so the 12000 is taken from the record.
            if (m_record.MultiplePerPage()) // the row keeps its own page, not the label's
                page = ReportDoc::PageGeometry{m_record.Width().value(), m_record.Height().value(), m_record.LeftMargin().value(),
                                               m_record.TopMargin().value(), m_record.RightMargin().value(),
                                               m_record.BottomMargin().value()};
            m_store->writeDocument(m_mode != 0, currentRowId(), rtf, page);
        }
        // Renews the reference text. After a save, undoing back to the earlier state therefore
        // counts as a change again.
        markSaved();
    } catch (const std::exception &error) {
        showUnexpected(error);
    }
}

// Applies the dialog's page settings to the record, the editor and the database in that order. The
// page is stored straight away and does not wait for Save.
void frmStationeryDesign::PageSetup()
{
    try {
        frmPageSetup dialog(this);
        // The dialog is given a pointer to the record and may change it while open, so a copy is
        // kept to put back when finish returns false.
        const CDocument before = m_record;
        // When begin returns false the dialog is not shown. finish is still called and decides
        // whether anything is applied.
        if (dialog.begin(m_record.DocID(), m_partyId, frmPageSetup::Stationery, &m_record))
            designPageSetupShow()(dialog);
        qint32 paperId = m_record.DocID();
        QString description;
        if (!dialog.finish(paperId, description)) {
            m_record = before;
            return;
        }
        // With several per page the editor shows one label without margins, while the size and
        // margins of the sheet stay in the record for Save to write.
        if (m_record.MultiplePerPage())
            m_editor->document().setPage(
                ReportDoc::PageGeometry{m_record.LabelWidth().value(), m_record.LabelHeight().value(), 0, 0, 0, 0});
        else
            m_editor->document().setPage(ReportDoc::PageGeometry{m_record.Width().value(), m_record.Height().value(),
                                                                 m_record.LeftMargin().value(), m_record.TopMargin().value(),
                                                                 m_record.RightMargin().value(), m_record.BottomMargin().value()});
        m_store->writePageSetup(m_mode != 0, currentRowId(), m_record);
        // The copy in memory follows the database, so Print uses the new orientation without a
        // reload.
        if (m_mode != 0 && m_shownTemplate >= 0) {
            StationeryPageRow &row = m_templates[m_shownTemplate];
            row.orientation = m_record.Orientation();
        } else if (m_row) {
            m_row->orientation = m_record.Orientation();
        }
        // The second flag makes hasUnsavedChanges report a change even when the text itself is the
        // same as before.
        m_modified = m_modifiedBesidesText = true;
    } catch (const std::exception &error) {
        showUnexpected(error);
    }
}

void frmStationeryDesign::Print()
{
    ReportDoc::Document pages = m_editor->document().pageModel();
    pages.title = m_documentName; // the name the queue lists the job under
    try {
        ReportPrinter printer;
        // Any value other than 2 is passed on as 1, so the printer is given one of these two
        // numbers.
        printer.setOrientation(currentOrientation() == 2 ? 2 : 1);
        printPages(pages, printer, true, this);
    } catch (const std::exception &error) {
        // Caught here so that a printing failure gets its own report and not the general message
        // of runCommand.
        reportPrintFailure(error);
    }
}

void frmStationeryDesign::EnableDocumentTools(bool enabled)
{
    // The first five names are menu titles, so disabling them closes those menus as a whole.
    // btnFile is not listed, which keeps New Template and Exit within reach when there are no
    // templates.
    for (const char *name : {"btnEdit", "btnView", "btnInsert", "btnFormat", "btnTable", "btnSave", "btnPrint", "btnUndo",
                             "btnRedo", "btnCut", "btnCopy", "btnPaste", "btnFind", "btnFindNext", "btnReplace",
                             "btnPageSetup", "toolFormat"})
        tool(QLatin1String(name))->setEnabled(enabled);
    // Undo and Redo only while there is something to undo or redo.
    tool(QStringLiteral("btnUndo"))->setEnabled(enabled && m_editor->document().undoKind() != 0);
    tool(QStringLiteral("btnRedo"))->setEnabled(enabled && m_editor->document().redoKind() != 0);
}

// Runs when the caret moves, which is also when a selection can appear or vanish, so Cut and Copy
// follow what the editor can copy now.
void frmStationeryDesign::applyCaretRule()
{
    const RichTextDocument &document = m_editor->document();
    tool(QStringLiteral("btnCut"))->setEnabled(m_editor->canCopy());
    tool(QStringLiteral("btnCopy"))->setEnabled(m_editor->canCopy());
    tool(QStringLiteral("btnUndo"))->setEnabled(document.undoKind() != 0);
    tool(QStringLiteral("btnRedo"))->setEnabled(document.redoKind() != 0);
}

void frmStationeryDesign::tableMenuRule()
{
    const bool inTable = m_editor->tableId() != 0;
    // The submenu holds the entry for a new table as well as those for rows and columns, so it has
    // to open when either kind can be used.
    tool(QStringLiteral("btnTableInsert"))->setEnabled(m_editor->canInsertTable() || inTable);
    tool(QStringLiteral("btnInsertTable"))->setEnabled(m_editor->canInsertTable());
    for (const char *name : {"btnTableDelete", "btnSelect", "btnTableProperties", "btnSelectTable", "btnSelectRow",
                             "btnSelectCell", "btnInsertColLeft", "btnInsertColRight", "btnInsertRowAbove",
                             "btnInsertRowBelow", "btnDeleteTable", "btnDeleteRows"})
        tool(QLatin1String(name))->setEnabled(inTable);
    // Being inside a table is not taken as enough for this one; the editor is asked separately.
    tool(QStringLiteral("btnDeleteColumn"))->setEnabled(m_editor->canDeleteColumn());
    tool(QStringLiteral("btnGridlines"))->setChecked(m_editor->gridLines());
}

void frmStationeryDesign::applyMenuRule(const QString &band)
{
    const RichTextDocument &document = m_editor->document();
    if (band == QLatin1String("mnuEdit")) {
        // Undo and redo number their kinds differently: 1, 2 and 3 are input, deletion and
        // formatting for undo, and 10, 11 and 12 are the same for redo. 0 means nothing to do, and
        // any other number enables the tool with the plain caption.
        const int undo = document.undoKind();
        const int redo = document.redoKind();
        QAction *undoTool = tool(QStringLiteral("btnUndo"));
        QAction *redoTool = tool(QStringLiteral("btnRedo"));
        // The menu item is recaptioned; the tool bar button keeps its tip.
        undoTool->setText(undo == 1 ? QStringLiteral("Undo Input") : undo == 2 ? QStringLiteral("Undo Deletion")
                                     : undo == 3 ? QStringLiteral("Undo Formatting") : QStringLiteral("Undo"));
        undoTool->setEnabled(undo != 0);
        redoTool->setText(redo == 10 ? QStringLiteral("Redo Input") : redo == 11 ? QStringLiteral("Redo Deletion")
                                     : redo == 12 ? QStringLiteral("Redo Formatting") : QStringLiteral("Redo"));
        redoTool->setEnabled(redo != 0);
        tool(QStringLiteral("btnCut"))->setEnabled(m_editor->canCopy());
        tool(QStringLiteral("btnCopy"))->setEnabled(m_editor->canCopy());
    } else if (band == QLatin1String("mnuView")) {
        tool(QStringLiteral("btnStatusBar"))->setChecked(m_status->isVisible() || !isVisible());
        // isHidden tells whether the bar itself was hidden, whereas isVisible is also false while
        // the window is not on the screen.
        tool(QStringLiteral("btnToolBar"))->setChecked(!m_standard->isHidden());
        tool(QStringLiteral("btnParagraphBar"))->setChecked(!m_format->isHidden());
        tool(QStringLiteral("btnStatusBar"))->setChecked(!m_status->isHidden());
        tool(QStringLiteral("btnControlCharacters"))->setChecked(document.controlCharacters());
        tool(QStringLiteral("btnRuler"))->setChecked(!m_editor->ruler()->isHidden());
        tool(QStringLiteral("btnHeadersAndFooters"))->setEnabled(m_editor->viewMode() != RichTextControl::Normal);
    } else if (band == QLatin1String("smnuZoom")) {
        // A zoom that is not in the table, such as 60, leaves all of these entries unticked.
        for (const int percent : designZoomPercents)
            tool(QStringLiteral("btn%1%").arg(percent))->setChecked(m_editor->zoom() == percent);
    } else if (band == QLatin1String("mnuTable")) {
        tableMenuRule();
    }
}

// Actions made by addTool end up here, so their commands share one error report and one return of
// the focus.
void frmStationeryDesign::runCommand(const QString &name)
{
    QAction *action = tool(name);
    // A disabled action emits no triggered signal, so this test matters for calls that pass a name
    // directly.
    if (action && !action->isEnabled())
        return;
    // A name without a registered command is no error; the call then goes straight on to the focus
    // step.
    if (const auto command = m_commands.constFind(name); command != m_commands.cend()) {
        try {
            (*command)();
        } catch (const std::exception &error) {
            showUnexpected(error);
        }
    }
    giveTheTextTheFocus();
}

// The text gets the focus back after every command and dialog: a closing menu or dialog can leave
// the window inactive and the focus on no widget or item, and the lines typed next would be lost.
void frmStationeryDesign::giveTheTextTheFocus()
{
    // After Exit the window is already hidden, and without templates the editor is. In both cases
    // there is no text to take the focus.
    if (!isVisible() || !m_editor->isVisible())
        return;
    if (!isActiveWindow())
        activateWindow();
    m_editor->focusText();
}

void frmStationeryDesign::connectCommands()
{
    // The commands refer to the control that this reference names, so m_editor must stay the same
    // object as long as the commands can run.
    RichTextControl &editor = *m_editor;
    onTool(QStringLiteral("btnSave"), [this] { Save(); });
    onTool(QStringLiteral("btnPageSetup"), [this] { PageSetup(); });
    onTool(QStringLiteral("btnPrint"), [this] { Print(); });
    onTool(QStringLiteral("btnExit"), [this] { close(); });
    onTool(QStringLiteral("btnNew"), [this] { NewTemplate(); });
    onTool(QStringLiteral("btnDeleteTemplate"), [this] { DeleteTemplate(); });
    onTool(QStringLiteral("btnImport"), [this] { ImportFile(); });
    onTool(QStringLiteral("btnExport"), [this] { ExportDocument(); });
    onTool(QStringLiteral("btnText"), [this] { InsertTextFile(); });
    onTool(QStringLiteral("btnUndo"), [&editor] { editor.undo(); });
    onTool(QStringLiteral("btnRedo"), [&editor] { editor.redo(); });
    onTool(QStringLiteral("btnCut"), [&editor] { editor.clipboard(RichTextControl::Cut); });
    onTool(QStringLiteral("btnCopy"), [&editor] { editor.clipboard(RichTextControl::Copy); });
    onTool(QStringLiteral("btnPaste"), [&editor] { editor.clipboard(RichTextControl::Paste); });
    onTool(QStringLiteral("btnDelete"), [&editor] { editor.clipboard(RichTextControl::Delete); });
    onTool(QStringLiteral("btnSelectAll"), [&editor] {
        BusyCursor busy;
        editor.selectAll();
    });
    onTool(QStringLiteral("btnNormal"), [this] { showViewMode(0); });
    onTool(QStringLiteral("btnPageLayout"), [this] { showViewMode(1); });
    onTool(QStringLiteral("btnCenteredPageLayout"), [this] { showViewMode(2); });
    onTool(QStringLiteral("btnHeadersAndFooters"), [this] { openHeaderOrFooter(); });
    // Passing isHidden to setVisible makes a toggle: a hidden bar yields true and is shown, a
    // shown one yields false and is hidden.
    onTool(QStringLiteral("btnToolBar"), [this] { m_standard->setVisible(m_standard->isHidden()); });
    onTool(QStringLiteral("btnParagraphBar"), [this] { m_format->setVisible(m_format->isHidden()); });
    onTool(QStringLiteral("btnStatusBar"), [this] { m_status->setVisible(m_status->isHidden()); });
    onTool(QStringLiteral("btnRuler"), [&editor] { editor.ruler()->setVisible(editor.ruler()->isHidden()); });
    onTool(QStringLiteral("btnControlCharacters"),
           [&editor] { editor.document().setControlCharacters(!editor.document().controlCharacters()); });
    for (const int percent : designZoomPercents)
        onTool(QStringLiteral("btn%1%").arg(percent), [this, percent] { showZoom(percent); });
    onTool(QStringLiteral("btnName"), [this] { insertMergeField(QStringLiteral("<Guest's Name Here>"), true); });
    onTool(QStringLiteral("btnMenuSelection"), [this] { insertMergeField(QStringLiteral("<Menu Selection>"), false); });
    onTool(QStringLiteral("btnTableName"), [this] { insertMergeField(QStringLiteral("<Table#>"), false); });
    onTool(QStringLiteral("btnSeatNumber"), [this] { insertMergeField(QStringLiteral("<Seat#>"), false); });
    onTool(QStringLiteral("btnAtCaretPosition"), [this] { InsertImage(false, 1000, 1000); });
    onTool(QStringLiteral("btnAsFixedObject"), [this] { InsertImage(true, 0, 0); });
    onTool(QStringLiteral("btnColor"), [this] { ChooseColor(1); });
    // A click on a checkable action has already flipped its tick. It is written again from the
    // editor, so it shows the state the editor is really in.
    onTool(QStringLiteral("btnGridlines"), [this, &editor] {
        editor.setGridLines(!editor.gridLines());
        tool(QStringLiteral("btnGridlines"))->setChecked(editor.gridLines());
    });
    onTool(QStringLiteral("btnInsertTable"), [&editor] { frmTableDlg::Edit(editor); });
    // 1 inserts before the current place, to the left or above, and 2 inserts after it, to the
    // right or below.
    onTool(QStringLiteral("btnInsertColLeft"), [&editor] { editor.insertColumn(1); });
    onTool(QStringLiteral("btnInsertColRight"), [&editor] { editor.insertColumn(2); });
    onTool(QStringLiteral("btnInsertRowAbove"), [&editor] { editor.insertRow(1); });
    onTool(QStringLiteral("btnInsertRowBelow"), [&editor] { editor.insertRow(2); });
    // Selecting the whole table first makes deleteRows cover all of its rows, which removes the
    // table.
    onTool(QStringLiteral("btnDeleteTable"), [&editor] {
        editor.selectTable();
        editor.deleteRows();
    });
    onTool(QStringLiteral("btnDeleteColumn"), [&editor] { editor.deleteColumn(); });
    onTool(QStringLiteral("btnDeleteRows"), [&editor] { editor.deleteRows(); });
    onTool(QStringLiteral("btnSelectTable"), [&editor] { editor.selectTable(); });
    onTool(QStringLiteral("btnSelectRow"), [&editor] { editor.selectRow(); });
    onTool(QStringLiteral("btnSelectCell"), [&editor] { editor.selectCell(); });
    // The same dialog serves both commands: 1 opens it for finding and 2 for replacing.
    onTool(QStringLiteral("btnFind"), [&editor] { editor.findDialog(1); });
    onTool(QStringLiteral("btnReplace"), [&editor] { editor.findDialog(2); });
    onTool(QStringLiteral("btnParagraph"), [&editor] { editor.paragraphDialog(); });
    onTool(QStringLiteral("btnTableProperties"), [&editor] { editor.tableAttributesDialog(); });
    // btnFindNext and the other tools without a command only give the text the focus back.
}

void frmStationeryDesign::onTool(const QString &name, std::function<void()> command)
{
    // A later registration under the same name replaces the earlier one.
    m_commands.insert(name, std::move(command));
}

// The modes are 0 for normal, 1 for page layout and 2 for centred page layout. Writing all three
// ticks also restores the one that a click on the view already in use has just removed.
void frmStationeryDesign::showViewMode(int mode)
{
    m_editor->setViewMode(mode);
    tool(QStringLiteral("btnNormal"))->setChecked(mode == 0);
    tool(QStringLiteral("btnPageLayout"))->setChecked(mode == 1);
    tool(QStringLiteral("btnCenteredPageLayout"))->setChecked(mode == 2);
}

void frmStationeryDesign::openHeaderOrFooter()
{
    // The normal view has no header or footer to open, and the rule for the View menu disables the
    // tool there as well.
    if (m_editor->viewMode() == RichTextControl::Normal)
        return;
    RichTextDocument &document = m_editor->document();
    // A document without header and footer is given them first, since there would be no part to
    // activate.
    if (document.headerFooter() == 0)
        document.setHeaderFooter(5);
    // The footer is opened when the document has one, also when it has a header too.
    m_editor->activatePart(document.headerFooter() & RichTextDocument::HasFooter ? RichTextControl::FooterPart
                                                                                 : RichTextControl::HeaderPart);
}

void frmStationeryDesign::showZoom(int percent)
{
    m_editor->setZoom(percent);
    // A click on the current percentage has removed its tick, so the ticks are set for the whole
    // table and not just for the one that changed.
    for (const int each : designZoomPercents)
        tool(QStringLiteral("btn%1%").arg(each))->setChecked(each == percent);
}

// The guest's name field carries its placeholder as its data; the others carry none.
void frmStationeryDesign::insertMergeField(const QString &placeholder, bool carriesName)
{
    // When the editor does not insert the field, there is no new field to carry data, and the
    // current one must not be altered.
    if (!m_editor->insertField(placeholder))
        return;
    if (carriesName)
        m_editor->document().setFieldData(m_editor->currentField(), placeholder);
    // No field stays current after the insertion. Otherwise the next release of Backspace or
    // Delete would make eventFilter remove the field just inserted.
    m_editor->setCurrentField(0);
}

// Files, pictures and colour -----------------------------------------------------------------

void frmStationeryDesign::ImportFile()
{
    // The name and the dialog settings are shared with the other file commands, so both are reset
    // before the dialog opens.
    m_fileName.clear();
    m_fileDialog.filterIndex = 1;
    QString name = Prompts::current().openFile(QStringLiteral("Import file"), m_fileName, frmPreview::qtFilter(designDocumentFilter),
                                               &m_fileDialog);
    if (name.isEmpty())
        return;
    m_modified = true;
    // The ending is read from the last characters, so quotes have to go first: a quoted letter.rtf
    // ends in a quote mark and would be taken for plain text. The length test keeps a single quote
    // character from counting as both opening and closing.
    if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
        name = name.mid(1, name.size() - 2);
    LoadDocumentFile(name, designImportFormat(name));
}

void frmStationeryDesign::LoadDocumentFile(const QString &name, int format)
{
    BusyCursor busy;
    // Set before the trial load, because the scratch document copies its image path from the
    // editor's document.
    SetImagePath(name);
    RichTextDocument &document = m_editor->document();
    // The file is read into a scratch document first: one that cannot be read leaves the editor's.
    RichTextDocument scratch;
    scratch.setViewImagePath(document.viewImagePath());
    if (!scratch.loadFile(name, 0, format)) {
        Notices::tellFailure(QStringLiteral("Can't import file: ") + name, Prompts::Icon::Critical);
        return;
    }
    // Takes over the image path as the trial load left it, then reads the file again, this time
    // into the editor's document.
    document.setViewImagePath(scratch.viewImagePath());
    document.loadFile(name, 0, format);
    ReportDoc::PageGeometry page = document.page();
    double *values[6] = {&page.width, &page.height, &page.left, &page.top, &page.right, &page.bottom};
    // Attributes 0 to 5 are width, height, left, top, right and bottom, in the order
    // SaveDocumentFile writes them. A value of 0 or less leaves the page as it is: 0, 0, 720, 0,
    // 0, 0 changes just the left margin.
    for (int i = 0; i < 6; ++i) {
        if (document.loadSaveAttribute(i) > 0)
            *values[i] = document.loadSaveAttribute(i);
    }
    // page is a copy, so nothing takes effect before setPage, and a file without page values
    // leaves the document's page untouched.
    if (!(page == document.page()))
        document.setPage(page);
}

void frmStationeryDesign::SetImagePath(const QString &name)
{
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    // The folder keeps its closing slash: "C:/cards/menu.rtf" gives "C:/cards/". A name without a
    // slash gives an empty path.
    const QString folder = slash < 0 ? QString() : name.left(slash + 1);
    // A folder that the document refuses is reported and replaced by an empty path, after which
    // the load goes on.
    if (!m_editor->document().setViewImagePath(folder)) {
        Notices::inform(QStringLiteral("Invalid image path: ") + folder, Prompts::Icon::Warning, QStringLiteral("Viewer"));
        m_editor->document().setViewImagePath(QString());
    }
}

QString frmStationeryDesign::GetSaveFileName()
{
    m_fileName.clear();
    m_fileDialog.defaultSuffix = QStringLiteral("doc");
    // An empty result means that no file was chosen, and ExportDocument then does nothing.
    return Prompts::current().saveFile(QStringLiteral("Save As"), m_fileName, frmPreview::qtFilter(designDocumentFilter), true,
                                       &m_fileDialog);
}

void frmStationeryDesign::ExportDocument()
{
    const QString name = GetSaveFileName();
    if (!name.isEmpty())
        SaveDocumentFile(name);
}

void frmStationeryDesign::SaveDocumentFile(const QString &name)
{
    BusyCursor busy;
    RichTextDocument &document = m_editor->document();
    const QString end = name.right(3).toUpper();
    // Unlike in designImportFormat, an unknown ending is not taken as plain text. The format stays
    // 0 and leads to the last branch below.
    int format = 0;
    if (end == QLatin1String("RTF"))
        format = RichTextDocument::Rtf;
    else if (end == QLatin1String("HTM") || name.right(4).toUpper() == QLatin1String("HTML"))
        format = RichTextDocument::Html;
    else if (end == QLatin1String("DOC"))
        format = RichTextDocument::WordDoc;
    else if (end == QLatin1String("TXT"))
        format = RichTextDocument::PlainText;
    bool saved = false;
    if (format == RichTextDocument::PlainText) {
        // The page attributes are zeroed, so values set by an earlier load or save do not stay
        // attached to a plain text file.
        for (int i = 0; i < 6; ++i)
            document.setLoadSaveAttribute(i, 0);
        saved = document.saveFile(name, 0, format);
    } else if (format != 0) {
        const ReportDoc::PageGeometry &page = document.page();
        // The order must match the one LoadDocumentFile reads, or a file would come back with its
        // sizes and margins exchanged.
        const double values[6] = {page.width, page.height, page.left, page.top, page.right, page.bottom};
        for (int i = 0; i < 6; ++i)
            document.setLoadSaveAttribute(i, values[i]);
        saved = document.saveFile(name, 0, format);
    } else {
        // A file with any other ending gets a four-byte header followed by the document as RTF.
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly)) {
            Notices::tellFailure(QStringLiteral("Can't open file: ") + name, Prompts::Icon::Critical);
            return;
        }
        const qint32 header = 23;
        // Writes the number lowest byte first, whatever the machine's own byte order. 23 is 17 in
        // hexadecimal, so the file begins with the bytes 17 00 00 00.
        const char bytes[4] = {char(header & 0xFF), char((header >> 8) & 0xFF), char((header >> 16) & 0xFF), char((header >> 24) & 0xFF)};
        saved = file.write(bytes, 4) == 4;
        // Closed before saveFile uses the same file by name, so the header has left the buffer by
        // then.
        file.close();
        for (int i = 0; i < 6; ++i)
            document.setLoadSaveAttribute(i, 0);
        // The 4 is the length of the header, which the text must not overwrite. After a failed
        // header write the text is not attempted and the failure is reported below.
        saved = saved && document.saveFile(name, 4, RichTextDocument::Rtf);
    }
    if (!saved)
        Notices::tellFailure(QStringLiteral("Can't save file: ") + name, Prompts::Icon::Critical);
}

void frmStationeryDesign::InsertTextFile()
{
    const QString name =
        Prompts::current().openFile(QStringLiteral("Insert Text"), m_fileName, frmPreview::qtFilter(designTextFilter), &m_fileDialog);
    if (name.isEmpty())
        return;
    // The bare file name is kept as the proposal for the next Insert Text; the import, export and
    // image commands clear it.
    m_fileName = QFileInfo(name).fileName();
    BusyCursor busy;
    // textCursor returns a copy. The load is given that copy to work with, so it has to be handed
    // back to the editor at the end for the visible caret to follow.
    QTextCursor caret = m_editor->textCursor();
    // Anything but RTF is read as plain text, which agrees with the two filters the dialog offers.
    const int format = name.right(3).toUpper() == QLatin1String("RTF") ? RichTextDocument::Rtf : RichTextDocument::PlainText;
    if (!m_editor->document().loadFile(name, 0, format, true, &caret)) {
        Notices::tellFailure(QStringLiteral("Can't import file: ") + name, Prompts::Icon::Critical);
        return;
    }
    m_editor->setTextCursor(caret);
}

void frmStationeryDesign::InsertImage(bool insertAsCharacter, double left, double top)
{
    m_fileName.clear();
    m_fileDialog.filterIndex = 1;
    const QString name = Prompts::current().openFile(QStringLiteral("Insert Image"), m_fileName,
                                                     frmPreview::qtFilter(RichTextDocument::imageFilters()), &m_fileDialog);
    if (name.isEmpty())
        return;
    // The top of a fixed image counts from the part of the document in view: scrolled down by
    // 3000, a top of 1000 places it at 4000.
    const bool inserted = insertAsCharacter ? m_editor->insertImageAsCharacter(name)
                                            : m_editor->insertImageFixed(name, left, m_editor->scrollPosY() + top);
    if (!inserted)
        Notices::tellFailure(QStringLiteral("Cannot Insert image: ") + name + QStringLiteral(". Error ")
                                 + m_editor->document().error() + QStringLiteral("."),
                             Prompts::Icon::Critical);
}

void frmStationeryDesign::ChooseColor(int)
{
    // The editor may report no valid colour. The dialog then starts at black, and picking black is
    // still applied, because the equality test below needs a valid current colour.
    const QColor current = m_editor->textColor();
    const std::optional<QColor> chosen = Prompts::current().chooseColor(current.isValid() ? current : QColor(Qt::black));
    if (!chosen || (current.isValid() && *chosen == current))
        return;
    m_editor->setTextColor(*chosen);
}

// Closing ------------------------------------------------------------------------------------

void frmStationeryDesign::markSaved()
{
    // The flags and the reference text belong together, as hasUnsavedChanges reads all three. Call
    // this when the editor already holds the stored content, since it takes the text as it is now.
    m_modified = m_modifiedBesidesText = false;
    m_savedText = m_editor->document().rtf();
}

// Changes are offered for saving only while the document differs from what was loaded or saved:
// edits all undone leave nothing to save.
bool frmStationeryDesign::hasUnsavedChanges() const
{
    // The flags are tested first, so the RTF is produced only when a change was signalled and is
    // not already known to go beyond the text.
    return m_modified && (m_modifiedBesidesText || m_editor->document().rtf() != m_savedText);
}

// Returns whether the window may close. The question about unsaved changes comes before the one
// about a new template, so the edits are written before a switch is made. Cancel and errors keep
// the window open.
bool frmStationeryDesign::closeSequence()
{
    if (!m_loaded)
        return true;
    try {
        if (hasUnsavedChanges()) {
            const Prompts::Answer answer = Notices::message(
                QStringLiteral("You have made some changes to the document.  Would you like to save the changes?"),
                Prompts::Buttons::YesNoCancel, Prompts::Icon::Question);
            if (answer == Prompts::Answer::Cancel)
                return false;
            // After No the text is not written, and the sequence goes on to the template question.
            if (answer == Prompts::Answer::Yes && currentRowId() != 0) {
                const ReportDoc::PageGeometry page{m_record.Width().value(), m_record.Height().value(), m_record.LeftMargin().value(),
                                                   m_record.TopMargin().value(), m_record.RightMargin().value(),
                                                   m_record.BottomMargin().value()};
                m_store->writeDocument(m_mode != 0, currentRowId(), m_editor->document().rtf(), page);
                m_modified = false;
            }
        }
        if (m_mode != 0 && m_chosenTemplateId != m_storedTemplateId) {
            const Prompts::Answer answer = Notices::message(
                QStringLiteral("You have selected a new template.  Any modifications that you have made to your ") + m_party
                    + QStringLiteral(" ") + m_documentName + QStringLiteral(" will be lost.  Do you want to continue?"),
                Prompts::Buttons::YesNo, Prompts::Icon::Question);
            // No drops the new choice but does not stop the window from closing.
            if (answer == Prompts::Answer::Yes)
                m_store->switchTemplate(m_record.DocID(), m_chosenTemplateId, currentRowId(), m_editor->document().rtf(), m_record);
        }
    } catch (const std::exception &error) {
        // Nothing typed is lost: the window stays open with its content.
        showUnexpected(error);
        return false;
    }
    // The questions are settled, so a further close passes without asking until open has loaded
    // something again.
    m_loaded = false;
    return true;
}

void frmStationeryDesign::closeEvent(QCloseEvent *event)
{
    if (!closeSequence()) {
        // An ignored close leaves the window visible, which also keeps the loop in EditStationery
        // waiting.
        event->ignore();
        return;
    }
    event->accept();
}

bool frmStationeryDesign::eventFilter(QObject *watched, QEvent *event)
{
    // The key rule on the current field: Backspace or Delete released removes it whole.
    if (event->type() == QEvent::KeyRelease && isActiveWindow() && m_editor->currentField() != 0) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
            m_editor->deleteCurrentField();
            // Cleared at once, so that the next release of either key does not act on a field
            // again.
            m_editor->setCurrentField(0);
            // Both flags are set, so the removal counts as a change without a comparison of the
            // text.
            m_modified = m_modifiedBesidesText = true;
            // The release has been dealt with, so it does not go on to the widget it was meant
            // for.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Table Attributes ---------------------------------------------------------------------------

std::optional<int> tableDialogCount(const QString &text)
{
    // Reads the number at the start and ignores what follows it, so "3 rows" gives 3. The pattern
    // has no exponent, so "1e3" gives 1, and text that does not begin with a number gives no
    // value.
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+))"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const double value = match.captured(1).toDouble();
    // So 2.5 becomes 2 and 3.5 becomes 4, while 0.5 becomes 0 and is refused below.
    const double rounded = std::nearbyint(value); // halves to even in the default rounding mode
    // The range is tested on the double before the conversion, so a very large number cannot
    // overflow the int. 32767.4 passes as 32767, while 32767.5 rounds to 32768 and is refused.
    if (rounded < 1 || rounded > 32767)
        return std::nullopt;
    return int(rounded);
}

namespace {
// Starts as the modal exec. frmAddTemplate::Add calls it without a test, which is why setShow puts
// the default back for an empty function.
frmAddTemplate::Show &designAddTemplateShow()
{
    static frmAddTemplate::Show show = [](frmAddTemplate &dialog) { dialog.exec(); };
    return show;
}
} // namespace

frmAddTemplate::frmAddTemplate(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAddTemplate"));
    setWindowTitle(QStringLiteral("Add a Template"));
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *layout = new QFormLayout(this);
    auto *name = new QLineEdit;
    name->setObjectName(QStringLiteral("txtTemplateName"));
    // The length limit is tied to the column that holds template names, so an overlong name is
    // dealt with at the field.
    TextLimits::limitToColumn(name, QStringLiteral("Template Name"), QStringLiteral("StationeryTemplates"), QStringLiteral("Style"));
    layout->addRow(QStringLiteral("Template Name:"), name);
    auto *buttons = new QDialogButtonBox;
    QPushButton *ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    // The field starts empty and has emitted no textChanged yet, so the button is disabled by
    // hand. It comes on with the first character that is not a space.
    ok->setEnabled(false);
    QPushButton *cancel = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    layout->addRow(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(name, &QLineEdit::textChanged, this, [ok](const QString &text) { ok->setEnabled(!text.trimmed().isEmpty()); });
    connect(ok, &QPushButton::clicked, this, [this, name]() {
        // Stored before accept, because accept ends the modal run and Add then reads the result.
        m_result = name->text().trimmed();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this]() {
        // Emptied so that Cancel cannot hand back a name; NewTemplate takes an empty one as
        // nothing to add.
        m_result.clear();
        reject();
    });
}

QString frmAddTemplate::Add(QWidget *parent)
{
    frmAddTemplate dialog(parent);
    designAddTemplateShow()(dialog);
    return dialog.result();
}

void frmAddTemplate::setShow(Show show)
{
    designAddTemplateShow() = show ? std::move(show) : [](frmAddTemplate &dialog) { dialog.exec(); };
}

frmTableDlg::frmTableDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTableDlg"));
    setWindowTitle(QStringLiteral("Table Attributes"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    fitWidthToTitle(*this);
    auto *layout = new QFormLayout(this);
    auto *rows = new QComboBox;
    rows->setObjectName(QStringLiteral("cboRows"));
    // Editable, so that a number beyond the listed 1 to 100 can be typed, up to the 32767 that
    // tableDialogCount accepts. The same holds for the columns, listed from 1 to 12.
    rows->setEditable(true);
    for (int i = 1; i <= 100; ++i)
        rows->addItem(QString::number(i));
    // Index 1 is the entry "2", so together with the columns below the dialog proposes a table of
    // two by two.
    rows->setCurrentIndex(1);
    auto *columns = new QComboBox;
    columns->setObjectName(QStringLiteral("cboColumns"));
    columns->setEditable(true);
    for (int i = 1; i <= 12; ++i)
        columns->addItem(QString::number(i));
    columns->setCurrentIndex(1);
    layout->addRow(QStringLiteral("&Rows:"), rows);
    layout->addRow(QStringLiteral("&Columns:"), columns);
    auto *buttons = new QDialogButtonBox;
    QPushButton *ok = buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    QPushButton *cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    layout->addRow(buttons);
    connect(ok, &QPushButton::clicked, this, [this]() {
        // this-> is needed, because the plain name would mean the local button pointer. When the
        // method returns false the dialog stays open for another try.
        if (this->ok())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool frmTableDlg::ok()
{
    // The boxes are found by object name and used without a null test, so the names set in the
    // constructor must stay the same.
    const auto rows = tableDialogCount(findChild<QComboBox *>(QStringLiteral("cboRows"))->currentText());
    const auto columns = tableDialogCount(findChild<QComboBox *>(QStringLiteral("cboColumns"))->currentText());
    if (!rows || !columns) {
        Notices::inform(QStringLiteral("Please enter a whole number of rows and columns from 1 to 32767."),
                        Prompts::Icon::Warning);
        return false;
    }
    // The table is inserted before the dialog closes, with both counts already checked. Without an
    // editor the counts are just checked.
    if (m_editor)
        m_editor->insertTable(*rows, *columns);
    return true;
}

void frmTableDlg::Edit(RichTextControl &txText)
{
    frmTableDlg dialog(txText.window());
    // The editor has to be set before exec, since pressing Ok inserts the table while exec is
    // still running.
    dialog.setEditor(&txText);
    dialog.exec();
}
