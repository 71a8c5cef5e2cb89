/*
 * Describes five detail lists of an event by fixed column tables and one query each, and loads,
 * edits and writes them all through the same code. The column table drives the rest: load reads
 * the query's values by field name, editable decides from the target table whether a cell may
 * change, and write builds the UPDATE from the key fields. DetailListModel keeps the loaded rows
 * and passes an edit through eventListsStored and then write, before copying the value to the
 * other rows that show the same stored record. The keys come from the loaded row, so hidden
 * columns have to stay in the tables.
 */
#include "events/model/eventlists.h"

#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/dbvalue.h"
#include "platform/money.h"

#include <QGuiApplication>
#include <QLocale>
#include <QPalette>

#include <optional>

namespace {

using EventLists::Cell;
using EventLists::Column;
using EventLists::Face;
using EventLists::List;

constexpr Cell listHidden = Cell::Hidden;

// The order here is the order of cells in a loaded row and of the model's columns, and each field
// has to match a name in the list's query. EntryID is hidden but needed: it is the key for edits
// of the three visible columns.
const QList<Column> &eventListsJournal()
{
    static const QList<Column> columns{
        {"PartyID", "", 960, listHidden, false, Face::Plain, 0, nullptr, nullptr, nullptr},
        {"EntryID", "", 960, listHidden, false, Face::Plain, 0, nullptr, nullptr, nullptr},
        {"EntryDate", "Entry Date", 1605, Cell::DateTime, false, Face::ButtonFace, 0, "Journal", "EntryDate", "EntryID"},
        {"Subject", "Subject", 1725, Cell::Text, false, Face::Plain, 255, "Journal", "Subject", "EntryID"},
        {"Entry", "Journal Entry", 1635, Cell::Text, false, Face::Plain, 0, "Journal", "Entry", "EntryID"},
    };
    return columns;
}

// The merged columns belong to the aliyah and are shared by its guests, the others to one guest.
// Sect and HebrewName are written to GuestNames by GuestID alone, so an edit here changes the
// guest's own record, not just this event's.
const QList<Column> &eventListsAliyot()
{
    static const QList<Column> columns{
        {"PartyID", "", 960, listHidden, true, Face::ButtonFace, 0, nullptr, nullptr, nullptr},
        {"AliyahID", "", 960, listHidden, true, Face::ButtonFace, 0, nullptr, nullptr, nullptr},
        {"AliyahNo", "Number", 960, Cell::Number, true, Face::ButtonFace, 0, "Aliyot", "AliyahNo", "AliyahID"},
        {"Aliyah", "Aliyah Description", 1545, Cell::Text, true, Face::ButtonFace, 255, "Aliyot", "Aliyah", "AliyahID"},
        {"GuestName", "Guest's Name", 1200, Cell::ReadOnly, false, Face::WindowBackground, 0, nullptr, nullptr, nullptr},
        {"Sect", "Sect", 960, Cell::Text, false, Face::ButtonFace, 255, "GuestNames", "Sect", "GuestID"},
        {"HebrewName", "Hebrew Name", 1440, Cell::Text, false, Face::ButtonFace, 255, "GuestNames", "HebrewName", "GuestID"},
        {"AliyahNote", "Notes", 960, Cell::Text, true, Face::ButtonFace, 0, "Aliyot", "AliyahNote", "AliyahID"},
        {"GuestID", "", 960, listHidden, false, Face::ButtonFace, 0, nullptr, nullptr, nullptr},
    };
    return columns;
}

// Number, song and notes belong to the candle, hence CandleID as their key. Spelling and
// relationship belong to the guest's invitation, so their key is PartyID with GuestID and an edit
// stays within this event.
const QList<Column> &eventListsCandles()
{
    static const QList<Column> columns{
        {"PartyID", "", 960, listHidden, true, Face::ButtonFace, 0, nullptr, nullptr, nullptr},
        {"CandleID", "", 960, listHidden, true, Face::ButtonFace, 0, nullptr, nullptr, nullptr},
        {"CandleNo", "Candle #", 960, Cell::Number, true, Face::ButtonFace, 0, "CandleLighting", "CandleNo", "CandleID"},
        {"GuestName", "Name(s)", 2100, Cell::ReadOnly, false, Face::ButtonFace, 0, nullptr, nullptr, nullptr},
        {"PhoneticSpelling", "Phonetic Spelling", 1695, Cell::Text, false, Face::WindowBackground, 255, "Invitees",
         "PhoneticSpelling", "PartyID,GuestID"},
        {"Relationship", "Relationship", 1575, Cell::Text, false, Face::WindowBackground, 255, "Invitees", "Relationship",
         "PartyID,GuestID"},
        {"Song", "Accompanying Song", 2325, Cell::Text, true, Face::ButtonFace, 255, "CandleLighting", "Song", "CandleID"},
        {"CandleNotes", "Notes", 2640, Cell::Text, true, Face::ButtonFace, 0, "CandleLighting", "CandleNotes", "CandleID"},
        {"GuestID", "", 960, listHidden, false, Face::ButtonFace, 0, nullptr, nullptr, nullptr},
    };
    return columns;
}

// FoodItemID alone keys the edits, so a guest with several items has a separately editable row for
// each. Quantity is a text column, so "2 trays" is stored as typed.
const QList<Column> &eventListsFood()
{
    static const QList<Column> columns{
        {"FoodItemID", "", 960, listHidden, false, Face::Plain, 0, nullptr, nullptr, nullptr},
        {"PartyID", "", 960, listHidden, false, Face::Plain, 0, nullptr, nullptr, nullptr},
        {"GuestID", "", 960, listHidden, false, Face::Plain, 0, nullptr, nullptr, nullptr},
        {"GuestName", "Guest Name", 1725, Cell::ReadOnly, false, Face::Plain, 0, nullptr, nullptr, nullptr},
        {"FoodItem", "Food Item Description", 1635, Cell::Text, false, Face::Plain, 255, "FoodVolunteers", "FoodItem", "FoodItemID"},
        {"FoodQty", "Qty.", 960, Cell::Text, false, Face::Plain, 255, "FoodVolunteers", "FoodQty", "FoodItemID"},
        {"FoodNotes", "Notes", 960, Cell::Text, false, Face::Plain, 0, "FoodVolunteers", "FoodNotes", "FoodItemID"},
    };
    return columns;
}

// Only the notes can be edited. They sit on the invitation, which is why both PartyID and GuestID
// are carried as hidden columns.
const QList<Column> &eventListsRoles()
{
    static const QList<Column> columns{
        {"PartyID", "", 960, listHidden, false, Face::ButtonFace, 0, nullptr, nullptr, nullptr},
        {"GuestID", "", 960, listHidden, false, Face::ButtonFace, 0, nullptr, nullptr, nullptr},
        {"GuestName", "Guest's Name", 1200, Cell::ReadOnly, false, Face::ButtonFace, 0, nullptr, nullptr, nullptr},
        {"RoleName", "Role / Honor", 1170, Cell::ReadOnly, false, Face::ButtonFace, 0, nullptr, nullptr, nullptr},
        {"RoleNotes", "Notes", 960, Cell::Text, false, Face::WindowBackground, 0, "Invitees", "RoleNotes", "PartyID,GuestID"},
    };
    return columns;
}

// A person's name from its parts; a missing part counts as empty.
QString eventListsName(const char *first, const char *second, const char *third, const char *afterFirst)
{
    // Outer trim drops the blank that an empty last part leaves. With ", " after the first part,
    // Levy, Dan and Jr give "Levy, Dan Jr", and without the suffix "Levy, Dan".
    return QStringLiteral("trim(ifnull(%1, '') || '%4' || ifnull(%2, '') || ' ' || ifnull(%3, ''))")
        .arg(QLatin1String(first), QLatin1String(second), QLatin1String(third), QLatin1String(afterFirst));
}

QString eventListsQuery(List list)
{
    switch (list) {
    case List::Journal:
        return QStringLiteral("SELECT PartyID, EntryID, EntryDate, Subject, Entry FROM Journal WHERE PartyID = ? "
                              "ORDER BY EntryDate, EntryID");
    case List::Aliyot:
        // Inner joins leave out an aliyah that no guest of the event holds, and give one with two
        // guests two rows. Sorting by number and then AliyahID keeps those rows together, as
        // mergedRuns needs.
        return QStringLiteral("SELECT Aliyot.PartyID AS PartyID, Aliyot.AliyahID AS AliyahID, Aliyot.AliyahNo AS AliyahNo, "
                              "Aliyot.Aliyah AS Aliyah, %1 AS GuestName, GuestNames.Sect AS Sect, "
                              "GuestNames.HebrewName AS HebrewName, Aliyot.AliyahNote AS AliyahNote, GuestNames.GuestID AS GuestID "
                              "FROM ((GroupIDs INNER JOIN GuestNames ON GroupIDs.GroupID = GuestNames.GroupID) "
                              "INNER JOIN Invitees ON GuestNames.GuestID = Invitees.GuestID) "
                              "INNER JOIN Aliyot ON Invitees.AliyahID = Aliyot.AliyahID AND Invitees.PartyID = Aliyot.PartyID "
                              "WHERE Aliyot.PartyID = ? ORDER BY Aliyot.AliyahNo, Aliyot.AliyahID, GuestName COLLATE USERLOCALE")
            .arg(eventListsName("GuestNames.GFName", "GuestNames.GLName", "GuestNames.GSuffix", " "));
    case List::Candles:
        // Left joins keep a candle without a guest as one row with a Null GuestID, which editable
        // tests for. The PartyID comparison with Invitees has to stay in the join: in the WHERE it
        // would drop those rows.
        return QStringLiteral("SELECT CandleLighting.PartyID AS PartyID, CandleLighting.CandleID AS CandleID, "
                              "CandleLighting.CandleNo AS CandleNo, CASE WHEN GuestNames.GuestID IS NULL THEN '' ELSE %1 END "
                              "AS GuestName, Invitees.PhoneticSpelling AS PhoneticSpelling, "
                              "Invitees.Relationship AS Relationship, CandleLighting.Song AS Song, "
                              "CandleLighting.CandleNotes AS CandleNotes, GuestNames.GuestID AS GuestID "
                              "FROM (CandleLighting LEFT JOIN Invitees ON CandleLighting.CandleID = Invitees.CandleID "
                              "AND Invitees.PartyID = CandleLighting.PartyID) "
                              "LEFT JOIN GuestNames ON GuestNames.GuestID = Invitees.GuestID "
                              "WHERE CandleLighting.PartyID = ? "
                              "ORDER BY CandleLighting.CandleNo, CandleLighting.CandleID, GuestName COLLATE USERLOCALE")
            .arg(eventListsName("GuestNames.GFName", "GuestNames.GLName", "GuestNames.GSuffix", " "));
    case List::Food:
        return QStringLiteral("SELECT FoodVolunteers.FoodItemID AS FoodItemID, FoodVolunteers.PartyID AS PartyID, "
                              "FoodVolunteers.GuestID AS GuestID, %1 AS GuestName, FoodItem, FoodQty, FoodNotes "
                              "FROM FoodVolunteers INNER JOIN GuestNames ON FoodVolunteers.GuestID = GuestNames.GuestID "
                              "WHERE FoodVolunteers.PartyID = ? "
                              "ORDER BY GuestNames.GLName COLLATE USERLOCALE, GuestNames.GFName COLLATE USERLOCALE, GuestNames.GSuffix COLLATE USERLOCALE, FoodVolunteers.FoodItemID")
            .arg(eventListsName("GuestNames.GLName", "GuestNames.GFName", "GuestNames.GSuffix", ", "));
    case List::Roles:
        return QStringLiteral("SELECT Invitees.PartyID AS PartyID, GuestNames.GuestID AS GuestID, %1 AS GuestName, "
                              "EventTypeRoles.RoleName AS RoleName, Invitees.RoleNotes AS RoleNotes "
                              "FROM EventTypeRoles INNER JOIN (GuestNames INNER JOIN Invitees "
                              "ON GuestNames.GuestID = Invitees.GuestID) ON EventTypeRoles.RoleID = Invitees.RoleID "
                              "WHERE Invitees.PartyID = ? ORDER BY EventTypeRoles.RoleName, GuestNames.GLName COLLATE USERLOCALE, "
                              "GuestName COLLATE USERLOCALE, GuestNames.GuestID")
            .arg(eventListsName("GuestNames.GLName", "GuestNames.GFName", "GuestNames.GSuffix", ", "));
    }
    return QString();
}

// Compares just the columns named in keys. With "PartyID,GuestID" two rows match when both values
// agree, whatever their other cells hold.
bool eventListsSameKey(const QList<Column> &columns, const QVariantList &a, const QVariantList &b, const char *keys)
{
    const QStringList names = QString::fromLatin1(keys).split(QLatin1Char(','));
    for (const QString &name : names) {
        for (int i = 0; i < columns.size(); ++i) {
            if (name == QLatin1String(columns.at(i).field) && a.value(i) != b.value(i))
                return false;
        }
    }
    return true;
}

// The value an edit stores in a column; nullopt for a text that is no number.
std::optional<QVariant> eventListsStored(Cell cell, int maxLength, const QVariant &value)
{
    // Two kinds of nothing are told apart here: a null QVariant is a valid result that clears the
    // field, while nullopt rejects the input and makes setData return false.
    switch (cell) {
    case Cell::Number: {
        const QString text = value.toString().trimmed();
        if (!value.isValid() || value.isNull() || text.isEmpty())
            return QVariant();
        // Read by the user's locale and limited to nine digits either side of zero, so 1000000000
        // is rejected rather than cut.
        const std::optional<qint64> number = parseQuantity(text, QLocale(), -999999999, 999999999);
        return number ? std::optional<QVariant>(QVariant(*number)) : std::nullopt;
    }
    case Cell::DateTime:
        if (!value.isValid() || value.isNull())
            return QVariant();
        return value.toDateTime().isValid() ? std::optional<QVariant>(QVariant(value.toDateTime())) : std::nullopt;
    default: {
        const QString text = value.toString();
        // Longer text is shortened without notice: 300 characters typed into a column of 255 are
        // stored as the first 255. A limit of 0 keeps the whole text.
        return QVariant(maxLength > 0 ? text.left(maxLength) : text);
    }
    }
}

QStringList eventListsHeadings(List list)
{
    QStringList headings;
    for (const Column &column : EventLists::columns(list))
        headings << QString::fromLatin1(column.heading);
    return headings;
}

} // namespace

