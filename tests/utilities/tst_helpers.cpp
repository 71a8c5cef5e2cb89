/*
 * Checks a Qt desktop program's shared helpers on real widgets: completion in combo and list
 * boxes, the options and tip dialogs, pictures kept in a database column, web pages, column
 * sizing, text limits and the face a word is drawn in. Where a test has a partner slot ending in
 * _data, that slot fills a table and Qt Test runs the test once per row, the values arriving
 * through QFETCH. Tests that touch settings or the database start with a UtilitiesFixture, then
 * act through a screen or helper and inspect the stored settings, scripted prompts and recorded
 * program ends. The sizing tests give two views one model, size one with Qt and the other with the
 * helper, and compare widths, so that they hold for whatever font is in use.
 */
#include "utilitiesfixture.h"

#include "app/frmoptions.h"
#include "app/frmtip.h"
#include "app/model/currentcontext.h"
#include "app/module1_lists.h"
#include "app/module1_pictures.h"
#include "app/module1_web.h"
#include "home/frmmonthlycalendar.h"
#include "platform/fileswap.h"
#include "platform/recordset.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "support/drawntexts.h"
#include "support/fulldisk.h"
#include "support/keytarget.h"
#include "support/scriptedprompts.h"
#include "support/testsupport.h"
#include "widgets/gridcolumns.h"
#include "widgets/textdirectionstyle.h"
#include "widgets/textlimits.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>
#include <QTreeWidget>

#include <memory>

namespace {

// Builds the editable box the completion tests share; it has no parent, so the caller owns it. The
// order of the titles matters to the expected results: "m" begins four of them, and the first,
// "Mr." at index 0, is the one that must be taken.
QComboBox *titles()
{
    auto *combo = new QComboBox;
    combo->setEditable(true);
    combo->addItems({QStringLiteral("Mr."), QStringLiteral("Miss"), QStringLiteral("Ms."), QStringLiteral("Mrs."),
                     QStringLiteral("Dr.")});
    // An empty combo box makes its first added item current, so the index is cleared afterwards;
    // otherwise the tests would start with "Mr." already in the edit.
    combo->setCurrentIndex(-1);
    return combo;
}

// Types the text into the edit as a user would (the text so far, caret at caretAt), then releases the key.
void type(QComboBox *combo, const QString &text, int caretAt, int key, Qt::KeyboardModifiers modifiers = {})
{
    // Setting the text moves the caret to the end, so the caret has to be placed after it. The
    // helper takes what lies before the caret as typed, and the rest as left from an earlier
    // completion.
    combo->setEditText(text);
    combo->lineEdit()->setCursorPosition(caretAt);
    // The helper is called directly with the key as an argument; no key event is sent, so a test
    // can pair any text with any key.
    Module1::AutoCompleteCombo(combo, key, modifiers);
}

// Inserts one party and returns its id, for tests that need a row of their own. A null QVariant as
// the date stores NULL, which is how an undated event is made.
qint32 addParty(Connection &c, const QString &name, const QVariant &date, qint32 typeId, bool invitations = false)
{
    // True is stored as -1, the form the flag columns of this database use, as the DELETE in
    // eventPicker also shows. The column name Date is bracketed because it is also a word of SQL.
    c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName, [Date], TrackInvitations) VALUES (?, ?, ?, ?)"),
              {typeId, name, date, invitations ? -1 : 0});
    // The id belongs to the last insert on this connection, so it is read before anything else is
    // executed on it.
    return qint32(c.lastInsertId());
}

// Encodes a small picture in memory. JPEG does not keep exact colours, so the tests compare the
// encoded bytes or the 32 by 24 size, not the pixels.
QByteArray jpegBytes()
{
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 90));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// A widget of the kind named showing the text, as a screen shows it.
std::unique_ptr<QWidget> widgetShowing(const QString &kind, const QString &text)
{
    // The kind strings are the ones scriptDrawnInOneFace_data puts in its table; a name not
    // matched here falls through to the plain grid at the end. The two "typed in" kinds do not
    // hold the text yet: the test types it.
    if (kind == QLatin1String("label"))
        return std::make_unique<QLabel>(text);
    if (kind == QLatin1String("line edit"))
        return std::make_unique<QLineEdit>(text);
    if (kind == QLatin1String("typed in a line edit")) // over an Urdu name, typed below
        return std::make_unique<QLineEdit>(QStringLiteral("\u0686\u0648\u06C1\u062F\u0631\u06CC"));
    // Both kinds build the same box; for the drop-down list the test opens the popup and looks at
    // that instead. The first item added becomes current, so the closed box shows the text too.
    if (kind == QLatin1String("combo box") || kind == QLatin1String("drop-down list")) {
        auto combo = std::make_unique<QComboBox>();
        combo->addItem(text);
        return combo;
    }
    if (kind == QLatin1String("list")) {
        auto list = std::make_unique<QListWidget>();
        list->addItem(text);
        return list;
    }
    if (kind == QLatin1String("tree")) {
        auto tree = std::make_unique<QTreeWidget>();
        tree->addTopLevelItem(new QTreeWidgetItem(QStringList{text}));
        return tree;
    }
    // A Latin line stands first, so the text is in a later line of the box; the test leaves the
    // first line out when it gathers what was drawn.
    if (kind == QLatin1String("multi-line box"))
        return std::make_unique<QPlainTextEdit>(QStringLiteral("Birthday of\n") + text);
    if (kind == QLatin1String("typed in a multi-line box"))
        return std::make_unique<QPlainTextEdit>();
    if (kind == QLatin1String("rich text box"))
        return std::make_unique<QTextEdit>(text);
    std::unique_ptr<QTableView> grid;
    if (kind == QLatin1String("calendar day")) { // a day of the monthly calendar, drawn line by line
        grid = std::make_unique<CalendarGridView>();
        // Tall and wide cells leave room for the day's number and the text beneath it without
        // cutting either.
        grid->verticalHeader()->setDefaultSectionSize(80);
        grid->horizontalHeader()->setDefaultSectionSize(200);
    } else {
        grid = std::make_unique<QTableView>();
    }
    // The grid is made the model's parent because setModel does not take ownership; the model is
    // then freed with the grid the caller receives.
    auto *model = new QStandardItemModel(1, 1, grid.get());
    // A calendar day's item holds its number on the first line and its events below, so the text
    // under test is the second line of the cell.
    model->setItem(0, 0, new QStandardItem(kind == QLatin1String("calendar day") ? QStringLiteral("12\n") + text : text));
    grid->setModel(model);
    return grid;
}

} // namespace

// Private slots are what Qt Test runs, and a _data slot is tied to its test by name alone, so it
// does not matter that webPage_data stands apart from webPage. There are no init or cleanup slots
// and no fields: a test builds what it needs and must itself undo changes to process-wide state
// such as the environment or the tip's random source. The class is declared in a .cpp file, so the
// generated .moc has to be included after it.
class HelpersTest : public QObject
{
    Q_OBJECT
private slots:
    void gridSizedToItsContents_data();
    void gridSizedToItsContents();
    void gridCellsOfOneTextSizedAlike_data();
    void gridCellsOfOneTextSizedAlike();
    void treeSizedToItsContents_data();
    void treeSizedToItsContents();
    void lastColumnFollowsItsCells_data();
    void lastColumnFollowsItsCells();
    void headingsStayWhole_data();
    void headingsStayWhole();
    void optionsScreen();
    void optionsLocate_data();
    void optionsLocate();
    void optionsRefuseAFolderTooLongToOpen();
    void optionsOnAFailingDisk_data();
    void optionsOnAFailingDisk();
    void tipOfTheDay();
    void comboTypeAhead_data();
    void comboTypeAhead();
    void namesCompleteAsTheListSorts_data();
    void namesCompleteAsTheListSorts();
    void comboCompletesWhileTyping_data();
    void comboCompletesWhileTyping();
    void typedTextWinsOverTheCompletion_data();
    void typedTextWinsOverTheCompletion();
    void onlyTypedTextCompletes_data();
    void onlyTypedTextCompletes();
    void listTypeAhead_data();
    void listTypeAhead();
    void addAndSelectComboItems();
    void eventPicker_data();
    void eventPicker();
    void pictureRoundTrip();
    void pictureNotAnImage();
    void webPage_data();
    void desktopFindsItsBrowser_data();
    void desktopFindsItsBrowser();
    void webPage();
    void webAddresses_data();
    void webAddresses();
    void limitsKeepWholeCharacters_data();
    void limitsKeepWholeCharacters();
    void scriptDrawnInOneFace_data();
    void scriptDrawnInOneFace();
};

// Follows the settings both ways: a first screen writes its defaults and a click, then a second
// screen must read back what the store holds.
void HelpersTest::optionsScreen()
{
    UtilitiesFixture f;
    frmOptions screen;
    screen.Form_Load();
    // Children are found by object name, so renaming a widget makes findChild return null and the
    // test crash at its first use.
    auto *tips = screen.findChild<QCheckBox *>(QStringLiteral("chkOptions_0"));
    auto *backup = screen.findChild<QCheckBox *>(QStringLiteral("chkOptions_1"));
    QCOMPARE(backup->text(), QStringLiteral("Prompt to backup data when exiting Kelvora"));
    // First run: both boxes load ticked and store "1".
    QVERIFY(tips->isChecked() && backup->isChecked());
    QCOMPARE(Settings::text(Settings::Keys::showTipsAtStartup, QString()), QStringLiteral("1"));
    QCOMPARE(Settings::text(Settings::Keys::promptForBackup, QString()), QStringLiteral("1"));
    // The box is ticked from the first run, so one click unticks it, and the new value must be in
    // the store at once, without the screen being closed or confirmed.
    tips->click();
    QCOMPARE(Settings::text(Settings::Keys::showTipsAtStartup, QString()), QStringLiteral("0"));
    QCOMPARE(screen.findChild<QLineEdit *>(QStringLiteral("txtPath"))->text(), f.database.folder());

    // The other setting is changed behind the first screen's back. The second screen must then
    // show both boxes unticked: one from the click above, one from this write, which shows that
    // stored values win over the first-run default.
    Settings::setText(Settings::Keys::promptForBackup, QStringLiteral("0"));
    frmOptions again;
    again.Form_Load();
    QVERIFY(!again.findChild<QCheckBox *>(QStringLiteral("chkOptions_0"))->isChecked());
    QVERIFY(!again.findChild<QCheckBox *>(QStringLiteral("chkOptions_1"))->isChecked());
}

