/*
 * Reads and edits a party's menu, and offers its items to a grid. The functions in MenuEditing
 * each run their SQL on the connection they are given; MenuItemsModel calls them and keeps its
 * rows in step, writing to the database before it changes its own copy. Deleting an item leaves
 * the guests' choices alone: they are cleared later by applySelectionRequired(), which has to run
 * after the last deletion.
 */
#include "events/model/menuediting.h"

#include "app/model/gridrows.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/dbvalue.h"
#include "platform/transaction.h"

namespace MenuEditing {

bool selectionRequired(Connection &c, qint32 partyId)
{
    // The flag is stored as -1 or 0 by applySelectionRequired(), hence the conversion instead of a
    // comparison with 1.
    return DbValue::toBool(c.scalar(QStringLiteral("SELECT MenuSelectionRequired FROM Parties WHERE PartyID = ?"), {partyId}));
}

QList<Item> items(Connection &c, qint32 partyId)
{
    const Recordset rows = c.query(QStringLiteral("SELECT PartyID, MenuID, MenuItem FROM Menu "
                                                  "WHERE PartyID = ? AND DefaultSelection = 0 ORDER BY MenuID"),
                                   {partyId});
    QList<Item> out;
    for (const Recordset::Row row : rows.records())
        out << Item{row["MenuID"].toLongLong(), row["PartyID"].toInt(), DbValue::toText(row["MenuItem"])};
    return out;
}

Item addItem(Connection &c, qint32 partyId)
{
    // DefaultSelection is left to the table's default. It has to be 0 for items() to list the row
    // at the next load.
    c.execute(QStringLiteral("INSERT INTO Menu (PartyID, MenuItem) VALUES (?, '')"), {partyId});
    return Item{c.lastInsertId(), partyId, QString()};
}

void setItemText(Connection &c, qint64 menuId, const QString &text)
{
    c.execute(QStringLiteral("UPDATE Menu SET MenuItem = ? WHERE MenuID = ?"), {text, menuId});
}

void deleteItem(Connection &c, qint64 menuId)
{
    c.execute(QStringLiteral("DELETE FROM Menu WHERE MenuID = ?"), {menuId});
}

int choosers(Connection &c, qint64 menuId)
{
    // Counts by item alone, without the party, because a MenuID belongs to one Menu row.
    return c.scalar(QStringLiteral("SELECT Count(1) FROM Invitees WHERE MenuID = ?"), {menuId}).toInt();
}

QString deleteQuestion(const QString &item)
{
    return QStringLiteral("Some of your guests have indicated ") + item + QStringLiteral(" as their menu selection.  ")
           + QStringLiteral("If you delete ") + item + QStringLiteral(" as a menu selection, then their menu selection ")
           + QStringLiteral("will be set to undecided.  Do you want to continue?");
}

void applySelectionRequired(Connection &c, qint32 partyId, bool required)
{
    // The steps depend on their order: the special rows are added or removed first, so that the
    // clearing of choices below sees the final menu.
    Transaction transaction(c);
    const int specials =
        c.scalar(QStringLiteral("SELECT Count(1) FROM Menu WHERE PartyID = ? AND DefaultSelection = -1"), {partyId}).toInt();
    // Special rows that already exist are left as they are, so a second call with the same flag
    // adds no duplicates and keeps the choices that point at them.
    if (required && specials == 0) {
        c.execute(QStringLiteral("INSERT INTO Menu (PartyID, MenuItem, DefaultSelection) VALUES (?, '', -1)"), {partyId});
        c.execute(QStringLiteral("INSERT INTO Menu (PartyID, MenuItem, DefaultSelection) VALUES (?, 'Undecided', -1)"), {partyId});
    } else if (!required && specials > 0) {
        c.execute(QStringLiteral("DELETE FROM Menu WHERE PartyID = ? AND DefaultSelection = -1"), {partyId});
    }
    // If item 12 was deleted, a guest with MenuID 12 goes back to NULL. A party whose menu is now
    // empty loses every choice, since NOT IN an empty list is true; guests who had none stay NULL.
    c.execute(QStringLiteral("UPDATE Invitees SET MenuID = NULL WHERE PartyID = ? "
                             "AND MenuID NOT IN (SELECT MenuID FROM Menu WHERE PartyID = ?)"),
              {partyId, partyId});
    c.execute(QStringLiteral("UPDATE Parties SET MenuSelectionRequired = ? WHERE PartyID = ?"), {required ? -1 : 0, partyId});
    transaction.commit();
}

} // namespace MenuEditing

// The headings follow the Column enum, with empty ones for the two id columns. The model keeps a
// pointer to the connection, which must outlive it.
MenuItemsModel::MenuItemsModel(Connection &connection, QObject *parent)
    : StoredRowsModel({QString(), QString(), QStringLiteral("Menu Item")}, parent)
{
    m_connection = &connection;
    centreHeadings();
}

void MenuItemsModel::load(qint32 partyId)
{
    // Remembered because addItem() gives new rows this party; before the first load it is 0.
    m_partyId = partyId;
    reload(m_connection, [partyId](Connection &c) { return MenuEditing::items(c, partyId); });
}

int MenuItemsModel::addItem()
{
    // The Menu row is inserted before the grid row is appended, so a failed insert adds nothing to
    // the grid.
    return appendRow(MenuEditing::addItem(*m_connection, m_partyId));
}

int MenuItemsModel::removeItem(int row)
{
    return removeStoredRow(row, GridRows::rowAfterRemoval,
                           [this](const MenuEditing::Item &item) { MenuEditing::deleteItem(*m_connection, item.menuId); });
}

QVariant MenuItemsModel::data(const QModelIndex &index, int role) const
{
    if (!holdsRow(index) || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    const MenuEditing::Item &item = m_rows.at(index.row());
    switch (index.column()) {
    case PartyID: return item.partyId;
    case MenuID: return item.menuId;
    case MenuItem: return item.text;
    default: return QVariant();
    }
}

bool MenuItemsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !holdsRow(index) || index.column() != MenuItem)
        return false;
    // Shortening comes before the comparison: a 300-character text is cut to 255, and if those
    // equal the stored text nothing is signalled or written.
    const QString text = value.toString().left(MenuEditing::itemLength);
    MenuEditing::Item &item = m_rows[index.row()];
    if (text == item.text)
        return true;
    // `item` already refers into m_rows, so a slot on this signal must not reload the model or add
    // or remove rows.
    emit textEdited();
    // The database is written first; if that throws, item.text keeps the old value. The lambda
    // holds references to locals and is valid only during this call.
    return storeEdit(index, [this, &item, &text] {
        MenuEditing::setItemText(*m_connection, item.menuId, text);
        item.text = text;
    });
}
