/*
 * Parses RTF into Qt text documents for body, header and footer, plus a list of pictures fixed on
 * the page. One loop splits the text into braces, symbols and control words; the destination of
 * the current group decides where characters go. Text gathers as pieces in a pending paragraph,
 * which a paragraph mark writes to the document or, in a table, adds to a cell. Rows wait until
 * text outside the table or another number of cells shows that the table is complete. A running
 * estimate of the height stops the reading of texts too tall to lay out.
 */
#include "reportdoc/rtf.h"

#include "platform/twips.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ReportDoc {

namespace {

// The characters 0x80-0x9F of the Windows Western code page; the rest of it is Latin-1.
QChar rtfInWindowsWestern(uchar byte)
{
    static const char16_t high[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                      0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    if (byte >= 0x80 && byte < 0xA0)
        return QChar(high[byte - 0x80]);
    return QChar(byte);
}

// The Windows code page of a font character set.
int rtfInCodePageOfCharset(int charset)
{
    // 0 means that the character set names no code page, and flushBytes() then uses the
    // document's. Charset 204, for example, gives 1251.
    switch (charset) {
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    default: return 0;
    }
}

// Code page 0 and 1252 go straight to the built-in table. For others the bytes are decoded
// together, since a character may take two of them.
QString rtfInDecode(const QByteArray &bytes, int codePage)
{
    if (codePage != 0 && codePage != 1252) {
        QStringDecoder decoder(QByteArray("windows-" + QByteArray::number(codePage)).constData());
        // The converter may know a code page under its CP name only, so that is tried second.
        if (!decoder.isValid())
            decoder = QStringDecoder(QByteArray("CP" + QByteArray::number(codePage)).constData());
        if (decoder.isValid()) {
            const QString text = decoder.decode(bytes);
            // One invalid sequence sends the whole run to the Western table below, which gives a
            // character for every byte, so the run keeps its place in the text.
            if (!decoder.hasError())
                return text;
        }
    }
    QString out;
    out.reserve(bytes.size());
    for (const char byte : bytes)
        out += rtfInWindowsWestern(uchar(byte));
    return out;
}

// The largest length a document may give anything on a page, in twips: 22 inches, the largest
// page and the largest length the paragraph and table dialogs take. Lengths beyond it (and the
// layout's arithmetic on them) are no page's.
constexpr int rtfInLongestLength = int(Twips::fromInches(22).value());
// Where on the pages of a document a fixed picture may stand: a thousand pages' worth.
constexpr int rtfInFarthestPlace = 1000 * rtfInLongestLength;

// The widest line spacing given in twips: a line of the largest font a page shows. Wider ones put a
// line on a page of its own, or on none.
constexpr int rtfInWidestLineSpacing = largestFontPoints * 20;

// The widest line spacing given as a multiple of the line, in lines: wider ones of a large font
// made lines some hundred pages tall, which the layout did not finish.
constexpr int rtfInMostLines = 10;

// How tall the text read may grow, as estimated while it is read (every line of a paragraph as
// tall as its largest font or its spacing asks, half an em a character, two inches a line outside
// a table, a table's columns as wide as their fixed widths or a character when the layout sizes
// them): about 250 Letter pages. The layout's positions end at 8.4 million twips in a box (Qt's
// page of no height) and at 33.5 million on pages; a text taller than that never finished its
// layout. What comes after is not read.
constexpr double rtfInTallestText = 4'000'000;
constexpr double rtfInLineOutsideTables = 2880;

// For lengths that may be negative, such as indents. With 1440 twips an inch the limit is 22 *
// 1440 = 31680, so \li50000 becomes 31680 and \li-50000 becomes -31680.
int rtfInLength(int twips)
{
    return std::clamp(twips, -rtfInLongestLength, rtfInLongestLength);
}

// For lengths that can't be negative, such as paper sizes, page margins and paragraph spacing:
// below zero becomes 0.
int rtfInSpace(int twips)
{
    return std::clamp(twips, 0, rtfInLongestLength);
}

// A control word's parameter: its ASCII digits after an optional minus, the value held within
// the range of int whatever its number of digits. Returns where the parameter ends (at from when
// there is none).
qsizetype rtfInReadParameter(const QString &rtf, qsizetype from, bool &hasParam, int &param)
{
    hasParam = false;
    param = 0;
    const qsizetype n = rtf.size();
    qsizetype k = from;
    const bool negative = k < n && rtf.at(k) == QLatin1Char('-');
    if (negative)
        ++k;
    const qsizetype digits = k;
    long long value = 0;
    constexpr long long ceiling = std::numeric_limits<int>::max();
    // Compared with the ASCII digits because QChar::isDigit() also accepts the digits of other
    // scripts.
    while (k < n && rtf.at(k).unicode() >= '0' && rtf.at(k).unicode() <= '9') {
        // Held at one above the largest int on every digit, so value can't overflow however long
        // the number is. The extra one lets -99999999999 end at -2147483648, while the positive
        // number ends at 2147483647.
        value = std::min(value * 10 + (rtf.at(k).unicode() - '0'), ceiling + 1);
        ++k;
    }
    if (k == digits)
        return negative ? k : from; // a lone minus is the word's delimiter
    hasParam = true;
    param = int(negative ? -value : std::min(value, ceiling));
    return k;
}

// A character of the 8-bit range, read as a byte of the text's Windows code page.
bool rtfInWindowsByte(QChar c)
{
    // run() gathers these with the \'hh escapes, so that both ways of writing a byte are decoded
    // alike.
    return c.unicode() >= 0x80 && c.unicode() < 0x100;
}

// A character that is text as it stands: no group, control word, line end or code-page byte.
bool rtfInPlainChar(QChar c)
{
    // Has to exclude each character that run() handles on its own; otherwise a run taken whole
    // would swallow it.
    const char16_t u = c.unicode();
    return u != '{' && u != '}' && u != '\\' && u != '\r' && u != '\n' && !rtfInWindowsByte(c);
}

// Gives 0 to 15, or -1 for any other character, which is how run() finds the end of an escape.
int rtfInHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// text() sends characters by this value, and control() uses it to decide which words count.
// Characters reach a document through Text alone.
enum class RtfInDest { Text, FontTable, ColorTable, Skip, FieldInst, FieldData, Pict, ShapeName, ShapeValue, Ignore };

// Either a stretch of text in one format or one picture; with image set, text is empty.
struct RtfInPiece
{
    QString text;
    QTextCharFormat format;
    QString image; // a picture's resource name, else a text
    // In format units, not twips: finishPicture() divides by twipsPerFormatUnit and heightWithin()
    // multiplies again.
    QSizeF imageSize;
};

struct RtfInPara
{
    QTextBlockFormat format;
    // The character format of the paragraph mark, which gives an empty paragraph its height.
    QTextCharFormat mark;
    QList<RtfInPiece> pieces;
    // Set by \page and \sect for this one paragraph, unlike \pagebb in RtfInParaState, which holds
    // until \pard.
    bool pageBreakBefore = false;
};

struct RtfInCell
{
    QList<RtfInPara> paras;
};

struct RtfInRow
{
    QList<RtfInCell> cells;
    // The \cellx positions in twips, counted from the left. Their number may differ from that of
    // the cells, which flushTable() checks before it uses them.
    QList<double> rightEdges;
    bool bordered = false;
};

// One place text goes to: the main text, the header or the footer.
struct RtfInSink
{
    QTextDocument *document = nullptr;
    QTextCursor cursor;
    // Holds the document's one edit block from the first write to the last: a document in an edit
    // block looks for its frames once at the end, where otherwise every table inserted made it walk
    // all the text written before (rows of changing lengths are a table each).
    QTextCursor edits;
    bool blockUnused = true; // the cursor's block has not been written yet
    // The stages of a table: \par moves pending into cell, \cell moves cell into rowCells, \row
    // moves rowCells into rows, and flushTable() writes rows. Outside a table pending goes
    // straight to the document.
    RtfInPara pending;
    RtfInCell cell;
    QList<RtfInCell> rowCells;
    QList<RtfInRow> rows;
};

// Paragraph properties in twips. They survive \par, so the next paragraph has them too, until
// \pard resets them or the group ends.
struct RtfInParaState
{
    Qt::Alignment align = Qt::AlignLeft;
    double left = 0, right = 0, indent = 0, before = 0, after = 0;
    // The sign has a meaning: above 0 is a least height, below 0 an exact one, and 0 leaves single
    // spacing.
    int lineSpacing = 0;
    // With this set, lineSpacing counts in 240ths of a line instead of twips.
    bool lineMultiple = false;
    bool inTable = false;
    bool pageBreakBefore = false;
};

// The part of the reader's state that belongs to a group: copied at an opening brace and brought
// back at the closing one. What has to outlast a group is kept in the parser's members or in the
// sink.
struct RtfInState
{
    RtfInDest dest = RtfInDest::Text;
    QTextCharFormat chars;
    // The \f number in force, kept for the code page of the bytes; -1 means none.
    int font = -1;
    int unicodeSkip = 1;
    RtfInParaState para;
    // Copies of the state point to the same sink, so text added in an inner group stays when the
    // group closes.
    RtfInSink *sink = nullptr;
    int field = -1;      // the field whose result or instruction this group is in
    bool fieldResult = false;
    bool inShape = false;
    bool ignorable = false; // after \*: the group is skipped unless its destination is known
};

struct RtfInField
{
    QString instruction;
    // Hex digits of the field's data as read; text() turns them into UTF-8 text once the result is
    // reached.
    QByteArray dataHex;
    // Set by \kvfield. The result of a field without it comes in as ordinary text.
    bool ours = false;
    // Stays 0 until the result starts; numbers handed out begin at 1.
    int id = 0;
};

struct RtfInPict
{
    QByteArray kind;
    // A picture comes as hex digits or, after \bin, as raw bytes; finishPicture() takes the raw
    // bytes when there are some.
    QByteArray hex;
    QByteArray binary;
    double pixelWidth = 0, pixelHeight = 0, goalWidth = 0, goalHeight = 0;
    // In percent.
    double scaleX = 100, scaleY = 100;
};

struct RtfInShape
{
    double left = 0, top = 0, right = 0, bottom = 0;
    // The name from the latest \sn group, which tells what the \sv after it holds.
    QString propertyName;
};

// Good for one run() only: the constructor opens the edit block of the body and run() closes it.
// The text, the content and the page array are held by reference and have to outlive the parser.
class RtfInParser
{
public:
    RtfInParser(const QString &rtf, RichContent &content, PictureStore *store, std::array<double, 6> &page)
        : m_rtf(rtf), m_content(content), m_store(store), m_page(page)
    {
        // The body document must exist by now. Header and footer are created by sinkFor() when
        // their words turn up.
        m_body.document = content.body.get();
        m_body.cursor = QTextCursor(m_body.document);
        beginEdits(m_body);
    }

    void run()
    {
        RtfInState state;
        state.sink = &m_body;
        state.chars = defaultChars();
        QList<RtfInState> stack;
        const qsizetype n = m_rtf.size();
        for (qsizetype i = 0; i < n;) {
            const QChar c = m_rtf.at(i);
            if (c == QLatin1Char('{')) {
                // Gathered bytes belong to the font in force when they were read, so they are
                // decoded before the state is saved.
                flushBytes(state);
                m_skipChars = 0;
                stack.append(state);
                // A \* applies to the group it stands in, not to a group opened inside it.
                state.ignorable = false;
                ++i;
                continue;
            }
            if (c == QLatin1Char('}')) {
                // A fallback's skip ends with its group.
                flushBytes(state);
                m_skipChars = 0;
                // The text's last paragraph may lack its mark; it keeps the properties it has.
                if (stack.size() == 1 && state.sink == &m_body && state.dest == RtfInDest::Text
                    && !m_body.pending.pieces.isEmpty())
                    paragraph(state);
                // A closing brace without an opening one is passed over.
                if (!stack.isEmpty()) {
                    // closeGroup() needs both sides, since pictures and the font table are
                    // finished when the destination changes, not at every inner brace.
                    const RtfInState inner = state;
                    state = stack.takeLast();
                    closeGroup(inner, state);
                }
                ++i;
                continue;
            }
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                ++i;
                continue;
            }
            if (c != QLatin1Char('\\')) {
                if (m_skipChars > 0) {
                    --m_skipChars;
                } else if (rtfInWindowsByte(c)) {
                    // Kept back instead of decoded at once, as the next byte may belong to the
                    // same character.
                    m_bytes.append(char(c.unicode()));
                } else {
                    // A run of plain characters goes in whole (a picture's hex digits, a text's words).
                    qsizetype end = i + 1;
                    while (end < n && rtfInPlainChar(m_rtf.at(end)))
                        ++end;
                    // Earlier bytes go first, or the text would change its order.
                    flushBytes(state);
                    text(state, m_rtf.mid(i, end - i));
                    i = end;
                    continue;
                }
                ++i;
                continue;
            }
            // A backslash as the very last character starts nothing.
            if (i + 1 >= n)
                break;
            const QChar next = m_rtf.at(i + 1);
            if (next == QLatin1Char('\'')) {
                // Two hex digits; what is not one stays for the text after.
                int byte = 0;
                qsizetype k = i + 2;
                // Takes at most two digits: \'93 gives 9 * 16 + 3 = 147, while \'4x gives 4 and
                // leaves the x as text.
                while (k < n && k < i + 4 && rtfInHexDigit(m_rtf.at(k)) >= 0)
                    byte = byte * 16 + rtfInHexDigit(m_rtf.at(k++));
                const bool read = k > i + 2;
                i = k;
                if (m_skipChars > 0)
                    --m_skipChars;
                else if (read)
                    m_bytes.append(char(byte));
                continue;
            }
            // Any other word or symbol ends the gathered bytes, as it may change the font. Escapes
            // in a row don't get here, so a two-byte character stays together: in code page 932,
            // \'82\'a0 is the single character あ.
            flushBytes(state);
            if (!next.isLetter()) {
                i += 2;
                symbol(state, next);
                continue;
            }
            qsizetype j = i + 1;
            // Control words are ASCII letters, so in \bé the word is b and é is text.
            while (j < n && m_rtf.at(j).isLetter() && m_rtf.at(j).unicode() < 0x80)
                ++j;
            const QString word = m_rtf.mid(i + 1, j - i - 1);
            bool hasParam = false;
            int param = 0;
            qsizetype k = rtfInReadParameter(m_rtf, j, hasParam, param);
            // One space after a word belongs to it; a second one is text.
            if (k < n && m_rtf.at(k) == QLatin1Char(' '))
                ++k;
            i = k;
            // The raw bytes may contain braces and backslashes, so they are passed over by count
            // before the loop can see them, also in skipped groups. The clamp keeps a negative
            // count at 0 and a count beyond the text at its end.
            if (word == QLatin1String("bin") && hasParam) {
                const qsizetype count = std::clamp<qsizetype>(param, 0, n - i);
                if (state.dest == RtfInDest::Pict)
                    m_pict.binary += m_rtf.mid(i, count).toLatin1();
                i += count;
                continue;
            }
            if (word == QLatin1String("u") && hasParam) {
                // A 16-bit value, signed or not; any other is no character and its fallback stands.
                if (param < -32768 || param > 65535) {
                    m_skipChars = 0;
                    continue;
                }
                if (state.dest == RtfInDest::Text || state.dest == RtfInDest::FieldInst)
                    text(state, QString(QChar(char16_t(param < 0 ? param + 65536 : param))));
                m_skipChars = state.unicodeSkip;
                continue;
            }
            // Another control word ends a fallback early.
            m_skipChars = 0;
            control(state, word, hasParam, param);
        }
        flushBytes(state);
        for (RtfInSink *sink : {&m_body, &m_header, &m_footer}) {
            // Header and footer have no document when the text had none.
            if (!sink->document)
                continue;
            // Writes what is left in the sink, which has to happen inside the edit block closed
            // next.
            finishSink(*sink);
            sink->edits.endEditBlock();
        }
    }

private:
    // The font table is still empty when run() asks for its first state, so that one carries no
    // family; \plain, headers and footers ask again later and get the font of \deff. The 12 points
    // match RTF's default of \fs24.
    QTextCharFormat defaultChars() const
    {
        QTextCharFormat format;
        const QString family = m_fonts.value(m_defaultFont);
        if (!family.isEmpty())
            format.setFontFamilies(QStringList{family});
        format.setFontPointSize(12);
        return format;
    }

    // Decodes the gathered bytes by the code page of the current font and passes them on as text.
    void flushBytes(RtfInState &state)
    {
        if (m_bytes.isEmpty())
            return;
        int codePage = m_codePage;
        // The font's character set wins over \ansicpg. With \ansicpg1252 and a font of
        // \fcharset204, \'cf is decoded by 1251 and gives П; a stored 0 leaves the document's code
        // page.
        if (state.font >= 0 && m_fontCodePages.value(state.font, 0) != 0)
            codePage = m_fontCodePages.value(state.font);
        const QByteArray bytes = m_bytes;
        m_bytes.clear();
        text(state, rtfInDecode(bytes, codePage));
    }

    void symbol(RtfInState &state, QChar next)
    {
        m_skipChars = 0;
        switch (next.unicode()) {
        case '*':
            // Nothing is skipped yet: control() decides by the word that comes next.
            state.ignorable = true;
            break;
        case '~':
            text(state, QString(QChar(0x00A0)));
            break;
        case '_':
            text(state, QString(QChar(0x2011)));
            break;
        case '\\':
        case '{':
        case '}':
            text(state, QString(next));
            break;
        case '\n':
        case '\r':
            // A backslash before a line end means the same as \par.
            paragraph(state);
            break;
        case '\t':
            text(state, QStringLiteral("\t"));
            break;
        default: // \- \: \| and the like
            break;
        }
    }

    // The words that control() lets pass after \*. A destination added to destinationWord() has to
    // be listed here too if it is written with \*, or its group is skipped.
    bool isDestinationWord(const QString &word) const
    {
        static const QSet<QString> known = {QStringLiteral("fldinst"), QStringLiteral("kvfield"),
                                            QStringLiteral("shppict"), QStringLiteral("shpinst")};
        return known.contains(word);
    }

    // Offers the word to one group of handlers after another, and the first that knows it ends the
    // search. The order is part of the meaning, because destinations limit which words count.
    void control(RtfInState &state, const QString &word, bool hasParam, int param)
    {
        if (state.dest == RtfInDest::Skip)
            return;
        if (state.ignorable) {
            // Cleared by the first word, so the words after a known destination are read normally.
            state.ignorable = false;
            if (!isDestinationWord(word)) {
                state.dest = RtfInDest::Skip;
                return;
            }
        }
        // Destinations that are dropped with all they hold. \nonshppict and \shprslt repeat a
        // picture or shape for older readers, so reading them as well would show it twice.
        static const QSet<QString> skipped = {
            QStringLiteral("stylesheet"), QStringLiteral("info"), QStringLiteral("headerl"),
            QStringLiteral("headerf"), QStringLiteral("footerl"), QStringLiteral("footerf"),
            QStringLiteral("footnote"), QStringLiteral("annotation"), QStringLiteral("object"),
            QStringLiteral("listtable"), QStringLiteral("listoverridetable"), QStringLiteral("revtbl"),
            QStringLiteral("rsidtbl"), QStringLiteral("generator"), QStringLiteral("xmlnstbl"),
            QStringLiteral("nonshppict"), QStringLiteral("shprslt"), QStringLiteral("filetbl"),
            QStringLiteral("themedata"), QStringLiteral("colorschememapping"), QStringLiteral("latentstyles"),
            QStringLiteral("datastore"), QStringLiteral("pgdsctbl"), QStringLiteral("template"),
            QStringLiteral("txe"), QStringLiteral("xe"), QStringLiteral("tc"), QStringLiteral("bkmkstart"),
            QStringLiteral("bkmkend"), QStringLiteral("pn"), QStringLiteral("picprop")};
        if (skipped.contains(word)) {
            state.dest = RtfInDest::Skip;
            return;
        }
        // In these destinations words have a meaning of their own or none, so they must not reach
        // the character and paragraph handlers: \f in the font table numbers an entry.
        switch (state.dest) {
        case RtfInDest::FontTable:
            fontTableWord(word, hasParam, param);
            return;
        case RtfInDest::ColorTable:
            // QColor takes components from 0 to 255 and becomes invalid outside them.
            if (word == QLatin1String("red"))
                m_red = std::clamp(param, 0, 255);
            else if (word == QLatin1String("green"))
                m_green = std::clamp(param, 0, 255);
            else if (word == QLatin1String("blue"))
                m_blue = std::clamp(param, 0, 255);
            return;
        case RtfInDest::Pict:
            pictWord(word, hasParam, param);
            return;
        case RtfInDest::FieldData:
        case RtfInDest::Ignore:
            return;
        default:
            break;
        }
        // Asked before the two returns below, since destinations open inside others: \kvfield
        // within a field's instruction, \pict within a shape's value.
        if (destinationWord(state, word))
            return;
        if (state.dest == RtfInDest::ShapeName || state.dest == RtfInDest::ShapeValue)
            return;
        if (shapeWord(state, word, param))
            return;
        if (documentWord(word, hasParam, param))
            return;
        // Formatting inside an instruction has nothing to format.
        if (state.dest == RtfInDest::FieldInst)
            return;
        if (characterWord(state, word, hasParam, param))
            return;
        if (paragraphWord(state, word, hasParam, param))
            return;
        tableWord(state, word, param);
    }

    void fontTableWord(const QString &word, bool hasParam, int param)
    {
        if (word == QLatin1String("f") && hasParam) {
            // A new number also ends an entry that lacked its semicolon, while m_fontNumber still
            // belongs to it.
            if (!m_fontName.isEmpty())
                finishFont();
            m_fontNumber = param;
        } else if (word == QLatin1String("fcharset") && hasParam) {
            // Relies on \f coming before \fcharset in an entry.
            m_fontCodePages.insert(m_fontNumber, rtfInCodePageOfCharset(param));
        }
    }

    void pictWord(const QString &word, bool hasParam, int param)
    {
        // PNG and JPEG are tested first, as the general test for words ending in blip would take
        // them as well. The other kinds are noted so that finishPicture() leaves them out. Scales
        // are held between 1 and 1000 percent, so a scale of 0 can't make a picture vanish.
        if (word == QLatin1String("pngblip"))
            m_pict.kind = "png";
        else if (word == QLatin1String("jpegblip"))
            m_pict.kind = "jpeg";
        else if (word.endsWith(QLatin1String("blip")) || word == QLatin1String("wmetafile")
                 || word == QLatin1String("dibitmap") || word == QLatin1String("wbitmap")
                 || word == QLatin1String("macpict") || word == QLatin1String("pmmetafile"))
            m_pict.kind = "other";
        else if (!hasParam)
            return;
        else if (word == QLatin1String("picw"))
            m_pict.pixelWidth = rtfInSpace(param);
        else if (word == QLatin1String("pich"))
            m_pict.pixelHeight = rtfInSpace(param);
        else if (word == QLatin1String("picwgoal"))
            m_pict.goalWidth = rtfInSpace(param);
        else if (word == QLatin1String("pichgoal"))
            m_pict.goalHeight = rtfInSpace(param);
        else if (word == QLatin1String("picscalex"))
            m_pict.scaleX = std::clamp(param, 1, 1000);
        else if (word == QLatin1String("picscaley"))
            m_pict.scaleY = std::clamp(param, 1, 1000);
    }

    // Words that open a destination; true when word was one.
    bool destinationWord(RtfInState &state, const QString &word)
    {
        if (word == QLatin1String("fonttbl")) {
            state.dest = RtfInDest::FontTable;
        } else if (word == QLatin1String("colortbl")) {
            state.dest = RtfInDest::ColorTable;
            // Numbering starts again with each table, so a later one replaces an earlier one.
            m_colors.clear();
            m_red = m_green = m_blue = 0;
        } else if (word == QLatin1String("header") || word == QLatin1String("headerr")) {
            // Header text goes to a document of its own and starts with fresh formatting. The
            // closing brace brings back the body's sink and formats, and a paragraph begun there
            // goes on where it stopped.
            state.sink = sinkFor(m_header, m_content.header);
            state.chars = defaultChars();
            state.para = RtfInParaState();
        } else if (word == QLatin1String("footer") || word == QLatin1String("footerr")) {
            state.sink = sinkFor(m_footer, m_content.footer);
            state.chars = defaultChars();
            state.para = RtfInParaState();
        } else if (word == QLatin1String("field")) {
            m_fields.append(RtfInField());
            // An index rather than a pointer, because the list may move its elements as it grows.
            state.field = int(m_fields.size()) - 1;
            // A field inside another field's result starts over, or its own instruction would
            // count as result.
            state.fieldResult = false;
        } else if (word == QLatin1String("fldinst")) {
            state.dest = RtfInDest::FieldInst;
        } else if (word == QLatin1String("kvfield")) {
            state.dest = RtfInDest::FieldData;
            // Outside a field there is nothing to mark, and text() drops the data too.
            if (state.field >= 0)
                m_fields[state.field].ours = true;
        } else if (word == QLatin1String("fldrslt")) {
            state.dest = RtfInDest::Text;
            state.fieldResult = true;
            // Numbered once, when the result begins, so the instruction with its \kvfield has to
            // come first. The number keeps two neighbouring fields with equal data apart.
            if (state.field >= 0 && m_fields[state.field].ours && m_fields[state.field].id == 0)
                m_fields[state.field].id = ++m_fieldCount;
        } else if (word == QLatin1String("pict")) {
            state.dest = RtfInDest::Pict;
            m_pict = RtfInPict();
        } else if (word == QLatin1String("shppict")) {
            // Only a wrapper: the \pict inside it is read like one standing in the text.
            state.dest = RtfInDest::Text;
        } else if (word == QLatin1String("shp")) {
            state.inShape = true;
            m_shape = RtfInShape();
        } else if (word == QLatin1String("shpinst")) {
            // Its words are read below; its text is never shown.
            state.inShape = true;
            m_inShapeInstruction = true;
        } else if (word == QLatin1String("sn")) {
            state.dest = RtfInDest::ShapeName;
            // Each property starts with an empty name, as text() only adds to it.
            m_shape.propertyName.clear();
        } else if (word == QLatin1String("sv")) {
            // The characters of a value are dropped, but a \pict inside it opens its own
            // destination and is read.
            state.dest = RtfInDest::ShapeValue;
        } else {
            return false;
        }
        return true;
    }

    // Reads the edges of a shape and also claims unknown words beginning with shp, so they go no
    // further. Other words pass on to the handlers below even inside a shape.
    bool shapeWord(RtfInState &state, const QString &word, int param)
    {
        if (!state.inShape)
            return false;
        // Keeps places within 1000 * 31680 twips on either side of the page's origin, which leaves
        // room for pictures on later pages.
        const int place = std::clamp(param, -rtfInFarthestPlace, rtfInFarthestPlace);
        if (word == QLatin1String("shpleft"))
            m_shape.left = place;
        else if (word == QLatin1String("shptop"))
            m_shape.top = place;
        else if (word == QLatin1String("shpright"))
            m_shape.right = place;
        else if (word == QLatin1String("shpbottom"))
            m_shape.bottom = place;
        else
            return word.startsWith(QLatin1String("shp"));
        return true;
    }

    // Page sizes and margins go into the array in the order that RtfReader::pageAttributes()
    // gives. A word that comes twice counts with its last value, and a negative length becomes 0,
    // the same as not given.
    bool documentWord(const QString &word, bool hasParam, int param)
    {
        if (word == QLatin1String("ansicpg") && hasParam)
            m_codePage = param;
        else if (word == QLatin1String("deff") && hasParam)
            m_defaultFont = param;
        else if (word == QLatin1String("paperw") && hasParam)
            m_page[0] = rtfInSpace(param);
        else if (word == QLatin1String("paperh") && hasParam)
            m_page[1] = rtfInSpace(param);
        else if (word == QLatin1String("margl") && hasParam)
            m_page[2] = rtfInSpace(param);
        else if (word == QLatin1String("margt") && hasParam)
            m_page[3] = rtfInSpace(param);
        else if (word == QLatin1String("margr") && hasParam)
            m_page[4] = rtfInSpace(param);
        else if (word == QLatin1String("margb") && hasParam)
            m_page[5] = rtfInSpace(param);
        else
            return false;
        return true;
    }

    bool characterWord(RtfInState &state, const QString &word, bool hasParam, int param)
    {
        // Applies to words that switch: alone or with a number other than 0 they switch on.
        const bool on = !hasParam || param != 0;
        QTextCharFormat &f = state.chars;
        if (word == QLatin1String("plain")) {
            f = defaultChars();
            // Bytes after \plain are decoded by the document's code page again.
            state.font = -1;
        } else if (word == QLatin1String("b")) {
            f.setFontWeight(on ? QFont::Bold : QFont::Normal);
        } else if (word == QLatin1String("i")) {
            f.setFontItalic(on);
        } else if (word == QLatin1String("ul") || word == QLatin1String("uld") || word == QLatin1String("uldb")
                   || word == QLatin1String("ulw") || word == QLatin1String("uldash")) {
            f.setFontUnderline(on);
        } else if (word == QLatin1String("ulnone")) {
            f.setFontUnderline(false);
        } else if (word == QLatin1String("strike")) {
            f.setFontStrikeOut(on);
        } else if (word == QLatin1String("fs") && hasParam) {
            // Half points, up to the largest font a page shows.
            if (param > 0)
                f.setFontPointSize(std::min(param, 2 * largestFontPoints) / 2.0);
        } else if (word == QLatin1String("f") && hasParam) {
            // Kept even when the table has no name for the number, since the code page is looked
            // up by number.
            state.font = param;
            const QString family = m_fonts.value(param);
            if (!family.isEmpty())
                f.setFontFamilies(QStringList{family});
        } else if (word == QLatin1String("cf") && hasParam) {
            // Entry 0 is the automatic colour, so it clears the colour, as does a number past the
            // table.
            if (param > 0 && param < m_colors.size())
                f.setForeground(m_colors.at(param));
            else
                f.clearForeground();
        } else if (word == QLatin1String("super")) {
            f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        } else if (word == QLatin1String("sub")) {
            f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        } else if (word == QLatin1String("nosupersub")) {
            f.setVerticalAlignment(QTextCharFormat::AlignNormal);
        } else if (word == QLatin1String("uc") && hasParam) {
            // A negative count would never run out, so it becomes 0.
            state.unicodeSkip = std::max(0, param);
        } else if (word == QLatin1String("tab")) {
            text(state, QStringLiteral("\t"));
        } else if (word == QLatin1String("line")) {
            // A line separator breaks the line but stays in the same paragraph, so spacing and
            // indents don't start again.
            text(state, QString(QChar(QChar::LineSeparator)));
        } else if (word == QLatin1String("emdash")) {
            text(state, QString(QChar(0x2014)));
        } else if (word == QLatin1String("endash")) {
            text(state, QString(QChar(0x2013)));
        } else if (word == QLatin1String("bullet")) {
            text(state, QString(QChar(0x2022)));
        } else if (word == QLatin1String("lquote")) {
            text(state, QString(QChar(0x2018)));
        } else if (word == QLatin1String("rquote")) {
            text(state, QString(QChar(0x2019)));
        } else if (word == QLatin1String("ldblquote")) {
            text(state, QString(QChar(0x201C)));
        } else if (word == QLatin1String("rdblquote")) {
            text(state, QString(QChar(0x201D)));
        } else if (word == QLatin1String("emspace") || word == QLatin1String("enspace")) {
            text(state, QStringLiteral(" "));
        } else {
            return false;
        }
        return true;
    }

    bool paragraphWord(RtfInState &state, const QString &word, bool hasParam, int param)
    {
        RtfInParaState &p = state.para;
        if (word == QLatin1String("par")) {
            paragraph(state);
        } else if (word == QLatin1String("pard")) {
            // Also clears the table flag, so a paragraph after \pard belongs to a table only with
            // a new \intbl.
            p = RtfInParaState();
        } else if (word == QLatin1String("ql")) {
            p.align = Qt::AlignLeft;
        } else if (word == QLatin1String("qr")) {
            p.align = Qt::AlignRight;
        } else if (word == QLatin1String("qc")) {
            p.align = Qt::AlignHCenter;
        } else if (word == QLatin1String("qj")) {
            p.align = Qt::AlignJustify;
        } else if (word == QLatin1String("li") && hasParam) {
            p.left = rtfInLength(param);
        } else if (word == QLatin1String("ri") && hasParam) {
            p.right = rtfInLength(param);
        } else if (word == QLatin1String("fi") && hasParam) {
            // Relative to the left indent; a negative value gives a hanging first line.
            p.indent = rtfInLength(param);
        } else if (word == QLatin1String("sb") && hasParam) {
            p.before = rtfInSpace(param);
        } else if (word == QLatin1String("sa") && hasParam) {
            p.after = rtfInSpace(param);
        } else if (word == QLatin1String("sl") && hasParam) {
            // The sign is kept, and the value is interpreted in takePending(), as \slmult may come
            // after \sl.
            p.lineSpacing = std::clamp(param, -rtfInWidestLineSpacing, rtfInWidestLineSpacing);
        } else if (word == QLatin1String("slmult") && hasParam) {
            p.lineMultiple = param != 0;
        } else if (word == QLatin1String("intbl")) {
            p.inTable = true;
        } else if (word == QLatin1String("pagebb")) {
            p.pageBreakBefore = true;
        } else if (word == QLatin1String("page") || word == QLatin1String("sect")) {
            RtfInSink &sink = *state.sink;
            // Text before the break ends as a paragraph of its own; without this the whole
            // paragraph would move to the next page.
            if (!sink.pending.pieces.isEmpty())
                paragraph(state);
            // Has to follow paragraph(), which empties pending.
            sink.pending.pageBreakBefore = true;
        } else {
            return false;
        }
        return true;
    }

    // Collects the definition of a row, which row() copies when \row comes. A row without \trowd
    // keeps the edges and border of the one before. Nested cells and rows are taken like outer
    // ones.
    void tableWord(RtfInState &state, const QString &word, int param)
    {
        if (word == QLatin1String("trowd")) {
            m_rowEdges.clear();
            m_rowBordered = false;
            m_borderContext = false;
        } else if (word == QLatin1String("cellx")) {
            m_rowEdges.append(rtfInLength(param));
            m_borderContext = false;
        } else if (word.startsWith(QLatin1String("trbrdr")) || word.startsWith(QLatin1String("clbrdr"))) {
            // Border words such as \brdrs also describe paragraph borders, so they count only
            // after a \trbrdr or \clbrdr word has said that a row or cell side is meant.
            m_borderContext = true;
        } else if (word == QLatin1String("brdrnone") || word == QLatin1String("brdrnil")) {
            m_borderContext = false;
        } else if (word.startsWith(QLatin1String("brdr")) && word != QLatin1String("brdrw")
                   && word != QLatin1String("brdrcf")) {
            // \brdrw and \brdrcf give width and colour and draw nothing by themselves, so they
            // don't get here.
            if (m_borderContext)
                m_rowBordered = true;
        } else if (word == QLatin1String("cell") || word == QLatin1String("nestcell")) {
            cell(state);
        } else if (word == QLatin1String("row") || word == QLatin1String("nestrow")) {
            row(state);
        }
    }

    // Creates the document at the first use. A second group for the same part finds it there and
    // adds to it.
    RtfInSink *sinkFor(RtfInSink &sink, std::unique_ptr<QTextDocument> &document)
    {
        if (!sink.document) {
            document = std::make_unique<QTextDocument>();
            sink.document = document.get();
            sink.cursor = QTextCursor(sink.document);
            beginEdits(sink);
        }
        return &sink;
    }

    static void beginEdits(RtfInSink &sink)
    {
        // Reading is no step its user could undo: the document keeps no history of being built,
        // which grew with the text and made each part of a long text slower to add.
        sink.document->setUndoRedoEnabled(false);
        // The edit block has a cursor of its own, because flushTable() replaces the writing cursor
        // after each table.
        sink.edits = QTextCursor(sink.document);
        sink.edits.beginEditBlock();
    }

    // The one way in for characters of every kind: text, font names, colour table semicolons, hex
    // digits and names of properties. For the text itself it extends the pending paragraph and
    // writes nothing to the document yet.
    void text(RtfInState &state, const QString &chars)
    {
        switch (state.dest) {
        case RtfInDest::Text:
            break;
        case RtfInDest::FontTable:
            for (const QChar c : chars) {
                if (c == QLatin1Char(';'))
                    finishFont();
                else
                    m_fontName += c;
            }
            return;
        case RtfInDest::ColorTable:
            for (const QChar c : chars) {
                if (c == QLatin1Char(';')) {
                    // Every semicolon adds an entry, also the one at the start of the table, which
                    // becomes entry 0, the automatic colour.
                    m_colors.append(QColor(m_red, m_green, m_blue));
                    m_red = m_green = m_blue = 0;
                }
            }
            return;
        case RtfInDest::FieldInst:
            if (state.field >= 0)
                m_fields[state.field].instruction += chars;
            return;
        case RtfInDest::FieldData:
            if (state.field >= 0)
                m_fields[state.field].dataHex += chars.toLatin1();
            return;
        case RtfInDest::Pict:
            m_pict.hex += chars.toLatin1();
            return;
        case RtfInDest::ShapeName:
            m_shape.propertyName += chars;
            return;
        default:
            return;
        }
        // Text within a shape's instruction is dropped, and so is everything once the height limit
        // is passed, which also bounds the memory used.
        if ((m_inShapeInstruction && state.inShape) || full())
            return;
        QTextCharFormat format = state.chars;
        if (state.fieldResult && state.field >= 0 && m_fields[state.field].ours) {
            const RtfInField &field = m_fields[state.field];
            // Every piece of the result carries the number and the data, so a result in several
            // formats can still be recognised as one field.
            format.setProperty(RichProperty::FieldId, field.id);
            format.setProperty(RichProperty::FieldData, QString::fromUtf8(QByteArray::fromHex(field.dataHex)));
        }
        QList<RtfInPiece> &pieces = state.sink->pending.pieces;
        // Text in the same format joins the last piece. A picture is never extended, even if its
        // format is equal.
        if (!pieces.isEmpty() && pieces.last().image.isEmpty() && pieces.last().format == format)
            pieces.last().text += chars;
        else
            pieces.append(RtfInPiece{chars, format, QString(), QSizeF()});
    }

    // Finishes what the closed group had gathered; inner is the state it ended with, outer the one
    // now in force.
    void closeGroup(const RtfInState &inner, RtfInState &outer)
    {
        if (inner.dest == RtfInDest::FontTable && outer.dest != RtfInDest::FontTable && !m_fontName.isEmpty())
            finishFont();
        // The comparison with outer keeps a group nested inside the picture from finishing it
        // early. The inner state is passed on because it holds the picture's sink and character
        // format.
        if (inner.dest == RtfInDest::Pict && outer.dest != RtfInDest::Pict)
            finishPicture(inner);
        if (inner.inShape && !outer.inShape)
            m_inShapeInstruction = false;
        // Trimmed here, so that finishPicture() can compare the name exactly.
        if (inner.dest == RtfInDest::ShapeName)
            m_shape.propertyName = m_shape.propertyName.trimmed();
    }

    void finishFont()
    {
        QString name = m_fontName.trimmed();
        m_fonts.insert(m_fontNumber, name);
        m_fontName.clear();
    }

    void finishPicture(const RtfInState &state)
    {
        // Pictures of other formats, or of none given, are left out without an error.
        if ((m_pict.kind != "png" && m_pict.kind != "jpeg") || full())
            return;
        QByteArray bytes = m_pict.binary.isEmpty() ? QByteArray::fromHex(m_pict.hex) : m_pict.binary;
        RtfInSink &sink = *state.sink;
        // pib is the property that holds a shape's picture. Any other picture stands in the line
        // of text.
        const bool fixed = state.inShape && m_shape.propertyName == QLatin1String("pib");
        // Fixed pictures are kept in the body document, even when the shape stands in a header,
        // because the content has a single list of them.
        QTextDocument &owner = fixed ? *m_content.body : *sink.document;
        const QString name = addPicture(owner, bytes, m_store);
        if (name.isEmpty())
            return;
        if (fixed) {
            // Normalised because the edges may come in reverse order, which would give a negative
            // width or height.
            const QRectF rect(QPointF(m_shape.left, m_shape.top), QPointF(m_shape.right, m_shape.bottom));
            m_content.fixed.append(FixedPicture{rect.normalized(), name});
            return;
        }
        const QImage image = pictureImage(owner, name);
        // The wanted size is in twips; without it the image's own size in pixels is converted.
        double width = m_pict.goalWidth > 0 ? m_pict.goalWidth : image.width() * twipsPerFormatUnit;
        double height = m_pict.goalHeight > 0 ? m_pict.goalHeight : image.height() * twipsPerFormatUnit;
        // A goal of 2880 twips at a scale of 50 gives 1440 twips, or one inch. The limit is
        // applied after scaling, as the scale could exceed it again.
        width = std::min<double>(width * m_pict.scaleX / 100.0, rtfInLongestLength);
        height = std::min<double>(height * m_pict.scaleY / 100.0, rtfInLongestLength);
        sink.pending.pieces.append(
            RtfInPiece{QString(), state.chars, name, QSizeF(width, height) / twipsPerFormatUnit});
    }

    // Takes the pending paragraph out of the sink, gives it the paragraph properties in force at
    // its end and leaves an empty one. RTF formats a paragraph by what holds at its mark, so
    // properties set after its first words still count.
    RtfInPara takePending(RtfInState &state)
    {
        RtfInSink &sink = *state.sink;
        RtfInPara para = sink.pending;
        const RtfInParaState &p = state.para;
        QTextBlockFormat &f = para.format;
        f.setAlignment(p.align);
        const double unit = twipsPerFormatUnit;
        // Indents stay in twips, while the space above and below is stored in format units.
        // richContentOf() scales the indents of HTML to match.
        if (p.left != 0)
            f.setLeftMargin(p.left);
        if (p.right != 0)
            f.setRightMargin(p.right);
        if (p.indent != 0)
            f.setTextIndent(p.indent);
        if (p.before != 0)
            f.setTopMargin(p.before / unit);
        if (p.after != 0)
            f.setBottomMargin(p.after / unit);
        if (p.lineSpacing != 0) {
            // \sl360 with \slmult1 gives 360 * 100 / 240 = 150 percent.
            if (p.lineMultiple) // 240 a line, at most ten lines apart
                f.setLineHeight(std::min(std::abs(p.lineSpacing), rtfInMostLines * 240) * 100.0 / 240.0,
                                QTextBlockFormat::ProportionalHeight);
            else if (p.lineSpacing > 0)
                f.setLineHeight(p.lineSpacing / unit, QTextBlockFormat::MinimumHeight);
            else
                f.setLineHeight(-p.lineSpacing / unit, QTextBlockFormat::FixedHeight);
        }
        // Either the break set for this paragraph or the property that stays until \pard.
        if (para.pageBreakBefore || p.pageBreakBefore)
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        para.mark = state.chars;
        // Also clears the page break, so that it works once.
        sink.pending = RtfInPara();
        return para;
    }

    // Body, header and footer share the one estimate. It is only ever added to, so once this is
    // true it stays true.
    bool full() const { return m_estimatedHeight > rtfInTallestText; }

    // The height a paragraph may take at most, in twips, as the reader estimates it (see
    // rtfInTallestText), its text cut where it would pass the height left; width is the room of
    // its lines.
    double heightWithin(RtfInPara &para, double width, double spent) const
    {
        // The mark counts as well, as an empty paragraph is as tall as its mark.
        double points = para.mark.fontPointSize() > 0 ? para.mark.fontPointSize() : 12;
        qsizetype characters = 0;
        double pictures = 0;
        for (const RtfInPiece &piece : para.pieces) {
            if (!piece.image.isEmpty()) {
                pictures += piece.imageSize.height() * twipsPerFormatUnit;
                continue;
            }
            characters += piece.text.size();
            points = std::max(points, piece.format.fontPointSize());
        }
        const QTextBlockFormat &f = para.format;
        const double em = points * 20;
        double line = em * 1.2;
        if (f.lineHeightType() == QTextBlockFormat::ProportionalHeight)
            line *= f.lineHeight() / 100;
        else if (f.lineHeightType() != QTextBlockFormat::SingleHeight)
            line = std::max(line, f.lineHeight() * twipsPerFormatUnit);
        const double spacing = (f.topMargin() + f.bottomMargin()) * twipsPerFormatUnit;
        // At 12 points an em is 240 twips and a character 120, so a line of 2880 twips holds 24. A
        // text of 100 characters then takes 5 lines of 288 twips, 1440 in all.
        const double perLine = std::max(1.0, std::floor(width / (em / 2)));
        const double lines = std::max(1.0, std::ceil(double(characters) / perLine));
        const double height = spacing + lines * line + pictures;
        // spent is what the same table cell has used so far, which is not yet part of the
        // estimate.
        const double left = rtfInTallestText - m_estimatedHeight - spent;
        if (height <= left)
            return height;
        // What fits: whole lines of text; the pictures go.
        qsizetype keep = qsizetype(std::max(0.0, std::floor((left - spacing) / line)) * perLine);
        QList<RtfInPiece> kept;
        for (const RtfInPiece &piece : para.pieces) {
            if (!piece.image.isEmpty() || keep <= 0)
                continue;
            // Cuts the last piece that fits in part; keep then reaches 0 and the later pieces are
            // left out.
            kept.append(piece);
            kept.last().text.truncate(keep);
            keep -= kept.last().text.size();
        }
        para.pieces = kept;
        // The full height is returned although the text was cut. Added by the caller, it takes the
        // estimate past the limit, so full() becomes true and reading stops.
        return height;
    }

    // The estimated height of the table's rows (see rtfInTallestText), each row as tall as its
    // tallest cell; the rows after the one that passes the height are left out. widths are the
    // columns' fixed widths in twips, empty when the layout sizes them (a character a line then).
    void estimateRows(QList<RtfInRow> &rows, const QList<double> &widths)
    {
        for (qsizetype r = 0; r < rows.size(); ++r) {
            if (full()) {
                // Drops this row and the ones after it.
                rows.resize(r);
                return;
            }
            double tallest = 0;
            QList<RtfInCell> &cells = rows[r].cells;
            for (qsizetype c = 0; c < cells.size(); ++c) {
                // The padding on both sides takes room from the text: a column of 2000 twips
                // leaves 2000 - 2 * 108 = 1784.
                const double width = c < widths.size() ? widths.at(c) - 2 * tableCellPadding : 1;
                double cellHeight = 0;
                for (RtfInPara &para : cells[c].paras)
                    cellHeight += heightWithin(para, std::max(1.0, width), cellHeight);
                // Cells stand side by side, so a row adds its tallest cell and not their sum.
                tallest = std::max(tallest, cellHeight);
            }
            m_estimatedHeight += tallest;
        }
    }

    // Handles \par. In a table the paragraph joins the open cell; outside one it goes to the
    // document, after any table still waiting.
    void paragraph(RtfInState &state)
    {
        if (state.dest != RtfInDest::Text || (m_inShapeInstruction && state.inShape))
            return;
        RtfInSink &sink = *state.sink;
        const bool inTable = state.para.inTable;
        // The first paragraph outside a table shows that the table has ended. Its rows have to be
        // written first to keep the order of the text.
        if (!inTable)
            flushTable(sink);
        // Asked after the table has been written, because the table may have used up the height.
        if (full()) {
            sink.pending = RtfInPara();
            return;
        }
        RtfInPara para = takePending(state);
        if (inTable) {
            // Not estimated yet: the column widths are known when the whole table is written.
            sink.cell.paras.append(para);
            return;
        }
        const RtfInParaState &p = state.para;
        // Indents that reach outside the text widen no line of a box, which ends at its edges.
        const double indents = std::max(0.0, p.left) + std::max(0.0, p.right);
        m_estimatedHeight += heightWithin(para, std::max(1.0, rtfInLineOutsideTables - indents), 0);
        emitParagraph(sink, para);
    }

    void cell(RtfInState &state)
    {
        if (state.dest != RtfInDest::Text)
            return;
        RtfInSink &sink = *state.sink;
        if (full()) {
            sink.pending = RtfInPara();
            return;
        }
        // Added even when empty, so that an empty cell keeps its column.
        sink.cell.paras.append(takePending(state));
        sink.rowCells.append(sink.cell);
        sink.cell = RtfInCell();
    }

    void row(RtfInState &state)
    {
        if (state.dest != RtfInDest::Text || full())
            return;
        RtfInSink &sink = *state.sink;
        // Paragraphs left over without a \cell become the last cell of the row.
        if (!sink.cell.paras.isEmpty()) {
            sink.rowCells.append(sink.cell);
            sink.cell = RtfInCell();
        }
        if (sink.rowCells.isEmpty())
            return;
        // Copies the edges, as the next \trowd clears them.
        RtfInRow next{sink.rowCells, m_rowEdges, m_rowBordered};
        sink.rowCells.clear();
        // Rows of another number of cells make a table of their own: one grid for rows of every
        // length would hold the longest row's cells in each row (a row of 100 cells over 100 rows
        // of one made 10,100 cells), and their cells would stand on the other rows' edges.
        if (!sink.rows.isEmpty() && sink.rows.last().cells.size() != next.cells.size())
            flushTable(sink);
        sink.rows.append(next);
    }

    static void writeParagraphInto(QTextCursor &cursor, const RtfInPara &para)
    {
        for (const RtfInPiece &piece : para.pieces) {
            if (!piece.image.isEmpty()) {
                QTextImageFormat image;
                // The text's format is merged first, so that the name and size set afterwards
                // stay.
                image.merge(piece.format);
                image.setName(piece.image);
                image.setWidth(piece.imageSize.width());
                image.setHeight(piece.imageSize.height());
                cursor.insertImage(image);
            } else {
                cursor.insertText(piece.text, piece.format);
            }
        }
    }

    static void emitParagraph(RtfInSink &sink, const RtfInPara &para)
    {
        // A new document, and the place after a table, already has an empty block. Filling it
        // instead of inserting another avoids a blank line in front of the text.
        if (sink.blockUnused) {
            sink.cursor.setBlockFormat(para.format);
            sink.cursor.setBlockCharFormat(para.mark);
            sink.blockUnused = false;
        } else {
            sink.cursor.insertBlock(para.format, para.mark);
        }
        writeParagraphInto(sink.cursor, para);
    }

    void flushTable(RtfInSink &sink)
    {
        // A table may end without its last \cell or \row; what was gathered still becomes a row,
        // without edges or border.
        if (!sink.cell.paras.isEmpty()) {
            sink.rowCells.append(sink.cell);
            sink.cell = RtfInCell();
        }
        if (!sink.rowCells.isEmpty()) {
            sink.rows.append(RtfInRow{sink.rowCells, {}, false});
            sink.rowCells.clear();
        }
        if (sink.rows.isEmpty())
            return;
        QList<RtfInRow> rows = sink.rows;
        sink.rows.clear();
        // Rows can still differ in length through such an unfinished last row, so the longest
        // decides the number of columns.
        int columns = 0;
        // Points into rows, so it must not be used after estimateRows(), which may shorten the
        // list.
        const RtfInRow *widest = &rows.first();
        bool bordered = false;
        for (const RtfInRow &row : rows) {
            columns = std::max<int>(columns, int(row.cells.size()));
            if (row.rightEdges.size() > widest->rightEdges.size())
                widest = &row;
            bordered = bordered || row.bordered;
        }
        QList<double> fixedWidths; // twips
        // Edges are used only when there is one for each column; otherwise the layout sizes the
        // columns.
        if (widest->rightEdges.size() == columns) {
            double left = 0;
            for (const double edge : widest->rightEdges) {
                // Turns edges into widths: 2000 and 5000 give 2000 and 3000. An edge not beyond
                // the one before gives a width of 1.
                fixedWidths.append(std::max(1.0, edge - left));
                left = edge;
            }
        }
        estimateRows(rows, fixedWidths);
        // Nothing is left when the height had been used up before the table.
        if (rows.isEmpty())
            return;
        QTextTableFormat format;
        // The border belongs to the whole table: one row with a border gives it to every row.
        format.setBorder(bordered ? 1 : 0);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorderCollapse(true);
        format.setCellSpacing(0);
        format.setCellPadding(0);
        if (!fixedWidths.isEmpty()) {
            QList<QTextLength> widths;
            for (const double width : fixedWidths)
                widths.append(QTextLength(QTextLength::FixedLength, width / twipsPerFormatUnit));
            format.setColumnWidthConstraints(widths);
        }
        if (!sink.blockUnused) {
            // The table goes after the written paragraph.
            sink.cursor.movePosition(QTextCursor::End);
        }
        QTextTable *table = sink.cursor.insertTable(int(rows.size()), columns, format);
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < columns; ++c) {
                QTextTableCell cell = table->cellAt(r, c);
                // A short row leaves its missing cells empty, though they still get their padding.
                if (c < rows[r].cells.size()) {
                    QTextCursor cursor = cell.firstCursorPosition();
                    bool first = true;
                    for (const RtfInPara &para : rows[r].cells[c].paras) {
                        // A cell comes with one empty block, which the first paragraph fills.
                        if (first) {
                            cursor.setBlockFormat(para.format);
                            cursor.setBlockCharFormat(para.mark);
                            first = false;
                        } else {
                            cursor.insertBlock(para.format, para.mark);
                        }
                        writeParagraphInto(cursor, para);
                    }
                }
                // The cell's format is its first paragraph's character format: set after that
                // paragraph's, or the paragraph's would take the padding away.
                QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
                cellFormat.setLeftPadding(tableCellPadding / twipsPerFormatUnit);
                cellFormat.setRightPadding(tableCellPadding / twipsPerFormatUnit);
                cell.setFormat(cellFormat);
            }
        }
        // Qt keeps a block after every table. The cursor moves there, and the next paragraph fills
        // that block instead of adding one.
        sink.cursor = table->lastCursorPosition();
        sink.cursor.movePosition(QTextCursor::NextBlock);
        sink.blockUnused = true;
    }

    // Writes the text that no paragraph mark ended, as in {\header Text}. The group's state is
    // gone by then, so the paragraph gets no alignment or indents.
    void finishSink(RtfInSink &sink)
    {
        RtfInPara para = sink.pending;
        sink.pending = RtfInPara();
        flushTable(sink);
        // Without pieces nothing is added, so the part doesn't end in a blank line.
        if (para.pieces.isEmpty() || full())
            return;
        m_estimatedHeight += heightWithin(para, rtfInLineOutsideTables, 0);
        emitParagraph(sink, para);
    }

