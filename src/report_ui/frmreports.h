#pragma once

#include "app/formattedscreen.h"
#include "widgets/screensapi.h"

#include <QItemSelectionModel>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

KELVORA_SCREENS_API_BEGIN

class CDBConnection;
class DateField;
class QComboBox;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace ReportsStore {
struct ListEntry;
}

// Registers the Reports screen (frmReports) with the main window.
void registerReportScreens();

// The selection of the catalogue grid: every change of its current row passes the screen's rule
// first (which may move it to another row or refuse it), and the selection always is the current row.
class ReportsGridSelection : public QItemSelectionModel
{
    Q_OBJECT
public:
    using Rule = std::function<std::optional<int>(int oldRow, int newRow)>;
    ReportsGridSelection(QAbstractItemModel *model, Rule rule, QObject *parent);

    void setCurrentIndex(const QModelIndex &index, QItemSelectionModel::SelectionFlags command) override;
    void select(const QItemSelection &selection, QItemSelectionModel::SelectionFlags command) override;
    using QItemSelectionModel::select;

private:
    Rule m_rule;
};

// The Reports screen: the report catalogue by category, up to five criteria and three sort choices of
// the chosen report, its description and the name configuration of the name-based reports. The Print
// tool previews the chosen report with the criteria as its filter.
class frmReports : public FormattedScreen
{
    Q_OBJECT
public:
    static constexpr int criteriaRows = 5;
    static constexpr int sortLists = 3;

    explicit frmReports(QWidget *parent = nullptr);
    ~frmReports() override;

    void Form_Load() override;
    void callMember(ScreenMember member) override;

    // The Print tool: the chosen report with the criteria's filter, the sort lists' order and the
    // criteria line, in a modal preview (two in turn for the actual worksheets). Errors are told.
    void PreviewReport();
    // The configure buttons: 0 "Name & Address", 1 "Casual Name(s)".
    void cmdConfig_Click(int index);
    // The "Options" link: the event lists' view options; OK loads the report again.
    void lblViewOptions_Click();
    // A value picked in criteria list index: the later dependent lists are filled again.
    void cboParam_Click(int index);

    // The report of the grid's current row (empty when none).
    QString currentReportName() const;
    // Makes the row current as a click would (through the row rule).
    void selectRow(int row);

    QLabel *lblViewOptions;
    QTableView *vsfReports;
    QLabel *lblReport[criteriaRows];
    QComboBox *cboParam[criteriaRows];
    DateField *dtmParam[criteriaRows];
    QPushButton *cmdConfig[2];
    QComboBox *cboSort[sortLists];
    QLabel *lblReportDescription;

protected:
    void dateFormatChanged() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildUi();
    QWidget *buildCriteria();
    QWidget *buildSorting();
    void loadCatalogue();
    void setPrintEnabled(bool enabled);
    std::optional<int> rowChange(int oldRow, int newRow);
    void loadReport(int row);
    void clearCriteria();
    void fillList(int index, const QList<ReportsStore::ListEntry> &entries, bool wildCard);
    qint64 rowFormId(int row) const;
    qint32 partyKey() const;
    void runReports();
    void rebuildFamilyLabels();
    void showError(const std::exception &error);

    std::unique_ptr<CDBConnection> m_db;
    QStandardItemModel *m_catalogue;
    bool m_loadingCriteria = false;
    bool m_refreshingLists = false;
};

KELVORA_SCREENS_API_END
