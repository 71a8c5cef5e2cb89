/*
 * Lends prepared statements by their SQL text. take() reuses an idle kept statement or prepares
 * one, and the lease's destructor returns it through giveBack(), which resets or finalises it. The
 * list holds the kept statements in order of use, and the index finds them by text. A lease points
 * back to its cache, so it must end before the cache is destroyed.
 */
#include "platform/statementcache.h"

#include <sqlite3.h>

StatementCache::Lease::~Lease()
{
    if (m_cache)
        m_cache->giveBack(*this);
}

StatementCache::StatementCache(sqlite3 *handle, int capacity) : m_handle(handle), m_capacity(capacity) {}

StatementCache::~StatementCache()
{
    for (Entry &entry : m_entries)
        sqlite3_finalize(entry.statement);
}

namespace {

// What follows the first statement holds another one (Qt's driver refused such texts too).
bool statementCacheMoreFollows(const char *tail)
{
    for (const char *c = tail; c && *c; ++c) {
        if (*c != ' ' && *c != '\t' && *c != '\n' && *c != '\r' && *c != '\f' && *c != '\v')
            return !QString::fromUtf8(c).trimmed().isEmpty();
    }
    return false;
}

} // namespace

int StatementCache::take(const QString &sql, Lease &lease)
{
    Q_ASSERT(!lease.m_cache && !lease.m_statement);
    const auto found = m_index.constFind(sql);
    if (found != m_index.cend() && !found.value()->inUse) {
        const Entries::iterator entry = found.value();
        // Splicing moves the list node without invalidating iterators, so those held in m_index
        // stay valid.
        m_entries.splice(m_entries.begin(), m_entries, entry);
        entry->inUse = true;
        lease.m_cache = this;
        lease.m_entry = entry;
        lease.m_kept = true;
        lease.m_statement = entry->statement;
        return SQLITE_OK;
    }

    // Must live until the tail has been checked, because tail points into these bytes.
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *statement = nullptr;
    const char *tail = nullptr;
    // A text in use is run again (a statement read while the same text runs) on a statement of its own.
    const bool keep = found == m_index.cend();
    const int code = sqlite3_prepare_v3(m_handle, text.constData(), int(text.size()) + 1,
                                        keep ? SQLITE_PREPARE_PERSISTENT : 0, &statement, &tail);
    // Blank or comment-only text gives SQLITE_OK with a null statement, and the lease then stays
    // empty; finalising null does nothing.
    if (code != SQLITE_OK || !statement) {
        sqlite3_finalize(statement);
        return code;
    }
    if (statementCacheMoreFollows(tail)) {
        sqlite3_finalize(statement);
        return SQLITE_MISUSE;
    }
    lease.m_cache = this;
    lease.m_statement = statement;
    if (keep) {
        m_entries.push_front(Entry{sql, statement, true, false});
        m_index.insert(sql, m_entries.begin());
        lease.m_entry = m_entries.begin();
        lease.m_kept = true;
        // The new entry is already marked in use, so it cannot be evicted here.
        evictBeyondCapacity();
    }
    return SQLITE_OK;
}

void StatementCache::giveBack(Lease &lease)
{
    sqlite3_stmt *statement = lease.m_statement;
    lease.m_cache = nullptr;
    lease.m_statement = nullptr;
    if (!lease.m_kept) {
        sqlite3_finalize(statement);
        return;
    }
    const Entries::iterator entry = lease.m_entry;
    entry->inUse = false;
    // A dropped entry's text has already left the index, where a newer entry may now stand under
    // the same text; removing it by text would lose that one.
    if (lease.m_discard || entry->dropped) {
        if (!entry->dropped)
            m_index.remove(entry->sql);
        sqlite3_finalize(statement);
        m_entries.erase(entry);
        return;
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    // Entries on loan are not evicted, so the cache can exceed its capacity until now. With
    // capacity 2 and three texts on loan, the first one given back is finalised here, so entry
    // must not be used afterwards.
    evictBeyondCapacity();
}

void StatementCache::clear()
{
    // With the index emptied at once, a text still on loan is prepared afresh by the next take().
    m_index.clear();
    for (auto entry = m_entries.begin(); entry != m_entries.end();) {
        if (entry->inUse) {
            entry->dropped = true;
            ++entry;
            continue;
        }
        sqlite3_finalize(entry->statement);
        entry = m_entries.erase(entry);
    }
}

void StatementCache::evictBeyondCapacity()
{
    // Walks from the least recently used end. The limit is measured on the index, so dropped
    // entries do not count towards it.
    auto entry = m_entries.end();
    while (m_index.size() > m_capacity && entry != m_entries.begin()) {
        --entry;
        if (entry->inUse || entry->dropped)
            continue;
        m_index.remove(entry->sql);
        sqlite3_finalize(entry->statement);
        entry = m_entries.erase(entry);
    }
}
