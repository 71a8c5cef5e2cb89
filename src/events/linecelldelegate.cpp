#include "events/linecelldelegate.h"

#include <QLineEdit>

LineCellDelegate::LineCellDelegate(Setup setup, QObject *parent) : QStyledItemDelegate(parent), m_setup(std::move(setup))
{
}

QWidget *LineCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    auto *line = new QLineEdit(parent);
    line->setFrame(false);
    if (m_setup)
        m_setup(line, index);
    return line;
}

void LineCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    static_cast<QLineEdit *>(editor)->setText(index.data(Qt::EditRole).toString());
}

void LineCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    model->setData(index, static_cast<QLineEdit *>(editor)->text(), Qt::EditRole);
}
