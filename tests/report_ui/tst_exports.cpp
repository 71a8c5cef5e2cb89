/*
 * Exports small documents as text, PDF, RTF, HTML and xlsx and reads the written files back to
 * compare them with what the documents show. Free helpers build documents and parse RTF and HTML,
 * while the spreadsheet checks go through unzip and sheet readers declared elsewhere. The tests
 * write into temporary folders and take an empty string from an exporter as success, any other
 * string as a failure. Tests that change the process's locale or environment put it back through
 * scope guards, since a failed check leaves the function early.
 */
#include "uifixtures.h"

#include "platform/dbvalue.h"
#include "platform/module3.h"
#include "platform/money.h"
#include "report_ui/model/reportexport.h"
#include "reportdoc/richdocument.h"
#include "reportdoc/rtf.h"
#include "reports_lib/reportformat.h"
#include "support/testsupport.h"
#include "support/xlsxsheet.h"

#include <QBuffer>
#include <QDate>
#include <QLocale>
#include <QScopeGuard>
#include <QImage>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>
#include <clocale>
#include <sys/stat.h>
#include <cstdio>

using ReportExport::TextOptions;

namespace {

// A file that cannot be opened and an empty file both give an empty array. Callers therefore have
// to compare with, or look for, content that is known not to be empty.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A line with texts starting at the given columns.
QString columns(const QList<std::pair<int, QString>> &texts)
{
    QString line;
    for (const auto &[column, text] : texts) {
        // Pads from the present end of the line up to the column, so the texts must come in
        // ascending column order. For {6, "Household"}, {30, "City"} it writes 6 blanks, 9 letters
        // to reach 15, then 15 more blanks. A column already passed adds no blanks, and the text
        // then follows directly on the one before.
        line += QString(column - line.size(), QLatin1Char(' '));
        line += text;
    }
    return line;
}

// ---- an RTF reader for the test: plain text by paragraphs, group balance, sections ----

struct RtfRead
{
    bool balanced = true;
    QStringList paragraphs; // non-empty paragraphs, in order
    // Starts at one because \sect stands between sections: a file with a single \sect has two.
    int sections = 1;
};

// Walks the bytes once and keeps a stack that says, for each open group, whether its text is
// hidden. Only unhidden text reaches the current paragraph, so tables of fonts, colours and
// picture data do not mix with the texts compared. It knows just the control words these tests
// need; other words are passed over without effect.
RtfRead readRtf(const QByteArray &rtf)
{
    // Groups opened by these words hold data or settings, not running text. A shape is in the list
    // too, because its properties are text in the RTF syntax; the words of a text box inside it
    // are let through again by shptxt.
    static const QSet<QByteArray> destinations = {"fonttbl", "colortbl", "info", "pict", "shp", "stylesheet"};
    RtfRead out;
    // The bottom entry stands for the level outside all groups and is never removed, so back() is
    // valid at all times and a size of one means that no group is open.
    QList<bool> skip{false};
    QString current;
    qsizetype i = 0;
    auto paragraph = [&] {
        // Empty paragraphs are dropped, so that two \par in a row do not add an entry to the list.
        if (!current.isEmpty())
            out.paragraphs.append(current);
        current.clear();
    };
    while (i < rtf.size()) {
        const char c = rtf.at(i);
        if (c == '{') {
            // A group begins with the state of the group around it, which is what keeps everything
            // nested in a hidden group hidden. Changing back() later affects this group alone, and
            // its closing brace brings the outer state back.
            skip.append(skip.back());
            // A group that opens with \* may be ignored by readers that do not know it, and is
            // hidden here from the start. The two characters are only looked at; the loop meets
            // them next and steps over them as a control symbol.
            if (rtf.mid(i + 1, 2) == "\\*")
                skip.back() = true;
            ++i;
        } else if (c == '}') {
            // A closing brace with no partner is recorded but leaves the bottom entry in place,
            // since an empty stack would make the next back() invalid.
            if (skip.size() <= 1)
                out.balanced = false;
            else
                skip.removeLast();
            ++i;
        } else if (c == '\\') {
            // A backslash as the last byte yields a null character here, which falls to the last
            // branch and ends the loop.
            const char next = i + 1 < rtf.size() ? rtf.at(i + 1) : '\0';
            if (next == '\\' || next == '{' || next == '}') {
                if (!skip.back())
                    current += QLatin1Char(next);
                i += 2;
            } else if (next == '\'') {
                // The two hex digits are used directly as the character's code, so \'e9 gives
                // U+00E9. The step of four covers the backslash, the quote and both digits.
                if (!skip.back())
                    current += QChar(rtf.mid(i + 2, 2).toInt(nullptr, 16));
                i += 4;
            } else if (std::isalpha(uchar(next))) {
                qsizetype j = i + 1;
                while (j < rtf.size() && std::isalpha(uchar(rtf.at(j))))
                    ++j;
                const QByteArray word = rtf.mid(i + 1, j - i - 1);
                qsizetype k = j;
                if (k < rtf.size() && (rtf.at(k) == '-' || std::isdigit(uchar(rtf.at(k))))) {
                    ++k;
                    while (k < rtf.size() && std::isdigit(uchar(rtf.at(k))))
                        ++k;
                }
                // A word without a number gives an empty slice, which converts to 0.
                const int number = rtf.mid(j, k - j).toInt();
                if (k < rtf.size() && rtf.at(k) == ' ')
                    ++k;
                // The position moves on before the word is acted upon, so the continue for hidden
                // groups below cannot stall the loop.
                i = k;
                // Has to be tested before the hidden state, because a text box lies inside a
                // hidden shape group and this word is what makes its contents count again. The
                // change lasts until the group that holds the word closes.
                if (word == "shptxt") { // the text of a text box
                    skip.back() = false;
                } else if (destinations.contains(word)) {
                    skip.back() = true;
                } else if (skip.back()) {
                    continue;
                } else if (word == "par") {
                    paragraph();
                } else if (word == "line") {
                    current += QLatin1Char('\n');
                } else if (word == "tab") {
                    current += QLatin1Char('\t');
                } else if (word == "sect") {
                    ++out.sections;
                } else if (word == "u") {
                    current += QChar(ushort(qint16(number)));
                    if (i < rtf.size() && rtf.at(i) == '?') // the stand-in for readers without Unicode
                        ++i;
                }
            } else {
                // Any other control symbol is a backslash and one character. Both are passed over,
                // and nothing is added to the text.
                i += 2;
            }
        } else {
            // Line breaks in the raw file only lay out the RTF source. Breaks that count as text
            // come from \par and \line.
            if (c != '\r' && c != '\n' && !skip.back())
                current += QLatin1Char(c);
            ++i;
        }
    }
    // Too many opening braces show only here, as entries left above the bottom one; too many
    // closing braces were noted in the loop.
    if (skip.size() != 1)
        out.balanced = false;
    // Text after the last \par, or in a file without one, would otherwise be lost.
    paragraph();
    return out;
}

// Guests with a box ticked when they came, an empty note, and a heading turned a quarter.
ReportDoc::Document attendanceDocument()
{
    auto text = [](double left, double top, const QString &content) {
        ReportDoc::TextItem item;
        item.rect = QRectF(left, top, 1200, 270);
        item.text = content;
        // An empty text gets no lines at all, not one empty line, so it differs from a text that
        // shows something.
        item.lines = content.isEmpty() ? QStringList() : QStringList{content};
        return item;
    };
    ReportDoc::Page page;
    page.size = QSizeF(12240, 15840);
    page.items.append(text(720, 720, QStringLiteral("Guest")));
    page.items.append(text(3600, 720, QStringLiteral("Came")));
    page.items.append(text(5000, 720, QStringLiteral("Note")));
    ReportDoc::TextItem side = text(9000, 720, QStringLiteral("Side"));
    // Angles are in tenths of a degree, so 900 is a quarter turn. It runs counter-clockwise, which
    // the RTF check expects to find as 270 degrees clockwise.
    side.angle = 900;
    page.items.append(side);
    page.items.append(text(720, 1020, QStringLiteral("Ann")));
    page.items.append(ReportDoc::CheckBoxItem{QRectF(3600, 1020, 195, 195), true});
    page.items.append(text(5000, 1020, QStringLiteral("late")));
    page.items.append(text(720, 1320, QStringLiteral("Ben")));
    page.items.append(ReportDoc::CheckBoxItem{QRectF(3600, 1320, 195, 195), false});
    page.items.append(text(5000, 1320, QString()));
    // This row has a name and nothing else, neither a box nor a note, unlike Ben's row above with
    // its cleared box and empty note. The exports are expected to show both rows alike beyond the
    // name.
    page.items.append(text(720, 1620, QStringLiteral("Cy")));
    ReportDoc::Document document;
    document.pages.append(page);
    return document;
}

// ---- the HTML's texts ----

struct HtmlRead
{
    QString error;
    int pages = 0;
    QStringList texts;
    QStringList pictures;
};

// Expects the reader to stand on the start tag of the element and leaves it on the matching end
// tag. The depth starts at one for that element, so nested tags are passed through and their text
// is kept. Malformed input also ends the loop, because the reader then reports its end.
QString innerText(QXmlStreamReader &xml)
{
    QString out;
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("br"))
                out += QLatin1Char('\n');
            ++depth;
        } else if (xml.isEndElement()) {
            --depth;
        } else if (xml.isCharacters()) {
            out += xml.text();
        }
    }
    return out;
}

