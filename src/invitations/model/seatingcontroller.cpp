/*
 * Keeps the seating plan of one event in memory as two trees, the guests without a seat grouped by
 * household and the tables with their seats, beside a grid that lists the same tables. loadParty()
 * reads guests and tables, builds the trees from them and keeps both models; drops and grid edits
 * then change models and trees together, and close() writes the result back. A seat and its guest
 * point at each other, through the seat's GuestID and the guest's TableID and Seat, so each move
 * has to change both sides and the node text. Grid rows count from 1, and row 0 means that no
 * table is current. A drag runs through press(), move() and drop(), in that order.
 */
#include "invitations/model/seatingcontroller.h"

#include "app/model/gridrows.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/localetext.h"
#include "platform/nameorder.h"
#include "platform/preparedstatement.h"

#include <algorithm>

const QString SeatingTree::rootKey = QStringLiteral("Root");

namespace {

const QString seatingNoSeatsText = QStringLiteral("No seats are available at this table!");

bool seatingIsSeatKey(const QString &key)
{
    // A table key has five characters, the last two being the table's number, and a seat key
    // starts with its table's key and goes on from there. The length alone therefore tells a seat
    // from a table.
    return key.size() > 5;
}

QString seatingSeatNumber(int seat)
{
    // Pads to two digits, so seat 7 gives "07:" and seat 12 gives "12:". An empty seat's node
    // shows just this; a guest's name is appended when the seat is taken.
    return QStringLiteral("%1:").arg(seat, 2, 10, QLatin1Char('0'));
}

} // namespace

// ---- SeatingTree

void SeatingTree::reset(const QString &rootText)
{
    // The root has to exist before anything else, because add() refuses a node whose parent is
    // unknown.
    m_nodes.clear();
    Node root;
    root.key = rootKey;
    root.text = rootText;
    m_nodes.insert(rootKey, root);
}

const SeatingTree::Node *SeatingTree::node(const QString &key) const
{
    // The pointer leads into the container itself, so it must not be kept across an add() or
    // remove().
    auto it = m_nodes.constFind(key);
    return it == m_nodes.constEnd() ? nullptr : &it.value();
}

// Refuses an empty key, a key already in the tree and an unknown parent, and leaves the tree as it
// was. putBackUnseated() relies on the refusal of duplicates to add a household without first
// looking for it.
bool SeatingTree::add(const QString &parent, const QString &key, const QString &text, int image)
{
    if (key.isEmpty() || m_nodes.contains(key) || !m_nodes.contains(parent))
        return false;
    Node n;
    n.key = key;
    n.text = text;
    n.image = image;
    n.parent = parent;
    m_nodes.insert(key, n);
    m_nodes[parent].children.append(key);
    return true;
}

// Takes the node out together with everything below it; the root and unknown keys are ignored.
void SeatingTree::remove(const QString &key)
{
    if (key == rootKey || !m_nodes.contains(key))
        return;
    // Works on a copy, so the list of children outlives the node and stays unchanged while the
    // loop removes them.
    const Node n = m_nodes.take(key);
    for (const QString &child : n.children) {
        // With its parent cleared, the child's own remove() finds no parent to update and skips
        // the search through a list that is going away anyway.
        m_nodes[child].parent.clear();
        remove(child);
    }
    if (m_nodes.contains(n.parent))
        m_nodes[n.parent].children.removeOne(key);
}

void SeatingTree::setText(const QString &key, const QString &text)
{
    if (m_nodes.contains(key))
        m_nodes[key].text = text;
}

void SeatingTree::setBold(const QString &key, bool bold)
{
    if (m_nodes.contains(key))
        m_nodes[key].bold = bold;
}

QString SeatingTree::text(const QString &key) const
{
    const Node *n = node(key);
    return n ? n->text : QString();
}

QStringList SeatingTree::children(const QString &key) const
{
    const Node *n = node(key);
    if (!n)
        return {};
    // Just the first level is sorted by text, which puts households and tables in name order.
    // Deeper levels keep the order in which they were added, so seats stay in the order of their
    // table.
    QStringList keys = n->children;
    if (key == rootKey) {
        NameOrder::sortBy(keys, [this](const QString &k) { return m_nodes[k].text; });
    }
    return keys;
}

// ---- SeatingController: loading and saving

SeatingController::SeatingController(Connection &c, QObject *parent) : QObject(parent), m_connection(c)
{
    // Gives both trees their root node, without which nothing could be added to them.
    clearShown();
}

void SeatingController::warn(const QString &text)
{
    emit warned({text, NoticeIcon::Warning, QString()});
}

