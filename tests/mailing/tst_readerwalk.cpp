// The whole program walked by keys alone from an empty database, as a blind user walks it, and
// heard through the accessibility bus by a listener that keeps what it heard as a screen reader
// does (atspi_focus.py walk): every focus stop named, every value heard as it is, at once and on
// coming back, Tab leaving every screen and field, each screen or dialog opening and each way back
// from a dialog or an alert heard once where the focus lands, and the preview's page read by line.

#include "bykeys.h"
#include "mailingfixture.h"

#include "app/childscreen.h"
#include "platform/prompts.h"
#include "report_ui/model/reportmaker.h"
#include "reportdoc/textmetrics.h"
#include "stationery/frmstationerydesign.h"
#include "stationery/richtextcontrol.h"
#include "support/heardfocus.h"
#include "support/testsupport.h"
#include "widgets/gridreader.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QHash>
#include <QDebug>
#include <QDialog>
#include <QFile>
#include <QGraphicsView>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolBar>
#include <QToolBox>
#include <QTreeWidget>

#include <functional>
#include <tuple>

namespace {

// A focus stop or a question as the listener wrote it: the name and state the reader heard, and
// what the object gave when asked afresh at that moment.
struct Heard
{
    QString role;
    QString name;
    QString state;
    QString freshName;
    QString freshState;
    bool labelled = false;
    QString heading;
    bool cell = false;

    QString told() const { return QStringLiteral("%1 \"%2\"%3").arg(role, name, state.isEmpty() ? QString() : QLatin1Char(' ') + state); }
    QString given() const { return QStringLiteral("\"%1\"%2").arg(freshName, freshState.isEmpty() ? QString() : QLatin1Char(' ') + freshState); }
    // A drop-down list gives its current text as its name, which a reader reads afresh.
    bool stale() const { return (name != freshName && role != QLatin1String("combo box")) || state != freshState; }
    // A stop is named by its name; a field also by the caption that labels it, a grid's cell by
    // its column's heading.
    bool unnamed() const
    {
        if (!name.trimmed().isEmpty() || (labelled && !cell))
            return false;
        return !cell || heading.trimmed().isEmpty();
    }
};

// The focused field, with a grid's current cell: a grid's Tab goes from cell to cell.
QString stopName()
{
    const QWidget *focused = QApplication::focusWidget();
    if (const auto *grid = qobject_cast<const QAbstractItemView *>(focused); grid && grid->currentIndex().isValid())
        return QStringLiteral("%1[%2,%3]").arg(focusedName()).arg(grid->currentIndex().row()).arg(grid->currentIndex().column());
    return focusedName();
}

// The program walked by keys with the listener hearing it.
class ReaderWalk
{
public:
    explicit ReaderWalk(QProcess &listener) : m_listener(listener) {}

    // Tells the listener the walk's place: what it hears from now on is heard there.
    void at(const QString &place)
    {
        sync();
        tell(QStringLiteral("at\t") + place);
    }

    // Asks the listener what it heard of the object that has the focus, once the program's events
    // are in; answered before the next key.
    void ask(const QString &what)
    {
        sync();
        tell(QStringLiteral("now\t") + what);
        sync();
    }

    // Asks the listener what it heard of the grid's cell that had the focus last, once the
    // program's events are in; answered before the next key.
    void askOfTheCell(const QString &what)
    {
        sync(); // a grid tells its current cell once the focus has settled in it
        tell(QStringLiteral("cell\t") + what);
        sync();
    }

    // Asks the listener how many children it keeps of the grid whose cell had the focus last, told
    // by the rows that came and went, beside the children the grid has.
    void askRows(const QString &what)
    {
        sync();
        tell(QStringLiteral("rows\t") + what);
        sync();
    }

    // Asks the listener what it heard of the object that has the focus, which is to be heard, and
    // read afresh, by one of the names.
    void askNamed(const QString &what, const QStringList &names)
    {
        named.insert(what, names);
        ask(what);
    }

    // Asks the listener what it heard of the object that has the focus as the same as it heard
    // where it asked what it did earlier.
    void askSameAs(const QString &what, const QString &earlier)
    {
        sameAs.insert(what, earlier);
        ask(what);
    }

    // Has the listener keep, from now on, the text and caret of the text that has the focus as the
    // program tells them.
    void keepTheText()
    {
        sync();
        tell(QStringLiteral("keep\t"));
    }

    // Asks the listener for the text and caret it keeps of the text that has the focus, built from
    // what the program told; they are to be the text and caret given, and these the ones expected.
    void askEdited(const QString &what, const QString &text, int caret)
    {
        sync();
        tell(QStringLiteral("edit\t") + what);
        edits.insert(what, QStringLiteral("%1\t%2").arg(text).arg(caret));
        sync();
    }

    // Asks the listener for the run of like attributes around the offset of the text that has the
    // focus: it is to run from start to end with the weight.
    void askRun(const QString &what, int offset, int start, int end, const QString &weight)
    {
        sync();
        tell(QStringLiteral("run\t%1\t%2").arg(what).arg(offset));
        runs.insert(what, QStringLiteral("%1\t%2\t%3").arg(start).arg(end).arg(weight));
        sync();
    }

    // From here to the next heardOnly, the focus stops the reader hears are gathered.
    void from(const QString &what)
    {
        sync();
        tell(QStringLiteral("from\t") + what);
    }

    // What the reader heard of the focus since from: one stop, named by one of the names.
    void heardOnly(const QStringList &names)
    {
        sync();
        tell(QStringLiteral("only\t") + names.join(QLatin1Char('\t')));
    }

    // The last focus stop the reader heard since from is a grid's cell under the heading.
    void headedBy(const QString &heading)
    {
        sync();
        tell(QStringLiteral("headed\t") + heading);
    }

    // Asks the listener for the text of the object that has the focus, read by line; it is to read
    // as the lines.
    void readByLine(const QString &what, const QStringList &lines)
    {
        sync();
        tell(QStringLiteral("text\t") + what);
        texts.insert(what, lines);
        sync();
    }

    // Asks the listener what holds the object that has the focus, as a reader names it around an
    // item: it is to be of the role and named by the name.
    void askWithin(const QString &what, const QString &role, const QString &name)
    {
        sync();
        tell(QStringLiteral("within\t") + what);
        holders.insert(what, QStringLiteral("%1\t%2").arg(role, name));
        sync();
    }

    // Waits until the listener has taken in what the program told the bus so far, so that what it
    // reads first of an object is what the object was before the next key.
    void sync()
    {
        if (!listenerCaughtUp(m_listener))
            m_lost << QStringLiteral("the program did not settle or the listener did not answer within 30 s, the focus on ") + focusedName();
    }

    // Tab round the area that has the focus until the focus is back where it started, then Shift+Tab
    // round; a field that keeps the focus, or a loop that never comes back, is a trap.
    void roundByTab(const QString &place)
    {
        for (const bool back : {false, true})
            round(place, back);
    }

    QStringList traps;
    QHash<QString, QStringList> texts; // by what was read, the lines it is to read as
    QHash<QString, QStringList> named; // by what was asked, the names it is to be heard by
    QHash<QString, QString> sameAs;    // by what was asked, what it is to be heard as the same as
    QHash<QString, QString> edits;     // by what was asked, the text and caret it is to be kept as
    QHash<QString, QString> runs;      // by what was asked, the run's start, end and weight
    QHash<QString, QString> holders;   // by what was asked, the role and name of what holds it
    QStringList lost() const { return m_lost; }

private:
    void tell(const QString &line)
    {
        m_listener.write(line.toUtf8() + '\n');
        m_listener.waitForBytesWritten(1000);
    }

    void round(const QString &place, bool back)
    {
        const Qt::KeyboardModifiers modifiers = back ? Qt::ShiftModifier : Qt::NoModifier;
        const QString key = back ? QStringLiteral("Shift+Tab") : QStringLiteral("Tab");
        const QWidget *first = QApplication::focusWidget();
        QString before = stopName();
        QStringList met{before};
        for (int i = 0; i < 150; ++i) {
            press(back ? Qt::Key_Backtab : Qt::Key_Tab, modifiers); // as X gives Shift+Tab
            if (QApplication::focusWidget() == first)
                return;
            const QString now = stopName();
            if (now == before) {
                traps << QStringLiteral("%1: %2 does not leave %3").arg(place, key, now);
                return;
            }
            met << now;
            before = now;
        }
        met.removeDuplicates();
        traps << QStringLiteral("%1: %2 never comes back to %3, it goes round %4").arg(place, key, met.first(), met.mid(1).join(QLatin1Char(',')));
    }

