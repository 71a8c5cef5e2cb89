/*
 * Shows the businesses of a chosen category and lets the user edit one of them: its fields,
 * category ticks, contacts, journal and notes. Form_Load opens the connection and fills the
 * filter; the filter fills the list, and a change of the list's current row sets mlngBusinessID
 * and loads everything else for that id. Edits go the other way: m_save calls saveName, saveText
 * or saveCombo for the fields, while the grid models call back into this class to write a cell.
 * These writers all work on mlngBusinessID or on a row's own id, and 0 in mlngBusinessID means
 * that no business is loaded. Signals are blocked wherever the list is rebuilt, so that no
 * business is loaded halfway through.
 */
#include "budget/frmbusinesses.h"

#include "app/model/currentcontext.h"
#include "app/frmmdi.h"
#include "app/module1_web.h"
#include "app/saveonleaving.h"
#include "budget/businessdetails.h"
#include "budget/model/businessesstore.h"
#include "budget/businessgrids.h"
#include "budget/frmaddbusiness.h"
#include "budget/model/businessgridmodels.h"
#include "platform/busycursor.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/dbvalue.h"
#include "platform/module3.h"
#include "platform/nameorder.h"
#include "platform/prompts.h"
#include "widgets/dateeditors.h"
#include "widgets/frmmemo.h"
#include "widgets/textlimits.h"
#include "widgets/gridcolumns.h"
#include "widgets/notices.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using BusinessesColumn = BusinessesStore::Column;

// txtSPInfo(0) to (5) and the column each writes.
const BusinessesColumn businessesTextColumns[6] = {BusinessesColumn::BusinessPhone, BusinessesColumn::Fax, BusinessesColumn::Address,
                                                   BusinessesColumn::PostalCode, BusinessesColumn::WWW, BusinessesColumn::Notes};
// cboSPInfo(0) to (2).
const BusinessesColumn businessesComboColumns[3] = {BusinessesColumn::City, BusinessesColumn::State, BusinessesColumn::Country};

// These numbers serve as column positions in the grid, as field numbers in a row and as positions
// in BusinessesStore::journalFields, so their order must match all three.
enum BusinessesJournalColumn { JournalBusinessID, JournalEntryID, JournalEntryDate, JournalSubject, JournalEntry };

// The third value is the field number and equals the column's position, for example 2 for Entry
// Date. Keeping both alike lets the code use a JournalEntryDate or JournalSubject as either one.
QList<BusinessRowsModel::Column> businessesJournalColumns()
{
    return {{QStringLiteral("BusinessID"), QStringLiteral("BusinessID"), 0, true, false},
            {QStringLiteral("JournalEntryID"), QStringLiteral("JournalEntryID"), 1, true, false},
            {QStringLiteral("EntryDate"), QStringLiteral("Entry Date"), 2},
            {QStringLiteral("Subject"), QStringLiteral("Subject"), 3},
            {QStringLiteral("Entry"), QStringLiteral("Journal Entry"), 4}};
}

// Carries the model's hidden flags over to the view. It has to follow setModel, as the view's
// columns come from the model.
void businessesHideColumns(QTableView *view, const BusinessRowsModel &model)
{
    for (int i = 0; i < model.columns().size(); ++i)
        view->setColumnHidden(i, model.columns().at(i).hidden);
}

} // namespace

// The editors must exist before watchEditors hands them to m_save. No business is loaded yet; that
// waits for Form_Load, which opens the connection.
frmBusinesses::frmBusinesses(QWidget *parent) : BusinessScreen(QStringLiteral("frmBusinesses"), parent)
{
    buildUi();
    watchEditors();
}

frmBusinesses::~frmBusinesses() = default;

// One pattern, date and time with a space between them, serves both for showing journal dates and
// for reading typed ones, so a date left as shown can be parsed again.
QString frmBusinesses::journalDateFormat() const
{
    return Module3::toQtFormat(dateFormat() + QLatin1Char(' ') + gridTimeFormat());
}

// ---------------------------------------------------------------------------------------------
// Layout.

