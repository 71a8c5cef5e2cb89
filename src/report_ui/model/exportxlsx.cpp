#include "report_ui/model/exportlayout.h"
#include "report_ui/model/reportexport.h"

#include "platform/datetext.h"
#include "platform/localetext.h"
#include "platform/module3.h"
#include "platform/money.h"
#include "platform/twips.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTime>

#include <unicode/uloc.h>
#include <xlsxwriter.h>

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
    // The double nearest the value the report shows: an amount is its stored ten-thousandths over
    // 10,000, taken once from the whole number (Money::toUnits), never a sum of doubles. The library
    // writes it with sixteen significant digits, which a spreadsheet reads back as the same double.
    double number = 0;
    QDate date;
    QTime time;
    QString numberFormat; // empty: the sheet's general format
};

// How the locale shows an amount, in the file format's letters and with its currency's decimals:
// "$1,234.56" gives "$"#,##0.00, "($1,234.56)" ("$"#,##0.00), "-1.234,56 €" -#,##0.00 "€", the
// yen "￥"#,##0 and the Kuwaiti dinar #,##0.000 "د.ك.".
QString xlsxCurrencyPattern(const QLocale &locale, double amount)
{
    const QString symbol = locale.currencySymbol();
    const int decimals = Money::minorUnitDecimals(locale);
    QString pattern = locale.toCurrencyString(amount, symbol, decimals);
    pattern.replace(locale.toString(amount < 0 ? -amount : amount, 'f', decimals),
                    QStringLiteral("#,##0") + (decimals > 0 ? QLatin1Char('.') + QString(decimals, QLatin1Char('0')) : QString()));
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
    if (LocaleText::groupedDecimal(value, *decimals, locale) != text)
        return std::nullopt;
    return value;
}

// A date in one of the user's date patterns, read back only when the pattern writes it so again.
std::optional<std::pair<QDate, QString>> xlsxDate(const QString &text)
{
    QStringList patterns;
    for (const QString &pattern : LocalePatterns::current().shortDatePatterns())
        patterns << Module3::toQtFormat(Module3::widenDateFormat(pattern)) << Module3::toQtFormat(pattern);
    const QLocale user;
    const int era = DateText::eraYears(user);
    patterns << user.dateFormat(QLocale::ShortFormat);
    for (const QString &pattern : patterns) {
        if (!pattern.contains(QLatin1String("yyyy")) || pattern.contains(QLatin1String("MMM")) || pattern.contains(QLatin1String("ddd")))
            continue; // four-digit years and numbers only: nothing guessed of a century or a name
        // in the locale's digits and era as a report writes it: read in 0-9, as Qt reads no digits
        // beyond the first plane of Unicode (Chakma's, Adlam's)
        QDate date = QDate::fromString(LocaleText::latinDigits(text), LocaleText::plainSymbol(pattern));
        if (era != 0 && date.isValid())
            date = QDate(date.year() - era, date.month(), date.day());
        if (date.isValid() && DateText::localeDate(date, pattern) == text) {
            QString format = QString(pattern).replace(QLatin1Char('M'), QLatin1Char('m'));
            if (era != 0) // the file format's Buddhist-era years
                format.replace(QLatin1String("yyyy"), QLatin1String("bbbb"));
            return std::make_pair(date, LocaleText::plainSymbol(format));
        }
    }
    return std::nullopt;
}

// A Qt time format in the file format's letters, its words and other signs quoted: "h:mm AP" gives
// h:mm AM/PM, "HH:mm" hh:mm, "H時mm分" h"時"mm"分".
QString xlsxTimeFormat(const QString &pattern)
{
    QString format;
    QString literal;
    const auto flush = [&] {
        if (!literal.isEmpty())
            format += QLatin1Char('"') + literal + QLatin1Char('"');
        literal.clear();
    };
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if ((c == QLatin1Char('A') || c == QLatin1Char('a')) && i + 1 < pattern.size()
            && pattern.at(i + 1).toLower() == QLatin1Char('p')) {
            flush();
            format += QStringLiteral("AM/PM");
            ++i;
        } else if (c == QLatin1Char('H') || c == QLatin1Char('h') || c == QLatin1Char('m') || c == QLatin1Char('s')) {
            flush();
            format += c.toLower();
        } else if (c == QLatin1Char(':') || c == QLatin1Char(' ')) {
            flush();
            format += c;
        } else if (c == QLatin1Char('\'')) {
            for (++i; i < pattern.size() && pattern.at(i) != QLatin1Char('\''); ++i)
                literal += pattern.at(i);
        } else if (c != QLatin1Char('"')) {
            literal += c;
        }
    }
    flush();
    return format;
}

