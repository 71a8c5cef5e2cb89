// The task list report and the home page's birthday, anniversary and holiday-card reports, read
// back from their PDF.

#include "home/model/reminders.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/module3.h"
#include "platform/printer.h"
#include "reportdoc/renderer.h"
#include "reports_lib/report.h"
#include "reports_lib/rpttasks.h"
#include "support/testsupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A report by name with its properties set by name, run against the fixture's database.
struct TaskReportRun
{
    std::unique_ptr<IReportObject> object;
    FakePrinterBackend printers;

    // Creates the report and prepares it completely; nothing runs until pdfText is called. The map
    // is walked in key order, so properties are set alphabetically and not in the order a test
    // lists them.
    TaskReportRun(const QString &reportName, const QVariantMap &properties)
    {
        Report factory;
        object = factory.GetNewReport(reportName);
        Q_ASSERT(object);
        for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
            // The call stands outside the assertion because Q_ASSERT is compiled out of release
            // builds, and the property would then not be set. The attribute silences the unused
            // variable there.
            [[maybe_unused]] const bool declared = object->setProperty(it.key(), it.value());
            Q_ASSERT(declared);
        }
        printers.addPrinter({QStringLiteral("Letter printer"), {{QStringLiteral("Letter"), 1, QSizeF(12240, 15840)}}, {}, 1});
        object->setPrinter(ReportPrinter(printers));
    }

    // The report's PDF as pdftotext lays it out; empty when it could not be written.
    QString pdfText()
    {
        // A failed run returns its error as the text, so the checks that print the text on failure
        // also show the cause.
        if (!object->run())
            return QStringLiteral("run failed: ") + object->errorText();
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("report.pdf"));
        if (!ReportDoc::writePdf(object->document(), pdf).isEmpty())
            return QString();
        QProcess process;
        // The layout mode keeps a report row on one line of output, which taskReportHasLine relies
        // on; "-" writes the text to standard output.
        process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        process.waitForFinished(60000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }
};

// The line of the text that holds all the parts, in that order.
bool taskReportHasLine(const QString &text, const QStringList &parts)
{
    QStringList escaped;
    // escape also puts a backslash before blanks. Each run of escaped blanks is turned into \s+,
    // so "Subject:  Task" matches however wide the gap comes out in the PDF text.
    for (const QString &part : parts)
        escaped << QRegularExpression::escape(part).replace(QRegularExpression(QStringLiteral("(\\\\ )+")), QStringLiteral("\\s+"));
    // Between two parts there must be white space, with anything else allowed in between. So
    // {"13", "13"} needs two separate values, and a 5 inside 15 does not count as a middle part.
    // The multiline option lets ^ match at the start of any line.
    return QRegularExpression(QStringLiteral("^.*") + escaped.join(QStringLiteral("\\s(?:.*\\s)?")), QRegularExpression::MultilineOption)
        .match(text)
        .hasMatch();
}

// The position of each text in the PDF text, -1 when absent.
QList<qsizetype> taskReportPositions(const QString &text, const QStringList &parts)
{
    // Callers check that the first position is not negative and that the rest rise, which together
    // prove that all the texts are present and in order.
    QList<qsizetype> out;
    for (const QString &part : parts)
        out << text.indexOf(part);
    return out;
}

// The filter on Done leaves out finished tasks. Subject and task are selected as separate,
// qualified columns, the form that withSubjectTask replaces with one joined column.
const QString taskReportStatement = QStringLiteral(
    "SELECT TaskID, CASE WHEN PartyID = 0 THEN 0 ELSE 1 END AS ImageIco,  Done, TaskList.TaskSubject, TaskList.Task, DueDate, "
    "TimeDue, AssignedTo FROM TaskList  WHERE Done = 0  Order By DueDate ASC, TimeDue ASC ");

} // namespace

