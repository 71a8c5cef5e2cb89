#include "reportdoc/richdocument.h"

#include "reportdoc/rtf.h"
#include "reportdoc/textmetrics.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCryptographicHash>
#include <QGlyphRun>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QRawFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace ReportDoc {

namespace {

QByteArray richDigestOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

QUrl richPictureUrl(const QString &name)
{
    return QUrl(name);
}

// The document keeps one resource per name whatever its kind, so the bytes go under a name of
// their own.
QUrl richPictureBytesUrl(const QString &name)
{
    return QUrl(name + QLatin1String(".bytes"));
}

} // namespace

QByteArray pictureKind(const QByteArray &bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return "png";
    if (bytes.startsWith("\xff\xd8\xff"))
        return "jpeg";
    return QByteArray();
}

QImage PictureStore::image(const QByteArray &bytes)
{
    const QByteArray kind = pictureKind(bytes);
    if (kind.isEmpty())
        return QImage();
    const QByteArray key = richDigestOf(bytes);
    if (const auto it = m_images.constFind(key); it != m_images.constEnd())
        return *it;
    QImage image;
    image.loadFromData(bytes, kind.constData());
    if (!image.isNull())
        m_images.insert(key, image);
    return image;
}

QString addPicture(QTextDocument &document, const QByteArray &bytes, PictureStore *store)
{
    const QByteArray kind = pictureKind(bytes);
    if (kind.isEmpty())
        return QString();
    const QString name = QStringLiteral("picture:%1.%2")
                             .arg(QString::fromLatin1(richDigestOf(bytes).toHex()), QLatin1String(kind == "png" ? "png" : "jpg"));
    const QUrl url = richPictureUrl(name);
    if (document.resource(QTextDocument::UserResource, richPictureBytesUrl(name)).isValid())
        return name;
    PictureStore own;
    const QImage image = (store ? *store : own).image(bytes);
    if (image.isNull())
        return QString();
    document.addResource(QTextDocument::ImageResource, url, image);
    document.addResource(QTextDocument::UserResource, richPictureBytesUrl(name), bytes);
    return name;
}

QByteArray pictureBytes(const QTextDocument &document, const QString &name)
{
    return document.resource(QTextDocument::UserResource, richPictureBytesUrl(name)).toByteArray();
}

QImage pictureImage(const QTextDocument &document, const QString &name)
{
    const QVariant value = document.resource(QTextDocument::ImageResource, richPictureUrl(name));
    if (value.userType() == QMetaType::QImage)
        return value.value<QImage>();
    if (value.userType() == QMetaType::QPixmap)
        return value.value<QPixmap>().toImage();
    return QImage();
}

// What one page of laid-out paragraphs draws: each run of glyphs of one format with the pen the
// layout draws it with, placed where the layout put its line.
class RichDocument::Drawing
{
public:
    struct Run
    {
        QGlyphRun glyphs;
        QPointF origin; // the position of its paragraph's layout
        QPen pen;
        int block = -1; // the number of its paragraph
    };

    // What the main text of laid-out parts draws, or null when it draws more than glyphs.
    static std::shared_ptr<const Drawing> of(const RichContent &content);

    void draw(QPainter &painter, const QPointF &origin) const
    {
        for (const Run &run : m_runs) {
            painter.setPen(run.pen);
            painter.drawGlyphRun(origin + run.origin, run.glyphs);
        }
    }

    // Whether the ink of every glyph, drawn from the origin, lies inside the rectangle (so that
    // cutting the drawing to it changes no pixel).
    bool inkInside(const QRectF &rect) const
    {
        return !m_ink || (m_ink->left() >= rect.left() && m_ink->right() <= rect.right() && m_ink->top() >= rect.top()
                          && m_ink->bottom() <= rect.bottom());
    }

private:
    friend class RichDocument::ChangingEnd;

