#include "mainwindowfixture.h"

#include "app/frmsplash.h"
#include "app/model/windowplacement.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "support/scriptedprompts.h"

#include <QAction>
#include <QScreen>
#include <QDir>
#include <QFile>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

struct People
{
    qint32 household;
    QList<qint32> members; // in the order written
};

qint32 familyAndFriendsParty(Connection &c)
{
    return c.scalar(QStringLiteral("SELECT p.PartyID FROM Parties p JOIN EventTypes t ON t.EventTypeID = p.EventTypeID "
                                   "WHERE t.IsFamilyAndFriends = -1"))
        .toInt();
}

// A household with its people: (type, first name, guest-of placeholder).
People household(Connection &c, const QString &lastName, const QList<std::tuple<int, QString, bool>> &people)
{
    c.execute(QStringLiteral("INSERT INTO GroupIDs (Address, City, State, PostalCode, Category) VALUES (?, ?, ?, ?, ?)"),
              {QStringLiteral("12 Elm Street"), QStringLiteral("Springfield"), QStringLiteral("IL"), QStringLiteral("62701"),
               QStringLiteral("Friends")});
    People out{qint32(c.lastInsertId()), {}};
    for (const auto &[type, first, guestOf] : people) {
        c.execute(QStringLiteral("INSERT INTO GuestNames (GroupID, Type, GTitle, GFName, GLName, GCName, GuestOf) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {out.household, type, type == 0 ? QStringLiteral("Mr.") : QStringLiteral("Mrs."), first,
                   guestOf ? QString() : lastName, first, guestOf});
        out.members << qint32(c.lastInsertId());
    }
    return out;
}

// Invitees of the party among the people: person -> Primary, in the people's order; absent ones left out.
QList<QPair<qint32, int>> invitees(Connection &c, qint32 party, const QList<qint32> &people)
{
    QList<QPair<qint32, int>> out;
    for (const qint32 person : people) {
        const QVariant primary = c.scalar(QStringLiteral("SELECT [Primary] FROM Invitees WHERE PartyID = ? AND GuestID = ?"), {party, person});
        if (primary.isValid())
            out << qMakePair(person, primary.toInt());
    }
    return out;
}

} // namespace

class LoadTest : public QObject
{
    Q_OBJECT

private slots:
    void householdsJoinTheFamilyAndFriendsList();
    void tipOfTheDay_data();
    void tipOfTheDay();
    void missingDatabase_data();
    void missingDatabase();
    void errorNamesItsStep_data();
    void errorNamesItsStep();
    void startingPlace_data();
    void startingPlace();
    void keptWithinScreen_data();
    void keptWithinScreen();
    void keptWithinScaledScreen_data();
    void keptWithinScaledScreen();
    void opensAsLastLeft_data();
    void opensAsLastLeft();
};

