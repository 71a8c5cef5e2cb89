#include <QApplication>
#include <QTest>

#include <memory>
#include <vector>

QObject *createExportsTest();
QObject *createPreviewTest();
QObject *createFrmReportsTest();

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::vector<std::unique_ptr<QObject>> tests;
    tests.emplace_back(createExportsTest());
    tests.emplace_back(createPreviewTest());
    tests.emplace_back(createFrmReportsTest());
    int failures = 0;
    for (const auto &test : tests)
        failures += QTest::qExec(test.get(), argc, argv);
    return failures == 0 ? 0 : 1;
}
