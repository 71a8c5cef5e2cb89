/*
 * Asks which expense item to add to or delete from one worksheet or all of a category, then does
 * it. One dialog class serves both tasks: the mode sets its texts, what can be edited and where
 * the name comes from. Add() and Delete() build it, run confirm(), and take the confirmed name and
 * the check box state from its members. Database errors are told to the user here and not passed
 * on to the caller.
 */
#include "budget/frmadditems.h"

#include "budget/model/budgetmodel.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/prompts.h"
#include "widgets/notices.h"
#include "widgets/smalldialog.h"
#include "widgets/textlimits.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {


void reportAddItemsError(const DbError &error)
{
    Notices::tellFailure(BudgetModel::errorDescription(error), Prompts::Icon::None);
}

} // namespace

frmAddItems::frmAddItems(Mode mode, const QString &item)
{
    QVBoxLayout *layout = SmallDialog::setUp(this, QStringLiteral("frmAddItems"));
    auto *name = new QHBoxLayout;
    auto *caption = new QLabel(QStringLiteral("Expense Item:"), this);
    caption->setObjectName(QStringLiteral("lblItems(0)"));
    txtItem = new QLineEdit(this);
    txtItem->setObjectName(QStringLiteral("txtItem"));
    TextLimits::limitToColumn(txtItem, QStringLiteral("Expense Item"), QStringLiteral("ExpenseItems"), QStringLiteral("Item"));
    txtItem->setMinimumWidth(260);
    caption->setBuddy(txtItem);
    name->addWidget(caption);
    name->addWidget(txtItem, 1);
    layout->addLayout(name);
    chkAll = new QCheckBox(this);
    chkAll->setObjectName(QStringLiteral("chkAll"));
    layout->addWidget(chkAll);
    SmallDialog::addOkCancel(this, layout, cmdButton, SmallDialog::RowAlignment::Right);

    if (mode == Mode::Add) {
        setWindowTitle(QStringLiteral("Add Expense Item"));
        chkAll->setText(QStringLiteral("Add item to all budget and quote worksheets in this category"));
        SmallDialog::enableWhileFilled(cmdButton[0], txtItem);
        txtItem->setFocus();
    } else {
        setWindowTitle(QStringLiteral("Delete Expense Item"));
        chkAll->setText(QStringLiteral("Delete expense item from all budget and quote work sheets"));
        txtItem->setText(item);
        // The name is shown for confirmation only; being disabled, the box cannot take the focus,
        // which goes to the check box.
        txtItem->setEnabled(false);
        chkAll->setFocus();
    }
    connect(cmdButton[0], &QPushButton::clicked, this, [this, mode, item] {
        // the item to delete is the stored name as handed in
        mstrItem = mode == Mode::Add ? txtItem->text().trimmed() : item;
        mblnAllWorksheets = chkAll->isChecked();
        mblnConfirmed = true;
        accept();
    });
}

bool frmAddItems::confirm()
{
    exec();
    // Only the OK handler sets mblnConfirmed, so Cancel or closing the window ends here with an
    // empty name.
    if (!mblnConfirmed)
        mstrItem.clear();
    return mblnConfirmed;
}

void frmAddItems::insertInto(Connection &c, qint32 worksheetId, const QString &businessName, const QString &item)
{
    try {
        BudgetModel::addItem(c, worksheetId, item);
    } catch (const DbError &error) {
        // A duplicate concerns one vendor only, so it is told and swallowed, and a loop over
        // worksheets goes on. Other errors are left to the caller, which decides whether to
        // continue.
        if (!error.isDuplicateKey())
            throw;
        Notices::inform(businessName + QStringLiteral(" already has an item named ") + item
                            + QStringLiteral("  Duplicates are not aloud, so it will not be added for this vendor."),
                        Prompts::Icon::Warning);
    }
}

QString frmAddItems::Add(const QString &, qint32 CategoryID, qint32 BusinessAssignmentID, Connection &cnnDB)
{
    frmAddItems dialog(Mode::Add, QString());
    if (!dialog.confirm())
        return QString();
    const QString item = dialog.mstrItem;
    try {
        if (dialog.mblnAllWorksheets) {
            for (const BudgetModel::WorksheetOwner &sheet : BudgetModel::categoryWorksheets(cnnDB, CategoryID)) {
                // With three worksheets and an ordinary failure on the second, the user is told
                // about that one and the third is still tried. A failure that ended the
                // transaction goes to the outer handler, which reports it once.
                try {
                    insertInto(cnnDB, sheet.worksheetId, sheet.businessName, item);
                } catch (const DbError &error) {
                    // The worksheets are independent: the next one still gets the item, unless the
                    // failure ended the whole transaction and took the ones before with it.
                    if (error.endedTransaction())
                        throw;
                    reportAddItemsError(error);
                }
            }
        } else {
            insertInto(cnnDB, BusinessAssignmentID, BudgetModel::worksheetBusinessName(cnnDB, BusinessAssignmentID), item);
        }
    } catch (const DbError &error) {
        reportAddItemsError(error);
    }
    // The name is returned whenever the user confirmed, also after a duplicate or a reported
    // error, so a filled result does not prove that a row was added.
    return item;
}

bool frmAddItems::Delete(const QString &, qint32 lngCtgryID, qint32 lngVendorID, const QString &strItem, Connection &cnnDB)
{
    frmAddItems dialog(Mode::Delete, strItem);
    if (!dialog.confirm())
        return false;
    // Handles waiting events, such as repainting what the closed dialog covered, before the
    // deletions keep the event loop busy.
    QCoreApplication::processEvents();
    try {
        // Unlike in Add(), the first failure ends the loop: later worksheets are not tried, and
        // false is returned even if earlier deletions succeeded.
        if (dialog.mblnAllWorksheets) {
            for (const BudgetModel::WorksheetOwner &sheet : BudgetModel::categoryWorksheets(cnnDB, lngCtgryID))
                BudgetModel::deleteItem(cnnDB, sheet.worksheetId, dialog.mstrItem);
        } else {
            BudgetModel::deleteItem(cnnDB, lngVendorID, dialog.mstrItem);
        }
    } catch (const DbError &error) {
        reportAddItemsError(error);
        return false;
    }
    return true;
}
