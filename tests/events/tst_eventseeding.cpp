// Creating an event with its default data, without a window, on a fixture catalogue: an event type
// "Picnic" of its own with categories, items, stages and stationery kinds.

#include "eventsfixture.h"

#include "events/model/eventseeding.h"
#include "platform/dberror.h"
#include "schema/stationerynames.h"

#include <QTest>

namespace {

// Clear of the built-in type IDs in the lists checked below, which go up to 13, so templates tied
// to it belong to the tests alone.
constexpr qint32 seedingPicnicType = 50;

// Adds the Picnic type and helpers that write templates and read results back as text. Tests add
// their templates first and then call EventSeeding::seed, which copies what it finds at that
// moment.
struct SeedingDb : EventsDb
{
    SeedingDb()
    {
        c.execute(QStringLiteral("INSERT INTO EventTypes (EventTypeID, EventType) VALUES (?, 'Picnic')"), {seedingPicnicType});
    }

    // Only fills in the request; nothing is written until it is passed to seed. Business 1 stands
    // for the budget and 2 for the actual costs, which is why the worksheet rows below begin with
    // 1 and 2.
    EventSeeding::NewEvent event(const QString &name, const QList<qint32> &honourees = {}) const
    {
        EventSeeding::NewEvent e;
        e.eventTypeId = seedingPicnicType;
        e.name = name;
        e.honourees = honourees;
        e.budgetBusinessId = 1;
        e.actualBusinessId = 2;
        return e;
    }

    // Writes one default category with its items and returns the category's ID. The share is fixed
    // at 12.5, a fraction, so a copy that rounded it would be noticed.
    qint32 category(const QString &name, bool vendorRequired, const QStringList &items)
    {
        c.execute(QStringLiteral("INSERT INTO DefExpenseCategories (EventTypeID, ExpenseType, VendorRequired, PercentBgt) "
                                 "VALUES (?, ?, ?, 12.5)"),
                  {seedingPicnicType, name, vendorRequired});
        // Taken before the items are inserted, since each of those inserts may move the last
        // inserted ID on.
        const qint32 id = qint32(c.lastInsertId());
        for (const QString &item : items) {
            // Quantity, tax, tip and payer are the same for every item, and the description is
            // built from the name: "Tent" gives "Tent for all". Expected rows can therefore be
            // written out by hand.
            c.execute(QStringLiteral("INSERT INTO DefExpenseItems (ExpenseTypeID, Item, Description, Qty, Tax, Tip, PaidBy) "
                                     "VALUES (?, ?, ?, 3, -1, 0, 'Us')"),
                      {id, item, item + QStringLiteral(" for all")});
        }
        return id;
    }

    // Turns each row into one string with its cells joined by slashes, so a whole result can be
    // compared with a QStringList. Row order counts, so callers whose query can return several
    // rows sort it.
    QStringList rows(const QString &sql, const QVariantList &params = {})
    {
        QStringList out;
        const Recordset r = c.query(sql, params);
        for (const QVariantList &row : r.rows()) {
            QStringList cells;
            // A null is spelled out because toString() would make it look the same as an empty
            // text: a row of 1, Arrival and null becomes "1/Arrival/<null>".
            for (const QVariant &v : row)
                cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            out << cells.join(QLatin1Char('/'));
        }
        return out;
    }
};

} // namespace

