/*
 * Tests the report document code from text measuring to paper: line breaking, reading and writing
 * RTF, layout on pages and in boxes, stored pages, pictures, PDF files and the printer object. The
 * helpers build sample documents, turn documents into short descriptions that compare as strings,
 * and ask Qt's own text layout for the expected line breaks. A slot whose name ends in _data fills
 * the table that QtTest feeds, row by row, to the slot of the same name. Lengths on a page are
 * twips, 1440 to an inch; the PDF tests write a file and read it back with command-line tools.
 */
#include "platform/printer.h"
#include "platform/printer_cups.h"
#include "reportdoc/pagemodel.h"
#include "reportdoc/renderer.h"
#include "reportdoc/richdocument.h"
#include "reportdoc/rtf.h"
#include "reportdoc/textmetrics.h"

#include <QFontInfo>
#include <QPageSize>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QBuffer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QRandomGenerator>
#include <QTextTable>
#include "platform/connection.h"
#include "support/drawnpage.h"
#include "support/pdffonts.h"
#include "support/testsupport.h"
#include <QScopeGuard>
#include <QTest>

#include <algorithm>
#include <optional>

using namespace ReportDoc;

// These types are columns of test tables, whose values travel through Qt's metatype system. The
// macro has to be used at global scope, so it stands before the unnamed namespace.
Q_DECLARE_METATYPE(ReportDoc::Page)
Q_DECLARE_METATYPE(ReportDoc::FontSpec)
Q_DECLARE_METATYPE(ReportDoc::PageGeometry)

namespace {

// Builds a text item that is ready to draw, with its lines already broken. They are broken for the
// item's default font, so a caller that then draws it in another font has to break them again, as
// renderedPictureShowsTurnedText and pdfTextIsTheNamesWritten do.
TextItem text(const QRectF &rect, const QString &content, HAlign align = HAlign::Left, int angle = 0)
{
    TextItem item;
    item.rect = rect;
    item.text = content;
    item.align = align;
    item.angle = angle;
    // At an angle of 900 the text stands a quarter turn round and runs along the rectangle's
    // height, so the height is the width its lines may take. A rectangle of 720 by 4320 gives
    // lines of up to 4320 twips.
    const QSizeF frame = angle == 900 ? rect.size().transposed() : rect.size();
    item.lines = ReportDoc::breakLines(content, item.font, frame.width());
    return item;
}

QString run(const QString &program, const QStringList &arguments)
{
    // The exit code and the error output are not looked at. A program that does not start gives an
    // empty text, which then fails the caller's check of the contents. After a minute the wait
    // ends, and what has been written up to then is returned.
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The dark pixels' bounding box within area of image.
QRect inkIn(const QImage &image, const QRect &area)
{
    // Uniting a null rectangle with another gives the other, so the first dark pixel starts the
    // box and an area without one leaves it empty; callers test isEmpty() for that. The limit of
    // 140 keeps the pale edge pixels of smoothed letters and light fills out. A solid red of 200,
    // 30, 30 has a gray of about 88 and counts as ink.
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 140)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

QString fixture(const QString &name)
{
    // The folder comes from the environment, so the tests have to be run with KELVORA_SOURCE_DIR
    // set. A file that cannot be opened gives a null string.
    QFile file(qEnvironmentVariable("KELVORA_SOURCE_DIR") + QStringLiteral("/tests/reportdoc/fixtures/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Latin-1 turns each byte into the character of the same number, so bytes above 127 in an RTF
    // file reach the reader as they stand in the file, whatever code page the file declares.
    return QString::fromLatin1(file.readAll());
}

QStringList placeholders()
{
    // The same four texts that roundTripCase(7) inserts as merge fields. roundTrip counts them in
    // the stored text: once each in that case and not at all in the others, so a change here has
    // to be made there too.
    return {QStringLiteral("<Guest's Name Here>"), QStringLiteral("<Menu Selection>"), QStringLiteral("<Table#>"),
            QStringLiteral("<Seat#>")};
}

QString describeFormat(const QTextCharFormat &format)
{
    // The parts come in a fixed order, family, size, b, i, u and colour, because the tests look
    // for whole pieces such as "|Arial|14|b". A format without a family starts with its size, as
    // in "[Body|12]", and of several families the first is shown.
    QString out;
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty())
        out += QLatin1Char('|') + families.first();
    out += QLatin1Char('|') + QString::number(format.fontPointSize());
    if (format.fontWeight() >= QFont::Bold)
        out += QLatin1String("|b");
    if (format.fontItalic())
        out += QLatin1String("|i");
    if (format.fontUnderline())
        out += QLatin1String("|u");
    // A format without a colour of its own adds nothing here, while text set to black on purpose
    // gives "|#000000". The two are told apart, so a reader that wrote the default colour into its
    // formats would fail the comparisons.
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        out += QLatin1Char('|') + format.foreground().color().name();
    return out;
}

QString describeBlock(const QTextBlock &block)
{
    // Gives a paragraph as its format in angle brackets and then its runs in square ones, such as
    // "<center>[Table 5|12|u|#ff0000]". A fragment is a stretch of one format, so neighbouring
    // texts of the same format share a pair of brackets. That is why a hyperlink's result shows as
    // "[See album.|12]", in one piece with the text around it.
    const QTextBlockFormat f = block.blockFormat();
    // Whatever is not justified, centred or flush right is described as left, a paragraph without
    // an alignment of its own included.
    const Qt::Alignment a = f.alignment();
    QString out = QStringLiteral("\n<%1").arg(a & Qt::AlignJustify ? "justify" : a & Qt::AlignHCenter ? "center" : a & Qt::AlignRight ? "right" : "left");
    // Indents are held in twips; spacing in format units.
    if (f.leftMargin() != 0)
        out += QStringLiteral(" li%1").arg(f.leftMargin());
    if (f.rightMargin() != 0)
        out += QStringLiteral(" ri%1").arg(f.rightMargin());
    if (f.textIndent() != 0)
        out += QStringLiteral(" fi%1").arg(f.textIndent());
    // Multiplying takes the value back to the number of the RTF word: sb120 is held as 120 /
    // twipsPerFormatUnit and shows as sb120 again. The indents above need no such step.
    if (f.topMargin() != 0)
        out += QStringLiteral(" sb%1").arg(f.topMargin() * twipsPerFormatUnit);
    if (f.bottomMargin() != 0)
        out += QStringLiteral(" sa%1").arg(f.bottomMargin() * twipsPerFormatUnit);
    if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        out += QStringLiteral(" page");
    out += QLatin1Char('>');
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        // A picture in the text is a fragment too, and is shown by its drawn size alone. Its name
        // is left out, so two documents that hold the same picture under different names still
        // give the same description.
        if (format.isImageFormat()) {
            const QTextImageFormat image = format.toImageFormat();
            out += QStringLiteral("(picture %1x%2)").arg(image.width() * twipsPerFormatUnit).arg(image.height() * twipsPerFormatUnit);
            continue;
        }
        out += QLatin1Char('[') + fragment.text() + describeFormat(format);
        // The property is missing on ordinary text and then reads as 0, so field numbers have to
        // start at 1 to be seen here and in fieldsOf.
        if (format.property(RichProperty::FieldId).toInt() > 0)
            out += QStringLiteral("|field");
        out += QLatin1Char(']');
    }
    return out;
}

QString describeDocument(const QTextDocument &document)
{
    // The root frame's iterator stands either on a child frame or on a block. A table is written
    // out cell by cell, row after row; a child frame that is no table adds nothing to the
    // description.
    QString out;
    QTextFrame *root = document.rootFrame();
    for (auto it = root->begin(); !it.atEnd(); ++it) {
        if (const auto *table = qobject_cast<QTextTable *>(it.currentFrame())) {
            out += QStringLiteral("\ntable %1x%2%3").arg(table->columns()).arg(table->rows())
                       .arg(table->format().border() > 0 ? QStringLiteral(" border") : QString());
            for (int r = 0; r < table->rows(); ++r) {
                for (int c = 0; c < table->columns(); ++c) {
                    const QTextTableCell cell = table->cellAt(r, c);
                    // A cell may hold several paragraphs, and next() would run on into the
                    // following cell. The number of the cell's last block is therefore taken first
                    // and ends the loop.
                    const int last = document.findBlock(cell.lastPosition()).blockNumber();
                    for (QTextBlock b = document.findBlock(cell.firstPosition()); b.isValid() && b.blockNumber() <= last; b = b.next())
                        out += describeBlock(b);
                }
            }
            out += QStringLiteral("\nend table");
        } else if (!it.currentFrame()) {
            const QTextBlock block = it.currentBlock();
            // Looks one step ahead on a copy, so the loop's own iterator stays where it is. A
            // block of length 1 holds its separator alone. It is left out just when it is the
            // first of the document and a frame follows; an empty paragraph elsewhere shows as
            // "<left>", and so does an empty first one before more text.
            auto next = it;
            ++next;
            if (block.length() <= 1 && block == root->firstCursorPosition().block() && !next.atEnd() && next.currentFrame())
                continue; // Qt's block before a leading table
            out += describeBlock(block);
        }
    }
    return out;
}

QString describe(const RichContent &content)
{
    // The body comes first, then a header and footer if there are any, then the fixed pictures
    // with their place, drawn size and size in pixels, as in "fixed 1000,17000 360x240 of 24x16".
    // The picture itself is looked up in the body document by name, so a fixed picture whose data
    // was lost shows another size after "of".
    QString out = describeDocument(*content.body);
    if (content.header)
        out += QStringLiteral("\nheader:") + describeDocument(*content.header);
    if (content.footer)
        out += QStringLiteral("\nfooter:") + describeDocument(*content.footer);
    for (const FixedPicture &fixed : content.fixed) {
        const QImage image = pictureImage(*content.body, fixed.name);
        out += QStringLiteral("\nfixed %1,%2 %3x%4 of %5x%6").arg(fixed.rect.left()).arg(fixed.rect.top())
                   .arg(fixed.rect.width()).arg(fixed.rect.height()).arg(image.width()).arg(image.height());
    }
    return out;
}

// Every merge field as its text "=" its data, in document order.
QStringList fieldsOf(const RichContent &content)
{
    QStringList out;
    // Holds the field number of the fragment before, across paragraphs too. Plain text sets it
    // back to 0, so two runs with the same number count as one field when they touch and as two
    // when text stands between them.
    int last = 0;
    for (QTextBlock block = content.body->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            const int id = format.property(RichProperty::FieldId).toInt();
            // A field whose formatting changes halfway has several fragments, and the later ones
            // are put in before the "=". The half bold guest field is first "<Guest's =<Guest's
            // Name Here>" and, with "Name Here>" put in, becomes "<Guest's Name Here>=<Guest's
            // Name Here>". The first "=" is taken as the border, so this holds for field texts
            // without one.
            if (id > 0 && id == last) {
                out.last().insert(out.last().indexOf(QLatin1Char('=')), it.fragment().text());
            } else if (id > 0) {
                out.append(it.fragment().text() + QLatin1Char('=') + format.property(RichProperty::FieldData).toString());
            }
            last = id;
        }
    }
    return out;
}

QStringList pictureNames(const QTextDocument &document)
{
    // Lists the pictures that stand in the text, in document order. Fixed pictures are kept beside
    // the text and do not appear here.
    QStringList out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                out.append(it.fragment().charFormat().toImageFormat().name());
    return out;
}

QByteArray encodedPicture(const QColor &color, const char *format)
{
    // The size of 24 by 16 is what the tests count on: "of 24x16" in a fixed picture's
    // description, and 48 by 32 as twice its size.
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(color);
    // The buffer writes into bytes and does not own it, so bytes is declared first and outlives
    // the buffer.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QTextCharFormat chars(const QString &family, double points, bool bold = false, bool italic = false, bool underline = false,
                      const QColor &color = QColor())
{
    // Each property is set even when it is off, so the text does not depend on the document's
    // default font. The colour is the exception: an invalid one, the default, leaves the
    // foreground unset, which describeFormat then passes over.
    QTextCharFormat f;
    f.setFontFamilies(QStringList{family});
    f.setFontPointSize(points);
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(italic);
    f.setFontUnderline(underline);
    if (color.isValid())
        f.setForeground(color);
    return f;
}

// Inserts a merge field as text whose format carries the field's number and data; there is no
// object of its own in the document. Runs with the same number that touch make up one field.
void insertField(QTextCursor &cursor, int id, const QString &placeholder, const QString &data, bool halfBold)
{
    QTextCharFormat f = chars(QStringLiteral("Arial"), 12);
    f.setProperty(RichProperty::FieldId, id);
    f.setProperty(RichProperty::FieldData, data);
    if (!halfBold) {
        cursor.insertText(placeholder, f);
        return;
    }
    // Splits the text into two runs that differ in weight but share number and data, because the
    // same format goes on being used. The guest placeholder of 19 characters becomes "<Guest's "
    // and "Name Here>". Reading or writing code that treats every run as a field would see two
    // here.
    const qsizetype half = placeholder.size() / 2;
    cursor.insertText(placeholder.left(half), f);
    f.setFontWeight(QFont::Bold);
    cursor.insertText(placeholder.mid(half), f);
}

// Inserts a table at the cursor, its texts given row by row, and leaves the caller's cursor,
// passed by reference, in the paragraph after it. Columns are 2880 twips wide, two inches.
void insertTable(QTextCursor &cursor, int rows, int columns, const QStringList &texts, bool border)
{
    QTextTableFormat format;
    format.setBorder(border ? 1 : 0);
    format.setCellPadding(0);
    format.setCellSpacing(0);
    QList<QTextLength> widths;
    for (int c = 0; c < columns; ++c)
        widths.append(QTextLength(QTextLength::FixedLength, 2880 / twipsPerFormatUnit));
    format.setColumnWidthConstraints(widths);
    QTextTable *table = cursor.insertTable(rows, columns, format);
    // The row is the quotient and the column the remainder: with three columns, text 4 goes to row
    // 1, column 1. Texts beyond the last cell are dropped and cells beyond the last text stay
    // empty. The first row's indexes are below columns, which makes it bold.
    for (int i = 0; i < texts.size() && i < rows * columns; ++i) {
        QTextCursor cell = table->cellAt(i / columns, i % columns).firstCursorPosition();
        cell.insertText(texts.at(i), chars(QStringLiteral("Arial"), 11, i < columns));
    }
    // The table's last cursor position is at the end of its last cell. One block further is the
    // paragraph that follows the table, and text inserted without this step would land in the
    // cell.
    cursor = table->lastCursorPosition();
    cursor.movePosition(QTextCursor::NextBlock);
}

// Builds the document for one row of roundTrip_data; the numbers there and here have to agree.
// pageAttributesOnlyWhenAsked uses case 0 and onePictureForOneRun case 4, so these two have to
// keep plain text and two pictures. An unknown number gives an empty body.
RichContent roundTripCase(int kind)
{
    RichContent content;
    prepareForTwips(*content.body, QStringLiteral("Times New Roman"), 12);
    QTextCursor cursor(content.body.get());
    const QTextCharFormat body = chars(QStringLiteral("Times New Roman"), 12);
    switch (kind) {
    case 0:
        cursor.insertText(QStringLiteral("Plain "), body);
        cursor.insertText(QStringLiteral("Arial 14 bold "), chars(QStringLiteral("Arial"), 14, true));
        cursor.insertText(QStringLiteral("italic "), chars(QStringLiteral("Courier New"), 9, false, true));
        cursor.insertText(QStringLiteral("underlined "), chars(QStringLiteral("Arial"), 10.5, false, false, true));
        cursor.insertText(QStringLiteral("blue"), chars(QStringLiteral("Arial"), 12, false, false, false, QColor(0, 0, 255)));
        cursor.insertText(QStringLiteral(" red"), chars(QStringLiteral("Arial"), 12, true, true, true, QColor(192, 0, 0)));
        break;
    case 1: {
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        cursor.setBlockFormat(centred);
        cursor.insertText(QStringLiteral("Centred"), body);
        QTextBlockFormat indented;
        indented.setAlignment(Qt::AlignJustify);
        indented.setLeftMargin(720);
        indented.setRightMargin(360);
        // A negative first-line indent hangs the first line out to the left of the others: with a
        // left margin of 720 it starts at 360 and the rest at 720.
        indented.setTextIndent(-360);
        indented.setTopMargin(120 / twipsPerFormatUnit);
        indented.setBottomMargin(240 / twipsPerFormatUnit);
        cursor.insertBlock(indented, body);
        cursor.insertText(QStringLiteral("Justified and indented"), body);
        QTextBlockFormat right;
        right.setAlignment(Qt::AlignRight);
        // Line height is not part of what describe shows. In roundTrip it is compared through the
        // two written texts, which have to be equal.
        right.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
        cursor.insertBlock(right, body);
        cursor.insertText(QStringLiteral("Right"), body);
        break;
    }
    case 2: {
        cursor.insertText(QStringLiteral("Page one"), body);
        QTextBlockFormat broken;
        // A page break is a property of the paragraph that starts the new page, not a character in
        // the text. The reader gives the same form for a page word, shown as "<left page>".
        broken.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        cursor.insertBlock(broken, body);
        cursor.insertText(QStringLiteral("Page two"), body);
        break;
    }
    case 3:
        cursor.insertText(QStringLiteral("Before"), body);
        cursor.insertBlock(QTextBlockFormat(), body);
        insertTable(cursor, 2, 3, {"A", "B", "C", "1", "2", "3"}, false);
        cursor.insertText(QStringLiteral("After"), body);
        break;
    case 4: {
        // The picture's data is stored in the body document, and what comes back is the name that
        // image formats refer to it by. The data therefore has to be added before the picture is
        // inserted.
        const QString png = addPicture(*content.body, encodedPicture(QColor(200, 30, 30), "PNG"));
        const QString jpeg = addPicture(*content.body, encodedPicture(QColor(30, 30, 200), "JPEG"));
        cursor.insertText(QStringLiteral("Pictures "), body);
        QTextImageFormat image;
        image.setName(png);
        image.setWidth(24);
        image.setHeight(16);
        cursor.insertImage(image);
        image.setName(jpeg);
        // Twice the 24 by 16 pixels of the data. The size at which a picture is drawn has to
        // travel through RTF apart from its size in pixels, and here the two differ.
        image.setWidth(48);
        image.setHeight(32);
        cursor.insertImage(image);
        break;
    }
    case 5:
        cursor.insertText(QStringLiteral("Under a picture"), body);
        // A fixed picture has no place in the text: its rectangle in twips stands in content.fixed
        // while its data is kept in the body under the name. The top of 17000 lies below the foot
        // of a Letter page, 15840, and has to come back unchanged like the rest.
        content.fixed.append(FixedPicture{QRectF(1000, 17000, 360, 240),
                                          addPicture(*content.body, encodedPicture(QColor(30, 200, 30), "PNG"))});
        break;
    case 6: {
        cursor.insertText(QStringLiteral("Body"), body);
        // Header and footer are documents of their own, and a null pointer means that there is
        // none, so they are made just for this case.
        content.header = std::make_unique<QTextDocument>();
        QTextCursor(content.header.get()).insertText(QStringLiteral("The header"), chars(QStringLiteral("Arial"), 9, true));
        content.footer = std::make_unique<QTextDocument>();
        QTextCursor(content.footer.get()).insertText(QStringLiteral("The footer"), chars(QStringLiteral("Arial"), 8));
        break;
    }
    case 7: {
        cursor.insertText(QStringLiteral("Dear "), body);
        insertField(cursor, 1, QStringLiteral("<Guest's Name Here>"), QStringLiteral("<Guest's Name Here>"), true);
        cursor.insertText(QStringLiteral(", menu "), body);
        insertField(cursor, 2, QStringLiteral("<Menu Selection>"), QString(), false);
        cursor.insertText(QStringLiteral(" at "), body);
        insertField(cursor, 3, QStringLiteral("<Table#>"), QString(), false);
        // This field follows the table field with no text between them, so their numbers alone
        // keep them apart.
        insertField(cursor, 4, QStringLiteral("<Seat#>"), QString(), false);
        break;
    }
    case 8:
        // Mixes letters outside Latin-1 with the three characters that have a meaning in RTF, the
        // backslash and the braces. All have to be written as escapes, since roundTrip also checks
        // that the stored text is 7-bit.
        cursor.insertText(QString::fromUtf8("שלום, café naïve € \\ { } — ok"), body);
        break;
    default:
        break;
    }
    return content;
}

// A letter page with a table, a picture, a header and a footer.
RichContent stationeryCase()
{
    RichContent content;
    // Gives the body its default font and readies it for lengths in twips, before anything is
    // inserted.
    prepareForTwips(*content.body, QStringLiteral("Times New Roman"), 12);
    QTextCursor cursor(content.body.get());
    const QTextCharFormat body = chars(QStringLiteral("Arial"), 12);
    cursor.insertText(QStringLiteral("Our menu"), body);
    cursor.insertBlock(QTextBlockFormat(), body);
    insertTable(cursor, 3, 2, {"Starter", "Melon soup", "Main", "Brisket", "Dessert", "Babka"}, true);
    QTextImageFormat image;
    // PNG keeps colours exactly, which stationeryPageDrawn needs: it counts the pixels of exactly
    // this red to find the picture on the drawn page.
    image.setName(addPicture(*content.body, encodedPicture(QColor(200, 30, 30), "PNG")));
    image.setWidth(96);
    image.setHeight(64);
    cursor.insertImage(image);
    cursor.insertBlock(QTextBlockFormat(), body);
    cursor.insertText(QStringLiteral("See you soon"), body);
    content.header = std::make_unique<QTextDocument>();
    QTextCursor(content.header.get()).insertText(QStringLiteral("Kelvora Family"), chars(QStringLiteral("Arial"), 12, true));
    content.footer = std::make_unique<QTextDocument>();
    QTextCursor(content.footer.get()).insertText(QStringLiteral("Page footer"), chars(QStringLiteral("Arial"), 10));
    return content;
}

// A table as the writer writes one: rows of the given numbers of cells, each cell its own text.
QString tableRtf(const QList<int> &cellsPerRow)
{
    // A font table with Times New Roman as the default, f0. The text in the cells is fs20, 10
    // points, since RTF counts font sizes in half points; tableCellsKeepTheirPadding checks for
    // that size.
    QString out = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\n");
    for (int r = 0; r < cellsPerRow.size(); ++r) {
        const int cells = cellsPerRow.at(r);
        out += QStringLiteral("\\trowd\\trgaph108\\trleft0");
        // A cellx word gives the right edge of a cell, so the values rise and the last is the full
        // width of 9360 twips, six and a half inches. Three cells give 3120, 6240 and 9360. Each
        // row carries its own edges, which lets the number of cells change from row to row.
        for (int c = 1; c <= cells; ++c)
            out += QStringLiteral("\\cellx%1").arg(c * 9360 / cells);
        // Names each cell after its row and column, as in r0c1, so a test can tell a lost cell
        // from one that has moved.
        for (int c = 0; c < cells; ++c)
            out += QStringLiteral("\\pard\\plain\\intbl\\f0\\fs20 r%1c%2\\cell\n").arg(r).arg(c);
        out += QStringLiteral("\\row\n");
    }
    return out + QStringLiteral("\\pard\\plain After\\par}");
}

// Draws every page of a document read for pages, as a preview or a print does.
void drawEveryPage(const RichDocument &document)
{
    // Nothing looks at the picture: the point is that drawing each page comes to an end. It is
    // small to keep this quick, a Letter page at 40 twips to a pixel.
    QImage image(306, 396, QImage::Format_RGB32);
    // Pages of a rich document are numbered from 1.
    for (int page = 1; page <= document.pageCount(); ++page) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(image.width() / document.geometry().width, image.height() / document.geometry().height);
        document.drawPage(painter, page);
    }
}