void LoadTest::householdsJoinTheFamilyAndFriendsList()
{
    MainWindowFixture f;
    CDBConnection db;
    Connection &c = db.DBConnection();
    const qint32 list = familyAndFriendsParty(c);
    QVERIFY(list != 0);

    // A is on the list already, with names of its own; B and C are not.
    const People a = household(c, QStringLiteral("Able"), {{0, QStringLiteral("John"), false}, {1, QStringLiteral("Jane"), false}});
    c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID, FormalLabel, CasualLabel) VALUES (?, ?, ?, ?)"),
              {list, a.household, QStringLiteral("A formal"), QStringLiteral("A casual")});
    c.execute(QStringLiteral("INSERT INTO Invitees (PartyID, GuestID, [Primary]) VALUES (?, ?, -1)"), {list, a.members[0]});
    const People b = household(c, QStringLiteral("Baker"),
                               {{0, QStringLiteral("Bob"), false}, {1, QStringLiteral("Betty"), false}, {2, QStringLiteral("Billy"), false}});
    const People placeholder = household(c, QStringLiteral("Cole"), {{0, QStringLiteral("Carl"), false}, {1, QStringLiteral("Guest Of Mr. Carl"), true}});

    f.window->MDIForm_Load();

    QVERIFY2(f.prompts.shown.isEmpty(), qPrintable(f.prompts.texts().join(QLatin1Char('|'))));
    // B: on the list with both names, its head the primary invitee, its other real members invited.
    const Recordset bRow = c.query(QStringLiteral("SELECT FormalLabel, CasualLabel FROM PartyDetails WHERE PartyID = ? AND GroupID = ?"),
                                   {list, b.household});
    QCOMPARE(bRow.recordCount(), 1);
    QVERIFY(bRow.value(QStringLiteral("FormalLabel")).toString().contains(QLatin1String("Baker")));
    QVERIFY(bRow.value(QStringLiteral("CasualLabel")).toString().contains(QLatin1String("Bob")));
    QCOMPARE(invitees(c, list, b.members),
             (QList<QPair<qint32, int>>{{b.members[0], -1}, {b.members[1], 0}, {b.members[2], 0}}));
    // The "Guest Of" placeholder is no one to invite.
    QCOMPARE(invitees(c, list, placeholder.members), (QList<QPair<qint32, int>>{{placeholder.members[0], -1}}));
    // A: untouched.
    QCOMPARE(c.query(QStringLiteral("SELECT FormalLabel || '/' || CasualLabel FROM PartyDetails WHERE GroupID = ?"), {a.household})
                 .value(0)
                 .toString(),
             QStringLiteral("A formal/A casual"));
    QCOMPARE(invitees(c, list, a.members), (QList<QPair<qint32, int>>{{a.members[0], -1}}));

    // Then the warm-up of the family-and-friends screen and the home page with its print tool.
    QCOMPARE(ScreenLog::entries(), QStringList({QStringLiteral("frmGuests: Form_Load"), QStringLiteral("frmGuests: closed"),
                                                QStringLiteral("frmOverview: Form_Load")}));
    QCOMPARE(f.window->activeScreenName(), QStringLiteral("frmOverview"));
    QCOMPARE(f.visibleScreenTools(), QStringList{QStringLiteral("btnPrint")});
    QCOMPARE(f.window->ToolDropDown(QStringLiteral("btnPrint")), QStringLiteral("subBndPrintOverview"));
    QVERIFY(!f.window->findChild<QStatusBar *>(QStringLiteral("bndStatus"))->isHidden());
    QCOMPARE(f.window->EventTypeEnum(), 2);
    QCOMPARE(f.window->DBName(), QStringLiteral("KelvoraDB.MDB"));
    QCOMPARE(f.window->findChild<QAction *>(QStringLiteral("btnOccasions"))->text(), QStringLiteral("Holiday Card\nOccasions"));
    QCOMPARE(f.window->findChild<QAction *>(QStringLiteral("btnCardManagement"))->text(), QStringLiteral("Holiday Card\nManagement"));
    QVERIFY(!QApplication::overrideCursor());
}

void LoadTest::tipOfTheDay_data()
{
    QTest::addColumn<QString>("setting"); // null: not stored
    QTest::addColumn<bool>("tipShown");
    QTest::addColumn<QString>("message");

    QTest::newRow("unset") << QString() << true << QString();
    QTest::newRow("1") << "1" << true << QString();
    QTest::newRow("0") << "0" << false << QString();
    QTest::newRow("abc") << "abc" << false << "An unexpected error has occured: MDIFormLoad - Line 7\nType mismatch";
}

void LoadTest::tipOfTheDay()
{
    QFETCH(QString, setting);
    QFETCH(bool, tipShown);
    QFETCH(QString, message);

    MainWindowFixture f;
    if (setting.isNull()) {
        // A store with the data folder alone.
        Settings::useStoreFile(f.database.folder() + QStringLiteral("/fresh.ini"));
        Settings::setText(Settings::Keys::dataPath, f.database.folder());
        QCOMPARE(Settings::text(Settings::Keys::showTipsAtStartup, QStringLiteral("unset")), QStringLiteral("unset"));
    } else {
        Settings::setText(Settings::Keys::showTipsAtStartup, setting);
    }

    qsizetype loadedBeforeTip = -1;
    ModalWatcher watcher;
    watcher.onShown = [&] { loadedBeforeTip = ScreenLog::entries().size(); };
    f.window->MDIForm_Load();

    QCOMPARE(watcher.shown, tipShown ? QStringList{QStringLiteral("frmTip")} : QStringList());
    if (tipShown)
        QCOMPARE(loadedBeforeTip, 0); // before the warm-up and the home page
    if (message.isEmpty()) {
        QVERIFY(f.prompts.shown.isEmpty());
        QCOMPARE(f.window->activeScreenName(), QStringLiteral("frmOverview"));
    } else {
        QCOMPARE(f.prompts.texts(), QStringList{message});
        QCOMPARE(f.prompts.shown.first().icon, Prompts::Icon::Critical);
        QCOMPARE(f.prompts.shown.first().title, QStringLiteral("Kelvora"));
        QVERIFY(ScreenLog::entries().isEmpty()); // the steps after the failed one do not run
        QVERIFY(!f.window->activeScreen());
    }
    QVERIFY(!QApplication::overrideCursor());
}

