#include "app/frmsplash.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

class SplashTest : public QObject
{
    Q_OBJECT
private slots:
    void splash()
    {
        frmSplash::Display(false);
        frmSplash *splash = frmSplash::current();
        QVERIFY(splash);
        QVERIFY(splash->isVisible());
        QVERIFY(!splash->isAbout());
        QVERIFY(!splash->findChild<QPushButton *>(QStringLiteral("cmdOK"))->isVisible());
        QCOMPARE(splash->findChild<QLabel *>(QStringLiteral("lblVersion"))->text(), QStringLiteral("Version 4.0.0"));
        QVERIFY(!splash->findChild<QLabel *>(QStringLiteral("lblCopyright"))->text().isEmpty());
        QVERIFY(!splash->findChild<QLabel *>(QStringLiteral("lblWarning"))->text().isEmpty());
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

        // The user cannot close it.
        QTest::keyClick(splash, Qt::Key_Escape);
        QVERIFY(splash->isVisible());

        frmSplash::closeSplash();
        QVERIFY(!frmSplash::current());
        QVERIFY(!QApplication::overrideCursor());
        frmSplash::closeSplash(); // closing a splash that is not open does nothing
    }

    void aboutBox_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("OK button") << "click";
        QTest::newRow("Enter") << "enter";
        QTest::newRow("Esc") << "escape";
    }
    // Modal, with the OK button, the pointer left alone; returns only when closed.
    void aboutBox()
    {
        QFETCH(QString, how);
        bool sawBox = false;
        bool okVisible = false;
        bool cursorUnchanged = false;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<frmSplash *>(QApplication::activeModalWidget());
            if (!box || sawBox)
                return;
            sawBox = true;
            auto *ok = box->findChild<QPushButton *>(QStringLiteral("cmdOK"));
            okVisible = ok->isVisible() && box->isAbout();
            cursorUnchanged = QApplication::overrideCursor() == nullptr;
            if (how == QLatin1String("click"))
                QTest::mouseClick(ok, Qt::LeftButton);
            else
                QTest::keyClick(box, how == QLatin1String("enter") ? Qt::Key_Return : Qt::Key_Escape);
        });
        poll.start();
        frmSplash::Display(true);
        poll.stop();
        QVERIFY(sawBox);
        QVERIFY(okVisible);
        QVERIFY(cursorUnchanged);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(!frmSplash::current());
    }
};

QObject *createSplashTest()
{
    return new SplashTest;
}

#include "tst_splash.moc"
