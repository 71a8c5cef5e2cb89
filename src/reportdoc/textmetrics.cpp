#include "reportdoc/textmetrics.h"

#include "platform/twips.h"

#include <QFontInfo>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QSet>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <hb-ot.h>

namespace ReportDoc {

namespace {

constexpr char16_t zeroWidthSpace = 0x200B; // a place to break, drawn as nothing

// The faces after a report's own for the scripts whose first face the fonts fall back to has
// some of their letters only, so that a fallback letter by letter draws one of a word's letters
// alone in another face: DejaVu Sans lacks the Urdu heh goal "ہ" (drawn unjoined in another face)
// and the Hebrew cantillation marks (drawn beside their letter instead of on it); the serif faces'
// fallback takes a Japanese name's ideographs from Noto Sans CJK JP and its kana from Noto Serif
// CJK JP. A text with a letter of such a script is drawn in the report's face followed by these,
// each tried only for what the faces before it lack, so that the script's letters come from one
// face that has them all. Noto Sans Arabic has every letter of Arabic, Persian, Urdu and Pashto
// and maps their joined forms to their characters, so that a PDF's text reads as written; Noto
// Naskh Arabic and Noto Nastaliq Urdu, though the faces Urdu is written in, reach those forms only
// by substitutions, which the PDF writer's text map (one code point per glyph) cannot follow: a
// printed name lost letters and digits when read back. Lines keep the heights of the report's face.
struct ScriptFace
{
    QList<QChar::Script> scripts; // the scripts one word may mix, drawn from one face
    QString face;
};

const QList<ScriptFace> &scriptFaceTable()
{
    static const QList<ScriptFace> table{
        {{QChar::Script_Arabic}, QStringLiteral("Noto Sans Arabic")},
        {{QChar::Script_Hebrew}, QStringLiteral("Noto Sans Hebrew")},
        {{QChar::Script_Han, QChar::Script_Hiragana, QChar::Script_Katakana}, QStringLiteral("Noto Sans CJK JP")},
    };
    return table;
}

// The entry of scriptFaceTable whose script a character's letter or mark is in, if any. Text
// below the Hebrew block (Latin, Greek, Cyrillic) is none.
const ScriptFace *scriptFaceOf(char32_t c)
{
    if (c < 0x0590 || !(QChar::isLetter(c) || QChar::isMark(c)))
        return nullptr;
    const QChar::Script script = QChar::script(c);
    for (const ScriptFace &entry : scriptFaceTable()) {
        if (entry.scripts.contains(script))
            return &entry;
    }
    return nullptr;
}

// Calls visit(entry, start, length) for each character of a text in a script with a face of its own.
template<typename Visit>
void forEachScriptFaceCharacter(QStringView text, Visit visit)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (unit < 0x0590)
            continue;
        qsizetype length = 1;
        char32_t c = unit;
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(unit, text.at(i + 1).unicode());
            length = 2;
        }
        if (const ScriptFace *entry = scriptFaceOf(c))
            visit(*entry, i, length);
        i += length - 1;
    }
}

// Whether a text holds a letter of a script with a face of its own (scriptFaceTable).
bool wantsScriptFace(const QString &text)
{
    bool wants = false;
    forEachScriptFaceCharacter(text, [&wants](const ScriptFace &, qsizetype, qsizetype) { wants = true; });
    return wants;
}

// The faces of the scripts a text holds letters of, in the table's order.
QStringList scriptFacesOf(const QString &text)
{
    QStringList faces;
    forEachScriptFaceCharacter(text, [&faces](const ScriptFace &entry, qsizetype, qsizetype) {
        if (!faces.contains(entry.face))
            faces << entry.face;
    });
    return faces;
}

