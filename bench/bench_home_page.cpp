// bench_home_page [--scale N] [benchmark database]: opens the home page on a copy of the benchmark
// database with the clock at the reference date: first with every birthday and anniversary row
// deleted, so that the opening writes everybody's next occurrence, then again with the rows there.
// Each opening is measured in turn with the bare SQL of the same statements: the counts, the
// occurrence inserts as one statement each, both in one transaction as the page writes them (the
// first opening's only: a repeat has none to add) and the panel queries read to their end.
// A few holiday-card occasions with their households are added first, with a fixed seed.
#include "app/currentcontext.h"
#include "benchdata.h"
#include "benchsupport.h"
#include "home/frmoverview.h"
#include "home/reminders.h"
#include "platform/cdbconnection.h"
#include "platform/clock.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/module3.h"
#include "platform/prompts.h"
#include "platform/settings.h"
#include "platform/transaction.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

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

// The opening's statements, bare. A repeat opening on the same day with nothing changed has no
// next occurrence to add, so its floor leaves the inserts out.
void benchHomeBareOpening(Connection &c, const QDateTime &now, const Reminders::SpecialTypes &types, qint32 view,
                          bool addsOccurrences)
{
    Reminders::countTexts(c, now, types);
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
    auto [bu, bp] = days(Reminders::Birthdays);
    c.query(Reminders::birthdaysStatement(now, bu, bp));
    auto [au, ap] = days(Reminders::Anniversaries);
    c.query(Reminders::anniversariesStatement(now, au, ap));
    c.query(QStringLiteral("SELECT Parties.HonorGuestIDs, Parties.PartyID, Parties.PartyName, Parties.GivenBy, Parties.Date, "
                           "Parties.Time, Parties.EndTime, DateDiff('d', ?, Parties.Date) AS DaysUntil FROM Parties "
                           "WHERE Parties.EventTypeID <> ? AND Parties.EventTypeID <> ? AND Parties.EventTypeID <> ? "
                           "ORDER BY Parties.Date ASC, Parties.PartyName ASC"),
            {now, types.holidayCard, types.familyAndFriends, types.greetingCard});
    auto [tu, tp] = days(Reminders::Tasks);
    c.query(Reminders::tasksStatement(now, tu, tp, view));
    auto [cu, cp] = days(Reminders::HolidayCards);
    c.query(Reminders::holidayCardsStatement(now, cu, cp, types.holidayCard));
}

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
    Settings::setText(Settings::Keys::dataPath, work.path());
    Bench::QuietPrompts prompts;
    Prompts::install(&prompts);
    const QDateTime now(BenchData::referenceDate, QTime(10, 0));
    const FixedClock clock(now);
    Clock::install(&clock);
    int status = 0;
    {
        CurrentContext context;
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
            const auto openPage = [&] {
                frmOverview page;
                page.Form_Load();
            };
            qint64 written = 0;
            constexpr int rounds = 7;
            const Bench::Paired first = Bench::alternate(
                rounds,
                [&] {
                    benchHomeDeleteOccurrences(c);
                    const double ms = Bench::elapsedMs(openPage);
                    written = c.scalar(QStringLiteral("SELECT (SELECT Count(*) FROM Birthdays) + (SELECT Count(*) FROM Anniversaries)"))
                                  .toLongLong();
                    return ms;
                },
                [&] {
                    benchHomeDeleteOccurrences(c);
                    return Bench::elapsedMs([&] { benchHomeBareOpening(c, now, types, view, true); });
                });
            const Bench::Paired repeat = Bench::alternate(
                rounds, [&] { return Bench::elapsedMs(openPage); },
                [&] { return Bench::elapsedMs([&] { benchHomeBareOpening(c, now, types, view, false); }); });
            out << "occurrence rows written by the first opening: " << written << '\n';
            out << QStringLiteral("first opening: %1 ms (bare statements: %2 ms; ratio %3); goal under 150 ms at scale 10\n")
                       .arg(first.productMs, 0, 'f', 1)
                       .arg(first.baselineMs, 0, 'f', 1)
                       .arg(first.ratio, 0, 'f', 2);
            out << QStringLiteral("repeat opening: %1 ms (bare statements: %2 ms); goal under 100 ms at scale 10\n")
                       .arg(repeat.productMs, 0, 'f', 1)
                       .arg(repeat.baselineMs, 0, 'f', 1);
            out << "medians of " << rounds << " rounds, page and bare statements in turn; ratio goal at most 3\n";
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
