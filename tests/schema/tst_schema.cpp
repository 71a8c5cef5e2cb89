/*
 * Tests the database the program ships and the rules its schema enforces: cascading deletes,
 * unique names, column lengths, defaults, yes/no values, indexes and the contents of the catalogue
 * tables. The tests that touch the database make a TestDatabase and a CDBConnection of their own,
 * so that the changes of one data row do not reach the next. Many fill it with one shared list of
 * statements about two households at one event, then change something and count what is left.
 * Index use is checked by reading SQLite's query plans instead of measuring time.
 */
#include "app/model/dataversion.h"
#include "home/model/reminders.h"
#include "names/households.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "schema/schema.h"
#include "support/testsupport.h"

#include <QFile>
#include <QTest>

#include <sqlite3.h>

#include <functional>

namespace {

// Runs the statements in the order given, which matters because later rows refer to earlier ones.
// An exception from execute ends the run at that statement.
void run(Connection &c, const QStringList &statements)
{
    for (const QString &s : statements)
        c.execute(s);
}

// Reads the first value of the query as a whole number. An empty result or a Null also becomes 0,
// so a 0 does not by itself prove that a row was there.
int count(Connection &c, const QString &sql)
{
    return c.scalar(sql).toInt();
}

// Fills {household}, {person} and {details} of a query about one household.
QString aboutHousehold(QString query, int household, int person, int details)
{
    // The query is taken by value, so the replacing works on a copy and the same template can be
    // filled again for the other household.
    return query.replace(QLatin1String("{household}"), QString::number(household))
        .replace(QLatin1String("{person}"), QString::number(person))
        .replace(QLatin1String("{details}"), QString::number(details));
}

// True only if the statement fails on a duplicate key. Success and a failure of another kind both
// give false, so a test that expects a refusal also checks its cause.
bool refusedAsDuplicate(Connection &c, const QString &sql)
{
    try {
        c.execute(sql);
    } catch (const DbError &e) {
        // Asks the error what kind it is, so that a missing parent row or a failed check does not
        // pass for a duplicate.
        return e.isDuplicateKey();
    }
    return false;
}

// Two households (10 and 20, two people each) invited to event 100 with something in every table
// that hangs on an event or a household, and household 20 also in the family-and-friends party.
const QStringList twoHouseholdsAtOneEvent = {
    "INSERT INTO GroupIDs (GroupID, Category, Anniversary) VALUES (10, 'Family', '1995-06-11 00:00:00')",
    "INSERT INTO GroupIDs (GroupID, Category) VALUES (20, 'Friends')",
    "INSERT INTO GuestNames (GuestID, GroupID, Type, GFName, GLName, Birthday) VALUES (11, 10, 0, 'David', 'Levy', '1970-02-01 00:00:00')",
    "INSERT INTO GuestNames (GuestID, GroupID, Type, GFName, GLName) VALUES (12, 10, 2, 'Noah', 'Levy')",
    "INSERT INTO GuestNames (GuestID, GroupID, Type, GFName, GLName) VALUES (21, 20, 0, 'Sara', 'Adler')",
    "INSERT INTO GuestNames (GuestID, GroupID, Type, GFName, GLName) VALUES (22, 20, 1, 'Ben', 'Adler')",
    "INSERT INTO Birthdays (GuestID, Birthday) VALUES (11, '2027-02-01 00:00:00')",
    "INSERT INTO Birthdays (GuestID, Birthday) VALUES (21, '2027-03-01 00:00:00')",
    "INSERT INTO Anniversaries (GroupID, Anniversary) VALUES (10, '2027-06-11 00:00:00')",
    "INSERT INTO Parties (PartyID, EventTypeID, PartyName, [Date]) VALUES (100, 1, 'Noah''s Bar Mitzvah', '2027-05-15 00:00:00')",
    "INSERT INTO PartyGuestHonorIDs (PartyID, GuestID) VALUES (100, 12)",
    "INSERT INTO Journal (PartyID, Subject) VALUES (100, 'Called the caterer')",
    "INSERT INTO Music (PartyID, EventOrder, Event) VALUES (100, 1, 'Hora')",
    "INSERT INTO Aliyot (AliyahID, PartyID, AliyahNo, Aliyah) VALUES (300, 100, 1, 'Kohen')",
    "INSERT INTO CandleLighting (CandleID, PartyID, CandleNo) VALUES (400, 100, 1)",
    "INSERT INTO FoodVolunteers (PartyID, GuestID, FoodItem) VALUES (100, 21, 'Kugel')",
    "INSERT INTO Menu (MenuID, PartyID, MenuItem, DefaultSelection) VALUES (500, 100, 'Salmon', 0)",
    "INSERT INTO Tables (PartyID, TableID, TableName, NumSeats) VALUES (100, 1, 'Table 1', 10)",
    "INSERT INTO PartyDetails (PartyGroupID, PartyID, GroupID) VALUES (1000, 100, 10)",
    "INSERT INTO PartyDetails (PartyGroupID, PartyID, GroupID) VALUES (2000, 100, 20)",
    "INSERT INTO PartyDetails (PartyGroupID, PartyID, GroupID) VALUES (2002, 2, 20)",
    "INSERT INTO Invitees (PartyID, GuestID, [Primary], MenuID, TableID, Seat, AliyahID, CandleID) VALUES (100, 11, -1, 500, 1, 1, 300, 400)",
    "INSERT INTO Invitees (PartyID, GuestID, [Primary]) VALUES (100, 12, 0)",
    "INSERT INTO Invitees (PartyID, GuestID, [Primary]) VALUES (100, 21, -1)",
    "INSERT INTO Invitees (PartyID, GuestID, [Primary]) VALUES (2, 21, -1)",
    "INSERT INTO HotelRooms (PartyGroupID, RoomType, NumNights) VALUES (1000, 'King', 2)",
    "INSERT INTO OtherGifts (PartyGroupID, Item, Qty) VALUES (2000, 'Kiddush cup', 1)",
    "INSERT INTO GiftsGiven (GiftID, PartyGroupID, Qty) VALUES (1, 2000, 1)",
    "INSERT INTO ThankyouGifts (PartyID, GuestID, Item) VALUES (100, 21, 'Tallit bag')",
    "INSERT INTO Businesses (BusinessID, BusinessName, IsVisible) VALUES (700, 'Shalom Caterers', -1)",
    "INSERT INTO ExpenseCategories (CategoryID, PartyID, Category) VALUES (800, 100, 'Caterer')",
    "INSERT INTO BusinessPartyAssignments (BusinessAssignmentID, CategoryID, BusinessID, WorksheetType) VALUES (900, 800, 1, 0)",
    "INSERT INTO BusinessPartyAssignments (BusinessAssignmentID, CategoryID, BusinessID, WorksheetType, Selected) VALUES (901, 800, 700, 2, -1)",
    "INSERT INTO ExpenseItems (BusinessAssignmentID, Item, Price, Qty) VALUES (900, 'Dinner', 450000, 120)",
    "INSERT INTO ExpenseItems (BusinessAssignmentID, Item, Price, Qty) VALUES (901, 'Dinner', 420000, 120)",
    "INSERT INTO TaskList (PartyID, EventTypeID, TaskSubject, Task) VALUES (100, 1, 'Planning', 'Book the hall')",
    "INSERT INTO EnvelopeSetup (EnvelopeID, PartyID, EnvelopeTypeID) VALUES (1100, 100, 1)",
    "INSERT INTO EnvelopeText (EnvelopeID, PartyGroupID, GuestID, LookUp, Label) VALUES (1100, 1000, '11', 'Levy', 'The Levy Family')",
    "INSERT INTO EnvelopeText (EnvelopeID, PartyGroupID, GuestID, LookUp, Label) VALUES (1100, 2000, '21', 'Adler', 'Mr. and Mrs. Ben Adler')",
    "INSERT INTO LabelSetup (LabelSetupID, PartyID, LabelTypeID) VALUES (1200, 100, 1)",
    "INSERT INTO LabelText (LabelSetupID, PartyGroupID, GuestID, LookUp, Label) VALUES (1200, 1000, '11', 'Levy', 'The Levy Family')",
    "INSERT INTO StationerySetup (StationeryID, PartyID, StationeryTypeID) VALUES (1300, 100, 1)",
    "INSERT INTO StationeryText (StationeryID, PartyGroupID, GuestID, LookUp, Label) VALUES (1300, 2000, '21', 'Adler', 'Sara Adler')",
};

// The statements a piece of the program's work runs on the connection, with their values bound, as
// a trace sees them.
QStringList statementsRunBy(Connection &c, const std::function<void()> &work)
{
    // Collects the statements while work runs, by means of SQLite's own trace.
    QStringList seen;
    // SQLite takes a plain C function here, so the lambda captures nothing and gets the list
    // through the context pointer.
    const auto onStatement = [](unsigned, void *context, void *statement, void *) -> int {
        // The expanded text has the bound values written into it, so it can be given to EXPLAIN
        // later without binding anything. It can be null, for instance when memory runs out.
        if (char *sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(statement))) {
            static_cast<QStringList *>(context)->append(QString::fromUtf8(sql));
            // SQLite allocated the text, so it must be released by SQLite's function and not by
            // delete or free.
            sqlite3_free(sql);
        }
        return 0;
    };
    // The trace covers only statements that start between this call and the one after work, so the
    // filling of the tables beforehand is not seen.
    sqlite3_trace_v2(c.nativeHandle(), SQLITE_TRACE_STMT, onStatement, &seen);
    work();
    // SQLite holds the address of the local list, so the trace is switched off before the function
    // returns.
    sqlite3_trace_v2(c.nativeHandle(), 0, nullptr, nullptr);
    return seen;
}

