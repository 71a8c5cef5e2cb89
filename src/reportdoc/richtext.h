#pragma once

#include <QString>

// Rich text as the page model holds it (Qt rich text). Documents stored as RTF are read by a
// small reader that keeps what stationery and report texts use: paragraphs and line breaks, tabs,
// alignment, font name and size, bold, italic, underline, strike-through and text colour.
namespace ReportDoc {

bool isRtf(const QString &text);
QString rtfToHtml(const QString &rtf);
// RTF is converted, Qt rich text is kept, anything else is taken as plain text.
QString toRichTextHtml(const QString &content);

} // namespace ReportDoc
