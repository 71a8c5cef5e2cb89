/*
 * Turns a laid-out report into one RTF text and saves it under a file name. Pages become sections,
 * and what stands on them becomes drawing shapes, framed paragraphs, pictures and table rows,
 * placed by twips measured from the page's corner. The body is built before the head of the file,
 * because writing characters is what fills the font and colour tables that the head lists. Rich
 * text is read back from its Qt document layout, block by block, so that each block lands where
 * that layout put it.
 */
#include "report_ui/model/exportlayout.h"
#include "report_ui/model/reportexport.h"

#include "reportdoc/richdocument.h"
#include "reportdoc/textmetrics.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextTable>

#include <cmath>

namespace ReportExport {

namespace {

// RTF measures are whole numbers. Halves round away from zero, so 10.5 gives 11 and -10.5 gives
// -11.
int twips(double value)
{
    return int(std::lround(value));
}

// Text as RTF: the three special characters escaped, tabs as tab words, everything beyond ASCII
// as Unicode words with a "?" for readers that do not know them, other control characters left out.
QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar ch : text) {
        // The loop goes by UTF-16 unit, so a character beyond the first plane is written as two
        // Unicode words, one for each surrogate.
        const ushort code = ch.unicode();
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('{') || ch == QLatin1Char('}')) {
            out += QLatin1Char('\\');
            out += ch;
        } else if (ch == QLatin1Char('\t')) {
            // The blank ends the control word and is swallowed by the reader; without it a
            // following letter would become part of the word.
            out += QLatin1String("\\tab ");
        } else if (code < 0x20) {
            // Line feeds are dropped here too, so callers split a text into lines first and join
            // the escaped lines with \line.
            continue;
        } else if (code < 0x80) {
            out += ch;
        } else {
            // The number of a Unicode word is a signed 16-bit one: U+20AC is written as 8364, but
            // U+FF21 (65313) as -223.
            out += QStringLiteral("\\u%1?").arg(int(qint16(code)));
        }
    }
    return out;
}

// Builds the RTF of one document. The font list, the colour list and the shape counter grow while
// items are written, and the indexes already written into the body point into those lists, so
// entries may be appended but not removed or reordered.
class RtfWriter
{
public:
    explicit RtfWriter(const ReportDoc::Document &document) : m_document(document) {}

    // The document must have at least one page, as the paper size is taken from the first one;
    // writeRtf checks this beforehand.
    QByteArray write()
    {
        QString body;
        bool first = true;
        for (const ReportDoc::Page &page : m_document.pages) {
            // \sect ends the section before it, so it stands between pages and not after the last
            // one, which would add an empty page.
            if (!first)
                body += QLatin1String("\\sect");
            first = false;
            body += sectionStart(page);
            // The visitor picks the item() overload for the kind held by the variant. A new kind
            // of item needs an overload of its own, or this no longer compiles.
            for (const ReportDoc::Item &item : page.items)
                std::visit([&](const auto &it) { body += this->item(it); }, item);
            body += QLatin1Char('\n');
        }

        QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl");
        for (qsizetype i = 0; i < m_fonts.size(); ++i) {
            QString name = m_fonts.at(i);
            // A semicolon ends an entry of the font table, so one inside a name would cut the name
            // short.
            name.remove(QLatin1Char(';'));
            out += QStringLiteral("{\\f%1\\fnil\\fcharset0 %2;}").arg(i).arg(escaped(name));
        }
        // The lone semicolon is entry 0, the automatic colour. It shifts the listed colours by
        // one, which colorIndex() allows for.
        out += QLatin1String("}\n{\\colortbl;");
        for (const QColor &color : std::as_const(m_colors))
            out += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(color.red()).arg(color.green()).arg(color.blue());
        out += QLatin1String("}\n");
        if (!m_document.title.isEmpty())
            out += QStringLiteral("{\\info{\\title %1}}\n").arg(escaped(m_document.title));
        // The first page's size is the default for the whole document; each section then states
        // its own size, so pages may differ.
        const QSizeF size = m_document.pages.first().size;
        out += QStringLiteral("\\paperw%1\\paperh%2\\margl0\\margr0\\margt0\\margb0\n").arg(twips(size.width())).arg(twips(size.height()));
        out += body;
        out += QLatin1String("}\n");
        return out.toLatin1(); // every character beyond ASCII is written as a Unicode word
    }

private:
    // Gives the number for \f, adding the family at its first use. The first family used becomes
    // font 0, which \deff0 names as the default; an empty name counts as Arial.
    int fontIndex(const QString &name)
    {
        const QString family = name.isEmpty() ? QStringLiteral("Arial") : name;
        qsizetype index = m_fonts.indexOf(family);
        if (index < 0) {
            m_fonts.append(family);
            index = m_fonts.size() - 1;
        }
        return int(index);
    }

