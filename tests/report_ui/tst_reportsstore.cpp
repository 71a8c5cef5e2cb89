/*
 * Qt tests for the path from picking a report to filtering it: which grid row gets loaded, how the
 * criteria lists are queried and read, and how the chosen values become condition, criteria and
 * sort text. The functions that only compute are checked against literal results, while those that
 * read data run on a TestDatabase created inside the test function. Small helpers turn grids and
 * list entries into short strings, so that an expected result fits in one data row. The last test
 * chains the list functions together over the whole catalogue, feeding the choice made in one list
 * into the queries of the lists after it.
 */
#include "report_ui/model/reportsstore.h"

#include "platform/connection.h"
#include "platform/dberror.h"
#include "support/testsupport.h"

#include <QTest>

using namespace ReportsStore;

namespace {

// Row data of a grid: 0 for a heading, else a FormID.
QList<qint64> catalogueGrid(const QString &shape)
{
    QList<qint64> rows;
    // FormIDs count up from 1, so no report can be mistaken for a heading's 0. "HRRHR" becomes 0,
    // 1, 2, 0, 3.
    qint64 form = 1;
    for (const QChar c : shape)
        rows << (c == QLatin1Char('H') ? 0 : form++);
    return rows;
}

// The entries as "text" or "text=key", joined by "|".
QString listShown(const QList<ListEntry> &entries)
{
    QStringList shown;
    // A key of 0 counts as no key and is left off, so an entry read from a one-column query shows
    // as its bare text.
    for (const ListEntry &entry : entries)
        shown << (entry.key ? entry.text + QLatin1Char('=') + QString::number(entry.key) : entry.text);
    return shown.join(QLatin1Char('|'));
}

// A criteria row as a visible list would leave it. Empty text stands for a list with nothing
// selected, and the key matters only for KindId rows; the date members keep their defaults.
CriterionRow listRow(const QString &caption, const QString &field, int kind, const QString &text, qint64 key = 0)
{
    CriterionRow row;
    row.caption = caption;
    row.fieldName = field;
    row.dataType = kind;
    row.listVisible = true;
    row.listText = text;
    row.hasSelection = !text.isEmpty();
    row.itemData = key;
    return row;
}

// The starting selection of a list: "*" with the wild card, else its first entry.
ListChoice startingChoice(const ReportParam &param, const QList<ListEntry> &entries)
{
    // A list with neither a wild card nor entries yields empty text and key 0, the same state as
    // an id list without selection.
    if (param.addWildCard || entries.isEmpty())
        return {param.fieldName, param.addWildCard ? QStringLiteral("*") : QString(), 0};
    return {param.fieldName, entries.first().text, entries.first().key};
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table for
// the slot it is named after, which then runs once per row and fetches the columns by name and
// type.
class ReportsStoreTest : public QObject
{
    Q_OBJECT
private slots:
    void rowChange_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("oldRow");
        QTest::addColumn<int>("newRow");
        QTest::addColumn<int>("loaded"); // -1: refused
        // Rows count from 0 and the old row is -1 while nothing is loaded yet. A report row loads
        // itself; on a heading the direction of the move decides. In "HRRHR" row 3 is a heading:
        // coming from 4 gives 2, coming from 2 gives 4. If no report lies in that direction,
        // nothing is loaded.
        QTest::newRow("opening loads row 1") << "HRRHR" << -1 << 1 << 1;
        QTest::newRow("up on the first report stays") << "HRRHR" << 1 << 0 << -1;
        QTest::newRow("up onto a heading: last report above") << "HRRHR" << 4 << 3 << 2;
        QTest::newRow("down onto a heading: first report below") << "HRRHR" << 2 << 3 << 4;
        QTest::newRow("click on a heading far above") << "HRRHRRHR" << 7 << 3 << 2;
        QTest::newRow("click on a heading far below") << "HRRHRRHR" << 1 << 6 << 7;
        QTest::newRow("staying on a report reloads it") << "HRRHR" << 2 << 2 << 2;
        QTest::newRow("outside the grid") << "HRR" << 1 << 3 << -1;
        QTest::newRow("a heading at the end") << "HRH" << 1 << 2 << -1;
    }
    void rowChange()
    {
        QFETCH(QString, grid);
        QFETCH(int, oldRow);
        QFETCH(int, newRow);
        QFETCH(int, loaded);
        // The result is optional; -1 can stand for "no row" because it is never a valid row index.
        QCOMPARE(rowToLoad(catalogueGrid(grid), oldRow, newRow).value_or(-1), loaded);
    }

    void dependentQuery_data()
    {
        QTest::addColumn<QString>("valueSql");
        QTest::addColumn<QList<ListChoice>>("earlier");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("values");
        const QString base = QStringLiteral("select distinct category from groupids");
        // With nothing to filter by, the stored query comes back upper-cased and without a WHERE.
        // A choice of "*" adds no condition either.
        QTest::newRow("no earlier list") << base << QList<ListChoice>{} << base.toUpper() << QVariantList{};
        QTest::newRow("all on *") << base << QList<ListChoice>{{"Parties.PartyID =", "*", 0}} << base.toUpper() << QVariantList{};
        QTest::newRow("an id") << base << QList<ListChoice>{{"Parties.PartyID =", "Dinner - 3/7/2027", 12}}
                               << base.toUpper() + " WHERE Parties.PartyID = ?" << QVariantList{12};
        // The stored query already has a WHERE, so the conditions are attached with AND. Only the
        // stored part is upper-cased; the added field names keep their case. Yes and No are bound
        // as -1 and 0, whatever key the choice carries, here 4 for the Yes.
        QTest::newRow("yes and no, nearest first")
            << "select a from t where x = 1" << QList<ListChoice>{{"PartyDetails.RSVPd =", "Yes", 4}, {"OutOfTown =", "No", 0}}
            << "SELECT A FROM T WHERE X = 1 AND PartyDetails.RSVPd = ? and OutOfTown = ?" << QVariantList{-1, 0};
        // The quotes need no escaping here because the text is bound as a value and never becomes
        // part of the SQL.
        QTest::newRow("the farthest on *, the nearer set")
            << base << QList<ListChoice>{{"Category =", "O'Neil \"Bob\"", 0}, {"Parties.PartyID =", "*", 0}}
            << base.toUpper() + " WHERE Category = ?" << QVariantList{"O'Neil \"Bob\""};
        // An id list with nothing selected still filters, by id 0, unlike "*", which drops the
        // condition.
        QTest::newRow("an id list without selection") << base << QList<ListChoice>{{"Parties.PartyID =", "", 0}}
                                                      << base.toUpper() + " WHERE Parties.PartyID = ?" << QVariantList{0};
    }
    void dependentQuery()
    {
        QFETCH(QString, valueSql);
        QFETCH(QList<ListChoice>, earlier);
        QFETCH(QString, sql);
        QFETCH(QVariantList, values);
        const BoundQuery query = dependentListQuery(valueSql, earlier);
        QCOMPARE(query.sql, sql);
        // QCOMPARE leaves the function on a mismatch, so the loop below never indexes past the end
        // of the shorter list.
        QCOMPARE(query.values.size(), values.size());
        // Compared as text, so that an int 12 and a 64-bit 12 count as equal whichever type the
        // query stores.
        for (int i = 0; i < values.size(); ++i)
            QCOMPARE(query.values.at(i).toString(), values.at(i).toString());
    }

    void lists_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("shown");
        // Upper-casing covers the whole query, string literals included, so a stored 'abc' is
        // listed as ABC.
        QTest::newRow("a literal is upper-cased") << dependentListQuery("select 'abc'", {}).sql << "ABC";
        QTest::newRow("key and text, sorted") << "SELECT 2, 'beta' UNION SELECT 1, 'Alpha'" << "Alpha=1|beta=2";
        // Both NULL and the empty string are dropped, leaving only x.
        QTest::newRow("empty first columns left out") << "SELECT NULL UNION SELECT '' UNION SELECT 'x'" << "x";
        // The first column decides the shape: a number is taken as the key with the second column
        // as text, whereas text is the entry itself and the second column is ignored.
        QTest::newRow("text first column") << "SELECT 'b', 'x' UNION SELECT 'a', 'y'" << "a|b";
    }
    void lists()
    {
        QFETCH(QString, sql);
        QFETCH(QString, shown);
        TestDatabase db;
        // Declared after the database, so it is destroyed first and the connection is gone before
        // the database object is.
        Connection connection(db.databasePath());
        QCOMPARE(listShown(readList(connection, {sql, {}})), shown);
    }

