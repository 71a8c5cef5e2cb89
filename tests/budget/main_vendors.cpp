#include <QApplication>
#include <QTest>

#include <memory>
#include <vector>

QObject *createWedProsTest();
QObject *createVendorCommandsTest();

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::vector<std::unique_ptr<QObject>> tests;
    tests.emplace_back(createWedProsTest());
    tests.emplace_back(createVendorCommandsTest());
    int failures = 0;
    for (const auto &test : tests)
        failures += QTest::qExec(test.get(), argc, argv);
    return failures == 0 ? 0 : 1;
}
