// bench_import: imports a 10,000-row comma-separated file of households (a third of them couples)
// into a new database through the name import, and compares the whole import (the rows, their
// names and labels, in one transaction) with writing every row the import writes through raw SQLite
// in one transaction on a second new database: the households with their labels and look-up names,
// their people, their rows on the family-and-friends list with both names and their members'
// invitations. The two run in turn round after round, each on fresh databases. The writing and the
// name and label parts are printed on lines of their own, and, outside the ratio, the household and
// person rows alone through raw SQLite. The ratio is the median of the ratios of the rounds. It also
// prints the peak of the memory the file takes, loaded in the grid and then imported, above what
// the program held before, beside the file's size: for that file and for a large one (450,000
// households, about 20 MB) loaded and imported once, and loaded by the import screen; with
// --all-sizes also for 3,000,000 households of two columns and 3,000 of 999 columns, each about as
// large as the grid takes.
#include "benchdata.h"
#include "benchsupport.h"
#include "contacts/frmimport.h"
#include "contacts/model/delimitedtext.h"
#include "contacts/model/nameimport.h"
#include "contacts/model/nameimportgrid.h"
#include "names/namescontext.h"
#include "platform/cdbconnection.h"
#include "platform/prompts.h"
#include "schema/schema.h"
#include "widgets/notices.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <utility>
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

// Binds a text for as long as the statement runs: the bytes are kept by the caller.
void bindKept(sqlite3_stmt *statement, int index, const QByteArray &bytes)
{
    sqlite3_bind_text(statement, index, bytes.constData(), int(bytes.size()), SQLITE_STATIC);
}

// A raw side's database, opened as the program opens its own, its transaction begun and the timer
// started; null when it cannot be opened.
sqlite3 *beginRawWrites(const QString &path, QElapsedTimer &timer)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_exec(db, "PRAGMA foreign_keys=ON; PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    timer.start();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    return db;
}

// Commits the raw side's transaction when its writes went well and closes the database: the
// milliseconds since the timer started, or -1 after saying what failed.
double commitRawDatabase(sqlite3 *db, const QElapsedTimer &timer, bool ok)
{
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (!ok)
        err << "baseline failed: " << sqlite3_errmsg(db) << Qt::endl;
    sqlite3_close(db);
    return ok ? ms : -1;
}

// The household and person rows alone through one prepared one-row INSERT per table, in one
// transaction, values taken from the grid as the import takes them: the floor the earlier figures of
// this benchmark were measured against. Returns milliseconds.
double rawHouseholdsAndPeople(const QString &path, const NameImportGrid &grid)
{
    QElapsedTimer timer;
    sqlite3 *db = beginRawWrites(path, timer);
    if (!db)
        return -1;
    sqlite3_stmt *household = nullptr;
    sqlite3_stmt *person = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO GroupIDs (Address, City, State, PostalCode, HPhone) VALUES (?, ?, ?, ?, ?)", -1, &household,
                       nullptr);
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
    return commitRawDatabase(db, timer, ok);
}

// Rows of one table through raw SQLite, many to a prepared INSERT (as many as the import puts in one),
// each value a text, an integer or Null.
class RawRowBatch
{
public:
    static constexpr int rowsPerStatement = 64;

    RawRowBatch(sqlite3 *db, const char *table, const QList<QByteArray> &columns) : m_db(db), m_columns(int(columns.size()))
    {
        m_sqlStart = QByteArrayLiteral("INSERT INTO ") + table + " (" + columns.join(", ") + ") VALUES ";
    }
    ~RawRowBatch() { sqlite3_finalize(m_full); }
    RawRowBatch(const RawRowBatch &) = delete;
    RawRowBatch &operator=(const RawRowBatch &) = delete;