QFont newTwipsFont(const FontSpec &spec)
{
    QFont font(spec.name);
    font.setPixelSize(std::max(1, int(std::lround(spec.size * twipsPerPoint))));
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setStrikeOut(spec.strikeout);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

// The font's tables as HarfBuzz asks for them, each copied out of the raw font once asked for.
hb_blob_t *rawFontTable(hb_face_t *, hb_tag_t tag, void *rawFont)
{
    char name[4];
    hb_tag_to_string(tag, name);
    auto *table = new QByteArray(static_cast<const QRawFont *>(rawFont)->fontTable(name));
    return hb_blob_create(table->constData(), static_cast<unsigned>(table->size()), HB_MEMORY_MODE_READONLY, table,
                          [](void *kept) { delete static_cast<QByteArray *>(kept); });
}

// The feature tags of one of the font's OpenType layout tables (GSUB or GPOS).
QList<QByteArray> layoutFeatureTags(hb_face_t *face, hb_tag_t table)
{
    QList<QByteArray> tags;
    std::array<hb_tag_t, 32> page;
    unsigned start = 0;
    for (;;) {
        unsigned count = unsigned(page.size());
        hb_ot_layout_table_get_feature_tags(face, table, start, &count, page.data());
        for (unsigned i = 0; i < count; ++i) {
            char name[4];
            hb_tag_to_string(page[i], name);
            tags.append(QByteArray(name, 4));
        }
        if (count < page.size())
            return tags;
        start += count;
    }
}

// Whether a line of Latin letters, digits and signs is as wide in this font as its characters'
// advances add up: true where the font has none of the substitutions or positionings that shaping
// applies to Latin text by default, kerning aside (it is off). Ligatures and contextual forms, where
// a font has them, make a line narrower or wider than its characters, by more than a few per cent
// in some fonts.
bool shapesAsAdvancesAddUp(const QFont &font)
{
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid())
        return false;
    static const QList<QByteArray> substitutions{"rvrn", "ltra", "ltrm", "locl", "rlig", "calt", "clig", "liga", "rclt"};
    static const QList<QByteArray> positionings{"curs", "dist"};
    const std::unique_ptr<hb_face_t, decltype(&hb_face_destroy)> face(
        hb_face_create_for_tables(rawFontTable, const_cast<QRawFont *>(&raw), nullptr), hb_face_destroy);
    const auto hasAny = [&face](hb_tag_t table, const QList<QByteArray> &features) {
        const QList<QByteArray> tags = layoutFeatureTags(face.get(), table);
        return std::any_of(tags.cbegin(), tags.cend(), [&features](const QByteArray &tag) { return features.contains(tag); });
    };
    return !hasAny(HB_OT_TAG_GSUB, substitutions) && !hasAny(HB_OT_TAG_GPOS, positionings);
}

// One font's metrics, with the widths of the texts measured in it: a report measures the same
// captions, cities and amounts again and again, and shaping a text costs far more than looking
// its width up.
class MeasuredFont
{
public:
    explicit MeasuredFont(const FontSpec &fontSpec)
        : spec(fontSpec), font(newTwipsFont(fontSpec)), metrics(font), height(metrics.height()),
          ascent(metrics.ascent()), spacing(metrics.lineSpacing()), m_advancesAddUp(shapesAsAdvancesAddUp(font))
    {
    }

    // The font a text is drawn in: the report's face, followed by the script faces where the text
    // holds a letter of their scripts.
    const QFont &fontFor(const QString &text)
    {
        const Scripted *scripted = scriptedFor(text);
        return scripted ? scripted->font : font;
    }
    // Whether the report's face and its stand-ins draw the text's letters of a script with a face
    // of its own in more than one face: its letters then do not join across the faces. (Its digits
    // and signs may come from another face without harm.)
    bool drawnInSeveralFaces(const QString &text)
    {
        if (const auto known = m_severalFaces.constFind(text); known != m_severalFaces.cend())
            return *known;
        const bool several = drawsScriptInSeveralFaces(font, text);
        if (m_severalFaces.size() >= maxWidthsKept)
            m_severalFaces.clear();
        m_severalFaces.insert(text, several);
        return several;
    }

    const QFontMetricsF &metricsFor(const QString &text)
    {
        const Scripted *scripted = scriptedFor(text);
        return scripted ? scripted->metrics : metrics;
    }

