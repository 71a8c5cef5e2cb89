#pragma once

#include "platform/connection.h"

#include <sqlite3.h>

// Change marks that cannot be read once armed: every look at a mark on the session then fails as a
// read error of the disk does, and SQLite ends the session's transaction, whichever handle holds
// it. The session's marks table is replaced by one whose one row fails to read while armed (and
// names no watch before).
class UnreadableChangeMarks
{
public:
    explicit UnreadableChangeMarks(Connection &c)
    {
        sqlite3_create_function(c.nativeHandle(), "unreadable_mark", 0, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &markValue,
                                nullptr, nullptr);
        c.execute(QStringLiteral("DROP TABLE IF EXISTS temp.ChangeMarks"));
        c.execute(QStringLiteral("CREATE TEMP TABLE ChangeMarks (Watch TEXT AS (unreadable_mark()), MarkKey TEXT, "
                                 "SchemaVersion INTEGER, DataVersion INTEGER)"));
        c.execute(QStringLiteral("INSERT INTO temp.ChangeMarks (MarkKey) VALUES ('any')"));
    }
    ~UnreadableChangeMarks() { armed() = false; }
    UnreadableChangeMarks(const UnreadableChangeMarks &) = delete;
    UnreadableChangeMarks &operator=(const UnreadableChangeMarks &) = delete;

    void arm() { armed() = true; }

private:
    static bool &armed()
    {
        static bool on = false;
        return on;
    }
    static void markValue(sqlite3_context *context, int, sqlite3_value **)
    {
        if (armed())
            sqlite3_result_error_code(context, SQLITE_IOERR);
        else
            sqlite3_result_null(context);
    }
};
