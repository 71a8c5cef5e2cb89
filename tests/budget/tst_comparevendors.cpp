/*
 * Checks the table CompareVendors builds for one expense category: a row per quoted item and a
 * column per vendor with a type 2 worksheet. Both tests fill a TestDatabase with plain SQL, call
 * CompareVendors on the same connection and read the cells as ten-thousandths, so 13400 stands for
 * 1.34. The first test fixes the columns, the order and the empty cells; the second fixes how
 * rounded cents are shared among the items of one quote.
 */
#include "budget/model/comparevendors.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "support/testsupport.h"

#include <QTest>

class CompareVendorsTest : public QObject
{
    Q_OBJECT
private slots:
    void oneColumnPerQuotingVendor()
    {
        // Declared before db and so destroyed after it: the connection goes away while the fixture
        // still exists.
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        // Worksheet 40 has type 0 and worksheet 44 belongs to category 31, so neither may show up
        // in the table for category 30. Abramson's has IsVisible 0 and must still get its column.
        for (const char *sql : {
                 "INSERT INTO Parties (PartyID, EventTypeID, PartyName) VALUES (10, 1, 'Ari''s Bar Mitzvah')",
                 "INSERT INTO Businesses (BusinessID, BusinessName, IsVisible) VALUES (20, 'Zimmer Catering', -1)",
                 "INSERT INTO Businesses (BusinessID, BusinessName, IsVisible) VALUES (21, 'Abramson''s Deli', 0)",
                 "INSERT INTO Businesses (BusinessID, BusinessName, IsVisible) VALUES (22, 'New Vendor', -1)",
                 "INSERT INTO ExpenseCategories (CategoryID, PartyID, Category, VendorRequired) VALUES (30, 10, 'Caterer', -1)",
                 "INSERT INTO ExpenseCategories (CategoryID, PartyID, Category) VALUES (31, 10, 'Flowers')",
                 "INSERT INTO BusinessPartyAssignments (BusinessAssignmentID, CategoryID, BusinessID, WorksheetType) VALUES (40, 30, 1, 0)",
                 "INSERT INTO BusinessPartyAssignments (BusinessAssignmentID, CategoryID, BusinessID, WorksheetType, Tax, Tip) VALUES (41, 30, 20, 2, 8.875, 18)",
                 "INSERT INTO BusinessPartyAssignments (BusinessAssignmentID, CategoryID, BusinessID, WorksheetType) VALUES (42, 30, 21, 2)",
                 "INSERT INTO BusinessPartyAssignments (BusinessAssignmentID, CategoryID, BusinessID, WorksheetType) VALUES (43, 30, 22, 2)",
                 "INSERT INTO BusinessPartyAssignments (BusinessAssignmentID, CategoryID, BusinessID, WorksheetType) VALUES (44, 31, 21, 2)",
                 "INSERT INTO ExpenseItems (BusinessAssignmentID, Item, Price, Qty) VALUES (40, 'Dinner', 500000, 100)",
                 // 100 dinners at 42.50 with 8.875 % tax and 18 % tip: 4,250 + 377.1875 + 765
                 "INSERT INTO ExpenseItems (BusinessAssignmentID, Item, Price, Qty, Tax, Tip) VALUES (41, 'Dinner', 425000, 100, -1, -1)",
                 "INSERT INTO ExpenseItems (BusinessAssignmentID, Item, Price, Qty, Tax) VALUES (41, 'Cake', 12345, 1, -1)",
                 "INSERT INTO ExpenseItems (BusinessAssignmentID, Item, Price, Qty) VALUES (42, 'Dinner', 390000, 100)",
                 "INSERT INTO ExpenseItems (BusinessAssignmentID, Item, Price, Qty) VALUES (44, 'Roses', 10000, 10)"})
            c.execute(QString::fromLatin1(sql));

        const Recordset table = CompareVendors(c, 30);
        // Vendors are ordered by name, not by BusinessID, and a quote without items keeps its
        // column.
        QCOMPARE(table.fields(), (QStringList{QStringLiteral("Item"), QStringLiteral("2-Abramson's Deli"),
                                              QStringLiteral("2-New Vendor"), QStringLiteral("2-Zimmer Catering")}));
        QCOMPARE(table.recordCount(), 2);
        QCOMPARE(table.at(0, QStringLiteral("Item")).toString(), QStringLiteral("Cake"));
        QVERIFY(table.at(0, 1).isNull());                    // Abramson's does not quote the cake
        // each cell is its item's line of the quote, to the cent: 1.2345 + 8.875 % (0.1096) is
        // 1.23 + 0.11 for the cake, and the quote's 4,251.2345 + 377.2971 + 765 is 5,393.53 in all
        QCOMPARE(table.at(0, 3).toLongLong(), qint64(13400));
        QCOMPARE(table.at(1, QStringLiteral("Item")).toString(), QStringLiteral("Dinner"));
        QCOMPARE(table.at(1, 1).toLongLong(), qint64(39000000));
        QVERIFY(table.at(1, 2).isNull());                    // a quote without items yet
        // The dinner takes what the cake leaves of the quote: 5,393.53 - 1.34 = 5,392.19.
        QCOMPARE(table.at(1, 3).toLongLong(), qint64(53935300 - 13400));
        // A category that does not exist gives a table without rows.
        QCOMPARE(CompareVendors(c, 999).recordCount(), 0);
    }

