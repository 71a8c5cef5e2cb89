#include "report_ui/model/exportlayout.h"
#include "report_ui/model/reportexport.h"

#include "platform/module3.h"
#include "platform/money.h"
#include "platform/twips.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QtEndian>
#include <QTime>

#include <xlsxwriter.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <locale.h>
#include <sys/stat.h>
#include <map>
#include <optional>
#include <vector>

namespace ReportExport {

namespace {

// About the width of one digit of the sheet's standard font, in twips.
constexpr double twipsPerCharacter = 105.0;
constexpr int maxCellText = 32767;

bool isNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^-?(0|[1-9][0-9]{0,14})(\\.[0-9]{1,10})?$"));
    return number.match(text).hasMatch();
}

// What a cell holds: a text, or a number or a date with the display format (in the file format's
// own letters) that shows it as the report did.
struct XlsxCellValue
{
    enum class Kind { Text, Number, Date, Time } kind = Kind::Text;
    double number = 0;
    QDate date;
    QTime time;
    QString numberFormat; // empty: the sheet's general format
};

// How the locale shows an amount, in the file format's letters: "$1,234.56" gives "$"#,##0.00,
// "($1,234.56)" ("$"#,##0.00), "-1.234,56 €" -#,##0.00 "€".
QString xlsxCurrencyPattern(const QLocale &locale, double amount)
{
    const QString symbol = locale.currencySymbol();
    QString pattern = locale.toCurrencyString(amount, symbol, 2);
    pattern.replace(locale.toString(1234.56, 'f', 2), QStringLiteral("#,##0.00"));
    pattern.replace(symbol, QLatin1Char('"') + symbol + QLatin1Char('"'));
    pattern.replace(QChar(0x00a0), QLatin1Char(' ')).replace(QChar(0x202f), QLatin1Char(' '));
    // direction marks (fa_IR, ar_EG) are no part of a display format
    pattern.remove(QChar(0x200e)).remove(QChar(0x200f)).remove(QChar(0x061c));
    return pattern;
}

// The locale's currency format for amounts and for amounts below zero.
QString xlsxCurrencyFormat(const QLocale &locale)
{
    return xlsxCurrencyPattern(locale, 1234.56) + QLatin1Char(';') + xlsxCurrencyPattern(locale, -1234.56);
}

// A number as the locale writes it with grouping ("1,234", "1.234,5" in de_DE), read back only
// when the locale writes the value so again.
std::optional<double> xlsxLocaleNumber(const QString &text, const QLocale &locale, int *decimals)
{
    bool ok = false;
    const double value = locale.toDouble(text, &ok);
    if (!ok)
        return std::nullopt;
    const qsizetype point = text.indexOf(locale.decimalPoint());
    *decimals = point < 0 ? 0 : int(text.size() - point - locale.decimalPoint().size());
    if (locale.toString(value, 'f', *decimals) != text)
        return std::nullopt;
    return value;
}

// A date in one of the user's date patterns, read back only when the pattern writes it so again.
std::optional<std::pair<QDate, QString>> xlsxDate(const QString &text)
{
    QStringList patterns;
    for (const QString &pattern : LocalePatterns::current().shortDatePatterns())
        patterns << Module3::toQtFormat(Module3::widenDateFormat(pattern)) << Module3::toQtFormat(pattern);
    patterns << QLocale().dateFormat(QLocale::ShortFormat);
    for (const QString &pattern : patterns) {
        if (!pattern.contains(QLatin1String("yyyy")) || pattern.contains(QLatin1String("MMM")) || pattern.contains(QLatin1String("ddd")))
            continue; // four-digit years and numbers only: nothing guessed of a century or a name
        const QDate date = QDate::fromString(text, pattern);
        if (date.isValid() && date.toString(pattern) == text)
            return std::make_pair(date, QString(pattern).replace(QLatin1Char('M'), QLatin1Char('m')));
    }
    return std::nullopt;
}

// A Qt time format in the file format's letters: "h:mm AP" gives h:mm AM/PM, "HH:mm" hh:mm.
QString xlsxTimeFormat(QString pattern)
{
    pattern.replace(QLatin1String("AP"), QLatin1String("AM/PM"), Qt::CaseInsensitive);
    pattern.replace(QLatin1Char('H'), QLatin1Char('h'));
    return pattern;
}

// A time of day in one of the user's time patterns (with or without its seconds) or in the 24-hour
// and 12-hour forms a report prints, read back only when the pattern writes it so again.
std::optional<std::pair<QTime, QString>> xlsxTime(const QString &text)
{
    if (!text.contains(QLatin1Char(':')))
        return std::nullopt;
    QStringList patterns;
    for (const QString &pattern : LocalePatterns::current().timePatterns()) {
        const QString qt = Module3::toQtFormat(pattern);
        patterns << qt << QString(qt).remove(QLatin1String(":ss"));
    }
    patterns << QStringLiteral("H:mm") << QStringLiteral("HH:mm") << QStringLiteral("h:mm AP") << QStringLiteral("h:mm ap");
    for (const QString &pattern : std::as_const(patterns)) {
        const QTime time = QTime::fromString(text, pattern);
        if (time.isValid() && time.toString(pattern) == text)
            return std::make_pair(time, xlsxTimeFormat(pattern));
    }
    return std::nullopt;
}

// The number format of a figure's cell: an amount in the locale's currency format (cents shown,
// the stored value kept whole in the cell); a number as the report shows it, grouped when the
// text is, with the decimals the text shows.
QString xlsxFigureFormat(const Layout::Fragment &figure, const QLocale &locale)
{
    if (figure.figure == ReportDoc::FigureKind::Amount)
        return xlsxCurrencyFormat(locale);
    const QString text = figure.text;
    const qsizetype point = text.lastIndexOf(locale.decimalPoint());
    int decimals = 0;
    if (point >= 0) {
        for (qsizetype i = point + locale.decimalPoint().size(); i < text.size() && text.at(i).isDigit(); ++i)
            ++decimals;
    }
    const bool grouped = !locale.groupSeparator().isEmpty() && text.contains(locale.groupSeparator());
    if (!grouped && decimals == 0)
        return QString();
    return (grouped ? QStringLiteral("#,##0") : QStringLiteral("0"))
           + (decimals > 0 ? QLatin1Char('.') + QString(decimals, QLatin1Char('0')) : QString());
}

// What a cell holds for a fragment: a figure's value as the report kept it, else what its text reads
// as (see below).
XlsxCellValue xlsxCellValue(const QString &text);
XlsxCellValue xlsxCellValue(const Layout::Fragment &fragment)
{
    if (fragment.figure != ReportDoc::FigureKind::Number && fragment.figure != ReportDoc::FigureKind::Amount)
        return xlsxCellValue(fragment.text);
    XlsxCellValue cell;
    cell.kind = XlsxCellValue::Kind::Number;
    cell.number = fragment.figureValue;
    cell.numberFormat = xlsxFigureFormat(fragment, QLocale());
    return cell;
}

XlsxCellValue xlsxCellValue(const QString &text)
{
    XlsxCellValue cell;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.size() != text.size())
        return cell;
    const QLocale locale;
    int decimals = 0;
    const std::optional<double> localeNumber = xlsxLocaleNumber(text, locale, &decimals);
    if (const std::optional<Money> amount = Money::parse(text, locale);
        amount && (text.contains(locale.currencySymbol()) || text.contains(QLatin1Char('$')))
        && amount->toCurrencyString(locale) == text) {
        cell.kind = XlsxCellValue::Kind::Number;
        cell.number = amount->toUnits();
        cell.numberFormat = xlsxCurrencyFormat(locale);
    } else if (isNumber(text) && !(localeNumber && *localeNumber != text.toDouble())) {
        // a plain number ("1830", "-12.5"), unless the locale reads it otherwise ("1.234" in de_DE)
        cell.kind = XlsxCellValue::Kind::Number;
        cell.number = text.toDouble();
    } else if (localeNumber) {
        cell.kind = XlsxCellValue::Kind::Number;
        cell.number = *localeNumber;
        cell.numberFormat = QStringLiteral("#,##0") + (decimals > 0 ? QStringLiteral(".") + QString(decimals, QLatin1Char('0')) : QString());
    } else if (const auto date = xlsxDate(text)) {
        cell.kind = XlsxCellValue::Kind::Date;
        cell.date = date->first;
        cell.numberFormat = date->second;
    } else if (const auto time = xlsxTime(text)) {
        cell.kind = XlsxCellValue::Kind::Time;
        cell.time = time->first;
        cell.numberFormat = time->second;
    }
    return cell;
}