// The tests share one database, filled in initTestCase. homePageStatements adds a guest and a
// birthday to it but no task, so the checklist tests see the same tasks in whatever order they
// run.
class TaskReportsTest : public QObject
{
    Q_OBJECT
private:
    // LocalePatterns is given a bare pointer to this object, so it has to stay alive for as long
    // as it is installed.
    std::unique_ptr<FixedLocalePatterns> m_patterns;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<CDBConnection> m_connection;

    // Usable only between initTestCase, which creates the connection, and cleanupTestCase, which
    // drops it.
    Connection &c() { return m_connection->DBConnection(); }
    // The properties common to these reports. Tests insert extra ones, such as Birthdays or
    // SQLWhere, into the returned map. DateFormat is month first, but the expected dates are day
    // first, as in the installed locale patterns.
    QVariantMap standard(const QString &reportName, const QString &sql, const QVariantList &bound = {}) const
    {
        return {{QStringLiteral("TimeFormat"), QStringLiteral("h:nn AP")},
                {QStringLiteral("DateFormat"), QStringLiteral("mm/dd/yyyy")},
                {QStringLiteral("ConnectionString"), m_db->databasePath()},
                {QStringLiteral("SQL"), sql},
                {QStringLiteral("SQLParameters"), bound},
                {QStringLiteral("Criteria"), QStringLiteral("Fixture criteria")},
                {QStringLiteral("ReportName"), reportName}};
    }
    // Takes a statement together with the values for its placeholders, so that both reach the
    // report as the SQL and SQLParameters properties.
    QVariantMap standard(const QString &reportName, const BoundQuery &source) const
    {
        return standard(reportName, source.sql, source.values);
    }

private slots:
    void initTestCase()
    {
        KELVORA_NEEDS_TOOL("pdftotext");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // A day-first pattern makes the source of a date visible: 5 January 2027 must print as
        // 05/01/2027, where the DateFormat property would give 01/05/2027.
        m_patterns = std::make_unique<FixedLocalePatterns>(QStringList{QStringLiteral("d/M/yyyy")},
                                                           QStringList{QStringLiteral("h:mm:ss tt")});
        LocalePatterns::install(m_patterns.get());
        // The database comes before the connection; cleanupTestCase releases them in the opposite
        // order.
        m_db = std::make_unique<TestDatabase>();
        m_connection = std::make_unique<CDBConnection>();
        // Four cases: a blank subject with padded task text, a padded task with a due time, a
        // finished task (Done is -1), and one with neither date nor assignee. The open ones are
        // entered in the reverse of their due order.
        c().execute(QStringLiteral(
            "INSERT INTO TaskList (PartyID, TaskSubject, Task, DueDate, TimeDue, Done, AssignedTo) VALUES "
            "(0, '  ', '  Buy stamps  ', '2027-01-05 00:00:00', NULL, 0, 'Mom'), "
            "(3, 'Summer Party', ' Call caterer ', '2026-12-20 00:00:00', '1899-12-30 18:30:00', 0, 'Dad'), "
            "(3, 'Summer Party', 'Book hall', '2026-12-01 00:00:00', NULL, -1, ''), "
            "(0, 'Errands', 'Pick up suit', NULL, NULL, 0, '')"));
    }
    void cleanupTestCase()
    {
        m_connection.reset();
        m_db.reset();
        // Uninstalled while m_patterns still owns the object, so that no pointer to a destroyed
        // object stays behind.
        LocalePatterns::install(nullptr);
    }