    bool addBlock(const QTextBlock &block, const QPen &textPen);
    static bool joinRuns(Run &run, const QGlyphRun &next, const QPen &pen);
    void findInk();

    std::vector<Run> m_runs;
    std::optional<QRectF> m_ink; // the glyphs' bounding rectangles together; none without a glyph of ink
};

namespace {

// Whether text of the format draws its glyphs and nothing else: no picture or other object, no
// background, outline, underline, overline or strike-out, on its baseline, in a plain colour, in
// its own font (small capitals take a second one).
bool richFormatDrawsGlyphsOnly(const QTextCharFormat &format)
{
    if (format.isImageFormat() || format.objectType() != QTextFormat::NoObject)
        return false;
    if (format.fontCapitalization() == QFont::SmallCaps)
        return false;
    if (format.background().style() != Qt::NoBrush)
        return false;
    if (format.hasProperty(QTextFormat::TextOutline) && format.textOutline().style() != Qt::NoPen)
        return false;
    const Qt::BrushStyle foreground = format.foreground().style();
    if (foreground != Qt::NoBrush && foreground != Qt::SolidPattern)
        return false;
    if (format.fontUnderline() || format.underlineStyle() != QTextCharFormat::NoUnderline || format.fontOverline()
        || format.fontStrikeOut())
        return false;
    const QTextCharFormat::VerticalAlignment align = format.verticalAlignment();
    if (align == QTextCharFormat::AlignSuperScript || align == QTextCharFormat::AlignSubScript || format.baselineOffset() != 0)
        return false;
    return true;
}

// Whether a paragraph draws only its text: no list marker, background or ruled line, no tab,
// object or line separator in its text.
bool richBlockDrawsTextOnly(const QTextBlock &block)
{
    if (block.textList())
        return false;
    const QTextBlockFormat format = block.blockFormat();
    if (format.background().style() != Qt::NoBrush || format.marker() != QTextBlockFormat::MarkerType::NoMarker
        || format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
        return false;
    const QString text = block.text();
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == QLatin1Char('\t') || c == QChar::ObjectReplacementCharacter || c == QChar::LineSeparator
               || c == QChar::SoftHyphen;
    });
}

} // namespace

std::shared_ptr<const RichDocument::Drawing> RichDocument::Drawing::of(const RichContent &content)
{
    if (content.header || content.footer || !content.fixed.isEmpty())
        return nullptr;
    const QTextDocument &body = *content.body;
    const QFont font = body.defaultFont();
    if (font.underline() || font.overline() || font.strikeOut())
        return nullptr;
    const QTextFrameFormat root = body.rootFrame()->frameFormat();
    if (!body.rootFrame()->childFrames().isEmpty() || root.border() > 0 || root.background().style() != Qt::NoBrush)
        return nullptr;
    // Drawn on one page: the layout's last paragraph ends there.
    if (body.pageCount() != 1)
        return nullptr;
    auto drawing = std::make_shared<Drawing>();
    // One pen for the text of every drawing that names no colour, made once.
    static const QPen textPen{QColor(Qt::black)};
    for (QTextBlock block = body.begin(); block.isValid(); block = block.next()) {
        if (!block.isVisible())
            continue;
        if (!drawing->addBlock(block, textPen))
            return nullptr;
    }
    drawing->findInk();
    return drawing;
}

