/*
 * Edits the cells of the quote item grid. The delegate creates an editor for a cell, limits its
 * length, reports typing through m_onTyping and hands the text to QuoteItemsModel, which may
 * refuse it. A refused text is scheduled to come back into its cell. The view lets its owner end
 * an open edit from outside, either storing or dropping the text, and says whether a refusal is
 * still waiting.
 */
#include "budget/quoteitemsview.h"

#include "budget/model/quoteitemsmodel.h"
#include "widgets/dateeditors.h"
#include "widgets/textlimits.h"

#include <QComboBox>
#include <QLineEdit>

#include <utility>

QuoteItemsDelegate::QuoteItemsDelegate(QObject *parent) : QStyledItemDelegate(parent)
{
}

QWidget *QuoteItemsDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int column = index.column();
    // Without known payers a list would be empty, so Paid By then falls through to the ordinary
    // text box, with the same column limit.
    if (column == QuoteItemsModel::PaidBy && !m_paidBy.isEmpty()) {
        auto *combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->addItems(m_paidBy);
        TextLimits::limitToColumn(combo->lineEdit(), index.model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(),
                                  QStringLiteral("ExpenseItems"), QStringLiteral("PaidBy"));
        // Connected after the list is filled, so filling it reports nothing. Unlike textEdited
        // below, this signal also fires for text set from code, as when setEditorData puts in a
        // value other than the first payer.
        if (m_onTyping)
            connect(combo, &QComboBox::editTextChanged, combo, [this] { m_onTyping(); });
        return combo;
    }
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    // The base class picks the editor by the cell's data type. One that is not a line edit is
    // returned as it is, with neither limit nor typing report.
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        // The item's texts as ExpenseItems keeps them.
        const char *stored = column == QuoteItemsModel::Item          ? "Item"
                             : column == QuoteItemsModel::Description ? "Description"
                             : column == QuoteItemsModel::PaidBy      ? "PaidBy"
                                                                      : nullptr;
        // Item, Description and Paid By are limited by their database column; the remaining cells
        // have no such name here and take the model's general text length.
        if (stored)
            TextLimits::limitToColumn(line, index.model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(),
                                      QStringLiteral("ExpenseItems"), QString::fromLatin1(stored));
        else
            TextLimits::limit(line, QuoteItemsModel::textLength);
        if (m_onTyping)
            connect(line, &QLineEdit::textEdited, line, [this] { m_onTyping(); });
    }
    return editor;
}

void QuoteItemsDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // Sets the text and not the list index, so that a payer missing from the list is still
        // shown and kept.
        combo->setEditText(index.data(Qt::EditRole).toString());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void QuoteItemsDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // A payer from the list box goes straight to setData; the refusal handling below applies to
    // line edits only.
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    auto *line = qobject_cast<QLineEdit *>(editor);
    auto *items = qobject_cast<QuoteItemsModel *>(model);
    if (!line || !items) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // A text the worksheet refuses is not lost: its message shows once the editor has closed and
    // the cell opens again holding the text, for correction.
    const QString typed = line->text();
    // storeTyped returns a notice only when it refuses the text. The text was copied beforehand
    // because the editor is closed before the cell opens again.
    if (const std::optional<Notice> refusal = items->storeTyped(index, typed))
        refuseCellTextLater(editor, index, typed, refusal->text);
}

void QuoteItemsView::discardOpenEditor()
{
    if (state() != EditingState)
        return;
    // The open editor is looked up through the current index. Closing it without commitData is
    // what drops the text; NoHint keeps the view from opening a neighbouring cell.
    if (QWidget *editor = indexWidget(currentIndex()))
        closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool QuoteItemsView::storeOpenEditor()
{
    if (state() == EditingState) {
        if (QWidget *editor = indexWidget(currentIndex())) {
            // Committing comes first, since it reads the text from the editor that closeEditor
            // takes away. It runs setModelData, which may schedule a refusal.
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
    // Asked even when no editor was open, so a refusal still waiting from an earlier edit also
    // stops the caller.
    return !cellRefusalPending(this);
}
