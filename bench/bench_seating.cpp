// bench_seating [--scale N] [benchmark database]: on a copy of the benchmark database, for the event
// with the most invitations, every invitee is marked attending and seated through the seating model
// (at most 99 tables, the screen's limit, of at most 99 seats). Then the table assignment screen's
// load of the event (model, trees and grid) and the save of its seating, each in milliseconds; the
// last line is the save as a ratio to the same delete, inserts and updates run as bare SQLite
// statements in one transaction; before it, each seating report of the event written to PDF, in
// milliseconds. Without a database one is made with make_bench_db.
#include "benchsupport.h"
#include "app/model/currentcontext.h"
#include "invitations/frmtablesassign.h"
#include "invitations/model/seatingcontroller.h"
#include "invitations/model/seatingmodel.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/printer.h"
#include "reportdoc/renderer.h"
#include "reports_lib/report.h"
#include "platform/settings.h"
#include "widgets/notices.h"

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Lines end in '\n' without a flush, so the text waits in the stream's buffer and the order
// between the two streams is not kept on a terminal.
QTextStream out(stdout);
QTextStream err(stderr);

// Every attending guest of the party seated, table by table, at most 99 tables.
int benchSeatEveryone(Connection &c, qint32 partyId)
{
    CGuests guests;
    guests.Load(c, partyId);
    CTables tables;
    tables.Load(c, partyId);
    // Backwards, because removing an entry moves the later ones down; positions count from 1.
    for (int i = tables.Count(); i >= 1; --i)
        tables.Remove(tables.keyAt(i));
    // Both divisions round up. 250 guests: (250 + 98) / 99 = 3 seats a table, then (250 + 2) / 3 =
    // 84 tables. Rounding the seats up is what keeps the tables within 99. The lower bound of 1
    // avoids a division by zero when there are no guests.
    const int perTable = std::max(1, (guests.Count() + 98) / 99);
    const int tableCount = std::max(1, (guests.Count() + perTable - 1) / perTable);
    for (int id = 1; id <= tableCount; ++id)
        tables.Add(id, QStringLiteral("Table %1").arg(id, 2, 10, QLatin1Char('0')), qint16(perTable), SeatingKeys::table(id));
    int position = 0;
    for (CGuest *guest : guests) {
        // position counts from 0, tables and seats from 1. With 3 seats a table, position 249 is
        // table 84, seat 1.
        const int id = position / perTable + 1;
        const int seat = position % perTable + 1;
        guest->TableID = id;
        guest->Seat = seat;
        // The seating is held on both sides, in the guest and in the seat, and the two must agree.
        // This relies on the tables added above having seats numbered from 1 to perTable.
        tables.Item(SeatingKeys::table(id))->Seats.Item(SeatingKeys::seat(id, seat))->GuestID = guest->GuestID;
        ++position;
    }
    saveSeating(c, partyId, tables, guests);
    return tableCount;
}

// The values the bare statements write, read once before the timing so that the bare side spends
// no time on queries.
struct BenchSeatingRows
{
    std::vector<std::array<qint64, 3>> tables; // id, seats, name number
    std::vector<std::array<qint64, 3>> guests; // guest, table, seat
};

BenchSeatingRows benchSeatingStored(Connection &c, qint32 partyId)
{
    BenchSeatingRows rows;
    const Recordset tables = c.query(QStringLiteral("SELECT TableID, NumSeats FROM Tables WHERE PartyID = ?"), {partyId});
    // The id goes in twice, the second time as the number in the table's name: table 7 with 3
    // seats is {7, 3, 7} and is written as "Table 07".
    for (const QVariantList &row : tables.rows())
        rows.tables.push_back({row.value(0).toLongLong(), row.value(1).toLongLong(), row.value(0).toLongLong()});
    const Recordset guests =
        c.query(QStringLiteral("SELECT GuestID, TableID, Seat FROM Invitees WHERE PartyID = ? AND Attending = -1"), {partyId});
    for (const QVariantList &row : guests.rows())
        rows.guests.push_back({row.value(0).toLongLong(), row.value(1).toLongLong(), row.value(2).toLongLong()});
    return rows;
}

// Accepts both success codes, as exec and prepare answer SQLITE_OK while a step that has run to
// its end answers SQLITE_DONE. Anything else is thrown as a DbError with SQLite's own message,
// which main catches.
void benchSeatingCheck(sqlite3 *db, int rc)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE)
        throw DbError(DbError::Kind::General, QString::fromUtf8(sqlite3_errmsg(db)));
}

