/*
 * Asks in a modal dialog for a business, typed or taken from a filtered list, and attaches it as a
 * vendor of one expense category. The list and the name box work together: each key release lets
 * the list complete the typed name, and the list's selection then decides m_chosen and the contact
 * tick box. OK passes m_chosen and the text to VendorsStore, which settles the business, is asked
 * about existing quotes and then attaches the vendor. Database errors are shown here and leave the
 * dialog open, and the name reaches the caller only through m_result.
 */
#include "budget/frmaddpartybusiness.h"

#include "app/module1_lists.h"
#include "budget/model/budgetmodel.h"
#include "budget/businessdetails.h"
#include "budget/model/businessesstore.h"
#include "budget/model/vendorsstore.h"
#include "platform/busycursor.h"
#include "platform/dberror.h"
#include "platform/prompts.h"
#include "widgets/smalldialog.h"
#include "widgets/notices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// Keeps a reference to the caller's connection, not one of its own, so the connection has to
// outlive the dialog. The filter and list are filled last, once the widgets they write to exist.
frmAddPartyBusiness::frmAddPartyBusiness(qint32 categoryId, const QString &category, Connection &connection)
    : m_categoryId(categoryId), m_category(category), m_connection(connection)
{
    QVBoxLayout *layout = SmallDialog::setUp(this, QStringLiteral("frmAddPartyBusiness"));
    setWindowTitle(QStringLiteral("Add a Party vendor for ") + category);
    txtCompany = BusinessDetails::addNameBox(this, layout, 246); // 3690 twips
    // Key releases in the name box pass through eventFilter, which is what keeps the list and
    // m_chosen in step with typing.
    txtCompany->installEventFilter(this);
    chkBusinessContact = new QCheckBox(QStringLiteral("Add this business to my Business Contacts"), this);
    chkBusinessContact->setObjectName(QStringLiteral("chkBusinessContact"));
    layout->addWidget(chkBusinessContact);

    auto *panel = new QGroupBox(this);
    panel->setObjectName(QStringLiteral("szrBusinesses"));
    auto *inside = new QVBoxLayout(panel);
    auto *filterRow = new QHBoxLayout;
    auto *filterCaption = new QLabel(QStringLiteral("Filter:"), panel);
    filterCaption->setObjectName(QStringLiteral("lblBusinesses"));
    cboShowCategory = new QComboBox(panel);
    cboShowCategory->setObjectName(QStringLiteral("cboShowCategory"));
    filterCaption->setBuddy(cboShowCategory);
    filterRow->addWidget(filterCaption);
    filterRow->addWidget(cboShowCategory, 1);
    inside->addLayout(filterRow);
    lstBusinesses = new QListWidget(panel);
    lstBusinesses->setObjectName(QStringLiteral("lstBusinesses"));
    lstBusinesses->setUniformItemSizes(true);
    // Three names in view at the least (the list keeps its usual height where there is room): the
    // dialog fits a low screen in large fonts with room to spare (four left it within a pixel of
    // the smallest work area in German captions).
    lstBusinesses->setMinimumHeight(3 * lstBusinesses->fontMetrics().height() + 2 * lstBusinesses->frameWidth());
    inside->addWidget(lstBusinesses);
    layout->addWidget(panel);

    SmallDialog::addOkCancel(this, layout, cmdButton, SmallDialog::RowAlignment::Centred);
    SmallDialog::enableWhileFilled(cmdButton[0], txtCompany);

    // The activated signal comes only from a choice made by the user, so setting the index in
    // fillFilter does not trigger it and fillList has to be called there directly.
    connect(cboShowCategory, &QComboBox::activated, this, [this] { fillList(); });
    connect(lstBusinesses, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) { listDoubleClicked(item); });
    connect(cmdButton[0], &QPushButton::clicked, this, [this] { okClicked(); });
    fillFilter();
    txtCompany->setFocus();
}

// Puts "All Businesses" first with the id -1, then one entry for each category. The entry is added
// before the database is read, so after a failed read the filter still has a usable choice.
void frmAddPartyBusiness::fillFilter()
{
    cboShowCategory->clear();
    cboShowCategory->addItem(QStringLiteral("All Businesses"), -1);
    try {
        for (const BusinessesStore::Entry &category : BusinessesStore::businessCategories(m_connection))
            cboShowCategory->addItem(category.name, category.id);
    } catch (const DbError &error) {
        Notices::tellFailure(BudgetModel::errorDescription(error), Prompts::Icon::Warning);
    }
    cboShowCategory->setCurrentIndex(0);
    fillList();
}

