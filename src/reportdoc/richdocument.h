#pragma once

#include "platform/modelapi.h"
#include "platform/twips.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

KELVORA_MODEL_API_BEGIN

class QPainter;
class QTextBlock;
class QTextCharFormat;
class QTextDocument;
class QTextTable;

// Rich text as the page model holds it: a main text with its pictures and tables, a header, a
// footer and pictures fixed on the page, read once (from RTF, Qt rich text or plain text) and laid
// out for the twips device, either to a box's width or on pages of a given geometry.
namespace ReportDoc {

// A page's size and margins, in twips.
struct PageGeometry
{
    double width = 12240;
    double height = 15840;
    double left = Twips::perInch;
    double top = Twips::perInch;
    double right = Twips::perInch;
    double bottom = Twips::perInch;

    bool operator==(const PageGeometry &) const = default;
};

// Lengths in Qt's text formats (margins, indents, image sizes, column widths, borders) are pixels
// of 96 to the inch, which the layout scales to its device: 15 twips each. Page sizes are in the
// device's own units, twips.
// The layout does not scale a paragraph's left and right margins and first-line indent: those three
// are held in twips.
inline constexpr double twipsPerFormatUnit = 15.0;

// The largest font a text takes, in points: 8 inches, so that a line of it fits on a Letter or A4
// page within its margins. Larger ones showed nothing more and took seconds a page to draw.
inline constexpr int largestFontPoints = 576;

// Properties of a character format that the rich text keeps besides Qt's own.
namespace RichProperty {
// A merge field: its id (greater than 0) and its data; every character of the field carries both.
inline constexpr int FieldId = 0x100000 + 0x4B10; // QTextFormat::UserProperty + n
inline constexpr int FieldData = 0x100000 + 0x4B11;
} // namespace RichProperty

// Decoded pictures: the same bytes give the one picture decoded the first time (same cache key),
// so every document read with one store shares its pictures.
class PictureStore
{
public:
    // The picture of PNG or JPEG bytes; a null image for anything else.
    QImage image(const QByteArray &bytes);

private:
    QHash<QByteArray, QImage> m_images; // by digest of the bytes
};

// Pictures live in a text document as image resources named by their bytes' digest; the bytes
// stay beside them, so a writer writes each picture as it came. Returns the resource name, empty
// when the bytes are not a PNG or JPEG picture.
QString addPicture(QTextDocument &document, const QByteArray &bytes, PictureStore *store = nullptr);
QByteArray pictureBytes(const QTextDocument &document, const QString &name);
QImage pictureImage(const QTextDocument &document, const QString &name);
// "png" or "jpeg" by the bytes' signature, else empty.
QByteArray pictureKind(const QByteArray &bytes);

// A picture fixed on the page in front of the text: its place in document twips (page n, from 1,
// starts at (n - 1) times the page height) and the name of its picture in the main text.
struct FixedPicture
{
    QRectF rect;
    QString name;

    bool operator==(const FixedPicture &) const = default;
};

// The parts of a rich text as the reader builds them and the writer writes them.
struct RichContent
{
    RichContent();
    RichContent(RichContent &&) noexcept;
    RichContent &operator=(RichContent &&) noexcept;
    ~RichContent();

    std::unique_ptr<QTextDocument> body; // never null
    std::unique_ptr<QTextDocument> header; // null when there is none
    std::unique_ptr<QTextDocument> footer;
    QList<FixedPicture> fixed;
};

// Prepares a text document for the twips device with design metrics and the given default font;
// the text is laid out once for all the settings (not at each), with the page size it had.
void prepareForTwips(QTextDocument &document, const QString &family, double points);
// Keeps an edited document drawing each run whose font would draw a script of it from several
// faces (an Urdu name's heh goal from another face than its other letters) from one face, as a
// document laid out to be drawn does, as it is loaded and typed. The font is given to the
// paragraphs' layouts, not to the runs: what is saved keeps the fonts the user chose, and the
// document is not changed by it (no change signal, no undo step).
void drawScriptsInOneFaceWhileEdited(QTextDocument &document);
// Multiplies every paragraph's left and right margin and first-line indent by factor: from format
// units to twips (twipsPerFormatUnit) after Qt's HTML reader, back (its inverse) before its writer.
void scaleBlockIndents(QTextDocument &document, double factor);

// Holds a document's layout while it is built or several of its settings change: each change
// would otherwise lay the text out again (a table, all its cells). The text is laid out once,
// when the pause ends, with the page size it had or the one given to setPageSize.
class LayoutPause
{
public:
    explicit LayoutPause(QTextDocument &document);
    ~LayoutPause();
    LayoutPause(const LayoutPause &) = delete;
    LayoutPause &operator=(const LayoutPause &) = delete;

