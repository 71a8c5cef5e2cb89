#pragma once

#include <QMetaType>
#include <QString>
#include <QtGlobal>

#include <compare>
#include <optional>

class QLocale;

// An amount of money, held as a whole number of ten-thousandths of a unit, as the database's
// currency columns store it. Arithmetic never goes through double; every place that rounds says so.
class Money
{
public:
    static constexpr qint64 scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromTenThousandths(qint64 value) { return Money(value); }
    static constexpr Money fromCents(qint64 cents) { return Money(cents * 100); }
    // Nearest ten-thousandth, ties to even.
    static Money fromUnits(double units);
    // "1234.5", "-12.3456", "1,234.56", "$1,234.56", "(12.00)" in the C locale or the given one.
    // More than four decimals round half to even; anything else that is not an amount gives nullopt.
    static std::optional<Money> parse(const QString &text);
    static std::optional<Money> parse(const QString &text, const QLocale &locale);

    constexpr qint64 tenThousandths() const { return m_value; }
    double toUnits() const { return double(m_value) / double(scale); }
    constexpr bool isZero() const { return m_value == 0; }

    // Rounded to whole cents, ties to even (the rounding the currency format and CCur use).
    Money roundedToCents() const;
    // quantity × this amount, exact.
    Money times(qint64 quantity) const;
    // this amount × percent / 100, rounded to the nearest ten-thousandth, ties to even.
    Money percentOf(double percent) const;

    // Plain decimal text with two to four decimals as needed ("12.50", "0.1235"); no grouping.
    QString toPlainString() const;
    // The amount in the locale's currency format with two decimals ("$1,234.50").
    QString toCurrencyString(const QLocale &locale) const;

    constexpr Money operator-() const { return Money(-m_value); }
    constexpr Money operator+(Money other) const { return Money(m_value + other.m_value); }
    constexpr Money operator-(Money other) const { return Money(m_value - other.m_value); }
    Money &operator+=(Money other) { m_value += other.m_value; return *this; }
    Money &operator-=(Money other) { m_value -= other.m_value; return *this; }
    constexpr auto operator<=>(const Money &) const = default;

private:
    constexpr explicit Money(qint64 value) : m_value(value) {}
    qint64 m_value = 0;
};

Q_DECLARE_METATYPE(Money)

// Divides numerator by denominator, rounding the quotient half to even.
qint64 divideRoundHalfEven(qint64 numerator, qint64 denominator);
