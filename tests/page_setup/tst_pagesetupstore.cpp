/*
 * Checks how named paper set-ups, label makers and label sheets are stored, by calling the static
 * functions of PageSetupStore on a TestDatabase made for each test case. The tests of addPaperName
 * compare row counts of seven tables before and after the call, so a row that lands in the wrong
 * one of them shows up too. Others write values and read them back, and some then make calls that
 * must throw DbError and look whether the stored rows stayed as they were.
 */
#include "page_setup/model/pagesetupstore.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "support/testsupport.h"

#include <QTest>

namespace {

// The table text is pasted into the statement as it stands, so a caller can append a WHERE clause
// to it, as labelAndCardSheets does. For the same reason it must be a literal or a number built
// here, not free text.
int pageSetupStoreCount(Connection &c, const QString &table)
{
    return c.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
}

// The order matters: position i here is position i in the count lists and in the expected lists of
// addedNamesMakeTheirRows_data. A table added or moved here means changing each of those lists as
// well.
const QStringList pageSetupStoreTables{QStringLiteral("EnvelopeTypes"),     QStringLiteral("EnvelopeSetup"),
                                       QStringLiteral("LabelTypes"),        QStringLiteral("LabelSetup"),
                                       QStringLiteral("StationeryTypes"),   QStringLiteral("StationeryTemplates"),
                                       QStringLiteral("StationerySetup")};

// Two results can be subtracted position by position because both follow the order of
// pageSetupStoreTables.
QList<int> pageSetupStoreCounts(Connection &c)
{
    QList<int> counts;
    for (const QString &table : pageSetupStoreTables)
        counts << pageSetupStoreCount(c, table);
    return counts;
}

// Gives the lowest party key, for tests where it does not matter which party is used. With no
// parties min() is Null and the result is 0.
qint32 pageSetupStoreParty(Connection &c)
{
    return c.scalar(QStringLiteral("SELECT min(PartyID) FROM Parties")).toInt();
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
        // Read against the table list, this is one row in EnvelopeTypes and one in EnvelopeSetup.
        QTest::newRow("a new envelope name") << 1 << 0 << "Mitzvah Project Thanks" << QList<int>{1, 1, 0, 0, 0, 0, 0};
        // The name matches an existing envelope type regardless of case, so that type is used
        // again and just the set-up row is new.
        QTest::newRow("an envelope name that exists, other case") << 1 << 0 << "INVITATIONS" << QList<int>{0, 1, 0, 0, 0, 0, 0};
        QTest::newRow("a new label name") << 2 << 0 << "Place Cards" << QList<int>{0, 0, 1, 1, 0, 0, 0};
        // Stationery has a template table between its types and its set-ups, hence three new rows.
        QTest::newRow("stationery of a party without a kind") << 8 << 2 << "Thank you letter" << QList<int>{0, 0, 0, 0, 1, 1, 1};
        // Kind 64 writes a set-up row alone, with no type and no template.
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
        // A party made here has no set-ups yet, so the added name cannot clash with one of its
        // own. The doubled apostrophe is SQL's way to write one inside a text.
        c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName) VALUES (12, 'Noa''s Graduation')"));
        const auto party = qint32(c.lastInsertId());
        // Counted after the party is inserted, so that insert cannot show up in the differences.
        const QList<int> before = pageSetupStoreCounts(c);
        // For kind 64 the third value is 2 instead of the new party's key; the check at the end
        // shows which party the row is really stored under.
        PageSetupStore::addPaperName(c, {paperType, kind, kind == 64 ? 2 : party, name});
        QList<int> after = pageSetupStoreCounts(c);
        // Turns the later counts into differences: 4 rows before and 5 after leave 1.
        for (qsizetype i = 0; i < after.size(); ++i)
            after[i] -= before.at(i);
        QCOMPARE(after, added);
        // A depth of 0 shows that addPaperName ended whatever transaction it opened; one left open
        // would swallow the caller's later writes.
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
        // Taken after a name was added successfully, so that name belongs to the state that must
        // survive the refusal.
        const QList<int> before = pageSetupStoreCounts(c);
        // Inserting and deleting party 9999 leaves a key that belongs to no party when
        // addPaperName receives it.
        c.execute(QStringLiteral("INSERT INTO Parties (PartyID, EventTypeID, PartyName) VALUES (9999, 12, 'Gone')"));
        c.execute(QStringLiteral("DELETE FROM Parties WHERE PartyID = 9999"));
        bool refused = false;
        try {
            // The name is new as an envelope type too, so a type row left behind by the failed
            // call would change the first count.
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
        // The fixture already brings makers along, so the test compares with this list and not
        // with a fixed number.
        const QList<PageSetupStore::LabelMaker> shipped = PageSetupStore::labelMakers(c);
        QVERIFY(!shipped.isEmpty());
        const qint32 added = PageSetupStore::addLabelMaker(c, QStringLiteral("Zweig Paper"));
        const QList<PageSetupStore::LabelMaker> makers = PageSetupStore::labelMakers(c);
        QCOMPARE(makers.size(), shipped.size() + 1);
        QCOMPARE(makers.last().id, added); // by key, so the newest comes last
        QCOMPARE(makers.last().name, QStringLiteral("Zweig Paper"));
        // Sheet 1 belongs to maker 1 in the fixture's data, and an unknown sheet answers 0 instead
        // of throwing.
        QCOMPARE(PageSetupStore::sheetMakerId(c, 1), 1);
        QCOMPARE(PageSetupStore::sheetMakerId(c, 999999), 0);
    }