    // The colour table's index of a colour (1 and up; 0 is the reader's automatic colour).
    int colorIndex(const QColor &color)
    {
        // QColor compares the colour model and the alpha as well, so the colour is reduced to
        // plain opaque RGB before the search. Half-transparent red and opaque red therefore share
        // one entry.
        const QColor plain = color.toRgb();
        qsizetype index = m_colors.indexOf(QColor(plain.red(), plain.green(), plain.blue()));
        if (index < 0) {
            m_colors.append(QColor(plain.red(), plain.green(), plain.blue()));
            index = m_colors.size() - 1;
        }
        return int(index) + 1;
    }

    // \sectd clears what the section before had set, so a portrait page after a landscape one does
    // not keep the landscape mark.
    static QString sectionStart(const ReportDoc::Page &page)
    {
        QString out = QStringLiteral("\\sectd\\sbkpage\\pgwsxn%1\\pghsxn%2\\marglsxn0\\margrsxn0\\margtsxn0\\margbsxn0")
                          .arg(twips(page.size.width()))
                          .arg(twips(page.size.height()));
        if (page.size.width() > page.size.height())
            out += QLatin1String("\\lndscpsxn");
        return out + QLatin1Char('\n');
    }

    // A paragraph in a frame at a place on the page.
    static QString frame(double left, double top, double width, double height)
    {
        // Positions count from the page's edges, not from margins. Width and height are kept at
        // one twip or more, because a height of 0 means automatic height in RTF.
        return QStringLiteral("\\pard\\plain\\pvpg\\phpg\\posx%1\\posy%2\\absw%3\\absh%4\\dxfrtext0\\dfrmtxtx0\\dfrmtxty0")
            .arg(twips(left))
            .arg(twips(top))
            .arg(std::max(1, twips(width)))
            .arg(std::max(1, twips(height)));
    }

    // Only switches that turn a look on are written, never ones that turn it off. The caller must
    // start from \plain or put the run in its own braces, or bold would carry on into the next
    // text.
    QString characters(const ReportDoc::FontSpec &font, const QColor &color)
    {
        // RTF counts font sizes in half points: 9.5 points are written as 19.
        QString out = QStringLiteral("\\f%1\\fs%2").arg(fontIndex(font.name)).arg(int(std::lround(font.size * 2)));
        if (font.bold)
            out += QLatin1String("\\b");
        if (font.italic)
            out += QLatin1String("\\i");
        if (font.underline)
            out += QLatin1String("\\ul");
        if (font.strikeout)
            out += QLatin1String("\\strike");
        // An invalid colour writes no \cf, which leaves the text in the reader's automatic colour.
        if (color.isValid())
            out += QStringLiteral("\\cf%1").arg(colorIndex(color));
        // The blank ends the last control word, so the text can follow directly.
        return out + QLatin1Char(' ');
    }

    // A drawing shape on the page: 1 rectangle, 20 line. Shapes lie behind the text.
    QString shape(int type, const QRectF &bounds, const QString &properties)
    {
        // The counter is the stacking order, so a shape written later lies above the earlier ones.
        // The properties must be the last argument: they can hold report text, and a "%1" in it
        // would be taken for a place marker by a later arg().
        return QStringLiteral("{\\shp{\\*\\shpinst\\shpleft%1\\shptop%2\\shpright%3\\shpbottom%4\\shpbxpage\\shpbxignore"
                              "\\shpbypage\\shpbyignore\\shpwr3\\shpwrk0\\shpfblwtxt1\\shpz%5"
                              "{\\sp{\\sn shapeType}{\\sv %6}}%7}}\n")
            .arg(twips(bounds.left()))
            .arg(twips(bounds.top()))
            .arg(twips(bounds.right()))
            .arg(twips(bounds.bottom()))
            .arg(m_shapeCount++)
            .arg(type)
            .arg(properties);
    }

