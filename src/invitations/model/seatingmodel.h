#pragma once

#include "platform/modelapi.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

KELVORA_MODEL_API_BEGIN

class Connection;

// The seating of one party in memory while the table assignment screen shows it: the attending
// guests with their table and seat, and the party's tables with their numbered seats. It draws and
// asks nothing; its load and save read and write the seating columns of Invitees and the rows of
// Tables. Failures throw DbError.

// An ordered collection, 1-based, whose entries may carry a text key.
template <typename T>
class SeatingCollection
{
public:
    int Count() const { return int(m_items.size()); }
    // Null when the position or the key is not in the collection.
    T *Item(int position) const
    {
        return position >= 1 && position <= Count() ? m_items[position - 1].item.get() : nullptr;
    }
    T *Item(const QString &key) const { return m_byKey.value(key, nullptr); }
    void Remove(const QString &key)
    {
        T *found = Item(key);
        if (!found)
            return;
        m_byKey.remove(key);
        for (qsizetype i = 0; i < m_items.size(); ++i) {
            if (m_items[i].item.get() == found) {
                m_items.removeAt(i);
                return;
            }
        }
    }
    void Remove(int position)
    {
        if (position < 1 || position > Count())
            return;
        const QString key = m_items[position - 1].key;
        if (!key.isEmpty())
            m_byKey.remove(key);
        m_items.removeAt(position - 1);
    }
    void clear()
    {
        m_items.clear();
        m_byKey.clear();
    }
    QString keyAt(int position) const { return m_items.value(position - 1).key; }

    class const_iterator
    {
    public:
        const_iterator(const SeatingCollection *c, qsizetype i) : m_c(c), m_i(i) {}
        T *operator*() const { return m_c->m_items[m_i].item.get(); }
        const_iterator &operator++()
        {
            ++m_i;
            return *this;
        }
        bool operator!=(const const_iterator &o) const { return m_i != o.m_i; }

    private:
        const SeatingCollection *m_c;
        qsizetype m_i;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, m_items.size()); }

protected:
    // Appends under the key (without one when it is empty); a key already used is refused.
    T *append(std::unique_ptr<T> item, const QString &key)
    {
        if (!key.isEmpty() && m_byKey.contains(key))
            return nullptr;
        T *raw = item.get();
        m_items.append(Entry{key, std::shared_ptr<T>(std::move(item))});
        if (!key.isEmpty())
            m_byKey.insert(key, raw);
        return raw;
    }

private:
    struct Entry
    {
        QString key;
        std::shared_ptr<T> item;
    };
    QList<Entry> m_items;
    QHash<QString, T *> m_byKey;
};

namespace SeatingKeys {
QString guest(qint32 guestId);              // GST142
QString table(qint32 tableId);              // TBL03
QString seat(qint32 tableId, int seatId);   // TBL03SET07
QString household(qint32 groupId);          // GRP12
} // namespace SeatingKeys

struct CGuest
{
    QString Category;
    QString GroupName;
    qint32 GroupID = 0;
    qint32 Seat = 0;
    QString TableName;
    qint32 TableID = 0;
    QString GuestName;
    qint32 GuestID = 0;
};

struct Seat
{
    qint32 GuestID = 0;
    qint16 SeatID = 0;
};

class Seats : public SeatingCollection<Seat>
{
public:
    ::Seat *Add(qint16 seatId, qint32 guestId, const QString &key = QString());
};

struct CTable
{
    ::Seats Seats;
    qint16 NumSeats = 0;
    QString TableName;
    qint32 TableID = 0;
};

class CGuests : public SeatingCollection<CGuest>
{
public:
    // The party's attending guests, heads of household first, then significant others, then
    // children, each by age.
    void Load(Connection &c, qint32 partyId);
    // Writes every guest's table and seat (0 and 0 when not seated); call inside the save's
    // transaction.
    void Unload(Connection &c, qint32 partyId) const;
    CGuest *Add(qint32 groupId, const QString &groupName, qint32 guestId, const QString &guestName, qint32 tableId,
                const QString &tableName, qint32 seat, const QString &category, const QString &key = QString());
};

class CTables : public SeatingCollection<CTable>
{
public:
    void Load(Connection &c, qint32 partyId);
    // Replaces the party's Tables rows by the tables of the model; call inside the save's
    // transaction. The collection is emptied by saveSeating once the transaction is committed.
    void Unload(Connection &c, qint32 partyId) const;
    // A table with numSeats free seats, TBLnnSET01 on.
    CTable *Add(qint32 tableId, const QString &tableName, qint16 numSeats, const QString &key = QString());
};

// The guest's display name and its household's name from the name parts, blank or empty parts left
// out: {GuestName, GroupName}.
QPair<QString, QString> seatingGuestNames(const QString &title, const QString &first, const QString &last,
                                          const QString &suffix);

// Writes the tables, then the guests, in one transaction: on a failure nothing stored changes and
// the model stays as it was; after the commit the tables collection is empty.
void saveSeating(Connection &c, qint32 partyId, CTables &tables, const CGuests &guests);

KELVORA_MODEL_API_END
