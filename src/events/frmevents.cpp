/*
 * Runs the events screen: a grid of events on one side, the chosen event's details beside it and
 * its tabs below. LoadEvents reads the events into m_events and fills the grid; ShowEvent then
 * takes the grid's current row, publishes its PartyID to the shared context and fills the details,
 * totals and journal from it. Actions that leave an event or use its data first call flushFocused,
 * and stop if the pending edit is refused. m_movingRow keeps the code's own row changes from being
 * handled as the user's. Form_Load opens the connection before anything is read, and closeEvent
 * drops the data before that connection.
 */
#include "events/frmevents.h"

#include "app/frmmdi.h"
#include "app/model/currentcontext.h"
#include "app/module1_lists.h"
#include "app/saveonleaving.h"
#include "events/eventsgrid.h"
#include "events/frmaddevent.h"
#include "events/frmassignments.h"
#include "events/frmmenu.h"
#include "events/frmtimeline.h"
#include "events/model/attendancesummary.h"
#include "events/model/eventediting.h"
#include "events/model/eventerrors.h"
#include "events/model/eventlists.h"
#include "events/model/eventmodel.h"
#include "events/model/eventprinting.h"
#include "events/model/eventsgridmodel.h"
#include "events/model/eventslist.h"
#include "platform/busycursor.h"
#include "platform/cdbconnection.h"
#include "platform/clock.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/prompts.h"
#include "platform/recordset.h"
#include "report_ui/frmpreview.h"
#include "report_ui/model/reportmaker.h"
#include "reportdoc/reportinterface.h"
#include "widgets/dateeditors.h"
#include "widgets/frmviewoptions.h"
#include "widgets/notices.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QTableView>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <functional>
#include <optional>

namespace {

// The details' scroll area: Alt+Up and Alt+Down pass on to the screen, which saves the field.
class EventsDetailsScrollArea final : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // & binds tighter than &&, so the test is "Alt is among the modifiers, and the key is Up
        // or Down"; Ctrl+Alt+Up matches as well. An ignored key event travels up the parent
        // widgets until it reaches frmEvents::keyPressEvent.
        if (event->modifiers() & Qt::AltModifier && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
            event->ignore();
            return;
        }
        QScrollArea::keyPressEvent(event);
    }
};

// The least height of the detail tabs: their tab strip, a page's row of buttons and the headings
// and first row of its list (each list and the notes keep no more than that as their least height).
int eventsTabsMinimumHeight(QTabWidget &tabs)
{
    // The tallest page decides. Each page's list or notes get their least height first, because
    // the page's minimumSizeHint read afterwards has to include it.
    int least = 0;
    for (int i = 0; i < tabs.count(); ++i) {
        QWidget *page = tabs.widget(i);
        if (auto *grid = page->findChild<QTableView *>()) {
            // Frame above and below, the heading row and one row of data.
            grid->setMinimumHeight(2 * grid->frameWidth() + grid->horizontalHeader()->sizeHint().height()
                                   + grid->verticalHeader()->defaultSectionSize());
        } else if (auto *notes = page->findChild<QPlainTextEdit *>()) {
            // The notes have no heading, so two lines of text stand in for the heading and first
            // row of a list. The document margin also counts above and below.
            notes->setMinimumHeight(2 * notes->frameWidth() + int(2 * notes->document()->documentMargin())
                                    + 2 * notes->fontMetrics().lineSpacing());
        }
        least = std::max(least, page->minimumSizeHint().height());
    }
    // With a tab strip of 24, a tallest page of 130 and a frame of 1, the sum is 24 + 130 + 2 =
    // 156; the tab widget's own hint wins if it is larger.
    return std::max(tabs.minimumSizeHint().height(), tabs.tabBar()->sizeHint().height() + least
                                                         + 2 * tabs.style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
}

// The split between the event's details and its tabs, which asks after each change of its size,
// once the children are laid out, how the room should be shared, until the user moves it. A share
// that changed the split asks again (a few times at most) once the children are laid out anew.
class EventsSplitter final : public QSplitter
{
public:
    // The share function returns true when it changed the split and false when nothing needed to
    // move; that answer decides whether it is asked again.
    EventsSplitter(std::function<bool()> share, QWidget *parent) : QSplitter(Qt::Vertical, parent), m_share(std::move(share))
    {
        // Qt emits splitterMoved when a handle is dragged and not for setSizes, so the sharing
        // itself does not count as the user's choice.
        connect(this, &QSplitter::splitterMoved, this, [this] { m_userPlaced = true; });
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QSplitter::resizeEvent(event);
        // Three asks at most for each resize: the counter runs 3, 2, 1, and the ask made at 1
        // starts no other. This bounds the work even if the layout never settles.
        shareLater(3);
    }

private:
    void shareLater(int asks)
    {
        // A zero timer fires after the pending events, when the children have their new sizes.
        // Passing this as context drops the call if the splitter is destroyed first.
        QTimer::singleShot(0, this, [this, asks] {
            if (!m_userPlaced && m_share() && asks > 1)
                shareLater(asks - 1);
        });
    }

    std::function<bool()> m_share;
    bool m_userPlaced = false;
};

// The QPointer turns null by itself when the screen is destroyed, so DisplayEvent never sees a
// dangling pointer.
QPointer<frmEvents> &openEventsScreen()
{
    static QPointer<frmEvents> screen;
    return screen;
}

// The event the next opening of the screen shows (DisplayEvent while the screen is closed).
std::optional<qint32> &eventsPendingDisplay()
{
    // An optional keeps "nothing pending" apart from any ID, so an ordinary opening leaves
    // m_currentEventId as it is.
    static std::optional<qint32> partyId;
    return partyId;
}

} // namespace

