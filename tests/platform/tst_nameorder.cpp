/*
 * Checks that names sort, rank, match by typed prefix and get a section letter by the rules of the
 * locale in force, and that sorting in the program and sorting in SQL statements agree. Most tests
 * are pairs of slots: one ending in _data fills a table of locales, inputs and expected results,
 * and its partner runs once per row after setting the locale. Input is scrambled before it is
 * sorted, so a sort that did nothing would fail. Where a faster sort has no expected list, it is
 * compared with a plain sort by both texts in full.
 */
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/nameorder.h"
#include "platform/recordset.h"
#include "support/testsupport.h"

#include <QLocale>
#include <QTest>

#include <algorithm>

namespace {

// Works on its own copy, so the caller's expected list stays as it was for the comparison
// afterwards.
QStringList nameOrderReversed(QStringList names)
{
    std::reverse(names.begin(), names.end());
    return names;
}

// The names as a statement orders them through the connection's collation.
QStringList nameOrderInSql(Connection &c, const QStringList &names)
{
    // A temporary table belongs to the connection and stays out of the database file. It may be
    // left from an earlier call on the same connection, so it is created only if absent and then
    // emptied.
    c.execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS SortedNames (Name TEXT)"));
    c.execute(QStringLiteral("DELETE FROM SortedNames"));
    for (const QString &name : names)
        c.execute(QStringLiteral("INSERT INTO SortedNames (Name) VALUES (?)"), {name});
    QStringList out;
    // Names that the locale's collation holds equal would otherwise come back in an unspecified
    // order; the second key settles them by their stored bytes.
    const Recordset rows = c.query(QStringLiteral("SELECT Name FROM SortedNames ORDER BY Name COLLATE USERLOCALE, Name COLLATE BINARY"));
    for (const QVariantList &row : rows.rows())
        out << row.at(0).toString();
    return out;
}

// An entry given as "name|the name as the text writes it|the rest".
NameOrder::NamedEntry namedEntryOf(const QString &entry)
{
    // Both bars must be there, as three parts are read. "Cohen|Cohen| Jr., David" gives the name
    // "Cohen", the text "Cohen Jr., David" and the length 5, which marks where the rest begins in
    // the text. "||, Abe" gives an empty name, the text ", Abe" and the length 0.
    const QStringList part = entry.split(QLatin1Char('|'));
    return NameOrder::NamedEntry{part.at(0), part.at(1) + part.at(2), part.at(1).size()};
}

// The entries sorted by their names and then their whole texts, each text keyed in full.
QStringList namedEntriesByBothTexts(QStringList entries)
{
    // This is the yardstick for sortByNameThenText: it takes no account of how long the written
    // name is and simply hands over name and whole text as two fields, the name first.
    NameOrder::sortByFields(entries, [](const QString &entry) {
        const NameOrder::NamedEntry named = namedEntryOf(entry);
        return std::array<QString, 2>{named.name, named.text};
    });
    return entries;
}

// Takes the list by value, so a test can hand the same unsorted list to this sort and to the
// yardstick.
QStringList namedEntriesSorted(QStringList entries)
{
    NameOrder::sortByNameThenText(entries, namedEntryOf);
    return entries;
}

} // namespace

