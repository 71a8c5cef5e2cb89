#include "contacts/model/delimitedtext.h"

#include "platform/localetext.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>

#include <unicode/ucnv.h>
#include <unicode/ucsdet.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace DelimitedText {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; its five unassigned codes map to the C1
// controls, as Windows itself maps them.
constexpr char16_t windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString fromWindows1252(QByteArrayView bytes)
{
    QString out;
    out.resize(bytes.size());
    QChar *p = out.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *p++ = (b >= 0x80 && b < 0xA0) ? QChar(windows1252High[b - 0x80]) : QChar(b);
    }
    return out;
}

// The Windows code page in which older programs wrote the files of users of a language.
int windowsCodePageOf(QLocale::Language language)
{
    switch (language) {
    case QLocale::Russian:
    case QLocale::Ukrainian:
    case QLocale::Bulgarian:
    case QLocale::Belarusian:
    case QLocale::Macedonian:
        return 1251;
    case QLocale::Hebrew:
    case QLocale::Yiddish:
        return 1255;
    case QLocale::Arabic:
    case QLocale::Persian:
    case QLocale::Urdu:
        return 1256;
    case QLocale::Greek:
        return 1253;
    case QLocale::Turkish:
    case QLocale::Azerbaijani:
        return 1254;
    case QLocale::Polish:
    case QLocale::Czech:
    case QLocale::Slovak:
    case QLocale::Hungarian:
    case QLocale::Slovenian:
    case QLocale::Croatian:
    case QLocale::Romanian:
    case QLocale::Bosnian:
    case QLocale::Albanian:
        return 1250;
    case QLocale::Lithuanian:
    case QLocale::Latvian:
    case QLocale::Estonian:
        return 1257;
    default:
        return 1252;
    }
}

// The Windows code page a character-set detector's answer stands for; 0 for one that is none.
int windowsCodePageNamed(const char *name)
{
    static const std::pair<const char *, int> names[] = {
        {"windows-1250", 1250}, {"windows-1251", 1251}, {"windows-1252", 1252}, {"windows-1253", 1253},
        {"windows-1254", 1254}, {"windows-1255", 1255}, {"windows-1256", 1256}, {"ISO-8859-1", 1252},
        {"ISO-8859-2", 1250},   {"ISO-8859-7", 1253},   {"ISO-8859-8", 1255},   {"ISO-8859-8-I", 1255},
        {"ISO-8859-6", 1256},   {"ISO-8859-9", 1254},
    };
    for (const auto &[known, page] : names) {
        if (qstrcmp(known, name) == 0)
            return page;
    }
    return 0;
}

struct ConverterClose
{
    void operator()(UConverter *converter) const { ucnv_close(converter); }
};

