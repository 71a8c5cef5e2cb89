#pragma once

#include "invitations/model/rsvpstore.h"
#include "platform/modelapi.h"
#include "platform/storedrowsmodel.h"

#include <functional>

KELVORA_MODEL_API_BEGIN

// The RSVP screen's guest grid: one row per invited member of the chosen household, read whole.
// Column 0 is the selector, 1 the hidden GuestID, 2 the read-only name, 3 "Attending?" as a check
// box, 4 "Menu Selection" (the MenuID, shown as its item). An edit is handed to onEdit, which
// writes it; the cell takes the new value only when that succeeded.
class RsvpGuestModel final : public StoredRowsModel<RsvpStore::Guest>
{
    Q_OBJECT
public:
    enum Column { Selector, GuestID, GuestName, Attending, MenuSelection, ColumnCount };

    explicit RsvpGuestModel(QObject *parent = nullptr);

    void reset(const QList<RsvpStore::Guest> &guests);
    void setMenu(const QList<RsvpStore::MenuItem> &items);
    const QList<RsvpStore::MenuItem> &menu() const { return m_menu; }
    const QList<RsvpStore::Guest> &guests() const { return m_rows; }
    // Shows every member as not attending (already written).
    void showNoneAttending();

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // Writes an edit of row and column (Attending: bool; MenuSelection: MenuID or null); false when not written.
    std::function<bool(int row, int column, const QVariant &value)> onEdit;

private:
    QList<RsvpStore::MenuItem> m_menu;
};

// The chosen household's hotel rooms: column 0 the selector, 1 the hidden PartyGroupID, 2 "Room
// Type", 3 "# Nights", 4 "Non Smoking?" as a check box. Edits go through onEdit as in the guest grid.
class RsvpRoomsModel final : public StoredRowsModel<RsvpStore::Room>
{
    Q_OBJECT
public:
    enum Column { Selector, PartyGroupID, RoomType, NumNights, NonSmoking, ColumnCount };

    explicit RsvpRoomsModel(QObject *parent = nullptr);

    void reset(qint32 partyGroupId, const QList<RsvpStore::Room> &rooms);
    void append(const RsvpStore::Room &room);
    void removeRoom(int row);
    const QList<RsvpStore::Room> &rooms() const { return m_rows; }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // Writes an edit (RoomType: text; NumNights: a whole number or null; NonSmoking: bool).
    std::function<bool(int row, int column, const QVariant &value)> onEdit;

private:
    qint32 m_partyGroupId = 0;
};

KELVORA_MODEL_API_END
