/*
 * Shows the expense categories of one event and the vendors quoted for each as a tree, beside a
 * tab that compares a category's quotes and a tab that edits one vendor. Picking an event reads
 * m_categories and m_vendors, RefreshVendorTree builds the nodes from them, and showNode fills the
 * tab that fits the chosen node. The vendor fields are filled from m_vendors rather than from the
 * database, so each store is followed by a new read of that list. Edits are stored through the
 * handlers registered with m_save, and m_showingNode keeps selections made by the code from being
 * handled as the user's.
 */
#include "budget/frmwedpros.h"

#include "app/model/currentcontext.h"
#include "app/frmmdi.h"
#include "app/module1_lists.h"
#include "app/module1_web.h"
#include "app/saveonleaving.h"
#include "budget/model/budgetmodel.h"
#include "budget/businessdetails.h"
#include "budget/model/businessesstore.h"
#include "budget/businessgrids.h"
#include "budget/model/businessgridmodels.h"
#include "budget/model/comparevendors.h"
#include "budget/frmaddpartybusiness.h"
#include "budget/frmeditcategories.h"
#include "budget/frmquote.h"
#include "platform/busycursor.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/prompts.h"
#include "widgets/elidingcombo.h"
#include "widgets/gridcolumns.h"
#include "widgets/textlimits.h"
#include "widgets/notices.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using WedProsColumn = BusinessesStore::Column;

// The images of the tree: a category closed and open, a vendor and a vendor shown.
QIcon wedProsIcon(QStyle::StandardPixmap normal, QStyle::StandardPixmap selected)
{
    QStyle *style = QApplication::style();
    QIcon icon;
    // The view draws the Selected pixmap for a selected row, so the open folder marks the category
    // being selected, not its being expanded.
    icon.addPixmap(style->standardIcon(normal).pixmap(16, 16), QIcon::Normal);
    icon.addPixmap(style->standardIcon(selected).pixmap(16, 16), QIcon::Selected);
    return icon;
}

// cboParty_Click shows this when an event is picked that has no vendor categories, and not when no
// event is picked.
const QString wedProsNoCategories = QStringLiteral(
    "You do not have any expense categories that require an event professional.  Before you can add event professionals you must "
    "add an expense category that requires an event professional.  You can add expense categories only on the Master Budget "
    "screen, .");

} // namespace

// The order matters: watchEditors hands m_save the widgets that buildUi creates.
frmWedPros::frmWedPros(QWidget *parent) : BusinessScreen(QStringLiteral("frmWedPros"), parent)
{
    buildUi();
    watchEditors();
}

frmWedPros::~frmWedPros() = default;

// ---------------------------------------------------------------------------------------------
// Layout.

void frmWedPros::buildUi()
{
    // Builds the whole screen. The signals are connected only after both tabs are in place,
    // because adding the first tab changes the current index and would already call tabChanged.
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    // The title band runs across the screen with the event picker on it and "Options", in the band's
    // text colour, at its end.
    QLabel *header = ChildScreen::addHeader(root, this, QStringLiteral("Party Vendors for:"));
    cboParty = new ElidingComboBox(this);
    cboParty->setObjectName(QStringLiteral("cboParty"));
    cboParty->setMinimumContentsLength(30);
    QHBoxLayout *band = ChildScreen::addHeaderPicker(header, cboParty);
    band->addStretch(1);
    lblViewOptions = new LinkLabel(QStringLiteral("Options"), QStringLiteral("lblViewOptions"), header);
    lblViewOptions->setPalette(header->palette());
    band->addWidget(lblViewOptions);

    auto *background = new QSplitter(this);
    background->setObjectName(QStringLiteral("szrBackground"));
    tvwVendors = new QTreeWidget(background);
    tvwVendors->setObjectName(QStringLiteral("tvwVendors"));
    tvwVendors->setAccessibleName(QStringLiteral("Party Vendors"));
    tvwVendors->setHeaderHidden(true);
    tvwVendors->setColumnCount(1);
    tvwVendors->setMinimumWidth(182);
    vstWeddingPros = new QTabWidget(background);
    vstWeddingPros->setObjectName(QStringLiteral("vstWeddingPros"));
    vstWeddingPros->addTab(buildSummaryTab(), QStringLiteral("Category &Summary"));
    vstWeddingPros->addTab(buildBusinessTab(), QStringLiteral("&Business Information"));
    // Both widgets were created with the splitter as parent. Adding them again here fixes their
    // order, so index 0 in the stretch factors is the tree and index 1 the tabs.
    background->addWidget(tvwVendors);
    background->addWidget(vstWeddingPros);
    background->setStretchFactor(0, 1);
    background->setStretchFactor(1, 3);
    root->addWidget(background, 1);

    // QComboBox::activated comes only from a choice made by the user, so filling the picker in
    // code does not load an event.
    connect(cboParty, &QComboBox::activated, this, [this] { cboParty_Click(); });
    connect(lblViewOptions, &LinkLabel::clicked, this, [this] { lblViewOptions_Click(); });
    connect(vstWeddingPros, &QTabWidget::currentChanged, this, [this](int index) { tabChanged(index); });
    // The guard keeps selectNode from starting a second showNode while one is under way. A null
    // current item, as when the tree is emptied, is ignored.
    connect(tvwVendors, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        if (!m_showingNode && current)
            showNode(current);
    });
    // What setControlsEnabled switches as a group. The event picker and the "Options" link are
    // left out, so the user can still reach them when the picker is empty and everything else is
    // disabled. The list has to be filled after the two tab builders have run, since they create
    // most of these widgets.
    m_controls = {tvwVendors, vstWeddingPros, cboSelect, vsfCompare, chkContractSigned, txtCoName, txtAddress, txtPostalCode,
                  txtCountry, txtWebSite, txtNotes, cboSPInfo[0], cboSPInfo[1], grdContacts, lblAdd, lblDelete};
}

