/*
 * Gives the start-up and compaction tests their observers, digests and test data. The observers
 * note what start-up did so that a test can check it afterwards. databaseDigest hashes the logical
 * content through a read-only SQLite connection, so pages may move without changing it, while
 * fileDigest hashes the raw bytes. addHouseholds fills a database and then deletes part of it,
 * which leaves compaction something to reclaim.
 */
#include "apptestsupport.h"

#include "app/frmsplash.h"
#include "app/model/programend.h"
#include "platform/connection.h"

#include <QCryptographicHash>
#include <QFile>
#include <QGuiApplication>

#include <sqlite3.h>

#include <stdexcept>

namespace AppTest {

void RecordingMainWindow::load()
{
    loaded = true;
    // overrideCursor() is null while no override is set, so the pointer is tested before its
    // shape.
    const QCursor *cursor = QGuiApplication::overrideCursor();
    busyCursorAtLoad = cursor && cursor->shape() == Qt::WaitCursor;
    splashVisibleAtLoad = frmSplash::current() && frmSplash::current()->isVisible();
}

EndRecorder::EndRecorder()
{
    ProgramEnd::install([this](int code) { exitCodes << code; });
}

EndRecorder::~EndRecorder()
{
    // The installed handler captures this object, so an empty one replaces it before exitCodes is
    // destroyed.
    ProgramEnd::install({});
}

QByteArray databaseDigest(const QString &path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        throw std::runtime_error("cannot open " + path.toStdString());
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const auto each = [&](const QByteArray &sql, const std::function<void(sqlite3_stmt *)> &row) {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        int code;
        while ((code = sqlite3_step(s)) == SQLITE_ROW)
            row(s);
        sqlite3_finalize(s);
        if (code != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db));
    };
    QList<QByteArray> tables;
    // rootpage is left out because compaction may change it. An automatic index has a NULL sql,
    // which is hashed as an empty field.
    each("SELECT type, name, sql FROM sqlite_schema ORDER BY type, name", [&](sqlite3_stmt *s) {
        for (int i = 0; i < 3; ++i)
            hash.addData(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, i))) + '\x1f');
        if (qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)), "table") == 0)
            tables << QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, 1)));
    });
    for (const QByteArray &table : tables) {
        hash.addData("\x1e" + table);
        // Selecting rowid makes a renumbered key change the digest even where the table declares
        // no integer key. A WITHOUT ROWID table would make the prepare fail and throw.
        each("SELECT rowid, * FROM \"" + table + "\" ORDER BY rowid", [&](sqlite3_stmt *s) {
            const int columns = sqlite3_column_count(s);
            for (int i = 0; i < columns; ++i) {
                // The type digit separates values with equal bytes: integer 7 adds '1' and "7",
                // text 7 adds '3' and "7". It is read before the blob call, which may convert the
                // value.
                const char type = char('0' + sqlite3_column_type(s, i));
                hash.addData(QByteArrayView(&type, 1));
                const auto *bytes = static_cast<const char *>(sqlite3_column_blob(s, i));
                hash.addData(QByteArrayView(bytes, sqlite3_column_bytes(s, i)));
                hash.addData("\x1f");
            }
        });
    }
    sqlite3_close_v2(db);
    return hash.result();
}

// A file that cannot be opened gives an empty array, while an empty file gives a 32-byte hash, so
// the two stay distinguishable.
QByteArray fileDigest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

void addHouseholds(Connection &c, int count)
{
    c.beginTrans();
    const QString notes = QStringLiteral("Met at the community centre; likes to help with the seating plan. ").repeated(3);
    for (int i = 1; i <= count; ++i) {
        // Household 42 is "Family" (42 % 3 is 0), with postal code 60042 and phone "(217)
        // 555-0042".
        c.execute(QStringLiteral("INSERT INTO GroupIDs (Category, Address, City, State, PostalCode, Country, HPhone, "
                                 "Notes, Label, LookUp) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {i % 3 ? QStringLiteral("Friends") : QStringLiteral("Family"),
                   QStringLiteral("%1 Maple Street").arg(i), QStringLiteral("Springfield"), QStringLiteral("IL"),
                   QStringLiteral("%1").arg(60000 + i % 1000), QStringLiteral("USA"),
                   QStringLiteral("(217) 555-%1").arg(i % 10000, 4, 10, QLatin1Char('0')), notes,
                   QStringLiteral("The Family %1").arg(i), QStringLiteral("Family %1").arg(i)});
        // Kept in a variable because the guest inserts below change what lastInsertId() returns.
        const qint64 group = c.lastInsertId();
        for (int type = 0; type < 3; ++type) {
            c.execute(QStringLiteral("INSERT INTO GuestNames (GroupID, Type, GFName, GLName, PersonalEMail, Birthday) "
                                     "VALUES (?, ?, ?, ?, ?, ?)"),
                      {group, type, QStringLiteral("Name%1_%2").arg(i).arg(type), QStringLiteral("Family %1").arg(i),
                       QStringLiteral("person%1.%2@example.org").arg(i).arg(type),
                       QDate(1960 + i % 50, 1 + i % 12, 1 + i % 28)});
            c.execute(QStringLiteral("INSERT INTO Birthdays (GuestID, Birthday) VALUES (?, ?)"),
                      {c.lastInsertId(), QDate(2027, 1 + i % 12, 1 + i % 28)});
        }
    }
    // The test is on the key, so households 3, 10, 17 and so on go, including matching ones that
    // were there before the call.
    c.execute(QStringLiteral("DELETE FROM GroupIDs WHERE GroupID % 7 = 3"));
    c.commitTrans();
}

QString helperProgram()
{
    return QStringLiteral(KELVORA_APP_HELPER);
}

} // namespace AppTest