// Each glyph's bounding rectangle from its font, at the place it is drawn.
void RichDocument::Drawing::findInk()
{
    double left = 0, top = 0, right = 0, bottom = 0;
    bool found = false;
    for (const Run &run : m_runs) {
        const QRawFont font = run.glyphs.rawFont();
        const QList<quint32> indexes = run.glyphs.glyphIndexes();
        const QList<QPointF> positions = run.glyphs.positions();
        for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i) {
            const QRectF box = font.boundingRect(indexes.at(i));
            if (box.width() == 0 && box.height() == 0)
                continue; // a blank
            const QPointF at = run.origin + positions.at(i);
            const double x1 = at.x() + box.x() + std::min(0.0, box.width());
            const double x2 = at.x() + box.x() + std::max(0.0, box.width());
            const double y1 = at.y() + box.y() + std::min(0.0, box.height());
            const double y2 = at.y() + box.y() + std::max(0.0, box.height());
            left = found ? std::min(left, x1) : x1;
            right = found ? std::max(right, x2) : x2;
            top = found ? std::min(top, y1) : y1;
            bottom = found ? std::max(bottom, y2) : y2;
            found = true;
        }
    }
    if (found)
        m_ink = QRectF(QPointF(left, top), QPointF(right, bottom));
}

bool RichDocument::Drawing::addBlock(const QTextBlock &block, const QPen &textPen)
{
    if (!richBlockDrawsTextOnly(block))
        return false;
    const QTextLayout *layout = block.layout();
    if (!layout)
        return false;
    struct Piece
    {
        int from;
        int length;
        QPen pen;
    };
    QVarLengthArray<Piece, 4> pieces;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        if (!richFormatDrawsGlyphsOnly(format))
            return false;
        const QBrush foreground = format.foreground();
        pieces.append(Piece{fragment.position() - block.position(), fragment.length(),
                            foreground.style() == Qt::NoBrush ? textPen : QPen(foreground, 0)});
    }
    if (pieces.isEmpty())
        return true;
    // Text in one colour throughout is taken a line at a time, all its runs at once.
    if (std::all_of(pieces.cbegin(), pieces.cend(), [&](const Piece &piece) { return piece.pen == pieces.first().pen; }))
        pieces = {Piece{0, block.length(), pieces.first().pen}};
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        const size_t lineStart = m_runs.size();
        for (const Piece &piece : pieces) {
            if (line.textStart() >= piece.from + piece.length || line.textStart() + line.textLength() <= piece.from)
                continue;
            for (QGlyphRun &glyphs : line.glyphRuns(piece.from, piece.length)) {
                if (m_runs.size() > lineStart && joinRuns(m_runs.back(), glyphs, piece.pen))
                    continue;
                m_runs.push_back(Run{std::move(glyphs), layout->position(), piece.pen, block.blockNumber()});
            }
        }
    }
    return true;
}

// Runs of a line in the same font, direction and pen draw as one: each run drawn is a text object of
// its own in a PDF. The glyphs keep their places.
bool RichDocument::Drawing::joinRuns(Run &run, const QGlyphRun &next, const QPen &pen)
{
    if (pen != run.pen || next.flags() != run.glyphs.flags() || next.rawFont() != run.glyphs.rawFont()
        || next.flags().testFlag(QGlyphRun::RightToLeft))
        return false;
    QList<quint32> indexes = run.glyphs.glyphIndexes();
    QList<QPointF> positions = run.glyphs.positions();
    indexes.append(next.glyphIndexes());
    positions.append(next.positions());
    run.glyphs.setGlyphIndexes(indexes);
    run.glyphs.setPositions(positions);
    run.glyphs.setBoundingRect(run.glyphs.boundingRect().united(next.boundingRect()));
    return true;
}

RichContent::RichContent() : body(std::make_unique<QTextDocument>())
{
}
RichContent::RichContent(RichContent &&) noexcept = default;
RichContent &RichContent::operator=(RichContent &&) noexcept = default;
RichContent::~RichContent() = default;

LayoutPause::LayoutPause(QTextDocument &document) : m_document(document), m_size(document.pageSize())
{
    // The layout does nothing while the page size is null.
    m_document.setPageSize(QSizeF(0, 0));
}

LayoutPause::~LayoutPause()
{
    m_document.setPageSize(m_size);
}