    void text(const QString &value) { m_values.push_back({value.toUtf8(), 0, Kind::Text}); }
    void integer(qint64 value) { m_values.push_back({{}, value, Kind::Integer}); }
    void null() { m_values.push_back({{}, 0, Kind::Null}); }
    qsizetype waitingRows() const { return qsizetype(m_values.size()) / m_columns; }
    // Writes the rows waiting that fill whole statements; the rest keep waiting.
    bool writeFullStatements()
    {
        bool ok = true;
        while (ok && waitingRows() >= rowsPerStatement) {
            if (!m_full)
                m_full = prepare(rowsPerStatement);
            ok = write(m_full, rowsPerStatement);
        }
        return ok;
    }
    // Writes the rows still waiting.
    bool finish()
    {
        if (m_values.empty())
            return true;
        if (!writeFullStatements())
            return false;
        if (m_values.empty())
            return true;
        const int rest = int(waitingRows());
        sqlite3_stmt *last = prepare(rest);
        const bool ok = write(last, rest);
        sqlite3_finalize(last);
        return ok;
    }

private:
    enum class Kind { Text, Integer, Null };
    struct Value
    {
        QByteArray text;
        qint64 integer;
        Kind kind;
    };

    sqlite3_stmt *prepare(int rows) const
    {
        QByteArray row = "(?";
        for (int i = 1; i < m_columns; ++i)
            row += ", ?";
        row += ')';
        QByteArray sql = m_sqlStart + row;
        for (int i = 1; i < rows; ++i)
            sql += ", " + row;
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &statement, nullptr);
        return statement;
    }
    bool write(sqlite3_stmt *statement, int rows)
    {
        const int count = rows * m_columns;
        for (int i = 0; i < count; ++i) {
            const Value &v = m_values[std::size_t(i)];
            if (v.kind == Kind::Text)
                bindKept(statement, i + 1, v.text);
            else if (v.kind == Kind::Integer)
                sqlite3_bind_int64(statement, i + 1, v.integer);
            else
                sqlite3_bind_null(statement, i + 1);
        }
        const bool ok = statement && sqlite3_step(statement) == SQLITE_DONE;
        sqlite3_reset(statement);
        m_values.erase(m_values.begin(), m_values.begin() + count);
        return ok;
    }

    sqlite3 *m_db;
    int m_columns;
    QByteArray m_sqlStart;
    std::vector<Value> m_values;
    sqlite3_stmt *m_full = nullptr;
};

// The texts the import gives the benchmark's households (head and partner titled, so a couple is
// "Mr. and Mrs. First Last"), built by concatenation alone.
struct RawNames
{
    QString label, lookUp, formal, casual;

    RawNames(const NameImportGrid &grid, int r, const QString &address, bool couple)
    {
        const QString title = grid.text(r, 1).trimmed();
        const QString first = grid.text(r, 2).trimmed();
        const QString last = grid.text(r, 3).trimmed();
        const QString titles = couple ? title + QStringLiteral(" and ") + grid.text(r, 11).trimmed() : title;
        const QString firsts = couple ? first + QStringLiteral(" and ") + grid.text(r, 12).trimmed() : first;
        formal = titles + QLatin1Char(' ') + first + QLatin1Char(' ') + last;
        casual = firsts + QLatin1Char(' ') + last;
        label = formal + QStringLiteral("\r\n") + address + QStringLiteral("\r\n") + grid.text(r, 6).trimmed() + QStringLiteral(", ")
                + grid.text(r, 7).trimmed() + QStringLiteral("  ") + grid.text(r, 8).trimmed();
        lookUp = last + QStringLiteral(", ") + firsts;
    }
};

