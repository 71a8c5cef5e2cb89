#pragma once

#include "platform/modelapi.h"

#include <QLocale>
#include <QString>

KELVORA_MODEL_API_BEGIN

// Figures as the program writes and reads them. Everything it shows is written in the digits of
// the user's locale (QLocale(), the system's unless a test chose another): Persian, Arabic-Indic,
// Devanagari digits where the locale writes those, 0-9 elsewhere. Everything typed is read in
// those digits or in 0-9.
namespace LocaleText {

// A whole number in the locale's digits, without group separators (a count, a quantity, a page
// number, an age).
QString number(qint64 value, const QLocale &locale = QLocale());

// A number with that many decimals in the locale's digits and decimal point, without group
// separators (a fixed-point figure: "1234567,89" in es_ES).
QString decimal(double value, int decimals, const QLocale &locale = QLocale());

// A text written in 0-9 ("12.50", "2027") with the locale's digits for 0-9; nothing else changes.
QString withLocaleDigits(const QString &latin, const QLocale &locale = QLocale());

// The text with every decimal digit of any script as 0-9 and without the invisible direction
// marks (U+200E, U+200F, U+061C) that right-to-left locales write around signs and symbols; what a
// reader looks at before it reads digits.
QString latinDigits(const QString &text);

// The locale's symbols as a reader compares them, without their direction marks.
QString plainSymbol(const QString &symbol);

// The decimal key of a numeric keypad types "." in many layouts: where the locale never groups with
// a "." (fr_FR, ar_EG), a typed "." is its decimal point too.
bool readsPointAsDecimal(const QLocale &locale);

// The group separator many write beside the locale's own: "." where the decimal sign is "," (de_AT
// groups with a blank, yet "1.234.567,89" is common), "," where it is "." (de_CH's 1’234.50 as
// "1,234.50"). Null where the locale groups with it itself or writes another decimal sign. A
// reader takes it only where it cannot be the decimal sign: twice or more, or before the decimal
// sign, and never beside the locale's own separator (groupsWithAlternate).
QChar alternateGroupSeparator(const QLocale &locale);
// Whether a typed number (in 0-9) groups its whole part with the alternate separator: the
// separator stands twice or more, or before the locale's decimal sign and nowhere after it, and
// the text holds no group separator of the locale's own.
bool groupsWithAlternate(QStringView number, const QLocale &locale);

// The locale's digit grouping: how many digits stand right of the last group separator (3), between
// the others (3, or 2 where it writes 12,34,567), and how many the leftmost group needs at least
// (1, or 2 where it writes 1234 and 1234.567 ungrouped at the left: es_ES).
struct DigitGrouping
{
    int primary = 3;
    int secondary = 3;
    int top = 1;
};
DigitGrouping digitGrouping(const QLocale &locale);

// A number Qt wrote with group separators ("9999.999,99 €"), grouped as the locale's rules say
// ("9.999.999,99 €"): where the locale leaves a four-digit number ungrouped (es_ES's 1234), Qt 6.4
// keeps four digits ungrouped at the left of every larger number too. The first number of the
// text is regrouped; a text without a group separator stays as it is. For texts Qt writes with
// more than the number (a currency); a number alone is written by the two below. Can go when Qt
// writes es_ES's 1234567.5 as "1.234.567,50" (tests/utilities, tst_qtworkarounds, tells).
QString grouped(const QString &written, const QLocale &locale = QLocale());

// A number with the locale's digits and group separators, grouped by its rules: the one way a
// grouped figure is written (a count, a size; an amount with its decimals).
QString groupedWhole(qint64 value, const QLocale &locale = QLocale());
QString groupedDecimal(double value, int decimals, const QLocale &locale = QLocale());

} // namespace LocaleText

KELVORA_MODEL_API_END
