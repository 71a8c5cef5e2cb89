/*
 * Draws and edits cells that may carry a button at their right edge, and supplies a label that
 * behaves as a link. The view installs one delegate and passes column limits and the refusal check
 * on to it, but keeps the button column itself and uses it for painting, sizing and hit testing
 * alike. Typed text goes from the editor through the delegate's check into the model, also when an
 * edit is ended from code. A press on a button instead makes the cell current and emits a signal,
 * without reaching the table's own press handling.
 */
#include "budget/businessgrids.h"

#include "platform/dberror.h"
#include "widgets/dateeditors.h"
#include "widgets/readerroles.h"
#include "widgets/textlimits.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

CellButtonDelegate::CellButtonDelegate(std::function<bool(const QModelIndex &)> hasButton, QObject *parent)
    : QStyledItemDelegate(parent), m_hasButton(std::move(hasButton))
{
}

void CellButtonDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!m_hasButton(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // In a cell whose right edge is 199, the text ends at 173 and the button covers 174 to 197.
    QStyleOptionViewItem text = option;
    text.rect.setRight(option.rect.right() - buttonWidth);
    // The background is filled over the whole cell first, because the base paint below gets only
    // the narrowed rectangle and would leave the strip under the button unfilled.
    painter->fillRect(option.rect, index.data(Qt::BackgroundRole).value<QBrush>());
    QStyledItemDelegate::paint(painter, text, index);
    QStyleOptionButton button;
    button.rect = QRect(option.rect.right() - buttonWidth + 1, option.rect.top() + 1, buttonWidth - 2, option.rect.height() - 2);
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    button.text = QStringLiteral("...");
    QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter);
}

void CellButtonDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // A refused text returns before the base call, so the model is not written. An editor that is
    // not a line edit, or a delegate without a refusal, goes straight to the base.
    if (auto *line = qobject_cast<QLineEdit *>(editor); line && m_refusal) {
        const QString refusal = m_refusal(index, line->text());
        if (!refusal.isEmpty()) {
            refuseCellTextLater(editor, index, line->text(), refusal);
            return;
        }
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void CellButtonDelegate::limitColumn(int column, const QString &field, const QString &table, const QString &tableColumn)
{
    m_storedColumns.insert(column, {field, table, tableColumn});
}

QWidget *CellButtonDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (const auto stored = m_storedColumns.constFind(index.column()); stored != m_storedColumns.cend())
        TextLimits::limitEditorToColumn(editor, stored->field, stored->table, stored->column);
    return editor;
}

// ---------------------------------------------------------------------------------------------

BusinessGridView::BusinessGridView(QWidget *parent) : QTableView(parent)
{
    // The lambda reads m_buttonColumn at each call, so the column can be set after construction;
    // until then it is -1, which matches no valid index.
    setItemDelegate(new CellButtonDelegate([this](const QModelIndex &index) { return index.column() == m_buttonColumn; }, this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                    | QAbstractItemView::SelectedClicked);
    verticalHeader()->hide();
}

void BusinessGridView::limitColumn(int column, const QString &field, const QString &table, const QString &tableColumn)
{
    static_cast<CellButtonDelegate *>(itemDelegate())->limitColumn(column, field, table, tableColumn);
}

void BusinessGridView::setButtonColumn(int column)
{
    m_buttonColumn = column;
}

void BusinessGridView::setCellRefusal(CellButtonDelegate::Refusal refusal)
{
    static_cast<CellButtonDelegate *>(itemDelegate())->setRefusal(std::move(refusal));
}

bool BusinessGridView::isOnButton(const QPoint &viewportPoint) const
{
    const QModelIndex index = indexAt(viewportPoint);
    if (!index.isValid() || index.column() != m_buttonColumn)
        return false;
    // Measured from the cell's right edge: with that edge at 199, x from 173 on is a hit, so the
    // narrow margin around the painted button counts as well.
    return visualRect(index).right() - viewportPoint.x() <= CellButtonDelegate::buttonWidth;
}

void BusinessGridView::sizeColumnsEqually()
{
    if (!model())
        return;
    int widest = 0;
    for (int column = 0; column < model()->columnCount(); ++column) {
        if (isColumnHidden(column))
            continue;
        resizeColumnToContents(column);
        widest = std::max(widest, columnWidth(column));
    }
    // A second pass is needed because the widest column is known only after all are measured. With
    // a widest content of 80, columns get 80 and the button column 106, so its text keeps the same
    // room.
    for (int column = 0; column < model()->columnCount(); ++column)
        if (!isColumnHidden(column))
            setColumnWidth(column, widest + (column == m_buttonColumn ? CellButtonDelegate::buttonWidth : 0));
}

void BusinessGridView::sizeColumnsToContents(const QList<int> &leastWidths)
{
    if (!model())
        return;
    for (int column = 0; column < model()->columnCount(); ++column) {
        if (isColumnHidden(column))
            continue;
        resizeColumnToContents(column);
        // value() gives 0 for a column past the list's end, so a short list leaves the remaining
        // columns at their content width.
        setColumnWidth(column, std::max(columnWidth(column), leastWidths.value(column)));
    }
}

void BusinessGridView::finishEditing()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    // the cell editors are the viewport's own children
    const QList<QWidget *> editors = viewport()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    // Committing must come before closing: commitData sends the text through the delegate's
    // setModelData, refusal included, while closeEditor by itself would drop it.
    for (QWidget *editor : editors) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void BusinessGridView::mousePressEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton && isOnButton(point)) {
        const QModelIndex index = indexAt(point);
        setCurrentIndex(index);
        emit cellButtonClicked(index);
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

// ---------------------------------------------------------------------------------------------

LinkLabel::LinkLabel(const QString &caption, const QString &objectName, QWidget *parent) : QLabel(parent)
{
    // It does something when pressed, as a link does: told before anything asks how it is read.
    ReaderRoles::readAsLink(this);
    // Ampersands are removed, so "&Add" is shown and read out as "Add"; the rest is escaped below
    // because the label's text is markup.
    QString shown = caption;
    shown.remove(QLatin1Char('&'));
    setText(QStringLiteral("<b><u>") + shown.toHtmlEscaped() + QStringLiteral("</u></b>"));
    setObjectName(objectName);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(shown);
    QFont bigger = font();
    bigger.setPointSizeF(9.75);
    setFont(bigger);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, colours.color(QPalette::Highlight));
    setPalette(colours);
}

void LinkLabel::click()
{
    // Mouse and keyboard both end here, so this one test keeps a disabled link silent, also when
    // click() is called from code.
    if (isEnabled())
        emit clicked();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        click();
        event->accept();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void LinkLabel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        click();
        event->accept();
        return;
    }
    QLabel::keyPressEvent(event);
}
