/*
 * Runs the Gifts Received screen, where the user picks an event and then an invited household to
 * see and edit its gift record and its grid of other gifts. A pick goes from cboParties_Click
 * through LoadInvitees to lstInvitees_Click, and showHousehold then fills the fields.
 * m_partyGroupId holds the household shown, 0 for none, and the field saves write under that key.
 * Dates, money and notes are stored when their field is left, the two check boxes on a click.
 * Form_Load must come first because it opens the connection that loading and saving use. The
 * area's screen factories are registered here as well.
 */
#include "gifts_cards/frmgifts.h"

#include "app/model/currentcontext.h"
#include "app/module1_lists.h"
#include "app/saveonleaving.h"
#include "gifts_cards/frmcardmanager.h"
#include "gifts_cards/frmcards.h"
#include "gifts_cards/frmgiftsgiven.h"
#include "gifts_cards/model/giftsgridmodels.h"
#include "gifts_cards/giftsgrids.h"
#include "gifts_cards/model/giftsstore.h"
#include "names/module1_names.h"
#include "platform/busycursor.h"
#include "platform/cdbconnection.h"
#include "platform/dberror.h"
#include "platform/numbervalidator.h"
#include "platform/prompts.h"
#include "widgets/dateeditors.h"
#include "widgets/elidingcombo.h"
#include "widgets/frmviewoptions.h"
#include "widgets/textlimits.h"
#include "widgets/gridcolumns.h"
#include "widgets/moneybox.h"
#include "widgets/notices.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// Ties screen names to lambdas, so a screen is built only when its lambda is called, and then
// without a parent. For frmGifts the key is the same text its constructor hands to
// FormattedScreen.
void registerGiftsCardsScreens()
{
    ChildScreens::setFactory(QStringLiteral("frmGifts"), [] { return new frmGifts; });
    ChildScreens::setFactory(QStringLiteral("frmGiftsGiven"), [] { return new frmGiftsGiven; });
    ChildScreens::setFactory(QStringLiteral("frmCards"), [] { return new frmCards; });
    ChildScreens::setFactory(QStringLiteral("frmCardManager"), [] { return new frmCardManager; });
}

// The order matters: buildUi reads dateFormat() for the date fields, so the patterns are taken
// before it, and watchFields needs the editors that buildUi creates. No data is read here; that
// waits for Form_Load.
frmGifts::frmGifts(QWidget *parent) : FormattedScreen(QStringLiteral("frmGifts"), parent)
{
    setWindowTitle(QStringLiteral("Gifts Received"));
    takeContextPatterns();
    buildUi();
    watchFields();
}

// Defined here, where cdbconnection.h is included, because destroying m_db needs the complete
// CDBConnection type.
frmGifts::~frmGifts() = default;

// buildUi sets the format once at creation; this carries a later change to both date fields
// without touching the dates they hold.
void frmGifts::dateFormatChanged()
{
    for (DateField *field : dtmGifts)
        field->setDisplayFormat(dateFormat());
}

