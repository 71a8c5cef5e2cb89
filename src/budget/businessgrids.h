#pragma once

#include <QHash>
#include <QLabel>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableView>

#include "widgets/screensapi.h"

#include <functional>

KELVORA_SCREENS_API_BEGIN

// The grids and links of the businesses and party vendors screens.

// Paints a "..." button at the right edge of the cells that have one, the cell's text beside it.
class CellButtonDelegate : public QStyledItemDelegate
{
public:
    static constexpr int buttonWidth = 26;

    // The warning for a cell's typed text that its column cannot store; empty when it can.
    using Refusal = std::function<QString(const QModelIndex &index, const QString &typed)>;

    CellButtonDelegate(std::function<bool(const QModelIndex &)> hasButton, QObject *parent);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // A refused text is kept in the cell for correction, the stored value unchanged.
    void setRefusal(Refusal refusal) { m_refusal = std::move(refusal); }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    // The cells of the column edit at most what the table's column holds (field: its name to the user).
    void limitColumn(int column, const QString &field, const QString &table, const QString &tableColumn);
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    struct StoredColumn
    {
        QString field;
        QString table;
        QString column;
    };
    std::function<bool(const QModelIndex &)> m_hasButton;
    Refusal m_refusal;
    QHash<int, StoredColumn> m_storedColumns;
};

// A grid whose button column ("...") reports clicks on its cell buttons.
class BusinessGridView : public QTableView
{
    Q_OBJECT
public:
    explicit BusinessGridView(QWidget *parent = nullptr);

    void setButtonColumn(int column);
    // What a typed cell text that cannot be stored is refused with (CellButtonDelegate::setRefusal).
    void setCellRefusal(CellButtonDelegate::Refusal refusal);
    // The column's cells edit at most what the table's column holds (CellButtonDelegate::limitColumn).
    void limitColumn(int column, const QString &field, const QString &table, const QString &tableColumn);
    int buttonColumn() const { return m_buttonColumn; }
    // Whether the viewport point lies on a cell button.
    bool isOnButton(const QPoint &viewportPoint) const;
    // Sizes the visible columns to their contents, all to the widest's width.
    void sizeColumnsEqually();
    // Each shown column as wide as its heading and cells need, and at least the width given for it.
    void sizeColumnsToContents(const QList<int> &leastWidths);
    // Ends the cell edit in progress, keeping the typed text.
    void finishEditing();
    bool isEditing() const { return state() == EditingState; }

signals:
    void cellButtonClicked(const QModelIndex &index);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    int m_buttonColumn = -1;
};

// A bold, underlined label that acts as a button: a click, Enter or Space on it emits clicked().
class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    LinkLabel(const QString &caption, const QString &objectName, QWidget *parent = nullptr);
    void click();

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

KELVORA_SCREENS_API_END
