/*
 * Edits cells of the RSVP grids through Qt item delegates. For menu choices and room details the
 * view has an editor created, filled from the model and later written back to it. The check box
 * delegate opens no editor: it turns mouse and key events straight into a change of the model's
 * check state.
 */
#include "invitations/rsvpgrids.h"

#include "invitations/model/rsvpgridmodels.h"
#include "platform/localetext.h"
#include "widgets/dateeditors.h"
#include "widgets/textlimits.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>

QWidget *RsvpMenuDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    // The cast gives null when the index belongs to another kind of model, and the list then stays
    // empty.
    const auto *model = qobject_cast<const RsvpGuestModel *>(index.model());
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("menuSelectionEditor"));
    if (model) {
        for (const RsvpStore::MenuItem &item : model->menu())
            combo->addItem(item.text, item.menuId);
    }
    // A chosen item is stored at once, without Enter or leaving the cell.
    connect(combo, &QComboBox::activated, this, [this, combo] {
        // createEditor is const but the two signals are not, hence the cast. The commit must come
        // before the close, while the editor still holds the choice. The activated signal comes
        // only from the user, so filling the editor in setEditorData does not trigger this.
        auto *self = const_cast<RsvpMenuDelegate *>(this);
        Q_EMIT self->commitData(combo);
        Q_EMIT self->closeEditor(combo);
    });
    return combo;
}

void RsvpMenuDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = static_cast<QComboBox *>(editor);
    // A stored value that is not on the menu is not found, which gives index -1 and leaves the box
    // without a selection.
    combo->setCurrentIndex(combo->findData(index.data(Qt::EditRole)));
}

void RsvpMenuDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *combo = static_cast<QComboBox *>(editor);
    // With nothing selected the stored value is kept, so opening and leaving a cell whose value is
    // not on the menu does not erase it.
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
        // The user may type a room type that is not listed; NoInsert keeps Enter from adding that
        // text to the list.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(RsvpStore::roomTypes());
        TextLimits::limitToColumn(combo->lineEdit(), QStringLiteral("Room Type"), QStringLiteral("HotelRooms"), QStringLiteral("RoomType"));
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
        // Null and zero are kept apart: no stored number shows an empty field, while a stored 0
        // shows as a number.
        line->setText(nights.isNull() ? QString() : LocaleText::number(nights.toInt()));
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
        // Without a result nothing is written and the model keeps its value. An empty result
        // stores an invalid variant, which setEditorData shows as an empty field again, and "12"
        // stores the number 12.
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
        // A release anywhere in the cell counts, not just one on the box itself.
        toggle = mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint());
        break;
    }
    // Reported as handled so that the view does not go on to open an editor. The toggling is done
    // by the releases, so a double-click toggles twice and ends where it began.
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
    // Only a fully checked cell becomes unchecked; a partially checked one becomes checked.
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    return true;
}
