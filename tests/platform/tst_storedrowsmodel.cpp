#include "platform/dberror.h"
#include "platform/storedrowsmodel.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace {

// A list of names whose stored copies the test stands in for: deleting or writing one whose name
// is "locked" fails as the database would.
class LockedNamesModel : public StoredRowsModel<QString>
{
public:
    explicit LockedNamesModel(const QStringList &names) : StoredRowsModel({QStringLiteral("Name")}, nullptr)
    {
        for (const QString &name : names)
            appendRow(name);
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        return holdsRow(index) && role == Qt::DisplayRole ? QVariant(m_rows.at(index.row())) : QVariant();
    }

    int remove(int row)
    {
        return removeStoredRow(row, lastBecomesPrevious, [](const QString &name) { failIfLocked(name); });
    }

    bool rename(int row, const QString &name)
    {
        QString &stored = m_rows[row];
        return storeEdit(index(row, 0), [&stored, &name] {
            failIfLocked(stored);
            stored = name;
        });
    }

private:
    static int lastBecomesPrevious(int count, int removed) { return removed == count - 1 ? removed - 1 : removed; }
    static void failIfLocked(const QString &name)
    {
        if (name == QLatin1String("locked"))
            throw DbError(DbError::Kind::General, QStringLiteral("The row is locked."));
    }
};

// A grid of two columns whose cells sit in one flat list; a cell written "locked" fails as the
// database would.
class FlatPairsModel : public StoredCellsModel
{
public:
    explicit FlatPairsModel(const QStringList &cells) : StoredCellsModel({QStringLiteral("Key"), QStringLiteral("Name")}, nullptr)
    {
        showCells(QList<QVariant>(cells.cbegin(), cells.cend()));
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        return holdsCell(index) && role == Qt::DisplayRole ? cell(index.row(), index.column()) : QVariant();
    }

    bool write(int row, int column, const QString &text)
    {
        return storeEdit(index(row, column), [this, row, column, &text] {
            if (text == QLatin1String("locked"))
                throw DbError(DbError::Kind::General, QStringLiteral("The row is locked."));
            cell(row, column) = text;
        });
    }
};

QStringList storedCellsTexts(const FlatPairsModel &model)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column)
            texts << model.data(model.index(row, column), Qt::DisplayRole).toString();
    }
    return texts;
}

// A column as a screen describes it, its heading among other things.
struct DescribedColumn
{
    QString key;
    QString heading;
};
const QList<DescribedColumn> describedColumns{{QStringLiteral("name"), QStringLiteral("Name")},
                                              {QStringLiteral("email"), QStringLiteral("E-Mail Address")}};

// One model of each heading style, its columns described.
class HeadingsModel : public StoredRowsModel<QString>
{
public:
    enum class Style { Plain, Centred, CentredNumberedRows, ColumnsOnly };
    explicit HeadingsModel(Style style) : StoredRowsModel(columnHeadings(describedColumns, &DescribedColumn::heading), nullptr)
    {
        if (style == Style::Centred || style == Style::CentredNumberedRows)
            centreHeadings(style == Style::Centred ? RowHeadings::None : RowHeadings::Numbered);
        if (style == Style::ColumnsOnly)
            setRowHeadings(RowHeadings::None);
        appendRow(QStringLiteral("a"));
    }
    QVariant data(const QModelIndex &, int) const override { return QVariant(); }
};

// Rows of words, one column per word of the widest row, each headed by its number.
class WordColumnsModel : public StoredRowsModel<QStringList>
{
public:
    WordColumnsModel() : StoredRowsModel({QStringLiteral("1")}, nullptr) {}

    void show(const QList<QStringList> &rows)
    {
        qsizetype widest = 1;
        for (const QStringList &row : rows)
            widest = std::max(widest, row.size());
        QStringList headings;
        for (int column = 1; column <= widest; ++column)
            headings << QString::number(column);
        showRows(rows, headings);
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        return holdsRow(index) && role == Qt::DisplayRole ? QVariant(m_rows.at(index.row()).value(index.column())) : QVariant();
    }
};

QStringList storedRowsNames(const LockedNamesModel &model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.data(model.index(row, 0), Qt::DisplayRole).toString();
    return names;
}

} // namespace

class StoredRowsModelTest : public QObject
{
    Q_OBJECT
private slots:
    // Removing asks the store first: a row whose stored copy cannot go stays, and the answer is
    // the row the grid makes current.
    void removal_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("next");
        QTest::addColumn<QStringList>("left");
        const QStringList three{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        QTest::newRow("the middle row") << three << 1 << false << 1 << QStringList{QStringLiteral("a"), QStringLiteral("c")};
        QTest::newRow("the last row") << three << 2 << false << 1 << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("no such row") << three << 3 << false << -1 << three;
        QTest::newRow("a row before the first") << three << -1 << false << -1 << three;
        QTest::newRow("a row the store keeps")
            << QStringList{QStringLiteral("a"), QStringLiteral("locked")} << 1 << true << -1
            << QStringList{QStringLiteral("a"), QStringLiteral("locked")};
    }
    void removal()
    {
        QFETCH(QStringList, names);
        QFETCH(int, row);
        QFETCH(bool, refused);
        QFETCH(int, next);
        QFETCH(QStringList, left);
        LockedNamesModel model(names);
        bool threw = false;
        int answer = -1;
        try {
            answer = model.remove(row);
        } catch (const DbError &) {
            threw = true;
        }
        QCOMPARE(threw, refused);
        if (!refused)
            QCOMPARE(answer, next);
        QCOMPARE(storedRowsNames(model), left);
    }

