/*
 * Turns RTF or plain text into HTML for Qt's rich text classes. One pass over the RTF gathers
 * paragraphs made of equally formatted runs; the formatting state is copied at each opening brace
 * and brought back at the closing one. A second step writes the paragraphs out. Runs hold font and
 * colour numbers, which are looked up in that second step, once both tables have been read.
 * Content that already begins with a tag is handed back as it is.
 */
#include "reportdoc/richtext.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QSet>

namespace ReportDoc {

namespace {

// Characters share a run as long as these members compare equal, so a new attribute has to be a
// member here to split runs. The defaults are also what \plain goes back to.
struct CharFormat
{
    // With -1 no \f has been read, and style() takes the font of \deff.
    int font = -1;
    // Sizes count in half points, so 24 is 12 points.
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int color = 0;
    bool operator==(const CharFormat &) const = default;
};

// What a closing brace undoes. The whole of it is copied at an opening brace, so the bold of {\b
// word} is gone after the group.
struct GroupState
{
    CharFormat format;
    QString align = QStringLiteral("left");
    int unicodeSkip = 1;
    // An inner group starts with the destination of the one around it, so a skipped group is
    // skipped with the groups inside it.
    enum class Dest { Text, FontTable, ColorTable, Skip } dest = Dest::Text;
};

struct Run
{
    CharFormat format;
    // Markup that is already escaped; render() copies it into the page unchanged.
    QString html;
};

struct Paragraph
{
    QString align = QStringLiteral("left");
    QList<Run> runs;
};

// The characters 0x80-0x9F of the Windows Western code page; the rest of it is Latin-1.
QChar windowsWestern(uchar byte)
{
    // Indexed by the byte less 0x80, so the 32 entries must keep their order.
    static const char16_t high[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                      0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    if (byte >= 0x80 && byte < 0xA0)
        return QChar(high[byte - 0x80]);
    return QChar(byte);
}

QString escapeHtml(QChar c)
{
    switch (c.unicode()) {
    case '<':
        return QStringLiteral("&lt;");
    case '>':
        return QStringLiteral("&gt;");
    case '&':
        return QStringLiteral("&amp;");
    case '"':
        return QStringLiteral("&quot;");
    default:
        return QString(c);
    }
}

// Local to this source and separate from the class of the same name in rtf.h. Including that
// header here would make the name ambiguous in rtfToHtml().
class RtfReader
{
public:
    explicit RtfReader(const QString &rtf) : m_rtf(rtf) {}

    QString html()
    {
        parse();
        return render();
    }

private:
    // Each turn of the loop takes one brace, line end, character or control word and moves i past
    // it. Formatting stays in state, while paragraphs and tables go to the members and are not
    // undone by a closing brace.
    void parse()
    {
        // text(), append() and setAlign() work on the last paragraph, so one must be there before
        // the first character.
        m_paragraphs.append(Paragraph());
        GroupState state;
        QList<GroupState> stack;
        int skipChars = 0; // characters still to drop after a \u
        const qsizetype n = m_rtf.size();
        for (qsizetype i = 0; i < n;) {
            const QChar c = m_rtf.at(i);
            if (c == QLatin1Char('{')) {
                stack.append(state);
                ++i;
                continue;
            }
            if (c == QLatin1Char('}')) {
                // Stores a font name that ended without its semicolon; this has to come before the
                // outer state replaces the font table as destination.
                if (state.dest == GroupState::Dest::FontTable && !m_fontName.isEmpty())
                    finishFont();
                // A closing brace too many leaves the state as it is.
                if (!stack.isEmpty())
                    state = stack.takeLast();
                ++i;
                continue;
            }
            // Line ends in RTF source are layout of the source; paragraphs come from \par.
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                ++i;
                continue;
            }
            if (c != QLatin1Char('\\')) {
                if (skipChars > 0)
                    --skipChars;
                else
                    text(state, c);
                ++i;
                continue;
            }
            // A control word or symbol.
            if (i + 1 >= n)
                break;
            const QChar next = m_rtf.at(i + 1);
            if (next == QLatin1Char('\'')) {
                // For \'e9 this gives 14 * 16 + 9 = 233, which is é.
                const uchar byte = uchar(m_rtf.mid(i + 2, 2).toUInt(nullptr, 16));
                i += 4;
                if (skipChars > 0)
                    --skipChars;
                else
                    text(state, windowsWestern(byte));
                continue;
            }
            if (!next.isLetter()) {
                // A backslash with a single symbol. \* marks a group a reader may ignore, and here
                // the group is skipped whatever word follows. An escaped line end counts as \par,
                // and symbols not listed drop out.
                i += 2;
                if (next == QLatin1Char('*'))
                    state.dest = GroupState::Dest::Skip;
                else if (next == QLatin1Char('~'))
                    text(state, QChar(0x00A0));
                else if (next == QLatin1Char('_'))
                    text(state, QLatin1Char('-'));
                else if (next == QLatin1Char('\\') || next == QLatin1Char('{') || next == QLatin1Char('}'))
                    text(state, next);
                else if (next == QLatin1Char('\n') || next == QLatin1Char('\r'))
                    paragraph(state);
                continue;
            }
            // A word is letters, an optional number and one optional space that belongs to it:
            // \fs28 Text sets 14 points, and the text begins at the T.
            qsizetype j = i + 1;
            while (j < n && m_rtf.at(j).isLetter())
                ++j;
            const QString word = m_rtf.mid(i + 1, j - i - 1);
            bool hasParam = false;
            int param = 0;
            qsizetype k = j;
            if (k < n && (m_rtf.at(k) == QLatin1Char('-') || m_rtf.at(k).isDigit())) {
                ++k;
                while (k < n && m_rtf.at(k).isDigit())
                    ++k;
                // For a lone minus or a number beyond int, toInt() clears hasParam, and the word
                // counts as one without a number.
                param = m_rtf.mid(j, k - j).toInt(&hasParam);
            }
            if (k < n && m_rtf.at(k) == QLatin1Char(' '))
                ++k;
            i = k;
            if (word == QLatin1String("u") && hasParam) {
                text(state, QChar(char16_t(param < 0 ? param + 65536 : param)));
                skipChars = state.unicodeSkip;
                continue;
            }
            control(state, word, hasParam, param);
        }
    }

    void control(GroupState &state, const QString &word, bool hasParam, int param)
    {
        // Destinations with nothing for the page. Skip lasts until the closing brace brings back
        // the state from before the group.
        static const QSet<QString> skipped = {
            QStringLiteral("stylesheet"), QStringLiteral("info"), QStringLiteral("pict"),
            QStringLiteral("header"), QStringLiteral("footer"), QStringLiteral("headerl"),
            QStringLiteral("headerr"), QStringLiteral("headerf"), QStringLiteral("footerl"),
            QStringLiteral("footerr"), QStringLiteral("footerf"), QStringLiteral("footnote"),
            QStringLiteral("object"), QStringLiteral("listtable"), QStringLiteral("listoverridetable"),
            QStringLiteral("rsidtbl"), QStringLiteral("xmlnstbl"), QStringLiteral("themedata"),
            QStringLiteral("colorschememapping"), QStringLiteral("latentstyles"), QStringLiteral("datastore"),
            QStringLiteral("generator"), QStringLiteral("fldinst"), QStringLiteral("bkmkstart"),
            QStringLiteral("bkmkend"), QStringLiteral("filetbl"), QStringLiteral("revtbl")};
        if (skipped.contains(word)) {
            state.dest = GroupState::Dest::Skip;
            return;
        }
        if (state.dest == GroupState::Dest::Skip)
            return;
        // \b and \b1 switch on, \b0 switches off.
        const bool on = !hasParam || param != 0;
        CharFormat &f = state.format;
        // The table destinations come before the formatting words, because \f numbers an entry
        // inside the font table but selects a font in the text.
        if (word == QLatin1String("fonttbl"))
            state.dest = GroupState::Dest::FontTable;
        else if (word == QLatin1String("colortbl")) {
            state.dest = GroupState::Dest::ColorTable;
            // A second colour table replaces the first instead of continuing its numbering.
            m_colors.clear();
            m_red = m_green = m_blue = 0;
        } else if (state.dest == GroupState::Dest::FontTable) {
            if (word == QLatin1String("f")) {
                // The next \f also ends an entry that had no semicolon, before the number changes.
                if (!m_fontName.isEmpty())
                    finishFont();
                m_fontNumber = param;
            }
        } else if (state.dest == GroupState::Dest::ColorTable) {
            if (word == QLatin1String("red"))
                m_red = param;
            else if (word == QLatin1String("green"))
                m_green = param;
            else if (word == QLatin1String("blue"))
                m_blue = param;
        } else if (word == QLatin1String("deff"))
            m_defaultFont = param;
        else if (word == QLatin1String("par"))
            paragraph(state);
        else if (word == QLatin1String("line"))
            append(state, QStringLiteral("<br/>"));
        else if (word == QLatin1String("tab"))
            append(state, QStringLiteral("&#9;"));
        else if (word == QLatin1String("b"))
            f.bold = on;
        else if (word == QLatin1String("i"))
            f.italic = on;
        else if (word == QLatin1String("ul"))
            f.underline = on;
        else if (word == QLatin1String("ulnone"))
            f.underline = false;
        else if (word == QLatin1String("strike"))
            f.strike = on;
        else if (word == QLatin1String("fs") && hasParam)
            f.halfPoints = param;
        else if (word == QLatin1String("f") && hasParam)
            f.font = param;
        else if (word == QLatin1String("cf") && hasParam)
            f.color = param;
        else if (word == QLatin1String("plain"))
            f = CharFormat();
        else if (word == QLatin1String("pard"))
            setAlign(state, QStringLiteral("left"));
        else if (word == QLatin1String("ql"))
            setAlign(state, QStringLiteral("left"));
        else if (word == QLatin1String("qr"))
            setAlign(state, QStringLiteral("right"));
        else if (word == QLatin1String("qc"))
            setAlign(state, QStringLiteral("center"));
        else if (word == QLatin1String("qj"))
            setAlign(state, QStringLiteral("justify"));
        else if (word == QLatin1String("uc") && hasParam)
            state.unicodeSkip = param;
        else if (word == QLatin1String("emdash"))
            text(state, QChar(0x2014));
        else if (word == QLatin1String("endash"))
            text(state, QChar(0x2013));
        else if (word == QLatin1String("bullet"))
            text(state, QChar(0x2022));
        else if (word == QLatin1String("lquote"))
            text(state, QChar(0x2018));
        else if (word == QLatin1String("rquote"))
            text(state, QChar(0x2019));
        else if (word == QLatin1String("ldblquote"))
            text(state, QChar(0x201C));
        else if (word == QLatin1String("rdblquote"))
            text(state, QChar(0x201D));
    }

    // Alignment belongs to the whole paragraph, so a word that comes after some of its text still
    // changes it; the state carries it on to the paragraphs that follow.
    void setAlign(GroupState &state, const QString &align)
    {
        state.align = align;
        m_paragraphs.last().align = align;
    }

    void text(GroupState &state, QChar c)
    {
        switch (state.dest) {
        case GroupState::Dest::Skip:
            return;
        case GroupState::Dest::FontTable:
            if (c == QLatin1Char(';'))
                finishFont();
            else
                m_fontName += c;
            return;
        case GroupState::Dest::ColorTable:
            if (c == QLatin1Char(';')) {
                // In {\colortbl;\red255\green0\blue0;} the first semicolon adds black as entry 0
                // and the second adds red as entry 1, so \cf1 is red. Resetting the components
                // keeps one entry from leaking into the next.
                m_colors.append(QColor(m_red, m_green, m_blue));
                m_red = m_green = m_blue = 0;
            }
            return;
        case GroupState::Dest::Text:
            break;
        }
        if (c == QLatin1Char('\t')) {
            append(state, QStringLiteral("&#9;"));
            return;
        }
        append(state, escapeHtml(c));
    }

    // Expects escaped text or a tag. Anything outside the text destination is dropped here, which
    // covers \tab and \line inside tables and skipped groups.
    void append(GroupState &state, const QString &html)
    {
        if (state.dest != GroupState::Dest::Text)
            return;
        Paragraph &p = m_paragraphs.last();
        // The alignment is taken again with the first content, since a closing brace may have
        // changed it after the paragraph began.
        if (p.runs.isEmpty())
            p.align = state.align;
        if (p.runs.isEmpty() || !(p.runs.last().format == state.format))
            p.runs.append(Run{state.format, QString()});
        p.runs.last().html += html;
    }

    // Ends the current paragraph and opens the next one with the alignment now in force.
    void paragraph(GroupState &state)
    {
        if (state.dest != GroupState::Dest::Text)
            return;
        // A paragraph with content keeps its own alignment. In {\qc Title}\par the brace has
        // already brought back left, yet the title stays centred.
        m_paragraphs.last().align = m_paragraphs.last().runs.isEmpty() ? state.align : m_paragraphs.last().align;
        // The empty run keeps the format of a blank line and tells it apart from the unused last
        // paragraph, which render() removes.
        if (m_paragraphs.last().runs.isEmpty())
            m_paragraphs.last().runs.append(Run{state.format, QString()});
        m_paragraphs.append(Paragraph());
        m_paragraphs.last().align = state.align;
    }

    void finishFont()
    {
        m_fonts.insert(m_fontNumber, m_fontName.trimmed());
        m_fontName.clear();
    }

    // Looks up the numbers of a run. A font missing from the table gives an empty name and no
    // font-family.
    QString style(const CharFormat &f) const
    {
        QString css;
        const QString family = m_fonts.value(f.font >= 0 ? f.font : m_defaultFont);
        if (!family.isEmpty())
            css += QStringLiteral("font-family:'%1';").arg(family);
        // Dividing by 2.0 keeps half sizes: 21 becomes 10.5pt.
        css += QStringLiteral("font-size:%1pt;").arg(f.halfPoints / 2.0);
        if (f.bold)
            css += QStringLiteral("font-weight:bold;");
        if (f.italic)
            css += QStringLiteral("font-style:italic;");
        // Both lines go into one declaration, as a second text-decoration would replace the first.
        if (f.underline || f.strike)
            css += QStringLiteral("text-decoration:%1%2;")
                       .arg(f.underline ? QStringLiteral("underline ") : QString(),
                            f.strike ? QStringLiteral("line-through") : QString());
        // Entry 0 and numbers past the table set no colour.
        if (f.color > 0 && f.color < m_colors.size())
            css += QStringLiteral("color:%1;").arg(m_colors.at(f.color).name());
        return css;
    }

    QString render() const
    {
        // A trailing empty paragraph is the document's last paragraph mark, not a line of its own.
        QList<Paragraph> paragraphs = m_paragraphs;
        if (paragraphs.size() > 1 && paragraphs.last().runs.isEmpty())
            paragraphs.removeLast();
        QString html = QStringLiteral("<html><body style=\"white-space:pre-wrap\">");
        for (const Paragraph &p : paragraphs) {
            html += QStringLiteral("<p style=\"margin:0;text-align:%1\">").arg(p.align);
            bool any = false;
            for (const Run &run : p.runs) {
                const QString content = run.html.isEmpty() ? QString() : run.html;
                if (content.isEmpty())
                    continue;
                html += QStringLiteral("<span style=\"%1\">%2</span>").arg(style(run.format), content);
                any = true;
            }
            // A paragraph without content would lose its line, so it gets a non-breaking space in
            // the size of its own mark.
            if (!any) {
                const CharFormat f = p.runs.isEmpty() ? CharFormat() : p.runs.first().format;
                html += QStringLiteral("<span style=\"%1\">&nbsp;</span>").arg(style(f));
            }
            html += QStringLiteral("</p>");
        }
        html += QStringLiteral("</body></html>");
        return html;
    }

    // A reference, not a copy: the string has to outlive the reader, as it does in rtfToHtml().
    const QString &m_rtf;
    QList<Paragraph> m_paragraphs;
    QHash<int, QString> m_fonts;
    int m_defaultFont = 0;
    int m_fontNumber = 0;
    QString m_fontName;
    QList<QColor> m_colors;
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
};

} // namespace

bool isRtf(const QString &text)
{
    // Leading white space is allowed; apart from that the text must begin with the RTF signature,
    // and nothing after it is checked.
    return text.trimmed().startsWith(QLatin1String("{\\rtf"));
}

QString rtfToHtml(const QString &rtf)
{
    return RtfReader(rtf).html();
}

// The order matters, as each test leaves the rest to the next one. Content whose first visible
// character is "<" is returned without escaping.
QString toRichTextHtml(const QString &content)
{
    if (isRtf(content))
        return rtfToHtml(content);
    if (content.trimmed().startsWith(QLatin1Char('<')))
        return content;
    QString html = QStringLiteral("<html><body style=\"white-space:pre-wrap\">");
    for (const QChar c : content) {
        // A line end of CR and LF gives one break, because the CR is dropped.
        if (c == QLatin1Char('\n'))
            html += QStringLiteral("<br/>");
        else if (c != QLatin1Char('\r'))
            html += escapeHtml(c);
    }
    return html + QStringLiteral("</body></html>");
}

} // namespace ReportDoc
