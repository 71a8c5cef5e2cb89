/*
 * Writes a report as one worksheet, a sheet row for each row of the page layout. All pages are
 * gathered first, because they share one set of columns. The workbook then goes to a temporary
 * file that is renamed to the target as the last step, so a failure before that leaves an existing
 * target as it was. An empty string means success, any other result is the message to show.
 */
#include "report_ui/exportlayout.h"
#include "report_ui/reportexport.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <vector>

namespace ReportExport {

namespace {

// About the width of one digit of the sheet's standard font, in twips.
constexpr double twipsPerCharacter = 105.0;
// The most characters a worksheet cell holds. The library refuses longer strings, which would end
// the export, so the text is cut to this length first.
constexpr int maxCellText = 32767;

bool isNumber(const QString &text)
{
    // Only plain numbers match: "-12.50" does, while "007" and "1,250" stay text and keep their
    // look.
    static const QRegularExpression number(QStringLiteral("^-?(0|[1-9][0-9]{0,14})(\\.[0-9]{1,10})?$"));
    return number.match(text).hasMatch();
}

// Owns the library's workbook and closes it when the export returns early, since closing is also
// what frees it.
class Workbook
{
public:
    explicit Workbook(const QString &path) : m_book(workbook_new(QFile::encodeName(path).constData())) {}
    ~Workbook()
    {
        if (m_book && !m_closed)
            workbook_close(m_book);
    }
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    lxw_workbook *get() const { return m_book; }
    lxw_error close()
    {
        // Set before the call because workbook_close frees the workbook even when it fails, and
        // the destructor must not close it again.
        m_closed = true;
        return workbook_close(m_book);
    }

private:
    lxw_workbook *m_book;
    bool m_closed = false;
};

} // namespace

QString writeXlsx(const ReportDoc::Document &document, const QString &fileName)
{
    if (document.pages.isEmpty())
        return QStringLiteral("The document has no pages.");

    QList<QList<Layout::Row>> pages;
    for (const ReportDoc::Page &page : document.pages)
        pages.append(Layout::rowsOf(page));
    const std::vector<double> starts = Layout::columnStarts(pages);

    // The workbook is written beside the target and put in its place only when it is complete.
    const QFileInfo target(fileName);
    // In the target's folder, so that the final rename stays within one file system.
    QTemporaryFile work(QDir(target.absolutePath()).filePath(QStringLiteral(".kelvora-export-XXXXXX.xlsx")));
    if (!work.open())
        return QStringLiteral("The file %1 could not be written: %2").arg(fileName, work.errorString());
    const QString workPath = work.fileName();
    // Only the name is needed, as the library opens the path itself. The object still deletes the
    // file when destroyed; being declared before the workbook, it goes after it, so an early
    // return closes the workbook first and then removes the file.
    work.close();

    Workbook book(workPath);
    if (!book.get())
        return QStringLiteral("The file %1 could not be written.").arg(fileName);
    lxw_worksheet *sheet = workbook_add_worksheet(book.get(), nullptr);
    // Indexed by 1 for bold plus 2 for italic, so 3 is both and 0 is the default format.
    lxw_format *formats[4] = {nullptr, workbook_add_format(book.get()), workbook_add_format(book.get()),
                              workbook_add_format(book.get())};
    format_set_bold(formats[1]);
    format_set_italic(formats[2]);
    format_set_bold(formats[3]);
    format_set_italic(formats[3]);
    const ReportDoc::Page &first = document.pages.first();
    if (first.size.width() > first.size.height())
        worksheet_set_landscape(sheet);

    std::vector<lxw_row_t> breaks;
    lxw_row_t excelRow = 0;
    for (qsizetype p = 0; p < pages.size(); ++p) {
        // The break is the number of rows written so far: after 40 rows it is 40, and the next
        // page starts at zero-based row 40. A break of 0 would end the list early.
        if (p > 0 && excelRow > 0)
            breaks.push_back(excelRow);
        for (const Layout::Row &row : pages.at(p)) {
            // A row without cells still advances excelRow below, so blank lines of the report
            // remain in the sheet.
            for (const auto &[index, cell] : Layout::cellsOf(row, starts)) {
                const auto column = lxw_col_t(index);
                lxw_format *format = formats[(cell.bold ? 1 : 0) + (cell.italic ? 2 : 0)];
                lxw_error error = LXW_NO_ERROR;
                if (cell.checkBox) {
                    // A ticked box is TRUE; a cleared one leaves its cell empty.
                    if (cell.checked)
                        error = worksheet_write_boolean(sheet, excelRow, column, 1, nullptr);
                } else if (isNumber(cell.text))
                    error = worksheet_write_number(sheet, excelRow, column, cell.text.toDouble(), format);
                else
                    error = worksheet_write_string(sheet, excelRow, column,
                                                   cell.text.left(maxCellText).toUtf8().constData(), format);
                if (error != LXW_NO_ERROR)
                    return QStringLiteral("The file %1 could not be written: %2")
                        .arg(fileName, QString::fromUtf8(lxw_strerror(error)));
            }
            if (++excelRow >= LXW_ROW_MAX)
                return QStringLiteral("The report has more lines than a worksheet holds.");
        }
    }
    if (!breaks.empty()) {
        breaks.push_back(0); // the list ends with a zero
        worksheet_set_h_pagebreaks(sheet, breaks.data());
    }
    // Each column as wide as the distance to the next one.
    for (size_t i = 0; i < starts.size(); ++i) {
        // The last column has no neighbour and takes 2160 twips, which is 20.6 characters and
        // rounds to 21. The clamp keeps very close or distant columns between 2 and 80.
        const double span = i + 1 < starts.size() ? starts[i + 1] - starts[i] : 1440.0 * 1.5;
        worksheet_set_column(sheet, lxw_col_t(i), lxw_col_t(i), std::clamp(std::round(span / twipsPerCharacter), 2.0, 80.0),
                             nullptr);
    }

    // The library writes the file only on closing, so errors in writing show up here, and the
    // rename has to come after it.
    const lxw_error closed = book.close();
    if (closed != LXW_NO_ERROR)
        return QStringLiteral("The file %1 could not be written: %2").arg(fileName, QString::fromUtf8(lxw_strerror(closed)));
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(workPath).toStdString(), QFile::encodeName(target.absoluteFilePath()).toStdString(),
                            error);
    if (error)
        return QStringLiteral("The file %1 could not be written: %2").arg(fileName, QString::fromLocal8Bit(error.message()));
    // The file now has the target's name, so there is no temporary file left to delete.
    work.setAutoRemove(false);
    return QString();
}

} // namespace ReportExport