    // A write that fails is signalled once, the cell keeps its value and no view is told
    // of a change; a write that succeeds tells the views of that one cell.
    void edit_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("after");
        QTest::newRow("written") << "a" << true << "renamed";
        QTest::newRow("refused") << "locked" << false << "locked";
    }
    void edit()
    {
        QFETCH(QString, before);
        QFETCH(bool, stored);
        QFETCH(QString, after);
        LockedNamesModel model({QStringLiteral("first"), before});
        QStringList failures;
        QObject::connect(&model, &StoredGridModel::editFailed, [&failures](const DbError &error) { failures << error.description(); });
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QCOMPARE(model.rename(1, QStringLiteral("renamed")), stored);
        QCOMPARE(storedRowsNames(model), (QStringList{QStringLiteral("first"), after}));
        QCOMPARE(failures, stored ? QStringList() : QStringList{QStringLiteral("The row is locked.")});
        QCOMPARE(changed.count(), stored ? 1 : 0);
        if (stored)
            QCOMPARE(changed.first().at(0).value<QModelIndex>(), model.index(1, 0));
    }

    // The flat grid keeps every row's cells together: dropping rows anywhere leaves the others
    // whole, and a drop past the end is refused.
    void flatRowsDropped_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("the first") << 0 << 1 << true << QStringList{"2", "b", "3", "c"};
        QTest::newRow("the middle") << 1 << 1 << true << QStringList{"1", "a", "3", "c"};
        QTest::newRow("the last two") << 1 << 2 << true << QStringList{"1", "a"};
        QTest::newRow("every row") << 0 << 3 << true << QStringList();
        QTest::newRow("past the end") << 2 << 2 << false << QStringList{"1", "a", "2", "b", "3", "c"};
        QTest::newRow("none") << 1 << 0 << false << QStringList{"1", "a", "2", "b", "3", "c"};
    }
    void flatRowsDropped()
    {
        QFETCH(int, row);
        QFETCH(int, count);
        QFETCH(bool, dropped);
        QFETCH(QStringList, left);
        FlatPairsModel model({"1", "a", "2", "b", "3", "c"});
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.removeRows(row, count), dropped);
        QCOMPARE(storedCellsTexts(model), left);
        QCOMPARE(model.rowCount(), int(left.size() / 2));
    }

    // A flat grid's cell edit is the same as the rows' one: a failure leaves the cell and is
    // signalled, a success changes that cell alone.
    void flatCellEdited()
    {
        FlatPairsModel model({"1", "a", "2", "b"});
        QStringList failures;
        QObject::connect(&model, &StoredGridModel::editFailed, [&failures](const DbError &error) { failures << error.description(); });
        QVERIFY(!model.write(1, 1, QStringLiteral("locked")));
        QCOMPARE(failures, QStringList{QStringLiteral("The row is locked.")});
        QVERIFY(model.write(1, 1, QStringLiteral("renamed")));
        QCOMPARE(storedCellsTexts(model), (QStringList{"1", "a", "2", "renamed"}));
    }

    // Headings as each grid shows them: the column headings its columns describe, centred or not, and the row
    // headings numbered, or none.
    void headings_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QVariant>("alignment");
        QTest::addColumn<QVariant>("rowHeading");
        QTest::newRow("plain") << int(HeadingsModel::Style::Plain) << QVariant() << QVariant(1);
        QTest::newRow("centred") << int(HeadingsModel::Style::Centred) << QVariant(int(Qt::AlignCenter)) << QVariant();
        QTest::newRow("centred, rows numbered")
            << int(HeadingsModel::Style::CentredNumberedRows) << QVariant(int(Qt::AlignCenter)) << QVariant(1);
        QTest::newRow("columns only") << int(HeadingsModel::Style::ColumnsOnly) << QVariant() << QVariant();
    }
    void headings()
    {
        QFETCH(int, style);
        QFETCH(QVariant, alignment);
        QFETCH(QVariant, rowHeading);
        const HeadingsModel model{HeadingsModel::Style(style)};
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::DisplayRole), QVariant(QStringLiteral("Name")));
        QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::DisplayRole), QVariant(QStringLiteral("E-Mail Address")));
        QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::TextAlignmentRole), alignment);
        QCOMPARE(model.headerData(0, Qt::Vertical, Qt::DisplayRole), rowHeading);
    }

    // Rows that bring their own columns: the views hear of one reset, after which the columns and
    // their headings are those of the new rows, fewer or more.
    void columnsFollowTheRows_data()
    {
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QStringList>("headings");
        QTest::newRow("more columns") << QList<QStringList>{{"a"}, {"b", "c", "d"}} << QStringList{"1", "2", "3"};
        QTest::newRow("fewer columns") << QList<QStringList>{{"a"}} << QStringList{"1"};
        QTest::newRow("no rows") << QList<QStringList>() << QStringList{"1"};
    }
    void columnsFollowTheRows()
    {
        QFETCH(QList<QStringList>, rows);
        QFETCH(QStringList, headings);
        WordColumnsModel model;
        model.show({{"w", "x"}});
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.show(rows);
        QCOMPARE(resets.count(), 1);
        QCOMPARE(model.rowCount(), int(rows.size()));
        QCOMPARE(model.columnCount(), int(headings.size()));
        QStringList shown;
        for (int column = 0; column < model.columnCount(); ++column)
            shown << model.headerData(column, Qt::Horizontal).toString();
        QCOMPARE(shown, headings);
        if (!rows.isEmpty())
            QCOMPARE(model.index(int(rows.size()) - 1, 0).data().toString(), rows.last().first());
    }
};

QObject *createStoredRowsModelTest() { return new StoredRowsModelTest; }

#include "tst_storedrowsmodel.moc"
