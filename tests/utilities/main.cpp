#include "support/namedtests.h"

#include <QApplication>

#include <memory>
#include <vector>

QObject *createBackupRestoreTest();
QObject *createHelpersTest();
QObject *createKillPointsTest();
QObject *createQtWorkaroundsTest();

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::vector<std::unique_ptr<QObject>> tests;
    tests.emplace_back(createBackupRestoreTest());
    tests.emplace_back(createHelpersTest());
    tests.emplace_back(createKillPointsTest());
    tests.emplace_back(createQtWorkaroundsTest());
    const int failures = runNamedTests(tests, argc, argv);
    return failures == 0 ? 0 : 1;
}
