// Change marks: which writes to a watched table forget a watch's marks, that a write rolled back
// forgets none, that the other watches keep theirs, and that a mark made again after a change is
// forgotten again by the next one.
#include "platform/changemarks.h"
#include "platform/connection.h"
#include "platform/transaction.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

struct MarksDb
{
    QTemporaryDir folder;
    std::unique_ptr<Connection> c;

    MarksDb()
    {
        const QString path = folder.filePath(QStringLiteral("marks.db"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot make %s", qPrintable(path));
        file.close();
        c = std::make_unique<Connection>(path);
        c->execute(QStringLiteral("CREATE TABLE Watched (ID INTEGER PRIMARY KEY, Kept TEXT, Other TEXT)"));
        c->execute(QStringLiteral("INSERT INTO Watched (Kept, Other) VALUES ('a', 'x'), ('b', 'y')"));
        c->execute(QStringLiteral("CREATE TABLE Elsewhere (ID INTEGER PRIMARY KEY)"));
    }

    void mark(const QString &watch, const ChangeMarks::WatchedTable &table)
    {
        Transaction transaction(*c);
        ChangeMarks::mark(*c, watch, QStringLiteral("key"), {table});
        transaction.commit();
    }
    bool holds(const QString &watch) { return ChangeMarks::holds(*c, watch, QStringLiteral("key")); }
};

// Every write to the table counts.
ChangeMarks::WatchedTable everyWriteTo(const char *table)
{
    return {.table = QLatin1String(table), .updatedColumns = QString(), .addedWhen = QString(), .additions = true, .deletions = true};
}

} // namespace

class ChangeMarksTest : public QObject
{
    Q_OBJECT
private slots:
    void aWriteForgetsTheMarksItCounts_data()
    {
        QTest::addColumn<QString>("updatedColumns");
        QTest::addColumn<QString>("addedWhen");
        QTest::addColumn<bool>("additions");
        QTest::addColumn<bool>("deletions");
        QTest::addColumn<QString>("write");
        QTest::addColumn<bool>("holds");
        const QString any;
        QTest::newRow("a row added") << any << any << true << true << "INSERT INTO Watched (Kept) VALUES ('c')" << false;
        QTest::newRow("rows added by one statement")
            << any << any << true << true << "INSERT INTO Watched (Kept) SELECT Kept || 'z' FROM Watched" << false;
        QTest::newRow("a row added that the condition counts")
            << any << "NEW.Kept IS NOT NULL" << true << true << "INSERT INTO Watched (Kept) VALUES ('c')" << false;
        QTest::newRow("a row added that the condition leaves out")
            << any << "NEW.Kept IS NOT NULL" << true << true << "INSERT INTO Watched (Other) VALUES ('c')" << true;
        QTest::newRow("a row added, additions not watched") << any << any << false << true << "INSERT INTO Watched (Kept) VALUES ('c')" << true;
        QTest::newRow("a watched column changed") << "Kept" << any << true << true << "UPDATE Watched SET Kept = 'q'" << false;
        QTest::newRow("a watched column written unchanged") << "Kept" << any << true << true << "UPDATE Watched SET Kept = Kept" << false;
        QTest::newRow("another column changed") << "Kept" << any << true << true << "UPDATE Watched SET Other = 'q'" << true;
        QTest::newRow("any column, every one watched") << any << any << true << true << "UPDATE Watched SET Other = 'q'" << false;
        QTest::newRow("an update that finds no row") << any << any << true << true << "UPDATE Watched SET Kept = 'q' WHERE ID = 99" << true;
        QTest::newRow("a row deleted") << any << any << true << true << "DELETE FROM Watched WHERE ID = 1" << false;
        QTest::newRow("a row deleted, deletions not watched") << any << any << true << false << "DELETE FROM Watched WHERE ID = 1" << true;
    }
    void aWriteForgetsTheMarksItCounts()
    {
        QFETCH(QString, updatedColumns);
        QFETCH(QString, addedWhen);
        QFETCH(bool, additions);
        QFETCH(bool, deletions);
        QFETCH(QString, write);
        MarksDb db;
        db.mark(QStringLiteral("Kept"), {.table = QStringLiteral("Watched"),
                                         .updatedColumns = updatedColumns,
                                         .addedWhen = addedWhen,
                                         .additions = additions,
                                         .deletions = deletions});
        // A watch of another table keeps its mark whatever this one's table gets.
        db.mark(QStringLiteral("Apart"), everyWriteTo("Elsewhere"));
        QVERIFY(db.holds(QStringLiteral("Kept")));
        db.c->execute(write);
        QTEST(db.holds(QStringLiteral("Kept")), "holds");
        QVERIFY(db.holds(QStringLiteral("Apart")));
    }

    void aWriteRolledBackForgetsNothing()
    {
        MarksDb db;
        db.mark(QStringLiteral("Kept"), everyWriteTo("Watched"));
        {
            Transaction transaction(*db.c);
            db.c->execute(QStringLiteral("INSERT INTO Watched (Kept) VALUES ('c')"));
            QVERIFY(!db.holds(QStringLiteral("Kept")));
        }
        QVERIFY(db.holds(QStringLiteral("Kept")));
    }

    // The triggers stay once the marks are gone: the mark made again is forgotten by the next write.
    void aMarkMadeAgainIsForgottenAgain()
    {
        MarksDb db;
        const ChangeMarks::WatchedTable watched = everyWriteTo("Watched");
        db.mark(QStringLiteral("Kept"), watched);
        db.c->execute(QStringLiteral("INSERT INTO Watched (Kept) VALUES ('c'), ('d')"));
        QVERIFY(!db.holds(QStringLiteral("Kept")));
        db.mark(QStringLiteral("Kept"), watched);
        QVERIFY(db.holds(QStringLiteral("Kept")));
        db.c->execute(QStringLiteral("UPDATE Watched SET Other = 'q' WHERE ID = 1"));
        QVERIFY(!db.holds(QStringLiteral("Kept")));
    }
};

QTEST_GUILESS_MAIN(ChangeMarksTest)

#include "tst_changemarks.moc"