    double advance(const QString &text)
    {
        if (const std::optional<double> sum = exactSumOfAdvances(text))
            return *sum;
        // A long text (a note, a letter's paragraph) is seldom measured twice: keeping it would
        // only hold its characters.
        const QFontMetricsF &measuring = metricsFor(text);
        if (text.size() > longestTextKept)
            return measuring.horizontalAdvance(text);
        const auto found = m_widths.constFind(text);
        if (found != m_widths.cend())
            return *found;
        // Bounded: a report of a hundred thousand names keeps the recent ones, not every one.
        if (m_widths.size() >= maxWidthsKept)
            m_widths.clear();
        const double width = measuring.horizontalAdvance(text);
        m_widths.insert(text, width);
        return width;
    }

    // Whether text surely fits width, or surely does not, without shaping it: for Latin letters,
    // digits and signs the shaped width (kerning is off) is the sum of the characters' advances,
    // exactly in a font without ligatures or contextual forms, give or take a few per cent in a font
    // with them. There texts near the limit are measured, as are texts of any other script.
    enum class Fit { Surely, SurelyNot, Unsure };
    Fit fitWithoutShaping(const QString &text, double width)
    {
        const std::optional<double> sum = sumOfAdvances(text);
        if (!sum)
            return Fit::Unsure;
        if (m_advancesAddUp)
            return *sum > width ? Fit::SurelyNot : Fit::Surely;
        return fitOfAdvances(*sum, width);
    }

    // Whether text is wider than width: shaped only where its characters' advances leave it open.
    bool tooWide(const QString &text, double width)
    {
        switch (fitWithoutShaping(text, width)) {
        case Fit::Surely: return false;
        case Fit::SurelyNot: return true;
        case Fit::Unsure: break;
        }
        return advance(text) > width;
    }

    // The paragraph broken into the lines the text layout makes of it, each with as many pieces as
    // fit width, without laying it out: the places to break are the layout's own (after every run
    // of blanks, and elsewhere where the line breaking rules of Unicode allow: after a hyphen
    // between letters, after a zero-width space and so on), and every line surely fits with its pieces
    // and surely not with the next (added up from the characters' advances, or shaped where the
    // sum leaves it open). False, with no line added, where that is not sure (a character outside
    // the Latin letters, digits and common signs, a piece alone too wide for the line); the
    // paragraph is then laid out. Zero-width spaces are places to break only: no line keeps one.
    bool wrapWithoutShaping(const QString &paragraph, double width, QStringList &lines)
    {
        const qsizetype length = paragraph.size();
        if (length == 0 || paragraph.at(0) == u' ')
            return false;
        // The characters' advances added up to each place in the paragraph.
        QVarLengthArray<double, 256> sums(length + 1);
        sums[0] = 0;
        bool breaksOnlyAfterBlanks = true;
        for (qsizetype i = 0; i < length; ++i) {
            const char16_t u = paragraph.at(i).unicode();
            if (!breaksAsTheRulesSay(u))
                return false;
            breaksOnlyAfterBlanks = breaksOnlyAfterBlanks && !opensAPlaceToBreak(u);
            sums[i + 1] = sums[i] + (u == zeroWidthSpace ? 0.0 : charAdvance(u));
        }
        struct Span
        {
            qsizetype start;
            qsizetype end;
        };
        QVarLengthArray<Span, 8> spans;
        const auto lineFit = [&](qsizetype start, qsizetype end) {
            return lineFitOf(QStringView(paragraph).mid(start, end - start), sums[end] - sums[start], width);
        };
        qsizetype lineStart = 0;
        qsizetype lineEnd = -1; // the end of the last piece on the line so far, its blanks left out
        // The rules are read only for a paragraph with a character that may open a place to break.
        std::optional<QTextBoundaryFinder> rules;
        if (!breaksOnlyAfterBlanks)
            rules.emplace(QTextBoundaryFinder::Line, paragraph);
        qsizetype ruleBreak = rules ? 0 : -1;
        for (qsizetype pieceStart = 0; pieceStart < length;) {
            while (rules && ruleBreak >= 0 && ruleBreak <= pieceStart)
                ruleBreak = rules->toNextBoundary();
            const qsizetype nextRuleBreak = ruleBreak < 0 ? length : ruleBreak;
            qsizetype end = pieceStart;
            while (end < nextRuleBreak && paragraph.at(end) != u' ')
                ++end;
            qsizetype pieceEnd = end;
            while (pieceEnd < length && paragraph.at(pieceEnd) == u' ')
                ++pieceEnd;
            if (end == pieceStart)
                return false;
            Fit fit = lineFit(lineStart, end);
            if (fit == Fit::SurelyNot && lineEnd >= 0) {
                spans.append(Span{lineStart, lineEnd});
                lineStart = pieceStart;
                fit = lineFit(lineStart, end);
            }
            // Not sure, or a piece alone too wide for the line, which the layout breaks within it.
            if (fit != Fit::Surely)
                return false;
            lineEnd = end;
            pieceStart = pieceEnd;
        }
        if (lineEnd < 0)
            return false;
        spans.append(Span{lineStart, lineEnd});
        for (const Span &span : spans)
            lines.append(paragraph.mid(span.start, span.end - span.start).remove(QChar(zeroWidthSpace)));
        return true;
    }

