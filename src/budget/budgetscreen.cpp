#include "budget/budgetscreen.h"

#include "app/module1_lists.h"
#include "platform/dberror.h"

#include <QComboBox>

BudgetScreen::BudgetScreen(const QString &screenName, QWidget *parent) : FormattedScreen(screenName, parent)
{
    fallBackToContext(AllPatterns);
}

bool BudgetScreen::changeViewOptions(QComboBox *picker, const std::function<void(const DbError &)> &report)
{
    picker->setFocus();
    return Module1::ChangeEventViewOptions(picker, Module1::EventTracking::AnyEvent, [&report](const std::exception &error) {
        const auto *db = dynamic_cast<const DbError *>(&error);
        if (!db)
            throw; // only a database failure is the budget's to show
        report(*db);
    });
}
