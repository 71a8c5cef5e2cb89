#include "bykeys.h"

#include "mailingfixture.h"
#include "platform/connection.h"
#include "programscreens.h"
#include "support/keytarget.h"
#include "widgets/gridreader.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QToolBox>

#include <algorithm>

// Starts the listener that hears this program's focus on the accessibility bus (atspi_focus.py with
// its options) and waits until it can read its first line; the reason when the bus's client library
// is missing, else empty.
QString startFocusListener(QProcess &listener, const QStringList &options)
{
    listener.start(QStringLiteral("/usr/bin/python3"), QStringList{qEnvironmentVariable("KELVORA_SOURCE_DIR") + QStringLiteral("/tests/support/atspi_focus.py"),
                                                                   QString::number(QCoreApplication::applicationPid())}
                                                           + options);
    if (!listener.waitForStarted())
        return QStringLiteral("python3 does not start");
    QElapsedTimer waited;
    waited.start();
    while (!listener.canReadLine() && listener.state() != QProcess::NotRunning && waited.elapsed() < 30000)
        QTest::qWait(20);
    if (listener.state() == QProcess::NotRunning && listener.exitCode() == 77)
        return QString::fromUtf8(listener.readAllStandardError());
    return QString();
}

bool listenerCaughtUp(QProcess &listener, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    if (!QTest::qWaitFor(GridReader::settled, milliseconds))
        return false;
    static int syncs = 0;
    const QByteArray synced = "synced\t" + QByteArray::number(++syncs);
    listener.write("sync\t" + QByteArray::number(syncs) + '\n');
    listener.waitForBytesWritten(1000);
    // Waited for in an event loop of its own, answering the listener's questions at once: a wait
    // in steps would hold each of them until the next step.
    bool answered = false;
    QEventLoop waiting;
    const auto read = [&] {
        while (!answered && listener.canReadLine())
            answered = listener.readLine().trimmed() == synced;
        if (answered)
            waiting.quit();
    };
    QObject::connect(&listener, &QProcess::readyReadStandardOutput, &waiting, read);
    QObject::connect(&listener, &QProcess::finished, &waiting, &QEventLoop::quit);
    QTimer::singleShot(int(std::max<qint64>(deadline.remainingTime(), 0)), &waiting, &QEventLoop::quit);
    read();
    if (!answered && listener.state() == QProcess::Running)
        waiting.exec();
    return answered;
}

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

namespace {

// Whether a key has reached its widget. Where a screen reader listens, the accessibility bridge
// holds each key while it asks the reader whether it takes the key, and gives it to the widget a
// moment later, as it does with the user's keys: the next key waits for that.
class KeyArrival : public QObject
{
public:
    explicit KeyArrival(QWidget *target) : m_target(target)
    {
        target->installEventFilter(this);
        connect(target, &QObject::destroyed, &m_waiting, &QEventLoop::quit);
    }
    ~KeyArrival() override
    {
        if (m_target)
            m_target->removeEventFilter(this);
    }
    KeyArrival(const KeyArrival &) = delete;
    KeyArrival &operator=(const KeyArrival &) = delete;

    // Until the key's release has reached the widget (or the widget is gone), thirty seconds at
    // most: on a machine whose every core is busy the bus's answer can take seconds.
    void waitUntilArrived()
    {
        if (!m_target || m_released)
            return;
        QTimer::singleShot(30000, &m_waiting, &QEventLoop::quit);
        m_waiting.exec();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyRelease) {
            m_released = true;
            m_waiting.quit();
        }
        return false;
    }

private:
    QPointer<QWidget> m_target;
    QEventLoop m_waiting;
    bool m_released = false;
};

std::function<void()> &keyFollower()
{
    static std::function<void()> work;
    return work;
}

} // namespace

void afterEachKey(std::function<void()> work)
{
    keyFollower() = std::move(work);
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget *target = whereKeysGo();
    QVERIFY2(target, "no widget has the focus");
    KeyArrival arrival(target);
    clickKey(target, key, modifiers);
    arrival.waitUntilArrived();
    if (keyFollower())
        keyFollower()();
}

// Each letter to whatever has the focus by then (the first may open an editor).
void type(const QString &text)
{
    for (const QChar letter : text) {
        QWidget *target = whereKeysGo();
        QVERIFY2(target, "no widget has the focus");
        KeyArrival arrival(target);
        typeCharacter(target, letter);
        arrival.waitUntilArrived();
        if (keyFollower())
            keyFollower()();
    }
}

