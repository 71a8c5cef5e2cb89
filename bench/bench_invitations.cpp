// bench_invitations [--scale N] [benchmark database]: on a copy of the benchmark database, for the
// event with the most invitations: the invitation screen's view of every household, Un-invite all
// and then Invite all over that view, and the RSVP screen's household list of all categories with
// its first household loaded, each in milliseconds; the last line is the Invite all time as
// a ratio to inserting the same PartyDetails and Invitees rows with two INSERT ... SELECT
// statements in one transaction. Without a database one is made with make_bench_db.
#include "benchsupport.h"
#include "app/model/currentcontext.h"
#include "invitations/frminvite.h"
#include "invitations/frmrsvps.h"
#include "invitations/model/invitationstore.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/prompts.h"
#include "platform/settings.h"
#include "platform/transaction.h"
#include "widgets/notices.h"

#include <QApplication>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTextStream>

#include <vector>

namespace {

// Times the bulk invitation commands of the real screen objects, driven without a visible window,
// against plain SQL that writes the same rows. After main has pointed the settings and the prompts
// at its own temporary set-up, it picks an event, times the screen's view, then lets Invite all
// and the bulk insert take turns, each from an event just emptied by Un-invite all. The rows left
// by the two sides are compared as text, so the ratio is printed only when both did the same work.
// The RSVP list is timed last, on the invitations those rounds leave behind. A database error, an
// unexpected message, an empty list or differing rows gives exit status 1.
QTextStream out(stdout);
QTextStream err(stderr);

// Answers Yes to every question (Un-invite all asks one); any other message counts as a failure.
class BenchInviteYesPrompts final : public Prompts
{
public:
    // Read after all the rounds: a single message other than a yes/no question withholds the ratio
    // and makes the run fail.
    int failures = 0;
    Answer message(const QString &text, Buttons buttons, Icon, const QString &) override
    {
        if (buttons == Buttons::YesNo)
            return Answer::Yes;
        ++failures;
        err << text << '\n';
        return Answer::Ok;
    }
    // The remaining prompts return nothing and do not add to failures, so a screen that opened one
    // would not fail the run by that alone.
    std::optional<QString> input(const QString &, const QString &, const QString &) override { return std::nullopt; }
    QString openFile(const QString &, const QString &, const QString &, FileDialogState *) override { return {}; }
    QString saveFile(const QString &, const QString &, const QString &, bool, FileDialogState *) override { return {}; }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
    std::optional<QFont> chooseFont(const QFont &, const QString &) override { return std::nullopt; }
    std::optional<QColor> chooseColor(const QColor &, const QString &) override { return std::nullopt; }
};

// Expects an event with no invitations: neither insert looks for rows already there, so the caller
// runs Un-invite all first. The commit belongs to the work being timed.
void benchInviteBulk(Connection &c, qint32 partyId)
{
    Transaction transaction(c);
    // The EXISTS test leaves out households without any guest.
    c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID) SELECT ?, GroupID FROM GroupIDs "
                             "WHERE EXISTS (SELECT 1 FROM GuestNames WHERE GuestNames.GroupID = GroupIDs.GroupID)"),
              {partyId});
    // A guest of Type 0 is stored as primary with -1, any other with 0.
    c.execute(QStringLiteral("INSERT INTO Invitees (PartyID, GuestID, [Primary]) SELECT ?, GuestID, "
                             "CASE WHEN Type = 0 THEN -1 ELSE 0 END FROM GuestNames"),
              {partyId});
    transaction.commit();
}

