// bench_import: imports a 10,000-row comma-separated file of households (a third of them couples)
// into a new database through the name import, and compares the writing transaction with inserting
// the same rows through one prepared statement per table in one transaction (raw SQLite) on a
// second new database in the same run. The name and label rebuild that follows the commit is timed
// on its own line. Each side runs three times on fresh databases; the medians are compared.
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

#include <algorithm>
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

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The baseline: the same household and person rows through one prepared INSERT per table, in one
// transaction, values taken from the grid as the import takes them.
double rawInsert(const QString &path, const NameImportGrid &grid)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return -1;
    sqlite3_exec(db, "PRAGMA foreign_keys=ON; PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    QElapsedTimer timer;
    timer.start();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *household = nullptr;
    sqlite3_stmt *person = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO GroupIDs (Address, City, State, PostalCode, HPhone) VALUES (?, ?, ?, ?, ?)", -1,
                       &household, nullptr);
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
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (!ok)
        err << "baseline failed: " << sqlite3_errmsg(db) << '\n';
    sqlite3_close(db);
    return ok ? seconds : -1;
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

    std::vector<double> writes;
    std::vector<double> labels;
    std::vector<double> baselines;
    NameImport::Result last;
    for (int run = 0; run < 3; ++run) {
        const QString folder = work.filePath(QStringLiteral("run%1").arg(run));
        const QString baselineFolder = work.filePath(QStringLiteral("base%1").arg(run));
        QDir().mkpath(folder);
        QDir().mkpath(baselineFolder);
        const QString database = folder + QStringLiteral("/KelvoraDB.mdb");
        const QString baselineDatabase = baselineFolder + QStringLiteral("/KelvoraDB.mdb");
        for (const QString &path : {database, baselineDatabase}) {
            const QString failure = Schema::createDatabase(path);
            if (!failure.isEmpty()) {
                err << "bench_import: " << failure << '\n';
                return 1;
            }
        }
        CDBConnection::setDataFolderProvider([folder] { return folder; });
        CDBConnection db;
        Bench::DatabaseContext context(db.DBConnection());
        NamesContext::install(&context);
        last = NameImport::importGrid(grid, true, false);
        NamesContext::install(nullptr);
        if (!last.written || prompts.failures > 0) {
            err << "bench_import: the import failed\n";
            return 1;
        }
        writes.push_back(last.writeSeconds);
        labels.push_back(last.labelSeconds);
        const double baseline = rawInsert(baselineDatabase, grid);
        if (baseline <= 0)
            return 1;
        baselines.push_back(baseline);
        CDBConnection::setDataFolderProvider({});
    }

    const double write = median(writes);
    const double baseline = median(baselines);
    out << "rows " << rowCount << " (singles " << last.singles << ", couples " << last.couples << ", people " << last.people << ")\n";
    out << "read, detect and load into the grid: " << readSeconds * 1000 << " ms\n";
    out << "import writing transaction (median of 3): " << write * 1000 << " ms\n";
    out << "baseline prepared inserts in one transaction (median of 3): " << baseline * 1000 << " ms\n";
    out << "name and label rebuild after the commit (median of 3): " << median(labels) * 1000 << " ms\n";
    out << "ratio " << write / baseline << '\n';
    NamesContext::install(nullptr);
    Prompts::install(nullptr);
    return 0;
}
