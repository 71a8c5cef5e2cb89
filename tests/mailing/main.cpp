/*
 * Runs the mailing test objects one after another in a single process, sharing one QApplication
 * that is created before them and outlives them.
 */
#include "support/namedtests.h"

#include <QApplication>

#include <memory>
#include <vector>

QObject *createMailingTextTest();
QObject *createScreensTest();
QObject *createMailingStoreTest();
QObject *createStationeryScreenTest();
QObject *createGridEditsTest();

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::vector<std::unique_ptr<QObject>> tests;
    tests.emplace_back(createMailingTextTest());
    tests.emplace_back(createScreensTest());
    tests.emplace_back(createMailingStoreTest());
    tests.emplace_back(createStationeryScreenTest());
    tests.emplace_back(createGridEditsTest());
    const int failures = runNamedTests(tests, argc, argv);
    // The count itself could mislead: 256 failures would read as 0 in an eight-bit exit status.
    return failures == 0 ? 0 : 1;
}