void LayoutPause::setPage(const PageGeometry &page)
{
    m_size = QSizeF(page.width, page.height);
    QTextFrameFormat root = m_document.rootFrame()->frameFormat();
    root.setLeftMargin(page.left / twipsPerFormatUnit);
    root.setRightMargin(page.right / twipsPerFormatUnit);
    root.setTopMargin(page.top / twipsPerFormatUnit);
    root.setBottomMargin(page.bottom / twipsPerFormatUnit);
    m_document.rootFrame()->setFrameFormat(root);
}

void prepareForTwips(QTextDocument &document, const QString &family, double points)
{
    const LayoutPause pause(document);
    document.documentLayout()->setPaintDevice(const_cast<TwipsDevice *>(&twipsDevice()));
    document.setUseDesignMetrics(true);
    document.setDocumentMargin(0);
    QFont font(family);
    font.setPointSizeF(points);
    document.setDefaultFont(font);
}

void scaleBlockIndents(QTextDocument &document, double factor)
{
    QTextCursor cursor(&document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        if (format.leftMargin() == 0 && format.rightMargin() == 0 && format.textIndent() == 0)
            continue;
        format.setLeftMargin(format.leftMargin() * factor);
        format.setRightMargin(format.rightMargin() * factor);
        format.setTextIndent(format.textIndent() * factor);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
}

bool isRtf(const QString &text)
{
    return text.trimmed().startsWith(QLatin1String("{\\rtf"));
}

std::shared_ptr<const RichDocument> RichDocument::forBox(const QString &content, double width, PictureStore *store)
{
    RichContent parts = richContentOf(content, store);
    return std::shared_ptr<const RichDocument>(new RichDocument(std::move(parts), false, PageGeometry(), width));
}

std::shared_ptr<const RichDocument> RichDocument::forPages(const QString &rtf, const PageGeometry &page,
                                                           PictureStore *store)
{
    RichContent parts;
    if (!RtfReader(store).read(rtf, parts))
        parts = richContentOf(rtf, store);
    return forPages(std::move(parts), page);
}

std::shared_ptr<const RichDocument> RichDocument::forPages(RichContent content, const PageGeometry &page)
{
    return std::shared_ptr<const RichDocument>(new RichDocument(std::move(content), true, page, page.width));
}

void RichDocument::layOutOnPages(RichContent &content, const PageGeometry &page)
{
    layOut(content, true, page, page.width);
}

namespace {

// Whether the text keeps to one script besides the characters that take their neighbours' (spaces,
// punctuation, digits, marks), holds one of its letters if asked, and nothing that reads from right
// to left or that a drawing from glyphs leaves to the layout.
bool richTextKeepsToScript(QStringView text, QChar::Script script, bool needsLetter)
{
    bool letter = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        if (c < 0x20 || c == QChar::ObjectReplacementCharacter || c == QChar::LineSeparator || c == QChar::ParagraphSeparator
            || c == QChar::SoftHyphen)
            return false;
        switch (QChar::direction(c)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirPDF:
        case QChar::DirRLI:
        case QChar::DirLRI:
        case QChar::DirFSI:
        case QChar::DirPDI:
            return false;
        default:
            break;
        }
        const QChar::Script own = QChar::script(c);
        if (own <= QChar::Script_Common)
            continue;
        if (own != script)
            return false;
        letter = true;
    }
    return letter || !needsLetter;
}

// The first script of a text's letters; Common when it has none.
QChar::Script richFirstScript(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        if (QChar::script(c) > QChar::Script_Common)
            return QChar::script(c);
    }
    return QChar::Script_Common;
}

// A text laid out alone on one unbroken line, left to right, with the design metrics of a
// document's layout: its glyph runs and its width.
struct RichLineAlone
{
    QList<QGlyphRun> runs;
    double width = 0;
};

RichLineAlone richLaidOutAlone(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setUseDesignMetrics(true);
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(1e6);
    layout.endLayout();
    RichLineAlone out;
    if (layout.lineCount() == 1) {
        out.runs = line.glyphRuns();
        out.width = line.naturalTextWidth();
    }
    return out;
}

} // namespace