// Builds the page for a category node: the combo that names the contract vendor above the
// read-only comparison grid. RefreshSummary fills both.
QWidget *frmWedPros::buildSummaryTab()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("vseWedPros(0)"));
    auto *layout = new QVBoxLayout(panel);
    auto *note = new QLabel(QStringLiteral("Note: Only one event professional may be selected per category."), panel);
    note->setObjectName(QStringLiteral("lblNote"));
    layout->addWidget(note);
    auto *row = new QHBoxLayout;
    auto *select = new QLabel(QStringLiteral("Contract signed with:"), panel);
    select->setObjectName(QStringLiteral("lblSelect"));
    cboSelect = new QComboBox(panel);
    cboSelect->setObjectName(QStringLiteral("cboSelect"));
    cboSelect->setMinimumContentsLength(24);
    select->setBuddy(cboSelect);
    row->addWidget(select);
    row->addWidget(cboSelect);
    row->addStretch();
    layout->addLayout(row);
    vsfCompare = new QTableView(panel);
    vsfCompare->setObjectName(QStringLiteral("vsfCompare"));
    m_comparison = new VendorComparisonModel(this);
    vsfCompare->setModel(m_comparison);
    GridColumns::widenForFigures(vsfCompare);
    vsfCompare->verticalHeader()->hide();
    vsfCompare->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(vsfCompare, 1);
    return panel;
}

