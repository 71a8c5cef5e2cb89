#include <QApplication>
#include <QMetaObject>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

QObject *createMailingTextTest();
QObject *createScreensTest();
QObject *createMailingStoreTest();
QObject *createStationeryScreenTest();
QObject *createGridEditsTest();

namespace {

// Whether the test class has the function an argument names ("name" or "name:tag").
bool mailingTestHas(const QObject &test, const QByteArray &argument)
{
    const qsizetype tag = argument.indexOf(':');
    const QByteArray name = tag < 0 ? argument : argument.left(tag);
    return test.metaObject()->indexOfMethod(name + "()") >= 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::vector<std::unique_ptr<QObject>> tests;
    tests.emplace_back(createMailingTextTest());
    tests.emplace_back(createScreensTest());
    tests.emplace_back(createMailingStoreTest());
    tests.emplace_back(createStationeryScreenTest());
    tests.emplace_back(createGridEditsTest());
    // Functions named on the command line run in the classes that have them; the others are left out
    // rather than failed as "Function not found".
    QList<QByteArray> named;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (!argument.startsWith('-')
            && std::any_of(tests.begin(), tests.end(), [&](const auto &test) { return mailingTestHas(*test, argument); }))
            named << argument;
    }
    int failures = 0;
    for (const auto &test : tests) {
        if (!named.isEmpty()
            && std::none_of(named.begin(), named.end(), [&](const QByteArray &name) { return mailingTestHas(*test, name); }))
            continue;
        failures += QTest::qExec(test.get(), argc, argv);
    }
    return failures == 0 ? 0 : 1;
}
