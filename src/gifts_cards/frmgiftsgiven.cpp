/*
 * Lets the user record gifts given to an event's guests, through an event picker, a guest list and
 * an editable grid, plus a modal dialog that creates a gift. Choosing an event fills the guest
 * list and makes its first row current, which in turn loads that guest's gifts and brings the main
 * window's Delete tool up to date. The screen and the dialog each open their own connection. The
 * grid's model works on the screen's connection, so it can be filled only once Form_Load has run
 * and is emptied before that connection goes away.
 */
#include "gifts_cards/frmgiftsgiven.h"

#include "app/model/currentcontext.h"
#include "app/frmmdi.h"
#include "app/module1_lists.h"
#include "gifts_cards/model/giftsgridmodels.h"
#include "gifts_cards/giftsgrids.h"
#include "gifts_cards/model/giftsstore.h"
#include "platform/busycursor.h"
#include "platform/cdbconnection.h"
#include "platform/dberror.h"
#include "platform/prompts.h"
#include "widgets/elidingcombo.h"
#include "widgets/smalldialog.h"
#include "widgets/textlimits.h"
#include "widgets/gridcolumns.h"
#include "widgets/notices.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

void giftsGivenReport(const std::exception &error)
{
    Notices::tellFailure(error, Prompts::Icon::Critical);
}

} // namespace

// Builds widgets only: m_db stays null until Form_Load, so nothing called from here may read the
// database.
frmGiftsGiven::frmGiftsGiven(QWidget *parent) : FormattedScreen(QStringLiteral("frmGiftsGiven"), parent)
{
    setWindowTitle(QStringLiteral("Thank You Gifts"));
    takeContextPatterns();
    buildUi();
}

// Defaulted here because the header only forward-declares CDBConnection, and unique_ptr needs the
// complete type to delete it. The same holds for the dialog's destructor.
frmGiftsGiven::~frmGiftsGiven() = default;

void frmGiftsGiven::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    QLabel *band = addHeader(layout, this, QStringLiteral("Thank You Gifts for the:"));
    cboParties = new ElidingComboBox(this);
    cboParties->setObjectName(QStringLiteral("cboParties"));
    cboParties->setSizeAdjustPolicy(QComboBox::AdjustToContents); // an event name and its date show whole
    cboParties->setMinimumContentsLength(28);
    addHeaderPicker(band, cboParties)->addStretch(1);

    auto *body = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *caption = new QLabel(QStringLiteral("Invited Guests With Roles:"), this);
    lstInvitees = new QListWidget(this);
    lstInvitees->setObjectName(QStringLiteral("lstInvitees"));
    // The store gives the names in the list's order (by last name, then the rest).
    caption->setBuddy(lstInvitees);
    left->addWidget(caption);
    left->addWidget(lstInvitees, 1);
    body->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    auto *givenTo = new QHBoxLayout;
    givenTo->addWidget(new QLabel(QStringLiteral("Gift(s) GivenTo:"), this));
    lblInvitees = new QLabel(this);
    lblInvitees->setObjectName(QStringLiteral("lblInvitees"));
    lblInvitees->setFrameShape(QFrame::Box);
    givenTo->addWidget(lblInvitees, 1);
    right->addLayout(givenTo);
    vsfGifts = new QTableView(this);
    vsfGifts->setObjectName(QStringLiteral("vsfGifts"));
    vsfGifts->setAccessibleName(QStringLiteral("Thank You Gifts"));
    // The grid is the parent of the model and of the delegate below and so deletes them; setModel
    // and setItemDelegate do not take ownership.
    m_gifts = new ThankYouGiftsModel(vsfGifts);
    connect(m_gifts, &ThankYouGiftsModel::editFailed, this, [](const DbError &error) { giftsGivenReport(error); });
    vsfGifts->setModel(m_gifts);
    GridColumns::widenForFigures(vsfGifts);
    m_delegate = new GiftsTextDelegate(vsfGifts);
    m_delegate->setNumberColumn(ThankYouGiftsModel::Qty, GiftsTextDelegate::Number::Quantity);
    m_delegate->setNumberColumn(ThankYouGiftsModel::UnitPrice, GiftsTextDelegate::Number::Money);
    // The headings are read from the model, so setModel must have run before this loop.
    for (const auto &[column, stored] : {std::pair{ThankYouGiftsModel::Item, "Item"}, std::pair{ThankYouGiftsModel::Description, "Description"},
                                         std::pair{ThankYouGiftsModel::Manufacturer, "Manufacturer"}})
        m_delegate->limitColumn(column, vsfGifts->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(),
                                QStringLiteral("ThankyouGifts"), QString::fromLatin1(stored));
    vsfGifts->setItemDelegate(m_delegate);
    vsfGifts->setSelectionBehavior(QAbstractItemView::SelectItems);
    vsfGifts->setSelectionMode(QAbstractItemView::SingleSelection);
    vsfGifts->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                              | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    right->addWidget(vsfGifts, 1);
    body->addLayout(right, 3);
    layout->addLayout(body, 1);

    // activated fires only when the user picks an entry, so filling the event list loads nothing.
    // currentRowChanged also fires for a row set by code, and LoadInvitees relies on that to load
    // the first guest.
    connect(cboParties, &QComboBox::activated, this, [this] { cboParties_Click(); });
    connect(lstInvitees, &QListWidget::currentRowChanged, this, [this] { lstInvitees_Click(); });
}