// Builds the page for a vendor node. showNode fills its fields and watchEditors attaches the
// saving. The numbers in the txtSPInfo object names are the same ones saveText switches on, so the
// two must be changed together.
QWidget *frmWedPros::buildBusinessTab()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("vseWedPros(1)"));
    auto *layout = new QVBoxLayout(panel);
    chkContractSigned = new QCheckBox(QStringLiteral("Contract Signed"), panel);
    chkContractSigned->setObjectName(QStringLiteral("chkContractSigned"));
    layout->addWidget(chkContractSigned);
    auto *form = new QFormLayout;
    txtCoName = new QLineEdit(panel);
    txtCoName->setObjectName(QStringLiteral("txtCoName"));
    TextLimits::limitToColumn(txtCoName, QStringLiteral("Company Name"), QStringLiteral("Businesses"), QStringLiteral("BusinessName"));
    txtAddress = BusinessDetails::newAddressBox(panel, QStringLiteral("txtSPInfo(0)"));
    const char *placeFields[2] = {"City", "State"};
    for (int i = 0; i < 2; ++i) {
        // Index 0 is the city and 1 the state, here, in showNode and in saveCombo.
        cboSPInfo[i] = BusinessDetails::newPlaceCombo(panel, QStringLiteral("cboSPInfo(%1)").arg(i));
        TextLimits::limitToColumn(cboSPInfo[i]->lineEdit(), QString::fromLatin1(placeFields[i]), QStringLiteral("Businesses"),
                                  QString::fromLatin1(placeFields[i]));
    }
    // Makes one limited line edit. The index only goes into the object name, while the column
    // decides which length limit applies.
    const auto line = [panel](int index, const QString &field, const QString &column) {
        auto *edit = new QLineEdit(panel);
        edit->setObjectName(QStringLiteral("txtSPInfo(%1)").arg(index));
        TextLimits::limitToColumn(edit, field, QStringLiteral("Businesses"), column);
        return edit;
    };
    txtPostalCode = line(1, QStringLiteral("Postal Code"), QStringLiteral("PostalCode"));
    txtCountry = line(2, QStringLiteral("Country"), QStringLiteral("Country"));
    txtWebSite = line(5, QStringLiteral("WEB site"), QStringLiteral("WWW"));
    txtNotes = new QPlainTextEdit(panel);
    txtNotes->setObjectName(QStringLiteral("txtSPInfo(10)"));
    // Tab moves on to the next field instead of being typed into the notes, so the box can be left
    // by keyboard like the others.
    txtNotes->setTabChangesFocus(true);
    txtNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    form->addRow(QStringLiteral("Company Name:"), txtCoName);
    form->addRow(QStringLiteral("Address:"), txtAddress);
    form->addRow(QStringLiteral("City:"), cboSPInfo[0]);
    form->addRow(QStringLiteral("State:"), cboSPInfo[1]);
    form->addRow(QStringLiteral("Postal Code:"), txtPostalCode);
    form->addRow(QStringLiteral("Country:"), txtCountry);
    form->addRow(QStringLiteral("WEB site:"), txtWebSite);
    form->addRow(QStringLiteral("Notes:"), txtNotes);
    layout->addLayout(form);

    auto *contacts = new QGroupBox(QStringLiteral("Contacts"), panel);
    contacts->setObjectName(QStringLiteral("szrContacts"));
    auto *inside = new QVBoxLayout(contacts);
    auto *links = new QHBoxLayout;
    lblAdd = new LinkLabel(QStringLiteral("Add"), QStringLiteral("lblAdd"), contacts);
    lblDelete = new LinkLabel(QStringLiteral("Delete"), QStringLiteral("lblDelete"), contacts);
    links->addWidget(lblAdd);
    links->addWidget(lblDelete);
    links->addStretch();
    inside->addLayout(links);
    grdContacts = new BusinessGridView(contacts);
    grdContacts->setObjectName(QStringLiteral("grdContacts"));
    // The grid gets functions for the connection and the business ID instead of values, so it asks
    // for the current ones at the time of use. mlngBusinessID changes with every vendor shown.
    m_contacts = new BusinessContactsGrid({grdContacts, lblAdd, lblDelete, QStringLiteral("E-Mail"), false,
                                           [this]() -> Connection & { return connection(); }, [this] { return mlngBusinessID; }, m_save},
                                          this);
    inside->addWidget(grdContacts, 1);
    layout->addWidget(contacts, 1);

    // QCheckBox::clicked is not emitted by setChecked, so showing a vendor's stored state does not
    // set a contract.
    connect(chkContractSigned, &QCheckBox::clicked, this, [this](bool checked) { contractBoxClicked(checked); });
    // The vendor's node follows the name while it is being typed, before anything is stored. That
    // is why restoreCompanyName has to put back the node's text as well as the field's. textEdited
    // is not emitted by setText, so filling the field leaves the tree alone.
    connect(txtCoName, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (QTreeWidgetItem *node = selectedNode(); node && isVendorNode(node))
            node->setText(0, text);
    });
    // textChanged also comes when the code fills the field, unlike textEdited, so the tool follows
    // both typing and a change of vendor. An address of spaces counts as none.
    connect(txtWebSite, &QLineEdit::textChanged, this,
            [this](const QString &text) { setTool(QStringLiteral("btnInternet"), !text.trimmed().isEmpty()); });
    return panel;
}

// Ties each editor to the function that stores it. The numbers passed to saveText pick the column,
// and any number without a case of its own there ends up in Notes, so a new field needs a new
// case.
void frmWedPros::watchEditors()
{
    m_save->watch(cboSelect, [this] { return cboSelect_Validate(); });
    m_save->watch(txtCoName, [this] { return saveCompanyName(); });
    m_save->watch(txtAddress, [this] { return saveText(0); });
    m_save->watch(txtPostalCode, [this] { return saveText(1); });
    m_save->watch(txtCountry, [this] { return saveText(2); });
    m_save->watch(txtWebSite, [this] { return saveText(5); });
    m_save->watch(txtNotes, [this] { return saveText(10); });
    for (int i = 0; i < 2; ++i)
        m_save->watch(cboSPInfo[i], [this, i] { return saveCombo(i); });
}

// Carries out a command given from outside the screen. Members without a case here are ignored.
void frmWedPros::callMember(ScreenMember member)
{
    switch (member) {
    case ScreenMember::Add: Add(); break;
    case ScreenMember::Delete: Delete(); break;
    case ScreenMember::email: email(); break;
    case ScreenMember::Details: Details(); break;
    case ScreenMember::VisitWebSite: VisitWebSite(); break;
    default: break;
    }
}

// ---------------------------------------------------------------------------------------------
// Loading, the event and the tree.

void frmWedPros::Form_Load()
{
    // The connection has to be open first, as the handlers that later read and store all use it.
    // No event is loaded here, because filling the combo does not emit activated.
    openConnection();
    Module1::FillEventCombo(cboParty, ListKind::Events, Module1::EventTracking::AnyEvent);
    pickerFilled();
}

