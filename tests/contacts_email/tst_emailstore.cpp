/*
 * Checks the queries behind the e-mail lists: which people and business contacts come back for a
 * category, in what order, and which categories are offered. A test sets up a TestDatabase, opens
 * a CDBConnection, inserts its own rows and passes that connection to EMailStore. Returned
 * recordsets are flattened to strings, so one comparison covers content and row order together.
 */
#include "contacts/model/emailstore.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "support/testsupport.h"

#include <QTest>

#include <algorithm>
#include <optional>

namespace {

// Three households (Friends, none, Family), one person with both addresses, one without any.
void emailStorePeople(Connection &c)
{
    const struct
    {
        QVariant category;
        const char *first, *last, *personal, *business;
    } people[] = {
        {QStringLiteral("Friends"), "Dina", "Levi", "dina@home", "dina@work"},
        {QVariant(), "Avi", "Baron", "avi@home", ""},
        {QStringLiteral("Family"), "Chana", "Levi", "", "chana@work"},
        {QStringLiteral("Family"), "Eli", "Adler", "", ""},
    };
    for (const auto &p : people) {
        // The person's insert takes its GroupID from lastInsertId(), so the household insert must
        // come right before it. The two "Family" people therefore live in two separate households.
        c.execute(QStringLiteral("INSERT INTO GroupIDs (Category) VALUES (?)"), {p.category});
        c.execute(QStringLiteral("INSERT INTO GuestNames (GroupID, Type, GFName, GLName, PersonalEMail, BusinessEMail) "
                                 "VALUES (?, 0, ?, ?, ?, ?)"),
                  {c.lastInsertId(), QString::fromLatin1(p.first), QString::fromLatin1(p.last), QString::fromLatin1(p.personal),
                   QString::fromLatin1(p.business)});
    }
}

QStringList emailStoreRows(const Recordset &rows)
{
    QStringList texts;
    for (const QVariantList &row : rows.rows()) {
        QStringList cells;
        // Starts at 1 to leave out the leading id, whose value depends on the insert: id, "Levi,
        // Dina", "dina@home", "Personal" becomes "Levi, Dina|dina@home|Personal".
        for (qsizetype i = 1; i < row.size(); ++i)
            cells << row.at(i).toString();
        texts << cells.join(QLatin1Char('|'));
    }
    return texts;
}

} // namespace

class EMailStoreTest : public QObject
{
    Q_OBJECT
private slots:
    void peopleOfACategory_data()
    {
        // Three kinds of filter: no value lists everyone, a null string lists households without a
        // category, any other text names a category.
        QTest::addColumn<std::optional<QString>>("category");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("all, one row per address, by name")
            << std::optional<QString>() << QStringList{"Baron, Avi|avi@home|Personal", "Levi, Chana|chana@work|Business",
                                                       "Levi, Dina|dina@home|Personal", "Levi, Dina|dina@work|Business"};
        // Eli is in "Family" too, but both his addresses are empty strings, so only Chana is left.
        QTest::newRow("a category in any letter case")
            << std::optional<QString>(QStringLiteral("FAMILY")) << QStringList{"Levi, Chana|chana@work|Business"};
        QTest::newRow("households without a category") << std::optional<QString>(QString())
                                                       << QStringList{"Baron, Avi|avi@home|Personal"};
        QTest::newRow("a category nobody has") << std::optional<QString>(QStringLiteral("Neighbours")) << QStringList{};
    }
    void peopleOfACategory()
    {
        QFETCH(std::optional<QString>, category);
        // Declared before the connection so that it is destroyed after it.
        TestDatabase fixture;
        CDBConnection db;
        emailStorePeople(db.DBConnection());
        QTEST(emailStoreRows(EMailStore::people(db.DBConnection(), category)), "rows");
    }

    void categoriesInUseJoinThePickList()
    {
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        emailStorePeople(c);
        // This household has no people; its category must be offered all the same.
        c.execute(QStringLiteral("INSERT INTO GroupIDs (Category) VALUES ('zz Carpool')"));
        const QStringList categories = EMailStore::householdCategories(c);
        QCOMPARE(categories.count(QStringLiteral("Family")), 1);
        QVERIFY(categories.contains(QStringLiteral("zz Carpool")));
        // A null and an empty QString compare equal, so either passes.
        QCOMPARE(categories.first(), QString()); // the households without a category
        QStringList sorted = categories;
        std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        QCOMPARE(categories, sorted);
    }

    void businessContactsOfACategory()
    {
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        c.execute(QStringLiteral("INSERT INTO BusinessCategories (BusinessCategoryID, BusinessCategoryName) VALUES (91, 'Music'), (92, 'Food')"));
        // Business 903 gets no row in CategoriesToBusinesses, so its contact is missing even from
        // the unfiltered list. Silent drops out for his empty address.
        c.execute(QStringLiteral("INSERT INTO Businesses (BusinessID, BusinessName) VALUES (901, 'Klezmer Kings'), (902, 'Bagel Barn'), (903, 'No Category')"));
        c.execute(QStringLiteral("INSERT INTO CategoriesToBusinesses (BusinessID, BusinessCategoryID) VALUES (901, 91), (902, 92)"));
        c.execute(QStringLiteral("INSERT INTO BusinessContacts (BusinessID, ContactName, EMail) VALUES "
                                 "(901, 'Moshe', 'moshe@kk'), (901, 'Aaron', 'aaron@kk'), (901, 'Silent', ''), (902, 'Rivka', 'rivka@bb'), "
                                 "(903, 'Loose', 'loose@nc')"));
        QCOMPARE(emailStoreRows(EMailStore::businessContacts(c, std::nullopt)),
                 (QStringList{"Bagel Barn|Rivka|rivka@bb", "Klezmer Kings|Aaron|aaron@kk", "Klezmer Kings|Moshe|moshe@kk"}));
        QCOMPARE(emailStoreRows(EMailStore::businessContacts(c, 91)),
                 (QStringList{"Klezmer Kings|Aaron|aaron@kk", "Klezmer Kings|Moshe|moshe@kk"}));
        const QList<EMailStore::BusinessCategory> categories = EMailStore::businessCategories(c);
        QStringList names;
        for (const EMailStore::BusinessCategory &category : categories)
            names << category.name;
        // Music has the lower id and is inserted first, so Food coming first shows an order by
        // name.
        QVERIFY(names.indexOf(QStringLiteral("Food")) < names.indexOf(QStringLiteral("Music")));
        // The names were copied in list order, so an index into them also fits the categories.
        QCOMPARE(categories.at(names.indexOf(QStringLiteral("Music"))).id, 91);
    }
};

QTEST_MAIN(EMailStoreTest)

#include "tst_emailstore.moc"
