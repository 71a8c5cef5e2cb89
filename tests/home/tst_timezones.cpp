// Stored dates read the same in every time zone. CTest runs this program with TZ set to a zone whose
// daylight-saving time starts at midnight (so that day has no 00:00) and again with TZ=UTC.
#include "home/model/calendarmonth.h"
#include "overviewfixture.h"
#include "platform/dbvalue.h"
#include "support/scriptedprompts.h"

#include <QTest>

namespace {

// The first day of the year whose local midnight does not exist in the zone in effect; without
// one (UTC), the day the fault showed on in America/Santiago.
QDate zonesDayWithoutMidnight(int year)
{
    for (QDate d(year, 1, 1); d.year() == year; d = d.addDays(1))
        if (!QDateTime(d, QTime(0, 0)).isValid())
            return d;
    return QDate(2026, 9, 6);
}

} // namespace

class TimeZonesTest : public QObject
{
    Q_OBJECT
private slots:
    void theZoneIsInEffect()
    {
        const QByteArray zone = qgetenv("TZ");
        if (zone == "America/Santiago")
            QCOMPARE(zonesDayWithoutMidnight(2026), QDate(2026, 9, 6));
        else if (zone == "UTC")
            QVERIFY(QDateTime(QDate(2026, 9, 6), QTime(0, 0)).isValid());
    }

    // The days whose midnight is skipped in America/Santiago, America/Havana, Asia/Beirut and
    // Africa/Cairo, 2025 to 2028, and an ordinary day.
    void storedDatesRoundTrip_data()
    {
        QTest::addColumn<QDate>("day");
        const QDate days[] = {{2025, 9, 7},  {2026, 9, 6},  {2027, 9, 5},  {2028, 9, 3},  {2025, 3, 9},  {2026, 3, 8},
                              {2027, 3, 14}, {2028, 3, 12}, {2025, 3, 30}, {2026, 3, 29}, {2027, 3, 28}, {2028, 3, 26},
                              {2025, 4, 25}, {2026, 4, 24}, {2027, 4, 30}, {2028, 4, 28}, {2026, 12, 12}};
        for (const QDate &d : days)
            QTest::newRow(qPrintable(d.toString(Qt::ISODate))) << d;
    }
    void storedDatesRoundTrip()
    {
        QFETCH(QDate, day);
        const QString text = DbValue::dateText(day);
        QCOMPARE(DbValue::toDate(text), day);
        const QDateTime at = DbValue::toDateTime(text);
        QVERIFY(at.isValid());
        QCOMPARE(at.time(), QTime(0, 0));
        QCOMPARE(DbValue::dateTimeText(at), text);
        QCOMPARE(DbValue::toDate(day.toString(Qt::ISODate)), day);
        const QString halfPast = day.toString(Qt::ISODate) + QStringLiteral(" 00:30:00");
        QCOMPARE(DbValue::dateTimeText(DbValue::toDateTime(halfPast)), halfPast);
        QCOMPARE(DbValue::toTime(QStringLiteral("1899-12-30 00:30:00")), QTime(0, 30));
        // typed as a journal entry's date and time
        const QDateTime typed = DbValue::parseWallClock(day.toString(QStringLiteral("MM/dd/yyyy")) + QStringLiteral(" 12:30 AM"),
                                                        QStringLiteral("MM/dd/yyyy h:mm AP"));
        QCOMPARE(DbValue::dateTimeText(typed), halfPast);
        QVERIFY(!DbValue::parseWallClock(QStringLiteral("13/45/2026 1:00 AM"), QStringLiteral("MM/dd/yyyy h:mm AP")).isValid());

        // the database's date functions over it
        HomeDb db;
        const Recordset row = db.c.query(QStringLiteral("SELECT Format(?, 'mm/dd/yyyy'), DateAdd('d', 1, ?), DateDiff('d', ?, ?), "
                                                        "DateAdd('d', -1, ?)"),
                                         {day, day, day.addDays(-1), day, DbValue::dateText(day.addDays(1))});
        QCOMPARE(row.at(0, 0).toString(), day.toString(QStringLiteral("MM/dd/yyyy")));
        QCOMPARE(row.at(0, 1).toString(), DbValue::dateText(day.addDays(1)));
        QCOMPARE(row.at(0, 2).toInt(), 1);
        QCOMPARE(row.at(0, 3).toString(), text);
    }

    // The home page's panels and the calendar over that day: every entry listed, no message.
    void homePageAndCalendarOverTheDay()
    {
        OverviewDb db;
        ScriptedPrompts prompts;
        const QDate day = zonesDayWithoutMidnight(2026);
        db.fixture.clock().set(QDateTime(day, QTime(12, 0)));
        db.birthdayRow(db.bornOn(QDate(1970, day.month(), day.day())), day);
        db.anniversaryRow(db.marriedOn(QDate(2000, day.month(), day.day())), day);
        db.c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName, [Date]) VALUES (13, 'Party', ?)"), {day});
        const qint32 occasion = db.occasion(QStringLiteral("Cards"), day);
        db.cardHousehold(occasion, true);
        db.task(QStringLiteral("Due that day"), day);
        db.c.execute(QStringLiteral("UPDATE DBInfo SET TasksFilter = 1"));
        db.load();
        QCOMPARE(prompts.texts(), QStringList());
        const QString shown = day.toString(QStringLiteral("MM/dd/yyyy"));
        QCOMPARE(db.columnOf("grdBDays", "DaysUntil"), QStringList{"0"});
        QCOMPARE(db.columnOf("grdBDays", "Birthday"), QStringList{shown});
        QCOMPARE(db.columnOf("grdAnniversaries", "DaysUntil"), QStringList{"0"});
        QCOMPARE(db.columnOf("grdCards", "DaysUntil"), QStringList{"0"});
        QCOMPARE(db.columnOf("grdTasks", "DueDate"), QStringList{shown});
        QCOMPARE(db.caption("szrUpEvents"), QStringLiteral("Upcoming Events (1)"));
        // an edit of that birthday is written
        HomeGridModel &birthdays = db.grid("grdBDays");
        QVERIFY(birthdays.setData(birthdays.index(0, birthdays.columnOf(QStringLiteral("Called"))), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(db.count(QStringLiteral("SELECT Called FROM Birthdays WHERE Birthday = ?"), {day}), -1);
        QCOMPARE(prompts.texts(), QStringList());

        const QList<CalendarMonth::Entry> entries =
            CalendarMonth::readEntries(db.c, day, CalendarMonth::Show(0), QStringLiteral("h:mm AP"), db.holidayCardTypeId());
        QStringList onTheDay;
        for (const CalendarMonth::Entry &entry : entries)
            if (entry.date == day)
                onTheDay << entry.text;
        QCOMPARE(onTheDay.size(), 5); // birthday, anniversary, event, occasion, task
    }
};

QTEST_MAIN(TimeZonesTest)

#include "tst_timezones.moc"