void LoadTest::missingDatabase_data()
{
    QTest::addColumn<bool>("pathTooLong");
    QTest::newRow("no database in the data folder") << false;
    QTest::newRow("a data folder too long to open") << true;
}

// A database that start-up told it could not use (none there, or at a path the engine cannot open):
// the window opens on Options without a further message, and closing it offers no backup of it.
void LoadTest::missingDatabase()
{
    QFETCH(bool, pathTooLong);
    MainWindowFixture f;
    QString database = f.database.databasePath();
    QTemporaryDir deepDir;
    if (pathTooLong) {
        QString deep = deepDir.path();
        while (deep.size() < 540)
            deep += QLatin1Char('/') + QString(60, QLatin1Char('d'));
        QVERIFY(QDir().mkpath(deep));
        QVERIFY(Settings::setText(Settings::Keys::dataPath, deep));
        database = deep + QStringLiteral("/KelvoraDB.mdb");
        QVERIFY(QFile::copy(f.database.databasePath(), database));
    } else {
        QVERIFY(QFile::remove(database));
    }
    Settings::setText(Settings::Keys::showTipsAtStartup, QStringLiteral("1")); // would show the tip
    Settings::setText(Settings::Keys::promptForBackup, QStringLiteral("-1")); // would offer a backup
    f.window->SetSliderVisible(false);

    ModalWatcher watcher;
    f.window->MDIForm_Load();

    QVERIFY(watcher.shown.isEmpty());
    QVERIFY2(f.prompts.shown.isEmpty(), qPrintable(f.prompts.texts().join(QLatin1Char('|'))));
    QCOMPARE(f.window->currentPage(), 5);
    QCOMPARE(f.window->activeScreenName(), QStringLiteral("frmOptions"));
    QCOMPARE(ScreenLog::entries(), QStringList({QStringLiteral("frmBackupAndRestore: Form_Load"),
                                                QStringLiteral("frmBackupAndRestore: closed"), QStringLiteral("frmOptions: Form_Load")}));
    QVERIFY(f.window->isSliderVisible());
    QCOMPARE(QFile::exists(database), pathTooLong); // nothing made a database on the way
    QVERIFY(!QApplication::overrideCursor());

    f.window->close();
    QVERIFY2(f.prompts.shown.isEmpty(), qPrintable(f.prompts.texts().join(QLatin1Char('|'))));
}

void LoadTest::errorNamesItsStep_data()
{
    QTest::addColumn<QStringList>("datePatterns");
    QTest::addColumn<QStringList>("timePatterns");
    QTest::addColumn<QString>("message");

    QTest::newRow("no date pattern") << QStringList() << QStringList{QStringLiteral("h:mm:ss tt")}
                                     << "An unexpected error has occured: MDIFormLoad - Line 1\nInvalid procedure call or argument";
    QTest::newRow("no time pattern") << QStringList{QStringLiteral("M/d/yy")} << QStringList()
                                     << "An unexpected error has occured: MDIFormLoad - Line 2\nInvalid procedure call or argument";
}

