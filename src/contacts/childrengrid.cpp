/*
 * Sets up the children grid on its model and lets the screen store an open edit. showChildren
 * attaches the model, then gives the date, gender and text columns their editors and limits and
 * hides the id columns. Edits flow from the cell editor through its delegate into the model;
 * commitOpenEditor triggers that same path from outside.
 */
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
        // The cast holds because createEditor makes nothing but combo boxes.
        auto *combo = static_cast<QComboBox *>(editor);
        // MatchFixedString ignores case, so a stored "m" selects "M". An empty value or one
        // outside the list finds nothing, and index -1 shows the box without a choice.
        combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString(), Qt::MatchFixedString));
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        model->setData(index, static_cast<QComboBox *>(editor)->currentText(), Qt::EditRole);
    }

private:
    QStringList m_items;
};

} // namespace

void ChildrenGrid::showChildren(ChildrenModel *model)
{
    // The model comes first: hiding columns works on header sections, which exist only once the
    // model is set.
    setModel(model);
    // A view does not take ownership of its delegates; the grid as parent is what deletes them.
    auto *dateCells = new DateCellDelegate(this);
    dateCells->setDisplayFormat(model->dateFormat);
    setItemDelegateForColumn(ChildrenModel::column(QStringLiteral("Birthday")), dateCells);
    setItemDelegateForColumn(ChildrenModel::column(QStringLiteral("Gender")),
                             new ListCellDelegate({QStringLiteral("M"), QStringLiteral("F")}, this));
    // The text cells take no more characters than their columns of GuestNames hold.
    const std::pair<int, const char *> textCells[] = {{ChildrenModel::Title, "GTitle"}, {ChildrenModel::FirstName, "GFName"},
                                                      {ChildrenModel::LastName, "GLName"}, {ChildrenModel::Suffix, "GSuffix"},
                                                      {ChildrenModel::HebrewName, "HebrewName"}};
    // The caption shown to the user comes from the model's header, while the limit is looked up by
    // the database column, so a renamed heading leaves the limits intact.
    for (const auto &[column, stored] : textCells)
        TextLimits::limitColumn(this, column, model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(),
                                QStringLiteral("GuestNames"), QString::fromLatin1(stored));
    // These columns are hidden only in the view; the model still holds their values for each row.
    for (const char *hidden : {"GroupID", "GuestID", "Type"})
        setColumnHidden(ChildrenModel::column(QLatin1String(hidden)), true);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void ChildrenGrid::commitOpenEditor()
{
    // The editor is taken to be the widget with the focus. It counts only if the grid is editing
    // and the widget lies inside the viewport, where cell editors live; with the focus elsewhere,
    // say on a button, nothing is committed.
    QWidget *editor = QApplication::focusWidget();
    if (state() != EditingState || !editor || !viewport()->isAncestorOf(editor))
        return;
    // Storing must precede closing, because the delegate reads the value from the editor. NoHint
    // keeps the next cell from opening.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}