    QProcess &m_listener;
    QStringList m_lost;
};

// The names a reader may be given of the focus where it has landed: a view's current item's, or
// the focused field's own.
QStringList focusNames()
{
    QStringList names;
    QWidget *focused = QApplication::focusWidget();
    if (!focused)
        return names;
    if (const auto *view = qobject_cast<const QAbstractItemView *>(focused); view && !currentItemName(*view).isEmpty())
        names << currentItemName(*view);
    if (QAccessibleInterface *field = QAccessible::queryAccessibleInterface(focused))
        names << field->text(QAccessible::Name);
    return names;
}

// The name of the focused view's current item alone: where the focus comes back to a view, or a
// dialog opens on one, the reader hears where in it the user is.
QStringList focusedItemName()
{
    const auto *view = qobject_cast<const QAbstractItemView *>(QApplication::focusWidget());
    return {view ? currentItemName(*view) : QStringLiteral("(no view has the focus)")};
}

// Whether the cell is the first row's under the heading; under any heading, a tick's.
bool cellUnder(const QModelIndex &cell, const QString &heading)
{
    if (!cell.isValid() || cell.row() != 0)
        return false;
    if (heading.isEmpty())
        return cell.flags().testFlag(Qt::ItemIsUserCheckable);
    return cell.model()->headerData(cell.column(), Qt::Horizontal).toString() == heading;
}

// The focus on the grid's cell under the heading, in its first row, by keys: Ctrl+Home, then Right
// (an editor that opens on the way given up by Escape).
bool toCellUnder(QAbstractItemView &grid, const QString &heading)
{
    if (!grid.model() || grid.model()->rowCount() == 0)
        return false;
    const auto key = [&grid](Qt::Key pressed, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const auto editing = [&grid] {
            QWidget *focused = QApplication::focusWidget();
            return QApplication::activePopupWidget() || (focused != &grid && grid.isAncestorOf(focused));
        };
        for (int i = 0; i < 3 && editing(); ++i)
            press(Qt::Key_Escape);
        press(pressed, modifiers);
    };
    key(Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < 30 && !cellUnder(grid.currentIndex(), heading); ++i)
        key(Qt::Key_Right);
    return cellUnder(grid.currentIndex(), heading);
}

// The screen's grid that shows the heading (any tick's, when empty) over its first row.
QAbstractItemView *gridWith(const QWidget &screen, const QString &heading)
{
    for (QAbstractItemView *grid : screen.findChildren<QAbstractItemView *>()) {
        if (!grid->isVisible() || !grid->model() || grid->model()->rowCount() == 0 || grid->objectName().isEmpty())
            continue;
        for (int column = 0; column < grid->model()->columnCount(); ++column) {
            if (cellUnder(grid->model()->index(0, column), heading))
                return grid;
        }
    }
    return nullptr;
}

// Away from the focused cell and back to it by arrows, as a user looks at the next cell and returns.
void leaveAndComeBack()
{
    const auto *grid = qobject_cast<const QAbstractItemView *>(QApplication::focusWidget());
    const QModelIndex cell = grid ? grid->currentIndex() : QModelIndex();
    const bool last = cell.isValid() && cell.column() + 1 >= grid->model()->columnCount();
    press(last ? Qt::Key_Left : Qt::Key_Right);
    press(last ? Qt::Key_Right : Qt::Key_Left);
}

// A tick given by Space in the first row under the heading (any tick's, when empty) of the
// screen's grid, heard at once and again after a look at the next cell.
QString tickHeard(ReaderWalk &walk, const QWidget &screen, const QString &heading)
{
    QAbstractItemView *grid = gridWith(screen, heading);
    if (!grid)
        return QStringLiteral("no grid shows \"%1\"").arg(heading);
    if (!pressUntilFocused(Qt::Key_Tab, grid->objectName()) || !toCellUnder(*grid, heading))
        return QStringLiteral("\"%1\" not reached by Tab and arrows, the focus on %2").arg(heading, focusedName());
    const QModelIndex cell = grid->currentIndex();
    const QVariant before = cell.data(Qt::CheckStateRole);
    const QString tick = heading.isEmpty() ? cell.data().toString() : heading;
    walk.askOfTheCell(tick + QStringLiteral(" before the tick")); // heard as the user hears it first
    press(Qt::Key_Space);
    if (!QTest::qWaitFor([&] { return cell.data(Qt::CheckStateRole) != before; }, 2000))
        return QStringLiteral("Space does not tick \"%1\", the focus on %2").arg(heading, stopName());
    walk.askOfTheCell(tick + QStringLiteral(" ticked"));
    leaveAndComeBack();
    walk.askOfTheCell(QStringLiteral("back on ") + tick);
    return QString();
}

// The further pages of the screen's tab lists, each chosen by Right on its tab list and rounded by
// Tab; a tab list that Tab does not reach is told.
QStringList roundThePages(ReaderWalk &walk, const QWidget &screen, const QString &place)
{
    QStringList unreached;
    for (QTabWidget *tabs : screen.findChildren<QTabWidget *>()) {
        if (!tabs->isVisible() || !tabs->isEnabled() || tabs->count() < 2)
            continue;
        QTabBar *bar = tabs->tabBar();
        for (int i = 0; i < 80 && QApplication::focusWidget() != bar; ++i)
            press(Qt::Key_Tab);
        if (QApplication::focusWidget() != bar) {
            unreached << QStringLiteral("%1: Tab does not reach the tab list of %2").arg(place, tabs->objectName());
            continue;
        }
        for (int page = 1; page < tabs->count(); ++page) {
            press(Qt::Key_Right);
            walk.roundByTab(place + QLatin1Char(' ') + tabs->tabText(tabs->currentIndex()).remove(QLatin1Char('&')));
        }
    }
    return unreached;
}

// The key pressed with the program's own alerts in place of the scripted prompts: the alert it
// brings up (which takes the focus) answered by Return, and what the reader hears from there judged
// by the next heardOnly; false when no alert came up.
bool alertAnsweredByReturn(ReaderWalk &walk, QWidget &window, Prompts &scripted, Qt::Key key, const QString &what)
{
    Prompts::install(nullptr);
    bool alerted = false;
    onNextDialog([&walk, &alerted, &what](QDialog &) {
        alerted = true;
        walk.from(what);
        press(Qt::Key_Return);
    });
    press(key);
    afterDialog(window);
    Prompts::install(&scripted);
    return alerted;
}

// Ctrl+N on the screen that has the focus, then the dialog it opens, heard once where its focus
// lands (by the names heardFirst gives then), rounded by Tab and filled in; false when no dialog
// opened.
bool addThroughItsDialog(ReaderWalk &walk, QWidget &window, const QString &dialog, const std::function<void(QDialog &)> &fillIn,
                         const std::function<QStringList()> &heardFirst = focusNames)
{
    bool opened = false;
    onNextDialog([&](QDialog &shown) {
        opened = true;
        QVERIFY2(QTest::qWaitFor([&shown] { return QApplication::focusWidget() && shown.isAncestorOf(QApplication::focusWidget()); }),
                 qPrintable(focusedName()));
        walk.heardOnly(heardFirst());
        walk.at(dialog);
        walk.roundByTab(dialog);
        fillIn(shown);
    });
    walk.from(dialog + QStringLiteral(" opening"));
    press(Qt::Key_N, Qt::ControlModifier);
    afterDialog(window);
    return opened;
}

// The focus told since the recorder was cleared, each as "<window>: <field>: <name told>", the
// window the dialog's "in the dialog" where one is given, else the window's object name.
QStringList toldFocusByWindow(const QWidget *dialog = nullptr)
{
    QStringList told;
    for (const HeardFocus::Told &focus : std::as_const(HeardFocus::told())) {
        const auto *widget = qobject_cast<const QWidget *>(focus.object.data());
        const QWidget *window = widget ? widget->window() : nullptr;
        const QString windowName = !window ? QStringLiteral("(gone)") : window == dialog ? QStringLiteral("in the dialog") : window->objectName();
        told << QStringLiteral("%1: %2: %3").arg(windowName, widget ? widget->objectName() : QString(), focus.name);
    }
    return told;
}

// The designer's Page Setup chosen by keys from its File menu.
void choosePageSetupFromTheFileMenu()
{
    press(Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    for (int i = 0; i < 20 && QApplication::activePopupWidget(); ++i) {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (menu && menu->activeAction() && menu->activeAction()->objectName() == QLatin1String("btnPageSetup"))
            break;
        press(Qt::Key_Down);
    }
    press(Qt::Key_Return);
}

// In the designer, its page having the focus: "Dear Sam" typed, read back; the caret taken home;
// "Dear" chosen by Shift+Right and made bold by the format bar's Bold, read as a bold run beside
// the rest; then the Page Setup from the File menu, Right on its tab list heard by the page shown.
void typeInTheDesigner(ReaderWalk &walk, frmStationeryDesign &designer)
{
    const QWidget *page = designer.editor()->findChild<QGraphicsView *>();
    QVERIFY(page);
    QTRY_COMPARE(QApplication::focusWidget(), page);
    walk.keepTheText();
    press(Qt::Key_A, Qt::ControlModifier); // whatever a new letter holds, replaced by what is typed
    type(QStringLiteral("Dear Sam"));
    walk.askEdited(QStringLiteral("the page typed in"), QStringLiteral("Dear Sam"), 8);
    walk.readByLine(QStringLiteral("the page typed in"), {QStringLiteral("Dear Sam")});
    press(Qt::Key_Home);
    walk.askEdited(QStringLiteral("the caret taken home"), QStringLiteral("Dear Sam"), 0);
    for (int i = 0; i < 4; ++i)
        press(Qt::Key_Right, Qt::ShiftModifier);
    press(Qt::Key_Tab, Qt::ControlModifier);
    QVERIFY2(pressUntilFocused(Qt::Key_Tab, QStringLiteral("B")), qPrintable(focusedName()));
    walk.askNamed(QStringLiteral("the Bold button"), {QStringLiteral("Bold")});
    press(Qt::Key_Space);
    for (int i = 0; i < 30 && QApplication::focusWidget() != page; ++i)
        press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), page);
    walk.askRun(QStringLiteral("\"Dear\" made bold"), 1, 0, 4, QStringLiteral("bold"));
    walk.askRun(QStringLiteral("\"Sam\" beside it"), 6, 4, 8, QStringLiteral("normal"));