// Presses the key until the focus is on the widget of that name (or, for a page heading, that
// caption); false when it never gets there.
bool pressUntilFocused(Qt::Key key, const QString &name, Qt::KeyboardModifiers modifiers)
{
    for (int i = 0; i < 60; ++i) {
        if (focusedName() == name)
            return true;
        if (!whereKeysGo())
            return false;
        press(key, modifiers);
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

// Out of the home page (which hides the navigation bar) by its first link, to My Family.
bool leaveHomeByItsFirstLink(frmMDI &window)
{
    for (int i = 0; i < 3 && !focusIn(window.activeScreen()); ++i)
        press(Qt::Key_F6);
    if (!pressUntilFocused(Qt::Key_Tab, QStringLiteral("lblLink(0)")))
        return false;
    press(Qt::Key_Return);
    return QTest::qWaitFor([&window] { return window.activeScreenName() == QLatin1String("frmGuests"); });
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

// The main window active again once a dialog has closed, as the window manager makes it (the
// offscreen platform does not). A window manager on a machine busy with other virtual screens can
// take seconds to do it: the wait allows for that.
void afterDialog(QWidget &window)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        window.activateWindow();
        QApplication::setActiveWindow(&window);
    }
    QVERIFY(QTest::qWaitForWindowActive(&window, 30000));
}

// Opens the screen of the navigation button through the bar, by keys (the page's heading first
// when the button is on another page), and goes into the screen.
bool openByKeys(frmMDI &window, const QString &button, const std::function<void()> &beforeOpening)
{
    if (!toNavigationBar(window))
        return false;
    const auto *pages = window.findChild<QToolBox *>(QStringLiteral("tbrSlider"));
    int page = -1;
    for (int i = 0; i < pages->count(); ++i) {
        if (pages->widget(i)->findChild<QWidget *>(button))
            page = i;
    }
    if (page < 0)
        return false;
    if (page != pages->currentIndex()) {
        const QString heading = pages->itemText(page);
        if (!pressUntilFocused(Qt::Key_Up, heading) && !pressUntilFocused(Qt::Key_Down, heading))
            return false;
        press(Qt::Key_Return); // which opens the page's first screen, the focus in it
        if (!toNavigationBar(window))
            return false;
    }
    if (!pressUntilFocused(Qt::Key_Down, button) && !pressUntilFocused(Qt::Key_Up, button))
        return false;
    if (beforeOpening)
        beforeOpening();
    press(Qt::Key_Return);
    return focusIn(window.activeScreen());
}

void showWithAnEvent(MailingFixture &f)
{
    const qint32 partyId = f.trackedEvent(QStringLiteral("Noa's Bat Mitzvah"));
    f.household(partyId, QStringLiteral("Ann"), QStringLiteral("Adler"), QStringLiteral("1 Elm St"), QStringLiteral("Albany"));
    registerProgramScreens();
    f.window->setEventID(partyId);
    f.window->show();
    QApplication::setActiveWindow(f.window.get());
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
}

qint32 flowersBudgetCategory(MailingFixture &f, qint32 partyId)
{
    f.c().execute(QStringLiteral("INSERT INTO ExpenseCategories (PartyID, Category, VendorRequired) VALUES (?, 'Flowers', 0)"), {partyId});
    const qint32 category = qint32(f.c().lastInsertId());
    f.c().execute(QStringLiteral("INSERT INTO BusinessPartyAssignments (CategoryID, BusinessID, WorksheetType, Selected) "
                                 "SELECT ?, BusinessID, 0, 0 FROM Businesses WHERE IsBudget = -1"),
                  {category});
    return category;
}

// The program's start over the fixture's database: the main window loaded, shown and active.
bool startAsTheUserDoes(MailingFixture &f)
{
    registerProgramScreens();
    f.window->MDIForm_Load();
    f.prompts.shown.clear();
    f.window->show();
    QApplication::setActiveWindow(f.window.get());
    return QTest::qWaitForWindowActive(f.window.get());
}

// The navigation bar's buttons, each opening its screen.
QStringList screenButtons()
{
    return {QStringLiteral("btnMyFamily"), QStringLiteral("btnFamilyandFriends"), QStringLiteral("btnBusinesses"),
            QStringLiteral("btnEvents"), QStringLiteral("btnInvite"), QStringLiteral("btnRSVPs"),
            QStringLiteral("btnTableAssignments"), QStringLiteral("btnFinances"), QStringLiteral("btnWeddingPros"),
            QStringLiteral("btnGiftsReceived"), QStringLiteral("btnGiftsGiven"), QStringLiteral("btnCalendar"),
            QStringLiteral("btnCheckLists"), QStringLiteral("btnCardManagement"), QStringLiteral("btnOccasions"),
            QStringLiteral("btnReports"), QStringLiteral("btnEnvelopes"), QStringLiteral("btnLabels"),
            QStringLiteral("btnStationery"), QStringLiteral("btnBackupAndRestore"), QStringLiteral("btnOptions"),
            QStringLiteral("btnImport")};
}

// The name a reader is given of the view's current item: that of its cell the reader is told has
// the focus; empty where none has.
QString currentItemName(const QAbstractItemView &view)
{
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(const_cast<QAbstractItemView *>(&view));
    QAccessibleTableInterface *table = grid ? grid->tableInterface() : nullptr;
    for (int row = 0; table && row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            if (QAccessibleInterface *cell = table->cellAt(row, column); cell && cell->state().focused)
                return cell->text(QAccessible::Name);
        }
    }
    return QString();
}