    // An envelope set-up reads back what was written; a missing set-up or a column the screen does not
    // edit is refused before anything changes.
    void envelopeSetupRoundTrip()
    {
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        PageSetupStore::addPaperName(c, {1, 0, pageSetupStoreParty(c), QStringLiteral("Invitation envelope")});
        // The highest key is that of the set-up just added, since addPaperName's result is not
        // used here to find it.
        const qint32 id = qint32(c.scalar(QStringLiteral("SELECT max(EnvelopeID) FROM EnvelopeSetup")).toInt());
        // Nothing has been written to the set-up yet, so this is the width a new one starts with.
        QCOMPARE(PageSetupStore::envelopeSetup(c, id).value(QStringLiteral("Width")).toDouble(), 13680.0);

        // The name holds an apostrophe and double quotes, which would break the statement if the
        // value were pasted into it unescaped.
        PageSetupStore::writeEnvelopeSetup(c, id, {{QStringLiteral("PrinterName"), QStringLiteral("O'Neil's \"laser\"")},
                                                   {QStringLiteral("Width"), 12960.0},
                                                   {QStringLiteral("TextAngle"), 90}});
        const PageSetupStore::SetupRow row = PageSetupStore::envelopeSetup(c, id);
        QCOMPARE(row.value(QStringLiteral("PrinterName")).toString(), QStringLiteral("O'Neil's \"laser\""));
        QCOMPARE(row.value(QStringLiteral("Width")).toDouble(), 12960.0);
        QCOMPARE(row.value(QStringLiteral("TextAngle")).toInt(), 90);

        QVERIFY_THROWS_EXCEPTION(DbError, PageSetupStore::envelopeSetup(c, id + 1000));
        QVERIFY_THROWS_EXCEPTION(DbError, PageSetupStore::writeEnvelopeSetup(c, id + 1000, {{QStringLiteral("Width"), 1.0}}));
        // Width alone would be accepted. Pairing it with PartyID shows that the call is refused as
        // a whole: the read below still finds 12960, not 1.
        QVERIFY_THROWS_EXCEPTION(DbError, PageSetupStore::writeEnvelopeSetup(c, id, {{QStringLiteral("Width"), 1.0},
                                                                                     {QStringLiteral("PartyID"), 0}}));
        QCOMPARE(PageSetupStore::envelopeSetup(c, id).value(QStringLiteral("Width")).toDouble(), 12960.0);
    }

    // A new sheet is inserted with the schema's defaults for what is not given, then updated by key;
    // a maker's card sheets are its tent cards only, by key.
    void labelAndCardSheets()
    {
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        const qint32 maker = PageSetupStore::addLabelMaker(c, QStringLiteral("Zweig Paper"));
        // A missing sheet gives an empty optional, where envelopeSetup throws for a missing
        // set-up.
        QVERIFY(!PageSetupStore::labelSheetRow(c, 999999));
        QCOMPARE(PageSetupStore::newLabelSheet(c).value(QStringLiteral("NumberAcross")).toInt(), 1);

        // Key 0 asks for an insert, and the new key is returned; another key asks for an update of
        // that sheet and comes back unchanged.
        const qint32 plain = PageSetupStore::saveLabelSheet(c, 0, {{QStringLiteral("ManufacturerID"), maker},
                                                                   {QStringLiteral("PartNumber"), QStringLiteral("Z-1")}});
        QVERIFY(plain > 0);
        // TentCard is set to -1, the stored form of yes, which is what makes cardSheets list this
        // sheet and leave out the plain one.
        const qint32 card = PageSetupStore::saveLabelSheet(c, 0, {{QStringLiteral("ManufacturerID"), maker},
                                                                  {QStringLiteral("PartNumber"), QStringLiteral("Z-2")},
                                                                  {QStringLiteral("TentCard"), -1}});
        QCOMPARE(PageSetupStore::saveLabelSheet(c, card, {{QStringLiteral("NumberDown"), 4}}), card);
        const std::optional<PageSetupStore::SetupRow> stored = PageSetupStore::labelSheetRow(c, card);
        QVERIFY(stored);
        QCOMPARE(stored->value(QStringLiteral("NumberDown")).toInt(), 4);
        // Neither save gave a LabelWidth, so the value comes from the schema's default and has
        // also survived the update.
        QCOMPARE(stored->value(QStringLiteral("LabelWidth")).toDouble(), 12240.0);

        const QList<PageSetupStore::SetupRow> cards = PageSetupStore::cardSheets(c, maker);
        QCOMPARE(cards.size(), 1);
        QCOMPARE(cards.first().value(QStringLiteral("LabelID")).toInt(), card);

        // An unknown key is refused and not turned into an insert; a caller may not choose the
        // LabelID of a new sheet either.
        QVERIFY_THROWS_EXCEPTION(DbError, PageSetupStore::saveLabelSheet(c, 999999, {{QStringLiteral("NumberDown"), 2}}));
        QVERIFY_THROWS_EXCEPTION(DbError, PageSetupStore::saveLabelSheet(c, 0, {{QStringLiteral("LabelID"), 5}}));
        // The table text carries its own condition here; the two sheets saved above are what it
        // must count.
        QCOMPARE(pageSetupStoreCount(c, QStringLiteral("LabelDefinitions WHERE ManufacturerID = ") + QString::number(maker)), 2);
    }

    // rowDefaults lists just the columns that have a default, so "label" is absent from the map
    // and not present as Null. A table that does not exist gives an empty map, not an error.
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

// The object has no parent, so whoever calls this owns it. The class can stay private to this
// source because callers need no more than a QObject.
QObject *createPageSetupStoreTest() { return new PageSetupStoreTest; }

#include "tst_pagesetupstore.moc"