public:
    // In twips, on the left and right of a cell; the height estimate and the cell formats both use
    // it.
    static constexpr double tableCellPadding = 108;

private:
    const QString &m_rtf;
    RichContent &m_content;
    PictureStore *m_store;
    std::array<double, 6> &m_page;
    RtfInSink m_body;
    RtfInSink m_header;
    RtfInSink m_footer;
    QHash<int, QString> m_fonts;
    // Code pages by \f number, apart from the names, as an entry may have one without the other.
    QHash<int, int> m_fontCodePages;
    int m_defaultFont = 0;
    int m_fontNumber = 0;
    QString m_fontName;
    QList<QColor> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    // Used for bytes until \ansicpg gives another.
    int m_codePage = 1252;
    // Bytes waiting to be decoded. flushBytes() empties it before anything that could change the
    // font or the order of the text.
    QByteArray m_bytes;
    int m_skipChars = 0;
    // Grows with each \field and never shrinks, so the indexes held in the group states stay
    // valid.
    QList<RtfInField> m_fields;
    int m_fieldCount = 0;
    RtfInPict m_pict;
    RtfInShape m_shape;
    bool m_inShapeInstruction = false;
    QList<double> m_rowEdges;
    double m_estimatedHeight = 0;
    bool m_rowBordered = false;
    // True while border words refer to a row or cell side.
    bool m_borderContext = false;
};

} // namespace

