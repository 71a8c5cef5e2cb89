// Change marks: which writes to a watched table forget a watch's marks, that a write rolled back
// forgets none, that the other watches keep theirs, that a mark made again after a change is
// forgotten again by the next one, and that the session remembers the triggers it made until they
// may be gone.
#include "platform/changemarks.h"
#include "platform/connection.h"
#include "platform/transaction.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sqlite3.h>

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

// The statements the session runs while it lives, as SQLite's trace reports them.
struct StatementTrace
{
    explicit StatementTrace(Connection &c) : handle(c.nativeHandle())
    {
        sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, &StatementTrace::seen, this);
    }
    ~StatementTrace() { sqlite3_trace_v2(handle, 0, nullptr, nullptr); }
    StatementTrace(const StatementTrace &) = delete;
    StatementTrace &operator=(const StatementTrace &) = delete;

    static int seen(unsigned, void *context, void *, void *text)
    {
        static_cast<StatementTrace *>(context)->statements << QString::fromUtf8(static_cast<const char *>(text));
        return 0;
    }
    QStringList creates() const { return statements.filter(QRegularExpression(QStringLiteral("^\\s*CREATE\\b"))); }

    sqlite3 *handle;
    QStringList statements;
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

    // The session remembers that a watch's triggers exist: a mark made again makes none, and its
    // triggers still forget it at the next write.
    void aMarkMadeAgainMakesNoTriggers()
    {
        MarksDb db;
        const ChangeMarks::WatchedTable watched = everyWriteTo("Watched");
        db.mark(QStringLiteral("Kept"), watched);
        db.c->execute(QStringLiteral("DELETE FROM Watched WHERE ID = 2"));
        {
            StatementTrace trace(*db.c);
            db.mark(QStringLiteral("Kept"), watched);
            QVERIFY(!trace.statements.isEmpty());
            QCOMPARE(trace.creates(), QStringList());
        }
        QVERIFY(db.holds(QStringLiteral("Kept")));
        db.c->execute(QStringLiteral("UPDATE Watched SET Other = 'q' WHERE ID = 1"));
        QVERIFY(!db.holds(QStringLiteral("Kept")));
    }

    // Triggers gone by other means change the temporary schema, which makes the session forget
    // them: the next mark makes them again.
    void triggersGoneAreMadeAgain_data()
    {
        QTest::addColumn<QString>("removal");
        QTest::addColumn<bool>("throughTheHandle");
        QTest::newRow("a trigger dropped") << "DROP TRIGGER temp.ChangeMarks_Kept_Watched_Changed" << false;
        QTest::newRow("a trigger dropped on the engine's handle") << "DROP TRIGGER temp.ChangeMarks_Kept_Watched_Changed" << true;
        QTest::newRow("the marks dropped") << "DROP TABLE temp.ChangeMarks" << false;
    }
    void triggersGoneAreMadeAgain()
    {
        QFETCH(QString, removal);
        QFETCH(bool, throughTheHandle);
        MarksDb db;
        const ChangeMarks::WatchedTable watched = everyWriteTo("Watched");
        db.mark(QStringLiteral("Kept"), watched);
        if (throughTheHandle)
            QCOMPARE(sqlite3_exec(db.c->nativeHandle(), removal.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        else
            db.c->execute(removal);
        db.mark(QStringLiteral("Kept"), watched);
        QVERIFY(db.holds(QStringLiteral("Kept")));
        db.c->execute(QStringLiteral("UPDATE Watched SET Other = 'q' WHERE ID = 1"));
        QVERIFY(!db.holds(QStringLiteral("Kept")));
    }

    // A rollback takes back the triggers made in its transaction and the temporary schema's version
    // with them, which the next triggers made raise to the same number again: the session forgets
    // at the rollback.
    void triggersRolledBackAreMadeAgain()
    {
        MarksDb db;
        {
            Transaction transaction(*db.c);
            ChangeMarks::mark(*db.c, QStringLiteral("Kept"), QStringLiteral("key"), {everyWriteTo("Watched")});
        }
        db.mark(QStringLiteral("Apart"), everyWriteTo("Elsewhere"));
        db.mark(QStringLiteral("Kept"), everyWriteTo("Watched"));
        QVERIFY(db.holds(QStringLiteral("Kept")));
        db.c->execute(QStringLiteral("UPDATE Watched SET Other = 'q' WHERE ID = 1"));
        QVERIFY(!db.holds(QStringLiteral("Kept")));
        QVERIFY(db.holds(QStringLiteral("Apart")));
    }

    // A new session starts without marks or triggers and makes them again.
    void aNewSessionMakesTheTriggersAgain()
    {
        MarksDb db;
        const ChangeMarks::WatchedTable watched = everyWriteTo("Watched");
        db.mark(QStringLiteral("Kept"), watched);
        db.c->close();
        QVERIFY(db.c->open());
        QVERIFY(!db.holds(QStringLiteral("Kept")));
        db.mark(QStringLiteral("Kept"), watched);
        QVERIFY(db.holds(QStringLiteral("Kept")));
        db.c->execute(QStringLiteral("INSERT INTO Watched (Kept) VALUES ('c')"));
        QVERIFY(!db.holds(QStringLiteral("Kept")));
    }
};

QTEST_GUILESS_MAIN(ChangeMarksTest)

#include "tst_changemarks.moc"
