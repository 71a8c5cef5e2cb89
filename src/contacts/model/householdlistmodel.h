#pragma once

#include "names/module1_names.h"
#include "platform/modelapi.h"

#include <QAbstractListModel>
#include <QString>

#include <vector>

KELVORA_MODEL_API_BEGIN

// The households of the family-and-friends list, one entry a household ("Wood-Ward, Ben and Ann"),
// in the alphabetical order of the user's language, letter case aside: by last name, then by the
// whole entry ("Wood, Abigail" before "Wood-Ward, Ben"). The display role is the entry, the user
// role the household's GroupID.
//
// A list of every household holds twenty thousand entries of a few hundred last names, of which a
// view shows a screenful. So the households are put in the order of their last names at once (each
// distinct name keyed once), and those of one last name among themselves only when one of them is
// first asked for: the order is the same, and an opening orders what it shows. An entry's text is
// made from its household's names whenever it is asked for, never kept.
class HouseholdListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit HouseholdListModel(QObject *parent = nullptr);

    // Shows these households, in the order above, in place of those before (one reset).
    void setHouseholds(Module1::AdultNameList households);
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
    // The households of one last name (letter case aside): rows [first, first + count).
    struct Run
    {
        int first = 0;
        int count = 0;
        bool ordered = false; // its households are in their final order
    };

    // The household of the row (its place in m_households), its run put in order first; -1 for a
    // row out of range.
    int householdAt(int row) const;
    size_t runOf(int row) const;
    void orderRun(size_t run) const;

    Module1::AdultNameList m_households;
    // Each row's household, in the order of their last names; within an ordered run in their final
    // order, within another in the order they were read.
    mutable std::vector<int> m_rows;
    mutable std::vector<Run> m_runs;
};

KELVORA_MODEL_API_END
