#pragma once

#include "app/formattedscreen.h"
#include "widgets/screensapi.h"

#include <QDialog>

#include <memory>

KELVORA_SCREENS_API_BEGIN

class CDBConnection;
class GiftsTextDelegate;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableView;
class ThankYouGiftsModel;

// The thank-you gifts screen: for an event that tracks gifts, its guests whose invitation carries a
// role, and the gifts the family gives the chosen one. The tool bar's Add and Delete add a gift
// through the add dialog and delete the current one after a question. While no guest is chosen the
// grid is empty and unbound and both do nothing.
class frmGiftsGiven : public FormattedScreen
{
    Q_OBJECT
public:
    explicit frmGiftsGiven(QWidget *parent = nullptr);
    ~frmGiftsGiven() override;

    void Form_Load() override;
    void callMember(ScreenMember member) override;

    void Add();
    void Delete();

    qint32 currentParty() const { return m_partyId; }
    qint64 currentGuest() const { return m_guestId; }
    ThankYouGiftsModel *gifts() const { return m_gifts; }
    QTableView *giftsGrid() const { return vsfGifts; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildUi();
    void cboParties_Click();
    void LoadInvitees(qint32 partyId);
    void lstInvitees_Click();
    void LoadGifts(qint64 guestId, qint32 partyId);
    void unbindGifts();
    void updateDeleteTool();
    void reportFailure(const std::exception &error);

    QComboBox *cboParties = nullptr;
    QListWidget *lstInvitees = nullptr;
    QLabel *lblInvitees = nullptr;
    QTableView *vsfGifts = nullptr;
    ThankYouGiftsModel *m_gifts = nullptr;
    GiftsTextDelegate *m_delegate = nullptr;
    std::unique_ptr<CDBConnection> m_db;
    qint32 m_partyId = 0;
    qint64 m_guestId = 0;
};

// "Add a Thank You Gift": the item of a new gift, chosen from the items given before (their
// description, manufacturer and price are copied) or typed in as a new one.
class frmAddThankyouGift : public QDialog
{
    Q_OBJECT
public:
    explicit frmAddThankyouGift(QWidget *parent = nullptr);
    ~frmAddThankyouGift() override;

    // Shows the dialog modally on a connection of its own; on OK adds the gift for the guest and
    // event and returns its GiftID, otherwise -1.
    static qint32 AddGift(qint32 GuestID, qint32 PartyID);

    // AddGift's work before the modal loop: the list of items. False when it could not be read (the
    // failure has been shown).
    bool load();
    // The gift OK added, or -1.
    qint32 giftId() const { return m_result; }
    QComboBox *items() const { return cboItems; }
    QPushButton *okButton() const { return cmdButton[0]; }

private:
    void updateOk();
    void okClicked();

    QComboBox *cboItems = nullptr;
    QPushButton *cmdButton[2] = {nullptr, nullptr};
    std::unique_ptr<CDBConnection> m_db;
    qint32 m_guestId = 0;
    qint32 m_partyId = 0;
    int m_chosen = -1; // the list entry chosen, while the text is not typed over
    qint32 m_result = -1;
};

KELVORA_SCREENS_API_END
