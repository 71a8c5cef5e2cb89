// libFuzzer target: an input read as stored rich text (RTF), written back, read again, laid out on
// Letter pages and drawn, laid out in a report's box and drawn, and merged for a party's worth of
// recipients as the stationery print preview merges it, its pages laid out and drawn; none of it may
// hang, crash, leak or reach undefined behaviour. Built and run by scripts/fuzz.sh.
#include "reportdoc/pagemodel.h"
#include "reportdoc/richdocument.h"
#include "reportdoc/rtf.h"
#include "stationery/model/richtextdocument.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QTextCursor>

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

// A merge of a few recipients, laid out a run of copies of about two Letter pages at a time, so that
// every input's merge goes through the runs a merge of thousands takes (hostile line spacings hung
// the merge of some 300 copies laid out at once).
constexpr int fuzzMergedCopies = 7;
constexpr double fuzzMergeRun = 2 * 15840;

// The document read as the designer reads a stored one, a guest-name field put at its end, merged
// for the recipients; its first pages and its last drawn.
void fuzzMerge(const QByteArray &rtf)
{
    RichTextDocument document;
    if (!document.load(rtf, RichTextDocument::Rtf))
        return;
    const QString guest = QStringLiteral("<Guest's Name Here>");
    QTextCursor end(document.body());
    end.movePosition(QTextCursor::End);
    if (!document.insertField(end, guest))
        return;
    document.setFieldData(document.nextField(0), guest);
    QStringList names;
    for (int i = 1; i <= fuzzMergedCopies; ++i)
        names << QStringLiteral("Guest %1").arg(i);
    const ReportDoc::Document pages = document.merged(guest, names, fuzzMergeRun)->pageModel();
    for (qsizetype n = 0; n < pages.pages.size(); ++n) {
        if (n >= fuzzDrawnPages && n != pages.pages.size() - 1)
            continue;
        for (const ReportDoc::Item &item : pages.pages.at(n).items) {
            if (const auto *rich = std::get_if<ReportDoc::RichTextItem>(&item)) {
                QImage image(153, 198, QImage::Format_RGB32);
                image.fill(Qt::white);
                QPainter painter(&image);
                painter.scale(image.width() / rich->document->geometry().width, image.height() / rich->document->geometry().height);
                rich->document->drawPage(painter, rich->page);
            }
        }
    }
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
    fuzzMerge(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
