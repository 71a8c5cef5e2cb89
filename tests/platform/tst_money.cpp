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

    void currencyText()
    {
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        QCOMPARE(Money::fromTenThousandths(12345678).toCurrencyString(us), QStringLiteral("$1,234.57"));
    }
};

QObject *createMoneyTest() { return new MoneyTest; }

#include "tst_money.moc"
