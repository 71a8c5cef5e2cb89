// The family and friends directory and the guest list, run by the factory's names with the
// properties the Reports screen sets, read back from their PDF with pdftotext.

#include "fixtures.h"

#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/localetext.h"
#include "platform/printer.h"
#include "reportdoc/renderer.h"
#include "reportdoc/textmetrics.h"
#include "reports_lib/report.h"
#include "reports_lib/rptfamily.h"
#include "reports_lib/rptguestlist.h"
#include "support/languageorder.h"
#include "support/testsupport.h"

#include <QProcess>
#include "platform/localetext.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A database with a Letter printer.
struct DirectoryReportsDb
{
    // Members are built in the order they stand here and destroyed in reverse, so the database
    // comes first and outlives the connection.
    TestDatabase fixture;
    CDBConnection db;
    // A reference into db, so it has to stay declared after it; declared earlier it would be bound
    // before db is constructed.
    Connection &c = db.DBConnection();
    FakePrinterBackend printers;

    DirectoryReportsDb()
    {
        // The paper size is in twips, 1,440 to the inch: 12240 by 15840 is 8.5 by 11 inches.
        printers.addPrinter({QStringLiteral("Letter printer"), {{QStringLiteral("Letter"), 1, QSizeF(12240, 15840)}}, {}, 1});
    }

    // Returns the new GroupID, which person() and the invitations refer to. The id is read
    // straight after the insert, because a further insert on the same connection would replace it.
    qint32 household(const QString &label, const QString &category = QStringLiteral("Friends"), const QString &phone = QString())
    {
        c.execute(QStringLiteral("INSERT INTO GroupIDs (Label, Category, HPhone) VALUES (?, ?, ?)"), {label, category, phone});
        return qint32(c.lastInsertId());
    }
    // The first name is a QVariant and not a string, so that a case can store a Null one. The
    // contacts map goes from a column of GuestNames to its value; an empty map leaves the contact
    // columns as the insert made them.
    qint32 person(qint32 group, int type, const QVariant &first, const QString &last, const QVariantMap &contacts = {},
                  const QVariant &suffix = QString())
    {
        c.execute(QStringLiteral("INSERT INTO GuestNames (GroupID, Type, GFName, GLName, GSuffix) VALUES (?, ?, ?, ?, ?)"),
                  {group, type, first, last, suffix});
        const qint32 id = qint32(c.lastInsertId());
        // A column name cannot be bound as a parameter, so the key is put into the statement's
        // text and just the value is bound. A key must therefore be an existing column of
        // GuestNames. One update runs per contact.
        for (auto it = contacts.cbegin(); it != contacts.cend(); ++it)
            c.execute(QStringLiteral("UPDATE GuestNames SET %1 = ? WHERE GuestID = ?").arg(it.key()), {it.value(), id});
        return id;
    }