void registerEventsScreens()
{
    ChildScreens::setFactory(QStringLiteral("frmEvents"), [] { return new frmEvents; });
}

QLabel *frmEvents::captionFor(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// No database work happens here; that waits for Form_Load. m_save must exist before anything calls
// flushFocused, which uses it without a check. The screen registers itself at once, but
// DisplayEvent also tests m_loaded before using it.
frmEvents::frmEvents(QWidget *parent) : FormattedScreen(QStringLiteral("frmEvents"), parent)
{
    fallBackToContext(GridTimePattern); // the grids show the main window's time pattern unless one was set
    setWindowTitle(QStringLiteral("Events"));
    buildUi();
    m_save = new SaveOnLeaving(this);
    watchEditors();
    openEventsScreen() = this;
}

frmEvents::~frmEvents()
{
    // Covers a screen destroyed without a close event. After closeEvent this does nothing, because
    // m_bandAdded is already false.
    removePrintBand();
}

void frmEvents::dateFormatChanged()
{
    // The grid of events is not touched here: it is given the date format each time LoadEvents
    // fills it.
    dtmEventDate->setDisplayFormat(dateFormat());
    m_journalDates->setDateFormat(dateFormat());
}

void frmEvents::gridTimeFormatChanged()
{
    m_journalDates->setTimeFormat(gridTimeFormat());
}

void frmEvents::timeFormatChanged()
{
    for (TimeField *field : dtmEventTime)
        field->setDisplayFormat(timeFormat());
}

void frmEvents::buildUi()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    lblHeader = ChildScreen::addHeader(root, this, QStringLiteral(" Events"));
    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("szrBackground"));
    root->addWidget(body, 1);
    auto *bodyLayout = new QVBoxLayout(body);
    // Narrow margins above and below: the room goes to the details and the tabs.
    const QMargins around = bodyLayout->contentsMargins();
    bodyLayout->setContentsMargins(around.left(), std::min(around.top(), 4), around.right(), std::min(around.bottom(), 4));

    // The splitter calls this from its timer, never while buildUi runs, so showTrackingBoxes can
    // rely on both panes being in place.
    auto *vertical = new EventsSplitter([this] { return showTrackingBoxes(); }, body);
    auto *horizontal = new QSplitter(Qt::Horizontal, vertical);
    horizontal->addWidget(buildList());
    // The details scroll when the window is too low for them, so that the tabs below keep the
    // room they need.
    auto *details = new EventsDetailsScrollArea(horizontal);
    details->setObjectName(QStringLiteral("scrDetails"));
    details->setFrameShape(QFrame::NoFrame);
    details->setWidgetResizable(true);
    details->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    details->setWidget(buildDetails());
    // Without a horizontal scroll bar, anything wider than the view could not be reached. The
    // least width therefore holds the details and the vertical bar that may appear beside them.
    details->setMinimumWidth(szrDetails->minimumSizeHint().width() + details->verticalScrollBar()->sizeHint().width());
    horizontal->addWidget(details);
    horizontal->setStretchFactor(0, 2);
    horizontal->setStretchFactor(1, 3);
    vertical->addWidget(horizontal);
    QTabWidget *tabs = buildTabs();
    vertical->addWidget(tabs);
    vertical->setStretchFactor(0, 3);
    vertical->setStretchFactor(1, 2);
    // Keeps a drag from shrinking a pane to nothing, so the minimum sizes set here hold.
    vertical->setChildrenCollapsible(false);
    // Measured once the pages exist; showTrackingBoxes later reads this minimum as the limit to
    // which the tabs may shrink.
    tabs->setMinimumHeight(eventsTabsMinimumHeight(*tabs));
    bodyLayout->addWidget(vertical);
}

