#pragma once

#include "names/namesfixture.h"

#include "platform/dbvalue.h"
#include "platform/module3.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// A fresh database (clock fixed at 12 December 2026, 10:00) with helpers for birthdays,
// anniversaries, tasks and holiday-card occasions.
struct HomeDb : NamesDb
{
    FixedLocalePatterns patterns{{QStringLiteral("M/d/yyyy")}, {QStringLiteral("h:mm:ss tt")}};

    HomeDb() { LocalePatterns::install(&patterns); }
    ~HomeDb() { LocalePatterns::install(nullptr); }

    QDate today() { return fixture.clock().today(); }

    qint32 bornOn(const QDate &birthday, const QString &first = QStringLiteral("Ann"), const QString &last = QStringLiteral("Adler"))
    {
        return person(household(), 0, QString(), first, last, QString(), QString(), false, birthday);
    }
    qint32 marriedOn(const QDate &anniversary, const QString &lookUp = QStringLiteral("Adler, Ann and Bob"))
    {
        const qint32 id = household();
        c.execute(QStringLiteral("UPDATE GroupIDs SET Anniversary = ?, LookUp = ? WHERE GroupID = ?"), {anniversary, lookUp, id});
        return id;
    }
    void birthdayRow(qint32 guestId, const QDate &on)
    {
        c.execute(QStringLiteral("INSERT INTO Birthdays (GuestID, Birthday) VALUES (?, ?)"), {guestId, on});
    }
    void anniversaryRow(qint32 groupId, const QDate &on)
    {
        c.execute(QStringLiteral("INSERT INTO Anniversaries (GroupID, Anniversary) VALUES (?, ?)"), {groupId, on});
    }
    qint32 task(const QString &subject, const QVariant &due, bool done = false, const QVariant &time = QVariant(),
                const QString &text = QStringLiteral("Do it"))
    {
        c.execute(QStringLiteral("INSERT INTO TaskList (PartyID, TaskSubject, Task, DueDate, TimeDue, Done) VALUES (0, ?, ?, ?, ?, ?)"),
                  {subject, text, due, time, done});
        return qint32(c.lastInsertId());
    }
    qint32 holidayCardTypeId() { return count(QStringLiteral("SELECT EventTypeID FROM EventTypes WHERE IsHolidayCard = -1")); }
    qint32 occasion(const QString &name, const QVariant &date)
    {
        c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName, [Date]) VALUES (?, ?, ?)"),
                  {holidayCardTypeId(), name, date});
        return qint32(c.lastInsertId());
    }
    // A household of the occasion with its card state.
    void cardHousehold(qint32 partyId, bool sendCard, const QVariant &mailed = QVariant(), bool received = false)
    {
        c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID, SendCard, DateMailed, ReceivedCard) VALUES (?, ?, ?, ?, ?)"),
                  {partyId, household(), sendCard, mailed, received});
    }
    void setWindow(const char *prefix, qint32 upNumber, qint32 upUnit, qint32 pastNumber, qint32 pastUnit)
    {
        c.execute(QStringLiteral("UPDATE DBInfo SET %1UpcomingNumber = ?, %1UpcomingInterval = ?, %1PastNumber = ?, %1PastInterval = ?")
                      .arg(QLatin1String(prefix)),
                  {upNumber, upUnit, pastNumber, pastUnit});
    }
    QStringList column(const QString &sql, const QVariantList &params = {})
    {
        const Recordset rows = c.query(sql, params);
        QStringList out;
        for (const QVariantList &row : rows.rows()) {
            QStringList cells;
            for (const QVariant &v : row)
                cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
};

// Runs work on the next modal dialog once it shows.
inline void whenModalShows(std::function<void(QWidget &)> work)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, work = std::move(work)] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        work(*modal);
    });
    timer->start();
}

template <typename T>
T *homeControl(QWidget &parent, const QString &name)
{
    T *found = parent.findChild<T *>(name);
    if (!found)
        qFatal("No control %s", qPrintable(name));
    return found;
}
