#pragma once

#include "widgets/screensapi.h"

#include <QStyledItemDelegate>

KELVORA_SCREENS_API_BEGIN

class MergeTextModel;
class QTableView;

// Edits the Text column in a box of several lines; the lines go back separated by CR LF.
class MergeTextDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};

// Fits the grid's widths and heights: every row one line high (firstLine) or as high as its text.
void fitMergeGrid(QTableView *grid, MergeTextModel *model, bool firstLine);

KELVORA_SCREENS_API_END
