// bench_rtf: reading stored rich text. A table of 12 columns, as the designer inserts one and the
// RTF writer stores it, at about 1 KB, 10 KB, 100 KB and 1 MB of RTF, read by the RTF reader against
// building the same document directly through a text cursor (the reader's floor: the document it
// must make, without reading anything), in turn round after round; every round compares the
// reader's document with the one built directly and a run whose documents differ fails. It prints
// for each size the medians of both sides, each side's time per KB and the ratio; then the
// 100 by 12 table read on its own and read and laid out on Letter pages (what a preview waits
// for); as its last line the median of the sizes' ratios.
#include "benchsupport.h"
#include "reportdoc/richdocument.h"
#include "reportdoc/rtf.h"

#include <QApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextDocument>
#include <QTextStream>
#include <QTextTable>

#include <algorithm>
#include <vector>

namespace {

constexpr int rtfBenchColumns = 12;
constexpr double rtfBenchGoal = 3.5;

QTextStream rtfBenchOut(stdout);
QTextStream rtfBenchErr(stderr);

// A table of rows by 12 columns as the designer inserts one (equal fixed widths, cell padding),
// each cell holding a short text of its own. Built without a layout (with one, every cell would
// lay the table out again) and in one edit block, as the reader writes a document.
ReportDoc::RichContent rtfBenchTable(int rows)
{
    ReportDoc::RichContent content;
    QTextTableFormat format;
    format.setBorder(1);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(0);
    QList<QTextLength> widths;
    for (int c = 0; c < rtfBenchColumns; ++c)
        widths.append(QTextLength(QTextLength::FixedLength, 9360.0 / rtfBenchColumns / ReportDoc::twipsPerFormatUnit));
    format.setColumnWidthConstraints(widths);
    content.body->setUndoRedoEnabled(false); // as the reader builds it: no history of being built
    QTextCursor cursor(content.body.get());
    cursor.beginEditBlock();
    cursor.insertText(QStringLiteral("Seating plan"));
    cursor.insertBlock();
    QTextTable *table = cursor.insertTable(rows, rtfBenchColumns, format);
    QTextCharFormat chars;
    chars.setFontFamilies(QStringList{QStringLiteral("Arial")});
    chars.setFontPointSize(10);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < rtfBenchColumns; ++c) {
            QTextTableCell cell = table->cellAt(r, c);
            QTextTableCellFormat padded = cell.format().toTableCellFormat();
            padded.setLeftPadding(108 / ReportDoc::twipsPerFormatUnit);
            padded.setRightPadding(108 / ReportDoc::twipsPerFormatUnit);
            cell.setFormat(padded);
            cell.firstCursorPosition().insertText(QStringLiteral("Guest %1.%2").arg(r + 1).arg(c + 1), chars);
        }
    }
    cursor.endEditBlock();
    content.body->setUndoRedoEnabled(true);
    return content;
}

struct RtfBenchCase
{
    QString rtf;
    int rows = 0;
};

// The table whose RTF is about the given size.
RtfBenchCase rtfBenchCaseOf(qsizetype bytes)
{
    const qsizetype perRow = ReportDoc::RtfWriter().write(rtfBenchTable(10)).size() / 10;
    RtfBenchCase out;
    out.rows = int(std::max<qsizetype>(1, bytes / perRow));
    const ReportDoc::RichContent table = rtfBenchTable(out.rows);
    out.rtf = ReportDoc::RtfWriter().write(table);
    return out;
}

double rtfBenchRead(const QString &rtf, ReportDoc::RichContent &content)
{
    return Bench::elapsedMs([&] { ReportDoc::RtfReader().read(rtf, content); });
}

double rtfBenchBuildDirectly(int rows, ReportDoc::RichContent &content)
{
    return Bench::elapsedMs([&] { content = rtfBenchTable(rows); });
}

// What the reader must bring back of a document: each paragraph's text with the font, size,
// weight, slant and underline of each run of it, and each table's rows, columns, border, spacing,
// padding, column widths and cells' paddings. One line per item, so that two documents compare
// line by line.
QStringList rtfBenchContents(const QTextDocument &document)
{
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString line = QStringLiteral("paragraph:");
        for (auto run = block.begin(); !run.atEnd(); ++run) {
            const QTextFragment fragment = run.fragment();
            // The font as shown: what the run leaves unset comes from the document's default font.
            const QFont font = fragment.charFormat().font().resolve(document.defaultFont());
            line += QStringLiteral(" [%1|%2 %3pt w%4%5%6]")
                        .arg(fragment.text(), font.family())
                        .arg(font.pointSizeF())
                        .arg(font.weight())
                        .arg(font.italic() ? QStringLiteral(" italic") : QString(), font.underline() ? QStringLiteral(" underlined") : QString());
        }
        lines << line;
    }
    for (QTextFrame *frame : document.rootFrame()->childFrames()) {
        const auto *table = qobject_cast<QTextTable *>(frame);
        if (!table) {
            lines << QStringLiteral("frame");
            continue;
        }
        const QTextTableFormat format = table->format();
        QStringList widths;
        for (const QTextLength &width : format.columnWidthConstraints())
            widths << QStringLiteral("%1:%2").arg(int(width.type())).arg(width.rawValue());
        lines << QStringLiteral("table %1 x %2, border %3, spacing %4, padding %5, collapsed %6, widths %7")
                     .arg(table->rows())
                     .arg(table->columns())
                     .arg(format.border())
                     .arg(format.cellSpacing())
                     .arg(format.cellPadding())
                     .arg(format.borderCollapse())
                     .arg(widths.join(QLatin1Char(' ')));
        for (int r = 0; r < table->rows(); ++r)
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCellFormat cell = table->cellAt(r, c).format().toTableCellFormat();
                lines << QStringLiteral("cell %1,%2 padding %3 %4").arg(r).arg(c).arg(cell.leftPadding()).arg(cell.rightPadding());
            }
    }
    return lines;
}

