/*
 * Shows and records the replies of invited households to one event. Picking an event or category
 * ends in LoadInviteeList, which fills the household list; the list's current row leads to
 * lstInvitees_Click, which loads that household's guests, details and rooms. m_party,
 * m_householdKey and m_shownRow hold what is on show, and the save functions write to that
 * household. Edits go straight to the database: grid cells through the models' onEdit hooks, the
 * other fields through m_save when they are left. Handlers that switch household, event or tab
 * therefore call m_save->flush() first and stay where they are when it returns false. Form_Load
 * opens m_db and closeEvent drops it.
 */
#include "invitations/frmrsvps.h"

#include "app/model/currentcontext.h"
#include "app/model/gridrows.h"
#include "app/module1_lists.h"
#include "app/programkeys.h"
#include "app/saveonleaving.h"
#include "events/frmmenu.h"
#include "events/frmtimeline.h"
#include "events/model/attendancechanges.h"
#include "events/model/attendancesummary.h"
#include "events/model/eventerrors.h"
#include "invitations/model/rsvpgridmodels.h"
#include "invitations/model/rsvpstore.h"
#include "invitations/rsvpgrids.h"
#include "invitations/rsvptravelfields.h"
#include "names/module1_names.h"
#include "platform/busycursor.h"
#include "platform/cdbconnection.h"
#include "platform/dberror.h"
#include "platform/prompts.h"
#include "widgets/dateeditors.h"
#include "widgets/elidingcombo.h"
#include "widgets/frmviewoptions.h"
#include "widgets/gridcolumns.h"
#include "widgets/keyedlist.h"
#include "widgets/notices.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QLabel *rsvpCaption(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

// The order matters: buildUi creates the fields, m_save must exist before watchEditors registers
// them with it, and the application-wide filter goes in last, when the widgets that eventFilter
// looks at exist. closeEvent takes that filter out again.
frmRSVPs::frmRSVPs(QWidget *parent) : FormattedScreen(QStringLiteral("frmRSVPs"), parent)
{
    setWindowTitle(QStringLiteral("RSVPs"));
    buildUi();
    m_save = new SaveOnLeaving(this);
    watchEditors();
    qApp->installEventFilter(this);
}

frmRSVPs::~frmRSVPs() = default;

void frmRSVPs::dateFormatChanged()
{
    m_travel.setDateFormat(dateFormat());
}

void frmRSVPs::timeFormatChanged()
{
    m_travel.setTimeFormat(timeFormat());
}

