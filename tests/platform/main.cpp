/*
 * Runs the platform tests in one process: each factory hands over a test object and runNamedTests
 * runs them with the command line's arguments.
 */
#include "support/namedtests.h"

#include <QGuiApplication>

#include <memory>
#include <vector>

QObject *createConnectionTest();
QObject *createDateTextTest();
QObject *createGridModelsTest();
QObject *createJetFunctionsTest();
QObject *createMoneyTest();
QObject *createNameOrderTest();
QObject *createPromptCursorTest();
QObject *createStoredRowsModelTest();
QObject *createTransactionsTest();

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // Declared after the application object, so the tests are destroyed before it.
    std::vector<std::unique_ptr<QObject>> tests;
    tests.emplace_back(createConnectionTest());
    tests.emplace_back(createDateTextTest());
    tests.emplace_back(createGridModelsTest());
    tests.emplace_back(createJetFunctionsTest());
    tests.emplace_back(createMoneyTest());
    tests.emplace_back(createNameOrderTest());
    tests.emplace_back(createPromptCursorTest());
    tests.emplace_back(createStoredRowsModelTest());
    tests.emplace_back(createTransactionsTest());
    const int failures = runNamedTests(tests, argc, argv);
    // Any number of failures becomes exit code 1, as large counts may not fit an exit status.
    return failures == 0 ? 0 : 1;
}
