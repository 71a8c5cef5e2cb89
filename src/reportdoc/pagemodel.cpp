/*
 * Packs laid-out pages into bytes and unpacks them on demand. Appending a page sends it through
 * the spool's store, which returns an offset and a length, and the list keeps that pair as its
 * entry. Reading takes the entry back to the spool, decodes the bytes and then lays the list's own
 * text replacements over the result. The write and read functions must name the same fields in the
 * same order, because the bytes carry no field names. Lists that share a spool also share its read
 * position and its last decoded page, with no lock, so they must not be used from two threads at
 * once.
 */
#include "reportdoc/pagemodel.h"

#include <QDir>
#include <QHash>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ReportDoc {

// Takes each text item's whole text, not the lines it was broken into; other kinds of item are
// passed over.
QStringList Page::texts() const
{
    QStringList out;
    for (const Item &item : items) {
        if (const auto *text = std::get_if<TextItem>(&item))
            out.append(text->text);
    }
    return out;
}

// Compares the whole text exactly, case included. The pointer goes into items, so it holds only
// while this page lives and its items stay unchanged; with a page returned by value, keep the page
// first.
const TextItem *Page::findText(const QString &text) const
{
    for (const Item &item : items) {
        if (const auto *t = std::get_if<TextItem>(&item); t && t->text == text)
            return t;
    }
    return nullptr;
}

// ---- the stored pages --------------------------------------------------------------------------

namespace {

// The first byte of every stored item. The readers choose the decoding by it, so each writeItem
// must put it before anything else.
enum class StoredKind : quint8 { Text, Line, Box, Image, RichText, CheckBox };
// How a text item's lines are stored: no lines, exactly one line equal to the text (so the
// characters are not written twice), or a count followed by the lines themselves.
enum class StoredLines : quint8 { None, TheText, Own };

} // namespace

// The encoded pages of one or more page lists (copies share it), appended one after another: the
// first ones in a temporary file once they outgrow the memory limit, the rest in memory. Fonts,
// colours, pictures and rich documents are kept once each in tables; a page refers to them by index.
class PageSpool
{
public:
    explicit PageSpool(qint64 memoryLimit) : m_memoryLimit(memoryLimit) {}

    // Appends the page's bytes; gives where they start and how many there are.
    std::pair<qint64, qint64> store(const Page &page)
    {
        // Offsets run through the file and the tail as one sequence: with 9000 bytes in the file
        // and 500 in the tail, the next page starts at 9500. The offset stays right when the tail
        // later moves to the file.
        const qint64 start = m_fileSize + m_tail.size();
        const qsizetype before = m_tail.size();
        writePage(page);
        const qint64 length = m_tail.size() - before;
        // Tested only after the whole page is written, so a page lies entirely in the file or
        // entirely in the tail, never across both.
        if (m_tail.size() >= m_memoryLimit)
            moveTailToFile();
        return {start, length};
    }

    Page load(qint64 offset, qint64 length)
    {
        // The offset alone identifies a page, since every stored page takes at least a few bytes
        // and no two can start at the same place.
        if (m_cached && m_cachedOffset == offset)
            return m_cachedPage;
        // Must outlive the decoding: for a page in the file, the reader points into this array.
        QByteArray fromFile;
        if (!startReading(offset, length, fromFile))
            return Page();
        // The copy handed out shares its items with the cached page until one of them is changed,
        // so a caller's changes never reach the cache.
        m_cachedPage = readPage();
        m_cachedOffset = offset;
        m_cached = true;
        return m_cachedPage;
    }

    // As load, into page, refilling its strings in place; the page read last stays as it is.
    void loadInto(qint64 offset, qint64 length, Page &page)
    {
        if (m_cached && m_cachedOffset == offset) {
            page = m_cachedPage;
            return;
        }
        QByteArray fromFile;
        if (!startReading(offset, length, fromFile)) {
            page = Page();
            return;
        }
        readPageInto(page);
    }

private:
    // -- writing

