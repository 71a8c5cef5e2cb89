// bench_import: imports a 10,000-row comma-separated file of households (a third of them couples)
// into a new database through the name import, and compares the whole import (the rows, their
// names and labels, in one transaction) with inserting the same rows through one prepared statement
// per table in one transaction (raw SQLite) on a second new database, the two in turn round after
// round, each on fresh databases. The writing and the name and label parts are printed on lines of
// their own. The ratio is the median of the ratios of the rounds.
#include "benchsupport.h"
#include "contacts/delimitedtext.h"
#include "contacts/nameimport.h"
#include "contacts/nameimportgrid.h"
#include "names/namescontext.h"
#include "platform/cdbconnection.h"
#include "platform/prompts.h"
#include "schema/schema.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

#include <vector>

namespace {

QTextStream out(stdout);
QTextStream err(stderr);

constexpr int rowCount = 10000;

const QStringList mapping{"Title",     "First Name", "Last Name",   "Address (Line 1)", "Address (Line 2)",
                          "City",      "State",      "Postal Code", "Home Phone",       "Personal E-Mail",
                          "Significant Other Title", "Significant Other First Name", "Significant Other Last Name"};

// The file: deterministic names and addresses, every third row a couple, some second address lines.
QString makeFile()
{
    static const char *firsts[] = {"David", "Sarah", "Michael", "Rachel", "Daniel", "Leah", "Jonathan", "Miriam", "Aaron", "Naomi"};
    static const char *lasts[] = {"Cohen", "Levy", "Goldberg", "Friedman", "Katz", "Shapiro", "Rosen", "O'Brien", "Klein", "Weiss"};
    static const char *cities[] = {"Springfield", "Riverside", "Franklin", "Greenville", "Fairview"};
    QString text;
    QTextStream file(&text);
    file << mapping.join(QLatin1Char(',')) << "\r\n";
    quint32 seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    for (int i = 0; i < rowCount; ++i) {
        const bool couple = i % 3 == 0;
        const QString last = QString::fromLatin1(lasts[next() % 10]);
        file << (couple ? "Mr." : "Ms.") << ',' << firsts[next() % 10] << ',' << last << ',' << (next() % 900 + 100) << " Main St,"
             << (i % 7 == 0 ? "Apt 4B" : "") << ',' << cities[next() % 5] << ",NJ," << QString::number(7000 + next() % 999)
             << ",555-" << QString::number(1000 + next() % 9000) << ",person" << i << "@example.com,";
        if (couple)
            file << "Mrs.," << firsts[next() % 10] << ',' << last;
        else
            file << ",,";
        file << "\r\n";
    }
    file.flush();
    return text;
}

constexpr int importRounds = 5;

// The rows a raw side writes: the baseline writes the household and person rows alone; the full set
// also gives each household a label and look-up name of the same size as the import's and writes
// what the import writes besides: each household's row on the family-and-friends list with two
// names, and an invitation to it for every person.
enum class RawRows { HouseholdsAndPeople, AllTheImportWrites };

// The raw side: the household and person rows through one prepared INSERT per table, in one
// transaction, values taken from the grid as the import takes them; with every row the import writes,
// the list rows and invitations follow in one INSERT ... SELECT each, as the import writes them.
// Returns milliseconds.
double rawInsert(const QString &path, const NameImportGrid &grid, RawRows rows = RawRows::HouseholdsAndPeople)
{
    const bool all = rows == RawRows::AllTheImportWrites;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return -1;
    sqlite3_exec(db, "PRAGMA foreign_keys=ON; PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    QElapsedTimer timer;
    timer.start();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *household = nullptr;
    sqlite3_stmt *person = nullptr;
    sqlite3_prepare_v2(db,
                       all ? "INSERT INTO GroupIDs (Address, City, State, PostalCode, HPhone, Label, LookUp) VALUES (?, ?, ?, ?, ?, ?, ?)"
                           : "INSERT INTO GroupIDs (Address, City, State, PostalCode, HPhone) VALUES (?, ?, ?, ?, ?)",
                       -1, &household, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO GuestNames (GTitle, GFName, GLName, PersonalEMail, GroupID, Type, GCName) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)",
                       -1, &person, nullptr);
    const auto bind = [](sqlite3_stmt *s, int i, const QString &text) {
        const QByteArray bytes = text.toUtf8();
        sqlite3_bind_text(s, i, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    };
    bool ok = true;
    for (int r = 3; r < grid.rows() && ok; ++r) {
        QString address = grid.text(r, 4).trimmed();
        if (!grid.text(r, 5).trimmed().isEmpty())
            address += QStringLiteral("\r\n") + grid.text(r, 5).trimmed();
        bind(household, 1, address);
        for (int i = 2; i <= 5; ++i)
            bind(household, i, grid.text(r, i + 4).trimmed());
        if (all) {
            bind(household, 6, grid.text(r, 1).trimmed() + QLatin1Char(' ') + grid.text(r, 2).trimmed() + QLatin1Char(' ')
                                    + grid.text(r, 3).trimmed() + QStringLiteral("\r\n") + address + QStringLiteral("\r\n")
                                    + grid.text(r, 6).trimmed() + QStringLiteral(", ") + grid.text(r, 7).trimmed()
                                    + QLatin1Char(' ') + grid.text(r, 8).trimmed());
            bind(household, 7, grid.text(r, 3).trimmed() + QStringLiteral(", ") + grid.text(r, 2).trimmed());
        }
        ok = sqlite3_step(household) == SQLITE_DONE;
        sqlite3_reset(household);
        const sqlite3_int64 groupId = sqlite3_last_insert_rowid(db);
        bind(person, 1, grid.text(r, 1).trimmed());
        bind(person, 2, grid.text(r, 2).trimmed());
        bind(person, 3, grid.text(r, 3).trimmed());
        bind(person, 4, grid.text(r, 10).trimmed());
        sqlite3_bind_int64(person, 5, groupId);
        sqlite3_bind_int(person, 6, 0);
        bind(person, 7, grid.text(r, 2).trimmed());
        ok = ok && sqlite3_step(person) == SQLITE_DONE;
        sqlite3_reset(person);
        if (!grid.text(r, 12).trimmed().isEmpty()) {
            bind(person, 1, grid.text(r, 11));
            bind(person, 2, grid.text(r, 12));
            bind(person, 3, grid.text(r, 13));
            sqlite3_bind_null(person, 4);
            sqlite3_bind_int64(person, 5, groupId);
            sqlite3_bind_int(person, 6, 1);
            sqlite3_bind_null(person, 7);
            ok = ok && sqlite3_step(person) == SQLITE_DONE;
            sqlite3_reset(person);
        }
    }
    sqlite3_finalize(household);
    sqlite3_finalize(person);
    if (all) {
        const char *list = "(SELECT p.PartyID FROM Parties p JOIN EventTypes t ON t.EventTypeID = p.EventTypeID "
                           "WHERE t.IsFamilyAndFriends = -1)";
        const QByteArray details = QByteArrayLiteral("INSERT INTO PartyDetails (PartyID, GroupID, FormalLabel, CasualLabel) "
                                                     "SELECT ") + list + " , n.GroupID, n.GTitle || ' ' || n.GFName || ' ' || n.GLName, "
                                                     "n.GFName || ' ' || n.GLName FROM GuestNames n WHERE n.Type = 0 ORDER BY n.GroupID";
        const QByteArray invitations = QByteArrayLiteral("INSERT INTO Invitees (PartyID, GuestID, [Primary]) SELECT ") + list
                                       + ", GuestID, CASE WHEN Type = 0 THEN -1 ELSE 0 END FROM GuestNames";
        ok = ok && sqlite3_exec(db, details.constData(), nullptr, nullptr, nullptr) == SQLITE_OK
             && sqlite3_exec(db, invitations.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (!ok)
        err << "baseline failed: " << sqlite3_errmsg(db) << '\n';
    sqlite3_close(db);
    return ok ? ms : -1;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // the import runs on the user-interface thread
    QTemporaryDir work;
    if (!work.isValid()) {
        err << "bench_import: no temporary folder\n";
        return 1;
    }
    Bench::QuietPrompts prompts(false); // the summary at the end is no failure
    Prompts::install(&prompts);

    const QString text = makeFile();
    const QString csv = work.filePath(QStringLiteral("people.csv"));
    {
        QFile file(csv);
        if (!file.open(QIODevice::WriteOnly)) {
            err << "bench_import: cannot write " << csv << '\n';
            return 1;
        }
        file.write(text.toUtf8());
    }

    // Reading, detecting and loading the file into the grid.
    QElapsedTimer timer;
    timer.start();
    const DelimitedText::FileText file = DelimitedText::readFile(csv);
    const DelimitedText::Detection found = DelimitedText::detect(DelimitedText::lines(file.text));
    NameImportGrid grid;
    grid.load(DelimitedText::parse(file.text, found.delimiter));
    grid.numberRows(true);
    for (qsizetype c = 0; c < mapping.size(); ++c)
        grid.setText(NameImportGrid::mappingRow, int(c) + 1, mapping.at(c));
    const double readSeconds = double(timer.nsecsElapsed()) / 1e9;

    std::vector<double> writes, labels, everyRow, overEveryRow;
    NameImport::Result last;
    double lastImportMs = 0;
    int round = 0;
    // A new database for a round of one side.
    const auto freshDatabase = [&](const QString &side) {
        const QString folder = work.filePath(QStringLiteral("%1%2").arg(side).arg(round));
        QDir().mkpath(folder);
        const QString failure = Schema::createDatabase(folder + QStringLiteral("/KelvoraDB.mdb"));
        if (!failure.isEmpty())
            qFatal("bench_import: %s", qPrintable(failure));
        return folder;
    };
    const auto product = [&] {
        const QString folder = freshDatabase(QStringLiteral("run"));
        CDBConnection::setDataFolderProvider([folder] { return folder; });
        CDBConnection db;
        Bench::DatabaseContext context(db.DBConnection());
        NamesContext::install(&context);
        const double ms = Bench::elapsedMs([&] { last = NameImport::importGrid(grid, true, false); });
        NamesContext::install(nullptr);
        CDBConnection::setDataFolderProvider({});
        if (!last.written || prompts.failures > 0)
            qFatal("bench_import: the import failed");
        writes.push_back(last.writeSeconds * 1000);
        labels.push_back(last.labelSeconds * 1000);
        lastImportMs = ms;
        return ms;
    };
    // Each round also writes every row the import writes through raw SQLite, outside the ratio: how much
    // of the import's time is rows the baseline does not write.
    const auto baseline = [&] {
        const double ms = rawInsert(freshDatabase(QStringLiteral("base")) + QStringLiteral("/KelvoraDB.mdb"), grid);
        const double allMs =
            rawInsert(freshDatabase(QStringLiteral("all")) + QStringLiteral("/KelvoraDB.mdb"), grid, RawRows::AllTheImportWrites);
        if (ms <= 0 || allMs <= 0)
            qFatal("bench_import: the baseline failed");
        everyRow.push_back(allMs);
        overEveryRow.push_back(lastImportMs / allMs);
        ++round;
        return ms;
    };
    const Bench::Paired result = Bench::alternate(importRounds, product, baseline);

    out << "rows " << rowCount << " (singles " << last.singles << ", couples " << last.couples << ", people " << last.people << ")\n";
    out << "read, detect and load into the grid: " << readSeconds * 1000 << " ms\n";
    out << "medians of " << result.rounds << " rounds, import and baseline in turn, each on a new database\n";
    out << "whole import: " << result.productMs << " ms (writing the rows " << Bench::median(writes)
        << " ms, names and labels " << Bench::median(labels) << " ms)\n";
    out << "baseline prepared inserts in one transaction: " << result.baselineMs << " ms\n";
    out << "every row the import writes (labels, list rows and invitations too) through raw SQLite: " << Bench::median(everyRow)
        << " ms; the import over it " << Bench::median(overEveryRow) << " (not the ratio)\n";
    out << "goal: the whole import at most 2.2 times the baseline\n";
    out << "ratio " << result.ratio << '\n';
    Prompts::install(nullptr);
    return 0;
}