// On a low screen the tabs give up what they have beyond their minimum until the details show
// every tracking box whole, the last row too (the rest of the details scroll).
bool frmEvents::showTrackingBoxes()
{
    auto *vertical = findChild<EventsSplitter *>();
    auto *details = findChild<QScrollArea *>(QStringLiteral("scrDetails"));
    if (!vertical || !details || vertical->count() != 2)
        return false;
    const QWidget *last = chkCandleLighting; // in the last row of the tracking boxes
    const auto *grid = qobject_cast<const QGridLayout *>(szrDetails->layout());
    // The bottom edge of the last row in the coordinates of the scrolled content. mapTo gives the
    // place as scrolled now, and adding the scroll bar's value takes the scrolling out again, so
    // the result is the same wherever the user has scrolled.
    const int below = last->mapTo(details->viewport(), QPoint(0, last->height())).y() + details->verticalScrollBar()->value()
                      + (grid ? std::max(0, grid->verticalSpacing()) : 0);
    // The upper pane's height at which that edge is just visible: the edge plus whatever the pane
    // has beyond the viewport.
    const int needed = below + vertical->widget(0)->height() - details->viewport()->height();
    const QList<int> sizes = vertical->sizes();
    const int total = sizes.at(0) + sizes.at(1);
    // With 420 needed, panes of 300 and 300 and a tab minimum of 220, top is min(420, 600 - 220) =
    // 380 and the split becomes 380 and 220. The next ask gets 380 again, which is no gain, and
    // returns false.
    const int top = std::min(needed, total - vertical->widget(1)->minimumHeight());
    // The details can only grow here. This is also what ends the repeated asks of the splitter.
    if (top <= sizes.at(0))
        return false;
    vertical->setSizes({top, total - top});
    return true;
}

