#include "contacts/model/householdlistmodel.h"

#include "platform/nameorder.h"

#include <algorithm>
#include <utility>

HouseholdListModel::HouseholdListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void HouseholdListModel::setHouseholds(Module1::AdultNameList households)
{
    // Each distinct last name keyed once; the households then placed by the rank of theirs, keeping
    // the order they were read in within one name. The list holds each text once, so a name is
    // found by its number: ids[number + 1] is its id in the ranking, -1 before it is added.
    NameOrder::Ranking ranking;
    std::vector<int> idOfText(size_t(households.lastNameCount()) + 1, -1);
    std::vector<int> ids;
    ids.reserve(size_t(households.size()));
    for (qsizetype i = 0; i < households.size(); ++i) {
        const int number = households.at(i).lastName;
        int &id = idOfText[size_t(number + 1)];
        if (id < 0)
            id = ranking.add(households.lastName(number).trimmed());
        ids.push_back(id);
    }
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
    std::vector<int> rows(ids.size());
    for (size_t i = 0; i < ids.size(); ++i)
        rows[size_t(next[size_t(ranking.rankOf(ids[i]))]++)] = int(i);
    beginResetModel();
    m_households = std::move(households);
    m_rows = std::move(rows);
    m_runs = std::move(runs);
    endResetModel();
}

size_t HouseholdListModel::runOf(int row) const
{
    const auto after = std::upper_bound(m_runs.cbegin(), m_runs.cend(), row, [](int r, const Run &run) { return r < run.first; });
    return size_t(after - m_runs.cbegin()) - 1;
}

// The households of one last name by their whole entries, as the whole list is ordered by name and
// then by the whole entry: the run is one name's.
void HouseholdListModel::orderRun(size_t run) const
{
    Run &r = m_runs[run];
    if (r.ordered)
        return;
    std::vector<NameOrder::NamedEntry> named;
    named.reserve(size_t(r.count));
    for (int row = r.first; row < r.first + r.count; ++row) {
        const int household = m_rows[size_t(row)];
        QString text = m_households.entry(household);
        const qsizetype comma = text.indexOf(QLatin1Char(','));
        const qsizetype restAt = comma < 0 ? text.size() : comma;
        named.push_back(NameOrder::NamedEntry{m_households.lastName(m_households.at(household).lastName).trimmed(), std::move(text), restAt});
    }
    std::vector<int> ordered;
    ordered.reserve(size_t(r.count));
    for (const qsizetype index : NameOrder::orderByNameThenText(named))
        ordered.push_back(m_rows[size_t(r.first + index)]);
    std::copy(ordered.cbegin(), ordered.cend(), m_rows.begin() + r.first);
    r.ordered = true;
}

int HouseholdListModel::householdAt(int row) const
{
    if (row < 0 || size_t(row) >= m_rows.size())
        return -1;
    orderRun(runOf(row));
    return m_rows[size_t(row)];
}

bool HouseholdListModel::removeHousehold(int row)
{
    if (householdAt(row) < 0)
        return false;
    size_t run = runOf(row);
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.erase(m_rows.begin() + row);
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
    const int household = householdAt(row);
    return household < 0 ? 0 : m_households.at(household).groupId;
}

QString HouseholdListModel::textAt(int row) const
{
    const int household = householdAt(row);
    return household < 0 ? QString() : m_households.entry(household);
}

int HouseholdListModel::rowOfGroup(qint32 groupId) const
{
    const auto found = std::find_if(m_rows.cbegin(), m_rows.cend(), [this, groupId](int household) {
        return m_households.at(household).groupId == groupId;
    });
    if (found == m_rows.cend())
        return -1;
    // Its run put in order moves it within the run.
    const size_t run = runOf(int(found - m_rows.cbegin()));
    orderRun(run);
    const Run &r = m_runs[run];
    for (int row = r.first; row < r.first + r.count; ++row) {
        if (m_households.at(m_rows[size_t(row)]).groupId == groupId)
            return row;
    }
    return -1;
}

int HouseholdListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant HouseholdListModel::data(const QModelIndex &index, int role) const
{
    const int household = index.isValid() ? householdAt(index.row()) : -1;
    if (household < 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_households.entry(household);
    case Qt::UserRole:
        return m_households.at(household).groupId;
    default:
        return {};
    }
}
