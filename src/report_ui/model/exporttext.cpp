#include "report_ui/model/exportlayout.h"
#include "report_ui/model/reportexport.h"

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
        if (!line.isEmpty())
            column = std::max(column, line.size() + 1);
        line += QString(std::max<qsizetype>(0, column - line.size()), QLatin1Char(' '));
        line += fragment.text;
    }
    return line;
}

// With a field delimiter every line has a field for every column of the document, empty where
// the line shows nothing, so the columns line up.
QString joined(const Layout::Row &row, const QString &delimiter, const std::vector<double> &starts)
{
    QStringList fields(qsizetype(std::max<size_t>(1, starts.size())));
    for (const auto &[column, cell] : Layout::cellsOf(row, starts))
        fields[column] = cell.text;
    return fields.join(delimiter);
}

} // namespace

QString writePdf(const ReportDoc::Document &document, const QString &fileName)
{
    return ReportDoc::writePdf(document, fileName);
}

QString textOf(const ReportDoc::Document &document, const TextOptions &options)
{
    QList<QList<Layout::Row>> pages;
    for (const ReportDoc::Page &page : document.pages)
        pages.append(Layout::rowsOf(page));
    const std::vector<double> starts = Layout::columnStarts(pages);
    QString out;
    bool firstPage = true;
    for (const QList<Layout::Row> &rows : std::as_const(pages)) {
        if (!firstPage && !options.pageDelimiter.isEmpty())
            out += options.pageDelimiter + QLatin1Char('\n');
        firstPage = false;
        for (const Layout::Row &row : rows) {
            if (options.suppressBlankLines && Layout::isBlank(row))
                continue;
            out += options.fieldDelimiter.isEmpty() ? joinedByColumns(row) : joined(row, options.fieldDelimiter, starts);
            out += QLatin1Char('\n');
        }
    }
    return out;
}

QString writeText(const ReportDoc::Document &document, const QString &fileName, const TextOptions &options)
{
    if (document.pages.isEmpty())
        return QStringLiteral("The document has no pages.");
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    file.write(textOf(document, options).toUtf8());
    if (!file.commit())
        return file.errorString();
    return QString();
}

} // namespace ReportExport
