// bench_family_screen [benchmark database]: opens the family-and-friends screen on the benchmark
// database (2,000 households) and switches its category, and compares each with the bare SQL reads
// of the same rows (the lists the screen fills, the household list and the first household with its
// people) in the same run. Without an argument the database is made with make_bench_db (beside this
// program) in a temporary folder. The database given is not changed: the benchmark works on a copy.
#include "benchsupport.h"
#include "contacts/frmguests.h"
#include "names/namescontext.h"
#include "platform/cdbconnection.h"
#include "platform/clock.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/prompts.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

QTextStream out(stdout);
QTextStream err(stderr);

// The rows the screen reads for a list of households and its first household, read bare.
void bareReads(Connection &c, const QVariant &category)
{
    QString sql = QStringLiteral(
        "SELECT n.GroupID, n.Type, n.GLName, n.GSuffix, n.GFName FROM GroupIDs g JOIN GuestNames n ON g.GroupID = n.GroupID "
        "WHERE n.Type <= 1 AND n.GuestOf = 0 AND g.MyFamily = 0 ");
    QVariantList params;
    if (category.isValid()) {
        sql += QStringLiteral("AND g.Category = ? ");
        params << category;
    }
    const Recordset list = c.query(sql + QStringLiteral("ORDER BY n.GroupID, n.Type"), params);
    if (list.isEmpty())
        return;
    const QVariant first = list.at(0, QStringLiteral("GroupID"));
    c.query(QStringLiteral("SELECT * FROM GroupIDs WHERE GroupID = ?"), {first});
    c.query(QStringLiteral("SELECT * FROM GuestNames WHERE GroupID = ?"), {first});
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir work;
    if (!work.isValid()) {
        err << "bench_family_screen: no temporary folder\n";
        return 1;
    }
    const QString database = work.filePath(QString::fromLatin1(CDBConnection::databaseFileName));
    if (!Bench::prepareDatabase(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(), database, QStringLiteral("bench_family_screen")))
        return 1;
    CDBConnection::setDataFolderProvider([path = work.path()] { return path; });
    Bench::QuietPrompts prompts;
    Prompts::install(&prompts);
    const FixedClock clock(QDateTime(QDate(2026, 1, 15), QTime(10, 0)));
    Clock::install(&clock);

    try {
        CDBConnection db;
        Connection &c = db.DBConnection();
        Bench::DatabaseContext context(c);
        NamesContext::install(&context);
        const QString category = c.scalar(QStringLiteral("SELECT Category FROM GroupIDs GROUP BY Category "
                                                         "ORDER BY count(*) DESC LIMIT 1")).toString();
        const int households = c.scalar(QStringLiteral("SELECT count(*) FROM GroupIDs")).toInt();
        const int inCategory = c.scalar(QStringLiteral("SELECT count(*) FROM GroupIDs WHERE Category = ?"), {category}).toInt();

        constexpr int runs = 7;
        int listed = 0;
        const double openMs = Bench::medianMs(runs, [&] {
            frmGuests screen;
            screen.Form_Load();
            listed = screen.findChild<QListWidget *>(QStringLiteral("lstPGuests"))->count();
        });

        frmGuests screen;
        screen.Form_Load();
        auto *picker = screen.findChild<QComboBox *>(QStringLiteral("cboShowCtgry"));
        const auto choose = [picker](const QString &text) {
            const int index = picker->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
            picker->setCurrentIndex(index);
            emit picker->activated(index);
        };
        const double toCategoryMs = Bench::medianMs(runs, [&] {
            choose(QStringLiteral("All"));
            choose(category);
        });
        const double toAllMs = Bench::medianMs(runs, [&] {
            choose(category);
            choose(QStringLiteral("All"));
        });
        // Each run above holds two switches.
        const double switchMs = std::max(toCategoryMs, toAllMs) / 2;

        const auto lists = [&] {
            c.query(QStringLiteral("SELECT DISTINCT City FROM GroupIDs ORDER BY City"));
            c.query(QStringLiteral("SELECT DISTINCT State FROM GroupIDs ORDER BY State"));
            c.query(QStringLiteral("SELECT Value FROM Picklists WHERE ListType = 'Category' "
                                   "UNION SELECT DISTINCT Category FROM GroupIDs ORDER BY Value"));
        };
        const double bareOpenMs = Bench::medianMs(runs, [&] {
            lists();
            bareReads(c, QVariant());
        });
        const double bareSwitchMs = Bench::medianMs(runs, [&] {
            bareReads(c, category);
            bareReads(c, QVariant());
        }) / 2;

        out << "households: " << households << ", listed on opening: " << listed << ", in \"" << category
            << "\": " << inCategory << '\n';
        out << QStringLiteral("opening the screen: %1 ms (bare reads of the same rows: %2 ms, %3x)\n")
                   .arg(openMs, 0, 'f', 1).arg(bareOpenMs, 0, 'f', 1).arg(openMs / bareOpenMs, 0, 'f', 1);
        out << QStringLiteral("switching the category: %1 ms (bare reads: %2 ms, %3x)\n")
                   .arg(switchMs, 0, 'f', 1).arg(bareSwitchMs, 0, 'f', 1).arg(switchMs / bareSwitchMs, 0, 'f', 1);
        out << "median of " << runs << " runs; goal: under 200 ms each\n";
        if (prompts.failures > 0) {
            err << "bench_family_screen: the screen reported " << prompts.failures << " messages\n";
            return 1;
        }
        out << QStringLiteral("ratio %1\n").arg((openMs + switchMs) / (bareOpenMs + bareSwitchMs), 0, 'f', 2);
    } catch (const DbError &error) {
        err << "bench_family_screen: " << error.message() << '\n';
        return 1;
    }
    NamesContext::install(nullptr);
    Clock::install(nullptr);
    Prompts::install(nullptr);
    return 0;
}
