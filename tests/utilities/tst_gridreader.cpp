// What a screen reader is told of a grid: the columns that show, their headings, the ticks and
// the current cell, read through the toolkit's accessibility interfaces.

#include "widgets/gridreader.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include <optional>

namespace {

struct HeardEvent
{
    QAccessible::Event type;
    QString cell; // the name of the cell the event names, if any
    QObject *object = nullptr;
};

QList<HeardEvent> heard;

void recordEvent(QAccessibleEvent *event)
{
    // An event names a cell by its child number, or by the cell's own interface (which has no object).
    QAccessibleInterface *about = event->child() >= 0 || !event->object() ? event->accessibleInterface() : nullptr;
    heard << HeardEvent{event->type(), about ? about->text(QAccessible::Name) : QString(), event->object()};
}

// Guests under a hidden key column: the key, a name, a tick, a note.
struct GuestGrid
{
    QStandardItemModel rows{0, 4};
    QTableView view;

    GuestGrid()
    {
        rows.setHorizontalHeaderLabels({QStringLiteral("GuestID"), QStringLiteral("Name"), QStringLiteral("Attending?"), QStringLiteral("Note")});
        addGuest(7, QStringLiteral("Ann"), false);
        addGuest(8, QStringLiteral("Ben"), true);
        view.setModel(&rows);
        view.setColumnHidden(0, true);
        view.verticalHeader()->hide();
        view.resize(400, 200);
    }
    void addGuest(int id, const QString &name, bool attending)
    {
        auto *tick = new QStandardItem;
        tick->setCheckable(true);
        tick->setCheckState(attending ? Qt::Checked : Qt::Unchecked);
        rows.appendRow({new QStandardItem(QString::number(id)), new QStandardItem(name), tick, new QStandardItem});
    }
    QAccessibleInterface *reader() { return QAccessible::queryAccessibleInterface(&view); }
};

// Tables and the guests seated at them, each table a branch of its guests, beside a hidden key: a
// name, the key, a tick.
struct SeatingTree
{
    QStandardItemModel rows{0, 3};
    QTreeView view;

    SeatingTree()
    {
        rows.setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("TableID"), QStringLiteral("Attending?")});
        QStandardItem *first = addRow(rows.invisibleRootItem(), QStringLiteral("Table 1"), 1);
        addRow(first, QStringLiteral("Ann"), 0, Qt::Unchecked);
        addRow(first, QStringLiteral("Ben"), 0, Qt::Checked);
        addRow(rows.invisibleRootItem(), QStringLiteral("Table 2"), 2);
        view.setModel(&rows);
        view.setColumnHidden(1, true);
        view.resize(400, 300);
    }
    static QStandardItem *addRow(QStandardItem *under, const QString &name, int tableId, std::optional<Qt::CheckState> tick = {})
    {
        auto *item = new QStandardItem(name);
        auto *ticked = new QStandardItem;
        if (tick) {
            ticked->setCheckable(true);
            ticked->setCheckState(*tick);
        }
        under->appendRow({item, new QStandardItem(tableId ? QString::number(tableId) : QString()), ticked});
        return item;
    }
    QModelIndex guest(int row) const { return rows.index(row, 0, rows.index(0, 0)); }
    QAccessibleInterface *reader() { return QAccessible::queryAccessibleInterface(&view); }
};

// The names of the cells the recorded events of the kind name.
QStringList toldCells(QAccessible::Event type)
{
    QStringList told;
    for (const HeardEvent &event : std::as_const(heard)) {
        if (event.type == type)
            told << event.cell;
    }
    return told;
}

// Shows the view in the window beside a field that can take the focus from it; the field once the
// window is active, else none.
QWidget *showBesideAField(QWidget &window, QAbstractItemView &view)
{
    auto *field = new QWidget(&window);
    field->setFocusPolicy(Qt::StrongFocus);
    view.setParent(&window);
    window.show();
    return QTest::qWaitForWindowActive(&window) ? field : nullptr;
}