    // Room for count more bytes at the end of the tail. Resizing grows the tail's capacity by
    // steps, where appending small pieces to it took the general insertion path for every value.
    char *extendTail(qsizetype count)
    {
        // The new bytes have no set content and the pointer holds only until the tail grows again,
        // so a caller fills them all before putting anything else.
        const qsizetype at = m_tail.size();
        m_tail.resize(at + count);
        return m_tail.data() + at;
    }
    template <typename T>
    void put(T value)
    {
        std::memcpy(extendTail(qsizetype(sizeof value)), &value, sizeof value);
    }
    void putByte(quint8 value) { *extendTail(1) = char(value); }

    // A count, length or index in seven bits a byte, low bits first, the top bit saying more follow:
    // one byte for most.
    void putVarint(quint64 value)
    {
        // Ten bytes are enough: 64 bits at seven a byte need nine full bytes and one bit more.
        char bytes[10];
        int used = 0;
        // 300 goes out as 0xAC 0x02: its low seven bits are 0x2C, sent with the top bit set, and
        // 300 >> 7 leaves 2.
        while (value >= 0x80) {
            bytes[used++] = char(quint8(value) | 0x80);
            value >>= 7;
        }
        bytes[used++] = char(value);
        std::memcpy(extendTail(used), bytes, size_t(used));
    }
    // A number that may be negative: small magnitudes of either sign in few bytes.
    void putSigned(qint64 value) { putVarint(zigzag(value)); }
    // A length in twips. Lengths are nearly always whole or quarter twips: those go as a count of
    // quarters (even), any other value as a marker (1) and its eight bytes, so that every value
    // reads back exactly.
    void putNumber(double value)
    {
        const double quarters = value * 4;
        // 12.25 twips are 49 quarters, zigzag 98, doubled 196: two bytes instead of nine. Infinity
        // fails the size test, NaN equals nothing, and negative zero would lose its sign as an
        // integer, so all three go as eight raw bytes after the marker.
        if (quarters == std::floor(quarters) && std::abs(quarters) < largestQuarters && !(value == 0 && std::signbit(value))) {
            putVarint(zigzag(qint64(quarters)) << 1);
        } else {
            putVarint(1);
            put(value);
        }
    }
    void putRect(const QRectF &rect)
    {
        putNumber(rect.x());
        putNumber(rect.y());
        putNumber(rect.width());
        putNumber(rect.height());
    }
    void putPoint(const QPointF &point)
    {
        putNumber(point.x());
        putNumber(point.y());
    }

    // A text as its length (doubled, plus one when the characters follow in one byte each) and its
    // characters: one byte each when all are Latin-1, else two.
    void putText(const QString &text)
    {
        const qsizetype length = text.size();
        const QChar *chars = text.constData();
        // An empty text counts as narrow and is stored as the single header byte 1.
        const bool narrow = std::all_of(chars, chars + length, [](QChar c) { return c.unicode() < 0x100; });
        // "Total" gets the header 11 and five bytes; five characters with one beyond Latin-1 among
        // them get the header 10 and ten bytes.
        putVarint(quint64(length) * 2 + (narrow ? 1 : 0));
        if (narrow) {
            char *out = extendTail(length);
            for (qsizetype i = 0; i < length; ++i)
                out[i] = char(chars[i].unicode());
        } else {
            std::memcpy(extendTail(length * qsizetype(sizeof(QChar))), chars, size_t(length) * sizeof(QChar));
        }
    }

    void putFont(const FontSpec &font) { putVarint(quint64(indexOf(m_fonts, font))); }
    void putColor(const QColor &color) { putVarint(quint64(indexOf(m_colors, color))); }

    // Searches the table from its start and appends the value if no equal one is there. Entries
    // must never be removed or reordered, as pages already stored hold their positions.
    template <typename T>
    static int indexOf(QList<T> &table, const T &value)
    {
        const auto found = std::find(table.cbegin(), table.cend(), value);
        if (found != table.cend())
            return int(found - table.cbegin());
        table.append(value);
        return int(table.size()) - 1;
    }

