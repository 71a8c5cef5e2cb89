#include "platform/preparedstatement.h"

#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/dbvalue.h"
#include "platform/sqliteerror.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <utility>

PreparedStatement::PreparedStatement(Connection &connection, const QString &sql) : m_connection(connection), m_sql(sql)
{
    m_connection.requireOpen();
    sqlite3 *db = m_connection.nativeHandle();
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_statement, nullptr) != SQLITE_OK)
        fail();
}

PreparedStatement::~PreparedStatement()
{
    sqlite3_finalize(m_statement);
}

void PreparedStatement::bind(const QVariant *values, qsizetype count)
{
    sqlite3_reset(m_statement);
    // The texts bound before stay until every parameter holds its new value.
    m_texts.swap(m_previousTexts);
    m_texts.clear();
    // A parameter left without a value is Null; every other one is bound below.
    if (count < sqlite3_bind_parameter_count(m_statement))
        sqlite3_clear_bindings(m_statement);
    for (int i = 0; i < count; ++i) {
        const QVariant &given = values[i];
        int rc = SQLITE_OK;
        // Texts and integers, most of what is written, are bound as they are; the rest as stored. A
        // null of any type (a Null read from the database comes as a null text) is Null. A text's
        // UTF-8 is kept here while the statement may read it, so SQLite takes it without a copy.
        if (given.isNull()) {
            rc = sqlite3_bind_null(m_statement, i + 1);
        } else if (given.typeId() == QMetaType::QString) {
            const QByteArray &text = m_texts.emplace_back(static_cast<const QString *>(given.constData())->toUtf8());
            rc = sqlite3_bind_text(m_statement, i + 1, text.constData(), int(text.size()), SQLITE_STATIC);
        } else if (given.typeId() == QMetaType::Int) {
            rc = sqlite3_bind_int64(m_statement, i + 1, *static_cast<const int *>(given.constData()));
        } else if (given.typeId() == QMetaType::LongLong) {
            rc = sqlite3_bind_int64(m_statement, i + 1, *static_cast<const qlonglong *>(given.constData()));
        } else {
            rc = bindStored(i, DbValue::toStorage(given));
        }
        if (rc != SQLITE_OK) {
            sqlite3_clear_bindings(m_statement);
            fail();
        }
    }
    m_previousTexts.clear();
}