QWidget *frmEvents::buildList()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("szrEventList"));
    auto *layout = new QVBoxLayout(panel);
    auto *top = new QHBoxLayout;
    cboShow = new QComboBox(panel);
    cboShow->setObjectName(QStringLiteral("cboShow"));
    // The width follows the fixed length of 12 characters and not the longest entry, so a long
    // honoured entry cannot widen the panel.
    cboShow->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboShow->setMinimumContentsLength(12);
    lblViewOptions = ViewOptions::newLink(panel);
    connect(lblViewOptions, &QLabel::linkActivated, this, [this] { lblViewOptions_Click(); });
    top->addWidget(captionFor(QStringLiteral("Show Events:"), cboShow, panel));
    top->addWidget(cboShow, 1);
    top->addWidget(lblViewOptions);
    layout->addLayout(top);

    grdEvents = new QTreeView(panel);
    grdEvents->setObjectName(QStringLiteral("grdEvents"));
    m_gridModel = new EventsGridModel(QStringLiteral("EventName"), grdEvents);
    // setModel creates the view's selection model, so the connection to selectionModel() further
    // down has to come after it.
    grdEvents->setModel(m_gridModel);
    grdEvents->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdEvents->setSelectionMode(QAbstractItemView::SingleSelection);
    grdEvents->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdEvents->setUniformRowHeights(true);
    layout->addWidget(captionFor(QStringLiteral("Events:"), grdEvents, panel));
    layout->addWidget(grdEvents, 1);
    // The attendance totals stay in view below the list, however low the window.
    auto *totals = new QHBoxLayout;
    auto *rsvp = new QGroupBox(panel);
    rsvp->setObjectName(QStringLiteral("fraRSVPTotals"));
    auto *invitees = new QGroupBox(panel);
    invitees->setObjectName(QStringLiteral("szrInviteeSummary"));
    m_totals.addRows(new QFormLayout(rsvp), new QFormLayout(invitees), QStringLiteral("Invitations Sent:"));
    totals->addWidget(rsvp);
    totals->addWidget(invitees);
    layout->addLayout(totals);

    // activated fires for a choice made by the user and not for setCurrentIndex, which is why
    // FillShowList calls LoadEvents itself.
    connect(cboShow, &QComboBox::activated, this, [this] {
        if (!flushFocused())
            return;
        LoadEvents();
    });
    connect(grdEvents->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &now, const QModelIndex &before) {
                // Skips moves made by the code under m_movingRow, and the loss of the current row
                // when the model is emptied or refilled.
                if (m_movingRow || !now.isValid() || now == before)
                    return;
                if (!storeDetailCell()) {
                    // a refused cell keeps the user on it, on the event it belongs to
                    m_movingRow = true;
                    // Going back emits currentRowChanged once more; the flag makes this handler
                    // ignore it, so the refused cell is not stored a second time.
                    grdEvents->setCurrentIndex(before);
                    m_movingRow = false;
                    return;
                }
                ShowEvent();
            });
    return panel;
}

void frmEvents::Form_Load()
{
    BusyCursor busy;
    m_loading = true;
    // An event asked for through DisplayEvent replaces the remembered one before LoadEvents looks
    // for it. The request is then cleared, so that it serves one opening.
    if (eventsPendingDisplay())
        m_currentEventId = *eventsPendingDisplay();
    eventsPendingDisplay().reset();
    // The screen's own connection, kept until closeEvent. LoadEvents, ShowEvent and the editors
    // opened from here work on it, so it must exist before the lists are filled.
    m_db = std::make_unique<CDBConnection>();
    createLists();
    m_journalDates->setDateFormat(dateFormat());
    m_journalDates->setTimeFormat(gridTimeFormat());
    // Tabs 2 to 5 start disabled. HideMenus hides the print tool of each tab that is still
    // disabled.
    for (int tab = 2; tab <= 5; ++tab)
        tabDetails->setTabEnabled(tab, false);
    // A failure is reported and the screen still opens; m_loaded is set either way, so closing
    // goes through the normal path.
    try {
        FillShowList(0);
        fillPlacePickers();
    } catch (const std::exception &error) {
        reportError(error, true);
    }
    tabDetails->setCurrentIndex(0);
    addPrintBand();
    m_loading = false;
    m_loaded = true;
}

void frmEvents::addPrintBand()
{
    frmMDI *window = frmMDI::instance();
    // A band that is already there was not added by this screen: m_bandAdded stays false and
    // removePrintBand will leave it alone.
    if (!window || window->band(QStringLiteral("subBandPrint")))
        return;
    // The order matters: HideMenus pairs the tools at positions 2 to 5 (aliyot, candles, food,
    // roles) with the detail tabs of the same index.
    window->AddBand(QStringLiteral("subBandPrint"), QString(),
                    {{200, QStringLiteral("btnEventJournal"), QStringLiteral("Event Journal")},
                     {201, QStringLiteral("btnEventNotes"), QStringLiteral("Event Notes")},
                     {202, QStringLiteral("btnAliyot"), QStringLiteral("Aliyot List")},
                     {203, QStringLiteral("btnCandleLighting"), QStringLiteral("Candle Lighting List")},
                     {204, QStringLiteral("btnFoodVolunteers"), QStringLiteral("Food Volunteers")},
                     {205, QStringLiteral("btnRoles"), QStringLiteral("Roles / Honors List")}});
    window->SetToolDropDown(QStringLiteral("btnPrint"), QStringLiteral("subBandPrint"));
    m_bandAdded = true;
}