// The lines of a statement's query plan.
QString queryPlan(Connection &c, const QString &sql)
{
    // Each row of EXPLAIN QUERY PLAN describes one step, and its fourth column holds the readable
    // text, such as SEARCH or SCAN with a table's name. The statement itself is not run.
    QStringList lines;
    for (const QVariantList &row : c.query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql).rows())
        lines << row.at(3).toString();
    return lines.join(QLatin1Char('\n'));
}

} // namespace

using ConnectionWork = std::function<void(Connection &)>;
// Lets a function be carried in a QVariant and so in a column of test data. The macro has to stand
// at global scope, which is why the alias is outside the unnamed namespace.
Q_DECLARE_METATYPE(ConnectionWork)

class SchemaTest : public QObject
{
    Q_OBJECT
private slots:
    // What the screens read on opening, where its filter picks a few rows out of many, is found
    // through an index and not by reading the whole table.
    void openingReadsUseIndexes_data()
    {
        // Each row names a piece of work, the table it must not read from end to end, and the
        // index text that must appear in a plan.
        QTest::addColumn<ConnectionWork>("work");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("index");
        using Work = ConnectionWork;
        QTest::newRow("holiday-card panel")
            << Work([](Connection &c) {
                   // The moment is fixed, so the statement and its plan do not depend on the day
                   // the test is run.
                   Reminders::holidayCardsStatement(QDateTime(QDate(2026, 1, 15), QTime(10, 0)), 30, 7, 3).rows(c);
               })
            << "PartyDetails" << "COVERING INDEX ix_PartyDetails_PartyID_Cards";
        // A household is found by its key, which in SQLite is the table's own row order and needs
        // no separate index.
        QTest::newRow("household shown") << Work([](Connection &c) { Households::readHousehold(c, 10); }) << "GroupIDs"
                                         << "INTEGER PRIMARY KEY";
        QTest::newRow("household's people") << Work([](Connection &c) { Households::readPeople(c, 10); }) << "GuestNames"
                                            << "INDEX ix_GuestNames_GroupID_Type";
    }
    // Runs the real reading code under a trace and then asks for the plan of every statement it
    // issued, so the test follows the code when its SQL changes.
    void openingReadsUseIndexes()
    {
        QFETCH(ConnectionWork, work);
        QFETCH(QString, table);
        QFETCH(QString, index);
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        run(c, twoHouseholdsAtOneEvent);
        const QStringList statements = statementsRunBy(c, [&] { work(c); });
        // Without this check, work that ran no statement would pass through the loop below
        // untested.
        QVERIFY(!statements.isEmpty());
        // Becomes true once a statement searches the table through the expected index; one such
        // statement is enough.
        bool searched = false;
        for (const QString &sql : statements) {
            const QString plan = queryPlan(c, sql);
            // No statement may scan the table. The message holds the statement and its plan, so a
            // failure can be understood without running it by hand.
            QVERIFY2(!plan.contains(QStringLiteral("SCAN ") + table), qPrintable(sql + QLatin1Char('\n') + plan));
            searched = searched || plan.contains(QStringLiteral("SEARCH ") + table + QStringLiteral(" USING ") + index);
        }
        // The absence of a scan is not enough: the named index must have been used, which also
        // catches a row whose work no longer reads the table.
        QVERIFY2(searched, qPrintable(statements.join(QLatin1Char('\n'))));
    }

    // The version text the file records: as stored; a failure without the row or the table.
    void recordedVersionText()
    {
        // Three states are tested in one database, each made by taking away more than the one
        // before: a row, an empty table, no table.
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        c.execute(QStringLiteral("UPDATE DBInfo SET DatabaseVersion = '4.1'"));
        QCOMPARE(DataVersion::recordedText(c), QStringLiteral("4.1"));
        c.execute(QStringLiteral("DELETE FROM DBInfo"));
        // A table without its row must raise an error and not return an empty text, which could be
        // taken for a version.
        QVERIFY_THROWS_EXCEPTION(DbError, DataVersion::recordedText(c));
        c.execute(QStringLiteral("DROP TABLE DBInfo"));
        QVERIFY_THROWS_EXCEPTION(DbError, DataVersion::recordedText(c));
    }

