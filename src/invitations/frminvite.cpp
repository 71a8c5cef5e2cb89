#include "invitations/frminvite.h"
#include "invitations/frmrsvps.h"
#include "invitations/frmtablesassign.h"

#include "app/model/currentcontext.h"
#include "app/module1_lists.h"
#include "events/model/eventerrors.h"
#include "invitations/model/invitegridmodel.h"
#include "names/czeffunctions.h"
#include "platform/busycursor.h"
#include "platform/cdbconnection.h"
#include "platform/dberror.h"
#include "platform/localetext.h"
#include "platform/prompts.h"
#include "widgets/elidingcombo.h"
#include "widgets/frmviewoptions.h"
#include "widgets/notices.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSet>
#include <QTableView>
#include <QVBoxLayout>

using InvitationStore::Household;
using InvitationStore::MemberCell;

void registerInvitationScreens()
{
    ChildScreens::setFactory(QStringLiteral("frmInvite"), [] { return new frmInvite; });
    ChildScreens::setFactory(QStringLiteral("frmRSVPs"), [] { return new frmRSVPs; });
    registerTablesAssignScreen();
}

frmInvite::frmInvite(QWidget *parent) : ChildScreen(QStringLiteral("frmInvite"), parent)
{
    setWindowTitle(QStringLiteral("Invite People to Events"));
    buildUi();
}

frmInvite::~frmInvite() = default;

const QList<Household> &frmInvite::households() const
{
    return m_model->households();
}

void frmInvite::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    QLabel *band = addHeader(layout, this, QStringLiteral("Invite Family and Friends to:"));
    auto *top = new QHBoxLayout;
    cboParty = new ElidingComboBox(this);
    cboParty->setObjectName(QStringLiteral("cboParty"));
    cboParty->setSizeAdjustPolicy(QComboBox::AdjustToContents); // an event name and its date show whole
    cboParty->setMinimumContentsLength(24);
    QHBoxLayout *bandRow = addHeaderPicker(band, cboParty);
    bandRow->addStretch(1);
    top->addStretch(1);
    auto *lblShow = new QLabel(QStringLiteral("Show Guest Category:"), this);
    lblShow->setObjectName(QStringLiteral("lblShow"));
    cboShow = new QComboBox(this);
    cboShow->setObjectName(QStringLiteral("cboShow"));
    cboShow->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboShow->setMinimumContentsLength(16);
    lblShow->setBuddy(cboShow);
    top->addWidget(lblShow);
    top->addWidget(cboShow, 1);
    lblViewOptions = ViewOptions::newLink(band, ViewOptions::LinkPlace::Band);
    bandRow->addWidget(lblViewOptions);
    layout->addLayout(top);

    auto *stats = new QHBoxLayout;
    const char *captions[2] = {"# Invitations:", "# Invitees:"};
    for (int i = 0; i < 2; ++i) {
        auto *caption = new QLabel(QString::fromLatin1(captions[i]), this);
        caption->setObjectName(QStringLiteral("lblStats%1").arg(i));
        lblStatValue[i] = new QLabel(QStringLiteral("0"), this);
        lblStatValue[i]->setObjectName(QStringLiteral("lblStatValue%1").arg(i));
        stats->addWidget(caption);
        stats->addWidget(lblStatValue[i]);
        stats->addSpacing(24);
    }
    stats->addStretch(1);
    layout->addLayout(stats);

    vsfInvite = new QTableView(this);
    vsfInvite->setObjectName(QStringLiteral("vsfInvite"));
    vsfInvite->setAccessibleName(QStringLiteral("Invitations"));
    m_model = new InviteGridModel(vsfInvite);
    vsfInvite->setModel(m_model);
    vsfInvite->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vsfInvite->setSelectionMode(QAbstractItemView::SingleSelection);
    vsfInvite->setSelectionBehavior(QAbstractItemView::SelectItems);
    vsfInvite->verticalHeader()->hide();
    vsfInvite->setColumnWidth(0, 8);
    vsfInvite->viewport()->installEventFilter(this);
    vsfInvite->installEventFilter(this);
    layout->addWidget(vsfInvite, 1);

    connect(cboParty, &QComboBox::activated, this, [this] { cboParty_Click(); });
    connect(cboShow, &QComboBox::activated, this, [this] { cboShow_Click(); });
    connect(lblViewOptions, &QLabel::linkActivated, this, [this] { lblViewOptions_Click(); });
}

void frmInvite::Form_Load()
{
    BusyCursor busy;
    m_db = std::make_unique<CDBConnection>();
    try {
        Module1::FillEventCombo(cboParty, ListKind::Events, Module1::EventTracking::Invitations);
        if (cboParty->count() == 0) {
            setTools(false);
            FillInviteGrid({});
            Notices::inform(QStringLiteral("You do not have any events setup that require tracking invitations."),
                            Prompts::Icon::Information);
        }
        cboShow->clear();
        cboShow->addItems(InvitationStore::categories(m_db->DBConnection()));
        cboShow->setCurrentIndex(cboShow->count() - 1);
        cboShow_Click();
    } catch (const std::exception &error) {
        reportFailure(error);
    }
    m_loaded = true;
}

