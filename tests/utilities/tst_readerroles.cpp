// What a screen reader keeps of the program's buttons is told when it changes. A reader keeps the
// name, the description and the states it heard of an object, and learns of a change only through
// the events the toolkit's bridge forwards: a new name, a new description, and of the states only
// checked, disabled, focused and active. Any other state that changes stays as first heard. The
// program's events are recorded here, before the bridge: they run where the bridge is active.

#include "widgets/readerroles.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>

namespace {

struct ToldEvent
{
    QAccessible::Event type;
    QObject *object = nullptr;
    QAccessible::State changed;
    QString child; // the name of the child the event is about, if any
};

QList<ToldEvent> told;

void recordEvent(QAccessibleEvent *event)
{
    QAccessible::State changed;
    if (event->type() == QAccessible::StateChanged)
        changed = static_cast<QAccessibleStateChangeEvent *>(event)->changedStates();
    QAccessibleInterface *child = event->child() >= 0 ? event->accessibleInterface() : nullptr;
    told << ToldEvent{event->type(), event->object(), changed, child ? child->text(QAccessible::Name) : QString()};
}

// What a reader hears of an object and may keep.
struct Reading
{
    QString name;
    QString description;
    QAccessible::State state;
};

Reading readingOf(QObject *object)
{
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(object);
    return {reader->text(QAccessible::Name), reader->text(QAccessible::Description), reader->state()};
}

using StateBit = bool (*)(const QAccessible::State &);
struct KeptState
{
    const char *name;
    StateBit bit;
    bool forwarded; // whether the bridge tells a reader when it changes
};

const QList<KeptState> &keptStates()
{
    static const QList<KeptState> states{
        {"checked", [](const QAccessible::State &s) { return bool(s.checked); }, true},
        {"disabled", [](const QAccessible::State &s) { return bool(s.disabled); }, true},
        {"focused", [](const QAccessible::State &s) { return bool(s.focused); }, true},
        {"active", [](const QAccessible::State &s) { return bool(s.active); }, true},
        {"expanded", [](const QAccessible::State &s) { return bool(s.expanded); }, false},
        {"collapsed", [](const QAccessible::State &s) { return bool(s.collapsed); }, false},
        {"expandable", [](const QAccessible::State &s) { return bool(s.expandable); }, false},
        {"pressed", [](const QAccessible::State &s) { return bool(s.pressed); }, false},
        {"checkable", [](const QAccessible::State &s) { return bool(s.checkable); }, false},
        {"hasPopup", [](const QAccessible::State &s) { return bool(s.hasPopup); }, false},
    };
    return states;
}

bool toldOf(QObject *object, QAccessible::Event type, StateBit bit = nullptr)
{
    for (const ToldEvent &event : std::as_const(told)) {
        if (event.object == object && event.type == type && (!bit || bit(event.changed)))
            return true;
    }
    return false;
}

// What changed between the two readings of the object that a reader who kept the first one was
// never told, by the events recorded since.
QStringList untoldChanges(QObject *object, const Reading &before)
{
    const Reading after = readingOf(object);
    QStringList untold;
    if (after.name != before.name && !toldOf(object, QAccessible::NameChanged))
        untold << QStringLiteral("name \"%1\" -> \"%2\"").arg(before.name, after.name);
    if (after.description != before.description && !toldOf(object, QAccessible::DescriptionChanged))
        untold << QStringLiteral("description \"%1\" -> \"%2\"").arg(before.description, after.description);
    for (const KeptState &state : keptStates()) {
        if (state.bit(after.state) == state.bit(before.state))
            continue;
        if (!state.forwarded || !toldOf(object, QAccessible::StateChanged, state.bit))
            untold << QStringLiteral("%1 -> %2").arg(QLatin1String(state.name), state.bit(after.state) ? QStringLiteral("on") : QStringLiteral("off"));
    }
    return untold;
}

} // namespace