namespace EventLists {

const QList<Column> &columns(List list)
{
    switch (list) {
    case List::Journal: return eventListsJournal();
    case List::Aliyot: return eventListsAliyot();
    case List::Candles: return eventListsCandles();
    case List::Food: return eventListsFood();
    case List::Roles: return eventListsRoles();
    }
    return eventListsJournal();
}

// The match is exact, including case. Callers pass the result straight to QList::value, where -1
// yields an invalid QVariant instead of failing.
int column(List list, const char *field)
{
    const QList<Column> &all = columns(list);
    for (int i = 0; i < all.size(); ++i) {
        if (qstrcmp(all.at(i).field, field) == 0)
            return i;
    }
    return -1;
}

int selectorWidth(List list)
{
    switch (list) {
    case List::Journal: return 285;
    case List::Aliyot: return 180;
    case List::Candles: return 270;
    case List::Food: return 225;
    case List::Roles: return 180;
    }
    return 180;
}

int mergeKey(List list)
{
    switch (list) {
    case List::Aliyot: return column(list, "AliyahID");
    case List::Candles: return column(list, "CandleID");
    default: return -1;
    }
}

QList<QVariantList> load(Connection &c, List list, qint32 partyId)
{
    const Recordset read = c.query(eventListsQuery(list), {partyId});
    const QList<Column> &all = columns(list);
    QList<QVariantList> rows;
    rows.reserve(read.recordCount());
    for (const Recordset::Row record : read.records()) {
        QVariantList row;
        row.reserve(all.size());
        for (int i = 0; i < all.size(); ++i) {
            // Lookup by name makes the SELECT's own column order irrelevant. Null becomes an
            // invalid QVariant in each kind of column, so later null tests and comparisons work
            // alike.
            const QVariant value = record[all.at(i).field];
            if (all.at(i).cell == Cell::DateTime)
                row << (value.isNull() ? QVariant() : QVariant(DbValue::toDateTime(value)));
            else if (value.isNull())
                row << QVariant();
            else if (all.at(i).cell == Cell::Text || all.at(i).cell == Cell::ReadOnly)
                row << QVariant(value.toString());
            else
                row << value;
        }
        rows << row;
    }
    return rows;
}

bool editable(List list, int columnIndex, const QVariantList &row)
{
    const QList<Column> &all = columns(list);
    // Hidden and computed columns have no table, so this one test refuses them along with an index
    // out of range.
    if (columnIndex < 0 || columnIndex >= all.size() || !all.at(columnIndex).table)
        return false;
    // These two tables hold the guest's data, so a row without a guest has no record to update. On
    // an unassigned candle Relationship is refused, while Song, stored with the candle itself, can
    // still be edited.
    if (qstrcmp(all.at(columnIndex).table, "Invitees") == 0 || qstrcmp(all.at(columnIndex).table, "GuestNames") == 0) {
        const QVariant guest = row.value(column(list, "GuestID"));
        return guest.isValid() && !guest.isNull();
    }
    return true;
}

void write(Connection &c, List list, const QVariantList &row, int columnIndex, const QVariant &value)
{
    if (!editable(list, columnIndex, row))
        return;
    const Column &target = columns(list).at(columnIndex);
    QStringList conditions;
    // The new value goes first because SET precedes WHERE; the keys then follow in the order of
    // their conditions. For Relationship this gives "UPDATE Invitees SET Relationship = ? WHERE
    // PartyID = ? AND GuestID = ?" with value, party and guest. Each key name serves both as a
    // column of the target table and as a field of the query.
    QVariantList params{value};
    for (const QString &key : QString::fromLatin1(target.keys).split(QLatin1Char(','))) {
        conditions << key + QStringLiteral(" = ?");
        params << row.value(column(list, key.toLatin1().constData()));
    }
    c.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3")
                  .arg(QLatin1String(target.table), QLatin1String(target.tableColumn), conditions.join(QStringLiteral(" AND "))),
              params);
}

