/*
 * Rows added here pile up as one flat list of values, and the writing methods turn the front of
 * that list into INSERT statements with many VALUES groups. Adding sends nothing to the database,
 * and neither does destruction, so a caller has to finish with writeAll. The statement for a full
 * group is prepared once and reused; a shorter remainder gets a statement of its own.
 */
#include "platform/insertbatch.h"

#include "platform/connection.h"
#include "platform/preparedstatement.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>

InsertBatch::InsertBatch(Connection &connection, const QString &table, const QStringList &columns, int rowsPerStatement)
    : m_connection(connection), m_table(table), m_columns(columns)
{
    const int columnCount = std::max(1, int(columns.size()));
    // Without an open session the first statement reports it; until then SQLite's oldest limit holds.
    sqlite3 *db = connection.nativeHandle();
    const int parameters = db ? sqlite3_limit(db, SQLITE_LIMIT_VARIABLE_NUMBER, -1) : 999;
    // Each value takes one parameter: 999 parameters and 7 columns allow 142 rows. The lower bound
    // keeps 1 row even when the columns outnumber the parameters.
    m_rowsPerStatement = std::clamp(parameters / columnCount, 1, std::max(1, rowsPerStatement));
}

InsertBatch::~InsertBatch() = default;

QString InsertBatch::insertSql(int rows) const
{
    QString row = QStringLiteral("(");
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        row += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    row += QLatin1Char(')');
    QString sql = QStringLiteral("INSERT INTO ") + m_table + QStringLiteral(" (") + m_columns.join(QStringLiteral(", "))
                  + QStringLiteral(") VALUES ") + row;
    for (int i = 1; i < rows; ++i)
        sql += QStringLiteral(", ") + row;
    return sql;
}

void InsertBatch::add(const QVariantList &row)
{
    Q_ASSERT(row.size() == m_columns.size());
    // Appending a list adds its elements one by one, which keeps the flat layout that waitingRows
    // divides by the column count.
    m_waiting.append(row);
}

void InsertBatch::add(QVariantList &&row)
{
    Q_ASSERT(row.size() == m_columns.size());
    m_waiting.append(std::move(row));
}

qsizetype InsertBatch::waitingRows() const
{
    return m_columns.isEmpty() ? 0 : m_waiting.size() / m_columns.size();
}

void InsertBatch::writeRows(PreparedStatement &statement, int rows)
{
    const qsizetype values = qsizetype(rows) * m_columns.size();
    statement.run(m_waiting.constData(), values);
    // Reached only when run did not throw, so the rows of a failed statement stay at the front.
    m_waiting.remove(0, values);
}

void InsertBatch::writeFullStatements()
{
    while (waitingRows() >= m_rowsPerStatement) {
        if (!m_full)
            m_full = std::make_unique<PreparedStatement>(m_connection, insertSql(m_rowsPerStatement));
        writeRows(*m_full, m_rowsPerStatement);
    }
}

void InsertBatch::writeAll()
{
    writeFullStatements();
    if (const int rest = int(waitingRows()); rest > 0) {
        PreparedStatement last(m_connection, insertSql(rest));
        writeRows(last, rest);
    }
}
