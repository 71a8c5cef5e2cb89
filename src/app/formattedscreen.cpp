/*
 * Keeps three display patterns for a screen and returns each through a getter that may substitute
 * the running program's pattern while the screen's own is empty. The setters store first and call
 * the change hook second, so an override that reads the getter sees the new pattern.
 */
#include "app/formattedscreen.h"

#include "app/model/currentcontext.h"

FormattedScreen::FormattedScreen(const QString &screenName, QWidget *parent) : ChildScreen(screenName, parent) {}

namespace {

QString ownOrContextPattern(const QString &own, bool fallBack, const QString &(CurrentContext::*contextPattern)() const)
{
    const CurrentContext *context = CurrentContext::instance();
    // With only DatePattern (0x1) enabled, an empty date pattern reads the context's, while an
    // empty time pattern stays empty because 0x1 & 0x2 is 0.
    if (own.isEmpty() && fallBack && context)
        return (context->*contextPattern)();
    return own;
}

} // namespace

QString FormattedScreen::dateFormat() const
{
    return ownOrContextPattern(m_dateFormat, m_contextFallback & DatePattern, &CurrentContext::DateFormat);
}

QString FormattedScreen::timeFormat() const
{
    return ownOrContextPattern(m_timeFormat, m_contextFallback & TimePattern, &CurrentContext::TimeFormat);
}

QString FormattedScreen::gridTimeFormat() const
{
    return ownOrContextPattern(m_gridTimeFormat, m_contextFallback & GridTimePattern, &CurrentContext::GridTimeFormat);
}

void FormattedScreen::takeContextPatterns()
{
    if (CurrentContext *context = CurrentContext::instance()) {
        // Written straight to the fields, so no change hook runs; without a context they keep what
        // they held.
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