// Reads the page with an XML parser, so markup that is not well-formed XML shows up as an error. A
// page's div is only counted and the loop then goes on into its children, while a text's div or
// paragraph is consumed whole by innerText. A paragraph inside a text div is thus not listed a
// second time.
HtmlRead readHtml(const QByteArray &html)
{
    HtmlRead out;
    QXmlStreamReader xml(html);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QString kind = xml.attributes().value(QLatin1String("class")).toString();
        if (xml.name() == QLatin1String("div") && kind == QLatin1String("page"))
            ++out.pages;
        else if (xml.name() == QLatin1String("div") && kind == QLatin1String("t"))
            out.texts.append(innerText(xml));
        else if (xml.name() == QLatin1String("p"))
            out.texts.append(innerText(xml));
        else if (xml.name() == QLatin1String("img"))
            out.pictures.append(xml.attributes().value(QLatin1String("src")).toString());
    }
    if (xml.hasError())
        out.error = xml.errorString();
    return out;
}

// A one-page document of one text, exported; the workbook's path (in a folder that lives as long as the test run).
QString exportsOneCell(const QString &text)
{
    // Static, so that the folder outlives this call and the returned path can still be read by the
    // caller. The counter gives each call a file name of its own within it.
    static QTemporaryDir dir;
    static int n = 0;
    ReportDoc::Document document;
    ReportDoc::Page page;
    page.size = QSizeF(12240, 15840);
    ReportDoc::TextItem item;
    item.rect = QRectF(720, 720, 2000, 270);
    item.text = text;
    item.lines = QStringList{text};
    page.items.append(item);
    document.pages.append(page);
    const QString path = dir.filePath(QStringLiteral("one%1.xlsx").arg(++n));
    // An exporter's message is reduced to an empty path here, so the text of the error does not
    // reach the caller.
    if (!ReportExport::writeXlsx(document, path).isEmpty())
        return QString();
    return path;
}

} // namespace

