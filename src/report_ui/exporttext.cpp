/*
 * Writes a report as plain text, and passes PDF output on to the renderer. textOf takes the rows
 * of each page from the layout code and turns each into one line, either spaced out by position or
 * joined with a delimiter. writeText stores the result as UTF-8; it returns an empty string on
 * success and a message otherwise.
 */
#include "report_ui/exportlayout.h"
#include "report_ui/reportexport.h"

#include "reportdoc/renderer.h"

#include <QSaveFile>

#include <cmath>

namespace ReportExport {

namespace {

// Without a field delimiter, a text starts at the column of its place: one column for every
// twelfth of an inch, and at least one blank after the text before it.
constexpr double twipsPerColumn = 120.0;

QString joinedByColumns(const Layout::Row &row)
{
    QString line;
    for (const Layout::Fragment &fragment : row) {
        if (fragment.text.isEmpty())
            continue;
        qsizetype column = qsizetype(std::lround(std::max(0.0, fragment.left) / twipsPerColumn));
        // Text at 360 twips belongs in column 3, but after "Name" the line is already 4 long, so
        // it starts at column 5.
        if (!line.isEmpty())
            column = std::max(column, line.size() + 1);
        line += QString(std::max<qsizetype>(0, column - line.size()), QLatin1Char(' '));
        line += fragment.text;
    }
    return line;
}

// Empty texts keep their field here, while joinedByColumns skips them.
QString joined(const Layout::Row &row, const QString &delimiter)
{
    QStringList fields;
    fields.reserve(row.size());
    for (const Layout::Fragment &fragment : row)
        fields.append(fragment.text);
    return fields.join(delimiter);
}

} // namespace

QString writePdf(const ReportDoc::Document &document, const QString &fileName)
{
    return ReportDoc::writePdf(document, fileName);
}

QString textOf(const ReportDoc::Document &document, const TextOptions &options)
{
    QString out;
    bool firstPage = true;
    for (const ReportDoc::Page &page : document.pages) {
        // Written before each page but the first, so the delimiter only stands between pages.
        if (!firstPage && !options.pageDelimiter.isEmpty())
            out += options.pageDelimiter + QLatin1Char('\n');
        firstPage = false;
        for (const Layout::Row &row : Layout::rowsOf(page)) {
            if (options.suppressBlankLines && Layout::isBlank(row))
                continue;
            out += options.fieldDelimiter.isEmpty() ? joinedByColumns(row) : joined(row, options.fieldDelimiter);
            out += QLatin1Char('\n');
        }
    }
    return out;
}

QString writeText(const ReportDoc::Document &document, const QString &fileName, const TextOptions &options)
{
    if (document.pages.isEmpty())
        return QStringLiteral("The document has no pages.");
    // QSaveFile replaces the target only in commit, which also fails after an earlier write error;
    // the result of write therefore needs no check of its own.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    file.write(textOf(document, options).toUtf8());
    if (!file.commit())
        return file.errorString();
    return QString();
}

} // namespace ReportExport