void frmBusinesses::buildUi()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    QLabel *header = ChildScreen::addHeader(root, this, QStringLiteral("Businesses"));
    QFont big = header->font();
    big.setPointSizeF(13.5);
    big.setBold(true);
    header->setFont(big);

    auto *background = new QWidget(this);
    background->setObjectName(QStringLiteral("szrBackground"));
    auto *grid = new QGridLayout(background);

    auto *left = new QVBoxLayout;
    auto *filterCaption = new QLabel(QStringLiteral("Show by Category:"), background);
    cboShowCategory = new QComboBox(background);
    cboShowCategory->setObjectName(QStringLiteral("cboShowCategory"));
    filterCaption->setBuddy(cboShowCategory);
    auto *listCaption = new QLabel(QStringLiteral("Business Names:"), background);
    lstBusinesses = new QListWidget(background);
    lstBusinesses->setObjectName(QStringLiteral("lstBusinesses"));
    lstBusinesses->setUniformItemSizes(true); // one line of text each: laid out without measuring every entry
    listCaption->setBuddy(lstBusinesses);
    left->addWidget(filterCaption);
    left->addWidget(cboShowCategory);
    left->addWidget(listCaption);
    left->addWidget(lstBusinesses, 1);
    grid->addLayout(left, 0, 0, 2, 1);
    grid->addWidget(buildDetails(), 0, 1);
    grid->addWidget(buildCategoryPanel(), 0, 2);
    grid->addWidget(buildTabs(), 1, 1, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(1, 1);
    root->addWidget(background, 1);

    // activated reports only the user's choice, whereas currentRowChanged also fires when the code
    // moves the row. The refresh methods depend on that second signal to load a business, and
    // block it where they must not.
    connect(cboShowCategory, &QComboBox::activated, this, [this] { cboShowCategory_Click(); });
    connect(lstBusinesses, &QListWidget::currentRowChanged, this, [this] { lstBusinesses_Click(); });
}

// Builds the editors of the business's own columns and limits each line edit's text by the column
// it is stored in. The numbers in txtSPInfo and cboSPInfo are the same ones that saveText and
// saveCombo later use to look up the column.
QWidget *frmBusinesses::buildDetails()
{
    auto *panel = new QWidget(this);
    auto *form = new QFormLayout(panel);
    txtBusinessName = new QLineEdit(panel);
    txtBusinessName->setObjectName(QStringLiteral("txtBusinessName"));
    TextLimits::limitToColumn(txtBusinessName, QStringLiteral("Business Name"), QStringLiteral("Businesses"),
                              QStringLiteral("BusinessName"));
    form->addRow(QStringLiteral("Business Name:"), txtBusinessName);
    // txtSPInfo(0) to (4) but the address box: their fields and their columns of Businesses.
    const char *fields[5] = {"Main Business Phone", "Fax", "", "Postal Code", "WEB site"};
    const char *stored[5] = {"BusinessPhone", "Fax", "", "PostalCode", "WWW"};
    // Slot 2 is the address, a box of several lines held in txtAddress, so the array gets no line
    // edit there. Every loop over txtSPInfo has to skip 2 in the same way.
    for (int i : {0, 1, 3, 4}) {
        txtSPInfo[i] = new QLineEdit(panel);
        txtSPInfo[i]->setObjectName(QStringLiteral("txtSPInfo(%1)").arg(i));
        TextLimits::limitToColumn(txtSPInfo[i], QString::fromLatin1(fields[i]), QStringLiteral("Businesses"), QString::fromLatin1(stored[i]));
    }
    txtAddress = BusinessDetails::newAddressBox(panel, QStringLiteral("txtSPInfo(2)"));
    for (int i = 0; i < 3; ++i)
        cboSPInfo[i] = BusinessDetails::newPlaceCombo(panel, QStringLiteral("cboSPInfo(%1)").arg(i));
    // Here the caption and the column name are the same word, so one array serves for both
    // arguments.
    const char *placeFields[3] = {"City", "State", "Country"};
    for (int i = 0; i < 3; ++i)
        TextLimits::limitToColumn(cboSPInfo[i]->lineEdit(), QString::fromLatin1(placeFields[i]), QStringLiteral("Businesses"),
                                  QString::fromLatin1(placeFields[i]));
    form->addRow(QStringLiteral("Main Business Phone:"), txtSPInfo[0]);
    form->addRow(QStringLiteral("Fax:"), txtSPInfo[1]);
    form->addRow(QStringLiteral("Address:"), txtAddress);
    form->addRow(QStringLiteral("City:"), cboSPInfo[0]);
    form->addRow(QStringLiteral("State:"), cboSPInfo[1]);
    form->addRow(QStringLiteral("Postal Code:"), txtSPInfo[3]);
    form->addRow(QStringLiteral("Country:"), cboSPInfo[2]);
    form->addRow(QStringLiteral("WEB site:"), txtSPInfo[4]);
    return panel;
}

