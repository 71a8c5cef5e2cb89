#include "apptestsupport.h"

#include "app/model/singleinstance.h"
#include "app/frmsplash.h"
#include "support/scriptedprompts.h"

#include <QApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/file.h>

class InstanceTest : public QObject
{
    Q_OBJECT
private slots:
    void secondInstanceReachesTheFirst()
    {
        QTemporaryDir folder;
        SingleInstance first(folder.path());
        QSignalSpy activated(&first, &SingleInstance::activationRequested);
        QVERIFY(first.acquire());
        SingleInstance second(folder.path());
        QVERIFY(!second.acquire());
        QVERIFY(!second.isPrimary());
        QVERIFY(second.activateRunning());
        QTRY_COMPARE(activated.count(), 1);
    }

    // A second start of the program: it asks the running instance to come to the front and ends.
    void secondProgramStartActivatesTheFirst()
    {
        QTemporaryDir folder;
        SingleInstance first(folder.path());
        QSignalSpy activated(&first, &SingleInstance::activationRequested);
        QVERIFY(first.acquire());
        // The window of the running instance is served all along: its timers keep firing.
        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
        timer.start(1);
        QProcess second;
        second.start(AppTest::helperProgram(),
                     {QStringLiteral("second-start"), folder.path(), folder.filePath(QStringLiteral("settings.ini"))});
        QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 15000);
        QVERIFY(ticks > 0);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(!second.readAllStandardOutput().contains("started"));
        QTRY_COMPARE(activated.count(), 1);
    }

    // A start whose request arrives in parts: while half of it is there the running instance goes
    // on serving its window (a timer fires again and again), and the request counts once whole.
    void aRequestInPartsLeavesTheWindowServed()
    {
        QTemporaryDir folder;
        SingleInstance first(folder.path());
        QSignalSpy activated(&first, &SingleInstance::activationRequested);
        QVERIFY(first.acquire());
        QProcess second;
        second.start(AppTest::helperProgram(), {QStringLiteral("activate-in-two-parts"), folder.path()});
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += second.readAllStandardOutput()).contains("half"), 15000);

        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
        timer.start(1);
        QTRY_VERIFY(ticks >= 5);
        QCOMPARE(activated.count(), 0);

        second.write("go\n");
        QTRY_COMPARE_WITH_TIMEOUT(activated.count(), 1, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 15000);
        QCOMPARE(second.exitCode(), 0);
    }

    // In this process: start-up ends at step 0, before the hourglass, the splash or any database work.
    void startUpOfASecondInstanceEndsAtOnce()
    {
        QTemporaryDir folder;
        SingleInstance first(folder.path());
        QSignalSpy activated(&first, &SingleInstance::activationRequested);
        QVERIFY(first.acquire());
        SingleInstance second(folder.path());
        ScriptedPrompts prompts;
        AppTest::EndRecorder ends;
        AppTest::RecordingMainWindow window;
        const SubMain::Result result = SubMain::Main(window, second);
        QVERIFY(result.ended);
        QCOMPARE(ends.exitCodes, QList<int>{0});
        QCOMPARE(result.step, 0);
        QVERIFY(!window.loaded && !window.shown);
        QVERIFY(prompts.shown.isEmpty());
        QVERIFY(!frmSplash::current());
        QVERIFY(!QApplication::overrideCursor());
        QTRY_COMPARE(activated.count(), 1);
    }

    // The lock of a program that was killed is taken over by the next start.
    void lockOfAKilledProgramIsTakenOver()
    {
        QTemporaryDir folder;
        QProcess holder;
        holder.start(AppTest::helperProgram(), {QStringLiteral("hold-instance"), folder.path()});
        QVERIFY(holder.waitForReadyRead(15000));
        QVERIFY(holder.readAllStandardOutput().contains("held"));
        SingleInstance next(folder.path());
        QVERIFY(!next.acquire());
        holder.kill();
        QVERIFY(holder.waitForFinished(30000));
        QVERIFY(next.acquire());
        QSignalSpy activated(&next, &SingleInstance::activationRequested);
        SingleInstance later(folder.path());
        QVERIFY(later.activateRunning());
        QTRY_COMPARE(activated.count(), 1);
    }

    // A lock file whose owner cannot be read (a start killed while writing it) is taken over unless
    // a process still holds it.
    void halfWrittenLockFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("held");
        QTest::addColumn<bool>("acquired");
        QTest::newRow("empty, not held") << QByteArray() << false << true;
        QTest::newRow("cut short, not held") << QByteArray("12") << false << true;
        QTest::newRow("empty, held") << QByteArray() << true << false;
    }
    void halfWrittenLockFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, held);
        QFETCH(bool, acquired);
        QTemporaryDir folder;
        QFile lockFile(folder.filePath(QStringLiteral("Kelvora.lock")));
        QVERIFY(lockFile.open(QIODevice::WriteOnly));
        lockFile.write(content);
        lockFile.flush();
        if (held)
            QCOMPARE(::flock(lockFile.handle(), LOCK_EX | LOCK_NB), 0);
        SingleInstance next(folder.path());
        QCOMPARE(next.acquire(), acquired);
        QCOMPARE(next.isPrimary(), acquired);
        // Whoever holds it now, the lock stays taken for a further start.
        SingleInstance later(folder.path());
        QVERIFY(!later.acquire());
    }
};

QObject *createInstanceTest()
{
    return new InstanceTest;
}

#include "tst_instance.moc"
