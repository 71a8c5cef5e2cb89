/*
 * Exercises date and reminder-window arithmetic, the passes that write each person's and
 * household's next birthday or anniversary, the upcoming events query, the holiday-card type
 * lookup and the saving of gift descriptions. Tests that need stored data build their own HomeDb
 * and work through its connection db.c, mostly with dates taken from the fixture's clock. A slot
 * ending in _data fills a table, and Qt Test runs the slot of the same name once per row. Two
 * tests guard the skipping of repeat passes from opposite sides: one makes a change between passes
 * and asks an unconditional insert whether a row is missing, the other uses triggers to show that
 * an unchanged repeat tries no insert.
 */
#include "homefixture.h"

#include "app/model/currentcontext.h"
#include "home/model/calendarmonth.h"
#include "home/model/history.h"
#include "home/model/reminders.h"
#include "platform/dberror.h"
#include "platform/transaction.h"

#include <sqlite3.h>

#include <QFile>

#include <QTest>

using namespace Reminders;

// What happens between two next-occurrence passes.
enum class Between {
    Nothing,
    // The one case that alters the date given to the second pass instead of the database.
    NextDay,
    BirthdayChanged,
    AnniversaryChanged,
    PersonAdded,
    RowsDeleted,
    RowMoved,
    PersonDeleted,
    RolledBack,
    ChangedElsewhere,
    TableMadeAgain
};

