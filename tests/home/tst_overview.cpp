/*
 * Opens the home page over an OverviewDb whose today is fixed, and checks its counters, panels,
 * month view, links and keyboard order. A test writes rows, reminder windows and locale patterns
 * first and then calls load(), which reads them and also adds the birthday and anniversary rows
 * that are due. Later changes show only after home() or after a panel reloads, and several tests
 * use that to tell what was reread. Dialogs and prompts are recorded by the fixture, so the tests
 * compare lists of calls and texts.
 */
#include "overviewfixture.h"

#include "app/mainwindowtables.h"
#include "events/model/eventsgridmodel.h"
#include "home/model/reminders.h"
#include "platform/module3.h"
#include "support/drawntexts.h"
#include "support/fulldisk.h"
#include "support/localetyping.h"
#include "support/scriptedprompts.h"
#include "support/testsupport.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QCalendarWidget>
#include <QSet>
#include <QStyledItemDelegate>
#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <QImage>
#include <QTextCharFormat>
#include <QFontDatabase>
#include <QHeaderView>
#include <QStyle>
#include <QScopeGuard>

#include <QTableView>
#include <QToolButton>
#include <QSpinBox>
#include <QTest>

#include <utility>
#include <QTreeView>

namespace {

// Today is Saturday 12 December 2026, 10:00.
enum class CountFixture { Empty, OneOfEach, GuestOfAndHidden, HouseholdsOnce, EventsAndCards, Tasks, TwoMonthWindow, OneYearWindow, CardsWithoutHouseholds,
                          TodaysCards, PersonWithoutHousehold };

// Writes one of the database states that counters_data() pairs with expected texts. It only adds
// rows and settings and deletes none, so two fixtures can be laid over each other, as
// homePageWritesOneDigitSystem() does with OneOfEach and Tasks. It has to run before the page is
// loaded.
void writeCountFixture(OverviewDb &db, CountFixture which)
{
    const QDate today = db.today();
    const auto business = [&](bool visible) {
        db.c.execute(QStringLiteral("INSERT INTO Businesses (BusinessName, IsVisible) VALUES ('Shop', ?)"), {visible});
        // The arguments are evaluated before this statement runs, so lastInsertId() is still the
        // ID of the business inserted just above. Any insert put between the two would attach the
        // contact to the wrong row.
        db.c.execute(QStringLiteral("INSERT INTO BusinessContacts (BusinessID, ContactName) VALUES (?, 'Sue')"), {db.c.lastInsertId()});
    };
    switch (which) {
    case CountFixture::Empty: break;
    case CountFixture::OneOfEach:
        db.person(db.household(), 0, QString(), QStringLiteral("Ann"), QStringLiteral("Adler"));
        business(true);
        break;
    // Only Ann and Bob count, giving 1 family and 2 individuals. The person flagged by the last
    // argument is a placeholder, the second household has nobody in it, and the hidden business
    // takes its contact out of the count too.
    case CountFixture::GuestOfAndHidden: {
        const qint32 h = db.household();
        db.person(h, 0, QString(), QStringLiteral("Ann"), QStringLiteral("Adler"));
        db.person(h, 1, QString(), QStringLiteral("Bob"), QStringLiteral("Adler"));
        db.person(h, 0, QString(), QStringLiteral("Guest"), QStringLiteral("Of"), QString(), QString(), true);
        db.household();
        business(false);
        break;
    }
    // Four households give 2 families and 4 individuals. The three Adlers are one family, the
    // household holding just a placeholder and the one whose names are blank count for nothing,
    // and Dana counts without her placeholder guest.
    case CountFixture::HouseholdsOnce: {
        const qint32 family = db.household();
        for (const char *first : {"Ann", "Bob", "Cy"})
            db.person(family, 0, QString(), QString::fromLatin1(first), QStringLiteral("Adler"));
        db.person(db.household(), 1, QString(), QStringLiteral("Guest"), QStringLiteral("Of"), QString(), QString(), true);
        db.person(db.household(), 0, QStringLiteral("Dr."), QStringLiteral("  "), QString());
        const qint32 withGuest = db.household();
        db.person(withGuest, 0, QString(), QStringLiteral("Dana"), QStringLiteral("Dayan"));
        db.person(withGuest, 1, QString(), QStringLiteral("Guest"), QStringLiteral("Of"), QString(), QString(), true);
        break;
    }
    // With GroupID Null there is no household to count, yet the person is still an individual: 1
    // family and 2 individuals.
    case CountFixture::PersonWithoutHousehold:
        db.person(db.household(), 0, QString(), QStringLiteral("Ann"), QStringLiteral("Adler"));
        db.c.execute(QStringLiteral("INSERT INTO GuestNames (GroupID, Type, GFName, GLName) VALUES (NULL, 0, 'Lone', 'Levi')"));
        break;
    // For events only tomorrow's lies in the next 30 days, and the one in 31 days raises the total
    // to 2; today's, yesterday's and the undated one are left out. Holiday cards differ, since
    // today's occasion does count: 2 are due (days 0 and 2) and 3 in total with the one in 120
    // days.
    case CountFixture::EventsAndCards: {
        db.c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName, [Date]) VALUES (13, 'Today', ?), (13, 'Tomorrow', ?), "
                                    "(13, 'In 31 days', ?), (13, 'Undated', NULL), (13, 'Yesterday', ?)"),
                     {today, today.addDays(1), today.addDays(31), today.addDays(-1)});
        for (const auto &[name, day] : {std::pair{"Hanukkah", 2}, std::pair{"Passover", 120}, std::pair{"Today's", 0}})
            db.cardHousehold(db.occasion(QString::fromLatin1(name), today.addDays(day)), true);
        db.occasion(QStringLiteral("No households yet"), today.addDays(3)); // the panel lists it not, nor counts it
        break;
    }
    // Two tasks fall in the next 30 days: today's and tomorrow's, although the latter is done.
    // Past due is only the open one of yesterday; the done one, the undated one and the one in 31
    // days appear in neither figure.
    case CountFixture::Tasks:
        db.task(QStringLiteral("today"), today);
        db.task(QStringLiteral("tomorrow, done"), today.addDays(1), true);
        db.task(QStringLiteral("yesterday, done"), today.addDays(-1), true);
        db.task(QStringLiteral("yesterday"), today.addDays(-1));
        db.task(QStringLiteral("undated"), QVariant());
        db.task(QStringLiteral("in 31 days"), today.addDays(31));
        break;
    // Unit 2 is months, and a month counts as 31 days whatever the calendar says, so 2 months
    // reach day 62 and leave out day 63. The occasion sits on day 62 to prove that the same limit
    // holds for cards.
    case CountFixture::TwoMonthWindow:
        db.setWindow("Tasks", 2, 2, 0, 1);
        db.setWindow("GCard", 2, 2, 0, 1);
        db.task(QStringLiteral("62 days"), today.addDays(62));
        db.task(QStringLiteral("63 days"), today.addDays(63));
        db.cardHousehold(db.occasion(QStringLiteral("62 days"), today.addDays(62)), true);
        break;
    case CountFixture::CardsWithoutHouseholds:
        db.occasion(QStringLiteral("Hanukkah"), today.addDays(2));
        break;
    case CountFixture::TodaysCards:
        db.cardHousehold(db.occasion(QStringLiteral("Hanukkah"), today), true);
        break;
    // Unit 4 is years of 365 days. The task on day 366 is outside, and so is the occasion, which
    // therefore adds to the total but not to the cards due.
    case CountFixture::OneYearWindow:
        db.setWindow("Tasks", 1, 4, 0, 1);
        db.setWindow("GCard", 1, 4, 0, 1);
        db.task(QStringLiteral("365 days"), today.addDays(365));
        db.task(QStringLiteral("366 days"), today.addDays(366));
        db.cardHousehold(db.occasion(QStringLiteral("366 days"), today.addDays(366)), true);
        break;
    }
}