// Qt Test runs the private slots as tests and pairs a slot with the one of the same name ending in
// _data. A row's values must follow the order of the addColumn calls, and QFETCH finds them by
// column name and type.
class NameOrderTest : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives a locale and the names already in their expected order; the test derives its
    // input from that list.
    void namesInTheLanguagesOrder_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("sorted");
        QTest::newRow("German umlauts with their letters") << "de_DE"
            << QStringList{"Äpfelbaum", "Bäcker", "Brüning", "Öztürk", "Schäfer", "Schröder", "Yılmaz", "Zander"};
        QTest::newRow("German, letter case aside") << "de_DE" << QStringList{"Çelik", "de Vries", "DeWitt", "Dole", "Zander"};
        // Accents count only after all the letters: "Côté" comes before "Cotte" because the fourth
        // letters, e and t, already decide.
        QTest::newRow("French accents after the letters") << "fr_FR"
            << QStringList{"Bâtard", "Béranger", "Bréchet", "Brûlé", "Côté", "Cotte"};
        QTest::newRow("French, letter case aside") << "fr_FR" << QStringList{"dupont", "Durand", "Écuyer", "Émile", "Zola"};
        // "Ben-David" precedes "Bender" whether or not the hyphen counts: either the hyphen sorts
        // before d, or a sorts before e.
        QTest::newRow("English with foreign names") << "en_US"
            << QStringList{"Äpfelbaum", "apple", "Ben-David", "Bender", "Çelik", "Öztürk", "Yılmaz", "Zander"};
        QTest::newRow("English, letter case aside") << "en_US" << QStringList{"Dahl", "de Vries", "DeWitt", "MacLeod", "McAdam"};
        QTest::newRow("Swedish letters after Z") << "sv_SE" << QStringList{"Andersson", "Zetterberg", "Åberg", "Ängström", "Östberg"};
        QTest::newRow("Hebrew in its alphabet, before Latin") << "he_IL"
            << QStringList{"אלון", "בן-דוד", "גולן", "כהן", "שטרן", "Adler", "Zander"};
        // Without regard to case, b falls between a and z, so "bauer" stands before "Zander"
        // although the code of a small b is above that of a capital Z. Ä, at U+00C4, lies above
        // the ASCII letters and comes last.
        QTest::newRow("C: by character codes, letter case aside") << "C" << QStringList{"Adler", "bauer", "Zander", "Äpfelbaum"};
        // The underscore is 0x5F, between Z (0x5A) and a (0x61). "Mac_Leod" before "MacAdam"
        // therefore holds only if letters are compared as small ones; compared as capitals, A
        // (0x41) would come first. The tilde, 0x7E, follows z (0x7A), so "Mac~" comes after
        // "MacZ".
        QTest::newRow("C: a sign coded between the capitals and the small letters, before the letters")
            << "C" << QStringList{"Mac Leod", "Mac_Leod", "MacAdam", "macy", "MacZ", "Mac~", "M\u00e4c"};
    }
    // The order is the same through the shared comparison, through sort keys and through a
    // statement's collation, whatever order the names came in.
    void namesInTheLanguagesOrder()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, sorted);
        // A named object lives until the slot ends; a temporary would be gone before the first
        // comparison.
        const DefaultLocale language(locale);
        const QStringList given = nameOrderReversed(sorted);

        QStringList byKeys = given;
        NameOrder::sort(byKeys);
        QCOMPARE(byKeys, sorted);

        QStringList byCompare = given;
        // std::sort needs a strict weak ordering and does not keep equal items in place. The names
        // within a row differ by more than letter case, so only one result is right.
        std::sort(byCompare.begin(), byCompare.end(), NameOrder::less);
        QCOMPARE(byCompare, sorted);

        TestDatabase fixture;
        CDBConnection db;
        // The names go into the table in reversed order, so the order has to come from the
        // statement's collation.
        QCOMPARE(nameOrderInSql(db.DBConnection(), given), sorted);
    }

    // Ranking keys each distinct text once; repeated texts and texts equal but for letter case
    // share a rank, and ranks order as the texts' keys do.
    void ranksOrderAsTheKeys_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("ranks");
        // The distinct texts in order are Adler, Baron, Zander with ranks 0, 1, 2, which gives 1,
        // 0, 1, 2, 0 for the five inputs.
        QTest::newRow("repeats share a rank") << "en_US" << QStringList{"Baron", "Adler", "Baron", "Zander", "Adler"}
                                              << QList<int>{1, 0, 1, 2, 0};
        // Ranks have no gaps: three spellings of "ben" share 1, and "Ben David" gets 2, not 4.
        QTest::newRow("letter case aside") << "en_US" << QStringList{"ben", "Ben", "BEN", "Ben David", "Amy"}
                                           << QList<int>{1, 1, 1, 2, 0};
        // An accent does not make a tie as letter case does: "Arger" gets 0 and "Ärger" 1, both
        // ahead of "Bär".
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
        // Ranks are read only after all texts are in, since a later text can move earlier ones:
        // "Adler", added second, takes 0 and puts "Baron" at 1. Until then the ids from add stand
        // for the texts.
        ranking.rank();
        QList<int> ranked;
        for (const int id : ids)
            ranked << ranking.rankOf(id);
        QCOMPARE(ranked, ranks);
    }

    // Ordering entries by last name and then by their whole text keys only the rests where the
    // people of a name write it alike, and gives the order of sorting by both texts in full, from
    // every order the entries come in. Each entry is "name|the name as the text writes it|the rest".
    void namedEntriesInTheOrderOfBothTexts_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("entries");
        // Each set of entries is repeated for four locales; the locale in the row's title keeps
        // the titles apart.
        for (const char *locale : {"en_US", "de_DE", "he_IL", "C"}) {
            // By character codes, whole texts alone would put "Wood Ward, Ann" between "Wood Jr.,
            // Abe" and "Wood, Zoe", since a blank sorts before a comma. Comparing the name first
            // keeps the people named Wood together.
            QTest::addRow("%s, hyphen and blank after the name", locale)
                << locale << QStringList{"Wood|Wood|, Zoe", "Wood|Wood| Jr., Abe", "Wood-Ward|Wood-Ward|, Abe", "Wood Ward|Wood Ward|, Ann"};
            QTest::addRow("%s, suffix before the comma", locale)
                << locale << QStringList{"Cohen|Cohen| Jr., David", "Cohen|Cohen|, Mark", "Cohen|Cohen|, mark", "Cohen|Cohen|, Max"};
            QTest::addRow("%s, blank last name", locale) << locale << QStringList{"||, Abe", "|| Jr., Zoe", "Adler|Adler|, Ann"};
            QTest::addRow("%s, the whole text a name", locale) << locale << QStringList{"Adler|Adler|", "Adler|Adler|, Ann", "Baker|Baker|"};
            // These names are equal but for letter case, yet the texts write them differently, so
            // comparing the rests alone cannot stand in for comparing the whole texts.
            QTest::addRow("%s, the name written in other letter case", locale)
                << locale << QStringList{"baum|baum|, Zoe", "Baum|Baum|, Abe", "BAUM|BAUM|, Ann", "Baum|Baum|, Zoe"};
            // The written name may be longer than the name itself: "Wood " has length 5 for the
            // name "Wood", so the rest starts one character later than in the other two entries.
            QTest::addRow("%s, a blank after the name written", locale)
                << locale << QStringList{"Wood|Wood |, Abe", "Wood|Wood|, Zoe", "Wood|Wood|,Ann"};
            QTest::addRow("%s, Hebrew", locale) << locale
                                                << QStringList{QString::fromUtf8("כהן|כהן|, תמר"), QString::fromUtf8("כהן|כהן|, אבי"),
                                                               QString::fromUtf8("כהן-לוי|כהן-לוי|, אבי")};
            QTest::addRow("%s, accents in the rest", locale)
                << locale << QStringList{"Müller|Müller|, Apfel", "Müller|Müller|, Äpfel", "Müller|Müller|, Bär", "Muller|Muller|, Bar"};
        }
    }
    void namedEntriesInTheOrderOfBothTexts()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, entries);
        const DefaultLocale language(locale);
        QStringList given = entries;
        // next_permutation stops after the highest order, so it visits all orders only when it
        // starts from the lowest. Four different entries give 24 rounds, three give 6.
        std::sort(given.begin(), given.end());
        do {
            QCOMPARE(namedEntriesSorted(given), namedEntriesByBothTexts(given));
        } while (std::next_permutation(given.begin(), given.end()));
    }

    // The same for many people of a few names, with the rests shared among the names.
    void manyNamedEntriesInTheOrderOfBothTexts()
    {
        // Each item holds the first two parts of an entry, name and written name; the lone bar
        // stands for a blank last name.
        const QStringList names{"Wood|Wood", "Wood|wood", "Wood-Ward|Wood-Ward", "Wood Ward|Wood Ward", "|", "Müller|Müller",
                                "Muller|Muller", QString::fromUtf8("כהן|כהן"), "Cohen|Cohen "};
        const QStringList rests{", Zoe", ", Abe", " Jr., Abe", ", Äpfel", ", apfel", "", ", ", ", Ann Lee", QString::fromUtf8(", תמר")};
        // Seven shares no factor with the nine names, so nine steps in a row use each name once.
        // The term i / 9 moves the rests on by one after each such round, so 81 entries pair every
        // name with every rest, and 600 entries repeat each pair seven or eight times. For
        // example, i = 10 takes name 70 % 9 = 7 and rest 51 % 9 = 6.
        QStringList entries;
        for (int i = 0; i < 600; ++i)
            entries << names.at((i * 7) % names.size()) + QLatin1Char('|') + rests.at((i * 5 + i / 9) % rests.size());
        for (const char *locale : {"en_US", "de_DE", "he_IL", "C"}) {
            const DefaultLocale language(QString::fromLatin1(locale));
            QCOMPARE(namedEntriesSorted(entries), namedEntriesByBothTexts(entries));
        }
    }

    // Every list of people, in a statement or sorted in the program, orders its entries by last
    // name and then the rest: "Shapiro" and all its people before "Shapiro-Katz" and "Shapirov".
    void entriesOfAListOfPeopleInOneOrder_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("ordered");
        QTest::newRow("ru_RU") << "ru_RU"
                               << QStringList{QString::fromUtf8("Шапиро, Борис"), QString::fromUtf8("Шапиро, Ёлка"),
                                              QString::fromUtf8("Шапиро-Кац, Анна"), QString::fromUtf8("Шапиров, Яков"),
                                              QStringLiteral("Shapiro, Ann")};
        QTest::newRow("de_DE") << "de_DE"
                               << QStringList{QString::fromUtf8("Müller, Zoe"), QString::fromUtf8("Müller-Lüdenscheidt, Ann")};
        QTest::newRow("he_IL") << "he_IL"
                               << QStringList{QString::fromUtf8("כהן, תמר"), QString::fromUtf8("כהן-לוי, אבי")};
        // An entry without a comma is all last name, and comes before the same name followed by a
        // rest.
        QTest::newRow("en_US, no comma") << "en_US" << QStringList{"Wood", "Wood, Abe", "Wood-Ward"};
    }
    void entriesOfAListOfPeopleInOneOrder()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, ordered);
        const DefaultLocale language(locale);
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        c.execute(QStringLiteral("CREATE TEMP TABLE People (Name TEXT)"));
        QStringList given = nameOrderReversed(ordered);
        given.prepend(QString()); // a Null entry comes first
        // as_const keeps the loop from detaching the list. A null string is bound as an invalid
        // QVariant, so that the row holds SQL NULL rather than an empty text.
        for (const QString &name : std::as_const(given))
            c.execute(QStringLiteral("INSERT INTO People (Name) VALUES (?)"), {name.isNull() ? QVariant() : QVariant(name)});
        QStringList inSql;
        for (const QVariantList &row : c.query(QStringLiteral("SELECT Name FROM People ORDER BY Name COLLATE USERNAMES")).rows())
            inSql << row.at(0).toString();
        QCOMPARE(inSql, QStringList{QString()} + ordered);
        QStringList sorted = given;
        // Moving the null entry to the end makes the sort itself bring it to the front; left in
        // first place it would prove nothing.
        std::rotate(sorted.begin(), sorted.begin() + 1, sorted.end()); // the Null entry last, as read
        NameOrder::collateEntriesBy(sorted, [](const QString &entry) { return entry; });
        QCOMPARE(sorted, QStringList{QString()} + ordered);
        // QString's == holds a null and an empty string equal, so the list comparison above cannot
        // tell whether the first entry is still null.
        QVERIFY(sorted.first().isNull());
    }

    // Sorting by ranks keeps the order of sorting by the texts: equal texts of other letter case
    // by their characters (sortBy) or as they came (collateBy), a null text first (collateBy).
    void sortingByRanksKeepsTheTextsOrder_data()
    {
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<QStringList>("sorted");
        QTest::addColumn<QStringList>("collated");
        // By characters, capitals come before small letters, hence BEN, Ben, ben in the second
        // list. The third keeps the order of arrival within equal texts: ben, BEN, Ben.
        QTest::newRow("letter case") << QStringList{"ben", "Baron", "BEN", "Ben", "baron", "Adler"}
                                     << QStringList{"Adler", "Baron", "baron", "BEN", "Ben", "ben"}
                                     << QStringList{"Adler", "Baron", "baron", "ben", "BEN", "Ben"};
        // sortBy treats null and empty as equal and leaves the three in the order they came;
        // collateBy moves the null one ahead of the empty ones.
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
        // Turns a list into flags for null, since comparing the strings themselves passes with
        // null and empty exchanged.
        const auto nulls = [](const QStringList &texts) {
            QList<bool> isNull;
            for (const QString &text : texts)
                isNull << text.isNull();
            return isNull;
        };
        QCOMPARE(nulls(byCollation), nulls(collated));
    }

    // A typed text begins a name as the language's order compares letters: letter case aside, and
    // accents aside where the language orders an accented letter as its letter. The length is that
    // of the name's part that the typed text stands for.
    void typedPrefixes_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("length"); // -1: the name does not begin with it
        QTest::newRow("accent aside") << "es_ES" << "Álvarez Ojeda" << "alv" << 3;
        QTest::newRow("accents aside in English") << "en_US" << "Núñez Ibáñez" << "nun" << 3;
        QTest::newRow("a letter of its own in Spanish") << "es_ES" << "Núñez Ibáñez" << "nun" << -1;
        QTest::newRow("that letter typed") << "es_ES" << "Núñez Ibáñez" << "NUÑ" << 3;
        // The length counts UTF-16 units of the name, not typed characters: N, u, its mark, n and
        // its mark make 5 for the three letters typed. The mark after the last matched letter
        // belongs to the match.
        QTest::newRow("marks written apart") << "fr_FR" << QStringLiteral("Nu\u0301n\u0303ez") << "nun" << 5;
        QTest::newRow("accent typed, none written") << "fr_FR" << "Eckstein" << "Éck" << 3;
        QTest::newRow("Swedish letter of its own") << "sv_SE" << "Ärlig" << "ar" << -1;
        QTest::newRow("German umlaut as its letter") << "de_DE" << "Ärlig" << "ar" << 2;
        // The matched part can also be shorter than the typed text: six letters typed stand for
        // the five of "Straß".
        QTest::newRow("sharp s as two letters") << "de_DE" << "Straßburg" << "strass" << 5;
        QTest::newRow("all of the name") << "de_DE" << "Cohen" << "COHEN" << 5;
        QTest::newRow("longer than the name") << "de_DE" << "Cohen" << "Cohens" << -1;
        QTest::newRow("another letter") << "de_DE" << "Cohen" << "Coi" << -1;
        QTest::newRow("Hebrew") << "he_IL" << "כהן" << "כה" << 2;
        // An empty typed text begins any name with length 0, which differs from the -1 of no
        // match.
        QTest::newRow("nothing typed") << "de_DE" << "Cohen" << "" << 0;
        QTest::newRow("C: letter case aside") << "C" << "Álvarez" << "áLV" << 3;
        QTest::newRow("C: an accent is another character") << "C" << "Álvarez" << "alv" << -1;
    }
    void typedPrefixes()
    {
        QFETCH(QString, locale);
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(int, length);
        const DefaultLocale language(locale);
        // QCOMPARE wants both sides of one type, so the int from the table is converted to the
        // qsizetype that prefixLength is compared as.
        QCOMPARE(NameOrder::prefixLength(name, typed), qsizetype(length));
    }

    // A completion's typed text begins a name only letter for letter, letter case aside by the
    // language's case rules: an accent or a dot makes another letter. The length is that of the
    // name's part the typed text stands for.
    void completedPrefixes_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("length"); // -1: the name does not begin with it
        // Here the matching is stricter than in typedPrefixes, where a German umlaut also matches
        // its plain letter.
        QTest::newRow("umlaut is another letter") << "de_AT" << QStringLiteral("Österreicher") << "O" << -1;
        QTest::newRow("umlaut typed") << "de_AT" << QStringLiteral("Österreicher") << QStringLiteral("öst") << 3;
        QTest::newRow("accent is another letter") << "es_ES" << QStringLiteral("Álvarez Ojeda") << "alv" << -1;
        QTest::newRow("accent in English too") << "en_US" << QStringLiteral("Núñez Ibáñez") << "nun" << -1;
        QTest::newRow("letter case aside") << "en_US" << QStringLiteral("Núñez Ibáñez") << QStringLiteral("NÚÑ") << 3;
        // An accented letter typed as one character matches the same letter written as base and
        // mark, so three typed characters cover 5 units of the name.
        QTest::newRow("marks written apart") << "fr_FR" << QStringLiteral("Nu\u0301n\u0303ez") << QStringLiteral("N\u00fa\u00f1") << 5;
        QTest::newRow("accent typed, none written") << "fr_FR" << "Eckstein" << QStringLiteral("Éck") << -1;
        QTest::newRow("sharp s is not ss") << "de_DE" << QStringLiteral("Straßburg") << "strass" << -1;
        QTest::newRow("Turkish dotted i") << "tr_TR" << QStringLiteral("İzmir") << "iz" << 2;
        QTest::newRow("Turkish dotless i") << "tr_TR" << QStringLiteral("Işık") << QStringLiteral("ış") << 2;
        QTest::newRow("Turkish i is not I") << "tr_TR" << QStringLiteral("Işık") << "is" << -1;
        QTest::newRow("Turkish I is not i") << "tr_TR" << QStringLiteral("İzmir") << "Iz" << -1;
        QTest::newRow("English i is I") << "en_US" << QStringLiteral("Isaac") << "is" << 2;
        QTest::newRow("Polish stroke") << "pl_PL" << QStringLiteral("Łódź") << "lo" << -1;
        QTest::newRow("Polish stroke typed") << "pl_PL" << QStringLiteral("Łódź") << QStringLiteral("łó") << 2;
        QTest::newRow("Hebrew") << "he_IL" << QStringLiteral("כהן") << QStringLiteral("כה") << 2;
        QTest::newRow("longer than the name") << "de_DE" << "Cohen" << "Cohens" << -1;
        QTest::newRow("nothing typed") << "de_DE" << "Cohen" << "" << 0;
        QTest::newRow("C: letter case aside") << "C" << QStringLiteral("Álvarez") << QStringLiteral("áLV") << 3;
        QTest::newRow("C: an accent is another character") << "C" << QStringLiteral("Álvarez") << "alv" << -1;
    }
    void completedPrefixes()
    {
        QFETCH(QString, locale);
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(int, length);
        const DefaultLocale language(locale);
        QCOMPARE(NameOrder::typedPrefixLength(name, typed), qsizetype(length));
    }

    // The section letter is the capital a name is filed under. It depends on the locale: Ç goes
    // under C in German but has its own section in Turkish, and Ä goes under A in German but
    // stands alone in Swedish.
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
        // The SQL function has to give the same letter as the direct call, so that sections made
        // in a statement match those made in the program. For the empty name, NULL and an empty
        // text both pass, as toString turns either into an empty string.
        QCOMPARE(db.DBConnection().scalar(QStringLiteral("SELECT NameSection(?)"), {name}).toString(), letter);
    }

    // Any SQLite tool reads the file: no table, index or view of it names the program's collation.
    void storedSchemaNamesNoCollationOfTheProgram()
    {
        TestDatabase fixture;
        CDBConnection db;
        // sqlite_master lists the objects of the main database only; temporary tables are kept in
        // a list of their own. Entries whose sql is NULL, such as automatic indexes, do not
        // satisfy LIKE and are not counted.
        QCOMPARE(db.DBConnection()
                     .scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE sql LIKE ?"),
                             {QStringLiteral("%") + QLatin1String(NameOrder::collation) + QStringLiteral("%")})
                     .toInt(),
                 0);
    }
};

// The object has no parent, so the caller takes ownership. The moc file included below is needed
// because the Q_OBJECT class is declared in a source file instead of a header.
QObject *createNameOrderTest() { return new NameOrderTest; }

#include "tst_nameorder.moc"
