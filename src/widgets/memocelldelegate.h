#pragma once

#include "widgets/screensapi.h"

#include <QStyledItemDelegate>

KELVORA_SCREENS_API_BEGIN

// Grid cell editor for a long text: typed in the cell, or written in the memo dialog through the
// "..." button at the editor's right end (its label caption the column's heading). OK in the memo
// dialog stores its text at once; Cancel changes nothing.
class MemoCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit MemoCellDelegate(QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};

KELVORA_SCREENS_API_END
