#include "events/frmevents.h"

#include "app/currentcontext.h"
#include "app/frmmdi.h"
#include "app/module1_lists.h"
#include "app/saveonleaving.h"
#include "events/eventediting.h"
#include "events/eventerrors.h"
#include "events/eventgridview.h"
#include "events/eventlists.h"
#include "events/eventmodel.h"
#include "events/eventprinting.h"
#include "events/eventsgrid.h"
#include "events/eventslist.h"
#include "events/frmaddevent.h"
#include "events/frmassignments.h"
#include "events/frmguestpicklist.h"
#include "events/frmmenu.h"
#include "events/frmtimeline.h"
#include "events/linecelldelegate.h"
#include "names/czeffunctions.h"
#include "platform/busycursor.h"
#include "platform/cdbconnection.h"
#include "platform/clock.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/dbvalue.h"
#include "platform/prompts.h"
#include "platform/recordset.h"
#include "platform/textlimits.h"
#include "report_ui/frmpreview.h"
#include "report_ui/reportmaker.h"
#include "reportdoc/reportinterface.h"
#include "widgets/dateeditors.h"
#include "widgets/frmviewoptions.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QValidator>
#include <QSignalBlocker>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <optional>

namespace {

// The detail tabs keep room for a tab strip, a row of buttons and a few rows of their list.
constexpr int eventsTabsMinimumHeight = 200;

const char *const eventsTabCaptions[6] = {"Journal", "Notes", "Aliyot", "Candle Lighting List", "Food Volunteers",
                                          "Roles / Honors"};

QPointer<frmEvents> &openEventsScreen()
{
    static QPointer<frmEvents> screen;
    return screen;
}

// The event the next opening of the screen shows (DisplayEvent while the screen is closed).
std::optional<qint32> &eventsPendingDisplay()
{
    static std::optional<qint32> partyId;
    return partyId;
}

QLabel *eventsCaption(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// Typing stops at 50 characters; a longer stored name shows whole and may be shortened.
class EventsNameValidator final : public QValidator
{
public:
    using QValidator::QValidator;
    qsizetype limit = 50;
    State validate(QString &text, int &) const override { return text.size() <= limit ? Acceptable : Invalid; }
};

QString eventsText(const Recordset &rows, int row, const char *field)
{
    return DbValue::toText(rows.at(row, QString::fromLatin1(field)));
}

// The lists of the pages, by page (the notes page has none).
const EventLists::List eventsPageLists[6] = {EventLists::List::Journal, EventLists::List::Journal, EventLists::List::Aliyot,
                                             EventLists::List::Candles, EventLists::List::Food,    EventLists::List::Roles};
const char *const eventsListGridNames[6] = {"vsfJournal", nullptr, "vsfAliyot", "vsfCandleLights", "grdFood", "grdRoles"};

// The editors of a list's text and number cells: at most what the column holds, whole numbers only
// where a number belongs.
LineCellDelegate *eventsListCellDelegate(EventLists::List list, QObject *parent)
{
    return new LineCellDelegate(
        [list](QLineEdit *line, const QModelIndex &index) {
            const EventLists::Column &column = EventLists::columns(list).at(index.column());
            if (column.cell == EventLists::Cell::Number)
                line->setValidator(new QIntValidator(-999999999, 999999999, line));
            else if (column.maxLength > 0)
                TextLimits::limit(line, column.maxLength);
        },
        parent);
}

} // namespace

void registerEventsScreens()
{
    ChildScreens::setFactory(QStringLiteral("frmEvents"), [] { return new frmEvents; });
}

frmEvents::frmEvents(QWidget *parent) : ChildScreen(QStringLiteral("frmEvents"), parent)
{
    setWindowTitle(QStringLiteral("Events"));
    buildUi();
    m_save = new SaveOnLeaving(this);
    watchEditors();
    openEventsScreen() = this;
}

frmEvents::~frmEvents()
{
    removePrintBand();
}

void frmEvents::setDateFormat(const QString &pattern)
{
    m_dateFormat = pattern;
    dtmEventDate->setDisplayFormat(pattern);
    m_journalDates->setDateFormat(pattern);
}

QString frmEvents::gridTimeFormat() const
{
    if (!m_gridTimeFormat.isEmpty())
        return m_gridTimeFormat;
    const CurrentContext *context = CurrentContext::instance();
    return context ? context->GridTimeFormat() : QString();
}

void frmEvents::setGridTimeFormat(const QString &pattern)
{
    m_gridTimeFormat = pattern;
    m_journalDates->setTimeFormat(gridTimeFormat());
}

void frmEvents::setTimeFormat(const QString &pattern)
{
    m_timeFormat = pattern;
    for (TimeField *field : dtmEventTime)
        field->setDisplayFormat(pattern);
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

    auto *vertical = new QSplitter(Qt::Vertical, body);
    auto *horizontal = new QSplitter(Qt::Horizontal, vertical);
    horizontal->addWidget(buildList());
    // The details scroll when the window is too low for them, so that the tabs below keep the
    // room they need.
    auto *details = new QScrollArea(horizontal);
    details->setObjectName(QStringLiteral("scrDetails"));
    details->setFrameShape(QFrame::NoFrame);
    details->setWidgetResizable(true);
    details->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    details->setWidget(buildDetails());
    details->setMinimumWidth(szrDetails->minimumSizeHint().width() + details->verticalScrollBar()->sizeHint().width());
    horizontal->addWidget(details);
    horizontal->setStretchFactor(0, 2);
    horizontal->setStretchFactor(1, 3);
    vertical->addWidget(horizontal);
    QWidget *tabs = buildTabs();
    vertical->addWidget(tabs);
    vertical->setStretchFactor(0, 3);
    vertical->setStretchFactor(1, 2);
    vertical->setChildrenCollapsible(false);
    tabs->setMinimumHeight(eventsTabsMinimumHeight);
    bodyLayout->addWidget(vertical);
}

QWidget *frmEvents::buildList()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("szrEventList"));
    auto *layout = new QVBoxLayout(panel);
    auto *top = new QHBoxLayout;
    cboShow = new QComboBox(panel);
    cboShow->setObjectName(QStringLiteral("cboShow"));
    cboShow->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboShow->setMinimumContentsLength(12);
    lblViewOptions = new QLabel(QStringLiteral("<a href=\"#\"><b>Options</b></a>"), panel);
    lblViewOptions->setObjectName(QStringLiteral("lblViewOptions"));
    lblViewOptions->setCursor(Qt::PointingHandCursor);
    connect(lblViewOptions, &QLabel::linkActivated, this, [this] { lblViewOptions_Click(); });
    top->addWidget(eventsCaption(QStringLiteral("Show Events:"), cboShow, panel));
    top->addWidget(cboShow, 1);
    top->addWidget(lblViewOptions);
    layout->addLayout(top);

    grdEvents = new QTreeView(panel);
    grdEvents->setObjectName(QStringLiteral("grdEvents"));
    m_gridModel = new EventsGridModel(QStringLiteral("EventName"), grdEvents);
    grdEvents->setModel(m_gridModel);
    grdEvents->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdEvents->setSelectionMode(QAbstractItemView::SingleSelection);
    grdEvents->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdEvents->setUniformRowHeights(true);
    layout->addWidget(eventsCaption(QStringLiteral("Events:"), grdEvents, panel));
    layout->addWidget(grdEvents, 1);

    connect(cboShow, &QComboBox::activated, this, [this] {
        if (!flushFocused())
            return;
        LoadEvents();
    });
    connect(grdEvents->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &now, const QModelIndex &before) {
                if (m_movingRow || !now.isValid() || now == before)
                    return;
                if (!storeDetailCell()) {
                    // a refused cell keeps the user on it, on the event it belongs to
                    m_movingRow = true;
                    grdEvents->setCurrentIndex(before);
                    m_movingRow = false;
                    return;
                }
                ShowEvent();
            });
    return panel;
}