void frmEvents::removePrintBand()
{
    // The flag makes the call repeatable, as both closeEvent and the destructor make it.
    if (!m_bandAdded)
        return;
    m_bandAdded = false;
    if (frmMDI *window = frmMDI::instance())
        window->RemoveBand(QStringLiteral("subBandPrint"));
}

// Rebuilds the Show choices, goes back to "All Events" and loads the list. A database error in
// reading the honoured entry is passed on to the caller, which reports it.
void frmEvents::FillShowList(qint32)
{
    QString honoured;
    {
        // A short-lived connection for this one text, closed at the end of the block before the
        // events are loaded.
        CDBConnection own;
        honoured = EventsList::honouredEntryText(own.DBConnection());
    }
    {
        const QSignalBlocker blocker(cboShow);
        cboShow->clear();
        cboShow->addItem(QStringLiteral("All Events"), -1);
        cboShow->addItem(QStringLiteral("Other Events"), 0);
        // Both this entry and "Other Events" carry the data 0, so LoadEvents tells them apart by
        // position: 1 is other, 2 is honoured. An entry inserted above them would shift that
        // mapping.
        if (!honoured.isEmpty())
            cboShow->addItem(honoured, 0);
        cboShow->setCurrentIndex(0);
    }
    LoadEvents();
}

void frmEvents::LoadEvents()
{
    CurrentContext *context = CurrentContext::instance();
    const EventsList::Show show = cboShow->currentIndex() == 1   ? EventsList::Show::Other
                                  : cboShow->currentIndex() == 2 ? EventsList::Show::Honoured
                                                                 : EventsList::Show::All;
    try {
        Connection &c = m_db->DBConnection();
        const EventsList::Options options =
            EventsList::fromSettings(show, context ? EventModel::SpecialTypes::of(*context) : EventModel::SpecialTypes{});
        // The new recordset replaces the old one only after the load has succeeded; if it throws,
        // the previous events stay in m_events.
        m_events = std::make_unique<Recordset>(EventsList::load(c, options));
        const CurrentContext *formats = context;
        // Filling the grid moves its current row. The flag holds the row handler back, so the
        // event is shown once, by the ShowEvent at the end.
        m_movingRow = true;
        Module1::FillEventsGrid(grdEvents, *m_events, c, m_currentEventId, dateFormat(),
                                formats ? formats->GridTimeFormat() : QString());
        m_movingRow = false;
    } catch (const std::exception &error) {
        // The flag must be cleared on this path too, or the grid would ignore the user's later row
        // changes.
        m_movingRow = false;
        reportError(error, true);
        return;
    }
    if (m_events->isEmpty()) {
        showEmpty();
        return;
    }
    for (const char *tool : {"btnAdd", "btnDelete", "btnMenu", "btnTimeLine", "btnPrint"})
        setTool(tool, true);
    setDetailsEnabled(true);
    ShowEvent();
}

void frmEvents::showEmpty()
{
    // Searches the whole screen, so line edits inside other editors are cleared as well.
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        edit->clear();
    txtLocation->clear();
    txtNotes->clear();
    for (QCheckBox *box : findChildren<QCheckBox *>()) {
        // Blocked so that unticking does not reach handlers that would take it for an edit by the
        // user.
        const QSignalBlocker blocker(box);
        box->setChecked(false);
    }
    setDetailsEnabled(false);
    for (DetailListModel *list : m_lists) {
        if (list)
            list->clear();
    }
    for (const char *tool : {"btnDelete", "btnMenu", "btnTimeLine", "btnPrint"})
        setTool(tool, false);
    setTool("btnAdd", true);
    // Eight zeros from the start: if the summary fails, the totals still show a full set of
    // numbers.
    QList<qint32> counts(8, 0);
    try {
        AttendanceSummary(0, counts, *m_db);
    } catch (const std::exception &error) {
        reportError(error, true);
    }
    ShowAttendanceTotals(counts);
}

