// make_bench_db [--scale N] <path>: writes the benchmark database (see bench/README.md) to a new file.
#include "benchdata.h"

#include "platform/cdbconnection.h"
#include "platform/connection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

namespace {

// The largest scale the command accepts: 100 times the data set is about 800 MB.
constexpr int benchDbLargestScale = 100;

// valid turns true only after the whole command line was read; until then path and scale may be
// half filled, and main does not use them.
struct BenchDbArguments
{
    QString path;
    int scale = 1;
    bool valid = false;
};

// make_bench_db [--scale N] <path>, the option before or after the path.
BenchDbArguments benchDbArguments(const QStringList &args)
{
    BenchDbArguments parsed;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--scale")) {
            if (++i >= args.size())
                return parsed;
            bool number = false;
            parsed.scale = args.at(i).toInt(&number);
            // toInt clears number for text such as "2x". The range test accepts 1 and 100
            // themselves.
            if (!number || parsed.scale < 1 || parsed.scale > benchDbLargestScale)
                return parsed;
        } else if (parsed.path.isEmpty() && !args.at(i).startsWith(QLatin1String("--"))) {
            parsed.path = args.at(i);
        } else {
            // A second path or an unknown option stops the parsing with valid still false.
            return parsed;
        }
    }
    // Unlike the benchmarks' own command line, the path is required: a scale alone is not valid.
    parsed.valid = !parsed.path.isEmpty();
    return parsed;
}

} // namespace

// Exit codes are 2 for a bad command line, 1 for a path that exists or a failed build, and 0 for
// success. prepareDatabase in benchsupport.cpp runs this program and accepts only 0.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const BenchDbArguments args = benchDbArguments(QCoreApplication::arguments());
    if (!args.valid) {
        err << "usage: make_bench_db [--scale N] <path of the new database>\n"
               "  N from 1 (2,000 households, the default) to " << benchDbLargestScale << "; every table grows in proportion\n";
        return 2;
    }
    const QString &path = args.path;
    // createDatabase requires a path that does not exist, so this test has to come before it.
    if (QFileInfo::exists(path)) {
        err << "make_bench_db: " << path << " exists already; it is never overwritten\n";
        return 1;
    }

    QElapsedTimer timer;
    timer.start();
    const QString problem = BenchData::createDatabase(path, args.scale);
    // Read before the counts below, so the seconds printed last cover the making of the database
    // alone.
    const double seconds = double(timer.elapsed()) / 1000.0;
    if (!problem.isEmpty()) {
        err << "make_bench_db: " << problem << '\n';
        return 1;
    }

    // Rows per table the generator writes (the shipped catalogue tables are left out).
    static const char *const tables[] = {
        "GroupIDs", "GuestNames", "Birthdays", "Anniversaries", "Parties", "PartyGuestHonorIDs", "Menu", "Tables",
        "PartyDetails", "Invitees", "HotelRooms", "Businesses", "BusinessContacts", "BusinessCategories",
        "CategoriesToBusinesses", "ExpenseCategories", "BusinessPartyAssignments", "ExpenseItems", "TaskList",
        "EnvelopeSetup", "EnvelopeText", "LabelSetup", "LabelText", "EventTypeRoles"};
    // The counts come from the finished file, opened anew through a connection of its own.
    CDBConnection db(path);
    Connection &c = db.DBConnection();
    out << "make_bench_db: " << path << " (scale " << args.scale << ")\n";
    int column = 0;
    for (const char *table : tables) {
        // SQL cannot bind a table name as a parameter, so it is joined into the text; the names
        // come only from the fixed list above.
        const qint64 rows = c.scalar(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table)).toLongLong();
        // The width -26 pads names on the right, 6 pads counts on the left.
        out << QStringLiteral("  %1 %2").arg(QLatin1String(table), -26).arg(rows, 6);
        out << (++column % 3 == 0 ? "\n" : "");
    }
    // The 24 tables fill eight lines of three; this ends the last line if the list's length stops
    // being a multiple of three.
    if (column % 3 != 0)
        out << '\n';
    // Invitees rows with a PartyID up to 2 are left out, so this figure can be lower than the
    // table's count above.
    const qint64 invitations = c.scalar(QStringLiteral("SELECT count(*) FROM Invitees WHERE PartyID > ?"),
                                        {2}).toLongLong();
    out << "  invitations to the " << BenchData::eventCount * args.scale << " events: " << invitations << '\n';
    // Rows whose RoleID is 0 or NULL drop out, since NULL > 0 is not true in SQL.
    const qint64 withRoles = c.scalar(QStringLiteral("SELECT count(*) FROM Invitees WHERE RoleID > 0")).toLongLong();
    out << "  invitations with a role or honour: " << withRoles << '\n';
    out << QStringLiteral("  seconds: %1\n").arg(seconds, 0, 'f', 2);
    return 0;
}