// Does not call close(), so a seating that is to be stored must be closed before the controller
// goes away.
SeatingController::~SeatingController() = default;

// Saves and lets go of the loaded event. With nothing loaded it succeeds at once. When saving
// fails, the models and the party number stay, so the caller can try again and must not move on to
// another event.
bool SeatingController::close()
{
    if (m_loadedParty == 0 || !m_guests || !m_tables)
        return true;
    try {
        saveSeating(m_connection, m_loadedParty, *m_tables, *m_guests);
    } catch (const DbError &error) {
        warn(QStringLiteral("The seating could not be saved; nothing was changed.\n") + error.description());
        return false;
    }
    clearDrag();
    m_guests.reset();
    m_tables.reset();
    m_loadedParty = 0;
    return true;
}

// Saves the event loaded before and gives up if that fails, so switching events cannot drop
// unsaved seating. After a failed load nothing is shown and no party is loaded.
bool SeatingController::loadParty(qint32 partyId)
{
    if (!close())
        return false;
    // Loaded into locals first: an error halfway leaves no half-filled model in the members that
    // close() would later write.
    auto guests = std::make_unique<CGuests>();
    auto tables = std::make_unique<CTables>();
    QStringList categories;
    try {
        guests->Load(m_connection, partyId);
        tables->Load(m_connection, partyId);
        // The binary collation keeps categories that differ just in case apart, matching the
        // case-sensitive comparison in highlightCategory(). Only categories of attending guests
        // are listed, and a Null one becomes an empty entry.
        PreparedStatement rows(m_connection,
                               QStringLiteral("SELECT DISTINCT GroupIDs.Category COLLATE BINARY "
                                              "FROM (GroupIDs INNER JOIN GuestNames ON GroupIDs.GroupID = "
                                              "GuestNames.GroupID) "
                                              "INNER JOIN Invitees ON GuestNames.GuestID = Invitees.GuestID "
                                              "WHERE Invitees.PartyID = ? AND Invitees.Attending = -1"));
        rows.start({partyId});
        while (rows.next())
            categories.append(rows.isNull(0) ? QString() : rows.text(0));
    } catch (const DbError &error) {
        clearShown();
        warn(QStringLiteral("The seating of this event could not be loaded.\n") + error.description());
        return false;
    }
    // Only a party whose guests and tables both loaded is kept, to be saved later.
    m_loadedParty = partyId;
    m_guests = std::move(guests);
    m_tables = std::move(tables);
    m_categories = categories;

    fillTrees();
    // The index just past the last category is the "Highlight Off" entry, so a newly loaded event
    // starts without highlighting.
    m_highlightChoice = int(m_categories.size());
    applyChosenHighlight();
    updateSeatsAvailable();
    updateTreeCaptions();
    m_currentRow = m_gridTables.isEmpty() ? 0 : 1;
    m_deleteEnabled = !m_gridTables.isEmpty();
    updateTableTotals();
    return true;
}

// Empties the display but keeps the loaded event. The models are moved out before clearShown(),
// which would otherwise destroy them, and put back afterwards, so the next close() still saves
// them.
void SeatingController::showNothing()
{
    const qint32 kept = m_loadedParty;
    auto guests = std::move(m_guests);
    auto tables = std::move(m_tables);
    clearShown();
    m_loadedParty = kept;
    m_guests = std::move(guests);
    m_tables = std::move(tables);
}

void SeatingController::clearShown()
{
    // The drag may hold a pointer to a guest inside m_guests, so it is dropped before the guests
    // are destroyed.
    clearDrag();
    m_loadedParty = 0;
    m_guests.reset();
    m_tables.reset();
    m_unseated.reset(QStringLiteral("UnSeated Guests"));
    m_seated.reset(QStringLiteral("Seated Guests"));
    m_gridTables.clear();
    m_currentRow = 0;
    m_deleteEnabled = false;
    m_categories.clear();
    // A negative choice means that no event is shown; highlightEntries() then returns an empty
    // list, without even the "Highlight Off" entry.
    m_highlightChoice = -1;
    m_selected[0].clear();
    m_selected[1].clear();
    m_dropHighlight[0].clear();
    m_dropHighlight[1].clear();
    m_numTables = m_numSeats = m_numAvailable = QStringLiteral("0");
}

