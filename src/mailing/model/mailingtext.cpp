#include "mailing/model/mailingtext.h"

#include "app/model/currentcontext.h"
#include "platform/dbvalue.h"
#include "platform/jetfunctions.h"
#include "platform/localetext.h"
#include "platform/recordset.h"
#include "platform/twips.h"

#include <QDateTime>
#include <QFont>

#include <cmath>

namespace MailingText {

namespace {

const QString mailingCrlf = QStringLiteral("\r\n");

double number(const Recordset &row, const char *field)
{
    return row.value(QLatin1String(field)).toDouble();
}

qint32 whole(const Recordset &row, const char *field)
{
    return row.value(QLatin1String(field)).toInt();
}

bool flag(const Recordset &row, const char *field)
{
    return row.value(QLatin1String(field)).toInt() != 0;
}

QString unitText(qint32 units)
{
    return units == Twips::Inches ? QStringLiteral(" in.") : QStringLiteral(" mm");
}

} // namespace

QString styleText(bool bold, bool italic)
{
    if (bold && italic)
        return QStringLiteral("Bold Italic");
    if (bold)
        return QStringLiteral("Bold");
    if (italic)
        return QStringLiteral("Italic");
    return QStringLiteral("Regular");
}

void styleFlags(const QString &style, bool &bold, bool &italic)
{
    if (style == QLatin1String("Bold Italic")) {
        bold = italic = true;
    } else if (style == QLatin1String("Regular")) {
        bold = italic = false;
    } else if (style == QLatin1String("Bold")) {
        bold = true;
        italic = false;
    } else {
        bold = false;
        italic = true;
    }
}

QColor colourOf(qint64 number)
{
    return QColor(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF));
}

qint32 colourNumber(const QColor &colour)
{
    return colour.red() + 256 * colour.green() + 65536 * colour.blue();
}

QFont qtFont(const MailingFont &font)
{
    QFont out(font.name);
    if (font.size > 0)
        out.setPointSizeF(font.size);
    out.setBold(font.bold);
    out.setItalic(font.italic);
    return out;
}

QString envelopeLength(double twips, qint32 units)
{
    return Twips(twips).toText(units == Twips::Inches ? Twips::Inches : Twips::Millimetres, 3) + unitText(units);
}

QString sheetLength(double twips, qint32 units)
{
    return Twips(twips).toText(units == Twips::Inches ? Twips::Inches : Twips::Millimetres, 2) + unitText(units);
}

QString pageSizeText(double widthTwips, double heightTwips, qint32 units)
{
    const int unit = units == Twips::Inches ? Twips::Inches : Twips::Millimetres;
    return Twips(widthTwips).toText(unit, 2) + QStringLiteral(" x ") + Twips(heightTwips).toText(unit, 2) + unitText(units);
}

QString envelopeSummary(const Recordset &row)
{
    const qint32 units = whole(row, "UnitsOfMeasure");
    QString text = QStringLiteral("Envelope Dimensions:") + mailingCrlf;
    text += envelopeLength(number(row, "Height"), units) + QStringLiteral(" x ") + envelopeLength(number(row, "Width"), units) + mailingCrlf;
    text += QStringLiteral("Label Postion:") + mailingCrlf;
    if (whole(row, "ContentPosition") == 0) {
        text += QStringLiteral("   Auto Position (Centered)") + mailingCrlf;
    } else {
        text += QStringLiteral("   Top Margin: ") + envelopeLength(number(row, "ContentTopMargin"), units) + mailingCrlf;
        text += QStringLiteral("   Left Margin: ") + envelopeLength(number(row, "ContentLeftMargin"), units) + mailingCrlf;
    }
    text += QStringLiteral("Return Address Position:") + mailingCrlf;
    if (whole(row, "ReturnAddressPosition") == 0) {
        text += QStringLiteral("   Auto Position (Top Left)");
    } else {
        text += QStringLiteral("   Top Margin: ") + envelopeLength(number(row, "ReturnTopMargin"), units) + mailingCrlf;
        text += QStringLiteral("   Left Margin: ") + envelopeLength(number(row, "ReturnLeftMargin"), units) + mailingCrlf;
    }
    return text;
}

