// bench_budget [--scale N] [benchmark database]: the budget roll-up (MasterBudgetRollUp::UpdateMasterBudget) of every
// expense category of every event, the budget and then the actual costs with the category's
// VendorRequired, against the same reads and UPDATEs per category through the bare SQLite C API
// (statements prepared once, sums in 64-bit integers). Runs alternate (roll-up, baseline, roll-up,
// ...) and the ratio is the median of the pairwise ratios. Everything runs inside one transaction
// that is rolled back at the end: the file stays as it was, and disk flushes are not measured.
#include "benchsupport.h"
#include "budget/model/masterbudgetrollup.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/prompts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

QTextStream out(stdout);
QTextStream err(stderr);

struct BenchCategory
{
    qint32 id;
    bool vendorRequired;
};

// The roll-up's statements on the bare API, prepared once.
class BareRollUp
{
public:
    explicit BareRollUp(sqlite3 *db) : m_db(db)
    {
        prepare(&m_items, "SELECT e.Price, e.Qty, e.Tax, e.Tip, w.Tax, w.Tip, e.Purchased "
                          "FROM BusinessPartyAssignments w JOIN ExpenseItems e ON e.BusinessAssignmentID = w.BusinessAssignmentID "
                          "WHERE w.CategoryID = ? AND w.WorksheetType = ? AND w.Selected = ?");
        prepare(&m_instalments, "SELECT Deposit, DepositPaid, Pay1, Pay1Paid, Pay2, Pay2Paid, Balance, BalancePaid "
                                "FROM BusinessPartyAssignments WHERE WorksheetType = 2 AND Selected = -1 AND CategoryID = ? "
                                "ORDER BY BusinessAssignmentID LIMIT 1");
        prepare(&m_budget, "UPDATE ExpenseCategories SET Budget = ? WHERE CategoryID = ?");
        prepare(&m_actual, "UPDATE ExpenseCategories SET Actual = ?, PaymentsMade = ? WHERE CategoryID = ?");
    }
    ~BareRollUp()
    {
        for (sqlite3_stmt *s : {m_items, m_instalments, m_budget, m_actual})
            sqlite3_finalize(s);
    }
    BareRollUp(const BareRollUp &) = delete;
    BareRollUp &operator=(const BareRollUp &) = delete;

    void run(qint32 category, bool budget, bool vendorRequired)
    {
        const int type = budget ? 0 : (vendorRequired ? 2 : 1);
        sqlite3_reset(m_items);
        sqlite3_bind_int(m_items, 1, category);
        sqlite3_bind_int(m_items, 2, type);
        sqlite3_bind_int(m_items, 3, type == 0 ? 0 : -1);
        qint64 total = 0;
        qint64 paid = 0;
        while (sqlite3_step(m_items) == SQLITE_ROW) {
            const qint64 line = sqlite3_column_int64(m_items, 0) * sqlite3_column_int64(m_items, 1);
            qint64 grand = line;
            if (sqlite3_column_int(m_items, 2) != 0)
                grand += line * std::llround(sqlite3_column_double(m_items, 4) * 10000) / 1000000;
            if (sqlite3_column_int(m_items, 3) != 0)
                grand += line * std::llround(sqlite3_column_double(m_items, 5) * 10000) / 1000000;
            total += grand;
            if (type == 1 && sqlite3_column_int(m_items, 6) != 0)
                paid += grand;
        }
        if (type == 0) {
            sqlite3_reset(m_budget);
            sqlite3_bind_int64(m_budget, 1, total);
            sqlite3_bind_int(m_budget, 2, category);
            step(m_budget);
            return;
        }
        if (type == 2) {
            paid = 0;
            sqlite3_reset(m_instalments);
            sqlite3_bind_int(m_instalments, 1, category);
            if (sqlite3_step(m_instalments) == SQLITE_ROW)
                for (int i = 0; i < 4; ++i)
                    if (sqlite3_column_int(m_instalments, 2 * i + 1) != 0)
                        paid += sqlite3_column_int64(m_instalments, 2 * i);
        }
        sqlite3_reset(m_actual);
        sqlite3_bind_int64(m_actual, 1, total);
        sqlite3_bind_int64(m_actual, 2, paid);
        sqlite3_bind_int(m_actual, 3, category);
        step(m_actual);
    }

private:
    void prepare(sqlite3_stmt **statement, const char *sql)
    {
        if (sqlite3_prepare_v2(m_db, sql, -1, statement, nullptr) != SQLITE_OK)
            throw DbError(DbError::Kind::General, QString::fromUtf8(sqlite3_errmsg(m_db)));
    }
    void step(sqlite3_stmt *statement)
    {
        if (sqlite3_step(statement) != SQLITE_DONE)
            throw DbError(DbError::Kind::General, QString::fromUtf8(sqlite3_errmsg(m_db)));
    }