void frmRSVPs::buildUi()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("szrBackground"));
    root->addWidget(body, 1);
    auto *layout = new QVBoxLayout(body);

    lblHeader = ChildScreen::addHeader(layout, body, QStringLiteral("RSVPs for:"));
    QFont headerFont = lblHeader->font();
    headerFont.setPointSizeF(13.5);
    headerFont.setBold(true);
    lblHeader->setFont(headerFont);
    cboParties = new ElidingComboBox(lblHeader);
    cboParties->setObjectName(QStringLiteral("cboParties"));
    cboParties->setSizeAdjustPolicy(QComboBox::AdjustToContents); // an event name and its date show whole
    cboParties->setMinimumContentsLength(28);
    QHBoxLayout *headerRow = ChildScreen::addHeaderPicker(lblHeader, cboParties);
    headerRow->addStretch(1);
    lblViewOptions = ViewOptions::newLink(lblHeader, ViewOptions::LinkPlace::Band);
    headerRow->addWidget(lblViewOptions);

    auto *columns = new QHBoxLayout;
    layout->addLayout(columns, 1);

    auto *left = new QVBoxLayout;
    cboShowCtgry = new QComboBox(body);
    cboShowCtgry->setObjectName(QStringLiteral("cboShowCtgry"));
    cboShowCtgry->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboShowCtgry->setMinimumContentsLength(16);
    lstInvitees = new QListWidget(body);
    lstInvitees->setObjectName(QStringLiteral("lstInvitees"));
    lstInvitees->setSelectionMode(QAbstractItemView::SingleSelection);
    left->addWidget(rsvpCaption(QStringLiteral("Show by Category:"), cboShowCtgry, body));
    left->addWidget(cboShowCtgry);
    left->addWidget(rsvpCaption(QStringLiteral("Invitees:"), lstInvitees, body));
    left->addWidget(lstInvitees, 1);
    columns->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    lblInvitees = new QLabel(body);
    lblInvitees->setObjectName(QStringLiteral("lblInvitees"));
    lblInvitees->setFrameShape(QFrame::Box);
    lblInvitees->setToolTip(QStringLiteral("RSVP Information for..."));
    right->addWidget(rsvpCaption(QStringLiteral("RSVP Information for..."), lblInvitees, body));
    right->addWidget(lblInvitees);
    chkRSVP = new QCheckBox(QStringLiteral("RSVP Received?"), body);
    chkRSVP->setObjectName(QStringLiteral("chkRSVP"));
    right->addWidget(chkRSVP);

    vsfRSVPDetail = new QTableView(body);
    vsfRSVPDetail->setObjectName(QStringLiteral("vsfRSVPDetail"));
    vsfRSVPDetail->setAccessibleName(QStringLiteral("Guests"));
    m_guests = new RsvpGuestModel(vsfRSVPDetail);
    vsfRSVPDetail->setModel(m_guests);
    vsfRSVPDetail->setItemDelegateForColumn(RsvpGuestModel::MenuSelection, new RsvpMenuDelegate(vsfRSVPDetail));
    vsfRSVPDetail->setItemDelegateForColumn(RsvpGuestModel::Attending, new RsvpCheckDelegate(vsfRSVPDetail));
    vsfRSVPDetail->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                                   | QAbstractItemView::EditKeyPressed);
    vsfRSVPDetail->setSelectionMode(QAbstractItemView::SingleSelection);
    vsfRSVPDetail->verticalHeader()->setFixedWidth(14);
    vsfRSVPDetail->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    vsfRSVPDetail->setColumnHidden(RsvpGuestModel::Selector, true);
    vsfRSVPDetail->setColumnHidden(RsvpGuestModel::GuestID, true);
    // Hidden until loadMenuColumn finds that the event requires a menu choice.
    vsfRSVPDetail->setColumnHidden(RsvpGuestModel::MenuSelection, true);
    right->addWidget(vsfRSVPDetail, 2);

    auto *totals = new QHBoxLayout;
    fraRSVPTotals = new QFrame(body);
    fraRSVPTotals->setObjectName(QStringLiteral("fraRSVPTotals"));
    szrInviteeSummary = new QFrame(body);
    szrInviteeSummary->setObjectName(QStringLiteral("szrInviteeSummary"));
    QFormLayout *panels[2] = {};
    // Panel 0 is the totals frame and panel 1 the invitee summary. The bold title row is added
    // here, before m_totals adds its rows, so it stands on top; cboShowCtgry_Click later replaces
    // "For:" in both with the category's name.
    for (int p = 0; p < 2; ++p) {
        QWidget *panel = p == 0 ? fraRSVPTotals : szrInviteeSummary;
        static_cast<QFrame *>(panel)->setFrameShape(QFrame::StyledPanel);
        panels[p] = new QFormLayout(panel);
        lblSummary[p] = new QLabel(QStringLiteral("For:"), panel);
        lblSummary[p]->setObjectName(QStringLiteral("lblSummary(%1)").arg(p));
        QFont bold = lblSummary[p]->font();
        bold.setBold(true);
        lblSummary[p]->setFont(bold);
        panels[p]->addRow(lblSummary[p]);
        totals->addWidget(panel, 1);
    }
    m_totals.addRows(panels[0], panels[1], QStringLiteral("Invitations:"));
    right->addLayout(totals);

    tabRSVPInfo = new QTabWidget(body);
    tabRSVPInfo->setObjectName(QStringLiteral("tabRSVPInfo"));
    tabRSVPInfo->addTab(m_travel.buildTravelPage(tabRSVPInfo), QStringLiteral("&Travel Info."));
    tabRSVPInfo->addTab(buildHotelPage(), QStringLiteral("H&otel"));
    // Note 1 is stored as RSVPNote; note 0, placed on the hotel page, is stored as AccNote.
    // watchEditors relies on this numbering.
    tabRSVPInfo->addTab(m_travel.buildNote(1, tabRSVPInfo), QStringLiteral("RS&VP Note"));
    // The tab strip takes the focus on a click, so the field being left is saved (or refuses) once.
    tabRSVPInfo->tabBar()->setFocusPolicy(Qt::StrongFocus);
    tabRSVPInfo->tabBar()->installEventFilter(this);
    right->addWidget(tabRSVPInfo, 2);
    columns->addLayout(right, 3);

    // The hook writes the cell to the database before the model takes the value, and its result
    // tells the model whether the write succeeded. A column other than Attending is handled as the
    // menu choice.
    m_guests->onEdit = [this](int row, int column, const QVariant &value) {
        return column == RsvpGuestModel::Attending ? writeAttending(row, value.toBool()) : writeMenu(row, value);
    };

    // Qt emits activated for a choice by the user, not for setCurrentIndex. The handlers can thus
    // put a refused choice back without being called again, and Form_Load has to call
    // cboShowCtgry_Click itself.
    connect(cboParties, &QComboBox::activated, this, [this] { cboParties_Click(); });
    connect(cboShowCtgry, &QComboBox::activated, this, [this] { cboShowCtgry_Click(); });
    // currentRowChanged, unlike activated, also comes when code moves the row. m_fillingList mutes
    // it while the list is filled or put back; moveHousehold leaves it unmuted, because that
    // signal is what loads the next household.
    connect(lstInvitees, &QListWidget::currentRowChanged, this, [this] {
        if (!m_fillingList)
            lstInvitees_Click();
    });
    // toggled fires on setChecked too, so code that changes the box without wanting chkRSVP_Click
    // to run must block its signals.
    connect(chkRSVP, &QCheckBox::toggled, this, [this](bool on) { chkRSVP_Click(on); });
    connect(lblViewOptions, &QLabel::linkActivated, this, [this] { lblViewOptions_Click(); });
}