QWidget *frmBusinesses::buildCategoryPanel()
{
    auto *panel = new QGroupBox(QStringLiteral("Business Categories"), this);
    panel->setObjectName(QStringLiteral("szrBusinessCategories"));
    auto *layout = new QVBoxLayout(panel);
    grdCategories = new BusinessGridView(panel);
    grdCategories->setObjectName(QStringLiteral("grdCategories"));
    m_categories = new BusinessCategoriesModel(this);
    // Both callbacks write to the database before they answer, and false tells the model that the
    // change was not stored.
    m_categories->onTick = [this](int row, bool assigned) { return assignCategory(row, assigned); };
    m_categories->onRename = [this](int row, const QString &name) { return renameCategory(row, name); };
    grdCategories->setModel(m_categories);
    // The id column is hidden from the user.
    grdCategories->setColumnHidden(BusinessCategoriesModel::CategoryID, true);
    grdCategories->limitColumn(BusinessCategoriesModel::CategoryName, QStringLiteral("Category Name"),
                               QStringLiteral("BusinessCategories"), QStringLiteral("BusinessCategoryName"));
    grdCategories->setColumnWidth(BusinessCategoriesModel::Assign, 42);
    grdCategories->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grdCategories, 1);
    auto *links = new QHBoxLayout;
    lblAdd[0] = new LinkLabel(QStringLiteral("Add"), QStringLiteral("lblAdd(0)"), panel);
    lblDelete[0] = new LinkLabel(QStringLiteral("&Delete"), QStringLiteral("lblDelete(0)"), panel);
    links->addWidget(lblAdd[0]);
    links->addWidget(lblDelete[0]);
    links->addStretch();
    layout->addLayout(links);
    connect(lblAdd[0], &LinkLabel::clicked, this, [this] { addCategory(); });
    connect(lblDelete[0], &LinkLabel::clicked, this, [this] { deleteCategory(); });
    return panel;
}

// Builds the pages in the order Contacts, Accounts, Journal, Notes. The first three share one
// layout, a grid above an Add and a Delete link; the notes box is a page by itself.
QWidget *frmBusinesses::buildTabs()
{
    tabAddInfo = new QTabWidget(this);
    tabAddInfo->setObjectName(QStringLiteral("tabAddInfo"));
    const QString captions[4] = {QStringLiteral("Contacts"), QStringLiteral("Accounts"), QStringLiteral("Journal"), QStringLiteral("Notes")};
    for (int page = 0; page < 3; ++page) {
        auto *holder = new QWidget(tabAddInfo);
        auto *layout = new QVBoxLayout(holder);
        QTableView *view = nullptr;
        if (page == 1) {
            grdAccounts = new QTableView(holder);
            grdAccounts->setObjectName(QStringLiteral("grdAccounts"));
            view = grdAccounts;
        } else {
            auto *grid = new BusinessGridView(holder);
            grid->setObjectName(page == 0 ? QStringLiteral("grdContacts") : QStringLiteral("grdJournal"));
            (page == 0 ? grdContacts : grdJournal) = grid;
            view = grid;
        }
        layout->addWidget(view, 1);
        auto *links = new QHBoxLayout;
        // Slot 0 of the link arrays belongs to the category panel, so the pages are shifted by
        // one: page 0 uses links 1, page 1 uses links 2 and page 2 uses links 3.
        const int index = page == 0 ? 1 : (page == 1 ? 2 : 3);
        lblAdd[index] = new LinkLabel(QStringLiteral("Add"), QStringLiteral("lblAdd(%1)").arg(index), holder);
        lblDelete[index] = new LinkLabel(QStringLiteral("&Delete"), QStringLiteral("lblDelete(%1)").arg(index), holder);
        links->addWidget(lblAdd[index]);
        links->addWidget(lblDelete[index]);
        links->addStretch();
        layout->addLayout(links);
        tabAddInfo->addTab(holder, captions[page]);
    }
    txtNotes = new QPlainTextEdit(tabAddInfo);
    txtNotes->setObjectName(QStringLiteral("txtSPInfo(5)"));
    // Tab moves on to the next control instead of putting a tab character into the notes.
    txtNotes->setTabChangesFocus(true);
    txtNotes->setLineWrapMode(QPlainTextEdit::NoWrap);
    tabAddInfo->addTab(txtNotes, captions[3]);

    // The connection and the business id are passed as functions because neither is settled yet:
    // the connection is opened later, in Form_Load, and the id changes with every business picked.
    m_contacts = new BusinessContactsGrid({grdContacts, lblAdd[1], lblDelete[1], QStringLiteral("E-Mail Address"), true,
                                           [this]() -> Connection & { return connection(); }, [this] { return mlngBusinessID; }, m_save},
                                          this);

    m_journal = new BusinessRowsModel(businessesJournalColumns(), this);
    m_journal->onEdit = [this](int row, int column, const QVariant &value) { return editJournal(row, column, value); };
    // Turns a stored value into the cell's text. A date that is missing or cannot be read shows as
    // an empty cell, and so does a null in any other column.
    m_journal->displayText = [this](int column, const QVariant &value) {
        if (column == JournalEntryDate) {
            const QDateTime at = DbValue::toDateTime(value);
            return at.isValid() ? at.toString(journalDateFormat()) : QString();
        }
        return value.isNull() ? QString() : value.toString();
    };
    grdJournal->setModel(m_journal);
    GridColumns::widenForFigures(grdJournal);
    grdJournal->setButtonColumn(JournalEntry);
    // Answers with an empty text when there is no objection to what was typed, otherwise with the
    // message to show. Only the date column is checked, and a blank date passes because
    // editJournal stores it as null.
    grdJournal->setCellRefusal([this](const QModelIndex &index, const QString &typed) {
        const QString text = typed.trimmed();
        if (m_journal->columns().at(index.column()).field != JournalEntryDate || text.isEmpty()
            || DbValue::parseWallClock(text, journalDateFormat()).isValid())
            return QString();
        return DateTimeCellDelegate::refusalText(dateFormat(), gridTimeFormat());
    });
    businessesHideColumns(grdJournal, *m_journal);
    connect(grdJournal, &BusinessGridView::cellButtonClicked, this, [this](const QModelIndex &index) { editJournalEntry(index.row()); });

    connect(lblAdd[3], &LinkLabel::clicked, this, [this] { addJournalEntry(); });
    connect(lblDelete[3], &LinkLabel::clicked, this, [this] { deleteJournalEntry(); });
    lblAdd[2]->setEnabled(false);
    lblDelete[2]->setEnabled(false);

    // A hidden page keeps its number, so Notes is still page 3 and can be chosen by that number on
    // the next line.
    tabAddInfo->setTabVisible(1, false);
    tabAddInfo->setCurrentIndex(3);
    return tabAddInfo;
}