void frmGifts::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    QLabel *band = addHeader(layout, this, QStringLiteral("Gifts Received for the:"));
    cboParties = new ElidingComboBox(this);
    cboParties->setObjectName(QStringLiteral("cboParties"));
    cboParties->setSizeAdjustPolicy(QComboBox::AdjustToContents); // an event name and its date show whole
    cboParties->setMinimumContentsLength(28);
    QHBoxLayout *bandRow = addHeaderPicker(band, cboParties);
    bandRow->addStretch(1);
    lblViewOptions = ViewOptions::newLink(band, ViewOptions::LinkPlace::Band);
    bandRow->addWidget(lblViewOptions);

    auto *body = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *inviteesCaption = new QLabel(QStringLiteral("Invited Guests:"), this);
    lstInvitees = new QListWidget(this);
    lstInvitees->setObjectName(QStringLiteral("lstInvitees"));
    // The store gives the names in the list's order (by last name, then the rest).
    inviteesCaption->setBuddy(lstInvitees);
    left->addWidget(inviteesCaption);
    left->addWidget(lstInvitees, 1);
    body->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    auto *givenBy = new QHBoxLayout;
    givenBy->addWidget(new QLabel(QStringLiteral("Gift Given by..."), this));
    lblInvitees = new QLabel(this);
    lblInvitees->setObjectName(QStringLiteral("lblInvitees"));
    lblInvitees->setFrameShape(QFrame::Box);
    lblInvitees->setWordWrap(true);
    givenBy->addWidget(lblInvitees, 1);
    right->addLayout(givenBy);

    // Index 0 is the gift received and index 1 the thank-you, for the boxes and the dates alike.
    // showHousehold, saveBox and saveDate rely on this pairing, so the order of these arrays must
    // not change alone.
    auto *marks = new QHBoxLayout;
    const char *boxes[2] = {"Gift Received?", "Thankyou Sent?"};
    const char *dates[2] = {"Date Received:", "Date Thankyou Sent:"};
    for (int i = 0; i < 2; ++i) {
        chkGifts[i] = new QCheckBox(QString::fromLatin1(boxes[i]), this);
        chkGifts[i]->setObjectName(QStringLiteral("chkGifts(%1)").arg(i));
        dtmGifts[i] = new DateField(this);
        dtmGifts[i]->setObjectName(QStringLiteral("dtmGifts(%1)").arg(i));
        dtmGifts[i]->setDisplayFormat(dateFormat());
        // A text that is no date stays for the save step, which refuses it with its message.
        dtmGifts[i]->setRefusesInvalidText(true);
        auto *caption = new QLabel(QString::fromLatin1(dates[i]), this);
        caption->setBuddy(dtmGifts[i]);
        marks->addWidget(chkGifts[i]);
        marks->addWidget(caption);
        marks->addWidget(dtmGifts[i]);
    }
    right->addLayout(marks);

    szrGifts = new QWidget(this);
    szrGifts->setObjectName(QStringLiteral("szrGifts"));
    auto *gifts = new QVBoxLayout(szrGifts);
    gifts->setContentsMargins(0, 0, 0, 0);
    auto *money = new QHBoxLayout;
    auto *moneyCaption = new QLabel(QStringLiteral("Monetary Gift:"), szrGifts);
    cncMonetaryGift = new QLineEdit(szrGifts);
    cncMonetaryGift->setObjectName(QStringLiteral("cncMonetaryGift"));
    TextLimits::limit(cncMonetaryGift, 20);
    moneyCaption->setBuddy(cncMonetaryGift);
    money->addWidget(moneyCaption);
    money->addWidget(cncMonetaryGift);
    money->addStretch(1);
    const char *buttons[2] = {"&Add", "&Delete"};
    for (int i = 0; i < 2; ++i) {
        cmdButton[i] = new QPushButton(QString::fromLatin1(buttons[i]), szrGifts);
        cmdButton[i]->setObjectName(QStringLiteral("cmdButton(%1)").arg(i));
        money->addWidget(cmdButton[i]);
    }
    gifts->addLayout(money);
    vsfOtherGifts = new QTableView(szrGifts);
    vsfOtherGifts->setObjectName(QStringLiteral("vsfOtherGifts"));
    vsfOtherGifts->setAccessibleName(QStringLiteral("Gifts Received"));
    m_items = new OtherGiftsModel(vsfOtherGifts);
    // An edit in the grid is committed from the view's own event handling, with no caller here to
    // catch an exception, so the model reports its failure by signal. Its addItem and removeItem
    // are called directly and are caught where they are called.
    connect(m_items, &OtherGiftsModel::editFailed, this, [this](const DbError &error) { reportFailure(error); });
    vsfOtherGifts->setModel(m_items);
    GridColumns::widenForFigures(vsfOtherGifts);
    m_itemsDelegate = new GiftsTextDelegate(vsfOtherGifts);
    m_itemsDelegate->setNumberColumn(OtherGiftsModel::Qty, GiftsTextDelegate::Number::Quantity);
    m_itemsDelegate->setNumberColumn(OtherGiftsModel::ReturnQty, GiftsTextDelegate::Number::Quantity);
    // Pairs each text column with its field name in the OtherGifts table. The caption passed along
    // is read from the model's header, so it follows the grid if a heading is reworded.
    for (const auto &[column, stored] : {std::pair{OtherGiftsModel::Item, "Item"}, std::pair{OtherGiftsModel::Manufacturer, "Manufacturer"},
                                         std::pair{OtherGiftsModel::Description, "Description"}, std::pair{OtherGiftsModel::Store, "Store"}})
        m_itemsDelegate->limitColumn(column, m_items->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(),
                                     QStringLiteral("OtherGifts"), QString::fromLatin1(stored));
    vsfOtherGifts->setItemDelegate(m_itemsDelegate);
    // The row's key stays in the model but out of sight. It also ends the range of columns that
    // showHousehold sizes, so a visible column has to come before it in the enum.
    vsfOtherGifts->setColumnHidden(OtherGiftsModel::OtherGiftID, true);
    vsfOtherGifts->setSelectionBehavior(QAbstractItemView::SelectItems);
    vsfOtherGifts->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets typing open the editor on the current cell, which addItem counts on when
    // it puts the focus on a new row's Item cell.
    vsfOtherGifts->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // The row headers are the narrow selector column.
    vsfOtherGifts->verticalHeader()->setDefaultSectionSize(vsfOtherGifts->verticalHeader()->defaultSectionSize());
    gifts->addWidget(vsfOtherGifts, 1);
    right->addWidget(szrGifts, 2);

    auto *noteCaption = new QLabel(QStringLiteral("Notes:"), this);
    txtNote = new QPlainTextEdit(this);
    txtNote->setObjectName(QStringLiteral("txtGift(1)"));
    txtNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on instead of entering a tab character, and leaving the notes is what stores them.
    txtNote->setTabChangesFocus(true);
    noteCaption->setBuddy(txtNote);
    right->addWidget(noteCaption);
    right->addWidget(txtNote, 1);
    body->addLayout(right, 3);
    layout->addLayout(body, 1);

    // activated is emitted only when the user chooses an entry, so filling the combo from code
    // does not load an event by itself.
    connect(cboParties, &QComboBox::activated, this, [this] { cboParties_Click(); });
    // Clicks and keyboard moves choose a household alike.
    connect(lstInvitees, &QListWidget::currentRowChanged, this, [this] { lstInvitees_Click(); });
    connect(lblViewOptions, &QLabel::linkActivated, this, [this] { lblViewOptions_Click(); });
    // clicked, unlike toggled, is not emitted by setChecked. Showing a household or clearing the
    // boxes therefore writes nothing back to the store.
    for (int i = 0; i < 2; ++i)
        connect(chkGifts[i], &QCheckBox::clicked, this, [this, i] { saveBox(i); });
    connect(cmdButton[0], &QPushButton::clicked, this, [this] { addItem(); });
    connect(cmdButton[1], &QPushButton::clicked, this, [this] { deleteItem(); });
}

