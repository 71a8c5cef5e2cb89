/*
 * Turns a laid-out report into one HTML page, with its pictures as PNG files in a folder beside
 * it. writeHtml checks its input, has an HtmlWriter build the whole text in memory and then saves
 * it in one step. The writer goes through the pages in order, and an overload of item() for the
 * item's type returns markup placed absolutely on the page, with lengths turned from twips into
 * points. Pictures from all sources pass through picture(), which saves the file, remembers its
 * link and records a failure in m_problem; write checks that after each item and gives up on the
 * first one.
 */
#include "report_ui/model/exportlayout.h"
#include "report_ui/model/reportexport.h"

#include "reportdoc/richdocument.h"
#include "reportdoc/textmetrics.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <cmath>

namespace ReportExport {

namespace {

// Lengths in points (a twentieth of a twip's number), as CSS takes them.
QString pt(double twips)
{
    // Rounds to hundredths of a point: 305 twips give 15.25pt, and 12.34 twips (0.617) give
    // 0.62pt. QString::number ignores the user's locale, so the decimal sign is the point that CSS
    // requires.
    return QString::number(std::round(twips / ReportDoc::twipsPerPoint * 100) / 100, 'g', 10) + QLatin1String("pt");
}

QString css(const QColor &color)
{
    // HexRgb leaves out the alpha channel, so a half-transparent red is written as plain #ff0000.
    return color.toRgb().name(QColor::HexRgb);
}

QString fontCss(const QString &family, double points, bool bold, bool italic, bool underline, bool strikeout)
{
    // The family stands in single quotes inside a double-quoted style attribute. Quotes and
    // semicolons are removed because they would end the name, the attribute or the declaration
    // early.
    QString name = family;
    name.remove(QLatin1Char('\'')).remove(QLatin1Char('"')).remove(QLatin1Char(';'));
    QString out = QStringLiteral("font-family:'%1';font-size:%2pt").arg(name.toHtmlEscaped()).arg(points);
    if (bold)
        out += QLatin1String(";font-weight:bold");
    if (italic)
        out += QLatin1String(";font-style:italic");
    // Both decorations must share one declaration, since a second text-decoration would replace
    // the first.
    if (underline || strikeout) {
        out += QLatin1String(";text-decoration:");
        out += underline && strikeout ? QLatin1String("underline line-through")
                                      : (underline ? QLatin1String("underline") : QLatin1String("line-through"));
    }
    return out;
}

QString place(const QRectF &rect)
{
    return QStringLiteral("left:%1;top:%2;width:%3;height:%4")
        .arg(pt(rect.left()), pt(rect.top()), pt(rect.width()), pt(rect.height()));
}

// Serves one document: the picture links and the first problem build up over a single write call.
// The document is held by reference and must outlive the writer.
class HtmlWriter
{
public:
    HtmlWriter(const ReportDoc::Document &document, QString pictureFolder, QString pictureLink)
        : m_document(document), m_pictureFolder(std::move(pictureFolder)), m_pictureLink(std::move(pictureLink))
    {
    }