// The save's statements written bare: the party's tables deleted and inserted again, every guest's
// table and seat updated, in one transaction.
void benchSeatingBare(sqlite3 *db, qint32 partyId, const BenchSeatingRows &rows)
{
    benchSeatingCheck(db, sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
    sqlite3_stmt *remove = nullptr;
    sqlite3_stmt *insert = nullptr;
    sqlite3_stmt *update = nullptr;
    benchSeatingCheck(db, sqlite3_prepare_v2(db, "DELETE FROM Tables WHERE PartyID = ?", -1, &remove, nullptr));
    benchSeatingCheck(db, sqlite3_prepare_v2(db, "INSERT INTO Tables (PartyID, TableID, TableName, NumSeats) VALUES (?, ?, ?, ?)",
                                             -1, &insert, nullptr));
    benchSeatingCheck(db, sqlite3_prepare_v2(db, "UPDATE Invitees SET TableID = ?, Seat = ? WHERE PartyID = ? AND GuestID = ?",
                                             -1, &update, nullptr));
    sqlite3_bind_int64(remove, 1, partyId);
    // The delete runs before the inserts because they write the same table ids again.
    benchSeatingCheck(db, sqlite3_step(remove));
    for (const auto &table : rows.tables) {
        const QByteArray name = QStringLiteral("Table %1").arg(table[2], 2, 10, QLatin1Char('0')).toUtf8();
        sqlite3_reset(insert);
        sqlite3_bind_int64(insert, 1, partyId);
        sqlite3_bind_int64(insert, 2, table[0]);
        // SQLITE_TRANSIENT makes SQLite take its own copy: name is gone at the end of each pass,
        // while the binding stays until the next one.
        sqlite3_bind_text(insert, 3, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 4, table[1]);
        benchSeatingCheck(db, sqlite3_step(insert));
    }
    for (const auto &guest : rows.guests) {
        sqlite3_reset(update);
        // The order of the placeholders differs from that of the array: table and seat come first,
        // the guest's id last.
        sqlite3_bind_int64(update, 1, guest[1]);
        sqlite3_bind_int64(update, 2, guest[2]);
        sqlite3_bind_int64(update, 3, partyId);
        sqlite3_bind_int64(update, 4, guest[0]);
        benchSeatingCheck(db, sqlite3_step(update));
    }
    sqlite3_finalize(remove);
    sqlite3_finalize(insert);
    sqlite3_finalize(update);
    benchSeatingCheck(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
}

// One run of the report for the party as the catalogue sets it up, written to PDF: milliseconds,
// pages in *pages.
double benchSeatingReport(const QString &name, const QString &database, qint32 partyId, const QString &pdf,
                          FakePrinterBackend &printers, int *pages)
{
    return Bench::elapsedMs([&] {
        Report factory;
        const auto report = factory.GetNewReport(name);
        // The first pair is spelled out in full to give the list its element type; the others are
        // converted to it.
        for (const auto &[property, value] :
             {std::pair<const char *, QVariant>{"TimeFormat", QStringLiteral("h:nn AP")}, {"DateFormat", QStringLiteral("MM/dd/yyyy")},
              {"ConnectionString", database}, {"SQLWhere", QStringLiteral(" Where Parties.PartyID = %1").arg(partyId)},
              {"SQLOrderBy", QString()}, {"Criteria", QStringLiteral("Party Name")}, {"ReportName", name}})
            static_cast<void>(report->setProperty(QString::fromLatin1(property), value));
        report->setPrinter(ReportPrinter(printers));
        if (!report->run())
            throw DbError(DbError::Kind::General, name + QStringLiteral(": ") + report->errorText());
        const QString problem = ReportDoc::writePdf(report->document(), pdf);
        if (!problem.isEmpty())
            throw DbError(DbError::Kind::General, problem);
        *pages = report->document().pageCount();
    });
}

} // namespace

int main(int argc, char **argv)
{
    // Has to happen before QApplication is constructed; a platform chosen by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir work;
    if (!work.isValid()) {
        err << "bench_seating: no temporary folder\n";
        return 1;
    }
    const Bench::Arguments args = Bench::arguments(QCoreApplication::arguments());
    if (!args.valid)
        return Bench::usage(QStringLiteral("bench_seating"));
    // The working database gets the file name CDBConnection uses, and the data path set below is
    // its folder, so the CDBConnection opened later works on this file and not on the one given as
    // argument.
    const QString database = work.filePath(QString::fromLatin1(CDBConnection::databaseFileName));
    if (!Bench::prepareDatabase(args.database, database, QStringLiteral("bench_seating"), args.scale))
        return 1;
    // Keeps the user's own settings out of the run: the data path is written to a store in the
    // temporary folder. Must come before CDBConnection and the screen are made.
    Settings::useStoreFile(work.filePath(QStringLiteral("settings.ini")));
    Settings::setText(Settings::Keys::dataPath, work.path());
    // Takes the messages the screen would show and counts the failures, which decide the exit code
    // below.
    Bench::QuietPrompts prompts;
    Prompts::install(&prompts);
    int status = 0;
    {
        // The block makes the context, the screen and the connection go before the prompts and the
        // settings store are taken away.
        CurrentContext context;
        try {
            CDBConnection db;
            Connection &c = db.DBConnection();
            // The inner join leaves out events without invitees; of the rest the one with the most
            // rows in Invitees comes first.
            const qint32 partyId =
                c.scalar(QStringLiteral("SELECT Parties.PartyID FROM Parties INNER JOIN Invitees ON Invitees.PartyID = Parties.PartyID "
                                        "WHERE Parties.EventTypeID NOT IN (6, 7, 8) GROUP BY Parties.PartyID "
                                        "ORDER BY COUNT(*) DESC LIMIT 1"))
                    .toInt();
            c.execute(QStringLiteral("UPDATE Parties SET TrackInvitations = -1 WHERE PartyID = ?"), {partyId});
            // Before the seating, because benchSeatingStored selects on this same value, -1.
            c.execute(QStringLiteral("UPDATE Invitees SET Attending = -1 WHERE PartyID = ?"), {partyId});
            const int tableCount = benchSeatEveryone(c, partyId);
            const BenchSeatingRows rows = benchSeatingStored(c, partyId);
            // Set before the screen is made, so that the screen loads with this event as the
            // current one.
            context.setEventID(partyId);

            frmTablesAssign screen;
            screen.Form_Load();
            auto *parties = screen.findChild<QComboBox *>(QStringLiteral("cboParties"));
            // Looked up by the event's id after Form_Load, and used to choose the event again in
            // each round.
            const int entry = parties->findData(partyId);
            constexpr int rounds = 5;
            std::vector<double> loads;
            // Both sides write the same seating through the same connection, so every round starts
            // from the same stored rows.
            const Bench::Paired saving = Bench::alternate(
                rounds,
                [&] {
                    // Closing the controller is the save that is measured. The event is then
                    // loaded again so that the next round has a seating to save; that time goes to
                    // loads and not into the returned value.
                    const double ms = Bench::elapsedMs([&] { screen.controller().close(); });
                    loads.push_back(Bench::elapsedMs([&] {
                        parties->setCurrentIndex(entry);
                        // QComboBox emits activated only when a user chooses an entry, not for
                        // setCurrentIndex, so the signal is sent by hand.
                        Q_EMIT parties->activated(entry);
                    }));
                    return ms;
                },
                [&] { return Bench::elapsedMs([&] { benchSeatingBare(c.nativeHandle(), partyId, rows); }); });
            const QString seated = screen.controller().tree(SeatingController::SeatedTree).text(QStringLiteral("Root"));

            out << "event " << partyId << ": " << rows.guests.size() << " guests at " << tableCount << " tables; " << seated
                << '\n';
            out << QStringLiteral("LoadParty (model, trees and grid): %1 ms; goal under 300 ms\n").arg(Bench::median(loads), 0, 'f', 1);
            out << QStringLiteral("save: %1 ms (bare statements: %2 ms); goal within 3x\n")
                       .arg(saving.productMs, 0, 'f', 1)
                       .arg(saving.baselineMs, 0, 'f', 1);
            FakePrinterBackend printers;
            // The reports get a printer made up here, so the result does not depend on the
            // machine's printers. The paper is 8.5 by 11 inches in twips: 8.5 * 1440 = 12240 and
            // 11 * 1440 = 15840.
            printers.addPrinter({QStringLiteral("Letter printer"), {{QStringLiteral("Letter"), 1, QSizeF(12240, 15840)}}, {}, 1});
            for (const char *report : {"Table Assignments By Table", "Table Assignments By Guest"}) {
                std::vector<double> times;
                int pages = 0;
                // Each round writes over the same PDF; the page count printed is that of the last
                // one.
                for (int round = 0; round < rounds; ++round)
                    times.push_back(benchSeatingReport(QString::fromLatin1(report), database, partyId,
                                                       work.filePath(QStringLiteral("seating.pdf")), printers, &pages));
                out << QStringLiteral("%1 to PDF: %2 ms, %3 pages\n").arg(QString::fromLatin1(report)).arg(Bench::median(times), 0, 'f', 1).arg(pages);
            }
            out << "medians of " << rounds << " rounds\n";
            // A run with reported failures or without seated guests prints no ratio, so that a
            // reader of the last line cannot take it for a result.
            if (prompts.failures > 0 || rows.guests.empty()) {
                err << "bench_seating: the screen reported " << prompts.failures << " messages\n";
                status = 1;
            } else {
                out << QStringLiteral("ratio %1\n").arg(saving.ratio, 0, 'f', 2);
            }
            screen.close();
        } catch (const DbError &error) {
            err << "bench_seating: " << error.message() << '\n';
            status = 1;
        }
    }
    // prompts is a local of main, so it is taken out before it is destroyed.
    Prompts::install(nullptr);
    Settings::useStoreFile(QString());
    return status;
}
