// The program's own message box shows the whole of its text, however long its words.
#include "platform/prompts.h"
#include "widgets/dialogprompts.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <climits>

namespace {

QString longPath(qsizetype length)
{
    QString path;
    while (path.size() < length)
        path += QLatin1Char('/') + QString(193, QLatin1Char('d'));
    return path.left(length);
}

// Checks, while the box is open, that every character of the text lies within the box: the widget
// that shows it wraps it inside its own width, and what is taller than it can be scrolled to.
void checkShownWhole(QWidget *box, const QString &text)
{
    QVERIFY(box);
    const QRect screen = box->screen()->availableGeometry();
    QVERIFY2(screen.contains(box->frameGeometry()), "the box lies within the screen");
    int shown = 0;
    for (const QLabel *label : box->findChildren<QLabel *>()) {
        if (!label->isVisible() || label->text() != text)
            continue;
        ++shown;
        const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, label->contentsRect().width(), INT_MAX),
                                                               Qt::TextWordWrap, text);
        QVERIFY2(needed.width() <= label->contentsRect().width(), "no line of the label runs past its edge");
        QVERIFY2(needed.height() <= label->contentsRect().height(), "no line of the label is cut off below");
    }
    for (const QTextEdit *edit : box->findChildren<QTextEdit *>()) {
        if (!edit->isVisible() || edit->toPlainText() != text)
            continue;
        ++shown;
        QVERIFY2(edit->document()->idealWidth() <= edit->viewport()->width(), "no line runs past the box's edge");
        QCOMPARE(edit->horizontalScrollBar()->maximum(), 0);
        QVERIFY2(edit->verticalScrollBar()->maximum() + edit->viewport()->height() >= int(edit->document()->size().height()),
                 "every line can be scrolled to");
    }
    QCOMPARE(shown, 1);
}

} // namespace

class MessageBoxTest : public QObject
{
    Q_OBJECT
private slots:
    void longWordsShowWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("a data path of 4,000 characters")
            << QStringLiteral("The data folder ") + longPath(4000) + QStringLiteral(" cannot be opened. Choose another in Options.");
        QTest::newRow("a path of one long name")
            << QStringLiteral("The file /home/") + QString(300, QLatin1Char('n')) + QStringLiteral(".csv was not found.");
        QTest::newRow("hebrew without a blank") << QString(200, QChar(0x05D0)) + QStringLiteral(" לא נמצא.");
        QTest::newRow("a short message") << QStringLiteral("The file /home/ann/contacts.csv was not found.");
    }
    void longWordsShowWhole()
    {
        QFETCH(QString, text);
        Prompts::install(nullptr); // the program's own dialogs
        DialogPrompts::setParentWindow(nullptr);
        bool checked = false;
        // The box is looked at once it is open, then closed by its default button's key.
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || checked)
                return;
            checked = true;
            checkShownWhole(box, text);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Escape);
            if (box->isVisible())
                box->done(QMessageBox::Ok); // a failed check must not leave the box open
        });
        poll.start(10);
        Prompts::current().inform(text);
        poll.stop();
        QVERIFY(checked);
    }
};

QTEST_MAIN(MessageBoxTest)
#include "tst_messagebox.moc"