QWidget *frmEvents::buildDetails()
{
    szrDetails = new QWidget(this);
    szrDetails->setObjectName(QStringLiteral("szrDetails"));
    auto *layout = new QGridLayout(szrDetails);
    const auto line = [this](const QString &name, int limit) {
        auto *edit = new QLineEdit(szrDetails);
        edit->setObjectName(name);
        if (limit > 0)
            TextLimits::limit(edit, limit);
        return edit;
    };
    txtParty = line(QStringLiteral("txtParty"), 0);
    txtParty->setValidator(new EventsNameValidator(txtParty));
    const int limits[6] = {100, 75, 0, 10, 50, 50};
    for (int i : {0, 1, 3, 4, 5})
        txtPInfo[i] = line(QStringLiteral("txtPInfo(%1)").arg(i), limits[i]);
    txtLocation = new QPlainTextEdit(szrDetails);
    txtLocation->setObjectName(QStringLiteral("txtPInfo(2)"));
    txtLocation->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtLocation->setTabChangesFocus(true);
    txtLocation->setMaximumHeight(64);
    TextLimits::limit(txtLocation, 255);
    dtmEventDate = new DateField(szrDetails);
    dtmEventDate->setObjectName(QStringLiteral("dtmEventDate"));
    dtmEventDate->setRefusesInvalidText(true);
    for (int i = 0; i < 2; ++i) {
        dtmEventTime[i] = new TimeField(szrDetails);
        dtmEventTime[i]->setObjectName(QStringLiteral("dtmEventTime(%1)").arg(i));
        dtmEventTime[i]->setRefusesInvalidText(true);
    }
    for (int i = 0; i < 4; ++i) {
        cboPInfo[i] = new QComboBox(szrDetails);
        cboPInfo[i]->setObjectName(QStringLiteral("cboPInfo(%1)").arg(i));
        cboPInfo[i]->setEditable(true);
        cboPInfo[i]->setInsertPolicy(QComboBox::NoInsert);
        TextLimits::limit(cboPInfo[i]->lineEdit(), 255); // City, State, Style and FoodService
    }
    cboPInfo[0]->setProperty("sorted", true);
    cboPInfo[1]->setProperty("sorted", true);
    cboPInfo[2]->addItems({QStringLiteral("Formal"), QStringLiteral("Semi-Formal"), QStringLiteral("Casual")});
    cboPInfo[3]->addItems({QStringLiteral("None"), QStringLiteral("Buffet"), QStringLiteral("Sit down")});
    lngEstNumGuests = line(QStringLiteral("lngEstNumGuests"), 9);
    lngEstNumGuests->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), lngEstNumGuests));
    chkAddTask = new QCheckBox(QStringLiteral("Add this event to the task list"), szrDetails);
    chkAddTask->setObjectName(QStringLiteral("chkAddTask"));

    int row = 0;
    const auto put = [&](const QString &caption, QWidget *field, int column = 0, int span = 1) {
        layout->addWidget(eventsCaption(caption, field, szrDetails), row, column);
        layout->addWidget(field, row, column + 1, 1, span);
    };
    put(QStringLiteral("Event Name:"), txtParty, 0, 3);
    ++row;
    put(QStringLiteral("Given By:"), txtPInfo[0], 0, 3);
    ++row;
    put(QStringLiteral("Date:"), dtmEventDate);
    ++row;
    put(QStringLiteral("Start Time:"), dtmEventTime[0]);
    put(QStringLiteral("End Time:"), dtmEventTime[1], 2);
    ++row;
    put(QStringLiteral("Theme:"), txtPInfo[1], 0, 3);
    ++row;
    put(QStringLiteral("Location:"), txtLocation, 0, 3);
    ++row;
    put(QStringLiteral("City:"), cboPInfo[0]);
    put(QStringLiteral("State:"), cboPInfo[1], 2);
    ++row;
    put(QStringLiteral("Postal Code:"), txtPInfo[3]);
    put(QStringLiteral("Country:"), txtPInfo[4], 2);
    ++row;
    put(QStringLiteral("Colors:"), txtPInfo[5]);
    put(QStringLiteral("Style:"), cboPInfo[2], 2);
    ++row;
    put(QStringLiteral("Food Service:"), cboPInfo[3]);
    put(QStringLiteral("Estimated # of Guests:"), lngEstNumGuests, 2);
    ++row;
    layout->addWidget(chkAddTask, row, 0, 1, 4);
    ++row;

    auto *options = new QGroupBox(szrDetails);
    options->setObjectName(QStringLiteral("szrEventOptions"));
    auto *optionsLayout = new QGridLayout(options);
    const auto box = [options](const QString &name, const QString &caption) {
        auto *check = new QCheckBox(caption, options);
        check->setObjectName(name);
        return check;
    };
    chkTrackInvitations = box(QStringLiteral("chkTrackInvitations"), QStringLiteral("Track Invitations?"));
    chkTrackBudget = box(QStringLiteral("chkTrackBudget"), QStringLiteral("Track Budget?"));
    chkTrackGifts = box(QStringLiteral("chkTrackGifts"), QStringLiteral("Track Gifts?"));
    chkTrackHonors = box(QStringLiteral("chkTrackHonors"), QStringLiteral("Assign Roles/Honors To Guests?"));
    chkTrackVolFood = box(QStringLiteral("chkTrackVolFood"), QStringLiteral("Track Food Volunteers?"));
    chkCandleLighting = box(QStringLiteral("chkCandleLighting"), QStringLiteral("Candle Lighting?"));
    optionsLayout->addWidget(chkTrackInvitations, 0, 0);
    optionsLayout->addWidget(chkTrackBudget, 1, 0);
    optionsLayout->addWidget(chkTrackGifts, 2, 0);
    optionsLayout->addWidget(chkTrackHonors, 0, 1);
    optionsLayout->addWidget(chkTrackVolFood, 1, 1);
    optionsLayout->addWidget(chkCandleLighting, 2, 1);
    layout->addWidget(options, row, 0, 1, 4);
    ++row;

    const QString households[3] = {QStringLiteral("Invitations Sent:"), QStringLiteral("Received:"), QStringLiteral("Outstanding:")};
    const QString guests[4] = {QStringLiteral("Invitees:"), QStringLiteral("Attending:"), QStringLiteral("Not Attending:"),
                               QStringLiteral("Outstanding:")};
    auto *rsvp = new QGroupBox(szrDetails);
    rsvp->setObjectName(QStringLiteral("fraRSVPTotals"));
    auto *invitees = new QGroupBox(szrDetails);
    invitees->setObjectName(QStringLiteral("szrInviteeSummary"));
    auto *rsvpLayout = new QFormLayout(rsvp);
    auto *inviteesLayout = new QFormLayout(invitees);
    for (int i = 0; i < 7; ++i) {
        QGroupBox *panel = i < 3 ? rsvp : invitees;
        lblValue[i] = new QLabel(QStringLiteral("0"), panel);
        lblValue[i]->setObjectName(QStringLiteral("lblValue(%1)").arg(i));
        lblValue[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        (i < 3 ? rsvpLayout : inviteesLayout)->addRow(i < 3 ? households[i] : guests[i - 3], lblValue[i]);
    }
    layout->addWidget(rsvp, row, 0, 1, 2);
    layout->addWidget(invitees, row, 2, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(3, 1);
    layout->setRowStretch(row + 1, 1);
    return szrDetails;
}

QWidget *frmEvents::buildTabs()
{
    tabDetails = new QTabWidget(this);
    tabDetails->setObjectName(QStringLiteral("tabDetails"));
    for (int i = 0; i < 6; ++i) {
        QWidget *page = i == 1 ? new QWidget(tabDetails) : buildListPage(i, tabDetails);
        page->setObjectName(QStringLiteral("tabPage(%1)").arg(i));
        tabDetails->addTab(page, QString::fromLatin1(eventsTabCaptions[i]));
        if (i == 1) {
            auto *layout = new QVBoxLayout(page);
            txtNotes = new QPlainTextEdit(page);
            txtNotes->setObjectName(QStringLiteral("txtPInfo(6)"));
            txtNotes->setTabChangesFocus(true);
            layout->addWidget(eventsCaption(QStringLiteral("Notes:"), txtNotes, page));
            layout->addWidget(txtNotes);
        }
    }
    connect(tabDetails, &QTabWidget::currentChanged, this, [this](int page) {
        const int left = m_shownPage;
        if (left == page)
            return;
        if (!storeDetailCell()) {
            // a refused cell keeps the user on it, on its page
            tabDetails->setCurrentIndex(left);
            return;
        }
        m_shownPage = page;
        tabDetails_Switch(left, page);
    });
    return tabDetails;
}

// A detail page: its buttons above its grid.
QWidget *frmEvents::buildListPage(int page, QWidget *parent)
{
    auto *widget = new QWidget(parent);
    auto *layout = new QVBoxLayout(widget);
    auto *buttons = new QHBoxLayout;
    // The aliyot page's button is cmdAdd(1); the others carry their page's number.
    const int index = page == 2 ? 1 : page;
    const auto button = [&](QPushButton *&slot, const char *name, const char *caption) {
        slot = new QPushButton(QString::fromLatin1(caption), widget);
        slot->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index));
        slot->setAutoDefault(false);
        buttons->addWidget(slot);
    };
    const bool addsRows = page == 0 || page == 4;
    button(cmdAdd[index], "cmdAdd", addsRows ? "Add" : page == 5 ? "&Edit..." : "Edit...");
    connect(cmdAdd[index], &QPushButton::clicked, this, [this, index] { cmdAdd_Click(index); });
    if (addsRows) {
        button(cmdDelete[index], "cmdDelete", "Delete");
        connect(cmdDelete[index], &QPushButton::clicked, this, [this, index] { cmdDelete_Click(index); });
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);

    const EventLists::List list = eventsPageLists[page];
    auto *grid = new EventGridView(widget);
    grid->setObjectName(QString::fromLatin1(eventsListGridNames[page]));
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                          | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    grid->setItemDelegate(eventsListCellDelegate(list, grid));
    if (list == EventLists::List::Journal) {
        m_journalDates = new DateTimeCellDelegate(grid);
        grid->setItemDelegateForColumn(EventLists::column(list, "EntryDate"), m_journalDates);
    }
    grid->verticalHeader()->setFixedWidth(EventLists::selectorWidth(list) / 15);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid->horizontalHeader()->setSectionResizeMode(list == EventLists::List::Aliyot ? QHeaderView::Interactive
                                                                                    : QHeaderView::Fixed);
    grid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grid, 1);
    m_listGrids[page] = grid;
    return widget;
}

