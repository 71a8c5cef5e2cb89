/*
 * Builds and drives a screen that lists stationery documents, previews the chosen one and prints
 * it with its merge names. Control runs downwards: a kind fills the second list, an entry there
 * fills the document list, and a document fills the preview, while the names grid waits until its
 * tab is opened or printing needs it. The steps share one database connection, the loaded document
 * list and the id of the document the grid was filled for. That id goes back to 0 when the grid's
 * rows are released while the screen stays in use.
 */
#include "stationery/frmstationery.h"

#include "app/model/currentcontext.h"
#include "mailing/mailingscreens.h"
#include "mailing/model/mailingstore.h"
#include "mailing/recipientsgrid.h"
#include "names/czeffunctions.h"
#include "page_setup/frmaddpapername.h"
#include "platform/busycursor.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/localetext.h"
#include "platform/module3.h"
#include "platform/prompts.h"
#include "stationery/frmstationerydesign.h"
#include "stationery/richtextcontrol.h"
#include "stationery/model/richtextdocument.h"
#include "stationery/stationeryprinting.h"
#include "widgets/elidingcombo.h"
#include "widgets/frmconfigurenames2.h"
#include "widgets/notices.h"
#include "widgets/readernames.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>

namespace {

// A function-local static is created on first use, so setDesigner can store into it during
// start-up without depending on the order in which global objects are built.
frmStationery::Designer &installedStationeryDesigner()
{
    static frmStationery::Designer designer;
    return designer;
}

void runStationeryDesigner(qint32 id, qint32 typeId, qint32 mode, const QString &party, qint32 partyId)
{
    // An empty function converts to false, and control then falls through to a designer on the
    // stack, whose EditStationery returns after its window has closed.
    if (const frmStationery::Designer &designer = installedStationeryDesigner()) {
        designer(id, typeId, mode, party, partyId);
        return;
    }
    frmStationeryDesign designer;
    designer.EditStationery(id, typeId, mode, party, partyId);
}

constexpr int stationeryPreviewTab = 0;
constexpr int stationeryMergeTab = 1;

} // namespace

void frmStationery::setDesigner(Designer designer)
{
    installedStationeryDesigner() = std::move(designer);
}