// A box ticked on a failing disk: the box and the message follow what the store holds. A full disk
// keeps the old store (told once, the box put back); when only the folder entry cannot be forced to
// the disk after the new store is in place, the new value is saved and kept, without a word. The
// data folder reads back either way.
void HelpersTest::optionsOnAFailingDisk_data()
{
    QTest::addColumn<bool>("full");
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<bool>("ticked");
    // Ticked is the state after the attempt to untick: true means the box was put back because
    // nothing was saved, false means the change stands.
    QTest::newRow("full disk") << true
                               << QStringList{QStringLiteral("Your settings could not be saved, so the program keeps the ones "
                                                             "it had.  The disk is full.  Free some space on the disk and try again.")}
                               << true;
    QTest::newRow("only the folder sync fails") << false << QStringList{} << false;
}

void HelpersTest::optionsOnAFailingDisk()
{
    QFETCH(bool, full);
    QFETCH(QStringList, told);
    QFETCH(bool, ticked);
    UtilitiesFixture f;
    frmOptions screen;
    screen.Form_Load();
    screen.show();
    auto *backup = screen.findChild<QCheckBox *>(QStringLiteral("chkOptions_1"));
    QVERIFY(backup->isChecked());
    // The disk starts to fail after the screen has loaded, so the first-run values are already
    // stored and there is an old state to fall back to.
    FullDisk disk(QStringLiteral("settings.ini"));
    // One failure is chosen per row: no room at all for the new file, or a folder sync that fails
    // for this one folder.
    if (full)
        disk.fill(0);
    else
        FileSwap::failFolderSyncForTesting(QFile::encodeName(f.database.folder()));
    // The key needs a focused box; Space then toggles it as a user would, so the box has already
    // changed by the time the save fails.
    backup->setFocus();
    QTest::keyClick(backup, Qt::Key_Space);
    // The injected failure is process-wide, and QCOMPARE returns from the test when it fails.
    // Clearing it before the first comparison keeps it from reaching later tests.
    FileSwap::failFolderSyncForTesting(QByteArray());
    QCOMPARE(f.prompts.texts(), told);
    QCOMPARE(backup->isChecked(), ticked);
    QCOMPARE(Settings::text(Settings::Keys::promptForBackup, QString()), ticked ? QStringLiteral("1") : QStringLiteral("0"));
    QCOMPARE(Settings::text(Settings::Keys::dataPath, QString()), f.database.folder());
    // The pattern also matches names that go on after settings.ini, so a half-written copy left
    // beside the store would make the list longer than one.
    QCOMPARE(QDir(f.database.folder()).entryList({QStringLiteral("settings.ini*")}, QDir::Files),
             QStringList{QStringLiteral("settings.ini")});
}

void HelpersTest::optionsLocate_data()
{
    // The names are handed out in order, one for each time the file dialog would open, and the
    // answers likewise for the questions. In the fourth row the first pick is missing, Yes reopens
    // the dialog and the second pick succeeds: one question, and the folder moved.
    QTest::addColumn<QStringList>("files"); // chosen names, relative to a second folder; "" cancels
    QTest::addColumn<QList<Prompts::Answer>>("answers");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("ended");

    using A = QList<Prompts::Answer>;
    QTest::newRow("the database chosen") << QStringList{"KelvoraDB.mdb"} << A{} << true << 0 << false;
    // What is stored is the folder, not the file, so picking notes.txt beside the database serves
    // as well as picking the database itself.
    QTest::newRow("another file in its folder") << QStringList{"notes.txt"} << A{} << true << 0 << false;
    QTest::newRow("cancel is silent") << QStringList{""} << A{} << false << 0 << false;
    QTest::newRow("missing, Yes, then found") << QStringList{"missing.mdb", "KelvoraDB.mdb"} << A{Prompts::Answer::Yes}
                                              << true << 1 << false;
    // missing.mdb is looked for in a folder that does hold KelvoraDB.mdb and is still reported, so
    // it is the chosen file that must exist.
    QTest::newRow("missing, No ends the program") << QStringList{"missing.mdb"} << A{Prompts::Answer::No} << false << 1
                                                  << true;
}

void HelpersTest::optionsLocate()
{
    QFETCH(QStringList, files);
    QFETCH(QList<Prompts::Answer>, answers);
    QFETCH(bool, moved);
    QFETCH(int, questions);
    QFETCH(bool, ended);

    UtilitiesFixture f;
    const QString other = f.path(QStringLiteral("other"));
    QDir().mkpath(other);
    // One byte is enough: these files have to exist, but the test never opens them as databases.
    writeFile(other + QStringLiteral("/KelvoraDB.mdb"), "x");
    writeFile(other + QStringLiteral("/notes.txt"), "x");
    // An empty name stays a null string, which stands for Cancel. Putting the folder before it
    // would turn the cancel into a choice.
    for (const QString &file : files)
        f.prompts.files << (file.isEmpty() ? QString() : other + QLatin1Char('/') + file);
    f.prompts.answers = answers;

    frmOptions screen;
    screen.Form_Load();
    // Runs the whole dialogue before it returns, since the scripted prompts answer at once; the
    // outcome can be checked right after.
    screen.cmdBrowse_Click();

    QCOMPARE(f.prompts.shown.size(), questions);
    if (questions > 0) {
        // The message names the folder searched, not the file chosen, so the expected text is
        // built from the second folder's path.
        QCOMPARE(f.prompts.shown.first().text,
                 QStringLiteral(" The Kelvora database was not found at the following location: \n\n") + other
                     + QStringLiteral("\n\nWould you like to try to locate the Kelvora database again?  If you select no, "
                                      "the application will exit."));
        QCOMPARE(f.prompts.shown.first().icon, Prompts::Icon::Critical);
    }
    // The stored value and the text on the screen are checked apart, as either could move without
    // the other.
    QCOMPARE(Settings::text(Settings::Keys::dataPath, QString()), moved ? other : f.database.folder());
    QCOMPARE(screen.findChild<QLineEdit *>(QStringLiteral("txtPath"))->text(), moved ? other : f.database.folder());
    // A program end is recorded as a code instead of stopping the process, so the test can count
    // it and go on.
    QCOMPARE(f.end.codes.size(), ended ? 1 : 0);
}

// A database in a folder whose path is longer than the database can be opened at: refused where it
// is chosen, in words, and the choice offered again; the folder stored stays.
void HelpersTest::optionsRefuseAFolderTooLongToOpen()
{
    UtilitiesFixture f;
    QString deep = f.path(QStringLiteral("deep"));
    // Each turn adds a slash and 60 letters, 61 characters, so the loop ends with a path of 540 to
    // 600 characters. The length comes from many short names, because file systems limit a single
    // name, commonly to 255 bytes.
    while (deep.size() < 540)
        deep += QLatin1Char('/') + QString(60, QLatin1Char('d'));
    // The folder must really be created: if it were absent, the "not found" message would come
    // instead of the one about length.
    QVERIFY(QDir().mkpath(deep));
    writeFile(deep + QStringLiteral("/KelvoraDB.mdb"), "x");
    // The null string after the file is a cancel for the second time the dialog opens; without a
    // way out the choice would be offered again.
    f.prompts.files << deep + QStringLiteral("/KelvoraDB.mdb") << QString();

    frmOptions screen;
    screen.Form_Load();
    screen.cmdBrowse_Click();

    // Comparing the whole list of texts also shows that the refusal was told once and that no
    // other question followed the cancel.
    QCOMPARE(f.prompts.texts(),
             QStringList{QStringLiteral("The Kelvora database cannot be used at the following location, because its path is longer "
                                        "than the database can take: \n\n")
                         + deep + QStringLiteral("\n\nChoose a folder with a shorter path.")});
    QCOMPARE(f.prompts.shown.first().icon, Prompts::Icon::Warning);
    QVERIFY(f.prompts.files.isEmpty()); // asked again, then cancelled
    QCOMPARE(Settings::text(Settings::Keys::dataPath, QString()), f.database.folder());
    QCOMPARE(screen.findChild<QLineEdit *>(QStringLiteral("txtPath"))->text(), f.database.folder());
    QVERIFY(f.end.codes.isEmpty());
}

// Drives the tip dialog with a fixed "random" number, so that its first hint, the step past the
// last hint and its startup setting can be predicted.
void HelpersTest::tipOfTheDay()
{
    UtilitiesFixture f;
    // Starts from "0", so that the "1" found once the dialog exists can have come only from the
    // dialog.
    Settings::setText(Settings::Keys::showTipsAtStartup, QStringLiteral("0"));
    const QStringList hints = frmTip::hints();
    QCOMPARE(hints.size(), 6);
    QCOMPARE(hints.at(2), QStringLiteral("You can use the Stationery screen to print a medical summary form. "));

    // A number just below 1 must give the last hint: 0.999 of 6 is 5.994, whose whole part 5 is
    // the index of hint 6. At the other end, 0.0 gives index 0, which is position 1.
    double r = 0.999;
    // The number is captured by reference, so changing r later changes what the source returns.
    // The source is set before a dialog is made, because the dialog already has its position when
    // its constructor returns.
    frmTip::setRandomSource([&r] { return r; });
    {
        frmTip tip;
        // Showing the dialog stores "1" before the user touches the box.
        QCOMPARE(Settings::text(Settings::Keys::showTipsAtStartup, QString()), QStringLiteral("1"));
        QCOMPARE(tip.position(), 6);
        auto *text = tip.findChild<QLabel *>(QStringLiteral("lblTipText"));
        QCOMPARE(text->text(), hints.at(5));
        tip.findChild<QPushButton *>(QStringLiteral("cmdNextTip"))->click();
        QCOMPARE(tip.position(), 1); // after hint 6 comes hint 1
        QCOMPARE(text->text(), hints.at(0));
        // The box was ticked when the dialog stored "1", so this click unticks it and must write
        // "0" back.
        tip.findChild<QCheckBox *>(QStringLiteral("chkLoadTipsAtStartup"))->click();
        QCOMPARE(Settings::text(Settings::Keys::showTipsAtStartup, QString()), QStringLiteral("0"));
    }
    // The first dialog ended with its block, so the new value is drawn by a fresh one.
    r = 0.0;
    {
        frmTip tip;
        QCOMPARE(tip.position(), 1);
        tip.show();
        // Escape is the standard way to reject a QDialog; the result and the hidden window are
        // checked, as a dialog could do one without the other.
        QTest::keyClick(&tip, Qt::Key_Escape);
        QCOMPARE(tip.result(), int(QDialog::Rejected));
        QVERIFY(!tip.isVisible());
    }
    // An empty function takes the source away. The lambda refers to r, a local of this test, so
    // leaving it in place would have later tips read a variable that no longer exists.
    frmTip::setRandomSource({});
}

