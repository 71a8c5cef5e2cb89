#pragma once

#include "platform/modelapi.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

KELVORA_MODEL_API_BEGIN

class Connection;

// The rules of the candle, aliyah and role assignments dialog, without a window. Every function
// runs on the caller's connection; each write runs in a transaction of its own (a savepoint inside
// the dialog's), so a failure undoes that action alone. Failures throw DbError.
namespace Assignments {

// What the dialog assigns (the values callers pass).
enum Mode : qint32 { Candles = 1, Aliyot = 2, Roles = 4 };

// The filter of the list of guests not assigned (also the guest picker's).
enum class FilterKind { NotFiltered, Category, LastName };

// An entry of the item list (the item's id and number or role name) or of a guest list (the
// GuestID and the shown name). A Null text lists as an empty entry.
struct Entry
{
    qint32 id = 0;
    QString text;
};

// The entries of a query whose rows are "id, text", read straight from the statement.
QList<Entry> readEntries(Connection &c, const QString &sql, const QVariantList &params);

// The window caption and the three labels of a mode.
struct Captions
{
    QString window;
    QString itemNo;
    QString itemInfo;
    QString notes;
};
Captions captions(Mode mode);

// The party's candles or aliyot by number, or the roles of the event type by name.
QList<Entry> items(Connection &c, Mode mode, qint32 partyId, qint32 eventTypeId);

// The persons of every household (no "Guest Of" placeholders) without an item of the mode in the
// party, filtered by the household's category or the last name (the value as typed), in list order.
QList<Entry> notAssigned(Connection &c, Mode mode, qint32 partyId, FilterKind kind, const QString &value);
// The guests holding the item in the party, in list order.
QList<Entry> assigned(Connection &c, Mode mode, qint32 partyId, qint32 itemId);

// The values a filter kind offers: the categories of all households or the last names of all
// persons; one empty value when there is none.
QStringList filterValues(Connection &c, FilterKind kind);

// The order of the guest lists: by shown name without regard to letter case.
bool listsBefore(const QString &a, const QString &b);
// Where a name goes in a list kept in that order.
int insertionRow(const QStringList &list, const QString &text);

// The song (or aliyah text) and notes of a candle or aliyah; empty texts when it has none.
struct ItemTexts
{
    QString song;
    QString notes;
};
ItemTexts itemTexts(Connection &c, Mode mode, qint32 itemId);
void writeSong(Connection &c, Mode mode, qint32 itemId, const QString &text);
void writeNotes(Connection &c, Mode mode, qint32 itemId, const QString &text);

// The number "+" gives a new candle or aliyah: the first position (from 1) whose entry does not
// read its position, else the count plus 1.
int nextNumber(const QList<Entry> &items);
// Adds a candle or aliyah with that number; its id.
qint32 addNumbered(Connection &c, Mode mode, qint32 partyId, int number);
// Adds a role to the event type (a name that exists is added again); its id.
qint32 addRole(Connection &c, qint32 eventTypeId, const QString &name);
// Deletes a candle or aliyah; every guest who held it holds none.
void deleteItem(Connection &c, Mode mode, qint32 itemId);

// Gives the guest the item: the household's PartyDetails row when missing, the guest's Invitees
// row or its update, then the household's primary invitee elected again.
void assign(Connection &c, Mode mode, qint32 partyId, qint32 guestId, qint32 itemId);

// assign for a dialog that gives guest after guest an item: its statements prepared once on the
// connection, which must outlive it.
class Assigner
{
public:
    Assigner(Connection &c, Mode mode);
    ~Assigner();
    Assigner(const Assigner &) = delete;
    Assigner &operator=(const Assigner &) = delete;
    void assign(qint32 partyId, qint32 guestId, qint32 itemId);

private:
    struct Statements;
    Connection &m_connection;
    std::unique_ptr<Statements> m_statements;
};
// Takes the item of the mode from the guest, who stays invited.
void remove(Connection &c, Mode mode, qint32 partyId, qint32 guestId);
// The household's primary invitee of the party: by type (primary person, significant other, child),
// then birthday from the oldest (none first), then first name.
void electPrimary(Connection &c, qint32 partyId, qint32 groupId);

} // namespace Assignments

KELVORA_MODEL_API_END