bool RtfReader::read(const QString &rtf, RichContent &content)
{
    // Cleared before the test, so a failed read doesn't leave the sizes of an earlier text.
    m_pageAttributes = {};
    if (!isRtf(rtf)) {
        m_error = QStringLiteral("The text is not in Rich Text Format.");
        return false;
    }
    m_error.clear();
    // Everything is built in a local content and moved over at the end, which keeps the caller's
    // content unchanged until then.
    RichContent read;
    // The text is built before it has a layout (with one, every insertion into a table would lay
    // the whole table out again) and is laid out when its user gives it a page or a width.
    RtfInParser(rtf, read, m_store, m_pageAttributes).run();
    for (QTextDocument *part : {read.body.get(), read.header.get(), read.footer.get()}) {
        if (!part)
            continue;
        part->setPageSize(QSizeF(0, 0));
        // The 12 points are the same size that defaultChars() gives to text without one.
        prepareForTwips(*part, QStringLiteral("Times New Roman"), 12);
        part->setUndoRedoEnabled(true); // the user's edits from here on
    }
    content = std::move(read);
    return true;
}

RichContent richContentOf(const QString &content, PictureStore *store)
{
    RichContent out;
    // A text that fails here goes on to the two tests below with out still empty.
    if (isRtf(content) && RtfReader(store).read(content, out))
        return out;
    if (content.trimmed().startsWith(QLatin1Char('<'))) {
        out.body->setHtml(content);
        // Brings the indents that Qt read from the HTML to the twips that takePending() writes.
        // Plain text has none, so the other branch needs no scaling.
        scaleBlockIndents(*out.body, twipsPerFormatUnit);
    } else
        out.body->setPlainText(content);
    return out;
}

} // namespace ReportDoc