    void fallback_data()
    {
        QTest::addColumn<QString>("filtered");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // A query that cannot run is not reported to the caller: the stored query is tried next,
        // and if that fails or is empty the list is simply empty.
        QTest::newRow("a failing filter falls back") << "SELECT X FROM NOWHERE" << "SELECT 'a'" << "a";
        QTest::newRow("a failing stored query: empty") << "SELECT X FROM NOWHERE" << "SELECT Y FROM NOWHERE" << "";
        QTest::newRow("an empty stored query: empty") << "SELECT X FROM NOWHERE" << "" << "";
    }
    void fallback()
    {
        QFETCH(QString, filtered);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        TestDatabase db;
        Connection connection(db.databasePath());
        QCOMPARE(listShown(readListWithFallback(connection, {filtered, {}}, stored)), shown);
    }

    void partyList_data()
    {
        QTest::addColumn<bool>("hidePast");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("locale");
        // Entries are ordered by name, not by date or key, and a party with a NULL date is shown
        // as "(No Date)". Hiding past parties drops the undated ones as well.
        QTest::newRow("all") << false << "Brunch - (No Date)=103|Dinner - 3/7/2027=101|Kiddush - 1/4/2026=102" << "C";
        QTest::newRow("past and undated hidden") << true << "Dinner - 3/7/2027=101" << "C";
        // The date pattern stays the same, but the numbers are written in the digits of the
        // default locale.
        QTest::newRow("the locale's digits") << false << "Brunch - (No Date)=103|Dinner - ३/७/२०२७=101|Kiddush - १/४/२०२६=102"
                                             << "mr_IN";
    }
    void partyList()
    {
        QFETCH(bool, hidePast);
        QFETCH(QString, shown);
        QFETCH(QString, locale);
        // A named object, so it lives until the end of the function and covers both building the
        // query and reading the list.
        const DefaultLocale inLocale(locale);
        TestDatabase db;
        Connection connection(db.databasePath());
        connection.execute("INSERT INTO Parties (PartyID, EventTypeID, PartyName, Date) VALUES "
                           "(101, 1, 'Dinner', '2027-03-07 00:00:00'), (102, 1, 'Kiddush', '2026-01-04 00:00:00'), "
                           "(103, 1, 'Brunch', NULL)");
        PartyListOptions options;
        // Looks up the event type that carries a given flag. The flag is a column name, which SQL
        // cannot bind as a parameter, so it is put into the text; only the literals below are
        // passed in.
        const auto typeWith = [&](const char *flag) {
            return connection.scalar(QStringLiteral("SELECT EventTypeID FROM EventTypes WHERE %1 <> 0").arg(QLatin1String(flag))).toInt();
        };
        options.holidayCardTypeId = typeWith("IsHolidayCard");
        options.familyAndFriendsTypeId = typeWith("IsFamilyAndFriends");
        options.greetingCardTypeId = typeWith("IsGreetingCard");
        options.hidePast = hidePast;
        options.shortDatePattern = "M/d/yyyy";
        QCOMPARE(listShown(readList(connection, partyListQuery(options))), shown);
    }