// Builds both trees from the models. Tables and seats come first, because a guest can be placed
// only on a seat node that exists.
void SeatingController::fillTrees()
{
    m_unseated.reset(QStringLiteral("UnSeated Guests"));
    m_seated.reset(QStringLiteral("Seated Guests"));
    m_gridTables.clear();
    for (const CTable *table : *m_tables) {
        m_gridTables.append(table->TableID);
        const QString tableKey = SeatingKeys::table(table->TableID);
        m_seated.add(SeatingTree::rootKey, tableKey, table->TableName, SeatingTree::TableImage);
        for (const ::Seat *seat : table->Seats)
            m_seated.add(tableKey, SeatingKeys::seat(table->TableID, seat->SeatID), seatingSeatNumber(seat->SeatID),
                         SeatingTree::SeatImage);
    }
    for (CGuest *guest : *m_guests) {
        // A stored seat counts only if its table exists, its number lies within 1 to NumSeats and
        // nobody has it yet. Seat 9 at a table of 8, for example, sends the guest to the unseated
        // tree.
        if (guest->Seat != 0) {
            const CTable *table = m_tables->Item(SeatingKeys::table(guest->TableID));
            const QString seatKey = SeatingKeys::seat(guest->TableID, guest->Seat);
            ::Seat *seat = table && guest->Seat > 0 && guest->Seat <= table->NumSeats ? table->Seats.Item(seatKey)
                                                                                       : nullptr;
            // A seat an earlier guest has claimed is no seat for this one: it joins the unseated.
            if (seat && seat->GuestID == 0) {
                seat->GuestID = guest->GuestID;
                m_seated.setText(seatKey, m_seated.text(seatKey) + guest->GuestName);
                continue;
            }
            // The guest's own record is cleared too, otherwise it would still name a seat while
            // its node stands among the unseated.
            guest->TableID = 0;
            guest->Seat = 0;
            guest->TableName.clear();
        }
        putBackUnseated(guest);
    }
    orderGridAsTree();
}

// The grid lists the tables in the seated tree's order, by name; its current row stays on its table.
void SeatingController::orderGridAsTree()
{
    // Remembers the current table by its number, since the row it stands on may change when the
    // list is rebuilt.
    const qint32 current = m_currentRow >= 1 && m_currentRow <= gridRowCount() ? m_gridTables[m_currentRow - 1] : 0;
    m_gridTables.clear();
    // Reads the table number back from the two digits after the key's three-character prefix.
    for (const QString &key : m_seated.children(SeatingTree::rootKey))
        m_gridTables.append(key.mid(3, 2).toInt());
    if (current != 0)
        m_currentRow = gridRowOfTable(current);
}

// ---- bookkeeping

QString SeatingController::numGuestsText() const
{
    return LocaleText::number(m_guests ? m_guests->Count() : 0);
}

// Counted anew from the seats on each call, so there is no stored total that a move or an edit
// would have to keep in step.
int SeatingController::freeSeats(const CTable *table) const
{
    int free = 0;
    for (const ::Seat *seat : table->Seats) {
        if (seat->GuestID == 0)
            ++free;
    }
    return free;
}

// A row out of range or a table missing from the model gives an empty text. The counts are in the
// locale's form, while the table number is plain digits.
QString SeatingController::gridText(int row, Column column) const
{
    if (row < 1 || row > gridRowCount() || !m_tables)
        return QString();
    const qint32 tableId = m_gridTables[row - 1];
    const CTable *table = m_tables->Item(SeatingKeys::table(tableId));
    switch (column) {
    case NameColumn:
        return table ? table->TableName : QString();
    case NumSeatsColumn:
        return table ? LocaleText::number(table->NumSeats) : QString();
    case SeatsAvailableColumn:
        return table ? LocaleText::number(freeSeats(table)) : QString();
    case TableIdColumn:
        return QString::number(tableId);
    case NoColumn:
        break;
    }
    return QString();
}

int SeatingController::gridRowOfTable(qint32 tableId) const
{
    // indexOf() gives -1 for a table that is not listed, which becomes row 0, the value for no
    // row.
    return int(m_gridTables.indexOf(tableId)) + 1;
}

void SeatingController::updateSeatsAvailable()
{
    // The free-seat cells are read from the model whenever they are shown.
    updateTableTotals();
}

void SeatingController::updateTableTotals()
{
    int seats = 0;
    int available = 0;
    for (int row = 1; row <= gridRowCount(); ++row) {
        // The sums are taken from the cells' display text, so the locale's digits are turned into
        // Latin ones before toInt(). An empty cell adds 0.
        seats += LocaleText::latinDigits(gridText(row, NumSeatsColumn)).toInt();
        available += LocaleText::latinDigits(gridText(row, SeatsAvailableColumn)).toInt();
    }
    m_numTables = LocaleText::number(gridRowCount());
    m_numSeats = LocaleText::number(seats);
    m_numAvailable = LocaleText::number(available);
}

