/*
 * Reads and changes a party's menu in the database and offers it to a grid as a table. The
 * MenuEditing functions run their SQL on the connection they are given. MenuItemsModel keeps a
 * copy of the rows in m_items and, for each change, calls those functions first and alters its
 * copy only after they succeed. Rows with DefaultSelection -1 are special choices: items leaves
 * them out, and applySelectionRequired adds or deletes them.
 */
#include "events/menuediting.h"

#include "app/gridrows.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/dbvalue.h"
#include "platform/transaction.h"

namespace MenuEditing {

bool selectionRequired(Connection &c, qint32 partyId)
{
    // The flag is stored as -1 or 0, as applySelectionRequired writes it.
    return DbValue::toBool(c.scalar(QStringLiteral("SELECT MenuSelectionRequired FROM Parties WHERE PartyID = ?"), {partyId}));
}

QList<Item> items(Connection &c, qint32 partyId)
{
    const Recordset rows = c.query(QStringLiteral("SELECT PartyID, MenuID, MenuItem FROM Menu "
                                                  "WHERE PartyID = ? AND DefaultSelection = 0 ORDER BY MenuID"),
                                   {partyId});
    QList<Item> out;
    // The query returns PartyID first while Item begins with the menu id, so columns 1 and 0
    // change places here.
    for (int row = 0; row < rows.recordCount(); ++row)
        out << Item{rows.at(row, 1).toLongLong(), rows.at(row, 0).toInt(), DbValue::toText(rows.at(row, 2))};
    return out;
}

Item addItem(Connection &c, qint32 partyId)
{
    c.execute(QStringLiteral("INSERT INTO Menu (PartyID, MenuItem) VALUES (?, '')"), {partyId});
    // The id must be read straight after the insert, as another insert on this connection would
    // replace it.
    return Item{c.lastInsertId(), partyId, QString()};
}

void setItemText(Connection &c, qint64 menuId, const QString &text)
{
    c.execute(QStringLiteral("UPDATE Menu SET MenuItem = ? WHERE MenuID = ?"), {text, menuId});
}

void deleteItem(Connection &c, qint64 menuId)
{
    // The statement names only Menu. Invitees who chose the item are dealt with by
    // applySelectionRequired, which clears ids no longer found there.
    c.execute(QStringLiteral("DELETE FROM Menu WHERE MenuID = ?"), {menuId});
}

int choosers(Connection &c, qint64 menuId)
{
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
    Transaction transaction(c);
    // Counting first lets the call be repeated: when special rows exist and a selection is
    // required, none are inserted again, and when there are none and it is not required, nothing
    // is deleted.
    const int specials =
        c.scalar(QStringLiteral("SELECT Count(1) FROM Menu WHERE PartyID = ? AND DefaultSelection = -1"), {partyId}).toInt();
    if (required && specials == 0) {
        c.execute(QStringLiteral("INSERT INTO Menu (PartyID, MenuItem, DefaultSelection) VALUES (?, '', -1)"), {partyId});
        c.execute(QStringLiteral("INSERT INTO Menu (PartyID, MenuItem, DefaultSelection) VALUES (?, 'Undecided', -1)"), {partyId});
    } else if (!required && specials > 0) {
        c.execute(QStringLiteral("DELETE FROM Menu WHERE PartyID = ? AND DefaultSelection = -1"), {partyId});
    }
    // Runs after the special rows are settled, because choices of those must be cleared too. If
    // special rows 8 and 9 were just deleted, an invitee with MenuID 9 gets NULL here, while one
    // with an ordinary item still in the menu keeps it.
    c.execute(QStringLiteral("UPDATE Invitees SET MenuID = NULL WHERE PartyID = ? "
                             "AND MenuID NOT IN (SELECT MenuID FROM Menu WHERE PartyID = ?)"),
              {partyId, partyId});
    c.execute(QStringLiteral("UPDATE Parties SET MenuSelectionRequired = ? WHERE PartyID = ?"), {required ? -1 : 0, partyId});
    transaction.commit();
}

} // namespace MenuEditing

MenuItemsModel::MenuItemsModel(Connection &connection, QObject *parent) : QAbstractTableModel(parent), m_connection(connection)
{
}

void MenuItemsModel::load(qint32 partyId)
{
    beginResetModel();
    m_partyId = partyId;
    m_items = MenuEditing::items(m_connection, partyId);
    endResetModel();
}

int MenuItemsModel::addItem()
{
    // The database comes before beginInsertRows: if the insert throws, the exception leaves while
    // the model and its views still agree.
    const MenuEditing::Item item = MenuEditing::addItem(m_connection, m_partyId);
    const int row = int(m_items.size());
    beginInsertRows(QModelIndex(), row, row);
    m_items << item;
    endInsertRows();
    return row;
}

int MenuItemsModel::removeItem(int row)
{
    // A row out of range changes nothing and gives -1, so the caller must test the result before
    // using it as a row.
    if (row < 0 || row >= m_items.size())
        return -1;
    // Worked out before the removal, while the count still includes the row that is going.
    const int next = GridRows::rowAfterRemoval(int(m_items.size()), row);
    // A DbError from here passes to the caller before any row has left the table.
    MenuEditing::deleteItem(m_connection, m_items.at(row).menuId);
    beginRemoveRows(QModelIndex(), row, row);
    m_items.removeAt(row);
    endRemoveRows();
    return next;
}

int MenuItemsModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent asks for the children of a cell, and a flat table has none.
    return parent.isValid() ? 0 : int(m_items.size());
}

int MenuItemsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant MenuItemsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    const MenuEditing::Item &item = m_items.at(index.row());
    switch (index.column()) {
    case PartyID: return item.partyId;
    case MenuID: return item.menuId;
    case MenuItem: return item.text;
    default: return QVariant();
    }
}

QVariant MenuItemsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    if (role == Qt::DisplayRole)
        return section == MenuItem ? QStringLiteral("Menu Item") : QString();
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return QVariant();
}

Qt::ItemFlags MenuItemsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return index.column() == MenuItem ? base | Qt::ItemIsEditable : base;
}

bool MenuItemsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= m_items.size() || index.column() != MenuItem)
        return false;
    // The text is cut before it is compared, so typing past the limit of an item already at full
    // length counts as no change: no update is run and onTextChanged is not called.
    const QString text = value.toString().left(MenuEditing::itemLength);
    MenuEditing::Item &item = m_items[index.row()];
    if (text == item.text)
        return true;
    // Called before the update, so the owner hears of the edit even when the database then refuses
    // it.
    if (onTextChanged)
        onTextChanged();
    try {
        MenuEditing::setItemText(m_connection, item.menuId, text);
    } catch (const DbError &error) {
        // Views call setData from their event handling, and Qt does not support exceptions passing
        // through that. The error therefore ends here and goes to onFailure, while m_items keeps
        // the old text.
        if (onFailure)
            onFailure(error);
        return false;
    }
    item.text = text;
    emit dataChanged(index, index);
    return true;
}
