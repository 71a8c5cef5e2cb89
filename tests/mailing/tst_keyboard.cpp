// The program from the keyboard alone, on a screen of 1280 by 720 pixels: every key goes to the
// widget that has the focus (or to the menu that is open), as the user's keys do.

#include "mailingfixture.h"

#include "app/childscreen.h"
#include "platform/connection.h"
#include "programscreens.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolBox>

#include <functional>

namespace {

// Where the keyboard's keys go: the open menu or drop-down list, else the focused widget, else the
// active window itself.
QWidget *whereKeysGo()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    if (QWidget *focused = QApplication::focusWidget())
        return focused;
    return QApplication::activeWindow();
}

QString focusedName()
{
    const QWidget *focused = whereKeysGo();
    if (!focused)
        return QStringLiteral("(nothing)");
    if (const auto *button = qobject_cast<const QAbstractButton *>(focused); button && (focused->objectName().isEmpty() || focused->objectName().startsWith(QLatin1String("qt_"))))
        return button->text();
    return focused->objectName();
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = whereKeysGo();
    QVERIFY2(target, "no widget has the focus");
    QTest::keyClick(target, key, modifiers);
}

// Each letter to whatever has the focus by then (the first may open an editor).
void type(const QString &text)
{
    for (const QChar letter : text) {
        QWidget *target = whereKeysGo();
        QVERIFY2(target, "no widget has the focus");
        QTest::keyClicks(target, QString(letter));
    }
}

// Presses the key until the focus is on the widget of that name (or, for a page heading, that
// caption); false when it never gets there.
bool pressUntilFocused(Qt::Key key, const QString &name, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    for (int i = 0; i < 60; ++i) {
        if (focusedName() == name)
            return true;
        QWidget *target = whereKeysGo();
        if (!target)
            return false;
        QTest::keyClick(target, key, modifiers);
    }
    return focusedName() == name;
}

bool focusIn(const QWidget *area)
{
    const QWidget *focused = QApplication::focusWidget();
    return focused && (focused == area || area->isAncestorOf(focused));
}

// F6 until the focus is in the navigation bar.
bool toNavigationBar(frmMDI &window)
{
    const auto *bar = window.findChild<QToolBox *>(QStringLiteral("tbrSlider"));
    for (int i = 0; i < 3 && !focusIn(bar); ++i)
        press(Qt::Key_F6);
    return focusIn(bar);
}

// Runs the work on the modal dialog that the next key opens, once it is up.
void onNextDialog(const std::function<void(QDialog &)> &work)
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, work] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || QApplication::activeWindow() != dialog)
            return; // the keys go to the dialog once it is the active window
        timer->stop();
        timer->deleteLater();
        work(*dialog);
        if (dialog->isVisible())
            dialog->reject(); // the test goes on and fails rather than waits
    });
    timer->start(5);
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

// The main window active again once a dialog has closed, as the window manager makes it (the
// offscreen platform does not).
void afterDialog(QWidget &window)
{
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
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

    // A tool's key is never also a letter that the screen showing the tool underlines: it would
    // take neither.
    void toolKeysLeaveTheScreensLetters_data()
    {
        QTest::addColumn<QString>("button");
        for (const char *button : {"btnMyFamily", "btnFamilyandFriends", "btnBusinesses", "btnEvents", "btnInvite", "btnRSVPs",
                                   "btnTableAssignments", "btnFinances", "btnWeddingPros", "btnGiftsReceived", "btnGiftsGiven",
                                   "btnCalendar", "btnCheckLists", "btnCardManagement", "btnOccasions", "btnReports",
                                   "btnEnvelopes", "btnLabels", "btnStationery", "btnBackupAndRestore", "btnOptions", "btnImport"})
            QTest::newRow(button) << QString::fromLatin1(button);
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

    // A planner's round through the program without the mouse.
    void aRoundWithoutTheMouse()
    {
        MailingFixture f{MailingFixture::MainWindow::NotLoaded};
        UnexpectedDialogs unexpected;
        f.db = std::make_unique<CDBConnection>();
        const qint32 partyId = f.trackedEvent(QStringLiteral("Noa's Bat Mitzvah"));
        f.household(partyId, QStringLiteral("Ann"), QStringLiteral("Adler"), QStringLiteral("1 Elm St"), QStringLiteral("Albany"));
        registerProgramScreens();
        frmMDI &window = *f.window;
        window.MDIForm_Load();
        f.prompts.shown.clear();
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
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
        press(Qt::Key_Escape);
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
        press(Qt::Key_Escape);
        QVERIFY2(pressUntilFocused(Qt::Key_Tab, QStringLiteral("chkRSVP")), qPrintable(focusedName()));
        press(Qt::Key_Space);
        QVERIFY(window.activeScreen()->findChild<QCheckBox *>(QStringLiteral("chkRSVP"))->isChecked());
        press(Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("vsfRSVPDetail"));
        QVERIFY2(pressUntilFocused(Qt::Key_Backtab, QStringLiteral("chkRSVP"), Qt::ShiftModifier), qPrintable(focusedName()));

        // Import: a file of two households, its columns mapped from their drop-downs, imported.
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("friends.txt"));
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("Golan,Dana\nLevi,Avi\n");
        }
        QVERIFY(toNavigationBar(window));
        QVERIFY2(pressUntilFocused(Qt::Key_Down, QStringLiteral("Utilities")), qPrintable(focusedName()));
        press(Qt::Key_Return);
        QVERIFY2(pressUntilFocused(Qt::Key_Down, QStringLiteral("btnImport")), qPrintable(focusedName()));
        press(Qt::Key_Return);
        QCOMPARE(window.activeScreenName(), QStringLiteral("frmImport"));
        press(Qt::Key_Escape);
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
        QVERIFY2(pressUntilFocused(Qt::Key_Down, QStringLiteral("btnGiftsReceived")), qPrintable(focusedName()));
        press(Qt::Key_Return);
        QCOMPARE(window.activeScreenName(), QStringLiteral("frmGifts"));
        press(Qt::Key_Escape);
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
        press(Qt::Key_Escape);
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
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
