#include <QApplication>
#include <QTest>

#include <memory>
#include <vector>

QObject *createSeatingModelTest();
QObject *createSeatingControllerTest();
QObject *createTablesAssignScreenTest();

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::vector<std::unique_ptr<QObject>> tests;
    tests.emplace_back(createSeatingModelTest());
    tests.emplace_back(createSeatingControllerTest());
    tests.emplace_back(createTablesAssignScreenTest());
    int failures = 0;
    for (const auto &test : tests)
        failures += QTest::qExec(test.get(), argc, argv);
    return failures == 0 ? 0 : 1;
}
