// bench_events [--scale N] [benchmark database]: opens the events screen on the benchmark database
// (20 events with honoured children, times the scale, grouped), shows each event in turn and counts
// every event's attendance; opening and showing are measured in turn with the bare SQL reads of the
// same rows. Without a database one is made with make_bench_db (beside this program) at the scale in
// a temporary folder. The database given is not changed: the benchmark works on a copy.
#include "app/model/currentcontext.h"
#include "benchsupport.h"
#include "events/eventsgrid.h"
#include "events/frmevents.h"
#include "events/model/attendancesummary.h"
#include "events/model/eventsgridmodel.h"
#include "platform/cdbconnection.h"
#include "platform/clock.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/module3.h"
#include "platform/prompts.h"
#include "platform/settings.h"
#include "widgets/notices.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTreeView>

#include <algorithm>
#include <vector>

namespace {

// Both streams are shared by main and its catch block. Text ended with a plain newline stays
// buffered and is written at the latest when they are destroyed at exit.
QTextStream out(stdout);
QTextStream err(stderr);

// Read once to learn which events must be shown, and again in the bare opening as a measured read.
// The placeholder takes the current time, from which DaysUntil is worked out. Sorting by
// HonorGuestIDs first keeps events with the same honourees together.
const QString benchEventsList = QStringLiteral(
    "SELECT Parties.EventTypeID, Parties.PartyID, Parties.PartyName, Parties.GivenBy, Parties.Date, Parties.Time, "
    "Parties.EndTime, DateDiff('d', ?, Parties.Date) AS DaysUntil, Parties.AddToTaskList, Parties.Theme, Parties.Address, "
    "Parties.City, Parties.State, Parties.PostalCode, Parties.Country, Parties.EstGuests, Parties.Style, Parties.Colors, "
    "Parties.FoodService, Parties.Notes, Parties.HonorGuestIDs, Parties.TrackInvitations, Parties.TrackBudget, "
    "Parties.TrackGifts, Parties.TrackHonors, Parties.TrackVolFood, Parties.CandleLighting FROM Parties "
    "WHERE EventTypeID NOT IN (6, 7, 8) ORDER BY HonorGuestIDs, Date, PartyName");

// The reads of showing one event, bare: its type's flags and its seven counts.
void benchEventsBareShow(Connection &c, const QVariant &partyId, const QVariant &typeId)
{
    c.query(QStringLiteral("SELECT AliyotRequired, IsMitzvahEvent FROM EventTypes WHERE EventTypeID = ?"), {typeId});
    // A comparison yields 1 or 0, so SUM counts the rows where it holds. For an event without
    // households COUNT gives 0 but SUM gives NULL.
    c.query(QStringLiteral("SELECT COUNT(*), SUM(RSVPd = -1) FROM PartyDetails JOIN GroupIDs ON GroupIDs.GroupID = "
                           "PartyDetails.GroupID WHERE PartyID = ?"),
            {partyId});
    // Invitees is matched on guest and party, or a guest invited to several events would be
    // counted with the answers for the others. With one household that replied, two members at
    // Attending -1 and one at 0, the row reads 3, 2, 1, 0.
    c.query(QStringLiteral("SELECT COUNT(*), SUM(d.RSVPd = -1 AND i.Attending = -1), SUM(d.RSVPd = -1 AND i.Attending = 0), "
                           "SUM(d.RSVPd = 0 AND i.Attending = 0) FROM PartyDetails d JOIN GuestNames n ON n.GroupID = d.GroupID "
                           "JOIN Invitees i ON i.GuestID = n.GuestID AND i.PartyID = d.PartyID WHERE d.PartyID = ?"),
            {partyId});
}

// The reads of opening the screen, bare: the show filter's honour rows, the list, every honour row,
// the place pickers and the first event.
void benchEventsBareOpen(Connection &c, const QDateTime &now)
{
    // The inner join drops honour rows whose guest has no name row; the later read of every honour
    // row keeps them through its LEFT JOIN.
    c.query(QStringLiteral("SELECT n.GuestID, n.GFName, n.GSuffix, n.Gender FROM PartyGuestHonorIDs h JOIN GuestNames n "
                           "ON n.GuestID = h.GuestID ORDER BY h.rowid"));
    // The result is kept because its first row supplies the party and type for the reads at the
    // end.
    const Recordset events = c.query(benchEventsList, {now});
    c.query(QStringLiteral("SELECT h.PartyID, h.GuestID, n.GFName, n.GSuffix, n.Gender FROM PartyGuestHonorIDs h "
                           "LEFT JOIN GuestNames n ON n.GuestID = h.GuestID ORDER BY h.rowid"));
    c.query(QStringLiteral("SELECT DISTINCT City FROM Parties WHERE City IS NOT NULL ORDER BY City"));
    c.query(QStringLiteral("SELECT DISTINCT State FROM Parties WHERE State IS NOT NULL ORDER BY State"));
    // An empty list has no row 0 to take the keys from, so nothing is read for a first event then.
    if (!events.isEmpty())
        benchEventsBareShow(c, events.at(0, QStringLiteral("PartyID")), events.at(0, QStringLiteral("EventTypeID")));
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication is constructed, since that is when Qt picks its platform. A
    // value set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir work;
    if (!work.isValid()) {
        err << "bench_events: no temporary folder\n";
        return 1;
    }
    const Bench::Arguments args = Bench::arguments(QCoreApplication::arguments());
    if (!args.valid)
        return Bench::usage(QStringLiteral("bench_events"));
    const QString database = work.filePath(QString::fromLatin1(CDBConnection::databaseFileName));
    if (!Bench::prepareDatabase(args.database, database, QStringLiteral("bench_events"), args.scale))
        return 1;
    // The store is moved into the temporary folder before the first setting is written, so the
    // user's own settings stay as they are. CDBConnection below is constructed without a path;
    // dataPath names the folder that holds the copy.
    Settings::useStoreFile(work.filePath(QStringLiteral("settings.ini")));
    Settings::setText(Settings::Keys::dataPath, work.path());
    Settings::setYesNo(Settings::Keys::groupEvents, true);
    Bench::QuietPrompts prompts;
    Prompts::install(&prompts);
    // A fixed time keeps runs comparable whatever day they are made. The same value goes to the
    // clock and to the list's placeholder, so an event on 20 January 2026 is 5 days away in every
    // run.
    const QDateTime now(QDate(2026, 1, 15), QTime(10, 0));
    const FixedClock clock(now);
    Clock::install(&clock);
    int status = 0;
    {
        // The inner block ends the lives of the context, the connection and the screens before the
        // clock and prompts are taken out again below.
        CurrentContext context;
        context.setFormats(Module3::deriveFormats(QStringLiteral("M/d/yyyy"), QStringLiteral("h:mm:ss tt")));
        try {
            CDBConnection db;
            Connection &c = db.DBConnection();
            const Recordset events = c.query(benchEventsList, {now});
            constexpr int rounds = 7;
            const Bench::Paired open = Bench::alternate(
                rounds,
                [&] {
                    // The screen is local to the timed lambda, so its construction, loading and
                    // destruction all count towards opening.
                    return Bench::elapsedMs([&] {
                        frmEvents screen;
                        screen.setDateFormat(context.DateFormat());
                        screen.setTimeFormat(context.TimeFormat());
                        screen.Form_Load();
                    });
                },
                [&] { return Bench::elapsedMs([&] { benchEventsBareOpen(c, now); }); });

            // This screen is loaded outside any timing and stays open for all rounds of showing,
            // which then measure only the change of event.
            frmEvents screen;
            screen.setDateFormat(context.DateFormat());
            screen.setTimeFormat(context.TimeFormat());
            screen.Form_Load();
            auto *grid = screen.findChild<QTreeView *>(QStringLiteral("grdEvents"));
            int shown = 0;
            const Bench::Paired show = Bench::alternate(
                rounds,
                [&] {
                    return Bench::elapsedMs([&] {
                        // Reset in each round, so the value left is that of the last one: 20
                        // events over 7 rounds still give 20, which can be compared with the
                        // record count.
                        shown = 0;
                        // Going from last to first, a round ends on row 0 and the next starts at
                        // the last row. With two or more events each step therefore changes the
                        // current index; setting an unchanged one would emit no signal and show
                        // nothing.
                        for (int row = events.recordCount() - 1; row >= 0; --row) {
                            const qint32 partyId = events.at(row, QStringLiteral("PartyID")).toInt();
                            // The grid is grouped, so its positions need not match the recordset's
                            // rows; the index is looked up by party ID.
                            grid->setCurrentIndex(screen.gridModel().indexOfParty(partyId));
                            // Counts an event only if the screen really followed the selection,
                            // which proves that the timed work took place.
                            shown += screen.currentEventId() == partyId ? 1 : 0;
                        }
                    });
                },
                [&] {
                    return Bench::elapsedMs([&] {
                        for (int row = events.recordCount() - 1; row >= 0; --row)
                            benchEventsBareShow(c, events.at(row, QStringLiteral("PartyID")),
                                                events.at(row, QStringLiteral("EventTypeID")));
                    });
                });
            qint64 invitees = 0;
            std::vector<double> summaries;
            for (int round = 0; round < rounds; ++round) {
                // The summaries have no bare counterpart, so they are timed alone and stay out of
                // the ratio. The total is reset per round for the same reason as the shown count.
                summaries.push_back(Bench::elapsedMs([&] {
                    invitees = 0;
                    for (int row = 0; row < events.recordCount(); ++row) {
                        // Each event gets a fresh list of eight zeros, so no count carries over
                        // from the event before.
                        QList<qint32> counts(8, 0);
                        AttendanceSummary(events.at(row, QStringLiteral("PartyID")).toInt(), counts, db);
                        invitees += counts[3];
                    }
                }));
            }
            const double openMs = open.productMs;
            const double bareOpenMs = open.baselineMs;
            const double showAllMs = show.productMs;
            const double bareShowAllMs = show.baselineMs;
            const double summaryAllMs = Bench::median(summaries);

            // At least 1, so that an empty list does not lead to a division by zero in the
            // per-event figures.
            const int count = std::max(1, int(events.recordCount()));
            out << "events: " << events.recordCount() << ", shown: " << shown << ", invitees counted: " << invitees << '\n';
            out << QStringLiteral("opening the screen (grouped): %1 ms (bare reads: %2 ms); goal under 200 ms\n")
                       .arg(openMs, 0, 'f', 1).arg(bareOpenMs, 0, 'f', 1);
            out << QStringLiteral("showing an event: %1 ms each (bare reads: %2 ms); goal under 50 ms\n")
                       .arg(showAllMs / count, 0, 'f', 2).arg(bareShowAllMs / count, 0, 'f', 2);
            out << QStringLiteral("attendance summary: %1 ms per event; goal under 10 ms\n").arg(summaryAllMs / count, 0, 'f', 2);
            out << "medians of " << rounds << " rounds, screen and bare reads in turn; ratio goal at most 3\n";
            // The ratio is printed only when no message was reported and each event was shown;
            // otherwise the timings may cover work that was not done, and the exit status is 1.
            if (prompts.failures > 0 || shown != events.recordCount()) {
                err << "bench_events: the screen reported " << prompts.failures << " messages and showed " << shown << " events\n";
                status = 1;
            } else {
                // Uses the times for showing all events, not one. Medians of 150 and 300 ms
                // against 60 and 120 ms give 450 / 180 = 2.50.
                out << QStringLiteral("ratio %1\n").arg((openMs + showAllMs) / (bareOpenMs + bareShowAllMs), 0, 'f', 2);
            }
        } catch (const DbError &error) {
            err << "bench_events: " << error.message() << '\n';
            status = 1;
        }
    }
    // The clock and prompts installed are locals of main, so the pointers are cleared before those
    // objects go. A DbError arrives here too, as the catch only sets the status.
    Clock::install(nullptr);
    Prompts::install(nullptr);
    Settings::useStoreFile(QString());
    return status;
}
