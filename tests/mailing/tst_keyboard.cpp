// The program from the keyboard alone, on a screen of 1280 by 720 pixels: every key goes to the
// widget that has the focus (or to the menu that is open), as the user's keys do.

#include "bykeys.h"
#include "mailingfixture.h"

#include "app/childscreen.h"
#include "budget/frmquote.h"
#include "contacts/frmaddguest.h"
#include "events/frmaddevent.h"
#include "events/frmassignments.h"
#include "events/frmguestpicklist.h"
#include "events/frmmenu.h"
#include "events/frmtimeline.h"
#include "events/guestlists.h"
#include "invitations/model/seatingmodel.h"
#include "page_setup/frmpagesetup.h"
#include "platform/connection.h"
#include "platform/recordset.h"
#include "programscreens.h"
#include "report_ui/frmtextexportoptions.h"
#include "support/testsupport.h"
#include "widgets/frmconfigurenames2.h"
#include "widgets/readernames.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMap>
#include <QListView>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPlainTextEdit>
#include <QElapsedTimer>
#include <QProcess>
#include <QStackedWidget>
#include <QScreen>
#include <QTabWidget>
#include <QHeaderView>
#include <QSet>
#include <QTableView>
#include <QTreeView>
#include <QPushButton>
#include <QHBoxLayout>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTimer>
#include <QToolBar>
#include <QToolBox>
#include <QTreeWidget>

#include <functional>

// The test runs only where the accessibility bus is on (tst_keyboard_atspi turns it on).
#define NEEDS_THE_ACCESSIBILITY_BUS()                                                                  \
    do {                                                                                               \
        if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))                            \
            QSKIP("needs the accessibility bus: tst_keyboard_atspi runs it with one");                 \
        QTRY_VERIFY(QAccessible::isActive());                                                          \
    } while (false)

// Starts the listener with its options and waits until it listens and the program knows it does
// (the program tells the bus only the events a listener asked for); skipped where its client
// library is missing.
#define LISTEN_AS_A_READER(listener, ...)                                                              \
    do {                                                                                               \
        const QString missing = startFocusListener(listener, __VA_ARGS__);                             \
        if (!missing.isEmpty())                                                                        \
            KELVORA_MISSING(missing);                                                                \
        QCOMPARE(listener.readLine().trimmed(), QByteArray("ready"));                                 \
        QVERIFY2(listenerCaughtUp(listener), "the listener did not answer its first sync");           \
    } while (false)

namespace {

// Ctrl with the key of a Latin letter, as X gives it when the user's one layout is Hebrew: the
// Hebrew letter, its keysym and the key's X keycode (38 is the A key).
void pressCtrlInHebrew(QChar hebrew, quint32 keycode)
{
    QWidget *target = whereKeysGo();
    QVERIFY2(target, "no widget has the focus");
    const quint32 keysym = 0xce0 + (hebrew.unicode() - 0x5d0); // hebrew_aleph onwards, in the letters' order
    for (const QEvent::Type type : {QEvent::ShortcutOverride, QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent key(type, hebrew.unicode(), Qt::ControlModifier, keycode, keysym, 0x4, QString(hebrew));
        key.ignore();
        QApplication::sendEvent(target, &key);
    }
}

// Presses the key and waits until the focus has moved: with a reader on the accessibility bus, the
// toolkit hands each key to the bus first and takes it back a moment later.
// False when the focus stayed where it was.
bool pressAndWaitForFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QWidget *before = QApplication::focusWidget();
    press(key, modifiers);
    return QTest::qWaitFor([before] { return QApplication::focusWidget() != before; }, 2000);
}

// The same as pressUntilFocused, each key taken in before the next; it stops where the key no
// longer moves the focus (the end of a list).
bool stepUntilFocused(Qt::Key key, const QString &name)
{
    for (int i = 0; i < 60 && focusedName() != name; ++i) {
        if (!pressAndWaitForFocus(key))
            break;
    }
    return focusedName() == name;
}

// F6, each key taken in before the next, until the focus is in the area.
bool stepInto(const QWidget *area)
{
    for (int i = 0; i < 3 && !focusIn(area); ++i)
        pressAndWaitForFocus(Qt::Key_F6);
    return focusIn(area);
}

// Rejects a modal dialog that the test did not expect, once it has stood for a while, and names
// it: the test fails instead of waiting for ever.
class UnexpectedDialogs
{
public:
    UnexpectedDialogs()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || modal != m_seen) {
                m_seen = modal;
                m_ticks = 0;
                return;
            }
            if (++m_ticks < 40)
                return;
            shown << QString::fromLatin1(modal->metaObject()->className()) + QLatin1Char(' ') + modal->objectName();
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
        });
        m_timer.start(50);
    }
    QStringList shown;

private:
    QTimer m_timer;
    QPointer<QWidget> m_seen;
    int m_ticks = 0;
};

// The headings of the columns the program's grids and trees hide (their keys): a reader must not
// hear them as columns. A heading a grid also shows is left out.
QString hiddenHeadings()
{
    QSet<QString> hidden;
    QSet<QString> shown;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        for (QAbstractItemView *view : top->findChildren<QAbstractItemView *>()) {
            QHeaderView *header = nullptr;
            if (auto *table = qobject_cast<QTableView *>(view))
                header = table->horizontalHeader();
            else if (auto *tree = qobject_cast<QTreeView *>(view))
                header = tree->header();
            if (!header || !view->model())
                continue;
            for (int column = 0; column < view->model()->columnCount(); ++column) {
                const QString heading = view->model()->headerData(column, Qt::Horizontal).toString();
                if (!heading.isEmpty())
                    (header->isSectionHidden(column) ? hidden : shown).insert(heading);
            }
        }
    }
    QStringList names = (hidden - shown).values();
    names.sort();
    return names.join(QLatin1Char(','));
}

// Waits up to the time for the process to end while the program answers what it asks: at once, as
// a wait in steps would keep each of a walk's many questions to the next step.
bool endedWhileAnswering(QProcess &process, int milliseconds)
{
    if (process.state() == QProcess::NotRunning)
        return true;
    QEventLoop answering;
    QObject::connect(&process, &QProcess::finished, &answering, &QEventLoop::quit);
    QTimer::singleShot(milliseconds, &answering, &QEventLoop::quit);
    answering.exec();
    return process.state() == QProcess::NotRunning;
}

// A file of two households to import, in the folder; empty when it could not be written.
QString friendsFile(const QTemporaryDir &folder)
{
    const QString file = folder.filePath(QStringLiteral("friends.txt"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write("Golan,Dana\nLevi,Avi\n") < 0)
        return QString();
    return file;
}

// A Hebrew household of two, both coming to the party.
qint32 hebrewHousehold(Connection &c, qint32 partyId)
{
    c.execute(QStringLiteral("INSERT INTO GroupIDs (Address, City, State, PostalCode, Country, Category) "
                             "VALUES ('הרצל 1', 'תל אביב', '', '', '', 'Friends')"));
    const qint32 groupId = qint32(c.lastInsertId());
    c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID) VALUES (?, ?)"), {partyId, groupId});
    for (const auto &[type, first] : {std::pair{0, "תומר"}, std::pair{1, "מיכל"}}) {
        c.execute(QStringLiteral("INSERT INTO GuestNames (GroupID, Type, GTitle, GFName, GLName) VALUES (?, ?, '', ?, 'אלון')"),
                  {groupId, type, QString::fromUtf8(first)});
        c.execute(QStringLiteral("INSERT INTO Invitees (PartyID, GuestID, [Primary], Attending) VALUES (?, ?, ?, -1)"),
                  {partyId, c.lastInsertId(), type == 0 ? -1 : 0});
    }
    return groupId;
}

// The focus lines the listener heard before each of the marks the test wrote to it ("mark<TAB>what"),
// since the mark before, by the mark's words.
QMap<QString, QStringList> focusHeardByMark(const QString &heard)
{
    QMap<QString, QStringList> byMark;
    QStringList since;
    for (const QString &line : heard.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("focus\t"))) {
            since << line;
        } else if (line.startsWith(QLatin1String("mark\t"))) {
            byMark.insert(line.section(QLatin1Char('\t'), 1), since);
            since.clear();
        }
    }
    return byMark;
}

// Writes a mark among what the listener hears, once the program has settled and its events for the
// keys before it have reached the listener.
void markHeard(QProcess &listener, const QString &what)
{
    QVERIFY2(listenerCaughtUp(listener), qPrintable(QStringLiteral("the listener did not catch up before the mark \"%1\"").arg(what)));
    listener.write((QStringLiteral("mark\t") + what + QLatin1Char('\n')).toUtf8());
}

// Ends the listener, which prints what it heard, answering what it still asks; empty when it did
// not end well.
QString heardBy(QProcess &listener)
{
    listener.closeWriteChannel();
    if (!endedWhileAnswering(listener, 30000) || listener.exitCode() != 0)
        return QString();
    return QString::fromUtf8(listener.readAllStandardOutput());
}

} // namespace

namespace {

// The letters the screen's own captions underline, as Alt keys.
QList<QKeySequence> screenMnemonics(const QWidget &screen)
{
    QStringList captions;
    for (const QAbstractButton *button : screen.findChildren<QAbstractButton *>())
        captions << button->text();
    for (const QLabel *label : screen.findChildren<QLabel *>()) {
        if (label->buddy())
            captions << label->text();
    }
    for (const QTabWidget *tabs : screen.findChildren<QTabWidget *>()) {
        for (int i = 0; i < tabs->count(); ++i)
            captions << tabs->tabText(i);
    }
    for (const QGroupBox *box : screen.findChildren<QGroupBox *>())
        captions << box->title();
    QList<QKeySequence> keys;
    for (const QString &caption : captions) {
        const QKeySequence key = QKeySequence::mnemonic(caption);
        if (!key.isEmpty())
            keys << key;
    }
    return keys;
}

} // namespace

