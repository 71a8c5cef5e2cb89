// bench_home_page [--scale N] [benchmark database]: opens the home page on a copy of the benchmark
// database with the clock at the reference date, as the user gets it: through the main window's
// navigation (created, loaded, shown, laid out and painted offscreen). First with every birthday and
// anniversary row deleted, so that the opening writes everybody's next occurrence, then again with
// the rows there. Each opening is measured in turn with the bare SQL of the same statements (the
// counts, the occurrence inserts as one statement each, both in one transaction as the page writes
// them (the first opening's only: a repeat has none to add) and the panel queries read to their end)
// whose texts are then shown and painted in bare Qt widgets: four labels, a calendar, a tree view of
// the events and four table views over the rows read, two of them on tabs, as the page lays them out.
// A few holiday-card occasions with their households are added first, with a fixed seed.
#include "app/model/currentcontext.h"
#include "app/frmmdi.h"
#include "benchdata.h"
#include "benchsupport.h"
#include "platform/cdbconnection.h"
#include "platform/clock.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/memorytuning.h"
#include "platform/module3.h"
#include "platform/prompts.h"
#include "platform/settings.h"
#include "platform/transaction.h"
#include "programscreens.h"
#include "widgets/notices.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCalendarWidget>
#include <QGridLayout>
#include <QLabel>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTreeView>

namespace {

QTextStream out(stdout);
QTextStream err(stderr);

void benchHomeAddOccasions(Connection &c, qint32 holidayType)
{
    QRandomGenerator random(20261212);
    const Recordset households = c.query(QStringLiteral("SELECT GroupID FROM GroupIDs ORDER BY GroupID"));
    Transaction transaction(c);
    const char *names[] = {"Hanukkah Cards", "Rosh Hashanah Cards", "Passover Cards", "New Year Cards"};
    for (int year = 2025; year <= 2026; ++year) {
        for (int i = 0; i < 4; ++i) {
            const QDate date = BenchData::referenceDate.addDays(-40 + i * 20 + (year - 2026) * 365);
            c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName, [Date]) VALUES (?, ?, ?)"),
                      {holidayType, QString::fromLatin1(names[i]), date});
            const qint64 partyId = c.lastInsertId();
            for (const QVariantList &row : households.rows()) {
                if (random.bounded(3) != 0)
                    continue;
                const bool send = random.bounded(4) != 0;
                const QVariant mailed = send && random.bounded(2) == 0 ? QVariant(date.addDays(-5)) : QVariant();
                c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID, SendCard, DateMailed) VALUES (?, ?, ?, ?)"),
                          {partyId, row.at(0), send, mailed});
            }
        }
    }
    transaction.commit();
}

void benchHomeDeleteOccurrences(Connection &c)
{
    Transaction transaction(c);
    c.execute(QStringLiteral("DELETE FROM Birthdays"));
    c.execute(QStringLiteral("DELETE FROM Anniversaries"));
    transaction.commit();
}

// A recordset's rows as a read-only table, each value shown as text: the least a view needs to show
// the rows, so that the floor pays for the rows painted, not for items made for every row.
class HomeBareRows final : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;
    void show(Recordset rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows.recordCount(); }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.fields().size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return m_rows.at(index.row(), index.column()).toString();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section < m_rows.fields().size())
            return m_rows.fields().at(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    Recordset m_rows;
};

// The bare widgets the floor shows the page's texts in, laid out as the page lays out its panels:
// the four counts, the events as a tree, the tasks and anniversaries as tables, the birthdays and
// the holiday-card occasions as tables on tabs, beside a calendar.
struct HomeBareWidgets
{
    HomeBareRows events, tasks, anniversaries, birthdays, cards; // outlive the views of the window
    QWidget window;
    QLabel *counts[4] = {new QLabel, new QLabel, new QLabel, new QLabel};
    HomeBareWidgets()
    {
        auto *layout = new QGridLayout(&window);
        for (int i = 0; i < 4; ++i)
            layout->addWidget(counts[i], 0, i);
        layout->addWidget(new QCalendarWidget, 1, 0, 1, 2);
        auto *tabs = new QTabWidget;
        tabs->addTab(view<QTableView>(birthdays), QStringLiteral("Birthdays"));
        tabs->addTab(view<QTableView>(cards), QStringLiteral("Cards"));
        layout->addWidget(view<QTreeView>(events), 2, 0, 1, 2);
        layout->addWidget(view<QTableView>(tasks), 2, 2, 1, 2);
        layout->addWidget(view<QTableView>(anniversaries), 3, 0, 1, 2);
        layout->addWidget(tabs, 3, 2, 1, 2);
        window.resize(1280, 800);
    }
    template <typename View>
    static View *view(HomeBareRows &rows)
    {
        auto *shown = new View;
        shown->setModel(&rows);
        return shown;
    }
    void paint()
    {
        window.repaint();
        QCoreApplication::processEvents();
    }
};

