#include "platform/money.h"

#include "platform/dberror.h"
#include "platform/localetext.h"

#include <QLocale>

#include <algorithm>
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

namespace {

// The blanks a typed number may hold where the locale groups with one (fr_FR's narrow no-break
// space, the no-break space of currency texts, and the plain space a keyboard types).
bool moneyIsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F);
}

QChar moneyDecimalPoint(const QLocale &locale)
{
    const QString point = LocaleText::plainSymbol(locale.decimalPoint());
    return point.isEmpty() ? QLatin1Char('.') : point.at(0);
}

QChar moneyGroupSeparator(const QLocale &locale)
{
    const QString group = LocaleText::plainSymbol(locale.groupSeparator());
    return group.isEmpty() ? QLatin1Char(',') : group.at(0);
}

// What a reader compares a typed number with: the locale's symbols without direction marks.
struct MoneySymbols
{
    QChar decimal;
    QChar group;
    bool keypadPoint = false; // a "." is the decimal point too (LocaleText::readsPointAsDecimal)
    LocaleText::DigitGrouping grouping;
    QString negative;
    QString positive;
    QString currency;
    QString percent;
    QLocale locale;
};

MoneySymbols moneySymbols(const QLocale &locale)
{
    MoneySymbols symbols;
    symbols.decimal = moneyDecimalPoint(locale);
    symbols.group = moneyGroupSeparator(locale);
    symbols.keypadPoint = LocaleText::readsPointAsDecimal(locale);
    symbols.grouping = LocaleText::digitGrouping(locale);
    symbols.negative = LocaleText::plainSymbol(locale.negativeSign());
    symbols.positive = LocaleText::plainSymbol(locale.positiveSign());
    symbols.currency = LocaleText::plainSymbol(locale.currencySymbol());
    if (symbols.currency.isEmpty()) // Qt writes the currency's code where the locale has no symbol
        symbols.currency = LocaleText::plainSymbol(locale.currencySymbol(QLocale::CurrencyIsoCode));
    symbols.percent = LocaleText::plainSymbol(locale.percent());
    symbols.locale = locale;
    return symbols;
}

bool moneyIsDecimal(QChar c, const MoneySymbols &symbols)
{
    return c == symbols.decimal || (symbols.keypadPoint && c == QLatin1Char('.'));
}

// A blank stands for any blank group separator, and the keyboard's "'" for de_CH's "’".
bool moneyIsGroup(QChar c, QChar group)
{
    return c == group || (moneyIsBlank(group) && moneyIsBlank(c))
           || (group == QChar(0x2019) && c == QLatin1Char('\''));
}

QString moneyTrimmed(const QString &text)
{
    qsizetype from = 0, to = text.size();
    while (from < to && (text.at(from).isSpace() || moneyIsBlank(text.at(from))))
        ++from;
    while (to > from && (text.at(to - 1).isSpace() || moneyIsBlank(text.at(to - 1))))
        --to;
    return text.mid(from, to - from);
}

bool moneyStripPrefix(QString &s, const QString &prefix)
{
    if (prefix.isEmpty() || !s.startsWith(prefix))
        return false;
    s = moneyTrimmed(s.mid(prefix.size()));
    return true;
}

bool moneyStripSuffix(QString &s, const QString &suffix)
{
    if (suffix.isEmpty() || !s.endsWith(suffix))
        return false;
    s = moneyTrimmed(s.left(s.size() - suffix.size()));
    return true;
}

bool moneyStripSign(QString &s, const MoneySymbols &symbols)
{
    if (moneyStripPrefix(s, QStringLiteral("-")) || moneyStripPrefix(s, symbols.negative))
        return true;
    moneyStripPrefix(s, QStringLiteral("+")) || moneyStripPrefix(s, symbols.positive);
    return false;
}

// A number's digits as the locale writes them: the whole part, either ungrouped or grouped with
// the locale's group separator (by threes, or as the locale groups: 12,34,567), then the decimal
// point and the decimals.
struct MoneyDigits
{
    QString whole;
    QString fraction;
};

// The runs of digits between group separators fit the locale's grouping or plain threes; the
// leftmost group may hold the digits that a locale keeps together there (es_ES's "1234.567").
bool moneyGroupsFit(const QList<int> &runs, const LocaleText::DigitGrouping &grouping)
{
    if (runs.size() < 2)
        return true;
    for (const int secondary : {grouping.secondary, grouping.primary}) {
        bool fits = runs.back() == grouping.primary && runs.front() >= 1 && runs.front() <= secondary + grouping.top - 1;
        for (qsizetype i = 1; fits && i + 1 < runs.size(); ++i)
            fits = runs.at(i) == secondary;
        if (fits)
            return true;
    }
    return false;
}