// Every test works on a new SeedingDb and checks the tables directly, so no test sees rows another
// one wrote.
class EventSeedingTest : public QObject
{
    Q_OBJECT
private slots:
    // The add dialog offers the own family's children oldest first, the ceremonies, and the other
    // events one plans: no card occasion, nor the family-and-friends list.
    void whatAnEventIsAddedFor()
    {
        SeedingDb f;
        const qint32 family = f.household({}, QStringLiteral("Family"), true);
        // Dan belongs to the family but is entered with 0 where the children have 2, so he must
        // not be offered.
        f.person(family, 0, QString(), QStringLiteral("Dan"), QStringLiteral("Levy"));
        // Noa is entered before her older brother, so a list in order of entry would fail the
        // check below.
        const qint32 younger = f.person(family, 2, QString(), QStringLiteral("Noa"), QStringLiteral("Levy"), QString(), QString(), false,
                                        QDate(2014, 3, 1));
        const qint32 older = f.person(family, 2, QString(), QStringLiteral("Ari"), QStringLiteral("Levy"), QStringLiteral("Jr."),
                                      QString(), false, QDate(2012, 3, 1));
        // Tom is a child of another household. His birth date lies between the other two, so he
        // would land in the middle of the list if households were not told apart.
        f.person(f.household(), 2, QString(), QStringLiteral("Tom"), QStringLiteral("Baker"), QString(), QString(), false,
                 QDate(2013, 1, 1));
        // Keeps the first two columns, the ID and the text to show; further columns, if any, are
        // not compared.
        const auto texts = [](const Recordset &r) {
            QStringList out;
            for (const QVariantList &row : r.rows())
                out << row.value(0).toString() + QLatin1Char('/') + row.value(1).toString();
            return out;
        };
        // Ari, born in 2012, comes before Noa, born in 2014. The suffix is part of his name, and
        // Noa, who has none, gets no trailing space.
        QCOMPARE(texts(EventSeeding::familyChildren(f.c)),
                 (QStringList{QString::number(older) + QStringLiteral("/Ari Levy Jr."), QString::number(younger) + QStringLiteral("/Noa Levy")}));
        // Sorted by name and not by ID, which puts type 3 first.
        QCOMPARE(texts(EventSeeding::ceremonyTypes(f.c)), (QStringList{"3/B'nai Mitzvah", "1/Bar Mitzvah", "2/Bat Mitzvah"}));
        // Also in name order. The added Picnic type takes its place among the built-in ones, and
        // the ceremonies 1 to 3 do not appear again.
        QCOMPARE(texts(EventSeeding::otherEventTypes(f.c, 6)),
                 (QStringList{"5/Anniversary", "10/Baby Naming", "4/Birthday", "11/Engagement Party", "12/Graduation", "13/Other Event",
                              "50/Picnic", "9/Wedding"}));
    }

    // In the text form a bar follows every ID, the last one included, so 12 and 15 give "12|15|"
    // and no honourees give an empty text. The third row is out of numeric order to show that the
    // IDs are not sorted.
    void honourees_data()
    {
        QTest::addColumn<QList<qint32>>("honourees");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << QList<qint32>{} << "";
        QTest::newRow("two") << QList<qint32>{12, 15} << "12|15|";
        QTest::newRow("three, in the order given") << QList<qint32>{15, 12, 13} << "15|12|13|";
    }
    // Honourees are stored twice, as text in the event's row and as rows of PartyGuestHonorIDs.
    // Both are checked against the same list, so they must agree in content and order.
    void honourees()
    {
        QFETCH(QList<qint32>, honourees);
        QFETCH(QString, text);
        SeedingDb f;
        const qint32 family = f.household({}, QStringLiteral("Family"), true);
        // Guests get fixed IDs so that the expected texts can be constants. All three exist in
        // every data row, which shows that only the chosen ones are linked.
        for (const qint32 id : {12, 13, 15})
            f.c.execute(QStringLiteral("INSERT INTO GuestNames (GuestID, GroupID, Type, GFName) VALUES (?, ?, 2, 'Kid')"), {id, family});
        const qint32 partyId = EventSeeding::seed(f.c, f.event(QStringLiteral("Spring Picnic"), honourees));
        QCOMPARE(f.text(QStringLiteral("SELECT HonorGuestIDs FROM Parties WHERE PartyID = ?"), {partyId}), text);
        QCOMPARE(f.text(QStringLiteral("SELECT EventTypeID || '/' || PartyName FROM Parties WHERE PartyID = ?"), {partyId}),
                 QStringLiteral("50/Spring Picnic"));
        QStringList written;
        for (const qint32 id : honourees)
            written << QString::number(id);
        // Sorting by rowid gives the order of insertion in this new table, so the order of the
        // request is checked as well as its members.
        QCOMPARE(f.rows(QStringLiteral("SELECT GuestID FROM PartyGuestHonorIDs WHERE PartyID = ? ORDER BY rowid"), {partyId}),
                 written);
    }