// Counts the guest nodes under the households and takes everyone else as seated: with 50 guests
// and 12 of them in the unseated tree, the captions show 12 and 38. The unseated tree must be up
// to date before this runs.
void SeatingController::updateTreeCaptions()
{
    int unseated = 0;
    for (const QString &household : m_unseated.children(SeatingTree::rootKey))
        unseated += int(m_unseated.node(household)->children.size());
    const int total = m_guests ? m_guests->Count() : 0;
    m_unseated.setText(SeatingTree::rootKey, QStringLiteral("Un-Seated Guests (%1)").arg(unseated));
    m_seated.setText(SeatingTree::rootKey, QStringLiteral("Seated Guests (%1)").arg(total - unseated));
}

QStringList SeatingController::highlightEntries() const
{
    if (m_highlightChoice < 0)
        return {};
    return m_categories + QStringList{QStringLiteral("Highlight Off")};
}

void SeatingController::chooseHighlight(int entry)
{
    // An entry equal to the number of categories is allowed, as it is the "Highlight Off" entry:
    // with three categories, 0 to 2 choose one and 3 turns highlighting off.
    if (entry < 0 || entry > m_categories.size())
        return;
    m_highlightChoice = entry;
    applyChosenHighlight();
}

void SeatingController::applyChosenHighlight()
{
    if (m_highlightChoice >= 0 && m_highlightChoice < m_categories.size())
        highlightCategory(m_categories[m_highlightChoice], false);
    else
        highlightCategory(QString(), true);
}

// Takes the bold off both levels below the roots, then sets it for the category's guests and for
// the household or table above them. Turning it off needs its own flag, because an empty category
// is a valid choice that matches guests without one.
void SeatingController::highlightCategory(const QString &category, bool off)
{
    for (SeatingTree *tree : {&m_unseated, &m_seated}) {
        for (const QString &first : tree->children(SeatingTree::rootKey)) {
            tree->setBold(first, false);
            for (const QString &second : tree->children(first))
                tree->setBold(second, false);
        }
    }
    if (off || !m_guests)
        return;
    for (const CGuest *guest : *m_guests) {
        if (guest->Category.compare(category, Qt::CaseSensitive) != 0)
            continue;
        if (guest->Seat == 0) {
            const QString key = SeatingKeys::guest(guest->GuestID);
            m_unseated.setBold(key, true);
            if (const SeatingTree::Node *n = m_unseated.node(key))
                m_unseated.setBold(n->parent, true);
        } else {
            m_seated.setBold(SeatingKeys::table(guest->TableID), true);
            m_seated.setBold(SeatingKeys::seat(guest->TableID, guest->Seat), true);
        }
    }
}

// Adds the guest under its household, creating the household's node if it is not there yet; when
// it is, the first add() is refused and the second still succeeds. The guest's TableID and Seat
// are left alone, so callers clear them.
void SeatingController::putBackUnseated(const CGuest *guest)
{
    const QString household = SeatingKeys::household(guest->GroupID);
    m_unseated.add(SeatingTree::rootKey, household, guest->GroupName, SeatingTree::HouseholdImage);
    m_unseated.add(household, SeatingKeys::guest(guest->GuestID), guest->GuestName, SeatingTree::GuestImage);
}

// ---- tables

void SeatingController::setCurrentRow(int row)
{
    if (row >= 0 && row <= gridRowCount())
        m_currentRow = row;
}

void SeatingController::addTable()
{
    if (!m_tables)
        return;
    // Takes the lowest unused number, so with tables 1, 2 and 4 the new one is number 3, named
    // "Table 03". The keys have room for two digits, hence the stop at 99, beyond which nothing is
    // added.
    qint32 id = 1;
    while (id <= 99 && m_tables->Item(SeatingKeys::table(id)))
        ++id;
    if (id > 99)
        return;
    const QString key = SeatingKeys::table(id);
    CTable *table = m_tables->Add(id, QStringLiteral("Table %1").arg(id, 2, 10, QLatin1Char('0')), 1, key);
    m_seated.add(SeatingTree::rootKey, key, table->TableName, SeatingTree::TableImage);
    for (const ::Seat *seat : table->Seats)
        m_seated.add(key, SeatingKeys::seat(id, seat->SeatID), seatingSeatNumber(seat->SeatID), SeatingTree::SeatImage);
    m_gridTables.append(id);
    orderGridAsTree();
    // Looked up after the sort, because the new table's name decides which row it lands on.
    m_currentRow = gridRowOfTable(id);
    updateSeatsAvailable();
    updateTableTotals();
    m_deleteEnabled = true;
}

