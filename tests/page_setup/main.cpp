#include <QApplication>
#include <QTest>

#include <memory>
#include <vector>

QObject *createTwipsTest();
QObject *createPageSetupTest();
QObject *createAddPaperNameTest();
QObject *createPageSetupStoreTest();

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::vector<std::unique_ptr<QObject>> tests;
    tests.emplace_back(createTwipsTest());
    tests.emplace_back(createPageSetupTest());
    tests.emplace_back(createAddPaperNameTest());
    tests.emplace_back(createPageSetupStoreTest());
    int failures = 0;
    for (const auto &test : tests)
        failures += QTest::qExec(test.get(), argc, argv);
    return failures == 0 ? 0 : 1;
}
