// The monthly calendar: the month's grid from the user's first day of the week, the entries of
// each source, the show filter, the include options and the printed month.

#include "overviewfixture.h"

#include "home/model/calendarmonth.h"
#include "home/frmincludeoptions.h"
#include "home/frmmonthlycalendar.h"
#include "report_ui/printdialogs.h"
#include "reportdoc/renderer.h"
#include "support/drawntexts.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTest>

using CalendarCell = std::pair<int, int>;
Q_DECLARE_METATYPE(CalendarCell)

namespace {

// A print dialog that cancels or prints to a PDF file.
class CalendarPrintDialogs final : public PrintDialogs
{
public:
    CalendarPrintDialogs() { PrintDialogs::install(this); }
    ~CalendarPrintDialogs() override { PrintDialogs::install(nullptr); }
    bool exec(QPrinter &printer, const ReportPrinter &, int pageCount, const QString &, QWidget *) override
    {
        offered = pageCount;
        if (cancel)
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    }
    bool cancel = false;
    QString path;
    int offered = 0;
};

QString calendarRun(const char *program, const QStringList &arguments)
{
    QProcess process;
    process.start(QString::fromLatin1(program), arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// June 2026 (the clock is in December 2026) with an entry of every source: on the 5th a birthday,
// on the 10th an anniversary, on the 12th a task with a time and an event, on the 15th a done task
// without a time, on the 20th a holiday-card occasion and an event that has a task.
struct CalendarDb : OverviewDb
{
    CalendarDb()
    {
        const qint32 ann = bornOn(QDate(1990, 6, 5));
        c.execute(QStringLiteral("UPDATE GuestNames SET GSuffix = '' WHERE GuestID = ?"), {ann});
        birthdayRow(ann, QDate(2026, 6, 5));
        const qint32 couple = marriedOn(QDate(2000, 6, 10));
        c.execute(QStringLiteral("UPDATE GroupIDs SET Label = ? WHERE GroupID = ?"),
                  {QStringLiteral("Ann and Bob Adler\r\n12 Main Street"), couple});
        anniversaryRow(couple, QDate(2026, 6, 10));
        task(QStringLiteral("Garden"), QDate(2026, 6, 12), false, QTime(9, 0), QStringLiteral("Water"));
        task(QStringLiteral("Garden"), QDate(2026, 6, 15), true, QVariant(), QStringLiteral("Weed"));
        event(QStringLiteral("Summer Party"), QDate(2026, 6, 12));
        occasion(QStringLiteral("Summer Cards"), QDate(2026, 6, 20));
        const qint32 busy = event(QStringLiteral("Busy Party"), QDate(2026, 6, 20));
        c.execute(QStringLiteral("INSERT INTO TaskList (PartyID, TaskSubject, Task, DueDate) VALUES (?, 'Busy Party', 'Attend', ?)"),
                  {busy, QDate(2026, 6, 20)});
        event(QStringLiteral("July Party"), QDate(2026, 7, 1));
    }
    ~CalendarDb()
    {
        window.reset();
        ChildScreens::setFactory(QStringLiteral("frmMonthlyCalendar"), {});
        frmMonthlyCalendar::setIncludeFunction({});
    }
    qint32 event(const QString &name, const QDate &date, qint32 type = 13)
    {
        c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName, [Date]) VALUES (?, ?, ?)"), {type, name, date});
        return qint32(c.lastInsertId());
    }
    frmMonthlyCalendar &open()
    {
        load();
        window->abrMDI_ToolClick(QStringLiteral("btnCalendar"));
        auto *calendar = qobject_cast<frmMonthlyCalendar *>(window->activeScreen());
        if (!calendar)
            qFatal("The calendar is not open");
        return *calendar;
    }
    frmMonthlyCalendar &screen() { return *qobject_cast<frmMonthlyCalendar *>(window->activeScreen()); }
    void showMonth(int month, int year = 2026)
    {
        homeControl<QLineEdit>(screen(), QStringLiteral("lngYear"))->setText(QString::number(year));
        homeControl<QComboBox>(screen(), QStringLiteral("dtmMonth"))->setCurrentIndex(month - 1);
    }
    QString day(int d)
    {
        const CalendarMonthModel &m = screen().month();
        const QModelIndex at = m.indexOf(QDate(m.month().year(), m.month().month(), d));
        return m.cellText(at.row(), at.column());
    }
    // Every entry of the month shown, as "day:entry".
    QStringList entries()
    {
        const CalendarMonthModel &m = screen().month();
        QStringList out;
        for (int d = 1; d <= m.month().daysInMonth(); ++d) {
            const QStringList parts = day(d).split(QStringLiteral("\r\n"));
            for (int i = 1; i < parts.size(); i += 2)
                out << QStringLiteral("%1:%2").arg(d).arg(parts[i]);
        }
        return out;
    }
};

} // namespace

class CalendarTest : public QObject
{
    Q_OBJECT
private slots:
    // Week rows and the cells of the first and last day, for either first day of the week.
    void weekLayout_data()
    {
        QTest::addColumn<int>("firstDay");
        QTest::addColumn<QDate>("month");
        QTest::addColumn<int>("weeks");
        QTest::addColumn<CalendarCell>("first"); // (week row 1-6, column 0-6)
        QTest::addColumn<CalendarCell>("last");
        QTest::addColumn<QString>("heading");
        QTest::newRow("August from Sunday") << int(Qt::Sunday) << QDate(2026, 8, 1) << 6 << CalendarCell{1, 6} << CalendarCell{6, 1} << "Sunday";
        QTest::newRow("June from Sunday") << int(Qt::Sunday) << QDate(2026, 6, 1) << 5 << CalendarCell{1, 1} << CalendarCell{5, 2} << "Sunday";
        QTest::newRow("February from Sunday") << int(Qt::Sunday) << QDate(2026, 2, 1) << 4 << CalendarCell{1, 0} << CalendarCell{4, 6} << "Sunday";
        QTest::newRow("August from Monday") << int(Qt::Monday) << QDate(2026, 8, 1) << 6 << CalendarCell{1, 5} << CalendarCell{6, 0} << "Monday";
        QTest::newRow("June from Monday") << int(Qt::Monday) << QDate(2026, 6, 1) << 5 << CalendarCell{1, 0} << CalendarCell{5, 1} << "Monday";
        QTest::newRow("February from Monday") << int(Qt::Monday) << QDate(2026, 2, 1) << 5 << CalendarCell{1, 6} << CalendarCell{5, 5} << "Monday";
    }
    void weekLayout()
    {
        QFETCH(int, firstDay);
        QFETCH(QDate, month);
        QFETCH(int, weeks);
        QFETCH(CalendarCell, first);
        QFETCH(CalendarCell, last);
        QFETCH(QString, heading);
        CalendarMonthModel model;
        model.layOut(month, Qt::DayOfWeek(firstDay), FixedLocalePatterns::englishWeekdayNames());
        QCOMPARE(model.weekRows(), weeks);
        QCOMPARE(model.heading(0), heading);
        const QDate lastDay(month.year(), month.month(), month.daysInMonth());
        QCOMPARE(CalendarMonth::fWeekNum(month, Qt::DayOfWeek(firstDay)), first.first);
        QCOMPARE(CalendarMonth::fWeekNum(lastDay, Qt::DayOfWeek(firstDay)), last.first);
        QCOMPARE(model.cellText(first.first - 1, first.second), QStringLiteral(" 1"));
        QCOMPARE(model.cellText(last.first - 1, last.second), QLatin1Char(' ') + QString::number(month.daysInMonth()));
        // Every day once, in its own cell; the others empty.
        int days = 0;
        for (int r = 0; r < weeks; ++r)
            for (int c = 0; c < 7; ++c)
                days += model.cellText(r, c).isEmpty() ? 0 : 1;
        QCOMPARE(days, month.daysInMonth());
    }