    // The page; empty with problem set when a picture could not be written.
    QString write(QString &problem)
    {
        // The .page rule is position: relative so that the absolute items measure from their own
        // page's corner. In .t, white-space: pre keeps runs of spaces and stops the browser from
        // wrapping lines that are already broken. The border-box of .b makes its width include the
        // border, which box() relies on.
        QString out = QStringLiteral(
            "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\" />\n<title>%1</title>\n<style>\n"
            "body { margin: 0; padding: 12pt 0; background: #808080; }\n"
            ".page { position: relative; overflow: hidden; background: #ffffff; margin: 0 auto 12pt auto; }\n"
            ".t { position: absolute; margin: 0; white-space: pre; overflow: visible; }\n"
            ".r { position: absolute; overflow: hidden; }\n"
            ".r p { margin: 0; white-space: pre-wrap; }\n"
            ".i { position: absolute; overflow: hidden; }\n"
            ".i img { display: block; }\n"
            ".b { position: absolute; box-sizing: border-box; }\n"
            ".l { position: absolute; overflow: visible; }\n"
            "@media print { body { background: none; padding: 0; } "
            ".page { margin: 0; page-break-after: always; } }\n"
            "</style>\n</head>\n<body>\n")
                          .arg(m_document.title.toHtmlEscaped());
        for (const ReportDoc::Page &page : m_document.pages) {
            out += QStringLiteral("<div class=\"page\" style=\"width:%1;height:%2\">\n")
                       .arg(pt(page.size.width()), pt(page.size.height()));
            for (const ReportDoc::Item &item : page.items) {
                // The loop variable hides the method of the same name, hence this->item. Items are
                // written in document order, so later ones are painted over earlier ones.
                std::visit([&](const auto &it) { out += this->item(it); }, item);
                // The item overloads return nothing but text, so a failed picture shows up only in
                // m_problem. The partial page is dropped.
                if (!m_problem.isEmpty()) {
                    problem = m_problem;
                    return QString();
                }
            }
            out += QLatin1String("</div>\n");
        }
        out += QLatin1String("</body>\n</html>\n");
        return out;
    }

private:
    static QString box(const QRectF &rect, const QColor &fill, const QColor &border, double borderWidth,
                       const QString &content = QString(), const QString &extra = QString())
    {
        // Normalizing turns a rectangle with negative width or height into the same area with
        // positive ones, as CSS ignores negative sizes.
        QRectF outer = rect.normalized();
        QString style;
        // With a left edge at 100, a width of 100 and a border of 20, the box is widened to left
        // 90 and width 120. Its border then covers 90 to 110 and 190 to 210, centred on the edges
        // at 100 and 200.
        if (border.isValid()) {
            // The outline is drawn on the edge: half inside, half outside.
            outer.adjust(-borderWidth / 2, -borderWidth / 2, borderWidth / 2, borderWidth / 2);
            style += QStringLiteral(";border:%1 solid %2").arg(pt(borderWidth), css(border));
        }
        if (fill.isValid())
            style += QStringLiteral(";background:%1").arg(css(fill));
        // One arg call with all four strings fills them in a single pass, so a percent sign in the
        // content is not taken for a placeholder.
        return QStringLiteral("<div class=\"b\" style=\"%1%2%3\">%4</div>\n").arg(place(outer), style, extra, content);
    }

    QString item(const ReportDoc::TextItem &item)
    {
        QString out;
        // The background is a box of its own, written first so that the text lies over it. It
        // covers the item's full rectangle, is not rotated with the text and remains even when
        // there are no lines.
        if (item.background.isValid())
            out += box(item.rect, item.background, QColor(), 0);
        const QStringList lines = ReportExport::Layout::linesOf(item);
        if (lines.isEmpty())
            return out;
        const ReportExport::Layout::TextPlace place = ReportExport::Layout::placeOf(item, lines);
        const QRectF &frame = place.frame;
        const double top = place.top;
        const double block = place.block;
        // The line height is fixed from the font's metrics, so that the browser's own default
        // spacing does not shift the later lines of a block.
        const double lineSpacing = ReportDoc::twipsMetrics(item.font).lineSpacing();
        // Angles are in tenths of a degree. The remainder keeps its sign in C++, so -900 becomes
        // 2700 after adding a full turn, while 3600 and -3600 both become 0 and need no transform.
        const int turn = ((item.angle % 3600) + 3600) % 3600;
        const char *align = item.align == ReportDoc::HAlign::Right    ? "right"
                            : item.align == ReportDoc::HAlign::Center ? "center"
                                                                      : "left";
        QString style = QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
                            .arg(pt(frame.left()), pt(top), pt(frame.width()), pt(block))
                        + fontCss(item.font.name, item.font.size, item.font.bold, item.font.italic,
                                  item.font.underline, item.font.strikeout)
                        + QStringLiteral(";line-height:%1;text-align:%2;color:%3")
                              .arg(pt(lineSpacing), QLatin1String(align), css(item.color));
        if (turn != 0) {
            // The text turns about the centre of the frame, but CSS measures the origin from the
            // element's own corner. With a frame from 100 to 500 and the block's top at 250, the
            // origin lies 300 - 250 = 50 twips down. CSS turns clockwise for positive values, so
            // an angle of 900 is written as rotate(-90deg).
            style += QStringLiteral(";transform-origin:%1 %2;transform:rotate(%3deg)")
                         .arg(pt(frame.center().x() - frame.left()), pt(frame.center().y() - top))
                         .arg(-item.angle / 10.0);
        }
        // Escaping comes before joining; the other way round, the line breaks would be escaped
        // into visible text.
        QStringList escaped;
        for (const QString &line : lines)
            escaped.append(line.toHtmlEscaped());
        // A block read right to left is marked so, as the page lays it out.
        const QString direction = lines.join(QLatin1Char('\n')).isRightToLeft() ? QStringLiteral(" dir=\"rtl\"") : QString();
        out += QStringLiteral("<div class=\"t\"%1 style=\"%2\">%3</div>\n").arg(direction, style, escaped.join(QLatin1String("<br />")));
        return out;
    }