    // readPage and readPageInto take these fields back in this order; a change here needs the same
    // change in both.
    void writePage(const Page &page)
    {
        putNumber(page.size.width());
        putNumber(page.size.height());
        putNumber(page.bodyTop);
        putNumber(page.bodyBottom);
        putVarint(quint64(page.items.size()));
        for (const Item &item : page.items)
            std::visit([this](const auto &it) { writeItem(it); }, item);
    }

    // Read back by readTextInto, which starts after the kind byte.
    void writeItem(const TextItem &item)
    {
        putByte(quint8(StoredKind::Text));
        putRect(item.rect);
        putText(item.text);
        if (item.lines.isEmpty()) {
            putByte(quint8(StoredLines::None));
        } else if (item.lines.size() == 1 && item.lines.first() == item.text) {
            putByte(quint8(StoredLines::TheText));
        } else {
            putByte(quint8(StoredLines::Own));
            putVarint(quint64(item.lines.size()));
            for (const QString &line : item.lines)
                putText(line);
        }
        putFont(item.font);
        putColor(item.color);
        putByte(quint8(item.align));
        putByte(quint8(item.valign));
        putSigned(item.angle);
        putColor(item.background);
        putByte(quint8(item.figure));
        // The value is present only for these two kinds. readTextInto makes the same test; if the
        // two differed, every field after this one would be read from the wrong place.
        if (item.figure == FigureKind::Number || item.figure == FigureKind::Amount)
            put(item.figureValue);
    }

    void writeItem(const LineItem &item)
    {
        putByte(quint8(StoredKind::Line));
        putPoint(item.from);
        putPoint(item.to);
        putColor(item.color);
        putNumber(item.width);
        putByte(quint8(item.style));
    }

    void writeItem(const BoxItem &item)
    {
        putByte(quint8(StoredKind::Box));
        putRect(item.rect);
        putColor(item.fill);
        putColor(item.border);
        putNumber(item.borderWidth);
    }

    void writeItem(const ImageItem &item)
    {
        putByte(quint8(StoredKind::Image));
        putRect(item.rect);
        // Copies of one QImage have the same key, so a picture repeated on every page is kept
        // once. Equal pictures loaded separately have different keys and are kept separately.
        const qint64 key = item.image.cacheKey();
        auto found = m_imageIndex.constFind(key);
        if (found == m_imageIndex.cend()) {
            m_images.append(item.image);
            found = m_imageIndex.insert(key, int(m_images.size()) - 1);
        }
        putVarint(quint64(*found));
        putByte(quint8(item.sizing));
    }

    void writeItem(const RichTextItem &item)
    {
        putByte(quint8(StoredKind::RichText));
        putRect(item.rect);
        // The address can serve as key because m_documents holds the document: it cannot be freed
        // and its address reused while the spool lives. A null document gets an entry too and
        // reads back as null.
        const void *key = item.document.get();
        auto found = m_documentIndex.constFind(key);
        if (found == m_documentIndex.cend()) {
            m_documents.push_back(item.document);
            found = m_documentIndex.insert(key, int(m_documents.size()) - 1);
        }
        putVarint(quint64(*found));
        putSigned(item.page);
    }

    void writeItem(const CheckBoxItem &item)
    {
        putByte(quint8(StoredKind::CheckBox));
        putRect(item.rect);
        putByte(item.checked ? 1 : 0);
    }

    // Past the memory limit the bytes in memory go to the temporary file. Where no file can be
    // written they stay in memory: nothing is lost, the document only takes more memory.
    void moveTailToFile()
    {
        // After one failure the file is not tried again. Pages already moved are still read from
        // it, and the tail goes on growing in memory.
        if (m_fileFailed)
            return;
        if (!m_file.isOpen()) {
            m_file.setFileTemplate(QDir::tempPath() + QStringLiteral("/kelvora-pages-XXXXXX"));
            if (!m_file.open()) {
                m_fileFailed = true;
                return;
            }
        }
        // Reading moves the file position, so it is set back to the end of the counted bytes
        // first. The flush brings out a write error while the tail still holds the bytes.
        if (!m_file.seek(m_fileSize) || m_file.write(m_tail) != m_tail.size() || !m_file.flush()) {
            m_fileFailed = true;
            return;
        }
        // Counted only after a complete write. What the file gains the tail loses, so the sum of
        // both, from which store takes the next offset, stays the same.
        m_fileSize += m_tail.size();
        m_tail.resize(0);
        if (m_cached && m_cachedOffset < m_fileSize)
            m_cached = false;
    }