// The C library's numbers in the C locale while the workbook is written: the file format reads
// "13.7" only, whatever numeric locale the program runs in (the library formats through printf).
class CNumericLocale
{
public:
    CNumericLocale()
    {
        // the thread's locale in every other respect (character classes, messages)
        const locale_t current = duplocale(uselocale(locale_t(nullptr)));
        if (!current)
            return;
        m_c = newlocale(LC_NUMERIC_MASK, "C", current);
        if (!m_c) {
            freelocale(current);
            return;
        }
        m_previous = uselocale(m_c);
    }
    ~CNumericLocale()
    {
        if (m_c) {
            uselocale(m_previous);
            freelocale(m_c);
        }
    }
    CNumericLocale(const CNumericLocale &) = delete;
    CNumericLocale &operator=(const CNumericLocale &) = delete;

private:
    locale_t m_c = nullptr;
    locale_t m_previous = nullptr;
};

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
        m_closed = true;
        return workbook_close(m_book);
    }

private:
    lxw_workbook *m_book;
    bool m_closed = false;
};

// The rows of a page as a sheet holds them: a text of several lines in one cell, and the page's
// heading only on the first page, its footing (page numbers, the date printed) on none.
QList<Layout::Row> xlsxRowsOf(const ReportDoc::Page &page, bool firstPage)
{
    QList<Layout::Row> rows = Layout::rowsOf(page, Layout::TextLines::Together);
    if (page.bodyBottom <= 0)
        return rows;
    rows.removeIf([&](const Layout::Row &row) {
        const double top = row.first().top;
        return top >= page.bodyBottom || (!firstPage && top < page.bodyTop);
    });
    return rows;
}