    const FontSpec spec;
    // One font object for these font settings: its copies share the font engine it found, where a font made
    // anew looks the engine up again at its first measure or draw.
    const QFont font;
    const QFontMetricsF metrics;
    const double height;
    const double ascent;
    const double spacing;

private:
    static constexpr qsizetype maxWidthsKept = 1 << 13;
    static constexpr qsizetype longestTextKept = 200;
    static constexpr double fitMargin = 0.05;

    static Fit fitOfAdvances(double sum, double width)
    {
        if (sum * (1.0 + fitMargin) + 1.0 <= width)
            return Fit::Surely;
        if (sum * (1.0 - fitMargin) - 1.0 > width)
            return Fit::SurelyNot;
        return Fit::Unsure;
    }

    // Whether a line of words, its characters' advances adding up to sum, fits width as the text
    // layout finds: with room for its last glyph's reach past its advance (an italic f's), which
    // the layout keeps at a line's end. Shaped where the sum leaves it open.
    Fit lineFitOf(QStringView line, double sum, double width)
    {
        // A line broken at a zero-width space ends with it: the glyph before it reaches furthest.
        while (line.size() > 1 && line.back() == QChar(zeroWidthSpace))
            line.chop(1);
        const double reach = charOverhang(line.back().unicode());
        if (!m_advancesAddUp) {
            const Fit bySum = fitOfAdvances(sum, width);
            if (bySum == Fit::SurelyNot || (bySum == Fit::Surely && fitOfAdvances(sum, width - reach) == Fit::Surely))
                return bySum;
        }
        const double shaped = m_advancesAddUp ? sum : advance(line.toString().remove(QChar(zeroWidthSpace)));
        if (shaped + reach + 1.0 <= width)
            return Fit::Surely;
        if (shaped - 1.0 > width)
            return Fit::SurelyNot;
        return Fit::Unsure;
    }

    // Latin letters, digits, the blank and the signs of names, addresses, phone numbers and e-mail
    // addresses, whose advances add up to their shaped width and which break where the rules of
    // line breaking say; a zero-width space (a place to break, drawn as nothing) too. A tab or a
    // no-break space is laid out.
    static bool breaksAsTheRulesSay(char16_t u)
    {
        if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9'))
            return true;
        switch (u) {
        case u' ':
        case u'.':
        case u',':
        case u'\'':
        case u'&':
        case u'#':
        case u'(':
        case u')':
        case u'@':
        case u'-':
        case u';':
        case u':':
        case u'/':
        case u'_':
        case zeroWidthSpace:
            return true;
        default:
            break;
        }
        return u >= 0xc0 && u < 0x180 && u != 0xd7 && u != 0xf7;
    }

