// The table assignment screen through its widgets: what the trees, the grid, the totals and the
// tools show after a load, the tool commands, the highlight list, the picker and its view options,
// drops and clicks turned into the controller's calls, the grid's cell editors, and saving when the
// event changes and when the screen closes.

#include "tablesassignfixture.h"

#include "invitations/model/seatingcontroller.h"

#include <QAbstractItemDelegate>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

QComboBox *tablesCombo(frmTablesAssign &screen, const char *name)
{
    return eventsControl<QComboBox>(screen, QString::fromLatin1(name));
}

QString tablesBox(frmTablesAssign &screen, const char *name)
{
    return eventsControl<QLineEdit>(screen, QString::fromLatin1(name))->text();
}

void tablesChoose(QComboBox *combo, int index)
{
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

// A tree as shown: "caption" per item, children indented by two blanks, "*" after a bold caption.
QString shownTree(const QTreeWidget *tree)
{
    QString out;
    std::function<void(const QTreeWidgetItem *, int)> walk = [&](const QTreeWidgetItem *item, int depth) {
        out += QString(depth * 2, QLatin1Char(' ')) + item->text(0) + (item->font(0).bold() ? QStringLiteral("*") : QString())
               + QLatin1Char('\n');
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i), 0);
    return out;
}

// The grid as shown: one "name|seats|available|id" per row.
QStringList shownGrid(const QTableView *grid)
{
    QStringList rows;
    const QAbstractItemModel *m = grid->model();
    for (int row = 0; row < m->rowCount(); ++row) {
        QStringList cells;
        for (int column = 1; column <= 4; ++column)
            cells << m->index(row, column).data().toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// The grid's open cell editor (a closed one may wait for its deletion), or nullptr.
QLineEdit *tablesOpenEditor(QTableView *grid)
{
    for (QLineEdit *editor : grid->findChildren<QLineEdit *>(QStringLiteral("vsfTablesEditor")))
        if (editor->isVisible())
            return editor;
    return nullptr;
}

QPoint tablesItemCentre(QTreeWidget *tree, QTreeWidgetItem *item)
{
    tree->scrollToItem(item);
    return tree->visualItemRect(item).center();
}

// A drag as the widgets see it, short of the drag's own event loop: the press on the source item,
// the controller's move with the left button, then a drag over and a drop on the target item.
void tablesDragAndDrop(frmTablesAssign &screen, int fromTree, const QString &from, int toTree, const QString &to)
{
    QTreeWidget *source = screen.tree(fromTree);
    QTest::mousePress(source->viewport(), Qt::LeftButton, {}, tablesItemCentre(source, screen.treeItem(fromTree, from)));
    QTest::mouseRelease(source->viewport(), Qt::LeftButton, {}, tablesItemCentre(source, screen.treeItem(fromTree, from)));
    if (!screen.controller().move(fromTree, Qt::LeftButton))
        return;
    QTreeWidget *target = screen.tree(toTree);
    const QPoint at = tablesItemCentre(target, screen.treeItem(toTree, to));
    QMimeData mime;
    mime.setData(QStringLiteral("application/x-kelvora-seating-node"), from.toUtf8());
    QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(target->viewport(), &enter);
    QDragMoveEvent over(at, Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(target->viewport(), &over);
    QDropEvent drop(QPointF(at), Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(target->viewport(), &drop);
}

// The names a reader was told changed of a tree's item while that item had the focus.
QStringList &tablesRenamedInFocus()
{
    static QStringList renamed;
    return renamed;
}

bool tablesRecording = false;

// Installed before the program's grid reader, which hands it what it tells a reader.
void tablesRecordRenaming(QAccessibleEvent *event)
{
    if (!tablesRecording || event->type() != QAccessible::NameChanged || event->child() < 0
        || !qobject_cast<QTreeWidget *>(event->object()))
        return;
    QAccessibleInterface *item = event->accessibleInterface();
    if (item && item->state().focused)
        tablesRenamedInFocus() << item->text(QAccessible::Name);
}

} // namespace

class TablesAssignScreenTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QAccessible::installUpdateHandler(tablesRecordRenaming); }

    void openingShowsTheTrackedEvent()
    {
        TablesAssignDb f;
        frmTablesAssign &screen = f.open();
        QCOMPARE(tablesCombo(screen, "cboParties")->currentData().toInt(), f.spring);
        QCOMPARE(tablesCombo(screen, "cboParties")->count(), 1);
        QCOMPARE(shownTree(screen.tree(0)), QStringLiteral("Un-Seated Guests (4)\n"
                                                           "  Adler\n"
                                                           "    Sam Adler\n"
                                                           "  Peretz\n"
                                                           "    Noam Peretz\n"
                                                           "    Dana Peretz\n"
                                                           "    Lia Peretz\n"));
        QCOMPARE(shownTree(screen.tree(1)), QStringLiteral("Seated Guests (2)\n"
                                                           "  Cousins\n"
                                                           "    01:Eli Cohen\n"
                                                           "    02:\n    03:\n    04:\n"
                                                           "  Head\n"
                                                           "    01:\n    02:\n    03:Ruth Adler\n    04:\n"
                                                           "    05:\n    06:\n    07:\n    08:\n"
                                                           "  Kids\n"
                                                           "    01:\n    02:\n"));
        QVERIFY(!screen.treeItem(0, SeatingKeys::household(f.adler))->icon(0).isNull());
        QCOMPARE(shownGrid(screen.grid()), (QStringList{"Cousins|4|3|2", "Head|8|7|1", "Kids|2|2|3"}));
        QVERIFY(screen.grid()->isColumnHidden(4));
        QCOMPARE(screen.grid()->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("# Seats Available"));
        const QModelIndex available = screen.grid()->model()->index(0, 3);
        QVERIFY(!(available.flags() & Qt::ItemIsEditable));
        QCOMPARE(available.data(Qt::BackgroundRole).value<QBrush>(), QApplication::palette().button());
        QCOMPARE(screen.grid()->currentIndex().row(), 0);
        QCOMPARE(tablesBox(screen, "txtNumGuests"), QStringLiteral("6"));
        QCOMPARE(tablesBox(screen, "txtNumTables"), QStringLiteral("3"));
        QCOMPARE(tablesBox(screen, "txtNumSeats"), QStringLiteral("14"));
        QCOMPARE(tablesBox(screen, "txtNumAvailableSeats"), QStringLiteral("12"));
        QComboBox *highlight = tablesCombo(screen, "cboHighlight");
        QCOMPARE(highlight->count(), 4);
        QCOMPARE(highlight->currentText(), QStringLiteral("Highlight Off"));
        QCOMPARE(highlight->currentData().toInt(), 1);
        QCOMPARE(highlight->itemData(0).toInt(), 0);
        QVERIFY(f.toolEnabled("btnAdd"));
        QVERIFY(!f.toolEnabled("btnDelete"));
        QVERIFY(f.prompts.shown.isEmpty());
    }

    void noTrackedEventThenOptions_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("options cancelled") << false;
        QTest::newRow("options confirmed") << true;
    }
    void noTrackedEventThenOptions()
    {
        QFETCH(bool, confirmed);
        TablesAssignDb f;
        f.c.execute(QStringLiteral("UPDATE Parties SET TrackInvitations = 0"));
        frmTablesAssign &screen = f.open();
        QComboBox *parties = tablesCombo(screen, "cboParties");
        QCOMPARE(parties->count(), 0);
        QVERIFY(!f.toolEnabled("btnAdd"));
        QVERIFY(!f.toolEnabled("btnDelete"));
        QCOMPARE(shownTree(screen.tree(0)), QStringLiteral("UnSeated Guests\n"));
        QCOMPARE(shownTree(screen.tree(1)), QStringLiteral("Seated Guests\n"));
        QCOMPARE(screen.grid()->model()->rowCount(), 0);

        frmViewOptions::setFunction([confirmed](qint32 kind) { return kind == 2 && confirmed; });
        Q_EMIT eventsControl<QLabel>(screen, QStringLiteral("lblViewOptions"))->linkActivated(QStringLiteral("#"));
        QCOMPARE(parties->count(), confirmed ? 2 : 0);
        QCOMPARE(f.toolEnabled("btnAdd"), confirmed);
        QCOMPARE(screen.controller().loadedParty(), confirmed ? parties->currentData().toInt() : 0);
        QCOMPARE(screen.tree(1)->topLevelItem(0)->childCount() > 0, confirmed);
    }

    void toolsAddAndDeleteTables()
    {
        TablesAssignDb f;
        frmTablesAssign &screen = f.open();
        f.clickTool("btnAdd");
        QCOMPARE(shownGrid(screen.grid()).last(), QStringLiteral("Table 04|1|1|4"));
        QCOMPARE(screen.grid()->currentIndex().row(), 3);
        // The new table's name is what the user types next.
        QCOMPARE(screen.grid()->currentIndex().column(), int(SeatingController::NameColumn));
        QCOMPARE(screen.grid()->window()->focusWidget(), screen.grid());
        QVERIFY(f.toolEnabled("btnDelete"));
        QCOMPARE(screen.treeItem(1, QStringLiteral("TBL04SET01"))->text(0), QStringLiteral("01:"));
        QCOMPARE(tablesBox(screen, "txtNumTables"), QStringLiteral("4"));
        QCOMPARE(tablesBox(screen, "txtNumAvailableSeats"), QStringLiteral("13"));

        // The grid's current row names the table to delete: Head, where Ruth sits.
        screen.grid()->setCurrentIndex(screen.grid()->model()->index(1, 1));
        f.clickTool("btnDelete");
        QCOMPARE(shownGrid(screen.grid()), (QStringList{"Cousins|4|3|2", "Kids|2|2|3", "Table 04|1|1|4"}));
        QVERIFY(!screen.treeItem(1, QStringLiteral("TBL01")));
        QCOMPARE(screen.treeItem(0, SeatingKeys::guest(f.ruth))->parent(), screen.treeItem(0, SeatingKeys::household(f.adler)));
        QCOMPARE(screen.tree(0)->topLevelItem(0)->text(0), QStringLiteral("Un-Seated Guests (5)"));
        for (int i = 0; i < 3; ++i)
            f.clickTool("btnDelete");
        QVERIFY(!f.toolEnabled("btnDelete"));
        QCOMPARE(tablesBox(screen, "txtNumSeats"), QStringLiteral("0"));
        QVERIFY(f.window->activeScreen()->close());
        QCOMPARE(f.c.scalar(QStringLiteral("SELECT COUNT(*) FROM Tables WHERE PartyID = ?"), {f.spring}).toInt(), 0);
        QCOMPARE(f.storedSeat(f.spring, f.eli), qMakePair(0, 0));
    }

    void highlightMakesTheCategoryBold()
    {
        TablesAssignDb f;
        frmTablesAssign &screen = f.open();
        QComboBox *highlight = tablesCombo(screen, "cboHighlight");
        tablesChoose(highlight, highlight->findText(QStringLiteral("Friends")));
        QVERIFY(screen.treeItem(0, SeatingKeys::guest(f.sam))->font(0).bold());
        QVERIFY(screen.treeItem(0, SeatingKeys::household(f.adler))->font(0).bold());
        QVERIFY(screen.treeItem(1, QStringLiteral("TBL01SET03"))->font(0).bold());
        QVERIFY(!screen.treeItem(0, SeatingKeys::household(f.peretz))->font(0).bold());
        tablesChoose(highlight, highlight->count() - 1);
        QVERIFY(!shownTree(screen.tree(0)).contains(QLatin1Char('*')));
        QVERIFY(!shownTree(screen.tree(1)).contains(QLatin1Char('*')));
    }

    // Drops arriving at the trees' viewports: the target found by position, the trees following.
    void dropsOnTheTrees()
    {
        TablesAssignDb f;
        frmTablesAssign &screen = f.open();
        tablesDragAndDrop(screen, 0, SeatingKeys::household(f.peretz), 1, QStringLiteral("TBL02SET02"));
        QCOMPARE(screen.treeItem(1, QStringLiteral("TBL02SET02"))->text(0), QStringLiteral("02:Noam Peretz"));
        QCOMPARE(screen.treeItem(1, QStringLiteral("TBL02SET04"))->text(0), QStringLiteral("04:Lia Peretz"));
        QVERIFY(!screen.treeItem(0, SeatingKeys::household(f.peretz)));
        QCOMPARE(screen.tree(0)->topLevelItem(0)->childCount(), 1);
        QCOMPARE(shownGrid(screen.grid())[0], QStringLiteral("Cousins|4|0|2"));
        QCOMPARE(tablesBox(screen, "txtNumAvailableSeats"), QStringLiteral("9"));

        tablesDragAndDrop(screen, 1, QStringLiteral("TBL01SET03"), 0, QStringLiteral("Root"));
        QCOMPARE(screen.treeItem(1, QStringLiteral("TBL01SET03"))->text(0), QStringLiteral("03:"));
        QCOMPARE(screen.treeItem(0, SeatingKeys::guest(f.ruth))->parent(), screen.treeItem(0, SeatingKeys::household(f.adler)));

        tablesDragAndDrop(screen, 0, SeatingKeys::guest(f.sam), 1, QStringLiteral("Root"));
        QCOMPARE(f.prompts.texts(), QStringList{QStringLiteral("You can not seat a guest here!")});
        QVERIFY(screen.treeItem(0, SeatingKeys::guest(f.sam)));
        QVERIFY(!screen.controller().dragging());
    }

    // Return seats the un-seated tree's guest or household at the seated tree's chosen seat; the
    // focus then lands on the next guest to seat (after the one seated, else before it), or, with no
    // one left, on the seated tree, never on a tree without a current item.
    void seatingByKeysLeavesTheFocusOnAGuest_data()
    {
        QTest::addColumn<QStringList>("seated"); // un-seated guests' names, each seated by Return in turn
        QTest::addColumn<QString>("focusedTree");
        QTest::addColumn<QString>("current");
        QTest::newRow("a household's one guest") << QStringList{QStringLiteral("Sam Adler")} << QStringLiteral("tvwGuests0") << QStringLiteral("Noam Peretz");
        QTest::newRow("the last guest") << QStringList{QStringLiteral("Lia Peretz")} << QStringLiteral("tvwGuests0") << QStringLiteral("Dana Peretz");
        QTest::newRow("the last household") << QStringList{QStringLiteral("Peretz")} << QStringLiteral("tvwGuests0") << QStringLiteral("Sam Adler");
        QTest::newRow("no one left") << QStringList{QStringLiteral("Peretz"), QStringLiteral("Sam Adler")} << QStringLiteral("tvwGuests1")
                                     << QStringLiteral("05: Sam Adler");
    }
    void seatingByKeysLeavesTheFocusOnAGuest()
    {
        QFETCH(QStringList, seated);
        QFETCH(QString, focusedTree);
        QFETCH(QString, current);
        TablesAssignDb f;
        frmTablesAssign &screen = f.open();
        QTreeWidget *unseated = screen.tree(0);
        QTreeWidget *seatedTree = screen.tree(1);
        seatedTree->setCurrentItem(screen.treeItem(1, QStringLiteral("TBL01"))); // Head, with free seats
        for (const QString &name : std::as_const(seated)) {
            unseated->setFocus();
            QTRY_VERIFY(unseated->hasFocus());
            const QList<QTreeWidgetItem *> found = unseated->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
            QCOMPARE(found.size(), 1);
            unseated->setCurrentItem(found.first());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QVERIFY(unseated->findItems(name, Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
        }
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), focusedTree);
        const auto *tree = qobject_cast<QTreeWidget *>(QApplication::focusWidget());
        QVERIFY(tree->currentItem());
        QCOMPARE(tree->currentItem()->text(0), current);
        QVERIFY(tree->currentItem()->isSelected());
    }

    // Ctrl+Down moves the chosen seated guest to the next table: no caption is told changed while
    // its item has the focus but that of the seat the guest went to, then the focus is there.
    void movingToAnotherTableRenamesNoSeatInFocus()
    {
        TablesAssignDb f;
        frmTablesAssign &screen = f.open();
        QTreeWidget *seated = screen.tree(1);
        seated->setFocus();
        QTRY_VERIFY(seated->hasFocus());
        seated->setCurrentItem(screen.treeItem(1, QStringLiteral("TBL01SET03")));
        tablesRenamedInFocus().clear();
        tablesRecording = true;
        const auto stop = qScopeGuard([] { tablesRecording = false; });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(screen.treeItem(1, QStringLiteral("TBL01SET03"))->text(0), QStringLiteral("03:"));
        QCOMPARE(seated->currentItem()->text(0), QStringLiteral("01:Ruth Adler"));
        QCOMPARE(tablesRenamedInFocus(), QStringList());
    }

    void clicksLinkTreeAndGrid()
    {
        TablesAssignDb f;
        frmTablesAssign &screen = f.open();
        QTreeWidget *seated = screen.tree(1);
        QTest::mouseClick(seated->viewport(), Qt::LeftButton, {},
                          tablesItemCentre(seated, screen.treeItem(1, QStringLiteral("TBL03SET02"))));
        QCOMPARE(screen.grid()->currentIndex().row(), 2);

        screen.grid()->setFocus();
        QTRY_VERIFY(screen.grid()->hasFocus());
        QTest::keyClick(screen.grid(), Qt::Key_Up);
        QCOMPARE(screen.grid()->currentIndex().row(), 1);
        QCOMPARE(seated->currentItem(), screen.treeItem(1, QStringLiteral("TBL01")));
    }

    void cellEdits_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("row");
        QTest::newRow("name trimmed") << 1 << "  Top  " << QString() << "Top|8|7|1";
        QTest::newRow("blank name") << 1 << "   " << "A table name can not be blank!" << "Head|8|7|1";
        QTest::newRow("fewer seats") << 2 << "2" << QString() << "Head|2|2|1";
        QTest::newRow("letters dropped") << 2 << "1x0" << QString() << "Head|10|9|1";
        QTest::newRow("blank count") << 2 << "" << "The number of seats can not be blank!" << "Head|8|7|1";
    }
    void cellEdits()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, row);
        TablesAssignDb f;
        frmTablesAssign &screen = f.open();
        QTableView *grid = screen.grid();
        const QModelIndex cell = grid->model()->index(1, column); // Head's row, after Cousins
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        auto *editor = grid->findChild<QLineEdit *>(QStringLiteral("vsfTablesEditor"));
        QVERIFY(editor);
        editor->clear();
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor commits on a queued call, and a refused edit opens its editor again on another.
        QApplication::processEvents();
        QApplication::processEvents();
        QCOMPARE(f.prompts.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        // The row stays current, moved to the place of its table's new name.
        QCOMPARE(shownGrid(grid)[grid->currentIndex().row()], row);
        QCOMPARE(screen.treeItem(1, QStringLiteral("TBL01"))->text(0), row.section(QLatin1Char('|'), 0, 0));
        QLineEdit *reopened = tablesOpenEditor(grid);
        QCOMPARE(reopened != nullptr, !message.isEmpty());
        if (!message.isEmpty())
            QCOMPARE(reopened->text(), typed);
        if (column == 2 && row.startsWith(QLatin1String("Head|2")))
            QCOMPARE(screen.treeItem(0, SeatingKeys::guest(f.ruth))->text(0), QStringLiteral("Ruth Adler"));
    }

    // A name pasted into the table's cell is cut to what a table name holds, told once, and stored so.
    void pastedTableNameCut()
    {
        TablesAssignDb f;
        frmTablesAssign &screen = f.open();
        QTableView *grid = screen.grid();
        const QModelIndex cell = grid->model()->index(1, 1); // Head's row, after Cousins
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        auto *editor = grid->findChild<QLineEdit *>(QStringLiteral("vsfTablesEditor"));
        QVERIFY(editor);
        QString pasted;
        for (int i = 0; pasted.size() < 300; ++i)
            pasted += QString::number(i % 10);
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents(); // the editor commits on a queued call
        QCOMPARE(f.prompts.texts(),
                 QStringList{QStringLiteral("The text pasted into Table Name was cut to 50 characters, as many as the field holds.")});
        QCOMPARE(shownGrid(grid)[grid->currentIndex().row()].section(QLatin1Char('|'), 0, 0), pasted.left(50));
        QVERIFY(f.window->activeScreen()->close()); // stored as the screen closes
        const QString stored =
            f.c.scalar(QStringLiteral("SELECT TableName FROM Tables WHERE PartyID = ? AND TableID = 1"), {f.spring}).toString();
        QCOMPARE(stored, pasted.left(50));
    }

    // An edit still open when the screen closes: a valid one is applied and saved, a refused one
    // keeps the screen open with its editor.
    void closingWithAnOpenEdit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("closed");
        QTest::newRow("valid name") << "Top" << true;
        QTest::newRow("blank name") << " " << false;
    }
    void closingWithAnOpenEdit()
    {
        QFETCH(QString, typed);
        QFETCH(bool, closed);
        TablesAssignDb f;
        frmTablesAssign &screen = f.open();
        QTableView *grid = screen.grid();
        const QModelIndex cell = grid->model()->index(1, 1); // Head's row, after Cousins
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        auto *editor = grid->findChild<QLineEdit *>(QStringLiteral("vsfTablesEditor"));
        QVERIFY(editor);
        editor->setText(typed);
        QCOMPARE(f.window->activeScreen()->close(), closed);
        const QString stored =
            f.c.scalar(QStringLiteral("SELECT TableName FROM Tables WHERE PartyID = ? AND TableID = 1"), {f.spring}).toString();
        QCOMPARE(stored, closed ? typed : QStringLiteral("Head"));
        if (!closed) {
            QCOMPARE(f.prompts.texts(), QStringList{QStringLiteral("A table name can not be blank!")});
            QCOMPARE(f.window->activeScreen(), &screen);
            QVERIFY(tablesOpenEditor(grid));
        }
    }

    void switchingEventsSavesTheOneLeft()
    {
        TablesAssignDb f;
        f.c.execute(QStringLiteral("UPDATE Parties SET TrackInvitations = -1"));
        frmTablesAssign &screen = f.open();
        QComboBox *parties = tablesCombo(screen, "cboParties");
        tablesChoose(parties, parties->findData(f.spring));
        tablesDragAndDrop(screen, 0, SeatingKeys::guest(f.sam), 1, QStringLiteral("TBL03"));
        // A guest seated from the unseated tree has a blank after the colon until the next load.
        const QString seatedBefore = shownTree(screen.tree(1)).replace(QStringLiteral(": "), QStringLiteral(":"));
        tablesChoose(parties, parties->findData(f.autumn));
        QCOMPARE(f.storedSeat(f.spring, f.sam), qMakePair(3, 1));
        QCOMPARE(shownGrid(screen.grid()), QStringList{"Other|6|6|5"});
        tablesChoose(parties, parties->findData(f.spring));
        QCOMPARE(shownTree(screen.tree(1)), seatedBefore);
        QCOMPARE(tablesCombo(screen, "cboHighlight")->currentText(), QStringLiteral("Highlight Off"));
    }

    // A save refused by the database keeps the event left in the picker and on screen.
    void failedSaveKeepsTheEvent()
    {
        TablesAssignDb f;
        f.c.execute(QStringLiteral("UPDATE Parties SET TrackInvitations = -1"));
        frmTablesAssign &screen = f.open();
        QComboBox *parties = tablesCombo(screen, "cboParties");
        tablesChoose(parties, parties->findData(f.spring));
        tablesDragAndDrop(screen, 0, SeatingKeys::guest(f.sam), 1, QStringLiteral("TBL03"));
        const QString seated = shownTree(screen.tree(1));
        f.c.execute(QStringLiteral("CREATE TRIGGER tables_assign_fails BEFORE INSERT ON Tables "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        const QString before = f.stored();
        tablesChoose(parties, parties->findData(f.autumn));
        QCOMPARE(f.prompts.shown.size(), 1);
        QVERIFY(f.prompts.shown[0].text.startsWith(QStringLiteral("The seating could not be saved; nothing was changed.")));
        QCOMPARE(parties->currentData().toInt(), f.spring);
        QCOMPARE(shownTree(screen.tree(1)), seated);
        QCOMPARE(f.stored(), before);
        QVERIFY(!f.window->activeScreen()->close());
        f.c.execute(QStringLiteral("DROP TRIGGER tables_assign_fails"));
        QVERIFY(f.window->activeScreen()->close());
        QCOMPARE(f.storedSeat(f.spring, f.sam), qMakePair(3, 1));
    }
};

QObject *createTablesAssignScreenTest()
{
    return new TablesAssignScreenTest;
}

#include "tst_frmtablesassign.moc"
