/*
 * Turns a text document, with an optional header, footer and pictures at fixed places, into one
 * RTF string. The header, footer, pictures and body are rendered first, because rendering is what
 * collects the fonts and colours they use; the font and colour tables are then written ahead of
 * that finished text. Frames are walked recursively down to tables and paragraphs, and paragraphs
 * down to runs of one format, merge fields and inline pictures. The numbers that runs carry for
 * fonts and colours are places in the two collected lists, so those lists may only grow while a
 * document is written.
 */
#include "reportdoc/rtf.h"

#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextTable>

#include <cmath>

namespace ReportDoc {

namespace {

// For lengths already in twips: they are only rounded to the nearest whole number, since RTF
// control words take integers.
int rtfOutTwips(double value)
{
    return int(std::lround(value));
}

// A length of a text format, in twips.
int rtfOutFormatTwips(double value)
{
    return int(std::lround(value * twipsPerFormatUnit));
}

// The Windows Western byte of a character beyond ASCII, or 0 when the code page has none.
uchar rtfOutWindowsWestern(char16_t code)
{
    // From 0xA0 to 0xFF the code page and Unicode agree, so the byte is the code itself. The
    // characters of 0x80 to 0x9F sit elsewhere in Unicode and need the table.
    if (code >= 0xA0 && code <= 0xFF)
        return uchar(code);
    static const QHash<char16_t, uchar> high = {
        {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86},
        {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C},
        {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95},
        {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B},
        {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F}};
    // 0 can stand for "none" because no entry of the table maps to it.
    return high.value(code, 0);
}

// Text as 7-bit RTF: the three special characters escaped, tabs and line breaks as words,
// Windows-1252 characters as \'hh and everything else as \uN? (one fallback character).
QString rtfOutEscaped(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar ch : text) {
        const char16_t code = ch.unicode();
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('{') || ch == QLatin1Char('}')) {
            out += QLatin1Char('\\');
            out += ch;
        } else if (ch == QLatin1Char('\t')) {
            // The blank ends the control word and is swallowed by the reader; without it a
            // following letter would be read as part of the word.
            out += QLatin1String("\\tab ");
        } else if (code == QChar::LineSeparator) {
            out += QLatin1String("\\line ");
        } else if (code == 0x2011) {
            // The non-breaking hyphen is a control symbol, not a word, so no blank follows it.
            out += QLatin1String("\\_");
        } else if (code < 0x20 || code == QChar::ObjectReplacementCharacter) {
            // Must come after the tab test, or tabs would be dropped with the other control
            // characters. The object replacement character stands for an inline picture, which
            // runs() writes itself.
            continue;
        } else if (code < 0x80) {
            out += ch;
        } else if (const uchar byte = rtfOutWindowsWestern(code)) {
            // Padded to two hex digits: "é" (0xE9) becomes \'e9.
            out += QStringLiteral("\\'%1").arg(int(byte), 2, 16, QLatin1Char('0'));
        } else {
            out += QStringLiteral("\\u%1?").arg(int(qint16(code)));
        }
    }
    return out;
}

// The placeholder must match as a whole, so runs() gathers a field's text from all its fragments
// before asking. The names hold no blanks, as they go unquoted into the MERGEFIELD instruction.
QString rtfOutMergeName(const QString &placeholder)
{
    if (placeholder == QLatin1String("<Guest's Name Here>"))
        return QStringLiteral("GuestName");
    if (placeholder == QLatin1String("<Menu Selection>"))
        return QStringLiteral("MenuSelection");
    if (placeholder == QLatin1String("<Table#>"))
        return QStringLiteral("TableName");
    if (placeholder == QLatin1String("<Seat#>"))
        return QStringLiteral("SeatNumber");
    return QStringLiteral("Field");
}

// Writes one document. It keeps a reference to the body, which must outlive it, and gathers fonts
// and colours from the header, footer and body alike into shared lists.
class RtfOutWriter
{
public:
    RtfOutWriter(const QTextDocument &body) : m_body(body) {}

