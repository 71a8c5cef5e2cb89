#pragma once

#include "platform/modelapi.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

KELVORA_MODEL_API_BEGIN

class Recordset;

// The texts, codes and report settings that the envelope and label screens work out from their
// set-ups, kept apart from the widgets.
namespace MailingText {

// A font of a mailing set-up: face, size in points, style flags and colour number.
struct MailingFont
{
    QString name;
    double size = 0;
    bool bold = false;
    bool italic = false;
    qint32 colour = 0;
};

// "Regular", "Bold", "Italic" or "Bold Italic".
QString styleText(bool bold, bool italic);
// The flags read back from a style text: "Bold Italic" both, "Regular" neither, "Bold" bold only,
// any other text italic only.
void styleFlags(const QString &style, bool &bold, bool &italic);

// Colour numbers are red + 256 x green + 65536 x blue.
QColor colourOf(qint64 number);
qint32 colourNumber(const QColor &colour);

// The Qt font of a mailing font (a size of 0 or less leaves the default size).
QFont qtFont(const MailingFont &font);

// A length of the envelope summary: inches to 3 decimals with " in.", else whole millimetres with
// " mm".
QString envelopeLength(double twips, qint32 units);
// A length of the label-sheet summary: inches to 2 decimals with " in.", else " mm".
QString sheetLength(double twips, qint32 units);
// "8.5 x 11 in." (the unit once, at the end).
QString pageSizeText(double widthTwips, double heightTwips, qint32 units);

// The envelope summary of the description box, lines ended by CR LF (the last one not, when the
// return address is placed automatically). Reads UnitsOfMeasure, Height, Width, ContentPosition,
// ContentTopMargin, ContentLeftMargin, ReturnAddressPosition, ReturnTopMargin, ReturnLeftMargin of
// the recordset's current row.
QString envelopeSummary(const Recordset &row);

// The party list's row text: the party's name, " - " and its date as the program shows a date,
// or noDate when it has none.
QString partyRowText(const QVariant &name, const QVariant &date, const QString &noDate);

// One exported line: the label's lines (cut at CR LF) joined by tabs; a Null label is empty.
QString exportLine(const QVariant &label);
// The whole export file: each label's line followed by CR LF, in UTF-8 without a byte-order mark.
QByteArray exportFile(const QList<QVariant> &labels);

// Why a label sheet cannot be printed (no label height, no vertical pitch or no label across), or
// an empty text when it can.
QString sheetProblem(const QVariant &labelHeight, const QVariant &vPitch, const QVariant &numberAcross);

// A sheet of copies (a card sheet of stationery printed several per page) as its label definition
// gives it, lengths in twips.
struct SheetMeasures
{
    QVariant labelHeight;
    QVariant labelWidth;
    QVariant vPitch;
    QVariant numberAcross;
    QVariant paperWidth;
    QVariant paperHeight;
    QVariant topMargin;
    QVariant leftMargin;
};
// The measures of a LabelDefinitions row (its Width and Height are the paper's).
SheetMeasures sheetMeasures(const Recordset &sheet);
enum class SheetUse { Labels, Cards };
// Why no copy can be placed on the sheet (no height, width or vertical pitch, no copy across, or
// not one copy that fits on the paper at the sheet's margins), in the words of the screen that
// prints on it; an empty text when it can be printed.
QString sheetProblem(const SheetMeasures &sheet, SheetUse use);

using Properties = QList<QPair<QString, QVariant>>;

// What the envelope print sets on the label report, in order, from its set-up row (the columns of
// the print query), the set-up's EnvelopeID, the connection string, the printer to use when the
// row names none, and the return address as the screen's box holds it.
Properties envelopeProperties(const Recordset &row, qint32 envelopeId, const QString &connectionString,
                              const QString &currentPrinter, const QString &returnAddress);
// What the label print sets, in order, from its set-up and sheet row, the start position, the
// connection string and the screen's label font.
Properties labelProperties(const Recordset &row, qint32 startRow, qint32 startCol, const QString &connectionString,
                           const MailingFont &font);

} // namespace MailingText

KELVORA_MODEL_API_END
