#include <QApplication>
#include <QTest>

#include <memory>
#include <vector>

QObject *createTaskGenerationTest();
QObject *createAddTaskTest();
QObject *createCheckListsTest();
QObject *createCalendarTest();

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::vector<std::unique_ptr<QObject>> tests;
    tests.emplace_back(createTaskGenerationTest());
    tests.emplace_back(createAddTaskTest());
    tests.emplace_back(createCheckListsTest());
    tests.emplace_back(createCalendarTest());
    int failures = 0;
    for (const auto &test : tests)
        failures += QTest::qExec(test.get(), argc, argv);
    return failures == 0 ? 0 : 1;
}
