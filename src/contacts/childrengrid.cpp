#include "contacts/childrengrid.h"

#include "contacts/model/childrenmodel.h"
#include "widgets/dateeditors.h"
#include "widgets/textlimits.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include <utility>

namespace {

// A cell that picks from a fixed list.
class ListCellDelegate final : public QStyledItemDelegate
{
public:
    ListCellDelegate(QStringList items, QObject *parent) : QStyledItemDelegate(parent), m_items(std::move(items)) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *combo = new QComboBox(parent);
        combo->addItems(m_items);
        return combo;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *combo = static_cast<QComboBox *>(editor);
        combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString(), Qt::MatchFixedString));
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        model->setData(index, static_cast<QComboBox *>(editor)->currentText(), Qt::EditRole);
    }

private:
    QStringList m_items;
};

// A text cell whose editor takes no more characters than the cell's column holds.
class LimitedTextCellDelegate final : public QStyledItemDelegate
{
public:
    LimitedTextCellDelegate(int maxLength, QObject *parent) : QStyledItemDelegate(parent), m_maxLength(maxLength) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *box = qobject_cast<QLineEdit *>(editor))
            TextLimits::limit(box, m_maxLength);
        return editor;
    }

private:
    int m_maxLength;
};

} // namespace

void ChildrenGrid::showChildren(ChildrenModel *model)
{
    setModel(model);
    auto *dateCells = new DateCellDelegate(this);
    dateCells->setDisplayFormat(model->dateFormat);
    setItemDelegateForColumn(ChildrenModel::column(QStringLiteral("Birthday")), dateCells);
    setItemDelegateForColumn(ChildrenModel::column(QStringLiteral("Gender")),
                             new ListCellDelegate({QStringLiteral("M"), QStringLiteral("F")}, this));
    const std::pair<int, int> textCellLimits[] = {{ChildrenModel::Title, 255}, {ChildrenModel::FirstName, 50},
                                                  {ChildrenModel::LastName, 50}, {ChildrenModel::Suffix, 255},
                                                  {ChildrenModel::HebrewName, 255}};
    for (const auto &[column, maxLength] : textCellLimits)
        setItemDelegateForColumn(column, new LimitedTextCellDelegate(maxLength, this));
    for (const char *hidden : {"GroupID", "GuestID", "Type"})
        setColumnHidden(ChildrenModel::column(QLatin1String(hidden)), true);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void ChildrenGrid::commitOpenEditor()
{
    QWidget *editor = QApplication::focusWidget();
    if (state() != EditingState || !editor || !viewport()->isAncestorOf(editor))
        return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}