    // A file of the version before the card counts' index gets it on opening, with its rows intact.
    void olderFileGetsTheCardCountsIndex()
    {
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        run(c, twoHouseholdsAtOneEvent);
        // The current database is turned into an older one: the index is removed here, and the
        // next statement sets the version number back to 2.
        c.execute(QStringLiteral("DROP INDEX ix_PartyDetails_PartyID_Cards"));
        c.execute(QStringLiteral("PRAGMA user_version = 2"));
        // This call has to notice the lower number and make the index again.
        DataVersion::bringUpToDate(c);
        // The number must be moved on as well as the index made, or the same step would be due at
        // the next opening.
        QCOMPARE(DataVersion::of(c), Schema::dataVersion);
        QCOMPARE(count(c, QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE name = 'ix_PartyDetails_PartyID_Cards'")), 1);
        // The three rows are the two households' details in event 100 and household 20's in the
        // family-and-friends party.
        QCOMPARE(count(c, QStringLiteral("SELECT count(*) FROM PartyDetails")), 3);
        QCOMPARE(c.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }

    // Looks at a new database before any test data goes in.
    void buildsAndPassesIntegrityChecks()
    {
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        QVERIFY(c.isOpen());
        QCOMPARE(c.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        // SQLite returns one row for each broken reference, so an empty result means that the
        // shipped rows all find their parents.
        QVERIFY(c.query(QStringLiteral("PRAGMA foreign_key_check")).isEmpty());
        QCOMPARE(c.scalar(QStringLiteral("SELECT DatabaseName FROM DBInfo")).toString(), QString::fromLatin1(Schema::databaseKind));
        // The work tables of the reports library are made at run time, never shipped.
        QCOMPARE(count(c, QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE name IN ('BUDGET_REPORT', 'VENDOR_SUMMARY')")), 0);
    }

    // Each row is one count taken after the delete. The expected numbers come from the shared
    // list: 0 for what hung on event 100, and the starting number for what did not.
    void deletingAnEvent_data()
    {
        QTest::addColumn<QString>("remaining");
        QTest::addColumn<int>("expected");
        // Rows of event 100 that must be gone...
        for (const char *table : {"PartyDetails", "Invitees", "PartyGuestHonorIDs", "Journal", "Music", "Aliyot",
                                  "CandleLighting", "FoodVolunteers", "Menu", "Tables", "ThankyouGifts",
                                  "ExpenseCategories", "EnvelopeSetup", "LabelSetup", "StationerySetup", "TaskList"})
            QTest::newRow(table) << QStringLiteral("SELECT count(*) FROM %1 WHERE PartyID = 100").arg(QLatin1String(table)) << 0;
        // These tables have no PartyID of their own in the test data and reach the event through
        // PartyGroupID. Details rows 1000 and 2000 belong to event 100, while 2002 belongs to
        // party 2.
        for (const char *table : {"HotelRooms", "OtherGifts", "GiftsGiven", "EnvelopeText", "LabelText", "StationeryText"})
            QTest::newRow(table) << QStringLiteral("SELECT count(*) FROM %1 WHERE PartyGroupID IN (1000, 2000)").arg(QLatin1String(table)) << 0;
        // Worksheets and items reach the event only through its expense category. The list makes
        // them for event 100 alone, so the whole tables can be counted and must be empty.
        QTest::newRow("worksheets") << "SELECT count(*) FROM BusinessPartyAssignments" << 0;
        QTest::newRow("items") << "SELECT count(*) FROM ExpenseItems" << 0;
        // ...and what must stay.
        QTest::newRow("households") << "SELECT count(*) FROM GroupIDs" << 2;
        // The four people of both households stay, invited or not, because deleting an event must
        // not delete its guests.
        QTest::newRow("people") << "SELECT count(*) FROM GuestNames" << 4;
        QTest::newRow("birthdays") << "SELECT count(*) FROM Birthdays" << 2;
        QTest::newRow("anniversaries") << "SELECT count(*) FROM Anniversaries" << 1;
        // Business 700 comes from the list; 1 and 2 are expected to be in a new database already.
        QTest::newRow("businesses") << "SELECT count(*) FROM Businesses WHERE BusinessID IN (1, 2, 700)" << 3;
        QTest::newRow("event kinds") << "SELECT count(*) FROM EventTypes WHERE EventTypeID = 1" << 1;
        // Household 20 is also in party 2, and that details row must survive the loss of its row
        // in event 100.
        QTest::newRow("family and friends party") << "SELECT count(*) FROM PartyDetails WHERE PartyID = 2" << 1;
        QTest::newRow("family and friends invitees") << "SELECT count(*) FROM Invitees WHERE PartyID = 2" << 1;
    }
    // Builds everything, deletes the event and takes one count, anew for each row.
    void deletingAnEvent()
    {
        QFETCH(QString, remaining);
        QFETCH(int, expected);
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        run(c, twoHouseholdsAtOneEvent);
        // Apart from the tasks, which the next statement deletes, this single delete has to remove
        // the event's rows from the other tables through the schema's own rules.
        c.execute(QStringLiteral("DELETE FROM Parties WHERE PartyID = ?"), {100});
        c.execute(QStringLiteral("DELETE FROM TaskList WHERE PartyID = ?"), {100});
        QCOMPARE(count(c, remaining), expected);
    }

    // Each query is used twice, for household 10, which is deleted, and for household 20, which is
    // not. The second number shows that the delete did not reach too far.
    void deletingAHousehold_data()
    {
        QTest::addColumn<QString>("ofHousehold");
        QTest::addColumn<int>("gone");
        QTest::addColumn<int>("kept");
        // Its first person and its details row in event 100 stand in for the rest.
        QTest::newRow("people") << "SELECT count(*) FROM GuestNames WHERE GroupID = {household}" << 0 << 2;
        // Only the first person is asked about, so one row is kept: guest 21 has a birthday row
        // and guest 22 has none.
        QTest::newRow("birthdays") << "SELECT count(*) FROM Birthdays WHERE GuestID = {person}" << 0 << 1;
        // The kept number is 0 because household 20 has no anniversary in the test data, not
        // because one was deleted.
        QTest::newRow("anniversaries") << "SELECT count(*) FROM Anniversaries WHERE GroupID = {household}" << 0 << 0;
        // Once the people are gone, the inner SELECT finds nobody, and left-over invitations would
        // go unseen. The guest numbers are therefore named too: 11 and 12 for household 10. The
        // two kept are guest 21's, in event 100 and in party 2.
        QTest::newRow("invitations") << "SELECT count(*) FROM Invitees WHERE GuestID IN (SELECT GuestID FROM GuestNames WHERE GroupID = {household}) OR GuestID IN ({person}, {person} + 1)" << 0 << 2;
        // Household 20 keeps both its details rows, 2000 in event 100 and 2002 in party 2.
        QTest::newRow("household details") << "SELECT count(*) FROM PartyDetails WHERE GroupID = {household}" << 0 << 2;
        // The guest of honour is 12, the second person of household 10, which is why person + 1 is
        // in the query.
        QTest::newRow("honours") << "SELECT count(*) FROM PartyGuestHonorIDs WHERE GuestID IN ({person}, {person} + 1)" << 0 << 0;
        QTest::newRow("food") << "SELECT count(*) FROM FoodVolunteers WHERE GuestID IN ({person}, {person} + 1)" << 0 << 1;
        QTest::newRow("thank-you gifts") << "SELECT count(*) FROM ThankyouGifts WHERE GuestID IN ({person}, {person} + 1)" << 0 << 1;
        QTest::newRow("hotel rooms") << "SELECT count(*) FROM HotelRooms WHERE PartyGroupID = {details}" << 0 << 0;
        QTest::newRow("gifts") << "SELECT count(*) FROM OtherGifts WHERE PartyGroupID = {details}" << 0 << 1;
        QTest::newRow("envelope rows") << "SELECT count(*) FROM EnvelopeText WHERE PartyGroupID = {details}" << 0 << 1;
        QTest::newRow("label rows") << "SELECT count(*) FROM LabelText WHERE PartyGroupID = {details}" << 0 << 0;
    }
    void deletingAHousehold()
    {
        QFETCH(QString, ofHousehold);
        QFETCH(int, gone);
        QFETCH(int, kept);
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        run(c, twoHouseholdsAtOneEvent);
        // As the family-and-friends screen does: the members, then the household.
        c.execute(QStringLiteral("DELETE FROM GuestNames WHERE GroupID = ?"), {10});
        // The rows tied to the household itself, such as its anniversary and its details, are
        // looked for after this delete; nothing else removes them here.
        c.execute(QStringLiteral("DELETE FROM GroupIDs WHERE GroupID = ?"), {10});
        // The numbers are those of the shared list: household, first person and details row in
        // event 100.
        QCOMPARE(count(c, aboutHousehold(ofHousehold, 10, 11, 1000)), gone);
        QCOMPARE(count(c, aboutHousehold(ofHousehold, 20, 21, 2000)), kept);
        // The event itself must remain even though one of its guests of honour was deleted.
        QCOMPARE(count(c, QStringLiteral("SELECT count(*) FROM Parties WHERE PartyID = 100")), 1);
    }

    // Each row prepares what is already there, tries one more statement and says whether it must
    // be refused as a duplicate.
    void uniqueRules_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("refused");
        // An occasion, here of event kind 6, may come back every year under one name, so its name
        // and date are judged together.
        const QString occasion2026 = QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName, [Date]) VALUES (6, 'Rosh Hashanah', '2026-09-11 00:00:00')");
        // An event of kind 1 has to have a name of its own, whatever its date. The doubled quote
        // is SQL's way of writing an apostrophe.
        const QString event = QStringLiteral("INSERT INTO Parties (PartyID, EventTypeID, PartyName) VALUES (50, 1, 'Maya''s Bat Mitzvah')");
        QTest::newRow("occasion of one name in another year") << QStringList{occasion2026}
            << "INSERT INTO Parties (EventTypeID, PartyName, [Date]) VALUES (6, 'Rosh Hashanah', '2027-10-02 00:00:00')" << false;
        // Letter case makes no difference: the name in capitals on the same date is still a
        // duplicate.
        QTest::newRow("occasion with the same name and date") << QStringList{occasion2026}
            << "INSERT INTO Parties (EventTypeID, PartyName, [Date]) VALUES (6, 'ROSH HASHANAH', '2026-09-11 00:00:00')" << true;
        QTest::newRow("event name in other letter case, no dates") << QStringList{event}
            << "INSERT INTO Parties (EventTypeID, PartyName) VALUES (2, 'MAYA''S BAT MITZVAH')" << true;
        // The first event is given a date and the second has another date and another kind, yet
        // the same name is refused.
        QTest::newRow("event name taken, other date and kind") << QStringList{event, "UPDATE Parties SET [Date] = '2027-01-09 00:00:00' WHERE PartyID = 50"}
            << "INSERT INTO Parties (EventTypeID, PartyName, [Date]) VALUES (13, 'Maya''s Bat Mitzvah', '2028-01-01 00:00:00')" << true;
        // The rule must hold for updates as well as inserts, or a rename would get round it.
        QTest::newRow("event renamed to a taken name") << QStringList{event, "INSERT INTO Parties (PartyID, EventTypeID, PartyName) VALUES (51, 9, 'Wedding')"}
            << "UPDATE Parties SET PartyName = 'maya''s bat mitzvah' WHERE PartyID = 51" << true;
        // The row being renamed must not count as its own duplicate, so changing only the letter
        // case is allowed.
        QTest::newRow("event renamed to itself") << QStringList{event}
            << "UPDATE Parties SET PartyName = 'MAYA''S BAT MITZVAH' WHERE PartyID = 50" << false;
        QTest::newRow("two events on one day") << QStringList{"INSERT INTO Parties (EventTypeID, PartyName, [Date]) VALUES (13, 'Kiddush', '2027-01-09 00:00:00')"}
            << "INSERT INTO Parties (EventTypeID, PartyName, [Date]) VALUES (13, 'Oneg', '2027-01-09 00:00:00')" << false;
        // Two stationery set-ups without a name may stand side by side in one party; only names
        // that are given must differ, as the next row shows.
        QTest::newRow("unnamed stationery documents") << QStringList{"INSERT INTO StationerySetup (PartyID, StationeryTypeID) VALUES (1, 1)"}
            << "INSERT INTO StationerySetup (PartyID, StationeryTypeID) VALUES (1, 1)" << false;
        QTest::newRow("stationery name taken") << QStringList{"INSERT INTO StationerySetup (PartyID, StationeryTypeID, DocumentName) VALUES (1, 1, 'Thanks')"}
            << "INSERT INTO StationerySetup (PartyID, StationeryTypeID, DocumentName) VALUES (1, 1, 'thanks')" << true;
        // Envelope set-ups differ from stationery here: a second one for the same party and kind
        // is refused even though neither statement gives a name.
        QTest::newRow("envelope name in one party") << QStringList{"INSERT INTO EnvelopeSetup (PartyID, EnvelopeTypeID) VALUES (1, 1)"}
            << "INSERT INTO EnvelopeSetup (PartyID, EnvelopeTypeID) VALUES (1, 1)" << true;
        QTest::newRow("label name in one party") << QStringList{"INSERT INTO LabelSetup (PartyID, LabelTypeID) VALUES (1, 1)"}
            << "INSERT INTO LabelSetup (PartyID, LabelTypeID) VALUES (1, 1)" << true;
        QTest::newRow("contact name at one business") << QStringList{"INSERT INTO BusinessContacts (BusinessID, ContactName) VALUES (1, '<New Contact>')"}
            << "INSERT INTO BusinessContacts (BusinessID, ContactName) VALUES (1, '<New Contact>')" << true;
        // An item needs a worksheet, a worksheet a category, and a category an event, so the
        // parents are inserted in that order.
        QTest::newRow("item name on one worksheet") << QStringList{
            "INSERT INTO Parties (PartyID, EventTypeID, PartyName) VALUES (60, 9, 'Wedding')",
            "INSERT INTO ExpenseCategories (CategoryID, PartyID, Category) VALUES (61, 60, 'Flowers')",
            "INSERT INTO BusinessPartyAssignments (BusinessAssignmentID, CategoryID, BusinessID, WorksheetType) VALUES (62, 61, 1, 0)",
            "INSERT INTO ExpenseItems (BusinessAssignmentID, Item) VALUES (62, 'Centerpieces')"}
            << "INSERT INTO ExpenseItems (BusinessAssignmentID, Item) VALUES (62, 'CENTERPIECES')" << true;
    }
    // A statement that must be refused is checked for its cause and for leaving nothing behind;
    // one that must be accepted is simply run, and an exception would fail the test.
    void uniqueRules()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, statement);
        QFETCH(bool, refused);
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        run(c, existing);
        if (refused) {
            // total_changes() counts the rows changed since the connection was opened. If it is
            // the same afterwards, the refused statement changed no row.
            const int before = count(c, QStringLiteral("SELECT total_changes()"));
            QVERIFY(refusedAsDuplicate(c, statement));
            QCOMPARE(count(c, QStringLiteral("SELECT total_changes()")), before);
        } else {
            c.execute(statement);
        }
    }

    // The lengths the screens' boxes take are the ones the database holds: a text of the length
    // is stored, one character more refused; a column without a check has none.
    void columnLengthsAreWhatTheDatabaseHolds_data()
    {
        // A length of 0 means that the column has no limit to apply.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("length");
        QTest::newRow("business name") << "Businesses" << "BusinessName" << 100;
        // Table and column are found whatever their letter case, as SQL treats names.
        QTest::newRow("postal code, names in small letters") << "businesses" << "postalcode" << 10;
        QTest::newRow("business category") << "BusinessCategories" << "BusinessCategoryName" << 255;
        QTest::newRow("notes, without a length") << "Businesses" << "Notes" << 0;
        // An unknown column answers 0, the same as a column without a limit, so a caller cannot
        // tell the two apart.
        QTest::newRow("no such column") << "Businesses" << "Nickname" << 0;
    }
    void columnLengthsAreWhatTheDatabaseHolds()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(int, length);
        QCOMPARE(Schema::columnLength(table, column), length);
        // With no limit there is no longest text to try, and for an unknown column no INSERT could
        // be written.
        if (length == 0)
            return;
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        // Names cannot be bound as parameters, so they are put into the text; the value itself is
        // bound.
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, column);
        // Tries both sides of the limit: for a postal code, ten letters must be stored and the
        // eleven of the next line refused.
        c.execute(insert, {QString(length, QLatin1Char('a'))});
        QVERIFY_THROWS_EXCEPTION(DbError, c.execute(insert, {QString(length + 1, QLatin1Char('b'))}));
    }

