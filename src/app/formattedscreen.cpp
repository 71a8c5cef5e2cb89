#include "app/formattedscreen.h"

#include "app/currentcontext.h"

FormattedScreen::FormattedScreen(const QString &screenName, QWidget *parent) : ChildScreen(screenName, parent) {}

void FormattedScreen::takeContextPatterns()
{
    if (CurrentContext *context = CurrentContext::instance()) {
        m_dateFormat = context->DateFormat();
        m_timeFormat = context->TimeFormat();
        m_gridTimeFormat = context->GridTimeFormat();
    }
}

void FormattedScreen::setDateFormat(const QString &pattern)
{
    m_dateFormat = pattern;
    dateFormatChanged();
}

void FormattedScreen::setTimeFormat(const QString &pattern)
{
    m_timeFormat = pattern;
    timeFormatChanged();
}

void FormattedScreen::setGridTimeFormat(const QString &pattern)
{
    m_gridTimeFormat = pattern;
    gridTimeFormatChanged();
}