void LoadTest::errorNamesItsStep()
{
    QFETCH(QStringList, datePatterns);
    QFETCH(QStringList, timePatterns);
    QFETCH(QString, message);

    MainWindowFixture f;
    FixedLocalePatterns patterns(datePatterns, timePatterns);
    LocalePatterns::install(&patterns);
    frmSplash::Display(false);

    f.window->MDIForm_Load();

    QCOMPARE(f.prompts.texts(), QStringList{message});
    // The steps after the failed one did not run: the captions and tools are as designed.
    QCOMPARE(f.window->findChild<QAction *>(QStringLiteral("btnInvite"))->text(), QStringLiteral("Invite People to Events"));
    QVERIFY(ScreenLog::entries().isEmpty());
    QVERIFY(f.window->tool(QStringLiteral("btnAdd"))->isVisible());
    // The splash stays for start-up to close; the load left no pointer of its own.
    QVERIFY(frmSplash::current());
    frmSplash::closeSplash();
    QVERIFY(!QApplication::overrideCursor());
}

using OptionalPlace = std::optional<WindowPlacement::Place>;
Q_DECLARE_METATYPE(OptionalPlace)
Q_DECLARE_METATYPE(WindowPlacement::Place)

// Where the window opens on a 1280 by 720 screen whose task bar takes the lowest 40 pixels, with a
// frame of 4 pixels and a title bar of 24.
void LoadTest::startingPlace_data()
{
    using WindowPlacement::Place;
    QTest::addColumn<OptionalPlace>("last");
    QTest::addColumn<WindowPlacement::Place>("expected");
    const Place fitted{QRect(90, 24, 1100, 652), false};
    QTest::newRow("first start: the window's size made to fit") << OptionalPlace() << fitted;
    QTest::newRow("as last left") << OptionalPlace(Place{QRect(100, 80, 900, 500), false}) << Place{QRect(100, 80, 900, 500), false};
    QTest::newRow("last left maximised") << OptionalPlace(Place{QRect(100, 80, 900, 500), true}) << Place{QRect(100, 80, 900, 500), true};
    QTest::newRow("last place below the task bar") << OptionalPlace(Place{QRect(100, 300, 900, 500), false}) << fitted;
    QTest::newRow("last left on a larger screen") << OptionalPlace(Place{QRect(0, 0, 1600, 1000), false}) << fitted;
    QTest::newRow("larger screen, maximised") << OptionalPlace(Place{QRect(0, 0, 1600, 1000), true})
                                              << Place{fitted.rect, true};
    QTest::newRow("last left on a screen to the left") << OptionalPlace(Place{QRect(-1200, 30, 900, 500), false}) << fitted;
}

void LoadTest::startingPlace()
{
    QFETCH(OptionalPlace, last);
    QFETCH(WindowPlacement::Place, expected);
    const WindowPlacement::Place place =
        WindowPlacement::startingPlace(QRect(0, 0, 1280, 680), QMargins(4, 24, 4, 4), QSize(1100, 760), last);
    QCOMPARE(place.rect, expected.rect);
    QCOMPARE(place.maximised, expected.maximised);
}

// Once its frame is known, a window whose frame sticks out of a 1366 by 768 screen is moved back
// into it, and made smaller only where moving is not enough.
void LoadTest::keptWithinScreen_data()
{
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("inside");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("pushed down by its title bar") << QMargins(0, 20, 0, 0) << QRect(43, 48, 1280, 736) << QRect(43, 32, 1280, 736);
    QTest::newRow("taller than the screen with its frame") << QMargins(2, 30, 2, 2) << QRect(43, 48, 1280, 760)
                                                           << QRect(43, 30, 1280, 736);
    QTest::newRow("off the right edge") << QMargins(1, 24, 1, 1) << QRect(200, 40, 1280, 600) << QRect(85, 40, 1280, 600);
    QTest::newRow("within: left as it is") << QMargins(1, 24, 1, 1) << QRect(40, 30, 1280, 700) << QRect(40, 30, 1280, 700);
}

void LoadTest::keptWithinScreen()
{
    QFETCH(QMargins, frame);
    QFETCH(QRect, inside);
    QFETCH(QRect, expected);
    const QRect kept = WindowPlacement::keptWithin(QRect(0, 0, 1366, 768), frame, inside);
    QCOMPARE(kept, expected);
    QVERIFY(QRect(0, 0, 1366, 768).contains(kept.marginsAdded(frame)));
}

