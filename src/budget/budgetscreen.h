#pragma once

#include "app/childscreen.h"

#include <QHash>

class DbError;
class QComboBox;

// A screen of the budget: the date and time formats the main window gives it (else the current
// context's), and the state it last gave each of the main window's tools.
class BudgetScreen : public ChildScreen
{
    Q_OBJECT
    Q_PROPERTY(QString DateFormat READ dateFormat WRITE setDateFormat)
    Q_PROPERTY(QString TimeFormat READ timeFormat WRITE setTimeFormat)
    Q_PROPERTY(QString GridTimeFormat READ gridTimeFormat WRITE setGridTimeFormat)
public:
    using ChildScreen::ChildScreen;

    QString dateFormat() const;
    void setDateFormat(const QString &value) { m_dateFormat = value; }
    QString timeFormat() const;
    void setTimeFormat(const QString &value) { m_timeFormat = value; }
    QString gridTimeFormat() const;
    void setGridTimeFormat(const QString &value) { m_gridTimeFormat = value; }

    // The last state the screen gave a tool of the main window (true when never set).
    bool toolEnabled(const QString &toolName) const { return m_tools.value(toolName, true); }

protected:
    void setTool(const QString &toolName, bool enabled);
    // Opens the budget's view options from the event picker; when the user keeps them, lists the
    // events again (a failure goes to report). False when the user cancelled.
    bool changeViewOptions(QComboBox *picker, const std::function<void(const DbError &)> &report);

private:
    QHash<QString, bool> m_tools;
    QString m_dateFormat;
    QString m_timeFormat;
    QString m_gridTimeFormat;
};
