/*
 * Keeps a business screen's connection from loading until closing, and flushes edited fields
 * before a message is started and before the connection goes.
 */
#include "budget/businessscreen.h"

#include "app/saveonleaving.h"
#include "budget/businessdetails.h"
#include "budget/model/businessgridmodels.h"
#include "contacts/frmemail.h"
#include "platform/cdbconnection.h"

#include <QCloseEvent>

BusinessScreen::BusinessScreen(const QString &name, QWidget *parent) : BudgetScreen(name, parent), m_save(new SaveOnLeaving(this))
{
}

BusinessScreen::~BusinessScreen() = default;

void BusinessScreen::email()
{
    m_save->flush();
    frmEMail::CreateEMail(frmEMail::BusinessContacts, mlngBusinessID);
}

BusinessRowsModel &BusinessScreen::contactsModel() const
{
    return m_contacts->model();
}

void BusinessScreen::openConnection()
{
    mDB = std::make_unique<CDBConnection>();
}

Connection &BusinessScreen::connection() const
{
    return mDB->DBConnection();
}

void BusinessScreen::finishGridEdits()
{
    m_contacts->finishEditing();
}

void BusinessScreen::closeEvent(QCloseEvent *event)
{
    // Edits are ended and flushed while the connection still exists. A screen that was not loaded
    // skips this, since m_contacts may still be null.
    if (mDB) {
        finishGridEdits();
        m_save->flush();
    }
    mDB.reset();
    event->accept();
}