    // Returns the PartyID. Notes left out are bound as a null string. The event type is the same
    // for every party made here, so no case can tell parties apart by it.
    qint32 party(const QString &name, const QString &givenBy, const QDate &date, const QString &notes = QString())
    {
        c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName, GivenBy, [Date], Notes) VALUES (13, ?, ?, ?, ?)"),
                  {name, givenBy, date, notes});
        return qint32(c.lastInsertId());
    }
    // A household invited to the party: its guests' types, the first one the primary invitee.
    qint32 invited(qint32 partyId, const QString &last, const QList<int> &types, const QString &category = QStringLiteral("Friends"))
    {
        // The label is stored twice, on the household and as the party's formal label; the casual
        // label adds an "s" to the last name. For "Adams" that makes "The Adams Family" and
        // "Adamss".
        const qint32 group = household(QStringLiteral("The %1 Family").arg(last), category);
        c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID, FormalLabel, CasualLabel) VALUES (?, ?, ?, ?)"),
                  {partyId, group, QStringLiteral("The %1 Family").arg(last), QStringLiteral("%1s").arg(last)});
        // The first guest alone gets Primary = -1, the stored form of true; the flag drops to 0
        // after the first turn of the loop.
        bool primary = true;
        int n = 0;
        for (const int type : types) {
            const qint32 guest = person(group, type, QStringLiteral("P%1").arg(++n), last);
            // n was already raised while the name was made, so it is 1 for the first guest. Odd
            // guests attend and even ones do not: types {0, 1, 2} give P1 attending, P2 not, P3
            // attending. Counts can thus be told apart from counts of attending guests.
            c.execute(QStringLiteral("INSERT INTO Invitees (PartyID, GuestID, [Primary], Attending) VALUES (?, ?, ?, ?)"),
                      {partyId, guest, primary ? -1 : 0, n % 2 ? -1 : 0});
            primary = false;
        }
        return group;
    }

    // Makes a report by its factory name and gives it the database by path, the formats, the
    // filter and the order, then the printer. The caller gets a report that has not run yet. Pairs
    // in first are set ahead of the standard ones.
    std::unique_ptr<IReportObject> report(const QString &name, const QString &sqlWhere, const QString &orderBy = QString(),
                                          const QList<QPair<QString, QVariant>> &first = {})
    {
        ::Report factory;
        // A name the factory does not know gives null. The helper returns a value, so it cannot
        // use QVERIFY, which returns without one; qFatal ends the whole test program instead.
        std::unique_ptr<IReportObject> object = factory.GetNewReport(name);
        if (!object)
            qFatal("No report %s", qPrintable(name));
        QList<QPair<QString, QVariant>> properties = first;
        properties << QPair<QString, QVariant>{QStringLiteral("TimeFormat"), QStringLiteral("h:nn AP")}
                   << QPair<QString, QVariant>{QStringLiteral("DateFormat"), QStringLiteral("MM/dd/yyyy")}
                   << QPair<QString, QVariant>{QStringLiteral("ConnectionString"), fixture.databasePath()}
                   << QPair<QString, QVariant>{QStringLiteral("SQLWhere"), sqlWhere}
                   << QPair<QString, QVariant>{QStringLiteral("SQLOrderBy"), orderBy}
                   << QPair<QString, QVariant>{QStringLiteral("Criteria"), QString()}
                   << QPair<QString, QVariant>{QStringLiteral("ReportName"), name};
        // A property the report refuses ends the program with its name, so a renamed property
        // shows up here and not as a wrongly filtered report later.
        for (const auto &property : properties)
            if (!object->setProperty(property.first, property.second))
                qFatal("No property %s", qPrintable(property.first));
        object->setPrinter(ReportPrinter(printers));
        return object;
    }
};

// The pages of the report's PDF as pdftotext reads them (empty when it is not installed).
QStringList directoryReportsPdfPages(const ReportDoc::Document &document)
{
    // The directory is deleted when the function returns, so the PDF must be read completely
    // before that.
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("report.pdf"));
    // writePdf gives back an error text, empty on success. On an error the caller gets no pages,
    // and its checks of page count or content fail.
    if (!ReportDoc::writePdf(document, pdf).isEmpty())
        return {};
    QProcess process;
    // With -layout, texts side by side on the page stay on one line of output, which the checks of
    // a name beside its contact need. The last "-" sends the text to standard output.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    process.waitForFinished(60000);
    // pdftotext ends each page with a form feed, so three pages split into four pieces, the last
    // one blank. That piece is taken off. Output that is wholly empty splits into one blank piece
    // and ends as an empty list.
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The lines of the text, blanks on either side taken off and runs of blanks made one.
QStringList directoryReportsLines(const QString &text)
{
    // Blank lines stay in the list as empty strings, so an index here still is a line number of
    // the text and offsets from a found line can be relied on.
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n')))
        lines << line.simplified();
    return lines;
}

} // namespace

// Qt Test runs each private slot as a case, once per row of the slot with the same name and
// "_data". A case that needs data builds its own DirectoryReportsDb, so rows do not see each
// other's households.
class DirectoryReportsTest : public QObject
{
    Q_OBJECT
private slots:
    void familyHeadsFilter_data()
    {
        QTest::addColumn<QString>("sqlWhere");
        QTest::addColumn<QString>("query");
        const QString select = RptFamilyAndFriends::householdsQuery(QString()).section(QStringLiteral("FROM"), 0, 0);
        // A household is listed once it has a named member.
        QTest::newRow("empty") << "" << "Where GuestNames.Type = 0 AND EXISTS (SELECT 1 FROM GuestNames named";
        // The filter has to come through untouched, with its doubled quote and its double quotes,
        // and the query's own condition is added with "and". The two blanks before "and" are the
        // filter's trailing one and the query's own. With the empty filter the query has to open
        // the Where itself.
        QTest::newRow("a category") << " Where Category = 'O''Neil \"Bob\"' "
                                    << "Where Category = 'O''Neil \"Bob\"'  and GuestNames.Type = 0 AND EXISTS (SELECT 1 FROM GuestNames named";
    }
    void familyHeadsFilter()
    {
        QFETCH(QString, sqlWhere);
        QFETCH(QString, query);
        // Just the fragment around the filter is compared; on a failure the whole query is
        // printed.
        QVERIFY2(RptFamilyAndFriends::householdsQuery(sqlWhere).contains(query), qPrintable(RptFamilyAndFriends::householdsQuery(sqlWhere)));
    }