class TestReaderRoles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QAccessible::installUpdateHandler(recordEvent);
        ReaderRoles::install();
    }
    void init()
    {
        // The toolkit tells changes only where a reader may listen.
        if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
            QSKIP("needs the accessibility bus: tst_readerroles_atspi runs it with one");
        QTRY_VERIFY(QAccessible::isActive());
        told.clear();
    }

    // A tab list that hides a page has the tabs it shows as its children, each a page tab named by
    // its caption; the tab chosen after the hidden one is told as the child it is among those shown,
    // never by its place among all the tabs.
    void tabListReadAsItsShownTabs()
    {
        QTabBar tabs;
        for (const QString &page : {QStringLiteral("&PaperSetup"), QStringLiteral("Label Setup"), QStringLiteral("Address Position")})
            tabs.addTab(page);
        tabs.setTabVisible(1, false);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(&tabs);
        QStringList children;
        for (int i = 0; i < list->childCount(); ++i) {
            QAccessibleInterface *child = list->child(i);
            QCOMPARE(list->indexOfChild(child), i);
            QCOMPARE(child->role(), QAccessible::PageTab);
            children << child->text(QAccessible::Name);
        }
        QCOMPARE(children, (QStringList{QStringLiteral("PaperSetup"), QStringLiteral("Address Position")}));
        told.clear();
        tabs.setCurrentIndex(2);
        QStringList chosen;
        for (const ToldEvent &event : std::as_const(told)) {
            if (event.object == &tabs && event.type == QAccessible::Selection)
                chosen << event.child;
        }
        QCOMPARE(chosen, QStringList{QStringLiteral("Address Position")});
        QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Address Position"));
        QVERIFY(list->child(1)->state().selected && !list->child(0)->state().selected);
    }

    // Another page opened: each heading's reading changes only in what a reader is told, the
    // open page's heading named so.
    void pageChangeToldAsAReaderKeepsIt()
    {
        QToolBox pages;
        ReaderRoles::tellOpenPage(&pages);
        for (const char *caption : {"Contacts", "Events", "Printing"})
            pages.addItem(new QLabel(QString::fromLatin1(caption)), QString::fromLatin1(caption));
        pages.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pages));
        const QList<QAbstractButton *> headings = pages.findChildren<QAbstractButton *>(QStringLiteral("qt_toolbox_toolboxbutton"));
        QCOMPARE(headings.size(), 3);
        QCOMPARE(readingOf(headings[0]).name, QStringLiteral("Contacts (open page)"));
        QCOMPARE(readingOf(headings[1]).name, QStringLiteral("Events"));
        QList<Reading> before;
        for (QAbstractButton *heading : headings)
            before << readingOf(heading);
        told.clear();
        pages.setCurrentIndex(1);
        for (int i = 0; i < headings.size(); ++i) {
            const QStringList untold = untoldChanges(headings[i], before[i]);
            QVERIFY2(untold.isEmpty(), qPrintable(headings[i]->text() + QStringLiteral(": ") + untold.join(QStringLiteral(", "))));
        }
        QCOMPARE(readingOf(headings[0]).name, QStringLiteral("Contacts"));
        QCOMPARE(readingOf(headings[1]).name, QStringLiteral("Events (open page)"));
    }

    // A tool bar's button described anew for another screen: the reader is told its description.
    void toolDescribedAnewIsTold()
    {
        QToolBar tools;
        QAction *add = tools.addAction(QStringLiteral("Add"));
        add->setToolTip(QStringLiteral("Add a Table"));
        QWidget *button = tools.widgetForAction(add);
        QVERIFY(qobject_cast<QToolButton *>(button));
        ReaderRoles::tellToolTipChanges(button);
        tools.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tools));
        const Reading before = readingOf(button);
        QCOMPARE(before.description, QStringLiteral("Add a Table"));
        told.clear();
        add->setToolTip(QStringLiteral("Add Envelope Name"));
        QCOMPARE(readingOf(button).description, QStringLiteral("Add Envelope Name"));
        const QStringList untold = untoldChanges(button, before);
        QVERIFY2(untold.isEmpty(), qPrintable(untold.join(QStringLiteral(", "))));
    }
};

QTEST_MAIN(TestReaderRoles)
#include "tst_readerroles.moc"
