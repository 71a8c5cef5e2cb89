// Every editor cell of the program's grids keeps what the user chose or typed in it, however the
// edit ends: Return, Tab, a click on another cell, or the screen closed. Real keys and clicks go to
// whatever has the focus (the open drop-down list first), as the user's do; the program's function
// gridEditsAreStored also runs under a real X server, where a drop-down list is a window of its own.

#include "mailingfixture.h"

#include "programscreens.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <functional>

namespace {

QWidget *gridEditsKeyTarget()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    return QApplication::focusWidget();
}

void gridEditsPress(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = gridEditsKeyTarget();
    QVERIFY2(target, "no widget has the focus");
    QTest::keyClick(target, key, modifiers);
    QTest::qWait(20); // a drop-down list opens and closes as a window of its own under X
}

void gridEditsType(const QString &text)
{
    for (const QChar letter : text) {
        QWidget *target = gridEditsKeyTarget();
        QVERIFY2(target, "no widget has the focus");
        QTest::keyClicks(target, QString(letter));
    }
}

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
    for (int column = 0; column < grid.model()->columnCount(); ++column) {
        if (column != edited && !grid.isColumnHidden(column))
            return column;
    }
    return -1;
}

struct GridEditFixture : MailingFixture
{
    qint32 partyId = 0;
    qint32 groupId = 0;
    qint32 partyGroupId = 0;
    qint32 guestId = 0;

    GridEditFixture()
    {
        registerProgramScreens();
        partyId = trackedEvent(QStringLiteral("Dana's Bat Mitzvah"));
        groupId = household(partyId, QStringLiteral("Ann"), QStringLiteral("Adler"), QStringLiteral("1 Elm St"), QStringLiteral("Albany"));
        partyGroupId = qint32(c().query(QStringLiteral("SELECT PartyGroupID FROM PartyDetails WHERE GroupID = ?"), {groupId})
                                  .value(0).toInt());
        guestId = qint32(c().query(QStringLiteral("SELECT GuestID FROM GuestNames WHERE GroupID = ?"), {groupId}).value(0).toInt());
        c().execute(QStringLiteral("UPDATE Parties SET MenuSelectionRequired = -1 WHERE PartyID = ?"), {partyId});
        c().execute(QStringLiteral("INSERT INTO Menu (PartyID, MenuItem) VALUES (?, 'Salmon'), (?, 'Beef')"), {partyId, partyId});
        c().execute(QStringLiteral("UPDATE Invitees SET MenuID = (SELECT MenuID FROM Menu WHERE MenuItem = 'Beef') "
                                   "WHERE GuestID = ?"),
                    {guestId});
        c().execute(QStringLiteral("INSERT INTO HotelRooms (PartyGroupID, RoomType, NumNights) VALUES (?, 'Double', 2)"), {partyGroupId});
        c().execute(QStringLiteral("INSERT INTO OtherGifts (PartyGroupID, Item, Manufacturer, Store, Qty, ReturnQty) "
                                   "VALUES (?, 'Vase', 'Acme', 'Corner Shop', 1, 0)"),
                    {partyGroupId});
        // A second household's gift brings the other names into the drop-down lists.
        const qint32 other = household(partyId, QStringLiteral("Ben"), QStringLiteral("Baker"), QStringLiteral("2 Oak St"),
                                       QStringLiteral("Albany"));
        c().execute(QStringLiteral("INSERT INTO OtherGifts (PartyGroupID, Item, Manufacturer, Store, Qty, ReturnQty) "
                                   "SELECT PartyGroupID, 'Bowl', 'Bolt', 'Downtown', 1, 0 FROM PartyDetails WHERE GroupID = ?"),
                    {other});
        c().execute(QStringLiteral("INSERT INTO GuestNames (GroupID, Type, GFName, GLName, Gender) VALUES (?, 2, 'Sam', 'Adler', 'M')"),
                    {groupId});
        c().execute(QStringLiteral("INSERT INTO TaskList (PartyID, TaskSubject, Task, DueDate, TimeDue) "
                                   "VALUES (0, 'Groceries', 'Buy milk', '2027-01-05 00:00:00', '1899-12-30 09:00:00')"));
        window->setEventID(partyId);
        window->resize(1280, 720);
        window->show();
        window->activateWindow();
    }

    QString stored(const QString &sql) { return c().query(sql).value(0).toString(); }
};

} // namespace

class GridEditsTest : public QObject
{
    Q_OBJECT

private slots:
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
        const QString ending = QString::fromLatin1(QTest::currentDataTag()).section(QLatin1String(", "), -1);

        GridEditFixture f;
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        f.window->ClickSlider(button);
        QWidget *screen = f.window->activeScreen();
        QVERIFY(screen);
        if (!tab.isEmpty()) {
            for (QTabWidget *tabs : screen->findChildren<QTabWidget *>()) {
                for (int i = 0; i < tabs->count(); ++i) {
                    if (tabs->tabText(i).remove(QLatin1Char('&')).startsWith(tab)) {
                        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
                        QTest::qWait(20);
                    }
                }
            }
        }
        auto *view = screen->findChild<QTableView *>(grid);
        QVERIFY(view);
        QVERIFY(view->isVisible());
        const int column = gridEditsColumn(*view, heading);
        QVERIFY2(column >= 0, qPrintable(heading));
        const QModelIndex cell = view->model()->index(0, column);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        QTest::qWait(20);
        QCOMPARE(view->currentIndex(), cell);
        if (!view->indexWidget(cell))
            gridEditsPress(Qt::Key_F2);
        QVERIFY(view->indexWidget(cell));
        if (typed.isEmpty()) {
            gridEditsPress(Qt::Key_Down, Qt::AltModifier);
            QVERIFY2(QApplication::activePopupWidget(), "Alt+Down opens the cell's list");
            gridEditsPress(Qt::Key_Down);
            gridEditsPress(Qt::Key_Return);
        } else {
            gridEditsPress(Qt::Key_A, Qt::ControlModifier);
            gridEditsType(typed);
        }
        if (ending == QLatin1String("Return")) {
            gridEditsPress(Qt::Key_Return);
        } else if (ending == QLatin1String("Tab")) {
            gridEditsPress(Qt::Key_Tab);
        } else if (ending == QLatin1String("click")) {
            const QModelIndex other = view->model()->index(0, gridEditsOtherColumn(*view, column));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(other).center());
        } else {
            gridEditsPress(Qt::Key_Home, Qt::AltModifier); // the home page in the screen's place
            QVERIFY(f.window->activeScreen() != screen);
        }
        QTest::qWait(20);
        QCOMPARE(f.prompts.texts(), QStringList());
        QCOMPARE(f.stored(query), expected);
    }
};

QObject *createGridEditsTest()
{
    return new GridEditsTest;
}

#include "tst_gridedits.moc"