// ---- the sheet's numbers as they are shown
//
// The library writes a number with sixteen significant digits, so an amount of 928.18 stands in
// the file as 928.1799999999999 (the same binary value). The workbook's sheet is written again with
// every number in the shortest form that reads back as the same value ("928.18"): the archive's
// members are copied as they are, the sheet inflated, its numbers rewritten and deflated again.

quint16 zipRead16(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 zipRead32(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

void zipPut16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void zipPut32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// A raw deflate stream of the size given, inflated; nullopt when it does not inflate to that size.
std::optional<QByteArray> zipInflate(const QByteArray &deflated, qsizetype size)
{
    QByteArray out(size, Qt::Uninitialized);
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(deflated.constData()));
    stream.avail_in = uInt(deflated.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = inflate(&stream, Z_FINISH);
    const bool whole = result == Z_STREAM_END && stream.total_out == uLong(size);
    inflateEnd(&stream);
    return whole ? std::optional<QByteArray>(out) : std::nullopt;
}

std::optional<QByteArray> zipDeflate(const QByteArray &data)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    const uLong written = stream.total_out;
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        return std::nullopt;
    out.truncate(qsizetype(written));
    return out;
}

// The sheet's XML with each number cell's value in its shortest form.
QByteArray xlsxShortestNumbers(const QByteArray &xml)
{
    static const QRegularExpression numberCell(QStringLiteral("<c ([^>]*)><v>([^<]*)</v>"));
    const QString text = QString::fromUtf8(xml);
    QString out;
    out.reserve(text.size());
    qsizetype done = 0;
    QRegularExpressionMatchIterator it = numberCell.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (match.captured(1).contains(QLatin1String(" t=\"")) || match.captured(1).startsWith(QLatin1String("t=\"")))
            continue; // a text, a truth value or a formula's result
        bool ok = false;
        const double value = match.captured(2).toDouble(&ok);
        if (!ok)
            continue;
        out += QStringView(text).mid(done, match.capturedStart(2) - done);
        out += QString::number(value, 'g', QLocale::FloatingPointShortest);
        done = match.capturedEnd(2);
    }
    out += QStringView(text).mid(done);
    return out.toUtf8();
}