// The indexes to keep in mind are Mr. 0, Miss 1, Ms. 2, Mrs. 3 and Dr. 4. The rows give the text
// with its caret, the key released, and what the box must then hold.
void HelpersTest::comboTypeAhead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("caretAfter");
    QTest::addColumn<int>("selected"); // -1: no click

    QTest::newRow("m completes Mr.") << "m" << 1 << int(Qt::Key_M) << 0 << "Mr." << 1 << 0;
    // The text is what stands after "m" completed to "Mr." and "i" was typed at the caret,
    // simplified: the part before the caret is "Mi", so the tail "." is dropped and Miss, index 1,
    // is taken.
    QTest::newRow("mi completes Miss") << "Mi." << 2 << int(Qt::Key_I) << 0 << "Miss" << 2 << 1;
    QTest::newRow("mrs") << "mrs" << 3 << int(Qt::Key_S) << 0 << "Mrs." << 3 << 3;
    // Nothing begins with "Mx", so what lies behind the caret is thrown away, the typed part
    // stays, and no item is chosen.
    QTest::newRow("no match cuts back to the prefix") << "Mx and more" << 2 << int(Qt::Key_X) << 0 << "Mx" << 2 << -1;
    // "Mr." is already whole, yet its item is still reported as chosen: a match counts even when
    // it changes no letter.
    QTest::newRow("period completes") << "Mr." << 3 << int(Qt::Key_Period) << 0 << "Mr." << 3 << 0;
    QTest::newRow("keypad digit does not") << "M1" << 2 << int(Qt::Key_1) << int(Qt::KeypadModifier) << "M1" << 2 << -1;
    QTest::newRow("space does not") << "M " << 2 << int(Qt::Key_Space) << 0 << "M " << 2 << -1;
    // "M" would complete to "Mr." after a letter key. It is the key that prevents it here and in
    // the next two rows; otherwise a deleted ending would come straight back.
    QTest::newRow("Delete does not") << "M" << 1 << int(Qt::Key_Delete) << 0 << "M" << 1 << -1;
    QTest::newRow("Backspace does not") << "M" << 1 << int(Qt::Key_Backspace) << 0 << "M" << 1 << -1;
    QTest::newRow("Ctrl+V does not") << "M" << 1 << int(Qt::Key_V) << int(Qt::ControlModifier) << "M" << 1 << -1;
    // Three blanks are released with a letter key, so the key would allow a completion; the blank
    // text is what stops it.
    QTest::newRow("blanks only are left alone") << "   " << 3 << int(Qt::Key_A) << 0 << "   " << 3 << -1;
}

void HelpersTest::comboTypeAhead()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, after);
    QFETCH(int, caretAfter);
    QFETCH(int, selected);

    std::unique_ptr<QComboBox> combo(titles());
    // QComboBox sends activated for a user's choice, not for an index set in code. The helper must
    // send it itself, so that a completed title has the same effect as a clicked one.
    QSignalSpy clicks(combo.get(), &QComboBox::activated);
    type(combo.get(), text, caret, key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(combo->currentText(), after);
    QCOMPARE(combo->lineEdit()->cursorPosition(), caretAfter);
    // The completed tail is not left highlighted; the caret alone marks where the typed part ends.
    QVERIFY(!combo->lineEdit()->hasSelectedText());
    if (selected >= 0) {
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(clicks.first().first().toInt(), selected);
    } else {
        QCOMPARE(clicks.size(), 0);
    }
}

// A name typed into a box of names completes from a name that begins with it letter for letter,
// letter case aside: an accent makes another letter, so no typed letter is put in for another; the
// caret stays after the part typed.
void HelpersTest::namesCompleteAsTheListSorts_data()
{
    // The list is in the order Álvarez, Nadal, Núñez, so "n" finds Nadal first and only a second
    // letter can lead to Núñez.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("caretAfter");
    QTest::newRow("an accent is another letter") << "es_ES" << "alv" << "alv" << 3;
    QTest::newRow("the accent typed") << "es_ES" << QStringLiteral("álv") << QStringLiteral("Álvarez Ojeda") << 3;
    // "n" brings up "Nadal Parera"; with "nu" neither name fits, as "ú" is not "u", so the text
    // falls back to the letters typed, in their own case.
    QTest::newRow("accents in English too") << "en_US" << "nun" << "nun" << 3;
    // The two capitals match "Nú" without regard to case, and the name then appears as the list
    // spells it, with the caret after two characters.
    QTest::newRow("letter case aside") << "en_US" << QStringLiteral("NÚ") << QStringLiteral("Núñez Ibáñez") << 2;
    // "n" completes "Nadal Parera" in its capital; "nax" completes nothing and is as typed
    QTest::newRow("typed letter case back") << "en_US" << "nax" << "nax" << 3;
    QTest::newRow("C: the characters themselves") << "C" << "alv" << "alv" << 3;
}

void HelpersTest::namesCompleteAsTheListSorts()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    QFETCH(int, caretAfter);
    // The object is named so that it lives to the end of the test; an unnamed one would be
    // destroyed at the end of its own statement, before any key is typed.
    const DefaultLocale language(locale);
    QComboBox names;
    names.setEditable(true);
    names.addItems({QStringLiteral("Álvarez Ojeda"), QStringLiteral("Nadal Parera"), QStringLiteral("Núñez Ibáñez")});
    names.setCurrentIndex(-1);
    Module1::AutoCompleteWhileTyping(&names);
    names.show();
    // Keyboard focus goes to a widget of the active window, and a test run has no user to activate
    // it. The check below makes a missing focus show up here and not as a wrong completion.
    QApplication::setActiveWindow(&names);
    names.setFocus();
    QCOMPARE(QApplication::focusWidget(), &names);
    for (const QChar c : typed) {
        // For these letters the Qt key code equals the Unicode value of the capital: "ú" becomes
        // U+00DA, which is Qt::Key_Uacute. The letter as typed travels separately, as the event's
        // text.
        const auto key = Qt::Key(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, QApplication::focusWidget(), key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, QApplication::focusWidget(), key, QString(c), Qt::NoModifier);
    }
    QCOMPARE(names.currentText(), after);
    QCOMPARE(names.lineEdit()->cursorPosition(), caretAfter);
}

// Keys typed where the completion watches complete the box; typed where it does not watch, they stay as typed.
void HelpersTest::comboCompletesWhileTyping_data()
{
    // An editable combo box passes its own key events on to its line edit, but a key sent straight
    // to the line edit does not first pass through the box. That is why both places are watched
    // and typed into separately.
    QTest::addColumn<QString>("watched"); // "box", "text box" or "" for no completion
    QTest::addColumn<QString>("typedInto");
    QTest::addColumn<QString>("expected");
    QTest::newRow("the box") << "box" << "box" << "Dr.";
    QTest::newRow("its text box") << "text box" << "text box" << "Dr.";
    QTest::newRow("not watched") << "" << "box" << "dr";
}

void HelpersTest::comboCompletesWhileTyping()
{
    QFETCH(QString, watched);
    QFETCH(QString, typedInto);
    QFETCH(QString, expected);
    std::unique_ptr<QComboBox> combo(titles());
    if (watched == QLatin1String("box"))
        Module1::AutoCompleteWhileTyping(combo.get());
    else if (watched == QLatin1String("text box"))
        Module1::AutoCompleteWhileTyping(combo.get(), combo->lineEdit());
    // The two branches have different pointer types, so one is cast to their common base; the
    // conditional expression would not compile otherwise.
    QTest::keyClicks(typedInto == QLatin1String("box") ? static_cast<QWidget *>(combo.get()) : combo->lineEdit(),
                     QStringLiteral("dr"));
    QCOMPARE(combo->currentText(), expected);
}

// Each key typed is pressed with its text, then released as the keyboard reports it: on some
// layouts the "." comes from Shift and another key, whose release (Shift let go first) is not ".".
void HelpersTest::typedTextWinsOverTheCompletion_data()
{
    // After "M" the box shows "Mr." with the caret after the first letter. A "." typed there gives
    // "M.", which begins no title, so the old tail has to go although "Mr." also holds a period
    // further on.
    QTest::addColumn<QStringList>("keys"); // the text typed, then "|" and the key its release reports when that differs
    QTest::addColumn<QString>("expected");
    QTest::newRow("a period released as a period") << QStringList{"M", "."} << "M.";
    QTest::newRow("a period released as another key") << QStringList{"M", ".|;"} << "M.";
    // "M" and "r" leave "Mr." with the caret before the period; the hyphen goes in there and the
    // period behind it is dropped, which gives "Mr-".
    QTest::newRow("a hyphen") << QStringList{"M", "r", "-"} << "Mr-";
    QTest::newRow("an accented letter") << QStringList{"M", QStringLiteral("\u00e9")} << QStringLiteral("M\u00e9");
    // A letter after the period lets the completion look again, but "M.s" fits no title, so the
    // text stays as typed.
    QTest::newRow("a letter completes again") << QStringList{"M", ".|;", "s"} << "M.s";
    QTest::newRow("the completion kept") << QStringList{"m", "r"} << "Mr.";
}

