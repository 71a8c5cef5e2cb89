#include "platform/money.h"

#include <QLocale>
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
        QCOMPARE(Money::fromTenThousandths(value).roundedToCents().tenThousandths(), cents * 100);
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
        QCOMPARE(Money::fromCents(1000).percentOf(8.875).tenThousandths(), qint64(8875));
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
        QCOMPARE((first.tax + second.tax).roundedToCents(), Money::fromCents(14));
        QCOMPARE(first.tax.roundedToCents(), Money::fromCents(12));
        // A million units at a rate of 9 billion per cent stays exact (beyond 64 bits on the way).
        const Money large = Money::fromCents(100000000);
        const ExactMoney product = ExactMoney::percentOf(large, PercentRate::fromPercent(9000000000.0));
        QCOMPARE(product.rounded(), large.times(90000000));
    }

    void currencyText()
    {
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        QCOMPARE(Money::fromTenThousandths(12345678).toCurrencyString(us), QStringLiteral("$1,234.57"));
    }
};

QObject *createMoneyTest() { return new MoneyTest; }

#include "tst_money.moc"
