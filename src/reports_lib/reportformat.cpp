#include "reports_lib/reportformat.h"

#include "platform/datetext.h"
#include "platform/dbvalue.h"
#include "platform/jetfunctions.h"
#include "platform/localetext.h"
#include "platform/module3.h"
#include "platform/money.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace ReportFormat {

namespace {

// Both stored forms start with the year's digits and have dashes: a name, an address or a phone
// number of a stored date's length is no date, and asking the date parser to make sure costs more
// than the rest of its row.
bool mayBeStoredDate(const QString &text)
{
    if ((text.size() != 19 && text.size() != 10) || !text.contains(QLatin1Char('-')))
        return false;
    for (const QChar c : text) {
        if (!c.isSpace())
            return c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('+');
    }
    return false;
}

bool isDateValue(const QVariant &value, QDateTime *out)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        *out = DbValue::toDateTime(value);
        return out->isValid();
    case QMetaType::QString: {
        const QString text = value.toString();
        if (!mayBeStoredDate(text))
            return false;
        // Only the fields are read from it: no local time, no time zone to look up.
        QDate date;
        QTime time;
        if (DbValue::storedFields(text, date, time)) {
            *out = QDateTime(date, time, Qt::UTC);
            return true;
        }
        *out = DbValue::parseStorageText(text);
        return out->isValid();
    }
    default:
        return false;
    }
}

bool isNumberType(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
        return true;
    default:
        return false;
    }
}

bool isNumber(const QVariant &value, double *out)
{
    if (value.typeId() == QMetaType::Bool) {
        *out = value.toBool() ? -1 : 0;
        return true;
    }
    if (isNumberType(value)) {
        *out = value.toDouble();
        return true;
    }
    bool ok = false;
    *out = value.toString().trimmed().toDouble(&ok);
    return ok;
}

QString generalDate(const QDateTime &value)
{
    const QLocale locale;
    const bool noTime = value.time() == QTime(0, 0);
    const bool noDate = value.date() == DbValue::dayZero;
    if (noDate && !noTime)
        return locale.toString(value.time(), timePattern());
    if (noTime)
        return DateText::localeDate(value.date(), shortDatePattern());
    return DateText::localeDate(value.date(), shortDatePattern()) + QLatin1Char(' ')
           + locale.toString(value.time(), timePattern());
}

// A figure the reports write in 0-9 (a time, a number in a pattern), in the locale's digits as
// every screen and page writes its figures.
QString figures(const QString &text)
{
    return LocaleText::withLocaleDigits(text);
}

// The user's time pattern with its seconds, in the rules' letters.
QString userTimePattern()
{
    try {
        return Module3::GetTimeFormat();
    } catch (const NoLocalePatternError &) {
        return Module3::fromQtFormat(QLocale().timeFormat(QLocale::LongFormat));
    }
}

// The user's time of day in hours and minutes, as the locale writes it every day.
QString hoursAndMinutesPattern()
{
    try {
        return Module3::GetHoursAndMinutesFormat();
    } catch (const NoLocalePatternError &) {
        return Module3::fromQtFormat(QLocale().timeFormat(QLocale::ShortFormat));
    }
}

// A time of day on the locale's clock, in its own words: with its seconds (the long time) or
// in hours and minutes.
QString localeClock(const QTime &time, bool seconds)
{
    return QLocale().toString(time, Module3::toQtFormat(seconds ? userTimePattern() : hoursAndMinutesPattern()));
}

// Whole numbers are money as the database keeps it, in ten-thousandths; anything else (a double,
// a text) is an amount in units.
std::optional<Money> currencyAmount(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        return Money::fromTenThousandths(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return Money::fromUnits(value.toDouble());
    case QMetaType::Bool:
        return Money::fromUnits(value.toBool() ? -1 : 0);
    default:
        return Money::parse(value.toString());
    }
}

// A digit pattern ("#,##0", "00", "0.00"): what Jet::format writes as a number, in 0-9 with ","
// and ".".
bool isDigitPattern(const QString &pattern)
{
    static const QRegularExpression digitPattern(QStringLiteral("^[#0,.]+$"));
    return digitPattern.match(pattern).hasMatch();
}

// A number Jet::format wrote in a digit pattern ("-1,234,567.50", "07"), as the locale writes it:
// its minus sign, digits, group separator and grouping, and decimal point.
QString localeNumber(const QString &latin)
{
    const QLocale locale;
    const bool negative = latin.startsWith(QLatin1Char('-'));
    const QString body = negative ? latin.mid(1) : latin;
    const qsizetype point = body.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? body : body.left(point);
    whole.remove(QLatin1Char(','));
    const bool grouped = body.contains(QLatin1Char(',')) && !whole.startsWith(QLatin1Char('0'));
    QString out = grouped ? LocaleText::groupedDecimal(whole.toDouble(), 0, locale)
                          : LocaleText::withLocaleDigits(whole, locale);
    if (point >= 0)
        out += locale.decimalPoint() + LocaleText::withLocaleDigits(body.mid(point + 1), locale);
    return negative ? locale.negativeSign() + out : out;
}