// Whether two items are the same in every member, rich documents by identity.
bool sameItem(const Item &a, const Item &b)
{
    // The kinds are compared first, since std::get throws when the other item holds another kind.
    // After this line, finding a kind in a makes it certain for b.
    if (a.index() != b.index())
        return false;
    if (const auto *x = std::get_if<TextItem>(&a)) {
        const auto &y = std::get<TextItem>(b);
        return x->rect == y.rect && x->text == y.text && x->lines == y.lines && x->font == y.font && x->color == y.color
               && x->align == y.align && x->valign == y.valign && x->angle == y.angle && x->background == y.background;
    }
    if (const auto *x = std::get_if<LineItem>(&a)) {
        const auto &y = std::get<LineItem>(b);
        return x->from == y.from && x->to == y.to && x->color == y.color && x->width == y.width && x->style == y.style;
    }
    if (const auto *x = std::get_if<BoxItem>(&a)) {
        const auto &y = std::get<BoxItem>(b);
        return x->rect == y.rect && x->fill == y.fill && x->border == y.border && x->borderWidth == y.borderWidth;
    }
    // QImage compares size and pixels here, so a picture that was stored and read again counts as
    // the same. Two null images are equal as well.
    if (const auto *x = std::get_if<ImageItem>(&a)) {
        const auto &y = std::get<ImageItem>(b);
        return x->rect == y.rect && x->image == y.image && x->sizing == y.sizing;
    }
    if (const auto *x = std::get_if<RichTextItem>(&a)) {
        const auto &y = std::get<RichTextItem>(b);
        return x->rect == y.rect && x->document == y.document && x->page == y.page;
    }
    // Reached when none of the branches above fits, so it takes the item for a check box. A new
    // kind of item needs a branch of its own before this line, or std::get throws here.
    const auto &x = std::get<CheckBoxItem>(a);
    const auto &y = std::get<CheckBoxItem>(b);
    return x.rect == y.rect && x.checked == y.checked;
}

// What differs between two pages, or an empty text.
QString pageDifference(const Page &expected, const Page &actual)
{
    // Gives the first difference found and stops, so one message does not rule out further ones.
    if (expected.size != actual.size)
        return QStringLiteral("page size");
    if (expected.bodyTop != actual.bodyTop || expected.bodyBottom != actual.bodyBottom)
        return QStringLiteral("body");
    // Compared before the items themselves, because the loop below uses one index for both lists.
    if (expected.items.size() != actual.items.size())
        return QStringLiteral("%1 items instead of %2").arg(actual.items.size()).arg(expected.items.size());
    for (qsizetype i = 0; i < expected.items.size(); ++i) {
        if (!sameItem(expected.items.at(i), actual.items.at(i)))
            return QStringLiteral("item %1").arg(i);
    }
    return QString();
}

// A regular font, a bold serif one and a large italic one, by name: their widths and the reach of
// their glyphs past their advances differ.
// Fonts of three shapes, and where the machine has it a font with ligatures, which make a line
// narrower or wider than its characters' advances add up (in its bold and italic most).
std::vector<std::pair<const char *, FontSpec>> fontsOfEveryShape()
{
    FontSpec regular;
    FontSpec serifBold;
    serifBold.name = QStringLiteral("Times New Roman");
    serifBold.bold = true;
    FontSpec largeItalic;
    largeItalic.size = 16;
    largeItalic.italic = true;
    std::vector<std::pair<const char *, FontSpec>> fonts{{"regular", regular}, {"serif bold", serifBold}, {"large italic", largeItalic}};
    FontSpec ligatures;
    ligatures.name = QStringLiteral("DejaVu Sans");
    // Qt gives another font when the one asked for is not installed, and QFontInfo tells which one
    // it really is. If the family differs the rows with ligatures are left out, since a substitute
    // would test something else under that name.
    if (QFontInfo(twipsFont(ligatures)).family() == ligatures.name) {
        FontSpec ligaturesBold = ligatures;
        ligaturesBold.bold = true;
        FontSpec ligaturesItalic = ligatures;
        ligaturesItalic.italic = true;
        fonts.insert(fonts.end(), {{"ligatures", ligatures}, {"ligatures bold", ligaturesBold}, {"ligatures italic", ligaturesItalic}});
    }
    return fonts;
}

// The lines the font's text layout makes of a paragraph at a width, each without its trailing
// blanks: what a line too wide for its box becomes when its every word fits the box alone.
QStringList laidOutLines(const QString &paragraph, const FontSpec &font, double width)
{
    constexpr QChar zeroWidthSpace(0x200B);
    QTextLayout layout(paragraph, twipsFont(font));
    QTextOption option;
    // Breaks between words, and inside a word where the word alone is wider than the line. The
    // tests that compare with this choose widths that hold the widest word or piece, so that
    // breaks inside one do not come into it.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    // createLine() gives an invalid line once the text is used up, which ends the loop. The width
    // has to be set before the line's start and length are read, as it decides how much text the
    // line takes.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // The zero-width spaces that laidOutAddressLines puts in are places to break and no part
        // of the text, so they are taken out here. The layout also counts the blanks at a break to
        // the line before it, and breakLines leaves them off; the loop after this does the same.
        QString text = paragraph.mid(line.textStart(), line.textLength()).remove(zeroWidthSpace);
        while (!text.isEmpty() && text.back().isSpace())
            text.chop(1);
        lines.append(text);
    }
    layout.endLayout();
    return lines;
}

// The paragraph as the text layout breaks it when every word wider than width is given a place to
// break (a zero-width space) before each of its dots and its '@' but its first and last character.
QStringList laidOutAddressLines(const QString &paragraph, const FontSpec &font, double width)
{
    // The width of each word is measured with the font's own metrics and not with lineWidth, so
    // that the expected lines do not rest on the code under test.
    const QFontMetricsF metrics(twipsFont(font));
    QString marked;
    // Splitting at single blanks keeps empty parts, so a run of two blanks is put together again
    // as two.
    for (const QString &word : paragraph.split(QLatin1Char(' '))) {
        const bool tooWide = metrics.horizontalAdvance(word) > width;
        QString out;
        for (qsizetype i = 0; i < word.size(); ++i) {
            // A word that fits keeps its dots together; one that is too wide gets its marks, as in
            // ann, @example, .com. The sign goes to the start of the next line because the mark
            // stands before it. The first and last characters get none, so a full stop at the end
            // of a word stays with the word.
            if (tooWide && i > 0 && i + 1 < word.size()
                && (word.at(i) == QLatin1Char('.') || word.at(i) == QLatin1Char('@')))
                out += QChar(0x200B);
            out += word.at(i);
        }
        marked += out + QLatin1Char(' ');
    }
    // The loop puts a blank after each word, the last one included. That one is no part of the
    // paragraph and would be measured with it.
    marked.chop(1);
    return laidOutLines(marked, font, width);
}

// Names and addresses of words picked at random from letters, digits, blanks and signs, some of
// which open a place to break (a hyphen, a slash) and some of which do not.
QString randomParagraph(QRandomGenerator &random)
{
    static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                                                  "\u00e9\u00c9\u00f1\u00f8\u00df\u0142\u0141\u0161\u017e\u00e7");
    static const QString signs = QStringLiteral(".,'&#()-/@;:_");
    QString paragraph;
    // The upper bound of bounded() is left out: 2 to 8 words of 1 to 10 characters each. About one
    // gap in six is a double blank and about one character in eight a sign. The paragraphs depend
    // on the order and number of the random draws, so another draw in here changes each one that
    // follows for the same seed.
    const int words = random.bounded(2, 9);
    for (int w = 0; w < words; ++w) {
        if (w > 0)
            paragraph += random.bounded(6) == 0 ? QStringLiteral("  ") : QStringLiteral(" ");
        const int length = random.bounded(1, 11);
        for (int i = 0; i < length; ++i) {
            const bool sign = random.bounded(8) == 0;
            const QString &from = sign ? signs : letters;
            paragraph += from.at(random.bounded(int(from.size())));
        }
    }
    return paragraph;
}