void HelpersTest::typedTextWinsOverTheCompletion()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, expected);
    std::unique_ptr<QComboBox> combo(titles());
    Module1::AutoCompleteWhileTyping(combo.get(), combo->lineEdit());
    for (const QString &typed : keys) {
        // Without a "|" the first section is the whole entry, and the release then reports the
        // same key as the press. ".|;" gives "." for the press and ";" for the release.
        const QString text = typed.section(QLatin1Char('|'), 0, 0);
        const QString released = typed.contains(QLatin1Char('|')) ? typed.section(QLatin1Char('|'), 1) : text;
        const auto keyOf = [](const QString &character) { return Qt::Key(character.toUpper().at(0).unicode()); };
        QTest::sendKeyEvent(QTest::Press, combo->lineEdit(), keyOf(text), text, Qt::NoModifier);
        // The release carries no text, so what was typed can be known only from the press before
        // it.
        QTest::sendKeyEvent(QTest::Release, combo->lineEdit(), keyOf(released), QString(), Qt::NoModifier);
    }
    QCOMPARE(combo->currentText(), expected);
}

// A completion follows only a key the box took as typed text, in any script; the release of a
// shortcut's letter over a selected text leaves the text as it is.
void HelpersTest::onlyTypedTextCompletes_data()
{
    // The start text is selected in full, so a typed letter replaces it. A release wrongly taken
    // for typing would complete or cut the text instead of leaving it.
    QTest::addColumn<QString>("before"); // the box's text, all of it selected
    QTest::addColumn<QString>("typed");  // typed key by key; "Alt+c": Alt+C taken by a shortcut, Alt let go first
    QTest::addColumn<QString>("expected");
    QTest::newRow("Alt+C over a Hebrew title") << QStringLiteral("מר") << "Alt+c" << QStringLiteral("מר");
    QTest::newRow("Alt+C over a Latin title") << "Mrs." << "Alt+c" << "Mrs.";
    // With nothing in the box there is nothing to complete, whatever key is let go.
    QTest::newRow("Alt+C over an empty box") << "" << "Alt+c" << "";
    QTest::newRow("Hebrew letters complete") << "" << QStringLiteral("גב") << QStringLiteral("גברת");
    QTest::newRow("Cyrillic letters complete") << "" << QStringLiteral("гос") << QStringLiteral("госпожа");
    QTest::newRow("Latin letters complete") << "" << "d" << "Dr.";
    // "m" replaces the selected Hebrew title, and the single letter then completes to the first
    // Latin title that fits.
    QTest::newRow("typing over a selection completes") << QStringLiteral("מר") << "m" << "Mr.";
}

void HelpersTest::onlyTypedTextCompletes()
{
    QFETCH(QString, before);
    QFETCH(QString, typed);
    std::unique_ptr<QComboBox> combo(titles());
    // The box already has items, so these additions do not change its index, which stays at -1.
    // They come after the Latin titles, whose indexes stay as they were.
    combo->addItems({QStringLiteral("מר"), QStringLiteral("גברת"), QStringLiteral("госпожа")});
    Module1::AutoCompleteWhileTyping(combo.get());
    combo->setEditText(before);
    // Selecting comes after the text is set, since setting it would drop the selection.
    combo->lineEdit()->selectAll();
    if (typed == QLatin1String("Alt+c")) {
        // The shortcut takes the press of C; the box gets Alt's press and release, then C's release.
        QTest::sendKeyEvent(QTest::Press, combo.get(), Qt::Key_Alt, QString(), Qt::AltModifier);
        QTest::sendKeyEvent(QTest::Release, combo.get(), Qt::Key_Alt, QString(), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, combo.get(), Qt::Key_C, QStringLiteral("c"), Qt::NoModifier);
    } else {
        for (const QChar c : typed) {
            const auto key = Qt::Key(c.toUpper().unicode());
            QTest::sendKeyEvent(QTest::Press, combo.get(), key, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, combo.get(), key, QString(c), Qt::NoModifier);
        }
    }
    // QTEST takes the expected value from the row's column of that name, which is why there is no
    // QFETCH for it above.
    QTEST(combo->currentText(), "expected");
}

// The list under test is Acme Caterers, Bagels & Co and Bands Inc, rows 0 to 2; after is the text
// left in the edit, and row the list's selection.
void HelpersTest::listTypeAhead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("row");

    QTest::newRow("completes from the list") << "ac" << int(Qt::Key_C) << "Acme Caterers" << 0;
    // "ba" begins both Bagels and Bands, and the earlier row wins.
    QTest::newRow("second item") << "ba" << int(Qt::Key_A) << "Bagels & Co" << 1;
    QTest::newRow("no match clears the selection") << "zz" << int(Qt::Key_Z) << "zz" << -1;
    // Backspace must not put back what was just deleted, so the text stays "b" while the selection
    // still moves to the first match.
    QTest::newRow("backspace moves the selection only") << "b" << int(Qt::Key_Backspace) << "b" << 1;
    QTest::newRow("backspace without a match") << "q" << int(Qt::Key_Backspace) << "q" << -1;
}

void HelpersTest::listTypeAhead()
{
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(QString, after);
    QFETCH(int, row);

    QLineEdit edit;
    QListWidget list;
    list.addItems({QStringLiteral("Acme Caterers"), QStringLiteral("Bagels & Co"), QStringLiteral("Bands Inc")});
    // Starting on row 2, which no case expects, means the selection has to move, or be cleared,
    // for a case to pass.
    list.setCurrentRow(2);
    edit.setText(text);
    edit.setCursorPosition(int(text.size()));
    Module1::AutoCompleteListBox(&edit, &list, key, {});
    QCOMPARE(edit.text(), after);
    QCOMPARE(list.currentRow(), row);
    // After a completion the caret stays behind the typed letters, so that typing goes on from
    // there. Where no item matched, or after Backspace, its place is not checked.
    if (key != Qt::Key_Backspace && row >= 0)
        QCOMPARE(edit.cursorPosition(), int(text.size()));
}

// Contrasts two ways of comparing: adding an item tells "MR." from "Mr.", while selecting ignores
// letter case.
void HelpersTest::addAndSelectComboItems()
{
    std::unique_ptr<QComboBox> combo(titles());
    Module1::AddComboItemIfMissing(combo.get(), QStringLiteral("Mr."));
    // Neither a title already there nor an empty text may add an item, so the count stays at five
    // after both calls.
    Module1::AddComboItemIfMissing(combo.get(), QString());
    QCOMPARE(combo->count(), 5);
    Module1::AddComboItemIfMissing(combo.get(), QStringLiteral("MR."));
    QCOMPARE(combo->count(), 6); // differs only in letter case: added beside it
    QCOMPARE(combo->itemText(5), QStringLiteral("MR."));

    QSignalSpy clicks(combo.get(), &QComboBox::activated);
    // "dr." finds "Dr." at index 4 and is announced once through activated, as a user's choice
    // would be.
    Module1::SelectComboMatch(combo.get(), QStringLiteral("dr."));
    QCOMPARE(combo->currentIndex(), 4);
    QCOMPARE(clicks.size(), 1);
    // A text with no match leaves the earlier choice in place and announces nothing, so the count
    // of signals is still one.
    Module1::SelectComboMatch(combo.get(), QStringLiteral("Professor"));
    QCOMPARE(combo->currentIndex(), 4);
    QCOMPARE(clicks.size(), 1);
    // With no override cursor set, this returns null. A busy cursor put up during a search must
    // therefore have been taken down again, also after the search that found nothing.
    QVERIFY(!QApplication::overrideCursor());

    QComboBox sorted;
    // The helper reads this dynamic property to place a new item in order. "chicago" belongs
    // between Boston and Denver when case is ignored; by character codes a small "c" would come
    // after both.
    sorted.setProperty("sorted", true);
    sorted.addItems({QStringLiteral("Boston"), QStringLiteral("Denver")});
    Module1::AddComboItemIfMissing(&sorted, QStringLiteral("chicago"));
    QCOMPARE(sorted.itemText(1), QStringLiteral("chicago"));
}

void HelpersTest::eventPicker_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("hide");
    QTest::addColumn<QString>("sort");
    QTest::addColumn<QString>("current"); // the event the main window holds
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("selected");

    // The expected items are the name, " - " and the date. A time follows only where one was
    // stored: Zed's date has none, Amy's party is at half past six in the evening.
    const QString zed = QStringLiteral("Zed Bar Mitzvah - 03/01/2027");
    const QString amy = QStringLiteral("Amy Bat Mitzvah - 03/01/2027 6:30:00 PM");
    const QString old = QStringLiteral("Old Party - 12/11/2026");
    const QString today = QStringLiteral("Today Lunch - 12/12/2026");
    const QString nodate = QStringLiteral("Undated Party - (No Date)");
    // In date order the undated party comes first. Zed and Amy share a day, and Zed, without a
    // time, counts as midnight, so it stands before Amy. The event the context holds, Amy's, must
    // be selected at index 4.
    QTest::newRow("events by date") << 2 << 1 << "0" << "0" << "Amy Bat Mitzvah"
                                    << QStringList{nodate, old, today, zed, amy} << 4;
    QTest::newRow("events by name") << 2 << 1 << "0" << "1" << "Zed Bar Mitzvah"
                                    << QStringList{amy, old, today, nodate, zed} << 4;
    // The clock stands at 10:00 on December 12, and a lunch stored as that date alone counts as
    // midnight, so it is already past. The context's event is hidden too, and the first item is
    // selected in its place.
    QTest::newRow("past hidden: today's date-only event too") << 2 << 1 << "-1" << "0" << "Old Party"
                                                              << QStringList{nodate, zed, amy} << 0;
    QTest::newRow("tracking invitations") << 2 << 2 << "0" << "0" << "" << QStringList{zed, amy} << 0;
    // The filter value 6 has two bits set, 2 and 4. It matches neither single filter, so no
    // condition is added and the five events appear.
    QTest::newRow("filter of two bits adds nothing") << 2 << 6 << "0" << "0" << ""
                                                     << QStringList{nodate, old, today, zed, amy} << 0;
    QTest::newRow("holiday-card lists") << 1 << 1 << "0" << "0" << "Winter Cards"
                                        << QStringList{QStringLiteral("Winter Cards - 12/20/2026")} << 0;
    // This filter leaves no event at all, so there is nothing to select: the index is -1 and no
    // signal is expected.
    QTest::newRow("empty list") << 2 << 8 << "0" << "0" << "" << QStringList{} << -1;
}

