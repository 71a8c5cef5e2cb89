#pragma once

#include "widgets/screensapi.h"

#include <QStyledItemDelegate>

#include <functional>

KELVORA_SCREENS_API_BEGIN

class QLineEdit;

// The one-line cell editor of the events screen's grids: a frameless line whose limits (length,
// signals) the owner sets for the cell; its text goes to the model's edit role. In a whole-number
// cell a text that is no whole number in the user's locale is refused in words and kept for
// correction; a number goes to the model in plain digits.
class LineCellDelegate : public QStyledItemDelegate
{
public:
    using Setup = std::function<void(QLineEdit *line, const QModelIndex &index)>;
    using IsWholeNumber = std::function<bool(const QModelIndex &index)>;

    LineCellDelegate(Setup setup, QObject *parent, IsWholeNumber isWholeNumber = {});

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    Setup m_setup;
    IsWholeNumber m_isWholeNumber;
};

KELVORA_SCREENS_API_END