    void setPageSize(const QSizeF &size) { m_size = size; }
    // The page's size, and its margins as the root frame's.
    void setPage(const PageGeometry &page);

private:
    QTextDocument &m_document;
    QSizeF m_size;
};

// Content as text: RTF when it starts so, Qt rich text when it starts with "<", else plain text.
bool isRtf(const QString &text);

class RichDocument
{
public:
    // Report rich-text boxes: the content laid out to width; where it names no font the text is
    // Times New Roman 10 point.
    static std::shared_ptr<const RichDocument> forBox(const QString &content, double width,
                                                      PictureStore *store = nullptr);
    // A stored document laid out on pages of the geometry.
    static std::shared_ptr<const RichDocument> forPages(const QString &rtf, const PageGeometry &page,
                                                        PictureStore *store = nullptr);
    // Parts already built (a copy of an editor's document) laid out on pages.
    static std::shared_ptr<const RichDocument> forPages(RichContent content, const PageGeometry &page);
    // Lays parts out on pages of the geometry as forPages does; edits made afterwards are laid out
    // as they are made.
    static void layOutOnPages(RichContent &content, const PageGeometry &page);
    // A paged document that draws what parts laid out by layOutOnPages draw now, kept as the
    // glyphs their layout placed, so that the parts can change afterwards (filled anew for the
    // next copy). It holds no text document: rebuild gives the same parts again, laid out only
    // when something reads them (an export). Null unless the parts are one page of paragraphs of
    // formatted text, without pictures, tables, lists, frames, header, footer, backgrounds or lines.
    static std::shared_ptr<const RichDocument> drawnFrom(const RichContent &laidOut, const PageGeometry &page,
                                                         std::function<RichContent()> rebuild);

    // The copies of one page of parts laid out by layOutOnPages whose one paragraph ends in a text
    // that changes from copy to copy (a name typed over a placeholder), all else the same: a copy's
    // text is shaped alone and its glyphs placed where the layout placed those of the text that
    // stood there first, the rest drawn as that layout drew it. A copy whose text the layout could
    // place otherwise (another font, script or direction than the first text, or too wide to end
    // its line alone) is not drawn so.
    class ChangingEnd
    {
    public:
        // The changing text stands at position for length characters of the main text, up to the
        // end of its paragraph, in the format each copy's text takes.
        ChangingEnd(const RichContent &laidOut, const PageGeometry &page, int position, int length, const QTextCharFormat &format);
        ~ChangingEnd();
        ChangingEnd(const ChangingEnd &) = delete;
        ChangingEnd &operator=(const ChangingEnd &) = delete;

        bool usable() const { return m_state != nullptr; }
        // The copy with text in place of the changing one, as drawnFrom would give it after the
        // parts were so changed and laid out; null when it cannot be drawn so.
        // rebuild is taken only when a copy is given.
        std::shared_ptr<const RichDocument> drawnWith(const QString &text, std::function<RichContent()> &rebuild) const;

    private:
        struct State;
        std::unique_ptr<State> m_state;
    };

    ~RichDocument();
    RichDocument(const RichDocument &) = delete;
    RichDocument &operator=(const RichDocument &) = delete;

    bool paged() const { return m_paged; }
    const PageGeometry &geometry() const { return m_page; }
    // The box's width, or the page's.
    double width() const;
    // The whole text's height (a box), or the pages' (paged).
    double height() const;
    int pageCount() const;

    // Draws page n (from 1) with its header, footer and fixed pictures; painter in twips, the
    // page's top left corner at origin.
    void drawPage(QPainter &painter, int page, const QPointF &origin = QPointF()) const;
    // Draws the text cut to a box of that size, from the box's top left corner.
    void drawBox(QPainter &painter, const QSizeF &box) const;

    const QTextDocument &body() const { return *parts().body; }
    const QTextDocument *header() const { return parts().header.get(); }
    const QTextDocument *footer() const { return parts().footer.get(); }
    const QList<FixedPicture> &fixedPictures() const { return parts().fixed; }

    // Where the header's and the footer's top left corners stand on a page.
    QPointF headerOrigin() const;
    QPointF footerOrigin() const;
    // The page (from 1) a layout position of the main text falls on; 1 for a box.
    int pageAt(double layoutY) const;
    // Layout position of page n's top (0 for a box).
    double pageTop(int page) const;

    // The main text's top-level blocks and tables that start on page n (every one when 0 or a box).
    struct Part
    {
        const QTextTable *table = nullptr; // a table, else the block
        int blockNumber = -1;
    };
    QList<Part> partsOn(int page) const;
    // The rows of a table that start on page n (all when 0 or a box).
    QList<int> rowsOn(const QTextTable &table, int page) const;

private:
    class Drawing;

    RichDocument(RichContent content, bool paged, const PageGeometry &page, double width);
    RichDocument(std::shared_ptr<const Drawing> drawing, std::function<RichContent()> rebuild, const PageGeometry &page);
    static void layOut(RichContent &content, bool paged, const PageGeometry &page, double width);
    // The parts, built and laid out first when the document was drawn from glyphs.
    const RichContent &parts() const;

    mutable std::optional<RichContent> m_content;
    mutable std::function<RichContent()> m_rebuild;
    std::shared_ptr<const Drawing> m_drawing; // what page 1 draws, when drawn from glyphs
    bool m_paged = false;
    PageGeometry m_page;
    double m_width = 0;
};

} // namespace ReportDoc

KELVORA_MODEL_API_END