    // Of those, the ones beside which the rules may break other than after a blank.
    static bool opensAPlaceToBreak(char16_t u)
    {
        return u == u'@' || u == u'-' || u == u';' || u == u':' || u == u'/' || u == u'_' || u == zeroWidthSpace;
    }

    // The characters' advances added up, where every one is a Latin letter, digit or sign: one of
    // the first 0x250 code points but the controls and the soft hyphen.
    std::optional<double> sumOfAdvances(const QString &text)
    {
        double sum = 0;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            const bool simple = (u >= 0x20 && u < 0x7f) || (u >= 0xa0 && u < 0x250 && u != 0xad);
            if (!simple)
                return std::nullopt;
            sum += charAdvance(u);
        }
        return sum;
    }

    // The text's shaped width without shaping it, where the font shapes such a text as its
    // characters' advances add up.
    std::optional<double> exactSumOfAdvances(const QString &text)
    {
        return m_advancesAddUp ? sumOfAdvances(text) : std::nullopt;
    }

    // A character's advance, known once measured: one of the first 0x250 code points.
    double charAdvance(char16_t u)
    {
        double &known = m_charAdvances[u];
        if (known < 0)
            known = metrics.horizontalAdvance(QChar(u));
        return known;
    }

    // How far a character's glyph reaches past its advance, 0 for most: one of the first 0x250
    // code points.
    double charOverhang(char16_t u)
    {
        double &known = m_charOverhangs[u];
        if (known < 0)
            known = std::max(0.0, -metrics.rightBearing(QChar(u)));
        return known;
    }

    const bool m_advancesAddUp;
    struct Scripted
    {
        QFont font;
        QFontMetricsF metrics;
    };
    // The report's face followed by the faces of the scripts a text holds, by those faces: made
    // when a text first asks for them.
    std::map<QStringList, Scripted> m_scripted;

    // The report's face followed by the faces of the text's scripts, where the report's face and
    // its stand-ins draw a script of the text from several faces; else null (the report's font).
    const Scripted *scriptedFor(const QString &text)
    {
        if (!wantsScriptFace(text) || !drawnInSeveralFaces(text))
            return nullptr;
        const QStringList faces = scriptFacesOf(text);
        auto found = m_scripted.find(faces);
        if (found == m_scripted.end()) {
            QFont scripted(font);
            scripted.setFamilies(QStringList{spec.name} + faces);
            found = m_scripted.try_emplace(faces, Scripted{scripted, QFontMetricsF(scripted)}).first;
        }
        return &found->second;
    }
    QHash<QString, bool> m_severalFaces;
    QHash<QString, double> m_widths;
    std::array<double, 0x250> m_charAdvances = filledWith(-1.0);
    std::array<double, 0x250> m_charOverhangs = filledWith(-1.0);

    static std::array<double, 0x250> filledWith(double value)
    {
        std::array<double, 0x250> all;
        all.fill(value);
        return all;
    }
};

// The fonts measured so far, the one asked for last first in line.
class MetricsCache
{
public:
    MeasuredFont &get(const FontSpec &spec)
    {
        if (m_last && m_last->spec == spec)
            return *m_last;
        for (const auto &font : m_fonts) {
            if (font->spec == spec) {
                m_last = font.get();
                return *m_last;
            }
        }
        m_fonts.push_back(std::make_unique<MeasuredFont>(spec));
        m_last = m_fonts.back().get();
        return *m_last;
    }

private:
    std::vector<std::unique_ptr<MeasuredFont>> m_fonts;
    MeasuredFont *m_last = nullptr;
};

MetricsCache &cache()
{
    static MetricsCache instance;
    return instance;
}

