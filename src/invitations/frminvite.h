#pragma once

#include "app/childscreen.h"
#include "invitations/model/invitationstore.h"
#include "widgets/screensapi.h"

#include <memory>

KELVORA_SCREENS_API_BEGIN

class CDBConnection;
class QComboBox;
class QLabel;
class QTableView;
class InviteGridModel;

// Registers the invitation and RSVP screens with the main window.
void registerInvitationScreens();

// The invitation screen: for the event and guest category picked, one row per household with a
// cell per member; a click or the space key on a member invites or un-invites it, and the household
// is saved at once. Leaving a party whose invitations changed rebuilds its household names.
class frmInvite : public ChildScreen
{
    Q_OBJECT
public:
    explicit frmInvite(QWidget *parent = nullptr);
    ~frmInvite() override;

    void Form_Load() override;
    void callMember(ScreenMember member) override;

    // Shows the party with the category's households (allCategories() for all).
    void ChangeView(qint32 lngPartyID, const QString &strCategory);
    void InviteAll();
    void UnInviteAll();
    // Rebuilds the party's formal and casual household names when a household row was changed.
    void RefreshMergeNames(qint32 party);
    // Asks the removal questions that saving the household row needs answered (none when it
    // removes nobody from a household that answered or sent gifts).
    InvitationStore::RemovalAnswers askRemovals(int row);
    // Saves the household row with the answers asked before (none: no question, no give-back);
    // true when the user refused the removal.
    bool SaveFamilyRow(int row, const InvitationStore::RemovalAnswers &removals);
    // Invites or un-invites the member of the cell, as a click does; false when the cell holds none.
    bool toggleMember(int row, int column);

    qint32 shownParty() const { return m_party; }
    int invitations() const { return m_invitations; }
    int invitees() const { return m_invitees; }
    const QList<InvitationStore::Household> &households() const;
    QTableView *grid() const { return vsfInvite; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void cboParty_Click();
    void cboShow_Click();
    void lblViewOptions_Click();
    void FillInviteGrid(const QList<InvitationStore::Household> &rows);
    void showCounts();
    void setTools(bool enabled);
    void reportFailure(const std::exception &error);
    void refillAfterFailure(const QList<InvitationStore::Household> &shownBefore);

    QComboBox *cboParty = nullptr;
    QComboBox *cboShow = nullptr;
    QLabel *lblViewOptions = nullptr;
    QLabel *lblStatValue[2] = {nullptr, nullptr};
    QTableView *vsfInvite = nullptr;
    InviteGridModel *m_model = nullptr;
    std::unique_ptr<CDBConnection> m_db;
    InvitationStore::ViewHouseholds m_views;
    qint32 m_party = 0;
    int m_invitations = 0;
    int m_invitees = 0;
    bool m_loaded = false;
};

KELVORA_SCREENS_API_END