    // The Tasks screen's statement: its subject and task columns joined, the rows and order as given.
    void checklistFromStatement()
    {
        TaskReportRun run(QStringLiteral("Tasks - Tabular"), standard(QStringLiteral("Tasks"), taskReportStatement));
        const QString text = run.pdfText();
        QVERIFY2(taskReportHasLine(text, {"Done", "Subject:  Task", "Due Date", "Time Due", "Assigned To"}), qPrintable(text));
        // " Call caterer " loses its outer blanks and is joined to its subject with a colon; 18:30
        // prints as 6:30 PM without the date stored with it.
        QVERIFY2(taskReportHasLine(text, {"Summer Party: Call caterer", "20/12/2026", "6:30 PM", "Dad"}), qPrintable(text));
        QVERIFY2(taskReportHasLine(text, {"Buy stamps", "05/01/2027", "Mom"}), qPrintable(text));
        // A subject of blanks only counts as empty, so the task must stand alone, without a
        // leading colon.
        QVERIFY(!text.contains(QLatin1String(": Buy stamps")));
        QVERIFY(!text.contains(QLatin1String("Book hall")));
        // The task without a due date comes first, then 20 December 2026, then 5 January 2027.
        const QList<qsizetype> at = taskReportPositions(text, {"Errands: Pick up suit", "Summer Party: Call caterer", "Buy stamps"});
        QVERIFY2(at[0] >= 0 && at[0] < at[1] && at[1] < at[2], qPrintable(text));
    }

    // The report catalogue: no statement, the caller's filter, always in due order.
    void checklistFromCatalogue()
    {
        // With an empty SQL property the report has to supply its own statement and apply SQLWhere
        // to it.
        QVariantMap properties = standard(QStringLiteral("Tasks"), QString());
        // Removes the two tasks whose assignee is empty, "Pick up suit" and "Book hall", which
        // leaves Dad's and Mom's.
        properties.insert(QStringLiteral("SQLWhere"), QStringLiteral("WHERE AssignedTo <> ''"));
        properties.insert(QStringLiteral("SQLOrderBy"), QStringLiteral("ORDER BY AssignedTo"));
        TaskReportRun run(QStringLiteral("Tasks - Tabular"), properties);
        const QString text = run.pdfText();
        const QList<qsizetype> at = taskReportPositions(text, {"Summer Party: Call caterer", "Buy stamps"});
        QVERIFY2(at[0] >= 0 && at[0] < at[1], qPrintable(text));
        QVERIFY(!text.contains(QLatin1String("Pick up suit")));
        QVERIFY(!text.contains(QLatin1String("Book hall")));
    }