    QString item(const ReportDoc::LineItem &item)
    {
        // An SVG line in a box around it, in twips.
        const double half = item.width / 2;
        // Half the width is added on all sides so that a level or upright line still has a box
        // with room for its stroke. A line from (100,200) to (500,200) of width 20 gets a box at
        // (90,190) of 420 by 20, and is drawn inside it from (10,10) to (410,10). The viewBox lets
        // these twips stand as they are while the style gives the size in points.
        const QRectF bounds = QRectF(item.from, item.to).normalized().adjusted(-half, -half, half, half);
        // Each chained arg fills the lowest placeholder still left, so the calls below must keep
        // the order of the numbers.
        return QStringLiteral("<svg class=\"l\" style=\"%1\" viewBox=\"0 0 %2 %3\" xmlns=\"http://www.w3.org/2000/svg\">"
                              "<line x1=\"%4\" y1=\"%5\" x2=\"%6\" y2=\"%7\" stroke=\"%8\" stroke-width=\"%9\"%10 /></svg>\n")
            .arg(place(bounds))
            .arg(bounds.width())
            .arg(bounds.height())
            .arg(item.from.x() - bounds.left())
            .arg(item.from.y() - bounds.top())
            .arg(item.to.x() - bounds.left())
            .arg(item.to.y() - bounds.top())
            .arg(css(item.color))
            .arg(item.width)
            .arg(htmlDashes(item.style, item.width));
    }

    // The dash pattern of a line that is not solid, in lengths of its width.
    static QString htmlDashes(ReportDoc::LineStyle style, double width)
    {
        QList<double> pattern;
        switch (style) {
        case ReportDoc::LineStyle::Dash: pattern = {4, 2}; break;
        case ReportDoc::LineStyle::Dot: pattern = {1, 2}; break;
        case ReportDoc::LineStyle::DashDot: pattern = {4, 2, 1, 2}; break;
        case ReportDoc::LineStyle::DashDotDot: pattern = {4, 2, 1, 2, 1, 2}; break;
        // A solid line gets no attribute at all.
        case ReportDoc::LineStyle::Solid: return QString();
        }
        // A Dash line of width 20 becomes "80 40": 80 twips drawn, 40 left open. The attribute
        // returned begins with a space because it is appended directly to the one before it.
        QStringList lengths;
        for (double length : pattern)
            lengths << QString::number(length * width);
        return QStringLiteral(" stroke-dasharray=\"%1\"").arg(lengths.join(QLatin1Char(' ')));
    }

    QString item(const ReportDoc::BoxItem &item)
    {
        if (!item.fill.isValid() && !item.border.isValid())
            return QString();
        return box(item.rect, item.fill, item.border, item.borderWidth);
    }

