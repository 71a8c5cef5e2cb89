/*
 * Checks the MailingStore queries and writes against a real database, with the same behaviour
 * tried on envelopes and labels wherever both have it. Each test function builds a TestDatabase,
 * opens a CDBConnection after it, inserts its own parties and set-ups with plain SQL through the
 * helpers, and then calls the store on that same connection. Envelopes keep their rows in
 * EnvelopeSetup and EnvelopeText, labels in LabelSetup and LabelText, so a test picks table and
 * key names by paper. Some expected texts, such as "Invitations", "Thank You Notes" and "Avery",
 * are never inserted here and have to be in the database that the fixture provides.
 */
#include "mailing/model/mailingstore.h"
#include "mailing/model/mailingtext.h"
#include "platform/listkind.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "support/testsupport.h"

#include <QTest>

#include <algorithm>

// Lets the enum travel in a QVariant, which the test tables need for their "paper" columns and
// QFETCH. The macro specialises a Qt template, so it has to stand outside the unnamed namespace
// below.
Q_DECLARE_METATYPE(MailingStore::Paper)

namespace {

// These numbers are used twice, in the inserted parties and in the query that sorts events into
// kinds, so both sides have to take them from here.
constexpr qint32 mailingStoreHolidayType = 6;
constexpr qint32 mailingStoreGreetingType = 7;
constexpr qint32 mailingStoreFamilyType = 8;

// Returns the new party's key. The bound values follow the column order of the statement, not the
// parameter order, so eventType comes first. An invalid QVariant as date stores NULL, which is how
// a party without a date is made.
qint32 mailingStoreParty(Connection &c, const QString &name, const QVariant &date, qint32 eventType)
{
    c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName, [Date]) VALUES (?, ?, ?)"), {eventType, name, date});
    // Has to be read straight after the insert, on the same connection, before another insert
    // replaces it.
    return qint32(c.lastInsertId());
}

// Adds a set-up for one paper and returns its key. Both statements have the same two placeholders,
// so one list of values serves either. Labels also get sheet 1, which labelRowsOfASetUp relies on
// to find a maker.
qint32 mailingStoreSetup(Connection &c, MailingStore::Paper paper, qint32 partyId, qint32 typeId)
{
    c.execute(paper == MailingStore::Paper::Envelope
                  ? QStringLiteral("INSERT INTO EnvelopeSetup (PartyID, EnvelopeTypeID) VALUES (?, ?)")
                  : QStringLiteral("INSERT INTO LabelSetup (PartyID, LabelTypeID, LabelID) VALUES (?, ?, 1)"),
              {partyId, typeId});
    return qint32(c.lastInsertId());
}

// Takes one column, counted from 0, out of every row and keeps the row order, so a test can
// compare order and content in one step. A NULL comes out as an empty string.
QStringList mailingStoreNames(const Recordset &rows, int column)
{
    QStringList names;
    for (const QVariantList &row : rows.rows())
        names << row.at(column).toString();
    return names;
}

} // namespace