struct RichDocument::ChangingEnd::State
{
    std::shared_ptr<const Drawing> base; // what the parts draw with the first text
    PageGeometry page;
    QFont font;       // the changing text's, on the layout's device
    QRawFont rawFont; // that its glyphs are drawn in
    QGlyphRun::GlyphRunFlags flags;
    QChar::Script script = QChar::Script_Common; // of its letters
    size_t run = 0;     // the run the text ends
    qsizetype kept = 0; // the glyphs of that run before the text
    QPointF shift;      // from the text laid out alone to its place
    double lineEnd = 0; // how far the text may reach on its line: an em short of the line's end
};

RichDocument::ChangingEnd::ChangingEnd(const RichContent &laidOut, const PageGeometry &page, int position, int length,
                                       const QTextCharFormat &format)
{
    auto state = std::make_unique<State>();
    state->base = Drawing::of(laidOut);
    if (!state->base || length <= 0)
        return;
    const QTextDocument &body = *laidOut.body;
    const QTextBlock block = body.findBlock(position);
    const QTextLayout *layout = block.isValid() ? block.layout() : nullptr;
    QPaintDevice *device = body.documentLayout()->paintDevice();
    if (!layout || !device || layout->lineCount() != 1 || position + length != block.position() + block.length() - 1)
        return;
    // Laid out from the left, so that the text's place does not hang on its width.
    const Qt::Alignment align = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
    if (align != Qt::AlignLeft || block.textDirection() != Qt::LeftToRight)
        return;
    const QString text = block.text();
    const QStringView changing = QStringView(text).mid(position - block.position(), length);
    state->script = richFirstScript(changing);
    if (!richTextKeepsToScript(changing, state->script, true)
        || !richTextKeepsToScript(QStringView(text).left(position - block.position()), state->script, false))
        return;
    // The changing text in the format each copy's text takes, another than the text's before it:
    // the layout then shapes it on its own.
    std::optional<QTextCharFormat> stored;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.position() + fragment.length() <= position)
            continue;
        if (fragment.position() < position || fragment.charFormat() != format)
            return;
        stored = fragment.charFormat();
    }
    if (!stored)
        return;
    state->font = QFont(stored->font(), device);
    // The first text laid out alone must give the glyphs the layout drew at the end of its run.
    const RichLineAlone alone = richLaidOutAlone(changing.toString(), state->font);
    if (alone.runs.size() != 1)
        return;
    const QGlyphRun &first = alone.runs.first();
    const auto &runs = state->base->m_runs;
    const auto last = std::find_if(runs.rbegin(), runs.rend(), [&](const Drawing::Run &run) { return run.block == block.blockNumber(); });
    if (last == runs.rend())
        return;
    const QList<quint32> drawnIndexes = last->glyphs.glyphIndexes();
    const QList<QPointF> drawnPositions = last->glyphs.positions();
    const QList<quint32> aloneIndexes = first.glyphIndexes();
    const QList<QPointF> alonePositions = first.positions();
    const qsizetype count = aloneIndexes.size();
    if (count == 0 || count > drawnIndexes.size() || drawnPositions.size() != drawnIndexes.size() || alonePositions.size() != count
        || first.rawFont() != last->glyphs.rawFont() || first.flags() != last->glyphs.flags())
        return;
    state->kept = drawnIndexes.size() - count;
    state->shift = drawnPositions.at(state->kept) - alonePositions.at(0);
    for (qsizetype i = 0; i < count; ++i) {
        if (drawnIndexes.at(state->kept + i) != aloneIndexes.at(i) || drawnPositions.at(state->kept + i) != alonePositions.at(i) + state->shift)
            return;
    }
    state->run = size_t(std::distance(runs.begin(), last.base()) - 1);
    state->rawFont = first.rawFont();
    state->flags = first.flags();
    const QTextLine line = layout->lineAt(0);
    state->lineEnd = line.x() + line.width() - state->rawFont.pixelSize();
    state->page = page;
    m_state = std::move(state);
}