void frmEvents::setDetailsEnabled(bool enabled)
{
    cboShow->setEnabled(enabled);
    grdEvents->setEnabled(enabled);
    szrDetails->setEnabled(enabled);
    tabDetails->setEnabled(enabled);
}

void frmEvents::ShowEvent()
{
    if (!m_events || m_events->isEmpty())
        return;
    BusyCursor busy;
    // Form_Load reaches this method with m_loading already true. Putting the former value back,
    // and not false, keeps the flag set until Form_Load itself ends.
    const bool wasLoading = m_loading;
    m_loading = true;
    try {
        // A heading row gives way to the first event below it.
        QModelIndex current = grdEvents->currentIndex();
        if (!current.isValid())
            current = m_gridModel->firstRow();
        // ID 0 marks a heading row. If no event follows it, the row stays current and
        // m_currentEventId becomes 0, so no record matches in the search below.
        if (EventsGridModel::partyIdOf(current) == 0) {
            const QModelIndex event = m_gridModel->firstEventFrom(current);
            if (event.isValid()) {
                // A child of a collapsed heading would be current but out of sight.
                if (event.parent().isValid())
                    grdEvents->expand(event.parent());
                m_movingRow = true;
                grdEvents->setCurrentIndex(event);
                m_movingRow = false;
                current = event;
            }
        }
        m_currentEventId = EventsGridModel::partyIdOf(current);
        CurrentContext *context = CurrentContext::instance();
        if (context) {
            context->setCurrentParty(current.siblingAtColumn(0).data().toString());
            context->setEventID(m_currentEventId);
        }
        // Looked up by ID, because a grid row number cannot serve as a recordset row: headings and
        // groups sit between the events.
        for (int row = 0; row < m_events->recordCount(); ++row) {
            if (m_events->at(row, QStringLiteral("PartyID")).toInt() == m_currentEventId) {
                showRow(row);
                break;
            }
        }
        QList<qint32> counts(8, 0);
        AttendanceSummary(m_currentEventId, counts, *m_db);
        ShowAttendanceTotals(counts);
        // Each event opens on the first tab, whose journal is loaded right after.
        tabDetails->setCurrentIndex(0);
        loadJournal();
    } catch (const std::exception &error) {
        // The exception may have come while the flag was set.
        m_movingRow = false;
        reportError(error, false);
    }
    m_loading = wasLoading;
}

void frmEvents::ShowAttendanceTotals(const QList<qint32> &counts)
{
    m_totals.show(counts);
}

void frmEvents::Display(qint32 PartyID, qint32)
{
    m_currentEventId = PartyID;
    // Before loading the ID is just kept; the LoadEvents run by Form_Load then selects that event.
    if (!m_loaded)
        return;
    if (flushFocused())
        LoadEvents();
}

void frmEvents::DisplayEvent(qint32 PartyID)
{
    // A closed screen may still exist for a while, but closeEvent has cleared m_loaded and
    // released its connection, so it is passed over and the screen is opened again.
    if (frmEvents *open = openEventsScreen(); open && open->m_loaded) {
        open->Display(PartyID);
        return;
    }
    if (CurrentContext *context = CurrentContext::instance())
        context->setEventID(PartyID);
    frmMDI *window = frmMDI::instance();
    if (!window)
        return;
    // Has to be set before the click, since Form_Load reads it while the screen opens. Clearing it
    // afterwards keeps an opening that did not happen from steering a later one.
    eventsPendingDisplay() = PartyID;
    window->ClickSlider(QStringLiteral("btnEvents"));
    eventsPendingDisplay().reset();
}

bool frmEvents::flushFocused()
{
    // The edited field goes first, then the cell being edited in a detail list. If the field is
    // refused the cell is not tried, and false tells the caller to stop.
    return m_save->flush() && storeDetailCell();
}

void frmEvents::lblViewOptions_Click()
{
    if (!flushFocused())
        return;
    if (frmViewOptions::SetOptions(ListKind::Events))
        LoadEvents();
}

