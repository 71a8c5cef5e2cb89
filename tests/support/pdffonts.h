#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The fonts of a PDF as pdffonts lists them.
struct PdfFont
{
    QString name;
    QString type;
    bool embedded;
};

inline QList<PdfFont> pdfFonts(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdffonts"), {pdf});
    process.waitForFinished(60000);
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    QList<PdfFont> fonts;
    if (lines.size() < 2)
        return fonts;
    // The line of dashes under the headings marks each column's place.
    QList<std::pair<qsizetype, qsizetype>> columns;
    for (const QRegularExpressionMatch &dashes : QRegularExpression(QStringLiteral("-+")).globalMatch(lines.at(1)))
        columns.append({dashes.capturedStart(), dashes.capturedLength()});
    if (columns.size() < 4)
        return fonts;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (line.trimmed().isEmpty())
            continue;
        const auto column = [&](int k) { return line.mid(columns.at(k).first, columns.at(k).second).trimmed(); };
        fonts.append({column(0), column(1), column(3) == QLatin1String("yes")});
    }
    return fonts;
}

// The glyphs the pages of a PDF written by Qt show, and how many of them are glyph 0, the font's
// .notdef (an empty box or a bar where the font lacks the letter). Qt shows each glyph by its
// two-byte number in the embedded subset, where glyph 0 keeps number 0.
struct PdfGlyphs
{
    int shown = 0;
    int notdef = 0;
};

inline PdfGlyphs pdfGlyphs(const QString &pdf)
{
    PdfGlyphs counted;
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly))
        return counted;
    const QByteArray bytes = file.readAll();
    static const QRegularExpression glyphs(QStringLiteral("<([0-9A-Fa-f]+)>\\s*Tj"));
    qsizetype at = 0;
    while ((at = bytes.indexOf("stream", at)) >= 0) {
        qsizetype start = at + 6;
        if (start < bytes.size() && bytes.at(start) == '\r')
            ++start;
        if (start < bytes.size() && bytes.at(start) == '\n')
            ++start;
        const qsizetype end = bytes.indexOf("endstream", start);
        if (end < 0)
            break;
        const qsizetype object = bytes.lastIndexOf(" obj", at);
        const bool compressed = bytes.mid(object, at - object).contains("/FlateDecode");
        at = end + 9;
        QByteArray data = bytes.mid(start, end - start);
        if (compressed) { // qUncompress wants the size (here: room enough) before the data
            const quint32 room = quint32(data.size()) * 8 + 1024;
            QByteArray sized(4, '\0');
            for (int k = 0; k < 4; ++k)
                sized[k] = char((room >> (24 - 8 * k)) & 0xff);
            data = qUncompress(sized + data);
        }
        const QString contents = QString::fromLatin1(data);
        for (const QRegularExpressionMatch &match : glyphs.globalMatch(contents)) {
            const QString hex = match.captured(1);
            for (qsizetype g = 0; g + 4 <= hex.size(); g += 4) {
                ++counted.shown;
                if (hex.mid(g, 4) == QLatin1String("0000"))
                    ++counted.notdef;
            }
        }
    }
    return counted;
}
