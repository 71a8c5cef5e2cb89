#include "contacts/frmimport.h"
#include "contacts/importscreen.h"
#include "importfixture.h"
#include "support/drawntexts.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QStyleOptionViewItem>
#include <QScrollBar>
#include <QStringEncoder>
#include <QTableView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

using Answers = QList<Prompts::Answer>;
using Records = QList<QStringList>;

namespace {

const Prompts::Answer Yes = Prompts::Answer::Yes;
const Prompts::Answer No = Prompts::Answer::No;

template <typename T>
T *control(frmImport &screen, const char *name)
{
    T *found = screen.findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// The grid's rows under the mapping row, without the number column.
Records gridRowsBelowTheMapping(const NameImportGrid &grid)
{
    Records rows;
    for (int r = NameImportGrid::mappingRow + 1; r < grid.rows(); ++r) {
        QStringList row;
        for (int c = 1; c < grid.cols(); ++c)
            row << grid.text(r, c);
        rows << row;
    }
    return rows;
}

void tickFirstRow(frmImport &screen)
{
    control<QCheckBox>(screen, "chkFirstRow")->setChecked(true);
    screen.chkFirstRow_Click();
}

const QString noDelimiter = QStringLiteral("Kelvora cannot determined the delimiter in your file. Please set the delimeter option to "
                                           "the proper character and then select Load File in Grid.");

// The screen shown at that size with the couples' file read in (its first row taken as names).
// The file picked through Browse (and loaded as the screen offers), or named and loaded.
void pickOrLoad(ImportDb &t, frmImport &screen, const QString &path, bool browse)
{
    if (browse) {
        t.prompts.files << path;
        screen.cmdButton_Click(0);
    } else {
        control<QLineEdit>(screen, "txtFile")->setText(path);
        screen.cmdButton_Click(1);
    }
}

// A file of these bytes, contacts.csv in the folder.
QString contactsFile(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(QStringLiteral("contacts.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void showCouplesFile(ImportDb &t, frmImport &screen, const QSize &size)
{
    screen.resize(size);
    screen.show();
    t.prompts.files << fixturePath(QStringLiteral("couples_comma.csv"));
    t.prompts.answers = {Yes};
    screen.cmdButton_Click(0);
}

// The headings a screen reader is told renamed, as the program's reading of grids tells them: a
// recorder behind that reading (which the first screen puts in), passing each event on to the
// platform's bridge as the reading does without it.
QStringList &headingsRenamed()
{
    static QStringList names;
    return names;
}

void recordHeadingsRenamed(QAccessibleEvent *event)
{
    QAccessibleInterface *about = event->type() == QAccessible::NameChanged ? event->accessibleInterface() : nullptr;
    if (about && (about->role() == QAccessible::ColumnHeader || about->role() == QAccessible::RowHeader))
        headingsRenamed() << about->text(QAccessible::Name);
    const QAccessible::UpdateHandler taking = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(taking);
}

// The name of the cell's one heading of the orientation; "(none)" without one.
QString headingOf(QAccessibleInterface *cell, Qt::Orientation orientation)
{
    const QList<QAccessibleInterface *> headings = orientation == Qt::Horizontal ? cell->tableCellInterface()->columnHeaderCells()
                                                                                 : cell->tableCellInterface()->rowHeaderCells();
    return headings.size() == 1 ? headings.first()->text(QAccessible::Name) : QStringLiteral("(none)");
}

// The screen with the fixture file read in through Browse (its first row taken as names where
// the screen suspects them), shown and active; false where it never became active.
bool showActiveWithFile(ImportDb &t, frmImport &screen, const QString &name)
{
    t.prompts.files << fixturePath(name);
    t.prompts.answers = {Yes};
    screen.cmdButton_Click(0);
    screen.resize(800, 600);
    screen.show();
    QApplication::setActiveWindow(&screen);
    return QTest::qWaitForWindowActive(&screen);
}

} // namespace

class ImportScreenTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Before any screen, whose reading of grids then tells the recorder.
        QVERIFY(!QAccessible::installUpdateHandler(recordHeadingsRenamed));
    }

    void registersTheScreen()
    {
        registerImportScreen();
        std::unique_ptr<ChildScreen> screen(ChildScreens::create(QStringLiteral("frmImport")));
        QVERIFY(qobject_cast<frmImport *>(screen.get()));
        ChildScreens::setFactory(QStringLiteral("frmImport"), {});
    }

    // A file picked with Browse, mapped column by column and imported.
    void importsFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<QString>("custom");
        QTest::addColumn<Answers>("answers");
        QTest::addColumn<QStringList>("mapping");
        QTest::addColumn<QStringList>("people");
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<int>("messages"); // shown before the summary

        QTest::newRow("tab, column names suspected, a skipped row")
            << "singles_tab.txt" << false << "" << Answers{Yes} << QStringList{"First Name", "Last Name", "City"}
            << QStringList{"0:|Ann|Baker|Ann@|Austin", "0:|Ben|Cole|Ben@|Boston"} << QList<int>{1, 2, 0, 2} << 1;
        QTest::newRow("comma, couples in one cell")
            << "couples_comma.csv" << false << "" << Answers{Yes, Yes, Yes, Yes}
            << QStringList{"Title", "First Name", "Last Name", "Address (Line 1)", "City"}
            << QStringList{"0:Mr.|John|Smith|John@12 Oak St|Dallas", "1:Mrs.|Jane|Smith|@12 Oak St|Dallas",
                           "0:Dr.|Ruth|Adler|Ruth@|Denver", "0:Mr.|Mark|Lee|Mark@3 Elm Rd|Miami", "1:Mrs.|Rand|Lee|@3 Elm Rd|Miami"}
            << QList<int>{0, 1, 2, 5} << 4;
        QTest::newRow("semicolon, partner columns")
            << "partners_semicolon.txt" << false << "" << Answers{Yes}
            << QStringList{"Last Name", "First Name", "Significant Other First Name", "Significant Other Last Name"}
            << QStringList{"0:|Dan|Katz|Dan@|", "1:|Sara|Katz|@|", "0:|Eve|Ross|Eve@|"} << QList<int>{0, 1, 1, 3} << 1;
        QTest::newRow("custom separator") << "pipe.txt" << false << "|" << Answers{} << QStringList{"Last Name", "First Name", "Category"}
                                          << QStringList{"0:|Amy|Gold|Amy@|", "0:|Sam|Fine|Sam@|"} << QList<int>{0, 2, 0, 2} << 1;
        QTest::newRow("quoted commas, quotes and line breaks")
            << "quoted.csv" << true << "" << Answers{Yes} << QStringList{"Last Name", "First Name", "Address (Line 1)"}
            << QStringList{"0:|Dina \"Bubbie\"|Levy, Jr.|Dina \"Bubbie\"@1 Main St\r\nApt 4B|", "0:|Omar|Noor|Omar@5 Pine, Unit 2|"}
            << QList<int>{0, 2, 0, 2} << 1;
        QTest::newRow("byte-order mark") << "bom.csv" << true << "" << Answers{Yes} << QStringList{"Last Name", "First Name"}
                                         << QStringList{"0:|Jürgen|Zürich|Jürgen@|"} << QList<int>{0, 1, 0, 1} << 1;
        QTest::newRow("windows-1252") << "cp1252.csv" << true << "" << Answers{Yes} << QStringList{"Last Name", "First Name"}
                                      << QStringList{"0:|Renée|Lefèvre|Renée@|", "0:|Seán|O’Brien|Seán@|"} << QList<int>{0, 2, 0, 2}
                                      << 1;
        QTest::newRow("hebrew") << "hebrew.csv" << true << "" << Answers{Yes} << QStringList{"Last Name", "First Name"}
                                << QStringList{"0:|שרה|כהן|שרה@|", "0:|דוד|לוי|דוד@|"} << QList<int>{0, 2, 0, 2} << 1;
        QTest::newRow("ragged") << "ragged.csv" << false << "" << Answers{Yes} << QStringList{"Last Name", "First Name"}
                                << QStringList{"0:|Al|Adams|Al@|", "0:||Brown|@|", "0:|Cy|Clark|Cy@|"} << QList<int>{0, 3, 0, 3} << 1;
    }
    void importsFiles()
    {
        QFETCH(QString, file);
        QFETCH(QString, custom);
        QFETCH(QStringList, mapping);
        QFETCH(QList<int>, counts);
        ImportDb t;
        frmImport screen;
        screen.Form_Load();
        QFETCH(bool, tick);
        if (tick)
            tickFirstRow(screen);
        t.prompts.files << fixturePath(file);
        QFETCH(Answers, answers);
        t.prompts.answers = answers;
        screen.cmdButton_Click(0);
        if (!custom.isEmpty()) {
            control<QLineEdit>(screen, "txtDelimiter")->setText(custom);
            QVERIFY(control<QPushButton>(screen, "cmdButton_1")->isEnabled());
            screen.cmdButton_Click(1);
        }
        QVERIFY(control<QPushButton>(screen, "cmdButton_2")->isEnabled());
        for (qsizetype c = 0; c < mapping.size(); ++c)
            screen.editCell(NameImportGrid::mappingRow, int(c) + 1, mapping.at(c));
        screen.cmdButton_Click(2);
        QTEST(t.people(), "people");
        const QStringList texts = t.prompts.texts();
        QCOMPARE(texts.last(), summary(counts[0], counts[1], counts[2], counts[3]));
        QTEST(int(texts.size()) - 1, "messages");
        QCOMPARE(control<QLabel>(screen, "lblRowCount_1")->text(), QString::number(counts[0] + counts[1] + counts[2]));
    }

    void noDelimiterFound_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("no separator in the lines") << "nodelimiter.txt";
    }
    void noDelimiterFound()
    {
        QFETCH(QString, file);
        ImportDb t;
        frmImport screen;
        t.prompts.files << fixturePath(file);
        t.prompts.answers = {Yes, Yes};
        screen.cmdButton_Click(0);
        QCOMPARE(t.prompts.texts(), QStringList{noDelimiter});
        QCOMPARE(t.prompts.shown.first().icon, Prompts::Icon::Information);
        QVERIFY(control<QRadioButton>(screen, "optDelimiter_3")->isChecked());
        QVERIFY(control<QLineEdit>(screen, "txtDelimiter")->isEnabled());
        QVERIFY(!control<QPushButton>(screen, "cmdButton_1")->isEnabled());
        QVERIFY(!control<QPushButton>(screen, "cmdButton_2")->isEnabled());
        QCOMPARE(screen.grid().rows(), 1);
        QCOMPARE(t.prompts.dialogTitles, QStringList{"Kelvora Import"});
    }

