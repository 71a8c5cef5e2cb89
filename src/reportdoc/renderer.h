#pragma once

#include "platform/modelapi.h"
#include "reportdoc/pagemodel.h"

#include <QImage>
#include <QString>

KELVORA_MODEL_API_BEGIN

class QPainter;
class QPagedPaintDevice;

// The one renderer of the page model: the preview, the printer and PDF all draw through it.
namespace ReportDoc {

// Draws one page. The painter's coordinates must be twips from the page's top left corner
// (scale it by device dots per inch / 1440 first).
void paintPage(QPainter &painter, const Page &page);

// Draws pages fromPage..toPage (1-based, inclusive; 0 means the first or last) on a paged device
// such as a printer, one device page per page, each device page given the page's size unless
// keepDeviceSize. Returns an empty text, else what went wrong.
QString paintDocument(QPagedPaintDevice &device, const Document &document, int fromPage = 0, int toPage = 0,
                      bool keepDeviceSize = false);

// Writes the document to a PDF file at 1440 dots per inch, each page at its own size.
// Returns an empty text, else what went wrong. A document without pages writes no file.
QString writePdf(const Document &document, const QString &path);
// Mends the text maps of a PDF file Qt wrote (see writePdf), so that its text reads as the names
// written: for a PDF painted on another device (a printer writing to a file).
void mendPdfText(const QString &path);

// One page as a picture at dpi dots per inch on white.
QImage renderPage(const Page &page, double dpi);

} // namespace ReportDoc

KELVORA_MODEL_API_END
