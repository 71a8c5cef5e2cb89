/*
 * Keeps query results in memory in two shapes: a Recordset to read from, and an EditRecordset that
 * also holds each row's rowid and writes changes back to its table one row at a time. open loads
 * the rows through requery; setValue then changes only memory, until update sends the changed
 * columns and reads the stored row back, or cancelUpdate drops them. The list of changed columns
 * does not say which row it belongs to, so finish an edit before moving to another row.
 */
#include "platform/recordset.h"

#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/dbvalue.h"
#include "platform/sqltext.h"

#include <cstring>

namespace {

// Where two fields share a name, the first one wins; -1 when there is none.
int indexOfField(const QStringList &fields, const QString &name)
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

[[noreturn]] void unknownField(const QString &name)
{
    throw DbError(DbError::Kind::General, QStringLiteral("Item cannot be found in the collection: ") + name);
}

[[noreturn]] void noCurrentRow()
{
    throw DbError(DbError::Kind::General,
                  QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
}

// Two texts match whatever their case ("Oslo" and "OSLO"); other pairs follow QVariant, where the
// numbers 5 and 5.0 are equal but the text "5" and the number 5 are not.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
    return a == b;
}

} // namespace

// ---- Recordset ---------------------------------------------------------------------------------

Recordset::Recordset(QStringList fields, QList<QVariantList> rows) : m_fields(std::move(fields)), m_rows(std::move(rows))
{
}

Recordset::Recordset(QStringList fields, QStringList tables, QList<QVariantList> rows)
    : m_fields(std::move(fields)), m_tables(std::move(tables)), m_rows(std::move(rows))
{
}

int Recordset::fieldIndex(const QString &name) const
{
    return indexOfField(m_fields, name);
}

// Takes a plain or a table-qualified name. With fields ID, Name, ID from tables Orders, Orders,
// Customers, "Customers.ID" gives 2, "Items.ID" gives ambiguousField, and a plain "ID" gives 0,
// the first match.
int Recordset::resolveField(const QString &name) const
{
    const int exact = fieldIndex(name);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (exact >= 0 || dot < 0)
        return exact;
    const QString table = name.left(dot);
    const QString column = name.mid(dot + 1);
    QList<int> named;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).compare(column, Qt::CaseInsensitive) == 0)
            named.append(i);
    }
    // A column name found once is taken without looking at the table, so "Items.Name" in that
    // example still gives 1.
    if (named.size() <= 1)
        return named.isEmpty() ? -1 : named.first();
    int found = -1;
    for (int i : named) {
        // The table list may be shorter than the field list: the constructor without tables leaves
        // it empty.
        if (i < m_tables.size() && m_tables.at(i).compare(table, Qt::CaseInsensitive) == 0) {
            if (found >= 0)
                return ambiguousField;
            found = i;
        }
    }
    return found >= 0 ? found : ambiguousField;
}

int Recordset::requireField(const QString &name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        unknownField(name);
    return index;
}

// Looks the name up once and remembers its column. The comparison here minds case, so "id" and
// "ID" get an entry each for the same column. Though const, it can add to the list, so threads
// sharing one recordset must take turns.
int Recordset::columnOfLiteral(const char *name) const
{
    // Kept by the name's text: a caller's buffer may hold another name at the next call.
    for (const auto &[known, column] : m_literalColumns) {
        if (std::strcmp(known.constData(), name) == 0)
            return column;
    }
    const int column = requireField(QLatin1String(name));
    m_literalColumns.emplace_back(name, column);
    return column;
}

QVariant Recordset::value(const QString &field) const
{
    return value(requireField(field));
}

// Only the row is checked; a column out of range gives an invalid QVariant.
QVariant Recordset::value(int column) const
{
    if (eof() || m_position < 0)
        noCurrentRow();
    return m_rows.at(m_position).value(column);
}

QVariant Recordset::at(int row, const QString &field) const
{
    return at(row, requireField(field));
}

// Independent of the current position; row must lie within the rows, as nothing here checks it.
QVariant Recordset::at(int row, int column) const
{
    return m_rows.at(row).value(column);
}

// ---- EditRecordset -----------------------------------------------------------------------------

EditRecordset::EditRecordset(Connection &connection, QString table, QString where, QVariantList params, QString orderBy)
    : m_connection(&connection), m_table(std::move(table)), m_where(std::move(where)), m_params(std::move(params)),
      m_orderBy(std::move(orderBy))
{
}

// where and orderBy go into the SQL as written, so values belong in params, one for each ? in
// where. The set keeps a pointer to the connection, which must outlive it.
EditRecordset EditRecordset::open(Connection &connection, const QString &table, const QString &where,
                                  const QVariantList &params, const QString &orderBy)
{
    EditRecordset set(connection, table, where, params, orderBy);
    set.requery();
    return set;
}