// The first line where the reader's document differs from the one built directly, or nothing.
QString rtfBenchDifference(const QTextDocument &read, const QTextDocument &built)
{
    const QStringList a = rtfBenchContents(read);
    const QStringList b = rtfBenchContents(built);
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
        if (a.value(i) != b.value(i))
            return QStringLiteral("read:  %1\nbuilt: %2").arg(a.value(i, QStringLiteral("(nothing)")), b.value(i, QStringLiteral("(nothing)")));
    return {};
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);

    std::vector<double> ratios;
    int mismatches = 0;
    for (const qsizetype size : {qsizetype(1) << 10, qsizetype(10) << 10, qsizetype(100) << 10, qsizetype(1) << 20}) {
        const RtfBenchCase table = rtfBenchCaseOf(size);
        const int rounds = size >= (qsizetype(1) << 20) ? 5 : 11;
        ReportDoc::RichContent read, built;
        rtfBenchRead(table.rtf, read); // warm-up: fonts and code pages
        rtfBenchBuildDirectly(table.rows, built);
        // Every round the reader's document is compared with the one built directly (outside the
        // times): a reader that gave back less than the document would not be measured.
        const Bench::Paired paired = Bench::alternate(
            rounds,
            [&] {
                ReportDoc::RichContent content;
                const double ms = rtfBenchRead(table.rtf, content);
                read = std::move(content);
                return ms;
            },
            [&] {
                const double ms = rtfBenchBuildDirectly(table.rows, built);
                const QString difference = rtfBenchDifference(*read.body, *built.body);
                if (!difference.isEmpty()) {
                    rtfBenchErr << "bench_rtf: the document read from " << table.rows << " rows differs from the one built directly:\n"
                                << difference << Qt::endl;
                    ++mismatches;
                }
                return ms;
            });
        const double kb = double(table.rtf.size()) / 1024.0;
        rtfBenchOut << QStringLiteral("%1 rows (%2 KB of RTF): read %3 ms (%4 ms per KB), built directly %5 ms (%6 ms per KB); ratio %7")
                           .arg(table.rows)
                           .arg(kb, 0, 'f', 1)
                           .arg(paired.productMs, 0, 'f', 2)
                           .arg(paired.productMs / kb, 0, 'f', 3)
                           .arg(paired.baselineMs, 0, 'f', 2)
                           .arg(paired.baselineMs / kb, 0, 'f', 3)
                           .arg(paired.ratio, 0, 'f', 2)
                    << Qt::endl;
        ratios.push_back(paired.ratio);
    }

    // The largest table the designer's table dialog inserts, as a preview reads and lays it out.
    const QString hundredByTwelve = ReportDoc::RtfWriter().write(rtfBenchTable(100));
    std::vector<double> reads, previews;
    for (int round = 0; round < 5; ++round) {
        ReportDoc::RichContent content;
        reads.push_back(rtfBenchRead(hundredByTwelve, content));
        previews.push_back(Bench::elapsedMs([&] {
            const auto document = ReportDoc::RichDocument::forPages(hundredByTwelve, ReportDoc::PageGeometry());
            (void)document->pageCount();
        }));
    }
    rtfBenchOut << QStringLiteral("100 by 12 table (%1 KB): read %2 ms; read and laid out on Letter pages %3 ms")
                       .arg(double(hundredByTwelve.size()) / 1024.0, 0, 'f', 1)
                       .arg(Bench::median(reads), 0, 'f', 2)
                       .arg(Bench::median(previews), 0, 'f', 2)
                << Qt::endl;
    if (mismatches > 0) {
        rtfBenchErr << "bench_rtf: in " << mismatches << " rounds the reader's document differed from the one built directly" << Qt::endl;
        return 1;
    }
    rtfBenchOut << "goal: the ratio at most " << rtfBenchGoal << "; read time per KB flat from 1 KB to 1 MB" << Qt::endl;
    rtfBenchOut << QStringLiteral("ratio %1").arg(Bench::median(ratios), 0, 'f', 2) << Qt::endl;
    return 0;
}