    // A file without rows says so, whether it is picked or loaded, and leaves the grid empty.
    void fileWithoutRows_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("browse");
        QTest::addColumn<bool>("tick");
        QTest::newRow("empty file, picked") << "empty.txt" << true << false;
        QTest::newRow("blank lines, picked") << "blank_lines.txt" << true << false;
        QTest::newRow("empty file, loaded") << "empty.txt" << false << false;
        QTest::newRow("column names only, picked") << "header_only.csv" << true << true;
        QTest::newRow("column names only, loaded") << "header_only.csv" << false << true;
    }
    void fileWithoutRows()
    {
        QFETCH(QString, file);
        QFETCH(bool, browse);
        QFETCH(bool, tick);
        ImportDb t;
        frmImport screen;
        if (tick)
            tickFirstRow(screen);
        const QString path = fixturePath(file);
        screen.optDelimiter_Click(1);
        pickOrLoad(t, screen, path, browse);
        QCOMPARE(t.prompts.texts(), QStringList{QStringLiteral("The file ") + path + QStringLiteral(" holds no rows.")});
        QCOMPARE(t.prompts.shown.first().icon, Prompts::Icon::Information);
        QVERIFY(!control<QPushButton>(screen, "cmdButton_2")->isEnabled());
        QCOMPARE(control<QLabel>(screen, "lblRowCount_1")->text(), QStringLiteral("0"));
    }

    // A file the grid cannot show (a line of more columns than an address book has, a line of
    // megabytes, a file larger than the import takes) is refused at once, picked or loaded, with
    // what was found; the grid stays empty.
    // A large file is read with its progress shown in a window of its own, which Esc or Cancel
    // closes, leaving the grid empty and nothing said; left alone, it closes when the grid is full.
    void readingALargeFileShowsProgress_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("left to finish") << QString();
        QTest::newRow("cancelled by Esc") << QStringLiteral("Esc");
        QTest::newRow("cancelled by the Cancel button") << QStringLiteral("Cancel");
    }
    void readingALargeFileShowsProgress()
    {
        QFETCH(QString, how);
        const DefaultLocale english(QStringLiteral("en_US"));
        ImportDb t;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("households.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const int households = 120000;
        for (int i = 0; i < households; ++i)
            file.write(QStringLiteral("Cohen %1,David,12 Main Street,Springfield,NY,10001\r\n").arg(i).toUtf8());
        file.close();

        frmImport screen;
        screen.show();
        screen.optDelimiter_Click(1);
        control<QLineEdit>(screen, "txtFile")->setText(path);
        QStringList shown;
        int percentSeen = -1;
        bool otherWindowsBlocked = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (window->objectName() != QLatin1String("frmProgress") || !window->isVisible())
                    continue;
                auto *bar = window->findChild<QProgressBar *>(QStringLiteral("prgProgress"));
                if (shown.isEmpty()) {
                    shown << window->windowTitle() << window->findChild<QLabel *>(QStringLiteral("lblProgress"))->text();
                    otherWindowsBlocked = QApplication::activeModalWidget() == window;
                }
                if (bar->value() <= 0)
                    return; // the reading has not yet moved on
                percentSeen = bar->value();
                auto *cancel = window->findChild<QPushButton *>(QStringLiteral("cmdCancel"));
                if (how == QLatin1String("Esc"))
                    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : cancel, Qt::Key_Escape);
                else if (how == QLatin1String("Cancel"))
                    QTest::mouseClick(cancel, Qt::LeftButton);
                return;
            }
        });
        watch.start(0);
        QTest::mouseClick(control<QPushButton>(screen, "cmdButton_1"), Qt::LeftButton);
        watch.stop();

        QCOMPARE(shown, (QStringList{QStringLiteral("Kelvora Import"), QStringLiteral("Loading households.csv in the grid...")}));
        QVERIFY(otherWindowsBlocked);
        QVERIFY(percentSeen > 0);
        QCOMPARE(t.prompts.texts(), QStringList());
        for (QWidget *window : QApplication::topLevelWidgets())
            QVERIFY(window->objectName() != QLatin1String("frmProgress") || !window->isVisible());
        if (how.isEmpty()) {
            QCOMPARE(screen.grid().rows(), households + 2); // the mapping row and the households
            QVERIFY(control<QPushButton>(screen, "cmdButton_2")->isEnabled());
        } else {
            QCOMPARE(screen.grid().rows(), 1);
            QVERIFY(!control<QPushButton>(screen, "cmdButton_2")->isEnabled());
        }
    }

    void fileTooLargeForTheGrid_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<bool>("browse");
        QTest::addColumn<QString>("why");
        for (const bool browse : {true, false}) {
            const char *how = browse ? ", picked" : ", loaded";
            QTest::newRow(qPrintable(QStringLiteral("one line of 3 MB, a comma every 9 characters") + QLatin1String(how)))
                << "commas" << browse
                << "Row 1 of the file has more than 1,000 columns, more than a list of names and addresses has. Check the "
                   "delimiter option.";
            QTest::newRow(qPrintable(QStringLiteral("a line of 5 MB") + QLatin1String(how)))
                << "long line" << browse
                << "Line 2 of the file holds 5,242,880 characters, more than the 4,194,304 a line can hold. It is not a "
                   "list of names and addresses.";
            QTest::newRow(qPrintable(QStringLiteral("a file of 200 MB") + QLatin1String(how)))
                << "large" << browse
                << "The file is 200.0 MB, larger than the 32.0 MB that can be imported at once. Split it into smaller files.";
        }
    }
    void fileTooLargeForTheGrid()
    {
        QFETCH(QString, shape);
        QFETCH(bool, browse);
        QFETCH(QString, why);
        const DefaultLocale english(QStringLiteral("en_US"));
        ImportDb t;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("contacts.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        if (shape == QLatin1String("commas")) {
            file.write(QByteArray("abcdefgh,").repeated(3 * 1024 * 1024 / 9));
        } else if (shape == QLatin1String("long line")) {
            file.write("Title,First Name,Last Name\r\n");
            file.write(QByteArray(5 * 1024 * 1024, 'a'));
            file.write("\r\n");
        } else {
            QVERIFY(file.resize(200LL * 1024 * 1024)); // a hole: nothing on the disk
        }
        file.close();

        frmImport screen;
        screen.optDelimiter_Click(1);
        pickOrLoad(t, screen, path, browse);
        QCOMPARE(t.prompts.texts(), QStringList{QStringLiteral("The file ") + path + QStringLiteral(" cannot be loaded in the grid.  ") + why});
        QCOMPARE(screen.grid().rows(), 1);
        QVERIFY(!control<QPushButton>(screen, "cmdButton_2")->isEnabled());
    }

    // Control characters of C0 and C1 (an escape sequence's ESC, a bell, DEL) are left out of the grid,
    // and so of the names stored and printed, and the user is told how many; a line break
    // inside a quoted field stays.
    void strayControlCharactersLeftOut_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<QString>("message");
        QTest::newRow("escape sequence and bell")
            << QByteArray("Mr.,\x1b[31mDavid,Cohen\x07\r\n") << QStringList{"Mr.", "[31mDavid", "Cohen"}
            << "2 control characters of the file (such as an escape or a bell) were left out of the grid.";
        QTest::newRow("SOH, backspace, DEL and a C1 control")
            << QByteArray("\x01Ms.,Sa\x08rah,Le\x7fvi\xc2\x85\r\n") << QStringList{"Ms.", "Sarah", "Levi"}
            << "4 control characters of the file (such as an escape or a bell) were left out of the grid.";
        QTest::newRow("one") << QByteArray("Dr.,Anna\x1b,Katz\r\n") << QStringList{"Dr.", "Anna", "Katz"}
                             << "A control character of the file (such as an escape or a bell) was left out of the grid.";
        QTest::newRow("a line break in a quoted field stays") << QByteArray("Mr.,\"Ben\nAmi\",Stern\r\n")
                                                             << QStringList{"Mr.", "Ben\nAmi", "Stern"} << QString();
    }
    void strayControlCharactersLeftOut()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, row);
        QFETCH(QString, message);
        ImportDb t;
        QTemporaryDir dir;
        const QString path = contactsFile(dir, bytes);
        frmImport screen;
        screen.optDelimiter_Click(1);
        pickOrLoad(t, screen, path, false);
        QCOMPARE(t.prompts.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(screen.grid().rows(), 3);
        QStringList shown;
        for (int c = 1; c < screen.grid().cols(); ++c)
            shown << screen.grid().text(2, c);
        QCOMPARE(shown, row);
    }

    // Mapping columns, splits included, leaves the widths of the columns there; added columns get room.
    void mappingKeepsTheColumnWidths()
    {
        ImportDb t;
        frmImport screen;
        showCouplesFile(t, screen, QSize(900, 600));
        auto *view = control<QTableView>(screen, "vsfImport");
        auto *frozen = control<QTableView>(screen, "vsfImportFrozen");
        const int before = view->model()->columnCount();
        QList<int> widths;
        for (int c = 0; c < before; ++c)
            widths << view->columnWidth(c);
        t.prompts.answers = {Yes, Yes, Yes};
        screen.editCell(NameImportGrid::mappingRow, 3, QStringLiteral("Last Name"));
        screen.editCell(NameImportGrid::mappingRow, 1, QStringLiteral("Title"));
        screen.editCell(NameImportGrid::mappingRow, 2, QStringLiteral("First Name"));
        QVERIFY(view->model()->columnCount() > before); // the partners' columns
        for (int c = 0; c < before; ++c) {
            QCOMPARE(view->columnWidth(c), widths.at(c));
            QCOMPARE(frozen->columnWidth(c), widths.at(c));
        }
        for (int c = before; c < view->model()->columnCount(); ++c) {
            QVERIFY(view->columnWidth(c) > 20);
            QCOMPARE(frozen->columnWidth(c), view->columnWidth(c));
        }
    }

    // A column name chosen for a narrow column shows whole: that column widens, the others keep
    // their widths.
    void aChosenNameShowsWhole()
    {
        const QString name = QStringLiteral("Significant Other Casual Name");
        ImportDb t;
        frmImport screen;
        showCouplesFile(t, screen, QSize(900, 600));
        auto *frozen = control<QTableView>(screen, "vsfImportFrozen");
        const int column = 3; // empty in every row of the file: as narrow as a column gets
        QList<int> widths;
        for (int c = 0; c < frozen->model()->columnCount(); ++c)
            widths << frozen->columnWidth(c);
        screen.editCell(NameImportGrid::mappingRow, column, name);
        const int needed = frozen->fontMetrics().horizontalAdvance(name);
        QVERIFY2(frozen->columnWidth(column - 1) > needed,
                 qPrintable(QStringLiteral("%1 px for a name of %2").arg(frozen->columnWidth(column - 1)).arg(needed)));
        for (int c = 0; c < widths.size(); ++c) {
            if (c != column - 1)
                QCOMPARE(frozen->columnWidth(c), widths.at(c));
        }
    }

    // Scrolled to the right end, the mapping rows and the rows below keep their columns in line
    // beside the rows' vertical scroll bar.
    void scrolledRightTheColumnsStayInLine()
    {
        ImportDb t;
        frmImport screen;
        showCouplesFile(t, screen, QSize(520, 360));
        auto *view = control<QTableView>(screen, "vsfImport");
        auto *frozen = control<QTableView>(screen, "vsfImportFrozen");
        for (int c = 0; c < view->model()->columnCount(); ++c)
            view->setColumnWidth(c, 160);
        QCoreApplication::processEvents();
        QVERIFY(view->verticalScrollBar()->isVisible());
        QVERIFY(view->horizontalScrollBar()->maximum() > 0);
        view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
        QCoreApplication::processEvents();
        const int last = view->model()->columnCount() - 1;
        const auto left = [&screen](QTableView *grid, int column) {
            return grid->viewport()->mapTo(&screen, QPoint(grid->columnViewportPosition(column), 0)).x();
        };
        QCOMPARE(left(frozen, last), left(view, last));
        QCOMPARE(left(frozen, 0), left(view, 0));
    }

    // A Hebrew cell is laid out right to left in the left-to-right grid: its first word stands at
    // its right end and the geresh that ends it at its left, not beside the first word.
    void hebrewCellShownRightToLeft()
    {
        ImportDb t;
        frmImport screen;
        screen.resize(900, 600);
        screen.show();
        const QString street = QString::fromUtf8("רחוב עזה 20, כניסה ב'");
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("hebrew.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("Title,Name,Street\r\nMr.,%1,\"%2\"\r\n").arg(QString::fromUtf8("משה כהן"), street).toUtf8());
        file.close();
        t.prompts.files << path;
        t.prompts.answers = {Yes};
        screen.cmdButton_Click(0);
        auto *view = control<QTableView>(screen, "vsfImport");
        view->setColumnWidth(2, 300);
        QCoreApplication::processEvents();
        QList<DrawnTexts::Text> runs;
        for (const DrawnTexts::Text &drawn : DrawnTexts::of(*view->viewport()))
            if (street.contains(drawn.text) && !drawn.text.trimmed().isEmpty())
                runs << drawn;
        QVERIFY2(!runs.isEmpty(), "the street is not drawn");
        const auto rightmost = *std::max_element(runs.cbegin(), runs.cend(), [](const auto &a, const auto &b) { return a.box.right() < b.box.right(); });
        const auto leftmost = *std::min_element(runs.cbegin(), runs.cend(), [](const auto &a, const auto &b) { return a.box.left() < b.box.left(); });
        QVERIFY2(rightmost.text.startsWith(QString::fromUtf8("רחוב")), qPrintable(rightmost.text));
        QVERIFY2(leftmost.text.endsWith(QLatin1Char('\'')), qPrintable(leftmost.text));
    }

    // A partly hidden mapping cell clicked scrolls the mapping rows to it, and the rows below follow.
    void clickedMappingCellScrollsBothViews()
    {
        ImportDb t;
        frmImport screen;
        showCouplesFile(t, screen, QSize(520, 360));
        auto *view = control<QTableView>(screen, "vsfImport");
        auto *frozen = control<QTableView>(screen, "vsfImportFrozen");
        for (int c = 0; c < view->model()->columnCount(); ++c)
            view->setColumnWidth(c, 160);
        QCoreApplication::processEvents();
        const int shown = frozen->viewport()->width();
        int cut = -1;
        for (int c = 0; c < frozen->model()->columnCount() && cut < 0; ++c) {
            const QRect cell = frozen->visualRect(frozen->model()->index(0, c));
            if (cell.left() < shown && cell.right() >= shown)
                cut = c;
        }
        QVERIFY(cut > 0);
        const QRect cell = frozen->visualRect(frozen->model()->index(0, cut));
        QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, QPoint((cell.left() + shown) / 2, cell.center().y()));
        // The clicked cell is scrolled into view once a double click can no longer come.
        QTRY_VERIFY(frozen->horizontalScrollBar()->value() > 0);
        QCOMPARE(view->horizontalScrollBar()->value(), frozen->horizontalScrollBar()->value());
        const auto left = [&screen](QTableView *grid, int column) {
            return grid->viewport()->mapTo(&screen, QPoint(grid->columnViewportPosition(column), 0)).x();
        };
        QCOMPARE(left(frozen, cut), left(view, cut));
    }

    // A file that is not text gets one answer, picked or loaded, and the delimiter option stays.
    void binaryFileIsNotLoaded_data()
    {
        QTest::addColumn<bool>("browse");
        QTest::newRow("picked") << true;
        QTest::newRow("loaded") << false;
    }
    void binaryFileIsNotLoaded()
    {
        QFETCH(bool, browse);
        ImportDb t;
        frmImport screen;
        const QString path = fixturePath(QStringLiteral("binary.bin"));
        screen.optDelimiter_Click(1);
        t.prompts.answers = {Yes, Yes};
        pickOrLoad(t, screen, path, browse);
        QCOMPARE(t.prompts.texts(), QStringList{QStringLiteral("The file ") + path + QStringLiteral(" is not a text file.")});
        QCOMPARE(t.prompts.shown.first().icon, Prompts::Icon::Warning);
        QCOMPARE(screen.grid().rows(), 1);
        QVERIFY(control<QRadioButton>(screen, "optDelimiter_1")->isChecked());
        QVERIFY(!control<QLineEdit>(screen, "txtDelimiter")->isEnabled());
        QVERIFY(control<QPushButton>(screen, "cmdButton_1")->isEnabled());
    }

    // UTF-16 written without a byte-order mark is read as text, in either byte order.
    void unmarkedUtf16IsRead_data()
    {
        QTest::addColumn<bool>("littleEndian");
        QTest::addColumn<bool>("browse");
        QTest::newRow("little-endian, picked") << true << true;
        QTest::newRow("big-endian, picked") << false << true;
        QTest::newRow("little-endian, loaded") << true << false;
        QTest::newRow("big-endian, loaded") << false << false;
    }
    void unmarkedUtf16IsRead()
    {
        QFETCH(bool, littleEndian);
        QFETCH(bool, browse);
        ImportDb t;
        QTemporaryDir dir;
        QStringEncoder encoder(littleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        const QString path = contactsFile(dir, encoder.encode(QStringLiteral("Mr.,David,מזרחי\r\nMs.,Noa,Müller\r\n")));
        frmImport screen;
        if (!browse)
            screen.optDelimiter_Click(1);
        t.prompts.answers = {Yes};
        pickOrLoad(t, screen, path, browse);
        QCOMPARE(t.prompts.texts(), browse ? QStringList{"Kelvora has determined that your file is comma delimited. Would you like "
                                                         "Kelvora to set the delimiter option to comma?"}
                                           : QStringList());
        QCOMPARE(gridRowsBelowTheMapping(screen.grid()),
                 (Records{{"Mr.", "David", "מזרחי"}, {"Ms.", "Noa", "Müller"}}));
    }

    // A UTF-8 file with a stray byte is read as UTF-8; the user is told the line before the
    // import, which stores every other letter as it was written.
    void strayByteNamedBeforeTheImport()
    {
        ImportDb t;
        QTemporaryDir dir;
        const QString path = contactsFile(dir, "Title,First Name,Last Name\r\nMr.,David,\xd7\x9e\xd7\x96\xd7\xa8\xd7\x97\xd7\x99\r\n"
                                               "Ms.,Jos\xc3\xa9,M\xc3\xbcller\r\nDr.,Da\x96vid,Katz\r\n");
        frmImport screen;
        t.prompts.files << path;
        t.prompts.answers = {Yes, Yes};
        screen.cmdButton_Click(0);
        const QString told = QStringLiteral("Line 4 of the file ") + path
                             + QStringLiteral(" holds bytes that are not text in UTF-8, the encoding of the rest of the file. They are "
                                              "shown as \uFFFD in the grid: correct those cells, or the file, before you import it.");
        QCOMPARE(t.prompts.texts().size(), 3);
        QCOMPARE(t.prompts.texts().last(), told);
        QCOMPARE(t.prompts.shown.last().icon, Prompts::Icon::Warning);
        QCOMPARE(t.count(QStringLiteral("SELECT COUNT(*) FROM GroupIDs WHERE MyFamily = 0")), 0);
        const QStringList mapping{"Title", "First Name", "Last Name"};
        for (qsizetype c = 0; c < mapping.size(); ++c)
            screen.editCell(NameImportGrid::mappingRow, int(c) + 1, mapping.at(c));
        screen.cmdButton_Click(2);
        QCOMPARE(t.people(), (QStringList{"0:Mr.|David|מזרחי|David@|", "0:Ms.|José|Müller|José@|", "0:Dr.|Da\uFFFDvid|Katz|Da\uFFFDvid@|"}));
    }

    void refusedDelimiterKeepsTheOption()
    {
        ImportDb t;
        frmImport screen;
        t.prompts.files << fixturePath(QStringLiteral("ragged.csv"));
        t.prompts.answers = {No};
        screen.cmdButton_Click(0);
        QCOMPARE(t.prompts.texts(), QStringList{"Kelvora has determined that your file is comma delimited. Would you like Kelvora to "
                                                "set the delimiter option to comma?"});
        QVERIFY(control<QRadioButton>(screen, "optDelimiter_0")->isChecked());
        QCOMPARE(screen.grid().cols(), 2); // loaded with tabs: one column
        QCOMPARE(screen.grid().text(2, 1), QStringLiteral("Adams,Al"));
    }

    void columnNamesQuestion()
    {
        ImportDb t;
        frmImport screen;
        t.prompts.files << fixturePath(QStringLiteral("singles_tab.txt"));
        t.prompts.answers = {Yes};
        screen.cmdButton_Click(0);
        QCOMPARE(t.prompts.texts(), QStringList{"Kelvora suspects that the first row in your file contains the column names. Would you "
                                                "like Kelvora to set the \"First row in file are the column names\" option?"});
        QVERIFY(control<QCheckBox>(screen, "chkFirstRow")->isChecked());
        QCOMPARE(control<QLabel>(screen, "lblRowCount_1")->text(), QStringLiteral("3"));
        QCOMPARE(screen.grid().text(2, 0), QString());
        QCOMPARE(screen.grid().text(3, 0), QStringLiteral("1"));
    }

    void customWithEmptyBoxLoadsNothing()
    {
        ImportDb t;
        frmImport screen;
        control<QLineEdit>(screen, "txtFile")->setText(fixturePath(QStringLiteral("ragged.csv")));
        screen.optDelimiter_Click(3);
        QVERIFY(!control<QPushButton>(screen, "cmdButton_1")->isEnabled());
        control<QLineEdit>(screen, "txtDelimiter")->setText(QStringLiteral("  "));
        QVERIFY(!control<QPushButton>(screen, "cmdButton_1")->isEnabled());
        screen.txtFile_Change(); // the path box enables the load button again
        QVERIFY(control<QPushButton>(screen, "cmdButton_1")->isEnabled());
        screen.cmdButton_Click(1);
        QCOMPARE(screen.grid().rows(), 1);
        QCOMPARE(control<QLabel>(screen, "lblRowCount_1")->text(), QStringLiteral("0"));
        QVERIFY(t.prompts.shown.isEmpty());
    }

    void missingFileIsReported()
    {
        ImportDb t;
        frmImport screen;
        const QString path = t.fixture.folder() + QStringLiteral("/none.csv");
        t.prompts.files << path;
        screen.cmdButton_Click(0);
        QCOMPARE(t.prompts.texts(), QStringList{QStringLiteral("The file ") + path + QStringLiteral(" was not found.")});
        QCOMPARE(screen.grid().rows(), 1);
    }

    void deleteOptionAsksFirst()
    {
        ImportDb t;
        frmImport screen;
        t.prompts.files << fixturePath(QStringLiteral("ragged.csv"));
        t.prompts.answers = {Yes};
        screen.cmdButton_Click(0);
        screen.editCell(1, 1, QStringLiteral("Last Name"));
        screen.editCell(1, 2, QStringLiteral("First Name"));
        control<QRadioButton>(screen, "optImport_1")->setChecked(true);
        t.prompts.shown.clear();
        t.prompts.answers = {No};
        screen.cmdButton_Click(2);
        QCOMPARE(t.prompts.texts(),
                 QStringList{"You have indicated that you want to delete all existing family and friends before importing your "
                             "data.  All information about the family and friends that you have entered into Kelvora will be lost.  "
                             "Do you want to continue?"});
        QCOMPARE(t.count(QStringLiteral("SELECT count(*) FROM GroupIDs")), 0);
        t.prompts.answers = {Yes};
        screen.cmdButton_Click(2);
        QCOMPARE(t.count(QStringLiteral("SELECT count(*) FROM GroupIDs")), 3);
    }

    // Tab goes through the loaded screen as it reads: the file's choices and the column names' tick
    // before the row tools with Import File and Save Grid to File, then the grid.
    void tabFollowsTheScreen()
    {
        ImportDb t;
        frmImport screen;
        showCouplesFile(t, screen, QSize(900, 600));
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        const auto focused = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
        control<QLineEdit>(screen, "txtFile")->setFocus();
        QTRY_COMPARE(focused(), QStringLiteral("txtFile"));
        QStringList met;
        for (int i = 0; i < 20 && focused() != QLatin1String("vsfImportFrozen"); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            met << focused();
        }
        QCOMPARE(met, (QStringList{"cmdButton_0", "optDelimiter_0", // a group of options is one stop
                                   "cmdButton_1", "optImport_0", "chkFirstRow", "cmdDelete_0", "cmdDelete_1",
                                   "cmdButton_2", "cmdButton_3", "vsfImportFrozen"}));
    }

    void deleteRowAndColumnThroughTheGrid()
    {
        ImportDb t;
        frmImport screen;
        t.prompts.files << fixturePath(QStringLiteral("ragged.csv"));
        t.prompts.answers = {Yes};
        screen.cmdButton_Click(0);
        screen.selectCells(3, 1, 3, 1); // Brown
        screen.cmdDelete_Click(0);
        QCOMPARE(screen.grid().text(3, 1), QStringLiteral("Clark"));
        QCOMPARE(control<QLabel>(screen, "lblRowCount_1")->text(), QStringLiteral("2"));
        screen.selectCells(2, 2, 2, 3);
        screen.cmdDelete_Click(1);
        QCOMPARE(screen.grid().cols(), 3);
        QCOMPARE(screen.grid().text(3, 2), QStringLiteral("More"));
        screen.selectCells(1, 1, 1, 1);
        screen.cmdDelete_Click(0);
        QCOMPARE(t.prompts.texts().last(),
                 QStringLiteral("You cannot delete the first row. This is used for mapping your columns to Kelvora columns."));
    }

    // The grid's two views share one cursor: a click on the mapping row after one on a data row
    // leaves Delete Row with the mapping row, which it refuses.
    void deleteRowActsOnTheLastClickedView()
    {
        ImportDb t;
        frmImport screen;
        t.prompts.files << fixturePath(QStringLiteral("ragged.csv"));
        t.prompts.answers = {Yes};
        screen.cmdButton_Click(0);
        auto *data = control<QTableView>(screen, "vsfImport");
        auto *frozen = control<QTableView>(screen, "vsfImportFrozen");
        data->setCurrentIndex(data->model()->index(1, 0)); // Brown
        frozen->setCurrentIndex(frozen->model()->index(0, 0));
        t.prompts.shown.clear();
        screen.cmdDelete_Click(0);
        QCOMPARE(t.prompts.texts(),
                 QStringList{"You cannot delete the first row. This is used for mapping your columns to Kelvora columns."});
        QCOMPARE(screen.grid().rows(), 5);
        // And back on a data row, that row goes.
        data->setCurrentIndex(data->model()->index(1, 0));
        screen.cmdDelete_Click(0);
        QCOMPARE(screen.grid().rows(), 4);
        QCOMPARE(screen.grid().text(3, 1), QStringLiteral("Clark"));
    }

    // The mapping row edits through the grid's own drop-down list, and the split offers follow the edit.
    void mappingThroughTheGrid()
    {
        ImportDb t;
        frmImport screen;
        t.prompts.files << fixturePath(QStringLiteral("couples_comma.csv"));
        t.prompts.answers = {Yes};
        screen.cmdButton_Click(0);
        auto *view = control<QTableView>(screen, "vsfImportFrozen");
        const QModelIndex title = view->model()->index(0, 0);
        std::unique_ptr<QWidget> editor(view->itemDelegate()->createEditor(view->viewport(), QStyleOptionViewItem(), title));
        auto *combo = qobject_cast<QComboBox *>(editor.get());
        QVERIFY(combo);
        QCOMPARE(combo->count(), 24);
        QCOMPARE(combo->itemText(0), QString());
        QCOMPARE(combo->itemText(1), QStringLiteral("Title"));
        t.prompts.answers = {Yes};
        QVERIFY(view->model()->setData(title, QStringLiteral("Title")));
        QTRY_COMPARE(screen.grid().text(1, 6), QStringLiteral("Significant Other Title"));
        QCOMPARE(screen.grid().text(2, 1), QStringLiteral("Mr."));
        QCOMPARE(screen.grid().text(2, 6), QStringLiteral("Mrs."));
        // A data cell edits as plain text.
        auto *data = control<QTableView>(screen, "vsfImport");
        std::unique_ptr<QWidget> plain(
            data->itemDelegate()->createEditor(data->viewport(), QStyleOptionViewItem(), data->model()->index(0, 0)));
        QVERIFY(!qobject_cast<QComboBox *>(plain.get()));
    }

    // On the mapping row the arrows move from cell to cell and open nothing; F2, Alt+Down and a
    // typed letter open the cell's list.
    void mappingListOpensOnlyWhenAskedFor_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("opens");
        QTest::newRow("Right") << int(Qt::Key_Right) << int(Qt::NoModifier) << false;
        QTest::newRow("Left") << int(Qt::Key_Left) << int(Qt::NoModifier) << false;
        QTest::newRow("F2") << int(Qt::Key_F2) << int(Qt::NoModifier) << true;
        QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier) << true;
        QTest::newRow("a letter") << int(Qt::Key_F) << int(Qt::NoModifier) << true;
    }
    void mappingListOpensOnlyWhenAskedFor()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, opens);
        ImportDb t;
        frmImport screen;
        QVERIFY(showActiveWithFile(t, screen, QStringLiteral("couples_comma.csv")));
        auto *view = control<QTableView>(screen, "vsfImportFrozen");
        view->setFocus(Qt::TabFocusReason);
        view->setCurrentIndex(view->model()->index(0, 1));
        QVERIFY(!view->indexWidget(view->currentIndex()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        const QModelIndex current = view->currentIndex();
        QCOMPARE(current.row(), 0);
        auto *combo = qobject_cast<QComboBox *>(view->indexWidget(current));
        QCOMPARE(combo != nullptr, opens);
        QCOMPARE(QApplication::activePopupWidget() != nullptr, opens);
        if (combo && key == Qt::Key_F) // the letter finds its entry in the open list and takes nothing yet
            QCOMPARE(combo->view()->currentIndex().data().toString(), QStringLiteral("First Name"));
        QCOMPARE(screen.grid().text(1, 2), QString());
        if (auto *popup = QApplication::activePopupWidget())
            popup->close();
    }

    // The screen deleted while shown, its grid loaded and a cell of either view open for editing:
    // the views go before the grid they read (run under a memory checker, this read freed memory).
    void deletingTheShownScreenKeepsTheViewsOffTheFreedGrid_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<int>("row");
        QTest::newRow("nothing open") << QString() << 0;
        QTest::newRow("a data cell open") << QStringLiteral("vsfImport") << 1;
        QTest::newRow("a mapping cell open") << QStringLiteral("vsfImportFrozen") << 0;
    }
    void deletingTheShownScreenKeepsTheViewsOffTheFreedGrid()
    {
        QFETCH(QString, view);
        QFETCH(int, row);
        ImportDb t;
        auto *screen = new frmImport;
        t.prompts.files << fixturePath(QStringLiteral("ragged.csv"));
        t.prompts.answers = {Yes};
        screen->cmdButton_Click(0);
        screen->resize(800, 600);
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        if (!view.isEmpty()) {
            auto *grid = control<QTableView>(*screen, view.toLatin1().constData());
            grid->setFocus();
            const QModelIndex cell = grid->model()->index(row, 0);
            grid->setCurrentIndex(cell);
            grid->edit(cell);
            QVERIFY(grid->indexWidget(cell));
        }
        QPointer<QTableView> data = control<QTableView>(*screen, "vsfImport");
        delete screen;
        QVERIFY(data.isNull());
    }

    void savedGridLoadsBack()
    {
        ImportDb t;
        QTemporaryDir folder;
        const QString saved = folder.filePath(QStringLiteral("saved.txt"));
        Records shown;
        {
            frmImport screen;
            t.prompts.files << fixturePath(QStringLiteral("quoted.csv"));
            t.prompts.answers = {Yes};
            screen.cmdButton_Click(0);
            tickFirstRow(screen);
            screen.editCell(1, 1, QStringLiteral("Last Name"));
            screen.editCell(1, 3, QStringLiteral("Address (Line 1)"));
            t.prompts.files << saved;
            screen.cmdButton_Click(3);
            shown = gridRowsBelowTheMapping(screen.grid());
        }
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QCOMPARE(text, QStringLiteral("Last\tFirst\tAddress\r\n"
                                      "Levy, Jr.\t\"Dina \"\"Bubbie\"\"\"\t\"1 Main St\r\nApt 4B\"\r\n"
                                      "Noor\tOmar\t5 Pine, Unit 2\r\n"));
        // Loaded again, the grid is the one saved, its column names included.
        frmImport again;
        t.prompts.files << saved;
        again.cmdButton_Click(0);
        tickFirstRow(again);
        QCOMPARE(gridRowsBelowTheMapping(again.grid()), shown);
    }

    // A name given without a suffix gets the one of the file type chosen.
    void savedGridGetsTheSuffixOfItsType_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("written");
        QTest::newRow("text file") << "grid" << 1 << "grid.txt";
        QTest::newRow("comma delimited") << "grid" << 2 << "grid.csv";
        QTest::newRow("all files") << "grid" << 3 << "grid.txt";
        QTest::newRow("suffix given") << "grid.dat" << 1 << "grid.dat";
    }
    void savedGridGetsTheSuffixOfItsType()
    {
        QFETCH(QString, name);
        QFETCH(int, filter);
        QFETCH(QString, written);
        ImportDb t;
        QTemporaryDir folder;
        frmImport screen;
        t.prompts.files << fixturePath(QStringLiteral("quoted.csv"));
        t.prompts.answers = {Yes};
        screen.cmdButton_Click(0);
        t.prompts.files << folder.filePath(name);
        t.prompts.chosenFilters << filter;
        screen.cmdButton_Click(3);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{written});
    }

    // A separator that holds a double quote saves fields as they stand: what it can keep reads back
    // as saved, a cell it cannot keep is named before anything is written.
    void gridSavedWithAQuoteInItsSeparator_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("saved");
        QTest::newRow("a quote before the separator") << "Gold\"" << true;
        QTest::newRow("the separator in a cell") << "Go a\"ld" << false;
        QTest::newRow("a line break in a cell") << "Go\nld" << false;
    }
    void gridSavedWithAQuoteInItsSeparator()
    {
        QFETCH(QString, cell);
        QFETCH(bool, saved);
        ImportDb t;
        QTemporaryDir folder;
        const QString separator = QStringLiteral("a\"");
        const QString source = folder.filePath(QStringLiteral("source.txt"));
        {
            QFile file(source);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("Lee\"a\"Ann\r\nGold a\"Amy\r\n");
        }
        const QString path = folder.filePath(QStringLiteral("saved.txt"));
        frmImport screen;
        control<QLineEdit>(screen, "txtFile")->setText(source);
        screen.optDelimiter_Click(3);
        control<QLineEdit>(screen, "txtDelimiter")->setText(separator);
        screen.cmdButton_Click(1);
        QCOMPARE(gridRowsBelowTheMapping(screen.grid()), Records({{"Lee\"", "Ann"}, {"Gold ", "Amy"}}));
        screen.editCell(2, 1, cell);
        t.prompts.shown.clear();
        t.prompts.files << path;
        screen.cmdButton_Click(3);
        QCOMPARE(QFileInfo::exists(path), saved);
        QCOMPARE(t.prompts.shown.size(), saved ? 0 : 1);
        if (!saved)
            return;
        frmImport again;
        control<QLineEdit>(again, "txtFile")->setText(path);
        again.optDelimiter_Click(3);
        control<QLineEdit>(again, "txtDelimiter")->setText(separator);
        again.cmdButton_Click(1);
        QCOMPARE(gridRowsBelowTheMapping(again.grid()), gridRowsBelowTheMapping(screen.grid()));
    }

    // The rows of the file show no headings of their own: a reader hears each cell under what its
    // column holds, the column name chosen above it, else the file's name for it, else the heading
    // shown above ("Column 5"), and is told the new heading when the user picks a name (by keys, in
    // the list of the mapping cell). Each cell of the mapping row is heard under "Column Name:".
    void aCellIsHeardUnderWhatItsColumnHolds_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<int>("pick"); // the letter typed on the mapping cell, then Return; 0 for none
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("picked");
        QTest::newRow("named in the file") << "singles_tab.txt" << 1 << "Ann" << 0 << "First Name" << QString();
        QTest::newRow("mapped over the file's name") << "singles_tab.txt" << 3 << "Austin" << int(Qt::Key_P) << "City" << "Postal Code";
        QTest::newRow("no name") << "couples_comma.csv" << 5 << "Dallas" << 0 << "Column 5" << QString();
        QTest::newRow("mapped without a name in the file") << "couples_comma.csv" << 5 << "Dallas" << int(Qt::Key_C) << "Column 5" << "City";
    }
    void aCellIsHeardUnderWhatItsColumnHolds()
    {
        QFETCH(QString, file);
        QFETCH(int, column);
        QFETCH(QString, cell);
        QFETCH(int, pick);
        QFETCH(QString, heading);
        QFETCH(QString, picked);
        ImportDb t;
        frmImport screen;
        QVERIFY(showActiveWithFile(t, screen, file));
        auto *frozen = control<QTableView>(screen, "vsfImportFrozen");
        QAccessibleInterface *data = QAccessible::queryAccessibleInterface(control<QTableView>(screen, "vsfImport"));
        QAccessibleInterface *mapping = QAccessible::queryAccessibleInterface(frozen)->tableInterface()->cellAt(0, column - 1);
        QAccessibleInterface *first = data->tableInterface()->cellAt(0, column - 1);
        QCOMPARE(first->text(QAccessible::Name), cell);
        QCOMPARE(headingOf(first, Qt::Horizontal), heading);
        QCOMPARE(data->tableInterface()->columnDescription(column - 1), heading);
        QCOMPARE(headingOf(mapping, Qt::Vertical), QStringLiteral("Column Name:"));
        QCOMPARE(headingOf(mapping, Qt::Horizontal), QStringLiteral("Column ") + QString::number(column));
        if (!pick)
            return;

        frozen->setFocus(Qt::TabFocusReason);
        frozen->setCurrentIndex(frozen->model()->index(0, column - 1));
        headingsRenamed().clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(pick));
        QVERIFY(QApplication::activePopupWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(screen.grid().text(NameImportGrid::mappingRow, column), picked);
        QCOMPARE(headingsRenamed(), QStringList{picked});
        QCOMPARE(headingOf(data->tableInterface()->cellAt(0, column - 1), Qt::Horizontal), picked);
        QCOMPARE(headingOf(first, Qt::Horizontal), picked);
    }
};

QObject *createImportScreenTest()
{
    return new ImportScreenTest;
}

#include "tst_frmimport.moc"
