#pragma once

#include "platform/modelapi.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include <vector>

KELVORA_MODEL_API_BEGIN

namespace Module1 {
struct AdultName;
}

// The households of the family-and-friends list, one entry a household ("Wood-Ward, Ben and Ann"),
// in the alphabetical order of the user's language, letter case aside: by last name, then by the
// whole entry ("Wood, Abigail" before "Wood-Ward, Ben"). The display role is the entry, the user
// role the household's GroupID.
//
// A list of every household holds twenty thousand entries of a few hundred last names, of which a
// view shows a screenful. So the entries are put in the order of their last names at once, and the
// entries of one last name among themselves only when one of them is first asked for: the order
// is the same, and an opening orders what it shows.
class HouseholdListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit HouseholdListModel(QObject *parent = nullptr);

    // Shows these households, in the order above, in place of those before (one reset).
    void setHouseholds(const QList<Module1::AdultName> &names);
    // Takes the household of the row off the list; false when there is no such row.
    bool removeHousehold(int row);

    // The GroupID of the row, 0 for a row out of range.
    qint32 groupIdAt(int row) const;
    QString textAt(int row) const;
    // The row of the household, or -1.
    int rowOfGroup(qint32 groupId) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    struct Entry
    {
        QString text;
        QString lastName;
        qint32 groupId = 0;
    };
    // The entries of one last name (letter case aside): rows [first, first + count).
    struct Run
    {
        int first = 0;
        int count = 0;
        bool ordered = false; // its entries are in their final order
    };

    // The entry of the row, its run put in order first; nullptr for a row out of range.
    const Entry *entryAt(int row) const;
    size_t runOf(int row) const;
    void orderRun(size_t run) const;

    // In the order of their last names; within an ordered run in their final order, within another
    // in the order they were read.
    mutable QList<Entry> m_entries;
    mutable std::vector<Run> m_runs;
};

KELVORA_MODEL_API_END
