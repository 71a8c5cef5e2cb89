#include "contacts/frmemail.h"

#include "contacts/model/emailgridmodel.h"
#include "contacts/model/emailstore.h"
#include "contacts/model/mailtolink.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/dbvalue.h"
#include "platform/nameorder.h"
#include "platform/prompts.h"
#include "platform/shell.h"
#include "platform/twips.h"
#include "widgets/notices.h"
#include "widgets/scrollingpage.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The screen's fixed sizes are given in twips; whole pixels cut off.
int emailScreenPixels(int twips)
{
    return int(Twips(twips).pixels(Twips::screenDpi));
}

// The item data of "All" in both category lists.
constexpr int allCategories = -1;

const QList<EMailGridModel::Column> peopleColumns{
    {QStringLiteral("GuestID"), QStringLiteral("GuestID"), 960, true},
    {QStringLiteral("Name"), QStringLiteral("Name"), 2205, false},
    {QStringLiteral("EMail"), QStringLiteral("E-Mail Address"), 3360, false},
    {QStringLiteral("AccountType"), QStringLiteral("Account Type"), 960, false},
};

const QList<EMailGridModel::Column> businessColumns{
    {QStringLiteral("BusinessID"), QStringLiteral("BusinessID"), 960, true},
    {QStringLiteral("BusinessName"), QStringLiteral("Business Name"), 2205, false},
    {QStringLiteral("Name"), QStringLiteral("Contact Name"), 3360, false},
    {QStringLiteral("EMail"), QStringLiteral("E-Mail Address"), 960, false},
};

} // namespace