    static QString property(const char *name, const QString &value)
    {
        // Both values go in with one arg() call, so a "%2" inside the first is not replaced by the
        // second.
        return QStringLiteral("{\\sp{\\sn %1}{\\sv %2}}").arg(QLatin1String(name), value);
    }

    // Colours of shapes are numbers of the form 0xBBGGRR; widths are EMU (635 to the twip).
    static QString shapeColor(const QColor &color)
    {
        // Red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023. The alpha is not carried over.
        const QColor c = color.toRgb();
        return QString::number(c.red() + (c.green() << 8) + (c.blue() << 16));
    }

    static QString lineProperties(const QColor &color, double width)
    {
        // A line of 15 twips is 9525 EMU wide.
        return property("lineColor", shapeColor(color)) + property("lineWidth", QString::number(std::lround(width * 635)));
    }

    // An invalid fill or border colour means none. Both flags are written out even when off,
    // because a shape that does not mention them is filled and outlined by default.
    QString box(const QRectF &rect, const QColor &fill, const QColor &border, double borderWidth)
    {
        QString properties;
        properties += fill.isValid() ? property("fillColor", shapeColor(fill)) + property("fFilled", QStringLiteral("1"))
                                     : property("fFilled", QStringLiteral("0"));
        properties += border.isValid() ? lineProperties(border, borderWidth) + property("fLine", QStringLiteral("1"))
                                       : property("fLine", QStringLiteral("0"));
        return shape(1, rect.normalized(), properties);
    }

    // The bounds alone do not tell which diagonal is meant. From (0,100) to (50,0) x grows while y
    // shrinks, so the shape is flipped; from (100,100) to (0,0) both shrink, which is the same
    // diagonal as the unflipped one. Level and upright lines have no diagonal and are never
    // flipped.
    QString line(const QPointF &from, const QPointF &to, const QColor &color, double width, int dashing = 0)
    {
        QString properties = lineProperties(color, width);
        if (dashing != 0)
            properties += property("lineDashing", QString::number(dashing));
        // A line runs from the top left to the bottom right of its bounds unless flipped.
        if ((to.x() < from.x()) != (to.y() < from.y()) && from.x() != to.x() && from.y() != to.y())
            properties += property("fFlipH", QStringLiteral("1"));
        return shape(20, QRectF(from, to).normalized(), properties);
    }

