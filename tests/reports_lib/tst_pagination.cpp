/*
 * Checks on which page, and where on it, the report engine puts group headers and rows when a
 * group is kept together, repeated on new pages or laid out in columns. Each data row picks these
 * settings, the group sizes and one text with its expected place; the test then builds a report
 * over generated rows, runs it and looks the text up on the finished page. Group headers and
 * detail rows are all 1,000 high, so an expected top is 1,120 plus 1,000 for each such section
 * above it in the same column.
 */
#include "fixtures.h"

#include "reports_lib/engine.h"

#include <QTest>

using namespace Engine;

namespace {

// Letter paper, 720 margins, a page header of 400: the body runs from 1,120 to 15,120, room for
// fourteen sections of 1,000. Two columns share the 10,800 of print width: 5,400 each.
constexpr double paginationBodyTop = 1120;
constexpr double paginationSecondColumn = 720 + 5400;

// Groups "A", "B", ... of the given sizes: a header "Header A" and rows "a1", "a2", ... each
// 1,000 high.
Recordset paginationRows(const QList<int> &sizes)
{
    // Groups follow one another without mixing: {12, 2} gives fourteen rows, a1 to a12 and then b1
    // and b2. A size of 0 adds no row, so that letter is left out.
    QList<QVariantList> rows;
    for (int g = 0; g < sizes.size(); ++g) {
        const QString letter(QChar(u'A' + g));
        for (int i = 1; i <= sizes.at(g); ++i)
            rows.append(QVariantList{letter, QStringLiteral("Header ") + letter, letter.toLower() + QString::number(i)});
    }
    // These names must match the ones the test gives to addGroup and to its two fields.
    return Recordset(QStringList{QStringLiteral("Grp"), QStringLiteral("Heading"), QStringLiteral("Item")}, rows);
}

} // namespace