void frmInvite::callMember(ScreenMember member)
{
    switch (member) {
    case ScreenMember::InviteAll: InviteAll(); break;
    case ScreenMember::UnInviteAll: UnInviteAll(); break;
    default: break;
    }
}

void frmInvite::cboParty_Click()
{
    if (cboParty->currentIndex() < 0) {
        m_party = 0;
        return;
    }
    const qint32 party = cboParty->currentData().toInt();
    if (CurrentContext *context = CurrentContext::instance()) {
        context->setEventID(party);
        context->setCurrentParty(cboParty->currentText());
    }
    if (cboShow->currentIndex() >= 0)
        ChangeView(party, cboShow->currentText());
}

void frmInvite::cboShow_Click()
{
    if (cboParty->currentIndex() >= 0 && cboShow->currentIndex() >= 0)
        ChangeView(cboParty->currentData().toInt(), cboShow->currentText());
}

void frmInvite::lblViewOptions_Click()
{
    cboParty->setFocus();
    if (!Module1::ChangeEventViewOptions(cboParty, Module1::EventTracking::AnyEvent, [this](const std::exception &error) { reportFailure(error); }))
        return;
    if (cboParty->count() == 0) {
        RefreshMergeNames(m_party);
        m_party = 0;
        FillInviteGrid({});
        setTools(false);
    }
}

void frmInvite::ChangeView(qint32 lngPartyID, const QString &strCategory)
{
    BusyCursor busy;
    if (m_party != 0 && !m_model->households().isEmpty())
        RefreshMergeNames(m_party);
    m_party = lngPartyID;
    try {
        FillInviteGrid(m_views.households(m_db->DBConnection(), lngPartyID, strCategory));
    } catch (const std::exception &error) {
        FillInviteGrid({});
        reportFailure(error);
    }
}

void frmInvite::FillInviteGrid(const QList<Household> &rows)
{
    m_model->reset(rows);
    m_invitations = 0;
    m_invitees = 0;
    for (const Household &household : rows) {
        int invited = 0;
        for (const MemberCell &member : household.members)
            invited += member.invited && !member.text.trimmed().isEmpty() ? 1 : 0;
        m_invitees += invited;
        m_invitations += invited > 0 ? 1 : 0;
    }
    setTools(!rows.isEmpty());
    // Widths from the first rows: measuring every row of a large family took most of a fill.
    vsfInvite->horizontalHeader()->setResizeContentsPrecision(200);
    vsfInvite->resizeColumnsToContents();
    vsfInvite->setColumnWidth(0, 8);
    showCounts();
}

void frmInvite::showCounts()
{
    lblStatValue[0]->setText(LocaleText::number(m_invitations));
    lblStatValue[1]->setText(LocaleText::number(m_invitees));
}

void frmInvite::setTools(bool enabled)
{
    for (const char *tool : {"btnInviteAll", "btnUnInviteAll"})
        setTool(QString::fromLatin1(tool), enabled);
}

void frmInvite::RefreshMergeNames(qint32 party)
{
    if (party == 0)
        return;
    const QList<Household> &shown = m_model->households();
    const bool changed = std::any_of(shown.cbegin(), shown.cend(), [](const Household &h) { return h.changed; });
    if (!changed)
        return;
    try {
        CZefFunctions names;
        // The two rebuilds stand apart (each in its own transaction): the casual names are rebuilt
        // after the formal ones failed.
        for (const PartyNameForm form : {PartyNameForm::Formal, PartyNameForm::Casual}) {
            try {
                names.GetMergeNames(party, form, NameOwner::Party, ListKind::Events);
            } catch (const DbError &error) {
                Notices::warn(error);
            }
        }
    } catch (const std::exception &error) {
        reportFailure(error);
    }
}

// Asks the removal questions the save of the household's row would need answered, before the save.
InvitationStore::RemovalAnswers frmInvite::askRemovals(int row)
{
    const Household &household = m_model->households()[row];
    InvitationStore::RemovalAnswers answers;
    const std::optional<InvitationStore::RemovalQuestions> questions = InvitationStore::removalQuestions(
        m_db->DBConnection(), m_party, household.groupId, household.lastName, household.members);
    if (!questions)
        return answers;
    for (const qint32 guestId : questions->guestIds)
        answers.insert(guestId, Notices::ask(questions->question) == Prompts::Answer::Yes ? InvitationStore::Removal::Confirmed
                                                                                          : InvitationStore::Removal::Refused);
    return answers;
}

bool frmInvite::SaveFamilyRow(int row, const InvitationStore::RemovalAnswers &removals)
{
    const Household &household = m_model->households()[row];
    return InvitationStore::SaveFamilyRow(m_db->DBConnection(), m_party, household.groupId, household.members, removals);
}

