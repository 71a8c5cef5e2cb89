// Every editor cell of the program's grids keeps what the user chose or typed in it, however the
// edit ends: Return, Tab, a click on another cell, or the screen closed. Real keys and clicks go to
// whatever has the focus (the open drop-down list first), as the user's do; the program's function
// gridEditsAreStored also runs under a real X server, where a drop-down list is a window of its own.
// Every number and date cell or field stores what is typed in the user's locale, or refuses it in
// words and keeps it for correction.

#include "mailingfixture.h"

#include "events/frmevents.h"
#include "programscreens.h"
#include "support/scriptedprompts.h"
#include "widgets/textlimits.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <functional>

namespace {

// Lets what a key or click set off happen: under X a drop-down list opens as a window of its own,
// shown when the window system has put it up; the next key waits for that.
void gridEditsSettle()
{
    // Queued events run first, so that a list the last key opened is already the active popup when
    // it is looked up; with none open the helper returns at once. A failed check here marks the
    // test failed but leaves this helper only: the calling test goes on with its next line.
    QCoreApplication::processEvents();
    if (QWidget *popup = QApplication::activePopupWidget())
        QVERIFY2(QTest::qWaitForWindowExposed(popup, 30000), "the drop-down list is not shown within 30 s");
}

// The widget the next key goes to. As a drop-down list closes, the X server hands the keyboard
// back to the window, which on a busy machine Qt may see as the window losing its activation for
// a moment: the key waits for the window to have its focus again, as a user's would.
QWidget *gridEditsKeyTarget()
{
    // An open popup comes before the window's focus widget, since Qt sends keys to the popup while
    // it is up. Its own focus widget takes the key if it has one, otherwise the popup itself.
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    // The wait's result is dropped on purpose: on a timeout the next line returns null, and the
    // callers turn that into a failure with its own message.
    static_cast<void>(QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 10000));
    return QApplication::focusWidget();
}

// Sends one key to the widget found at this moment, then lets its effects run. The long wait of
// gridEditsSettle is used only where a list was open before the key or is open after it; other
// keys need one round of events.
void gridEditsPress(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = gridEditsKeyTarget();
    QVERIFY2(target, "no widget has the focus");
    // Noted before the key goes out, because Return or Escape may close the list and the popup
    // would no longer be there to ask about. The target is not used after the click either, as an
    // editor may be gone by then.
    const bool listWasOpen = QApplication::activePopupWidget();
    QTest::keyClick(target, key, modifiers);
    if (listWasOpen || QApplication::activePopupWidget())
        gridEditsSettle();
    else
        QCoreApplication::processEvents();
}

// Types the text letter by letter into whatever has the focus. An empty text sends no key at all,
// so a caller that wants the old contents gone has to delete them itself.
void gridEditsType(const QString &text)
{
    for (const QChar letter : text) {
        // Looked up again for every letter, since a letter may open a list or move the focus and
        // the rest must follow it there.
        QWidget *target = gridEditsKeyTarget();
        QVERIFY2(target, "no widget has the focus");
        if (letter.unicode() < 0x80) {
            QTest::keyClicks(target, QString(letter));
            continue;
        }
        // A letter of another script, as its keyboard layout sends it.
        const auto key = Qt::Key(letter.toUpper().unicode());
        // The event carries the letter as its text, and the key code is the letter's own
        // upper-case code. Hebrew has no case, so mem, U+05DE, is sent as key 0x5DE with the same
        // letter as text. Press and release go to the same target.
        QTest::sendKeyEvent(QTest::Press, target, key, QString(letter), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, target, key, QString(letter), Qt::NoModifier);
    }
}

// Finds a column by the heading the user reads, so the tests don't depend on column numbers.
// Hidden columns are passed over even when their heading matches, as they can't be clicked. The
// first match in model order wins; -1 means no shown column has the heading, which callers check
// before using the result.
int gridEditsColumn(const QTableView &grid, const QString &heading)
{
    const QAbstractItemModel *model = grid.model();
    for (int column = 0; column < model->columnCount(); ++column) {
        if (model->headerData(column, Qt::Horizontal).toString() == heading && !grid.isColumnHidden(column))
            return column;
    }
    return -1;
}

// A shown cell of the row other than the one edited, to click.
int gridEditsOtherColumn(const QTableView &grid, int edited)
{
    // Takes the first shown column in model order: for an edit in column 0 that is the next shown
    // one, for an edit further right usually a column to its left. The result is -1 if the edited
    // column is the only one shown.
    for (int column = 0; column < grid.model()->columnCount(); ++column) {
        if (column != edited && !grid.isColumnHidden(column))
            return column;
    }
    return -1;
}

// Fills the database with one event, two households and at least one row for the grids under test,
// then shows the main window on that event. The tests that use it build a new one for each data
// row, so no edit carries over to the next. The starting values differ from those the tests expect
// to store, so an edit that is lost can't pass unnoticed.
struct GridEditFixture : MailingFixture
{
    // The constructor fills these four in the order they are declared, each lookup building on an
    // earlier one: the household needs the event, and the last two are read back through the
    // household. The SQL of the tests names its rows by them.
    qint32 partyId = 0;
    qint32 groupId = 0;
    qint32 partyGroupId = 0;
    qint32 guestId = 0;