// A failed QCOMPARE or QVERIFY returns from the slot at once, so anything that must be released
// has to be released before the check. Inside a lambda the same macro would leave only the lambda.
class RemindersTest : public QObject
{
    Q_OBJECT

private slots:
    // The name lists run from Monday whatever the first day of the week is: the plain patterns
    // start their week on Sunday, yet their first weekday name is Monday. Code that lays out a
    // calendar header has to shift the names itself.
    void localeFirstDayAndNames()
    {
        const FixedLocalePatterns plain{{QStringLiteral("M/d/yyyy")}, {QStringLiteral("h:mm:ss tt")}};
        QCOMPARE(plain.firstDayOfWeek(), Qt::Sunday);
        QCOMPARE(plain.weekdayNames().first(), QStringLiteral("Monday"));
        QCOMPARE(plain.monthNames().last(), QStringLiteral("December"));
        const FixedLocalePatterns monday{{QStringLiteral("d.M.yyyy")}, {QStringLiteral("HH:mm:ss")}, Qt::Monday,
                                         {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"}};
        QCOMPARE(monday.firstDayOfWeek(), Qt::Monday);
        QCOMPARE(monday.weekdayNames().at(6), QStringLiteral("So"));
        // The system's names depend on the machine running the test, so only their number and the
        // absence of empty month names can be checked.
        const SystemLocalePatterns system;
        QCOMPARE(system.weekdayNames().size(), 7);
        QCOMPARE(system.monthNames().size(), 12);
        QVERIFY(!system.monthNames().contains(QString()));
    }

    // Units are 1 for days, 2 for months and 4 for years. A window counts a month as 31 days and a
    // year as 365, so 2 months give 2 * 31 = 62 and 3 years give 3 * 365 = 1095.
    void reminderWindow_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("unit");
        QTest::addColumn<qint64>("days");
        QTest::addColumn<QString>("word");
        QTest::newRow("7 days") << 7 << 1 << qint64(7) << "days";
        QTest::newRow("1 day") << 1 << 1 << qint64(1) << "day";
        QTest::newRow("2 months") << 2 << 2 << qint64(62) << "months";
        QTest::newRow("1 month") << 1 << 2 << qint64(31) << "month";
        QTest::newRow("1 year") << 1 << 4 << qint64(365) << "year";
        QTest::newRow("3 years") << 3 << 4 << qint64(1095) << "years";
        QTest::newRow("unit 0 counts as days") << 5 << 0 << qint64(5) << "days";
        // The cast comes before the multiplication because the product, 783831531155, does not fit
        // in 32 bits; the function under test has to widen at the same point.
        QTest::newRow("largest number of years, in 64 bits") << 2147483647 << 4 << qint64(2147483647) * 365 << "years";
        QTest::newRow("negative") << -3 << 1 << qint64(-3) << "days";
    }
    // Asks for the same window in both forms. With the last argument false the result is a total
    // in days with the unit "d"; with true it is the stored number with a word that is singular
    // for 1 and plural otherwise.
    void reminderWindow()
    {
        QFETCH(int, number);
        QFETCH(int, unit);
        QFETCH(qint64, days);
        QFETCH(QString, word);
        HomeDb db;
        db.setWindow("Tasks", number, unit, 2, 2);
        // No row expects -1, so an output the call failed to write cannot pass for a result.
        qint64 up = -1, past = -1;
        QString upUnit, pastUnit;
        QVERIFY(GetReminderWindow(db.c, Tasks, up, upUnit, past, pastUnit, false));
        QCOMPARE(up, days);
        QCOMPARE(upUnit, QStringLiteral("d"));
        // The past window is stored as 2 months in every row, hence 2 * 31 = 62 whatever the
        // upcoming one is.
        QCOMPARE(past, qint64(62));
        QCOMPARE(pastUnit, QStringLiteral("d"));
        QVERIFY(GetReminderWindow(db.c, Tasks, up, upUnit, past, pastUnit, true));
        QCOMPARE(up, qint64(number));
        QCOMPARE(upUnit, word);
    }

    // A kind without a window makes the call return false and leave the caller's upcoming values
    // as they were, so callers may preset defaults. The 11 and "x" are arbitrary marks that show
    // whether anything was overwritten.
    void reminderWindowOfAnotherKindLeavesTheOutputs()
    {
        HomeDb db;
        qint64 up = 11, past = 12;
        QString upUnit = QStringLiteral("x"), pastUnit = QStringLiteral("y");
        QVERIFY(!GetReminderWindow(db.c, 2, up, upUnit, past, pastUnit, false));
        QCOMPARE(up, qint64(11));
        QCOMPARE(upUnit, QStringLiteral("x"));
        // Kind 8 has a window and kind 32 has none; readWindow tells them apart by an empty
        // optional, which must be tested before it is dereferenced.
        QVERIFY(readWindow(db.c, 8).has_value());
        QVERIFY(!readWindow(db.c, 32).has_value());
    }

    // Here months and years are calendar steps, unlike the fixed day counts of the reminder
    // window. One year from 12 December 2027 is 12 December 2028, 366 days on; adding 365 days
    // would stop at 11 December.
    void movedDate_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<qint64>("number");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QDate>("to");
        QTest::newRow("2 calendar months") << QDate(2026, 12, 12) << qint64(2) << 2 << QDate(2027, 2, 12);
        // February 2027 has no 31st, so the day falls back to the 28th and does not spill over
        // into March.
        QTest::newRow("month end clamps") << QDate(2026, 12, 31) << qint64(2) << 2 << QDate(2027, 2, 28);
        QTest::newRow("a year across a leap day") << QDate(2027, 12, 12) << qint64(1) << 4 << QDate(2028, 12, 12);
        QTest::newRow("29 February plus a year") << QDate(2028, 2, 29) << qint64(1) << 4 << QDate(2029, 2, 28);
        QTest::newRow("back 7 days") << QDate(2026, 12, 12) << qint64(-7) << 1 << QDate(2026, 12, 5);
        QTest::newRow("unit 0 as days") << QDate(2026, 12, 12) << qint64(3) << 0 << QDate(2026, 12, 15);
        // Results are held between 1 January 100 and 31 December 9999. A huge number must end at
        // one of these limits, not wrap round or give an invalid date.
        QTest::newRow("beyond the last day") << QDate(2026, 12, 12) << qint64(2147483647) << 4 << QDate(9999, 12, 31);
        QTest::newRow("before the first day") << QDate(2026, 12, 12) << -qint64(2147483647) << 2 << QDate(100, 1, 1);
        // The day count is itself beyond 32 bits, so the limit has to hold for plain days as well
        // as for months and years.
        QTest::newRow("days beyond the last day") << QDate(2026, 12, 12) << qint64(2147483647) * 365 << 1 << QDate(9999, 12, 31);
    }
    void movedDate()
    {
        QFETCH(QDate, from);
        QFETCH(qint64, number);
        QFETCH(int, unit);
        QFETCH(QDate, to);
        // The qualifier is needed because the slot has the same name and, inside the class, hides
        // the function from the namespace.
        QCOMPARE(Reminders::movedDate(from, number, unit), to);
    }