RichDocument::ChangingEnd::~ChangingEnd() = default;

std::shared_ptr<const RichDocument> RichDocument::ChangingEnd::drawnWith(const QString &text, std::function<RichContent()> &rebuild) const
{
    if (!m_state || !richTextKeepsToScript(text, m_state->script, true))
        return nullptr;
    const State &state = *m_state;
    const RichLineAlone alone = richLaidOutAlone(text, state.font);
    if (alone.runs.size() != 1 || state.shift.x() + alone.width > state.lineEnd)
        return nullptr;
    const QGlyphRun &glyphs = alone.runs.first();
    if (glyphs.rawFont() != state.rawFont || glyphs.flags() != state.flags)
        return nullptr;
    auto drawing = std::make_shared<Drawing>(*state.base);
    QGlyphRun &end = drawing->m_runs[state.run].glyphs;
    QList<quint32> indexes = end.glyphIndexes().first(state.kept);
    QList<QPointF> positions = end.positions().first(state.kept);
    const QList<QPointF> placed = glyphs.positions();
    indexes.append(glyphs.glyphIndexes());
    positions.reserve(state.kept + placed.size());
    for (const QPointF &at : placed)
        positions.append(at + state.shift);
    end.setGlyphIndexes(indexes);
    end.setPositions(positions);
    drawing->m_ink.reset();
    drawing->findInk();
    return std::shared_ptr<const RichDocument>(new RichDocument(std::move(drawing), std::move(rebuild), state.page));
}

std::shared_ptr<const RichDocument> RichDocument::drawnFrom(const RichContent &laidOut, const PageGeometry &page,
                                                            std::function<RichContent()> rebuild)
{
    std::shared_ptr<const Drawing> drawing = Drawing::of(laidOut);
    if (!drawing)
        return nullptr;
    return std::shared_ptr<const RichDocument>(new RichDocument(std::move(drawing), std::move(rebuild), page));
}

RichDocument::RichDocument(RichContent content, bool paged, const PageGeometry &page, double width)
    : m_content(std::move(content)), m_paged(paged), m_page(page), m_width(width)
{
    layOut(*m_content, m_paged, m_page, m_width);
}

RichDocument::RichDocument(std::shared_ptr<const Drawing> drawing, std::function<RichContent()> rebuild, const PageGeometry &page)
    : m_rebuild(std::move(rebuild)), m_drawing(std::move(drawing)), m_paged(true), m_page(page), m_width(page.width)
{
}

RichDocument::~RichDocument() = default;

const RichContent &RichDocument::parts() const
{
    if (!m_content) {
        m_content = m_rebuild ? m_rebuild() : RichContent();
        m_rebuild = nullptr;
        layOut(*m_content, m_paged, m_page, m_width);
    }
    return *m_content;
}

namespace {

struct ScriptFaceRun
{
    int position;
    int length;
    QStringList families;
};

// The runs of a paragraph whose font draws a script of them from several faces, each with the
// font families that draw it from one.
std::vector<ScriptFaceRun> scriptFaceRunsOf(const QTextBlock &block, const QFont &base)
{
    std::vector<ScriptFaceRun> runs;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        const QFont font = fragment.charFormat().font().resolve(base);
        const QFont wanted = fontDrawingScriptInOneFace(font, fragment.text());
        if (wanted.families() != font.families())
            runs.push_back({fragment.position(), fragment.length(), wanted.families()});
    }
    return runs;
}