void HelpersTest::eventPicker()
{
    QFETCH(int, kind);
    QFETCH(int, filter);
    QFETCH(QString, hide);
    QFETCH(QString, sort);
    QFETCH(QString, current);
    QFETCH(QStringList, items);
    QFETCH(int, selected);

    UtilitiesFixture f; // now: 2026-12-12 10:00
    CurrentContext context;
    context.setFormats({QStringLiteral("MM/DD/YYYY"), QStringLiteral("h:nn AM/PM"), QStringLiteral("h:nn AMPM")});
    // Keeps the id of each party under its name, both to set the current event and to check the
    // data stored in the combo's items.
    QHash<QString, qint32> ids;
    {
        CDBConnection db;
        Connection &c = db.DBConnection();
        // Clears out the event parties the database may already hold, so that the lists can be
        // compared exactly. Parties whose type is a holiday card, greeting card or family list are
        // kept.
        c.execute(QStringLiteral("DELETE FROM Parties WHERE EventTypeID NOT IN "
                                 "(SELECT EventTypeID FROM EventTypes WHERE IsHolidayCard = -1 OR IsGreetingCard = -1 "
                                 "OR IsFamilyAndFriends = -1)"));
        ids[QStringLiteral("Zed Bar Mitzvah")] = addParty(c, QStringLiteral("Zed Bar Mitzvah"), QDate(2027, 3, 1), 1, true);
        ids[QStringLiteral("Amy Bat Mitzvah")] =
            addParty(c, QStringLiteral("Amy Bat Mitzvah"), QDateTime(QDate(2027, 3, 1), QTime(18, 30)), 2, true);
        ids[QStringLiteral("Old Party")] = addParty(c, QStringLiteral("Old Party"), QDate(2026, 12, 11), 9);
        ids[QStringLiteral("Today Lunch")] = addParty(c, QStringLiteral("Today Lunch"), QDate(2026, 12, 12), 10);
        ids[QStringLiteral("Undated Party")] = addParty(c, QStringLiteral("Undated Party"), QVariant(), 11);
        ids[QStringLiteral("Winter Cards")] =
            addParty(c, QStringLiteral("Winter Cards"), QDate(2026, 12, 20), context.HolidayCardEventTypeID());
    }
    // The two kinds of list have settings of their own, so the row's values go where this kind is
    // read from.
    if (kind == 2) {
        Settings::setText(Settings::Keys::hidePastEvents, hide);
        Settings::setText(Settings::Keys::sortEvents, sort);
    } else {
        Settings::setText(Settings::Keys::hidePastHolidays, hide);
        Settings::setText(Settings::Keys::sortHolidays, sort);
    }
    // An empty or unknown name gives 0, which stands for no current event; the picker then falls
    // back to its first item.
    context.setEventID(ids.value(current, 0));

    QComboBox combo;
    // An item from before the fill must be gone afterwards, which shows that the box is emptied
    // and not added to.
    combo.addItem(QStringLiteral("stale"));
    QSignalSpy clicks(&combo, &QComboBox::activated);
    Module1::FillEventCombo(&combo, ListKind(kind), Module1::EventFilter::fromInt(filter));

    QStringList shown;
    for (int i = 0; i < combo.count(); ++i) {
        shown << combo.itemText(i);
        // The name is cut off before the first " - " to look up its id, so a party named here must
        // not contain that separator itself.
        QCOMPARE(combo.itemData(i).toInt(), ids.value(combo.itemText(i).section(QStringLiteral(" - "), 0, 0)));
    }
    QCOMPARE(shown, items);
    QCOMPARE(combo.currentIndex(), selected);
    // A filled list announces its selection once, so that whoever listens loads that event; an
    // empty one stays silent.
    QCOMPARE(clicks.size(), selected >= 0 ? 1 : 0);
}

void HelpersTest::pictureRoundTrip()
{
    // JPEG support is a plugin of Qt and may be absent; without it the picture could not even be
    // made, and the test would say nothing about the helpers.
    if (!QImageWriter::supportedImageFormats().contains("jpg"))
        KELVORA_MISSING("no JPEG image plugin");
    UtilitiesFixture f;
    const QByteArray jpeg = jpegBytes();
    const QString file = f.path(QStringLiteral("card.jpg"));
    writeFile(file, jpeg);

    CDBConnection db;
    const qint32 id = addParty(db.DBConnection(), QStringLiteral("Winter Cards"), QVariant(), 6);
    // The recordset is narrowed to the one new row by its id, so the picture goes into that row
    // and no other.
    EditRecordset cards = EditRecordset::open(db.DBConnection(), QStringLiteral("Parties"), QStringLiteral("PartyID = ?"), {id});
    QLabel panel;
    f.prompts.files = {file};
    Module1::SelectPictureForField(&panel, cards, QStringLiteral("CardImage"));
    QVERIFY(f.prompts.shown.isEmpty());
    QVERIFY(!panel.pixmap().isNull());
    // Reads the column back with a query of its own, not through the recordset. The bytes must
    // equal the file's, which shows the picture is stored as it is and not encoded anew.
    QCOMPARE(db.DBConnection().scalar(QStringLiteral("SELECT CardImage FROM Parties WHERE PartyID = ?"), {id}).toByteArray(),
             jpeg);

    QLabel shown;
    EditRecordset again = EditRecordset::open(db.DBConnection(), QStringLiteral("Parties"), QStringLiteral("PartyID = ?"), {id});
    // A file from an earlier run lies where the helper puts its temporary picture. It has to be
    // overwritten and then removed, or it would be shown in place of the stored picture.
    writeFile(Module1::temporaryPicturePath(), "left over");
    Module1::ShowPictureFromField(&shown, again, QStringLiteral("CardImage"));
    QCOMPARE(shown.pixmap().size(), QSize(32, 24));
    QVERIFY(!QFile::exists(Module1::temporaryPicturePath()));

    // An empty column: the default picture, or none.
    db.DBConnection().execute(QStringLiteral("UPDATE Parties SET CardImage = NULL WHERE PartyID = ?"), {id});
    // Opened after the UPDATE, which went past the recordsets above, so that this one reads the
    // column as NULL.
    EditRecordset empty = EditRecordset::open(db.DBConnection(), QStringLiteral("Parties"), QStringLiteral("PartyID = ?"), {id});
    // The last argument lends its picture when the column is empty. The panel still shows the 32
    // by 24 card chosen earlier, so the same size is expected.
    Module1::ShowPictureFromField(&shown, empty, QStringLiteral("CardImage"), &panel);
    QCOMPARE(shown.pixmap().size(), QSize(32, 24));
    // Without a default the label must be cleared; it still shows the picture from the call
    // before, which would otherwise look like this record's.
    Module1::ShowPictureFromField(&shown, empty, QStringLiteral("CardImage"));
    QVERIFY(shown.pixmap().isNull());
    QVERIFY(!QFile::exists(Module1::temporaryPicturePath()));
}

void HelpersTest::pictureNotAnImage()
{
    UtilitiesFixture f;
    // The name ends in .jpg on purpose: the content has to decide whether it is a picture, not the
    // extension.
    const QString file = f.path(QStringLiteral("notes.jpg"));
    writeFile(file, "these are not image bytes");
    CDBConnection db;
    const qint32 id = addParty(db.DBConnection(), QStringLiteral("Winter Cards"), QVariant(), 6);
    db.DBConnection().execute(QStringLiteral("UPDATE Parties SET CardImage = ? WHERE PartyID = ?"),
                              {QByteArray("stored bytes that are no picture"), id});

    // Choosing it: reported, nothing stored.
    EditRecordset cards = EditRecordset::open(db.DBConnection(), QStringLiteral("Parties"), QStringLiteral("PartyID = ?"), {id});
    QLabel panel;
    // The list holds one file, used up by the first choice. The last call of this test finds it
    // empty, and that counts as a cancel.
    f.prompts.files = {file};
    Module1::SelectPictureForField(&panel, cards, QStringLiteral("CardImage"));
    QCOMPARE(f.prompts.shown.size(), 1);
    QVERIFY(f.prompts.shown.first().text.startsWith(QLatin1String("File does not appear to be a valid image file...\r\n\r\n")));
    // The fixed sentence has 48 characters and the two line breaks after it 4, which makes 52;
    // anything longer holds a description as well.
    QVERIFY(f.prompts.shown.first().text.size() > 52); // the decoder's own description follows
    QCOMPARE(f.prompts.shown.first().icon, Prompts::Icon::Warning);

    // Showing stored bytes that do not decode: reported, and the column keeps its bytes.
    Module1::ShowPictureFromField(&panel, cards, QStringLiteral("CardImage"));
    QCOMPARE(f.prompts.shown.size(), 2);
    QVERIFY(f.prompts.shown.last().text.startsWith(QLatin1String("File does not appear to be a valid image file...")));
    // Also covers the refused choice further up: had that file been written to the column, its
    // bytes would be here now.
    QCOMPARE(db.DBConnection().scalar(QStringLiteral("SELECT CardImage FROM Parties WHERE PartyID = ?"), {id}).toByteArray(),
             QByteArray("stored bytes that are no picture"));

    // Cancel changes nothing and shows nothing.
    Module1::SelectPictureForField(&panel, cards, QStringLiteral("CardImage"));
    QCOMPARE(f.prompts.shown.size(), 2);
}

void HelpersTest::webPage_data()
{
    // The result travels as an int, because an enum would first have to be registered with Qt's
    // type system to be a column; the test casts it back.
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::newRow("opened") << int(Shell::WebResult::Opened) << QString() << QString();
    QTest::newRow("no browser") << int(Shell::WebResult::NoBrowser) << "Could not find associated Browser"
                                << "Browser Not Found";
    QTest::newRow("failed") << int(Shell::WebResult::Failed) << "Web Page not Opened" << "URL Failed";
}