// The workbook at path with its sheet's numbers in their shortest form; an archive not of the plain
// form the library writes is left as it is. False when the file could not be read or written again.
bool xlsxWriteShortestNumbers(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray zip = file.readAll();
    file.close();
    // the end of the central directory, without an archive comment
    const qsizetype end = zip.size() - 22;
    if (end < 0 || zipRead32(zip, end) != 0x06054b50)
        return true;
    const int entries = zipRead16(zip, end + 10);
    qsizetype central = zipRead32(zip, end + 16);
    QByteArray members;
    QByteArray directory;
    for (int i = 0; i < entries; ++i) {
        if (central + 46 > end || zipRead32(zip, central) != 0x02014b50)
            return true;
        const quint16 flags = zipRead16(zip, central + 8);
        const quint16 method = zipRead16(zip, central + 10);
        quint32 crc = zipRead32(zip, central + 16);
        quint32 packed = zipRead32(zip, central + 20);
        quint32 size = zipRead32(zip, central + 24);
        const quint16 nameLength = zipRead16(zip, central + 28);
        const qsizetype local = zipRead32(zip, central + 42);
        const QByteArray name = zip.mid(central + 46, nameLength);
        if (packed == 0xffffffffu || size == 0xffffffffu || local + 30 > end || zipRead32(zip, local) != 0x04034b50)
            return true;
        const qsizetype dataAt = local + 30 + zipRead16(zip, local + 26) + zipRead16(zip, local + 28);
        if (dataAt + qsizetype(packed) > end)
            return true;
        QByteArray data = zip.mid(dataAt, packed);
        if (name == "xl/worksheets/sheet1.xml" && method == 8) {
            const std::optional<QByteArray> xml = zipInflate(data, size);
            if (!xml)
                return true;
            const QByteArray shortest = xlsxShortestNumbers(*xml);
            const std::optional<QByteArray> deflated = zipDeflate(shortest);
            if (!deflated)
                return true;
            data = *deflated;
            crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(shortest.constData()), uInt(shortest.size())));
            packed = quint32(data.size());
            size = quint32(shortest.size());
        }
        const quint32 offset = quint32(members.size());
        // the sizes stand in the header: no data descriptor follows
        const quint16 headerFlags = flags & ~quint16(0x0008);
        zipPut32(members, 0x04034b50);
        members.append(zip.mid(central + 6, 2)); // version needed
        zipPut16(members, headerFlags);
        zipPut16(members, method);
        members.append(zip.mid(central + 12, 4)); // time and date
        zipPut32(members, crc);
        zipPut32(members, packed);
        zipPut32(members, size);
        zipPut16(members, nameLength);
        zipPut16(members, 0);
        members.append(name);
        members.append(data);

        zipPut32(directory, 0x02014b50);
        directory.append(zip.mid(central + 4, 4)); // versions made by and needed
        zipPut16(directory, headerFlags);
        zipPut16(directory, method);
        directory.append(zip.mid(central + 12, 4));
        zipPut32(directory, crc);
        zipPut32(directory, packed);
        zipPut32(directory, size);
        zipPut16(directory, nameLength);
        zipPut16(directory, 0);                      // no extra field
        zipPut16(directory, 0);                      // no comment
        directory.append(zip.mid(central + 34, 8)); // disk, internal and external attributes
        zipPut32(directory, offset);
        directory.append(name);
        central += 46 + nameLength + zipRead16(zip, central + 30) + zipRead16(zip, central + 32);
    }
    QByteArray rewritten = members + directory;
    zipPut32(rewritten, 0x06054b50);
    zipPut16(rewritten, 0);
    zipPut16(rewritten, 0);
    zipPut16(rewritten, quint16(entries));
    zipPut16(rewritten, quint16(entries));
    zipPut32(rewritten, quint32(directory.size()));
    zipPut32(rewritten, quint32(members.size()));
    zipPut16(rewritten, 0);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(rewritten) == rewritten.size() && file.flush();
}

// The file mode every other export gets: what the user's file creation mask leaves of read and
// write for all (a temporary file is made for its owner alone).
void xlsxGiveUsualMode(const QString &path)
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(QFile::encodeName(path).constData(), 0666 & ~mask);
}

} // namespace

