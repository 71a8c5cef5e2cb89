// bench_statements [--scale N] [database]: single-row writes through the connection against the same
// writes through one prepared statement, with the change marks' triggers on the table as a session
// has them once the home page, the RSVP list and the card manager were open; then the cost of a mark
// made again and of its check. 3,000 updates of one guest's first name each (in one transaction,
// rolled back, so every round finds the same rows), the two sides in turn round after round. Without
// a database one is made with make_bench_db (beside this program) at the scale in a temporary folder.
// The database given is not changed: the benchmark works on a copy. Prints the figures, then
// "ratio <median of connection / prepared of each round>".
#include "benchsupport.h"
#include "platform/changemarks.h"
#include "platform/connection.h"
#include "platform/preparedstatement.h"
#include "platform/transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>
#include <vector>

namespace {

constexpr int statementsRounds = 9;
constexpr int statementsUpdates = 3000;
constexpr int statementsMarks = 2000;

const QString statementsUpdate = QStringLiteral("UPDATE GuestNames SET GFName = ? WHERE GuestID = ?");

// The watches that the home page, the RSVP list and the card manager keep on the guests' names, as
// their stores define them.
QList<ChangeMarks::WatchedTable> statementsNameWatch(const char *columns)
{
    return {ChangeMarks::everyRowAnd("GuestNames", columns), ChangeMarks::everyRowAnd("GroupIDs", "GroupID, Category")};
}

void statementsMarkAsScreensDo(Connection &c)
{
    Transaction transaction(c);
    ChangeMarks::mark(c, QStringLiteral("AttendanceTotals"), QStringLiteral("1"), statementsNameWatch("GuestID, GroupID"));
    ChangeMarks::mark(c, QStringLiteral("InvitationView"), QStringLiteral("1"),
                      statementsNameWatch("GuestID, GroupID, Type, GuestOf, GTitle, GFName, GLName, GSuffix"));
    ChangeMarks::mark(c, QStringLiteral("CardTracker"), QStringLiteral("1"),
                      statementsNameWatch("GuestID, GroupID, GuestOf, GFName, GLName"));
    transaction.commit();
}

// One round of updates, each row once, in a transaction rolled back afterwards; returns milliseconds.
template <typename Update>
double statementsRound(Connection &c, const std::vector<qint64> &guests, Update &&update)
{
    c.beginTrans();
    QElapsedTimer timer;
    timer.start();
    int n = 0;
    for (const qint64 guest : guests)
        update(QVariantList{QStringLiteral("Name %1").arg(++n), guest});
    const double ms = Bench::msSince(timer);
    c.rollbackTrans();
    return ms;
}

Bench::Paired statementsCompare(Connection &c, const std::vector<qint64> &guests)
{
    PreparedStatement prepared(c, statementsUpdate);
    return Bench::alternate(
        statementsRounds,
        [&] { return statementsRound(c, guests, [&](const QVariantList &values) { c.execute(statementsUpdate, values); }); },
        [&] { return statementsRound(c, guests, [&](const QVariantList &values) { prepared.run(values); }); });
}

// Microseconds per call of work, over `count` calls in one transaction rolled back afterwards.
double statementsMicroseconds(Connection &c, int count, const std::function<void()> &work)
{
    c.beginTrans();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i)
        work();
    const double us = double(timer.nsecsElapsed()) / 1e3 / count;
    c.rollbackTrans();
    return us;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const Bench::Arguments args = Bench::arguments(QCoreApplication::arguments());
    if (!args.valid)
        return Bench::usage(QStringLiteral("bench_statements"));
    QTemporaryDir work;
    if (!work.isValid())
        qFatal("no temporary folder");
    const QString database = work.filePath(QStringLiteral("KelvoraDB.mdb"));
    if (!Bench::prepareDatabase(args.database, database, QStringLiteral("bench_statements"), args.scale))
        return 1;

    Connection c(database);
    std::vector<qint64> guests;
    for (const QVariantList &row :
         c.query(QStringLiteral("SELECT GuestID FROM GuestNames ORDER BY GuestID LIMIT ?"), {statementsUpdates}).rows())
        guests.push_back(row.at(0).toLongLong());

    const Bench::Paired bare = statementsCompare(c, guests);
    statementsMarkAsScreensDo(c);
    const Bench::Paired marked = statementsCompare(c, guests);

    const auto mark = [&] {
        ChangeMarks::mark(c, QStringLiteral("InvitationView"), QStringLiteral("1"),
                          statementsNameWatch("GuestID, GroupID, Type, GuestOf, GTitle, GFName, GLName, GSuffix"));
    };
    const double markUs = statementsMicroseconds(c, statementsMarks, mark);
    const double holdsUs = statementsMicroseconds(c, statementsMarks, [&] {
        ChangeMarks::holds(c, QStringLiteral("InvitationView"), QStringLiteral("1"));
    });

    const auto ms = [](double value) { return QString::number(value, 'f', 2); };
    out << "database: " << (args.database.isEmpty() ? QStringLiteral("made at scale %1").arg(args.scale) : args.database) << "\n";
    out << "rounds: " << marked.rounds << ", connection and prepared statement in turn, medians of "
        << guests.size() << " single-row updates\n";
    out << "without the marks' triggers: connection " << ms(bare.productMs) << " ms, prepared " << ms(bare.baselineMs)
        << " ms, ratio " << QString::number(bare.ratio, 'f', 3) << "\n";
    out << "with the marks' triggers: connection " << ms(marked.productMs) << " ms, prepared " << ms(marked.baselineMs)
        << " ms\n";
    out << "mark made again: " << QString::number(markUs, 'f', 1) << " us (goal under 40 us); holds: "
        << QString::number(holdsUs, 'f', 1) << " us\n";
    out << "goal: ratio at most 1.5 with the marks' triggers\n";
    out << "ratio " << QString::number(marked.ratio, 'f', 3) << "\n";
    return 0;
}