// Pairs each editor with the function that stores it. The numbers are positions in
// businessesTextColumns and businessesComboColumns: 2 stands for the address and 5 for the notes,
// which have boxes of their own.
void frmBusinesses::watchEditors()
{
    m_save->watch(txtBusinessName, [this] { return saveName(); });
    for (int i : {0, 1, 3, 4})
        m_save->watch(txtSPInfo[i], [this, i] { return saveText(i); });
    m_save->watch(txtAddress, [this] { return saveText(2); });
    m_save->watch(txtNotes, [this] { return saveText(5); });
    for (int i = 0; i < 3; ++i)
        m_save->watch(cboSPInfo[i], [this, i] { return saveCombo(i); });
}

// Maps the commands this screen knows to its methods; any other command is ignored without a
// message.
void frmBusinesses::callMember(ScreenMember member)
{
    switch (member) {
    case ScreenMember::Add: Add(); break;
    case ScreenMember::Delete: Delete(); break;
    case ScreenMember::email: email(); break;
    case ScreenMember::VisitWebSite: VisitWebSite(); break;
    default: break;
    }
}

// ---------------------------------------------------------------------------------------------
// Loading and showing.

void frmBusinesses::Form_Load()
{
    // Comes first because the calls below read through connection(). Refreshing the categories
    // also fills the business list and shows its first entry.
    openConnection();
    RefreshBusinessCategories();
    BusinessDetails::fillPlaceCombos(connection(), cboSPInfo[0], cboSPInfo[1], *m_save);
}

// Rebuilds the filter and the category grid from one read, then the business list, and tries to
// return to the filter and business chosen before. The read comes before anything is cleared, so
// after an error the screen stays as it was.
void frmBusinesses::RefreshBusinessCategories()
{
    QList<BusinessesStore::Entry> categories;
    try {
        categories = BusinessesStore::businessCategories(connection());
    } catch (const DbError &error) {
        BusinessDetails::reportUnexpected(error);
        return;
    }
    // The category is remembered by id, so it is found again after a rename; the business is
    // remembered by the text of its list entry.
    const qint32 remembered = cboShowCategory->currentIndex() >= 0 ? cboShowCategory->currentData().toInt() : 0;
    const QString rememberedName = lstBusinesses->currentItem() ? lstBusinesses->currentItem()->text() : QString();
    QList<BusinessCategoriesModel::Row> rows;
    int position = 0;
    {
        const QSignalBlocker quiet(cboShowCategory);
        cboShowCategory->clear();
        cboShowCategory->addItem(QStringLiteral("All Businesses"), -1);
        for (const BusinessesStore::Entry &category : categories) {
            cboShowCategory->addItem(category.name, category.id);
            // count() already includes the entry just added. If the second category is the
            // remembered one, the count is 3 with "All Businesses", and the position is 2. A
            // category that is gone leaves the position at 0, which is "All Businesses".
            if (category.id == remembered)
                position = cboShowCategory->count() - 1;
            rows.append({category.id, false, category.name});
        }
        cboShowCategory->setCurrentIndex(position);
    }
    m_categories->setRows(rows);
    grdCategories->resizeColumnToContents(BusinessCategoriesModel::Assign);
    // Called directly, as setting the index in code does not raise activated. It selects the first
    // business, and the remembered one is looked for further down.
    cboShowCategory_Click();
    if (!rows.isEmpty()) {
        grdCategories->setCurrentIndex(m_categories->index(0, BusinessCategoriesModel::CategoryName));
        lblDelete[0]->setEnabled(true);
    } else {
        lblDelete[0]->setEnabled(false);
    }
    if (!rememberedName.trimmed().isEmpty())
        selectListEntryStartingWith(rememberedName);
    // The new rows were all set without ticks, so the ticks are read once more, whether or not the
    // steps above loaded a business.
    RefreshBusinessCategoryAssignments(mlngBusinessID);
}