QString partyRowText(const QVariant &name, const QVariant &date, const QString &noDate)
{
    QString shown;
    if (date.isNull()) {
        shown = noDate;
    } else {
        const QDateTime at = DbValue::toDateTime(date);
        if (!at.isValid()) {
            shown = date.toString();
        } else {
            const CurrentContext *context = CurrentContext::instance();
            const QString pattern = context && !context->DateFormat().isEmpty() ? context->DateFormat()
                                                                                : QStringLiteral("MM/DD/YYYY");
            shown = Jet::format(at, pattern).toString();
            if (at.time() != QTime(0, 0))
                shown += QLatin1Char(' ') + Jet::format(at, QStringLiteral("h:nn:ss AM/PM")).toString();
            shown = LocaleText::withLocaleDigits(shown);
        }
    }
    return name.toString() + QStringLiteral(" - ") + shown;
}

QString exportLine(const QVariant &label)
{
    return label.toString().split(mailingCrlf).join(QLatin1Char('\t'));
}

QByteArray exportFile(const QList<QVariant> &labels)
{
    QString text;
    for (const QVariant &label : labels)
        text += exportLine(label) + mailingCrlf;
    return text.toUtf8();
}

QString sheetProblem(const QVariant &labelHeight, const QVariant &vPitch, const QVariant &numberAcross)
{
    if (labelHeight.isNull() || vPitch.isNull() || numberAcross.isNull() || labelHeight.toDouble() <= 0
        || vPitch.toDouble() <= 0 || numberAcross.toLongLong() < 1)
        return QStringLiteral("This label sheet cannot be printed: its label height and its vertical pitch must be "
                              "greater than 0, and it must have at least one label across.  Please choose another "
                              "label or correct this one with Details.");
    return QString();
}

SheetMeasures sheetMeasures(const Recordset &sheet)
{
    SheetMeasures measures;
    measures.labelHeight = sheet.value(QStringLiteral("LabelHeight"));
    measures.labelWidth = sheet.value(QStringLiteral("LabelWidth"));
    measures.vPitch = sheet.value(QStringLiteral("VPitch"));
    measures.numberAcross = sheet.value(QStringLiteral("NumberAcross"));
    measures.paperWidth = sheet.value(QStringLiteral("Width"));
    measures.paperHeight = sheet.value(QStringLiteral("Height"));
    measures.topMargin = sheet.value(QStringLiteral("TopMargin"));
    measures.leftMargin = sheet.value(QStringLiteral("LeftMargin"));
    return measures;
}

QString sheetProblem(const SheetMeasures &sheet, SheetUse use)
{
    // Lengths count in whole twips, as the reports lay them out.
    const auto length = [](const QVariant &value) { return std::nearbyint(value.toDouble()); };
    bool placeable = true;
    for (const QVariant *value : {&sheet.labelHeight, &sheet.labelWidth, &sheet.vPitch, &sheet.numberAcross})
        placeable = placeable && !value->isNull();
    placeable = placeable && length(sheet.labelHeight) > 0 && length(sheet.labelWidth) > 0 && length(sheet.vPitch) > 0
                && sheet.numberAcross.toLongLong() >= 1
                && length(sheet.topMargin) + length(sheet.labelHeight) <= length(sheet.paperHeight)
                && length(sheet.leftMargin) + length(sheet.labelWidth) <= length(sheet.paperWidth);
    if (placeable)
        return QString();
    if (use == SheetUse::Labels)
        return sheetProblem(QVariant(), QVariant(), QVariant());
    return QStringLiteral("This card sheet cannot be printed: its card height, card width and vertical pitch must be "
                          "greater than 0, it must have at least one card across, and one card at least must fit on its "
                          "paper.  Please correct the sheet in the designer's Page Setup.");
}