// The home page's statements written out, with their values bound: the page's counters, the
// reminder windows of the four panels (DBInfo), the panels' reads.
struct HomeBareTypes
{
    qint32 holidayCard = 0;
    qint32 familyAndFriends = 0;
    qint32 greetingCard = 0;
};

QString homeBareStamp(const QDate &day, const QTime &time)
{
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"));
}

// A window's length in days: months count 31 days, years 365.
qint64 homeBareDays(const QVariant &number, const QVariant &unit)
{
    const qint64 n = number.toLongLong();
    return unit.toInt() == 2 ? n * 31 : unit.toInt() == 4 ? n * 365 : n;
}

qint64 homeBareCount(Connection &c, const QString &sql, const QVariantList &values = {})
{
    return c.scalar(sql, values).toLongLong();
}

// The counters' texts: households and people with a name, businesses and their contacts, events,
// tasks and holiday-card occasions.
void homeBareCounts(Connection &c, const QDateTime &now, const HomeBareTypes &types, const QVariantList &window,
                    HomeBareWidgets &shown)
{
    const QString nowText = homeBareStamp(now.date(), now.time());
    const QString startOfToday = homeBareStamp(now.date(), QTime(0, 0));
    const Recordset people = c.query(QStringLiteral(
        "SELECT Count(DISTINCT GroupIDs.GroupID), Count(1) FROM GuestNames LEFT JOIN GroupIDs ON GroupIDs.GroupID = GuestNames.GroupID "
        "WHERE GuestNames.GuestOf = 0 AND (trim(coalesce(GuestNames.GFName, '')) <> '' OR trim(coalesce(GuestNames.GLName, '')) <> '')"));
    const qint64 businesses = homeBareCount(c, QStringLiteral("SELECT Count(1) FROM Businesses WHERE IsVisible = -1"));
    const qint64 contacts = homeBareCount(c, QStringLiteral("SELECT Count(1) FROM Businesses INNER JOIN BusinessContacts "
                                                             "ON Businesses.BusinessID = BusinessContacts.BusinessID WHERE IsVisible = -1"));
    shown.counts[0]->setText(QStringLiteral("%1 Families / %2 Individuals\r\n%3 Businesses / %4 Business Contacts")
                                 .arg(people.at(0, 0).toLongLong()).arg(people.at(0, 1).toLongLong()).arg(businesses).arg(contacts));

    const QVariantList notEvents{types.holidayCard, types.familyAndFriends, types.greetingCard};
    const QString events = QStringLiteral("SELECT Count(1) FROM Parties WHERE Date >= ? %1 AND EventTypeID <> ? AND EventTypeID <> ? "
                                          "AND EventTypeID <> ?");
    const qint64 soon = homeBareCount(c, events.arg(QStringLiteral("AND Date <= ?")),
                                      QVariantList{nowText, homeBareStamp(now.date().addDays(30), now.time())} + notEvents);
    const qint64 upcoming = homeBareCount(c, events.arg(QString()), QVariantList{nowText} + notEvents);
    shown.counts[1]->setText(QStringLiteral("%1 events in the next 30 days\r\n%2 Total Upcoming").arg(soon).arg(upcoming));

    const qint64 taskDays = homeBareDays(window.at(12), window.at(13));
    const qint64 tasksDue = homeBareCount(c, QStringLiteral("SELECT Count(1) FROM TaskList WHERE DueDate >= ? AND DueDate <= ?"),
                                          {startOfToday, homeBareStamp(now.date().addDays(taskDays), now.time())});
    const qint64 pastDue = homeBareCount(c, QStringLiteral("SELECT Count(1) FROM TaskList WHERE DueDate < ? AND Done = 0"), {startOfToday});
    shown.counts[2]->setText(QStringLiteral("%1 Tasks in the next %2 days\r\n%3 Tasks are past due").arg(tasksDue).arg(window.at(12).toLongLong()).arg(pastDue));

    const QString occasions = QStringLiteral("SELECT Count(1) FROM Parties WHERE EventTypeID = ? "
                                             "AND EXISTS (SELECT 1 FROM PartyDetails WHERE PartyDetails.PartyID = Parties.PartyID) AND Date >= ? %1");
    const qint64 cardsDue = homeBareCount(c, occasions.arg(QStringLiteral("AND Date <= ?")),
                                          {types.holidayCard, startOfToday,
                                           homeBareStamp(now.date().addDays(homeBareDays(window.at(0), window.at(1))), QTime(23, 59, 59))});
    const qint64 cards = homeBareCount(c, occasions.arg(QString()), {types.holidayCard, startOfToday});
    shown.counts[3]->setText(QStringLiteral("%1 Holiday Cards due in the next %2 months\r\n%3 Total Upcoming")
                                 .arg(cardsDue).arg(window.at(0).toLongLong()).arg(cards));
}

