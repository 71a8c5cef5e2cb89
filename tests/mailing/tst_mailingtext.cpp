// The texts and codes the mailing screens work out from their set-ups.

#include "mailing/model/mailingtext.h"
#include "platform/recordset.h"

#include <QTest>

// MailingText works on plain values here, so no database is needed: a Recordset built by hand
// stands in for the row of a set-up.
class TestMailingText : public QObject
{
    Q_OBJECT

private slots:
    void envelopeSummary_data()
    {
        QTest::addColumn<int>("units");
        QTest::addColumn<int>("contentPosition");
        QTest::addColumn<int>("returnPosition");
        QTest::addColumn<QString>("summary");
        const QString auto1 = QStringLiteral("   Auto Position (Centered)\r\n");
        // Position 0 means automatic: the margins are still in the row, but the summary leaves
        // them out. Position 1 prints them.
        QTest::newRow("#10 in inches, automatic")
            << 0 << 0 << 0
            << QStringLiteral("Envelope Dimensions:\r\n4.125 in. x 9.5 in.\r\nLabel Postion:\r\n") + auto1
                   + QStringLiteral("Return Address Position:\r\n   Auto Position (Top Left)");
        QTest::newRow("#10 in millimetres, automatic")
            << 1 << 0 << 0
            << QStringLiteral("Envelope Dimensions:\r\n104.8 mm x 241.3 mm\r\nLabel Postion:\r\n") + auto1
                   + QStringLiteral("Return Address Position:\r\n   Auto Position (Top Left)");
        QTest::newRow("return address placed, content automatic")
            << 0 << 0 << 1
            << QStringLiteral("Envelope Dimensions:\r\n4.125 in. x 9.5 in.\r\nLabel Postion:\r\n") + auto1
                   + QStringLiteral("Return Address Position:\r\n   Top Margin: 0.25 in.\r\n   Left Margin: 0.375 in.\r\n");
        QTest::newRow("both placed, millimetres")
            << 1 << 1 << 1
            << QStringLiteral("Envelope Dimensions:\r\n104.8 mm x 241.3 mm\r\nLabel Postion:\r\n   Top Margin: 50.8 mm\r\n"
                              "   Left Margin: 101.6 mm\r\nReturn Address Position:\r\n   Top Margin: 6.3 mm\r\n   Left Margin: 9.5 mm\r\n");
    }
    void envelopeSummary()
    {
        QFETCH(int, units);
        QFETCH(int, contentPosition);
        QFETCH(int, returnPosition);
        QFETCH(QString, summary);
        // Lengths are in twips, 1440 to the inch: 5940 / 1440 = 4.125 in., and times 25.4 that is
        // 104.775, shown as 104.8 mm. The 360 of the return margin is 0.25 in. or 6.35 mm,
        // expected as 6.3.
        const Recordset row({"UnitsOfMeasure", "Height", "Width", "ContentPosition", "ContentTopMargin", "ContentLeftMargin",
                             "ReturnAddressPosition", "ReturnTopMargin", "ReturnLeftMargin"},
                            {{units, 5940.0, 13680.0, contentPosition, 2880.0, 5760.0, returnPosition, 360.0, 540.0}});
        QCOMPARE(MailingText::envelopeSummary(row), summary);
    }

    void sheetLengths_data()
    {
        QTest::addColumn<int>("units");
        QTest::addColumn<QStringList>("shown");
        // 3780 / 1440 is 2.625, an exact half at two decimals, so it goes to the even 2.62. The
        // envelope summary above, by contrast, shows three decimals.
        QTest::newRow("inches, two decimals, halves to even") << 0 << QStringList{"1 in.", "2.62 in.", "8.5 x 11 in."};
        QTest::newRow("millimetres") << 1 << QStringList{"25.4 mm", "66.7 mm", "215.9 x 279.4 mm"};
    }
    void sheetLengths()
    {
        QFETCH(int, units);
        QFETCH(QStringList, shown);
        QCOMPARE((QStringList{MailingText::sheetLength(1440, units), MailingText::sheetLength(3780, units),
                              MailingText::pageSizeText(12240, 15840, units)}),
                 shown);
    }

    void styles_data()
    {
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<QString>("text");
        QTest::newRow("regular") << false << false << "Regular";
        QTest::newRow("bold") << true << false << "Bold";
        QTest::newRow("italic") << false << true << "Italic";
        QTest::newRow("both") << true << true << "Bold Italic";
    }
    void styles()
    {
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(QString, text);
        QCOMPARE(MailingText::styleText(bold, italic), text);
        // Both flags start out opposite to the expected result, so styleFlags has to write each of
        // them; leaving one untouched fails.
        bool b = !bold, i = !italic;
        MailingText::styleFlags(text, b, i);
        QCOMPARE(b, bold);
        QCOMPARE(i, italic);
        // The flags still hold the row's values, so the "both" row shows that bold gets cleared
        // and the "regular" row that italic gets set.
        MailingText::styleFlags(QStringLiteral("Oblique"), b, i); // anything else reads as italic
        QVERIFY(!b && i);
    }

    void colours()
    {
        // Red is the lowest byte, then green, then blue: 1 + 512 + 196608 = 197121. Three
        // different channel values make a swap of any two visible.
        QCOMPARE(MailingText::colourNumber(QColor(1, 2, 3)), 1 + 2 * 256 + 3 * 65536);
        QCOMPARE(MailingText::colourOf(1 + 2 * 256 + 3 * 65536), QColor(1, 2, 3));
    }

    void exportLines_data()
    {
        QTest::addColumn<QVariant>("label");
        QTest::addColumn<QString>("line");
        // Each CR LF pair turns into one tab, while the double space inside the line is kept.
        QTest::newRow("three lines") << QVariant("A\r\nB  C\r\nD") << "A\tB  C\tD";
        QTest::newRow("trailing line end") << QVariant("A\r\n") << "A\t";
        QTest::newRow("lone CR and LF stay") << QVariant("A\rB\nC") << "A\rB\nC";
        QTest::newRow("empty") << QVariant("") << "";
        QTest::newRow("null") << QVariant() << "";
    }
    void exportLines()
    {
        QFETCH(QVariant, label);
        QFETCH(QString, line);
        QCOMPARE(MailingText::exportLine(label), line);
        // Every label ends with CR LF, the last one too, so an empty or null label still takes up
        // a line: two of them give just "\r\n\r\n". The file is UTF-8 without a byte order mark.
        QCOMPARE(MailingText::exportFile({label, label}), (line + "\r\n" + line + "\r\n").toUtf8());
    }
};

// Gives other code a way to create the class, which is defined in this .cpp file. The object has
// no parent, so the caller owns it.
QObject *createMailingTextTest()
{
    return new TestMailingText;
}

#include "tst_mailingtext.moc"