    bool setUp = false;
    onNextDialog([&walk, &setUp](QDialog &dialog) {
        setUp = true;
        walk.at(QStringLiteral("The designer's Page Setup"));
        const auto *tabs = dialog.findChild<QTabWidget *>();
        QVERIFY(tabs);
        QStringList shown;
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->isTabVisible(i))
                shown << tabs->tabText(i).remove(QLatin1Char('&'));
        }
        for (int i = 0; i < 30 && QApplication::focusWidget() != tabs->tabBar(); ++i)
            press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), tabs->tabBar());
        for (int i = 0; i < shown.size(); ++i) {
            press(Qt::Key_Right);
            walk.askNamed(QStringLiteral("the tab list after Right %1").arg(i + 1), shown);
        }
        press(Qt::Key_Escape);
    });
    choosePageSetupFromTheFileMenu();
    afterDialog(designer);
    QVERIFY(setUp);
}

} // namespace

class TestReaderWalk : public QObject
{
    Q_OBJECT

private slots:
    // The focus a reader is told, recorded behind the program's reading before any screen installs it.
    void initTestCase() { QVERIFY(HeardFocus::install()); }

    // Coming back from a dialog, or into a dialog that opens, a reader is told the focus once,
    // where it lands, also where that is a grid without rows: after Escape from Add a Task the
    // empty tasks' grid; on Return on a Budget cell the worksheet's empty items.
    void comingBackHeardWhereTheFocusLands_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("field");         // where the keys start on the screen
        QTest::addColumn<bool>("heardInTheDialog"); // what is judged: the opening, else the way back
        QTest::newRow("back from Add a Task by Escape") << "btnCheckLists" << "vsfChecklist" << false;
        QTest::newRow("the worksheet opened by Return on Budget") << "btnFinances" << "vsfBudget" << true;
    }
    void comingBackHeardWhereTheFocusLands()
    {
        QFETCH(QString, button);
        QFETCH(QString, field);
        QFETCH(bool, heardInTheDialog);
        if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
            QSKIP("needs the accessibility bus: tst_reader_walk_atspi runs it with one");
        QTRY_VERIFY(QAccessible::isActive());
        MailingFixture f;
        showWithAnEvent(f);
        flowersBudgetCategory(f, f.window->EventID());
        frmMDI &window = *f.window;
        window.abrMDI_ToolClick(button);
        for (int i = 0; i < 3 && !focusIn(window.activeScreen()); ++i)
            press(Qt::Key_F6);
        QVERIFY2(pressUntilFocused(Qt::Key_Tab, field), qPrintable(focusedName()));
        auto *grid = qobject_cast<QAbstractItemView *>(QApplication::focusWidget());
        int budget = 0; // the worksheet opens on the Budget column's cell
        while (budget < grid->model()->columnCount() && grid->model()->headerData(budget, Qt::Horizontal).toString() != QLatin1String("Budget"))
            ++budget;
        if (budget < grid->model()->columnCount())
            grid->setCurrentIndex(grid->model()->index(0, budget));
        QTRY_VERIFY(GridReader::settled());
        QStringList inTheDialog; // what was told from the dialog's opening until it settled
        bool opened = false;
        onNextDialog([&](QDialog &dialog) {
            opened = true;
            QTRY_VERIFY(GridReader::settled());
            inTheDialog = toldFocusByWindow(&dialog);
            HeardFocus::told().clear();
            press(Qt::Key_Escape);
        });
        HeardFocus::told().clear();
        if (heardInTheDialog)
            press(Qt::Key_Return);
        else
            press(Qt::Key_N, Qt::ControlModifier);
        afterDialog(window);
        QVERIFY(opened);
        QTRY_COMPARE(focusedName(), field);
        QTRY_VERIFY(GridReader::settled());
        const QStringList told = heardInTheDialog ? inTheDialog : toldFocusByWindow();
        const QString where = heardInTheDialog ? QStringLiteral("in the dialog: ") : QStringLiteral("frmMDI: ") + field;
        QVERIFY2(told.size() == 1 && told.first().startsWith(where), qPrintable(told.join(QLatin1Char('\n'))));
    }

    // The designer's Page Setup, chosen from its File menu by keys: a reader hears the dialog's
    // field where the focus lands, nothing of the designer on the way; Escape brings it straight
    // back to the page.
    void designersPageSetupHeardWhereTheFocusLands()
    {
        if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
            QSKIP("needs the accessibility bus: tst_reader_walk_atspi runs it with one");
        QTRY_VERIFY(QAccessible::isActive());
        MailingFixture f;
        const qint32 partyId = f.trackedEvent(QStringLiteral("Noa's Bat Mitzvah"));
        f.c().execute(QStringLiteral("INSERT INTO StationerySetup (PartyID, StationeryTypeID, DocumentName) VALUES (?, 1, 'Thank You')"), {partyId});
        frmStationeryDesign designer;
        QVERIFY(designer.open(qint32(f.c().lastInsertId()), 1, 0, QString(), partyId));
        designer.show();
        QApplication::setActiveWindow(&designer);
        QVERIFY(QTest::qWaitForWindowActive(&designer));
        QTRY_VERIFY(QApplication::focusWidget());
        const QWidget *onThePage = QApplication::focusWidget();
        QTRY_VERIFY(GridReader::settled());
        QStringList opening;
        bool opened = false;
        onNextDialog([&](QDialog &dialog) {
            opened = true;
            QTRY_VERIFY(GridReader::settled());
            opening = toldFocusByWindow(&dialog);
            HeardFocus::told().clear();
            press(Qt::Key_Escape);
        });
        HeardFocus::told().clear();
        choosePageSetupFromTheFileMenu();
        afterDialog(designer);
        QVERIFY(opened);
        QTRY_COMPARE(QApplication::focusWidget(), onThePage);
        QTRY_VERIFY(GridReader::settled());
        // The menu's items as the keys walk them, then the dialog's field alone.
        QStringList beyondTheMenu;
        for (const QString &told : std::as_const(opening)) {
            if (!told.startsWith(QLatin1String("mnu")) && !told.contains(QLatin1String(": mnuMain: ")))
                beyondTheMenu << told;
        }
        QVERIFY2(beyondTheMenu.size() == 1 && beyondTheMenu.first().startsWith(QLatin1String("in the dialog: ")),
                 qPrintable(opening.join(QLatin1Char('\n'))));
        // Escape: the page alone, where the focus was.
        const QStringList back = toldFocusByWindow();
        QVERIFY2(back.size() == 1 && back.first().startsWith(QLatin1String("frmStationeryDesign: ")), qPrintable(back.join(QLatin1Char('\n'))));
    }

    // The preview's Cancel tool pressed by Return, its "Report Canceled" answered by Return: a
    // reader hears the reports' list the focus comes back to, and nothing of the preview that
    // closes, even where the window manager gives the preview the focus back as the alert goes.
    void backFromReportCanceledHeardWhereTheFocusLands()
    {
        if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
            QSKIP("needs the accessibility bus: tst_reader_walk_atspi runs it with one");
        QTRY_VERIFY(QAccessible::isActive());
        MailingFixture f;
        showWithAnEvent(f);
        frmMDI &window = *f.window;
        window.abrMDI_ToolClick(QStringLiteral("btnReports"));
        for (int i = 0; i < 3 && !focusIn(window.activeScreen()); ++i)
            press(Qt::Key_F6);
        QVERIFY2(pressUntilFocused(Qt::Key_Tab, QStringLiteral("vsfReports")), qPrintable(focusedName()));
        QTRY_VERIFY(GridReader::settled());
        bool canceled = false;
        onNextDialog([&](QDialog &preview) {
            QToolButton *cancel = nullptr; // the window's own Cancel tool
            for (QToolButton *tool : preview.findChildren<QToolButton *>()) {
                if (tool->defaultAction() && tool->defaultAction()->text() == QLatin1String("Cancel"))
                    cancel = tool;
            }
            QVERIFY(cancel && cancel->isVisible());
            cancel->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(cancel->hasFocus());
            Prompts::install(nullptr); // the program's own alert
            onNextDialog([&canceled, &preview](QDialog &alert) {
                canceled = true;
                // The window under the alert active again as it closes, as a window manager makes it.
                QObject::connect(&alert, &QDialog::finished, &preview, [&preview] { QApplication::setActiveWindow(&preview); });
                HeardFocus::told().clear();
                press(Qt::Key_Return);
            });
            press(Qt::Key_Return);
            Prompts::install(&f.prompts);
        });
        press(Qt::Key_P, Qt::ControlModifier);
        afterDialog(window);
        QVERIFY(canceled);
        QTRY_COMPARE(focusedName(), QStringLiteral("vsfReports"));
        QTRY_VERIFY(GridReader::settled());
        const QStringList back = toldFocusByWindow();
        QVERIFY2(back.size() == 1 && back.first().startsWith(QLatin1String("frmMDI: vsfReports: ")), qPrintable(back.join(QLatin1Char('\n'))));
    }

    void everyStopHeardAsItIs();
};