    void checklistStatementRewrite_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        // A blank subject contributes nothing, any other is followed by a colon and a space, and
        // the task is trimmed: 'Errands' with 'Pick up suit' gives "Errands: Pick up suit".
        const QString computed = QStringLiteral(
            "CASE WHEN trim(TaskSubject) = '' THEN '' ELSE TaskSubject || ': ' END || trim(Task) AS SubjectTask");
        // The two columns are replaced by a single one, and the expression uses bare column names
        // even where the original ones were qualified.
        QTest::newRow("qualified") << "SELECT Done, TaskList.TaskSubject, TaskList.Task FROM TaskList"
                                   << "SELECT Done, " + computed + " FROM TaskList";
        QTest::newRow("plain") << "SELECT Done, TaskSubject, Task FROM TaskList" << "SELECT Done, " + computed + " FROM TaskList";
        // The column text is matched with its exact letter case, so the lower-case table name
        // leaves the statement unchanged.
        QTest::newRow("letter case counts") << "SELECT Done, tasklist.TaskSubject, tasklist.Task FROM TaskList"
                                            << "SELECT Done, tasklist.TaskSubject, tasklist.Task FROM TaskList";
    }
    void checklistStatementRewrite()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        // A static function on plain text, so this check needs neither a report nor the database.
        QCOMPARE(RptChecklist::withSubjectTask(sql), expected);
    }

    // Birthdays and anniversaries with their headings; a sent card or gift shows its date beside the box.
    void birthdaysAndAnniversaries_data()
    {
        QTest::addColumn<bool>("birthdays");
        QTest::addColumn<QStringList>("headings");
        QTest::addColumn<QString>("sql");
        // The rows are literals, so the result does not depend on stored data. In a UNION ALL the
        // first SELECT names the columns, which is why the second has no aliases. Ann has a gift
        // with a date; Bob has none, and his date is null.
        QTest::newRow("birthdays") << true << QStringList{"Name", "Birthday"}
                                   << "SELECT 'Ann Adler' AS Name, '2026-12-25 00:00:00' AS Birthday, 13 AS WillBe, 13 AS DaysUntil, "
                                      "0 AS Called, -1 AS GiftSent, '2026-11-25 00:00:00' AS DateGiftSent, 'A scarf' AS GiftDescription "
                                      "UNION ALL SELECT 'Bob Brown', '2026-12-30 00:00:00', 40, 18, -1, 0, NULL, ''";
        // The same figures under the column names of the other mode: CoupleName, Anniversary and
        // AnniNum in place of Name, Birthday and WillBe.
        QTest::newRow("anniversaries") << false << QStringList{"Couple's Name", "Anniversary"}
                                       << "SELECT 'Adler, Ann and Bob' AS CoupleName, '2026-12-25 00:00:00' AS Anniversary, 13 AS AnniNum, "
                                          "13 AS DaysUntil, 0 AS Called, -1 AS GiftSent, '2026-11-25 00:00:00' AS DateGiftSent, "
                                          "'A scarf' AS GiftDescription UNION ALL SELECT 'Brown, Bob', '2026-12-30 00:00:00', 40, 18, "
                                          "-1, 0, NULL, ''";
    }
    void birthdaysAndAnniversaries()
    {
        QFETCH(bool, birthdays);
        QFETCH(QStringList, headings);
        QFETCH(QString, sql);
        QVariantMap properties = standard(QStringLiteral("Upcoming"), sql);
        // Switches the report between its two sets of headings and columns; the statement has to
        // supply the columns of the chosen mode.
        properties.insert(QStringLiteral("Birthdays"), birthdays);
        TaskReportRun run(QStringLiteral("rptBDaysAnniv"), properties);
        const QString text = run.pdfText();
        QVERIFY2(taskReportHasLine(text, headings + QStringList{"Gift Description"}), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("Card/Gift Sent")), qPrintable(text));
        QVERIFY2(text.contains(birthdays ? QLatin1String("Will Be") : QLatin1String("Number")), qPrintable(text));
        // The headings of the other mode must be absent, which shows that the report switched and
        // did not print both sets.
        QVERIFY2(!text.contains(birthdays ? QLatin1String("Couple's Name") : QLatin1String("Will Be")), qPrintable(text));
        // The two 13s are separate columns, the age or anniversary number and the days left. The
        // last date is the day the gift was sent.
        QVERIFY2(taskReportHasLine(text, {birthdays ? "Ann Adler" : "Adler, Ann and Bob", "25/12/2026", "13", "13", "25/11/2026",
                                          "A scarf"}),
                 qPrintable(text));
        QVERIFY2(taskReportHasLine(text, {birthdays ? "Bob Brown" : "Brown, Bob", "30/12/2026", "40", "18"}), qPrintable(text));
        // The sent date must appear only in the user's pattern, not as it is stored.
        QVERIFY(!text.contains(QLatin1String("2026-11-25")));
    }

    // Without Birthdays set the report prints anniversaries.
    void anniversariesByDefault()
    {
        // Birthdays is left out of the properties on purpose. The null date also shows that a row
        // without an anniversary still lets the report run.
        TaskReportRun run(QStringLiteral("rptBDaysAnniv"),
                          standard(QStringLiteral("Upcoming"),
                                   QStringLiteral("SELECT 'Adler' AS CoupleName, NULL AS Anniversary, 1 AS AnniNum, 2 AS DaysUntil, "
                                                  "0 AS Called, 0 AS GiftSent, NULL AS DateGiftSent, '' AS GiftDescription")));
        const QString text = run.pdfText();
        QVERIFY2(text.contains(QLatin1String("Couple's Name")), qPrintable(text));
    }

    // The home page's own statements: a sent gift with its date in the user's day-first pattern,
    // the card counts of an occasion, the task panel's rows joined as the Tasks screen's are.
    void homePageStatements()
    {
        // A fixed present keeps the expected figures stable: from 12 to 24 December is 12 days,
        // and someone born in 1990 turns 36 in 2026.
        const QDateTime now(QDate(2026, 12, 12), QTime(10, 0));
        c().execute(QStringLiteral("INSERT INTO GroupIDs (Category, LookUp) VALUES ('Friends', 'Carter, Cy')"));
        const qint64 group = c().lastInsertId();
        c().execute(QStringLiteral("INSERT INTO GuestNames (GroupID, Type, GFName, GLName, GSuffix, GuestOf, Birthday) "
                                   "VALUES (?, 0, 'Cy', 'Carter', '', 0, '1990-12-24 00:00:00')"),
                    {group});
        // The argument is evaluated before this insert runs, so lastInsertId still gives the key
        // of the guest added just above.
        c().execute(QStringLiteral("INSERT INTO Birthdays (GuestID, Birthday, GiftSent, DateGiftSent, GiftDescription) "
                                   "VALUES (?, '2026-12-24 00:00:00', -1, '2026-11-03 00:00:00', 'Book')"),
                    {c().lastInsertId()});
        QVariantMap properties = standard(QStringLiteral("Upcoming Birthdays"), Reminders::birthdaysStatement(now, 31, 0));
        properties.insert(QStringLiteral("Birthdays"), true);
        // The temporary run lives to the end of this statement, and the text is returned by value,
        // so nothing refers to the report afterwards.
        const QString birthdays = TaskReportRun(QStringLiteral("rptBDaysAnniv"), properties).pdfText();
        // The gift date 2026-11-03 prints as 03/11/2026, which only a day-first reading turns back
        // into 3 November.
        QVERIFY2(taskReportHasLine(birthdays, {"Cy Carter", "24/12/2026", "36", "12", "03/11/2026", "Book"}), qPrintable(birthdays));

        // Uses the tasks from initTestCase. The later of the two expected ones, due 5 January, is
        // 24 days after the fixed present.
        const QString tasks = TaskReportRun(QStringLiteral("Tasks - Tabular"),
                                            standard(QStringLiteral("Upcoming Tasks"), Reminders::tasksStatement(now, 31, 31, 1)))
                                  .pdfText();
        QVERIFY2(taskReportHasLine(tasks, {"Summer Party: Call caterer", "20/12/2026", "6:30 PM", "Dad"}), qPrintable(tasks));
        QVERIFY2(taskReportHasLine(tasks, {"Buy stamps", "05/01/2027", "Mom"}), qPrintable(tasks));
    }

    void upcomingHolidays()
    {
        // The literal row is consistent in itself, 5 cards mailed and 7 to mail out of 12, and its
        // numbers all differ, so swapped columns would show.
        TaskReportRun run(QStringLiteral("rptUpcomingHolidays"),
                          standard(QStringLiteral("Upcoming Holiday Cards"),
                                   QStringLiteral("SELECT 'New Year' AS PartyName, '2026-12-31 00:00:00' AS Date, 19 AS DaysUntil, "
                                                  "12 AS TotalCards, 5 AS NumCardsMailed, 7 AS NumCardsToMail")));
        const QString text = run.pdfText();
        // Headings are stacked over several printed lines, for example "Total #" above "Cards" and
        // "Number Cards To" above "Send", so the lines are checked one by one.
        QVERIFY2(taskReportHasLine(text, {"Occasion", "Date", "Cards", "Cards Sent", "Send"}), qPrintable(text));
        QVERIFY2(taskReportHasLine(text, {"Days", "Total #", "Number", "Number Cards To"}), qPrintable(text));
        QVERIFY2(taskReportHasLine(text, {"New Year", "31/12/2026", "19", "12", "5", "7"}), qPrintable(text));
    }
};

// Gives other code access to the test class, which is defined only here. The object is created
// without a parent, so the caller has to delete it.
QObject *createTaskReportsTest()
{
    return new TaskReportsTest;
}

#include "tst_taskreports.moc"