// The category id behind the filter; -1 stands for all businesses, and is also the answer when the
// filter has no current entry.
qint32 frmBusinesses::filterCategoryId() const
{
    return cboShowCategory->currentIndex() >= 0 ? cboShowCategory->currentData().toInt() : -1;
}

void frmBusinesses::cboShowCategory_Click()
{
    RefreshBusinessList(filterCategoryId());
}

// Takes the first entry that begins with the text and loads it. With the entries "Bakery",
// "Florist One" and "Florist", the text "Florist" selects row 1, not row 2.
void frmBusinesses::selectListEntryStartingWith(const QString &text)
{
    for (int row = 0; row < lstBusinesses->count(); ++row) {
        if (NameOrder::startsWith(lstBusinesses->item(row)->text(), text)) {
            // Setting the row that is already current raises no signal, so the business has to be
            // loaded by a direct call.
            if (lstBusinesses->currentRow() == row)
                lstBusinesses_Click();
            else
                lstBusinesses->setCurrentRow(row);
            return;
        }
    }
    // Nothing matched: the selection is removed quietly, and the fields and mlngBusinessID stay as
    // they are.
    const QSignalBlocker quiet(lstBusinesses);
    lstBusinesses->setCurrentRow(-1);
}

// Fills the list for a category and then selects the entry beginning with BusinessName, or the
// first entry when no name is given. After a failed read the old list and its selection are kept.
void frmBusinesses::RefreshBusinessList(qint32 CategoryID, const QString &BusinessName)
{
    QList<BusinessesStore::Entry> businesses;
    try {
        BusyCursor busy;
        businesses = BusinessesStore::listedBusinesses(connection(), CategoryID);
    } catch (const DbError &error) {
        BusinessDetails::reportUnexpected(error);
        return;
    }
    {
        // Keeps currentRowChanged from loading a business while the list is being emptied and
        // refilled.
        const QSignalBlocker quiet(lstBusinesses);
        lstBusinesses->clear();
        for (const BusinessesStore::Entry &business : businesses) {
            auto *item = new QListWidgetItem(business.name, lstBusinesses);
            item->setData(Qt::UserRole, business.id);
        }
        // With no current row, the selection made at the end is a real change, and its signal
        // loads the business.
        lstBusinesses->setCurrentRow(-1);
    }
    // The controls are switched before an entry is selected, because loading a business then
    // adjusts some of them, such as the journal's Delete link and btnInternet.
    if (lstBusinesses->count() > 0) {
        setTool(QStringLiteral("btnDelete"), true);
        EnableControls(true);
    } else {
        setTool(QStringLiteral("btnDelete"), false);
        setTool(QStringLiteral("btnInternet"), false);
        EnableControls(false);
    }
    if (!BusinessName.isEmpty())
        selectListEntryStartingWith(BusinessName);
    else if (lstBusinesses->count() > 0)
        lstBusinesses->setCurrentRow(0);
}

// Makes the list's current entry the loaded business. It runs from the signal and also by direct
// call where the signal is blocked or would not come; without a current entry the loaded business
// stays.
void frmBusinesses::lstBusinesses_Click()
{
    QListWidgetItem *item = lstBusinesses->currentItem();
    if (!item)
        return;
    mlngBusinessID = item->data(Qt::UserRole).toInt();
    RefreshBusiness(mlngBusinessID);
}

// Loads all that is shown for one business: its own fields first, then contacts, category ticks
// and journal.
void frmBusinesses::RefreshBusiness(qint32 BusinessID)
{
    std::optional<BusinessesStore::Details> details;
    try {
        details = BusinessesStore::business(connection(), BusinessID);
    } catch (const DbError &error) {
        BusinessDetails::reportUnexpected(error);
    }
    // Reached both after an error and when the business no longer exists. The id 0 makes saveName,
    // saveText and saveCombo return at once, so text still standing in the fields is not written
    // to any business.
    if (!details) {
        mlngBusinessID = 0;
        m_storedName.clear();
        setTool(QStringLiteral("btnInternet"), false);
    } else {
        m_storedName = details->name;
        txtBusinessName->setText(details->name);
        for (int i : {0, 1, 3, 4})
            txtSPInfo[i]->setText(details->value(businessesTextColumns[i]));
        txtAddress->setPlainText(details->value(BusinessesColumn::Address));
        txtNotes->setPlainText(details->value(BusinessesColumn::Notes));
        for (int i = 0; i < 3; ++i)
            cboSPInfo[i]->setEditText(details->value(businessesComboColumns[i]));
        setTool(QStringLiteral("btnInternet"), !txtSPInfo[4]->text().isEmpty());
    }
    // Text put in by the code is no edit by the user, so the changed marks of these boxes are
    // taken back after filling them.
    for (QWidget *editor : {static_cast<QWidget *>(txtBusinessName), static_cast<QWidget *>(txtAddress), static_cast<QWidget *>(txtNotes)})
        m_save->setChanged(editor, false);
    RefreshContacts(BusinessID);
    RefreshBusinessCategoryAssignments(BusinessID);
    RefreshJournal(BusinessID);
}