    // -- reading

    // Points the reader at the page's bytes: in memory, or read from the file into fromFile.
    bool startReading(qint64 offset, qint64 length, QByteArray &fromFile)
    {
        const char *bytes = nullptr;
        // With 9000 bytes in the file, offset 9200 is byte 200 of the tail. The pointer into the
        // tail is good only until the next write to it.
        if (offset >= m_fileSize) {
            bytes = m_tail.constData() + (offset - m_fileSize);
        } else {
            // A short read counts as a failure, and the callers then give an empty page.
            if (!m_file.seek(offset) || (fromFile = m_file.read(length)).size() != length)
                return false;
            bytes = fromFile.constData();
        }
        m_read = bytes;
        m_readEnd = bytes + length;
        return true;
    }

    // With too few bytes left it gives a zero value and moves to the end, so that later reads give
    // zeros as well and the item loops stop.
    template <typename T>
    T get()
    {
        T value{};
        if (m_readEnd - m_read >= qsizetype(sizeof value)) {
            std::memcpy(&value, m_read, sizeof value);
            m_read += sizeof value;
        } else {
            m_read = m_readEnd;
        }
        return value;
    }
    quint8 getByte() { return get<quint8>(); }
    // Stops at the end of the page's bytes or after ten bytes, whichever comes first; with nothing
    // left it gives 0.
    quint64 getVarint()
    {
        quint64 value = 0;
        for (int shift = 0; m_read < m_readEnd && shift < 64; shift += 7) {
            const quint8 byte = quint8(*m_read++);
            value |= quint64(byte & 0x7f) << shift;
            if ((byte & 0x80) == 0)
                break;
        }
        return value;
    }
    qint64 getSigned() { return unzigzag(getVarint()); }
    double getNumber()
    {
        // The low bit tells the two forms apart. 196 is even: halved it is 98, which unzigzags to
        // 49 quarters, or 12.25 twips.
        const quint64 stored = getVarint();
        if (stored & 1)
            return get<double>();
        return double(unzigzag(stored >> 1)) / 4;
    }
    QRectF getRect()
    {
        // Read into named values one by one, because C++ leaves the order in which call arguments
        // are evaluated open and the bytes must be taken in order.
        const double x = getNumber();
        const double y = getNumber();
        const double width = getNumber();
        const double height = getNumber();
        return QRectF(x, y, width, height);
    }
    QPointF getPoint()
    {
        const double x = getNumber();
        const double y = getNumber();
        return QPointF(x, y);
    }

    QString getText()
    {
        QString text;
        getTextInto(text);
        return text;
    }

    // The text into a string, in the room it has when nothing else shares it.
    void getTextInto(QString &text)
    {
        const quint64 header = getVarint();
        const bool narrow = header % 2 != 0;
        // The length is held to what the remaining bytes can supply: a header of 10 asks for five
        // two-byte characters, but with six bytes left only three are taken.
        const qint64 length = qint64(std::min<quint64>(header / 2, quint64((m_readEnd - m_read) / (narrow ? 1 : 2))));
        if (narrow) {
            text = QLatin1StringView(m_read, qsizetype(length));
            m_read += length;
        } else {
            text.resize(qsizetype(length));
            std::memcpy(text.data(), m_read, size_t(length) * sizeof(QChar));
            m_read += length * 2;
        }
    }

