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

    // The About box's buttons and texts lie inside the frame drawn 7 pixels in from its edges, each
    // text whole at the default font.
    void aboutBoxTextsInsideTheFrame()
    {
        QStringList outside;
        bool sawBox = false;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<frmSplash *>(QApplication::activeModalWidget());
            if (!box || sawBox)
                return;
            sawBox = true;
            auto *picture = box->findChild<QWidget *>(QStringLiteral("vseSplash"));
            const QRect frame = picture->rect().adjusted(8, 8, -8, -8);
            for (const char *name : {"cmdOK", "lblVersion", "lblCopyright", "lblWarning"}) {
                auto *w = box->findChild<QWidget *>(QString::fromLatin1(name));
                const QRect place(w->mapTo(picture, QPoint(0, 0)), w->size());
                if (!frame.contains(place))
                    outside << QStringLiteral("%1 at %2,%3 %4x%5").arg(QLatin1String(name)).arg(place.x()).arg(place.y())
                                   .arg(place.width()).arg(place.height());
                if (auto *label = qobject_cast<QLabel *>(w)) {
                    const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
                    if (needed > label->height() || (!label->wordWrap() && label->sizeHint().width() > label->width()))
                        outside << QStringLiteral("%1 cut").arg(QLatin1String(name));
                }
            }
            box->accept();
        });
        poll.start();
        frmSplash::Display(true);
        QVERIFY(sawBox);
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QStringLiteral("; "))));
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
