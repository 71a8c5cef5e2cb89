// libFuzzer target: an input read as a delimited text file with a separator of one to three
// characters, as the name import reads one, and written back as Save Grid to File writes it. The
// input's first byte gives the separator's length (its value modulo 3, plus 1), the next bytes are
// the separator, the rest is the file. Nothing may hang, crash or reach undefined behaviour; a file
// taken as text holds no NUL, and whatever the writer says it can keep reads back as it was.
// Built and run by scripts/fuzz.sh.
#include "contacts/model/delimitedtext.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace {

// Records as the grid takes them: a record of one empty field is an empty line, and empty lines
// at the end give no rows.
QList<QStringList> delimitedFuzzRows(QList<QStringList> records)
{
    for (QStringList &record : records) {
        if (record.size() == 1 && record.first().isEmpty())
            record.clear();
    }
    while (!records.isEmpty() && records.last().isEmpty())
        records.removeLast();
    return records;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t length = data[0] % 3 + 1;
    if (size < 1 + length)
        return 0;
    // The separator as the screen's box takes it: characters of one line.
    const QString separator = QString::fromLatin1(reinterpret_cast<const char *>(data + 1), qsizetype(length));
    if (separator.contains(QLatin1Char('\r')) || separator.contains(QLatin1Char('\n')))
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1 + length), qsizetype(size - 1 - length));

    bool isText = false;
    const QString text = DelimitedText::decode(bytes, &isText);
    if (!isText)
        return 0;
    if (text.contains(QChar(0)))
        __builtin_trap(); // refused on the first read, never after it
    DelimitedText::detect(DelimitedText::lines(text));
    const QList<QStringList> records = DelimitedText::parse(text, separator);
    if (!DelimitedText::canWrite(records, separator))
        return 0;
    const QByteArray saved = DelimitedText::write(records, separator).toUtf8();
    bool savedIsText = false;
    const QString savedText = DelimitedText::decode(saved, &savedIsText);
    if (!savedIsText)
        __builtin_trap(); // a saved grid is a text file
    if (delimitedFuzzRows(DelimitedText::parse(savedText, separator)) != delimitedFuzzRows(records))
        __builtin_trap(); // what is saved reads back as saved
    return 0;
}
