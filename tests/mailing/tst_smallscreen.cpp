// The program on a screen of 1280 by 720 pixels: the main window opens within it, and every screen
// opened from its navigation bar and every dialog opened as the user reaches it fits the screen and
// shows its headings, labels, buttons, boxes and lists with their texts whole, for an English and a
// German user. The walk runs again on a real window system with a panel, in other fonts and on a
// smaller screen at a larger scale (CMakeLists.txt), where a screen larger than the window scrolls.

#include "mailingfixture.h"

#include "app/childscreen.h"
#include "budget/frmmasterbudget.h"
#include "platform/money.h"
#include "platform/clock.h"
#include "platform/settings.h"
#include "platform/printer.h"
#include "programscreens.h"
#include "report_ui/printdialogs.h"
#include "stationery/richtextcontrol.h"
#include "support/drawntexts.h"
#include "support/pageroom.h"
#include "support/scriptedprompts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QToolBox>
#include <QDockWidget>
#include <QFontInfo>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>
#include <QToolButton>
#include <QWindow>


#include <algorithm>

namespace {

// The widest line of a caption as drawn: a mnemonic's "&" takes no room.
int captionWidth(const QFontMetrics &metrics, const QString &caption, bool mnemonics)
{
    QString shown = caption;
    if (mnemonics) {
        shown.replace(QLatin1String("&&"), QString(QChar(0xfffc)));
        shown.remove(QLatin1Char('&'));
        shown.replace(QChar(0xfffc), QLatin1Char('&'));
    }
    int widest = 0;
    for (const QString &line : shown.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

bool isPlainLabel(const QLabel &label)
{
    if (label.text().isEmpty() || label.wordWrap())
        return false;
    return label.textFormat() == Qt::PlainText || (label.textFormat() == Qt::AutoText && !Qt::mightBeRichText(label.text()));
}

QString labelFault(const QLabel &label)
{
    if (!isPlainLabel(label))
        return {};
    const int room = label.contentsRect().width() - 2 * label.margin() - std::max(0, label.indent());
    const int needed = captionWidth(label.fontMetrics(), label.text(), label.buddy() != nullptr);
    if (needed <= room)
        return {};
    return QStringLiteral("label \"%1\" needs %2 of %3 px").arg(label.text()).arg(needed).arg(room);
}

QString buttonFault(const QAbstractButton &button)
{
    if (button.text().isEmpty())
        return {};
    // A tool button with a picture of its own shows the picture alone; its text is its name.
    if (auto *tool = qobject_cast<const QToolButton *>(&button); tool && !tool->icon().isNull() && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
        return {};
    int needed = captionWidth(button.fontMetrics(), button.text(), true);
    int room = button.width();
    if (qobject_cast<const QCheckBox *>(&button) || qobject_cast<const QRadioButton *>(&button)) {
        needed = button.sizeHint().width();
    } else if (qobject_cast<const QPushButton *>(&button)) {
        QStyleOptionButton option;
        option.initFrom(&button);
        option.text = button.text();
        room = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button).width();
    }
    if (needed <= room)
        return {};

    return QStringLiteral("button \"%1\" needs %2 of %3 px").arg(button.text()).arg(needed).arg(room);
}

// A text box's text needs its whole width inside the frame and margins of the box.
QString lineEditFault(const QLineEdit &edit)
{
    if (edit.displayText().isEmpty() || qobject_cast<const QAbstractSpinBox *>(edit.parentWidget()))
        return {};
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    const QMargins margins = edit.textMargins();
    const int room = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit).width() - margins.left()
                     - margins.right() - 4;
    const int needed = edit.fontMetrics().horizontalAdvance(edit.displayText());
    if (needed <= room)
        return {};
    return QStringLiteral("box \"%1\" needs %2 of %3 px").arg(edit.displayText()).arg(needed).arg(room);
}

// A drop-down list draws its chosen entry within the field beside the arrow: whole, or shortened at
// its end with "…" as Qt shortens a text, never cut off in the middle of a letter.
QString comboFault(QComboBox &combo)
{
    if (combo.isEditable() || combo.currentText().isEmpty())
        return {};
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = false;
    option.currentText = combo.currentText();
    const QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
    const QString entry = combo.currentText();
    for (const DrawnTexts::Text &text : DrawnTexts::of(combo)) {
        const bool whole = text.text == entry;
        const bool shortened = text.text.endsWith(QChar(0x2026)) && text.text.size() > 1 && entry.startsWith(text.text.chopped(1));
        if (!whole && !shortened)
            continue;
        if (text.box.left() >= field.left() - 0.5 && text.box.right() <= field.right() + 1.5)
            return {};
        return QStringLiteral("list \"%1\" drawn from %2 to %3 px in a field from %4 to %5 px")
            .arg(text.text)
            .arg(text.box.left())
            .arg(text.box.right())
            .arg(field.left())
            .arg(field.right() + 1);
    }
    return QStringLiteral("list \"%1\" does not draw its chosen entry").arg(entry);
}

QStringList headingFaults(const QHeaderView &header)
{
    QStringList faults;
    if (header.orientation() != Qt::Horizontal || !header.model())
        return faults;
    const int margin = 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    for (int section = 0; section < header.count(); ++section) {
        if (header.isSectionHidden(section) || header.sectionSize(section) == 0)
            continue;
        const QString heading = header.model()->headerData(section, Qt::Horizontal).toString();
        QFont font = header.font();
        const QVariant own = header.model()->headerData(section, Qt::Horizontal, Qt::FontRole);
        if (own.canConvert<QFont>())
            font = own.value<QFont>();
        const int needed = captionWidth(QFontMetrics(font), heading, false) + margin;
        if (needed > header.sectionSize(section))
            faults << QStringLiteral("heading \"%1\" needs %2 of %3 px").arg(heading).arg(needed).arg(header.sectionSize(section));
    }
    return faults;
}

// Every heading, label and button of the window whose text does not fit the room it is given.
QStringList cutTexts(QWidget &window)
{
    QStringList faults;
    for (QWidget *w : window.findChildren<QWidget *>()) {
        if (!w->isVisibleTo(&window) || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        QString fault;
        if (auto *label = qobject_cast<QLabel *>(w))
            fault = labelFault(*label);
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            fault = buttonFault(*button);
        else if (auto *edit = qobject_cast<QLineEdit *>(w))
            fault = lineEditFault(*edit);
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            fault = comboFault(*combo);
        else if (auto *header = qobject_cast<QHeaderView *>(w))
            faults << headingFaults(*header);
        if (!fault.isEmpty())
            faults << QStringLiteral("%1: %2").arg(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                                             : w->objectName(),
                                                   fault);
    }
    return faults;
}

// Texts that a grid, list or tree draws shortened or over each other.
QStringList gridTextFaults(QWidget &window)
{
    QStringList faults;
    for (QAbstractItemView *view : window.findChildren<QAbstractItemView *>()) {
        if (!view->isVisibleTo(&window))
            continue;
        const QList<DrawnTexts::Text> texts = DrawnTexts::of(*view->viewport());
        for (const DrawnTexts::Text &text : texts)
            if (text.text.contains(QChar(0x2026)))
                faults << QStringLiteral("%1: \"%2\" shortened").arg(view->objectName(), text.text);
        for (qsizetype i = 0; i < texts.size(); ++i) {
            for (qsizetype j = i + 1; j < texts.size(); ++j) {
                const QRectF both = texts[i].box.adjusted(1, 1, -1, -1).intersected(texts[j].box.adjusted(1, 1, -1, -1));
                if (both.height() > 2 && both.width() > 2)
                    faults << QStringLiteral("%1: \"%2\" over \"%3\"").arg(view->objectName(), texts[i].text, texts[j].text);
            }
        }
    }
    return faults;
}

// The window's frame as the window manager draws it. Qt keeps a window's frame margins from when
// it last read them: read while the manager was still reparenting the window (its frame one pixel
// wide), they give a frame smaller than the window itself until the window next moves, however
// long one waits. Such a frame is measured as the main window's, which the same manager draws
// around every window of the program.
QRect measuredFrame(const QWidget &window)
{
    const QRect frame = window.frameGeometry();
    const QRect inside = window.geometry();
    if (frame.contains(inside) || QGuiApplication::platformName() == QLatin1String("offscreen"))
        return frame;
    const QWidget *main = frmMDI::instance();
    if (!main || main == &window || !main->frameGeometry().contains(main->geometry()))
        return frame;
    const QRect mainFrame = main->frameGeometry();
    const QRect mainInside = main->geometry();
    return inside.adjusted(mainFrame.left() - mainInside.left(), mainFrame.top() - mainInside.top(),
                           mainFrame.right() - mainInside.right(), mainFrame.bottom() - mainInside.bottom());
}

// Whether the window fits the screen it opens on and shows its texts whole and apart.
QStringList windowFaults(QWidget &window)
{
    QStringList faults;
    const QRect available = window.screen()->availableGeometry();
    const QRect frame = measuredFrame(window);
    if (!available.contains(frame))
        faults << QStringLiteral("the window takes %1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
    return faults + cutTexts(window) + gridTextFaults(window);
}

// The smallest work area the program serves with large fonts: 1920 by 1080 pixels at twice the
// size, a panel taking 48, in fonts of 120 dpi (a logical 960 by 516 in fonts a quarter larger).
// Qt scales a window by its fonts' dpi as by a larger scale, so in the window's own pixels, in which
// a dialog's least size is measured whatever the run's scale and fonts' dpi, that area is a quarter
// smaller.
constexpr QSize smallestWorkArea(960 * 96 / 120, 516 * 96 / 120);

// A dialog can be made as small as the smallest work area, its frame included: where its pages
// cannot be, they scroll inside it.
QStringList leastSizeFaults(QWidget &window)
{
    QSize least = window.minimumSize();
    if (const QLayout *layout = window.layout(); layout && layout->sizeConstraint() != QLayout::SetNoConstraint)
        least = least.expandedTo(layout->totalMinimumSize());
    const QRect frame = measuredFrame(window);
    const QRect inside = window.geometry();
    least += QSize(frame.width() - inside.width(), frame.height() - inside.height());
    const QSize area = smallestWorkArea;
    if (least.width() <= area.width() && least.height() <= area.height())
        return {};
    return {QStringLiteral("at least %1x%2 with its frame, more than the smallest work area's %3x%4")
                .arg(least.width())
                .arg(least.height())
                .arg(area.width())
                .arg(area.height())};
}

// The window's faults on each page of its tab widgets in turn, every page that can be chosen.
QStringList faultsOnEveryPage(QWidget &window)
{
    QStringList faults = windowFaults(window);
    for (QTabWidget *tabs : window.findChildren<QTabWidget *>()) {
        if (!tabs->isVisibleTo(&window))
            continue;
        const int shown = tabs->currentIndex();
        for (int page = 0; page < tabs->count(); ++page) {
            if (page == shown || !tabs->isTabEnabled(page))
                continue;
            tabs->setCurrentIndex(page);
            QCoreApplication::processEvents();
            for (const QString &fault : windowFaults(window))
                faults << QStringLiteral("%1 \"%2\": %3").arg(tabs->objectName(), tabs->tabText(page), fault);
        }
        tabs->setCurrentIndex(shown);
    }
    faults.removeDuplicates();
    return faults;
}

// A user in Germany: numbers and sorting in German, dates as 05.06.2027, times on the 24-hour clock.
FixedLocalePatterns germanPatterns()
{
    const QLocale german(QStringLiteral("de_DE"));
    QStringList weekdays;
    for (int day = 1; day <= 7; ++day)
        weekdays << german.dayName(day);
    QStringList months;
    for (int month = 1; month <= 12; ++month)
        months << german.monthName(month);
    return FixedLocalePatterns({QStringLiteral("dd.MM.yyyy")}, {QStringLiteral("HH:mm:ss")}, Qt::Monday, weekdays, months);
}

// The program started as the fixture's user, or as a German one (the fixture made without its window loaded).
void startProgram(MailingFixture &f, const FixedLocalePatterns *patterns)
{
    if (patterns)
        LocalePatterns::install(patterns);
    f.db = std::make_unique<CDBConnection>();
    f.window->MDIForm_Load();
    f.prompts.shown.clear();
}

// One leg of the way to a dialog: what the user does in the window reached so far, and the class
// of the window that it opens.
struct RoadLeg
{
    std::function<void(QWidget &)> act;
    const char *opens;
};

// A dialog as the user reaches it from the main window: the data it needs, then leg after leg.
struct DialogRoad
{
    const char *name;
    std::function<void(MailingFixture &, qint32 partyId)> prepare;
    QList<RoadLeg> legs;
};

bool isWindowOf(const QWidget &window, const char *className)
{
    return window.isVisible() && qstrcmp(window.metaObject()->className(), className) == 0;
}

void closeRoadWindow(QWidget &window)
{
    if (auto *dialog = qobject_cast<QDialog *>(&window))
        dialog->reject();
    else
        window.close();
}

// On a real window system, waits until the window manager has mapped, framed and placed a shown
// window (or a while), so that it is measured as the user first sees it.
void waitFramed(QWidget &window)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    // A machine busy with other virtual screens can take seconds to show a window: the wait allows
    // for that (a window that never shows is measured all the same, and fails). It ends once the
    // window is on the screen with its size and the frame of the window manager around it.
    static_cast<void>(QTest::qWaitFor(
        [&window] {
            const QWindow *handle = window.windowHandle();
            return window.isVisible() && handle && handle->isExposed() && !window.geometry().isEmpty();
        },
        30000));
    // The frame: a window the manager leaves unframed keeps a frame equal to its geometry; one that
    // asks for none (the About box) gets none to wait for.
    if (!window.windowFlags().testFlag(Qt::FramelessWindowHint))
        static_cast<void>(QTest::qWaitFor(
            [&window] { return window.frameGeometry() != window.geometry() && window.frameGeometry().contains(window.geometry()); },
            2000));
    // A window larger than the work area is made smaller and pulled within it by the program once
    // framed, which on a machine whose every core is busy takes more than a moment.
    static_cast<void>(QTest::qWaitFor([&window] { return window.screen()->availableGeometry().contains(measuredFrame(window)); }, 10000));
}

void showFramed(QWidget &window)
{
    window.show();
    waitFramed(window);
}

// What is measured of the last window of a road: its faults.
using WindowMeasure = std::function<QStringList(QWidget &)>;

// Takes the legs from the given one on: each leg's act opens a window (a modal dialog or a window
// with a modal loop of its own), which the next leg works in; the last window is measured (by
// faultsOnEveryPage unless told). Every window is closed again; a modal dialog that no leg asked
// for is recorded and closed.
void walkRoad(const QList<RoadLeg> &legs, qsizetype leg, QWidget &from, QStringList &faults, QStringList &path,
              const WindowMeasure &measure = faultsOnEveryPage)
{
    const RoadLeg &step = legs.at(leg);
    bool reached = false;
    path << QString::fromLatin1(step.opens);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (reached)
            return;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (!isWindowOf(*window, step.opens))
                continue;
            reached = true;
            QCoreApplication::processEvents();
            waitFramed(*window);
            if (leg + 1 < legs.size())
                walkRoad(legs, leg + 1, *window, faults, path, measure);
            else
                faults << measure(*window);
            closeRoadWindow(*window);
            return;
        }
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && !path.contains(QString::fromLatin1(modal->metaObject()->className()))) {
            faults << QStringLiteral("%1 opened on the way").arg(QString::fromLatin1(modal->metaObject()->className()));
            closeRoadWindow(*modal);
        }
    });
    watch.start(5);
    step.act(from);
    QCoreApplication::processEvents();
    watch.stop();
    if (!reached)
        faults << QStringLiteral("%1 did not open").arg(QString::fromLatin1(step.opens));
    path.removeLast();
}

