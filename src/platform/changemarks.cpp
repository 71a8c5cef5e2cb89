#include "platform/changemarks.h"

#include "platform/connection.h"

#include <QVariant>

namespace ChangeMarks {

namespace {

void createMarksTable(Connection &c)
{
    c.execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ChangeMarks (Watch TEXT NOT NULL, MarkKey TEXT NOT NULL, "
                             "SchemaVersion INTEGER, DataVersion INTEGER, PRIMARY KEY (Watch, MarkKey))"));
}

bool marksTableExists(Connection &c)
{
    return c.scalar(QStringLiteral("SELECT 1 FROM temp.sqlite_master WHERE type = 'table' AND name = 'ChangeMarks'")).isValid();
}

QVariantList fileVersions(Connection &c)
{
    return {c.scalar(QStringLiteral("PRAGMA main.schema_version")), c.scalar(QStringLiteral("PRAGMA main.data_version"))};
}

// Names are made of the watch's and the table's names, which come from the program, never from data.
void watchTable(Connection &c, const QString &watch, const WatchedTable &t)
{
    const QString name = QStringLiteral("ChangeMarks_%1_%2_").arg(watch, t.table);
    const QString forget = QStringLiteral("BEGIN DELETE FROM ChangeMarks WHERE Watch = '%1'; END").arg(watch);
    const QString addedWhen = t.addedWhen.isEmpty() ? QString() : QStringLiteral("WHEN ") + t.addedWhen + QLatin1Char(' ');
    const QString updateOf = t.updatedColumns.isEmpty() ? QString() : QStringLiteral("OF ") + t.updatedColumns + QLatin1Char(' ');
    if (t.additions)
        c.execute(QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1Added AFTER INSERT ON main.%2 %3%4").arg(name, t.table, addedWhen, forget));
    c.execute(QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1Changed AFTER UPDATE %3ON main.%2 %4").arg(name, t.table, updateOf, forget));
    if (t.deletions)
        c.execute(QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1Deleted AFTER DELETE ON main.%2 %3").arg(name, t.table, forget));
}

// The note that a watch's triggers on these tables exist: one per set of trigger names.
QString triggersNote(const QString &watch, const QList<WatchedTable> &tables)
{
    QString note = QStringLiteral("ChangeMarks ") + watch;
    for (const WatchedTable &t : tables)
        note += QLatin1Char(' ') + t.table + QLatin1String(t.additions ? "+" : "") + QLatin1String(t.deletions ? "-" : "");
    return note;
}

} // namespace

bool holds(Connection &connection, const QString &watch, const QString &key)
{
    if (!marksTableExists(connection))
        return false;
    return connection
        .scalar(QStringLiteral("SELECT 1 FROM temp.ChangeMarks WHERE Watch = ? AND MarkKey = ? AND SchemaVersion = ? AND DataVersion = ?"),
                QVariantList{watch, key} + fileVersions(connection))
        .isValid();
}

WatchedTable everyRowAnd(const char *table, const char *updatedColumns)
{
    return WatchedTable{.table = QLatin1String(table),
                        .updatedColumns = QLatin1String(updatedColumns),
                        .addedWhen = QString(),
                        .additions = true,
                        .deletions = true};
}

void mark(Connection &connection, const QString &watch, const QString &key, const QList<WatchedTable> &tables)
{
    // The session remembers the triggers it made, so that a mark made again runs no CREATE: each
    // costs more than the rest of the mark. Any other change of the temporary schema (a trigger
    // dropped, say) makes it forget, and the triggers are made again where they are missing.
    const QString note = triggersNote(watch, tables);
    if (!connection.hasTemporarySchemaNote(note)) {
        createMarksTable(connection);
        for (const WatchedTable &table : tables)
            watchTable(connection, watch, table);
        connection.noteTemporarySchema(note);
    }
    connection.execute(QStringLiteral("INSERT OR REPLACE INTO temp.ChangeMarks (Watch, MarkKey, SchemaVersion, DataVersion) "
                                      "VALUES (?, ?, ?, ?)"),
                       QVariantList{watch, key} + fileVersions(connection));
}

} // namespace ChangeMarks
