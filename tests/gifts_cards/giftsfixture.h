#pragma once

#include "events/eventsfixture.h"

#include "app/frmmdi.h"
#include "gifts_cards/frmgifts.h"
#include "gifts_cards/frmgiftsgiven.h"
#include "platform/settings.h"
#include "widgets/frmviewoptions.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>

#include <memory>

// The events fixture with the main window loaded and the gift screens registered; events that
// track gifts are made by the tests.
struct GiftsDb : EventsDb
{
    std::unique_ptr<frmMDI> window;

    GiftsDb()
    {
        Settings::setText(Settings::Keys::showTipsAtStartup, QStringLiteral("0"));
        registerGiftsCardsScreens();
        window = std::make_unique<frmMDI>();
        window->MDIForm_Load();
        window->show();
        QApplication::setActiveWindow(window.get());
        prompts.shown.clear();
    }
    ~GiftsDb()
    {
        window.reset();
        ChildScreens::setFactory(QStringLiteral("frmGifts"), {});
        ChildScreens::setFactory(QStringLiteral("frmGiftsGiven"), {});
        ChildScreens::setFactory(QStringLiteral("frmCards"), {});
        ChildScreens::setFactory(QStringLiteral("frmCardManager"), {});
        frmViewOptions::setFunction({});
    }

    qint32 giftsEvent(const QString &name)
    {
        const qint32 id = party(name);
        c.execute(QStringLiteral("UPDATE Parties SET TrackGifts = -1 WHERE PartyID = ?"), {id});
        return id;
    }

    template <typename Screen>
    Screen &open(const char *button)
    {
        window->ClickSlider(QString::fromLatin1(button));
        auto *screen = qobject_cast<Screen *>(window->activeScreen());
        if (!screen)
            qFatal("The screen of %s did not open", button);
        return *screen;
    }

    bool toolEnabled(const char *tool) const { return window->tool(QString::fromLatin1(tool))->isEnabled(); }
};

inline void giftsChoose(QComboBox *combo, qint32 partyId)
{
    const int index = combo->findData(partyId);
    if (index < 0)
        qFatal("No party %d", partyId);
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}