// Needs tabRSVPInfo to exist already, as the page is created as its child. Besides the rooms grid
// it places the hotel fields and hotel note that m_travel owns the pointers to, and that
// watchEditors registers later.
QWidget *frmRSVPs::buildHotelPage()
{
    auto *page = new QWidget(tabRSVPInfo);
    page->setObjectName(QStringLiteral("pageHotel"));
    auto *layout = new QGridLayout(page);
    layout->addLayout(m_travel.buildHotelForm(page), 0, 0, 2, 1);

    auto *buttons = new QHBoxLayout;
    const QString captions[2] = {QStringLiteral("Add Room"), QStringLiteral("Delete Room")};
    for (int i = 0; i < 2; ++i) {
        cmdRooms[i] = new QPushButton(captions[i], page);
        cmdRooms[i]->setObjectName(QStringLiteral("cmdRooms(%1)").arg(i));
        buttons->addWidget(cmdRooms[i]);
        // The index is captured by value, since the loop variable is gone when the button is
        // clicked: 0 adds a room, 1 deletes one.
        connect(cmdRooms[i], &QPushButton::clicked, this, [this, i] { cmdRooms_Click(i); });
    }
    buttons->addStretch(1);
    layout->addLayout(buttons, 0, 1);
    vsfRooms = new QTableView(page);
    vsfRooms->setObjectName(QStringLiteral("vsfRooms"));
    vsfRooms->setAccessibleName(QStringLiteral("Hotel Rooms"));
    m_rooms = new RsvpRoomsModel(vsfRooms);
    vsfRooms->setModel(m_rooms);
    vsfRooms->setItemDelegate(new RsvpRoomDelegate(vsfRooms));
    vsfRooms->setItemDelegateForColumn(RsvpRoomsModel::NonSmoking, new RsvpCheckDelegate(vsfRooms));
    vsfRooms->setSelectionMode(QAbstractItemView::SingleSelection);
    vsfRooms->verticalHeader()->setFixedWidth(14);
    vsfRooms->setColumnHidden(RsvpRoomsModel::Selector, true);
    vsfRooms->setColumnHidden(RsvpRoomsModel::PartyGroupID, true);
    layout->addWidget(vsfRooms, 1, 1);

    QPlainTextEdit *hotelNotes = m_travel.buildNote(0, page);
    hotelNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(rsvpCaption(QStringLiteral("Hotel Notes:"), hotelNotes, page), 2, 0, 1, 2);
    layout->addWidget(hotelNotes, 3, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);

    m_rooms->onEdit = [this](int row, int column, const QVariant &value) {
        using C = RsvpStore::RoomColumn;
        // Maps the grid column to the stored one; whatever is neither RoomType nor NumNights is
        // written as NonSmoking, so a further editable column needs its own case here.
        const C which = column == RsvpRoomsModel::RoomType ? C::RoomType : column == RsvpRoomsModel::NumNights ? C::NumNights : C::NonSmoking;
        try {
            RsvpStore::updateRoom(m_db->DBConnection(), m_rooms->rooms().at(row).hotelRoomId, which, value);
        } catch (const std::exception &error) {
            reportFailure(error);
            return false;
        }
        return true;
    };
    return page;
}

// Registers each field with the function that stores it. The function's result says whether the
// field may be left: true lets the user go on, false makes flush() fail and holds the user at the
// field. Among these functions just the date and time ones return false, for text that is not
// valid.
void frmRSVPs::watchEditors()
{
    using T = RsvpStore::TextColumn;
    for (int i = 0; i < 5; ++i) {
        m_save->watch(m_travel.cboTravel[i], [this, i] { return saveTravelCombo(i); });
        Module1::AutoCompleteWhileTyping(m_travel.cboTravel[i], m_travel.cboTravel[i]->lineEdit());
    }
    for (int i = 0; i < 2; ++i) {
        QLineEdit *number = m_travel.txtCarrierNo[i];
        const T column = i == 0 ? T::ACarrierNo : T::DCarrierNo;
        // The outer lambda runs long after the loop has ended and so copies the widget pointer and
        // the column. The inner one may capture by reference, because saveField calls it before
        // returning.
        m_save->watch(number, [this, number, column] {
            return saveField([&](qint32 key) { RsvpStore::saveText(m_db->DBConnection(), key, column, number->text()); });
        });
        QPlainTextEdit *note = m_travel.txtRSVPInfo[i];
        const T noteColumn = i == 0 ? T::AccNote : T::RSVPNote;
        m_save->watch(note, [this, note, noteColumn] {
            return saveField([&](qint32 key) { RsvpStore::saveText(m_db->DBConnection(), key, noteColumn, note->toPlainText()); });
        });
        QCheckBox *box = m_travel.chkTravel[i];
        const auto flag = i == 0 ? RsvpStore::FlagColumn::Pickup : RsvpStore::FlagColumn::DropOff;
        m_save->watch(box, [this, box, flag] {
            return saveField([&](qint32 key) { RsvpStore::saveFlag(m_db->DBConnection(), key, flag, box->isChecked()); });
        });
    }
    using D = RsvpStore::DateColumn;
    m_save->watch(m_travel.dtmADate, [this] { return saveDateField(m_travel.dtmADate, int(D::ADate)); });
    m_save->watch(m_travel.dtmDDate, [this] { return saveDateField(m_travel.dtmDDate, int(D::DDate)); });
    m_save->watch(m_travel.dtmCheckInOut[0], [this] { return saveDateField(m_travel.dtmCheckInOut[0], int(D::CheckInDate)); });
    m_save->watch(m_travel.dtmCheckInOut[1], [this] { return saveDateField(m_travel.dtmCheckInOut[1], int(D::CheckOutDate)); });
    m_save->watch(m_travel.dtmATime, [this] { return saveTimeField(m_travel.dtmATime, int(RsvpStore::TimeColumn::ATime)); });
    m_save->watch(m_travel.dtmDTime, [this] { return saveTimeField(m_travel.dtmDTime, int(RsvpStore::TimeColumn::DTime)); });
}