std::optional<MoneyDigits> moneySplitDigits(const QString &s, const MoneySymbols &symbols)
{
    MoneyDigits digits;
    qsizetype i = 0;
    QList<int> runs{0}; // the digits between group separators
    // "1.234.567,89" where the locale groups with a blank: its "." can only be a group separator
    const QChar alternate = LocaleText::groupsWithAlternate(s, symbols.locale) ? LocaleText::alternateGroupSeparator(symbols.locale) : QChar();
    for (; i < s.size() && (s.at(i) == alternate || !moneyIsDecimal(s.at(i), symbols)); ++i) {
        const QChar c = s.at(i);
        if (c == alternate) {
            if (runs.back() == 0)
                return std::nullopt;
            runs.append(0);
        } else if (c.isDigit() && c.unicode() < 128) {
            digits.whole += c;
            ++runs.back();
        } else if (moneyIsGroup(c, symbols.group) && runs.back() > 0) {
            runs.append(0);
        } else {
            return std::nullopt;
        }
    }
    if (!moneyGroupsFit(runs, symbols.grouping))
        return std::nullopt;
    if (i < s.size()) {
        for (++i; i < s.size(); ++i) {
            const QChar c = s.at(i);
            if (!c.isDigit() || c.unicode() >= 128)
                return std::nullopt;
            digits.fraction += c;
        }
    }
    if (digits.whole.isEmpty() && digits.fraction.isEmpty())
        return std::nullopt;
    return digits;
}

// The digits as a whole number of ten-thousandths; more than four decimals round half to even.
std::optional<qint64> moneyTenThousandths(const MoneyDigits &digits)
{
    qint64 whole = 0;
    for (const QChar c : digits.whole) {
        if (__builtin_mul_overflow(whole, qint64(10), &whole) || __builtin_add_overflow(whole, qint64(c.unicode() - '0'), &whole))
            return std::nullopt;
    }
    qint64 value = 0;
    if (__builtin_mul_overflow(whole, Money::scale, &value))
        return std::nullopt;
    const QString &fraction = digits.fraction;
    qint64 kept = fraction.left(4).leftJustified(4, QLatin1Char('0')).toLongLong();
    if (fraction.size() > 4) {
        const QChar first = fraction.at(4);
        bool beyondFirst = false;
        for (qsizetype i = 5; i < fraction.size(); ++i)
            beyondFirst = beyondFirst || fraction.at(i) != QLatin1Char('0');
        if (first > QLatin1Char('5') || (first == QLatin1Char('5') && (beyondFirst || (kept & 1))))
            kept += 1;
    }
    if (__builtin_add_overflow(value, kept, &value))
        return std::nullopt;
    return value;
}

// The sign and the number of a typed text, in 0-9, currency symbols (and "%" when allowed) stripped.
struct MoneyText
{
    bool negative = false;
    QString number;
};

std::optional<MoneyText> moneySplitText(const QString &text, const MoneySymbols &symbols, bool currency, bool percent)
{
    MoneyText result;
    QString s = moneyTrimmed(LocaleText::latinDigits(text));
    if (s.startsWith(QLatin1Char('(')) && s.endsWith(QLatin1Char(')'))) {
        result.negative = true;
        s = moneyTrimmed(s.mid(1, s.size() - 2));
    }
    bool signSeen = moneyStripSign(s, symbols);
    if (currency) {
        if (moneyStripPrefix(s, symbols.currency) || moneyStripPrefix(s, QStringLiteral("$"))) {
            if (!signSeen)
                signSeen = moneyStripSign(s, symbols);
        } else {
            moneyStripSuffix(s, symbols.currency) || moneyStripSuffix(s, QStringLiteral("$"));
        }
    }
    if (percent)
        moneyStripSuffix(s, QStringLiteral("%")) || moneyStripSuffix(s, symbols.percent);
    if (signSeen) {
        if (result.negative)
            return std::nullopt; // "(-12)" is no amount
        result.negative = true;
    }
    result.number = s;
    return result;
}