    // Categories in name order, each with its worksheets and each item once per worksheet.
    void budget_data()
    {
        QTest::addColumn<bool>("vendorRequired");
        QTest::addColumn<QStringList>("items");
        // Worksheets read as BusinessID/WorksheetType/Selected: "1/0/0" is the budget sheet of
        // business 1, "2/1/-1" the selected actual sheet of business 2.
        QTest::addColumn<QStringList>("worksheets");
        QTest::addColumn<QStringList>("expectedItems");
        // Items read as worksheet type, item, description, price, quantity, tax, tip and payer.
        // Two items on two sheets make four rows, and an item goes onto both sheets before the
        // next item starts. The price begins at 0, as the template gives none.
        QTest::newRow("no vendors, two items")
            << false << QStringList{"Tent", "Chairs"} << QStringList{"1/0/0", "2/1/-1"}
            << QStringList{"0/Tent/Tent for all/0/3/-1/0/Us", "1/Tent/Tent for all/0/3/-1/0/Us",
                           "0/Chairs/Chairs for all/0/3/-1/0/Us", "1/Chairs/Chairs for all/0/3/-1/0/Us"};
        // With a vendor required, the category starts with its budget sheet alone, so each item is
        // written once.
        QTest::newRow("vendors required, two items")
            << true << QStringList{"Tent", "Chairs"} << QStringList{"1/0/0"}
            << QStringList{"0/Tent/Tent for all/0/3/-1/0/Us", "0/Chairs/Chairs for all/0/3/-1/0/Us"};
        // Worksheets do not depend on items: an empty category still gets both.
        QTest::newRow("no items") << false << QStringList{} << QStringList{"1/0/0", "2/1/-1"} << QStringList{};
    }
    void budget()
    {
        QFETCH(bool, vendorRequired);
        QFETCH(QStringList, items);
        QFETCH(QStringList, worksheets);
        QFETCH(QStringList, expectedItems);
        SeedingDb f;
        // Rentals is entered before Food, yet Food must receive the lower CategoryID, which shows
        // that categories are copied in name order.
        f.category(QStringLiteral("Rentals"), vendorRequired, items);
        f.category(QStringLiteral("Food"), false, {});
        const qint32 partyId = EventSeeding::seed(f.c, f.event(QStringLiteral("Spring Picnic")));
        // A true flag comes back as -1 and a false one as 0, hence the conversion in the expected
        // text.
        QCOMPARE(f.rows(QStringLiteral("SELECT Category, VendorRequired, PercentBgt FROM ExpenseCategories WHERE PartyID = ? "
                                       "ORDER BY CategoryID"),
                        {partyId}),
                 (QStringList{"Food/0/12.5", QStringLiteral("Rentals/%1/12.5").arg(vendorRequired ? -1 : 0)}));
        // Restricted to Rentals because Food has worksheets of its own, which would mix with the
        // rows expected here.
        QCOMPARE(f.rows(QStringLiteral("SELECT b.BusinessID, b.WorksheetType, b.Selected FROM BusinessPartyAssignments b "
                                       "JOIN ExpenseCategories e ON e.CategoryID = b.CategoryID "
                                       "WHERE e.PartyID = ? AND e.Category = 'Rentals' ORDER BY b.BusinessAssignmentID"),
                        {partyId}),
                 worksheets);
        // Covers the whole event. Food has no items, so every row found comes from Rentals.
        QCOMPARE(f.rows(QStringLiteral("SELECT b.WorksheetType, i.Item, i.Description, i.Price, i.Qty, i.Tax, i.Tip, i.PaidBy "
                                       "FROM ExpenseItems i JOIN BusinessPartyAssignments b "
                                       "ON b.BusinessAssignmentID = i.BusinessAssignmentID "
                                       "JOIN ExpenseCategories e ON e.CategoryID = b.CategoryID "
                                       "WHERE e.PartyID = ? ORDER BY i.rowid"),
                        {partyId}),
                 expectedItems);
    }

