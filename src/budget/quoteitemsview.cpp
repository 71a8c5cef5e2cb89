#include "budget/quoteitemsview.h"

#include "budget/quoteitemsmodel.h"
#include "widgets/textlimits.h"

#include <QComboBox>
#include <QLineEdit>

QuoteItemsDelegate::QuoteItemsDelegate(QObject *parent) : QStyledItemDelegate(parent)
{
}

QWidget *QuoteItemsDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int column = index.column();
    if (column == QuoteItemsModel::PaidBy && !m_paidBy.isEmpty()) {
        auto *combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->addItems(m_paidBy);
        TextLimits::limit(combo->lineEdit(), QuoteItemsModel::textLength);
        if (m_onTyping)
            connect(combo, &QComboBox::editTextChanged, combo, [this] { m_onTyping(); });
        return combo;
    }
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        TextLimits::limit(line, column == QuoteItemsModel::Item ? QuoteItemsModel::itemNameLength : QuoteItemsModel::textLength);
        if (m_onTyping)
            connect(line, &QLineEdit::textEdited, line, [this] { m_onTyping(); });
    }
    return editor;
}

void QuoteItemsDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        combo->setEditText(index.data(Qt::EditRole).toString());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void QuoteItemsDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void QuoteItemsView::discardOpenEditor()
{
    if (state() != EditingState)
        return;
    if (QWidget *editor = indexWidget(currentIndex()))
        closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void QuoteItemsView::storeOpenEditor()
{
    if (state() != EditingState)
        return;
    if (QWidget *editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}