// Q_OBJECT in a .cpp file needs the .moc include at the end, or the class does not link.
class PaginationTest : public QObject
{
    Q_OBJECT
private slots:
    void textLandsOnItsPage_data()
    {
        // Each row below must stream its values in this order and with these types, and QFETCH
        // must name the same types again.
        QTest::addColumn<int>("keep"); // KeepTogether
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("across");
        QTest::addColumn<QList<int>>("groups");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("page");    // 0-based
        // With -1 the test stops once the text is found missing, so left is not compared in those
        // rows.
        QTest::addColumn<double>("top");  // -1: not on that page
        QTest::addColumn<double>("left");

        const int none = int(KeepTogether::None);
        const int first = int(KeepTogether::FirstDetail);
        const int whole = int(KeepTogether::WholeGroup);
        // Header A and twelve rows fill thirteen of the fourteen places, which leaves one at 1,120
        // + 13,000 = 14,120. It holds Header B but not b1 as well.
        const QList<int> orphan{12, 2}; // "Header B" would be the last thing on page 1
        QTest::newRow("header alone at the bottom without keeping")
            << none << false << 1 << false << orphan << "Header B" << 0 << 14120.0 << 720.0;
        QTest::newRow("header kept with its first detail leaves page 1")
            << first << false << 1 << false << orphan << "Header B" << 0 << -1.0 << 720.0;
        QTest::newRow("kept header starts page 2")
            << first << false << 1 << false << orphan << "Header B" << 1 << paginationBodyTop << 720.0;
        QTest::newRow("its first detail under it") << first << false << 1 << false << orphan << "b1" << 1 << 2120.0 << 720.0;

        // Header A and eight rows end at 10,120. Split, Header B and b1 to b4 take the five places
        // left, b4 at 14,120; moved whole, b5 lands at 1,120 + 5,000 = 6,120.
        const QList<int> fits{8, 5}; // group B (6,000) does not fit in the 5,000 left
        QTest::newRow("first detail only: group split") << first << false << 1 << false << fits << "b4" << 0 << 14120.0 << 720.0;
        QTest::newRow("whole group moves to page 2") << whole << false << 1 << false << fits << "Header B" << 1 << paginationBodyTop << 720.0;
        QTest::newRow("whole group: its last row") << whole << false << 1 << false << fits << "b5" << 1 << 6120.0 << 720.0;
        QTest::newRow("whole group: nothing of it on page 1") << whole << false << 1 << false << fits << "b1" << 0 << -1.0 << 720.0;

        // Keeping B whole cannot succeed, so it starts on a new page and then breaks as usual:
        // Header B and b1 to b13 fill page 2, and b14 opens page 3.
        const QList<int> tall{3, 16}; // group B (17,000) is taller than a page
        QTest::newRow("tall group starts a page") << whole << false << 1 << false << tall << "Header B" << 1 << paginationBodyTop << 720.0;
        QTest::newRow("tall group fills that page") << whole << false << 1 << false << tall << "b13" << 1 << 14120.0 << 720.0;
        QTest::newRow("tall group flows on") << whole << false << 1 << false << tall << "b14" << 2 << paginationBodyTop << 720.0;

        // Page 1 takes the header and a1 to a13. A repeated header costs each later page one
        // place, so page 2 ends with a26, not a27, and a27 comes under the header on page 3.
        const QList<int> longGroup{30};
        QTest::newRow("not repeated") << first << false << 1 << false << longGroup << "Header A" << 1 << -1.0 << 720.0;
        QTest::newRow("not repeated: rows at the top") << first << false << 1 << false << longGroup << "a14" << 1 << paginationBodyTop << 720.0;
        QTest::newRow("repeated on page 2") << first << true << 1 << false << longGroup << "Header A" << 1 << paginationBodyTop << 720.0;
        QTest::newRow("rows under the repeat") << first << true << 1 << false << longGroup << "a14" << 1 << 2120.0 << 720.0;
        QTest::newRow("repeated on page 3") << first << true << 1 << false << longGroup << "Header A" << 2 << paginationBodyTop << 720.0;
        QTest::newRow("rows under the repeat on page 3") << first << true << 1 << false << longGroup << "a27" << 2 << 2120.0 << 720.0;

        // Within the columns, the first takes Header A and a1 to a13, the second a14 to a16, so
        // Header B is fourth there, at 4,120. Across the columns, Header A takes the top of both,
        // and each column has thirteen places from 2,120 down.
        const QList<int> twoColumns{16, 2};
        QTest::newRow("header in a column") << first << false << 2 << false << twoColumns << "Header B" << 0 << 4120.0 << paginationSecondColumn;
        QTest::newRow("header across the columns") << first << false << 2 << true << twoColumns << "Header A" << 0 << paginationBodyTop << 720.0;
        QTest::newRow("rows in columns under it") << first << false << 2 << true << twoColumns << "a14" << 0 << 2120.0 << paginationSecondColumn;
        // The block of A's columns reaches the bottom: B's header goes on with its rows.
        QTest::newRow("next header across, on a new page") << first << false << 2 << true << twoColumns << "Header B" << 1 << paginationBodyTop << 720.0;
        QTest::newRow("its rows in the first column") << first << false << 2 << true << twoColumns << "b1" << 1 << 2120.0 << 720.0;
        // The same shortage as in orphan, but the next free place is the second column of the same
        // page, so the page stays 0.
        const QList<int> columnOrphan{12, 2};
        QTest::newRow("kept header moves to the next column")
            << first << false << 2 << false << columnOrphan << "Header B" << 0 << paginationBodyTop << paginationSecondColumn;
        QTest::newRow("with its first detail") << first << false << 2 << false << columnOrphan << "b1" << 0 << 2120.0 << paginationSecondColumn;
    }
    void textLandsOnItsPage()
    {
        QFETCH(int, keep);
        QFETCH(bool, repeat);
        QFETCH(int, columns);
        QFETCH(bool, across);
        QFETCH(QList<int>, groups);
        QFETCH(QString, text);
        QFETCH(int, page);
        QFETCH(double, top);
        QFETCH(double, left);

        Engine::Report report(QStringLiteral("fixPagination"));
        report.dataControl().setRecordset(paginationRows(groups));
        report.pageHeader().height = 400;
        Fixture::label(report.pageHeader(), QStringLiteral("lblTitle"), QStringLiteral("Title"), 0, 0, 3000);
        const Engine::Report::Group group = report.addGroup(QStringLiteral("ghGroup"), QStringLiteral("gfGroup"), QStringLiteral("Grp"));
        group.header->height = 1000;
        // The column carries the enum as an int, so it is cast back here.
        group.header->keepTogether = KeepTogether(keep);
        group.header->repeatOnNewPage = repeat;
        group.header->acrossColumns = across;
        Fixture::field(*group.header, QStringLiteral("txtHeading"), QStringLiteral("Heading"), 0, 0, 2000);
        report.detail().height = 1000;
        report.detail().columnCount = columns;
        Fixture::field(report.detail(), QStringLiteral("txtItem"), QStringLiteral("Item"), 0, 0, 2000);
        QVERIFY2(report.run(), qPrintable(report.errorText()));

        const ReportDoc::Document &doc = report.document();
        // Guards the at() below, and keeps a text expected to be missing from passing because its
        // page does not exist.
        QVERIFY(page < doc.pageCount());
        // Held in a local so that the page outlives the item pointer looked up in it.
        const ReportDoc::Page shown = doc.pages.at(page);
        const ReportDoc::TextItem *item = shown.findText(text);
        if (top < 0) {
            // The message can be built even when the check passes, and item is null then, hence
            // the test inside it.
            QVERIFY2(!item, qPrintable(QStringLiteral("at %1").arg(item ? item->rect.top() : 0)));
            return;
        }
        QVERIFY(item);
        QCOMPARE(item->rect.top(), top);
        QCOMPARE(item->rect.left(), left);
    }
};

// The object has no parent, so the caller has to delete it.
QObject *createPaginationTest() { return new PaginationTest; }

#include "tst_pagination.moc"