// The event's invitation rows as both sides write them: its households, then its people with their
// primary mark, each in key order.
QString invitationRows(Connection &c, qint32 partyId)
{
    // Households 3 and 5 with guests 10 (primary) and 11 give "3,5 / 10:-1,11:0". The inner ORDER
    // BY makes the text independent of the order in which the rows were inserted. If either list
    // has no rows, its group_concat is NULL and so is the whole result. Both uses of ?1 take the
    // one bound value.
    return c.scalar(QStringLiteral("SELECT (SELECT group_concat(GroupID, ',') FROM (SELECT GroupID FROM PartyDetails WHERE PartyID = ?1 "
                                   "ORDER BY GroupID)) || ' / ' || (SELECT group_concat(GuestID || ':' || [Primary], ',') FROM "
                                   "(SELECT GuestID, [Primary] FROM Invitees WHERE PartyID = ?1 ORDER BY GuestID))"),
                    {partyId})
        .toString();
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication is constructed, which is when Qt chooses its platform plugin.
    // A platform set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir work;
    if (!work.isValid()) {
        err << "bench_invitations: no temporary folder\n";
        return 1;
    }
    const Bench::Arguments args = Bench::arguments(QCoreApplication::arguments());
    if (!args.valid)
        return Bench::usage(QStringLiteral("bench_invitations"));
    // The copy gets the file name CDBConnection uses and lies in the folder that dataPath is set
    // to below, because db is later opened without being given a path.
    const QString database = work.filePath(QString::fromLatin1(CDBConnection::databaseFileName));
    if (!Bench::prepareDatabase(args.database, database, QStringLiteral("bench_invitations"), args.scale))
        return 1;
    // The store is switched before dataPath is written, so that the temporary folder's path goes
    // into the temporary settings file.
    Settings::useStoreFile(work.filePath(QStringLiteral("settings.ini")));
    Settings::setText(Settings::Keys::dataPath, work.path());
    BenchInviteYesPrompts prompts;
    Prompts::install(&prompts);
    int status = 0;
    {
        CurrentContext context;
        try {
            CDBConnection db;
            Connection &c = db.DBConnection();
            // COUNT(*) counts Invitees rows, so the event with the most invited people wins, not
            // the one with the most households. The inner join drops events that have no invitees.
            const qint32 partyId =
                c.scalar(QStringLiteral("SELECT Parties.PartyID FROM Parties INNER JOIN Invitees ON Invitees.PartyID = Parties.PartyID "
                                        "WHERE Parties.EventTypeID NOT IN (6, 7, 8) GROUP BY Parties.PartyID "
                                        "ORDER BY COUNT(*) DESC LIMIT 1"))
                    .toInt();
            c.execute(QStringLiteral("UPDATE Parties SET TrackInvitations = -1 WHERE PartyID = ?"), {partyId});
            // Counted before the rounds, which remove and rewrite these rows.
            const int invitedBefore = c.scalar(QStringLiteral("SELECT COUNT(*) FROM Invitees WHERE PartyID = ?"), {partyId}).toInt();
            context.setEventID(partyId);

            frmInvite screen;
            screen.Form_Load();
            constexpr int rounds = 5;
            std::vector<double> views;
            // Timed while the event still has its original invitations.
            for (int round = 0; round < rounds; ++round)
                views.push_back(Bench::elapsedMs([&] { screen.ChangeView(partyId, InvitationStore::allCategories()); }));
            const int households = int(screen.households().size());

            std::vector<double> uninvites;
            int invitees = 0;
            QString productRows;
            int differingRounds = 0;
            const Bench::Paired inviting = Bench::alternate(
                rounds,
                [&] {
                    // The other side writes straight to the tables, so the view is loaded again
                    // before the screen acts on it. This load is not part of either timing.
                    screen.ChangeView(partyId, InvitationStore::allCategories());
                    uninvites.push_back(Bench::elapsedMs([&] { screen.UnInviteAll(); }));
                    const double ms = Bench::elapsedMs([&] { screen.InviteAll(); });
                    invitees = screen.invitees();
                    // Read after the clock has stopped. The bulk side compares against this text,
                    // so this side has to run first in a round.
                    productRows = invitationRows(c, partyId);
                    return ms;
                },
                [&] {
                    // Brings the event to the same empty start as the other side, outside the
                    // timing.
                    screen.ChangeView(partyId, InvitationStore::allCategories());
                    screen.UnInviteAll();
                    const double ms = Bench::elapsedMs([&] { benchInviteBulk(c, partyId); });
                    // The floor must have written what Invite all wrote, or the ratio compares
                    // different work.
                    if (invitationRows(c, partyId) != productRows)
                        ++differingRounds;
                    return ms;
                });

            // Created after the rounds, so its list shows the event with everyone invited; both
            // sides end in that state.
            frmRSVPs rsvps;
            rsvps.Form_Load();
            std::vector<double> rsvpLists;
            for (int round = 0; round < rounds; ++round)
                rsvpLists.push_back(Bench::elapsedMs([&] { rsvps.LoadInviteeList(partyId); }));
            // The list is found by its object name, so renaming the widget in the form breaks this
            // line.
            const int listed = rsvps.findChild<QListWidget *>(QStringLiteral("lstInvitees"))->count();

            out << "event " << partyId << ": " << invitedBefore << " invited at the start, " << households
                << " households shown, " << invitees << " invited by Invite all\n";
            // The goals are only printed; missing one does not change the exit status.
            out << QStringLiteral("invitation screen view of all family and friends: %1 ms; goal under 100 ms\n")
                       .arg(Bench::median(views), 0, 'f', 1);
            out << QStringLiteral("Un-invite all: %1 ms\n").arg(Bench::median(uninvites), 0, 'f', 1);
            out << QStringLiteral("Invite all: %1 ms (bulk INSERT ... SELECT: %2 ms); goal within 5x\n")
                       .arg(inviting.productMs, 0, 'f', 1)
                       .arg(inviting.baselineMs, 0, 'f', 1);
            out << QStringLiteral("RSVP household list of all with its first household: %1 ms (%2 households); goal under 100 ms\n")
                       .arg(Bench::median(rsvpLists), 0, 'f', 1)
                       .arg(listed);
            out << "medians of " << rounds << " rounds\n";
            // Checked first, because a ratio between different sets of rows means nothing.
            if (differingRounds > 0) {
                err << "bench_invitations: the bulk insert wrote other rows than Invite all in " << differingRounds << " rounds\n";
                status = 1;
            } else if (prompts.failures > 0 || households == 0 || listed == 0) {
                // Also reached with 0 messages, when the screen showed no households or the RSVP
                // list stayed empty and the times therefore measured no real work.
                err << "bench_invitations: the screen reported " << prompts.failures << " messages\n";
                status = 1;
            } else {
                out << QStringLiteral("ratio %1\n").arg(inviting.ratio, 0, 'f', 2);
            }
        } catch (const DbError &error) {
            // Sets the status instead of returning, so that the resets below still run.
            err << "bench_invitations: " << error.message() << '\n';
            status = 1;
        }
    }
    // The installed pointer refers to a local of main, so it is taken out before that object ends.
    // The screens are already destroyed here, as they live in the inner block.
    Prompts::install(nullptr);
    Settings::useStoreFile(QString());
    return status;
}
