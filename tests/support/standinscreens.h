#pragma once

#include "app/childscreen.h"
#include "app/mainwindowtables.h"

#include <QStringList>
#include <QVBoxLayout>

// An empty screen with its caption, for a screen the test does not look at but the main window
// opens on its way (its load opens the family-and-friends screen and then the home page; a link of
// the home page opens the first screen of its bar).
class StandInScreen final : public ChildScreen
{
public:
    explicit StandInScreen(const QString &screenName) : ChildScreen(screenName)
    {
        auto *layout = new QVBoxLayout(this);
        addHeader(layout, this, QLatin1Char(' ') + windowTitle());
        layout->addStretch();
    }
};

// Supplies the stand-in for each screen named (by default every screen of the main window) while
// it lives, and takes them back. A real screen registered after it takes its stand-in's place.
class StandInScreens
{
public:
    explicit StandInScreens(const QStringList &screenNames = MainWindowTables::screens()) : m_names(screenNames)
    {
        for (const QString &name : m_names)
            ChildScreens::setFactory(name, [name] { return new StandInScreen(name); });
    }
    ~StandInScreens()
    {
        for (const QString &name : m_names)
            ChildScreens::setFactory(name, {});
    }
    StandInScreens(const StandInScreens &) = delete;
    StandInScreens &operator=(const StandInScreens &) = delete;

private:
    QStringList m_names;
};
