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
#include "app/currentcontext.h"
#include "app/frmmdi.h"
#include "benchdata.h"
#include "benchsupport.h"
#include "home/reminders.h"
#include "platform/cdbconnection.h"
#include "platform/clock.h"
#include "platform/connection.h"
#include "platform/dberror.h"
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

// The opening's statements, bare, their texts shown and painted. A repeat opening on the same day
// with nothing changed has no next occurrence to add, so its floor leaves the inserts out.
void benchHomeBareOpening(Connection &c, const QDateTime &now, const Reminders::SpecialTypes &types, qint32 view,
                          bool addsOccurrences, HomeBareWidgets &shown)
{
    const Reminders::Counts counts = Reminders::countTexts(c, now, types);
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
    const auto days = [&](qint32 kind) {
        const Reminders::Window w = Reminders::readWindow(c, kind).value_or(Reminders::Window{});
        return std::pair{Reminders::inDays(w.upcomingNumber, w.upcomingInterval), Reminders::inDays(w.pastNumber, w.pastInterval)};
    };
    shown.counts[0]->setText(counts.families);
    shown.counts[1]->setText(counts.events);
    shown.counts[2]->setText(counts.tasks);
    shown.counts[3]->setText(counts.holidayCards);
    auto [bu, bp] = days(Reminders::Birthdays);
    shown.birthdays.show(c.query(Reminders::birthdaysStatement(now, bu, bp)));
    auto [au, ap] = days(Reminders::Anniversaries);
    shown.anniversaries.show(c.query(Reminders::anniversariesStatement(now, au, ap)));
    shown.events.show(c.query(QStringLiteral("SELECT Parties.HonorGuestIDs, Parties.PartyID, Parties.PartyName, Parties.GivenBy, "
                                             "Parties.Date, Parties.Time, Parties.EndTime, DateDiff('d', ?, Parties.Date) AS DaysUntil "
                                             "FROM Parties WHERE Parties.EventTypeID <> ? AND Parties.EventTypeID <> ? "
                                             "AND Parties.EventTypeID <> ? ORDER BY Parties.Date ASC, Parties.PartyName ASC"),
                              {now, types.holidayCard, types.familyAndFriends, types.greetingCard}));
    auto [tu, tp] = days(Reminders::Tasks);
    shown.tasks.show(c.query(Reminders::tasksStatement(now, tu, tp, view)));
    auto [cu, cp] = days(Reminders::HolidayCards);
    shown.cards.show(c.query(Reminders::holidayCardsStatement(now, cu, cp, types.holidayCard)));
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
    Settings::setText(Settings::Keys::dataPath, work.path(), Notices::show);
    Bench::QuietPrompts prompts;
    Prompts::install(&prompts);
    const QDateTime now(BenchData::referenceDate, QTime(10, 0));
    const FixedClock clock(now);
    Clock::install(&clock);
    registerProgramScreens();
    int status = 0;
    {
        frmMDI window;
        window.setAppDataPath(work.path(), Notices::show);
        window.resize(1280, 800);
        window.show();
        QCoreApplication::processEvents();
        CurrentContext &context = window;
        context.setFormats(Module3::deriveFormats(QStringLiteral("M/d/yyyy"), QStringLiteral("h:mm:ss tt")));
        try {
            CDBConnection db;
            Connection &c = db.DBConnection();
            Reminders::SpecialTypes types;
            types.holidayCard = context.HolidayCardEventTypeID();
            types.familyAndFriends = context.FamilyAndFriendsEventTypeID();
            types.greetingCard = context.GreetingCardEventTypeID();
            benchHomeAddOccasions(c, types.holidayCard);
            const qint32 view = Reminders::storedTaskView(c);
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
                    Bench::elapsedMs([&] { benchHomeBareOpening(c, now, types, view, addsOccurrences, bare); });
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
            out << "medians of " << rounds << " rounds, page and bare statements in turn; the last line is the repeat's ratio\n";
            if (prompts.failures > 0) {
                err << "bench_home_page: the page reported " << prompts.failures << " messages\n";
                status = 1;
            } else {
                out << QStringLiteral("ratio %1\n").arg(repeat.ratio, 0, 'f', 2);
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
