#pragma once

#include "keytarget.h"

#include "platform/localetext.h"

#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include <algorithm>

// Figures typed as families in other locales type them: in the locale's own digits, in 0-9, and with
// the numeric keypad's "." for the decimal point where the locale never groups with a ".".
namespace LocaleTyping {

enum class Form { OwnDigits, Latin, KeypadPoint };

// The locales whose writing of figures differs from the American: decimal commas, grouping by
// "’" or by 12,34,567, and digits other than 0-9.
inline QStringList locales()
{
    return {QStringLiteral("es_ES"), QStringLiteral("pt_BR"), QStringLiteral("fr_FR"), QStringLiteral("de_CH"),
            QStringLiteral("hi_IN"), QStringLiteral("fa_IR"), QStringLiteral("ar_EG"), QStringLiteral("mr_IN")};
}

// Whether every decimal digit of the text is one of the locale's own (0-9 where it writes those).
inline bool inLocaleDigits(const QString &text, const QLocale &locale = QLocale())
{
    const char32_t zero = locale.zeroDigit().toUcs4().constFirst();
    const QList<uint> characters = text.toUcs4();
    return std::all_of(characters.cbegin(), characters.cend(), [zero](char32_t c) {
        return QChar::category(c) != QChar::Number_DecimalDigit || c - char32_t(QChar::digitValue(c)) == zero;
    });
}

// One row per locale and form: columns "locale" (QString) and "form" (int); the keypad's point for
// figures with decimals.
inline void addRows(bool decimals)
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("form");
    for (const QString &name : locales()) {
        const QLocale locale(name);
        QTest::addRow("%s own digits", qPrintable(name)) << name << int(Form::OwnDigits);
        if (locale.zeroDigit() != QLatin1String("0"))
            QTest::addRow("%s 0-9", qPrintable(name)) << name << int(Form::Latin);
        if (decimals && LocaleText::readsPointAsDecimal(locale))
            QTest::addRow("%s keypad point", qPrintable(name)) << name << int(Form::KeypadPoint);
    }
}

// A figure written in 0-9 with "." for its decimal point ("1250.50", "20:15") as the form types it
// in the default locale.
inline QString typed(const QString &latin, Form form)
{
    const QLocale locale;
    QString text = latin;
    if (form != Form::KeypadPoint)
        text.replace(QLatin1Char('.'), locale.decimalPoint());
    return form == Form::OwnDigits ? LocaleText::withLocaleDigits(text, locale) : text;
}

// Replaces the field's last digit by the digit given (in the locale's digits) with real keys: End,
// back past what follows the digit (Left, or Right in a right-to-left text), Backspace, the digit.
inline void replaceLastDigit(QLineEdit &field, int digit)
{
    QWidget *focused = keyTarget(field);
    QVERIFY(focused == &field);
    QTest::keyClick(&field, Qt::Key_End);
    const QString text = field.text();
    const Qt::Key back = text.isRightToLeft() ? Qt::Key_Right : Qt::Key_Left;
    qsizetype at = text.size();
    while (at > 0 && !text.at(at - 1).isDigit()) {
        QTest::keyClick(&field, back);
        --at;
    }
    QCOMPARE(field.cursorPosition(), int(at));
    QVERIFY(at > 0);
    QTest::keyClick(&field, Qt::Key_Backspace);
    typeKeys(field, LocaleText::withLocaleDigits(QString::number(digit)));
}

} // namespace LocaleTyping
