#include "platform/localetext.h"
#include "widgets/qtprivatenames.h"
#include "widgets/readerroles.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QCalendar>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QToolBox>
#include <QToolButton>

// What the program's workarounds of Qt 6.4 stand on. The private names are found in real widgets,
// so that a Qt that renames one fails here rather than quietly in use; and each behaviour of Qt that
// a workaround answers is checked to be still there, so that a Qt that mends it fails here, naming
// the workaround that can go.
class QtWorkaroundsTest : public QObject
{
    Q_OBJECT

private slots:
    void privateNamesFoundInRealWidgets()
    {
        QToolBox pages;
        pages.addItem(new QLabel(QStringLiteral("one")), QStringLiteral("One"));
        pages.addItem(new QLabel(QStringLiteral("two")), QStringLiteral("Two"));
        const QList<QAbstractButton *> headings = QtPrivateNames::toolBoxPageHeadings(pages);
        QCOMPARE(headings.size(), 2);
        QCOMPARE(headings.at(1)->text(), QStringLiteral("Two"));

        QCalendarWidget calendar;
        calendar.setCurrentPage(2026, 12);
        QToolButton *year = QtPrivateNames::calendarYearButton(calendar);
        QVERIFY(year);
        QCOMPARE(year->text(), QStringLiteral("2026"));

        QComboBox box;
        box.addItems({QStringLiteral("a"), QStringLiteral("b")});
        QVERIFY(QtPrivateNames::isComboBoxPopup(box.view()->parent()));
        QVERIFY(!QtPrivateNames::isComboBoxPopup(&box));
    }

    // A drop-down list is read by its caption and its choice (ReaderRoles' DropDownReader): Qt 6.4
    // on Linux gives an empty box its caption as its name and value, and names an editable box by
    // what is typed. Its list and text part stay its children, its list opened by its action.
    void dropDownsReadByTheirCaptionAndChoice_data()
    {
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<QString>("text"); // chosen or typed
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        const QStringList bins{QStringLiteral("Tray 1"), QStringLiteral("Tray 2")};
        QTest::newRow("nothing to choose") << false << QStringList() << QString() << QString() << QString();
        QTest::newRow("nothing chosen") << false << bins << QString() << QString() << QString();
        QTest::newRow("a choice") << false << bins << "Tray 2" << "Tray 2" << "Tray 2";
        QTest::newRow("editable, empty") << true << QStringList() << QString() << "Subject:" << QString();
        QTest::newRow("editable, typed") << true << QStringList() << "Call the caterer" << "Subject:" << "Call the caterer";
    }
    void dropDownsReadByTheirCaptionAndChoice()
    {
        QFETCH(bool, editable);
        QFETCH(QStringList, choices);
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(QString, value);
        ReaderRoles::install();
        QWidget window;
        auto *box = new QComboBox(&window);
        box->setEditable(editable);
        box->addItems(choices);
        box->setCurrentIndex(choices.indexOf(text));
        if (editable)
            box->lineEdit()->setText(text);
        auto *caption = new QLabel(editable ? QStringLiteral("Subject:") : QStringLiteral("Paper Bin:"), &window);
        caption->setBuddy(box);
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(box);
        QVERIFY(reader);
        QCOMPARE(reader->role(), QAccessible::ComboBox);
        QCOMPARE(reader->text(QAccessible::Name), name);
        QCOMPARE(reader->text(QAccessible::Value), value);
        QCOMPARE(reader->childCount(), editable ? 2 : 1);
        QCOMPARE(reader->child(0)->object(), box->view());
        QCOMPARE(reader->indexOfChild(reader->child(0)), 0);
        if (editable) {
            QCOMPARE(reader->child(1)->object(), box->lineEdit());
            QCOMPARE(reader->focusChild(), reader->child(1));
        }
        QVERIFY(reader->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    }

    // LocaleText::grouped regroups what Qt writes of an amount where the locale leaves a four-digit
    // number ungrouped: Qt 6.4 leaves four digits ungrouped at the left of every larger amount too.
    void amountsOfSpanishGroupedWrongly()
    {
        const QLocale spanish(QStringLiteral("es_ES"));
        QVERIFY2(spanish.toString(1234567.5, 'f', 2).startsWith(QStringLiteral("1234.567")),
                 "Qt groups es_ES amounts by its rules now: LocaleText::grouped can go");
        QCOMPARE(LocaleText::grouped(spanish.toString(1234567.5, 'f', 2), spanish), QStringLiteral("1.234.567,50"));
    }

    // The home page writes the Buddhist era's year on the month view's year button itself.
    void noBuddhistCalendar()
    {
        QVERIFY2(!QCalendar(QStringLiteral("Buddhist")).isValid(),
                 "QCalendar has the Buddhist calendar: frmOverview::showCalendarEraYear can give it to the month view and go");
    }
};

QObject *createQtWorkaroundsTest()
{
    return new QtWorkaroundsTest;
}

#include "tst_qtworkarounds.moc"