    QString write(const QTextDocument *header, const QTextDocument *footer, const QList<FixedPicture> &fixed,
                  const PageGeometry *page)
    {
        // Rendered before the prolog is put together: the tables below would be empty if this came
        // after them.
        QString text;
        if (header)
            text += QLatin1String("{\\header\n") + frame(*header, header->rootFrame(), false) + QLatin1String("}\n");
        if (footer)
            text += QLatin1String("{\\footer\n") + frame(*footer, footer->rootFrame(), false) + QLatin1String("}\n");
        // A picture that can't be embedded gives an empty string and so leaves no trace here.
        for (const FixedPicture &picture : fixed)
            text += fixedPicture(picture);
        text += frame(m_body, m_body.rootFrame(), false);

        QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl");
        // No font has been asked for when, say, the body is a lone picture; \deff0 still needs an
        // entry 0 to point to.
        if (m_fonts.isEmpty())
            m_fonts.append(familyOf(m_body.defaultFont()));
        for (qsizetype i = 0; i < m_fonts.size(); ++i)
            out += QStringLiteral("{\\f%1\\fnil\\fcharset0 %2;}").arg(i).arg(rtfOutEscaped(m_fonts.at(i)));
        // The semicolon right after \colortbl makes an empty entry 0, the reader's automatic
        // colour, so the collected colours count from 1.
        out += QLatin1String("}\n{\\colortbl;");
        for (const QColor &color : std::as_const(m_colors))
            out += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(color.red()).arg(color.green()).arg(color.blue());
        out += QLatin1String("}\n");
        // Without a page the paper size and margins are left to the reader's defaults.
        if (page) {
            out += QStringLiteral("\\paperw%1\\paperh%2\\margl%3\\margr%4\\margt%5\\margb%6\n")
                       .arg(rtfOutTwips(page->width))
                       .arg(rtfOutTwips(page->height))
                       .arg(rtfOutTwips(page->left))
                       .arg(rtfOutTwips(page->right))
                       .arg(rtfOutTwips(page->top))
                       .arg(rtfOutTwips(page->bottom));
        }
        out += text;
        out += QLatin1String("}\n");
        return out;
    }

private:
    static QString familyOf(const QFont &font)
    {
        return font.family().isEmpty() ? QStringLiteral("Times New Roman") : font.family();
    }

    // Semicolons are taken out before the lookup, since one would end the entry early in the font
    // table. The result is the N of \fN.
    int fontIndex(const QString &family)
    {
        QString name = family;
        name.remove(QLatin1Char(';'));
        qsizetype index = m_fonts.indexOf(name);
        if (index < 0) {
            m_fonts.append(name);
            index = m_fonts.size() - 1;
        }
        return int(index);
    }

    int colorIndex(const QColor &color)
    {
        // QColor compares alpha and colour model too. Rebuilt from red, green and blue alone,
        // colours that would print the same table entry share one.
        const QColor rgb = color.toRgb();
        const QColor plain(rgb.red(), rgb.green(), rgb.blue());
        qsizetype index = m_colors.indexOf(plain);
        if (index < 0) {
            m_colors.append(plain);
            index = m_colors.size() - 1;
        }
        // One more than the place in the list, because entry 0 of the table is the automatic
        // colour.
        return int(index) + 1;
    }

    // Gives the control words without a closing blank: the caller must follow them with a blank or
    // another control word. Only attributes that are on are written, so the text must start from
    // \plain or stand in a group of its own.
    QString characters(const QTextDocument &document, const QTextCharFormat &format)
    {
        const QStringList families = format.fontFamilies().toStringList();
        const QString family = families.isEmpty() ? familyOf(document.defaultFont()) : families.first();
        // The format's own size wins, then the document's default, then 12. A default font set in
        // pixels reports a point size of -1, hence the test for more than 0.
        const double points = format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0
                                  ? format.fontPointSize()
                                  : (document.defaultFont().pointSizeF() > 0 ? document.defaultFont().pointSizeF() : 12);
        // \fs counts half points: 10.5 points become \fs21.
        QString out = QStringLiteral("\\f%1\\fs%2").arg(fontIndex(family)).arg(int(std::lround(points * 2)));
        // RTF's \b is on or off, so the weights from DemiBold up all become bold.
        if (format.fontWeight() >= QFont::DemiBold)
            out += QLatin1String("\\b");
        if (format.fontItalic())
            out += QLatin1String("\\i");
        if (format.fontUnderline())
            out += QLatin1String("\\ul");
        if (format.fontStrikeOut())
            out += QLatin1String("\\strike");
        if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            out += QLatin1String("\\super");
        else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
            out += QLatin1String("\\sub");
        if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
            out += QStringLiteral("\\cf%1").arg(colorIndex(format.foreground().color()));
        return out;
    }

