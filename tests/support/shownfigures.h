#pragma once

#include "platform/localetext.h"

#include <QLocale>
#include <QString>

// What a figure's text shows, read as a user reads it, in whatever digits it is written.
namespace ShownFigures {

// The decimals after the decimal point.
inline int decimals(const QString &text, const QLocale &locale)
{
    const QString plain = LocaleText::latinDigits(text);
    const qsizetype point = plain.lastIndexOf(LocaleText::plainSymbol(locale.decimalPoint()));
    int count = 0;
    for (qsizetype i = point + 1; point >= 0 && i < plain.size() && plain.at(i).isDigit(); ++i)
        ++count;
    return count;
}

} // namespace ShownFigures
