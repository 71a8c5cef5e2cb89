#pragma once

#include "budget/businessscreen.h"
#include "budget/model/vendorsstore.h"
#include "widgets/screensapi.h"

#include <QHash>

KELVORA_SCREENS_API_BEGIN

class BusinessGridView;
class LinkLabel;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;
class VendorComparisonModel;

// "Party Vendors for:": for one event, every expense category that requires a vendor with the
// vendors quoting for it in a tree. A category shows the comparison of its quotes and the contract
// choice, which posts the category's actual costs anew; a vendor shows its business's details
// (saved as each field is left) and contacts. The tool bar's Add, Delete, E-Mail, Details and
// Internet tools reach its members.
class frmWedPros : public BusinessScreen
{
    Q_OBJECT
public:
    explicit frmWedPros(QWidget *parent = nullptr);
    ~frmWedPros() override;

    void Form_Load() override;
    void callMember(ScreenMember member) override;

    // The tool bar's members.
    void Add();
    void Delete();
    void Details();
    void VisitWebSite();

    // Rebuilds the tree from the lists read last and shows the vendor node named so (the last of
    // several), else the first category.
    void RefreshVendorTree(const QString &name);
    void RefreshSummary(qint32 CategoryID);
    void RefreshContacts(qint32 BusinessID);
    // Makes the quote the category's contract vendor (0: none) and posts the category anew.
    void SetContractVendor(qint32 BusinessAssignmentID, qint32 CategoryID);
    void EnableDetails(bool enabled);
    // Shows a node as a click on it does (nothing without a node).
    void showNode(QTreeWidgetItem *node);

    qint32 eventId() const { return mlngEventID; }
    qint32 assignmentId() const { return mlngAssignmentID; }
    QTreeWidgetItem *node(const QString &key) const { return m_nodes.value(key); }
    VendorComparisonModel &comparison() const { return *m_comparison; }

private:
    void buildUi();
    QWidget *buildSummaryTab();
    QWidget *buildBusinessTab();
    void watchEditors();
    void setControlsEnabled(bool enabled);
    void pickerFilled();

    void cboParty_Click();
    void lblViewOptions_Click();
    void tabChanged(int index);
    void contractBoxClicked(bool checked);
    bool cboSelect_Validate();
    void readLists();
    void emptyState();
    const VendorsStore::Vendor *vendor(qint32 assignmentId) const;
    QTreeWidgetItem *selectedNode() const;
    QTreeWidgetItem *categoryNodeOf(QTreeWidgetItem *node) const;
    static qint32 nodeId(const QTreeWidgetItem *node);
    static bool isVendorNode(const QTreeWidgetItem *node);
    void selectNode(QTreeWidgetItem *node);

    bool saveCompanyName();
    bool saveText(int index);
    bool saveCombo(int index);
    void restoreCompanyName();
    // Reads the event's vendors again after a business field changed; false (told) when it failed.
    bool rereadVendors();

    QComboBox *cboParty;
    LinkLabel *lblViewOptions;
    QTreeWidget *tvwVendors;
    QTabWidget *vstWeddingPros;
    QComboBox *cboSelect;
    QTableView *vsfCompare;
    VendorComparisonModel *m_comparison;
    QCheckBox *chkContractSigned;
    QLineEdit *txtCoName;
    QPlainTextEdit *txtAddress; // txtSPInfo(0)
    QLineEdit *txtPostalCode;   // txtSPInfo(1)
    QLineEdit *txtCountry;      // txtSPInfo(2)
    QLineEdit *txtWebSite;      // txtSPInfo(5)
    QPlainTextEdit *txtNotes;   // txtSPInfo(10)
    QComboBox *cboSPInfo[2];
    BusinessGridView *grdContacts;
    LinkLabel *lblAdd;
    LinkLabel *lblDelete;
    QList<QWidget *> m_controls; // every control but the title band, the picker and "Options"

    QList<VendorsStore::Category> m_categories; // the event's vendor-required categories
    QList<VendorsStore::Vendor> m_vendors;      // the event's vendor quotes
    QHash<QString, QTreeWidgetItem *> m_nodes;  // "C" + CategoryID, "V" + BusinessAssignmentID
    qint32 mlngEventID = 0;
    qint32 mlngAssignmentID = 0;
    bool m_showingNode = false;
};

KELVORA_SCREENS_API_END
