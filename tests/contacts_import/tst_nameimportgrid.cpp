#include "contacts/model/delimitedtext.h"
#include "contacts/model/nameimportgrid.h"
#include "importfixture.h"
#include "support/scriptedprompts.h"
#include "widgets/notices.h"

#include <QTest>

using Records = QList<QStringList>;
using Answers = QList<Prompts::Answer>;

namespace {

// The cells of one grid column from the first data row down.
QStringList columnText(const NameImportGrid &grid, int col, int firstRow = 2)
{
    QStringList out;
    for (int r = firstRow; r < grid.rows(); ++r)
        out << grid.text(r, col);
    return out;
}

QStringList mappingRow(const NameImportGrid &grid)
{
    QStringList out;
    for (int c = 1; c < grid.cols(); ++c)
        out << grid.text(NameImportGrid::mappingRow, c);
    return out;
}

// The offers after an edit as the import screen makes them: each question through the prompts
// before the change it decides.
void editOffers(NameImportGrid &grid, int row, int col, bool firstRowHasNames, NameImportSplits::Flags &flags)
{
    const std::optional<Question> couples = NameImportSplits::coupleSplitQuestion(grid, row, col, firstRowHasNames);
    NameImportSplits::afterEdit(grid, row, col, firstRowHasNames, flags, couples && Notices::ask(*couples) == Prompts::Answer::Yes);
    const std::optional<Question> split = NameImportSplits::nameSplitQuestion(grid, firstRowHasNames, flags);
    if (split && Notices::ask(*split) == Prompts::Answer::Yes)
        NameImportSplits::splitNames(grid, firstRowHasNames, flags);
}

// Every cell of the grid, row by row, with the row's mark.
QList<QStringList> cellsOf(const NameImportGrid &grid)
{
    QList<QStringList> out;
    for (int r = 0; r < grid.rows(); ++r) {
        QStringList row{QString::number(grid.rowData(r))};
        for (int c = 0; c < grid.cols(); ++c)
            row << grid.text(r, c);
        out << row;
    }
    return out;
}

} // namespace

class NameImportGridTest : public QObject
{
    Q_OBJECT
private slots:
    void loadAndNumber_data()
    {
        QTest::addColumn<Records>("records");
        QTest::addColumn<bool>("names");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("one line") << Records{{"a", "b"}} << false << 3 << 3 << 1 << QStringList{"Column Name:", "1"};
        QTest::newRow("one line of column names") << Records{{"a", "b"}} << true << 3 << 3 << 0 << QStringList{"Column Name:", ""};
        QTest::newRow("ragged rows padded") << Records{{"a"}, {"b", "c", "d"}} << true << 4 << 4 << 1
                                            << QStringList{"Column Name:", "", "1"};
        QTest::newRow("empty file") << Records{} << false << 2 << 1 << 0 << QStringList{"Column Name:"};
    }
    void loadAndNumber()
    {
        QFETCH(Records, records);
        QFETCH(bool, names);
        NameImportGrid grid;
        grid.load(records);
        QTEST(grid.numberRows(names), "count");
    }

    void loadShape_data() { loadAndNumber_data(); }
    void loadShape()
    {
        QFETCH(Records, records);
        QFETCH(bool, names);
        QFETCH(int, rows);
        QFETCH(int, cols);
        QFETCH(QStringList, numbers);
        NameImportGrid grid;
        grid.load(records);
        grid.numberRows(names);
        QCOMPARE(grid.rows(), rows);
        QCOMPARE(grid.cols(), cols);
        QStringList column0;
        for (int r = 1; r < grid.rows(); ++r)
            column0 << grid.text(r, 0);
        QCOMPARE(column0, numbers);
        for (int c = 1; c < grid.cols(); ++c)
            QCOMPARE(grid.text(0, c), QStringLiteral("Column %1").arg(c));
    }