// Ties each editor to the step that stores it. A step answers false when the text cannot be
// accepted, which makes flush fail and holds up a change of event, the view options and closing;
// true lets the user go on. The check boxes are absent because they save on the click.
void frmGifts::watchFields()
{
    m_save = new SaveOnLeaving(this);
    for (int i = 0; i < 2; ++i)
        m_save->watch(dtmGifts[i], [this, i] { return saveDate(i); });
    m_save->watch(cncMonetaryGift, [this] { return saveMoney(); });
    m_save->watch(txtNote, [this] { return saveNote(); });
}

// Opens the connection and fills the grid's pick lists before the events. A failure to read the
// manufacturers or stores is reported, yet the events are still loaded, so the screen works
// without those choices.
void frmGifts::Form_Load()
{
    BusyCursor busy;
    m_db = std::make_unique<CDBConnection>();
    try {
        Connection &c = m_db->DBConnection();
        m_itemsDelegate->setChoices(OtherGiftsModel::Manufacturer, GiftsStore::manufacturers(c));
        m_itemsDelegate->setChoices(OtherGiftsModel::Store, GiftsStore::stores(c));
    } catch (const std::exception &error) {
        reportFailure(error);
    }
    fillParties();
    // Set last: closeEvent flushes pending edits only when loading got this far.
    m_loaded = true;
}

// No event tracks gifts: only the picker, the header and the Options link stay usable.
void frmGifts::disableAllButPicker()
{
    EnableGiftControls(false);
    // Qt disables the children of a disabled widget too, so the header has to be skipped for the
    // controls placed in it to stay usable.
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child != cboParties && child != lblViewOptions && child->objectName() != QStringLiteral("lblHeader"))
            child->setEnabled(false);
    }
}