// With numbered set, a DbError gives its full message and another exception a prefix, as in
// "Error: disk full"; without it the text is the plain description, "disk full".
void frmEvents::reportError(const std::exception &error, bool numbered)
{
    const auto *db = dynamic_cast<const DbError *>(&error);
    QString text;
    if (db)
        text = numbered ? EventErrors::message(*db) : EventErrors::description(*db);
    else
        text = numbered ? QStringLiteral("Error: ") + QString::fromStdString(error.what())
                        : QString::fromStdString(error.what());
    Notices::tellFailure(text, Prompts::Icon::Critical);
}

void frmEvents::callMember(ScreenMember member)
{
    switch (member) {
    case ScreenMember::Add: Add(); break;
    case ScreenMember::Delete: Delete(); break;
    case ScreenMember::MenuSelections: MenuSelections(); break;
    case ScreenMember::TimeLine: TimeLine(); break;
    case ScreenMember::HideMenus: HideMenus(); break;
    case ScreenMember::PrintEventJournal: PrintEventJournal(); break;
    case ScreenMember::PrintEventNotes: PrintEventNotes(); break;
    case ScreenMember::PrintEventAliyot: PrintEventAliyot(); break;
    case ScreenMember::PrintEventCandlelightingList: PrintEventCandlelightingList(); break;
    case ScreenMember::PrintEventFoodVolunteers: PrintEventFoodVolunteers(); break;
    case ScreenMember::PrintEventRoles: PrintEventRoles(); break;
    default: break;
    }
}

void frmEvents::Add()
{
    if (!flushFocused())
        return;
    // The returned ID becomes the current one, and the reload started by FillShowList looks for it
    // in the grid.
    m_currentEventId = frmAddEvent::Add();
    try {
        FillShowList(cboShow->currentData().toInt());
    } catch (const std::exception &error) {
        reportError(error, true);
    }
}

// Returns 0 when there is no event to act on; Delete, MenuSelections and TimeLine then do nothing.
// It reads the grid row and not m_currentEventId, so a heading row never acts on the event shown
// before it.
qint32 frmEvents::actionableEventId() const
{
    if (!m_events || m_events->isEmpty())
        return 0;
    return EventsGridModel::partyIdOf(grdEvents->currentIndex()); // 0 on a heading row
}

void frmEvents::Delete()
{
    if (!flushFocused())
        return;
    const qint32 partyId = actionableEventId();
    if (partyId == 0)
        return;
    const QString name = txtParty->text();
    if (!Notices::askYesNo(QStringLiteral("Are you sure that you want to delete Event \\ Party named ") + name
                           + QStringLiteral("?  Doing so will also permanently delete all information (i.e. invited "
                                            "guests, gifts received, task lists) ")
                           + QStringLiteral(" about the ") + name + QStringLiteral(".")))
        return;
    try {
        BusyCursor busy;
        // The database comes first: if the deletion throws, the grid still shows the event.
        EventEditing::deleteEvent(m_db->DBConnection(), partyId);
    } catch (const std::exception &error) {
        reportError(error, false);
        return;
    }
    // Removing the row can make another one current; the flag leaves showing it to the code below.
    m_movingRow = true;
    m_gridModel->removeEvent(partyId);
    m_movingRow = false;
    if (m_gridModel->rowCount() == 0) {
        // An empty recordset, so the isEmpty tests elsewhere treat the screen as having no events.
        m_events.reset(new Recordset);
        showEmpty();
        // Has to follow showEmpty, which blanks the line edits.
        lngEstNumGuests->setText(QStringLiteral("0"));
        return;
    }
    if (!grdEvents->currentIndex().isValid())
        grdEvents->setCurrentIndex(m_gridModel->firstRow());
    // m_events still holds the deleted record until the next LoadEvents. That does not disturb
    // ShowEvent, which searches for the ID of the current grid row.
    ShowEvent();
}

// The editors run their transaction on the screen's connection: the focused field is saved first,
// so no field save falls inside it.
void frmEvents::MenuSelections()
{
    if (!flushFocused() || !m_db)
        return;
    const qint32 partyId = actionableEventId();
    if (partyId == 0)
        return;
    frmMenu::EditSelections(grdEvents->currentIndex().siblingAtColumn(0).data().toString(), partyId, m_db->DBConnection());
}