// At a scale other than 1 Qt tells a window's place, size and frame in logical pixels rounded from
// the screen's: a window kept within the work area by those lies within it in the screen's pixels
// too, its frame included. The cases are in the screen's pixels, told to the keeper as Qt tells them.
void LoadTest::keptWithinScaledScreen_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("inside");
    QTest::newRow("1.5: as high as the screen with its frame, rounded")
        << 1.5 << QRect(0, 0, 1280, 720) << QMargins(2, 33, 2, 5) << QRect(300, 168, 600, 548);
    QTest::newRow("1.5: off the right edge") << 1.5 << QRect(0, 0, 1280, 720) << QMargins(2, 33, 2, 5) << QRect(700, 90, 577, 400);
}

void LoadTest::keptWithinScaledScreen()
{
    QFETCH(qreal, scale);
    QFETCH(QRect, available);
    QFETCH(QMargins, frame);
    QFETCH(QRect, inside);
    const auto logical = [scale](int pixels) { return qRound(pixels / scale); };
    const auto screens = [scale](int pixels) { return qRound(pixels * scale); };
    const QRect told(logical(inside.x()), logical(inside.y()), logical(inside.width()), logical(inside.height()));
    const QMargins toldFrame(logical(frame.left()), logical(frame.top()), logical(frame.right()), logical(frame.bottom()));
    const QRect toldArea(logical(available.x()), logical(available.y()), int(available.width() / scale), int(available.height() / scale));
    const QRect kept = WindowPlacement::keptWithin(toldArea, toldFrame, told, scale);
    const QRect placed(screens(kept.x()), screens(kept.y()), screens(kept.width()), screens(kept.height()));
    const QRect framed = placed.marginsAdded(frame);
    QVERIFY2(available.contains(framed), qPrintable(QStringLiteral("%1,%2 %3x%4 with its frame in %5x%6")
                                                        .arg(framed.x()).arg(framed.y()).arg(framed.width()).arg(framed.height())
                                                        .arg(available.width()).arg(available.height())));
}

// The main window opens within the screen's available area, and on the next start as it was left
// when closed; a stored place that is damaged is passed over.
void LoadTest::opensAsLastLeft_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("restored");
    QTest::newRow("nothing stored") << QString() << false;
    QTest::newRow("a place that fits") << QStringLiteral("40,50,700,450") << true;
    QTest::newRow("damaged") << QStringLiteral("40,50,six hundred,400") << false;
    QTest::newRow("too few numbers") << QStringLiteral("40,50,600") << false;
}

void LoadTest::opensAsLastLeft()
{
    QFETCH(QString, stored);
    QFETCH(bool, restored);
    MainWindowFixture f;
    Settings::setText(Settings::Keys::promptForBackup, QStringLiteral("0"));
    if (!stored.isEmpty())
        Settings::setText(Settings::Keys::mainWindowPlace, stored);
    f.window.reset();
    f.window = std::make_unique<frmMDI>();
    const QRect available = f.window->screen()->availableGeometry();
    if (restored)
        QCOMPARE(f.window->geometry(), QRect(40, 50, 700, 450));
    else
        QVERIFY2(available.contains(f.window->geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(f.window->x())
                     .arg(f.window->y()).arg(f.window->width()).arg(f.window->height())));
    QVERIFY(!f.window->isMaximized());

    f.window->setGeometry(60, 70, 800, 500);
    f.window->show();
    QVERIFY(f.window->close());
    QCOMPARE(Settings::text(Settings::Keys::mainWindowPlace, QString()), QStringLiteral("60,70,800,500"));
    QCOMPARE(Settings::text(Settings::Keys::mainWindowMaximized, QString()), QStringLiteral("0"));
    f.window->setWindowState(Qt::WindowMaximized);
    f.window->show();
    QVERIFY(f.window->close());
    QCOMPARE(Settings::text(Settings::Keys::mainWindowMaximized, QString()), QStringLiteral("-1"));
    QCOMPARE(WindowPlacement::lastPlace()->rect, QRect(60, 70, 800, 500));
}

QObject *createLoadTest()
{
    return new LoadTest;
}

#include "tst_load.moc"
