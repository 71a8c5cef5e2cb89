#pragma once

#include <QLabel>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableView>

#include "budget/rowstablemodel.h"
#include "platform/money.h"
#include "widgets/screensapi.h"

#include <functional>

KELVORA_SCREENS_API_BEGIN

// The grids and links of the businesses and party vendors screens.

// Rows read from the database, shown column by column; an edited cell goes to onEdit, which writes
// it (true) or refuses it (false: the cell shows the stored value again).
class BusinessRowsModel : public RowsTableModel<QVariantList>
{
    Q_OBJECT
public:
    struct Column
    {
        QString key;
        QString caption;
        int field = 0;       // index into each row
        bool hidden = false;
        bool editable = true;
    };

    BusinessRowsModel(QList<Column> columns, QObject *parent = nullptr);

    const QList<Column> &columns() const { return m_columns; }
    int columnOf(const QString &key) const; // -1 when no column has the key
    QVariant field(int row, int fieldIndex) const;
    // Finds the first row whose field equals the value exactly (letter case counts); -1 at none.
    int findRow(int fieldIndex, const QVariant &value) const;

    std::function<bool(int row, int column, const QVariant &value)> onEdit;
    // The display text of a cell; the default turns the value into text.
    std::function<QString(int column, const QVariant &value)> displayText;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    QList<Column> m_columns;
};

struct BusinessCategoryRow
{
    qint32 id = 0;
    bool assigned = false;
    QString name;
};

// The business categories with the "Assign" tick of one business.
class BusinessCategoriesModel : public TickAndNameModel<BusinessCategoryRow>
{
    Q_OBJECT
public:
    enum Column { CategoryID, Assign, CategoryName, ColumnCount };
    using Row = BusinessCategoryRow;

    explicit BusinessCategoriesModel(QObject *parent = nullptr);

    const QList<Row> &categories() const { return m_rows; }
    void setAssigned(const QList<qint32> &categoryIds);
    int rowOf(qint32 categoryId) const;
    int rowNamed(const QString &name) const; // exact, letter case counts; -1 at none

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

protected:
    void keepTick(Row &row, bool assigned) override { row.assigned = assigned; }
};

// The comparison of a category's vendor quotes: a narrow blank column, "Item", then one column
// per vendor with the item's amounts as currency; a total row in bold below the items.
class VendorComparisonModel : public RowsTableModel<QVariantList>
{
    Q_OBJECT
public:
    explicit VendorComparisonModel(QObject *parent = nullptr);

    // From the comparison's fields: the item, then one field per vendor named by two characters
    // and the caption; amounts in ten-thousandths, Null where a vendor does not quote the item.
    void setComparison(const QStringList &fields, const QList<QVariantList> &rows);
    void clear();
    // The total of a vendor column (2 on).
    Money total(int column) const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};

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

private:
    std::function<bool(const QModelIndex &)> m_hasButton;
    Refusal m_refusal;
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