    // Zero margins and indents are left out, which is right only straight after the \pard that
    // paragraph() writes, as that resets them.
    static QString paragraphProperties(const QTextBlockFormat &format)
    {
        QString out;
        const Qt::Alignment align = format.alignment();
        out += align & Qt::AlignJustify ? QLatin1String("\\qj")
               : align & Qt::AlignHCenter ? QLatin1String("\\qc")
               : align & Qt::AlignRight   ? QLatin1String("\\qr")
                                          : QLatin1String("\\ql");
        if (format.leftMargin() != 0)
            out += QStringLiteral("\\li%1").arg(rtfOutTwips(format.leftMargin()));
        if (format.rightMargin() != 0)
            out += QStringLiteral("\\ri%1").arg(rtfOutTwips(format.rightMargin()));
        if (format.textIndent() != 0)
            out += QStringLiteral("\\fi%1").arg(rtfOutTwips(format.textIndent()));
        if (format.topMargin() != 0)
            out += QStringLiteral("\\sb%1").arg(rtfOutFormatTwips(format.topMargin()));
        if (format.bottomMargin() != 0)
            out += QStringLiteral("\\sa%1").arg(rtfOutFormatTwips(format.bottomMargin()));
        switch (format.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            // With \slmult1, 240 is a single line: 150 per cent gives \sl360, and 100 per cent
            // needs no word at all.
            if (std::lround(format.lineHeight()) != 100)
                out += QStringLiteral("\\sl%1\\slmult1").arg(rtfOutTwips(format.lineHeight() * 240 / 100));
            break;
        case QTextBlockFormat::MinimumHeight:
            // A positive \sl with \slmult0 means "at least"; the negative one for fixed heights
            // below means "exactly".
            out += QStringLiteral("\\sl%1\\slmult0").arg(rtfOutFormatTwips(format.lineHeight()));
            break;
        case QTextBlockFormat::FixedHeight:
            out += QStringLiteral("\\sl-%1\\slmult0").arg(rtfOutFormatTwips(format.lineHeight()));
            break;
        default:
            break;
        }
        return out;
    }

    // Width and height are the shown size in twips. The picture's bytes are embedded as they are;
    // the decoded image only supplies the pixel size and proves that the bytes can be read. An
    // unknown kind or an undecodable picture gives an empty string.
    QString picture(const QTextDocument &document, const QString &name, double width, double height)
    {
        const QByteArray bytes = pictureBytes(document, name);
        const QImage image = pictureImage(document, name);
        const QByteArray kind = pictureKind(bytes);
        if (kind.isEmpty() || image.isNull())
            return QString();
        QString out = QStringLiteral("{\\pict\\%1blip\\picw%2\\pich%3\\picwgoal%4\\pichgoal%5\n")
                          .arg(QLatin1String(kind))
                          .arg(image.width())
                          .arg(image.height())
                          .arg(rtfOutTwips(width))
                          .arg(rtfOutTwips(height));
        const QByteArray hex = bytes.toHex();
        // 128 hex digits, or 64 bytes, to a line; readers skip line breaks within the data.
        for (qsizetype i = 0; i < hex.size(); i += 128)
            out += QString::fromLatin1(hex.mid(i, 128)) + QLatin1Char('\n');
        return out + QLatin1Char('}');
    }

    QString fixedPicture(const FixedPicture &fixed)
    {
        const QImage image = pictureImage(m_body, fixed.name);
        const QString pict = picture(m_body, fixed.name, fixed.rect.width(), fixed.rect.height());
        if (pict.isEmpty())
            return QString();
        // The edges are measured from the page, not from the text. The four closing braces end
        // \sv, \sp, \shpinst and \shp, in that order.
        return QStringLiteral("{\\shp{\\*\\shpinst\\shpleft%1\\shptop%2\\shpright%3\\shpbottom%4"
                              "\\shpbxpage\\shpbypage\\shpwr3\\shpz0{\\sp{\\sn pib}{\\sv ")
                   .arg(rtfOutTwips(fixed.rect.left()))
                   .arg(rtfOutTwips(fixed.rect.top()))
                   .arg(rtfOutTwips(fixed.rect.right()))
                   .arg(rtfOutTwips(fixed.rect.bottom()))
               + pict + QLatin1String("}}}}\n");
    }