void frmBusinesses::RefreshContacts(qint32 BusinessID)
{
    m_contacts->refresh(BusinessID);
}

// Unlike the business list, the journal is emptied after a failed read, so that entries of the
// business shown before do not stand under the new one. The Delete link is on only while there are
// entries.
void frmBusinesses::RefreshJournal(qint32 BusinessID)
{
    try {
        m_journal->setRows(BusinessesStore::journal(connection(), BusinessID));
    } catch (const DbError &error) {
        m_journal->setRows({});
        BusinessDetails::reportUnexpected(error);
    }
    grdJournal->sizeColumnsEqually();
    if (m_journal->rowCount() > 0)
        grdJournal->setCurrentIndex(m_journal->index(0, JournalEntryDate));
    lblDelete[3]->setEnabled(m_journal->rowCount() > 0);
}

// Only the ticks change here, not the rows. After a failed read the list of assigned categories is
// empty, so no category shows a tick.
void frmBusinesses::RefreshBusinessCategoryAssignments(qint32 BusinessID)
{
    BusyCursor busy;
    QList<qint32> assigned;
    try {
        assigned = BusinessesStore::assignedCategories(connection(), BusinessID);
    } catch (const DbError &error) {
        BusinessDetails::reportUnexpected(error);
    }
    m_categories->setAssigned(assigned);
    // A current cell is set only if there is none, so the user's place in the grid is kept when
    // another business is picked.
    if (m_categories->rowCount() > 0 && !grdCategories->currentIndex().isValid())
        grdCategories->setCurrentIndex(m_categories->index(0, BusinessCategoriesModel::CategoryName));
}

// Switches the editing controls on or off together, and when switching off also empties the list
// and the fields. The Delete link of the category panel is left out, as RefreshBusinessCategories
// decides about it.
void frmBusinesses::EnableControls(bool Enable)
{
    QList<QWidget *> controls{lstBusinesses, txtBusinessName, txtAddress, txtNotes, tabAddInfo, grdContacts, grdJournal, grdCategories,
                              lblAdd[0]};
    for (int i : {0, 1, 3, 4})
        controls << txtSPInfo[i];
    for (QComboBox *combo : cboSPInfo)
        controls << combo;
    // The links of the Accounts page, number 2, are not switched here and stay disabled as
    // buildTabs left them.
    for (int i : {1, 3}) {
        controls << lblAdd[i];
        controls << lblDelete[i];
    }
    if (!Enable) {
        const QSignalBlocker quiet(lstBusinesses);
        lstBusinesses->clear();
        txtBusinessName->clear();
        for (int i : {0, 1, 3, 4})
            txtSPInfo[i]->clear();
        txtAddress->clear();
        txtNotes->clear();
        for (QComboBox *combo : cboSPInfo)
            combo->setEditText(QString());
        // Emptying the fields is no edit either. mlngBusinessID may still hold the last business,
        // and a mark left standing could let blanks be saved over its data.
        for (QWidget *editor : controls)
            m_save->setChanged(editor, false);
    }
    for (QWidget *control : controls)
        control->setEnabled(Enable);
}

// ---------------------------------------------------------------------------------------------
// Saving the fields when they are left.

bool frmBusinesses::saveName()
{
    // Before loading has finished, or without a business, there is nothing to store, and that
    // counts as success. The other save functions begin with the same test.
    if (!isLoaded() || mlngBusinessID == 0)
        return true;
    const QString name = txtBusinessName->text().trimmed();
    if (name == m_storedName)
        return true;
    const BusinessDetails::Renaming renaming = BusinessDetails::rename(connection(), mlngBusinessID, name);
    // The old name returns to the box in each case where the renaming did not go through. The
    // answer differs, though: true after Failed, false after any other outcome.
    if (renaming != BusinessDetails::Renaming::Renamed) {
        txtBusinessName->setText(m_storedName);
        return renaming == BusinessDetails::Renaming::Failed;
    }
    m_storedName = name;
    // the renamed business stands at the end of the list until the list is refilled
    const qint32 id = mlngBusinessID;
    auto *item = new QListWidgetItem(name);
    item->setData(Qt::UserRole, id);
    {
        // Taking out the current entry would make another row current and load that business.
        // takeItem hands the entry over to the caller, hence the delete; addItem gives the new one
        // to the list.
        const QSignalBlocker quiet(lstBusinesses);
        delete lstBusinesses->takeItem(lstBusinesses->currentRow());
        lstBusinesses->addItem(item);
        lstBusinesses->setCurrentItem(item);
    }
    // The signal was blocked during the exchange, so the renamed business is loaded again by hand.
    lstBusinesses_Click();
    return true;
}

