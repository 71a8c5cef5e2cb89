#pragma once

#include "app/childscreen.h"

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

    const QString &dateFormat() const { return m_dateFormat; }
    void setDateFormat(const QString &pattern);
    const QString &timeFormat() const { return m_timeFormat; }
    void setTimeFormat(const QString &pattern);
    const QString &gridTimeFormat() const { return m_gridTimeFormat; }
    void setGridTimeFormat(const QString &pattern);

protected:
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
};