// Sets TMPDIR for as long as it lives.
class TemporaryFolderSet
{
public:
    // The old value is read as the members are set up, before the body replaces it. The variable
    // belongs to the whole process, so an object of this class should live no longer than the code
    // that needs the other folder.
    explicit TemporaryFolderSet(const QByteArray &path) : m_old(qgetenv("TMPDIR")), m_had(qEnvironmentVariableIsSet("TMPDIR"))
    {
        qputenv("TMPDIR", path);
    }
    ~TemporaryFolderSet()
    {
        // An unset variable and an empty one both read as an empty byte array, so whether it was
        // set is kept apart. Without that, a TMPDIR that was not there before would be left behind
        // as an empty one.
        if (m_had)
            qputenv("TMPDIR", m_old);
        else
            qunsetenv("TMPDIR");
    }
    // A copy would put the old value back a second time, perhaps while the first object still
    // needs its own.
    TemporaryFolderSet(const TemporaryFolderSet &) = delete;
    TemporaryFolderSet &operator=(const TemporaryFolderSet &) = delete;

private:
    QByteArray m_old;
    bool m_had;
};

} // namespace

// Holds the tests as private slots, which QtTest finds by name and runs in the order they are
// declared. The class has no members: each slot makes its own documents, printers and folders, so
// a single one can be run alone.
class ReportDocTest : public QObject
{
    Q_OBJECT
private slots:
    void breakLines_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<double>("width");
        QTest::addColumn<QStringList>("lines");
        // An empty text has no lines, while a lone line end further down has one empty line. A
        // line end closes the line before it, and what follows the last one counts just when it
        // holds text.
        QTest::newRow("empty") << "" << 2000.0 << QStringList();
        QTest::newRow("fits") << "Adler" << 2000.0 << QStringList{"Adler"};
        QTest::newRow("line ends of every kind") << "a\r\nb\nc\rd" << 2000.0 << QStringList{"a", "b", "c", "d"};
        QTest::newRow("a last line end adds no line") << "555-1234 (H)\r\nann@example.com (PE)\r\n" << 5000.0
                                                      << QStringList{"555-1234 (H)", "ann@example.com (PE)"};
        QTest::newRow("an empty line in between stays") << "a\r\n\r\nb" << 2000.0 << QStringList{"a", "", "b"};
        QTest::newRow("no width breaks only at line ends") << "one two three" << 0.0 << QStringList{"one two three"};
        QTest::newRow("a lone line end is one empty line") << "\r\n" << 2000.0 << QStringList{""};
        // The first line end closes "a" and the second closes an empty line. Nothing follows, so
        // no third line is added.
        QTest::newRow("of two line ends at the end one adds an empty line") << "a\r\n\r\n" << 2000.0
                                                                           << QStringList{"a", ""};
        QTest::newRow("line feeds alone, the last adds no line") << "a\n\nb\n" << 2000.0 << QStringList{"a", "", "b"};
        // A return followed by a line feed is one line end, but in this order they are two, with
        // an empty line between them.
        QTest::newRow("a line feed before a return ends two lines") << "a\n\rb" << 2000.0 << QStringList{"a", "", "b"};
    }
    void breakLines()
    {
        QFETCH(QString, content);
        QFETCH(double, width);
        QFETCH(QStringList, lines);
        // The namespace is named because the slot has the same name as the function and hides it
        // inside the class.
        QCOMPARE(ReportDoc::breakLines(content, FontSpec(), width), lines);
    }

    void wrapsAtWordsWithinTheWidth()
    {
        const FontSpec font;
        const QString sentence = QStringLiteral("The quick brown fox jumps over the lazy dog near the river bank");
        // A third of the sentence's width would give three lines if each could be filled to the
        // end. Breaking between words leaves gaps, hence up to five are accepted.
        const double width = textWidth(sentence, font) / 3;
        const QStringList lines = ReportDoc::breakLines(sentence, font, width);
        QVERIFY(lines.size() >= 3 && lines.size() <= 5);
        for (const QString &line : lines) {
            // The hundredth of a twip leaves room for rounding in the widths; it is far too little
            // for a character to pass unnoticed.
            QVERIFY(textWidth(line, font) <= width + 0.01);
            QVERIFY(!line.startsWith(QLatin1Char(' ')) && !line.endsWith(QLatin1Char(' ')));
        }
        // The blank at each break is dropped from both lines, so joining with one blank gives the
        // sentence back and shows that no word was lost. The long word below is joined with
        // nothing, as there a break takes no character away.
        QCOMPARE(lines.join(QLatin1Char(' ')), sentence);
        // A word wider than the box breaks anywhere rather than spill.
        const QStringList word = ReportDoc::breakLines(QStringLiteral("Supercalifragilistic"), font, 600);
        QVERIFY(word.size() > 1);
        QCOMPARE(word.join(QString()), QStringLiteral("Supercalifragilistic"));
    }

    // A report's text keeps its words whole: lines break between words; a word wider than its box
    // prints in a smaller font, to 8 points at the least, and past that ends in an ellipsis; an
    // address still breaks at its dots, and a text of letters that break anywhere stays as it is.
    void wordsStayWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("size");   // the font's own size
        QTest::addColumn<QString>("widest"); // the box is as wide as this text at that size ...
        QTest::addColumn<double>("at");      // ... in a font of this size
        QTest::addColumn<QStringList>("lines"); // "…" at a line's end: that line begins so and ends in an ellipsis
        QTest::addColumn<QString>("printedSize"); // "own", "smaller" (not below 8) or "8"
        QTest::newRow("the word fits") << "Paid by Grandparents" << 10.0 << "Grandparents" << 10.0
                                       << QStringList{"Paid by", "Grandparents"} << "own";
        // The box has the width of the word at 9 points, so at 10 it is too wide and a size in
        // between 8 and 10 has to be found. The exact size depends on the machine's font and is
        // not fixed here.
        QTest::newRow("a word a little too wide") << "Grandparents" << 10.0 << "Grandparents" << 9.0
                                                  << QStringList{"Grandparents"} << "smaller";
        QTest::newRow("a word too wide at 8 points") << "Grandparents" << 10.0 << "Grandpa" << 8.0
                                                     << QStringList{QStringLiteral("Gran…")} << "8";
        // The limit of 8 points is for making text smaller. A font that starts below it is neither
        // reduced further nor enlarged, and the word is cut at once.
        QTest::newRow("a small font keeps its size") << "Grandparents" << 7.0 << "Grandpa" << 7.0
                                                     << QStringList{QStringLiteral("Gran…")} << "own";
        // The box holds "example.com" and not the sign before it. The break before the sign
        // therefore leaves "@example.com", a little too wide, which breaks again before its dot
        // and makes three lines.
        QTest::newRow("an address breaks at its dots") << "ann.levy@example.com" << 10.0 << "example.com" << 10.0
                                                       << QStringList{"ann.levy", "@example", ".com"} << "own";
        // A break is allowed between any two of these characters, so the text wraps after three
        // and needs neither a smaller font nor an ellipsis.
        QTest::newRow("letters that break anywhere") << QStringLiteral("東京都渋谷区") << 10.0 << QStringLiteral("東京都") << 10.0
                                                     << QStringList{QStringLiteral("東京都"), QStringLiteral("渋谷区")} << "own";
    }
    void wordsStayWhole()
    {
        QFETCH(QString, text);
        QFETCH(double, size);
        QFETCH(QString, widest);
        QFETCH(double, at);
        QFETCH(QStringList, lines);
        QFETCH(QString, printedSize);
        FontSpec font;
        font.size = size;
        // The box is measured in a font of its own size, apart from the text's: this is how a row
        // says that a word would fit at 9 points but is asked for at 10. One twip is added so that
        // rounding does not make the measured text itself too wide.
        FontSpec measuring = font;
        measuring.size = at;
        const double width = textWidth(widest, measuring) + 1;
        const WholeWordLines whole = ReportDoc::breakLinesWhole(text, font, width);
        QCOMPARE(whole.lines.size(), lines.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString &expected = lines.at(i);
            // Where the cut falls depends on the widths of the installed font, so just the
            // beginning and the ellipsis are checked. "Gran…" accepts any longer start of the word
            // too.
            if (expected.endsWith(QChar(0x2026)))
                QVERIFY2(whole.lines.at(i).startsWith(expected.chopped(1)) && whole.lines.at(i).endsWith(QChar(0x2026)),
                         qPrintable(whole.lines.at(i)));
            else
                QCOMPARE(whole.lines.at(i), expected);
            // Measured in the font that came back with the lines, which may be smaller than the
            // one asked for. Lines drawn in the original font could run out of the box.
            QVERIFY(textWidth(whole.lines.at(i), whole.font) <= width + 0.01);
        }
        if (printedSize == QLatin1String("own"))
            QCOMPARE(whole.font.size, size);
        else if (printedSize == QLatin1String("8"))
            QCOMPARE(whole.font.size, 8.0);
        else
            QVERIFY2(whole.font.size < size && whole.font.size >= 8, qPrintable(QString::number(whole.font.size)));
    }

    // A line too wide for its box breaks where the font's text layout breaks it, at every width
    // from its widest word's to just under its own, however its lines are found.
    void wrapsAsTheTextLayoutWraps_data()
    {
        QTest::addColumn<QString>("paragraph");
        QTest::addColumn<FontSpec>("font");
        // Ordinary names and addresses mixed with what makes breaking hard: hyphens and slashes,
        // runs of blanks and a blank at the end, a tab, a no-break space, and groups of f and j
        // that ligature fonts draw as one glyph.
        const char *const names[] = {
            "Dr. Sharon Abrams and Mr. Barry Kramer",
            "Mrs. Susan Ackerman and Mr. Yosef Chen",
            "Rabbi & Mrs. Chaim (Harry) O'Brien, Jr.",
            "Apt #4B, 1200 Avenue of the Americas",
            "Mr.  and  Mrs.  Zoltan   Szab\u00f3 ",
            "Ms. Andrea Ackerman-Levi and Dr. Jo\u00eb Fran\u00e7ois",
            "P.O. Box 17/B, Bet Shemesh 99000 Israel",
            "\u0141ukasz Wi\u015bniewski and \u00c9milie Lef\u00e8vre",
            "Mr.\u00a0and Mrs. Tab\tSeparated",
            "Jeff f. Duff of Tiff, Iff & Riff",
            "f ff fff f ff fff j jj",
            "yosef.katz@example.com (PE) miriam_katz@mail.example.co.il (BE)",
            "973-555-0142 (H); 973-555-0199 (W): ext. 12",
            "Ackerman-Levi; Cohen-Katz: re-invite x- -y a--b - ; :",
            "( Harry ) ( Barry (Sue) -5 5- 1/2 a/b c:d e;f",
            "Mr. & Mrs. Ben-David, Apt. 4-B, 12-14 Rehov Ha-Nevi'im",
        };
        for (const auto &[fontName, font] : fontsOfEveryShape()) {
            for (const char *name : names)
                QTest::addRow("%s, %s", name, fontName) << QString::fromUtf8(name) << font;
            // A fixed seed, set anew for each font, gives the same forty paragraphs in each of
            // them and on each run. A row that fails can so be repeated by its name.
            QRandomGenerator random(20261213);
            for (int i = 0; i < 40; ++i)
                QTest::addRow("random %d, %s", i, fontName) << randomParagraph(random) << font;
        }
    }
    void wrapsAsTheTextLayoutWraps()
    {
        QFETCH(QString, paragraph);
        QFETCH(FontSpec, font);
        const QFontMetricsF metrics(twipsFont(font));
        // Below the width of its widest word a line would have to break inside that word, which is
        // another rule; the widths tried start just above it.
        double widestWord = 0;
        for (const QString &word : paragraph.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            widestWord = std::max(widestWord, metrics.horizontalAdvance(word));
        const double whole = metrics.horizontalAdvance(paragraph);
        constexpr int steps = 60;
        for (int step = 0; step <= steps; ++step) {
            // Runs in 61 steps from widestWord + 1 to whole - 1, so the paragraph is too wide for
            // one line at the last step too. The product is taken before the division and is a
            // floating-point one, so the steps are not cut to whole numbers.
            const double width = widestWord + 1 + (whole - 2 - widestWord) * step / steps;
            QCOMPARE(ReportDoc::breakLines(paragraph, font, width), laidOutLines(paragraph, font, width));
        }
    }

    // An e-mail address too wide for its box breaks where the text layout breaks it once given its
    // places to break before its dots and its '@', at every width from its widest piece's to just
    // under its own, however its lines are found.
    void wideAddressesBreakAsTheTextLayoutBreaksThem_data()
    {
        QTest::addColumn<QString>("paragraph");
        QTest::addColumn<FontSpec>("font");
        // Some rows hold two addresses or a phone number beside one, so that breaks at blanks and
        // breaks before a sign compete for the same line. Others have pieces of a single letter,
        // which give many places to break close together.
        const char *const texts[] = {
            "yosef.katz@example.com (PE)",
            "miriam.katz-goldberg@example.org (BE); ann@example.com",
            "d.cohen-levy@mail.example.co.il",
            "rabbi_chaim.obrien@congregation-beth-el.org 973-555-0142 (H)",
            "J.R.R.Tolkien@x.y first.last@a.b;c@d.e",
        };
        for (const auto &[fontName, font] : fontsOfEveryShape()) {
            for (const char *text : texts)
                QTest::addRow("%s, %s", text, fontName) << QString::fromUtf8(text) << font;
        }
    }
    void wideAddressesBreakAsTheTextLayoutBreaksThem()
    {
        QFETCH(QString, paragraph);
        QFETCH(FontSpec, font);
        const QFontMetricsF metrics(twipsFont(font));
        double widestPiece = 0;
        double widestWord = 0;
        for (const QString &word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            widestWord = std::max(widestWord, metrics.horizontalAdvance(word));
            // A piece is the text between two signs: yosef, katz, example and com for the first
            // address. Each is measured with an "@" added, because a piece carries the sign before
            // it to its line and has to fit together with it.
            for (const QString &piece : QString(word).replace(QLatin1Char('@'), QLatin1Char('.')).split(QLatin1Char('.')))
                widestPiece = std::max(widestPiece, metrics.horizontalAdvance(piece + QLatin1Char('@')));
        }
        constexpr int steps = 60;
        for (int step = 0; step <= steps; ++step) {
            // Runs from widestPiece + 1 to widestWord - 1. At each of these widths the widest
            // address is too wide for a line, so its places to break come into use, while each
            // piece still fits.
            const double width = widestPiece + 1 + (widestWord - 2 - widestPiece) * step / steps;
            QCOMPARE(ReportDoc::breakLines(paragraph, font, width), laidOutAddressLines(paragraph, font, width));
        }
    }

    // An address too wide for its box breaks before a dot or its '@', the latest such place that
    // fits; the width is given as the first line's text so that any font gives the same lines.
    void wideAddressesBreakAtTheirDotsAndAt_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("before the last dot") << "yosef.katz@example.com (PE)" << "yosef.katz@example.c"
                                             << QStringList{"yosef.katz@example", ".com (PE)"};
        // Just "@examp" fits after the name, so the place before ".org" comes too late and the
        // break falls before the "@". The phone number has its own line end and is not drawn into
        // it.
        QTest::newRow("after a phone line") << "973-555-0142 (H)\r\nmiriam.katz-goldberg@example.org (BE)"
                                            << "miriam.katz-goldberg@examp"
                                            << QStringList{"973-555-0142 (H)", "miriam.katz-goldberg", "@example.org (BE)"};
        QTest::newRow("the whole address fits: breaks at the blank") << "ann@example.com (PE)" << "ann@example.com"
                                                                       << QStringList{"ann@example.com", "(PE)"};
        // "J.R.R." fits the box as a word, so its dots are no places to break. "Tolkien" would fit
        // in part, but moves to the next line whole.
        QTest::newRow("dots of a word that fits stay") << "Mr. J.R.R. Tolkien" << "Mr. J.R.R. Tolk"
                                                       << QStringList{"Mr. J.R.R.", "Tolkien"};
    }
    void wideAddressesBreakAtTheirDotsAndAt()
    {
        QFETCH(QString, content);
        QFETCH(QString, firstLine);
        QFETCH(QStringList, lines);
        const FontSpec font;
        QCOMPARE(ReportDoc::breakLines(content, font, textWidth(firstLine, font) + 1), lines);
    }

    // Widths are remembered per font and text: a text measured in one font first must still get
    // the width of the font asked for, the same as the font's own metrics give.
    void widthsAreTheirOwnFonts_data()
    {
        QTest::addColumn<FontSpec>("first");
        QTest::addColumn<FontSpec>("second");
        FontSpec regular;
        FontSpec bold = regular;
        bold.bold = true;
        FontSpec larger = regular;
        larger.size = 14;
        FontSpec smaller = regular;
        smaller.size = 8;
        FontSpec serif = regular;
        serif.name = QStringLiteral("Times New Roman");
        // Each pair differs in one property: weight, size or family. Weight and size are tried
        // both ways round, since a remembered width that left one of them out would be wrong for
        // whichever font comes second.
        QTest::newRow("regular, then bold") << regular << bold;
        QTest::newRow("bold, then regular") << bold << regular;
        QTest::newRow("another size") << regular << larger;
        QTest::newRow("larger, then smaller") << larger << smaller;
        QTest::newRow("another family") << regular << serif;
    }
    void widthsAreTheirOwnFonts()
    {
        QFETCH(FontSpec, first);
        QFETCH(FontSpec, second);
        const QString text = QStringLiteral("Mr. and Mrs. William Wexler-Whitman");
        // Measures with the font's metrics directly, without going through remembered widths.
        const auto exact = [](const QString &line, const FontSpec &font) {
            return QFontMetricsF(twipsFont(font)).horizontalAdvance(line);
        };
        // The first round measures and may remember; the second asks again after both fonts have
        // been through, when a mixed-up entry would show.
        for (int pass = 0; pass < 2; ++pass) {
            QCOMPARE(lineWidth(text, first), exact(text, first));
            QCOMPARE(lineWidth(text, second), exact(text, second));
            QCOMPARE(textWidth(text, second), exact(text, second));
        }
        // Makes sure that the row can show anything: were both widths the same, an answer for the
        // wrong font would pass unnoticed.
        QVERIFY(exact(text, first) != exact(text, second));
        // Broken to the second font's width of the text less a little, it takes two lines there
        // whatever the first font made of it.
        const double width = exact(text, second) - 1;
        // At exactly its own width the text stays on one line, so the comparison in breakLines has
        // to accept an equal width.
        QCOMPARE(ReportDoc::breakLines(text, first, exact(text, first)), QStringList{text});
        QCOMPARE(ReportDoc::breakLines(text, second, width).size(), 2);
        QCOMPARE(ReportDoc::breakLines(text, second, exact(text, second)), QStringList{text});
    }

    // A line is kept whole exactly when the font's shaped width of it fits, whether the width is
    // looked up, added up from its characters or shaped: at its own width it stays one line, a
    // little narrower it breaks.
    void linesFitAsTheFontShapesThem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<FontSpec>("font");
        // The shaped width differs from the sum of the characters for several reasons here: kerned
        // pairs such as AV and To, ligatures as in office, an accent that combines with the letter
        // before it, a soft hyphen, and Hebrew that runs the other way. Each text has a place to
        // break, since the test also asks for more than one line.
        const char *const texts[] = {
            "Mr. and Mrs. William Wexler-Whitman",
            "AVAVAV WAWAWA To Ty LT",
            "office affluent waffle fjord",
            "José Müller-Lüdenscheidt",
            "Łódź Ærøskøbing Ĳsselmeer Šťastná",
            "12 Main St., Apt 4B",
            "soft\u00adhyphen and\u00a0no-break",
            "Tab\there",
            "Ben-Dav\u0301id",
            "שלום עולם",
            "Zoë \u05d3\u05d5\u05d3 Dan",
        };
        for (const char *text : texts)
            for (const auto &[name, font] : fontsOfEveryShape())
                QTest::addRow("%s, %s", text, name) << QString::fromUtf8(text) << font;
    }
    void linesFitAsTheFontShapesThem()
    {
        QFETCH(QString, text);
        QFETCH(FontSpec, font);
        const double shaped = QFontMetricsF(twipsFont(font)).horizontalAdvance(text);
        QCOMPARE(ReportDoc::breakLines(text, font, shaped), QStringList{text});
        // Half a twip is enough to make the line too wide, so a width that is estimated close to
        // the limit does not do; it has to be the shaped one.
        QVERIFY(ReportDoc::breakLines(text, font, shaped - 0.5).size() > 1);
        // Far too wide for the box: broken into lines that each fit as shaped, nothing lost.
        const double narrow = shaped * 0.8;
        const QStringList lines = ReportDoc::breakLines(text, font, narrow);
        QVERIFY(lines.size() > 1);
        for (const QString &line : lines)
            QVERIFY2(QFontMetricsF(twipsFont(font)).horizontalAdvance(line) <= narrow, qPrintable(line));
        // Blanks at the breaks are gone from the lines, and which ones depends on the font. Both
        // sides are therefore compared without blanks, which still shows a lost or doubled letter.
        const QRegularExpression blanks(QStringLiteral("\\s"));
        QCOMPARE(lines.join(QString()).remove(blanks), QString(text).remove(blanks));
    }

    void measuresInTwips()
    {
        // Ten-point text is about 200 twips from ascent to descent, whatever the screen.
        const FontSpec font;
        // Ten points are 200 twips. Ascent and descent together usually come out a little above
        // the font's size, hence the range up to 260.
        QVERIFY(textHeight(font) > 200 && textHeight(font) < 260);
        QVERIFY(lineSpacing(font) >= textHeight(font));
        FontSpec twenty = font;
        twenty.size = 20;
        // At twice the size the text is twice as wide, but for rounding; 20 twips are one point.
        QVERIFY(qAbs(textWidth(QStringLiteral("Kelvora"), twenty) - 2 * textWidth(QStringLiteral("Kelvora"), font)) < 20);
        // The width of a text of several lines is that of its widest line.
        QCOMPARE(textWidth(QStringLiteral("ab\r\nabcd"), font), textWidth(QStringLiteral("abcd"), font));
    }

    void rtf_data()
    {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // RTF gives sizes in half points, so fs28 shows as 14. The strings in the present column
        // are pieces of what describe gives, with "\n" before a paragraph's bracket to show that a
        // new one starts there.
        QTest::newRow("paragraphs and bold")
            << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1 Arial;}}\\f1\\fs28 Dear \\b Ann\\b0\\par See you}"
            << QStringList{"[Dear |Arial|14]", "[Ann|Arial|14|b]", "\n<left>[See you|Arial|14]"}
            << QStringList{"fonttbl", "Times New Roman;"};
        QTest::newRow("colour, alignment and underline")
            << "{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;}\\qc\\cf1\\ul Table 5\\ulnone}"
            << QStringList{"<center>[Table 5|12|u|#ff0000]"} << QStringList{"colortbl"};
        // The u word is followed by a fallback character for programs that do not know it. The
        // question mark has to be skipped, which the absent column checks, and the b in angle
        // brackets is plain text and no markup.
        QTest::newRow("escapes and code page")
            << "{\\rtf1 caf\\'e9 \\{x\\} back\\\\slash \\u8364? <b>}"
            << QStringList{QString::fromUtf8("café {x} back\\slash € <b>")} << QStringList{"?"};
        QTest::newRow("ignorable groups") << "{\\rtf1{\\*\\generator Writer;}{\\info{\\title T}}Body}"
                                          << QStringList{"[Body|12]"} << QStringList{"Writer", "T|"};
        QTest::newRow("placeholders stay as typed") << "{\\rtf1 <Guest's Name Here>\\line <Table#>}"
                                                    << QStringList{QString("[<Guest's Name Here>") + QChar(QChar::LineSeparator) + "<Table#>|12]"}
                                                    << QStringList{"field"};
        // With uc2 two fallback characters follow each u word, and an escaped byte counts as one
        // character. Skipping just one would leave a stray letter between "a" and "b".
        QTest::newRow("unicode skip count") << "{\\rtf1\\uc2 a\\u1513\\'f9\\'f9b}"
                                            << QStringList{QString("[a") + QChar(0x05E9) + "b|12]"} << QStringList{};
        QTest::newRow("other programs' fields give their result")
            << "{\\rtf1 See {\\field{\\*\\fldinst HYPERLINK \"http://x.example\"}{\\fldrslt album}}.}"
            << QStringList{"[See album.|12]"} << QStringList{"HYPERLINK", "field"};
        // The first size asked for, 1000 points, is held to 576, which is 1152 half points or
        // eight inches. Both words then have the same format and show as one run.
        QTest::newRow("a font larger than a page shows") << "{\\rtf1\\fs2000 Big \\fs1152 Largest}"
                                                         << QStringList{"[Big Largest|576]"} << QStringList{};
        QTest::newRow("paragraph spacing and indents") << "{\\rtf1\\pard\\qj\\li720\\ri360\\fi-360\\sb120\\sa240 Text\\par}"
                                                       << QStringList{"<justify li720 ri360 fi-360 sb120 sa240>"}
                                                       << QStringList{};
        // The break goes to the paragraph after it and leaves no empty paragraph of its own.
        QTest::newRow("a page break") << "{\\rtf1 One\\par\\page Two\\par}" << QStringList{"<left page>[Two|12]"}
                                      << QStringList{"<left page>[One"};
    }
    void rtf()
    {
        QFETCH(QString, rtf);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        QVERIFY(isRtf(rtf));
        RichContent content;
        // The reader fills the content it is given and tells by its result whether the text could
        // be read.
        QVERIFY(RtfReader().read(rtf, content));
        const QString shown = describe(content);
        for (const QString &p : present)
            QVERIFY2(shown.contains(p), qPrintable(p + QStringLiteral(" in ") + shown));
        for (const QString &a : absent)
            QVERIFY2(!shown.contains(a), qPrintable(a + QStringLiteral(" in ") + shown));
    }

    // Documents that hung the reader or its layout, reached undefined behaviour or lost text: each is
    // read, written back, read again, laid out on Letter pages and drawn, and laid out in a report's
    // box and drawn, within a bound of time.
    void extremeDocumentsStayBounded_data()
    {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("mostPages");
        // Lengths are held to the longest a page takes (22 inches): a paragraph spans a few pages.
        const QString abcd = QStringLiteral("a\nb\nc\nd");
        QTest::newRow("huge line spacing") << "{\\rtf1 a\\par\\sl100000000 b\\par c\\par d\\par}" << abcd << 12;
        QTest::newRow("largest space before") << "{\\rtf1 a\\par\\sb2147483647 b\\par c\\par d\\par}" << abcd << 12;
        QTest::newRow("largest space after") << "{\\rtf1 a\\par\\sa2147483647 b\\par c\\par d\\par}" << abcd << 12;
        QTest::newRow("most negative line spacing") << "{\\rtf1 a\\par\\sl-2147483648 b\\par c\\par d\\par}" << abcd << 12;
        QTest::newRow("largest proportional line spacing")
            << "{\\rtf1 a\\par\\sl2147483647\\slmult1 b\\par c\\par d\\par}" << abcd << 12;
        // A cell without a row definition before it and without a row end. The expected text
        // starts and ends with a line break because the document keeps an empty paragraph before
        // and after the table.
        QTest::newRow("wide proportional spacing of a large font in a cell")
            << "{\\rtf1\\sl83648\\slmult1\\fs647 x2147483bh\\cell}" << QStringLiteral("\nx2147483bh\n") << 40;
        // The number has more digits than a 32-bit integer holds, so reading it digit by digit has
        // to stop growing at some point instead of overflowing.
        QTest::newRow("a parameter beyond 32 bits")
            << "{\\rtf1 a\\par\\sb99999999999999999999999 b\\par\\sl-99999999999999999999 c\\par d\\par}" << abcd << 12;
        QTest::newRow("extreme indents")
            << "{\\rtf1 a\\par\\li2147483647\\ri-2147483648\\fi-2147483648 b\\par c\\par d\\par}" << abcd << 12;
        QTest::newRow("extreme font sizes") << "{\\rtf1 a\\par\\fs2147483647 b\\par\\fs-2147483648 c\\par\\fs1 d\\par}" << abcd << 12;
        // The second edge lies to the left of the first, and both are at the ends of the integer
        // range. The cells still have to keep their texts and order.
        QTest::newRow("extreme column edges")
            << "{\\rtf1\\trowd\\cellx2147483647\\cellx-2147483648\\intbl a\\cell b\\cell\\row\\pard c\\par d\\par}"
            << QStringLiteral("\na\nb\nc\nd") << 4;
        // One fallback character is due after the u word, but the group closes first. The skip
        // ends with the group, so the "x" after it is text and stays.
        QTest::newRow("unicode skip ends with its group") << "{\\rtf1{\\uc1\\u1513}x\\par}" << QString::fromUtf8("שx") << 1;
        QTest::newRow("largest unicode skip ends with its group")
            << "{\\rtf1{\\uc2147483647\\u1513 gone}x\\par}" << QString::fromUtf8("שx") << 1;
        // A negative count skips nothing, so the "x" after the Hebrew letter is kept.
        QTest::newRow("most negative unicode skip") << "{\\rtf1\\uc-2147483648\\u1513 x\\par}" << QString::fromUtf8("שx") << 1;
        // Numbers that do not fit 16 bits give no character, and the fallback after each is kept
        // instead of skipped. Three such numbers with a, b and c after them make "?a?b?c".
        QTest::newRow("characters beyond 16 bits give their fallback")
            << "{\\rtf1\\u-2147483648?a\\u2147483647?b\\u70000?c\\par}" << QStringLiteral("?a?b?c") << 1;
    }
    void extremeDocumentsStayBounded()
    {
        QFETCH(QString, rtf);
        QFETCH(QString, text);
        QFETCH(int, mostPages);
        // Reads, writes and reads again, and goes on with the second reading. A value that the
        // writer put out in a form the reader cannot hold would show in the later steps.
        RichContent read;
        QVERIFY(RtfReader().read(rtf, read));
        RichContent again;
        QVERIFY(RtfReader().read(RtfWriter().write(read), again));
        // The content is moved into the paged document, which owns it from here on; the empty
        // shell left in again is not used any more.
        const auto paged = RichDocument::forPages(std::move(again), PageGeometry());
        QVERIFY2(paged->pageCount() <= mostPages, qPrintable(QString::number(paged->pageCount())));
        drawEveryPage(*paged);
        // As a report's rich-text box.
        const auto box = RichDocument::forBox(rtf, 5760);
        // The box is 5760 twips, four inches, wide and drawn at 60 twips to a pixel. Its height is
        // cut to the same four inches, since these texts can be far taller and just an area of
        // that size is painted.
        QImage image(96, 96, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.scale(96 / 5760.0, 96 / 5760.0);
        box->drawBox(painter, QSizeF(5760, std::min(5760.0, box->height())));
        QString shown = paged->body().toPlainText();
        shown.remove(QChar(0xFFFD));
        QCOMPARE(shown, text);
    }

    // What fuzzing found (a text whose layout never finished, one that took seconds a page to draw),
    // read, laid out on pages and in a box, and drawn to the end.
    void fuzzFindingsStayBounded_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"fuzz-tall-lines-in-a-table.rtf", "fuzz-cells-without-edges.rtf",
                                 "fuzz-long-text-in-a-narrow-cell.rtf", "fuzz-largest-fonts.rtf"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void fuzzFindingsStayBounded()
    {
        QFETCH(QString, name);
        const QString rtf = fixture(name);
        QVERIFY(isRtf(rtf));
        // No text is expected here: coming to the end is what counts, with at least one page and
        // some height.
        const auto paged = RichDocument::forPages(rtf, PageGeometry());
        QVERIFY(paged->pageCount() >= 1);
        drawEveryPage(*paged);
        const auto box = RichDocument::forBox(rtf, 5760);
        QImage image(96, 96, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.scale(96 / 5760.0, 96 / 5760.0);
        box->drawBox(painter, QSizeF(5760, std::min(5760.0, box->height())));
        QVERIFY(box->height() > 0);
    }

    // Reading is no edit of the user's: nothing of it can be undone, and the document records
    // the user's edits after it as usual.
    void readDocumentHasNothingToUndo()
    {
        RichContent read;
        QVERIFY(RtfReader().read(tableRtf({2, 2}), read));
        QVERIFY(!read.body->isUndoAvailable());
        QVERIFY(read.body->isUndoRedoEnabled());
        // An edit made after reading shows that the undo history really records again, which the
        // enabled flag alone would not prove.
        QTextCursor(read.body.get()).insertText(QStringLiteral("typed"));
        QVERIFY(read.body->isUndoAvailable());
    }

    // A table's cells keep the gap the row gives its text on either side (the designer's 108 twips),
    // with each cell's own text and font: a cell whose paragraph format was written after the
    // gap lost it, and its text ran against the cell's borders.
    void tableCellsKeepTheirPadding()
    {
        RichContent read;
        QVERIFY(RtfReader().read(tableRtf({2, 2, 2}), read));
        const QList<QTextFrame *> frames = read.body->rootFrame()->childFrames();
        // Three rows with the same number of cells make one table, and nothing else in this text
        // makes a frame.
        QCOMPARE(frames.size(), 1);
        const auto *table = qobject_cast<const QTextTable *>(frames.first());
        QVERIFY(table);
        for (int r = 0; r < table->rows(); ++r) {
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                // The padding belongs to the cell's own format and not to the paragraph in it.
                // Setting one after the other may not wipe out the first, so both are checked for
                // each cell.
                const QTextTableCellFormat format = cell.format().toTableCellFormat();
                const QString where = QStringLiteral("cell %1,%2").arg(r).arg(c);
                QVERIFY2(qFuzzyCompare(format.leftPadding(), 108 / twipsPerFormatUnit), qPrintable(where));
                QVERIFY2(qFuzzyCompare(format.rightPadding(), 108 / twipsPerFormatUnit), qPrintable(where));
                const QTextBlock block = read.body->findBlock(cell.firstPosition());
                QCOMPARE(block.text(), QStringLiteral("r%1c%2").arg(r).arg(c));
                QCOMPARE(block.begin().fragment().charFormat().fontPointSize(), 10.0);
            }
        }
    }

    // Rows of another number of cells make a table of their own (one grid would give every row the
    // longest row's cells). How long a table takes to read is bench_rtf's to measure.
    void tablesReadRowByRow_data()
    {
        QTest::addColumn<QList<int>>("cellsPerRow");
        QTest::addColumn<QList<QSize>>("tables"); // columns by rows
        QTest::newRow("100 rows of 12 cells") << QList<int>(100, 12) << QList<QSize>{QSize(12, 100)};
        QList<int> ragged(101, 1);
        // One row of 100 cells and then 100 rows of one make 200 cells in two tables. A single
        // grid as wide as the longest row would have 101 times 100, over ten thousand.
        ragged[0] = 100;
        QTest::newRow("a row of 100 cells, then 100 of one") << ragged << QList<QSize>{QSize(100, 1), QSize(1, 100)};
        QTest::newRow("rows of 2, 3 and 2 cells") << QList<int>{2, 2, 3, 2} << QList<QSize>{QSize(2, 2), QSize(3, 1), QSize(2, 1)};
        // Every row a table of its own: the tables keep their order and their cells.
        QList<int> changing;
        QList<QSize> changingTables;
        for (int r = 0; r < 150; ++r) {
            // Goes through 8, 1 and 3 in turn, so no two neighbouring rows have the same number of
            // cells and each of the 150 becomes a table with one row.
            changing.append(QList<int>{8, 1, 3}.at(r % 3));
            changingTables.append(QSize(changing.last(), 1));
        }
        QTest::newRow("150 rows of 8, 1 and 3 cells in turn") << changing << changingTables;
    }
    void tablesReadRowByRow()
    {
        QFETCH(QList<int>, cellsPerRow);
        QFETCH(QList<QSize>, tables);
        const QString rtf = tableRtf(cellsPerRow);
        RichContent read;
        QVERIFY(RtfReader().read(rtf, read));
        // The shapes are columns by rows, in the order of the tables in the document, to match the
        // table of expected values.
        QList<QSize> shapes;
        for (QTextFrame *frame : read.body->rootFrame()->childFrames()) {
            if (const auto *table = qobject_cast<const QTextTable *>(frame))
                shapes.append(QSize(table->columns(), table->rows()));
        }
        QCOMPARE(shapes, tables);
        // Every cell's text, in order.
        QStringList expected, cells;
        for (int r = 0; r < cellsPerRow.size(); ++r)
            for (int c = 0; c < cellsPerRow.at(r); ++c)
                expected.append(QStringLiteral("r%1c%2").arg(r).arg(c));
        // Goes over all paragraphs of the document, those inside cells included, in document
        // order. The closing "After" and the empty paragraphs around tables do not start with an
        // "r" and are passed over.
        for (QTextBlock block = read.body->begin(); block.isValid(); block = block.next())
            if (block.text().startsWith(QLatin1Char('r')))
                cells.append(block.text());
        QCOMPARE(cells, expected);
        QVERIFY(read.body->toPlainText().endsWith(QStringLiteral("After")));
        // Comes last because read is moved from here.
        const auto paged = RichDocument::forPages(std::move(read), PageGeometry());
        QVERIFY(paged->pageCount() >= 1);
        drawEveryPage(*paged);
    }

    // The text read stops where its estimated height passes some 250 Letter pages (the layout's
    // range ends not far beyond): lines spaced half a page apart in a column a character wide.
    void textBeyondTheLayoutsRangeIsNotRead()
    {
        // The column is about one character wide, so the 3000 letters stand one to a line. At 7920
        // twips a line, half of a Letter page's 15840, they would fill some 1500 pages.
        const QString line = QStringLiteral("x").repeated(3000);
        const QString rtf = QStringLiteral("{\\rtf1\\sl7920\\trowd\\cellx300\\intbl %1\\cell\\row\\pard After\\par}").arg(line);
        RichContent read;
        QVERIFY(RtfReader().read(rtf, read));
        // The paragraph after the table comes after the point where reading stops. Reading still
        // succeeds, and what was read up to there is kept and laid out below.
        QVERIFY(!read.body->toPlainText().contains(QStringLiteral("After")));
        const auto box = RichDocument::forBox(rtf, 5760);
        QVERIFY(box->height() > 0);
        const auto paged = RichDocument::forPages(std::move(read), PageGeometry());
        QVERIFY(paged->pageCount() > 200);
    }

    void notRtfIsReported()
    {
        RichContent content;
        // The content holds a text before the failed read and has to hold it afterwards: a reader
        // that fails may not leave a half-filled or emptied document behind.
        content.body->setPlainText(QStringLiteral("kept"));
        RtfReader reader;
        QVERIFY(!reader.read(fixture(QStringLiteral("notrtf.rtf")), content));
        QVERIFY(!reader.error().isEmpty());
        QCOMPARE(content.body->toPlainText(), QStringLiteral("kept"));
    }

    void readsWhatWordProcessorsWrite()
    {
        // The store is handed to the reader by pointer, so it is declared before the reader and
        // outlives it.
        PictureStore store;
        RichContent content;
        RtfReader reader(&store);
        QVERIFY2(reader.read(fixture(QStringLiteral("letter.rtf")), content), qPrintable(reader.error()));
        const QString shown = describe(content);
        const QString hebrew = QString::fromUtf8("שלום");
        for (const QString &p : {QStringLiteral("<center>[Thank You|Arial|16|b]"),
                                 QString::fromUtf8("[Dear friends at the café,|Times New Roman|12]"),
                                 QStringLiteral("[") + hebrew + QStringLiteral("|Arial (Hebrew)|12]"),
                                 QStringLiteral("table 2x2 border"), QStringLiteral("[Course|Times New Roman|12|b]"),
                                 QStringLiteral("[Melon soup|Times New Roman|12|i]"), QStringLiteral("picture 360x240"),
                                 QStringLiteral("[our album|Times New Roman|12|u|#0000ff]"),
                                 QStringLiteral("[With thanks, ") + hebrew + QStringLiteral("|Times New Roman|12|#c00000]")}) {
            QVERIFY2(shown.contains(p), qPrintable(p + QStringLiteral(" in ") + shown));
        }
        // None of these words may come through as text. HYPERLINK, for one, belongs to a field's
        // instruction, of which just the result is shown; a question mark would be a fallback
        // character that was not skipped.
        for (const QString &a : {QStringLiteral("Microsoft"), QStringLiteral("HYPERLINK"), QStringLiteral("Normal"),
                                 QStringLiteral("Default Paragraph"), QStringLiteral("504b03"), QStringLiteral("Planner"),
                                 QStringLiteral("wordml"), QStringLiteral("lsdlocked"), QStringLiteral("?")}) {
            QVERIFY2(!shown.contains(a), qPrintable(a + QStringLiteral(" in ") + shown));
        }
        // The order is page width, height, then the left, top, right and bottom margins, as
        // pageAttributesOnlyWhenAsked also shows. Checked here are the width, the left margin and
        // the bottom one.
        const auto &page = reader.pageAttributes();
        QCOMPARE(page[0], 12240.0);
        QCOMPARE(page[2], 1800.0);
        QCOMPARE(page[5], 1440.0);
    }

    // The cases of the round trip: each builds a document as the editor would hold it.
    void roundTrip_data()
    {
        QTest::addColumn<int>("kind");
        // The numbers are the cases of roundTripCase.
        QTest::newRow("fonts, sizes, bold, italic, underline, colours") << 0;
        QTest::newRow("alignment, indents, spacing") << 1;
        QTest::newRow("a page break") << 2;
        QTest::newRow("a 3 by 2 table") << 3;
        QTest::newRow("a PNG and a JPEG") << 4;
        QTest::newRow("a fixed picture") << 5;
        QTest::newRow("header and footer") << 6;
        QTest::newRow("each merge field, one half bold") << 7;
        QTest::newRow("Hebrew, accents and RTF's special characters") << 8;
    }
    void roundTrip()
    {
        QFETCH(int, kind);
        RichContent built = roundTripCase(kind);
        // The first text is written from a document built by hand, the second from what the reader
        // made of the first. Equal texts mean that reading and writing again changes nothing, so a
        // stored document stays the same when it is opened and saved.
        const QString first = RtfWriter().write(built);
        RichContent read;
        QVERIFY(RtfReader().read(first, read));
        const QString second = RtfWriter().write(read);
        QCOMPARE(second, first);
        RichContent again;
        QVERIFY(RtfReader().read(second, again));
        QCOMPARE(describe(again), describe(read));
        // The guest field was built half bold and comes back in one format, that of its first
        // character, so its description cannot match the built one. The fields themselves are
        // still compared at the end, where fieldsOf joins the two halves.
        if (kind == 7) // a field goes out in its first character's format
            QVERIFY(describe(read).contains(QStringLiteral("[<Guest's Name Here>|Arial|12|field]")));
        else
            QCOMPARE(describe(read), describe(built));

        for (const QChar c : first)
            QVERIFY2(c.unicode() < 0x80, "the stored text is 7-bit ASCII");
        // The writer was not given a page geometry, so the size and margins of the page may not
        // appear in the text.
        for (const char *word : {"\\paperw", "\\paperh", "\\margl", "\\margr", "\\margt", "\\margb"})
            QVERIFY(!first.contains(QLatin1String(word)));
        // In the case with merge fields each placeholder stands in the text exactly once, although
        // the guest field's data repeats its placeholder. In the other cases there is none.
        for (const QString &placeholder : placeholders())
            QVERIFY(first.count(placeholder) == (kind == 7 ? 1 : 0));
        QCOMPARE(fieldsOf(read), fieldsOf(built));
    }

    void pageAttributesOnlyWhenAsked()
    {
        RichContent built = roundTripCase(0);
        // The members are width, height, left, top, right and bottom. The written text names the
        // right margin before the top one, so the different numbers show whether any two were
        // swapped.
        const PageGeometry page{12240, 15840, 1440, 720, 1080, 360};
        const QString text = RtfWriter().write(built, &page);
        QVERIFY(text.contains(QStringLiteral("\\paperw12240\\paperh15840\\margl1440\\margr1080\\margt720\\margb360")));
        RtfReader reader;
        RichContent read;
        QVERIFY(reader.read(text, read));
        QCOMPARE(reader.pageAttributes(), (std::array<double, 6>{12240, 15840, 1440, 720, 1080, 360}));
        // The same reader is used again. What the first text said about the page has to be gone,
        // so all but the left margin read 0, which stands for not given.
        QVERIFY(reader.read(QStringLiteral("{\\rtf1\\margl1440 x}"), read));
        QCOMPARE(reader.pageAttributes(), (std::array<double, 6>{0, 0, 1440, 0, 0, 0}));
    }

    void shippedTemplatesHoldMergeFields()
    {
        TestDatabase database;
        Connection connection(database.databasePath());
        // Reads the templates from the test database, so this checks the data that comes with it
        // as well as the reader.
        const auto result = connection.query(QStringLiteral("SELECT TemplateID, Document FROM StationeryTemplates ORDER BY TemplateID"));
        int templates = 0;
        for (const auto &row : result.rows()) {
            ++templates;
            const QString stored = row.value(1).toString();
            RichContent content;
            QVERIFY(RtfReader().read(stored, content));
            const QStringList fields = fieldsOf(content);
            QVERIFY2(!fields.isEmpty(), qPrintable(row.value(0).toString()));
            for (const QString &field : fields) {
                // fieldsOf gives text, "=" and data. The guest's field carries its own placeholder
                // as data, while the other fields have none and so end in "=".
                if (field.startsWith(QLatin1String("<Guest's Name Here>")))
                    QCOMPARE(field, QStringLiteral("<Guest's Name Here>=<Guest's Name Here>"));
                else
                    QVERIFY2(field.endsWith(QLatin1Char('=')), qPrintable(field));
            }
            // No placeholder is left as typed text.
            QCOMPARE(content.body->toPlainText().count(QLatin1Char('<')), fields.size());
            // Writing gives back the stored text character for character, so a template that is
            // opened and saved without an edit does not change in the database.
            QCOMPARE(RtfWriter().write(content), stored);
        }
        // A query without rows would pass the loop without testing anything; the lower bound rules
        // that out and still lets templates be added.
        QVERIFY(templates >= 18);
    }

    void richTextGrowsWithItsParagraphs()
    {
        const auto one = RichDocument::forBox(QStringLiteral("{\\rtf1\\fs24 One}"), 3000);
        const auto three = RichDocument::forBox(QStringLiteral("{\\rtf1\\fs24 One\\par Two\\par Three}"), 3000);
        QVERIFY(one->height() > 200 && one->height() < 400); // 12 points is 240 twips
        // Paragraphs of one line have no space between them unless it is asked for, so three are
        // three times as high as one, give or take 30 twips.
        QVERIFY(qAbs(three->height() - 3 * one->height()) < 30);
        // A text that is neither RTF nor markup is taken as plain text, and a single "<" does not
        // make it markup.
        QCOMPARE(RichDocument::forBox(QStringLiteral("a < b"), 3000)->body().toPlainText(), QStringLiteral("a < b"));
        // Where a text names no font it is Times New Roman 10 point.
        const QFont plain = RichDocument::forBox(QStringLiteral("plain"), 3000)->body().defaultFont();
        QCOMPARE(plain.family(), QStringLiteral("Times New Roman"));
        QCOMPARE(plain.pointSizeF(), 10.0);
    }

    // Indents, spacing and fonts that no box can lay out in reasonable time (found by fuzzing): the
    // box is read, laid out and drawn at once.
    void boxLayoutIsBounded_data()
    {
        QTest::addColumn<QString>("head");
        // The indents of 99991 twips are nearly 70 inches in a box of four, a font of fs1474 is
        // 737 points, and sl3648 with slmult1 is 15.2 times the line spacing, as 240 stands for
        // single. Together they leave hardly a character to a line, or lines far wider than the
        // box.
        QTest::newRow("wide right indent, tall spacing, huge font") << "\\sl3648\\slmult1\\ri-99991\\fs1474";
        QTest::newRow("wide left indent") << "\\sl3648\\slmult1\\li-99991\\fs1474";
        QTest::newRow("both indents wide") << "\\sl3648\\slmult1\\li-99991\\ri-99991\\fs1474";
        QTest::newRow("indents past the box") << "\\sl3648\\slmult1\\li99991\\ri99991\\fs1474";
        QTest::newRow("first line far out") << "\\sl-3648\\fi-99991\\ri-99991\\fs1474";
        QTest::newRow("largest font") << "\\sl3648\\slmult1\\ri-99991\\fs32767";
    }
    void boxLayoutIsBounded()
    {
        QFETCH(QString, head);
        // A hundred letters without a blank give no place to break between words, and the group is
        // not closed at the end. The number that ends head stops at the first of these letters,
        // which is no digit.
        const QString rtf = QStringLiteral("{\\rtf") + head + QString(100, QChar(0xFF)) + QStringLiteral("48j\\par");
        const auto box = RichDocument::forBox(rtf, 5760);
        QVERIFY(box->height() > 0);
        QImage image(96, 48, QImage::Format_RGB32);
        QPainter painter(&image);
        // 5760 twips on 96 pixels and 2880 on 48 are both 60 twips to a pixel, so the box is not
        // distorted.
        painter.scale(image.width() / 5760.0, image.height() / 2880.0);
        box->drawBox(painter, QSizeF(5760, std::min(2880.0, box->height())));
    }

    void onePictureForOneRun()
    {
        PictureStore store;
        const QString rtf = RtfWriter().write(roundTripCase(4));
        // Both documents read the same text with the same store, which is to keep a picture once
        // for all of them.
        const auto first = RichDocument::forPages(rtf, PageGeometry(), &store);
        const auto second = RichDocument::forPages(rtf, PageGeometry(), &store);
        // The cache key stands for an image's pixel data, so equal keys mean that both documents
        // share it. Two images decoded apart would look the same and still have different keys.
        const QStringList names = pictureNames(first->body());
        QCOMPARE(names.size(), 2);
        for (const QString &name : names)
            QCOMPARE(pictureImage(first->body(), name).cacheKey(), pictureImage(second->body(), name).cacheKey());
    }

    // A document drawn from the glyphs its layout placed draws what its layout draws, and gives its
    // text again when it is read.
    void drawnDocumentDrawsAsItsLayout_data()
    {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<PageGeometry>("page");
        const QString fonts = QStringLiteral("{\\fonttbl{\\f0 Times New Roman;}{\\f1 Arial;}{\\f2 Courier New;}}"
                                             "{\\colortbl;\\red0\\green0\\blue255;\\red200\\green30\\blue30;}");
        // A card of three and a half by two inches without margins, so text can come right up to
        // the edge.
        const PageGeometry card{5040, 2880, 0, 0, 0, 0};
        QTest::newRow("plain") << QStringLiteral("{\\rtf1 Welcome, Mr. and Mrs. Alan Abrams}") << card;
        QTest::newRow("fonts, sizes and colours")
            << QStringLiteral("{\\rtf1%1\\f1\\fs32\\b\\cf1 Welcome,\\b0\\i\\cf2  Ms. Ellen\\f2\\fs20\\i0  Bar-Lev}").arg(fonts) << card;
        QTest::newRow("wrapped, centred and flush right")
            << QStringLiteral("{\\rtf1%1\\qc\\fs28 Welcome, Dr. David Bar-Lev Sr. and Ms. Sylvia Chen of the Sokol "
                              "household\\par\\pard\\qr\\f1 Table 12\\par\\pard\\qj Justified text that runs over more "
                              "than one line of the card to show its spacing}")
                   .arg(fonts)
            << card;
        QTest::newRow("indents, spacing and margins")
            << QStringLiteral("{\\rtf1\\li720\\ri360\\fi-360\\sb240\\sa120\\sl360\\slmult1 First paragraph, indented and "
                              "spaced over two lines at least\\par\\pard\\li1440 Second}")
            << PageGeometry{12240, 7920, 1440, 720, 1080, 720};
        QTest::newRow("Hebrew beside Latin") << QStringLiteral("{\\rtf1 Welcome, Levi \\u1513?\\u1500?\\u1493?\\u1501?!}") << card;
        QTest::newRow("empty paragraphs") << QStringLiteral("{\\rtf1\\par\\par Third\\par}") << card;
        // A merge field is a run of its own in the text's font and colour, drawn with its neighbours.
        const QString field = QStringLiteral("{\\field{\\*\\fldinst MERGEFIELD Guest{\\*\\kvfield }}{\\fldrslt %1}}");
        QTest::newRow("a field amid the text")
            << QStringLiteral("{\\rtf1 Welcome, %1 and family}").arg(field.arg(QStringLiteral("Mr. and Mrs. Alan Abrams"))) << card;
        QTest::newRow("a field wrapped over lines")
            << QStringLiteral("{\\rtf1\\qc\\fs36 Welcome, %1, to the party}")
                   .arg(field.arg(QStringLiteral("Dr. David Bar-Lev Sr. and Ms. Sylvia Chen of the Sokol household")))
            << card;
        QTest::newRow("a Hebrew field amid Latin")
            << QStringLiteral("{\\rtf1 Welcome, %1 and family}").arg(field.arg(QStringLiteral("Levi \\u1513?\\u1500?\\u1493?\\u1501? Cohen")))
            << card;
        QTest::newRow("a field in another colour")
            << QStringLiteral("{\\rtf1{\\colortbl;\\red200\\green30\\blue30;}Welcome, {\\cf1 %1} and family}")
                   .arg(field.arg(QStringLiteral("Ann Levi")))
            << card;
        // Glyphs that reach out of the card are cut to it, as the layout draws them.
        QTest::newRow("reaching out on the left") << QStringLiteral("{\\rtf1\\i\\fs72 jest}") << card;
        QTest::newRow("reaching out on the right") << QStringLiteral("{\\rtf1\\qr\\i\\fs72 Welcome, Jeff}") << card;
        // The line spacing is exactly 200 twips, 10 points, for letters of 24 points, so the ring
        // and the dots above the capitals rise over the top edge of the card.
        QTest::newRow("reaching out at the top") << QStringLiteral("{\\rtf1\\sl-200\\fs48 \\u197?NGSTR\\u214?M}") << card;
    }

    void drawnDocumentDrawsAsItsLayout()
    {
        QFETCH(QString, rtf);
        QFETCH(PageGeometry, page);
        // Makes the content anew on each call, since forPages takes it over and the drawn document
        // asks for it again later. It returns a value, so QVERIFY, which returns from a void
        // function, cannot be used in it; qFatal ends the run instead.
        const auto read = [&rtf] {
            RichContent content;
            if (!RtfReader().read(rtf, content))
                qFatal("the test's RTF is not read");
            return content;
        };
        RichContent laidOut = read();
        // The glyphs are taken from a finished layout, so this has to come before drawnFrom. The
        // function given there supplies the parts again when the text is asked for, as body() does
        // below.
        RichDocument::layOutOnPages(laidOut, page);
        const auto drawn = RichDocument::drawnFrom(laidOut, page, read);
        QVERIFY(drawn);
        const auto whole = RichDocument::forPages(read(), page);
        // The drawing stands although the parts it was taken from change afterwards.
        QTextCursor(laidOut.body.get()).insertText(QStringLiteral("Changed "));
        // Drawn after laidOut was changed on purpose: the glyphs were copied out of it, and a
        // drawing that still looked into the document would now show the added word.
        const QImage expected = drawnRichPage(*whole, 300);
        QImage blank(expected.size(), QImage::Format_RGB32);
        blank.fill(Qt::white);
        // Two blank pictures would be equal as well, so something has to be on the page before the
        // comparison counts.
        QVERIFY(expected != blank);
        QVERIFY(drawnRichPage(*drawn, 300) == expected);
        // Nothing shows beside the card that the layout does not show there.
        const auto around = [&page](const RichDocument &document) {
            // Draws the page with a border of 720 twips, half an inch or 150 pixels, round it and
            // paints the card itself white. What is left are marks outside the card, which the
            // layout's drawing cuts off.
            const double scale = 300.0 / twipsPerInch;
            QImage image = drawnRichPage(document, 300, 1, 720);
            QPainter(&image).fillRect(QRectF(720 * scale, 720 * scale, page.width * scale, page.height * scale), Qt::white);
            return image;
        };
        QVERIFY(around(*drawn) == around(*whole));
        // The page count comes from the drawing and the text from the parts read again, so both
        // ways of asking are tried.
        QCOMPARE(drawn->pageCount(), 1);
        QCOMPARE(drawn->body().toPlainText(), whole->body().toPlainText());
        QCOMPARE(drawn->body().pageCount(), 1);
    }

    // Copies whose paragraph ends in a changing name draw as the parts laid out with the name typed
    // in place of the first one draw; a name the layout could place otherwise is left to it.
    void changingEndDrawsAsItsLayout_data()
    {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("shapedAlone"); // per name: y when drawn from its glyphs shaped alone
        const QString fonts = QStringLiteral("{\\fonttbl{\\f0 Times New Roman;}{\\f1 Arial;}}"
                                             "{\\colortbl;\\red0\\green0\\blue255;}");
        // The order matters: each row below has one letter per name. The last three names are
        // Hebrew after Latin, Greek, and one too long for a line of the card. In these rows they
        // are left to the layout even where the others are drawn from their own glyphs.
        const QStringList names = {"Ann", "Mr. and Mrs. Alan Abrams", "Zo\u00eb O'Brien-Smith", "(Jeff Griffin) 2nd", " Bo  ",
                                   "Levi \u05E9\u05DC\u05D5\u05DD", "\u0394\u03B7\u03BC\u03AE\u03C4\u03C1\u03B7\u03C2",
                                   "Dr. David Bar-Lev Sr. and Ms. Sylvia Chen of the Sokol household"};
        // A merge field is a format of its own, shaped apart from its neighbours.
        QTest::newRow("a field after a greeting")
            << QStringLiteral("{\\rtf1 Welcome, {\\field{\\*\\fldinst MERGEFIELD Guest{\\*\\kvfield }}{\\fldrslt <Guest's Name Here>}}}")
            << names << "yyyyynnn";
        // Typed in the greeting's format it is shaped with the greeting (kerned to the blank before it).
        QTest::newRow("typed after a greeting") << QStringLiteral("{\\rtf1 Welcome, <Guest's Name Here>}") << names << "nnnnnnnn";
        QTest::newRow("in its own font and colour, under a paragraph")
            << QStringLiteral("{\\rtf1%1 Our table\\par{\\f1\\fs32\\cf1 <Guest's Name Here>}}").arg(fonts) << names << "yyyyynnn";
        // Half an inch in, the second name no longer fits the line after "To ": the layout places it.
        QTest::newRow("in bold, indented, in larger type")
            << QStringLiteral("{\\rtf1\\li720\\sb240\\fs36 To {\\b <Guest's Name Here>}}") << names << "ynyyynnn";
        // In a centred line the greeting moves with the width of the name, so its place cannot be
        // kept from the first layout.
        QTest::newRow("centred") << QStringLiteral("{\\rtf1\\qc Welcome, <Guest's Name Here>}") << names << "nnnnnnnn";
        // The text after the name would move with the name's width, so the name is not at the end
        // of its paragraph and the layout has to place it.
        QTest::newRow("before more text") << QStringLiteral("{\\rtf1 Dear <Guest's Name Here>, welcome}") << names << "nnnnnnnn";
        QTest::newRow("after a greeting in another script")
            << QStringLiteral("{\\rtf1 \\u915?\\u949?\\u953?\\u940? <Guest's Name Here>}") << names << "nnnnnnnn";
    }

    void changingEndDrawsAsItsLayout()
    {
        QFETCH(QString, rtf);
        QFETCH(QStringList, names);
        QFETCH(QString, shapedAlone);
        const PageGeometry card{5040, 2880, 0, 0, 0, 0};
        const QString placeholder = QStringLiteral("<Guest's Name Here>");
        const auto read = [&rtf] {
            RichContent content;
            if (!RtfReader().read(rtf, content))
                qFatal("the test's RTF is not read");
            return content;
        };
        // The parts with the name typed over the placeholder in its format, as a copy is filled.
        const auto filledWith = [&](const QString &name) {
            // find() selects the placeholder and insertText replaces the selection. The format is
            // that of the selected text, so the name keeps the placeholder's font, size and
            // colour.
            RichContent content = read();
            QTextCursor found = content.body->find(placeholder);
            found.insertText(name, found.charFormat());
            return content;
        };
        RichContent first = read();
        RichDocument::layOutOnPages(first, card);
        // A placeholder that is not found gives a null cursor, whose position would mean nothing,
        // so this is checked before the position is used.
        const QTextCursor at = first.body->find(placeholder);
        QVERIFY(!at.isNull());
        // Made once from the laid-out parts and then asked for each name, which is the point of
        // the class: the text before the name is not laid out again for each copy.
        const RichDocument::ChangingEnd end(first, card, at.selectionStart(), int(placeholder.size()), at.charFormat());
        QString drawnAlone;
        for (const QString &name : names) {
            // Refers to the name of this round and is held by the drawing, which ends with the
            // round as well.
            std::function<RichContent()> rebuild = [&] { return filledWith(name); };
            const auto drawn = end.drawnWith(name, rebuild);
            // No drawing means that the name has to be placed by the layout. It is noted as "n"
            // and there is nothing further to compare.
            drawnAlone += drawn ? QLatin1Char('y') : QLatin1Char('n');
            if (!drawn)
                continue;
            // As the filled parts draw, laid out whole and drawn from their glyphs alike.
            RichContent filled = filledWith(name);
            RichDocument::layOutOnPages(filled, card);
            const auto fromLayout = RichDocument::drawnFrom(filled, card, rebuild);
            QVERIFY(fromLayout);
            // Compared at 600 dots an inch with another drawing from glyphs, where a small shift
            // shows sooner, and then at 300 with the document drawn by its layout.
            QVERIFY2(drawnRichPage(*drawn, 600) == drawnRichPage(*fromLayout, 600), qPrintable(name));
            const auto whole = RichDocument::forPages(filledWith(name), card);
            QVERIFY2(drawnRichPage(*drawn, 300) == drawnRichPage(*whole, 300), qPrintable(name));
            QCOMPARE(drawn->body().toPlainText(), whole->body().toPlainText());
        }
        // The loop skips names that were not drawn, so without this line a class that drew none
        // would pass. It also catches a name that was drawn from its own glyphs where the layout
        // could place it otherwise.
        QCOMPARE(drawnAlone, shapedAlone);
    }

    // Only a text that draws its glyphs and nothing more is drawn from its glyphs.
    void drawnOnlyWhatDrawsGlyphsAlone_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("drawn");
        // The rows marked false need something besides glyphs at their places: a line under or
        // through the text, a background, a bullet, a table's cells, or a second page. Colours,
        // bold and alignment are settled in the glyphs and their places, so those rows are true.
        QTest::newRow("formatted paragraphs") << QStringLiteral("{\\rtf1\\b Bold\\b0\\par\\pard\\qc\\i centred}") << true;
        QTest::newRow("underlined") << QStringLiteral("{\\rtf1 A\\ul name\\ulnone}") << false;
        QTest::newRow("struck out") << QStringLiteral("{\\rtf1 A\\strike name}") << false;
        QTest::newRow("raised") << QStringLiteral("{\\rtf1 A\\super 2}") << false;
        QTest::newRow("a tab") << QStringLiteral("{\\rtf1 Table\\tab 5}") << false;
        QTest::newRow("a line break") << QStringLiteral("{\\rtf1 One\\line Two}") << false;
        QTest::newRow("a list") << QStringLiteral("<ul><li>Item</li></ul>") << false;
        QTest::newRow("a background") << QStringLiteral("<p><span style=\"background-color:yellow\">Name</span></p>") << false;
        QTest::newRow("small capitals") << QStringLiteral("<p><span style=\"font-variant:small-caps\">Name</span></p>") << false;
        QTest::newRow("Qt rich text in colours") << QStringLiteral("<p align=\"center\"><b>Dear</b> <span style=\"color:#336699\">Name</span></p>")
                                                 << true;
        QTest::newRow("a table") << QStringLiteral("{\\rtf1\\trowd\\cellx2000\\cellx4000 A\\cell B\\cell\\row}") << false;
        QTest::newRow("a header") << QStringLiteral("{\\rtf1{\\header Top\\par}Body}") << false;
        // fs96 is 48 points, or 960 twips a line at the least. Four such lines need 3840 twips and
        // the card is 2880 high.
        QTest::newRow("more than a page") << QStringLiteral("{\\rtf1\\fs96 One\\par Two\\par Three\\par Four}") << false;
    }

    void drawnOnlyWhatDrawsGlyphsAlone()
    {
        QFETCH(QString, content);
        QFETCH(bool, drawn);
        const PageGeometry card{5040, 2880, 0, 0, 0, 0};
        // Takes RTF as well as Qt's own markup, which some of the rows use.
        RichContent parts = richContentOf(content);
        RichDocument::layOutOnPages(parts, card);
        // A null result converts to false. The function that would supply the parts again gives
        // empty ones, since no text is asked for here.
        QCOMPARE(bool(RichDocument::drawnFrom(parts, card, [] { return RichContent(); })), drawn);
    }

    void stationeryPageDrawn()
    {
        // Goes through written RTF and not straight from the built parts, so the table, picture,
        // header and footer have been through the writer and the reader before they are drawn.
        const auto letter = RichDocument::forPages(RtfWriter().write(stationeryCase()), PageGeometry());
        QCOMPARE(letter->pageCount(), 1);
        Document doc;
        Page page;
        page.size = QSizeF(12240, 15840);
        // Shows page 1 of the letter over the whole sheet. A text laid out for a box is put on a
        // page with 0 in this place, as in pdfOfPagesOfTheirOwnSize.
        page.items.append(RichTextItem{QRectF(0, 0, 12240, 15840), letter, 1});
        doc.pages.append(page);
        // At 72 dots an inch a Letter page is 612 by 792 pixels, one to a point. The strips
        // searched for the header and the footer below are 60 points high.
        const QImage image = renderPage(page, 72);
        // The picture (red) stands where the text puts it, and there is text above and below.
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                red += image.pixelColor(x, y) == QColor(200, 30, 30) ? 1 : 0;
        QVERIFY(red > 100);
        QVERIFY(!inkIn(image, QRect(0, 0, image.width(), 60)).isEmpty()); // the header
        QVERIFY(!inkIn(image, QRect(0, image.height() - 60, image.width(), 60)).isEmpty()); // the footer

        KELVORA_NEEDS_TOOL("pdftotext");
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("letter.pdf"));
        QCOMPARE(writePdf(doc, pdf), QString());
        const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        for (const char *expected : {"Kelvora Family", "Page footer", "Starter", "Melon soup", "Main", "Brisket", "Dessert", "Babka"})
            QVERIFY2(text.contains(QLatin1String(expected)), qPrintable(text));
        KELVORA_NEEDS_TOOL("pdfimages");
        const QString images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        // The listing of pdfimages starts with two heading lines, so at least three mean that
        // there is a picture in the file.
        QVERIFY2(images.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size() >= 3, qPrintable(images));
    }

    // A name printed to a PDF reads back from it as written, for searching and copying: not as the
    // Kangxi radicals a Japanese font also draws its ideographs for, nor as the presentation forms
    // of the Arabic letters an Urdu name is drawn in, its own digits included. The letters of one
    // script come from one font that has them all, so that they join as the script joins them
    // (not "جمعo" for "جمعہ", the final heh goal drawn alone in another font).
    void pdfTextIsTheNamesWritten_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("face"); // the report's
        QTest::addColumn<bool>("rich"); // in a rich text (stationery, a report's rich text box)
        // Most names are tried in Arial as a report's text item; the last arguments choose another
        // face or a rich text.
        const auto row = [](const char *title, const QString &name, const QString &face = QStringLiteral("Arial"), bool rich = false) {
            QTest::newRow(title) << name << face << rich;
        };
        row("Japanese", QStringLiteral("大山 花子"));
        row("Japanese mountain and field", QStringLiteral("山田 太郎"));
        row("Urdu", QStringLiteral("چوہدری"));
        row("Urdu, final heh goal", QStringLiteral("جمعہ"));
        row("Urdu, with Urdu letters", QStringLiteral("ٹھیکیدار"));
        row("Persian, with its digits", QStringLiteral("رضایی ۱۴۰۵"));
        row("Pashto, with its digits", QStringLiteral("کال ۲۰۲۷"));
        row("Arabic, with its digits", QStringLiteral("محمد ٢٠٢٧"));
        // The serif face's fallback draws ideographs sans and kana serif: one name, two designs.
        const QString japaneseWithKana = QStringLiteral("山田たろう 大山ハナコ");
        row("Japanese ideographs and kana, serif", japaneseWithKana, QStringLiteral("Times New Roman"));
        row("Urdu, rich text", QStringLiteral("چوہدری"), QStringLiteral("Times New Roman"), true);
        row("Urdu, final heh goal, rich text", QStringLiteral("جمعہ"), QStringLiteral("Times New Roman"), true);
        row("Japanese ideographs and kana, rich text", japaneseWithKana, QStringLiteral("Times New Roman"), true);
    }
    void pdfTextIsTheNamesWritten()
    {
        QFETCH(QString, name);
        QFETCH(QString, face);
        QFETCH(bool, rich);
        KELVORA_NEEDS_TOOL("pdftotext");
        KELVORA_NEEDS_TOOL("pdffonts");
        Document doc;
        Page page;
        page.size = QSizeF(12240, 15840);
        if (rich) {
            // a rich text names no font: its text is in the default, Times New Roman
            page.items.append(RichTextItem{QRectF(720, 720, 6000, 400), RichDocument::forBox(name, 6000), 0});
        } else {
            TextItem item = text(QRectF(720, 720, 6000, 400), name);
            item.font.name = face;
            // text() broke the lines for the default font. The face has been changed since, and
            // the other font's widths may break the name elsewhere.
            item.lines = ReportDoc::breakLines(name, item.font, item.rect.width());
            page.items.append(item);
        }
        doc.pages.append(page);
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("names.pdf"));
        QCOMPARE(writePdf(doc, pdf), QString());
        const QString read = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        // Looks for the words one by one, so it does not matter which kind of space or line break
        // the tool puts between them.
        for (const QString &word : name.split(QLatin1Char(' ')))
            QVERIFY2(read.contains(word), qPrintable(read));
        // the blank between words may come from the report's own face; every letter from one other
        QStringList fonts;
        // The Liberation fonts commonly stand in for Arial and Times New Roman, so they count as
        // the report's own face and are left out of the list. What remains are the fonts that were
        // brought in for the name's script.
        for (const PdfFont &font : pdfFonts(pdf)) {
            if (!font.name.contains(QLatin1String("LiberationSans")) && !font.name.contains(QLatin1String("LiberationSerif")))
                fonts << font.name;
        }
        // Two fonts would mean that the letters of one name come from different designs, or do not
        // join. None at all would mean that the script's letters were not taken from a font for
        // it.
        QVERIFY2(fonts.size() == 1, qPrintable(fonts.join(QLatin1String(", "))));
    }

    // A run of pages of one size, then another size, then the first again: every page is printed
    // at its own size, not at the size of the page before it.
    void pdfPagesChangeSizeBackAndForth()
    {
        KELVORA_NEEDS_TOOL("pdfinfo");
        // Two pages in a row share a size before each change, and the last goes back to the first
        // size. A size that is set too late, or just once, gives at least one page a wrong size.
        const QList<QSizeF> sizes = {QSizeF(12240, 15840), QSizeF(12240, 15840), QSizeF(13680, 5940),
                                     QSizeF(13680, 5940), QSizeF(12240, 15840)};
        Document doc;
        for (const QSizeF &size : sizes) {
            Page page;
            page.size = size;
            page.items.append(text(QRectF(720, 720, 4000, 300), QStringLiteral("Ann Adler")));
            doc.pages.append(page);
        }
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("sizes.pdf"));
        QCOMPARE(writePdf(doc, pdf), QString());
        // Without a range pdfinfo gives the size of the first page; with one it lists a line for
        // each page in it.
        const QString info = run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                             QString::number(sizes.size()), pdf});
        for (int i = 0; i < sizes.size(); ++i) {
            // Twips become points by dividing by 20: 12240 by 15840 gives 612 x 792, and 13680 by
            // 5940 gives 684 x 297.
            const QString expected = QStringLiteral("Page\\s+%1 size:\\s+%2 x %3 pts")
                                         .arg(i + 1)
                                         .arg(sizes.at(i).width() / twipsPerPoint)
                                         .arg(sizes.at(i).height() / twipsPerPoint);
            QVERIFY2(QRegularExpression(expected).match(info).hasMatch(), qPrintable(info));
        }
    }

    void pdfOfPagesOfTheirOwnSize()
    {
        KELVORA_NEEDS_TOOL("pdftotext");
        Document doc;
        doc.title = QStringLiteral("Model");
        Page letter;
        letter.size = QSizeF(12240, 15840);
        letter.items.append(text(QRectF(720, 720, 10800, 300), QStringLiteral("Left text")));
        // Has the same rectangle as the left text, so both stand on one line. The check for at
        // least ten blanks between them in the laid-out text then shows that the alignment was
        // followed.
        letter.items.append(text(QRectF(720, 720, 10800, 300), QStringLiteral("Right text"), HAlign::Right));
        letter.items.append(text(QRectF(720, 1440, 10800, 300), QStringLiteral("Centred text"), HAlign::Center));
        letter.items.append(LineItem{QPointF(720, 1800), QPointF(11520, 1800), Qt::black, 15});
        letter.items.append(BoxItem{QRectF(720, 2000, 3000, 600), QColor(200, 200, 200), Qt::black, 15});
        letter.items.append(CheckBoxItem{QRectF(720, 3000, 195, 195), true});
        doc.pages.append(letter);
        Page envelope;
        envelope.size = QSizeF(13680, 5940);
        envelope.items.append(text(QRectF(5340, 2700, 4000, 800), QStringLiteral("Ann Adler\r\n12 Elm Street")));
        envelope.items.append(RichTextItem{QRectF(360, 360, 4000, 600),
                                           RichDocument::forBox(QStringLiteral("{\\rtf1\\fs20 From the Bakers}"), 4000), 0});
        doc.pages.append(envelope);

        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("model.pdf"));
        QCOMPARE(writePdf(doc, pdf), QString());
        const QString layout = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // pdftotext ends each page with a form feed, so the parts are the pages, with an empty
        // rest after the last one.
        const QStringList pages = layout.split(QLatin1Char('\f'));
        QVERIFY(pages.size() >= 2);
        QVERIFY2(QRegularExpression(QStringLiteral("Left text\\s{10,}Right text")).match(pages[0]).hasMatch(), qPrintable(pages[0]));
        QVERIFY(pages[0].contains(QStringLiteral("Centred text")));
        QVERIFY(QRegularExpression(QStringLiteral("Ann Adler\\s*\\n\\s*12 Elm Street")).match(pages[1]).hasMatch());
        QVERIFY(pages[1].contains(QStringLiteral("From the Bakers")));
        KELVORA_NEEDS_TOOL("pdfinfo");
        const QString info = run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                             QStringLiteral("-l"), QStringLiteral("2"), pdf});
        QVERIFY2(QRegularExpression(QStringLiteral("Page\\s+1 size:\\s+612 x 792 pts")).match(info).hasMatch(), qPrintable(info));
        QVERIFY2(QRegularExpression(QStringLiteral("Page\\s+2 size:\\s+684 x 297 pts")).match(info).hasMatch(), qPrintable(info));
        // writePdf returns an empty text when it succeeds and a message when it fails. A document
        // without pages fails and may not leave a file behind.
        QVERIFY(!writePdf(Document(), out.filePath(QStringLiteral("empty.pdf"))).isEmpty());
        QVERIFY(!QFile::exists(out.filePath(QStringLiteral("empty.pdf"))));
    }

    void storedPagesKeepEveryItem_data()
    {
        QTest::addColumn<Page>("page");
        // Lets a row be written as a list of items; the size is Letter unless another is given.
        const auto pageOf = [](std::initializer_list<Item> items, QSizeF size = QSizeF(12240, 15840)) {
            Page page;
            page.size = size;
            for (const Item &item : items)
                page.items.append(item);
            return page;
        };

        QTest::newRow("no items") << pageOf({}, QSizeF(13680, 5940));
        QTest::newRow("text, one line") << pageOf({text(QRectF(720.5, 720.25, 10800, 300), QStringLiteral("Adler, Ann & Avi"))});
        TextItem hebrew;
        hebrew.rect = QRectF(720, 1440, 2000, 600);
        hebrew.text = QStringLiteral("\u05db\u05d4\u05df: \u05d3\u05d5\u05d3\r\nZo\u00eb \U0001F389");
        // The lines are not what breaking the text would give, as there is an empty one between
        // the two. They have to come back as they were set, so a store that broke the text again
        // on reading would fail.
        hebrew.lines = QStringList{QStringLiteral("\u05db\u05d4\u05df: \u05d3\u05d5\u05d3"), QString(),
                                   QStringLiteral("Zo\u00eb \U0001F389")};
        QTest::newRow("text beyond Latin-1, lines of its own") << pageOf({hebrew});
        // Has a text and no lines. The lines have to stay empty, not be filled in on the way.
        TextItem unbroken;
        unbroken.rect = QRectF(0, 0, 100, 100);
        unbroken.text = QStringLiteral("Caf\u00e9 not yet broken");
        QTest::newRow("text without lines") << pageOf({unbroken});
        TextItem styled = text(QRectF(4680, 1080, 720, 4320), QStringLiteral("Total"), HAlign::Right, 900);
        // The font has all four of its switches on and a size of 13.5, so a lost switch or a size
        // cut to a whole number shows.
        styled.font = FontSpec{QStringLiteral("Times New Roman"), 13.5, true, true, true, true};
        styled.color = QColor(10, 20, 30, 40);
        // A QColor remembers the colour model it was made in and compares it too. Kept as red,
        // green and blue alone, this one would come back unequal to itself.
        styled.background = QColor::fromHsv(200, 100, 50);
        styled.valign = VAlign::Bottom;
        TextItem empty;
        empty.rect = QRectF(1, 2, 3, 4);
        empty.valign = VAlign::Middle;
        empty.align = HAlign::Center;
        QTest::newRow("text turned, styled, on a background; empty text")
            << pageOf({styled, empty, text(QRectF(0, 300, 900, 300), QStringLiteral("Total"))});
        // One line for each style, among them lines without length, with a width of 0, with a
        // negative start and with an invalid colour, which has to stay invalid and not become
        // black.
        QTest::newRow("lines of every style")
            << pageOf({LineItem{QPointF(0, 0), QPointF(100.5, 0), Qt::black, 15, LineStyle::Solid},
                       LineItem{QPointF(0, 10), QPointF(0, 200), Qt::red, 7.5, LineStyle::Dash},
                       LineItem{QPointF(1, 1), QPointF(2, 2), QColor(1, 2, 3), 0, LineStyle::Dot},
                       LineItem{QPointF(-5, 3), QPointF(8, 9), QColor(), 30, LineStyle::DashDot},
                       LineItem{QPointF(4, 4), QPointF(4, 4), Qt::blue, 1, LineStyle::DashDotDot}});
        QTest::newRow("boxes filled, outlined, neither")
            << pageOf({BoxItem{QRectF(720, 2000, 3000, 600), QColor(200, 200, 200), Qt::black, 15},
                       BoxItem{QRectF(0, 0, 10, 10), QColor(), QColor(0, 128, 0), 45},
                       BoxItem{QRectF(5, 5, 0, 0), QColor(), QColor(), 0}});
        // Has one opaque pixel, one half transparent and the rest clear, so a store that dropped
        // transparency would change it. The row uses it twice and adds a null image.
        QImage picture(3, 2, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        picture.setPixel(0, 0, qRgba(255, 0, 0, 255));
        picture.setPixel(2, 1, qRgba(0, 0, 255, 128));
        QTest::newRow("pictures, the same one twice")
            << pageOf({ImageItem{QRectF(0, 0, 300, 200), picture, ImageSizing::Zoom},
                       ImageItem{QRectF(400, 0, 30, 20), picture, ImageSizing::Stretch},
                       ImageItem{QRectF(0, 400, 30, 20), QImage(), ImageSizing::Clip}});
        // Kept as one shared object, since sameItem compares rich texts by their pointer: a stored
        // page has to give back this very document, not one like it. A null pointer is tried as
        // well.
        const std::shared_ptr<const RichDocument> rich = RichDocument::forBox(QStringLiteral("{\\rtf1\\fs20 From the Bakers}"), 4000);
        QTest::newRow("rich text")
            << pageOf({RichTextItem{QRectF(360, 360, 4000, 600), rich, 0}, RichTextItem{QRectF(0, 0, 12240, 15840), rich, 2},
                       RichTextItem{QRectF(1, 1, 1, 1), nullptr, 0}});
        QTest::newRow("check boxes")
            << pageOf({CheckBoxItem{QRectF(720, 3000, 195, 195), true}, CheckBoxItem{QRectF(720, 3300, 195, 195), false}});
        QTest::newRow("every kind on a landscape page")
            << pageOf({BoxItem{QRectF(0, 0, 15840, 600), QColor(230, 230, 230), QColor(), 15}, hebrew,
                       LineItem{QPointF(720, 1800), QPointF(11520, 1800), Qt::black, 15},
                       ImageItem{QRectF(0, 0, 300, 200), picture, ImageSizing::Clip}, styled,
                       RichTextItem{QRectF(360, 360, 4000, 600), rich, 0}, CheckBoxItem{QRectF(7, 8, 9, 10), true}},
                      QSizeF(15840, 12240));

        // Lengths of any size and sign, not only whole twips; texts, lists of lines and of items
        // longer than a hundred and twenty-seven.
        Page large;
        large.size = QSizeF(12240.1, 15840);
        large.bodyTop = 1530.25;
        large.bodyBottom = -0.75;
        TextItem longText;
        longText.rect = QRectF(-720.125, 1e15, 0.1, 1.0 / 3);
        longText.text = QString(300, QLatin1Char('x'));
        // The 130 lines are 0 to 129 characters long, so the number of lines as well as the length
        // of the last ones go past 127, and the first line is empty.
        for (int i = 0; i < 130; ++i)
            longText.lines.append(QString(i, QLatin1Char('y')));
        longText.angle = -900;
        large.items.append(longText);
        large.items.append(LineItem{QPointF(-1e300, 2.5e-9), QPointF(std::numeric_limits<double>::max(), -2.75), Qt::red,
                                    0.3, LineStyle::Dot});
        large.items.append(RichTextItem{QRectF(0, 0, 12240, 15840), rich, 300});
        // Together with the three items above this makes 203 on the page.
        for (int i = 0; i < 200; ++i)
            large.items.append(CheckBoxItem{QRectF(i * 97.5, -i * 0.25, 195, 195 + i * 1e-3), i % 2 == 0});
        QTest::newRow("lengths of every size and sign, long texts, many items") << large;
    }
    void storedPagesKeepEveryItem()
    {
        QFETCH(Page, page);
        // Differs from the tested page in size and contents and stands first and last in the list,
        // so a page read from the wrong place is noticed.
        Page other;
        other.size = QSizeF(100, 200);
        other.items.append(text(QRectF(0, 0, 100, 100), QStringLiteral("Other")));
        QTemporaryDir folder;
        // A path inside the temporary folder that is not created, so no file can be opened there.
        const QByteArray missingFolder = folder.filePath(QStringLiteral("gone")).toLocal8Bit();
        // In memory; every page in the temporary file; and with no temporary file to be had, kept in memory.
        for (const auto &[memoryLimit, temporaryFolder] :
             {std::pair{PageList::defaultMemoryLimit, QByteArray()}, std::pair{qint64(1), QByteArray()},
              std::pair{qint64(1), missingFolder}}) {
            // Set just for the last of the three rounds. It is declared before the list and so
            // destroyed after it, which keeps the folder out of reach for as long as the list
            // lives; the old value is back before the next row runs.
            std::optional<TemporaryFolderSet> unwritable;
            if (!temporaryFolder.isEmpty())
                unwritable.emplace(temporaryFolder);
            PageList pages(memoryLimit);
            pages.append(other);
            // The same page twice, at 1 and 2, between the two others.
            pages.append(page);
            pages.append(page);
            pages.append(other);
            QCOMPARE(pages.size(), 4);
            // Jumps back and forth and returns to page 1, so reading may not depend on the order
            // in which the pages were added, nor on the page that was read before.
            for (int index : {1, 3, 2, 0, 1}) {
                const QString difference = pageDifference(index == 1 || index == 2 ? page : other, pages.at(index));
                QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("page %1 (memory %2, folder '%3'): %4")
                                                              .arg(index).arg(memoryLimit)
                                                              .arg(QString::fromLocal8Bit(temporaryFolder), difference)));
            }
            // Read one after another into one page, as pages are drawn: each read gives the page
            // whatever the page held before, and a page kept from an earlier read stays as it was.
            Page read;
            // Takes a copy of page 3, one of the other pages, while read goes on being filled. A
            // copy that still shared its items with read would hold the contents of a later page
            // at the end.
            Page kept;
            for (int index : {0, 1, 3, 2, 1, 0, 2}) {
                pages.readInto(index, read);
                const QString difference = pageDifference(index == 1 || index == 2 ? page : other, read);
                QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("page %1 read into the page before (memory %2): %3")
                                                              .arg(index).arg(memoryLimit).arg(difference)));
                if (index == 3)
                    kept = read;
            }
            QVERIFY(pageDifference(other, kept).isEmpty());
        }
    }

    void copiesOfStoredPagesGoTheirOwnWays()
    {
        // The second item is a "?" that stands in for a text which is set afterwards, as setText
        // does below for item 1 of page 0.
        const auto pageWith = [](const QString &content) {
            Page page;
            page.size = QSizeF(12240, 15840);
            page.items.append(text(QRectF(720, 720, 3000, 300), content));
            page.items.append(text(QRectF(720, 15000, 600, 300), QStringLiteral("?")));
            return page;
        };
        for (const qint64 memoryLimit : {PageList::defaultMemoryLimit, qint64(1)}) {
            PageList original(memoryLimit);
            original.append(pageWith(QStringLiteral("One")));
            original.append(pageWith(QStringLiteral("Two")));
            // Both lists hold the same two pages from here on. Then each gets a third page of its
            // own at the same index, and the copy alone has a text changed; neither may show in
            // the other.
            PageList copy = original;
            original.append(pageWith(QStringLiteral("Three")));
            copy.append(pageWith(QStringLiteral("Other three")));
            copy.setText(0, 1, QStringLiteral("3"));
            QCOMPARE(original.at(2).texts(), (QStringList{QStringLiteral("Three"), QStringLiteral("?")}));
            QCOMPARE(copy.at(2).texts(), (QStringList{QStringLiteral("Other three"), QStringLiteral("?")}));
            QCOMPARE(original.at(0).texts(), (QStringList{QStringLiteral("One"), QStringLiteral("?")}));
            QCOMPARE(copy.at(0).texts(), (QStringList{QStringLiteral("One"), QStringLiteral("3")}));
            // setText replaces the lines along with the text. Lines left from before would still
            // draw the "?".
            QCOMPARE(std::get<TextItem>(copy.at(0).items.at(1)).lines, QStringList{QStringLiteral("3")});
            Page read;
            copy.readInto(2, read);
            // The page read before this one into the same object had no changed text. The new "3"
            // has to be put on it all the same.
            copy.readInto(0, read);
            QCOMPARE(read.texts(), (QStringList{QStringLiteral("One"), QStringLiteral("3")}));
            QCOMPARE(std::get<TextItem>(read.items.at(1)).lines, QStringList{QStringLiteral("3")});

            // Collated copies of a print: the pages again, with what was set on them.
            PageList collated;
            // Two rounds over three pages give six, and one more is added. Index 3 is therefore
            // the first page of the second round, index 5 its last and index 6 the added page.
            for (int round = 0; round < 2; ++round) {
                for (int index = 0; index < copy.size(); ++index)
                    collated.appendPageOf(copy, index);
            }
            collated.append(pageWith(QStringLiteral("Added")));
            QCOMPARE(collated.size(), 7);
            QCOMPARE(collated.at(3).texts(), (QStringList{QStringLiteral("One"), QStringLiteral("3")}));
            QCOMPARE(collated.at(5).texts(), (QStringList{QStringLiteral("Other three"), QStringLiteral("?")}));
            QCOMPARE(collated.at(6).texts(), (QStringList{QStringLiteral("Added"), QStringLiteral("?")}));
            QCOMPARE(copy.size(), 3);
        }
    }

    void renderedPictureShowsTurnedText()
    {
        Page page;
        page.size = QSizeF(5760, 5760); // four inches square
        FontSpec big;
        big.size = 24;
        // text() has broken the lines for the default size; they are broken again after the font
        // is set to 24 points.
        TextItem upright = text(QRectF(360, 360, 4320, 720), QStringLiteral("WWWWWW"));
        upright.font = big;
        upright.lines = ReportDoc::breakLines(upright.text, big, upright.rect.width());
        TextItem turned = text(QRectF(4680, 1080, 720, 4320), QStringLiteral("WWWWWW"), HAlign::Left, 900);
        turned.font = big;
        // The turned text runs along the height of its rectangle, 4320 twips, so that is the width
        // to break it for. With the 720 of its width the word would fall into pieces.
        turned.lines = ReportDoc::breakLines(turned.text, big, turned.rect.height());
        page.items.append(upright);
        page.items.append(turned);
        const QImage image = renderPage(page, 72); // 20 twips a dot
        QCOMPARE(image.size(), QSize(288, 288));
        // At 20 twips a pixel the upright text lies between 18 and 54 from the top, and the turned
        // one starts at 234 from the left and 54 from the top. The two areas part at 230, so
        // neither text's ink is measured with the other's.
        const QRect flat = inkIn(image, QRect(0, 0, 230, 60));
        const QRect standing = inkIn(image, QRect(230, 50, 58, 238));
        // Six capital Ws in a row are much wider than high, so the ink tells which way the text
        // runs without knowing the font.
        QVERIFY(flat.width() > 3 * flat.height());
        QVERIFY(standing.height() > 3 * standing.width());
    }

    void printerObject()
    {
        FakePrinterBackend backend;
        // A printer is given as its name, its papers with number and size in twips, its bins with
        // their numbers, and the number of the paper it starts on, 9 for A4. The last argument
        // makes it the default printer.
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

        // Orientation 2 is landscape: the paper stays A4 and its width and height change places.
        printer.setOrientation(2);
        QCOMPARE(printer.paperWidth(), 16838.0);
        QCOMPARE(printer.paperHeight(), 11906.0);
        printer.setPaperSize(20);
        // Still landscape, so the envelope of 5940 by 13680 has its short side as its height.
        QCOMPARE(printer.paperHeight(), 5940.0);
        printer.setOrientation(1);
        printer.setPaperSize(257); // the printer's own custom size
        QCOMPARE(printer.paperWidth(), 5760.0);
        // 256 has no size of its own and takes the width and height set after it. The 257 above is
        // one of the printer's listed papers and brings its size along.
        printer.setPaperSize(256); // a custom size keeps what it is given
        printer.setPaperWidth(13680);
        printer.setPaperHeight(5940);
        QCOMPARE(printer.paperWidth(), 13680.0);
        QCOMPARE(printer.paperSize(), qint16(256));
        // Number 5 is Legal, and its height of 20160 comes from the table of standard sizes, as
        // the printer's own list has no such paper.
        printer.setPaperSize(5); // a standard size the printer does not list
        QCOMPARE(printer.paperHeight(), 20160.0);

        try {
            printer.setDeviceName(QStringLiteral("Gone Printer"));
            QFAIL("an unknown printer was accepted");
        } catch (const PrinterError &error) {
            // The number is part of what callers can rely on, so it is checked along with the
            // type. The name after the failed call has to be the one from before.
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
        // An empty name asks for the default printer, as above; where there is none, it throws.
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
        // A custom paper has no size in the table, and an invalid QSizeF says so.
        QTest::newRow("custom") << 256 << QSizeF();
    }
    void paperNumbers()
    {
        QFETCH(int, id);
        QFETCH(QSizeF, twips);
        QCOMPARE(PaperSizes::twips(id), twips);
        // Goes from the number to Qt's page size and back to a number, and compares sizes rather
        // than numbers. The custom paper has no size to compare and is passed over.
        if (twips.isValid())
            QCOMPARE(PaperSizes::twips(PaperSizes::idOf(int(QPageSize::id(id)))), twips);
    }

    // A report on a printer whose own paper is an envelope or too small for a page lays out on
    // the usual paper of the user's locale; other paper stays.
    void reportPaper_data()
    {
        QTest::addColumn<int>("ownPaper");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("laidOutOn");
        QTest::newRow("#10 envelope, en_US") << 20 << "en_US" << 1;
        QTest::newRow("#10 envelope, he_IL") << 20 << "he_IL" << 9;
        // Larger than A4 and so not replaced for its size, but because it is an envelope. The
        // paper numbers 1 and 9 in the last column are Letter and A4.
        QTest::newRow("C4 envelope, as large as A4") << 30 << "he_IL" << 9;
        QTest::newRow("A5") << 11 << "en_US" << 1;
        QTest::newRow("a small custom size") << 257 << "he_IL" << 9;
        QTest::newRow("A4 under en_US stays") << 9 << "en_US" << 9;
        QTest::newRow("Letter under he_IL stays") << 1 << "he_IL" << 1;
        QTest::newRow("Legal stays") << 5 << "he_IL" << 5;
    }
    void reportPaper()
    {
        QFETCH(int, ownPaper);
        QFETCH(QString, locale);
        QFETCH(int, laidOutOn);
        FakePrinterBackend backend;
        backend.addPrinter({QStringLiteral("Office"), {{QStringLiteral("Photo 4x6"), 257, QSizeF(5760, 8640)}}, {}, ownPaper});
        // Remembers the default locale, which belongs to the whole process. It is declared before
        // the guard that refers to it, so it is still there when the guard puts it back.
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        // A failing QCOMPARE returns from the slot at once. The guard restores the locale in that
        // case too, and later tests do not run under the wrong one.
        const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
        ReportPrinter printer(backend);
        // Before it is asked for report paper the printer keeps its own, so the change below comes
        // from takeReportPaper and not from setting up the printer.
        QCOMPARE(printer.paperSize(), qint16(ownPaper));
        printer.takeReportPaper();
        QCOMPARE(printer.paperSize(), qint16(laidOutOn));
        QCOMPARE(QSizeF(printer.paperWidth(), printer.paperHeight()), PaperSizes::twips(laidOutOn));
    }

    void binNumbers_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("id");
        // Known keywords have fixed numbers that do not follow from the index: automatic is 7 at
        // index 0, and the manual feed is 4 at index 2.
        QTest::newRow("automatic") << "auto" << 0 << 7;
        QTest::newRow("main tray") << "main" << 1 << 1;
        QTest::newRow("manual") << "manual" << 2 << 4;
        QTest::newRow("envelope") << "envelope" << 3 << 5;
        // A keyword without a standard number gets one from its place in the list, here 260, which
        // is 256 plus the index 4.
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

// Makes the program's main function with the application object that fonts and painting need. The
// class with Q_OBJECT stands in a source file and not in a header, so moc's output for it has to
// be included after the class.
QTEST_MAIN(ReportDocTest)
#include "tst_reportdoc.moc"