// The text's lines between line ends (CR LF, LF or CR); a line end at the very end adds no line.
QStringList paragraphsOf(const QString &text)
{
    // Where each line starts and ends, found in one pass, so that the list is made at its size.
    const qsizetype length = text.size();
    QVarLengthArray<std::pair<qsizetype, qsizetype>, 8> spans;
    qsizetype start = 0;
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        spans.append({start, i});
        if (c == QLatin1Char('\r') && i + 1 < length && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < length || spans.isEmpty())
        spans.append({start, length});
    QStringList paragraphs;
    paragraphs.reserve(spans.size());
    for (const auto &[from, to] : spans)
        paragraphs.append(text.mid(from, to - from));
    return paragraphs;
}

QString withoutTrailingBlanks(QString line)
{
    while (!line.isEmpty() && line.back().isSpace())
        line.chop(1);
    return line;
}


// An e-mail address or web name too wide for the line breaks before one of its dots or its '@'
// rather than anywhere: each word wider than width gets a zero-width space at those places.
// Narrower words keep their dots whole ("J.R.R." never breaks while it fits).
QString withAddressBreaks(const QString &paragraph, MeasuredFont &measured, double width)
{
    QString marked;
    marked.reserve(paragraph.size() + 8);
    qsizetype start = 0;
    while (start < paragraph.size()) {
        qsizetype end = start;
        while (end < paragraph.size() && !paragraph.at(end).isSpace())
            ++end;
        const QString word = paragraph.mid(start, end - start);
        if (measured.tooWide(word, width)) {
            for (qsizetype i = 0; i < word.size(); ++i) {
                const QChar c = word.at(i);
                if (i > 0 && i + 1 < word.size() && (c == QLatin1Char('.') || c == QLatin1Char('@')))
                    marked += QChar(zeroWidthSpace);
                marked += c;
            }
        } else {
            marked += word;
        }
        while (end < paragraph.size() && paragraph.at(end).isSpace())
            marked += paragraph.at(end++);
        start = end;
    }
    return marked;
}

} // namespace

QFont twipsFont(const FontSpec &spec)
{
    return cache().get(spec).font;
}

bool drawsScriptInSeveralFaces(const QFont &font, const QString &text)
{
    if (!wantsScriptFace(text))
        return false;
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    // The faces each script (or set of scripts a word mixes) is drawn from.
    QHash<const ScriptFace *, QSet<QString>> faces;
    bool several = false;
    forEachScriptFaceCharacter(text, [&](const ScriptFace &entry, qsizetype start, qsizetype length) {
        QSet<QString> &drawing = faces[&entry];
        for (const QGlyphRun &run : layout.glyphRuns(int(start), int(length)))
            drawing.insert(run.rawFont().familyName());
        several = several || drawing.size() > 1;
    });
    return several;
}

QFont fontDrawingScriptInOneFace(const QFont &font, const QString &text)
{
    if (!drawsScriptInSeveralFaces(font, text))
        return font;
    // The face the font stands for by name: a generic name ("Sans Serif") is no family of the font
    // list, and the face after it would take its place for every letter.
    const QStringList own{QFontInfo(font).family()};
    const QStringList scripts = scriptFacesOf(text);
    QFont after(font);
    after.setFamilies(own + scripts);
    if (!drawsScriptInSeveralFaces(after, text))
        return after;
    // The font's own face has some of the script's letters: only a face put before it draws them
    // all. It takes what it lacks (Latin, Hebrew) from the font's face still.
    QFont before(font);
    before.setFamilies(scripts + own);
    return before;
}

QFont twipsFont(const FontSpec &spec, const QString &text)
{
    return cache().get(spec).fontFor(text);
}

const QFontMetricsF &twipsMetrics(const FontSpec &spec)
{
    return cache().get(spec).metrics;
}

double lineWidth(const QString &line, const FontSpec &spec)
{
    return cache().get(spec).advance(line);
}

double textWidth(const QString &text, const FontSpec &spec)
{
    MeasuredFont &measured = cache().get(spec);
    double widest = 0;
    for (const QString &line : paragraphsOf(text))
        widest = std::max(widest, measured.advance(line));
    return widest;
}

double textHeight(const FontSpec &spec)
{
    return cache().get(spec).height;
}

double lineSpacing(const FontSpec &spec)
{
    return cache().get(spec).spacing;
}

