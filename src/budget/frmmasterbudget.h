#pragma once

#include "budget/budgetscreen.h"
#include "budget/model/masterbudgetmodel.h"
#include "widgets/screensapi.h"

#include <functional>
#include <memory>

KELVORA_SCREENS_API_BEGIN

class CDBConnection;
class QComboBox;
class QKeyEvent;
class QLabel;
class QTableView;

// "Finances for:": the master budget of one event, chosen among the events that track a budget.
// A category's Budget, Actual and Payments cells carry a button that opens the worksheet dialog;
// its VendorRequired box switches it between being bought from a vendor and having its own
// actual-costs worksheet; its name can be changed in place. The tool bar's Add and Delete add and
// delete categories.
class frmMasterBudget : public BudgetScreen
{
    Q_OBJECT
public:
    explicit frmMasterBudget(QWidget *parent = nullptr);
    ~frmMasterBudget() override;


    void Form_Load() override;
    void callMember(ScreenMember member) override;

    // The tool bar's members.
    void Add();
    void Delete();
    // Reloads the event's categories and makes the remembered category current.
    void RefreshBudget(qint32 PartyID);

    qint32 partyId() const { return mlngPartyID; }
    MasterBudgetModel &model() const { return *m_model; }
    // The cell button's width in pixels: a click within it from the cell's right edge counts.
    static int buttonWidth();
    // What the pointer over this point of the grid's viewport shows: the tool tip, and whether it
    // is on a cell button.
    QString toolTipAt(const QPoint &viewportPoint, bool *onButton = nullptr) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void partyChosen(int index);
    void optionsClicked();
    void pickerFilled();
    bool switchVendorRequired(int row, bool vendorRequired);
    bool renameCategory(int row, const QString &name);
    // Makes the edited category the one to show and reloads the grid once the edit has returned.
    void reloadAfterEdit(qint32 categoryId);
    void openWorksheet(const QModelIndex &index);
    bool openWorksheetByKey(const QKeyEvent &key);
    void RemoveCategoryRow();
    void makeCurrent(qint32 categoryId);
    qint32 currentCategoryId() const;
    void formatGrid();
    void fitCategoryColumn();

    QComboBox *cboParties;
    QLabel *lblViewOptions;
    QTableView *vsfBudget;
    MasterBudgetModel *m_model;
    qint32 mlngPartyID = 0;
    qint32 mlngCategoryID = 0;
    int m_categoryNamesWidth = 0; // the category column as its names and heading need it
};

// Registers the budget's screens with the main window.
void registerBudgetScreens();

KELVORA_SCREENS_API_END
