#include "platform/pivot.h"

#include "platform/dberror.h"

#include <QHash>
#include <QMap>

namespace {

QVariant sumValues(const QVariant &sofar, const QVariant &next)
{
    if (sofar.isNull())
        return next;
    if (next.isNull())
        return sofar;
    if (sofar.typeId() == QMetaType::Double || next.typeId() == QMetaType::Double)
        return sofar.toDouble() + next.toDouble();
    return sofar.toLongLong() + next.toLongLong();
}

int require(const Recordset &source, const QString &field)
{
    const int index = source.fieldIndex(field);
    if (index < 0)
        throw DbError(DbError::Kind::General, QStringLiteral("Pivot: no field ") + field);
    return index;
}

QString keyText(const QVariantList &values)
{
    QString key;
    for (const QVariant &v : values)
        key += (v.isNull() ? QStringLiteral("\x01") : v.toString().toCaseFolded()) + QLatin1Char('\x1f');
    return key;
}

// The sort key of a column heading: Null (the column "<>") before every text, texts without regard
// to case.
QString pivotHeadingKey(const QVariant &heading)
{
    return heading.isNull() ? QString() : QLatin1Char('\x01') + heading.toString().toCaseFolded();
}

// Whether two key values are the same value of the same type: such keys are the same row key
// whatever the folding.
bool pivotSameValue(const QVariant &a, const QVariant &b)
{
    return a.isNull() == b.isNull() && a.typeId() == b.typeId() && a == b;
}

} // namespace

Recordset pivot(const Recordset &source, const PivotSpec &spec)
{
    QList<int> rowKeyColumns;
    for (const QString &field : spec.rowKeyFields)
        rowKeyColumns << require(source, field);
    const int columnKey = require(source, spec.columnKeyField);
    const int valueColumn = require(source, spec.valueField);
    const auto combine = spec.combine ? spec.combine : sumValues;

    // Column headings, sorted without regard to case; their first spelling wins.
    QMap<QString, QString> headings;
    for (const QVariantList &row : source.rows()) {
        const QVariant heading = row.value(columnKey);
        const QString key = pivotHeadingKey(heading);
        headings.insert(key, headings.value(key, heading.isNull() ? QStringLiteral("<>") : heading.toString()));
    }
    QStringList columnKeys = headings.keys();
    if (spec.columnLimit > 0 && columnKeys.size() > spec.columnLimit)
        columnKeys.resize(spec.columnLimit);
    QHash<QString, int> columnOf;
    for (int i = 0; i < columnKeys.size(); ++i)
        columnOf.insert(columnKeys.at(i), i);

    // Each spelling of a heading is folded once; rows of one row key usually come together, so a
    // row whose keys are the ones of the row before goes to the same output row unlooked-up.
    QHash<QString, int> columnOfSpelling;
    const auto columnFor = [&](const QVariant &heading) {
        if (heading.isNull())
            return columnOf.value(pivotHeadingKey(heading), -1);
        const QString spelling = heading.toString();
        auto known = columnOfSpelling.constFind(spelling);
        if (known == columnOfSpelling.constEnd())
            known = columnOfSpelling.insert(spelling, columnOf.value(pivotHeadingKey(heading), -1));
        return known.value();
    };
    QList<QVariantList> rows;
    QHash<QString, int> rowOf;
    const int keyCount = int(rowKeyColumns.size());
    QVariantList keys;
    int current = -1;
    for (const QVariantList &row : source.rows()) {
        bool sameKeys = current >= 0;
        for (int k = 0; sameKeys && k < keyCount; ++k)
            sameKeys = pivotSameValue(row.value(rowKeyColumns.at(k)), keys.at(k));
        if (!sameKeys) {
            keys.clear();
            for (int c : rowKeyColumns)
                keys << row.value(c);
            const QString key = keyText(keys);
            auto found = rowOf.constFind(key);
            if (found == rowOf.constEnd()) {
                QVariantList out = keys;
                out.resize(keyCount + columnKeys.size());
                rows << out;
                found = rowOf.insert(key, int(rows.size() - 1));
            }
            current = found.value();
        }
        const int column = columnFor(row.value(columnKey));
        if (column < 0)
            continue; // beyond the column limit
        QVariant &cell = rows[current][keyCount + column];
        cell = combine(cell, row.value(valueColumn));
    }

    QStringList fields = spec.rowKeyFields;
    for (const QString &k : columnKeys)
        fields << headings.value(k);
    return Recordset(std::move(fields), std::move(rows));
}