    // Inserting a birthday's next occurrence a second time must leave the first row alone,
    // including what the user noted on it.
    void nextOccurrenceInsertSkipsOnlyTheKeyCollision()
    {
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        run(c, twoHouseholdsAtOneEvent);
        // Marks the existing row, so that a row replaced by a new one would be noticed by the loss
        // of this mark.
        c.execute(QStringLiteral("UPDATE Birthdays SET Called = -1 WHERE GuestID = 11"));
        // The conflict clause names the two key columns, so it covers a clash on that key and no
        // other kind of failure.
        const QString insert = QStringLiteral(
            "INSERT INTO Birthdays (GuestID, Birthday) VALUES (?, ?) ON CONFLICT (GuestID, Birthday) DO NOTHING");
        // The list stored this birthday as the text 2027-02-01 00:00:00. The bound QDate has to
        // become the same stored value, or the key would not collide.
        c.execute(insert, {11, QDate(2027, 2, 1)});
        QCOMPARE(count(c, QStringLiteral("SELECT count(*) FROM Birthdays WHERE GuestID = 11")), 1);
        // The mark is still there, so the row was neither replaced nor written over.
        QCOMPARE(count(c, QStringLiteral("SELECT Called FROM Birthdays WHERE GuestID = 11")), -1);
        // Any other failure still surfaces.
        bool failed = false;
        try {
            // The missing birthday breaks a rule other than the key, so the insert has to throw in
            // spite of DO NOTHING.
            c.execute(insert, {11, QVariant()});
        } catch (const DbError &e) {
            // Only a constraint error counts; an error of another kind leaves failed false and the
            // test fails.
            failed = e.kind() == DbError::Kind::Constraint;
        }
        QVERIFY(failed);
    }