// Writes a field of the shown household; a refused value is reported and the user goes on.
bool frmRSVPs::saveField(const std::function<void(qint32 partyGroupId)> &save)
{
    // Before the database is opened, after it is closed, or with no household shown there is
    // nothing to write, and true lets the field be left.
    if (!m_db || m_householdKey == 0)
        return true;
    try {
        save(m_householdKey);
    } catch (const std::exception &error) {
        reportFailure(error);
    }
    return true;
}

// Stores the trimmed text of one travel combo in the column at the same position of the table
// below: index 0 goes to ALocation, index 4 to Hotel. The order of the table must match the order
// of m_travel.cboTravel. A failed write is reported, and the user may still leave the field.
bool frmRSVPs::saveTravelCombo(int index)
{
    static const RsvpStore::TextColumn columns[5] = {RsvpStore::TextColumn::ALocation, RsvpStore::TextColumn::ACarrier,
                                                     RsvpStore::TextColumn::DLocation, RsvpStore::TextColumn::DCarrier,
                                                     RsvpStore::TextColumn::Hotel};
    if (!m_db || m_householdKey == 0)
        return true;
    const QString text = m_travel.cboTravel[index]->currentText().trimmed();
    // Puts the trimmed text back, so the field shows exactly what is stored: " Rome " becomes
    // "Rome" in both places.
    m_travel.cboTravel[index]->setEditText(text);
    try {
        RsvpStore::saveText(m_db->DBConnection(), m_householdKey, columns[index], text);
    } catch (const std::exception &error) {
        reportFailure(error);
        return true;
    }
    // Reached after a successful write only, so a text that was not stored is not added to the
    // lists. An emptied field is stored too, but adds no entry.
    if (!text.isEmpty())
        m_travel.addToLists(index, text);
    return true;
}

// Text that is not a valid date is told to the user and returns false, which keeps the field open
// for correction. A valid date that the database refuses is different: saveField reports it and
// returns true. The column travels as an int and is cast back to DateColumn, so callers must pass
// a value of that enumeration.
bool frmRSVPs::saveDateField(DateField *field, int column)
{
    if (!m_db || m_householdKey == 0)
        return true;
    if (!field->hasValidText()) {
        Notices::inform(field->refusalMessage(), Prompts::Icon::Warning);
        return false;
    }
    return saveField([&](qint32 key) {
        RsvpStore::saveDate(m_db->DBConnection(), key, RsvpStore::DateColumn(column), field->date());
    });
}

// Follows the rules of saveDateField, with TimeColumn as the enumeration behind the int.
bool frmRSVPs::saveTimeField(TimeField *field, int column)
{
    if (!m_db || m_householdKey == 0)
        return true;
    if (!field->hasValidText()) {
        Notices::inform(field->refusalMessage(), Prompts::Icon::Warning);
        return false;
    }
    return saveField([&](qint32 key) {
        RsvpStore::saveTime(m_db->DBConnection(), key, RsvpStore::TimeColumn(column), field->time());
    });
}

// Opens the connection first, since the loading below reads through it. Events are filled before
// categories because cboShowCtgry_Click loads households only for an event already picked.
// m_loaded stays false meanwhile, so the handlers called from here skip the flush; it is set even
// after a failure, which has been reported by then.
void frmRSVPs::Form_Load()
{
    BusyCursor busy;
    m_db = std::make_unique<CDBConnection>();
    try {
        Module1::FillEventCombo(cboParties, ListKind::Events, Module1::EventTracking::Invitations);
        if (cboParties->count() == 0)
            showNoEvent();
        const QStringList categories = RsvpStore::categories(m_db->DBConnection());
        cboShowCtgry->clear();
        // The item data marks the entry for all categories with 1 and the real ones with 0.
        // chosenCategory reads the mark, so no other code has to compare the text.
        for (const QString &category : categories)
            cboShowCtgry->addItem(category, category == RsvpStore::allCategories() ? 1 : 0);
        // findData gives -1 when the list holds no such entry; then no category is picked and
        // LoadInviteeList returns without loading.
        cboShowCtgry->setCurrentIndex(cboShowCtgry->findData(1));
        cboShowCtgry_Click();
        m_travel.fillLists(RsvpStore::travelLists(m_db->DBConnection()));
    } catch (const std::exception &error) {
        reportFailure(error);
    }
    m_loaded = true;
}

void frmRSVPs::callMember(ScreenMember member)
{
    switch (member) {
    case ScreenMember::MenuSelections: MenuSelections(); break;
    case ScreenMember::TimeLine: TimeLine(); break;
    default: break;
    }
}

// Zero stands for no event picked; callers test for it before they load or open anything.
qint32 frmRSVPs::pickedParty() const
{
    return cboParties->currentIndex() >= 0 ? cboParties->currentData().toInt() : 0;
}

// An empty result means no restriction to one category: the entry for all is picked (data 1), or
// none is. Otherwise the entry's text is the category itself.
QString frmRSVPs::chosenCategory() const
{
    if (cboShowCtgry->currentIndex() < 0 || cboShowCtgry->currentData().toInt() != 0)
        return QString();
    return cboShowCtgry->currentText();
}