void frmEvents::TimeLine()
{
    if (!flushFocused() || !m_db)
        return;
    const qint32 partyId = actionableEventId();
    if (partyId == 0)
        return;
    const CurrentContext *context = CurrentContext::instance();
    frmTimeLine::Edit(partyId, grdEvents->currentIndex().siblingAtColumn(0).data().toString(), m_db->DBConnection(),
                      context ? context->TimeFormat() : timeFormat(), context ? context->GridTimeFormat() : QString());
}

void frmEvents::HideMenus()
{
    frmMDI *window = frmMDI::instance();
    QMenu *band = window ? window->band(QStringLiteral("subBandPrint")) : nullptr;
    if (!band)
        return;
    const QList<QAction *> tools = band->actions();
    // The size test covers a band with fewer tools than expected. Journal and notes, at 0 and 1,
    // are left as they are.
    for (int page = 2; page <= 5 && page < tools.size(); ++page)
        tools.at(page)->setVisible(tabDetails->isTabEnabled(page));
}

void frmEvents::PrintEventJournal()
{
    printList(EventPrinting::List::Journal);
}

void frmEvents::PrintEventNotes()
{
    printList(EventPrinting::List::Notes);
}

void frmEvents::PrintEventAliyot()
{
    printList(EventPrinting::List::Aliyot);
}

void frmEvents::PrintEventCandlelightingList()
{
    printList(EventPrinting::List::CandleLighting);
}

void frmEvents::PrintEventFoodVolunteers()
{
    printList(EventPrinting::List::FoodVolunteers);
}

void frmEvents::PrintEventRoles()
{
    printList(EventPrinting::List::Roles);
}

void frmEvents::printList(EventPrinting::List list)
{
    // Pending edits are saved first, so that the report can read them from the database.
    if (!flushFocused() || !m_db || m_currentEventId == 0)
        return;
    const EventPrinting::Command command = EventPrinting::command(list, m_currentEventId);
    std::unique_ptr<IReportObject> report;
    try {
        BusyCursor busy;
        report = ReportMaker::newReport(command.reportName);
        const auto properties = EventPrinting::properties(command, {timeFormat(), dateFormat()},
                                                          m_db->DBConnection().connectionString(), txtParty->text());
        for (const auto &property : properties) {
            // A property the report refuses ends the preparation: the exception is caught below,
            // its text is shown and no preview opens.
            if (!report->setProperty(property.first, property.second))
                throw std::runtime_error(
                    QStringLiteral("The report %1 could not be prepared.").arg(command.title).toStdString());
        }
    } catch (const std::exception &error) {
        Notices::tellFailure(error, Prompts::Icon::Critical);
        return;
    }
    // The report is declared before the preview and so destroyed after it, staying alive for the
    // whole modal exec. The busy cursor has already gone with the try block.
    frmPreview preview(window());
    preview.RunReport(*report, 0);
    preview.exec();
}

void frmEvents::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() & Qt::AltModifier && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        // The result is not needed: the key is used up whether the save went through or was
        // refused.
        flushFocused();
        event->accept();
        return;
    }
    ChildScreen::keyPressEvent(event);
}

void frmEvents::closeEvent(QCloseEvent *event)
{
    // A refused edit keeps the window open. A screen that never loaded, or was already closed, has
    // nothing to save and skips the test.
    if (m_loaded && !flushFocused()) {
        event->ignore();
        return;
    }
    removePrintBand();
    for (DetailListModel *list : m_lists) {
        if (list)
            list->clear();
    }
    // The recordset is released before the connection it was loaded through, and the detail lists
    // are emptied before both.
    m_events.reset();
    m_db.reset();
    // Another screen may have registered itself since; its entry must stay.
    if (openEventsScreen() == this)
        openEventsScreen() = nullptr;
    // From here Display just remembers an ID, and DisplayEvent goes through the main window to
    // open the screen anew.
    m_loaded = false;
    event->accept();
}
