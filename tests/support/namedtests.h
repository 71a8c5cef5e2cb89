#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

// Runs the test classes of a program of several. Functions named on the command line ("name" or
// "name:tag") run in the classes that have them; the others are left out rather than failed as
// "Function not found". The number of classes that failed.
inline int runNamedTests(const std::vector<std::unique_ptr<QObject>> &tests, int argc, char **argv)
{
    const auto has = [](const QObject &test, const QByteArray &argument) {
        const qsizetype tag = argument.indexOf(':');
        const QByteArray name = tag < 0 ? argument : argument.left(tag);
        return test.metaObject()->indexOfMethod(name + "()") >= 0;
    };
    QList<QByteArray> named;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (!argument.startsWith('-') && std::any_of(tests.begin(), tests.end(), [&](const auto &test) { return has(*test, argument); }))
            named << argument;
    }
    int failures = 0;
    for (const auto &test : tests) {
        if (!named.isEmpty() && std::none_of(named.begin(), named.end(), [&](const QByteArray &name) { return has(*test, name); }))
            continue;
        failures += QTest::qExec(test.get(), argc, argv);
    }
    return failures;
}