// Stores any pending edit while m_partyGroupId still names the old household, then publishes the
// chosen event to the shared context and loads its guests. Nothing changes while a save is running
// or when a field refuses its text.
void frmGifts::cboParties_Click()
{
    if (m_save->isSaving() || !m_save->flush())
        return;
    qint32 partyId = 0;
    if (cboParties->currentIndex() >= 0) {
        partyId = cboParties->currentData().toInt();
        if (CurrentContext *context = CurrentContext::instance()) {
            context->setEventID(partyId);
            context->setCurrentParty(cboParties->currentText());
        }
    }
    // Undoes disableAllButPicker. LoadInvitees comes afterwards and disables the gift controls
    // again if the event has no households.
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->setEnabled(true);
    LoadInvitees(partyId);
}

// Refills the guest list for an event, with 0 giving an empty list. After a failed read the list
// is empty too, so the screen shows no household rather than those of the previous event.
void frmGifts::LoadInvitees(qint32 partyId)
{
    BusyCursor busy;
    m_partyId = partyId;
    if (CurrentContext *context = CurrentContext::instance())
        context->setEventID(partyId);
    QList<GiftsStore::Entry> households;
    try {
        if (m_db && partyId != 0)
            households = GiftsStore::invitedHouseholds(m_db->DBConnection(), partyId);
    } catch (const std::exception &error) {
        reportFailure(error);
    }
    // Clearing and refilling would emit currentRowChanged and run lstInvitees_Click on a
    // half-built list. With the signal blocked, the first household is loaded once, by the direct
    // call below.
    const QSignalBlocker blocker(lstInvitees);
    lstInvitees->clear();
    for (const GiftsStore::Entry &household : households) {
        auto *item = new QListWidgetItem(household.text);
        item->setData(Qt::UserRole, household.id);
        lstInvitees->addItem(item);
    }
    if (lstInvitees->count() > 0) {
        EnableGiftControls(true);
        lstInvitees->setCurrentRow(0);
        lstInvitees_Click();
    } else {
        EnableGiftControls(false);
        // With no household, the save steps return true without writing, so the emptied fields
        // cannot be stored under the previous key.
        m_partyGroupId = 0;
        m_items->clear();
        lblInvitees->clear();
    }
}

// Disabling also blanks the fields, so values of the last household do not linger. Enabling leaves
// them alone, as showHousehold fills them next. The grid is not emptied here; LoadInvitees does
// that through the model.
void frmGifts::EnableGiftControls(bool enable)
{
    for (QWidget *control : std::initializer_list<QWidget *>{dtmGifts[0], dtmGifts[1], txtNote, lstInvitees, lblInvitees,
                                                            cncMonetaryGift, vsfOtherGifts, szrGifts, chkGifts[0], chkGifts[1],
                                                            cmdButton[0], cmdButton[1]})
        control->setEnabled(enable);
    if (!enable) {
        for (int i = 0; i < 2; ++i) {
            chkGifts[i]->setChecked(false);
            dtmGifts[i]->setDate(QDate());
        }
        txtNote->setPlainText(QString());
        lblInvitees->clear();
        cncMonetaryGift->setText(QStringLiteral("0"));
    }
}

// Makes the current row the shown household. By the time it runs, the click has already moved the
// focus, so the field left behind may have been saved or refused; a refusal is undone here before
// m_partyGroupId changes.
void frmGifts::lstInvitees_Click()
{
    if (m_save->isSaving())
        return;
    if (m_save->refusedEditor()) {
        // The field being left refused its text: the household it belongs to stays chosen.
        const QSignalBlocker blocker(lstInvitees);
        // m_partyGroupId still holds the old household, so its row is found by the id kept under
        // UserRole. The blocker stops this selection from calling the method again.
        for (int row = 0; row < lstInvitees->count(); ++row) {
            if (lstInvitees->item(row)->data(Qt::UserRole).toLongLong() == m_partyGroupId)
                lstInvitees->setCurrentRow(row);
        }
        m_save->refocus();
        return;
    }
    BusyCursor busy;
    const QListWidgetItem *item = lstInvitees->currentItem();
    m_partyGroupId = item ? item->data(Qt::UserRole).toLongLong() : 0;
    try {
        if (m_partyGroupId == 0)
            lblInvitees->clear();
        else
            lblInvitees->setText(Module1::GetInvitedGroupNames(qint32(m_partyGroupId), m_db->DBConnection()));
        showHousehold();
    } catch (const std::exception &error) {
        reportFailure(error);
    }
}