void frmRSVPs::cboParties_Click()
{
    if (cboParties->currentIndex() < 0)
        return;
    // m_partyIndex still names the event on show, so a field that refuses its value sends the
    // combo back to it. The index is updated after this test for that reason.
    if (m_loaded && !m_save->flush()) {
        cboParties->setCurrentIndex(m_partyIndex);
        return;
    }
    m_partyIndex = cboParties->currentIndex();
    const qint32 party = pickedParty();
    // There may be no context, hence the test. The event number is passed on even when it is 0,
    // the event's text only for a real event.
    if (CurrentContext *context = CurrentContext::instance()) {
        context->setEventID(party);
        if (party != 0)
            context->setCurrentParty(cboParties->currentText());
    }
    if (party != 0)
        LoadInviteeList(party);
}

// Runs on the user's choice and once from Form_Load. The panel titles are set even with no event
// picked, so they follow the combo in that case too.
void frmRSVPs::cboShowCtgry_Click()
{
    if (m_loaded && !m_save->flush()) {
        cboShowCtgry->setCurrentIndex(m_categoryIndex);
        return;
    }
    m_categoryIndex = cboShowCtgry->currentIndex();
    if (pickedParty() != 0)
        LoadInviteeList(pickedParty());
    for (QLabel *title : lblSummary)
        title->setText(cboShowCtgry->currentText());
}

// Fills the household list for the event and the chosen category and shows the first household. A
// failure while reading leaves entries empty, so the screen then takes the same path as an event
// without invited households.
void frmRSVPs::LoadInviteeList(qint32 party)
{
    BusyCursor busy;
    if (cboShowCtgry->currentIndex() < 0)
        return;
    // Set before anything is read: loadMenuColumn, lstInvitees_Click and recomputeTotals all take
    // the event from m_party, not from the parameter.
    m_party = party;
    setControlsEnabled(true);
    QList<RsvpStore::HouseholdEntry> entries;
    try {
        loadMenuColumn();
        entries = RsvpStore::households(m_db->DBConnection(), party, chosenCategory());
    } catch (const std::exception &error) {
        reportFailure(error);
    }
    // Without the flag, row changes during the fill would load households one after another,
    // against a list only partly built.
    m_fillingList = true;
    QStringList texts;
    QList<qint32> keys;
    texts.reserve(entries.size());
    keys.reserve(entries.size());
    for (const RsvpStore::HouseholdEntry &entry : entries) {
        texts.append(entry.text);
        keys.append(entry.partyGroupId);
    }
    KeyedList::fill(lstInvitees, texts, keys);
    m_fillingList = false;
    if (!entries.isEmpty()) {
        // The row is set silently and the handler called by hand, so the household loads exactly
        // once. Relying on the signal would load nothing if row 0 were current already.
        m_fillingList = true;
        lstInvitees->setCurrentRow(0);
        m_fillingList = false;
        lstInvitees_Click();
        chkRSVP->setEnabled(true);
        tabRSVPInfo->setEnabled(true);
        tabRSVPInfo->setCurrentIndex(0);
        lstInvitees->setEnabled(true);
    } else {
        // Must come before the box is unticked below. Unticking runs chkRSVP_Click, and with the
        // old key still in place that would store the previous household as not answered.
        m_householdKey = 0;
        m_shownRow = -1;
        m_guests->reset({});
        m_rooms->reset(0, {});
        chkRSVP->setChecked(false);
        chkRSVP->setEnabled(false);
        tabRSVPInfo->setCurrentIndex(0);
        tabRSVPInfo->setEnabled(false);
        lblInvitees->clear();
        lstInvitees->setEnabled(false);
    }
    recomputeTotals();
}

// Offers the event's menu items in the guest grid, or empties the choice and hides the column when
// the event requires none. Errors are left to the callers, which report them. The width is fitted
// after setMenu, once the items are known.
void frmRSVPs::loadMenuColumn()
{
    Connection &c = m_db->DBConnection();
    const bool required = RsvpStore::menuRequired(c, m_party);
    m_guests->setMenu(required ? RsvpStore::menuItems(c, m_party) : QList<RsvpStore::MenuItem>());
    vsfRSVPDetail->setColumnHidden(RsvpGuestModel::MenuSelection, !required);
    if (required)
        vsfRSVPDetail->resizeColumnToContents(RsvpGuestModel::MenuSelection);
}

// Loads the household of the current row into the right-hand side. The reads share one try block:
// when one fails, the failure is reported and the panes after it are not refilled.
void frmRSVPs::lstInvitees_Click()
{
    // A field that refused its value keeps the focus and the household shown.
    if (m_loaded && !m_fillingList && lstInvitees->currentRow() != m_shownRow && !m_save->flush()) {
        // The list has already moved on when this runs, so the row is put back. The flag keeps
        // that from calling this handler again.
        m_fillingList = true;
        lstInvitees->setCurrentRow(m_shownRow);
        m_fillingList = false;
        return;
    }
    BusyCursor busy;
    const QListWidgetItem *item = lstInvitees->currentItem();
    // Row and key are set before the reads, because showDetails can toggle the RSVP box, and its
    // handler writes to the household in m_householdKey. With no current item the key becomes 0,
    // which stops the save functions from writing.
    m_shownRow = lstInvitees->currentRow();
    m_householdKey = item ? item->data(Qt::UserRole).toInt() : 0;
    try {
        Connection &c = m_db->DBConnection();
        lblInvitees->setText(item ? Module1::GetInvitedGroupNames(m_householdKey, c) : QString());
        m_guests->reset(RsvpStore::guests(c, m_party, m_householdKey));
        GridColumns::widenToContents(vsfRSVPDetail); // the boxes stay where the user ticked the last ones
        if (m_guests->rowCount() > 0)
            vsfRSVPDetail->setCurrentIndex(m_guests->index(0, RsvpGuestModel::Attending));
        showDetails();
        m_rooms->reset(m_householdKey, RsvpStore::rooms(c, m_householdKey));
        vsfRooms->resizeColumnsToContents();
        if (m_rooms->rowCount() > 0)
            vsfRooms->setCurrentIndex(m_rooms->index(0, RsvpRoomsModel::RoomType));
    } catch (const std::exception &error) {
        reportFailure(error);
    }
}