    QString item(const ReportDoc::CheckBoxItem &item)
    {
        const QString mark = item.checked ? QStringLiteral("\u2713") : QString();
        // The line height equals the space inside the border, which centres the mark vertically.
        // For a height of 240, box() makes the outside 255, and two borders of 15 leave 225, the
        // same as 240 - 15.
        return box(item.rect, QColor(), Qt::black, 15, mark,
                   QStringLiteral(";text-align:center;font-size:%1;line-height:%2")
                       .arg(pt(item.rect.height() * 0.8), pt(item.rect.height() - 15)));
    }

    QString item(const ReportDoc::ImageItem &item)
    {
        // Checked before picture() is called, so an item that shows nothing leaves no file behind.
        if (item.image.isNull() || item.rect.isEmpty())
            return QString();
        const QString link = picture(item.image);
        if (link.isEmpty())
            return QString();
        // These starting values are the stretched case: the picture fills the rectangle whatever
        // its proportions.
        QRectF frame = item.rect;
        QSizeF size = item.rect.size();
        // Zoom fits the whole picture into the rectangle and centres it. A 200 by 100 picture in a
        // square of 1000 becomes 1000 by 500, with 250 left free above and below.
        if (item.sizing == ReportDoc::ImageSizing::Zoom) {
            QSizeF fitted = item.image.size();
            fitted.scale(item.rect.size(), Qt::KeepAspectRatio);
            frame.setSize(fitted);
            frame.moveCenter(item.rect.center());
            size = fitted;
        } else if (item.sizing == ReportDoc::ImageSizing::Clip) {
            // Clip shows the picture at its natural size, taking 96 dots per inch when it states
            // no resolution. One dot is then 1440 / 96 = 15 twips, so 100 dots take 1500. The
            // frame stays the item's rectangle, and its hidden overflow cuts off the rest.
            const double dpm = item.image.dotsPerMeterX() > 0 ? item.image.dotsPerMeterX() : 96 / 0.0254;
            const double perDot = ReportDoc::twipsPerInch / (dpm * 0.0254);
            size = QSizeF(item.image.width() * perDot, item.image.height() * perDot);
        }
        return QStringLiteral("<div class=\"i\" style=\"%1\"><img src=\"%2\" alt=\"\" style=\"width:%3;height:%4\" /></div>\n")
            .arg(place(frame), link.toHtmlEscaped(), pt(size.width()), pt(size.height()));
    }

    QString item(const ReportDoc::RichTextItem &item)
    {
        if (!item.document)
            return QString();
        const ReportDoc::RichDocument &rich = *item.document;
        QString out = QStringLiteral("<div class=\"r\" style=\"%1\">").arg(place(item.rect));
        if (item.page > 0 && rich.header())
            out += wholeHtml(*rich.header());
        const QTextDocument &body = rich.body();
        for (const ReportDoc::RichDocument::Part &part : rich.partsOn(item.page)) {
            // A table may run over several pages, so just the rows that fall on this page are
            // passed on.
            if (part.table)
                out += tableHtml(body, *part.table, rich.rowsOn(*part.table, item.page));
            else
                out += paragraphHtml(body, body.findBlockByNumber(part.blockNumber));
        }
        if (item.page > 0 && rich.footer())
            out += wholeHtml(*rich.footer());
        out += QLatin1String("</div>\n");
        // Fixed pictures are written after the closing div, as neighbours of the text box, because
        // their positions are worked out for the page and the box would clip them.
        if (item.page > 0) {
            for (const ReportDoc::FixedPicture &fixed : rich.fixedPictures()) {
                if (rich.pageAt(fixed.rect.top()) != item.page)
                    continue;
                // The picture's top counts from the start of the whole rich text. With the page
                // starting at 10000, the picture at 10500 and the item at 700, it lands at 700 +
                // 10500 - 10000 = 1200.
                const QRectF rect = fixed.rect.translated(item.rect.left(), item.rect.top() - rich.pageTop(item.page));
                out += this->item(ReportDoc::ImageItem{rect, ReportDoc::pictureImage(body, fixed.name),
                                                       ReportDoc::ImageSizing::Stretch});
            }
        }
        return out;
    }