    // Which templates become the event's documents.
    void stationery_data()
    {
        QTest::addColumn<bool>("ofThisType");
        QTest::addColumn<bool>("isDefault");
        QTest::addColumn<bool>("copied");
        // A template is copied when the two flags agree: a kind of the event's own type supplies
        // its default template, a kind for every type its non-default ones.
        QTest::newRow("default of this type's kind") << true << true << true;
        QTest::newRow("non-default of an every-type kind") << false << false << true;
        QTest::newRow("default of an every-type kind") << false << true << false;
        QTest::newRow("non-default of this type's kind") << true << false << false;
    }
    void stationery()
    {
        QFETCH(bool, ofThisType);
        QFETCH(bool, isDefault);
        QFETCH(bool, copied);
        SeedingDb f;
        // An EventTypeID of 0 marks a kind that serves every event type.
        f.c.execute(QStringLiteral("INSERT INTO StationeryTypes (Description, EventTypeID) VALUES ('Picnic cards', ?)"),
                    {ofThisType ? seedingPicnicType : 0});
        const qint64 kind = f.c.lastInsertId();
        f.c.execute(QStringLiteral("INSERT INTO StationeryTemplates (StationeryTypeID, Style, [Default], Document, TopMargin, "
                                   "Orientation, Height, Width) VALUES (?, 'Plain', ?, '{\\rtf1 Hello}', 720, 2, 5000, 7000)"),
                    {kind, isDefault});
        const qint64 templateId = f.c.lastInsertId();
        // Two events are seeded from the same template, so a copy that used the template up or
        // moved it would fail for one of them.
        const qint32 first = EventSeeding::seed(f.c, f.event(QStringLiteral("Spring Picnic")));
        const qint32 second = EventSeeding::seed(f.c, f.event(QStringLiteral("Fall Picnic")));
        for (const qint32 partyId : {first, second}) {
            // The filter on TemplateID leaves out documents made from other templates. A copy
            // carries the template's text and measures and takes its name from the kind's
            // description, "Picnic cards".
            QCOMPARE(f.rows(QStringLiteral("SELECT StationeryTypeID, Document, TopMargin, Orientation, Height, Width, DocumentName "
                                           "FROM StationerySetup WHERE PartyID = ? AND TemplateID = ?"),
                            {partyId, templateId}),
                     copied ? QStringList{QStringLiteral("%1/{\\rtf1 Hello}/720/2/5000/7000/Picnic cards").arg(kind)} : QStringList{});
        }
    }

