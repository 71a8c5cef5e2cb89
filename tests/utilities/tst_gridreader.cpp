// What a screen reader is told of a grid: the columns that show, their headings, the ticks and
// the current cell, read through the toolkit's accessibility interfaces.

#include "widgets/gridreader.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QListView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

namespace {

struct HeardEvent
{
    QAccessible::Event type;
    QString cell; // the name of the cell the event names, if any
};

QList<HeardEvent> heard;

void recordEvent(QAccessibleEvent *event)
{
    QAccessibleInterface *about = event->child() >= 0 ? event->accessibleInterface() : nullptr;
    heard << HeardEvent{event->type(), about ? about->text(QAccessible::Name) : QString()};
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

    void aGridWithoutRowsStillHasItsHeadings()
    {
        GuestGrid grid;
        grid.rows.removeRows(0, grid.rows.rowCount());
        grid.view.show();
        QCOMPARE(grid.reader()->tableInterface()->rowCount(), 0);
        QCOMPARE(childNames(grid.reader(), QAccessible::ColumnHeader), (QStringList{QStringLiteral("Name"), QStringLiteral("Attending?"), QStringLiteral("Note")}));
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

    // The current cell is told, past the hidden key, while the grid has the focus; never without it.
    void aGridTellsItsCurrentCellOnlyWithTheFocus()
    {
        if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
            QSKIP("needs the accessibility bus: tst_gridreader_atspi runs it with one");
        QTRY_VERIFY(QAccessible::isActive());
        QWidget window;
        auto *field = new QWidget(&window);
        field->setFocusPolicy(Qt::StrongFocus);
        GuestGrid grid;
        grid.view.setParent(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const auto toldCells = [] {
            QStringList told;
            for (const HeardEvent &event : std::as_const(heard)) {
                if (event.type == QAccessible::Focus)
                    told << event.cell;
            }
            heard.clear();
            return told;
        };
        field->setFocus();
        heard.clear();
        grid.view.setCurrentIndex(grid.rows.index(1, 1));
        QCOMPARE(toldCells(), QStringList());

        grid.view.setFocus();
        heard.clear();
        grid.view.setCurrentIndex(grid.rows.index(0, 1));
        QCOMPARE(toldCells(), QStringList{QStringLiteral("Ann")});
        grid.rows.item(1, 3)->setText(QStringLiteral("vegan"));
        grid.view.setCurrentIndex(grid.rows.index(1, 3));
        QCOMPARE(toldCells(), QStringList{QStringLiteral("vegan")});
    }
};

QTEST_MAIN(TestGridReader)
#include "tst_gridreader.moc"
