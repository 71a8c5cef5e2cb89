/*
 * Checks the conversions between twips and what the user or a device sees: text in inches or
 * millimetres, typed numbers, and pixels at a given resolution. An inch is 1440 twips and a
 * millimetre counts as 56.7, and most conversions are table-driven with one row per rounding case.
 * The rounding rule differs by direction: shown and typed lengths round halves to even,
 * wholePixels rounds them away from zero, and screen sizes are cut off. A last test covers the
 * empty state and the setters of CDocument.
 */
#include "page_setup/model/cdocument.h"
#include "platform/twips.h"

#include <QTest>

class TwipsTest : public QObject
{
    Q_OBJECT
private slots:
    // A length as a field shows it: inches to 3 decimals (2 for a printer's paper sizes),
    // millimetres whole, halves to the even neighbour.
    void shown_data()
    {
        QTest::addColumn<double>("twips");
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("inchDecimals");
        QTest::addColumn<QString>("text");
        const int in = Twips::Inches, mm = Twips::Millimetres;
        // 12240 / 1440 is exactly 8.5, and trailing zeros are not shown.
        QTest::newRow("letter width in") << 12240.0 << in << 3 << "8.5";
        // 12240 / 56.7 is 215.87, which one decimal shows as 215.9.
        QTest::newRow("letter width mm") << 12240.0 << mm << 3 << "215.9";
        QTest::newRow("inch") << 1440.0 << in << 3 << "1";
        QTest::newRow("inch mm") << 1440.0 << mm << 3 << "25.4";
        // 1530 / 1440 is exactly 1.0625, halfway between 1.062 and 1.063, and the even last digit
        // wins. Sixteenths of an inch are exact in binary, so these rows are true ties and not
        // accidents of representation.
        QTest::newRow("1.0625 in half to even 1.062") << 1530.0 << in << 3 << "1.062";
        QTest::newRow("0.0625 in half to even 0.062") << 90.0 << in << 3 << "0.062";
        // 0.1875 lies between 0.187 and 0.188; here the even digit is the upper one, so a rule
        // that simply cut off would fail.
        QTest::newRow("0.1875 in half to even 0.188") << 270.0 << in << 3 << "0.188";
        QTest::newRow("0.3125 in half to even 0.312") << 450.0 << in << 3 << "0.312";
        QTest::newRow("1000 twips") << 1000.0 << in << 3 << "0.694";
        // 1530 / 56.7 is 26.98, which becomes 27.0 at one decimal and loses its zero.
        QTest::newRow("1530 twips mm") << 1530.0 << mm << 3 << "27";
        QTest::newRow("unrounded 1417.5 mm") << 1417.5 << mm << 3 << "25";
        QTest::newRow("centimetre") << 567.0 << mm << 3 << "10";
        QTest::newRow("zero") << 0.0 << in << 3 << "0";
        QTest::newRow("negative") << -1440.0 << in << 3 << "-1";
        QTest::newRow("large") << 14400000.0 << in << 3 << "10000";
        // With two decimals 1.0625 is no tie any more and simply goes down to 1.06.
        QTest::newRow("paper 1.0625 in to 1.06") << 1530.0 << in << 2 << "1.06";
        QTest::newRow("paper 0.125 in half to even 0.12") << 180.0 << in << 2 << "0.12";
        QTest::newRow("paper 0.375 in half to even 0.38") << 540.0 << in << 2 << "0.38";
        QTest::newRow("paper 4.125 in half to even 4.12") << 5940.0 << in << 2 << "4.12";
        QTest::newRow("paper A4 height") << 16838.0 << in << 2 << "11.69";
        QTest::newRow("paper A4 height mm") << 16838.0 << mm << 2 << "297";
    }
    void shown()
    {
        QFETCH(double, twips);
        QFETCH(int, unit);
        QFETCH(int, inchDecimals);
        QFETCH(QString, text);
        // The C locale fixes the decimal point, so the expected texts hold on any machine.
        QCOMPARE(Twips(twips).toText(unit, inchDecimals, QLocale::c()), text);
    }

    // The locale is passed in, not taken from the system, and the same one must be used to show
    // and to parse: "8,5" reads back as 8.5.
    void shownInTheUsersLocale()
    {
        const QLocale german(QLocale::German, QLocale::Germany);
        QCOMPARE(Twips(12240).toText(Twips::Inches, 3, german), QStringLiteral("8,5"));
        QCOMPARE(Twips(1530).toText(Twips::Inches, 3, german), QStringLiteral("1,062"));
        QCOMPARE(Twips(14400000).toText(Twips::Inches, 3, german), QStringLiteral("10000")); // no thousands separator
        double number = 0;
        QVERIFY(Units::parseNumber(QStringLiteral("8,5"), number, german));
        QCOMPARE(number, 8.5);
    }

    // A typed number back to twips: whole twips, halves to even, or unrounded.
    void typed_data()
    {
        QTest::addColumn<double>("number");
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("whole");
        QTest::addColumn<double>("unrounded");
        const int in = Twips::Inches, mm = Twips::Millimetres;
        // 216 * 56.7 is 12247.2, so whole twips give 12247.
        QTest::newRow("216 mm") << 216.0 << mm << 12247 << 12247.2;
        // 25 * 56.7 is 1417.5 and goes up to the even 1418, while 15 * 56.7 is 850.5 and goes down
        // to the even 850.
        QTest::newRow("25 mm half up to even") << 25.0 << mm << 1418 << 1417.5;
        QTest::newRow("15 mm half down to even") << 15.0 << mm << 850 << 850.5;
        // 1000 twips are shown as 0.694 in, but typing 0.694 gives 999.36 and so 999. Showing a
        // length and reading it back can therefore change it by a twip or so.
        QTest::newRow("0.694 in") << 0.694 << in << 999 << 999.36;
        QTest::newRow("0.188 in") << 0.188 << in << 271 << 270.72;
        QTest::newRow("8.5 in") << 8.5 << in << 12240 << 12240.0;
        QTest::newRow("negative") << -1.0 << in << -1440 << -1440.0;
    }
    void typed()
    {
        QFETCH(double, number);
        QFETCH(int, unit);
        QFETCH(int, whole);
        QFETCH(double, unrounded);
        QCOMPARE(Twips::wholeFromNumber(number, unit), whole);
        // The tolerance is needed because 56.7 has no exact binary form.
        QVERIFY(qAbs(Twips::fromNumber(number, unit).value() - unrounded) < 1e-9);
    }