frmStationery::frmStationery() : FormattedScreen(QStringLiteral("frmStationery")), m_document(std::make_unique<RichTextDocument>())
{
    setWindowTitle(QStringLiteral("Stationery"));
    auto *column = new QVBoxLayout(this);
    lblHeader = addHeader(column, this, QStringLiteral("Stationery"));

    auto *lists = new QHBoxLayout;
    cboEventTypes = new QComboBox(this);
    cboEventTypes->setObjectName(QStringLiteral("cboEventTypes"));
    ReaderNames::giveHiddenCaption(cboEventTypes, QStringLiteral("List"));
    cboEventTypes->addItems({QStringLiteral("Forms and Letters"), QStringLiteral("Greeting Cards"), QStringLiteral("Holiday Cards"),
                             QStringLiteral("Parties")});
    // activated is emitted for choices the user makes, not for setCurrentIndex called in code.
    // That is why Form_Load and cboEventTypes_Click call the next handler themselves after setting
    // an index.
    connect(cboEventTypes, &QComboBox::activated, this, [this] { MailingScreens::guarded([this] { cboEventTypes_Click(); }); });
    lblParties = new QLabel(this);
    lblParties->setObjectName(QStringLiteral("lblParties"));
    cboParties = new ElidingComboBox(this);
    cboParties->setObjectName(QStringLiteral("cboParties"));
    cboParties->setMinimumContentsLength(28);
    lblParties->setBuddy(cboParties);
    connect(cboParties, &QComboBox::activated, this, [this] { MailingScreens::guarded([this] { cboParties_Click(); }); });
    lists->addWidget(cboEventTypes);
    lists->addSpacing(12);
    lists->addWidget(lblParties);
    lists->addWidget(cboParties, 1);
    lists->addStretch();
    column->addLayout(lists);

    auto *body = new QHBoxLayout;
    fraStationery = new QGroupBox(QStringLiteral("Stationery"), this);
    fraStationery->setObjectName(QStringLiteral("fraStationery"));
    auto *documents = new QVBoxLayout(fraStationery);
    lstStationery = new QListWidget(fraStationery);
    lstStationery->setObjectName(QStringLiteral("lstStationery"));
    // Sorting puts the rows in text order, which may differ from the order of m_documents. Rows
    // are therefore matched to documents by the id stored under Qt::UserRole and not by position.
    lstStationery->setSortingEnabled(true);
    connect(lstStationery, &QListWidget::itemClicked, this, [this] { MailingScreens::guarded([this] { lstStationery_Click(); }); });
    // Moves made with the keyboard emit no itemClicked, so a row change loads the document too.
    // The focus test keeps changes made by code while the focus is elsewhere from loading it here;
    // chooseDocument calls the handler itself. Row -1 means that no row is current.
    connect(lstStationery, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && lstStationery->hasFocus())
            MailingScreens::guarded([this] { lstStationery_Click(); });
    });
    documents->addWidget(lstStationery, 1);
    auto *buttons = new QHBoxLayout;
    const QString captions[2] = {QStringLiteral("&Edit"), QStringLiteral("Select Template")};
    for (int i = 0; i < 2; ++i) {
        cmdSetup[i] = new QPushButton(captions[i], fraStationery);
        cmdSetup[i]->setObjectName(QStringLiteral("cmdSetup(%1)").arg(i));
        connect(cmdSetup[i], &QPushButton::clicked, this, [this, i] { cmdSetup_Click(i); });
        buttons->addWidget(cmdSetup[i]);
    }
    documents->addLayout(buttons);
    body->addWidget(fraStationery, 1);

    tabPreview = new QTabWidget(this);
    tabPreview->setObjectName(QStringLiteral("tabPreview"));
    auto *scroll = new QScrollArea(tabPreview);
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    txcDoc = new RichTextPreview;
    txcDoc->setObjectName(QStringLiteral("txcDoc"));
    scroll->setWidget(txcDoc);
    // The preview keeps its own size inside the scroll area, so code that gives it new pages has
    // to call adjustSize afterwards, as clearPreview and lstStationery_Click do.
    scroll->setWidgetResizable(false);
    tabPreview->addTab(scroll, QStringLiteral("Preview"));

    auto *merge = new QWidget(tabPreview);
    auto *mergeColumn = new QVBoxLayout(merge);
    auto *controls = new QHBoxLayout;
    fraShow = new QGroupBox(QStringLiteral("Show"), merge);
    fraShow->setObjectName(QStringLiteral("fraShow"));
    auto *show = new QHBoxLayout(fraShow);
    const QString formats[2] = {QStringLiteral("All"), QStringLiteral("Attending")};
    for (int i = 0; i < 2; ++i) {
        optFormat[i] = new QRadioButton(formats[i], fraShow);
        optFormat[i]->setObjectName(QStringLiteral("optFormat(%1)").arg(i));
        connect(optFormat[i], &QRadioButton::clicked, this, [this, i] { optFormat_Click(i); });
        show->addWidget(optFormat[i]);
    }
    // setChecked emits no clicked signal, so this matches the initial m_attendingOnly without
    // starting a query before the connection exists.
    optFormat[0]->setChecked(true);
    controls->addWidget(fraShow);
    const QString selects[2] = {QStringLiteral("Select All"), QStringLiteral("De-select All")};
    for (int i = 0; i < 2; ++i) {
        cmdSelect[i] = new QPushButton(selects[i], merge);
        cmdSelect[i]->setObjectName(QStringLiteral("cmdSelect(%1)").arg(i));
        connect(cmdSelect[i], &QPushButton::clicked, this, [this, i] { cmdSelect_Click(i); });
        controls->addWidget(cmdSelect[i]);
    }
    cmdConfigure = new QPushButton(QStringLiteral("Configure Name Format"), merge);
    cmdConfigure->setObjectName(QStringLiteral("cmdConfigure"));
    connect(cmdConfigure, &QPushButton::clicked, this, [this] { cmdConfigure_Click(); });
    controls->addWidget(cmdConfigure);
    controls->addStretch();
    auto *selected = new QLabel(QStringLiteral("# Selected:"), merge);
    selected->setObjectName(QStringLiteral("lblSelected"));
    lblCount = new QLabel(QStringLiteral("0"), merge);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    controls->addWidget(selected);
    controls->addWidget(lblCount);
    mergeColumn->addLayout(controls);

    vsfNames = new RecipientsGrid(MergeTextModel::Owner::Stationery, QStringLiteral("vsfNames"), merge);
    m_names = vsfNames->recipients();
    // The count follows the ticks: every load and refill, every single tick, Select All and De-select All.
    connect(m_names, &QAbstractItemModel::modelReset, this, [this] { showSelectedCount(); });
    connect(m_names, &MergeTextModel::printEdited, this, [this] { showSelectedCount(); });
    vsfNames->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    vsfNames->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    mergeColumn->addWidget(vsfNames, 1);
    tabPreview->addTab(merge, QStringLiteral("Mail Merge"));
    // Connected after both tabs are in place: adding the first tab to an empty QTabWidget makes it
    // current, which would already run the handler.
    connect(tabPreview, &QTabWidget::currentChanged, this, [this](int tab) { tabPreview_Click(tab); });
    body->addWidget(tabPreview, 3);
    column->addLayout(body, 1);
}