QString writeXlsx(const ReportDoc::Document &document, const QString &fileName)
{
    if (document.pages.isEmpty())
        return QStringLiteral("The document has no pages.");

    QList<QList<Layout::Row>> pages;
    for (const ReportDoc::Page &page : document.pages)
        pages.append(xlsxRowsOf(page, pages.isEmpty()));
    const std::vector<double> starts = Layout::columnStarts(pages);

    // The workbook is written beside the target and put in its place only when it is complete.
    const QFileInfo target(fileName);
    QTemporaryFile work(QDir(target.absolutePath()).filePath(QStringLiteral(".kelvora-export-XXXXXX.xlsx")));
    if (!work.open())
        return QStringLiteral("The file %1 could not be written: %2").arg(fileName, work.errorString());
    const QString workPath = work.fileName();
    work.close();

    const CNumericLocale numbers;
    Workbook book(workPath);
    if (!book.get())
        return QStringLiteral("The file %1 could not be written.").arg(fileName);
    lxw_worksheet *sheet = workbook_add_worksheet(book.get(), nullptr);
    // one format per look and display format, made as cells need it
    std::map<std::pair<int, QString>, lxw_format *> formats;
    auto formatOf = [&](bool bold, bool italic, bool wrapped, const QString &numberFormat) -> lxw_format * {
        const int look = (bold ? 1 : 0) + (italic ? 2 : 0) + (wrapped ? 4 : 0);
        if (look == 0 && numberFormat.isEmpty())
            return nullptr;
        lxw_format *&format = formats[{look, numberFormat}];
        if (!format) {
            format = workbook_add_format(book.get());
            if (bold)
                format_set_bold(format);
            if (italic)
                format_set_italic(format);
            if (wrapped)
                format_set_text_wrap(format);
            if (!numberFormat.isEmpty())
                format_set_num_format(format, numberFormat.toUtf8().constData());
        }
        return format;
    };
    const ReportDoc::Page &first = document.pages.first();
    if (first.size.width() > first.size.height())
        worksheet_set_landscape(sheet);

    std::vector<lxw_row_t> breaks;
    lxw_row_t excelRow = 0;
    for (qsizetype p = 0; p < pages.size(); ++p) {
        if (p > 0 && excelRow > 0)
            breaks.push_back(excelRow);
        for (const Layout::Row &row : pages.at(p)) {
            for (const auto &[index, cell] : Layout::cellsOf(row, starts)) {
                const auto column = lxw_col_t(index);
                const XlsxCellValue value = cell.checkBox ? XlsxCellValue() : xlsxCellValue(cell);
                lxw_format *format = formatOf(cell.bold, cell.italic, cell.text.contains(QLatin1Char('\n')), value.numberFormat);
                lxw_error error = LXW_NO_ERROR;
                if (cell.checkBox) {
                    // A ticked box is TRUE; a cleared one leaves its cell empty.
                    if (cell.checked)
                        error = worksheet_write_boolean(sheet, excelRow, column, 1, nullptr);
                } else if (value.kind == XlsxCellValue::Kind::Number) {
                    error = worksheet_write_number(sheet, excelRow, column, value.number, format);
                } else if (value.kind == XlsxCellValue::Kind::Date) {
                    lxw_datetime date = {value.date.year(), value.date.month(), value.date.day(), 0, 0, 0.0};
                    error = worksheet_write_datetime(sheet, excelRow, column, &date, format);
                } else if (value.kind == XlsxCellValue::Kind::Time) {
                    // a time of day is the part of a day it has gone
                    error = worksheet_write_number(sheet, excelRow, column, value.time.msecsSinceStartOfDay() / 86400000.0, format);
                } else {
                    error = worksheet_write_string(sheet, excelRow, column,
                                                   cell.text.left(maxCellText).toUtf8().constData(), format);
                }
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
        const double span = i + 1 < starts.size() ? starts[i + 1] - starts[i] : Twips::fromInches(1.5).value();
        worksheet_set_column(sheet, lxw_col_t(i), lxw_col_t(i), std::clamp(std::round(span / twipsPerCharacter), 2.0, 80.0),
                             nullptr);
    }

    const lxw_error closed = book.close();
    if (closed != LXW_NO_ERROR)
        return QStringLiteral("The file %1 could not be written: %2").arg(fileName, QString::fromUtf8(lxw_strerror(closed)));
    if (!xlsxWriteShortestNumbers(workPath))
        return QStringLiteral("The file %1 could not be written.").arg(fileName);
    xlsxGiveUsualMode(workPath);
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(workPath).toStdString(), QFile::encodeName(target.absoluteFilePath()).toStdString(),
                            error);
    if (error)
        return QStringLiteral("The file %1 could not be written: %2").arg(fileName, QString::fromLocal8Bit(error.message()));
    work.setAutoRemove(false);
    return QString();
}

} // namespace ReportExport