// The household's details into the fields; "RSVP Received?" set from the answer runs its handling.
void frmRSVPs::showDetails()
{
    const RsvpStore::Details d = RsvpStore::details(m_db->DBConnection(), m_householdKey);
    if (!d.found)
        return;
    m_travel.show(d);
    // The signal comes only when the tick differs from the one shown before. Going from an
    // answered household to an unanswered one thus runs chkRSVP_Click(false) for the new
    // household; between two answered ones nothing runs.
    chkRSVP->setChecked(d.answered);
}

// Stores the answer for the shown household, and after an untick has been stored shows its guests
// as not attending. The totals are brought up to date in each case, also after a failure or with
// no household shown.
void frmRSVPs::chkRSVP_Click(bool answered)
{
    BusyCursor busy;
    if (m_db && m_householdKey != 0) {
        try {
            RsvpStore::setAnswered(m_db->DBConnection(), m_party, m_householdKey, answered);
            if (!answered)
                m_guests->showNoneAttending();
        } catch (const std::exception &error) {
            // Going back to the old tick would emit toggled and call this handler again with the
            // opposite value, so the signal is blocked.
            const QSignalBlocker blocker(chkRSVP);
            chkRSVP->setChecked(!answered);
            reportFailure(error);
        }
    }
    recomputeTotals();
}

// Shows the attendance totals for the event and category, from memory when possible. The kept
// counts are used when m_knownTotals has them and AttendanceChanges reports no change since their
// mark; otherwise AttendanceSummary reads them again. For serial 3, event 17 and category "Family"
// the key is "3|17|Family"; for all categories it is "3|17|".
void frmRSVPs::recomputeTotals()
{
    if (!m_db)
        return;
    // The key names this screen, so that a mark stands for the totals it keeps. Marked before the
    // totals are read: a change in between forgets the mark, and the next load reads them again.
    const QString key = QStringLiteral("%1|%2|%3").arg(m_screenSerial).arg(m_party).arg(chosenCategory());
    Connection &c = m_db->DBConnection();
    bool marked = false;
    try {
        const auto known = m_knownTotals.constFind(key);
        if (known != m_knownTotals.constEnd() && AttendanceChanges::unchangedSince(c, key)) {
            ShowAttendanceTotals(*known);
            return;
        }
        // Inside a transaction of its own a mark could outlive a change rolled back: none then.
        if (c.transactionDepth() == 0) {
            AttendanceChanges::markComputed(c, key);
            marked = true;
        }
    } catch (const DbError &error) {
        // Without a mark the totals are read every time, as they always may be. But a failure that
        // ended the session's transaction lost the changes made in it before, though the
        // connection has begun it again: that is told.
        if (error.endedTransaction()) {
            reportFailure(error);
            return;
        }
    }
    // Drops the old counts before reading, so that a failed read, or one made without a mark,
    // leaves none behind to be taken for current later.
    m_knownTotals.remove(key);
    QList<qint32> counts;
    try {
        AttendanceSummary(m_party, counts, *m_db, chosenCategory());
    } catch (const std::exception &error) {
        reportFailure(error);
        return;
    }
    // Counts are kept only with a mark, as without one a later call could not tell whether they
    // still hold. A failure in markComputed leaves marked false, so that case keeps nothing.
    if (marked)
        m_knownTotals.insert(key, counts);
    ShowAttendanceTotals(counts);
}

// Counts 1, 2, 3 and so on for the whole process. A number of its own keeps one screen's keys in
// recomputeTotals apart from those of another screen open on the same event.
quint64 frmRSVPs::nextScreenSerial()
{
    static quint64 serial = 0;
    return ++serial;
}

void frmRSVPs::ShowAttendanceTotals(const QList<qint32> &counts)
{
    m_totals.show(counts);
}

// Goes through the model's setData instead of writing directly, so the change takes the route of a
// tick in the cell, with writeAttending storing it. False for a row outside the grid or when the
// model does not accept the value.
bool frmRSVPs::toggleAttending(int row)
{
    if (row < 0 || row >= m_guests->rowCount())
        return false;
    const bool attending = m_guests->guests().at(row).attending;
    return m_guests->setData(m_guests->index(row, RsvpGuestModel::Attending), attending ? Qt::Unchecked : Qt::Checked,
                             Qt::CheckStateRole);
}