// A time of day in one of the user's time patterns (with or without its seconds, or the locale's short
// one) or in the 24-hour and 12-hour forms a report prints, in the locale's digits and words, read
// back only when the pattern writes it so again.
std::optional<std::pair<QTime, QString>> xlsxTime(const QString &text)
{
    // read in 0-9 with the clock's markers as AM and PM, as Qt reads no digits beyond the first
    // plane of Unicode (Chakma's, Adlam's)
    const QLocale user;
    QString latin = LocaleText::latinDigits(text);
    if (latin.size() > 40 || std::none_of(latin.cbegin(), latin.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    for (const auto &[marker, plain] : {std::pair{user.pmText(), QStringLiteral("PM")}, std::pair{user.amText(), QStringLiteral("AM")}}) {
        if (!marker.isEmpty()) // in any letter case: a report writes them in capitals, as the screens do
            latin.replace(LocaleText::plainSymbol(marker), plain, Qt::CaseInsensitive);
    }
    QStringList patterns;
    for (const QString &pattern : LocalePatterns::current().timePatterns())
        patterns << Module3::toQtFormat(pattern) << Module3::toQtFormat(Module3::withoutSeconds(pattern));
    if (const QString everyday = LocalePatterns::current().shortTimePattern(); !everyday.isEmpty())
        patterns << Module3::toQtFormat(everyday);
    patterns << QStringLiteral("H:mm") << QStringLiteral("HH:mm") << QStringLiteral("h:mm AP") << QStringLiteral("h:mm ap");
    for (const QString &pattern : std::as_const(patterns)) {
        const QTime time = QTime::fromString(latin, LocaleText::plainSymbol(pattern));
        if (time.isValid() && user.toString(time, pattern) == text)
            return std::make_pair(time, xlsxTimeFormat(pattern));
    }
    return std::nullopt;
}

// The number format of a figure's cell: an amount in the locale's currency format (its minor unit shown,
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

// The locale and numeral-system code a display format starts with where the locale writes digits
// other than 0-9 ("[$-400044E]" for mr_IN's Devanagari digits): the numeral system, the calendar
// (none) and the Windows locale id, so that a spreadsheet shows the cell in the digits the page
// prints. Empty for 0-9, and for digits or a locale the file format has no code for.
QString xlsxNumeralPrefix(const QLocale &locale)
{
    const QList<uint> zero = locale.zeroDigit().toUcs4();
    if (zero.size() != 1 || zero.front() == u'0')
        return QString();
    static const std::map<uint, uint> numeralSystems = {
        {0x0660, 0x02}, {0x06F0, 0x03}, {0x0966, 0x04}, {0x09E6, 0x05}, {0x0A66, 0x06}, {0x0AE6, 0x07},
        {0x0B66, 0x08}, {0x0BE6, 0x09}, {0x0C66, 0x0A}, {0x0CE6, 0x0B}, {0x0D66, 0x0C}, {0x0E50, 0x0D},
        {0x0ED0, 0x0E}, {0x0F20, 0x0F}, {0x1040, 0x10}, {0x17E0, 0x12}, {0x1810, 0x13}};
    const auto system = numeralSystems.find(zero.front());
    const uint32_t lcid = uloc_getLCID(locale.name().toLatin1().constData());
    if (system == numeralSystems.end() || lcid == 0)
        return QString();
    return QStringLiteral("[$-%1]").arg((system->second << 24) | (lcid & 0xFFFF), 0, 16).toUpper();
}

// A display format with the locale's numeral-system code at the start of each of its sections; the
// general format where it has none.
QString xlsxInLocaleDigits(const QString &numberFormat, const QLocale &locale)
{
    const QString prefix = xlsxNumeralPrefix(locale);
    if (prefix.isEmpty())
        return numberFormat;
    if (numberFormat.isEmpty())
        return prefix + QStringLiteral("General");
    QStringList sections;
    bool quoted = false;
    QString section;
    for (const QChar c : numberFormat) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (c == QLatin1Char(';') && !quoted) {
            sections << section;
            section.clear();
        } else {
            section += c;
        }
    }
    sections << section;
    for (QString &each : sections)
        each.prepend(prefix);
    return sections.join(QLatin1Char(';'));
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
                // a figure, a date or a time in the digits the page prints them in
                const QString numberFormat = value.kind == XlsxCellValue::Kind::Text ? value.numberFormat
                                                                                      : xlsxInLocaleDigits(value.numberFormat, QLocale());
                lxw_format *format = formatOf(cell.bold, cell.italic, cell.text.contains(QLatin1Char('\n')), numberFormat);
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