    QString item(const ReportDoc::TextItem &item)
    {
        QString out;
        // The background is written first so that it gets the lower stacking number and lies under
        // the text. It is kept even when the item has no lines.
        if (item.background.isValid())
            out += box(item.rect, item.background, QColor(), 0);
        const QStringList lines = ReportExport::Layout::linesOf(item);
        if (lines.isEmpty())
            return out;
        const ReportExport::Layout::TextPlace where = ReportExport::Layout::placeOf(item, lines);
        const char *align = item.align == ReportDoc::HAlign::Right    ? "\\qr"
                            : item.align == ReportDoc::HAlign::Center ? "\\qc"
                                                                      : "\\ql";
        // Lines are escaped one by one and joined afterwards; escaping the joined text would also
        // escape the backslash of \line.
        QStringList texts;
        for (const QString &text : lines)
            texts.append(escaped(text));
        // A block read right to left is a right-to-left paragraph, as the page lays it out.
        const QString direction = lines.join(QLatin1Char('\n')).isRightToLeft() ? QStringLiteral("\\rtlpar") : QString();
        // A negative \sl sets an exact line distance, here the one measured for the item's font,
        // so the reader does not space the lines by its own font metrics.
        const QString paragraph = QLatin1String("\\pard\\plain") + direction + QLatin1String(align)
                                  + QStringLiteral("\\sl-%1").arg(twips(ReportDoc::twipsMetrics(item.font).lineSpacing()))
                                  + characters(item.font, item.color) + texts.join(QLatin1String("\\line ")) + QLatin1String("\\par");
        // A transparent text box, so what lies under it (a coloured band, a check box) stays in
        // sight; turned text turns its box about the box's centre.
        const int turn = ((item.angle % 3600) + 3600) % 3600;
        QString properties = property("fFilled", QStringLiteral("0")) + property("fLine", QStringLiteral("0"));
        for (const char *inset : {"dxTextLeft", "dyTextTop", "dxTextRight", "dyTextBottom"})
            properties += property(inset, QStringLiteral("0"));
        // Upright text gets a box at the place already worked out for its block of lines, so the
        // box needs no vertical anchor.
        QRectF bounds(where.frame.left(), where.top, where.frame.width(), where.block);
        // The angle has been brought into 0 to 3599 tenths of a degree, so -900 counts as 2700 and
        // 3600 as no turn.
        if (turn != 0) {
            // Turned text needs the whole frame, since the box turns about its centre and a box
            // cut to the lines would turn about another point. The anchor then does the vertical
            // alignment. The angle is taken from a full turn because the shape turns the other
            // way: 900 gives 2700 tenths, written as 270 * 65536 = 17694720.
            bounds = where.frame;
            const int anchor = item.valign == ReportDoc::VAlign::Middle ? 1 : item.valign == ReportDoc::VAlign::Bottom ? 2 : 0;
            // Shapes turn clockwise, in 65,536ths of a degree.
            properties += property("rotation", QString::number(qint64(3600 - turn) * 65536 / 10))
                          + property("anchorText", QString::number(anchor));
        }
        properties += QLatin1String("{\\shptxt ") + paragraph + QLatin1Char('}');
        out += shape(202, bounds, properties);
        return out;
    }

    QString item(const ReportDoc::LineItem &item)
    {
        return line(item.from, item.to, item.color, item.width, rtfDashing(item.style));
    }

    // The shape's dash setting: 0 solid, 5 dots, 6 dashes, 8 dash-dot, 10 dash-dot-dot.
    static int rtfDashing(ReportDoc::LineStyle style)
    {
        // Solid leads to 0, for which line() writes no dash property at all.
        switch (style) {
        case ReportDoc::LineStyle::Dash: return 6;
        case ReportDoc::LineStyle::Dot: return 5;
        case ReportDoc::LineStyle::DashDot: return 8;
        case ReportDoc::LineStyle::DashDotDot: return 10;
        case ReportDoc::LineStyle::Solid: break;
        }
        return 0;
    }

    QString item(const ReportDoc::BoxItem &item)
    {
        // Without fill and border there is nothing to see, so no shape is written and no stacking
        // number is used up.
        if (!item.fill.isValid() && !item.border.isValid())
            return QString();
        return box(item.rect, item.fill, item.border, item.borderWidth);
    }

    QString item(const ReportDoc::CheckBoxItem &item)
    {
        QString out = box(item.rect, QColor(), Qt::black, 15);
        if (item.checked) {
            const QRectF &r = item.rect;
            // The mark keeps a fifth of the box free on each side. In a box 200 twips square at
            // (0,0) it spans 40 to 160, and its strokes, 25 wide, run from (40,100) down to
            // (80,160) and up to (160,40).
            const QRectF mark = r.adjusted(r.width() * 0.2, r.height() * 0.2, -r.width() * 0.2, -r.height() * 0.2);
            const double width = std::max(15.0, r.width() / 8);
            const QPointF low(mark.left() + mark.width() / 3, mark.bottom());
            out += line(QPointF(mark.left(), mark.center().y()), low, Qt::black, width);
            out += line(low, mark.topRight(), Qt::black, width);
        }
        return out;
    }