frmStationery::~frmStationery() = default;

void registerStationeryScreens()
{
    ChildScreens::setFactory(QStringLiteral("frmStationery"), [] { return new frmStationery; });
}

// ---------------------------------------------------------------------------------------------
// State

StationeryScreenStore::SpecialIds frmStationery::specialIds() const
{
    CurrentContext &ctx = MailingScreens::context();
    StationeryScreenStore::SpecialIds ids;
    ids.holidayType = ctx.HolidayCardEventTypeID();
    ids.familyType = ctx.FamilyAndFriendsEventTypeID();
    ids.greetingType = ctx.GreetingCardEventTypeID();
    ids.familyParty = ctx.FamilyAndFriendsPartyID();
    ids.greetingParty = ctx.GreetingCardPartyID();
    return ids;
}

qint32 frmStationery::mergeParty() const
{
    return StationeryScreenStore::mergeParty(m_kind, m_selectionId, specialIds());
}

// Looks up the current row's id in m_documents and gives null when no row is current or no
// document has that id. The pointer refers into m_documents, so it is invalid once that list is
// assigned or cleared; a caller that reloads the list has to copy what it needs first.
const StationeryScreenStore::Document *frmStationery::chosenDocument() const
{
    const QListWidgetItem *item = lstStationery->currentItem();
    if (!item)
        return nullptr;
    const qint32 id = item->data(Qt::UserRole).toInt();
    for (const auto &document : m_documents) {
        if (document.id == id)
            return &document;
    }
    return nullptr;
}

qint32 frmStationery::chosenDocumentId() const
{
    const auto *document = chosenDocument();
    return document ? document->id : 0;
}

// Forms and Letters hides the second list, so its text is not passed on. The empty party makes the
// designer's header show the document name alone.
QString frmStationery::partyArgument() const
{
    return m_kind == StationeryScreenStore::FormsAndLetters ? QString() : cboParties->currentText();
}

bool frmStationery::HasMergeFields() const
{
    return m_document->nextField(0) != 0;
}

void frmStationery::reconnect()
{
    // The rows were loaded through the old connection, so they are released before it is
    // destroyed. The cleared id makes the next visit to the Mail Merge tab load them again.
    m_names->unbind();
    m_namesFilledFor = 0;
    m_db = std::make_unique<CDBConnection>();
}

// ---------------------------------------------------------------------------------------------
// Opening, the kind and the second list

void frmStationery::Form_Load()
{
    // The connection must exist before the kind handler runs, since that handler queries the
    // second list through it.
    m_db = std::make_unique<CDBConnection>();
    m_attendingOnly = false;
    cboEventTypes->setCurrentIndex(0);
    MailingScreens::guarded([this] { cboEventTypes_Click(); });
}

