// bench_event_lists [--scale N] [benchmark database]: on the benchmark database, opens the candle
// assignments dialog (its guests-not-assigned list of every person), opens the guest picker (its
// list of every adult), and assigns 200 guests one by one inside the dialog's transaction (rolled
// back at the end), each measured in turn with the bare SQLite C API doing the same reads and writes
// through statements prepared once. Without a database one is made with make_bench_db (beside this
// program) at the scale in a temporary folder. The database given is not changed: the benchmark
// works on a copy.
#include "benchsupport.h"
#include "events/model/assignments.h"
#include "events/frmassignments.h"
#include "events/frmguestpicklist.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/prompts.h"
#include "platform/settings.h"
#include "widgets/notices.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

#include <vector>

namespace {

QTextStream out(stdout);
QTextStream err(stderr);

constexpr int benchListsAssignments = 200;

// One statement prepared on the session's handle, reset before each use.
class BenchListsStatement
{
public:
    BenchListsStatement(sqlite3 *db, const char *sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
            throw DbError(DbError::Kind::General, QStringLiteral("bench_event_lists: a bare statement did not prepare"));
    }
    ~BenchListsStatement() { sqlite3_finalize(m_statement); }
    BenchListsStatement(const BenchListsStatement &) = delete;
    BenchListsStatement &operator=(const BenchListsStatement &) = delete;

    sqlite3_stmt *bind(std::initializer_list<qint64> values)
    {
        sqlite3_reset(m_statement);
        int index = 1;
        for (const qint64 value : values)
            sqlite3_bind_int64(m_statement, index++, value);
        return m_statement;
    }
    // Steps to the end; the first column of the first row (0 when none).
    qint64 run(std::initializer_list<qint64> values)
    {
        sqlite3_stmt *s = bind(values);
        qint64 first = 0;
        bool seen = false;
        while (sqlite3_step(s) == SQLITE_ROW) {
            if (!seen)
                first = sqlite3_column_int64(s, 0);
            seen = true;
        }
        return first;
    }

private:
    sqlite3_stmt *m_statement = nullptr;
};

struct BenchListsRow
{
    qint64 id;
    QString name;
};

// Reads every row's id and name, as a list fill does.
std::vector<BenchListsRow> benchListsRead(sqlite3_stmt *s)
{
    std::vector<BenchListsRow> rows;
    while (sqlite3_step(s) == SQLITE_ROW)
        rows.push_back({sqlite3_column_int64(s, 0),
                        QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 1)), sqlite3_column_bytes(s, 1))});
    return rows;
}