// Fills the fields and the grid for m_partyGroupId. Exceptions are left to lstInvitees_Click,
// which reports them.
void frmGifts::showHousehold()
{
    Connection &c = m_db->DBConnection();
    if (const std::optional<GiftsStore::HouseholdGift> gift = GiftsStore::householdGift(c, m_partyGroupId)) {
        chkGifts[0]->setChecked(gift->received);
        chkGifts[1]->setChecked(gift->thankYou);
        dtmGifts[0]->setDate(gift->dateReceived);
        dtmGifts[1]->setDate(gift->dateThankYou);
        // A missing amount shows as an empty box, while a stored zero is shown as an amount, so
        // the two can be told apart.
        if (gift->monetaryGift)
            MoneyBox::show(cncMonetaryGift, *gift->monetaryGift);
        else
            cncMonetaryGift->clear();
        txtNote->setPlainText(gift->note);
    }
    vsfOtherGifts->setUpdatesEnabled(false);
    m_items->load(m_partyGroupId == 0 ? nullptr : &c, m_partyGroupId);
    vsfOtherGifts->resizeColumnsToContents();
    // Gives the columns before OtherGiftID one common width, the widest content plus one pixel. If
    // the fitted widths were 60, 90 and 75, each would become 91.
    int common = 0;
    for (int column = OtherGiftsModel::PartyGroupID; column < OtherGiftsModel::OtherGiftID; ++column)
        common = std::max(common, vsfOtherGifts->columnWidth(column));
    for (int column = OtherGiftsModel::PartyGroupID; column < OtherGiftsModel::OtherGiftID; ++column)
        vsfOtherGifts->setColumnWidth(column, common + 1);
    vsfOtherGifts->verticalHeader()->setFixedWidth(vsfOtherGifts->horizontalHeader()->height());
    cmdButton[1]->setEnabled(m_items->rowCount() > 0);
    if (m_items->rowCount() > 0)
        vsfOtherGifts->setCurrentIndex(m_items->index(0, OtherGiftsModel::Item));
    vsfOtherGifts->setUpdatesEnabled(true);
}

// Common frame of the field saves. Without a connection or household there is nothing to store and
// the answer is true. It is also true after a failed write: the failure is reported, but the user
// is not held in the field, since false is kept for text that needs correcting.
bool frmGifts::saveStep(const std::function<void()> &write)
{
    if (!m_db || m_partyGroupId == 0)
        return true;
    try {
        write();
    } catch (const std::exception &error) {
        reportFailure(error);
    }
    return true;
}

bool frmGifts::saveBox(int index)
{
    return saveStep([&] {
        if (index == 0)
            GiftsStore::setReceived(m_db->DBConnection(), m_partyGroupId, chkGifts[0]->isChecked());
        else
            GiftsStore::setThankYou(m_db->DBConnection(), m_partyGroupId, chkGifts[1]->isChecked());
    });
}

bool frmGifts::saveDate(int index)
{
    // saveStep has the same guard, but it would come too late: without a household, a leftover
    // text must not bring up the warning below.
    if (!m_db || m_partyGroupId == 0)
        return true;
    if (!dtmGifts[index]->hasValidText()) {
        Notices::inform(dtmGifts[index]->refusalMessage(), Prompts::Icon::Warning);
        return false;
    }
    return saveStep([&] {
        GiftsStore::setDate(m_db->DBConnection(), m_partyGroupId,
                            index == 0 ? GiftsStore::GiftDate::Received : GiftsStore::GiftDate::ThankYou, dtmGifts[index]->date());
    });
}

