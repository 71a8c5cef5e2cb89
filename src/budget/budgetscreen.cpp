#include "budget/budgetscreen.h"

#include "app/currentcontext.h"
#include "app/frmmdi.h"
#include "app/module1_lists.h"
#include "platform/dberror.h"
#include "widgets/frmviewoptions.h"

#include <QComboBox>

QString BudgetScreen::dateFormat() const
{
    if (m_dateFormat.isEmpty() && CurrentContext::instance())
        return CurrentContext::instance()->DateFormat();
    return m_dateFormat;
}

QString BudgetScreen::timeFormat() const
{
    if (m_timeFormat.isEmpty() && CurrentContext::instance())
        return CurrentContext::instance()->TimeFormat();
    return m_timeFormat;
}

QString BudgetScreen::gridTimeFormat() const
{
    if (m_gridTimeFormat.isEmpty() && CurrentContext::instance())
        return CurrentContext::instance()->GridTimeFormat();
    return m_gridTimeFormat;
}

void BudgetScreen::setTool(const QString &toolName, bool enabled)
{
    m_tools.insert(toolName, enabled);
    if (frmMDI *mdi = frmMDI::instance()) {
        if (enabled)
            mdi->EnableTool(toolName);
        else
            mdi->DisableTool(toolName);
    }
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