void frmStationery::cboEventTypes_Click()
{
    vsfNames->commitOpenEditor();
    const QString caption = cboEventTypes->currentText();
    m_kind = StationeryScreenStore::kindCode(caption);
    cboParties->clear();
    QList<StationeryScreenStore::Entry> entries;
    try {
        entries = StationeryScreenStore::secondList(m_db->DBConnection(), m_kind, specialIds(),
                                                    Module3::toQtFormat(MailingScreens::context().DateFormat()));
    } catch (const std::exception &error) {
        // A failed query leaves entries empty, so the code below puts the screen into the same
        // disabled state as a kind without entries, instead of keeping the lists of the previous
        // kind.
        MailingScreens::reportUnexpected(error);
    }
    for (const auto &entry : entries)
        cboParties->addItem(entry.text, entry.id);

    if (entries.isEmpty()) {
        for (QWidget *control : {static_cast<QWidget *>(lblParties), static_cast<QWidget *>(cboParties),
                                 static_cast<QWidget *>(fraStationery), static_cast<QWidget *>(tabPreview)})
            control->setEnabled(false);
        m_selectionId = 0;
        m_documents.clear();
        lstStationery->clear();
        m_names->unbind();
        m_namesFilledFor = 0;
        clearPreview();
        for (const char *tool : {"btnAdd", "btnDelete", "btnPrint"})
            MailingScreens::setTool(tool, false);
    } else {
        lblParties->setEnabled(true);
        cboParties->setEnabled(true);
        // The row is picked from the kind and the context's event id. The index has to be set
        // before cboParties_Click runs, because that handler reads the selection id from the
        // current entry.
        const int chosen = StationeryScreenStore::preselectedEntry(entries, m_kind, MailingScreens::context().EventID());
        cboParties->setCurrentIndex(chosen);
        cboParties_Click();
    }
    // Hiding the combo does not empty it: for Forms and Letters an entry it holds has already
    // supplied the selection id above. A visible label is the caption with a colon, such as
    // "Parties:", except that greeting cards get "Type of Card:".
    const bool shown = m_kind != StationeryScreenStore::FormsAndLetters;
    lblParties->setVisible(shown);
    cboParties->setVisible(shown);
    lblParties->setText(m_kind == StationeryScreenStore::GreetingCards ? QStringLiteral("Type of Card:") : caption + QLatin1Char(':'));
}

// Takes the current entry's id as the selection, or 0 when there is no entry, and records the
// entry's text as the context's current party. The document list is rebuilt in both cases.
void frmStationery::cboParties_Click()
{
    vsfNames->commitOpenEditor();
    if (cboParties->currentIndex() < 0) {
        m_selectionId = 0;
    } else {
        m_selectionId = cboParties->currentData().toInt();
        MailingScreens::context().setCurrentParty(cboParties->currentText());
    }
    FillStationeryList();
}

// ---------------------------------------------------------------------------------------------
// The documents

void frmStationery::FillStationeryList()
{
    // Starts on a fresh connection and replaces m_documents before the list widget is touched, so
    // a row change raised during the rebuild looks its id up in the new documents.
    reconnect();
    m_documents = StationeryScreenStore::documents(m_db->DBConnection(), m_kind, m_selectionId);
    lstStationery->clear();
    for (const auto &document : std::as_const(m_documents)) {
        auto *item = new QListWidgetItem(document.name);
        item->setData(Qt::UserRole, document.id);
        lstStationery->addItem(item);
    }
    // Without documents the work areas are disabled, but btnAdd stays on so that a first document
    // can be created.
    if (m_documents.isEmpty()) {
        clearPreview();
        fraStationery->setEnabled(false);
        tabPreview->setEnabled(false);
        cmdSetup[0]->setEnabled(false);
        cmdSetup[1]->setEnabled(false);
        MailingScreens::setTool("btnAdd", true);
        MailingScreens::setTool("btnDelete", false);
        MailingScreens::setTool("btnPrint", false);
        return;
    }
    fraStationery->setEnabled(true);
    tabPreview->setEnabled(true);
    fraShow->setEnabled(true);
    cmdSetup[0]->setEnabled(true);
    for (const char *tool : {"btnAdd", "btnPrint", "btnDelete"})
        MailingScreens::setTool(tool, true);
    // Row 0 is the first in sorted order, which need not be the first of m_documents.
    chooseDocument(0);
}

// setCurrentRow leads to a load just when the row changes while the list has the focus. The direct
// call loads the document in the other cases too, such as a row that was already current.
void frmStationery::chooseDocument(int row)
{
    lstStationery->setCurrentRow(row);
    lstStationery_Click();
}

void frmStationery::clearPreview()
{
    m_document->clear();
    m_previewedType = 0;
    txcDoc->setPages(ReportDoc::Document());
    txcDoc->adjustSize();
    // An emptied document has no fields for names to go into, so its merge tab is closed as well.
    tabPreview->setTabEnabled(stationeryMergeTab, false);
}

void frmStationery::lstStationery_Click()
{
    vsfNames->commitOpenEditor();
    const StationeryScreenStore::Document *document = chosenDocument();
    if (!document)
        return;
    // Names already loaded for this same document are kept. For another document they are
    // released, and the grid stays empty until tabPreview_Click or PrintStationery has it filled.
    if (m_namesFilledFor != document->id) {
        m_names->unbind();
        m_namesFilledFor = 0;
    }
    // Cleared first, so a document without stored text previews as a blank page and does not keep
    // the text of the one before.
    m_document->clear();
    m_document->setPage(StationeryScreenStore::previewPage(m_db->DBConnection(), *document));
    if (!document->text.isEmpty())
        m_document->setRtf(document->text);
    m_previewedType = document->typeId;
    txcDoc->setZoom(50);
    txcDoc->setPages(m_document->pageModel());
    txcDoc->adjustSize();
    cmdSetup[1]->setEnabled(StationeryScreenStore::templateCount(m_db->DBConnection(), m_previewedType) > 0);
    // The Preview tab is made current before the merge tab may be disabled, so the user is not
    // left on a tab that has just been turned off.
    tabPreview->setCurrentIndex(stationeryPreviewTab);
    tabPreview->setTabEnabled(stationeryMergeTab, HasMergeFields());
}