void frmGiftsGiven::Form_Load()
{
    BusyCursor busy;
    m_db = std::make_unique<CDBConnection>();
    // No guest is chosen yet, so this switches the Delete tool off.
    updateDeleteTool();
    try {
        Module1::FillEventCombo(cboParties, ListKind::Events, Module1::EventTracking::Gifts);
    } catch (const std::exception &error) {
        reportFailure(error);
    }
}

void frmGiftsGiven::callMember(ScreenMember member)
{
    switch (member) {
    case ScreenMember::Add: Add(); break;
    case ScreenMember::Delete: Delete(); break;
    default: break;
    }
}

void frmGiftsGiven::cboParties_Click()
{
    if (cboParties->currentIndex() < 0)
        return;
    const qint32 partyId = cboParties->currentData().toInt();
    // The main window's current event name follows; its event id stays.
    if (CurrentContext *context = CurrentContext::instance())
        context->setCurrentParty(cboParties->currentText());
    if (partyId != 0)
        LoadInvitees(partyId);
}

void frmGiftsGiven::LoadInvitees(qint32 partyId)
{
    BusyCursor busy;
    // Set before the list is filled: setCurrentRow(0) below runs lstInvitees_Click at once, and
    // that reads m_partyId.
    m_partyId = partyId;
    QList<GiftsStore::Entry> guests;
    try {
        guests = GiftsStore::guestsWithRoles(m_db->DBConnection(), partyId);
    } catch (const std::exception &error) {
        // After a failed read guests is empty and the method goes on, so the previous event's
        // guests are cleared instead of staying under the new event.
        reportFailure(error);
    }
    {
        // Keeps lstInvitees_Click from running in the middle of the refill. The blocker ends with
        // this block, so the setCurrentRow(0) that follows is heard.
        const QSignalBlocker blocker(lstInvitees);
        lstInvitees->clear();
        for (const GiftsStore::Entry &guest : guests) {
            auto *item = new QListWidgetItem(guest.text);
            item->setData(Qt::UserRole, guest.id);
            lstInvitees->addItem(item);
        }
    }
    if (lstInvitees->count() > 0) {
        lstInvitees->setCurrentRow(0);
    } else {
        // No guest to give to: nothing is shown and nothing can be added for another event's guest.
        lblInvitees->clear();
        unbindGifts();
    }
}

void frmGiftsGiven::lstInvitees_Click()
{
    const QListWidgetItem *item = lstInvitees->currentItem();
    if (!item) {
        unbindGifts();
        return;
    }
    lblInvitees->setText(item->text());
    m_guestId = item->data(Qt::UserRole).toLongLong();
    LoadGifts(m_guestId, m_partyId);
}

void frmGiftsGiven::LoadGifts(qint64 guestId, qint32 partyId)
{
    try {
        m_gifts->load(&m_db->DBConnection(), guestId, partyId);
    } catch (const std::exception &error) {
        reportFailure(error);
    }
    vsfGifts->resizeColumnsToContents();
    updateDeleteTool();
}

void frmGiftsGiven::unbindGifts()
{
    // Zeroed before updateDeleteTool reads it; Add and Delete also return at once while it is 0.
    m_guestId = 0;
    m_gifts->clear();
    updateDeleteTool();
}

void frmGiftsGiven::updateDeleteTool()
{
    frmMDI *window = frmMDI::instance();
    if (!window)
        return;
    // The tool belongs to the main window, so it must be set again after a step that changes the
    // guest or the number of rows. A guest with one gift enables it; deleting that gift disables
    // it.
    if (m_guestId != 0 && m_gifts->rowCount() > 0)
        window->EnableTool(QStringLiteral("btnDelete"));
    else
        window->DisableTool(QStringLiteral("btnDelete"));
}

void frmGiftsGiven::Add()
{
    if (m_guestId == 0 || m_partyId == 0 || !m_db)
        return;
    const qint32 giftId = frmAddThankyouGift::AddGift(qint32(m_guestId), m_partyId);
    // AddGift answers -1 when the dialog was cancelled or the insert failed, and the grid is then
    // left as it is.
    if (giftId <= 0)
        return;
    // The dialog wrote through its own connection, so the grid is reloaded to show the new gift,
    // whose row is then found by its giftId.
    LoadGifts(m_guestId, m_partyId);
    for (int row = 0; row < m_gifts->gifts().size(); ++row) {
        if (m_gifts->gifts()[row].giftId == giftId)
            vsfGifts->setCurrentIndex(m_gifts->index(row, ThankYouGiftsModel::Item));
    }
}