void SeatingController::deleteTable()
{
    if (!m_tables || m_gridTables.isEmpty() || m_currentRow < 1)
        return;
    const qint32 id = m_gridTables[m_currentRow - 1];
    const QString key = SeatingKeys::table(id);
    // The guests go back to the unseated tree while the table still exists, since its seats are
    // what tells who sat there.
    if (const CTable *table = m_tables->Item(key)) {
        for (const ::Seat *seat : table->Seats) {
            if (seat->GuestID == 0)
                continue;
            if (CGuest *guest = m_guests->Item(SeatingKeys::guest(seat->GuestID))) {
                guest->TableID = 0;
                guest->Seat = 0;
                guest->TableName.clear();
                putBackUnseated(guest);
            }
        }
    }
    // Worked out while the row still counts. The helper is given a zero-based row, so its result
    // is shifted back by one.
    const int next = GridRows::rowAfterRemoval(gridRowCount(), m_currentRow - 1);
    m_gridTables.removeAt(m_currentRow - 1);
    m_currentRow = next + 1;
    m_seated.remove(key);
    m_tables->Remove(key);
    // Seat keys begin with their table's key, so this clears the selection whether it was the
    // table or one of its seats.
    if (m_selected[1].startsWith(key))
        m_selected[1].clear();
    updateSeatsAvailable();
    updateTableTotals();
    m_deleteEnabled = !m_gridTables.isEmpty();
    updateTreeCaptions();
}

// ---- drag and drop

void SeatingController::clearDrag()
{
    m_dragNode.clear();
    m_dragNodeTree = -1;
    m_draggedGuest = nullptr;
    m_dragging = false;
}

CTable *SeatingController::tableOfNode(const QString &key) const
{
    // The first five characters are the table's key, so a table node and any of its seat nodes
    // lead to the same table.
    return m_tables ? m_tables->Item(key.left(5)) : nullptr;
}

::Seat *SeatingController::lowestFreeSeat(const CTable *table) const
{
    const QString tableKey = SeatingKeys::table(table->TableID);
    // Follows the order of the seat nodes. Since changeSeatCount() adds seats at the end and takes
    // them from the end, the first free one it meets has the lowest number there.
    for (const QString &seatKey : m_seated.children(tableKey)) {
        ::Seat *seat = table->Seats.Item(seatKey);
        if (seat && seat->GuestID == 0)
            return seat;
    }
    return nullptr;
}

// Notes a possible drag and selects the node. A key the tree does not have leaves no drag node, so
// a following move() does nothing, and the earlier selection stays.
void SeatingController::press(int tree, const QString &key)
{
    const int index = tree == SeatedTree ? 1 : 0;
    const SeatingTree &t = index ? m_seated : m_unseated;
    m_dragNode = t.contains(key) ? key : QString();
    m_dragNodeTree = m_dragNode.isEmpty() ? -1 : index;
    if (!m_dragNode.isEmpty())
        m_selected[index] = m_dragNode;
}

// Turns a press into a drag, provided the left button alone is held and the pointer is still on
// the tree where the press was made. The root, a whole table and an empty seat cannot be dragged.
bool SeatingController::move(int tree, Qt::MouseButtons buttons)
{
    const int index = tree == SeatedTree ? 1 : 0;
    if (m_dragNode.isEmpty() || m_dragNodeTree != index || buttons != Qt::LeftButton || !m_guests || !m_tables)
        return false;
    if (m_dragNode == SeatingTree::rootKey) {
        clearDrag();
        return false;
    }
    if (index == UnseatedTree) {
        if (m_dragNode.startsWith(QLatin1String("GRP"))) {
            // A household has no single guest to carry; seatHousehold() finds its members through
            // the key in m_dragNode.
            m_draggedGuest = nullptr;
        } else {
            m_draggedGuest = m_guests->Item(m_dragNode);
            if (!m_draggedGuest) {
                clearDrag();
                return false;
            }
        }
    } else {
        const CTable *table = seatingIsSeatKey(m_dragNode) ? tableOfNode(m_dragNode) : nullptr;
        const ::Seat *seat = table ? table->Seats.Item(m_dragNode) : nullptr;
        m_draggedGuest = seat && seat->GuestID != 0 ? m_guests->Item(SeatingKeys::guest(seat->GuestID)) : nullptr;
        if (!m_draggedGuest) {
            clearDrag();
            return false;
        }
    }
    m_dragging = true;
    m_sourceTree = index;
    return true;
}

void SeatingController::dragOver(int tree, const QString &key)
{
    if (m_dragging)
        m_dropHighlight[tree == SeatedTree ? 1 : 0] = key;
}