class ExportsTest : public QObject
{
    Q_OBJECT
private slots:
    // The expected lines are written once with bars between the fields and turned into each
    // variant by the lambda below. The first page has nine lines and the second four, and each
    // line carries four bars for its five columns.
    void textExport_data()
    {
        QTest::addColumn<QString>("fieldDelimiter");
        QTest::addColumn<QString>("pageDelimiter");
        QTest::addColumn<bool>("suppress");
        QTest::addColumn<QString>("expected");
        const QString dash = QStringLiteral("\u2013");
        // Every line has a field for each of the five columns (720, 3600, 6480, the check box at
        // 6800, 9000), empty where it shows nothing; the ticked box is an "X".
        const QStringList page1 = {QStringLiteral("Guest List %1 December||||").arg(dash),
                                   QStringLiteral("Household|City|Age||"),
                                   QStringLiteral("Adler & Sons {Ltd}|Boston|10||"),
                                   QStringLiteral("Zo\u00eb \\ Cohen|Tel Aviv \u05e9\u05dc\u05d5\u05dd|30||"),
                                   QStringLiteral("Dayan||40||"),
                                   QStringLiteral("||||"),
                                   QStringLiteral("Eban|Line one||X|"),
                                   QStringLiteral("|Line two|||"),
                                   QStringLiteral("Date Printed: 12/12/2026||||1 of 2")};
        const QStringList page2 = {QStringLiteral("Feld|Austin|60||"), QStringLiteral("Bold note||||"),
                                   QStringLiteral("Second paragraph||||"),
                                   QStringLiteral("Date Printed: 12/12/2026||||2 of 2")};
        // The order of steps matters. Blank lines are found by their four bars, so they must go
        // before the bars are replaced. The page line is set between the two pages only, not after
        // the last, and an empty one adds no line at all.
        auto delimited = [&](const QString &delimiter, const QString &pageLine, bool suppress) {
            QStringList lines = page1;
            if (suppress)
                lines.removeAll(QStringLiteral("||||"));
            if (!pageLine.isEmpty())
                lines << pageLine;
            lines << page2;
            return lines.join(QLatin1Char('\n')).replace(QLatin1Char('|'), delimiter) + QLatin1Char('\n');
        };
        QTest::newRow("bar, page line, blank lines kept") << "|" << "----" << false << delimited("|", "----", false);
        QTest::newRow("tab, no page line, blank lines left out") << "\t" << "" << true << delimited("\t", "", true);
        QTest::newRow("delimiters taken as typed, blanks included")
            << " ; " << " page " << true << delimited(" ; ", " page ", true);
        // Without a field delimiter each text stands at the column of its place (a twelfth of an
        // inch a column): 720 twips is column 6, 3600 column 30, 6480 column 54, 9000 column 75.
        const QString expected =
            QStringList{columns({{6, QStringLiteral("Guest List %1 December").arg(dash)}}),
                        columns({{6, "Household"}, {30, "City"}, {54, "Age"}}),
                        columns({{6, "Adler & Sons {Ltd}"}, {30, "Boston"}, {54, "10"}}),
                        columns({{6, QStringLiteral("Zo\u00eb \\ Cohen")},
                                 {30, QStringLiteral("Tel Aviv \u05e9\u05dc\u05d5\u05dd")},
                                 {54, "30"}}),
                        columns({{6, "Dayan"}, {54, "40"}}),
                        QString(),
                        columns({{6, "Eban"}, {30, "Line one"}, {57, "X"}}),
                        columns({{30, "Line two"}}),
                        columns({{6, "Date Printed: 12/12/2026"}, {75, "1 of 2"}}),
                        QStringLiteral("="),
                        columns({{6, "Feld"}, {30, "Austin"}, {54, "60"}}),
                        columns({{6, "Bold note"}}),
                        columns({{6, "Second paragraph"}}),
                        columns({{6, "Date Printed: 12/12/2026"}, {75, "2 of 2"}})}
                .join(QLatin1Char('\n'))
            + QLatin1Char('\n');
        // A column is 120 twips wide, so the check box at 6800 comes to 56.67 and its X is
        // expected at column 57. With no delimiter to repeat, the blank line on the first page is
        // truly empty.
        QTest::newRow("no field delimiter: texts at their columns") << "" << "=" << false << expected;
    }
    void textExport()
    {
        QFETCH(QString, fieldDelimiter);
        QFETCH(QString, pageDelimiter);
        QFETCH(bool, suppress);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("guests.txt"));
        // The page delimiter comes first in the options, ahead of the field delimiter, although
        // the data table lists them the other way round. Both are strings, so the compiler would
        // accept them swapped.
        const TextOptions options{pageDelimiter, fieldDelimiter, suppress};
        QCOMPARE(ReportExport::writeText(twoPageDocument(), path, options), QString());
        const QByteArray bytes = readFile(path);
        QCOMPARE(QString::fromUtf8(bytes), expected);
        // Not the same check as the one before. Decoding drops a leading byte order mark, so a
        // file that starts with one would pass the comparison of strings and fail this one.
        QCOMPARE(bytes, expected.toUtf8());
    }

    void pdfReadsBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("guests.pdf"));
        QCOMPARE(ReportExport::writePdf(twoPageDocument(), path), QString());
        // Asked for after the export, so that writing the file is checked before the tool comes
        // into play.
        KELVORA_NEEDS_TOOL("pdftotext");
        const QString text = pdfText(path);
        // pdftotext ends each page with a form feed. Splitting there leaves an empty piece after
        // the last page, which has to be dropped for the count to be two.
        const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QCOMPARE(pages.size(), 2);
        // The multiline option lets ^ and $ match at each line of the page instead of only at its
        // ends. The patterns accept any run of blanks between texts, as the spacing pdftotext
        // chooses is not what is tested.
        auto hasLine = [](const QString &page, const QString &pattern) {
            return QRegularExpression(pattern, QRegularExpression::MultilineOption).match(page).hasMatch();
        };
        QVERIFY2(hasLine(pages[0], QStringLiteral("^\\s*Guest List \u2013 December\\s*$")), qPrintable(pages[0]));
        QVERIFY(hasLine(pages[0], QStringLiteral("Household\\s+City\\s+Age")));
        QVERIFY(hasLine(pages[0], QStringLiteral("Adler & Sons \\{Ltd\\}\\s+Boston\\s+10")));
        QVERIFY(hasLine(pages[0], QStringLiteral("Zo\u00eb \\\\ Cohen")));
        QVERIFY(hasLine(pages[0], QStringLiteral("Eban\\s+Line one")));
        QVERIFY(hasLine(pages[0], QStringLiteral("Date Printed: 12/12/2026\\s+1 of 2")));
        QVERIFY(hasLine(pages[1], QStringLiteral("Feld\\s+Austin\\s+60")));
        QVERIFY(hasLine(pages[1], QStringLiteral("Bold note")));
        QVERIFY(hasLine(pages[1], QStringLiteral("Second paragraph")));
        QVERIFY(hasLine(pages[1], QStringLiteral("Date Printed: 12/12/2026\\s+2 of 2")));
    }

    void rtfReadsBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("guests.rtf"));
        const ReportDoc::Document document = twoPageDocument();
        QCOMPARE(ReportExport::writeRtf(document, path), QString());
        const QByteArray rtf = readFile(path);
        QVERIFY(rtf.startsWith("{\\rtf1"));
        // Plain ASCII: everything beyond it is escaped.
        QVERIFY(std::all_of(rtf.begin(), rtf.end(), [](char c) { return uchar(c) < 0x80; }));
        // Braces and backslashes are part of RTF's own syntax and must be escaped in a text, or
        // the groups would no longer balance.
        QVERIFY(rtf.contains("Adler & Sons \\{Ltd\\}"));
        QVERIFY(rtf.contains("Zo\\u235?"));
        QVERIFY(rtf.contains("\\\\ Cohen"));
        // The four Hebrew letters U+05E9, U+05DC, U+05D5 and U+05DD in decimal, each followed by a
        // question mark for readers without Unicode.
        QVERIFY(rtf.contains("\\u1513?\\u1500?\\u1493?\\u1501?"));
        QVERIFY(rtf.contains("\\pngblip"));
        const RtfRead read = readRtf(rtf);
        QVERIFY(read.balanced);
        // Two pages make two sections, which means exactly one \sect between them.
        QCOMPARE(read.sections, 2);
        QCOMPARE(read.paragraphs, shownTexts(document));
    }

    void htmlReadsBack()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("web export"));
        QVERIFY(QDir().mkpath(folder));
        const ReportDoc::Document document = twoPageDocument();
        // The folder is passed with a slash at its end, and both it and the file name contain a
        // blank, so the joining of paths and the encoding of links are tried together.
        QCOMPARE(ReportExport::writeHtml(document, folder + QLatin1Char('/'), QStringLiteral("guest list.htm")), QString());
        const QByteArray html = readFile(QDir(folder).filePath(QStringLiteral("guest list.htm")));
        QVERIFY(html.contains("Adler &amp; Sons {Ltd}"));
        const HtmlRead read = readHtml(html);
        QCOMPARE(read.error, QString());
        QCOMPARE(read.pages, 2);
        QCOMPARE(read.texts, shownTexts(document));
        // The picture is written once, beside the page, and linked.
        QCOMPARE(read.pictures, QStringList{QStringLiteral("guest%20list_files/image1.png")});
        // The link in the page writes the blank as %20, but the folder on disk has a real blank,
        // so the file is opened under the unencoded name.
        QVERIFY(!QImage(QDir(folder).filePath(QStringLiteral("guest list_files/image1.png"))).isNull());
    }

    void xlsxReadsBack()
    {
        KELVORA_NEEDS_TOOL("unzip");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("guests.xlsx"));
        QCOMPARE(ReportExport::writeXlsx(twoPageDocument(), path), QString());
        // Nothing is left beside it, and its archive tests sound.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("guests.xlsx")});
        QCOMPARE(QProcess::execute(QStringLiteral("unzip"), {QStringLiteral("-tqq"), path}), 0);
        const XlsxSheet sheet = readXlsxSheet(path);
        struct Expected
        {
            const char *cell;
            QString value;
            bool number;
        };
        // Row 6 is the blank line of the first page and has no cells, yet it still takes up a row,
        // which puts Eban in row 7. The ticked box is a truth value, so its number flag is false
        // although it holds "1".
        const QList<Expected> expected = {
            {"A1", QStringLiteral("Guest List \u2013 December"), false},
            {"A2", QStringLiteral("Household"), false},
            {"B2", QStringLiteral("City"), false},
            {"C2", QStringLiteral("Age"), false},
            {"A3", QStringLiteral("Adler & Sons {Ltd}"), false},
            {"B3", QStringLiteral("Boston"), false},
            {"C3", QStringLiteral("10"), true},
            {"A4", QStringLiteral("Zo\u00eb \\ Cohen"), false},
            {"B4", QStringLiteral("Tel Aviv \u05e9\u05dc\u05d5\u05dd"), false},
            {"C4", QStringLiteral("30"), true},
            {"A5", QStringLiteral("Dayan"), false},
            {"C5", QStringLiteral("40"), true},
            {"A7", QStringLiteral("Eban"), false},
            {"B7", QStringLiteral("Line one\nLine two"), false}, // one text, one cell
            {"D7", QStringLiteral("1"), false},                   // the ticked box: TRUE
            // the pages' footings (date printed, page numbers) are left out
            {"A8", QStringLiteral("Feld"), false},
            {"B8", QStringLiteral("Austin"), false},
            {"C8", QStringLiteral("60"), true},
            {"A9", QStringLiteral("Bold note"), false},
            {"A10", QStringLiteral("Second paragraph"), false},
        };
        for (const Expected &e : expected) {
            const QString reference = QString::fromLatin1(e.cell);
            QVERIFY2(sheet.cells.contains(reference), e.cell);
            QCOMPARE(sheet.cells.value(reference).value, e.value);
            QCOMPARE(sheet.cells.value(reference).number, e.number);
        }
        // The loop proves that each expected cell is there; only this count proves that nothing
        // else is, such as a footing or an empty cell.
        QCOMPARE(sheet.cells.size(), expected.size());
        // Bold headings keep their look; the second page starts on a page of its own.
        QVERIFY(sheet.cells.value(QStringLiteral("A2")).styled);
        QVERIFY(!sheet.cells.value(QStringLiteral("A3")).styled);
        QVERIFY(sheet.cells.value(QStringLiteral("B7")).styled); // wrapped in its cell
        // A break at 7 lies below row 7, so row 8 with Feld, the first text of the second page,
        // begins a new printed page.
        QCOMPARE(sheet.rowBreaks, QList<int>{7});
        // Readable by all as the other exports are, as far as the user's mask lets it.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        // The mask can only be read by setting it, hence the zero that is put in and replaced at
        // once. With a mask of 022 both read bits are expected; with 027 the group may read and
        // others may not, because 027 & 004 is not zero.
        QCOMPARE(int(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther)),
                 int((mask & 040 ? 0 : QFileDevice::ReadGroup) | (mask & 004 ? 0 : QFileDevice::ReadOther)));
    }

    void checkBoxesEmptyCellsAndTurnedText()
    {
        const ReportDoc::Document document = attendanceDocument();
        QTemporaryDir dir;

        // Text: every line has a field for every column, the ticked box an "X".
        const QString textPath = dir.filePath(QStringLiteral("attendance.txt"));
        QCOMPARE(ReportExport::writeText(document, textPath, TextOptions{QString(), QStringLiteral("\t"), false}), QString());
        // The last line also ends in a line break, and the empty piece after it is dropped here.
        const QStringList lines = QString::fromUtf8(readFile(textPath)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines, (QStringList{QStringLiteral("Guest\tCame\tNote\tSide"), QStringLiteral("Ann\tX\tlate\t"),
                                     QStringLiteral("Ben\t\t\t"), QStringLiteral("Cy\t\t\t")}));

        // RTF: the turned text is a turned text box; text boxes are transparent.
        const QString rtfPath = dir.filePath(QStringLiteral("attendance.rtf"));
        QCOMPARE(ReportExport::writeRtf(document, rtfPath), QString());
        const QByteArray rtf = readFile(rtfPath);
        // The check reads the file line by line and takes each line as one shape, so it relies on
        // the exporter keeping a shape's properties and text on the same line.
        const QList<QByteArray> shapes = rtf.split('\n');
        int textBoxes = 0;
        for (const QByteArray &shape : shapes) {
            if (!shape.contains("{\\sn shapeType}{\\sv 202}"))
                continue;
            // Type 202 is the text box among the shape types. The checks below hold for each one
            // found, and the rotation check compares two truth values: the box with "Side" must be
            // turned and the others must not be.
            ++textBoxes;
            QVERIFY2(shape.contains("{\\sn fFilled}{\\sv 0}"), shape.constData());
            // Turned a quarter counter-clockwise: 270 degrees clockwise, in 65,536ths.
            QCOMPARE(shape.contains("{\\sn rotation}{\\sv 17694720}"), shape.contains("Side"));
        }
        // The eight are the four headings, Ann, "late", Ben and Cy. The count also keeps the loop
        // from passing when it finds no text box at all.
        QCOMPARE(textBoxes, 8); // the empty note shows nothing
        const RtfRead read = readRtf(rtf);
        QVERIFY(read.balanced);
        QCOMPARE(read.paragraphs, shownTexts(document));

        // Only the spreadsheet part needs the tool, so the text and RTF checks have already run by
        // this point.
        KELVORA_NEEDS_TOOL("unzip");
        // Spreadsheet: TRUE for the ticked box, nothing for the cleared one.
        const QString xlsxPath = dir.filePath(QStringLiteral("attendance.xlsx"));
        QCOMPARE(ReportExport::writeXlsx(document, xlsxPath), QString());
        const XlsxSheet sheet = readXlsxSheet(xlsxPath);
        QCOMPARE(sheet.cells.value(QStringLiteral("B1")).value, QStringLiteral("Came"));
        QVERIFY(sheet.cells.value(QStringLiteral("B2")).boolean);
        QCOMPARE(sheet.cells.value(QStringLiteral("B2")).value, QStringLiteral("1"));
        // Row 3 has a cleared box and row 4 has no box; neither may leave a cell, not even one
        // that holds FALSE.
        QVERIFY(!sheet.cells.contains(QStringLiteral("B3")));
        QVERIFY(!sheet.cells.contains(QStringLiteral("B4")));
        QCOMPARE(sheet.cells.value(QStringLiteral("C2")).value, QStringLiteral("late"));
    }

    // Amounts, counts and dates are numbers with the display format of the user's locale; other
    // texts stay texts.
    void numbersAndTextsInCells_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text"); // "currency": the value as the locale shows an amount
        QTest::addColumn<QString>("value"); // what the cell holds; empty: the text itself
        QTest::addColumn<bool>("number");
        QTest::addColumn<QString>("format"); // the display format; empty: none
        // Spreadsheets count days from 30 December 1899, so 12 December 2026 is day 46368.
        const QString serial = QString::number(QDate(1899, 12, 30).daysTo(QDate(2026, 12, 12)));
        // The part before the semicolon is for amounts from zero up, the part after it for those
        // below, which are shown in parentheses.
        const QString dollars = QStringLiteral("\"$\"#,##0.00;(\"$\"#,##0.00)");
        QTest::newRow("whole") << "en_US" << "1830" << "" << true << "";
        QTest::newRow("negative decimal") << "en_US" << "-12.5" << "" << true << "";
        QTest::newRow("zero") << "en_US" << "0" << "" << true << "";
        // As a number this would become 2134 and lose its zero, so a number is only taken where
        // nothing of the text is lost.
        QTest::newRow("leading zero stays text") << "en_US" << "02134" << "" << false << "";
        QTest::newRow("phone stays text") << "en_US" << "555-1010" << "" << false << "";
        QTest::newRow("money") << "en_US" << "$1,250.00" << "1250" << true << dollars;
        QTest::newRow("money stored as shown") << "en_US" << "$928.18" << "928.18" << true << dollars;
        // A time is a fraction of a day: 10.5 hours divided by 24 is 0.4375.
        QTest::newRow("time of day, 24 hours") << "en_US" << "10:30" << "0.4375" << true << "h:mm";
        QTest::newRow("time of day in the user's form") << "en_US" << "6:30 PM" << QString::number(18.5 / 24, 'g', 16) << true
                                                        << "h:mm AM/PM";
        QTest::newRow("a time with a text stays text") << "en_US" << "Doors 6:30 PM" << "" << false << "";
        // "currency" is not put in the cell. The test replaces it with the value as the locale
        // writes an amount, and still expects the plain number back.
        QTest::newRow("negative money") << "en_US" << "currency" << "-3.5" << true << dollars;
        QTest::newRow("a sign the locale does not write stays text") << "en_US" << "-$3.50" << "" << false << "";
        QTest::newRow("grouped count") << "en_US" << "1,234" << "1234" << true << "#,##0";
        QTest::newRow("date") << "en_US" << "12/12/2026" << serial << true << "mm/dd/yyyy";
        QTest::newRow("text with a date stays text") << "en_US" << "Date Printed: 12/12/2026" << "" << false << "";
        QTest::newRow("euros in de_DE") << "de_DE" << "currency" << "8162.23" << true
                                        << QStringLiteral("#,##0.00 \"€\";-#,##0.00 \"€\"");
        QTest::newRow("euros below zero in de_DE") << "de_DE" << "currency" << "-314.58" << true
                                                   << QStringLiteral("#,##0.00 \"€\";-#,##0.00 \"€\"");
        QTest::newRow("count in de_DE") << "de_DE" << "1.234" << "1234" << true << "#,##0";
        QTest::newRow("date in de_DE") << "de_DE" << "12.12.2026" << serial << true << "dd.mm.yyyy";
        QTest::newRow("euros in fr_FR") << "fr_FR" << "currency" << "1250.5" << true
                                        << QStringLiteral("#,##0.00 \"€\";(#,##0.00 \"€\")");
    }
    void numbersAndTextsInCells()
    {
        KELVORA_NEEDS_TOOL("unzip");
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QString, value);
        QFETCH(bool, number);
        QFETCH(QString, format);
        // A default-built QLocale is the current default, so it has to be taken before the next
        // line changes that.
        const QLocale previous;
        QLocale::setDefault(QLocale(locale));
        FixedLocalePatterns patterns({locale == QLatin1String("en_US") ? QStringLiteral("MM/dd/yyyy") : QStringLiteral("dd.MM.yyyy")},
                                     {QStringLiteral("h:mm:ss tt")});
        LocalePatterns::install(&patterns);
        // Declared after the patterns, so it runs before they are destroyed and no pointer to a
        // dead object stays installed. It also runs when a failed comparison returns from the test
        // early.
        const auto restore = qScopeGuard([&] {
            LocalePatterns::install(nullptr);
            QLocale::setDefault(previous);
        });
        // an amount as the locale writes it (its blanks and signs differ between Qt's versions)
        if (text == QLatin1String("currency"))
            text = Money::fromUnits(value.toDouble()).toCurrencyString(QLocale());
        const QString path = exportsOneCell(text);
        const XlsxCell cell = readXlsxSheet(path).cells.value(QStringLiteral("A1"));
        QCOMPARE(cell.number, number);
        // An empty value in the table means that the cell holds the text unchanged. For the
        // currency rows the text was replaced above, but they always give a value.
        QCOMPARE(cell.value, value.isEmpty() ? text : value);
        QCOMPARE(xlsxCellFormat(path, QStringLiteral("A1")), format);
    }

    // A date or a time as a family's locale writes it, in its digits and words, is a cell of a date
    // in every locale, its format naming the locale's digits where the file format has a code for
    // them (not for Chakma's or Adlam's).
    void datesAndTimesInTheLocalesCells_data()
    {
        // Each row gives either a date or a time and leaves the other null, and the test chooses
        // its path by whether the date is valid.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("format");
        QTest::newRow("mr_IN date") << "mr_IN" << QDate(2027, 3, 14) << QTime() << "[$-400044E]dd/mm/yyyy";
        QTest::newRow("mr_IN time") << "mr_IN" << QDate() << QTime(11, 0) << "[$-400044E]h:mm AM/PM";
        QTest::newRow("bn_BD date") << "bn_BD" << QDate(2027, 3, 14) << QTime() << "[$-5000845]dd/mm/yyyy";
        QTest::newRow("ar_KW date") << "ar_KW" << QDate(2027, 3, 14) << QTime() << "[$-2003401]dd/mm/yyyy";
        QTest::newRow("ar_KW time") << "ar_KW" << QDate() << QTime(21, 45) << "[$-2003401]h:mm AM/PM";
        QTest::newRow("fa_IR date") << "fa_IR" << QDate(2027, 3, 14) << QTime() << "[$-3000429]yyyy/mm/dd";
        QTest::newRow("fa_IR time") << "fa_IR" << QDate() << QTime(21, 45) << "[$-3000429]h:mm";
        // the locale's everyday time, as the report prints it ("21:45", not "21時45分")
        QTest::newRow("ja_JP time") << "ja_JP" << QDate() << QTime(21, 45) << "h:mm";
        QTest::newRow("th_TH time") << "th_TH" << QDate() << QTime(21, 45) << "hh:mm";
        QTest::newRow("fr_CA time") << "fr_CA" << QDate() << QTime(21, 45) << "hh \"h\" mm";
        // digits beyond Unicode's first plane
        QTest::newRow("ccp_BD date") << "ccp_BD" << QDate(2027, 3, 14) << QTime() << "dd/mm/yyyy";
        QTest::newRow("ccp_BD time") << "ccp_BD" << QDate() << QTime(21, 45) << "h:mm AM/PM";
        QTest::newRow("ff-Adlm-GN date") << "ff-Adlm-GN" << QDate(2027, 3, 14) << QTime() << "dd-mm-yyyy";
    }
    void datesAndTimesInTheLocalesCells()
    {
        KELVORA_NEEDS_TOOL("unzip");
        QFETCH(QString, locale);
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(QString, format);
        const QLocale previous;
        QLocale::setDefault(QLocale(locale));
        // Has to outlive its installation, as only its address is handed over. The guard below is
        // declared later and so uninstalls it first.
        const SystemLocalePatterns patterns{QLocale(locale)};
        LocalePatterns::install(&patterns);
        const auto restore = qScopeGuard([&] {
            LocalePatterns::install(nullptr);
            QLocale::setDefault(previous);
        });
        // as a report prints it
        const QString text = date.isValid() ? ReportFormat::apply(date, QStringLiteral("Short Date"))
                                            : ReportFormat::apply(QDateTime(DbValue::dayZero, time), QString());
        // The document carries only the printed text, so the date or time in the cell has to be
        // recognised from the locale's digits and words.
        const QString path = exportsOneCell(text);
        const XlsxCell cell = readXlsxSheet(path).cells.value(QStringLiteral("A1"));
        QVERIFY2(cell.number, qPrintable(text));
        // The same count as in a spreadsheet: 14 March 2027 is day 46460, and 21:45 is 78,300,000
        // of the day's 86,400,000 milliseconds, or 0.90625.
        const double serial = date.isValid() ? double(QDate(1899, 12, 30).daysTo(date)) : time.msecsSinceStartOfDay() / 86400000.0;
        QCOMPARE(cell.value.toDouble(), serial);
        QCOMPARE(xlsxCellFormat(path, QStringLiteral("A1")), format);
    }

    // Under a numeric locale that writes a decimal comma the file is still the file format's: every
    // number in its XML is written with a point.
    void xlsxInADecimalCommaLocale()
    {
        KELVORA_NEEDS_TOOL("unzip");
        QTemporaryDir locales;
        // Copied into a byte array at once, because the C library may overwrite the returned
        // string at the next setlocale call.
        const QByteArray previous = setlocale(LC_NUMERIC, nullptr);
        const QByteArray previousPath = qgetenv("LOCPATH");
        const auto restore = qScopeGuard([&] {
            setlocale(LC_NUMERIC, previous.constData());
            // A variable that was not set comes back as a null array, one that was set to nothing
            // as an empty one. Only the first may be unset again; the other must be put back as it
            // was.
            if (previousPath.isNull())
                qunsetenv("LOCPATH");
            else
                qputenv("LOCPATH", previousPath);
        });
        // A null result means that the locale is not installed and that nothing has changed. In
        // that case one is built in a temporary folder, and LOCPATH points the C library there for
        // a second attempt.
        if (!setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
            // the system has no German locale: one made for this test
            QProcess::execute(QStringLiteral("localedef"), {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                                                           QStringLiteral("UTF-8"), locales.filePath(QStringLiteral("de_DE.UTF-8"))});
            qputenv("LOCPATH", locales.path().toLocal8Bit());
            const bool made = setlocale(LC_NUMERIC, "de_DE.UTF-8");
            // Loaded now; the C library keeps a little of every later newlocale() while LOCPATH is
            // set, which the sanitizer build reports as a leak.
            qunsetenv("LOCPATH");
            if (!made)
                KELVORA_MISSING("no German locale can be made (localedef)");
        }
        // Shows that the decimal comma is really in force. Without this the rest could pass simply
        // because the locale never took effect.
        char written[16];
        std::snprintf(written, sizeof written, "%g", 0.7);
        QCOMPARE(QByteArray(written), QByteArray("0,7")); // the C library writes a comma now

        ReportDoc::Document document = twoPageDocument();
        ReportDoc::Page first = document.pages.first();
        first.size = QSizeF(15840, 12240); // landscape
        // Only the first page is turned on its side; the second is taken over as it is, so the
        // workbook is made from pages of two shapes.
        document.pages = ReportDoc::PageList{first, document.pages.at(1)};
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("guests.xlsx"));
        QCOMPARE(ReportExport::writeXlsx(document, path), QString());
        for (const char *member : {"xl/worksheets/sheet1.xml", "xl/styles.xml", "xl/workbook.xml", "docProps/app.xml"}) {
            const QByteArray xml = unzippedMember(path, QString::fromLatin1(member));
            QVERIFY2(!xml.isEmpty(), member);
            QXmlStreamReader reader(xml);
            while (!reader.atEnd()) {
                reader.readNext();
                if (!reader.isStartElement())
                    continue;
                // The pattern must fit the whole value, so a lone number such as 0,7 is caught
                // while a display format like #,##0 is let through.
                for (const QXmlStreamAttribute &attribute : reader.attributes())
                    QVERIFY2(!QRegularExpression(QStringLiteral("^-?[0-9]+,[0-9]+$")).match(attribute.value()).hasMatch(),
                             qPrintable(QLatin1String(member) + QLatin1Char(' ') + attribute.name().toString() + QLatin1Char('=')
                                        + attribute.value().toString()));
                if (reader.name() == QLatin1String("v")) {
                    const QString value = reader.readElementText();
                    bool ok = false;
                    value.toDouble(&ok);
                    QVERIFY2(ok, qPrintable(value));
                }
            }
            QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
        }
        const QByteArray sheet = unzippedMember(path, QStringLiteral("xl/worksheets/sheet1.xml"));
        // The margin is a fraction, so a formatter that follows the C locale would write it as
        // 0,7.
        QVERIFY(sheet.contains("<pageMargins left=\"0.7\""));
        QVERIFY(sheet.contains("width=\""));
        QCOMPARE(readXlsxSheet(path).cells.value(QStringLiteral("C3")).value, QStringLiteral("10"));
    }

    // A stationery page: the exports walk its shared document, the page's blocks only.
    void stationeryPageExports()
    {
        // The picture is made in memory, saved as PNG and written into the RTF as hex digits, so
        // the test needs no image file of its own.
        QImage picture(24, 16, QImage::Format_RGB32);
        picture.fill(QColor(200, 30, 30));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        const QString rtf = QStringLiteral("{\\rtf1\\ansi{\\header\\pard Kelvora header\\par}{\\footer\\pard Kelvora footer\\par}"
                                           "\\pard Our menu\\par"
                                           "\\trowd\\cellx3000\\cellx6000\\pard\\intbl Starter\\cell Melon soup\\cell\\row"
                                           "\\trowd\\cellx3000\\cellx6000\\pard\\intbl Main\\cell Brisket\\cell\\row"
                                           "\\pard{\\pict\\pngblip\\picwgoal720\\pichgoal480 %1}\\par"
                                           "\\page\\pard Second page\\par}")
                                .arg(QString::fromLatin1(png.toHex()));
        // The \page in the text makes the second page. The count is checked first because the
        // later checks that "Second page" is missing mean something only if that page exists.
        const auto letter = ReportDoc::RichDocument::forPages(rtf, ReportDoc::PageGeometry());
        QCOMPARE(letter->pageCount(), 2);
        ReportDoc::Document document;
        ReportDoc::Page page;
        page.size = QSizeF(12240, 15840);
        // The last value picks the page of the shared document that this item shows. With 1, the
        // exports must bring its header, body and footer but nothing of the second page.
        page.items.append(ReportDoc::RichTextItem{QRectF(0, 0, 12240, 15840), letter, 1});
        document.pages.append(page);

        QTemporaryDir out;
        QCOMPARE(ReportExport::writeHtml(document, out.path(), QStringLiteral("letter.html")), QString());
        const QString html = QString::fromUtf8(readFile(out.filePath(QStringLiteral("letter.html"))));
        QVERIFY(html.contains(QStringLiteral("<table")));
        QVERIFY(html.contains(QStringLiteral("Melon soup")) && html.contains(QStringLiteral("Kelvora footer")));
        QVERIFY(html.contains(QStringLiteral("<img src=\"letter_files/image1.png\"")));
        QVERIFY(QFile::exists(out.filePath(QStringLiteral("letter_files/image1.png"))));
        QVERIFY(!html.contains(QStringLiteral("Second page")));

        QCOMPARE(ReportExport::writeRtf(document, out.filePath(QStringLiteral("letter.rtf"))), QString());
        const QString rtfOut = QString::fromLatin1(readFile(out.filePath(QStringLiteral("letter.rtf"))));
        QVERIFY(rtfOut.contains(QStringLiteral("\\trowd")) && rtfOut.contains(QStringLiteral("\\row")));
        // The cell's text may stand bare or in a group of its own, so a closing brace before \cell
        // is accepted as well.
        QVERIFY(rtfOut.contains(QStringLiteral("Melon soup\\cell")) || rtfOut.contains(QStringLiteral("Melon soup}\\cell")));
        QVERIFY(rtfOut.contains(QStringLiteral("{\\pict\\pngblip")));
        QVERIFY(!rtfOut.contains(QStringLiteral("Second page")));

        const QString textPath = out.filePath(QStringLiteral("letter.txt"));
        QCOMPARE(ReportExport::writeText(document, textPath, {}), QString());
        const QString text = QString::fromUtf8(readFile(textPath));
        // Both texts of a table row must follow one another with nothing but blanks between them.
        QVERIFY2(QRegularExpression(QStringLiteral("Starter\\s+Melon soup")).match(text).hasMatch(), qPrintable(text));
        QVERIFY2(QRegularExpression(QStringLiteral("Main\\s+Brisket")).match(text).hasMatch(), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Kelvora header")) && text.contains(QStringLiteral("Our menu")));
        QVERIFY(!text.contains(QStringLiteral("Second page")));
    }

    // Each text block and paragraph read right to left is marked so in the RTF and HTML exports,
    // as the page lays it out; one read left to right is not.
    void rightToLeftTextsCarryTheirDirection()
    {
        const QString street = QString::fromUtf8("רחוב עזה 20, כניסה ב'");
        // The first word of the street in the escaped form the export writes, since the RTF file
        // holds no Hebrew letters as such.
        const QString rtfStreet = QStringLiteral("\\u1512?\\u1495?\\u1493?\\u1489?");
        const auto block = [](double top, const QString &text) {
            ReportDoc::TextItem item;
            item.rect = QRectF(720, top, 6000, 300);
            item.text = text;
            item.lines = QStringList{text};
            return item;
        };
        const QString rtf = QStringLiteral("{\\rtf1\\ansi\\pard Our menu\\par"
                                           "\\trowd\\cellx3000\\cellx6000\\pard\\intbl Starter\\cell %1\\cell\\row}")
                                .arg(QStringLiteral("\\u1502?\\u1512?\\u1511? \\u1506?\\u1493?\\u1507?"));
        // The table has a left-to-right cell beside a right-to-left one, so the direction has to
        // be set for each paragraph and not for the whole table.
        const auto menu = ReportDoc::RichDocument::forPages(rtf, ReportDoc::PageGeometry());
        ReportDoc::Document document;
        ReportDoc::Page page;
        page.size = QSizeF(12240, 15840);
        page.items.append(block(720, QStringLiteral("12 Beacon Street")));
        page.items.append(block(1440, street));
        page.items.append(ReportDoc::RichTextItem{QRectF(720, 2880, 9000, 5000), menu, 1});
        document.pages.append(page);
        QTemporaryDir out;

        QCOMPARE(ReportExport::writeRtf(document, out.filePath(QStringLiteral("page.rtf"))), QString());
        const QString rtfOut = QString::fromLatin1(readFile(out.filePath(QStringLiteral("page.rtf"))));
        // The paragraph that holds a text: from the last \\pard before it to the text.
        const auto rtfParagraph = [&rtfOut](const QString &text) {
            // The search goes backwards from the text, so it finds the nearest \pard, the one that
            // applies to it. A text that is not found gives an empty string.
            const qsizetype at = rtfOut.indexOf(text);
            return at < 0 ? QString() : rtfOut.mid(rtfOut.lastIndexOf(QStringLiteral("\\pard"), at), at - rtfOut.lastIndexOf(QStringLiteral("\\pard"), at));
        };
        QVERIFY2(rtfParagraph(rtfStreet).contains(QStringLiteral("\\rtlpar")), qPrintable(rtfParagraph(rtfStreet)));
        // The letter 1511 occurs in the menu's cell but not in the street, so it leads to the
        // right paragraph.
        QVERIFY2(rtfParagraph(QStringLiteral("\\u1511?")).contains(QStringLiteral("\\rtlpar")), qPrintable(rtfParagraph(QStringLiteral("\\u1511?"))));
        // An empty result would also contain no \rtlpar, so the text must be shown to exist before
        // the absence of the mark means anything.
        QVERIFY(!rtfParagraph(QStringLiteral("12 Beacon Street")).isEmpty());
        QVERIFY(!rtfParagraph(QStringLiteral("12 Beacon Street")).contains(QStringLiteral("\\rtlpar")));
        QVERIFY(!rtfParagraph(QStringLiteral("Starter")).contains(QStringLiteral("\\rtlpar")));

        QCOMPARE(ReportExport::writeHtml(document, out.path(), QStringLiteral("page.html")), QString());
        const QString html = QString::fromUtf8(readFile(out.filePath(QStringLiteral("page.html"))));
        // The element that holds a text: from the last "<" of a div or p before it.
        const auto htmlElement = [&html](const QString &text) {
            const qsizetype at = html.indexOf(text);
            if (at < 0)
                return QString();
            // Whichever of the two tags starts later is the one closest to the text. The slice
            // then runs to the end of that opening tag, so only its attributes are searched.
            const qsizetype open = std::max(html.lastIndexOf(QStringLiteral("<div"), at), html.lastIndexOf(QStringLiteral("<p"), at));
            return html.mid(open, html.indexOf(QLatin1Char('>'), open) - open + 1);
        };
        QVERIFY2(htmlElement(street.toHtmlEscaped()).contains(QStringLiteral("dir=\"rtl\"")), qPrintable(htmlElement(street.toHtmlEscaped())));
        QVERIFY2(htmlElement(QString::fromUtf8("עוף")).contains(QStringLiteral("dir=\"rtl\"")), qPrintable(htmlElement(QString::fromUtf8("עוף"))));
        QVERIFY(!htmlElement(QStringLiteral("12 Beacon Street")).isEmpty());
        QVERIFY(!htmlElement(QStringLiteral("12 Beacon Street")).contains(QStringLiteral("dir=")));
        QVERIFY(!htmlElement(QStringLiteral("Starter")).contains(QStringLiteral("dir=")));
    }

    // A card kept as the glyphs its layout placed exports as the document it was drawn from.
    void drawnCardExportsAsItsDocument_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("rtf") << "rtf";
        QTest::newRow("html") << "html";
        QTest::newRow("text") << "text";
    }

    void drawnCardExportsAsItsDocument()
    {
        QFETCH(QString, kind);
        const QString rtf = QStringLiteral("{\\rtf1{\\colortbl;\\red0\\green0\\blue255;}\\qc\\b Welcome,\\b0\\cf1  Ms. Ellen Bar-Lev "
                                           "and Mr. Patrick Cohen\\par\\pard\\qr Table 12, Seat 3\\par}");
        const ReportDoc::PageGeometry card{5040, 2880, 0, 0, 0, 0};
        // Builds fresh content from the same RTF at each call. That is needed because the layout
        // below works on its own copy, and the function itself is handed on to drawnFrom. It holds
        // the RTF string by reference, so the string has to outlive any use of it.
        const auto read = [&rtf] {
            ReportDoc::RichContent content;
            ReportDoc::RtfReader().read(rtf, content);
            return content;
        };
        ReportDoc::RichContent laidOut = read();
        ReportDoc::RichDocument::layOutOnPages(laidOut, card);
        const auto drawn = ReportDoc::RichDocument::drawnFrom(laidOut, card, read);
        QVERIFY(drawn);
        // Puts the same card on a page twice, side by side, so that one shared document is
        // exported from two items. A failed export gives an empty array instead of an error.
        const auto exported = [&kind](const std::shared_ptr<const ReportDoc::RichDocument> &rich, const QString &folder) {
            ReportDoc::Document document;
            ReportDoc::Page page;
            page.size = QSizeF(12240, 15840);
            page.items.append(ReportDoc::RichTextItem{QRectF(720, 720, 5040, 2880), rich, 1});
            page.items.append(ReportDoc::RichTextItem{QRectF(6480, 720, 5040, 2880), rich, 1});
            document.pages.append(page);
            QString problem;
            QString path;
            if (kind == QLatin1String("rtf")) {
                path = folder + QStringLiteral("/cards.rtf");
                problem = ReportExport::writeRtf(document, path);
            } else if (kind == QLatin1String("html")) {
                path = folder + QStringLiteral("/cards.html");
                problem = ReportExport::writeHtml(document, folder, QStringLiteral("cards.html"));
            } else {
                path = folder + QStringLiteral("/cards.txt");
                problem = ReportExport::writeText(document, path, {});
            }
            return problem.isEmpty() ? readFile(path) : QByteArray();
        };
        // Both exports use the same file names, so each needs a folder of its own.
        QTemporaryDir fromGlyphs;
        QTemporaryDir fromDocument;
        // The reference is the export of the card as an ordinary document, not a text written by
        // hand, so the test asks only that both ways agree byte for byte.
        const QByteArray expected = exported(ReportDoc::RichDocument::forPages(read(), card), fromDocument.path());
        // Two failed exports would both be empty and compare equal; a name from the card rules
        // that out.
        QVERIFY(expected.contains("Patrick"));
        QCOMPARE(exported(drawn, fromGlyphs.path()), expected);
    }

    void nothingIsWrittenWithoutPagesOrWhereTheFolderIsMissing()
    {
        QTemporaryDir dir;
        const ReportDoc::Document empty;
        const ReportDoc::Document pages = twoPageDocument();
        const QString missing = dir.filePath(QStringLiteral("no such folder"));
        struct Case
        {
            const char *name;
            // Each exporter gets a folder and adds its own file name, because the HTML export
            // takes the two separately. That lets one loop run all five.
            std::function<QString(const ReportDoc::Document &, const QString &folder)> write;
        };
        const QList<Case> cases = {
            {"pdf", [](const auto &d, const QString &f) { return ReportExport::writePdf(d, f + QStringLiteral("/x.pdf")); }},
            {"rtf", [](const auto &d, const QString &f) { return ReportExport::writeRtf(d, f + QStringLiteral("/x.rtf")); }},
            {"html", [](const auto &d, const QString &f) { return ReportExport::writeHtml(d, f, QStringLiteral("x.htm")); }},
            {"text", [](const auto &d, const QString &f) { return ReportExport::writeText(d, f + QStringLiteral("/x.txt"), {}); }},
            {"xlsx", [](const auto &d, const QString &f) { return ReportExport::writeXlsx(d, f + QStringLiteral("/x.xlsx")); }},
        };
        // Qt Test needs to be told of an expected warning before it comes, and counts it as a
        // failure if it then does not appear.
        QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
        for (const Case &c : cases) {
            QVERIFY2(!c.write(empty, dir.path()).isEmpty(), c.name);
            QVERIFY2(!c.write(pages, missing).isEmpty(), c.name);
        }
        // After ten refused exports the folder must still be empty. That covers half-written files
        // and hidden temporary ones, and also the missing folder, which an exporter must not
        // create by itself.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
};

// Lets the class stay private to its source file, as main needs only a QObject pointer. The caller
// owns the object; main puts it in a unique_ptr.
QObject *createExportsTest() { return new ExportsTest; }

#include "tst_exports.moc"
