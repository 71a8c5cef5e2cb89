#include "mailing/mergegrid.h"

#include "mailing/model/mergetextmodel.h"

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTableView>

QWidget *MergeTextDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const Qt::ItemFlags flags = index.flags();
    if (!(flags & Qt::ItemIsEditable) || (flags & Qt::ItemIsUserCheckable))
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *editor = new QPlainTextEdit(parent);
    editor->setObjectName(QStringLiteral("txtGridText"));
    editor->setTabChangesFocus(true);
    return editor;
}

void MergeTextDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QPlainTextEdit *>(editor)) {
        box->setPlainText(MergeTextModel::shownText(index.data(Qt::EditRole).toString()));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void MergeTextDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QPlainTextEdit *>(editor)) {
        const QString text = MergeTextModel::storedText(box->toPlainText());
        if (text != index.data(Qt::EditRole).toString())
            model->setData(index, text, Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void fitMergeGrid(QTableView *grid, MergeTextModel *model, bool firstLine)
{
    grid->setUpdatesEnabled(false);
    model->setFirstLineOnly(firstLine);
    grid->resizeColumnsToContents();
    grid->setWordWrap(!firstLine);
    grid->resizeRowsToContents();
    grid->setWordWrap(false);
    grid->verticalHeader()->setFixedWidth(grid->horizontalHeader()->height());
    grid->setUpdatesEnabled(true);
}