Properties envelopeProperties(const Recordset &row, qint32 envelopeId, const QString &connectionString,
                              const QString &currentPrinter, const QString &returnAddress)
{
    const QString printer = row.value(QStringLiteral("PrinterName")).toString();
    const QVariant width = row.value(QStringLiteral("Width"));
    const QVariant height = row.value(QStringLiteral("Height"));
    return {
        {QStringLiteral("Envelopes"), true},
        {QStringLiteral("TextAngle"), row.value(QStringLiteral("TextAngle"))},
        {QStringLiteral("Orientation"), row.value(QStringLiteral("Orientation"))},
        {QStringLiteral("PaperSetupID"), envelopeId},
        {QStringLiteral("ConnectionString"), connectionString},
        {QStringLiteral("PrinterName"), printer.isEmpty() ? currentPrinter : printer},
        {QStringLiteral("PaperSize"), row.value(QStringLiteral("PaperSize"))},
        {QStringLiteral("PaperWidth"), width},
        {QStringLiteral("PaperHeight"), height},
        {QStringLiteral("NumberAcross"), 1},
        {QStringLiteral("Width"), width},
        {QStringLiteral("Height"), height},
        {QStringLiteral("LAlignment"), whole(row, "ContentJustification") == 0 ? 0 : 2},
        {QStringLiteral("AutoPositionContent"), whole(row, "ContentPosition") == 0},
        {QStringLiteral("ContentTopPosition"), row.value(QStringLiteral("ContentTopMargin"))},
        {QStringLiteral("ContentLeftPosition"), row.value(QStringLiteral("ContentLeftMargin"))},
        {QStringLiteral("AutoPositionReturn"), whole(row, "ReturnAddressPosition") == 0},
        {QStringLiteral("ReturnTopPosition"), row.value(QStringLiteral("ReturnTopMargin"))},
        {QStringLiteral("ReturnLeftPosition"), row.value(QStringLiteral("ReturnLeftMargin"))},
        {QStringLiteral("ReturnAddress"), returnAddress},
        {QStringLiteral("FontName"), row.value(QStringLiteral("FontName"))},
        {QStringLiteral("FontBold"), flag(row, "FontBold")},
        {QStringLiteral("FontItalic"), flag(row, "FontItalic")},
        {QStringLiteral("FontSize"), row.value(QStringLiteral("FontSize"))},
        {QStringLiteral("FontColor"), row.value(QStringLiteral("FontColor"))},
        {QStringLiteral("ReturnFontName"), row.value(QStringLiteral("ReturnFontName"))},
        {QStringLiteral("ReturnFontBold"), flag(row, "ReturnFontBold")},
        {QStringLiteral("ReturnFontItalic"), flag(row, "ReturnFontItalic")},
        {QStringLiteral("ReturnFontSize"), row.value(QStringLiteral("ReturnFontSize"))},
        {QStringLiteral("ReturnFontColor"), row.value(QStringLiteral("ReturnFontColor"))},
    };
}

Properties labelProperties(const Recordset &row, qint32 startRow, qint32 startCol, const QString &connectionString,
                           const MailingFont &font)
{
    return {
        {QStringLiteral("Envelopes"), false},
        {QStringLiteral("StartRow"), startRow},
        {QStringLiteral("StartCol"), startCol},
        {QStringLiteral("PaperSetupID"), row.value(QStringLiteral("LabelSetupID"))},
        {QStringLiteral("ConnectionString"), connectionString},
        {QStringLiteral("PaperWidth"), row.value(QStringLiteral("Width"))},
        {QStringLiteral("PaperHeight"), row.value(QStringLiteral("Height"))},
        {QStringLiteral("TMargin"), row.value(QStringLiteral("TopMargin"))},
        {QStringLiteral("LMargin"), row.value(QStringLiteral("LeftMargin"))},
        {QStringLiteral("NumberAcross"), row.value(QStringLiteral("NumberAcross"))},
        {QStringLiteral("LabelWidth"), row.value(QStringLiteral("LabelWidth"))},
        {QStringLiteral("LabelHeight"), row.value(QStringLiteral("LabelHeight"))},
        {QStringLiteral("HPitch"), row.value(QStringLiteral("HPitch"))},
        {QStringLiteral("VPitch"), row.value(QStringLiteral("VPitch"))},
        {QStringLiteral("LAlignment"), whole(row, "ContentJustification") == 0 ? 0 : 2},
        {QStringLiteral("FontName"), font.name},
        {QStringLiteral("FontBold"), font.bold},
        {QStringLiteral("FontItalic"), font.italic},
        {QStringLiteral("FontSize"), font.size},
        {QStringLiteral("FontColor"), font.colour},
    };
}

} // namespace MailingText
