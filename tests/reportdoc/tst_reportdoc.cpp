#include "platform/printer.h"
#include "platform/printer_cups.h"
#include "reportdoc/pagemodel.h"
#include "reportdoc/renderer.h"
#include "reportdoc/richtext.h"
#include "reportdoc/textmetrics.h"

#include <QPageSize>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace ReportDoc;

namespace {

TextItem text(const QRectF &rect, const QString &content, HAlign align = HAlign::Left, int angle = 0)
{
    TextItem item;
    item.rect = rect;
    item.text = content;
    item.align = align;
    item.angle = angle;
    const QSizeF frame = angle == 900 ? rect.size().transposed() : rect.size();
    item.lines = ReportDoc::breakLines(content, item.font, frame.width());
    return item;
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The dark pixels' bounding box within area of image.
QRect inkIn(const QImage &image, const QRect &area)
{
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 140)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

} // namespace

class ReportDocTest : public QObject
{
    Q_OBJECT
private slots:
    void breakLines_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<double>("width");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << "" << 2000.0 << QStringList();
        QTest::newRow("fits") << "Adler" << 2000.0 << QStringList{"Adler"};
        QTest::newRow("line ends of every kind") << "a\r\nb\nc\rd" << 2000.0 << QStringList{"a", "b", "c", "d"};
        QTest::newRow("a last line end adds no line") << "555-1234 (H)\r\nann@example.com (PE)\r\n" << 5000.0
                                                      << QStringList{"555-1234 (H)", "ann@example.com (PE)"};
        QTest::newRow("an empty line in between stays") << "a\r\n\r\nb" << 2000.0 << QStringList{"a", "", "b"};
        QTest::newRow("no width breaks only at line ends") << "one two three" << 0.0 << QStringList{"one two three"};
    }
    void breakLines()
    {
        QFETCH(QString, content);
        QFETCH(double, width);
        QFETCH(QStringList, lines);
        QCOMPARE(ReportDoc::breakLines(content, FontSpec(), width), lines);
    }

    void wrapsAtWordsWithinTheWidth()
    {
        const FontSpec font;
        const QString sentence = QStringLiteral("The quick brown fox jumps over the lazy dog near the river bank");
        const double width = textWidth(sentence, font) / 3;
        const QStringList lines = ReportDoc::breakLines(sentence, font, width);
        QVERIFY(lines.size() >= 3 && lines.size() <= 5);
        for (const QString &line : lines) {
            QVERIFY(textWidth(line, font) <= width + 0.01);
            QVERIFY(!line.startsWith(QLatin1Char(' ')) && !line.endsWith(QLatin1Char(' ')));
        }
        QCOMPARE(lines.join(QLatin1Char(' ')), sentence);
        // A word wider than the box breaks anywhere rather than spill.
        const QStringList word = ReportDoc::breakLines(QStringLiteral("Supercalifragilistic"), font, 600);
        QVERIFY(word.size() > 1);
        QCOMPARE(word.join(QString()), QStringLiteral("Supercalifragilistic"));
    }

    void measuresInTwips()
    {
        // Ten-point text is about 200 twips from ascent to descent, whatever the screen.
        const FontSpec font;
        QVERIFY(textHeight(font) > 200 && textHeight(font) < 260);
        QVERIFY(lineSpacing(font) >= textHeight(font));
        FontSpec twenty = font;
        twenty.size = 20;
        QVERIFY(qAbs(textWidth(QStringLiteral("Kelvora"), twenty) - 2 * textWidth(QStringLiteral("Kelvora"), font)) < 20);
        QCOMPARE(textWidth(QStringLiteral("ab\r\nabcd"), font), textWidth(QStringLiteral("abcd"), font));
    }