    void familyDirectory()
    {
        // Stands before the pages are read, since without the tool directoryReportsPdfPages()
        // gives an empty list and the page checks could not hold.
        KELVORA_NEEDS_TOOL("pdftotext");
        DirectoryReportsDb t;
        // Three family names under one "D", whatever their first letter's case.
        const qint32 davis = t.household(QStringLiteral("The Davis Family"), QStringLiteral("Friends"), QStringLiteral("555-0100"));
        // Four contacts for one person. The map hands them over sorted by column name, business
        // address first, while the report is expected to print phones before addresses; the
        // printed order therefore comes from the report.
        t.person(davis, 0, QStringLiteral("Bob"), QStringLiteral("Davis"),
                 {{QStringLiteral("WPhone"), QStringLiteral("555-0101")},
                  {QStringLiteral("PMPhone"), QStringLiteral("555-0102")},
                  {QStringLiteral("PersonalEMail"), QStringLiteral("bob@home.example")},
                  {QStringLiteral("BusinessEMail"), QStringLiteral("bob@work.example")}});
        // A member whose last name differs from the head's. No "Z" section may come of it, as the
        // check further down shows: the head's name alone files the household.
        t.person(davis, 1, QStringLiteral("Carol"), QStringLiteral("Zimmer"), {{QStringLiteral("FPhone"), QStringLiteral("555-0103")}});
        t.person(davis, 2, QStringLiteral("Quiet"), QStringLiteral("Davis"));
        // A Null first name with one phone: the line must still print, starting at the "(WM)"
        // mark.
        t.person(davis, 2, QVariant(), QStringLiteral("Davis"), {{QStringLiteral("BMPhone"), QStringLiteral("555-0104")}});
        // The lower-case "d" must file under the capital "D", between Davis and Dole.
        t.person(t.household(QStringLiteral("The de Vries Family")), 0, QStringLiteral("Anna"), QStringLiteral("de Vries"));
        t.person(t.household(QStringLiteral("The Dole Family")), 0, QStringLiteral("Ed"), QStringLiteral("Dole"));
        // No head: not listed.
        t.person(t.household(QStringLiteral("The Headless Family")), 1, QStringLiteral("Nat"), QStringLiteral("Headless"));
        // Thirty households fill further pages. The number has two digits, so that sorting by text
        // gives 01 to 30 in counting order.
        for (int i = 1; i <= 30; ++i)
            t.person(t.household(QStringLiteral("The Levi %1 Family").arg(i, 2, 10, QLatin1Char('0'))), 0, QStringLiteral("Sam"),
                     QStringLiteral("Levi %1").arg(i, 2, 10, QLatin1Char('0')));

        const auto report = t.report(QStringLiteral("Family And Friends"), QString());
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        const QStringList pages = directoryReportsPdfPages(report->document());
        QVERIFY(pages.size() >= 3);
        const QStringList lines = directoryReportsLines(pages.join(QLatin1Char('\n')));

        // The list's count() compares whole lines, so a "D" inside a name does not count. "L"
        // stands once although thirty households come under it.
        QCOMPARE(lines.count(QStringLiteral("D")), 1);
        QCOMPARE(lines.count(QStringLiteral("L")), 1);
        QVERIFY(!lines.contains(QStringLiteral("d")));
        QVERIFY(!lines.contains(QStringLiteral("Z")));
        QVERIFY(!lines.contains(QStringLiteral("H")));
        QVERIFY(!pages.join(QString()).contains(QLatin1String("Headless")));
        const int davisAt = lines.indexOf(QStringLiteral("The Davis Family"));
        // indexOf() gives -1 for a missing line. "D" was just shown to be there, so a missing
        // Davis fails this check, and a missing de Vries or Dole fails one of the next two.
        QVERIFY(davisAt > lines.indexOf(QStringLiteral("D")));
        QVERIFY(davisAt < lines.indexOf(QStringLiteral("The de Vries Family")));
        QVERIFY(lines.indexOf(QStringLiteral("The de Vries Family")) < lines.indexOf(QStringLiteral("The Dole Family")));
        QVERIFY2(lines.contains(QStringLiteral("Home Phone: 555-0100")), qPrintable(lines.mid(davisAt, 12).join(QLatin1Char('/'))));
        // The head first, each person's first contact beside the name and one line per further one;
        // a person without contacts is left out, a Null first name gives a blank name.
        const QStringList davisContacts = lines.mid(davisAt + 2, 7);
        QCOMPARE(davisContacts, QStringList({"Bob (W) 555-0101", "(PM) 555-0102", "(H) bob@home.example", "(W) bob@work.example",
                                             "Carol (F) 555-0103", "(WM) 555-0104", "Category: Friends"}));
        QVERIFY(!pages.join(QString()).contains(QLatin1String("Quiet")));

        // Each page's header names its first and last family name.
        const QRegularExpression family(QStringLiteral("^The (.+) Family$"));
        // The expected header is worked out from the page itself: the first and the last "The ...
        // Family" on it. A page running from Davis to Levi 05 would need the line "Davis Levi 05";
        // a page with a single household would need its name twice.
        for (int p = 0; p < pages.size(); ++p) {
            QStringList names;
            for (const QString &line : directoryReportsLines(pages.at(p))) {
                const QRegularExpressionMatch match = family.match(line);
                if (match.hasMatch())
                    names << match.captured(1);
            }
            // Must come before first() and last(), which may not be called on an empty list.
            QVERIFY(!names.isEmpty());
            const QStringList pageLines = directoryReportsLines(pages.at(p));
            const QString header = names.first() + QLatin1Char(' ') + names.last();
            QVERIFY2(pageLines.contains(header), qPrintable(QStringLiteral("page %1: %2 in %3").arg(p + 1).arg(header, pageLines.mid(0, 6).join(QLatin1Char('/')))));
        }
    }