// Each run of a document's text whose font draws a script of it from several faces (an Urdu name,
// its heh goal from another face than its other letters) takes the font that draws it from one,
// as a report's plain texts do. Only a document laid out to be drawn is changed so: the runs keep
// their fonts for everything else.
void richTextScriptsInOneFace(QTextDocument &document)
{
    const QFont base = document.defaultFont();
    QTextCursor cursor(&document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A paragraph's runs are all found before any of them changes its fragments.
        for (const ScriptFaceRun &run : scriptFaceRunsOf(block, base)) {
            cursor.setPosition(run.position);
            cursor.setPosition(run.position + run.length, QTextCursor::KeepAnchor);
            QTextCharFormat format;
            format.setFontFamilies(run.families);
            cursor.mergeCharFormat(format);
        }
    }
}

// Gives a paragraph's layout the one-face fonts its runs need; the layout is made again only when
// they differ from what it has.
void layOutScriptsInOneFace(QTextDocument &document, const QTextBlock &block)
{
    QList<QTextLayout::FormatRange> ranges;
    for (const ScriptFaceRun &run : scriptFaceRunsOf(block, document.defaultFont())) {
        QTextLayout::FormatRange range;
        range.start = run.position - block.position();
        range.length = run.length;
        range.format.setFontFamilies(run.families);
        ranges.append(range);
    }
    QTextLayout *layout = block.layout();
    if (!layout || layout->formats() == ranges)
        return;
    layout->setFormats(ranges);
    // Within a change this only widens what the change lays out again; outside one it lays the
    // paragraph out again without telling a change.
    document.markContentsDirty(block.position(), block.length());
}

} // namespace

void drawScriptsInOneFaceWhileEdited(QTextDocument &document)
{
    const char *watched = "kelvoraScriptsInOneFace";
    if (!document.property(watched).toBool()) {
        document.setProperty(watched, true);
        QObject::connect(&document, &QTextDocument::contentsChange, &document, [&document](int from, int, int added) {
            const QTextBlock last = document.findBlock(from + added);
            for (QTextBlock block = document.findBlock(from); block.isValid(); block = block.next()) {
                layOutScriptsInOneFace(document, block);
                if (block == last)
                    break;
            }
        });
    }
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        layOutScriptsInOneFace(document, block);
}

void RichDocument::layOut(RichContent &content, bool paged, const PageGeometry &page, double width)
{
    const double points = paged ? 12 : 10;
    // Fonts a text names stay; the default applies where it names none.
    auto prepare = [&](QTextDocument &document) {
        prepareForTwips(document, QStringLiteral("Times New Roman"), points);
        richTextScriptsInOneFace(document);
    };
    QTextDocument &body = *content.body;
    LayoutPause pause(body);
    prepare(body);
    if (!paged) {
        pause.setPageSize(QSizeF(std::max(1.0, width), -1));
        return;
    }
    pause.setPage(page);
    const double textWidth = std::max(1.0, page.width - page.left - page.right);
    for (QTextDocument *part : {content.header.get(), content.footer.get()}) {
        if (!part)
            continue;
        LayoutPause partPause(*part);
        prepare(*part);
        partPause.setPageSize(QSizeF(textWidth, -1));
    }
}

double RichDocument::width() const
{
    return m_paged ? m_page.width : m_width;
}

double RichDocument::height() const
{
    if (m_paged)
        return pageCount() * m_page.height;
    return parts().body->size().height();
}

int RichDocument::pageCount() const
{
    if (m_drawing)
        return 1;
    return m_paged ? std::max(1, parts().body->pageCount()) : 1;
}

QPointF RichDocument::headerOrigin() const
{
    return QPointF(m_page.left, std::min(720.0, m_page.top / 2));
}

QPointF RichDocument::footerOrigin() const
{
    const double height = parts().footer ? parts().footer->size().height() : 0;
    return QPointF(m_page.left, m_page.height - std::min(720.0, m_page.bottom / 2) - height);
}

int RichDocument::pageAt(double layoutY) const
{
    if (!m_paged || m_page.height <= 0)
        return 1;
    return std::clamp(int(std::floor(layoutY / m_page.height)) + 1, 1, pageCount());
}

