#include "contacts/model/delimitedtext.h"
#include "importfixture.h"

#include <QFile>
#include <QLocale>
#include <QTest>

using Records = QList<QStringList>;

namespace {

const QString byteOrderMark(QChar(0xFEFF)); // a narrow literal's would be dropped as it is read

} // namespace

class DelimitedTextTest : public QObject
{
    Q_OBJECT
private slots:
    void decode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isText");
        QTest::newRow("utf-8") << QByteArray("J\xc3\xbcrgen") << QStringLiteral("Jürgen") << true;
        QTest::newRow("utf-8 with byte-order mark") << QByteArray("\xef\xbb\xbfJ\xc3\xbcrgen") << QStringLiteral("Jürgen") << true;
        QTest::newRow("windows-1252 accents") << QByteArray("Ren\xe9" "e O\x92" "Brien \x80") << QStringLiteral("Renée O’Brien €") << true;
        QTest::newRow("utf-16 little-endian") << QByteArray("\xff\xfe" "A\0,\0B\0", 8) << QStringLiteral("A,B") << true;
        QTest::newRow("utf-16 big-endian") << QByteArray("\xfe\xff\0A\0,\0B", 8) << QStringLiteral("A,B") << true;
        QTest::newRow("binary") << QByteArray("PK\3\4\0\0,;\t", 9) << QString() << false;
        // A NUL read as a character would be saved with the grid in a file that is refused.
        QTest::newRow("utf-8 with byte-order mark and a NUL") << QByteArray("\xef\xbb\xbf" "a\0,b", 7) << QString() << false;
        QTest::newRow("utf-16 with a NUL character") << QByteArray("\xff\xfe" "A\0\0\0B\0", 8) << QString() << false;
        // Half a character is read as the replacement character that saving it in UTF-8 would give.
        // UTF-8 that a program or an edit spoiled in a byte or two is still UTF-8: only those bytes
        // are lost, not every letter of the file.
        QTest::newRow("utf-8 with a stray byte") << QByteArray("\xd7\x9e\xd7\x96\xd7\xa8\xd7\x97\xd7\x99,M\xc3\xbcller\r\nDa\x96vid,Jos\xc3\xa9")
                                                 << QStringLiteral("מזרחי,Müller\r\nDa\uFFFDvid,José") << true;
        QTest::newRow("utf-8 with a cut character at its end") << QByteArray("M\xc3\xbcller,J\xc3") << QStringLiteral("Müller,J\uFFFD")
                                                               << true;
        QTest::newRow("windows-1252 with a letter pair that is utf-8")
            << QByteArray("Ren\xe9" "e,L\xe9on,Z\xf6" "e,\xc3\xa9") << QStringLiteral("Renée,Léon,Zöe,Ã©") << true;
        QTest::newRow("utf-16 little-endian without a mark") << QByteArray("A\0,\0B\0\r\0\n\0", 10) << QStringLiteral("A,B\r\n") << true;
        QTest::newRow("utf-16 big-endian without a mark") << QByteArray("\0A\0,\0B", 6) << QStringLiteral("A,B") << true;
        QTest::newRow("hebrew in utf-16 little-endian without a mark")
            << QByteArray("\xe9\x05\xe8\x05\xd4\x05,\0\xdb\x05\xd4\x05\xdf\x05", 14) << QStringLiteral("שרה,כהן") << true;
        QTest::newRow("chinese in utf-16 big-endian without a mark")
            << QByteArray("\x4e\x00\x4e\x01\0,\x4e\x09\0\r\0\n", 12) << QStringLiteral("一丁,三\r\n") << true;
        QTest::newRow("zero bytes at both places") << QByteArray("A\0\0B,\0\0C", 8) << QString() << false;
        QTest::newRow("zip header") << QByteArray("PK\3\4\x14\0\0\0\x08\0", 10) << QString() << false;
        QTest::newRow("odd number of bytes with zeros") << QByteArray("A\0,\0B", 5) << QString() << false;
        QTest::newRow("utf-16 with a lone surrogate") << QByteArray("\xff\xfe" "\x00\xd8" "A\0", 6) << QStringLiteral("\uFFFDA")
                                                      << true;
    }
    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(bool, isText);
        bool readAsText = !isText;
        QCOMPARE(DelimitedText::decode(bytes, &readAsText), text);
        QCOMPARE(readAsText, isText);
    }

    // The lines of a UTF-8 file that hold stray bytes, by their numbers as an editor counts them.
    void undecodedLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<qsizetype>>("first");
        QTest::addColumn<qsizetype>("count");
        QTest::addColumn<QString>("notice");
        const QByteArray good("M\xc3\xbcller,Jos\xc3\xa9 ");
        QTest::newRow("none") << (good + "\r\n" + good) << QList<qsizetype>{} << qsizetype(0) << QString();
        QTest::newRow("one line, two bytes")
            << (good + "\r\n" + good + "\r\nDa\x96vid\x96\r\n" + good) << QList<qsizetype>{3} << qsizetype(1)
            << "Line 3 of the file f.csv holds bytes that are not text in UTF-8, the encoding of the rest of the file. They are shown "
               "as \uFFFD in the grid: correct those cells, or the file, before you import it.";
        QTest::newRow("lines ended by CR, LF and CR LF")
            << (good + "\x96\r" + good + "\n" + good + "\x96\r\n" + good + "\x96") << QList<qsizetype>{1, 3, 4} << qsizetype(3)
            << "Lines 1, 3 and 4 of the file f.csv hold bytes that are not text in UTF-8, the encoding of the rest of the file. They "
               "are shown as \uFFFD in the grid: correct those cells, or the file, before you import it.";
        QByteArray many;
        for (int line = 1; line <= 12; ++line)
            many += good + good + (line % 2 == 0 ? "\x96\n" : "\n");
        QTest::newRow("more than are named") << many << QList<qsizetype>{2, 4, 6, 8, 10} << qsizetype(6)
                                             << "Lines 2, 4, 6, 8, 10 and 1 more (6 lines in all) of the file f.csv hold bytes that are "
                                                "not text in UTF-8, the encoding of the rest of the file. They are shown as \uFFFD in "
                                                "the grid: correct those cells, or the file, before you import it.";
    }
    void undecodedLines()
    {
        QFETCH(QByteArray, bytes);
        DelimitedText::UndecodedLines undecoded;
        undecoded.count = -1;
        bool isText = false;
        DelimitedText::decode(bytes, &isText, &undecoded);
        QVERIFY(isText);
        QTEST(undecoded.first, "first");
        QTEST(undecoded.count, "count");
        QTEST(DelimitedText::undecodedLinesNotice(QStringLiteral("f.csv"), undecoded), "notice");
    }

    // Address books that older programs wrote in a family's own code page read right whatever the
    // language the program runs in.
    void legacyCodePages_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("locale");
        for (const char *file : {"addressbook_ru.csv", "addressbook_he.csv", "addressbook_de.csv"}) {
            for (const char *locale : {"ru_RU", "he_IL", "de_DE", "en_US"})
                QTest::addRow("%s under %s", file, locale) << QString::fromLatin1(file) << QString::fromLatin1(locale);
        }
    }
    void legacyCodePages()
    {
        QFETCH(QString, file);
        QFETCH(QString, locale);
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        const DelimitedText::FileText read = DelimitedText::readFile(fixturePath(file));
        QLocale::setDefault(before);
        QFile expected(fixturePath(QString(file).replace(QStringLiteral(".csv"), QStringLiteral(".utf8.csv"))));
        QVERIFY(expected.open(QIODevice::ReadOnly));
        QVERIFY(read.isText);
        QCOMPARE(read.text, expected.readAll());
        QCOMPARE(DelimitedText::parse(QString::fromUtf8(read.text), QStringLiteral(";")).size(), 41); // the headings and 40 rows
    }

    void detect_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<bool>("header");
        QTest::newRow("tabs win over the others") << QStringLiteral("a\tb;c,d\ne,f") << QStringLiteral("\t") << false;
        QTest::newRow("semicolons win over commas") << QStringLiteral("a;b,c\nd,e") << QStringLiteral(";") << false;
        QTest::newRow("commas") << QStringLiteral("First Name,Last Name\r\nAnn,Lee\r\n") << QStringLiteral(",") << true;
        QTest::newRow("empty lines count against") << QStringLiteral("a,b\n\n\n") << QString() << false;
        QTest::newRow("one empty line is outweighed") << QStringLiteral("a,b,c\n\nd") << QStringLiteral(",") << false;
        QTest::newRow("no delimiter") << QStringLiteral("Ann Lee\nBen Cole") << QString() << false;
        QTest::newRow("empty file") << QString() << QString() << false;
        QTest::newRow("name only looked for in the first line") << QStringLiteral("a,b\nName,x") << QStringLiteral(",") << false;
        QTest::newRow("name is case-sensitive") << QStringLiteral("first name,last name\na,b") << QStringLiteral(",") << false;
    }
    void detect()
    {
        QFETCH(QString, text);
        QFETCH(QString, delimiter);
        QFETCH(bool, header);
        const DelimitedText::Detection found = DelimitedText::detect(DelimitedText::lines(text));
        QCOMPARE(found.delimiter, delimiter);
        QCOMPARE(found.suspectHeader, header);
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<Records>("records");
        QTest::newRow("CR LF") << QStringLiteral("a,b\r\nc,d\r\n") << QStringLiteral(",")
                               << Records{{"a", "b"}, {"c", "d"}};
        QTest::newRow("LF, no line break at the end") << QStringLiteral("a,b\nc,d") << QStringLiteral(",")
                                                       << Records{{"a", "b"}, {"c", "d"}};
        QTest::newRow("CR alone") << QStringLiteral("a;b\rc;d\r") << QStringLiteral(";") << Records{{"a", "b"}, {"c", "d"}};
        QTest::newRow("quoted separator and quotes")
            << QStringLiteral("\"Levy, Jr.\",\"Dina \"\"Bubbie\"\"\"\r\n") << QStringLiteral(",")
            << Records{{"Levy, Jr.", "Dina \"Bubbie\""}};
        QTest::newRow("line break inside quotes") << QStringLiteral("x,\"1 Main St\r\nApt 4B\",y\r\nz\r\n") << QStringLiteral(",")
                                                  << Records{{"x", "1 Main St\r\nApt 4B", "y"}, {"z"}};
        QTest::newRow("quote inside an unquoted field is text") << QStringLiteral("5\" tall,b") << QStringLiteral(",")
                                                                 << Records{{"5\" tall", "b"}};
        QTest::newRow("empty fields kept") << QStringLiteral(",b,\n,,\n") << QStringLiteral(",")
                                           << Records{{"", "b", ""}, {"", "", ""}};
        QTest::newRow("empty line inside kept, empty lines at the end dropped")
            << QStringLiteral("a\tb\n\nc\td\n\n\r\n") << QStringLiteral("\t") << Records{{"a", "b"}, {}, {"c", "d"}};
        QTest::newRow("ragged") << QStringLiteral("a,b\nc\nd,e,f") << QStringLiteral(",") << Records{{"a", "b"}, {"c"}, {"d", "e", "f"}};
        QTest::newRow("separator of several characters") << QStringLiteral("a::b:c\n") << QStringLiteral("::")
                                                         << Records{{"a", "b:c"}};
        QTest::newRow("tab file with commas in fields") << QStringLiteral("Lee, Ann\t1,2\n") << QStringLiteral("\t")
                                                        << Records{{"Lee, Ann", "1,2"}};
        QTest::newRow("empty text") << QString() << QStringLiteral(",") << Records{};
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QFETCH(Records, records);
        QCOMPARE(DelimitedText::parse(text, separator), records);
    }

    // A long text tells its progress as it is read, in steps, and stops when told to.
    void parseTellsItsProgress_data()
    {
        QTest::addColumn<int>("stopAt"); // the report answered with false; 0 for none
        QTest::newRow("read to the end") << 0;
        QTest::newRow("stopped at the third report") << 3;
    }
    void parseTellsItsProgress()
    {
        QFETCH(int, stopAt);
        const QString text = QStringLiteral("Cohen,David\r\n").repeated(40000);
        QList<qsizetype> reports;
        const Records records = DelimitedText::parse(text, QStringLiteral(","), 0, nullptr, [&](qsizetype read) {
            reports << read;
            return reports.size() != stopAt;
        });
        for (qsizetype i = 0; i < reports.size(); ++i) {
            const qsizetype before = i == 0 ? 0 : reports.at(i - 1);
            QVERIFY2(reports.at(i) - before >= DelimitedText::progressStep && reports.at(i) <= text.size(),
                     qPrintable(QStringLiteral("report %1 at %2").arg(i).arg(reports.at(i))));
        }
        if (stopAt == 0) {
            QCOMPARE(records, DelimitedText::parse(text, QStringLiteral(",")));
            QVERIFY(reports.size() > 3);
            QVERIFY(reports.last() > text.size() - DelimitedText::progressStep);
        } else {
            QCOMPARE(reports.size(), stopAt);
            QVERIFY(records.isEmpty());
        }
    }

    void writeReadsBack_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::newRow("tab") << QStringLiteral("\t");
        QTest::newRow("comma") << QStringLiteral(",");
        QTest::newRow("semicolon") << QStringLiteral(";");
        QTest::newRow("two bars") << QStringLiteral("||");
        QTest::newRow("three characters") << QStringLiteral("<->");
    }
    void writeReadsBack()
    {
        QFETCH(QString, separator);
        const Records records{{"First Name", "Address (Line 1)", ""},
                              {"Dina \"Bubbie\"", "1 Main St\r\nApt 4B", "a,b;c\td"},
                              {"שרה", "", "Renée"},
                              // a field's end and the separator after it could read as a separator
                              {"a|", "b", "x<-", "-", "<", "|"}};
        QVERIFY(DelimitedText::canWrite(records, separator));
        QCOMPARE(DelimitedText::parse(DelimitedText::write(records, separator), separator), records);
    }

    // The saved file's bytes, read as the import reads a file, give the records saved.
    void savedBytesReadBack_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<Records>("records");
        QTest::newRow("byte-order mark at the start") << QStringLiteral(",") << Records{{byteOrderMark + u'x', "y"}, {byteOrderMark}};
        QTest::newRow("byte-order mark, separator with a quote") << QStringLiteral("a\"") << Records{{"x", byteOrderMark + u'y'}};
        QTest::newRow("Hebrew and accents") << QStringLiteral("\t") << Records{{"שרה", "Renée"}};
    }
    void savedBytesReadBack()
    {
        QFETCH(QString, separator);
        QFETCH(Records, records);
        QVERIFY(DelimitedText::canWrite(records, separator));
        bool isText = false;
        const QString read = DelimitedText::decode(DelimitedText::write(records, separator).toUtf8(), &isText);
        QVERIFY(isText);
        QCOMPARE(DelimitedText::parse(read, separator), records);
    }

    // A separator that holds a double quote leaves fields unquoted both ways: what can be written
    // so reads back as written; what cannot is known before anything is written.
    void separatorWithAQuote_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<Records>("records");
        QTest::addColumn<bool>("writable");
        QTest::newRow("quote before the separator") << QStringLiteral("a\"") << Records{{"x\"", "y", "z"}} << true;
        QTest::newRow("start of the separator before it") << QStringLiteral("a\"") << Records{{"ba", "\"c\""}, {"\"", ""}} << true;
        QTest::newRow("quote alone") << QStringLiteral("\"") << Records{{"5' 10", "Lee, Ann"}, {"", "b"}} << true;
        QTest::newRow("quote at the end of the last field") << QStringLiteral("\"\"") << Records{{"x", "y\""}} << true;
        QTest::newRow("field holds the separator") << QStringLiteral("\"") << Records{{"5\" tall", "b"}} << false;
        QTest::newRow("last field holds the separator") << QStringLiteral("a\"") << Records{{"x", "ya\"z"}} << false;
        QTest::newRow("field runs into the separator") << QStringLiteral("\"\"") << Records{{"x\"", "y"}} << false;
        QTest::newRow("line break") << QStringLiteral("a\"") << Records{{"1 Main St\r\nApt 4B", "b"}} << false;
        QTest::newRow("byte-order mark first") << QStringLiteral("a\"") << Records{{byteOrderMark + u'x', "y"}} << false;
    }
    void separatorWithAQuote()
    {
        QFETCH(QString, separator);
        QFETCH(Records, records);
        QFETCH(bool, writable);
        QCOMPARE(DelimitedText::canWrite(records, separator), writable);
        if (writable)
            QCOMPARE(DelimitedText::parse(DelimitedText::write(records, separator), separator), records);
    }
};

QObject *createDelimitedTextTest()
{
    return new DelimitedTextTest;
}

#include "tst_delimitedtext.moc"
