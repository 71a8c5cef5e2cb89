#pragma once

#include "app/formattedscreen.h"
#include "gifts_cards/model/cardmanager.h"
#include "widgets/screensapi.h"

#include <memory>

KELVORA_SCREENS_API_BEGIN

class CardTrackerModel;
class CDBConnection;
class DateField;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableView;

// The holiday card manager: for the chosen occasion and category, each family's card marks with
// the comparison occasion's, the three send-to rules, "Go!" to stamp the mailing date on the
// selected families, the totals, and the printed card list.
class frmCardManager : public FormattedScreen
{
    Q_OBJECT
public:
    explicit frmCardManager(QWidget *parent = nullptr);
    ~frmCardManager() override;

    void Form_Load() override;
    void callMember(ScreenMember member) override;

    void PrintData();
    void ProcessSendTo();
    // The "Go!" button.
    void stampDateMailed();

    qint32 shownOccasion() const { return m_partyId; }
    CardTrackerModel *tracker() const { return m_tracker; }
    QTableView *grid() const { return grdCardTracker; }
    CardManager::Totals shownTotals() const { return m_totals; }

protected:
    void dateFormatChanged() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildUi();
    void LoadOccasions();
    void lstOccasions_Click();
    void LoadCardTracker();
    void ShowTotals();
    void chkSend_Click(int index);
    void lblViewOptions_Click();
    void setControlsEnabled(bool enabled);
    std::optional<QString> chosenCategory() const;
    void reportFailure(const std::exception &error);

    QLabel *lblViewOptions = nullptr;
    QListWidget *lstOccasions = nullptr;
    QComboBox *cboCategory = nullptr;
    QCheckBox *chkSend[3] = {nullptr, nullptr, nullptr};
    DateField *dtmDateMailed = nullptr;
    QPushButton *cmdButton = nullptr;
    QTableView *grdCardTracker = nullptr;
    QLabel *lblValue[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    CardTrackerModel *m_tracker = nullptr;
    std::unique_ptr<CDBConnection> m_db;
    qint32 m_partyId = 0;
    bool m_loading = false;
    bool m_opening = false;
    CardManager::Totals m_totals;
};

KELVORA_SCREENS_API_END