    // Each row inserts as little as possible and then reads the columns it left out, so the values
    // expected are the schema's defaults.
    void defaultsOfBareInserts_data()
    {
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QVariantList>("expected");
        // A test for Null comes back as 1 or 0, so the columns without a default can be compared
        // like the others.
        QTest::newRow("household") << "INSERT INTO GroupIDs DEFAULT VALUES"
                                   << "SELECT MyFamily, OutOfTown, LookUp IS NULL FROM GroupIDs" << QVariantList{0, 0, 1};
        QTest::newRow("person") << "INSERT INTO GuestNames (GroupID) VALUES ((SELECT max(GroupID) FROM GroupIDs))"
                                << "SELECT Type, GuestOf, GTitle, GFName, GLName, GSuffix, GCName FROM GuestNames"
                                << QVariantList{0, 0, "", "", "", "", ""};
        // Five yes/no columns are checked by one sum. Yes is stored as -1, so no two can cancel
        // out, and 0 means that all five are no.
        QTest::newRow("event kind typed by the user") << "INSERT INTO EventTypes (EventType) VALUES ('Shabbat Dinner')"
            << "SELECT IsMitzvahEvent + AliyotRequired + IsHolidayCard + IsGreetingCard + IsFamilyAndFriends, IncludeOnCalendar, SourceTable IS NULL FROM EventTypes WHERE EventType = 'Shabbat Dinner'"
            << QVariantList{0, 0, 1};
        QTest::newRow("event") << "INSERT INTO Parties (EventTypeID, PartyName) VALUES (1, 'Eli''s Bar Mitzvah')"
            << "SELECT LabelConfiguration1, LabelConfiguration2, Separator, ShowChildNamesAs, TrackInvitations FROM Parties WHERE PartyName = 'Eli''s Bar Mitzvah'"
            << QVariantList{500, 168, "and", "Family", 0};
        // A menu not yet chosen is Null, whereas table, seat, role and the other numbers start at
        // 0.
        QTest::newRow("invitee") << "INSERT INTO Invitees (PartyID, GuestID) VALUES (2, (SELECT max(GuestID) FROM GuestNames))"
            << "SELECT [Primary], Attending, MenuID IS NULL, TableID, Seat, RoleID, AliyahID, CandleID FROM Invitees"
            << QVariantList{0, 0, 1, 0, 0, 0, 0, 0};
        QTest::newRow("quote worksheet") << "INSERT INTO BusinessPartyAssignments (CategoryID, BusinessID, WorksheetType) VALUES ((SELECT max(CategoryID) FROM ExpenseCategories), 1, 2)"
            << "SELECT Selected FROM BusinessPartyAssignments" << QVariantList{0};
        QTest::newRow("envelope set-up") << "INSERT INTO EnvelopeSetup (PartyID, EnvelopeTypeID) VALUES (2, 1)"
            << "SELECT LabelConfiguration, Separator, ShowChildNamesAs, Width, Height, ContentPosition, TextAngle, FontName IS NOT NULL FROM EnvelopeSetup"
            << QVariantList{98805, "and", "Family", 13680, 5940, 0, 0, 1};
        // The inner SELECT counts the label sheets with the default LabelID; the 1 shows that the
        // default points to a sheet that exists.
        QTest::newRow("label set-up") << "INSERT INTO LabelSetup (PartyID, LabelTypeID) VALUES (2, 1)"
            << "SELECT LabelConfiguration, Separator, ShowChildNamesAs, (SELECT count(*) FROM LabelDefinitions d WHERE d.LabelID = LabelSetup.LabelID) FROM LabelSetup"
            << QVariantList{98805, "and", "Family", 1};
        QTest::newRow("stationery") << "INSERT INTO StationerySetup (PartyID, StationeryTypeID) VALUES (2, 1)"
            << "SELECT LabelConfiguration, Separator, ShowChildNamesAs FROM StationerySetup" << QVariantList{501, "and", "Family"};
        QTest::newRow("label sheet") << "INSERT INTO LabelDefinitions (ManufacturerID) VALUES (1)"
            << "SELECT UnitsOfMeasure IN (0, 1), Orientation IN (1, 2) FROM LabelDefinitions WHERE LabelID = (SELECT max(LabelID) FROM LabelDefinitions)"
            << QVariantList{1, 1};
        // Pairs every envelope set-up with every details row. The test makes one of each, so one
        // merge row is the result.
        QTest::newRow("merge row") << "INSERT INTO EnvelopeText (EnvelopeID, PartyGroupID) SELECT e.EnvelopeID, d.PartyGroupID FROM EnvelopeSetup e, PartyDetails d"
            << "SELECT [Print], Freeze FROM EnvelopeText" << QVariantList{-1, 0};
        // A new database already holds its settings row, so there is nothing to insert and SELECT
        // 1 fills the place of the statement. The count shows that there is only that row.
        QTest::newRow("settings row") << "SELECT 1"
            << "SELECT LabelConfig, Separator, ShowChildNamesAs, count(*) FROM DBInfo" << QVariantList{98804, "and", "Family", 1};
    }
    // Makes the few parent rows the inserts rely on, runs the row's insert and compares the
    // columns read with the expected defaults.
    void defaultsOfBareInserts()
    {
        QFETCH(QString, insert);
        QFETCH(QString, read);
        QFETCH(QVariantList, expected);
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        // A little context so the inserts that need a household, category or details row find one.
        run(c, {QStringLiteral("INSERT INTO GroupIDs (GroupID) VALUES (5)"),
                QStringLiteral("INSERT INTO GuestNames (GroupID, GFName) VALUES (5, 'Leah')"),
                QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID) VALUES (2, 5)"),
                QStringLiteral("INSERT INTO ExpenseCategories (PartyID, Category) VALUES (2, 'Gifts')")});
        // Only the merge row needs a set-up beforehand. Making one for every row would clash with
        // the envelope row, which inserts the same party and kind.
        if (QByteArray(QTest::currentDataTag()) == "merge row")
            c.execute(QStringLiteral("INSERT INTO EnvelopeSetup (PartyID, EnvelopeTypeID) VALUES (2, 1)"));
        c.execute(insert);
        // Queries without a WHERE of their own read the newest row, because the context rows are
        // in the same tables: the person read must be the bare one and not Leah. Queries that hold
        // a WHERE or read DBInfo are run as they are.
        const Recordset row = c.query(read + (read.contains(QLatin1String("WHERE")) || read.contains(QLatin1String("DBInfo")) ? QString() : QStringLiteral(" ORDER BY rowid DESC LIMIT 1")));
        // Without a row there would be nothing for the loop to read.
        QVERIFY(!row.isEmpty());
        // Values are compared as texts, so it does not matter whether a number arrives as an int
        // or as a 64-bit integer.
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(row.at(0, i).toString(), expected.at(i).toString());
    }

    // Both a missing row and a second one break the code that looks for the one row of its kind,
    // so each count must be exactly 1.
    void rowsThatExistOnce_data()
    {
        QTest::addColumn<QString>("query");
        QTest::newRow("holiday-card kind") << "SELECT count(*) FROM EventTypes WHERE IsHolidayCard = -1";
        QTest::newRow("greeting-card kind") << "SELECT count(*) FROM EventTypes WHERE IsGreetingCard = -1";
        QTest::newRow("family-and-friends kind") << "SELECT count(*) FROM EventTypes WHERE IsFamilyAndFriends = -1";
        // The inner SELECT finds the kind by its flag and not by a number, so the test does not
        // depend on the numbering of the shipped kinds.
        QTest::newRow("greeting-card party") << "SELECT count(*) FROM Parties WHERE EventTypeID = (SELECT EventTypeID FROM EventTypes WHERE IsGreetingCard = -1)";
        QTest::newRow("family-and-friends party") << "SELECT count(*) FROM Parties WHERE EventTypeID = (SELECT EventTypeID FROM EventTypes WHERE IsFamilyAndFriends = -1)";
        QTest::newRow("budget business") << "SELECT count(*) FROM Businesses WHERE IsBudget = -1";
        QTest::newRow("actual business") << "SELECT count(*) FROM Businesses WHERE IsActual = -1";
        QTest::newRow("settings row") << "SELECT count(*) FROM DBInfo";
        QTest::newRow("birthday calendar kind") << "SELECT count(*) FROM EventTypes WHERE SourceTable = 'Birthdays'";
        QTest::newRow("anniversary calendar kind") << "SELECT count(*) FROM EventTypes WHERE SourceTable = 'Anniversaries'";
    }
    // Runs on a new database without test data, since the rows in question are the shipped ones.
    void rowsThatExistOnce()
    {
        QFETCH(QString, query);
        TestDatabase fixture;
        CDBConnection db;
        QCOMPARE(count(db.DBConnection(), query), 1);
    }

    // Mostly asks for a least number of rows instead of an exact one, so entries can be added to
    // the catalogue without changing the test.
    void shippedCatalogueIsUsable()
    {
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        QVERIFY(count(c, QStringLiteral("SELECT count(*) FROM EventTypes WHERE IsMitzvahEvent = -1")) >= 1);
        // At least one kind that is no holiday card has to come from the Parties table and be
        // shown on the calendar.
        QVERIFY(count(c, QStringLiteral("SELECT count(*) FROM EventTypes WHERE SourceTable = 'Parties' AND IncludeOnCalendar = -1 AND IsHolidayCard = 0")) >= 1);
        QVERIFY(count(c, QStringLiteral("SELECT count(*) FROM Picklists WHERE ListType = 'Category'")) >= 3);
        QVERIFY(count(c, QStringLiteral("SELECT count(*) FROM EnvelopeTypes WHERE [Default] = -1")) >= 1);
        QVERIFY(count(c, QStringLiteral("SELECT count(*) FROM LabelTypes WHERE DefaultCards = -1")) >= 1);
        // Every label sheet can place its labels on its paper.
        QCOMPARE(count(c, QStringLiteral(
                     "SELECT count(*) FROM LabelDefinitions WHERE NumberAcross < 1 OR NumberDown < 1 "
                     "OR LabelWidth <= 0 OR LabelHeight <= 0 OR HPitch < LabelWidth OR VPitch < LabelHeight "
                     "OR LeftMargin + (NumberAcross - 1) * HPitch + LabelWidth > Width "
                     "OR TopMargin + (NumberDown - 1) * VPitch + LabelHeight > Height")),
                 0);
        // Templates are rich text and the family-and-friends and greeting-card kinds have stationery.
        QCOMPARE(count(c, QStringLiteral("SELECT count(*) FROM StationeryTemplates WHERE Document NOT LIKE '{\\rtf1%'")), 0);
        // The join goes through the kind's flag, so it fails if either the kind or its stationery
        // is absent.
        QVERIFY(count(c, QStringLiteral("SELECT count(*) FROM StationeryTypes t JOIN EventTypes e ON e.EventTypeID = t.EventTypeID WHERE e.IsFamilyAndFriends = -1")) >= 1);
        QVERIFY(count(c, QStringLiteral("SELECT count(*) FROM StationeryTypes t JOIN EventTypes e ON e.EventTypeID = t.EventTypeID WHERE e.IsGreetingCard = -1")) >= 1);
        // Check lists carry dated tasks.
        QVERIFY(count(c, QStringLiteral("SELECT count(*) FROM DefEventTypeTasks WHERE Month <> 0 OR Week <> 0 OR Day <> 0")) > 10);
    }

    // The shipped sheets against the geometry their makers publish, in inches or millimetres:
    // label height and width, across and down, top and left margin, horizontal and vertical pitch.
    void labelSheetsMatchTheirMakers_data()
    {
        // The eight numbers of a row stand in the order of the columns that the test's SELECT
        // reads, and the last column tells how many twips one of their units has.
        QTest::addColumn<QString>("partNumber");
        QTest::addColumn<QList<double>>("published");
        QTest::addColumn<double>("twipsPerUnit");
        // There are 1440 twips to the inch and 25.4 millimetres to the inch, which gives about
        // 56.69 twips to the millimetre.
        const double inch = 1440;
        const double mm = 1440 / 25.4;
        // Worked through: a height of 1 inch is 1440 twips, the width 2.625 is 3780, the left
        // margin 0.1875 is 270 and the horizontal pitch 2.75 is 3960.
        QTest::newRow("5160") << "5160" << QList<double>{1, 2.625, 3, 10, 0.5, 0.1875, 2.75, 1} << inch;
        QTest::newRow("5161") << "5161" << QList<double>{1, 4, 2, 10, 0.5, 0.15625, 4.1875, 1} << inch;
        // Thirds and sixths are written as divisions, so they are not rounded before they are
        // turned into twips: 4.0 / 3 of an inch is 1920.
        QTest::newRow("5162") << "5162" << QList<double>{4.0 / 3, 4, 2, 7, 5.0 / 6, 0.15625, 4.1875, 4.0 / 3} << inch;
        QTest::newRow("5163") << "5163" << QList<double>{2, 4, 2, 5, 0.5, 0.15625, 4.1875, 2} << inch;
        QTest::newRow("5167") << "5167" << QList<double>{0.5, 1.75, 4, 20, 0.5, 0.3, 2.05, 0.5} << inch;
        QTest::newRow("5384") << "5384" << QList<double>{3, 4, 2, 3, 1, 0.25, 4, 3} << inch;
        QTest::newRow("5395") << "5395" << QList<double>{7.0 / 3, 3.375, 2, 4, 7.0 / 12, 0.6875, 3.75, 2.5} << inch;
        // With one label across, the horizontal pitch places no second label; here it equals the
        // width of 8.5 inches.
        QTest::newRow("5305") << "5305" << QList<double>{2.5, 8.5, 1, 2, 3, 0, 8.5, 5} << inch;
        QTest::newRow("L7160") << "L7160" << QList<double>{38.1, 63.5, 3, 7, 15.15, 7.21, 66.04, 38.1} << mm;
        QTest::newRow("L7163") << "L7163" << QList<double>{38.1, 99.1, 2, 7, 15.15, 4.65, 101.6, 38.1} << mm;
        QTest::newRow("L7165") << "L7165" << QList<double>{67.7, 99.1, 2, 4, 13.1, 4.65, 101.6, 67.7} << mm;
        QTest::newRow("L7651") << "L7651" << QList<double>{21.2, 38.1, 5, 13, 10.7, 4.67, 40.64, 21.2} << mm;
    }
    void labelSheetsMatchTheirMakers()
    {
        // Reads one shipped sheet by its part number and compares its eight measurements one by
        // one.
        QFETCH(QString, partNumber);
        QFETCH(QList<double>, published);
        QFETCH(double, twipsPerUnit);
        TestDatabase fixture;
        CDBConnection db;
        const Recordset row = db.DBConnection().query(
            QStringLiteral("SELECT LabelHeight, LabelWidth, NumberAcross, NumberDown, TopMargin, LeftMargin, HPitch, VPitch "
                           "FROM LabelDefinitions WHERE PartNumber = ?"),
            {partNumber});
        // Exactly one sheet may carry the part number; with none, the loop below would have no row
        // to read.
        QCOMPARE(row.recordCount(), 1);
        // Used only in the failure message, and must stay in the order of the selected columns.
        const char *names[] = {"height", "width", "across", "down", "top margin", "left margin", "horizontal pitch",
                               "vertical pitch"};
        for (int i = 0; i < 8; ++i) {
            // Entries 2 and 3 are numbers of labels and not lengths, so they are compared without
            // turning them into twips.
            const double expected = (i == 2 || i == 3) ? published.at(i) : published.at(i) * twipsPerUnit;
            // Within a twip and a half: the rows hold whole twips.
            QVERIFY2(qAbs(row.at(0, i).toDouble() - expected) <= 1.5,
                     qPrintable(QStringLiteral("%1: %2 is %3, published %4").arg(partNumber, QLatin1String(names[i]))
                                    .arg(row.at(0, i).toDouble())
                                    .arg(expected)));
        }
    }

    // Compares two lists in both directions: every form in the database must be in the text file,
    // and a few names must be in the database.
    void reportCatalogueNamesReportsTheLibraryAnswers()
    {
        // The file is found through an environment variable that names the source folder. If it is
        // not set, the path begins at /tests, and the next line fails with the path in its
        // message.
        QFile list(qEnvironmentVariable("KELVORA_SOURCE_DIR") + QStringLiteral("/tests/schema/report_catalogue_names.txt"));
        QVERIFY2(list.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(list.fileName()));
        QStringList answered;
        // Blank lines and blanks around a name are dropped, which also takes care of line ends
        // with a carriage return.
        for (const QByteArray &line : list.readAll().split('\n'))
            if (!line.trimmed().isEmpty())
                answered << QString::fromUtf8(line.trimmed());
        // This name has to stay out of the list of answered reports.
        QVERIFY(!answered.contains(QStringLiteral("Checklist - Calendar")));

        TestDatabase fixture;
        CDBConnection db;
        const Recordset forms = db.DBConnection().query(QStringLiteral("SELECT FormName FROM ReportForms"));
        // Makes sure that the loop has something to check, since an empty table would otherwise
        // pass.
        QVERIFY(forms.recordCount() > 10);
        QStringList names;
        for (const QVariantList &row : forms.rows()) {
            names << row.at(0).toString();
            QVERIFY2(answered.contains(row.at(0).toString()), qPrintable(row.at(0).toString())); // same letter case
        }
        // The loop above accepts any form that is answered, so it would not notice a form missing
        // from the table. These names are therefore asked for directly.
        for (const char *required : {"Family And Friends", "Guest List - with notes", "Guest List - without notes",
                                     "Party Finances - Budget Summary", "Party Finances - Budget Worksheets",
                                     "Party Finances - Actual Worksheets", "Party Vendors - Estimates"})
            QVERIFY2(names.contains(QString::fromLatin1(required)), required);
    }

    // Parameters of reports hold SQL as data, which no compiler checks, so each list is run once
    // against the current schema.
    void catalogueListsRun()
    {
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        // Parameters without a list, either Null or empty, are left out because there is no
        // statement to run.
        const Recordset lists = c.query(QStringLiteral("SELECT ValueSQL FROM ReportParams WHERE ValueSQL IS NOT NULL AND ValueSQL <> ''"));
        QVERIFY(!lists.isEmpty());
        for (const QVariantList &row : lists.rows())
            c.query(row.at(0).toString()); // throws when a list does not run on this schema
    }

    // Tests the rule on two tables, once on insert and once on update: 0 and -1 are kept, 1
    // becomes -1, and anything else is refused.
    void yesNoColumnsHoldOnlyYesOrNo_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("stored"); // invalid: the write is refused
        const QString insert = QStringLiteral("INSERT INTO GroupIDs (GroupID, MyFamily) VALUES (50, ?)");
        // This invitation starts with -1 in the shared list, which is the value a refused update
        // must leave in place.
        const QString update = QStringLiteral("UPDATE Invitees SET [Primary] = ? WHERE PartyID = 100 AND GuestID = 11");
        // The texts and reals for one are here because a bound value can arrive with another type;
        // they must end as the same -1 as the whole number.
        const struct { const char *name; QVariant value; QVariant stored; } cases[] = {
            {"no", 0, 0},
            {"yes", -1, -1},
            {"one is yes", 1, -1},
            {"one as text", QStringLiteral("1"), -1},
            {"one as real", 1.0, -1},
            {"two", 2, QVariant()},
            {"minus two", -2, QVariant()},
            {"a half", 0.5, QVariant()},
            {"a word", QStringLiteral("yes"), QVariant()},
            {"null", QVariant(), QVariant()},
        };
        // Every case is added twice, under names such as "insert, two" and "update, two", so that
        // a failure tells which statement it came from.
        for (const auto &c : cases) {
            QTest::addRow("insert, %s", c.name) << insert << c.value << c.stored;
            QTest::addRow("update, %s", c.name) << update << c.value << c.stored;
        }
    }
    // Writes the value, checks whether it was refused as expected and then reads back what the
    // table holds.
    void yesNoColumnsHoldOnlyYesOrNo()
    {
        QFETCH(QString, write);
        QFETCH(QVariant, value);
        QFETCH(QVariant, stored);
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        run(c, twoHouseholdsAtOneEvent);
        bool refused = false;
        try {
            c.execute(write, {value});
        } catch (const DbError &e) {
            // A different kind of error leaves refused false, so a row that expects a refusal
            // fails on the next comparison.
            refused = e.kind() == DbError::Kind::Constraint;
        }
        // An invalid stored value in the data stands for a refusal, so the two must be opposite.
        QCOMPARE(refused, !stored.isValid());
        // The same column that was written is read back, from the new household 50 or from guest
        // 11's invitation.
        const QString read = write.startsWith(QLatin1String("INSERT"))
                                 ? QStringLiteral("SELECT MyFamily FROM GroupIDs WHERE GroupID = 50")
                                 : QStringLiteral("SELECT [Primary] FROM Invitees WHERE PartyID = 100 AND GuestID = 11");
        // After a refused insert household 50 does not exist, and the query has no value to give;
        // the last branch below expects just that.
        const QVariant now = c.scalar(read);
        if (stored.isValid())
            QCOMPARE(now.toInt(), stored.toInt());
        else if (write.startsWith(QLatin1String("UPDATE")))
            QCOMPARE(now.toInt(), -1); // the row keeps what it held
        else
            QVERIFY(!now.isValid() || now.isNull());
    }

    // A yes/no rule written as a list of three constants makes SQLite build a temporary index every
    // time a statement checks a row, which made every write of a row with yes/no columns slow.
    void writesCheckRowsWithoutTemporaryIndexes()
    {
        // No rows are needed, because EXPLAIN only lists the steps of a statement and does not
        // insert anything.
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        // Takes the tables from the schema itself, so a new table is covered without a change
        // here. SQLite's own tables are left out.
        const Recordset tables = c.query(QStringLiteral(
            "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"));
        QVERIFY(!tables.isEmpty());
        for (const QVariantList &table : tables.rows()) {
            const QString name = table.at(0).toString();
            // The plain EXPLAIN is used and not EXPLAIN QUERY PLAN, since the checks on a row
            // appear only among the single steps of the statement.
            const Recordset plan = c.query(QStringLiteral("EXPLAIN INSERT INTO \"%1\" DEFAULT VALUES").arg(name));
            // The second column is the step's name. OpenEphemeral is the step that opens a
            // temporary table or index, and the message names the table whose insert has it.
            for (const QVariantList &step : plan.rows())
                QVERIFY2(step.at(1).toString() != QLatin1String("OpenEphemeral"), qPrintable(name));
        }
    }

    // Typical joins of the program, each narrowed by a condition that an index should be able to
    // serve. The numbers in them need not exist, since only the plan is read.
    void heavyJoinsUseIndexes_data()
    {
        QTest::addColumn<QString>("query");
        QTest::newRow("households with their head") << "SELECT g.GroupID, n.GLName FROM GroupIDs g JOIN GuestNames n ON n.GroupID = g.GroupID AND n.Type = 0 WHERE g.Category = 'Family'";
        QTest::newRow("invitees of an event") << "SELECT n.GFName, d.RSVPd FROM Invitees i JOIN GuestNames n ON n.GuestID = i.GuestID JOIN PartyDetails d ON d.PartyID = i.PartyID AND d.GroupID = n.GroupID WHERE i.PartyID = 5";
        QTest::newRow("household's events") << "SELECT p.PartyName FROM PartyDetails d JOIN Parties p ON p.PartyID = d.PartyID WHERE d.GroupID = 7";
        QTest::newRow("worksheets of a category with items") << "SELECT w.WorksheetType, e.Item, e.Price * e.Qty FROM BusinessPartyAssignments w JOIN ExpenseItems e ON e.BusinessAssignmentID = w.BusinessAssignmentID WHERE w.CategoryID = 3";
        // The sort on LookUp may add a step of its own to the plan; that is allowed, since only
        // scans are refused.
        QTest::newRow("merge rows of a set-up") << "SELECT Label FROM EnvelopeText WHERE EnvelopeID = 4 AND [Print] = -1 ORDER BY LookUp";
        QTest::newRow("tasks of an event") << "SELECT Task FROM TaskList WHERE PartyID = 9";
    }
    // Every step of the plan is looked at, so each table of a join must be reached by a search and
    // not only the first.
    void heavyJoinsUseIndexes()
    {
        QFETCH(QString, query);
        TestDatabase fixture;
        CDBConnection db;
        const Recordset plan = db.DBConnection().query(QStringLiteral("EXPLAIN QUERY PLAN ") + query);
        for (const QVariantList &step : plan.rows()) {
            // The readable text is the last column of a plan row. A step that reads a whole table
            // or a whole index begins with SCAN.
            const QString detail = step.last().toString();
            QVERIFY2(!detail.startsWith(QLatin1String("SCAN ")), qPrintable(detail));
        }
    }
};

// Supplies main with a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(SchemaTest)
#include "tst_schema.moc"
