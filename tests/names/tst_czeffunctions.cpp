#include "labelbits.h"
#include "names/czeffunctions.h"
#include "names/nameconfig.h"
#include "namesfixture.h"
#include "platform/dberror.h"
#include "platform/transaction.h"
#include "widgets/toldonce.h"

#include <QTest>

using namespace LabelBits;

namespace {

// An event with the Smiths (John, Jane, David), the Lees (Ann) and the Cohens (Sam) invited, and an
// envelope set-up of it.
struct MergeSetup : NamesDb
{
    qint32 event = party(QStringLiteral("Ari's Bar Mitzvah"));
    qint32 smiths = household({QStringLiteral("12 Main St"), QStringLiteral("Springfield"), QStringLiteral("NJ"),
                               QStringLiteral("07081"), QVariant()});
    qint32 john = person(smiths, 0, QStringLiteral("Mr."), QStringLiteral("John"), QStringLiteral("Smith"));
    qint32 jane = person(smiths, 1, QStringLiteral("Mrs."), QStringLiteral("Jane"), QStringLiteral("Smith"));
    qint32 david = person(smiths, 2, QString(), QStringLiteral("David"), QStringLiteral("Smith"), QString(), QString(), false,
                          QDate(2014, 3, 1));
    qint32 lees = household();
    qint32 ann = person(lees, 0, QStringLiteral("Ms."), QStringLiteral("Ann"), QStringLiteral("Lee"));
    qint32 cohens = household();
    qint32 sam = person(cohens, 0, QStringLiteral("Dr."), QStringLiteral("Sam"), QStringLiteral("Cohen"));
    qint32 envelope = 0;

    MergeSetup()
    {
        invite(event, john, true);
        invite(event, jane);
        invite(event, david);
        invite(event, ann, true);
        invite(event, sam, true);
        c.execute(QStringLiteral("INSERT INTO EnvelopeSetup (PartyID, EnvelopeTypeID) VALUES (?, 1)"), {event});
        envelope = qint32(c.lastInsertId());
        configure(family | formal | titles | first | shortForm | last);
    }

    void configure(qint32 options, const QVariant &separator = QStringLiteral("and"))
    {
        c.execute(QStringLiteral("UPDATE EnvelopeSetup SET LabelConfiguration = ?, Separator = ? WHERE EnvelopeID = ?"),
                  {options, separator, envelope});
    }

    void rebuild(qint32 kind = ListKind::Events) { CZefFunctions(context).GetMergeNames(event, envelope, NameOwner::Envelope, kind); }

    // "LookUp|Label|GuestID|Print|Freeze" of every row, by look-up name.
    QStringList rows()
    {
        const Recordset rs = c.query(QStringLiteral("SELECT LookUp, Label, GuestID, [Print], Freeze FROM EnvelopeText "
                                                    "WHERE EnvelopeID = ? ORDER BY LookUp, GuestID"),
                                     {envelope});
        QStringList out;
        for (const QVariantList &row : rs.rows())
            out << QStringLiteral("%1|%2|%3|%4|%5").arg(row.at(0).toString(), row.at(1).toString(), row.at(2).toString(),
                                                      row.at(3).toString(), row.at(4).toString());
        return out;
    }

    QString id(qint32 guestId) const { return QString::number(guestId); }
};

} // namespace

class CZefFunctionsTest : public QObject
{
    Q_OBJECT
private slots:
    void householdLabelIsStored()
    {
        NamesDb t;
        const qint32 g = t.household({QStringLiteral("12 Main St"), QStringLiteral("Springfield"), QStringLiteral("NJ"),
                                      QStringLiteral("07081"), QStringLiteral("USA")});
        t.person(g, 0, QStringLiteral("Mr."), QStringLiteral("John"), QStringLiteral("Smith"));
        t.person(g, 1, QStringLiteral("Mrs."), QStringLiteral("Jane"), QStringLiteral("Smith"));
        t.person(g, 2, QString(), QStringLiteral("David"), QStringLiteral("Smith"));
        CZefFunctions zef(t.context);
        // The database's default household configuration.
        zef.CreateLabelForGroup(g, t.context.GroupLabelConfig(), QStringLiteral("and"), QStringLiteral("Family"), t.db);
        QCOMPARE(t.text(QStringLiteral("SELECT Label FROM GroupIDs WHERE GroupID = ?"), {g}),
                 // the default takes suffixes: an empty one leaves its blank before the address
                 "Mr. and Mrs. John Smith" + CRLF + "12 Main St" + CRLF + "Springfield, NJ  07081" + CRLF + "USA");
        QCOMPARE(t.text(QStringLiteral("SELECT LookUp FROM GroupIDs WHERE GroupID = ?"), {g}),
                 QStringLiteral("Smith, John and Jane"));
        QVERIFY(t.prompts.shown.isEmpty());
    }

    // Names are bound, never spliced: quotes and non-Latin letters are stored as typed.
    void namesAreStoredAsTyped_data()
    {
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QString>("lastName");
        QTest::newRow("double quotes") << QStringLiteral("Robert \"Bob\"") << QStringLiteral("O\"Neil");
        QTest::newRow("apostrophe") << QStringLiteral("Mary-Kate") << QStringLiteral("O'Neil");
        QTest::newRow("Hebrew") << QString::fromUtf8("שרה") << QString::fromUtf8("כהן");
        QTest::newRow("Cyrillic and accents") << QString::fromUtf8("Ёлка") << QString::fromUtf8("Müller-Lüdenscheidt");
    }
    void namesAreStoredAsTyped()
    {
        QFETCH(QString, firstName);
        QFETCH(QString, lastName);
        MergeSetup t;
        t.c.execute(QStringLiteral("UPDATE GuestNames SET GFName = ?, GLName = ? WHERE GuestID = ?"), {firstName, lastName, t.ann});
        const QString expected = QStringLiteral("Ms. ") + firstName + QLatin1Char(' ') + lastName;
        const QString lookUp = lastName + QStringLiteral(", ") + firstName;

        CZefFunctions zef(t.context);
        zef.CreateLabelForGroup(t.lees, formal | titles | first | last, QStringLiteral("and"), QStringLiteral("Family"), t.db);
        QCOMPARE(t.text(QStringLiteral("SELECT Label FROM GroupIDs WHERE GroupID = ?"), {t.lees}), expected);
        QCOMPARE(t.text(QStringLiteral("SELECT LookUp FROM GroupIDs WHERE GroupID = ?"), {t.lees}), lookUp);

        t.rebuild();
        QVERIFY(t.rows().contains(lookUp + "|" + expected + "|" + t.id(t.ann) + "|-1|0"));

        t.c.execute(QStringLiteral("UPDATE Parties SET LabelConfiguration1 = ? WHERE PartyID = ?"),
                    {formal | titles | first | last, t.event});
        zef.UpdateFamilyNames(t.lees, PartyNameForm::Formal);
        QCOMPARE(t.text(QStringLiteral("SELECT FormalLabel FROM PartyDetails WHERE PartyID = ? AND GroupID = ?"), {t.event, t.lees}),
                 QStringLiteral("Ms. ") + firstName + QLatin1Char(' ') + lastName);

        t.configure(perPerson | formal | titles | first | last);
        t.rebuild();
        QVERIFY(t.rows().contains(lastName + " , " + firstName + "|" + expected + "|" + t.id(t.ann) + "|-1|0"));
        QVERIFY(t.prompts.shown.isEmpty());
    }

    void householdLabelLeavesUnknownAndEmptyHouseholds()
    {
        NamesDb t;
        const qint32 empty = t.household();
        CZefFunctions zef(t.context);
        zef.CreateLabelForGroup(empty, 98804, QStringLiteral("and"), QStringLiteral("Family"), t.db);
        zef.CreateLabelForGroup(9999, 98804, QStringLiteral("and"), QStringLiteral("Family"), t.db);
        QCOMPARE(t.text(QStringLiteral("SELECT LookUp FROM GroupIDs WHERE GroupID = ?"), {empty}), QStringLiteral("<null>"));
        QVERIFY(t.prompts.shown.isEmpty());
    }

