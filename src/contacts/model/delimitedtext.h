#pragma once

#include "platform/modelapi.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

KELVORA_MODEL_API_BEGIN

// Delimited text files as users bring them: address lists exported from mail programs, phone
// contacts and spreadsheets. Files are decoded as UTF-8 (with or without a byte-order mark, and with
// a few stray bytes that are not UTF-8 among its characters), UTF-16 with or without a byte-order
// mark, or, when the bytes do not read as UTF-8, the legacy Windows code page their letters read as
// (the one of the user's language where several fit equally). Records end
// at CR LF, LF or CR; a field that begins with a double quote runs to the closing quote and may
// hold the separator, doubled quotes and line breaks.
namespace DelimitedText {

// The lines of a file read as UTF-8 that hold bytes which are not UTF-8 (each read as the
// replacement character): the first few of their numbers (from 1) and how many there are.
struct UndecodedLines
{
    QList<qsizetype> first; // at most namedUndecodedLines, in order
    qsizetype count = 0;
};
inline constexpr qsizetype namedUndecodedLines = 5;

// The text of a file's bytes. A file whose bytes or decoded text hold a NUL, but for the zero bytes
// of UTF-16, is not text: isText is set to false and the result is empty. A file of UTF-8 that
// holds fewer bytes which are not UTF-8 than bytes of its characters beyond ASCII is read as UTF-8,
// each stray byte as the replacement character, and undecoded (when given) names their lines.
QString decode(const QByteArray &bytes, bool *isText = nullptr, UndecodedLines *undecoded = nullptr);

// What the import's grid can show: a file of an address book is far below each (200,000 households
// take about 20 MB; the grid keeps the file's text once with its fields as places in it). A file
// beyond them is refused before it is read or laid out, with what was found.
inline constexpr qint64 maxFileBytes = 32 * 1024 * 1024;
inline constexpr qsizetype maxLineLength = 4 * 1024 * 1024;
inline constexpr qsizetype maxFields = 1000;

struct FileText
{
    bool found = false;  // the file exists and could be read
    bool isText = false; // false for a binary file
    qint64 bytes = 0;    // the file's size
    // The text in UTF-8 without a byte-order mark (a UTF-8 file's own bytes); empty for a file larger
    // than maxFileBytes, which is not read.
    QByteArray text;
    UndecodedLines undecoded; // the lines of a UTF-8 file with stray bytes
};
FileText readFile(const QString &path);

// What the user is told before importing a file read with stray bytes: which lines hold them (a
// few named, how many in all) and that they show as the replacement character; empty when none.
QString undecodedLinesNotice(const QString &path, const UndecodedLines &undecoded);

// Why the grid cannot show the file: its size or its longest line beyond the limits above, in words
// with what was found; empty when it can.
QString tooLargeToShow(const FileText &file);
// Why the grid cannot show a file whose record (from 1) has more than maxFields fields.
QString tooManyFields(qsizetype record);

// The file's physical lines, as a line-by-line reader gives them: a line break at the very end
// adds no empty line.
QStringList lines(const QString &text);

struct Detection
{
    QString delimiter;          // "\t", ";", "," or empty when none was found
    bool suspectHeader = false; // the first line looks like column names
    bool blank = true;          // every line is empty or white space
};

// For each of Tab, ";" and "," the sum over all lines of the character's count in the line, an
// empty line counting -1; the first of them whose sum is above 0 is the delimiter. The first line
// is suspected to hold column names when it contains "Name".
Detection detect(const QStringList &lines);
// The same over the lines of a text in UTF-8, without taking them apart.
Detection detectInText(QByteArrayView utf8);

// Told, now and then while a long text is parsed, how many of its characters are read; answers
// whether to go on.
using ParseProgress = std::function<bool(qsizetype read)>;
// How many characters are read between two reports of the progress.
inline constexpr qsizetype progressStep = 64 * 1024;

// Splits the text into records of fields at separator (one or more characters, not empty).
// Empty lines at the end of the text give no records; an empty line elsewhere gives an empty record.
// With fieldLimit above 0 it stops at the first record of more fields and returns none; wideRecord
// (when given) then holds that record's number, from 1. When progress answers false it stops and
// returns none.
QList<QStringList> parse(const QString &text, const QString &separator, qsizetype fieldLimit = 0,
                         qsizetype *wideRecord = nullptr, const ParseProgress &progress = {});

// Receives the records parseInto() finds in a text in UTF-8, field by field.
class RecordSink
{
public:
    virtual ~RecordSink() = default;
    // A field as the text holds it: its bytes from begin to end.
    virtual void field(qsizetype begin, qsizetype end) = 0;
    // A field the text holds quoted with doubled quotes, or quoted and followed by more: its text.
    virtual void builtField(QByteArray &&text) = 0;
    virtual void endRecord() = 0;
    // Keeps the first count records: the empty lines at the end give none.
    virtual void keepRecords(qsizetype count) = 0;
};

// What parse() does, over a text in UTF-8, handing each field to the sink as a place in the text
// where it can: a file is taken apart without a string per field. Progress counts bytes. False
// when it stopped at a record of more fields than fieldLimit or when progress answered false.
bool parseInto(QByteArrayView utf8, QByteArrayView separator, RecordSink &sink, qsizetype fieldLimit = 0,
               qsizetype *wideRecord = nullptr, const ParseProgress &progress = {});

// Writes the records with separator between fields and CR LF after each record. Fields holding
// the separator, a double quote or a line break, or ending with the start of a separator of
// several characters, are quoted (quotes doubled), so parse() reads them back as written. With a
// separator that holds a double quote nothing is quoted, as parse() reads such a file.
QString write(const QList<QStringList> &records, const QString &separator);

// Whether parse() reads what write() writes back as the records: false only for a separator that
// holds a double quote, when a field holds a line break or would run into the separator, or the
// first one starts with a byte-order mark.
bool canWrite(const QList<QStringList> &records, const QString &separator);

} // namespace DelimitedText

KELVORA_MODEL_API_END
