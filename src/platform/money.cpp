#include "platform/money.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

qint64 divideRoundHalfEven(qint64 numerator, qint64 denominator)
{
    Q_ASSERT(denominator != 0);
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    qint64 quotient = numerator / denominator;
    qint64 remainder = numerator % denominator;
    if (remainder < 0) {  // make the remainder non-negative so the comparison below is one-sided
        remainder += denominator;
        quotient -= 1;
    }
    const qint64 twice = remainder * 2;
    if (twice > denominator || (twice == denominator && (quotient & 1) != 0))
        quotient += 1;
    return quotient;
}

Money Money::fromUnits(double units)
{
    const double scaled = units * double(scale);
    // nearbyint rounds ties to even under the default rounding mode.
    return Money(qint64(std::nearbyint(scaled)));
}

std::optional<Money> Money::parse(const QString &text)
{
    return parse(text, QLocale::c());
}

std::optional<Money> Money::parse(const QString &text, const QLocale &locale)
{
    QString s = text.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (s.startsWith(QLatin1Char('(')) && s.endsWith(QLatin1Char(')'))) {
        negative = true;
        s = s.mid(1, s.size() - 2).trimmed();
    }
    const QString symbol = locale.currencySymbol();
    if (!symbol.isEmpty())
        s.remove(symbol);
    s.remove(QLatin1Char('$'));
    s = s.trimmed();
    if (s.startsWith(QLatin1Char('-'))) {
        negative = !negative;
        s = s.mid(1).trimmed();
    } else if (s.startsWith(QLatin1Char('+'))) {
        s = s.mid(1).trimmed();
    }
    const QChar decimal = locale.decimalPoint().isEmpty() ? QLatin1Char('.') : locale.decimalPoint().at(0);
    const QChar group = locale.groupSeparator().isEmpty() ? QLatin1Char(',') : locale.groupSeparator().at(0);
    s.remove(group);
    if (decimal != QLatin1Char('.'))
        s.replace(decimal, QLatin1Char('.'));

    static const QRegularExpression shape(QStringLiteral("^([0-9]*)(?:\\.([0-9]*))?$"));
    const auto match = shape.match(s);
    if (!match.hasMatch())
        return std::nullopt;
    const QString whole = match.captured(1);
    QString fraction = match.captured(2);
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    if (whole.size() > 14)
        return std::nullopt;

    qint64 value = whole.isEmpty() ? 0 : whole.toLongLong() * scale;
    if (fraction.size() <= 4) {
        value += fraction.leftJustified(4, QLatin1Char('0')).toLongLong();
    } else {
        // Round the extra digits half to even onto the fourth decimal.
        const QString kept = fraction.left(4);
        const QString rest = fraction.mid(4);
        qint64 keptValue = kept.toLongLong();
        const QChar first = rest.at(0);
        const bool restBeyondFirst = rest.mid(1).contains(QRegularExpression(QStringLiteral("[1-9]")));
        if (first > QLatin1Char('5') || (first == QLatin1Char('5') && restBeyondFirst)
            || (first == QLatin1Char('5') && !restBeyondFirst && (keptValue & 1)))
            keptValue += 1;
        value += keptValue;
    }
    return Money(negative ? -value : value);
}

Money Money::roundedToCents() const
{
    return Money(divideRoundHalfEven(m_value, 100) * 100);
}

Money Money::times(qint64 quantity) const
{
    return Money(m_value * quantity);
}

Money Money::percentOf(double percent) const
{
    // Work in long double so rates like 8.875 stay exact enough before the one rounding step.
    const long double exact = static_cast<long double>(m_value) * static_cast<long double>(percent) / 100.0L;
    return Money(qint64(std::nearbyint(static_cast<double>(exact))));
}

QString Money::toPlainString() const
{
    const qint64 absolute = m_value < 0 ? -m_value : m_value;
    const qint64 whole = absolute / scale;
    qint64 fraction = absolute % scale;
    QString decimals = QStringLiteral("%1").arg(fraction, 4, 10, QLatin1Char('0'));
    while (decimals.size() > 2 && decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    return QStringLiteral("%1%2.%3").arg(m_value < 0 ? QStringLiteral("-") : QString()).arg(whole).arg(decimals);
}

QString Money::toCurrencyString(const QLocale &locale) const
{
    const qint64 cents = divideRoundHalfEven(m_value, 100);
    return locale.toCurrencyString(double(cents) / 100.0, locale.currencySymbol(), 2);
}

namespace {

ExactMoneyValue moneyDivideRoundHalfEven(ExactMoneyValue numerator, ExactMoneyValue denominator)
{
    ExactMoneyValue quotient = numerator / denominator;
    ExactMoneyValue remainder = numerator % denominator;
    if (remainder < 0) {
        remainder += denominator;
        quotient -= 1;
    }
    const ExactMoneyValue twice = remainder * 2;
    if (twice > denominator || (twice == denominator && (quotient & 1) != 0))
        quotient += 1;
    return quotient;
}

} // namespace

PercentRate PercentRate::fromPercent(double percent)
{
    // nearbyint rounds ties to even under the default rounding mode.
    return PercentRate(qint64(std::nearbyint(percent * double(scale))));
}

Money ExactMoney::rounded() const
{
    return Money::fromTenThousandths(qint64(moneyDivideRoundHalfEven(m_value, perTenThousandth)));
}

Money ExactMoney::roundedToCents() const
{
    return Money::fromCents(qint64(moneyDivideRoundHalfEven(m_value, ExactMoneyValue(perTenThousandth) * 100)));
}

ItemTotal itemTotal(Money price, qint64 quantity, bool taxed, bool tipped, PercentRate taxRate, PercentRate tipRate)
{
    ItemTotal item;
    item.total = price.times(quantity);
    if (taxed)
        item.tax = ExactMoney::percentOf(item.total, taxRate);
    if (tipped)
        item.tip = ExactMoney::percentOf(item.total, tipRate);
    return item;
}