    sqlite3 *m_db;
    sqlite3_stmt *m_items = nullptr;
    sqlite3_stmt *m_instalments = nullptr;
    sqlite3_stmt *m_budget = nullptr;
    sqlite3_stmt *m_actual = nullptr;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const Bench::Arguments args = Bench::arguments(QCoreApplication::arguments());
    if (!args.valid)
        return Bench::usage(QStringLiteral("bench_budget"));
    QTemporaryDir work;
    if (!work.isValid()) {
        err << "bench_budget: no temporary folder\n";
        return 1;
    }
    const QString database = work.filePath(QString::fromLatin1(CDBConnection::databaseFileName));
    if (!Bench::prepareDatabase(args.database, database, QStringLiteral("bench_budget"), args.scale))
        return 1;
    CDBConnection::setDataFolderProvider([path = work.path()] { return path; });
    Bench::QuietPrompts prompts;
    Prompts::install(&prompts);

    try {
        CDBConnection db;
        Connection &c = db.DBConnection();
        std::vector<BenchCategory> categories;
        const Recordset rows = c.query(QStringLiteral("SELECT CategoryID, VendorRequired FROM ExpenseCategories ORDER BY PartyID, Category"));
        for (const QVariantList &row : rows.rows())
            categories.push_back({row.at(0).toInt(), row.at(1).toInt() != 0});
        const int items = c.scalar(QStringLiteral("SELECT count(*) FROM ExpenseItems")).toInt();
        const int worksheets = c.scalar(QStringLiteral("SELECT count(*) FROM BusinessPartyAssignments")).toInt();

        // The work runs inside one transaction that is rolled back at the end; the roll-up runs in it
        // on the same connection, as the screens run it inside their own.
        c.beginTrans();
        MasterBudgetRollUp zef;
        BareRollUp bare(c.nativeHandle());
        double slowestMs = 0;
        const auto product = [&] {
            for (const BenchCategory &category : categories) {
                for (bool budget : {true, false}) {
                    QElapsedTimer one;
                    one.start();
                    zef.UpdateMasterBudget(category.id, budget, category.vendorRequired, c);
                    slowestMs = std::max(slowestMs, double(one.nsecsElapsed()) / 1e6);
                }
            }
        };
        const auto baseline = [&] {
            for (const BenchCategory &category : categories) {
                bare.run(category.id, true, category.vendorRequired);
                bare.run(category.id, false, category.vendorRequired);
            }
        };
        const auto timeMs = [](const auto &measured) {
            QElapsedTimer timer;
            timer.start();
            measured();
            return double(timer.nsecsElapsed()) / 1e6;
        };

        product(); // warm the page cache for both sides
        baseline();
        slowestMs = 0;
        constexpr int pairs = 9;
        std::vector<double> productMs;
        std::vector<double> baselineMs;
        std::vector<double> ratios;
        for (int i = 0; i < pairs; ++i) {
            productMs.push_back(timeMs(product));
            baselineMs.push_back(timeMs(baseline));
            ratios.push_back(productMs.back() / baselineMs.back());
        }
        c.rollbackTrans();

        const double rollUps = 2.0 * double(categories.size());
        const double productMedian = Bench::median(productMs);
        const double baselineMedian = Bench::median(baselineMs);
        out << "categories: " << categories.size() << ", worksheets: " << worksheets << ", expense items: " << items << '\n';
        out << QStringLiteral("roll-ups: %1 per run, %2 ms (median of %3), %4 roll-ups per second\n")
                   .arg(rollUps)
                   .arg(productMedian, 0, 'f', 2)
                   .arg(pairs)
                   .arg(rollUps / productMedian * 1000.0, 0, 'f', 0);
        out << QStringLiteral("slowest single roll-up: %1 ms\n").arg(slowestMs, 0, 'f', 3);
        out << QStringLiteral("bare SQLite API: %1 ms (median), %2 roll-ups per second\n")
                   .arg(baselineMedian, 0, 'f', 2)
                   .arg(rollUps / baselineMedian * 1000.0, 0, 'f', 0);
        out << "runs alternate roll-up and baseline; the ratio is the median of the pairwise ratios; goal: at most 5\n";
        if (prompts.failures > 0) {
            err << "bench_budget: the roll-up reported " << prompts.failures << " errors\n";
            return 1;
        }
        out << QStringLiteral("ratio %1\n").arg(Bench::median(ratios), 0, 'f', 2);
    } catch (const DbError &error) {
        err << "bench_budget: " << error.message() << '\n';
        return 1;
    }
    Prompts::install(nullptr);
    return 0;
}