// Called from the model's hook. In an unanswered household the first guest ticked is stored
// together with the reply and ticks the RSVP box; the next guest finds the box ticked and is
// stored alone. Returning false tells the model that the value was not stored.
bool frmRSVPs::writeAttending(int row, bool attending)
{
    if (!m_db || row < 0 || row >= m_guests->rowCount())
        return false;
    // The model does not have the new value yet, so guest.attending is the state before the edit.
    // The test below depends on that to notice an attending guest being cleared.
    const RsvpStore::Guest guest = m_guests->guests().at(row);
    // A member marked attending is a reply, and so is a member who was attending being cleared: in a
    // household not answered yet either ticks "RSVP Received?", stored with the member's value, so
    // that every invitee is counted as attending, not attending or outstanding.
    const bool answers = !chkRSVP->isChecked() && (attending || guest.attending);
    try {
        if (answers)
            RsvpStore::setAttendingAnswered(m_db->DBConnection(), m_party, m_householdKey, guest.guestId, attending);
        else
            RsvpStore::setAttending(m_db->DBConnection(), m_party, guest.guestId, attending);
    } catch (const std::exception &error) {
        reportFailure(error);
        recomputeTotals();
        return false;
    }
    if (answers) {
        const QSignalBlocker blocker(chkRSVP); // what its handler stores is stored
        chkRSVP->setChecked(true);
    }
    // The model stores the new value after this returns; the totals read the database.
    recomputeTotals();
    return true;
}

// Returns false when nothing was stored, for the same reason as writeAttending. The menu value is
// passed on as the editor gave it.
bool frmRSVPs::writeMenu(int row, const QVariant &menuId)
{
    if (!m_db || row < 0 || row >= m_guests->rowCount())
        return false;
    try {
        RsvpStore::setMenu(m_db->DBConnection(), m_party, m_guests->guests().at(row).guestId, menuId);
    } catch (const std::exception &error) {
        reportFailure(error);
        return false;
    }
    return true;
}

void frmRSVPs::lblViewOptions_Click()
{
    // Moves the focus out of the field being edited before the flush, so its value is settled
    // before the list of events can change.
    cboParties->setFocus();
    if (!m_save->flush())
        return;
    if (!Module1::ChangeEventViewOptions(cboParties, Module1::EventTracking::AnyEvent, [this](const std::exception &error) { reportFailure(error); }))
        return;
    if (cboParties->count() == 0)
        showNoEvent();
}

// No event to show: everything but the header, "Options" and the empty list disabled and emptied.
void frmRSVPs::showNoEvent()
{
    // The keys are cleared before the widgets, so that a save set off by emptying a field finds no
    // household and writes nothing.
    m_party = 0;
    m_householdKey = 0;
    m_shownRow = -1;
    m_fillingList = true;
    lstInvitees->clear();
    m_fillingList = false;
    m_guests->reset({});
    m_rooms->reset(0, {});
    lblInvitees->clear();
    m_travel.clear();
    {
        // Blocked so that chkRSVP_Click does not run and read totals for event 0; the totals are
        // emptied at the end instead.
        const QSignalBlocker blocker(chkRSVP);
        chkRSVP->setChecked(false);
    }
    setControlsEnabled(false);
    m_totals.show({});
}

// Switches the listed controls together. The household list is not among them: LoadInviteeList
// enables or disables it by whether there are entries, and after enabling everything here it
// disables the box and the tabs again for an empty list.
void frmRSVPs::setControlsEnabled(bool enabled)
{
    for (QWidget *control : std::initializer_list<QWidget *>{cboParties, cboShowCtgry, lblInvitees, chkRSVP, vsfRSVPDetail,
                                                             fraRSVPTotals, szrInviteeSummary, tabRSVPInfo})
        control->setEnabled(enabled);
}

// Pending field values are stored before the dialog opens, and a refused one keeps it closed.
// Afterwards the menu column is read again, since the dialog works on the selections that column
// offers.
void frmRSVPs::MenuSelections()
{
    if (!m_db || !m_save->flush())
        return;
    const qint32 party = pickedParty();
    if (party == 0)
        return;
    frmMenu::EditSelections(cboParties->currentText(), party, m_db->DBConnection());
    try {
        loadMenuColumn();
    } catch (const std::exception &error) {
        reportFailure(error);
    }
}

void frmRSVPs::TimeLine()
{
    if (!m_db || !m_save->flush())
        return;
    const qint32 party = pickedParty();
    if (party == 0)
        return;
    const CurrentContext *context = CurrentContext::instance();
    // Without a context the screen's own time format is used, and the grid format is passed as a
    // null string.
    frmTimeLine::Edit(party, cboParties->currentText(), m_db->DBConnection(), context ? context->TimeFormat() : timeFormat(),
                      context ? context->GridTimeFormat() : QString());
}

// Adding writes to the database first and shows the room that addRoom returns, so the grid row has
// the key that later edits and deletion need. The delete button is disabled when the last room
// goes and enabled again by the next one added.
void frmRSVPs::cmdRooms_Click(int index)
{
    if (!m_db || m_householdKey == 0)
        return;
    if (index == 0) {
        try {
            m_rooms->append(RsvpStore::addRoom(m_db->DBConnection(), m_householdKey));
        } catch (const std::exception &error) {
            reportFailure(error);
            return;
        }
        vsfRooms->setCurrentIndex(m_rooms->index(m_rooms->rowCount() - 1, RsvpRoomsModel::RoomType));
        cmdRooms[1]->setEnabled(true);
        vsfRooms->setFocus(Qt::OtherFocusReason); // the new room's first cell
        return;
    }
    DeleteGridRow(vsfRooms);
    if (m_rooms->rowCount() == 0)
        cmdRooms[1]->setEnabled(false);
    else
        vsfRooms->setCurrentIndex(m_rooms->index(m_rooms->rowCount() - 1, RsvpRoomsModel::RoomType));
}