// Only neighbouring rows are joined, so the rows must be sorted by key. With candles 1, 1, 2 and
// the same song on all three, the key change at r = 2 closes Run{0, 2}; the last row stands alone
// and is left out. A keyColumn of -1 reads as the same invalid value on all rows, leaving just the
// column's value to end a run.
QList<Run> mergedRuns(const QList<QVariantList> &rows, int keyColumn, int columnIndex)
{
    QList<Run> runs;
    int first = 0;
    // Going one step past the last row closes the final run. The size test has to come first
    // below, since rows.at(r) is out of range at that step.
    for (int r = 1; r <= rows.size(); ++r) {
        const bool ends = r == rows.size() || rows.at(r).value(keyColumn) != rows.at(first).value(keyColumn)
                          || rows.at(r).value(columnIndex) != rows.at(first).value(columnIndex);
        if (!ends)
            continue;
        if (r - first > 1)
            runs << Run{first, r - first};
        first = r;
    }
    return runs;
}

// Subject and text start as empty strings, not Null. The id is read straight after the insert,
// because another insert on this connection would replace it.
qint64 addJournalEntry(Connection &c, qint32 partyId, const QDateTime &now)
{
    c.execute(QStringLiteral("INSERT INTO Journal (PartyID, EntryDate, Subject, Entry) VALUES (?, ?, '', '')"),
              {partyId, DbValue::dateTimeText(now)});
    return c.lastInsertId();
}