    // Documents take their kind's name, distinct within their event: a new event's two documents of
    // one kind, and unnamed documents of a file written before documents were named, whose named
    // documents keep their names.
    void stationeryNames()
    {
        SeedingDb f;
        f.c.execute(QStringLiteral("INSERT INTO StationeryTypes (Description, EventTypeID) VALUES ('Picnic Card', 0)"));
        const qint64 kind = f.c.lastInsertId();
        // Non-default templates of a kind for every type, so both are copied and the event gets
        // two documents of one kind.
        for (const char *style : {"Plain", "Fancy"})
            f.c.execute(QStringLiteral("INSERT INTO StationeryTemplates (StationeryTypeID, Style, [Default]) VALUES (?, ?, 0)"),
                        {kind, QString::fromLatin1(style)});
        const qint32 party = EventSeeding::seed(f.c, f.event(QStringLiteral("Spring Picnic")));
        const QString names = QStringLiteral("SELECT DocumentName FROM StationerySetup WHERE PartyID = ? AND StationeryTypeID = ? "
                                             "ORDER BY StationeryID");
        // The first document takes the plain name; numbering starts at 2 with the second.
        QCOMPARE(f.rows(names, {party, kind}), (QStringList{"Picnic Card", "Picnic Card (2)"}));

        // An older file: unnamed and blank-named documents beside one the user named "picnic card (3)".
        f.c.execute(QStringLiteral("UPDATE StationerySetup SET DocumentName = NULL WHERE PartyID = ?"), {party});
        // One document with a name, one with a single blank and one with null. The last two both
        // count as unnamed.
        for (const QVariant &name : {QVariant(QStringLiteral("picnic card (3)")), QVariant(QStringLiteral(" ")), QVariant()})
            f.c.execute(QStringLiteral("INSERT INTO StationerySetup (PartyID, StationeryTypeID, DocumentName) VALUES (?, ?, ?)"),
                        {party, kind, name});
        Schema::nameUnnamedStationery(f.c);
        // Worked through in ID order: the two cleared documents become "Picnic Card" and "Picnic
        // Card (2)". Number 3 is taken, as case is ignored when names are compared, so the blank
        // and null ones get 4 and 5. The user's own lower-case name is left as it was.
        QCOMPARE(f.rows(names, {party, kind}),
                 (QStringList{"Picnic Card", "Picnic Card (2)", "picnic card (3)", "Picnic Card (4)", "Picnic Card (5)"}));
        // Looks at every event in the file, not just this one, for names still null or blank.
        QCOMPARE(f.c.scalar(QStringLiteral("SELECT count(*) FROM StationerySetup WHERE trim(coalesce(DocumentName, '')) = ''")).toInt(), 0);
    }

    void paperSetups_data()
    {
        QTest::addColumn<bool>("defaultsKept");
        QTest::newRow("the shipped default types") << true;
        QTest::newRow("no default types") << false;
    }
    // The expected IDs are read from the type tables before seeding, so the test follows whatever
    // defaults the catalogue holds instead of fixed numbers.
    void paperSetups()
    {
        QFETCH(bool, defaultsKept);
        SeedingDb f;
        if (!defaultsKept) {
            f.c.execute(QStringLiteral("UPDATE EnvelopeTypes SET [Default] = 0"));
            f.c.execute(QStringLiteral("UPDATE LabelTypes SET [Default] = 0"));
        }
        const QStringList envelopes = f.rows(QStringLiteral("SELECT EnvelopeTypeID FROM EnvelopeTypes WHERE [Default] = -1 ORDER BY 1"));
        const QStringList labels = f.rows(QStringLiteral("SELECT LabelTypeID FROM LabelTypes WHERE [Default] = -1 ORDER BY 1"));
        // Makes sure the two data rows really differ: without it, an empty list of envelopes would
        // match an empty setup in the first row and prove nothing.
        QCOMPARE(envelopes.isEmpty(), !defaultsKept);
        const qint32 partyId = EventSeeding::seed(f.c, f.event(QStringLiteral("Spring Picnic")));
        QCOMPARE(f.rows(QStringLiteral("SELECT EnvelopeTypeID FROM EnvelopeSetup WHERE PartyID = ? ORDER BY 1"), {partyId}), envelopes);
        QCOMPARE(f.rows(QStringLiteral("SELECT LabelTypeID FROM LabelSetup WHERE PartyID = ? ORDER BY 1"), {partyId}), labels);
    }

