// make_bench_db <path>: writes the benchmark database (see bench/README.md) to a new file.
#include "benchdata.h"

#include "platform/cdbconnection.h"
#include "platform/connection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: make_bench_db <path of the new database>\n";
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    if (QFileInfo::exists(path)) {
        err << "make_bench_db: " << path << " exists already; it is never overwritten\n";
        return 1;
    }

    QElapsedTimer timer;
    timer.start();
    const QString problem = BenchData::createDatabase(path);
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
        "EnvelopeSetup", "EnvelopeText", "LabelSetup", "LabelText"};
    CDBConnection db(path);
    Connection &c = db.DBConnection();
    out << "make_bench_db: " << path << '\n';
    int column = 0;
    for (const char *table : tables) {
        const qint64 rows = c.scalar(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table)).toLongLong();
        out << QStringLiteral("  %1 %2").arg(QLatin1String(table), -26).arg(rows, 6);
        out << (++column % 3 == 0 ? "\n" : "");
    }
    if (column % 3 != 0)
        out << '\n';
    const qint64 invitations = c.scalar(QStringLiteral("SELECT count(*) FROM Invitees WHERE PartyID > ?"),
                                        {2}).toLongLong();
    out << "  invitations to the 20 events: " << invitations << '\n';
    out << QStringLiteral("  seconds: %1\n").arg(seconds, 0, 'f', 2);
    return 0;
}
