/*
 * Edits holiday card occasions one at a time: a list picks the occasion, and its fields are stored
 * one by one as each is left. Form_Load() opens the connection and LoadOccasions() fills the list,
 * then showOccasion() copies the row into the fields and sets m_partyId, m_storedName and
 * m_storedDate. SaveOnLeaving calls the save methods, which compare with or return to those stored
 * values; a changed name or date refills the list. Steps that replace the fields or close the
 * screen flush pending edits first where a refusal must stop them. The add dialog stores a new
 * occasion itself and selects it in the caller's list.
 */
#include "gifts_cards/frmcards.h"

#include "app/model/appsettings.h"
#include "app/model/currentcontext.h"
#include "app/frmmdi.h"
#include "app/module1_lists.h"
#include "app/module1_pictures.h"
#include "app/module1_web.h"
#include "app/saveonleaving.h"
#include "gifts_cards/model/cardsstore.h"
#include "gifts_cards/occasionslist.h"
#include "platform/busycursor.h"
#include "platform/cdbconnection.h"
#include "platform/clock.h"
#include "platform/dberror.h"
#include "platform/localetext.h"
#include "platform/money.h"
#include "platform/prompts.h"
#include "platform/recordset.h"
#include "platform/twips.h"
#include "version.h"
#include "widgets/dateeditors.h"
#include "widgets/frmviewoptions.h"
#include "widgets/moneybox.h"
#include "widgets/smalldialog.h"
#include "widgets/textlimits.h"
#include "widgets/notices.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <limits>

namespace {

const QString cardsDuplicateMessage = QStringLiteral("You already have a Holiday Card occasion with the same name and date.  ");

// Holds an optional callback that the field saves run just before they store. It is called inside
// their try blocks, so an exception from it takes the same path as a failed store. While it is
// empty, the saves skip it.
std::function<void()> &cardsStoreHook()
{
    static std::function<void()> hook;
    return hook;
}

void cardsShowFailure(const std::exception &error)
{
    Notices::tellFailure(error, Prompts::Icon::Critical);
}

// Gives 0 when there is no current context, so callers get a number in either case and need no
// null check.
qint32 cardsTypeId()
{
    CurrentContext *context = CurrentContext::instance();
    return context ? context->HolidayCardEventTypeID() : 0;
}

// The "#" target leads nowhere; it is there so that QLabel treats the caption as a link and emits
// linkActivated, which buildUi() connects to the action.
QLabel *cardsLink(QWidget *parent, const QString &name, const QString &caption)
{
    auto *link = new QLabel(QStringLiteral("<a href=\"#\"><b>%1</b></a>").arg(caption), parent);
    link->setObjectName(name);
    link->setCursor(Qt::PointingHandCursor);
    return link;
}

} // namespace

// watchFields() hands the editors to SaveOnLeaving, so it has to follow buildUi(), which creates
// them.
frmCards::frmCards(QWidget *parent) : FormattedScreen(QStringLiteral("frmCards"), parent)
{
    setWindowTitle(QStringLiteral("Holiday Card Occasions"));
    takeContextPatterns();
    buildUi();
    watchFields();
}

frmCards::~frmCards() = default;

// Replaces the one hook shared by all instances of the screen; an empty function removes it.
void frmCards::setStoreHook(std::function<void()> hook)
{
    cardsStoreHook() = std::move(hook);
}

void frmCards::dateFormatChanged()
{
    dtmOccasionDate->setDisplayFormat(dateFormat());
}

