#include <QApplication>
#include <QTest>

#include <memory>
#include <vector>

QObject *createCellDelegatesTest();
QObject *createTimeLineTest();
QObject *createMenuTest();
QObject *createScreenEditorsTest();
QObject *createDetailListsTest();

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::vector<std::unique_ptr<QObject>> tests;
    tests.emplace_back(createCellDelegatesTest());
    tests.emplace_back(createTimeLineTest());
    tests.emplace_back(createMenuTest());
    tests.emplace_back(createScreenEditorsTest());
    tests.emplace_back(createDetailListsTest());
    int failures = 0;
    for (const auto &test : tests)
        failures += QTest::qExec(test.get(), argc, argv);
    return failures == 0 ? 0 : 1;
}
