#include <QApplication>
#include <QTest>

#include <memory>
#include <vector>

QObject *createBackupRestoreTest();
QObject *createHelpersTest();
QObject *createKillPointsTest();

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::vector<std::unique_ptr<QObject>> tests;
    tests.emplace_back(createBackupRestoreTest());
    tests.emplace_back(createHelpersTest());
    tests.emplace_back(createKillPointsTest());
    int failures = 0;
    for (const auto &test : tests)
        failures += QTest::qExec(test.get(), argc, argv);
    return failures == 0 ? 0 : 1;
}
