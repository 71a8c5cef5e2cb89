// Every locale Qt knows, through the functions the screens and reports write and read figures with:
// times carry nothing of a time zone, every text reads back as the value it shows, and one locale
// writes one digit system.
#include "platform/datetext.h"
#include "platform/localetext.h"
#include "platform/module3.h"
#include "platform/money.h"

#include <QLocale>
#include <QTest>

namespace {

// The zero of the digit system a digit belongs to (U+0030 for 0-9, U+06F0 for Persian digits).
char32_t zeroOf(char32_t digit)
{
    return digit - char32_t(QChar::digitValue(digit));
}

// Each locale with the problems its texts show; empty when it has none.
class LocaleFindings
{
public:
    explicit LocaleFindings(const QLocale &locale) : m_locale(locale)
    {
        const QList<uint> zero = locale.zeroDigit().toUcs4();
        m_zero = zero.isEmpty() ? U'0' : zero.front();
    }

    // A text the program shows: no empty brackets, no zone, only the locale's digits.
    void shown(const QString &what, const QString &text)
    {
        static const QStringList leftovers{QStringLiteral("()"), QStringLiteral("[]"), QStringLiteral("( )"),
                                           QStringLiteral("UTC"), QStringLiteral("GMT")};
        for (const QString &leftover : leftovers)
            if (text.contains(leftover))
                add(what, text, QStringLiteral("carries \"%1\"").arg(leftover));
        for (const char32_t c : text.toUcs4())
            if (QChar::category(c) == QChar::Number_DecimalDigit && zeroOf(c) != m_zero) {
                add(what, text, QStringLiteral("mixes digit systems"));
                break;
            }
    }

    void readBack(const QString &what, const QString &text, bool same)
    {
        if (!same)
            add(what, text, QStringLiteral("does not read back"));
    }

    QStringList lines() const { return m_lines; }

private:
    void add(const QString &what, const QString &text, const QString &problem)
    {
        m_lines << QStringLiteral("%1 %2 \"%3\" %4").arg(m_locale.name(), what, text, problem);
    }

    QLocale m_locale;
    char32_t m_zero;
    QStringList m_lines;
};

void sweepTimes(LocaleFindings &findings, const Module3::DateTimeFormats &formats)
{
    for (const QTime &time : {QTime(18, 30), QTime(9, 5)}) {
        for (const QString &pattern : {formats.timeFormat, formats.gridTimeFormat}) {
            const QString text = DateText::formatTime(time, pattern);
            findings.shown(QStringLiteral("time"), text);
            findings.readBack(QStringLiteral("time"), text, DateText::parseTime(text, pattern) == time);
        }
    }
}

void sweepDates(LocaleFindings &findings, const Module3::DateTimeFormats &formats)
{
    for (const QDate &date : {QDate(2026, 12, 15), QDate(1978, 3, 14)}) {
        const QString text = DateText::formatDate(date, formats.dateFormat);
        findings.shown(QStringLiteral("date"), text);
        findings.readBack(QStringLiteral("date"), text, DateText::parseDate(text, formats.dateFormat) == date);
    }
}

void sweepAmounts(LocaleFindings &findings, const QLocale &locale)
{
    for (const qint64 cents : {qint64(999999999), qint64(125050), qint64(-1234), qint64(0)}) {
        const Money amount = Money::fromCents(cents);
        for (const QString &text : {amount.toCurrencyString(locale), amount.toEditString(locale)}) {
            findings.shown(QStringLiteral("amount"), text);
            findings.readBack(QStringLiteral("amount"), text, Money::parse(text, locale) == amount);
        }
    }
}

void sweepWholeNumbers(LocaleFindings &findings, const QLocale &locale)
{
    for (const qint64 number : {qint64(150), qint64(9999999), qint64(-12)}) {
        for (const QString &text : {LocaleText::number(number, locale), locale.toString(number)}) {
            findings.shown(QStringLiteral("number"), text);
            findings.readBack(QStringLiteral("number"), text,
                              parseQuantity(text, locale, -999999999, 999999999) == std::optional<qint64>(number));
        }
    }
}

void sweepRates(LocaleFindings &findings, const QLocale &locale)
{
    for (const qint64 rate : {qint64(90000), qint64(88750), qint64(0)}) {
        const QString text = PercentRate::fromTenThousandths(rate).toText(locale);
        findings.shown(QStringLiteral("percent"), text);
        findings.readBack(QStringLiteral("percent"), text,
                          PercentRate::parse(text, locale) == PercentRate::fromTenThousandths(rate));
    }
}

} // namespace

class LocaleSweepTest : public QObject
{
    Q_OBJECT
private slots:
    void everyLocaleReadsWhatItWrites()
    {
        const QLocale previous;
        QStringList failures;
        QStringList failing;
        for (const QLocale &locale : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
            QLocale::setDefault(locale);
            const SystemLocalePatterns patterns(locale);
            LocalePatterns::install(&patterns);
            const Module3::DateTimeFormats formats = Module3::formatsFromLocale();
            LocaleFindings findings(locale);
            sweepTimes(findings, formats);
            sweepDates(findings, formats);
            sweepAmounts(findings, locale);
            sweepWholeNumbers(findings, locale);
            sweepRates(findings, locale);
            failures << findings.lines();
            if (!findings.lines().isEmpty())
                failing << locale.name();
        }
        LocalePatterns::install(nullptr);
        QLocale::setDefault(previous);
        for (const QString &failure : std::as_const(failures))
            qWarning("%s", qPrintable(failure));
        failing.removeDuplicates();
        QVERIFY2(failing.isEmpty(), qPrintable(QStringLiteral("%1 locales fail: %2").arg(failing.size()).arg(failing.join(QLatin1Char(' ')))));
    }
};

QTEST_GUILESS_MAIN(LocaleSweepTest)
#include "tst_localesweep.moc"