void frmStationery::cmdSetup_Click(int index)
{
    vsfNames->commitOpenEditor();
    const StationeryScreenStore::Document *document = chosenDocument();
    if (!document)
        return;
    // Copied because the reload below assigns m_documents, after which the pointer no longer
    // holds.
    const qint32 id = document->id;
    const qint32 typeId = document->typeId;
    const int position = lstStationery->currentRow();
    try {
        // Template mode can replace the document's content, so the grid is released and this
        // screen's connection closed before the designer opens its own. FillStationeryList
        // connects again afterwards.
        if (index == 1) {
            m_names->unbind();
            m_namesFilledFor = 0;
            m_db.reset();
        }
        runStationeryDesigner(id, typeId, index, partyArgument(), mergeParty());
        if (index == 1) {
            FillStationeryList();
            // The refill has chosen row 0, so the former row is chosen again if it still exists.
            // With position 3 and three rows left, 3 is out of range and row 0 stays.
            if (position >= 0 && position < lstStationery->count())
                chooseDocument(position);
            return;
        }
        const bool namesHeld = m_namesFilledFor == id;
        m_documents = StationeryScreenStore::documents(m_db->DBConnection(), m_kind, m_selectionId);
        lstStationery_Click();
        if (namesHeld)
            m_namesFilledFor = id;
    } catch (const std::exception &error) {
        // A failure in template mode can leave no connection, and the other handlers use m_db
        // without testing it.
        if (!m_db)
            m_db = std::make_unique<CDBConnection>();
        MailingScreens::reportUnexpected(error);
    }
}

// ---------------------------------------------------------------------------------------------
// The Mail Merge tab

void frmStationery::tabPreview_Click(int tab)
{
    if (tab != stationeryMergeTab) {
        vsfNames->commitOpenEditor();
        return;
    }
    // Switching between the tabs does not rebuild names that are already held for this document.
    if (m_namesFilledFor != 0 && m_namesFilledFor == chosenDocumentId())
        return;
    MailingScreens::guarded([this] { FillNamesGrid(); });
}

void frmStationery::FillNamesGrid()
{
    vsfNames->commitOpenEditor();
    const qint32 id = chosenDocumentId();
    if (id == 0)
        return;
    const BusyCursor hourglass;
    m_names->unbind();
    m_namesFilledFor = 0;
    try {
        // The stored names are made anew before the grid reads them, so the load below shows the
        // result of this rebuild when it succeeds.
        CZefFunctions().GetMergeNames(mergeParty(), id, NameOwner::Stationery, m_kind);
    } catch (const DbError &error) {
        Notices::warn(error); // the grid shows the stored rows, which the failed rebuild kept
    }
    vsfNames->reload([this, id](MergeTextModel &rows) {
        rows.loadStationery(m_db->DBConnection(), shownNames(id));
        // Set after loadStationery has returned. A load that throws leaves 0 here, so the next
        // visit to the tab tries again and PrintStationery stops.
        m_namesFilledFor = id;
        vsfNames->resizeColumnsToContents();
        vsfNames->setWordWrap(true);
        vsfNames->resizeRowsToContents();
    });
}

// The grid and the print query both take their filter from here, so the printed names follow the
// same party and the same All or Attending choice as the rows on show.
MailingStore::StationeryNames frmStationery::shownNames(qint32 documentId) const
{
    MailingStore::StationeryNames names;
    names.stationeryId = documentId;
    names.mergeParty = mergeParty();
    names.attendingOnly = m_attendingOnly;
    names.partyOnly = m_kind == StationeryScreenStore::Parties;
    return names;
}

void frmStationery::optFormat_Click(int index)
{
    // The choice stays in force for documents opened later and for printing, until the other
    // button is clicked.
    m_attendingOnly = index == 1;
    MailingScreens::guarded([this] { FillNamesGrid(); });
}