// A figure of the named formats (Fixed, Standard, Percent): rounded as a Format pattern rounds
// (halves away from zero; a figure that rounds to nothing has no minus), written as the program
// writes every figure.
QString number(double value, int decimals, bool grouped)
{
    const double factor = std::pow(10.0, decimals);
    const double rounded = std::round(value * factor) / factor + 0.0; // -0 becomes 0
    return grouped ? LocaleText::groupedDecimal(rounded, decimals) : LocaleText::decimal(rounded, decimals);
}

// A number as it stands (15 significant digits), in the locale's digits and decimal point.
QString generalNumber(double value)
{
    QLocale plain;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(value, 'g', 15);
}

} // namespace

Figure figure(const QVariant &value, const QString &format)
{
    using ReportDoc::FigureKind;
    if (!value.isValid() || value.isNull())
        return {};
    const QString key = format.toLower();
    if (key == QLatin1String("currency")) {
        const std::optional<Money> money = currencyAmount(value);
        return money ? Figure{FigureKind::Amount, money->toUnits()} : Figure{};
    }
    if (!isNumberType(value)) {
        // a date or a time prints whole on its line too
        QDateTime date;
        return isDateValue(value, &date) ? Figure{FigureKind::Shown, 0} : Figure{};
    }
    if (key.isEmpty() || key == QLatin1String("general number") || key == QLatin1String("fixed")
        || key == QLatin1String("standard") || isDigitPattern(key))
        return {FigureKind::Number, value.toDouble()};
    if (key == QLatin1String("percent") || key.contains(QLatin1Char('%')))
        return {FigureKind::Shown, 0};
    return {};
}

QString shortDatePattern()
{
    QString pattern;
    try {
        pattern = Module3::GetShortDateFormat();
    } catch (const NoLocalePatternError &) {
        pattern = Module3::fromQtFormat(QLocale().dateFormat(QLocale::ShortFormat));
    }
    return Module3::toQtFormat(Module3::widenDateFormat(pattern));
}

QString timePattern()
{
    return Module3::toQtFormat(hoursAndMinutesPattern());
}

QString defaultText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    QDateTime date;
    if (isDateValue(value, &date))
        return generalDate(date);
    switch (value.typeId()) {
    case QMetaType::Double: return generalNumber(value.toDouble());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short: return LocaleText::number(value.toLongLong());
    default: return value.toString();
    }
}

QString apply(const QVariant &value, const QString &format)
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (format.isEmpty())
        return defaultText(value);
    const QString key = format.toLower();
    QDateTime date;
    double n = 0;
    if (key == QLatin1String("general date"))
        return isDateValue(value, &date) ? generalDate(date) : defaultText(value);
    if (key == QLatin1String("short date"))
        return isDateValue(value, &date) ? DateText::localeDate(date.date(), shortDatePattern()) : defaultText(value);
    if (key == QLatin1String("medium date"))
        return isDateValue(value, &date) ? QLocale().toString(date.date(), QStringLiteral("dd-MMM-yy")) : defaultText(value);
    if (key == QLatin1String("long date"))
        return isDateValue(value, &date) ? QLocale().toString(date.date(), QLocale::LongFormat) : defaultText(value);
    if (key == QLatin1String("long time"))
        return isDateValue(value, &date) ? localeClock(date.time(), true) : defaultText(value);
    if (key == QLatin1String("medium time"))
        return isDateValue(value, &date) ? localeClock(date.time(), false) : defaultText(value);
    if (key == QLatin1String("short time"))
        return isDateValue(value, &date) ? QLocale().toString(date.time(), QStringLiteral("HH:mm")) : defaultText(value);
    if (key == QLatin1String("currency")) {
        const std::optional<Money> money = currencyAmount(value);
        return money ? money->toCurrencyString(QLocale()) : defaultText(value);
    }
    if (key == QLatin1String("yes/no") || key == QLatin1String("true/false") || key == QLatin1String("on/off")) {
        if (!isNumber(value, &n))
            return defaultText(value);
        const int slash = int(format.indexOf(QLatin1Char('/')));
        return n != 0 ? format.left(slash) : format.mid(slash + 1);
    }
    if (key == QLatin1String("percent"))
        return isNumber(value, &n) ? number(n * 100, 2, false) + QLatin1Char('%') : defaultText(value);
    if (key == QLatin1String("fixed"))
        return isNumber(value, &n) ? number(n, 2, false) : defaultText(value);
    if (key == QLatin1String("standard"))
        return isNumber(value, &n) ? number(n, 2, true) : defaultText(value);
    if (key == QLatin1String("general number"))
        return isNumber(value, &n) ? generalNumber(n) : defaultText(value);

    // A pattern. "AMPM" is the 12-hour clock with the locale's markers (Jet::format writes them).
    const QString &pattern = format;
    QVariant input = value;
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime
        || value.typeId() == QMetaType::QTime)
        input = DbValue::toStorage(value);
    else if (value.typeId() == QMetaType::Bool)
        input = value.toBool() ? -1 : 0;
    const QVariant result = Jet::format(input, pattern);
    if (result.isNull())
        return QString();
    // a number or a date in the pattern is written as the locale writes it; a text stays as it is
    double number = 0;
    if (isNumber(input, &number) && isDigitPattern(pattern))
        return localeNumber(result.toString());
    return isNumber(input, &number) || isDateValue(value, &date) ? figures(result.toString()) : result.toString();
}

} // namespace ReportFormat
