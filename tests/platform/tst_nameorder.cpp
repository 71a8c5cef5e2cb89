#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/nameorder.h"
#include "platform/recordset.h"
#include "support/testsupport.h"

#include <QLocale>
#include <QTest>

#include <algorithm>

namespace {

QStringList nameOrderReversed(QStringList names)
{
    std::reverse(names.begin(), names.end());
    return names;
}

// The names as a statement orders them through the connection's collation.
QStringList nameOrderInSql(Connection &c, const QStringList &names)
{
    c.execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS SortedNames (Name TEXT)"));
    c.execute(QStringLiteral("DELETE FROM SortedNames"));
    for (const QString &name : names)
        c.execute(QStringLiteral("INSERT INTO SortedNames (Name) VALUES (?)"), {name});
    QStringList out;
    const Recordset rows = c.query(QStringLiteral("SELECT Name FROM SortedNames ORDER BY Name COLLATE USERLOCALE, Name COLLATE BINARY"));
    for (const QVariantList &row : rows.rows())
        out << row.at(0).toString();
    return out;
}

} // namespace

class NameOrderTest : public QObject
{
    Q_OBJECT
private slots:
    void namesInTheLanguagesOrder_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("sorted");
        QTest::newRow("German umlauts with their letters") << "de_DE"
            << QStringList{"Äpfelbaum", "Bäcker", "Brüning", "Öztürk", "Schäfer", "Schröder", "Yılmaz", "Zander"};
        QTest::newRow("German, letter case aside") << "de_DE" << QStringList{"Çelik", "de Vries", "DeWitt", "Dole", "Zander"};
        QTest::newRow("French accents after the letters") << "fr_FR"
            << QStringList{"Bâtard", "Béranger", "Bréchet", "Brûlé", "Côté", "Cotte"};
        QTest::newRow("French, letter case aside") << "fr_FR" << QStringList{"dupont", "Durand", "Écuyer", "Émile", "Zola"};
        QTest::newRow("English with foreign names") << "en_US"
            << QStringList{"Äpfelbaum", "apple", "Ben-David", "Bender", "Çelik", "Öztürk", "Yılmaz", "Zander"};
        QTest::newRow("English, letter case aside") << "en_US" << QStringList{"Dahl", "de Vries", "DeWitt", "MacLeod", "McAdam"};
        QTest::newRow("Swedish letters after Z") << "sv_SE" << QStringList{"Andersson", "Zetterberg", "Åberg", "Ängström", "Östberg"};
        QTest::newRow("Hebrew in its alphabet, before Latin") << "he_IL"
            << QStringList{"אלון", "בן-דוד", "גולן", "כהן", "שטרן", "Adler", "Zander"};
        QTest::newRow("C: by character codes, letter case aside") << "C" << QStringList{"Adler", "bauer", "Zander", "Äpfelbaum"};
        QTest::newRow("C: a sign coded between the capitals and the small letters, before the letters")
            << "C" << QStringList{"Mac Leod", "Mac_Leod", "MacAdam", "macy", "MacZ", "Mac~", "M\u00e4c"};
    }
    // The order is the same through the shared comparison, through sort keys and through a
    // statement's collation, whatever order the names came in.
    void namesInTheLanguagesOrder()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, sorted);
        const DefaultLocale language(locale);
        const QStringList given = nameOrderReversed(sorted);

        QStringList byKeys = given;
        NameOrder::sort(byKeys);
        QCOMPARE(byKeys, sorted);

        QStringList byCompare = given;
        std::sort(byCompare.begin(), byCompare.end(), NameOrder::less);
        QCOMPARE(byCompare, sorted);

        TestDatabase fixture;
        CDBConnection db;
        QCOMPARE(nameOrderInSql(db.DBConnection(), given), sorted);
    }

    // Ranking keys each distinct text once; repeated texts and texts equal but for letter case
    // share a rank, and ranks order as the texts' keys do.
    void ranksOrderAsTheKeys_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("ranks");
        QTest::newRow("repeats share a rank") << "en_US" << QStringList{"Baron", "Adler", "Baron", "Zander", "Adler"}
                                              << QList<int>{1, 0, 1, 2, 0};
        QTest::newRow("letter case aside") << "en_US" << QStringList{"ben", "Ben", "BEN", "Ben David", "Amy"}
                                           << QList<int>{1, 1, 1, 2, 0};
        QTest::newRow("German umlaut with its letter") << "de_DE" << QStringList{"B\u00E4r", "\u00C4rger", "Arger", "Zorn"}
                                                       << QList<int>{2, 1, 0, 3};
        QTest::newRow("Swedish letter after Z") << "sv_SE" << QStringList{"\u00C5berg", "Zorn", "Aberg"} << QList<int>{2, 1, 0};
        QTest::newRow("empty and null alike") << "en_US" << QStringList{"Jr.", QString(), "", "III"} << QList<int>{2, 0, 0, 1};
        QTest::newRow("C: by character codes, letter case aside") << "C" << QStringList{"bauer", "Adler", "BAUER", "\u00C4pfel"}
                                                                  << QList<int>{1, 0, 1, 2};
    }
    void ranksOrderAsTheKeys()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, ranks);
        const DefaultLocale language(locale);
        NameOrder::Ranking ranking;
        QList<int> ids;
        for (const QString &text : texts)
            ids << ranking.add(text);
        ranking.rank();
        QList<int> ranked;
        for (const int id : ids)
            ranked << ranking.rankOf(id);
        QCOMPARE(ranked, ranks);
    }

    // Sorting by ranks keeps the order of sorting by the texts: equal texts of other letter case
    // by their characters (sortBy) or as they came (collateBy), a null text first (collateBy).
    void sortingByRanksKeepsTheTextsOrder_data()
    {
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<QStringList>("sorted");
        QTest::addColumn<QStringList>("collated");
        QTest::newRow("letter case") << QStringList{"ben", "Baron", "BEN", "Ben", "baron", "Adler"}
                                     << QStringList{"Adler", "Baron", "baron", "BEN", "Ben", "ben"}
                                     << QStringList{"Adler", "Baron", "baron", "ben", "BEN", "Ben"};
        QTest::newRow("null first only when collated") << QStringList{"Zander", "", QString(), "Adler", ""}
                                                       << QStringList{"", QString(), "", "Adler", "Zander"}
                                                       << QStringList{QString(), "", "", "Adler", "Zander"};
    }
    void sortingByRanksKeepsTheTextsOrder()
    {
        QFETCH(QStringList, given);
        QFETCH(QStringList, sorted);
        QFETCH(QStringList, collated);
        const DefaultLocale language(QStringLiteral("en_US"));
        const auto itself = [](const QString &text) { return text; };
        QStringList bySort = given;
        NameOrder::sortBy(bySort, itself);
        QCOMPARE(bySort, sorted);
        QStringList byCollation = given;
        NameOrder::collateBy(byCollation, itself);
        QCOMPARE(byCollation, collated);
        const auto nulls = [](const QStringList &texts) {
            QList<bool> isNull;
            for (const QString &text : texts)
                isNull << text.isNull();
            return isNull;
        };
        QCOMPARE(nulls(byCollation), nulls(collated));
    }

    void sectionLetters_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("letter");
        QTest::newRow("German umlaut under its letter") << "de_DE" << "Äpfelbaum" << "A";
        QTest::newRow("German cedilla under its letter") << "de_DE" << "Çelik" << "C";
        QTest::newRow("German small letter in capitals") << "de_DE" << "öztürk" << "O";
        QTest::newRow("German sharp s") << "de_DE" << "ßler" << "S";
        QTest::newRow("French accent under its letter") << "fr_FR" << "Écuyer" << "E";
        QTest::newRow("English particle") << "en_US" << "de Vries" << "D";
        QTest::newRow("English foreign name") << "en_US" << "Øberg" << "Ø";
        QTest::newRow("Swedish letter of its own") << "sv_SE" << "Ängström" << "Ä";
        QTest::newRow("Turkish letter of its own") << "tr_TR" << "Çelik" << "Ç";
        QTest::newRow("Hebrew") << "he_IL" << "כהן" << "כ";
        QTest::newRow("C: the character itself") << "C" << "Äpfelbaum" << "Ä";
        QTest::newRow("empty") << "de_DE" << "" << "";
    }
    void sectionLetters()
    {
        QFETCH(QString, locale);
        QFETCH(QString, name);
        QFETCH(QString, letter);
        const DefaultLocale language(locale);
        QCOMPARE(NameOrder::sectionLetter(name), letter);
        TestDatabase fixture;
        CDBConnection db;
        QCOMPARE(db.DBConnection().scalar(QStringLiteral("SELECT NameSection(?)"), {name}).toString(), letter);
    }

    // Any SQLite tool reads the file: no table, index or view of it names the program's collation.
    void storedSchemaNamesNoCollationOfTheProgram()
    {
        TestDatabase fixture;
        CDBConnection db;
        QCOMPARE(db.DBConnection()
                     .scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE sql LIKE ?"),
                             {QStringLiteral("%") + QLatin1String(NameOrder::collation) + QStringLiteral("%")})
                     .toInt(),
                 0);
    }
};

QObject *createNameOrderTest() { return new NameOrderTest; }

#include "tst_nameorder.moc"
