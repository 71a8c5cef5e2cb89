// libFuzzer target: an input read as stored rich text (RTF), written back, read again, laid out on
// Letter pages and drawn, and laid out in a report's box and drawn; none of it may hang, crash,
// leak or reach undefined behaviour. Built and run by scripts/fuzz.sh.
#include "reportdoc/richdocument.h"
#include "reportdoc/rtf.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

// The pages drawn of a long document: the first ones and the last, enough to reach every kind of
// item without drawing hundreds of pages per input.
constexpr int fuzzDrawnPages = 4;

void fuzzDrawPages(const ReportDoc::RichDocument &document)
{
    QImage image(153, 198, QImage::Format_RGB32); // a Letter page at 18 dots to the inch
    const int pages = document.pageCount();
    for (int page = 1; page <= pages; ++page) {
        if (page > fuzzDrawnPages && page != pages)
            continue;
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(image.width() / document.geometry().width, image.height() / document.geometry().height);
        document.drawPage(painter, page);
    }
}

void fuzzDrawBox(const ReportDoc::RichDocument &document)
{
    QImage image(96, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(image.width() / 5760.0, image.height() / 2880.0);
    document.drawBox(painter, QSizeF(5760, std::min(2880.0, document.height())));
}

// Qt's own warnings about broken pictures and fonts, at thousands of inputs a second, would bury
// libFuzzer's report.
void fuzzQuietMessages(QtMsgType, const QMessageLogContext &, const QString &)
{
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qInstallMessageHandler(fuzzQuietMessages);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString rtf = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    ReportDoc::PictureStore store;
    ReportDoc::RichContent read;
    if (!ReportDoc::RtfReader(&store).read(rtf, read))
        return 0;
    const QString written = ReportDoc::RtfWriter().write(read);
    ReportDoc::RichContent again;
    if (!ReportDoc::RtfReader(&store).read(written, again))
        __builtin_trap(); // what the writer writes is RTF
    fuzzDrawPages(*ReportDoc::RichDocument::forPages(std::move(again), ReportDoc::PageGeometry()));
    fuzzDrawBox(*ReportDoc::RichDocument::forBox(rtf, 5760, &store));
    return 0;
}