    // The block's runs; a merge field's characters go out as one field in its first character's
    // format, however many formats they carry.
    QString runs(const QTextDocument &document, const QTextBlock &block)
    {
        QString out;
        // 0 means that no field is open, which is also what a format without a field id yields, so
        // real ids must be positive.
        int openField = 0;
        QTextCharFormat fieldFormat;
        QString fieldText;
        QString fieldData;
        auto closeField = [&]() {
            if (openField == 0)
                return;
            // All four values go into one arg call, which fills them in a single pass; chained
            // calls would also replace a "%2" that happens to stand in the field's text. The data
            // is written as hex, so braces and backslashes in it need no escaping.
            out += QStringLiteral("{\\field{\\*\\fldinst MERGEFIELD %1{\\*\\kvfield %2}}{\\fldrslt{%3 %4}}}")
                       .arg(rtfOutMergeName(fieldText), QString::fromLatin1(fieldData.toUtf8().toHex()),
                            characters(document, fieldFormat), rtfOutEscaped(fieldText));
            openField = 0;
            fieldText.clear();
        };
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            const int field = format.property(RichProperty::FieldId).toInt();
            // Plain text (id 0) or another id ends the open field. Fragments that follow one
            // another with the same id are joined into one.
            if (field != openField)
                closeField();
            if (field > 0) {
                if (openField == 0) {
                    openField = field;
                    fieldFormat = format;
                    fieldData = format.property(RichProperty::FieldData).toString();
                }
                fieldText += fragment.text();
                continue;
            }
            if (format.isImageFormat()) {
                const QTextImageFormat image = format.toImageFormat();
                const QImage decoded = pictureImage(document, image.name());
                // A picture without a size of its own is shown at its pixel size, taken as format
                // units.
                const double width = (image.width() > 0 ? image.width() : decoded.width()) * twipsPerFormatUnit;
                const double height = (image.height() > 0 ? image.height() : decoded.height()) * twipsPerFormatUnit;
                const QString pict = picture(document, image.name(), width, height);
                // Qt joins neighbouring pictures of equal format into one fragment with one
                // character for each, so a length of 3 means three pictures.
                for (int i = 0; i < fragment.length(); ++i)
                    out += pict;
                continue;
            }
            // The braces keep the run's format from reaching the next run.
            out += QLatin1Char('{') + characters(document, format) + QLatin1Char(' ') + rtfOutEscaped(fragment.text())
                   + QLatin1Char('}');
        }
        // A field that runs to the end of the block is still open here; its text would be lost
        // without this.
        closeField();
        return out;
    }

    QString paragraph(const QTextDocument &document, const QTextBlock &block, bool inTable, bool endsCell)
    {
        QString out;
        const QTextBlockFormat format = block.blockFormat();
        if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            out += QLatin1String("\\page\n");
        // Resets the paragraph and character formats left by the paragraph before, so that the
        // formats below need to name only what differs.
        out += QLatin1String("\\pard\\plain") + paragraphProperties(format);
        if (inTable)
            out += QLatin1String("\\intbl");
        out += QLatin1Char(' ');
        out += runs(document, block);
        const QString end = endsCell ? QStringLiteral("\\cell") : QStringLiteral("\\par");
        // An empty block has length 1, its separator alone. Its end mark is put in a group with
        // the block's character format, so that the blank line takes the height of that font.
        if (block.length() <= 1)
            out += QLatin1Char('{') + characters(document, block.charFormat()) + end + QLatin1String("}\n");
        else
            out += end + QLatin1Char('\n');
        return out;
    }

    // RTF has no table object, only rows that carry their own layout, so the row definition is
    // built once and repeated ahead of each row.
    QString table(const QTextDocument &document, const QTextTable &table)
    {
        const QTextTableFormat format = table.format();
        const QList<QTextLength> widths = format.columnWidthConstraints();
        QString row = QStringLiteral("\\trowd\\trgaph108\\trleft0");
        if (format.border() > 0) {
            for (const char *side : {"t", "l", "b", "r", "h", "v"})
                row += QStringLiteral("\\trbrdr%1\\brdrs\\brdrw%2").arg(QLatin1String(side)).arg(rtfOutFormatTwips(format.border()));
        }
        // Holds the running right edge, as \cellx takes positions and not widths. It is rounded
        // only when written, so errors don't add up: seven even columns end at 9360, where seven
        // rounded widths would end at 9359.
        double edge = 0;
        // The share of a column without a fixed width: with four columns 2340, giving edges at
        // 2340, 4680, 7020 and 9360.
        const double even = 9360.0 / std::max(1, table.columns());
        for (int c = 0; c < table.columns(); ++c) {
            const bool fixed = c < widths.size() && widths.at(c).type() == QTextLength::FixedLength;
            edge += fixed ? widths.at(c).rawValue() * twipsPerFormatUnit : even;
            row += QStringLiteral("\\cellx%1").arg(rtfOutTwips(edge));
        }
        row += QLatin1Char('\n');
        QString out;
        for (int r = 0; r < table.rows(); ++r) {
            out += row;
            for (int c = 0; c < table.columns(); ++c) {
                const QTextTableCell cell = table.cellAt(r, c);
                // For a covered place cellAt returns the spanning cell, whose own row or column
                // differs. An empty cell is written, since the row must have as many \cell marks
                // as \cellx edges.
                if (cell.row() != r || cell.column() != c) { // covered by a spanning cell
                    out += QLatin1String("\\pard\\plain\\intbl \\cell\n");
                    continue;
                }
                QTextBlock block = document.findBlock(cell.firstPosition());
                // The cell's last block ends with \cell and those before it with \par. Blocks are
                // walked, not frames, so a table nested in a cell comes out as plain paragraphs.
                const int last = document.findBlock(cell.lastPosition()).blockNumber();
                while (block.isValid() && block.blockNumber() <= last) {
                    out += paragraph(document, block, true, block.blockNumber() == last);
                    block = block.next();
                }
            }
            out += QLatin1String("\\row\n");
        }
        return out;
    }

    QString frame(const QTextDocument &document, QTextFrame *frame, bool)
    {
        QString out;
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            if (QTextFrame *child = it.currentFrame()) {
                // A table is a frame too, so it is tested for first. Other child frames are
                // flattened: their contents are written in place, their own format is not.
                if (const auto *t = qobject_cast<QTextTable *>(child))
                    out += table(document, *t);
                else
                    out += this->frame(document, child, false);
                continue;
            }
            const QTextBlock block = it.currentBlock();
            // Qt keeps an empty block before a table that opens a frame; it is not a paragraph.
            auto next = it;
            ++next;
            // Skips the block only if it is empty, opens the frame and has a table right after it.
            // An empty block between a text and a table is kept as a blank line.
            if (block.length() <= 1 && !next.atEnd() && qobject_cast<QTextTable *>(next.currentFrame())
                && block == frame->firstCursorPosition().block())
                continue;
            out += paragraph(document, block, false, false);
        }
        return out;
    }

    const QTextDocument &m_body;
    QStringList m_fonts;
    QList<QColor> m_colors;
};

} // namespace

// The body must be there, as it is dereferenced; a null header or footer is simply left out.
QString RtfWriter::write(const RichContent &content, const PageGeometry *pageAttributes)
{
    return write(*content.body, content.header.get(), content.footer.get(), content.fixed, pageAttributes);
}

QString RtfWriter::write(const QTextDocument &body, const QTextDocument *header, const QTextDocument *footer,
                         const QList<FixedPicture> &fixed, const PageGeometry *pageAttributes)
{
    // A new writer for each call, so the font and colour lists start empty.
    return RtfOutWriter(body).write(header, footer, fixed, pageAttributes);
}

QString rtfEscapedText(const QString &text)
{
    return rtfOutEscaped(text);
}

} // namespace ReportDoc