// What the user does on the way.
std::function<void(QWidget &)> toolClick(const char *tool)
{
    return [tool](QWidget &) { frmMDI::instance()->abrMDI_ToolClick(QString::fromLatin1(tool)); };
}

std::function<void(QWidget &)> screenTool(const char *screen, const char *tool)
{
    return [screen, tool](QWidget &) {
        frmMDI::instance()->abrMDI_ToolClick(QString::fromLatin1(screen));
        QCoreApplication::processEvents();
        frmMDI::instance()->abrMDI_ToolClick(QString::fromLatin1(tool));
    };
}

template <typename T>
T &roadControl(QWidget &window, const QString &name)
{
    QWidget *scope = &window;
    if (auto *main = qobject_cast<frmMDI *>(&window); main && main->activeScreen())
        scope = main->activeScreen();
    T *found = scope->findChild<T *>(name);
    if (!found)
        qFatal("No control %s", qPrintable(name));
    return *found;
}

std::function<void(QWidget &)> pressButton(const char *button)
{
    return [button](QWidget &window) { roadControl<QAbstractButton>(window, QString::fromLatin1(button)).click(); };
}

std::function<void(QWidget &)> clickLabel(const char *label)
{
    return [label](QWidget &window) {
        auto &link = roadControl<QLabel>(window, QString::fromLatin1(label));
        QTest::mouseClick(&link, Qt::LeftButton, Qt::NoModifier, link.rect().center());
    };
}

