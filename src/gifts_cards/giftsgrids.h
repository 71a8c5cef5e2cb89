#pragma once

#include "widgets/screensapi.h"

#include <QHash>
#include <QStyledItemDelegate>

KELVORA_SCREENS_API_BEGIN

class QLineEdit;

// Text cells of the gift grids: at most the 255 characters their columns hold. Columns given a
// choice list get an editable drop-down that offers the list and takes typed text as well.
class GiftsTextDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit GiftsTextDelegate(QObject *parent = nullptr);

    // The list the column's cells offer (an empty list: a plain text box).
    void setChoices(int column, const QStringList &choices);
    QStringList choices(int column) const { return m_choices.value(column); }
    // A column of whole quantities or of amounts: a text that is none is refused with a word and kept
    // in the cell for correction.
    enum class Number { Quantity, Money };
    void setNumberColumn(int column, Number kind) { m_numbers.insert(column, kind); }
    // The column's cells hold at most what the table's column holds, a cut paste told naming the
    // field (its heading).
    void limitColumn(int column, const QString &field, const QString &table, const QString &tableColumn)
    {
        m_stored.insert(column, {field, table, tableColumn});
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    void limitText(QLineEdit *edit, int column) const;

    QHash<int, QStringList> m_choices;
    QHash<int, Number> m_numbers;
    struct StoredColumn
    {
        QString field, table, column;
    };
    QHash<int, StoredColumn> m_stored;
};

KELVORA_SCREENS_API_END