bool frmInvite::toggleMember(int row, int column)
{
    const MemberCell *cell = m_model->member(row, column);
    if (!cell || m_party == 0)
        return false;
    const QList<Household> shown = m_model->households();
    const int invitationsBefore = m_invitations;
    const int inviteesBefore = m_invitees;
    const bool wasInvited = cell->invited;
    m_model->setInvited(row, column, !wasInvited);
    int stillInvited = 0;
    for (const MemberCell &member : m_model->households()[row].members)
        stillInvited += member.invited && !member.text.trimmed().isEmpty() ? 1 : 0;
    if (wasInvited) {
        --m_invitees;
        if (stillInvited == 0)
            --m_invitations;
    } else {
        ++m_invitees;
        if (stillInvited == 1)
            ++m_invitations;
    }
    showCounts();
    try {
        const InvitationStore::RemovalAnswers removals = askRemovals(row);
        const BusyCursor busy;
        if (SaveFamilyRow(row, removals)) {
            m_model->setInvited(row, column, wasInvited);
            m_invitations = invitationsBefore;
            m_invitees = inviteesBefore;
            showCounts();
        }
    } catch (const std::exception &error) {
        reportFailure(error);
        refillAfterFailure(shown);
    }
    return true;
}

void frmInvite::InviteAll()
{
    if (m_party == 0 || m_model->households().isEmpty())
        return;
    BusyCursor busy;
    const QList<Household> shown = m_model->households();
    try {
        InvitationStore::InviteAll(m_db->DBConnection(), m_party, m_model->households());
    } catch (const std::exception &error) {
        reportFailure(error);
        refillAfterFailure(shown);
        return;
    }
    m_model->showAll();
    int members = 0;
    for (int row = 0; row < m_model->households().size(); ++row) {
        for (int column = 2; column - 2 < m_model->households()[row].members.size(); ++column)
            members += m_model->member(row, column) ? 1 : 0;
    }
    m_invitations = int(m_model->households().size());
    m_invitees = members;
    showCounts();
}

void frmInvite::UnInviteAll()
{
    if (m_party == 0 || m_model->households().isEmpty())
        return;
    if (!Notices::askYesNo(QStringLiteral("If you un-invite all of your guests, you will lose any RSVP and gift information "
                                          "for each family or couple.  Do you want to continue?")))
        return;
    BusyCursor busy;
    const QList<Household> shown = m_model->households();
    try {
        InvitationStore::UnInviteAll(m_db->DBConnection(), m_party, m_model->households());
    } catch (const std::exception &error) {
        reportFailure(error);
        refillAfterFailure(shown);
        return;
    }
    m_model->showAll();
    m_invitations = 0;
    m_invitees = 0;
    showCounts();
}

void frmInvite::reportFailure(const std::exception &error)
{
    const auto *db = dynamic_cast<const DbError *>(&error);
    const QString text = db ? EventErrors::message(*db)
                            : QStringLiteral("Error: ") + QString::fromStdString(error.what());
    Notices::tellFailure(text, Prompts::Icon::Critical);
}

// The grid shows what is stored again after a failed save. When the database cannot even be read
// (another program holds it), the rows shown before the save are what is stored: the save wrote
// nothing. The failure was reported once; the refill adds no message of its own.
void frmInvite::refillAfterFailure(const QList<Household> &shownBefore)
{
    if (m_party == 0 || cboShow->currentIndex() < 0)
        return;
    QList<Household> stored;
    try {
        stored = InvitationStore::households(m_db->DBConnection(), m_party, cboShow->currentText());
    } catch (const std::exception &) {
        FillInviteGrid(shownBefore);
        return;
    }
    // rows saved before still have their merge names rebuilt when the view is left
    QSet<qint32> changed;
    for (const Household &household : shownBefore)
        if (household.changed)
            changed.insert(household.groupId);
    for (Household &household : stored)
        household.changed = changed.contains(household.groupId);
    FillInviteGrid(stored);
}

bool frmInvite::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == vsfInvite->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            const QModelIndex index = vsfInvite->indexAt(mouse->position().toPoint());
            if (index.isValid() && m_model->member(index.row(), index.column())) {
                toggleMember(index.row(), index.column());
                return true;
            }
        }
    } else if (watched == vsfInvite && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QModelIndex current = vsfInvite->currentIndex();
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier && current.isValid()
            && m_model->member(current.row(), current.column())) {
            toggleMember(current.row(), current.column());
            vsfInvite->setFocus();
            return true;
        }
    }
    return ChildScreen::eventFilter(watched, event);
}

void frmInvite::closeEvent(QCloseEvent *event)
{
    if (m_loaded) {
        BusyCursor busy;
        RefreshMergeNames(m_party);
    }
    m_db.reset();
    m_loaded = false;
    event->accept();
}