    // Copies the characters where an assignment would make both strings share one buffer. A shared
    // buffer could not be refilled in place by the next read.
    static void copyChars(QString &to, const QString &from)
    {
        to.resize(from.size());
        std::memcpy(to.data(), from.constData(), size_t(from.size()) * sizeof(QChar));
    }

    // An index outside the table gives a default value, such as an invalid colour or a null
    // picture.
    template <typename T>
    T fromTable(const QList<T> &table)
    {
        const quint64 index = getVarint();
        return index < quint64(table.size()) ? table.at(qsizetype(index)) : T();
    }

    Page readPage()
    {
        Page page;
        const double width = getNumber();
        const double height = getNumber();
        page.size = QSizeF(width, height);
        page.bodyTop = getNumber();
        page.bodyBottom = getNumber();
        // Each item takes at least its kind byte, so there cannot be more items than bytes left.
        // The cap keeps reserve from asking for a senseless amount of memory.
        const qint64 count = qint64(std::min<quint64>(getVarint(), quint64(m_readEnd - m_read)));
        page.items.reserve(count);
        for (qint64 i = 0; i < count && m_read < m_readEnd; ++i)
            page.items.append(readItem());
        return page;
    }

    // The page into a page read before: its text items refilled where the stored page has text
    // items, so their strings keep their room.
    void readPageInto(Page &page)
    {
        const double width = getNumber();
        const double height = getNumber();
        page.size = QSizeF(width, height);
        page.bodyTop = getNumber();
        page.bodyBottom = getNumber();
        const qint64 count = qint64(std::min<quint64>(getVarint(), quint64(m_readEnd - m_read)));
        qsizetype filled = 0;
        for (; filled < count && m_read < m_readEnd; ++filled) {
            // The page held fewer items than the stored one, so a default item, which is an empty
            // text, is added to be filled.
            if (filled == page.items.size())
                page.items.emplace_back();
            Item &slot = page.items[filled];
            // Looks at the kind without taking it, since readItem reads that byte itself. For a
            // text it is skipped below instead.
            if (StoredKind(quint8(*m_read)) != StoredKind::Text) {
                slot = readItem();
                continue;
            }
            ++m_read;
            auto *text = std::get_if<TextItem>(&slot);
            // The slot held another kind of item on the earlier page, so it becomes a new text
            // with no strings to reuse.
            if (!text)
                text = &slot.emplace<TextItem>();
            readTextInto(*text);
        }
        // Drops what is left of a longer earlier page: 40 items before and 25 now leaves 25.
        page.items.resize(filled);
    }

    Item readItem()
    {
        switch (StoredKind(getByte())) {
        case StoredKind::Text: return readText();
        case StoredKind::Line: {
            LineItem item;
            item.from = getPoint();
            item.to = getPoint();
            item.color = fromTable(m_colors);
            item.width = getNumber();
            item.style = LineStyle(getByte());
            return item;
        }
        case StoredKind::Box: {
            BoxItem item;
            item.rect = getRect();
            item.fill = fromTable(m_colors);
            item.border = fromTable(m_colors);
            item.borderWidth = getNumber();
            return item;
        }
        case StoredKind::Image: {
            ImageItem item;
            item.rect = getRect();
            item.image = fromTable(m_images);
            item.sizing = ImageSizing(getByte());
            return item;
        }
        case StoredKind::RichText: {
            RichTextItem item;
            item.rect = getRect();
            const quint64 index = getVarint();
            // An index outside the table leaves the document null.
            if (index < m_documents.size())
                item.document = m_documents[size_t(index)];
            item.page = int(getSigned());
            return item;
        }
        case StoredKind::CheckBox: {
            CheckBoxItem item;
            item.rect = getRect();
            item.checked = getByte() != 0;
            return item;
        }
        }
        // Reached for a kind byte that matches no case: a box with neither fill nor border.
        return BoxItem{};
    }

    TextItem readText()
    {
        TextItem item;
        readTextInto(item);
        return item;
    }

