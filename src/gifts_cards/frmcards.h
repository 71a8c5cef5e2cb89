#pragma once

#include "app/formattedscreen.h"
#include "widgets/screensapi.h"

#include <QDate>
#include <QDialog>

#include <functional>
#include <memory>

KELVORA_SCREENS_API_BEGIN

class CDBConnection;
class Connection;
class DateField;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class SaveOnLeaving;

// The holiday card occasions screen: the occasions on the left, as the view options order and
// filter them; the shown one's name, date, card, store, quantity, cost, web site, picture, notes
// and its yearly history. Every field is saved when it is left. The tool bar's Add, Delete and
// Internet tools call Add, Delete and VisitWebSite.
class frmCards : public FormattedScreen
{
    Q_OBJECT
public:
    explicit frmCards(QWidget *parent = nullptr);
    ~frmCards() override;

    void Form_Load() override;
    void callMember(ScreenMember member) override;

    void Add();
    void Delete();
    void VisitWebSite();

    qint32 shownOccasion() const { return m_partyId; }
    // Tests force a failure of the field stores: the hook runs before each store and may throw.
    static void setStoreHook(std::function<void()> hook);

protected:
    void dateFormatChanged() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildUi();
    void watchFields();
    void LoadOccasions();
    void showEmpty();
    void lstOccasions_Click();
    void showOccasion();
    void LoadHistory();
    void setControlsEnabled(bool enabled);
    void updateInternetTool();
    bool saveName();
    bool saveDate();
    bool saveField(const std::function<void(Connection &)> &store);
    void addPicture();
    void clearPicture();
    void lblViewOptions_Click();
    void reportFailure(const std::exception &error);

    QLabel *lblViewOptions = nullptr;
    QListWidget *lstOccasions = nullptr;
    QLineEdit *txtOccasion = nullptr;
    DateField *dtmOccasionDate = nullptr;
    QLineEdit *txtCardDescription = nullptr;
    QComboBox *cboStore = nullptr;
    QLineEdit *lngQty = nullptr;
    QLineEdit *cncCost = nullptr;
    QComboBox *cboWEBSite = nullptr;
    QTableWidget *grdHistory = nullptr;
    QLabel *szrCardPic = nullptr;
    QLabel *lblPicAdd = nullptr;
    QLabel *lblPicClear = nullptr;
    QPlainTextEdit *txtNote = nullptr;
    SaveOnLeaving *m_save = nullptr;
    std::unique_ptr<CDBConnection> m_db;
    qint32 m_partyId = 0;
    QString m_storedName;
    QDate m_storedDate;
    bool m_loaded = false;
};

// "Add a Holiday Card": a new occasion from a holiday name (the names in use offered, completed
// while typed) and a date, with its default envelope and label set-ups; its entry is appended to
// the caller's list and selected.
class frmAddCard : public QDialog
{
    Q_OBJECT
public:
    explicit frmAddCard(QWidget *parent = nullptr);
    ~frmAddCard() override;

    // Shows the dialog modally; the new occasion's PartyID, 0 when none was created.
    static qint32 Add(QListWidget *lstOccasions);

    // Add's work before the modal loop: the names in use.
    void load(QListWidget *lstOccasions);
    qint32 partyId() const { return m_result; }
    QComboBox *nameBox() const { return cboOccasion; }
    DateField *dateField() const { return dtmDate; }
    QPushButton *okButton() const { return cmdButton[0]; }

private:
    void updateOk();
    void okClicked();

    QComboBox *cboOccasion = nullptr;
    DateField *dtmDate = nullptr;
    QLabel *lblMsg = nullptr;
    QPushButton *cmdButton[2] = {nullptr, nullptr};
    QListWidget *m_list = nullptr;
    qint32 m_result = 0;
};

KELVORA_SCREENS_API_END
