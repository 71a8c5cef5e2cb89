#include "widgets/memocelldelegate.h"

#include "widgets/frmmemo.h"

#include <QAction>
#include <QLineEdit>
#include <QPainter>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QPointer>

namespace {

QIcon memoCellButtonIcon()
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("..."));
    return QIcon(picture);
}

QString memoCellCaption(const QModelIndex &index)
{
    return index.model()->headerData(index.column(), Qt::Horizontal).toString();
}

} // namespace

MemoCellDelegate::MemoCellDelegate(QObject *parent) : QStyledItemDelegate(parent)
{
}

QWidget *MemoCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    auto *line = new QLineEdit(parent);
    line->setObjectName(QStringLiteral("memoCellEditor"));
    line->setFrame(false);
    QAction *button = line->addAction(memoCellButtonIcon(), QLineEdit::TrailingPosition);
    button->setObjectName(QStringLiteral("memoCellButton"));
    button->setToolTip(QStringLiteral("Edit in a window (F4)"));
    button->setShortcut(QKeySequence(Qt::Key_F4));
    button->setShortcutContext(Qt::WidgetShortcut);
    const QString caption = memoCellCaption(index);
    const QPointer<QLineEdit> editor(line);
    const QPersistentModelIndex cell(index);
    auto *self = const_cast<MemoCellDelegate *>(this);
    connect(button, &QAction::triggered, self, [self, editor, cell, caption] {
        if (!editor)
            return;
        QString text = editor->text();
        // The dialog takes the focus, which may end the cell's edit: its result goes to the cell.
        if (!frmMemo::EditMemo(text, caption) || !cell.isValid())
            return;
        auto *model = const_cast<QAbstractItemModel *>(cell.model());
        model->setData(cell, text, Qt::EditRole);
        if (editor) {
            editor->setText(cell.data(Qt::EditRole).toString());
            emit self->closeEditor(editor);
        }
    });
    return line;
}

void MemoCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    static_cast<QLineEdit *>(editor)->setText(index.data(Qt::EditRole).toString());
}

void MemoCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    model->setData(index, static_cast<QLineEdit *>(editor)->text(), Qt::EditRole);
}
