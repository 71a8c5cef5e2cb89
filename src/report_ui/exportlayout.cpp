/*
 * Turns a laid-out page of positioned items into rows of text for exports that work line by line.
 * fragmentsOf breaks texts, rich texts and check boxes into placed fragments, and rowsOf gathers
 * these by height and orders them from left to right. For a sheet, columnStarts then derives one
 * set of columns from the rows of all pages, and cellsOf sorts a row's fragments into those
 * columns. Positions are page coordinates in twips throughout, so fragments from different kinds
 * of item can be compared directly.
 */
#include "report_ui/exportlayout.h"

#include "reportdoc/textmetrics.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace ReportExport::Layout {

namespace {

// A forced line break inside a rich-text paragraph is stored as a separator character, which would
// otherwise end up in the exported line. Only trailing blanks go; leading ones are kept.
QString cleaned(QString text)
{
    text.remove(QChar(QChar::LineSeparator));
    text.remove(QChar(QChar::ParagraphSeparator));
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

void addText(const ReportDoc::TextItem &item, QList<Fragment> &out)
{
    const QStringList lines = linesOf(item);
    const QFontMetricsF &metrics = ReportDoc::twipsMetrics(item.font);
    const double lineHeight = metrics.height();
    // An item without text still leaves a fragment with a height, so its line on the page can form
    // a row of its own.
    if (lines.isEmpty()) {
        out.append(Fragment{QString(), item.rect.left(), item.rect.top(), lineHeight, item.font.bold, item.font.italic});
        return;
    }
    // Angles count 3600 to a full turn, so a multiple of that is upright text.
    if (item.angle % 3600 != 0) {
        // Turned text reads as one text where its box begins.
        out.append(Fragment{cleaned(lines.join(QLatin1Char(' '))), item.rect.left(), item.rect.top(), lineHeight,
                            item.font.bold, item.font.italic});
        return;
    }
    // The lines stand where the renderer draws them.
    const double spacing = metrics.lineSpacing();
    // The last line adds its height but no spacing below it. With a spacing of 280 and a height of
    // 240, three lines make 800; in a box 1000 high they start 100 down when centred and 200 down
    // at the bottom. A block taller than its box gives a negative offset and starts above it.
    const double block = spacing * double(lines.size() - 1) + lineHeight;
    double top = item.rect.top();
    if (item.valign == ReportDoc::VAlign::Middle)
        top += (item.rect.height() - block) / 2;
    else if (item.valign == ReportDoc::VAlign::Bottom)
        top += item.rect.height() - block;
    for (const QString &line : lines) {
        out.append(Fragment{cleaned(line), item.rect.left(), top, lineHeight, item.font.bold, item.font.italic});
        top += spacing;
    }
}

// The HTML is laid out again at the box's width to find its lines. Their tops count from the top
// of that document, so the box's own top is added for each fragment.
void addRichText(const ReportDoc::RichTextItem &item, QList<Fragment> &out)
{
    const auto document = ReportDoc::richTextDocument(item.html, item.rect.width());
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QRectF blockRect = layout->blockBoundingRect(block);
        const QTextLayout *lines = block.layout();
        if (!lines)
            continue;
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            const double top = blockRect.top() + line.y();
            // Lines come from top to bottom, so the first one past the box ends the whole item,
            // not just its paragraph.
            if (top >= item.rect.height()) // cut off by the box, as drawn
                return;
            // The first run of the paragraph decides bold and italic for all its lines; an empty
            // paragraph has no run and uses its block format.
            const QTextCharFormat format = block.begin() != block.end() ? block.begin().fragment().charFormat()
                                                                        : block.charFormat();
            out.append(Fragment{cleaned(block.text().mid(line.textStart(), line.textLength())), item.rect.left(),
                                item.rect.top() + top, line.height(), format.fontWeight() >= QFont::Bold,
                                format.fontItalic()});
        }
    }
}

} // namespace

QStringList linesOf(const ReportDoc::TextItem &item)
{
    if (item.lines.isEmpty() && !item.text.isEmpty())
        return ReportDoc::breakLines(item.text, item.font, item.rect.width());
    return item.lines;
}

TextPlace placeOf(const ReportDoc::TextItem &item, const QStringList &lines)
{
    const QFontMetricsF &metrics = ReportDoc::twipsMetrics(item.font);
    TextPlace place;
    place.block = metrics.lineSpacing() * double(lines.size() - 1) + metrics.height();
    place.frame = item.rect;
    // The remainder of a negative angle is negative in C++, so a full turn is added first: -900
    // becomes 2700 and counts as a quarter turn.
    const int turn = ((item.angle % 3600) + 3600) % 3600;
    if (turn == 900 || turn == 2700) {
        // setSize keeps the top left corner and so shifts the centre, which is why the box is
        // moved back afterwards. A box 400 wide and 2000 high becomes 2000 wide and 400 high about
        // the same centre.
        place.frame.setSize(item.rect.size().transposed());
        place.frame.moveCenter(item.rect.center());
    }
    place.top = place.frame.top();
    if (item.valign == ReportDoc::VAlign::Middle)
        place.top += (place.frame.height() - place.block) / 2;
    else if (item.valign == ReportDoc::VAlign::Bottom)
        place.top += place.frame.height() - place.block;
    return place;
}