std::function<void(QWidget &)> triggerAction(const char *action)
{
    return [action](QWidget &window) { roadControl<QAction>(window, QString::fromLatin1(action)).trigger(); };
}

std::function<void(QWidget &)> onScreen(const char *screen, std::function<void(QWidget &)> then)
{
    return [screen, then](QWidget &window) {
        frmMDI::instance()->abrMDI_ToolClick(QString::fromLatin1(screen));
        QCoreApplication::processEvents();
        then(window);
    };
}

std::function<void(QWidget &)> chooseTab(const char *tabs, int index, std::function<void(QWidget &)> then)
{
    return [tabs, index, then](QWidget &window) {
        roadControl<QTabWidget>(window, QString::fromLatin1(tabs)).setCurrentIndex(index);
        QCoreApplication::processEvents();
        then(window);
    };
}

std::function<void(QWidget &)> clickCellButton(const char *grid, int row, int column)
{
    return [grid, row, column](QWidget &window) {
        auto &view = roadControl<QAbstractItemView>(window, QString::fromLatin1(grid));
        const QRect cell = view.visualRect(view.model()->index(row, column));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(cell.right() - 3, cell.center().y()));
    };
}

std::function<void(QWidget &)> chooseRow(const char *list, int row, std::function<void(QWidget &)> then)
{
    return [list, row, then](QWidget &window) {
        auto &view = roadControl<QAbstractItemView>(window, QString::fromLatin1(list));
        const QModelIndex index = view.model()->index(row, 0, view.rootIndex());
        view.scrollTo(index);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.visualRect(index).center());
        QCoreApplication::processEvents();
        then(window);
    };
}

// The "..." button of the first category's Budget cell in the master budget.
std::function<void(QWidget &)> budgetCellButton()
{
    return [](QWidget &) {
        frmMDI::instance()->abrMDI_ToolClick(QStringLiteral("btnFinances"));
        QCoreApplication::processEvents();
        auto *screen = qobject_cast<frmMasterBudget *>(frmMDI::instance()->activeScreen());
        auto *grid = screen->findChild<QTableView *>(QStringLiteral("vsfBudget"));
        const QRect cell = grid->visualRect(grid->model()->index(0, MasterBudgetModel::Budget));
        for (int x = cell.right(); x > cell.left(); --x) {
            bool onButton = false;
            screen->toolTipAt(QPoint(x, cell.center().y()), &onButton);
            if (onButton) {
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, cell.center().y()));
                return;
            }
        }
    };
}

// The user's own household as a user fills it in: names, Hebrew name, address, phones, e-mail and
// a child to plan for.
void addUsersFamily(MailingFixture &f)
{
    f.c().execute(QStringLiteral("INSERT INTO GroupIDs (MyFamily, Category, Address, City, State, PostalCode, HPhone, Anniversary) "
                                 "VALUES (-1, 'Family', '1250 Pleasant Valley Way', 'West Orange', 'NJ', '07052', '(973) 555-0142', ?)"),
                  {QDate(1998, 12, 20)});
    const qint64 groupId = f.c().lastInsertId();
    const QList<QVariantList> people{{0, "Mr.", "David", "Cohen", "david.cohen@example.com", QDate(1970, 3, 2)},
                                     {1, "Mrs.", "Sarah", "Cohen", "sarah.cohen@example.com", QDate(1972, 12, 28)},
                                     {2, "", "Noa", "Cohen", "", QDate(2014, 6, 5)}};
    for (const QVariantList &person : people)
        f.c().execute(QStringLiteral("INSERT INTO GuestNames (GroupID, Type, GTitle, GFName, GLName, PersonalEMail, Birthday, PMPhone, "
                                     "HebrewName) VALUES (?, ?, ?, ?, ?, ?, ?, '(973) 555-0199', 'נעמה')"),
                      {groupId, person.at(0), person.at(1), person.at(2), person.at(3), person.at(4), person.at(5)});
}

void addExpenseCategory(MailingFixture &f, qint32 partyId)
{
    f.c().execute(QStringLiteral("INSERT INTO ExpenseCategories (PartyID, Category, VendorRequired) VALUES (?, 'Flowers', -1)"), {partyId});
    const qint64 category = f.c().lastInsertId();
    f.c().execute(QStringLiteral("INSERT INTO BusinessPartyAssignments (CategoryID, BusinessID, WorksheetType, Selected, Tax, Tip) "
                                 "VALUES (?, 1, 0, 0, 8, 15)"),
                  {category});
    const qint64 worksheet = f.c().lastInsertId();
    f.c().execute(QStringLiteral("INSERT INTO ExpenseItems (BusinessAssignmentID, Item, Description, Price, Qty, PaidBy) "
                                 "VALUES (?, 'Centerpieces for the tables', 'Roses', ?, 12, 'Parents')"),
                  {worksheet, QVariant::fromValue(*Money::parse(QStringLiteral("85.50")))});
}

void addBusinessJournal(MailingFixture &f, qint32)
{
    f.c().execute(QStringLiteral("INSERT INTO Businesses (BusinessName, IsVisible) VALUES ('Blooming Branches Florist', -1)"));
    f.c().execute(QStringLiteral("INSERT INTO BusinessJournal (BusinessID, EntryDate, Subject, Entry) VALUES (?, ?, 'Call', 'Asked for a quote')"),
                  {f.c().lastInsertId(), QDateTime(QDate(2026, 12, 1), QTime(9, 0))});
}

void addRoleAndBirthday(MailingFixture &f, qint32 partyId)
{
    f.c().execute(QStringLiteral("UPDATE Invitees SET RoleID = 1 WHERE PartyID = ?"), {partyId});
    f.c().execute(QStringLiteral("UPDATE GuestNames SET Birthday = ? WHERE GFName = 'Ann'"), {QDate(1980, 12, 20)});
}

void addLabelSetup(MailingFixture &f, qint32 partyId)
{
    f.labelSetup(partyId, 1);
    f.envelopeSetup(partyId, 1);
}

void addStationery(MailingFixture &f, qint32 partyId)
{
    f.c().execute(QStringLiteral("INSERT INTO StationerySetup (PartyID, StationeryTypeID, DocumentName, Document, MultiplePerPage) "
                                 "VALUES (?, 3, 'Reply card', ?, 0)"),
                  {partyId, QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Please reply by May 1.\\par}")});
}

std::function<void(QWidget &)> stationeryKind(const QString &kind, std::function<void(QWidget &)> then)
{
    return [kind, then](QWidget &window) {
        frmMDI::instance()->abrMDI_ToolClick(QStringLiteral("btnStationery"));
        QCoreApplication::processEvents();
        auto &kinds = roadControl<QComboBox>(window, QStringLiteral("cboEventTypes"));
        const int index = kinds.findText(kind);
        kinds.setCurrentIndex(index);
        emit kinds.activated(index);
        QCoreApplication::processEvents();
        then(window);
    };
}

void addStationeryTable(MailingFixture &f, qint32 partyId)
{
    f.c().execute(QStringLiteral("INSERT INTO StationerySetup (PartyID, StationeryTypeID, DocumentName, Document, MultiplePerPage) "
                                 "VALUES (?, 3, 'Schedule', ?, 0)"),
                  {partyId, QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20\\trowd\\cellx3000\\cellx6000 "
                                           "Ceremony\\cell 10:00\\cell\\row\\pard Reception\\par}")});
}

// The caret into the document's first table, then the Table menu's Properties.
void tablePropertiesOfFirstTable(QWidget &designer)
{
    auto *editor = designer.findChild<RichTextControl *>();
    QTextCursor cursor = editor->textCursor();
    for (QTextFrame *frame : cursor.document()->rootFrame()->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(frame)) {
            editor->setTextCursor(table->cellAt(0, 0).firstCursorPosition());
            break;
        }
    }
    emit roadControl<QMenu>(designer, QStringLiteral("mnuTable")).aboutToShow();
    roadControl<QAction>(designer, QStringLiteral("btnTableProperties")).trigger();
}