bool frmBusinesses::saveText(int index)
{
    if (!isLoaded() || mlngBusinessID == 0)
        return true;
    QString text;
    if (index == 2)
        text = txtAddress->toPlainText();
    else if (index == 5)
        text = txtNotes->toPlainText();
    else
        text = txtSPInfo[index]->text();
    BusinessDetails::storeField(connection(), mlngBusinessID, businessesTextColumns[index], text);
    return true;
}

// Works like saveText for the three place boxes; index 1, for instance, writes the State column.
bool frmBusinesses::saveCombo(int index)
{
    if (!isLoaded() || mlngBusinessID == 0)
        return true;
    BusinessDetails::storePlace(connection(), mlngBusinessID, businessesComboColumns[index], cboSPInfo[index]);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Commands.

void frmBusinesses::Add()
{
    // Pending edits are written now, while mlngBusinessID still names the business they belong to;
    // selecting the new one afterwards replaces the id and the fields.
    m_save->flush();
    QString name;
    try {
        name = frmAddBusiness::Add(0, QStringLiteral("0"), connection());
    } catch (const DbError &error) {
        Notices::tellFailure(error.description(), Prompts::Icon::None);
        return;
    }
    // An empty name means that no business was added, so list and selection are left alone.
    if (name.isEmpty())
        return;
    RefreshBusinessList(filterCategoryId(), name);
}

// Reads where the business is used before asking, so the question can list it, and deletes only
// after a Yes. The busy cursor starts after the question has been answered.
void frmBusinesses::Delete()
{
    if (!isLoaded() || mlngBusinessID == 0 || !lstBusinesses->currentItem())
        return;
    const QString name = lstBusinesses->currentItem()->text();
    try {
        const QStringList usage = BusinessesStore::usageLines(connection(), mlngBusinessID, Module3::toQtFormat(dateFormat()));
        if (Notices::message(BusinessesStore::deleteQuestion(name, usage), Prompts::Buttons::YesNo, Prompts::Icon::Question)
            != Prompts::Answer::Yes)
            return;
        BusyCursor busy;
        BusinessesStore::deleteBusiness(connection(), mlngBusinessID);
    } catch (const DbError &error) {
        BusinessDetails::reportUnexpected(error);
        return;
    }
    // The id is cleared before the list is refilled, so that no save in between can aim at the
    // deleted business. Selecting the first entry then sets a new id.
    m_storedName.clear();
    mlngBusinessID = 0;
    RefreshBusinessList(filterCategoryId());
}

// Opens the address as it stands in the box, even if it has not been saved yet.
void frmBusinesses::VisitWebSite()
{
    Module1::OpenWebPage(txtSPInfo[4]->text());
}

// ---------------------------------------------------------------------------------------------
// The category panel.

void frmBusinesses::addCategory()
{
    // Ends an open cell edit first, because the refresh below replaces the rows of the grid.
    grdCategories->finishEditing();
    bool added = false;
    try {
        added = BusinessesStore::addCategoryPlaceholder(connection());
    } catch (const DbError &error) {
        BusinessDetails::reportUnexpected(error);
        return;
    }
    if (added)
        RefreshBusinessCategories();
    // Looked up even when nothing was added: a row still bearing the placeholder name is then
    // opened for naming. Setting the row current before edit puts the cursor on the cell being
    // changed.
    const int row = m_categories->rowNamed(QString::fromLatin1(BusinessesStore::newCategoryName));
    if (row >= 0) {
        const QModelIndex index = m_categories->index(row, BusinessCategoriesModel::CategoryName);
        grdCategories->setFocus();
        grdCategories->setCurrentIndex(index);
        grdCategories->edit(index);
    }
    lblDelete[0]->setEnabled(true);
}

// Deletes the category of the grid's current row, whichever column the cell is in. If the filter
// stood on that category, the refresh moves it back to "All Businesses".
void frmBusinesses::deleteCategory()
{
    const QModelIndex current = grdCategories->currentIndex();
    if (m_categories->rowCount() == 0 || !current.isValid())
        return;
    try {
        BusinessesStore::deleteCategory(connection(), m_categories->categories().at(current.row()).id);
    } catch (const DbError &error) {
        BusinessDetails::reportUnexpected(error);
        return;
    }
    RefreshBusinessCategories();
}

// Called by the model when a tick is changed. It answers false without a loaded business or after
// an error, and true only once the assignment has been stored.
bool frmBusinesses::assignCategory(int row, bool assigned)
{
    if (mlngBusinessID == 0)
        return false;
    try {
        BusinessesStore::setAssigned(connection(), mlngBusinessID, m_categories->categories().at(row).id, assigned);
    } catch (const DbError &error) {
        BusinessDetails::reportUnexpected(error);
        return false;
    }
    return true;
}

// Called by the model with the text typed into a name cell. The name is trimmed before it is
// compared or stored, so adding spaces around it is no change.
bool frmBusinesses::renameCategory(int row, const QString &typed)
{
    const QString name = typed.trimmed();
    const QModelIndex index = m_categories->index(row, BusinessCategoriesModel::CategoryName);
    if (name.isEmpty()) {
        Notices::inform(QStringLiteral("A Business Category Name cannot be blank."), Prompts::Icon::Warning);
        // The cell is opened again from the event loop, after the edit that brought us here has
        // ended; reopening it at once would meet an editor that is still closing.
        QTimer::singleShot(0, grdCategories, [this, index] {
            if (index.isValid())
                grdCategories->edit(index);
        });
        return false;
    }
    // An unchanged name is accepted without a write and without rebuilding the grid.
    if (name == m_categories->categories().at(row).name)
        return true;
    try {
        BusinessesStore::renameCategory(connection(), m_categories->categories().at(row).id, name);
    } catch (const DbError &error) {
        BusinessDetails::reportUnexpected(error);
        return false;
    }
    // rebuilt once the edit has ended
    QTimer::singleShot(0, this, [this] { RefreshBusinessCategories(); });
    return true;
}

// ---------------------------------------------------------------------------------------------
// The journal.

void frmBusinesses::addJournalEntry()
{
    if (mlngBusinessID == 0)
        return;
    qint32 entryId = 0;
    try {
        entryId = BusinessesStore::addJournalEntry(connection(), mlngBusinessID);
    } catch (const DbError &) {
        return; // nothing was added; nothing to tell
    }
    RefreshJournal(mlngBusinessID);
    grdJournal->setFocus();
    // The refill may put the new entry at any row, so it is found by its id. The cursor then goes
    // to the subject, ready for typing.
    const int row = m_journal->findRow(JournalEntryID, entryId);
    if (row >= 0)
        grdJournal->setCurrentIndex(m_journal->index(row, JournalSubject));
    lblDelete[3]->setEnabled(true);
}

// Deletes the entry of the current row without a question. The id is taken from the row itself, as
// row numbers mean nothing to the database.
void frmBusinesses::deleteJournalEntry()
{
    const QModelIndex current = grdJournal->currentIndex();
    if (!current.isValid())
        return;
    try {
        BusinessesStore::deleteJournalEntry(connection(), m_journal->field(current.row(), JournalEntryID).toInt());
    } catch (const DbError &error) {
        BusinessDetails::reportUnexpected(error); // the entry stays, and is still shown
        return;
    }
    RefreshJournal(mlngBusinessID);
}

// Called by the model to store one changed cell. Values of the other columns are stored as typed;
// a date is first parsed and brought into the database's text form.
bool frmBusinesses::editJournal(int row, int column, const QVariant &value)
{
    const int field = m_journal->columns().at(column).field;
    QVariant stored = value.toString();
    if (field == JournalEntryDate) {
        const QString text = value.toString().trimmed();
        // A blank date is a valid entry and is stored as null, so a date can be removed by
        // emptying its cell.
        if (text.isEmpty()) {
            stored = QVariant();
        } else {
            const QDateTime at = DbValue::parseWallClock(text, journalDateFormat());
            if (!at.isValid())
                return false; // not a date and time: the stored one shows again
            stored = DbValue::dateTimeText(at);
        }
    }
    try {
        BusinessesStore::setJournalField(connection(), m_journal->field(row, JournalEntryID).toInt(), BusinessesStore::journalFields.at(field),
                                         stored);
    } catch (const DbError &error) {
        BusinessDetails::reportUnexpected(error);
        return false;
    }
    // The reload waits for a zero timer, because this function runs inside the model's own edit
    // and refilling would replace the rows under it.
    if (field == JournalEntryDate) {
        // the model keeps what the database holds
        QTimer::singleShot(0, this, [this] { RefreshJournal(mlngBusinessID); });
    }
    return true;
}

void frmBusinesses::editJournalEntry(int row)
{
    if (row < 0 || row >= m_journal->rowCount())
        return;
    // The id is read before the memo opens. It is used for the write and again for finding the
    // entry, as its row may differ after the refill.
    const qint32 entryId = m_journal->field(row, JournalEntryID).toInt();
    QString text = DbValue::toText(m_journal->field(row, JournalEntry));
    // EditMemo changes text in place; when it answers false, nothing is written and the journal is
    // not reloaded.
    if (!frmMemo::EditMemo(text, m_journal->columns().at(JournalEntry).caption))
        return;
    try {
        BusinessesStore::setJournalField(connection(), entryId, QStringLiteral("Entry"), text);
    } catch (const DbError &error) {
        BusinessDetails::reportUnexpected(error);
        return;
    }
    RefreshJournal(mlngBusinessID);
    const int edited = m_journal->findRow(JournalEntryID, entryId);
    if (edited >= 0)
        grdJournal->setCurrentIndex(m_journal->index(edited, JournalEntry));
}

// ---------------------------------------------------------------------------------------------

void frmBusinesses::finishGridEdits()
{
    // Ends the cell edits the base class looks after first, then those in the journal and the
    // category grid, which belong to this screen.
    BusinessScreen::finishGridEdits();
    grdJournal->finishEditing();
    grdCategories->finishEditing();
}
