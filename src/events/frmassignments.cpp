#include "events/frmassignments.h"

#include "app/model/currentcontext.h"
#include "events/model/eventerrors.h"
#include "platform/busycursor.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/prompts.h"
#include "widgets/notices.h"
#include "widgets/textlimits.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int assignmentsTextLimit = 255; // the width of Song and Aliyah

QStringList assignmentsListTexts(const QListWidget *list)
{
    QStringList texts;
    texts.reserve(list->count());
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

} // namespace

frmAssignments::frmAssignments(qint32 partyId, Assignments::Mode mode, qint32 eventTypeId, QWidget *parent)
    : QDialog(parent), m_partyId(partyId), m_mode(mode), m_eventTypeId(eventTypeId),
      m_filter(QStringLiteral("Filter Guests Not Assigned:"), this)
{
    setObjectName(QStringLiteral("frmAssignments"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    buildUi();
}

frmAssignments::~frmAssignments() = default;

bool frmAssignments::Display(qint32 PartyID, qint32 AssignWhat)
{
    const CurrentContext *context = CurrentContext::instance();
    frmAssignments dialog(PartyID, Assignments::Mode(AssignWhat), context ? context->EventTypeID() : 0, QApplication::activeWindow());
    if (dialog.load())
        dialog.exec();
    return true;
}

void frmAssignments::buildUi()
{
    lblItemNo = new QLabel(this);
    lblItemNo->setObjectName(QStringLiteral("lblItemNo"));
    cboAssignTo = new QComboBox(this);
    cboAssignTo->setObjectName(QStringLiteral("cboAssignTo"));
    cboAssignTo->setSizeAdjustPolicy(QComboBox::AdjustToContents); // a long role or honour shows whole
    lblItemNo->setBuddy(cboAssignTo);
    const QString itemCaptions[2] = {QStringLiteral("+"), QStringLiteral("-")};
    const QString itemTips[2] = {QStringLiteral("Add Candle"), QStringLiteral("Delete Candle")};
    for (int i = 0; i < 2; ++i) {
        cmdItem[i] = new QPushButton(itemCaptions[i], this);
        cmdItem[i]->setObjectName(QStringLiteral("cmdItem(%1)").arg(i));
        cmdItem[i]->setToolTip(itemTips[i]);
        cmdItem[i]->setAutoDefault(false);
        cmdItem[i]->setFixedWidth(cmdItem[i]->sizeHint().height() + 4);
    }
    lblAssigned = new QLabel(QStringLiteral("Guests Not Assigned:"), this);
    lblAssigned->setObjectName(QStringLiteral("lblAssigned"));
    lstNotAssigned = new QListWidget(this);
    lstNotAssigned->setObjectName(QStringLiteral("lstNotAssigned"));
    lblAssigned->setBuddy(lstNotAssigned);
    const QString assignCaptions[2] = {QStringLiteral("Assign"), QStringLiteral("Remove")};
    for (int i = 0; i < 2; ++i) {
        cmdAssign[i] = new QPushButton(assignCaptions[i], this);
        cmdAssign[i]->setObjectName(QStringLiteral("cmdAssign(%1)").arg(i));
        cmdAssign[i]->setAutoDefault(false);
    }
    lblItemInfo = new QLabel(this);
    lblItemInfo->setObjectName(QStringLiteral("lblItemInfo"));
    txtSong = new QLineEdit(this);
    txtSong->setObjectName(QStringLiteral("txtSong"));
    // The candle's song or the aliyah's description, as its column holds it.
    if (m_mode == Assignments::Candles)
        TextLimits::limitToColumn(txtSong, QStringLiteral("Song"), QStringLiteral("CandleLighting"), QStringLiteral("Song"));
    else if (m_mode == Assignments::Aliyot)
        TextLimits::limitToColumn(txtSong, QStringLiteral("Aliyah"), QStringLiteral("Aliyot"), QStringLiteral("Aliyah"));
    else
        TextLimits::limit(txtSong, assignmentsTextLimit);
    lblItemInfo->setBuddy(txtSong);
    lblGuestsAssigned = new QLabel(QStringLiteral("Guests Assigned:"), this);
    lblGuestsAssigned->setObjectName(QStringLiteral("lblGuestsAssigned"));
    lstAssigned = new QListWidget(this);
    lstAssigned->setObjectName(QStringLiteral("lstAssigned"));
    lblGuestsAssigned->setBuddy(lstAssigned);
    lblNotes = new QLabel(this);
    lblNotes->setObjectName(QStringLiteral("lblNotes"));
    txtNotes = new QPlainTextEdit(this);
    txtNotes->setObjectName(QStringLiteral("txtNotes"));
    txtNotes->setTabChangesFocus(true);
    lblNotes->setBuddy(txtNotes);
    QHBoxLayout *buttons = GuestLists::makeOkCancel(this, cmdButtons);

    auto *item = new QHBoxLayout;
    item->addWidget(cboAssignTo, 1);
    item->addWidget(cmdItem[0]);
    item->addWidget(cmdItem[1]);
    auto *middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(cmdAssign[0]);
    middle->addWidget(cmdAssign[1]);
    middle->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(lblItemInfo);
    right->addWidget(txtSong);
    right->addWidget(lblGuestsAssigned);
    right->addWidget(lstAssigned, 1);
    auto *left = new QVBoxLayout;
    left->addWidget(lblAssigned);
    left->addWidget(lstNotAssigned, 1);
    auto *grid = new QGridLayout;
    grid->addWidget(m_filter.caption(), 0, 0);
    grid->addWidget(lblItemNo, 0, 2);
    grid->addLayout(m_filter.makeRow(), 1, 0);
    grid->addLayout(item, 1, 2);
    grid->addLayout(left, 2, 0);
    grid->addLayout(middle, 2, 1);
    grid->addLayout(right, 2, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(2, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addWidget(lblNotes);
    layout->addWidget(txtNotes);
    layout->addLayout(buttons);
    txtNotes->setFixedHeight(txtNotes->fontMetrics().lineSpacing() * 4 + 12);
    resize(540, 502); // 8100 by 7530 twips

    txtSong->installEventFilter(this);
    txtNotes->installEventFilter(this);
    connect(txtSong, &QLineEdit::textChanged, this, [this] { m_songChanged = m_songChanged || !m_settingTexts; });
    connect(txtNotes, &QPlainTextEdit::textChanged, this, [this] { m_notesChanged = m_notesChanged || !m_settingTexts; });
    connect(cboAssignTo, &QComboBox::activated, this, [this](int index) { itemChosen(index); });
    connect(m_filter.kindBox(), &QComboBox::activated, this, [this] { filterKindChosen(); });
    connect(m_filter.valueBox(), &QComboBox::activated, this, [this] { filterValueChosen(); });
    connect(cmdItem[0], &QPushButton::clicked, this, [this] { addItem(); });
    connect(cmdItem[1], &QPushButton::clicked, this, [this] { deleteItem(); });
    connect(cmdAssign[0], &QPushButton::clicked, this, [this] { assignGuest(); });
    connect(cmdAssign[1], &QPushButton::clicked, this, [this] { removeGuest(); });
    connect(lstNotAssigned, &QListWidget::itemDoubleClicked, this, [this] {
        if (cmdAssign[0]->isEnabled())
            assignGuest();
    });
    connect(lstAssigned, &QListWidget::itemDoubleClicked, this, [this] {
        if (cmdAssign[1]->isEnabled())
            removeGuest();
    });
    connect(cmdButtons[0], &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdButtons[1], &QPushButton::clicked, this, &QDialog::reject);
}

void frmAssignments::makeCompact()
{
    for (QWidget *widget : {static_cast<QWidget *>(lblItemInfo), static_cast<QWidget *>(txtSong), static_cast<QWidget *>(lblNotes),
                            static_cast<QWidget *>(txtNotes)})
        widget->hide();
    resize(width(), 380);
}

bool frmAssignments::load()
{
    m_loading = true;
    const Assignments::Captions captions = Assignments::captions(m_mode);
    setWindowTitle(captions.window);
    lblItemNo->setText(captions.itemNo);
    lblItemInfo->setText(captions.itemInfo);
    lblNotes->setText(captions.notes);
    if (m_mode == Assignments::Roles) {
        makeCompact();
        cmdItem[1]->setEnabled(false); // roles belong to the event type: this dialog deletes none
    }
    m_filter.reset();
    m_filter.valueBox()->setEnabled(false);
    try {
        BusyCursor busy;
        m_db = std::make_unique<CDBConnection>();
        m_transaction.begin(m_db->DBConnection());
        fillItems();
        m_loading = false;
        loadGuestLists();
    } catch (const DbError &error) {
        m_loading = false;
        Notices::tellFailure(EventErrors::notice(error));
        return false;
    }
    return true;
}

void frmAssignments::fillItems()
{
    const QList<Assignments::Entry> items = Assignments::items(m_db->DBConnection(), m_mode, m_partyId, m_eventTypeId);
    cboAssignTo->clear();
    for (const Assignments::Entry &entry : items)
        cboAssignTo->addItem(entry.text, entry.id);
    cboAssignTo->setCurrentIndex(items.isEmpty() ? -1 : 0);
    m_currentItem = items.isEmpty() ? 0 : items.first().id;
}

void frmAssignments::fillList(QListWidget *list, const QList<Assignments::Entry> &entries)
{
    idsOf(list) = GuestLists::fillTexts(list, entries);
    if (list->count() > 0)
        list->setCurrentRow(0);
}

void frmAssignments::loadGuestLists()
{
    if (m_loading)
        return;
    Connection &c = m_db->DBConnection();
    BusyCursor busy;
    fillList(lstNotAssigned, Assignments::notAssigned(c, m_mode, m_partyId, m_filter.kind(), m_filter.valueBox()->currentText()));
    fillList(lstAssigned, cboAssignTo->count() == 0 ? QList<Assignments::Entry>()
                                                    : Assignments::assigned(c, m_mode, m_partyId, m_currentItem));
    const Assignments::ItemTexts texts = m_currentItem == 0 ? Assignments::ItemTexts()
                                                            : Assignments::itemTexts(c, m_mode, m_currentItem);
    m_settingTexts = true;
    txtSong->setText(texts.song);
    txtNotes->setPlainText(texts.notes);
    m_settingTexts = false;
    m_songChanged = false;
    m_notesChanged = false;
    updateButtons();
}

void frmAssignments::reportFailure(const DbError &error)
{
    Notices::tellFailure(EventErrors::notice(error));
    if (!error.endedTransaction())
        return;
    QTimer::singleShot(0, this, [this] {
        if (!m_transaction.isOpen())
            return;
        const qint32 item = m_currentItem;
        m_songChanged = false; // read again below with the rest
        m_notesChanged = false;
        try {
            m_loading = true;
            fillItems();
            if (const int kept = cboAssignTo->findData(item); kept >= 0) {
                cboAssignTo->setCurrentIndex(kept);
                m_currentItem = item;
            }
            m_loading = false;
            loadGuestLists();
        } catch (const DbError &again) {
            m_loading = false;
            Notices::tellFailure(EventErrors::notice(again));
        }
    });
}

void frmAssignments::updateButtons()
{
    cmdAssign[0]->setEnabled(lstNotAssigned->count() > 0 && cboAssignTo->count() > 0);
    cmdAssign[1]->setEnabled(lstAssigned->count() > 0);
}

bool frmAssignments::flushTexts()
{
    if (!m_db || m_currentItem == 0 || m_mode == Assignments::Roles || (!m_songChanged && !m_notesChanged))
        return true;
    Connection &c = m_db->DBConnection();
    try {
        if (m_songChanged)
            Assignments::writeSong(c, m_mode, m_currentItem, txtSong->text());
        m_songChanged = false;
        if (m_notesChanged)
            Assignments::writeNotes(c, m_mode, m_currentItem, txtNotes->toPlainText());
        m_notesChanged = false;
    } catch (const DbError &error) {
        reportFailure(error);
        return false;
    }
    return true;
}

bool frmAssignments::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && (watched == txtSong || watched == txtNotes))
        flushTexts();
    return QDialog::eventFilter(watched, event);
}

void frmAssignments::itemChosen(int index)
{
    flushTexts();
    m_currentItem = index < 0 ? 0 : cboAssignTo->itemData(index).toInt();
    try {
        loadGuestLists();
    } catch (const DbError &error) {
        reportFailure(error);
    }
}

void frmAssignments::filterKindChosen()
{
    flushTexts();
    m_filter.valueBox()->clear();
    m_filter.valueBox()->setEnabled(m_filter.kind() != Assignments::FilterKind::NotFiltered);
    try {
        m_filter.fillValues(m_db->DBConnection());
        loadGuestLists();
    } catch (const DbError &error) {
        reportFailure(error);
    }
}

void frmAssignments::filterValueChosen()
{
    flushTexts();
    try {
        loadGuestLists();
    } catch (const DbError &error) {
        reportFailure(error);
    }
}

void frmAssignments::addItem()
{
    flushTexts();
    Connection &c = m_db->DBConnection();
    QString text;
    qint32 id = 0;
    int position = cboAssignTo->count();
    try {
        if (m_mode == Assignments::Roles) {
            const std::optional<QString> name = Prompts::current().input(QStringLiteral("Role Name"), QStringLiteral("Add a Role"));
            if (!name || name->isEmpty())
                return;
            text = *name;
            id = Assignments::addRole(c, m_eventTypeId, text);
        } else {
            QList<Assignments::Entry> items;
            for (int i = 0; i < cboAssignTo->count(); ++i)
                items.append({cboAssignTo->itemData(i).toInt(), cboAssignTo->itemText(i)});
            const int number = Assignments::nextNumber(items);
            id = Assignments::addNumbered(c, m_mode, m_partyId, number);
            text = QString::number(number);
            position = std::min(number - 1, position);
        }
    } catch (const DbError &error) {
        reportFailure(error);
        return;
    }
    cboAssignTo->insertItem(position, text, id);
    cboAssignTo->setCurrentIndex(position);
    itemChosen(position);
}

void frmAssignments::deleteItem()
{
    if (m_mode == Assignments::Roles || cboAssignTo->count() == 0 || cboAssignTo->currentIndex() < 0)
        return;
    flushTexts();
    const int index = cboAssignTo->currentIndex();
    const QString question = m_mode == Assignments::Candles ? QStringLiteral("Are you sure that you want to delete candle number ")
                                                            : QStringLiteral("Are you sure that you want to delete aliyah number ");
    if (!Notices::askYesNo(question + cboAssignTo->itemText(index) + QStringLiteral("?")))
        return;
    try {
        Assignments::deleteItem(m_db->DBConnection(), m_mode, cboAssignTo->itemData(index).toInt());
    } catch (const DbError &error) {
        reportFailure(error);
        return;
    }
    m_songChanged = false;
    m_notesChanged = false;
    cboAssignTo->removeItem(index);
    cboAssignTo->setCurrentIndex(cboAssignTo->count() > 0 ? 0 : -1);
    itemChosen(cboAssignTo->currentIndex());
}

void frmAssignments::moveEntry(QListWidget *from, QListWidget *to)
{
    const int row = from->currentRow();
    QListWidgetItem *entry = from->takeItem(row);
    const int at = Assignments::insertionRow(assignmentsListTexts(to), entry->text());
    to->insertItem(at, entry);
    idsOf(to).insert(at, idsOf(from).takeAt(row));
    to->setCurrentRow(at);
    if (from->count() > 0)
        from->setCurrentRow(std::min(row, from->count() - 1));
}

QList<qint32> &frmAssignments::idsOf(QListWidget *list)
{
    return list == lstAssigned ? m_assignedIds : m_notAssignedIds;
}

void frmAssignments::assignGuest()
{
    flushTexts();
    QListWidgetItem *entry = lstNotAssigned->currentItem();
    if (!entry || m_currentItem == 0)
        return;
    try {
        BusyCursor busy;
        if (!m_assigner)
            m_assigner = std::make_unique<Assignments::Assigner>(m_db->DBConnection(), m_mode);
        m_assigner->assign(m_partyId, m_notAssignedIds.at(lstNotAssigned->row(entry)), m_currentItem);
    } catch (const DbError &error) {
        reportFailure(error);
        return;
    }
    moveEntry(lstNotAssigned, lstAssigned);
    updateButtons();
}

void frmAssignments::removeGuest()
{
    flushTexts();
    QListWidgetItem *entry = lstAssigned->currentItem();
    if (!entry)
        return;
    try {
        Assignments::remove(m_db->DBConnection(), m_mode, m_partyId, m_assignedIds.at(lstAssigned->row(entry)));
    } catch (const DbError &error) {
        reportFailure(error);
        return;
    }
    moveEntry(lstAssigned, lstNotAssigned);
    updateButtons();
}

void frmAssignments::done(int result)
{
    if (m_transaction.isOpen()) {
        try {
            if (result == QDialog::Accepted) {
                if (!flushTexts())
                    return;
                m_transaction.commit();
            } else {
                m_transaction.rollback();
            }
        } catch (const DbError &error) {
            reportFailure(error);
            if (result == QDialog::Accepted)
                return; // the edits stay in the open transaction: the user may try again or cancel
        }
    }
    m_transaction.abandon();
    m_db.reset();
    QDialog::done(result);
}