void benchListsExec(sqlite3 *db, const char *sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DbError(DbError::Kind::General, QStringLiteral("bench_event_lists: a bare statement failed"));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir work;
    if (!work.isValid()) {
        err << "bench_event_lists: no temporary folder\n";
        return 1;
    }
    const Bench::Arguments args = Bench::arguments(QCoreApplication::arguments());
    if (!args.valid)
        return Bench::usage(QStringLiteral("bench_event_lists"));
    const QString database = work.filePath(QString::fromLatin1(CDBConnection::databaseFileName));
    if (!Bench::prepareDatabase(args.database, database, QStringLiteral("bench_event_lists"), args.scale))
        return 1;
    Settings::useStoreFile(work.filePath(QStringLiteral("settings.ini")));
    Settings::setText(Settings::Keys::dataPath, work.path());
    Bench::QuietPrompts prompts;
    Prompts::install(&prompts);
    int status = 0;
    try {
        CDBConnection db;
        Connection &c = db.DBConnection();
        const qint32 partyId =
            c.scalar(QStringLiteral("SELECT PartyID FROM Parties WHERE EventTypeID NOT IN (6, 7, 8) ORDER BY PartyID LIMIT 1")).toInt();
        c.execute(QStringLiteral("INSERT INTO CandleLighting (PartyID, CandleNo) VALUES (?, 1)"), {partyId});
        const qint32 candleId = qint32(c.lastInsertId());
        const QList<Assignments::Entry> offered =
            Assignments::notAssigned(c, Assignments::Candles, partyId, Assignments::FilterKind::NotFiltered, QString());
        std::vector<qint64> chosen;
        for (int i = 0; i < benchListsAssignments && i < offered.size(); ++i)
            chosen.push_back(offered.at(i).id);

        sqlite3 *raw = c.nativeHandle();
        BenchListsStatement items(raw, "SELECT CandleID, CandleNo FROM CandleLighting WHERE PartyID = ? ORDER BY CandleNo, CandleID");
        BenchListsStatement notAssigned(
            raw, "SELECT GuestNames.GuestID, trim(GLName || ', ' || GFName || ' ' || GSuffix) AS GuestName FROM GuestNames "
                 "WHERE GuestNames.GuestID NOT IN (SELECT GuestID FROM Invitees WHERE CandleID <> 0 AND PartyID = ?) AND GuestOf = 0 "
                 "AND (trim(coalesce(GuestNames.GFName, '')) <> '' OR trim(coalesce(GuestNames.GLName, '')) <> '') "
                 "ORDER BY GuestName COLLATE NOCASE, GuestNames.GuestID");
        BenchListsStatement assigned(
            raw, "SELECT GuestNames.GuestID, trim(GLName || ', ' || GFName || ' ' || GSuffix) AS GuestName FROM GuestNames "
                 "INNER JOIN Invitees ON GuestNames.GuestID = Invitees.GuestID WHERE Invitees.PartyID = ? AND Invitees.CandleID = ? "
                 "ORDER BY GuestName COLLATE NOCASE, GuestNames.GuestID");
        BenchListsStatement texts(raw, "SELECT Song, CandleNotes FROM CandleLighting WHERE CandleID = ?");
        BenchListsStatement picker(raw, "SELECT GuestID, trim(GLName || ', ' || GFName || ' ' || GSuffix) AS GuestName FROM GuestNames "
                                        "WHERE GuestOf = 0 AND Type <> 2 "
                                        "AND (trim(coalesce(GuestNames.GFName, '')) <> '' OR trim(coalesce(GuestNames.GLName, '')) <> '') "
                                        "ORDER BY GLName, GFName, GSuffix");
        BenchListsStatement group(raw, "SELECT GroupID FROM GuestNames WHERE GuestID = ?");
        BenchListsStatement details(raw, "SELECT count(1) FROM PartyDetails WHERE PartyID = ? AND GroupID = ?");
        BenchListsStatement addDetails(raw, "INSERT INTO PartyDetails (PartyID, GroupID) VALUES (?, ?)");
        BenchListsStatement invited(raw, "SELECT count(1) FROM Invitees WHERE PartyID = ? AND GuestID = ?");
        BenchListsStatement invite(raw, "INSERT INTO Invitees (PartyID, GuestID, CandleID) VALUES (?, ?, ?)");
        BenchListsStatement update(raw, "UPDATE Invitees SET CandleID = ? WHERE PartyID = ? AND GuestID = ?");
        BenchListsStatement first(raw, "SELECT Invitees.GuestID FROM GuestNames INNER JOIN Invitees ON GuestNames.GuestID = "
                                       "Invitees.GuestID WHERE GuestNames.GroupID = ? AND Invitees.PartyID = ? ORDER BY "
                                       "GuestNames.Type, GuestNames.Birthday, GuestNames.GFName, GuestNames.GuestID LIMIT 1");
        BenchListsStatement primary(raw, "UPDATE Invitees SET [Primary] = CASE WHEN GuestID = ? THEN -1 ELSE 0 END WHERE PartyID = ? "
                                         "AND GuestID IN (SELECT GuestID FROM GuestNames WHERE GroupID = ?) "
                                         "AND [Primary] <> CASE WHEN GuestID = ? THEN -1 ELSE 0 END");

        int listed = 0;
        int pickerListed = 0;
        int assignedCount = 0;
        constexpr int rounds = 7;
        const Bench::Paired openDialog = Bench::alternate(
            rounds,
            [&] {
                return Bench::elapsedMs([&] {
                    frmAssignments dialog(partyId, Assignments::Candles, 0);
                    dialog.load();
                    listed = dialog.findChild<QListWidget *>(QStringLiteral("lstNotAssigned"))->count();
                    dialog.reject();
                });
            },
            [&] {
                return Bench::elapsedMs([&] {
                    benchListsExec(raw, "SAVEPOINT bench_lists");
                    items.run({partyId});
                    benchListsRead(notAssigned.bind({partyId}));
                    benchListsRead(assigned.bind({partyId, candleId}));
                    texts.run({candleId});
                    benchListsExec(raw, "ROLLBACK TO bench_lists");
                    benchListsExec(raw, "RELEASE bench_lists");
                });
            });
        const Bench::Paired openPicker = Bench::alternate(
            rounds,
            [&] {
                return Bench::elapsedMs([&] {
                    frmGuestPicklist dialog(partyId);
                    dialog.load();
                    pickerListed = dialog.findChild<QListWidget *>(QStringLiteral("lstGuests"))->count();
                });
            },
            [&] { return Bench::elapsedMs([&] { benchListsRead(picker.bind({})); }); });
        const Bench::Paired assigning = Bench::alternate(
            rounds,
            [&] {
                frmAssignments dialog(partyId, Assignments::Candles, 0);
                dialog.load();
                auto *list = dialog.findChild<QListWidget *>(QStringLiteral("lstNotAssigned"));
                auto *assign = dialog.findChild<QPushButton *>(QStringLiteral("cmdAssign(0)"));
                const double ms = Bench::elapsedMs([&] {
                    for (int i = 0; i < int(chosen.size()); ++i) {
                        list->setCurrentRow(0);
                        assign->click();
                    }
                });
                assignedCount = dialog.findChild<QListWidget *>(QStringLiteral("lstAssigned"))->count();
                dialog.reject();
                return ms;
            },
            [&] {
                benchListsExec(raw, "SAVEPOINT bench_lists");
                const double ms = Bench::elapsedMs([&] {
                    for (const qint64 guest : chosen) {
                        benchListsExec(raw, "SAVEPOINT bench_assign");
                        const qint64 groupId = group.run({guest});
                        if (details.run({partyId, groupId}) == 0)
                            addDetails.run({partyId, groupId});
                        if (invited.run({partyId, guest}) == 0)
                            invite.run({partyId, guest, candleId});
                        else
                            update.run({candleId, partyId, guest});
                        const qint64 head = first.run({groupId, partyId});
                        primary.run({head, partyId, groupId, head});
                        benchListsExec(raw, "RELEASE bench_assign");
                    }
                });
                benchListsExec(raw, "ROLLBACK TO bench_lists");
                benchListsExec(raw, "RELEASE bench_lists");
                return ms;
            });

        out << "people offered: " << listed << " (picker, without children: " << pickerListed << "), guests assigned: " << assignedCount
            << '\n';
        out << QStringLiteral("assignments dialog opened with its lists: %1 ms (bare: %2 ms, ratio %3); goal under 200 ms\n")
                   .arg(openDialog.productMs, 0, 'f', 1)
                   .arg(openDialog.baselineMs, 0, 'f', 1)
                   .arg(openDialog.ratio, 0, 'f', 2);
        out << QStringLiteral("guest picker opened with its list: %1 ms (bare: %2 ms, ratio %3); goal under 200 ms\n")
                   .arg(openPicker.productMs, 0, 'f', 1)
                   .arg(openPicker.baselineMs, 0, 'f', 1)
                   .arg(openPicker.ratio, 0, 'f', 2);
        out << QStringLiteral("%1 guests assigned one by one: %2 ms (bare: %3 ms, ratio %4)\n")
                   .arg(chosen.size())
                   .arg(assigning.productMs, 0, 'f', 1)
                   .arg(assigning.baselineMs, 0, 'f', 1)
                   .arg(assigning.ratio, 0, 'f', 2);
        out << "medians of " << rounds << " rounds, product and bare SQL in turn; each ratio goal at most 1.6\n";
        if (prompts.failures > 0 || assignedCount != int(chosen.size()) || listed == 0) {
            err << "bench_event_lists: the dialogs reported " << prompts.failures << " messages and assigned " << assignedCount << '\n';
            status = 1;
        } else {
            out << QStringLiteral("ratio %1\n").arg(std::max({openDialog.ratio, openPicker.ratio, assigning.ratio}), 0, 'f', 2);
        }
    } catch (const DbError &error) {
        err << "bench_event_lists: " << error.message() << '\n';
        status = 1;
    }
    Prompts::install(nullptr);
    Settings::useStoreFile(QString());
    return status;
}