    void rtf_data()
    {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("paragraphs and bold")
            << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1 Arial;}}\\f1\\fs28 Dear \\b Ann\\b0\\par See you}"
            << QStringList{"font-family:'Arial'", "font-size:14pt", "font-weight:bold", ">Ann<", "See you"}
            << QStringList{"fonttbl", "Times New Roman;"};
        QTest::newRow("colour, centred, underline")
            << "{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;}\\qc\\cf1\\ul Table 5\\ulnone}"
            << QStringList{"color:#ff0000", "text-align:center", "underline", "Table 5"} << QStringList{"colortbl"};
        QTest::newRow("escapes and code page")
            << "{\\rtf1 caf\\'e9 \\{x\\} back\\\\slash \\u8364? <b>}"
            << QStringList{QString::fromUtf8("café"), "{x}", "back\\slash", QString::fromUtf8("€"), "&lt;b&gt;"}
            << QStringList{"?", "<b>"};
        QTest::newRow("ignorable groups") << "{\\rtf1{\\*\\generator Writer;}{\\info{\\title T}}Body}"
                                          << QStringList{"Body"} << QStringList{"Writer", ">T<"};
        QTest::newRow("placeholders stay as typed") << "{\\rtf1 <Guest's Name Here>\\line <Table#>}"
                                                    << QStringList{"&lt;Guest's Name Here&gt;", "<br/>", "&lt;Table#&gt;"}
                                                    << QStringList{};
    }
    void rtf()
    {
        QFETCH(QString, rtf);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        QVERIFY(isRtf(rtf));
        const QString html = rtfToHtml(rtf);
        for (const QString &p : present)
            QVERIFY2(html.contains(p), qPrintable(p + QStringLiteral(" in ") + html));
        for (const QString &a : absent)
            QVERIFY2(!html.contains(a), qPrintable(a + QStringLiteral(" in ") + html));
    }

    void richTextGrowsWithItsParagraphs()
    {
        const QString one = toRichTextHtml(QStringLiteral("{\\rtf1\\fs24 One}"));
        const QString three = toRichTextHtml(QStringLiteral("{\\rtf1\\fs24 One\\par Two\\par Three}"));
        const double h1 = richTextHeight(one, 3000);
        const double h3 = richTextHeight(three, 3000);
        QVERIFY(h1 > 200 && h1 < 400); // 12 points is 240 twips
        QVERIFY(qAbs(h3 - 3 * h1) < 30);
        QVERIFY(toRichTextHtml(QStringLiteral("a < b")).contains(QStringLiteral("a &lt; b")));
    }

    void pdfOfPagesOfTheirOwnSize()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("poppler-utils are not installed");
        Document doc;
        doc.title = QStringLiteral("Model");
        Page letter;
        letter.size = QSizeF(12240, 15840);
        letter.items.append(text(QRectF(720, 720, 10800, 300), QStringLiteral("Left text")));
        letter.items.append(text(QRectF(720, 720, 10800, 300), QStringLiteral("Right text"), HAlign::Right));
        letter.items.append(text(QRectF(720, 1440, 10800, 300), QStringLiteral("Centred text"), HAlign::Center));
        letter.items.append(LineItem{QPointF(720, 1800), QPointF(11520, 1800), Qt::black, 15});
        letter.items.append(BoxItem{QRectF(720, 2000, 3000, 600), QColor(200, 200, 200), Qt::black, 15});
        letter.items.append(CheckBoxItem{QRectF(720, 3000, 195, 195), true});
        doc.pages.append(letter);
        Page envelope;
        envelope.size = QSizeF(13680, 5940);
        envelope.items.append(text(QRectF(5340, 2700, 4000, 800), QStringLiteral("Ann Adler\r\n12 Elm Street")));
        envelope.items.append(RichTextItem{QRectF(360, 360, 4000, 600), rtfToHtml(QStringLiteral("{\\rtf1\\fs20 From the Bakers}"))});
        doc.pages.append(envelope);

        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("model.pdf"));
        QCOMPARE(writePdf(doc, pdf), QString());
        const QString layout = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        const QStringList pages = layout.split(QLatin1Char('\f'));
        QVERIFY(pages.size() >= 2);
        QVERIFY2(QRegularExpression(QStringLiteral("Left text\\s{10,}Right text")).match(pages[0]).hasMatch(), qPrintable(pages[0]));
        QVERIFY(pages[0].contains(QStringLiteral("Centred text")));
        QVERIFY(QRegularExpression(QStringLiteral("Ann Adler\\s*\\n\\s*12 Elm Street")).match(pages[1]).hasMatch());
        QVERIFY(pages[1].contains(QStringLiteral("From the Bakers")));
        if (!QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) {
            const QString info = run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                                 QStringLiteral("-l"), QStringLiteral("2"), pdf});
            QVERIFY2(QRegularExpression(QStringLiteral("Page\\s+1 size:\\s+612 x 792 pts")).match(info).hasMatch(), qPrintable(info));
            QVERIFY2(QRegularExpression(QStringLiteral("Page\\s+2 size:\\s+684 x 297 pts")).match(info).hasMatch(), qPrintable(info));
        }
        QVERIFY(!writePdf(Document(), out.filePath(QStringLiteral("empty.pdf"))).isEmpty());
        QVERIFY(!QFile::exists(out.filePath(QStringLiteral("empty.pdf"))));
    }

    void renderedPictureShowsTurnedText()
    {
        Page page;
        page.size = QSizeF(5760, 5760); // four inches square
        FontSpec big;
        big.size = 24;
        TextItem upright = text(QRectF(360, 360, 4320, 720), QStringLiteral("WWWWWW"));
        upright.font = big;
        upright.lines = ReportDoc::breakLines(upright.text, big, upright.rect.width());
        TextItem turned = text(QRectF(4680, 1080, 720, 4320), QStringLiteral("WWWWWW"), HAlign::Left, 900);
        turned.font = big;
        turned.lines = ReportDoc::breakLines(turned.text, big, turned.rect.height());
        page.items.append(upright);
        page.items.append(turned);
        const QImage image = renderPage(page, 72); // 20 twips a dot
        QCOMPARE(image.size(), QSize(288, 288));
        const QRect flat = inkIn(image, QRect(0, 0, 230, 60));
        const QRect standing = inkIn(image, QRect(230, 50, 58, 238));
        QVERIFY(flat.width() > 3 * flat.height());
        QVERIFY(standing.height() > 3 * standing.width());
    }

    void printerObject()
    {
        FakePrinterBackend backend;
        backend.addPrinter({QStringLiteral("Office"),
                            {{QStringLiteral("Letter"), 1, QSizeF(12240, 15840)},
                             {QStringLiteral("A4"), 9, QSizeF(11906, 16838)},
                             {QStringLiteral("Envelope #10"), 20, QSizeF(5940, 13680)},
                             {QStringLiteral("Photo 4x6"), 257, QSizeF(5760, 8640)}},
                            {{QStringLiteral("Automatic"), 7}, {QStringLiteral("Manual feed"), 4}},
                            9},
                           true);
        backend.addPrinter({QStringLiteral("Labels"), {{QStringLiteral("Letter"), 1, QSizeF(12240, 15840)}}, {}, 1});

        ReportPrinter printer(backend);
        QCOMPARE(printer.deviceName(), QStringLiteral("Office"));
        QCOMPARE(printer.paperSize(), qint16(9));
        QCOMPARE(printer.paperWidth(), 11906.0);
        QCOMPARE(printer.paperSizes().size(), 4);
        QCOMPARE(printer.paperBins().size(), 2);
        QCOMPARE(printer.paperBins().at(1).id, 4);

        printer.setOrientation(2);
        QCOMPARE(printer.paperWidth(), 16838.0);
        QCOMPARE(printer.paperHeight(), 11906.0);
        printer.setPaperSize(20);
        QCOMPARE(printer.paperHeight(), 5940.0);
        printer.setOrientation(1);
        printer.setPaperSize(257); // the printer's own custom size
        QCOMPARE(printer.paperWidth(), 5760.0);
        printer.setPaperSize(256); // a custom size keeps what it is given
        printer.setPaperWidth(13680);
        printer.setPaperHeight(5940);
        QCOMPARE(printer.paperWidth(), 13680.0);
        QCOMPARE(printer.paperSize(), qint16(256));
        printer.setPaperSize(5); // a standard size the printer does not list
        QCOMPARE(printer.paperHeight(), 20160.0);

        try {
            printer.setDeviceName(QStringLiteral("Gone Printer"));
            QFAIL("an unknown printer was accepted");
        } catch (const PrinterError &error) {
            QCOMPARE(error.number(), 5707);
        }
        QCOMPARE(printer.deviceName(), QStringLiteral("Office"));
        printer.setDeviceName(QStringLiteral("Labels"));
        QCOMPARE(printer.paperBins().size(), 0);
        printer.setDeviceName(QString()); // the default printer
        QCOMPARE(printer.deviceName(), QStringLiteral("Office"));

        // A machine without printers still lays out on Letter.
        const FakePrinterBackend none;
        ReportPrinter nothing(none);
        QVERIFY(!nothing.hasPrinter());
        QCOMPARE(nothing.paperSize(), qint16(1));
        QCOMPARE(QSizeF(nothing.paperWidth(), nothing.paperHeight()), QSizeF(12240, 15840));
        QVERIFY(nothing.paperSizes().isEmpty());
        QVERIFY_THROWS_EXCEPTION(PrinterError, nothing.setDeviceName(QString()));
    }

    void paperNumbers_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QSizeF>("twips");
        QTest::newRow("Letter") << 1 << QSizeF(12240, 15840);
        QTest::newRow("Legal") << 5 << QSizeF(12240, 20160);
        QTest::newRow("A4") << 9 << QSizeF(11906, 16838);
        QTest::newRow("Envelope #10") << 20 << QSizeF(5940, 13680);
        QTest::newRow("DL") << 27 << QSizeF(6236, 12472);
        QTest::newRow("custom") << 256 << QSizeF();
    }
    void paperNumbers()
    {
        QFETCH(int, id);
        QFETCH(QSizeF, twips);
        QCOMPARE(PaperSizes::twips(id), twips);
        if (twips.isValid())
            QCOMPARE(PaperSizes::twips(PaperSizes::idOf(int(QPageSize::id(id)))), twips);
    }

    void binNumbers_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("id");
        QTest::newRow("automatic") << "auto" << 0 << 7;
        QTest::newRow("main tray") << "main" << 1 << 1;
        QTest::newRow("manual") << "manual" << 2 << 4;
        QTest::newRow("envelope") << "envelope" << 3 << 5;
        QTest::newRow("numbered tray") << "tray-3" << 4 << 260;
    }
    void binNumbers()
    {
        QFETCH(QString, keyword);
        QFETCH(int, index);
        QFETCH(int, id);
        QCOMPARE(CupsBins::idOf(keyword, index), id);
    }
};

QTEST_MAIN(ReportDocTest)
#include "tst_reportdoc.moc"
