/*
 * Plays short scripts of database steps and checks two things: which steps are refused with
 * DbError, and which rows a new connection finds once the others are gone. One group of tests sets
 * two CDBConnection handles against each other, from written scripts and from generated step
 * orders. The other drives a DialogTransaction on a single connection, with running statements and
 * a full disk to make its ending fail. Connections must be gone before the rows are read, because
 * going is what rolls back whatever was left open.
 */
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/dialogtransaction.h"
#include "platform/preparedstatement.h"
#include "support/fulldisk.h"
#include "support/testsupport.h"

#include <QHash>
#include <QTest>

#include <limits>
#include <memory>
#include <optional>

// Two handles on one database, driven by scripts of steps such as "A begin", "B insert b1" or
// "A rollback!" (a trailing "!" means the step must be refused with DbError). Each handle either
// keeps its own transaction or is refused; no row may vanish without an error and nothing crashes.
namespace {

struct TwoHandleStep
{
    QChar handle;
    QString verb;
    QString argument;
    bool refused = false;
};

// The mark is cut off before the split, or it would stick to the last word. "B prepared b1!" gives
// handle B, verb "prepared", argument "b1" and refused true; "A begin" gives an empty argument.
TwoHandleStep parseTwoHandleStep(QString text)
{
    TwoHandleStep step;
    step.refused = text.endsWith(QLatin1Char('!'));
    if (step.refused)
        text.chop(1);
    const QStringList words = text.split(QLatin1Char(' '));
    step.handle = words.at(0).at(0);
    step.verb = words.value(1);
    step.argument = words.value(2);
    return step;
}

// Owns both handles, a statement that may be left running between steps, and the keys of the rows
// inserted so far. After closeBoth() the handles are null, so no further step may be run.
class TwoHandles
{
public:
    TwoHandles() : m_handles{std::make_unique<CDBConnection>(), std::make_unique<CDBConnection>()} {}

    // A name other than A means the second handle.
    Connection &handle(QChar name) { return m_handles[name == QLatin1Char('A') ? 0 : 1]->DBConnection(); }

    // Runs one step; returns whether it was refused with DbError (any other exception escapes).
    bool run(const TwoHandleStep &step)
    {
        Connection &c = handle(step.handle);
        try {
            perform(c, step);
        } catch (const DbError &) {
            return true;
        }
        return false;
    }

    // The running statement goes first, because it works on one of the connections about to be
    // destroyed. Levels still open are rolled back as their handle goes.
    void closeBoth()
    {
        m_inProgress.reset();
        m_handles[0].reset();
        m_handles[1].reset();
    }

