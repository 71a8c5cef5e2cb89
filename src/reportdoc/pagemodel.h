#pragma once

#include "platform/modelapi.h"
#include "platform/twips.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <iterator>
#include <memory>
#include <variant>
#include <vector>

KELVORA_MODEL_API_BEGIN

// The laid-out pages of a report, envelope, label sheet or stationery run: pages of placed items,
// every length in twips (1440 to the inch) from the page's top left corner. The report engine
// writes it; one renderer draws it on the screen, the printer and PDF, and the exports walk it.
namespace ReportDoc {

class RichDocument;

inline constexpr double twipsPerInch = Twips::perInch;
inline constexpr double twipsPerPoint = 20.0;

struct FontSpec
{
    QString name = QStringLiteral("Arial");
    double size = 10.0; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;

    bool operator==(const FontSpec &) const = default;
};

enum class HAlign { Left = 0, Right = 1, Center = 2 };

// What a text is when it shows a figure. A figure prints whole on one line (never cut or wrapped);
// a number or an amount also keeps its value, for the exports that hold numbers (a spreadsheet):
// Shown is a figure kept as its text only (a percentage, say).
enum class FigureKind : quint8 { None = 0, Shown = 1, Number = 2, Amount = 3 };
enum class VAlign { Top = 0, Middle = 1, Bottom = 2 };

// Text in a box. The lines are the text as it was broken to the box's width when it was placed;
// the renderer draws them as they stand, so every device shows the same lines.
struct TextItem
{
    QRectF rect;
    QString text;
    QStringList lines;
    FontSpec font;
    QColor color = Qt::black;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    int angle = 0;      // tenths of a degree, counter-clockwise, about the box's centre
    QColor background;  // invalid: transparent
    FigureKind figure = FigureKind::None;
    double figureValue = 0; // a Number as it is stored, an Amount in units of money
    // While a report lays a page out: the size of a figure's own font, which it may print smaller
    // than (0 for any other text). Not stored with the page.
    double figureFullSize = 0;
};

enum class LineStyle { Solid = 1, Dash = 2, Dot = 3, DashDot = 4, DashDotDot = 5 };

struct LineItem
{
    QPointF from;
    QPointF to;
    QColor color = Qt::black;
    double width = 15.0; // twips
    LineStyle style = LineStyle::Solid;
};

// A filled and/or outlined rectangle (section backgrounds, field borders).
struct BoxItem
{
    QRectF rect;
    QColor fill;   // invalid: not filled
    QColor border; // invalid: no outline
    double borderWidth = 15.0;
};

enum class ImageSizing { Clip = 0, Stretch = 1, Zoom = 2 };

struct ImageItem
{
    QRectF rect;
    QImage image;
    ImageSizing sizing = ImageSizing::Clip;
};

// Rich text: a shared document that is never changed once built, and what of it the item shows:
// the whole text cut to the box (page 0), or page n of a paged document with its header, footer
// and fixed pictures (the box is then the page).
struct RichTextItem
{
    QRectF rect;
    std::shared_ptr<const RichDocument> document;
    int page = 0;
};

struct CheckBoxItem
{
    QRectF rect; // the square
    bool checked = false;
};

using Item = std::variant<TextItem, LineItem, BoxItem, ImageItem, RichTextItem, CheckBoxItem>;

struct Page
{
    QSizeF size; // twips, as the page is printed (width, height)
    QList<Item> items;
    // Where the page's own heading ends and its footing begins (the report's page header and footer
    // stand outside); both 0 on a page without them.
    double bodyTop = 0;
    double bodyBottom = 0;

    // The texts of the page's text items in the order they were placed.
    QStringList texts() const;
    // The first text item whose text equals text, or nullptr.
    const TextItem *findText(const QString &text) const;
};

class PageSpool;

// The pages of a document. A page is kept in a compact byte form from the moment it is added (past
// a few megabytes of them, in a temporary file) and decoded again when it is read, so a document of
// thousands of pages holds little more than the pages being looked at. Reading gives the page
// itself, not a reference: keep the page, never a pointer into a page read in passing. Copies of a
// list share the pages stored before the copy.
class PageList
{
public:
    // Encoded bytes kept in memory before they go to the temporary file.
    static constexpr qint64 defaultMemoryLimit = 8 * 1024 * 1024;

    PageList();
    explicit PageList(qint64 memoryLimit);
    PageList(std::initializer_list<Page> pages);
    PageList(const PageList &);
    PageList(PageList &&) noexcept;
    PageList &operator=(const PageList &);
    PageList &operator=(PageList &&) noexcept;
    ~PageList();

    int size() const { return m_count; }
    int count() const { return size(); }
    bool isEmpty() const { return m_count == 0; }

    Page at(int index) const;
    // Reads page index into page, refilling the texts and lists of lines page holds from an earlier
    // read where nothing else shares them: pages drawn one after another need no new strings for
    // every text and line of every page. The same page as at() gives.
    void readInto(int index, Page &page) const;
    Page operator[](int index) const { return at(index); }
    Page first() const { return at(0); }
    Page last() const { return at(size() - 1); }

    void append(const Page &page);
    // Appends page index of source, without storing it again when both lists share their pages.
    void appendPageOf(const PageList &source, int index);
    // Replaces the text (and its one line) of a text item of a stored page: a text known only
    // once every page is laid out, such as the page count.
    void setText(int page, int item, const QString &text);
    void clear();

    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Page;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Page;

        const_iterator() = default;
        const_iterator(const PageList *list, int index) : m_list(list), m_index(index) {}
        Page operator*() const { return m_list->at(m_index); }
        const_iterator &operator++()
        {
            ++m_index;
            return *this;
        }
        const_iterator operator++(int)
        {
            const const_iterator before = *this;
            ++m_index;
            return before;
        }
        bool operator==(const const_iterator &other) const { return m_index == other.m_index; }

    private:
        const PageList *m_list = nullptr;
        int m_index = 0;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

private:
    struct Entry
    {
        qint64 offset = 0;
        qint64 length = 0;
    };
    struct TextOverride
    {
        int page = 0;
        int item = 0;
        QString text;
    };

    PageSpool &spool();
    void addEntry(Entry entry);
    void applyOverrides(int index, Page &page) const;

    qint64 m_memoryLimit = defaultMemoryLimit;
    std::shared_ptr<PageSpool> m_spool;
    // Where each page's bytes are. Copies share the entries (a viewer takes a copy at every page a
    // report finishes): each list sees its first m_count, and one appending where another has
    // appended already takes its own.
    std::shared_ptr<std::vector<Entry>> m_entries;
    int m_count = 0;
    std::vector<TextOverride> m_overrides; // ordered by page, then item
};

struct Document
{
    QString title;    // the name the print job carries
    QString fileName; // the name a file of the pages is offered under, without extension; the title when empty
    PageList pages;
    // A merge of several documents (a household's letter each): the page (from 0) each document
    // after the first begins on, in order. Printed on both sides of the paper, each starts on a
    // sheet of its own. Empty: one document.
    QList<int> documentStarts;
    // Envelopes and label sheets: a duplexer only risks a jam, so they never print on both sides.
    bool oneSided = false;

    int pageCount() const { return pages.size(); }
};

} // namespace ReportDoc

KELVORA_MODEL_API_END
