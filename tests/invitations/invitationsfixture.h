#pragma once

#include "events/eventsfixture.h"

#include "app/frmmdi.h"
#include "invitations/frminvite.h"
#include "platform/settings.h"
#include "support/scriptedprompts.h"
#include "widgets/frmviewoptions.h"

#include <QApplication>
#include <QLabel>

#include <memory>

// The events fixture with a small family: Adler (head, partner, a child; Friends), Baker (head alone
// with a child; the category with a double quote), Cohen (a head with the placeholder companion;
// O'Neil cousins) and Dayan (Wedding Party); one event that tracks invitations and one that does not.
struct InviteDb : EventsDb
{
    std::unique_ptr<frmMDI> window;
    qint32 tracked = 0, untracked = 0;
    qint32 adler = 0, baker = 0, cohen = 0, dayan = 0;
    qint32 david = 0, ruth = 0, sam = 0, sara = 0, tom = 0, mark = 0, companion = 0, dana = 0;

    InviteDb()
    {
        Settings::setText(Settings::Keys::showTipsAtStartup, QStringLiteral("0"));
        tracked = party(QStringLiteral("Bar Mitzvah"), 501, 169); // names one row per household
        c.execute(QStringLiteral("UPDATE Parties SET TrackInvitations = -1 WHERE PartyID = ?"), {tracked});
        untracked = party(QStringLiteral("Picnic"));
        adler = household({}, QStringLiteral("Friends"));
        david = person(adler, 0, QStringLiteral("Mr."), QStringLiteral("David"), QStringLiteral("Adler"));
        ruth = person(adler, 1, QStringLiteral("Mrs."), QStringLiteral("Ruth"), QStringLiteral("Adler"));
        sam = person(adler, 2, QString(), QStringLiteral("Sam"), QStringLiteral("Adler"));
        baker = household({}, QStringLiteral("Friends \"A\""));
        sara = person(baker, 0, QStringLiteral("Ms."), QStringLiteral("Sara"), QStringLiteral("Baker"));
        tom = person(baker, 2, QString(), QStringLiteral("Tom"), QStringLiteral("Baker"));
        cohen = household({}, QStringLiteral("O'Neil cousins"));
        mark = person(cohen, 0, QStringLiteral("Mr."), QStringLiteral("Mark"), QStringLiteral("Cohen"));
        companion = person(cohen, 1, QString(), QStringLiteral("Guest"), QString());
        dayan = household({}, QStringLiteral("Wedding Party"));
        dana = person(dayan, 0, QString(), QStringLiteral("Dana"), QStringLiteral("Dayan"));
        registerInvitationScreens();
        window = std::make_unique<frmMDI>();
        window->MDIForm_Load();
        window->show();
        QApplication::setActiveWindow(window.get());
        prompts.shown.clear();
    }
    ~InviteDb()
    {
        window.reset();
        ChildScreens::setFactory(QStringLiteral("frmInvite"), {});
        ChildScreens::setFactory(QStringLiteral("frmRSVPs"), {});
        frmViewOptions::setFunction({});
    }

    frmInvite &open()
    {
        window->ClickSlider(QStringLiteral("btnInvite"));
        auto *screen = qobject_cast<frmInvite *>(window->activeScreen());
        if (!screen)
            qFatal("The invitation screen did not open");
        return *screen;
    }

    bool toolEnabled(const char *tool) const { return window->tool(QString::fromLatin1(tool))->isEnabled(); }

    static QString label(frmInvite &screen, const char *name)
    {
        return eventsControl<QLabel>(screen, QString::fromLatin1(name))->text();
    }
};