    QString item(const ReportDoc::ImageItem &item)
    {
        if (item.image.isNull() || item.rect.isEmpty())
            return QString();
        // The image is encoded afresh as PNG, whatever it was loaded from; if that fails, the item
        // is left out.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!item.image.save(&buffer, "PNG"))
            return QString();
        // The picture's size on the page and the part of it cut off, as the renderer shows it.
        QRectF target = item.rect;
        // With neither of the sizings below, the picture is stretched to the item's rectangle and
        // nothing is cropped.
        QSizeF crop(0, 0);
        if (item.sizing == ReportDoc::ImageSizing::Zoom) {
            // A picture of 400 by 200 dots in a rectangle 3000 square becomes 3000 by 1500 and is
            // centred, 750 below the top.
            QSizeF size = item.image.size();
            size.scale(item.rect.size(), Qt::KeepAspectRatio);
            target.setSize(size);
            target.moveCenter(item.rect.center());
        } else if (item.sizing == ReportDoc::ImageSizing::Clip) {
            // A picture that states no resolution counts as 96 dots per inch, or 15 twips per dot.
            // At 200 dots it is 3000 twips wide; in a rectangle of 2400, 600 are cropped. Cropping
            // is at the right and bottom, so the top left corner stays in place.
            const double dpm = item.image.dotsPerMeterX() > 0 ? item.image.dotsPerMeterX() : 96 / 0.0254;
            const double perDot = ReportDoc::twipsPerInch / (dpm * 0.0254);
            target.setSize(QSizeF(item.image.width() * perDot, item.image.height() * perDot));
            crop = QSizeF(std::max(0.0, target.width() - item.rect.width()), std::max(0.0, target.height() - item.rect.height()));
        }
        const QString picture = QStringLiteral("{\\pict\\pngblip\\picw%1\\pich%2\\picwgoal%3\\pichgoal%4\\piccropr%5\\piccropb%6\n")
                                    .arg(item.image.width())
                                    .arg(item.image.height())
                                    .arg(twips(target.width()))
                                    .arg(twips(target.height()))
                                    .arg(twips(crop.width()))
                                    .arg(twips(crop.height()))
                                + QString::fromLatin1(png.toHex()) + QLatin1String("}");
        // The picture's goal size is the size before cropping, while the frame gets only the part
        // that remains visible.
        return QLatin1Char('{')
               + frame(target.left(), target.top(), target.width() - crop.width(), target.height() - crop.height())
               + QLatin1Char(' ') + picture + QLatin1String("\\par}\n");
    }

    QString item(const ReportDoc::RichTextItem &item)
    {
        if (!item.document)
            return QString();
        const ReportDoc::RichDocument &rich = *item.document;
        const QTextDocument &body = rich.body();
        // A page number above 0 means the item shows one page of a paged text, with header, footer
        // and fixed pictures. Otherwise the paragraphs all share the item's own frame.
        const bool paged = item.page > 0;
        QString out;
        if (paged && rich.header())
            out += wholeRtf(*rich.header(), item.rect.topLeft() + rich.headerOrigin(), rich.geometry());
        // Moves layout coordinates to the report page. The layout runs on through all its pages,
        // so the top of the shown page is taken off: a block 300 below that top, in an item at
        // 700, lands at 1000.
        const QPointF origin(item.rect.left(), item.rect.top() - rich.pageTop(item.page));
        // Paragraphs keep the item's frame, as the page shows them.
        const QString place = frame(item.rect.left(), item.rect.top(), item.rect.width(), item.rect.height());
        for (const ReportDoc::RichDocument::Part &part : rich.partsOn(item.page)) {
            if (part.table)
                out += tableRtf(body, *part.table, rich.rowsOn(*part.table, item.page), origin);
            else
                out += paragraphRtf(body, body.findBlockByNumber(part.blockNumber), paged ? blockFrame(body, part.blockNumber, origin) : place);
        }
        if (paged && rich.footer())
            out += wholeRtf(*rich.footer(), item.rect.topLeft() + rich.footerOrigin(), rich.geometry());
        if (paged) {
            for (const ReportDoc::FixedPicture &fixed : rich.fixedPictures()) {
                // A fixed picture belongs to the page its top edge falls on, so one that reaches
                // over a page's end is still written once.
                if (rich.pageAt(fixed.rect.top()) != item.page)
                    continue;
                // The picture goes through the image overload; "this->" is needed because the
                // parameter has the same name as the method.
                out += this->item(ReportDoc::ImageItem{fixed.rect.translated(origin), ReportDoc::pictureImage(body, fixed.name),
                                                       ReportDoc::ImageSizing::Stretch});
            }
        }
        return out;
    }