    // The clock stands at 12 December 2026.
    void nextBirthdays_data()
    {
        QTest::addColumn<QDate>("born");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("written");
        QTest::newRow("later this year") << QDate(1970, 12, 20) << QDate(2026, 12, 12) << QDate(2026, 12, 20);
        // The day itself still counts as the next occurrence; the date moves to next year only
        // once it has passed.
        QTest::newRow("today: this year") << QDate(1970, 12, 12) << QDate(2026, 12, 12) << QDate(2026, 12, 12);
        QTest::newRow("yesterday: next year") << QDate(1970, 12, 11) << QDate(2026, 12, 12) << QDate(2027, 12, 11);
        // In a common year 29 February is kept on 1 March. This differs from movedDate, which
        // takes 29 February plus a year to 28 February, so the two rules cannot share one helper.
        QTest::newRow("29 February, common year") << QDate(2000, 2, 29) << QDate(2026, 12, 12) << QDate(2027, 3, 1);
        QTest::newRow("29 February, leap year") << QDate(2000, 2, 29) << QDate(2027, 12, 12) << QDate(2028, 2, 29);
    }
    void nextBirthdays()
    {
        QFETCH(QDate, born);
        QFETCH(QDate, today);
        QFETCH(QDate, written);
        HomeDb db;
        // The person and the household get the same date, so one expected value checks both
        // passes.
        const qint32 guest = db.bornOn(born);
        const qint32 couple = db.marriedOn(born);
        addNextBirthdays(db.c, today);
        addNextAnniversaries(db.c, today);
        // Comparing with a list of one element also proves that the pass wrote a single row for
        // this person.
        QCOMPARE(db.column(QStringLiteral("SELECT Birthday FROM Birthdays WHERE GuestID = ?"), {guest}),
                 QStringList{DbValue::dateText(written)});
        QCOMPARE(db.column(QStringLiteral("SELECT Anniversary FROM Anniversaries WHERE GroupID = ?"), {couple}),
                 QStringList{DbValue::dateText(written)});
    }

    void aSecondPassAddsNothingAndKeepsTracking()
    {
        HomeDb db;
        const qint32 guest = db.bornOn(QDate(1980, 12, 20));
        addNextBirthdays(db.c, db.today());
        // Called is set by hand so that a second pass which replaced the row, instead of leaving
        // it alone, would show up as a reset value. The expected text joins the two columns with a
        // bar.
        db.c.execute(QStringLiteral("UPDATE Birthdays SET Called = -1"));
        addNextBirthdays(db.c, db.today());
        QCOMPARE(db.column(QStringLiteral("SELECT Birthday, Called FROM Birthdays WHERE GuestID = ?"), {guest}),
                 QStringList{QStringLiteral("2026-12-20 00:00:00|-1")});
    }