// The tools and controls after the picker was filled (at loading and after the view options).
void frmWedPros::pickerFilled()
{
    // Detail and Internet depend on a vendor being shown, so they start disabled even when there
    // are events. showNode turns them on.
    const bool events = cboParty->count() > 0;
    for (const char *tool : {"btnAdd", "btnDelete", "btnEMail"})
        setTool(QString::fromLatin1(tool), events);
    setTool(QStringLiteral("btnDetail"), false);
    setTool(QStringLiteral("btnInternet"), false);
    setControlsEnabled(events);
}

void frmWedPros::setControlsEnabled(bool enabled)
{
    for (QWidget *control : m_controls)
        control->setEnabled(enabled);
}

// Reads both lists again for the current event. A DbError goes to the caller, and if the second
// read throws, the categories are already the new ones while the vendors are still the old.
void frmWedPros::readLists()
{
    m_categories = VendorsStore::vendorCategories(connection(), mlngEventID);
    m_vendors = VendorsStore::eventVendors(connection(), mlngEventID);
}

// Loads the picked event. With nothing picked the event ID is 0, which skips the message about
// missing categories.
void frmWedPros::cboParty_Click()
{
    mlngEventID = cboParty->currentIndex() >= 0 ? cboParty->currentData().toInt() : 0;
    if (CurrentContext *context = CurrentContext::instance())
        context->setEventID(mlngEventID);
    try {
        m_categories = VendorsStore::vendorCategories(connection(), mlngEventID);
        if (m_categories.isEmpty() && mlngEventID != 0)
            Notices::inform(wedProsNoCategories, Prompts::Icon::Information);
        m_vendors = VendorsStore::eventVendors(connection(), mlngEventID);
    } catch (const DbError &error) {
        // Both lists are emptied so that the tree cannot show the previous event's vendors under
        // the newly picked one. RefreshVendorTree then falls into emptyState.
        m_categories.clear();
        m_vendors.clear();
        BusinessDetails::reportUnexpected(error);
    }
    RefreshVendorTree(QString());
    // The city and state lists are read in a try of their own, so a failure here is reported but
    // leaves the tree that has just been built.
    try {
        BusinessDetails::fillPlaceCombos(connection(), cboSPInfo[0], cboSPInfo[1], *m_save);
    } catch (const DbError &error) {
        BusinessDetails::reportUnexpected(error);
    }
}

// The state for an event without categories. The summary tab is made current before the other tab
// is disabled, since Qt would otherwise switch away from a disabled current tab itself, with the
// guard already down.
void frmWedPros::emptyState()
{
    m_showingNode = true;
    vstWeddingPros->setCurrentIndex(0);
    m_showingNode = false;
    vstWeddingPros->setTabEnabled(1, false);
    setTool(QStringLiteral("btnAdd"), false);
    setTool(QStringLiteral("btnDetail"), false);
    setTool(QStringLiteral("btnInternet"), false);
    {
        // Emptying the tree would otherwise emit currentItemChanged from a tree that is being torn
        // down. m_nodes is cleared straight after, because its pointers die with the items.
        const QSignalBlocker quiet(tvwVendors);
        tvwVendors->clear();
    }
    m_nodes.clear();
    m_comparison->clear();
    EnableDetails(false);
}

// Rebuilds the tree from m_categories and m_vendors without reading the database, so callers read
// the lists first. The vendor called name is then shown, or the first category when the name is
// empty or not found.
void frmWedPros::RefreshVendorTree(const QString &name)
{
    BusyCursor busy;
    if (m_categories.isEmpty()) {
        emptyState();
        return;
    }
    QTreeWidgetItem *shown = nullptr;
    {
        const QSignalBlocker quiet(tvwVendors);
        tvwVendors->clear();
        m_nodes.clear();
        const QIcon categoryIcon = wedProsIcon(QStyle::SP_DirClosedIcon, QStyle::SP_DirOpenIcon);
        const QIcon vendorIcon = wedProsIcon(QStyle::SP_FileIcon, QStyle::SP_FileDialogContentsView);
        for (const VendorsStore::Category &category : m_categories) {
            auto *node = new QTreeWidgetItem(tvwVendors, QStringList{category.name});
            // The user data is the node's key in m_nodes: "C" or "V" and the ID. The letter keeps
            // the two kinds apart, so category 12 ("C12") and assignment 12 ("V12") do not
            // collide. isVendorNode and nodeId take the key apart again.
            node->setData(0, Qt::UserRole, QStringLiteral("C%1").arg(category.id));
            node->setIcon(0, categoryIcon);
            m_nodes.insert(QStringLiteral("C%1").arg(category.id), node);
        }
        for (const VendorsStore::Vendor &vendor : m_vendors) {
            QTreeWidgetItem *parentNode = m_nodes.value(QStringLiteral("C%1").arg(vendor.categoryId));
            // A vendor whose category is not in the list has no place in the tree and is left out.
            if (!parentNode)
                continue;
            const QString key = QStringLiteral("V%1").arg(vendor.assignmentId);
            auto *node = new QTreeWidgetItem(parentNode, QStringList{vendor.name});
            node->setData(0, Qt::UserRole, key);
            node->setIcon(0, vendorIcon);
            parentNode->setExpanded(true);
            m_nodes.insert(key, node);
            // The loop runs on after a match, so of two vendors with the same name the later one
            // in m_vendors is shown.
            if (!name.isEmpty() && vendor.name == name)
                shown = node;
        }
    }
    GridColumns::widenToEntries(tvwVendors, 182, 360); // within a third of a small screen
    // There is at least one category at this point, as the empty list returned early, so the first
    // top-level item exists.
    if (!shown)
        shown = tvwVendors->topLevelItem(0);
    selectNode(shown);
    showNode(shown);
}