    // The screen opens on this month with "All items"; a Monday-first locale heads the grid with
    // Monday and places the entries by it.
    void opening_data()
    {
        QTest::addColumn<int>("firstDay");
        QTest::newRow("Sunday") << int(Qt::Sunday);
        QTest::newRow("Monday") << int(Qt::Monday);
    }
    void opening()
    {
        QFETCH(int, firstDay);
        CalendarDb db;
        FixedLocalePatterns patterns({QStringLiteral("M/d/yyyy")}, {QStringLiteral("h:mm:ss tt")}, Qt::DayOfWeek(firstDay));
        LocalePatterns::install(&patterns);
        frmMonthlyCalendar &calendar = db.open();
        QCOMPARE(homeControl<QComboBox>(calendar, QStringLiteral("cboShow"))->currentText(), QStringLiteral("All items"));
        QCOMPARE(homeControl<QComboBox>(calendar, QStringLiteral("dtmMonth"))->currentText(), QStringLiteral("December"));
        QCOMPARE(calendar.month().month(), QDate(2026, 12, 1));
        db.showMonth(6);
        const CalendarMonthModel &m = calendar.month();
        QCOMPARE(m.headerData(0, Qt::Horizontal).toString(), firstDay == Qt::Sunday ? QStringLiteral("Sunday") : QStringLiteral("Monday"));
        const QModelIndex twelfth = m.indexOf(QDate(2026, 6, 12)); // a Friday
        QCOMPARE(twelfth.column(), firstDay == Qt::Sunday ? 5 : 4);
        QVERIFY(m.cellText(twelfth.row(), twelfth.column()).contains(QStringLiteral("Summer Party")));
        LocalePatterns::install(&db.patterns);
    }