// The first and last moment of a panel's window: its past days before today to its upcoming days after.
QVariantList homeBareRange(const QDate &today, const QVariantList &window, int first)
{
    return {homeBareStamp(today.addDays(-homeBareDays(window.at(first + 2), window.at(first + 3))), QTime(0, 0)),
            homeBareStamp(today.addDays(homeBareDays(window.at(first), window.at(first + 1))), QTime(23, 59, 59))};
}

// The opening's statements, bare, their texts shown and painted. A repeat opening on the same day
// with nothing changed has no next occurrence to add, so its floor leaves the inserts out.
void benchHomeBareOpening(Connection &c, const QDateTime &now, const HomeBareTypes &types, bool addsOccurrences,
                          HomeBareWidgets &shown)
{
    // The four windows (holiday cards, anniversaries, birthdays, tasks: upcoming number and unit,
    // past number and unit) and the task panel's view.
    const QVariantList window = c.query(QStringLiteral(
        "SELECT GCardUpcomingNumber, GCardUpcomingInterval, GCardPastNumber, GCardPastInterval, "
        "AnnivUpcomingNumber, AnnivUpcomingInterval, AnnivPastNumber, AnnivPastInterval, "
        "BDaysUpcomingNumber, BDaysUpcomingInterval, BDaysPastNumber, BDaysPastInterval, "
        "TasksUpcomingNumber, TasksUpcomingInterval, TasksPastNumber, TasksPastInterval, TasksFilter FROM DBInfo")).rows().value(0);
    if (window.size() < 17)
        throw DbError(DbError::Kind::General, QStringLiteral("the database has no DBInfo row"));
    homeBareCounts(c, now, types, window, shown);
    if (addsOccurrences) {
        // Both inserts in one transaction, as the page writes them.
        Transaction transaction(c);
        c.execute(QStringLiteral("INSERT INTO Birthdays (GuestID, Birthday) SELECT GuestID, NextDate FROM (SELECT GuestID, "
                                 "NextOccurrence(Birthday, ?) AS NextDate FROM GuestNames WHERE Birthday IS NOT NULL) "
                                 "WHERE NextDate IS NOT NULL ON CONFLICT DO NOTHING"),
                  {now.date()});
        c.execute(QStringLiteral("INSERT INTO Anniversaries (GroupID, Anniversary) SELECT GroupID, NextDate FROM (SELECT GroupID, "
                                 "NextOccurrence(Anniversary, ?) AS NextDate FROM GroupIDs WHERE Anniversary IS NOT NULL) "
                                 "WHERE NextDate IS NOT NULL ON CONFLICT DO NOTHING"),
                  {now.date()});
        transaction.commit();
    }
    const QString nowText = homeBareStamp(now.date(), now.time());
    shown.birthdays.show(c.query(QStringLiteral(
        "SELECT GuestNames.GuestID, Trim(GFName || ' ' || GLName || ' ' || GSuffix) AS Name, Birthdays.Birthday, "
        "DateDiff('yyyy', GuestNames.Birthday, Birthdays.Birthday) AS WillBe, DateDiff('d', ?, Birthdays.Birthday) AS DaysUntil, "
        "Birthdays.Called, Birthdays.GiftSent, Birthdays.DateGiftSent, Birthdays.GiftDescription "
        "FROM GuestNames INNER JOIN Birthdays ON GuestNames.GuestID = Birthdays.GuestID "
        "WHERE Birthdays.Birthday >= ? AND Birthdays.Birthday <= ? ORDER BY Birthdays.Birthday"),
        QVariantList{nowText} + homeBareRange(now.date(), window, 8)));
    shown.anniversaries.show(c.query(QStringLiteral(
        "SELECT GroupIDs.GroupID, GroupIDs.LookUp AS CoupleName, Anniversaries.Anniversary, "
        "DateDiff('yyyy', GroupIDs.Anniversary, Anniversaries.Anniversary) AS AnniNum, "
        "DateDiff('d', ?, Anniversaries.Anniversary) AS DaysUntil, Anniversaries.Called, Anniversaries.GiftSent, "
        "Anniversaries.DateGiftSent, Anniversaries.GiftDescription "
        "FROM GroupIDs INNER JOIN Anniversaries ON GroupIDs.GroupID = Anniversaries.GroupID "
        "WHERE Anniversaries.Anniversary >= ? AND Anniversaries.Anniversary <= ? ORDER BY Anniversaries.Anniversary"),
        QVariantList{nowText} + homeBareRange(now.date(), window, 4)));
    shown.events.show(c.query(QStringLiteral("SELECT Parties.HonorGuestIDs, Parties.PartyID, Parties.PartyName, Parties.GivenBy, "
                                             "Parties.Date, Parties.Time, Parties.EndTime, DateDiff('d', ?, Parties.Date) AS DaysUntil "
                                             "FROM Parties WHERE Parties.EventTypeID <> ? AND Parties.EventTypeID <> ? "
                                             "AND Parties.EventTypeID <> ? ORDER BY Parties.Date ASC, Parties.PartyName ASC"),
                              {nowText, types.holidayCard, types.familyAndFriends, types.greetingCard}));
    const int view = window.at(16).toInt();
    shown.tasks.show(c.query(QStringLiteral("SELECT TaskList.TaskID, TaskList.Done, TaskList.TaskSubject, TaskList.Task, "
                                            "TaskList.DueDate, TaskList.TimeDue, TaskList.AssignedTo FROM TaskList "
                                            "WHERE TaskList.DueDate >= ? AND TaskList.DueDate <= ? %1ORDER BY TaskList.DueDate, TaskList.TimeDue")
                                 .arg(view == 2   ? QStringLiteral("AND TaskList.Done <> 0 ")
                                      : view == 4 ? QStringLiteral("AND TaskList.Done = 0 ")
                                                  : QString()),
                             homeBareRange(now.date(), window, 12)));
    shown.cards.show(c.query(QStringLiteral(
        "SELECT Parties.PartyName AS PartyName, Parties.Date AS Date, DateDiff('d', ?, Parties.Date) AS DaysUntil, "
        "Sum(CASE WHEN PartyDetails.SendCard <> 0 THEN 1 ELSE 0 END) AS TotalCards, "
        "Sum(CASE WHEN PartyDetails.DateMailed IS NOT NULL THEN 1 ELSE 0 END) AS NumCardsMailed, "
        "Sum(CASE WHEN PartyDetails.SendCard <> 0 THEN 1 ELSE 0 END) "
        "- Sum(CASE WHEN PartyDetails.DateMailed IS NOT NULL THEN 1 ELSE 0 END) AS NumCardsToMail "
        "FROM Parties INNER JOIN PartyDetails ON Parties.PartyID = PartyDetails.PartyID "
        "WHERE Parties.EventTypeID = ? AND Parties.Date >= ? AND Parties.Date <= ? "
        "GROUP BY Parties.PartyName, Parties.Date ORDER BY Date, PartyName"),
        QVariantList{nowText, types.holidayCard} + homeBareRange(now.date(), window, 0)));
    shown.paint();
}