double textAscent(const FontSpec &spec)
{
    return cache().get(spec).ascent;
}

QStringList breakLines(const QString &text, const FontSpec &spec, double width)
{
    if (text.isEmpty())
        return {};
    MeasuredFont &measured = cache().get(spec);
    const auto fits = [&measured, width](const QString &line) { return width <= 0 || !measured.tooWide(line, width); };
    const bool plain = !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'));
    if (plain && fits(text))
        return {text};

    QStringList paragraphs = paragraphsOf(text);
    const auto firstTooWide = std::find_if_not(paragraphs.cbegin(), paragraphs.cend(), fits);
    if (firstTooWide == paragraphs.cend())
        return paragraphs;
    QStringList lines;
    lines.reserve(paragraphs.size() + 2);
    for (auto it = paragraphs.cbegin(); it != paragraphs.cend(); ++it) {
        const QString &paragraph = *it;
        if (it < firstTooWide || (it > firstTooWide && fits(paragraph))) {
            lines.append(paragraph);
            continue;
        }
        const QString marked = withAddressBreaks(paragraph, measured, width);
        if (width > 0 && measured.wrapWithoutShaping(marked, width, lines))
            continue;
        QTextLayout layout(marked, measured.font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines.append(withoutTrailingBlanks(marked.mid(line.textStart(), line.textLength()).remove(QChar(zeroWidthSpace))));
        }
        layout.endLayout();
    }
    return lines;
}

namespace {

// A word of a text: what stands between two places where a line may break, without its blanks.
struct TextWord
{
    qsizetype start;
    qsizetype length;
};

QList<TextWord> textWords(const QString &text)
{
    QList<TextWord> words;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    qsizetype start = 0;
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) {
        qsizetype end = at;
        while (end > start && text.at(end - 1).isSpace())
            --end;
        if (end > start)
            words.append({start, end - start});
        start = at;
    }
    return words;
}

// An address breaks at its dots and slashes (breakLines), not as a word.
bool isAddressWord(QStringView word)
{
    return word.contains(QLatin1Char('@')) || word.contains(QLatin1String("://")) || word.startsWith(QLatin1String("www."));
}

} // namespace

WholeWordLines breakLinesWhole(const QString &text, const FontSpec &spec, double width)
{
    WholeWordLines out{{}, spec};
    if (text.isEmpty())
        return out;
    if (width <= 0 || textWidth(text, spec) <= width) {
        out.lines = breakLines(text, spec, width);
        return out;
    }
    QList<TextWord> words = textWords(text);
    words.removeIf([&text](const TextWord &word) { return isAddressWord(QStringView(text).sliced(word.start, word.length)); });
    const auto tooWide = [&text, width](const TextWord &word, const FontSpec &font) {
        return lineWidth(text.mid(word.start, word.length), font) > width + 0.01;
    };
    const auto anyTooWide = [&](const FontSpec &font) {
        return std::any_of(words.cbegin(), words.cend(), [&](const TextWord &word) { return tooWide(word, font); });
    };
    while (out.font.size - 0.5 >= smallestWholeWordSize - 0.001 && anyTooWide(out.font))
        out.font.size -= 0.5;
    QString shown = text;
    // from the last word back, so that the earlier words keep their places
    for (auto word = words.crbegin(); word != words.crend(); ++word) {
        if (tooWide(*word, out.font))
            shown.replace(word->start, word->length,
                          cache().get(out.font).metricsFor(text).elidedText(text.mid(word->start, word->length), Qt::ElideRight, width));
    }
    out.lines = breakLines(shown, out.font, width);
    return out;
}

int TwipsDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
    case PdmHeight:
        return int(Twips::perInch) * 100;
    case PdmWidthMM:
    case PdmHeightMM:
        return 2540;
    case PdmNumColors:
        return std::numeric_limits<int>::max();
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return int(Twips::perInch);
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    }
    return 0;
}

const TwipsDevice &twipsDevice()
{
    static const TwipsDevice device;
    return device;
}

} // namespace ReportDoc