QStringList childNames(QAccessibleInterface *grid, QAccessible::Role role)
{
    QStringList names;
    for (int i = 0; i < grid->childCount(); ++i) {
        if (QAccessibleInterface *child = grid->child(i); child && child->role() == role)
            names << child->text(QAccessible::Name);
    }
    return names;
}

} // namespace

class TestGridReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QAccessible::installUpdateHandler(recordEvent);
        GridReader::install();
    }

    void onlyTheShownColumnsAreColumns()
    {
        GuestGrid grid;
        grid.view.horizontalHeader()->moveSection(3, 1); // Note shows first
        grid.view.show();
        QAccessibleTableInterface *table = grid.reader()->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->columnCount(), 3);
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(childNames(grid.reader(), QAccessible::ColumnHeader), (QStringList{QStringLiteral("Note"), QStringLiteral("Name"), QStringLiteral("Attending?")}));
        QCOMPARE(table->columnDescription(1), QStringLiteral("Name"));
        QAccessibleInterface *ben = table->cellAt(1, 1);
        QCOMPARE(ben->text(QAccessible::Name), QStringLiteral("Ben"));
        QAccessibleTableCellInterface *place = ben->tableCellInterface();
        QCOMPARE(place->columnIndex(), 1);
        QCOMPARE(place->rowIndex(), 1);
        QCOMPARE(place->columnHeaderCells().value(0)->text(QAccessible::Name), QStringLiteral("Name"));
        QCOMPARE(grid.reader()->indexOfChild(ben), 3 + 3 + 1);
        QCOMPARE(grid.reader()->child(grid.reader()->indexOfChild(ben)), ben);
        // Every child is a shown heading or cell: no key is heard.
        for (int i = 0; i < grid.reader()->childCount(); ++i)
            QVERIFY(!QStringList({QStringLiteral("GuestID"), QStringLiteral("7"), QStringLiteral("8")}).contains(grid.reader()->child(i)->text(QAccessible::Name)));
    }

    void aTickIsHeardAsCheckedOrNot_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("checked");
        QTest::newRow("not attending") << 0 << false;
        QTest::newRow("attending") << 1 << true;
    }
    void aTickIsHeardAsCheckedOrNot()
    {
        QFETCH(int, row);
        QFETCH(bool, checked);
        GuestGrid grid;
        grid.view.show();
        QAccessibleInterface *tick = grid.reader()->tableInterface()->cellAt(row, 1);
        QVERIFY(tick->state().checkable);
        QCOMPARE(bool(tick->state().checked), checked);
        QCOMPARE(tick->text(QAccessible::Name), QStringLiteral("Attending?")); // no words of its own
        QVERIFY(!grid.reader()->tableInterface()->cellAt(row, 0)->state().checkable);

        grid.rows.item(row, 2)->setCheckState(checked ? Qt::Unchecked : Qt::Checked);
        QCOMPARE(bool(tick->state().checked), !checked);
    }

    // A tick the program keeps, which the user cannot change, is still a check box, read-only.
    void aTickTheProgramKeepsIsAReadOnlyCheckBox()
    {
        GuestGrid grid;
        grid.rows.item(1, 2)->setCheckable(false); // still says it is ticked
        grid.view.show();
        QAccessibleInterface *kept = grid.reader()->tableInterface()->cellAt(1, 1);
        QCOMPARE(kept->role(), QAccessible::CheckBox);
        QVERIFY(kept->state().checkable && kept->state().checked && kept->state().readOnly);
        QCOMPARE(kept->text(QAccessible::Name), QStringLiteral("Attending?"));
        QVERIFY(!grid.reader()->tableInterface()->cellAt(0, 1)->state().readOnly);
    }

    // A column without a heading whose cells show nothing (a row's marker) is named by its row, never
    // a silent stop; a blank cell under a heading stays blank.
    void aMarkerColumnIsNamedByItsRow()
    {
        GuestGrid grid;
        grid.rows.insertColumn(0);
        grid.rows.setHorizontalHeaderItem(0, new QStandardItem(QString()));
        grid.view.setColumnHidden(1, true); // the key, as before
        grid.view.show();
        QAccessibleTableInterface *table = grid.reader()->tableInterface();
        QCOMPARE(table->columnCount(), 4);
        QCOMPARE(table->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("Ann"));
        QCOMPARE(table->cellAt(1, 0)->text(QAccessible::Name), QStringLiteral("Ben"));
        QCOMPARE(table->cellAt(0, 3)->text(QAccessible::Name), QString()); // a note not written
    }

    void aGridWithoutRowsStillHasItsHeadings()
    {
        GuestGrid grid;
        grid.rows.removeRows(0, grid.rows.rowCount());
        grid.view.show();
        QCOMPARE(grid.reader()->tableInterface()->rowCount(), 0);
        QCOMPARE(childNames(grid.reader(), QAccessible::ColumnHeader), (QStringList{QStringLiteral("Name"), QStringLiteral("Attending?"), QStringLiteral("Note")}));
    }

    // A heading the grid shows on two lines is read as one.
    void aHeadingOfTwoLinesIsReadAsOne()
    {
        GuestGrid grid;
        grid.rows.setHorizontalHeaderItem(3, new QStandardItem(QStringLiteral("Balance\nDue")));
        grid.view.show();
        QCOMPARE(childNames(grid.reader(), QAccessible::ColumnHeader).value(2), QStringLiteral("Balance Due"));
        QCOMPARE(grid.reader()->tableInterface()->columnDescription(2), QStringLiteral("Balance Due"));
    }

    // A list, or a table whose header is hidden, has no heading: none is made up ("1").
    void noHeadingWhereNoneShows()
    {
        QStandardItemModel names;
        for (const QString &name : {QStringLiteral("Ann"), QStringLiteral("Ben")})
            names.appendRow(new QStandardItem(name));
        QListView list;
        list.setModel(&names);
        QTableView table;
        table.setModel(&names);
        table.horizontalHeader()->hide();
        table.verticalHeader()->hide();
        list.show();
        table.show();
        for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(&list), static_cast<QAbstractItemView *>(&table)}) {
            QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(view);
            QCOMPARE(reader->childCount(), 2);
            QCOMPARE(reader->tableInterface()->columnDescription(0), QString());
            QCOMPARE(reader->child(0)->text(QAccessible::Name), QStringLiteral("Ann"));
            QVERIFY(reader->child(0)->tableCellInterface()->columnHeaderCells().isEmpty());
        }
    }

    // A table whose header is hidden, whose model says what each column holds for a reader (the
    // import's rows under the column names chosen above them), heads each cell by those words, a
    // heading that shows nowhere and so is no child; a column it says nothing of has none. Its new
    // words are told as the heading's new name.
    void aHiddenHeaderHeadsByWhatTheModelSays()
    {
        GuestGrid grid;
        grid.view.horizontalHeader()->hide();
        grid.rows.setHeaderData(1, Qt::Horizontal, QStringLiteral("First"), Qt::AccessibleTextRole);
        grid.view.show();
        QAccessibleTableInterface *table = grid.reader()->tableInterface();
        QCOMPARE(grid.reader()->childCount(), 2 * 3);
        QCOMPARE(table->columnDescription(0), QStringLiteral("First"));
        QCOMPARE(table->columnDescription(2), QString());
        QAccessibleInterface *ann = table->cellAt(0, 0);
        QCOMPARE(ann->text(QAccessible::Name), QStringLiteral("Ann"));
        const QList<QAccessibleInterface *> headings = ann->tableCellInterface()->columnHeaderCells();
        QCOMPARE(headings.size(), 1);
        QAccessibleInterface *heading = headings.first();
        QCOMPARE(heading->text(QAccessible::Name), QStringLiteral("First"));
        QCOMPARE(heading->role(), QAccessible::ColumnHeader);
        QVERIFY(heading->state().invisible);
        QCOMPARE(grid.reader()->indexOfChild(heading), -1);
        QVERIFY(table->cellAt(0, 2)->tableCellInterface()->columnHeaderCells().isEmpty()); // the note's
        QVERIFY(table->cellAt(0, 2)->tableCellInterface()->rowHeaderCells().isEmpty());

        heard.clear();
        grid.rows.setHeaderData(1, Qt::Horizontal, QStringLiteral("Last Name"), Qt::AccessibleTextRole);
        QCOMPARE(toldCells(QAccessible::NameChanged), QStringList{QStringLiteral("Last Name")});
        QCOMPARE(heading->text(QAccessible::Name), QStringLiteral("Last Name"));
        // A heading the header shows is told renamed too.
        grid.view.horizontalHeader()->show();
        QAccessibleInterface *note = table->cellAt(0, 2)->tableCellInterface()->columnHeaderCells().value(0);
        QVERIFY(note);
        QCOMPARE(note->text(QAccessible::Name), QStringLiteral("Note"));
        heard.clear();
        grid.rows.setHeaderData(3, Qt::Horizontal, QStringLiteral("Diet"));
        QCOMPARE(toldCells(QAccessible::NameChanged), QStringList{QStringLiteral("Diet")});
    }

    // A tree is read as one: its shown columns, a heading only where its header shows, its rows the
    // items it shows in their order, each telling whether its branch opens and is open.
    // Where both headers show, the corner above the row headings is a heading of nothing, never a
    // missing child.
    void theCornerOfBothHeadersIsAHeading()
    {
        GuestGrid grid;
        grid.view.verticalHeader()->show();
        QAccessibleInterface *corner = grid.reader()->child(0);
        QVERIFY(corner);
        QCOMPARE(corner->role(), QAccessible::ColumnHeader);
        QCOMPARE(corner->text(QAccessible::Name), QString());
        QCOMPARE(grid.reader()->indexOfChild(corner), 0);
        QCOMPARE(grid.reader()->child(1)->text(QAccessible::Name), QStringLiteral("Name"));
    }

    void aTreeIsReadAsATree_data()
    {
        QTest::addColumn<bool>("headed");
        QTest::newRow("header shown") << true;
        QTest::newRow("header hidden") << false;
    }
    void aTreeIsReadAsATree()
    {
        QFETCH(bool, headed);
        SeatingTree tree;
        tree.view.setHeaderHidden(!headed);
        tree.view.show();
        QAccessibleInterface *reader = tree.reader();
        QCOMPARE(reader->role(), QAccessible::Tree);
        QAccessibleTableInterface *table = reader->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->columnCount(), 2);
        QCOMPARE(table->rowCount(), 2);
        QAccessibleInterface *first = table->cellAt(0, 0);
        QCOMPARE(first->text(QAccessible::Name), QStringLiteral("Table 1"));
        QCOMPARE(first->role(), QAccessible::TreeItem);
        QVERIFY(first->state().expandable && first->state().collapsed && !first->state().expanded);
        const QStringList headings = headed ? QStringList{QStringLiteral("Name"), QStringLiteral("Attending?")} : QStringList();
        QCOMPARE(childNames(reader, QAccessible::ColumnHeader), headings);
        QCOMPARE(table->columnDescription(0), headed ? QStringLiteral("Name") : QString());
        QCOMPARE(first->tableCellInterface()->columnHeaderCells().size(), headed ? 1 : 0);

        tree.view.expand(tree.rows.index(0, 0));
        QCOMPARE(table->rowCount(), 4);
        first = table->cellAt(0, 0); // a new object, read afresh
        QVERIFY(first->state().expanded && !first->state().collapsed);
        QCOMPARE(childNames(reader, QAccessible::TreeItem),
                 (QStringList{QStringLiteral("Table 1"), QString(), QStringLiteral("Ann"), QStringLiteral("Ben"), QStringLiteral("Table 2"), QString()}));
        QAccessibleInterface *ben = table->cellAt(2, 0);
        QCOMPARE(ben->text(QAccessible::Name), QStringLiteral("Ben"));
        QVERIFY(!ben->state().expandable);
        QCOMPARE(ben->tableCellInterface()->rowIndex(), 2);
        QCOMPARE(reader->child(reader->indexOfChild(ben)), ben);
        QAccessibleInterface *tick = table->cellAt(2, 1);
        QCOMPARE(tick->role(), QAccessible::CheckBox);
        QVERIFY(tick->state().checkable && tick->state().checked);
        QVERIFY(!table->cellAt(1, 1)->state().checked);
        for (int i = 0; i < reader->childCount(); ++i)
            QVERIFY(!QStringList({QStringLiteral("TableID"), QStringLiteral("1"), QStringLiteral("2")}).contains(reader->child(i)->text(QAccessible::Name)));

        // A hidden row is no row; a closed branch's items are gone, the others keep their place.
        tree.view.setRowHidden(0, tree.rows.index(0, 0), true);
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(table->cellAt(1, 0), ben);
        tree.view.collapse(tree.rows.index(0, 0));
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->cellAt(1, 0)->text(QAccessible::Name), QStringLiteral("Table 2"));
        QCOMPARE(reader->indexOfChild(ben), -1);
    }

    // A branch opened or closed is told as its item's change, the item then telling how it stands.
    void aBranchOpenedOrClosedIsTold()
    {
        SeatingTree tree;
        QAccessibleInterface *reader = tree.reader();
        QVERIFY(reader);
        const QModelIndex table = tree.rows.index(0, 0);
        heard.clear();
        tree.view.expand(table);
        QCOMPARE(toldCells(QAccessible::StateChanged), QStringList{QStringLiteral("Table 1")});
        QVERIFY(reader->tableInterface()->cellAt(0, 0)->state().expanded);
        heard.clear();
        tree.view.collapse(table);
        QCOMPARE(toldCells(QAccessible::StateChanged), QStringList{QStringLiteral("Table 1")});
        QVERIFY(reader->tableInterface()->cellAt(0, 0)->state().collapsed);
    }

    // Items that come or go where the tree shows them are told as its children added or removed,
    // each shown cell of their rows, so that a reader keeping the tree's children keeps as many as
    // the tree has; items of a closed branch are no children to tell.
    void aTreesItemsThatComeAndGoAreTold_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("removed");
        const QString tick = QStringLiteral("Attending?"); // an empty tick is named by its column
        QTest::newRow("an item added to an open branch") << QStringLiteral("add to open") << QStringList{QStringLiteral("Cy"), tick} << QStringList();
        QTest::newRow("an item added to a closed branch") << QStringLiteral("add to closed") << QStringList() << QStringList();
        QTest::newRow("an item removed from an open branch") << QStringLiteral("remove guest") << QStringList() << QStringList{QStringLiteral("Ann"), tick};
        QTest::newRow("a branch removed with its items") << QStringLiteral("remove table")  << QStringList()
                                                         << QStringList{QStringLiteral("Table 1"), QString(), QStringLiteral("Ann"), tick, QStringLiteral("Ben"), tick};
        QTest::newRow("a branch opened") << QStringLiteral("expand") << QStringList{QStringLiteral("Ann"), tick, QStringLiteral("Ben"), tick} << QStringList();
        QTest::newRow("a branch closed") << QStringLiteral("collapse") << QStringList() << QStringList{QStringLiteral("Ann"), tick, QStringLiteral("Ben"), tick};
    }
    void aTreesItemsThatComeAndGoAreTold()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, added);
        QFETCH(QStringList, removed);
        SeatingTree tree;
        QVERIFY(tree.reader());
        const QModelIndex first = tree.rows.index(0, 0);
        if (change != QLatin1String("expand") && change != QLatin1String("add to closed"))
            tree.view.expand(first);
        const int childrenBefore = tree.reader()->childCount();
        heard.clear();
        if (change.startsWith(QLatin1String("add")))
            SeatingTree::addRow(tree.rows.item(0, 0), QStringLiteral("Cy"), 0, Qt::Unchecked);
        else if (change == QLatin1String("remove guest"))
            tree.rows.item(0, 0)->removeRow(0);
        else if (change == QLatin1String("remove table"))
            tree.rows.removeRow(0);
        else if (change == QLatin1String("expand"))
            tree.view.expand(first);
        else
            tree.view.collapse(first);
        QCOMPARE(toldCells(QAccessible::ObjectCreated), added);
        QCOMPARE(toldCells(QAccessible::ObjectDestroyed), removed);
        QCOMPARE(tree.reader()->childCount() - childrenBefore, int(added.size() - removed.size()));
    }

    // The current cell is told, past the hidden key, while the grid has the focus; never without it.
    void aGridTellsItsCurrentCellOnlyWithTheFocus()
    {
        if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
            QSKIP("needs the accessibility bus: tst_gridreader_atspi runs it with one");
        QTRY_VERIFY(QAccessible::isActive());
        QWidget window;
        GuestGrid grid;
        QWidget *field = showBesideAField(window, grid.view);
        QVERIFY(field);
        field->setFocus();
        heard.clear();
        grid.view.setCurrentIndex(grid.rows.index(1, 1));
        QCOMPARE(toldCells(QAccessible::Focus), QStringList());

        grid.view.setFocus();
        heard.clear();
        grid.view.setCurrentIndex(grid.rows.index(0, 1));
        QCOMPARE(toldCells(QAccessible::Focus), QStringList{QStringLiteral("Ann")});
        grid.rows.item(1, 3)->setText(QStringLiteral("vegan"));
        heard.clear();
        grid.view.setCurrentIndex(grid.rows.index(1, 3));
        QCOMPARE(toldCells(QAccessible::Focus), QStringList{QStringLiteral("vegan")});

        // A whole row chosen is told by its first shown cell, not its hidden key.
        grid.view.setSelectionBehavior(QAbstractItemView::SelectRows);
        heard.clear();
        grid.view.selectRow(0);
        QCOMPARE(toldCells(QAccessible::SelectionAdd), QStringList{QStringLiteral("Ann")});
    }

    // A cell's change, by the program or the user, is told as the cell's own change: its name, and a
    // tick's checked state, so that a reader that keeps what it heard says the new value.
    void aChangedCellIsToldAsItsOwnChange()
    {
        if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
            QSKIP("needs the accessibility bus: tst_gridreader_atspi runs it with one");
        QTRY_VERIFY(QAccessible::isActive());
        QWidget window;
        GuestGrid grid;
        QVERIFY(showBesideAField(window, grid.view));
        heard.clear();
        grid.rows.item(0, 3)->setText(QStringLiteral("vegan"));
        QCOMPARE(toldCells(QAccessible::NameChanged), QStringList{QStringLiteral("vegan")});
        QCOMPARE(toldCells(QAccessible::StateChanged), QStringList());
        heard.clear();
        grid.rows.item(1, 2)->setCheckState(Qt::Unchecked);
        QCOMPARE(toldCells(QAccessible::NameChanged), QStringList{QStringLiteral("Attending?")});
        QCOMPARE(toldCells(QAccessible::StateChanged), QStringList{QStringLiteral("Attending?")});
        QVERIFY(!grid.reader()->tableInterface()->cellAt(1, 1)->state().checked);
        // A change of the hidden key is no cell's.
        heard.clear();
        grid.rows.item(0, 0)->setText(QStringLiteral("70"));
        QCOMPARE(toldCells(QAccessible::NameChanged), QStringList());

    }

    // A tree's item renamed under its branch is told as that item's change; an item whose branch
    // lost its last item, which a reader kept as open, is met as a new object read afresh (the
    // toolkit's bridge tells no change of an expanded state).
    void aTreeItemsChangeToldAsAReaderKeepsThem()
    {
        if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
            QSKIP("needs the accessibility bus: tst_gridreader_atspi runs it with one");
        QTRY_VERIFY(QAccessible::isActive());
        QWidget window;
        SeatingTree tree;
        QVERIFY(showBesideAField(window, tree.view));
        tree.view.expand(tree.rows.index(0, 0));
        QAccessibleTableInterface *table = tree.reader()->tableInterface();
        QCOMPARE(table->cellAt(2, 0)->text(QAccessible::Name), QStringLiteral("Ben"));
        heard.clear();
        tree.rows.itemFromIndex(tree.guest(1))->setText(QStringLiteral("Ben Katz"));
        QCOMPARE(toldCells(QAccessible::NameChanged), QStringList{QStringLiteral("Ben Katz")});

        const QAccessible::Id heardOpen = QAccessible::uniqueId(table->cellAt(0, 0));
        QVERIFY(table->cellAt(0, 0)->state().expanded);
        tree.rows.item(0, 0)->removeRows(0, 2);
        QAccessibleInterface *emptied = table->cellAt(0, 0);
        QCOMPARE(emptied->text(QAccessible::Name), QStringLiteral("Table 1"));
        QVERIFY(!emptied->state().expandable && !emptied->state().expanded);
        QVERIFY2(QAccessible::uniqueId(emptied) != heardOpen, "the item a reader heard open is the same object");
    }

    // A caption's new words are told as its field's new name; a field named otherwise is not told.
    void aCaptionsNewWordsRenameItsField()
    {
        if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
            QSKIP("needs the accessibility bus: tst_gridreader_atspi runs it with one");
        QTRY_VERIFY(QAccessible::isActive());
        QWidget window;
        auto *caption = new QLabel(QStringLiteral("Backup data to file:"), &window);
        auto *file = new QLineEdit(&window);
        caption->setBuddy(file);
        auto *named = new QLineEdit(&window);
        named->setAccessibleName(QStringLiteral("Notes"));
        auto *other = new QLabel(QStringLiteral("Notes:"), &window);
        other->setBuddy(named);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        heard.clear();
        caption->setText(QStringLiteral("Restore data from file:"));
        other->setText(QStringLiteral("More notes:"));
        QList<QObject *> renamed;
        for (const HeardEvent &event : std::as_const(heard)) {
            if (event.type == QAccessible::NameChanged)
                renamed << event.object;
        }
        QVERIFY(renamed.contains(file));
        QVERIFY(!renamed.contains(named));
        QCOMPARE(QAccessible::queryAccessibleInterface(file)->text(QAccessible::Name), QStringLiteral("Restore data from file:"));
    }

    // A tree tells the item it moves to, in an open branch too, only while it has the focus.
    void aTreeTellsItsCurrentItemOnlyWithTheFocus()
    {
        if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
            QSKIP("needs the accessibility bus: tst_gridreader_atspi runs it with one");
        QTRY_VERIFY(QAccessible::isActive());
        QWidget window;
        SeatingTree tree;
        tree.view.expandAll();
        QWidget *field = showBesideAField(window, tree.view);
        QVERIFY(field);
        field->setFocus();
        heard.clear();
        tree.view.setCurrentIndex(tree.guest(1));
        QCOMPARE(toldCells(QAccessible::Focus), QStringList());

        tree.view.setFocus();
        heard.clear();
        tree.view.setCurrentIndex(tree.guest(0));
        QCOMPARE(toldCells(QAccessible::Focus), QStringList{QStringLiteral("Ann")});
        QCOMPARE(toldCells(QAccessible::SelectionAdd), QStringList{QStringLiteral("Ann")});
        heard.clear();
        tree.view.setCurrentIndex(tree.rows.index(1, 0));
        QCOMPARE(toldCells(QAccessible::Focus), QStringList{QStringLiteral("Table 2")});
    }
};

QTEST_MAIN(TestGridReader)
#include "tst_gridreader.moc"
