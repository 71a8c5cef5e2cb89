#pragma once

#include "names/households.h"
#include "platform/dberror.h"
#include "platform/modelapi.h"
#include "platform/notice.h"
#include "platform/storedrowsmodel.h"

#include <QStringList>

#include <functional>

KELVORA_MODEL_API_BEGIN

class Connection;

// The children of one household (GuestNames rows of Type 2) as the children grid shows and edits
// them. A finished cell edit is written to the child's row at once. Columns are found by their key.
class ChildrenModel : public StoredRowsModel<Households::Person>
{
    Q_OBJECT
public:
    enum Column { GroupID, GuestID, Type, Title, FirstName, LastName, Suffix, Birthday, Age, Gender, HebrewName, ColumnCount };

    explicit ChildrenModel(QObject *parent = nullptr);

    // The connection the cell saves write on (the screen's).
    void setConnection(Connection *connection) { m_connection = connection; }

    // The column keys, in order ("GroupID" ... "HebrewName").
    static const QStringList &keys();
    static int column(const QString &key);

    // Shows these children (in their order).
    void load(qint32 groupId, const QList<Households::Person> &children);
    void clear();
    qint32 groupId() const { return m_groupId; }
    const Households::Person &child(int row) const { return m_rows.at(row); }

    // Adds a child with the household's key, Type 2, an empty title and this last name, written at
    // once; the new child is the last row. Refused, with a message told, when the last row has neither a
    // first nor a last name. Returns the new row, or -1.
    int addChild(const QString &lastName);
    // Deletes the child of the row (no question); false when there is no such row.
    bool deleteChild(int row);

    // Stores a child's birthday (a null date clears it) with its coming occurrence; false when it was
    // not stored, and the cell keeps the stored date. The model never writes the Birthday column itself.
    std::function<bool(qint32 guestId, const QDate &birthday)> storeBirthday;
    // The display pattern of the Birthday column.
    QString dateFormat;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // The cell save: false when refused or failed (the cell keeps its stored value).
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    // Why a cell save or a new child was refused, or why a save failed; the screen shows it at once.
    void refused(const Notice &notice);
    // After every cell save that did not fail, refused ones included.
    void edited();

private:
    bool saveName(int row, int col, const QString &value);

    qint32 m_groupId = 0;
};

KELVORA_MODEL_API_END