QTreeWidgetItem *frmWedPros::selectedNode() const
{
    const QList<QTreeWidgetItem *> selected = tvwVendors->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

bool frmWedPros::isVendorNode(const QTreeWidgetItem *node)
{
    return node && node->data(0, Qt::UserRole).toString().startsWith(QLatin1Char('V'));
}

// Drops the letter of the key: "V37" gives 37. The result is a category ID or an assignment ID
// depending on the node, so check isVendorNode first. A null node gives 0.
qint32 frmWedPros::nodeId(const QTreeWidgetItem *node)
{
    return node ? node->data(0, Qt::UserRole).toString().mid(1).toInt() : 0;
}

// The category a node belongs to: a category node itself, or a vendor node's parent. Null only
// passes through, which lets callers hand in selectedNode() unchecked.
QTreeWidgetItem *frmWedPros::categoryNodeOf(QTreeWidgetItem *node) const
{
    if (!node)
        return nullptr;
    return isVendorNode(node) ? node->parent() : node;
}

// Selects a node without showing it, as the guard stops the currentItemChanged handler. The guard
// is down again on return, so a caller that still has to switch tabs must raise it anew.
void frmWedPros::selectNode(QTreeWidgetItem *node)
{
    m_showingNode = true;
    tvwVendors->setCurrentItem(node);
    if (node)
        node->setSelected(true);
    m_showingNode = false;
}

// Finds a vendor by assignment ID, or null. The pointer leads into m_vendors and must not be kept
// across a new read of that list.
const VendorsStore::Vendor *frmWedPros::vendor(qint32 assignmentId) const
{
    for (const VendorsStore::Vendor &v : m_vendors)
        if (v.assignmentId == assignmentId)
            return &v;
    return nullptr;
}

// Shows the page that fits the node. A category disables the vendor tab and fills the summary. A
// vendor sets mlngAssignmentID and mlngBusinessID, which the save functions, Details and the
// contacts grid work with, and then fills the fields.
void frmWedPros::showNode(QTreeWidgetItem *node)
{
    if (!node)
        return;
    BusyCursor busy;
    if (!isVendorNode(node)) {
        m_showingNode = true;
        vstWeddingPros->setCurrentIndex(0);
        m_showingNode = false;
        vstWeddingPros->setTabEnabled(1, false);
        selectNode(node);
        RefreshSummary(nodeId(node));
        setTool(QStringLiteral("btnInternet"), false);
        setTool(QStringLiteral("btnDetail"), false);
        return;
    }
    vstWeddingPros->setTabEnabled(1, true);
    selectNode(node);
    mlngAssignmentID = nodeId(node);
    const VendorsStore::Vendor *shown = vendor(mlngAssignmentID);
    // A node whose vendor is no longer in m_vendors gets business ID 0, and with that ID the save
    // functions store nothing.
    if (!shown) {
        mlngBusinessID = 0;
        setTool(QStringLiteral("btnInternet"), false);
        setTool(QStringLiteral("btnDetail"), false);
    } else {
        mlngBusinessID = shown->businessId;
        {
            const QSignalBlocker quiet(chkContractSigned);
            chkContractSigned->setChecked(shown->selected);
        }
        txtCoName->setText(shown->name);
        txtAddress->setPlainText(shown->address);
        cboSPInfo[0]->setEditText(shown->city);
        cboSPInfo[1]->setEditText(shown->state);
        txtPostalCode->setText(shown->postalCode);
        txtCountry->setText(shown->country);
        txtWebSite->setText(shown->www);
        txtNotes->setPlainText(shown->notes);
        // Needed beside the textChanged handler, because setText emits nothing when the text stays
        // the same. Going from a vendor to its category turns the tool off, and coming back to the
        // same vendor would leave it off.
        setTool(QStringLiteral("btnInternet"), !txtWebSite->text().isEmpty());
        setTool(QStringLiteral("btnDetail"), true);
        setTool(QStringLiteral("btnEMail"), true);
    }
    RefreshContacts(mlngBusinessID);
    // selectNode lowered the guard, so it is raised again for the change of tab.
    m_showingNode = true;
    vstWeddingPros->setCurrentIndex(1);
    m_showingNode = false;
}

// Fills the contract combo and the comparison grid for one category, reading both from the
// database.
void frmWedPros::RefreshSummary(qint32 CategoryID)
{
    try {
        const QList<VendorsStore::Quote> quotes = VendorsStore::categoryQuotes(connection(), CategoryID);
        int chosen = 0;
        {
            const QSignalBlocker quiet(cboSelect);
            cboSelect->clear();
            // "Undecided" carries assignment ID 0, the value that SetContractVendor gets when no
            // vendor holds the contract. It sits at index 0, which is also what chosen starts
            // with.
            cboSelect->addItem(QStringLiteral("Undecided"), 0);
            for (const VendorsStore::Quote &quote : quotes) {
                cboSelect->addItem(quote.name, quote.assignmentId);
                // The entry just added is the last one. If the second quote is the selected one,
                // the combo then holds three entries and chosen becomes 2.
                if (quote.selected)
                    chosen = cboSelect->count() - 1;
            }
            cboSelect->setCurrentIndex(chosen);
        }
        // Filling the combo is not a choice by the user, so it must not be left marked as an edit
        // waiting to be saved.
        m_save->setChanged(cboSelect, false);
        const Recordset table = CompareVendors(connection(), CategoryID);
        vsfCompare->setUpdatesEnabled(false);
        m_comparison->setComparison(table.fields(), table.rows());
        // The first column is made as wide as the header is high. The others, from 1 on, take the
        // width of their contents and 2 pixels more.
        vsfCompare->setColumnWidth(0, vsfCompare->horizontalHeader()->height());
        for (int column = 1; column < m_comparison->columnCount(); ++column) {
            vsfCompare->resizeColumnToContents(column);
            vsfCompare->setColumnWidth(column, vsfCompare->columnWidth(column) + 2);
        }
        vsfCompare->setUpdatesEnabled(true);
    } catch (const DbError &error) {
        // Updates may have been switched off when the error came, and without this the grid would
        // stay frozen. Switching them on when they already are does no harm.
        vsfCompare->setUpdatesEnabled(true);
        Notices::tellFailure(QStringLiteral("Error ocurred in RefreshSummary") + QStringLiteral("\n") + error.description(),
                             Prompts::Icon::Critical);
    }
}

void frmWedPros::RefreshContacts(qint32 BusinessID)
{
    m_contacts->refresh(BusinessID);
}

void frmWedPros::EnableDetails(bool enabled)
{
    for (QWidget *control : std::initializer_list<QWidget *>{txtCoName, txtAddress, txtPostalCode, txtCountry, txtWebSite, txtNotes,
                                                             cboSPInfo[0], cboSPInfo[1], cboSelect, chkContractSigned})
        control->setEnabled(enabled);
}

// Refreshes the summary when the user goes to the first tab, since the contract or the vendor's
// data may have changed on the other one. Changes of tab made by the code are skipped, as showNode
// does its own refresh.
void frmWedPros::tabChanged(int index)
{
    if (m_showingNode || index != 0)
        return;
    if (QTreeWidgetItem *category = categoryNodeOf(selectedNode()))
        RefreshSummary(nodeId(category));
}

// ---------------------------------------------------------------------------------------------
// The contract.

bool frmWedPros::cboSelect_Validate()
{
    // The selected node may be a vendor when the user came over from the other tab, so the
    // category is looked up through it. The result is true in every case, as a failed store is
    // reported by SetContractVendor.
    QTreeWidgetItem *category = categoryNodeOf(selectedNode());
    if (!category || !isLoaded() || cboSelect->currentIndex() < 0)
        return true;
    SetContractVendor(cboSelect->currentData().toInt(), nodeId(category));
    return true;
}

void frmWedPros::contractBoxClicked(bool checked)
{
    QTreeWidgetItem *node = selectedNode();
    if (!isVendorNode(node) || !node->parent())
        return;
    // Unticking passes 0, the same as choosing "Undecided" in the combo. The parent is the
    // category because vendor nodes hang directly below theirs.
    SetContractVendor(checked ? nodeId(node) : 0, nodeId(node->parent()));
}

// Both ways of choosing the contract vendor end here. The vendors are read again because the
// selected flag in m_vendors is what showNode puts into the box.
void frmWedPros::SetContractVendor(qint32 BusinessAssignmentID, qint32 CategoryID)
{
    try {
        BusyCursor busy;
        VendorsStore::setContractVendor(connection(), BusinessAssignmentID, CategoryID);
        m_vendors = VendorsStore::eventVendors(connection(), mlngEventID);
    } catch (const DbError &error) {
        BusinessDetails::reportUnexpected(error);
        // nothing was stored: the box shows the stored contract again
        QTreeWidgetItem *node = selectedNode();
        const VendorsStore::Vendor *shown = node && isVendorNode(node) ? vendor(nodeId(node)) : nullptr;
        if (shown) {
            const QSignalBlocker quiet(chkContractSigned);
            chkContractSigned->setChecked(shown->selected);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// View options and closing.

void frmWedPros::lblViewOptions_Click()
{
    if (!changeViewOptions(cboParty, BusinessDetails::reportUnexpected))
        return;
    // With no event left in the picker, cboParty_Click runs as if nothing were picked and empties
    // the tree. pickerFilled comes last so that its disabling of tools and controls is the final
    // word.
    if (cboParty->count() == 0) {
        mlngEventID = 0;
        cboParty_Click();
    }
    pickerFilled();
}

// ---------------------------------------------------------------------------------------------
// Commands.

void frmWedPros::Add()
{
    // Pending edits are stored first, because adding ends in a rebuilt tree and newly filled
    // fields.
    m_save->flush();
    QTreeWidgetItem *category = categoryNodeOf(selectedNode());
    // Without a selected node there is no category to add a vendor to, so a category is added
    // instead. The lists are then read again and the tree is built from them.
    if (!category) {
        qint32 categoryId = 0;
        bool added = false;
        try {
            added = frmEditCategories::Add(mlngEventID, categoryId);
        } catch (const DbError &error) {
            Notices::tellFailure(error.description(), Prompts::Icon::None);
            return;
        }
        setTool(QStringLiteral("btnDelete"), added);
        if (!added)
            return;
        try {
            readLists();
        } catch (const DbError &error) {
            BusinessDetails::reportUnexpected(error);
            return;
        }
        if (!m_categories.isEmpty()) {
            setTool(QStringLiteral("btnAdd"), true);
            EnableDetails(true);
        }
        RefreshVendorTree(QString());
        return;
    }
    QString name;
    try {
        name = frmAddPartyBusiness::Add(nodeId(category), category->text(0), connection());
        // An empty name means that no vendor was added. The tree stays as it is, and so does the
        // selection.
        if (name.isEmpty())
            return;
        readLists();
    } catch (const DbError &error) {
        Notices::tellFailure(error.description(), Prompts::Icon::None);
        return;
    }
    // Handing over the name makes the new vendor the one that is shown.
    RefreshVendorTree(name);
}

void frmWedPros::Delete()
{
    QTreeWidgetItem *node = selectedNode();
    if (!node || !isLoaded())
        return;
    if (!isVendorNode(node)) {
        if (Notices::message(QStringLiteral("Are you sure that you want to delete the ") + node->text(0)
                                 + QStringLiteral(" category? This will remove all wedding professionals that you have entered "
                                                  "for this category, and remove it from your master budget."),
                             Prompts::Buttons::YesNo, Prompts::Icon::Question)
            != Prompts::Answer::Yes)
            return;
        // Set only after the question, so the message box does not appear under a busy cursor.
        BusyCursor busy;
        try {
            VendorsStore::deleteCategory(connection(), nodeId(node));
            readLists();
        } catch (const DbError &error) {
            BusinessDetails::reportUnexpected(error);
            return;
        }
        // The vendors below the category go with it, so the whole tree is rebuilt. Deleting one
        // vendor takes out just its node.
        RefreshVendorTree(QString());
        return;
    }
    QTreeWidgetItem *category = node->parent();
    // Picks the node to show afterwards while the old one still has its place. With vendors A, B
    // and C, deleting B moves to C, deleting C moves to B, and deleting an only vendor moves to
    // the category. QTreeWidgetItem::child gives null for an index out of range, including -1.
    QTreeWidgetItem *next = category->child(category->indexOfChild(node) + 1);
    if (!next)
        next = category->child(category->indexOfChild(node) - 1);
    if (!next)
        next = category;
    if (Notices::message(QStringLiteral("Are you sure that you want to delete ") + node->text(0) + QStringLiteral(" from the ")
                             + category->text(0)
                             + QStringLiteral(" category?  You will lose all quote information about this vendor."),
                         Prompts::Buttons::YesNo, Prompts::Icon::Question)
        != Prompts::Answer::Yes)
        return;
    try {
        BusyCursor busy;
        VendorsStore::deleteVendor(connection(), nodeId(node));
        m_vendors = VendorsStore::eventVendors(connection(), mlngEventID);
    } catch (const DbError &error) {
        BusinessDetails::reportUnexpected(error);
        return;
    }
    // The key is read from the node, so this has to come before the node is deleted. Otherwise
    // m_nodes would keep a dangling pointer.
    m_nodes.remove(node->data(0, Qt::UserRole).toString());
    {
        const QSignalBlocker quiet(tvwVendors);
        // Deleting the item takes it out of the tree, which can change the current item. The
        // blocker keeps that from showing a node other than the one chosen above.
        delete node;
    }
    selectNode(next);
    showNode(next);
}

void frmWedPros::VisitWebSite()
{
    Module1::OpenWebPage(txtWebSite->text());
}

void frmWedPros::Details()
{
    QTreeWidgetItem *node = selectedNode();
    if (!isVendorNode(node) || !node->parent() || !isLoaded())
        return;
    // Pending edits are stored through this screen's connection, so this must happen before it is
    // closed below.
    m_save->flush();
    QTreeWidgetItem *category = node->parent();
    const qint32 categoryId = nodeId(category);
    const QString categoryName = category->text(0);
    const qint32 partyId = cboParty->currentIndex() >= 0 ? cboParty->currentData().toInt() : mlngEventID;
    // the worksheet dialog works on a handle and a transaction of its own
    connection().close();
    try {
        // The empty column key asks for the quote of the given assignment. mlngAssignmentID
        // belongs to the selected node, as showNode set it. The result is not used: the lists are
        // read again whether the user saved or not.
        frmQuote::Edit(partyId, categoryName, categoryId, true, QString(), mlngAssignmentID);
    } catch (const DbError &error) {
        Notices::tellFailure(error.description(), Prompts::Icon::None);
    }
    // Reached after a DbError too, since the handler above does not return. The rest of the screen
    // relies on this connection being open.
    connection().open();
    try {
        readLists();
    } catch (const DbError &error) {
        BusinessDetails::reportUnexpected(error);
    }
}

// ---------------------------------------------------------------------------------------------
// Vendor fields and contacts.

void frmWedPros::restoreCompanyName()
{
    const VendorsStore::Vendor *shown = vendor(mlngAssignmentID);
    const QString stored = shown ? shown->name : QString();
    txtCoName->setText(stored);
    if (QTreeWidgetItem *node = m_nodes.value(QStringLiteral("V%1").arg(mlngAssignmentID)))
        node->setText(0, stored);
}

bool frmWedPros::saveCompanyName()
{
    if (!isLoaded() || mlngBusinessID == 0)
        return true;
    const BusinessDetails::Renaming renaming = BusinessDetails::rename(connection(), mlngBusinessID, txtCoName->text());
    // The typed name was not stored, so field and node go back to the stored one. False is
    // returned only when the name was turned down. After Failed the result is true, so the editor
    // does not count as refused.
    if (renaming != BusinessDetails::Renaming::Renamed) {
        restoreCompanyName();
        return renaming == BusinessDetails::Renaming::Failed;
    }
    if (!rereadVendors())
        restoreCompanyName();
    return true;
}

// Brings m_vendors up to date after a store, so that selecting the vendor again shows the new
// text. The tree need not be rebuilt, because nodes find their vendor by assignment ID. On failure
// the old list stays, as the assignment is not reached.
bool frmWedPros::rereadVendors()
{
    try {
        m_vendors = VendorsStore::eventVendors(connection(), mlngEventID);
    } catch (const DbError &error) {
        BusinessDetails::reportUnexpected(error);
        return false;
    }
    return true;
}

bool frmWedPros::saveText(int index)
{
    if (!isLoaded() || mlngBusinessID == 0)
        return true;
    // Starts as the address, so case 0 sets only the text.
    WedProsColumn column = WedProsColumn::Address;
    QString text;
    switch (index) {
    case 0: text = txtAddress->toPlainText(); break;
    case 1: column = WedProsColumn::PostalCode; text = txtPostalCode->text(); break;
    case 2: column = WedProsColumn::Country; text = txtCountry->text(); break;
    case 5: column = WedProsColumn::WWW; text = txtWebSite->text(); break;
    default: column = WedProsColumn::Notes; text = txtNotes->toPlainText(); break;
    }
    // The vendors are read again only when the field was stored. The result is true either way, so
    // a text field never refuses to be left.
    if (BusinessDetails::storeField(connection(), mlngBusinessID, column, text))
        rereadVendors();
    return true;
}

// The counterpart of saveText for the two place combos: index 0 stores the city, the other the
// state.
bool frmWedPros::saveCombo(int index)
{
    if (!isLoaded() || mlngBusinessID == 0)
        return true;
    if (BusinessDetails::storePlace(connection(), mlngBusinessID, index == 0 ? WedProsColumn::City : WedProsColumn::State, cboSPInfo[index]))
        rereadVendors();
    return true;
}