// The desktop's shell opens web pages only where the desktop names a program for them: asked of
// xdg-mime, or the user's BROWSER; without xdg-open nothing opens them.
void HelpersTest::desktopFindsItsBrowser_data()
{
    QTest::addColumn<bool>("opener");
    QTest::addColumn<QString>("handler"); // what xdg-mime answers
    QTest::addColumn<QString>("browser"); // the BROWSER setting
    QTest::addColumn<bool>("found");
    // One condition is varied at a time. The last row has both a handler and BROWSER set and still
    // expects no, since without the opener neither can be used.
    QTest::newRow("a handler") << true << "firefox-esr.desktop" << "" << true;
    QTest::newRow("no handler") << true << "" << "" << false;
    QTest::newRow("no handler, BROWSER set") << true << "" << "lynx" << true;
    QTest::newRow("no opener") << false << "firefox-esr.desktop" << "lynx" << false;
}

void HelpersTest::desktopFindsItsBrowser()
{
    QFETCH(bool, opener);
    QFETCH(QString, handler);
    QFETCH(QString, browser);
    QFETCH(bool, found);
    QTemporaryDir tools;
    // Writes a small shell script in the place of a desktop tool. The interpreter is named by its
    // full path, and echo and exit are built into it, so the scripts still run when PATH holds
    // nothing but this folder.
    const auto script = [&tools](const QString &name, const QString &body) {
        QFile file(tools.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(("#!/bin/sh\n" + body + "\n").toUtf8());
        // Closed before it is used, so that the text is written out and the file can be run; a
        // program file still open for writing is refused by Linux.
        file.close();
        QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
    };
    if (opener)
        script(QStringLiteral("xdg-open"), QStringLiteral("exit 0"));
    // With no handler the script succeeds but prints nothing: the tool is there and has no answer,
    // which is a different case from a tool that is absent.
    script(QStringLiteral("xdg-mime"), handler.isEmpty() ? QStringLiteral("exit 0") : QStringLiteral("echo ") + handler);
    const QByteArray path = qgetenv("PATH");
    const QByteArray browserBefore = qgetenv("BROWSER");
    // Replaces the search path and does not add to it, so that a real xdg-open or xdg-mime of the
    // machine cannot be found.
    qputenv("PATH", tools.path().toLocal8Bit());
    qputenv("BROWSER", browser.toLocal8Bit());
    // The answer is kept and the environment put back before it is compared; a failing comparison
    // leaves the test at once and would leave later tests without their PATH.
    const bool answer = DesktopShell().canOpenWebPages();
    qputenv("PATH", path);
    qputenv("BROWSER", browserBefore);
    QCOMPARE(answer, found);
}

void HelpersTest::webPage()
{
    QFETCH(int, result);
    QFETCH(QString, message);
    QFETCH(QString, title);
    // The prompts and the shell have to exist before the helper is called, as it reaches them
    // without being given either; the shell notes the address and returns the row's result, so no
    // browser starts.
    ScriptedPrompts prompts;
    RecordingShell shell;
    shell.webResult = Shell::WebResult(result);
    Module1::OpenWebPage(QStringLiteral("www.example.com/caterer"));
    QCOMPARE(shell.addresses, QStringList{QStringLiteral("www.example.com/caterer")}); // exactly as typed
    QCOMPARE(prompts.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty()) {
        QCOMPARE(prompts.shown.first().title, title);
        QCOMPARE(prompts.shown.first().icon, Prompts::Icon::Warning);
    }
}

void HelpersTest::webAddresses_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("url");
    QTest::newRow("no scheme") << "www.example.com" << "http://www.example.com";
    QTest::newRow("https kept") << "https://example.com/a?b=c" << "https://example.com/a?b=c";
    // The blanks are taken off before the scheme is added; an address that already names https
    // keeps it, along with its query.
    QTest::newRow("blanks around") << "  example.com " << "http://example.com";
    // Nothing typed must stay an empty address and not become a bare scheme.
    QTest::newRow("empty") << "" << "";
}

void HelpersTest::webAddresses()
{
    QFETCH(QString, typed);
    QFETCH(QString, url);
    QCOMPARE(Shell::webUrl(typed).toString(), url);
}

void HelpersTest::gridSizedToItsContents_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("longRow"); // the row of the widest name
    QTest::addColumn<bool>("hideRow");
    QTest::addColumn<QString>("widest"); // the widest name
    QTest::addColumn<QString>("decoy");  // in the row after it: more letters, narrower
    const QString name = QStringLiteral("Mr. and Mrs. Bartholomew Abernathy-Katz");
    const QString plain = QStringLiteral("Guest");
    QTest::newRow("a few rows") << 5 << 3 << false << name << plain;
    QTest::newRow("the widest name in the first row") << 40 << 0 << false << name << plain;
    // With this many rows it would be costly to measure each cell, so the case shows that the
    // width does not suffer from whatever is left out.
    QTest::newRow("thousands of rows, the widest name early") << 3000 << 10 << false << name << plain;
    QTest::newRow("the widest name's row hidden") << 40 << 7 << true << name << plain;
    QTest::newRow("wide letters, a longer name of narrow ones")
        << 40 << 5 << false << QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW WMWMWMWM") << QStringLiteral("iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii");
    // Kerning draws A and V closer together than their separate widths add up to, so a width found
    // by adding up letters would come out too large.
    QTest::newRow("kerned pairs") << 40 << 5 << false << QStringLiteral("AVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAV")
                                  << QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
    QTest::newRow("a Hebrew name") << 40 << 5 << false << QStringLiteral("\u05DE\u05E9\u05E4\u05D7\u05EA \u05D1\u05E8\u05D2\u05E8 \u05D5\u05D4\u05D9\u05DC\u05D3\u05D9\u05DD \u05D4\u05D2\u05D3\u05D5\u05DC\u05D9\u05DD")
                                   << plain;
}

// Sized before it is shown, a grid's columns take what its headings and cells need, as Qt's own
// sizing gives them, the hidden column and rows left out.
void HelpersTest::gridSizedToItsContents()
{
    QFETCH(int, rows);
    QFETCH(int, longRow);
    QFETCH(bool, hideRow);
    QFETCH(QString, widest);
    QFETCH(QString, decoy);
    QStandardItemModel model(rows, 3);
    // The second heading is far wider than the "x" under it, so that column gets its width from
    // the heading; the third column is hidden and must not count.
    model.setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("A rather long heading"), QStringLiteral("Hidden")});
    for (int row = 0; row < rows; ++row) {
        // The decoy comes right after the widest name, where a guess by the number of letters
        // would prefer it. Other rows carry their number, so their texts differ.
        model.setItem(row, 0, new QStandardItem(row == longRow ? widest : row == longRow + 1 ? decoy : QStringLiteral("Guest %1").arg(row)));
        model.setItem(row, 1, new QStandardItem(QStringLiteral("x")));
        model.setItem(row, 2, new QStandardItem(QStringLiteral("A hidden column's wide text that is never measured")));
    }
    QTableView reference;
    QTableView grid;
    // Both views share the model and get the same hidden column and row, so any difference in
    // width can come only from how they are sized.
    for (QTableView *view : {&reference, &grid}) {
        view->setModel(&model);
        view->setColumnHidden(2, true);
        view->setColumnWidth(2, 50);
        view->setRowHidden(longRow, hideRow);
    }
    reference.resizeColumnsToContents();
    GridColumns::sizeToContents(&grid);
    for (int column = 0; column < 3; ++column)
        QCOMPARE(grid.columnWidth(column), reference.columnWidth(column));
    QVERIFY(grid.columnWidth(1) >= grid.horizontalHeader()->sectionSizeHint(1));
    // Guards against both views being wrong in the same way. The wide name needs more than twice
    // the width of "Guest 100", so the column must pass that mark when its row is shown and stay
    // below it when hidden.
    QCOMPARE(grid.columnWidth(0) > reference.fontMetrics().horizontalAdvance(QStringLiteral("Guest 100")) * 2, !hideRow);
}

void HelpersTest::gridCellsOfOneTextSizedAlike_data()
{
    QTest::addColumn<QString>("odd"); // what sets the one odd cell apart from the others of its text
    QTest::newRow("nothing") << QString();
    QTest::newRow("a bold font") << QStringLiteral("bold");
    QTest::newRow("a check box") << QStringLiteral("check");
    QTest::newRow("a picture") << QStringLiteral("picture");
    QTest::newRow("a number of the same digits") << QStringLiteral("number");
}

// Cells that show one text are measured once; one that differs in font, check box, picture or in
// the kind of value it shows is still measured: the widths are those of Qt's own sizing.
void HelpersTest::gridCellsOfOneTextSizedAlike()
{
    QFETCH(QString, odd);
    QStandardItemModel model(200, 2);
    // The first column repeats one text in 200 cells and the second alternates two, so there is
    // much to reuse and one place where reuse would be wrong.
    for (int row = 0; row < 200; ++row) {
        model.setItem(row, 0, new QStandardItem(QStringLiteral("12345")));
        model.setItem(row, 1, new QStandardItem(row % 2 ? QStringLiteral("Wednesday") : QStringLiteral("May")));
    }
    // Row 150 comes long after the text was first met, so a width remembered for "12345" is at
    // hand when the odd cell's turn comes.
    QStandardItem *cell = model.item(150, 0);
    if (odd == QLatin1String("bold")) {
        QFont bold = cell->font();
        bold.setBold(true);
        // Doubled as well as bold, so that the cell needs clearly more room than the others and a
        // width taken from them would be too small.
        bold.setPointSize(bold.pointSize() * 2);
        cell->setFont(bold);
    } else if (odd == QLatin1String("check")) {
        // Making an item checkable also gives it a check state, and it is that state which makes
        // the view draw, and leave room for, a box.
        cell->setCheckable(true);
    } else if (odd == QLatin1String("picture")) {
        QPixmap picture(64, 16);
        picture.fill(Qt::red);
        cell->setIcon(QIcon(picture));
    } else if (odd == QLatin1String("number")) {
        // A number is turned into text by the view's delegate in the manner of the locale and can
        // gain a group separator, as in 12,345, so the same digits do not promise the same width.
        cell->setData(12345.0, Qt::DisplayRole);
    }
    QTableView reference;
    QTableView grid;
    for (QTableView *view : {&reference, &grid})
        view->setModel(&model);
    reference.resizeColumnsToContents();
    GridColumns::sizeToContents(&grid);
    for (int column = 0; column < 2; ++column)
        QCOMPARE(grid.columnWidth(column), reference.columnWidth(column));
}

