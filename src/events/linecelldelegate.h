#pragma once

#include <QStyledItemDelegate>

#include <functional>

class QLineEdit;

// The one-line cell editor of the events screen's grids: a frameless line whose limits (length,
// validator, signals) the owner sets for the cell; its text goes to the model's edit role.
class LineCellDelegate : public QStyledItemDelegate
{
public:
    using Setup = std::function<void(QLineEdit *line, const QModelIndex &index)>;

    LineCellDelegate(Setup setup, QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    Setup m_setup;
};