    void directoryInTheLanguagesOrder_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("lastNames"); // in the directory's order
        QTest::addColumn<QStringList>("sections");  // each name's section letter
        // Letters with marks sort and file as their base letters here: "Äpfelbaum" comes first,
        // under "A", and "Öztürk" under "O". Compared by character code, both would come after
        // "Zander".
        QTest::newRow("German") << "de_DE"
                                << QStringList{"Äpfelbaum", "Bäcker", "Brüning", "Çelik", "Öztürk", "Schäfer", "Schröder", "Yılmaz", "Zander"}
                                << QStringList{"A", "B", "B", "C", "O", "S", "S", "Y", "Z"};
        // Marks do not count ahead of the letters after them: "Écuyer" precedes "Eiffel" because c
        // precedes i, and "Bréchet" precedes "Brûlé" because e precedes u.
        QTest::newRow("French") << "fr_FR" << QStringList{"Bâtard", "Béranger", "Bréchet", "Brûlé", "Écuyer", "Eiffel"}
                                << QStringList{"B", "B", "B", "B", "E", "E"};
        QTest::newRow("English") << "en_US" << QStringList{"Adler", "Äpfelbaum", "Çelik", "de Vries", "Dole", "Öztürk"}
                                 << QStringList{"A", "A", "C", "D", "D", "O"};
    }
    // Households by the family name as the user's language sorts it, under the letter it files under
    // there, each letter once.
    void directoryInTheLanguagesOrder()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, lastNames);
        QFETCH(QStringList, sections);
        // Has to be in place before the report runs, and is a named local so that it lasts to the
        // end of the case.
        const DefaultLocale language(locale);
        DirectoryReportsDb t;
        // The households go in backwards, so a report that merely kept the order of insertion
        // would fail.
        for (auto name = lastNames.crbegin(); name != lastNames.crend(); ++name)
            t.person(t.household(QStringLiteral("The %1 Family").arg(*name)), 0, QStringLiteral("Ann"), *name);
        QStringList expected;
        for (qsizetype i = 0; i < lastNames.size(); ++i) {
            // A letter is expected just where it differs from the one before. The German row
            // starts "A", Äpfelbaum, "B", Bäcker, Brüning, "C".
            if (i == 0 || sections.at(i) != sections.at(i - 1))
                expected << sections.at(i);
            expected << QStringLiteral("The %1 Family").arg(lastNames.at(i));
        }

        const auto report = t.report(QStringLiteral("Family And Friends"), QString());
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        // Keeps single letters and household labels and drops the other texts of the page. A
        // letter printed twice or in the wrong place stays in the list and breaks the comparison.
        // The texts come from the document itself, so this case does not need pdftotext.
        const QRegularExpression entry(QStringLiteral("^(\\p{L}|The .+ Family)$"));
        QStringList shown;
        for (const QString &text : Fixture::texts(report->document()))
            if (entry.match(text).hasMatch())
                shown << text;
        QCOMPARE(shown, expected);
    }

    void countFilter_data()
    {
        QTest::addColumn<QString>("sqlWhere");
        QTest::addColumn<QString>("filter");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("party") << " Where Parties.PartyID = 3 " << " Where PartyID = 3 ";
        // The "Parties." before a column is dropped, but the same characters inside a quoted text
        // must stay. The doubled quote in O''Neil must not be taken for the end of that text.
        QTest::newRow("inside a literal") << " Where Parties.PartyID = 3 and Category = 'Parties.X O''Neil' "
                                          << " Where PartyID = 3 and Category = 'Parties.X O''Neil' ";
    }
    void countFilter()
    {
        QFETCH(QString, sqlWhere);
        QFETCH(QString, filter);
        QCOMPARE(RptGuestList::countFilter(sqlWhere), filter);
    }

    void guestListContacts_data()
    {
        QTest::addColumn<QString>("phone");
        // Each entry is one guest, the personal address before the bar and the business one after
        // it; "|" is a guest with neither.
        QTest::addColumn<QStringList>("addresses"); // personal|business per guest
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << "" << QStringList{"|"} << "";
        QTest::newRow("phone only") << "555-0100" << QStringList{"|"} << "555-0100 (H)\r\n";
        // The household's phone comes first, then guest by guest the personal and the business
        // address. Every line ends in a line break, the last one too, and an empty value leaves no
        // line at all.
        QTest::newRow("two guests with both") << "555-0100" << QStringList{"a@p|a@b", "b@p|b@b"}
                                              << "555-0100 (H)\r\na@p (PE)\r\na@b (BE)\r\nb@p (PE)\r\nb@b (BE)\r\n";
    }
    void guestListContacts()
    {
        QFETCH(QString, phone);
        QFETCH(QStringList, addresses);
        QFETCH(QString, text);
        QList<QPair<QString, QString>> pairs;
        for (const QString &pair : addresses)
            pairs.append({pair.section(QLatin1Char('|'), 0, 0), pair.section(QLatin1Char('|'), 1)});
        QCOMPARE(RptGuestList::contactText(phone, pairs), text);
    }

    // The Reports screen's "Last Name" sort orders a party's households as the user's language
    // sorts names.
    void guestListByLastNameInTheLanguagesOrder_data()
    {
        // The shared helper has to supply a "locale" column besides the one named here, as the
        // case fetches both.
        addLanguageOrderRows("lastNames");
    }
    void guestListByLastNameInTheLanguagesOrder()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, lastNames);
        const DefaultLocale language(locale);
        DirectoryReportsDb t;
        const qint32 party = t.party(QStringLiteral("Big Party"), QStringLiteral("The Adlers"), QDate(2027, 5, 1));
        // Inserted backwards, so the order of insertion cannot pass for the sorted one. Each
        // household has a single guest of type 0.
        for (auto name = lastNames.crbegin(); name != lastNames.crend(); ++name)
            t.invited(party, *name, {0});
        QStringList expected;
        for (const QString &name : std::as_const(lastNames))
            expected << QStringLiteral("The %1 Family").arg(name);
        const auto report = t.report(QStringLiteral("Guest List - without notes"), QString(), QStringLiteral("ORDER BY GuestNames.GLName"));
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        QStringList shown;
        // Texts that are not one of the expected labels are passed over; a label printed twice
        // would still make the lists differ.
        for (const QString &text : Fixture::texts(report->document()))
            if (expected.contains(text))
                shown << text;
        QCOMPARE(shown, expected);
    }

    void guestListParties_data()
    {
        QTest::addColumn<QString>("sqlWhere");
        QTest::addColumn<QString>("orderBy");
        QTest::newRow("two parties, unsorted") << " Where Category = 'Friends' " << "";
        // By last name alone the households run Adams, Baker, Young, which would put the small
        // party between the two halves of the big one. Each party must stay in one piece all the
        // same, the sort working inside it.
        QTest::newRow("two parties, by last name") << " Where Category = 'Friends' " << "ORDER BY GuestNames.GLName";
        QTest::newRow("no filter") << "" << "ORDER BY GuestNames.GLName";
    }
    void guestListParties()
    {
        KELVORA_NEEDS_TOOL("pdftotext");
        QFETCH(QString, sqlWhere);
        QFETCH(QString, orderBy);
        DirectoryReportsDb t;
        const qint32 big = t.party(QStringLiteral("Big Party"), QStringLiteral("The Adlers"), QDate(2027, 5, 1), QStringLiteral("Party note"));
        const qint32 small = t.party(QStringLiteral("Small Party"), QStringLiteral("The Bakers"), QDate(2027, 6, 1));
        t.invited(big, QStringLiteral("Adams"), {0, 1, 2});
        t.invited(big, QStringLiteral("Young"), {0, 2, 2});
        t.invited(small, QStringLiteral("Baker"), {0, 1});
        const auto report = t.report(QStringLiteral("Guest List - without notes"), sqlWhere, orderBy);
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        const QString text = directoryReportsPdfPages(report->document()).join(QLatin1Char('\n'));
        // Each party once, with its own counts: declined and unanswered guests count as well.
        QCOMPARE(text.count(QStringLiteral("Given By:")), 2);
        // The text is cut at the givers' names: from "The Adlers" up to "The Bakers" is the big
        // party, the rest the small one. The check of the order comes before the cut, which needs
        // a length that is not negative.
        const int bigAt = text.indexOf(QLatin1String("The Adlers"));
        const int smallAt = text.indexOf(QLatin1String("The Bakers"));
        QVERIFY(bigAt >= 0 && smallAt > bigAt);
        const QString bigPart = text.mid(bigAt, smallAt - bigAt);
        const QString smallPart = text.mid(smallAt);
        // Reads the number after a caption. A missing caption gives -1 and not 0, so the check for
        // no children in the small party cannot pass because nothing was printed.
        const auto figure = [](const QString &part, const char *caption) {
            const QRegularExpressionMatch m = QRegularExpression(QRegularExpression::escape(QLatin1String(caption)) + QStringLiteral("\\s+(\\d+)")).match(part);
            return m.hasMatch() ? m.captured(1).toInt() : -1;
        };
        // Types 0 and 1 count as adults and type 2 as children. {0, 1, 2} and {0, 2, 2} make 3
        // adults and 3 children; the small party's {0, 1} makes 2 and 0. Of the big party's six,
        // four attend, so a count of attending guests would differ.
        QCOMPARE(figure(bigPart, "Total # Invitees:"), 6);
        QCOMPARE(figure(bigPart, "# Adults:"), 3);
        QCOMPARE(figure(bigPart, "# Children:"), 3);
        QCOMPARE(figure(smallPart, "Total # Invitees:"), 2);
        QCOMPARE(figure(smallPart, "# Adults:"), 2);
        QCOMPARE(figure(smallPart, "# Children:"), 0);
        QVERIFY(bigPart.contains(QLatin1String("The Adams Family")) && bigPart.contains(QLatin1String("The Young Family")));
        QVERIFY(smallPart.contains(QLatin1String("The Baker Family")) && !smallPart.contains(QLatin1String("Young")));
        QVERIFY(bigPart.indexOf(QLatin1String("The Adams Family")) < bigPart.indexOf(QLatin1String("The Young Family")));
        // The party's notes in the header, and the household count of each row.
        QVERIFY(bigPart.contains(QRegularExpression(QStringLiteral("Notes:\\s+Party note"))));
        QVERIFY2(bigPart.contains(QRegularExpression(QStringLiteral("The Young Family\\s+3\\s+Youngs"))), qPrintable(bigPart));
    }

    // The guest list of a family whose locale writes its own digits: the header's counts, the dates
    // and every other figure of the page in those digits.
    void guestListInTheLocalesDigits_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char *name : {"mr_IN", "bn_BD", "fa_IR", "ar_KW"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void guestListInTheLocalesDigits()
    {
        KELVORA_NEEDS_TOOL("pdftotext");
        QFETCH(QString, locale);
        const DefaultLocale inLocale(locale);
        DirectoryReportsDb t;
        const qint32 big = t.party(QStringLiteral("Big Party"), QStringLiteral("The Adlers"), QDate(2027, 5, 1));
        t.invited(big, QStringLiteral("Adams"), {0, 1, 2});
        t.invited(big, QStringLiteral("Young"), {0, 2, 2});
        const auto report = t.report(QStringLiteral("Guest List - without notes"), QString(), QStringLiteral("ORDER BY GuestNames.GLName"));
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        const QString text = directoryReportsPdfPages(report->document()).join(QLatin1Char('\n'));
        // A default-constructed QLocale is the default locale, which inLocale has set above.
        const QLocale user;
        // The figure is matched as any run of non-blanks, because \d matches just the ASCII digits
        // unless Unicode properties are switched on.
        const QRegularExpression invitees(QStringLiteral("Total # Invitees:\\s+(\\S+)"));
        QCOMPARE(invitees.match(text).captured(1), LocaleText::number(6, user));
        const char32_t zero = user.zeroDigit().toUcs4().value(0);
        for (const char32_t c : text.toUcs4()) {
            // A digit's code less its value is the zero of its own set. The Devanagari six,
            // U+096C, gives U+0966; an ASCII "6" gives U+0030 and fails under that locale. Code
            // points are used instead of QChar, so a digit beyond 16 bits would be handled too.
            if (QChar::category(c) == QChar::Number_DecimalDigit)
                QVERIFY2(c - char32_t(QChar::digitValue(c)) == zero, qPrintable(text));
        }
    }

    void guestListNotes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("shown");
        QTest::newRow("with notes") << "Guest List - with notes" << true;
        QTest::newRow("without notes") << "Guest List - without notes" << false;
    }
    void guestListNotes()
    {
        KELVORA_NEEDS_TOOL("pdftotext");
        QFETCH(QString, name);
        QFETCH(bool, shown);
        DirectoryReportsDb t;
        const qint32 party = t.party(QStringLiteral("Noa's Bat Mitzvah"), QStringLiteral("The Levys"), QDate(2027, 5, 1),
                                     QStringLiteral("Kosher meals"));
        const qint32 group = t.invited(party, QStringLiteral("Cohen"), {0, 1});
        t.c.execute(QStringLiteral("UPDATE GroupIDs SET Notes = 'Needs a ride', HPhone = '555-0100' WHERE GroupID = ?"), {group});
        t.c.execute(QStringLiteral("UPDATE GuestNames SET PersonalEMail = GFName || '@home.example', BusinessEMail = GFName || "
                                   "'@work.example' WHERE GroupID = ?"),
                    {group});
        const auto report = t.report(name, QStringLiteral(" Where Parties.PartyID = %1 ").arg(party));
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        const QString text = directoryReportsPdfPages(report->document()).join(QLatin1Char('\n'));
        // The party's own notes stand in both reports; the household's notes make the difference
        // between the two.
        QCOMPARE(text.count(QStringLiteral("Kosher meals")), 1);
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("Notes:\\s+Kosher meals"))));
        QCOMPARE(text.count(QStringLiteral("Needs a ride")), shown ? 1 : 0);
        // Five contact lines, in their order.
        int at = 0;
        // Each search starts where the last one hit, so a line that is present but out of order is
        // not found.
        for (const char *line : {"555-0100 (H)", "P1@home.example (PE)", "P1@work.example (BE)", "P2@home.example (PE)",
                                 "P2@work.example (BE)"}) {
            const int found = text.indexOf(QLatin1String(line), at);
            QVERIFY2(found >= 0, qPrintable(QString::fromLatin1(line) + QLatin1Char('\n') + text));
            at = found;
        }
    }

    // The contact column shows every address whole on its line where it fits, and a longer one
    // broken only before a dot or its '@'.
    void guestListAddressesBreakBetweenTheirParts_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("the example of the fault") << "yosef.katz@example.com";
        QTest::newRow("a long name") << "miriam.katz.goldberg@example.com";
        QTest::newRow("a long domain") << "yosef@congregation.bethel.example.org";
        QTest::newRow("many parts") << "rabbi.yosef.katz.of.the.congregation@example.com";
    }
    void guestListAddressesBreakBetweenTheirParts()
    {
        QFETCH(QString, address);
        DirectoryReportsDb t;
        const qint32 party = t.party(QStringLiteral("Noa's Bat Mitzvah"), QStringLiteral("The Levys"), QDate(2027, 5, 1));
        const qint32 group = t.invited(party, QStringLiteral("Katz"), {0});
        t.c.execute(QStringLiteral("UPDATE GuestNames SET PersonalEMail = ? WHERE GroupID = ?"), {address, group});
        const auto report = t.report(QStringLiteral("Guest List - with notes"), QStringLiteral(" Where Parties.PartyID = %1 ").arg(party));
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        // The item's text is what contactText() makes for one personal address, with its mark and
        // closing line break.
        const QString contact = address + QStringLiteral(" (PE)\r\n");
        const std::optional<ReportDoc::TextItem> item = Fixture::find(report->document(), contact);
        QVERIFY(item);
        const QStringList lines = item->lines;
        // Joined again without blanks, the lines must give the address and its mark: nothing lost,
        // doubled or hyphenated at a break.
        QCOMPARE(lines.join(QString()).remove(QLatin1Char(' ')), QString(address + QStringLiteral("(PE)")));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QVERIFY2(ReportDoc::textWidth(lines.at(i), item->font) <= item->rect.width(), qPrintable(lines.join(QLatin1Char('|'))));
            // A line after the first must open with a dot or "@", unless it is the mark "(PE)"
            // moved down as a whole.
            if (i > 0 && lines.at(i) != QLatin1String("(PE)"))
                QVERIFY2(lines.at(i).startsWith(QLatin1Char('.')) || lines.at(i).startsWith(QLatin1Char('@')),
                         qPrintable(lines.join(QLatin1Char('|'))));
        }
        // Where the box is wide enough for the address, it must stand whole and alone on the first
        // line, with the mark below it.
        if (ReportDoc::textWidth(address, item->font) <= item->rect.width())
            QCOMPARE(lines.first(), address);
    }

    // Each household's name stands under the Guest heading and its rule, in Latin and in Hebrew.
    void guestListNamesUnderTheirHeading_data()
    {
        QTest::addColumn<QString>("label");
        QTest::newRow("Latin") << "The Cohen Family";
        QTest::newRow("Hebrew") << QString::fromUtf8("משפחת כהן");
    }
    void guestListNamesUnderTheirHeading()
    {
        QFETCH(QString, label);
        DirectoryReportsDb t;
        const qint32 party = t.party(QStringLiteral("Noa's Bat Mitzvah"), QStringLiteral("The Levys"), QDate(2027, 5, 1));
        const qint32 group = t.invited(party, QStringLiteral("Cohen"), {0});
        // Replaces the label that invited() gave, which is the one the list prints. The household
        // is in one party, so its GroupID picks a single row.
        t.c.execute(QStringLiteral("UPDATE PartyDetails SET FormalLabel = ? WHERE GroupID = ?"), {label, group});
        const auto report = t.report(QStringLiteral("Guest List - with notes"), QStringLiteral(" Where Parties.PartyID = %1 ").arg(party));
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        const std::optional<ReportDoc::TextItem> heading = Fixture::find(report->document(), QStringLiteral("Guest"));
        const std::optional<ReportDoc::TextItem> name = Fixture::find(report->document(), label);
        QVERIFY(heading && name);
        // The boxes are compared and not the ink, so the same check serves a text written from
        // right to left.
        QCOMPARE(name->rect.left(), heading->rect.left());
        QVERIFY(name->rect.right() <= heading->rect.right());
    }

    void guestListLongParty()
    {
        KELVORA_NEEDS_TOOL("pdftotext");
        DirectoryReportsDb t;
        const qint32 party = t.party(QStringLiteral("Big Party"), QStringLiteral("The Adlers"), QDate(2027, 5, 1));
        // Forty households of one guest each give the 40 invitees checked on each page. Two-digit
        // numbers make Guest40 the last one by text order too, so it must be on the last page.
        for (int i = 1; i <= 40; ++i)
            t.invited(party, QStringLiteral("Guest%1").arg(i, 2, 10, QLatin1Char('0')), {0});
        const auto report = t.report(QStringLiteral("Guest List - without notes"), QString(), QStringLiteral("ORDER BY GuestNames.GLName"));
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        const QStringList pages = directoryReportsPdfPages(report->document());
        QVERIFY(pages.size() >= 2);
        for (const QString &page : pages) {
            QCOMPARE(page.count(QStringLiteral("Given By:")), 1);
            QCOMPARE(page.count(QStringLiteral("Casual Names")), 1);
            // The party's counts on every page its header repeats on.
            QVERIFY2(page.contains(QRegularExpression(QStringLiteral("Total # Invitees:\\s+40\\b"))), qPrintable(page));
        }
        QVERIFY(pages.last().contains(QLatin1String("The Guest40 Family")));
    }
};

// The class is declared in no header, so it is made through this function. The object has no
// parent; whoever calls this owns it.
QObject *createDirectoryReportsTest()
{
    return new DirectoryReportsTest;
}

#include "tst_directoryreports.moc"
