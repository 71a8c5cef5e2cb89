/*
 * Converts lengths between twips and the inches or millimetres a user reads and types.
 * roundHalfEven is the shared step: whole twips and displayed numbers both go through it, while
 * wholePixels rounds by a rule of its own. Whole twips are also held to the 32-bit range by
 * twipsToInt32, and displayed numbers pass from shownNumber to numberText for printing.
 */
#include "platform/twips.h"

#include <cmath>
#include <limits>

namespace {

qint32 twipsToInt32(double x)
{
    // Both limits are exact in a double. The comparisons come before the cast because converting
    // an out-of-range double to an integer is undefined; infinities end at the limits too.
    constexpr double lowest = std::numeric_limits<qint32>::min();
    constexpr double highest = std::numeric_limits<qint32>::max();
    if (std::isnan(x))
        return 0;
    const double whole = Units::roundHalfEven(x);
    if (whole < lowest)
        return std::numeric_limits<qint32>::min();
    if (whole > highest)
        return std::numeric_limits<qint32>::max();
    return qint32(whole);
}

double powerOfTen(int decimals)
{
    double p = 1.0;
    for (int i = 0; i < decimals; ++i)
        p *= 10.0;
    return p;
}

} // namespace

namespace Units {

double roundHalfEven(double x, int decimals)
{
    if (!std::isfinite(x))
        return x;
    const double scale = powerOfTen(decimals);
    // A single-precision value times 1000 stays exact in double precision, so the shown lengths
    // are decided on their exact value.
    const double scaled = x * scale;
    const double below = std::floor(scaled);
    const double rest = scaled - below;
    double whole = below;
    // 2.5 stays at the even 2 and 3.5 goes to 4. For -2.5 the floor is -3 and fmod gives -1, hence
    // the test against zero; the result is -2.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(below, 2.0) != 0.0))
        whole = below + 1.0;
    const double result = whole / scale;
    return result == 0.0 ? 0.0 : result; // no negative zero
}

bool parseNumber(const QString &text, double &number, const QLocale &locale)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        number = 0.0;
        return true;
    }
    bool ok = false;
    const double value = locale.toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value))
        return false;
    number = value;
    return true;
}

QString numberText(double number, const QLocale &locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    double single = double(float(number));
    if (single == 0.0)
        single = 0.0;
    // From 1e7 on, 'g' with seven digits would switch to an exponent.
    if (std::fabs(single) >= 1e7)
        return plain.toString(single, 'f', 0);
    return plain.toString(single, 'g', 7);
}

QString unitCaption(int unit)
{
    return unit == Twips::Inches ? QStringLiteral("in.") : QStringLiteral("mm.");
}

} // namespace Units

qint32 Twips::wholeFromNumber(double number, int unit)
{
    return twipsToInt32(fromNumber(number, unit).value());
}

double Twips::shownNumber(int unit, int inchDecimals) const
{
    const float twips = float(m_value);
    if (unit == Inches) {
        const float inches = twips / 1440.0f;
        return double(float(Units::roundHalfEven(double(inches), inchDecimals)));
    }
    // 1417.5 twips become 14175 / 567, which is 25.0 mm.
    const float tenfold = twips * 10.0f;
    const float millimetres = tenfold / 567.0f;
    return double(float(Units::roundHalfEven(double(millimetres), 1)));
}

QString Twips::toText(int unit, int inchDecimals, const QLocale &locale) const
{
    return Units::numberText(shownNumber(unit, inchDecimals), locale);
}

qint32 Twips::rounded() const
{
    return twipsToInt32(m_value);
}

int Twips::wholePixels(double dpi) const
{
    // lround takes halves away from zero: 37.5 twips at 96 dpi are 2.5 pixels and give 3.
    return int(std::lround(pixels(dpi)));
}
