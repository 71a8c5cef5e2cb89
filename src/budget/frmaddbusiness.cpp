/*
 * Asks for a business name and keeps the dialog open until the name is stored or the user gives
 * up. Add() runs the dialog modally on the caller's connection; okClicked() tries the store, tells
 * the user about a failure or a listed name, and accepts only on success. The outcome travels back
 * through m_result, which stays empty on cancel.
 */
#include "budget/frmaddbusiness.h"

#include "budget/model/budgetmodel.h"
#include "budget/businessdetails.h"
#include "budget/model/businessesstore.h"
#include "platform/dberror.h"
#include "platform/prompts.h"
#include "widgets/smalldialog.h"
#include "widgets/notices.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmAddBusiness::frmAddBusiness(Connection &connection) : m_connection(connection)
{
    QVBoxLayout *layout = SmallDialog::setUp(this, QStringLiteral("frmAddBusiness"));
    setWindowTitle(QStringLiteral("Add a Business"));
    txtCompany = BusinessDetails::addNameBox(this, layout, 286); // 4290 twips
    SmallDialog::addOkCancel(this, layout, cmdButton, SmallDialog::RowAlignment::Centred);
    SmallDialog::enableWhileFilled(cmdButton[0], txtCompany);
    connect(cmdButton[0], &QPushButton::clicked, this, [this] { okClicked(); });
    txtCompany->setFocus();
}

void frmAddBusiness::okClicked()
{
    const QString name = txtCompany->text().trimmed();
    if (name.isEmpty())
        return;
    BusinessesStore::AddResult result;
    try {
        result = BusinessesStore::addBusiness(m_connection, name);
    } catch (const DbError &error) {
        // A duplicate key is not reported as a failure: it falls through to the same message as a
        // name the store itself found listed. Other database errors end here with the dialog still
        // open.
        if (!error.isDuplicateKey()) {
            Notices::tellFailure(QStringLiteral("The business could not be added.  ") + BudgetModel::errorDescription(error),
                                 Prompts::Icon::Warning);
            txtCompany->setFocus();
            return;
        }
        result.outcome = BusinessesStore::AddResult::AlreadyListed; // added by someone else in the meantime
    }
    if (result.outcome == BusinessesStore::AddResult::AlreadyListed) {
        Notices::inform(QStringLiteral("You already have a business named ") + name + QStringLiteral(". "),
                        Prompts::Icon::Warning);
        txtCompany->setFocus();
        return;
    }
    // The caller gets the name as the store returned it, not as typed in the box.
    m_result = result.storedName;
    accept();
}

QString frmAddBusiness::Add(qint32 lngCategoryID, const QString &strCategory, Connection &cnnDB)
{
    Q_UNUSED(lngCategoryID);
    Q_UNUSED(strCategory);
    frmAddBusiness dialog(cnnDB);
    dialog.exec();
    return dialog.m_result;
}
