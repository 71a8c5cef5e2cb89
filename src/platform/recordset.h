#pragma once

#include "platform/modelapi.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>
#include <vector>

KELVORA_MODEL_API_BEGIN

// The rows of a query, read in full when it ran (no cursor stays open on the database).
// Field names are found without regard to letter case. Reading a field that the query did not
// return throws DbError.
class Recordset
{
public:
    Recordset() = default;
    Recordset(QStringList fields, QList<QVariantList> rows);
    // With the table each column was read from (empty where it came from no table, or is unknown).
    Recordset(QStringList fields, QStringList tables, QList<QVariantList> rows);

    const QStringList &fields() const { return m_fields; }
    const QStringList &tables() const { return m_tables; }
    const QList<QVariantList> &rows() const & { return m_rows; }
    // The rows of a temporary are handed over, so `for (... : c.query(...).rows())` stays valid.
    QList<QVariantList> rows() && { return std::move(m_rows); }
    int fieldIndex(const QString &name) const; // -1 when absent
    // The column a name stands for: a name as the query returned it, else "Table.Column", the
    // column of that name read from that table. A qualified name whose column the query returns
    // once takes that one (the query may call its table by another name). -1 when there is none;
    // ambiguousField when several columns carry the name and nothing tells which is meant.
    static constexpr int ambiguousField = -2;
    int resolveField(const QString &name) const;
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }

    int recordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }

    // Cursor over the rows.
    bool eof() const { return m_position >= m_rows.size(); }
    void moveFirst() { m_position = 0; }
    void moveNext() { ++m_position; }
    int position() const { return int(m_position); }
    void setPosition(int row) { m_position = row; }

    QVariant value(const QString &field) const;
    QVariant value(int column) const;
    QVariant at(int row, const QString &field) const;
    QVariant at(int row, int column) const;

    // One row whose fields are read by name, row["PartyName"]; a name the query did not return
    // throws DbError. A name written as a literal is looked up once per recordset, however many
    // rows read it.
    class Row
    {
    public:
        Row(const Recordset &set, int index) : m_set(&set), m_index(index) {}
        QVariant operator[](const char *field) const { return m_set->at(m_index, m_set->columnOfLiteral(field)); }
        QVariant operator[](const QString &field) const { return m_set->at(m_index, field); }
        int index() const { return m_index; }

    private:
        const Recordset *m_set;
        int m_index;
    };
    class RowIterator
    {
    public:
        RowIterator(const Recordset &set, int index) : m_set(&set), m_index(index) {}
        Row operator*() const { return Row(*m_set, m_index); }
        RowIterator &operator++()
        {
            ++m_index;
            return *this;
        }
        bool operator==(const RowIterator &other) const { return m_index == other.m_index; }

    private:
        const Recordset *m_set;
        int m_index;
    };
    struct Records
    {
        const Recordset *set;
        RowIterator begin() const { return RowIterator(*set, 0); }
        RowIterator end() const { return RowIterator(*set, set->recordCount()); }
    };
    Row record(int row) const { return Row(*this, row); }
    // Every row, read by name: for (const Recordset::Row row : recordset.records()).
    Records records() const & { return Records{this}; }
    Records records() const && = delete; // the rows would outlive the recordset

private:
    int requireField(const QString &name) const;
    int columnOfLiteral(const char *name) const;

    QStringList m_fields;
    QStringList m_tables;
    QList<QVariantList> m_rows;
    qsizetype m_position = 0;
    mutable std::vector<std::pair<QByteArray, int>> m_literalColumns;
};

class Connection;

// Rows of one table opened for editing: change fields of the current row and update it, add new
// rows, delete rows. Each update writes only the changed fields, keyed by the row's identity, and
// reads the row back, so defaults and keys the database filled in are visible at once.
class EditRecordset
{
public:
    // SELECT * FROM table [WHERE where] [ORDER BY orderBy], values bound to the '?' of where.
    static EditRecordset open(Connection &connection, const QString &table, const QString &where = QString(),
                              const QVariantList &params = QVariantList(), const QString &orderBy = QString());

    const QString &table() const { return m_table; }
    const QStringList &fields() const { return m_fields; }
    int fieldIndex(const QString &name) const;
    int recordCount() const { return int(m_rows.size()); }
    bool eof() const { return m_position >= m_rows.size(); }
    void moveFirst() { m_position = 0; }
    void moveNext() { ++m_position; }
    int position() const { return int(m_position); }
    void setPosition(int row) { m_position = row; }
    // Moves to the first row whose field equals value (text without regard to case); false at none.
    bool find(const QString &field, const QVariant &value);

    QVariant value(const QString &field) const;
    void setValue(const QString &field, const QVariant &value);
    bool isEditing() const { return m_adding || !m_changed.isEmpty(); }

    void addNew();
    void update();
    void cancelUpdate();
    void deleteCurrent();
    // Reads the rows again.
    void requery();

private:
    EditRecordset(Connection &connection, QString table, QString where, QVariantList params, QString orderBy);
    int requireField(const QString &name) const;
    QVariantList &currentRow();
    QVariantList readRow(qint64 rowId) const;

    Connection *m_connection = nullptr;
    QString m_table;
    QString m_where;
    QVariantList m_params;
    QString m_orderBy;
    QStringList m_fields;            // the table's columns (without the row identity)
    QList<qint64> m_rowIds;          // identity of each row
    QList<QVariantList> m_rows;
    qsizetype m_position = 0;
    bool m_adding = false;
    QVariantList m_pending;          // the new row while adding
    QList<int> m_changed;            // changed columns of the current or new row
};

KELVORA_MODEL_API_END