    // A day's cell: the day, then each entry between line breaks, in the order of their texts.
    void dayCellText()
    {
        CalendarDb db;
        db.open();
        db.showMonth(6);
        QCOMPARE(db.day(12), QStringLiteral(" 12\r\nGarden:Water(9:00 AM)\r\n\r\nSummer Party\r\n"));
        QCOMPARE(db.day(1), QStringLiteral(" 1"));
    }

    // A day's lines beyond what its cell holds: the last place shows that there are more.
    void fittedLines_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("fits");
        QTest::addColumn<QStringList>("shown");
        const QStringList four{" 13", "Garden:Water", "", "Summer Party"};
        QTest::newRow("all fit") << four << 4 << four;
        QTest::newRow("room to spare") << four << 9 << four;
        QTest::newRow("one too many") << four << 3 << QStringList{" 13", "Garden:Water", CalendarMonth::moreMark};
        QTest::newRow("room for the day alone") << four << 1 << QStringList{" 13"};
    }
    void fittedLines()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, fits);
        QFETCH(QStringList, shown);
        QCOMPARE(CalendarMonth::fittedLines(lines, fits), shown);
    }

    // A day with more entries than its cell holds says so, on the screen and on the printed page.
    void crowdedDayShowsThatItHoldsMore()
    {
        CalendarDb db;
        for (int i = 0; i < 20; ++i)
            db.task(QStringLiteral("Chores"), QDate(2026, 6, 24), false, QVariant(), QStringLiteral("Task %1").arg(i, 2, 10, QLatin1Char('0')));
        frmMonthlyCalendar &calendar = db.open();
        db.showMonth(6);
        auto *view = homeControl<CalendarGridView>(calendar, QStringLiteral("vsfCalendar"));
        const CalendarMonthModel &month = calendar.month();
        const QStringList crowded = view->dayLines(month.indexOf(QDate(2026, 6, 24)));
        QVERIFY2(crowded.size() > 1 && crowded.last() == CalendarMonth::moreMark, qPrintable(crowded.join(QLatin1Char('|'))));
        QVERIFY(!view->dayLines(month.indexOf(QDate(2026, 6, 12))).contains(CalendarMonth::moreMark));

        const ReportDoc::Document printed = calendar.printDocument();
        bool marked = false;
        for (const ReportDoc::Item &item : printed.pages.first().items) {
            const auto *text = std::get_if<ReportDoc::TextItem>(&item);
            if (text && text->text.startsWith(QLatin1String(" 24")))
                marked = text->lines.last() == CalendarMonth::moreMark;
        }
        QVERIFY(marked);
    }

    // Each day's lines are drawn once, one under the other and whole inside the day's cell, at a
    // window of 1280 by 720 and at a large one: the day number first, long entries wrapped, a day
    // with more than fits ending on the mark that it holds more. The weeks fill the grid's height.
    void dayLinesDrawnOneUnderTheOther_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        const QSize small(1280, 720);
        QTest::newRow("two entries") << small << 12 << " 12" << "Summer Party";
        QTest::newRow("a long entry wrapped") << small << 3 << " 3" << "flowers(11:00 AM)";
        QTest::newRow("three entries") << small << 20 << " 20" << "Card";
        QTest::newRow("more than fit") << small << 24 << " 24" << CalendarMonth::moreMark;
        QTest::newRow("a day without entries") << small << 1 << " 1" << " 1";
        QTest::newRow("large window") << QSize(1600, 1000) << 20 << " 20" << "Card";
    }
    void dayLinesDrawnOneUnderTheOther()
    {
        QFETCH(QSize, window);
        QFETCH(int, day);
        QFETCH(QString, first);
        QFETCH(QString, last);
        CalendarDb db;
        db.task(QStringLiteral("David's Bar Mitzvah"), QDate(2026, 6, 3), false, QTime(11, 0), QStringLiteral("Order the flowers"));
        for (int i = 0; i < 12; ++i)
            db.task(QStringLiteral("Chores"), QDate(2026, 6, 24), false, QVariant(), QStringLiteral("Task %1").arg(i));
        frmMonthlyCalendar &calendar = db.open();
        db.window->resize(window);
        QCoreApplication::processEvents();
        db.showMonth(6);
        auto *view = homeControl<CalendarGridView>(calendar, QStringLiteral("vsfCalendar"));
        const QModelIndex index = calendar.month().indexOf(QDate(2026, 6, day));
        const QRect cell = view->visualRect(index);
        QList<DrawnTexts::Text> lines;
        for (const DrawnTexts::Text &text : DrawnTexts::of(*view->viewport())) {
            if (cell.contains(text.baseline.toPoint()))
                lines << text;
        }
        QVERIFY(!lines.isEmpty());
        QStringList texts;
        for (const DrawnTexts::Text &line : lines)
            texts << line.text;
        const QString drawn = texts.join(QLatin1Char('|'));
        QCOMPARE(lines.first().text, first);
        const double spacing = QFontMetricsF(lines.first().font).lineSpacing();
        if (lines.last().text == CalendarMonth::moreMark && last != CalendarMonth::moreMark) {
            // A font with taller lines leaves the cell fewer: the mark is right where the line
            // under the last one shown would no longer stay in the cell.
            QVERIFY2(lines.last().box.bottom() + spacing > cell.bottom() + 1,
                     qPrintable(QStringLiteral("\"%1\" shown where another line fits: %2").arg(CalendarMonth::moreMark, drawn)));
        } else {
            QVERIFY2(lines.last().text.endsWith(last), qPrintable(drawn));
        }
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QVERIFY2(QRectF(cell).contains(lines[i].box), qPrintable(QStringLiteral("line %1 leaves the cell: %2").arg(i).arg(drawn)));
            if (i > 0)
                QVERIFY2(lines[i].baseline.y() - lines[i - 1].baseline.y() >= spacing - 0.5,
                         qPrintable(QStringLiteral("line %1 overlaps the one above: %2").arg(i).arg(drawn)));
        }
        const int weeks = calendar.month().weekRows();
        const QModelIndex lastWeek = calendar.month().index(weeks - 1, 0);
        QVERIFY(std::abs(view->visualRect(lastWeek).bottom() + 1 - view->viewport()->height()) <= 1);
    }

    // The entry of each source, and what the show filter keeps: tasks only are filtered; an event
    // shows on its day beside its tasks; the holiday-card occasion shows with its suffix.
    void entriesByShowFilter_data()
    {
        QTest::addColumn<int>("show");
        QTest::addColumn<QStringList>("entries");
        const QStringList others{"5:Ann Adler Birthday (36)", "10:Ann and Bob Adler Anniversary(26)", "12:Summer Party",
                                 "20:Busy Party", "20:Summer Cards Holiday Card"};
        const auto with = [&](const QStringList &tasks) {
            QStringList all = others + tasks;
            all.sort();
            std::stable_sort(all.begin(), all.end(), [](const QString &a, const QString &b) {
                return a.section(QLatin1Char(':'), 0, 0).toInt() < b.section(QLatin1Char(':'), 0, 0).toInt();
            });
            return all;
        };
        QTest::newRow("all items") << 0 << with({"12:Garden:Water(9:00 AM)", "15:Garden:Weed", "20:Busy Party:Attend"});
        QTest::newRow("items to do") << 1 << with({"12:Garden:Water(9:00 AM)", "20:Busy Party:Attend"});
        QTest::newRow("items completed") << 2 << with({"15:Garden:Weed"});
    }
    void entriesByShowFilter()
    {
        QFETCH(int, show);
        QFETCH(QStringList, entries);
        CalendarDb db;
        db.open();
        db.showMonth(6);
        homeControl<QComboBox>(db.screen(), QStringLiteral("cboShow"))->setCurrentIndex(show);
        QCOMPARE(db.entries(), entries);
        QVERIFY(db.prompts.texts().isEmpty());
    }

    // Birthdays and anniversaries show in every year from the stored date, with the age of that
    // year (in the locale's digits); 29 February falls on 1 March in a common year; none before the
    // date itself.
    void yearlyDatesEveryYear_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("locale");
        QTest::newRow("March 2028") << 2028 << 3 << QStringList{"3:Dan Dror Birthday (38)", "3:Dror, Dan and Dina Anniversary(8)"} << "C";
        QTest::newRow("a leap February") << 2028 << 2 << QStringList{"29:Leah Lev Birthday (28)"} << "C";
        QTest::newRow("a common year's March") << 2027 << 3
                                                << QStringList{"1:Leah Lev Birthday (27)", "3:Dan Dror Birthday (37)",
                                                               "3:Dror, Dan and Dina Anniversary(7)"}
                                                << "C";
        QTest::newRow("before the wedding") << 2019 << 3 << QStringList{"1:Leah Lev Birthday (19)", "3:Dan Dror Birthday (29)"} << "C";
        QTest::newRow("mr_IN") << 2028 << 3 << QStringList{"3:Dan Dror Birthday (३८)", "3:Dror, Dan and Dina Anniversary(८)"} << "mr_IN";
        QTest::newRow("fa_IR") << 2028 << 3 << QStringList{"3:Dan Dror Birthday (۳۸)", "3:Dror, Dan and Dina Anniversary(۸)"} << "fa_IR";
    }
    void yearlyDatesEveryYear()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QStringList, entries);
        QFETCH(QString, locale);
        const DefaultLocale inLocale(locale);
        CalendarDb db;
        db.c.execute(QStringLiteral("DELETE FROM GuestNames"));
        db.c.execute(QStringLiteral("DELETE FROM GroupIDs"));
        db.bornOn(QDate(1990, 3, 3), QStringLiteral("Dan"), QStringLiteral("Dror"));
        db.bornOn(QDate(2000, 2, 29), QStringLiteral("Leah"), QStringLiteral("Lev"));
        const qint32 couple = db.marriedOn(QDate(2020, 3, 3), QStringLiteral("Dror, Dan and Dina"));
        db.c.execute(QStringLiteral("UPDATE GroupIDs SET Label = LookUp WHERE GroupID = ?"), {couple});
        db.c.execute(QStringLiteral("UPDATE Parties SET [Date] = NULL"));
        db.c.execute(QStringLiteral("DELETE FROM TaskList"));
        db.open();
        db.showMonth(month, year);
        QCOMPARE(db.entries(), entries);
        QVERIFY(db.prompts.texts().isEmpty());
    }

    // Which types are included decides which sources add entries; only the exact source names count.
    void includedTypes_data()
    {
        QTest::addColumn<QString>("update");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("none included") << "UPDATE EventTypes SET IncludeOnCalendar = 0"
                                       << QStringList{"12:Garden:Water(9:00 AM)", "15:Garden:Weed", "20:Busy Party:Attend"};
        QTest::newRow("other source tables add nothing")
            << "UPDATE EventTypes SET IncludeOnCalendar = 0; UPDATE EventTypes SET IncludeOnCalendar = -1, SourceTable = 'Gifts' "
               "WHERE EventTypeID = 12; UPDATE EventTypes SET IncludeOnCalendar = -1, SourceTable = 'parties' WHERE EventTypeID = 13"
            << QStringList{"12:Garden:Water(9:00 AM)", "15:Garden:Weed", "20:Busy Party:Attend"};
        QTest::newRow("an event type alone shows every event")
            << "UPDATE EventTypes SET IncludeOnCalendar = 0; UPDATE EventTypes SET IncludeOnCalendar = -1 WHERE EventTypeID = 9"
            << QStringList{"12:Garden:Water(9:00 AM)", "12:Summer Party", "15:Garden:Weed", "20:Busy Party", "20:Busy Party:Attend"};
        QTest::newRow("holiday cards alone")
            << "UPDATE EventTypes SET IncludeOnCalendar = 0; UPDATE EventTypes SET IncludeOnCalendar = -1 WHERE IsHolidayCard = -1"
            << QStringList{"12:Garden:Water(9:00 AM)", "15:Garden:Weed", "20:Busy Party:Attend", "20:Summer Cards Holiday Card"};
    }
    void includedTypes()
    {
        QFETCH(QString, update);
        QFETCH(QStringList, entries);
        CalendarDb db;
        for (const QString &statement : update.split(QStringLiteral("; ")))
            db.c.execute(statement);
        db.open();
        db.showMonth(6);
        QCOMPARE(db.entries(), entries);
    }

    // A Null part (here the subject) makes an empty entry: two line breaks.
    void nullPartGivesAnEmptyEntry()
    {
        CalendarDb db;
        db.c.execute(QStringLiteral("UPDATE TaskList SET TaskSubject = NULL WHERE Task = 'Weed'"));
        db.open();
        db.showMonth(6);
        QCOMPARE(db.day(15), QStringLiteral(" 15\r\n\r\n"));
    }

    // The year refills only with four characters; the month and the year pick the month shown.
    void yearAndMonthFields()
    {
        CalendarDb db;
        frmMonthlyCalendar &calendar = db.open();
        db.showMonth(6);
        auto *year = homeControl<QLineEdit>(calendar, QStringLiteral("lngYear"));
        year->clear();
        QTest::keyClicks(year, QStringLiteral("202"));
        QCOMPARE(calendar.month().month(), QDate(2026, 6, 1));
        QTest::keyClicks(year, QStringLiteral("7"));
        QCOMPARE(calendar.month().month(), QDate(2027, 6, 1));
        db.showMonth(7);
        QCOMPARE(db.entries(), QStringList{"1:July Party"});
    }

    // The year shows and takes the locale's era, as its dates do: th_TH's 2570 is December 2027.
    void yearInTheLocalesEra_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed");
        QTest::newRow("th_TH") << "th_TH" << "2569" << "2570";
        QTest::newRow("en_US") << "en_US" << "2026" << "2027";
    }
    void yearInTheLocalesEra()
    {
        QFETCH(QString, locale);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        const DefaultLocale inLocale(locale);
        CalendarDb db;
        frmMonthlyCalendar &calendar = db.open();
        auto *year = homeControl<QLineEdit>(calendar, QStringLiteral("lngYear"));
        QCOMPARE(year->text(), shown);
        QCOMPARE(calendar.month().month(), QDate(2026, 12, 1));
        year->clear();
        QTest::keyClicks(year, typed);
        QCOMPARE(calendar.month().month(), QDate(2027, 12, 1));
        const QModelIndex first = calendar.month().indexOf(QDate(2027, 12, 1)); // a Wednesday
        QCOMPARE(calendar.month().headerData(first.column(), Qt::Horizontal).toString(),
                 LocalePatterns::current().weekdayNames().at(Qt::Wednesday - 1));
    }

    // The day pop-up: a day with entries shows its whole text; a day without hides it; nothing changes.
    void dayPopUp()
    {
        CalendarDb db;
        frmMonthlyCalendar &calendar = db.open();
        db.showMonth(6);
        auto *view = homeControl<QTableView>(calendar, QStringLiteral("vsfCalendar"));
        auto *popUp = homeControl<QPlainTextEdit>(calendar, QStringLiteral("txtTasks"));
        const QModelIndex twelfth = calendar.month().indexOf(QDate(2026, 6, 12));
        view->setCurrentIndex(twelfth);
        QTest::keyClick(view, Qt::Key_F2);
        QVERIFY(popUp->isVisible());
        QCOMPARE(popUp->toPlainText(), QStringLiteral(" 12\nGarden:Water(9:00 AM)\n\nSummer Party\n"));
        QVERIFY(popUp->isReadOnly());
        const QModelIndex first = calendar.month().indexOf(QDate(2026, 6, 1));
        view->setCurrentIndex(first);
        QTest::keyClick(view, Qt::Key_F2);
        QVERIFY(!popUp->isVisible());
        QCOMPARE(db.day(12), QStringLiteral(" 12\r\nGarden:Water(9:00 AM)\r\n\r\nSummer Party\r\n"));
    }

    // The days are one grid: the arrows move from day to day, Tab and Shift+Tab leave it.
    void daysAreOneGridTheArrowsMoveIn_data()
    {
        QTest::addColumn<int>("leavingKey");
        QTest::newRow("Tab") << int(Qt::Key_Tab);
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab);
    }
    void daysAreOneGridTheArrowsMoveIn()
    {
        QFETCH(int, leavingKey);
        CalendarDb db;
        frmMonthlyCalendar &calendar = db.open();
        db.showMonth(6);
        auto *view = homeControl<QTableView>(calendar, QStringLiteral("vsfCalendar"));
        QVERIFY(QTest::qWaitForWindowActive(view->window()));
        view->setFocus();
        QTRY_VERIFY(view->hasFocus());
        view->setCurrentIndex(calendar.month().indexOf(QDate(2026, 6, 12)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(view->currentIndex(), calendar.month().indexOf(QDate(2026, 6, 13)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(view->currentIndex(), calendar.month().indexOf(QDate(2026, 6, 20)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(leavingKey), leavingKey == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QVERIFY2(!view->hasFocus(), qPrintable(QStringLiteral("still in the grid, on row %1 column %2")
                                                   .arg(view->currentIndex().row()).arg(view->currentIndex().column())));
        QVERIFY(calendar.isAncestorOf(QApplication::focusWidget()));
    }

    // The include dialog: the types but family-and-friends and greeting cards, by name; a tick is
    // written at once and the close box keeps it; the calendar refills when it closes.
    void includeDialog()
    {
        CalendarDb db;
        frmMonthlyCalendar &calendar = db.open();
        db.showMonth(6);
        QStringList names;
        whenModalShows([&](QWidget &dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Calendar Include Event Type Options"));
            QAbstractItemModel *model = homeControl<QTableView>(dialog, QStringLiteral("grdInclude"))->model();
            for (int r = 0; r < model->rowCount(); ++r)
                names << model->index(r, 1).data().toString();
            QVERIFY(!(model->flags(model->index(0, 1)) & Qt::ItemIsEditable));
            // Clear every tick; each is written at once.
            for (int r = 0; r < model->rowCount(); ++r)
                model->setData(model->index(r, 0), Qt::Unchecked, Qt::CheckStateRole);
            QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM EventTypes WHERE IncludeOnCalendar <> 0")), 0);
            dialog.close();
        });
        homeControl<QPushButton>(calendar, QStringLiteral("cmdInclude"))->click();
        QVERIFY(names.contains(QStringLiteral("Holiday Cards")));
        QVERIFY(!names.contains(QStringLiteral("Family and Friends")));
        QVERIFY(!names.contains(QStringLiteral("Greeting Cards")));
        QStringList sorted = names;
        sorted.sort(Qt::CaseInsensitive);
        QCOMPARE(names, sorted);
        QCOMPARE(db.entries(), (QStringList{"12:Garden:Water(9:00 AM)", "15:Garden:Weed", "20:Busy Party:Attend"}));
    }

    // A tick the database refuses is told once, in plain words, and the box shows the stored tick
    // again; the ticks stored stay as they were.
    void includeTickRefused()
    {
        CalendarDb db;
        frmMonthlyCalendar &calendar = db.open();
        db.showMonth(6);
        const QString included = QStringLiteral("SELECT COUNT(*) FROM EventTypes WHERE IncludeOnCalendar <> 0");
        const int before = db.count(included);
        db.c.execute(QStringLiteral("CREATE TRIGGER refuse_include BEFORE UPDATE ON EventTypes "
                                    "BEGIN SELECT RAISE(ABORT, 'The disk is full'); END"));
        QVariant shown;
        QVariant stored;
        whenModalShows([&](QWidget &dialog) {
            auto *grid = homeControl<QTableView>(dialog, QStringLiteral("grdInclude"));
            const QModelIndex first = grid->model()->index(0, 0);
            grid->setCurrentIndex(first);
            grid->setFocus();
            stored = first.data(Qt::CheckStateRole);
            QTest::keyClick(grid, Qt::Key_Space);
            shown = first.data(Qt::CheckStateRole);
            dialog.close();
        });
        homeControl<QPushButton>(calendar, QStringLiteral("cmdInclude"))->click();
        QVERIFY(stored.isValid());
        QCOMPARE(shown, stored);
        QCOMPARE(db.prompts.texts().size(), 1);
        QVERIFY2(!db.prompts.texts().first().contains(QStringLiteral("UPDATE")), qPrintable(db.prompts.texts().first()));
        QCOMPARE(db.count(included), before);
    }

    // The printed month: one landscape page titled with a leading blank, the title on the page and
    // the month's entries.
    void printedToPdf()
    {
        CalendarDb db;
        frmMonthlyCalendar &calendar = db.open();
        db.showMonth(6);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("june.pdf"));
        const ReportDoc::Document document = calendar.printDocument();
        QCOMPARE(document.title, QStringLiteral(" Calendar of Events: June 2026"));
        QCOMPARE(document.pageCount(), 1);
        QVERIFY(document.pages.first().size.width() > document.pages.first().size.height());
        QVERIFY(ReportDoc::writePdf(document, pdf).isEmpty());
        const QString info = calendarRun("pdfinfo", {pdf});
        QVERIFY2(info.contains(QStringLiteral("Title:           Calendar of Events: June 2026"))
                     || info.contains(QRegularExpression(QStringLiteral("Title:\\s+ Calendar of Events: June 2026"))),
                 qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
        QVERIFY(info.contains(QStringLiteral("landscape")) || info.contains(QStringLiteral("792 x 612")));
        const QString text = calendarRun("pdftotext", {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        for (const char *expected : {"Calendar of Events: June 2026", "Sunday", "Saturday", "Garden:Water(9:00 AM)",
                                     "Summer Party", "Busy Party:Attend"})
            QVERIFY2(text.contains(QString::fromLatin1(expected)), expected);
    }

    // Print: a cancelled dialog prints nothing; a printer that fails is told.
    void printCalendar()
    {
        CalendarDb db;
        db.open();
        db.showMonth(6);
        QTemporaryDir dir;
        CalendarPrintDialogs dialogs;
        dialogs.cancel = true;
        dialogs.path = dir.filePath(QStringLiteral("none.pdf"));
        db.window->abrMDI_ToolClick(QStringLiteral("btnPrint"));
        QCOMPARE(dialogs.offered, 1);
        QVERIFY(!QFile::exists(dialogs.path));
        QVERIFY(db.prompts.texts().isEmpty());
        dialogs.cancel = false;
        dialogs.path = dir.filePath(QStringLiteral("printed.pdf"));
        db.window->abrMDI_ToolClick(QStringLiteral("btnPrint"));
        QVERIFY(calendarRun("pdftotext", {dialogs.path, QStringLiteral("-")}).contains(QStringLiteral("Summer Party")));
        dialogs.path = dir.filePath(QStringLiteral("missing/folder/printed.pdf"));
        db.window->abrMDI_ToolClick(QStringLiteral("btnPrint"));
        QCOMPARE(db.prompts.texts(),
                 QStringList{QStringLiteral("An error has occurred while printing.  Make sure that the printer is on-line.")});
    }
};

QObject *createCalendarTest()
{
    return new CalendarTest;
}

#include "tst_calendar.moc"
