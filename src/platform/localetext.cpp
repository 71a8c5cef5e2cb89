/*
 * Writes figures in a locale's digits, turns typed digits back into 0-9, and corrects the digit
 * grouping of numbers Qt has formatted. The checks on typed numbers compare separators without
 * their direction marks, while grouped searches for the separator exactly as the locale gives it,
 * since it works on Qt's raw output. groupedWhole and groupedDecimal let Qt format first and pass
 * the text to grouped, which takes its group sizes from digitGrouping.
 */
#include "platform/localetext.h"

#include <algorithm>

namespace {

bool localeTextIsDirectionMark(char32_t c)
{
    return c == 0x200E || c == 0x200F || c == 0x061C;
}

} // namespace

namespace LocaleText {

QString number(qint64 value, const QLocale &locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(value);
}

QString decimal(double value, int decimals, const QLocale &locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(value, 'f', decimals);
}

QString withLocaleDigits(const QString &latin, const QLocale &locale)
{
    // Read as code points because some scripts' digits lie outside the BMP and take two UTF-16
    // units.
    const QList<uint> zero = locale.zeroDigit().toUcs4();
    if (zero.size() != 1 || zero.front() == u'0')
        return latin;
    QString out;
    out.reserve(latin.size());
    for (const QChar c : latin) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            // Unicode keeps a script's ten decimal digits in one run, so an offset from zero
            // suffices: with zero U+0660, '7' becomes U+0667.
            const char32_t digit = char32_t(zero.front() + (c.unicode() - u'0'));
            out += QString::fromUcs4(&digit, 1);
        } else {
            out += c;
        }
    }
    return out;
}

QString latinDigits(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        if (localeTextIsDirectionMark(c))
            continue;
        if (QChar::category(c) == QChar::Number_DecimalDigit) {
            out += QLatin1Char(char('0' + QChar::digitValue(c)));
            continue;
        }
        out += QString::fromUcs4(&c, 1);
    }
    return out;
}

QString plainSymbol(const QString &symbol)
{
    QString out = symbol;
    out.remove(QChar(0x200E)).remove(QChar(0x200F)).remove(QChar(0x061C));
    return out;
}

bool readsPointAsDecimal(const QLocale &locale)
{
    const QString point = plainSymbol(locale.decimalPoint());
    return point != QLatin1String(".") && plainSymbol(locale.groupSeparator()) != QLatin1String(".");
}

QChar alternateGroupSeparator(const QLocale &locale)
{
    const QString point = plainSymbol(locale.decimalPoint());
    const QString group = plainSymbol(locale.groupSeparator());
    const QChar alternate = point == QLatin1String(",") ? QLatin1Char('.') : point == QLatin1String(".") ? QLatin1Char(',') : QChar();
    // For any other decimal sign the alternate is already null, and so is the result.
    return group == QString(alternate) ? QChar() : alternate;
}

bool groupsWithAlternate(QStringView number, const QLocale &locale)
{
    const QChar alternate = alternateGroupSeparator(locale);
    if (alternate.isNull() || !number.contains(alternate))
        return false;
    const QString group = plainSymbol(locale.groupSeparator());
    // any blank, and the apostrophes, as a reader takes them for the locale's own
    const auto isOwnGroup = [&group](QChar c) {
        return c.isSpace() || c == QLatin1Char('\'') || c == QChar(0x2019) || group.contains(c);
    };
    if (std::any_of(number.begin(), number.end(), isOwnGroup))
        return false;
    const QString point = plainSymbol(locale.decimalPoint());
    const qsizetype decimalAt = point.isEmpty() ? -1 : number.indexOf(point);
    const qsizetype lastAlternate = number.lastIndexOf(alternate);
    // Where "," is the decimal sign, "1.234,56" passes (1 < 5) and "1,234.56" does not (5 > 1).
    if (decimalAt >= 0)
        return lastAlternate < decimalAt;
    // A single separator, as in "1.234", is ambiguous and gives false.
    return number.count(alternate) >= 2;
}

DigitGrouping digitGrouping(const QLocale &locale)
{
    // Asked for every amount written or read: the last locale's answer is kept.
    thread_local QLocale asked = QLocale::c();
    thread_local DigitGrouping answer;
    thread_local bool known = false;
    if (known && asked == locale)
        return answer;
    DigitGrouping grouping;
    const QString group = plainSymbol(locale.groupSeparator());
    if (!group.isEmpty()) {
        // Latin digits take one unit each, so a run's size is its digit count: "1,23,45,67,890"
        // gives primary 3 and secondary 2. Fewer than three runs would make the second-last the
        // leftmost, possibly partial group.
        const QStringList runs = latinDigits(locale.toString(qlonglong(1234567890))).split(group);
        if (runs.size() >= 3) {
            grouping.primary = int(runs.at(runs.size() - 1).size());
            grouping.secondary = int(runs.at(runs.size() - 2).size());
        }
        // The shortest leftmost group the locale writes: 1 where 1000 is grouped, 2 where only 10000 is.
        qlonglong number = 1;
        for (int digits = 0; digits < grouping.primary; ++digits)
            number *= 10;
        // Starts at the smallest number with one digit more than the primary group. In es_ES 1000
        // has no separator but 10000 has, so top ends at 2; the limit of 4 ends the search.
        for (grouping.top = 1; grouping.top < 4 && !locale.toString(number).contains(locale.groupSeparator()); ++grouping.top)
            number *= 10;
    }
    asked = locale;
    answer = grouping;
    known = true;
    return grouping;
}

QString groupedWhole(qint64 value, const QLocale &locale)
{
    return grouped(locale.toString(value), locale);
}

QString groupedDecimal(double value, int decimals, const QLocale &locale)
{
    return grouped(locale.toString(value, 'f', decimals), locale);
}

QString grouped(const QString &written, const QLocale &locale)
{
    const QString group = locale.groupSeparator();
    if (group.isEmpty() || !written.contains(group))
        return written;
    const DigitGrouping grouping = digitGrouping(locale);
    if (grouping.top <= 1)
        return written; // Qt groups every size alike there
    qsizetype start = 0;
    while (start < written.size() && !written.at(start).isDigit())
        ++start;
    QString digits;
    qsizetype end = start;
    while (end < written.size()) {
        if (written.at(end).isDigit()) {
            digits += written.at(end++);
        } else if (QStringView(written).mid(end).startsWith(group) && end + group.size() < written.size()
                   && written.at(end + group.size()).isDigit()) {
            end += group.size();
        } else {
            break;
        }
    }
    // The whole part again, grouped from the right: first its primary group, then the others, and
    // not at all below the size the locale starts grouping at.
    QString whole = digits;
    // With primary 3 and top 2, four digits stay ungrouped and five are grouped.
    if (digits.size() >= grouping.primary + grouping.top) {
        qsizetype at = digits.size() - grouping.primary;
        while (at > 0) {
            // Inserting from the right keeps the remaining positions valid: "9999999" becomes
            // "9999.999" at 4, then "9.999.999" at 1.
            whole.insert(at, group);
            at -= grouping.secondary;
        }
    }
    return written.left(start) + whole + written.mid(end);
}

} // namespace LocaleText
