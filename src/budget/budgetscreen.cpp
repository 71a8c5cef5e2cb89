#include "budget/budgetscreen.h"

#include "app/module1_lists.h"
#include "platform/dberror.h"
#include "widgets/frmviewoptions.h"

#include <QComboBox>

BudgetScreen::BudgetScreen(const QString &screenName, QWidget *parent) : FormattedScreen(screenName, parent)
{
    fallBackToContext(AllPatterns);
}

bool BudgetScreen::changeViewOptions(QComboBox *picker, const std::function<void(const DbError &)> &report)
{
    picker->setFocus();
    if (!frmViewOptions::SetOptions(2))
        return false;
    try {
        Module1::FillEventCombo(picker, 2, 1);
    } catch (const DbError &error) {
        report(error);
    }
    return true;
}