    // Two passes with a change between them: the second leaves nothing for the unconditional
    // statement to add, so the rows are those every pass wrote before a repeat was skipped.
    void aRepeatPassFollowsEveryChange_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("nothing") << int(Between::Nothing);
        QTest::newRow("the next day") << int(Between::NextDay);
        QTest::newRow("a birthday changed") << int(Between::BirthdayChanged);
        QTest::newRow("an anniversary changed") << int(Between::AnniversaryChanged);
        QTest::newRow("a person added") << int(Between::PersonAdded);
        QTest::newRow("occurrence rows deleted") << int(Between::RowsDeleted);
        QTest::newRow("an occurrence row moved") << int(Between::RowMoved);
        QTest::newRow("a person deleted") << int(Between::PersonDeleted);
        QTest::newRow("a change rolled back") << int(Between::RolledBack);
        QTest::newRow("a birthday changed through another connection") << int(Between::ChangedElsewhere);
        QTest::newRow("the table made again") << int(Between::TableMadeAgain);
    }
    // Runs both passes, makes one change, runs them again and then lets plain inserts look for
    // gaps. It checks that no needed row is missing; it does not object to older rows that remain.
    void aRepeatPassFollowsEveryChange()
    {
        QFETCH(int, change);
        HomeDb db;
        const qint32 ann = db.bornOn(QDate(1980, 12, 20), QStringLiteral("Ann"));
        // Ben's birthday and the couple's anniversary fall on the clock's own day. For the
        // next-day case their occurrence moves from 12 December 2026 to 12 December 2027, while
        // Ann's stays at 20 December 2026, so a pass that ignored the new date would leave two
        // rows missing.
        const qint32 ben = db.bornOn(db.today().addYears(-40), QStringLiteral("Ben"));
        const qint32 couple = db.marriedOn(db.today().addYears(-20));
        db.marriedOn(QDate(1999, 6, 1), QStringLiteral("Cole, Cy and Di"));
        const auto pass = [&](const QDate &today) {
            addNextBirthdays(db.c, today);
            addNextAnniversaries(db.c, today);
        };
        pass(db.today());
        QDate secondDay = db.today();
        switch (Between(change)) {
        case Between::Nothing: break;
        case Between::NextDay: secondDay = db.today().addDays(1); break;
        // Ann now needs a row for 24 December 2026. The primary key covers person and date, so it
        // can stand beside the one for the 20th.
        case Between::BirthdayChanged:
            db.c.execute(QStringLiteral("UPDATE GuestNames SET Birthday = ? WHERE GuestID = ?"), {QDate(1980, 12, 24), ann});
            break;
        case Between::AnniversaryChanged:
            db.c.execute(QStringLiteral("UPDATE GroupIDs SET Anniversary = ? WHERE GroupID = ?"), {QDate(2001, 1, 2), couple});
            break;
        case Between::PersonAdded: db.bornOn(QDate(1990, 3, 4), QStringLiteral("Eve")); break;
        // All birthdays go but only one household's anniversary, so the second table is left
        // partly filled and a test for an empty table would not notice the gap.
        case Between::RowsDeleted:
            db.c.execute(QStringLiteral("DELETE FROM Birthdays"));
            db.c.execute(QStringLiteral("DELETE FROM Anniversaries WHERE GroupID = ?"), {couple});
            break;
        // Moving Ann's row to 2025 leaves the number of rows unchanged, so counting rows would not
        // reveal that her 2026 occurrence is gone.
        case Between::RowMoved:
            db.c.execute(QStringLiteral("UPDATE Birthdays SET Birthday = ? WHERE GuestID = ?"), {QDate(2025, 12, 20), ann});
            break;
        case Between::PersonDeleted: db.c.execute(QStringLiteral("DELETE FROM GuestNames WHERE GuestID = ?"), {ben}); break;
        // The braces end the transaction object's life before the second pass. No commit is
        // called, so the change is undone and Ann's birthday is 20 December again when the pass
        // runs.
        case Between::RolledBack: {
            Transaction uncommitted(db.c);
            db.c.execute(QStringLiteral("UPDATE GuestNames SET Birthday = ? WHERE GuestID = ?"), {QDate(1980, 12, 24), ann});
            break;
        }
        // SQLite's change counters belong to a connection, so a write through a second one does
        // not show in those of db.c. The second pass has to notice it by other means.
        case Between::ChangedElsewhere: {
            sqlite3 *other = nullptr;
            QCOMPARE(sqlite3_open_v2(QFile::encodeName(db.c.filePath()).constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
            // This statement bypasses the program's date binding, so the date is spelled out in
            // the text form the tables store.
            const QByteArray sql = QStringLiteral("UPDATE GuestNames SET Birthday = '1980-12-24 00:00:00' WHERE GuestID = %1")
                                       .arg(ann)
                                       .toUtf8();
            // The result is kept and the connection closed before the comparison, because a
            // failing QCOMPARE would return and leave the second connection open.
            const int code = sqlite3_exec(other, sql.constData(), nullptr, nullptr, nullptr);
            sqlite3_close_v2(other);
            QCOMPARE(code, SQLITE_OK);
            break;
        }
        case Between::TableMadeAgain:
            db.c.execute(QStringLiteral("CREATE TABLE BirthdaysKept AS SELECT * FROM Birthdays"));
            db.c.execute(QStringLiteral("DROP TABLE Birthdays"));
            // The new table has the same name but starts empty, so the second pass must write
            // every birthday again. The primary key has to be declared here too: the final check
            // relies on it to find a conflict, and without it the insert would add rows and not
            // return 0.
            db.c.execute(QStringLiteral("CREATE TABLE Birthdays (GuestID INTEGER NOT NULL, Birthday DATETIME NOT NULL, "
                                        "Called INTEGER NOT NULL DEFAULT 0, GiftSent INTEGER NOT NULL DEFAULT 0, "
                                        "DateGiftSent DATETIME, GiftDescription TEXT, PRIMARY KEY (GuestID, Birthday))"));
            db.c.execute(QStringLiteral("DROP TABLE BirthdaysKept"));
            break;
        }
        pass(secondDay);
        // The insert tries the occurrence of every person with a birthday, and rows already
        // present are skipped by the key. The returned count is therefore the number the second
        // pass missed: had Eve's row for 4 March 2027 been left out, it would be 1. The WHERE
        // clause also keeps SQLite from reading ON CONFLICT as a join condition after the SELECT.
        QCOMPARE(db.c.execute(QStringLiteral("INSERT INTO Birthdays (GuestID, Birthday) SELECT GuestID, NextOccurrence(Birthday, ?) "
                                             "FROM GuestNames WHERE Birthday IS NOT NULL ON CONFLICT DO NOTHING"),
                              {secondDay}),
                 0);
        QCOMPARE(db.c.execute(QStringLiteral("INSERT INTO Anniversaries (GroupID, Anniversary) SELECT GroupID, "
                                             "NextOccurrence(Anniversary, ?) FROM GroupIDs WHERE Anniversary IS NOT NULL "
                                             "ON CONFLICT DO NOTHING"),
                              {secondDay}),
                 0);
    }

    // A repeat on the same day with nothing changed does not work every occurrence out again.
    void aRepeatPassWithNothingChangedTriesNoRow()
    {
        HomeDb db;
        db.bornOn(QDate(1980, 12, 20));
        db.marriedOn(QDate(1999, 6, 1));
        db.c.execute(QStringLiteral("CREATE TEMP TABLE Tried (Kind TEXT)"));
        // A BEFORE INSERT trigger fires when a row is tried, even if the key conflict then drops
        // it. That exposes wasted work which the table's contents would not show. The trigger is
        // temporary because one in the main database could not write to a temporary table.
        db.c.execute(QStringLiteral("CREATE TEMP TRIGGER triedBirthday BEFORE INSERT ON main.Birthdays BEGIN "
                                    "INSERT INTO Tried VALUES ('b'); END"));
        db.c.execute(QStringLiteral("CREATE TEMP TRIGGER triedAnniversary BEFORE INSERT ON main.Anniversaries BEGIN "
                                    "INSERT INTO Tried VALUES ('a'); END"));
        const auto pass = [&] {
            addNextBirthdays(db.c, db.today());
            addNextAnniversaries(db.c, db.today());
        };
        pass();
        // The first pass must be seen trying one row of each kind; otherwise the zero at the end
        // could merely mean that the triggers never fire.
        QCOMPARE(db.column(QStringLiteral("SELECT Kind FROM Tried ORDER BY Kind")), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        // This delete is itself a write through db.c, so the second pass must still count as a
        // repeat after a change to an unrelated table.
        db.c.execute(QStringLiteral("DELETE FROM Tried"));
        pass();
        QCOMPARE(db.count(QStringLiteral("SELECT Count(*) FROM Tried")), 0);
    }

    // A null birth date gives no next occurrence, and the pass must neither add a row for the
    // person nor clear away one from an earlier year.
    void aPersonWithoutADateKeepsTheirRows()
    {
        HomeDb db;
        const qint32 guest = db.bornOn(QDate());
        db.birthdayRow(guest, QDate(2025, 3, 1));
        addNextBirthdays(db.c, db.today());
        QCOMPARE(db.column(QStringLiteral("SELECT Birthday FROM Birthdays WHERE GuestID = ?"), {guest}),
                 QStringList{QStringLiteral("2025-03-01 00:00:00")});
    }

    void aFailureWritesNothingOfThePass()
    {
        HomeDb db;
        db.bornOn(QDate(1980, 12, 20), QStringLiteral("Ann"));
        const qint32 second = db.bornOn(QDate(1981, 1, 5), QStringLiteral("Ben"));
        // Only Ben's row is refused, while Ann's would be accepted. The count of 0 at the end thus
        // shows that the pass is all or nothing and does not keep the rows that went in before the
        // failure.
        db.c.execute(QStringLiteral("CREATE TEMP TRIGGER refuseBen BEFORE INSERT ON Birthdays WHEN NEW.GuestID = %1 "
                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                         .arg(second));
        bool failed = false;
        try {
            addNextBirthdays(db.c, db.today());
        } catch (const DbError &error) {
            failed = true;
            // SQLite reports a row refused by RAISE as a constraint failure, as it does a
            // duplicate key, so the error class has to tell the two apart.
            QVERIFY(!error.isDuplicateKey());
            QVERIFY(error.nativeCode() != 0);
        }
        QVERIFY(failed);
        QCOMPARE(db.count(QStringLiteral("SELECT Count(*) FROM Birthdays")), 0);
    }

    // A kind's window is written to its own columns; a unit without a value keeps the stored one.
    void windowWrittenToItsKindOnly()
    {
        HomeDb db;
        const Reminders::Window birthdaysBefore = *Reminders::readWindow(db.c, Reminders::Birthdays);
        const Reminders::Window tasksBefore = *Reminders::readWindow(db.c, Reminders::Tasks);
        // The arguments are the upcoming number and unit, then the past number and unit. The
        // numbers are plain values and are written on each call; only the units can be left out.
        Reminders::writeWindow(db.c, Reminders::Anniversaries, 6, Reminders::Months, 2, std::nullopt);
        const Reminders::Window before = *Reminders::readWindow(db.c, Reminders::Anniversaries);
        QCOMPARE(before.upcomingNumber, 6);
        QCOMPARE(before.upcomingInterval, qint32(Reminders::Months));
        QCOMPARE(before.pastNumber, 2);
        // The omitted unit changes sides: the upcoming one must stay at months from the previous
        // call while its number goes from 6 to 3, and the past one becomes years.
        Reminders::writeWindow(db.c, Reminders::Anniversaries, 3, std::nullopt, 1, Reminders::Years);
        const Reminders::Window after = *Reminders::readWindow(db.c, Reminders::Anniversaries);
        QCOMPARE(after.upcomingInterval, qint32(Reminders::Months));
        QCOMPARE(after.pastInterval, qint32(Reminders::Years));
        QCOMPARE(after.upcomingNumber, 3);
        // The other kinds are compared with what was read before the first write, so the test does
        // not depend on the defaults in the fixture.
        QCOMPARE(Reminders::readWindow(db.c, Reminders::Birthdays)->upcomingNumber, birthdaysBefore.upcomingNumber);
        QCOMPARE(Reminders::readWindow(db.c, Reminders::Tasks)->pastNumber, tasksBefore.pastNumber);
        Reminders::writeWindow(db.c, 2, 9, std::nullopt, 9, std::nullopt); // no such kind: nothing written
        QCOMPARE(Reminders::readWindow(db.c, Reminders::Anniversaries)->upcomingNumber, 3);
    }

    // The events panel: no card occasion or list, past ones (and undated ones) left out when asked,
    // the days until each, by date or by name.
    void upcomingEventsOfThePanel_data()
    {
        QTest::addColumn<bool>("hidePast");
        QTest::addColumn<int>("sort");
        QTest::addColumn<QStringList>("events"); // name/days until
        // An event without a date has no day count, which turns into empty text after the slash.
        // It leads the list by date because SQLite sorts null before any value.
        QTest::newRow("all, by date") << false << 0 << QStringList{"Undated/", "Gala/-3", "Bar Mitzvah/10"};
        QTest::newRow("all, by name") << false << 1 << QStringList{"Bar Mitzvah/10", "Gala/-3", "Undated/"};
        QTest::newRow("past hidden") << true << 0 << QStringList{"Bar Mitzvah/10"};
    }
    void upcomingEventsOfThePanel()
    {
        QFETCH(bool, hidePast);
        QFETCH(int, sort);
        QFETCH(QStringList, events);
        HomeDb db;
        const QDateTime now = db.fixture.clock().now();
        const auto add = [&db](qint32 type, const char *name, const QVariant &date) {
            db.c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName, [Date]) VALUES (?, ?, ?)"),
                         {type, QLatin1String(name), date});
        };
        // A valid date with an empty time becomes midnight in Qt. The day counts still come out as
        // 10 and -3, so the time of day in now must not shift them.
        add(1, "Bar Mitzvah", QDateTime(db.today().addDays(10), QTime()));
        add(9, "Gala", QDateTime(db.today().addDays(-3), QTime()));
        add(9, "Undated", QVariant());
        // Five days ahead would put this occasion between Gala and Bar Mitzvah, or into the list
        // of coming events. It is in none of the expected lists, so it must be filtered out by its
        // type.
        db.occasion(QStringLiteral("Cards"), QDateTime(db.today().addDays(5), QTime()));
        const Reminders::SpecialTypes types{db.holidayCardTypeId(), 8, 7};
        QStringList listed;
        const Recordset rows = Reminders::upcomingEvents(db.c, now, types, hidePast, false, sort);
        for (int row = 0; row < rows.recordCount(); ++row)
            listed << rows.at(row, QStringLiteral("PartyName")).toString() + QLatin1Char('/')
                          + rows.at(row, QStringLiteral("DaysUntil")).toString();
        QCOMPARE(listed, events);
    }

    // Without a current event context the calendar takes the holiday-card type the database marks.
    void calendarsHolidayCardTypeAsMarked()
    {
        HomeDb db;
        QCOMPARE(CalendarMonth::holidayCardTypeId(db.c), 6);
        // Marks type 13 and clears the rest in one statement, so that no second marked type is
        // left to choose from.
        db.c.execute(QStringLiteral("UPDATE EventTypes SET IsHolidayCard = CASE EventTypeID WHEN 13 THEN -1 ELSE 0 END"));
        // The expected value depends on whether a context object exists in the process at this
        // moment. If one does, the answer stays 6 in spite of the new mark; if not, the table is
        // read and gives 13.
        QCOMPARE(CalendarMonth::holidayCardTypeId(db.c), CurrentContext::instance() ? 6 : 13);
    }

    // The history's gift description is stored as typed in the year's row of that person or
    // household only; the holiday cards' history has nothing to write.
    void historyGiftDescriptionInItsOwnRow_data()
    {
        QTest::addColumn<qint32>("type");
        QTest::addColumn<QString>("rows"); // the rows' table, key and date, as SELECT names them
        QTest::newRow("birthday") << qint32(History::Birthdays) << "Birthdays WHERE GuestID = ? ORDER BY Birthday";
        QTest::newRow("anniversary") << qint32(History::Anniversaries) << "Anniversaries WHERE GroupID = ? ORDER BY Anniversary";
    }
    void historyGiftDescriptionInItsOwnRow()
    {
        QFETCH(qint32, type);
        QFETCH(QString, rows);
        HomeDb db;
        const bool birthdays = type == History::Birthdays;
        const qint32 owner = birthdays ? db.bornOn(QDate(1970, 5, 3)) : db.marriedOn(QDate(2000, 5, 3));
        // Both owners share the date and each has rows for two years. A save that matched only the
        // date would also change the other owner, and one that matched only the owner would also
        // change 2026.
        const qint32 other = birthdays ? db.bornOn(QDate(1970, 5, 3), QStringLiteral("Ben")) : db.marriedOn(QDate(2000, 5, 3));
        for (const qint32 id : {owner, other}) {
            for (const int year : {2025, 2026})
                birthdays ? db.birthdayRow(id, QDate(year, 5, 3)) : db.anniversaryRow(id, QDate(year, 5, 3));
        }
        // The spaces around the text are deliberate: save must not trim them, and it returns the
        // value as stored.
        QCOMPARE(History::save(db.c, type, owner, QDate(2025, 5, 3), QStringLiteral("Gift Description"), QStringLiteral(" Flowers ")),
                 QVariant(QStringLiteral(" Flowers ")));
        const QString sql = QStringLiteral("SELECT GiftDescription FROM ") + rows;
        // The rows are sorted by date, so the first entry is 2025, the edited year, and the second
        // is 2026, which must still be null.
        QCOMPARE(db.column(sql, {owner}), (QStringList{QStringLiteral(" Flowers "), QStringLiteral("<null>")}));
        QCOMPARE(db.column(sql, {other}), (QStringList{QStringLiteral("<null>"), QStringLiteral("<null>")}));
        QCOMPARE(History::load(db.c, type, owner, QString()).recordCount(), 2);
        QVERIFY_THROWS_EXCEPTION(DbError, History::save(db.c, History::HolidayCards, owner, QDate(2025, 5, 3),
                                                        QStringLiteral("Gift Description"), QStringLiteral("x")));
        // Age is refused although the row exists, so a caller must expect DbError for a column
        // that cannot be edited as well as for a type with nothing to write.
        QVERIFY_THROWS_EXCEPTION(DbError, History::save(db.c, type, owner, QDate(2025, 5, 3), QStringLiteral("Age"), 3));
    }
};

// The class is defined in this source file, so a test runner gets it only as a QObject through
// this function. The caller owns the returned object.
QObject *createRemindersTest() { return new RemindersTest; }

#include "tst_reminders.moc"
