#include "budget/comparevendors.h"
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
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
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
        QCOMPARE(table.fields(), (QStringList{QStringLiteral("Item"), QStringLiteral("2-Abramson's Deli"),
                                              QStringLiteral("2-New Vendor"), QStringLiteral("2-Zimmer Catering")}));
        QCOMPARE(table.recordCount(), 2);
        QCOMPARE(table.at(0, QStringLiteral("Item")).toString(), QStringLiteral("Cake"));
        QVERIFY(table.at(0, 1).isNull());                    // Abramson's does not quote the cake
        // 1.2345 + 8.875 % = 1.2345 + 0.10956... -> 0.1096 (rounded to the ten-thousandth)
        QCOMPARE(table.at(0, 3).toLongLong(), qint64(12345 + 1096));
        QCOMPARE(table.at(1, QStringLiteral("Item")).toString(), QStringLiteral("Dinner"));
        QCOMPARE(table.at(1, 1).toLongLong(), qint64(39000000));
        QVERIFY(table.at(1, 2).isNull());                    // a quote without items yet
        QCOMPARE(table.at(1, 3).toLongLong(), qint64(42500000 + 3771875 + 7650000));
        QCOMPARE(CompareVendors(c, 999).recordCount(), 0);
    }

    // Tax and tip rounded apart would give 0.0327; the item's exact total rounds once to 0.0326.
    void oneRoundingOfTheItemTotal()
    {
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        for (const char *sql : {
                 "INSERT INTO Parties (PartyID, EventTypeID, PartyName) VALUES (10, 1, 'Party')",
                 "INSERT INTO Businesses (BusinessID, BusinessName, IsVisible) VALUES (20, 'Bloom', -1)",
                 "INSERT INTO ExpenseCategories (CategoryID, PartyID, Category, VendorRequired) VALUES (30, 10, 'Flowers', -1)",
                 "INSERT INTO BusinessPartyAssignments (BusinessAssignmentID, CategoryID, BusinessID, WorksheetType, Tax, Tip) "
                 "VALUES (41, 30, 20, 2, 8.25, 0.5)",
                 "INSERT INTO ExpenseItems (BusinessAssignmentID, Item, Price, Qty, Tax, Tip) VALUES (41, 'Pin', 300, 1, -1, -1)"})
            c.execute(QString::fromLatin1(sql));
        QCOMPARE(CompareVendors(c, 30).at(0, 1).toLongLong(), qint64(326));
    }
};

QTEST_GUILESS_MAIN(CompareVendorsTest)
#include "tst_comparevendors.moc"
