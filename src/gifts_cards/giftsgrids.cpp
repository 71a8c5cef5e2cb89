/*
 * Edits the text cells of a gift grid: it chooses the editor, caps the length of the text and
 * checks typed numbers before the model sees them. What a cell gets depends on settings kept by
 * column number, so they must be in place before a cell is opened. The view calls createEditor,
 * then setEditorData, and setModelData when the edit is committed.
 */
#include "gifts_cards/giftsgrids.h"

#include "platform/money.h"
#include "platform/numbervalidator.h"
#include "widgets/dateeditors.h"
#include "widgets/textlimits.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>

#include <limits>

namespace {

constexpr int giftsTextLength = 255;

} // namespace

// Text cells.

GiftsTextDelegate::GiftsTextDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

void GiftsTextDelegate::setChoices(int column, const QStringList &choices)
{
    m_choices.insert(column, choices);
}

void GiftsTextDelegate::limitText(QLineEdit *edit, int column) const
{
    // A column registered through limitColumn takes its limit from the table column; the others
    // fall back to giftsTextLength.
    if (const auto stored = m_stored.constFind(column); stored != m_stored.cend())
        TextLimits::limitToColumn(edit, stored->field, stored->table, stored->column);
    else
        TextLimits::limit(edit, giftsTextLength);
}

QWidget *GiftsTextDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QStringList choices = m_choices.value(index.column());
    if (!choices.isEmpty()) {
        auto *combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("giftsChoiceEditor"));
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(choices);
        limitText(combo->lineEdit(), index.column());
        return combo;
    }
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        limitText(line, index.column());
    return editor;
}

void GiftsTextDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        const QString text = index.data(Qt::EditRole).toString();
        // findText gives -1 for a text that is not among the choices. setEditText then still shows
        // it, so a value typed earlier is not lost when its cell is opened.
        combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly));
        combo->setEditText(text);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

namespace {

// Whether a cell's text is one its column stores: any text, or in a number column an empty text or a
// number in the user's locale.
bool giftsCellNumberFits(const QHash<int, GiftsTextDelegate::Number> &numbers, int column, const QString &text)
{
    const auto kind = numbers.constFind(column);
    const QString trimmed = text.trimmed();
    if (kind == numbers.constEnd() || trimmed.isEmpty())
        return true;
    if (*kind == GiftsTextDelegate::Number::Money)
        return Money::parse(trimmed, QLocale()).has_value();
    // Quantities are bounded by the qint32 range: 3000000000 is above 2147483647 and does not fit.
    return parseQuantity(trimmed, QLocale(), std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max())
        .has_value();
}

} // namespace

void GiftsTextDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        // A refused text returns before setData, so the model keeps its old value. Only a column
        // with a number kind can be refused, so the kind looked up next is one that was set.
        if (!giftsCellNumberFits(m_numbers, index.column(), line->text())) {
            const bool money = m_numbers.value(index.column()) == Number::Money;
            refuseCellTextLater(editor, index, line->text(),
                                numericValueRequiredText(money ? NumberValidator::Kind::Money : NumberValidator::Kind::Quantity));
            return;
        }
        model->setData(index, line->text(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}
