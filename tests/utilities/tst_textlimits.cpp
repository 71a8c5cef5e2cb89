// A box limited to its column takes no more than the column holds, however the text comes in, and
// says once when a paste was cut.
#include "support/scriptedprompts.h"
#include "widgets/textlimits.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <functional>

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
        QTest::addColumn<QString>("how");      // "keys", "menu", "drop"
        QTest::addColumn<QString>("box");      // "line", "combo" (the text box of an editable combo box), "lines"
        QTest::addColumn<QString>("before");   // the box's text, all of it selected but "kept"
        QTest::addColumn<int>("pasted");       // letters on the clipboard
        QTest::addColumn<int>("stored");       // letters the box holds afterwards
        QTest::addColumn<bool>("told");
        QTest::newRow("keys, too long") << "keys" << "line" << QString() << 300 << 100 << true;
        QTest::newRow("keys, as long as the column") << "keys" << "line" << QString() << 100 << 100 << false;
        QTest::newRow("keys, beside kept text") << "keys" << "line" << QStringLiteral("kept") << 97 << 100 << true;
        QTest::newRow("keys in a combo box") << "keys" << "combo" << QString() << 300 << 100 << true;
        QTest::newRow("the box's menu, too long") << "menu" << "line" << QString() << 100000 << 100 << true;
        QTest::newRow("the box's menu, short") << "menu" << "line" << QString() << 20 << 20 << false;
        QTest::newRow("dropped, too long") << "drop" << "line" << QStringLiteral("kept") << 300 << 100 << true;
        QTest::newRow("dropped, short") << "drop" << "line" << QStringLiteral("kept") << 20 << 24 << false;
        QTest::newRow("several lines, keys, too long") << "keys" << "lines" << QString() << 300 << 100 << true;
        QTest::newRow("several lines, keys, short") << "keys" << "lines" << QString() << 100 << 100 << false;
        QTest::newRow("several lines, the box's menu") << "menu" << "lines" << QStringLiteral("kept") << 300 << 100 << true;
        QTest::newRow("several lines, dropped") << "drop" << "lines" << QStringLiteral("kept") << 300 << 100 << true;
    }
    void pasteCutToTheColumn()
    {
        QFETCH(QString, how);
        QFETCH(QString, box);
        QFETCH(QString, before);
        QFETCH(int, pasted);
        QFETCH(int, stored);
        QFETCH(bool, told);
        ScriptedPrompts prompts;
        QComboBox combo;
        combo.setEditable(true);
        QLineEdit line;
        QPlainTextEdit lines;
        const QString field = QStringLiteral("Business Name");
        const QString table = QStringLiteral("Businesses");
        const QString column = QStringLiteral("BusinessName");
        QWidget *shown = &line;
        QWidget *surface = &line; // where the mouse and drops go
        std::function<QString()> text;
        if (box == QLatin1String("lines")) {
            TextLimits::limitToColumn(&lines, field, table, column);
            lines.setPlainText(before);
            lines.moveCursor(QTextCursor::End);
            shown = &lines;
            surface = lines.viewport();
            text = [&lines] { return lines.toPlainText(); };
        } else {
            QLineEdit *edit = box == QLatin1String("combo") ? combo.lineEdit() : &line;
            TextLimits::limitToColumn(edit, field, table, column);
            edit->setText(before);
            edit->end(false);
            if (edit != &line)
                shown = &combo;
            surface = edit;
            text = [edit] { return edit->text(); };
        }
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        shown->activateWindow();
        shown->setFocus();
        const QString clip(pasted, QLatin1Char('p'));
        QApplication::clipboard()->setText(clip);
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        if (how == QLatin1String("keys")) {
            QTest::keyClick(focused, Qt::Key_V, Qt::ControlModifier);
        } else if (how == QLatin1String("menu")) {
            pressOnTheMenu(shown, Qt::Key_P); // "&Paste"
            // A right click through the window, which opens the box's menu as the system's would.
            QTest::mouseClick(shown->windowHandle(), Qt::RightButton, {}, surface->mapTo(shown, surface->rect().center()));
        } else {
            // Text dragged from another program, dropped after the box's text.
            QMimeData data;
            data.setText(clip);
            const QPoint end(surface->rect().right() - 2, surface->height() / 2);
            QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(surface, &enter);
            QVERIFY(enter.isAccepted());
            QDragMoveEvent move(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(surface, &move);
            QDropEvent drop(QPointF(end), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(surface, &drop);
        }
        QCOMPARE(text(), before + QString(stored - before.size(), QLatin1Char('p')));
        QCOMPARE(prompts.texts(), told ? QStringList{QStringLiteral("The text pasted into Business Name was cut to 100 characters, "
                                                                    "as many as the field holds.")}
                                       : QStringList());
    }
};

QTEST_MAIN(TextLimitsTest)
#include "tst_textlimits.moc"