// Chooses the action from the tree dragged from and the tree dropped on. An accepted drop
// refreshes totals, captions and highlighting; a refused one just ends the drag.
void SeatingController::drop(int tree, const QString &key)
{
    const int index = tree == SeatedTree ? 1 : 0;
    const SeatingTree &t = index ? m_seated : m_unseated;
    if (key.isEmpty() || !t.contains(key)) {
        m_dropHighlight[index].clear();
        m_dragging = false;
        return;
    }
    m_dropHighlight[index] = key;
    if (!m_dragging || !m_guests || !m_tables)
        return;
    bool accepted = false;
    if (index == UnseatedTree) {
        if (m_sourceTree == UnseatedTree) {
            m_selected[0] = m_dragNode;
            return;
        }
        // Which unseated node was hit makes no difference, as the guest goes back under its own
        // household.
        dropOnUnseated();
        accepted = true;
    } else if (key == SeatingTree::rootKey) {
        warn(QStringLiteral("You can not seat a guest here!"));
    } else if (m_sourceTree == SeatedTree) {
        accepted = moveWithinSeated(key);
    } else if (m_dragNode.startsWith(QLatin1String("GRP"))) {
        accepted = seatHousehold(key);
    } else {
        accepted = seatGuest(key);
    }
    if (accepted)
        refreshAfterDrop();
    else
        clearDrag();
}

void SeatingController::dropOnUnseated()
{
    CGuest *guest = m_draggedGuest;
    putBackUnseated(guest);
    // The key is built from the guest's table and seat, so this must come before they are set to 0
    // below.
    const QString seatKey = SeatingKeys::seat(guest->TableID, guest->Seat);
    m_seated.setText(m_dragNode, seatingSeatNumber(guest->Seat));
    if (CTable *table = m_tables->Item(SeatingKeys::table(guest->TableID))) {
        if (::Seat *seat = table->Seats.Item(seatKey))
            seat->GuestID = 0;
    }
    guest->TableID = 0;
    guest->Seat = 0;
    guest->TableName.clear();
}

// Moves a seated guest to the seat dropped on, or to the lowest free seat when dropped on a table.
// If the seat is taken, the two guests swap places. A drop on the guest's own seat is accepted and
// changes nothing.
bool SeatingController::moveWithinSeated(const QString &targetKey)
{
    CGuest *guest = m_draggedGuest;
    CTable *targetTable = tableOfNode(targetKey);
    CTable *oldTable = m_tables->Item(SeatingKeys::table(guest->TableID));
    ::Seat *oldSeat = oldTable ? oldTable->Seats.Item(m_dragNode) : nullptr;
    if (!targetTable || !oldSeat)
        return false;
    ::Seat *target = seatingIsSeatKey(targetKey) ? targetTable->Seats.Item(targetKey) : lowestFreeSeat(targetTable);
    if (!target) {
        warn(seatingNoSeatsText);
        return false;
    }
    CGuest *occupant = target->GuestID != 0 && target != oldSeat
                           ? m_guests->Item(SeatingKeys::guest(target->GuestID))
                           : nullptr;
    if (occupant) {
        // The occupant takes over the guest's old place before the guest's fields are overwritten.
        // If A sits at table 1 seat 2 and is dropped on B at table 3 seat 5, B first gets 1 and 2,
        // then A gets 3 and 5.
        occupant->TableID = guest->TableID;
        occupant->Seat = guest->Seat;
        occupant->TableName = oldTable->TableName;
        oldSeat->GuestID = occupant->GuestID;
        m_seated.setText(m_dragNode, seatingSeatNumber(oldSeat->SeatID) + occupant->GuestName);
    } else if (target != oldSeat) {
        oldSeat->GuestID = 0;
        m_seated.setText(m_dragNode, seatingSeatNumber(oldSeat->SeatID));
    }
    target->GuestID = guest->GuestID;
    m_seated.setText(SeatingKeys::seat(targetTable->TableID, target->SeatID),
                     seatingSeatNumber(target->SeatID) + guest->GuestName);
    guest->TableID = targetTable->TableID;
    guest->Seat = target->SeatID;
    guest->TableName = targetTable->TableName;
    return true;
}

