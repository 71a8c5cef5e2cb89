#pragma once

#include "widgets/screensapi.h"

#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>

KELVORA_SCREENS_API_BEGIN

// The grid's editors: text boxes that take at most what their column holds, an editable list of the
// event's payers for Paid By, and a notice to the dialog whenever an editor's text changes. A text
// box's text that the worksheet refuses opens the cell again with it, after the message.
class QuoteItemsDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit QuoteItemsDelegate(QObject *parent = nullptr);

    void setPaidByList(const QStringList &values) { m_paidBy = values; }
    void setOnTyping(std::function<void()> onTyping) { m_onTyping = std::move(onTyping); }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    QStringList m_paidBy;
    std::function<void()> m_onTyping;
};

// The item grid: stores a cell being edited when asked (before a deletion or OK).
class QuoteItemsView : public QTableView
{
    Q_OBJECT
public:
    using QTableView::QTableView;
    // False when the cell refused its text: it opens again with it, and what asked stops.
    bool storeOpenEditor();
    // Closes the open cell editor without storing its text (the dialog going away).
    void discardOpenEditor();
};

KELVORA_SCREENS_API_END
