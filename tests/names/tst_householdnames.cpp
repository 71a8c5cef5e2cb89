/*
 * Checks how household names, invited members' names, ages and people records are read from the
 * database. Each test function makes its own NamesDb, fills it through that object's helpers or
 * plain SQL, calls Households or Module1 on the connection t.c and compares the result with
 * literal values. A function ending in _data supplies the rows for the function of the same name,
 * which QtTest runs once per row. Messages raised by the code under test are collected in
 * t.prompts.shown, so a test can demand silence or one exact text.
 */
#include "names/households.h"
#include "names/module1_names.h"
#include "namesfixture.h"
#include "widgets/module1_namelist.h"

#include <QListWidget>
#include <QTest>

class HouseholdNamesTest : public QObject
{
    Q_OBJECT
private slots:
    // The households the family-and-friends list does not hold yet; another event's rows do not count.
    void householdsNotOnFamilyAndFriends()
    {
        NamesDb t;
        const qint32 listed = t.household();
        const qint32 elsewhere = t.household();
        // This household gets no PartyDetails row at all, while the one before it gets a row for
        // the gala only. Both have to be reported, so the query must match on the party's ID and
        // not just ask whether a household has some row.
        const qint32 alone = t.household();
        const qint32 friendsList = 2; // the shipped family-and-friends party
        const qint32 gala = t.party(QStringLiteral("Gala"), 0, 0);
        for (const auto &[party, group] : {std::pair{friendsList, listed}, std::pair{gala, elsewhere}})
            t.c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID) VALUES (?, ?)"), {party, group});
        const QList<qint32> missing = Households::notOnFamilyAndFriends(t.c, friendsList);
        // The checks ask for single IDs instead of comparing the whole list, so further households
        // in the result would not fail the test.
        QVERIFY(!missing.contains(listed));
        QVERIFY(missing.contains(elsewhere));
        QVERIFY(missing.contains(alone));
    }

    void adultNames()
    {
        NamesDb t;
        // Builds one household from lists of first name, last name, suffix and role. Trailing
        // parts may be left out, because QStringList::value gives an empty string past the end.
        const auto add = [&](const QString &category, bool mine, std::initializer_list<QStringList> people) {
            const qint32 g = t.household({}, category, mine);
            int type = 0;
            for (const QStringList &p : people) {
                const bool guestOf = p.value(3) == QLatin1String("guest");
                // The role "child" forces type 2. A "guest" keeps the type of its position and
                // only gets the guest mark, so {"John"}, {"Guest Of John", guest} gives types 0
                // and 1.
                t.person(g, p.value(3) == QLatin1String("child") ? 2 : type, QString(), p.value(0), p.value(1), p.value(2),
                         QString(), guestOf);
                // The first person listed is the primary one (type 0); whoever follows without the
                // child role is the partner (type 1).
                type = 1;
            }
            return g;
        };
        const qint32 same = add(QStringLiteral("Friends"), false, {{"John", "Smith"}, {"Mary", "Smith"}});
        const qint32 other = add(QStringLiteral("Friends"), false, {{"John", "Smith"}, {"Mary", "Jones"}});
        // Last names are compared with regard to case: "smith" is not "Smith", so the partner's
        // last name is written out as "John and Mary smith".
        const qint32 lower = add(QStringLiteral("Family"), false, {{"John", "Smith"}, {"Mary", "smith"}});
        // The suffix belongs to the head's last name in the entry and does not make the partner's
        // "Smith" count as a different name: "Smith Jr., John and Mary".
        const qint32 suffix = add(QStringLiteral("Family"), false, {{"John", "Smith", "Jr."}, {"Mary", "Smith"}});
        const qint32 guest = add(QStringLiteral("Family"), false, {{"John", "Smith"}, {"Guest Of John", "Smith", "", "guest"}});
        const qint32 quote = add(QStringLiteral("Say \"Hi\""), false, {{"Bob", "O'Neil"}});
        const qint32 hebrew = add(QStringLiteral("Family"), false, {{"יוסף", "כהן"}, {"שרה", "כהן"}});
        // No ID is kept, because a household with nothing but a child must not appear in the
        // expected lists below.
        add(QStringLiteral("Family"), false, {{"Kid", "Alone", "", "child"}});
        // a partner without a first name (a title split on import): no "and" at the end
        const qint32 untitled = add(QStringLiteral("Imported"), false, {{"Ori", "Ben-David"}, {"", "Ben-David"}});
        // A first name of one blank counts as missing, but the differing last name is still worth
        // naming, hence "Katz, Yosef and Levi".
        const qint32 lastOnly = add(QStringLiteral("Imported"), false, {{"Yosef", "Katz"}, {" ", "Levi"}});
        const qint32 mine = add(QStringLiteral("Family"), true, {{"Me", "Myself"}});

        // The list as GetAdultNames fills it; AdultNames, which the family screen reads, must give the same.
        QStringList disagreements;
        // Runs both readers for one category and returns the widget's entries as "text#household
        // ID", so that one comparison covers the text, the ID stored under Qt::UserRole and the
        // order.
        const auto entries = [&](const QString &category, bool myFamily) {
            QListWidget list;
            // This item must be gone afterwards: a successful fill replaces the old content and
            // does not append to it.
            list.addItem(QStringLiteral("stale"));
            Module1::GetAdultNames(list, t.c, 0, category, myFamily);
            QStringList out;
            for (int i = 0; i < list.count(); ++i)
                out << list.item(i)->text() + QLatin1Char('#') + list.item(i)->data(Qt::UserRole).toString();
            QStringList read;
            for (const Module1::AdultName &name : Module1::AdultNames(t.c, category, myFamily))
                read << name.text + QLatin1Char('#') + QString::number(name.groupId);
            // Differences are only collected here and checked at the end of the test, since
            // QCOMPARE returns without a value on failure and so cannot be used in a lambda that
            // returns a list.
            if (read != out)
                disagreements << category + QStringLiteral(": ") + read.join(QLatin1Char('|'));
            return out;
        };
        const auto entry = [](const char *text, qint32 id) { return QString::fromUtf8(text) + QLatin1Char('#') + QString::number(id); };
        // "*?~" stands for every category. The user's own household is missing from this result
        // because the last argument is false; the same call with true finds only that one.
        QCOMPARE(entries(QStringLiteral("*?~"), false),
                 (QStringList{entry("Smith, John and Mary", same), entry("Smith, John and Mary Jones", other),
                              entry("Smith, John and Mary smith", lower), entry("Smith Jr., John and Mary", suffix),
                              entry("Smith, John", guest), entry("O'Neil, Bob", quote), entry("כהן, יוסף and שרה", hebrew),
                              entry("Ben-David, Ori", untitled), entry("Katz, Yosef and Levi", lastOnly)}));
        // The category is matched without regard to case: "friends" finds the households stored
        // under "Friends".
        QCOMPARE(entries(QStringLiteral("friends"), false),
                 (QStringList{entry("Smith, John and Mary", same), entry("Smith, John and Mary Jones", other)}));
        // A category with double quotes in it must neither break the query nor miss its household.
        QCOMPARE(entries(QStringLiteral("Say \"Hi\""), false), QStringList{entry("O'Neil, Bob", quote)});
        QCOMPARE(entries(QStringLiteral("*?~"), true), QStringList{entry("Myself, Me", mine)});
        QCOMPARE(disagreements, QStringList());
        QVERIFY(t.prompts.shown.isEmpty());
    }

    void adultNamesErrorKeepsTheList()
    {
        NamesDb t;
        QListWidget list;
        list.addItem(QStringLiteral("kept"));
        // Closing the connection makes the query fail, which is the only way this test reaches the
        // error branch.
        t.c.close();
        Module1::GetAdultNames(list, t.c, 0, QStringLiteral("*?~"), false);
        // The old item is still there, so the list may be cleared only once the names have been
        // read successfully.
        QCOMPARE(list.count(), 1);
        QCOMPARE(t.prompts.shown.size(), 1);
        // The error's number, then its plain reason, as every message with a number shows it.
        QCOMPARE(t.prompts.shown.first().text,
                 QStringLiteral("An Unexpected Error has occurred at in GetAdultNames: \n14 : The Kelvora database could not be opened.  "
                                "Check the data folder on the Options screen."));
    }

    void invitedGroupNames_data()
    {
        QTest::addColumn<QString>("invited"); // letters of the invited: J(ohn) M(ary) D(avid) S(arah)
        QTest::addColumn<QString>("primaryLast");
        QTest::addColumn<QString>("partnerLast");
        QTest::addColumn<QString>("expected");
        // A shared last name is written once, after both first names; the children follow with
        // first names only, joined by a comma.
        QTest::newRow("everyone") << "JMDS" << "Smith" << "Smith" << "John and Mary Smith and David, Sarah";
        QTest::newRow("different last names") << "JM" << "Smith" << "Jones" << "John Smith and Mary Jones";
        QTest::newRow("children only") << "DS" << "Smith" << "Smith" << "David, Sarah";
        QTest::newRow("John only") << "J" << "Smith" << "Smith" << "John Smith";
        // An adult without a last name is left out altogether, first name included: John
        // disappears and only "Mary Jones" remains. The next row shows the same for the partner.
        QTest::newRow("primary without last name") << "JM" << "" << "Jones" << "Mary Jones";
        QTest::newRow("partner without last name") << "JM" << "Smith" << "" << "John Smith";
        // With nobody nameable invited the result is a single blank, not an empty string, so
        // callers cannot test it with isEmpty().
        QTest::newRow("nobody") << "" << "Smith" << "Smith" << " ";
    }
    void invitedGroupNames()
    {
        QFETCH(QString, invited);
        QFETCH(QString, primaryLast);
        QFETCH(QString, partnerLast);
        QFETCH(QString, expected);
        NamesDb t;
        const qint32 event = t.party(QStringLiteral("Gala"));
        const qint32 g = t.household();
        // The entries of a braced list are evaluated from left to right, so the people are
        // inserted in the order J, M, D, S although the hash itself keeps no order.
        const QHash<QChar, qint32> people{
            {QLatin1Char('J'), t.person(g, 0, QStringLiteral("Mr."), QStringLiteral("John"), primaryLast)},
            {QLatin1Char('M'), t.person(g, 1, QStringLiteral("Mrs."), QStringLiteral("Mary"), partnerLast)},
            {QLatin1Char('D'), t.person(g, 2, QString(), QStringLiteral("David"), QStringLiteral("Smith"))},
            {QLatin1Char('S'), t.person(g, 2, QString(), QStringLiteral("Sarah"), QStringLiteral("Smith"))},
        };
        // A member without a first name is never named.
        t.invite(event, t.person(g, 2, QString(), QStringLiteral("  "), QStringLiteral("Smith")));
        // In the "nobody" row this loop does nothing, and the nameless member invited above is the
        // household's only invited person.
        for (QChar letter : invited)
            t.invite(event, people.value(letter));
        const qint32 partyGroup = t.partyGroup(event, g);
        QCOMPARE(Module1::GetInvitedGroupNames(partyGroup, t.c), expected);
    }

    void ages_data()
    {
        QTest::addColumn<QDate>("birthday");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("age"); // -1: none
        // 2024 - 2000 is 24, less one because 10 June comes before 20 June.
        QTest::newRow("before the birthday in its month") << QDate(2000, 6, 20) << QDate(2024, 6, 10) << 23;
        QTest::newRow("the day before") << QDate(2000, 6, 20) << QDate(2024, 6, 19) << 23;
        QTest::newRow("on the birthday") << QDate(2000, 6, 20) << QDate(2024, 6, 20) << 24;
        QTest::newRow("months after") << QDate(2000, 6, 20) << QDate(2024, 12, 31) << 24;
        QTest::newRow("first year, first of the month") << QDate(2000, 5, 20) << QDate(2001, 5, 1) << 0;
        QTest::newRow("born today") << QDate(2026, 12, 12) << QDate(2026, 12, 12) << 0;
        // Someone born on 29 February turns a year older on 1 March in a common year, not on 28
        // February.
        QTest::newRow("29 February, common year, 28th") << QDate(2000, 2, 29) << QDate(2001, 2, 28) << 0;
        QTest::newRow("29 February, common year, 1 March") << QDate(2000, 2, 29) << QDate(2001, 3, 1) << 1;
        QTest::newRow("29 February, leap year") << QDate(2000, 2, 29) << QDate(2004, 2, 29) << 4;
        // A default QDate is invalid and stands for an unknown birthday.
        QTest::newRow("no birthday") << QDate() << QDate(2024, 6, 10) << -1;
    }
    void ages()
    {
        QFETCH(QDate, birthday);
        QFETCH(QDate, day);
        QFETCH(int, age);
        const std::optional<int> computed = Households::ageOn(birthday, day);
        // -1 replaces the missing value, which keeps "no birthday" apart from an age of 0.
        QCOMPARE(computed.value_or(-1), age);

        // The SQL form agrees, by the program's clock.
        NamesDb t;
        // Neither age() nor ageSql() takes a day, so the clock is set to the row's day. The last
        // second of that day shows that the time does not push the age on.
        t.fixture.clock().set(QDateTime(day, QTime(23, 59, 59)));
        QCOMPARE(Households::age(birthday).value_or(-1), age);
        // ageSql gets the name of a column; the inner SELECT offers the bound birthday under that
        // name, so no table is needed.
        const QVariant sqlAge = t.c.scalar(QStringLiteral("SELECT ") + Households::ageSql(QStringLiteral("d"))
                                                  + QStringLiteral(" FROM (SELECT ? AS d)"),
                                              {birthday});
        QCOMPARE(sqlAge.isNull() ? -1 : sqlAge.toInt(), age);
    }

    void recordsAndPlaceholder()
    {
        NamesDb t;
        const qint32 g = t.household({QStringLiteral("1 Elm\r\nApt 2"), QStringLiteral("Town"), QVariant(), QVariant(), QVariant()});
        t.c.execute(QStringLiteral("INSERT INTO GuestNames (GroupID) VALUES (?)"), {g});
        // Ruth is inserted first but is the younger one, so the order checked below cannot come
        // from the order of insertion.
        t.person(g, 2, QString(), QStringLiteral("Ruth"), QStringLiteral("Cohen"), QString(), QString(), false, QDate(2015, 1, 1));
        t.person(g, 2, QString(), QStringLiteral("Dan"), QStringLiteral("Cohen"), QString(), QString(), false, QDate(2012, 1, 1));
        const auto household = Households::readHousehold(t.c, g);
        QVERIFY(household);
        QCOMPARE(household->Address, QStringLiteral("1 Elm\r\nApt 2"));
        QVERIFY(!household->MyFamily);
        QVERIFY(!household->LookUp);
        const QList<Households::Person> people = Households::readPeople(t.c, g);
        QCOMPARE(people.size(), 3);
        // A person inserted with its household alone is the primary person, with empty names.
        QCOMPARE(people.at(0).Type, int(Households::Primary));
        QVERIFY(!people.at(0).GuestOf);
        QCOMPARE(people.at(0).GFName, QString(""));
        QCOMPARE(people.at(1).GFName, QStringLiteral("Dan")); // the older child first
        // An unknown household ID gives an empty result, not a household with blank fields.
        QVERIFY(!Households::readHousehold(t.c, 9999));

        // The placeholder packs the host's title and first name into its first name, and the last
        // name and suffix into its last name.
        const Households::Person guest = Households::guestOfPlaceholder(g, QStringLiteral("Mr."), QStringLiteral("David"),
                                                                         QStringLiteral("Cohen"), QStringLiteral("Jr."));
        QCOMPARE(guest.GFName, QStringLiteral("Guest Of Mr. David"));
        QCOMPARE(guest.GLName, QStringLiteral("Cohen Jr."));
        QCOMPARE(guest.GCName, QStringLiteral("Guest"));
        QCOMPARE(guest.Type, int(Households::SignificantOther));
        QVERIFY(guest.GuestOf);
        // Without a suffix no blank may trail the last name.
        QCOMPARE(Households::guestOfPlaceholder(g, QString(), QStringLiteral("Ann"), QStringLiteral("Lee"), QString()).GLName,
                 QStringLiteral("Lee"));
    }
};

// The class is visible in this source only, so a runner gets its instance here. The object has no
// parent, and the caller has to delete it.
QObject *createHouseholdNamesTest()
{
    return new HouseholdNamesTest;
}

#include "tst_householdnames.moc"
