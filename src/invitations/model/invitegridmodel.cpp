#include "invitations/model/invitegridmodel.h"

#include <algorithm>

using InvitationStore::Household;
using InvitationStore::MemberCell;

namespace {

// An empty column, "Last Name", "Primary Guest", "Accompanied By", then "Child" up to the count.
QStringList inviteGridHeadings(int columns)
{
    QStringList headings{QString(), QStringLiteral("Last Name"), QStringLiteral("Primary Guest"), QStringLiteral("Accompanied By")};
    while (headings.size() < columns)
        headings << QStringLiteral("Child");
    return headings;
}

} // namespace

InviteGridModel::InviteGridModel(QObject *parent) : StoredRowsModel(inviteGridHeadings(4), parent) {}

void InviteGridModel::reset(const QList<Household> &households)
{
    qsizetype widest = 0;
    for (const Household &household : households)
        widest = std::max(widest, household.members.size());
    showRows(households, inviteGridHeadings(std::max(4, int(widest) + 2)));
}

const MemberCell *InviteGridModel::member(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 2 || column - 2 >= m_rows[row].members.size())
        return nullptr;
    const MemberCell &cell = m_rows[row].members[column - 2];
    return cell.text.trimmed().isEmpty() ? nullptr : &cell;
}

QVariant InviteGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const Household &household = m_rows[index.row()];
    if (index.column() == 1) {
        if (role == Qt::DisplayRole)
            return household.lastName;
        if (role == Qt::UserRole)
            return household.groupId;
        return {};
    }
    const MemberCell *cell = member(index.row(), index.column());
    if (!cell)
        return {};
    switch (role) {
    case Qt::DisplayRole: return cell->text;
    case Qt::UserRole: return cell->guestId;
    case Qt::CheckStateRole: return cell->invited ? Qt::Checked : Qt::Unchecked;
    default: return {};
    }
}

Qt::ItemFlags InviteGridModel::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags flags = rowFlags(index, false);
    return member(index.row(), index.column()) ? flags | Qt::ItemIsUserCheckable : flags;
}

void InviteGridModel::showAll()
{
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::CheckStateRole});
}

void InviteGridModel::setInvited(int row, int column, bool invited)
{
    m_rows[row].members[column - 2].invited = invited;
    m_rows[row].changed = true;
    const QModelIndex cell = index(row, column);
    Q_EMIT dataChanged(cell, cell, {Qt::CheckStateRole});
}