    // A frame around one block of a paged text, where the page shows it.
    static QString blockFrame(const QTextDocument &document, int blockNumber, const QPointF &origin)
    {
        const QTextBlock block = document.findBlockByNumber(blockNumber);
        const QRectF rect = document.documentLayout()->blockBoundingRect(block).translated(origin);
        return frame(rect.left(), rect.top(), rect.width(), rect.height());
    }

    QString wholeRtf(const QTextDocument &document, const QPointF &origin, const ReportDoc::PageGeometry &)
    {
        QString out;
        QTextFrame *root = document.rootFrame();
        // The iterator stands either on a child frame or on a block. Tables are child frames, and
        // any other child frame is passed over.
        for (auto it = root->begin(); !it.atEnd(); ++it) {
            if (const auto *table = qobject_cast<QTextTable *>(it.currentFrame())) {
                QList<int> rows;
                for (int r = 0; r < table->rows(); ++r)
                    rows.append(r);
                out += tableRtf(document, *table, rows, origin);
            } else if (!it.currentFrame()) {
                out += paragraphRtf(document, it.currentBlock(), blockFrame(document, it.currentBlock().blockNumber(), origin));
            }
        }
        return out;
    }

    // Table rows placed on the page where the page shows them.
    QString tableRtf(const QTextDocument &document, const QTextTable &table, const QList<int> &rows, const QPointF &origin)
    {
        QAbstractTextDocumentLayout *layout = document.documentLayout();
        QString out;
        // Each row is a table row definition with a position of its own, so a page can show just
        // some rows of a table.
        for (const int r : rows) {
            // The layout gives the place of the cell's text, not of its border. The border is
            // taken to lie 108 twips further left, matching the \trgaph108 in the row definition.
            const QRectF first = layout->blockBoundingRect(document.findBlock(table.cellAt(r, 0).firstPosition())).translated(origin);
            QString row = QStringLiteral("\\trowd\\trgaph108\\tphpg\\tpvpg\\tposx%1\\tposy%2").arg(twips(first.left() - 108)).arg(twips(first.top()));
            if (table.format().border() > 0) {
                for (const char *side : {"t", "l", "b", "r", "h", "v"})
                    row += QStringLiteral("\\trbrdr%1\\brdrs\\brdrw15").arg(QLatin1String(side));
            }
            double left = first.left() - 108;
            for (int c = 0; c < table.columns(); ++c) {
                const QTextTableCell cell = table.cellAt(r, c);
                const QRectF place = layout->blockBoundingRect(document.findBlock(cell.firstPosition())).translated(origin);
                // A cell ends where the next one's border begins; the last has no neighbour and
                // ends 108 past its own text.
                const double right = c + 1 < table.columns()
                                         ? layout->blockBoundingRect(document.findBlock(table.cellAt(r, c + 1).firstPosition())).translated(origin).left() - 108
                                         : place.right() + 108;
                // Cell edges count from the row's left border. With texts starting at 1108 and
                // 3108 the borders are at 1000 and 3000, so the edge is 2000. The edge is kept at
                // least one twip past the left one, as neighbouring columns of a merged cell
                // report the same place.
                row += QStringLiteral("\\cellx%1").arg(twips(std::max(right, left + 1) - (first.left() - 108)));
                left = right;
            }
            out += row + QLatin1Char('\n');
            for (int c = 0; c < table.columns(); ++c) {
                const QTextTableCell cell = table.cellAt(r, c);
                const int last = document.findBlock(cell.lastPosition()).blockNumber();
                for (QTextBlock block = document.findBlock(cell.firstPosition()); block.isValid() && block.blockNumber() <= last;
                     block = block.next()) {
                    QString paragraph = paragraphRtf(document, block, QStringLiteral("\\pard\\plain\\intbl"));
                    // A cell's last paragraph ends with \cell in place of \par. The chop relies on
                    // paragraphRtf() ending in exactly that text, so the two must be changed
                    // together.
                    if (block.blockNumber() == last) {
                        paragraph.chop(QStringLiteral("\\par}\n").size());
                        paragraph += QLatin1String("\\cell}\n");
                    }
                    out += paragraph;
                }
            }
            out += QLatin1String("\\row\n");
        }
        return out;
    }

