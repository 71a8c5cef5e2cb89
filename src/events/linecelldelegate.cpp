/*
 * Edits a grid cell in a plain line: the text comes from the model's edit role and goes back to
 * it, in whole-number cells only after wholeNumberCellText has accepted it.
 */
#include "events/linecelldelegate.h"

#include "widgets/dateeditors.h"

#include <QLineEdit>

LineCellDelegate::LineCellDelegate(Setup setup, QObject *parent, IsWholeNumber isWholeNumber)
    : QStyledItemDelegate(parent), m_setup(std::move(setup)), m_isWholeNumber(std::move(isWholeNumber))
{
}

QWidget *LineCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    auto *line = new QLineEdit(parent);
    line->setFrame(false);
    // Calling an empty std::function throws, so both callbacks are tested before use.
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
    const QString typed = static_cast<QLineEdit *>(editor)->text();
    if (m_isWholeNumber && m_isWholeNumber(index)) {
        // the bounds of the lists' and the time line's whole numbers
        if (const std::optional<QString> number = wholeNumberCellText(editor, index, typed, -999999999, 999999999))
            model->setData(index, *number, Qt::EditRole);
        // Without an accepted number nothing is written and the cell keeps its old value;
        // returning here keeps the raw text from being stored below.
        return;
    }
    model->setData(index, typed, Qt::EditRole);
}