std::optional<qint64> moneyReadScaled(const QString &text, const QLocale &locale, bool currency, bool percent, int maxDecimals)
{
    const MoneySymbols symbols = moneySymbols(locale);
    const std::optional<MoneyText> parts = moneySplitText(text, symbols, currency, percent);
    if (!parts)
        return std::nullopt;
    const std::optional<MoneyDigits> digits = moneySplitDigits(parts->number, symbols);
    if (!digits || digits->fraction.size() > maxDecimals)
        return std::nullopt;
    const std::optional<qint64> value = moneyTenThousandths(*digits);
    if (!value)
        return std::nullopt;
    return parts->negative ? -*value : *value;
}

} // namespace

QString Money::outOfRangeMessage()
{
    return QStringLiteral("This amount is too large.  An amount, and every total that it is part of, must lie between "
                          "-922,337,203,685,477.58 and 922,337,203,685,477.58.");
}

void Money::throwOutOfRange()
{
    throw DbError(DbError::Kind::General, outOfRangeMessage());
}

Money Money::fromUnits(double units)
{
    const double scaled = std::nearbyint(units * double(scale));
    // nearbyint rounds ties to even under the default rounding mode; 2^63 itself is out of range.
    if (!(scaled > -9223372036854775808.0 && scaled < 9223372036854775808.0))
        throwOutOfRange();
    return Money(qint64(scaled));
}

std::optional<Money> Money::parse(const QString &text)
{
    return parse(text, QLocale::c());
}

std::optional<Money> Money::parse(const QString &text, const QLocale &locale)
{
    const std::optional<qint64> value = moneyReadScaled(text, locale, true, false, std::numeric_limits<int>::max());
    if (!value)
        return std::nullopt;
    return Money(*value);
}

std::optional<PercentRate> PercentRate::parse(const QString &text, const QLocale &locale)
{
    const std::optional<qint64> value = moneyReadScaled(text, locale, false, true, 4);
    if (!value)
        return std::nullopt;
    return PercentRate::fromTenThousandths(*value);
}