    // The place must begin with \pard\plain, as it does from frame() and tableRtf(), so that
    // nothing carries over from the paragraph before. A block without fragments still writes its
    // \par and so keeps its empty line.
    QString paragraphRtf(const QTextDocument &document, const QTextBlock &block, const QString &place)
    {
        const Qt::Alignment alignment = block.blockFormat().alignment();
        const char *align = alignment & Qt::AlignRight     ? "\\qr"
                            : alignment & Qt::AlignHCenter ? "\\qc"
                            : alignment & Qt::AlignJustify ? "\\qj"
                                                           : "\\ql";
        const QString direction = block.text().isRightToLeft() ? QStringLiteral("\\rtlpar") : QString();
        QString out = QLatin1Char('{') + place + direction + QLatin1String(align) + QLatin1Char(' ');
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            // An inline picture is a placeholder character in the text; it is written as a picture
            // here, before it could be escaped as a character.
            if (format.isImageFormat()) {
                out += inlinePicture(document, format.toImageFormat());
                continue;
            }
            ReportDoc::FontSpec font;
            // A fragment's format may set only some of the font's attributes; the rest come from
            // the document's default font. A size given in pixels is converted, so 200 pixels
            // become 10 points, and 10 is also used when no size is set.
            const QFont qfont = format.font().resolve(document.defaultFont());
            font.name = qfont.family();
            // The twips device sizes fonts in pixels of one twip: 20 to the point.
            font.size = qfont.pointSizeF() > 0 ? qfont.pointSizeF()
                                               : (qfont.pixelSize() > 0 ? qfont.pixelSize() / ReportDoc::twipsPerPoint : 10.0);
            font.bold = qfont.bold();
            font.italic = qfont.italic();
            font.underline = qfont.underline();
            font.strikeout = qfont.strikeOut();
            // Without a brush the colour stays invalid, and characters() then leaves it to the
            // reader.
            const QColor color = format.foreground().style() == Qt::NoBrush ? QColor() : format.foreground().color();
            // Qt keeps a line break within a paragraph as a line separator character, which
            // escaped() would turn into a Unicode word instead of a break.
            QStringList parts = fragment.text().split(QChar(QChar::LineSeparator));
            for (QString &part : parts)
                part = escaped(part);
            // The braces end the run's bold, colour and other settings before the next fragment.
            out += QLatin1Char('{') + characters(font, color) + parts.join(QLatin1String("\\line ")) + QLatin1Char('}');
        }
        out += QLatin1String("\\par}\n");
        return out;
    }

    static QString inlinePicture(const QTextDocument &document, const QTextImageFormat &image)
    {
        // The stored bytes are embedded as they are and their kind names the RTF picture word; the
        // decoded image serves only for the size in dots. Bytes of no known kind, or that do not
        // decode, give no picture.
        const QByteArray bytes = ReportDoc::pictureBytes(document, image.name());
        const QByteArray kind = ReportDoc::pictureKind(bytes);
        const QImage decoded = ReportDoc::pictureImage(document, image.name());
        if (kind.isEmpty() || decoded.isNull())
            return QString();
        return QStringLiteral("{\\pict\\%1blip\\picw%2\\pich%3\\picwgoal%4\\pichgoal%5\n")
                   .arg(QLatin1String(kind))
                   .arg(decoded.width())
                   .arg(decoded.height())
                   .arg(twips(image.width() * ReportDoc::twipsPerFormatUnit))
                   .arg(twips(image.height() * ReportDoc::twipsPerFormatUnit))
               + QString::fromLatin1(bytes.toHex()) + QLatin1String("}");
    }

    // Held by reference, so the document must outlive the writer.
    const ReportDoc::Document &m_document;
    QStringList m_fonts;
    QList<QColor> m_colors;
    int m_shapeCount = 0;
};

} // namespace

// Returns an empty string on success and otherwise the message to show.
QString writeRtf(const ReportDoc::Document &document, const QString &fileName)
{
    if (document.pages.isEmpty())
        return QStringLiteral("The document has no pages.");
    const QByteArray rtf = RtfWriter(document).write();
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so an
    // existing file survives a failure. A failed write also makes commit() fail, which is why the
    // result is checked there.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    file.write(rtf);
    if (!file.commit())
        return file.errorString();
    return QString();
}

} // namespace ReportExport