void EditRecordset::requery()
{
    // The rowid comes first so that it can be split off by position, whatever columns the table
    // has.
    QString sql = QStringLiteral("SELECT rowid AS kv_row_identity, * FROM ") + SqlText::identifier(m_table);
    if (!m_where.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + m_where;
    if (!m_orderBy.trimmed().isEmpty())
        sql += QStringLiteral(" ORDER BY ") + m_orderBy;
    const Recordset all = m_connection->query(sql, m_params);
    // Reached only when the query succeeded; if it throws, the old rows and any unfinished edit
    // are still there.
    m_fields = all.fields().mid(1);
    m_rowIds.clear();
    m_rows.clear();
    for (const QVariantList &row : all.rows()) {
        m_rowIds << row.value(0).toLongLong();
        m_rows << row.mid(1);
    }
    // With no rows, position 0 is already past the end, so reading a value throws.
    m_position = 0;
    m_adding = false;
    m_pending.clear();
    m_changed.clear();
}

int EditRecordset::fieldIndex(const QString &name) const
{
    return indexOfField(m_fields, name);
}

int EditRecordset::requireField(const QString &name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        unknownField(name);
    return index;
}

// The reference holds only until the row lists change.
QVariantList &EditRecordset::currentRow()
{
    if (m_adding)
        return m_pending;
    if (m_position < 0 || m_position >= m_rows.size())
        noCurrentRow();
    return m_rows[m_position];
}

bool EditRecordset::find(const QString &field, const QVariant &value)
{
    const int column = requireField(field);
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (sameValue(m_rows.at(i).value(column), value)) {
            m_position = i;
            return true;
        }
    }
    // Past the last row, so a read after a failed search throws instead of giving the previous
    // row's value.
    m_position = m_rows.size();
    return false;
}

QVariant EditRecordset::value(const QString &field) const
{
    const int column = requireField(field);
    if (m_adding)
        return m_pending.value(column);
    if (m_position < 0 || m_position >= m_rows.size())
        noCurrentRow();
    return m_rows.at(m_position).value(column);
}

void EditRecordset::setValue(const QString &field, const QVariant &value)
{
    const int column = requireField(field);
    QVariantList &row = currentRow();
    row[column] = value;
    // Listed once however often it is set, since update names each listed column in its statement.
    if (!m_changed.contains(column))
        m_changed << column;
}

void EditRecordset::addNew()
{
    // Writes the open edit first; if that throws, no new row is begun.
    if (isEditing())
        update();
    m_adding = true;
    // One empty value per field, so that setValue can assign by index.
    m_pending = QVariantList(m_fields.size());
    m_changed.clear();
}

// Reading back shows what the database really stored, such as column defaults. The set's where is
// not applied, so an edited row stays in the set even if it no longer matches.
QVariantList EditRecordset::readRow(qint64 rowId) const
{
    const Recordset one = m_connection->query(
        QStringLiteral("SELECT * FROM ") + SqlText::identifier(m_table) + QStringLiteral(" WHERE rowid = ?"), {rowId});
    // A row that is gone becomes blanks of full width, which keeps column indexes valid.
    return one.isEmpty() ? QVariantList(m_fields.size()) : one.rows().first();
}

void EditRecordset::update()
{
    if (!isEditing())
        return;
    QStringList columns;
    QVariantList values;
    const QVariantList &row = m_adding ? m_pending : m_rows.at(m_position);
    for (int column : std::as_const(m_changed)) {
        columns << SqlText::identifier(m_fields.at(column));
        values << row.value(column);
    }
    qint64 rowId = 0;
    if (m_adding) {
        QString sql = QStringLiteral("INSERT INTO ") + SqlText::identifier(m_table);
        // With no column set there is no list to write, and the table's defaults fill the row.
        if (columns.isEmpty()) {
            sql += QStringLiteral(" DEFAULT VALUES");
        } else {
            sql += QStringLiteral(" (") + columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                   + QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        // If this throws, the new row is still pending and can be corrected, sent again or
        // cancelled.
        m_connection->execute(sql, values);
        rowId = m_connection->lastInsertId();
        m_rowIds << rowId;
        m_rows << readRow(rowId);
        // The new row stands last whatever orderBy says, until the next requery sorts it in.
        m_position = m_rows.size() - 1;
        m_adding = false;
        m_pending.clear();
    } else {
        rowId = m_rowIds.at(m_position);
        QStringList assignments;
        for (const QString &column : std::as_const(columns))
            assignments << column + QStringLiteral(" = ?");
        // The rowid goes last because its ? does: changing two columns sends three values.
        values << rowId;
        m_connection->execute(QStringLiteral("UPDATE ") + SqlText::identifier(m_table) + QStringLiteral(" SET ")
                                  + assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE rowid = ?"),
                              values);
        m_rows[m_position] = readRow(rowId);
    }
    m_changed.clear();
}

// A new row is simply dropped, and the position is still where it was before addNew. A changed row
// is read again from the database, as its old values were not kept.
void EditRecordset::cancelUpdate()
{
    if (m_adding) {
        m_adding = false;
        m_pending.clear();
    } else if (!m_changed.isEmpty() && m_position >= 0 && m_position < m_rows.size()) {
        m_rows[m_position] = readRow(m_rowIds.at(m_position));
    }
    m_changed.clear();
}

void EditRecordset::deleteCurrent()
{
    if (m_adding) {
        cancelUpdate();
        return;
    }
    if (m_position < 0 || m_position >= m_rows.size())
        noCurrentRow();
    // The database goes first, so a refused delete leaves the rows in memory as they were.
    m_connection->execute(QStringLiteral("DELETE FROM ") + SqlText::identifier(m_table) + QStringLiteral(" WHERE rowid = ?"),
                          {m_rowIds.at(m_position)});
    // The next row moves into this position, so a loop that deletes must not also step forward.
    // After deleting the last row there is no current one.
    m_rows.removeAt(m_position);
    m_rowIds.removeAt(m_position);
    m_changed.clear();
}