// Removes the current room, from the database first and from the model after that succeeded, so a
// failure leaves the row in the grid. Calls for another grid, or with no current row, do nothing.
void frmRSVPs::DeleteGridRow(QTableView *grid)
{
    if (grid != vsfRooms || m_rooms->rowCount() == 0)
        return;
    const int current = vsfRooms->currentIndex().isValid() ? vsfRooms->currentIndex().row() : -1;
    if (current < 0)
        return;
    // Worked out before the removal, while the row count and the current row still describe the
    // old grid.
    const int next = GridRows::rowAfterRemoval(m_rooms->rowCount(), current);
    try {
        RsvpStore::deleteRoom(m_db->DBConnection(), m_rooms->rooms().at(current).hotelRoomId);
    } catch (const std::exception &error) {
        reportFailure(error);
        return;
    }
    m_rooms->removeRoom(current);
    if (next >= 0) {
        // Keeps the cursor in its column but not left of RoomType, as the selector and key columns
        // are hidden. If the removal left no current cell, its column is -1 and RoomType is taken.
        const int column = std::max(int(RsvpRoomsModel::RoomType), vsfRooms->currentIndex().column());
        const QModelIndex chosen = m_rooms->index(next, column);
        vsfRooms->setCurrentIndex(chosen);
        vsfRooms->edit(chosen);
    }
}

// Moves by step rows and stops at the ends without wrapping: with 5 households, row 4 and step 1
// give 5, which is refused. The separate test for a current row is needed because -1 plus 1 would
// pass as row 0. Setting the row sends the signal that loads the household.
bool frmRSVPs::moveHousehold(int step)
{
    if (!m_save->flush())
        return false;
    const int row = lstInvitees->currentRow() + step;
    if (lstInvitees->currentRow() < 0 || row < 0 || row >= lstInvitees->count())
        return false;
    lstInvitees->setCurrentRow(row);
    return true;
}

// Database errors get their text from EventErrors; other exceptions are shown with their own text
// behind "Error: ".
void frmRSVPs::reportFailure(const std::exception &error)
{
    const auto *db = dynamic_cast<const DbError *>(&error);
    const QString text = db ? EventErrors::message(*db)
                            : QStringLiteral("Error: ") + QString::fromStdString(error.what());
    Notices::tellFailure(text, Prompts::Icon::Critical);
}

// Installed on the application, this sees events of widgets outside the screen too, so it checks
// where a key belongs before acting. Alt with Up or Down steps through the households from any
// field; another Alt key takes its normal course, and the focus is then returned to where it was.
bool frmRSVPs::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress && watched->isWidgetType()) {
        auto *key = static_cast<QKeyEvent *>(event);
        auto *widget = static_cast<QWidget *>(watched);
        // Qt offers an unhandled key to the parent widgets in turn, and the filter sees each
        // attempt. Asking for the focus widget makes one press count once. Keys that an open cell
        // editor needs for itself are left to it.
        if ((key->modifiers() & Qt::AltModifier) && key->key() != Qt::Key_Alt && (widget == this || isAncestorOf(widget))
            && widget == QApplication::focusWidget() && !ProgramKeys::keyForCellEditor(widget, *key)) {
            // A cell editor closes on the move: its grid keeps the focus.
            QAbstractItemView *grid = ProgramKeys::editedGrid(widget);
            QPointer<QWidget> focused = grid ? static_cast<QWidget *>(grid) : widget;
            if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
                moveHousehold(key->key() == Qt::Key_Up ? -1 : 1);
                // After a move the user goes on in the same field of the next household, unless a
                // field refused its value: then the focus stays with that one.
                if (focused && focused->isEnabled() && !m_save->refusedEditor())
                    focused->setFocus(Qt::OtherFocusReason);
                // Swallows the key, which would otherwise open the list of a focused combo box.
                return true;
            }
            // Delayed until the key has been handled, since a tab's shortcut moves the focus only
            // then. The guarded pointer covers a widget deleted in between, and the visibility
            // test one whose page the shortcut has just hidden.
            QTimer::singleShot(0, this, [focused] {
                if (focused && focused->isEnabled() && focused->isVisible())
                    focused->setFocus(Qt::OtherFocusReason);
            });
        }
    }
    // Runs before the tab bar handles the click or shortcut. Returning true withholds the event,
    // so the page with the refused field stays in front.
    if (watched == tabRSVPInfo->tabBar() && (type == QEvent::MouseButtonPress || type == QEvent::Shortcut)) {
        if (!m_save->flush())
            return true;
    }
    return ChildScreen::eventFilter(watched, event);
}

// A field that refuses its value keeps the screen open. After that the filter goes first, then the
// loaded flag and the key are cleared, and the connection is dropped last, so that a late field
// event finds no household and no database and writes nothing.
void frmRSVPs::closeEvent(QCloseEvent *event)
{
    if (m_loaded && !m_save->flush()) {
        event->ignore();
        return;
    }
    qApp->removeEventFilter(this);
    m_loaded = false;
    m_householdKey = 0;
    m_db.reset();
    event->accept();
}
