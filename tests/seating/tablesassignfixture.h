#pragma once

#include "seatingfixture.h"

#include "app/frmmdi.h"
#include "invitations/frminvite.h"
#include "invitations/frmtablesassign.h"
#include "platform/settings.h"
#include "support/scriptedprompts.h"
#include "widgets/frmviewoptions.h"

#include <QAction>
#include <QApplication>

#include <memory>

// The seating fixture with the main window, Spring tracking invitations.
struct TablesAssignDb : SeatingDb
{
    std::unique_ptr<frmMDI> window;

    TablesAssignDb()
    {
        Settings::setText(Settings::Keys::showTipsAtStartup, QStringLiteral("0"));
        c.execute(QStringLiteral("UPDATE Parties SET TrackInvitations = -1 WHERE PartyID = ?"), {spring});
        registerInvitationScreens();
        window = std::make_unique<frmMDI>();
        window->MDIForm_Load();
        window->show();
        QApplication::setActiveWindow(window.get());
        prompts.shown.clear();
    }
    ~TablesAssignDb()
    {
        window.reset();
        ChildScreens::setFactory(QStringLiteral("frmInvite"), {});
        ChildScreens::setFactory(QStringLiteral("frmTablesAssign"), {});
        frmViewOptions::setFunction({});
    }

    frmTablesAssign &open()
    {
        window->ClickSlider(QStringLiteral("btnTableAssignments"));
        auto *screen = qobject_cast<frmTablesAssign *>(window->activeScreen());
        if (!screen)
            qFatal("The table assignment screen did not open");
        return *screen;
    }

    bool toolEnabled(const char *tool) const { return window->tool(QString::fromLatin1(tool))->isEnabled(); }
    void clickTool(const char *tool) { window->tool(QString::fromLatin1(tool))->trigger(); }
};