const QList<DialogRoad> &dialogRoads()
{
    static const QList<DialogRoad> roads{
        {"add a household", {}, {{screenTool("btnFamilyandFriends", "btnAdd"), "frmAddGuest"}}},
        {"e-mail to family and friends", {}, {{screenTool("btnFamilyandFriends", "btnEMail"), "frmEMail"}}},
        {"add a business", {}, {{screenTool("btnBusinesses", "btnAdd"), "frmAddBusiness"}}},
        {"e-mail to a business", addBusinessJournal, {{screenTool("btnBusinesses", "btnEMail"), "frmEMail"}}},
        {"business journal memo", addBusinessJournal,
         {{onScreen("btnBusinesses", chooseTab("tabAddInfo", 2, clickCellButton("grdJournal", 0, 4))), "frmMemo"}}},
        {"add an event", {}, {{screenTool("btnEvents", "btnAdd"), "frmAddEvent"}}},
        {"menu", {}, {{screenTool("btnEvents", "btnMenu"), "frmMenu"}}},
        {"time line", {}, {{screenTool("btnEvents", "btnTimeLine"), "frmTimeLine"}}},
        {"aliyot assignments", {}, {{onScreen("btnEvents", chooseTab("tabDetails", 2, pressButton("cmdAdd(1)"))), "frmAssignments"}}},
        {"candle lighting assignments", {}, {{onScreen("btnEvents", chooseTab("tabDetails", 3, pressButton("cmdAdd(3)"))), "frmAssignments"}}},
        {"roles and honours assignments", {}, {{onScreen("btnEvents", chooseTab("tabDetails", 5, pressButton("cmdAdd(5)"))), "frmAssignments"}}},
        {"food volunteers' guest pick list", {}, {{onScreen("btnEvents", chooseTab("tabDetails", 4, pressButton("cmdAdd(4)"))), "frmGuestPicklist"}}},
        {"events view options", {}, {{onScreen("btnEvents", clickLabel("lblViewOptions")), "frmViewOptions"}}},
        {"holiday card view options", {}, {{onScreen("btnOccasions", clickLabel("lblViewOptions")), "frmViewOptions"}}},
        {"gifts view options", {}, {{onScreen("btnGiftsReceived", clickLabel("lblViewOptions")), "frmViewOptions"}}},
        {"labels view options", {}, {{onScreen("btnLabels", clickLabel("lblViewOptions")), "frmViewOptions"}}},
        {"add an expense category", {}, {{screenTool("btnFinances", "btnAdd"), "frmEditCategories"}}},
        {"worksheet", addExpenseCategory, {{budgetCellButton(), "frmQuote"}}},
        {"add items to a worksheet", addExpenseCategory, {{budgetCellButton(), "frmQuote"}, {pressButton("cmdButtons(0)"), "frmAddItems"}}},
        {"add a party vendor", addExpenseCategory,
         {{onScreen("btnWeddingPros", chooseRow("tvwVendors", 0, toolClick("btnAdd"))), "frmAddPartyBusiness"}}},
        {"add a thank-you gift", addRoleAndBirthday, {{onScreen("btnGiftsGiven", chooseRow("lstInvitees", 0, toolClick("btnAdd"))), "frmAddThankyouGift"}}},
        {"add a task", {}, {{screenTool("btnCheckLists", "btnAdd"), "frmAddTask"}}},
        {"calendar include options", {}, {{onScreen("btnCalendar", pressButton("cmdInclude")), "frmIncludeOptions"}}},
        {"birthday reminder options", {}, {{onScreen("btnHome", clickLabel("lblOptions(0)")), "frmOverviewOptions"}}},
        {"task reminder options", {}, {{onScreen("btnHome", clickLabel("lblOptions(2)")), "frmOverviewOptions"}}},
        {"birthday history", addRoleAndBirthday, {{onScreen("btnHome", clickLabel("lblHistory(0)")), "frmHistory"}}},
        {"add a holiday card", {}, {{screenTool("btnOccasions", "btnAdd"), "frmAddCard"}}},
        {"report preview", {}, {{screenTool("btnReports", "btnPrint"), "frmPreview"}}},
        {"text export options", {}, {{screenTool("btnReports", "btnPrint"), "frmPreview"}, {triggerAction("miFTextExport"), "frmTextExportOptions"}}},
        {"configure the report's names", {}, {{onScreen("btnReports", pressButton("cmdConfig(0)")), "frmConfigureNames2"}}},
        {"configure the labels' names", addLabelSetup, {{onScreen("btnLabels", pressButton("cmdConfigure")), "frmConfigureNames2"}}},
        {"add a label set-up", addLabelSetup, {{screenTool("btnLabels", "btnAdd"), "frmAddPaperName"}}},
        {"label sheet set-up", addLabelSetup, {{onScreen("btnLabels", pressButton("cmdEditLabels(0)")), "frmPageSetup"}}},
        {"label dimensions", addLabelSetup,
         {{onScreen("btnLabels", pressButton("cmdEditLabels(0)")), "frmPageSetup"}, {pressButton("cmdLabelDimensions"), "frmLabelDimensions"}}},
        {"envelope set-up", addLabelSetup, {{onScreen("btnEnvelopes", pressButton("cmdSetup")), "frmPageSetup"}}},
        {"labels print preview", addLabelSetup, {{screenTool("btnLabels", "btnPrint"), "frmPreview"}}},
        {"stationery print preview", addStationery, {{stationeryKind(QStringLiteral("Parties"), toolClick("btnPrint")), "frmPrintPreview"}}},
        {"stationery designer", addStationery, {{stationeryKind(QStringLiteral("Parties"), pressButton("cmdSetup(0)")), "frmStationeryDesign"}}},
        {"stationery page set-up", addStationery,
         {{stationeryKind(QStringLiteral("Parties"), pressButton("cmdSetup(0)")), "frmStationeryDesign"}, {triggerAction("btnPageSetup"), "frmPageSetup"}}},
        {"insert a table", addStationery,
         {{stationeryKind(QStringLiteral("Parties"), pressButton("cmdSetup(0)")), "frmStationeryDesign"}, {triggerAction("btnInsertTable"), "frmTableDlg"}}},
        {"find", addStationery,
         {{stationeryKind(QStringLiteral("Parties"), pressButton("cmdSetup(0)")), "frmStationeryDesign"}, {triggerAction("btnFind"), "RichTextFindDialog"}}},
        {"paragraph", addStationery,
         {{stationeryKind(QStringLiteral("Parties"), pressButton("cmdSetup(0)")), "frmStationeryDesign"}, {triggerAction("btnParagraph"), "RichTextParagraphDialog"}}},
        {"table properties", addStationeryTable,
         {{stationeryKind(QStringLiteral("Parties"), pressButton("cmdSetup(0)")), "frmStationeryDesign"},
          {tablePropertiesOfFirstTable, "RichTextTableDialog"}}},
        {"about", {}, {{toolClick("btnAbout"), "frmSplash"}}},
        {"new template", addStationery,
         {{stationeryKind(QStringLiteral("Parties"), pressButton("cmdSetup(1)")), "frmStationeryDesign"}, {triggerAction("btnNew"), "frmAddTemplate"}}},
    };
    return roads;
}

