/*
 * Asks for a new expense category in a modal dialog and writes it for an event. Add opens the
 * connection, which the dialog borrows for its duplicate check, and waits until the dialog closes.
 * okClicked only validates and stores the answers in members; the category is written by Add
 * afterwards, once m_confirmed is set. A refused name or a failed lookup keeps the dialog open for
 * another try.
 */
#include "budget/frmeditcategories.h"

#include "budget/model/budgetmodel.h"
#include "platform/busycursor.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/prompts.h"
#include "widgets/notices.h"
#include "widgets/smalldialog.h"
#include "widgets/textlimits.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmEditCategories::frmEditCategories(qint32 partyId, Connection &connection) : m_partyId(partyId), m_connection(connection)
{
    QVBoxLayout *layout = SmallDialog::setUp(this, QStringLiteral("frmEditCategories"), Qt::Dialog);
    setWindowTitle(QStringLiteral("Add Expense Category"));
    auto *name = new QHBoxLayout;
    auto *caption = new QLabel(QStringLiteral("Expense Category:"), this);
    caption->setObjectName(QStringLiteral("lblCtgry"));
    txtCtgry = new QLineEdit(this);
    txtCtgry->setObjectName(QStringLiteral("txtCtgry"));
    TextLimits::limitToColumn(txtCtgry, QStringLiteral("Expense Category"), QStringLiteral("ExpenseCategories"), QStringLiteral("Category"));
    txtCtgry->setMinimumWidth(260);
    caption->setBuddy(txtCtgry);
    name->addWidget(caption);
    name->addWidget(txtCtgry, 1);
    layout->addLayout(name);
    chkVRqrd = new QCheckBox(QStringLiteral("Check here if  you want to evaluate  party professionals for this expense category. "), this);
    chkVRqrd->setObjectName(QStringLiteral("chkVRqrd"));
    chkVRqrd->setChecked(true);
    layout->addWidget(chkVRqrd);
    SmallDialog::addOkCancel(this, layout, cmdButton, SmallDialog::RowAlignment::Right);
    // Connected to the check rather than straight to accept(), so a refused name leaves the dialog
    // on screen with its text.
    connect(cmdButton[0], &QPushButton::clicked, this, [this] { okClicked(); });
    txtCtgry->setFocus();
}

void frmEditCategories::okClicked()
{
    // Trimmed before both tests: "  Music " is checked and stored as "Music", and a name of spaces
    // alone counts as blank.
    const QString name = txtCtgry->text().trimmed();
    if (name.isEmpty()) {
        Notices::inform(
            QStringLiteral(
                "An expense category may not be blank.  Please enter an expense category or select cancel to stop adding."),
            Prompts::Icon::Warning);
        txtCtgry->setFocus();
        return;
    }
    int existing = 0;
    try {
        // Ends with the try block, so the wait cursor is gone before a failure message is shown.
        BusyCursor busy;
        existing = BudgetModel::categoriesNamed(m_connection, m_partyId, name);
    } catch (const DbError &error) {
        Notices::tellFailure(BudgetModel::errorDescription(error), Prompts::Icon::Warning);
        return;
    }
    if (existing > 0) {
        Notices::inform(QStringLiteral("You already have an expense category named ") + name + QStringLiteral(". "),
                        Prompts::Icon::Warning);
        txtCtgry->setFocus();
        return;
    }
    m_name = name;
    m_vendorRequired = chkVRqrd->isChecked();
    m_confirmed = true;
    accept();
}

bool frmEditCategories::Add(qint32 PartyID, qint32 &CategoryID)
{
    // Declared before the dialog, which keeps a reference to its connection and so has to be
    // destroyed first.
    CDBConnection db;
    frmEditCategories dialog(PartyID, db.DBConnection());
    dialog.exec();
    if (!dialog.m_confirmed)
        return false;
    BusyCursor busy;
    CategoryID = BudgetModel::addCategory(db.DBConnection(), PartyID, dialog.m_name, dialog.m_vendorRequired);
    return true;
}