// The baseline: every row the import writes, the same values, through raw SQLite in one transaction
// as the import writes them: households (with their labels and look-up names) and people many to a
// statement with the keys the tables would give them, then the households' rows on the
// family-and-friends list with both names, then their members' invitations in one INSERT ... SELECT.
// Returns milliseconds.
double rawImportRows(const QString &path, const NameImportGrid &grid)
{
    QElapsedTimer timer;
    sqlite3 *db = beginRawWrites(path, timer);
    if (!db)
        return -1;
    const auto scalar = [db](const char *sql) {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        const qint64 value = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : 0;
        sqlite3_finalize(statement);
        return value;
    };
    const qint64 listId = scalar("SELECT p.PartyID FROM Parties p JOIN EventTypes t ON t.EventTypeID = p.EventTypeID "
                                 "WHERE t.IsFamilyAndFriends = -1");
    qint64 groupId = scalar("SELECT coalesce(max(GroupID), 0) + 1 FROM GroupIDs");
    qint64 guestId = scalar("SELECT coalesce(max(GuestID), 0) + 1 FROM GuestNames");
    const qint64 firstGuestId = guestId;
    bool ok = true;
    {
        RawRowBatch households(db, "GroupIDs", {"Address", "City", "State", "PostalCode", "HPhone", "Label", "LookUp", "GroupID"});
        RawRowBatch people(db, "GuestNames", {"GTitle", "GFName", "GLName", "PersonalEMail", "GroupID", "Type", "GCName", "GuestID"});
        RawRowBatch listRows(db, "PartyDetails", {"PartyID", "GroupID", "FormalLabel", "CasualLabel"});
        std::vector<std::pair<qint64, RawNames>> listed;
        for (int r = 3; r < grid.rows() && ok; ++r, ++groupId) {
            QString address = grid.text(r, 4).trimmed();
            if (!grid.text(r, 5).trimmed().isEmpty())
                address += QStringLiteral("\r\n") + grid.text(r, 5).trimmed();
            const bool couple = !grid.text(r, 11).trimmed().isEmpty() || !grid.text(r, 12).trimmed().isEmpty()
                                || !grid.text(r, 13).trimmed().isEmpty();
            RawNames names(grid, r, address, couple);
            households.text(address);
            for (int c = 6; c <= 9; ++c)
                households.text(grid.text(r, c).trimmed());
            households.text(names.label);
            households.text(names.lookUp);
            households.integer(groupId);
            people.text(grid.text(r, 1).trimmed());
            people.text(grid.text(r, 2).trimmed());
            people.text(grid.text(r, 3).trimmed());
            people.text(grid.text(r, 10).trimmed());
            people.integer(groupId);
            people.integer(0);
            people.text(grid.text(r, 2).trimmed());
            people.integer(guestId++);
            if (couple) {
                people.text(grid.text(r, 11));
                people.text(grid.text(r, 12));
                people.text(grid.text(r, 13));
                people.null();
                people.integer(groupId);
                people.integer(1);
                people.null();
                people.integer(guestId++);
            }
            // the people wait until their households are written
            if (households.waitingRows() >= RawRowBatch::rowsPerStatement)
                ok = households.writeFullStatements() && people.writeFullStatements();
            listed.emplace_back(groupId, std::move(names));
        }
        ok = ok && households.finish() && people.finish();
        for (const auto &[household, names] : listed) {
            listRows.integer(listId);
            listRows.integer(household);
            listRows.text(names.formal);
            listRows.text(names.casual);
            ok = ok && listRows.writeFullStatements();
        }
        ok = ok && listRows.finish();
    }
    sqlite3_stmt *invitations = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Invitees (PartyID, GuestID, [Primary]) SELECT ?, GuestID, CASE WHEN Type = 0 THEN -1 ELSE 0 END "
                           "FROM GuestNames WHERE GuestID >= ?", -1, &invitations, nullptr);
    sqlite3_bind_int64(invitations, 1, listId);
    sqlite3_bind_int64(invitations, 2, firstGuestId);
    ok = ok && sqlite3_step(invitations) == SQLITE_DONE;
    sqlite3_finalize(invitations);
    return commitRawDatabase(db, timer, ok);
}

