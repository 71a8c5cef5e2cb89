#include "app/appsettings.h"
#include "platform/settings.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// A settings store of the test's own.
class TemporaryStore
{
public:
    TemporaryStore() { Settings::useStoreFile(file()); }
    ~TemporaryStore() { Settings::useStoreFile(QString()); }
    QString file() const { return m_dir.filePath(QStringLiteral("settings.ini")); }

private:
    QTemporaryDir m_dir;
};

} // namespace

class SettingsTest : public QObject
{
    Q_OBJECT
private slots:
    void wholeNumbers_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("error");
        QTest::newRow("one") << "1" << 1 << "";
        QTest::newRow("minus one") << "-1" << -1 << "";
        QTest::newRow("blanks around") << " 7 " << 7 << "";
        QTest::newRow("half rounds to even, down") << "2.5" << 2 << "";
        QTest::newRow("half rounds to even, up") << "3.5" << 4 << "";
        QTest::newRow("exponent") << "1e3" << 1000 << "";
        QTest::newRow("word") << "often" << 0 << "Type mismatch";
        QTest::newRow("empty text") << "" << 0 << "Type mismatch";
        QTest::newRow("decimal comma") << "1,5" << 0 << "Type mismatch";
        QTest::newRow("not a number") << "nan" << 0 << "Type mismatch";
        QTest::newRow("too large") << "99999999999" << 0 << "Overflow";
    }
    void wholeNumbers()
    {
        QFETCH(QString, stored);
        QFETCH(int, expected);
        QFETCH(QString, error);
        TemporaryStore store;
        Settings::setText(Settings::Keys::showTipsAtStartup, stored);
        try {
            QCOMPARE(AppSettings::showTipsAtStartup(), expected);
            QVERIFY2(error.isEmpty(), "no error raised");
        } catch (const Settings::ConversionError &e) {
            QCOMPARE(e.description(), error);
        }
    }

    void yesNo_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<bool>("fails");
        QTest::newRow("0 is no") << "0" << false << false;
        QTest::newRow("-1 is yes") << "-1" << true << false;
        QTest::newRow("any other number is yes") << "2" << true << false;
        QTest::newRow("0.0 is no") << "0.0" << false << false;
        QTest::newRow("a word is no number") << "yes" << false << true;
        QTest::newRow("empty text") << "" << false << true;
    }
    void yesNo()
    {
        QFETCH(QString, stored);
        QFETCH(bool, expected);
        QFETCH(bool, fails);
        TemporaryStore store;
        Settings::setText(Settings::Keys::hidePastEvents, stored);
        bool failed = false;
        try {
            QCOMPARE(AppSettings::hidePastEvents(), expected);
        } catch (const Settings::ConversionError &e) {
            failed = true;
            QCOMPARE(e.description(), QStringLiteral("Type mismatch"));
        }
        QCOMPARE(failed, fails);
    }

    // A fresh profile: the tip of the day shows, the backup is offered, past events and holidays
    // show, lists sort by date and are not grouped, while the view options dialog ticks grouping.
    void freshProfileDefaults()
    {
        TemporaryStore store;
        QVERIFY(AppSettings::showTipsAtStartup() > 0);
        QVERIFY(AppSettings::promptForBackup() >= 1);
        QCOMPARE(AppSettings::hidePastEvents(), false);
        QCOMPARE(AppSettings::sortEvents(), 0);
        QCOMPARE(AppSettings::groupEvents(), false);
        QCOMPARE(AppSettings::groupEventsInDialog(), true);
        QCOMPARE(AppSettings::hidePastHolidays(), false);
        QCOMPARE(AppSettings::sortHolidays(), 0);
        QCOMPARE(AppSettings::lastBackup(QStringLiteral("/data/KelvoraDB.bak")), QStringLiteral("/data/KelvoraDB.bak"));
        QCOMPARE(AppSettings::tasksDateTo(), QString());
        QCOMPARE(AppSettings::dataFolder(), QString());
    }
};

QObject *createSettingsTest()
{
    return new SettingsTest;
}

#include "tst_settings.moc"