// Seats the household's unseated members one by one on the lowest free seats of the table. A drop
// on one particular seat is treated like a drop on its table. With four members and two free
// seats, two are seated, the warning is shown and the drop still counts as accepted.
bool SeatingController::seatHousehold(const QString &targetKey)
{
    CTable *table = tableOfNode(targetKey);
    if (!table)
        return false;
    // The household's GroupID follows the "GRP" prefix of its key.
    const qint32 groupId = m_dragNode.mid(3).toInt();
    bool seatedAny = false;
    bool ranOut = false;
    for (CGuest *guest : *m_guests) {
        if (guest->GroupID != groupId || guest->Seat != 0)
            continue;
        ::Seat *seat = lowestFreeSeat(table);
        if (!seat) {
            ranOut = true;
            break;
        }
        const QString seatKey = SeatingKeys::seat(table->TableID, seat->SeatID);
        guest->Seat = seat->SeatID;
        guest->TableID = table->TableID;
        guest->TableName = table->TableName;
        // Marks the seat as taken, so that the next lowestFreeSeat() moves on to another one.
        seat->GuestID = guest->GuestID;
        m_seated.setText(seatKey, m_seated.text(seatKey) + guest->GuestName);
        m_unseated.remove(SeatingKeys::guest(guest->GuestID));
        seatedAny = true;
    }
    if (ranOut)
        warn(seatingNoSeatsText);
    if (!seatedAny)
        return false;
    m_dropHighlight[1].clear();
    // Members left without a seat keep their nodes under the household's node.
    if (const SeatingTree::Node *household = m_unseated.node(m_dragNode); household && household->children.isEmpty())
        m_unseated.remove(m_dragNode);
    return true;
}

// Seats one unseated guest. A taken seat is refused here, unlike in moveWithinSeated(), because
// the guest has no seat of its own to give in exchange.
bool SeatingController::seatGuest(const QString &targetKey)
{
    CGuest *guest = m_draggedGuest;
    CTable *table = tableOfNode(targetKey);
    if (!table || !guest)
        return false;
    ::Seat *seat = nullptr;
    if (seatingIsSeatKey(targetKey)) {
        seat = table->Seats.Item(targetKey);
        if (!seat)
            return false;
        if (seat->GuestID != 0) {
            warn(QStringLiteral("This seat is already taken!"));
            return false;
        }
    } else {
        seat = lowestFreeSeat(table);
        if (!seat) {
            warn(seatingNoSeatsText);
            return false;
        }
    }
    const QString seatKey = SeatingKeys::seat(table->TableID, seat->SeatID);
    guest->TableID = table->TableID;
    guest->Seat = seat->SeatID;
    guest->TableName = table->TableName;
    seat->GuestID = guest->GuestID;
    m_seated.setText(seatKey, m_seated.text(seatKey) + QLatin1Char(' ') + guest->GuestName);
    const QString guestKey = SeatingKeys::guest(guest->GuestID);
    // The household is read from the guest's node before that node is removed. It is needed
    // afterwards to remove the household too once its last guest has left.
    const QString household = m_unseated.node(guestKey) ? m_unseated.node(guestKey)->parent : QString();
    m_unseated.remove(guestKey);
    if (const SeatingTree::Node *h = m_unseated.node(household); h && h->children.isEmpty())
        m_unseated.remove(household);
    m_dropHighlight[1].clear();
    return true;
}

// Highlighting is applied again because a guest put back gets a new node without bold, and a
// vacated seat would keep the bold of the guest who left it.
void SeatingController::refreshAfterDrop()
{
    clearDrag();
    updateSeatsAvailable();
    updateTreeCaptions();
    applyChosenHighlight();
}

// Runs a whole drag from keys alone, through the same press(), move() and drop() as the mouse, so
// the same rules and warnings apply.
void SeatingController::moveByKey(int fromTree, const QString &node, int toTree, const QString &target)
{
    press(fromTree, node);
    if (!move(fromTree, Qt::LeftButton))
        return;
    // Kept here because drop() clears m_draggedGuest. It is null for a household, and then the
    // selection in the seated tree is not moved.
    const CGuest *guest = m_draggedGuest;
    drop(toTree, target);
    // drop() can return with the drag still on, for instance when source and target are both the
    // unseated tree.
    if (m_dragging)
        clearDrag();
    m_dropHighlight[0].clear();
    m_dropHighlight[1].clear();
    if (guest && guest->Seat != 0)
        m_selected[1] = SeatingKeys::seat(guest->TableID, guest->Seat);
}

// Steps through the tables in name order, starting from a table or from one of its seats. There is
// no wrap-around: past either end the result is empty.
QString SeatingController::neighbourTable(const QString &node, int step) const
{
    if (!m_seated.contains(node) || node == SeatingTree::rootKey)
        return QString();
    const QStringList tables = m_seated.children(SeatingTree::rootKey);
    const qsizetype at = tables.indexOf(node.left(5));
    if (at < 0 || at + step < 0 || at + step >= tables.size())
        return QString();
    return tables.at(at + step);
}

