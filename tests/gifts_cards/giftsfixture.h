#pragma once

#include "events/eventsfixture.h"

#include "app/frmmdi.h"
#include "gifts_cards/frmgifts.h"
#include "gifts_cards/frmgiftsgiven.h"
#include "platform/settings.h"
#include "support/scriptedprompts.h"
#include "widgets/frmviewoptions.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QTest>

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

// Amounts typed in four locales, each with the ten-thousandths it stores or -1 where it is
// refused: columns "locale", "typed" and "stored". Where the decimal sign is "," and the locale
// groups with a blank (ru_RU), a "." before it can only group, and is taken so.
inline void typedAmountRows()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("stored");
    const qint64 amount = 15005000;
    const struct
    {
        const char *locale;
        qint64 spaced, dotted, commaGrouped;
    } locales[] = {{"en_US", -1, -1, amount}, {"de_DE", -1, amount, -1}, {"ru_RU", amount, amount, -1}, {"he_IL", -1, -1, amount}};
    for (const auto &l : locales) {
        QTest::addRow("%s, 1 500,50", l.locale) << l.locale << "1 500,50" << l.spaced;
        QTest::addRow("%s, 1.500,50", l.locale) << l.locale << "1.500,50" << l.dotted;
        QTest::addRow("%s, 1,500.50", l.locale) << l.locale << "1,500.50" << l.commaGrouped;
        QTest::addRow("%s, abc", l.locale) << l.locale << "abc" << qint64(-1);
        QTest::addRow("%s, empty", l.locale) << l.locale << "" << qint64(0);
    }
}
