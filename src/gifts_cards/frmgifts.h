#pragma once

#include "app/formattedscreen.h"
#include "widgets/screensapi.h"

#include <memory>

KELVORA_SCREENS_API_BEGIN

class CDBConnection;
class DateField;
class GiftsTextDelegate;
class OtherGiftsModel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class SaveOnLeaving;

// Registers the gift and holiday-card screens with the main window.
void registerGiftsCardsScreens();

// The gifts received screen: for an event that tracks gifts, its invited households by their
// primary invitee; for the chosen one whether a gift came and when, whether it was thanked for and
// when, its monetary gift, its notes and its gift items. Every field is saved when it is left.
class frmGifts : public FormattedScreen
{
    Q_OBJECT
public:
    explicit frmGifts(QWidget *parent = nullptr);
    ~frmGifts() override;

    void Form_Load() override;

    qint32 currentParty() const { return m_partyId; }
    qint64 currentHousehold() const { return m_partyGroupId; }
    OtherGiftsModel *items() const { return m_items; }
    QTableView *itemsGrid() const { return vsfOtherGifts; }
    GiftsTextDelegate *itemsDelegate() const { return m_itemsDelegate; }

    // The Add and Delete buttons' actions.
    void addItem();
    void deleteItem();

protected:
    void dateFormatChanged() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildUi();
    void watchFields();
    void fillParties();
    void cboParties_Click();
    void LoadInvitees(qint32 partyId);
    void lstInvitees_Click();
    void EnableGiftControls(bool enable);
    void lblViewOptions_Click();
    void showHousehold();
    void disableAllButPicker();
    bool saveBox(int index);
    bool saveDate(int index);
    bool saveMoney();
    bool saveNote();
    bool saveStep(const std::function<void()> &write);
    void reportFailure(const std::exception &error);

    QComboBox *cboParties = nullptr;
    QLabel *lblViewOptions = nullptr;
    QListWidget *lstInvitees = nullptr;
    QLabel *lblInvitees = nullptr;
    QCheckBox *chkGifts[2] = {nullptr, nullptr};
    DateField *dtmGifts[2] = {nullptr, nullptr};
    QLineEdit *cncMonetaryGift = nullptr;
    QPushButton *cmdButton[2] = {nullptr, nullptr};
    QTableView *vsfOtherGifts = nullptr;
    QWidget *szrGifts = nullptr;
    QPlainTextEdit *txtNote = nullptr;
    OtherGiftsModel *m_items = nullptr;
    GiftsTextDelegate *m_itemsDelegate = nullptr;
    SaveOnLeaving *m_save = nullptr;
    std::unique_ptr<CDBConnection> m_db;
    qint32 m_partyId = 0;
    qint64 m_partyGroupId = 0;
    bool m_loaded = false;
};

KELVORA_SCREENS_API_END