    void conditions_data()
    {
        QTest::addColumn<QList<CriterionRow>>("rows");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("criteria");
        // A date row without text or a valid date, which adds no condition. It also serves as the
        // template for the filled date row further down.
        CriterionRow emptyDate;
        emptyDate.caption = "From:";
        emptyDate.fieldName = "Date >=";
        emptyDate.dataType = KindDate;
        emptyDate.dateVisible = true;
        QTest::newRow("all on * and dates empty")
            << QList<CriterionRow>{listRow("Category:", "Category =", KindText, "*"), emptyDate} << "" << "";
        // An id is compared by its key, 7, and shows only its text in the criteria; other kinds
        // put the caption, without its colon, in front. The spaces around the condition text are
        // part of the expected result.
        QTest::newRow("an id and a yes")
            << QList<CriterionRow>{listRow("Party Name:", "Parties.PartyID =", KindId, "Dinner - 3/7/2027", 7),
                                   listRow("RSVP'd:", "PartyDetails.RSVPd =", KindYesNo, "Yes")}
            << " Where Parties.PartyID = 7 and PartyDetails.RSVPd = -1 " << "Dinner - 3/7/2027 RSVP'd Yes";
        // Only the exact spelling "Yes" becomes -1; any other text, even "yes", becomes 0.
        QTest::newRow("yes in lower case")
            << QList<CriterionRow>{listRow("RSVP'd:", "PartyDetails.RSVPd =", KindYesNo, "yes")} << " Where PartyDetails.RSVPd = 0 "
            << "RSVP'd yes";
        QTest::newRow("an id without selection")
            << QList<CriterionRow>{listRow("Party Name:", "Parties.PartyID =", KindId, "")} << " Where Parties.PartyID = 0 " << "";
        // Here the value is written into the SQL text, so the single quote is doubled while the
        // double quotes stay as they are. The criteria text keeps the original spelling.
        QTest::newRow("a text with both kinds of quotes")
            << QList<CriterionRow>{listRow("Category:", "Category =", KindText, "O'Neil \"Bob\"")}
            << " Where Category = 'O''Neil \"Bob\"' " << "Category O'Neil \"Bob\"";
        // Text that is not a number is written as a quoted literal, so "1 or 1=1" stays one value
        // and cannot extend the condition.
        QTest::newRow("a number and a text that is none")
            << QList<CriterionRow>{listRow("Size:", "Size =", KindNumber, "12"), listRow("Seat:", "Seat =", KindNumber, "1 or 1=1")}
            << " Where Size = 12 and Seat = '1 or 1=1' " << "Size 12 Seat 1 or 1=1";
        CriterionRow date = emptyDate;
        // The condition is built from the date value, 7 March 2009, as year-month-day at midnight,
        // while the criteria text repeats the typed text unchanged.
        date.dateText = "07/03/2009";
        date.date = QDate(2009, 3, 7);
        QTest::newRow("a date first") << QList<CriterionRow>{date, listRow("Category:", "Category =", KindText, "Family")}
                                      << " Where Date >= '2009-03-07 00:00:00' and Category = 'Family' "
                                      << " From 07/03/2009 Category Family";
    }
    void conditions()
    {
        QFETCH(QList<CriterionRow>, rows);
        QFETCH(QString, where);
        QFETCH(QString, criteria);
        ReportTexts texts;
        buildConditions(rows, texts);
        QCOMPARE(texts.where, where);
        QCOMPARE(texts.criteria, criteria);
    }