// Counts the paint events of the events panel's grid (any one, as the page is opened anew each
// round), so that a run shows the page was painted.
class HomePaintCounter final : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->parent() && watched->parent()->objectName() == QLatin1String("grdEvents"))
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    MemoryTuning::keepFreedMemoryForReuse(); // as the program's start makes them
    QApplication app(argc, argv);
    QTemporaryDir work;
    if (!work.isValid()) {
        err << "bench_home_page: no temporary folder\n";
        return 1;
    }
    const Bench::Arguments args = Bench::arguments(QCoreApplication::arguments());
    if (!args.valid)
        return Bench::usage(QStringLiteral("bench_home_page"));
    const QString database = work.filePath(QString::fromLatin1(CDBConnection::databaseFileName));
    if (!Bench::prepareDatabase(args.database, database, QStringLiteral("bench_home_page"), args.scale))
        return 1;
    Settings::useStoreFile(work.filePath(QStringLiteral("settings.ini")));
    Settings::setText(Settings::Keys::dataPath, work.path());
    Bench::QuietPrompts prompts;
    Prompts::install(&prompts);
    const QDateTime now(BenchData::referenceDate, QTime(10, 0));
    const FixedClock clock(now);
    Clock::install(&clock);
    registerProgramScreens();
    int status = 0;
    {
        frmMDI window;
        window.setAppDataPath(work.path());
        window.resize(1280, 800);
        window.show();
        QCoreApplication::processEvents();
        CurrentContext &context = window;
        context.setFormats(Module3::deriveFormats(QStringLiteral("M/d/yyyy"), QStringLiteral("h:mm:ss tt")));
        try {
            CDBConnection db;
            Connection &c = db.DBConnection();
            HomeBareTypes types;
            types.holidayCard = context.HolidayCardEventTypeID();
            types.familyAndFriends = context.FamilyAndFriendsEventTypeID();
            types.greetingCard = context.GreetingCardEventTypeID();
            benchHomeAddOccasions(c, types.holidayCard);
            HomePaintCounter painted;
            app.installEventFilter(&painted);
            const auto openPage = [&] {
                Bench::closeOpenScreens(window);
                const int paintsBefore = painted.paints;
                const double ms = Bench::elapsedMs([&] {
                    window.abrMDI_ToolClick(QStringLiteral("btnHome"));
                    QCoreApplication::processEvents();
                });
                if (window.activeScreenName() != QLatin1String("frmOverview"))
                    throw DbError(DbError::Kind::General, QStringLiteral("the navigation did not open the home page"));
                if (painted.paints == paintsBefore)
                    throw DbError(DbError::Kind::General, QStringLiteral("the home page was not painted on opening"));
                return ms;
            };
            HomeBareWidgets bare;
            const auto bareOpening = [&](bool addsOccurrences) {
                Bench::closeOpenScreens(window);
                bare.window.show();
                const double ms =
                    Bench::elapsedMs([&] { benchHomeBareOpening(c, now, types, addsOccurrences, bare); });
                bare.window.hide();
                return ms;
            };
            qint64 written = 0;
            constexpr int rounds = 7;
            const Bench::Paired first = Bench::alternate(
                rounds,
                [&] {
                    benchHomeDeleteOccurrences(c);
                    const double ms = openPage();
                    written = c.scalar(QStringLiteral("SELECT (SELECT Count(*) FROM Birthdays) + (SELECT Count(*) FROM Anniversaries)"))
                                  .toLongLong();
                    return ms;
                },
                [&] {
                    benchHomeDeleteOccurrences(c);
                    return bareOpening(true);
                });
            const Bench::Paired repeat = Bench::alternate(rounds, openPage, [&] { return bareOpening(false); });
            // The repeat against the page's own statements: the reads it runs, captured once and run bare.
            Bench::CapturedStatements repeatSql(c);
            Bench::closeOpenScreens(window);
            repeatSql.capture([&] {
                window.abrMDI_ToolClick(QStringLiteral("btnHome"));
                QCoreApplication::processEvents();
            });
            if (repeatSql.count() == 0)
                throw DbError(DbError::Kind::General, QStringLiteral("no statement of the home page was captured"));
            const Bench::Paired own = Bench::alternate(rounds, openPage, [&] {
                Bench::closeOpenScreens(window);
                return Bench::elapsedMs([&] { repeatSql.run(); });
            });
            out << "occurrence rows written by the first opening: " << written << '\n';
            out << QStringLiteral("first opening: %1 ms, through the navigation, shown and painted; bare statements, their "
                                  "texts painted: %2 ms; ratio %3 (goal at most 1.3 at scale 10)\n")
                       .arg(first.productMs, 0, 'f', 1)
                       .arg(first.baselineMs, 0, 'f', 1)
                       .arg(first.ratio, 0, 'f', 2);
            out << QStringLiteral("repeat opening: %1 ms, shown and painted; bare statements, their texts painted: %2 ms; "
                                  "ratio %3 (goal at most 3)\n")
                       .arg(repeat.productMs, 0, 'f', 1)
                       .arg(repeat.baselineMs, 0, 'f', 1)
                       .arg(repeat.ratio, 0, 'f', 2);
            out << QStringLiteral("repeat opening against its own statements: %1 ms; its %2 statements run bare: %3 ms; "
                                  "ratio %4 (goal at most 1.3 at scale 10)\n")
                       .arg(own.productMs, 0, 'f', 1)
                       .arg(repeatSql.count())
                       .arg(own.baselineMs, 0, 'f', 1)
                       .arg(own.ratio, 0, 'f', 2);
            out << "medians of " << rounds << " rounds, page and floor in turn; the last line is the repeat's ratio to its own statements\n";
            if (prompts.failures > 0) {
                err << "bench_home_page: the page reported " << prompts.failures << " messages\n";
                status = 1;
            } else {
                out << QStringLiteral("ratio %1\n").arg(own.ratio, 0, 'f', 2);
            }
        } catch (const DbError &error) {
            err << "bench_home_page: " << error.message() << '\n';
            status = 1;
        }
    }
    Clock::install(nullptr);
    Prompts::install(nullptr);
    Settings::useStoreFile(QString());
    return status;
}