void HelpersTest::treeSizedToItsContents_data()
{
    // The widest name is put in the middle row and the columns say what affects it. widestShown
    // tells whether it may count: not under a closed heading, in a hidden row or in one that spans
    // the columns.
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("grouped");      // a bold heading over every ten rows
    QTest::addColumn<bool>("expanded");     // the widest name's heading open
    QTest::addColumn<bool>("decorated");    // the top-level rows with their branch room
    QTest::addColumn<QString>("odd");       // what else sets the widest name's row apart
    QTest::addColumn<int>("precision");     // the rows the header measures
    QTest::addColumn<QString>("widest");
    QTest::addColumn<QString>("decoy");     // in the row after it: more letters, narrower
    QTest::addColumn<bool>("widestShown");
    const QString name = QStringLiteral("Mr. and Mrs. Bartholomew Abernathy-Katz's Bar Mitzvah");
    const QString plain = QStringLiteral("Party");
    QTest::newRow("a few rows") << 5 << false << false << true << QString() << 1000 << name << plain << true;
    QTest::newRow("hundreds of rows") << 400 << false << false << true << QString() << 1000 << name << plain << true;
    QTest::newRow("under its open heading") << 60 << true << true << true << QString() << 1000 << name << plain << true;
    QTest::newRow("under its closed heading") << 60 << true << false << true << QString() << 1000 << name << plain << false;
    QTest::newRow("no branch room at the top") << 60 << true << true << false << QString() << 1000 << name << plain << true;
    QTest::newRow("its row hidden") << 40 << false << false << true << QStringLiteral("hidden") << 1000 << name << plain << false;
    QTest::newRow("its row spanning the columns") << 40 << false << false << true << QStringLiteral("spanning") << 1000 << name << plain
                                                  << false;
    QTest::newRow("in a bold font") << 40 << false << false << true << QStringLiteral("bold") << 1000 << name << plain << true;
    // The header may look at 20 rows while 300 are there, so the widest name can lie beyond what
    // is measured; the helper must then stop where Qt does.
    QTest::newRow("more rows than the header measures") << 300 << true << true << true << QString() << 20 << name << plain << true;
    QTest::newRow("wide letters, a longer name of narrow ones")
        << 40 << false << false << true << QString() << 1000 << QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW WMWMWMWM")
        << QStringLiteral("iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii") << true;
    QTest::newRow("a Hebrew name") << 40 << true << true << true << QString() << 1000
                                   << QStringLiteral("\u05D1\u05E8 \u05DE\u05E6\u05D5\u05D4 \u05E9\u05DC \u05D9\u05D5\u05E0\u05EA\u05DF \u05D1\u05E8\u05D2\u05E8 \u05D5\u05DE\u05E9\u05E4\u05D7\u05EA\u05D5").repeated(2)
                                   << plain << true;
}

// An events tree's columns take what Qt's own sizing of each column gives them: the rows in view
// with their indentation, not those under a closed heading nor a hidden or spanning row.
void HelpersTest::treeSizedToItsContents()
{
    QFETCH(int, rows);
    QFETCH(bool, grouped);
    QFETCH(bool, expanded);
    QFETCH(bool, decorated);
    QFETCH(QString, odd);
    QFETCH(int, precision);
    QFETCH(QString, widest);
    QFETCH(QString, decoy);
    QFETCH(bool, widestShown);
    // Half the rows is a multiple of ten in the grouped cases, for example 30 of 60, so a new
    // heading is added just before the widest name, which becomes its first child.
    const int longRow = rows / 2;
    QStandardItemModel model(0, 4);
    model.setHorizontalHeaderLabels({QStringLiteral("Event Name"), QStringLiteral("Event Date"), QStringLiteral("Days Until"),
                                     QStringLiteral("Start Time")});
    // Stays null when the rows are not grouped; that is how the loop knows to add rows at the top
    // level.
    QStandardItem *heading = nullptr;
    QStandardItem *widestHeading = nullptr;
    for (int row = 0; row < rows; ++row) {
        if (grouped && row % 10 == 0) {
            QList<QStandardItem *> cells{new QStandardItem(QStringLiteral("Noah and Leah %1").arg(row)), new QStandardItem,
                                         new QStandardItem, new QStandardItem};
            // A bold heading is wider than its text in the plain font, so measuring it with the
            // view's font would make the column too narrow.
            QFont bold = cells.first()->font();
            bold.setBold(true);
            cells.first()->setFont(bold);
            model.appendRow(cells);
            heading = cells.first();
        }
        const QString text = row == longRow ? widest : row == longRow + 1 ? decoy : QStringLiteral("Party %1").arg(row);
        // The texts vary with the row and stay plausible: row 13 gives 2/14/2026. Their widths
        // differ, so these columns also have a widest cell to find.
        QList<QStandardItem *> cells{new QStandardItem(text), new QStandardItem(QStringLiteral("%1/%2/2026").arg(row % 12 + 1).arg(row % 28 + 1)),
                                     new QStandardItem(QString::number(row * 7 - 900)), new QStandardItem(QStringLiteral("7:30 PM"))};
        if (row == longRow && odd == QLatin1String("bold")) {
            QFont bold = cells.first()->font();
            bold.setBold(true);
            cells.first()->setFont(bold);
        }
        if (heading) {
            heading->appendRow(cells);
            if (row == longRow)
                widestHeading = heading;
        } else {
            model.appendRow(cells);
        }
    }
    QTreeView reference;
    QTreeView tree;
    for (QTreeView *view : {&reference, &tree}) {
        view->setModel(&model);
        view->setRootIsDecorated(decorated);
        // Limits how many rows are looked at when a column is sized, and is set on both views so
        // that they are held to the same number.
        view->header()->setResizeContentsPrecision(precision);
        if (widestHeading && expanded)
            view->expand(widestHeading->index());
        // The search goes into the children too, since the name may lie under a heading. Hiding
        // and spanning take a row counted within its parent, so both come from the index found
        // here.
        const QModelIndex widestIndex = model.match(model.index(0, 0), Qt::DisplayRole, widest, 1, Qt::MatchExactly | Qt::MatchRecursive).value(0);
        QVERIFY(widestIndex.isValid());
        if (odd == QLatin1String("hidden"))
            view->setRowHidden(widestIndex.row(), widestIndex.parent(), true);
        else if (odd == QLatin1String("spanning"))
            view->setFirstColumnSpanned(widestIndex.row(), widestIndex.parent(), true);
        view->doItemsLayout(); // as a tree is once its outline is set, before its columns are sized
    }
    // QTreeView has no call that sizes its columns together, unlike a table, so the reference does
    // them one by one.
    for (int column = 0; column < model.columnCount(); ++column)
        reference.resizeColumnToContents(column);
    GridColumns::sizeToContents(&tree);
    for (int column = 0; column < model.columnCount(); ++column)
        QCOMPARE(tree.columnWidth(column), reference.columnWidth(column));
    // Checked only when the header may measure at least as many rows as there are parties; with 20
    // of 300 it is not certain that the name is reached, and agreement with Qt is the whole claim.
    if (precision >= rows)
        QCOMPARE(tree.columnWidth(0) > tree.fontMetrics().horizontalAdvance(QStringLiteral("Noah and Leah 100")) * 2, widestShown);
}

void HelpersTest::lastColumnFollowsItsCells_data()
{
    // Each row names one way the cells' needs can change after the grid was sized; the test must
    // notice it without being told which.
    QTest::addColumn<QString>("change");
    QTest::newRow("a cell's text") << QStringLiteral("text");
    QTest::newRow("a row added") << QStringLiteral("row");
    QTest::newRow("the rows replaced") << QStringLiteral("reset");
    QTest::newRow("the grid's font") << QStringLiteral("font");
}

// The last column fills the grid and, once its cells need more, is as wide as they need at the
// grid's next resize, whatever changed them.
void HelpersTest::lastColumnFollowsItsCells()
{
    QFETCH(QString, change);
    const QString wide = QStringLiteral("A note far wider than the grid is, whatever the font: ").repeated(2);
    QStandardItemModel model(20, 2);
    for (int row = 0; row < 20; ++row) {
        model.setItem(row, 0, new QStandardItem(QStringLiteral("Guest %1").arg(row)));
        model.setItem(row, 1, new QStandardItem(QStringLiteral("Note")));
    }
    QTableView grid;
    grid.setModel(&model);
    grid.resize(300, 200);
    grid.show();
    // The viewport has its true width once the window is on screen, and the last column is
    // measured against that.
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // The columns get their natural widths first; the last one is then stretched over what is
    // left. Sized afterwards, it would shrink back to its text.
    GridColumns::sizeToContents(&grid);
    GridColumns::fillWithLastColumn(&grid);
    QCOMPARE(grid.horizontalHeader()->length(), grid.viewport()->width());

    if (change == QLatin1String("text")) {
        model.item(5, 1)->setText(wide);
    } else if (change == QLatin1String("row")) {
        model.appendRow({new QStandardItem(QStringLiteral("Guest")), new QStandardItem(wide)});
    } else if (change == QLatin1String("reset")) {
        // Clearing also removes the columns, so the row added next brings both back as new
        // sections with no earlier width.
        model.clear();
        model.appendRow({new QStandardItem(QStringLiteral("Guest")), new QStandardItem(wide)});
    } else {
        QFont big = grid.font();
        // The short "Note" has to outgrow a 300 pixel grid by its font alone, hence the large
        // factor.
        big.setPointSize(big.pointSize() * 8);
        grid.setFont(big);
    }
    // The size must really change, as a resize to the same size sends no event, and it is at this
    // event that the new need is picked up.
    grid.resize(310, 200);
    // QTableView makes this method protected while its base class has it public, so it is called
    // through the base.
    const int needed = static_cast<const QAbstractItemView &>(grid).sizeHintForColumn(1);
    // Makes sure the test means something: were the cells to fit in the grid, filling it would be
    // enough to satisfy the next check.
    QVERIFY(needed > grid.viewport()->width());
    QVERIFY2(grid.columnWidth(1) >= needed, qPrintable(QStringLiteral("%1 < %2").arg(grid.columnWidth(1)).arg(needed)));
}