    void unknownKindIsRefused()
    {
        ReportTexts texts;
        // 5 is a kind buildConditions does not know; it throws rather than leaving the row out,
        // which would widen the report unnoticed.
        QVERIFY_THROWS_EXCEPTION(BuildError, buildConditions({listRow("Odd:", "Odd =", 5, "x")}, texts));
    }

    void orderBy_data()
    {
        QTest::addColumn<QStringList>("lists");
        QTest::addColumn<QString>("orderBy");
        QTest::newRow("nothing chosen") << QStringList{"", "", ""} << "";
        // Columns follow the order of the lists, not of the choices, and a name chosen twice is
        // written twice.
        QTest::newRow("lists in order, a choice twice") << QStringList{"Name", "Date", "Name"} << "ORDER BY LastName, PartyDate, LastName";
        QTest::newRow("every choice of a name counts") << QStringList{"City", "", ""} << "ORDER BY City, State";
    }
    void orderBy()
    {
        QFETCH(QStringList, lists);
        QFETCH(QString, orderBy);
        // "City" occurs twice with different columns, so one pick sorts by both. "Name" has the
        // default order 0, yet with all lists empty no ORDER BY results: the defaults play no part
        // in building it.
        const QList<ReportSortChoice> choices{{"Date", "PartyDate", -1}, {"Name", "LastName", 0}, {"City", "City", -1}, {"City", "State", -1}};
        QCOMPARE(buildOrderBy(choices, lists), orderBy);
    }