    // A length on a screen or printer: 15 twips to a pixel at 96 dpi, whole pixels the nearest
    // (halves away from zero), and pixels back to twips unrounded.
    void pixels_data()
    {
        QTest::addColumn<double>("twips");
        QTest::addColumn<double>("dpi");
        QTest::addColumn<double>("pixels");
        QTest::addColumn<int>("whole");
        QTest::newRow("inch at 96 dpi") << 1440.0 << 96.0 << 96.0 << 96;
        QTest::newRow("worksheet width at 96 dpi") << 10110.0 << 96.0 << 674.0 << 674;
        // Pixels are twips * dpi / 1440, so 200 twips at 96 dpi are 13.33 pixels and 13 whole
        // ones.
        QTest::newRow("a third up") << 200.0 << 96.0 << 200.0 / 15 << 13;
        QTest::newRow("two thirds up") << 100.0 << 96.0 << 100.0 / 15 << 7;
        // 7.5 twips are half a pixel and become 1, where rounding to even would give 0; the
        // negative row mirrors it.
        QTest::newRow("half away from zero") << 7.5 << 96.0 << 0.5 << 1;
        QTest::newRow("negative half away from zero") << -7.5 << 96.0 << -0.5 << -1;
        // At 120 dpi a pixel is 12 twips, so the same 200 twips are 16.67 pixels and round to 17.
        QTest::newRow("at 120 dpi") << 200.0 << 120.0 << 200.0 / 12 << 17;
        QTest::newRow("printer at 600 dpi") << 12240.0 << 600.0 << 5100.0 << 5100;
        QTest::newRow("zoom 75% at 96 dpi") << 0.75 << 96.0 << 0.05 << 0;
    }
    void pixels()
    {
        QFETCH(double, twips);
        QFETCH(double, dpi);
        QFETCH(double, pixels);
        QFETCH(int, whole);
        QCOMPARE(Twips(twips).pixels(dpi), pixels);
        QCOMPARE(Twips(twips).wholePixels(dpi), whole);
        // The way back starts from the unrounded pixels; starting from the whole ones, 200 twips
        // would return as 195.
        QCOMPARE(Twips::fromPixels(pixels, dpi).value(), twips);
    }

    // The screens' fixed sizes in twips: whole pixels at screen resolution are the twips over 15,
    // the rest cut off toward zero, as the sizes were laid out.
    void screenPixels_data()
    {
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("pixels");
        QTest::newRow("whole pixels") << 3375 << 225;
        QTest::newRow("a twip short of a pixel") << 14 << 0;
        QTest::newRow("a twip short of two pixels") << 29 << 1;
        // -29 / 15 is -1.93, and cutting toward zero gives -1; rounding down would give -2.
        QTest::newRow("a twip short of minus two pixels") << -29 << -1;
        QTest::newRow("longest length") << 22 * 1440 << 2112;
        const int largest = std::numeric_limits<qint32>::max();
        // Integer division also cuts toward zero, so it can state the expected value: 143165576.
        QTest::newRow("largest whole twips") << largest << largest / 15;
    }
    void screenPixels()
    {
        QFETCH(int, twips);
        QFETCH(int, pixels);
        // The cast to int does the cutting off. wholePixels would round instead and turn 14 twips
        // into 1 pixel.
        QCOMPARE(int(Twips(twips).pixels(Twips::screenDpi)), pixels);
    }

    void unreadableText()
    {
        // Starts at 7 so that the blank text can be seen to set the number to 0 and not merely to
        // leave it alone.
        double number = 7;
        QVERIFY(Units::parseNumber(QStringLiteral("  "), number, QLocale::c()));
        QCOMPARE(number, 0.0);
        QVERIFY(!Units::parseNumber(QStringLiteral("abc"), number, QLocale::c()));
        // 1e12 inches are far beyond 32 bits, and the result stops at the largest value instead of
        // wrapping round.
        QCOMPARE(Twips::wholeFromNumber(1e12, Twips::Inches), std::numeric_limits<qint32>::max());
    }

    void newDocumentIsEmpty()
    {
        const CDocument doc;
        QCOMPARE(doc.Orientation(), 0);
        QCOMPARE(doc.PaperSize(), 0);
        QCOMPARE(doc.LabelID(), 0);
        QCOMPARE(doc.Height(), Twips(0));
        QVERIFY(doc.PrinterName().isEmpty());
        QVERIFY(!doc.MultiplePerPage());
        CDocument changed;
        // Negative and fractional values are kept as given, so the setters neither clamp nor
        // round.
        changed.setLabelID(-1);
        changed.setTextAngle(45);
        changed.setLeftMargin(Twips(-10.5));
        QCOMPARE(changed.LabelID(), -1);
        QCOMPARE(changed.TextAngle(), 45);
        QCOMPARE(changed.LeftMargin().value(), -10.5);
        QVERIFY(!(changed == doc));
    }
};

QObject *createTwipsTest()
{
    return new TwipsTest;
}

#include "tst_twips.moc"