void frmCards::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    addHeader(layout, this, QStringLiteral("Holiday Card Occasions"));
    lblViewOptions = ViewOptions::addLinkRow(layout, this);

    auto *body = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    lstOccasions = OccasionsList::addTo(left, this);
    lstOccasions->setToolTip(QStringLiteral("Holiday Card Occasions (Alt + Up/Down)"));
    body->addLayout(left, 1);

    auto *right = new QGridLayout;
    auto *fields = new QFormLayout;
    txtOccasion = new QLineEdit(this);
    txtOccasion->setObjectName(QStringLiteral("txtOccasion"));
    TextLimits::limit(txtOccasion, 50, QStringLiteral("Occasion Name"));
    dtmOccasionDate = new DateField(this);
    dtmOccasionDate->setObjectName(QStringLiteral("dtmOccasionDate"));
    dtmOccasionDate->setDisplayFormat(dateFormat());
    dtmOccasionDate->setRefusesInvalidText(true);
    txtCardDescription = new QLineEdit(this);
    txtCardDescription->setObjectName(QStringLiteral("txtCardDescription"));
    TextLimits::limitToColumn(txtCardDescription, QStringLiteral("Card Description"), QStringLiteral("Parties"),
                              QStringLiteral("CardDescription"));
    cboStore = new QComboBox(this);
    cboStore->setObjectName(QStringLiteral("cboStore"));
    cboStore->setEditable(true);
    // Typed text stays in the edit line and is not added to the drop-down as a new entry when
    // Enter is pressed.
    cboStore->setInsertPolicy(QComboBox::NoInsert);
    TextLimits::limitToColumn(cboStore->lineEdit(), QStringLiteral("Store"), QStringLiteral("Parties"), QStringLiteral("Store"));
    lngQty = new QLineEdit(this);
    lngQty->setObjectName(QStringLiteral("lngQty"));
    TextLimits::limit(lngQty, 10);
    cncCost = new QLineEdit(this);
    cncCost->setObjectName(QStringLiteral("cncCost"));
    TextLimits::limit(cncCost, 20);
    cboWEBSite = new QComboBox(this);
    cboWEBSite->setObjectName(QStringLiteral("cboWEBSite"));
    cboWEBSite->setEditable(true);
    cboWEBSite->setInsertPolicy(QComboBox::NoInsert);
    TextLimits::limitToColumn(cboWEBSite->lineEdit(), QStringLiteral("WEB Site"), QStringLiteral("Parties"), QStringLiteral("WEBSite"));
    fields->addRow(QStringLiteral("Occasion Name:"), txtOccasion);
    fields->addRow(QStringLiteral("Date:"), dtmOccasionDate);
    fields->addRow(QStringLiteral("Card Description:"), txtCardDescription);
    fields->addRow(QStringLiteral("Store:"), cboStore);
    fields->addRow(QStringLiteral("Qty. Purchased"), lngQty);
    fields->addRow(QStringLiteral("Cost"), cncCost);
    fields->addRow(QStringLiteral("WEB Site:"), cboWEBSite);
    right->addLayout(fields, 0, 0);

    auto *picture = new QGroupBox(QStringLiteral("Scanned Image of Card"), this);
    picture->setObjectName(QStringLiteral("szrContactPicBackGround"));
    picture->setToolTip(QStringLiteral("Add Contact Picture"));
    auto *pictureLayout = new QVBoxLayout(picture);
    szrCardPic = new QLabel(picture);
    szrCardPic->setObjectName(QStringLiteral("szrCardPic"));
    szrCardPic->setMinimumSize(160, 120);
    szrCardPic->setAlignment(Qt::AlignCenter);
    szrCardPic->setScaledContents(false);
    pictureLayout->addWidget(szrCardPic, 1);
    auto *links = new QHBoxLayout;
    lblPicAdd = cardsLink(picture, QStringLiteral("lblPicAdd"), QStringLiteral("Add"));
    lblPicClear = cardsLink(picture, QStringLiteral("lblPicClear"), QStringLiteral("Clear"));
    links->addWidget(lblPicAdd);
    links->addStretch(1);
    links->addWidget(lblPicClear);
    pictureLayout->addLayout(links);
    right->addWidget(picture, 0, 1);

    auto *summary = new QGroupBox(QStringLiteral("Holiday Card Summary for Occasion"), this);
    summary->setObjectName(QStringLiteral("szrCardSummary"));
    auto *summaryLayout = new QVBoxLayout(summary);
    grdHistory = new QTableWidget(0, 4, summary);
    grdHistory->setObjectName(QStringLiteral("grdHistory"));
    grdHistory->setHorizontalHeaderLabels({QStringLiteral("Date"), QStringLiteral("Total"), QStringLiteral("# Sent"),
                                           QStringLiteral("# Rcvd.")});
    grdHistory->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdHistory->verticalHeader()->hide();
    // A twip is 1/1440 inch: at 96 dpi the 900 of the date column make 60 pixels. LoadHistory()
    // widens that column again when the dates need it.
    const int widths[4] = {900, 960, 840, 840}; // twips
    for (int column = 0; column < 4; ++column)
        grdHistory->setColumnWidth(column, int(Twips(widths[column]).pixels(Twips::screenDpi)));
    summaryLayout->addWidget(grdHistory);
    right->addWidget(summary, 1, 0);

    auto *noteBox = new QVBoxLayout;
    auto *noteCaption = new QLabel(QStringLiteral("Notes:"), this);
    txtNote = new QPlainTextEdit(this);
    txtNote->setObjectName(QStringLiteral("txtNote"));
    txtNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of typing a tab character, so the note can be left,
    // and with that stored, from the keyboard.
    txtNote->setTabChangesFocus(true);
    noteCaption->setBuddy(txtNote);
    noteBox->addWidget(noteCaption);
    noteBox->addWidget(txtNote, 1);
    right->addLayout(noteBox, 1, 1);
    body->addLayout(right, 3);
    layout->addLayout(body, 1);

    connect(lstOccasions, &QListWidget::currentRowChanged, this, [this] { lstOccasions_Click(); });
    connect(lblViewOptions, &QLabel::linkActivated, this, [this] { lblViewOptions_Click(); });
    connect(lblPicAdd, &QLabel::linkActivated, this, [this] { addPicture(); });
    connect(lblPicClear, &QLabel::linkActivated, this, [this] { clearPicture(); });
    // Follows the typing, so the web site button reacts before the address has been stored.
    connect(cboWEBSite, &QComboBox::editTextChanged, this, [this] { updateInternetTool(); });
}