    // A file's text taken apart straight into the grid gives the grid its records give.
    void loadTextReadsAsTheRecords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::newRow("quotes doubled and separators quoted") << QStringLiteral("\"Levy, Jr.\",\"Dina \"\"Bubbie\"\"\"\r\nx,y\r\n") << ",";
        QTest::newRow("text after the closing quote") << QStringLiteral("\"ab\"cd,\"\"e,\"\"\n") << ",";
        QTest::newRow("line break inside quotes") << QStringLiteral("x,\"1 Main St\r\nApt 4B\",y\r\nz\r\n") << ",";
        QTest::newRow("control characters left out") << QStringLiteral("A\x1b[0mnn\tL\u0085ee\x7f\n\"B\x07en\"\"\"\tCole\n") << "\t";
        QTest::newRow("empty lines inside kept, at the end dropped") << QStringLiteral("a;b\n\nc\n\n\r\n") << ";";
        QTest::newRow("ragged and empty fields") << QStringLiteral(",b,\nc\nd,e,f,g") << ",";
        QTest::newRow("separator of several characters") << QStringLiteral("a::b:c\rd::\r") << "::";
        QTest::newRow("separator beyond ASCII") << QStringLiteral("כהן§שרה§\"ל§א\"\nRenée§Zoë\n") << "§";
        QTest::newRow("quote not closed") << QStringLiteral("a,\"b\nc") << ",";
        QTest::newRow("empty text") << QString() << ",";
    }
    void loadTextReadsAsTheRecords()
    {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        NameImportGrid fromRecords;
        const qsizetype droppedFromRecords = fromRecords.load(DelimitedText::parse(text, separator));
        NameImportGrid grid;
        QCOMPARE(grid.loadText(text.toUtf8(), separator), std::optional<qsizetype>(droppedFromRecords));
        QCOMPARE(cellsOf(grid), cellsOf(fromRecords));
    }

    // Cells written over and over, longer and shorter, the grid's columns and rows changed: every
    // cell reads as last written, also once the grid wrote its tables afresh.
    void editedCellsReadAsWritten()
    {
        QString text;
        for (int r = 0; r < 3000; ++r)
            text += QStringLiteral("First %1,Last %1,Street %1\n").arg(r);
        NameImportGrid grid;
        QVERIFY(grid.loadText(text.toUtf8(), QStringLiteral(",")));
        NameImportGrid expected;
        expected.load(DelimitedText::parse(text, QStringLiteral(",")));
        const int other = grid.ensureMappedColumn(QStringLiteral("Significant Other First Name"));
        QCOMPARE(expected.ensureMappedColumn(QStringLiteral("Significant Other First Name")), other);
        for (int round = 0; round < 8; ++round) {
            for (int r = 2; r < grid.rows(); r += 1 + round % 2) {
                const QString longer = QStringLiteral("Partner %1 of row %2, round %3").arg(QChar(u'א' + round)).arg(r).arg(round)
                                       + QStringLiteral("+").repeated(5 * round);
                for (NameImportGrid *g : {&grid, &expected}) {
                    g->setText(r, other, longer);
                    g->setText(r, 1, g->text(r, 1).left(3 + round));
                    g->setText(r, 2, round % 2 ? QString() : longer);
                    g->setRowData(r, round);
                }
            }
        }
        for (NameImportGrid *g : {&grid, &expected}) {
            g->removeColumn(3);
            g->removeRow(5);
            g->setText(NameImportGrid::mappingRow, 1, QStringLiteral("First Name"));
        }
        QCOMPARE(cellsOf(grid), cellsOf(expected));
        QCOMPARE(grid.savedRecords(false), expected.savedRecords(false));
    }

    // A large file's grid holds about its text once, not a string per field.
    void gridStaysNearTheFilesSize()
    {
        QByteArray text = "First Name,Last Name,Address,City,State,Postal Code\r\n";
        for (int r = 0; r < 20000; ++r)
            text += "Dina" + QByteArray::number(r % 97) + ",Levy,12 Main St,Springfield,NJ,07" + QByteArray::number(r % 1000) + "\r\n";
        const qsizetype fileBytes = text.size();
        NameImportGrid grid;
        QVERIFY(grid.loadText(std::move(text), QStringLiteral(",")));
        const QStringList mapping{"First Name", "Last Name", "Address (Line 1)", "City", "State", "Postal Code"};
        for (qsizetype c = 0; c < mapping.size(); ++c)
            grid.setText(NameImportGrid::mappingRow, int(c) + 1, mapping.at(c));
        QCOMPARE(grid.rows(), 20003);
        QVERIFY2(grid.storageBytes() < 3 * fileBytes, qPrintable(QStringLiteral("%1 bytes for a file of %2").arg(grid.storageBytes()).arg(fileBytes)));
    }

    void dropDownListOffersFreeNames()
    {
        NameImportGrid grid = gridOf({"First Name", "", "Title"}, {{"a", "b", "c"}});
        const QStringList list = grid.dropDownList(2);
        QCOMPARE(list.first(), QString());
        QVERIFY(!list.contains(QStringLiteral("First Name")));
        QVERIFY(!list.contains(QStringLiteral("Title")));
        QCOMPARE(list.size(), 1 + 23 - 2);
        // A column's own name stays in its list, in the list's order.
        const QStringList own = grid.dropDownList(3);
        QCOMPARE(own.at(1), QStringLiteral("Title"));
        QCOMPARE(own.size(), 1 + 23 - 1);
    }

    void splitCouple_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("split");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("titles"); // a column of titles, else of first names
        QTest::newRow("titles") << QStringLiteral("Mr. and Mrs.") << true << QStringLiteral("Mr.") << QStringLiteral("Mrs.") << false;
        QTest::newRow("Hebrew titles joined by vav") << QString::fromUtf8("מר וגברת") << true << QString::fromUtf8("מר")
                                                     << QString::fromUtf8("גברת") << true;
        QTest::newRow("Hebrew first name beginning with vav") << QString::fromUtf8("אריאל ורד") << false << QString() << QString()
                                                              << false;
        QTest::newRow("ampersand") << QStringLiteral(" John & Jane Smith ") << true << QStringLiteral("John")
                                   << QStringLiteral("Jane Smith") << false;
        QTest::newRow("and wins over ampersand") << QStringLiteral("A & B and C") << true << QStringLiteral("A & B")
                                                 << QStringLiteral("C") << false;
        QTest::newRow("letters of the second name kept") << QStringLiteral("Mark and Rand Lee") << true << QStringLiteral("Mark")
                                                         << QStringLiteral("Rand Lee") << false;
        QTest::newRow("upper case not split") << QStringLiteral("Mr. AND Mrs.") << false << QString() << QString() << false;
        QTest::newRow("word containing and") << QStringLiteral("Andrew Sandler") << false << QString() << QString() << false;
    }
    void splitCouple()
    {
        QFETCH(QString, cell);
        QString first;
        QString second;
        QFETCH(bool, titles);
        QTEST(NameImportSplits::splitCouple(cell, first, second, titles), "split");
        QTEST(first, "first");
        QTEST(second, "second");
    }

    // Mapping the columns one by one, answering the offers.
    void splitOffers_data()
    {
        QTest::addColumn<Records>("records");
        QTest::addColumn<QStringList>("mapping"); // mapped left to right, each an edit
        QTest::addColumn<Answers>("answers");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QStringList>("finalMapping");
        QTest::addColumn<Records>("columns"); // every data column after the edits

        QTest::newRow("two titles")
            << Records{{"Lee", "Mr. and Mrs."}, {"Adler", "Dr."}} << QStringList{"Last Name", "Title"}
            << Answers{Prompts::Answer::Yes} << 1
            << QStringList{"Last Name", "Title", "Significant Other Title", "Significant Other Last Name"}
            << Records{{"Lee", "Adler"}, {"Mr.", "Dr."}, {"Mrs.", ""}, {"Lee", ""}};
        QTest::newRow("two first names, then first and last split")
            << Records{{"John & Jane Smith", ""}, {"Mark and Rand Lee", ""}, {"Mary Ann Smith", ""}, {"Ruth", "Adler"}}
            << QStringList{"First Name", "Last Name"} << Answers{Prompts::Answer::Yes, Prompts::Answer::Yes} << 2
            << QStringList{"First Name", "Last Name", "Significant Other First Name", "Significant Other Last Name"}
            << Records{{"John", "Mark", "Mary", "Ruth"},
                       {"Smith", "Lee", "Ann Smith", "Adler"},
                       {"Jane", "Rand", "", ""},
                       {"Smith", "Lee", "", ""}};
        QTest::newRow("refused couple split leaves the cells")
            << Records{{"John and Jane", "Smith"}} << QStringList{"First Name", "Last Name"}
            << Answers{Prompts::Answer::No} << 1 << QStringList{"First Name", "Last Name"}
            << Records{{"John and Jane"}, {"Smith"}};
        QTest::newRow("filled last names are not split over")
            << Records{{"Mary Ann", "Smith"}, {"Jo", ""}} << QStringList{"First Name", "Last Name"} << Answers{} << 0
            << QStringList{"First Name", "Last Name"} << Records{{"Mary Ann", "Jo"}, {"Smith", ""}};
        QTest::newRow("partner's own last name kept")
            << Records{{"Katz", "Levi", "Dan and Sara"}} << QStringList{"Last Name", "Significant Other Last Name", "First Name"}
            << Answers{Prompts::Answer::Yes} << 1
            << QStringList{"Last Name", "Significant Other Last Name", "First Name", "Significant Other First Name"}
            << Records{{"Katz"}, {"Levi"}, {"Dan"}, {"Sara"}};
    }
    void splitOffers()
    {
        QFETCH(Records, records);
        QFETCH(QStringList, mapping);
        QFETCH(Answers, answers);
        ScriptedPrompts prompts;
        prompts.answers = answers;
        NameImportGrid grid;
        grid.load(records);
        NameImportSplits::Flags flags;
        for (qsizetype c = 0; c < mapping.size(); ++c) {
            grid.setText(NameImportGrid::mappingRow, int(c) + 1, mapping.at(c));
            editOffers(grid, NameImportGrid::mappingRow, int(c) + 1, false, flags);
        }
        QTEST(int(prompts.shown.size()), "questions");
        QTEST(mappingRow(grid), "finalMapping");
        Records columns;
        for (int c = 1; c < grid.cols(); ++c)
            columns << columnText(grid, c);
        QTEST(columns, "columns");
    }

    void questionsWordForWord()
    {
        ScriptedPrompts prompts;
        prompts.answers = {Prompts::Answer::No, Prompts::Answer::No};
        NameImportGrid grid = gridOf({"Title", "First Name", "Last Name"}, {{"Mr. & Mrs.", "Ann Lee", ""}});
        NameImportSplits::Flags flags;
        editOffers(grid, NameImportGrid::mappingRow, 1, false, flags);
        QCOMPARE(prompts.texts(),
                 QStringList({"Kelvora has determined that you have two titles in the title column.  Kelvora tracks family and "
                              "friends as individuals (a primary family member and a significant other). Would you like Kelvora to "
                              "map the second name to the \"Significant Other Title\" column?",
                              "Kelvora has suspects that you have the first name and last name in the same column in some of the "
                              "rows.  Kelvora tracks family and friends by first name and last name in two seperate fields. Would "
                              "you like Kelvora to remove the last name from the first name field and copy it to the \"Last Name\" "
                              "column?"}));
        QCOMPARE(prompts.shown.first().icon, Prompts::Icon::Question);
        QCOMPARE(prompts.shown.first().buttons, Prompts::Buttons::YesNo);
        // A No leaves the name split to be offered again after the next edit.
        QVERIFY(!flags.nameSplit);
        editOffers(grid, 2, 3, false, flags);
        QCOMPARE(prompts.shown.size(), 3);
    }

    void columnNamesRowIsNotSplit()
    {
        ScriptedPrompts prompts;
        NameImportGrid grid = gridOf({"First Name", "Last Name"}, {{"First Name", "Last Name"}, {"Ann", "Lee"}});
        NameImportSplits::Flags flags;
        editOffers(grid, NameImportGrid::mappingRow, 2, true, flags);
        QVERIFY(prompts.shown.isEmpty());
    }

    void deleteRows_data()
    {
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("end");
        QTest::addColumn<bool>("names");
        QTest::addColumn<QStringList>("left"); // column 1 from row 2 down
        QTest::addColumn<int>("refusals");
        QTest::addColumn<bool>("namesAfter");
        QTest::addColumn<int>("nextCursor");
        QTest::newRow("one row") << 3 << 3 << false << QStringList{"a", "c", "d"} << 0 << false << 3;
        QTest::newRow("a block") << 3 << 4 << false << QStringList{"a", "d"} << 0 << false << 3;
        QTest::newRow("the last row") << 5 << 5 << false << QStringList{"a", "b", "c"} << 0 << false << 4;
        QTest::newRow("end above the cursor") << 4 << 3 << false << QStringList{"a", "b", "c", "d"} << 0 << false << 4;
        QTest::newRow("mapping row refused for each row asked") << 1 << 3 << false << QStringList{"a", "b", "c", "d"} << 3
                                                                << false << 1;
        QTest::newRow("column names row unticks the option") << 2 << 2 << true << QStringList{"b", "c", "d"} << 0 << false << 2;
    }
    void deleteRows()
    {
        QFETCH(int, cursor);
        QFETCH(int, end);
        QFETCH(bool, names);
        NameImportGrid grid;
        grid.load({{"a"}, {"b"}, {"c"}, {"d"}});
        const NameImportEdit::RowsDeleted deleted = NameImportEdit::deleteRows(grid, cursor, end, names);
        QTEST(columnText(grid, 1), "left");
        QTEST(int(deleted.refusals.size()), "refusals");
        for (const Notice &refusal : deleted.refusals)
            QCOMPARE(refusal.text, QStringLiteral("You cannot delete the first row. This is used for mapping your columns to Kelvora columns."));
        QTEST(names, "namesAfter");
        QTEST(deleted.nextRow, "nextCursor");
        QCOMPARE(grid.text(2, 0), QStringLiteral("1")); // numbering starts again at row 2
    }

    void deleteColumnsTakesTheirMapping()
    {
        NameImportGrid grid = gridOf({"First Name", "Title", "Last Name", "City"}, {{"a", "b", "c", "d"}});
        NameImportEdit::deleteColumns(grid, 2, 3);
        QCOMPARE(mappingRow(grid), QStringList({"First Name", "City"}));
        QCOMPARE(grid.text(2, 2), QStringLiteral("d"));
        QCOMPARE(grid.text(0, 2), QStringLiteral("Column 2"));
        NameImportEdit::deleteColumns(grid, 2, 1); // ends left of the cursor: nothing
        QCOMPARE(grid.cols(), 3);
    }

    // The saved file keeps its column names: the file's own, a mapping name where the file gave none.
    void savedRecordsStartWithTheColumnNames_data()
    {
        QTest::addColumn<QStringList>("mapping");
        QTest::addColumn<Records>("records");
        QTest::addColumn<bool>("names");
        QTest::addColumn<Records>("saved");
        const Records file{{"First", ""}, {"Ann", "Lee"}};
        QTest::newRow("names, nothing mapped") << QStringList{"", ""} << file << true << file;
        QTest::newRow("names, a nameless column mapped")
            << QStringList{"Title", "Last Name"} << file << true << Records{{"First", "Last Name"}, {"Ann", "Lee"}};
        QTest::newRow("no names, a column mapped")
            << QStringList{"First Name", ""} << file << false << Records{{"First Name", ""}, {"First", ""}, {"Ann", "Lee"}};
        QTest::newRow("no names, nothing mapped") << QStringList{"", ""} << file << false << file;
        QTest::newRow("names only") << QStringList{"", ""} << Records{{"First", "Last"}} << true << Records{{"First", "Last"}};
    }
    void savedRecordsStartWithTheColumnNames()
    {
        QFETCH(QStringList, mapping);
        QFETCH(Records, records);
        QFETCH(bool, names);
        QTEST(gridOf(mapping, records).savedRecords(names), "saved");
    }
};

QObject *createNameImportGridTest()
{
    return new NameImportGridTest;
}

#include "tst_nameimportgrid.moc"
