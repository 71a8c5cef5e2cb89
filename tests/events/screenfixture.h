#pragma once

#include "eventsfixture.h"

#include "app/frmmdi.h"
#include "events/eventsgrid.h"
#include "events/model/eventsgridmodel.h"
#include "events/frmevents.h"
#include "platform/module3.h"
#include "platform/settings.h"
#include "support/scriptedprompts.h"
#include "support/standinscreens.h"

#include <QApplication>
#include <QTreeView>

#include <memory>

// The events fixture with the loaded main window, the events screen registered (the other screens
// are stand-ins) and helpers to write events and read the grid.
struct ScreenDb : EventsDb
{
    FixedLocalePatterns patterns{{QStringLiteral("M/d/yyyy")}, {QStringLiteral("h:mm:ss tt")}};
    StandInScreens standIns;
    std::unique_ptr<frmMDI> window;

    ScreenDb()
    {
        LocalePatterns::install(&patterns);
        Settings::setText(Settings::Keys::showTipsAtStartup, QStringLiteral("0"));
        registerEventsScreens();
        window = std::make_unique<frmMDI>();
        window->MDIForm_Load();
        window->show();
        QApplication::setActiveWindow(window.get());
        prompts.shown.clear();
    }
    ~ScreenDb()
    {
        window.reset();
        ChildScreens::setFactory(QStringLiteral("frmEvents"), {});
        LocalePatterns::install(nullptr);
    }

    frmEvents &open()
    {
        window->ClickSlider(QStringLiteral("btnEvents"));
        auto *screen = qobject_cast<frmEvents *>(window->activeScreen());
        if (!screen)
            qFatal("The events screen did not open");
        return *screen;
    }

    qint32 event(const QString &name, const QVariant &date = QVariant(), qint32 type = 13, const QList<qint32> &honourees = {})
    {
        QString ids;
        for (const qint32 id : honourees)
            ids += QString::number(id) + QLatin1Char('|');
        c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName, [Date], HonorGuestIDs) VALUES (?, ?, ?, ?)"),
                  {type, name, date, ids});
        const qint32 partyId = qint32(c.lastInsertId());
        for (const qint32 id : honourees)
            c.execute(QStringLiteral("INSERT INTO PartyGuestHonorIDs (PartyID, GuestID) VALUES (?, ?)"), {partyId, id});
        return partyId;
    }

    // A child of the user's own family.
    qint32 child(const QString &first, const QString &gender, const QString &suffix = QString())
    {
        if (familyId == 0)
            familyId = household({}, QStringLiteral("Family"), true);
        const qint32 id = person(familyId, 2, QString(), first, QStringLiteral("Levy"), suffix);
        c.execute(QStringLiteral("UPDATE GuestNames SET Gender = ? WHERE GuestID = ?"), {gender, id});
        return id;
    }

    bool toolEnabled(const char *tool) const { return window->tool(QString::fromLatin1(tool))->isEnabled(); }

    qint32 familyId = 0;
};

// The grid's rows in display order, hidden ones included; headings as "[heading text]".
inline QStringList gridRows(const EventsGridModel &model)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex top = model.index(row, 0);
        if (EventsGridModel::partyIdOf(top) == 0)
            out << QLatin1Char('[') + top.data().toString() + QLatin1Char(']');
        else
            out << top.data().toString();
        for (int child = 0; child < model.rowCount(top); ++child)
            out << model.index(child, 0, top).data().toString();
    }
    return out;
}
