#pragma once

#include "app/childscreen.h"
#include "widgets/screensapi.h"

KELVORA_SCREENS_API_BEGIN

// A screen that shows dates and times in the user's patterns. The main window sets "DateFormat",
// "TimeFormat" and "GridTimeFormat" by name before and after showing; a screen that shows its
// values in a pattern redraws them when told that the pattern changed.
class FormattedScreen : public ChildScreen
{
    Q_OBJECT
    Q_PROPERTY(QString DateFormat READ dateFormat WRITE setDateFormat)
    Q_PROPERTY(QString TimeFormat READ timeFormat WRITE setTimeFormat)
    Q_PROPERTY(QString GridTimeFormat READ gridTimeFormat WRITE setGridTimeFormat)
public:
    explicit FormattedScreen(const QString &screenName, QWidget *parent = nullptr);

    QString dateFormat() const;
    void setDateFormat(const QString &pattern);
    QString timeFormat() const;
    void setTimeFormat(const QString &pattern);
    QString gridTimeFormat() const;
    void setGridTimeFormat(const QString &pattern);

protected:
    enum Pattern { DatePattern = 0x1, TimePattern = 0x2, GridTimePattern = 0x4, AllPatterns = 0x7 };
    // The named patterns (a combination of Pattern) read as the running program's while the screen
    // holds none of its own.
    void fallBackToContext(int patterns) { m_contextFallback = patterns; }

    // Starts from the patterns of the running program, for a screen that builds dated fields before
    // the main window sets its own.
    void takeContextPatterns();

    virtual void dateFormatChanged() {}
    virtual void timeFormatChanged() {}
    virtual void gridTimeFormatChanged() {}

private:
    QString m_dateFormat;
    QString m_timeFormat;
    QString m_gridTimeFormat;
    int m_contextFallback = 0;
};

KELVORA_SCREENS_API_END
