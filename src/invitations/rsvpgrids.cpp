#include "invitations/rsvpgrids.h"

#include "widgets/dateeditors.h"
#include "widgets/textlimits.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPalette>

RsvpGuestModel::RsvpGuestModel(QObject *parent)
    : StoredRowsModel({QString(), QStringLiteral("GuestID"), QStringLiteral("Guest's name"), QStringLiteral("Attending?"),
                       QStringLiteral("Menu Selection")},
                      parent)
{
}

void RsvpGuestModel::reset(const QList<RsvpStore::Guest> &guests)
{
    showRows(guests);
}

void RsvpGuestModel::setMenu(const QList<RsvpStore::MenuItem> &items)
{
    m_menu = items;
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, MenuSelection), index(int(m_rows.size()) - 1, MenuSelection));
}

void RsvpGuestModel::showNoneAttending()
{
    for (RsvpStore::Guest &guest : m_rows)
        guest.attending = false;
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, Attending), index(int(m_rows.size()) - 1, Attending));
}

QVariant RsvpGuestModel::data(const QModelIndex &index, int role) const
{
    if (!holdsRow(index))
        return {};
    const RsvpStore::Guest &guest = m_rows[index.row()];
    switch (index.column()) {
    case GuestID:
        return role == Qt::DisplayRole || role == Qt::EditRole ? QVariant(guest.guestId) : QVariant();
    case GuestName:
        if (role == Qt::DisplayRole)
            return guest.name;
        if (role == Qt::BackgroundRole)
            return QApplication::palette().button();
        if (role == Qt::ForegroundRole)
            return QApplication::palette().buttonText();
        return {};
    case Attending:
        return role == Qt::CheckStateRole ? QVariant(guest.attending ? Qt::Checked : Qt::Unchecked) : QVariant();
    case MenuSelection:
        if (role == Qt::EditRole)
            return guest.menuId;
        if (role == Qt::DisplayRole && !guest.menuId.isNull()) {
            for (const RsvpStore::MenuItem &item : m_menu) {
                if (item.menuId == guest.menuId.toInt())
                    return item.text;
            }
        }
        return {};
    default: return {};
    }
}

Qt::ItemFlags RsvpGuestModel::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags flags = rowFlags(index, index.column() == MenuSelection);
    return index.isValid() && index.column() == Attending ? flags | Qt::ItemIsUserCheckable : flags;
}

bool RsvpGuestModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!holdsRow(index))
        return false;
    QVariant stored;
    if (index.column() == Attending && role == Qt::CheckStateRole)
        stored = value.toInt() == Qt::Checked;
    else if (index.column() == MenuSelection && role == Qt::EditRole)
        stored = value.isNull() || !value.isValid() ? QVariant() : QVariant(value.toInt());
    else
        return false;
    if (onEdit && !onEdit(index.row(), index.column(), stored)) {
        Q_EMIT dataChanged(index, index);
        return false;
    }
    RsvpStore::Guest &guest = m_rows[index.row()];
    if (index.column() == Attending)
        guest.attending = stored.toBool();
    else
        guest.menuId = stored;
    Q_EMIT dataChanged(index, index);
    return true;
}

RsvpRoomsModel::RsvpRoomsModel(QObject *parent)
    : StoredRowsModel({QString(), QStringLiteral("PartyGroupID"), QStringLiteral("Room Type"), QStringLiteral("# Nights"),
                       QStringLiteral("Non Smoking?")},
                      parent)
{
}

void RsvpRoomsModel::reset(qint32 partyGroupId, const QList<RsvpStore::Room> &rooms)
{
    m_partyGroupId = partyGroupId;
    showRows(rooms);
}

void RsvpRoomsModel::append(const RsvpStore::Room &room)
{
    appendRow(room);
}

void RsvpRoomsModel::removeRoom(int row)
{
    dropRow(row);
}

QVariant RsvpRoomsModel::data(const QModelIndex &index, int role) const
{
    if (!holdsRow(index))
        return {};
    const RsvpStore::Room &room = m_rows[index.row()];
    const bool shown = role == Qt::DisplayRole || role == Qt::EditRole;
    switch (index.column()) {
    case PartyGroupID: return shown ? QVariant(m_partyGroupId) : QVariant();
    case RoomType: return shown ? QVariant(room.roomType) : QVariant();
    case NumNights: return shown ? room.nights : QVariant();
    case NonSmoking: return role == Qt::CheckStateRole ? QVariant(room.nonSmoking ? Qt::Checked : Qt::Unchecked) : QVariant();
    default: return {};
    }
}