// From an empty database: My Family with a child, an event, a household invited, the ticks of the
// screens that keep them, a report's preview; every screen of the navigation rounded by Tab both
// ways. The listener's lines then give the unnamed stops, the stale values and the stops heard on
// the way to where the focus lands, the walk the traps.
void TestReaderWalk::everyStopHeardAsItIs()
{
    if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        QSKIP("needs the accessibility bus: tst_reader_walk_atspi runs it with one");
    QTRY_VERIFY(QAccessible::isActive());
    MailingFixture f{MailingFixture::MainWindow::NotLoaded};
    f.db = std::make_unique<CDBConnection>();
    QVERIFY(startAsTheUserDoes(f));
    frmMDI &window = *f.window;
    QProcess listener;
    const QString missing = startFocusListener(listener, {QStringLiteral("walk")});
    if (!missing.isEmpty())
        KELVORA_MISSING(missing);
    QCOMPARE(listener.readLine().trimmed(), QByteArray("ready"));
    ReaderWalk walk(listener);
    // The listener reads each stop while it is there, before the next key changes it.
    afterEachKey([&walk] { walk.sync(); });
    const auto keysAlone = qScopeGuard([] { afterEachKey({}); });
    QStringList failed;

    // The home page, then My Family by its first link.
    walk.at(QStringLiteral("Home"));
    for (int i = 0; i < 3 && !focusIn(window.activeScreen()); ++i)
        press(Qt::Key_F6);
    walk.roundByTab(QStringLiteral("Home"));
    // My Family opened by the home page's first link, heard once where its focus lands.
    QVERIFY2(pressUntilFocused(Qt::Key_Tab, QStringLiteral("lblLink(0)")), qPrintable(focusedName()));
    walk.from(QStringLiteral("My Family opening by its link"));
    QVERIFY2(leaveHomeByItsFirstLink(window), qPrintable(focusedName()));
    walk.heardOnly(focusNames());

    // My Family: the parent's name, then a child typed into the Children grid.
    walk.at(QStringLiteral("My Family"));
    QWidget *family = window.activeScreen();
    QVERIFY2(pressUntilFocused(Qt::Key_Tab, QStringLiteral("txtGName(0)")), qPrintable(focusedName()));
    // A first name typed and rubbed out, left by Tab with no last name either: the alert, and the
    // focus straight back in the first name, heard once.
    type(QStringLiteral("D"));
    press(Qt::Key_Backspace);
    QVERIFY(alertAnsweredByReturn(walk, window, f.prompts, Qt::Key_Tab, QStringLiteral("back from the empty name's alert")));
    QTRY_COMPARE(focusedName(), QStringLiteral("txtGName(0)"));
    walk.heardOnly(focusNames());
    type(QStringLiteral("Dan"));
    press(Qt::Key_Tab);
    type(QStringLiteral("Levi"));
    press(Qt::Key_C, Qt::AltModifier);
    QVERIFY2(pressUntilFocused(Qt::Key_Tab, QStringLiteral("lblAdd(0)")), qPrintable(focusedName()));
    press(Qt::Key_Return);
    QTRY_COMPARE(focusedName(), QStringLiteral("vsfChildren"));
    auto *children = family->findChild<QAbstractItemView *>(QStringLiteral("vsfChildren"));
    QVERIFY(toCellUnder(*children, QStringLiteral("First Name")));
    walk.askOfTheCell(QStringLiteral("the child's first name before typing"));
    type(QStringLiteral("Noa"));
    press(Qt::Key_Return);
    QTRY_COMPARE(focusedName(), QStringLiteral("vsfChildren"));
    walk.askOfTheCell(QStringLiteral("the child's first name typed"));
    leaveAndComeBack();
    walk.askOfTheCell(QStringLiteral("back on the child's first name"));
    walk.roundByTab(QStringLiteral("My Family"));

    // A household added to Family and Friends.
    QVERIFY2(openByKeys(window, QStringLiteral("btnFamilyandFriends")), qPrintable(focusedName()));
    QVERIFY(addThroughItsDialog(walk, window, QStringLiteral("Add a Household"), [](QDialog &) {
        QVERIFY2(pressUntilFocused(Qt::Key_Tab, QStringLiteral("txtGFName")), qPrintable(focusedName()));
        type(QStringLiteral("Avi"));
        press(Qt::Key_Tab);
        type(QStringLiteral("Cohen"));
        QVERIFY2(pressUntilFocused(Qt::Key_Tab, QStringLiteral("cboCategory")), qPrintable(focusedName()));
        type(QStringLiteral("Friends"));
        press(Qt::Key_Return);
    }));
    QCOMPARE(f.c().scalar(QStringLiteral("SELECT count(DISTINCT GroupID) FROM GuestNames WHERE GLName = 'Cohen'")).toInt(), 1);

    // Noa's Bat Mitzvah added on Events, Noa ticked as honoured.
    QVERIFY2(openByKeys(window, QStringLiteral("btnEvents")), qPrintable(focusedName()));
    QVERIFY(addThroughItsDialog(walk, window, QStringLiteral("Add an Event"), [&walk, &failed](QDialog &dialog) {
        QVERIFY2(pressUntilFocused(Qt::Key_Tab, QStringLiteral("lstChildren")), qPrintable(focusedName()));
        const auto *honoured = dialog.findChild<QAbstractItemView *>(QStringLiteral("lstChildren"));
        press(Qt::Key_Home);
        const QModelIndex noa = honoured->currentIndex();
        QVERIFY(noa.isValid());
        walk.askOfTheCell(QStringLiteral("honoured child before the tick"));
        press(Qt::Key_Space);
        QTRY_COMPARE(noa.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        walk.askOfTheCell(QStringLiteral("honoured child ticked"));
        QVERIFY2(pressUntilFocused(Qt::Key_Tab, QStringLiteral("cboEventType(0)")), qPrintable(focusedName()));
        press(Qt::Key_Down);
        QVERIFY2(pressUntilFocused(Qt::Key_Tab, QStringLiteral("txtPartyName(0)")), qPrintable(focusedName()));
        if (qobject_cast<QLineEdit *>(QApplication::focusWidget())->text().isEmpty())
            type(QStringLiteral("Noa's Bat Mitzvah"));
        press(Qt::Key_Return);
        if (dialog.isVisible())
            failed << QStringLiteral("Add an Event: Return does not add the event");
    }, focusedItemName));
    // Its invitations, budget and gifts tracked.
    for (const char *tracking : {"chkTrackInvitations", "chkTrackBudget", "chkTrackGifts"}) {
        QVERIFY2(pressUntilFocused(Qt::Key_Tab, QString::fromLatin1(tracking)), qPrintable(focusedName()));
        press(Qt::Key_Space);
        walk.ask(QString::fromLatin1(tracking) + QStringLiteral(" ticked"));
    }
    QCOMPARE(f.c().scalar(QStringLiteral("SELECT count(*) FROM Parties WHERE TrackInvitations <> 0 AND TrackBudget <> 0 AND TrackGifts <> 0")).toInt(), 1);

    // A business, and a holiday-card occasion.
    QVERIFY2(openByKeys(window, QStringLiteral("btnBusinesses")), qPrintable(focusedName()));
    QVERIFY(addThroughItsDialog(walk, window, QStringLiteral("Add a Business"), [](QDialog &) {
        type(QStringLiteral("Flower Shop"));
        press(Qt::Key_Return);
    }));
    QCOMPARE(f.c().scalar(QStringLiteral("SELECT count(*) FROM Businesses WHERE BusinessName = 'Flower Shop'")).toInt(), 1);
    walk.at(QStringLiteral("Business categories"));
    QVERIFY2(pressUntilFocused(Qt::Key_Tab, QStringLiteral("lblAdd(0)")), qPrintable(focusedName()));
    press(Qt::Key_Return);
    type(QStringLiteral("Florists"));
    press(Qt::Key_Return);
    QTRY_COMPARE(f.c().scalar(QStringLiteral("SELECT count(*) FROM BusinessCategories WHERE BusinessCategoryName = 'Florists'")).toInt(), 1);
    QVERIFY2(openByKeys(window, QStringLiteral("btnOccasions")), qPrintable(focusedName()));
    QVERIFY(addThroughItsDialog(walk, window, QStringLiteral("Add a Holiday Card Occasion"), [](QDialog &) {
        type(QStringLiteral("Hanukkah"));
        press(Qt::Key_Tab);
        type(QStringLiteral("12/5/2027"));
        QVERIFY2(pressUntilFocused(Qt::Key_Tab, QStringLiteral("cmdButton(0)")), qPrintable(focusedName()));
        press(Qt::Key_Return);
    }));
    QCOMPARE(window.activeScreen()->findChild<QAbstractItemView *>(QStringLiteral("lstOccasions"))->model()->rowCount(), 1);

    // The ticks of the screens that keep them: each given by Space, heard at once and on return.
    const auto tickUnder = [&](const QString &button, const QString &heading) {
        return [&walk, &window, &failed, button, heading] {
            walk.at(button);
            const QString problem = tickHeard(walk, *window.activeScreen(), heading);
            if (!problem.isEmpty())
                failed << button + QStringLiteral(": ") + problem;
        };
    };

    // A budget line: the first category's budget worksheet opened by Return, its first item priced
    // and counted, each figure heard at once and on coming back.
    const auto priceABudgetLine = [&] {
        QVERIFY2(pressUntilFocused(Qt::Key_Tab, QStringLiteral("vsfBudget")), qPrintable(focusedName()));
        QVERIFY(toCellUnder(*window.activeScreen()->findChild<QAbstractItemView *>(QStringLiteral("vsfBudget")), QStringLiteral("Budget")));
        bool priced = false;
        onNextDialog([&walk, &priced](QDialog &worksheet) {
            walk.at(QStringLiteral("Budget worksheet"));
            auto *items = worksheet.findChild<QAbstractItemView *>(QStringLiteral("vsfItems"));
            if (items->model()->rowCount() == 0) {
                onNextDialog([](QDialog &) {
                    type(QStringLiteral("Centerpieces"));
                    press(Qt::Key_Return);
                });
                QVERIFY2(pressUntilFocused(Qt::Key_Tab, QStringLiteral("cmdButtons(0)")), qPrintable(focusedName()));
                press(Qt::Key_Return);
            }
            QVERIFY2(pressUntilFocused(Qt::Key_Tab, QStringLiteral("vsfItems")), qPrintable(focusedName()));
            for (const auto &[heading, figure] : {std::pair{"Unit Price", "5"}, std::pair{"Qty.", "10"}}) {
                QVERIFY2(toCellUnder(*items, QString::fromLatin1(heading)), heading);
                const QModelIndex cell = items->currentIndex();
                walk.askOfTheCell(QString::fromLatin1(heading) + QStringLiteral(" before typing"));
                type(QString::fromLatin1(figure));
                press(Qt::Key_Return);
                QTRY_VERIFY2(cell.data().toString().contains(QString::fromLatin1(figure)), qPrintable(cell.data().toString()));
                walk.askOfTheCell(QString::fromLatin1(heading) + QStringLiteral(" typed"));
                leaveAndComeBack();
                walk.askOfTheCell(QStringLiteral("back on ") + QString::fromLatin1(heading));
            }
            priced = true;
            // Tab from the last cell leaves the grid: the next field is heard, no cell on the way.
            press(Qt::Key_End, Qt::ControlModifier);
            QVERIFY(items->currentIndex().column() > 0);
            walk.from(QStringLiteral("Tab from the items' last cell"));
            press(Qt::Key_Tab);
            QVERIFY2(!focusIn(items), qPrintable(focusedName()));
            walk.heardOnly(focusNames());
            // The tax and the tip have fields of the same captions: each heard by its group.
            for (const auto &[field, name] : {std::pair{"dblTax", "Tax rate (%)"}, std::pair{"dblTip", "Tip rate (%)"}}) {
                QVERIFY2(pressUntilFocused(Qt::Key_Tab, QString::fromLatin1(field)), qPrintable(focusedName()));
                walk.askNamed(QString::fromLatin1(field), {QString::fromLatin1(name)});
            }
            QVERIFY2(pressUntilFocused(Qt::Key_Tab, QStringLiteral("cmdButtons(2)")), qPrintable(focusedName()));
            press(Qt::Key_Return);
        });
        press(Qt::Key_Return);
        afterDialog(window);
        QVERIFY(priced);
    };

    // Backup and Restore, once rounded, turned to Restore by the arrow key: its file field is heard
    // by its new caption.
    const auto turnToRestore = [&] {
        QVERIFY2(pressUntilFocused(Qt::Key_Tab, QStringLiteral("optBackupAndRestore_0")), qPrintable(focusedName()));
        press(Qt::Key_Down);
        QCOMPARE(focusedName(), QStringLiteral("optBackupAndRestore_1"));
        walk.roundByTab(QStringLiteral("Restore"));
    };

    // A report's preview, its parts heard and left by Escape.
    ReportDoc::Document report;
    const auto previewAReport = [&] {
        QVERIFY2(pressUntilFocused(Qt::Key_Tab, QStringLiteral("vsfReports")), qPrintable(focusedName()));
        // The report's page: a heading, a line across the page placed right to left, a text of two lines.
        ReportDoc::Page page;
        page.size = QSizeF(12240, 15840);
        for (const auto &[left, top, words] : {std::tuple{720.0, 720.0, "Guest List"}, std::tuple{3600.0, 1440.0, "City"},
                                               std::tuple{720.0, 1440.0, "Household"}, std::tuple{3600.0, 2160.0, "Albany"},
                                               std::tuple{720.0, 2160.0, "Cohen, Avi\r\n2 Oak St"}}) {
            ReportDoc::TextItem text;
            text.rect = QRectF(left, top, 2600, 600);
            text.text = QString::fromLatin1(words);
            text.lines = ReportDoc::breakLines(text.text, text.font, text.rect.width());
            page.items.append(text);
        }
        report.pages.append(page);
        ReportMaker::install([&f, &report](const QString &name) { return std::make_unique<RecordingReport>(&f.reportLog, name, report); });
        bool previewed = false;
        onNextDialog([&walk, &previewed](QDialog &) {
            previewed = true;
            walk.at(QStringLiteral("Print Preview"));
            walk.roundByTab(QStringLiteral("Print Preview"));
            // The page read by line, as the program gives its text.
            QVERIFY2(pressUntilFocused(Qt::Key_Tab, QStringLiteral("picPage")), qPrintable(focusedName()));
            walk.readByLine(QStringLiteral("the page"), {QStringLiteral("Guest List"), QStringLiteral("Household City"),
                                                         QStringLiteral("Cohen, Avi Albany"), QStringLiteral("2 Oak St")});
            // The contents shown by their tool and entered by Tab: the page heard by its text, in a
            // tree named for what it is.
            QVERIFY2(pressUntilFocused(Qt::Key_Backtab, QStringLiteral("Table of Contents"), Qt::ShiftModifier), qPrintable(focusedName()));
            press(Qt::Key_Return);
            QVERIFY2(pressUntilFocused(Qt::Key_Tab, QStringLiteral("tvwContents")), qPrintable(focusedName()));
            walk.named.insert(QStringLiteral("the contents' page"), focusedItemName());
            walk.askOfTheCell(QStringLiteral("the contents' page"));
            walk.askWithin(QStringLiteral("the contents' page"), QStringLiteral("tree"), QStringLiteral("Contents"));
            walk.from(QStringLiteral("back from the preview"));
            press(Qt::Key_Escape);
        });
        press(Qt::Key_P, Qt::ControlModifier);
        afterDialog(window);
        QVERIFY(previewed);
        QTRY_COMPARE(focusedName(), QStringLiteral("vsfReports"));
        walk.heardOnly(focusedItemName());
    };

    // A letter added on Stationery and opened in the designer by Edit: its page typed in and read
    // back as the reader keeps it, the caret moved, a word made bold by the Bold button, then the
    // designer's Page Setup, whose tab list Right moves along the pages it shows only.
    const auto designALetter = [&] {
        walk.at(QStringLiteral("Stationery designer"));
        onNextDialog([](QDialog &) {
            type(QStringLiteral("Family Letter"));
            press(Qt::Key_Return);
        });
        press(Qt::Key_N, Qt::ControlModifier);
        afterDialog(window);
        QVERIFY2(pressUntilFocused(Qt::Key_Tab, QStringLiteral("cmdSetup(0)")), qPrintable(focusedName()));
        bool designed = false;
        QTimer designing;
        QObject::connect(&designing, &QTimer::timeout, &designing, [&] {
            auto *designer = qobject_cast<frmStationeryDesign *>(QApplication::activeWindow());
            if (!designer || !designer->isVisible())
                return;
            designing.stop();
            designed = true;
            typeInTheDesigner(walk, *designer);
            f.prompts.answers << Prompts::Answer::No; // the letter left unsaved
            press(Qt::Key_F, Qt::AltModifier);
            press(Qt::Key_X);
            if (designer->isVisible())
                designer->close(); // the walk goes on and fails rather than waits
        });
        designing.start(20);
        press(Qt::Key_Space);
        designing.stop();
        afterDialog(window);
        QVERIFY(designed);
    };

    // Import Data with a file of names loaded: Tab goes as the screen reads, the choices before
    // Import File, and a name of the file heard under the column it stands in.
    QTemporaryDir folder;
    const auto importAFile = [&] {
        walk.at(QStringLiteral("Import Data"));
        QFile file(folder.filePath(QStringLiteral("names.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("First\tLast\r\nYael\tLevi\r\n") > 0);
        file.close();
        QVERIFY2(pressUntilFocused(Qt::Key_Tab, QStringLiteral("txtFile")), qPrintable(focusedName()));
        type(file.fileName());
        QVERIFY2(pressUntilFocused(Qt::Key_Tab, QStringLiteral("chkFirstRow")), qPrintable(focusedName()));
        press(Qt::Key_Space);
        QVERIFY2(pressUntilFocused(Qt::Key_Backtab, QStringLiteral("cmdButton_1"), Qt::ShiftModifier), qPrintable(focusedName()));
        press(Qt::Key_Space);
        auto *rows = window.activeScreen()->findChild<QAbstractItemView *>(QStringLiteral("vsfImport"));
        QTRY_VERIFY(rows->model()->rowCount() > 0);
        QVERIFY2(pressUntilFocused(Qt::Key_Backtab, QStringLiteral("txtFile"), Qt::ShiftModifier), qPrintable(focusedName()));
        QStringList order;
        const QStringList followed{QStringLiteral("txtFile"),     QStringLiteral("cmdButton_0"), QStringLiteral("cmdButton_1"),
                                   QStringLiteral("chkFirstRow"), QStringLiteral("cmdButton_2"), QStringLiteral("cmdButton_3")};
        for (int i = 0; i < 30 && focusedName() != rows->objectName(); ++i) {
            if (followed.contains(focusedName()) && !order.contains(focusedName()))
                order << focusedName();
            press(Qt::Key_Tab);
        }
        if (order != followed)
            failed << QStringLiteral("Import Data: Tab goes %1, not %2").arg(order.join(QLatin1Char(',')), followed.join(QLatin1Char(',')));
        QVERIFY2(focusedName() == rows->objectName(), qPrintable(focusedName()));
        walk.from(QStringLiteral("a name of the file"));
        for (int i = 0; i < 10 && rows->currentIndex().data().toString() != QLatin1String("Yael"); ++i)
            press(Qt::Key_Right);
        leaveAndComeBack();
        QCOMPARE(rows->currentIndex().data().toString(), QStringLiteral("Yael"));
        walk.headedBy(QStringLiteral("First"));
    };

    // Add a Task from the check lists: what is typed in its Subject is the box's value, the box
    // heard by its caption on coming back to it.
    const auto addATask = [&] {
        QVERIFY(addThroughItsDialog(walk, window, QStringLiteral("Add a Task"), [&walk](QDialog &) {
            QVERIFY2(pressUntilFocused(Qt::Key_Tab, QStringLiteral("cboSubject")), qPrintable(focusedName()));
            type(QStringLiteral("Call the florist"));
            press(Qt::Key_Tab);
            press(Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(focusedName(), QStringLiteral("cboSubject"));
            walk.askNamed(QStringLiteral("the Subject typed in"), {QStringLiteral("Subject:")});
            press(Qt::Key_Escape);
        }));
    };

    // The Monthly Calendar's days: one field the arrows move in, Tab leaves.
    const auto calendarDays = [&] {
        walk.at(QStringLiteral("Monthly Calendar days"));
        QVERIFY2(pressUntilFocused(Qt::Key_Tab, QStringLiteral("vsfCalendar")), qPrintable(focusedName()));
        walk.from(QStringLiteral("the next day by Right"));
        press(Qt::Key_Right);
        walk.heardOnly(focusedItemName());
        walk.from(QStringLiteral("Tab from a day"));
        press(Qt::Key_Tab);
        if (focusedName() == QLatin1String("vsfCalendar"))
            failed << QStringLiteral("Monthly Calendar: Tab does not leave the days, it goes to ") + stopName();
        walk.heardOnly(focusNames());
    };

    // A tool of the tool bar, described for the screen that shows it (heard as where the earlier
    // question was, where one is named).
    const auto toolOnTheBar = [&](const QString &button, const QString &tool, const QString &sameAs = QString()) {
        walk.at(QStringLiteral("The tool bar on ") + button);
        const auto *bar = window.findChild<QToolBar *>(QStringLiteral("bndToolBar"));
        for (int i = 0; i < 3 && !focusIn(bar); ++i)
            press(Qt::Key_F6);
        QVERIFY2(pressUntilFocused(Qt::Key_Right, tool), qPrintable(focusedName()));
        const QString what = QStringLiteral("%1 %2").arg(button, tool);
        if (sameAs.isEmpty())
            walk.ask(what);
        else
            walk.askSameAs(what + QStringLiteral(" again"), sameAs);
    };

    // Every screen of the navigation, round by Tab both ways, with what is walked on it alone before
    // or after the round: one opening serves both. The tool bar's Add is described for each screen:
    // met on one screen, then on another; its Print on the Monthly Calendar described as before
    // once Labels described it as its own.
    const QHash<QString, std::function<void()>> beforeTheRound{
        {QStringLiteral("btnBusinesses"), tickUnder(QStringLiteral("btnBusinesses"), QStringLiteral("Assign"))},
        {QStringLiteral("btnInvite"), tickUnder(QStringLiteral("btnInvite"), QString())},
        {QStringLiteral("btnRSVPs"), tickUnder(QStringLiteral("btnRSVPs"), QStringLiteral("Attending?"))},
        {QStringLiteral("btnFinances"), priceABudgetLine},
        {QStringLiteral("btnReports"), previewAReport}};
    const QHash<QString, std::function<void()>> afterTheRound{
        {QStringLiteral("btnTableAssignments"), [&] { toolOnTheBar(QStringLiteral("btnTableAssignments"), QStringLiteral("btnAdd")); }},
        {QStringLiteral("btnFinances"), [&] { toolOnTheBar(QStringLiteral("btnFinances"), QStringLiteral("btnAdd")); }},
        {QStringLiteral("btnCalendar"),
         [&] {
             calendarDays();
             toolOnTheBar(QStringLiteral("btnCalendar"), QStringLiteral("btnPrint"));
         }},
        {QStringLiteral("btnCheckLists"), addATask},
        // the card tracker ticked once rounded: the look at the next cell leaves a date's editor open
        {QStringLiteral("btnCardManagement"), tickUnder(QStringLiteral("btnCardManagement"), QStringLiteral("Send A Card"))},
        {QStringLiteral("btnEnvelopes"), [&] { toolOnTheBar(QStringLiteral("btnEnvelopes"), QStringLiteral("btnAdd")); }},
        {QStringLiteral("btnLabels"), [&] { toolOnTheBar(QStringLiteral("btnLabels"), QStringLiteral("btnPrint")); }},
        {QStringLiteral("btnStationery"), designALetter},
        {QStringLiteral("btnBackupAndRestore"), turnToRestore},
        {QStringLiteral("btnImport"), importAFile}};
    for (const QString &button : screenButtons()) {
        walk.at(button);
        if (!openByKeys(window, button, [&walk] { walk.from(QStringLiteral("opening")); })) {
            failed << button + QStringLiteral(" not reached by keys, the focus on ") + focusedName();
            continue;
        }
        walk.heardOnly(focusNames());
        if (beforeTheRound.contains(button))
            beforeTheRound.value(button)();
        walk.at(button);
        walk.roundByTab(button);
        failed << roundThePages(walk, *window.activeScreen(), button);
        if (afterTheRound.contains(button))
            afterTheRound.value(button)();
    }
    QVERIFY2(openByKeys(window, QStringLiteral("btnCalendar")), qPrintable(focusedName()));
    toolOnTheBar(QStringLiteral("btnCalendar"), QStringLiteral("btnPrint"), QStringLiteral("btnCalendar btnPrint"));

    // The navigation headings heard across a page change: the open page's heading and another's,
    // that other page opened by Return, then both heard again.
    walk.at(QStringLiteral("Navigation headings"));
    QVERIFY2(openByKeys(window, QStringLiteral("btnMyFamily")), qPrintable(focusedName()));
    const auto *pages = window.findChild<QToolBox *>(QStringLiteral("tbrSlider"));
    const QString openPage = pages->itemText(pages->currentIndex());
    const QString otherPage = pages->itemText((pages->currentIndex() + 1) % pages->count());
    const auto onHeading = [&window](const QString &heading) {
        return toNavigationBar(window) && (pressUntilFocused(Qt::Key_Up, heading) || pressUntilFocused(Qt::Key_Down, heading));
    };
    QVERIFY2(onHeading(openPage), qPrintable(focusedName()));
    walk.ask(QStringLiteral("the open page's heading"));
    QVERIFY2(onHeading(otherPage), qPrintable(focusedName()));
    walk.ask(QStringLiteral("a closed page's heading"));
    press(Qt::Key_Return);
    QTRY_COMPARE(pages->itemText(pages->currentIndex()), otherPage);
    QVERIFY2(onHeading(openPage), qPrintable(focusedName()));
    walk.ask(QStringLiteral("the page closed"));
    QVERIFY2(onHeading(otherPage), qPrintable(focusedName()));
    walk.ask(QStringLiteral("the page opened"));

    // Table Assignments: a table added, its seat chosen and the household seated there by Return
    // from the un-seated tree, then the tree and the seat heard again.
    walk.at(QStringLiteral("Table Assignments seating"));
    QVERIFY2(openByKeys(window, QStringLiteral("btnTableAssignments")), qPrintable(focusedName()));
    press(Qt::Key_N, Qt::ControlModifier);
    QTRY_COMPARE(focusedName(), QStringLiteral("vsfTables"));
    const auto chooseIn = [](const QString &tree, const QString &key) {
        auto *items = qobject_cast<QTreeWidget *>(QApplication::focusWidget());
        if (!items || items->objectName() != tree)
            return false;
        const auto chosen = [items, &key] { return items->currentItem() && items->currentItem()->data(0, Qt::UserRole).toString().startsWith(key); };
        for (int i = 0; i < 20 && !chosen(); ++i)
            press(Qt::Key_Down);
        for (int i = 0; i < 20 && !chosen(); ++i)
            press(Qt::Key_Up);
        return chosen();
    };
    // A guest seated by Return with the seated guests' root chosen: the alert, and the focus back on
    // the guest, heard as the guest.
    QVERIFY2(pressUntilFocused(Qt::Key_Tab, QStringLiteral("tvwGuests1")), qPrintable(focusedName()));
    press(Qt::Key_Home);
    QVERIFY2(pressUntilFocused(Qt::Key_Backtab, QStringLiteral("tvwGuests0"), Qt::ShiftModifier), qPrintable(focusedName()));
    press(Qt::Key_Home);
    press(Qt::Key_Down);
    QVERIFY(alertAnsweredByReturn(walk, window, f.prompts, Qt::Key_Return, QStringLiteral("back from the alert")));
    QTRY_COMPARE(focusedName(), QStringLiteral("tvwGuests0"));
    walk.heardOnly(focusedItemName());
    QVERIFY2(pressUntilFocused(Qt::Key_Tab, QStringLiteral("tvwGuests1")), qPrintable(focusedName()));
    QVERIFY2(chooseIn(QStringLiteral("tvwGuests1"), QStringLiteral("TBL01SET01")), qPrintable(focusedName()));
    walk.askOfTheCell(QStringLiteral("the empty seat"));
    QVERIFY2(pressUntilFocused(Qt::Key_Backtab, QStringLiteral("tvwGuests0"), Qt::ShiftModifier), qPrintable(focusedName()));
    auto *unseated = qobject_cast<QTreeWidget *>(QApplication::focusWidget());
    press(Qt::Key_Home);
    walk.askOfTheCell(QStringLiteral("the un-seated guests"));
    press(Qt::Key_Down);
    QVERIFY2(unseated->currentItem() && unseated->currentItem()->parent(), qPrintable(focusedName()));
    walk.askOfTheCell(QStringLiteral("the guest to seat"));
    // The last guest seated: the rows gone from the un-seated tree told, and the focus on the seat
    // just filled, told alone.
    walk.from(QStringLiteral("the last guest seated"));
    press(Qt::Key_Return);
    QTRY_VERIFY(unseated->topLevelItemCount() > 0 && unseated->topLevelItem(0)->childCount() == 0);
    QTRY_COMPARE(focusedName(), QStringLiteral("tvwGuests1"));
    walk.heardOnly(focusedItemName());
    walk.askOfTheCell(QStringLiteral("the seat taken"));
    QVERIFY2(pressUntilFocused(Qt::Key_Backtab, QStringLiteral("tvwGuests0"), Qt::ShiftModifier), qPrintable(focusedName()));
    press(Qt::Key_Home);
    walk.askOfTheCell(QStringLiteral("the un-seated guests, none left"));
    walk.askRows(QStringLiteral("the un-seated guests, none left"));
    // The guest unseated by Delete: the seat emptied keeps the focus, the rows back in the
    // un-seated tree told.
    QVERIFY2(pressUntilFocused(Qt::Key_Tab, QStringLiteral("tvwGuests1")), qPrintable(focusedName()));
    QVERIFY2(chooseIn(QStringLiteral("tvwGuests1"), QStringLiteral("TBL01SET01")), qPrintable(focusedName()));
    press(Qt::Key_Delete);
    QTRY_VERIFY(unseated->topLevelItem(0)->childCount() > 0);
    walk.askOfTheCell(QStringLiteral("the seat emptied"));
    QVERIFY2(pressUntilFocused(Qt::Key_Backtab, QStringLiteral("tvwGuests0"), Qt::ShiftModifier), qPrintable(focusedName()));
    press(Qt::Key_Home);
    walk.askRows(QStringLiteral("the un-seated guests, the guest back"));

    listener.closeWriteChannel();
    QTRY_VERIFY_WITH_TIMEOUT(listener.state() == QProcess::NotRunning, 60000);
    QVERIFY2(listener.exitCode() == 0, listener.readAllStandardError().constData());

    QStringList unnamed;
    QStringList stale;
    QStringList extra;
    QString place;
    QString span; // what the stops gathered since "from" follow on
    QList<Heard> spanStops;
    QHash<QString, QString> heardAt; // by what was asked, what was heard
    for (const QString &line : QString::fromUtf8(listener.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        if (parts.value(0) == QLatin1String("at")) {
            place = parts.value(1);
        } else if (parts.value(0) == QLatin1String("stop")) {
            const Heard stop{parts.value(1), parts.value(2), parts.value(4), parts.value(5), parts.value(6),
                             parts.value(7) == QLatin1String("labelled"), parts.value(8), parts.value(3) == QLatin1String("cell")};
            if (stop.unnamed())
                unnamed << QStringLiteral("%1: unnamed %2").arg(place, stop.role);
            if (stop.stale())
                stale << QStringLiteral("%1: heard %2, it is %3").arg(place, stop.told(), stop.given());
            spanStops << stop;
        } else if (parts.value(0) == QLatin1String("text")) {
            const QStringList lines = parts.mid(2);
            const QStringList expected = walk.texts.value(parts.value(1));
            if (lines != expected)
                stale << QStringLiteral("%1, %2 read by line as \"%3\", not as \"%4\"")
                             .arg(place, parts.value(1), lines.join(QStringLiteral("\" \"")), expected.join(QStringLiteral("\" \"")));
        } else if (parts.value(0) == QLatin1String("rows") && parts.value(2) != parts.value(3)) {
            stale << QStringLiteral("%1, %2: the reader keeps %3 rows, the tree has %4").arg(place, parts.value(1), parts.value(2), parts.value(3));
        } else if (parts.value(0) == QLatin1String("from")) {
            span = parts.value(1);
            spanStops.clear();
        } else if (parts.value(0) == QLatin1String("headed")) {
            if (spanStops.isEmpty() || spanStops.last().heading != parts.value(1))
                stale << QStringLiteral("%1, %2: heard %3 under \"%4\", not under \"%5\"")
                             .arg(place, span, spanStops.isEmpty() ? QStringLiteral("nothing") : spanStops.last().told(),
                                  spanStops.isEmpty() ? QString() : spanStops.last().heading, parts.value(1));
        } else if (parts.value(0) == QLatin1String("only")) {
            const QStringList names = parts.mid(1);
            if (spanStops.size() != 1 || !names.contains(spanStops.first().name)) {
                QStringList told;
                for (const Heard &stop : std::as_const(spanStops))
                    told << stop.told();
                extra << QStringLiteral("%1, %2: heard %3; only \"%4\" expected")
                             .arg(place, span, told.isEmpty() ? QStringLiteral("nothing") : told.join(QStringLiteral(", ")), names.join(QStringLiteral("\" or \"")));
            }
        } else if (parts.value(0) == QLatin1String("now") && parts.value(2) == QLatin1String("-")) {
            stale << QStringLiteral("%1, %2: never heard").arg(place, parts.value(1));
        } else if (parts.value(0) == QLatin1String("now") && parts.value(2) == QLatin1String("?")) {
            stale << QStringLiteral("%1, %2: the object is gone").arg(place, parts.value(1));
        } else if (parts.value(0) == QLatin1String("now")) {
            const QString what = parts.value(1);
            const Heard now{parts.value(2), parts.value(3), parts.value(4), parts.value(5), parts.value(6), false, QString(), false};
            if (now.stale())
                stale << QStringLiteral("%1, %2: heard %3, it is %4").arg(place, what, now.told(), now.given());
            if (walk.named.contains(what) && (!walk.named.value(what).contains(now.name) || !walk.named.value(what).contains(now.freshName)))
                stale << QStringLiteral("%1, %2: heard %3, it is %4, not \"%5\"").arg(place, what, now.told(), now.given(), walk.named.value(what).join(QStringLiteral("\" or \"")));
            if (walk.sameAs.contains(what) && heardAt.value(walk.sameAs.value(what)) != now.told())
                stale << QStringLiteral("%1, %2: heard %3, %4 heard %5").arg(place, what, now.told(), walk.sameAs.value(what), heardAt.value(walk.sameAs.value(what)));
            heardAt.insert(what, now.told());
        } else if (parts.value(0) == QLatin1String("edit")) {
            const QString expected = walk.edits.value(parts.value(1));
            const QString kept = parts.mid(2, 2).join(QLatin1Char('\t'));
            const QString given = parts.mid(4, 2).join(QLatin1Char('\t'));
            if (kept != expected || given != expected)
                stale << QStringLiteral("%1, %2: the reader keeps the text and caret \"%3\", the text gives \"%4\", not \"%5\"")
                             .arg(place, parts.value(1), kept, given, expected);
        } else if (parts.value(0) == QLatin1String("within")) {
            const QString expected = walk.holders.take(parts.value(1));
            if (parts.mid(2).join(QLatin1Char('\t')) != expected)
                stale << QStringLiteral("%1, %2: heard within %3, not %4")
                             .arg(place, parts.value(1), parts.mid(2).join(QLatin1Char(' ')), QString(expected).replace(QLatin1Char('\t'), QLatin1Char(' ')));
        } else if (parts.value(0) == QLatin1String("run")) {
            const QString expected = walk.runs.value(parts.value(1));
            if (parts.mid(2).join(QLatin1Char('\t')) != expected)
                stale << QStringLiteral("%1, %2: the run read as \"%3\", not \"%4\"").arg(place, parts.value(1), parts.mid(2).join(QLatin1Char(' ')), expected);
        }
    }
    const auto counted = [](QStringList findings) {
        findings.removeDuplicates();
        return findings;
    };
    failed << walk.lost();
    for (auto holder = walk.holders.cbegin(); holder != walk.holders.cend(); ++holder)
        failed << QStringLiteral("%1: the listener never said what holds it").arg(holder.key());
    failed << counted(unnamed) << counted(stale) << extra << counted(walk.traps);
    for (const QString &finding : std::as_const(failed))
        qWarning().noquote() << finding; // the whole list, past the length a failure's message keeps
    QVERIFY2(failed.isEmpty(), qPrintable(QStringLiteral("%1 findings, each in a warning above; the first: %2").arg(failed.size()).arg(failed.value(0))));
}

QTEST_MAIN(TestReaderWalk)
#include "tst_readerwalk.moc"
