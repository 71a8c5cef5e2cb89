/*
 * Checks the text typed into a numeric field and turns it into a 64-bit integer: ten-thousandths
 * for amounts and rates, the parsed quantity itself otherwise. validate() runs from cheap to
 * strict: blank text, then a scan of the characters, then read(), which parses and applies the
 * range, and last a parse without the field's range to tell a number out of range from an
 * unfinished one. Parsing and scanning follow the validator's own locale(), while the message for
 * a refused value takes its example from the default locale.
 */
#include "platform/numbervalidator.h"

#include "platform/localetext.h"
#include "platform/money.h"

#include <QLocale>

#include <algorithm>

// Both bounds are inclusive and in the unit read() returns, so a Money or Rate limit of 100 is
// passed as 1000000.
NumberValidator::NumberValidator(Kind kind, qint64 minimum, qint64 maximum, QObject *parent)
    : QValidator(parent), m_kind(kind), m_minimum(minimum), m_maximum(maximum)
{
}

std::optional<qint64> NumberValidator::read(const QString &text) const
{
    const QLocale l = locale();
    std::optional<qint64> value;
    switch (m_kind) {
    case Kind::Money:
        if (const std::optional<Money> amount = Money::parse(text, l))
            value = amount->tenThousandths();
        break;
    case Kind::Rate:
        if (const std::optional<PercentRate> rate = PercentRate::parse(text, l))
            value = rate->tenThousandths();
        break;
    case Kind::Quantity: value = parseQuantity(text, l, m_minimum, m_maximum); break;
    }
    // Unreadable text and a number out of range both come back as nullopt, which is why validate()
    // has to parse again to tell them apart.
    if (!value || *value < m_minimum || *value > m_maximum)
        return std::nullopt;
    return value;
}

QValidator::State NumberValidator::validate(QString &input, int &) const
{
    // Blank text is Intermediate, so a field can be cleared while editing but does not count as a
    // finished number.
    if (input.trimmed().isEmpty())
        return Intermediate;
    if (!couldBecomeNumber(input))
        return Invalid;
    if (read(input))
        return Acceptable;
    // a text that already reads as a number beyond the range only grows by more digits
    const QLocale l = locale();
    // read() has failed by now, so a parse that succeeds means the number is out of range: with a
    // maximum of 1000000, "250" gives 2500000 and is refused.
    if (m_kind == Kind::Money) {
        if (Money::parse(input, l))
            return Invalid;
    } else if (m_kind == Kind::Rate) {
        if (PercentRate::parse(input, l))
            return Invalid;
    } else if (parseQuantity(input, l, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max())) {
        return Invalid;
    }
    return Intermediate;
}

namespace {

// The typed text with the alternate group separators of its number ("1.234.567,8" in de_AT) as
// the locale's own, where the number groups with them (LocaleText::groupsWithAlternate); else as
// it stands. The number runs from its first digit to its last digit or separator.
QString withOwnGroupSeparators(const QString &text, const QLocale &locale)
{
    const QChar alternate = LocaleText::alternateGroupSeparator(locale);
    const QString point = LocaleText::plainSymbol(locale.decimalPoint());
    const auto isDigit = [](QChar c) { return c.isDigit() && c.unicode() < 128; };
    const qsizetype first = std::find_if(text.cbegin(), text.cend(), isDigit) - text.cbegin();
    qsizetype end = text.size();
    while (end > first && !isDigit(text.at(end - 1)) && text.at(end - 1) != alternate && !point.contains(text.at(end - 1)))
        --end;
    // Text without a digit has first at its end and returns here unchanged.
    if (alternate.isNull() || first >= end || !LocaleText::groupsWithAlternate(QStringView(text).sliced(first, end - first), locale))
        return text;
    const QString group = LocaleText::plainSymbol(locale.groupSeparator());
    const qsizetype decimalAt = point.isEmpty() ? -1 : text.indexOf(point, first);
    QString own = text.left(first);
    // Only alternates before the decimal point are replaced; one after it stays as typed.
    for (qsizetype i = first; i < text.size(); ++i)
        own += text.at(i) == alternate && (decimalAt < 0 || i < decimalAt) ? group : QString(text.at(i));
    return own;
}

} // namespace

// Looks at characters, not their arrangement: signs and spaces pass anywhere, so "1-2" gets
// through and the parse has to decide.
bool NumberValidator::couldBecomeNumber(const QString &typed) const
{
    const QLocale l = locale();
    // Typed in the locale's digits or in 0-9, with or without the direction marks of its signs.
    const QString text = withOwnGroupSeparators(LocaleText::latinDigits(typed), l);
    const QString decimal = LocaleText::plainSymbol(l.decimalPoint());
    const QString group = LocaleText::plainSymbol(l.groupSeparator());
    const QString negative = LocaleText::plainSymbol(l.negativeSign());
    const QString symbol = LocaleText::plainSymbol(l.currencySymbol()) + l.currencySymbol(QLocale::CurrencyIsoCode);
    const QString percent = LocaleText::plainSymbol(l.percent());
    const bool pointIsDecimal = LocaleText::readsPointAsDecimal(l);
    const int maxDecimals = m_kind == Kind::Money ? 4 : m_kind == Kind::Rate ? 4 : 0;
    int decimals = -1; // -1 before the decimal point
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isDigit() && c.unicode() < 128) {
            // The count starts at 0 on the decimal point, so with four decimals allowed the fifth
            // digit of "1.23456" is refused.
            if (decimals >= 0 && ++decimals > maxDecimals)
                return false;
            continue;
        }
        // Tested before the group separator, so where decimals are allowed a point read as decimal
        // is not taken for grouping.
        const bool isDecimal = text.mid(i).startsWith(decimal) || (pointIsDecimal && c == QLatin1Char('.'));
        if (isDecimal && maxDecimals > 0) {
            if (decimals >= 0)
                return false;
            decimals = 0;
            // A point standing in for the decimal symbol is one character; otherwise the rest of
            // the symbol is skipped, the loop stepping over its last character.
            if (c != QLatin1Char('.') || !pointIsDecimal)
                i += decimal.size() - 1;
            continue;
        }
        // Where the locale groups with U+2019, the plain apostrophe counts too, as in "1'234".
        if (decimals < 0 && (text.mid(i).startsWith(group) || (group == QString(QChar(0x2019)) && c == QLatin1Char('\'')))) {
            i += group.size() - 1;
            continue;
        }
        if (c.isSpace() || c == QChar(0x00A0) || c == QChar(0x202F) || c == QLatin1Char('-') || c == QLatin1Char('+')
            || negative.contains(c))
            continue;
        // The symbol and the currency code match character by character, so a half-typed code
        // passes.
        if (m_kind == Kind::Money
            && (c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char('$') || symbol.contains(c)))
            continue;
        if (m_kind == Kind::Rate && (c == QLatin1Char('%') || percent.contains(c)))
            continue;
        return false;
    }
    return true;
}

QString numericValueRequiredText(NumberValidator::Kind kind)
{
    const QLocale locale;
    QString example;
    switch (kind) {
    case NumberValidator::Kind::Money:
        example = LocaleText::groupedDecimal(1234567.5, Money::minorUnitDecimals(locale), locale);
        break;
    // 82500 ten-thousandths are 8.25.
    case NumberValidator::Kind::Rate: example = PercentRate::fromTenThousandths(82500).toText(locale); break;
    case NumberValidator::Kind::Quantity: example = LocaleText::groupedWhole(1234567, locale); break;
    }
    return QStringLiteral("A numeric value is required for this field") + QLatin1Char('\n')
           + QStringLiteral("Type a number such as %1.").arg(example);
}
