#pragma once

#include "platform/dberror.h"
#include "platform/modelapi.h"
#include "platform/storedrowsmodel.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

KELVORA_MODEL_API_BEGIN

class Connection;

// The detail lists below an event's details: its journal, aliyot, candle lighting, food volunteers
// and guests with roles. Each is one query read in full; an edited cell is written with a bound
// UPDATE of its own table by the key of the row behind it.
namespace EventLists {

enum class List { Journal, Aliyot, Candles, Food, Roles };

// How a column's cells are shown and edited.
enum class Cell {
    Hidden,   // keys: never shown
    Text,     // edited as typed
    Number,   // a whole number, or empty
    DateTime, // a date and time, a date alone or a time alone
    ReadOnly, // computed: never edited
};

// The colour of a column's data cells.
enum class Face { Plain, ButtonFace, WindowBackground };

struct Column
{
    const char *field;       // the query's name for it
    const char *heading;
    int width;               // twips
    Cell cell;
    bool merged;             // one cell over the rows of one candle or aliyah
    Face face;
    int maxLength;           // 0: none
    const char *table;       // where an edit is written (null: nowhere)
    const char *tableColumn;
    const char *keys;        // the query's fields that hold the key of that table's row, comma-separated
};

const QList<Column> &columns(List list);
// The column of the list whose query name is field; -1 when none.
int column(List list, const char *field);
// The fixed column at the left (twips).
int selectorWidth(List list);
// The column whose equal values bound the merged cells (CandleID, AliyahID); -1 for none.
int mergeKey(List list);

// The event's rows, in the list's order; dates as QDateTime, numbers and texts as read.
QList<QVariantList> load(Connection &c, List list, qint32 partyId);
// Whether the cell of this row can be edited: never the hidden and computed columns, and on a
// candle row without a guest none of the guest's columns (there is no invitation to write to).
bool editable(List list, int column, const QVariantList &row);
// Writes an edited cell: text for text columns, a whole number or null for numbers, a QDateTime or
// null for dates.
void write(Connection &c, List list, const QVariantList &row, int column, const QVariant &value);

// Runs of rows, counted from the first, over which a merged column shows one cell: equal values of
// the column within one key. Runs of a single row are left out.
struct Run
{
    int first;
    int count;
};
QList<Run> mergedRuns(const QList<QVariantList> &rows, int keyColumn, int column);

// Adds an entry dated now; returns its EntryID.
qint64 addJournalEntry(Connection &c, qint32 partyId, const QDateTime &now);
void deleteJournalEntry(Connection &c, qint64 entryId);
void deleteFoodItem(Connection &c, qint64 foodItemId);

// The candle list's Relationship heading: "Relation to " and the first names of the event's
// honoured children joined by " and ", or "Relationship" when it honours nobody.
QString relationHeading(Connection &c, qint32 partyId);

} // namespace EventLists

// One detail list for its grid, read eagerly. A finished cell edit is written at once; a merged
// cell's value then shows on every row of its candle or aliyah. A write that fails is signalled
// (editFailed) and the cell keeps its stored value.
class DetailListModel : public StoredRowsModel<QVariantList>
{
    Q_OBJECT
public:
    DetailListModel(Connection &connection, EventLists::List list, QObject *parent = nullptr);

    EventLists::List list() const { return m_list; }
    void load(qint32 partyId);
    // Empties the list (the page was left).
    void clear();
    // Reads the list again for the same event.
    void reload() { load(m_partyId); }
    bool isLoaded() const { return m_loaded; }
    const QList<QVariantList> &rows() const { return m_rows; }
    // The first row whose field holds the value; -1 when none.
    int findRow(const char *field, const QVariant &value) const;
    // Takes a row out of the list (its database row is gone).
    void removeListRow(int row);
    // Replaces a column's heading (the candle list's Relationship).
    using StoredRowsModel::setHeading;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    EventLists::List m_list;
    qint32 m_partyId = 0;
    bool m_loaded = false;
};

KELVORA_MODEL_API_END
