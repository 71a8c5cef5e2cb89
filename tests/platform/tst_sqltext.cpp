/*
 * Runs SqlText's functions over tables of SQL fragments, filters and statements and compares the
 * text that comes out. Each test has a _data() function that declares columns and fills rows; Qt
 * Test runs the matching slot once per row, and QFETCH reads the row's values by column name.
 * Split fragments go through sqlTextShown(), so that literals and plain text can be compared as
 * one string.
 */
#include "platform/sqltext.h"

#include <QTest>


namespace {

// Literals shown in braces, the text between as it stands: " Where a = {O'Neil} and b".
QString sqlTextShown(const QList<SqlText::Piece> &pieces)
{
    QString shown;
    for (const SqlText::Piece &piece : pieces)
        shown += piece.literal ? QLatin1Char('{') + piece.text + QLatin1Char('}') : piece.text;
    return shown;
}

} // namespace

class SqlTextTest : public QObject
{
    Q_OBJECT
private slots:
    void splitAtLiterals_data()
    {
        QTest::addColumn<QString>("fragment");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no literal") << " Where Parties.PartyID = 7 " << " Where Parties.PartyID = 7 ";
        // The two quotes stand for one inside the literal, so the piece holds Tom's Flowers.
        // Joining must double the quote again, since the same row also has to give its fragment
        // back.
        QTest::newRow("doubled quotes") << " Where Businesses.BusinessName = 'Tom''s Flowers' "
                                        << " Where Businesses.BusinessName = {Tom's Flowers} ";
        QTest::newRow("both kinds of quotes") << " Where Category = 'O''Neil \"Bob\"' and x = 1 "
                                              << " Where Category = {O'Neil \"Bob\"} and x = 1 ";
        QTest::newRow("a literal at the end") << "Paid = 0 and Name = 'From To'" << "Paid = 0 and Name = {From To}";
        // An empty literal still yields a piece, shown as {}. In '''' the outer quotes enclose the
        // literal and the inner two are one quote, shown as {'}.
        QTest::newRow("an empty literal") << "a = '' and b = ''''" << "a = {} and b = {'}";
        QTest::newRow("Parties. inside and outside") << " Where Parties.PartyName = 'Parties.Main' and Parties.PartyID = 2 "
                                                     << " Where Parties.PartyName = {Parties.Main} and Parties.PartyID = 2 ";
        QTest::newRow("a quote inside a quoted name") << "\"Bob's\" = 'x'" << "\"Bob's\" = {x}";
        // The open literal runs to the end of the text. The slot finds this row by its name to
        // leave out the join check, so the name has to be the same in both places.
        QTest::newRow("a literal left open") << "a = 'abc" << "a = {abc}";
    }
    void splitAtLiterals()
    {
        QFETCH(QString, fragment);
        QFETCH(QString, shown);
        const QList<SqlText::Piece> pieces = SqlText::splitAtLiterals(fragment);
        // Neighbouring plain pieces show no border between them, so this checks which text is
        // literal and not how many plain pieces there are.
        QCOMPARE(sqlTextShown(pieces), shown);
        // a closed fragment comes back as it was
        if (!QTest::currentDataTag() || QByteArray(QTest::currentDataTag()) != "a literal left open")
            QCOMPARE(SqlText::joinPieces(pieces), fragment);
    }

    // A filter's conditions, however its writer spelt and spaced the keyword before them.
    void conditions_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("conditions");
        QTest::newRow("as the report screen writes it") << " Where Paid = 0 " << " Paid = 0 ";
        QTest::newRow("no leading blank") << "Where PartyID = 7" << " PartyID = 7";
        QTest::newRow("capitals") << " WHERE Invitees.PartyID = 3" << " Invitees.PartyID = 3";
        QTest::newRow("more blanks before") << "   where a = 1" << " a = 1";
        // The line break ends the keyword as a blank would, and it stays at the front of the
        // conditions.
        QTest::newRow("a line break after") << " Where\na = 1" << "\na = 1";
        QTest::newRow("no keyword") << "a = 1 and b = 2" << "a = 1 and b = 2";
        // Without a blank after its first five letters the word is no keyword, so the filter comes
        // back whole, its leading blank included.
        QTest::newRow("a column that starts like the keyword") << " Whereabouts = 'x'" << " Whereabouts = 'x'";
        QTest::newRow("empty") << "" << "";
    }
    void conditions()
    {
        QFETCH(QString, filter);
        QFETCH(QString, conditions);
        QCOMPARE(SqlText::conditions(filter), conditions);
    }

    void firstWord_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("word");
        QTest::newRow("plain") << "CREATE TABLE T (ID)" << "CREATE";
        QTest::newRow("blanks and a line break before") << " \n\tdrop table T" << "drop";
        QTest::newRow("a line comment before") << "-- made again\nALTER TABLE T ADD C" << "ALTER";
        QTest::newRow("a block comment before") << "/* new */create temp trigger x" << "create";
        // The open comment takes in the rest of the text, so no word is left to find.
        QTest::newRow("a comment left open") << "/* CREATE" << "";
        QTest::newRow("a word that starts like a keyword") << "CREATED_AT" << "CREATED_AT";
        QTest::newRow("a word before a parenthesis") << "SELECT(1)" << "SELECT";
        QTest::newRow("empty") << "" << "";
    }
    void firstWord()
    {
        QFETCH(QString, statement);
        QFETCH(QString, word);
        QCOMPARE(SqlText::firstWord(statement).toString(), word);
    }
};

QTEST_MAIN(SqlTextTest)

#include "tst_sqltext.moc"
