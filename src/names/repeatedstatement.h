#pragma once

#include <QString>
#include <QVariant>

class Connection;
struct sqlite3_stmt;

// One statement prepared once, for the builders that read and write thousands of rows at a time:
// run it for many rows of values, or read its rows one by one without copying them into a
// Recordset. The data layer prepares every statement afresh and reads every value into a QVariant,
// which costs more than the rows themselves here; this works on the connection's SQLite handle
// directly, inside the connection's transaction. Values are bound as the data layer binds them;
// failures throw DbError.
class RepeatedStatement
{
public:
    RepeatedStatement(Connection &connection, const QString &sql);
    ~RepeatedStatement();
    RepeatedStatement(const RepeatedStatement &) = delete;
    RepeatedStatement &operator=(const RepeatedStatement &) = delete;

    // Binds the values to the parameters in order and runs the statement to its end.
    void run(const QVariantList &values);

    // Binds the values and starts reading: next() moves to each row in turn, false after the last.
    void start(const QVariantList &values = QVariantList());
    bool next();
    bool isNull(int column) const;
    qint32 integer(int column) const;
    qint64 integer64(int column) const;
    QString text(int column) const; // a null QString for NULL

private:
    void bind(const QVariantList &values);
    [[noreturn]] void fail() const;

    Connection &m_connection;
    QString m_sql;
    sqlite3_stmt *m_statement = nullptr;
};