    GridEditFixture()
    {
        // The screens are registered before anything asks the window for one; openScreen relies on
        // it.
        registerProgramScreens();
        partyId = trackedEvent(QStringLiteral("Dana's Bat Mitzvah"));
        groupId = household(partyId, QStringLiteral("Ann"), QStringLiteral("Adler"), QStringLiteral("1 Elm St"), QStringLiteral("Albany"));
        // Adding the household also made its PartyDetails row. The key of that row, not GroupID,
        // is what the hotel room and gift rows below refer to.
        partyGroupId = qint32(c().query(QStringLiteral("SELECT PartyGroupID FROM PartyDetails WHERE GroupID = ?"), {groupId})
                                  .value(0).toInt());
        guestId = qint32(c().query(QStringLiteral("SELECT GuestID FROM GuestNames WHERE GroupID = ?"), {groupId}).value(0).toInt());
        c().execute(QStringLiteral("UPDATE Parties SET MenuSelectionRequired = -1 WHERE PartyID = ?"), {partyId});
        // The guest starts with Beef and the menu case expects Salmon after a single Down, so the
        // list has to show Salmon right after Beef. New dishes here must not come between the two.
        c().execute(QStringLiteral("INSERT INTO Menu (PartyID, MenuItem) VALUES (?, 'Salmon'), (?, 'Beef')"), {partyId, partyId});
        c().execute(QStringLiteral("UPDATE Invitees SET MenuID = (SELECT MenuID FROM Menu WHERE MenuItem = 'Beef') "
                                   "WHERE GuestID = ?"),
                    {guestId});
        // Double and 2 nights are the values to be replaced: the tests type Suite and 5, or paste
        // over the room type.
        c().execute(QStringLiteral("INSERT INTO HotelRooms (PartyGroupID, RoomType, NumNights) VALUES (?, 'Double', 2)"), {partyGroupId});
        c().execute(QStringLiteral("INSERT INTO OtherGifts (PartyGroupID, Item, Manufacturer, Store, Qty, ReturnQty) "
                                   "VALUES (?, 'Vase', 'Acme', 'Corner Shop', 1, 0)"),
                    {partyGroupId});
        // A second household's gift brings the other names into the drop-down lists.
        const qint32 other = household(partyId, QStringLiteral("Ben"), QStringLiteral("Baker"), QStringLiteral("2 Oak St"),
                                       QStringLiteral("Albany"));
        // One Down in the list must lead from Acme to Bolt and from Corner Shop to Downtown, the
        // entries the gift cases expect. The item is named Bowl so that queries for the Vase still
        // find a single row.
        c().execute(QStringLiteral("INSERT INTO OtherGifts (PartyGroupID, Item, Manufacturer, Store, Qty, ReturnQty) "
                                   "SELECT PartyGroupID, 'Bowl', 'Bolt', 'Downtown', 1, 0 FROM PartyDetails WHERE GroupID = ?"),
                    {other});
        // The task starts due on 5 January 2027, so that the 2/6/2027 typed later is a visible
        // change. It is the only task inserted here, which lets the queries on TaskList do without
        // a condition.
        c().execute(QStringLiteral("INSERT INTO TaskList (PartyID, TaskSubject, Task, DueDate, TimeDue) "
                                   "VALUES (0, 'Groceries', 'Buy milk', '2027-01-05 00:00:00', '1899-12-30 09:00:00')"));
        // Sam is the row of the children's grid: the queries find him by first name or by Type 2.
        // He starts as M, so that the next entry of the gender list is F.
        c().execute(QStringLiteral("INSERT INTO GuestNames (GroupID, Type, GFName, GLName, Gender) VALUES (?, 2, 'Sam', 'Adler', 'M')"),
                    {groupId});
        // Read before the next insert, which would replace the connection's last id.
        const qint32 sam = qint32(c().lastInsertId());
        c().execute(QStringLiteral("INSERT INTO Aliyot (PartyID, AliyahNo, Aliyah) VALUES (?, 7, 'Maftir')"), {partyId});
        c().execute(QStringLiteral("INSERT INTO CandleLighting (PartyID, CandleNo, Song) VALUES (?, 7, 'Grandparents')"), {partyId});
        // Ann is called to the aliyah and lights the candle, so that each list shows its row.
        c().execute(QStringLiteral("UPDATE Invitees SET AliyahID = (SELECT MAX(AliyahID) FROM Aliyot), "
                                   "CandleID = (SELECT MAX(CandleID) FROM CandleLighting) WHERE GuestID = ?"),
                    {guestId});
        // The honoured guest is written twice, here as an id followed by a bar, so that id 12
        // becomes "12|", and below as a row of PartyGuestHonorIDs. EstGuests starts at 7, the
        // number typedValuesStoredOrRefused also types to leave its field after a refusal.
        c().execute(QStringLiteral("UPDATE Parties SET EventTypeID = 1, EstGuests = 7, CandleLighting = -1, HonorGuestIDs = ? "
                                   "WHERE PartyID = ?"),
                    {QStringLiteral("%1|").arg(sam), partyId});
        c().execute(QStringLiteral("INSERT INTO PartyGuestHonorIDs (PartyID, GuestID) VALUES (?, ?)"), {partyId, sam});
        c().execute(QStringLiteral("INSERT INTO Businesses (BusinessName, IsVisible) VALUES ('Bloom', -1)"));
        // Kept in a variable because the category inserted next changes the last id. The link row
        // further down needs both: this one, and the category's id, which is read while the
        // arguments are built, before the link itself is inserted.
        const qint64 bloom = c().lastInsertId();
        c().execute(QStringLiteral("INSERT INTO BusinessCategories (BusinessCategoryName) VALUES ('Florists')"));
        c().execute(QStringLiteral("INSERT INTO CategoriesToBusinesses (BusinessID, BusinessCategoryID) VALUES (?, ?)"),
                    {bloom, c().lastInsertId()});
        c().execute(QStringLiteral("INSERT INTO BusinessJournal (BusinessID, EntryDate, Subject, Entry) "
                                   "VALUES (?, '2026-12-01 09:00:00', 'Quote', 'text')"),
                    {bloom});
        // The event is set once all its rows exist, and the window shown last. Activation is only
        // a request to the window system, so each test still waits for the window to be active
        // before it sends a key.
        window->setEventID(partyId);
        window->resize(1280, 720);
        window->show();
        window->activateWindow();
    }

