#pragma once

#include "platform/modelapi.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <string>
#include <utility>
#include <vector>

KELVORA_MODEL_API_BEGIN

class Connection;
struct sqlite3_stmt;

// One statement prepared once, for work that reads and writes thousands of rows at a time: run it
// for many rows of values, or read its rows one by one without copying them into a Recordset
// (Connection reads every value into a QVariant and every row into a Recordset, which costs more
// than the rows themselves on such passes). It runs on the connection's session, inside the
// connection's transaction; values are bound as Connection binds them, failures throw the same
// DbError kinds, and an insert sets the connection's lastInsertId().
class PreparedStatement
{
public:
    PreparedStatement(Connection &connection, const QString &sql);
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement &) = delete;
    PreparedStatement &operator=(const PreparedStatement &) = delete;

    // Binds the values to the parameters in order and runs the statement to its end.
    void run(const QVariantList &values);
    // The same for count values read from values on.
    void run(const QVariant *values, qsizetype count);

    // Binds the values and starts reading: next() moves to each row in turn, false after the last.
    void start(const QVariantList &values = QVariantList());
    bool next();
    // Ends a read before its last row, so the statement holds nothing open.
    void reset();
    bool isNull(int column) const;
    qint32 integer(int column) const;
    qint64 integer64(int column) const;
    double real(int column) const;
    QString text(int column) const; // a null QString for NULL
    // The column's text as the engine holds it (UTF-8), valid until the next step; a view without data
    // for NULL (an empty text's has data).
    QByteArrayView utf8(int column) const;

private:
    void bind(const QVariant *values, qsizetype count);
    int bindStored(int index, const QVariant &value); // a value as DbValue::toStorage gives it
    [[noreturn]] void fail() const;

    Connection &m_connection;
    QString m_sql;
    sqlite3_stmt *m_statement = nullptr;
    // The UTF-8 of the texts bound, kept while the statement may read them; the ones bound before,
    // while a new binding replaces them.
    std::vector<QByteArray> m_texts;
    std::vector<QByteArray> m_previousTexts;
};

// The texts of one read, each distinct one made once: the rows of every person repeat a few hundred
// titles, first and last names tens of thousands of times, and the copies then share them.
class RepeatedTexts
{
public:
    // As row.text(column): a null QString for NULL.
    QString text(const PreparedStatement &row, int column);
    // The number of the column's text among those read so far (takeTexts), -1 for NULL: a read
    // that keeps a number per row makes no copy of its text.
    int id(const PreparedStatement &row, int column);
    // The same for a text's UTF-8 (a view without data for NULL).
    int id(QByteArrayView bytes);
    // The text of a number given so far, a null QString for -1.
    const QString &at(int number) const;
    qsizetype size() const { return m_texts.size(); }
    // Every distinct text read so far, each at its number; the numbers then start again.
    QStringList takeTexts();

private:
    // The texts are found by their bytes in a table of open addressing: a read of 60,000 rows looks
    // up 200,000 texts, where a map of strings chased a node and divided for every one. Their hash
    // is one made for names of a few bytes (shortTextHash in the source).
    struct Slot
    {
        size_t hash = 0;
        int number = -1; // -1: free
    };
    int find(QByteArrayView bytes, size_t hash) const;
    void grow();

    std::vector<Slot> m_slots; // a power of two of them, at most half taken
    std::string m_bytes;       // every distinct text's bytes, one after another
    std::vector<std::pair<size_t, size_t>> m_spans; // each number's bytes in m_bytes: start, length
    QStringList m_texts;
};

KELVORA_MODEL_API_END
