#pragma once

#include "platform/modelapi.h"
#include "reportdoc/richdocument.h"

#include <QString>

#include <array>

KELVORA_MODEL_API_BEGIN

class QTextDocument;

// The stored form of rich text: RTF as word processors read and write it.
namespace ReportDoc {

// Reads RTF into rich content: texts and character formats, paragraph formats, page breaks,
// tables, PNG and JPEG pictures (inline and fixed on the page), header and footer, and the merge
// fields the writer writes (other programs' fields come in as their result text).
class RtfReader
{
public:
    explicit RtfReader(PictureStore *store = nullptr) : m_store(store) {}

    // False, with error() set, when the text is not RTF; content is then left as it was. The
    // documents read are prepared for twips and laid out once their page size or text width is
    // set (their page size is null until then).
    bool read(const QString &rtf, RichContent &content);
    const QString &error() const { return m_error; }
    // The page attributes the text carried: width, height, left, top, right and bottom margins in
    // twips, 0 for each one it did not carry.
    const std::array<double, 6> &pageAttributes() const { return m_pageAttributes; }

private:
    PictureStore *m_store;
    QString m_error;
    std::array<double, 6> m_pageAttributes{};
};

// Writes rich content as RTF of 7-bit characters only (Windows-1252 characters as \'hh, the rest
// as \uN?), so any single-byte code page carries it unchanged. Each merge field's placeholder
// stands once, as one literal run in one character format; its data is in the field's
// instruction in a form that does not repeat the placeholder. Page attributes (\paperw, \paperh
// and the margins) are written only when given.
class RtfWriter
{
public:
    QString write(const RichContent &content, const PageGeometry *pageAttributes = nullptr);
    QString write(const QTextDocument &body, const QTextDocument *header, const QTextDocument *footer,
                  const QList<FixedPicture> &fixed, const PageGeometry *pageAttributes = nullptr);
};

// A text as the writer writes it in RTF: "\", "{" and "}" escaped, Windows-1252 characters as
// \'hh and the rest as \uN? (control characters dropped).
QString rtfEscapedText(const QString &text);

// Rich content from any text: RTF read by the reader (a text that is not RTF as plain text), Qt
// rich text when it starts with "<", else plain text.
RichContent richContentOf(const QString &content, PictureStore *store = nullptr);

} // namespace ReportDoc

KELVORA_MODEL_API_END