    // Many households at once: each gets the texts of its own members, whether the list is short
    // (read through the indexes) or long (read whole), in any order; households left off the list,
    // unknown ones and ones without members are left alone.
    void batchLabelsEachFromItsOwnMembers_data()
    {
        QTest::addColumn<int>("households");
        QTest::addColumn<bool>("reversed");
        QTest::newRow("short list") << 4 << false;
        QTest::newRow("short list, last first") << 4 << true;
        QTest::newRow("long list") << 150 << false;
        QTest::newRow("long list, last first") << 150 << true;
    }
    void batchLabelsEachFromItsOwnMembers()
    {
        QFETCH(int, households);
        QFETCH(bool, reversed);
        NamesDb t;
        QList<qint32> ids;
        for (int i = 0; i < households; ++i) {
            const qint32 g = t.household();
            // Children first and a partner of another name, so that a household's members are not
            // in key order.
            if (i % 3 == 0)
                t.person(g, 2, QString(), QStringLiteral("Kid%1").arg(i), QStringLiteral("Last%1").arg(i));
            t.person(g, 0, QStringLiteral("Mr."), QStringLiteral("First%1").arg(i), QStringLiteral("Last%1").arg(i));
            if (i % 2 == 0)
                t.person(g, 1, QStringLiteral("Ms."), QStringLiteral("Partner%1").arg(i), QStringLiteral("Other%1").arg(i));
            ids << g;
        }
        const qint32 empty = t.household();
        const qint32 leftOff = t.household();
        t.person(leftOff, 0, QStringLiteral("Mr."), QStringLiteral("Left"), QStringLiteral("Off"));
        QList<qint32> list = ids;
        list << empty << 99999;
        if (reversed)
            std::reverse(list.begin(), list.end());

        QList<int> progress;
        {
            Transaction transaction(t.c);
            CZefFunctions(t.context).CreateLabelsForGroups(list, NameConfiguration{formal | titles | first | last, "and", "Family"}, t.c,
                                                           [&](int done) { progress << done; });
            transaction.commit();
        }
        for (int i = 0; i < households; ++i) {
            const QString head = QStringLiteral("Mr. First%1 Last%1").arg(i);
            QCOMPARE(t.text(QStringLiteral("SELECT Label FROM GroupIDs WHERE GroupID = ?"), {ids.at(i)}),
                     i % 2 == 0 ? head + QStringLiteral(" and Ms. Partner%1 Other%1").arg(i) : head);
            QCOMPARE(t.text(QStringLiteral("SELECT LookUp FROM GroupIDs WHERE GroupID = ?"), {ids.at(i)}).section(QLatin1Char(','), 0, 0),
                     QStringLiteral("Last%1").arg(i));
        }
        QCOMPARE(t.text(QStringLiteral("SELECT LookUp FROM GroupIDs WHERE GroupID = ?"), {empty}), QStringLiteral("<null>"));
        QCOMPARE(t.text(QStringLiteral("SELECT LookUp FROM GroupIDs WHERE GroupID = ?"), {leftOff}), QStringLiteral("<null>"));
        QCOMPARE(progress.size(), list.size());
        QCOMPARE(progress.last(), int(list.size()));
        QVERIFY(t.prompts.shown.isEmpty());
    }

    // A failure in the middle is thrown, not shown; the caller's rollback leaves every household as it was.
    void batchLabelFailureIsThrown()
    {
        NamesDb t;
        QList<qint32> ids;
        for (int i = 0; i < 120; ++i) {
            ids << t.household();
            t.person(ids.last(), 0, QStringLiteral("Mr."), QStringLiteral("First%1").arg(i), QStringLiteral("Last"));
        }
        t.c.execute(QStringLiteral("CREATE TRIGGER failing BEFORE UPDATE OF Label ON GroupIDs WHEN NEW.GroupID = %1 "
                                   "BEGIN SELECT RAISE(ABORT, 'Injected failure'); END")
                        .arg(ids.at(60)));
        try {
            Transaction transaction(t.c);
            CZefFunctions(t.context).CreateLabelsForGroups(ids, NameConfiguration{formal | titles | first | last, "and", "Family"}, t.c);
            transaction.commit();
            QFAIL("the failure was not thrown");
        } catch (const DbError &error) {
            QVERIFY2(error.detail().contains(QStringLiteral("Injected failure")), qPrintable(error.detail()));
        }
        QCOMPARE(t.c.scalar(QStringLiteral("SELECT count(*) FROM GroupIDs WHERE LookUp IS NOT NULL")).toInt(), 0);
        QVERIFY(t.prompts.shown.isEmpty());
        QCOMPARE(t.c.transactionDepth(), 0);
    }

    void householdLabelFailureKeepsTheOldTexts()
    {
        NamesDb t;
        const qint32 g = t.household();
        const qint32 p = t.person(g, 0, QStringLiteral("Mr."), QStringLiteral("John"), QStringLiteral("Smith"));
        CZefFunctions zef(t.context);
        zef.CreateLabelForGroup(g, formal | titles | first | last, QStringLiteral("and"), QStringLiteral("Family"), t.db);
        t.c.execute(QStringLiteral("UPDATE GuestNames SET GSuffix = 'Jr.' WHERE GuestID = ?"), {p});
        // The household's row refuses the new texts.
        t.c.execute(QStringLiteral("CREATE TRIGGER failing BEFORE UPDATE OF Label ON GroupIDs "
                                   "BEGIN SELECT RAISE(ABORT, 'Injected failure'); END"));
        try {
            zef.CreateLabelForGroup(g, formal | titles | first | last, QStringLiteral("and"), QStringLiteral("Family"), t.db);
            QFAIL("the label was stored");
        } catch (const DbError &error) {
            QVERIFY(error.numberedText().contains(QStringLiteral(" : ")));
        }
        QCOMPARE(t.text(QStringLiteral("SELECT Label FROM GroupIDs WHERE GroupID = ?"), {g}), QStringLiteral("Mr. John Smith"));
        QVERIFY(t.c.isOpen());
    }

    // A look-up name longer than its column (a suffix of 250 characters) is cut to the column's
    // length, never inside a character; the label keeps the names whole and nothing is refused.
    void lookUpNamesHoldWhatTheirColumnTakes_data()
    {
        QTest::addColumn<QString>("built"); // the household's label, or the merge rows per household or per person
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("lookUp");
        const QString letters(250, QLatin1Char('x'));
        const QString cut = (QStringLiteral("Lee ") + letters + QStringLiteral(", Ann")).left(255);
        // A character outside the first plane, two UTF-16 units, across the column's end: left out whole.
        const QString wide = letters + QString::fromUtf8("\U0001F600");
        QTest::newRow("household label") << "household" << letters << cut;
        QTest::newRow("household label, a character across the end") << "household" << wide << QStringLiteral("Lee ") + letters;
        QTest::newRow("merge row per household") << "merge household" << letters << cut;
        QTest::newRow("merge row per household, a character across the end")
            << "merge household" << wide << QStringLiteral("Lee ") + letters;
        QTest::newRow("merge row per person") << "merge person" << letters << cut;
    }
    void lookUpNamesHoldWhatTheirColumnTakes()
    {
        QFETCH(QString, built);
        QFETCH(QString, suffix);
        QFETCH(QString, lookUp);
        MergeSetup t;
        t.c.execute(QStringLiteral("UPDATE GuestNames SET GSuffix = ? WHERE GuestID = ?"), {suffix, t.ann});
        QString stored;
        if (built == QLatin1String("household")) {
            CZefFunctions(t.context).CreateLabelForGroup(t.lees, formal | titles | first | last | suffixes, QStringLiteral("and"),
                                                         QStringLiteral("Family"), t.db);
            QCOMPARE(t.text(QStringLiteral("SELECT Label FROM GroupIDs WHERE GroupID = ?"), {t.lees}),
                     QStringLiteral("Ms. Ann Lee ") + suffix);
            stored = t.text(QStringLiteral("SELECT LookUp FROM GroupIDs WHERE GroupID = ?"), {t.lees});
        } else {
            t.configure((built == QLatin1String("merge person") ? perPerson : family) | formal | titles | first | last | suffixes);
            t.rebuild();
            QCOMPARE(t.text(QStringLiteral("SELECT Label FROM EnvelopeText WHERE GuestID = ?"), {t.id(t.ann)}),
                     QStringLiteral("Ms. Ann Lee ") + suffix);
            stored = t.text(QStringLiteral("SELECT LookUp FROM EnvelopeText WHERE GuestID = ?"), {t.id(t.ann)});
        }
        QCOMPARE(stored, lookUp);
        QVERIFY(t.prompts.shown.isEmpty());
    }

