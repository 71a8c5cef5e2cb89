#include "platform/datetext.h"
#include "platform/dberror.h"
#include "platform/money.h"
#include "platform/numbervalidator.h"

#include <QLocale>

#include <functional>
#include <limits>
#include <QTest>

class MoneyTest : public QObject
{
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("tenThousandths");
        QTest::newRow("whole") << "12" << true << qint64(120000);
        QTest::newRow("cents") << "1234.56" << true << qint64(12345600);
        QTest::newRow("grouped with symbol") << "$1,234.50" << true << qint64(12345000);
        QTest::newRow("negative") << "-0.0001" << true << qint64(-1);
        QTest::newRow("accounting negative") << "(12.00)" << true << qint64(-120000);
        QTest::newRow("fifth decimal rounds half to even, down") << "0.00005" << true << qint64(0);
        QTest::newRow("fifth decimal rounds half to even, up") << "0.00015" << true << qint64(2);
        QTest::newRow("beyond half rounds up") << "0.000051" << true << qint64(1);
        QTest::newRow("leading point") << ".5" << true << qint64(5000);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("letters") << "12a" << false << qint64(0);
        QTest::newRow("two points") << "1.2.3" << false << qint64(0);
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(qint64, tenThousandths);
        const auto parsed = Money::parse(text);
        QCOMPARE(parsed.has_value(), valid);
        if (valid)
            QCOMPARE(parsed->tenThousandths(), tenThousandths);
    }

    void rounding_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<qint64>("cents");
        QTest::newRow("quarter cent rounds down") << qint64(125) << qint64(1);
        QTest::newRow("exact") << qint64(100) << qint64(1);
        QTest::newRow("half to even up") << qint64(150) << qint64(2);
        QTest::newRow("half to even down") << qint64(250) << qint64(2);
        QTest::newRow("negative half") << qint64(-150) << qint64(-2);
        QTest::newRow("negative beyond half") << qint64(-151) << qint64(-2);
    }
    void rounding()
    {
        QFETCH(qint64, value);
        QFETCH(qint64, cents);
        QCOMPARE(Money::fromTenThousandths(value).roundedToMinorUnit().tenThousandths(), cents * 100);
    }

    void arithmeticStaysExact()
    {
        // Ten cents added a thousand times is exactly one hundred units (a double would drift).
        Money total;
        for (int i = 0; i < 1000; ++i)
            total += Money::parse(QStringLiteral("0.10")).value();
        QCOMPARE(total, Money::fromCents(10000));
        QCOMPARE(Money::parse(QStringLiteral("19.99"))->times(3).toPlainString(), QStringLiteral("59.97"));
        // 8.875 % of 10.00 is 0.8875 exactly.
        QCOMPARE(ExactMoney::percentOf(Money::fromCents(1000), PercentRate::fromPercent(8.875)).rounded().tenThousandths(), qint64(8875));
        QCOMPARE(Money::fromTenThousandths(1235).toPlainString(), QStringLiteral("0.1235"));
        QCOMPARE(Money::fromCents(-5).toPlainString(), QStringLiteral("-0.05"));
    }

    void rateFromItsColumn_data()
    {
        QTest::addColumn<double>("stored");
        QTest::addColumn<qint64>("tenThousandths");
        QTest::newRow("8.25") << 8.25 << qint64(82500);
        QTest::newRow("6.625") << 6.625 << qint64(66250);
        QTest::newRow("8.875") << 8.875 << qint64(88750);
        QTest::newRow("a REAL just below 8.25") << 8.2499999 << qint64(82500);
        QTest::newRow("a REAL just above 0.1") << 0.1000000001 << qint64(1000);
        QTest::newRow("half a ten-thousandth to even, down") << 0.00005 << qint64(0);
        QTest::newRow("negative") << -2.5 << qint64(-25000);
    }
    void rateFromItsColumn()
    {
        QFETCH(double, stored);
        QFETCH(qint64, tenThousandths);
        QCOMPARE(PercentRate::fromPercent(stored).tenThousandths(), tenThousandths);
    }

    // A stored rate no whole number of ten-thousandths can hold is refused with the range message,
    // never turned into an arbitrary rate.
    void rateOutOfRangeRefused_data()
    {
        QTest::addColumn<double>("stored");
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity();
        QTest::newRow("just past the top") << 922337203685477.5808;
        QTest::newRow("just past the bottom") << -922337203685477.5808;
        QTest::newRow("far beyond") << 1e300;
    }
    void rateOutOfRangeRefused()
    {
        QFETCH(double, stored);
        try {
            PercentRate::fromPercent(stored);
        } catch (const DbError &error) {
            QCOMPARE(error.description(), Money::outOfRangeMessage());
            return;
        }
        QFAIL("the rate was accepted");
    }

    // One item's grand total under the three roundings its readers name: the single amount (one
    // rounding to the ten-thousandth), the posting's tax and tip each rounded to the ten-thousandth
    // and then to the cent, and the cent of the exact sum.
    void itemTotalRoundings_data()
    {
        QTest::addColumn<qint64>("price");
        QTest::addColumn<qint64>("qty");
        QTest::addColumn<bool>("taxed");
        QTest::addColumn<bool>("tipped");
        QTest::addColumn<double>("taxRate");
        QTest::addColumn<double>("tipRate");
        QTest::addColumn<qint64>("oneAmount");
        QTest::addColumn<qint64>("taxRowRounded");
        QTest::addColumn<qint64>("tipRowRounded");
        QTest::newRow("tax and tip rounded apart would differ") << qint64(300) << qint64(1) << true << true << 8.25 << 0.5
                                                               << qint64(326) << qint64(25) << qint64(2);
        QTest::newRow("19.99 x 3 at 8.25") << qint64(199900) << qint64(3) << true << false << 8.25 << 0.0 << qint64(649175)
                                           << qint64(49475) << qint64(0);
        QTest::newRow("rate 0 adds nothing") << qint64(1000000) << qint64(2) << true << true << 0.0 << 0.0 << qint64(2000000)
                                             << qint64(0) << qint64(0);
        QTest::newRow("flags off ignore the rates") << qint64(1000000) << qint64(2) << false << false << 10.0 << 15.0
                                                    << qint64(2000000) << qint64(0) << qint64(0);
        QTest::newRow("a discount keeps its sign") << qint64(-100000) << qint64(1) << true << false << 10.0 << 0.0
                                                   << qint64(-110000) << qint64(-10000) << qint64(0);
        QTest::newRow("8.875 on 1.2345") << qint64(12345) << qint64(1) << true << false << 8.875 << 0.0 << qint64(13441)
                                         << qint64(1096) << qint64(0);
    }
    void itemTotalRoundings()
    {
        QFETCH(qint64, price);
        QFETCH(qint64, qty);
        QFETCH(bool, taxed);
        QFETCH(bool, tipped);
        QFETCH(double, taxRate);
        QFETCH(double, tipRate);
        QFETCH(qint64, oneAmount);
        QFETCH(qint64, taxRowRounded);
        QFETCH(qint64, tipRowRounded);
        const ItemTotal item = itemTotal(Money::fromTenThousandths(price), qty, taxed, tipped, PercentRate::fromPercent(taxRate),
                                         PercentRate::fromPercent(tipRate));
        QCOMPARE(item.total, Money::fromTenThousandths(price * qty));
        QCOMPARE(item.grandTotalRounded().tenThousandths(), oneAmount);
        QCOMPARE(item.tax.rounded().tenThousandths(), taxRowRounded);
        QCOMPARE(item.tip.rounded().tenThousandths(), tipRowRounded);
    }

    void exactSumsRoundOnce()
    {
        // 0.125 and 0.01 of tax: to the cent, the sum is 0.14 while the parts alone give 0.12 and 0.01.
        const ItemTotal first = itemTotal(Money::fromCents(125), 1, true, false, PercentRate::fromPercent(10), PercentRate());
        const ItemTotal second = itemTotal(Money::fromCents(10), 1, true, false, PercentRate::fromPercent(10), PercentRate());
        QCOMPARE((first.tax + second.tax).roundedToMinorUnit(), Money::fromCents(14));
        QCOMPARE(first.tax.roundedToMinorUnit(), Money::fromCents(12));
        // A million units at a rate of 9 billion per cent stays exact (beyond 64 bits on the way).
        const Money large = Money::fromCents(100000000);
        const ExactMoney product = ExactMoney::percentOf(large, PercentRate::fromPercent(9000000000.0));
        QCOMPARE(product.rounded(), large.times(90000000));
    }

    // What a user types, read strictly by the locale: a group separator counts only where the
    // locale puts one, so no typing slip turns into another amount.
    void parseInLocales_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("tenThousandths");
        QTest::newRow("en_US grouped") << "en_US" << "$1,234.50" << true << qint64(12345000);
        QTest::newRow("en_US a comma for a point") << "en_US" << "12,34" << false << qint64(0);
        QTest::newRow("en_US a separator after the point") << "en_US" << "1.2,3" << false << qint64(0);
        QTest::newRow("en_US a group of four") << "en_US" << "1234,567" << false << qint64(0);
        QTest::newRow("en_US accounting negative") << "en_US" << "($100.00)" << true << qint64(-1000000);
        QTest::newRow("en_US sign before the symbol") << "en_US" << "-$5" << true << qint64(-50000);
        QTest::newRow("en_US the symbol twice") << "en_US" << "$$5" << false << qint64(0);
        QTest::newRow("en_US letters") << "en_US" << "5x" << false << qint64(0);
        QTest::newRow("de_DE a point for a comma") << "de_DE" << "12.50" << false << qint64(0);
        QTest::newRow("de_DE decimals") << "de_DE" << "12,50" << true << qint64(125000);
        QTest::newRow("de_DE its display") << "de_DE" << QStringLiteral("1.234,50\u00A0\u20AC") << true << qint64(12345000);
        QTest::newRow("de_DE negative display") << "de_DE" << QStringLiteral("-1.234,50\u00A0\u20AC") << true << qint64(-12345000);
        QTest::newRow("de_DE grouped thousands") << "de_DE" << "1.234" << true << qint64(12340000);
        QTest::newRow("de_DE a group of four") << "de_DE" << "1.2345" << false << qint64(0);
        QTest::newRow("fr_FR its display") << "fr_FR" << QStringLiteral("1\u202F234,50\u00A0\u20AC") << true << qint64(12345000);
        QTest::newRow("fr_FR a typed space") << "fr_FR" << "1 234,5" << true << qint64(12345000);
        QTest::newRow("fr_FR negative display") << "fr_FR" << QStringLiteral("(1\u202F234,50\u00A0\u20AC)") << true
                                                << qint64(-12345000);
        QTest::newRow("fr_FR the keypad's point") << "fr_FR" << "12.50" << true << qint64(125000);
        QTest::newRow("fa_IR its digits") << "fa_IR" << QStringLiteral("\u06F1\u06F2\u06F5\u06F0") << true << qint64(12500000);
        QTest::newRow("fa_IR 0-9 with its point") << "fa_IR" << QStringLiteral("1250\u066B5") << true << qint64(12505000);
        QTest::newRow("fa_IR the keypad's point") << "fa_IR" << "1250.50" << true << qint64(12505000);
        QTest::newRow("ar_EG negative without its mark") << "ar_EG" << QStringLiteral("-\u0661\u066B\u0665") << true << qint64(-15000);
        QTest::newRow("hi_IN its grouping") << "hi_IN" << "12,34,567.50" << true << qint64(12345675000);
        QTest::newRow("hi_IN grouped by threes") << "hi_IN" << "1,234,567.50" << true << qint64(12345675000);
        QTest::newRow("hi_IN a misplaced group") << "hi_IN" << "1,23,4567" << false << qint64(0);
        QTest::newRow("de_CH the keyboard's apostrophe") << "de_CH" << "1'234.50" << true << qint64(12345000);
        QTest::newRow("de_CH a point is its own") << "de_CH" << "1.234" << true << qint64(12340);
        QTest::newRow("es_ES four digits left of a group") << "es_ES" << "1234.567,5" << true << qint64(12345675000);
        QTest::newRow("fr_FR a misplaced space") << "fr_FR" << "12 34" << false << qint64(0);
        QTest::newRow("de_AT points that can only group") << "de_AT" << "1.234.567,891" << true << qint64(12345678910);
        QTest::newRow("de_AT a point before the decimal sign") << "de_AT" << "1.000,50" << true << qint64(10005000);
        QTest::newRow("de_AT with its currency") << "de_AT" << QStringLiteral("\u20AC 1.000,50") << true << qint64(10005000);
        QTest::newRow("de_AT one point is the keypad's") << "de_AT" << "1.000" << true << qint64(10000);
        QTest::newRow("de_AT points that group amiss") << "de_AT" << "1.2345.678" << false << qint64(0);
        QTest::newRow("de_AT a point after the decimal sign") << "de_AT" << "1000,50.5" << false << qint64(0);
        QTest::newRow("de_AT points beside its own groups") << "de_AT" << QStringLiteral("1\u00A0234.567,5") << false << qint64(0);
        QTest::newRow("fr_FR points that can only group") << "fr_FR" << "1.234.567" << true << qint64(12345670000);
        QTest::newRow("de_CH a comma before the point") << "de_CH" << "1,234.50" << true << qint64(12345000);
        QTest::newRow("de_CH one comma alone") << "de_CH" << "1,234" << false << qint64(0);
        QTest::newRow("C the largest amount") << "C" << "922337203685477.5807" << true << qint64(9223372036854775807);
        QTest::newRow("C beyond the largest") << "C" << "922337203685477.5808" << false << qint64(0);
        QTest::newRow("C far beyond") << "C" << "100000000000000000000" << false << qint64(0);
    }
    void parseInLocales()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(qint64, tenThousandths);
        const auto parsed = Money::parse(text, QLocale(locale));
        QCOMPARE(parsed.has_value(), valid);
        if (valid)
            QCOMPARE(parsed->tenThousandths(), tenThousandths);
    }

    // Every amount reads back from the locale's own display of it, and from its edit text exactly.
    void displayReadsBack_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char *name : {"en_US", "de_DE", "fr_FR", "C"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void displayReadsBack()
    {
        QFETCH(QString, locale);
        const QLocale l(locale);
        for (const qint64 value : {qint64(0), qint64(125000), qint64(-12345000), qint64(12345678900), qint64(-100), qint64(3333333)}) {
            const Money amount = Money::fromTenThousandths(value);
            QCOMPARE(Money::parse(amount.toCurrencyString(l), l), std::optional<Money>(amount.roundedToMinorUnit(l)));
            QCOMPARE(Money::parse(amount.toEditString(l), l), std::optional<Money>(amount));
        }
    }

    void ratesAndQuantities_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("rate"); // else a quantity of the Long range
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("value");
        QTest::newRow("en_US rate") << "en_US" << "8.25" << true << true << qint64(82500);
        QTest::newRow("en_US rate with a comma") << "en_US" << "8,25" << true << false << qint64(0);
        QTest::newRow("de_DE rate with a point") << "de_DE" << "8.25" << true << false << qint64(0);
        QTest::newRow("de_DE rate") << "de_DE" << "8,25" << true << true << qint64(82500);
        QTest::newRow("fr_FR rate with its sign") << "fr_FR" << "6,625 %" << true << true << qint64(66250);
        QTest::newRow("a fifth decimal of a rate") << "en_US" << "8.12345" << true << false << qint64(0);
        QTest::newRow("en_US grouped quantity") << "en_US" << "1,000" << false << true << qint64(1000);
        QTest::newRow("en_US a comma in a quantity") << "en_US" << "1,00" << false << false << qint64(0);
        QTest::newRow("de_DE grouped quantity") << "de_DE" << "1.000" << false << true << qint64(1000);
        QTest::newRow("de_DE a fraction of a quantity") << "de_DE" << "2,5" << false << false << qint64(0);
        QTest::newRow("fr_FR negative quantity") << "fr_FR" << "-12" << false << true << qint64(-12);
        QTest::newRow("de_AT quantity grouped by points") << "de_AT" << "1.000.000" << false << true << qint64(1000000);
        QTest::newRow("a quantity beyond the column") << "en_US" << "9223372036854775807" << false << false << qint64(0);
        QTest::newRow("the largest quantity") << "en_US" << "2147483647" << false << true << qint64(2147483647);
    }
    void ratesAndQuantities()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(bool, rate);
        QFETCH(bool, valid);
        QFETCH(qint64, value);
        const QLocale l(locale);
        std::optional<qint64> read;
        if (rate) {
            if (const auto r = PercentRate::parse(text, l))
                read = r->tenThousandths();
        } else {
            read = parseQuantity(text, l, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
        }
        QCOMPARE(read.has_value(), valid);
        if (valid)
            QCOMPARE(*read, value);
    }

    // The validator of a typed amount: what reads is Acceptable, what may still become an amount is
    // Intermediate, a keystroke no amount can hold is refused, and so is one beyond the range.
    void validator_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        QTest::newRow("en_US amount") << "en_US" << "250.00" << int(QValidator::Acceptable);
        QTest::newRow("en_US on the way to a group") << "en_US" << "12,34" << int(QValidator::Intermediate);
        QTest::newRow("en_US letters") << "en_US" << "5x" << int(QValidator::Invalid);
        QTest::newRow("en_US beyond the limit") << "en_US" << "9000000001" << int(QValidator::Invalid);
        QTest::newRow("en_US the limit") << "en_US" << "$9,000,000,000.00" << int(QValidator::Acceptable);
        QTest::newRow("en_US a fifth decimal") << "en_US" << "1.23456" << int(QValidator::Invalid);
        QTest::newRow("de_DE its display") << "de_DE" << QStringLiteral("250,00\u00A0\u20AC") << int(QValidator::Acceptable);
        QTest::newRow("de_DE letters") << "de_DE" << "5x" << int(QValidator::Invalid);
        QTest::newRow("fr_FR negative display") << "fr_FR" << QStringLiteral("(100,00\u00A0\u20AC)") << int(QValidator::Acceptable);
        QTest::newRow("de_AT grouped by points") << "de_AT" << "1.234.567,891" << int(QValidator::Acceptable);
        QTest::newRow("de_AT on the way to a second group") << "de_AT" << "1.234.5" << int(QValidator::Intermediate);
        QTest::newRow("de_AT a point before its decimals") << "de_AT" << "1.000,50" << int(QValidator::Acceptable);
    }
    void validator()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(int, state);
        NumberValidator validator(NumberValidator::Kind::Money, -qint64(9000000000) * Money::scale, qint64(9000000000) * Money::scale);
        validator.setLocale(QLocale(locale));
        int position = 0;
        QCOMPARE(int(validator.validate(text, position)), state);
    }

    // Arithmetic that would leave the range is refused with the plain message, never wrapped round.
    void overflowIsRefused()
    {
        const auto refused = [](const std::function<void()> &step) {
            try {
                step();
            } catch (const DbError &error) {
                return error.description() == Money::outOfRangeMessage();
            }
            return false;
        };
        const Money billion = Money::fromCents(100000000000);
        QVERIFY(refused([&] { billion.times(1000000); }));
        QVERIFY(!billion.checkedTimes(1000000));
        QVERIFY(refused([] { Money::fromCents(100).times(std::numeric_limits<qint64>::max()); }));
        const Money ninetyTrillion = Money::fromCents(qint64(9000000000000000));
        QVERIFY(refused([&] {
            Money sum;
            for (int i = 0; i < 11; ++i)
                sum += ninetyTrillion;
        }));
        QVERIFY(refused([] { Money::fromTenThousandths(std::numeric_limits<qint64>::min()) - Money::fromCents(1); }));
        QVERIFY(refused([] { -Money::fromTenThousandths(std::numeric_limits<qint64>::min()); }));
        QVERIFY(refused([] { Money::fromUnits(1e20); }));
        QVERIFY(refused([] { Money::fromCents(std::numeric_limits<qint64>::max() / 10); }));
        QVERIFY(refused([&] { ExactMoney::percentOf(ninetyTrillion, PercentRate::fromPercent(2000)).rounded(); }));
        QCOMPARE(Money::fromTenThousandths(std::numeric_limits<qint64>::min()).toPlainString(), QStringLiteral("-922337203685477.5808"));
    }

    // An amount shows in its currency's minor unit and grouped as the locale groups.
    void currencyText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qint64>("tenThousandths");
        QTest::addColumn<QString>("text");
        QTest::newRow("en_US cents") << "en_US" << qint64(12345678) << QStringLiteral("$1,234.57");
        QTest::newRow("ja_JP no minor unit") << "ja_JP" << qint64(45000000) << QStringLiteral("￥4,500");
        QTest::newRow("ja_JP below a yen") << "ja_JP" << qint64(500) << QStringLiteral("￥0");
        QTest::newRow("ja_JP half a yen to even") << "ja_JP" << qint64(25000) << QStringLiteral("￥2");
        QTest::newRow("ar_KW thousandths") << "ar_KW" << qint64(7351250) << QStringLiteral("٧٣٥٫١٢٥\u00a0د.ك.\u200f");
        QTest::newRow("ar_KW sub-total") << "ar_KW" << qint64(102371481650)
                                         << QStringLiteral("١٠٬٢٣٧٬١٤٨٫١٦٥\u00a0د.ك.\u200f");
        QTest::newRow("es_ES seven digits") << "es_ES" << qint64(99999999900) << QStringLiteral("9.999.999,99\u00a0€");
        QTest::newRow("es_ES ten digits") << "es_ES" << qint64(12345678901234) << QStringLiteral("1.234.567.890,12\u00a0€");
        QTest::newRow("es_ES five digits") << "es_ES" << qint64(123450000) << QStringLiteral("12.345,00\u00a0€");
        QTest::newRow("es_ES four digits ungrouped") << "es_ES" << qint64(12345000) << QStringLiteral("1234,50\u00a0€");
        QTest::newRow("es_ES negative") << "es_ES" << qint64(-99999999900) << QStringLiteral("-9.999.999,99\u00a0€");
        QTest::newRow("pl_PL seven digits") << "pl_PL" << qint64(99999999900) << QStringLiteral("9\u00a0999\u00a0999,99\u00a0zł");
        QTest::newRow("de_CH") << "de_CH" << qint64(99999999900) << QStringLiteral("9’999’999.99\u00a0CHF");
        QTest::newRow("hi_IN") << "hi_IN" << qint64(99999999900) << QStringLiteral("₹99,99,999.99");
    }
    void currencyText()
    {
        QFETCH(QString, locale);
        QFETCH(qint64, tenThousandths);
        QFETCH(QString, text);
        const QLocale l(locale);
        const Money amount = Money::fromTenThousandths(tenThousandths);
        QCOMPARE(amount.toCurrencyString(l), text);
        QCOMPARE(Money::parse(text, l), std::optional<Money>(amount.roundedToMinorUnit(l)));
    }

    // A worksheet's figures round to the minor unit of the locale's currency, ties to even: the
    // Kuwaiti dinar keeps its thousandths, the yen none (735.125 × 45 = 33,080.625).
    void worksheetRoundsToTheMinorUnit_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qint64>("subTotal");
        QTest::addColumn<qint64>("tax");
        QTest::newRow("en_US") << "en_US" << qint64(330806200) << qint64(33080600);
        QTest::newRow("ar_KW") << "ar_KW" << qint64(330806250) << qint64(33080620);
        QTest::newRow("ja_JP") << "ja_JP" << qint64(330810000) << qint64(33080000);
    }
    void worksheetRoundsToTheMinorUnit()
    {
        QFETCH(QString, locale);
        QFETCH(qint64, subTotal);
        QFETCH(qint64, tax);
        WorksheetFigures figures;
        figures.add(itemTotal(Money::fromTenThousandths(7351250), 45, true, false, PercentRate::fromPercent(10), {}));
        const QLocale previous;
        QLocale::setDefault(QLocale(locale));
        const Money shownSubTotal = figures.subTotal();
        const Money shownTax = figures.tax();
        const Money shownTotal = figures.total();
        QLocale::setDefault(previous);
        QCOMPARE(shownSubTotal.tenThousandths(), subTotal);
        QCOMPARE(shownTax.tenThousandths(), tax);
        QCOMPARE(shownTotal.tenThousandths(), subTotal + tax);
    }

    // A refused number says how to type one: its second line is an example in the locale's own form.
    void refusalGivesAnExample_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("example");
        const int money = int(NumberValidator::Kind::Money);
        QTest::newRow("es_ES amount") << "es_ES" << money << "1.234.567,50";
        QTest::newRow("hi_IN amount") << "hi_IN" << money << "12,34,567.50";
        QTest::newRow("de_CH amount") << "de_CH" << money << "1’234’567.50";
        QTest::newRow("ar_KW amount") << "ar_KW" << money << "١٬٢٣٤٬٥٦٧٫٥٠٠";
        QTest::newRow("es_ES rate") << "es_ES" << int(NumberValidator::Kind::Rate) << "8,25";
        QTest::newRow("fa_IR quantity") << "fa_IR" << int(NumberValidator::Kind::Quantity) << "۱٬۲۳۴٬۵۶۷";
    }
    void refusalGivesAnExample()
    {
        QFETCH(QString, locale);
        QFETCH(int, kind);
        QFETCH(QString, example);
        const QLocale previous;
        QLocale::setDefault(QLocale(locale));
        const QString text = numericValueRequiredText(NumberValidator::Kind(kind));
        QLocale::setDefault(previous);
        QCOMPARE(text, QStringLiteral("A numeric value is required for this field\nType a number such as %1.").arg(example));
    }

    // The time refusal's example ends its sentence once, also where the locale's marker ends in a
    // point (es_ES "p. m.").
    void timeRefusalEndsOnce()
    {
        const QLocale previous;
        QLocale::setDefault(QLocale(QStringLiteral("es_ES")));
        const QString text = DateText::timeRefusal(QStringLiteral("h:nn AP"));
        QLocale::setDefault(previous);
        QVERIFY2(text.endsWith(QLatin1Char('.')) && !text.endsWith(QLatin1String("..")), qPrintable(text));
    }

    // Rounding the largest amounts to a whole yen leaves the range: refused, never wrapped.
    void minorUnitRoundingStaysInRange()
    {
        const QLocale yen(QStringLiteral("ja_JP"));
        const Money largest = Money::fromTenThousandths(std::numeric_limits<qint64>::max());
        QVERIFY_THROWS_EXCEPTION(DbError, largest.roundedToMinorUnit(yen));
        QCOMPARE(Money::fromTenThousandths(std::numeric_limits<qint64>::max() - 9999).roundedToMinorUnit(yen).tenThousandths(),
                 std::numeric_limits<qint64>::max() - 5807);
    }
};

QObject *createMoneyTest() { return new MoneyTest; }

#include "tst_money.moc"