// Reads the four counter labels in the order the expected lists use: families and businesses,
// events, tasks, holiday cards.
QStringList overviewCounters(frmOverview &page)
{
    QStringList out;
    for (int i = 0; i < 4; ++i)
        out << homeControl<QLabel>(page, QStringLiteral("lblCount(%1)").arg(i))->text();
    return out;
}

} // namespace

class OverviewTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row names a fixture, the four counter texts and the size of the holiday card panel. The
    // fixture travels as an int and is cast back in counters(). The wording is uneven and is
    // compared as it is: families, individuals, businesses and cards have a singular, while "1
    // events" and "1 Tasks" do not.
    void counters_data()
    {
        QTest::addColumn<int>("fixture");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("cardsListed"); // the holiday card panel's occasions: as many as the counter's
        // These are the texts for nothing to report. The 30 days and 2 months come from the
        // windows in force when a fixture sets none itself, so the fixtures that call setWindow()
        // spell out their own texts.
        const QString noTasks = QStringLiteral("0 Tasks in the next 30 days\r\n0 Tasks are past due");
        const QString noCards = QStringLiteral("0 Holiday Cards due in the next 2 months\r\n0 Total Upcoming");
        const QString noEvents = QStringLiteral("0 events in the next 30 days\r\n0 Total Upcoming");
        QTest::newRow("nothing") << int(CountFixture::Empty)
                                 << QStringList{"0 Families / 0 Individuals\r\n0 Businesses / 0 Business Contacts", noEvents, noTasks, noCards}
                                 << 0;
        QTest::newRow("one of each: singulars")
            << int(CountFixture::OneOfEach)
            << QStringList{"1 Family / 1 Individual\r\n1 Business / 1 Business Contact", noEvents, noTasks, noCards} << 0;
        QTest::newRow("Guest Of, a household without a name, hidden business")
            << int(CountFixture::GuestOfAndHidden)
            << QStringList{"1 Family / 2 Individuals\r\n0 Businesses / 0 Business Contacts", noEvents, noTasks, noCards} << 0;
        QTest::newRow("a household counted once, one of placeholders or blank names not at all")
            << int(CountFixture::HouseholdsOnce)
            << QStringList{"2 Families / 4 Individuals\r\n0 Businesses / 0 Business Contacts", noEvents, noTasks, noCards} << 0;
        QTest::newRow("a person without a household counts, no family for it")
            << int(CountFixture::PersonWithoutHousehold)
            << QStringList{"1 Family / 2 Individuals\r\n0 Businesses / 0 Business Contacts", noEvents, noTasks, noCards} << 0;
        QTest::newRow("events today and holiday cards")
            << int(CountFixture::EventsAndCards)
            << QStringList{"0 Families / 0 Individuals\r\n0 Businesses / 0 Business Contacts",
                           "1 events in the next 30 days\r\n2 Total Upcoming", noTasks,
                           "2 Holiday Cards due in the next 2 months\r\n3 Total Upcoming"}
            << 2; // today's occasion among them
        QTest::newRow("tasks: today's among the next days, a done one never past due")
            << int(CountFixture::Tasks)
            << QStringList{"0 Families / 0 Individuals\r\n0 Businesses / 0 Business Contacts", noEvents,
                           "2 Tasks in the next 30 days\r\n1 Tasks are past due", noCards}
            << 0;
        QTest::newRow("2 months count 62 days")
            << int(CountFixture::TwoMonthWindow)
            << QStringList{"0 Families / 0 Individuals\r\n0 Businesses / 0 Business Contacts", noEvents,
                           "1 Tasks in the next 2 months\r\n0 Tasks are past due",
                           "1 Holiday Card due in the next 2 months\r\n1 Total Upcoming"}
            << 1;
        QTest::newRow("1 year counts 365 days")
            << int(CountFixture::OneYearWindow)
            << QStringList{"0 Families / 0 Individuals\r\n0 Businesses / 0 Business Contacts", noEvents,
                           "1 Tasks in the next 1 year\r\n0 Tasks are past due",
                           "0 Holiday Cards due in the next 1 year\r\n1 Total Upcoming"}
            << 0;
        // The same occasion appears in two rows of this table with opposite results: on day 2 with
        // a household it is counted, here on day 2 without one it is not.
        QTest::newRow("an occasion without households is neither listed nor counted")
            << int(CountFixture::CardsWithoutHouseholds)
            << QStringList{"0 Families / 0 Individuals\r\n0 Businesses / 0 Business Contacts", noEvents, noTasks, noCards} << 0;
        QTest::newRow("today's occasion is listed and counted")
            << int(CountFixture::TodaysCards)
            << QStringList{"0 Families / 0 Individuals\r\n0 Businesses / 0 Business Contacts", noEvents, noTasks,
                           "1 Holiday Card due in the next 2 months\r\n1 Total Upcoming"}
            << 1;
    }
    void counters()
    {
        QFETCH(int, fixture);
        QFETCH(QStringList, texts);
        QFETCH(int, cardsListed);
        OverviewDb db;
        // The rows have to be there before load(), which computes the counters and fills the
        // panel. The caption check after it ties the panel's list to the number in the counter.
        writeCountFixture(db, CountFixture(fixture));
        QCOMPARE(overviewCounters(db.load()), texts);
        QCOMPARE(db.caption("szrUpGreetingCards"), QStringLiteral("Upcoming Holiday Card Occasions (%1)").arg(cardsListed));
    }

    // Each link is heard as a link, named by what it opens: four "Options" links are four names.
    void linksAreHeardByWhatTheyOpen()
    {
        OverviewDb db;
        frmOverview &page = db.load();
        QStringList names;
        // Keeps the labels that act as links and take the focus. The class is tested by its name,
        // so its declaration is not needed here. Labels without focus, such as plain text and the
        // pictures beside the links, are skipped, because they would repeat or lack a name.
        for (QLabel *label : page.findChildren<QLabel *>()) {
            if (!label->objectName().startsWith(QLatin1String("lbl")) || label->focusPolicy() == Qt::NoFocus
                || !label->inherits("HomeLink"))
                continue;
            QAccessibleInterface *heard = QAccessible::queryAccessibleInterface(label);
            // A screen reader needs the role to announce a link and the press action to open it,
            // so both are checked along with the name.
            QCOMPARE(heard->role(), QAccessible::Link);
            QVERIFY(heard->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
            names << heard->text(QAccessible::Name);
        }
        for (const char *name : {"Upcoming Events Options", "Upcoming Birthdays Options", "Upcoming Birthdays View History",
                                 "Upcoming Events View Details", "Families and Businesses"})
            QVERIFY2(names.contains(QLatin1String(name)), qPrintable(names.join(QLatin1String(", "))));
        // A set drops duplicates, so equal sizes mean that no two links share a name. Two links
        // both heard as "Options" would make the set smaller than the list.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
    }

    // Tab runs over the page from top left to bottom right: the links, the month, then each panel's
    // links before its grid ("View Details" waits for an event).
    void tabFollowsThePage()
    {
        OverviewDb db;
        frmOverview &page = db.load();
        QApplication::setActiveWindow(&page);
        // Without an active window focusWidget() is null, and the loop below would end at once
        // with an empty list.
        QVERIFY(QTest::qWaitForWindowActive(&page));
        page.findChild<QWidget *>(QStringLiteral("lblLink(0)"))->setFocus();
        QStringList visited;
        // Three things end the walk besides reaching grdBDays: no widget has the focus, a name
        // comes round again, or 80 stops have been made. The last one keeps a broken tab order
        // from looping for ever.
        while (QApplication::focusWidget() && !visited.contains(QApplication::focusWidget()->objectName()) && visited.size() < 80) {
            visited << QApplication::focusWidget()->objectName();
            if (visited.last() == QLatin1String("grdBDays"))
                break; // Ctrl+Tab turns the page of the tabs holding it
            // Ctrl+Tab passes a grid whole.
            const bool grid = qobject_cast<QAbstractItemView *>(QApplication::focusWidget());
            // Within an item view plain Tab moves from cell to cell, so the walk would get stuck
            // in the first grid with rows. The Ctrl modifier makes the view let go of the focus.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, grid ? Qt::ControlModifier : Qt::NoModifier);
        }
        // The numbers in the names are control indexes and not the page's order: lblOptions(4)
        // belongs to the events, 2 to the tasks, 1 to the anniversaries and 0 to the birthdays.
        // Moving a panel changes this list even though its indexes stay the same.
        const QStringList expected{QStringLiteral("lblLink(0)"), QStringLiteral("lblLink(1)"), QStringLiteral("lblLink(2)"),
                                   QStringLiteral("lblLink(3)"), QStringLiteral("lblLink(4)"), QStringLiteral("lblLink(5)"),
                                   QStringLiteral("qt_calendar_calendarview"), QStringLiteral("lblOptions(4)"), QStringLiteral("grdEvents"),
                                   QStringLiteral("cboTaskFilter"), QStringLiteral("lblOptions(2)"), QStringLiteral("grdTasks"),
                                   QStringLiteral("lblHistory(1)"), QStringLiteral("lblOptions(1)"), QStringLiteral("grdAnniversaries"),
                                   QStringLiteral("qt_tabwidget_tabbar"), QStringLiteral("lblHistory(0)"), QStringLiteral("lblOptions(0)"),
                                   QStringLiteral("grdBDays")};
        QCOMPARE(visited, expected);
    }

    void monthView_data()
    {
        QTest::addColumn<int>("localeFirst");
        QTest::addColumn<int>("weekStarts");
        QTest::newRow("Sunday") << int(Qt::Sunday) << int(Qt::Sunday);
        QTest::newRow("Monday") << int(Qt::Monday) << int(Qt::Monday);
        QTest::newRow("Saturday") << int(Qt::Saturday) << int(Qt::Saturday);
    }
    void monthView()
    {
        QFETCH(int, localeFirst);
        QFETCH(int, weekStarts);
        OverviewDb db;
        // The patterns, which carry the first day of the week, have to be set before load() builds
        // the calendar. The date format is the same for the three rows, so only the first day
        // varies.
        db.patterns = FixedLocalePatterns({QStringLiteral("M/d/yyyy")}, {QStringLiteral("h:mm:ss tt")}, Qt::DayOfWeek(localeFirst));
        auto *calendar = homeControl<QCalendarWidget>(db.load(), QStringLiteral("mvwCalendar"));
        QCOMPARE(int(calendar->firstDayOfWeek()), weekStarts);
        QCOMPARE(calendar->selectedDate(), db.today());
        QCOMPARE(calendar->monthShown(), 12);
        QCOMPARE(calendar->yearShown(), 2026);
    }

    // Every figure the home page shows (counts, dates, times, days until, the month's days) is in
    // the digits of the user's locale, and the month's weekday headings are names that fit.
    void homePageWritesOneDigitSystem_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("headings");
        // at the month's own width "Mon" and "دوشنبه" would be cut (weekdayHeadingsWhole measures it):
        // English's single letters repeat (S M T W T F S), so its short names show, made smaller;
        // Persian's tell the days apart
        QTest::newRow("en_US") << "en_US" << int(QCalendarWidget::ShortDayNames);
        QTest::newRow("fa_IR") << "fa_IR" << int(QCalendarWidget::SingleLetterDayNames);
    }
    // Collects the texts of labels, group boxes, tabs and grid cells into one list and then checks
    // the digits of each. The rows written first are chosen so that counts, dates, a time and days
    // until an event are all on the page.
    void homePageWritesOneDigitSystem()
    {
        QFETCH(QString, locale);
        QFETCH(int, headings);
        // A default-constructed QLocale is a copy of the default at that moment, so this one has
        // to be taken before setDefault() and "user" below after it. The scope guard restores the
        // default even when a failed check returns early.
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
        const QLocale user;
        OverviewDb db;
        // The patterns are derived from the locale under test, with Qt's format converted to the
        // notation the fixture takes. Fixed patterns would put the wrong order and separators into
        // a Persian page.
        db.patterns = FixedLocalePatterns({Module3::fromQtFormat(user.dateFormat(QLocale::ShortFormat))},
                                          {Module3::fromQtFormat(user.timeFormat(QLocale::LongFormat))}, user.firstDayOfWeek());
        for (const CountFixture rows : {CountFixture::OneOfEach, CountFixture::Tasks})
            writeCountFixture(db, rows);
        // The picnic brings a time of day onto the page, which neither of the two fixtures above
        // has.
        db.c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName, [Date], [Time]) VALUES (13, 'Picnic', ?, ?)"),
                     {db.today().addDays(3), QTime(18, 30)});
        db.cardHousehold(db.occasion(QStringLiteral("Hanukkah"), db.today().addDays(2)), true);
        db.birthdayRow(db.bornOn(QDate(1970, 12, 20)), QDate(2026, 12, 20));
        frmOverview &home = db.load();
        QStringList texts;
        for (const QLabel *label : home.findChildren<QLabel *>())
            texts << label->text();
        for (const QGroupBox *box : home.findChildren<QGroupBox *>())
            texts << box->title();
        for (const QTabWidget *tabs : home.findChildren<QTabWidget *>())
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i);
        // Used where a view's delegate is not a QStyledItemDelegate and so offers no
        // displayText(). The raw data alone would not do, because numbers and dates become text,
        // and get their digits, only in the delegate.
        const QStyledItemDelegate plain; // how a delegate of Qt's own writes a value
        for (const QAbstractItemView *view : home.findChildren<QAbstractItemView *>()) {
            // each cell as its delegate draws it
            const QAbstractItemModel *model = view->model();
            // A view may have no model yet; testing the pointer in the loop condition skips it.
            for (int row = 0; model && row < model->rowCount(); ++row) {
                for (int column = 0; column < model->columnCount(); ++column) {
                    const QModelIndex index = model->index(row, column);
                    const auto *delegate = qobject_cast<const QStyledItemDelegate *>(view->itemDelegateForIndex(index));
                    texts << (delegate ? delegate : &plain)->displayText(index.data(), view->locale());
                }
            }
        }
        for (const QString &text : std::as_const(texts))
            QVERIFY2(LocaleTyping::inLocaleDigits(text), qPrintable(text));
        // Guards against an empty success: with no digit anywhere the loop above would pass too.
        // The Unicode option is needed because \d otherwise matches only 0 to 9 and would miss
        // Persian digits.
        QVERIFY(texts.join(QString()).contains(QRegularExpression(QStringLiteral("\\d"), QRegularExpression::UseUnicodePropertiesOption)));
        auto *calendar = homeControl<QCalendarWidget>(home, QStringLiteral("mvwCalendar"));
        QCOMPARE(int(calendar->horizontalHeaderFormat()), headings);
    }

    // The month's weekday headings are drawn whole in the interface fonts families have (the
    // suite's, Noto Sans, GNOME's Cantarell): the locale's short names where each fits the room its
    // cell gives text, the narrow ones only where one does not, never a name cut to "…".
    void weekdayHeadingsWhole_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("font");
        // Three fonts times five locales give 15 rows. The empty name stands for the font the
        // suite already uses and leaves the application font alone.
        for (const char *font : {"", "Noto Sans", "Cantarell"}) {
            for (const char *locale : {"en_US", "de_DE", "fr_FR", "fa_IR", "ja_JP"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(locale), QLatin1String(*font ? font : "suite font"))))
                    << QString::fromLatin1(locale) << QString::fromLatin1(font);
        }
    }
    // Records the texts the calendar actually paints, assigns them to the seven heading cells by
    // position, and works out from font and cell width whether short names would have fitted. The
    // calendar's chosen heading format must agree with that result.
    void weekdayHeadingsWhole()
    {
        QFETCH(QString, locale);
        QFETCH(QString, font);
        const QFont interfaceFont = QApplication::font();
        const QLocale before;
        // Both the application font and the default locale are global, so they are put back on
        // every way out, including a failed check. Otherwise later tests would measure with the
        // wrong font.
        const auto restore = qScopeGuard([&] {
            QApplication::setFont(interfaceFont);
            QLocale::setDefault(before);
        });
        // The font may be on the disk without being known to the application, so its two files are
        // added by hand. Whether that worked is not tested here; the hasFamily() check below
        // decides.
        if (font == QLatin1String("Cantarell") && !QFontDatabase::hasFamily(font)) {
            for (const char *style : {"Regular", "Bold"})
                QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/opentype/cantarell/Cantarell-%1.otf").arg(QLatin1String(style)));
        }
        if (!font.isEmpty()) {
            if (!QFontDatabase::hasFamily(font))
                KELVORA_MISSING(font + QStringLiteral(" is not installed"));
            // Starting from a copy changes only the family. Size and weight stay those of the
            // suite, so the rows differ in the font's widths alone.
            QFont chosen = interfaceFont;
            chosen.setFamilies({font});
            QApplication::setFont(chosen);
        }
        QLocale::setDefault(QLocale(locale));
        const QLocale user;
        OverviewDb db;
        db.patterns = FixedLocalePatterns({QStringLiteral("M/d/yyyy")}, {QStringLiteral("h:mm:ss tt")}, user.firstDayOfWeek());
        auto *calendar = homeControl<QCalendarWidget>(db.load(), QStringLiteral("mvwCalendar"));
        // At this size the cells are narrow, which is where a name would be cut. The events are
        // processed next so that the new layout has settled before cells and texts are measured.
        db.window->resize(1024, 560); // the smallest screen the program serves
        auto *days = calendar->findChild<QTableView *>();
        QVERIFY(days);
        QCoreApplication::processEvents();
        // A cell's text keeps the item delegate's margin from either side of the cell.
        const int margin = days->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, days) + 1;
        const QList<DrawnTexts::Text> drawn = DrawnTexts::of(*days->viewport());
        bool shortNamesFit = true;
        int headings = 0;
        for (int column = 0; column < days->model()->columnCount(); ++column) {
            const QRect cell = days->visualRect(days->model()->index(0, column));
            QVERIFY2(days->viewport()->rect().contains(cell), qPrintable(QStringLiteral("column %1 is not whole in view").arg(column)));
            // Qt numbers Monday 1 to Sunday 7. With Sunday first, column 0 gives (7 - 1 + 0) % 7 +
            // 1 = 7 and column 1 gives 7 % 7 + 1 = 1, Monday. With Saturday first, column 2 is the
            // one that wraps round to Monday.
            const int day = (int(calendar->firstDayOfWeek()) - 1 + column) % 7 + 1;
            // A painted text belongs to the cell its baseline starts in. Texts of other cells,
            // such as the day numbers, are passed over.
            for (const DrawnTexts::Text &text : drawn) {
                if (!cell.contains(text.baseline.toPoint()))
                    continue;
                ++headings;
                QVERIFY2(!text.text.contains(QChar(0x2026)), qPrintable(QStringLiteral("\"%1\" in a cell of %2 px").arg(text.text).arg(cell.width())));
                // Measures the short name in the font the heading was painted with, even if the
                // narrow name is what was painted. A calendar that reduces its font is thus judged
                // by the reduced size.
                const double shortName = QFontMetricsF(text.font).horizontalAdvance(user.dayName(day, QLocale::ShortFormat));
                // The flag never turns true again, so a single name that is too wide calls for the
                // narrow form in all seven columns.
                shortNamesFit = shortNamesFit && shortName <= cell.width() - 2 * margin;
            }
        }
        // Exactly seven painted headings were matched. Without this count a calendar that paints
        // none would leave shortNamesFit true and could pass.
        QCOMPARE(headings, 7);
        QCOMPARE(calendar->horizontalHeaderFormat(), shortNamesFit ? QCalendarWidget::ShortDayNames : QCalendarWidget::SingleLetterDayNames);
    }

    // The month view's year is in the locale's era as its dates are (th_TH: 2569 for 2026), also
    // after a move to the next month; its year box, which only takes a Gregorian year, stays shut.
    void monthViewYearInTheLocalesEra_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("nextYear");
        // The Thai calendar runs 543 years ahead: 2026 + 543 = 2569. The en_US row is the
        // counterpart, where the same button shows the Gregorian year and may be edited.
        QTest::newRow("th_TH") << "th_TH" << "2569" << "2570";
        QTest::newRow("en_US") << "en_US" << "2026" << "2027";
    }
    void monthViewYearInTheLocalesEra()
    {
        QFETCH(QString, locale);
        QFETCH(QString, year);
        QFETCH(QString, nextYear);
        // Has to stand before the patterns, since QLocale() there reads the default locale.
        const DefaultLocale inLocale(locale);
        OverviewDb db;
        db.patterns = FixedLocalePatterns({QStringLiteral("d/M/yyyy")}, {QStringLiteral("H:mm:ss")}, QLocale().firstDayOfWeek());
        auto *calendar = homeControl<QCalendarWidget>(db.load(), QStringLiteral("mvwCalendar"));
        // The calendar has no public access to this button, so it is found by the object name Qt
        // gives it. That name is an internal of Qt, hence the check for null before use.
        auto *yearButton = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_yearbutton"));
        QVERIFY(yearButton);
        QCOMPARE(yearButton->text(), year);
        calendar->showNextMonth(); // December 2026 to January 2027
        QCOMPARE(yearButton->text(), nextYear);
        // The click normally swaps the button for the year box. The en_US row expects the box to
        // be visible, which proves that the click works at all and that the hidden box under th_TH
        // is not an accident.
        yearButton->click();
        auto *yearBox = calendar->findChild<QSpinBox *>(QStringLiteral("qt_calendar_yearedit"));
        QVERIFY(yearBox);
        QCOMPARE(yearBox->isVisible(), locale == QLatin1String("en_US"));
    }

    // The month view's weeks start on the locale's first day, as the Monthly Calendar's do, and its
    // weekday headings tell the seven days apart.
    void monthViewAsTheLocaleWritesIt_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("firstDay");
        QTest::newRow("ar_KW") << "ar_KW" << int(Qt::Saturday);
        QTest::newRow("fa_IR") << "fa_IR" << int(Qt::Saturday);
        QTest::newRow("bn_BD") << "bn_BD" << int(Qt::Sunday);
        QTest::newRow("ja_JP") << "ja_JP" << int(Qt::Sunday);
        QTest::newRow("de_DE") << "de_DE" << int(Qt::Monday);
    }
    void monthViewAsTheLocaleWritesIt()
    {
        QFETCH(QString, locale);
        QFETCH(int, firstDay);
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
        OverviewDb db;
        // The first day comes from the default locale set just above, so the order of these lines
        // matters. The date and time formats are fixed because this test does not look at them.
        db.patterns = FixedLocalePatterns({QStringLiteral("M/d/yyyy")}, {QStringLiteral("h:mm:ss tt")}, QLocale().firstDayOfWeek());
        auto *calendar = homeControl<QCalendarWidget>(db.load(), QStringLiteral("mvwCalendar"));
        QCOMPARE(int(calendar->firstDayOfWeek()), firstDay);
        const auto *days = calendar->findChild<QTableView *>();
        QVERIFY(days);
        QStringList headings;
        // Row 0 of the calendar's table holds the weekday headings. Hidden columns are passed over
        // and empty texts removed below, so that only headings on view are counted.
        for (int column = 0; column < days->model()->columnCount(); ++column) {
            if (!days->isColumnHidden(column))
                headings << days->model()->index(0, column).data().toString();
        }
        headings.removeAll(QString());
        QCOMPARE(headings.size(), 7);
        // The count of seven is checked before and after removing duplicates: first that each day
        // has a heading, then that none repeats. English single letters would fail the second
        // check, as S M T W T F S leaves five.
        headings.removeDuplicates();
        QVERIFY2(headings.size() == 7, qPrintable(headings.join(QLatin1Char(' '))));
    }

    // The month view paints the locale's weekend red, and only it.
    void monthViewWeekend_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QList<int>>("weekend");
        QTest::newRow("en_US") << "en_US" << QList<int>{Qt::Saturday, Qt::Sunday};
        QTest::newRow("de_DE") << "de_DE" << QList<int>{Qt::Saturday, Qt::Sunday};
        QTest::newRow("he_IL") << "he_IL" << QList<int>{Qt::Friday, Qt::Saturday};
    }
    void monthViewWeekend()
    {
        QFETCH(QString, locale);
        QFETCH(QList<int>, weekend);
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
        OverviewDb db;
        auto *calendar = homeControl<QCalendarWidget>(db.load(), QStringLiteral("mvwCalendar"));
        // Runs over the seven days and compares both ways, so a weekday painted red fails just
        // like a weekend day that is not. Under he_IL this means that Sunday must not be red.
        for (int day = Qt::Monday; day <= Qt::Sunday; ++day) {
            const bool red = calendar->weekdayTextFormat(Qt::DayOfWeek(day)).foreground().color() == QColor(Qt::red);
            QVERIFY2(red == weekend.contains(day), qPrintable(QStringLiteral("day %1").arg(day)));
        }
    }

    // Windows of 7 days back and 1 month ahead (31 days): both ends listed, the days beyond not.
    void birthdayAndAnniversaryWindows()
    {
        OverviewDb db;
        const QDate today = db.today();
        // One day outside, the limit itself, today, the other limit and one day outside again:
        // only -7, 0 and 31 may be listed. The names are made of month and day to keep the five
        // guests apart.
        const QDate days[] = {today.addDays(-8), today.addDays(-7), today, today.addDays(31), today.addDays(32)};
        for (const QDate &d : days) {
            // Born in June: the pass adds no row inside the windows.
            const qint32 guest = db.bornOn(QDate(1970, 6, 15), d.toString(QStringLiteral("MMdd")));
            db.birthdayRow(guest, d);
            db.anniversaryRow(db.marriedOn(QDate(2000, 6, 15), d.toString(QStringLiteral("MMdd"))), d);
        }
        db.setWindow("BDays", 1, 2, 7, 1);
        db.setWindow("Anniv", 1, 2, 7, 1);
        db.load();
        QCOMPARE(db.columnOf("grdBDays", "DaysUntil"), (QStringList{"-7", "0", "31"}));
        // Age and anniversary number follow the year of the row. The first two dates are 5 and 12
        // December 2026, giving 2026 - 1970 = 56; day 31 is 12 January 2027, giving 57. The
        // couples, married in 2000, get 26, 26 and 27 likewise.
        QCOMPARE(db.columnOf("grdBDays", "WillBe"), (QStringList{"56", "56", "57"}));
        QCOMPARE(db.columnOf("grdAnniversaries", "DaysUntil"), (QStringList{"-7", "0", "31"}));
        QCOMPARE(db.columnOf("grdAnniversaries", "AnniNum"), (QStringList{"26", "26", "27"}));
        QCOMPARE(db.caption("szrUpBDays"), QStringLiteral("Upcoming Birthdays (3)"));
        QCOMPARE(db.caption("szrUpAnniversaries"), QStringLiteral("Upcoming Anniversaries (3)"));
        auto *tabs = homeControl<QTabWidget>(db.page(), QStringLiteral("tabReminders"));
        QCOMPARE(tabs->tabText(0), QStringLiteral("Upcoming Birthdays (3)"));
        // A past window of 0 and an upcoming one of 0 list today's alone.
        db.setWindow("BDays", 0, 0, 0, 1);
        // The page has already been filled, so the new window takes effect only when the home page
        // is opened again.
        db.home();
        QCOMPARE(db.columnOf("grdBDays", "DaysUntil"), QStringList{"0"});
    }

    void birthdayPanelAfterThePass()
    {
        OverviewDb db;
        const QDate today = db.today();
        // Despite its name this holds a guest ID, that of Ann, whose birthday was yesterday. Her
        // row for 2026 is already there, so loading the page has to add her next one, 12/11/2027.
        const qint32 yesterday = db.bornOn(QDate(1970, 12, 11), QStringLiteral("Ann"));
        db.birthdayRow(yesterday, QDate(2026, 12, 11));
        db.bornOn(QDate(1970, 12, 12), QStringLiteral("Bea"));
        const qint32 cy = db.bornOn(QDate(1990, 12, 13), QStringLiteral("Cy"));
        // Name parts are never Null here (an empty text at least): the blanks around an empty one go.
        db.c.execute(QStringLiteral("UPDATE GuestNames SET GLName = NULL WHERE GuestID = ?"), {cy});
        // One year either way is 365 days, so Ann's birthdays at -1 and 364 both fit. Bea's
        // birthday of 2027 would fit as well at day 365, and its absence shows that she was given
        // just the one row for today.
        db.setWindow("BDays", 1, 4, 1, 4);
        db.load();
        // Cy has no last name, and the name must come out without the blank that would join the
        // two parts. The rows are in order of date, so Ann is both first and last.
        QCOMPARE(db.columnOf("grdBDays", "Name"), (QStringList{"Ann Adler", "Bea Adler", "Cy", "Ann Adler"}));
        QCOMPARE(db.columnOf("grdBDays", "Birthday"),
                 (QStringList{"12/11/2026", "12/12/2026", "12/13/2026", "12/11/2027"}));
        QCOMPARE(db.columnOf("grdBDays", "DaysUntil"), (QStringList{"-1", "0", "1", "364"}));
        Q_UNUSED(today);
    }

    // A pass that fails is rolled back alone and the other lands; a failure that ends the whole
    // transaction (as a full disk or an I/O error does) lands neither.
    void aFailedPassIsToldAndThePageOpens_data()
    {
        QTest::addColumn<QString>("refused");  // the table whose pass fails
        QTest::addColumn<QString>("kept");     // the other pass's
        QTest::addColumn<QString>("panel");    // the other pass's panel
        QTest::addColumn<QString>("undoing");  // what the failure undoes: the statement or the transaction
        QTest::addColumn<int>("keptRows");     // the other pass's rows afterwards
        // ABORT undoes the failed statement and leaves the transaction open, so the other pass can
        // still store its row. ROLLBACK ends the transaction itself, and whatever either pass
        // wrote goes with it, hence 0 rows.
        QTest::newRow("birthdays") << "Birthdays" << "Anniversaries" << "szrUpAnniversaries" << "ABORT" << 1;
        QTest::newRow("anniversaries") << "Anniversaries" << "Birthdays" << "szrUpBDays" << "ABORT" << 1;
        QTest::newRow("birthdays, transaction ended") << "Birthdays" << "Anniversaries" << "szrUpAnniversaries" << "ROLLBACK" << 0;
        QTest::newRow("anniversaries, transaction ended") << "Anniversaries" << "Birthdays" << "szrUpBDays" << "ROLLBACK" << 0;
    }
    void aFailedPassIsToldAndThePageOpens()
    {
        QFETCH(QString, refused);
        QFETCH(QString, kept);
        QFETCH(QString, panel);
        QFETCH(QString, undoing);
        QFETCH(int, keptRows);
        OverviewDb db;
        db.bornOn(QDate(1970, 12, 20));
        db.marriedOn(QDate(2000, 12, 20));
        // A temporary trigger belongs to the connection that creates it, and it works here because
        // the page uses the same one. It refuses inserts only, so reading the table for its panel
        // still works.
        db.c.execute(QStringLiteral("CREATE TEMP TRIGGER refuseRows BEFORE INSERT ON %1 "
                                    "BEGIN SELECT RAISE(%2, 'refused'); END").arg(refused, undoing));
        db.load();
        QCOMPARE(db.prompts.shown.size(), 1);
        // The constraint failure a trigger raises: its number, then the plain reason.
        QVERIFY2(db.prompts.shown.first().text.startsWith(QStringLiteral("1811 : ")), qPrintable(db.prompts.shown.first().text));
        // The number and its separator "1811 : " take 7 characters. Being longer than 10 shows
        // that a reason follows them.
        QVERIFY(db.prompts.shown.first().text.size() > 10);
        QCOMPARE(db.prompts.shown.first().title, QStringLiteral("Kelvora"));
        QCOMPARE(db.count(QStringLiteral("SELECT Count(*) FROM %1").arg(refused)), 0);
        QCOMPARE(db.count(QStringLiteral("SELECT Count(*) FROM %1").arg(kept)), keptRows);
        // The caption is compared with the rows really stored, so the panel of the other pass must
        // show 1 row or none and not an older or assumed count.
        QVERIFY(db.caption(panel.toLatin1().constData()).endsWith(QStringLiteral(" (%1)").arg(keptRows)));
    }

    // Opening on a full disk: the households' names and the home page's reminders fail alike, and
    // the opening tells it once with its number and reason.
    void aFullDiskIsToldOnceAtOpening()
    {
        FullDisk disk(QStringLiteral("KelvoraDB")); // before the fixture, whose connection the page shares
        // Room is needed while the fixture creates its database and the two dates are stored. Only
        // then is the disk filled, so that load() is the first to fail; room is made again before
        // the results are read.
        disk.makeRoom();
        OverviewDb db;
        db.bornOn(QDate(1970, 12, 20));
        db.marriedOn(QDate(2000, 12, 20));
        disk.fill(0);
        db.load();
        disk.makeRoom();
        const QString full = QStringLiteral("13 : The disk is full.  Free some space on the disk and try again.");
        // Comparing the whole list also checks the number of prompts: a second one, even with the
        // same text, would fail. 13 is SQLite's result code for a full disk.
        QCOMPARE(db.prompts.texts(), QStringList{full});
        QCOMPARE(db.count(QStringLiteral("SELECT Count(*) FROM Birthdays")), 0);
    }

    void taskViews_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("subjects");
        // 2 selects the completed tasks and 4 the open ones. 0 and 9 have no entry of their own
        // and must fall back to "All Tasks", as 1 does, instead of leaving the combo empty.
        QTest::newRow("2") << 2 << "Completed Tasks" << QStringList{"b done"};
        QTest::newRow("4") << 4 << "Tasks Not Completed" << QStringList{"c earlier", "a later"};
        QTest::newRow("1") << 1 << "All Tasks" << QStringList{"c earlier", "b done", "a later"};
        QTest::newRow("0") << 0 << "All Tasks" << QStringList{"c earlier", "b done", "a later"};
        QTest::newRow("9") << 9 << "All Tasks" << QStringList{"c earlier", "b done", "a later"};
    }
    void taskViews()
    {
        QFETCH(int, stored);
        QFETCH(QString, entry);
        QFETCH(QStringList, subjects);
        OverviewDb db;
        const QDate tomorrow = db.today().addDays(1);
        // The three tasks share a day and are inserted out of order, so the expected lists depend
        // on the time: 9:30, 11:00, 15:00. The undated one must be missing from all views.
        db.task(QStringLiteral("a later"), tomorrow, false, QTime(15, 0));
        db.task(QStringLiteral("b done"), tomorrow, true, QTime(11, 0));
        db.task(QStringLiteral("c earlier"), tomorrow, false, QTime(9, 30));
        db.task(QStringLiteral("undated"), QVariant());
        db.c.execute(QStringLiteral("UPDATE DBInfo SET TasksFilter = ?"), {stored});
        frmOverview &page = db.load();
        QCOMPARE(homeControl<QComboBox>(page, QStringLiteral("cboTaskFilter"))->currentText(), entry);
        QCOMPARE(db.columnOf("grdTasks", "TaskSubject"), subjects);
        QCOMPARE(db.caption("szrUpTasks"), QStringLiteral("Upcoming Tasks (%1)").arg(subjects.size()));
    }

    void taskWindow()
    {
        OverviewDb db;
        const QDate today = db.today();
        // Three days ahead and none back: today and 15 December are listed, while yesterday and 16
        // December, one day beyond either end, are not.
        db.setWindow("Tasks", 3, 1, 0, 1);
        db.task(QStringLiteral("yesterday"), today.addDays(-1));
        db.task(QStringLiteral("today"), today);
        db.task(QStringLiteral("in 3 days"), today.addDays(3));
        db.task(QStringLiteral("in 4 days"), today.addDays(4));
        db.c.execute(QStringLiteral("UPDATE DBInfo SET TasksFilter = 1"));
        db.load();
        QCOMPARE(db.columnOf("grdTasks", "TaskSubject"), (QStringList{"today", "in 3 days"}));
        QCOMPARE(db.columnOf("grdTasks", "DueDate"), (QStringList{"12/12/2026", "12/15/2026"}));
    }

    void aViewChosenAndClosedWithTheFocusInTheComboIsStored()
    {
        OverviewDb db;
        frmOverview &page = db.load();
        auto *combo = homeControl<QComboBox>(page, QStringLiteral("cboTaskFilter"));
        combo->setFocus();
        QVERIFY(combo->hasFocus());
        combo->setCurrentIndex(combo->findText(QStringLiteral("Completed Tasks")));
        // The choice is not written when it is made: the database still holds 4, the open tasks.
        // It is stored as 2 once the page is left through home(), although the combo never lost
        // the focus before that.
        QCOMPARE(db.count(QStringLiteral("SELECT TasksFilter FROM DBInfo")), 4);
        db.home();
        QCOMPARE(db.count(QStringLiteral("SELECT TasksFilter FROM DBInfo")), 2);
        QCOMPARE(homeControl<QComboBox>(db.page(), QStringLiteral("cboTaskFilter"))->currentText(), QStringLiteral("Completed Tasks"));
    }

    void holidayCardPanel()
    {
        OverviewDb db;
        const QDate today = db.today();
        db.setWindow("GCard", 1, 2, 7, 1);
        const qint32 hanukkah = db.occasion(QStringLiteral("Hanukkah"), today.addDays(2));
        // Hanukkah gets four households: two ticked and three with a mailing date, one of them
        // both. TotalCards counts the ticks and NumCardsMailed the dates, so the number still to
        // mail is 2 - 3 = -1; the panel shows the negative figure as it is.
        db.cardHousehold(hanukkah, true, today);
        db.cardHousehold(hanukkah, true);
        db.cardHousehold(hanukkah, false, today); // mailed, not ticked
        db.cardHousehold(hanukkah, false, today.addDays(-1));
        // Day -7 is the last day of the past window, and a household without a tick is enough for
        // the occasion to be listed, with zeros. The three occasions after it are left out: no
        // households, no date, and one day past the 31 days of a month.
        const qint32 unticked = db.occasion(QStringLiteral("New Year"), today.addDays(-7));
        db.cardHousehold(unticked, false);
        db.occasion(QStringLiteral("No households"), today.addDays(1));
        const qint32 undated = db.occasion(QStringLiteral("Undated"), QVariant());
        db.cardHousehold(undated, true);
        const qint32 far = db.occasion(QStringLiteral("Far"), today.addDays(32));
        db.cardHousehold(far, true);
        db.load();
        QCOMPARE(db.columnOf("grdCards", "PartyName"), (QStringList{"New Year", "Hanukkah"}));
        QCOMPARE(db.columnOf("grdCards", "TotalCards"), (QStringList{"0", "2"}));
        QCOMPARE(db.columnOf("grdCards", "NumCardsMailed"), (QStringList{"0", "3"}));
        QCOMPARE(db.columnOf("grdCards", "NumCardsToMail"), (QStringList{"0", "-1"}));
        QCOMPARE(db.columnOf("grdCards", "DaysUntil"), (QStringList{"-7", "2"}));
        QCOMPARE(db.caption("szrUpGreetingCards"), QStringLiteral("Upcoming Holiday Card Occasions (2)"));
        HomeGridModel &m = db.grid("grdCards");
        for (int c = 0; c < m.columnCount(); ++c)
            QVERIFY(!(m.flags(m.index(0, c)) & Qt::ItemIsEditable));
    }

    void storedUnitZeroAndTheLargestWindow()
    {
        OverviewDb db;
        const QDate today = db.today();
        // A stored unit of 0 is read as days, in the list as well as in the counter's wording: the
        // task in 2 days is inside, the one in 3 days is not.
        db.setWindow("Tasks", 2, 0, 0, 0);
        db.task(QStringLiteral("in 2 days"), today.addDays(2));
        db.task(QStringLiteral("in 3 days"), today.addDays(3));
        db.task(QStringLiteral("far past"), QDate(1900, 1, 1));
        db.task(QStringLiteral("far ahead"), QDate(9999, 12, 31));
        db.c.execute(QStringLiteral("UPDATE DBInfo SET TasksFilter = 1"));
        db.load();
        QCOMPARE(db.columnOf("grdTasks", "TaskSubject"), QStringList{"in 2 days"});
        QCOMPARE(homeControl<QLabel>(db.page(), QStringLiteral("lblCount(2)"))->text(),
                 QStringLiteral("1 Tasks in the next 2 days\r\n1 Tasks are past due"));
        // The largest int in years would be 2147483647 * 365 = 783831531155 days, far more than an
        // int holds and past any date. The window must then cover everything from 1900 to 9999
        // instead of wrapping round to an empty one.
        db.setWindow("Tasks", 2147483647, 4, 2147483647, 4);
        db.home();
        QCOMPARE(db.columnOf("grdTasks", "TaskSubject"), (QStringList{"far past", "in 2 days", "in 3 days", "far ahead"}));
    }

    void groupedEvents()
    {
        OverviewDb db;
        const qint32 family = db.household({}, QStringLiteral("Family"), true);
        const qint32 child = db.person(family, 2, QString(), QStringLiteral("Dan"), QStringLiteral("Levy"));
        db.c.execute(QStringLiteral("UPDATE GuestNames SET Gender = 'M' WHERE GuestID = ?"), {child});
        const QDate today = db.today();
        qint32 first = 0;
        for (int i = 1; i <= 3; ++i) {
            // The three parties honour the same child, so with grouping on they come under one
            // heading. The ID is stored twice, in the text ending in a bar and in the link table
            // below.
            db.c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName, [Date], HonorGuestIDs) VALUES (13, ?, ?, ?)"),
                         {QStringLiteral("Party %1").arg(i), today.addDays(i), QString::number(child) + QLatin1Char('|')});
            const qint32 id = qint32(db.c.lastInsertId());
            if (i == 1)
                first = id;
            db.c.execute(QStringLiteral("INSERT INTO PartyGuestHonorIDs (PartyID, GuestID) VALUES (?, ?)"), {id, child});
        }
        // The setting has to be stored before load(), since the events are grouped when the panel
        // is filled.
        Settings::setText(Settings::Keys::groupEvents, QStringLiteral("-1"));
        frmOverview &page = db.load();
        // The caption counts the heading as a row: 3 parties and 1 heading make 4.
        QCOMPARE(db.caption("szrUpEvents"), QStringLiteral("Upcoming Events (4)"));
        auto *grid = homeControl<QTreeView>(page, QStringLiteral("grdEvents"));
        // A double-click opens the heading and moves to its first event; another closes it.
        grid->setCurrentIndex(grid->model()->index(0, 0));
        page.grdEvents_DblClick();
        QVERIFY(grid->isExpanded(grid->model()->index(0, 0)));
        QCOMPARE(EventsGridModel::partyIdOf(grid->currentIndex()), first);
        // The first double-click moved the current row to an event, so the heading has to be made
        // current again. A double-click on the event would not close the group.
        grid->setCurrentIndex(grid->model()->index(0, 0));
        page.grdEvents_DblClick();
        QVERIFY(!grid->isExpanded(grid->model()->index(0, 0)));

        // "View Details" on the heading: the first event under it, on the events screen.
        QVERIFY(homeControl<QLabel>(page, QStringLiteral("lblHistory(3)"))->isEnabled());
        // Hides the navigation bar first, so that finding it visible afterwards proves that
        // opening the event showed it.
        db.window->SetSliderVisible(false);
        page.lblHistory_Click(3);
        QCOMPARE(db.window->activeScreenName(), QStringLiteral("frmEvents"));
        auto *events = qobject_cast<frmEvents *>(db.window->activeScreen());
        QVERIFY(events);
        QCOMPARE(events->currentEventId(), first);
        QCOMPARE(db.window->currentPage(), 1);
        QVERIFY(db.window->isSliderVisible());
        QVERIFY(db.window->findChild<QAction *>(QStringLiteral("btnEvents"))->isChecked());
    }

    void noEvents()
    {
        OverviewDb db;
        // A party of the holiday card type, dated today, is the only row. It belongs to the card
        // panel, so the events stay at 0 and their "View Details" link is disabled.
        db.c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName, [Date]) VALUES (?, 'Cards', ?)"),
                     {db.holidayCardTypeId(), db.today()});
        frmOverview &page = db.load();
        QCOMPARE(db.caption("szrUpEvents"), QStringLiteral("Upcoming Events (0)"));
        QVERIFY(!homeControl<QLabel>(page, QStringLiteral("lblHistory(3)"))->isEnabled());
        // Calls the handler directly, past the disabled label, to check that it does nothing by
        // itself without an event.
        page.lblHistory_Click(3);
        QCOMPARE(db.window->activeScreenName(), QStringLiteral("frmOverview"));
    }

    void links_data()
    {
        QTest::addColumn<bool>("picture");
        QTest::addColumn<int>("index");
        for (int i = 0; i < 6; ++i) {
            QTest::addRow("picture %d", i) << true << i;
            QTest::addRow("label %d", i) << false << i;
        }
    }
    // Each link opens its page's first screen (closing the home page); a picture also shows the
    // navigation bar.
    void links()
    {
        QFETCH(bool, picture);
        QFETCH(int, index);
        OverviewDb db;
        frmOverview &page = db.load();
        // The bar must be hidden at the start, or the last check of this test would say nothing.
        QVERIFY(!db.window->isSliderVisible());
        if (picture)
            page.imgLink_Click(index);
        else
            page.lblLink_Click(index);
        QCOMPARE(db.window->currentPage(), index);
        // The expected screen is looked up in the same navigation tables the program uses: the
        // first button of the page gives the screen. From here on the test asks the window only,
        // since the home page has been closed by the link.
        const char *button = MainWindowTables::navigationPages().at(index).buttons.first().name;
        QCOMPARE(db.window->activeScreenName(), QString::fromLatin1(MainWindowTables::findNavigation(QString::fromLatin1(button))->screen));
        QVERIFY(db.window->isSliderVisible());
    }

    void linksAreClickedByMouseAndKeyboard()
    {
        OverviewDb db;
        frmOverview &page = db.load();
        auto *label = homeControl<QLabel>(page, QStringLiteral("lblOptions(4)"));
        QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(label, Qt::LeftButton);
        // Waits for the call instead of checking at once, as the dialog may be opened only after
        // the click has been handled. The fixture records the call as "view 2", and the Space key
        // must add the very same one.
        QTRY_COMPARE(db.dialogCalls, QStringList{"view 2"});
        label->setFocus();
        QTest::keyClick(label, Qt::Key_Space);
        QTRY_COMPARE(db.dialogCalls, (QStringList{"view 2", "view 2"}));
    }

    // A link shows that it has the focus: its picture changes when Tab lands on it and again when
    // the focus moves on. (The pictures beside the text links take no Tab stop: the same page is
    // reached once.)
    void focusedLinkShowsAFrame_data()
    {
        QTest::addColumn<QString>("link");
        QTest::newRow("text link") << "lblLink(0)";
        QTest::newRow("another text link") << "lblLink(3)";
        QTest::newRow("options link") << "lblOptions(4)";
    }
    void focusedLinkShowsAFrame()
    {
        QFETCH(QString, link);
        OverviewDb db;
        frmOverview &page = db.load();
        db.window->show();
        QApplication::setActiveWindow(db.window.get());
        // Focus needs an active window; without it hasFocus() would be false and the pictures
        // could not differ.
        QVERIFY(QTest::qWaitForWindowActive(db.window.get()));
        auto *label = homeControl<QLabel>(page, link);
        // The page's first link has the focus when it opens.
        homeControl<QLabel>(page, link == QLatin1String("lblLink(0)") ? QStringLiteral("lblLink(1)") : QStringLiteral("lblLink(0)"))
            ->setFocus(Qt::OtherFocusReason);
        // Taken after the focus was moved elsewhere, so this is the plain look. The picture must
        // differ from it with the focus and be identical to it again once Tab has moved on, which
        // rules out a frame left behind.
        const QImage unfocused = label->grab().toImage();
        label->setFocus(Qt::TabFocusReason);
        QVERIFY(label->hasFocus());
        QVERIFY(label->grab().toImage() != unfocused);
        QTest::keyClick(label, Qt::Key_Tab);
        QVERIFY(!label->hasFocus());
        QCOMPARE(label->grab().toImage(), unfocused);
    }

    void options_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("reloaded");
        QTest::addColumn<bool>("counted");
        const char *panels[5] = {"szrUpBDays", "szrUpAnniversaries", "szrUpTasks", "szrUpGreetingCards", "szrUpEvents"};
        const char *calls[5] = {"options 8", "options 4", "options 16", "options 1", "view 2"};
        // The first four confirmed dialogs change the counters as well as their own panel, while
        // the event view reloads only its panel. A cancelled dialog has an empty panel name, which
        // matches none of the five and so expects no change.
        for (int i = 0; i < 5; ++i) {
            QTest::addRow("%s confirmed", panels[i]) << i << true << calls[i] << panels[i] << (i < 4);
            QTest::addRow("%s cancelled", panels[i]) << i << false << calls[i] << "" << false;
        }
    }
    // Each panel gets one more row after the dialog: listed only when the panel reloads.
    void options()
    {
        QFETCH(int, index);
        QFETCH(bool, answer);
        QFETCH(QString, call);
        QFETCH(QString, reloaded);
        QFETCH(bool, counted);
        OverviewDb db;
        frmOverview &page = db.load();
        const QDate today = db.today();
        const char *panels[5] = {"szrUpBDays", "szrUpAnniversaries", "szrUpTasks", "szrUpGreetingCards", "szrUpEvents"};
        QStringList before;
        // The captions are noted while the panels are still empty. The rows that follow are added
        // behind the page's back, so a caption changes only if its panel is read again.
        for (const char *p : panels)
            before << db.caption(p);
        db.birthdayRow(db.bornOn(QDate(1970, 1, 1)), today);
        db.anniversaryRow(db.marriedOn(QDate(2000, 1, 1)), today);
        db.task(QStringLiteral("new"), today.addDays(1));
        db.cardHousehold(db.occasion(QStringLiteral("Cards"), today.addDays(1)), true);
        db.c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName, [Date]) VALUES (13, 'Party', ?)"), {today.addDays(1)});
        db.dialogAnswer = answer;
        // The tasks counter stands in for the others: the new task changes its text whenever the
        // counters are rewritten, also when the dialog was for birthdays, anniversaries or cards.
        const QString countsBefore = homeControl<QLabel>(page, QStringLiteral("lblCount(2)"))->text();
        page.lblOptions_Click(index);
        QCOMPARE(db.dialogCalls, QStringList{call});
        for (int i = 0; i < 5; ++i) {
            const bool changed = db.caption(panels[i]) != before[i];
            // Checks both directions: the confirmed panel has to change and the other four must
            // keep their old captions, although a row is waiting for each of them.
            QCOMPARE(changed, reloaded == QLatin1String(panels[i]));
        }
        QCOMPARE(homeControl<QLabel>(page, QStringLiteral("lblCount(2)"))->text() != countsBefore, counted);
    }

    void viewHistory()
    {
        OverviewDb db;
        const QDate today = db.today();
        // No birthday or anniversary rows are written here, only the dates themselves. The links
        // find a row because load() adds those of 13 December 2026.
        const qint32 ann = db.bornOn(QDate(1970, 12, 13));
        const qint32 couple = db.marriedOn(QDate(2000, 12, 13), QStringLiteral("Adler, Ann and Bob"));
        db.cardHousehold(db.occasion(QStringLiteral("Hanukkah"), today.addDays(1)), true);
        frmOverview &page = db.load();
        page.lblHistory_Click(0);
        page.lblHistory_Click(1);
        page.lblHistory_Click(2);
        // Link 0 asks for kind 8, link 1 for kind 4 and link 2 for kind 1. Birthdays and
        // anniversaries pass the ID of their first row, while cards pass 0 because their history
        // is looked up by the occasion's name.
        QCOMPARE(db.dialogCalls, (QStringList{QStringLiteral("history 8 %1 Ann Adler").arg(ann),
                                              QStringLiteral("history 4 %1 Adler, Ann and Bob").arg(couple),
                                              QStringLiteral("history 1 0 Hanukkah")}));
    }

    void viewHistoryOnEmptyPanelsDoesNothing()
    {
        OverviewDb db;
        frmOverview &page = db.load();
        for (int i = 0; i < 3; ++i)
            page.lblHistory_Click(i);
        // With no row there is no ID or name to pass on, so the handlers must return before they
        // reach the dialog.
        QVERIFY(db.dialogCalls.isEmpty());
    }

    void homeToolAndPrintBand()
    {
        OverviewDb db;
        db.load();
        QCOMPARE(db.window->activeScreenName(), QStringLiteral("frmOverview"));
        QCOMPARE(db.window->ToolDropDown(QStringLiteral("btnPrint")), QStringLiteral("subBndPrintOverview"));
        QVERIFY(!db.window->isSliderVisible());
        db.window->ClickSlider(QStringLiteral("btnEvents"));
        // The print menu belongs to the screen that is open. It has to change when the events
        // screen opens and come back with the home page, so the button is checked in all three
        // states.
        QCOMPARE(db.window->ToolDropDown(QStringLiteral("btnPrint")) == QLatin1String("subBndPrintOverview"), false);
        db.home();
        QCOMPARE(db.window->ToolDropDown(QStringLiteral("btnPrint")), QStringLiteral("subBndPrintOverview"));
        QVERIFY(db.window->tool(QStringLiteral("btnPrint"))->isEnabled());
    }
};

// The test object is created without a parent and belongs to the caller.
QObject *createOverviewTest() { return new OverviewTest; }

#include "tst_overview.moc"
