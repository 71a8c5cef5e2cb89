#pragma once

#include "platform/modelapi.h"

#include <QLocale>
#include <QString>

#include <compare>

KELVORA_MODEL_API_BEGIN

// A length on paper in twips (1440 to the inch, 567 to the centimetre, 15 to a pixel of a
// 96 dpi screen). It holds fractions: a
// length typed into the label-sheet geometry is kept unrounded (25 mm is 1417.5 twips).
//
// Every conversion between twips and what the user sees or types lives here:
// - shown: twips / 1440 in inches, twips * 10 / 567 in millimetres, both computed in single
//   precision (as the stored lengths are) and rounded with halves going to the even neighbour:
//   inches to 3 decimals (2 for the paper sizes a printer reports), millimetres to one decimal;
//   the text has at most seven significant digits, no trailing zeros, no thousands separator and
//   the locale's decimal separator;
// - typed: inches * 1440, millimetres / 10 * 567 (in that order), in double precision; either
//   rounded to whole twips (halves to even) or kept as they come.
class Twips
{
public:
    // Unit codes as the set-up tables store them.
    enum Unit : int { Inches = 0, Millimetres = 1 };

    static constexpr double perInch = 1440.0;
    static constexpr double perCentimetre = 567.0;
    // The screen the fixed sizes of the screens and dialogs were laid out for: 15 twips to a pixel.
    static constexpr double screenDpi = 96.0;

    constexpr Twips() = default;
    constexpr explicit Twips(double twips) : m_value(twips) {}

    constexpr double value() const { return m_value; }

    // Typed numbers to twips, unrounded.
    static constexpr Twips fromInches(double inches) { return Twips(inches * perInch); }
    static constexpr Twips fromMillimetres(double millimetres) { return Twips(millimetres / 10.0 * perCentimetre); }
    static Twips fromNumber(double number, int unit)
    {
        return unit == Inches ? fromInches(number) : fromMillimetres(number);
    }
    // Typed numbers to whole twips, halves to even, within the 32-bit range.
    static qint32 wholeFromNumber(double number, int unit);

    // The number shown for this length: inches to inchDecimals decimals, millimetres to a tenth.
    double shownNumber(int unit, int inchDecimals = 3) const;
    // That number as the text of an edit field.
    QString toText(int unit, int inchDecimals = 3, const QLocale &locale = QLocale()) const;

    // Whole twips, halves to even, within the 32-bit range.
    qint32 rounded() const;

    // On a screen or printer of dpi dots per inch: the pixels of this length, unrounded and whole
    // (the nearest, halves away from zero), and the length of a number of pixels. Twips(zoom)
    // .pixels(dpi) is the scale of a view that shows pages laid out in twips at zoom (1 for 100%).
    double pixels(double dpi) const { return m_value * dpi / perInch; }
    int wholePixels(double dpi) const;
    static Twips fromPixels(double pixels, double dpi) { return Twips(pixels * perInch / dpi); }

    friend constexpr bool operator==(Twips a, Twips b) { return a.m_value == b.m_value; }
    friend constexpr auto operator<=>(Twips a, Twips b) { return a.m_value <=> b.m_value; }

private:
    double m_value = 0.0;
};

namespace Units {

// Rounds to the given number of decimals, a value exactly half-way going to the even neighbour.
// The decision is taken on the exact binary value of x.
double roundHalfEven(double x, int decimals = 0);

// The number in a field's text, read in the locale (a blank text reads as 0); false when the text
// is no number.
bool parseNumber(const QString &text, double &number, const QLocale &locale = QLocale());

// A number as a field shows it: single precision, at most seven significant digits, no trailing
// zeros, no thousands separator, the locale's decimal separator.
QString numberText(double number, const QLocale &locale = QLocale());

// The caption of a unit label: "in." or "mm.".
QString unitCaption(int unit);

} // namespace Units

KELVORA_MODEL_API_END