QList<Fragment> fragmentsOf(const ReportDoc::Page &page)
{
    QList<Fragment> out;
    for (const ReportDoc::Item &item : page.items) {
        if (const auto *text = std::get_if<ReportDoc::TextItem>(&item)) {
            addText(*text, out);
        } else if (const auto *rich = std::get_if<ReportDoc::RichTextItem>(&item)) {
            addRichText(*rich, out);
        } else if (const auto *box = std::get_if<ReportDoc::CheckBoxItem>(&item)) {
            // A cleared box has no text, so the checkBox flag is what tells it from an empty text.
            // Other kinds of item add no fragment.
            Fragment mark{box->checked ? QStringLiteral("X") : QString(), box->rect.left(), box->rect.top(),
                          box->rect.height(), false, false};
            mark.checkBox = true;
            mark.checked = box->checked;
            out.append(mark);
        }
    }
    return out;
}

QList<Row> rowsOf(const ReportDoc::Page &page)
{
    QList<Fragment> fragments = fragmentsOf(page);
    // Sorting by top first means a fragment need only be compared with the latest row.
    std::stable_sort(fragments.begin(), fragments.end(),
                     [](const Fragment &a, const Fragment &b) { return a.top < b.top; });
    QList<Row> rows;
    for (const Fragment &fragment : std::as_const(fragments)) {
        if (!rows.isEmpty()) {
            const Fragment &first = rows.back().first();
            // Measured from the row's first fragment, so a row cannot creep down the page. With
            // heights of 240 the tolerance is 120: tops 1000 and 1100 share a row, while 1130
            // starts a new one although it is only 30 below the last.
            const double tolerance = std::min(first.height, fragment.height) / 2;
            if (fragment.top - first.top < tolerance) {
                rows.back().append(fragment);
                continue;
            }
        }
        rows.append(Row{fragment});
    }
    // This waits until all rows are complete, because the gathering above relies on the first
    // fragment being the topmost. Fragments with equal left edges keep their order.
    for (Row &row : rows)
        std::stable_sort(row.begin(), row.end(), [](const Fragment &a, const Fragment &b) { return a.left < b.left; });
    return rows;
}

bool isBlank(const Row &row)
{
    // A check box counts as content even when cleared, and a row without fragments is blank.
    return std::all_of(row.begin(), row.end(), [](const Fragment &f) { return !f.checkBox && f.text.trimmed().isEmpty(); });
}

namespace {

// Edges within this distance of a column's first edge share the column.
constexpr double layoutColumnTolerance = 90.0;

} // namespace

std::vector<double> columnStarts(const QList<QList<Row>> &pages)
{
    std::vector<double> lefts;
    for (const auto &rows : pages) {
        for (const Row &row : rows) {
            for (const Fragment &fragment : row) {
                if (fragment.hasContent())
                    lefts.push_back(fragment.left);
            }
        }
    }
    // In ascending order each edge need only be compared with the latest start. Edges 0, 60, 100
    // and 190 give the starts 0 and 100: 60 is too near to 0, and 190 is exactly 90 from 100,
    // which is not beyond the tolerance.
    std::sort(lefts.begin(), lefts.end());
    std::vector<double> starts;
    for (double left : lefts) {
        if (starts.empty() || left - starts.back() > layoutColumnTolerance)
            starts.push_back(left);
    }
    return starts;
}

int columnOf(const std::vector<double> &starts, double left)
{
    const auto after = std::upper_bound(starts.begin(), starts.end(), left + layoutColumnTolerance);
    return after == starts.begin() ? 0 : int(std::distance(starts.begin(), after) - 1);
}

std::map<int, Fragment> cellsOf(const Row &row, const std::vector<double> &starts)
{
    std::map<int, Fragment> cells;
    for (const Fragment &fragment : row) {
        if (!fragment.hasContent())
            continue;
        // try_emplace leaves an existing cell alone, so the first fragment in a column sets the
        // cell's bold and italic, and later ones only add their text.
        auto [it, added] = cells.try_emplace(columnOf(starts, fragment.left), fragment);
        if (added || fragment.text.isEmpty())
            continue;
        // Two in one column make one text (a box's mark and a caption too close to it included).
        Fragment &cell = it->second;
        // A ticked box followed by "Paid" in the same column becomes the text "X Paid", a cleared
        // one just "Paid". The flag is dropped so that the cell is written as text.
        cell.text += (cell.text.isEmpty() ? QString() : QStringLiteral(" ")) + fragment.text;
        cell.checkBox = false;
    }
    return cells;
}

} // namespace ReportExport::Layout