// Where a widget lies that does not lie whole within the available area of its screen, or is not
// whole in view in its window; nothing when it does and is.
QString outsideWorkArea(const QWidget &widget, const QString &what)
{
    const QRect available = widget.screen()->availableGeometry();
    const QRect area(widget.mapToGlobal(QPoint()), widget.size());
    if (widget.isVisible() && available.contains(area) && widget.visibleRegion().boundingRect() == widget.rect())
        return {};
    return QStringLiteral("%1 at %2,%3 %4x%5 (%6) in %7,%8 %9x%10")
        .arg(what)
        .arg(area.x())
        .arg(area.y())
        .arg(area.width())
        .arg(area.height())
        .arg(widget.isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"))
        .arg(available.x())
        .arg(available.y())
        .arg(available.width())
        .arg(available.height());
}

// The frame of the window and the given buttons of it that do not lie within the work area,
// waited on for a while: the program may take a moment to pull a window back within the screen.
QStringList outsideWorkArea(QWidget &window, const QList<QWidget *> &buttons)
{
    const auto faults = [&window, &buttons] {
        QStringList found;
        const QRect frame = measuredFrame(window);
        if (!window.screen()->availableGeometry().contains(frame))
            found << QStringLiteral("the window takes %1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
        for (const QWidget *button : buttons) {
            const QString fault = outsideWorkArea(*button, button->objectName().isEmpty() ? button->property("text").toString()
                                                                                      : button->objectName());
            if (!fault.isEmpty())
                found << fault;
        }
        return found;
    };
    static_cast<void>(QTest::qWaitFor([&faults] { return faults().isEmpty(); }, 10000));
    return faults();
}

// Page Setup's OK and Cancel within the work area on each page it shows, and each page filling the
// room the dialog gives it: no more room below its last row than its margin and a line.
QStringList pageSetupButtonsFaults(QWidget &dialog)
{
    auto *tabs = dialog.findChild<QTabWidget *>(QStringLiteral("tabSetup"));
    if (!tabs)
        return {QStringLiteral("no pages")};
    const QList<QWidget *> buttons{dialog.findChild<QPushButton *>(QStringLiteral("cmdButton(0)")),
                                   dialog.findChild<QPushButton *>(QStringLiteral("cmdButton(1)"))};
    if (buttons.contains(nullptr))
        return {QStringLiteral("no OK or Cancel")};
    QStringList faults;
    for (int page = 0; page < tabs->count(); ++page) {
        if (!tabs->isTabEnabled(page) || !tabs->isTabVisible(page))
            continue;
        tabs->setCurrentIndex(page);
        QCoreApplication::processEvents();
        for (const QString &fault : outsideWorkArea(dialog, buttons))
            faults << QStringLiteral("\"%1\": %2").arg(tabs->tabText(page), fault);
        // The window system may take a moment to size the dialog for the page.
        auto *scroller = qobject_cast<QScrollArea *>(tabs->widget(page));
        const auto tooEmpty = [scroller] { return roomBelowLastControl(*scroller) > roomAllowedBelowLastControl(*scroller); };
        static_cast<void>(QTest::qWaitFor([&tooEmpty] { return !tooEmpty(); }, 5000));
        if (tooEmpty())
            faults << QStringLiteral("\"%1\": %2 px empty below its last row (%3 at most), the dialog %4 px high")
                          .arg(tabs->tabText(page))
                          .arg(roomBelowLastControl(*scroller))
                          .arg(roomAllowedBelowLastControl(*scroller))
                          .arg(dialog.height());
    }
    return faults;
}

// Qt's print dialog after "Options >>": grown by its options, it lies within the work area with
// its buttons.
QStringList printOptionsFaults(QWidget &dialog)
{
    QPushButton *options = nullptr;
    for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
        if (button->isVisible() && button->text().startsWith(QLatin1String("&Options")))
            options = button;
    }
    if (!options)
        return {QStringLiteral("no \"Options >>\"")};
    // The user reads the dialog a while before asking for its options: the dialog grows once the
    // program has placed it, when no timer of its placing runs any more.
    static_cast<void>(QTest::qWaitFor(
        [&dialog] {
            const QList<QTimer *> timers = dialog.findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly);
            return std::none_of(timers.cbegin(), timers.cend(), [](const QTimer *timer) { return timer->isActive(); });
        },
        30000));
    const QSize before = dialog.size();
    options->click();
    auto *copies = dialog.findChild<QWidget *>(QStringLiteral("copies"));
    if (!QTest::qWaitFor([&] { return copies && copies->isVisible() && dialog.height() > before.height(); }, 10000))
        return {QStringLiteral("the options did not show")};
    QList<QWidget *> buttons;
    if (auto *box = dialog.findChild<QDialogButtonBox *>())
        for (QAbstractButton *button : box->buttons())
            buttons << button;
    return outsideWorkArea(dialog, buttons);
}

// The program started on the tests' data by a user of the fixture's language, or by a German one:
// a tracked event with its honours, volunteers and candles, an invited household, the user's own
// family and a task of today with a time, long enough to wrap in its calendar day.
struct SmallScreenProgram
{
    explicit SmallScreenProgram(bool german) : language(german ? QStringLiteral("de_DE") : QLocale().name())
    {
        startProgram(f, german ? &germanUser : nullptr);
        registerProgramScreens();
        partyId = f.trackedEvent(QStringLiteral("Noa's Bat Mitzvah Weekend in Jerusalem"));
        f.c().execute(QStringLiteral("UPDATE Parties SET TrackHonors = -1, TrackVolFood = -1, CandleLighting = -1 WHERE PartyID = ?"),
                      {partyId});
        f.household(partyId, QStringLiteral("Ann"), QStringLiteral("Adler"), QStringLiteral("1 Elm St"), QStringLiteral("Albany"));
        addUsersFamily(f);
        f.c().execute(QStringLiteral("INSERT INTO TaskList (PartyID, TaskSubject, Task, DueDate, TimeDue, Done) VALUES (?, ?, ?, ?, ?, 0)"),
                      {partyId, QStringLiteral("David's Bar Mitzvah"), QStringLiteral("Order the flowers"), Clock::current().today(),
                       QTime(11, 0)});
    }

    const DefaultLocale language;
    const FixedLocalePatterns germanUser = germanPatterns();
    MailingFixture f{MailingFixture::MainWindow::NotLoaded};
    qint32 partyId = 0;
};

// The screen of a tool button, opened on a tracked event as the user opens it.
QWidget *openOnTrackedEvent(MailingFixture &f, const QString &button)
{
    registerProgramScreens();
    f.window->setEventID(f.trackedEvent(QStringLiteral("Noa's Bat Mitzvah")));
    showFramed(*f.window);
    f.window->abrMDI_ToolClick(button);
    return f.window->activeScreen();
}

// Event Finances opened on the event as the user opens it, in the window shown framed.
frmMasterBudget *openEventFinances(MailingFixture &f, qint32 partyId)
{
    f.window->setEventID(partyId);
    showFramed(*f.window);
    f.window->abrMDI_ToolClick(QStringLiteral("btnFinances"));
    QCoreApplication::processEvents();
    return qobject_cast<frmMasterBudget *>(f.window->activeScreen());
}

} // namespace