    QString wholeHtml(const QTextDocument &document)
    {
        QString out;
        QTextFrame *root = document.rootFrame();
        // The iterator yields either a child frame or a block and steps over a table as one unit,
        // so the paragraphs in its cells are not written a second time. Frames that are not tables
        // are passed over.
        for (auto it = root->begin(); !it.atEnd(); ++it) {
            if (const auto *table = qobject_cast<QTextTable *>(it.currentFrame())) {
                QList<int> rows;
                for (int r = 0; r < table->rows(); ++r)
                    rows.append(r);
                out += tableHtml(document, *table, rows);
            } else if (!it.currentFrame()) {
                out += paragraphHtml(document, it.currentBlock());
            }
        }
        return out;
    }

    QString tableHtml(const QTextDocument &document, const QTextTable &table, const QList<int> &rows)
    {
        // Any border width above zero becomes the same thin border attribute; the width itself is
        // not carried over.
        const bool bordered = table.format().border() > 0;
        QString out = bordered ? QStringLiteral("<table style=\"border-collapse:collapse\" border=\"1\">")
                               : QStringLiteral("<table style=\"border-collapse:collapse\">");
        for (const int r : rows) {
            out += QLatin1String("<tr>");
            for (int c = 0; c < table.columns(); ++c) {
                const QTextTableCell cell = table.cellAt(r, c);
                out += QLatin1String("<td style=\"vertical-align:top;padding:0 5.4pt\">");
                // The last block is included in the loop, so a cell whose first and last position
                // share one block still gets its paragraph.
                const int last = document.findBlock(cell.lastPosition()).blockNumber();
                for (QTextBlock block = document.findBlock(cell.firstPosition()); block.isValid() && block.blockNumber() <= last;
                     block = block.next())
                    out += paragraphHtml(document, block);
                out += QLatin1String("</td>");
            }
            out += QLatin1String("</tr>");
        }
        return out + QLatin1String("</table>");
    }

    QString paragraphHtml(const QTextDocument &document, const QTextBlock &block)
    {
        // Alignment is a set of flags, tested from right to justify; left is what remains when
        // none of these is set.
        const Qt::Alignment alignment = block.blockFormat().alignment();
        const char *align = alignment & Qt::AlignRight     ? "right"
                            : alignment & Qt::AlignHCenter ? "center"
                            : alignment & Qt::AlignJustify ? "justify"
                                                           : "left";
        const QString direction = block.text().isRightToLeft() ? QStringLiteral(" dir=\"rtl\"") : QString();
        QString out = QStringLiteral("<p%1 style=\"text-align:%2\">").arg(direction, QLatin1String(align));
        // A paragraph without content would collapse to no height, so a line break keeps its blank
        // line.
        if (block.begin() == block.end())
            out += QLatin1String("<br />");
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            // Qt stores an inline picture as a placeholder character with an image format. It is
            // replaced by the img tag, and the loop moves on so that the character itself is not
            // written.
            if (format.isImageFormat()) {
                const QTextImageFormat image = format.toImageFormat();
                const QString link = picture(ReportDoc::pictureImage(document, image.name()));
                if (!link.isEmpty())
                    out += QStringLiteral("<img src=\"%1\" alt=\"\" style=\"width:%2;height:%3\" />")
                               .arg(link.toHtmlEscaped(), pt(image.width() * ReportDoc::twipsPerFormatUnit),
                                    pt(image.height() * ReportDoc::twipsPerFormatUnit));
                continue;
            }
            // A fragment's format holds just the properties set on it; resolve takes the others
            // from the document's default font.
            const QFont font = format.font().resolve(document.defaultFont());
            // pointSizeF is -1 for a font sized in pixels, and 10 points are used in that case.
            const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 10.0;
            QString style = fontCss(font.family(), points, font.bold(), font.italic(), font.underline(), font.strikeOut());
            // Without a brush the fragment has no colour of its own, and the span inherits the
            // surrounding one.
            if (format.foreground().style() != Qt::NoBrush)
                style += QStringLiteral(";color:%1").arg(css(format.foreground().color()));
            // The text is escaped first, so the tags put in for Qt's in-paragraph line separators
            // survive as markup.
            QString text = fragment.text().toHtmlEscaped();
            text.replace(QChar(QChar::LineSeparator), QLatin1String("<br />"));
            out += QStringLiteral("<span style=\"%1\">%2</span>").arg(style, text);
        }
        return out + QLatin1String("</p>");
    }