void frmStationery::cmdConfigure_Click()
{
    vsfNames->commitOpenEditor();
    MailingScreens::guarded([this] {
        const qint32 id = chosenDocumentId();
        if (id == 0)
            return;
        QString description;
        if (frmConfigureNames2::Edit(id, description, NameOwner::Stationery))
            FillNamesGrid();
    });
}

void frmStationery::cmdSelect_Click(int index)
{
    vsfNames->commitOpenEditor();
    const bool print = index == 0;
    const BusyCursor hourglass;
    if (Notices::showAny(m_names->setAllPrinted(print)))
        showSelectedCount();
}

void frmStationery::showSelectedCount()
{
    lblCount->setText(LocaleText::number(m_names->tickedCount()));
}

// ---------------------------------------------------------------------------------------------
// The tool bar's members

void frmStationery::Add()
{
    vsfNames->commitOpenEditor();
    try {
        const QString subType = m_kind == StationeryScreenStore::GreetingCards ? cboParties->currentText() : QString();
        const QString name = frmAddPaperName::Add(m_selectionId, 8, m_kind, subType);
        // The list is refilled before the name is tested, so after an empty name row 0 is chosen.
        // Otherwise the first row that starts with the returned name is chosen, ignoring case:
        // "menu" finds "Menu Card".
        FillStationeryList();
        if (name.isEmpty())
            return;
        for (int row = 0; row < lstStationery->count(); ++row) {
            if (lstStationery->item(row)->text().startsWith(name, Qt::CaseInsensitive)) {
                chooseDocument(row);
                break;
            }
        }
        MailingScreens::setTool("btnDelete", true);
    } catch (const std::exception &error) {
        MailingScreens::reportUnexpected(error);
    }
}

void frmStationery::Delete()
{
    vsfNames->commitOpenEditor();
    QListWidgetItem *item = lstStationery->currentItem();
    if (!item)
        return;
    if (!Notices::askYesNo(QStringLiteral("Are you sure that you want to delete the stationery named ") + item->text()
                           + QLatin1Char('?')))
        return;
    try {
        const qint32 id = item->data(Qt::UserRole).toInt();
        // The names are released before their document is deleted. m_documents is reloaded before
        // the list row goes, because taking the row can make another one current, whose handler
        // then finds its id in the reloaded list.
        m_names->unbind();
        m_namesFilledFor = 0;
        StationeryScreenStore::deleteDocument(m_db->DBConnection(), id);
        m_documents = StationeryScreenStore::documents(m_db->DBConnection(), m_kind, m_selectionId);
        // takeItem hands ownership to the caller, so the item has to be deleted here.
        delete lstStationery->takeItem(lstStationery->row(item));
    } catch (const std::exception &error) {
        MailingScreens::reportUnexpected(error);
        return;
    }
    if (lstStationery->count() > 0) {
        chooseDocument(0);
        cmdSetup[0]->setEnabled(true);
        return;
    }
    // The last document is gone: the tools that need one are turned off, while the kind and party
    // lists stay usable.
    MailingScreens::setTool("btnDelete", false);
    MailingScreens::setTool("btnPrint", false);
    fraShow->setEnabled(false);
    cmdSetup[0]->setEnabled(false);
    cmdSetup[1]->setEnabled(false);
    clearPreview();
}

void frmStationery::PrintStationery()
{
    vsfNames->commitOpenEditor();
    const qint32 id = chosenDocumentId();
    if (id == 0)
        return;
    // What prints is what the names grid shows ticked, also when the Mail Merge tab was not opened:
    // the names are made as the tab makes them.
    if (m_namesFilledFor != id) {
        MailingScreens::guarded([this] { FillNamesGrid(); });
        if (m_namesFilledFor != id)
            return;
    }
    StationeryPrinting::printStationery(m_db->DBConnection(), *m_document, id, HasMergeFields(), window(),
                                        MailingStore::printedStationeryNamesQuery(shownNames(id)));
}

void frmStationery::callMember(ScreenMember member)
{
    switch (member) {
    case ScreenMember::Add: Add(); break;
    case ScreenMember::Delete: Delete(); break;
    case ScreenMember::PrintStationery: PrintStationery(); break;
    default: break;
    }
}

void frmStationery::closeEvent(QCloseEvent *event)
{
    // An open cell editor is committed while the connection still exists, and the rows are
    // released before that connection is destroyed.
    vsfNames->commitOpenEditor();
    m_names->unbind();
    m_db.reset();
    event->accept();
}
