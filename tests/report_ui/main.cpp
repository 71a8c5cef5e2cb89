/*
 * Runs four test objects under one QApplication, which is created before them and destroyed after
 * them, and turns the failure count into exit code 0 or 1.
 */
#include "support/namedtests.h"

#include <QApplication>

#include <memory>
#include <vector>

QObject *createExportsTest();
QObject *createPreviewTest();
QObject *createFrmReportsTest();
QObject *createPrintDialogTest();

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::vector<std::unique_ptr<QObject>> tests;
    tests.emplace_back(createExportsTest());
    tests.emplace_back(createPreviewTest());
    tests.emplace_back(createFrmReportsTest());
    tests.emplace_back(createPrintDialogTest());
    const int failures = runNamedTests(tests, argc, argv);
    return failures == 0 ? 0 : 1;
}
