#pragma once

#include "app/formattedscreen.h"
#include "widgets/screensapi.h"

#include <functional>

KELVORA_SCREENS_API_BEGIN

class DbError;
class QComboBox;

// A screen of the budget: its date and time patterns are the running program's until the main
// window gives it its own.
class BudgetScreen : public FormattedScreen
{
    Q_OBJECT
public:
    explicit BudgetScreen(const QString &screenName, QWidget *parent = nullptr);

protected:
    // Opens the budget's view options from the event picker; when the user keeps them, lists the
    // events again (a failure goes to report). False when the user cancelled.
    bool changeViewOptions(QComboBox *picker, const std::function<void(const DbError &)> &report);
};

KELVORA_SCREENS_API_END
