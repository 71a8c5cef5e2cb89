// A box limited to its column takes no more than the column holds, however the text comes in, and
// says once when a paste was cut.
#include "support/scriptedprompts.h"
#include "widgets/textlimits.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace {

// Presses the key on the open menu once it is shown; the menu's own loop runs meanwhile. The watch
// ends with the widget.
void pressOnTheMenu(QWidget *widget, Qt::Key key)
{
    auto *poll = new QTimer(widget);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, key] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        QTest::keyClick(menu, key);
        poll->deleteLater();
    });
    poll->start(10);
}

} // namespace

class TextLimitsTest : public QObject
{
    Q_OBJECT
private slots:
    void pasteCutToTheColumn_data()
    {
        QTest::addColumn<QString>("how");      // "keys", "menu"
        QTest::addColumn<bool>("combo");       // the text box of an editable combo box
        QTest::addColumn<QString>("before");   // the box's text, all of it selected but "kept"
        QTest::addColumn<int>("pasted");       // letters on the clipboard
        QTest::addColumn<int>("stored");       // letters the box holds afterwards
        QTest::addColumn<bool>("told");
        QTest::newRow("keys, too long") << "keys" << false << QString() << 300 << 100 << true;
        QTest::newRow("keys, as long as the column") << "keys" << false << QString() << 100 << 100 << false;
        QTest::newRow("keys, beside kept text") << "keys" << false << QStringLiteral("kept") << 97 << 100 << true;
        QTest::newRow("keys in a combo box") << "keys" << true << QString() << 300 << 100 << true;
        QTest::newRow("the box's menu, too long") << "menu" << false << QString() << 100000 << 100 << true;
        QTest::newRow("the box's menu, short") << "menu" << false << QString() << 20 << 20 << false;
    }
    void pasteCutToTheColumn()
    {
        QFETCH(QString, how);
        QFETCH(bool, combo);
        QFETCH(QString, before);
        QFETCH(int, pasted);
        QFETCH(int, stored);
        QFETCH(bool, told);
        ScriptedPrompts prompts;
        QComboBox box;
        box.setEditable(true);
        QLineEdit plain;
        QLineEdit *edit = combo ? box.lineEdit() : &plain;
        QWidget *shown = combo ? static_cast<QWidget *>(&box) : &plain;
        TextLimits::limitToColumn(edit, QStringLiteral("Business Name"), QStringLiteral("Businesses"), QStringLiteral("BusinessName"));
        edit->setText(before);
        edit->end(false);
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        shown->activateWindow();
        shown->setFocus();
        QApplication::clipboard()->setText(QString(pasted, QLatin1Char('p')));
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        if (how == QLatin1String("keys")) {
            QTest::keyClick(focused, Qt::Key_V, Qt::ControlModifier);
        } else {
            pressOnTheMenu(shown, Qt::Key_P); // "&Paste"
            // A right click through the window, which opens the box's menu as the system's would.
            QTest::mouseClick(shown->windowHandle(), Qt::RightButton, {}, edit->mapTo(shown, edit->rect().center()));
        }
        QCOMPARE(edit->text(), before + QString(stored - before.size(), QLatin1Char('p')));
        QCOMPARE(prompts.texts(), told ? QStringList{QStringLiteral("The text pasted into Business Name was cut to 100 characters, "
                                                                    "as many as the field holds.")}
                                       : QStringList());
    }
};

QTEST_MAIN(TextLimitsTest)
#include "tst_textlimits.moc"
