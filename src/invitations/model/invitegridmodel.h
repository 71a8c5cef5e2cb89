#pragma once

#include "invitations/model/invitationstore.h"
#include "platform/modelapi.h"
#include "platform/storedrowsmodel.h"

KELVORA_MODEL_API_BEGIN

// The households of the invitation view, one per row: column 0 stays empty, column 1 holds the last
// name (GroupID as its data), the member cells follow with their GuestID and their invitation as a
// tick (a checkable cell, so a screen reader tells it). It is the store of the invited state while
// the screen is open; the screen alone changes a tick.
class InviteGridModel final : public StoredRowsModel<InvitationStore::Household>
{
public:
    explicit InviteGridModel(QObject *parent);

    QList<InvitationStore::Household> &households() { return m_rows; }

    // Shows the households, with as many member columns as the largest has members (two at least).
    void reset(const QList<InvitationStore::Household> &households);
    // The member of the cell; null for a cell without one (or holding only blanks).
    const InvitationStore::MemberCell *member(int row, int column) const;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // The ticks of every row changed in place.
    void showAll();
    // Marks the member of the cell invited or not, and its household changed.
    void setInvited(int row, int column, bool invited);
};

KELVORA_MODEL_API_END