std::optional<qint64> parseQuantity(const QString &text, const QLocale &locale, qint64 minimum, qint64 maximum)
{
    const MoneySymbols symbols = moneySymbols(locale);
    const std::optional<MoneyText> parts = moneySplitText(text, symbols, false, false);
    if (!parts)
        return std::nullopt;
    const std::optional<MoneyDigits> digits = moneySplitDigits(parts->number, symbols);
    if (!digits || !digits->fraction.isEmpty() || digits->whole.isEmpty()
        || (!parts->number.isEmpty() && moneyIsDecimal(parts->number.back(), symbols)))
        return std::nullopt;
    if (digits->whole.size() > 18)
        return std::nullopt;
    const qint64 value = (parts->negative ? -1 : 1) * digits->whole.toLongLong();
    if (value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

int Money::minorUnitDecimals(const QLocale &locale)
{
    // Asked for every total a report adds up: the last locale's answer is kept.
    thread_local QLocale asked = QLocale::c();
    thread_local int decimals = -1;
    if (decimals < 0 || !(asked == locale)) {
        // Qt writes an amount with its currency's own decimals when it is not told how many: the
        // digits of a zero amount are the unit's zero and the minor unit's.
        int digits = 0;
        for (const char32_t c : locale.toCurrencyString(0.0).toUcs4())
            digits += QChar::category(c) == QChar::Number_DecimalDigit ? 1 : 0;
        asked = locale;
        decimals = std::clamp(digits - 1, 0, 4);
    }
    return decimals;
}

namespace {

// The ten-thousandths in one minor unit of the locale's currency (100 for a cent, 10000 for a yen).
qint64 moneyMinorUnit(const QLocale &locale)
{
    qint64 unit = Money::scale;
    for (int i = Money::minorUnitDecimals(locale); i > 0; --i)
        unit /= 10;
    return unit;
}

} // namespace

Money Money::roundedToMinorUnit() const
{
    return roundedToMinorUnit(QLocale());
}

Money Money::roundedToMinorUnit(const QLocale &locale) const
{
    const qint64 unit = moneyMinorUnit(locale);
    qint64 value = 0;
    if (__builtin_mul_overflow(divideRoundHalfEven(m_value, unit), unit, &value))
        throwOutOfRange(); // the largest amounts round up beyond the range in a currency of whole units
    return Money(value);
}

QList<Money> Money::distributedToMinorUnit(const QList<Money> &amounts, const QLocale &locale)
{
    const qint64 unit = moneyMinorUnit(locale);
    QList<Money> out;
    out.reserve(amounts.size());
    QList<std::pair<qint64, qsizetype>> remainders; // the part below the unit, by line
    Money sum;
    Money floors;
    for (qsizetype i = 0; i < amounts.size(); ++i) {
        const qint64 value = amounts.at(i).m_value;
        qint64 remainder = value % unit;
        if (remainder < 0)
            remainder += unit;
        out.append(Money(value - remainder));
        remainders.append({remainder, i});
        sum += amounts.at(i);
        floors += out.last();
    }
    std::stable_sort(remainders.begin(), remainders.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    qint64 units = (sum.roundedToMinorUnit(locale) - floors).m_value / unit;
    for (qsizetype i = 0; units > 0 && i < remainders.size(); ++i, --units)
        out[remainders.at(i).second] += Money(unit);
    return out;
}

Money Money::times(qint64 quantity) const
{
    const std::optional<Money> product = checkedTimes(quantity);
    if (!product)
        throwOutOfRange();
    return *product;
}

std::optional<Money> Money::checkedTimes(qint64 quantity) const
{
    qint64 value = 0;
    if (__builtin_mul_overflow(m_value, quantity, &value))
        return std::nullopt;
    return Money(value);
}

QString Money::toPlainString() const
{
    // the magnitude as unsigned, so the most negative amount prints too
    const quint64 absolute = m_value < 0 ? quint64(0) - quint64(m_value) : quint64(m_value);
    const quint64 whole = absolute / scale;
    const quint64 fraction = absolute % scale;
    QString decimals = QStringLiteral("%1").arg(fraction, 4, 10, QLatin1Char('0'));
    while (decimals.size() > 2 && decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    return QStringLiteral("%1%2.%3").arg(m_value < 0 ? QStringLiteral("-") : QString()).arg(whole).arg(decimals);
}

QString Money::toEditString(const QLocale &locale) const
{
    QString text = LocaleText::withLocaleDigits(toPlainString(), locale);
    text.replace(QLatin1Char('.'), moneyDecimalPoint(locale));
    if (m_value < 0)
        text.replace(0, 1, locale.negativeSign());
    return text;
}

QString Money::toCurrencyString(const QLocale &locale) const
{
    // the nearest double of an amount in its minor unit, which Qt writes back at those decimals
    const Money shown = roundedToMinorUnit(locale);
    return LocaleText::grouped(locale.toCurrencyString(shown.toUnits(), locale.currencySymbol(), minorUnitDecimals(locale)), locale);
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

QString PercentRate::toText(const QLocale &locale) const
{
    int decimals = 4;
    for (qint64 value = m_value; decimals > 2 && value % 10 == 0; value /= 10)
        --decimals;
    // exact: a whole number of ten-thousandths below 2^53 is a double that prints back as it is
    return locale.toString(double(m_value) / double(scale), 'f', decimals);
}

PercentRate PercentRate::fromPercent(double percent)
{
    const double scaled = std::nearbyint(percent * double(scale));
    // nearbyint rounds ties to even under the default rounding mode; NaN fails both comparisons.
    if (!(scaled > -9223372036854775808.0 && scaled < 9223372036854775808.0))
        Money::throwOutOfRange();
    return PercentRate(qint64(scaled));
}

Money ExactMoney::rounded() const
{
    const ExactMoneyValue value = moneyDivideRoundHalfEven(m_value, perTenThousandth);
    if (value > ExactMoneyValue(Money::maxTenThousandths) || value < -ExactMoneyValue(Money::maxTenThousandths) - 1)
        Money::throwOutOfRange();
    return Money::fromTenThousandths(qint64(value));
}

Money ExactMoney::roundedToMinorUnit() const
{
    const qint64 unit = moneyMinorUnit(QLocale());
    const ExactMoneyValue units = moneyDivideRoundHalfEven(m_value, ExactMoneyValue(perTenThousandth) * unit);
    if (units > ExactMoneyValue(Money::maxTenThousandths / unit) || units < -ExactMoneyValue(Money::maxTenThousandths / unit))
        Money::throwOutOfRange();
    return Money::fromTenThousandths(qint64(units) * unit);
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

void WorksheetFigures::add(Money total, Money tax, Money tip)
{
    m_items += total;
    m_taxes += tax;
    m_tips += tip;
}

Money WorksheetFigures::addLine(const ItemTotal &item)
{
    return addLine(item.total, item.tax.rounded(), item.tip.rounded());
}

Money WorksheetFigures::addLine(Money total, Money tax, Money tip)
{
    const Money before = this->total();
    add(total, tax, tip);
    return this->total() - before;
}