void SeatingController::nodeClick(int tree, const QString &key)
{
    if (tree != SeatedTree || key.isEmpty() || key == SeatingTree::rootKey || !m_seated.contains(key))
        return;
    const int row = gridRowOfTable(key.mid(3, 2).toInt());
    if (row > 0)
        m_currentRow = row;
}

// ---- tables grid

void SeatingController::rowChange(int newRow)
{
    if (newRow < 1 || newRow > gridRowCount())
        return;
    // The tree's selection follows the grid only while the grid has the focus.
    if (m_gridFocus)
        m_selected[1] = SeatingKeys::table(m_gridTables[newRow - 1]);
    m_currentRow = newRow;
}

// The limits of 50 and 2 match validateEdit(), which cuts names to 50 characters, and
// changeSeatCount(), which takes numbers up to 99.
int SeatingController::beginEdit(int, Column column) const
{
    switch (column) {
    case NameColumn:
        return 50;
    case NumSeatsColumn:
        return 2;
    case SeatsAvailableColumn:
        return -1;
    default:
        return 0;
    }
}

bool SeatingController::acceptKey(Column column, QChar key) const
{
    if (column != NumSeatsColumn)
        return true;
    // a digit in 0-9 or in the locale's own digits, as the count is shown
    const ushort code = key.unicode();
    // This filters single keys, not the finished text: a full stop (46) passes here, yet "4.5" is
    // later refused by changeSeatCount() because it is not a whole number.
    return key.isDigit() || code == 13 || code == 46 || code == 8 || code == 27;
}

// Returns false only after a warning, when the text cannot be accepted. An unknown row or table,
// or a column that takes no edits, gives true and changes nothing.
bool SeatingController::validateEdit(int row, Column column, const QString &text)
{
    if (row < 1 || row > gridRowCount() || !m_tables)
        return true;
    CTable *table = m_tables->Item(SeatingKeys::table(m_gridTables[row - 1]));
    if (!table)
        return true;
    if (column == NameColumn) {
        const QString name = text.trimmed().left(50);
        if (name.isEmpty()) {
            warn(QStringLiteral("A table name can not be blank!"));
            return false;
        }
        table->TableName = name;
        m_seated.setText(SeatingKeys::table(table->TableID), name);
        // A new name can change the table's place in the tree, so the grid is put in the same
        // order again.
        orderGridAsTree();
        return true;
    }
    if (column == NumSeatsColumn)
        return changeSeatCount(table, text);
    return true;
}

// Accepts whole numbers from 0 to 99 in Latin or locale digits and adds or removes seats at the
// high end, so guests on the remaining seats are not disturbed. It counts on the seats being
// numbered from 1 without gaps.
bool SeatingController::changeSeatCount(CTable *table, const QString &text)
{
    bool whole = false;
    const int count = LocaleText::latinDigits(text).trimmed().toInt(&whole);
    if (!whole || count < 0 || count > 99) {
        warn(QStringLiteral("The number of seats can not be blank!"));
        return false;
    }
    const QString tableKey = SeatingKeys::table(table->TableID);
    const int had = table->Seats.Count();
    // Going from 8 seats to 5 removes 8, 7 and 6 in turn. A guest on one of them returns to the
    // unseated tree first, so that no guest is left on a seat that is gone.
    for (int number = had; number > count; --number) {
        const QString seatKey = SeatingKeys::seat(table->TableID, number);
        if (const ::Seat *seat = table->Seats.Item(seatKey); seat && seat->GuestID != 0) {
            if (CGuest *guest = m_guests->Item(SeatingKeys::guest(seat->GuestID))) {
                guest->TableID = 0;
                guest->Seat = 0;
                guest->TableName.clear();
                putBackUnseated(guest);
            }
        }
        m_seated.remove(seatKey);
        table->Seats.Remove(seatKey);
    }
    // Going from 5 seats to 8 adds 6, 7 and 8, all empty.
    for (int number = had + 1; number <= count; ++number) {
        const QString seatKey = SeatingKeys::seat(table->TableID, number);
        table->Seats.Add(qint16(number), 0, seatKey);
        m_seated.add(tableKey, seatKey, seatingSeatNumber(number), SeatingTree::SeatImage);
    }
    table->NumSeats = qint16(count);
    return true;
}

// To be called once validateEdit() has accepted a value: a smaller seat count may have unseated
// guests, which changes the totals and both captions, and changeSeatCount() updates neither.
void SeatingController::afterEdit()
{
    updateSeatsAvailable();
    updateTableTotals();
    updateTreeCaptions();
}
