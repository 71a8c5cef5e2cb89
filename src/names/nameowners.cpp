/*
 * Loads and stores a name configuration in whichever table its owner uses. Both read() and write()
 * turn the owner code into a table, a configuration column and a key column, build their SQL
 * around those names and share one helper for the WHERE clause. Table and column names come from
 * the literals here, while the row id and the stored values are bound as parameters.
 */
#include "names/nameowners.h"

#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/dbvalue.h"

#include <optional>

namespace {

// Where an owner keeps its configuration.
struct NameOwnerRow
{
    const char *table;
    const char *configColumn;
    const char *keyColumn; // empty for the one DBInfo row
};

// The form matters for a party alone: Formal picks LabelConfiguration1, any other value
// LabelConfiguration2.
std::optional<NameOwnerRow> nameOwnerRow(NameOwner owner, PartyNameForm form)
{
    switch (owner) {
    case NameOwner::Envelope: return NameOwnerRow{"EnvelopeSetup", "LabelConfiguration", "EnvelopeID"};
    case NameOwner::Label: return NameOwnerRow{"LabelSetup", "LabelConfiguration", "LabelSetupID"};
    case NameOwner::Stationery: return NameOwnerRow{"StationerySetup", "LabelConfiguration", "StationeryID"};
    case NameOwner::Party:
        return NameOwnerRow{"Parties", form == PartyNameForm::Formal ? "LabelConfiguration1" : "LabelConfiguration2", "PartyID"};
    case NameOwner::Database: return NameOwnerRow{"DBInfo", "LabelConfig", ""};
    // A code cast from an integer outside the enum ends here and becomes the DbError of
    // requireNameOwnerRow().
    default: break;
    }
    return std::nullopt;
}

NameOwnerRow requireNameOwnerRow(NameOwner owner, PartyNameForm form)
{
    const auto row = nameOwnerRow(owner, form);
    if (!row)
        throw DbError(DbError::Kind::General, QStringLiteral("Unknown name owner code %1").arg(qint32(owner)));
    return *row;
}

// The WHERE clause naming the owner's row, with its value added to params.
QString nameOwnerWhere(const NameOwnerRow &row, qint32 rowId, QVariantList &params)
{
    // DBInfo has an empty key column, so its statement gets no WHERE clause and rowId is not
    // bound.
    if (*row.keyColumn == '\0')
        return QString();
    params << rowId;
    return QStringLiteral(" WHERE %1 = ?").arg(QLatin1String(row.keyColumn));
}

} // namespace

namespace NameOwners {

Stored read(Connection &c, NameOwner owner, PartyNameForm form, qint32 rowId)
{
    const NameOwnerRow row = requireNameOwnerRow(owner, form);
    QVariantList params;
    const QString sql = QStringLiteral("SELECT %1, Separator, ShowChildNamesAs FROM %2").arg(QLatin1String(row.configColumn), QLatin1String(row.table))
        + nameOwnerWhere(row, rowId, params);
    const Recordset rs = c.query(sql, params);
    if (rs.isEmpty())
        throw DbError(DbError::Kind::General, QStringLiteral("No current record (%1 %2)").arg(QLatin1String(row.table)).arg(rowId));
    return Stored{rs.at(0, 0).toInt(), DbValue::toText(rs.at(0, 1)), DbValue::toText(rs.at(0, 2))};
}

void write(Connection &c, NameOwner owner, PartyNameForm form, qint32 rowId, const Stored &stored)
{
    const NameOwnerRow row = requireNameOwnerRow(owner, form);
    // The order must match the placeholders: the three SET values first, then the row id, which
    // nameOwnerWhere() appends.
    QVariantList params{stored.options, stored.separator, stored.childrenFormat};
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = ?, Separator = ?, ShowChildNamesAs = ?").arg(QLatin1String(row.table), QLatin1String(row.configColumn))
        + nameOwnerWhere(row, rowId, params);
    c.execute(sql, params);
}

} // namespace NameOwners