int PreparedStatement::bindStored(int index, const QVariant &value)
{
    if (value.isNull())
        return sqlite3_bind_null(m_statement, index + 1);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return sqlite3_bind_int64(m_statement, index + 1, value.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(m_statement, index + 1, value.toDouble());
    default:
        break;
    }
    const QByteArray text = value.toString().toUtf8();
    return sqlite3_bind_text(m_statement, index + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

void PreparedStatement::run(const QVariantList &values)
{
    run(values.constData(), values.size());
}

void PreparedStatement::run(const QVariant *values, qsizetype count)
{
    m_connection.requireLevelsBegun();
    m_connection.refuseWriteDuringAnotherTransaction(m_statement);
    bind(values, count);
    m_connection.watchForInsert();
    int rc = sqlite3_step(m_statement);
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(m_statement);
    m_connection.keepInsertedKey();
    if (rc != SQLITE_DONE)
        fail();
    sqlite3_reset(m_statement);
}

void PreparedStatement::start(const QVariantList &values)
{
    m_connection.requireLevelsBegun();
    m_connection.refuseWriteDuringAnotherTransaction(m_statement);
    bind(values.constData(), values.size());
}

bool PreparedStatement::next()
{
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        fail();
    return false;
}

void PreparedStatement::reset()
{
    sqlite3_reset(m_statement);
}

bool PreparedStatement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

qint32 PreparedStatement::integer(int column) const
{
    return qint32(sqlite3_column_int64(m_statement, column));
}

qint64 PreparedStatement::integer64(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

double PreparedStatement::real(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

QString PreparedStatement::text(int column) const
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    if (!bytes)
        return QString();
    return QString::fromUtf8(bytes, sqlite3_column_bytes(m_statement, column));
}

QByteArrayView PreparedStatement::utf8(int column) const
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return bytes ? QByteArrayView(bytes, sqlite3_column_bytes(m_statement, column)) : QByteArrayView();
}

void PreparedStatement::fail() const
{
    throw m_connection.afterFailure(sqliteError(m_connection.nativeHandle(), QString(), m_sql));
}

namespace {

// A hash of a text of a few bytes, most of the texts looked up being names: eight bytes at a time,
// each word mixed by a multiplication and a shift, so that the low bits that pick a slot depend on
// every byte. (Qt's hash of bytes takes several times as long for a name.)
size_t shortTextHash(QByteArrayView bytes)
{
    const char *at = bytes.data();
    size_t left = size_t(bytes.size());
    quint64 hash = 0x9e3779b97f4a7c15ULL ^ left;
    const auto mix = [&hash](quint64 word) {
        hash = (hash ^ word) * 0xbf58476d1ce4e5b9ULL;
        hash ^= hash >> 31;
    };
    for (; left >= 8; left -= 8, at += 8) {
        quint64 word;
        std::memcpy(&word, at, 8);
        mix(word);
    }
    if (left > 0) {
        quint64 word = 0;
        for (size_t i = 0; i < left; ++i)
            word |= quint64(static_cast<unsigned char>(at[i])) << (8 * i);
        mix(word);
    }
    hash *= 0x94d049bb133111ebULL;
    return size_t(hash ^ (hash >> 32));
}

} // namespace

QString RepeatedTexts::text(const PreparedStatement &row, int column)
{
    const int number = id(row, column);
    return number < 0 ? QString() : m_texts.at(number);
}

int RepeatedTexts::find(QByteArrayView bytes, size_t hash) const
{
    const size_t mask = m_slots.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot &slot = m_slots[at];
        if (slot.number < 0)
            return -1;
        if (slot.hash != hash)
            continue;
        const auto &[start, length] = m_spans[size_t(slot.number)];
        if (length == size_t(bytes.size()) && std::memcmp(m_bytes.data() + start, bytes.data(), length) == 0)
            return slot.number;
    }
}

void RepeatedTexts::grow()
{
    std::vector<Slot> table(std::max<size_t>(256, m_slots.size() * 2));
    const size_t mask = table.size() - 1;
    for (const Slot &slot : m_slots) {
        if (slot.number < 0)
            continue;
        size_t at = slot.hash & mask;
        while (table[at].number >= 0)
            at = (at + 1) & mask;
        table[at] = slot;
    }
    m_slots = std::move(table);
}

int RepeatedTexts::id(const PreparedStatement &row, int column)
{
    return id(row.utf8(column));
}

const QString &RepeatedTexts::at(int number) const
{
    static const QString none;
    return number < 0 ? none : m_texts.at(number);
}

int RepeatedTexts::id(QByteArrayView bytes)
{
    if (!bytes.data()) // SQLite gives no text for a Null, an empty one for an empty text
        return -1;
    const size_t hash = shortTextHash(bytes);
    if (!m_slots.empty()) {
        const int found = find(bytes, hash);
        if (found >= 0)
            return found;
    }
    if ((m_texts.size() + 1) * 2 > qsizetype(m_slots.size()))
        grow();
    const int number = int(m_texts.size());
    m_texts.append(QString::fromUtf8(bytes));
    m_spans.emplace_back(m_bytes.size(), size_t(bytes.size()));
    m_bytes.append(bytes.data(), size_t(bytes.size()));
    const size_t mask = m_slots.size() - 1;
    size_t at = hash & mask;
    while (m_slots[at].number >= 0)
        at = (at + 1) & mask;
    m_slots[at] = Slot{hash, number};
    return number;
}

QStringList RepeatedTexts::takeTexts()
{
    m_slots.clear();
    m_bytes.clear();
    m_spans.clear();
    return std::exchange(m_texts, QStringList());
}