    // The item may still hold another page's text, so every stored field is assigned, including
    // those at their default.
    void readTextInto(TextItem &item)
    {
        item.rect = getRect();
        getTextInto(item.text);
        switch (StoredLines(getByte())) {
        case StoredLines::None: item.lines.resize(0); break;
        case StoredLines::TheText:
            item.lines.resize(1);
            copyChars(item.lines[0], item.text);
            break;
        case StoredLines::Own: {
            // Each line takes at least its header byte, so the count is capped by the bytes left,
            // as the item count is.
            const qint64 count = qint64(std::min<quint64>(getVarint(), quint64(m_readEnd - m_read)));
            qsizetype filled = 0;
            for (; filled < count && m_read < m_readEnd; ++filled) {
                // Lines from the earlier read are refilled first and new ones added only when they
                // run out; the resize after the loop drops any surplus.
                if (filled == item.lines.size())
                    item.lines.emplace_back();
                getTextInto(item.lines[filled]);
            }
            item.lines.resize(filled);
            break;
        }
        }
        item.font = fromTable(m_fonts);
        item.color = fromTable(m_colors);
        item.align = HAlign(getByte());
        item.valign = VAlign(getByte());
        item.angle = int(getSigned());
        item.background = fromTable(m_colors);
        item.figure = FigureKind(getByte());
        // Set to zero for the other kinds, so that no figure from an earlier page stays behind.
        item.figureValue = item.figure == FigureKind::Number || item.figure == FigureKind::Amount ? get<double>() : 0.0;
    }

    // Below this bound a count of quarters converts to qint64 exactly, and zigzag and the marker
    // bit shift it by two places without overflow.
    static constexpr double largestQuarters = 1LL << 50;
    // Puts the sign in the lowest bit: 0, -1, 1, -2 become 0, 1, 2, 3. The right shift of a
    // negative value gives all ones, which flips the doubled value: -3 becomes 5, and unzigzag
    // turns 5 back into -3.
    static quint64 zigzag(qint64 value) { return (quint64(value) << 1) ^ quint64(value >> 63); }
    static qint64 unzigzag(quint64 value) { return qint64(value >> 1) ^ -qint64(value & 1); }

    qint64 m_memoryLimit;
    QByteArray m_tail;
    QTemporaryFile m_file;
    // The bytes fully written to the file, and so also the offset at which the tail begins.
    qint64 m_fileSize = 0;
    bool m_fileFailed = false;

    // The tables only grow while the spool lives, even when the lists that brought an entry are
    // gone.
    QList<FontSpec> m_fonts;
    QList<QColor> m_colors;
    QList<QImage> m_images;
    QHash<qint64, int> m_imageIndex;
    std::vector<std::shared_ptr<const RichDocument>> m_documents;
    QHash<const void *, int> m_documentIndex;

    // The reader's place and the end of the current page. startReading sets both before each
    // decoding; between reads they may point at memory already released.
    const char *m_read = nullptr;
    const char *m_readEnd = nullptr;
    bool m_cached = false;
    qint64 m_cachedOffset = 0;
    // The page as stored, without any list's replaced texts, since lists with different
    // replacements share it.
    Page m_cachedPage;
};

PageList::PageList() = default;

// The limit takes effect when this list makes its own spool; a list that takes over another's
// spool works under that one's limit.
PageList::PageList(qint64 memoryLimit) : m_memoryLimit(memoryLimit) {}

PageList::PageList(std::initializer_list<Page> pages)
{
    for (const Page &page : pages)
        append(page);
}

// A copy shares the spool and the entries but has its own count and replaced texts, so a later
// append or setText on one list does not show in the other.
PageList::PageList(const PageList &) = default;
PageList::PageList(PageList &&) noexcept = default;
PageList &PageList::operator=(const PageList &) = default;
PageList &PageList::operator=(PageList &&) noexcept = default;
PageList::~PageList() = default;

// Made at the first append. Copies taken from a list that is still empty therefore get separate
// spools.
PageSpool &PageList::spool()
{
    if (!m_spool)
        m_spool = std::make_shared<PageSpool>(m_memoryLimit);
    return *m_spool;
}

