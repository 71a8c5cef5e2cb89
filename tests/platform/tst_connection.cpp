/*
 * Tests the data layer from the connection handle up to the crosstab. CDBConnection objects are
 * handles on one shared SQLite session, so many tests open two of them, or a second raw SQLite
 * connection, to see what is shared and what belongs to one handle. Others follow values on their
 * way in and out through execute, PreparedStatement, EditRecordset and InsertBatch, and look into
 * SQLite itself to count the statements the session keeps. The pivot tests need no database and
 * work on record sets built in memory.
 */
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/dbvalue.h"
#include "platform/insertbatch.h"
#include "platform/pivot.h"
#include "platform/preparedstatement.h"
#include "support/testsupport.h"

#include <QFile>
#include <QTest>

#include <cstring>

#include <sqlite3.h>

namespace {

// Runs the action and gives the kind of the DbError it throws, or -1 cast to a Kind if it throws
// nothing, so a missing failure makes the caller's comparison fail. Exceptions of another type
// pass through.
DbError::Kind failureOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const DbError &e) {
        return e.kind();
    }
    return DbError::Kind(-1);
}

// Adds a GroupIDs row and returns its key, read through the same handle that inserted it because
// lastInsertId belongs to a handle.
qint64 newHousehold(Connection &c, const QString &category = QStringLiteral("Family"))
{
    c.execute(QStringLiteral("INSERT INTO GroupIDs (Category) VALUES (?)"), {category});
    return c.lastInsertId();
}

// The statements the connection's session holds prepared: all of them, or those of one text.
int preparedStatements(Connection &c, const QString &sql = QString())
{
    // Held in a variable so that the bytes outlive the loop that compares against them.
    const QByteArray text = sql.toUtf8();
    int count = 0;
    // Asks SQLite for its own list of statements not yet finalised, starting from null. It belongs
    // to the shared session, so statements prepared through another handle count too.
    for (sqlite3_stmt *s = sqlite3_next_stmt(c.nativeHandle(), nullptr); s; s = sqlite3_next_stmt(c.nativeHandle(), s))
        count += sql.isNull() || qstrcmp(sqlite3_sql(s), text.constData()) == 0 ? 1 : 0;
    return count;
}