// Whether two databases hold the same rows in the tables the import writes.
bool sameImportedRows(const QString &path, const QString &otherPath)
{
    sqlite3 *db = nullptr;
    bool same = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    const QByteArray attach = "ATTACH DATABASE '" + QFile::encodeName(otherPath).replace('\'', "''") + "' AS other";
    same = same && sqlite3_exec(db, attach.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    for (const char *table : {"GroupIDs", "GuestNames", "PartyDetails", "Invitees"}) {
        const QByteArray mine = QByteArrayLiteral("main.") + table;
        const QByteArray theirs = QByteArrayLiteral("other.") + table;
        const QByteArray sql = "SELECT (SELECT count(*) FROM (SELECT * FROM " + mine + " EXCEPT SELECT * FROM " + theirs
                               + ")) + (SELECT count(*) FROM (SELECT * FROM " + theirs + " EXCEPT SELECT * FROM " + mine
                               + ")) + abs((SELECT count(*) FROM " + mine + ") - (SELECT count(*) FROM " + theirs + "))";
        sqlite3_stmt *statement = nullptr;
        same = same && sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) == SQLITE_OK
               && sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_int64(statement, 0) == 0;
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return same;
}

// The process's resident memory now (VmRSS) or at its peak (VmHWM), in bytes; 0 where it cannot be read.
qint64 residentBytes(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

// Starts the peak of resident memory anew from what the process holds now.
void resetMemoryPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// Reads the file into the grid as the screen's Load File in Grid does: read, its delimiter found,
// taken apart into the grid, its first row the column names, its columns mapped.
void loadIntoGrid(const QString &path, NameImportGrid &grid, const QStringList &columns)
{
    DelimitedText::FileText file = DelimitedText::readFile(path);
    const DelimitedText::Detection found = DelimitedText::detectInText(file.text);
    if (!file.isText || found.delimiter.isEmpty() || !DelimitedText::tooLargeToShow(file).isEmpty()
        || !grid.loadText(std::move(file.text), found.delimiter, DelimitedText::maxFields))
        qFatal("bench_import: %s cannot be loaded", qPrintable(path));
    grid.numberRows(true);
    for (qsizetype c = 0; c < columns.size(); ++c)
        grid.setText(NameImportGrid::mappingRow, int(c) + 1, columns.at(c));
}

// A large file of the kinds users bring, written line by line so that making it takes no memory.
struct LargeFile
{
    const char *what;
    int rows;
    int columns;
    QStringList mapping; // the first columns' mapping names
};

void writeLargeFile(const QString &path, const LargeFile &kind)
{
    static const char *firsts[] = {"David", "Sarah", "Michael", "Rachel", "Daniel", "Leah", "Jonathan", "Miriam", "Aaron", "Naomi"};
    static const char *lasts[] = {"Cohen", "Levy", "Goldberg", "Friedman", "Katz", "Shapiro", "Rosen", "O'Brien", "Klein", "Weiss"};
    // Short names, for as many rows as the largest file the grid takes holds.
    static const char *shortFirsts[] = {"Ann", "Ben", "Eli", "Noa", "Dov", "Tal", "Gil", "Ora", "Avi", "Ido"};
    static const char *shortLasts[] = {"Lee", "Cox", "Roe", "Day", "Fox", "Kay", "Ray", "Poe", "Orr", "Ely"};
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("bench_import: cannot write %s", qPrintable(path));
    QByteArray line;
    for (int c = 0; c < kind.columns; ++c)
        line += (c > 0 ? "," : "") + (c < kind.mapping.size() ? kind.mapping.at(c).toUtf8() : "Column " + QByteArray::number(c + 1));
    file.write(line + "\r\n");
    for (int r = 0; r < kind.rows; ++r) {
        if (kind.columns == 2) {
            line = QByteArray(shortFirsts[r % 10]) + ',' + shortLasts[(r / 10) % 10];
        } else {
            line = QByteArray(firsts[r % 10]) + ',' + lasts[(r / 10) % 10];
            if (kind.columns == 6)
                line += ',' + QByteArray::number(100 + r % 900) + " Main St,Springfield,NJ,0" + QByteArray::number(7000 + r % 999);
            else
                for (int c = 2; c < kind.columns; ++c)
                    line += ",cell" + QByteArray::number((r + c) % 10000);
        }
        file.write(line + "\r\n");
    }
}

// The peak memory a large file takes, loaded in the grid and then imported into a new database,
// above what the program held before; prints both beside the file's size.
void measureLargeFile(const QTemporaryDir &work, const LargeFile &kind, const std::function<QString(const QString &)> &freshDatabase)
{
    const QString path = work.filePath(QStringLiteral("large.csv"));
    writeLargeFile(path, kind);
    const qint64 fileBytes = QFileInfo(path).size();
    const QString folder = freshDatabase(QStringLiteral("large%1-").arg(kind.rows));
    const qint64 ownBytes = residentBytes("VmRSS:");
    resetMemoryPeak();
    QElapsedTimer timer;
    timer.start();
    NameImportGrid grid;
    loadIntoGrid(path, grid, kind.mapping);
    const double loadMs = double(timer.nsecsElapsed()) / 1e6;
    const qint64 loadPeak = residentBytes("VmHWM:") - ownBytes;
    const qint64 storage = grid.storageBytes();
    timer.restart();
    CDBConnection::setDataFolderProvider([folder] { return folder; });
    NameImport::Result imported;
    {
        CDBConnection db;
        Bench::DatabaseContext context(db.DBConnection());
        NamesContext::install(&context);
        imported = NameImport::importGrid(grid, true, false);
        NamesContext::install(nullptr);
    }
    CDBConnection::setDataFolderProvider({});
    if (!imported.written)
        qFatal("bench_import: the import of the large file failed");
    const double importMs = double(timer.nsecsElapsed()) / 1e6;
    const qint64 peak = residentBytes("VmHWM:") - ownBytes;
    const auto times = [fileBytes](qint64 bytes) { return double(bytes) / double(std::max<qint64>(fileBytes, 1)); };
    out << kind.what << ", " << fileBytes / 1024 << " KB: loaded in the grid in " << loadMs << " ms, peak " << loadPeak / 1024
        << " KB (" << times(loadPeak) << " times its size; the grid holds " << storage / 1024 << " KB, " << times(storage)
        << " times); imported in " << importMs << " ms (" << imported.people << " people), peak " << peak / 1024 << " KB ("
        << times(peak) << " times; goal: below 6)\n";
    grid.clear();

    // The same file loaded by the import screen's Load File in Grid, with its two views of the grid.
    const qint64 beforeScreen = residentBytes("VmRSS:");
    resetMemoryPeak();
    {
        frmImport screen;
        screen.Form_Load();
        screen.resize(1000, 600);
        screen.show();
        screen.findChild<QLineEdit *>(QStringLiteral("txtFile"))->setText(path);
        screen.optDelimiter_Click(1); // comma
        screen.findChild<QCheckBox *>(QStringLiteral("chkFirstRow"))->setChecked(true);
        screen.chkFirstRow_Click();
        timer.restart();
        screen.cmdButton_Click(1);
        QCoreApplication::processEvents();
        const double screenMs = double(timer.nsecsElapsed()) / 1e6;
        const qint64 screenPeak = residentBytes("VmHWM:") - beforeScreen;
        out << "  loaded by the import screen in " << screenMs << " ms (" << screen.grid().rows() - 3 << " rows), peak "
            << screenPeak / 1024 << " KB (" << times(screenPeak) << " times its size)\n";
    }
    out.flush();
    QFile::remove(path);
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

    const QString csv = work.filePath(QStringLiteral("people.csv"));
    {
        QFile file(csv);
        if (!file.open(QIODevice::WriteOnly)) {
            err << "bench_import: cannot write " << csv << '\n';
            return 1;
        }
        file.write(makeFile().toUtf8());
    }
    const qint64 fileBytes = QFileInfo(csv).size();
    // The memory the reading, the grid and the imports take above what the program held before.
    const qint64 ownBytes = residentBytes("VmRSS:");
    resetMemoryPeak();

    // Reading, detecting and loading the file into the grid.
    QElapsedTimer timer;
    timer.start();
    NameImportGrid grid;
    loadIntoGrid(csv, grid, mapping);
    const double readSeconds = double(timer.nsecsElapsed()) / 1e9;

    out << "rows " << rowCount << ", read, detected and loaded into the grid in " << readSeconds * 1000 << " ms\n";
    const qint64 loadPeakBytes = residentBytes("VmHWM:") - ownBytes;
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
    // The import against its baseline, in a session with the change marks of the home page and the
    // RSVP list or without; prints the figures and returns the ratio.
    const auto measure = [&](bool withMarks) {
        std::vector<double> writes, labels, householdsAndPeople, overHouseholdsAndPeople;
        NameImport::Result last;
        double lastImportMs = 0;
        int triggers = 0;
        const auto product = [&] {
            const QString folder = freshDatabase(QStringLiteral("run"));
            CDBConnection::setDataFolderProvider([folder] { return folder; });
            CDBConnection db;
            Bench::DatabaseContext context(db.DBConnection());
            if (withMarks)
                triggers = Bench::markAsHomePageAndRsvpList(db.DBConnection(), BenchData::referenceDate, context.FamilyAndFriendsPartyID());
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
        // Each round also writes the household and person rows alone through raw SQLite, outside the
        // ratio: the floor earlier figures of this benchmark were measured against.
        const auto baseline = [&] {
            const double ms = rawImportRows(freshDatabase(QStringLiteral("base")) + QStringLiteral("/KelvoraDB.mdb"), grid);
            const double partMs = rawHouseholdsAndPeople(freshDatabase(QStringLiteral("part")) + QStringLiteral("/KelvoraDB.mdb"), grid);
            if (ms <= 0 || partMs <= 0)
                qFatal("bench_import: the baseline failed");
            householdsAndPeople.push_back(partMs);
            overHouseholdsAndPeople.push_back(lastImportMs / partMs);
            ++round;
            return ms;
        };
        const Bench::Paired result = Bench::alternate(importRounds, product, baseline);
        const QString lastRound = QString::number(round - 1) + QStringLiteral("/KelvoraDB.mdb");
        if (!sameImportedRows(work.filePath(QStringLiteral("run") + lastRound), work.filePath(QStringLiteral("base") + lastRound)))
            qFatal("bench_import: the baseline did not write the rows the import wrote");

        out << (withMarks ? QStringLiteral("in a session with the home page and the RSVP list opened first (%1 triggers of their "
                                           "change marks on the new database):\n")
                                .arg(triggers)
                          : QStringLiteral("in a session without change marks:\n"));
        out << "  singles " << last.singles << ", couples " << last.couples << ", people " << last.people << '\n';
        out << "  medians of " << result.rounds << " rounds, import and baseline in turn, each on a new database\n";
        out << "  whole import: " << result.productMs << " ms (writing the rows " << Bench::median(writes) << " ms, names and labels "
            << Bench::median(labels) << " ms)\n";
        out << "  baseline, every row the import writes (labels, list rows and invitations too) through raw SQLite in one "
               "transaction: "
            << result.baselineMs << " ms\n";
        out << "  the household and person rows alone through raw SQLite: " << Bench::median(householdsAndPeople)
            << " ms; the import over them " << Bench::median(overHouseholdsAndPeople) << " (not the ratio)\n";
        out << "  ratio (" << (withMarks ? "with the marks" : "without marks") << ") " << result.ratio << '\n';
        out.flush();
        return result.ratio;
    };
    const double plain = measure(false);
    const double session = measure(true);
    // The peak after the rounds also holds the baseline's databases and SQLite's caches.
    const qint64 peakBytes = residentBytes("VmHWM:") - ownBytes;
    const auto times = [fileBytes](qint64 bytes) { return double(bytes) / double(std::max<qint64>(fileBytes, 1)); };
    out << "peak memory above the program's own, the file of " << fileBytes / 1024 << " KB loaded in the grid: "
        << loadPeakBytes / 1024 << " KB (" << times(loadPeakBytes) << " times its size); with the imports and baselines: "
        << peakBytes / 1024 << " KB (" << times(peakBytes) << " times, mostly SQLite's page cache, the same for any file)\n";
    // Large files, each loaded and imported once: the memory they take. The two files as large as
    // the grid takes in rows and in columns only with --all-sizes (their import takes half a minute).
    const QStringList names{"First Name", "Last Name"};
    std::vector<LargeFile> largeFiles{{"450,000 households of 6 columns", 450000, 6, names}};
    if (app.arguments().contains(QStringLiteral("--all-sizes"))) {
        largeFiles.push_back({"3,000,000 households of 2 columns", 3000000, 2, names});
        largeFiles.push_back({"3,000 households of 999 columns", 3000, 999, names});
    }
    for (const LargeFile &kind : largeFiles)
        measureLargeFile(work, kind, freshDatabase);
    out << "goal: the whole import at most 1.8 times the baseline, in both sessions; the last line is the larger ratio\n";
    out << "ratio " << std::max(plain, session) << '\n';
    Prompts::install(nullptr);
    return 0;
}