Page PageList::at(int index) const
{
    // Checked only where Qt's asserts are compiled in; the caller must keep to the range, and an
    // empty list has neither entries nor a spool.
    Q_ASSERT_X(index >= 0 && index < size(), "PageList::at", "index out of range");
    const Entry &entry = (*m_entries)[size_t(index)];
    Page page = m_spool->load(entry.offset, entry.length);
    // Changes only this copy: writing to its items detaches them from the page cached in the
    // spool.
    applyOverrides(index, page);
    return page;
}

void PageList::readInto(int index, Page &page) const
{
    Q_ASSERT_X(index >= 0 && index < size(), "PageList::readInto", "index out of range");
    const Entry &entry = (*m_entries)[size_t(index)];
    m_spool->loadInto(entry.offset, entry.length, page);
    applyOverrides(index, page);
}

void PageList::applyOverrides(int index, Page &page) const
{
    // Finds the first replacement for this page by binary search, which relies on the order
    // setText keeps; the loop ends at the first one for another page.
    const auto first = std::lower_bound(m_overrides.cbegin(), m_overrides.cend(), index,
                                        [](const TextOverride &o, int p) { return o.page < p; });
    for (auto it = first; it != m_overrides.cend() && it->page == index; ++it) {
        // setText does not check its numbers, so a replacement for an item that does not exist, or
        // is not a text, is passed over here.
        if (it->item < 0 || it->item >= page.items.size())
            continue;
        if (auto *text = std::get_if<TextItem>(&page.items[it->item])) {
            text->text = it->text;
            text->lines = QStringList{it->text};
        }
    }
}

void PageList::addEntry(Entry entry)
{
    // Two copies with three pages share one vector. The first to append makes it four long and
    // goes on using it; the other still counts three, sees the difference, and copies the first
    // three before adding its own fourth.
    if (!m_entries)
        m_entries = std::make_shared<std::vector<Entry>>();
    else if (int(m_entries->size()) != m_count)
        m_entries = std::make_shared<std::vector<Entry>>(m_entries->cbegin(), m_entries->cbegin() + m_count);
    m_entries->push_back(entry);
    ++m_count;
}

void PageList::append(const Page &page)
{
    const auto [offset, length] = spool().store(page);
    addEntry(Entry{offset, length});
}

void PageList::appendPageOf(const PageList &source, int index)
{
    // With a shared spool only the entry is copied. An empty list takes over the source's spool to
    // get there; any other list stores the page anew, as at() gives it, with the replaced texts
    // already in place.
    if (!m_spool || m_spool != source.m_spool) {
        if (isEmpty() && source.m_spool) {
            m_spool = source.m_spool;
        } else {
            append(source.at(index));
            return;
        }
    }
    addEntry((*source.m_entries)[size_t(index)]);
    // The source's replacements for the page are carried over under its new number. As the new
    // page is the last one, adding them at the end keeps the order by page and item.
    const int to = size() - 1;
    for (const TextOverride &o : source.m_overrides) {
        if (o.page == index)
            m_overrides.push_back(TextOverride{to, o.item, o.text});
    }
}

void PageList::setText(int page, int item, const QString &text)
{
    // Pairs compare by page first, then item, so (2, 9) comes before (3, 0). The stored bytes stay
    // as they are; a second call for the same item replaces the earlier text.
    const auto at = std::lower_bound(m_overrides.begin(), m_overrides.end(), std::pair(page, item),
                                     [](const TextOverride &o, const std::pair<int, int> &key) {
                                         return std::pair(o.page, o.item) < key;
                                     });
    if (at != m_overrides.end() && at->page == page && at->item == item)
        at->text = text;
    else
        m_overrides.insert(at, TextOverride{page, item, text});
}

void PageList::clear()
{
    // Only this list lets go; copies keep their pages, and the spool with its temporary file goes
    // when its last list does. The memory limit stays for the next append.
    m_spool.reset();
    m_entries.reset();
    m_count = 0;
    m_overrides.clear();
}

} // namespace ReportDoc
