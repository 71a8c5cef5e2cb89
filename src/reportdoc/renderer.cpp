/*
 * Turns the page model into paint calls in twips. paintPage draws a page's items in list order
 * through a PagePainter, which remembers the font and pen it last set. paintDocument sizes and
 * scales a paged device and runs paintPage for each page of the range; writePdf does that on a PDF
 * writer, and renderPage runs paintPage on an image. Once the PDF is closed, its text maps are
 * rewritten at unchanged length, because a PDF finds its objects by byte offset.
 */
#include "reportdoc/renderer.h"

#include "reportdoc/richdocument.h"
#include "reportdoc/textmetrics.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>

#include <cmath>

namespace ReportDoc {

namespace {

// Keeps the painter's font and pen between items so that runs of like items switch nothing.
class PagePainter
{
public:
    explicit PagePainter(QPainter &painter) : m_painter(painter) {}

    void draw(const Item &item)
    {
        std::visit([this](const auto &it) { drawItem(it); }, item);
    }

private:
    void usePen(const QColor &color, double width, Qt::PenStyle style = Qt::SolidLine)
    {
        // The remembered values count only while m_penSet holds; code that changes the painter's
        // pen elsewhere must clear it.
        if (m_penSet && color == m_penColor && width == m_penWidth && style == m_penStyle)
            return;
        QPen pen(color);
        pen.setWidthF(width);
        pen.setCapStyle(Qt::FlatCap);
        pen.setStyle(style);
        m_painter.setPen(pen);
        m_penColor = color;
        m_penWidth = width;
        m_penStyle = style;
        m_penSet = true;
    }

    static Qt::PenStyle penStyleOf(LineStyle style)
    {
        switch (style) {
        case LineStyle::Dash: return Qt::DashLine;
        case LineStyle::Dot: return Qt::DotLine;
        case LineStyle::DashDot: return Qt::DashDotLine;
        case LineStyle::DashDotDot: return Qt::DashDotDotLine;
        case LineStyle::Solid: break;
        }
        return Qt::SolidLine;
    }

    void useFont(const FontSpec &spec)
    {
        if (m_fontSet && spec == m_font)
            return;
        m_painter.setFont(twipsFont(spec));
        m_font = spec;
        m_fontSet = true;
    }

    // The report's font, or the one with a script's own face where the line needs it.
    void useFontFor(const FontSpec &spec, const QString &line)
    {
        const QFont font = twipsFont(spec, line);
        // An equal spec is not enough: after a line in a script's own face the painter holds other
        // families under the same m_font.
        if (m_fontSet && spec == m_font && font.families() == m_painter.font().families())
            return;
        m_painter.setFont(font);
        m_font = spec;
        m_fontSet = true;
    }

    void drawItem(const TextItem &item)
    {
        if (item.background.isValid())
            m_painter.fillRect(item.rect, item.background);
        // m_broken is a member so that both branches name a lasting list and the reference copies
        // neither.
        const QStringList &lines = item.lines.isEmpty() && !item.text.isEmpty()
                                       ? (m_broken = breakLines(item.text, item.font, frameSize(item).width()))
                                       : item.lines;
        if (lines.isEmpty())
            return;
        useFont(item.font);
        usePen(item.color, 0);
        const QSizeF frame = frameSize(item);
        const bool rotated = item.angle % 3600 != 0;
        QPointF origin = item.rect.topLeft();
        if (rotated) {
            m_painter.save();
            m_painter.translate(item.rect.center());
            // Angles are tenths of a degree and QPainter turns clockwise, so 900 reads upwards. A
            // box 400 by 2000 has a frame of 2000 by 400, starting at (-1000, -200) from the
            // centre.
            m_painter.rotate(-item.angle / 10.0);
            origin = QPointF(-frame.width() / 2, -frame.height() / 2);
        }
        const double spacing = lineSpacing(item.font);
        // The last line adds its height, not a spacing: three lines at spacing 240 and height 230
        // make 710, and in a frame 1000 high start at 145 for Middle, 290 for Bottom.
        const double block = spacing * (lines.size() - 1) + textHeight(item.font);
        const double ascent = textAscent(item.font);
        double top = origin.y();
        if (item.valign == VAlign::Middle)
            top += (frame.height() - block) / 2;
        else if (item.valign == VAlign::Bottom)
            top += frame.height() - block;
        for (const QString &line : lines) {
            double x = origin.x();
            if (item.align != HAlign::Left) {
                const double free = frame.width() - lineWidth(line, item.font);
                x += item.align == HAlign::Right ? free : free / 2;
            }
            useFontFor(item.font, line);
            m_painter.drawText(QPointF(x, top + ascent), line);
            top += spacing;
        }
        if (rotated) {
            m_painter.restore();
            // The restore brings back the font from before the save, while m_font may name one set
            // since, so both are forgotten.
            m_fontSet = m_penSet = false;
        }
    }

