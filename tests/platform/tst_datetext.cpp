#include "platform/datetext.h"

#include <QLocale>
#include <QTest>

// A year typed with two digits is read from 1930 to 2029, in the locale's era alike, whichever way
// the date is read: in the pattern itself, with single digits, under a month-name pattern typed as
// numbers, or under a pattern that writes two digits.
class DateTextTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void twoDigitYear_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("expected");
        struct Family
        {
            const char *name;
            const char *locale;
            const char *pattern;
            const char *typed; // %1: the two digits of the year
        };
        const Family families[] = {
            {"numbers in the pattern's order", "en_US", "MM/dd/yyyy", "3/5/%1"},
            {"month name", "en_US", "dd MMM yyyy", "5 Mar %1"},
            {"numbers under a month-name pattern", "en_US", "dd MMM yyyy", "5-3-%1"},
            {"a pattern of two-digit years", "de_DE", "dd.MM.yy", "05.03.%1"},
        };
        for (const Family &family : families) {
            for (const auto &[digits, year] : {std::pair{29, 2029}, std::pair{30, 1930}, std::pair{99, 1999}}) {
                QTest::addRow("%s, %d", family.name, digits)
                    << QString::fromLatin1(family.locale) << QString::fromLatin1(family.pattern)
                    << QString::fromLatin1(family.typed).arg(digits) << QDate(year, 3, 5);
            }
        }
        // The Buddhist era's 2473 is 1930: its two digits 72 are 2029, 73 1930.
        for (const auto &[digits, year] : {std::pair{72, 2029}, std::pair{73, 1930}, std::pair{99, 1956}}) {
            QTest::addRow("Buddhist era, %d", digits) << "th_TH" << "dd/MM/yyyy" << QStringLiteral("5/3/%1").arg(digits)
                                                      << QDate(year, 3, 5);
        }
    }
    void twoDigitYear()
    {
        QFETCH(QString, locale);
        QFETCH(QString, pattern);
        QFETCH(QString, typed);
        QFETCH(QDate, expected);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(DateText::parseDate(typed, pattern), expected);
    }
};

QObject *createDateTextTest()
{
    return new DateTextTest;
}

#include "tst_datetext.moc"