    // Reads the first value of the first row straight from the database, so a test sees what was
    // saved and not what a widget shows. Everything is compared as text: a number 5 reads "5", and
    // a NULL reads as an empty string.
    QString stored(const QString &sql) { return c().query(sql).value(0).toString(); }

    // Opens the screen through its button and the tab whose caption starts with the text.
    QWidget *openScreen(const QString &button, const QString &tab)
    {
        // The slider button opens the screen; the events screen is then also told which event to
        // display. A null screen is returned as it is, for the caller to check. An empty tab text
        // leaves the screen on the tab it opened with.
        window->ClickSlider(button);
        QWidget *screen = window->activeScreen();
        if (button == QLatin1String("btnEvents"))
            frmEvents::DisplayEvent(partyId);
        if (!screen || tab.isEmpty())
            return screen;
        for (QTabWidget *tabs : screen->findChildren<QTabWidget *>()) {
            for (int i = 0; i < tabs->count(); ++i) {
                // The mnemonic mark is taken out before comparing, so that "&Hotel" matches
                // "Hotel". Only the start has to match, and "Candle" is enough for a longer
                // caption. Where no caption matches nothing is clicked, and the caller finds out
                // when its control is missing or not visible.
                if (tabs->tabText(i).remove(QLatin1Char('&')).startsWith(tab)) {
                    // The tab is clicked as the user would do it, in the tab bar's own
                    // coordinates, so that the focus moves along with the page.
                    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
                    gridEditsSettle();
                }
            }
        }
        return screen;
    }
};

} // namespace

