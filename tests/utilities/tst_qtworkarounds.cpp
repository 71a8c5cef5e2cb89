#include "platform/localetext.h"
#include "widgets/qtprivatenames.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCalendar>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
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
