#include <QApplication>
#include <QTest>

#include <memory>
#include <vector>

QObject *createEditorsTest();
QObject *createGuestsScreenTest();
QObject *createGuestDatesTest();
QObject *createHouseholdListTest();

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::vector<std::unique_ptr<QObject>> tests;
    tests.emplace_back(createEditorsTest());
    tests.emplace_back(createGuestsScreenTest());
    tests.emplace_back(createGuestDatesTest());
    tests.emplace_back(createHouseholdListTest());
    int failures = 0;
    for (const auto &test : tests)
        failures += QTest::qExec(test.get(), argc, argv);
    return failures == 0 ? 0 : 1;
}