Qt::ItemFlags RsvpRoomsModel::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags flags = rowFlags(index, index.column() == RoomType || index.column() == NumNights);
    return index.isValid() && index.column() == NonSmoking ? flags | Qt::ItemIsUserCheckable : flags;
}

bool RsvpRoomsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!holdsRow(index))
        return false;
    RsvpStore::Room &room = m_rows[index.row()];
    QVariant stored;
    if (index.column() == NonSmoking && role == Qt::CheckStateRole) {
        stored = value.toInt() == Qt::Checked;
    } else if (index.column() == RoomType && role == Qt::EditRole) {
        stored = value.toString();
        if (stored.toString() == room.roomType)
            return true;
    } else if (index.column() == NumNights && role == Qt::EditRole) {
        stored = value.isNull() || !value.isValid() ? QVariant() : QVariant(value.toInt());
        if (stored.isNull() == room.nights.isNull() && stored.toInt() == room.nights.toInt())
            return true;
    } else {
        return false;
    }
    if (onEdit && !onEdit(index.row(), index.column(), stored)) {
        Q_EMIT dataChanged(index, index);
        return false;
    }
    switch (index.column()) {
    case RoomType: room.roomType = stored.toString(); break;
    case NumNights: room.nights = stored; break;
    default: room.nonSmoking = stored.toBool(); break;
    }
    Q_EMIT dataChanged(index, index);
    return true;
}

QWidget *RsvpMenuDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const auto *model = qobject_cast<const RsvpGuestModel *>(index.model());
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("menuSelectionEditor"));
    if (model) {
        for (const RsvpStore::MenuItem &item : model->menu())
            combo->addItem(item.text, item.menuId);
    }
    // A chosen item is stored at once, without Enter or leaving the cell.
    connect(combo, &QComboBox::activated, this, [this, combo] {
        auto *self = const_cast<RsvpMenuDelegate *>(this);
        Q_EMIT self->commitData(combo);
        Q_EMIT self->closeEditor(combo);
    });
    return combo;
}

void RsvpMenuDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = static_cast<QComboBox *>(editor);
    combo->setCurrentIndex(combo->findData(index.data(Qt::EditRole)));
}

void RsvpMenuDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *combo = static_cast<QComboBox *>(editor);
    if (combo->currentIndex() < 0)
        return;
    const QVariant chosen = combo->currentData();
    if (chosen == index.data(Qt::EditRole))
        return;
    model->setData(index, chosen, Qt::EditRole);
}

QWidget *RsvpRoomDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.column() == RsvpRoomsModel::RoomType) {
        auto *combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("roomTypeEditor"));
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(RsvpStore::roomTypes());
        TextLimits::limit(combo->lineEdit(), 255);
        return combo;
    }
    if (index.column() == RsvpRoomsModel::NumNights) {
        auto *line = new QLineEdit(parent);
        line->setObjectName(QStringLiteral("nightsEditor"));
        return line;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void RsvpRoomDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        combo->setEditText(index.data(Qt::EditRole).toString());
        return;
    }
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        const QVariant nights = index.data(Qt::EditRole);
        line->setText(nights.isNull() ? QString() : QString::number(nights.toInt()));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void RsvpRoomDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        const std::optional<QString> nights = wholeNumberCellText(line, index, line->text(), 0, 9999);
        if (nights)
            model->setData(index, nights->isEmpty() ? QVariant() : QVariant(nights->toInt()), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

bool RsvpCheckDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                    const QModelIndex &index)
{
    const Qt::ItemFlags flags = index.flags();
    if (!(flags & Qt::ItemIsUserCheckable) || !(flags & Qt::ItemIsEnabled))
        return false;
    bool toggle = false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        toggle = mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint());
        break;
    }
    case QEvent::MouseButtonDblClick: return true;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        toggle = key == Qt::Key_Space || key == Qt::Key_Select;
        break;
    }
    default: break;
    }
    if (!toggle)
        return false;
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    return true;
}