    void drawItem(const LineItem &item)
    {
        usePen(item.color, item.width, penStyleOf(item.style));
        m_painter.drawLine(item.from, item.to);
    }

    void drawItem(const BoxItem &item)
    {
        if (item.fill.isValid())
            m_painter.fillRect(item.rect, item.fill);
        if (item.border.isValid()) {
            usePen(item.border, item.borderWidth);
            // drawRect also fills with the current brush, which would paint over the fill.
            m_painter.setBrush(Qt::NoBrush);
            m_painter.drawRect(item.rect);
        }
    }

    void drawItem(const ImageItem &item)
    {
        if (item.image.isNull() || item.rect.isEmpty())
            return;
        switch (item.sizing) {
        case ImageSizing::Stretch:
            m_painter.drawImage(item.rect, item.image);
            break;
        case ImageSizing::Zoom: {
            QSizeF size = item.image.size();
            // The largest size of the same proportions that fits, enlarging too: 200 by 100 in a
            // box of 1000 by 1000 becomes 1000 by 500.
            size.scale(item.rect.size(), Qt::KeepAspectRatio);
            QRectF target(QPointF(), size);
            target.moveCenter(item.rect.center());
            m_painter.drawImage(target, item.image);
            break;
        }
        case ImageSizing::Clip: {
            // The picture at its own size (its dots per inch, 96 when it has none), cut to the box.
            const double dpm = item.image.dotsPerMeterX() > 0 ? item.image.dotsPerMeterX() : 96 / 0.0254;
            // At 96 dots per inch a dot is 1440 / 96 = 15 twips, so a picture 200 dots wide covers
            // 3000 twips.
            const double twipsPerDot = twipsPerInch / (dpm * 0.0254);
            const QRectF natural(item.rect.topLeft(),
                                 QSizeF(item.image.width() * twipsPerDot, item.image.height() * twipsPerDot));
            m_painter.save();
            m_painter.setClipRect(item.rect, Qt::IntersectClip);
            m_painter.drawImage(natural, item.image);
            m_painter.restore();
            m_fontSet = m_penSet = false;
            break;
        }
        }
    }

    void drawItem(const RichTextItem &item)
    {
        if (!item.document)
            return;
        // Page 0 or less means a box. drawBox paints from the painter's origin, which is therefore
        // moved first; drawPage takes the origin as an argument.
        if (item.page > 0) {
            item.document->drawPage(m_painter, item.page, item.rect.topLeft());
        } else {
            m_painter.save();
            m_painter.translate(item.rect.topLeft());
            item.document->drawBox(m_painter, item.rect.size());
            m_painter.restore();
        }
        m_fontSet = m_penSet = false;
    }

    void drawItem(const CheckBoxItem &item)
    {
        usePen(Qt::black, 15);
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawRect(item.rect);
        if (item.checked) {
            // The tick keeps a fifth of the box free on each side: in a box 200 by 200 it runs
            // from (40, 100) to (80, 160) to (160, 40), with a stroke of 25.
            const QRectF r = item.rect.adjusted(item.rect.width() * 0.2, item.rect.height() * 0.2,
                                                -item.rect.width() * 0.2, -item.rect.height() * 0.2);
            usePen(Qt::black, std::max(15.0, item.rect.width() / 8));
            m_painter.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.left() + r.width() / 3, r.bottom()));
            m_painter.drawLine(QPointF(r.left() + r.width() / 3, r.bottom()), r.topRight());
        }
    }

    static QSizeF frameSize(const TextItem &item)
    {
        // The remainder keeps its sign in C++, so a full turn is added: -900 becomes 2700. Only
        // quarter turns swap width and height.
        const int quarter = ((item.angle % 3600) + 3600) % 3600;
        if (quarter == 900 || quarter == 2700)
            return item.rect.size().transposed();
        return item.rect.size();
    }

