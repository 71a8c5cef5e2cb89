#include "contacts/model/nextoccurrence.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/dbvalue.h"
#include "support/testsupport.h"

#include <QTest>

#include <sqlite3.h>

namespace {

// A fresh database whose clock stands on `today`, with one household: a head and a child.
struct DatesDb
{
    TestDatabase fixture;
    CDBConnection db;
    Connection &c = db.DBConnection();
    qint32 group = 0;
    qint32 head = 0;

    explicit DatesDb(const QDate &today) : fixture(QDateTime(today, QTime(10, 0)))
    {
        c.execute(QStringLiteral("INSERT INTO GroupIDs (Category) VALUES ('Friends')"));
        group = qint32(c.lastInsertId());
        head = person(0, QStringLiteral("David"));
    }

    qint32 person(int type, const QString &first, const QDate &birthday = QDate(), bool guestOf = false)
    {
        c.execute(QStringLiteral("INSERT INTO GuestNames (GroupID, Type, GFName, GLName, Birthday, GuestOf) VALUES (?, ?, ?, 'Cohen', ?, ?)"),
                  {group, type, first, birthday, guestOf});
        return qint32(c.lastInsertId());
    }

    // The occurrence rows of the person (birthdays) or the household (anniversaries), oldest first:
    // "2027-02-14", with " called" and " gift <description>" when tracked.
    QStringList occurrences(bool anniversary, qint32 key)
    {
        const Recordset rows = c.query(anniversary ? QStringLiteral("SELECT Anniversary, Called, GiftSent, GiftDescription FROM Anniversaries "
                                                                    "WHERE GroupID = ? ORDER BY Anniversary")
                                                   : QStringLiteral("SELECT Birthday, Called, GiftSent, GiftDescription FROM Birthdays "
                                                                    "WHERE GuestID = ? ORDER BY Birthday"),
                                       {key});
        QStringList out;
        for (int r = 0; r < rows.recordCount(); ++r) {
            QString text = DbValue::toDate(rows.at(r, 0)).toString(Qt::ISODate);
            if (DbValue::toBool(rows.at(r, 1)))
                text += QStringLiteral(" called");
            if (DbValue::toBool(rows.at(r, 2)))
                text += QStringLiteral(" gift ") + DbValue::toText(rows.at(r, 3));
            out << text;
        }
        return out;
    }

    void addOccurrence(bool anniversary, qint32 key, const QString &row)
    {
        const QStringList parts = row.split(QLatin1Char(' '));
        const bool called = parts.contains(QStringLiteral("called"));
        const qsizetype gift = parts.indexOf(QStringLiteral("gift"));
        c.execute(anniversary ? QStringLiteral("INSERT INTO Anniversaries (GroupID, Anniversary, Called, GiftSent, GiftDescription) "
                                               "VALUES (?, ?, ?, ?, ?)")
                              : QStringLiteral("INSERT INTO Birthdays (GuestID, Birthday, Called, GiftSent, GiftDescription) "
                                               "VALUES (?, ?, ?, ?, ?)"),
                  {key, QDate::fromString(parts.first(), Qt::ISODate), called, gift >= 0,
                   gift >= 0 ? QVariant(parts.value(gift + 1)) : QVariant()});
    }

    QDate storedDate(bool anniversary, qint32 key)
    {
        return DbValue::toDate(c.scalar(anniversary ? QStringLiteral("SELECT Anniversary FROM GroupIDs WHERE GroupID = ?")
                                                    : QStringLiteral("SELECT Birthday FROM GuestNames WHERE GuestID = ?"),
                                        {key}));
    }