// Runs statements through a connection of its own, as another program would.
void runElsewhere(const QString &path, const QStringList &statements)
{
    // Uses SQLite directly, so the program's session learns nothing of the change except through
    // the file. A failed QCOMPARE returns from this helper only; the calling test carries on.
    sqlite3 *other = nullptr;
    // Opened without the create flag, so a wrong path fails instead of making an empty database.
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(path).constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    for (const QString &statement : statements)
        QCOMPARE(sqlite3_exec(other, statement.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
}

// An SQL function that runs the statement it is called from once more, one level down, and
// answers with the number of rows that run read.
struct Reentry
{
    // Borrowed from the test, which must keep both the connection and this object alive while the
    // function can be called.
    Connection *connection;
    QString sql;
    int runs = 0;

    static void call(sqlite3_context *context, int, sqlite3_value **arguments)
    {
        auto *self = static_cast<Reentry *>(sqlite3_user_data(context));
        const int depth = sqlite3_value_int(arguments[0]);
        // Depth 0 ends the recursion. The test starts with 1, so each outer row causes one inner
        // run, whose own rows arrive here with 0.
        if (depth <= 0) {
            sqlite3_result_int(context, 0);
            return;
        }
        // The exception must be caught here: SQLite's C code calls this function, and a C++
        // exception must not travel through it. It is handed on as an SQL error instead.
        try {
            ++self->runs;
            sqlite3_result_int(context, self->connection->query(self->sql, {depth - 1}).recordCount());
        } catch (const DbError &error) {
            sqlite3_result_error(context, error.detail().toUtf8().constData(), -1);
        }
    }
};

} // namespace

// Where a test uses a database, TestDatabase is declared before the handles. Locals are destroyed
// in reverse order, so the handles are gone before the fixture is.
class ConnectionTest : public QObject
{
    Q_OBJECT
private slots:
    // A handle on a missing file can be constructed but stays closed: using it fails with NotOpen
    // and open() answers false. SQLite by default creates a missing file, so the test also looks
    // that none has appeared.
    void missingFileGivesClosedConnectionAndCreatesNothing()
    {
        TestDatabase fixture;
        const QString missing = fixture.folder() + QStringLiteral("/elsewhere/KelvoraDB.mdb");
        CDBConnection db(missing);
        QVERIFY(!db.DBConnection().isOpen());
        QCOMPARE(failureOf([&] { db.DBConnection().execute(QStringLiteral("SELECT 1")); }), DbError::Kind::NotOpen);
        QVERIFY(!db.DBConnection().open());
        QVERIFY(!QFile::exists(missing));

        // The same again for the default constructor, which takes the path from the data folder.
        QFile::remove(fixture.databasePath());
        CDBConnection inDataFolder;
        QVERIFY(!inDataFolder.DBConnection().isOpen());
        QVERIFY(!QFile::exists(fixture.databasePath()));
    }

    // The file exists and can be opened, so this failure lies in its content. Construction still
    // does not throw; it leaves the handle closed.
    void fileThatIsNotADatabaseGivesClosedConnection()
    {
        TestDatabase fixture;
        QFile file(fixture.databasePath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("this is a letter, not a database\n");
        file.close();
        CDBConnection db;
        QVERIFY(!db.DBConnection().isOpen());
    }

    void dataFolderComesFromSettingsAndProvider()
    {
        TestDatabase fixture;
        QCOMPARE(CDBConnection::databasePath(), fixture.databasePath());
        // The provider's folder already ends in a slash, and the path must not get a second one.
        CDBConnection::setDataFolderProvider([] { return QStringLiteral("/nowhere/"); });
        QCOMPARE(CDBConnection::databasePath(), QStringLiteral("/nowhere/KelvoraDB.mdb"));
        // A provider that has no folder to offer leaves the fixture's folder in force.
        CDBConnection::setDataFolderProvider([] { return QString(); });
        QCOMPARE(CDBConnection::databasePath(), fixture.databasePath());
        // The provider is static and would outlive this test, so it is taken away again for the
        // tests that follow.
        CDBConnection::setDataFolderProvider({});
    }

    // The Connection object stays valid through close() and open(), so the reference may be kept.
    // The row was written outside a transaction and is found again after reopening.
    void closeAndReopenSeeTheSameFile()
    {
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        const qint64 id = newHousehold(c);
        c.close();
        QVERIFY(!c.isOpen());
        QVERIFY(c.open());
        QCOMPARE(c.scalar(QStringLiteral("SELECT Category FROM GroupIDs WHERE GroupID = ?"), {id}).toString(),
                 QStringLiteral("Family"));
        QCOMPARE(c.connectionString(), fixture.databasePath());
    }

    // Each handle has a Connection of its own, but closing one must not end the session while the
    // other is open. The second half swaps the roles, with the handle that was reopened as the
    // survivor.
    void handlesAreIndependent()
    {
        TestDatabase fixture;
        CDBConnection first;
        CDBConnection second;
        QVERIFY(&first.DBConnection() != &second.DBConnection());
        newHousehold(first.DBConnection());
        first.DBConnection().close();
        // The other handle keeps working on the shared session.
        QCOMPARE(second.DBConnection().scalar(QStringLiteral("SELECT count(*) FROM GroupIDs")).toInt(), 1);
        QVERIFY(first.DBConnection().open());
        second.DBConnection().close();
        QCOMPARE(first.DBConnection().scalar(QStringLiteral("SELECT count(*) FROM GroupIDs")).toInt(), 1);
    }

    // Both inserts run in one SQLite session, whose own last row id is now that of b. The first
    // handle must still answer with the key of its own insert.
    void lastInsertIdBelongsToItsHandle()
    {
        TestDatabase fixture;
        CDBConnection a;
        CDBConnection b;
        const qint64 fromA = newHousehold(a.DBConnection());
        const qint64 fromB = newHousehold(b.DBConnection());
        QVERIFY(fromA != fromB);
        QCOMPARE(a.DBConnection().lastInsertId(), fromA);
    }

    void transactionsNestAndRollBack()
    {
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        // beginTrans answers with the new depth, and an inner level can be rolled back by itself.
        QCOMPARE(c.beginTrans(), 1);
        newHousehold(c, QStringLiteral("Outer"));
        QCOMPARE(c.beginTrans(), 2);
        newHousehold(c, QStringLiteral("Inner"));
        // Undoes the inner level alone, so the commit that follows still has the outer household
        // to write.
        c.rollbackTrans();
        c.commitTrans();
        QCOMPARE(c.transactionDepth(), 0);
        const Recordset rows = c.query(QStringLiteral("SELECT Category FROM GroupIDs"));
        QCOMPARE(rows.recordCount(), 1);
        // The field is asked for in lower case although the statement spells it Category; names
        // are matched without regard to case.
        QCOMPARE(rows.at(0, QStringLiteral("category")).toString(), QStringLiteral("Outer"));
        // With the depth back at 0 there is nothing to commit, which is an error and not a silent
        // success.
        QCOMPARE(failureOf([&] { c.commitTrans(); }), DbError::Kind::General);
    }

    // Rows can be read by literal, by a name in another case and by QString. The record set is
    // built by hand, so the lookup is tested without a database.
    void rowsReadByName()
    {
        const Recordset rows({QStringLiteral("PartyID"), QStringLiteral("PartyName"), QStringLiteral("Date")},
                             {{1, QStringLiteral("Seder"), QStringLiteral("2026-04-01")},
                              {2, QStringLiteral("Brunch"), QVariant()}});
        QStringList read;
        for (const Recordset::Row row : rows.records()) {
            // The same literal on every row, another letter case, and a name given as text.
            read << row["PartyName"].toString() + QLatin1Char('|') + row["partyid"].toString() + QLatin1Char('|')
                        + row[QStringLiteral("DATE")].toString();
        }
        // The second row's date is Null and reads as an empty text, hence nothing after the last
        // bar.
        QCOMPARE(read, (QStringList{QStringLiteral("Seder|1|2026-04-01"), QStringLiteral("Brunch|2|")}));
        QCOMPARE(rows.record(1)["PartyName"].toString(), QStringLiteral("Brunch"));
        // A name that is no field throws instead of giving an empty value. The cast to void merely
        // discards the result.
        QCOMPARE(failureOf([&] { (void)rows.record(0)["Category"]; }), DbError::Kind::General);
        QCOMPARE(failureOf([&] { (void)rows.record(0)[QStringLiteral("Category")]; }), DbError::Kind::General);
        QCOMPARE(failureOf([&] { (void)rows.record(1)["Category"]; }), DbError::Kind::General); // not remembered as found

        // A name in a buffer the caller fills again: each read finds the field the text names.
        char name[16];
        // The address stays the same while the text changes, so a lookup remembered by pointer
        // alone would return the PartyID field for PartyName.
        std::strcpy(name, "PartyID");
        QCOMPARE(rows.record(0)[name].toInt(), 1);
        std::strcpy(name, "PartyName");
        QCOMPARE(rows.record(0)[name].toString(), QStringLiteral("Seder"));
    }

    void closingAHandleRollsItsTransactionBack()
    {
        TestDatabase fixture;
        CDBConnection keeper; // keeps the shared session open
        {
            CDBConnection dialog;
            dialog.DBConnection().beginTrans();
            newHousehold(dialog.DBConnection());
            // The dialog goes away without committing.
        }
        // Counted through the other handle after the dialog's has gone: its household must have
        // been rolled back, not committed or left pending in the shared session.
        QCOMPARE(keeper.DBConnection().scalar(QStringLiteral("SELECT count(*) FROM GroupIDs")).toInt(), 0);
        CDBConnection other;
        other.DBConnection().beginTrans();
        newHousehold(other.DBConnection());
        // An explicit close() with an open transaction has to do the same as destruction. The
        // handle is then reopened to look.
        other.DBConnection().close();
        QVERIFY(other.DBConnection().open());
        QCOMPARE(other.DBConnection().scalar(QStringLiteral("SELECT count(*) FROM GroupIDs")).toInt(), 0);
    }

    void failuresHaveKinds_data()
    {
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("kind");
        const int duplicate = int(DbError::Kind::DuplicateKey);
        const int constraint = int(DbError::Kind::Constraint);
        // The parents come first, household and then guest, because a row without its parent is
        // refused with another kind, as the last row of this table shows.
        QTest::newRow("composite key") << QStringList{QStringLiteral("INSERT INTO GroupIDs (GroupID) VALUES (1)"),
                                                      QStringLiteral("INSERT INTO GuestNames (GuestID, GroupID) VALUES (1, 1)"),
                                                      QStringLiteral("INSERT INTO Birthdays (GuestID, Birthday) VALUES (1, '2027-01-05 00:00:00')")}
                                       << "INSERT INTO Birthdays (GuestID, Birthday) VALUES (1, '2027-01-05 00:00:00')"
                                       << duplicate;
        // The two names differ in case alone and still count as the same.
        QTest::newRow("unique business name, other case")
            << QStringList{QStringLiteral("INSERT INTO Businesses (BusinessName, IsVisible) VALUES ('Shalom Caterers', -1)")}
            << "INSERT INTO Businesses (BusinessName, IsVisible) VALUES ('SHALOM caterers', -1)" << duplicate;
        // The event types differ, 1 and 9, so this name is taken across types and not just within
        // one.
        QTest::newRow("event name taken") << QStringList{QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName) VALUES (1, 'Noah''s Bar Mitzvah')")}
                                          << "INSERT INTO Parties (EventTypeID, PartyName) VALUES (9, 'noah''s bar mitzvah')"
                                          << duplicate;
        // Eleven characters are too many for the postal code. The schema refuses them, where
        // SQLite's plain text types would take any length.
        QTest::newRow("text too long") << QStringList{}
                                       << "INSERT INTO GroupIDs (PostalCode) VALUES ('12345678901')" << constraint;
        // A date must come in the stored form, year first; a text such as 3/4/2027 is refused and
        // not converted.
        QTest::newRow("malformed date") << QStringList{}
                                        << "INSERT INTO GroupIDs (Anniversary) VALUES ('3/4/2027')" << constraint;
        QTest::newRow("missing parent") << QStringList{}
                                        << "INSERT INTO GuestNames (GroupID) VALUES (999)" << constraint;
    }
    void failuresHaveKinds()
    {
        QFETCH(QStringList, setup);
        QFETCH(QString, statement);
        QFETCH(int, kind);
        TestDatabase fixture;
        CDBConnection db;
        for (const QString &s : setup)
            db.DBConnection().execute(s);
        // Kinds are compared as int because the data column holds them as int.
        QCOMPARE(int(failureOf([&] { db.DBConnection().execute(statement); })), kind);
    }

    // Yes is stored as -1, so a condition such as RSVPd = -1 finds each yes only if every way of
    // writing turns 1 into -1. The test goes through a bound int, a bound bool, a record set and
    // an insert with a literal 1.
    void yesNoWrittenAsOneIsStoredAsMinusOne()
    {
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        const qint64 group = newHousehold(c);
        c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID) VALUES (2, ?)"), {group});
        const qint64 details = c.lastInsertId();
        // A bound 1, a bound bool and a record-set edit all end up as -1.
        c.execute(QStringLiteral("UPDATE PartyDetails SET GReceived = ? WHERE PartyGroupID = ?"), {1, details});
        c.execute(QStringLiteral("UPDATE PartyDetails SET GThankYou = ? WHERE PartyGroupID = ?"), {true, details});
        EditRecordset rs = EditRecordset::open(c, QStringLiteral("PartyDetails"), QStringLiteral("PartyGroupID = ?"), {details});
        rs.setValue(QStringLiteral("RSVPd"), 1);
        rs.update();
        // After update() the record set shows what was stored, not the 1 it was given.
        QCOMPARE(rs.value(QStringLiteral("RSVPd")).toInt(), -1);
        const Recordset row = c.query(
            QStringLiteral("SELECT GReceived, GThankYou, RSVPd FROM PartyDetails WHERE PartyGroupID = ?"), {details});
        for (int column = 0; column < 3; ++column)
            QCOMPARE(row.at(0, column).toInt(), -1);
        // Checks the stored value from the SQL side too, where a conversion done on reading could
        // not hide a 1.
        QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM PartyDetails WHERE GReceived = -1 AND RSVPd = -1")).toInt(), 1);
        // An insert with 1 is normalised as well.
        c.execute(QStringLiteral("INSERT INTO Businesses (BusinessName, IsVisible) VALUES ('Florist', 1)"));
        QCOMPARE(c.scalar(QStringLiteral("SELECT IsVisible FROM Businesses WHERE BusinessName = 'Florist'")).toInt(), -1);
    }

    void textAndDatesRoundTrip()
    {
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        // Both kinds of quotes and Hebrew letters in one text, written as escapes so the source
        // stays plain ASCII.
        const QString notes = QStringLiteral("He said \"Mazel tov!\" and it's Rivka's party; \u05de\u05d6\u05dc \u05d8\u05d5\u05d1");
        const QDate anniversary(2001, 9, 16);
        c.execute(QStringLiteral("INSERT INTO GroupIDs (Notes, Anniversary) VALUES (?, ?)"), {notes, anniversary});
        const qint64 id = c.lastInsertId();
        const Recordset row = c.query(QStringLiteral("SELECT Notes, Anniversary FROM GroupIDs WHERE GroupID = ?"), {id});
        QCOMPARE(row.at(0, 0).toString(), notes);
        // A date is stored as text with a midnight time added; DbValue::toDate drops the time
        // again.
        QCOMPARE(row.at(0, 1).toString(), QStringLiteral("2001-09-16 00:00:00"));
        QCOMPARE(DbValue::toDate(row.at(0, 1)), anniversary);
        c.execute(QStringLiteral("INSERT INTO GroupIDs (Notes) VALUES (?)"), {QVariant()});
        // A QVariant without a value is stored as Null and must not come back as an empty text.
        QVERIFY(c.scalar(QStringLiteral("SELECT Notes FROM GroupIDs WHERE GroupID = ?"), {c.lastInsertId()}).isNull());
    }

    // Follows one row through its life in an EditRecordset that starts with no rows. addNew() and
    // setValue() build a pending row and update() writes it; the row then stays current, so
    // setting another field and calling update() again changes it and does not add a second.
    void editRecordsetAddsEditsAndDeletes()
    {
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        const qint64 group = newHousehold(c);
        EditRecordset people = EditRecordset::open(c, QStringLiteral("GuestNames"), QStringLiteral("GroupID = ?"), {group},
                                                   QStringLiteral("Type"));
        QCOMPARE(people.recordCount(), 0);
        people.addNew();
        people.setValue(QStringLiteral("GroupID"), group);
        people.setValue(QStringLiteral("GFName"), QStringLiteral("Miriam"));
        people.update();
        // The new row shows its key and the defaults the database filled in.
        QVERIFY(people.value(QStringLiteral("GuestID")).toLongLong() > 0);
        // Neither field was set, so update() must have fetched the row again to show the defaults.
        QCOMPARE(people.value(QStringLiteral("Type")).toInt(), 0);
        QCOMPARE(people.value(QStringLiteral("GLName")).toString(), QString());
        people.setValue(QStringLiteral("GLName"), QStringLiteral("Katz"));
        people.update();
        QCOMPARE(c.scalar(QStringLiteral("SELECT GLName FROM GuestNames WHERE GroupID = ?"), {group}).toString(),
                 QStringLiteral("Katz"));
        // find() ignores case in the field's name and in the value, and leaves the found row
        // current for deleteCurrent().
        QVERIFY(people.find(QStringLiteral("gfname"), QStringLiteral("MIRIAM")));
        people.deleteCurrent();
        QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM GuestNames")).toInt(), 0);
        QCOMPARE(failureOf([&] { people.value(QStringLiteral("NoSuchField")); }), DbError::Kind::General);
    }

    void failedAddKeepsThePendingRow()
    {
        TestDatabase fixture;
        CDBConnection db;
        EditRecordset businesses = EditRecordset::open(db.DBConnection(), QStringLiteral("Businesses"));
        businesses.addNew();
        // The fixture already holds a business of this name, so the insert must fail.
        businesses.setValue(QStringLiteral("BusinessName"), QStringLiteral("budget"));
        QCOMPARE(failureOf([&] { businesses.update(); }), DbError::Kind::DuplicateKey);
        // The pending row survives the failure, so the caller can correct one field and call
        // update() again without addNew() and without entering the rest anew.
        QVERIFY(businesses.isEditing());
        businesses.setValue(QStringLiteral("BusinessName"), QStringLiteral("Klezmer Kings"));
        businesses.update();
        QVERIFY(!businesses.isEditing());
    }

    void preparedStatementRunsManyRowsWithTheSameRules()
    {
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        // One transaction covers the good and the refused rows. The commit at the end works only
        // if a failing run leaves it open.
        c.beginTrans();
        {
            PreparedStatement insert(c, QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName, [Date]) VALUES (?, ?, ?)"));
            // Five rows with the same type and name are accepted because their dates differ;
            // below, a second one for April 2027 is refused.
            for (int year = 2026; year <= 2030; ++year)
                insert.run({6, QStringLiteral("Passover"), QDate(year, 4, 1)});
            // Rows written by a prepared statement also set the handle's lastInsertId.
            QCOMPARE(c.lastInsertId(), c.scalar(QStringLiteral("SELECT max(PartyID) FROM Parties")).toLongLong());
            insert.run({1, QStringLiteral("Dov's Bar Mitzvah"), QVariant()});
            // A trigger's refusal and a unique index give the duplicate-key kind here too.
            QCOMPARE(failureOf([&] { insert.run({9, QStringLiteral("DOV'S BAR MITZVAH"), QVariant()}); }),
                     DbError::Kind::DuplicateKey);
            QCOMPARE(failureOf([&] { insert.run({6, QStringLiteral("Passover"), QDate(2027, 4, 1)}); }),
                     DbError::Kind::DuplicateKey);
            // The malformed date is refused by a rule of the schema and not by a clash of keys,
            // hence the other kind.
            QCOMPARE(failureOf([&] { insert.run({6, QStringLiteral("Purim"), QStringLiteral("3/4/2027")}); }),
                     DbError::Kind::Constraint);
        }
        c.commitTrans();
        PreparedStatement read(c, QStringLiteral("SELECT PartyName, [Date] FROM Parties WHERE EventTypeID = ? ORDER BY [Date]"));
        // start() binds the values and next() fetches row by row, so no Recordset is built.
        read.start({6});
        QStringList dates;
        while (read.next())
            dates << read.text(1).left(4);
        QCOMPARE(dates, (QStringList{"2026", "2027", "2028", "2029", "2030"}));
    }

    // A read's repeated texts: the same characters always get one number and its text, different
    // ones (letter case, a longer text that starts with a shorter one, other scripts) numbers of
    // their own, however many come; a Null none. Handing the texts over starts the numbers again.
    void repeatedTextsNumberEachDistinctTextOnce()
    {
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        c.execute(QStringLiteral("CREATE TEMP TABLE names (k INTEGER PRIMARY KEY, v)"));
        // Picked to confuse a careless comparison: an empty text, a change of case, a trailing
        // space, a longer text with the same beginning, and another script. With the 3000 names
        // below there are 3006 distinct texts.
        QStringList distinct{QString(""), QStringLiteral("Cohen"), QStringLiteral("cohen"), QStringLiteral("Cohen "),
                             QStringLiteral("Cohen-Levi"), QStringLiteral("\u05db\u05d4\u05df")};
        for (int i = 0; i < 3000; ++i)
            distinct << QStringLiteral("Name %1").arg(i);
        {
            PreparedStatement insert(c, QStringLiteral("INSERT INTO names (v) VALUES (?)"));
            c.beginTrans();
            // Each text comes three times, with the other 3005 in between, so its number has to be
            // found again among many and not just compared with the previous row.
            for (int round = 0; round < 3; ++round) {
                for (const QString &text : std::as_const(distinct))
                    insert.run({text});
                // One Null ends each round, which makes 3 * 3007 rows in all.
                insert.run({QVariant()});
            }
            c.commitTrans();
        }
        PreparedStatement read(c, QStringLiteral("SELECT v FROM names ORDER BY k"));
        RepeatedTexts texts;
        QList<int> numbers;
        QStringList read1;
        read.start();
        while (read.next()) {
            // id() and text() look at the same column of the same row, so the two lists can be
            // compared by position later.
            numbers << texts.id(read, 0);
            read1 << read.text(0);
        }
        QCOMPARE(numbers.size(), 3 * (distinct.size() + 1));
        const QStringList taken = texts.takeTexts();
        // Numbers are given in order of first appearance, so the texts handed over are exactly the
        // first round.
        QCOMPARE(taken, distinct);
        for (qsizetype i = 0; i < numbers.size(); ++i) {
            if (read1.at(i).isNull())
                QCOMPARE(numbers.at(i), -1);
            else
                QCOMPARE(taken.at(numbers.at(i)), read1.at(i));
        }
        // takeTexts() emptied the collection, so the first text of the new read gets number 0
        // again.
        read.start();
        QVERIFY(read.next());
        QCOMPARE(texts.id(read, 0), 0);
        QCOMPARE(texts.text(read, 0), QString(""));
        QVERIFY(read.next());
        QCOMPARE(texts.text(read, 0), QStringLiteral("Cohen"));
        // The read stopped after two rows, so it is ended here instead of by next() reaching the
        // end.
        read.reset();
    }

    // A prepared statement stores each kind of value in its stored form; a parameter given no value
    // is Null even after an earlier run bound one.
    void preparedStatementStoresEachKindOfValue_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("stored");
        QTest::newRow("text") << QVariant(QStringLiteral("O'Neil \"Bob\"")) << "text:'O''Neil \"Bob\"'";
        // A QString without content is still a text for a prepared statement; the two rows with a
        // null QVariant of a type show the difference.
        QTest::newRow("null text is empty text") << QVariant(QString()) << "text:''";
        QTest::newRow("no value") << QVariant() << "null:NULL";
        QTest::newRow("null of a text type, as a read Null comes") << QVariant(QMetaType::fromType<QString>()) << "null:NULL";
        QTest::newRow("null of an integer type") << QVariant(QMetaType::fromType<int>()) << "null:NULL";
        QTest::newRow("int") << QVariant(-42) << "integer:-42";
        // 1 << 40 does not fit 32 bits, so a value squeezed through int would show.
        QTest::newRow("64-bit") << QVariant(qint64(1) << 40) << "integer:1099511627776";
        QTest::newRow("yes") << QVariant(true) << "integer:-1";
        QTest::newRow("real") << QVariant(2.5) << "real:2.5";
        QTest::newRow("date") << QVariant(QDate(2026, 12, 13)) << "text:'2026-12-13 00:00:00'";
    }
    void preparedStatementStoresEachKindOfValue()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, stored);
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        // The columns have no declared type, so SQLite converts nothing and typeof() reports what
        // was really bound.
        c.execute(QStringLiteral("CREATE TEMP TABLE bound (k INTEGER, v, w)"));
        {
            PreparedStatement insert(c, QStringLiteral("INSERT INTO bound (k, v, w) VALUES (?, ?, ?)"));
            insert.run({1, value, QStringLiteral("x")});
            // Two values for three parameters: w must be Null here, not the 'x' that the run
            // before bound to it.
            insert.run({2, value});
        }
        // Returns type, value and third column as one text. quote() writes Null as NULL and texts
        // in quotes, so an empty text and a Null stay apart.
        const auto row = [&](int k) {
            return c.scalar(QStringLiteral("SELECT typeof(v) || ':' || quote(v) || '|' || quote(w) FROM bound WHERE k = ?"), {k})
                .toString();
        };
        QCOMPARE(row(1), stored + QStringLiteral("|'x'"));
        QCOMPARE(row(2), stored + QStringLiteral("|NULL"));
    }

    // Values go in as the database stores them and come back as the program reads them: a null text
    // is Null (unlike a prepared statement's), a Null comes back as a null text.
    void executeStoresAndReadsEachKindOfValue_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("readType");
        // Also the type expected for the Null rows: a read Null comes as a QString that is null.
        const int text = QMetaType::QString;
        QTest::newRow("text") << QVariant(QStringLiteral("O'Neil \u05de\u05d6\u05dc")) << "text:'O''Neil \u05de\u05d6\u05dc'" << text;
        QTest::newRow("empty text") << QVariant(QStringLiteral("")) << "text:''" << text;
        QTest::newRow("null text") << QVariant(QString()) << "null:NULL" << text;
        QTest::newRow("no value") << QVariant() << "null:NULL" << text;
        QTest::newRow("int") << QVariant(-42) << "integer:-42" << int(QMetaType::LongLong);
        QTest::newRow("64-bit") << QVariant(qint64(1) << 40) << "integer:1099511627776" << int(QMetaType::LongLong);
        QTest::newRow("yes") << QVariant(true) << "integer:-1" << int(QMetaType::LongLong);
        QTest::newRow("real") << QVariant(2.5) << "real:2.5" << int(QMetaType::Double);
        // The length is given because a byte array made from the literal alone would end at the
        // zero byte. The stored hex 610062 shows all three bytes.
        QTest::newRow("bytes") << QVariant(QByteArray("a\0b", 3)) << "blob:X'610062'" << int(QMetaType::QByteArray);
        QTest::newRow("date") << QVariant(QDate(2026, 12, 13)) << "text:'2026-12-13 00:00:00'" << text;
    }
    void executeStoresAndReadsEachKindOfValue()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, stored);
        QFETCH(int, readType);
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        c.execute(QStringLiteral("CREATE TEMP TABLE bound (k INTEGER PRIMARY KEY, v)"));
        // Twice through the kept statement: the second run's value replaces the first's.
        for (const int k : {1, 2})
            c.execute(QStringLiteral("INSERT INTO bound (k, v) VALUES (?, ?)"), {k, k == 1 ? QVariant(7) : value});
        QCOMPARE(c.scalar(QStringLiteral("SELECT typeof(v) || ':' || quote(v) FROM bound WHERE k = 2")).toString(), stored);
        const QVariant read = c.query(QStringLiteral("SELECT v FROM bound WHERE k = 2")).at(0, 0);
        QCOMPARE(read.typeId(), readType);
        // The flag has to agree with the stored form, so the empty text must not read as null.
        QCOMPARE(read.isNull(), stored.startsWith(QLatin1String("null")));
    }

    // A statement is prepared once per session and kept for the next run of its text, by any handle;
    // the session's end finalises it, and a statement that changes the schema drops what was kept.
    void aStatementIsPreparedOnceAndKeptWhileTheSessionLasts()
    {
        TestDatabase fixture;
        CDBConnection first;
        CDBConnection second;
        Connection &c = first.DBConnection();
        // Statements are kept by their text, so the same string is used for every run and for
        // counting.
        const QString rename = QStringLiteral("UPDATE GroupIDs SET Category = ? WHERE GroupID = ?");
        const qint64 id = newHousehold(c);
        for (const QString &category : {QStringLiteral("Friends"), QStringLiteral("Work")})
            c.execute(rename, {category, id});
        // Run through the other handle, the text must still use the one statement already
        // prepared, as the next check counts.
        second.DBConnection().execute(rename, {QStringLiteral("Family"), id});
        QCOMPARE(preparedStatements(c, rename), 1);
        QCOMPARE(c.scalar(QStringLiteral("SELECT Category FROM GroupIDs")).toString(), QStringLiteral("Family"));

        // Changing the schema gives up the kept statements; the count drops to 0 and the next run
        // prepares the text afresh.
        c.execute(QStringLiteral("CREATE TABLE Extra (ID INTEGER PRIMARY KEY)"));
        QCOMPARE(preparedStatements(c, rename), 0);
        c.execute(rename, {QStringLiteral("Friends"), id});
        QCOMPARE(preparedStatements(c, rename), 1);

        // Both handles have to close: the session lives as long as one of them is open, and its
        // statements with it.
        second.DBConnection().close();
        c.close();
        QVERIFY(c.open());
        QCOMPARE(preparedStatements(c, rename), 0);
        c.execute(rename, {QStringLiteral("Work"), id});
        QCOMPARE(c.scalar(QStringLiteral("SELECT Category FROM GroupIDs")).toString(), QStringLiteral("Work"));
    }

    // The session keeps a bounded number, the least recently used going first.
    void keptStatementsAreBounded()
    {
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        // Run again after each new text, so it is never the least recently used and should never
        // be prepared a second time.
        const QString often = QStringLiteral("SELECT count(*) FROM GroupIDs");
        const auto numbered = [](int n) { return QStringLiteral("SELECT %1").arg(n); };
        for (int n = 0; n < 1000; ++n) {
            // Each number makes a text of its own, 1000 in all, which is more than the session
            // keeps.
            c.scalar(numbered(n));
            c.scalar(often);
        }
        QCOMPARE(preparedStatements(c, often), 1);
        QCOMPARE(preparedStatements(c, numbered(999)), 1);
        // The first text was used once, long ago, so it must be among those given up.
        QCOMPARE(preparedStatements(c, numbered(0)), 0);
        QVERIFY(preparedStatements(c) < 500);
    }

    // A kept statement runs against the schema as it is now, whether the program or another
    // connection changed it.
    void aKeptStatementFollowsTheSchema_data()
    {
        QTest::addColumn<QStringList>("change");
        QTest::addColumn<bool>("elsewhere");
        QTest::addColumn<QStringList>("fields");
        const QStringList added{QStringLiteral("ALTER TABLE Kept ADD COLUMN B TEXT DEFAULT 'b'")};
        // The new table has B before A, so a statement that still used the old column order would
        // put values under the wrong names.
        const QStringList madeAgain{QStringLiteral("DROP TABLE Kept"),
                                    QStringLiteral("CREATE TABLE Kept (ID INTEGER PRIMARY KEY, B TEXT DEFAULT 'b', A TEXT)"),
                                    QStringLiteral("INSERT INTO Kept (ID, A) VALUES (1, 'a')")};
        QTest::newRow("a column added") << added << false << QStringList{"ID", "A", "B"};
        QTest::newRow("the table dropped and made again") << madeAgain << false << QStringList{"ID", "B", "A"};
        QTest::newRow("a column added by another connection") << added << true << QStringList{"ID", "A", "B"};
        QTest::newRow("the table made again by another connection") << madeAgain << true << QStringList{"ID", "B", "A"};
    }
    void aKeptStatementFollowsTheSchema()
    {
        QFETCH(QStringList, change);
        QFETCH(bool, elsewhere);
        QFETCH(QStringList, fields);
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        c.execute(QStringLiteral("CREATE TABLE Kept (ID INTEGER PRIMARY KEY, A TEXT)"));
        c.execute(QStringLiteral("INSERT INTO Kept (ID, A) VALUES (1, 'a')"));
        // SELECT * makes the result's shape depend on the schema at the time of the run.
        const QString read = QStringLiteral("SELECT * FROM Kept WHERE ID = ?");
        const QString add = QStringLiteral("INSERT INTO Kept (A) VALUES (?)");
        // Both texts run once before the change, so that there are kept statements which could go
        // stale.
        QCOMPARE(c.query(read, {1}).fields(), (QStringList{"ID", "A"}));
        c.execute(add, {QStringLiteral("x")});

        // On the program's own handle the session sees the schema change as it runs the statement.
        // Through runElsewhere it has to notice by itself.
        if (elsewhere)
            runElsewhere(fixture.databasePath(), change);
        else
            for (const QString &statement : std::as_const(change))
                c.execute(statement);

        const Recordset row = c.query(read, {1});
        QCOMPARE(row.fields(), fields);
        QCOMPARE(row.at(0, QStringLiteral("A")).toString(), QStringLiteral("a"));
        QCOMPARE(row.at(0, QStringLiteral("B")).toString(), QStringLiteral("b"));
        // The insert was prepared before B existed, and its row must get B's default all the same.
        c.execute(add, {QStringLiteral("y")});
        QCOMPARE(c.scalar(QStringLiteral("SELECT B FROM Kept WHERE A = 'y'")).toString(), QStringLiteral("b"));
    }

    // A rollback between two runs of a text takes back the schema and the rows the kept statements see.
    void aRollbackBetweenRunsLeavesNothingStale()
    {
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        const QString read = QStringLiteral("SELECT * FROM GroupIDs WHERE GroupID = ?");
        const QString count = QStringLiteral("SELECT count(*) FROM GroupIDs");
        const qint64 id = newHousehold(c);
        const QStringList before = c.query(read, {id}).fields();
        c.beginTrans();
        // The column is added inside the transaction, so the rollback takes it away again under
        // statements that have already seen it.
        c.execute(QStringLiteral("ALTER TABLE GroupIDs ADD COLUMN Nickname TEXT"));
        newHousehold(c);
        // The same text shows one more field now, and must show the old list again after the
        // rollback.
        QCOMPARE(c.query(read, {id}).fields().size(), before.size() + 1);
        QCOMPARE(c.scalar(count).toInt(), 2);
        c.rollbackTrans();
        QCOMPARE(c.query(read, {id}).fields(), before);
        QCOMPARE(c.scalar(count).toInt(), 1);
        // The rolled-back household's key was id + 1, and it is free to be given out again.
        QCOMPARE(newHousehold(c), id + 1);
    }

    // A statement still being read (here by a function the statement itself calls) is never handed
    // out again: the same text then runs on a statement of its own, and the first reads on unharmed.
    void aStatementBeingReadIsNotHandedOutAgain()
    {
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        for (const char *category : {"Family", "Friends", "Work"})
            newHousehold(c, QLatin1String(category));
        // The function in the select list runs this very text again while the outer statement
        // stands on a row.
        const QString sql = QStringLiteral("SELECT Category, reenter(?) FROM GroupIDs ORDER BY GroupID");
        Reentry reentry{&c, sql};
        // Registered on the session's own handle with the address of a local, so it may be called
        // only while this test runs.
        QCOMPARE(sqlite3_create_function(c.nativeHandle(), "reenter", 1, SQLITE_UTF8, &reentry, &Reentry::call, nullptr, nullptr),
                 SQLITE_OK);
        const Recordset rows = c.query(sql, {1});
        QCOMPARE(rows.recordCount(), 3);
        // Each of the three outer rows triggers one inner run, which reads three rows, so each
        // cell holds 3 and runs ends at 3.
        for (int row = 0; row < 3; ++row)
            QCOMPARE(rows.at(row, 1).toInt(), 3);
        QCOMPARE(rows.at(2, 0).toString(), QStringLiteral("Work"));
        QCOMPARE(reentry.runs, 3);
        // Several statements of this text existed at once during the query, yet one remains; the
        // extra ones are not kept.
        QCOMPARE(preparedStatements(c, sql), 1);
    }

    // A failure gives the statement up and leaves the session's statements usable: the same text runs
    // again, also inside the transaction the failure left open.
    void aFailureLeavesTheStatementsUsable()
    {
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        const QString add = QStringLiteral("INSERT INTO Businesses (BusinessName, IsVisible) VALUES (?, -1)");
        const QString read = QStringLiteral("SELECT Note FROM Kept");
        const QString businesses = QStringLiteral("SELECT count(*) FROM Businesses");
        const int before = c.scalar(businesses).toInt();
        c.execute(QStringLiteral("CREATE TABLE Kept (Note TEXT)"));
        // The first half fails inside a transaction. Florist and Caterer must both be stored
        // although the insert between them, with the same text, was refused.
        c.beginTrans();
        c.execute(add, {QStringLiteral("Florist")});
        QCOMPARE(failureOf([&] { c.execute(add, {QStringLiteral("FLORIST")}); }), DbError::Kind::DuplicateKey);
        c.execute(add, {QStringLiteral("Caterer")});
        c.commitTrans();
        QCOMPARE(c.scalar(businesses).toInt(), before + 2);

        // An empty table gives a null value and no error. The run also leaves the statement kept,
        // for the table to vanish beneath it.
        QVERIFY(c.scalar(read).isNull());
        runElsewhere(fixture.databasePath(), {QStringLiteral("DROP TABLE Kept")});
        // The kept statement no longer fits the file, so the failure has to come as a DbError and
        // not as an old result.
        QCOMPARE(failureOf([&] { c.scalar(read); }), DbError::Kind::General);
        c.execute(QStringLiteral("CREATE TABLE Kept (Note TEXT)"));
        c.execute(QStringLiteral("INSERT INTO Kept (Note) VALUES ('back')"));
        // With the table made again the same text works, so the failed statement was not held on
        // to.
        QCOMPARE(c.scalar(read).toString(), QStringLiteral("back"));
    }

    // Rows added to a batch are written in the order added, many to a statement, with the values
    // stored as a prepared statement stores them; whole statements leave the rest waiting. A limit
    // on parameters below the rows asked for makes the statements smaller.
    void insertBatchWritesEveryRowInOrder_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("rowsPerStatement");
        QTest::addColumn<int>("parameterLimit"); // 0: the engine's own
        QTest::addColumn<int>("waitingAfterWholeStatements");
        QTest::newRow("no rows") << 0 << 4 << 0 << 0;
        QTest::newRow("fewer than a statement") << 3 << 4 << 0 << 3;
        QTest::newRow("exactly one statement") << 4 << 4 << 0 << 0;
        // Eleven rows at four to a statement are two full statements, with three rows left
        // waiting.
        QTest::newRow("several statements and a rest") << 11 << 4 << 0 << 3;
        QTest::newRow("one row to a statement") << 3 << 1 << 0 << 0;
        // Each row has three parameters, so a limit of 7 allows two rows to a statement instead of
        // 64. Five rows then make two statements and leave one waiting.
        QTest::newRow("parameters for two rows a statement") << 5 << 64 << 7 << 1;
    }
    void insertBatchWritesEveryRowInOrder()
    {
        QFETCH(int, rows);
        QFETCH(int, rowsPerStatement);
        QFETCH(int, parameterLimit);
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        c.execute(QStringLiteral("CREATE TEMP TABLE batch (k INTEGER PRIMARY KEY, a TEXT, b, n)"));
        // A new limit of -1 changes nothing and just returns the current one, which is put back
        // after the batch.
        const int engineLimit = sqlite3_limit(c.nativeHandle(), SQLITE_LIMIT_VARIABLE_NUMBER, -1);
        // Lowered before the batch is constructed, so the limit holds from its first statement on.
        if (parameterLimit > 0)
            sqlite3_limit(c.nativeHandle(), SQLITE_LIMIT_VARIABLE_NUMBER, parameterLimit);
        QStringList expected;
        {
            InsertBatch batch(c, QStringLiteral("batch"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("n")},
                              rowsPerStatement);
            for (int i = 0; i < rows; ++i) {
                // Cycles through no value, a date and an integer, so neighbouring rows of one
                // statement carry different types in the same column.
                const QVariant b = i % 3 == 0 ? QVariant() : i % 3 == 1 ? QVariant(QDate(2026, 12, i + 1)) : QVariant(i * 10);
                // Shifting by 33 bits takes the number out of the 32-bit range from the second row
                // on.
                batch.add({QStringLiteral("row %1 O'Neil").arg(i), b, qint64(i) << 33});
                // Builds what quote() will give: k counts from 1 while i counts from 0, and the
                // apostrophe comes out doubled. For i = 1 that is 2|'row 1 O''Neil'|'2026-12-02
                // 00:00:00'|8589934592.
                expected << QStringLiteral("%1|'row %2 O''Neil'|%3|%4")
                                .arg(i + 1)
                                .arg(i)
                                .arg(i % 3 == 0   ? QStringLiteral("NULL")
                                     : i % 3 == 1 ? QStringLiteral("'2026-12-%1 00:00:00'").arg(i + 1, 2, 10, QLatin1Char('0'))
                                                  : QString::number(i * 10))
                                .arg(qint64(i) << 33);
            }
            // add() only collects: every row is still waiting, even where there are enough for
            // several statements.
            QCOMPARE(batch.waitingRows(), qsizetype(rows));
            batch.writeFullStatements();
            QTEST(int(batch.waitingRows()), "waitingAfterWholeStatements");
            // What is no longer waiting must be in the table, so no row is lost or written twice
            // between the two calls.
            QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM batch")).toInt(), rows - batch.waitingRows());
            // Writes the incomplete last statement too; with nothing waiting it does nothing.
            batch.writeAll();
            QCOMPARE(batch.waitingRows(), qsizetype(0));
        }
        sqlite3_limit(c.nativeHandle(), SQLITE_LIMIT_VARIABLE_NUMBER, engineLimit);
        QStringList stored;
        for (const QVariantList &row :
             c.query(QStringLiteral("SELECT k || '|' || quote(a) || '|' || quote(b) || '|' || quote(n) FROM batch ORDER BY k")).rows())
            stored << row.at(0).toString();
        // k was given out by the table, so ordering by it shows the order in which the rows were
        // written.
        QCOMPARE(stored, expected);
    }

    // A statement that fails writes none of its rows; the statements before it stay written, and
    // the failure comes as the data layer's error kind.
    void insertBatchFailureWritesNoneOfItsStatement()
    {
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        c.execute(QStringLiteral("CREATE TEMP TABLE batch (k INTEGER PRIMARY KEY, v INTEGER CHECK (v < 100))"));
        InsertBatch batch(c, QStringLiteral("batch"), {QStringLiteral("v")}, 3);
        // At three rows to a statement the groups are 1, 2, 3 and 4, 500, 6, with 7 left over. The
        // 500 breaks the check, so 4 and 6 must not be stored either.
        for (const int v : {1, 2, 3, 4, 500, 6, 7})
            batch.add({v});
        QCOMPARE(failureOf([&] { batch.writeFullStatements(); }), DbError::Kind::Constraint);
        QCOMPARE(c.scalar(QStringLiteral("SELECT group_concat(v, ',') FROM (SELECT v FROM batch ORDER BY k)")).toString(),
                 QStringLiteral("1,2,3"));
    }

    void pivotMakesOneColumnPerValue()
    {
        const Recordset source({QStringLiteral("Item"), QStringLiteral("Vendor"), QStringLiteral("Amount")},
                               {{QStringLiteral("Bagels"), QStringLiteral("2-Zayde's"), 100},
                                {QStringLiteral("Bagels"), QStringLiteral("2-Abe's"), 90},
                                {QStringLiteral("Lox"), QStringLiteral("2-Abe's"), 40},
                                {QStringLiteral("Lox"), QStringLiteral("2-Abe's"), 5}});
        // The arguments name the row fields, the field whose values become columns, and the field
        // to add up.
        const Recordset table = pivot(source, {{QStringLiteral("Item")}, QStringLiteral("Vendor"), QStringLiteral("Amount"), {}});
        // Columns are sorted by name and do not follow the rows: Zayde's comes first in the source
        // but last here.
        QCOMPARE(table.fields(), (QStringList{QStringLiteral("Item"), QStringLiteral("2-Abe's"), QStringLiteral("2-Zayde's")}));
        QCOMPARE(table.recordCount(), 2);
        QCOMPARE(table.at(0, 1).toInt(), 90);
        // The two amounts for lox at Abe's, 40 and 5, are added into one cell.
        QCOMPARE(table.at(1, 1).toInt(), 45);
        // No source row has lox from Zayde's, and the cell is Null, not 0.
        QVERIFY(table.at(1, 2).isNull());
    }

    // A Null key makes the column "<>", first of all, also before a name that sorts before "<"
    // and before an empty text; letter case does not part names.
    void pivotPutsTheNullColumnFirst()
    {
        const Recordset source({QStringLiteral("Guest"), QStringLiteral("Party"), QStringLiteral("Here")},
                               {{QStringLiteral("Ann"), QStringLiteral("kiddush"), 1},
                                {QStringLiteral("Ann"), QStringLiteral("1st Birthday"), 1},
                                {QStringLiteral("Ben"), QVariant(), 1},
                                {QStringLiteral("Ben"), QStringLiteral("Kiddush"), 1},
                                {QStringLiteral("Ben"), QStringLiteral(""), 1}});
        const Recordset table = pivot(source, {{QStringLiteral("Guest")}, QStringLiteral("Party"), QStringLiteral("Here"), {}});
        // The heading takes the spelling met first, so "kiddush" stands for the later "Kiddush" as
        // well. The empty text is a column of its own beside the one for Null.
        QCOMPARE(table.fields(), (QStringList{QStringLiteral("Guest"), QStringLiteral("<>"), QStringLiteral(""),
                                              QStringLiteral("1st Birthday"), QStringLiteral("kiddush")}));
        QCOMPARE(table.at(1, 1).toInt(), 1);
        // Ann has no row without a party, so the Null column is empty for her while Ben has 1
        // there.
        QVERIFY(table.at(0, 1).isNull());
        QCOMPARE(table.at(0, 4).toInt(), 1);
        QCOMPARE(table.at(1, 4).toInt(), 1);
    }

    // One row per row key however its rows come: together, apart, in another letter case or as
    // another type of the same text; a heading in another spelling is the same column.
    void pivotGathersTheRowsOfOneKey()
    {
        // The amounts are powers of two, so each sum tells which source rows went into it: Ann's 9
        // under Kiddush can only be 1 + 8.
        const Recordset source({QStringLiteral("Guest"), QStringLiteral("Party"), QStringLiteral("Here")},
                               {{QStringLiteral("Ann"), QStringLiteral("Kiddush"), 1},
                                {QStringLiteral("Ann"), QStringLiteral("Brunch"), 2},
                                {QStringLiteral("Ben"), QStringLiteral("kiddush"), 4},
                                {QStringLiteral("ann"), QStringLiteral("KIDDUSH"), 8},
                                {7, QStringLiteral("Brunch"), 16},
                                {QStringLiteral("7"), QVariant(), 32},
                                {QStringLiteral("Ben"), QStringLiteral("Brunch"), 64}});
        const Recordset table = pivot(source, {{QStringLiteral("Guest")}, QStringLiteral("Party"), QStringLiteral("Here"), {}});
        QCOMPARE(table.fields(), (QStringList{QStringLiteral("Guest"), QStringLiteral("<>"), QStringLiteral("Brunch"),
                                              QStringLiteral("Kiddush")}));
        QCOMPARE(table.recordCount(), 3);
        // Rows come in the order their keys first appear: Ann, Ben, 7.
        const QList<QVariantList> expected = {{QStringLiteral("Ann"), QVariant(), 2, 9},
                                              {QStringLiteral("Ben"), QVariant(), 64, 4},
                                              {7, 32, 16, QVariant()}};
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 4; ++column) {
                const QVariant cell = table.at(row, column);
                const QVariant want = expected.at(row).at(column);
                // Null is checked separately because a null value and an empty text both turn into
                // an empty string. Other cells are compared as text, so the number type of a sum
                // does not matter.
                QVERIFY2(want.isNull() ? cell.isNull() : cell.toString() == want.toString(),
                         qPrintable(QStringLiteral("row %1, column %2: %3").arg(row).arg(column).arg(cell.toString())));
            }
        }
    }

    // Beyond its column limit a crosstab keeps the first columns only, and every row: also one whose
    // cells all fall beyond them.
    void pivotKeepsEveryRowWithinItsColumnLimit()
    {
        const Recordset source({QStringLiteral("Guest"), QStringLiteral("Party"), QStringLiteral("Here")},
                               {{QStringLiteral("Ann"), QStringLiteral("Brunch"), 1},
                                {QStringLiteral("Ann"), QStringLiteral("Seder"), 1},
                                {QStringLiteral("Ben"), QStringLiteral("Reunion"), 1},
                                {QStringLiteral("Cy"), QVariant(), 1}});
        // The last argument allows two value columns. Sorted they would be "<>", Brunch, Reunion
        // and Seder, so the last two are dropped.
        const Recordset table = pivot(source, {{QStringLiteral("Guest")}, QStringLiteral("Party"), QStringLiteral("Here"), {}, 2});
        QCOMPARE(table.fields(), (QStringList{QStringLiteral("Guest"), QStringLiteral("<>"), QStringLiteral("Brunch")}));
        QCOMPARE(table.recordCount(), 3);
        QCOMPARE(table.at(0, 2).toInt(), 1);
        QCOMPARE(table.at(1, 0).toString(), QStringLiteral("Ben"));
        // Ben's one party was Reunion, which is cut off, yet his row stays with both cells Null.
        QVERIFY(table.at(1, 1).isNull() && table.at(1, 2).isNull());
        QCOMPARE(table.at(2, 1).toInt(), 1);
    }
};

// The caller takes ownership of the new object, which has no parent.
QObject *createConnectionTest() { return new ConnectionTest; }

#include "tst_connection.moc"