// The bytes in a Windows code page; nullopt when the page leaves one of them unassigned.
std::optional<QString> fromWindowsCodePage(QByteArrayView bytes, int page)
{
    if (page == 1252)
        return fromWindows1252(bytes);
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, ConverterClose> converter(
        ucnv_open(QByteArray("windows-" + QByteArray::number(page)).constData(), &status));
    if (U_FAILURE(status))
        return std::nullopt;
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    QString text(bytes.size(), Qt::Uninitialized); // one byte, one character in these pages
    UChar *target = reinterpret_cast<UChar *>(text.data());
    const char *source = bytes.data();
    ucnv_toUnicode(converter.get(), &target, target + text.size(), &source, bytes.data() + bytes.size(), nullptr,
                   true, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    text.truncate(target - reinterpret_cast<UChar *>(text.data()));
    return text;
}

struct DetectorClose
{
    void operator()(UCharsetDetector *detector) const { ucsdet_close(detector); }
};

// How well the bytes read as each Windows code page a detector recognises (0 to 100).
std::map<int, int> codePageConfidence(QByteArrayView bytes)
{
    std::map<int, int> confidence;
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UCharsetDetector, DetectorClose> detector(ucsdet_open(&status));
    // The first megabyte tells the language well enough; the detector takes no more than 2 GB anyway.
    const int32_t sample = int32_t(std::min<qsizetype>(bytes.size(), 1 << 20));
    ucsdet_setText(detector.get(), bytes.data(), sample, &status);
    int32_t count = 0;
    const UCharsetMatch **matches = ucsdet_detectAll(detector.get(), &count, &status);
    if (U_FAILURE(status))
        return confidence;
    for (int32_t i = 0; i < count; ++i) {
        UErrorCode matchStatus = U_ZERO_ERROR;
        const int page = windowsCodePageNamed(ucsdet_getName(matches[i], &matchStatus));
        const int value = ucsdet_getConfidence(matches[i], &matchStatus);
        if (page != 0 && U_SUCCESS(matchStatus))
            confidence[page] = std::max(confidence[page], value);
    }
    return confidence;
}

// Bytes in a legacy code page: the one whose letters the bytes read as best, the code page of the
// user's language where it reads about as well or nothing reads clearly, Windows-1252 at last.
QString fromLegacyCodePage(QByteArrayView bytes)
{
    // A match this much weaker than the best is still taken for the user's own code page: the
    // detector's figures for short texts differ by chance.
    constexpr int nearBest = 15;
    const int own = windowsCodePageOf(QLocale().language());
    const std::map<int, int> confidence = codePageConfidence(bytes);
    int best = 0;
    for (const auto &[page, value] : confidence)
        best = std::max(best, value);
    std::vector<int> order;
    const auto ownFound = confidence.find(own);
    if (confidence.empty() || (ownFound != confidence.end() && ownFound->second + nearBest >= best))
        order.push_back(own);
    std::vector<std::pair<int, int>> byConfidence(confidence.begin(), confidence.end());
    std::stable_sort(byConfidence.begin(), byConfidence.end(),
                     [](const auto &a, const auto &b) { return a.second > b.second; });
    for (const auto &[page, value] : byConfidence)
        order.push_back(page);
    order.push_back(own);
    for (const int page : order) {
        if (std::optional<QString> text = fromWindowsCodePage(bytes, page))
            return *std::move(text);
    }
    return fromWindows1252(bytes);
}

constexpr QChar byteOrderMark(0xFEFF);

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// A separator that holds a double quote leaves no way to tell a quoted field from the separator:
// its files are read and written with every field as it stands.
bool separatorAllowsQuoting(const QString &separator)
{
    return !separator.contains(QLatin1Char('"'));
}

// Whether the value, written as it stands before the separator, ends where it ends: it holds no
// line break and the first separator found from its start is the one after it ("a|" before "||"
// reads as "a" then "|").
bool standsBeforeSeparator(const QString &value, const QString &separator)
{
    return !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r'))
           && (value + separator).indexOf(separator) == value.size();
}

// A surrogate without its other half stands for no character: it becomes the replacement
// character, as it would when the text is saved in UTF-8, so a saved grid reads back as it was read.
QString withoutLoneSurrogates(QString text)
{
    if (text.isValidUtf16())
        return text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

QString decodedWithoutBom(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    return withoutLoneSurrogates(utf16(QByteArrayView(bytes).sliced(2)));
}

// The length of the well-formed UTF-8 character that starts the bytes (1 to 4), or 0 when they
// start none: a stray byte, a cut sequence, an overlong form, a surrogate or a code beyond U+10FFFF.
int utf8CharacterLength(QByteArrayView bytes)
{
    const auto byteAt = [&bytes](qsizetype i) { return static_cast<unsigned char>(bytes.at(i)); };
    const unsigned lead = byteAt(0);
    if (lead < 0x80)
        return 1;
    int length = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (bytes.size() < length || byteAt(1) < low || byteAt(1) > high)
        return 0;
    for (int i = 2; i < length; ++i) {
        if (byteAt(i) < 0x80 || byteAt(i) > 0xBF)
            return 0;
    }
    return length;
}

// Bytes read as UTF-8 with the stray bytes among its characters marked.
struct Utf8Reading
{
    QString text;                 // each stray byte as the replacement character
    qsizetype strayBytes = 0;     // bytes that start no UTF-8 character
    qsizetype wideCharBytes = 0;  // bytes of characters beyond ASCII
    UndecodedLines undecoded;
};

Utf8Reading readAsUtf8WithStrays(QByteArrayView bytes)
{
    Utf8Reading reading;
    qsizetype line = 1;
    qsizetype lastCounted = 0;
    qsizetype runStart = 0;
    qsizetype i = 0;
    const qsizetype n = bytes.size();
    while (i < n) {
        const char c = bytes.at(i);
        if (c == '\n' || (c == '\r' && (i + 1 == n || bytes.at(i + 1) != '\n')))
            ++line;
        const int length = utf8CharacterLength(bytes.sliced(i));
        if (length > 0) {
            if (length > 1)
                reading.wideCharBytes += length;
            i += length;
            continue;
        }
        reading.text += QString::fromUtf8(bytes.sliced(runStart, i - runStart));
        reading.text += QChar::ReplacementCharacter;
        ++reading.strayBytes;
        UndecodedLines &undecoded = reading.undecoded;
        if (line != lastCounted) {
            lastCounted = line;
            if (++undecoded.count <= namedUndecodedLines)
                undecoded.first << line;
        }
        ++i;
        runStart = i;
    }
    reading.text += QString::fromUtf8(bytes.sliced(runStart));
    return reading;
}

// The text of UTF-16 written without a byte-order mark, or nullopt when the bytes are not that: text
// of an address book has delimiters, digits and line breaks, whose high bytes are zero, at every
// other place, and hardly a zero byte at the places between them.
std::optional<QString> fromUnmarkedUtf16(QByteArrayView bytes)
{
    if (bytes.isEmpty() || bytes.size() % 2 != 0)
        return std::nullopt;
    qsizetype zerosAtEven = 0;
    qsizetype zerosAtOdd = 0;
    for (qsizetype i = 0; i < bytes.size(); i += 2) {
        zerosAtEven += bytes.at(i) == '\0';
        zerosAtOdd += bytes.at(i + 1) == '\0';
    }
    const bool littleEndian = zerosAtOdd > zerosAtEven;
    const qsizetype highZeros = std::max(zerosAtEven, zerosAtOdd);
    const qsizetype lowZeros = std::min(zerosAtEven, zerosAtOdd);
    const qsizetype units = bytes.size() / 2;
    // A few characters such as U+3000 or U+4E00 have a zero low byte; many more have a zero high byte.
    if (highZeros * 16 < units || lowZeros * 2 > highZeros)
        return std::nullopt;
    QStringDecoder utf16(littleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    QString text = utf16(bytes);
    if (utf16.hasError() || !text.isValidUtf16() || text.contains(QChar(0)))
        return std::nullopt;
    return text;
}

} // namespace

QString decode(const QByteArray &bytes, bool *isText, UndecodedLines *undecoded)
{
    if (isText)
        *isText = true;
    if (undecoded)
        *undecoded = {};
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        // A NUL character is no text in any encoding: the grid saved from it could not be read.
        QString text = decodedWithoutBom(bytes);
        if (!text.contains(QChar(0)))
            return text;
        if (isText)
            *isText = false;
        return QString();
    }
    if (bytes.contains('\0')) {
        if (std::optional<QString> text = fromUnmarkedUtf16(bytes))
            return *std::move(text);
        if (isText)
            *isText = false;
        return QString();
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    // Bytes of a legacy code page hardly ever form UTF-8 characters: a file where those outweigh
    // the stray bytes is UTF-8 that a program or an edit spoiled here and there.
    Utf8Reading reading = readAsUtf8WithStrays(bytes);
    if (reading.wideCharBytes < reading.strayBytes)
        return fromLegacyCodePage(bytes);
    if (undecoded)
        *undecoded = std::move(reading.undecoded);
    return std::move(reading.text);
}

namespace {

// The file's bytes as UTF-8 without a byte-order mark: a UTF-8 file's own bytes, without a copy;
// any other decoded and written as UTF-8.
QByteArray asUtf8(QByteArray bytes, bool *isText, UndecodedLines *undecoded)
{
    *isText = true;
    const bool marked = bytes.startsWith("\xEF\xBB\xBF");
    const QByteArrayView text = QByteArrayView(bytes).sliced(marked ? 3 : 0);
    if (!text.contains('\0') && text.isValidUtf8()) {
        if (marked)
            bytes.remove(0, 3);
        return bytes;
    }
    const QString decoded = decode(bytes, isText, undecoded);
    bytes.clear(); // freed before the text is written again
    return decoded.toUtf8();
}

} // namespace

FileText readFile(const QString &path)
{
    FileText result;
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return result;
    result.found = true;
    result.bytes = file.size();
    if (result.bytes > maxFileBytes) {
        result.isText = true; // not looked at: refused for its size
        return result;
    }
    result.text = asUtf8(file.readAll(), &result.isText, &result.undecoded);
    return result;
}

namespace {

// Hands each physical line of the text to f with its number from 1, as a line-by-line reader
// gives them: a line break at the very end adds no empty line.
template <typename View, typename F>
void forEachLine(View text, F f)
{
    qsizetype start = 0;
    qsizetype number = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const auto c = text.at(i);
        if (c != '\n' && c != '\r')
            continue;
        f(text.sliced(start, i - start), ++number);
        if (c == '\r' && i + 1 < n && text.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        f(text.sliced(start), ++number);
}

// The characters of a line of UTF-8 as a string counts them: one for each character of the
// Basic Multilingual Plane, two for one beyond it.
qsizetype utf16Length(QByteArrayView line)
{
    qsizetype length = 0;
    for (const char c : line) {
        const auto b = static_cast<unsigned char>(c);
        length += (b & 0xC0) != 0x80; // not a continuation byte
        length += b >= 0xF0;
    }
    return length;
}

// The length of the text's longest physical line, and that line's number from 1.
std::pair<qsizetype, qsizetype> longestLineOf(QByteArrayView utf8)
{
    qsizetype longest = 0;
    qsizetype longestNumber = 1;
    forEachLine(utf8, [&](QByteArrayView line, qsizetype number) {
        // A line has no more characters than bytes.
        if (line.size() <= longest)
            return;
        if (const qsizetype length = utf16Length(line); length > longest) {
            longest = length;
            longestNumber = number;
        }
    });
    return {longest, longestNumber};
}

QString megabytes(qint64 bytes)
{
    return QLocale().toString(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
}

} // namespace

QString tooLargeToShow(const FileText &file)
{
    const QLocale locale;
    if (file.bytes > maxFileBytes)
        return QStringLiteral("The file is %1, larger than the %2 that can be imported at once. Split it into smaller files.")
            .arg(megabytes(file.bytes), megabytes(maxFileBytes));
    const auto [longest, lineNumber] = longestLineOf(file.text);
    if (longest > maxLineLength)
        return QStringLiteral("Line %1 of the file holds %2 characters, more than the %3 a line can hold. "
                              "It is not a list of names and addresses.")
            .arg(locale.toString(lineNumber), locale.toString(longest), locale.toString(maxLineLength));
    return {};
}

QString tooManyFields(qsizetype record)
{
    const QLocale locale;
    return QStringLiteral("Row %1 of the file has more than %2 columns, more than a list of names and addresses has. "
                          "Check the delimiter option.")
        .arg(locale.toString(record), locale.toString(maxFields));
}

QString undecodedLinesNotice(const QString &path, const UndecodedLines &undecoded)
{
    if (undecoded.count == 0)
        return {};
    QStringList numbers;
    for (const qsizetype line : undecoded.first)
        numbers << LocaleText::number(line);
    const qsizetype unnamed = undecoded.count - numbers.size();
    QString named;
    if (unnamed > 0)
        named = numbers.join(QStringLiteral(", ")) + QStringLiteral(" and ") + LocaleText::number(unnamed)
                + QStringLiteral(" more (") + LocaleText::number(undecoded.count) + QStringLiteral(" lines in all)");
    else if (numbers.size() > 1)
        named = numbers.mid(0, numbers.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + numbers.constLast();
    else
        named = numbers.constFirst();
    const bool one = undecoded.count == 1;
    return (one ? QStringLiteral("Line ") : QStringLiteral("Lines ")) + named + QStringLiteral(" of the file ") + path
           + (one ? QStringLiteral(" holds") : QStringLiteral(" hold"))
           + QStringLiteral(" bytes that are not text in UTF-8, the encoding of the rest of the file. They are shown as ")
           + QChar(QChar::ReplacementCharacter)
           + QStringLiteral(" in the grid: correct those cells, or the file, before you import it.");
}

QStringList lines(const QString &text)
{
    QStringList out;
    forEachLine(QStringView(text), [&out](QStringView line, qsizetype) { out << line.toString(); });
    return out;
}

namespace {

bool isBlankLine(QStringView line)
{
    return line.trimmed().isEmpty();
}

bool isBlankLine(QByteArrayView line)
{
    // A printable ASCII character decides it without decoding the line.
    if (std::any_of(line.begin(), line.end(), [](char c) { return c > ' ' && c < 0x7F; }))
        return false;
    return QString::fromUtf8(line).trimmed().isEmpty();
}

bool holdsColumnNames(QStringView line)
{
    return line.contains(QLatin1String("Name"));
}

bool holdsColumnNames(QByteArrayView line)
{
    return line.contains(QByteArrayView("Name"));
}

// The sums detect() weighs, line by line.
class DelimiterCounts
{
public:
    template <typename View>
    void add(View line)
    {
        if (m_first) {
            m_found.suspectHeader = holdsColumnNames(line);
            m_first = false;
        }
        if (m_found.blank && !isBlankLine(line))
            m_found.blank = false;
        if (line.isEmpty()) {
            --m_tabs;
            --m_semicolons;
            --m_commas;
            return;
        }
        m_tabs += line.count('\t');
        m_semicolons += line.count(';');
        m_commas += line.count(',');
    }
    Detection result() const
    {
        Detection found = m_found;
        if (m_tabs > 0)
            found.delimiter = QStringLiteral("\t");
        else if (m_semicolons > 0)
            found.delimiter = QStringLiteral(";");
        else if (m_commas > 0)
            found.delimiter = QStringLiteral(",");
        return found;
    }

private:
    long long m_tabs = 0;
    long long m_semicolons = 0;
    long long m_commas = 0;
    bool m_first = true;
    Detection m_found;
};

} // namespace

Detection detect(const QStringList &lines)
{
    DelimiterCounts counts;
    for (const QString &line : lines)
        counts.add(QStringView(line));
    return counts.result();
}

Detection detectInText(QByteArrayView utf8)
{
    DelimiterCounts counts;
    forEachLine(utf8, [&counts](QByteArrayView line, qsizetype) { counts.add(line); });
    return counts.result();
}

namespace {

// What the parser needs of a text's characters: QChar in a QString, bytes in UTF-8 (whose
// separators, quotes and line breaks are single bytes as well).
template <typename View>
struct DelimitedChars;

template <>
struct DelimitedChars<QStringView>
{
    using Built = QString;
    static constexpr QChar quote = QLatin1Char('"');
    static constexpr QChar cr = QLatin1Char('\r');
    static constexpr QChar lf = QLatin1Char('\n');
    static bool isBreak(QChar c) { return isLineBreak(c); }
    static QString copy(QStringView text) { return text.toString(); }
};

template <>
struct DelimitedChars<QByteArrayView>
{
    using Built = QByteArray;
    static constexpr char quote = '"';
    static constexpr char cr = '\r';
    static constexpr char lf = '\n';
    static bool isBreak(char c) { return c == lf || c == cr; }
    static QByteArray copy(QByteArrayView text) { return text.toByteArray(); }
};

// The records of a text handed to a sink (see RecordSink): a field that stands in the text as it
// is goes as its place, one that had doubled quotes or text after its closing quote as its text.
template <typename View, typename Sink>
bool parseText(View text, View separator, Sink &sink, qsizetype fieldLimit, qsizetype *wideRecord, const ParseProgress &progress)
{
    using Chars = DelimitedChars<View>;
    if (wideRecord)
        *wideRecord = 0;
    if (separator.isEmpty())
        return true;
    const bool quoting = !separator.contains(Chars::quote);
    const auto separatorStart = separator.front();
    const qsizetype n = text.size();
    qsizetype i = 0;
    qsizetype records = 0;
    qsizetype fields = 0;         // in the record being read
    bool lineHasContent = false;  // the record has a field or a separator
    qsizetype lastFilled = 0;     // records after the last one that holds anything are dropped at the end
    qsizetype nextReport = progressStep;
    // The field being read: its place in the text, or its text where it had to be built.
    qsizetype begin = 0;
    qsizetype end = 0;
    bool built = false;
    typename Chars::Built field;

    const auto handField = [&] {
        if (built)
            sink.builtField(std::move(field));
        else
            sink.field(begin, end);
        field = {};
        built = false;
        ++fields;
    };
    const auto endRecord = [&] {
        if (lineHasContent || built || end > begin)
            handField();
        sink.endRecord();
        ++records;
        if (fields > 0)
            lastFilled = records;
        fields = 0;
        lineHasContent = false;
        begin = end = 0;
    };

    while (i < n) {
        begin = end = i;
        // The start of a field.
        if (quoting && text.at(i) == Chars::quote) {
            lineHasContent = true;
            begin = end = ++i;
            while (i < n) {
                if (text.at(i) == Chars::quote) {
                    if (i + 1 < n && text.at(i + 1) == Chars::quote) {
                        // A doubled quote: the field is the text with one of them.
                        if (!built)
                            field = Chars::copy(text.sliced(begin, i + 1 - begin));
                        else
                            field.append(Chars::quote);
                        built = true;
                        i += 2;
                        continue;
                    }
                    break;
                }
                if (built)
                    field.append(text.at(i));
                ++i;
            }
            end = i;
            if (i < n)
                ++i; // the closing quote
        }
        // The rest of the field, up to the separator or the end of the line.
        const qsizetype rest = i;
        while (i < n) {
            const auto c = text.at(i);
            if (Chars::isBreak(c) || (c == separatorStart && text.sliced(i).startsWith(separator)))
                break;
            ++i;
        }
        if (i > rest) {
            if (!built && end == begin && rest == begin) {
                end = i; // unquoted: the field as it stands
            } else {
                if (!built)
                    field = Chars::copy(text.sliced(begin, end - begin));
                field.append(text.sliced(rest, i - rest));
                built = true;
            }
        }
        if (i >= n)
            break;
        if (Chars::isBreak(text.at(i))) {
            if (text.at(i) == Chars::cr && i + 1 < n && text.at(i + 1) == Chars::lf)
                ++i;
            ++i;
            endRecord();
            if (progress && i >= nextReport) {
                if (!progress(i))
                    return false;
                nextReport = i + progressStep;
            }
        } else {
            handField();
            lineHasContent = true;
            i += separator.size();
            begin = end = i;
            if (fieldLimit > 0 && fields >= fieldLimit) { // a field follows the separator
                if (wideRecord)
                    *wideRecord = records + 1;
                return false;
            }
        }
    }
    if (lineHasContent || built || end > begin || fields > 0)
        endRecord();
    sink.keepRecords(lastFilled);
    return true;
}

// The records as lists of strings.
class RecordLists final
{
public:
    explicit RecordLists(QStringView text) : m_text(text) {}
    void field(qsizetype begin, qsizetype end) { m_record << m_text.sliced(begin, end - begin).toString(); }
    void builtField(QString &&text) { m_record << std::move(text); }
    void endRecord()
    {
        m_records << m_record;
        m_record.clear();
    }
    void keepRecords(qsizetype count) { m_records.resize(count); }
    QList<QStringList> take() { return std::move(m_records); }

private:
    QStringView m_text;
    QStringList m_record;
    QList<QStringList> m_records;
};

} // namespace

QList<QStringList> parse(const QString &text, const QString &separator, qsizetype fieldLimit, qsizetype *wideRecord,
                         const ParseProgress &progress)
{
    RecordLists records(text);
    if (!parseText(QStringView(text), QStringView(separator), records, fieldLimit, wideRecord, progress))
        return {};
    return records.take();
}

bool parseInto(QByteArrayView utf8, QByteArrayView separator, RecordSink &sink, qsizetype fieldLimit, qsizetype *wideRecord,
               const ParseProgress &progress)
{
    return parseText(utf8, separator, sink, fieldLimit, wideRecord, progress);
}

bool canWrite(const QList<QStringList> &records, const QString &separator)
{
    if (separator.isEmpty())
        return false;
    if (separatorAllowsQuoting(separator))
        return true;
    if (!records.isEmpty() && !records.first().isEmpty() && records.first().first().startsWith(byteOrderMark))
        return false;
    for (const QStringList &record : records) {
        for (qsizetype f = 0; f < record.size(); ++f) {
            const QString &value = record.at(f);
            const bool last = f + 1 == record.size();
            if (last ? value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')) || value.contains(separator)
                     : !standsBeforeSeparator(value, separator))
                return false;
        }
    }
    return true;
}

QString write(const QList<QStringList> &records, const QString &separator)
{
    const bool quoting = separatorAllowsQuoting(separator);
    QString out;
    for (const QStringList &record : records) {
        for (qsizetype f = 0; f < record.size(); ++f) {
            if (f > 0)
                out += separator;
            const QString &value = record.at(f);
            if (!quoting) {
                out += value;
                continue;
            }
            // A separator of several characters is also found where the value's end and the
            // separator after it form one ("a|" before "||"): such a value is quoted too.
            // A byte-order mark at the start of the file would be taken for the file's own.
            const bool quote = (!separator.isEmpty() && (value + separator).indexOf(separator) < value.size())
                               || value.contains(QLatin1Char('"')) || value.contains(QLatin1Char('\n'))
                               || value.contains(QLatin1Char('\r')) || value.startsWith(byteOrderMark);
            if (quote) {
                QString doubled = value;
                doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
                out += QLatin1Char('"') + doubled + QLatin1Char('"');
            } else {
                out += value;
            }
        }
        out += QLatin1String("\r\n");
    }
    return out;
}

} // namespace DelimitedText