    qint64 keyOf(const QString &label) const { return m_keys.value(label, -1); }

private:
    // Carries out one step. A refusal leaves as DbError for run() to catch, while a failed check
    // is only recorded by Qt Test and returns from here, so the caller has to ask whether the test
    // has failed.
    void perform(Connection &c, const TwoHandleStep &step)
    {
        const QString &verb = step.verb;
        if (verb == QLatin1String("begin")) {
            c.beginTrans();
        } else if (verb == QLatin1String("commit")) {
            c.commitTrans();
        } else if (verb == QLatin1String("rollback")) {
            c.rollbackTrans();
        } else if (verb == QLatin1String("close")) {
            c.close();
        } else if (verb == QLatin1String("open")) {
            QVERIFY(c.open());
        } else if (verb == QLatin1String("insert")) {
            c.execute(QStringLiteral("INSERT INTO GroupIDs (Category) VALUES (?)"), {step.argument});
            // Reached only when the insert succeeded, so a refused one leaves no key under its
            // label. Both handles share the map, so a script needs a different label for each row
            // whose key it checks later.
            m_keys.insert(step.argument, c.lastInsertId());
        } else if (verb == QLatin1String("prepared")) {
            PreparedStatement insert(c, QStringLiteral("INSERT INTO GroupIDs (Category) VALUES (?)"));
            insert.run({step.argument});
            m_keys.insert(step.argument, c.lastInsertId());
        } else if (verb == QLatin1String("insertnothing")) {
            // WHERE 0 selects no rows: the INSERT runs but adds nothing, and the handle's last key
            // must stay that of its earlier insert.
            c.execute(QStringLiteral("INSERT INTO GroupIDs (Category) SELECT Category FROM GroupIDs WHERE 0"));
        } else if (verb == QLatin1String("update")) {
            c.execute(QStringLiteral("UPDATE GroupIDs SET Notes = 'seen'"));
        } else if (verb == QLatin1String("read")) {
            c.scalar(QStringLiteral("SELECT count(*) FROM GroupIDs"));
        } else if (verb == QLatin1String("key")) {
            QCOMPARE(c.lastInsertId(), m_keys.value(step.argument));
        } else if (verb == QLatin1String("depth")) {
            QCOMPARE(c.transactionDepth(), step.argument.toInt());
        } else if (verb == QLatin1String("busy")) {
            // A writing statement still running: SQLite refuses to release a savepoint meanwhile.
            m_inProgress.emplace(c, QStringLiteral("UPDATE GroupIDs SET Notes = 'busy' RETURNING GroupID"));
            // SQLite makes all the changes of an UPDATE with RETURNING on the first step and then
            // hands out the rows. Fetching one row and stopping keeps the statement active. The
            // table needs at least one row for this, so scripts insert before "busy".
            m_inProgress->start();
            QVERIFY(m_inProgress->next());
        } else if (verb == QLatin1String("done")) {
            m_inProgress.reset();
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step ") + verb));
        }
    }

    // Declared before the running statement and therefore destroyed after it, which keeps the
    // right order even when a failed check skips closeBoth().
    std::unique_ptr<CDBConnection> m_handles[2];
    std::optional<PreparedStatement> m_inProgress;
    QHash<QString, qint64> m_keys;
};

// After both handles are gone, a third handle that kept the session open must be able to commit
// a row of its own (no savepoint left open behind it); the rows that survive are returned.
QStringList twoHandleSurvivors(TwoHandles &handles, CDBConnection &keeper)
{
    // Both handles have to go first: a transaction still open on either would make the keeper's
    // begin fail.
    handles.closeBoth();
    Connection &c = keeper.DBConnection();
    c.beginTrans();
    c.execute(QStringLiteral("INSERT INTO GroupIDs (Category) VALUES ('after')"));
    c.commitTrans();
    // The keeper closes before the reader asks, so the rows come from a connection that took no
    // part in the script. The result is sorted and includes "after"; digits sort before letters,
    // so "a1" and "a2" precede "after", and "b1" follows it.
    c.close();
    CDBConnection reader;
    const Recordset found = reader.DBConnection().query(QStringLiteral("SELECT Category FROM GroupIDs ORDER BY Category"));
    QStringList rows;
    for (const QVariantList &row : found.rows())
        rows << row.at(0).toString();
    return rows;
}

} // namespace