    // A quote's cells add up to its total (sub-total, tax and tip each to the cent), however its
    // items' half cents fall.
    void cellsAddUpToTheQuote_data()
    {
        QTest::addColumn<double>("tax");
        QTest::addColumn<double>("tip");
        QTest::addColumn<QList<qint64>>("prices"); // ten-thousandths, one of each, taxed and tipped
        QTest::addColumn<QList<qint64>>("cells");
        // On 0.03 the tax is 0.002475 and the tip 0.00015; both round to 0.00, so the cell stays
        // at the bare price.
        QTest::newRow("tax and tip below a cent") << 8.25 << 0.5 << QList<qint64>{300} << QList<qint64>{300};
        // The running sums 0.335, 0.67 and 1.005 round to 0.34, 0.67 and 1.00 with half cents
        // going to the even cent. Their steps are the cells 0.34, 0.33 and 0.33; rounding each
        // item by itself would show 1.02.
        QTest::newRow("three half cents") << 0.0 << 0.0 << QList<qint64>{3350, 3350, 3350} << QList<qint64>{3400, 3300, 3300};
        // The running tax 0.125 and 0.135 rounds to 0.12 and 0.14, so the items carry 0.12 and
        // 0.02 of tax: 1.25 + 0.12 = 1.37 and 0.10 + 0.02 = 0.12.
        QTest::newRow("half cents of tax") << 10.0 << 0.0 << QList<qint64>{12500, 1000} << QList<qint64>{13700, 1200};
    }
    void cellsAddUpToTheQuote()
    {
        QFETCH(double, tax);
        QFETCH(double, tip);
        QFETCH(QList<qint64>, prices);
        QFETCH(QList<qint64>, cells);
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        for (const char *sql : {
                 "INSERT INTO Parties (PartyID, EventTypeID, PartyName) VALUES (10, 1, 'Party')",
                 "INSERT INTO Businesses (BusinessID, BusinessName, IsVisible) VALUES (20, 'Bloom', -1)",
                 "INSERT INTO ExpenseCategories (CategoryID, PartyID, Category, VendorRequired) VALUES (30, 10, 'Flowers', -1)"})
            c.execute(QString::fromLatin1(sql));
        c.execute(QStringLiteral("INSERT INTO BusinessPartyAssignments (BusinessAssignmentID, CategoryID, BusinessID, WorksheetType, Tax, Tip) "
                                 "VALUES (41, 30, 20, 2, ?, ?)"),
                  {tax, tip});
        // The names Item 0, Item 1 and so on sort in the order of the prices, which keeps table
        // rows and expected cells in step.
        for (int i = 0; i < prices.size(); ++i)
            c.execute(QStringLiteral("INSERT INTO ExpenseItems (BusinessAssignmentID, Item, Price, Qty, Tax, Tip) VALUES (41, ?, ?, 1, -1, -1)"),
                      {QStringLiteral("Item %1").arg(i), prices.at(i)});
        const Recordset table = CompareVendors(c, 30);
        QList<qint64> shown;
        // Column 0 holds the item's name, so column 1 is the only vendor's quote.
        for (int row = 0; row < table.recordCount(); ++row)
            shown << table.at(row, 1).toLongLong();
        QCOMPARE(shown, cells);
    }
};

// The test runs without a GUI application object, as it touches no widgets.
QTEST_GUILESS_MAIN(CompareVendorsTest)
#include "tst_comparevendors.moc"
