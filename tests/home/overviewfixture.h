#pragma once

#include "homefixture.h"

#include "app/frmmdi.h"
#include "events/frmevents.h"
#include "home/frmhistory.h"
#include "home/frmoverview.h"
#include "home/frmoverviewoptions.h"
#include "home/model/homegridmodel.h"
#include "platform/settings.h"
#include "support/scriptedprompts.h"
#include "support/standinscreens.h"
#include "widgets/frmviewoptions.h"

#include <QGroupBox>
#include <QTableView>

#include <memory>

// The home fixture with the main window, the home page and the events screen registered (the other
// screens are stand-ins). The window is made by load(), after the test has written its rows.
struct OverviewDb : HomeDb
{
    StandInScreens standIns;
    std::unique_ptr<frmMDI> window;
    QStringList dialogCalls;  // "options 8", "view 2", "history 8 12 Ann Adler"
    bool dialogAnswer = true;

    OverviewDb()
    {
        Settings::setText(Settings::Keys::showTipsAtStartup, QStringLiteral("0"));
        registerHomeScreens();
        registerEventsScreens();
        frmOverviewOptions::setFunction([this](qint32 kind) {
            dialogCalls << QStringLiteral("options %1").arg(kind);
            return dialogAnswer;
        });
        frmViewOptions::setFunction([this](qint32 kind) {
            dialogCalls << QStringLiteral("view %1").arg(kind);
            return dialogAnswer;
        });
        frmHistory::setFunction([this](qint32 type, qint32 id, const QString &name) {
            dialogCalls << QStringLiteral("history %1 %2 %3").arg(type).arg(id).arg(name);
        });
    }
    ~OverviewDb()
    {
        window.reset();
        frmOverviewOptions::setFunction({});
        frmViewOptions::setFunction({});
        frmHistory::setFunction({});
        ChildScreens::setFactory(QStringLiteral("frmOverview"), {});
        ChildScreens::setFactory(QStringLiteral("frmEvents"), {});
    }

    frmOverview &load()
    {
        window = std::make_unique<frmMDI>();
        window->MDIForm_Load();
        window->show();
        QApplication::setActiveWindow(window.get());
        return page();
    }
    frmOverview &page()
    {
        auto *home = qobject_cast<frmOverview *>(window->activeScreen());
        if (!home)
            qFatal("The home page is not open");
        return *home;
    }
    frmOverview &home()
    {
        window->abrMDI_ToolClick(QStringLiteral("btnHome"));
        return page();
    }
    HomeGridModel &grid(const char *name)
    {
        auto *view = homeControl<QTableView>(page(), QString::fromLatin1(name));
        return *static_cast<HomeGridModel *>(view->model());
    }
    QString caption(const char *panel) { return homeControl<QGroupBox>(page(), QString::fromLatin1(panel))->title(); }
    QStringList columnOf(const char *gridName, const char *field)
    {
        HomeGridModel &m = grid(gridName);
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.data(m.index(r, m.columnOf(QString::fromLatin1(field)))).toString();
        return out;
    }
};