// Reads the amount, stores it and shows it again in the standard form, so what was typed is
// replaced by what was understood. The redisplay follows the store call, so after a failed write
// the typed text stays as it was.
bool frmGifts::saveMoney()
{
    if (!m_db || m_partyGroupId == 0)
        return true;
    const std::optional<Money> amount = MoneyBox::read(cncMonetaryGift);
    if (!amount) {
        // Not an amount: the text stays for correction and the stored amount is kept.
        Notices::inform(numericValueRequiredText(), Prompts::Icon::Warning);
        return false;
    }
    return saveStep([&] {
        // A true answer from the store ticks the received box to match. setChecked does not emit
        // clicked, so saveBox is not run a second time.
        if (GiftsStore::setMonetaryGift(m_db->DBConnection(), m_partyGroupId, *amount))
            chkGifts[0]->setChecked(true);
        MoneyBox::show(cncMonetaryGift, *amount);
    });
}

bool frmGifts::saveNote()
{
    return saveStep([&] { GiftsStore::setNote(m_db->DBConnection(), m_partyGroupId, txtNote->toPlainText()); });
}

// Adds a row through the model and makes its Item cell current. A negative row means nothing was
// added, and the screen is left as it is.
void frmGifts::addItem()
{
    if (!m_db || m_partyGroupId == 0)
        return;
    try {
        const int row = m_items->addItem();
        if (row < 0)
            return;
        vsfOtherGifts->setCurrentIndex(m_items->index(row, OtherGiftsModel::Item));
        // showHousehold turns Delete off for an empty grid, so the first added row has to turn it
        // back on.
        cmdButton[1]->setEnabled(true);
        chkGifts[0]->setChecked(true);
        // What the user types next is the item.
        vsfOtherGifts->setFocus(Qt::OtherFocusReason);
    } catch (const std::exception &error) {
        reportFailure(error);
    }
}

// Deletes the row of the current cell, or does nothing when no cell is current. After a failure it
// returns early, leaving the button and the current cell alone.
void frmGifts::deleteItem()
{
    const QModelIndex current = vsfOtherGifts->currentIndex();
    if (!current.isValid())
        return;
    try {
        m_items->removeItem(current.row());
    } catch (const std::exception &error) {
        reportFailure(error);
        return;
    }
    // The last remaining row becomes current, not the neighbour of the deleted one: with three
    // rows left, that is row 2. With none left, Delete is turned off.
    if (m_items->rowCount() == 0)
        cmdButton[1]->setEnabled(false);
    else
        vsfOtherGifts->setCurrentIndex(m_items->index(m_items->rowCount() - 1, OtherGiftsModel::Item));
}

void frmGifts::lblViewOptions_Click()
{
    // A click on a link need not take the focus from an editor, so it is moved here to make the
    // edited field count as left. The flush then stops the dialog from opening over a text that
    // was refused.
    cboParties->setFocus();
    if (!m_save->flush())
        return;
    if (!frmViewOptions::SetOptions(ListKind::Events))
        return;
    fillParties();
}

// The events in the picker as the view options order and filter them; without any, nothing but the
// picker stays usable.
void frmGifts::fillParties()
{
    // A failure is reported and the count is still checked, so an empty picker leads to the
    // disabled state whether there are no events or they could not be read.
    try {
        Module1::FillEventCombo(cboParties, ListKind::Events, Module1::EventTracking::Gifts);
    } catch (const std::exception &error) {
        reportFailure(error);
    }
    if (cboParties->count() == 0) {
        // LoadInvitees(0) comes first to reset the household and blank the fields; the call after
        // it then disables the remaining widgets.
        LoadInvitees(0);
        disableAllButPicker();
    }
}

void frmGifts::reportFailure(const std::exception &error)
{
    Notices::tellFailure(error, Prompts::Icon::Critical);
}

// A refused field keeps the window open so that its text can be corrected. Before Form_Load has
// finished there is nothing to flush, and the close goes through.
void frmGifts::closeEvent(QCloseEvent *event)
{
    if (m_loaded && !m_save->flush()) {
        event->ignore();
        return;
    }
    // The model was given a pointer to the connection when it was loaded, so it is emptied before
    // m_db destroys that connection. Clearing m_loaded lets a repeated close pass without another
    // flush.
    m_items->clear();
    m_db.reset();
    m_loaded = false;
    event->accept();
}
