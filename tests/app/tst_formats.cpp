#include "platform/datetext.h"
#include "platform/module3.h"
#include "support/testsupport.h"

#include <QLocale>
#include <QTest>

namespace {

// Installs locale patterns for one test.
class InstalledPatterns
{
public:
    InstalledPatterns(QStringList dates, QStringList times) : m_patterns(std::move(dates), std::move(times))
    {
        LocalePatterns::install(&m_patterns);
    }
    ~InstalledPatterns() { LocalePatterns::install(nullptr); }

private:
    FixedLocalePatterns m_patterns;
};

} // namespace

class FormatsTest : public QObject
{
    Q_OBJECT
private slots:
    void dateFormat_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("M/d/yy") << "M/d/yy" << "MM/dd/yyyy";
        QTest::newRow("M/d/yyyy") << "M/d/yyyy" << "MM/dd/yyyy";
        QTest::newRow("d.M.yyyy") << "d.M.yyyy" << "dd.MM.yyyy";
        QTest::newRow("dd-MMM-yy") << "dd-MMM-yy" << "dd-MMM-yyyy";
        QTest::newRow("yyyy-MM-dd unchanged") << "yyyy-MM-dd" << "yyyy-MM-dd";
        QTest::newRow("one year letter stays") << "M/d/y" << "MM/dd/y";
        QTest::newRow("three year letters") << "d/M/yyy" << "dd/MM/yyyyy";
        QTest::newRow("quoted text changed too") << "d 'de' MMMM 'de' yyyy" << "dd 'dde' MMMM 'dde' yyyy";
    }
    void dateFormat()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(Module3::deriveFormats(pattern, QString()).dateFormat, expected);
    }

    void timeFormats_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("timeFormat");
        QTest::addColumn<QString>("gridTimeFormat");
        QTest::newRow("h:mm:ss tt") << "h:mm:ss tt" << "h:nn AP" << "h:mm AMPM";
        QTest::newRow("HH:mm:ss") << "HH:mm:ss" << "HH:nn" << "HH:mm";
        QTest::newRow("tt hh:mm:ss") << "tt hh:mm:ss" << "AP hh:nn" << "AMPM hh:mm";
        QTest::newRow("H.mm.ss") << "H.mm.ss" << "H.nn" << "H.mm";
        QTest::newRow("h:mm tt without seconds") << "h:mm tt" << "h:nn AP" << "h:mm AMPM";
        // where a word names each part, the seconds go with theirs
        QTest::newRow("ja_JP") << "H時mm分ss秒" << "H時nn分" << "H時mm分";
        QTest::newRow("th_TH") << "H นาฬิกา mm นาที ss วินาที" << "H นาฬิกา nn นาที" << "H นาฬิกา mm นาที";
        QTest::newRow("ko_KR") << "tt h시 m분 s초" << "AP h시 n분" << "AMPM h시 m분";
        QTest::newRow("es_ES with brackets after") << "H:mm:ss (tt)" << "H:nn (AP)" << "H:mm (AMPM)";
        // a quoted word stays a word; the seconds' own word goes with them
        QTest::newRow("fr_CH") << "HH.mm:ss 'h'" << "HH.nn 'h'" << "HH.mm 'h'";
        QTest::newRow("fr_CA") << "HH 'h' mm 'min' ss 's'" << "HH 'h' nn 'min'" << "HH 'h' mm 'min'";
        QTest::newRow("bg_BG") << "H:mm:ss 'ч'." << "H:nn 'ч'." << "H:mm 'ч'.";
        QTest::newRow("quoted tt stays") << "h:mm:ss tt 'utt'" << "h:nn AP 'utt'" << "h:mm AMPM 'utt'";
    }
    void timeFormats()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, timeFormat);
        QFETCH(QString, gridTimeFormat);
        const Module3::DateTimeFormats formats = Module3::deriveFormats(QStringLiteral("M/d/yy"), pattern);
        QCOMPARE(formats.timeFormat, timeFormat);
        QCOMPARE(formats.gridTimeFormat, gridTimeFormat);
    }

    // A time typed as the locale writes it, short or long, its AM/PM text before or after, reads
    // in the time fields of the locale's own patterns.
    void timeTypedAsTheLocaleWritesIt_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QTime>("expected");
        QTest::newRow("ko_KR short, morning") << "ko_KR" << "오전 11:00" << QTime(11, 0);
        QTest::newRow("ko_KR short, afternoon") << "ko_KR" << "오후 5:30" << QTime(17, 30);
        QTest::newRow("ko_KR marker after") << "ko_KR" << "5:30 오후" << QTime(17, 30);
        QTest::newRow("ko_KR long") << "ko_KR" << "오후 5시 30분 15초" << QTime(17, 30, 15);
        QTest::newRow("ko_KR long, marker after") << "ko_KR" << "5시 30분 오후" << QTime(17, 30);
        QTest::newRow("ko_KR 24-hour") << "ko_KR" << "17:30" << QTime(17, 30);
        QTest::newRow("zh_TW short") << "zh_TW" << "下午5:30" << QTime(17, 30);
        QTest::newRow("ta_IN short") << "ta_IN" << "பிற்பகல் 5:30" << QTime(17, 30);
        QTest::newRow("en_US marker first") << "en_US" << "PM 5:30" << QTime(17, 30);
        QTest::newRow("fr_CA short") << "fr_CA" << "17 h 30" << QTime(17, 30);
        QTest::newRow("fr_CH long") << "fr_CH" << "17.30:15 h" << QTime(17, 30, 15);
        QTest::newRow("fr_CH short") << "fr_CH" << "17:30" << QTime(17, 30);
        QTest::newRow("fi_FI short") << "fi_FI" << "17.30" << QTime(17, 30);
        QTest::newRow("de_AT a point") << "de_AT" << "11.00" << QTime(11, 0);
        QTest::newRow("de_AT its hour word") << "de_AT" << "11 Uhr" << QTime(11, 0);
        QTest::newRow("de_AT hour word between") << "de_AT" << "17 Uhr 30" << QTime(17, 30);
        QTest::newRow("de_AT a point and the hour word") << "de_AT" << "17.30 Uhr" << QTime(17, 30);
        QTest::newRow("pl_PL a point") << "pl_PL" << "11.00" << QTime(11, 0);
        QTest::newRow("tr_TR a point") << "tr_TR" << "11.00" << QTime(11, 0);
        QTest::newRow("fr_CA its hour word alone") << "fr_CA" << "11 h" << QTime(11, 0);
        QTest::newRow("de_AT no minute beyond the hour") << "de_AT" << "11.60" << QTime();
        QTest::newRow("de_AT no hour beyond the day") << "de_AT" << "25 Uhr" << QTime();
    }
    void timeTypedAsTheLocaleWritesIt()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QTime, expected);
        const DefaultLocale asTyped(locale);
        const SystemLocalePatterns patterns{QLocale(locale)};
        LocalePatterns::install(&patterns);
        const Module3::DateTimeFormats formats = Module3::formatsFromLocale();
        const QTime asTimeFormat = DateText::parseTime(typed, formats.timeFormat);
        const QTime asGridFormat = DateText::parseTime(typed, formats.gridTimeFormat);
        LocalePatterns::install(nullptr);
        QCOMPARE(asTimeFormat, expected);
        QCOMPARE(asGridFormat, expected);
    }

    // A time of day shows and prints as the locale writes it every day, its short form, not its
    // long form without the seconds ("11 h 00 min" in fr_CA).
    void everydayTime_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fr_CA") << "fr_CA" << "11 h 00";
        QTest::newRow("ko_KR") << "ko_KR" << QStringLiteral("오전 11:00");
        QTest::newRow("ja_JP") << "ja_JP" << "11:00";
        QTest::newRow("th_TH") << "th_TH" << "11:00";
        QTest::newRow("en_US") << "en_US" << "11:00 AM";
    }
    void everydayTime()
    {
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        const DefaultLocale asShown(locale);
        const SystemLocalePatterns patterns{QLocale(locale)};
        LocalePatterns::install(&patterns);
        const Module3::DateTimeFormats formats = Module3::formatsFromLocale();
        LocalePatterns::install(nullptr);
        QCOMPARE(DateText::formatTime(QTime(11, 0), formats.timeFormat), expected);
        QCOMPARE(DateText::formatTime(QTime(11, 0), formats.gridTimeFormat), expected);
        QCOMPARE(DateText::parseTime(expected, formats.timeFormat), QTime(11, 0));
    }

    void lastReportedPatternWins()
    {
        InstalledPatterns patterns({QStringLiteral("d.M.yyyy"), QStringLiteral("M/d/yy")},
                                   {QStringLiteral("HH:mm:ss"), QStringLiteral("h:mm:ss tt")});
        const Module3::DateTimeFormats formats = Module3::formatsFromLocale();
        QCOMPARE(formats.dateFormat, QStringLiteral("MM/dd/yyyy"));
        QCOMPARE(formats.timeFormat, QStringLiteral("h:nn AP"));
        QCOMPARE(formats.gridTimeFormat, QStringLiteral("h:mm AMPM"));
    }

    void noPatternFails_data()
    {
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<QStringList>("times");
        QTest::newRow("no short date") << QStringList() << QStringList{QStringLiteral("HH:mm:ss")};
        QTest::newRow("no time") << QStringList{QStringLiteral("M/d/yy")} << QStringList();
    }
    void noPatternFails()
    {
        QFETCH(QStringList, dates);
        QFETCH(QStringList, times);
        InstalledPatterns patterns(dates, times);
        QVERIFY_THROWS_EXCEPTION(NoLocalePatternError, Module3::formatsFromLocale());
    }

    // Qt's locale formats in the rules' letters.
    void fromQtFormat_data()
    {
        QTest::addColumn<QString>("qt");
        QTest::addColumn<QString>("expected");
        QTest::newRow("12-hour with zone") << "h:mm:ss AP t" << "h:mm:ss tt";
        QTest::newRow("lower-case marker first") << "ap h:mm:ss" << "tt h:mm:ss";
        QTest::newRow("24-hour with zone") << "HH:mm:ss t" << "HH:mm:ss";
        QTest::newRow("bare h without marker is 24-hour") << "h:mm:ss t" << "H:mm:ss";
        QTest::newRow("zone first") << "t HH:mm:ss" << "HH:mm:ss";
        QTest::newRow("quoted text kept") << "h 'at' mm A" << "h 'at' mm tt";
        QTest::newRow("short date as it is") << "M/d/yy" << "M/d/yy";
        QTest::newRow("zone in brackets") << "H:mm:ss (t)" << "H:mm:ss";
        QTest::newRow("zone in square brackets") << "APh:mm:ss [t]" << "tth:mm:ss";
        QTest::newRow("comma before zone") << "h:mm:ss AP, t" << "h:mm:ss tt";
        QTest::newRow("quoted text before bracketed zone") << "'Klock' H.mm:ss (t)" << "'Klock' H.mm:ss";
        QTest::newRow("abbreviation's dot stays") << "H:mm:ss 'ch'. t" << "H:mm:ss 'ch'.";
        QTest::newRow("zone between marker and time") << "AP t h:mm" << "tt h:mm";
        QTest::newRow("quoted t stays") << "H:mm 't' t" << "H:mm 't'";
        QTest::newRow("day period letter is the marker") << "Bh:mm:ss [t]" << "tth:mm:ss";
    }
    void fromQtFormat()
    {
        QFETCH(QString, qt);
        QFETCH(QString, expected);
        QCOMPARE(Module3::fromQtFormat(qt), expected);
    }

    // The display patterns shown through Qt.
    void shownThroughQt_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("DateFormat") << "MM/dd/yyyy" << "03/07/2026";
        QTest::newRow("TimeFormat 12-hour") << "h:nn AP" << "2:05 PM";
        QTest::newRow("GridTimeFormat 12-hour") << "h:mm AMPM" << "2:05 PM";
        QTest::newRow("TimeFormat 24-hour") << "HH:nn" << "14:05";
        QTest::newRow("marker first") << "AP hh:nn" << "PM 02:05";
        QTest::newRow("quoted text") << "dd 'dde' MMMM" << "07 dde March";
        QTest::newRow("quoted n stays") << "H 'nach' nn" << "14 nach 05";
    }
    void shownThroughQt()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        const QDateTime at(QDate(2026, 3, 7), QTime(14, 5, 9));
        QCOMPARE(QLocale::c().toString(at, Module3::toQtFormat(pattern)), expected);
    }

    // The user's own locale gives usable patterns in the rules' letters.
    void systemLocale()
    {
        const Module3::DateTimeFormats formats = Module3::formatsFromLocale();
        QVERIFY(formats.dateFormat.contains(QLatin1String("yy")));
        QVERIFY(!formats.timeFormat.contains(QLatin1Char('m')));
        QVERIFY(!formats.gridTimeFormat.contains(QLatin1String(":ss")));
        const QString shown = QTime(14, 5).toString(Module3::toQtFormat(formats.gridTimeFormat));
        QVERIFY2(shown.contains(QLatin1String("05")), qPrintable(shown));
    }
};

QObject *createFormatsTest()
{
    return new FormatsTest;
}

#include "tst_formats.moc"