    // Leaving a household on the family screen writes its label and names together; a part that
    // fails comes back and keeps its old text while the others are written.
    void householdTextsOnLeavingIt_data()
    {
        QTest::addColumn<QString>("failing"); // the column whose update fails; empty: none
        QTest::addColumn<QString>("undoing"); // what the failure undoes: the statement or the transaction
        QTest::newRow("nothing fails") << QString() << "ABORT";
        QTest::newRow("label") << "Label" << "ABORT";
        QTest::newRow("formal names") << "FormalLabel" << "ABORT";
        QTest::newRow("casual names") << "CasualLabel" << "ABORT";
        // A failure that ends the whole transaction (a full disk, an I/O error) stores no part.
        QTest::newRow("label, transaction ended") << "Label" << "ROLLBACK";
        QTest::newRow("formal names, transaction ended") << "FormalLabel" << "ROLLBACK";
    }
    void householdTextsOnLeavingIt()
    {
        QFETCH(QString, failing);
        QFETCH(QString, undoing);
        const bool ended = undoing == QLatin1String("ROLLBACK");
        NamesDb t;
        const qint32 g = t.household();
        const qint32 john = t.person(g, 0, QStringLiteral("Mr."), QStringLiteral("John"), QStringLiteral("Smith"));
        const qint32 mary = t.person(g, 1, QStringLiteral("Mrs."), QStringLiteral("Mary"), QStringLiteral("Smith"));
        const qint32 gala = t.party(QStringLiteral("Gala"), formal | titles | first | last, first | last);
        t.invite(gala, john, true);
        t.invite(gala, mary);
        const NameConfiguration labels{formal | titles | first | last, QStringLiteral("and"), QStringLiteral("Family")};
        CZefFunctions zef(t.context);
        zef.UpdateHouseholdTexts(g, labels, true, true, t.c);
        QCOMPARE(t.text(QStringLiteral("SELECT CasualLabel FROM PartyDetails WHERE PartyID = ? AND GroupID = ?"), {gala, g}),
                 QStringLiteral("John and Mary Smith"));

        t.c.execute(QStringLiteral("UPDATE GuestNames SET GLName = 'Cohen' WHERE GroupID = ?"), {g});
        if (!failing.isEmpty())
            t.c.execute(QStringLiteral("CREATE TRIGGER failing BEFORE UPDATE OF %1 ON %2 BEGIN SELECT RAISE(%3, 'Injected failure'); END")
                            .arg(failing, failing == QLatin1String("Label") ? QStringLiteral("GroupIDs") : QStringLiteral("PartyDetails"),
                                 undoing));
        qsizetype failedParts = -1;
        try {
            failedParts = zef.UpdateHouseholdTexts(g, labels, true, true, t.c).size();
        } catch (const DbError &error) {
            QVERIFY(error.endedTransaction());
        }

        const auto lastName = [&](const QString &column) {
            return column == failing || ended ? QStringLiteral("Smith") : QStringLiteral("Cohen");
        };
        QVERIFY(t.text(QStringLiteral("SELECT Label FROM GroupIDs WHERE GroupID = ?"), {g}).endsWith(lastName(QStringLiteral("Label"))));
        for (const qint32 party : {gala, t.context.FamilyAndFriendsPartyID()}) {
            for (const QString &column : {QStringLiteral("FormalLabel"), QStringLiteral("CasualLabel")}) {
                const QString name = t.text(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM PartyDetails WHERE PartyID = ? "
                                                                                                  "AND GroupID = ?"),
                                            {party, g});
                QVERIFY2(name.endsWith(lastName(column)), qPrintable(column + QLatin1String(": ") + name));
            }
        }
        QCOMPARE(failedParts, ended ? -1 : failing.isEmpty() ? 0 : 1);
        QVERIFY(t.prompts.shown.isEmpty());
        QCOMPARE(t.c.transactionDepth(), 0);
    }

    void mergeRowsPerHousehold()
    {
        MergeSetup t;
        t.rebuild();
        QCOMPARE(t.rows(), (QStringList{
                               "Cohen, Sam|Dr. Sam Cohen|" + t.id(t.sam) + "|-1|0",
                               "Lee, Ann|Ms. Ann Lee|" + t.id(t.ann) + "|-1|0",
                               "Smith, John|Mr. and Mrs. John Smith|" + t.id(t.john) + ";" + t.id(t.jane) + "|-1|0",
                           }));
        // The Smiths' row stands for their household in the event.
        QCOMPARE(t.count(QStringLiteral("SELECT count(*) FROM EnvelopeText e JOIN PartyDetails d ON d.PartyGroupID = e.PartyGroupID "
                                        "WHERE d.GroupID = ? AND d.PartyID = ?"),
                         {t.smiths, t.event}),
                 1);

        // With the children and the address.
        t.configure(family | formal | titles | first | shortForm | last | withChildren | byName | addr);
        t.rebuild();
        QVERIFY(t.rows().contains("Smith, John|Mr. and Mrs. John Smith and David" + CRLF + "12 Main St" + CRLF
                                  + "Springfield,  NJ  07081|" + t.id(t.john) + ";" + t.id(t.jane) + ";" + t.id(t.david) + "|-1|0"));
        // A household without an address is named alone, with no empty line after the name.
        QVERIFY(t.rows().contains("Lee, Ann|Ms. Ann Lee|" + t.id(t.ann) + "|-1|0"));
    }

    // The address as every merge text prints it: a part without a value (or blank) is left out with
    // its separator; the same for the per-household and per-person rows and the party's names.
    void mergeAddressLines_data()
    {
        QTest::addColumn<QVariant>("street");
        QTest::addColumn<QVariant>("city");
        QTest::addColumn<QVariant>("state");
        QTest::addColumn<QVariant>("postalCode");
        QTest::addColumn<QVariant>("countryValue");
        QTest::addColumn<QString>("lines"); // after the name line

        const QVariant none;
        const auto text = [](const char *s) { return QVariant(QString::fromUtf8(s)); };
        QTest::newRow("all four parts") << text("12 Oak St") << text("Troy") << text("NY") << text("10001") << none
                                        << "12 Oak St" + CRLF + "Troy,  NY  10001";
        QTest::newRow("no state") << text("12 Oak St") << text("Troy") << none << text("10001") << none
                                  << "12 Oak St" + CRLF + "Troy  10001";
        QTest::newRow("no state and no postal code") << text("Am Markt 3") << text("Berlin") << none << none << none
                                                     << "Am Markt 3" + CRLF + "Berlin";
        QTest::newRow("state and postal code empty texts") << text("Am Markt 3") << text("Berlin") << text("") << text("")
                                                           << text("") << "Am Markt 3" + CRLF + "Berlin";
        QTest::newRow("city and postal code") << text("Am Markt 3") << text("Berlin") << none << text("10115") << none
                                              << "Am Markt 3" + CRLF + "Berlin  10115";
        QTest::newRow("no city") << text("12 Oak St") << none << text("NY") << text("10001") << none
                                 << "12 Oak St" + CRLF + "NY  10001";
        QTest::newRow("city only") << none << text("Tel Aviv") << none << none << none << "Tel Aviv";
        QTest::newRow("postal code only") << text("") << none << none << text("10115") << none << "10115";
        QTest::newRow("street only") << text("12 Oak St") << none << none << none << none << "12 Oak St";
        QTest::newRow("blank parts") << text("12 Oak St") << text("  ") << text(" ") << text("   ") << none << "12 Oak St";
        QTest::newRow("two street lines kept as stored") << text("Apt 4\r\n12 Oak St ") << text(" Troy") << text("NY")
                                                         << text("10001") << none
                                                         << "Apt 4" + CRLF + "12 Oak St " + CRLF + " Troy,  NY  10001";
        QTest::newRow("Hebrew parts") << text("רחוב הרצל 5") << text("תל אביב") << none << text("6100001") << none
                                      << QString::fromUtf8("רחוב הרצל 5") + CRLF + QString::fromUtf8("תל אביב  6100001");
        QTest::newRow("city with country") << none << text("Tel Aviv") << none << none << text("Israel")
                                           << "Tel Aviv" + CRLF + "Israel";
        QTest::newRow("country alone") << none << none << none << none << text("Israel") << QStringLiteral("Israel");
        QTest::newRow("no address") << none << none << none << none << none << QString();
    }
    void mergeAddressLines()
    {
        QFETCH(QVariant, street);
        QFETCH(QVariant, city);
        QFETCH(QVariant, state);
        QFETCH(QVariant, postalCode);
        QFETCH(QVariant, countryValue);
        QFETCH(QString, lines);
        MergeSetup t;
        t.c.execute(QStringLiteral("UPDATE GroupIDs SET Address = ?, City = ?, State = ?, PostalCode = ?, Country = ? "
                                   "WHERE GroupID = ?"),
                    {street, city, state, postalCode, countryValue, t.lees});
        const QString expected = QStringLiteral("Ms. Ann Lee") + (lines.isEmpty() ? QString() : CRLF + lines);

        t.configure(family | formal | titles | first | last | addr | country);
        t.rebuild();
        QVERIFY2(t.rows().contains("Lee, Ann|" + expected + "|" + t.id(t.ann) + "|-1|0"), qPrintable(t.rows().join('#')));

        t.configure(perPerson | formal | titles | first | last | addr | country);
        t.rebuild();
        QVERIFY2(t.rows().contains("Lee , Ann|" + expected + "|" + t.id(t.ann) + "|-1|0"), qPrintable(t.rows().join('#')));

        // The party's names, of the whole party and of the one household.
        const auto formalName = [&] {
            return t.text(QStringLiteral("SELECT FormalLabel FROM PartyDetails WHERE PartyID = ? AND GroupID = ?"), {t.event, t.lees});
        };
        t.c.execute(QStringLiteral("UPDATE Parties SET LabelConfiguration1 = ? WHERE PartyID = ?"),
                    {family | formal | titles | first | last | addr | country, t.event});
        CZefFunctions zef(t.context);
        zef.GetMergeNames(t.event, PartyNameForm::Formal, NameOwner::Party, ListKind::Events);
        QCOMPARE(formalName(), expected);
        t.c.execute(QStringLiteral("UPDATE PartyDetails SET FormalLabel = NULL"));
        zef.UpdateFamilyNames(t.lees, PartyNameForm::Formal);
        QCOMPARE(formalName(), expected);
        QVERIFY(t.prompts.shown.isEmpty());
    }

    // A couple without titles keeps both first names; members that give no name give no row, and a
    // frozen row of their household stays.
    void mergeRowsNameEveryoneOrNobody()
    {
        MergeSetup t;
        const qint32 lees = t.household({QStringLiteral("3 Elm Rd"), QStringLiteral("Miami"), QVariant(), QVariant(), QVariant()});
        const qint32 mark = t.person(lees, 0, QString(), QStringLiteral("Mark"), QStringLiteral("Lee"));
        const qint32 rand = t.person(lees, 1, QString(), QStringLiteral("Rand"), QStringLiteral("Lee"));
        const qint32 unnamedHome = t.household({QStringLiteral("1 Home Way"), QStringLiteral("Troy"), QVariant(), QVariant(), QVariant()});
        const qint32 nobody = t.person(unnamedHome, 0, QString(), QString(), QString());
        const qint32 unnamedCouple = t.household();
        const qint32 nobody1 = t.person(unnamedCouple, 0, QString(), QString(), QString());
        const qint32 nobody2 = t.person(unnamedCouple, 1, QString(), QString(), QString());
        for (const qint32 guest : {mark, rand, nobody, nobody1, nobody2})
            t.invite(t.event, guest, guest == mark || guest == nobody || guest == nobody1);
        const qint32 pgHome = t.partyGroup(t.event, unnamedHome);
        const qint32 pgCouple = t.partyGroup(t.event, unnamedCouple);
        t.c.execute(QStringLiteral("DELETE FROM Invitees WHERE GuestID IN (?, ?, ?)"), {t.john, t.jane, t.david});
        // The envelope default: per household, titles, the short couple form, suffixes (an empty one leaves
        // its blank before the address) and the address.
        t.configure(98805);
        t.rebuild();
        QCOMPARE(t.rows(), (QStringList{
                               "Cohen, Sam|Dr. Sam Cohen|" + t.id(t.sam) + "|-1|0",
                               "Lee, Ann|Ms. Ann Lee|" + t.id(t.ann) + "|-1|0",
                               "Lee, Mark|Mark and Rand Lee" + CRLF + "3 Elm Rd" + CRLF + "Miami|" + t.id(mark) + ";" + t.id(rand)
                                   + "|-1|0",
                           }));

        // The user names one of the nameless households by hand and freezes it.
        t.c.execute(QStringLiteral("INSERT INTO EnvelopeText (EnvelopeID, PartyGroupID, LookUp, Label, GuestID, Freeze) "
                                   "VALUES (?, ?, 'Home', 'Our Home', ?, -1)"),
                    {t.envelope, pgHome, t.id(nobody)});
        t.rebuild();
        QVERIFY(t.rows().contains("Home|Our Home|" + t.id(nobody) + "|-1|-1"));
        QCOMPARE(t.rows().size(), 4);

        // Per person: nobody without a name, Mark and Rand each by name.
        t.configure(perPerson | formal | titles | first | last);
        t.rebuild();
        QCOMPARE(t.rows(), (QStringList{
                               "Cohen , Sam|Dr. Sam Cohen|" + t.id(t.sam) + "|-1|0",
                               "Home|Our Home|" + t.id(nobody) + "|-1|-1",
                               "Lee , Ann|Ms. Ann Lee|" + t.id(t.ann) + "|-1|0",
                               "Lee , Mark|Mark Lee|" + t.id(mark) + "|-1|0",
                               "Lee , Rand|Rand Lee|" + t.id(rand) + "|-1|0",
                           }));

        // The party's names: a nameless household keeps what it had.
        t.c.execute(QStringLiteral("UPDATE PartyDetails SET FormalLabel = 'before' WHERE PartyGroupID = ?"), {pgCouple});
        t.c.execute(QStringLiteral("UPDATE Parties SET LabelConfiguration1 = 501 WHERE PartyID = ?"), {t.event});
        CZefFunctions(t.context).GetMergeNames(t.event, PartyNameForm::Formal, NameOwner::Party, ListKind::Events);
        QCOMPARE(t.text(QStringLiteral("SELECT FormalLabel FROM PartyDetails WHERE PartyGroupID = ?"), {pgCouple}),
                 QStringLiteral("before"));
        QCOMPARE(t.text(QStringLiteral("SELECT FormalLabel FROM PartyDetails WHERE PartyID = ? AND GroupID = ?"), {t.event, lees}),
                 QStringLiteral("Mark and Rand Lee"));
        QVERIFY(t.prompts.shown.isEmpty());
    }

    void mergeRebuildKeepsFrozenRowsAndFollowsTheInvitations()
    {
        MergeSetup t;
        t.rebuild();
        // The user edits and freezes the Smiths' row, and unticks the Lees' row without freezing it.
        t.c.execute(QStringLiteral("UPDATE EnvelopeText SET Label = 'The Smiths', [Print] = 0, Freeze = -1 "
                                   "WHERE EnvelopeID = ? AND PartyGroupID = ?"),
                    {t.envelope, t.partyGroup(t.event, t.smiths)});
        t.c.execute(QStringLiteral("UPDATE EnvelopeText SET [Print] = 0 WHERE EnvelopeID = ? AND LookUp = 'Lee, Ann'"), {t.envelope});
        // The Cohens are no longer invited; a new household is.
        t.c.execute(QStringLiteral("DELETE FROM Invitees WHERE GuestID = ?"), {t.sam});
        const qint32 levis = t.household();
        const qint32 ruth = t.person(levis, 0, QStringLiteral("Mrs."), QStringLiteral("Ruth"), QStringLiteral("Levi"));
        t.invite(t.event, ruth, true);
        t.configure(family | formal | first | last); // no titles any more

        for (int run = 0; run < 2; ++run) {
            t.rebuild();
            QCOMPARE(t.rows(), (QStringList{
                                   "Lee, Ann|Ann Lee|" + t.id(t.ann) + "|-1|0",
                                   "Levi, Ruth|Ruth Levi|" + t.id(ruth) + "|-1|0",
                                   "Smith, John|The Smiths|" + t.id(t.john) + ";" + t.id(t.jane) + "|0|-1",
                               }));
        }
        QVERIFY(t.prompts.shown.isEmpty());
    }

    void mergeRebuildFailureKeepsThePreviousRows_data()
    {
        QTest::addColumn<bool>("missingSeparator");
        QTest::newRow("a row the table refuses") << false;
        QTest::newRow("separator without value") << true;
    }
    void mergeRebuildFailureKeepsThePreviousRows()
    {
        QFETCH(bool, missingSeparator);
        MergeSetup t;
        t.rebuild();
        const QStringList before = t.rows();
        t.configure(family | formal | first | last, missingSeparator ? QVariant() : QVariant(QStringLiteral("and")));
        if (!missingSeparator) // the Lees' row is refused
            t.c.execute(QStringLiteral("CREATE TRIGGER failing BEFORE UPDATE ON EnvelopeText WHEN NEW.LookUp LIKE 'Lee%' "
                                       "BEGIN SELECT RAISE(ABORT, 'Injected failure'); END"));
        QVERIFY_THROWS_EXCEPTION(DbError, t.rebuild());
        QCOMPARE(t.rows(), before);
    }

    void mergeWithoutModeLeavesTheRows()
    {
        MergeSetup t;
        t.rebuild();
        const QStringList before = t.rows();
        t.configure(formal | first | last);
        t.rebuild();
        QCOMPARE(t.rows(), before);
    }

    void mergeConfigurationErrorsReachTheCaller()
    {
        MergeSetup t;
        CZefFunctions zef(t.context);
        QVERIFY_THROWS_EXCEPTION(DbError, zef.GetMergeNames(t.event, 9999, NameOwner::Envelope, ListKind::Events));
        t.c.execute(QStringLiteral("UPDATE EnvelopeSetup SET LabelConfiguration = NULL WHERE EnvelopeID = ?"), {t.envelope});
        QVERIFY_THROWS_EXCEPTION(DbError, zef.GetMergeNames(t.event, t.envelope, NameOwner::Envelope, ListKind::Events));
        QVERIFY_THROWS_EXCEPTION(DbError, zef.GetMergeNames(t.event, t.envelope, NameOwner(8), ListKind::Events));
    }

    void mergeRowsPerPerson()
    {
        MergeSetup t;
        t.configure(perPerson | formal | titles | first | last);
        t.rebuild();
        QCOMPARE(t.rows(), (QStringList{
                               "Cohen , Sam|Dr. Sam Cohen|" + t.id(t.sam) + "|-1|0",
                               "Lee , Ann|Ms. Ann Lee|" + t.id(t.ann) + "|-1|0",
                               "Smith , Jane|Mrs. Jane Smith|" + t.id(t.jane) + "|-1|0",
                               "Smith , John|Mr. John Smith|" + t.id(t.john) + "|-1|0",
                           }));
        // Children with the children bit; a person with a frozen row keeps it and gets no second.
        t.c.execute(QStringLiteral("UPDATE EnvelopeText SET Label = 'Johnny', Freeze = -1 WHERE GuestID = ?"), {t.id(t.john)});
        t.configure(perPerson | formal | first | last | withChildren);
        t.rebuild();
        QCOMPARE(t.rows(), (QStringList{
                               "Cohen , Sam|Sam Cohen|" + t.id(t.sam) + "|-1|0",
                               "Lee , Ann|Ann Lee|" + t.id(t.ann) + "|-1|0",
                               "Smith , David|David Smith|" + t.id(t.david) + "|-1|0",
                               "Smith , Jane|Jane Smith|" + t.id(t.jane) + "|-1|0",
                               "Smith , John|Johnny|" + t.id(t.john) + "|-1|-1",
                           }));
        // The household's address follows each person's name; without an address the name stands alone.
        t.configure(perPerson | formal | first | last | addr);
        t.rebuild();
        QVERIFY(t.rows().contains("Smith , Jane|Jane Smith" + CRLF + "12 Main St" + CRLF + "Springfield,  NJ  07081|"
                                  + t.id(t.jane) + "|-1|0"));
        QVERIFY(t.rows().contains("Lee , Ann|Ann Lee|" + t.id(t.ann) + "|-1|0"));
    }

    void mergePerPersonHonoursGuestsOfInvitees()
    {
        MergeSetup t;
        const qint32 guest = t.person(t.lees, 1, QString(), QStringLiteral("Guest Of Ms. Ann"), QStringLiteral("Lee"), QString(),
                                      QStringLiteral("Guest"), true);
        t.invite(t.event, guest);
        t.configure(perPerson | formal | first | last | noGuests);
        t.rebuild();
        QCOMPARE(t.count(QStringLiteral("SELECT count(*) FROM EnvelopeText WHERE GuestID = ?"), {t.id(guest)}), 0);
        t.configure(family | formal | titles | first | last);
        t.rebuild();
        QVERIFY(t.rows().contains("Lee, Ann|Ms. Ann Lee and Guest|" + t.id(t.ann) + ";" + t.id(guest) + "|-1|0"));
    }

    void mergePerPersonFailureReachesTheCallerAndKeepsTheRows()
    {
        MergeSetup t;
        t.configure(perPerson | formal | first | last);
        t.rebuild();
        const QStringList before = t.rows();
        t.c.execute(QStringLiteral("CREATE TRIGGER failing BEFORE INSERT ON EnvelopeText WHEN NEW.GuestID = '%1' "
                                   "BEGIN SELECT RAISE(ABORT, 'Injected failure'); END")
                        .arg(t.sam));
        QVERIFY_THROWS_EXCEPTION(DbError, t.rebuild());
        QCOMPARE(t.rows(), before);
    }

    // Which members a household's merge row names, and in which order: the invited ones, the
    // primary invitee first, then by type and the oldest child first (two children of one age by
    // their birthdays); the configuration's children and "Guest Of" placeholders left out.
    void mergeRowMembersAndTheirOrder_data()
    {
        QTest::addColumn<qint32>("options");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("people"); // the members' initials in the row's GuestID order
        const qint32 base = family | formal | first | last;
        QTest::newRow("children by name") << (base | withChildren | byName) << "Jane Katz and Ben, Ada and Eli" << "JTBAE";
        QTest::newRow("no children") << base << "Jane Katz" << "JT";
        QTest::newRow("placeholder named") << (base | withChildren | byName) << "" << "";
        QTest::newRow("placeholders left out") << (base | noGuests | withChildren | byName) << "" << "";
    }
    void mergeRowMembersAndTheirOrder()
    {
        QFETCH(qint32, options);
        QFETCH(QString, label);
        QFETCH(QString, people);
        MergeSetup t;
        const qint32 katz = t.household();
        QHash<qint32, QChar> initials;
        const auto add = [&](int type, const QString &first, const QDate &birthday, bool guestOf = false) {
            const qint32 id = t.person(katz, type, QString(), first, QStringLiteral("Katz"), QString(), QString(), guestOf, birthday);
            initials.insert(id, first.at(0));
            return id;
        };
        const qint32 tom = add(0, QStringLiteral("Tom"), QDate());
        const qint32 eli = add(2, QStringLiteral("Eli"), QDate(2016, 5, 2));
        const qint32 jane = add(1, QStringLiteral("Jane"), QDate());
        const qint32 ada = add(2, QStringLiteral("Ada"), QDate(2014, 7, 9));
        const qint32 ben = add(2, QStringLiteral("Ben"), QDate(2014, 1, 20));
        const qint32 uninvited = add(2, QStringLiteral("Uri"), QDate(2010, 1, 1));
        Q_UNUSED(uninvited);
        for (const qint32 child : {ada, ben})
            t.c.execute(QStringLiteral("UPDATE GuestNames SET Age = 12 WHERE GuestID = ?"), {child});
        t.c.execute(QStringLiteral("UPDATE GuestNames SET Age = 10 WHERE GuestID = ?"), {eli});
        // Jane, not the head, is the primary invitee: she heads the row, and Tom, another head after
        // her, is listed among its people but not named.
        for (const qint32 guest : {eli, tom, ben, jane, ada})
            t.invite(t.event, guest, guest == jane);
        if (QByteArray(QTest::currentDataTag()).startsWith("placeholder")) {
            // Tom and his "Guest Of" placeholder alone: named "and Guest" unless the configuration
            // leaves placeholders out.
            t.c.execute(QStringLiteral("DELETE FROM Invitees WHERE GuestID IN (?, ?, ?, ?)"), {eli, ben, ada, jane});
            t.c.execute(QStringLiteral("UPDATE Invitees SET [Primary] = -1 WHERE GuestID = ?"), {tom});
            t.invite(t.event, add(1, QStringLiteral("Guest"), QDate(), true));
            const bool named = !(options & noGuests);
            label = named ? QStringLiteral("Tom Katz and Guest") : QStringLiteral("Tom Katz");
            people = named ? QStringLiteral("TG") : QStringLiteral("T");
        }
        t.configure(options);
        t.rebuild();
        const Recordset row = t.c.query(QStringLiteral("SELECT e.Label, e.GuestID FROM EnvelopeText e JOIN PartyDetails d "
                                                       "ON d.PartyGroupID = e.PartyGroupID WHERE e.EnvelopeID = ? AND d.GroupID = ?"),
                                        {t.envelope, katz});
        QCOMPARE(row.recordCount(), 1);
        QCOMPARE(row.at(0, QStringLiteral("Label")).toString(), label);
        QString named;
        for (const QString &id : row.at(0, QStringLiteral("GuestID")).toString().split(QLatin1Char(';')))
            named += initials.value(id.toInt());
        QCOMPARE(named, people);
    }

    void mergeForAHolidayCardList()
    {
        MergeSetup t;
        const qint32 cards = t.party(QStringLiteral("Rosh Hashanah"), 500, 168, QStringLiteral("and"), 6);
        t.partyGroup(cards, t.smiths, true);
        t.partyGroup(cards, t.lees, false);
        t.c.execute(QStringLiteral("INSERT INTO EnvelopeSetup (PartyID, EnvelopeTypeID) VALUES (?, 1)"), {cards});
        const qint32 envelope = qint32(t.c.lastInsertId());
        t.c.execute(QStringLiteral("UPDATE EnvelopeSetup SET LabelConfiguration = ? WHERE EnvelopeID = ?"),
                    {family | formal | first | last | withChildren | byName, envelope});
        CZefFunctions(t.context).GetMergeNames(cards, envelope, NameOwner::Envelope, ListKind::HolidayCards);
        // Only the households that get a card, with every member (nobody is invited to a card list).
        QCOMPARE(t.text(QStringLiteral("SELECT group_concat(Label, '/') FROM EnvelopeText WHERE EnvelopeID = ?"), {envelope}),
                 QStringLiteral("John and Jane Smith and David"));
    }

    void mergePartyNamesOfAWholeParty()
    {
        MergeSetup t;
        const qint32 pgCohen = t.partyGroup(t.event, t.cohens);
        t.c.execute(QStringLiteral("UPDATE PartyDetails SET FormalLabel = 'kept' WHERE PartyGroupID = ?"), {pgCohen});
        t.c.execute(QStringLiteral("DELETE FROM Invitees WHERE GuestID = ?"), {t.sam});
        t.rebuild();
        const int envelopeRows = t.rows().size();
        t.c.execute(QStringLiteral("UPDATE Parties SET LabelConfiguration1 = ? WHERE PartyID = ?"),
                    {family | formal | titles | first | shortForm | last, t.event});
        CZefFunctions(t.context).GetMergeNames(t.event, PartyNameForm::Formal, NameOwner::Party, ListKind::Events);
        QCOMPARE(t.text(QStringLiteral("SELECT FormalLabel FROM PartyDetails WHERE PartyID = ? AND GroupID = ?"), {t.event, t.smiths}),
                 QStringLiteral("Mr. and Mrs. John Smith"));
        QCOMPARE(t.text(QStringLiteral("SELECT FormalLabel FROM PartyDetails WHERE PartyGroupID = ?"), {pgCohen}), QStringLiteral("kept"));
        QCOMPARE(t.text(QStringLiteral("SELECT CasualLabel FROM PartyDetails WHERE PartyID = ? AND GroupID = ?"), {t.event, t.smiths}),
                 QStringLiteral("<null>"));
        QCOMPARE(t.rows().size(), envelopeRows);
        // A party's names are one per household whatever its configuration says: per person, or
        // neither (a new event's 500), they are written all the same.
        t.c.execute(QStringLiteral("UPDATE Parties SET LabelConfiguration2 = ? WHERE PartyID = ?"), {perPerson | first | last, t.event});
        CZefFunctions(t.context).GetMergeNames(t.event, PartyNameForm::Casual, NameOwner::Party, ListKind::Events);
        QCOMPARE(t.text(QStringLiteral("SELECT CasualLabel FROM PartyDetails WHERE PartyID = ? AND GroupID = ?"), {t.event, t.smiths}),
                 QStringLiteral("John and Jane Smith"));
        t.c.execute(QStringLiteral("UPDATE Parties SET LabelConfiguration1 = 500 WHERE PartyID = ?"), {t.event});
        t.c.execute(QStringLiteral("UPDATE PartyDetails SET FormalLabel = NULL WHERE PartyID = ?"), {t.event});
        CZefFunctions(t.context).GetMergeNames(t.event, PartyNameForm::Formal, NameOwner::Party, ListKind::Events);
        QCOMPARE(t.text(QStringLiteral("SELECT FormalLabel FROM PartyDetails WHERE PartyID = ? AND GroupID = ?"), {t.event, t.smiths}),
                 QStringLiteral("Mr. and Mrs. John Smith"));
    }

    void familyAndFriendsListGainsTheHousehold()
    {
        NamesDb t;
        const qint32 g = t.household();
        const qint32 john = t.person(g, 0, QStringLiteral("Mr."), QStringLiteral("John"), QStringLiteral("Smith"));
        const qint32 mary = t.person(g, 1, QStringLiteral("Mrs."), QStringLiteral("Mary"), QStringLiteral("Smith"));
        const qint32 david = t.person(g, 2, QString(), QStringLiteral("David"), QStringLiteral("Smith"));
        const auto invitations = [&] {
            const Recordset rs = t.c.query(QStringLiteral("SELECT GuestID, [Primary] FROM Invitees WHERE PartyID = 2 ORDER BY GuestID"));
            QStringList out;
            for (const QVariantList &row : rs.rows())
                out << row.at(0).toString() + QLatin1Char(':') + row.at(1).toString();
            return out;
        };
        CZefFunctions zef(t.context);
        zef.UpdateFamilyNames(g, PartyNameForm::Formal);
        zef.UpdateFamilyNames(g, PartyNameForm::Casual);
        QCOMPARE(t.count(QStringLiteral("SELECT count(*) FROM PartyDetails WHERE PartyID = 2 AND GroupID = ?"), {g}), 1);
        QCOMPARE(invitations(), (QStringList{QString::number(john) + ":-1", QString::number(mary) + ":0", QString::number(david) + ":0"}));
        // The list's own configuration (formal 500, casual 168).
        QCOMPARE(t.text(QStringLiteral("SELECT FormalLabel FROM PartyDetails WHERE PartyID = 2 AND GroupID = ?"), {g}),
                 QStringLiteral("Mr. and Mrs. John Smith")); // an empty suffix adds no blank
        QCOMPARE(t.text(QStringLiteral("SELECT CasualLabel FROM PartyDetails WHERE PartyID = 2 AND GroupID = ?"), {g}),
                 QStringLiteral("John and Mary Smith")); // blank casual names go by the first names

        // A child added later joins; the primary invitee keeps its flag even when changed by hand.
        t.c.execute(QStringLiteral("UPDATE Invitees SET [Primary] = 0 WHERE GuestID = ?"), {john});
        const qint32 sarah = t.person(g, 2, QString(), QStringLiteral("Sarah"), QStringLiteral("Smith"));
        zef.UpdateFamilyNames(g, PartyNameForm::Formal);
        QCOMPARE(t.count(QStringLiteral("SELECT count(*) FROM PartyDetails WHERE PartyID = 2 AND GroupID = ?"), {g}), 1);
        QCOMPARE(invitations(), (QStringList{QString::number(john) + ":0", QString::number(mary) + ":0",
                                             QString::number(david) + ":0", QString::number(sarah) + ":0"}));
        QVERIFY(t.prompts.shown.isEmpty());
    }

    void guestOfPlaceholderIsNeverOnTheList()
    {
        NamesDb t;
        const qint32 g = t.household();
        const qint32 john = t.person(g, 0, QStringLiteral("Mr."), QStringLiteral("John"), QStringLiteral("Smith"));
        const qint32 guest = t.person(g, 1, QString(), QStringLiteral("Guest Of Mr. John"), QStringLiteral("Smith"), QString(),
                                      QStringLiteral("Guest"), true);
        const qint32 event = t.party(QStringLiteral("Gala"), formal | titles | first | last);
        t.invite(event, john, true);
        t.invite(event, guest);
        CZefFunctions(t.context).UpdateFamilyNames(g, PartyNameForm::Formal);
        QCOMPARE(t.count(QStringLiteral("SELECT count(*) FROM Invitees WHERE PartyID = 2 AND GuestID = ?"), {guest}), 0);
        QCOMPARE(t.text(QStringLiteral("SELECT FormalLabel FROM PartyDetails WHERE PartyID = ? AND GroupID = ?"), {event, g}),
                 QStringLiteral("Mr. John Smith and Guest"));
    }

    // Each party names the household by its own configuration and by whom it invited.
    void partyNamesInEveryParty_data()
    {
        QTest::addColumn<int>("paperId");
        QTest::addColumn<QString>("column");
        QTest::newRow("formal") << 1 << "FormalLabel";
        QTest::newRow("casual") << 2 << "CasualLabel";
        QTest::newRow("0 is casual") << 0 << "CasualLabel";
        QTest::newRow("3 is casual") << 3 << "CasualLabel";
    }
    void partyNamesInEveryParty()
    {
        QFETCH(int, paperId);
        QFETCH(QString, column);
        NamesDb t;
        const qint32 g = t.household();
        const qint32 john = t.person(g, 0, QStringLiteral("Mr."), QStringLiteral("John"), QStringLiteral("Smith"));
        const qint32 mary = t.person(g, 1, QStringLiteral("Mrs."), QStringLiteral("Mary"), QStringLiteral("Smith"));
        const qint32 config = formal | titles | first | shortForm | last;
        const qint32 both = t.party(QStringLiteral("Both"), config, config);
        const qint32 ampersand = t.party(QStringLiteral("Ampersand"), config, config, QStringLiteral("&"));
        const qint32 johnOnly = t.party(QStringLiteral("John only"), config, config);
        const qint32 nobody = t.party(QStringLiteral("Nobody"), config, config);
        for (qint32 p : {both, ampersand}) {
            t.invite(p, john, true);
            t.invite(p, mary);
        }
        t.invite(johnOnly, john, true);
        const qint32 pgNobody = t.partyGroup(nobody, g);
        t.c.execute(QStringLiteral("UPDATE PartyDetails SET ") + column + QStringLiteral(" = 'old' WHERE PartyGroupID = ?"), {pgNobody});
        // The list uses the name configuration for its own names.
        t.c.execute(QStringLiteral("UPDATE Parties SET LabelConfiguration1 = ?, LabelConfiguration2 = ? WHERE PartyID = 2"),
                    {config, config});

        CZefFunctions(t.context).UpdateFamilyNames(g, PartyNameForm(paperId));
        const auto name = [&](qint32 p) {
            return t.text(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM PartyDetails WHERE PartyID = ? AND GroupID = ?"),
                          {p, g});
        };
        QCOMPARE(name(both), QStringLiteral("Mr. and Mrs. John Smith"));
        QCOMPARE(name(ampersand), QStringLiteral("Mr. & Mrs. John Smith"));
        QCOMPARE(name(johnOnly), QStringLiteral("Mr. John Smith"));
        QCOMPARE(name(nobody), QStringLiteral("old"));
        QCOMPARE(name(2), QStringLiteral("Mr. and Mrs. John Smith"));
        const QString other = column == QLatin1String("FormalLabel") ? QStringLiteral("CasualLabel") : QStringLiteral("FormalLabel");
        QCOMPARE(t.text(QStringLiteral("SELECT ") + other + QStringLiteral(" FROM PartyDetails WHERE PartyID = ? AND GroupID = ?"),
                        {both, g}),
                 QStringLiteral("<null>"));
    }

    // A couple in the short couple form through every builder that uses it, from the stored rows:
    // the household's label and look-up name, its party name, the party's merge list, and the merge
    // rows of an envelope set-up and of place cards.
    void coupleNamedByEveryBuilder_data()
    {
        QTest::addColumn<QString>("headTitle");
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("partnerTitle");
        QTest::addColumn<QString>("partner"); // empty: no partner
        QTest::addColumn<QString>("lastName");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("lookUp");
        QTest::addColumn<QString>("separator");
        QTest::newRow("both titled") << "Mr." << "John" << "Mrs." << "Jane" << "Smith" << "Mr. and Mrs. John Smith"
                                     << "Smith, John and Jane" << "and";
        // A separator ending in a Hebrew prefix letter joins onto the word after it.
        QTest::newRow("Hebrew, both titled") << QString::fromUtf8("מר") << QString::fromUtf8("אריאל") << QString::fromUtf8("גברת")
                                             << QString::fromUtf8("מרים") << QString::fromUtf8("כהן")
                                             << QString::fromUtf8("מר וגברת אריאל כהן")
                                             << QString::fromUtf8("כהן, אריאל and מרים") << QString::fromUtf8("ו");
        QTest::newRow("Hebrew couple's title") << QString::fromUtf8("מר וגברת") << QString::fromUtf8("אריאל") << ""
                                               << QString::fromUtf8("מרים") << QString::fromUtf8("כהן")
                                               << QString::fromUtf8("מר וגברת אריאל כהן")
                                               << QString::fromUtf8("כהן, אריאל and מרים") << QString::fromUtf8("ו");
        QTest::newRow("Hebrew, partner untitled") << QString::fromUtf8("גברת") << QString::fromUtf8("מרים") << ""
                                                  << QString::fromUtf8("אריאל") << QString::fromUtf8("לוין")
                                                  << QString::fromUtf8("גברת מרים ואריאל לוין")
                                                  << QString::fromUtf8("לוין, מרים and אריאל") << QString::fromUtf8("ו");
        QTest::newRow("German separator as typed") << "Herr" << "Peter" << "Frau" << "Petra" << "Adler"
                                                   << "Herr und Frau Peter Adler" << "Adler, Peter and Petra" << "und";
        QTest::newRow("partner untitled") << "Herr" << "Peter" << "" << "Petra" << "Adler" << "Herr Peter and Petra Adler"
                                          << "Adler, Peter and Petra" << "and";
        QTest::newRow("head untitled") << "" << "Jörg" << "Frau" << "Anna" << "Äpfelbaum" << "Jörg and Frau Anna Äpfelbaum"
                                       << "Äpfelbaum, Jörg and Anna" << "and";
        QTest::newRow("no titles") << "" << "Peter" << "" << "Petra" << "Adler" << "Peter and Petra Adler"
                                   << "Adler, Peter and Petra" << "and";
        QTest::newRow("no last name, no partner") << "Mr." << "John" << "" << "" << "" << "Mr. John" << ", John" << "and";
    }
    void coupleNamedByEveryBuilder()
    {
        QFETCH(QString, headTitle);
        QFETCH(QString, head);
        QFETCH(QString, partnerTitle);
        QFETCH(QString, partner);
        QFETCH(QString, lastName);
        QFETCH(QString, name);
        QFETCH(QString, lookUp);
        QFETCH(QString, separator);
        NamesDb t;
        const qint32 config = formal | titles | first | shortForm | last;
        const qint32 g = t.household();
        const qint32 event = t.party(QStringLiteral("Simcha"), config, config, separator);
        t.invite(event, t.person(g, 0, headTitle, head, lastName), true);
        if (!partner.isEmpty())
            t.invite(event, t.person(g, 1, partnerTitle, partner, lastName));

        CZefFunctions zef(t.context);
        zef.CreateLabelForGroup(g, config, separator, QStringLiteral("Family"), t.db);
        QCOMPARE(t.text(QStringLiteral("SELECT Label FROM GroupIDs WHERE GroupID = ?"), {g}), name);
        QCOMPARE(t.text(QStringLiteral("SELECT LookUp FROM GroupIDs WHERE GroupID = ?"), {g}), lookUp);

        zef.UpdateFamilyNames(g, PartyNameForm::Formal);
        const QString partyName = QStringLiteral("SELECT FormalLabel FROM PartyDetails WHERE PartyID = ? AND GroupID = ?");
        QCOMPARE(t.text(partyName, {event, g}), name);
        t.c.execute(QStringLiteral("UPDATE PartyDetails SET FormalLabel = NULL"));
        zef.GetMergeNames(event, PartyNameForm::Formal, NameOwner::Party, ListKind::Events);
        QCOMPARE(t.text(partyName, {event, g}), name);

        t.c.execute(QStringLiteral("INSERT INTO EnvelopeSetup (PartyID, EnvelopeTypeID, LabelConfiguration, Separator) VALUES (?, 1, ?, ?)"),
                    {event, family | config, separator});
        const qint32 envelope = qint32(t.c.lastInsertId());
        zef.GetMergeNames(event, envelope, NameOwner::Envelope, ListKind::Events);
        QCOMPARE(t.text(QStringLiteral("SELECT Label FROM EnvelopeText WHERE EnvelopeID = ?"), {envelope}), name);

        t.c.execute(QStringLiteral("INSERT INTO StationerySetup (PartyID, StationeryTypeID, DocumentName, LabelConfiguration, "
                                   "Separator) VALUES (?, 2, 'Place Card', ?, ?)"),
                    {event, family | config, separator});
        const qint32 placeCards = qint32(t.c.lastInsertId());
        zef.GetMergeNames(event, placeCards, NameOwner::Stationery, ListKind::Events);
        QCOMPARE(t.text(QStringLiteral("SELECT Label FROM StationeryText WHERE StationeryID = ?"), {placeCards}), name);
        QVERIFY(t.prompts.shown.isEmpty());
    }

    // Party names are written for many rows at once; every character of a name comes back as built.
    void partyNamesKeepEveryCharacter_data()
    {
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QString>("lastName");
        QTest::newRow("quotes and backslashes") << QStringLiteral("Ro\"b\\ert") << QStringLiteral("O\\\"Neil\\");
        QTest::newRow("tab and line break") << QStringLiteral("Ann\tMarie") << QStringLiteral("Lee\r\nJr.");
        QTest::newRow("NUL inside") << (QStringLiteral("Sa") + QChar(u'\0') + QStringLiteral("m")) << QStringLiteral("Levi");
        QTest::newRow("beyond the basic plane") << QString::fromUtf8("Zo\xF0\x9F\x98\x80" "e") << QString::fromUtf8("\xF0\x9D\x90\x80" "bc");
        QTest::newRow("Hebrew") << QString::fromUtf8("שרה") << QString::fromUtf8("כהן");
        QTest::newRow("JSON-like") << QStringLiteral("{\"a\":1}") << QStringLiteral("[null]");
    }
    void partyNamesKeepEveryCharacter()
    {
        QFETCH(QString, firstName);
        QFETCH(QString, lastName);
        NamesDb t;
        const qint32 plain = t.household();
        const qint32 other = t.person(plain, 0, QStringLiteral("Dr."), QStringLiteral("Sam"), QStringLiteral("Cohen"));
        const qint32 g = t.household();
        const qint32 head = t.person(g, 0, QStringLiteral("Mr."), firstName, lastName);
        const qint32 event = t.party(QStringLiteral("Gala"), formal | titles | first | last, first | last);
        t.c.execute(QStringLiteral("UPDATE Parties SET LabelConfiguration1 = ?, LabelConfiguration2 = ? WHERE PartyID = 2"),
                    {formal | titles | first | last, first | last});
        t.invite(event, other, true);
        t.invite(event, head, true);
        const QString formalName = QStringLiteral("Mr. ") + firstName + QLatin1Char(' ') + lastName;
        const QString casualName = firstName + QLatin1Char(' ') + lastName;
        const auto stored = [&](const char *column, qint32 party, qint32 household) {
            return t.text(QStringLiteral("SELECT %1 FROM PartyDetails WHERE PartyID = ? AND GroupID = ?").arg(QLatin1String(column)),
                          {party, household});
        };

        CZefFunctions zef(t.context);
        zef.UpdateFamilyNames({plain, g}, PartyNameForm::Formal);
        zef.UpdateFamilyNames({plain, g}, PartyNameForm::Casual);
        for (const qint32 party : {event, 2}) {
            QCOMPARE(stored("FormalLabel", party, g), formalName);
            QCOMPARE(stored("CasualLabel", party, g), casualName);
            QCOMPARE(stored("FormalLabel", party, plain), QStringLiteral("Dr. Sam Cohen"));
            QCOMPARE(stored("CasualLabel", party, plain), QStringLiteral("Sam Cohen"));
        }

        // The party's names of all its households at once.
        t.c.execute(QStringLiteral("UPDATE PartyDetails SET FormalLabel = NULL"));
        zef.GetMergeNames(event, PartyNameForm::Formal, NameOwner::Party, ListKind::Events);
        QCOMPARE(stored("FormalLabel", event, g), formalName);
        QCOMPARE(stored("FormalLabel", event, plain), QStringLiteral("Dr. Sam Cohen"));
        QCOMPARE(stored("FormalLabel", 2, g), QStringLiteral("<null>"));
        QVERIFY(t.prompts.shown.isEmpty());
    }

    // Households named in one call end as if each had been named alone; long lists are read whole.
    void manyHouseholdsAtOnceEqualOneByOne()
    {
        // The same data in two databases, one after the other (a database is the current data folder's).
        const auto run = [](int households, int perCall) {
            NamesDb t;
            t.c.beginTrans();
            const qint32 event = t.party(QStringLiteral("Gala"), formal | titles | first | last | withChildren | byName);
            QList<qint32> groups;
            for (int i = 0; i < households; ++i) {
                const qint32 g = t.household({QStringLiteral("%1 Elm St").arg(i), QStringLiteral("Town"), QStringLiteral("NY"),
                                              QStringLiteral("10001"), QVariant()});
                const qint32 head = t.person(g, 0, QStringLiteral("Mr."), QStringLiteral("Head%1").arg(i),
                                             QStringLiteral("Family%1").arg(i % 5));
                if (i % 2)
                    t.person(g, 1, QStringLiteral("Ms."), QStringLiteral("Partner%1").arg(i), QStringLiteral("Other%1").arg(i));
                if (i % 3 == 0)
                    t.invite(event, t.person(g, 2, QString(), QStringLiteral("Kid%1").arg(i), QStringLiteral("Family%1").arg(i % 5)));
                if (i % 4)
                    t.invite(event, head, true);
                if (i % 13 != 12) // some households are left out of the call
                    groups << g;
            }
            t.c.commitTrans();
            CZefFunctions zef(t.context);
            for (const PartyNameForm paper : {PartyNameForm::Formal, PartyNameForm::Casual})
                for (qsizetype start = 0; start < groups.size(); start += perCall)
                    zef.UpdateFamilyNames(groups.mid(start, perCall), paper);
            [&] { QVERIFY(t.prompts.shown.isEmpty()); }();
            return t.text(QStringLiteral(
                       "SELECT group_concat(x, '/') FROM (SELECT d.PartyID || ':' || d.GroupID || ':' || coalesce(d.FormalLabel, '-') "
                       "|| ':' || coalesce(d.CasualLabel, '-') AS x FROM PartyDetails d ORDER BY d.PartyID, d.GroupID)"))
                + QLatin1Char('#')
                + t.text(QStringLiteral("SELECT group_concat(x, '/') FROM (SELECT PartyID || ':' || GuestID || ':' || [Primary] AS x "
                                        "FROM Invitees ORDER BY PartyID, GuestID)"));
        };
        const QString one = run(12, 1);
        QCOMPARE(run(12, 12), one);
        QVERIFY(one.contains(QStringLiteral("2:12:")));              // every household is on the list
        QVERIFY(one.contains(QStringLiteral("Mr. Head3 Family3 and Ms. Partner3 Other3")));
        QVERIFY(one.contains(QStringLiteral(":Mr. Head3 Family3 and Kid3:"))); // the event names whom it invited
        QVERIFY(one.contains(QStringLiteral(":Kid0 Family0:")));
        QCOMPARE(run(130, 130), run(130, 10));
    }

    void familyNameErrorsAreReported()
    {
        NamesDb t;
        const qint32 g = t.household();
        const qint32 john = t.person(g, 0, QStringLiteral("Mr."), QStringLiteral("John"), QStringLiteral("Smith"));
        const qint32 broken = t.party(QStringLiteral("Broken"), 500, 168, QVariant());
        t.invite(broken, john, true);
        CZefFunctions zef(t.context);
        // The names fail on the party without a separator; the list rows stay, no name is written.
        QCOMPARE(zef.UpdateFamilyNames(g, PartyNameForm::Formal).size(), 1);
        QCOMPARE(t.count(QStringLiteral("SELECT count(*) FROM Invitees WHERE PartyID = 2 AND GuestID = ?"), {john}), 1);
        QCOMPARE(t.count(QStringLiteral("SELECT count(*) FROM PartyDetails WHERE FormalLabel IS NOT NULL")), 0);

        // Without a family-and-friends list nothing is written at all.
        NamesDb u;
        const qint32 h = u.household();
        u.person(h, 0, QStringLiteral("Mr."), QStringLiteral("John"), QStringLiteral("Smith"));
        u.context.partyId = 0;
        QVERIFY_THROWS_EXCEPTION(DbError, CZefFunctions(u.context).UpdateFamilyNames(h, PartyNameForm::Formal));
        QCOMPARE(u.count(QStringLiteral("SELECT count(*) FROM PartyDetails")), 0);
        QCOMPARE(u.count(QStringLiteral("SELECT count(*) FROM Invitees")), 0);
    }
};

QObject *createCZefFunctionsTest()
{
    return new CZefFunctionsTest;
}

#include "tst_czeffunctions.moc"
