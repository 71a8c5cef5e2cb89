#include "platform/dberror.h"
#include "platform/storedrowsmodel.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// A list of names whose stored copies the test stands in for: deleting or writing one whose name
// is "locked" fails as the database would.
class LockedNamesModel : public StoredRowsModel<QString, DbError>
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

    // A write that fails is told to the owner once, the cell keeps its value and no view is told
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
        model.onFailure = [&failures](const DbError &error) { failures << error.description(); };
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QCOMPARE(model.rename(1, QStringLiteral("renamed")), stored);
        QCOMPARE(storedRowsNames(model), (QStringList{QStringLiteral("first"), after}));
        QCOMPARE(failures, stored ? QStringList() : QStringList{QStringLiteral("The row is locked.")});
        QCOMPARE(changed.count(), stored ? 1 : 0);
        if (stored)
            QCOMPARE(changed.first().at(0).value<QModelIndex>(), model.index(1, 0));
    }
};

QObject *createStoredRowsModelTest() { return new StoredRowsModelTest; }

#include "tst_storedrowsmodel.moc"
