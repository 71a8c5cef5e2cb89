#include "contacts/model/householdlistmodel.h"

#include "names/module1_names.h"
#include "platform/nameorder.h"

#include <algorithm>
#include <utility>

HouseholdListModel::HouseholdListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void HouseholdListModel::setHouseholds(const QList<Module1::AdultName> &names)
{
    // Each last name keyed once; the entries then placed by the rank of theirs, keeping the order
    // they were read in within one name.
    NameOrder::Ranking ranking;
    ranking.reserve(names.size());
    std::vector<int> ids;
    ids.reserve(size_t(names.size()));
    for (const Module1::AdultName &name : names)
        ids.push_back(ranking.add(name.lastName));
    ranking.rank();
    std::vector<int> perRank;
    for (const int id : ids) {
        const size_t rank = size_t(ranking.rankOf(id));
        if (rank >= perRank.size())
            perRank.resize(rank + 1, 0);
        ++perRank[rank];
    }
    std::vector<Run> runs;
    std::vector<int> next(perRank.size(), 0); // the next free row of each rank
    int first = 0;
    for (size_t rank = 0; rank < perRank.size(); ++rank) {
        next[rank] = first;
        if (perRank[rank] > 0)
            runs.push_back(Run{first, perRank[rank], perRank[rank] < 2});
        first += perRank[rank];
    }
    QList<Entry> entries(names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        const Module1::AdultName &name = names.at(i);
        entries[next[size_t(ranking.rankOf(ids[size_t(i)]))]++] = Entry{name.text, name.lastName, name.groupId};
    }
    beginResetModel();
    m_entries = std::move(entries);
    m_runs = std::move(runs);
    endResetModel();
}

size_t HouseholdListModel::runOf(int row) const
{
    const auto after = std::upper_bound(m_runs.cbegin(), m_runs.cend(), row, [](int r, const Run &run) { return r < run.first; });
    return size_t(after - m_runs.cbegin()) - 1;
}

// The entries of one last name by the whole entry, as the whole list is ordered by name and then
// by the whole entry: the run is one name's.
void HouseholdListModel::orderRun(size_t run) const
{
    Run &r = m_runs[run];
    if (r.ordered)
        return;
    std::vector<NameOrder::NamedEntry> named;
    named.reserve(size_t(r.count));
    for (int row = r.first; row < r.first + r.count; ++row) {
        const Entry &entry = m_entries.at(row);
        const qsizetype comma = entry.text.indexOf(QLatin1Char(','));
        named.push_back(NameOrder::NamedEntry{entry.lastName, entry.text, comma < 0 ? entry.text.size() : comma});
    }
    QList<Entry> ordered;
    ordered.reserve(r.count);
    for (const qsizetype index : NameOrder::orderByNameThenText(named))
        ordered.append(m_entries.at(r.first + int(index)));
    std::move(ordered.begin(), ordered.end(), m_entries.begin() + r.first);
    r.ordered = true;
}

const HouseholdListModel::Entry *HouseholdListModel::entryAt(int row) const
{
    if (row < 0 || row >= m_entries.size())
        return nullptr;
    orderRun(runOf(row));
    return &m_entries.at(row);
}

bool HouseholdListModel::removeHousehold(int row)
{
    if (!entryAt(row))
        return false;
    size_t run = runOf(row);
    beginRemoveRows(QModelIndex(), row, row);
    m_entries.removeAt(row);
    if (--m_runs[run].count == 0)
        m_runs.erase(m_runs.begin() + std::ptrdiff_t(run));
    else
        ++run;
    for (size_t later = run; later < m_runs.size(); ++later)
        --m_runs[later].first;
    endRemoveRows();
    return true;
}

qint32 HouseholdListModel::groupIdAt(int row) const
{
    const Entry *entry = entryAt(row);
    return entry ? entry->groupId : 0;
}

QString HouseholdListModel::textAt(int row) const
{
    const Entry *entry = entryAt(row);
    return entry ? entry->text : QString();
}

int HouseholdListModel::rowOfGroup(qint32 groupId) const
{
    const auto found = std::find_if(m_entries.cbegin(), m_entries.cend(), [groupId](const Entry &e) { return e.groupId == groupId; });
    if (found == m_entries.cend())
        return -1;
    // Its run put in order moves it within the run.
    const size_t run = runOf(int(found - m_entries.cbegin()));
    orderRun(run);
    const Run &r = m_runs[run];
    for (int row = r.first; row < r.first + r.count; ++row) {
        if (m_entries.at(row).groupId == groupId)
            return row;
    }
    return -1;
}

int HouseholdListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant HouseholdListModel::data(const QModelIndex &index, int role) const
{
    const Entry *entry = index.isValid() ? entryAt(index.row()) : nullptr;
    if (!entry)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return entry->text;
    case Qt::UserRole:
        return entry->groupId;
    default:
        return {};
    }
}
