#include <QApplication>
#include <QTest>

#include <memory>
#include <vector>

QObject *createMailingTextTest();
QObject *createScreensTest();
QObject *createMailingStoreTest();
QObject *createStationeryScreenTest();

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::vector<std::unique_ptr<QObject>> tests;
    tests.emplace_back(createMailingTextTest());
    tests.emplace_back(createScreensTest());
    tests.emplace_back(createMailingStoreTest());
    tests.emplace_back(createStationeryScreenTest());
    int failures = 0;
    for (const auto &test : tests)
        failures += QTest::qExec(test.get(), argc, argv);
    return failures == 0 ? 0 : 1;
}