void frmGiftsGiven::Delete()
{
    const QModelIndex current = vsfGifts->currentIndex();
    if (m_guestId == 0 || !current.isValid())
        return;
    if (!Notices::askYesNo(QStringLiteral("Are you sure that you want to delete this gift?")))
        return;
    try {
        m_gifts->removeGift(current.row());
    } catch (const std::exception &error) {
        reportFailure(error);
    }
    updateDeleteTool();
}

void frmGiftsGiven::reportFailure(const std::exception &error)
{
    giftsGivenReport(error);
}

void frmGiftsGiven::closeEvent(QCloseEvent *event)
{
    // LoadGifts gave the model the address of this connection, so the model is cleared before the
    // connection is destroyed.
    m_gifts->clear();
    m_db.reset();
    event->accept();
}

// The add dialog.

frmAddThankyouGift::frmAddThankyouGift(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAddThankyouGift"));
    setWindowTitle(QStringLiteral("Add a Thank You Gift"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    auto *caption = new QLabel(QStringLiteral("Gift Item:"), this);
    cboItems = new QComboBox(this);
    cboItems->setObjectName(QStringLiteral("cboItems"));
    cboItems->setEditable(true);
    cboItems->setInsertPolicy(QComboBox::NoInsert);
    cboItems->setMinimumContentsLength(30);
    TextLimits::limitToColumn(cboItems->lineEdit(), QStringLiteral("Gift Item"), QStringLiteral("ThankyouGifts"), QStringLiteral("Item"));
    caption->setBuddy(cboItems);
    row->addWidget(caption);
    row->addWidget(cboItems, 1);
    layout->addLayout(row);
    SmallDialog::addOkCancel(this, layout, cmdButton, SmallDialog::RowAlignment::Right);
    cmdButton[0]->setEnabled(false);

    // textEdited reports typing only, not text set by code, so picking an entry keeps m_chosen
    // while typing over it drops the choice.
    connect(cboItems->lineEdit(), &QLineEdit::textEdited, this, [this] {
        m_chosen = -1;
        updateOk();
    });
    connect(cboItems, &QComboBox::activated, this, [this](int index) {
        m_chosen = index;
        updateOk();
    });
    connect(cboItems, &QComboBox::currentTextChanged, this, [this] { updateOk(); });
    connect(cmdButton[0], &QPushButton::clicked, this, [this] { okClicked(); });
}

frmAddThankyouGift::~frmAddThankyouGift() = default;

qint32 frmAddThankyouGift::AddGift(qint32 GuestID, qint32 PartyID)
{
    // The ids must be set before the dialog runs, as okClicked writes the gift for them.
    // Cancelling leaves m_result at the -1 that load set.
    frmAddThankyouGift dialog(QApplication::activeWindow());
    dialog.m_guestId = GuestID;
    dialog.m_partyId = PartyID;
    if (!dialog.load())
        return -1;
    dialog.exec();
    return dialog.giftId();
}

bool frmAddThankyouGift::load()
{
    m_result = -1;
    m_chosen = -1;
    try {
        m_db = std::make_unique<CDBConnection>();
        const QStringList items = GiftsStore::givenItems(m_db->DBConnection());
        cboItems->clear();
        cboItems->addItems(items);
        // Adding entries to an empty combo box makes the first one current; this undoes it, so the
        // user starts with no item and OK disabled.
        cboItems->setCurrentIndex(-1);
        cboItems->setEditText(QString());
    } catch (const std::exception &error) {
        giftsGivenReport(error);
        m_db.reset();
        return false;
    }
    updateOk();
    return true;
}

void frmAddThankyouGift::updateOk()
{
    // Spaces alone count as no item; okClicked trims the same way before storing.
    cmdButton[0]->setEnabled(!cboItems->currentText().trimmed().isEmpty());
}

void frmAddThankyouGift::okClicked()
{
    const QString item = cboItems->currentText().trimmed();
    if (item.isEmpty() || !m_db)
        return;
    // A list entry copies its earlier gift only while its text is not typed over.
    const bool chosen = m_chosen >= 0 && m_chosen < cboItems->count() && cboItems->itemText(m_chosen) == cboItems->currentText();
    try {
        m_result = qint32(GiftsStore::addThankYouGift(m_db->DBConnection(), m_guestId, m_partyId, item, chosen));
    } catch (const std::exception &error) {
        giftsGivenReport(error);
        m_result = -1;
    }
    // The dialog closes after a failure as well, with -1 for AddGift to return. With m_db gone, a
    // further call stops at the first check.
    m_db.reset();
    accept();
}