class TestSmallScreen : public QObject
{
    Q_OBJECT

private slots:
    // The test runs on the screen it is about.
    void screenIsSmall() { QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(1280, 720)); }

    // The screens that work on one event carry its picker in their heading band, after the caption.
    void eventPickerInTheBand_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("picker");
        QTest::newRow("gifts received") << "btnGiftsReceived" << "cboParties";
        QTest::newRow("thank-you gifts") << "btnGiftsGiven" << "cboParties";
        QTest::newRow("invitations") << "btnInvite" << "cboParty";
        QTest::newRow("RSVPs") << "btnRSVPs" << "cboParties";
        QTest::newRow("table assignments") << "btnTableAssignments" << "cboParties";
    }
    void eventPickerInTheBand()
    {
        QFETCH(QString, button);
        QFETCH(QString, picker);
        MailingFixture f;
        QWidget *screen = openOnTrackedEvent(f, button);
        QVERIFY(screen);
        QCoreApplication::processEvents();
        QWidget *band = nullptr;
        for (QLabel *label : screen->findChildren<QLabel *>()) {
            if (label->objectName().startsWith(QLatin1String("lblHeader")))
                band = label;
        }
        QVERIFY(band);
        auto *box = screen->findChild<QWidget *>(picker);
        QVERIFY(box);
        const QRect bandArea(band->mapTo(screen, QPoint()), band->size());
        const QRect boxArea(box->mapTo(screen, QPoint()), box->size());
        QVERIFY2(bandArea.contains(boxArea), qPrintable(QStringLiteral("band %1,%2 %3x%4, picker %5,%6 %7x%8")
                                                           .arg(bandArea.x()).arg(bandArea.y()).arg(bandArea.width()).arg(bandArea.height())
                                                           .arg(boxArea.x()).arg(boxArea.y()).arg(boxArea.width()).arg(boxArea.height())));
    }

    // Every "Options" link has one look: 9.75 pt bold and underlined; in the title bar's text colour
    // on a heading band, in the title bar's colour elsewhere.
    void optionsLinkHasOneLook_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("onBand");
        QTest::newRow("events") << "btnEvents" << false;
        QTest::newRow("invitations") << "btnInvite" << true;
        QTest::newRow("RSVPs") << "btnRSVPs" << true;
        QTest::newRow("table assignments") << "btnTableAssignments" << true;
        QTest::newRow("gifts received") << "btnGiftsReceived" << true;
        QTest::newRow("finances") << "btnFinances" << true;
        QTest::newRow("labels") << "btnLabels" << false;
        QTest::newRow("envelopes") << "btnEnvelopes" << false;
        QTest::newRow("card manager") << "btnCardManagement" << false;
        QTest::newRow("holiday card occasions") << "btnOccasions" << false;
    }
    void optionsLinkHasOneLook()
    {
        QFETCH(QString, button);
        QFETCH(bool, onBand);
        MailingFixture f;
        QWidget *screen = openOnTrackedEvent(f, button);
        QVERIFY(screen);
        auto *link = screen->findChild<QLabel *>(QStringLiteral("lblViewOptions"));
        QVERIFY(link);
        QCOMPARE(link->font().pointSizeF(), 9.75);
        QVERIFY(link->font().bold());
        QVERIFY(link->text().contains(QLatin1String("text-decoration:underline")));
        const QColor ink = QApplication::palette().color(QPalette::Active, onBand ? QPalette::HighlightedText : QPalette::Highlight);
        QVERIFY2(link->text().contains(ink.name()), qPrintable(link->text()));
        QCOMPARE(link->parentWidget()->objectName().startsWith(QLatin1String("lblHeader")), onBand);
    }

    void everyScreenWhole_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("german");
        for (const bool german : {false, true}) {
            for (const char *button : {"btnHome", "btnMyFamily", "btnFamilyandFriends", "btnBusinesses", "btnEvents", "btnInvite",
                                       "btnRSVPs", "btnTableAssignments", "btnFinances", "btnWeddingPros", "btnGiftsReceived",
                                       "btnGiftsGiven", "btnCalendar", "btnCheckLists", "btnCardManagement",
                                       "btnOccasions", "btnReports", "btnEnvelopes", "btnLabels", "btnStationery",
                                       "btnBackupAndRestore", "btnOptions", "btnImport"})
                QTest::newRow(qPrintable(german ? QStringLiteral("%1 in German").arg(QLatin1String(button)) : QString::fromLatin1(button)))
                    << QString::fromLatin1(button) << german;
        }
    }
    void everyScreenWhole()
    {
        QFETCH(QString, button);
        QFETCH(bool, german);
        SmallScreenProgram program(german);
        MailingFixture &f = program.f;
        const qint32 partyId = program.partyId;
        f.window->setEventID(partyId);
        showFramed(*f.window);
        f.window->abrMDI_ToolClick(button);
        QWidget *screen = f.window->activeScreen();
        QVERIFY(screen);
        QCoreApplication::processEvents();
        const QStringList faults = faultsOnEveryPage(*f.window);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
    }

    // Every dialog, reached as the user reaches it, fits the screen and shows its texts whole, and
    // can be made small enough for the smallest work area the program serves.
    void everyDialogWhole_data()
    {
        QTest::addColumn<int>("road");
        QTest::addColumn<bool>("german");
        for (const bool german : {false, true}) {
            for (qsizetype i = 0; i < dialogRoads().size(); ++i)
                QTest::newRow(qPrintable(QString::fromLatin1(dialogRoads().at(i).name) + (german ? QStringLiteral(" in German") : QString())))
                    << int(i) << german;
        }
    }
    void everyDialogWhole()
    {
        QFETCH(int, road);
        QFETCH(bool, german);
        const DialogRoad &way = dialogRoads().at(road);
        SmallScreenProgram program(german);
        MailingFixture &f = program.f;
        const qint32 partyId = program.partyId;
        if (way.prepare)
            way.prepare(f, partyId);
        f.window->setEventID(partyId);
        showFramed(*f.window);
        QStringList faults;
        QStringList path;
        walkRoad(way.legs, 0, *f.window, faults, path, [](QWidget &window) { return faultsOnEveryPage(window) + leastSizeFaults(window); });
        for (const QString &message : f.prompts.texts())
            faults << QStringLiteral("message on the way: %1").arg(message);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
    }

    // The events screen opens with every tracking box whole in view, within the work area, without
    // scrolling: in the run's font and in Noto Sans of the same size, whose lines are taller (the
    // desktops that install Noto).
    void eventTrackingBoxesInView_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("the desktop's font") << QString();
        QTest::newRow("Noto Sans") << QStringLiteral("Noto Sans");
    }
    void eventTrackingBoxesInView()
    {
        QFETCH(QString, family);
        const QFont desktops = QApplication::font();
        if (!family.isEmpty()) {
            if (QFontInfo(desktops).family() == family)
                QSKIP("the run's font is this one");
            QFont font = desktops;
            font.setFamilies({family});
            QApplication::setFont(font);
            QCOMPARE(QFontInfo(QApplication::font()).family(), family);
        }
        const auto restore = qScopeGuard([&desktops] { QApplication::setFont(desktops); });
        MailingFixture f;
        QWidget *screen = openOnTrackedEvent(f, QStringLiteral("btnEvents"));
        QVERIFY(screen);
        QCoreApplication::processEvents();
        auto *details = screen->findChild<QScrollArea *>(QStringLiteral("scrDetails"));
        QVERIFY(details);
        const auto faults = [screen, details] {
            QStringList found;
            const QRect shown = details->viewport()->rect();
            for (const char *name : {"chkTrackInvitations", "chkTrackBudget", "chkTrackGifts", "chkTrackHonors", "chkTrackVolFood",
                                     "chkCandleLighting"}) {
                auto *box = screen->findChild<QWidget *>(QString::fromLatin1(name));
                const QRect area(box->mapTo(details->viewport(), QPoint()), box->size());
                if (!shown.contains(area))
                    found << QStringLiteral("%1 at %2..%3 of %4 px").arg(QLatin1String(name)).arg(area.top()).arg(area.bottom()).arg(shown.height());
                const QString outside = outsideWorkArea(*box, QString::fromLatin1(name));
                if (!outside.isEmpty())
                    found << outside;
            }
            return found;
        };
        // The screen shares its room once it is laid out in the window as shown.
        static_cast<void>(QTest::qWaitFor([&faults] { return faults().isEmpty(); }, 5000));
        QVERIFY2(faults().isEmpty(), qPrintable(faults().join(QLatin1String("; "))));
    }

    // Family and Friends cuts a long household name to its list's width on a small screen, where the
    // editors beside it take the rest, keeping its start in view (a Hebrew name's at its right): the
    // user widens the list by keys (Tab from the list to the handle beside it, then Right) until
    // every name shows whole, and a reader is told each name whole all along.
    void householdNamesWhole()
    {
        SmallScreenProgram program(false);
        MailingFixture &f = program.f;
        const QList<std::pair<QString, QString>> names{
            {QString::fromUtf8("Αλέξανδρος"), QString::fromUtf8("Παπαδόπουλος")},
            {QString::fromUtf8("கார்த்திகேயன்"), QString::fromUtf8("சுப்பிரமணியன்")},
            {QStringLiteral("Maximiliane"), QStringLiteral("Wolkenstein-Rodenegg")},
            {QString::fromUtf8("רבקה-מרים"), QString::fromUtf8("בן-דוד-רוטשילד-אשכנזי")},
        };
        for (const auto &[first, last] : names)
            f.household(program.partyId, first, last, QStringLiteral("2 Oak St"), QStringLiteral("Troy"));
        f.window->setEventID(program.partyId);
        showFramed(*f.window);
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        f.window->abrMDI_ToolClick(QStringLiteral("btnFamilyandFriends"));
        QWidget *screen = f.window->activeScreen();
        QVERIFY(screen);
        auto *list = screen->findChild<QAbstractItemView *>(QStringLiteral("lstPGuests"));
        QVERIFY(list);
        QWidget *shown = list->viewport();
        const auto cut = [shown] {
            QStringList found;
            for (const DrawnTexts::Text &text : DrawnTexts::of(*shown)) {
                if (text.text.contains(QChar(0x2026)) || text.box.right() > shown->width() + 0.5)
                    found << text.text;
            }
            return found;
        };
        const auto toldWhole = [list] {
            QStringList found;
            QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(list);
            for (int row = 0; row < list->model()->rowCount(); ++row) {
                const QString entry = list->model()->index(row, 0).data().toString();
                QAccessibleInterface *item = reader ? reader->child(row) : nullptr;
                const QString told = item ? item->text(QAccessible::Name) : QString();
                if (told != entry)
                    found << QStringLiteral("a reader is told \"%1\" of \"%2\"").arg(told, entry);
            }
            return found;
        };
        QVERIFY2(toldWhole().isEmpty(), qPrintable(toldWhole().join(QLatin1String("; "))));
        // The Hebrew name, longer than the narrow list, is drawn from its start (its first word, at
        // its right) within the list. Its runs of letters and marks are drawn as pieces of their own.
        QStringList hebrewPieces;
        bool startDrawn = false;
        for (const DrawnTexts::Text &text : DrawnTexts::of(*shown)) {
            if (!std::any_of(text.text.begin(), text.text.end(), [](QChar c) { return c.script() == QChar::Script_Hebrew; }))
                continue;
            startDrawn = startDrawn || text.text.startsWith(QString::fromUtf8("בן"));
            if (text.box.left() < -0.5 || text.box.right() > shown->width() + 0.5)
                hebrewPieces << QStringLiteral("\"%1\" from %2 to %3 px").arg(text.text).arg(text.box.left()).arg(text.box.right());
        }
        QVERIFY2(startDrawn, "the Hebrew name is not drawn from its start");
        QVERIFY2(hebrewPieces.isEmpty(), qPrintable(QStringLiteral("drawn outside the list %1 px wide: ").arg(shown->width())
                                                    + hebrewPieces.join(QLatin1String(", "))));
        list->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(list->hasFocus());
        QTest::keyClick(list, Qt::Key_Tab);
        QWidget *handle = QApplication::focusWidget();
        QVERIFY2(handle && handle->inherits("QSplitterHandle"),
                 qPrintable(QStringLiteral("Tab from the list reaches %1").arg(handle ? handle->objectName() : QStringLiteral("nothing"))));
        for (int press = 0; press < 200 && !cut().isEmpty(); ++press) {
            const int before = list->width();
            QTest::keyClick(handle, Qt::Key_Right);
            QCoreApplication::processEvents();
            QVERIFY2(list->width() > before, qPrintable(QStringLiteral("the list stays %1 px wide with %2 cut").arg(before).arg(cut().join(QLatin1String(", ")))));
        }
        QVERIFY2(cut().isEmpty(), qPrintable(cut().join(QLatin1String(", "))));
        QVERIFY2(toldWhole().isEmpty(), qPrintable(toldWhole().join(QLatin1String("; "))));

        // Chosen in the list by keys, a household's long names show from their first letters.
        list->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(list->hasFocus());
        QTest::keyClick(list, Qt::Key_Home);
        for (int row = 0; row < list->model()->rowCount() && !list->currentIndex().data().toString().contains(QStringLiteral("Maximiliane")); ++row)
            QTest::keyClick(list, Qt::Key_Down);
        QTRY_COMPARE(screen->findChild<QLineEdit *>(QStringLiteral("txtGName(0)"))->text(), QStringLiteral("Maximiliane"));
        for (const char *name : {"txtGName(0)", "txtGName(1)", "txtGName(2)"}) {
            auto *box = screen->findChild<QLineEdit *>(QLatin1String(name));
            QVERIFY2(box, name);
            if (box->text().isEmpty())
                continue;
            const QList<DrawnTexts::Text> drawn = DrawnTexts::of(*box);
            const auto whole = std::find_if(drawn.begin(), drawn.end(), [box](const DrawnTexts::Text &text) { return text.text == box->text(); });
            QVERIFY2(whole != drawn.end(), qPrintable(QStringLiteral("%1 does not draw \"%2\"").arg(QLatin1String(name), box->text())));
            QVERIFY2(whole->box.left() >= 0, qPrintable(QStringLiteral("%1 shows \"%2\" from %3 px: its start is hidden")
                                                            .arg(QLatin1String(name), box->text()).arg(whole->box.left())));
        }
    }

    // Page Setup, reached as the user reaches it, shows its OK and Cancel within the work area on
    // every page: its pages scroll where the screen is too low for them.
    void pageSetupButtonsInView_data()
    {
        QTest::addColumn<int>("road");
        for (qsizetype i = 0; i < dialogRoads().size(); ++i) {
            if (qstrcmp(dialogRoads().at(i).legs.constLast().opens, "frmPageSetup") == 0)
                QTest::newRow(dialogRoads().at(i).name) << int(i);
        }
    }
    void pageSetupButtonsInView()
    {
        QFETCH(int, road);
        const DialogRoad &way = dialogRoads().at(road);
        SmallScreenProgram program(false);
        MailingFixture &f = program.f;
        if (way.prepare)
            way.prepare(f, program.partyId);
        f.window->setEventID(program.partyId);
        showFramed(*f.window);
        QStringList faults;
        QStringList path;
        walkRoad(way.legs, 0, *f.window, faults, path, pageSetupButtonsFaults);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
    }

    // Qt's print dialog, grown by "Options >>" after it showed, is kept within the work area.
    void printDialogWithOptionsInView()
    {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QSKIP("Qt's print dialog is placed by a window manager: the case runs on a virtual X server");
        SmallScreenProgram program(false);
        MailingFixture &f = program.f;
        f.window->setEventID(program.partyId);
        showFramed(*f.window);
        QStringList faults;
        QStringList path;
        const auto print = [](QWidget &window) {
            QPrinter printer;
            const ReportPrinter settings;
            static_cast<void>(PrintDialogs::current().exec(printer, settings, 1, QString(), &window));
        };
        walkRoad({{print, "QPrintDialog"}}, 0, *f.window, faults, path, printOptionsFaults);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
    }

    // Every page of the navigation bar shows all its buttons whole, and the bar keeps its width
    // from page to page.
    void navigationPagesWhole()
    {
        MailingFixture f;
        registerProgramScreens();
        showFramed(*f.window);
        auto *pages = f.window->findChild<QToolBox *>(QStringLiteral("tbrSlider"));
        auto *bar = f.window->findChild<QDockWidget *>(QStringLiteral("bndSlider"));
        QStringList faults;
        int width = -1;
        for (int page = 0; page < pages->count(); ++page) {
            f.window->ChangeChildBand(page);
            QCoreApplication::processEvents();
            if (width < 0)
                width = bar->width();
            if (bar->width() != width)
                faults << QStringLiteral("%1: the bar is %2 px wide, not %3").arg(pages->itemText(page)).arg(bar->width()).arg(width);
            auto *scroller = qobject_cast<QScrollArea *>(pages->widget(page));
            for (QToolButton *button : pages->widget(page)->findChildren<QToolButton *>()) {
                const QRect area(button->mapTo(scroller->viewport(), QPoint()), button->size());
                if (!scroller->viewport()->rect().contains(area))
                    faults << QStringLiteral("%1: %2 is not whole in view (%3..%4 of %5 px)")
                                  .arg(pages->itemText(page), button->objectName())
                                  .arg(area.top())
                                  .arg(area.bottom())
                                  .arg(scroller->viewport()->height());
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
    }

    // The tip of the day, shown as the program starts, fits the screen and shows its texts whole.
    void tipOfTheDayWhole()
    {
        MailingFixture f(MailingFixture::MainWindow::NotLoaded);
        registerProgramScreens();
        Settings::setText(Settings::Keys::showTipsAtStartup, QStringLiteral("1"));
        f.db = std::make_unique<CDBConnection>();
        showFramed(*f.window);
        QStringList faults;
        QStringList path;
        walkRoad({{[&f](QWidget &) { f.window->MDIForm_Load(); }, "frmTip"}}, 0, *f.window, faults, path);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
    }

    // The worksheet dialog, opened from the master budget's Budget cell in German, fits the screen
    // and shows its item names, amounts, headings, labels and buttons whole.
    // On a real window system the main window's frame lies within the screen's available area once
    // shown, also where the place stored at the last closing lies partly off it.
    void mainWindowFramedWithinTheScreen_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("nothing stored") << QString();
        QTest::newRow("stored below the screen's foot") << QStringLiteral("43,48,1280,736");
        QTest::newRow("stored off the right edge") << QStringLiteral("400,40,1280,600");
        QTest::newRow("stored above the top") << QStringLiteral("30,-20,900,500");
    }
    void mainWindowFramedWithinTheScreen()
    {
        QFETCH(QString, stored);
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QSKIP("windows have no frame here: the case runs on a virtual X server (tst_small_screen_x)");
        MailingFixture f{MailingFixture::MainWindow::NotLoaded};
        if (!stored.isEmpty())
            Settings::setText(Settings::Keys::mainWindowPlace, stored);
        f.window = std::make_unique<frmMDI>(); // placed from what is stored
        f.db = std::make_unique<CDBConnection>();
        f.window->MDIForm_Load();
        showFramed(*f.window);
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        QTRY_VERIFY(f.window->frameGeometry() != f.window->geometry()); // framed by the window manager
        const QRect available = f.window->screen()->availableGeometry();
        const auto where = [&f, &available] {
            const QRect frame = f.window->frameGeometry();
            return QStringLiteral("frame %1,%2 %3x%4 in %5,%6 %7x%8").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
                .arg(available.x()).arg(available.y()).arg(available.width()).arg(available.height());
        };
        QTRY_VERIFY2(available.contains(f.window->frameGeometry()), qPrintable(where()));
    }

    // A dialog the window manager places again once the program has kept it within the screen,
    // its title bar above the work area (as a busy machine's manager may, late), is brought back
    // where the title bar can be reached.
    void dialogPlacedAgainKeptWithinTheScreen()
    {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QSKIP("windows have no frame here: the case runs on a virtual X server (tst_small_screen_x)");
        MailingFixture f{MailingFixture::MainWindow::NotLoaded};
        startProgram(f, nullptr);
        showFramed(*f.window);
        QDialog dialog(f.window.get());
        dialog.resize(300, 200);
        showFramed(dialog);
        const QRect available = dialog.screen()->availableGeometry();
        QTRY_VERIFY(available.contains(dialog.frameGeometry()) && dialog.frameGeometry() != dialog.geometry());
        // Once the program's watch over the new dialog is over.
        auto *watch = dialog.findChild<QTimer *>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(watch);
        QTRY_VERIFY_WITH_TIMEOUT(!watch->isActive(), 40000);
        dialog.setGeometry(QRect(QPoint(dialog.geometry().x(), available.top()), dialog.size()));
        const auto where = [&dialog, &available] {
            const QRect frame = dialog.frameGeometry();
            return QStringLiteral("frame %1,%2 %3x%4 in %5,%6 %7x%8").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
                .arg(available.x()).arg(available.y()).arg(available.width()).arg(available.height());
        };
        QTRY_VERIFY2(available.contains(dialog.frameGeometry()), qPrintable(where()));
    }

    void worksheetDialogWhole()
    {
        const DefaultLocale german(QStringLiteral("de_DE"));
        MailingFixture f;
        registerProgramScreens();
        const qint32 partyId = f.party(QStringLiteral("Hochzeit von Lea und Jonas"), QDate(2027, 6, 5), 2);
        f.c().execute(QStringLiteral("UPDATE Parties SET TrackBudget = -1 WHERE PartyID = ?"), {partyId});
        f.c().execute(QStringLiteral("INSERT INTO ExpenseCategories (PartyID, Category, VendorRequired) VALUES (?, 'Blumen', 0)"),
                      {partyId});
        const qint64 category = f.c().lastInsertId();
        f.c().execute(QStringLiteral("INSERT INTO BusinessPartyAssignments (CategoryID, BusinessID, WorksheetType, Selected, Tax, Tip) "
                                     "VALUES (?, 1, 0, 0, 19, 10)"),
                      {category});
        const qint64 worksheet = f.c().lastInsertId();
        for (const auto &[item, price] : {std::pair{"Blumenschmuck für die Tische", "1000"}, std::pair{"Hochzeitsbogen mit Pfingstrosen", "1250.50"}})
            f.c().execute(QStringLiteral("INSERT INTO ExpenseItems (BusinessAssignmentID, Item, Description, Price, Qty, PaidBy) "
                                         "VALUES (?, ?, 'Rosen', ?, 1, 'Brauteltern')"),
                          {worksheet, QString::fromUtf8(item), QVariant::fromValue(*Money::parse(QString::fromLatin1(price)))});
        frmMasterBudget *screen = openEventFinances(f, partyId);
        QVERIFY(screen);
        auto *grid = screen->findChild<QTableView *>(QStringLiteral("vsfBudget"));
        QVERIFY(grid);
        const QRect cell = grid->visualRect(grid->model()->index(0, MasterBudgetModel::Budget));
        QPoint button;
        for (int x = cell.right(); x > cell.left() && button.isNull(); --x) {
            bool onButton = false;
            screen->toolTipAt(QPoint(x, cell.center().y()), &onButton);
            if (onButton)
                button = QPoint(x, cell.center().y());
        }
        QVERIFY(!button.isNull());
        QStringList faults;
        bool opened = false;
        ModalHandler handler([&](QDialog &dialog) {
            opened = true;
            QCoreApplication::processEvents();
            waitFramed(dialog);
            if (const QRect frame = measuredFrame(dialog); !dialog.screen()->availableGeometry().contains(frame))
                faults << QStringLiteral("the dialog reaches beyond the screen: %1,%2 %3x%4")
                              .arg(frame.x())
                              .arg(frame.y())
                              .arg(frame.width())
                              .arg(frame.height());
            faults << cutTexts(dialog);
            for (const DrawnTexts::Text &text : DrawnTexts::of(*dialog.findChild<QTableView *>(QStringLiteral("vsfItems"))->viewport()))
                if (text.text.contains(QChar(0x2026)))
                    faults << QStringLiteral("cell \"%1\" shortened").arg(text.text);
        });
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, button);
        QVERIFY(opened);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
    }

    // Home's month shows its seven columns whole, the last one (Saturday where the week starts on
    // Sunday) too: the links and counts beside it break over lines where the window is narrow, and
    // show every line.
    // The same in a window as small as the smallest work area with large fonts.
    void homeMonthWhole_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("smallest");
        for (const bool smallest : {false, true}) {
            for (const char *name : {"en_US", "ja_JP", "fa_IR"})
                QTest::newRow(qPrintable(QString::fromLatin1(name) + (smallest ? QStringLiteral(", smallest work area") : QString())))
                    << QString::fromLatin1(name) << smallest;
        }
    }
    void homeMonthWhole()
    {
        QFETCH(QString, locale);
        QFETCH(bool, smallest);
        const DefaultLocale user(locale);
        SmallScreenProgram program(false);
        MailingFixture &f = program.f;
        showFramed(*f.window);
        if (smallest) {
            const QSize frame = measuredFrame(*f.window).size() - f.window->size();
            f.window->resize(smallestWorkArea - frame);
            QTRY_COMPARE(measuredFrame(*f.window).size(), smallestWorkArea);
        }
        f.window->abrMDI_ToolClick(QStringLiteral("btnHome"));
        QCoreApplication::processEvents();
        auto *month = f.window->activeScreen()->findChild<QCalendarWidget *>(QStringLiteral("mvwCalendar"));
        QVERIFY(month);
        auto *days = month->findChild<QTableView *>();
        QVERIFY(days);
        QCOMPARE(days->viewport()->visibleRegion().boundingRect(), days->viewport()->rect());
        for (const QLabel *label : f.window->activeScreen()->findChildren<QLabel *>()) {
            if (label->isVisible() && label->wordWrap())
                QVERIFY2(label->heightForWidth(label->width()) <= label->height(), qPrintable(label->text()));
        }
    }

    // Event Finances with the widest amounts of a locale of wide figures: the budget grid fits the
    // window beside the navigation bar, without a sideways scroll bar, every amount and heading
    // whole, and it opens at its start.
    void eventFinancesWholeInWideFigures_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qint64>("most"); // ten-thousandths
        QTest::newRow("fa_IR, seven digits") << "fa_IR" << qint64(99999990000);
        QTest::newRow("ar_KW, six digits and three decimals") << "ar_KW" << qint64(9999999990);
    }
    void eventFinancesWholeInWideFigures()
    {
        QFETCH(QString, locale);
        QFETCH(qint64, most);
        const DefaultLocale user(locale);
        SmallScreenProgram program(false);
        MailingFixture &f = program.f;
        // seven digits on a category's lines, eight in the totals
        const QList<std::pair<const char *, QVariantList>> categories{{"Catering", {most, most, 0}},
                                                                      {"Photography and Video", {most, 0, 0}}};
        for (const auto &[category, amounts] : categories)
            f.c().execute(QStringLiteral("INSERT INTO ExpenseCategories (PartyID, Category, VendorRequired, Budget, Actual, PaymentsMade) "
                                         "VALUES (?, ?, -1, ?, ?, ?)"),
                          QVariantList{program.partyId, QString::fromLatin1(category)} + amounts);
        frmMasterBudget *screen = openEventFinances(f, program.partyId);
        QVERIFY(screen);
        auto *grid = screen->findChild<QTableView *>(QStringLiteral("vsfBudget"));
        QVERIFY(grid);
        QCOMPARE(grid->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(grid->viewport()->visibleRegion().boundingRect(), grid->viewport()->rect());
        const QStringList headings = headingFaults(*grid->horizontalHeader());
        QVERIFY2(headings.isEmpty(), qPrintable(headings.join(QLatin1String("; "))));
        QStringList figures = gridTextFaults(*screen);
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            for (int column = MasterBudgetModel::Budget; column <= MasterBudgetModel::OverUnder; ++column) {
                const QModelIndex cell = grid->model()->index(row, column);
                const bool button = MasterBudgetModel::hasButton(column) && !screen->model().isTotalsRow(row);
                const int needed = grid->sizeHintForIndex(cell).width() + (button ? frmMasterBudget::buttonWidth() : 0);
                if (needed > grid->columnWidth(column))
                    figures << QStringLiteral("%1 needs %2 of %3 px").arg(cell.data().toString()).arg(needed).arg(grid->columnWidth(column));
            }
        }
        QVERIFY2(figures.isEmpty(), qPrintable(figures.join(QLatin1String("; "))));
        QVERIFY(grid->viewport()->rect().contains(grid->visualRect(grid->model()->index(0, MasterBudgetModel::Category))));
    }
};

QTEST_MAIN(TestSmallScreen)

#include "tst_smallscreen.moc"