    // The link to the picture's file beside the page (written once per picture).
    QString picture(const QImage &image)
    {
        // Copies of a QImage that share their data have the same key, so a logo repeated on many
        // pages is saved once. Equal pictures loaded separately have different keys and get a file
        // each.
        const qint64 key = image.cacheKey();
        if (const auto it = m_pictures.constFind(key); it != m_pictures.constEnd())
            return *it;
        // The folder is made with the first picture, so a report without pictures leaves none.
        // mkdir creates a single level, which suffices because writeHtml has checked the parent.
        if (!QFileInfo(m_pictureFolder).isDir() && !QDir().mkdir(m_pictureFolder)) {
            m_problem = QStringLiteral("The folder %1 could not be made.").arg(m_pictureFolder);
            return QString();
        }
        // Numbers follow the count of saved pictures, starting at image1.png. A file of that name
        // from an earlier export is overwritten.
        const QString name = QStringLiteral("image%1.png").arg(m_pictures.size() + 1);
        if (!image.save(QDir(m_pictureFolder).filePath(name), "PNG")) {
            m_problem = QStringLiteral("The picture %1 could not be written.").arg(QDir(m_pictureFolder).filePath(name));
            return QString();
        }
        const QString link = m_pictureLink + QLatin1Char('/') + name;
        // Stored after the save succeeded, so the map holds no link to a file that was not
        // written.
        m_pictures.insert(key, link);
        return link;
    }

    const ReportDoc::Document &m_document;
    QString m_pictureFolder;
    // The same folder as seen from the page: relative and already percent-encoded, so it belongs
    // in src attributes and not in file paths.
    QString m_pictureLink;
    QHash<qint64, QString> m_pictures;
    QString m_problem;
};

} // namespace

// Returns an empty string on success and otherwise a message for the user.
QString writeHtml(const ReportDoc::Document &document, const QString &outputFolder, const QString &fileName)
{
    if (document.pages.isEmpty())
        return QStringLiteral("The document has no pages.");
    const QDir folder(outputFolder);
    if (!folder.exists())
        return QStringLiteral("The folder %1 does not exist.").arg(QDir::toNativeSeparators(outputFolder));
    const QString path = folder.filePath(fileName);
    // Just the last suffix is dropped: "Sales.North.html" gives the folder "Sales.North_files".
    const QString pictures = QFileInfo(fileName).completeBaseName() + QLatin1String("_files");
    QString problem;
    // The link needs URL encoding while the folder on disk keeps its plain name: "My Report_files"
    // is linked as "My%20Report_files".
    const QString link = QString::fromLatin1(QUrl::toPercentEncoding(pictures));
    // Pictures are saved while the text is being built, so they are in place before the page that
    // refers to them.
    const QString html = HtmlWriter(document, folder.filePath(pictures), link).write(problem);
    if (!problem.isEmpty())
        return problem;
    // QSaveFile writes to a temporary file and replaces the target on commit, so an earlier page
    // stays intact if saving fails.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // The result of write needs no check of its own, because commit fails after a failed write.
    // UTF-8 matches the charset declared in the page's head.
    file.write(html.toUtf8());
    if (!file.commit())
        return file.errorString();
    return QString();
}

} // namespace ReportExport