class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void screenIsSmall() { QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(1280, 720)); }

    // Every field that takes the Tab focus tells a screen reader what it is, on every screen, each
    // of its tab pages and the dialogs the screens open: a name or a "labelled by" relation (a combo
    // box, whose name is its value, by the relation alone), and every grid, list and tree named.
    void everyFieldIsNamedForAScreenReader()
    {
        MailingFixture f;
        const qint32 partyId = f.trackedEvent(QStringLiteral("Noa's Bat Mitzvah"));
        f.household(partyId, QStringLiteral("Ann"), QStringLiteral("Adler"), QStringLiteral("1 Elm St"), QStringLiteral("Albany"));
        registerProgramScreens();
        f.window->setEventID(partyId);
        f.window->show();
        QStringList unnamed;
        QStringList unnamedLists;
        int fields = 0;
        const auto walk = [&](QWidget &screen, const QString &where) {
            for (QWidget *w : screen.findChildren<QWidget *>()) {
                if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible() || w->focusProxy() || w->window()->windowType() == Qt::Popup)
                    continue;
                QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(w);
                if (!reader)
                    continue;
                ++fields;
                const bool labelled = !reader->relations(QAccessible::Label).isEmpty();
                const bool named = !reader->text(QAccessible::Name).trimmed().isEmpty();
                const QString name = where + QLatin1Char(' ') + QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
                if (qobject_cast<QAbstractItemView *>(w) && w->accessibleName().isEmpty())
                    unnamedLists << name;
                if (qobject_cast<QComboBox *>(w) ? !labelled : !(labelled || named))
                    unnamed << name;
            }
        };
        const QStringList buttons = screenButtons() << QStringLiteral("btnHome");
        for (const QString &button : buttons) {
            f.window->abrMDI_ToolClick(button);
            QWidget *screen = f.window->activeScreen();
            QVERIFY2(screen, qPrintable(button));
            walk(*screen, screen->objectName());
            // A new database holds no holiday-card occasion: the list still takes the focus and says so.
            if (auto *occasions = screen->findChild<QListWidget *>(QStringLiteral("lstOccasions"))) {
                QVERIFY2(occasions->isEnabled(), qPrintable(button));
                QCOMPARE(occasions->accessibleName(), QStringLiteral("Holiday Card Occasions: none"));
            }
            for (QTabWidget *tabs : screen->findChildren<QTabWidget *>()) {
                for (int page = 1; page < tabs->count(); ++page) {
                    tabs->setCurrentIndex(page);
                    walk(*tabs->widget(page), screen->objectName() + QLatin1Char('/') + tabs->tabText(page));
                }
            }
        }
        // The dialogs, each shown as the program shows it, every tab page in turn.
        const auto walkDialog = [&walk](QDialog &dialog) {
            dialog.show();
            walk(dialog, dialog.objectName());
            for (QTabWidget *tabs : dialog.findChildren<QTabWidget *>()) {
                for (int page = 1; page < tabs->count(); ++page) {
                    tabs->setCurrentIndex(page);
                    walk(*tabs->widget(page), dialog.objectName() + QLatin1Char('/') + tabs->tabText(page));
                }
            }
            dialog.hide();
        };
        {
            frmAddGuest addGuest(f.c(), QStringLiteral("Friends"), 0);
            walkDialog(addGuest);
        }
        {
            frmConfigureNames2 configureNames;
            walkDialog(configureNames);
        }
        for (const auto &[paper, type] : {std::pair{f.envelopeSetup(partyId, 1), qint32(frmPageSetup::Envelope)},
                                          std::pair{f.labelSetup(partyId, 1), qint32(frmPageSetup::LabelSheet)}}) {
            frmPageSetup pageSetup;
            QVERIFY(pageSetup.begin(paper, partyId, type));
            walkDialog(pageSetup);
        }
        {
            // The worksheet, on the budget of one of the event's expense categories.
            const qint32 category = flowersBudgetCategory(f, partyId);
            frmQuote worksheet;
            QVERIFY(worksheet.Open(partyId, QStringLiteral("Flowers"), category, false, QStringLiteral("Budget"), 0));
            walkDialog(worksheet);
            worksheet.Close();
        }
        // The dialogs the screens open, each walked while it waits for the user.
        const auto walkModal = [&walkDialog](const QString &what, const std::function<void()> &open) {
            bool walked = false;
            QTimer::singleShot(0, [&walkDialog, &walked] {
                if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                    walked = true;
                    walkDialog(*dialog);
                    dialog->reject();
                }
            });
            open();
            QVERIFY2(walked, qPrintable(what));
        };
        const QString party = QStringLiteral("Noa's Bat Mitzvah");
        walkModal(QStringLiteral("Menu"), [&] { frmMenu::EditSelections(party, partyId, f.c()); });
        walkModal(QStringLiteral("Time Line"), [&] { frmTimeLine::Edit(partyId, party, f.c(), QStringLiteral("h:mm AP"), QStringLiteral("h:mm AP")); });
        walkModal(QStringLiteral("Add an Event"), [] { frmAddEvent::Add(); });
        walkModal(QStringLiteral("Assignments"), [&] { frmAssignments::Display(partyId, 1); });
        walkModal(QStringLiteral("Guest Pick List"), [&] { frmGuestPicklist::Display(partyId); });
        qInfo("%lld of %d focusable fields give a screen reader nothing to announce: %s", qlonglong(unnamed.size()), fields,
              qPrintable(unnamed.join(QLatin1String(", "))));
        QVERIFY(fields > 300);
        QVERIFY2(unnamedLists.isEmpty(), qPrintable(unnamedLists.join(QLatin1String(", "))));
        QVERIFY2(unnamed.isEmpty(), qPrintable(QStringLiteral("%1 of %2: ").arg(unnamed.size()).arg(fields) + unnamed.join(QLatin1String(", "))));
    }

    // A tool's key is never also a letter that the screen showing the tool underlines: it would
    // take neither.
    void toolKeysLeaveTheScreensLetters_data()
    {
        QTest::addColumn<QString>("button");
        for (const QString &button : screenButtons())
            QTest::newRow(qPrintable(button)) << button;
    }
    void toolKeysLeaveTheScreensLetters()
    {
        QFETCH(QString, button);
        MailingFixture f;
        registerProgramScreens();
        f.window->setEventID(f.trackedEvent(QStringLiteral("Noa's Bat Mitzvah")));
        f.window->show();
        f.window->abrMDI_ToolClick(button);
        QWidget *screen = f.window->activeScreen();
        QVERIFY(screen);
        const QList<QKeySequence> letters = screenMnemonics(*screen);
        QStringList clashes;
        for (QAction *tool : f.window->findChild<QToolBar *>(QStringLiteral("bndToolBar"))->actions()) {
            const auto key = tool->property("toolKey").value<QKeySequence>();
            if (!key.isEmpty() && tool->isVisible() && tool->isEnabled() && letters.contains(key))
                clashes << tool->objectName() + QLatin1Char(' ') + key.toString();
        }
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QLatin1String(", "))));
    }


    // Where the focus is after Return in the navigation bar and after a preview or a dialog closes:
    // from the Reports screen, "F6 F6 Down Down Return" goes to the navigation bar and opens Labels,
    // two buttons below Reports (it printed a report when the focus stayed on the bar).
    void theBarOpensWhatTheKeysMean_data()
    {
        QTest::addColumn<QString>("start");
        QTest::newRow("Return on the page's heading") << "heading";
        QTest::newRow("Return on the screen's button") << "button";
        QTest::newRow("a preview closed") << "preview";
        QTest::newRow("a dialog closed") << "dialog";
        QTest::newRow("the tool bar's preview closed") << "tool";
    }
    void theBarOpensWhatTheKeysMean()
    {
        QFETCH(QString, start);
        DefaultLocale hebrew(QStringLiteral("he_IL"));
        MailingFixture f{MailingFixture::MainWindow::NotLoaded};
        UnexpectedDialogs unexpected;
        f.db = std::make_unique<CDBConnection>();
        hebrewHousehold(f.c(), f.trackedEvent(QStringLiteral("בר המצווה של עומר")));
        QVERIFY(startAsTheUserDoes(f));
        frmMDI &window = *f.window;
        QVERIFY2(leaveHomeByItsFirstLink(window), qPrintable(focusedName()));

        QVERIFY(toNavigationBar(window));
        QVERIFY2(pressUntilFocused(Qt::Key_Down, QStringLiteral("Printing")), qPrintable(focusedName()));
        press(Qt::Key_Return);
        QCOMPARE(window.activeScreenName(), QStringLiteral("frmReports"));
        if (start == QLatin1String("button")) {
            QVERIFY(toNavigationBar(window));
            QCOMPARE(focusedName(), QStringLiteral("btnReports"));
            press(Qt::Key_Return);
            QCOMPARE(window.activeScreenName(), QStringLiteral("frmReports"));
        }
        if (start == QLatin1String("preview") || start == QLatin1String("dialog")) {
            const QString opener = start == QLatin1String("preview") ? QStringLiteral("vsfReports") : QStringLiteral("cmdConfig(0)");
            QString opened;
            onNextDialog([&opened](QDialog &dialog) {
                opened = dialog.objectName();
                press(Qt::Key_Escape);
            });
            QVERIFY2(pressUntilFocused(Qt::Key_Tab, opener), qPrintable(focusedName()));
            if (start == QLatin1String("preview"))
                press(Qt::Key_P, Qt::ControlModifier);
            else
                press(Qt::Key_Space);
            QCOMPARE(opened, start == QLatin1String("preview") ? QStringLiteral("frmPreview") : QStringLiteral("frmConfigureNames2"));
            afterDialog(window);
            QCOMPARE(focusedName(), opener);
        }
        if (start == QLatin1String("tool")) {
            QString opened;
            onNextDialog([&opened](QDialog &dialog) {
                opened = dialog.objectName();
                press(Qt::Key_Escape);
            });
            press(Qt::Key_F6);
            QVERIFY2(pressUntilFocused(Qt::Key_Right, QStringLiteral("btnPrint")), qPrintable(focusedName()));
            press(Qt::Key_Return);
            QCOMPARE(opened, QStringLiteral("frmPreview"));
            afterDialog(window);
            QCOMPARE(focusedName(), QStringLiteral("btnPrint"));
            press(Qt::Key_Escape);
            QVERIFY2(focusIn(window.activeScreen()), qPrintable(focusedName()));
        }

        const int reports = f.reportsMade;
        for (const Qt::Key key : {Qt::Key_F6, Qt::Key_F6, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return})
            press(key);
        QCOMPARE(window.activeScreenName(), QStringLiteral("frmLabels"));
        QCOMPARE(f.reportsMade, reports);
        QVERIFY2(unexpected.shown.isEmpty(), qPrintable(unexpected.shown.join(QLatin1Char('|'))));
    }

    // A user whose one keyboard layout is Hebrew selects, copies, cuts, undoes and pastes in the
    // add-household dialog's boxes with Ctrl and the keys of A, C, X, Z and V.
    void editingKeysWithAHebrewLayout()
    {
        DefaultLocale hebrew(QStringLiteral("he_IL"));
        MailingFixture f{MailingFixture::MainWindow::NotLoaded};
        UnexpectedDialogs unexpected;
        f.db = std::make_unique<CDBConnection>();
        f.trackedEvent(QStringLiteral("בר המצווה של עומר"));
        QVERIFY(startAsTheUserDoes(f));
        frmMDI &window = *f.window;
        QVERIFY2(leaveHomeByItsFirstLink(window), qPrintable(focusedName()));
        QVERIFY2(openByKeys(window, QStringLiteral("btnFamilyandFriends")), qPrintable(focusedName()));
        QApplication::clipboard()->clear();
        const QString name = QStringLiteral("אריאל");
        QStringList seen;
        onNextDialog([&](QDialog &dialog) {
            auto *first = dialog.findChild<QLineEdit *>(QStringLiteral("txtGFName"));
            auto *last = dialog.findChild<QComboBox *>(QStringLiteral("cboGLName"));
            if (!pressUntilFocused(Qt::Key_Tab, QStringLiteral("txtGFName")))
                return;
            type(name);
            press(Qt::Key_End);
            pressCtrlInHebrew(QChar(0x05e9), 38); // ש, A: select all
            seen << QStringLiteral("selected ") + first->selectedText();
            pressCtrlInHebrew(QChar(0x05d1), 54); // ב, C: copy
            seen << QStringLiteral("copied ") + QApplication::clipboard()->text();
            pressCtrlInHebrew(QChar(0x05e1), 53); // ס, X: cut
            seen << QStringLiteral("cut to ") + first->text();
            pressCtrlInHebrew(QChar(0x05d6), 52); // ז, Z: undo
            seen << QStringLiteral("undone ") + first->text();
            if (!pressUntilFocused(Qt::Key_Tab, QStringLiteral("cboGLName")))
                return;
            pressCtrlInHebrew(QChar(0x05d4), 55); // ה, V: paste
            seen << QStringLiteral("pasted ") + last->currentText();
            f.prompts.answers = {Prompts::Answer::No};
            press(Qt::Key_Escape);
        });
        press(Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(seen, (QStringList{QStringLiteral("selected ") + name, QStringLiteral("copied ") + name, QStringLiteral("cut to "),
                                    QStringLiteral("undone ") + name, QStringLiteral("pasted ") + name}));
        QVERIFY2(unexpected.shown.isEmpty(), qPrintable(unexpected.shown.join(QLatin1Char('|'))));
    }

    // A planner's round through the program without the mouse.
    void aRoundWithoutTheMouse()
    {
        MailingFixture f{MailingFixture::MainWindow::NotLoaded};
        UnexpectedDialogs unexpected;
        f.db = std::make_unique<CDBConnection>();
        const qint32 partyId = f.trackedEvent(QStringLiteral("Noa's Bat Mitzvah"));
        f.household(partyId, QStringLiteral("Ann"), QStringLiteral("Adler"), QStringLiteral("1 Elm St"), QStringLiteral("Albany"));
        QVERIFY(startAsTheUserDoes(f));
        frmMDI &window = *f.window;
        QCOMPARE(window.activeScreenName(), QStringLiteral("frmOverview"));

        // Home: into the page, Tab to the My Family link, Return.
        for (int i = 0; i < 3 && !focusIn(window.activeScreen()); ++i)
            press(Qt::Key_F6);
        QVERIFY2(focusIn(window.activeScreen()), qPrintable(focusedName()));
        QVERIFY2(pressUntilFocused(Qt::Key_Tab, QStringLiteral("lblLink(0)")), qPrintable(focusedName()));
        press(Qt::Key_Return);
        QTRY_COMPARE(window.activeScreenName(), QStringLiteral("frmGuests"));
        QCOMPARE(window.activeScreen()->findChild<QLabel *>(QStringLiteral("lblCaption"))->text(), QStringLiteral("My Family"));

        // Events through the navigation bar: its page heading opens the page's first screen.
        QVERIFY(toNavigationBar(window));
        QCOMPARE(focusedName(), QStringLiteral("btnMyFamily"));
        QVERIFY2(pressUntilFocused(Qt::Key_Down, QStringLiteral("Events")), qPrintable(focusedName()));
        press(Qt::Key_Return);
        QCOMPARE(window.activeScreenName(), QStringLiteral("frmEvents"));

        // Add an Event by its key (the dialog it opens closed with Escape), then Print's menu.
        QVERIFY2(focusIn(window.activeScreen()), qPrintable(focusedName()));
        QString added;
        bool addClosed = false;
        onNextDialog([&](QDialog &dialog) {
            added = dialog.objectName();
            press(Qt::Key_Escape);
            addClosed = !dialog.isVisible();
        });
        press(Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(added, QStringLiteral("frmAddEvent"));
        QVERIFY(addClosed);
        afterDialog(window);
        QVERIFY2(focusIn(window.activeScreen()), qPrintable(focusedName()));
        const int reports = f.reportsMade;
        press(Qt::Key_P, Qt::ControlModifier);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu->activeAction()->objectName(), QStringLiteral("btnEventJournal"));
        QString previewed;
        onNextDialog([&previewed](QDialog &dialog) {
            previewed = dialog.objectName();
            press(Qt::Key_Escape);
        });
        press(Qt::Key_Return);
        QCOMPARE(previewed, QStringLiteral("frmPreview"));
        QCOMPARE(f.reportsMade, reports + 1);
        afterDialog(window);

        // RSVPs: the answer ticked, Tab into the guests and Shift+Tab back out.
        QVERIFY(toNavigationBar(window));
        QVERIFY2(pressUntilFocused(Qt::Key_Down, QStringLiteral("btnRSVPs")), qPrintable(focusedName()));
        press(Qt::Key_Return);
        QCOMPARE(window.activeScreenName(), QStringLiteral("frmRSVPs"));
        QVERIFY2(focusIn(window.activeScreen()), qPrintable(focusedName()));
        QVERIFY2(pressUntilFocused(Qt::Key_Tab, QStringLiteral("chkRSVP")), qPrintable(focusedName()));
        press(Qt::Key_Space);
        QVERIFY(window.activeScreen()->findChild<QCheckBox *>(QStringLiteral("chkRSVP"))->isChecked());
        press(Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("vsfRSVPDetail"));
        QVERIFY2(pressUntilFocused(Qt::Key_Backtab, QStringLiteral("chkRSVP"), Qt::ShiftModifier), qPrintable(focusedName()));

        // Import: a file of two households, its columns mapped from their drop-downs, imported.
        QTemporaryDir folder;
        const QString file = friendsFile(folder);
        QVERIFY(!file.isEmpty());
        QVERIFY(toNavigationBar(window));
        QVERIFY2(pressUntilFocused(Qt::Key_Down, QStringLiteral("Utilities")), qPrintable(focusedName()));
        press(Qt::Key_Return);
        QVERIFY(toNavigationBar(window));
        QVERIFY2(pressUntilFocused(Qt::Key_Down, QStringLiteral("btnImport")), qPrintable(focusedName()));
        press(Qt::Key_Return);
        QCOMPARE(window.activeScreenName(), QStringLiteral("frmImport"));
        QVERIFY2(focusIn(window.activeScreen()), qPrintable(focusedName()));
        f.prompts.files << file;
        f.prompts.answers = {Prompts::Answer::Yes};
        press(Qt::Key_B, Qt::AltModifier); // a button's letter clicks it a moment later, as it shows the press
        auto *mapping = window.activeScreen()->findChild<QTableView *>(QStringLiteral("vsfImportFrozen"));
        QTRY_COMPARE(mapping->model()->columnCount(), 2);
        QVERIFY2(pressUntilFocused(Qt::Key_Tab, QStringLiteral("vsfImportFrozen")), qPrintable(focusedName()));
        for (const auto &[column, opening, name] : {std::tuple{0, Qt::Key_F2, "Last Name"}, std::tuple{1, Qt::Key_Down, "First Name"}}) {
            while (mapping->currentIndex().column() < column)
                press(Qt::Key_Right);
            QCOMPARE(mapping->currentIndex().row(), 0);
            QVERIFY2(!QApplication::activePopupWidget(), "the arrows open nothing");
            press(opening, opening == Qt::Key_Down ? Qt::AltModifier : Qt::NoModifier);
            QVERIFY(QApplication::activePopupWidget());
            auto *list = qobject_cast<QAbstractItemView *>(whereKeysGo());
            QVERIFY2(list, qPrintable(focusedName()));
            for (int i = 0; i < 40 && list->currentIndex().data().toString() != QLatin1String(name); ++i)
                press(Qt::Key_Down);
            press(Qt::Key_Return);
            QTRY_COMPARE(mapping->model()->index(0, column).data().toString(), QString::fromLatin1(name));
            QTRY_VERIFY2(focusIn(mapping), qPrintable(focusedName()));
            QCOMPARE(mapping->currentIndex().column(), column);
        }
        f.prompts.shown.clear();
        press(Qt::Key_I, Qt::AltModifier);
        QTRY_VERIFY(!f.prompts.texts().isEmpty());
        QVERIFY2(f.prompts.texts().first().startsWith(QLatin1String("Import was successful!")),
                 qPrintable(f.prompts.texts().join(QLatin1Char('|'))));
        QCOMPARE(f.c().scalar(QStringLiteral("SELECT count(*) FROM GuestNames WHERE GLName IN ('Golan', 'Levi')")).toInt(), 2);
        afterDialog(window); // the message closed

        // Gifts Received: Add, and the item typed goes into the new row.
        QVERIFY(toNavigationBar(window));
        QVERIFY2(pressUntilFocused(Qt::Key_Up, QStringLiteral("Events")), qPrintable(focusedName()));
        press(Qt::Key_Return);
        QVERIFY(toNavigationBar(window));
        QVERIFY2(pressUntilFocused(Qt::Key_Down, QStringLiteral("btnGiftsReceived")), qPrintable(focusedName()));
        press(Qt::Key_Return);
        QCOMPARE(window.activeScreenName(), QStringLiteral("frmGifts"));
        QVERIFY2(focusIn(window.activeScreen()), qPrintable(focusedName()));
        press(Qt::Key_A, Qt::AltModifier);
        QTRY_COMPARE(focusedName(), QStringLiteral("vsfOtherGifts"));
        type(QStringLiteral("Kiddush cup"));
        press(Qt::Key_Return);
        QTRY_COMPARE(f.c().scalar(QStringLiteral("SELECT count(*) FROM OtherGifts WHERE Item = 'Kiddush cup'")).toInt(), 1);

        // Reports: the report's name configuration opened from its button and closed with Escape.
        QVERIFY(toNavigationBar(window));
        QVERIFY2(pressUntilFocused(Qt::Key_Down, QStringLiteral("Printing")), qPrintable(focusedName()));
        press(Qt::Key_Return);
        QCOMPARE(window.activeScreenName(), QStringLiteral("frmReports"));
        QVERIFY2(focusIn(window.activeScreen()), qPrintable(focusedName()));
        QVERIFY2(pressUntilFocused(Qt::Key_Tab, QStringLiteral("vsfReports")), qPrintable(focusedName()));
        auto *reportList = qobject_cast<QTableView *>(whereKeysGo());
        const auto onGuestList = [reportList] {
            const QModelIndex current = reportList->currentIndex();
            for (int c = 0; current.isValid() && c < reportList->model()->columnCount(); ++c) {
                if (current.siblingAtColumn(c).data().toString() == QLatin1String("Guest List - with notes"))
                    return true;
            }
            return false;
        };
        for (int i = 0; i < 80 && !onGuestList(); ++i)
            press(Qt::Key_Down);
        QVERIFY(onGuestList());
        QVERIFY2(pressUntilFocused(Qt::Key_Tab, QStringLiteral("cmdConfig(0)")), qPrintable(focusedName()));
        QString configured;
        bool closed = false;
        onNextDialog([&](QDialog &dialog) {
            configured = dialog.objectName();
            press(Qt::Key_Escape);
            closed = !dialog.isVisible();
        });
        press(Qt::Key_Space);
        QCOMPARE(configured, QStringLiteral("frmConfigureNames2"));
        QVERIFY(closed);
        afterDialog(window);
        QCOMPARE(focusedName(), QStringLiteral("cmdConfig(0)"));
        QVERIFY2(unexpected.shown.isEmpty(), qPrintable(unexpected.shown.join(QLatin1Char('|'))));
    }

    // Every grid is left by Ctrl+Tab and Ctrl+Shift+Tab, by Tab on its last cell and Shift+Tab on
    // its first; an empty one by Tab at once.
    void everyGridIsLeftByKeys_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("grid");
        QTest::newRow("home page's tasks, empty") << "btnHome" << "grdTasks";
        QTest::newRow("labels") << "btnLabels" << "vsfContents";
        QTest::newRow("envelopes") << "btnEnvelopes" << "vsfContents";
        QTest::newRow("RSVPs") << "btnRSVPs" << "vsfRSVPDetail";
        QTest::newRow("table assignments") << "btnTableAssignments" << "vsfTables";
        QTest::newRow("import") << "btnImport" << "vsfImport";
        QTest::newRow("children") << "btnFamilyandFriends" << "vsfChildren";
    }
    void everyGridIsLeftByKeys()
    {
        QFETCH(QString, button);
        QFETCH(QString, grid);
        DefaultLocale hebrew(QStringLiteral("he_IL"));
        MailingFixture f;
        UnexpectedDialogs unexpected;
        const qint32 partyId = f.trackedEvent(QStringLiteral("בר המצווה של עומר"));
        const qint32 groupId = hebrewHousehold(f.c(), partyId);
        f.household(partyId, QStringLiteral("Ann"), QStringLiteral("Adler"), QStringLiteral("1 Elm St"), QStringLiteral("Albany"));
        f.c().execute(QStringLiteral("INSERT INTO GuestNames (GroupID, Type, GFName, GLName) VALUES (?, 2, 'נועה', 'אלון')"), {groupId});
        f.c().execute(QStringLiteral("INSERT INTO Tables (PartyID, TableID, TableName, NumSeats) VALUES (?, 1, 'שולחן 1', 4)"), {partyId});
        f.labelSetup(partyId, 1);
        f.envelopeSetup(partyId, 1);
        QTemporaryDir folder;
        const QString file = friendsFile(folder);
        QVERIFY(!file.isEmpty());
        registerProgramScreens();
        frmMDI &window = *f.window;
        window.setEventID(partyId);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.abrMDI_ToolClick(button);
        QWidget *screen = window.activeScreen();
        QVERIFY(screen);
        if (button == QLatin1String("btnImport")) {
            f.prompts.files << file;
            f.prompts.answers = {Prompts::Answer::Yes};
            screen->findChild<QAbstractButton *>(QStringLiteral("cmdButton_0"))->click();
        }
        auto *view = screen->findChild<QAbstractItemView *>(grid);
        QVERIFY(view);
        if (auto *tabs = screen->findChild<QTabWidget *>(QStringLiteral("tabGuestInfo")))
            tabs->setCurrentIndex(tabs->indexOf(view->parentWidget()));
        for (int i = 0; i < 3 && !focusIn(screen); ++i)
            press(Qt::Key_F6);
        QVERIFY2(pressUntilFocused(Qt::Key_Tab, grid), qPrintable(focusedName()));
        if (view->model()->rowCount() == 0) {
            press(Qt::Key_Tab);
            QVERIFY2(!focusIn(view) && focusIn(screen), qPrintable(focusedName()));
            press(Qt::Key_Tab, Qt::ShiftModifier);
            QVERIFY2(focusIn(view), qPrintable(focusedName()));
            press(Qt::Key_Tab, Qt::ShiftModifier);
            QVERIFY2(!focusIn(view) && focusIn(screen), qPrintable(focusedName()));
            return;
        }

        // Ctrl+Tab leaves forwards, Ctrl+Shift+Tab comes back and leaves backwards.
        press(Qt::Key_Tab, Qt::ControlModifier);
        QVERIFY2(!focusIn(view) && focusIn(screen), qPrintable(focusedName()));
        const QString after = focusedName();
        press(Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY2(focusIn(view), qPrintable(focusedName()));
        press(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY2(!focusIn(view), qPrintable(focusedName()));
        const QString before = focusedName();

        // Tab on the last cell goes on to the field after the grid; Shift+Tab on the first to the
        // field before it.
        QVERIFY2(pressUntilFocused(Qt::Key_Tab, grid), qPrintable(focusedName()));
        press(Qt::Key_End, Qt::ControlModifier);
        press(Qt::Key_Tab);
        QCOMPARE(focusedName(), after);
        press(Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY2(focusIn(view), qPrintable(focusedName()));
        press(Qt::Key_Home, Qt::ControlModifier);
        press(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(focusedName(), before);
        QVERIFY2(unexpected.shown.isEmpty(), qPrintable(unexpected.shown.join(QLatin1Char('|'))));
    }

    // My Family on a new database: its empty first name, left as it was, lets the focus go by Tab,
    // Shift+Tab, F6 and Alt+Home, with no refusal.
    void myFamilysEmptyNameLetsTheFocusGo()
    {
        MailingFixture f;
        QVERIFY(startAsTheUserDoes(f));
        frmMDI &window = *f.window;
        window.abrMDI_ToolClick(QStringLiteral("btnMyFamily"));
        QWidget *screen = window.activeScreen();
        QVERIFY(screen);
        QCOMPARE(screen->parentWidget()->windowTitle(), QStringLiteral("My Family")); // its window, as a reader names it
        auto *first = screen->findChild<QLineEdit *>(QStringLiteral("txtGName(0)"));
        QVERIFY(first && first->text().isEmpty());
        for (int i = 0; i < 3 && !focusIn(screen); ++i)
            press(Qt::Key_F6);
        QVERIFY2(pressUntilFocused(Qt::Key_Tab, first->objectName()), qPrintable(focusedName()));

        press(Qt::Key_Tab);
        QVERIFY2(focusIn(screen) && QApplication::focusWidget() != first, qPrintable(focusedName()));
        press(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), first);
        press(Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY2(QApplication::focusWidget() != first, qPrintable(focusedName()));
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), first);
        press(Qt::Key_F6);
        QVERIFY2(!focusIn(screen), qPrintable(focusedName()));
        for (int i = 0; i < 3 && !focusIn(screen); ++i)
            press(Qt::Key_F6);
        QVERIFY2(pressUntilFocused(Qt::Key_Tab, first->objectName()), qPrintable(focusedName()));
        press(Qt::Key_Home, Qt::AltModifier);
        QCOMPARE(window.activeScreen()->objectName(), QStringLiteral("frmOverview"));
        QCOMPARE(f.prompts.texts(), QStringList());
    }

    // A notes field takes Tab as every other field does: the focus moves on, nothing is typed.
    void notesFieldsAreLeftByTab_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("field");
        QTest::newRow("My Family notes") << "btnMyFamily" << "txtGNotes";
        QTest::newRow("Family and Friends notes") << "btnFamilyandFriends" << "txtGNotes";
        QTest::newRow("RSVPs hotel notes") << "btnRSVPs" << "txtRSVPInfo(0)";
    }
    void notesFieldsAreLeftByTab()
    {
        QFETCH(QString, button);
        QFETCH(QString, field);
        MailingFixture f;
        const qint32 partyId = f.trackedEvent(QStringLiteral("Noa's Bat Mitzvah"));
        f.household(partyId, QStringLiteral("Ann"), QStringLiteral("Adler"), QStringLiteral("1 Elm St"), QStringLiteral("Albany"));
        frmMDI &window = *f.window;
        window.setEventID(partyId);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.abrMDI_ToolClick(button);
        auto *notes = window.activeScreen()->findChild<QPlainTextEdit *>(field);
        QVERIFY(notes);
        // Its page of the screen's tabs shown, as the user would choose it.
        for (QWidget *page = notes; page; page = page->parentWidget()) {
            if (auto *stack = qobject_cast<QStackedWidget *>(page->parentWidget()))
                stack->setCurrentWidget(page);
        }
        notes->setFocus();
        QTRY_VERIFY2(notes->hasFocus(), qPrintable(focusedName()));
        const QString before = notes->toPlainText();
        type(QStringLiteral("a"));
        press(Qt::Key_Tab);
        QVERIFY2(!notes->hasFocus(), qPrintable(focusedName()));
        QCOMPARE(notes->toPlainText(), before + QStringLiteral("a"));
        press(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), notes);
    }

    // Tab goes round the home page: a walk of Tab reaches every field the page shows, the last
    // reminders grid included, and comes back to the first; Shift+Tab the same way back.
    void homeIsGoneRoundByTab()
    {
        MailingFixture f;
        QVERIFY(startAsTheUserDoes(f));
        frmMDI &window = *f.window;
        QCOMPARE(window.activeScreenName(), QStringLiteral("frmOverview"));
        QWidget *screen = window.activeScreen();
        for (int i = 0; i < 3 && !focusIn(screen); ++i)
            press(Qt::Key_F6);
        QVERIFY2(focusIn(screen), qPrintable(focusedName()));
        QStringList stops;
        for (int i = 0; i < 60; ++i) {
            const QString name = focusedName();
            if (stops.contains(name))
                break;
            stops << name;
            press(Qt::Key_Tab);
        }
        for (const char *field : {"grdEvents", "grdTasks", "grdAnniversaries", "grdBDays", "lblLink(0)"})
            QVERIFY2(stops.contains(QString::fromLatin1(field)), qPrintable(stops.join(QLatin1Char(','))));
        QCOMPARE(focusedName(), stops.first()); // round, not caught in a loop part way
        // Shift+Tab: the same stops the other way round.
        QStringList back;
        for (qsizetype i = 0; i < stops.size(); ++i) {
            press(Qt::Key_Tab, Qt::ShiftModifier);
            back.prepend(focusedName());
        }
        QCOMPARE(back, stops);
        // The other reminders page ends the walk where it shows.
        screen->findChild<QTabWidget *>(QStringLiteral("tabReminders"))->setCurrentIndex(1);
        QVERIFY2(pressUntilFocused(Qt::Key_Tab, QStringLiteral("grdCards")), qPrintable(focusedName()));
        press(Qt::Key_Tab);
        QCOMPARE(focusedName(), stops.first());
    }

    // A tab list, named by its current page, tells its new name when the page changes.
    void tabListToldItsNewPage()
    {
        NEEDS_THE_ACCESSIBILITY_BUS();
        static QList<QObject *> renamed;
        renamed.clear();
        const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler([](QAccessibleEvent *event) {
            if (event->type() == QAccessible::NameChanged)
                renamed << event->object();
        });
        MailingFixture f;
        registerProgramScreens();
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        f.window->abrMDI_ToolClick(QStringLiteral("btnFamilyandFriends"));
        auto *tabs = f.window->activeScreen()->findChild<QTabWidget *>(QStringLiteral("tabGuestInfo"));
        QVERIFY(tabs);
        renamed.clear();
        tabs->setCurrentIndex(1);
        QAccessible::installUpdateHandler(before);
        QVERIFY(renamed.contains(tabs->tabBar()));
        QCOMPARE(QAccessible::queryAccessibleInterface(tabs->tabBar())->text(QAccessible::Name),
                 ReaderNames::captionWords(tabs->tabText(1)));
    }

    // Buttons and boxes that show a sign ("...", "=") beside them are named in words a reader says.
    void signsNamedInWords()
    {
        const auto nameOf = [](QWidget *widget) {
            QAccessibleInterface *reader = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
            return reader ? reader->text(QAccessible::Name) : QStringLiteral("(none)");
        };
        frmTextExportOptions options;
        QCOMPARE(nameOf(options.findChild<QWidget *>(QStringLiteral("btnOpen"))), QStringLiteral("Choose File"));
        QDialog dialog;
        GuestFilter filter(QStringLiteral("Filter by:"), &dialog);
        const auto captions = QAccessible::queryAccessibleInterface(filter.valueBox())->relations(QAccessible::Label);
        QVERIFY(!captions.isEmpty());
        QCOMPARE(captions.first().first->text(QAccessible::Name), QStringLiteral("Equals"));
        MailingFixture f;
        registerProgramScreens();
        f.window->abrMDI_ToolClick(QStringLiteral("btnEnvelopes"));
        QCOMPARE(nameOf(f.window->activeScreen()->findChild<QWidget *>(QStringLiteral("cmdColor(0)"))), QStringLiteral("Choose Color"));
    }

    // The navigation bar tells a reader which screen is open: its button is named so, the others
    // not, and none is told pressed while it merely stays down.
    void navigationBarTellsTheOpenScreen()
    {
        MailingFixture f;
        registerProgramScreens();
        frmMDI &window = *f.window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (const char *opened : {"btnEvents", "btnRSVPs"}) {
            QAbstractButton *navigation = nullptr;
            for (QToolButton *button : window.findChildren<QToolButton *>(QString::fromLatin1(opened))) {
                if (button->isCheckable())
                    navigation = button;
            }
            QVERIFY2(navigation, opened);
            navigation->click();
            QCOMPARE(window.activeScreenName(), QString::fromLatin1(opened) == QLatin1String("btnEvents") ? QStringLiteral("frmEvents")
                                                                                                          : QStringLiteral("frmRSVPs"));
            QStringList current;
            for (QToolButton *button : window.findChildren<QToolButton *>()) {
                QAccessibleInterface *reader = button->isCheckable() ? QAccessible::queryAccessibleInterface(button) : nullptr;
                if (!reader || reader->role() != QAccessible::Button)
                    continue;
                QVERIFY2(!reader->state().pressed, qPrintable(button->objectName()));
                if (reader->text(QAccessible::Name).endsWith(QLatin1String(" (current screen)")))
                    current << button->objectName();
            }
            QCOMPARE(current, QStringList{QString::fromLatin1(opened)});
        }
    }

    // A label the user presses to do something is heard as a link, not as text.
    void pressedLabelsHeardAsLinks_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("links");
        QTest::newRow("Businesses") << "btnBusinesses" << QStringList{"lblAdd(0)", "lblDelete(0)"};
        QTest::newRow("Event Professionals") << "btnWeddingPros" << QStringList{"lblViewOptions", "lblAdd", "lblDelete"};
    }
    void pressedLabelsHeardAsLinks()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, links);
        MailingFixture f;
        registerProgramScreens();
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        f.window->abrMDI_ToolClick(button);
        QWidget *screen = f.window->activeScreen();
        QVERIFY(screen);
        for (const QString &name : links) {
            auto *label = screen->findChild<QLabel *>(name);
            QVERIFY2(label, qPrintable(name));
            QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(label);
            QVERIFY(reader);
            QVERIFY2(reader->role() == QAccessible::Link, qPrintable(name));
        }
    }

    // A grid's cell editor, opened by typing into a cell, is named by the column it edits.
    void cellEditorsNamedByTheirColumn()
    {
        MailingFixture f;
        const qint32 partyId = f.trackedEvent(QStringLiteral("Noa's Bat Mitzvah"));
        const qint32 adlers = f.household(partyId, QStringLiteral("Ann"), QStringLiteral("Adler"), QStringLiteral("1 Elm St"),
                                          QStringLiteral("Albany"));
        f.c().execute(QStringLiteral("INSERT INTO GuestNames (GroupID, Type, GFName, GLName) VALUES (?, 2, 'Noa', 'Adler')"), {adlers});
        registerProgramScreens();
        frmMDI &window = *f.window;
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.abrMDI_ToolClick(QStringLiteral("btnFamilyandFriends"));
        QWidget *screen = window.activeScreen();
        auto *children = screen->findChild<QTableView *>(QStringLiteral("vsfChildren"));
        QVERIFY(children);
        for (QWidget *page = children; page; page = page->parentWidget()) {
            if (auto *stack = qobject_cast<QStackedWidget *>(page->parentWidget()))
                stack->setCurrentWidget(page);
        }
        QStringList named;
        for (int column = 0; column < children->model()->columnCount(); ++column) {
            const QModelIndex cell = children->model()->index(0, column);
            if (children->isColumnHidden(column) || !(cell.flags() & Qt::ItemIsEditable))
                continue;
            children->setFocus();
            children->setCurrentIndex(cell);
            QTRY_VERIFY(children->hasFocus());
            press(Qt::Key_F2);
            QWidget *editor = QApplication::focusWidget();
            QVERIFY2(editor && editor != children && children->isAncestorOf(editor), qPrintable(focusedName()));
            const QString heading = children->model()->headerData(column, Qt::Horizontal).toString();
            QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(editor);
            QVERIFY(reader);
            QVERIFY2(reader->text(QAccessible::Name) == ReaderNames::captionWords(heading),
                     qPrintable(QStringLiteral("%1 named \"%2\"").arg(heading, reader->text(QAccessible::Name))));
            named << heading;
            press(Qt::Key_Escape);
        }
        QVERIFY2(named.size() >= 2, qPrintable(named.join(QLatin1Char(','))));
    }

    // My Family: a first name typed and taken back, the box left empty, is refused once per
    // attempt to leave; Escape gives the edit up (the stored name back), and the focus then goes
    // on by Tab and F6 without another word.
    void myFamilysRefusedNameGivenUpByEscape()
    {
        MailingFixture f;
        QVERIFY(startAsTheUserDoes(f));
        frmMDI &window = *f.window;
        window.abrMDI_ToolClick(QStringLiteral("btnMyFamily"));
        QWidget *screen = window.activeScreen();
        QVERIFY(screen);
        auto *first = screen->findChild<QLineEdit *>(QStringLiteral("txtGName(0)"));
        QVERIFY(first && first->text().isEmpty());
        for (int i = 0; i < 3 && !focusIn(screen); ++i)
            press(Qt::Key_F6);
        QVERIFY2(pressUntilFocused(Qt::Key_Tab, first->objectName()), qPrintable(focusedName()));
        type(QStringLiteral("x"));
        press(Qt::Key_Backspace);
        press(Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), first);
        QCOMPARE(f.prompts.texts(), QStringList{QStringLiteral("A person must have at least a first name or a last name!")});

        press(Qt::Key_Escape);
        QCOMPARE(first->text(), QString());
        press(Qt::Key_Tab);
        QVERIFY2(focusIn(screen) && QApplication::focusWidget() != first, qPrintable(focusedName()));
        press(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), first);
        press(Qt::Key_F6);
        QVERIFY2(!focusIn(screen), qPrintable(focusedName()));
        QCOMPARE(f.prompts.texts().size(), 1);
    }

    // Every navigation screen and the dialogs the screens open, as a screen reader hears them
    // through the accessibility bus: every field that takes the focus named, no hidden key heard
    // as a column, no heading over a list or a tree that shows none, every tick heard as one, each
    // tool's key its shortcut.
    void heardThroughTheAccessibilityBus()
    {
        NEEDS_THE_ACCESSIBILITY_BUS();
        MailingFixture f;
        const qint32 partyId = f.trackedEvent(QStringLiteral("Noa's Bat Mitzvah"));
        f.household(partyId, QStringLiteral("Ann"), QStringLiteral("Adler"), QStringLiteral("1 Elm St"), QStringLiteral("Albany"));
        f.c().execute(QStringLiteral("INSERT INTO Tables (PartyID, TableID, TableName, NumSeats) VALUES (?, 1, 'Table 1', 4)"), {partyId});
        registerProgramScreens();
        frmMDI &window = *f.window;
        window.setEventID(partyId);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const QString checker = qEnvironmentVariable("KELVORA_SOURCE_DIR") + QStringLiteral("/tests/support/atspi_check.py");
        const QString ticks = QStringLiteral("Primary Guest,Accompanied By,Attending?");
        QStringList problems;
        QMap<QString, QString> toolKeys;
        bool skipped = false;
        QString skipReason;
        // One walk of the program's windows over the bus, as they stand now.
        const auto hear = [&](const QString &what) {
            if (skipped)
                return;
            QProcess walk;
            walk.start(QStringLiteral("/usr/bin/python3"),
                       {checker, QString::number(QCoreApplication::applicationPid()), hiddenHeadings(), ticks});
            if (!walk.waitForStarted()) {
                problems << what + QStringLiteral(": python3 does not start");
                return;
            }
            if (!endedWhileAnswering(walk, 60000)) {
                problems << what + QStringLiteral(": the walk did not end within a minute");
                return;
            }
            if (walk.exitCode() == 77) {
                skipped = true;
                skipReason = QString::fromUtf8(walk.readAllStandardError());
                return;
            }
            if (walk.exitCode() != 0) {
                problems << what + QStringLiteral(": ") + QString::fromUtf8(walk.readAllStandardError());
                return;
            }
            for (const QString &line : QString::fromUtf8(walk.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                if (line.startsWith(QLatin1String("tool\t")))
                    toolKeys.insert(line.section(QLatin1Char('\t'), 1, 1), line.section(QLatin1Char('\t'), 2));
                else
                    problems << what + QStringLiteral(": ") + line;
            }
        };
        // Every navigation screen; Table Assignments, with its two trees, opened as a user does, by keys.
        const QStringList buttons = screenButtons() << QStringLiteral("btnHome");
        for (const QString &button : buttons) {
            if (button == QLatin1String("btnTableAssignments"))
                QVERIFY2(openByKeys(window, button), qPrintable(focusedName()));
            else
                window.abrMDI_ToolClick(button);
            hear(button);
        }
        // The dialogs, each heard while it is up as the program shows it.
        const auto hearDialog = [&hear](QDialog &dialog) {
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            hear(dialog.objectName());
            dialog.hide();
        };
        {
            frmConfigureNames2 configureNames;
            hearDialog(configureNames);
        }
        {
            frmPageSetup pageSetup;
            QVERIFY(pageSetup.begin(f.envelopeSetup(partyId, 1), partyId, qint32(frmPageSetup::Envelope)));
            hearDialog(pageSetup);
        }
        {
            const qint32 category = flowersBudgetCategory(f, partyId);
            frmQuote worksheet;
            QVERIFY(worksheet.Open(partyId, QStringLiteral("Flowers"), category, false, QStringLiteral("Budget"), 0));
            hearDialog(worksheet);
            worksheet.Close();
        }
        const auto hearModal = [&hear](const QString &what, const std::function<void()> &open) {
            bool heard = false;
            QTimer::singleShot(0, [&hear, &heard, what] {
                if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                    heard = true;
                    hear(what);
                    dialog->reject();
                }
            });
            open();
            QVERIFY2(heard, qPrintable(what));
        };
        const QString party = QStringLiteral("Noa's Bat Mitzvah");
        hearModal(QStringLiteral("Menu"), [&] { frmMenu::EditSelections(party, partyId, f.c()); });
        hearModal(QStringLiteral("Time Line"), [&] { frmTimeLine::Edit(partyId, party, f.c(), QStringLiteral("h:mm AP"), QStringLiteral("h:mm AP")); });
        hearModal(QStringLiteral("Add an Event"), [] { frmAddEvent::Add(); });
        hearModal(QStringLiteral("Assignments"), [&] { frmAssignments::Display(partyId, 1); });
        hearModal(QStringLiteral("Guest Pick List"), [&] { frmGuestPicklist::Display(partyId); });
        if (skipped)
            KELVORA_MISSING(skipReason);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        QVERIFY2(toolKeys.values().contains(QStringLiteral("Ctrl+N")), qPrintable(QStringList(toolKeys.keys()).join(QLatin1Char(','))));
        QVERIFY2(toolKeys.values().contains(QStringLiteral("F1")), qPrintable(QStringList(toolKeys.values()).join(QLatin1Char(','))));
    }

    // The focus as a screen reader is told it over a Tab walk of three screens, round past their
    // last field: each focus event names a field, never the screen's window, and a grid's cell is
    // told only while the grid has the focus.
    void focusToldThroughTheAccessibilityBus()
    {
        NEEDS_THE_ACCESSIBILITY_BUS();
        MailingFixture f;
        showWithAnEvent(f);
        frmMDI &window = *f.window;
        QProcess listener;
        LISTEN_AS_A_READER(listener, {});
        // After each key the listener is told where the focus went, once it has taken in all the
        // program told the bus.
        const auto tellWhere = [&listener](const QString &key) {
            QVERIFY2(listenerCaughtUp(listener), qPrintable(QStringLiteral("the listener did not catch up after %1").arg(key)));
            const QWidget *focused = QApplication::focusWidget();
            const bool inGrid = focused && qobject_cast<const QAbstractItemView *>(focused);
            listener.write(QStringLiteral("key\t%1\t%2\t%3\n").arg(key, focusedName(), inGrid ? QStringLiteral("grid") : QString()).toUtf8());
        };
        for (const char *button : {"btnEvents", "btnRSVPs", "btnFamilyandFriends"}) {
            window.abrMDI_ToolClick(QString::fromLatin1(button));
            tellWhere(QString::fromLatin1(button));
            QWidget *screen = window.activeScreen();
            QVERIFY(screen);
            QVERIFY2(stepInto(screen), qPrintable(focusedName()));
            tellWhere(QStringLiteral("F6"));
            // Round the screen by Tab until the focus is back where it came in, once past its last field.
            const QWidget *first = QApplication::focusWidget();
            for (int i = 0; i < 80; ++i) {
                pressAndWaitForFocus(Qt::Key_Tab);
                tellWhere(QStringLiteral("Tab"));
                if (QApplication::focusWidget() == first)
                    break;
            }
            QCOMPARE(QApplication::focusWidget(), first);
        }
        listener.closeWriteChannel();
        QTRY_VERIFY_WITH_TIMEOUT(listener.state() == QProcess::NotRunning, 30000);
        QVERIFY2(listener.exitCode() == 0, listener.readAllStandardError().constData());

        // The events told for a key come before the line that says where it left the focus: the
        // line is written once the listener has caught up with them.
        QStringList wrong;
        QStringList windowsTold;
        QStringList cellsTold;
        for (const QString &line : QString::fromUtf8(listener.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList parts = line.split(QLatin1Char('\t'));
            if (parts.value(0) == QLatin1String("focus")) {
                if (QStringList{QStringLiteral("frame"), QStringLiteral("window"), QStringLiteral("internal frame")}.contains(parts.value(1)))
                    windowsTold << parts.value(1) + QLatin1Char(' ') + parts.value(2);
                if (parts.value(3) == QLatin1String("cell"))
                    cellsTold << parts.value(2);
                continue;
            }
            const QString key = QStringLiteral("%1 to %2").arg(parts.value(1), parts.value(2));
            for (const QString &told : std::as_const(windowsTold))
                wrong << QStringLiteral("%1 told as the focus after %2").arg(told, key);
            if (parts.value(3) != QLatin1String("grid")) {
                for (const QString &cell : std::as_const(cellsTold))
                    wrong << QStringLiteral("cell \"%1\" told as the focus after %2").arg(cell, key);
            }
            windowsTold.clear();
            cellsTold.clear();
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    // A reader that keeps what it heard (the client library's copy of each object, kept by the
    // change events alone) hears a tick it gave in a grid's cell when it comes back to the cell.
    void changesHeardThroughTheAccessibilityBus()
    {
        NEEDS_THE_ACCESSIBILITY_BUS();
        MailingFixture f;
        showWithAnEvent(f);
        frmMDI &window = *f.window;
        QProcess listener;
        LISTEN_AS_A_READER(listener, {QStringLiteral("cached")});
        const auto mark = [&listener](const char *what) { markHeard(listener, QString::fromLatin1(what)); };

        // A tick: Ann's invitation, given by Space on her cell, then left and come back to.
        window.abrMDI_ToolClick(QStringLiteral("btnInvite"));
        auto *invite = window.activeScreen()->findChild<QTableView *>(QStringLiteral("vsfInvite"));
        QVERIFY(invite);
        QModelIndex ann;
        for (int row = 0; row < invite->model()->rowCount() && !ann.isValid(); ++row) {
            for (int column = 0; column < invite->model()->columnCount(); ++column) {
                const QModelIndex cell = invite->model()->index(row, column);
                if (cell.data(Qt::CheckStateRole).isValid() && cell.data().toString().contains(QLatin1String("Ann")))
                    ann = cell;
            }
        }
        QVERIFY2(ann.isValid(), "no tick cell for Ann");
        const bool invitedBefore = ann.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        invite->setFocus();
        invite->setCurrentIndex(ann);
        QTRY_VERIFY(invite->hasFocus());
        mark("on the tick");
        press(Qt::Key_Space);
        QTRY_VERIFY((ann.data(Qt::CheckStateRole).toInt() == Qt::Checked) != invitedBefore);
        mark("ticked");
        invite->setCurrentIndex(ann.siblingAtColumn(0));
        invite->setCurrentIndex(ann);
        mark("back on the tick");

        listener.closeWriteChannel();
        QTRY_VERIFY_WITH_TIMEOUT(listener.state() == QProcess::NotRunning, 30000);
        QVERIFY2(listener.exitCode() == 0, listener.readAllStandardError().constData());
        // The last focus line heard before each mark.
        QMap<QString, QString> heardAt;
        QString last;
        const QString all = QString::fromUtf8(listener.readAllStandardOutput());
        for (const QString &line : all.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line.startsWith(QLatin1String("focus\t")))
                last = line;
            else if (line.startsWith(QLatin1String("mark\t")))
                heardAt.insert(line.section(QLatin1Char('\t'), 1), last);
        }
        const QString ticked = invitedBefore ? QStringLiteral("unchecked") : QStringLiteral("checked");
        QVERIFY2(heardAt.value(QStringLiteral("back on the tick")).endsWith(QLatin1Char('\t') + ticked), qPrintable(all));
    }

    // Where the keys bring the focus into a list or a table, a reader hears the view and then its
    // current item; the focus that leaves and comes back finds the item where the user left it,
    // and hears it again.
    void enteringAViewTellsItsCurrentItem_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("view");
        QTest::newRow("a list of households") << "btnFamilyandFriends" << "lstPGuests";
        QTest::newRow("a table of invitations") << "btnInvite" << "vsfInvite";
    }
    void enteringAViewTellsItsCurrentItem()
    {
        QFETCH(QString, button);
        QFETCH(QString, view);
        NEEDS_THE_ACCESSIBILITY_BUS();
        MailingFixture f;
        showWithAnEvent(f);
        for (const char *last : {"Baker", "Cohen"})
            f.household(f.window->EventID(), QStringLiteral("Avi"), QString::fromLatin1(last), QStringLiteral("2 Oak St"), QStringLiteral("Albany"));
        frmMDI &window = *f.window;
        QProcess listener;
        LISTEN_AS_A_READER(listener, {QStringLiteral("cached")});
        window.abrMDI_ToolClick(button);
        auto *items = window.activeScreen()->findChild<QAbstractItemView *>(view);
        QVERIFY(items);
        QStringList expected; // the mark, then the name of the item heard last before it
        const auto mark = [&listener, &expected, items](const QString &what) {
            markHeard(listener, what);
            expected << what << currentItemName(*items);
        };
        QVERIFY2(stepInto(window.activeScreen()), qPrintable(focusedName()));
        QVERIFY2(stepUntilFocused(Qt::Key_Tab, view), qPrintable(focusedName()));
        mark(QStringLiteral("entered"));
        const QModelIndex entered = items->currentIndex();
        if (items->model()->rowCount() > 1) {
            press(Qt::Key_Down);
            QTRY_VERIFY(items->currentIndex() != entered);
        }
        const QModelIndex left = items->currentIndex();
        QVERIFY(left.isValid());
        press(Qt::Key_Tab, Qt::ControlModifier);
        QTRY_VERIFY2(!focusIn(items), qPrintable(focusedName()));
        press(Qt::Key_Tab, Qt::ShiftModifier);
        QTRY_COMPARE(QApplication::focusWidget(), items);
        QCOMPARE(items->currentIndex(), left);
        mark(QStringLiteral("came back"));

        const QString heard = heardBy(listener);
        QVERIFY(!heard.isEmpty());
        const QMap<QString, QStringList> byMark = focusHeardByMark(heard);
        for (int i = 0; i < expected.size(); i += 2) {
            QVERIFY2(!expected[i + 1].isEmpty(), qPrintable(expected[i]));
            const QString last = byMark.value(expected[i]).value(byMark.value(expected[i]).size() - 1);
            QVERIFY2(last.section(QLatin1Char('\t'), 2, 3) == expected[i + 1] + QStringLiteral("\tcell"),
                     qPrintable(QStringLiteral("%1: heard \"%2\", not the item \"%3\"\n%4").arg(expected[i], last, expected[i + 1], heard)));
        }
    }

    // Editing the Children grid, Tab goes on to the next cell's editor: a reader hears that editor
    // alone, not the grid and the cell on the way; Escape ends the edit, and the cell is heard.
    void cellEditingHeardOncePerKey()
    {
        NEEDS_THE_ACCESSIBILITY_BUS();
        MailingFixture f;
        showWithAnEvent(f);
        const qint32 adlers = f.household(f.window->EventID(), QStringLiteral("Dan"), QStringLiteral("Adler"), QStringLiteral("3 Elm St"),
                                          QStringLiteral("Albany"));
        f.c().execute(QStringLiteral("INSERT INTO GuestNames (GroupID, Type, GFName, GLName) VALUES (?, 2, 'Noa', 'Adler')"), {adlers});
        frmMDI &window = *f.window;
        window.abrMDI_ToolClick(QStringLiteral("btnFamilyandFriends"));
        QWidget *screen = window.activeScreen();
        auto *households = screen->findChild<QListView *>(QStringLiteral("lstPGuests"));
        auto *children = screen->findChild<QTableView *>(QStringLiteral("vsfChildren"));
        auto *tabs = screen->findChild<QTabWidget *>(QStringLiteral("tabGuestInfo"));
        QVERIFY(households && children && tabs);
        for (int row = 0; row < households->model()->rowCount(); ++row) {
            if (households->model()->index(row, 0).data().toString().startsWith(QLatin1String("Adler, Dan")))
                households->setCurrentIndex(households->model()->index(row, 0));
        }
        QTRY_COMPARE(children->model()->rowCount(), 1);
        tabs->setCurrentIndex(tabs->indexOf(children->parentWidget()));
        QVERIFY2(stepInto(screen), qPrintable(focusedName()));
        QVERIFY2(stepUntilFocused(Qt::Key_Tab, QStringLiteral("vsfChildren")), qPrintable(focusedName()));
        type(QStringLiteral("M"));
        QTRY_VERIFY2(QApplication::focusWidget() != children && children->isAncestorOf(QApplication::focusWidget()), qPrintable(focusedName()));
        // The reader from here on, where the keys move among the cells.
        QProcess listener;
        LISTEN_AS_A_READER(listener, {QStringLiteral("cached")});
        const auto mark = [&listener](const QString &what) { markHeard(listener, what); };
        mark(QStringLiteral("editing"));
        const QStringList keys{QStringLiteral("Tab 1"), QStringLiteral("Tab 2"), QStringLiteral("Tab 3")};
        for (const QString &key : keys) {
            pressAndWaitForFocus(Qt::Key_Tab);
            mark(key);
        }
        press(Qt::Key_Escape);
        QTRY_COMPARE(QApplication::focusWidget(), children);
        mark(QStringLiteral("Escape"));

        const QString heard = heardBy(listener);
        QVERIFY(!heard.isEmpty());
        const QMap<QString, QStringList> byMark = focusHeardByMark(heard);
        for (const QString &key : keys) {
            const QStringList told = byMark.value(key);
            QVERIFY2(told.size() == 1 && told.first().startsWith(QLatin1String("focus\ttext\t")),
                     qPrintable(QStringLiteral("%1 heard as:\n%2").arg(key, told.join(QLatin1Char('\n')))));
        }
        const QStringList escaped = byMark.value(QStringLiteral("Escape"));
        QVERIFY2(escaped.size() == 1 && escaped.first().endsWith(QLatin1String("\tcell")), qPrintable(escaped.join(QLatin1Char('\n'))));
    }

    // The navigation bar's page headings tell which page is open, heard by a reader that keeps
    // what it heard: the open page's heading by its name, told anew when another page opens.
    void navigationBarHeardWithItsOpenPage()
    {
        NEEDS_THE_ACCESSIBILITY_BUS();
        MailingFixture f;
        showWithAnEvent(f);
        frmMDI &window = *f.window;
        QProcess listener;
        LISTEN_AS_A_READER(listener, {QStringLiteral("cached")});
        window.abrMDI_ToolClick(QStringLiteral("btnEvents"));
        // The open page read once the program has settled on it.
        QVERIFY(listenerCaughtUp(listener));
        const auto *pages = window.findChild<QToolBox *>(QStringLiteral("tbrSlider"));
        QVERIFY(pages && pages->count() > 1);
        const QString first = pages->itemText(pages->currentIndex());
        const QString other = pages->itemText(pages->currentIndex() == 0 ? 1 : 0);
        QMap<QString, QString> expected; // by mark, the heading's name heard
        const auto onHeading = [&](const QString &heading, const QString &what, const QString &name) {
            QVERIFY2(stepInto(window.findChild<QToolBox *>(QStringLiteral("tbrSlider"))), qPrintable(focusedName()));
            QVERIFY2(stepUntilFocused(Qt::Key_Up, heading) || stepUntilFocused(Qt::Key_Down, heading), qPrintable(focusedName()));
            markHeard(listener, what);
            expected.insert(what, name);
        };
        const QString open = QStringLiteral(" (open page)");
        onHeading(first, QStringLiteral("the open page"), first + open);
        onHeading(other, QStringLiteral("a closed page"), other);
        press(Qt::Key_Return);
        QTRY_COMPARE(pages->itemText(pages->currentIndex()), other);
        onHeading(first, QStringLiteral("the page closed"), first);
        onHeading(other, QStringLiteral("the page opened"), other + open);

        const QString heard = heardBy(listener);
        QVERIFY(!heard.isEmpty());
        const QMap<QString, QStringList> byMark = focusHeardByMark(heard);
        for (auto mark = expected.cbegin(); mark != expected.cend(); ++mark) {
            const QString last = byMark.value(mark.key()).value(byMark.value(mark.key()).size() - 1);
            QVERIFY2(last.section(QLatin1Char('\t'), 2, 2) == mark.value(), qPrintable(QStringLiteral("%1: heard \"%2\"\n%3").arg(mark.key(), last, heard)));
        }
    }

    // A screen of one field on an empty database: Tab, which finds no other field, is heard as that
    // field again, never as an item of its closed drop-down list.
    void tabOnAScreenOfOneFieldHeardAsTheField_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Family and Friends") << "btnFamilyandFriends";
        QTest::newRow("Businesses") << "btnBusinesses";
        QTest::newRow("Stationery") << "btnStationery";
    }
    void tabOnAScreenOfOneFieldHeardAsTheField()
    {
        QFETCH(QString, button);
        NEEDS_THE_ACCESSIBILITY_BUS();
        MailingFixture f;
        QVERIFY(startAsTheUserDoes(f));
        frmMDI &window = *f.window;
        window.abrMDI_ToolClick(button);
        QVERIFY2(stepInto(window.activeScreen()), qPrintable(focusedName()));
        const QWidget *field = QApplication::focusWidget();
        QProcess listener;
        LISTEN_AS_A_READER(listener, {QStringLiteral("cached")});
        markHeard(listener, QStringLiteral("in the field"));
        for (int i = 0; i < 3; ++i) {
            press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), field);
        }
        markHeard(listener, QStringLiteral("after Tab"));

        const QString heard = heardBy(listener);
        QVERIFY(!heard.isEmpty());
        for (const QString &line : focusHeardByMark(heard).value(QStringLiteral("after Tab")))
            QVERIFY2(line.section(QLatin1Char('\t'), 1, 1) == QLatin1String("combo box"), qPrintable(heard));
    }

    // A Hebrew-writing father's round without the mouse: a child added, a household seated, a guest
    // moved and one unseated, Import's button pressed with Return, a preview closed, the menu edited.
    void aSecondRoundInHebrew()
    {
        DefaultLocale hebrew(QStringLiteral("he_IL"));
        MailingFixture f{MailingFixture::MainWindow::NotLoaded};
        UnexpectedDialogs unexpected;
        f.db = std::make_unique<CDBConnection>();
        const qint32 partyId = f.trackedEvent(QStringLiteral("בר המצווה של עומר"));
        const qint32 groupId = hebrewHousehold(f.c(), partyId);
        for (int table : {1, 2})
            f.c().execute(QStringLiteral("INSERT INTO Tables (PartyID, TableID, TableName, NumSeats) VALUES (?, ?, ?, 4)"),
                          {partyId, table, QStringLiteral("שולחן %1").arg(table)});
        f.c().execute(QStringLiteral("INSERT INTO Menu (PartyID, MenuItem) VALUES (?, 'בשר')"), {partyId});
        QVERIFY(startAsTheUserDoes(f));
        frmMDI &window = *f.window;

        // Out of the home page (which hides the navigation bar) by its first link, then Family and
        // Friends: the Children tab's Add link by Tab and Return.
        QVERIFY2(leaveHomeByItsFirstLink(window), qPrintable(focusedName()));
        QVERIFY2(openByKeys(window, QStringLiteral("btnFamilyandFriends")), qPrintable(focusedName()));
        const auto children = [&f, groupId] {
            return f.c().scalar(QStringLiteral("SELECT count(*) FROM GuestNames WHERE GroupID = ? AND Type = 2"), {groupId}).toInt();
        };
        QCOMPARE(children(), 0);
        press(Qt::Key_C, Qt::AltModifier);
        QVERIFY2(pressUntilFocused(Qt::Key_Tab, QStringLiteral("lblAdd(0)")), qPrintable(focusedName()));
        press(Qt::Key_Return);
        QTRY_COMPARE(children(), 1);
        QCOMPARE(focusedName(), QStringLiteral("vsfChildren"));

        // Table Assignments: the household seated at the first table, one guest moved to the
        // second, the other unseated.
        QVERIFY2(openByKeys(window, QStringLiteral("btnTableAssignments")), qPrintable(focusedName()));
        auto *seated = window.activeScreen()->findChild<QTreeWidget *>(QStringLiteral("tvwGuests1"));
        QVERIFY2(pressUntilFocused(Qt::Key_Tab, QStringLiteral("tvwGuests1")), qPrintable(focusedName()));
        // Down (or Up) until the chosen node's key begins so.
        const auto chooseIn = [](QTreeWidget *tree, const QString &key) {
            const auto chosen = [tree, &key] {
                return tree->currentItem() && tree->currentItem()->data(0, Qt::UserRole).toString().startsWith(key);
            };
            for (int i = 0; i < 20 && !chosen(); ++i)
                press(Qt::Key_Down);
            for (int i = 0; i < 20 && !chosen(); ++i)
                press(Qt::Key_Up);
            return chosen();
        };
        QVERIFY2(chooseIn(seated, QStringLiteral("TBL01")), qPrintable(focusedName()));
        QVERIFY2(pressUntilFocused(Qt::Key_Backtab, QStringLiteral("tvwGuests0"), Qt::ShiftModifier), qPrintable(focusedName()));
        auto *unseated = qobject_cast<QTreeWidget *>(whereKeysGo());
        QVERIFY(chooseIn(unseated, SeatingKeys::household(groupId)));
        press(Qt::Key_Return);
        QCOMPARE(seated->findItems(QStringLiteral("אלון"), Qt::MatchContains | Qt::MatchRecursive).size(), 2);
        QVERIFY2(pressUntilFocused(Qt::Key_Tab, QStringLiteral("tvwGuests1")), qPrintable(focusedName()));
        QVERIFY(chooseIn(seated, QStringLiteral("TBL01SET01")));
        press(Qt::Key_Down, Qt::ControlModifier);
        QVERIFY2(seated->currentItem()->data(0, Qt::UserRole).toString().startsWith(QLatin1String("TBL02SET")),
                 qPrintable(seated->currentItem()->text(0)));
        QVERIFY(chooseIn(seated, QStringLiteral("TBL01SET02")));
        press(Qt::Key_Delete);
        QCOMPARE(seated->findItems(QStringLiteral("אלון"), Qt::MatchContains | Qt::MatchRecursive).size(), 1);
        QVERIFY2(pressUntilFocused(Qt::Key_Tab, QStringLiteral("vsfTables")), qPrintable(focusedName()));
        press(Qt::Key_Tab, Qt::ControlModifier);
        QVERIFY2(!focusIn(window.activeScreen()->findChild<QWidget *>(QStringLiteral("vsfTables"))), qPrintable(focusedName()));

        // Import: the file's name typed, Load File in Grid pressed with Return (which also shows
        // that the seating above was stored when its screen closed).
        QTemporaryDir folder;
        const QString file = friendsFile(folder);
        QVERIFY(!file.isEmpty());
        QVERIFY2(openByKeys(window, QStringLiteral("btnImport")), qPrintable(focusedName()));
        const Recordset seats = f.c().query(QStringLiteral("SELECT GFName, TableID, Seat FROM Invitees JOIN GuestNames USING (GuestID) "
                                                          "WHERE PartyID = ? ORDER BY GFName"),
                                            {partyId});
        QCOMPARE(seats.recordCount(), 2);
        QCOMPARE(seats.at(0, QStringLiteral("TableID")).toInt() + seats.at(1, QStringLiteral("TableID")).toInt(), 2); // one at table 2, one unseated
        press(Qt::Key_F, Qt::AltModifier);
        type(file);
        QVERIFY2(pressUntilFocused(Qt::Key_Tab, QStringLiteral("cmdButton_1")), qPrintable(focusedName()));
        press(Qt::Key_Return);
        QTRY_COMPARE(window.activeScreen()->findChild<QTableView *>(QStringLiteral("vsfImport"))->model()->rowCount(), 2);

        // Reports: a preview opened with Ctrl+P and closed with Escape leaves the focus on the list.
        QVERIFY2(openByKeys(window, QStringLiteral("btnReports")), qPrintable(focusedName()));
        QVERIFY2(pressUntilFocused(Qt::Key_Tab, QStringLiteral("vsfReports")), qPrintable(focusedName()));
        QString previewed;
        onNextDialog([&previewed](QDialog &dialog) {
            previewed = dialog.objectName();
            press(Qt::Key_Escape);
        });
        press(Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(previewed, QStringLiteral("frmPreview"));
        afterDialog(window);
        QCOMPARE(focusedName(), QStringLiteral("vsfReports"));

        // Events: the menu opens with its item chosen, not in editing; an edit given up with Escape
        // leaves Add enabled, and Add adds a row.
        QVERIFY2(openByKeys(window, QStringLiteral("btnEvents")), qPrintable(focusedName()));
        QString menuItem;
        bool editing = true;
        int rowsAfterAdd = 0;
        QString leftTo;
        onNextDialog([&](QDialog &dialog) {
            auto *grid = dialog.findChild<QTableView *>(QStringLiteral("vsfMenu"));
            const auto *editor = dialog.findChild<QWidget *>(QStringLiteral("menuItemEditor"));
            editing = editor && editor->isVisible();
            press(Qt::Key_F2);
            press(Qt::Key_Backspace);
            press(Qt::Key_Escape);
            menuItem = grid->model()->index(0, grid->currentIndex().column()).data().toString();
            const int rowsBefore = grid->model()->rowCount();
            press(Qt::Key_A, Qt::AltModifier);
            // A button's letter clicks it a moment later.
            static_cast<void>(QTest::qWaitFor([grid, rowsBefore] { return grid->model()->rowCount() != rowsBefore; }, 30000));
            rowsAfterAdd = grid->model()->rowCount();
            press(Qt::Key_Escape); // out of the new row's editor
            press(Qt::Key_Tab, Qt::ControlModifier);
            leftTo = focusedName();
            f.prompts.answers = {Prompts::Answer::Yes};
            dialog.reject();
        });
        press(Qt::Key_U, Qt::AltModifier);
        QTRY_VERIFY(!menuItem.isEmpty());
        QVERIFY(!editing);
        QCOMPARE(menuItem, QStringLiteral("בשר"));
        QCOMPARE(rowsAfterAdd, 2);
        QVERIFY2(leftTo.startsWith(QLatin1String("cmdButtons(")), qPrintable(leftTo));
        afterDialog(window);
        QVERIFY2(unexpected.shown.isEmpty(), qPrintable(unexpected.shown.join(QLatin1Char('|'))));
    }

    // Return presses the focused button in a dialog as Space does, once, whatever kind it is: a
    // tool button, a push button that is never the default; the dialog's default stays unpressed.
    void returnPressesTheFocusedButtonOfADialog_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("tool button") << "tool";
        QTest::newRow("push button, never the default") << "push";
        QTest::newRow("push button that may be the default") << "auto-default";
    }
    void returnPressesTheFocusedButtonOfADialog()
    {
        QFETCH(QString, kind);
        MailingFixture f;
        registerProgramScreens();
        f.window->show(); // which puts the program's keys in place
        QDialog dialog(f.window.get());
        auto *row = new QHBoxLayout(&dialog);
        QAbstractButton *button = nullptr;
        if (kind == QLatin1String("tool")) {
            auto *tool = new QToolButton(&dialog);
            tool->setText(QStringLiteral("Zoom In"));
            tool->setFocusPolicy(Qt::TabFocus);
            button = tool;
        } else {
            auto *push = new QPushButton(QStringLiteral("Zoom In"), &dialog);
            push->setAutoDefault(kind == QLatin1String("auto-default"));
            button = push;
        }
        auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->setDefault(true);
        row->addWidget(button);
        row->addWidget(ok);
        int pressed = 0;
        int defaulted = 0;
        connect(button, &QAbstractButton::clicked, &dialog, [&pressed] { ++pressed; });
        connect(ok, &QAbstractButton::clicked, &dialog, [&defaulted] { ++defaulted; });
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        button->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), button);
        press(Qt::Key_Return);
        QCOMPARE(pressed, 1);
        QCOMPARE(defaulted, 0);
        QVERIFY(dialog.isVisible());
        press(Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(pressed, 2);
        QCOMPARE(defaulted, 0);
    }

    // A report's preview: Return on each of its tools that the user can press does what the tool
    // does, as Space does.
    void returnPressesEveryToolOfThePreview()
    {
        MailingFixture f;
        showWithAnEvent(f);
        frmMDI &window = *f.window;
        window.abrMDI_ToolClick(QStringLiteral("btnReports"));
        QVERIFY2(stepInto(window.activeScreen()), qPrintable(focusedName()));
        QVERIFY2(pressUntilFocused(Qt::Key_Tab, QStringLiteral("vsfReports")), qPrintable(focusedName()));
        QStringList unpressed;
        int tools = 0;
        onNextDialog([&unpressed, &tools](QDialog &preview) {
            for (QToolButton *tool : preview.findChildren<QToolButton *>()) {
                if (!tool->isVisible() || !tool->isEnabled() || !(tool->focusPolicy() & Qt::TabFocus) || !tool->defaultAction())
                    continue;
                ++tools;
                int triggered = 0;
                const QMetaObject::Connection counting = connect(tool->defaultAction(), &QAction::triggered, tool, [&triggered] { ++triggered; });
                tool->setFocus(Qt::TabFocusReason);
                press(Qt::Key_Return);
                disconnect(counting);
                if (triggered != 1)
                    unpressed << tool->text();
                if (tool->isCheckable() && tool->isChecked())
                    tool->defaultAction()->trigger(); // as it was
                if (!preview.isVisible())
                    return; // its Cancel, which closes it
            }
            press(Qt::Key_Escape);
        });
        press(Qt::Key_P, Qt::ControlModifier);
        afterDialog(window);
        QVERIFY(tools > 0);
        QVERIFY2(unpressed.isEmpty(), qPrintable(QStringLiteral("Return does not press ") + unpressed.join(QStringLiteral(", "))));
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