class TransactionsTest : public QObject
{
    Q_OBJECT
private slots:
    void scriptedStepsKeepEachHandlesTransaction_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("survivors");
        // While A's transaction is open, B may neither begin nor write, directly or by a prepared
        // statement. "B commit!" is refused even after A's rollback, since B never began; b2 is
        // then stored on its own.
        QTest::newRow("the other handle cannot begin inside an open transaction")
            << QStringList{"A begin", "A insert a1", "B begin!", "B insert b1!", "B prepared b1!", "A rollback",
                           "B commit!", "B insert b2"}
            << QStringList{"after", "b2"};
        // B's rollback is refused because B has no level of its own. It must not reach A's
        // transaction, which the depths of 1 and 0 and the surviving a1 confirm.
        QTest::newRow("the other handle reads but cannot write until the transaction ends")
            << QStringList{"A begin", "A insert a1", "B update!", "B read", "B rollback!", "A depth 1", "B depth 0",
                           "A commit", "B insert b1"}
            << QStringList{"a1", "after", "b1"};
        // The rollback at depth 2 takes back a2 alone, and the commit at depth 1 stores a1. A
        // further commit at depth 0 has nothing to end and is refused.
        QTest::newRow("own levels nest and end innermost first")
            << QStringList{"A begin", "A insert a1", "A begin", "A depth 2", "A insert a2", "A rollback", "A depth 1",
                           "A commit", "A depth 0", "A commit!"}
            << QStringList{"a1", "after"};
        QTest::newRow("handles take turns")
            << QStringList{"A begin", "A insert a1", "A commit", "B begin", "B insert b1", "B rollback", "B begin",
                           "B prepared b2", "B commit", "A begin", "A insert a2", "A commit"}
            << QStringList{"a1", "a2", "after", "b2"};
        // Opening the handle again does not bring the old levels back, so its commit is refused.
        QTest::newRow("closing with two levels open rolls both back")
            << QStringList{"A begin", "A insert a1", "A begin", "A insert a2", "A close", "A depth 0", "B begin",
                           "B insert b1", "B commit", "A open", "A commit!"}
            << QStringList{"after", "b1"};
        // The level that failed to roll back still counts: A stays at depth 1 and B still cannot
        // begin until the statement is done and the rollback succeeds.
        QTest::newRow("a failed rollback keeps its level and can be tried again")
            << QStringList{"A begin", "A insert a1", "A busy", "A rollback!", "A depth 1", "B begin!", "A done",
                           "A rollback", "A depth 0", "B begin", "B insert b1", "B commit"}
            << QStringList{"after", "b1"};
        QTest::newRow("closing after a failed rollback rolls the levels back in order")
            << QStringList{"A begin", "A insert a1", "A begin", "A insert a2", "A busy", "A rollback!", "A depth 2",
                           "A done", "A close", "B begin", "B insert b1", "B commit"}
            << QStringList{"after", "b1"};
        // No step ends the two levels here; that is left to closeBoth(). b1 was stored before A
        // began, so it survives.
        QTest::newRow("a failed rollback left open is rolled back when the handles go")
            << QStringList{"B insert b1", "A begin", "A insert a1", "A begin", "A insert a2", "A busy", "A rollback!",
                           "A done"}
            << QStringList{"after", "b1"};
        // A's key stays that of a1 through B's insert, updates by either handle and an insert of
        // no rows. It moves to a2 with the prepared insert and is still a2 after the commit.
        QTest::newRow("the key is the handle's own after the other's insert and an update")
            << QStringList{"A insert a1", "B insert b1", "A key a1", "A update", "A key a1", "B update", "B key b1",
                           "A begin", "A key a1", "A insertnothing", "A key a1", "A prepared a2", "B key b1",
                           "A commit", "A key a2", "B read", "B key b1"}
            << QStringList{"a1", "a2", "after", "b1"};
    }
    void scriptedStepsKeepEachHandlesTransaction()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, survivors);
        // Declared before the connections, so the database fixture is destroyed after them on
        // every way out, a failed check included.
        TestDatabase fixture;
        CDBConnection keeper;
        TwoHandles handles;
        for (const QString &text : steps) {
            const TwoHandleStep step = parseTwoHandleStep(text);
            const bool refused = handles.run(step);
            // A check that fails inside a step returns only from perform(), and run() then reports
            // "not refused". Without this test the script would carry on; QFAIL also adds the step
            // at which it broke.
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("at step: ") + text));
            QVERIFY2(refused == step.refused, qPrintable(text + (refused ? QStringLiteral(" was refused")
                                                                       : QStringLiteral(" was not refused"))));
        }
        QCOMPARE(twoHandleSurvivors(handles, keeper), survivors);
    }

    // Every interleaving of "begin, insert, commit or rollback" on A with the same on B.
    void everyInterleavingLosesNothingSilently_data()
    {
        QTest::addColumn<QStringList>("steps");
        const QStringList endings{QStringLiteral("commit"), QStringLiteral("rollback")};
        for (const QString &endA : endings) {
            for (const QString &endB : endings) {
                const QStringList a{QStringLiteral("A begin"), QStringLiteral("A insert a"), QStringLiteral("A ") + endA};
                const QStringList b{QStringLiteral("B begin"), QStringLiteral("B insert b"), QStringLiteral("B ") + endB};
                // Each of the six bits says whose step comes at that position: 1 for A, 0 for B.
                // Mask 7 (000111) plays all of A's steps first, and mask 21 (010101) alternates,
                // starting with A. Masks with three bits set number 20, which with four pairs of
                // endings makes 80 rows.
                for (int mask = 0; mask < 64; ++mask) {
                    if (qPopulationCount(quint32(mask)) != 3)
                        continue;
                    QStringList steps;
                    int nextA = 0;
                    int nextB = 0;
                    // Each handle's steps are taken in their own order, whatever the mask. Exactly
                    // three bits are set, so neither index runs past its list.
                    for (int position = 0; position < 6; ++position)
                        steps << ((mask >> position) & 1 ? a.at(nextA++) : b.at(nextB++));
                    QTest::newRow(qPrintable(steps.join(QStringLiteral(", ")))) << steps;
                }
            }
        }
    }
    void everyInterleavingLosesNothingSilently()
    {
        QFETCH(QStringList, steps);
        TestDatabase fixture;
        CDBConnection keeper;
        TwoHandles handles;
        // What became of one handle's three steps. The generated scripts carry no "!" marks, so a
        // refusal is recorded here and judged at the end instead of failing the test at once.
        struct Outcome
        {
            bool began = false;
            bool inserted = false;
            bool ended = false;
            bool commits = false;
            // -1 means that no step of this handle has been seen yet.
            int firstStep = -1;
            int lastStep = -1;
            bool anyRefused = false;
        };
        QHash<QChar, Outcome> outcomes;
        for (int i = 0; i < steps.size(); ++i) {
            const TwoHandleStep step = parseTwoHandleStep(steps.at(i));
            const bool refused = handles.run(step);
            Outcome &o = outcomes[step.handle];
            if (o.firstStep < 0)
                o.firstStep = i;
            o.lastStep = i;
            o.anyRefused = o.anyRefused || refused;
            if (step.verb == QLatin1String("begin")) {
                o.began = !refused;
            } else if (step.verb == QLatin1String("insert")) {
                o.inserted = !refused;
            } else {
                o.ended = !refused;
                // Records which ending was asked for, whether or not it succeeded; "ended" holds
                // the success.
                o.commits = step.verb == QLatin1String("commit");
            }
        }
        const QStringList survivors = twoHandleSurvivors(handles, keeper);
        for (const QChar name : {QLatin1Char('A'), QLatin1Char('B')}) {
            const Outcome &o = outcomes.value(name);
            // A row written in the handle's own transaction stays exactly when that transaction
            // committed; one written without (its begin refused) stays when the write succeeded.
            const bool kept = o.inserted && (!o.began || (o.ended && o.commits));
            // The row is labelled with the handle's letter in lower case, and whole entries are
            // compared, so "after" does not count as "a". In "A begin, B begin, A insert a, A
            // commit, B insert b, B commit" B's begin is refused, but its insert follows A's
            // commit and stays, although B's own commit is refused.
            QCOMPARE(survivors.contains(QString(name).toLower()), kept);
        }
        // True when one handle's last step comes before the other's first. Mask 7 puts A at
        // positions 0 to 2 and B at 3 to 5, and 2 is less than 3; only its mirror, mask 56, also
        // qualifies.
        const bool separate = outcomes.value(QLatin1Char('A')).lastStep < outcomes.value(QLatin1Char('B')).firstStep
                              || outcomes.value(QLatin1Char('B')).lastStep < outcomes.value(QLatin1Char('A')).firstStep;
        if (separate) {
            // Handles that take turns are never refused.
            QVERIFY(!outcomes.value(QLatin1Char('A')).anyRefused);
            QVERIFY(!outcomes.value(QLatin1Char('B')).anyRefused);
        }
        QVERIFY(survivors.contains(QStringLiteral("after")));
    }

    // A dialog's transaction driven by steps: "begin", "insert x", "commit", "rollback", "abandon",
    // "gone" (the dialog goes), "busy" and "done" (a statement still running makes an end fail);
    // a trailing "!" means the step must be refused with DbError.
    void dialogTransactionEndsAsTheDialogDoes_data()
    {
        QTest::addColumn<QStringList>("steps");
        // Whether the DialogTransaction must still be open when the script ends, before the test
        // destroys it.
        QTest::addColumn<bool>("open");
        QTest::addColumn<QStringList>("survivors");
        QTest::newRow("OK commits") << QStringList{"begin", "insert a1", "commit"} << false << QStringList{"a1"};
        QTest::newRow("Cancel rolls back") << QStringList{"begin", "insert a1", "rollback"} << false << QStringList();
        QTest::newRow("a dialog gone without either rolls back") << QStringList{"begin", "insert a1", "gone"} << false << QStringList();
        QTest::newRow("begun again after a commit")
            << QStringList{"begin", "insert a1", "commit", "begin", "insert a2", "rollback"} << false << QStringList{"a1"};
        QTest::newRow("a failed commit stays open to be tried again")
            << QStringList{"begin", "insert a1", "busy", "commit!", "done", "commit"} << false << QStringList{"a1"};
        QTest::newRow("a failed rollback stays open to be tried again")
            << QStringList{"begin", "insert a1", "busy", "rollback!", "done", "rollback"} << false << QStringList();
        // The script stops with the transaction still open, so destroying the DialogTransaction
        // afterwards has to roll a1 back.
        QTest::newRow("a failed commit stays open") << QStringList{"begin", "insert a1", "busy", "commit!", "done"} << true
                                                    << QStringList();
        // After "abandon" the DialogTransaction no longer counts as open, but the connection keeps
        // its level until it closes. "done" ends the running statement before that.
        QTest::newRow("abandoned after a failed rollback, its connection rolls back")
            << QStringList{"begin", "insert a1", "busy", "rollback!", "abandon", "done"} << false << QStringList();
        // Outside a transaction the insert is stored at once. The commit and the rollback must
        // pass without DbError and leave a1 alone.
        QTest::newRow("ending what was never begun does nothing") << QStringList{"insert a1", "commit", "rollback"} << false
                                                                  << QStringList{"a1"};
        // The refused begin must add no level, so the single commit brings the depth to 0 and
        // stores a1.
        QTest::newRow("begun again while open: refused, the first level kept")
            << QStringList{"begin", "insert a1", "begin!", "commit"} << false << QStringList{"a1"};
        // The disk fills up as a page is first changed by a one-row write (the settings row's):
        // SQLite ends the whole transaction; what follows is still the dialog's.
        QTest::newRow("full disk, then Cancel: nothing stored")
            << QStringList{"begin", "insert a1", "full", "name Kept!", "room", "insert a3", "rollback"} << false << QStringList();
        QTest::newRow("full disk, then OK: what came after it stored")
            << QStringList{"begin", "insert a1", "full", "name Kept!", "room", "insert a3", "commit"} << false << QStringList{"a3"};
        QTest::newRow("full disk, then the dialog gone: nothing stored")
            << QStringList{"begin", "insert a1", "full", "name Kept!", "room", "insert a3", "gone"} << false << QStringList();
        // Here the commit itself meets the full disk, and a1 and a2 are lost with it. The dialog's
        // transaction can still be used: a3 is inserted after room is made, and the second commit
        // stores it.
        QTest::newRow("full disk at OK: the changes lost, what follows stored")
            << QStringList{"begin", "insert a1", "insert a2", "full", "commit!", "room", "insert a3", "commit"} << false
            << QStringList{"a3"};
    }
    void dialogTransactionEndsAsTheDialogDoes()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, open);
        QFETCH(QStringList, survivors);
        TestDatabase fixture;
        FullDisk disk(QString::fromLatin1(CDBConnection::databaseFileName), std::numeric_limits<qint64>::max());
        auto db = std::make_unique<CDBConnection>();
        Connection &c = db->DBConnection();
        // Held in an optional so that "gone" can destroy it in mid-script, as a closing dialog
        // would. Steps that use the transaction may not follow "gone".
        std::optional<DialogTransaction> transaction(std::in_place);
        // Declared last, so on an early return the statement goes first, then the transaction,
        // then the connection both of them use.
        std::optional<PreparedStatement> running;
        for (const QString &text : steps) {
            const bool mustBeRefused = text.endsWith(QLatin1Char('!'));
            // The mark is removed before the split, so "name Kept!" gives the words "name" and
            // "Kept".
            const QStringList words = text.chopped(mustBeRefused ? 1 : 0).split(QLatin1Char(' '));
            bool refused = false;
            try {
                if (words[0] == QLatin1String("begin")) {
                    transaction->begin(c);
                } else if (words[0] == QLatin1String("insert")) {
                    c.execute(QStringLiteral("INSERT INTO GroupIDs (Category) VALUES (?)"), {words[1]});
                } else if (words[0] == QLatin1String("commit")) {
                    transaction->commit();
                } else if (words[0] == QLatin1String("rollback")) {
                    transaction->rollback();
                } else if (words[0] == QLatin1String("abandon")) {
                    transaction->abandon();
                } else if (words[0] == QLatin1String("gone")) {
                    transaction.reset();
                } else if (words[0] == QLatin1String("busy")) {
                    running.emplace(c, QStringLiteral("UPDATE GroupIDs SET Notes = 'busy' RETURNING GroupID"));
                    running->start();
                    QVERIFY(running->next());
                } else if (words[0] == QLatin1String("done")) {
                    running.reset();
                } else if (words[0] == QLatin1String("name")) {
                    c.execute(QStringLiteral("UPDATE DBInfo SET DatabaseName = ? WHERE rowid = 1"), {words[1]});
                } else if (words[0] == QLatin1String("full")) {
                    disk.fill();
                } else if (words[0] == QLatin1String("room")) {
                    disk.makeRoom();
                }
            } catch (const DbError &) {
                refused = true;
            }
            // Fails both ways: when a marked step goes through and when an unmarked one is
            // refused.
            QVERIFY2(refused == mustBeRefused, qPrintable(text + (refused ? QStringLiteral(" was refused") : QStringLiteral(" was not refused"))));
        }
        // After "gone" the optional is empty and counts as not open, without being dereferenced.
        QCOMPARE(transaction && transaction->isOpen(), open);
        // Only a transaction abandoned after a failed rollback is left to its connection's close.
        QCOMPARE(c.transactionDepth(), open || steps.contains(QStringLiteral("abandon")) ? 1 : 0);
        // The transaction goes before its connection, rolling back if it is still open. Destroying
        // the connection then rolls back an abandoned level, and c may not be used after that.
        transaction.reset();
        db.reset();
        CDBConnection reader;
        QStringList rows;
        for (const QVariantList &row : reader.DBConnection().query(QStringLiteral("SELECT Category FROM GroupIDs ORDER BY Category")).rows())
            rows << row.at(0).toString();
        // No keeper adds a row in this test, so the list holds the script's own rows and may be
        // empty.
        QCOMPARE(rows, survivors);
    }
};

// The test class is defined in this source file alone, so other code gets an instance through this
// function as a plain QObject. The caller receives it without a parent and has to delete it.
QObject *createTransactionsTest() { return new TransactionsTest; }

#include "tst_transactions.moc"