    int totalChanges() { return sqlite3_total_changes(c.nativeHandle()); }
};

std::optional<QDate> optionalDate(const QDate &date)
{
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

QDate d(const char *iso)
{
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

} // namespace

class NextOccurrenceTest : public QObject
{
    Q_OBJECT
private slots:
    // A person's first birthday: where its coming row falls and the age shown, whole years completed.
    void firstBirthday_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("birthday");
        QTest::addColumn<QDate>("next");
        QTest::addColumn<int>("age");
        QTest::newRow("today is the birthday") << d("2027-06-10") << d("1980-06-10") << d("2027-06-10") << 47;
        QTest::newRow("yesterday, same month") << d("2027-06-10") << d("1980-06-09") << d("2028-06-09") << 47;
        QTest::newRow("tomorrow, same month") << d("2027-06-10") << d("2015-06-11") << d("2027-06-11") << 11;
        QTest::newRow("a later month") << d("2027-06-10") << d("1990-07-11") << d("2027-07-11") << 36;
        QTest::newRow("an earlier month") << d("2027-06-10") << d("2001-01-01") << d("2028-01-01") << 26;
        QTest::newRow("last day of the year") << d("2027-12-31") << d("2020-12-31") << d("2027-12-31") << 7;
        QTest::newRow("after the last day of the year") << d("2027-12-31") << d("2020-12-30") << d("2028-12-30") << 7;
        QTest::newRow("29 February ahead in a common year") << d("2027-02-10") << d("2012-02-29") << d("2027-03-01") << 14;
        QTest::newRow("29 February on 1 March of a common year") << d("2027-03-01") << d("2012-02-29") << d("2027-03-01") << 15;
        QTest::newRow("29 February passed, next year leap") << d("2027-03-02") << d("2012-02-29") << d("2028-02-29") << 15;
        QTest::newRow("29 February in a leap year") << d("2028-02-29") << d("2012-02-29") << d("2028-02-29") << 16;
        QTest::newRow("29 February, next year common") << d("2028-03-01") << d("2012-02-29") << d("2029-03-01") << 16;
        QTest::newRow("born today") << d("2027-06-10") << d("2027-06-10") << d("2027-06-10") << 0;
    }
    void firstBirthday()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, birthday);
        QFETCH(QDate, next);
        QFETCH(int, age);
        DatesDb t(today);
        const qint32 child = t.person(2, QStringLiteral("Ari"));
        for (const qint32 guest : {t.head, child}) {
            const NextOccurrence::StoredBirthday stored = NextOccurrence::storeBirthday(t.c, guest, birthday);
            QVERIFY(stored.changed);
            QCOMPARE(stored.nextOccurrence, next);
            QCOMPARE(stored.age, std::optional<int>(age));
            QCOMPARE(t.occurrences(false, guest), QStringList{next.toString(Qt::ISODate)});
            QCOMPARE(t.storedDate(false, guest), birthday); // the person keeps the date itself (29 February too)
        }
    }

    // Changing, clearing or keeping a date. Today is 10 June 2027; the date was 14 February and has
    // rows from last year and this year (both passed, tracked) and for next year. Rows dated today or
    // later are replaced; the passed ones keep their tracking; an unchanged date writes nothing.
    void replaceComingRows_data()
    {
        QTest::addColumn<bool>("anniversary");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QStringList>("after");
        const QStringList history{QStringLiteral("2026-02-14 called gift Book"), QStringLiteral("2027-02-14 called gift Flowers")};
        const QStringList before = history + QStringList{QStringLiteral("2028-02-14")};
        for (const bool anniversary : {false, true}) {
            const char *kind = anniversary ? "anniversary" : "birthday";
            QTest::addRow("%s moved later this year", kind)
                << anniversary << before << d("1999-07-20") << true << history + QStringList{QStringLiteral("2027-07-20")};
            QTest::addRow("%s moved earlier", kind)
                << anniversary << before << d("1999-03-01") << true << history + QStringList{QStringLiteral("2028-03-01")};
            QTest::addRow("%s cleared", kind) << anniversary << before << QDate() << true << history;
            QTest::addRow("%s moved to today, today's tracked row kept", kind)
                << anniversary << before + QStringList{QStringLiteral("2027-06-10 called")} << d("1999-06-10") << true
                << history + QStringList{QStringLiteral("2027-06-10 called")};
            QTest::addRow("%s moved off today, today's tracked row replaced", kind)
                << anniversary << history + QStringList{QStringLiteral("2027-06-10 called")} << d("1999-06-11") << true
                << history + QStringList{QStringLiteral("2027-06-11")};
            QTest::addRow("%s unchanged", kind) << anniversary << history + QStringList{QStringLiteral("2028-02-14 called")}
                                                << d("1999-02-14") << false
                                                << history + QStringList{QStringLiteral("2028-02-14 called")};
            QTest::addRow("%s same day in another year keeps the coming row's tracking", kind)
                << anniversary << history + QStringList{QStringLiteral("2028-02-14 gift Pen")} << d("2001-02-14") << true
                << history + QStringList{QStringLiteral("2028-02-14 gift Pen")};
            QTest::addRow("%s empty stays empty", kind) << anniversary << QStringList() << QDate() << false << QStringList();
        }
        QTest::addRow("birthday set where there were no rows") << false << QStringList() << d("1999-02-14") << true
                                                              << QStringList{QStringLiteral("2028-02-14")};
    }
    void replaceComingRows()
    {
        QFETCH(bool, anniversary);
        QFETCH(QStringList, before);
        QFETCH(QDate, date);
        QFETCH(bool, changed);
        QFETCH(QStringList, after);
        DatesDb t(d("2027-06-10"));
        const qint32 key = anniversary ? t.group : t.head;
        if (!before.isEmpty()) {
            t.c.execute(anniversary ? QStringLiteral("UPDATE GroupIDs SET Anniversary = ? WHERE GroupID = ?")
                                    : QStringLiteral("UPDATE GuestNames SET Birthday = ? WHERE GuestID = ?"),
                        {d("1999-02-14"), key});
        }
        for (const QString &row : before)
            t.addOccurrence(anniversary, key, row);
        const int changesBefore = t.totalChanges();

        const std::optional<QDate> value = optionalDate(date);
        QDate next;
        if (anniversary) {
            const NextOccurrence::StoredAnniversary stored = NextOccurrence::storeAnniversary(t.c, key, value);
            QCOMPARE(stored.changed, changed);
            next = stored.nextOccurrence;
        } else {
            const NextOccurrence::StoredBirthday stored = NextOccurrence::storeBirthday(t.c, key, value);
            QCOMPARE(stored.changed, changed);
            QCOMPARE(stored.age.has_value(), date.isValid());
            next = stored.nextOccurrence;
        }
        QCOMPARE(t.occurrences(anniversary, key), after);
        QCOMPARE(t.storedDate(anniversary, key), date);
        QCOMPARE(next.isValid(), date.isValid());
        if (!changed)
            QCOMPARE(t.totalChanges(), changesBefore);
    }

    // A failing step leaves the date and every row as they were.
    void failureWritesNothing_data()
    {
        QTest::addColumn<bool>("anniversary");
        QTest::newRow("birthday") << false;
        QTest::newRow("anniversary") << true;
    }
    void failureWritesNothing()
    {
        QFETCH(bool, anniversary);
        DatesDb t(d("2027-06-10"));
        const qint32 key = anniversary ? t.group : t.head;
        NextOccurrence::storeAnniversary(t.c, t.group, d("1999-02-14"));
        NextOccurrence::storeBirthday(t.c, t.head, d("1999-02-14"));
        t.addOccurrence(anniversary, key, QStringLiteral("2027-02-14 called"));
        t.c.execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                        .arg(anniversary ? QStringLiteral("Anniversaries") : QStringLiteral("Birthdays")));
        const QStringList rows = t.occurrences(anniversary, key);
        if (anniversary)
            QVERIFY_THROWS_EXCEPTION(DbError, NextOccurrence::storeAnniversary(t.c, key, d("1999-08-01")));
        else
            QVERIFY_THROWS_EXCEPTION(DbError, NextOccurrence::storeBirthday(t.c, key, d("1999-08-01")));
        QCOMPARE(t.c.transactionDepth(), 0);
        QCOMPARE(t.storedDate(anniversary, key), d("1999-02-14"));
        QCOMPARE(t.occurrences(anniversary, key), rows);
        QCOMPARE(rows, (QStringList{QStringLiteral("2027-02-14 called"), QStringLiteral("2028-02-14")}));
    }

    // The "Guest Of" placeholder never gets a birthday; a missing person or household is an error.
    void refusedOwners()
    {
        DatesDb t(d("2027-06-10"));
        const qint32 placeholder = t.person(1, QStringLiteral("Guest Of David"), QDate(), true);
        const NextOccurrence::StoredBirthday stored = NextOccurrence::storeBirthday(t.c, placeholder, d("1990-01-01"));
        QVERIFY(!stored.changed);
        QVERIFY(!t.storedDate(false, placeholder).isValid());
        QVERIFY(t.occurrences(false, placeholder).isEmpty());
        QVERIFY_THROWS_EXCEPTION(DbError, NextOccurrence::storeBirthday(t.c, placeholder + 100, d("1990-01-01")));
        QVERIFY_THROWS_EXCEPTION(DbError, NextOccurrence::storeAnniversary(t.c, t.group + 100, d("1990-01-01")));
        QCOMPARE(t.c.scalar(QStringLiteral("SELECT count(*) FROM Birthdays")).toInt()
                     + t.c.scalar(QStringLiteral("SELECT count(*) FROM Anniversaries")).toInt(),
                 0);
    }
};

QTEST_GUILESS_MAIN(NextOccurrenceTest)
#include "tst_nextoccurrence.moc"