// Changes the database only: a loaded DetailListModel goes on showing the entry until
// removeListRow or a reload.
void deleteJournalEntry(Connection &c, qint64 entryId)
{
    c.execute(QStringLiteral("DELETE FROM Journal WHERE EntryID = ?"), {entryId});
}

void deleteFoodItem(Connection &c, qint64 foodItemId)
{
    c.execute(QStringLiteral("DELETE FROM FoodVolunteers WHERE FoodItemID = ?"), {foodItemId});
}

// Names come in order of birthday, with GuestID settling ties, and blank ones are skipped. Dan and
// Mia give "Relation to Dan and Mia"; if no name is left, the plain heading is used.
QString relationHeading(Connection &c, qint32 partyId)
{
    const Recordset children = c.query(QStringLiteral("SELECT GuestNames.GFName FROM PartyGuestHonorIDs INNER JOIN GuestNames "
                                                      "ON PartyGuestHonorIDs.GuestID = GuestNames.GuestID "
                                                      "WHERE PartyGuestHonorIDs.PartyID = ? "
                                                      "ORDER BY GuestNames.Birthday, GuestNames.GuestID"),
                                       {partyId});
    QStringList names;
    for (const Recordset::Row row : children.records()) {
        const QString name = DbValue::toText(row["GFName"]).trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names.isEmpty() ? QStringLiteral("Relationship") : QStringLiteral("Relation to ") + names.join(QStringLiteral(" and "));
}

} // namespace EventLists

