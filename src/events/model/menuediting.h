#pragma once

#include "platform/modelapi.h"
#include "platform/storedrowsmodel.h"

#include <QList>
#include <QString>


KELVORA_MODEL_API_BEGIN

class Connection;
class DbError;

// A party's menu: the items its guests choose from (Menu rows with DefaultSelection 0), the two
// special rows that stand for an explicit blank and "Undecided" choice while a selection is
// required, and the party's MenuSelectionRequired flag. Everything runs on the caller's connection
// (inside the menu editor's transaction).
namespace MenuEditing {

struct Item
{
    qint64 menuId = 0;
    qint32 partyId = 0;
    QString text;
};

// The longest item text.
constexpr int itemLength = 255;

bool selectionRequired(Connection &c, qint32 partyId);
// The party's items (the special rows left out), in the order they were added.
QList<Item> items(Connection &c, qint32 partyId);
// Adds an item with an empty text.
Item addItem(Connection &c, qint32 partyId);
void setItemText(Connection &c, qint64 menuId, const QString &text);
void deleteItem(Connection &c, qint64 menuId);
// How many guests chose the item.
int choosers(Connection &c, qint64 menuId);
// The question asked before an item that guests chose is deleted.
QString deleteQuestion(const QString &item);

// OK's steps, all or none: the special rows ("" and "Undecided") added when a selection is required
// and there are none, removed when it is not; every choice of the party's guests whose item no
// longer exists cleared; the flag stored.
void applySelectionRequired(Connection &c, qint32 partyId, bool required);

} // namespace MenuEditing

// The items of one party for the menu grid, read eagerly: PartyID and MenuID (hidden) and the
// item's text, the one editable column. A finished edit is written to its Menu row by MenuID.
class MenuItemsModel : public StoredRowsModel<MenuEditing::Item>
{
    Q_OBJECT
public:
    enum Column { PartyID, MenuID, MenuItem, ColumnCount };

    MenuItemsModel(Connection &connection, QObject *parent = nullptr);

    void load(qint32 partyId);
    const QList<MenuEditing::Item> &items() const { return m_rows; }
    // Appends an empty item; returns its row.
    int addItem();
    // Deletes the item of the row; returns the row to make current afterwards, or -1.
    int removeItem(int row);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override { return rowFlags(index, index.column() == MenuItem); }
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    // Every edit that changes an item's text, before it is written.
    void textEdited();

private:
    qint32 m_partyId = 0;
};

KELVORA_MODEL_API_END