// The lists live on the screen's connection.
void frmEvents::createLists()
{
    for (int page : {0, 2, 3, 4, 5}) {
        const EventLists::List list = eventsPageLists[page];
        m_lists[page] = new DetailListModel(m_db->DBConnection(), list, this);
        m_lists[page]->onFailure = [this](const DbError &error) { reportError(error, true); };
        EventGridView *grid = m_listGrids[page];
        grid->setModel(m_lists[page]);
        const QList<EventLists::Column> &columns = EventLists::columns(list);
        for (int column = 0; column < columns.size(); ++column) {
            grid->setColumnHidden(column, columns.at(column).cell == EventLists::Cell::Hidden);
            grid->setColumnWidthForHeading(column, columns.at(column).width / 15);
        }
    }
}

void frmEvents::Form_Load()
{
    BusyCursor busy;
    m_loading = true;
    if (eventsPendingDisplay())
        m_currentEventId = *eventsPendingDisplay();
    eventsPendingDisplay().reset();
    m_db = std::make_unique<CDBConnection>();
    createLists();
    m_journalDates->setDateFormat(m_dateFormat);
    m_journalDates->setTimeFormat(gridTimeFormat());
    for (int tab = 2; tab <= 5; ++tab)
        tabDetails->setTabEnabled(tab, false);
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

void frmEvents::fillPlacePickers()
{
    Connection &c = m_db->DBConnection();
    const char *columns[2] = {"City", "State"};
    for (int i = 0; i < 2; ++i) {
        const Recordset values = c.query(QStringLiteral("SELECT DISTINCT %1 FROM Parties WHERE %1 IS NOT NULL ORDER BY %1")
                                             .arg(QString::fromLatin1(columns[i])));
        const QString shown = cboPInfo[i]->currentText();
        cboPInfo[i]->clear();
        for (const QVariantList &row : values.rows())
            cboPInfo[i]->addItem(row.at(0).toString());
        cboPInfo[i]->setEditText(shown);
    }
}

void frmEvents::addPrintBand()
{
    frmMDI *window = frmMDI::instance();
    if (!window || window->band(QStringLiteral("subBandPrint")))
        return;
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
    if (!m_bandAdded)
        return;
    m_bandAdded = false;
    if (frmMDI *window = frmMDI::instance())
        window->RemoveBand(QStringLiteral("subBandPrint"));
}

void frmEvents::setTool(const char *tool, bool enabled)
{
    frmMDI *window = frmMDI::instance();
    if (!window)
        return;
    if (enabled)
        window->EnableTool(QString::fromLatin1(tool));
    else
        window->DisableTool(QString::fromLatin1(tool));
}

void frmEvents::FillShowList(qint32)
{
    QString honoured;
    {
        CDBConnection own;
        honoured = EventsList::honouredEntryText(own.DBConnection());
    }
    {
        const QSignalBlocker blocker(cboShow);
        cboShow->clear();
        cboShow->addItem(QStringLiteral("All Events"), -1);
        cboShow->addItem(QStringLiteral("Other Events"), 0);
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
        m_events = std::make_unique<Recordset>(EventsList::load(c, options));
        const CurrentContext *formats = context;
        m_movingRow = true;
        Module1::FillEventsGrid(grdEvents, *m_events, c, m_currentEventId, m_dateFormat,
                                formats ? formats->GridTimeFormat() : QString());
        m_movingRow = false;
    } catch (const std::exception &error) {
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
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        edit->clear();
    txtLocation->clear();
    txtNotes->clear();
    for (QCheckBox *box : findChildren<QCheckBox *>()) {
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
    QList<qint32> counts(8, 0);
    try {
        CZefFunctions().AttendanceSummary(0, counts, *m_db);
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
    const bool wasLoading = m_loading;
    m_loading = true;
    try {
        // A heading row gives way to the first event below it.
        QModelIndex current = grdEvents->currentIndex();
        if (!current.isValid())
            current = m_gridModel->firstRow();
        if (EventsGridModel::partyIdOf(current) == 0) {
            const QModelIndex event = m_gridModel->firstEventFrom(current);
            if (event.isValid()) {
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
        for (int row = 0; row < m_events->recordCount(); ++row) {
            if (m_events->at(row, QStringLiteral("PartyID")).toInt() == m_currentEventId) {
                showRow(row);
                break;
            }
        }
        QList<qint32> counts(8, 0);
        CZefFunctions().AttendanceSummary(m_currentEventId, counts, *m_db);
        ShowAttendanceTotals(counts);
        tabDetails->setCurrentIndex(0);
        loadJournal();
    } catch (const std::exception &error) {
        m_movingRow = false;
        reportError(error, false);
    }
    m_loading = wasLoading;
}

void frmEvents::showRow(int row)
{
    const Recordset &e = *m_events;
    const qint32 eventTypeId = e.at(row, QStringLiteral("EventTypeID")).toInt();
    if (CurrentContext *context = CurrentContext::instance())
        context->setEventTypeID(eventTypeId);
    const QString name = eventsText(e, row, "PartyName");
    static_cast<EventsNameValidator *>(const_cast<QValidator *>(txtParty->validator()))->limit = qMax<qsizetype>(50, name.size());
    txtParty->setText(name);
    txtParty->setCursorPosition(0);
    m_shownName = name;
    m_storedName = name;
    m_eventTypeId = eventTypeId;
    const char *lineColumns[6] = {"GivenBy", "Theme", nullptr, "PostalCode", "Country", "Colors"};
    for (int i : {0, 1, 3, 4, 5})
        txtPInfo[i]->setText(eventsText(e, row, lineColumns[i]));
    txtLocation->setPlainText(eventsText(e, row, "Address"));
    txtNotes->setPlainText(eventsText(e, row, "Notes"));
    m_storedDate = DbValue::toDate(e.at(row, QStringLiteral("Date")));
    dtmEventDate->setDate(m_storedDate);
    dtmEventTime[0]->setTime(DbValue::toTime(e.at(row, QStringLiteral("Time"))));
    dtmEventTime[1]->setTime(DbValue::toTime(e.at(row, QStringLiteral("EndTime"))));
    const char *comboColumns[4] = {"City", "State", "Style", "FoodService"};
    for (int i = 0; i < 4; ++i)
        cboPInfo[i]->setEditText(eventsText(e, row, comboColumns[i]));
    lngEstNumGuests->setText(QString::number(e.at(row, QStringLiteral("EstGuests")).toLongLong()));
    const auto tick = [](QCheckBox *box, const QVariant &value) {
        const QSignalBlocker blocker(box);
        box->setChecked(value.toInt() != 0);
    };
    tick(chkAddTask, e.at(row, QStringLiteral("AddToTaskList")));
    tick(chkTrackInvitations, e.at(row, QStringLiteral("TrackInvitations")));
    tick(chkTrackBudget, e.at(row, QStringLiteral("TrackBudget")));
    tick(chkTrackGifts, e.at(row, QStringLiteral("TrackGifts")));
    tick(chkTrackHonors, e.at(row, QStringLiteral("TrackHonors")));
    tick(chkTrackVolFood, e.at(row, QStringLiteral("TrackVolFood")));
    tick(chkCandleLighting, e.at(row, QStringLiteral("CandleLighting")));
    // What the boxes switch whoever sets them.
    tabDetails->setTabEnabled(3, chkCandleLighting->isChecked());
    tabDetails->setTabEnabled(4, chkTrackVolFood->isChecked());
    tabDetails->setTabEnabled(5, chkTrackHonors->isChecked());
    showTypeFlags(eventTypeId);
}

void frmEvents::showTypeFlags(qint32 eventTypeId)
{
    const Recordset flags = m_db->DBConnection().query(
        QStringLiteral("SELECT AliyotRequired, IsMitzvahEvent FROM EventTypes WHERE EventTypeID = ?"), {eventTypeId});
    if (flags.isEmpty())
        return;
    tabDetails->setTabEnabled(2, flags.at(0, 0).toInt() != 0);
    chkCandleLighting->setVisible(flags.at(0, 1).toInt() != 0);
}

void frmEvents::ShowAttendanceTotals(const QList<qint32> &counts)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    for (int i = 0; i < 7; ++i)
        lblValue[i]->setText(english.toString(counts.value(i)));
}

void frmEvents::Display(qint32 PartyID, qint32)
{
    m_currentEventId = PartyID;
    if (!m_loaded)
        return;
    if (flushFocused())
        LoadEvents();
}

void frmEvents::DisplayEvent(qint32 PartyID)
{
    if (frmEvents *open = openEventsScreen(); open && open->m_loaded) {
        open->Display(PartyID);
        return;
    }
    if (CurrentContext *context = CurrentContext::instance())
        context->setEventID(PartyID);
    frmMDI *window = frmMDI::instance();
    if (!window)
        return;
    eventsPendingDisplay() = PartyID;
    window->ClickSlider(QStringLiteral("btnEvents"));
    eventsPendingDisplay().reset();
}

void frmEvents::watchEditors()
{
    using TC = EventEditing::TextColumn;
    m_save->watch(txtParty, [this] { return saveName(); });
    const TC lineColumns[6] = {TC::GivenBy, TC::Theme, TC::Address, TC::PostalCode, TC::Country, TC::Colors};
    for (int i : {0, 1, 3, 4, 5}) {
        QLineEdit *field = txtPInfo[i];
        const TC column = lineColumns[i];
        m_save->watch(field, [this, field, column] {
            return saveEditor([&] { EventEditing::saveText(m_db->DBConnection(), m_currentEventId, column, field->text()); });
        });
    }
    m_save->watch(txtLocation, [this] {
        return saveEditor([&] { EventEditing::saveText(m_db->DBConnection(), m_currentEventId, TC::Address, txtLocation->toPlainText()); });
    });
    m_save->watch(txtNotes, [this] {
        return saveEditor([&] { EventEditing::saveText(m_db->DBConnection(), m_currentEventId, TC::Notes, txtNotes->toPlainText()); });
    });
    const TC comboColumns[4] = {TC::City, TC::State, TC::Style, TC::FoodService};
    for (int i = 0; i < 4; ++i) {
        QComboBox *combo = cboPInfo[i];
        const TC column = comboColumns[i];
        m_save->watch(combo, [this, combo, column] {
            const QString text = combo->currentText().trimmed();
            combo->setEditText(text);
            if (!text.isEmpty())
                Module1::AddComboItemIfMissing(combo, text);
            combo->setEditText(text);
            return saveEditor([&] { EventEditing::saveText(m_db->DBConnection(), m_currentEventId, column, text); });
        });
    }
    m_save->watch(dtmEventDate, [this] { return saveDate(); });
    for (int i = 0; i < 2; ++i)
        m_save->watch(dtmEventTime[i], [this, i] { return saveTime(i); });
    m_save->watch(lngEstNumGuests, [this] {
        return saveEditor([&] { EventEditing::saveEstGuests(m_db->DBConnection(), m_currentEventId, lngEstNumGuests->text()); });
    });
    for (QCheckBox *box : {chkTrackInvitations, chkTrackBudget, chkTrackGifts, chkTrackHonors, chkTrackVolFood})
        connect(box, &QCheckBox::clicked, this, [this, box](bool on) { trackingClicked(box, on); });
    connect(chkCandleLighting, &QCheckBox::clicked, this, [this](bool on) { candleClicked(on); });
    connect(chkAddTask, &QCheckBox::clicked, this, [this](bool on) { addTaskClicked(on); });
}

// Runs a save of a field; a failure is reported and the user goes on.
bool frmEvents::saveEditor(const std::function<void()> &save)
{
    if (!m_db || m_currentEventId == 0)
        return true;
    try {
        save();
    } catch (const std::exception &error) {
        reportError(error, true);
    }
    return true;
}

bool frmEvents::saveName()
{
    if (!m_db || m_currentEventId == 0)
        return true;
    const QString name = txtParty->text().trimmed();
    const QString gridName = grdEvents->currentIndex().siblingAtColumn(0).data().toString();
    if (name.isEmpty()) {
        txtParty->setText(m_storedName);
        return false;
    }
    EventEditing::AttendTask now{name, dtmEventDate->date(), dtmEventTime[0]->time()};
    try {
        EventEditing::rename(m_db->DBConnection(), m_currentEventId, m_shownName, now, chkAddTask->isChecked());
    } catch (const DbError &error) {
        if (error.isDuplicateKey()) {
            Prompts::current().message(QStringLiteral("You already have a party with this name.  You cannot have two parties with the same name."),
                                       Prompts::Buttons::Ok, Prompts::Icon::Warning);
            txtParty->setText(gridName);
        } else {
            reportError(error, true);
            txtParty->setText(m_storedName);
        }
        return false;
    }
    txtParty->setText(name);
    m_storedName = name;
    if (chkAddTask->isChecked())
        m_shownName = name;
    if (const QModelIndex current = grdEvents->currentIndex(); current.isValid())
        m_gridModel->setData(current.siblingAtColumn(0), name);
    return true;
}

bool frmEvents::saveDate()
{
    if (!m_db || m_currentEventId == 0)
        return true;
    if (!dtmEventDate->hasValidText()) {
        Prompts::current().message(QStringLiteral("You did not enter a valid date.  Please re-enter a valid date."),
                                   Prompts::Buttons::Ok, Prompts::Icon::Warning);
        return false;
    }
    const QDate date = dtmEventDate->date();
    if (date == m_storedDate)
        return true;
    BusyCursor busy;
    try {
        const QString name = txtParty->text().trimmed();
        const bool onTaskList = chkAddTask->isChecked();
        const qint32 answer = EventEditing::giveDate(m_db->DBConnection(), m_currentEventId, m_eventTypeId, m_shownName,
                                                     {name, date, dtmEventTime[0]->time()}, onTaskList);
        const QDate kept = answer == 2 ? m_storedDate : date;
        if (frmMDI *window = frmMDI::instance()) {
            window->statusTool(QStringLiteral("lblDaysLeft"))
                ->setText(EventEditing::countdown(Clock::current().today(), kept, txtParty->text()));
            window->RecalcLayout();
        }
        if (answer == 2)
            return false; // refused: the typed date stays, as a text box keeps its text
        m_storedDate = date;
        if (onTaskList)
            m_shownName = name;
    } catch (const std::exception &error) {
        reportError(error, true);
        return true;
    }
    QTimer::singleShot(0, this, [this] { LoadEvents(); });
    return true;
}

bool frmEvents::saveTime(int index)
{
    if (!m_db || m_currentEventId == 0)
        return true;
    if (!dtmEventTime[index]->hasValidText()) {
        Prompts::current().message(dtmEventTime[index]->refusalMessage(),
                                   Prompts::Buttons::Ok, Prompts::Icon::Warning);
        return false;
    }
    return saveEditor([&] {
        EventEditing::saveTime(m_db->DBConnection(), m_currentEventId, index, dtmEventTime[index]->time());
        UpdateEventTask();
    });
}

void frmEvents::UpdateEventTask()
{
    if (!chkAddTask->isChecked() || !m_db)
        return;
    const QString name = txtParty->text().trimmed();
    EventEditing::updateEventTask(m_db->DBConnection(), m_currentEventId, m_shownName,
                                  {name, dtmEventDate->date(), dtmEventTime[0]->time()});
    m_shownName = name;
}

void frmEvents::restoreBox(QCheckBox *box, bool checked)
{
    const QSignalBlocker blocker(box);
    box->setChecked(checked);
}

void frmEvents::trackingClicked(QCheckBox *box, bool on)
{
    if (!m_db || m_currentEventId == 0)
        return;
    using T = EventEditing::Tracking;
    const T column = box == chkTrackInvitations ? T::Invitations
                     : box == chkTrackBudget    ? T::Budget
                     : box == chkTrackGifts     ? T::Gifts
                     : box == chkTrackHonors    ? T::Honors
                                                : T::VolFood;
    try {
        EventEditing::saveTracking(m_db->DBConnection(), m_currentEventId, column, on);
    } catch (const std::exception &error) {
        restoreBox(box, !on);
        reportError(error, true);
        return;
    }
    if (box == chkTrackVolFood) {
        tabDetails->setTabEnabled(4, on);
        tabDetails->setCurrentIndex(on ? 4 : (tabDetails->isTabEnabled(3) ? 3 : 1));
    } else if (box == chkTrackHonors) {
        tabDetails->setTabEnabled(5, on);
        tabDetails->setCurrentIndex(on ? 5 : 1);
    }
}

void frmEvents::candleClicked(bool on)
{
    if (!m_db || m_currentEventId == 0)
        return;
    Connection &c = m_db->DBConnection();
    try {
        if (on) {
            EventEditing::addCandles(c, m_currentEventId);
            tabDetails->setTabEnabled(3, true);
            tabDetails->setCurrentIndex(3);
            return;
        }
        if (EventEditing::candleHolders(c, m_currentEventId) > 0
            && !Prompts::current().askYesNo(QStringLiteral("Are you sure you want to remove the candle lighting list from this "
                                                           "event?  You will lose any changes you have made to the candle "
                                                           "lighting list."))) {
            restoreBox(chkCandleLighting, true);
            return;
        }
        EventEditing::removeCandles(c, m_currentEventId);
        tabDetails->setTabEnabled(3, false);
        tabDetails->setCurrentIndex(1);
    } catch (const std::exception &error) {
        restoreBox(chkCandleLighting, !on);
        reportError(error, true);
    }
}

void frmEvents::addTaskClicked(bool on)
{
    if (!m_db || m_currentEventId == 0)
        return;
    const QString name = txtParty->text().trimmed();
    try {
        EventEditing::setOnTaskList(m_db->DBConnection(), m_currentEventId, on,
                                    {name, dtmEventDate->date(), dtmEventTime[0]->time()});
    } catch (const std::exception &error) {
        restoreBox(chkAddTask, !on);
        reportError(error, true);
        return;
    }
    if (on)
        m_shownName = name;
}

bool frmEvents::flushFocused()
{
    return m_save->flush() && storeDetailCell();
}

void frmEvents::lblViewOptions_Click()
{
    if (!flushFocused())
        return;
    if (frmViewOptions::SetOptions(2))
        LoadEvents();
}

void frmEvents::reportError(const std::exception &error, bool numbered)
{
    const auto *db = dynamic_cast<const DbError *>(&error);
    QString text;
    if (db)
        text = numbered ? EventErrors::message(*db) : EventErrors::description(*db);
    else
        text = numbered ? QStringLiteral("Error: ") + QString::fromStdString(error.what())
                        : QString::fromStdString(error.what());
    Prompts::current().message(text, Prompts::Buttons::Ok, Prompts::Icon::Critical);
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
    m_currentEventId = frmAddEvent::Add();
    try {
        FillShowList(cboShow->currentData().toInt());
    } catch (const std::exception &error) {
        reportError(error, true);
    }
}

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
    if (!Prompts::current().askYesNo(QStringLiteral("Are you sure that you want to delete Event \\ Party named ") + name
                                     + QStringLiteral("?  Doing so will also permanently delete all information (i.e. invited "
                                                      "guests, gifts received, task lists) ")
                                     + QStringLiteral(" about the ") + name + QStringLiteral(".")))
        return;
    try {
        BusyCursor busy;
        EventEditing::deleteEvent(m_db->DBConnection(), partyId);
    } catch (const std::exception &error) {
        reportError(error, false);
        return;
    }
    m_movingRow = true;
    m_gridModel->removeEvent(partyId);
    m_movingRow = false;
    if (m_gridModel->rowCount() == 0) {
        m_events.reset(new Recordset);
        showEmpty();
        lngEstNumGuests->setText(QStringLiteral("0"));
        return;
    }
    if (!grdEvents->currentIndex().isValid())
        grdEvents->setCurrentIndex(m_gridModel->firstRow());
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
                      context ? context->TimeFormat() : m_timeFormat, context ? context->GridTimeFormat() : QString());
}

void frmEvents::HideMenus()
{
    frmMDI *window = frmMDI::instance();
    QMenu *band = window ? window->band(QStringLiteral("subBandPrint")) : nullptr;
    if (!band)
        return;
    const QList<QAction *> tools = band->actions();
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
    if (!flushFocused() || !m_db || m_currentEventId == 0)
        return;
    const EventPrinting::Command command = EventPrinting::command(list, m_currentEventId);
    std::unique_ptr<IReportObject> report;
    try {
        BusyCursor busy;
        report = ReportMaker::newReport(command.reportName);
        const auto properties = EventPrinting::properties(command, {m_timeFormat, m_dateFormat},
                                                          m_db->DBConnection().connectionString(), txtParty->text());
        for (const auto &property : properties) {
            if (!report->setProperty(property.first, property.second))
                throw std::runtime_error(
                    QStringLiteral("The report %1 could not be prepared.").arg(command.title).toStdString());
        }
    } catch (const std::exception &error) {
        Prompts::current().message(QString::fromStdString(error.what()), Prompts::Buttons::Ok, Prompts::Icon::Critical);
        return;
    }
    frmPreview preview(window());
    preview.RunReport(*report, 0);
    preview.exec();
}

void frmEvents::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() & Qt::AltModifier && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        flushFocused();
        event->accept();
        return;
    }
    ChildScreen::keyPressEvent(event);
}

void frmEvents::closeEvent(QCloseEvent *event)
{
    if (m_loaded && !flushFocused()) {
        event->ignore();
        return;
    }
    removePrintBand();
    for (DetailListModel *list : m_lists) {
        if (list)
            list->clear();
    }
    m_events.reset();
    m_db.reset();
    if (openEventsScreen() == this)
        openEventsScreen() = nullptr;
    m_loaded = false;
    event->accept();
}

bool frmEvents::storeDetailCell()
{
    if (m_shownPage < 0 || m_shownPage >= 6 || !m_listGrids[m_shownPage])
        return true;
    return m_listGrids[m_shownPage]->storeOpenEditor();
}

void frmEvents::tabDetails_Switch(int OldPage, int NewPage)
{
    if (OldPage >= 0 && OldPage < 6 && m_listGrids[OldPage])
        m_listGrids[OldPage]->storeOpenEditor();
    if (OldPage >= 2 && OldPage <= 5 && m_lists[OldPage])
        m_lists[OldPage]->clear();
    if (NewPage >= 2 && NewPage <= 5)
        loadPageList(NewPage);
}

void frmEvents::loadJournal()
{
    if (!m_lists[0])
        return;
    try {
        m_lists[0]->load(m_currentEventId);
    } catch (const DbError &error) {
        m_lists[0]->clear();
        reportError(error, true);
    }
}

void frmEvents::loadPageList(int page)
{
    if (!m_lists[page] || !m_db || m_currentEventId == 0)
        return;
    BusyCursor busy;
    try {
        m_lists[page]->load(m_currentEventId);
        if (page == 3)
            m_lists[page]->setHeading(EventLists::column(EventLists::List::Candles, "Relationship"),
                                      EventLists::relationHeading(m_db->DBConnection(), m_currentEventId));
    } catch (const DbError &error) {
        m_lists[page]->clear();
        reportError(error, true);
        return;
    }
    arrangePageList(page, true);
}

void frmEvents::arrangePageList(int page, bool entering)
{
    EventGridView *grid = m_listGrids[page];
    const EventLists::List list = eventsPageLists[page];
    grid->clearSpans();
    const int key = EventLists::mergeKey(list);
    const QList<EventLists::Column> &columns = EventLists::columns(list);
    for (int column = 0; key >= 0 && column < columns.size(); ++column) {
        if (!columns.at(column).merged || columns.at(column).cell == EventLists::Cell::Hidden)
            continue;
        for (const EventLists::Run &run : EventLists::mergedRuns(m_lists[page]->rows(), key, column))
            grid->setSpan(run.first, column, run.count, 1);
    }
    if (entering && list == EventLists::List::Candles) {
        for (int column = 0; column < columns.size(); ++column) {
            if (columns.at(column).cell != EventLists::Cell::Hidden)
                grid->resizeColumnToContents(column);
        }
    }
}

void frmEvents::cmdAdd_Click(int Index)
{
    if (!flushFocused() || !m_db || m_currentEventId == 0)
        return;
    switch (Index) {
    case 0: AddJournalEntry(); break;
    case 1: editAssignments(2, 2); break;
    case 3: editAssignments(3, 1); break;
    case 4: addFoodVolunteers(); break;
    case 5: editAssignments(5, 4); break;
    default: break;
    }
}

void frmEvents::cmdDelete_Click(int Index)
{
    if (Index == 0)
        DeleteJournal();
    else if (Index == 4)
        DeleteFoodItem();
}

// The dialog works on a connection of its own and commits or rolls back by itself; the list is read
// again after OK and Cancel alike.
void frmEvents::editAssignments(int page, qint32 assignWhat)
{
    m_listGrids[page]->storeOpenEditor();
    frmAssignments::Display(m_currentEventId, assignWhat);
    try {
        m_lists[page]->reload();
    } catch (const DbError &error) {
        m_lists[page]->clear();
        reportError(error, true);
        return;
    }
    arrangePageList(page, false);
}

void frmEvents::addFoodVolunteers()
{
    m_listGrids[4]->storeOpenEditor();
    const qint32 guestId = frmGuestPicklist::Display(m_currentEventId);
    if (guestId == 0)
        return;
    DetailListModel *food = m_lists[4];
    try {
        food->reload();
    } catch (const DbError &error) {
        food->clear();
        reportError(error, true);
        return;
    }
    int row = food->findRow("GuestID", guestId);
    if (row < 0 && food->rowCount() > 0)
        row = 0;
    if (row >= 0)
        m_listGrids[4]->setCurrentIndex(food->index(row, EventLists::column(EventLists::List::Food, "FoodItem")));
}

void frmEvents::AddJournalEntry()
{
    if (!m_db || m_currentEventId == 0 || !m_lists[0])
        return;
    EventGridView *grid = m_listGrids[0];
    grid->storeOpenEditor();
    DetailListModel *journal = m_lists[0];
    try {
        const qint64 entryId = EventLists::addJournalEntry(m_db->DBConnection(), m_currentEventId, Clock::current().now());
        journal->reload();
        const int row = journal->findRow("EntryID", entryId);
        grid->setFocus();
        if (row >= 0)
            grid->setCurrentIndex(journal->index(row, EventLists::column(EventLists::List::Journal, "Entry")));
    } catch (const DbError &error) {
        reportError(error, true);
    }
}

void frmEvents::DeleteJournal()
{
    deleteListRow(0, "EntryID");
}

void frmEvents::DeleteFoodItem()
{
    deleteListRow(4, "FoodItemID");
}

// Deletes the row of the grid's current row; it leaves the grid once its database row is gone.
void frmEvents::deleteListRow(int page, const char *keyField)
{
    DetailListModel *list = m_lists[page];
    if (!m_db || !list || list->rowCount() == 0)
        return;
    EventGridView *grid = m_listGrids[page];
    grid->storeOpenEditor();
    const int row = grid->currentIndex().row();
    if (row < 0 || row >= list->rowCount())
        return;
    const qint64 key = list->rows().at(row).value(EventLists::column(list->list(), keyField)).toLongLong();
    try {
        if (page == 0)
            EventLists::deleteJournalEntry(m_db->DBConnection(), key);
        else
            EventLists::deleteFoodItem(m_db->DBConnection(), key);
    } catch (const DbError &error) {
        reportError(error, true);
        return;
    }
    list->removeListRow(row);
}