    QPainter &m_painter;
    FontSpec m_font;
    bool m_fontSet = false;
    QColor m_penColor;
    double m_penWidth = 0;
    Qt::PenStyle m_penStyle = Qt::SolidLine;
    bool m_penSet = false;
    QStringList m_broken;
};

QPageSize pageSizeOf(const Page &page)
{
    // 12240 by 15840 twips give 612 by 792 points. The fuzzy match takes a standard size when the
    // page is very close to one.
    return QPageSize(QSizeF(page.size.width() / twipsPerPoint, page.size.height() / twipsPerPoint),
                     QPageSize::Point, QString(), QPageSize::FuzzyMatch);
}

} // namespace

void paintPage(QPainter &painter, const Page &page)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    PagePainter pagePainter(painter);
    for (const Item &item : page.items)
        pagePainter.draw(item);
}

QString paintDocument(QPagedPaintDevice &device, const Document &document, int fromPage, int toPage,
                      bool keepDeviceSize)
{
    if (document.pages.isEmpty())
        return QStringLiteral("The document has no pages.");
    // Of 10 pages, 0 to 0 gives 1 to 10, 20 to 0 gives page 10, and 8 to 3 gives page 8.
    // std::clamp needs its bounds in order, which the check for an empty document ensures.
    const int first = std::clamp(fromPage <= 0 ? 1 : fromPage, 1, document.pageCount());
    const int last = std::clamp(toPage <= 0 ? document.pageCount() : toPage, first, document.pageCount());

    // A page of the size before keeps the device's layout: a sheet run is one size throughout.
    QSizeF deviceSize;
    auto applySize = [&](const Page &page) {
        if (keepDeviceSize || page.size == deviceSize)
            return;
        // Portrait even for a wide page, whose size already has the larger width; Landscape would
        // swap the sides.
        device.setPageLayout(QPageLayout(pageSizeOf(page), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        deviceSize = page.size;
    };
    // The first page's size must be set before begin, which already starts that page.
    applySize(document.pages.at(first - 1));
    QPainter painter;
    if (!painter.begin(&device))
        return QStringLiteral("The device cannot be painted on.");
    // One page refilled from page to page: its texts keep their room.
    Page page;
    for (int number = first; number <= last; ++number) {
        document.pages.readInto(number - 1, page);
        if (number > first) {
            // A new layout takes effect with the page that newPage starts, so it must come first.
            applySize(page);
            if (!device.newPage()) {
                painter.end();
                return QStringLiteral("The device cannot start a new page.");
            }
        }
        painter.save();
        const double scale = device.logicalDpiX() / twipsPerInch;
        // A 600 dpi printer gives 600 / 1440, about 0.417; a writer at 1440 dpi gives 1, and no
        // scaling goes into its file.
        if (std::abs(scale - 1.0) > 1e-9)
            painter.scale(scale, device.logicalDpiY() / twipsPerInch);
        paintPage(painter, page);
        painter.restore();
    }
    if (!painter.end())
        return QStringLiteral("The output could not be completed.");
    return QString();
}

namespace {

// The letter a code point a font also draws stands for: the one letter of its compatibility
// decomposition (a Kangxi radical's ideograph, an Arabic presentation form's letter), else the
// code point itself.
QByteArray pdfTextMapLetter(const QByteArray &hex)
{
    bool ok = false;
    const uint code = hex.toUInt(&ok, 16);
    if (!ok || code >= 0x10000)
        return hex;
    const QString original{QChar(char16_t(code))};
    const QString letter = original.normalized(QString::NormalizationForm_KC);
    // Code points that decompose into several letters (U+FB01 gives f and i) or into a space
    // (U+00A0) stay as they are.
    if (letter.size() != 1 || letter == original || letter.at(0).isSurrogate() || letter.at(0).isSpace())
        return hex;
    // U+2F24 becomes 5927. U+FE8D gives 627, which is padded to 0627 to fill the four digits it
    // replaces.
    return QByteArray::number(letter.at(0).unicode(), 16).toUpper().rightJustified(4, '0');
}

// A text map's ranges with each glyph's letter in place of a compatibility code point: in the
// lists of a range ("<0001> <0003> [<2F24> <2F2D> <0020>]") and in a range of one glyph. Every
// code point keeps its four digits, so that the file keeps its length.
void mendPdfTextMapRanges(QByteArray &map)
{
    static const QRegularExpression range(QStringLiteral("<([0-9A-Fa-f]{4})> <([0-9A-Fa-f]{4})> (\\[[^\\]]*\\]|<[0-9A-Fa-f]{4}>)"));
    // Exactly four digits, so an entry for several letters, such as the eight digits 00660069,
    // does not match and stays.
    static const QRegularExpression code(QStringLiteral("<([0-9A-Fa-f]{4})>"));
    // Latin-1 makes one character of each byte, so match positions are byte positions in the map,
    // and equal-length edits keep them true.
    const QString text = QString::fromLatin1(map);
    for (auto ranges = range.globalMatch(text); ranges.hasNext();) {
        const QRegularExpressionMatch r = ranges.next();
        const bool list = r.captured(3).startsWith(QLatin1Char('['));
        if (!list && r.captured(1).compare(r.captured(2), Qt::CaseInsensitive) != 0)
            continue; // consecutive letters from one code point: mending it would shift them all
        for (auto codes = code.globalMatch(text, r.capturedStart(3)); codes.hasNext();) {
            const QRegularExpressionMatch c = codes.next();
            // The search runs on to the end of the text, so the first code past this range stops
            // it.
            if (c.capturedEnd() > r.capturedEnd(3))
                break;
            map.replace(c.capturedStart(1), 4, pdfTextMapLetter(c.captured(1).toLatin1()));
        }
    }
}

// Qt 6.4's PDF writer maps each glyph back to the lowest code point the font gives it, so that a
// reader of the file finds "⼤⼭" (Kangxi radicals) for "大山" and Arabic presentation forms for
// Urdu letters. Its text maps (/ToUnicode, written uncompressed) are mended in place where a
// glyph's code point decomposes into one letter; a glyph drawn for a cluster of several letters
// cannot be mended here. Nothing else of the file changes, and its length stays the same.
void mendPdfTextMaps(const QString &path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return;
    QByteArray pdf = in.readAll();
    in.close();
    const QByteArray original = pdf;
    static const QRegularExpression maps(QStringLiteral("/ToUnicode (\\d+) 0 R"));
    for (auto found = maps.globalMatch(QString::fromLatin1(original)); found.hasNext();) {
        // The leading line break keeps object 12 from being found inside "112 0 obj".
        const QByteArray object = "\n" + found.next().captured(1).toLatin1() + " 0 obj";
        const qsizetype at = pdf.indexOf(object);
        const qsizetype streamAt = at < 0 ? -1 : pdf.indexOf("stream\n", at);
        const qsizetype endAt = streamAt < 0 ? -1 : pdf.indexOf("endstream", streamAt);
        // A map is skipped when its object or stream is not found, or when a filter encodes its
        // bytes.
        if (endAt < 0 || pdf.mid(at, streamAt - at).contains("/Filter"))
            continue;
        const qsizetype begin = streamAt + 7;
        QByteArray map = pdf.mid(begin, endAt - begin);
        mendPdfTextMapRanges(map);
        // The size is the same before and after, so the stream's stated length and the file's
        // cross-reference offsets stay right.
        pdf.replace(begin, map.size(), map);
    }
    if (pdf == original)
        return;
    // QSaveFile writes to a temporary file and replaces the PDF at commit, so a failed or short
    // write leaves the PDF as it was.
    QSaveFile out(path);
    if (out.open(QIODevice::WriteOnly) && out.write(pdf) == pdf.size())
        out.commit();
}

} // namespace

QString writePdf(const Document &document, const QString &path)
{
    if (document.pages.isEmpty())
        return QStringLiteral("The document has no pages.");
    QString problem;
    {
        // The block destroys the writer, which lets go of the file, before the file is checked and
        // mended.
        QPdfWriter writer(path);
        writer.setResolution(int(twipsPerInch));
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("Kelvora"));
        problem = paintDocument(writer, document);
    }
    if (problem.isEmpty() && !QFileInfo(path).isFile())
        problem = QStringLiteral("The file %1 could not be written.").arg(path);
    if (problem.isEmpty())
        mendPdfTextMaps(path);
    return problem;
}

void mendPdfText(const QString &path)
{
    mendPdfTextMaps(path);
}

QImage renderPage(const Page &page, double dpi)
{
    const double scale = dpi / twipsPerInch;
    // Rounded up so that a partial pixel at the edge is kept: 11906 twips at 96 dpi are 793.7
    // pixels and give 794.
    QImage image(QSize(int(std::ceil(page.size.width() * scale)), int(std::ceil(page.size.height() * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    const int dotsPerMeter = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    paintPage(painter, page);
    return image;
}

} // namespace ReportDoc
