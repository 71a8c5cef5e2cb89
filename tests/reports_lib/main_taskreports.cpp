#include <QGuiApplication>
#include <QTest>

#include <memory>

QObject *createTaskReportsTest();

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const std::unique_ptr<QObject> test(createTaskReportsTest());
    return QTest::qExec(test.get(), argc, argv) == 0 ? 0 : 1;
}