double RichDocument::pageTop(int page) const
{
    return m_paged ? (page - 1) * m_page.height : 0.0;
}

void RichDocument::drawPage(QPainter &painter, int page, const QPointF &origin) const
{
    if (!m_paged || page < 1 || page > pageCount())
        return;
    const double top = pageTop(page);
    painter.save();
    const QRectF sheet(0, 0, m_page.width, m_page.height);
    if (m_drawing) {
        // Drawn where it stands rather than through a moved origin: a PDF then holds no change of
        // its coordinates for every copy. Nor is it cut to its page where no glyph reaches out of
        // it, as the cut changes no pixel there and is a change of the PDF's graphics state.
        if (!m_drawing->inkInside(sheet.translated(0, top)))
            painter.setClipRect(sheet.translated(origin), Qt::IntersectClip);
        m_drawing->draw(painter, origin + QPointF(0, -top));
        painter.restore();
        return;
    }
    painter.translate(origin);
    painter.setClipRect(sheet, Qt::IntersectClip);
    const RichContent &content = parts();
    painter.save();
    painter.translate(0, -top);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, top, m_page.width, m_page.height);
    context.palette.setColor(QPalette::Text, Qt::black);
    content.body->documentLayout()->draw(&painter, context);
    painter.restore();
    auto drawPart = [&](QTextDocument *part, const QPointF &partOrigin) {
        if (!part)
            return;
        painter.save();
        painter.translate(partOrigin);
        QAbstractTextDocumentLayout::PaintContext partContext;
        partContext.palette.setColor(QPalette::Text, Qt::black);
        part->documentLayout()->draw(&painter, partContext);
        painter.restore();
    };
    drawPart(content.header.get(), headerOrigin());
    drawPart(content.footer.get(), footerOrigin());
    for (const FixedPicture &fixed : content.fixed) {
        if (pageAt(fixed.rect.top()) != page && !(page == pageCount() && fixed.rect.top() >= top))
            continue;
        const QImage image = pictureImage(*content.body, fixed.name);
        if (!image.isNull())
            painter.drawImage(fixed.rect.translated(0, -top), image);
    }
    painter.restore();
}

void RichDocument::drawBox(QPainter &painter, const QSizeF &box) const
{
    painter.save();
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(QPointF(0, 0), box);
    context.palette.setColor(QPalette::Text, Qt::black);
    painter.setClipRect(context.clip, Qt::IntersectClip);
    parts().body->documentLayout()->draw(&painter, context);
    painter.restore();
}

QList<RichDocument::Part> RichDocument::partsOn(int page) const
{
    QList<Part> out;
    const QTextDocument &body = *parts().body;
    QAbstractTextDocumentLayout *layout = body.documentLayout();
    const bool all = !m_paged || page <= 0;
    QTextFrame *root = body.rootFrame();
    for (auto it = root->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *child = it.currentFrame()) {
            const auto *table = qobject_cast<QTextTable *>(child);
            if (!table)
                continue;
            if (all || !rowsOn(*table, page).isEmpty())
                out.append(Part{table, -1});
            continue;
        }
        const QTextBlock block = it.currentBlock();
        if (all || pageAt(layout->blockBoundingRect(block).top() + 1) == page)
            out.append(Part{nullptr, block.blockNumber()});
    }
    return out;
}

QList<int> RichDocument::rowsOn(const QTextTable &table, int page) const
{
    QList<int> rows;
    const QTextDocument &body = *parts().body;
    QAbstractTextDocumentLayout *layout = body.documentLayout();
    for (int r = 0; r < table.rows(); ++r) {
        if (!m_paged || page <= 0) {
            rows.append(r);
            continue;
        }
        const QTextBlock first = body.findBlock(table.cellAt(r, 0).firstPosition());
        if (pageAt(layout->blockBoundingRect(first).top() + 1) == page)
            rows.append(r);
    }
    return rows;
}

} // namespace ReportDoc
