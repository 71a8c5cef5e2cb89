#pragma once

#include "platform/modelapi.h"

#include <QHash>
#include <QString>

#include <list>

KELVORA_MODEL_API_BEGIN

struct sqlite3;
struct sqlite3_stmt;

// The statements a session has run, prepared once per statement text and kept for the next run of
// the same text: preparing costs more than running a single-row write, and every statement that
// writes a table also compiles the temporary triggers on it. SQLite prepares a kept statement
// again by itself when the schema changed (another connection's change included); the session
// also drops them all when a statement it runs changes the schema. The least recently used
// statement goes once more than `capacity` are kept, and all go with the cache, before the session
// closes its handle.
class StatementCache
{
    struct Entry
    {
        QString sql;
        sqlite3_stmt *statement = nullptr;
        bool inUse = false;
        bool dropped = false; // finalised when given back
    };
    using Entries = std::list<Entry>;

public:
    // A statement taken for one run: reset with no values bound, handed to no one else until this
    // lease ends. Ending it resets the statement and clears its values.
    class Lease
    {
    public:
        Lease() = default;
        ~Lease();
        Lease(const Lease &) = delete;
        Lease &operator=(const Lease &) = delete;

        sqlite3_stmt *statement() const { return m_statement; }
        // After a failure: the statement is finalised rather than kept.
        void discard() { m_discard = true; }

    private:
        friend class StatementCache;
        StatementCache *m_cache = nullptr;
        Entries::iterator m_entry;
        bool m_kept = false; // m_entry names it; else the lease owns a statement prepared apart
        sqlite3_stmt *m_statement = nullptr;
        bool m_discard = false;
    };

    explicit StatementCache(sqlite3 *handle, int capacity = 128);
    ~StatementCache();
    StatementCache(const StatementCache &) = delete;
    StatementCache &operator=(const StatementCache &) = delete;

    // The statement for sql, prepared when none is kept or the kept one is in use. Returns SQLite's
    // result code, or SQLITE_MISUSE when sql holds more than one statement; the lease holds no
    // statement when sql holds none.
    int take(const QString &sql, Lease &lease);
    // Finalises every statement not in use now, and the others once they are given back.
    void clear();
    int size() const { return int(m_index.size()); }

private:
    void giveBack(Lease &lease);
    void evictBeyondCapacity();

    sqlite3 *m_handle;
    int m_capacity;
    Entries m_entries; // most recently used first
    QHash<QString, Entries::iterator> m_index;
};

KELVORA_MODEL_API_END