frmEMail::frmEMail(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEMail"));
    setWindowTitle(QStringLiteral("Create an E-Mail"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    // The dialog opens at its size where the screen has the room; on a low screen the lists give up
    // rows down to a few, and scroll, and on a lower one (large fonts) all but the buttons scroll.
    auto *whole = new QVBoxLayout(this);
    auto *body = new QWidget(this);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(new ScrollingPage(body, this), 1);

    tabEMail = new QTabWidget(this);
    tabEMail->setObjectName(QStringLiteral("tabEMail"));
    const QString pageCaptions[2] = {QStringLiteral("&Family and Friends"), QStringLiteral("&Business Contacts")};
    const QString categoryCaptions[2] = {QStringLiteral("Show Category:"), QStringLiteral("Show Business in Category:")};
    for (int i = 0; i < 2; ++i) {
        auto *page = new QWidget(tabEMail);
        auto *grid = new QGridLayout(page);
        grid->addWidget(new QLabel(QStringLiteral("Type Name or Select from List:"), page), 0, 0);
        grid->addWidget(new QLabel(categoryCaptions[i], page), 0, 2);
        txtSearch[i] = new QLineEdit(page);
        txtSearch[i]->setObjectName(QStringLiteral("txtSearch(%1)").arg(i));
        txtSearch[i]->setFixedWidth(emailScreenPixels(3375));
        grid->addWidget(txtSearch[i], 1, 0);
        grid->setColumnStretch(1, 1);
        cboCategory[i] = new QComboBox(page);
        cboCategory[i]->setObjectName(QStringLiteral("cboCategory(%1)").arg(i));
        cboCategory[i]->setFixedWidth(emailScreenPixels(3495));
        grid->addWidget(cboCategory[i], 1, 2);

        m_grid[i] = new EMailGridModel(i == 0 ? peopleColumns : businessColumns, this);
        grdEMail[i] = new QTableView(page);
        grdEMail[i]->setObjectName(QStringLiteral("grdEMail(%1)").arg(i));
        grdEMail[i]->setModel(m_grid[i]);
        grdEMail[i]->setSelectionBehavior(QAbstractItemView::SelectRows);
        grdEMail[i]->setSelectionMode(QAbstractItemView::ExtendedSelection);
        grdEMail[i]->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grdEMail[i]->setMinimumWidth(emailScreenPixels(9615));
        grdEMail[i]->setMinimumHeight(2 * grdEMail[i]->frameWidth() + grdEMail[i]->horizontalHeader()->sizeHint().height()
                                      + 3 * grdEMail[i]->verticalHeader()->defaultSectionSize());
        grdEMail[i]->verticalHeader()->setFixedWidth(emailScreenPixels(225));
        grdEMail[i]->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        grdEMail[i]->horizontalHeader()->setStretchLastSection(true);
        const QList<EMailGridModel::Column> &columns = m_grid[i]->columns();
        for (int c = 0; c < columns.size(); ++c) {
            grdEMail[i]->setColumnWidth(c, emailScreenPixels(columns[c].widthTwips));
            grdEMail[i]->setColumnHidden(c, columns[c].hidden);
        }
        grid->addWidget(grdEMail[i], 2, 0, 1, 3);
        grid->setRowStretch(2, 1);
        tabEMail->addTab(page, pageCaptions[i]);

        connect(cboCategory[i], &QComboBox::currentIndexChanged, this, [this, i] {
            if (!m_filling)
                categoryChosen(i);
        });
        connect(txtSearch[i], &QLineEdit::textChanged, this, [this, i](const QString &text) { search(i, text); });
        connect(grdEMail[i], &QTableView::doubleClicked, this, [this, i](const QModelIndex &index) {
            if (index.isValid())
                appendRecipient(0, DbValue::toText(m_grid[i]->cell(index.row(), QStringLiteral("EMail"))));
        });
    }
    layout->addWidget(tabEMail, 1);

    auto *subjectRow = new QHBoxLayout;
    subjectRow->addWidget(new QLabel(QStringLiteral("Subject:"), this));
    txtSubject = new QLineEdit(this);
    txtSubject->setObjectName(QStringLiteral("txtSubject"));
    subjectRow->addWidget(txtSubject, 1);
    layout->addLayout(subjectRow);

    auto *recipientsFrame = new QGroupBox(this);
    auto *recipients = new QGridLayout(recipientsFrame);
    const QString recipientCaptions[3] = {QStringLiteral("To ->"), QStringLiteral("Cc ->"), QStringLiteral("Bcc ->")};
    txtTo = new QPlainTextEdit(recipientsFrame);
    txtTo->setTabChangesFocus(true);
    txtTo->setFixedHeight(60);
    for (int k = 0; k < 3; ++k) {
        cmdEMail[k] = new QPushButton(recipientCaptions[k], recipientsFrame);
        cmdEMail[k]->setObjectName(QStringLiteral("cmdEMail(%1)").arg(k));
        cmdEMail[k]->setAutoDefault(false);
        recipients->addWidget(cmdEMail[k], k, 0, Qt::AlignTop);
        QWidget *box = txtTo;
        if (k > 0) {
            txtCopies[k - 1] = new QLineEdit(recipientsFrame);
            box = txtCopies[k - 1];
        }
        box->setObjectName(QStringLiteral("txtEMailRecipients(%1)").arg(k));
        box->setFixedWidth(emailScreenPixels(7935));
        recipients->addWidget(box, k, 1);
        connect(cmdEMail[k], &QPushButton::clicked, this, [this, k] { addSelected(k); });
    }
    layout->addWidget(recipientsFrame);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const QString captions[2] = {QStringLiteral("&Create E-Mail"), QStringLiteral("&Cancel")};
    for (int i = 0; i < 2; ++i) {
        cmdButton[i] = new QPushButton(captions[i], this);
        cmdButton[i]->setObjectName(QStringLiteral("cmdButton(%1)").arg(i));
        cmdButton[i]->setAutoDefault(false);
        buttons->addWidget(cmdButton[i]);
    }
    whole->addLayout(buttons);
    connect(cmdButton[0], &QPushButton::clicked, this, [this] { createEMail(); });
    connect(cmdButton[1], &QPushButton::clicked, this, &QDialog::reject);
}

void frmEMail::CreateEMail(qint32 DefaultTab, qint32 BusinessID)
{
    frmEMail dialog(QApplication::activeWindow());
    dialog.setArguments(DefaultTab, BusinessID);
    dialog.exec();
}

void frmEMail::setArguments(qint32 DefaultTab, qint32 BusinessID)
{
    m_businessId = BusinessID;
    fillCategories();
    if (DefaultTab == FamilyAndFriends || DefaultTab == BusinessContacts)
        tabEMail->setCurrentIndex(DefaultTab);
}

void frmEMail::fillCategories()
{
    try {
        CDBConnection db;
        Connection &c = db.DBConnection();
        const QStringList households = EMailStore::householdCategories(c);
        const QList<EMailStore::BusinessCategory> businesses = EMailStore::businessCategories(c);
        m_filling = true;
        cboCategory[0]->clear();
        cboCategory[0]->addItems(households);
        cboCategory[1]->clear();
        for (const EMailStore::BusinessCategory &category : businesses)
            cboCategory[1]->addItem(category.name, category.id);
        for (int i = 0; i < 2; ++i) {
            cboCategory[i]->addItem(QStringLiteral("All"), allCategories);
            cboCategory[i]->setCurrentIndex(cboCategory[i]->count() - 1);
        }
        m_filling = false;
    } catch (const DbError &error) {
        m_filling = false;
        Notices::tellFailure(error.message(), Prompts::Icon::Warning);
        return;
    }
    categoryChosen(0);
    categoryChosen(1);
}

void frmEMail::categoryChosen(int page)
{
    try {
        loadGrid(page);
        preselectBusiness();
    } catch (const DbError &error) {
        Notices::tellFailure(error.message(), Prompts::Icon::Warning);
    }
}

void frmEMail::loadGrid(int page)
{
    const int index = cboCategory[page]->currentIndex();
    if (index < 0)
        return;
    const QVariant itemData = cboCategory[page]->itemData(index);
    const bool all = itemData.isValid() && itemData.toInt() == allCategories;
    CDBConnection db;
    Connection &c = db.DBConnection();
    Recordset rows;
    if (page == FamilyAndFriends) {
        // The list's empty entry stands for households without a category.
        rows = EMailStore::people(c, all ? std::nullopt : std::optional<QString>(cboCategory[page]->itemText(index)));
    } else {
        rows = EMailStore::businessContacts(c, all ? std::nullopt : std::optional<qint32>(itemData.toInt()));
    }
    m_grid[page]->setRows(rows);
}

// The first contact of the business the dialog was opened with becomes the current row.
void frmEMail::preselectBusiness()
{
    if (m_businessId == -1)
        return;
    EMailGridModel *model = m_grid[BusinessContacts];
    for (int row = 0; row < model->rowCount(); ++row) {
        const QVariant id = model->cell(row, QStringLiteral("BusinessID"));
        if (!id.isNull() && id.toLongLong() == m_businessId) {
            makeCurrent(BusinessContacts, row);
            return;
        }
    }
}

void frmEMail::makeCurrent(int page, int row)
{
    const QModelIndex index = m_grid[page]->index(row, m_grid[page]->column(QStringLiteral("Name")));
    grdEMail[page]->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grdEMail[page]->scrollTo(index);
}

// The first row whose name begins with the typed text, as the name order compares names (letter
// case and accents aside), becomes the current row.
void frmEMail::search(int page, const QString &text)
{
    if (text.isEmpty())
        return;
    EMailGridModel *model = m_grid[page];
    for (int row = 0; row < model->rowCount(); ++row) {
        if (NameOrder::startsWith(DbValue::toText(model->cell(row, QStringLiteral("Name"))), text)) {
            makeCurrent(page, row);
            return;
        }
    }
}

// The addresses of the selected rows of the page shown, from the top, each followed by ";".
void frmEMail::addSelected(int box)
{
    const int page = tabEMail->currentIndex();
    QModelIndexList selected = grdEMail[page]->selectionModel()->selectedRows();
    std::sort(selected.begin(), selected.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    for (const QModelIndex &index : selected)
        appendRecipient(box, DbValue::toText(m_grid[page]->cell(index.row(), QStringLiteral("EMail"))));
}

void frmEMail::appendRecipient(int box, const QString &text)
{
    const QString address = text + QLatin1Char(';');
    if (box == 0)
        txtTo->setPlainText(txtTo->toPlainText() + address);
    else
        txtCopies[box - 1]->setText(txtCopies[box - 1]->text() + address);
}

QString frmEMail::recipients(int box) const
{
    return box == 0 ? txtTo->toPlainText() : txtCopies[box - 1]->text();
}

// Hands the mail to the desktop's mail program; the dialog stays open for further mails.
void frmEMail::createEMail()
{
    Shell::current().openUrl(MailtoLink::url(recipients(0), txtSubject->text(), recipients(1), recipients(2)));
}