    // The stages become the time line; a second event of the type gets copies of its own.
    void timeLine()
    {
        SeedingDb f;
        // Games is entered first but has order 2, so the stages must be told apart by StageOrder
        // and not by order of entry.
        f.c.execute(QStringLiteral("INSERT INTO DefSubEventStages (EventTypeID, StageOrder, StageOfEvent) VALUES "
                                   "(?, 2, 'Games'), (?, 1, 'Arrival')"),
                    {seedingPicnicType, seedingPicnicType});
        f.category(QStringLiteral("Food"), false, {QStringLiteral("Bread")});
        const qint32 first = EventSeeding::seed(f.c, f.event(QStringLiteral("Spring Picnic")));
        const qint32 second = EventSeeding::seed(f.c, f.event(QStringLiteral("Fall Picnic")));
        for (const qint32 partyId : {first, second}) {
            // A stage supplies the order and the name but no time, so EventTime stays null in both
            // events.
            QCOMPARE(f.rows(QStringLiteral("SELECT EventOrder, Event, EventTime FROM Music WHERE PartyID = ? ORDER BY EventOrder"),
                            {partyId}),
                     (QStringList{"1/Arrival/<null>", "2/Games/<null>"}));
            // One item on two worksheets gives 2 for each event. If the second seeding had added
            // to the first event's sheets, the counts would be 4 and 0.
            QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM ExpenseItems i JOIN BusinessPartyAssignments b "
                                            "ON b.BusinessAssignmentID = i.BusinessAssignmentID JOIN ExpenseCategories e "
                                            "ON e.CategoryID = b.CategoryID WHERE e.PartyID = ?"),
                             {partyId}),
                     2);
        }
        // Seeding these two events must not create tasks.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM TaskList")), 0);
    }

    // A failure at the last step leaves no row of the event anywhere; the same name then succeeds.
    // A name another event has is a duplicate.
    void failures()
    {
        SeedingDb f;
        const qint32 family = f.household({}, QStringLiteral("Family"), true);
        const qint32 child = f.person(family, 2, QString(), QStringLiteral("David"), QStringLiteral("Levy"));
        // The category, the child and the stage give the seeding something to write in several
        // tables before it fails. The stage matters most: without it nothing would be inserted
        // into Music and the trigger would never fire.
        f.category(QStringLiteral("Food"), false, {QStringLiteral("Bread")});
        f.c.execute(QStringLiteral("INSERT INTO DefSubEventStages (EventTypeID, StageOrder, StageOfEvent) VALUES (?, 1, 'Arrival')"),
                    {seedingPicnicType});
        f.c.execute(QStringLiteral("CREATE TRIGGER seeding_test_fails BEFORE INSERT ON Music "
                                   "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        const auto tables = {"Parties", "PartyGuestHonorIDs", "StationerySetup", "EnvelopeSetup", "LabelSetup",
                             "ExpenseCategories", "BusinessPartyAssignments", "ExpenseItems", "Music"};
        // Counts are compared with their earlier values, not with zero, so rows the fixture
        // already holds do no harm.
        QMap<QString, int> before;
        for (const char *table : tables)
            before[QString::fromLatin1(table)] = f.count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table)));
        bool failed = false;
        try {
            EventSeeding::seed(f.c, f.event(QStringLiteral("Spring Picnic"), {child}));
        } catch (const DbError &error) {
            // The trigger's error must arrive as a DbError that is not mistaken for a duplicate
            // name; no exception at all also leaves failed at false.
            failed = !error.isDuplicateKey();
        }
        QVERIFY(failed);
        for (const char *table : tables)
            QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))), before[QString::fromLatin1(table)]);
        // The failed seeding must also close its transaction, or the statements that follow would
        // run inside it.
        QCOMPARE(f.c.transactionDepth(), 0);

        f.c.execute(QStringLiteral("DROP TRIGGER seeding_test_fails"));
        // Succeeds only if the first attempt left no event of this name behind, since names must
        // be unique.
        const qint32 partyId = EventSeeding::seed(f.c, f.event(QStringLiteral("Spring Picnic"), {child}));
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Music WHERE PartyID = ?"), {partyId}), 1);

        bool duplicate = false;
        try {
            // Differs from the stored name in case alone and must still be refused as a duplicate.
            EventSeeding::seed(f.c, f.event(QStringLiteral("spring picnic")));
        } catch (const DbError &error) {
            duplicate = error.isDuplicateKey();
        }
        QVERIFY(duplicate);
        // The refused attempt neither added a second row nor removed the first event.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Parties WHERE PartyName = 'Spring Picnic'")), 1);
    }
};

// Hands the test out as a plain QObject without a parent, so disposing of it is up to the caller.
QObject *createEventSeedingTest()
{
    return new EventSeedingTest;
}

#include "tst_eventseeding.moc"
