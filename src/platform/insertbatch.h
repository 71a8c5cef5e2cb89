#pragma once

#include "platform/modelapi.h"

#include <QStringList>
#include <QVariant>

#include <memory>

KELVORA_MODEL_API_BEGIN

class Connection;
class PreparedStatement;

// Rows of one table written many to an INSERT statement: for work that adds thousands of rows at a
// time, where each execution of a one-row INSERT costs more than its row (the statement's start, its
// cursors on the table, its indexes and the tables its foreign keys name). Rows wait until written;
// they go in the order they were added, so keys the table gives go to them in that order. Statements
// run on the connection's session inside its transaction, bind values as PreparedStatement does and
// throw its DbError kinds. A statement that fails writes none of its rows; which of them failed is
// not known, so a caller that must name the row writes the rows again one to a statement.
class InsertBatch
{
public:
    // At most rowsPerStatement rows go into one statement (fewer where the engine's limit on
    // parameters asks); 1 writes each row by a statement of its own.
    InsertBatch(Connection &connection, const QString &table, const QStringList &columns, int rowsPerStatement);
    ~InsertBatch();
    InsertBatch(const InsertBatch &) = delete;
    InsertBatch &operator=(const InsertBatch &) = delete;

    // Adds a row: one value for each column, in the columns' order.
    void add(const QVariantList &row);
    void add(QVariantList &&row);
    // Writes the rows waiting that fill whole statements; the rest keep waiting.
    void writeFullStatements();
    // Writes every row waiting.
    void writeAll();

    qsizetype waitingRows() const;
    int rowsPerStatement() const { return m_rowsPerStatement; }

private:
    QString insertSql(int rows) const;
    void writeRows(PreparedStatement &statement, int rows);

    Connection &m_connection;
    QString m_table;
    QStringList m_columns;
    int m_rowsPerStatement = 1;
    QVariantList m_waiting; // the values of the rows waiting, row after row
    std::unique_ptr<PreparedStatement> m_full; // made at its first use
};

KELVORA_MODEL_API_END