// Each test slot runs once for every row its _data slot adds. Apart from the middle-button test,
// which needs no screen, they share one course: build a GridEditFixture, open a screen, edit with
// real keys, then compare the database and the messages shown.
class GridEditsTest : public QObject
{
    Q_OBJECT

private slots:
    // The values of a row are streamed in the order the columns are added here, and the test
    // fetches them by these names, so a new column has to be put in all three places.
    void gridEditsAreStored_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("typed"); // empty: the next entry of the drop-down list
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("expected");
        struct Cell
        {
            const char *name, *button, *tab, *grid, *heading, *typed, *query, *expected;
        };
        // Dates are typed month first: 3/4/2015 is to be stored as 2015-03-04, and 2/6/2027 as
        // 2027-02-06. Where the typed text is empty, the expected value is the entry after the one
        // the fixture stored.
        const Cell cells[] = {
            {"RSVP menu", "btnRSVPs", "", "vsfRSVPDetail", "Menu Selection", "",
             "SELECT MenuItem FROM Menu JOIN Invitees USING (MenuID)", "Salmon"},
            {"RSVP room type", "btnRSVPs", "Hotel", "vsfRooms", "Room Type", "Suite", "SELECT RoomType FROM HotelRooms", "Suite"},
            {"RSVP nights", "btnRSVPs", "Hotel", "vsfRooms", "# Nights", "5", "SELECT NumNights FROM HotelRooms", "5"},
            {"gift manufacturer", "btnGiftsReceived", "", "vsfOtherGifts", "Manufacturer", "",
             "SELECT Manufacturer FROM OtherGifts WHERE Item = 'Vase'", "Bolt"},
            {"gift store", "btnGiftsReceived", "", "vsfOtherGifts", "Store", "",
             "SELECT Store FROM OtherGifts WHERE Item = 'Vase'", "Downtown"},
            {"gift quantity", "btnGiftsReceived", "", "vsfOtherGifts", "Qty", "3", "SELECT Qty FROM OtherGifts WHERE Item = 'Vase'",
             "3"},
            {"child gender", "btnFamilyandFriends", "Children", "vsfChildren", "Gender", "",
             "SELECT Gender FROM GuestNames WHERE GFName = 'Sam'", "F"},
            {"child birthday", "btnFamilyandFriends", "Children", "vsfChildren", "Birthday", "3/4/2015",
             "SELECT Birthday FROM GuestNames WHERE GFName = 'Sam'", "2015-03-04 00:00:00"},
            {"task due date", "btnCheckLists", "", "vsfChecklist", "Due Date", "2/6/2027", "SELECT DueDate FROM TaskList",
             "2027-02-06 00:00:00"},
        };
        for (const Cell &cell : cells) {
            // Every cell is tried with every ending, nine cells by four endings making 36 rows.
            // The ending has no column of its own: it is the last part of the row's name, and the
            // test reads it from there.
            for (const char *ending : {"Return", "Tab", "click", "close"}) {
                QTest::addRow("%s, %s", cell.name, ending)
                    << QString::fromLatin1(cell.button) << QString::fromLatin1(cell.tab) << QString::fromLatin1(cell.grid)
                    << QString::fromLatin1(cell.heading) << QString::fromLatin1(cell.typed) << QString::fromLatin1(cell.query)
                    << QString::fromLatin1(cell.expected);
            }
        }
    }
    void gridEditsAreStored()
    {
        QFETCH(QString, button);
        QFETCH(QString, tab);
        QFETCH(QString, grid);
        QFETCH(QString, heading);
        QFETCH(QString, typed);
        QFETCH(QString, query);
        QFETCH(QString, expected);
        // The last piece after a comma and blank is the ending: "RSVP menu, Tab" gives "Tab". A
        // cell's name may therefore contain a comma, but an ending may not, and renaming one means
        // changing the comparisons below.
        const QString ending = QString::fromLatin1(QTest::currentDataTag()).section(QLatin1String(", "), -1);

        GridEditFixture f;
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QWidget *screen = f.openScreen(button, tab);
        QVERIFY(screen);
        auto *view = screen->findChild<QTableView *>(grid);
        QVERIFY(view);
        QVERIFY(view->isVisible());
        const int column = gridEditsColumn(*view, heading);
        QVERIFY2(column >= 0, qPrintable(heading));
        const QModelIndex cell = view->model()->index(0, column);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        gridEditsSettle();
        // Proves that the click landed on the intended cell, before any key could change another
        // one.
        QCOMPARE(view->currentIndex(), cell);
        // Some cells open their editor on the click, others wait for F2. The view's index widget
        // is the open editor, so it tells the two apart; F2 is not sent into an editor that is
        // already there.
        if (!view->indexWidget(cell))
            gridEditsPress(Qt::Key_F2);
        QVERIFY(view->indexWidget(cell));
        if (typed.isEmpty()) {
            // Alt+Down opens the list, Down moves one entry on, and Return chooses it within the
            // list. That Return goes to the popup, so the cell still has its ending to come.
            gridEditsPress(Qt::Key_Down, Qt::AltModifier);
            QVERIFY2(QApplication::activePopupWidget(), "Alt+Down opens the cell's list");
            gridEditsPress(Qt::Key_Down);
            gridEditsPress(Qt::Key_Return);
        } else {
            // Selects the old contents so that the typing replaces them: 5 over 2 nights must give
            // 5 and not 25.
            gridEditsPress(Qt::Key_A, Qt::ControlModifier);
            gridEditsType(typed);
        }
        if (ending == QLatin1String("Return")) {
            gridEditsPress(Qt::Key_Return);
        } else if (ending == QLatin1String("Tab")) {
            gridEditsPress(Qt::Key_Tab);
        } else if (ending == QLatin1String("click")) {
            // Another cell of the same row takes the click, so the edit ends by losing the focus
            // without any key being sent to the editor.
            const QModelIndex other = view->model()->index(0, gridEditsOtherColumn(*view, column));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(other).center());
        } else {
            gridEditsPress(Qt::Key_Home, Qt::AltModifier); // the home page in the screen's place
            // Only the pointers are compared, as the old screen may already be destroyed; neither
            // it nor its grid is used after this.
            QVERIFY(f.window->activeScreen() != screen);
        }
        gridEditsSettle();
        // A stored edit raises no message. Comparing the list of texts, not its size, puts an
        // unexpected message into the failure report.
        QCOMPARE(f.prompts.texts(), QStringList());
        QCOMPARE(f.stored(query), expected);
    }

    // Every whole-number cell and field stores a whole number typed in the user's locale (its
    // grouping read) or refuses any other text in words, keeping it for correction, the stored value
    // unchanged; an emptied one stores nothing. Date cells refuse such texts alike.
    void typedValuesStoredOrRefused_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("control"); // a grid (its cell under the heading) or a field
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("emptied"); // what an emptied cell or field stores
        QTest::addColumn<QString>("refusal"); // how the message for a text that is none starts
        struct Field
        {
            const char *name, *button, *tab, *control, *heading, *query, *emptied, *refusal;
        };
        // The test tells number fields from date cells by this exact text, so the two literals
        // have to stay the same.
        const char *const number = "A numeric value is required for this field";
        // An emptied guest estimate is stored as 0, while the other cells end up empty. As 0 is
        // not NULL, the condition in its query still finds this event's row afterwards.
        const Field fields[] = {
            {"RSVP nights", "btnRSVPs", "Hotel", "vsfRooms", "# Nights", "SELECT NumNights FROM HotelRooms", "", number},
            {"aliyah number", "btnEvents", "Aliyot", "vsfAliyot", "Number", "SELECT AliyahNo FROM Aliyot", "", number},
            {"candle number", "btnEvents", "Candle", "vsfCandleLights", "Candle #", "SELECT CandleNo FROM CandleLighting", "", number},
            {"estimated guests", "btnEvents", "", "lngEstNumGuests", "", "SELECT EstGuests FROM Parties WHERE EstGuests IS NOT NULL", "0",
             number},
            {"child birthday", "btnFamilyandFriends", "Children", "vsfChildren", "Birthday",
             "SELECT Birthday FROM GuestNames WHERE GFName = 'Sam'", "", "You did not enter a valid date."},
            {"business journal date", "btnBusinesses", "Journal", "grdJournal", "Entry Date", "SELECT EntryDate FROM BusinessJournal", "",
             "Invalid date/time format."},
        };
        // Four locales by six fields make 24 rows, each going through all the texts of the test in
        // one open screen.
        for (const char *locale : {"en_US", "de_DE", "ru_RU", "he_IL"}) {
            for (const Field &field : fields) {
                QTest::addRow("%s, %s", locale, field.name)
                    << QString::fromLatin1(locale) << QString::fromLatin1(field.button) << QString::fromLatin1(field.tab)
                    << QString::fromLatin1(field.control) << QString::fromLatin1(field.heading) << QString::fromLatin1(field.query)
                    << QString::fromLatin1(field.emptied) << QString::fromLatin1(field.refusal);
            }
        }
    }
    void typedValuesStoredOrRefused()
    {
        QFETCH(QString, locale);
        QFETCH(QString, button);
        QFETCH(QString, tab);
        QFETCH(QString, control);
        QFETCH(QString, heading);
        QFETCH(QString, query);
        QFETCH(QString, emptied);
        QFETCH(QString, refusal);
        // Declared before the fixture, so it is destroyed after it: the screens are built, used
        // and taken down while this object exists.
        const DefaultLocale inLocale(locale);
        const bool date = refusal != QLatin1String("A numeric value is required for this field");
        // The whole number 1500 as each locale groups it; every other text is none.
        const QHash<QString, QString> grouped{{QStringLiteral("en_US"), QStringLiteral("1,500")},
                                              {QStringLiteral("de_DE"), QStringLiteral("1.500")},
                                              {QStringLiteral("ru_RU"), QStringLiteral("1 500")},
                                              {QStringLiteral("he_IL"), QStringLiteral("1,500")}};
        // In de_DE only "1.500" and the empty text are stored and the other six are refused; in
        // en_US and he_IL it is "1,500", in ru_RU the one grouped by a space. The date cells
        // refuse all seven. The empty text comes last, so that it has a value to clear.
        const QStringList texts{QStringLiteral("1 500,50"), QStringLiteral("1.500,50"), QStringLiteral("1,500.50"), QStringLiteral("abc"),
                                QStringLiteral("1 500"),    QStringLiteral("1.500"),    QStringLiteral("1,500"),    QString()};

        GridEditFixture f;
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QWidget *screen = f.openScreen(button, tab);
        QVERIFY(screen);
        // The control is looked up as a plain widget first: a table view means a grid cell is
        // tested, anything else must be a line edit of that name. From here on a null view stands
        // for a field.
        auto *view = qobject_cast<QTableView *>(screen->findChild<QWidget *>(control));
        QWidget *field = view ? nullptr : screen->findChild<QLineEdit *>(control);
        QVERIFY(view || field);
        const int column = view ? gridEditsColumn(*view, heading) : -1;
        QVERIFY(!view || column >= 0);
        for (const QString &typed : texts) {
            // Read anew for every text, because an accepted one changes it: after "1.500" is
            // stored in de_DE, the refused "1,500" must leave 1500 in place.
            const QString before = f.stored(query);
            // Cleared so that the count below is of this text's messages alone.
            f.prompts.shown.clear();
            if (view) {
                const QModelIndex cell = view->model()->index(0, column);
                // The grid is clicked only if it lost the focus or Return moved the current cell.
                // Otherwise the cell is still the chosen one and F2 is enough; another click would
                // start a delayed opening of its own.
                if (QApplication::focusWidget() != view || view->currentIndex() != cell)
                    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
                if (!view->indexWidget(cell))
                    gridEditsPress(Qt::Key_F2);
                // a click on the cell already chosen opens its editor after the double-click time
                QTRY_VERIFY_WITH_TIMEOUT(view->indexWidget(cell), 2000);
            } else {
                QTest::mouseClick(field, Qt::LeftButton);
            }
            gridEditsPress(Qt::Key_A, Qt::ControlModifier);
            // Deletes explicitly, because the empty text types nothing and the old value would
            // otherwise stay.
            gridEditsPress(Qt::Key_Delete);
            gridEditsType(typed);
            gridEditsPress(view ? Qt::Key_Return : Qt::Key_Tab);
            QCoreApplication::processEvents(); // the refusal's message and the cell opening again
            // An empty text is stored everywhere, the locale's own grouping of 1500 in number
            // fields only. "1,500" is thus stored under en_US but refused under de_DE, and no date
            // cell accepts any of the numbers.
            const bool stores = typed.isEmpty() || (!date && typed == grouped.value(locale));
            const QString what = QStringLiteral("\"%1\"").arg(typed);
            if (stores) {
                QVERIFY2(f.prompts.shown.isEmpty(), qPrintable(what));
                QCOMPARE(f.stored(query), typed.isEmpty() ? emptied : QStringLiteral("1500"));
                continue;
            }
            QVERIFY2(f.prompts.shown.size() == 1, qPrintable(what));
            // Only the start is compared, since the message may go on after it.
            QVERIFY2(f.prompts.shown.first().text.startsWith(refusal), qPrintable(f.prompts.shown.first().text));
            QCOMPARE(f.stored(query), before);
            // After a refusal the focus must be in a line edit, the cell's editor or the field
            // itself, still holding exactly what was typed, so that the user can correct it.
            auto *kept = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            QVERIFY2(kept, qPrintable(what));
            QCOMPARE(kept->text(), typed);
            // In a grid, Escape drops the refused text with the cell's editor. A field has no such
            // editor, so a valid 7 is typed over the text and the field left with Tab; the next
            // round then starts from a stored 7 with no refusal pending.
            gridEditsPress(Qt::Key_Escape);
            if (!view) {
                gridEditsPress(Qt::Key_A, Qt::ControlModifier);
                gridEditsType(QStringLiteral("7"));
                gridEditsPress(Qt::Key_Tab);
            }
            QCoreApplication::processEvents(); // the refusal's message and the cell opening again
        }
    }

    // A value chosen in a type-ahead box stays when, its text selected, a shortcut of the screen is
    // pressed over it (Alt let go before the letter): the letter's release completes nothing.
    void shortcutLeavesTheChosenValue_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("value");
        // The key code travels as an int and is turned back into a Qt::Key where the key is
        // pressed.
        QTest::addColumn<int>("letter");
        QTest::addColumn<QString>("query");
        QTest::newRow("My Family, title, Alt+C") << "btnMyFamily" << "cboTitle(0)" << QStringLiteral("מר") << int(Qt::Key_C)
                                                 << "SELECT GTitle FROM GuestNames WHERE GFName = 'Ann'";
        QTest::newRow("Family and Friends, title, Alt+P") << "btnFamilyandFriends" << "cboTitle(0)" << QStringLiteral("מר")
                                                          << int(Qt::Key_P) << "SELECT GTitle FROM GuestNames WHERE GFName = 'Ann'";
        QTest::newRow("Family and Friends, city, Alt+C") << "btnFamilyandFriends" << "cboCity" << QStringLiteral("Albany")
                                                         << int(Qt::Key_C) << "SELECT City FROM GroupIDs WHERE Address = '1 Elm St'";
        QTest::newRow("RSVPs, arrival, Alt+O") << "btnRSVPs" << "cboTravel(0)" << QStringLiteral("Newark") << int(Qt::Key_O)
                                               << "SELECT ALocation FROM PartyDetails WHERE ALocation IS NOT NULL";
    }
    void shortcutLeavesTheChosenValue()
    {
        QFETCH(QString, button);
        QFETCH(QString, box);
        QFETCH(QString, value);
        QFETCH(int, letter);
        QFETCH(QString, query);
        GridEditFixture f;
        // The household is marked as the user's own family for the My Family screen only, and
        // before that screen opens, as the test reads Ann's title through it.
        if (button == QLatin1String("btnMyFamily"))
            f.c().execute(QStringLiteral("UPDATE GroupIDs SET MyFamily = -1 WHERE GroupID = ?"), {f.groupId});
        // Other entries of the lists, one starting with each shortcut's letter.
        f.c().execute(QStringLiteral("UPDATE GroupIDs SET City = 'Chicago' WHERE GroupID <> ?"), {f.groupId});
        // Like the city above, this is changed before the screen opens. Ontario begins with the O
        // of Alt+O and Chicago with the C of Alt+C: a letter wrongly taken as typing could
        // complete to one of them in place of Newark or Albany.
        f.c().execute(QStringLiteral("UPDATE PartyDetails SET ALocation = 'Ontario' WHERE GroupID <> ?"), {f.groupId});
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QWidget *screen = f.openScreen(button, QString());
        QVERIFY(screen);
        auto *combo = screen->findChild<QComboBox *>(box);
        QVERIFY(combo && combo->isVisible());
        QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
        gridEditsPress(Qt::Key_A, Qt::ControlModifier);
        gridEditsType(value);
        // Checks that the box's completion left the typed value as it is, before the shortcut
        // comes into play.
        QCOMPARE(combo->currentText(), value);
        gridEditsPress(Qt::Key_Tab); // stored on leaving
        // Back in the box with all its text selected, the state in which a single typed letter
        // would replace the whole value. The query after it confirms that the Tab stored the
        // value, so a later difference can only come from the shortcut or the closing.
        QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
        gridEditsPress(Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(f.stored(query), value);

        QWidget *focused = QApplication::focusWidget();
        // The order matters: Alt down, letter down with Alt, Alt up, and then the letter up
        // without a modifier, which looks like the end of plain typing. The focus widget is asked
        // for again each time, since the shortcut may move the focus between two keys.
        QTest::keyPress(focused, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyPress(QApplication::focusWidget(), Qt::Key(letter), Qt::AltModifier);
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Alt, Qt::NoModifier);
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key(letter), Qt::NoModifier);
        gridEditsSettle();
        QCOMPARE(combo->currentText(), value);
        f.window->ClickSlider(QStringLiteral("btnHome")); // the screen closes, storing what it shows
        // The box was compared before the screen closed, the database after it: a wrong completion
        // would show in the first, and a wrong text saved on closing in the second.
        QCOMPARE(f.stored(query), value);
        QCOMPARE(f.prompts.texts(), QStringList());
    }

    // A text pasted into a box or a grid cell is cut to what its column holds, stored so when the
    // field is left, and the cut told once with the field's name.
    void pastedTextsCutToTheirColumns_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("control"); // a grid (its first row's cell under the heading) or a box
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("field");
        // The most characters the column holds, from 10 for the postal code to 255. Each must stay
        // below the 300 that the test pastes, or nothing would be cut and no message would come.
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("query");
        struct Field
        {
            const char *name, *button, *tab, *control, *heading, *field;
            int length;
            const char *query;
        };
        // The heading finds the grid's column and is empty for a box, while the field is the name
        // the message must use. They agree for the grids, but a box such as txtCarrierNo(0) is
        // told as "Arrival Carrier #".
        const Field fields[] = {
            {"business name", "btnBusinesses", "", "txtBusinessName", "", "Business Name", 100,
             "SELECT BusinessName FROM Businesses WHERE IsVisible = -1"},
            {"business city", "btnBusinesses", "", "cboSPInfo(0)", "", "City", 255, "SELECT City FROM Businesses WHERE IsVisible = -1"},
            {"business state", "btnBusinesses", "", "cboSPInfo(1)", "", "State", 255, "SELECT State FROM Businesses WHERE IsVisible = -1"},
            {"contact name", "btnBusinesses", "Contacts", "grdContacts", "Contact Name", "Contact Name", 255,
             "SELECT ContactName FROM BusinessContacts"},
            {"contact pager", "btnBusinesses", "Contacts", "grdContacts", "Pager", "Pager", 255, "SELECT Pager FROM BusinessContacts"},
            {"business category", "btnBusinesses", "", "grdCategories", "Category Name", "Category Name", 255,
             "SELECT BusinessCategoryName FROM BusinessCategories"},
            {"task subject", "btnCheckLists", "", "vsfChecklist", "Subject", "Subject", 255, "SELECT TaskSubject FROM TaskList"},
            {"task", "btnCheckLists", "", "vsfChecklist", "Task", "Task", 255, "SELECT Task FROM TaskList"},
            {"family and friends city", "btnFamilyandFriends", "Address", "cboCity", "", "City", 255,
             "SELECT City FROM GroupIDs WHERE GroupID = (SELECT GroupID FROM GuestNames WHERE GLName = 'Adler' AND Type = 0)"},
            {"family and friends last name", "btnFamilyandFriends", "", "txtGName(1)", "", "Last Name", 50,
             "SELECT GLName FROM GuestNames WHERE GFName = 'Ann' AND Type = 0"},
            {"family and friends postal code", "btnFamilyandFriends", "Address", "txtGAddress(1)", "", "Postal Code", 10,
             "SELECT PostalCode FROM GroupIDs WHERE GroupID = (SELECT GroupID FROM GuestNames WHERE GFName = 'Ann' AND Type = 0)"},
            {"child's first name", "btnFamilyandFriends", "Children", "vsfChildren", "First Name", "First Name", 50,
             "SELECT GFName FROM GuestNames WHERE Type = 2"},
            {"event theme", "btnEvents", "", "txtPInfo(1)", "", "Theme", 75, "SELECT Theme FROM Parties WHERE PartyName = 'Dana''s Bat Mitzvah'"},
            {"event city", "btnEvents", "", "cboPInfo(0)", "", "City", 255, "SELECT City FROM Parties WHERE PartyName = 'Dana''s Bat Mitzvah'"},
            {"event location, several lines", "btnEvents", "", "txtPInfo(2)", "", "Location", 255,
             "SELECT Address FROM Parties WHERE PartyName = 'Dana''s Bat Mitzvah'"},
            {"candle song", "btnEvents", "Candle", "vsfCandleLights", "Accompanying Song", "Accompanying Song", 255,
             "SELECT Song FROM CandleLighting"},
            {"RSVP carrier number", "btnRSVPs", "Travel", "txtCarrierNo(0)", "", "Arrival Carrier #", 15,
             "SELECT max(ACarrierNo) FROM PartyDetails"},
            {"RSVP hotel", "btnRSVPs", "Hotel", "cboTravel(4)", "", "Hotel", 255, "SELECT max(Hotel) FROM PartyDetails"},
            {"RSVP room type", "btnRSVPs", "Hotel", "vsfRooms", "Room Type", "Room Type", 255, "SELECT RoomType FROM HotelRooms"},
            {"gift store", "btnGiftsReceived", "", "vsfOtherGifts", "Store", "Store", 255, "SELECT Store FROM OtherGifts WHERE Item = 'Vase'"},
            {"gift description", "btnGiftsReceived", "", "vsfOtherGifts", "Description", "Description", 255,
             "SELECT Description FROM OtherGifts WHERE Item = 'Vase'"},
            {"budget category", "btnFinances", "", "vsfBudget", "Category", "Category", 255,
             "SELECT Category FROM ExpenseCategories WHERE CategoryID = (SELECT MIN(CategoryID) FROM ExpenseCategories e "
             "JOIN Parties p USING (PartyID) WHERE p.PartyName = 'Dana''s Bat Mitzvah')"},
        };
        for (const Field &field : fields)
            QTest::newRow(field.name) << QString::fromLatin1(field.button) << QString::fromLatin1(field.tab) << QString::fromLatin1(field.control)
                                      << QString::fromLatin1(field.heading) << QString::fromLatin1(field.field) << field.length
                                      << QString::fromLatin1(field.query);
    }
    void pastedTextsCutToTheirColumns()
    {
        QFETCH(QString, button);
        QFETCH(QString, tab);
        QFETCH(QString, control);
        QFETCH(QString, heading);
        QFETCH(QString, field);
        QFETCH(int, length);
        QFETCH(QString, query);
        GridEditFixture f;
        // The contacts and budget cases need a first row to paste into. Both rows are added before
        // the screen opens.
        f.c().execute(QStringLiteral("INSERT INTO BusinessContacts (BusinessID, ContactName) "
                                     "SELECT BusinessID, 'Ann' FROM Businesses WHERE BusinessName = 'Bloom'"));
        f.c().execute(QStringLiteral("INSERT INTO ExpenseCategories (PartyID, Category) VALUES (?, 'Flowers')"), {f.partyId});
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QWidget *screen = f.openScreen(button, tab);
        QVERIFY(screen);
        // 300 letters, more than any of these columns holds, each telling its place.
        QString pasted;
        // The digits repeat from 0 to 9, so a text cut at the wrong end or place differs: a column
        // of 15 must keep "012345678901234".
        for (int i = 0; pasted.size() < 300; ++i)
            pasted += QString::number(i % 10);
        QGuiApplication::clipboard()->setText(pasted);
        if (heading.isEmpty()) {
            QWidget *box = screen->findChild<QWidget *>(control);
            QVERIFY(box);
            // An editable combo box takes its text through its line edit, so that is the widget to
            // click and to check for the focus.
            if (auto *combo = qobject_cast<QComboBox *>(box))
                box = combo->lineEdit();
            QTest::mouseClick(box, Qt::LeftButton);
            gridEditsSettle();
            QVERIFY(box->hasFocus());
            // With all the old text selected the paste replaces it, and the whole length of the
            // column is open to the new text, not just the room left beside the old.
            gridEditsPress(Qt::Key_A, Qt::ControlModifier);
            gridEditsPress(Qt::Key_V, Qt::ControlModifier);
            gridEditsPress(Qt::Key_Tab);
        } else {
            auto *view = screen->findChild<QTableView *>(control);
            QVERIFY(view);
            const int column = gridEditsColumn(*view, heading);
            QVERIFY2(column >= 0, qPrintable(heading));
            const QModelIndex cell = view->model()->index(0, column);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
            gridEditsSettle();
            if (!view->indexWidget(cell))
                gridEditsPress(Qt::Key_F2);
            // Where neither the click nor F2 opened an editor, a double click is tried; the check
            // after it fails if the cell can't be edited by any of the three.
            if (!view->indexWidget(cell)) {
                QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
                gridEditsSettle();
            }
            QVERIFY(view->indexWidget(cell));
            gridEditsPress(Qt::Key_A, Qt::ControlModifier);
            gridEditsPress(Qt::Key_V, Qt::ControlModifier);
            gridEditsPress(Qt::Key_Return);
        }
        gridEditsSettle();
        // The whole list is compared, so a second message for the same cut fails as well. For the
        // postal code it reads "The text pasted into Postal Code was cut to 10 characters, as many
        // as the field holds."
        QCOMPARE(f.prompts.texts(), QStringList{QStringLiteral("The text pasted into ") + field + QStringLiteral(" was cut to ")
                                                + QString::number(length) + QStringLiteral(" characters, as many as the field holds.")});
        QCOMPARE(f.stored(query), pasted.left(length));
    }

    // The window system's selection pasted by the middle button is cut to the column and told as a
    // paste is. Where the window system has no selection (the offscreen runs), the middle button
    // pastes nothing and nothing is told.
    void middleButtonPasteCutToTheColumn_data()
    {
        QTest::addColumn<bool>("severalLines");
        QTest::newRow("one line") << false;
        QTest::newRow("several lines") << true;
    }
    void middleButtonPasteCutToTheColumn()
    {
        QFETCH(bool, severalLines);
        // Stands in for the fixture here, as no program screen is opened: the two boxes are plain
        // Qt widgets on the stack, and only the one the row asks for is limited and shown.
        ScriptedPrompts prompts;
        QLineEdit line;
        QPlainTextEdit lines;
        QWidget *box = &line;
        QWidget *surface = &line;
        if (severalLines) {
            TextLimits::limitToColumn(&lines, QStringLiteral("Location"), QStringLiteral("Parties"), QStringLiteral("Address"));
            box = &lines;
            // A plain text edit is a scroll area whose viewport receives the mouse, while the box
            // itself is the one shown. A line edit is both.
            surface = lines.viewport();
        } else {
            TextLimits::limitToColumn(&line, QStringLiteral("Theme"), QStringLiteral("Parties"), QStringLiteral("Theme"));
        }
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box));
        // Asked of the running platform, so one test serves both kinds: with a selection it
        // expects the cut text and one message, without one an empty box and no message.
        const bool selection = QGuiApplication::clipboard()->supportsSelection();
        if (selection)
            QGuiApplication::clipboard()->setText(QString(300, QLatin1Char('s')), QClipboard::Selection);
        QTest::mouseClick(surface, Qt::MiddleButton, {}, surface->rect().center());
        gridEditsSettle();
        // The limits are not passed to limitToColumn, which gets only the table and column names.
        // They are the same as in the event location and event theme cases of
        // pastedTextsCutToTheirColumns_data, and change together with them.
        const int length = severalLines ? 255 : 75;
        const QString text = severalLines ? lines.toPlainText() : line.text();
        QCOMPARE(text, selection ? QString(length, QLatin1Char('s')) : QString());
        const QString told = QStringLiteral("The text pasted into %1 was cut to %2 characters, as many as the field holds.")
                                 .arg(severalLines ? QStringLiteral("Location") : QStringLiteral("Theme"))
                                 .arg(length);
        QCOMPARE(prompts.texts(), selection ? QStringList{told} : QStringList());
    }
};

// Lets other code create the test without seeing its class, which is defined in this source only.
// The object has no parent, so the caller takes it over.
QObject *createGridEditsTest()
{
    return new GridEditsTest;
}

#include "tst_gridedits.moc"