// The headings are built from the parameter because the base class is constructed before m_list is
// set. The connection is kept as a pointer and has to outlive the model.
DetailListModel::DetailListModel(Connection &connection, EventLists::List list, QObject *parent)
    : StoredRowsModel(eventListsHeadings(list), parent), m_list(list)
{
    m_connection = &connection;
    centreHeadings();
}

void DetailListModel::load(qint32 partyId)
{
    // The query runs before any member changes, so if it throws, the model still holds the
    // previous event and its rows.
    QList<QVariantList> rows = EventLists::load(*m_connection, m_list, partyId);
    m_partyId = partyId;
    m_loaded = true;
    showRows(std::move(rows));
}

// m_partyId is kept, so reload after this reads the same event again.
void DetailListModel::clear()
{
    m_loaded = false;
    showRows({});
}

int DetailListModel::findRow(const char *field, const QVariant &value) const
{
    // An unknown field gives -1, and each cell then reads as invalid, so no real value is found.
    const int columnIndex = EventLists::column(m_list, field);
    for (int r = 0; r < m_rows.size(); ++r) {
        if (m_rows.at(r).value(columnIndex) == value)
            return r;
    }
    return -1;
}

void DetailListModel::removeListRow(int row)
{
    dropRow(row);
}

QVariant DetailListModel::data(const QModelIndex &index, int role) const
{
    if (!holdsRow(index))
        return QVariant();
    const EventLists::Column &column = EventLists::columns(m_list).at(index.column());
    // Display and edit roles return the stored value unformatted, dates as QDateTime. Colours are
    // taken from the palette at each call and so follow a change of it; a Plain column leaves the
    // background to the view.
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return m_rows.at(index.row()).value(index.column());
    case Qt::BackgroundRole:
        if (column.face == EventLists::Face::ButtonFace)
            return QGuiApplication::palette().brush(QPalette::Button);
        if (column.face == EventLists::Face::WindowBackground)
            return QGuiApplication::palette().brush(QPalette::Base);
        return QVariant();
    default: return QVariant();
    }
}

