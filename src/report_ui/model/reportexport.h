#pragma once

#include "platform/modelapi.h"
#include "reportdoc/pagemodel.h"

#include <QString>

KELVORA_MODEL_API_BEGIN

// The export filters of the preview window: each writes the laid-out pages of a report to a file.
// They all walk the same page model that the preview and the printer draw. Each returns an empty
// text when the file was written, else what went wrong; a document without pages writes nothing.
namespace ReportExport {

// PDF: the pages drawn by the one renderer.
QString writePdf(const ReportDoc::Document &document, const QString &fileName);

// RTF: one section per page at the page's size; texts in frames at their places, rules, boxes and
// check boxes as drawing shapes, pictures as embedded PNG.
QString writeRtf(const ReportDoc::Document &document, const QString &fileName);

// HTML: one file in outputFolder (the folder, ending in a separator or not) named fileName, each
// page a block with its items at their places; pictures go beside it in "<name>_files".
QString writeHtml(const ReportDoc::Document &document, const QString &outputFolder, const QString &fileName);

// Delimited text: the texts of a page grouped into lines by their vertical place, left to right,
// joined by the field delimiter (an empty delimiter sets each text at the column of its place
// instead); the page delimiter, when not empty, stands on a line of its own between pages. Blank
// lines (every text of the line empty) are left out when suppressBlankLines. UTF-8, LF line ends.
struct TextOptions
{
    QString pageDelimiter;
    QString fieldDelimiter;
    bool suppressBlankLines = false;
};
QString writeText(const ReportDoc::Document &document, const QString &fileName, const TextOptions &options);
// The text that writeText writes.
QString textOf(const ReportDoc::Document &document, const TextOptions &options);

// Spreadsheet (.xlsx): one worksheet; the lines of every page become rows and texts that stand at
// the same horizontal place share a column; a page break before each page's first row. Whole and
// decimal numbers without leading zeros become numbers, everything else text.
QString writeXlsx(const ReportDoc::Document &document, const QString &fileName);

} // namespace ReportExport

KELVORA_MODEL_API_END
