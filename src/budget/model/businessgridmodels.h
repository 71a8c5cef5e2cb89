#pragma once

#include "budget/model/rowstablemodel.h"
#include "platform/modelapi.h"
#include "platform/money.h"

#include <QStringList>
#include <QVariant>

#include <functional>

KELVORA_MODEL_API_BEGIN

// The models of the businesses and party vendors screens' grids.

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

KELVORA_MODEL_API_END