Qt::ItemFlags DetailListModel::flags(const QModelIndex &index) const
{
    if (!holdsRow(index))
        return Qt::NoItemFlags;
    return rowFlags(index, EventLists::editable(m_list, index.column(), m_rows.at(index.row())));
}

bool DetailListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // The test for editing is repeated here because setData can be called without asking flags
    // first.
    if (role != Qt::EditRole || !holdsRow(index) || !EventLists::editable(m_list, index.column(), m_rows.at(index.row())))
        return false;
    const QList<EventLists::Column> &all = EventLists::columns(m_list);
    const EventLists::Column &column = all.at(index.column());
    const std::optional<QVariant> stored = eventListsStored(column.cell, column.maxLength, value);
    if (!stored)
        return false;
    // A copy, not a reference: the loop below overwrites cells of m_rows while still comparing
    // against this row's keys.
    const QVariantList row = m_rows.at(index.row());
    const QVariant before = row.value(index.column());
    // An unchanged value counts as success without an UPDATE. Nullness is compared too, so that
    // Null is not taken for an empty or zero value that might compare equal to it.
    if (before == *stored && before.isNull() == stored->isNull())
        return true;
    return storeEdit(index, [&] {
        // The write comes before the rows are touched, so a DbError thrown here leaves the old
        // value in all of them.
        EventLists::write(*m_connection, m_list, row, index.column(), *stored);
        // Every row of the same candle, aliyah, guest or invitation shows the new value.
        for (int r = 0; r < m_rows.size(); ++r) {
            // The column's own keys decide how far the value spreads. If two guests share a
            // candle, a new Song reaches both rows through CandleID, whereas a new Relationship
            // stays on the row of its guest. The signal below covers just the other rows, not the
            // edited cell.
            if (!eventListsSameKey(all, m_rows.at(r), row, column.keys))
                continue;
            m_rows[r][index.column()] = *stored;
            if (r != index.row())
                emit dataChanged(this->index(r, index.column()), this->index(r, index.column()));
        }
    });
}