// Ties each editor to the code that stores it. A callback returns true when the field may be left
// and false when its text is refused; just saveName() and saveDate() can return false, since
// saveField() ends in true even after a failure.
void frmCards::watchFields()
{
    m_save = new SaveOnLeaving(this);
    m_save->watch(txtOccasion, [this] { return saveName(); });
    m_save->watch(dtmOccasionDate, [this] { return saveDate(); });
    m_save->watch(txtCardDescription, [this] {
        return saveField([this](Connection &c) { CardsStore::setText(c, m_partyId, CardsStore::TextColumn::CardDescription, txtCardDescription->text()); });
    });
    m_save->watch(cboStore, [this] {
        return saveField([this](Connection &c) { CardsStore::setText(c, m_partyId, CardsStore::TextColumn::Store, cboStore->currentText()); });
    });
    m_save->watch(cboWEBSite, [this] {
        // The box is trimmed after the store, so if setText() throws, this line is skipped and
        // saveField() shows the stored address again.
        return saveField([this](Connection &c) {
                CardsStore::setText(c, m_partyId, CardsStore::TextColumn::WebSite, cboWEBSite->currentText());
                cboWEBSite->setEditText(cboWEBSite->currentText().trimmed());
            });
    });
    m_save->watch(txtNote, [this] {
        return saveField([this](Connection &c) { CardsStore::setText(c, m_partyId, CardsStore::TextColumn::Notes, txtNote->toPlainText()); });
    });
    m_save->watch(lngQty, [this] {
        const QString text = lngQty->text().trimmed();
        // A blank quantity counts as 0. Other text is parsed in the user's locale with the qint32
        // limits as bounds, so 3000000000 lies above the upper bound of 2147483647.
        const std::optional<qint64> typed =
            text.isEmpty() ? qint64(0)
                           : parseQuantity(text, QLocale(), std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
        const bool ok = typed.has_value();
        const qint64 qty = typed.value_or(0);
        return saveField([this, ok, qty](Connection &c) {
                // Thrown inside the store step and not reported on the spot, so a bad quantity is
                // handled like a database failure: one message, then the stored values return to
                // the fields.
                if (!ok)
                    throw DbError(DbError::Kind::General, QStringLiteral("The quantity must be a whole number."));
                CardsStore::setQty(c, m_partyId, qty);
            });
    });
    m_save->watch(cncCost, [this] {
        const std::optional<Money> cost = MoneyBox::read(cncCost);
        return saveField([this, cost](Connection &c) {
                if (!cost)
                    throw DbError(DbError::Kind::General, QStringLiteral("The cost must be an amount of money."));
                CardsStore::setCost(c, m_partyId, *cost);
                // Shows the amount again in the standard money form, once it has been stored.
                MoneyBox::show(cncCost, *cost);
            });
    });
}

void frmCards::Form_Load()
{
    BusyCursor busy;
    m_db = std::make_unique<CDBConnection>();
    LoadOccasions();
    // Set last, so closeEvent() flushes edits and updates the context just for a screen that
    // finished loading.
    m_loaded = true;
}

void frmCards::callMember(ScreenMember member)
{
    switch (member) {
    case ScreenMember::Add: Add(); break;
    case ScreenMember::Delete: Delete(); break;
    case ScreenMember::VisitWebSite: VisitWebSite(); break;
    // Requests for members that this screen does not offer are ignored.
    default: break;
    }
}

void frmCards::setControlsEnabled(bool enabled)
{
    for (QWidget *control : std::initializer_list<QWidget *>{txtOccasion, dtmOccasionDate, txtCardDescription, cboStore, lngQty,
                                                            cncCost, cboWEBSite, grdHistory, szrCardPic, lblPicAdd, lblPicClear,
                                                            txtNote})
        control->setEnabled(enabled);
    lstOccasions->setEnabled(true); // empty, it still takes the focus and says that it is empty
    lblViewOptions->setEnabled(true);
}

// Refills the list and shows its current occasion, or the empty state if fill() returns false. It
// also runs after a changed name or date and after changed view options, so showOccasion() renews
// the stored values that the next save compares with.
void frmCards::LoadOccasions()
{
    const bool any = OccasionsList::fill(lstOccasions, m_db->DBConnection(), [this](const std::exception &error) { reportFailure(error); });
    if (!any)
        showEmpty();
    setControlsEnabled(any);
    setTool(QStringLiteral("btnDelete"), any);
    setTool(QStringLiteral("btnAdd"), true);
    if (any)
        showOccasion();
}

void frmCards::showEmpty()
{
    // Zero comes first: from here on the save methods see that no occasion is shown and return
    // without storing the blanks set below. It also makes updateInternetTool() switch the web site
    // button off.
    m_partyId = 0;
    grdHistory->setRowCount(0);
    for (QLineEdit *field : {txtOccasion, txtCardDescription})
        field->clear();
    dtmOccasionDate->setDate(QDate());
    cboStore->setEditText(QString());
    cboWEBSite->setEditText(QString());
    lngQty->setText(QStringLiteral("0"));
    cncCost->setText(QStringLiteral("0"));
    txtNote->clear();
    szrCardPic->clear();
    // The stored values are emptied along with the fields, so the name and date of the previous
    // occasion cannot be put back later.
    m_storedName.clear();
    m_storedDate = QDate();
    updateInternetTool();
}

void frmCards::lstOccasions_Click()
{
    // Saving a name or date refills the list, which can move the current row in the middle of the
    // save. LoadOccasions() shows the right occasion itself at its end, so the change is ignored
    // here.
    if (m_save->isSaving())
        return;
    if (m_save->refusedEditor()) {
        // The field being left refused its text: its occasion stays shown.
        const QSignalBlocker blocker(lstOccasions);
        for (int row = 0; row < lstOccasions->count(); ++row) {
            if (lstOccasions->item(row)->data(Qt::UserRole).toInt() == m_partyId)
                lstOccasions->setCurrentRow(row);
        }
        m_save->refocus();
        return;
    }
    showOccasion();
}

void frmCards::showOccasion()
{
    const QListWidgetItem *item = lstOccasions->currentItem();
    if (!item)
        return;
    BusyCursor busy;
    // Set before the details are read, so the field saves and the shared context refer to the
    // chosen row from here on.
    m_partyId = item->data(Qt::UserRole).toInt();
    if (CurrentContext *context = CurrentContext::instance())
        context->setCurrentHolidayCardID(m_partyId);
    try {
        Connection &c = m_db->DBConnection();
        const std::optional<CardsStore::Details> details = CardsStore::details(c, m_partyId);
        if (!details)
            return;
        // The picture is read through a recordset on the same Parties row, apart from the details,
        // which come from CardsStore.
        EditRecordset row = EditRecordset::open(c, QStringLiteral("Parties"), QStringLiteral("PartyID = ?"), {m_partyId});
        Module1::ShowPictureFromField(szrCardPic, row, QStringLiteral("CardImage"));
        dtmOccasionDate->setDate(details->date);
        txtOccasion->setText(details->name);
        txtCardDescription->setText(details->cardDescription);
        cboStore->setEditText(details->store);
        lngQty->setText(LocaleText::number(details->qty));
        MoneyBox::show(cncCost, details->cost);
        cboWEBSite->setEditText(details->webSite);
        txtNote->setPlainText(details->notes);
        // saveName() and saveDate() compare with these, so leaving an untouched field stores
        // nothing, and they are what a refused edit falls back to.
        m_storedName = details->name;
        m_storedDate = details->date;
        // Must come after the name has been put into txtOccasion, because the history is looked up
        // by that text.
        LoadHistory();
    } catch (const std::exception &error) {
        reportFailure(error);
    }
    // Stands after the catch, so the button matches the box even when loading failed halfway.
    updateInternetTool();
}

// Fills the summary with the history found under the shown name, which is how occasions of
// different years come together. It has no try block: an exception goes up to showOccasion(),
// which reports it.
void frmCards::LoadHistory()
{
    const QList<CardsStore::HistoryRow> lines = CardsStore::history(m_db->DBConnection(), txtOccasion->text());
    grdHistory->setRowCount(int(lines.size()));
    const auto cell = [](const QString &text, Qt::Alignment alignment) {
        auto *item = new QTableWidgetItem(text);
        item->setTextAlignment(alignment | Qt::AlignVCenter);
        return item;
    };
    for (int row = 0; row < lines.size(); ++row) {
        const CardsStore::HistoryRow &line = lines[row];
        // setItem() takes ownership of the new cell and deletes the one it replaces, so cells of
        // an earlier occasion need no cleanup.
        grdHistory->setItem(row, 0, cell(DateField::format(line.date, dateFormat()), Qt::AlignHCenter));
        grdHistory->setItem(row, 1, cell(LocaleText::number(line.toSend), Qt::AlignLeft));
        grdHistory->setItem(row, 2, cell(LocaleText::number(line.sent), Qt::AlignHCenter));
        grdHistory->setItem(row, 3, cell(LocaleText::number(line.received), Qt::AlignHCenter));
    }
    // A long date pattern needs more than the column's designed width.
    grdHistory->resizeColumnToContents(0);
}

void frmCards::updateInternetTool()
{
    // An address made up of spaces counts as none, and so does an address without a shown
    // occasion.
    setTool(QStringLiteral("btnInternet"), m_partyId != 0 && !cboWEBSite->currentText().trimmed().isEmpty());
}

// Stores a field of the shown occasion; a failure is shown and the stored values come back.
bool frmCards::saveField(const std::function<void(Connection &)> &store)
{
    // With no occasion shown there is nothing to store, and true lets the field be left.
    if (!m_db || m_partyId == 0)
        return true;
    try {
        if (cardsStoreHook())
            cardsStoreHook()();
        store(m_db->DBConnection());
    } catch (const std::exception &error) {
        reportFailure(error);
        // Reading the occasion again replaces the rejected text in the field, which is why the
        // method can still return true and let the focus move on.
        showOccasion();
    }
    return true;
}

// Stores a changed name and refills the list, whose entries carry the name. A duplicate name and
// date returns false, which keeps the user in the field; another failure puts the stored name back
// and lets the field go.
bool frmCards::saveName()
{
    if (!m_db || m_partyId == 0)
        return true;
    const QString name = txtOccasion->text().trimmed();
    // The comparison uses the trimmed text: with "Easter" stored, " Easter " is cut back to
    // "Easter" on screen and nothing is written.
    if (name == m_storedName) {
        txtOccasion->setText(name);
        return true;
    }
    try {
        if (cardsStoreHook())
            cardsStoreHook()();
        CardsStore::setName(m_db->DBConnection(), m_partyId, name);
    } catch (const DbError &error) {
        // The database's unique key decides what a duplicate is; nothing is looked up beforehand.
        // It gets a plain warning of its own in place of the general failure message.
        if (error.isDuplicateKey()) {
            Notices::inform(cardsDuplicateMessage, Prompts::Icon::Warning);
            txtOccasion->setText(m_storedName);
            return false;
        }
        reportFailure(error);
        txtOccasion->setText(m_storedName);
        return true;
    } catch (const std::exception &error) {
        reportFailure(error);
        txtOccasion->setText(m_storedName);
        return true;
    }
    // Ends in showOccasion(), which sets m_storedName to the stored name, so the same text does
    // not count as a change the next time.
    LoadOccasions();
    return true;
}

// Works like saveName(), with one check ahead of it: an empty or unreadable date is turned down
// before the database is touched. Both kinds of refusal put m_storedDate back and return false.
bool frmCards::saveDate()
{
    if (!m_db || m_partyId == 0)
        return true;
    // Every occasion keeps a date: an emptied or unreadable one is refused.
    if (!dtmOccasionDate->hasValidText() || dtmOccasionDate->isEmptyDate()) {
        Notices::inform(dtmOccasionDate->refusalMessage(), Prompts::Icon::Warning);
        dtmOccasionDate->setDate(m_storedDate);
        return false;
    }
    const QDate date = dtmOccasionDate->date();
    // An unchanged date skips the write and also the refill of the list.
    if (date == m_storedDate)
        return true;
    try {
        if (cardsStoreHook())
            cardsStoreHook()();
        CardsStore::setDate(m_db->DBConnection(), m_partyId, date);
    } catch (const DbError &error) {
        if (error.isDuplicateKey()) {
            Notices::inform(cardsDuplicateMessage, Prompts::Icon::Warning);
            dtmOccasionDate->setDate(m_storedDate);
            return false;
        }
        reportFailure(error);
        dtmOccasionDate->setDate(m_storedDate);
        return true;
    } catch (const std::exception &error) {
        reportFailure(error);
        dtmOccasionDate->setDate(m_storedDate);
        return true;
    }
    LoadOccasions();
    return true;
}

// The row is opened afresh by its PartyID and handed to the picture helper together with the
// label, so the choice is tied to the shown occasion and its CardImage column.
void frmCards::addPicture()
{
    if (!m_db || m_partyId == 0)
        return;
    try {
        EditRecordset row = EditRecordset::open(m_db->DBConnection(), QStringLiteral("Parties"), QStringLiteral("PartyID = ?"), {m_partyId});
        Module1::SelectPictureForField(szrCardPic, row, QStringLiteral("CardImage"));
    } catch (const std::exception &error) {
        reportFailure(error);
    }
}

void frmCards::clearPicture()
{
    if (!m_db || m_partyId == 0)
        return;
    try {
        // An empty file name blanks the label; the lines below then empty the stored column, so
        // the picture stays gone when the occasion is shown again.
        Module1::LoadPictureFile(szrCardPic, QString());
        EditRecordset row = EditRecordset::open(m_db->DBConnection(), QStringLiteral("Parties"), QStringLiteral("PartyID = ?"), {m_partyId});
        row.setValue(QStringLiteral("CardImage"), QByteArray());
        row.update();
    } catch (const std::exception &error) {
        reportFailure(error);
    }
}

void frmCards::lblViewOptions_Click()
{
    // Pending edits are stored first, because a reload overwrites the fields. A refused field
    // stops here, before the options dialog opens.
    if (!m_save->flush())
        return;
    if (frmViewOptions::SetOptions(ListKind::HolidayCards))
        LoadOccasions();
}

void frmCards::Add()
{
    if (!m_save->flush())
        return;
    // The dialog adds the new entry to the list and makes it current, and that row change shows
    // the occasion through lstOccasions_Click(). The return value is not needed here.
    frmAddCard::Add(lstOccasions);
    // One entry can mean that the list was empty before, when LoadOccasions() had disabled the
    // fields and the delete button. If the entry was already there and the dialog was cancelled,
    // this changes nothing.
    if (lstOccasions->count() == 1) {
        setControlsEnabled(true);
        setTool(QStringLiteral("btnDelete"), true);
    }
}

void frmCards::Delete()
{
    const QListWidgetItem *item = lstOccasions->currentItem();
    if (!item || !m_db)
        return;
    const QString name = txtOccasion->text();
    if (!Notices::askYesNo(QStringLiteral("Are you sure that you want to delete Holiday Card Occasion named ") + name
                           + QStringLiteral("?  Doing so will also permanently delete all information ")
                           + QStringLiteral(" about the ") + name + QStringLiteral(".")))
        return;
    // Both are taken before the entry is removed: the position picks the neighbour to show next,
    // and the id names the row to delete.
    const int position = lstOccasions->currentRow();
    const qint32 partyId = item->data(Qt::UserRole).toInt();
    try {
        // The database comes first. If it fails, the entry stays in the list and the occasion
        // stays on screen.
        CardsStore::deleteOccasion(m_db->DBConnection(), partyId);
    } catch (const std::exception &error) {
        reportFailure(error);
        return;
    }
    {
        // Removing the current entry moves the selection, which would show an occasion that the
        // code below may not choose. takeItem() hands the entry over to the caller, hence the
        // delete.
        const QSignalBlocker blocker(lstOccasions);
        delete lstOccasions->takeItem(position);
    }
    if (lstOccasions->count() == 0) {
        showEmpty();
        setControlsEnabled(false);
        setTool(QStringLiteral("btnDelete"), false);
        setTool(QStringLiteral("btnInternet"), false);
        return;
    }
    {
        const QSignalBlocker blocker(lstOccasions);
        // Moves to the entry above, or stays at the top: after deleting row 3 row 2 is shown,
        // after deleting row 0 the new row 0. The signal is blocked, so the occasion is loaded
        // once, by the call below.
        lstOccasions->setCurrentRow(position == 0 ? 0 : position - 1);
    }
    showOccasion();
}

void frmCards::VisitWebSite()
{
    // Opens what stands in the box now, which may be text that has not been stored yet.
    Module1::OpenWebPage(cboWEBSite->currentText());
}

void frmCards::reportFailure(const std::exception &error)
{
    cardsShowFailure(error);
}

void frmCards::closeEvent(QCloseEvent *event)
{
    // A refused field keeps the screen open, so the user can correct the text. The flush has to
    // come before m_db is released, because the saves return without storing once it is gone.
    if (m_loaded && !m_save->flush()) {
        event->ignore();
        return;
    }
    szrCardPic->clear();
    m_db.reset();
    frmMDI *window = frmMDI::instance();
    // The shared context is left alone while the main window itself is closing. Without a main
    // window, this counts as an ordinary close.
    if (m_loaded && !(window && window->isClosing())) {
        if (CurrentContext *context = CurrentContext::instance())
            context->setEventTypeEnum(ListKind::HolidayCards);
    }
    // A second close of the same screen then skips the flush and the context update.
    m_loaded = false;
    event->accept();
}

// The add dialog.

frmAddCard::frmAddCard(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAddCard"));
    setWindowTitle(QStringLiteral("Add a Holiday Card"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *fields = new QGridLayout;
    auto *nameCaption = new QLabel(QStringLiteral("Holiday Name:"), this);
    cboOccasion = new QComboBox(this);
    cboOccasion->setObjectName(QStringLiteral("cboOccasion"));
    cboOccasion->setEditable(true);
    cboOccasion->setInsertPolicy(QComboBox::NoInsert);
    TextLimits::limit(cboOccasion->lineEdit(), 50, QStringLiteral("Holiday Name"));
    cboOccasion->setMinimumContentsLength(24);
    nameCaption->setBuddy(cboOccasion);
    auto *dateCaption = new QLabel(QStringLiteral("Date:"), this);
    dtmDate = new DateField(this);
    dtmDate->setObjectName(QStringLiteral("dtmDate"));
    dtmDate->setRefusesInvalidText(true);
    // Without a context the field keeps the format it was created with; okClicked() parses with
    // whatever format the field has.
    if (CurrentContext *context = CurrentContext::instance())
        dtmDate->setDisplayFormat(context->DateFormat());
    dateCaption->setBuddy(dtmDate);
    fields->addWidget(nameCaption, 0, 0);
    fields->addWidget(dateCaption, 0, 1);
    fields->addWidget(cboOccasion, 1, 0);
    fields->addWidget(dtmDate, 1, 1);
    layout->addLayout(fields);
    lblMsg = new QLabel(QStringLiteral("Note:  It is reccomended that you use just the name of the holiday and not include the year.  "
                                       "This will allow ") + Version::productNameText() + QStringLiteral(" to show yearly history about the holiday card."),
                        this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setWordWrap(true);
    layout->addWidget(lblMsg);
    SmallDialog::addOkCancel(this, layout, cmdButton, SmallDialog::RowAlignment::Right);
    // Button 0 is the OK button. It starts disabled because both fields are empty, and updateOk()
    // enables it.
    cmdButton[0]->setEnabled(false);

    Module1::AutoCompleteWhileTyping(cboOccasion);
    connect(cboOccasion, &QComboBox::editTextChanged, this, [this] { updateOk(); });
    connect(dtmDate, &QLineEdit::textChanged, this, [this] { updateOk(); });
    connect(cmdButton[0], &QPushButton::clicked, this, [this] { okClicked(); });
}

frmAddCard::~frmAddCard() = default;

// Runs the dialog modally, so the new list entry is already in place when this returns. load()
// sets m_result to 0 first, and okClicked() sets it back to 0 after a failed add.
qint32 frmAddCard::Add(QListWidget *lstOccasions)
{
    frmAddCard dialog(QApplication::activeWindow());
    dialog.load(lstOccasions);
    dialog.exec();
    return dialog.partyId();
}

void frmAddCard::load(QListWidget *lstOccasions)
{
    m_list = lstOccasions;
    m_result = 0;
    cboOccasion->clear();
    try {
        // The dialog opens a connection of its own just for this lookup. If it fails, the error is
        // told and the dialog still opens, without names to suggest.
        CDBConnection db;
        cboOccasion->addItems(CardsStore::occasionNames(db.DBConnection(), cardsTypeId()));
    } catch (const std::exception &error) {
        cardsShowFailure(error);
    }
    // Adding items to an empty combo box selects the first one, so the selection and the text are
    // cleared to start blank.
    cboOccasion->setCurrentIndex(-1);
    cboOccasion->setEditText(QString());
    updateOk();
}

// Checks just that both fields hold something, since it runs on each change of text. An unreadable
// date such as "abc" still enables the button and is refused in okClicked().
void frmAddCard::updateOk()
{
    cmdButton[0]->setEnabled(!cboOccasion->currentText().trimmed().isEmpty() && !dtmDate->text().trimmed().isEmpty());
}

void frmAddCard::okClicked()
{
    const QString name = cboOccasion->currentText().trimmed();
    const QString dateText = dtmDate->text().trimmed();
    if (name.isEmpty() || dateText.isEmpty())
        return;
    // Parsed with the field's own display format, the one the user sees. A date that cannot be
    // read leaves the dialog open with the focus on the field.
    const QDate date = DateField::parse(dateText, dtmDate->displayFormat());
    if (!date.isValid()) {
        Notices::inform(dtmDate->refusalMessage(), Prompts::Icon::Warning);
        dtmDate->setFocus();
        return;
    }
    try {
        CDBConnection db;
        Connection &c = db.DBConnection();
        m_result = CardsStore::addOccasion(c, cardsTypeId(), name, date);
        // The occasion exists by now, so failures among its default setups are told one by one and
        // do not undo it: the dialog goes on to add the entry.
        for (const DbError &failure : CardsStore::addDefaultSetups(c, m_result))
            cardsShowFailure(failure);
    } catch (const DbError &error) {
        if (error.isDuplicateKey())
            Notices::inform(name + QStringLiteral(" - ") + dateText + QStringLiteral(" already exists."), Prompts::Icon::Warning);
        else
            cardsShowFailure(error);
        // m_result may already hold the new id if a later step threw, so it is cleared before the
        // dialog closes as cancelled.
        m_result = 0;
        reject();
        return;
    } catch (const std::exception &error) {
        cardsShowFailure(error);
        m_result = 0;
        reject();
        return;
    }
    if (m_list) {
        // The entry shows the date as typed: "Easter" and "4/20/2025" give "Easter - 4/20/2025".
        // The id in UserRole is what the screens read back to find the occasion.
        auto *item = new QListWidgetItem(name + QStringLiteral(" - ") + dateText);
        item->setData(Qt::UserRole, m_result);
        m_list->addItem(item);
        // The id has to be set before this, because making the entry current signals the owning
        // screen, which reads the id at once.
        m_list->setCurrentItem(item);
    }
    accept();
}
