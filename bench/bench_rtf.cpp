// bench_rtf: reading stored rich text. A table of 12 columns, as the designer inserts one and the
// RTF writer stores it, at about 1 KB, 10 KB, 100 KB and 1 MB of RTF, read by the RTF reader against
// building the same document directly through a text cursor (the reader's floor: the document it
// must make, without reading anything), in turn round after round. It prints for each size the
// medians of both sides, the reader's time per KB and the ratio; then the
// 100 by 12 table read on its own and read and laid out on Letter pages (what a preview waits
// for); as its last line the largest ratio of the sizes.
#include "benchsupport.h"
#include "reportdoc/richdocument.h"
#include "reportdoc/rtf.h"

#include <QApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextStream>
#include <QTextTable>

#include <algorithm>

namespace {

constexpr int rtfBenchColumns = 12;

QTextStream rtfBenchOut(stdout);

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

double rtfBenchRead(const QString &rtf)
{
    return Bench::elapsedMs([&] {
        ReportDoc::RichContent content;
        ReportDoc::RtfReader().read(rtf, content);
    });
}

double rtfBenchBuildDirectly(int rows)
{
    return Bench::elapsedMs([&] { (void)rtfBenchTable(rows); });
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);

    double largestRatio = 0;
    for (const qsizetype size : {qsizetype(1) << 10, qsizetype(10) << 10, qsizetype(100) << 10, qsizetype(1) << 20}) {
        const RtfBenchCase table = rtfBenchCaseOf(size);
        const int rounds = size >= (qsizetype(1) << 20) ? 5 : 11;
        rtfBenchRead(table.rtf); // warm-up: fonts and code pages
        rtfBenchBuildDirectly(table.rows);
        const Bench::Paired paired = Bench::alternate(rounds, [&] { return rtfBenchRead(table.rtf); },
                                                      [&] { return rtfBenchBuildDirectly(table.rows); });
        const double kb = double(table.rtf.size()) / 1024.0;
        rtfBenchOut << QStringLiteral("%1 rows (%2 KB of RTF): read %3 ms (%4 ms per KB), built directly %5 ms; ratio %6")
                           .arg(table.rows)
                           .arg(kb, 0, 'f', 1)
                           .arg(paired.productMs, 0, 'f', 2)
                           .arg(paired.productMs / kb, 0, 'f', 3)
                           .arg(paired.baselineMs, 0, 'f', 2)
                           .arg(paired.ratio, 0, 'f', 2)
                    << Qt::endl;
        largestRatio = std::max(largestRatio, paired.ratio);
    }

    // The largest table the designer's table dialog inserts, as a preview reads and lays it out.
    const QString hundredByTwelve = ReportDoc::RtfWriter().write(rtfBenchTable(100));
    std::vector<double> reads, previews;
    for (int round = 0; round < 5; ++round) {
        reads.push_back(rtfBenchRead(hundredByTwelve));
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
    rtfBenchOut << QStringLiteral("ratio %1").arg(largestRatio, 0, 'f', 2) << Qt::endl;
    return 0;
}