// A heading stays whole whatever sets its column narrower after the grid is shown: a width the
// screen gives, a model reset (which gives each column the default width), a larger font. A column
// the user narrows by dragging its edge stays as the user left it.
void HelpersTest::headingsStayWhole_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("whole");
    QTest::newRow("width set") << QStringLiteral("width") << true;
    QTest::newRow("model reset") << QStringLiteral("reset") << true;
    QTest::newRow("font grown") << QStringLiteral("font") << true;
    QTest::newRow("narrowed by the user") << QStringLiteral("drag") << false;
}

void HelpersTest::headingsStayWhole()
{
    QFETCH(QString, change);
    QFETCH(bool, whole);
    const QString heading = QStringLiteral("Received a Card Last Year");
    QStandardItemModel model(3, 3);
    model.setHorizontalHeaderLabels({QStringLiteral("Name"), heading, QStringLiteral("Notes")});
    QTableView grid;
    grid.setModel(&model);
    // Called before the grid is shown, so it is in force for each of the changes below.
    GridColumns::keepHeadingWhole(grid.horizontalHeader());
    grid.resize(600, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QHeaderView *header = grid.horizontalHeader();
    // Starts from a column that just fits its heading, so that any change below makes it too
    // narrow.
    grid.setColumnWidth(1, header->sectionSizeHint(1));
    // Lets whatever the width just set has queued run first, so that it does not mix with the
    // change under test.
    QCoreApplication::processEvents();
    if (change == QLatin1String("width")) {
        grid.setColumnWidth(1, 30);
    } else if (change == QLatin1String("reset")) {
        // The reset gives columns the default width, so the default is lowered to 30 pixels to
        // make that width too small for the heading.
        header->setDefaultSectionSize(30);
        model.clear();
        // Clearing the model took its headings with it; they are set again so that there is one to
        // keep whole.
        model.setHorizontalHeaderLabels({QStringLiteral("Name"), heading, QStringLiteral("Notes")});
    } else if (change == QLatin1String("font")) {
        QFont big = header->font();
        big.setPointSize(big.pointSize() * 2);
        header->setFont(big);
    } else {
        // The column's right edge dragged 60 px to the left.
        const int edge = header->sectionViewportPosition(1) + header->sectionSize(1) - 1;
        const int y = header->height() / 2;
        // The press lands on the last pixel of the column, where the header takes it as a grip on
        // the edge and not as a click on the heading.
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
        // Built by hand so that the left button counts as held during the move, which is what
        // makes it a drag; the button that caused the event is none, as for any move.
        QMouseEvent move(QEvent::MouseMove, QPointF(edge - 60, y), header->viewport()->mapToGlobal(QPointF(edge - 60, y)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(header->viewport(), &move);
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge - 60, y));
    }
    // A correction may be queued and not made at once, so the events are run before the width is
    // read.
    QCoreApplication::processEvents();
    // Asked again after the change, because a larger font makes the heading need more than it did
    // at the start.
    const int needed = header->sectionSizeHint(1);
    QVERIFY2((grid.columnWidth(1) >= needed) == whole,
             qPrintable(QStringLiteral("the column is %1 px, its heading needs %2").arg(grid.columnWidth(1)).arg(needed)));
}

// The class is known in this source file alone, so code elsewhere gets its test object here. It
// has no parent, and the caller owns it.
QObject *createHelpersTest()
{
    return new HelpersTest;
}

#include "tst_helpers.moc"

// A box's limit never cuts a character that needs two UTF-16 units (an emoji) in half.
void HelpersTest::limitsKeepWholeCharacters_data()
{
    // The limit is 15 UTF-16 units, and the rocket takes two. The rows come close to it from both
    // sides, once with a unit too few and once with exactly enough.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    const QString rocket = QStringLiteral("\U0001F680");
    // 14 units are there and the emoji would make 16. One more unit would fit, but that would be
    // half a character, so nothing is added.
    QTest::newRow("an emoji where one unit is left") << QStringLiteral("AB123456789012") << rocket << QStringLiteral("AB123456789012");
    // 13 units and the emoji make exactly 15, so it goes in whole.
    QTest::newRow("an emoji where two are left") << QStringLiteral("AB12345678901") << rocket
                                                 << QStringLiteral("AB12345678901") + rocket;
    // A cut after 15 units would fall inside the first emoji, so the text ends after 14, one short
    // of the limit.
    QTest::newRow("a pasted text cut at the limit") << QString() << QStringLiteral("12345678901234") + rocket + rocket
                                                    << QStringLiteral("12345678901234");
    QTest::newRow("plain text cut at the limit") << QString() << QStringLiteral("1234567890123456") << QStringLiteral("123456789012345");
}

void HelpersTest::limitsKeepWholeCharacters()
{
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    QLineEdit line;
    TextLimits::limit(&line, 15);
    line.setText(before);
    line.end(false);
    // Inserting puts the text in at the caret, subject to the limit, as a paste would; setText
    // above is just the start state.
    line.insert(typed);
    QCOMPARE(line.text(), after);
    QPlainTextEdit plain;
    TextLimits::limit(&plain, 15);
    plain.setPlainText(before);
    // Setting the text leaves the caret at the beginning, unlike in a line edit, so it is moved to
    // the end before the insertion.
    plain.moveCursor(QTextCursor::End);
    plain.insertPlainText(typed);
    QCOMPARE(plain.toPlainText(), after);
}

void HelpersTest::scriptDrawnInOneFace_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ownFont"); // drawn in the widget's own font, as before

    // Urdu words with the heh goal, which the screens' DejaVu Sans lacks of all the Arabic letters.
    const QString juma = QStringLiteral("\u062C\u0645\u0639\u06C1");
    const QString chaudhry = QStringLiteral("\u0686\u0648\u06C1\u062F\u0631\u06CC");
    // Each kind of widget lays out and paints its text in its own way, so each is tried with both
    // words; the words hold the letter at the end and in the middle.
    for (const char *kind : {"label", "line edit", "typed in a line edit", "combo box", "drop-down list", "list", "tree", "grid",
                             "multi-line box", "typed in a multi-line box", "rich text box", "calendar day"}) {
        QTest::addRow("%s, Urdu juma", kind) << kind << juma << false;
        QTest::addRow("%s, Urdu chaudhry", kind) << kind << chaudhry << false;
    }
    // A Torah portion with its cantillation mark (tipcha), which DejaVu Sans lacks of the Hebrew
    // letters and marks: drawn from another face, it stands beside its letter.
    const QString bereshit = QStringLiteral("\u05D1\u05BC\u05B0\u05E8\u05B5\u05D0\u05E9\u05C1\u05B4\u0596\u05D9\u05EA");
    for (const char *kind : {"label", "line edit", "grid", "multi-line box"})
        QTest::addRow("%s, Hebrew with cantillation", kind) << kind << bereshit << false;
    // Texts the screens' font draws whole keep it.
    QTest::newRow("label, Arabic the font has") << "label" << QStringLiteral("\u0645\u062D\u0645\u062F") << true;
    QTest::newRow("line edit, Latin") << "line edit" << QStringLiteral("Chaudhry") << true;
    // The same widget and keys as an Urdu row but with Latin text: a face chosen for Urdu while
    // the old name was there must not stay once it is typed over.
    QTest::newRow("typed in a line edit, Latin") << "typed in a line edit" << QStringLiteral("Chaudhry") << true;
    QTest::newRow("grid, Hebrew") << "grid" << QStringLiteral("\u05E9\u05DC\u05D5\u05DD") << true;
}

// A word of Arabic script comes from one face on a screen, so that its letters join, as does a
// Hebrew word with its marks: never one letter or mark from a face and the rest from another.
void HelpersTest::scriptDrawnInOneFace()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(bool, ownFont);
    // Put in place before the widget is made, so that the widget is set up and painted under it
    // from the start.
    TextDirectionStyle::install();
    const std::unique_ptr<QWidget> widget = widgetShowing(kind, text);
    widget->resize(300, 120);
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
    QWidget *drawing = widget.get();
    // The list opens in a window of its own, so the test looks at the view inside it and waits for
    // that window too; the box itself would show only the closed state.
    if (kind == QLatin1String("drop-down list")) {
        auto *combo = static_cast<QComboBox *>(widget.get());
        combo->showPopup();
        drawing = combo->view();
        QVERIFY(QTest::qWaitForWindowExposed(drawing->window()));
    }
    if (kind == QLatin1String("typed in a line edit")) {
        // Ctrl+A selects the Urdu name the edit starts with, so that the typed text replaces it
        // and is not added to it.
        pressKey(*widget, Qt::Key_A, Qt::ControlModifier);
        typeKeys(*widget, text);
        // Checked before anything about faces, so that lost or reordered keys are not mistaken for
        // a drawing problem.
        QCOMPARE(static_cast<QLineEdit *>(widget.get())->text(), text);
    }
    if (kind == QLatin1String("typed in a multi-line box")) {
        typeKeys(*widget, text);
        QCOMPARE(static_cast<QPlainTextEdit *>(widget.get())->toPlainText(), text);
    }

    // A text whose letters come from several faces is drawn in one piece per face.
    QStringList pieces;
    QStringList families;
    for (const DrawnTexts::Text &piece : DrawnTexts::of(*drawing)) {
        // Keeps what is part of the text and passes over the rest, such as the day's number 12 or
        // the line "Birthday of". A word split between faces would give two or more entries here,
        // each a part of it.
        if (!piece.text.trimmed().isEmpty() && text.contains(piece.text.trimmed())) {
            pieces << piece.text.trimmed();
            families = piece.font.families();
        }
    }
    // One entry equal to the whole text is the proof: a split word gives shorter pieces, and a
    // text that was not drawn gives none.
    QCOMPARE(pieces, QStringList{text});
    // A box keeps its height whatever its text, so that a form does not move as a name is typed.
    if (kind.endsWith(QLatin1String("line edit")))
        QCOMPARE(widget->sizeHint().height(), QLineEdit().sizeHint().height());
    // The families come from the one piece left after the check above. For the other rows no face
    // is demanded, since which one serves depends on the fonts installed.
    if (ownFont)
        QCOMPARE(families, QApplication::font().families());
}