    // Every criteria list of the shipped catalogue runs, with its starting criteria and with each earlier
    // list set in turn, over texts that hold both kinds of quotes.
    void shippedCatalogue()
    {
        TestDatabase db;
        Connection connection(db.databasePath());
        // In SQL a doubled single quote stands for one, so the stored name is O'Neil "Bob" Dinner.
        // The PartyDetails row below ties this party to the group, so queries joining the two find
        // a row.
        connection.execute("INSERT INTO Parties (PartyID, EventTypeID, PartyName, Date) VALUES (101, 1, 'O''Neil \"Bob\" Dinner', '2027-03-07 00:00:00')");
        connection.execute("INSERT INTO GroupIDs (GroupID, Category) VALUES (1001, 'O''Neil \"Bob\"')");
        connection.execute("INSERT INTO PartyDetails (PartyID, GroupID) VALUES (101, 1001)");

        PartyListOptions partyOptions;
        partyOptions.shortDatePattern = "M/d/yyyy";
        const QList<CatalogueRow> catalogue = readCatalogue(connection);
        // With an empty catalogue the loop below would pass without having checked anything.
        QVERIFY(!catalogue.isEmpty());
        for (const CatalogueRow &form : catalogue) {
            const ReportEntry entry = readReport(connection, form.formId);
            QVERIFY2(entry.params.size() <= 5, qPrintable(form.formName));
            for (const ReportSortChoice &sort : entry.sorts)
                QVERIFY2(QList<int>({0, 1, 2, -1}).contains(sort.defaultOrder), qPrintable(form.formName));
            // Each list in turn is set to its first entry, the others start as loaded.
            for (int setIndex = -1; setIndex < entry.params.size(); ++setIndex) {
                // Rebuilt for every round, and round -1 changes no list. Each parameter must
                // append exactly one choice, dates included, so that index k - j below always
                // names the right earlier parameter.
                QList<ListChoice> choices;
                for (int k = 0; k < entry.params.size(); ++k) {
                    const ReportParam &param = entry.params.at(k);
                    if (param.dataType == KindDate) {
                        // A date has no list to read; "*" makes it add no condition to the lists
                        // that depend on it.
                        choices.append({param.fieldName, "*", 0});
                        continue;
                    }
                    QList<ListChoice> earlier;
                    // Collects the nearest earlier choice first, the order dependentListQuery is
                    // tested with above. With usePrevValue 2 at k = 3 it takes choices 2 and 1;
                    // the second test stops it at the first parameter.
                    for (int j = 1; j <= param.usePrevValue && k - j >= 0; ++j)
                        earlier << choices.at(k - j);
                    // The party list does not use its stored query; its SQL comes from the options
                    // instead.
                    const BoundQuery query = param.labelName == "Party Name:" ? partyListQuery(partyOptions)
                                                                              : dependentListQuery(param.valueSql, earlier);
                    QList<ListEntry> entries;
                    try {
                        entries = readList(connection, query);
                    } catch (const DbError &error) {
                        // Turns the database error into a failure naming the report and the list;
                        // QFAIL also returns, so the remaining reports are not tried.
                        QFAIL(qPrintable(form.formName + " / " + param.labelName + ": " + error.what()));
                    }
                    if (param.dataType == KindYesNo)
                        QVERIFY2(listShown(entries) == "No|Yes", qPrintable(form.formName + " / " + param.labelName));
                    // Without a wild card this is already the first entry, so the override below
                    // makes a difference only for lists that start on "*".
                    ListChoice choice = startingChoice(param, entries);
                    if (k == setIndex && !entries.isEmpty())
                        choice = {param.fieldName, entries.first().text, entries.first().key};
                    choices.append(choice);
                }
            }
        }
    }
};

// Supplies main() for the test class. As that class is declared in a .cpp file, the moc output has
// to be included below it, or its meta-object code would be missing at link time.
QTEST_MAIN(ReportsStoreTest)

#include "tst_reportsstore.moc"