// Qt Test runs the private slots, and a slot ending in _data fills the table for the slot of the
// same name, which then runs once per row. Because Q_OBJECT is used in a .cpp file, the .moc file
// has to be included at the end.
class MailingStoreTest : public QObject
{
    Q_OBJECT
private slots:
    void partiesOfAKindInTheScreensOrder_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<MailingStore::Paper>("paper");
        QTest::addColumn<bool>("hidePast");
        QTest::addColumn<bool>("byName");
        QTest::addColumn<QStringList>("names");
        const auto envelope = MailingStore::Paper::Envelope;
        const auto label = MailingStore::Paper::Label;
        const int parties = ListKind::Events;
        const int holidays = ListKind::HolidayCards;
        // Envelopes list parties by name even though byName is false, as that option concerns
        // holidays.
        QTest::newRow("parties on envelopes by name, never the greeting cards")
            << parties << envelope << false << false << QStringList{"Ari's Bat Mitzvah", "No date yet", "Zev's Bar Mitzvah"};
        // The NULL date comes first, then 1 February 2027, then 1 May 2027.
        QTest::newRow("parties on labels by date, no date first")
            << parties << label << false << false << QStringList{"No date yet", "Ari's Bat Mitzvah", "Zev's Bar Mitzvah"};
        QTest::newRow("holidays on envelopes by date")
            << holidays << envelope << false << false << QStringList{"Chanukah", "Purim", "Passover"};
        // With the query's clock at 12 December 2026, Chanukah on 5 December is past and drops
        // out; the other two follow by name.
        QTest::newRow("holidays on envelopes by name without past ones")
            << holidays << envelope << true << true << QStringList{"Passover", "Purim"};
        // Same options as the row before, but labels ignore both, so Chanukah stays and the dates
        // decide the order.
        QTest::newRow("holidays on labels by date whatever the options")
            << holidays << label << true << true << QStringList{"Chanukah", "Purim", "Passover"};
        // The cast matters because the column was declared as int, and Qt Test rejects a value of
        // another type. The test itself inserts no party of this kind.
        QTest::newRow("family and friends") << int(ListKind::FamilyAndFriends) << label << false << false
                                            << QStringList{"Family and Friends"};
    }
    void partiesOfAKindInTheScreensOrder()
    {
        QFETCH(int, kind);
        QFETCH(MailingStore::Paper, paper);
        QFETCH(bool, hidePast);
        QFETCH(bool, byName);
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        // Neither these three parties nor the holidays below are inserted in an order that a table
        // row expects, so rows returned merely as stored would fail. Types 1, 2 and 13 differ from
        // the three special types and therefore count as ordinary parties.
        mailingStoreParty(c, QStringLiteral("Zev's Bar Mitzvah"), QDate(2027, 5, 1), 1);
        mailingStoreParty(c, QStringLiteral("Ari's Bat Mitzvah"), QDate(2027, 2, 1), 2);
        mailingStoreParty(c, QStringLiteral("No date yet"), QVariant(), 13);
        mailingStoreParty(c, QStringLiteral("Purim"), QDate(2027, 3, 23), mailingStoreHolidayType);
        mailingStoreParty(c, QStringLiteral("Chanukah"), QDate(2026, 12, 5), mailingStoreHolidayType);
        mailingStoreParty(c, QStringLiteral("Passover"), QDate(2027, 4, 22), mailingStoreHolidayType);
        MailingStore::PartyListQuery query;
        query.listKind = kind;
        query.paper = paper;
        query.familyEventType = mailingStoreFamilyType;
        query.holidayEventType = mailingStoreHolidayType;
        query.greetingEventType = mailingStoreGreetingType;
        query.hidePastHolidays = hidePast;
        query.holidaysByName = byName;
        // A fixed clock keeps the past-holiday rows from depending on the day the test runs.
        query.now = QDateTime(QDate(2026, 12, 12), QTime(10, 0));
        QTEST(mailingStoreNames(MailingStore::parties(c, query), 1), "names");
    }

    void mergedNamesInTheLanguagesOrder_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<MailingStore::Paper>("paper");
        QTest::addColumn<QStringList>("lookUps"); // in the grid's order
        // Each list mixes accented and plain initials so that sorting by character code would
        // fail. In the English list that would give Cohen, Dole, Olsen, de Vries, Çelik, Öztürk,
        // since lower case and accented letters have higher codes than plain capitals.
        const QStringList german{"Äpfelbaum, Anna", "Bäcker, Ben", "Brüning, Eva", "Öztürk, Ali", "Schäfer, Jan", "Schröder, Uta", "Zander, Max"};
        const QStringList french{"Bâtard, Luc", "Béranger, Zoé", "Bréchet, Paul", "Brûlé, Marc", "Écuyer, Anne", "Eiffel, Gus"};
        const QStringList english{"Çelik, Can", "Cohen, Dan", "de Vries, Anna", "Dole, Ed", "Olsen, Ole", "Öztürk, Ali"};
        QTest::newRow("German envelopes") << "de_DE" << MailingStore::Paper::Envelope << german;
        QTest::newRow("German labels") << "de_DE" << MailingStore::Paper::Label << german;
        QTest::newRow("French labels") << "fr_FR" << MailingStore::Paper::Label << french;
        QTest::newRow("English envelopes") << "en_US" << MailingStore::Paper::Envelope << english;
    }
    // The merged names of a set-up, in the grid and on the printed labels, as the user's language
    // sorts them, whatever order they were written in.
    void mergedNamesInTheLanguagesOrder()
    {
        QFETCH(QString, locale);
        QFETCH(MailingStore::Paper, paper);
        QFETCH(QStringList, lookUps);
        // A named object declared before the database objects, so it lives through the whole test
        // and is destroyed after them.
        const DefaultLocale language(locale);
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        const qint32 party = mailingStoreParty(c, QStringLiteral("Zev's Bar Mitzvah"), QDate(2027, 5, 1), 1);
        const qint32 setup = mailingStoreSetup(c, paper, party, 1);
        const bool envelopes = paper == MailingStore::Paper::Envelope;
        // Goes through the list backwards, so that the stored order is the reverse of the expected
        // one and cannot pass by chance.
        for (auto lookUp = lookUps.crbegin(); lookUp != lookUps.crend(); ++lookUp) {
            c.execute(QStringLiteral("INSERT INTO GroupIDs (Category) VALUES ('Friends')"));
            // Kept in a variable because the PartyDetails insert that follows changes
            // lastInsertId.
            const qint64 group = c.lastInsertId();
            c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID) VALUES (?, ?)"), {party, group});
            // Table and key column cannot be bound, so they are put into the text, while the
            // values stay bound. Here lastInsertId is the key of the PartyDetails row just
            // written, not of the group. LookUp and Label get the same text, so one list can check
            // both the grid and the printed labels.
            c.execute(QStringLiteral("INSERT INTO %1 (%2, PartyGroupID, LookUp, Label) VALUES (?, ?, ?, ?)")
                          .arg(envelopes ? QStringLiteral("EnvelopeText") : QStringLiteral("LabelText"),
                               envelopes ? QStringLiteral("EnvelopeID") : QStringLiteral("LabelSetupID")),
                      {setup, c.lastInsertId(), *lookUp, *lookUp});
        }
        QCOMPARE(mailingStoreNames(MailingStore::mergeTextRows(c, paper, setup), 3), lookUps);
        // mergedLabels takes a label set-up's key, so the envelope rows skip this part.
        if (!envelopes) {
            QStringList printed;
            for (const QVariant &label : MailingStore::mergedLabels(c, setup))
                printed << label.toString();
            QCOMPARE(printed, lookUps);
        }
    }

    void setUpsAreListedAndDeletedPerPaper_data()
    {
        QTest::addColumn<MailingStore::Paper>("paper");
        QTest::newRow("envelopes") << MailingStore::Paper::Envelope;
        QTest::newRow("labels") << MailingStore::Paper::Label;
    }
    void setUpsAreListedAndDeletedPerPaper()
    {
        QFETCH(MailingStore::Paper, paper);
        const auto other = paper == MailingStore::Paper::Envelope ? MailingStore::Paper::Label : MailingStore::Paper::Envelope;
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        const qint32 party = mailingStoreParty(c, QStringLiteral("Zev's Bar Mitzvah"), QDate(2027, 5, 1), 1);
        const qint32 elsewhere = mailingStoreParty(c, QStringLiteral("Ari's Bat Mitzvah"), QDate(2027, 2, 1), 2);
        // Type 2 is made before type 1, so creation order differs both from number order and from
        // name order. The last two set-ups share type 2 with the one to be deleted, but differ in
        // party or in paper.
        mailingStoreSetup(c, paper, party, 2);
        mailingStoreSetup(c, paper, party, 1);
        mailingStoreSetup(c, paper, elsewhere, 2);
        mailingStoreSetup(c, other, party, 2);
        // Joins number and description into one text, such as "2 Thank You Notes", so a mismatch
        // in either shows.
        auto descriptions = [&](MailingStore::Paper which, qint32 partyId) {
            QStringList texts;
            for (const MailingStore::PaperName &name : MailingStore::paperNames(c, which, partyId))
                texts << QString::number(name.typeId) + QLatin1Char(' ') + name.description;
            return texts;
        };
        // In the order they were made, not by name or number.
        QCOMPARE(descriptions(paper, party), (QStringList{"2 Thank You Notes", "1 Invitations"}));
        // The set-up is named by party and type, not by its own key, so the delete has to match
        // paper, party and type together.
        MailingStore::deleteSetup(c, paper, party, 2);
        QCOMPARE(descriptions(paper, party), QStringList{"1 Invitations"});
        // The other party's and the other paper's set-ups of that name stay.
        QCOMPARE(descriptions(paper, elsewhere), QStringList{"2 Thank You Notes"});
        QCOMPARE(descriptions(other, party), QStringList{"2 Thank You Notes"});
    }

    void onlyTheScreensColumnsAreWritten_data()
    {
        QTest::addColumn<MailingStore::Paper>("paper");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("written");
        const auto envelope = MailingStore::Paper::Envelope;
        const auto label = MailingStore::Paper::Label;
        QTest::newRow("envelope return address") << envelope << "ReturnAddress" << QVariant("1 Main St\r\nTown") << true;
        QTest::newRow("envelope return font") << envelope << "ReturnFontSize" << QVariant(14) << true;
        QTest::newRow("label sheet") << label << "LabelID" << QVariant(2) << true;
        QTest::newRow("label font colour") << label << "FontColor" << QVariant(255) << true;
        QTest::newRow("no return address on labels") << label << "ReturnAddress" << QVariant("x") << false;
        QTest::newRow("no sheet on envelopes") << envelope << "LabelID" << QVariant(2) << false;
        // PartyID is a real column of the table, yet it is refused: existing is not enough, the
        // column has to be one that the screen sets.
        QTest::newRow("not a setting") << envelope << "PartyID" << QVariant(1) << false;
        // The whole string has to match a permitted name; starting with something that looks like
        // one does not count.
        QTest::newRow("text spliced after a name") << label << "FontName = 'x', LabelID" << QVariant(2) << false;
    }
    void onlyTheScreensColumnsAreWritten()
    {
        QFETCH(MailingStore::Paper, paper);
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(bool, written);
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        const qint32 party = mailingStoreParty(c, QStringLiteral("Zev's Bar Mitzvah"), QDate(2027, 5, 1), 1);
        const qint32 setup = mailingStoreSetup(c, paper, party, 1);
        const QString table = paper == MailingStore::Paper::Envelope ? QStringLiteral("EnvelopeSetup") : QStringLiteral("LabelSetup");
        const QString key = paper == MailingStore::Paper::Envelope ? QStringLiteral("EnvelopeID") : QStringLiteral("LabelSetupID");
        // The entire row is kept, so a refused write can be shown to have left every column as it
        // was.
        const Recordset original = c.query(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + key + QStringLiteral(" = ?"), {setup});
        bool refused = false;
        // A refusal is expected as a DbError. Any other exception is not caught here and does not
        // count as one.
        try {
            MailingStore::writeSetupColumn(c, paper, setup, column, value);
        } catch (const DbError &) {
            refused = true;
        }
        QCOMPARE(refused, !written);
        const Recordset after = c.query(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + key + QStringLiteral(" = ?"), {setup});
        if (written)
            QCOMPARE(after.value(column), value);
        else
            QCOMPARE(after.rows(), original.rows());
    }

    void envelopeRowsOfASetUp()
    {
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        const qint32 party = mailingStoreParty(c, QStringLiteral("Zev's Bar Mitzvah"), QDate(2027, 5, 1), 1);
        QVERIFY(!MailingStore::envelopeSetupId(c, party, 2));
        const qint32 setup = mailingStoreSetup(c, MailingStore::Paper::Envelope, party, 2);
        // The expected value is wrapped in std::optional because QCOMPARE wants the same type on
        // both sides.
        QCOMPARE(MailingStore::envelopeSetupId(c, party, 2), std::optional<qint32>(setup));
        QVERIFY(!MailingStore::envelopeSetupId(c, party, 1));
        QCOMPARE(MailingStore::envelopeShown(c, setup).value(QStringLiteral("Description")).toString(),
                 QStringLiteral("Thank You Notes"));
        // The set-up just made has the newest key, so the next number belongs to no row, and the
        // answer is an empty recordset.
        QVERIFY(MailingStore::envelopeShown(c, setup + 1).isEmpty());
        const Recordset printing = MailingStore::envelopeForPrinting(c, party, 2);
        QCOMPARE(printing.recordCount(), 1);
        QCOMPARE(printing.value(QStringLiteral("PartyID")).toInt(), party);
        QVERIFY(MailingStore::envelopeForPrinting(c, party, 1).isEmpty());
    }

    void labelRowsOfASetUp()
    {
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        const qint32 party = mailingStoreParty(c, QStringLiteral("Zev's Bar Mitzvah"), QDate(2027, 5, 1), 1);
        const qint32 setup = mailingStoreSetup(c, MailingStore::Paper::Label, party, 1);
        QCOMPARE(MailingStore::labelSetupWithMaker(c, party, 1).value(QStringLiteral("Manufacturer")).toString(),
                 QStringLiteral("Avery"));
        // A set-up whose sheet is gone still comes back, without a maker.
        c.execute(QStringLiteral("UPDATE LabelSetup SET LabelID = NULL WHERE LabelSetupID = ?"), {setup});
        const Recordset orphan = MailingStore::labelSetupWithMaker(c, party, 1);
        QCOMPARE(orphan.value(QStringLiteral("LabelSetupID")).toInt(), setup);
        QVERIFY(orphan.value(QStringLiteral("Manufacturer")).isNull());
        // Printing needs the sheet, so the same set-up that labelSetupWithMaker still returns
        // gives no rows here.
        QVERIFY(MailingStore::labelsForPrinting(c, party, 1).isEmpty());

        // A maker's sheets in part-number order, named by part number and description.
        const QStringList sheets = mailingStoreNames(MailingStore::labelSheets(c, 1), 1);
        QVERIFY(!sheets.isEmpty());
        QVERIFY(sheets.first().startsWith(QStringLiteral("5160 - ")));
        // Compares as text, character by character, which agrees with part-number order as long as
        // the texts begin with part numbers sorted as text.
        QStringList sorted = sheets;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(sheets, sorted);
        QVERIFY(MailingStore::labelSheets(c, 999).isEmpty());

        // The merged labels in the grid's order: by look-up name, then as written.
        c.execute(QStringLiteral("INSERT INTO GroupIDs (Category) VALUES ('Friends')"));
        const qint64 group = c.lastInsertId();
        c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID) VALUES (?, ?)"), {party, group});
        // Saved before the loop, since each LabelText insert changes lastInsertId and all three
        // rows have to point to this one PartyDetails row.
        const qint64 details = c.lastInsertId();
        // The part before the bar is the look-up name, the rest is the label. The two Cohen rows
        // tie on the name, so the order of writing decides between them, and Adler, written in
        // between, has to move to the front.
        for (const char *row : {"Cohen|Cohen, written first", "Adler|Adler", "Cohen|Cohen, written second"})
            c.execute(QStringLiteral("INSERT INTO LabelText (LabelSetupID, PartyGroupID, LookUp, Label) VALUES (?, ?, ?, ?)"),
                      {setup, details, QString::fromLatin1(row).section(QLatin1Char('|'), 0, 0),
                       QString::fromLatin1(row).section(QLatin1Char('|'), 1)});
        QCOMPARE(MailingStore::mergedLabels(c, setup),
                 (QVariantList{QStringLiteral("Adler"), QStringLiteral("Cohen, written first"), QStringLiteral("Cohen, written second")}));
    }
};

// The class is defined in this .cpp file, so other code gets the test through this function. The
// object has no parent, and the caller has to delete it.
QObject *createMailingStoreTest() { return new MailingStoreTest; }

#include "tst_mailingstore.moc"
