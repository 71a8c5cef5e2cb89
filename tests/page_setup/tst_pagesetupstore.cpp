#include "page_setup/pagesetupstore.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "support/testsupport.h"

#include <QTest>

namespace {

int pageSetupStoreCount(Connection &c, const QString &table)
{
    return c.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
}

const QStringList pageSetupStoreTables{QStringLiteral("EnvelopeTypes"),     QStringLiteral("EnvelopeSetup"),
                                       QStringLiteral("LabelTypes"),        QStringLiteral("LabelSetup"),
                                       QStringLiteral("StationeryTypes"),   QStringLiteral("StationeryTemplates"),
                                       QStringLiteral("StationerySetup")};

QList<int> pageSetupStoreCounts(Connection &c)
{
    QList<int> counts;
    for (const QString &table : pageSetupStoreTables)
        counts << pageSetupStoreCount(c, table);
    return counts;
}

} // namespace

class PageSetupStoreTest : public QObject
{
    Q_OBJECT
private slots:
    // Which rows one added name makes, as differences of the counts of pageSetupStoreTables.
    void addedNamesMakeTheirRows_data()
    {
        QTest::addColumn<int>("paperType");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<int>>("added");
        QTest::newRow("a new envelope name") << 1 << 0 << "Mitzvah Project Thanks" << QList<int>{1, 1, 0, 0, 0, 0, 0};
        QTest::newRow("an envelope name that exists, other case") << 1 << 0 << "INVITATIONS" << QList<int>{0, 1, 0, 0, 0, 0, 0};
        QTest::newRow("a new label name") << 2 << 0 << "Place Cards" << QList<int>{0, 0, 1, 1, 0, 0, 0};
        QTest::newRow("stationery of a party without a kind") << 8 << 2 << "Thank you letter" << QList<int>{0, 0, 0, 0, 1, 1, 1};
        QTest::newRow("a greeting-card document") << 8 << 64 << "Rosh Hashana" << QList<int>{0, 0, 0, 0, 0, 0, 1};
    }
    void addedNamesMakeTheirRows()
    {
        QFETCH(int, paperType);
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QList<int>, added);
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName) VALUES (12, 'Noa''s Graduation')"));
        const auto party = qint32(c.lastInsertId());
        const QList<int> before = pageSetupStoreCounts(c);
        PageSetupStore::addPaperName(c, {paperType, kind, kind == 64 ? 2 : party, name});
        QList<int> after = pageSetupStoreCounts(c);
        for (qsizetype i = 0; i < after.size(); ++i)
            after[i] -= before.at(i);
        QCOMPARE(after, added);
        QCOMPARE(c.transactionDepth(), 0);
        if (kind == 64) {
            QCOMPARE(c.scalar(QStringLiteral("SELECT PartyID FROM StationerySetup WHERE DocumentName = ?"), {name}).toInt(),
                     PageSetupStore::specialListPartyId(c, PageSetupStore::SpecialList::GreetingCards));
        }
    }

    // A name the party already has fails after the new envelope name was written: nothing stays.
    void aRefusedNameLeavesNothing()
    {
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName) VALUES (12, 'Noa''s Graduation')"));
        const auto party = qint32(c.lastInsertId());
        PageSetupStore::addPaperName(c, {1, 0, party, QStringLiteral("Save the Date")});
        const QList<int> before = pageSetupStoreCounts(c);
        c.execute(QStringLiteral("INSERT INTO Parties (PartyID, EventTypeID, PartyName) VALUES (9999, 12, 'Gone')"));
        c.execute(QStringLiteral("DELETE FROM Parties WHERE PartyID = 9999"));
        bool refused = false;
        try {
            PageSetupStore::addPaperName(c, {1, 0, 9999, QStringLiteral("Brand new name")});
        } catch (const DbError &) {
            refused = true;
        }
        QVERIFY(refused);
        QCOMPARE(pageSetupStoreCounts(c), before);
        QCOMPARE(c.transactionDepth(), 0);
    }

    void labelMakersAndSheets()
    {
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        const QList<PageSetupStore::LabelMaker> shipped = PageSetupStore::labelMakers(c);
        QVERIFY(!shipped.isEmpty());
        const qint32 added = PageSetupStore::addLabelMaker(c, QStringLiteral("Zweig Paper"));
        const QList<PageSetupStore::LabelMaker> makers = PageSetupStore::labelMakers(c);
        QCOMPARE(makers.size(), shipped.size() + 1);
        QCOMPARE(makers.last().id, added); // by key, so the newest comes last
        QCOMPARE(makers.last().name, QStringLiteral("Zweig Paper"));
        QCOMPARE(PageSetupStore::sheetMakerId(c, 1), 1);
        QCOMPARE(PageSetupStore::sheetMakerId(c, 999999), 0);
    }

    void defaultsOfANewRowComeFromTheSchema()
    {
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        const QVariantMap defaults = PageSetupStore::rowDefaults(c, QStringLiteral("LabelText"));
        QCOMPARE(defaults.value(QStringLiteral("print")).toInt(), -1);
        QCOMPARE(defaults.value(QStringLiteral("freeze")).toInt(), 0);
        QVERIFY(!defaults.contains(QStringLiteral("label")));
        QVERIFY(PageSetupStore::rowDefaults(c, QStringLiteral("NoSuchTable")).isEmpty());
    }
};

QObject *createPageSetupStoreTest() { return new PageSetupStoreTest; }

#include "tst_pagesetupstore.moc"