// Refills the list from the id stored with the current filter entry: "All Businesses" gives -1,
// and so does a filter without a current entry. After a failed read the list stays empty.
void frmAddPartyBusiness::fillList()
{
    const qint32 categoryId = cboShowCategory->currentIndex() >= 0 ? cboShowCategory->currentData().toInt() : -1;
    lstBusinesses->clear();
    try {
        for (const BusinessesStore::Entry &business : BusinessesStore::listedBusinesses(m_connection, categoryId)) {
            auto *item = new QListWidgetItem(business.name, lstBusinesses);
            // The id travels with the entry, because followListSelection and listDoubleClicked
            // take the business from here and not from its name.
            item->setData(Qt::UserRole, business.id);
        }
    } catch (const DbError &error) {
        Notices::tellFailure(BudgetModel::errorDescription(error), Prompts::Icon::Warning);
    }
}

// Acts on the release of a key, when the name box already holds the typed character. The list is
// matched first and its selection read afterwards; the event then goes on to the base class, so
// normal handling is kept.
bool frmAddPartyBusiness::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtCompany && event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(event);
        Module1::AutoCompleteListBox(txtCompany, lstBusinesses, key->key(), key->modifiers());
        followListSelection();
    }
    return QDialog::eventFilter(watched, event);
}

// The business chosen from the list follows the list's selection; a listed business is a business
// contact already.
void frmAddPartyBusiness::followListSelection()
{
    const QList<QListWidgetItem *> selected = lstBusinesses->selectedItems();
    if (!selected.isEmpty()) {
        m_chosen = selected.first()->data(Qt::UserRole).toInt();
        chkBusinessContact->setChecked(true);
        chkBusinessContact->setEnabled(false);
    } else {
        // Without a selected entry the id goes back to 0, which marks the business as typed, and
        // the user may decide about the contact tick box again.
        m_chosen = 0;
        chkBusinessContact->setChecked(false);
        chkBusinessContact->setEnabled(true);
    }
}

// Sets the id and the tick box itself, since setText raises no key release and followListSelection
// would not run.
void frmAddPartyBusiness::listDoubleClicked(QListWidgetItem *item)
{
    if (!item)
        return;
    txtCompany->setText(item->text());
    m_chosen = item->data(Qt::UserRole).toInt();
    chkBusinessContact->setChecked(true);
    chkBusinessContact->setEnabled(false);
}

// Closes the dialog only when the vendor was attached. Blank text, a business that already has
// quotes for the category and a database error all leave it open for another try.
void frmAddPartyBusiness::okClicked()
{
    if (txtCompany->text().trimmed().isEmpty())
        return;
    try {
        BusyCursor busy;
        const VendorsStore::VendorBusiness business = VendorsStore::settleBusiness(m_connection, m_chosen, txtCompany->text());
        // Checked after settling, because only then is there a business id to look up, and before
        // attaching, so that one business is not attached twice to the same category.
        if (VendorsStore::quotesFor(m_connection, business.businessId, m_categoryId)) {
            Notices::inform(QStringLiteral("You already have assisgned a business named ") + business.name
                                + QStringLiteral(" for the ") + m_category + QStringLiteral(" expense category."),
                            Prompts::Icon::Warning);
            txtCompany->setFocus();
            return;
        }
        // The tick box is read even while disabled: a business chosen from the list passes true
        // here.
        VendorsStore::attachVendor(m_connection, m_categoryId, business, chkBusinessContact->isChecked());
        // Set after attachVendor has returned, so an exception on the way leaves the result empty.
        // It takes the settled name, which may differ from the text typed.
        m_result = business.name;
    } catch (const DbError &error) {
        Notices::tellFailure(QStringLiteral("The vendor could not be added.  ") + BudgetModel::errorDescription(error),
                             Prompts::Icon::Warning);
        txtCompany->setFocus();
        return;
    }
    accept();
}

// The result of exec is not needed: m_result stays empty unless okClicked got to its end, so an
// empty return means that nothing was attached.
QString frmAddPartyBusiness::Add(qint32 lngCategoryID, const QString &strCategory, Connection &cnnDB)
{
    frmAddPartyBusiness dialog(lngCategoryID, strCategory, cnnDB);
    dialog.exec();
    return dialog.m_result;
}
